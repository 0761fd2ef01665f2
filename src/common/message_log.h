#pragma once
// The one channel through which the main program reports errors, warnings
// and notices: a line at the top of the message window and a row of the
// event table ErrorLog, with per-user switches for the warnings.

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vx::common {

struct ProgramState;
class UserSettings;

// The lines of the message window, newest first. The window shows them;
// other windows may add their own progress lines the same way.
class DebugFormModel : public QObject {
    Q_OBJECT
public:
    // The window's text is capped so that a long batch cannot exhaust memory.
    static constexpr int kMaxLines = 10000;

    void prependLine(const QString& line);
    const QStringList& lines() const { return m_lines; }
    // The text box's text: each line followed by CR LF, newest first.
    QString text() const;
    bool isOpen() const { return m_open; }
    // The window was shown / closed; closing discards its text.
    void setOpen(bool open);

Q_SIGNALS:
    void lineAdded(const QString& line);
    void cleared();
    // A line arrived while the window was not loaded: the host shows it.
    void openRequested();

private:
    QStringList m_lines;
    bool m_open = false;
};

enum class MessageClass { Error, Warning, Notice };

// "CheckProfWidth": the short-profile check of the profile pricer and the
// switch of its warning 902; off (0) until the user switches it on.
inline constexpr const char* kCheckProfWidthSetting = "CheckProfWidth";
inline constexpr int kCheckProfWidthDefault = 0;

class MessageLog {
public:
    MessageLog(ProgramState& state, UserSettings& settings);

    // Reports one message. code: 0 and other codes below 5000 are errors,
    // the switchable warnings have their own codes, 5000 and above notices.
    // procedure: the step that failed, for the event log only; the message
    // itself says to the user what was done and what failed.
    void LogMessage(const QString& message, const QString& elementText, int32_t code,
                    bool withContext = true, const QString& procedure = QString());
    // Appends one event row (also used directly by commands that record a result).
    void LogEvent(const QString& message, const QString& objectText = QString());
    // The program's question box; returns vbOK, vbCancel, vbYes or vbNo.
    int MsgBoxOrLog(const QString& message, int buttons, int defaultAnswer = 0);
    // Deletes event rows older than one week. Throws DbError.
    void PurgeEventLog();
    // Deletes the event rows dated before cutoff; rows without a date stay.
    void purgeEventsBefore(const QDateTime& cutoff);

    DebugFormModel& debugForm() { return m_window; }
    ProgramState& state() { return m_state; }

    // The switch setting of a switchable warning code, or empty.
    static QString switchSettingOf(int32_t code);
    // The 24 switch settings in a fixed order.
    static const QStringList& switchSettings();
    // The value a missing switch reads (and is stored with): 1, except the
    // short-profile check's and the heat-coefficient switches'.
    static int switchDefault(const QString& setting);
    // The warning codes that a switch setting filters, ascending; none for
    // the switches of checks that log no code of their own.
    static QList<int32_t> switchCodes(const QString& setting);
    // Every reader's rule: a switch is on unless it reads 0 (a stored 2 is
    // on). A missing switch is stored with its default.
    static bool switchOn(UserSettings& settings, const QString& setting);

    // Whether a message of this code would count now: an error, or a warning
    // whose switch is on. The same rule as LogMessage's, for items a run
    // left out and reports to its caller.
    bool counts(int32_t code);

private:
    void refreshSwitches();
    bool switchedOff(int32_t code) const;

    ProgramState& m_state;
    UserSettings& m_settings;
    DebugFormModel m_window;

    // Cached switches: value read per switch setting, and DisableWarnings.
    QHash<QString, double> m_switchValues;
    double m_disableWarnings = 0;
    bool m_switchesRead = false;
    quint64 m_switchGeneration = 0;
    qint64 m_storeStamp = -1;
};

}  // namespace vx::common
