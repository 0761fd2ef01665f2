/*
 * Sends the kit catalogue out to a workbook and back, and checks what the import changes in the
 * database and what it must leave alone. Some tests edit a Workbook in memory and pass it to
 * importKitsWorkbook; others go through real files with the export and import click functions.
 * Python libraries read the exported files and write foreign ones, so a mistake shared by the
 * program's own reader and writer would still show. Dumps of the tables taken before and after
 * decide whether anything moved.
 */
#include "kit_fixture.h"

#include "catalogue/kits/kit_exchange.h"
#include "common/office/office_output.h"
#include "platform/office/workbook_io.h"

#include <QDir>
#include <QProcess>
#include <QTextStream>

namespace vx::catalogue::kits::test {

// Adds to the kit fixture a reports folder, import options and a record of the questions asked. An
// empty questions list after an import means the user was not asked anything.
class KitExchangeTest : public KitFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines below build on its temporary folder and the
        // tests on its catalogue.
        KitFixture::SetUp();
        QDir(dir.path()).mkpath(QStringLiteral("Reports"));
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        office.programFolder = dir.path();
        office.openResults = false;
        // The currency given to cells that the import adds; cells already stored keep their own.
        options.currencyText = QStringLiteral("EUR");
        questions.clear();
        // Records the counts as changed/added/accessories added and answers Yes. A test that needs
        // a No puts its own callback into a copy of the options.
        options.confirm = [this](const KitImportCounts& c) {
            questions << QStringLiteral("%1/%2/%3").arg(c.kitsChanged).arg(c.kitsAdded).arg(c.accessoriesAdded);
            return true;
        };
    }
    // Covers the kits, their cells and the accessories, which are the tables these imports may
    // write. exactDump below is the stricter form for kits and cells.
    QString catalogueDump()
    {
        return dump(*catalog, "Kits") + u'\n' + dump(*catalog, "Kit_types") + u'\n' + dump(*catalog, "Accessories");
    }
    static QString python(const QString& code, const QStringList& args)
    {
        // Whichever interpreter is picked must have the openpyxl, odf and xlwt modules that the
        // scripts import.
        QProcess p;
        const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                    : QStringLiteral("python3");
        p.start(interpreter, QStringList{QStringLiteral("-c"), code} + args);
        p.waitForFinished(60000);
        // Error output is joined to the normal output. A script that should print nothing can
        // therefore be checked with isEmpty(), and a failing reader script shows its traceback in
        // the comparison.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError());
    }
    // The sheet's cells as lines "row,col=value#comment", sorted.
    static QStringList cellLines(const vx::office::Sheet& s)
    {
        QStringList out;
        for (const auto& [pos, cell] : s.cells()) {
            // Fifteen digits in the 'g' form print 400.0 as "400", the same as the Python scripts,
            // which turn whole numbers into integers first.
            QString v = cell.value.typeId() == QMetaType::Double ? QString::number(cell.value.toDouble(), 'g', 15)
                                                                 : cell.value.toString();
            QString line = QStringLiteral("%1,%2=%3").arg(pos.first).arg(pos.second).arg(v);
            // A comment of several lines is folded onto one, because the scripts' output is later
            // split at line feeds with one line to a cell.
            if (cell.hasComment)
                line += u'#' + QString(cell.comment).replace(u'\n', u'|');
            out << line;
        }
        out.sort();
        return out;
    }

    vx::common::OfficeContext office;
    KitImportOptions options;
    QStringList questions;
};

// Prints the first sheet in the same form as cellLines. openpyxl counts rows and columns from 1,
// hence the minus 1, and a cell is skipped only if it has neither a value nor a comment.
const char* const kReadXlsx =
    "import sys, openpyxl\n"
    "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
    "out = []\n"
    "for row in ws.iter_rows():\n"
    "    for c in row:\n"
    "        if c.value is None and c.comment is None: continue\n"
    "        v = c.value\n"
    "        if isinstance(v, float) and v == int(v): v = int(v)\n"
    "        line = '%d,%d=%s' % (c.row - 1, c.column - 1, '' if v is None else v)\n"
    "        if c.comment is not None: line += '#' + c.comment.text.replace('\\n', '|')\n"
    "        out.append(line)\n"
    "print('\\n'.join(sorted(out)))\n";

