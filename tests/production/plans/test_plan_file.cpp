#include "production/plans/plan_file.h"

#include "production/machine_file.h"

#include "plans_fixture.h"
#include "platform/files/atomic_file.h"
#include "support/killed_writes.h"
#include "support/small_disk.h"

#include <gtest/gtest.h>

using namespace vx::production;
using vx::test::plans::PlansFixture;

namespace plan_file_tests {

class PlanFileTest : public ::testing::Test, public PlansFixture {
protected:
    void SetUp() override
    {
        catalog->execute(QStringLiteral("INSERT INTO Frame (Id, comment) VALUES ('F70', 'Frame seventy')"));
        catalog->execute(QStringLiteral("INSERT INTO ColorType (Id, comment) VALUES ('white', 'W1')"));
        catalog->execute(QStringLiteral("INSERT INTO Group2 (id, MachineID, variables) VALUES ('PVC70', 1, ?)"),
                         {QStringLiteral("PortString=COM1\r\nCheck_Change_Ang=1\r\nCheckSkipKabanCheck=0\r\nPortN=2")});
        offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name) VALUES (125, 'Ivanov')"));
        host.settings.insert(QStringLiteral("Optimizations Path"), plans());
        ctx.reportTitle = QStringLiteral("125(1)");
    }

    void twoGroups(const char* table)
    {
        bar(table, QStringLiteral("PVC70;1;Saw"), QStringLiteral("F70(white)"), 6000, 400, 2,
            QStringLiteral("1200mm/45/45(125/1/7/1);  "), 0, 1);
        bar(table, QStringLiteral("PVC70;1;Saw"), QStringLiteral("F70(white)"), 6000, 250, 3, QString(), 0, 2);
        bar(table, QVariant(), QStringLiteral("X1"), 3000, 301, 1, QString(), 100, 3);
    }
};

TEST_F(PlanFileTest, GoldenFilesOfBothGroups)
{
    twoGroups("Report");
    const PlanFileResult r = SaveOptinizationIn_opt(ctx, -1, 0, QString());
    EXPECT_EQ(r.status, PlanStatus::Written);
    EXPECT_EQ(r.written, 2);
    const QString first = QDir(plans()).filePath(QStringLiteral("125(1)_PVC70.opt"));
    const QString second = QDir(plans()).filePath(QStringLiteral("125(1)_.opt"));
    EXPECT_EQ(r.lastName, second);
    EXPECT_EQ(read(first), QByteArray("\"Plan:125(1)\r\n"
                                      "F70(white) Frame seventy\r\n"
                                      "; F70(white) Frame seventy - 2x6000mm:  \r\n"
                                      "; F70(white) Frame seventy - 1x400mm:  \r\n"
                                      "2\r\n"
                                      "1;F70(white) Frame seventy;6000;400;2;1;Pieces=1200mm/45/45(125/1/7/1);  \r\n"
                                      "2;F70(white) Frame seventy;6000;250;3;1;Pieces=\r\n"
                                      "\r\n"
                                      "[colors];white=W1;\r\n"
                                      "[offers]1\r\n"
                                      "125=Ivanov\r\n"
                                      "[Hardware]\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "MachineType=1\r\n"
                                      "\r\n"
                                      "PortString=COM1\r\n"
                                      "Check_Change_Ang=1\r\n"
                                      "CheckSkipKabanCheck=0\r\n"
                                      "PortN=2\r\n"
                                      "\"\r\n"));
    // The bar without saw tags (Null s14) is in the file of ungrouped bars.
    EXPECT_EQ(read(second), QByteArray("\"Plan:125(1)\r\n"
                                       "X1\r\n"
                                       "; X1 - 1x3000mm:  \r\n"
                                       "; X1 - 1x301mm:  \r\n"
                                       "1\r\n"
                                       "1;X1;3000;301;1;1;Pieces=\r\n"
                                       "\r\n"
                                       "[colors];\r\n"
                                       "[offers]1\r\n"
                                       "125=Ivanov\r\n"
                                       "[Hardware]\r\n"
                                       "\r\n"
                                       "\r\n"
                                       "MachineType=\r\n"
                                       "\"\r\n"));
    EXPECT_EQ(host.settings.value(QStringLiteral("LastOptimisation")).toString(), second);
    EXPECT_EQ(host.plansChangedCount, 2);
    EXPECT_EQ(host.plansChangedPaths, (QStringList{first, second}));
    EXPECT_EQ(host.logged, (QStringList{QStringLiteral("Saved: ") + first + QStringLiteral(" #5003"),
                                        QStringLiteral("Saved: ") + second + QStringLiteral(" #5003")}));
}

