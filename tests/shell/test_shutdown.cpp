// The shutdown over a started workstation: work tables emptied, snapshots
// dropped, settings backed up, old events purged, the work database
// compacted without losing what it keeps; and the question about a changed
// module on the way out.

#include "program_fixture.h"

#include "common/settings_backup.h"
#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "shell/rep_comp.h"
#include "shell/main_commands.h"
#include "shell/shutdown.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace vx::shell;
using namespace vx::shell::test;
using vx::db::Database;

namespace {

// Tests here run a whole program from the fixture, shut it down, and then judge the result by the
// program state, the stored settings and the files left on disk. State and settings can still be
// read after the program has ended.
class Shutdown : public ProgramFixture {
protected:
    // Dereferences the pointer in the program state, so it may be called only between a successful
    // start and the shutdown, which clears WorkDb. After a restart the reference has to be fetched
    // again.
    Database& work() { return *program->state().WorkDb; }
    // The table name is joined into the statement because SQL cannot bind an identifier as a
    // parameter, so pass fixed names only. The database is an argument so that the same count
    // works on the running program's handle and on a file opened again after the shutdown.
    int count(Database& db, const QString& table)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

// The answers come from plain fields, so a test's save callback can change what the program sees
// the next time it asks unsaved(). By default the module is unsaved and not locked.
struct FakeModule : OpenModule {
    bool isUnsaved = true;
    bool isLocked = false;
    bool unsaved() const override { return isUnsaved; }
    bool locked() const override { return isLocked; }
};

// Fills the work database with rows that must go and rows that must stay, ends the program, then
// opens the file afresh to see what is really stored rather than what a live handle would report.
TEST_F(Shutdown, EmptiesTheWorkTablesAndCompactsTheWorkDatabaseWithoutLosingWhatItKeeps)
{
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Database& db = work();
    {
        auto tx = db.transaction();
        // 3000 rows of 200 characters put at least 600,000 characters into ReportTotal. Once the
        // table is emptied that space is free, which makes the later size comparison a real test
        // of the compaction.
        const QString filler(200, QLatin1Char('x'));
        for (int i = 0; i < 3000; ++i)
            db.execute(QStringLiteral("INSERT INTO ReportTotal (s0, s1) VALUES (?, ?)"), {QString::number(i), filler});
        // One option with a known value shows that the rows survive with their contents, which the
        // row count alone would not prove.
        db.execute(QStringLiteral("INSERT INTO options (ID, Value) VALUES (?, ?)"), {4, QStringLiteral("kept")});
        db.execute(QStringLiteral("INSERT INTO Working_table (Id) VALUES (?)"), {1});
        // Two numbered copies, with one digit and with two, give the shutdown snapshots to drop.
        db.execute(QStringLiteral("CREATE TABLE Working_Table1 AS SELECT * FROM Working_table"));
        db.execute(QStringLiteral("CREATE TABLE Working_Table12 AS SELECT * FROM Working_table"));
        // The two log rows lie 30 days and 1 day back, on either side of the age at which events
        // are purged. The exact limit is not tested here.
        db.execute(QStringLiteral("INSERT INTO ErrorLog (evdate, Message) VALUES (?, ?)"),
                   {QDateTime::currentDateTime().addDays(-30), QStringLiteral("old")});
        db.execute(QStringLiteral("INSERT INTO ErrorLog (evdate, Message) VALUES (?, ?)"),
                   {QDateTime::currentDateTime().addDays(-1), QStringLiteral("recent")});
        tx.commit();
    }
    // Counted after the insert, so the number includes the "kept" row. Were it 0, the comparison
    // after the shutdown would also pass for an emptied table.
    const int options = count(db, QStringLiteral("options"));
    ASSERT_GT(options, 0);
    // The recordsets opened by the start are let go, and ErrorLog is opened again after the
    // commit, so the shutdown has to cope with a recordset that is still open on a table it
    // purges.
    program->state().OptionsRs.reset();
    program->state().ErrorLogRs.reset();
    program->state().ErrorLogRs = db.openRecordset(QStringLiteral("ErrorLog"));
    // Committed pages may still be in the write-ahead log and not yet in the main file, so both
    // sizes are added. QFileInfo gives 0 for a log that does not exist.
    const qint64 sizeBefore = QFileInfo(program->state().WorkDbPath).size()
                              + QFileInfo(program->state().WorkDbPath + QStringLiteral("-wal")).size();

    program->exitProgram(false);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(program->ended());
    EXPECT_FALSE(program->state().WorkDb);
    EXPECT_EQ(setting(QStringLiteral("Program started")), QLatin1String("0"));
    EXPECT_FALSE(setting(QStringLiteral("VexlanWidth")).isEmpty());
    // The backup names are worked out from the utility folder and the first-start stamp, by the
    // same function the program offers, so the test does not repeat the naming rule.
    const vx::common::SettingsBackupFiles backup =
        vx::common::settingsBackupFiles(program->state().utilFolder(), program->state().DateFirstStart);
    EXPECT_TRUE(QFileInfo::exists(backup.txt));
    EXPECT_TRUE(QFileInfo::exists(backup.reg));

    const QString path = program->state().WorkDbPath;
    EXPECT_TRUE(vx::db::checkIntegrity(path));
    EXPECT_LT(QFileInfo(path).size(), sizeBefore);
    // A log file may remain if it is empty. One with content would mean that the main file
    // measured above is not the whole database.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")) && QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    auto again = Database::open(path);
    EXPECT_EQ(count(*again, QStringLiteral("ReportTotal")), 0);
    EXPECT_EQ(count(*again, QStringLiteral("Working_table")), 0);
    EXPECT_EQ(count(*again, QStringLiteral("Modul_propertis")), 0);
    EXPECT_EQ(count(*again, QStringLiteral("options")), options);
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT Value FROM options WHERE ID = ?"), {4}).toString(), QLatin1String("kept"));
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT COUNT(*) FROM ErrorLog WHERE Message = 'recent'")).toInt(), 1);
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT COUNT(*) FROM ErrorLog WHERE Message = 'old'")).toInt(), 0);
    // Goes through the tables that are really there instead of asking for the two names created
    // above, so a snapshot made by the shutdown itself would be noticed too.
    for (const QString& t : again->tableNames())
        EXPECT_FALSE(MainShutdown::isSnapshotTable(t)) << t.toStdString();
    // The snapshots differ from this table by their number, so dropping them must not take the
    // table as well. The zero count above needs it to exist.
    EXPECT_TRUE(again->tableExists(QStringLiteral("Working_table")));

    // Ending twice (the window closing after Exit) runs nothing more.
    program->exitProgram(true);
    EXPECT_EQ(quits, 1);
}

// Needs no program, since the name test is a static function. The digits are required and must end
// the name: "working_table27" passes in any letter case, "Working_table" has no digits, and
// "Working_Table1x" has a letter after them.
TEST(ShutdownNames, OnlyNumberedCopiesAreSnapshots)
{
    EXPECT_TRUE(MainShutdown::isSnapshotTable(QStringLiteral("Working_Table1")));
    EXPECT_TRUE(MainShutdown::isSnapshotTable(QStringLiteral("working_table27")));
    EXPECT_FALSE(MainShutdown::isSnapshotTable(QStringLiteral("Working_table")));
    EXPECT_FALSE(MainShutdown::isSnapshotTable(QStringLiteral("Working_Table1x")));
}

TEST_F(Shutdown, ACompactionThatFailsKeepsTheFileAndSaysSo)
{
    // A complete start is needed here because it leaves the work database open, and that open
    // handle is what makes the compaction fail.
    ASSERT_EQ(start(), StartOutcome::Loaded);
    const QString path = program->state().WorkDbPath;
    // A temporary file from an earlier attempt is put in the way. It has to be gone afterwards
    // even though this compaction fails as well.
    folder.writeFile(QStringLiteral("compac.tmp"), "left over");
    const QStringList before = fileHashes(path);
    // The open work database holds the file: the compaction cannot have it.
    EXPECT_FALSE(Rep_Comp(program->context(), path));
    EXPECT_EQ(fileHashes(path), before);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("compac.tmp"))));
    ASSERT_FALSE(logged().isEmpty());
    // The expected words are looked up by number in the program's own texts, so the test does not
    // depend on their wording.
    EXPECT_TRUE(logged().first().contains(mainText(program->context(), 76))) << logged().first().toStdString();
}

