/*
 * Checks how a logged message reaches the message window's lines, a row of the ErrorLog table and
 * the error count in the program state. The message code and the switches in the settings decide
 * whether it is an error (T72), a warning (T71), a notice (T73) or not shown at all. After
 * enableSteps a second path applies: once a storage failure is noted in a step, later lines are
 * held back, and one box tells the failure when the outermost step ends. The last cases put the
 * real Debug_form on the model, alone and inside an MDI area.
 */
#include "common/Debug_form.h"
#include "common/message_log.h"
#include "common_fixture.h"
#include "platform/db/write_fault.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QThread>
#include <stdexcept>
#include <vector>
#include <gtest/gtest.h>

using namespace vx::common;

namespace {

// The newest line comes first in lines(), so lines().first() is the message just logged.
// GoogleTest builds the fixture anew for each test, so no count, row or switch carries over.
class MessageLogTest : public ::testing::Test {
protected:
    vx::test::CommonFixture f;
    MessageLog& log() { return *f.log; }
    QStringList lines() { return f.log->debugForm().lines(); }
    QString lastEventMessage()
    {
        // Ids grow with each row, so the highest one belongs to the latest event.
        return f.state.WorkDb->scalar(QStringLiteral("SELECT Message FROM ErrorLog ORDER BY Id DESC LIMIT 1")).toString();
    }
};

// With the context flag set, offer and module of the state are put after the text as " - 12/3".
// The row repeats the window's line and also keeps offer, module and action in fields of their
// own.
TEST_F(MessageLogTest, ErrorWithContext)
{
    f.state.CurOfferId = 12;
    f.state.CurModulId = 3;
    f.state.CurAction = QStringLiteral("Modul_Save - 17");
    log().LogMessage(QStringLiteral("Error X: failed"), QString(), 0, true);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines().first(), QStringLiteral("T72: Error X: failed - 12/3"));
    EXPECT_EQ(f.state.ErrorCount, 1);
    auto rs = f.state.WorkDb->openRecordset(QStringLiteral("SELECT * FROM ErrorLog"), vx::db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(QStringLiteral("Message")).toString(), QStringLiteral("T72: Error X: failed - 12/3"));
    EXPECT_EQ(rs->value(QStringLiteral("evoffer")).toInt(), 12);
    EXPECT_EQ(rs->value(QStringLiteral("evmodule")).toInt(), 3);
    EXPECT_EQ(rs->value(QStringLiteral("evobjectid")).toDouble(), 0);
    EXPECT_EQ(rs->value(QStringLiteral("evaction")).toString(), QStringLiteral("Modul_Save - 17"));
    // The row was dated a moment before this check; five seconds leave room for a slow machine.
    EXPECT_LE(qAbs(rs->value(QStringLiteral("evdate")).toDateTime().secsTo(QDateTime::currentDateTime())), 5);
}

// The element text follows the module number without a separator, so module 3 and element 45 read
// as 345. Whoever reads these lines elsewhere depends on that form.
TEST_F(MessageLogTest, ElementTextFollowsTheModuleDirectly)
{
    f.state.CurOfferId = 12;
    f.state.CurModulId = 3;
    log().LogMessage(QStringLiteral("m"), QStringLiteral("45"), 0, true);
    EXPECT_TRUE(lines().first().endsWith(QStringLiteral("m - 12/345")));
}

// The failing step's name is for whoever reads the event log, not for the user.
TEST_F(MessageLogTest, TheProcedureGoesToTheEventLogOnly)
{
    f.state.CurOfferId = 12;
    f.state.CurModulId = 3;
    // The last argument is the procedure. The row gets it in brackets after the context, while the
    // window's line ends at 12/3.
    log().LogMessage(QStringLiteral("The module was not saved: disk full"), QString(), 0, true,
                     QStringLiteral("Modul_save"));
    EXPECT_EQ(lines().first(), QStringLiteral("T72: The module was not saved: disk full - 12/3"));
    EXPECT_EQ(lastEventMessage(), QStringLiteral("T72: The module was not saved: disk full - 12/3 (Modul_save)"));
}

// Without the context flag neither the offer nor the element text appears, though both are given.
// A notice gets its row but leaves the error count alone.
TEST_F(MessageLogTest, NoticeWithoutContext)
{
    f.state.CurOfferId = 12;
    log().LogMessage(QStringLiteral("done"), QStringLiteral("45"), 6000, false);
    EXPECT_EQ(lines().first(), QStringLiteral("T73: done"));
    EXPECT_EQ(f.state.ErrorCount, 0);
    EXPECT_EQ(f.eventRows(), 1);
    EXPECT_EQ(lastEventMessage(), QStringLiteral("T73: done"));
}