// Does the same for an .ods file. Equal neighbouring rows or cells may be stored once with a
// repeat count, so r and c move on by that count; stepping by one would shift whatever follows.
// The annotation sits inside the cell, so it is taken out before the cell's text is read, or the
// note would become part of the value.
const char* const kReadOds =
    "import sys\n"
    "from odf.opendocument import load\n"
    "from odf.table import Table, TableRow, TableCell\n"
    "from odf.office import Annotation\n"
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
    "        notes = cell.getElementsByType(Annotation)\n"
    "        for n in notes: cell.removeChild(n)\n"
    "        v = cell.getAttribute('value')\n"
    "        if v is None: v = teletype.extractText(cell)\n"
    "        else:\n"
    "            f = float(v)\n"
    "            v = str(int(f)) if f == int(f) else repr(f)\n"
    "        if v or notes:\n"
    "            line = '%d,%d=%s' % (r, c, v)\n"
    "            if notes: line += '#' + '|'.join(teletype.extractText(p) for p in notes[0].getElementsByType(P))\n"
    "            out.append(line)\n"
    "        c += crep\n"
    "    r += rep\n"
    "print('\\n'.join(sorted(out)))\n";

TEST_F(KitExchangeTest, ExportIsReadByOtherLibrariesAndReimportsUnchanged)
{
    // A cell priced by its colours alone, price 0 and no accessories, comes back.
    catalog->execute(QStringLiteral("UPDATE Kit_types SET accessories = '', Color = 'Gold=5', Price = 0 "
                                     "WHERE Kit_name = 'TT-1W-L' AND Lmin = 0 AND Hmin = 0"));
    // The workbook in memory is the yardstick for both file kinds, so the comparison below tests
    // the writing of the files, not the choice of what is exported.
    const vx::office::Workbook book = exportKitsWorkbook(*catalog);
    const QStringList expected = cellLines(book.sheet(0));
    // Guards against an almost empty export, which would match an equally empty file.
    ASSERT_GT(expected.size(), 100);
    const QString before = catalogueDump();
    // Kind 1 writes .xlsx and kind 0 writes .ods. The second pass can reuse the same expected
    // lines because the first must leave the catalogue as it was.
    for (int kind : {1, 0}) {
        office.CurOfficeKind = int16_t(kind);
        const QString file = Command_export_xls_Click(office, *catalog);
        ASSERT_TRUE(file.startsWith(office.reportsFolder)) << file.toStdString();
        EXPECT_TRUE(file.endsWith(kind ? ".xlsx" : ".ods")) << file.toStdString();
        const QString read = python(QString::fromLatin1(kind ? kReadXlsx : kReadOds), {file});
        QStringList got = read.split(u'\n');
        // Sorted again on this side: Python orders by code point and QString by UTF-16 unit, so
        // the two orders can differ for rare characters.
        got.sort();
        EXPECT_EQ(got, expected) << read.toStdString();

        questions.clear();
        const KitImportResult r = Command_import_from_xls_Click(office, *catalog, file, options);
        EXPECT_TRUE(r.done) << r.problems.join(u'\n').toStdString();
        EXPECT_TRUE(r.problems.isEmpty());
        EXPECT_TRUE(questions.isEmpty());  // nothing to change, nothing asked
        EXPECT_EQ(catalogueDump(), before) << kind;
    }
}

