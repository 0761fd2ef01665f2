/*
 * Builds small databases in the layout of a given version and gives a converter run its own
 * folder, answers and clock. makeSource creates the layout's tables, writes the Propertis rows and
 * hands the still open database to a fill callback, which can add rows through addRow; all of it
 * is committed before the file is closed. RunEnv::env passes the folder, dialogs and clock to the
 * converter, and the file helpers read back what the run left.
 */
#include "converter_fixture.h"

#include "platform/db/database.h"

#include <QDir>
#include <QFile>

namespace convtest {

void makeSource(const QString& path, double layoutVersion, const QString& marker, const QString& versionText,
                const std::function<void(vx::db::Database&)>& fill, vx::database::DbKind kind)
{
    const auto& s = vx::database::builtInStructure(kind, layoutVersion);
    auto db = vx::db::Database::create(path);
    {
        // The inner block ends the transaction object before closeWhole runs. The tables and rows,
        // those of fill included, are committed together.
        auto tx = db->transaction();
        for (const auto& t : s.tables)
            db->createTable(t);
        if (!s.table(QStringLiteral("Propertis")))
            db->execute(QStringLiteral("CREATE TABLE Propertis (id INTEGER, Value TEXT)"));
        // The test is isNull, not isEmpty: an empty but non-null text still writes its row.
        if (!marker.isNull())
            db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (1, ?)"), {marker});
        if (!versionText.isNull())
            db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (2, ?)"), {versionText});
        if (fill)
            fill(*db);
        tx.commit();
    }
    db->closeWhole();
}

void addRow(vx::db::Database& db, const QString& table, const QVariantMap& row)
{
    QStringList cols, marks;
    QVariantList values;
    // One pass fills all three lists in key order, so the n-th mark and value belong to the n-th
    // column: id and price give (?,?) with the value of id first.
    for (auto it = row.begin(); it != row.end(); ++it) {
        cols << vx::db::sqlName(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(vx::db::sqlName(table), cols.join(u','), marks.join(u',')),
               values);
}

void fillSmallCatalogue(vx::db::Database& db, double v)
{
    const bool six = v < 7;
    QVariantMap acc{{"id", "A1"}, {"Name", "Handle"}, {"price", 2.5}, {"money", "EUR"}, {"val_kod_m", "n"}};
    if (!six)
        acc.insert("Color", "white");
    else  // the price groups of version 6 are taken over by the accessories and profiles
        addRow(db, "Price_groups", {{"id", "PG"}, {"price", 3.0}});
    addRow(db, "Accessories", acc);
    for (const char* t : {"Frame", "Beam", "wing"}) {
        // The id is the first letter of the table name plus 1: F1, B1 and w1.
        QVariantMap p{{"id", QVariant(QString(t).left(1) + "1")}, {"price", 10.0}, {"dim_in", 50.0}, {"dim_out", 70.0}};
        if (!six)
            p.insert("pero", 8.0);
        addRow(db, t, p);
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

vx::converter::ConvertEnvironment RunEnv::env()
{
    vx::converter::ConvertEnvironment e;
    e.dialogs = &dialogs;
    e.programFolder = folder.path();
    // The clock is copied, so changing it after env() does not reach this environment. The dialogs
    // go in by pointer, so the RunEnv must outlive the run.
    const QDateTime at = clock;
    e.now = [at] { return at; };
    return e;
}

QString RunEnv::logText() const
{
    return QString::fromUtf8(fileBytes(folder.filePath(QStringLiteral("Convert.log"))));
}

QString RunEnv::dataPath(const QString& name) const
{
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    return folder.filePath(QStringLiteral("data/") + name);
}

QStringList RunEnv::dataFiles() const
{
    // Every name: a reader leaves nothing beside what it read.
    return filesIn(folder.filePath(QStringLiteral("data")));
}

QStringList RunEnv::prompts() const
{
    QStringList out;
    for (const auto& c : dialogs.calls)
        out << c.prompt;
    return out;
}

}  // namespace convtest