// A code whose switch is 0 gives a warning that never counts. DisableWarnings hides such a warning
// from window and table alike, but only with the value 1: 2 and -1 leave it shown.
TEST_F(MessageLogTest, SwitchedOffWarnings)
{
    struct C { int code; const char* sw; const char* value; const char* disable; bool shown; };
    // The switch is read as a number with either separator, so "0,0" and "0.0" switch off just as
    // "0" does.
    const C cases[] = {
        {1021, "CANTFINDACCESSORY", "0", "0", true},
        {1021, "CANTFINDACCESSORY", "0", "1", false},
        {1021, "CANTFINDACCESSORY", "0", "2", true},
        {1021, "CANTFINDACCESSORY", "0", "-1", true},
        {1024, "CANTFINDACCESSORIES_Sill", "0", "1", false},  // shares 1016's switch
        {1007, "CANTFINDELEMENT_Mosquito", "0,0", "1", false},
        {1008, "CANTFINDELEMENT_Glazing", "0.0", "1", false},
    };
    for (const C& c : cases) {
        f.setStatus(QString::fromLatin1(c.sw), QString::fromLatin1(c.value));
        f.setStatus(QStringLiteral("DisableWarnings"), QString::fromLatin1(c.disable));
        // Earlier cases leave their rows and lines behind, so each case compares with the numbers
        // just before its own message.
        const int rowsBefore = f.eventRows();
        const qsizetype linesBefore = lines().size();
        // Starting at 5 and not at 0 shows that a warning neither raises the count nor resets it.
        f.state.ErrorCount = 5;
        log().LogMessage(QStringLiteral("warn"), QString(), c.code, false);
        EXPECT_EQ(f.state.ErrorCount, 5) << c.code;
        if (c.shown) {
            EXPECT_EQ(lines().first(), QStringLiteral("T71: warn")) << c.code << " " << c.disable;
            EXPECT_EQ(lastEventMessage(), QStringLiteral("T71: warn"));
            EXPECT_EQ(f.eventRows(), rowsBefore + 1);
        } else {
            EXPECT_EQ(lines().size(), linesBefore) << c.code << " " << c.disable;
            EXPECT_EQ(f.eventRows(), rowsBefore);
        }
        // Switched on again, so that the next case depends on its own switch alone.
        f.setStatus(QString::fromLatin1(c.sw), QStringLiteral("1"));
    }
}

// One switch being off does not touch other codes: the price message and the three codes in the
// loop are all errors, which makes the count 1 + 3 = 4.
TEST_F(MessageLogTest, SwitchedOnWarningsAndUnswitchedCodesCount)
{
    f.setStatus(QStringLiteral("CANTFINDACCESSORY"), QStringLiteral("0"));
    f.setStatus(QStringLiteral("CANTFINDPrice"), QStringLiteral("1"));
    log().LogMessage(QStringLiteral("price"), QString(), 1101, false);
    EXPECT_EQ(lines().first(), QStringLiteral("T72: price"));
    for (int code : {1001, 2, 4999}) {
        log().LogMessage(QStringLiteral("e"), QString(), code, false);
        EXPECT_EQ(lines().first(), QStringLiteral("T72: e")) << code;
    }
    EXPECT_EQ(f.state.ErrorCount, 4);
}

// What a run reports as left out counts exactly as its logged line would.
TEST_F(MessageLogTest, CountsAsTheLineWouldCount)
{
    // Without a value the stored switch is left alone, so the last case, 902, meets its default.
    // The value "2" counts as on: only a zero switches off.
    struct C { int code; const char* sw; const char* value; bool counts; };
    const C cases[] = {
        {0, nullptr, nullptr, true},
        {1001, nullptr, nullptr, true},
        {5001, nullptr, nullptr, false},
        {1021, "CANTFINDACCESSORY", "1", true},
        {1021, "CANTFINDACCESSORY", "0", false},
        {1021, "CANTFINDACCESSORY", "2", true},
        {1003, "CANTFINDHardwareDiapazon", "0,0", false},
        {1026, "CANTFINDACCESSORIES_Glazing", "0", false},
        {1006, "CANTFINDELEMENT_Sill", "1", true},
        {902, "CheckProfWidth", nullptr, false},  // off until switched on
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.sw && c.value)
            f.setStatus(QString::fromLatin1(c.sw), QString::fromLatin1(c.value));
        // Asked before anything is logged for the case, so the answer cannot come from the
        // message; the count after LogMessage then has to agree with it.
        EXPECT_EQ(log().counts(c.code), c.counts);
        f.state.ErrorCount = 0;
        log().LogMessage(QStringLiteral("left out"), QString(), c.code, false);
        EXPECT_EQ(f.state.ErrorCount, c.counts ? 1 : 0);
    }
}

