#include "database/program_folder.h"

#include "common/language_texts.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "database/structure_upgrade.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vx::database {

namespace {
// What a failed first start made is removed again, newest first: files, then
// the folders they were in. Nothing that was there before is touched.
void removeCreated(const QStringList& created)
{
    for (auto it = created.crbegin(); it != created.crend(); ++it) {
        if (QFileInfo(*it).isDir())
            QDir().rmdir(*it);
        else
            QFile::remove(*it);
    }
}
}  // namespace

QStringList createProgramFolder(const QString& folder, vx::settings::SettingsStore& store)
{
    QStringList created;
    const QDir dir(folder);
    const struct { DbKind kind; const char* file; const char* key; bool demo; } shared[] = {
        {DbKind::Catalog, "Mdb/Vexlan.mdb", kCatalogDbKey, true},
        {DbKind::Offers, "Mdb/Offers.mdb", kOffersDbKey, false},
        {DbKind::Glazing, "Mdb/Glasses.mdb", kGlazingDbKey, true},
        {DbKind::Store, "Mdb/Stock.mdb", kStoreDbKey, true},
    };
    try {
        for (const char* sub : {"Config", "Util", "Mdb", "Mdb/Help", "Optimizations", "Archive", "Export"}) {
            const QString p = dir.filePath(QString::fromLatin1(sub));
            if (!QFileInfo(p).isDir()) {
                if (!QDir().mkpath(p))
                    throw vx::db::DbError(vx::db::DbError::Kind::Io, QStringLiteral("cannot create %1").arg(p));
                created << p;
            }
        }
        auto make = [&](DbKind kind, const QString& rel, bool demo) {
            const QString p = dir.filePath(rel);
            if (QFileInfo::exists(p))
                return;
            if (demo)
                createDemoDatabase(kind, p);
            else
                createEmptyDatabase(kind, p);
            created << p;
        };
        make(DbKind::Work, QStringLiteral("Util/Zova2017.mdb"), false);
        make(DbKind::Catalog, QStringLiteral("Util/Vexlan.tmp"), false);
        make(DbKind::Offers, QStringLiteral("Util/Offers.tmp"), false);
        make(DbKind::Glazing, QStringLiteral("Util/Glasses.tmp"), false);
        make(DbKind::Store, QStringLiteral("Util/Stock.tmp"), false);
        make(DbKind::Work, QStringLiteral("Zova2017.mdb"), false);
        const QString lang = dir.filePath(QStringLiteral("Lang2017.mdb"));
        if (!QFileInfo::exists(lang)) {
            // Filled before it takes its name, so a failed fill leaves no half database.
            createDatabaseFile(DbKind::Language, lang,
                               [](vx::db::Database& db) { vx::common::loadLanguageTexts(db); });
            created << lang;
        }
        make(DbKind::Config, QStringLiteral("Config.mdb"), true);
        for (const auto& s : shared)
            make(s.kind, QString::fromLatin1(s.file), s.demo);
    } catch (...) {
        removeCreated(created);
        throw;
    }

    // The settings name the databases only once all of them are there.
    const QString app = QString::fromLatin1(vx::settings::kAppName);
    const QString section = QStringLiteral("Status");
    for (const auto& s : shared) {
        const QString key = QString::fromLatin1(s.key);
        if (store.getSetting(app, section, key).isEmpty())
            store.saveSetting(app, section, key, QDir::toNativeSeparators(dir.filePath(QString::fromLatin1(s.file))));
    }
    // The demo prices are in the demo catalogue's base currency.
    const QString currency = QStringLiteral("Currency");
    if (store.getSetting(app, section, currency).isEmpty())
        store.saveSetting(app, section, currency, QString::fromLatin1(vx::common::kDefaultCurrency));
    return created;
}

QString programFolder()
{
    const QString home = qEnvironmentVariable("VEXLAN_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("Vexlan2017"));
}

bool isNewProgramFolder(const QString& folder)
{
    const QDir dir(folder);
    for (const char* name : {"Zova2017.mdb", "Lang2017.mdb", "Config.mdb"})
        if (QFileInfo::exists(dir.filePath(QString::fromLatin1(name))))
            return false;
    return true;
}

QStringList adoptFolderDatabases(const QString& folder, vx::settings::SettingsStore& store)
{
    QStringList adopted;
    const QString app = QString::fromLatin1(vx::settings::kAppName);
    const QString status = QStringLiteral("Status");
    for (const SharedDatabase& d : kSharedDatabases) {
        const QString key = QString::fromLatin1(d.key);
        const QString path = QDir(folder).filePath(QString::fromLatin1(d.file));
        if (store.getSetting(app, status, key).trimmed().isEmpty() && QFileInfo(path).isFile()) {
            store.saveSetting(app, status, key, QDir::toNativeSeparators(path));
            adopted << QDir::toNativeSeparators(path);
        }
    }
    return adopted;
}

QString databaseMarkerKind(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    // Opened as its test opens it: a read-only connection would leave its
    // journal files behind.
    try {
        auto db = vx::db::Database::open(path);
        if (!db->tableExists(QStringLiteral("Propertis")))
            return QString();
        auto rs = db->openRecordset(QStringLiteral("SELECT Value FROM Propertis WHERE id = ?"),
                                    vx::db::RecordsetType::Snapshot, {1});
        return rs->eof() ? QString() : kindOfMarker(rs->value(0).toString());
    } catch (...) {
        return QString();
    }
}

QStringList unconfiguredDatabases(const vx::settings::SettingsStore& store)
{
    QStringList missing;
    const QString app = QString::fromLatin1(vx::settings::kAppName);
    for (const SharedDatabase& d : kSharedDatabases) {
        const QString path = store.getSetting(app, QStringLiteral("Status"), QString::fromLatin1(d.key)).trimmed();
        if (databaseMarkerKind(QDir::fromNativeSeparators(path)) != QLatin1String(d.kind))
            missing << QString::fromLatin1(d.key);
    }
    return missing;
}

bool appendConvertLog(const QString& programFolder, const QString& text, QString* failure)
{
    QFile file(QDir(programFolder).filePath(QStringLiteral("Convert.log")));
    const QByteArray record = '"' + text.toUtf8() + "\"\r\n";
    QString why;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        why = file.errorString();
    else if (file.write(record) != record.size() || !file.flush())
        why = file.errorString();
    file.close();
    if (why.isEmpty() && file.error() != QFileDevice::NoError)
        why = file.errorString();
    if (failure)
        *failure = why;
    return why.isEmpty();
}

}  // namespace vx::database
