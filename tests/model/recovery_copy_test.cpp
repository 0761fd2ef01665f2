// The recovery copy of the open module and its load at the next start,
// including what a crash may leave half-written.

#include "model/editing_fixtures.h"
#include "model/storage_fixtures.h"

#include "common/key_value_text.h"
#include "model/undo_snapshots.h"
#include "platform/db/write_fault.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vx::model;
using vx::test::DemoOffer;
using vx::test::StorageFixture;

namespace {

// The drawing's steps (commands, undo, redo) over a work database that holds
// the recovery copy as well. Each step commits on its own; the copy that
// follows it, as after a release in the drawing window, may never be written
// (the program killed in between) or lose its settings (a full disk).
struct DrawingWithCopy {
    vx::test::EditingSession e{1200, 1400};
    // Members are initialised in the order they stand, so e has to stay above this line: the path
    // is built from its folder.
    QString settingsPath = e.folder.filePath(QStringLiteral("settings.ini"));
    ModuleSession s;

    // Ends with a copy, so every case starts with one on disk. The case "m" never copies by
    // itself; its restart finds the module only through this first one.
    DrawingWithCopy()
    {
        for (const char* t : {"Modul_propertis", "Offerta_propertis"})
            e.db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work).table(QLatin1String(t)));
        e.ctx.V_Beam_Text = QStringLiteral("600");
        s.record.Offerta_id = 7;
        s.record.Modul_id = 1;
        // The same size as the construction in e. Where the copy and the rows disagree, the load
        // takes the size from the rows, as HalfWrittenStateIsReconciled shows.
        s.record.shape.width = 1200;
        s.record.shape.height = 1400;
        copy();
    }
    UndoSnapshots& undo() { return e.session->snapshots(); }
    // Builds the store and the settings anew on each call, as restart() does, so only the
    // database, the file and s carry over. Nothing here puts the undo position of the steps into
    // s, so a restart has to get it from what the steps stored. The save must report success even
    // after fillSettingsDisk().
    void copy()
    {
        vx::settings::SettingsStore store(settingsPath);
        vx::common::UserSettings settings(store, nullptr);
        StorageContext ctx{*e.db, nullptr, settings, {}, {}, {}, nullptr, {}, {}, false, {}};
        EXPECT_TRUE(Modul_propertis_save(ctx, s));
    }
    // The settings file cannot be written from now on (a folder in its place).
    void fillSettingsDisk()
    {
        // The file has to go first, since mkpath fails when a file already has that name. The
        // result is not checked because there may be no file yet; the assertion on the next line
        // decides.
        QFile::remove(settingsPath);
        ASSERT_TRUE(QDir().mkpath(settingsPath));
    }
    // The next start over what is on disk.
    ModuleSession restart()
    {
        // A default session is filled from the database and the settings file alone. The outcome
        // is checked with EXPECT because ASSERT works only in functions that return void.
        vx::settings::SettingsStore store(settingsPath);
        vx::common::UserSettings settings(store, nullptr);
        StorageContext ctx{*e.db, nullptr, settings, {}, {}, {}, nullptr, {}, {}, false, {}};
        ModuleSession next;
        EXPECT_EQ(Modul_propertis_Recovery_load(ctx, next), RecoveryOutcome::Restored);
        return next;
    }
};