// Logging writes the default of each switch the store lacks, even when the message is a notice
// that counts for nothing.
TEST_F(MessageLogTest, FirstMessageStoresEverySwitch)
{
    EXPECT_FALSE(f.hasStatus(QStringLiteral("DisableWarnings")));
    log().LogMessage(QStringLiteral("n"), QString(), 5001, false);
    // A switch added to the log changes this number, and its default has to fit the rule in the
    // loop below.
    EXPECT_EQ(MessageLog::switchSettings().size(), 24);
    // The short-profile check is off until switched on; every other switch is on.
    for (const QString& sw : MessageLog::switchSettings())
        EXPECT_EQ(f.status(sw), sw == QStringLiteral("CheckProfWidth") ? QStringLiteral("0") : QStringLiteral("1"))
            << sw.toStdString();
    EXPECT_EQ(f.status(QStringLiteral("DisableWarnings")), QStringLiteral("0"));
}

// The same code is a warning while its switch has the default 0 and an error as soon as 1 is
// stored, so the switch is read again for each message.
TEST_F(MessageLogTest, ShortProfileWarningIsNoErrorUntilSwitchedOn)
{
    f.state.ErrorCount = 0;
    log().LogMessage(QStringLiteral("short"), QString(), 902, false);
    EXPECT_EQ(lines().first(), QStringLiteral("T71: short"));
    EXPECT_EQ(f.state.ErrorCount, 0);
    f.setStatus(QStringLiteral("CheckProfWidth"), QStringLiteral("1"));
    log().LogMessage(QStringLiteral("short"), QString(), 902, false);
    EXPECT_EQ(lines().first(), QStringLiteral("T72: short"));
    EXPECT_EQ(f.state.ErrorCount, 1);
}

TEST_F(MessageLogTest, ChangesByAnotherProgramAreSeenAtTheNextCall)
{
    // The first message stores the defaults, so the switch starts as on and the first "0" below is
    // a real change.
    log().LogMessage(QStringLiteral("first"), QString(), 1021, false);
    EXPECT_EQ(lines().first(), QStringLiteral("T72: first"));
    // Another program's store object writes the file between two calls,
    // however close together they come.
    vx::settings::SettingsStore other(f.folder.settingsPath());
    // Each value differs from the one before it, so a switch remembered from the previous call
    // gives the wrong prefix at each turn.
    const char* values[] = {"0", "1", "0", "1"};
    for (const char* value : values) {
        other.saveSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"),
                          QStringLiteral("CANTFINDACCESSORY"), QString::fromLatin1(value));
        log().LogMessage(QStringLiteral("next"), QString(), 1021, false);
        EXPECT_EQ(lines().first(), QString::fromLatin1(value) == QLatin1String("0") ? QStringLiteral("T71: next")
                                                                                    : QStringLiteral("T72: next"))
            << value;
    }
}

// 32767 is the largest signed 16-bit number. At that count a further error is still logged, but
// the count stays where it is instead of running over.
TEST_F(MessageLogTest, CountStopsAtItsLimit)
{
    f.state.ErrorCount = 32767;
    log().LogMessage(QStringLiteral("e"), QString(), 0, false);
    EXPECT_EQ(f.state.ErrorCount, 32767);
    // a switched-off warning at the limit leaves the count alone
    f.setStatus(QStringLiteral("CheckGW"), QStringLiteral("0"));
    log().LogMessage(QStringLiteral("w"), QString(), 3006, false);
    EXPECT_EQ(f.state.ErrorCount, 32767);
}

// The model asks for its window with the first line and not again while it is open. Closing it
// drops the lines, so "three" stands alone and asks for the window a second time.
TEST_F(MessageLogTest, NewestLineOnTopAndWindowReopens)
{
    DebugFormModel& model = f.log->debugForm();
    int opens = 0;
    QObject::connect(&model, &DebugFormModel::openRequested, [&] { ++opens; });
    log().LogMessage(QStringLiteral("one"), QString(), 5001, false);
    log().LogMessage(QStringLiteral("two"), QString(), 5001, false);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("T73: two"), QStringLiteral("T73: one")}));
    EXPECT_EQ(model.text(), QStringLiteral("T73: two\r\nT73: one\r\n"));
    EXPECT_EQ(opens, 1);
    model.setOpen(false);  // the user closed the window
    log().LogMessage(QStringLiteral("three"), QString(), 5001, false);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("T73: three")});
    EXPECT_EQ(opens, 2);
}

// With no recordset for ErrorLog the row is left out without an error, and the user still sees the
// line.
TEST_F(MessageLogTest, WithoutEventTableTheWindowStillGetsTheLine)
{
    f.state.ErrorLogRs.reset();
    log().LogMessage(QStringLiteral("early"), QString(), 0, false);
    EXPECT_EQ(lines().first(), QStringLiteral("T72: early"));
    EXPECT_EQ(f.eventRows(), 0);
}

// The action does not fit its field. The row must be stored all the same, because the message
// matters more than the field that failed; LogEvent writes it without a prefix.
TEST_F(MessageLogTest, LogEventKeepsARowWhenAFieldFails)
{
    f.state.CurAction = QString(300, u'a');  // longer than evaction's 255
    log().LogEvent(QStringLiteral("OK"));
    EXPECT_EQ(f.eventRows(), 1);
    EXPECT_EQ(lastEventMessage(), QStringLiteral("OK"));
}

