/*
 * Keeps setting values as text in the store and turns whatever goes wrong into a message for the
 * user. save, SaveSettings and getStatus share one pattern: refuse an empty key, write through the
 * store, and only then raise the generation and clear the mark that a write failure was shown.
 * Refused arguments end in showError, failed writes in showWriteFailure, which prefers the sink to
 * a box. Reading a whole section writes nothing and handles no failure: an exception of the store
 * passes to the caller.
 */
#include "common/user_settings.h"

#include "common/value_text.h"
#include "platform/files/atomic_file.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <utility>

namespace vx::common {

namespace {

const QString kStatus = QStringLiteral("Status");
const QString kConfig = QStringLiteral("Config");
// Text getStatus uses for a key the store does not have. A caller sees it when the key is missing
// and its default could not be stored, unless it asked quietly and gets the default.
const QString kMissing = QStringLiteral("-295");

// The former run time's error numbers for the failures met here.
constexpr int kInvalidArgument = 5;
constexpr int kInvalidUseOfNull = 94;

// Thrown and caught inside one method, so that a refused argument skips the write. It has no base
// class, so a handler for std::exception does not catch it: a method that throws it needs a
// handler of its own.
struct SettingError {
    int number;
    QString description;
};

}  // namespace

UserSettings::UserSettings(vx::settings::SettingsStore& store, vx::ui::Dialogs* dialogs, QString title)
    : m_store(store), m_dialogs(dialogs), m_title(std::move(title))
{
}

void UserSettings::showError(int number, const QString& description) const
{
    if (m_dialogs)
        m_dialogs->msgBox(QString::number(number) + QStringLiteral(" -  - ") + description,
                          vx::ui::vbOKOnly, m_title);
}

void UserSettings::showWriteFailure(const QString& why, bool noRoom, const QString& notDone)
{
    // The sink tells one failure per step; a box of its own, only once.
    if (!m_failureSink && (!m_dialogs || m_writeFailureShown))
        return;
    // Cleared by the next successful write in save, SaveSettings or getStatus. Without a sink, ten
    // failures in a row thus give one box, and a failure after a success gives a new one.
    m_writeFailureShown = true;
    // A disk without room is told as every writer tells it, naming the file.
    QString text;
    // The disk is asked as well, because writeDeferred and the handlers of std::exception have no
    // noRoom to pass on.
    if (noRoom || vx::files::noRoomFor(m_store.path())) {
        text = vx::files::noRoomMessage(m_store.path());
    } else {
        // At start-up the program stops; later the step that wrote is done again.
        const QString folder = QDir::toNativeSeparators(QFileInfo(m_store.path()).absolutePath());
        const QString then =
            m_failureSink ? QStringLiteral("then try again.") : QStringLiteral("then start the program again.");
        text = QStringLiteral("The settings were not saved: %1\r\n\r\nMake the folder %2 writable, %3")
                   .arg(why, folder, then);
    }
    if (!notDone.isEmpty())
        text = notDone + QStringLiteral("\r\n\r\n") + text;
    if (m_failureSink)
        m_failureSink(text);
    else
        m_dialogs->msgBox(text, vx::ui::vbOKOnly + vx::ui::vbCritical, m_title);
}

void UserSettings::checkDamageOnce()
{
    if (m_damageChecked)
        return;
    // Marked before the report, so a report that throws is not tried again by each later read or
    // write. The exception is dropped because the setting itself must still be read or saved.
    m_damageChecked = true;
    try {
        reportDamagedStore();
    } catch (...) {
    }
}

void UserSettings::save(const QString& section, const QString& key, const QVariant& value)
{
    checkDamageOnce();
    try {
        if (key.isEmpty())
            throw SettingError{kInvalidArgument, QStringLiteral("Invalid procedure call or argument")};
        const auto text = valueText(value);
        if (!text)
            throw SettingError{kInvalidUseOfNull, QStringLiteral("Invalid use of Null")};
        m_store.saveSetting(QString::fromLatin1(vx::settings::kAppName), section, key, *text);
        // Reached only when the store did not throw: a cache comparing the generation has no
        // reason to reload after a failed write.
        ++m_generation;
        m_writeFailureShown = false;
    } catch (const SettingError& e) {
        showError(e.number, e.description);
    } catch (const vx::settings::SettingsError& e) {
        showWriteFailure(e.message(), e.noRoom());
    } catch (const std::exception& e) {
        showWriteFailure(QString::fromLocal8Bit(e.what()));
    }
}

bool UserSettings::SaveSettings(const QList<vx::settings::SettingEntry>& entries, const QString& notDone)
{
    checkDamageOnce();
    QList<vx::settings::SettingEntry> taken;
    for (const vx::settings::SettingEntry& e : entries) {
        if (e.key.isEmpty())
            showError(kInvalidArgument, QStringLiteral("Invalid procedure call or argument"));
        else
            taken.append(e);
    }
    try {
        // The result speaks of the write alone. Of three entries, one of them without a key, two
        // are stored, the third is told by showError, and true is returned.
        m_store.saveSettings(QString::fromLatin1(vx::settings::kAppName), taken);
        ++m_generation;
        m_writeFailureShown = false;
        return true;
    } catch (const vx::settings::SettingsError& e) {
        showWriteFailure(e.message(), e.noRoom(), notDone);
    } catch (const std::exception& e) {
        showWriteFailure(QString::fromLocal8Bit(e.what()), false, notDone);
    }
    return false;
}

void UserSettings::deferWrites() { m_store.beginDeferring(); }

void UserSettings::writeDeferred()
{
    QString why;
    if (!m_store.endDeferring(&why))
        showWriteFailure(why);
}

void UserSettings::SaveConfigSetting(const QString& key, const QVariant& value)
{
    save(kConfig, key, value);
}

void UserSettings::SaveStatusSetting(const QString& key, const QVariant& value)
{
    save(kStatus, key, value);
}

QVariant UserSettings::GetStatusSetting(const QString& key, const QVariant& def)
{
    return getStatus(key, def, false);
}

QVariant UserSettings::GetStatusSettingQuietly(const QString& key, const QVariant& def)
{
    return getStatus(key, def, true);
}

QVariant UserSettings::getStatus(const QString& key, const QVariant& def, bool quiet)
{
    const QString app = QString::fromLatin1(vx::settings::kAppName);
    // The check may open a box, which a quiet caller must never cause; the damage is left for the
    // next call that is not quiet.
    if (!quiet)
        checkDamageOnce();
    QString read;
    // Tells the failures apart below: before the read is done there is nothing to return but an
    // invalid QVariant; after it, the text read is returned even though storing the default
    // failed.
    bool readDone = false;
    try {
        if (key.isEmpty())
            throw SettingError{kInvalidArgument, QStringLiteral("Invalid procedure call or argument")};
        // A stored "-295" is a value like any other: only a missing or empty
        // key takes the default.
        const bool present = m_store.contains(app, kStatus, key);
        read = present ? m_store.getSetting(app, kStatus, key) : kMissing;
        readDone = true;
        if (present && !read.isEmpty())
            return read;
        const auto text = valueText(def);
        if (!text)
            throw SettingError{kInvalidUseOfNull, QStringLiteral("Invalid use of Null")};
        m_store.saveSetting(app, kStatus, key, *text);
        ++m_generation;
        m_writeFailureShown = false;
        return def;
    } catch (const SettingError& e) {
        if (quiet)
            return def;
        showError(e.number, e.description);
    } catch (const vx::settings::SettingsError& e) {
        if (quiet)
            return def;
        showWriteFailure(e.message(), e.noRoom());
    } catch (const std::exception& e) {
        if (quiet)
            return def;
        showWriteFailure(QString::fromLocal8Bit(e.what()));
    }
    if (!readDone)
        return QVariant();
    return read.isNull() ? QVariant(QStringLiteral("")) : QVariant(read);
}

std::optional<SettingsTable> UserSettings::section(const QString& name) const
{
    const QString app = QString::fromLatin1(vx::settings::kAppName);
    const QStringList sections = m_store.sections(app);
    if (!sections.contains(name, Qt::CaseInsensitive))
        return std::nullopt;
    return m_store.getAllSettings(app, name);
}

std::optional<SettingsTable> UserSettings::GetConfigSettings() const
{
    return section(kConfig);
}

std::optional<SettingsTable> UserSettings::GetStatusSettings() const
{
    return section(kStatus);
}

void UserSettings::reportDamagedStore()
{
    if (m_damageReported)
        return;
    const QString keptAs = m_store.damagedFileKeptAs();
    if (keptAs.isEmpty())
        return;
    // Set even without dialogs, and before the box opens, so a call made while it is open says
    // nothing more. As long as no file was kept aside nothing is marked, and a later call looks
    // again.
    m_damageReported = true;
    if (m_dialogs)
        m_dialogs->msgBox(QStringLiteral("The settings file could not be read. It was kept as \"") +
                              keptAs + QStringLiteral("\" and the settings start from their defaults."),
                          vx::ui::vbOKOnly + vx::ui::vbExclamation, m_title);
}

}  // namespace vx::common