// The undo position that comes back is the one of the rows that come back,
// whatever became of the copy after the last step. Steps: m a mullion, f a
// frame into it, u undo, r redo, c the copy, S the settings file full.
TEST(RecoveryCopy, TheUndoPositionComesBackWithTheRowsOfTheLastStep)
{
    // In "mcfcucu" the last copy is taken after the first undo, so it is one step behind when the
    // program is killed. In "mcfcucr" it is also behind, but by a redo. A position taken from the
    // copy instead of the steps would be wrong in both.
    const struct {
        const char* what;
        const char* steps;
    } cases[] = {
        {"a mullion placed, killed before its copy", "m"},
        {"two steps, two undos, killed before the second one's copy", "mcfcucu"},
        {"undone and redone, killed before the redo's copy", "mcfcucr"},
        {"every copy written while the settings file cannot be", "Smcfcuc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder and database for each case; otherwise the steps and the settings folder of
        // one case would leak into the next.
        DrawingWithCopy d;
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
            // The ids are fixed by the order of the steps: the mullion must get 2, and 'f' then
            // addresses 3. So an 'f' in a new case needs an 'm' before it.
            case 'm': ASSERT_EQ(d.e.runner->Beam_V_Add(1, SubBeamV), 2); break;
            case 'f': ASSERT_TRUE(d.e.runner->Frame_Add(3, SubFrame, 0)); break;
            case 'u': ASSERT_TRUE(d.e.session->Working_Undo()); break;
            case 'r': ASSERT_TRUE(d.e.session->Working_Redo()); break;
            case 'c': d.copy(); break;
            case 'S': d.fillSettingsDisk(); break;
            }
            // A fatal failure inside fillSettingsDisk() only leaves that function. This check
            // stops the test as well and names the step.
            ASSERT_FALSE(testing::Test::HasFatalFailure()) << *step;
        }
        // The session in d is still alive, so its undo position in memory is the reference for
        // what the restart reads from disk.
        const ModuleSession next = d.restart();
        EXPECT_EQ(next.UndoPos, d.undo().UndoPos);
        EXPECT_EQ(next.UndoCount, d.undo().UndoCount);
        EXPECT_EQ(next.UnsavedChange, d.undo().UnsavedChange);
        EXPECT_TRUE(d.e.stored().rows == d.e.c().rows);
    }
}

TEST(RecoveryCopy, EveryDemoModuleComesBackAfterARestart)
{
    const DemoOffer o = vx::test::demoOffer();
    for (const auto& m : o.modules) {
        SCOPED_TRACE(m.record.Modul_id);
        StorageFixture f;
        f.openInMemory(m, o);
        f.s.UndoCount = 0;
        ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
        // Taken after the save, so the comparison below covers the load alone.
        const auto rows = f.workingRows();

        ModuleSession next;  // the next start
        // Emptying the session means that whatever is compared below was read back. The settings
        // object stays the same one, unlike in DrawingWithCopy.
        f.s = next;
        EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::Restored);
        EXPECT_EQ(f.s.record, m.record);
        EXPECT_EQ(f.s.offer.Client_name, o.offer.Client_name);
        EXPECT_EQ(f.s.offer.Offerta_Earnest, o.offer.Offerta_Earnest);
        EXPECT_EQ(f.s.offer.Offerta_OutAditionalAccessories, 1);
        EXPECT_EQ(f.s.scheme, o.scheme);
        EXPECT_EQ(f.workingRows(), rows);  // only read
        EXPECT_TRUE(f.display.enabled.contains(12));
        // The lines are never cleared in this test, so neither the save nor the load may have
        // logged anything.
        EXPECT_TRUE(f.lines.isEmpty());
    }
}

TEST(RecoveryCopy, TheCopyHoldsExactlyOneRowOfEachWithItsKeys)
{
    const DemoOffer o = vx::test::demoOffer();
    StorageFixture f;
    f.openInMemory(o.modules[0], o);
    ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
    f.openInMemory(o.modules[1], o);
    // Both saves use the same demo offer, so without a changed name the offer row of the second
    // could not be told from that of the first.
    f.s.offer.Client_name = QStringLiteral("second");
    ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis")).toInt(), 1);
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT Modul_id FROM Modul_propertis")).toInt(), 2);
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT Client_name FROM Offerta_propertis")).toString(),
              QStringLiteral("second"));
    // Counts the '=' signs as a measure of how many pairs the text holds. Storing one more
    // variable, or one fewer, changes the 97 or the 91, and so would an '=' inside a value.
    const QString moduleVars = f.work->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis")).toString();
    const QString offerVars = f.work->scalar(QStringLiteral("SELECT Variables FROM Offerta_propertis")).toString();
    EXPECT_EQ(moduleVars.count(u'='), 97);
    EXPECT_EQ(offerVars.count(u'='), 91);
    EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("Scheme_Dimensions"), -1).toInt(),
              o.modules[1].record.Scheme_Dimensions);
    // The undo position is the steps' to store, with their rows.
    const auto settings = f.settings.GetStatusSettings();
    // Fatal, because the loop below dereferences the optional.
    ASSERT_TRUE(settings.has_value());
    for (const auto& [key, value] : *settings)
        EXPECT_TRUE(key != QStringLiteral("MaxUndoIndex") && key != QStringLiteral("Undo_Index")) << key.toStdString();
}

