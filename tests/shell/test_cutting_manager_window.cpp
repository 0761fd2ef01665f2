// The menu's Optimization List opens the plan chooser, which opens plans
// into the cutting manager.

#include "workstation_fixture.h"

#include "production/cutting_manager/cutting_manager_window.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class CuttingManagerWindow : public WorkstationFixture {
protected:
    QString plans() const { return folder.filePath(QStringLiteral("Optimizations")); }
    void writePlan(const QString& name, int machineType)
    {
        QDir().mkpath(plans());
        QFile f(QDir(plans()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\"Optimization 12\r\n1234(9016) Frame;5678(9016);\r\nstat\r\nrests\r\n2\r\n"
                           "1;1234(9016) Frame;6000;120;2;1;Pieces=1200mm/45/45(12/345/17/1/0/0/0/0/0/0/0);  "
                           "800mm/90/45(12/345/17/3/0/0/0/0/0/0/0);  \r\n"
                           "2;5678(9016);6000;300;1;1;Pieces=900mm/90/90(12/345/18/1/0/0/0/0/0/0/0);  \r\n"
                           "\r\n[colors];9016=white;\r\n[offers]1\r\n12=Smith\r\n[Hardware]\r\n\r\n\r\nMachineType=") +
                QByteArray::number(machineType) + "\r\n\"\r\n");
    }
};

TEST_F(CuttingManagerWindow, TheChooserOpensAPlanIntoTheCuttingManager)
{
    writePlan(QStringLiteral("plan.opt"), 5);
    setSetting(QStringLiteral("Optimizations Path"), plans());
    program->window().model().runMenuCommand(QStringLiteral("Mnu_OptimizationList"));
    settle();
    auto* loader = child<vx::production::CutingManagerLoader>("CutingManagerLoader");
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->windowTitle(), QStringLiteral("Optimization List"));
    ASSERT_EQ(loader->fileList()->count(), 1);
    EXPECT_EQ(loader->fileList()->item(0)->text(), QStringLiteral("plan.opt"));

    // a plan saved while the chooser is open appears when it is told
    writePlan(QStringLiteral("Another.OPT"), 3);
    loader->plansChanged();
    ASSERT_EQ(loader->fileList()->count(), 2);
    loader->fileList()->setCurrentRow(1);
    loader->openButton()->click();
    settle();

    auto* cm = child<vx::production::CutingManager>("CutingManager");
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->windowTitle(), QStringLiteral("Cutting manager (plan.opt) > SCHUCO PDG - CUT"));
    EXPECT_EQ(cm->profileList()->count(), 2);
    EXPECT_EQ(cm->barList()->count(), 1);
    EXPECT_TRUE(cm->barList()->item(0)->text().startsWith(QStringLiteral("1; 6000;  120;  2;  1;  Pieces=1200mm/45/45(")));
    // Transmit writes the Schuco job file under the name the dialog gives
    const QString job = QDir(plans()).filePath(QStringLiteral("plan.dat"));
    dialogs.queueText(job);
    cm->transmitButton()->click();
    settle();
    ASSERT_FALSE(dialogs.calls.isEmpty());
    EXPECT_EQ(dialogs.calls.last().kind, QStringLiteral("saveFileName"));
    EXPECT_EQ(dialogs.calls.last().dir, job);
    QFile written(job);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("\x02" "0003"));

    // the other plan: a Dovir plan shows its drawing at once
    loader->fileList()->setCurrentRow(0);
    loader->openButton()->click();
    settle();
    EXPECT_EQ(cm->windowTitle(), QStringLiteral("Cutting manager (Another.OPT) > DOVIR"));
    EXPECT_EQ(cm->model().DrawMode, 1);
    EXPECT_TRUE(cm->barPicture()->isVisible());
    EXPECT_FALSE(cm->barPicture()->pixmap().isNull());
    EXPECT_EQ(cm->model().drawState().text3, QStringLiteral("12/345/17/Left/0/0"));
}

}  // namespace