// A kit whose stored form the workbook cannot give back letter for letter: a
// name and texts with edge blanks, range lists without the leading bar or
// with a final one, key values with blanks, accessory texts with edge line
// ends, a Null price with and without a comment, a price beyond fifteen
// digits, and cells off the grid that still price sizes.
class AwkwardKitTest : public KitExchangeTest {
protected:
    void SetUp() override
    {
        KitExchangeTest::SetUp();
        KitRow k;
        k.Kit_Name = kName;
        k.Name = QStringLiteral("G ");
        k.comment = QStringLiteral(" note ");
        k.R_L = QStringLiteral("400|600");
        k.R_H = QStringLiteral("|500|1000|");
        k.Brak_group = 0;
        k.Variables = QStringLiteral("\r\nWngsCount=2\r\nOpeningString= 5 \r\nHandle_Flag=0");
        insertKit(*catalog, k);
        // The price is set after cellOf because it is a QVariant here: a Null price has to stay
        // Null and not turn into 0.
        auto cell = [&](CellBounds b, const QVariant& price, const QString& acc) {
            KitCell c = cellOf(b, 0, acc);
            c.Kit_name = kName;
            c.Price = price;
            insertCell(*catalog, c);
        };
        // The last width break is 600, so 600-900 has no column in the sheet. Being stored first,
        // it also shifts the grid's cells by one, which the edit test counts on.
        cell({600, 900, 0, 500}, 7.0, QString());  // off the grid, stored first
        cell({0, 400, 0, 500}, 0.1 + 0.2, QStringLiteral("\r\nHW-TT-BASE=1\r\n"));
        cell({400, 600, 0, 500}, QVariant(), QStringLiteral("HW-HANDLE=2"));
        cell({0, 400, 500, 1000}, QVariant(), QString());
        cell({400, 600, 500, 1000}, 0.0, QStringLiteral("HW-HANDLE=1\r\nHW-TT-BASE=1 "));
        // The last height break is 1000, so this cell lies below the grid, and it spans both
        // columns.
        cell({0, 600, 1000, 2000}, 11.0, QString());  // off the grid, below it
        // The whole case rests on this sum not being 0.3: fifteen digits print it as 0.3 and lose
        // the difference.
        ASSERT_EQ(0.1 + 0.2, 0.30000000000000004);
    }
    // Every stored value with its type, so that 0 and Null, 0.3 and
    // 0.30000000000000004 differ.
    QString exactDump()
    {
        QStringList lines;
        for (const char* table : {"Kits", "Kit_types"}) {
            // rowid is read as well, so a row that is deleted and stored again under another
            // number counts as a change even if its values are equal.
            auto rs = catalog->openRecordset(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table),
                                             vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs->fieldCount(); ++i) {
                    const QVariant v = rs->value(i);
                    // Seventeen digits tell any two different doubles apart, and the <null> mark
                    // keeps Null apart from an empty text.
                    cells << (v.isNull() ? QStringLiteral("<null>")
                                         : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                           : v.toString());
                }
                lines << cells.join(u'|');
            }
        }
        return lines.join(u'\n');
    }
    const QString kName = QStringLiteral("AWK-1 ");
};

TEST_F(AwkwardKitTest, UneditedWorkbookChangesAndCountsNothing)
{
    const QString before = exactDump();
    // Both sizes fall into the cells off the grid: 800 x 300 into 600-900 x 0-500, and 300 x 1500
    // into 0-600 x 1000-2000. The workbook has no place for these cells, so an import that rebuilt
    // the kit from the sheet alone would lose them.
    const auto stillPriced = [&] {
        EXPECT_EQ(cellForSize(*catalog, kName, 800, 300)->Price.toDouble(), 7);
        EXPECT_EQ(cellForSize(*catalog, kName, 300, 1500)->Price.toDouble(), 11);
    };
    // Run once before any import, so that a mistake in the set-up is not taken for one of the
    // import.
    stillPriced();
    // In memory, then through the two file kinds the export writes.
    for (int route : {-1, 1, 0}) {
        questions.clear();
        KitImportResult r;
        if (route < 0) {
            r = importKitsWorkbook(exportKitsWorkbook(*catalog), *catalog, options);
        } else {
            office.CurOfficeKind = int16_t(route);
            const QString file = Command_export_xls_Click(office, *catalog);
            r = Command_import_from_xls_Click(office, *catalog, file, options);
        }
        EXPECT_TRUE(r.done) << route << r.problems.join(u'\n').toStdString();
        // What comes back may have lost edge blanks or last digits, and that alone must not count
        // as an edit.
        EXPECT_EQ(r.counts.kitsChanged, 0) << route;
        EXPECT_EQ(r.counts.kitsAdded, 0) << route;
        EXPECT_TRUE(questions.isEmpty()) << route;
        EXPECT_EQ(exactDump().toStdString(), before.toStdString()) << route;
        stillPriced();
    }
}

