// The standard tree's pop-up menu in the workstation: a right click on the
// new standard's node pops "Add Objects"; choosing "Wing" adds the wing, and
// a settings item on its settings section adds a leaf there.

#include "shell/workstation_fixture.h"

#include "standards/editor/Adm_Standart_form.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace vx::shell::test;
using vx::standards::editor::Adm_Standart_form;

namespace {

// The tests drive the real window: a click selects, a context menu event opens the pop-up, and a
// callback acts inside it. Nodes are found by the key in column 0's user data, so captions can be
// checked separately.
class TreeMenuWindow : public WorkstationFixture {
protected:
    // Walks the whole tree, collapsed branches included, and gives nullptr for an unknown key.
    // After a menu edit the tests call it again instead of reusing an item pointer from before, so
    // they hold even if the edit rebuilds the tree.
    QTreeWidgetItem* item(Adm_Standart_form* w, const QString& key)
    {
        for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        return nullptr;
    }
    // Right click on a node; inMenu runs once the pop-up shows and must close it.
    void rightClick(Adm_Standart_form* w, QTreeWidgetItem* at, const std::function<void(QMenu*)>& inMenu)
    {
        // A node under a collapsed parent has no visible rectangle, so callers open its ancestors
        // first.
        const QPoint pos = w->TreeView2->visualItemRect(at).center();
        // The event sent below carries no mouse press, so this click comes first to make the node
        // current.
        click(w->TreeView2->viewport(), pos);
        // The pop-up may run its own event loop inside sendEvent, so code placed after that call
        // could be too late to reach it. The timer is therefore started beforehand and fires
        // within whichever loop is running.
        auto* poll = new QTimer(w);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, inMenu] {
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // Stopped before inMenu, which may itself process events and would otherwise be
                // entered a second time. The timer is executing its own slot here, hence
                // deleteLater and not delete.
                poll->stop();
                poll->deleteLater();
                inMenu(m);
            }
        });
        poll->start(10);
        // Sent to the viewport because pos is in viewport coordinates; the global position is the
        // same point on the screen.
        QContextMenuEvent e(QContextMenuEvent::Mouse, pos, w->TreeView2->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(w->TreeView2->viewport(), &e);
        settle();
    }
};

TEST_F(TreeMenuWindow, AddObjectsWingFromARightClick)
{
    program->window().model().runMenuCommand(QStringLiteral("mnuStandarts"));
    settle();
    auto* w = child<Adm_Standart_form>("Adm_Standart_form");
    ASSERT_NE(w, nullptr);
    click(w->Command_new);
    QTreeWidgetItem* root = item(w, QStringLiteral("A1"));
    ASSERT_NE(root, nullptr);
    // One top-level node now and two after the wing is added: the count further down also shows
    // that the refused second wing left nothing behind.
    ASSERT_EQ(w->TreeView2->topLevelItemCount(), 1);

    // Filled inside the callback and checked after it. A failing ASSERT in the lambda would only
    // leave the lambda, with the menu still open.
    QString menuName;
    QStringList shown;
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("add_objects_menu.png"));
    bool saved = false;
    rightClick(w, root, [&](QMenu* m) {
        menuName = m->objectName();
        saved = m->grab().toImage().save(png);
        QAction* wing = nullptr;
        for (QAction* a : m->actions()) {
            // Separators and hidden actions are skipped, so the list holds what a user sees, in
            // menu order.
            if (a->isSeparator() || !a->isVisible())
                continue;
            shown << a->text();
            if (a->objectName() == QLatin1String("PMwing"))
                wing = a;
        }
        // Return on the active action goes through the menu's own key handling, which both
        // triggers the action and closes the pop-up. Calling trigger() on the action would leave
        // the menu open.
        m->setActiveAction(wing);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(m, &enter);
    });

    EXPECT_EQ(menuName, QStringLiteral("PMAddObjects"));
    EXPECT_TRUE(saved);
    // Captions of the editor: "Add " and the object's word.
    EXPECT_EQ(shown, (QStringList{"Add Frame", "Add Door", "Add Double door", "Add Wing", "Add Double wing",
                                  "Add Slide wing", "Add Beam", "Add Cell"}));
    QTreeWidgetItem* wing = item(w, QStringLiteral("B1"));
    ASSERT_NE(wing, nullptr);
    EXPECT_EQ(wing->text(0), QStringLiteral("Wing"));
    ASSERT_NE(item(w, QStringLiteral("C0B1")), nullptr);
    EXPECT_EQ(item(w, QStringLiteral("C0B1"))->childCount(), 6);
    EXPECT_NE(item(w, QStringLiteral("VarE8D3C0B1")), nullptr);
    EXPECT_EQ(w->TreeView2->topLevelItemCount(), 2);

    // A second right click offers the wing no more.
    QStringList disabled;
    // Disabled actions are collected by object name. Comparing the whole list also proves that no
    // other visible item was switched off by adding the wing.
    rightClick(w, item(w, QStringLiteral("A1")), [&](QMenu* m) {
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->isVisible() && !a->isEnabled())
                disabled << a->objectName();
        // Closes without choosing anything, so the tree must still have two top-level nodes.
        m->close();
    });
    EXPECT_EQ(disabled, QStringList{"PMwing"});
    EXPECT_EQ(w->TreeView2->topLevelItemCount(), 2);

    // A settings item on the wing's settings section: the leaf is added and
    // shown under the section, which opens.
    QTreeWidgetItem* section = item(w, QStringLiteral("D3C0B1"));
    ASSERT_NE(section, nullptr);
    // Climbs from the section to its top-level node, opening each level, so that the section gets
    // a rectangle to click on.
    for (QTreeWidgetItem* p = section; p; p = p->parent())
        p->setExpanded(true);
    settle();
    rightClick(w, section, [&](QMenu* m) {
        // EXPECT and not ASSERT: on a wrong menu the callback still goes on to the key press that
        // should close it.
        EXPECT_EQ(m->objectName(), QStringLiteral("PMmSettingsWings"));
        for (QAction* a : m->actions())
            if (a->objectName() == QLatin1String("PMmSettingsWingsReinfCorr"))
                m->setActiveAction(a);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(m, &enter);
    });
    QTreeWidgetItem* leaf = item(w, QStringLiteral("VarE12D3C0B1"));
    ASSERT_NE(leaf, nullptr);
    // The caption joins the setting's name and its value, which starts at 0.
    EXPECT_EQ(leaf->text(0), QStringLiteral("Reinforcement correction = 0"));
    EXPECT_TRUE(item(w, QStringLiteral("D3C0B1"))->isExpanded());
    EXPECT_TRUE(item(w, QStringLiteral("B1"))->isExpanded());

    const QString shot = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wing_added.png"));
    EXPECT_TRUE(w->grab().toImage().save(shot));
}

