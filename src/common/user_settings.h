#pragma once
// Per-user settings of both programs: sections Status and Config of the
// application Vexlan2k in the settings store. Values are stored as text;
// reading a missing key stores its default.
//
// Failures are shown in a message box, never through the message log: the
// administration program links this code and has no log.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace vx::settings {
class SettingsStore;
struct SettingEntry;
}
namespace vx::ui {
class Dialogs;
}

namespace vx::common {

using SettingsTable = QList<QPair<QString, QString>>;

class UserSettings {
public:
    // dialogs may be null (nothing is shown then); title: the program's, on
    // every box shown here.
    UserSettings(vx::settings::SettingsStore& store, vx::ui::Dialogs* dialogs, QString title = QString());

    void SaveConfigSetting(const QString& key, const QVariant& value);
    void SaveStatusSetting(const QString& key, const QVariant& value);
    // The entries, of either section, in one write of the file: a kill or a
    // failure leaves all of them or none. An entry without a key is refused
    // in its box, as by the writers above, and passed over. False when the
    // file was not written: the failure is told as any write's, after
    // notDone (what the user's step did not do) when given.
    bool SaveSettings(const QList<vx::settings::SettingEntry>& entries, const QString& notDone = QString());
    // The stored text; for a key that is missing or stored empty, the default
    // is written back and returned in its own type.
    QVariant GetStatusSetting(const QString& key, const QVariant& def);
    // The same for callers that must never show a box (the message log):
    // a failure gives the default and is not reported.
    QVariant GetStatusSettingQuietly(const QString& key, const QVariant& def);
    // The section's (key, value) rows in the store's order; nullopt when the
    // section does not exist.
    std::optional<SettingsTable> GetConfigSettings() const;
    std::optional<SettingsTable> GetStatusSettings() const;

    // A run that saves settings over and over (a module save per copied
    // module): the writes wait in memory, read back as usual, until
    // writeDeferred puts them in the file at once (a failure is shown).
    void deferWrites();
    void writeDeferred();

    // Grows on every write made through this object and on every change of
    // the store seen by the last check; caches compare it.
    quint64 localGeneration() const { return m_generation; }
    vx::settings::SettingsStore& store() const { return m_store; }
    vx::ui::Dialogs* dialogs() const { return m_dialogs; }
    // The program's title, on every box of its own.
    const QString& title() const { return m_title; }
    // Once the program runs, a write that fails is told by the user's step
    // that made it (one box per step, the message log's) rather than in a
    // box of its own; text says what was not saved and what to do.
    void setWriteFailureSink(std::function<void(const QString& text)> sink) { m_failureSink = std::move(sink); }

    // When the store found its file damaged and kept it aside, says so once.
    // The first read or write through this object checks by itself.
    void reportDamagedStore();

private:
    void save(const QString& section, const QString& key, const QVariant& value);
    void showError(int number, const QString& description) const;
    // A write of the file failed: told through the sink, once per step;
    // without one, in a box once until a write succeeds again.
    void showWriteFailure(const QString& why, bool noRoom = false, const QString& notDone = QString());
    std::optional<SettingsTable> section(const QString& name) const;

    vx::settings::SettingsStore& m_store;
    vx::ui::Dialogs* m_dialogs;
    QString m_title;
    bool m_writeFailureShown = false;
    std::function<void(const QString&)> m_failureSink;
    quint64 m_generation = 0;
    void checkDamageOnce();
    QVariant getStatus(const QString& key, const QVariant& def, bool quiet);
    bool m_damageReported = false;
    bool m_damageChecked = false;
};

}  // namespace vx::common