// The size breaks, the grid's corner and the wing count are numbers: they go
// out as number cells, so that the workbook can compute with them; a count
// whose stored form a number cell would not give back stays text.
TEST_F(AwkwardKitTest, NumbersGoOutAsNumberCellsAndComeBackUnchanged)
{
    KitRow k;
    k.Kit_Name = QStringLiteral("AWK-2");
    k.R_L = QStringLiteral("400");
    k.R_H = QStringLiteral("500");
    k.Brak_group = 0;
    // As a number, 02 would come back as 2 and the stored text would change, so this count has to
    // go out as text.
    k.Variables = QStringLiteral("\r\nWngsCount=02");
    insertKit(*catalog, k);
    const QString before = exactDump();
    const vx::office::Workbook book = exportKitsWorkbook(*catalog);
    const vx::office::Sheet& s = book.sheet(0);
    // Finds a kit's first row by its name in column 0, edge blanks included. Returns -1 if the
    // sheet does not hold it.
    auto rowOf = [&s](const QString& name) {
        for (int r = 0; r <= s.lastRow(); ++r)
            if (s.value(r, 0).toString() == name)
                return r;
        return -1;
    };
    const int r = rowOf(kName);
    ASSERT_GE(r, 0);
    // A kit takes up five rows starting at r. The grid's corner 0 is in column 2 with the width
    // breaks to its right and the height breaks under it; the wing count stands in column 1, three
    // rows down.
    const struct {
        int row, col;
        double number;
    } numbers[] = {{r, 2, 0}, {r, 3, 400}, {r, 4, 600}, {r + 1, 2, 500}, {r + 2, 2, 1000}, {r + 3, 1, 2}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(testing::Message() << n.row << "," << n.col);
        EXPECT_EQ(s.value(n.row, n.col).typeId(), QMetaType::Double);
        EXPECT_EQ(s.value(n.row, n.col).toDouble(), n.number);
    }
    const int r2 = rowOf(QStringLiteral("AWK-2"));
    ASSERT_GE(r2, 0);
    EXPECT_EQ(s.value(r2 + 3, 1), QVariant(QStringLiteral("02")));
    for (int route : {1, 0}) {
        office.CurOfficeKind = int16_t(route);
        const QString file = Command_export_xls_Click(office, *catalog);
        const KitImportResult result = Command_import_from_xls_Click(office, *catalog, file, options);
        EXPECT_TRUE(result.done) << route << result.problems.join(u'\n').toStdString();
        EXPECT_EQ(exactDump().toStdString(), before.toStdString()) << route;
    }
}

TEST_F(AwkwardKitTest, AnEditReachesOnlyTheCellsItNames)
{
    const QList<KitCell> cellsBefore = readCells(*catalog, kName);
    const KitRow rowBefore = *readKit(*catalog, kName);
    const int kits = count(*catalog, QStringLiteral("Kits"));
    vx::office::Workbook book = exportKitsWorkbook(*catalog);
    vx::office::Sheet& s = book.sheet(0);
    int r = 0;
    // The row is raised inside the assertion, so a name that is not in the sheet ends the test
    // instead of looping for ever.
    while (s.value(r, 0).toString() != kName)
        ASSERT_LE(++r, s.lastRow());
    s.setValue(r, 0, QStringLiteral("AWK-1"));  // a file that lost the name's edge blank
    s.setValue(r + 1, 3, 5.0);                  // the cell 0-400 x 0-500
    const KitImportResult result = importKitsWorkbook(book, *catalog, options);
    ASSERT_TRUE(result.done) << result.problems.join(u'\n').toStdString();
    EXPECT_EQ(result.counts.kitsChanged, 1);
    EXPECT_EQ(result.counts.kitsAdded, 0);
    // The name without its blank must find the stored kit. If names were compared letter for
    // letter, a second kit AWK-1 would be added here.
    EXPECT_EQ(count(*catalog, QStringLiteral("Kits")), kits);
    // An edited price does not touch the kit's own row: its name, range lists and key values stay
    // as stored, odd blanks and bars included.
    EXPECT_EQ(*readKit(*catalog, kName), rowBefore);
    QList<KitCell> expected = cellsBefore;
    // Index 1 is the cell 0-400 x 0-500, the second one stored in SetUp; an edit must not move it
    // to the end.
    expected[1].Price = 5.0;  // edited where it stands, in its turn
    EXPECT_EQ(readCells(*catalog, kName), expected);

    // New breaks: the stored grid's cells give way to the file's, the cells
    // off both grids stay.
    book = exportKitsWorkbook(*catalog);
    // Row r still fits the new export, since the import above added no kit and kept the stored
    // name. The break 400 becomes 300, which changes the bounds of both columns.
    book.sheet(0).setValue(r, 3, QStringLiteral("300"));
    ASSERT_TRUE(importKitsWorkbook(book, *catalog, options).done);
    const KitRow moved = *readKit(*catalog, kName);
    // The width list changed, so it is written anew with its leading bar. The height list did not,
    // so it keeps its stored form with the final bar.
    EXPECT_EQ(moved.R_L, QStringLiteral("|300|600"));
    EXPECT_EQ(moved.R_H, QStringLiteral("|500|1000|"));
    QStringList places;
    for (const KitCell& c : readCells(*catalog, kName))
        places << QStringLiteral("%1-%2x%3-%4=%5")
                      .arg(c.bounds.Lmin)
                      .arg(c.bounds.Lmax)
                      .arg(c.bounds.Hmin)
                      .arg(c.bounds.Hmax)
                      .arg(c.Price.isNull() ? QStringLiteral("null") : QString::number(c.Price.toDouble()));
    // The two cells off the grid keep their places, and the file's cells follow row by row.
    // 300-600 x 0-500 had a Null price with an accessory text, which is read as 0; 0-300 x
    // 500-1000 had neither, so no cell is made for it.
    EXPECT_EQ(places, (QStringList{"600-900x0-500=7", "0-600x1000-2000=11", "0-300x0-500=5", "300-600x0-500=0",
                                   "300-600x500-1000=0"}));
}