// The start-up compacts the work database before it reads the language
// texts: a compaction the full disk stops is told in one line that says
// what it is and why, with no carriage returns that the message window
// shows as lines of their own (":", a number) and no number of the layer's.
TEST_F(Shutdown, ACompactionOnAFullDiskAtStartIsOneLineThatSaysSo)
{
    prepareFolder();
    // The program is made but not started, so the failure comes from the disk fault and not from a
    // work database held open, as in the test before.
    make();
    const QString work = folder.filePath(QStringLiteral("Zova2017.mdb"));
    vx::db::failWritesUnder(folder.path(), vx::db::DbError::Kind::DiskFull);
    const bool compacted = Rep_Comp(program->context(), work);
    // Called before the first expectation, so that an assertion which leaves the test early cannot
    // skip it and let the simulated fault reach later tests.
    vx::db::failWritesUnder(QString());
    EXPECT_FALSE(compacted);
    ASSERT_EQ(logged().size(), 1);
    const QString line = logged().first();
    // Only the beginning is compared: what failed, then why. The rest of the reason may change
    // without breaking the test.
    EXPECT_TRUE(line.startsWith(QStringLiteral("Error: The work database could not be repaired and compacted. "
                                               "The disk is full: the database")))
        << line.toStdString();
    EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("Error number"))) << line.toStdString();
}

