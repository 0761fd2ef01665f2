// Captions and enabled states per pop: taken from the pop's own context,
// never from an earlier pop; hidden and unpopped menus.

#include "menu_fixture.h"

#include "standards/corrections/tree_menus.h"
#include "standards/menus/editor_menus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <functional>

using namespace vx::standards::menus;
using namespace vx::standards::menus::test;
namespace corrections = vx::standards::corrections;

namespace {

// A missing item is recorded as a failure rather than passed over as a default state.
// ADD_FAILURE() serves here because an ASSERT would need a void function.
Menu_form::ItemState stateOf(const QList<Menu_form::ItemState>& states, const char* name)
{
    for (const auto& s : states)
        if (s.name == QLatin1String(name))
            return s;
    ADD_FAILURE() << "no item " << name;
    return {};
}

// What the menu showed while it was open, and the item chosen in it.
struct Shown {
    QStringList texts;
    // Object names, not captions as in texts, so tests can tell items apart even when a caption
    // was overridden.
    QStringList disabled;
};

// Pops through the form and chooses the item named choose (none: Escape).
QString popAndChoose(Menu_form& form, const QString& submenu, MenuContext& ctx, const QString& choose, Shown* shown)
{
    // The popup call below does not return while the menu is open, so the answer is queued first
    // and runs inside the menu's event loop. The captured references are still valid then, because
    // this function is waiting in that call.
    QTimer::singleShot(0, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m)
            return;
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            shown->texts << a->text();
            if (!a->isEnabled())
                shown->disabled << a->objectName();
            if (a->objectName() == choose)
                m->setActiveAction(a);
        }
        // Return triggers the action made active above; Escape closes the menu with no choice.
        QKeyEvent key(QEvent::KeyPress, choose.isEmpty() ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(m, &key);
    });
    return form.popup(submenu, ctx, QPoint(10, 10));
}

TEST(MenuStates, AddObjectsFollowTheTreeOfThePop)
{
    MenuFixture withFrame;
    ASSERT_TRUE(withFrame.run(QStringLiteral("PMaddFrame")));
    ASSERT_TRUE(withFrame.run(QStringLiteral("PMcell")));
    MenuFixture empty;
    auto a = withFrame.editor(QStringLiteral("A1"));
    auto b = empty.editor(QStringLiteral("A1"));
    // One form serves both trees.
    Menu_form& form = withFrame.form;
    // The frame and the cell are already in this tree, so their items are off; the same form
    // answers for the empty tree next, where both are on.
    const auto sa = form.states(QStringLiteral("PMAddObjects"), a.ctx);
    EXPECT_FALSE(stateOf(sa, "PMaddFrame").enabled);
    EXPECT_FALSE(stateOf(sa, "PMcell").enabled);
    EXPECT_TRUE(stateOf(sa, "PMwing").enabled);
    EXPECT_FALSE(stateOf(sa, "PMMwing").visible);
    const auto sb = form.states(QStringLiteral("PMAddObjects"), b.ctx);
    EXPECT_TRUE(stateOf(sb, "PMaddFrame").enabled);
    EXPECT_TRUE(stateOf(sb, "PMcell").enabled);
    // Without the editor's lists the objects that show them are off.
    b.ctx.lists = {};
    // Frame and wing have leaves that show a list text, such as "T130 = T131", so they need the
    // lists. The cell has none and stays available.
    const auto sc = form.states(QStringLiteral("PMAddObjects"), b.ctx);
    EXPECT_FALSE(stateOf(sc, "PMaddFrame").enabled);
    EXPECT_FALSE(stateOf(sc, "PMwing").enabled);
    EXPECT_TRUE(stateOf(sc, "PMcell").enabled);
}

