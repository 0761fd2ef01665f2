#include "database/structure_upgrade.h"
#include "database/upgrade_internal.h"

#include "common/user_settings.h"

#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::database {

using vx::db::Database;
using vx::db::DbError;

namespace {

// The columns older work databases lack, in the order they are added.
void addMissingWorkFields(Database& db)
{
    const DbKind work = DbKind::Work;
    const QString kits = QStringLiteral("Kits");
    if (!detail::hasFieldExact(db, kits, QStringLiteral("name"))) {
        if (!detail::hasTableExact(db, kits))
            throw DbError(DbError::Kind::NoSuchTable, QStringLiteral("The table Kits is missing."));
        detail::addSourceField(db, work, kits, QStringLiteral("name"));
    }
    const QString mp = QStringLiteral("Modul_propertis"), op = QStringLiteral("Offerta_propertis"),
                  wt = QStringLiteral("Working_table");
    const QList<QPair<QString, QString>> fields = {
        {mp, QStringLiteral("statinfo")}, {mp, QStringLiteral("crdate")}, {mp, QStringLiteral("moddate")},
        {op, QStringLiteral("moddate")},  {wt, QStringLiteral("exNodes")}, {wt, QStringLiteral("operations")},
        {wt, QStringLiteral("MachineOperations")}, {mp, QStringLiteral("operations")},
        {op, QStringLiteral("operations")},
    };
    QList<bool> present;
    for (const auto& f : fields)
        present << detail::hasFieldExact(db, f.first, f.second);
    for (const auto& t : {mp, op, wt})
        if (!detail::hasTableExact(db, t))
            throw DbError(DbError::Kind::NoSuchTable, QStringLiteral("The table %1 is missing.").arg(t));
    for (int i = 0; i < fields.size(); ++i)
        if (!present.at(i))
            detail::addSourceField(db, work, fields.at(i).first, fields.at(i).second);
}

// The template over the work database's place; made from the structure
// source when the shipped one is missing.
bool putTemplate(const QString& templatePath, const QString& path)
{
    const QString tmp = path + QStringLiteral(".new");
    QFile::remove(tmp);
    try {
        if (QFileInfo::exists(templatePath)) {
            if (!QFile::copy(templatePath, tmp))
                return false;
            QFile(tmp).setPermissions(QFile(tmp).permissions() | QFileDevice::WriteOwner);
        } else {
            createEmptyDatabase(DbKind::Work, tmp);
        }
    } catch (const std::exception&) {
        QFile::remove(tmp);
        return false;
    }
    if (QFileInfo::exists(path) || !QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

}  // namespace

WorkDbCheck CheckMainDatabase(const QString& programFolder, const UpgradeServices& services, QString* setAsidePath)
{
    const QDir folder(programFolder);
    const QString path = folder.filePath(QStringLiteral("Zova2017.mdb"));
    const QString templatePath = folder.filePath(QStringLiteral("Util/Zova2017.mdb"));
    const QString form = QStringLiteral("CheckMainDatabase");
    bool exists = QFileInfo::exists(path);
    if (exists) {
        QString problem;
        try {
            {
                // A lock shows itself here, before the integrity check could
                // mistake it for damage.
                auto db = Database::open(path);
                auto tx = db->transaction();
                addMissingWorkFields(*db);
                tx.commit();
            }
            if (!vx::db::checkIntegrity(path, &problem))
                throw DbError(DbError::Kind::Corrupt, problem);
            return WorkDbCheck::Ok;
        } catch (const DbError& e) {
            // Someone else holds it, or it cannot be written: never throw it away.
            if (e.kind() == DbError::Kind::Locked) {
                services.message(services.text(form, 3) + QStringLiteral("\r\n") + path);
                return WorkDbCheck::Failed;
            }
            if (e.kind() == DbError::Kind::DiskFull) {
                services.message(detail::diskFullText(path));
                return WorkDbCheck::Failed;
            }
            if (e.kind() == DbError::Kind::ReadOnly || e.kind() == DbError::Kind::Io) {
                services.message(services.text(form, 4) + e.message() + QStringLiteral("\r\n") + path);
                return WorkDbCheck::Failed;
            }
            problem = e.message();
        } catch (const std::exception& e) {
            problem = detail::describe(e);
        }
        exists = QFileInfo::exists(path);
    }
    // A missing file is not a damaged one: each gets its own question.
    if (services.message(services.text(form, exists ? 1 : 2), vx::ui::vbYesNo + vx::ui::vbQuestion) != vx::ui::vbYes)
        return WorkDbCheck::Declined;
    if (exists) {
        // Keep the damaged file under a dated name; nothing is deleted.
        const QString aside = folder.filePath(
            QStringLiteral("Zova2017_") + services.currentTime().toString(QStringLiteral("yyyyMMdd_HHmmss"))
            + QStringLiteral(".mdb"));
        if (QFileInfo::exists(aside) || !QFile::rename(path, aside)) {
            services.message(services.text(form, 5) + aside);
            return WorkDbCheck::Failed;
        }
        // Its log files go with it: left behind, they would be played into
        // the fresh file that takes its name.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const QString companion = path + QLatin1String(suffix);
            if (QFileInfo::exists(companion) && !QFile::rename(companion, aside + QLatin1String(suffix)))
                QFile::remove(companion);
        }
        if (setAsidePath)
            *setAsidePath = aside;
    }
    if (!putTemplate(templatePath, path)) {
        services.message(services.text(form, 6) + templatePath);
        return WorkDbCheck::Failed;
    }
    return WorkDbCheck::Replaced;
}

bool LoadSettingsFromMain(const QString& workDbPath, const QString& path, const UpgradeServices& services)
{
    try {
        auto other = Database::open(path, Database::OpenMode::ReadOnly);
        auto work = Database::open(workDbPath);
        auto tx = work->transaction();
        // Row 7, the administration password, never comes from another file:
        // the file named by "LastUsedMain" is the user's to choose.
        for (int id : {4, 8, 68}) {
            auto src = other->openRecordset(QStringLiteral("SELECT Value FROM Options WHERE ID = ?"),
                                            vx::db::RecordsetType::Snapshot, {id});
            if (src->eof())
                continue;
            const QVariant value = src->value(0);
            const QVariant present = work->scalar(QStringLiteral("SELECT COUNT(*) FROM options WHERE ID = ?"), {id});
            if (present.toInt() == 0)
                continue;
            work->execute(QStringLiteral("UPDATE options SET Value = ? WHERE ID = ?"),
                          {value.isNull() ? QString(QLatin1String("")) : value.toString(), id});
        }
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        services.message(QStringLiteral("Error - CommLoadSeting_Click - ") + detail::describe(e));
        return false;
    }
}

void ImportSettingsFromLastUsedMain(vx::common::UserSettings& settings, const QString& workDbPath,
                                    const UpgradeServices& services)
{
    const QString key = QStringLiteral("LastUsedMain");
    const QString other = settings.GetStatusSetting(key, QString()).toString();
    if (other.isEmpty() || !QFileInfo::exists(other))
        return;
    LoadSettingsFromMain(workDbPath, other, services);
    settings.SaveStatusSetting(key, QString());
}

}  // namespace vx::database
