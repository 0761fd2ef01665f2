// Reports > Generate in the running workstation: the menu item opens the
// Generate reports window once, over the program's state and settings.

#include "workstation_fixture.h"

#include "reports/windows/Gen_report_string.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace vx::shell::test {
namespace {

class ReportWindows : public WorkstationFixture {};

TEST_F(ReportWindows, GenerateOpensTheWindowOnceWithTheLastSelection)
{
    program->state().ReportTitle = QStringLiteral("12(3)");
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label9"))->text(), QStringLiteral("12(3)"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("12(3)"));
    EXPECT_EQ(w->Change_ID_Combo()->count(), 3);
    EXPECT_GT(w->TreeView1()->topLevelItemCount(), 0) << "the demo offers are in the tree";

    // No sheet writer is built yet: every report box is disabled and says so.
    QCheckBox* stuff = w->box(QStringLiteral("Check1(6)"));
    ASSERT_NE(stuff, nullptr);
    EXPECT_FALSE(stuff->isEnabled());
    EXPECT_FALSE(stuff->toolTip().isEmpty());
    EXPECT_TRUE(w->box(QStringLiteral("CheckbyModul"))->isEnabled());

    // The command again shows the same window.
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    EXPECT_EQ(child<reports::Gen_report_string>("Gen_report_string"), w);
}

}  // namespace
}  // namespace vx::shell::test
