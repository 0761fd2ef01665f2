#pragma once
// The one channel through which the main program reports errors, warnings
// and notices: a line at the top of the message window and a row of the
// event table ErrorLog, with per-user switches for the warnings.

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

namespace vx::db {
class DbError;
}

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

    // ---- the user's steps ----
    // Each command, click or key the user gives is one step. The first
    // storage failure a step meets (a full disk, a database that cannot be
    // written) is told once, in the program's titled box, in place of every
    // error line the step logs from then on: one failed step, one message.
    // Until the start-up is over (enableSteps) lines and failures are shown
    // as they come.
    void enableSteps();

    // A command's step from its start to its end; one made inside another
    // joins the outer one. The box that is due is shown when it ends.
    class Step {
    public:
        explicit Step(MessageLog& log);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        MessageLog& m_log;
        bool m_own = false;  // it began the step (else it joined a click's)
    };
    // A user's press or key starts a new step, unless a command's step is
    // running (an answer in a box the command shows belongs to the command).
    // A step ends once the event loop has handled its input (the press and
    // its release): a storage failure it met is told then, also when it
    // logged nothing.
    void beginStep();
    // The release that ends a press, handled by the event loop next.
    void inputArrived();
    // Runs a command as one step; a failure that escapes it is told by
    // commandFailed. False when it failed or met a storage failure.
    bool runCommand(const QString& name, const std::function<void()>& command);
    // Whether the step met a storage failure: a command stops there.
    bool stepFailed() const;
    // In a command's catch block: a storage failure is told in the box (once
    // per step; notDone: what was not done and what stays), any other
    // failure is logged as "Error <command>:  - <what>".
    void commandFailed(const QString& command, const QString& notDone = QString());
    // The box for a failure that ended the step, shown now (once per step).
    void tellStepFailure(const QString& text);
    // A failure told when the step ends, unless the step tells its own first.
    void noteStepFailure(const QString& text);
    // A window's own box: in a step that met a storage failure it is the
    // step's one box, with the failure's reason (true: told, now or
    // before), else the window shows it (false). MsgBoxOrLog does so for
    // every box that only tells.
    bool tellIfStepFailed(const QString& text);
    // What was not done (when given), what failed and what to do.
    static QString storageFailureText(const vx::db::DbError& e, const QString& notDone = QString());
    // What failed and what to do.
    static QString storageFailureReason(const vx::db::DbError& e);

private:
    // One event row's values, taken when the event is logged.
    struct EventRow {
        QVariant evdate;  // invalid: the step failed, the field stays empty
        QString evaction;
        int32_t evoffer = 0;
        int32_t evmodule = 0;
        QVariant evobjectid;
        QString message;
    };
    void writeEvent(const EventRow& row);
    // "Error: ", "Notice: " or "Warning (switched off): " from Tests' texts 72, 73 and 71.
    QString linePrefix(int textNumber) const;
    void startStep();
    void flushStep();
    void flushWhenIdle();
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

    // The step under way: nesting of command steps, the storage failures
    // counted when it began and those its own event rows met, whether its
    // box was shown, and the text of the box that is due.
    bool m_stepsEnabled = false;
    int m_stepDepth = 0;
    int64_t m_stepFailuresAtStart = 0;
    int64_t m_ignoredFailures = 0;
    bool m_stepTold = false;
    QString m_stepDue;
    quint64 m_stepSerial = 0;
    // A press or key began the step and the event loop has not yet handled
    // its release: a command run meanwhile (by its handler) joins it.
    bool m_inputStepOpen = false;
    bool m_inputReleased = false;  // its release has come

    // Rows waiting for the work database's transaction hold this weakly: a
    // log gone by then writes nothing.
    std::shared_ptr<MessageLog*> m_alive = std::make_shared<MessageLog*>(this);
};

}  // namespace vx::common