TEST(MenuStates, WingSettingsOfTheEditor)
{
    MenuFixture f;
    ASSERT_TRUE(f.run(QStringLiteral("PMswing")));
    ASSERT_TRUE(f.run(QStringLiteral("PMdwing")));
    struct Case {
        const char* section;
        QStringList enabled;
    };
    // The names are in menu order because the loop below collects them that way. Both second wings
    // start with the same settings, yet Mnu_L_corr is offered under B7 and not under B2, so the
    // choice depends on the object as well as on what the section lacks.
    const QList<Case> cases = {
        // The first wing holds its defaults: only what it lacks is offered.
        {"D3C0B7", {"Mnu_Wing_Bottom_Additional_corr", "Mnu_L_corr", "PMmSettingsWingsReinfCorr"}},
        {"D3C1B7", {"PMmSettingsWingsUp" /* removed below */, "Mnu_Wing_Bottom_Additional_corr", "Mnu_L_corr",
                    "PMmSettingsWingsReinfCorr"}},
        {"D3C1B2", {"Mnu_Wing_Bottom_Additional_corr", "PMmSettingsWingsReinfCorr"}},
    };
    // The second wing starts with VarE1, so it is taken away to make PMmSettingsWingsUp available
    // for D3C1B7 in the cases.
    f.tree.removeNode(f.tree.find(QStringLiteral("VarE1D3C1B7")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        corrections::TreeNode* node = f.tree.find(QString::fromLatin1(c.section));
        const corrections::TreeMenu menu = corrections::treeMenuFor(f.tree, *node, fakeLabels());
        ASSERT_EQ(menu.submenu, QStringLiteral("PMmSettingsWings"));
        StandardTreeMenu view(f.tree, node->key);
        const MenuContext ctx = EditorTreeMenus::context(f.tree, view, menu);
        QStringList enabled;
        for (const auto& s : f.form.states(menu.submenu, ctx))
            if (s.enabled)
                enabled << s.name;
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST(MenuStates, CaptionsAndStatesLastOnePop)
{
    MenuFixture f;
    ASSERT_TRUE(f.run(QStringLiteral("PMaddFrame")));
    auto pop = f.editor(QStringLiteral("A1"));
    // Both overrides sit in this pop's context and not in the form, which the second pop below
    // depends on.
    pop.ctx.captions.insert(QStringLiteral("PMwing"), QStringLiteral("Add a wing"));
    pop.ctx.enabled.insert(QStringLiteral("PMdoor"), false);
    Shown first;
    EXPECT_EQ(popAndChoose(f.form, QStringLiteral("PMAddObjects"), pop.ctx, QString(), &first), QString());
    EXPECT_TRUE(first.texts.contains(QStringLiteral("Add a wing")));
    EXPECT_FALSE(first.texts.contains(QStringLiteral("Multiple Wing")));
    EXPECT_EQ(first.disabled, (QStringList{"PMaddFrame", "PMdoor"}));

    // The next pop, on another tree, keeps nothing of it.
    MenuFixture other;
    auto next = other.editor(QStringLiteral("A1"));
    Shown second;
    // The form belongs to f but the context to other, so the chosen wing must land in other's
    // tree, as the two checks on C0B1 and B1 confirm.
    EXPECT_EQ(popAndChoose(f.form, QStringLiteral("PMAddObjects"), next.ctx, QStringLiteral("PMwing"), &second),
              QStringLiteral("PMwing"));
    EXPECT_TRUE(second.texts.contains(QStringLiteral("Wing")));
    EXPECT_TRUE(second.disabled.isEmpty());
    EXPECT_TRUE(other.tree.contains(QStringLiteral("C0B1")));
    EXPECT_FALSE(f.tree.contains(QStringLiteral("B1")));
}

// Runs pop while answering the menu that shows: notes it and chooses the
// item named choose (none: Escape). Returns pop's answer.
QString answer(const std::function<QString()>& pop, const QString& choose, Shown* shown, int* pops)
{
    // A repeating timer, not a single shot, because the pop may show nothing: it then never finds
    // a menu, pops stays 0, and the timer dies with this function, leaving no callback with
    // references to finished variables.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m)
            return;
        // Counted only when a menu is open; the key sent below closes it, so one menu counts once.
        ++*pops;
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            shown->texts << a->objectName() + u'=' + a->text();
            if (a->objectName() == choose)
                m->setActiveAction(a);
        }
        QKeyEvent key(QEvent::KeyPress, choose.isEmpty() ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(m, &key);
    });
    poll.start(5);
    return pop();
}

TEST(MenuStates, APropertyWindowsChoiceRunsNothingAndKeepsNothing)
{
    MenuFixture f;
    ASSERT_TRUE(f.run(QStringLiteral("PMwing")));
    const QList<NodeSpec> before = allNodes(f.tree);
    const QString wings = QStringLiteral("PMmSettingsWings");

    // Only the offered items, under the window's captions, in the menu's order.
    Shown shown;
    int pops = 0;
    // Listed in the opposite of the menu's order, so the check below shows that the menu decides
    // the order and the list only decides which items and captions appear.
    const QList<QPair<QString, QString>> offered = {{"PMmSettingsWingsReinfCorr", "R"}, {"Mnu_L_corr", "L"}};
    EXPECT_EQ(answer([&] { return f.form.choose(wings, offered, QPoint(10, 10)); },
                     QStringLiteral("PMmSettingsWingsReinfCorr"), &shown, &pops),
              QStringLiteral("PMmSettingsWingsReinfCorr"));
    EXPECT_EQ(pops, 1);
    EXPECT_EQ(shown.texts, (QStringList{"Mnu_L_corr=L", "PMmSettingsWingsReinfCorr=R"}));
    EXPECT_EQ(allNodes(f.tree), before) << "the window runs its own item";

    // The editor's next pop of the same menu shows every item with its own captions.
    auto pop = f.editor(QStringLiteral("D3C0B1"));
    Shown editor;
    EXPECT_EQ(popAndChoose(f.form, wings, pop.ctx, QString(), &editor), QString());
    // Equal sizes show that the two-item selection of choose() did not outlast its pop.
    EXPECT_EQ(editor.texts.size(), submenuDef(wings)->items.size());
    EXPECT_FALSE(editor.texts.contains(QStringLiteral("R")));
    EXPECT_FALSE(editor.texts.contains(QStringLiteral("L")));

    // Nothing offered or no such menu: nothing pops, nothing is chosen.
    struct Case {
        const char* submenu;
        QList<QPair<QString, QString>> offered;
        int logLines;
    };
    // The second case offers an item that is not in that submenu, so nothing is left to show and
    // it stays as quiet as an empty offer. popStandard is refused outright, which costs one log
    // line.
    const QList<Case> cases = {
        {"PMmSettingsWings", {}, 0},
        {"PMmSettingsWings", {{"PMDelete", "Delete"}}, 0},
        {"popStandard", {{"PMDelete", "Delete"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.submenu);
        f.log.clear();
        Shown none;
        int nonePops = 0;
        EXPECT_EQ(answer([&] { return f.form.choose(QString::fromLatin1(c.submenu), c.offered, QPoint(10, 10)); },
                         QStringLiteral("PMDelete"), &none, &nonePops),
                  QString());
        EXPECT_EQ(nonePops, 0);
        EXPECT_EQ(f.log.size(), c.logLines);
    }
}

TEST(MenuStates, MenusNoWindowPops)
{
    MenuFixture f;
    ASSERT_TRUE(f.run(QStringLiteral("PMaddFrame")));
    auto pop = f.editor(QStringLiteral("D0B0"));
    for (const char* submenu : {"PMmAddAccess", "KitSettingsDel", "popStandard"}) {
        SCOPED_TRACE(submenu);
        EXPECT_EQ(f.form.popup(QString::fromLatin1(submenu), pop.ctx, QPoint()), QString());
    }
    EXPECT_EQ(f.log.size(), 3);
    // Their items still work when run.
    f.tree.removeNode(f.tree.find(QStringLiteral("D5B0")));
    EXPECT_TRUE(f.form.trigger(QStringLiteral("PMmAditionalAccessories"), pop.ctx));
    EXPECT_TRUE(f.tree.contains(QStringLiteral("D5B0")));
    // Works on the selected node, D0B0, which the context has carried since the start of the test.
    EXPECT_TRUE(f.form.trigger(QStringLiteral("KitSettingsDelete"), pop.ctx));
    EXPECT_FALSE(f.tree.contains(QStringLiteral("D0B0")));
}

TEST(MenuStates, TheMenuTableHasEveryItemOnce)
{
    QStringList names;
    for (const SubmenuDef& s : menuTable())
        for (const MenuItemDef& i : s.items)
            names << QString::fromLatin1(i.name);
    EXPECT_EQ(names.size(), 60);
    // removeDuplicates() returns how many entries it took out, so 0 means that no name occurs
    // twice in the whole table.
    EXPECT_EQ(names.removeDuplicates(), 0);
    // Every item runs something: an unknown one would be refused by name.
    MenuFixture f;
    // With an empty context an item may well refuse, but the reason must not be an unknown name,
    // which is the only thing checked.
    MenuContext none;
    for (const QString& n : names) {
        f.form.trigger(n, none);
        EXPECT_FALSE(f.form.lastRefusal().startsWith(QLatin1String("no item"))) << n.toStdString();
    }
}

}  // namespace