TEST_F(KitExchangeTest, ImportChangesAndKeepsWhatTheFileLacks)
{
    // The workbook has no place for these columns or for the key Extra, so an import that wrote
    // the kit's row from the file alone would wipe them out. The same holds for the currency and
    // colours set on the cell below.
    catalog->execute(QStringLiteral("UPDATE Kits SET Brak_group = 7, del_flag = 1, Variables = Variables || ? "
                                     "WHERE Kit_Name = 'TT-1W'"),
                     {QStringLiteral("Extra=9\r\n")});
    catalog->execute(QStringLiteral("UPDATE Kit_types SET money = 'USD', Color = 'Gold=3', color_flag = 1 "
                                     "WHERE Kit_name = 'TT-1W' AND Lmin = 0 AND Lmax = 400 AND Hmin = 0"));
    vx::office::Workbook book = exportKitsWorkbook(*catalog);
    vx::office::Sheet& s = book.sheet(0);
    // The edits that follow use fixed rows, which is right only while TT-1W is the first kit in
    // the sheet.
    ASSERT_EQ(s.value(0, 0).toString(), QStringLiteral("TT-1W"));
    s.setValue(0, 1, QStringLiteral("  TT new  "));  // trimmed
    s.setValue(1, 3, QStringLiteral("12.50"));       // cell 0-400 x 0-500
    s.setValue(2, 3, QString());                     // an empty price with a comment is 0
    // Leaves one empty row after the last block. The new kit then fills the five-row layout: one
    // width of 500, one height of 900 and the price 3, with the wing count and opening in its last
    // two rows.
    const int next = s.lastRow() + 2;
    s.setValue(next, 0, QStringLiteral("NEW-KIT"));
    s.setValue(next + 3, 1, QStringLiteral("1"));
    s.setValue(next + 4, 1, QStringLiteral("6"));
    s.setValue(next, 2, QStringLiteral("0"));
    s.setValue(next, 3, 500.0);
    s.setValue(next + 1, 2, 900.0);
    s.setValue(next + 1, 3, 3.0);
    book.sheet(1).setValue(0, 0, QStringLiteral("HW-NEW"));
    // A price written as text with a decimal comma is read as 2.5.
    book.sheet(1).setValue(0, 4, QStringLiteral("2,5"));
    book.sheet(1).setValue(1, 0, QStringLiteral("HW-HANDLE"));  // exists: unchanged
    book.sheet(1).setValue(1, 4, QStringLiteral("99"));

    const KitImportResult r = importKitsWorkbook(book, *catalog, options);
    ASSERT_TRUE(r.done) << r.problems.join(u'\n').toStdString() << r.refusal.toStdString();
    // TT-1W changed, NEW-KIT added and one accessory added; HW-HANDLE is not counted, as the
    // catalogue already holds it.
    EXPECT_EQ(questions, QStringList{"1/1/1"});
    const KitRow k = *readKit(*catalog, QStringLiteral("TT-1W"));
    EXPECT_EQ(k.Name, QStringLiteral("TT new"));
    EXPECT_EQ(k.Brak_group.toDouble(), 7);
    EXPECT_EQ(k.del_flag, 1);
    EXPECT_TRUE(k.Variables.contains(QStringLiteral("Extra=9")));
    // The size 200 x 200 lies in the edited cell 0-400 x 0-500. Its price is new, while its
    // currency and colours are still the ones set before the export.
    const auto c = cellForSize(*catalog, QStringLiteral("TT-1W"), 200, 200);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Price.toDouble(), 12.5);
    EXPECT_EQ(c->money, QStringLiteral("USD"));
    EXPECT_EQ(c->Color, QStringLiteral("Gold=3"));
    EXPECT_EQ(c->color_flag, 1);
    EXPECT_EQ(cellForSize(*catalog, QStringLiteral("TT-1W"), 200, 600)->Price.toDouble(), 0);

    const KitRow n = *readKit(*catalog, QStringLiteral("NEW-KIT"));
    // The lists hold the upper breaks only, each after a bar; the corner 0 is left out.
    EXPECT_EQ(n.R_L, QStringLiteral("|500"));
    EXPECT_EQ(n.R_H, QStringLiteral("|900"));
    const KitKeys keys = KitKeys::read(n.Variables);
    EXPECT_EQ(keys.OpeningString, QStringLiteral("6"));
    EXPECT_EQ(keys.Use_price_flag, 0);
    EXPECT_TRUE(n.Variables.endsWith(QStringLiteral("\r\n")));  // written through VarSet
    EXPECT_EQ(cellForSize(*catalog, QStringLiteral("NEW-KIT"), 100, 100)->money, QStringLiteral("EUR"));
    EXPECT_EQ(catalog->scalar(QStringLiteral("SELECT Price FROM Accessories WHERE Id = 'HW-NEW'")).toDouble(), 2.5);
    EXPECT_EQ(catalog->scalar(QStringLiteral("SELECT Price FROM Accessories WHERE Id = 'HW-HANDLE'")).toDouble(), 4.9);
}

