#include "database/program_folder.h"

#include "common/language_texts.h"
#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/settings/settings_store.h"

#include <QDir>
#include <QFileInfo>

namespace vx::database {

QStringList createProgramFolder(const QString& folder, vx::settings::SettingsStore& store)
{
    QStringList created;
    const QDir dir(folder);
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
            return p;
        if (demo)
            createDemoDatabase(kind, p);
        else
            createEmptyDatabase(kind, p);
        created << p;
        return p;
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

    const QString app = QString::fromLatin1(vx::settings::kAppName);
    const QString section = QStringLiteral("Status");
    const struct { DbKind kind; const char* file; const char* key; bool demo; } shared[] = {
        {DbKind::Catalog, "Mdb/Vexlan.mdb", kCatalogDbKey, true},
        {DbKind::Offers, "Mdb/Offers.mdb", kOffersDbKey, false},
        {DbKind::Glazing, "Mdb/Glasses.mdb", kGlazingDbKey, true},
        {DbKind::Store, "Mdb/Stock.mdb", kStoreDbKey, false},
    };
    for (const auto& s : shared) {
        const QString p = make(s.kind, QString::fromLatin1(s.file), s.demo);
        const QString key = QString::fromLatin1(s.key);
        if (store.getSetting(app, section, key).isEmpty())
            store.saveSetting(app, section, key, QDir::toNativeSeparators(p));
    }
    return created;
}

}  // namespace vx::database
