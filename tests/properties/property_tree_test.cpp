/*
 * Runs node texts, node tags, change flags, trees and stored key texts through small tables of
 * cases and checks the exact strings that come out. A node carries a "label = value" text and a
 * tag that is either a plain value or "name=value"; the editors rewrite both and raise a
 * ChangeFlag. The tree tests share one four-node sample whose positions they count on. For saving,
 * two trees are reduced to name and value pairs, their differences become edits, and the key
 * writer applies such pairs to a stored text without disturbing the rest.
 */
#include "properties/property_save.h"
#include "properties/property_tree.h"
#include "common/key_value_text.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

using namespace vx::properties;

namespace {

// Has the QString type but no value, which is not the same as QVariant() without a type. The cases
// below need both: this one keeps the flag down on either side of the comparison, while an untyped
// variant compares like an empty text.
QVariant null() { return QVariant(QMetaType::fromType<QString>()); }

TEST(ChangeFlag, ComparesAsVariants)
{
    // Numbers compare by value across types, so 1 and 1.0 are equal, but a number and its text
    // differ: 5 against "5" raises the flag. Texts compare exactly, with letter case and trailing
    // blanks counted.
    struct Case {
        const char* what;
        QVariant old, now;
        bool changed;
    } cases[] = {
        {"same text", QStringLiteral("abc"), QStringLiteral("abc"), false},
        {"letter case counts", QStringLiteral("abc"), QStringLiteral("ABC"), true},
        {"a blank counts", QStringLiteral("12"), QStringLiteral("12 "), true},
        {"list index as number", 1, 1.0, false},
        {"list index moved", 0, 1, true},
        {"number never equals its text", 5, QStringLiteral("5"), true},
        {"Null kept sets nothing", null(), QStringLiteral("x"), false},
        {"Null offered sets nothing", QStringLiteral("x"), null(), false},
        {"nothing kept, empty text", QVariant(), QString(), false},
        {"nothing kept, a text", QVariant(), QStringLiteral("x"), true},
    };
    for (const Case& c : cases) {
        // SetChangedFlag does not lower a flag that is already up, so a new object per row keeps
        // one row's result out of the next.
        ChangeFlag f;
        f.keep(c.old);
        f.SetChangedFlag(c.now);
        EXPECT_EQ(f.IsChanged, c.changed) << c.what;
    }
}

TEST(ChangeFlag, TypingBackKeepsTheFlagUntilTheNextLoad)
{
    ChangeFlag f;
    f.keep(QStringLiteral("850"));
    f.SetChangedFlag(QStringLiteral("85"));
    // The text equals the kept "850" again, yet the flag stays up from "85". Only clear() takes it
    // down here.
    f.SetChangedFlag(QStringLiteral("850"));
    EXPECT_TRUE(f.IsChanged);
    f.clear();
    EXPECT_FALSE(f.IsChanged);
}

TEST(NodeTexts, LabelsValuesAndTags)
{
    // A label that already ends in an equals sign comes back unchanged; otherwise a blank and the
    // sign are added.
    EXPECT_EQ(labelWithSuffix(QStringLiteral("Profile")), QStringLiteral("Profile ="));
    EXPECT_EQ(labelWithSuffix(QStringLiteral("Profile:=")), QStringLiteral("Profile:="));
    // The split is at the first equals sign and the value is trimmed: "a = b = c " gives the label
    // "a =" and the value "b = c". Without a sign the whole text is the value and the label is
    // empty.
    struct Case {
        const char* text;
        const char* value;
        const char* label;
    } cases[] = {
        {"Profile = M80", "M80", "Profile ="},
        {"Position =850", "850", "Position ="},
        {"a = b = c ", "b = c", "a ="},
        {"no value", "no value", ""},
        {"Empty =", "", "Empty ="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valuePart(QString::fromUtf8(c.text)), QString::fromUtf8(c.value)) << c.text;
        EXPECT_EQ(labelPart(QString::fromUtf8(c.text)), QString::fromUtf8(c.label)) << c.text;
    }
    EXPECT_EQ(tagName(QStringLiteral(" Pl =3")), QStringLiteral("Pl"));
    EXPECT_EQ(tagValue(QStringLiteral("Pl= 3 ")), QStringLiteral("3"));
    // A name=value tag needs a name in front of the sign, so "=3" is refused just like the plain
    // "M80".
    EXPECT_FALSE(isNameValueTag(QStringLiteral("M80")));
    EXPECT_FALSE(isNameValueTag(QStringLiteral("=3")));
}

TEST(NodeTexts, NumbersAreWholeNumbers)
{
    // Point and comma both work as the decimal sign, but not together, as "1,2.3" shows. Blanks
    // around the number are ignored, while a trailing unit or letter makes the whole text no
    // number.
    for (const char* yes : {"0", "12", "-3.5", "3,5", " 7 ", "1e3"})
        EXPECT_TRUE(isNumberText(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"", " ", "abc", "12a", "1,2.3", "--", "850 mm"})
        EXPECT_FALSE(isNumberText(QString::fromLatin1(no))) << no;
}

// Positions count from 1: B0 is 1, D1 is 2, VarE5D1 is 3 and C2 is 4. The tests below use these
// numbers, and indexOf answers 0 for a key that is not there, so a node added here shifts their
// expectations.
PropertyTree sample()
{
    PropertyTree t;
    t.add(QStringLiteral("B0"), QStringLiteral("Profile = M80"), QStringLiteral("M80"));
    t.add(QStringLiteral("D1"), QStringLiteral("Values"), QString());
    t.add(QStringLiteral("VarE5D1"), QStringLiteral("Length = 3"), QStringLiteral("Pl=3"), QStringLiteral("D1"));
    t.add(QStringLiteral("C2"), QStringLiteral("Machining ="), QString());
    return t;
}

TEST(PropertyTree, KeysAreUniqueAndParentsMustExist)
{
    PropertyTree t = sample();
    // add() throws the same DuplicateKey for a repeated key and for an unknown parent, whereas
    // addChild() reports a repeated key by returning false. The count of 4 shows that none of the
    // three refused calls left a node behind.
    EXPECT_THROW(t.add(QStringLiteral("B0"), QString(), QString()), DuplicateKey);
    EXPECT_THROW(t.add(QStringLiteral("X"), QString(), QString(), QStringLiteral("nope")), DuplicateKey);
    EXPECT_FALSE(t.addChild(QStringLiteral("D1"), QStringLiteral("VarE5D1"), QString(), QString()));
    EXPECT_EQ(t.count(), 4);
}

TEST(PropertyTree, MenuNodesKeepTreeOrderAndTheSelection)
{
    PropertyTree t = sample();
    // The selection has to follow the key and not the position: C2 moves from 4 to 5 when the
    // child is inserted and to 2 when D1 goes.
    t.select(t.indexOf(QStringLiteral("C2")));
    // Building the sample may already have raised the counter, so only the difference is checked.
    // The insertion and the removal count once each, although the removal takes out three nodes.
    const int changes = t.structureChanges();
    ASSERT_TRUE(t.addChild(QStringLiteral("D1"), QStringLiteral("VarE7D1"), QStringLiteral("Cleaning = 0"),
                           QStringLiteral("Pl_mr=0")));
    EXPECT_EQ(t.indexOf(QStringLiteral("VarE7D1")), 4);  // after D1's last child, before C2
    EXPECT_EQ(t.selectedKey(), QStringLiteral("C2"));
    EXPECT_EQ(t.childKeys(QStringLiteral("D1")), (QStringList{"VarE5D1", "VarE7D1"}));
    // Children go with their parent: D1, VarE5D1 and VarE7D1 leave, and five nodes become two.
    t.removeNode(QStringLiteral("D1"));
    EXPECT_EQ(t.count(), 2);
    EXPECT_EQ(t.indexOf(QStringLiteral("VarE5D1")), 0);
    EXPECT_EQ(t.selectedKey(), QStringLiteral("C2"));
    EXPECT_EQ(t.structureChanges(), changes + 2);
}

TEST(SelectionMemory, SelectsAgainOnlyTheSameKeyAtTheSamePlace)
{
    const PropertyTree t = sample();
    SelectionMemory m;
    EXPECT_EQ(m.restore(t), 0) << "nothing remembered after load";
    // Position 3 is remembered together with its key VarE5D1. Restoring needs both to match and
    // otherwise gives 0, the answer for no node.
    m.remember(t, 3);
    EXPECT_EQ(m.restore(t), 3);

    PropertyTree shorter;
    shorter.add(QStringLiteral("B0"), QString(), QString());
    // Position 3 lies past the end of this one-node tree, so the lookup has to cope with an index
    // out of range.
    EXPECT_EQ(m.restore(shorter), 0);

    PropertyTree other;  // a beam without the length value: C2 stands at 3
    other.add(QStringLiteral("B0"), QString(), QString());
    other.add(QStringLiteral("D1"), QString(), QString());
    other.add(QStringLiteral("C2"), QString(), QString());
    EXPECT_EQ(m.restore(other), 0);
}

TEST(Editors, WriteBackIntoTheNode)
{
    // With nameValue set, the tag keeps its name and gets the typed text after the sign, even if
    // it had no sign before: "Pl" and "4" give "Pl=4". Otherwise the typed text replaces the tag.
    // The node text keeps its label, a blank and the new value; with no label only the blank is
    // left in front, as in " M90".
    struct Case {
        const char* what;
        const char* text;
        const char* tag;
        bool nameValue;
        const char* typed;
        const char* newText;
        const char* newTag;
    } cases[] = {
        {"name=value", "Length = 3", "Pl=3", true, "12,5", "Length = 12,5", "Pl=12,5"},
        {"name without =", "Length = 3", "Pl", true, "4", "Length = 4", "Pl=4"},
        {"value emptied", "Length = 3", "Pl=3", true, "", "Length = ", "Pl="},
        {"plain tag", "Profile = M80", "M80", false, "M90", "Profile = M90", "M90"},
        {"label without =", "Profile", "M80", false, "M90", " M90", "M90"},
    };
    for (const Case& c : cases) {
        PropertyNode n{QStringLiteral("K"), {}, QString::fromUtf8(c.text), QString::fromUtf8(c.tag)};
        ChangeFlag f;
        // The kept value is the value part alone, the same form as the typed text; keeping the
        // whole "Length = 3" would make retyping "3" look like a change.
        f.keep(valuePart(n.text));
        editors::writeOneLine(n, QString::fromUtf8(c.typed), c.nameValue, f);
        EXPECT_EQ(n.text, QString::fromUtf8(c.newText)) << c.what;
        EXPECT_EQ(n.tag, QString::fromUtf8(c.newTag)) << c.what;
        EXPECT_TRUE(f.IsChanged) << c.what;
    }
}

TEST(Editors, ListsShowTheirMarkerWhileNotBlank)
{
    PropertyNode c1{QStringLiteral("C1"), {}, QStringLiteral("Accessories =... "), QString()};
    ChangeFlag f;
    // Two lists are kept as one string joined by kListSeparator, so handing back the same "A" and
    // "B" is no change.
    f.keep(QString(QStringLiteral("A") + kListSeparator + QStringLiteral("B")));
    editors::writeTwoLists(c1, QStringLiteral("A"), QStringLiteral("B"), f);
    EXPECT_FALSE(f.IsChanged);
    EXPECT_EQ(c1.text, QStringLiteral("Accessories =... "));
    // Joining these blank lists gives a string unlike the kept one, so the flag rises. The marker
    // goes together with its trailing blank, leaving the text at the equals sign.
    editors::writeTwoLists(c1, QStringLiteral(" "), QString(), f);
    EXPECT_TRUE(f.IsChanged);
    EXPECT_EQ(c1.text, QStringLiteral("Accessories ="));
    // The literals are split because a hex escape swallows all hex digits after it: "\x0bb" would
    // be one character and not a separator followed by b. A third part such as "c" belongs to
    // neither list.
    EXPECT_EQ(editors::upperList(QStringLiteral("a\x0b" "b\x0b" "c")), QStringLiteral("a"));
    EXPECT_EQ(editors::lowerList(QStringLiteral("a\x0b" "b\x0b" "c")), QStringLiteral("b"));
    EXPECT_EQ(editors::lowerList(QStringLiteral("a")), QString());

    PropertyNode c2{QStringLiteral("C2"), {}, QStringLiteral("Machining ="), QString()};
    editors::writeList(c2, QStringLiteral("drill"), f);
    EXPECT_EQ(c2.text, QStringLiteral("Machining =... "));
    EXPECT_EQ(c2.tag, QStringLiteral("drill"));

    PropertyNode sw{QStringLiteral("VarE8D1"), {}, QStringLiteral("Overlap = No"), QStringLiteral("NodesOverlap=0")};
    ChangeFlag g;
    // The switch is kept as a number, like the list index it is compared with. The tag receives
    // the index and the text receives the word.
    g.keep(0);
    editors::writeSwitch(sw, QStringLiteral("NodesOverlap"), 1, QStringLiteral("Yes"), g);
    EXPECT_EQ(sw.tag, QStringLiteral("NodesOverlap=1"));
    EXPECT_EQ(sw.text, QStringLiteral("Overlap = Yes"));
    EXPECT_TRUE(g.IsChanged);
}

// Only spaces are blank to the list markers: a list holding a line break
// (or a tab) has content and shows "... ".
TEST(Editors, ListMarkersCountLineBreaksAsContent)
{
    struct Case {
        const char* upper;
        const char* lower;
        bool marker;
    } cases[] = {
        {"A", "", true},      {"", "B", true},   {"\r\n", "", true}, {"", "\r\n", true}, {"\n", "  ", true},
        {"\t", "", true},     {"", "", false},   {"  ", "", false},  {" ", "   ", false},
    };
    for (const Case& c : cases) {
        const QString upper = QString::fromLatin1(c.upper), lower = QString::fromLatin1(c.lower);
        PropertyNode c1{QStringLiteral("C1"), {}, QStringLiteral("F10 ="), QString()};
        ChangeFlag f;
        editors::writeTwoLists(c1, upper, lower, f);
        EXPECT_EQ(c1.text, c.marker ? QStringLiteral("F10 =... ") : QStringLiteral("F10 ="))
            << c.upper << '|' << c.lower;
        // The tag holds both lists as given, blanks included, whether or not the marker is shown.
        // Two empty lists still leave the separator.
        EXPECT_EQ(c1.tag, upper + kListSeparator + lower);
        // The single list follows the same rule.
        PropertyNode c2{QStringLiteral("C2"), {}, QStringLiteral("F69 ="), QString()};
        // The joined text is blank exactly when both lists are, so the same expected marker serves
        // here.
        editors::writeList(c2, upper + lower, f);
        EXPECT_EQ(c2.text, c.marker ? QStringLiteral("F69 =... ") : QStringLiteral("F69 ="))
            << c.upper << '|' << c.lower;
    }
}

// Saving keys: only what is owned and changed, other keys and the text's
// bytes left alone.
TEST(KeyOwnership, WritesOnlyTheKeysGiven)
{
    // A point is forced as the decimal sign so that the results do not depend on the machine's
    // locale. The override outlives the test body and is taken back at the end; a failed EXPECT
    // does not skip that.
    vx::vb::setDecimalSeparatorOverride(u'.');
    const QString stored = QStringLiteral("StandardID=S1\r\nPl=3,5\r\nKoefHotPriem=1.2\r\nNodesOverlap=1");
    // These names are in lower case although the keys are written "Pl" and "ReinfCorr", so the
    // lookup must ignore case. Being listed makes "3.5" equal to the stored "3,5".
    const QSet<QString> numeric{QStringLiteral("pl"), QStringLiteral("reinfcorr")};
    struct Case {
        const char* what;
        QList<KeyWrite> writes;
        QString expectPl, expectReinf;
        bool same;
    } cases[] = {
        {"nothing", {}, "3,5", "", true},
        {"the same number in the other notation", {{"Pl", "3.5"}}, "3,5", "", true},
        {"a new number", {{"Pl", "4"}}, "4", "", false},
        {"zero removes", {{"Pl", "0"}}, "", "", false},
        {"empty removes", {{"Pl", ""}}, "", "", false},
        {"removing what is not there", {{"ReinfCorr", "0"}}, "3,5", "", true},
        {"a new key", {{"ReinfCorr", "2"}}, "3,5", "2", false},
    };
    for (const Case& c : cases) {
        const QString out = writeKeys(stored, c.writes, numeric);
        // Comparing the whole text shows that an equal number leaves even its notation alone:
        // writing "3.5" must not turn the stored "3,5" into "3.5".
        EXPECT_EQ(out == stored, c.same) << c.what;
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("Pl"), out), c.expectPl) << c.what;
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("ReinfCorr"), out), c.expectReinf) << c.what;
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("KoefHotPriem"), out), QStringLiteral("1.2")) << c.what;
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("NodesOverlap"), out), QStringLiteral("1")) << c.what;
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("StandardID"), out), QStringLiteral("S1")) << c.what;
    }
    vx::vb::setDecimalSeparatorOverride(QChar());
}