TEST_F(PlanFileTest, PairedFilesDoubleTheCountsAndFollowTheSingleNames)
{
    twoGroups("Report");
    twoGroups("Report0");
    const PlanFileResult single = SaveOptinizationIn_opt(ctx, -1, 0, QString());
    const PlanFileResult paired = SaveOptinizationIn_opt(ctx, -1, 2, single.lastName);
    EXPECT_EQ(paired.status, PlanStatus::Written);
    const QString first = QDir(plans()).filePath(QStringLiteral("125(1)_x2_PVC70.opt"));
    EXPECT_EQ(paired.lastName, QDir(plans()).filePath(QStringLiteral("125(1)_x2_.opt")));
    const QList<QByteArray> lines = read(first).split('\n');
    ASSERT_GT(lines.size(), 7);
    EXPECT_EQ(lines[2], QByteArray("; F70(white) Frame seventy - 4x6000mm:  \r"));
    EXPECT_EQ(lines[3], QByteArray("; F70(white) Frame seventy - 2x400mm:  \r"));
    EXPECT_EQ(lines[4], QByteArray("2\r"));
    EXPECT_EQ(lines[5], QByteArray("1;F70(white) Frame seventy;6000;400;2;2;Pieces=1200mm/45/45(125/1/7/1);  \r"));
    // Without a previous name the paired call names its files as the single one does.
    const PlanFileResult alone = SaveOptinizationIn_opt(ctx, -1, 2, QString());
    EXPECT_EQ(alone.lastName, single.lastName);
}

TEST_F(PlanFileTest, MachineLinesByMachineId)
{
    struct Case {
        const char* machineId;
        QStringList lines;  // after "MachineType="
    } cases[] = {
        {"1", {"", "PortString=P", "Check_Change_Ang=C", "CheckSkipKabanCheck=K", "PortN=N"}},
        {"8", {"", "PortString=P", "Check_Change_Ang=C", "CheckSkipKabanCheck=K", "PortN=N"}},
        // The IR link reads the lines of machine 1.
        {"111", {"", "PortString=P", "Check_Change_Ang=C", "CheckSkipKabanCheck=K", "PortN=N"}},
        {"3", {"", "PortString=P", "PortN=N"}},
        {"1004", {}},
        {"", {}},
    };
    catalog->execute(QStringLiteral("INSERT INTO Group2 (id, variables) VALUES ('G', ?)"),
                     {QStringLiteral("PortString=P\r\nCheck_Change_Ang=C\r\nCheckSkipKabanCheck=K\r\nPortN=N")});
    for (const Case& c : cases) {
        work->execute(QStringLiteral("DELETE FROM Report"));
        const QString tags = *c.machineId ? QStringLiteral("G;%1;M").arg(QLatin1String(c.machineId)) : QStringLiteral("G");
        bar("Report", tags, QStringLiteral("F70"), 6000, 0, 1, QString());
        const PlanFileResult r = SaveOptinizationIn_opt(ctx, -1, 1, QString());
        ASSERT_EQ(r.status, PlanStatus::Written) << c.machineId;
        QStringList lines = QString::fromLatin1(read(QDir(plans()).filePath(QStringLiteral("125(1)_G.opt"))))
                                .split(QStringLiteral("\r\n"));
        const qsizetype at = lines.indexOf(QStringLiteral("MachineType=") + QLatin1String(c.machineId));
        ASSERT_GE(at, 0) << c.machineId;
        EXPECT_EQ(lines.mid(at + 1, lines.size() - at - 3), c.lines) << c.machineId;
        EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QStringLiteral("\""), QString()})) << c.machineId;
    }
}

