#include "database/version8_template.h"

#include "platform/db/database.h"
#include "platform/files/leftovers.h"

#include <QFile>
#include <QFileInfo>

namespace vx::database {

const QList<Version8Addition>& additionsAfterVersion8(DbKind kind)
{
    static const QList<Version8Addition> catalog = {
        {QStringLiteral("Kits"), QStringLiteral("name")},
        {QStringLiteral("Accessories"), QStringLiteral("gasket")},
        {QStringLiteral("Accessories"), QStringLiteral("cuttingang")},
        {QStringLiteral("Accessories"), QStringLiteral("Operations")},
        {QStringLiteral("Beam"), QStringLiteral("gasket")},
        {QStringLiteral("Frame"), QStringLiteral("gasket")},
        {QStringLiteral("wing"), QStringLiteral("gasket")},
        {QStringLiteral("ColorType"), QStringLiteral("avcolors")},
        {QStringLiteral("Accessories"), QStringLiteral("Variables")},
        {QStringLiteral("Beam"), QStringLiteral("Variables")},
        {QStringLiteral("Frame"), QStringLiteral("Variables")},
        {QStringLiteral("wing"), QStringLiteral("Variables")},
        {QStringLiteral("Sill"), QString()},
        {QStringLiteral("substitution_id"), QString()},
        {QStringLiteral("Colors"), QString()},
        {QStringLiteral("Blinds"), QString()},
        {QStringLiteral("Mosquito"), QString()},
        {QStringLiteral("OperationsUrban"), QString()},
        {QStringLiteral("Group2"), QString()},
    };
    static const QList<Version8Addition> offers = {
        {QStringLiteral("Modul_propertis"), QStringLiteral("statinfo")},
        {QStringLiteral("Modul_propertis"), QStringLiteral("crdate")},
        {QStringLiteral("Modul_propertis"), QStringLiteral("moddate")},
        {QStringLiteral("Offerta_propertis"), QStringLiteral("moddate")},
        {QStringLiteral("Main"), QStringLiteral("exNodes")},
        {QStringLiteral("Main"), QStringLiteral("operations")},
        {QStringLiteral("Main"), QStringLiteral("MachineOperations")},
        {QStringLiteral("Modul_propertis"), QStringLiteral("operations")},
        {QStringLiteral("Offerta_propertis"), QStringLiteral("operations")},
        {QStringLiteral("AddCostsList"), QString()},
    };
    static const QList<Version8Addition> none;
    switch (kind) {
    case DbKind::Catalog: return catalog;
    case DbKind::Offers: return offers;
    default: return none;
    }
}

QString version8Marker(DbKind kind)
{
    switch (kind) {
    case DbKind::Catalog: return QStringLiteral("Vexlan");
    case DbKind::Offers: return QStringLiteral("Offerts");
    case DbKind::Glazing: return QStringLiteral("Glasses");
    case DbKind::Store: return QStringLiteral("Sklad");
    default: return QString();
    }
}

DatabaseStructure version8Structure(DbKind kind)
{
    DatabaseStructure s = builtInStructure(kind);
    s.version = 8;
    const QList<Version8Addition>& added = additionsAfterVersion8(kind);
    for (const Version8Addition& a : added) {
        for (qsizetype t = 0; t < s.tables.size(); ++t) {
            vx::db::TableDef& table = s.tables[t];
            if (table.name != a.table)
                continue;
            if (a.field.isEmpty()) {
                s.tables.removeAt(t);
                break;
            }
            for (qsizetype f = 0; f < table.fields.size(); ++f)
                if (table.fields.at(f).name == a.field) {
                    table.fields.removeAt(f);
                    break;
                }
            break;
        }
    }
    return s;
}

void createVersion8Database(DbKind kind, const QString& path)
{
    if (QFileInfo::exists(path))
        throw vx::db::DbError(vx::db::DbError::Kind::Io, QStringLiteral("%1 already exists").arg(path));
    const DatabaseStructure s = version8Structure(kind);
    // Named for this process, so that the next run removes what a killed one left.
    const QString tmp = vx::files::markedTempBeside(
        path, {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")});
    auto removeTmp = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(tmp + QLatin1String(suffix));
    };
    try {
        auto db = vx::db::Database::create(tmp);
        {
            auto tx = db->transaction();
            for (const vx::db::TableDef& t : s.tables)
                db->createTable(t);
            db->execute(QStringLiteral("INSERT INTO propertis (id, Value) VALUES (?, ?)"), {1, version8Marker(kind)});
            db->execute(QStringLiteral("INSERT INTO propertis (id, Value) VALUES (?, ?)"), {2, QStringLiteral("8")});
            tx.commit();
        }
        db->closeWhole();
    } catch (...) {
        removeTmp();
        throw;
    }
    if (!QFile::rename(tmp, path)) {
        removeTmp();
        throw vx::db::DbError(vx::db::DbError::Kind::Io, QStringLiteral("cannot write %1").arg(path));
    }
}

}  // namespace vx::database
