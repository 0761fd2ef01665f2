// A program killed at any point comes back at its next start with exactly
// the state after its last completed edit; a clean exit brings nothing back.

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

// The next start: the recovery load over what the killed program left.
void expectRestored(const QString& folder, int edit)
{
    Folder f(folder);
    ModuleSession s;
    const RecoveryOutcome outcome = Modul_propertis_Recovery_load(*f.ctx, s);
    if (edit < 0) {
        EXPECT_EQ(outcome, RecoveryOutcome::Nothing);
        return;
    }
    ASSERT_EQ(outcome, RecoveryOutcome::Restored);
    const State expected = stateAfter(edit);
    EXPECT_EQ(s.record, expected.s.record);
    EXPECT_EQ(s.offer.Client_name, expected.s.offer.Client_name);
    EXPECT_EQ(s.scheme, expected.s.scheme);
    EXPECT_EQ(s.UndoCount, edit);
    EXPECT_EQ(s.UndoPos, edit);
    Construction rows;
    loadWorkingTable(*f.work, rows);
    EXPECT_EQ(rows.rows, expected.c.rows);
}

TEST(CrashRecovery, KilledBetweenEditsRestoresTheLastOne)
{
    for (int k : {0, 1, 4, kEdits}) {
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

TEST(CrashRecovery, KilledInsideAWriteRestoresTheEditBefore)
{
    // Write numbers spread over the run: inside the first module's copy,
    // inside snapshots, row writes and copies of later edits.
    int held = 0;
    for (int w : {2, 5, 9, 14, 20, 27, 35, 44, 54, 65, 77, 90}) {
        SCOPED_TRACE(w);
        QTemporaryDir dir;
        Child child(dir.path(), {QStringLiteral("hold"), QString::number(w)});
        const bool stopped = child.waitFor("holding");
        child.kill();
        if (!stopped)
            continue;  // the run had fewer writes
        ++held;
        expectRestored(dir.path(), child.last());
    }
    EXPECT_GE(held, 6);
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