TEST_F(PlanFileTest, NamesOfTheFiles)
{
    struct Case {
        const char* name;
        int automatic, type;
        QString previous, title, answer, expected;
    } cases[] = {
        {"automatic", -1, 1, {}, "125(1)", {}, "125(1)_G.opt"},
        {"paired after single", -1, 2, "%1/125(1)_.opt", "125(1)", {}, "125(1)_x2_G.opt"},
        {"dialog answer with .opt", 0, 1, {}, "125(1)", "%1/mine.opt", "mine_G.opt"},
        {"dialog answer without .opt", 0, 1, {}, "125(1)", "%1/mine", "mine_G.opt"},
        {"slashes of the title", -1, 1, {}, "12/3\\4", {}, "12_3_4_G.opt"},
    };
    for (const Case& c : cases) {
        work->execute(QStringLiteral("DELETE FROM Report"));
        work->execute(QStringLiteral("DELETE FROM Report0"));
        bar(c.type == 2 ? "Report0" : "Report", QStringLiteral("G;5;M"), QStringLiteral("F70"), 6000, 0, 1, QString());
        ctx.reportTitle = c.title;
        auto inPlans = [this](QString s) { return s.replace(QStringLiteral("%1"), plans()); };
        host.answers = QStringList{inPlans(c.answer)};
        const PlanFileResult r = SaveOptinizationIn_opt(ctx, c.automatic, c.type, inPlans(c.previous));
        EXPECT_EQ(r.status, PlanStatus::Written) << c.name;
        EXPECT_EQ(r.lastName, QDir(plans()).filePath(c.expected)) << c.name;
        EXPECT_TRUE(QFile::exists(r.lastName)) << c.name;
    }
    // A blank title proposes the time stamp.
    host.asked.clear();
    ctx.reportTitle = QStringLiteral("  ");
    host.answers = QStringList{QDir(plans()).filePath(QStringLiteral("t.opt"))};
    SaveOptinizationIn_opt(ctx, 0, 1, QString());
    EXPECT_EQ(host.asked, QStringList{plans() + QStringLiteral("|0304050607.opt")});
}

// A plan never replaces another of its name unseen, saved without a dialog
// (the production order) or through it (the name typed gets the group's id,
// so the file it replaces is not the one the user named): the earlier one is
// kept under a dated name, and each file written is named in a notice.
TEST_F(PlanFileTest, ASaveKeepsTheEarlierPlanOfItsNameAndNamesTheFilesItWrote)
{
    const QDir dir(plans());
    const QString name = dir.filePath(QStringLiteral("125(1)_G.opt"));
    const QString kept = dir.filePath(QStringLiteral("125(1)_G-20260304050607.opt"));
    const QString keptAgain = dir.filePath(QStringLiteral("125(1)_G-20260304050607-2.opt"));
    auto files = [&] { return dir.entryList({QStringLiteral("125(1)_G*")}, QDir::Files, QDir::Name); };
    for (const int automatic : {-1, 0}) {
        SCOPED_TRACE(automatic ? "automatic" : "through the dialog");
        for (const QString& f : files())
            QFile::remove(dir.filePath(f));
        auto save = [&](int rest) {
            work->execute(QStringLiteral("DELETE FROM Report"));
            bar("Report", QStringLiteral("G;5;M"), QStringLiteral("F70"), 6000, rest, 1, QString());
            host.answers = QStringList{dir.filePath(QStringLiteral("125(1).opt"))};  // the group goes in
            host.logged.clear();
            return SaveOptinizationIn_opt(ctx, automatic, 1, QString()).status;
        };
        ASSERT_EQ(save(100), PlanStatus::Written);
        const QByteArray first = read(name);
        EXPECT_EQ(host.logged, QStringList{"Saved: " + name + " #5003"});
        ASSERT_EQ(save(100), PlanStatus::Written);  // the same plan again: nothing to keep
        EXPECT_EQ(files(), QStringList{"125(1)_G.opt"});

        ASSERT_EQ(save(200), PlanStatus::Written);
        EXPECT_EQ(read(kept), first);
        EXPECT_NE(read(name), first);
        EXPECT_EQ(host.logged, (QStringList{"Kept: " + kept + " #5003", "Saved: " + name + " #5003"}));
        const QByteArray second = read(name);
        ASSERT_EQ(save(300), PlanStatus::Written);  // again within the same second
        EXPECT_EQ(read(keptAgain), second);
        EXPECT_EQ(read(kept), first);
        EXPECT_EQ(files().size(), 3);
    }
}