TEST(RecoveryCopy, LoadCases)
{
    const DemoOffer o = vx::test::demoOffer();
    const auto& m = o.modules[2];
    {
        SCOPED_TRACE("a clean exit: nothing comes back");
        StorageFixture f;
        f.openInMemory(m, o);
        ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
        clearRecoveryCopy(*f.work);
        f.s = ModuleSession{};
        EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::Nothing);
        EXPECT_EQ(f.s.CurOfferId(), 0);
        EXPECT_EQ(f.s.CurModulId(), 0);
    }
    {
        SCOPED_TRACE("rows without a module copy: nothing, the rows stay");
        StorageFixture f;
        f.openInMemory(m, o);
        // No save comes before this, so Working_table has the rows while the copy tables have
        // none.
        f.s = ModuleSession{};
        EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::Nothing);
        EXPECT_EQ(int(f.workingRows().size()), m.construction.size());
        EXPECT_EQ(f.s.CurModulId(), 0);
    }
    {
        SCOPED_TRACE("a copy without its offer row: the construction and module still come back, and it says so");
        StorageFixture f;
        f.openInMemory(m, o);
        ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
        f.work->execute(QStringLiteral("DELETE FROM Offerta_propertis"));
        f.s = ModuleSession{};
        // A marker set before the load: if it survives, the load left the offer in memory alone
        // instead of emptying it.
        f.s.offer.Client_name = QStringLiteral("before");
        EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::WithoutOffer);
        EXPECT_EQ(f.s.record, m.record);
        EXPECT_EQ(f.s.offer.Client_name, QStringLiteral("before"));
        EXPECT_TRUE(f.logged(QStringLiteral("[Module_storage 1]")));
        EXPECT_EQ(f.display.caption, moduleCaption(f.ctx.langText, m.record.Offerta_id, m.record.Modul_id));
    }
    {
        SCOPED_TRACE("the offer copy names another offer: the offer's id wins in the end");
        StorageFixture f;
        f.openInMemory(m, o);
        ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
        // The module copy keeps its own Offerta_id, so the two copies now disagree. The 77 has to
        // reach both the current offer id and the text of panel 1.
        f.work->execute(QStringLiteral("UPDATE Offerta_propertis SET Offerta_id = 77"));
        f.s = ModuleSession{};
        EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::Restored);
        EXPECT_EQ(f.s.CurOfferId(), 77);
        EXPECT_EQ(f.display.panels.value(1), QStringLiteral("[Propertis_Offerta_Form 46]77"));
        EXPECT_EQ(f.display.panels.value(2), QStringLiteral("[File 1]3"));
    }
    {
        SCOPED_TRACE("a bad copy: logged, nothing changed");
        StorageFixture f;
        f.openInMemory(m, o);
        ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
        // A Null in a required number makes the load fail. The record compared below must still
        // equal a default one, so no fields read before the failure may stay behind.
        f.work->execute(QStringLiteral("UPDATE Modul_propertis SET X_Dim = NULL"));
        f.s = ModuleSession{};
        EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::Failed);
        EXPECT_TRUE(f.logged(QStringLiteral("Error Modul_propertis_Recovery_load:  - ")));
        EXPECT_EQ(f.s.record, ModuleRecord{});
    }
    {
        SCOPED_TRACE("Y_Dim 0 keeps the scale at 1");
        StorageFixture f;
        f.openInMemory(vx::test::bareModule(), o);
        ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
        // Both heights have to be 0. With Y_Dim alone set to 0, the height would come back from
        // the rows.
        f.work->execute(QStringLiteral("UPDATE Working_table SET Real_y_down = 0"));
        f.work->execute(QStringLiteral("UPDATE Modul_propertis SET Y_Dim = 0"));
        f.s = ModuleSession{};
        EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::Restored);
        EXPECT_EQ(f.s.DrawScale, 1);
    }
}

