#include "database/structure_upgrade.h"
#include "database/upgrade_internal.h"
#include "database/version8_template.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFileInfo>

namespace vx::database {

using vx::db::Database;
using vx::db::DbError;

namespace detail {

bool hasTableExact(Database& db, const QString& table)
{
    return db.tableNames().contains(table);
}

bool hasFieldExact(Database& db, const QString& table, const QString& field)
{
    if (!hasTableExact(db, table))
        return false;
    for (const auto& f : db.tableDef(table).fields)
        if (f.name == field)
            return true;
    return false;
}

void addSourceField(Database& db, DbKind kind, const QString& table, const QString& field)
{
    const vx::db::TableDef* def = builtInStructure(kind).table(table);
    if (def)
        for (const vx::db::FieldDef& f : def->fields)
            if (f.name == field) {
                vx::db::FieldDef added = f;
                added.required = false;  // older rows have no value
                db.addField(table, added);
                return;
            }
    throw StructureError(QStringLiteral("%1.%2 is not in the structure source").arg(table, field).toStdString());
}

bool ensureSourceTable(Database& db, DbKind kind, const QString& table)
{
    if (hasTableExact(db, table))
        return false;
    if (db.tableExists(table))  // the same name in other letter case
        throw DbError(DbError::Kind::Sql, QStringLiteral("Table '%1' already exists.").arg(table));
    const vx::db::TableDef* def = builtInStructure(kind).table(table);
    if (!def || def->name != table)
        throw StructureError(QStringLiteral("%1 is not in the structure source").arg(table).toStdString());
    db.createTable(*def);
    return true;
}

int addSourceIndexes(Database& db, DbKind kind)
{
    int added = 0;
    const QStringList tables = db.tableNames();
    for (const vx::db::TableDef& source : builtInStructure(kind).tables) {
        if (!tables.contains(source.name))
            continue;
        const vx::db::TableDef have = db.tableDef(source.name);
        for (const vx::db::IndexDef& ix : source.indexes) {
            if (ix.primary || ix.unique)
                continue;
            bool present = false;
            for (const vx::db::IndexDef& h : have.indexes)
                present = present || h.name.compare(ix.name, Qt::CaseInsensitive) == 0;
            bool fieldsThere = true;
            for (const QString& f : ix.fields)
                fieldsThere = fieldsThere && have.field(f);
            if (present || !fieldsThere)
                continue;
            db.createIndex(source.name, ix);
            ++added;
        }
    }
    return added;
}

QString describe(const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const DbError*>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

bool isDiskFull(const std::exception& e)
{
    const auto* dbe = dynamic_cast<const DbError*>(&e);
    return dbe && dbe->kind() == DbError::Kind::DiskFull;
}

QString diskFullText(const QString& path)
{
    return QStringLiteral("The database %1 cannot be written: the disk of the folder %2 is full.\r\n\r\n"
                          "Free some space on that disk, then start the program again.")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

QString notUpdatedText(const QString& path, const std::exception& e)
{
    if (isDiskFull(e))
        return diskFullText(path);
    return QStringLiteral("The database %1 was not brought up to date: %2")
        .arg(QDir::toNativeSeparators(path), describe(e));
}

namespace {

// One creator: the table if it is missing, in a savepoint of its own. A
// failure shows its own fixed message and leaves nothing behind, but does not
// undo the steps before it nor stop the creators after it: each table is a
// step of its own.
bool creator(Database& db, DbKind kind, const QString& table, const QString& failureText,
             const UpgradeServices& services)
{
    try {
        auto tx = db.transaction();
        ensureSourceTable(db, kind, table);
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        services.message(failureText + describe(e));
        return false;
    }
}

const QString kPpd = QStringLiteral("Error   UpdateCreatePPD ");

}  // namespace

bool kitsNameSynchronize(Database& db, const UpgradeServices& services)
{
    const DbKind cat = DbKind::Catalog;
    try {
        auto tx = db.transaction();
        // The columns come from the list the version-8 templates are made
        // with; a column that is added gets the value older rows stand for.
        const QString subst = QStringLiteral("substitution_id");
        const bool substExists = hasTableExact(db, subst);
        const bool substName = hasFieldExact(db, subst, QStringLiteral("substitution_name"));
        for (const Version8Addition& a : additionsAfterVersion8(cat)) {
            if (a.field.isEmpty() || hasFieldExact(db, a.table, a.field))
                continue;
            addSourceField(db, cat, a.table, a.field);
            const QString table = vx::db::sqlName(a.table);
            if (a.table == QLatin1String("Kits") && a.field == QLatin1String("name"))
                db.execute(QStringLiteral("UPDATE Kits SET name = COALESCE(Kit_Name, '')"));
            else if (a.field == QLatin1String("gasket"))
                db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET gasket = 0"));
            else if (a.field == QLatin1String("cuttingang"))
                db.execute(QStringLiteral("UPDATE Accessories SET cuttingang = 90"));
        }
        // Not in the list: a table the version-8 templates lack altogether.
        if (substExists && !substName)
            addSourceField(db, cat, subst, QStringLiteral("substitution_name"));
        tx.commit();
    } catch (const std::exception& e) {
        services.message(notUpdatedText(db.path(), e));
        throw Reported();
    }
    // The tables come from the list the version-8 templates are made with.
    bool ok = true;
    for (const Version8Addition& a : additionsAfterVersion8(cat)) {
        if (!a.field.isEmpty())
            continue;
        QString failureText = kPpd;
        if (a.table == QLatin1String("substitution_id"))
            failureText = QStringLiteral("Error    checkUpdateNumberChangeDB ");
        else if (a.table == QLatin1String("Colors"))
            failureText = QStringLiteral("Error   UpdateCreateColors ");
        ok = creator(db, cat, a.table, failureText, services) && ok;
    }
    return ok;
}

bool synchronizeOffers(Database& db, const UpgradeServices& services)
{
    const DbKind off = DbKind::Offers;
    try {
        auto tx = db.transaction();
        // The columns come from the list the version-8 templates are made with.
        QList<Version8Addition> steps;
        for (const Version8Addition& a : additionsAfterVersion8(off))
            if (!a.field.isEmpty())
                steps << a;
        QList<bool> present;
        for (const Version8Addition& s : steps)
            present << hasFieldExact(db, s.table, s.field);
        for (int i = 0; i < steps.size(); ++i)
            if (!present.at(i)) {
                if (!hasTableExact(db, steps.at(i).table))
                    throw DbError(DbError::Kind::NoSuchTable,
                                  QStringLiteral("Item not found in this collection: %1").arg(steps.at(i).table));
                addSourceField(db, off, steps.at(i).table, steps.at(i).field);
            }
        tx.commit();
    } catch (const std::exception& e) {
        services.message(notUpdatedText(db.path(), e));
        throw Reported();
    }
    bool ok = true;
    for (const Version8Addition& a : additionsAfterVersion8(off))
        if (a.field.isEmpty())
            ok = creator(db, off, a.table, QStringLiteral("Error   UpdateCreateAddCostsList "), services) && ok;
    return ok;
}

}  // namespace detail

namespace {

// Runs fn on its own connection to path, in one transaction, and returns its
// result; what fn did is kept when it returns (false: a step it reported did
// not happen). The failure text is shown when the database cannot be opened;
// without one the user reads what was not brought up to date and why.
template <typename Fn>
bool onDatabase(const QString& path, const QString& failureText, const UpgradeServices& services, Fn fn)
{
    std::unique_ptr<Database> db;
    try {
        db = Database::open(path);
    } catch (const std::exception& e) {
        services.message(failureText.isEmpty() ? detail::notUpdatedText(path, e) : failureText + detail::describe(e));
        return false;
    }
    try {
        auto tx = db->transaction();
        const bool ok = fn(*db);
        tx.commit();
        return ok;
    } catch (const detail::Reported&) {
        return false;
    } catch (const std::exception& e) {
        services.message(failureText.isEmpty() ? detail::notUpdatedText(path, e) : failureText + detail::describe(e));
        return false;
    }
}

bool createTableIn(const QString& path, DbKind kind, const QString& table, const QString& failureText,
                   const UpgradeServices& services)
{
    return onDatabase(path, failureText, services,
                      [&](Database& db) {
                          detail::ensureSourceTable(db, kind, table);
                          return true;
                      });
}

const QString kPpd = QStringLiteral("Error   UpdateCreatePPD ");

}  // namespace

bool UpdateCreateAddCosts(const QString& configDbPath, const UpgradeServices& services)
{
    return createTableIn(configDbPath, DbKind::Config, QStringLiteral("AddCosts1"),
                         QStringLiteral("Error   UpdateCreateAddCosts "), services);
}

bool UpdateCreateAddCostsList(const QString& offersDbPath, const UpgradeServices& services)
{
    return createTableIn(offersDbPath, DbKind::Offers, QStringLiteral("AddCostsList"),
                         QStringLiteral("Error   UpdateCreateAddCostsList "), services);
}

bool UpdateCreateSill(const QString& path, const UpgradeServices& services)
{
    return createTableIn(path, DbKind::Catalog, QStringLiteral("Sill"), kPpd, services);
}

bool checkUpdateNumberChangeDB(const QString& path, const UpgradeServices& services)
{
    return createTableIn(path, DbKind::Catalog, QStringLiteral("substitution_id"),
                         QStringLiteral("Error    checkUpdateNumberChangeDB "), services);
}

bool UpdateCreateColors(const QString& path, const UpgradeServices& services)
{
    return createTableIn(path, DbKind::Catalog, QStringLiteral("Colors"),
                         QStringLiteral("Error   UpdateCreateColors "), services);
}

bool UpdateCreateBlinds(const QString& path, const UpgradeServices& services)
{
    return createTableIn(path, DbKind::Catalog, QStringLiteral("Blinds"), kPpd, services);
}

bool UpdateCreateMosquito(const QString& path, const UpgradeServices& services)
{
    return createTableIn(path, DbKind::Catalog, QStringLiteral("Mosquito"), kPpd, services);
}

bool UpdateCreateOperationsUrban(const QString& path, const UpgradeServices& services)
{
    return createTableIn(path, DbKind::Catalog, QStringLiteral("OperationsUrban"), kPpd, services);
}

bool UpdateCreateGroup2(const QString& path, const UpgradeServices& services)
{
    return createTableIn(path, DbKind::Catalog, QStringLiteral("Group2"), kPpd, services);
}

bool Kits_Name_Synchronize(const QString& path, const UpgradeServices& services)
{
    return onDatabase(path, QString(), services,
                      [&](Database& db) { return detail::kitsNameSynchronize(db, services); });
}

bool Synchronize_Offers(const QString& path, const UpgradeServices& services)
{
    return onDatabase(path, QString(), services,
                      [&](Database& db) { return detail::synchronizeOffers(db, services); });
}

}  // namespace vx::database
