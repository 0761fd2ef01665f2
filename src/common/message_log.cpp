#include "common/message_log.h"

#include "common/language_texts.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <limits>

namespace vx::common {

// ---------------------------------------------------------------- window model

void DebugFormModel::prependLine(const QString& line)
{
    m_lines.prepend(line);
    if (m_lines.size() > kMaxLines)
        m_lines.resize(kMaxLines);
    Q_EMIT lineAdded(line);
    if (!m_open) {
        m_open = true;
        Q_EMIT openRequested();
    }
}

QString DebugFormModel::text() const
{
    QString t;
    for (const QString& l : m_lines)
        t += l + QStringLiteral("\r\n");
    return t;
}

void DebugFormModel::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    if (!open) {
        m_lines.clear();
        Q_EMIT cleared();
    }
}

// ---------------------------------------------------------------- switches

namespace {

struct Switch {
    int32_t code;
    const char* setting;
};

// Codes 1022..1026 share the switches of 1014..1018.
const Switch kSwitches[] = {
    {901, "HardwareOpening"},
    {902, kCheckProfWidthSetting},
    {1003, "CANTFINDHardwareDiapazon"},
    {1004, "CANTFINDELEMENT_BLIND"},
    {1005, "CANTFINDELEMENT_Hardware"},
    {1006, "CANTFINDELEMENT_Sill"},
    {1007, "CANTFINDELEMENT_Mosquito"},
    {1008, "CANTFINDELEMENT_Glazing"},
    {1014, "CANTFINDACCESSORIES_BLIND"},
    {1015, "CANTFINDACCESSORIES_Hardware"},
    {1016, "CANTFINDACCESSORIES_Sill"},
    {1017, "CANTFINDACCESSORIES_Mosquito"},
    {1018, "CANTFINDACCESSORIES_Glazing"},
    {1021, "CANTFINDACCESSORY"},
    {1022, "CANTFINDACCESSORIES_BLIND"},
    {1023, "CANTFINDACCESSORIES_Hardware"},
    {1024, "CANTFINDACCESSORIES_Sill"},
    {1025, "CANTFINDACCESSORIES_Mosquito"},
    {1026, "CANTFINDACCESSORIES_Glazing"},
    {1101, "CANTFINDPrice"},
    {1102, "CANTFINDPriceFormula"},
    {1103, "CANTFINDPriceCurrency"},
    {1104, "CANTFINDPricePolicity"},
    {3001, "CheckProfFrame"},
    {3002, "CheckProfWing"},
    {3003, "CheckSettWing"},
    {3004, "CheckProfBeam"},
    {3005, "CheckSettCell"},
    {3006, "CheckGW"},
};

// One step of an event row, on its own: false when it failed.
template <class Step>
bool attempt(Step&& step)
{
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

const QString kDisableWarnings = QStringLiteral("DisableWarnings");
const QString kTests = QStringLiteral("Tests");

}  // namespace

QString MessageLog::switchSettingOf(int32_t code)
{
    for (const Switch& s : kSwitches)
        if (s.code == code)
            return QString::fromLatin1(s.setting);
    return QString();
}

int MessageLog::switchDefault(const QString& setting)
{
    // The short-profile check is off until switched on; its key is read with
    // the check's own default so that neither reader's order decides.
    if (setting.compare(QLatin1String(kCheckProfWidthSetting), Qt::CaseInsensitive) == 0)
        return kCheckProfWidthDefault;
    // The heat-coefficient switches stay off until the user asks for them.
    if (setting.compare(QLatin1String("KoefHotPriemAllFlag"), Qt::CaseInsensitive) == 0
        || setting.compare(QLatin1String("KoefHotPriemAllMSG"), Qt::CaseInsensitive) == 0)
        return 0;
    return 1;
}

QList<int32_t> MessageLog::switchCodes(const QString& setting)
{
    QList<int32_t> codes;
    for (const Switch& s : kSwitches)
        if (setting.compare(QLatin1String(s.setting), Qt::CaseInsensitive) == 0)
            codes << s.code;
    return codes;
}

bool MessageLog::switchOn(UserSettings& settings, const QString& setting)
{
    return ValNum(settings.GetStatusSetting(setting, switchDefault(setting))) != 0;
}

const QStringList& MessageLog::switchSettings()
{
    static const QStringList list = [] {
        QStringList l;
        for (const Switch& s : kSwitches) {
            const QString name = QString::fromLatin1(s.setting);
            if (!l.contains(name))
                l << name;
        }
        return l;
    }();
    return list;
}

MessageLog::MessageLog(ProgramState& state, UserSettings& settings)
    : m_state(state), m_settings(settings)
{
}

void MessageLog::refreshSwitches()
{
    // Another program (the administration program) may have changed a switch
    // a moment ago: every call looks at the file (one stat of its size, time
    // and identity) and reads it again only when it changed.
    const qint64 stamp = m_settings.store().changeStamp();
    if (m_switchesRead && m_switchGeneration == m_settings.localGeneration() && stamp == m_storeStamp)
        return;
    // Every read stores a missing switch with its default, so after the first
    // message all switches exist in the store.
    QHash<QString, double> values;
    for (const QString& name : switchSettings())
        values.insert(name, ValNum(m_settings.GetStatusSettingQuietly(name, switchDefault(name))));
    m_disableWarnings = ValNum(m_settings.GetStatusSettingQuietly(kDisableWarnings, 0));
    m_switchValues = std::move(values);
    m_switchesRead = true;
    m_switchGeneration = m_settings.localGeneration();
    m_storeStamp = m_settings.store().changeStamp();
}

bool MessageLog::switchedOff(int32_t code) const
{
    const QString switchName = switchSettingOf(code);
    return !switchName.isEmpty() && m_switchValues.value(switchName, 1) == 0;
}

bool MessageLog::counts(int32_t code)
{
    if (code >= 5000)
        return false;
    try {
        refreshSwitches();
    } catch (...) {
        // The switches as last read; none read yet leaves every warning on.
    }
    return !switchedOff(code);
}

QString MessageLog::linePrefix(int textNumber) const
{
    QString kind = LangText(m_state, kTests, textNumber);
    // Lines logged before the language texts are read (the start-up's first
    // steps) still say what they are.
    if (kind.isEmpty())
        kind = textNumber == 73 ? QStringLiteral("Notice")
               : textNumber == 71 ? QStringLiteral("Warning (switched off)")
                                  : QStringLiteral("Error");
    return kind + QStringLiteral(": ");
}

void MessageLog::LogMessage(const QString& message, const QString& elementText, int32_t code,
                            bool withContext, const QString& procedure)
{
    try {
        const bool notice = code >= 5000;
        QString prefix = linePrefix(notice ? 73 : 72);

        refreshSwitches();
        const bool switchedOff = this->switchedOff(code);
        if (switchedOff)
            prefix = linePrefix(71);
        else if (!notice)
            m_state.ErrorCount = std::min(m_state.ErrorCount + 1, int(std::numeric_limits<int16_t>::max()));
        // After a storage failure what the step logs follows from it: the
        // step's one box tells it.
        if (stepFailed()) {
            noteStepFailure(storageFailureText(vx::db::lastStorageFailure()));
            return;
        }
        if (switchedOff && m_disableWarnings == 1)
            return;

        QString line = prefix + message;
        if (withContext)
            line += QStringLiteral(" - ") + QString::number(m_state.CurOfferId) + u'/' +
                    QString::number(m_state.CurModulId) + elementText;
        m_window.prependLine(line);
        // The event row holds the line as the window shows it: one prefix.
        LogEvent(line + (procedure.isEmpty() ? QString() : QStringLiteral(" (") + procedure + u')'), QString());
    } catch (...) {
        // The logger never reports its own failures.
    }
}

void MessageLog::LogEvent(const QString& message, const QString& objectText)
{
    if (!m_state.ErrorLogRs)
        return;
    // The row as it stands now, whenever it is written.
    EventRow row;
    attempt([&] { row.evdate = m_state.now(); });
    row.evaction = m_state.CurAction;
    row.evoffer = m_state.CurOfferId;
    row.evmodule = m_state.CurModulId;
    attempt([&] { row.evobjectid = ValNum(QVariant(objectText)); });
    row.message = message;
    // A row written inside a transaction of the work database would go with
    // its rollback, and a failed run's errors are the ones to keep: it is
    // written once the transaction has ended.
    vx::db::Database* workDb = m_state.WorkDb.get();
    if (workDb && workDb->inTransaction()) {
        workDb->afterTransaction([alive = std::weak_ptr<MessageLog*>(m_alive), row] {
            if (const auto log = alive.lock())
                (*log)->writeEvent(row);
        });
        return;
    }
    writeEvent(row);
}

void MessageLog::writeEvent(const EventRow& row)
{
    vx::db::Recordset* rs = m_state.ErrorLogRs.get();
    if (!rs)
        return;
    // An event row that cannot be written is no failure of the step.
    const int64_t failuresBefore = vx::db::storageFailureCount();
    struct Ignore {
        MessageLog& log;
        int64_t before;
        ~Ignore() { log.m_ignoredFailures += vx::db::storageFailureCount() - before; }
    } ignore{*this, failuresBefore};
    // Each step on its own: a field that cannot be set stays empty.
    if (!attempt([&] { rs->addNew(); }))
        return;
    if (row.evdate.isValid())
        attempt([&] { rs->setValue(QStringLiteral("evdate"), row.evdate); });
    attempt([&] { rs->setValue(QStringLiteral("evaction"), row.evaction); });
    attempt([&] { rs->setValue(QStringLiteral("evoffer"), row.evoffer); });
    attempt([&] { rs->setValue(QStringLiteral("evmodule"), row.evmodule); });
    if (row.evobjectid.isValid())
        attempt([&] { rs->setValue(QStringLiteral("evobjectid"), row.evobjectid); });
    attempt([&] { rs->setValue(QStringLiteral("Message"), row.message); });
    if (!attempt([&] { rs->update(); }))
        attempt([&] { rs->cancelUpdate(); });
}

// ---------------------------------------------------------------- steps

void MessageLog::enableSteps()
{
    // What the start-up met, it has told.
    m_stepFailuresAtStart = vx::db::storageFailureCount();
    m_ignoredFailures = 0;
    m_stepsEnabled = true;
    startStep();
}

MessageLog::Step::Step(MessageLog& log) : m_log(log)
{
    m_own = m_log.m_stepDepth++ == 0 && m_log.m_stepsEnabled && !m_log.m_inputStepOpen;
    if (m_own)
        m_log.startStep();
}

MessageLog::Step::~Step()
{
    if (--m_log.m_stepDepth != 0)
        return;
    // A step joined to a click's is told when the click is over.
    if (m_own)
        m_log.flushStep();
    else if (m_log.m_inputStepOpen)
        m_log.flushWhenIdle();
}

void MessageLog::beginStep()
{
    if (!m_stepsEnabled || m_stepDepth > 0)
        return;
    startStep();
    m_inputStepOpen = true;
    m_inputReleased = false;
    flushWhenIdle();
}

void MessageLog::inputArrived()
{
    if (m_stepsEnabled && m_stepDepth == 0) {
        m_inputReleased = true;
        flushWhenIdle();
    }
}

void MessageLog::flushWhenIdle()
{
    if (!QCoreApplication::instance()) {
        flushStep();
        return;
    }
    const quint64 serial = m_stepSerial;
    QTimer::singleShot(0, &m_window, [this, serial] {
        if (serial != m_stepSerial || m_stepDepth != 0)
            return;
        // Once its release has been handled, the click's step is over.
        if (m_inputReleased)
            m_inputStepOpen = false;
        flushStep();
    });
}

void MessageLog::startStep()
{
    m_inputStepOpen = false;
    flushStep();
    m_stepTold = false;
    m_stepDue.clear();
    m_stepFailuresAtStart = vx::db::storageFailureCount();
    m_ignoredFailures = 0;
    ++m_stepSerial;
}

bool MessageLog::runCommand(const QString& name, const std::function<void()>& command)
{
    Step step(*this);
    try {
        command();
        return !stepFailed();
    } catch (...) {
        commandFailed(name);
        return false;
    }
}

bool MessageLog::stepFailed() const
{
    return m_stepsEnabled && vx::db::storageFailureCount() - m_stepFailuresAtStart - m_ignoredFailures > 0;
}

void MessageLog::commandFailed(const QString& command, const QString& notDone)
{
    const std::exception_ptr failure = std::current_exception();
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const vx::db::DbError& e) {
        if (e.isStorageFailure() && m_stepsEnabled) {
            // What the step logs after it follows from it.
            if (!stepFailed())
                vx::db::noteStorageFailure(e);
            tellStepFailure(storageFailureText(e, notDone));
        } else {
            LogMessage(QStringLiteral("Error ") + command + QStringLiteral(":  - ") + e.message(), QString(), 0);
        }
    } catch (const std::exception& e) {
        LogMessage(QStringLiteral("Error ") + command + QStringLiteral(":  - ") + QString::fromLocal8Bit(e.what()),
                   QString(), 0);
    } catch (...) {
        LogMessage(QStringLiteral("Error ") + command, QString(), 0);
    }
}