// The event rows of a run on the work database stay whether its transaction
// commits or rolls back, in the order logged, with the values of that
// moment; the run's own rows follow the transaction.
TEST_F(MessageLogTest, EventRowsOutlastTheWorkDatabasesTransactions)
{
    // L logs an event, D writes a row of the run, B begins a transaction
    // (nested: a savepoint), C commits and R rolls back the innermost one,
    // X leaves it by an exception.
    const struct {
        const char* ops;
        // Rows left in Report10 at the end. For BLBLDRLC it is 0, because the inner rollback takes
        // the row D wrote, yet all three logged events have to be in ErrorLog.
        int runRows;
    } cases[] = {
        {"LD", 1},          // no transaction open
        {"BLDC", 1},        // committed
        {"BLDR", 0},        // rolled back
        {"BLDX", 0},        // left by an exception
        {"BBLDCR", 0},      // inner committed, outer rolled back
        {"BLBLDRLC", 0},    // inner rolled back, outer committed
        {"BBLDCLC", 1},     // both committed
        {"LBLBLDCLRL", 0},  // rows before, inside and after
        {"BLCBLDR", 0},     // two runs one after the other
    };
    const QDateTime start(QDate(2026, 3, 9), QTime(7, 15, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ops);
        // Each case gets its own database, so Report10, the event rows and their order start
        // empty.
        vx::test::CommonFixture fx;
        vx::db::Database& work = *fx.state.WorkDb;
        work.execute(QStringLiteral("CREATE TABLE Report10 (n INTEGER)"));
        QDateTime clock = start;
        // The lambda refers to the variable, so changing clock later also changes the time the log
        // reads.
        fx.state.clock = [&clock] { return clock; };
        std::vector<vx::db::Transaction> open;
        QStringList logged;
        for (const char* op = c.ops; *op; ++op) {
            switch (*op) {
            case 'L': {
                // All values come from n, so a swapped row cannot pass. The second event has
                // action 4713, offer 14, module 6 and the time 07:17:02, which is 122 seconds
                // after the start.
                const int n = int(logged.size()) + 1;
                clock = start.addSecs(61 * n);
                fx.state.CurAction = QStringLiteral("Modul_Save - %1").arg(4711 + n);
                fx.state.CurOfferId = 12 + n;
                fx.state.CurModulId = 3 * n;
                logged << QStringLiteral("Error Calc_Modul_price: step %1").arg(n);
                fx.log->LogMessage(logged.last(), QString(), 0, false);
                // What changes afterwards is not the row's.
                clock = start.addDays(2);
                fx.state.CurAction = QStringLiteral("later");
                fx.state.CurOfferId = 99;
                fx.state.CurModulId = 98;
                break;
            }
            case 'D':
                work.execute(QStringLiteral("INSERT INTO Report10 (n) VALUES (7)"));
                break;
            case 'B':
                // The last element is the innermost transaction, so C and R work on the back of
                // the vector and take it off once it is finished.
                open.push_back(work.transaction());
                break;
            case 'C':
                open.back().commit();
                open.pop_back();
                break;
            case 'R':
                open.back().rollback();
                open.pop_back();
                break;
            case 'X':
                try {
                    // Moved into the try block, so that the throw destroys the transaction with
                    // neither commit nor rollback called. This is how a failing run leaves it.
                    vx::db::Transaction left = std::move(open.back());
                    open.pop_back();
                    throw std::runtime_error("the run failed");
                } catch (const std::runtime_error&) {
                }
                break;
            }
        }
        // Each letter sequence closes what it opens. A transaction still open here would make the
        // counts below say nothing about what was kept.
        ASSERT_TRUE(open.empty());
        EXPECT_FALSE(work.inTransaction());
        EXPECT_EQ(work.scalar(QStringLiteral("SELECT COUNT(*) FROM Report10")).toInt(), c.runRows);

        auto rs = work.openRecordset(QStringLiteral("SELECT * FROM ErrorLog ORDER BY Id"),
                                     vx::db::RecordsetType::Snapshot);
        int n = 0;
        for (; !rs->eof(); rs->moveNext()) {
            ++n;
            SCOPED_TRACE(n);
            // Must come before logged[n - 1]: with more rows than messages the index would run
            // past the list. The check after the loop finds the opposite, too few rows.
            ASSERT_LE(n, logged.size());
            EXPECT_EQ(rs->value(QStringLiteral("Message")).toString().toStdString(),
                      QString(QStringLiteral("T72: ") + logged[n - 1]).toStdString());
            EXPECT_EQ(rs->value(QStringLiteral("evdate")).toDateTime().toString(Qt::ISODate).toStdString(),
                      start.addSecs(61 * n).toString(Qt::ISODate).toStdString());
            EXPECT_EQ(rs->value(QStringLiteral("evaction")).toString().toStdString(),
                      QStringLiteral("Modul_Save - %1").arg(4711 + n).toStdString());
            EXPECT_EQ(rs->value(QStringLiteral("evoffer")).toInt(), 12 + n);
            EXPECT_EQ(rs->value(QStringLiteral("evmodule")).toInt(), 3 * n);
            EXPECT_EQ(rs->value(QStringLiteral("evobjectid")).toDouble(), 0.0);
        }
        EXPECT_EQ(n, logged.size());
    }
}