// Runs eight cases through two ways out, the Exit menu command and the closing of the window,
// sixteen passes in all. Both ways must ask the same question, save under the same conditions and
// end the program equally often.
TEST_F(Shutdown, LeavingWithAnUnsavedModuleAsksFirstAndCancelKeepsTheProgram)
{
    const struct {
        const char* name;
        // These describe the module before leaving: whether its ids are set, whether it has
        // changes, and whether it is locked.
        bool open, unsaved, locked;
        int answer;  // 0: no question expected
        bool saves;  // a save stores the module
        // Whether the first attempt to leave ends the program. It is false after Cancel, and also
        // after a Yes whose save did not store the module.
        bool ended;
    } cases[] = {
        {"unsaved, answered Yes", true, true, false, vx::ui::vbYes, true, true},
        {"unsaved, answered Yes, not stored", true, true, false, vx::ui::vbYes, false, false},
        {"unsaved, answered No", true, true, false, vx::ui::vbNo, true, true},
        {"unsaved, answered Cancel", true, true, false, vx::ui::vbCancel, true, false},
        {"nothing unsaved", true, false, false, 0, true, true},
        // Its changes are kept only by Save as: asked in words of their own.
        {"locked, answered No", true, true, true, vx::ui::vbNo, true, true},
        {"locked, answered Cancel", true, true, true, vx::ui::vbCancel, true, false},
        {"no module open", false, true, false, 0, true, true},
    };
    for (bool throughWindowSystem : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (throughWindowSystem ? ", the window closed" : ", Exit"));
            // Every pass needs a fresh start, because the pass before has ended its program, if
            // need be by the second close further down.
            ASSERT_EQ(start(), StartOutcome::Loaded);
            program->window().show();
            FakeModule module;
            module.isUnsaved = c.unsaved;
            module.isLocked = c.locked;
            int saves = 0;
            // The program keeps the address of a local module and a callback that refers to locals
            // of this pass. Both must live until the program has ended, which is why a cancelled
            // pass is still brought to an end before the scope closes.
            program->setOpenModule(&module, [&] {
                ++saves;
                // A save that fails leaves the module unsaved. The program therefore has to ask
                // unsaved() again after the callback and must not take the call itself for
                // success.
                module.isUnsaved = !c.saves;
            });
            // An id of 0 means that no module is open. The last case keeps unsaved at true with
            // both ids 0 and expects no question, so the ids are decisive.
            program->state().CurOfferId = c.open ? 3 : 0;
            program->state().CurModulId = c.open ? 4 : 0;
            dialogs.calls.clear();
            if (c.answer)
                dialogs.queueMsgBox(c.answer);
            // The fixture's counter goes on over the passes, so a pass is judged by the
            // difference.
            const int quitsBefore = quits;

            if (throughWindowSystem)
                program->window().close();
            else
                program->window().model().runMenuCommand(QStringLiteral("mnu_exit"));
            // A locked module has a question of its own; the others use main text 75.
            const int question = c.locked ? kTextLockedModuleQuestion : 75;
            EXPECT_EQ(messages(), c.answer ? QStringList{mainText(program->context(), question)} : QStringList{});
            // One save is expected for Yes on an unlocked module and none otherwise. "unsaved,
            // answered Yes, not stored" still counts 1, since the save was tried.
            EXPECT_EQ(saves, c.answer == vx::ui::vbYes && !c.locked ? 1 : 0);
            EXPECT_EQ(program->ended(), c.ended);
            EXPECT_EQ(quits - quitsBefore, c.ended ? 1 : 0);
            // An answer left in the queue would mean that the expected question was never asked.
            EXPECT_EQ(dialogs.pendingAnswers(), 0);
            if (!c.ended) {
                // The program runs on as it was: its window, its databases and the module.
                EXPECT_TRUE(program->window().isVisible());
                EXPECT_NE(program->state().WorkDb, nullptr);
                EXPECT_EQ(program->state().CurModulId, 4);
                EXPECT_NE(setting(QStringLiteral("Program started")), QLatin1String("0"));
                // Closed again, the window asks again and No ends the program.
                dialogs.queueMsgBox(vx::ui::vbNo);
                program->window().close();
                // The recorded calls were not cleared after the first attempt, so the two entries
                // are the cancelled question and the one just answered with No.
                EXPECT_EQ(messages().size(), 2);
                EXPECT_TRUE(program->ended());
                EXPECT_EQ(quits - quitsBefore, 1);
                EXPECT_FALSE(program->window().isVisible());
            }
        }
    }
}

