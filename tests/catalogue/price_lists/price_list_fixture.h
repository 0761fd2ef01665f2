#pragma once
// A demo catalogue and glazing database in a temporary folder, a Reports
// folder, and a record of what was logged.

#include "catalogue/price_lists/price_lists.h"
#include "common/office/office_output.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vx::catalogue::price_lists::test {

class PriceListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        catalog.reset();
        glazing.reset();
        for (const char* f : {"Vexlan.mdb", "Glasses.mdb"})
            QFile::remove(dir.filePath(QString::fromLatin1(f)));
        logged.clear();
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, dir.filePath(QStringLiteral("Vexlan.mdb")));
        vx::database::createDemoDatabase(vx::database::DbKind::Glazing, dir.filePath(QStringLiteral("Glasses.mdb")));
        catalog = vx::db::Database::open(dir.filePath(QStringLiteral("Vexlan.mdb")));
        glazing = vx::db::Database::open(dir.filePath(QStringLiteral("Glasses.mdb")));
        QDir(dir.path()).mkpath(QStringLiteral("Reports"));
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        office.programFolder = dir.path();
        office.openResults = false;
        services = PriceListServices();
        services.catalog = catalog.get();
        services.log = [this](const QString& m, int32_t code) { logged << QStringLiteral("%1|%2").arg(code).arg(m); };
    }
    void TearDown() override { vx::db::failNthWrite(0); }

    // Every row of a table as text.
    static QString dump(vx::db::Database& db, const QString& table)
    {
        QStringList lines;
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"),
                                   vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i)
                cells << (rs->value(i).isNull() ? QStringLiteral("<null>") : rs->value(i).toString());
            lines << cells.join(u'|');
        }
        return lines.join(u'\n');
    }
    QString catalogueDump()
    {
        QString all;
        for (const char* t : {"wing", "Frame", "Beam", "Accessories", "ColorType", "Kit_types", "Standart", "Sill",
                              "Mosquito", "Blinds"})
            all += dump(*catalog, QString::fromLatin1(t)) + u'\n';
        return all;
    }
    QVariant field(const QString& table, const QString& column, const QString& id)
    {
        return catalog->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(column, table), {id});
    }

    static QString python(const QString& code, const QStringList& args)
    {
        QProcess p;
        const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                    : QStringLiteral("python3");
        p.start(interpreter, QStringList{QStringLiteral("-c"), code} + args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError());
    }
    // The first sheet's cells as sorted lines "row,col=value" (LF shown as |).
    static QStringList cellLines(const vx::office::Sheet& s)
    {
        QStringList out;
        for (const auto& [pos, cell] : s.cells()) {
            QString v = cell.value.typeId() == QMetaType::Double ? QString::number(cell.value.toDouble(), 'g', 15)
                                                                 : cell.value.toString();
            v.remove(u'\r');
            v.replace(u'\n', u'|');
            out << QStringLiteral("%1,%2=%3").arg(pos.first).arg(pos.second).arg(v);
        }
        out.sort();
        return out;
    }
    // The lines only one side has, for failure messages.
    static std::string lineDiff(const QStringList& got, const QStringList& expected)
    {
        QStringList out;
        for (const QString& l : got)
            if (!expected.contains(l))
                out << QStringLiteral("+ ") + l;
        for (const QString& l : expected)
            if (!got.contains(l))
                out << QStringLiteral("- ") + l;
        return out.join(u'\n').toStdString();
    }
    static std::string lineDiff(const QString& got, const QString& expected)
    {
        return lineDiff(got.split(u'\n'), expected.split(u'\n'));
    }
    // A workbook of one sheet from rows of cells ("" leaves a cell empty).
    static vx::office::Workbook book(const QList<QStringList>& rows)
    {
        vx::office::Workbook b;
        vx::office::Sheet& s = b.appendSheet(QStringLiteral("Sheet1"));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty())
                    s.setValue(r, c, rows[r][c]);
        return b;
    }

    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> catalog, glazing;
    vx::common::OfficeContext office;
    PriceListServices services;
    QStringList logged;
};

// The price list tests: numbers written with ".".
class PriceListTest : public PriceListFixture {
protected:
    void SetUp() override
    {
        PriceListFixture::SetUp();
        vx::vb::setDecimalSeparatorOverride(u'.');
    }
    void TearDown() override
    {
        vx::vb::setDecimalSeparatorOverride(QChar());
        PriceListFixture::TearDown();
    }
    PriceImportResult importColumns(const QList<QStringList>& rows)
    {
        return importPriceWorkbook(book(rows), QStringLiteral("prices.xlsx"), PriceLayout::ColourColumns, services);
    }
    PriceImportResult importRows(const QList<QStringList>& rows)
    {
        return importPriceWorkbook(book(rows), QStringLiteral("prices.xlsx"), PriceLayout::ColourRows, services);
    }
};

// Reads the first sheet of an .xlsx (openpyxl) or .ods (odfpy) as sorted
// "row,col=value" lines. openpyxl leaves the _xHHHH_ escapes of a text (a
// lone CR) as they are; they are read as office programs read them.
inline const char* const kReadXlsx =
    "import sys, re, openpyxl\n"
    "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
    "out = []\n"
    "for row in ws.iter_rows():\n"
    "    for c in row:\n"
    "        if c.value is None: continue\n"
    "        v = re.sub('_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), str(c.value))\n"
    "        v = v.replace('\\r', '').replace('\\n', '|')\n"
    "        out.append('%d,%d=%s' % (c.row - 1, c.column - 1, v))\n"
    "print('\\n'.join(sorted(out)))\n";

inline const char* const kReadOds =
    "import sys\n"
    "from odf.opendocument import load\n"
    "from odf.table import Table, TableRow, TableCell\n"
    "from odf.text import P\n"
    "from odf import teletype\n"
    "t = load(sys.argv[1]).spreadsheet.getElementsByType(Table)[0]\n"
    "out = []\n"
    "r = 0\n"
    "for row in t.getElementsByType(TableRow):\n"
    "    rep = int(row.getAttribute('numberrowsrepeated') or 1)\n"
    "    c = 0\n"
    "    for cell in row.getElementsByType(TableCell):\n"
    "        crep = int(cell.getAttribute('numbercolumnsrepeated') or 1)\n"
    "        v = '|'.join(teletype.extractText(p) for p in cell.getElementsByType(P))\n"
    "        if v: out.append('%d,%d=%s' % (r, c, v.replace('\\r', '').replace('\\n', '|')))\n"
    "        c += crep\n"
    "    r += rep\n"
    "print('\\n'.join(sorted(out)))\n";

}  // namespace vx::catalogue::price_lists::test
