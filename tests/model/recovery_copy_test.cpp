// The recovery copy of the open module and its load at the next start,
// including what a crash may leave half-written.

#include "model/storage_fixtures.h"

#include "common/key_value_text.h"
#include "model/undo_snapshots.h"
#include "platform/db/write_fault.h"

#include <gtest/gtest.h>

using namespace vx::model;
using vx::test::DemoOffer;
using vx::test::StorageFixture;

namespace {

TEST(RecoveryCopy, EveryDemoModuleComesBackAfterARestart)
{
    const DemoOffer o = vx::test::demoOffer();
    for (const auto& m : o.modules) {
        SCOPED_TRACE(m.record.Modul_id);
        StorageFixture f;
        f.openInMemory(m, o);
        f.s.UndoCount = 0;
        ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
        const auto rows = f.workingRows();

        ModuleSession next;  // the next start
        f.s = next;
        EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::Restored);
        EXPECT_EQ(f.s.record, m.record);
        EXPECT_EQ(f.s.offer.Client_name, o.offer.Client_name);
        EXPECT_EQ(f.s.offer.Offerta_Earnest, o.offer.Offerta_Earnest);
        EXPECT_EQ(f.s.offer.Offerta_OutAditionalAccessories, 1);
        EXPECT_EQ(f.s.scheme, o.scheme);
        EXPECT_EQ(f.workingRows(), rows);  // only read
        EXPECT_TRUE(f.display.enabled.contains(12));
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
    f.s.offer.Client_name = QStringLiteral("second");
    f.s.UndoCount = 4;
    f.s.UndoPos = 3;
    ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis")).toInt(), 1);
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT Modul_id FROM Modul_propertis")).toInt(), 2);
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT Client_name FROM Offerta_propertis")).toString(),
              QStringLiteral("second"));
    const QString moduleVars = f.work->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis")).toString();
    const QString offerVars = f.work->scalar(QStringLiteral("SELECT Variables FROM Offerta_propertis")).toString();
    EXPECT_EQ(moduleVars.count(u'='), 97);
    EXPECT_EQ(offerVars.count(u'='), 91);
    EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("MaxUndoIndex"), -1).toInt(), 4);
    EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("Undo_Index"), -1).toInt(), 3);
    EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("Scheme_Dimensions"), -1).toInt(),
              o.modules[1].record.Scheme_Dimensions);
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
    f.s.UndoCount = 5;                      // but only two snapshots were kept
    f.s.UndoPos = 4;
    ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
    UndoSnapshots undo;
    undo.Working_Snapshot(*f.work);
    undo.Working_Snapshot(*f.work);
    ASSERT_TRUE(f.work->tableExists(UndoSnapshots::tableName(2)));

    f.s = ModuleSession{};
    EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::Restored);
    EXPECT_EQ(f.s.record.Id_Counter, m.construction.rows.rbegin()->first + 1);
    EXPECT_EQ(f.s.record.shape.width, 2400);
    EXPECT_EQ(f.s.record.shape.height, 1500);
    EXPECT_EQ(f.s.UndoCount, 2);
    EXPECT_EQ(f.s.UndoPos, 2);
}

TEST(RecoveryCopy, UndoCountersThatAreNoNumbersReadAsNone)
{
    const DemoOffer o = vx::test::demoOffer();
    StorageFixture f;
    f.openInMemory(o.modules[0], o);
    ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
    f.settings.SaveStatusSetting(QStringLiteral("MaxUndoIndex"), QStringLiteral("x"));
    f.settings.SaveStatusSetting(QStringLiteral("Undo_Index"), QStringLiteral("-3"));
    f.s = ModuleSession{};
    EXPECT_EQ(Modul_propertis_Recovery_load(f.ctx, f.s), RecoveryOutcome::Restored);
    EXPECT_EQ(f.s.UndoCount, 0);
    EXPECT_EQ(f.s.UndoPos, 0);
}

TEST(RecoveryCopy, AFailedCopyKeepsThePreviousOne)
{
    const DemoOffer o = vx::test::demoOffer();
    StorageFixture f;
    f.openInMemory(o.modules[0], o);
    f.s.UndoCount = 1;
    ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
    const vx::test::Rows before = f.recoveryState();
    f.openInMemory(o.modules[1], o);
    f.s.UndoCount = 7;
    bool saved = false;
    int64_t n = 1;
    for (; n < 1000; ++n) {
        f.lines.clear();
        vx::db::failNthWrite(n);
        saved = Modul_propertis_save(f.ctx, f.s);
        vx::db::failNthWrite(0);
        if (saved)
            break;
        SCOPED_TRACE(n);
        EXPECT_EQ(f.recoveryState(), before);
        EXPECT_TRUE(f.logged(QStringLiteral("Error Modul_propertis_save:  - ")));
        EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("MaxUndoIndex"), -1).toInt(), 1);
    }
    EXPECT_TRUE(saved);
    EXPECT_GE(n, 4);  // two deletes and two rows at least
    EXPECT_NE(f.recoveryState(), before);
}

}  // namespace
