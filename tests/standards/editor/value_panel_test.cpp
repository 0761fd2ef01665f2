// The value panel: the editor each node gets, the write-backs of the boxes
// and the choice lists, and the corner-joint widget.

#include "standards/corrections/value_panel.h"

#include <gtest/gtest.h>

using namespace vx::standards::corrections;

namespace {

// A loose node with no children, which matters because a node that has children gets no editor.
TreeNode node(const char* key, const char* text, const QString& tag)
{
    TreeNode n;
    n.key = QString::fromLatin1(key);
    n.text = QString::fromUtf8(text);
    n.tag = tag;
    return n;
}

// Separates the parts of a two-part tag, the first box from the second.
const QString VT(QChar(11));

struct PanelCase {
    const char* key;
    const char* text;
    QString tag;
    PanelEditor editor;
    const char* oneLine;
    const char* text1;
    const char* text2;
    int caption;
    // Index in the choice list; -1 where the editor has no list.
    int choice;
    const char* picture;
};

// A two-part tag a, b, c fills the boxes with a and b, and the third part is not shown; a tag with
// no separator leaves the second box empty. A one-line value is what follows "=" in the text,
// trimmed, or the whole text if there is no "=". The glazing deduction is the exception: it shows
// half the tag's number, so 10.25 gives 5.125 although the text says 5.1.
const PanelCase kPanels[] = {
    {"D2B0", "47=...", QStringLiteral("a") + VT + QStringLiteral("b") + VT + QStringLiteral("c"), PanelEditor::TwoPart, "", "a", "b", 156, -1, "empty"},
    {"D2B0", "47=...", QStringLiteral("only"), PanelEditor::TwoPart, "", "only", "", 156, -1, "empty"},
    {"D6B20", "157=...", QStringLiteral("x") + VT + QStringLiteral("y"), PanelEditor::TwoPart, "", "x", "y", 161, -1, "empty"},
    {"D6C0B1", "157=...", QStringLiteral("op"), PanelEditor::Text, "", "op", "", 0, -1, "empty"},
    {"D3B0", "143", QStringLiteral("Foo=1"), PanelEditor::None, "", "", "", 0, -1, "empty"},
    {"D4B0", "144", QStringLiteral("1200"), PanelEditor::Corners, "", "", "", 0, -1, "empty"},
    {"A1", "2 = VX70 Window", QStringLiteral("VX70 Window"), PanelEditor::Root, "VX70 Window", "the comment", "", 0, -1, "empty"},
    {"VarE6D3C0B1", "100 = 129", QStringLiteral("Assembly_Use_Rabbet=1,0"), PanelEditor::Rabbet, "", "", "", 0, 1, "Rabbet"},
    {"VarE6D3C0B1", "100 = 128", QStringLiteral("Assembly_Use_Rabbet=2"), PanelEditor::Rabbet, "", "", "", 0, 0, "Pero"},
    {"VarE8D3B0", "130 = 132", QStringLiteral("NodesOverlap=1"), PanelEditor::Overlap, "", "", "", 0, 1, "empty"},
    {"VarE1D3C0B1", "116 = 8", QStringLiteral("dist_u=8"), PanelEditor::OneLine, "8", "", "", 0, -1, "OverlapU"},
    {"VarE5D3C0B1", "105 = 6", QStringLiteral("Pl=6 dist_u"), PanelEditor::OneLine, "6", "", "", 0, -1, "empty"},
    {"VarE9D3B10", "126 = 5.1", QStringLiteral("Dist_h_gl=10.25"), PanelEditor::OneLine, "5.125", "", "", 0, -1, "Glazing2"},
    {"VarE12D3B0", "162 = 1", QStringLiteral("ReinfCorr=1"), PanelEditor::OneLine, "1", "", "", 0, -1, "ArmCorr"},
    {"D1C0B1", "142 =  TT-1W", QStringLiteral("TT-1W"), PanelEditor::OneLine, "TT-1W", "", "", 0, -1, "empty"},
    {"P0D0B0", "no equals ", QStringLiteral("X"), PanelEditor::OneLine, "no equals", "", "", 0, -1, "empty"},
};

TEST(ValuePanel, EditorPerNode)
{
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(std::string(c.key) + " " + c.tag.toStdString());
        const TreeNode n = node(c.key, c.text, c.tag);
        const TreeNode before = node(c.key, c.text, c.tag);
        const PanelView v = panelFor(n, QStringLiteral("the comment"));
        EXPECT_EQ(v.editor, c.editor);
        EXPECT_EQ(v.oneLine, QString::fromUtf8(c.oneLine));
        EXPECT_EQ(v.text1, QString::fromUtf8(c.text1));
        EXPECT_EQ(v.text2, QString::fromUtf8(c.text2));
        EXPECT_EQ(v.caption, c.caption);
        EXPECT_EQ(v.choice, c.choice);
        EXPECT_EQ(v.picture, QString::fromLatin1(c.picture));
        // The root's box, which holds the standard's name, is limited to 20 characters; 0 is
        // expected for the other editors.
        EXPECT_EQ(v.maxLength, c.editor == PanelEditor::Root ? 20 : 0);
    }
}

