#include "admin/config_tree.h"

#include "admin/convert_older.h"
#include "common/language_texts.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "database/program_folder.h"
#include "database/structure_upgrade.h"
#include "database/upgrade_services.h"
#include "platform/db/db_types.h"
#include "platform/db/maintenance.h"
#include "platform/files/atomic_file.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <memory>

namespace vx::admin {

namespace {

const QString kApp = QString::fromLatin1(vx::settings::kAppName);
const QString kConfig = QStringLiteral("Config");

QString describe(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const vx::db::DbError*>(&e))
        return db->message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

bool DbConfiguration::complete() const
{
    for (const QString& p : paths)
        if (p.trimmed().isEmpty())
            return false;
    return true;
}

ConfigTree::ConfigTree(AdminContext ctx) : m_ctx(std::move(ctx))
{
    // A proposal within a second whose value is 0 repeats the number drawn
    // last, as the former generator did.
    vx::common::ProgramState* st = &m_ctx.state;
    auto last = std::make_shared<int>(-1);
    randomNumber = [st, last] {
        if (*last < 0 || st->now().time().second() != 0)
            *last = int(QRandomGenerator::global()->bounded(10001));
        return *last;
    };
}

QString ConfigTree::text(int number) const
{
    return vx::common::LangText(m_ctx.state, QStringLiteral("Conv"), number);
}

int ConfigTree::message(const QString& text, int buttons) const
{
    return m_ctx.dialogs.msgBox(text, buttons, adminTitle());
}

QString ConfigTree::kindWord(int kind)
{
    return QString::fromLatin1(vx::database::kSharedDatabases[kind].kind);
}

QString ConfigTree::settingKey(int kind)
{
    return QString::fromLatin1(vx::database::kSharedDatabases[kind].key);
}

QString ConfigTree::templatePath(int kind) const
{
    static const char* names[] = {"Vexlan.tmp", "Offers.tmp", "Glasses.tmp", "Stock.tmp"};
    return QDir(m_ctx.state.utilFolder()).filePath(QString::fromLatin1(names[kind]));
}

void ConfigTree::load()
{
    // What was loaded counts as stored, a part of it after a failure too.
    struct Loaded {
        ConfigTree& t;
        ~Loaded() { t.m_loaded = t.m_configs; }
    } loaded{*this};
    m_configs.clear();
    vx::common::UserSettings& settings = m_ctx.settings;
    const QString def = settings.GetStatusSetting(QStringLiteral("Def Config"), QString()).toString();
    const auto entries = settings.store().getAllSettings(kApp, kConfig);
    if (entries.isEmpty()) {
        DbConfiguration c;
        c.name = text(178).trimmed();
        if (c.name.isEmpty())
            c.name = QStringLiteral("Main");
        c.isDefault = true;
        for (int k = 0; k < 4; ++k)
            c.paths[size_t(k)] = settings.GetStatusSetting(settingKey(k), QString()).toString();
        m_configs << c;
        return;
    }
    for (const auto& [key, value] : entries) {
        DbConfiguration c;
        c.name = key;
        c.isDefault = key.toUpper() == def.toUpper();
        // Fewer than three ";" leave the later kinds empty; more are dropped.
        const QStringList parts = value.split(u';');
        for (int k = 0; k < 4; ++k)
            c.paths[size_t(k)] = parts.value(k);
        m_configs << c;
    }
}

bool ConfigTree::pathsInUse(const DbConfiguration& c) const
{
    for (int k = 0; k < 4; ++k)
        if (m_ctx.settings.store().getSetting(kApp, QStringLiteral("Status"), settingKey(k)).trimmed()
            != c.paths[size_t(k)].trimmed())
            return false;
    return true;
}

bool ConfigTree::save()
{
    QList<QPair<QString, QString>> section;
    const DbConfiguration* def = nullptr;
    for (const DbConfiguration& c : m_configs) {
        QStringList trimmed;
        for (const QString& p : c.paths)
            trimmed << p.trimmed();
        section.append({c.name, trimmed.join(u';')});
        if (c.isDefault && !def)
            def = &c;
    }
    bool ok = true;
    try {
        // Every configuration stays, complete or not; the section changes in one write.
        m_ctx.settings.store().replaceSection(kApp, kConfig, section);
        // The mark stays with the default, complete or not.
        if (def)
            m_ctx.settings.SaveStatusSetting(QStringLiteral("Def Config"), def->name);
        if (def && def->complete()) {
            for (int k = 0; k < 4; ++k)
                m_ctx.settings.SaveStatusSetting(settingKey(k), def->paths[size_t(k)].trimmed());
        } else if (!def || !pathsInUse(*def)) {
            // The path settings follow only a complete default: say they were left.
            message(text(177));
        }
    } catch (const std::exception& e) {
        message(describe(e));
        ok = false;
    }
    if (ok)
        load();
    return ok;
}

QString ConfigTree::proposedName(int index) const
{
    const QString base = m_configs.value(index).name;
    for (int k = 1;; ++k) {
        const QString candidate = base + QString::number(k);
        bool taken = false;
        for (const DbConfiguration& c : m_configs)
            taken = taken || c.name.compare(candidate, Qt::CaseInsensitive) == 0;
        if (!taken)
            return candidate;
    }
}

int ConfigTree::newConfiguration(int index)
{
    DbConfiguration c;
    c.name = proposedName(index);
    c.paths = m_configs.value(index).paths;
    m_configs << c;
    return int(m_configs.size() - 1);
}

bool ConfigTree::rename(int index, const QString& name)
{
    if (index < 0 || index >= m_configs.size())
        return false;
    const QString typed = name.trimmed();
    QString why;
    const QString quoted = QStringLiteral(" \"%1\"").arg(typed);
    if (typed.isEmpty())
        why = text(259).trimmed();
    else if (typed.contains(u';') || typed.contains(u'=') || typed.contains(u'[') || typed.contains(u']'))
        why = text(260).trimmed() + quoted;
    else
        // Its own name is not taken: an unchanged name is no rename.
        for (int i = 0; i < m_configs.size(); ++i)
            if (i != index && m_configs.at(i).name.compare(typed, Qt::CaseInsensitive) == 0)
                why = text(261).trimmed() + quoted;
    if (!why.isEmpty()) {
        message(why);
        return false;
    }
    m_configs[index].name = typed;
    return true;
}

bool ConfigTree::remove(int index)
{
    if (message(text(179), vx::ui::vbYesNo + vx::ui::vbQuestion) != vx::ui::vbYes)
        return false;
    if (m_configs.size() < 2) {
        message(text(180));
        return false;
    }
    const bool wasDefault = m_configs.at(index).isDefault;
    m_configs.removeAt(index);
    if (wasDefault)
        m_configs.first().isDefault = true;
    return true;
}

bool ConfigTree::setDefault(int index)
{
    for (DbConfiguration& c : m_configs)
        c.isDefault = false;
    m_configs[index].isDefault = true;
    vx::database::UpgradeServices services;
    services.dialogs = &m_ctx.dialogs;
    services.title = adminTitle();
    vx::common::ProgramState* st = &m_ctx.state;
    services.now = [st] { return st->now(); };
    for (const QString& p : m_configs.at(index).paths)
        if (!p.trimmed().isEmpty())
            vx::database::TestDatabases(QDir::fromNativeSeparators(p.trimmed()), true, false, services);
    return save();
}

bool ConfigTree::repairDatabase(const QString& path)
{
    const QString file = QDir::fromNativeSeparators(path.trimmed());
    try {
        if (file.isEmpty())
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("no file is given"));
        QFile::remove(QDir(m_ctx.state.utilFolder()).filePath(QStringLiteral("compac.tmp")));
        vx::db::repairDatabase(file, m_ctx.state.now());
        vx::db::compactInPlace(file);
        return true;
    } catch (const vx::db::DbError& e) {
        QString why = e.message();
        if (e.kind() == vx::db::DbError::Kind::Locked)
            why = QStringLiteral("%1 is open in another program; close it there first. The file was not changed.")
                      .arg(QDir::toNativeSeparators(file));
        message(QStringLiteral("Error %1\r%2").arg(int(e.kind())).arg(why));
    } catch (const std::exception& e) {
        message(QStringLiteral("Error 0\r") + describe(e));
    }
    return false;
}

QString ConfigTree::repairConfiguration(int index)
{
    static const char* lines[] = {"Vexlan  repair - ", "Offers   repair - ", "Glasses  repair - ", "Store     repair - "};
    QString report;
    for (int k = 0; k < 4; ++k) {
        const bool ok = repairDatabase(m_configs.at(index).paths[size_t(k)]);
        report += QString::fromLatin1(lines[k]) + (ok ? QStringLiteral("Ok ") : QStringLiteral("Error ")) + QStringLiteral("\r\n");
    }
    message(report);
    return report;
}

bool ConfigTree::connect(int index, int kind)
{
    if (kind < 0 || kind > 3) {
        message(text(85));
        return false;
    }
    const QString chosen = m_ctx.dialogs.openFileName(text(86), QString(), QStringLiteral("Databases (*.mdb);;All files (*)"));
    if (chosen.isEmpty() || chosen == QLatin1String("*.mdb"))
        return false;
    static const int otherKind[] = {87, 88, 89, 90};
    if (chosen.contains(u';')) {
        message(QStringLiteral("The path \"%1\" holds \";\", which a configuration cannot store.").arg(chosen));
        return false;
    }
    // A Jet file or an older layout takes the converter's road.
    if (needsConverter(QDir::fromNativeSeparators(chosen))) {
        if (convertOlder)
            return convertOlder(index, kind, chosen);
        message(vx::common::LangText(m_ctx.state, QString::fromLatin1(kConvertOlderTexts), 19) + chosen);
        return false;
    }
    try {
        vx::database::UpgradeServices services;
        services.dialogs = &m_ctx.dialogs;
        services.title = adminTitle();
        vx::common::ProgramState* st = &m_ctx.state;
        services.now = [st] { return st->now(); };
        const QString found = vx::database::TestDatabases(chosen, true, false, services);
        if (found != kindWord(kind)) {
            if (kind != KindOffers || !found.isEmpty())
                message(text(otherKind[kind]));
            return false;
        }
        m_configs[index].paths[size_t(kind)] = QDir::toNativeSeparators(chosen);
        return true;
    } catch (const std::exception& e) {
        message(text(91) + describe(e));
    }
    return false;
}

void ConfigTree::setPath(int index, int kind, const QString& path)
{
    if (index < 0 || index >= m_configs.size() || kind < 0 || kind > 3)
        return;
    m_configs[index].paths[size_t(kind)] = QDir::toNativeSeparators(path);
}

QString ConfigTree::withMdbExtension(const QString& path)
{
    // Only the file name's extension: a dot in a folder name stays.
    const int slash = int(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')));
    const int dot = int(path.lastIndexOf(u'.'));
    if (dot <= slash)
        return path + QStringLiteral(".mdb");
    return path.left(dot) + QStringLiteral(".mdb");
}

bool ConfigTree::newDatabase(int index, int kind)
{
    if (kind < 0 || kind > 3) {
        message(text(106));
        return false;
    }
    static const char* stems[] = {"Vexlan_", "Offers_", "Glasses_", "Stock_"};
    const QString proposal = QDir(m_ctx.state.ProgramFolder)
                                 .filePath(QStringLiteral("Archive/") + QString::fromLatin1(stems[kind])
                                           + QString::number(randomNumber()) + QStringLiteral(".mdb"));
    const QString chosen = m_ctx.dialogs.saveFileName(text(107), proposal, QStringLiteral("Databases (*.mdb)"));
    if (chosen.isEmpty())
        return false;
    const QString path = withMdbExtension(chosen);
    if (path.contains(u';')) {
        message(QStringLiteral("The path \"%1\" holds \";\", which a configuration cannot store.").arg(path));
        return false;
    }
    if (QFileInfo::exists(path)) {
        message(text(108) + QDir::toNativeSeparators(path) + text(109));
        return false;
    }
    const QString tmpl = templatePath(kind);
    if (!QFileInfo(tmpl).isFile()) {
        message(QStringLiteral("The template %1 is missing; no database was made.").arg(QDir::toNativeSeparators(tmpl)));
        return false;
    }
    QFile source(tmpl);
    QString why;
    bool noRoom = false;
    if (!source.open(QIODevice::ReadOnly)
        || !vx::files::writeFileAtomically(path, source.readAll(), &why, &noRoom)) {
        message(noRoom ? vx::files::noRoomMessage(path)
                       : QStringLiteral("%1 cannot be written; no database was made.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    vx::database::UpgradeServices services;
    services.dialogs = &m_ctx.dialogs;
    services.title = adminTitle();
    // A database the gate refuses (it has told why: a full disk, say) is
    // no new database of the configuration.
    if (vx::database::TestDatabases(path, true, true, services).isEmpty()) {
        for (const char* companion : {"", "-wal", "-shm", "-journal"})
            QFile::remove(path + QLatin1String(companion));
        return false;
    }
    m_configs[index].paths[size_t(kind)] = QDir::toNativeSeparators(path);
    return true;
}

QString ConfigTree::archive(int index, int kind, const QString& archiveFolder)
{
    if (kind < 0 || kind > 3 || index < 0 || index >= m_configs.size()) {
        message(text(101));
        return QString();
    }
    static const char* stems[] = {"Vexlan", "Offers", "Glasses", "Stock"};
    const QString source = QDir::fromNativeSeparators(m_configs.at(index).paths[size_t(kind)].trimmed());
    const QString proposal = QDir::fromNativeSeparators(archiveFolder) + u'/' + QString::fromLatin1(stems[kind])
                             + m_ctx.state.now().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".mdb");
    if (source.isEmpty()) {
        message(text(103));
        return QString();
    }
    const QString chosen = m_ctx.dialogs.saveFileName(text(102), proposal, QString());
    if (chosen.isEmpty())
        return QString();
    const QString target = withMdbExtension(chosen);
    if (QFileInfo::exists(target)) {
        message(QStringLiteral("Error: the file %1 exists already; it was not replaced.").arg(QDir::toNativeSeparators(target)));
        return QString();
    }
    try {
        vx::db::compactDatabase(source, target);
    } catch (const std::exception& e) {
        message(QStringLiteral(" Error in creat archive ! ") + describe(e));
        return QString();
    }
    if (!QFileInfo(target).isFile())
        return QString();
    message(text(104));
    return target;
}

}  // namespace vx::admin