TEST(RecoveryCopy, HalfWrittenStateIsReconciled)
{
    const DemoOffer o = vx::test::demoOffer();
    StorageFixture f;
    const auto& m = o.modules[2];
    f.openInMemory(m, o);
    f.s.record.Id_Counter = 3;              // behind the rows
    f.s.record.shape.width = 1000;          // the rows were widened after the copy
    ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
    UndoSnapshots undo;
    undo.Working_Snapshot(*f.work);
    undo.Working_Snapshot(*f.work);
    // Makes sure the second snapshot is really there; the 2 expected below rests on it.
    ASSERT_TRUE(f.work->tableExists(UndoSnapshots::tableName(2)));
    // Position 4 of 5 with nothing unsaved. The load cuts both numbers to the 2 snapshots that
    // exist and turns the flag to true, since the current rows match neither of them.
    storeUndoPosition(*f.work, {4, 5, false});  // but only two snapshots were kept

    f.s = ModuleSession{};
    EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::Restored);
    // The counter must be past the highest id in use: the stored 3 would hand out ids that rows
    // already have.
    EXPECT_EQ(f.s.record.Id_Counter, m.construction.rows.rbegin()->first + 1);
    EXPECT_EQ(f.s.record.shape.width, 2400);
    EXPECT_EQ(f.s.record.shape.height, 1500);
    EXPECT_EQ(f.s.UndoCount, 2);
    EXPECT_EQ(f.s.UndoPos, 2);
    EXPECT_TRUE(f.s.UnsavedChange) << "the rows are in neither snapshot: the first undo keeps them";
}

TEST(RecoveryCopy, AnUndoPositionThatIsNoneReadsAsNone)
{
    const DemoOffer o = vx::test::demoOffer();
    // Each set of values is Undo_Index, MaxUndoIndex, UnsavedChange. The first four have the flag
    // at 1, yet false is expected, so one bad number discards the whole position and not just
    // itself. 9999999999 is above 2147483647, the largest 32-bit value.
    const struct {
        const char* what;
        const char* values;
    } cases[] = {
        {"no number", "'x', 1, 1"},
        {"below 0", "-3, 1, 1"},
        {"beyond the count", "2, 1, 1"},
        {"beyond a long", "1, 9999999999, 1"},
        {"nothing", "NULL, NULL, NULL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StorageFixture f;
        f.openInMemory(o.modules[0], o);
        ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
        UndoSnapshots undo;
        // One snapshot does exist, so the count of 0 below comes from the rejected position and
        // not from a lack of snapshots.
        undo.Working_Snapshot(*f.work);
        f.work->execute(QStringLiteral("DROP TABLE Undo_Position"));
        // Columns without a type take the text 'x', a Null or an oversized number as they are.
        f.work->execute(QStringLiteral("CREATE TABLE Undo_Position (Id INTEGER PRIMARY KEY, Undo_Index, MaxUndoIndex, "
                                       "UnsavedChange)"));
        f.work->execute(QStringLiteral("INSERT INTO Undo_Position VALUES (1, %1)").arg(QLatin1String(c.values)));
        f.s = ModuleSession{};
        EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::Restored);
        EXPECT_EQ(f.s.UndoCount, 0);
        EXPECT_EQ(f.s.UndoPos, 0);
        EXPECT_FALSE(f.s.UnsavedChange);
    }
}

TEST(RecoveryCopy, AFailedCopyKeepsThePreviousOne)
{
    const DemoOffer o = vx::test::demoOffer();
    StorageFixture f;
    f.openInMemory(o.modules[0], o);
    ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
    const vx::test::Rows before = f.recoveryState();
    f.openInMemory(o.modules[1], o);
    bool saved = false;
    int64_t n = 1;
    // Makes the first write fail, then the second, and so on, until the save has fewer writes than
    // n and succeeds. If it did four writes, n = 1 to 4 would fail and n = 5 would end the loop.
    // The limit of 1000 stops a save that never succeeds, and the check of saved after the loop
    // reports it.
    for (; n < 1000; ++n) {
        // Cleared in each round, so the error looked for below belongs to this failure and not to
        // an earlier one.
        f.lines.clear();
        vx::db::failNthWrite(n);
        saved = Modul_propertis_save(f.ctx, f.s);
        // Switched off before anything else touches the database, so a fault that was not reached
        // cannot hit a later write.
        vx::db::failNthWrite(0);
        if (saved)
            break;
        SCOPED_TRACE(n);
        EXPECT_EQ(f.recoveryState(), before);
        EXPECT_TRUE(f.logged(QStringLiteral("Error Modul_propertis_save:  - ")));
    }
    EXPECT_TRUE(saved);
    EXPECT_GE(n, 4);  // two deletes and two rows at least
    EXPECT_NE(f.recoveryState(), before);
}

}  // namespace