TEST(KeyOwnership, EditedKeysAreTheDifferencesOfTwoTrees)
{
    PropertyTree loaded = sample();
    PropertyTree now = loaded;
    // Reduces a tree to the tags of its VarE nodes, looked up by lower-case name, with the value
    // as the second half of each pair. The filter leaves out B0, whose tag "M80" has no name.
    auto values = [](const PropertyTree& t) {
        return nameValues(t, [](const PropertyNode& n) { return n.key.startsWith(QStringLiteral("VarE")); });
    };
    EXPECT_TRUE(editedKeys(values(loaded), values(now)).isEmpty());
    now.addChild(QStringLiteral("D1"), QStringLiteral("VarE12D1"), QStringLiteral("Corr = 0"),
                 QStringLiteral("ReinfCorr=2"));
    now.removeNode(QStringLiteral("VarE5D1"));
    // The added ReinfCorr comes before the removed Pl, which is not alphabetical order. A removed
    // name gets an empty value, and writeKeys takes an empty value as the order to delete the key.
    const auto edits = editedKeys(values(loaded), values(now));
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0].name, QStringLiteral("ReinfCorr"));
    EXPECT_EQ(edits[0].value, QStringLiteral("2"));
    EXPECT_EQ(edits[1].name, QStringLiteral("Pl"));
    EXPECT_EQ(edits[1].value, QString()) << "a removed node removes its key";

    // Two nodes of one name: the later one counts.
    now.addChild(QStringLiteral("D1"), QStringLiteral("VarE11D1"), QString(), QStringLiteral("ReinfCorr=5"));
    // VarE11D1 was added behind VarE12D1 under the same parent, so its 5 wins over the earlier 2.
    EXPECT_EQ(values(now).value(QStringLiteral("reinfcorr")).second, QStringLiteral("5"));
}

}  // namespace