// On a full disk the earlier plan cannot be kept under its dated name: the
// plan stays as it was, and the user reads that the disk is full, by the name
// of the plan being saved.
TEST_F(PlanFileTest, AFullDiskKeepsThePlanAsItWasAndNamesIt)
{
    vx::test::SmallDisk disk(plans(), 256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
    const QString name = QDir(plans()).filePath(QStringLiteral("125(1)_G.opt"));
    auto save = [&](int rest) {
        work->execute(QStringLiteral("DELETE FROM Report"));
        bar("Report", QStringLiteral("G;5;M"), QStringLiteral("F70"), 6000, rest, 1, QString());
        host.logged.clear();
        return SaveOptinizationIn_opt(ctx, -1, 1, QString()).status;
    };
    ASSERT_EQ(save(100), PlanStatus::Written);
    const QByteArray first = read(name);
    ASSERT_TRUE(disk.leaveFree(0));
    EXPECT_EQ(save(200), PlanStatus::Failed);
    EXPECT_EQ(host.logged, QStringList{"Error Optima_l_Form  SaveOptinizationIn_opt - " + vx::files::noRoomMessage(name) +
                                       " #0"});
    EXPECT_EQ(read(name), first);
    QStringList left = PlansFixture::names(plans());
    left.removeAll(vx::test::SmallDisk::fillerName());
    EXPECT_EQ(left, QStringList{QStringLiteral("125(1)_G.opt")});
}

// Killed at any write of a save that keeps the earlier plan, the plan is the
// earlier one, whole, and what the killed save left in the folder goes with
// the next save there.
TEST_F(PlanFileTest, KilledAtAnyWriteOfAKeepingSaveTheNextSaveLeavesNothingBehind)
{
    const QString name = QDir(plans()).filePath(QStringLiteral("125(1)_G.opt"));
    auto save = [&](int rest) {
        work->execute(QStringLiteral("DELETE FROM Report"));
        bar("Report", QStringLiteral("G;5;M"), QStringLiteral("F70"), 6000, rest, 1, QString());
        return SaveOptinizationIn_opt(ctx, -1, 1, QString()).status;
    };
    ASSERT_EQ(save(100), PlanStatus::Written);
    const QByteArray first = read(name);
    const int kills = vx::test::killAtEachWrite([&] { save(211); }, [&](int) {
        EXPECT_EQ(read(name), first);
        ASSERT_EQ(save(307), PlanStatus::Written);
        for (const QString& left : PlansFixture::names(plans())) {
            EXPECT_FALSE(left.startsWith(QStringLiteral(".~"))) << left.toStdString();
            if (left != QFileInfo(name).fileName())
                QFile::remove(QDir(plans()).filePath(left));
        }
        ASSERT_EQ(save(100), PlanStatus::Written);
        ASSERT_EQ(read(name), first);
    });
    EXPECT_GE(kills, 1);
}

// A Cancel in one group's dialog leaves out that group's plan alone and says
// which plan was not saved; the other group's dialog still comes.
TEST_F(PlanFileTest, ACancelledDialogLeavesOutItsGroupsPlanAndSaysSo)
{
    twoGroups("Report");
    const QString typed = QDir(plans()).filePath(QStringLiteral("a.opt"));
    struct Case {
        const char* what;
        QStringList answers;
        QStringList written;
        QString notSaved;
    } cases[] = {
        {"the first cancelled", {QString(), typed}, {"a_.opt"}, "saw group PVC70 (Saw)"},
        {"the second cancelled", {typed}, {"a_PVC70.opt"}, "the bars without a saw group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : PlansFixture::names(plans()))
            QFile::remove(QDir(plans()).filePath(f));
        host.answers = c.answers;
        host.asked.clear();
        host.logged.clear();
        const PlanFileResult r = SaveOptinizationIn_opt(ctx, 0, 1, QString());
        EXPECT_EQ(r.status, PlanStatus::Cancelled);
        EXPECT_EQ(r.written, 1);
        EXPECT_EQ(host.asked.size(), 2);
        EXPECT_EQ(PlansFixture::names(plans()), c.written);
        EXPECT_EQ(host.logged.filter(QStringLiteral("not saved")),
                  QStringList{"The cutting plan of " + c.notSaved + " was not saved: its Save As was cancelled. #5003"});
    }
}

// The notice of a cancelled Save As and the group it names are the
// window's language texts.
TEST_F(PlanFileTest, TheCancelledNoticeSpeaksTheUsersLanguage)
{
    bar("Report", QString(), QStringLiteral("F70"), 6000, 100, 1, QString());
    host.ownTexts = {{18, QStringLiteral("Stäbe ohne Sägegruppe")}, {21, QStringLiteral("Nicht gespeichert: %1")}};
    host.answers.clear();
    const PlanFileResult r = SaveOptinizationIn_opt(ctx, 0, 1, QString());
    EXPECT_EQ(r.status, PlanStatus::Cancelled);
    EXPECT_EQ(host.logged, QStringList{QStringLiteral("Nicht gespeichert: Stäbe ohne Sägegruppe #5003")});
}

TEST_F(PlanFileTest, SummariesOffersAndHardware)
{
    bar("Report", QStringLiteral("G"), QStringLiteral("B(red)"), 6000, 300, 1, QString(), 0, 1);
    bar("Report", QStringLiteral("G"), QStringLiteral("A"), 4000, 500, 1, QString(), 0, 2);
    bar("Report", QStringLiteral("G"), QStringLiteral("A"), 6000, 900, 1, QString(), 0, 3);
    bar("Report", QStringLiteral("G"), QStringLiteral("A"), 6000, 900, 1, QString(), 0, 4);
    offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name) VALUES (13, 'Petrov')"));
    for (int i = 0; i < 3; ++i)
        work->execute(QStringLiteral("INSERT INTO Report4 (s15, a0, s0, a18) VALUES (?, 2.5, 'H1', 1)"),
                      {QStringLiteral("k%1").arg(i)});
    work->execute(QStringLiteral("INSERT INTO Report4 (s15, a0, s0, a18) VALUES ('no', 1, 'H2', 0)"));
    ctx.reportTitle = QStringLiteral("125 ; 13(2);77;x");
    const PlanFileResult r = SaveOptinizationIn_opt(ctx, -1, 1, QString());
    ASSERT_EQ(r.status, PlanStatus::Written);
    const QStringList lines = QString::fromLatin1(read(r.lastName))
                                  .split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 16);
    EXPECT_EQ(lines[1], QStringLiteral("A;B(red)"));
    EXPECT_EQ(lines[2], QStringLiteral("; A - 1x4000mm:  2x6000mm:  ; B(red) - 1x6000mm:  "));
    // 300 is not a remnant, the longest rest comes first.
    EXPECT_EQ(lines[3], QStringLiteral("; A - 2x900mm:  1x500mm:  "));
    EXPECT_EQ(lines.mid(10, 7), (QStringList{QStringLiteral("[colors];red=;"), QStringLiteral("[offers]2"),
                                             QStringLiteral("125=Ivanov"), QStringLiteral("13=Petrov"),
                                             QStringLiteral("[Hardware]3"), QStringLiteral("HRD|k0|2.5|H1"),
                                             QStringLiteral("HRD|k1|2.5|H1")}));
}

