#pragma once
// Per-user settings store in the manner of GetSetting/SaveSetting:
// application -> section -> key -> text value.
// Keys and sections compare without letter case and keep the case they were
// first written with; a section lists its keys in first-written order.
// Every write goes to disk atomically and a write by another program is seen
// at the next read.

#include <QString>
#include <QStringList>
#include <QList>
#include <QPair>
#include <memory>
#include <stdexcept>

namespace vx::settings {

// A write that could not be done (folder not writable, file locked too long,
// a damaged file that could not be set aside). Reads never throw.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message, bool noRoom = false)
        : std::runtime_error(message.toStdString()), m_message(message), m_noRoom(noRoom) {}
    QString message() const { return m_message; }
    // The disk (or the user's share of it) had no room for the file.
    bool noRoom() const { return m_noRoom; }
private:
    QString m_message;
    bool m_noRoom = false;
};

// One value of a section, for a write of many together.
struct SettingEntry {
    QString section;
    QString key;
    QString value;
};

class SettingsStore {
public:
    // file: the INI-like file that holds every application's settings.
    explicit SettingsStore(const QString& file);

    // The user's store: $VEXLAN_SETTINGS if set, else
    // <user config folder>/Vexlan/settings.ini.
    static QString defaultPath();

    QString path() const;

    // GetSetting: the stored text, or def when the key is absent.
    QString getSetting(const QString& app, const QString& section, const QString& key,
                       const QString& def = QString()) const;
    // true when the key exists (a stored empty text exists).
    bool contains(const QString& app, const QString& section, const QString& key) const;
    void saveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value);
    // Every entry in one write: another program, and the next start after a
    // kill, sees all of them or none.
    void saveSettings(const QString& app, const QList<SettingEntry>& entries);
    // DeleteSetting: key empty = the whole section; section empty = the whole application.
    void deleteSetting(const QString& app, const QString& section = QString(),
                       const QString& key = QString());
    // Puts entries in place of the section's keys in one write: another
    // program sees the old section or the new one, never a part. Keys that
    // compare equal without letter case: the last one's value stays.
    void replaceSection(const QString& app, const QString& section,
                        const QList<QPair<QString, QString>>& entries);
    // GetAllSettings: (key, value) pairs in first-written order.
    QList<QPair<QString, QString>> getAllSettings(const QString& app, const QString& section) const;
    QStringList sections(const QString& app) const;

    // Changes from here on are kept in memory (this store reads them back)
    // and written at the matching end in one write over the file as it then
    // is; nested pairs count. False at the end when that write failed (why
    // says what happened); the changes are then lost.
    void beginDeferring();
    bool endDeferring(QString* why = nullptr);

    // A number that grows on every change of the file, by any program;
    // lets a cache tell cheaply whether it must read again.
    qint64 changeStamp() const;

    // Set when the file could not be read and was kept aside (its new name),
    // so that the caller can report it once.
    QString damagedFileKeptAs() const;

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

// The application name all programs of the system use.
inline constexpr const char* kAppName = "Vexlan2k";

}  // namespace vx::settings
