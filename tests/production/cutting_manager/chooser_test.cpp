/*
 * Runs the plan chooser against the fake host and real files in a temporary plans folder. Tests
 * put files there, queue the answers to the coming dialogs, call the chooser's handlers and then
 * look at the list, the recorded prompts and the bytes on disk. Opening goes through a callback
 * that notes the name and loads the plan into the fixture's cutting manager model. Queued answers
 * are used up in order, so they must be queued in the order in which the handler asks.
 */
#include "cutting_fixture.h"

#include "production/cutting_manager/plan_chooser.h"
#include "platform/files/atomic_file.h"
#include "support/small_disk.h"

#include <QFile>

using namespace vx::production;

namespace vx::cutting_test {
namespace {

class ChooserTest : public CuttingFixture {
protected:
    void SetUp() override
    {
        // The base class must go first: it checks the temporary folder and creates the plans
        // folder and the model that the lines below rely on.
        CuttingFixture::SetUp();
        plans = QDir(dir.path()).filePath(QStringLiteral("Optimizations"));
        host.settings.insert(QStringLiteral("Optimizations Path"), plans);
        // The name is noted before loading, so opened counts attempts, also those whose plan fails
        // to load. The caption name is set after a successful load only.
        chooser = std::make_unique<PlanChooserModel>(host, [this](const QString& path, const QString& name) {
            opened << name;
            model->FileLoaded = path;
            if (model->LoadProfList())
                model->setMyName(name);
        });
    }
    // The folder must already exist, and an existing file is overwritten. A failed ASSERT ends
    // this helper, not the test that called it.
    void touch(const QString& path, const QByteArray& bytes = "x")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QString plans;
    QStringList opened;
    // As a member of the derived class it is destroyed before the host and the model in the base
    // class, which it and its callback refer to.
    std::unique_ptr<PlanChooserModel> chooser;
};

TEST_F(ChooserTest, ListsPlansInAnyLetterCaseAndOpensTheSelectedOne)
{
    PlanText p;
    p.machine = {QStringLiteral("MachineType=5")};
    writePlan(p, QStringLiteral("b.OPT"));
    writePlan(p, QStringLiteral("a.opt"));
    touch(QDir(plans).filePath(QStringLiteral("c.txt")));
    // A folder whose name ends like a plan must stay out of the list, just as the text file above
    // does.
    QDir(plans).mkpath(QStringLiteral("d.opt"));
    chooser->Form_Load();
    EXPECT_EQ(chooser->files(), (QStringList{QStringLiteral("a.opt"), QStringLiteral("b.OPT")}));
    EXPECT_EQ(chooser->selected(), 0);

    chooser->select(1);
    EXPECT_TRUE(chooser->Command4_Click());
    EXPECT_EQ(opened, QStringList{QStringLiteral("b.OPT")});
    EXPECT_EQ(model->caption(), QStringLiteral("T%1:1(b.OPT) > SCHUCO PDG - CUT").arg(QLatin1String(kCutingManager)));

    // a double click opens only with a cutting machine chosen
    EXPECT_FALSE(chooser->File1_DblClick());
    // The test never set this value. The fake host stores the default when a missing setting is
    // read, so "0" shows that the double click looked the machine up and took 0 as none chosen.
    EXPECT_EQ(host.settings.value(QStringLiteral("CutMachine")).toString(), QStringLiteral("0"));
    host.settings.insert(QStringLiteral("CutMachine"), 3);
    EXPECT_TRUE(chooser->File1_DblClick());
    // One opening by the button and one by the second double click; the refused one added nothing.
    EXPECT_EQ(opened.size(), 2);

    // a plan saved elsewhere appears on refresh; without a selection nothing opens
    writePlan(p, QStringLiteral("0new.opt"));
    // The new name sorts to the front and moves b.OPT from index 1 to 2, so the selection has to
    // follow the file name and not the old index.
    chooser->refresh();
    EXPECT_EQ(chooser->files().first(), QStringLiteral("0new.opt"));
    EXPECT_EQ(chooser->files()[chooser->selected()], QStringLiteral("b.OPT"));
    chooser->select(-1);
    EXPECT_FALSE(chooser->Command4_Click());
    EXPECT_FALSE(chooser->Command2_Click());
    EXPECT_FALSE(chooser->Com_Print_Wo_Click());
    EXPECT_EQ(opened.size(), 2);
    // Without a selection the handlers return quietly: no message, and no question about deleting.
    EXPECT_TRUE(host.scripted.calls.isEmpty());
}

TEST_F(ChooserTest, AMissingFolderAndAnEmptyOne)
{
    host.settings.insert(QStringLiteral("Optimizations Path"), QDir(dir.path()).filePath(QStringLiteral("none")));
    chooser->Form_Load();
    EXPECT_TRUE(chooser->files().isEmpty());
    ASSERT_EQ(host.scripted.calls.size(), 1);
    EXPECT_EQ(host.scripted.calls[0].prompt,
              QStringLiteral("The plans cannot be listed: the plans folder %1 was not found.")
                  .arg(QDir::toNativeSeparators(QDir(dir.path()).filePath(QStringLiteral("none")))));
    EXPECT_EQ(host.scripted.calls[0].title, QStringLiteral("T%1:1").arg(QLatin1String(kCutingManagerLoader)));

    // The same chooser is loaded a second time, so the folder setting has to be read again on
    // every Form_Load. The folder now exists but is empty, which gives selection -1 and no first
    // entry.
    host.settings.insert(QStringLiteral("Optimizations Path"), plans);
    chooser->Form_Load();
    EXPECT_EQ(chooser->selected(), -1);
    EXPECT_FALSE(chooser->Command4_Click());
}

TEST_F(ChooserTest, CopyAsksBeforeReplacing)
{
    chooser->Form_Load();
    const QString outside = QDir(dir.path()).filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(outside);
    PlanText fresh;
    fresh.title = QStringLiteral("new");
    const QByteArray newPlan = fresh.text().toLatin1();
    touch(QDir(outside).filePath(QStringLiteral("x.opt")), newPlan);
    touch(QDir(plans).filePath(QStringLiteral("x.opt")), "old");

    // A cancelled file dialog ends the copy before any question about replacing, so no message box
    // answer is queued.
    host.scripted.queueCancel();  // the open dialog cancelled
    EXPECT_FALSE(chooser->Command1_Click());

    // The ending is added unless the name already has it: a.txt turns into a.txt.opt, and x
    // further down into x.opt, while x.opt stays as it is.
    host.scripted.queueText(QDir(outside).filePath(QStringLiteral("a.txt")));  // becomes a.txt.opt, missing
    EXPECT_FALSE(chooser->Command1_Click());
    EXPECT_EQ(host.scripted.calls.last().prompt,
              QStringLiteral("The plan was not copied: the file %1 was not found.")
                  .arg(QDir::toNativeSeparators(QDir(outside).filePath(QStringLiteral("a.txt.opt")))));
    EXPECT_EQ(host.scripted.calls.last().title, QStringLiteral("T%1:1").arg(QLatin1String(kCutingManagerLoader)));

    host.scripted.queueText(QDir(outside).filePath(QStringLiteral("x")));
    // The plans folder already holds an x.opt, so a second dialog asks about replacing it, and No
    // must leave the old bytes.
    host.scripted.queueMsgBox(vx::ui::vbNo);
    EXPECT_FALSE(chooser->Command1_Click());
    EXPECT_EQ(fileBytes(QStringLiteral("Optimizations/x.opt")), QByteArray("old"));

    host.scripted.queueText(QDir(outside).filePath(QStringLiteral("x.opt")));
    host.scripted.queueMsgBox(vx::ui::vbYes);
    EXPECT_TRUE(chooser->Command1_Click());
    EXPECT_EQ(fileBytes(QStringLiteral("Optimizations/x.opt")), newPlan);
    // The list shows the copied plan without another Form_Load or refresh, and the replaced name
    // appears once.
    EXPECT_EQ(chooser->files(), QStringList{QStringLiteral("x.opt")});
}

// A plan copied onto a full disk: the old plan of that name stays whole and
// the box says that the disk is full, naming the plan.
TEST_F(ChooserTest, ACopyOntoAFullDiskKeepsTheOldPlanAndSaysSo)
{
    // The small disk takes the place of the plans folder, so it must be mounted before any plan is
    // put there. The source plan lies outside it and is not touched by the lack of room.
    vx::test::SmallDisk disk(plans, 256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
    const QString outside = QDir(dir.path()).filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(outside);
    PlanText big;
    big.title = QString(20000, u'n');
    touch(QDir(outside).filePath(QStringLiteral("x.opt")), big.text().toLatin1());
    // The old plan has to be written before the disk is filled, because leaveFree(0) leaves no
    // room for it afterwards.
    touch(QDir(plans).filePath(QStringLiteral("x.opt")), "old");
    chooser->Form_Load();
    ASSERT_TRUE(disk.leaveFree(0));
    host.scripted.queueText(QDir(outside).filePath(QStringLiteral("x.opt")));
    host.scripted.queueMsgBox(vx::ui::vbYes);
    EXPECT_FALSE(chooser->Command1_Click());
    EXPECT_EQ(host.scripted.calls.last().prompt,
              QStringLiteral("The plan was not copied: ") + vx::files::noRoomMessage(QDir(plans).filePath(QStringLiteral("x.opt"))));
    EXPECT_EQ(fileBytes(QStringLiteral("Optimizations/x.opt")), QByteArray("old"));
    // Hidden files are listed too, so that a partly written temporary file left by the failed copy
    // would show. The filler belongs to the test disk and is taken out before comparing.
    QStringList left = QDir(plans).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(vx::test::SmallDisk::fillerName());
    EXPECT_EQ(left, QStringList{QStringLiteral("x.opt")});
}

TEST_F(ChooserTest, DeleteRemovesOnlyAPlanOfThePlansFolder)
{
    touch(QDir(plans).filePath(QStringLiteral("a.opt")));
    const QString outside = QDir(dir.path()).filePath(QStringLiteral("keep.opt"));
    touch(outside);
    // The link sits in the plans folder and is listed like a plan, but its target lies outside.
    ASSERT_TRUE(QFile::link(outside, QDir(plans).filePath(QStringLiteral("b.opt"))));
    chooser->Form_Load();
    ASSERT_EQ(chooser->files().size(), 2);

    // Form_Load selected the first entry, a.opt, so the question names that file.
    host.scripted.queueMsgBox(vx::ui::vbNo);
    EXPECT_FALSE(chooser->Command2_Click());
    EXPECT_EQ(host.scripted.calls.last().prompt,
              QStringLiteral("T%1:6").arg(QLatin1String(kCutingManagerLoader)) + QDir::toNativeSeparators(QDir(plans).filePath(QStringLiteral("a.opt"))) +
                  QStringLiteral(" ?"));
    EXPECT_EQ(chooser->files().size(), 2);

    chooser->select(1);  // the link
    // Yes is answered here as well, so it is the check on the file that stops the deletion, not
    // the user.
    host.scripted.queueMsgBox(vx::ui::vbYes);
    EXPECT_FALSE(chooser->Command2_Click());
    EXPECT_EQ(host.scripted.calls.last().prompt,
              QStringLiteral("The plan was not deleted: %1 is not a plan of the plans folder.")
                  .arg(QDir::toNativeSeparators(QDir(plans).filePath(QStringLiteral("b.opt")))));
    EXPECT_EQ(host.scripted.calls.last().title, QStringLiteral("T%1:1").arg(QLatin1String(kCutingManagerLoader)));
    // Neither the link's target nor the link itself may go; the link is still in the list at the
    // end.
    EXPECT_TRUE(QFile::exists(outside));

    chooser->select(0);
    host.scripted.queueMsgBox(vx::ui::vbYes);
    EXPECT_TRUE(chooser->Command2_Click());
    EXPECT_EQ(chooser->files(), QStringList{QStringLiteral("b.opt")});

    // Without office output the document is refused and logged.
    host.log.clear();
    EXPECT_FALSE(chooser->Com_Print_Wo_Click());
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].startsWith(QStringLiteral("Printing the cutting plan failed: ")));
}

}  // namespace
}  // namespace vx::cutting_test