TEST_F(KitExchangeTest, EachBadRowIsNamedAndNothingChanges)
{
    // Each case spoils one thing in a fresh export. The row in the expected text counts from 1, as
    // a spreadsheet shows it, so setValue(1, ...) is reported as row 2. The repeated name is given
    // in lower case, as names clash without regard to case; its row depends on the sheet's length,
    // so only the start of the message is compared.
    const struct {
        const char* name;
        std::function<void(vx::office::Workbook&)> spoil;
        const char* where;
    } cases[] = {
        {"bad name", [](vx::office::Workbook& b) { b.sheet(0).setValue(0, 0, QStringLiteral("TT(1W)")); }, "Kits, row 1"},
        {"repeated name",
         [](vx::office::Workbook& b) {
             auto& s = b.sheet(0);
             const int r = s.lastRow() + 2;
             s.setValue(r, 0, QStringLiteral("tt-1w"));
             s.setValue(r + 4, 1, QStringLiteral("6"));
         },
         "Kits, row "},
        {"text too long", [](vx::office::Workbook& b) { b.sheet(0).setValue(1, 1, QString(51, u'c')); }, "Kits, row 2"},
        {"header not whole", [](vx::office::Workbook& b) { b.sheet(0).setValue(0, 3, QStringLiteral("40x")); }, "Kits, row 1"},
        {"header not rising", [](vx::office::Workbook& b) { b.sheet(0).setValue(2, 2, QStringLiteral("400")); }, "Kits, row 3"},
        {"price not a number", [](vx::office::Workbook& b) { b.sheet(0).setValue(1, 3, QStringLiteral("abc")); }, "Kits, row 2"},
        {"negative price", [](vx::office::Workbook& b) { b.sheet(0).setValue(1, 4, -1.0); }, "Kits, row 2"},
        {"wings unreadable", [](vx::office::Workbook& b) { b.sheet(0).setValue(3, 1, QStringLiteral("two")); }, "Kits, row 4"},
        {"accessory Id too long", [](vx::office::Workbook& b) { b.sheet(1).setValue(2, 0, QString(51, u'a')); }, "Accessories, row 3"},
    };
    const QString before = catalogueDump();
    for (const auto& c : cases) {
        vx::office::Workbook book = exportKitsWorkbook(*catalog);
        c.spoil(book);
        const KitImportResult r = importKitsWorkbook(book, *catalog, options);
        EXPECT_FALSE(r.done) << c.name;
        ASSERT_FALSE(r.problems.isEmpty()) << c.name;
        EXPECT_TRUE(r.problems.first().startsWith(QString::fromLatin1(c.where))) << c.name << ": "
                                                                               << r.problems.join(u';').toStdString();
        // One bad row holds back the whole file: the good rows around it are not written either.
        EXPECT_EQ(catalogueDump(), before) << c.name;
    }
    // The rows are checked before the user is asked, so none of the bad files gets as far as the
    // question.
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(KitExchangeTest, RightsQuestionAndFailedWritesChangeNothing)
{
    vx::office::Workbook book = exportKitsWorkbook(*catalog);
    // The book changes one kit and adds another, so that both rights are needed and a run has
    // several writes to interrupt.
    book.sheet(0).setValue(1, 3, 77.0);
    const int next = book.sheet(0).lastRow() + 2;
    book.sheet(0).setValue(next, 0, QStringLiteral("ADDED"));
    book.sheet(0).setValue(next + 3, 1, 1.0);  // a kit's five rows: wings
    book.sheet(0).setValue(next + 4, 1, QStringLiteral("16"));  // and opening
    const QString before = catalogueDump();

    KitImportOptions o = options;
    // Each missing right is tried alone, on a copy of the options, and the refusal names the right
    // that is lacking.
    o.mayChange = false;
    EXPECT_EQ(importKitsWorkbook(book, *catalog, o).refusal, QStringLiteral("Change DBase"));
    o = options;
    o.mayAdd = false;
    EXPECT_EQ(importKitsWorkbook(book, *catalog, o).refusal, QStringLiteral("Add DBase"));
    o = options;
    o.confirm = [](const KitImportCounts&) { return false; };
    EXPECT_FALSE(importKitsWorkbook(book, *catalog, o).done);
    EXPECT_EQ(catalogueDump(), before);

    // Makes the first write fail, then the second, and so on, until a run needs fewer writes than
    // n and goes through. Each failed run has to leave the catalogue as it was, which also gives
    // the next round the same starting point.
    for (int64_t n = 1; n <= 20; ++n) {
        vx::db::failNthWrite(n);
        bool threw = false;
        try {
            importKitsWorkbook(book, *catalog, options);
        } catch (const std::exception&) {
            threw = true;
        }
        const int64_t writes = vx::db::writesCounted();
        // Switched off before the dump below, so that the armed failure belongs to the import
        // alone.
        vx::db::failNthWrite(0);
        if (!threw) {
            // A run without an exception must have ended before its nth write; otherwise a failed
            // write was passed over in silence.
            EXPECT_LT(writes, n);
            break;
        }
        EXPECT_EQ(catalogueDump(), before) << n;
    }
    // If all twenty rounds had failed, the catalogue would still equal the first dump, so this
    // also proves that the loop reached a full import.
    EXPECT_NE(catalogueDump(), before);  // the last run went through
}

TEST_F(KitExchangeTest, FilesOtherProgramsWriteAndCsv)
{
    const QString xlsx = dir.filePath(QStringLiteral("other.xlsx"));
    const QString ods = dir.filePath(QStringLiteral("other.ods"));
    // The script mixes numbers and numbers kept as text, as in the corner '0' and the price '4',
    // and the import has to take both. The .ods gets rows of unequal length and no Accessories
    // sheet, so neither may be required.
    const QString made = python(QStringLiteral(
        "import sys, openpyxl\n"
        "from openpyxl.comments import Comment\n"
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Kits'\n"
        "ws['A1'] = 'OTHER'; ws['B1'] = 'G'; ws['B4'] = '1'; ws['B5'] = '2'\n"
        "ws['C1'] = '0'; ws['D1'] = 600; ws['E1'] = 1200; ws['C2'] = 1000\n"
        "ws['D2'] = 10.5; ws['D2'].comment = Comment('HW-TT-BASE=1\\nHW-HANDLE=1', 'x')\n"
        "ws['E2'] = '4'\n"
        "acc = wb.create_sheet('Accessories'); acc['A1'] = 'HW-OTHER'; acc['E1'] = 3\n"
        "wb.save(sys.argv[1])\n"
        "from odf.opendocument import OpenDocumentSpreadsheet\n"
        "from odf.table import Table, TableRow, TableCell\n"
        "from odf.office import Annotation\n"
        "from odf.text import P\n"
        "doc = OpenDocumentSpreadsheet(); t = Table(name='Kits')\n"
        "def row(values):\n"
        "    tr = TableRow()\n"
        "    for v in values:\n"
        "        if isinstance(v, tuple):\n"
        "            c = TableCell(valuetype='float', value=v[0]); a = Annotation()\n"
        "            for line in v[1].split('\\n'): a.addElement(P(text=line))\n"
        "            c.addElement(a); c.addElement(P(text=str(v[0])))\n"
        "        elif isinstance(v, float):\n"
        "            c = TableCell(valuetype='float', value=v); c.addElement(P(text=str(v)))\n"
        "        else:\n"
        "            c = TableCell(valuetype='string'); c.addElement(P(text=v))\n"
        "        tr.addElement(c)\n"
        "    t.addElement(tr)\n"
        "row(['ODSKIT', 'G', '0', 700.0])\n"
        "row(['', 'VX', 1100.0, (8.0, 'HW-STAY=2')])\n"
        "row(['', ''])\n"
        "row(['', '1'])\n"
        "row(['', '4'])\n"
        "doc.spreadsheet.addElement(t)\n"
        "doc.save(sys.argv[2])\n"), {xlsx, ods});
    // Empty output means that both files were saved without an error.
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();

    ASSERT_TRUE(Command_import_from_xls_Click(office, *catalog, xlsx, options).done);
    const auto other = readCells(*catalog, QStringLiteral("OTHER"));
    ASSERT_EQ(other.size(), 2);
    EXPECT_EQ(other[0].Price.toDouble(), 10.5);
    // The comment's line feeds become CR LF, the form in which accessory texts are stored.
    EXPECT_EQ(other[0].accessories, QStringLiteral("HW-TT-BASE=1\r\nHW-HANDLE=1"));
    // The second width column runs from the break before it, 600, to its own, 1200; the single
    // height row starts at the corner 0.
    EXPECT_EQ(other[1].bounds, (CellBounds{600, 1200, 0, 1000}));
    EXPECT_EQ(readKit(*catalog, QStringLiteral("OTHER"))->R_L, QStringLiteral("|600|1200"));
    EXPECT_TRUE(catalog->scalar(QStringLiteral("SELECT 1 FROM Accessories WHERE Id = 'HW-OTHER'")).isValid());

    ASSERT_TRUE(Command_import_from_xls_Click(office, *catalog, ods, options).done);
    const auto odsCells = readCells(*catalog, QStringLiteral("ODSKIT"));
    ASSERT_EQ(odsCells.size(), 1);
    EXPECT_EQ(odsCells[0].accessories, QStringLiteral("HW-STAY=2"));
    EXPECT_EQ(KitKeys::read(readKit(*catalog, QStringLiteral("ODSKIT"))->Variables).OpeningString, QStringLiteral("4"));

    // A .csv carries no comments: the cells keep their accessory texts.
    const QString csv = dir.filePath(QStringLiteral("kits.csv"));
    {
        // The inner block closes the file, and so flushes the text to disk, before the import
        // opens it.
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The same five rows as in a sheet, parted by semicolons. Only the first price differs
        // from what is stored: 11 in place of 10.5.
        f.write("OTHER;G;0;600;1200\r\n;;1000;11;4\r\n;;;;\r\n;1;;;\r\n;2;;;\r\n");
    }
    ASSERT_TRUE(Command_import_from_xls_Click(office, *catalog, csv, options).done);
    const auto again = readCells(*catalog, QStringLiteral("OTHER"));
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[0].Price.toDouble(), 11);
    // A format without comments says nothing about accessories, so their absence must not be read
    // as an emptied text.
    EXPECT_EQ(again[0].accessories, QStringLiteral("HW-TT-BASE=1\r\nHW-HANDLE=1"));

    // A small legacy .xls: values only, so the accessory texts stay too.
    const QString xls = dir.filePath(QStringLiteral("kits.xls"));
    // The script repeats the kit's layout cell by cell with rows and columns counted from 0. The
    // new price 12.25 shows that the values were really read from this file and are not left over
    // from the .csv.
    const QString written = python(QStringLiteral(
        "import sys, xlwt\n"
        "wb = xlwt.Workbook(); ws = wb.add_sheet('Kits')\n"
        "for r, c, v in [(0,0,'OTHER'),(0,1,'G'),(0,2,'0'),(0,3,600),(0,4,1200),(1,2,1000),(1,3,12.25),(1,4,'4'),"
        "(3,1,'1'),(4,1,'2')]:\n"
        "    ws.write(r, c, v)\n"
        "wb.save(sys.argv[1])\n"), {xls});
    ASSERT_TRUE(written.isEmpty()) << written.toStdString();
    const KitImportResult fromXls = Command_import_from_xls_Click(office, *catalog, xls, options);
    ASSERT_TRUE(fromXls.done) << fromXls.problems.join(u'\n').toStdString();
    const auto legacy = readCells(*catalog, QStringLiteral("OTHER"));
    ASSERT_EQ(legacy.size(), 2);
    EXPECT_EQ(legacy[0].Price.toDouble(), 12.25);
    EXPECT_EQ(legacy[0].accessories, QStringLiteral("HW-TT-BASE=1\r\nHW-HANDLE=1"));
}

}  // namespace vx::catalogue::kits::test
