#include "database/structure_upgrade.h"
#include "database/upgrade_internal.h"

#include "common/key_value_text.h"
#include "common/val_num.h"

#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QFileInfo>

namespace vx::database {

using vx::db::Database;
using vx::db::DbError;

QString kindOfMarker(const QString& marker)
{
    static const QList<QPair<QString, QString>> words = {
        {QStringLiteral("Vexlan"), QStringLiteral("catalog")},
        {QStringLiteral("Offerts"), QStringLiteral("offers")},
        {QStringLiteral("Glasses"), QStringLiteral("glasses")},
        {QStringLiteral("Sklad"), QStringLiteral("store")},
    };
    for (const auto& w : words)
        if (marker.contains(w.first, Qt::CaseSensitive))
            return w.second;
    return QString();
}

namespace {

DbKind kindOfWord(const QString& word)
{
    if (word == QLatin1String("catalog")) return DbKind::Catalog;
    if (word == QLatin1String("offers")) return DbKind::Offers;
    if (word == QLatin1String("glasses")) return DbKind::Glazing;
    return DbKind::Store;
}

struct Propertis {
    bool hasKind = false;
    QString marker;
    bool hasVersion = false;
    double version = 0;
};

// Rows 1 and 2 of propertis; NoSuchTable when the table is missing.
Propertis readPropertis(Database& db)
{
    if (!db.tableExists(QStringLiteral("Propertis")))
        throw DbError(DbError::Kind::NoSuchTable, QStringLiteral("The table Propertis does not exist."));
    Propertis p;
    auto rs = db.openRecordset(QStringLiteral("SELECT id, Value FROM Propertis WHERE id IN (1, 2)"),
                               vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        const int id = rs->value(0).toInt();
        const QString value = rs->value(1).isNull() ? QString() : rs->value(1).toString();
        if (id == 1 && !p.hasKind) {
            p.hasKind = true;
            p.marker = value;
        } else if (id == 2 && !p.hasVersion) {
            p.hasVersion = true;
            // Either decimal separator; empty or not a number reads as 0.
            p.version = vx::common::ValNum(QVariant(value));
        }
    }
    return p;
}

bool upgradable(double v) { return (v >= 12 && v < 17) || v == 8 || v == 9 || v == 10; }

// Marker, version and the offers formula migration, on an open database in
// the caller's transaction. v is the version read before.
void writeVersion(Database& db, const QString& kindWord, double v, bool migrateAllOffers,
                  const UpgradeServices& services)
{
    if (v > 8 && v < 17)
        db.execute(QStringLiteral("UPDATE Propertis SET Value = ? WHERE id = 1"),
                   {currentMarker(kindOfWord(kindWord))});
    if (v >= 8 && v < 17)
        db.execute(QStringLiteral("UPDATE Propertis SET Value = ? WHERE id = 2"),
                   {QString::number(kCurrentVersion)});
    if (kindWord == QLatin1String("offers") && (v == 8 || migrateAllOffers)) {
        auto rs = db.openRecordset(QStringLiteral("Offerta_propertis"), vx::db::RecordsetType::Dynaset);
        for (; !rs->eof(); rs->moveNext()) {
            QString vars = rs->isNull(QStringLiteral("Variables")) ? QString()
                                                                   : rs->value(QStringLiteral("Variables")).toString();
            const QString formula = rs->isNull(QStringLiteral("Formula")) ? QString()
                                                                          : rs->value(QStringLiteral("Formula")).toString();
            if (!vx::common::VarGet(QStringLiteral("ConstMat"), vars).trimmed().isEmpty()
                || formula.trimmed().isEmpty())
                continue;
            vars = vx::common::VarSet(QStringLiteral("AFormula_Name"), QStringLiteral("Formula from v9"), vars);
            vars = vx::common::VarSet(QStringLiteral("ConstMat"), formula, vars);
            rs->edit();
            rs->setValue(QStringLiteral("Variables"), vars);
            rs->update();
        }
    }
}

// A table creator that fails has shown its message; the database stays
// usable and the next run tries that table again.
void synchronize(Database& db, const QString& kindWord, const UpgradeServices& services)
{
    if (kindWord == QLatin1String("catalog"))
        detail::kitsNameSynchronize(db, services);
    else if (kindWord == QLatin1String("offers"))
        detail::synchronizeOffers(db, services);
    else if (kindWord == QLatin1String("store") && QFileInfo(db.path()).isWritable())
        // The stock list's finds run on them. A read-only store (an archive
        // copy) is usable without them.
        detail::addSourceIndexes(db, DbKind::Store);
}

QString backupName(const QString& path, const QDateTime& now)
{
    return path.left(path.size() - 4) + now.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".mdb");
}

}  // namespace

