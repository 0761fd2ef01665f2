// The main window reached as the user reaches it: its menus chosen with the
// mouse through the menu bar, the top bar's panels clicked, and what one
// window's save or close leaves in the others.

#include "workstation_fixture.h"

#include "shell/status_bars.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace vx::shell::test {
namespace {

class MainWindowGestures : public WorkstationFixture {
protected:
    // A menu path chosen with the mouse: the menu bar's title clicked, each
    // submenu opened by pointing at it, the item clicked.
    void choose(const QStringList& path)
    {
        Main_form& w = program->window();
        QMenuBar* bar = w.menuBar();
        QAction* top = w.menuAction(path.first());
        ASSERT_NE(top, nullptr) << path.first().toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
        settle();
        QMenu* menu = top->menu();
        for (qsizetype i = 1; i < path.size(); ++i) {
            ASSERT_TRUE(menu && menu->isVisible()) << path[i].toStdString();
            QAction* a = w.menuAction(path[i]);
            ASSERT_TRUE(a && a->isEnabled()) << path[i].toStdString();
            const QPoint at = menu->actionGeometry(a).center();
            if (a->menu()) {
                QTest::mouseMove(menu, at);
                for (int wait = 0; wait < 50 && !a->menu()->isVisible(); ++wait)
                    QTest::qWait(20);
                menu = a->menu();
            } else {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
            }
        }
        settle();
    }
    QMdiSubWindow* frameOf(const char* name) const
    {
        QWidget* w = program->childWindow(QLatin1String(name));
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    QMdiSubWindow* active() const { return program->window().mdiArea()->activeSubWindow(); }
};

// The information window is reached from the top bar's Info panel as from
// Window > Construction Information, and the menu's check mark says whether
// it is open however it was opened or closed.
TEST_F(MainWindowGestures, TheInfoPanelOpensTheInformationWindowAndTheMenuMarkFollowsIt)
{
    QAction* mark = program->window().menuAction(QStringLiteral("mnuWindowInfo"));
    ASSERT_NE(mark, nullptr);
    // The start opened it.
    ASSERT_NE(frameOf("InfoForm"), nullptr);
    EXPECT_TRUE(mark->isChecked());

    // Its close box closes it.
    frameOf("InfoForm")->close();
    settle();
    ASSERT_EQ(frameOf("InfoForm"), nullptr);
    EXPECT_FALSE(mark->isChecked());

    // The Info panel opens it with the keyboard, and raised again.
    QAbstractButton* info = program->window().topPanel(StatusBarTopModel::PanelInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isEnabled()) << info->toolTip().toStdString();
    click(info);
    ASSERT_NE(frameOf("InfoForm"), nullptr);
    EXPECT_TRUE(frameOf("InfoForm")->isVisible());
    EXPECT_EQ(active(), frameOf("InfoForm"));
    EXPECT_FALSE(info->isChecked());
    EXPECT_TRUE(mark->isChecked());

    // The menu closes it and opens it again.
    choose({QStringLiteral("mnu_Window"), QStringLiteral("mnuWindowInfo")});
    EXPECT_EQ(frameOf("InfoForm"), nullptr);
    EXPECT_FALSE(mark->isChecked());
    choose({QStringLiteral("mnu_Window"), QStringLiteral("mnuWindowInfo")});
    EXPECT_NE(frameOf("InfoForm"), nullptr);
    EXPECT_TRUE(mark->isChecked());
}

}  // namespace
}  // namespace vx::shell::test
