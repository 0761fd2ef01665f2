/*
 * Gives a test its own databases in a temporary folder and a context wired to them, so that
 * production code can run without the program around it. The constructor creates and opens the
 * databases and points ctx at the fixture's members; the helpers then fill in rows, elements and
 * the settings file. Code under test reads switches from status and its log lines land in logged,
 * while reset() clears the data between cases.
 */
#pragma once
// A work database with Report1 profile rows and accessory rows, a small
// construction and a settings folder, for the machining steps.

#include "database/structure_source.h"
#include "model/model_log.h"
#include "model/working_table.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "production/operations/operation_steps.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QHash>
#include <memory>

namespace vx::test {

struct OperationsFixture {
    // Declared before the databases, so it is destroyed after them and their files are closed
    // first.
    TempProgramFolder folder;
    std::unique_ptr<db::Database> work;
    std::unique_ptr<db::Database> catalog;
    model::Construction c;
    QStringList logged;
    // The callback holds this and appends to logged, so the fixture must stay where it was built.
    model::EngineLog log{[this](const model::LogLine& l) { logged << l.text; }};
    QHash<QString, QVariant> status;
    production::OperationsContext ctx;

    explicit OperationsFixture(QChar separator = u'.', bool withCatalogue = false)
    {
        const QString workPath = folder.filePath(QStringLiteral("Zova2017.mdb"));
        database::createEmptyDatabase(database::DbKind::Work, workPath);
        work = db::Database::open(workPath);
        if (withCatalogue) {
            const QString catalogPath = folder.filePath(QStringLiteral("catalog.mdb"));
            // Only the table the steps read of a catalogue.
            catalog = db::Database::create(catalogPath);
            catalog->execute(QStringLiteral("CREATE TABLE wing (Id TEXT, Dim_in DOUBLE, Dim_out DOUBLE)"));
        }
        ctx.workDb = work.get();
        // Null unless the fixture was built with withCatalogue.
        ctx.catalogDb = catalog.get();
        ctx.construction = &c;
        ctx.log = &log;
        ctx.CurOfferId = 7;
        ctx.CurModulId = 3;
        ctx.decimalSeparator = separator;
        // Looks the key up at each call, so a test may change status between two runs; a missing
        // key yields the caller's default and is not stored.
        ctx.statusSetting = [this](const QString& key, const QVariant& def) { return status.value(key, def); };
        ctx.utilFolder = folder.filePath(QStringLiteral("Util"));
    }

    // The next case of a table on the same databases.
    void reset()
    {
        // Elements in c and rows in other tables stay; a test that used those has to clear them
        // itself.
        work->execute(QStringLiteral("DELETE FROM Report1"));
        work->execute(QStringLiteral("DELETE FROM Report4"));
        status.clear();
        logged.clear();
        QFile::remove(QDir(ctx.utilFolder).filePath(QStringLiteral("DovirCentSett.txt")));
    }

    // Returns the stored element, not the local one, so the caller can set coordinates on it
    // afterwards.
    model::Element& element(int32_t id, int16_t typ, int16_t subtyp, const QString& variables = {})
    {
        model::Element e;
        e.Id = id;
        e.Typ = typ;
        e.subtyp = subtyp;
        e.Variables = variables;
        return c.put(e);
    }

    qint64 profileRow(const QString& s15, const QString& m1 = {}, const QString& m0 = {}, double a0 = 0,
                      double A1 = 90, double A2 = 90)
    {
        work->execute(QStringLiteral("INSERT INTO Report1 (s15, m1, m0, a0, A1, A2) VALUES (?, ?, ?, ?, ?, ?)"),
                      {s15, m1, m0, a0, A1, A2});
        // The new row has the highest rowid; setM2() and column() take this number to find it
        // again.
        return work->scalar(QStringLiteral("SELECT max(rowid) FROM Report1")).toLongLong();
    }
    void setM2(qint64 rowid, const QString& m2)
    {
        work->execute(QStringLiteral("UPDATE Report1 SET M2 = ? WHERE rowid = ?"), {m2, rowid});
    }
    QString column(const char* name, qint64 rowid)
    {
        // A column name cannot be bound as a parameter, so it is put into the SQL text; only the
        // rowid is bound.
        return work->scalar(QStringLiteral("SELECT %1 FROM Report1 WHERE rowid = ?").arg(QString::fromLatin1(name)),
                            {rowid}).toString();
    }
    void accessory(const QString& table, const QString& s15, const QString& m0, int a16 = 1,
                   const QString& s14 = QStringLiteral("7/3"))
    {
        work->execute(QStringLiteral("INSERT INTO %1 (s14, s15, a16, m0) VALUES (?, ?, ?, ?)").arg(table),
                      {s14, s15, a16, m0});
    }
    void settingsFile(const QByteArray& bytes)
    {
        QDir().mkpath(ctx.utilFolder);
        // Opening for writing empties an earlier file, and without text mode the CR LF pairs are
        // written as given. The file is closed when f goes out of scope.
        QFile f(QDir(ctx.utilFolder).filePath(QStringLiteral("DovirCentSett.txt")));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
};

}  // namespace vx::test