QString TestDatabases(const QString& path, bool AllowUpgrade, bool SilentUpgrade, const UpgradeServices& services)
{
    const QString notOurs = services.text(QStringLiteral("Convert_VarFunction"), 1) + path;
    QString kindWord;
    double v = 0;
    try {
        {
            auto db = Database::open(path);
            const Propertis p = readPropertis(*db);
            if (!p.hasKind) {
                services.message(notOurs);
                return QString();
            }
            kindWord = kindOfMarker(p.marker);
            if (kindWord.isEmpty() || !p.hasVersion) {
                // Without a version nothing tells whether this program can read it.
                services.message(notOurs);
                return QString();
            }
            v = p.version;
            if (v == kCurrentVersion) {
                try {
                    auto tx = db->transaction();
                    synchronize(*db, kindWord, services);
                    tx.commit();
                } catch (const detail::Reported&) {
                    // Reported; nothing was changed, and the next start tries again.
                } catch (const std::exception& e) {
                    // Busy or locked by another workstation: the database itself is usable.
                    if (kindWord == QLatin1String("catalog") || kindWord == QLatin1String("offers")
                        || detail::isDiskFull(e))
                        services.message(detail::notUpdatedText(path, e));
                    else if (kindWord == QLatin1String("store"))
                        services.message(QStringLiteral("Error - TestDatabases - ") + detail::describe(e));
                }
                return kindWord;
            }
        }
        const QString version = vx::vb::Str(v);
        if (v > kCurrentVersion) {
            services.message(services.text(QStringLiteral("Common_function"), 15) + QStringLiteral(" - 20") + version
                             + QStringLiteral("\r\n") + path);
            return QString();
        }
        if (!upgradable(v)) {
            services.message(services.text(QStringLiteral("Common_function"), 12) + QStringLiteral(" - ") + version);
            return QString();
        }
        if (!AllowUpgrade) {
            services.message(services.text(QStringLiteral("Common_function"), 13) + QStringLiteral(" - ") + version);
            return QString();
        }
        if (!SilentUpgrade) {
            const int answer = services.message(services.text(QStringLiteral("Convert_VarFunction"), 13) + path
                                                    + services.text(QStringLiteral("Convert_VarFunction"), 14),
                                                vx::ui::vbYesNo + vx::ui::vbQuestion);
            if (answer != vx::ui::vbYes)
                return QString();
        }
        if (!QFileInfo(path).isWritable()) {
            services.message(QStringLiteral("Error - TestDatabases - ")
                             + QStringLiteral("The file %1 is read-only and cannot be upgraded.").arg(path));
            return QString();
        }
        vx::db::backupDatabase(path, backupName(path, services.currentTime()));

        auto db = Database::open(path);
        try {
            auto tx = db->transaction();
            writeVersion(*db, kindWord, v, false, services);
            synchronize(*db, kindWord, services);
            tx.commit();
        } catch (const detail::Reported&) {
            return QString();
        } catch (const std::exception& e) {
            services.message(detail::isDiskFull(e) ? detail::notUpdatedText(path, e)
                                                   : services.text(QStringLiteral("Common_function"), 12)
                                                         + QStringLiteral(" - ") + detail::describe(e));
            return QString();
        }
        return kindWord;
    } catch (const std::exception& e) {
        services.message(detail::isDiskFull(e) ? detail::diskFullText(path)
                                               : QStringLiteral("Error - TestDatabases - ") + detail::describe(e));
        return QString();
    }
}

bool UpdateDatabaseStructure(const QString& path, bool MigrateAllOffers, bool RunSynchronisation,
                             const UpgradeServices& services)
{
    const QString notOurs = services.text(QStringLiteral("Convert_VarFunction"), 1) + path;
    try {
        auto db = Database::open(path);
        const Propertis p = readPropertis(*db);
        const QString kindWord = kindOfMarker(p.marker);
        if (!p.hasVersion || !p.hasKind || kindWord.isEmpty()) {
            services.message(notOurs);
            return false;
        }
        const double v = p.version;
        if (v < 8) {
            services.message(services.text(QStringLiteral("Common_function"), 12) + QStringLiteral("\r\n") + path);
            return false;
        }
        if (v > kCurrentVersion) {
            services.message(services.text(QStringLiteral("Common_function"), 15) + QStringLiteral(" - 20")
                             + vx::vb::Str(v) + QStringLiteral("\r\n") + path);
            return false;
        }
        auto tx = db->transaction();
        writeVersion(*db, kindWord, v, MigrateAllOffers, services);
        if (RunSynchronisation)
            synchronize(*db, kindWord, services);
        tx.commit();
        return true;
    } catch (const detail::Reported&) {
        return false;
    } catch (const std::exception& e) {
        services.message(detail::isDiskFull(e) ? detail::notUpdatedText(path, e)
                                               : services.text(QStringLiteral("Common_function"), 12)
                                                     + QStringLiteral(" - ") + detail::describe(e));
        return false;
    }
}

}  // namespace vx::database