void MessageLog::tellStepFailure(const QString& text)
{
    if (m_stepTold)
        return;
    m_stepTold = true;
    m_stepDue.clear();
    try {
        LogEvent(text);
        if (vx::ui::Dialogs* dialogs = m_settings.dialogs())
            dialogs->msgBox(text, vx::ui::vbOKOnly + vx::ui::vbCritical, m_settings.title());
    } catch (...) {
        // Nothing more can be told.
    }
}

void MessageLog::noteStepFailure(const QString& text)
{
    if (m_stepTold || !m_stepDue.isEmpty())
        return;
    m_stepDue = text;
    if (m_stepDepth == 0)
        flushWhenIdle();  // else told when the command's step ends
}

bool MessageLog::tellIfStepFailed(const QString& text)
{
    if (!stepFailed())
        return false;
    // The box says what failed even when the window's text does not.
    const vx::db::DbError failure = vx::db::lastStorageFailure();
    tellStepFailure(text.contains(failure.message()) ? text
                                                     : text + QStringLiteral("\r\n\r\n") + storageFailureReason(failure));
    return true;
}

void MessageLog::flushStep()
{
    // A failure nothing logged is told all the same.
    if (m_stepDue.isEmpty() && !m_stepTold && stepFailed())
        m_stepDue = storageFailureText(vx::db::lastStorageFailure());
    if (!m_stepDue.isEmpty())
        tellStepFailure(QString(m_stepDue));
}

