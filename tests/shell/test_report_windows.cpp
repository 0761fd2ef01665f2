// Reports > Generate in the running workstation: the menu item opens the
// Generate reports window once, over the program's state and settings.

#include "workstation_fixture.h"

#include "platform/db/database.h"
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
    for (int modul : {3, 5})
        program->state().OffersDb->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id) VALUES (?, ?)"),
                                           {12, modul});
    program->state().ReportTitle = QStringLiteral("12(3)");
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label9"))->text(), QStringLiteral("12(3)"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("12(3)"));
    EXPECT_EQ(w->Change_ID_Combo()->count(), 3);
    // The tree shows the stored modules with the last selection ticked; a
    // tick there changes the selection shown.
    QTreeWidget* tree = w->TreeView1();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* offer = tree->topLevelItem(0);
    ASSERT_EQ(offer->childCount(), 2);
    EXPECT_EQ(offer->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(offer->child(1)->checkState(0), Qt::Unchecked);
    offer->child(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("12"));
    EXPECT_EQ(w->model().Label1(), QStringLiteral("12"));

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
