// A program killed at any point comes back at its next start with the rows
// and the undo position of one and the same step; killed in a step that
// puts another module into the work database (an open, a new module, a
// run's keep, open and put back), with the module before or after the step
// whole; a clean exit brings nothing back.

#include "support/test_paths.h"
#include "model/crash_script.h"
#include "model/storage_fixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::model;
using namespace vx::test::crash;

namespace {

struct Child {
    QProcess p;
    QList<int> done;
    bool holding = false;

    Child(const QString& folder, const QStringList& args)
    {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(vx::test::storageCrashProgram(), QStringList{folder} + args);
        EXPECT_TRUE(p.waitForStarted(30000));
    }
    // Reads lines until one starts with prefix (or the program ends).
    bool waitFor(const QByteArray& prefix)
    {
        for (;;) {
            while (p.canReadLine()) {
                const QByteArray line = p.readLine().trimmed();
                if (line.startsWith("done "))
                    done << line.mid(5).toInt();
                if (line == "holding")
                    holding = true;
                if (line.startsWith(prefix))
                    return true;
            }
            if (p.state() == QProcess::NotRunning || !p.waitForReadyRead(30000)) {
                if (p.canReadLine())
                    continue;
                return false;
            }
        }
    }
    void kill()
    {
        p.kill();  // SIGKILL
        p.waitForFinished(30000);
        while (p.canReadLine()) {
            const QByteArray line = p.readLine().trimmed();
            if (line.startsWith("done "))
                done << line.mid(5).toInt();
        }
    }
    int last() const { return done.isEmpty() ? -1 : done.last(); }
};

// The script's state after each step, from a run of its own.
const std::vector<AfterStep>& ref()
{
    static QTemporaryDir dir;
    static const std::vector<AfterStep> steps = reference(dir.path());
    return steps;
}

// A module's record as a start shows it: with the dates the offers database
// holds for it, where it holds it (a kill may have cut the copy off after the
// save that dated it).
ModuleRecord withStoredDates(Folder& f, ModuleRecord r)
{
    auto rs = f.offers->openRecordset(QStringLiteral("SELECT * FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                                      vx::db::RecordsetType::Snapshot, {r.Offerta_id, r.Modul_id});
    if (!rs->eof()) {
        const ModuleRecord stored = readModuleRecord(*rs);
        r.crdate = stored.crdate;
        r.moddate = stored.moddate;
    }
    return r;
}

// The next start over what the killed program left, whose last completed
// step was last: the rows of a committed step with that step's undo
// position (the step after the last may have committed before its copy),
// and the module of the last copy written.
void expectRestored(const QString& folder, int last)
{
    ASSERT_EQ(int(ref().size()), kStepCount + 1);
    Folder f(folder);
    ModuleSession s;
    const RecoveryOutcome outcome = Modul_propertis_Recovery_load(*f.ctx, s);
    if (last < 0) {
        EXPECT_EQ(outcome, RecoveryOutcome::Nothing);
        return;
    }
    ASSERT_EQ(outcome, RecoveryOutcome::Restored);
    Construction rows;
    loadWorkingTable(*f.work, rows);
    auto matches = [&](int j) {
        const AfterStep& a = ref()[j];
        return rows.rows == a.rows && s.UndoPos == a.UndoPos && s.UndoCount == a.UndoCount &&
               s.UnsavedChange == a.UnsavedChange;
    };
    const int committed = matches(last) ? last : last < kStepCount && matches(last + 1) ? last + 1 : -1;
    ASSERT_GE(committed, 0) << "rows and undo position of no one step: undo " << s.UndoPos << " of " << s.UndoCount
                            << (s.UnsavedChange ? " unsaved" : "");
    // The counter follows the rows; the rest is the copy's.
    ModuleRecord record = s.record;
    EXPECT_GT(record.Id_Counter, rows.rows.rbegin()->first);
    record.Id_Counter = ref()[last].record.Id_Counter;
    ModuleRecord next = s.record;
    next.Id_Counter = ref()[committed].record.Id_Counter;
    EXPECT_TRUE(record == withStoredDates(f, ref()[last].record) || next == withStoredDates(f, ref()[committed].record))
        << s.record.comment.toStdString();
    const State opening = opened();
    EXPECT_EQ(s.offer.Client_name, opening.s.offer.Client_name);
    EXPECT_EQ(s.scheme, opening.s.scheme);
}

// The next start after a kill inside step k, which puts another module into
// the work database: the module before the step or the one after it, with
// its rows, record, offer and undo position together (the position counts
// only snapshot tables that are there). While a run has other modules
// open, the module it kept.
void expectOneModuleWhole(const QString& folder, int k)
{
    Folder f(folder);
    ModuleSession s;
    ASSERT_EQ(Modul_propertis_Recovery_load(*f.ctx, s), RecoveryOutcome::Restored);
    Construction rows;
    loadWorkingTable(*f.work, rows);
    for (int j : {k - 1, k}) {
        const AfterStep& a = ref()[j];
        if (rows.rows == a.rows && s.record == withStoredDates(f, a.record) && s.offer.Client_name == a.client &&
            s.UndoPos == a.UndoPos && s.UndoCount == a.UndoCount && s.UnsavedChange == a.UnsavedChange)
            return;
    }
    auto same = [&](int j) {
        const AfterStep& a = ref()[j];
        return QStringLiteral("rows %1, record %2, undo %3")
            .arg(rows.rows == a.rows)
            .arg(s.record == withStoredDates(f, a.record))
            .arg(s.UndoPos == a.UndoPos && s.UndoCount == a.UndoCount && s.UnsavedChange == a.UnsavedChange)
            .toStdString();
    };
    ADD_FAILURE() << "a mix: as before the step " << same(k - 1) << "; as after it " << same(k) << " (undo "
                  << s.UndoPos << " of " << s.UndoCount << ", offer " << s.CurOfferId() << ", module "
                  << s.CurModulId() << ")";
}

TEST(CrashRecovery, KilledBetweenStepsRestoresTheLastOne)
{
    for (int k : {0, 1, 4, 5, 6, 11, 14, 16, 17, 19, kStepCount}) {
        SCOPED_TRACE(k);
        QTemporaryDir dir;
        Child child(dir.path(), {QStringLiteral("step")});
        ASSERT_TRUE(child.waitFor("done 0"));
        for (int i = 1; i <= k; ++i) {
            child.p.write("\n");
            ASSERT_TRUE(child.waitFor(QStringLiteral("done %1").arg(i).toLatin1()));
        }
        child.kill();
        ASSERT_EQ(child.last(), k);
        expectRestored(dir.path(), k);
    }
}

TEST(CrashRecovery, KilledInsideAStepOrBeforeItsCopyRestoresAWholeStep)
{
    // Inside each step's transaction, and between its commit and its copy.
    ASSERT_EQ(int(ref().size()), kStepCount + 1);
    for (int k = 1; k <= kStepCount; ++k) {
        if (isModuleStep(kSteps[k - 1]) || isNumbersStep(kSteps[k - 1]))
            continue;
        for (int64_t w : {ref()[k].stepWrites + 1, ref()[k].copyWrites}) {
            SCOPED_TRACE(QStringLiteral("step %1 (%2), write %3").arg(k).arg(QLatin1Char(kSteps[k - 1])).arg(w).toStdString());
            QTemporaryDir dir;
            Child child(dir.path(), {QStringLiteral("hold"), QString::number(w)});
            ASSERT_TRUE(child.waitFor("holding"));
            child.kill();
            EXPECT_EQ(child.last(), k - 1);
            expectRestored(dir.path(), child.last());
        }
    }
}

TEST(CrashRecovery, KilledAtEachWriteOfAModuleStepRestoresOneModuleWhole)
{
    ASSERT_EQ(int(ref().size()), kStepCount + 1);
    for (int k = 1; k <= kStepCount; ++k) {
        if (!isModuleStep(kSteps[k - 1]))
            continue;
        ASSERT_GT(ref()[k].endWrites, ref()[k].stepWrites) << k;
        for (int64_t w = ref()[k].stepWrites; w < ref()[k].endWrites; ++w) {
            SCOPED_TRACE(QStringLiteral("step %1 (%2), write %3").arg(k).arg(QLatin1Char(kSteps[k - 1])).arg(w).toStdString());
            QTemporaryDir dir;
            Child child(dir.path(), {QStringLiteral("hold"), QString::number(w)});
            ASSERT_TRUE(child.waitFor("holding"));
            child.kill();
            EXPECT_EQ(child.last(), k - 1);
            expectOneModuleWhole(dir.path(), k);
        }
    }
}

// Killed inside Save as or the delete of the open module, which write both
// databases: the next start brings back the module before the step only
// while the offers database does not hold the step, else the module under
// the numbers the step gave it (none after a delete); a save of what it
// brought back then neither writes over the source module nor stores the
// deleted one again.
TEST(CrashRecovery, KilledAtEachWriteOfSaveAsOrDeleteNoModuleIsOverwrittenOrBroughtBack)
{
    ASSERT_EQ(int(ref().size()), kStepCount + 1);
    int tried = 0;
    for (int k = 1; k <= kStepCount; ++k) {
        const char what = kSteps[k - 1];
        if (!isNumbersStep(what))
            continue;
        const AfterStep& before = ref()[k - 1];
        const AfterStep& after = ref()[k];
        const std::pair<int32_t, int32_t> source{before.record.Offerta_id, before.record.Modul_id};
        ASSERT_TRUE(before.stored.count(source)) << "the open module is stored before the step";
        ASSERT_NE(before.stored, after.stored);
        for (int64_t w = after.stepWrites; w < after.endWrites; ++w, ++tried) {
            SCOPED_TRACE(QStringLiteral("step %1 (%2), write %3").arg(k).arg(QLatin1Char(what)).arg(w).toStdString());
            QTemporaryDir dir;
            Child child(dir.path(), {QStringLiteral("hold"), QString::number(w)});
            ASSERT_TRUE(child.waitFor("holding"));
            child.kill();
            EXPECT_EQ(child.last(), k - 1);
            Folder f(dir.path());
            const auto stored = storedModules(*f.offers);
            const bool stepStored = stored == after.stored;
            ASSERT_TRUE(stepStored || stored == before.stored);
            ModuleSession s;
            ASSERT_EQ(Modul_propertis_Recovery_load(*f.ctx, s), RecoveryOutcome::Restored);
            Construction rows;
            loadWorkingTable(*f.work, rows);
            EXPECT_EQ(rows.rows, before.rows);
            const std::pair<int32_t, int32_t> numbers{s.CurOfferId(), s.CurModulId()};
            if (numbers == source) {
                EXPECT_FALSE(stepStored) << "the module as before the step, while the offers database holds it";
                EXPECT_EQ(s.UndoPos * 1000 + s.UndoCount, before.UndoPos * 1000 + before.UndoCount);
            } else {
                EXPECT_EQ(numbers, std::make_pair(after.record.Offerta_id, after.record.Modul_id));
                EXPECT_EQ(s.UndoPos * 1000 + s.UndoCount, after.UndoPos * 1000 + after.UndoCount);
            }
            // The save the next Module > Save or report run makes.
            if (s.CurOfferId() > 0 && s.CurModulId() > 0) {
                EXPECT_TRUE(Modul_save(*f.ctx, s));
            }
            const auto saved = storedModules(*f.offers);
            if (what == 'S' && (stepStored || numbers != source)) {
                EXPECT_EQ(saved.at(source), before.stored.at(source)) << "the source module is written over";
            }
            if (what == 'D' && stepStored) {
                EXPECT_FALSE(saved.count(source)) << "the deleted module is stored again";
            }
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(tried, 0);
}

TEST(CrashRecovery, ACleanExitRestoresNothing)
{
    QTemporaryDir dir;
    Child child(dir.path(), {QStringLiteral("clean")});
    ASSERT_TRUE(child.waitFor("clean"));
    ASSERT_TRUE(child.p.waitForFinished(30000));
    EXPECT_EQ(child.p.exitCode(), 0);
    expectRestored(dir.path(), -1);
}

}  // namespace