TEST_F(MessageLogTest, PurgeKeepsTheLastWeek)
{
    const QDateTime now = QDateTime::currentDateTime();
    auto add = [&](const QVariant& when, const QString& msg) {
        f.state.ErrorLogRs->addNew();
        f.state.ErrorLogRs->setValue(QStringLiteral("evdate"), when);
        f.state.ErrorLogRs->setValue(QStringLiteral("Message"), msg);
        f.state.ErrorLogRs->update();
    };
    // A minute on either side of the seven days leaves room for the time that passes between now
    // and the purge's own look at the clock. The undated row stays, since an empty date is not
    // before the limit.
    add(now.addDays(-7).addSecs(-60), QStringLiteral("old"));
    add(now.addDays(-30), QStringLiteral("older"));
    add(now.addDays(-7).addSecs(60), QStringLiteral("recent"));
    add(QVariant(), QStringLiteral("undated"));
    log().PurgeEventLog();
    auto rs = f.state.WorkDb->openRecordset(QStringLiteral("SELECT Message FROM ErrorLog ORDER BY Id"),
                                            vx::db::RecordsetType::Snapshot);
    QStringList left;
    for (; !rs->eof(); rs->moveNext())
        left << rs->value(0).toString();
    EXPECT_EQ(left, (QStringList{QStringLiteral("recent"), QStringLiteral("undated")}));
}

// The event rows and their purge read "now" from the program's one clock.
TEST_F(MessageLogTest, EventDatesAndThePurgeFollowTheProgramClock)
{
    const QDateTime pinned(QDate(2021, 6, 15), QTime(8, 30, 0));
    // Replaces the program's clock by a fixed time, so the date in the row can be compared exactly
    // instead of within some seconds.
    f.state.clock = [&pinned] { return pinned; };
    log().LogMessage(QStringLiteral("then"), QString(), 0, false);
    EXPECT_EQ(f.state.WorkDb->scalar(QStringLiteral("SELECT evdate FROM ErrorLog")).toDateTime(), pinned);

    // Eight days later by the clock, the row goes; a day later it stays.
    f.state.clock = [&pinned] { return pinned.addDays(1); };
    log().PurgeEventLog();
    EXPECT_EQ(f.eventRows(), 1);
    f.state.clock = [&pinned] { return pinned.addDays(8); };
    log().PurgeEventLog();
    EXPECT_EQ(f.eventRows(), 0);
}

// Only rows strictly before the cutoff go: the one a second earlier is removed, the one dated
// exactly at the cutoff stays.
TEST_F(MessageLogTest, PurgeBoundaryIsExact)
{
    const QDateTime cutoff(QDate(2026, 12, 9), QTime(10, 0, 0));
    for (const QDateTime& when : {cutoff.addSecs(-1), cutoff}) {
        f.state.ErrorLogRs->addNew();
        f.state.ErrorLogRs->setValue(QStringLiteral("evdate"), when);
        f.state.ErrorLogRs->update();
    }
    log().purgeEventsBefore(cutoff);
    EXPECT_EQ(f.eventRows(), 1);
    EXPECT_EQ(f.state.WorkDb->scalar(QStringLiteral("SELECT evdate FROM ErrorLog")).toDateTime(), cutoff);
    // an empty table is left as it is
    f.state.WorkDb->execute(QStringLiteral("DELETE FROM ErrorLog"));
    // The rows were deleted by SQL and not through this recordset, so it is read again before the
    // purge works on the empty table.
    f.state.ErrorLogRs->requery();
    log().PurgeEventLog();
    EXPECT_EQ(f.eventRows(), 0);
}

TEST_F(MessageLogTest, MsgBoxOrLogAsksWithTheProgramTitle)
{
    // The box takes its title from the application name. The name belongs to the whole process and
    // is still set for the tests that run after this one.
    QCoreApplication::setApplicationName(QStringLiteral("Vexlan2017"));
    // The answer has to be queued before the call, because the scripted dialogs reply at once
    // instead of waiting for a user.
    f.dialogs.queueMsgBox(vx::ui::vbNo);
    EXPECT_EQ(log().MsgBoxOrLog(QStringLiteral("Sure?"), vx::ui::vbYesNo, 7), vx::ui::vbNo);
    ASSERT_EQ(f.dialogs.calls.size(), 1);
    EXPECT_EQ(f.dialogs.calls[0].prompt, QStringLiteral("Sure?"));
    EXPECT_EQ(f.dialogs.calls[0].buttons, vx::ui::vbYesNo);
    EXPECT_EQ(f.dialogs.calls[0].title, QStringLiteral("Vexlan2017"));
}