TEST(ValuePanel, NodeWithChildrenShowsNothing)
{
    TreeNode parent = node("D3B0", "143", QStringLiteral("Pl=1"));
    // The child alone would get an editor, but the parent must stay empty, since its values are
    // edited through the children.
    parent.children.push_back(std::make_unique<TreeNode>(node("VarE5D3B0", "103 = 1", QStringLiteral("Pl=1"))));
    EXPECT_EQ(panelFor(parent, QString()).editor, PanelEditor::None);
}

struct OneLineCase {
    const char* key;
    const char* text;
    const char* tag;
    const char* typed;
    const char* newText;
    const char* newTag;
};

// A glazing deduction is stored doubled with a decimal comma, while the text keeps what was typed:
// 2,5 gives the tag 5, and 5.125 gives 10,25. Elsewhere the value replaces what follows "=" in the
// tag, and a tag with no "=" gets one. The text keeps its part before "=", so "144", which has
// none, becomes " 1". Blanks typed around a value are kept.
const OneLineCase kOneLine[] = {
    {"VarE9D3B10", "126 = 5", "Dist_h_gl=10", "2,5", "126 = 2,5", "Dist_h_gl=5"},
    // A glazing deduction that is no number is refused, not stored as 0;
    // an emptied box is 0.
    {"VarE9D3B10", "126 = 5", "Dist_h_gl=10", "abc", "126 = 5", "Dist_h_gl=10"},
    {"VarE10D3B10", "127 = 5", "Dist_l_gl=10", "7,5x", "127 = 5", "Dist_l_gl=10"},
    {"VarE9D3B10", "126 = 5", "Dist_h_gl=10", "", "126 = ", "Dist_h_gl=0"},
    {"VarE10D3B10", "127 = 5", "Dist_l_gl=10,25", "5.125", "127 = 5.125", "Dist_l_gl=10,25"},
    {"VarE1D3C0B1", "116 = 8", "dist_u=8", "12", "116 = 12", "dist_u=12"},
    {"VarE5D3B0", "103 = 1", "", "3", "103 = 3", "=3"},
    {"VarE5D3B0", "103 = 1", "Pl", "3", "103 = 3", "Pl=3"},
    {"P2D0B0", "43= A", "A", " B ", "43=  B ", " B "},
    {"D7B0", "158 = R", "R", "", "158 = ", ""},
    {"D4B0", "144", "0000", "1", " 1", "1"},
    {"A1", "2 = Old", "Old", "New", "2 = New", "New"},
};

TEST(ValuePanel, OneLineWriteBack)
{
    for (const OneLineCase& c : kOneLine) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        TreeNode n = node(c.key, c.text, QString::fromUtf8(c.tag));
        const bool taken = writeOneLine(n, QString::fromUtf8(c.typed));
        // True exactly when the tag or the text changed. The 5.125 row leaves the tag at 10,25 but
        // changes the text, so it counts as taken; the refused "abc" changes neither.
        EXPECT_EQ(taken, n.tag != QString::fromUtf8(c.tag) || n.text != QString::fromUtf8(c.text));
        EXPECT_EQ(n.text, QString::fromUtf8(c.newText));
        EXPECT_EQ(n.tag, QString::fromUtf8(c.newTag));
    }
}