TEST_F(PlanFileTest, NothingToSaveAndFailures)
{
    PlanFileResult r = SaveOptinizationIn_opt(ctx, -1, 1, QString());
    EXPECT_EQ(r.status, PlanStatus::Nothing);
    EXPECT_EQ(r.lastName, QString());
    // A character the code page lacks refuses the file.
    bar("Report", QStringLiteral("G"), QStringLiteral("中"), 6000, 0, 1, QString());
    r = SaveOptinizationIn_opt(ctx, -1, 1, QString());
    EXPECT_EQ(r.status, PlanStatus::Failed);
    EXPECT_EQ(PlansFixture::names(plans()), QStringList());
    ASSERT_EQ(host.logged.size(), 1);
    // The window's error line: "Error ", its name, two blanks, the procedure.
    EXPECT_TRUE(host.logged[0].startsWith(QStringLiteral("Error Optima_l_Form  SaveOptinizationIn_opt - ")))
        << host.logged[0].toStdString();
    // A plan folder that does not exist is not created.
    work->execute(QStringLiteral("DELETE FROM Report"));
    bar("Report", QStringLiteral("G"), QStringLiteral("F70"), 6000, 0, 1, QString());
    host.settings.insert(QStringLiteral("Optimizations Path"), folder.filePath(QStringLiteral("none")));
    r = SaveOptinizationIn_opt(ctx, -1, 1, QString());
    EXPECT_EQ(r.status, PlanStatus::Failed);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("none"))));
}