// Without a dialogs object nobody can be asked, so the call answers as if the first button were
// pressed. The icon is added into the same number as the buttons and must not change which button
// that is.
TEST_F(MessageLogTest, WithoutDialogsMsgBoxOrLogAnswersTheFirstButtonWhateverTheIcon)
{
    vx::common::UserSettings quiet(f.store, nullptr);
    MessageLog silent(f.state, quiet);
    const struct {
        int buttons;
        int answer;
    } cases[] = {
        {vx::ui::vbYesNo, vx::ui::vbYes},
        {vx::ui::vbYesNo + vx::ui::vbQuestion, vx::ui::vbYes},
        {vx::ui::vbYesNoCancel + vx::ui::vbExclamation, vx::ui::vbYes},
        {vx::ui::vbOKOnly + vx::ui::vbCritical, vx::ui::vbOK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(silent.MsgBoxOrLog(QStringLiteral("Sure?"), c.buttons, 7), c.answer) << c.buttons;
}

// ---- the user's steps: one failed step, one message ----

class MessageLogSteps : public MessageLogTest {
protected:
    // Only notes the failure and throws nothing, so the test runs on as code does that has
    // swallowed the error, and the step learns of it by itself.
    void diskFull()
    {
        vx::db::noteStorageFailure(vx::db::DbError(vx::db::DbError::Kind::DiskFull, kFull));
    }
    QStringList boxes() const
    {
        QStringList out;
        for (const auto& c : f.dialogs.calls)
            out << c.prompt;
        return out;
    }
    const QString kFull = QStringLiteral("The disk is full: the database 'w.mdb' cannot be written. Make room on the "
                                         "disk and try again.");
};

// Steps are not enabled here, so there is no step end at which a box could come. Holding lines
// back would lose them; they are shown at once.
TEST_F(MessageLogSteps, BeforeTheStartUpIsOverLinesComeAsTheyCome)
{
    diskFull();
    log().LogMessage(QStringLiteral("Error X: failed"), QString(), 0, false);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("T72: Error X: failed")});
    EXPECT_TRUE(f.dialogs.calls.isEmpty());
    EXPECT_FALSE(log().stepFailed());
}

// What a step logs after a storage failure follows from it: one box tells
// the failure when the step ends; what it logged before stays; the errors
// still count.
TEST_F(MessageLogSteps, AFailedStepIsToldOnceWhenItEnds)
{
    log().enableSteps();
    {
        // The destructor ends the step, so the box may appear only after the closing brace of this
        // block.
        MessageLog::Step step(log());
        log().LogMessage(QStringLiteral("Warning before"), QString(), 1021, false);
        diskFull();
        EXPECT_TRUE(log().stepFailed());
        log().LogMessage(QStringLiteral("Error Frame_Add: - ") + kFull, QString(), 0, true);
        log().LogMessage(QStringLiteral("Error Modul_propertis_save: - ") + kFull, QString(), 0, true);
        log().LogMessage(QStringLiteral("The file was written"), QString(), 5000, false);
        {
            MessageLog::Step inner(log());  // a command run by the command joins its step
        }
        // The inner step has already ended here. Had it shown the box, the failure would be told
        // while the outer command is still running.
        EXPECT_TRUE(f.dialogs.calls.isEmpty());
    }
    EXPECT_EQ(lines(), QStringList{QStringLiteral("T72: Warning before")});
    EXPECT_EQ(boxes(), QStringList{kFull});
    EXPECT_EQ(f.dialogs.calls[0].buttons, vx::ui::vbOKOnly + vx::ui::vbCritical);
    // Lines held back still count: the warning before, whose switch is on by default, and the two
    // errors make 3. The notice with code 5000 adds nothing.
    EXPECT_EQ(f.state.ErrorCount, 3);
    // The next step starts afresh.
    {
        MessageLog::Step step(log());
        // The failure belongs to the step that ended; without this reset the lines of the next
        // step would be held back too.
        EXPECT_FALSE(log().stepFailed());
        log().LogMessage(QStringLiteral("Error Y"), QString(), 0, false);
    }
    EXPECT_EQ(lines().first(), QStringLiteral("T72: Error Y"));
    EXPECT_EQ(f.dialogs.calls.size(), 1);
}