TEST(ValuePanel, MultiLineWriteBack)
{
    QString comment = QStringLiteral("c");
    TreeNode acc = node("D2B0", "47=...", QStringLiteral("a") + VT);
    EXPECT_FALSE(writeMultiLine(acc, QStringLiteral("a"), QString(), &comment, true));  // nothing typed
    EXPECT_TRUE(writeMultiLine(acc, QString(), QString(), &comment, true));
    // The separator stays when both parts are emptied, so the tag is not empty; the text, however,
    // loses its dots.
    EXPECT_EQ(acc.tag, VT);
    EXPECT_EQ(acc.text, QStringLiteral("47="));
    // A line break alone in the second box counts as content, so the dots come back.
    EXPECT_TRUE(writeMultiLine(acc, QString(), QStringLiteral("\r\n"), &comment, false));
    EXPECT_EQ(acc.text, QStringLiteral("47=... "));

    TreeNode op = node("D6B1", "157=...", QStringLiteral("x"));
    // This node has a single box, so what is left in the second one from another node must not
    // reach the tag.
    EXPECT_TRUE(writeMultiLine(op, QStringLiteral("y"), QStringLiteral("left over"), &comment, true));
    EXPECT_EQ(op.tag, QStringLiteral("y"));

    TreeNode root = node("A1", "2 = N", QStringLiteral("N"));
    // With the last argument false the root takes nothing. With true the text goes to the comment,
    // and the node's own tag and text stay as they were.
    EXPECT_FALSE(writeMultiLine(root, QStringLiteral("new comment"), QString(), &comment, false));
    EXPECT_TRUE(writeMultiLine(root, QStringLiteral("new comment"), QString(), &comment, true));
    EXPECT_EQ(comment, QStringLiteral("new comment"));
    EXPECT_EQ(root.tag, QStringLiteral("N"));
    EXPECT_EQ(root.text, QStringLiteral("2 = N"));
}

TEST(ValuePanel, ChoiceWriteBack)
{
    TreeNode n = node("VarE6D3C0B1", "100 = Wing", QStringLiteral("Assembly_Use_Rabbet=0"));
    writeChoice(n, 1, QStringLiteral("Rabbet"));
    EXPECT_EQ(n.text, QStringLiteral("100 = Rabbet"));
    // The blank after "=" is part of what is written, so code that reads this value has to cope
    // with it.
    EXPECT_EQ(n.tag, QStringLiteral("Assembly_Use_Rabbet= 1"));
}

struct ZoneCase {
    int x, y, corner;
};

TEST(CornerWidget, ZonesCycleAndLines)
{
    const CornerGeometry g;
    // Corner 1 lies at low x and low y, 2 at low x and high y, 3 at high x and high y, 4 at high x
    // and low y; 0 is outside the zones. The edge itself does not count: y = 865 is outside and
    // 866 is in corner 2.
    const ZoneCase zones[] = {{100, 100, 1}, {100, 1000, 2}, {1000, 1000, 3}, {1000, 100, 4}, {250, 100, 0},
                              {500, 500, 0}, {5, 100, 0},    {100, 865, 0},   {100, 866, 2},  {1105, 100, 0}};
    for (const ZoneCase& z : zones)
        EXPECT_EQ(cornerAt(g, z.x, z.y), z.corner) << z.x << "," << z.y;

    struct Cycle {
        const char* code;
        int corner;
        const char* result;
    };
    // A corner's digit runs 0, 1, 2 and back to 0; 5 also goes to 0, and a letter counts as 0 and
    // so becomes 1. An empty code is filled up to four digits, but a short one just grows: "00" at
    // corner 3 gives "001". Corner 4 cuts off what follows it, and corner 5 gives an empty code.
    const Cycle cycles[] = {{"", 1, "1000"},   {"0000", 2, "0100"}, {"0100", 2, "0200"}, {"0200", 2, "0000"},
                            {"5000", 1, "0000"}, {"x000", 1, "1000"}, {"00", 3, "001"},   {"00001", 3, "00101"},
                            {"00001", 4, "0001"}, {"0000", 5, ""}};
    for (const Cycle& c : cycles)
        EXPECT_EQ(cycleCornerCode(QString::fromLatin1(c.code), c.corner), QString::fromLatin1(c.result))
            << c.code << " corner " << c.corner;

    // Digit 1 at the first corner gives a horizontal line, 2 at the second a vertical one, and 0 a
    // diagonal that starts in the corner itself, as from (1090, 10) to (850, 250).
    const auto lines = drawCornerCode(QStringLiteral("1200"), g, 15, 15);
    EXPECT_EQ(lines[0].start, QPoint(10, 250));
    EXPECT_EQ(lines[0].end, QPoint(250, 250));
    EXPECT_EQ(lines[1].start, QPoint(250, 1090));
    EXPECT_EQ(lines[1].end, QPoint(250, 850));
    EXPECT_EQ(lines[2].start, QPoint(1090, 1090));
    EXPECT_EQ(lines[3].start, QPoint(1090, 10));
    EXPECT_EQ(lines[3].end, QPoint(850, 250));
    // A digit outside 0..2 keeps the line's previous start.
    const auto kept = drawCornerCode(QStringLiteral("5000"), g, 15, 15, lines);
    EXPECT_EQ(kept[0].start, QPoint(10, 250));
    EXPECT_EQ(kept[1].start, QPoint(10, 1090));
}

}  // namespace