TEST_F(PlanFileTest, AFailedWriteEndsTheCallAndKeepsEarlierFiles)
{
    twoGroups("Report");
    // The first file takes steps 1 and 2; the second file's rename fails.
    vx::production::testing::failNthMachineFileStep(4);
    const PlanFileResult r = SaveOptinizationIn_opt(ctx, -1, 1, QString());
    vx::production::testing::failNthMachineFileStep(0);
    EXPECT_EQ(r.status, PlanStatus::Failed);
    EXPECT_EQ(r.written, 1);
    const QString first = QDir(plans()).filePath(QStringLiteral("125(1)_PVC70.opt"));
    EXPECT_EQ(r.lastName, QDir(plans()).filePath(QStringLiteral("125(1)_.opt")));
    EXPECT_EQ(PlansFixture::names(plans()), QStringList{QStringLiteral("125(1)_PVC70.opt")});
    EXPECT_EQ(host.settings.value(QStringLiteral("LastOptimisation")).toString(), first);
}

TEST_F(PlanFileTest, CyrillicTitleInTheCodePage)
{
    bar("Report", QStringLiteral("G"), QStringLiteral("F70"), 6000, 0, 1, QString());
    ctx.reportTitle = QStringLiteral("Заказ");
    const PlanFileResult r = SaveOptinizationIn_opt(ctx, -1, 1, QString());
    ASSERT_EQ(r.status, PlanStatus::Written);
    EXPECT_TRUE(read(r.lastName).startsWith(QByteArray("\"Plan:\xC7\xE0\xEA\xE0\xE7\r\n")));
}

}  // namespace plan_file_tests
