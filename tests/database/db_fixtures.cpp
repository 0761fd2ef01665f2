#include "db_fixtures.h"

#include "platform/db/recordset.h"

#include <QDateTime>

namespace vx::test {

using namespace vx::database;

TestServices::TestServices()
{
    services.dialogs = &dialogs;
    services.now = [] { return QDateTime(QDate(2024, 1, 31), QTime(23, 5, 9)); };
}

QStringList TestServices::prompts() const
{
    QStringList out;
    for (const auto& c : dialogs.calls)
        out << c.prompt;
    return out;
}

QStringList upgradeAdditions(DbKind kind)
{
    switch (kind) {
    case DbKind::Catalog:
        return {"Kits.name", "Accessories.gasket", "Accessories.cuttingang", "Accessories.Operations",
                "Accessories.Variables", "Beam.gasket", "Frame.gasket", "wing.gasket", "Beam.Variables",
                "Frame.Variables", "wing.Variables", "ColorType.avcolors", "substitution_id",
                "Sill", "Colors", "Blinds", "Mosquito", "OperationsUrban", "Group2"};
    case DbKind::Offers:
        return {"Modul_propertis.statinfo", "Modul_propertis.crdate", "Modul_propertis.moddate",
                "Modul_propertis.operations", "Offerta_propertis.moddate", "Offerta_propertis.operations",
                "Main.exNodes", "Main.operations", "Main.MachineOperations", "AddCostsList"};
    case DbKind::Work:
        return {"Kits.name", "Modul_propertis.statinfo", "Modul_propertis.crdate", "Modul_propertis.moddate",
                "Modul_propertis.operations", "Offerta_propertis.moddate", "Offerta_propertis.operations",
                "Working_table.exNodes", "Working_table.operations", "Working_table.MachineOperations"};
    case DbKind::Config:
        return {"AddCosts1"};
    default:
        return {};
    }
}

void createOlderDatabase(DbKind kind, const QString& path, const QStringList& without, const QString& marker,
                         const QString& version)
{
    DatabaseStructure s = builtInStructure(kind);
    QList<vx::db::TableDef> kept;
    for (vx::db::TableDef t : s.tables) {
        if (without.contains(t.name))
            continue;
        QList<vx::db::FieldDef> fields;
        for (const auto& f : t.fields)
            if (!without.contains(t.name + QLatin1Char('.') + f.name))
                fields << f;
        t.fields = fields;
        kept << t;
    }
    s.tables = kept;
    auto db = vx::db::Database::create(path);
    for (const auto& t : s.tables)
        db->createTable(t);
    if (s.table("propertis")) {
        if (!marker.isNull())
            db->execute("INSERT INTO propertis (id, Value) VALUES (1, ?)", {marker});
        if (!version.isNull())
            db->execute("INSERT INTO propertis (id, Value) VALUES (2, ?)", {version});
    }
}

QString dumpDatabase(const QString& path)
{
    auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    QString out;
    for (const QString& t : db->tableNames()) {
        out += "table " + t + "\n";
        const auto def = db->tableDef(t);
        for (const auto& f : def.fields)
            out += "  " + f.name + " " + vx::db::fieldTypeName(f.type) + QString::number(f.size) + " "
                   + f.defaultValue.toString() + "\n";
        for (const auto& ix : def.indexes)
            out += "  index " + ix.name + " " + ix.fields.join(",") + (ix.primary ? " primary" : "") + "\n";
        auto rs = db->openRecordset("SELECT * FROM \"" + t + "\"", vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (int i = 0; i < rs->fieldCount(); ++i)
                values << (rs->value(i).isNull() ? QString("<null>") : rs->value(i).toString());
            out += "  row " + values.join("|") + "\n";
        }
    }
    return out;
}

}  // namespace vx::test