// The box a step shows itself takes the place of the one due; a box that
// only tells becomes that box, with the reason when its text lacks it;
// questions are asked; a failure nothing logged is told when the step ends.
TEST_F(MessageLogSteps, TheStepsOwnBoxIsItsOneMessage)
{
    log().enableSteps();
    {
        MessageLog::Step step(log());
        diskFull();
        log().LogMessage(QStringLiteral("Error Calc_Modul_price"), QString(), 0, true);
        f.dialogs.queueMsgBox(vx::ui::vbNo);
        // A question is shown even though a failure is waiting, because the code needs the answer.
        // It does not use up the step's one message.
        EXPECT_EQ(log().MsgBoxOrLog(QStringLiteral("Go on?"), vx::ui::vbYesNo), vx::ui::vbNo);
        // This text does not give the reason, so the failure's own text is added after an empty
        // line.
        EXPECT_EQ(log().MsgBoxOrLog(QStringLiteral("The optimization failed: nothing stored."), vx::ui::vbOKOnly),
                  vx::ui::vbOK);
        // The step has had its message, so this box is not shown; the caller still gets vbOK and
        // goes on.
        EXPECT_EQ(log().MsgBoxOrLog(QStringLiteral("Nothing more"), vx::ui::vbOKOnly), vx::ui::vbOK);
    }
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("Go on?"),
                                    QStringLiteral("The optimization failed: nothing stored.\r\n\r\n") + kFull}));
    f.dialogs.calls.clear();
    {
        MessageLog::Step step(log());
        diskFull();
    }
    EXPECT_EQ(boxes(), QStringList{kFull});
    // Neither step leaves a line: the first one's error came after the failure, and the second
    // logged nothing.
    EXPECT_TRUE(lines().isEmpty());
}

// A click whose handler is no command of its own: a command it runs on the
// way (the message window opened by a line it logs) belongs to the click's
// step, and the click's failures give one box however they come.
TEST_F(MessageLogSteps, ACommandRunInsideAClickJoinsItsStep)
{
    log().enableSteps();
    // Opens a step with no Step object to close it. It stays open across the calls below until the
    // input that follows has been dealt with.
    log().beginStep();  // the press
    log().noteStepFailure(QStringLiteral("The settings were not saved."));
    // The command succeeds and returns true, but its end must not end the click's step: the
    // failure noted above is still untold at the next line.
    EXPECT_TRUE(log().runCommand(QStringLiteral("mnu_Message"), [] {}));
    EXPECT_TRUE(f.dialogs.calls.isEmpty()) << boxes().join(u'|').toStdString();
    diskFull();
    // Three failures meet in this step: the settings, the full disk and the module. The box shows
    // this text alone.
    log().tellStepFailure(QStringLiteral("The module was not saved."));
    log().inputArrived();  // the release
    // Lets the event loop run, so that an end of the step that waits for it has happened before
    // the boxes are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("The module was not saved.")});
    // The next click is a step of its own.
    log().beginStep();
    diskFull();
    log().inputArrived();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes().size(), 2);
}

// An event row that cannot be written is no failure of the step: its line
// is shown and no box follows.
TEST_F(MessageLogSteps, AnEventRowThatCannotBeWrittenFailsNoStep)
{
    log().enableSteps();
    {
        MessageLog::Step step(log());
        // Makes writes to the work database fail until the second call lifts it. Both event rows
        // fall into this span, so both are lost while their lines are shown.
        vx::db::failWritesUnder(f.state.WorkDbPath);
        log().LogMessage(QStringLiteral("Error X"), QString(), 0, false);
        log().LogMessage(QStringLiteral("Error Y"), QString(), 0, false);
        vx::db::failWritesUnder(QString());
        EXPECT_FALSE(log().stepFailed());
    }
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("T72: Error Y"), QStringLiteral("T72: Error X")}));
    EXPECT_TRUE(f.dialogs.calls.isEmpty());
    // Rows that failed are not written later either, even now that writing works again.
    EXPECT_EQ(f.eventRows(), 0);
}

// A command that lets a failure escape: a storage failure in the step's box,
// saying what was not done; anything else as its error line.
TEST_F(MessageLogSteps, ACommandsEscapedFailureIsToldAndTheCommandReturns)
{
    log().enableSteps();
    EXPECT_FALSE(log().runCommand(QStringLiteral("mnu_X_Click"), [] {
        throw vx::db::DbError(vx::db::DbError::Kind::Sql, QStringLiteral("no such column"));
    }));
    // A wrong column is a fault of the statement and not of the disk, so it becomes an ordinary
    // error line naming the command, and no box. The 0/0 is the context with no offer or module
    // set.
    EXPECT_EQ(lines().first(), QStringLiteral("T72: Error mnu_X_Click:  - no such column - 0/0"));
    EXPECT_TRUE(f.dialogs.calls.isEmpty());
    EXPECT_FALSE(log().runCommand(QStringLiteral("mnu_Y_Click"), [this] {
        MessageLog::Step inner(log());
        try {
            throw vx::db::DbError(vx::db::DbError::Kind::DiskFull, kFull);
        } catch (...) {
            // Called while the exception is being handled. It is passed only the name and the
            // text, yet the box below also carries the message of the DiskFull error.
            log().commandFailed(QStringLiteral("Y"), QStringLiteral("Y was not done."));
        }
        log().LogMessage(QStringLiteral("Error after"), QString(), 0, false);
        // A second failure in the same step adds neither a line nor a box, as it follows from the
        // first. The one line counted below is still that of mnu_X_Click.
        throw std::runtime_error("after");
    }));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Y was not done.\r\n\r\n") + kFull});
    EXPECT_EQ(lines().size(), 1);
    // A failed command leaves nothing behind that would stop the next one.
    EXPECT_TRUE(log().runCommand(QStringLiteral("mnu_Z_Click"), [] {}));
}