QString MessageLog::storageFailureReason(const vx::db::DbError& e)
{
    QString what = e.message();
    // The layer's text of a full disk says what to do; the others need it.
    if (e.kind() == vx::db::DbError::Kind::ReadOnly)
        what += QStringLiteral(" Make the file and its folder writable, then try again.");
    else if (e.kind() != vx::db::DbError::Kind::DiskFull)
        what += QStringLiteral(" Check that the disk and the file are there and can be written, then try again.");
    return what;
}

QString MessageLog::storageFailureText(const vx::db::DbError& e, const QString& notDone)
{
    const QString reason = storageFailureReason(e);
    return notDone.isEmpty() ? reason : notDone + QStringLiteral("\r\n\r\n") + reason;
}

int MessageLog::MsgBoxOrLog(const QString& message, int buttons, int /*defaultAnswer*/)
{
    vx::ui::Dialogs* dialogs = m_settings.dialogs();
    // The button set is in the low bits; an icon may be added to it.
    const int set = buttons & 0x0F;
    // A box that only tells, in a step a storage failure ended, is that
    // step's one box; questions are asked.
    if (set == vx::ui::vbOKOnly && tellIfStepFailed(message))
        return vx::ui::vbOK;
    if (!dialogs)
        return set == vx::ui::vbYesNo || set == vx::ui::vbYesNoCancel ? vx::ui::vbYes : vx::ui::vbOK;
    return dialogs->msgBox(message, buttons, QCoreApplication::applicationName());
}

void MessageLog::PurgeEventLog()
{
    purgeEventsBefore(m_state.now().addDays(-7));
}

void MessageLog::purgeEventsBefore(const QDateTime& cutoff)
{
    vx::db::Recordset* rs = m_state.ErrorLogRs.get();
    if (!rs)
        return;
    if (rs->bof() && rs->eof())
        return;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QVariant d = rs->value(QStringLiteral("evdate"));
        if (!isNull(d) && d.toDateTime() < cutoff)
            rs->deleteRecord();
    }
}

}  // namespace vx::common
