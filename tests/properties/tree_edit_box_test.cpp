/*
 * Checks which editor, picture and size the edit box chooses for the selected node and how input
 * travels back into that node. ShowEditBox comes first: it reads the tree's selection and
 * remembers the node, and the change and click handlers, which take no tree, then write to it. The
 * tree therefore has to stay alive while the handlers are used. The box also carries its look from
 * one node to the next, so the order of calls affects some of the sizes.
 */
#include "properties/tree_edit_box.h"

#include <gtest/gtest.h>

using namespace vx::properties;
using Editor = TreeEditBox::Editor;

namespace {

// One character is 100 twips wide.
TreeEditBox box()
{
    TreeEditBox b;
    // A set width per character takes the place of real font measuring, so the expected sizes are
    // exact on machines with different fonts.
    b.textWidth = [](const QString& t) { return int(t.size()) * 100; };
    return b;
}

PropertyTree treeWith(const QString& text, const QString& tag)
{
    PropertyTree t;
    t.add(QStringLiteral("G"), QStringLiteral("Group"), QString());
    t.add(QStringLiteral("N"), text, tag, QStringLiteral("G"));
    // The group G is at position 1 and the value node N at 2, as positions count from 1. Tests
    // that want the group select 1 themselves.
    t.select(2);
    return t;
}

TEST(TreeEditBox, EditorAndPictureByTag)
{
    // The tag alone picks the editor and the picture. Matching is by exact letter case, so
    // "Dist_L_w" misses the picture that "dist_l_w" gets, and "my accessories" is multi-line while
    // "Accessories" is not.
    struct Case {
        const char* tag;
        int16_t beamType;
        Editor editor;
        const char* picture;
        bool area;
        bool readOnly;
        int listIndex;
    } cases[] = {
        {"Assembly_Use_Rabbet", 0, Editor::WingRabbet, "Rabbet", true, false, 1},
        {"NodesOverlap", 0, Editor::Switch, "empty", false, false, 0},
        {"Dist_h_gl", 0, Editor::OneLine, "Glazing2", true, false, 0},
        {"dist_l_w", 0, Editor::OneLine, "Frame_Wing2", true, false, 0},
        {"Dist_L_w", 0, Editor::OneLine, "empty", false, false, 0},  // exact, case-sensitive
        {"Dist_m_d2", 0, Editor::OneLine, "Fly_Beam2", true, false, 0},
        {"Dist_h_sw", 0, Editor::OneLine, "S_Frame_Wing2", true, false, 0},
        {"Dist2bottom", 0, Editor::OneLine, "toFloor2", true, false, 0},
        {"Pl_t", 0, Editor::OneLine, "empty", false, false, 0},
        {"valH", 0, Editor::OneLine, "empty", false, true, 0},
        {"valA", 0, Editor::MultiLine, "empty", false, true, 0},
        {"valL", 22, Editor::OneLine, "empty", false, false, 0},
        {"valL", 25, Editor::OneLine, "empty", false, true, 0},
        {"my accessories", 0, Editor::MultiLine, "empty", false, false, 0},
        {"Accessories", 0, Editor::OneLine, "empty", false, false, 0},
    };
    for (const Case& c : cases) {
        TreeEditBox b = box();
        // The beam type has to be set before the box is shown, since it decides whether "valL" may
        // be edited: 22 leaves it open and 25 locks it.
        b.LastBeamType = c.beamType;
        PropertyTree t = treeWith(QStringLiteral("Value = 12"), QString::fromLatin1(c.tag));
        // The list index comes from this settings text and not from the node: every row's node
        // reads "Value = 12", yet Assembly_Use_Rabbet=1 gives index 1.
        const auto& look = b.ShowEditBox(t, QStringLiteral("Assembly_Use_Rabbet=1\r\nNodesOverlap=0"));
        EXPECT_EQ(int(look.editor), int(c.editor)) << c.tag;
        EXPECT_EQ(look.picture, QString::fromLatin1(c.picture)) << c.tag;
        EXPECT_EQ(look.pictureArea, c.area) << c.tag;
        EXPECT_EQ(look.readOnly, c.readOnly) << c.tag;
        EXPECT_EQ(look.listIndex, c.listIndex) << c.tag;
        EXPECT_EQ(b.LastSelectedNod, 2) << c.tag;
    }
}

TEST(TreeEditBox, SizesFollowWhatIsShown)
{
    // One box serves the whole test on purpose. The same node t is 285 high at first and 2625
    // after a multi-line node, so moving the blocks changes the expected heights.
    TreeEditBox b = box();
    PropertyTree t = treeWith(QStringLiteral("Length = 1234"), QStringLiteral("Pl_t"));
    auto look = b.ShowEditBox(t, {});
    EXPECT_EQ(look.text, QStringLiteral("1234"));
    // The width is measured with one extra letter in front: five characters at 100 make 500.
    EXPECT_EQ(look.boxWidth, 500);  // "W1234"
    EXPECT_EQ(look.width, 500);
    EXPECT_EQ(look.height, 285);

    PropertyTree glass = treeWith(QStringLiteral("Clearance = 5"), QStringLiteral("Dist_h_gl"));
    look = b.ShowEditBox(glass, {});
    EXPECT_EQ(look.width, 1200) << "the picture is wider than the box";
    EXPECT_EQ(look.height, 2625);

    PropertyTree list = treeWith(QStringLiteral("Overlap = No"), QStringLiteral("NodesOverlap"));
    look = b.ShowEditBox(list, {});
    EXPECT_EQ(look.width, 1185);
    EXPECT_EQ(look.height, 315);

    PropertyTree multi = treeWith(QStringLiteral("Outline = L"), QStringLiteral("valA"));
    look = b.ShowEditBox(multi, {});
    EXPECT_EQ(look.width, 2175);
    EXPECT_EQ(look.height, 2625);
    // After the multi-line node: a one-line node shows only its box, and the
    // window keeps the multi-line box's height.
    look = b.ShowEditBox(t, {});
    EXPECT_EQ(int(look.editor), int(Editor::OneLine));
    EXPECT_EQ(look.height, 2625);

    // A group: no editor, the one-line box's width.
    t.select(1);
    look = b.ShowEditBox(t, {});
    EXPECT_EQ(int(look.editor), int(Editor::None));
    EXPECT_EQ(look.width, 500);

    // Typing resizes the box and the window.
    t.select(2);
    // Selecting only changes the tree. The node must be shown again to bring back the one-line
    // editor before typing.
    b.ShowEditBox(t, {});
    b.TxtCorValSm_Change(QStringLiteral("123456"));
    // Read from the box itself, because the local look is a copy that does not follow the typing.
    // "W123456" is seven characters, hence 700.
    EXPECT_EQ(b.look.width, 700);
    // Measuring "1" again would give 200, so a width of 700 proves that nothing was resized.
    b.TxtCorValSm_LostFocus(QStringLiteral("1"));
    EXPECT_EQ(b.look.width, 700) << "focus loss does not resize";
}

TEST(TreeEditBox, EditsGoIntoTheNodeTextOnly)
{
    TreeEditBox b = box();
    PropertyTree t = treeWith(QStringLiteral("Length = 3"), QStringLiteral("Pl_t"));
    b.ShowEditBox(t, {});
    b.TxtCorValSm_Change(QStringLiteral("7"));
    EXPECT_EQ(t.at(2).text, QStringLiteral("Length = 7"));
    // The tag stays the bare name here, unlike editors::writeOneLine, which puts the typed value
    // into a name=value tag.
    EXPECT_EQ(t.at(2).tag, QStringLiteral("Pl_t"));

    PropertyTree bare = treeWith(QStringLiteral("Length"), QStringLiteral("Pl_t"));
    // Without an equals sign the box is empty, whereas valuePart() would return the whole text.
    // Typing then replaces "Length" altogether and leaves a blank and the new value.
    EXPECT_EQ(b.ShowEditBox(bare, {}).text, QString());
    b.TxtCorVal_Change(QStringLiteral("9"));
    EXPECT_EQ(bare.at(2).text, QStringLiteral(" 9"));

    PropertyTree rabbet = treeWith(QStringLiteral("Assembly = Wing"), QStringLiteral("Assembly_Use_Rabbet"));
    b.ShowEditBox(rabbet, {});
    // Typed text is ignored while a rabbet node is shown, whichever text box sends it; only the
    // list choice rewrites the value.
    b.TxtCorValSm_Change(QStringLiteral("x"));
    b.TxtCorVal_Change(QStringLiteral("x"));
    EXPECT_EQ(rabbet.at(2).text, QStringLiteral("Assembly = Wing"));
    b.Combo1_Click(1);
    EXPECT_EQ(rabbet.at(2).text, QStringLiteral("Assembly = Rabbet"));
    EXPECT_EQ(b.look.picture, QStringLiteral("Rabbet"));
    b.Combo1_Click(0);
    EXPECT_EQ(b.look.picture, QStringLiteral("Pero"));

    PropertyTree overlap = treeWith(QStringLiteral("Overlap = No"), QStringLiteral("NodesOverlap"));
    b.ShowEditBox(overlap, {});
    b.Combo2_Click(1);
    EXPECT_EQ(overlap.at(2).text, QStringLiteral("Overlap = Yes"));
    // The choice goes into the text as a word, and the tag gets no "=1", as it would from
    // editors::writeSwitch.
    EXPECT_EQ(overlap.at(2).tag, QStringLiteral("NodesOverlap"));
}

TEST(TreeEditBox, GetLevel)
{
    EXPECT_EQ(TreeEditBox::GetLevel(QString()), 1);
    EXPECT_EQ(TreeEditBox::GetLevel(QStringLiteral("a")), 1);
    // The level is the number of parts between backslashes, so two separators give 3. An empty
    // path still counts as level 1.
    EXPECT_EQ(TreeEditBox::GetLevel(QStringLiteral("a\\b\\c")), 3);
}

}  // namespace