// A menu item edits one branch; the branches the user opened elsewhere stay
// open and the selected node stays selected.
TEST_F(TreeMenuWindow, MenuEditKeepsOtherBranchesOpen)
{
    program->window().model().runMenuCommand(QStringLiteral("mnuStandarts"));
    settle();
    auto* w = child<Adm_Standart_form>("Adm_Standart_form");
    ASSERT_NE(w, nullptr);
    click(w->Command_new);
    // Builds the callback for rightClick. The inner lambda keeps a copy of the name pointer, which
    // outlives this call because the callers pass string literals.
    auto choose = [](const char* name) {
        return [name](QMenu* m) {
            for (QAction* a : m->actions())
                if (a->objectName() == QLatin1String(name))
                    m->setActiveAction(a);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(m, &enter);
        };
    };
    // Two objects are needed: one branch to edit and another that the edit must leave alone.
    rightClick(w, item(w, QStringLiteral("A1")), choose("PMaddFrame"));
    rightClick(w, item(w, QStringLiteral("A1")), choose("PMwing"));
    ASSERT_NE(item(w, QStringLiteral("B0")), nullptr);
    ASSERT_NE(item(w, QStringLiteral("D3C0B1")), nullptr);

    // The frame's branch is opened by hand; then a value is added to the wing.
    item(w, QStringLiteral("B0"))->setExpanded(true);
    for (QTreeWidgetItem* p = item(w, QStringLiteral("D3C0B1")); p; p = p->parent())
        p->setExpanded(true);
    settle();
    // This right click also makes D3C0B1 the current node, which the check of the selection below
    // relies on.
    rightClick(w, item(w, QStringLiteral("D3C0B1")), choose("PMmSettingsWingsReinfCorr"));
    ASSERT_NE(item(w, QStringLiteral("VarE12D3C0B1")), nullptr);
    EXPECT_TRUE(item(w, QStringLiteral("B0"))->isExpanded());
    EXPECT_TRUE(item(w, QStringLiteral("C0B1"))->isExpanded());
    ASSERT_NE(w->TreeView2->currentItem(), nullptr);
    // Compared by key, so the check holds whether the edit kept the item or replaced it with a new
    // one.
    EXPECT_EQ(w->TreeView2->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("D3C0B1"));

    // Adding an object keeps both open branches open too.
    rightClick(w, item(w, QStringLiteral("A1")), choose("PMcell"));
    ASSERT_NE(item(w, QStringLiteral("B10")), nullptr);
    EXPECT_TRUE(item(w, QStringLiteral("B0"))->isExpanded());
    EXPECT_TRUE(item(w, QStringLiteral("D3C0B1"))->isExpanded());
}

// A delete item names the node it removes after one space ("Delete Wing").
TEST_F(TreeMenuWindow, DeleteItemsNameTheirNode)
{
    program->window().model().runMenuCommand(QStringLiteral("mnuStandarts"));
    settle();
    auto* w = child<Adm_Standart_form>("Adm_Standart_form");
    ASSERT_NE(w, nullptr);
    // Each case pairs a node's key with the full list of visible captions in order. Command_new is
    // not clicked in this test, so these nodes must come from the standard the window shows on
    // opening.
    const struct {
        const char* key;
        QStringList texts;
    } cases[] = {
        {"B1", {"Delete Wing"}},
        {"B7", {"Add wing", "Delete Slide wing"}},
        {"B20", {"Add Horizontal beam", "Add Vertical beam", "Add Upper closing beam", "Add Bottom closing beam",
                 "Add Left closing beam", "Add Right closing beam", "Add Upper left closing beam", "Delete Beam"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QTreeWidgetItem* node = item(w, QString::fromLatin1(c.key));
        ASSERT_NE(node, nullptr);
        QStringList shown;
        // The menu is only read and then closed, so no case changes the tree for the next one.
        rightClick(w, node, [&](QMenu* m) {
            for (QAction* a : m->actions())
                if (!a->isSeparator() && a->isVisible())
                    shown << a->text();
            m->close();
        });
        EXPECT_EQ(shown, c.texts);
    }
}

}  // namespace