TEST_F(MessageLogTest, DebugFormShowsTheModel)
{
    f.state.FontName = QStringLiteral("DejaVu Sans");
    // Logged before the form exists: the model keeps the line, and the form has to show it as soon
    // as it is built.
    log().LogMessage(QStringLiteral("before"), QString(), 5001, false);
    Debug_form w(f.state, f.log->debugForm());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Message"));
    EXPECT_EQ(w.Message_Text()->toPlainText(), QStringLiteral("T73: before"));
    log().LogMessage(QStringLiteral("after"), QString(), 5001, false);
    // The model ends its lines with CR LF, but the text widget gives plain line feeds back.
    EXPECT_EQ(w.Message_Text()->toPlainText(), QStringLiteral("T73: after\nT73: before"));

    // The form lies along the bottom of the area given. With 15 twips to a pixel, as at 96 dpi, it
    // is 1200 - 30 = 1170 wide and its top is at 900 - 208 = 692.
    w.placeIn(QSize(1200, 900));
    EXPECT_EQ(w.height(), vx::ui::twipsToPixels(2000));
    EXPECT_EQ(w.width(), 1200 - vx::ui::twipsToPixels(450));
    EXPECT_EQ(w.geometry().y(), 900 - vx::ui::twipsToPixels(2000 + 1120));
    EXPECT_EQ(w.Message_Text()->width(), w.width() - vx::ui::twipsToPixels(100));
    // Smaller than the margin around the text, so the subtraction would go below zero; the text's
    // size has to stop at 0.
    w.resize(3, 3);
    EXPECT_EQ(w.Message_Text()->width(), 0);
    EXPECT_EQ(w.Message_Text()->height(), 0);

    w.close();
    // The form is a local object and outlives its closing, so both effects can be checked: the
    // model counts as closed and the text is empty.
    EXPECT_FALSE(f.log->debugForm().isOpen());
    EXPECT_TRUE(w.Message_Text()->toPlainText().isEmpty());
}

}  // namespace

namespace {

TEST(MessageLogQuiet, AnUnwritableStoreShowsNoBox)
{
    vx::test::TempProgramFolder folder;
    // the settings file's folder is a file: every write fails
    const QString blocker = folder.writeFile(QStringLiteral("blocker"), "x");
    vx::settings::SettingsStore store(blocker + QStringLiteral("/settings.ini"));
    vx::ui::ScriptedDialogs dialogs;
    // The settings do have dialogs here, so a box could be shown. That none comes from logging is
    // the log's doing, as the ordinary read at the end of the test shows.
    UserSettings settings(store, &dialogs);
    ProgramState state;
    MessageLog log(state, settings);
    log.LogMessage(QStringLiteral("still reported"), QString(), 1021, false);
    // This state has no language texts, so the line begins with the plain word "Error" instead of
    // a text from the table. The switch could not be stored either, and its default still makes
    // the code an error.
    EXPECT_EQ(log.debugForm().lines().first(), QStringLiteral("Error: still reported"));
    EXPECT_EQ(state.ErrorCount, 1);
    EXPECT_TRUE(dialogs.calls.isEmpty());
    // the ordinary reader reports the failed write of the default
    settings.GetStatusSetting(QStringLiteral("Lang"), 0);
    EXPECT_EQ(dialogs.calls.size(), 1);
}

}  // namespace


namespace {

TEST(DebugFormHost, LivesInAnMdiAreaAndClosingDiscardsItsText)
{
    vx::test::CommonFixture f;
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    DebugFormModel& model = f.log->debugForm();
    Debug_form* w = nullptr;
    // The signal is handled directly, inside LogMessage, so the form exists and w is set by the
    // time that call returns.
    QObject::connect(&model, &DebugFormModel::openRequested, [&] {
        w = new Debug_form(f.state, model);
        QMdiSubWindow* sub = area.addSubWindow(w, Debug_form::kWindowFlags);
        // Closing the sub window also deletes it, and with it the form it contains.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    });
    f.log->LogMessage(QStringLiteral("first"), QString(), 5001, false);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Message_Text()->toPlainText(), QStringLiteral("T73: first"));
    area.closeAllSubWindows();
    EXPECT_FALSE(model.isOpen());
    // The form goes with its sub window, so the old pointer must not be used again. Clearing it
    // also lets the check below prove that the second message opened a new form.
    w = nullptr;
    f.log->LogMessage(QStringLiteral("second"), QString(), 5001, false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Message_Text()->toPlainText(), QStringLiteral("T73: second"));
}

}  // namespace