// Goes through the real close event of the window, where other tests call exitProgram directly.
TEST_F(Shutdown, ClosingTheWindowRunsTheShutdownOnce)
{
    prepareFolder();
    setSetting(QStringLiteral("InfoForm_Show"), QStringLiteral("0"));  // not opened by the start
    ASSERT_EQ(start(), StartOutcome::Loaded);
    // Set to 1 after the start, so the 0 found at the end must have been written by the closing.
    setSetting(QStringLiteral("InfoForm_Show"), QStringLiteral("1"));
    program->window().show();
    program->window().close();
    EXPECT_TRUE(program->ended());
    EXPECT_EQ(quits, 1);
    // The information window was not open.
    EXPECT_EQ(setting(QStringLiteral("InfoForm_Show")), QLatin1String("0"));
    EXPECT_EQ(setting(QStringLiteral("Program started")), QLatin1String("0"));
}

TEST_F(Shutdown, ClosingTheWindowRecordsWhetherTheInformationWindowWasOpen)
{
    const struct {
        const char* name;
        bool throughWindow, infoOpen;
        // For the close box the value before is the opposite of the one expected, so a missing
        // write shows. For the menu Exit it contradicts the real state of the window, so an
        // unwanted write shows.
        const char* before;
        const char* after;
    } cases[] = {
        {"close box, window open", true, true, "0", "1"},
        {"close box, window closed", true, false, "1", "0"},
        {"menu Exit, window open", false, true, "0", "0"},  // the setting stays as it was
        {"menu Exit, window closed", false, false, "1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareFolder();
        setSetting(QStringLiteral("InfoForm_Show"), QStringLiteral("0"));  // not opened by the start
        ASSERT_EQ(start(), StartOutcome::Loaded);
        if (c.infoOpen) {
            // A plain widget is enough, because it carries the object name InfoForm and is shown
            // in the window area. The area's subwindow takes ownership, so the test does not
            // delete it.
            auto* info = new QWidget;
            info->setObjectName(QStringLiteral("InfoForm"));
            program->window().mdiArea()->addSubWindow(info)->show();
        }
        // Written after the start and after the window is opened, so neither of them can change
        // the value the shutdown finds.
        setSetting(QStringLiteral("InfoForm_Show"), QString::fromLatin1(c.before));
        program->exitProgram(c.throughWindow);
        EXPECT_TRUE(program->ended());
        EXPECT_EQ(setting(QStringLiteral("InfoForm_Show")), QLatin1String(c.after));
    }
}

TEST_F(Shutdown, AfterANormalShutdownTheNextStartBringsNoModuleBack)
{
    ASSERT_EQ(start(), StartOutcome::Loaded);
    // A row in Working_table is what a module left open would leave behind. The shutdown has to
    // remove it, or the second start on the same folder would find it.
    work().execute(QStringLiteral("INSERT INTO Working_table (Id) VALUES (?)"), {1});
    program->exitProgram(false);
    ASSERT_EQ(start(), StartOutcome::Loaded);
    EXPECT_EQ(count(work(), QStringLiteral("Working_table")), 0);
}

}  // namespace
