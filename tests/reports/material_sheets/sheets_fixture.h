/*
 * Gives a sheet writer what it needs to run without the program: a fresh database in a temporary
 * folder, an open workbook, fixed texts and time, and a host that answers from plain maps. A test
 * fills tables with add, changes the host's public fields as needed, calls the writer with run, a
 * SheetPos and host, then reads cells, files and the log back. The same database serves as work
 * and offers database, so both kinds of table are filled the same way.
 */
#pragma once
// A work database with report tables filled by hand, a fake host and an
// office context, for the specification, glass and production-line tests.

#include "reports/run/report_run.h"
#include "reports/material_sheets/sheet_writer_host.h"

#include "common/office/office_output.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "support/temp_program_folder.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

namespace sheets_test {

class FakeHost : public vx::reports::SheetWriterHost {
public:
    // Substitutes only for a mode above 0 and a known code; otherwise the code comes back
    // unchanged.
    QString substitutionId(const QString& code, int16_t mode) override
    {
        return mode > 0 && ids.contains(code) ? ids.value(code) : code;
    }
    // The lookup goes by code, not by name, and the given name is the fallback.
    QString substitutionName(const QString& code, int16_t mode, const QString& name) override
    {
        return mode > 0 && names.contains(code) ? names.value(code) : name;
    }
    // Stores the default on first request, so a test can see afterwards which default the writer
    // asked for.
    QVariant statusSetting(const QString& key, const QVariant& def) override
    {
        if (!settings.contains(key))
            settings.insert(key, def);
        return settings.value(key);
    }
    // The message is added after arg has run, so a percent sign in it is left alone. An entry
    // reads like 5003:T250 and the path.
    void log(const QString& message, int32_t code) override { logged << QStringLiteral("%1:").arg(code) + message; }
    QString useRawMaterials() const override { return raw; }
    QString programFolder() const override { return folder; }
    QChar decimalSeparator() const override { return sep; }
    QString codePage() const override { return QStringLiteral("windows-1251"); }

    QHash<QString, QString> ids, names;
    QVariantMap settings;
    QStringList logged;
    QString raw = QStringLiteral("0");
    QString folder;
    QChar sep = QLatin1Char('.');

    QStringList withCode(int code) const
    {
        QStringList out;
        // The colon is part of the match, so code 5 does not pick up entries of 5003. Entries from
        // the office start with a word and match no code.
        for (const QString& l : logged)
            if (l.startsWith(QString::number(code) + QLatin1Char(':')))
                out << l.mid(QString::number(code).size() + 1);
        return out;
    }
};

class SheetsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = folder.filePath(QStringLiteral("Zova2017.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, path);
        db = vx::db::Database::open(path);
        host.folder = folder.path();
        office.CurOfficeKind = 1;
        office.programFolder = folder.path();
        office.reportsFolder = folder.filePath(QStringLiteral("Reports"));
        office.openResults = false;
        office.logError = [this](const QString& m, int32_t) { host.logged << QStringLiteral("office:") + m; };
        run.office = &office;
        run.workDb = db.get();
        run.offersDb = db.get();
        // Texts become their numbers, such as T259, so tests do not depend on a language. Any
        // other form gives an empty text.
        run.langText = [](const QString& form, int n) { return form == QLatin1String("Print_Rep") ? QStringLiteral("T%1").arg(n) : QString(); };
        // A fixed time keeps dates in the output the same on each run.
        run.clock = [] { return QDateTime(QDate(2026, 3, 7), QTime(10, 0)); };
        run.captions = {{"Check1(5)", "Specification"}, {"Check1(7)", "Glass"}};
        run.ReportTitle = QStringLiteral("12(3,4)");
        run.reset();
        vx::common::SheetOpenTemplate(office, office.ReportBook, 0);
    }

    void add(const char* table, const QVariantMap& values)
    {
        QStringList cols, marks;
        QVariantList params;
        // One pass fills all three lists, so columns and values stay in step. The map sorts by
        // key: s0 and a5 give (a5,s0) VALUES (?,?).
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        db->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(QLatin1String(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    params);
    }

    // The cell as the sheet holds it; empty for none.
    QVariant cell(const vx::reports::SheetPos& pos, int column, int row)
    {
        return vx::common::SheetGetCell(office, office.ReportBook, int16_t(pos.index), column, row, false);
    }
    QString text(const vx::reports::SheetPos& pos, int column, int row)
    {
        // Trimming hides padding; use cell where blanks matter.
        return cell(pos, column, row).toString().trimmed();
    }

    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        // The marker tells a file that cannot be opened from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QByteArray golden(const QString& name)
    {
        return bytes(vx::test::fixturesDir() + QStringLiteral("/material_sheets/") + name);
    }

    // Members are destroyed in reverse order, so the folder outlives the database opened inside
    // it.
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> db;
    FakeHost host;
    vx::common::OfficeContext office;
    vx::reports::ReportRun run;
};

}  // namespace sheets_test
