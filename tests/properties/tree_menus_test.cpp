/*
 * Checks the menus that add settings to a property tree and delete nodes from it. An item's state
 * is worked out from the names in the tree's tags, so adding a setting disables its own item on
 * the next call. Deleting acts on the selected node, which is why the trees are given a selection
 * first. Refusals come back as false with a message kept in the menu object.
 */
#include "properties/property_tree.h"
#include "standards/tree_menus.h"

#include <gtest/gtest.h>

using namespace vx::properties;
using vx::standards::TreeMenus;

namespace tree_menus_test {

TreeMenus menus()
{
    // The label source answers with the form name and number it was asked for, so an expected text
    // such as "Adm_Standart_form/104 = 0" also proves which label was requested.
    return TreeMenus([](const QString& form, int id, const QString& suffix) -> QString {
        return QStringLiteral("%1/%2").arg(form).arg(id) + (suffix.isEmpty() ? QString() : u' ' + suffix);
    });
}

PropertyTree beamTree()
{
    PropertyTree t;
    t.add(QStringLiteral("B0"), QStringLiteral("Profile = M80"), QStringLiteral("M80"));
    t.add(QStringLiteral("D1"), QStringLiteral("Values"), QString());
    // ReinfCorr is present from the start, so one menu item begins disabled while the others are
    // free.
    t.add(QStringLiteral("VarE11D1"), QStringLiteral("Corr = 2"), QStringLiteral("ReinfCorr=2"), QStringLiteral("D1"));
    t.add(QStringLiteral("C2"), QStringLiteral("Machining ="), QString());
    t.select(t.indexOf(QStringLiteral("D1")));
    return t;
}

bool enabled(const QList<vx::standards::MenuItemState>& items, const char* name)
{
    for (const auto& i : items)
        if (i.name == QLatin1String(name))
            return i.enabled;
    // A name missing from the menu must fail loudly. Returning false alone would let an
    // EXPECT_FALSE pass on a misspelled name.
    ADD_FAILURE() << name;
    return false;
}

TEST(TreeMenus, AValueCanBeAddedOnce)
{
    const TreeMenus m = menus();
    PropertyTree t = beamTree();
    auto items = m.settingsMenu(vx::standards::beamSettingsItems(), t);
    EXPECT_TRUE(enabled(items, "PMmSettingsBeamLenghtCor"));
    EXPECT_TRUE(enabled(items, "PMmSettingsBeamCleaning"));
    EXPECT_FALSE(enabled(items, "PMmSettingsBeamReinfCorr")) << "the tree's correction is the one value";

    // Relies on the length setting being the first item of the list; reordering the items would
    // break the key and tag expected below.
    const auto& length = vx::standards::beamSettingsItems().at(0);
    ASSERT_TRUE(m.addSetting(length, t));
    const PropertyNode* added = t.find(QStringLiteral("VarE5D1"));
    // Stops the test here, since the next lines dereference the pointer.
    ASSERT_TRUE(added);
    EXPECT_EQ(added->parentKey, QStringLiteral("D1"));
    EXPECT_EQ(added->tag, QStringLiteral("Pl=0"));
    EXPECT_EQ(added->text, QStringLiteral("Adm_Standart_form/104 = 0"));
    // The menu is built again because the items fetched earlier are a snapshot from before the
    // addition.
    EXPECT_FALSE(enabled(m.settingsMenu(vx::standards::beamSettingsItems(), t), "PMmSettingsBeamLenghtCor"));
    EXPECT_FALSE(m.addSetting(length, t));
    EXPECT_TRUE(m.lastError().startsWith(QStringLiteral("Error MNU")));

    // The frame's correction sits under VarE10: the same name disables it too.
    PropertyTree frame;
    frame.add(QStringLiteral("D1"), QString(), QString());
    frame.add(QStringLiteral("VarE10D1"), QString(), QStringLiteral("ReinfCorr=1"), QStringLiteral("D1"));
    frame.select(1);
    EXPECT_FALSE(enabled(m.settingsMenu(vx::standards::frameSettingsItems(), frame), "PMmSettingsFrameReinfCorr"));
    EXPECT_TRUE(enabled(m.settingsMenu(vx::standards::frameSettingsItems(), frame), "PMmSettingsFrameLenghtKor"));
}

TEST(TreeMenus, DeleteRemovesTheNodeOrItsLoneParent)
{
    // A lone child usually stays apart from its parent's fate: B1 goes and A0 remains. Only
    // VarE9D2C0B1 takes its section D2C0B1 along, and with a sibling present it goes alone. Values
    // under D1 or D3C0B1 never take the section with them in these rows.
    struct Case {
        const char* what;
        const char* parent;
        const char* node;
        bool sibling;
        const char* gone;  // the key that is removed
    } cases[] = {
        {"value in the values group", "D1", "VarE5D1", false, "VarE5D1"},
        {"value in a values section", "D3C0B1", "VarE1D3C0B1", false, "VarE1D3C0B1"},
        {"only child of another section", "D2C0B1", "VarE9D2C0B1", false, "D2C0B1"},
        {"one of two children", "D2C0B1", "VarE9D2C0B1", true, "VarE9D2C0B1"},
        {"an object node", "A0", "B1", false, "B1"},
        {"operations section", "A0", "D6A0", false, "D6A0"},
    };
    const TreeMenus m = menus();
    for (const Case& c : cases) {
        PropertyTree t;
        // The parent goes in first because add() throws on an unknown parent key.
        t.add(QString::fromLatin1(c.parent), QString(), QString());
        t.add(QString::fromLatin1(c.node), QString(), QString(), QString::fromLatin1(c.parent));
        if (c.sibling)
            t.add(QStringLiteral("other"), QString(), QString(), QString::fromLatin1(c.parent));
        t.select(t.indexOf(QString::fromLatin1(c.node)));
        m.deleteSelected(t);
        EXPECT_EQ(t.indexOf(QString::fromLatin1(c.gone)), 0) << c.what;
        EXPECT_EQ(t.indexOf(QString::fromLatin1(c.node)), 0) << c.what;
        // When the removed key is the parent, the node must vanish with it; otherwise the parent
        // must still be there. The comparison below checks both directions, with 0 meaning absent.
        const bool parentGone = QString::fromLatin1(c.gone) == QLatin1String(c.parent);
        EXPECT_EQ(t.indexOf(QString::fromLatin1(c.parent)) == 0, parentGone) << c.what;
    }
}

}  // namespace tree_menus_test
using namespace tree_menus_test;
