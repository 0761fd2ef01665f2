// The standard tree's text form: what a load shows, that a load and a save
// change no byte, what an edit changes and what survives it.

#include "standards/corrections/standard_tree.h"

#include "common/standard_text.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace vx::standards::corrections;
using vx::common::GetDataTxtStandard;

namespace {

// "|" stands for CR LF and "~" for the character 11 in the cases below.
QString T(const char* s)
{
    QString t = QString::fromUtf8(s);
    // Every bar is replaced, so a case text cannot hold a real "|".
    t.replace(u'|', QStringLiteral("\r\n"));
    t.replace(u'~', QChar(11));
    return t;
}

QString show(const QString& s)
{
    // The reverse of T, used on both sides of a comparison so that a failure prints on one line.
    // Only the pair CR LF becomes "|"; a lone LF stays as it is and so still shows up as a
    // difference.
    QString t = s;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    t.replace(QChar(11), u'~');
    return t;
}

// Keys of the tree in order, indented by depth: "B1 C0B1 D0C0B1 P0D0C0B1 ...".
QString keys(const StandardTree& tree)
{
    QStringList out;
    // A std::function, because the lambda calls itself by name and captures that name by
    // reference.
    std::function<void(const TreeNode&)> walk = [&](const TreeNode& n) {
        // The key goes out before the children, which gives the parent-first order that the
        // expected key strings are written in.
        out << n.key;
        for (const auto& c : n.children)
            walk(*c);
    };
    // The walk starts at the objects, so the root with the standard's name is never in the list.
    for (const auto& o : tree.objects())
        walk(*o);
    return out.join(u' ');
}

QString tagOf(const StandardTree& tree, const char* key)
{
    const TreeNode* n = tree.find(QString::fromLatin1(key));
    return n ? show(n->tag) : QStringLiteral("<none>");
}

// Every section that the construction code reads through GetDataTxtStandard
// reads the same from the saved text as from the stored one.
void expectSameSections(const QString& before, const QString& after)
{
    // Holds plain objects as well as kinds nested in another object, such as G11B10 in B10 and
    // F21B20 in B20.
    static const char* objects[] = {"B0", "B1", "B2", "B4", "B5", "B7", "B8", "B10", "B20", "G11B10", "F21B20", "F24B20"};
    // Twelve objects, sections D0 to D8 and leaf numbers 0 to 2 give 324 comparisons per text.
    // Combinations that the text does not hold are asked for too, and must give the same answer
    // before and after.
    for (const char* o : objects)
        for (int s = 0; s <= 8; ++s)
            for (int leaf = 0; leaf < 3; ++leaf) {
                const QString sec = u'D' + QString::number(s);
                // Both sides go through the same reader, so this checks that nothing changed, not
                // that a value is right. The message names the object, section and leaf that
                // differ.
                EXPECT_EQ(show(GetDataTxtStandard(before, QString::fromLatin1(o), sec, leaf)),
                          show(GetDataTxtStandard(after, QString::fromLatin1(o), sec, leaf)))
                    << o << " " << sec.toStdString() << " leaf " << leaf;
            }
}

// One stored text and what the tree must report after loading it. The text also serves as the
// expected result of the save, so there is no separate field for that.
struct LoadCase {
    const char* name;
    const char* text;
    // Parent-first order, separated by single blanks, exactly as keys() joins them. An empty
    // string means that no object was loaded.
    const char* keys;       // tree keys below the root
    const char* probeKey;   // one node's tag
    const char* probeTag;
    // Set for a duplicate object or section, a missing closing tag, trailing junk, and a text of
    // line ends only. A stray character before an object sets no error, only the next flag.
    bool error;             // the reader reports an error
    // Set for a D5 or B8 with content, a fifth profile, a beam's second profile, and whatever
    // follows a read failure. An empty or blank D5 does not set it, and neither does an unknown
    // line such as Foo=1 in a D3 section.
    bool unshown;           // the text holds parts the tree cannot show
};

// The tree may differ from the text without the text changing. "a<b>c|d" in D2 shows with a "~"
// added, while "a~b" already has its separator and gets no second one. "1;2;3;4;5" shows the
// entries P0 to P3, so P3 holds 4 and the 5 stays in the text. "pl =2" shows as "Pl=2". After a
// duplicate B1 the first one stays loaded and the B0 behind it is not read.
const LoadCase kLoadCases[] = {
    {"empty", "", "", "B0", "<none>", false, false},
    {"blank", "   ", "", "B0", "<none>", false, false},
    {"line ends only", "||", "", "B0", "<none>", true, false},
    {"writer's example", "|<B1>|<C0B1>|<D0C0B1>A;B;C;D</D0C0B1>|<D1C0B1>H1</D1C0B1>|<D3C0B1>|dist_u=5</D3C0B1>|<D4C0B1>0000</D4C0B1></C0B1></B1>",
     "B1 C0B1 D0C0B1 P0D0C0B1 P1D0C0B1 P2D0C0B1 P3D0C0B1 D1C0B1 D3C0B1 VarE1D3C0B1 VarE6D3C0B1 D4C0B1",
     "VarE1D3C0B1", "dist_u=5", false, false},
    {"LF alone and no line end after tags", "<B0><D0B0>X;Y</D0B0>\n<D4B0>1234</D4B0></B0>",
     "B0 D0B0 P0D0B0 P1D0B0 P2D0B0 P3D0B0 D4B0", "D4B0", "1234", false, false},
    {"closing tags one after the other", "|<B20>|<F21B20>|<D0F21B20>P1;P2</D0F21B20>|<D3F21B20>|Pl=4</D3F21B20></F21B20></B20>",
     "B20 F21B20 D0F21B20 P0D0F21B20 D3F21B20 VarE5D3F21B20", "P0D0F21B20", "P1", false, true},
    {"D5, B8 and F28 are kept, not shown", "|<B8>|<C0B8>|<D4C0B8>0000</D4C0B8></C0B8></B8>|<B20>|<D5B20>x=1</D5B20>|<F28B20>|<D0F28B20>Q</D0F28B20></F28B20>|<D4B20>0000</D4B20></B20>",
     "B20 D4B20", "D4B20", "0000", false, true},
    // An object whose name took a stray character is passed over; the
    // objects after it load.
    {"stray character before an object", "|<B0>|<D4B0>0000</D4B0></B0>| <B1>|<C0B1>|<D4C0B1>1</D4C0B1></C0B1></B1>|<B10>|<D4B10>2</D4B10></B10>",
     "B0 D4B0 B10 D4B10", "D4B0", "0000", false, true},
    {"lone LF before the first object", "\n<B1>|<C0B1>|<D4C0B1>1</D4C0B1></C0B1></B1>|<B0>|<D4B0>0000</D4B0></B0>", "B0 D4B0",
     "D4B0", "0000", false, true},
    {"duplicate object ends the load", "|<B1>|<C0B1>|<D4C0B1>1</D4C0B1></C0B1></B1>|<B1>|<C0B1>|<D4C0B1>2</D4C0B1></C0B1></B1>|<B0>|<D4B0>0</D4B0></B0>",
     "B1 C0B1 D4C0B1", "D4C0B1", "1", true, true},
    {"duplicate section ends its content", "|<B0>|<D4B0>1</D4B0>|<D4B0>2</D4B0>|<D7B0>R</D7B0></B0>",
     "B0 D4B0", "D4B0", "1", true, true},
    {"missing closing tag", "|<B0>|<D4B0>1</D4B0>|<D7B0>R</B0>", "B0 D4B0", "D4B0", "1", true, true},
    {"trailing junk", "|<B0>|<D4B0>1</D4B0></B0>|junk", "B0 D4B0", "D4B0", "1", true, true},
    {"value with < and > and CR LF", "|<B0>|<D2B0>a<b>c|d</D2B0></B0>", "B0 D2B0", "D2B0", "a<b>c|d~", false, false},
    {"D2 keeps its own separator", "|<B0>|<D2B0>a~b</D2B0></B0>", "B0 D2B0", "D2B0", "a~b", false, false},
    {"five profiles show four", "|<B0>|<D0B0>1;2;3;4;5</D0B0></B0>", "B0 D0B0 P0D0B0 P1D0B0 P2D0B0 P3D0B0", "P3D0B0", "4", false, true},
    {"components numbered by order", "|<B2>|<C1B2>|<D4C1B2>1</D4C1B2></C1B2>|<C0B2>|<D4C0B2>0</D4C0B2></C0B2></B2>",
     "B2 C1B2 D4C1B2 C0B2 D4C0B2", "D4C1B2", "1", false, false},
    {"cell values always shown, halved", "|<B10>|<D3B10>|Dist_h_gl=15</D3B10></B10>", "B10 D3B10 VarE9D3B10 VarE10D3B10",
     "VarE9D3B10", "Dist_h_gl=15", false, false},
    {"second leaf has no first-leaf values", "|<B2>|<C1B2>|<D3C1B2>|Pl=5|dist_u=2</D3C1B2></C1B2></B2>",
     "B2 C1B2 D3C1B2 VarE1D3C1B2", "VarE1D3C1B2", "dist_u=2", false, false},
    {"unknown value names stay in the section", "|<B0>|<D3B0>|Foo=1|pl =2</D3B0></B0>", "B0 D3B0 VarE5D3B0",
     "VarE5D3B0", "Pl=2", false, false},
    // Elements kept as text that hold nothing are no rules the tree hides.
    {"a new object's empty D5 section", "|<B1>|<C0B1>|<D0C0B1>;;;</D0C0B1>|<D5C0B1></D5C0B1>|<D4C0B1>0000</D4C0B1></C0B1></B1>",
     "B1 C0B1 D0C0B1 P0D0C0B1 P1D0C0B1 P2D0C0B1 P3D0C0B1 D4C0B1", "P0D0C0B1", "", false, false},
    {"an empty B8 and a blank D5", "|<B8>|</B8>|<B0>|<D5B0> |</D5B0>|<D4B0>0</D4B0></B0>", "B0 D4B0", "D4B0", "0", false, false},
    {"a D5 that holds a line", "|<B0>|<D5B0>x=1</D5B0>|<D4B0>0</D4B0></B0>", "B0 D4B0", "D4B0", "0", false, true},
    {"a value nested below a section", "|<B0>|<D4B0><X>1</X></D4B0></B0>", "B0 D4B0", "D4B0", "<X>1</X>", false, false},
};

// Carries no state; each case builds its own tree in the test body.
class LoadCases : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadCases, TreeAndUnchangedBytes)
{
    const LoadCase& c = GetParam();
    const QString text = T(c.text);
    StandardTree tree;
    tree.load(QStringLiteral("W"), text);
    // Compares the whole list at once, so an extra node, a missing one or a wrong order all fail
    // here.
    EXPECT_EQ(keys(tree), QString::fromLatin1(c.keys));
    // The expected tag goes through T and show as well, which brings both sides to the same
    // printable form.
    EXPECT_EQ(tagOf(tree, c.probeKey), show(T(c.probeTag)));
    // Only whether there is an error is compared. The messages themselves are printed when the
    // case fails.
    EXPECT_EQ(!tree.errors().isEmpty(), c.error) << tree.errors().join(u'\n').toStdString();
    EXPECT_EQ(tree.hasUnshownParts(), c.unshown);
    // Holds for the cases with errors too: after a failed read the unread rest must still come
    // back byte for byte, as with the trailing "|junk".
    EXPECT_EQ(show(tree.save()), show(text));
    // When a save does change the text, this points out which section the construction code would
    // read differently.
    expectSameSections(text, tree.save());
}

// A new row in the table becomes a test of its own without further code.
INSTANTIATE_TEST_SUITE_P(Reader, LoadCases, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) {
                             // googletest takes only letters, digits and underscores in a case
                             // name, so "writer's example" becomes "writer_s_example". Names must
                             // also stay unique after this, so two rows may not differ in
                             // punctuation alone.
                             QString n = QString::fromLatin1(info.param.name);
                             for (QChar& ch : n)
                                 if (!ch.isLetterOrNumber())
                                     ch = u'_';
                             return n.toStdString();
                         });

TEST(StandardTreeLabels, EntriesShowWordsAndHalves)
{
    StandardTree tree;
    // No labels are set on this tree, so the words in the expected texts appear as their label
    // numbers.
    tree.load(QStringLiteral("W"),
              T("|<B0>|<D3B0>|NodesOverlap=1|Pl=0</D3B0></B0>|<B10>|<D3B10>|Dist_h_gl=10,25</D3B10></B10>"
                "|<B1>|<C0B1>|<D2C0B1> </D2C0B1>|<D3C0B1>|x=1</D3C0B1></C0B1></B1>"));
    // A value of 1 is shown here as a word, label 132, and not as the digit.
    EXPECT_EQ(tree.find(QStringLiteral("VarE8D3B0"))->text, QStringLiteral("130 = 132"));
    // A stored zero is shown after a load; zeros are left out only when their section is written
    // anew.
    EXPECT_EQ(tree.find(QStringLiteral("VarE5D3B0"))->text, QStringLiteral("103 = 0"));
    // The text shows half the stored value with one decimal: 10,25 is read with its decimal comma,
    // halved to 5.125 and shown as 5.1.
    EXPECT_EQ(tree.find(QStringLiteral("VarE9D3B10"))->text, QStringLiteral("126 = 5.1"));
    // The tag keeps the full value with its comma. Were the rounded half stored instead, each edit
    // would change the number.
    EXPECT_EQ(tree.find(QStringLiteral("VarE9D3B10"))->tag, QStringLiteral("Dist_h_gl=10,25"));
    // The text has no Dist_l_gl line, yet the cell section gets its entry, with the name and an
    // empty value, so that there is a node to edit.
    EXPECT_EQ(tree.find(QStringLiteral("VarE10D3B10"))->tag, QStringLiteral("Dist_l_gl="));
    // The section holds only x=1, so this entry comes from the leaf and not from a stored line.
    // The first leaf C0B1 has it also in the "writer's example" load case.
    EXPECT_EQ(tree.find(QStringLiteral("VarE6D3C0B1"))->text, QStringLiteral("100 = 128"));
    // The accessories value is a single blank, and the text keeps it after the label instead of
    // trimming it.
    EXPECT_EQ(tree.find(QStringLiteral("D2C0B1"))->text, QStringLiteral("47= "));
    EXPECT_EQ(tree.find(QStringLiteral("C0B1"))->text, QStringLiteral("1411"));
    // The name passed to load appears only at the root and is not part of the saved text.
    EXPECT_EQ(tree.root()->text, QStringLiteral("2 = W"));
}

// Every standard of the demo catalogue loads and saves unchanged.
TEST(StandardTreeDemo, EveryStoredStandardRoundTrips)
{
    // Declared first and so destroyed last, after the recordset and the database that use a file
    // in this folder.
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("Catalog.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
    auto db = vx::db::Database::open(path);
    auto rs = db->openRecordset(QStringLiteral("SELECT Name, Corrections FROM Standart"));
    int count = 0;
    while (!rs->eof()) {
        const QString text = rs->value(QStringLiteral("Corrections")).toString();
        StandardTree tree;
        tree.load(rs->value(QStringLiteral("Name")).toString(), text);
        // EXPECT and not ASSERT, so one bad standard does not hide the results of those after it.
        EXPECT_TRUE(tree.errors().isEmpty()) << tree.errors().join(u'\n').toStdString();
        // An empty text would pass the round trip without testing anything, so each standard must
        // give at least one object.
        EXPECT_FALSE(tree.objects().empty());
        EXPECT_EQ(show(tree.save()), show(text));
        ++count;
        // Without this step the loop would stay on the first row forever.
        rs->moveNext();
    }
    // An empty table would skip the loop, and the test would pass with nothing checked.
    EXPECT_GT(count, 0);
}

// A tree built by edits alone is written in the writer's layout.
TEST(StandardTreeWriter, BuiltTreeGivesTheLayoutByteForByte)
{
    StandardTree tree;
    // Loading an empty text gives a tree with a name and no objects, which is the starting point
    // for edits.
    tree.load(QStringLiteral("W"), QString());
    // A null parent makes the node an object at the top level. The text "wing" is for display and
    // does not show up in the saved bytes.
    TreeNode* b1 = tree.addNode(nullptr, QStringLiteral("B1"), QStringLiteral("wing"), QString());
    // The returned pointers serve as parents after more nodes have been added, so adding a node
    // must not move the earlier ones.
    TreeNode* c0 = tree.addNode(b1, QStringLiteral("C0B1"), QString(), QString());
    // The tag "profiles" is not written: the section's value is joined from its P entries, here
    // "A;B;C;D".
    TreeNode* d0 = tree.addNode(c0, QStringLiteral("D0C0B1"), QString(), QStringLiteral("profiles"));
    // Makes P0D0C0B1 to P3D0C0B1 with the tags A to D; the digit after P is the position in the
    // joined list.
    for (int i = 0; i < 4; ++i)
        tree.addNode(d0, u'P' + QString::number(i) + QStringLiteral("D0C0B1"), QString(),
                     QString(QChar(u'A' + i)));
    tree.addNode(c0, QStringLiteral("D1C0B1"), QString(), QStringLiteral("H1"));
    TreeNode* d3 = tree.addNode(c0, QStringLiteral("D3C0B1"), QString(), QString());
    tree.addNode(d3, QStringLiteral("VarE1D3C0B1"), QString(), QStringLiteral("dist_u=5"));
    // A zero with blanks around it counts as zero, so the line is left out.
    tree.addNode(d3, QStringLiteral("VarE5D3C0B1"), QString(), QStringLiteral("Pl= 0 "));
    // A name without a value is left out as well, which leaves dist_u=5 as the section's only
    // line.
    tree.addNode(d3, QStringLiteral("VarE7D3C0B1"), QString(), QStringLiteral("Pl_mr="));
    tree.addNode(c0, QStringLiteral("D4C0B1"), QString(), QStringLiteral("0000"));
    // Each element starts on a new line, while closing tags follow one another directly. Lines of
    // D3 each begin with their line end, so none stands before the closing tag.
    EXPECT_EQ(show(tree.save()),
              show(T("|<B1>|<C0B1>|<D0C0B1>A;B;C;D</D0C0B1>|<D1C0B1>H1</D1C0B1>|<D3C0B1>|dist_u=5</D3C0B1>"
                     "|<D4C0B1>0000</D4C0B1></C0B1></B1>")));
}

TEST(StandardTreeWriter, ZeroFrameBeamAndOnlyChildRules)
{
    StandardTree tree;
    tree.load(QStringLiteral("W"), QString());
    TreeNode* b0 = tree.addNode(nullptr, QStringLiteral("B0"), QString(), QString());
    TreeNode* d3 = tree.addNode(b0, QStringLiteral("D3B0"), QString(), QString());
    // This line is dropped, but the next entry with "00" is written as it stands: the two are not
    // treated alike.
    tree.addNode(d3, QStringLiteral("VarE5D3B0"), QString(), QStringLiteral("Pl=0"));
    tree.addNode(d3, QStringLiteral("VarE7D3B0"), QString(), QStringLiteral("Pl_mr=00"));
    TreeNode* b20 = tree.addNode(nullptr, QStringLiteral("B20"), QString(), QString());
    TreeNode* d0 = tree.addNode(b20, QStringLiteral("D0B20"), QString(), QString());
    tree.addNode(d0, QStringLiteral("P0D0B20"), QString(), QStringLiteral("X"));
    // A beam's list is written from P0 alone, so Y does not appear and no separators follow X. A
    // frame's list is filled to four places instead.
    tree.addNode(d0, QStringLiteral("P1D0B20"), QString(), QStringLiteral("Y"));
    tree.addNode(b20, QStringLiteral("D7B20"), QString(), QStringLiteral("R"));
    EXPECT_EQ(show(tree.save()),
              show(T("|<B0>|<D3B0>|Pl_mr=00</D3B0></B0>|<B20>|<D0B20>X</D0B20>|<D7B20>R</D7B20></B20>")));
}

// One stored text, a single edit, and the complete text expected afterwards.
struct EditCase {
    const char* name;
    const char* text;
    // The minus sign is cut off before the lookup, so it is not part of the key.
    const char* key;     // node whose tag is set ("-" prefix: removed)
    // Not used for a removal, where the table leaves it empty.
    const char* tag;
    const char* saved;
};

// Writing a section anew keeps what the tree does not show. Profiles go by position: "A;B;C;D;E"
// without P1 becomes "A;;C;D;E", and "1;2" with P0 set to 7 is filled up to "7;2;;". In D3 the
// unknown lines Foo and Bar keep their places. A stored Pl=0 is dropped once another value of the
// same section is edited, although a load and save without an edit would keep it.
const EditCase kEditCases[] = {
    {"hardware edit changes only its value",
     "|<B1>|<C0B1>|<D1C0B1>H1</D1C0B1>|<D5C0B1>keep</D5C0B1>|<D4C0B1>0000</D4C0B1></C0B1></B1>",
     "D1C0B1", "H2", "|<B1>|<C0B1>|<D1C0B1>H2</D1C0B1>|<D5C0B1>keep</D5C0B1>|<D4C0B1>0000</D4C0B1></C0B1></B1>"},
    {"first leaf value keeps its line end",
     "|<B0>|<D4B0>|0000</D4B0>|<D7B0>R</D7B0></B0>", "D4B0", "1111", "|<B0>|<D4B0>|1111</D4B0>|<D7B0>R</D7B0></B0>"},
    {"accessories edit writes the separator", "|<B0>|<D2B0>A=1</D2B0></B0>", "D2B0", "A=2~",
     "|<B0>|<D2B0>A=2~</D2B0></B0>"},
    {"fifth profile survives", "|<B0>|<D0B0>1;2;3;4;5</D0B0></B0>", "P1D0B0", "9", "|<B0>|<D0B0>1;9;3;4;5</D0B0></B0>"},
    {"beam's second id survives", "|<B20>|<D0B20>1;2</D0B20></B20>", "P0D0B20", "7", "|<B20>|<D0B20>7;2</D0B20></B20>"},
    {"short profile list is filled", "|<B0>|<D0B0>1;2</D0B0></B0>", "P0D0B0", "7", "|<B0>|<D0B0>7;2;;</D0B0></B0>"},
    // A removed profile entry leaves its side empty; the others keep theirs.
    {"removed right profile", "|<B0>|<D0B0>A;B;C;D</D0B0></B0>", "-P3D0B0", "", "|<B0>|<D0B0>A;B;C;</D0B0></B0>"},
    {"removed left profile", "|<B0>|<D0B0>A;B;C;D;E</D0B0></B0>", "-P1D0B0", "", "|<B0>|<D0B0>A;;C;D;E</D0B0></B0>"},
    {"removed beam profile", "|<B20>|<D0B20>1;2</D0B20></B20>", "-P0D0B20", "", "|<B20>|<D0B20>;2</D0B20></B20>"},
    {"value edit keeps other lines in place", "|<B0>|<D3B0>|Foo=1|Pl=2|Bar=3</D3B0></B0>", "VarE5D3B0", "Pl=4",
     "|<B0>|<D3B0>|Foo=1|Pl=4|Bar=3</D3B0></B0>"},
    {"zero value drops its line", "|<B0>|<D3B0>|Foo=1|Pl=2|Bar=3</D3B0></B0>", "VarE5D3B0", "Pl=0",
     "|<B0>|<D3B0>|Foo=1|Bar=3</D3B0></B0>"},
    {"zero entries of an edited section drop", "|<B0>|<D3B0>|Pl=0|Pl_mr=2</D3B0></B0>", "VarE7D3B0", "Pl_mr=3",
     "|<B0>|<D3B0>|Pl_mr=3</D3B0></B0>"},
    {"removed entry removes its line", "|<B0>|<D3B0>|Foo=1|Pl=2|Bar=3</D3B0></B0>", "-VarE5D3B0", "",
     "|<B0>|<D3B0>|Foo=1|Bar=3</D3B0></B0>"},
    {"removed section keeps the rest", "|<B0>|<D4B0>1</D4B0>|<D5B0>x</D5B0>|<D7B0>R</D7B0></B0>", "-D7B0", "",
     "|<B0>|<D4B0>1</D4B0>|<D5B0>x</D5B0></B0>"},
    {"removed object keeps B8", "|<B0>|<D4B0>1</D4B0></B0>|<B8>x</B8>|<B1>|<C0B1>|<D4C0B1>1</D4C0B1></C0B1></B1>", "-B1", "",
     "|<B0>|<D4B0>1</D4B0></B0>|<B8>x</B8>"},
    {"edit after a read failure keeps the rest", "|<B0>|<D4B0>1</D4B0>|<D7B0>R</B0>", "D4B0", "2",
     "|<B0>|<D4B0>2</D4B0>|<D7B0>R</B0>"},
};

class EditCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditCases, OnlyTheEditChanges)
{
    const EditCase& c = GetParam();
    StandardTree tree;
    tree.load(QStringLiteral("W"), T(c.text));
    const QString key = QString::fromLatin1(c.key);
    if (key.startsWith(u'-')) {
        TreeNode* n = tree.find(key.mid(1));
        // Stops here if the key is not in the tree, so that a null pointer is not handed to the
        // removal.
        ASSERT_NE(n, nullptr);
        tree.removeNode(n);
    } else {
        TreeNode* n = tree.find(key);
        ASSERT_NE(n, nullptr);
        // The tag goes through T, so "A=2~" sets the real separator character.
        tree.setTag(n, T(c.tag));
    }
    const QString saved = tree.save();
    EXPECT_EQ(show(saved), show(T(c.saved)));
    // The saved text reads back to the same tree and saves unchanged again.
    StandardTree again;
    // A second load and save must give the same bytes, which shows that the writer's output is
    // stable and not merely right once.
    again.load(QStringLiteral("W"), saved);
    EXPECT_EQ(show(again.save()), show(saved));
}

INSTANTIATE_TEST_SUITE_P(Writer, EditCases, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) {
                             // Same renaming as for the load cases, with the same need for names
                             // that stay unique.
                             QString n = QString::fromLatin1(info.param.name);
                             for (QChar& ch : n)
                                 if (!ch.isLetterOrNumber())
                                     ch = u'_';
                             return n.toStdString();
                         });

// A profile list whose entries are all gone is written empty, never as the
// section's own label value.
TEST(StandardTreeWriter, ProfileListWithoutEntriesIsEmpty)
{
    StandardTree tree;
    tree.load(QStringLiteral("W"), T("|<B0>|<D0B0>A;B;C;D</D0B0>|<D4B0>0</D4B0></B0>"));
    // Entries are removed one at a time and looked up anew by key, so the last pass removes the
    // only entry left.
    for (const char* side : {"P0D0B0", "P1D0B0", "P2D0B0", "P3D0B0"}) {
        TreeNode* p = tree.find(QString::fromLatin1(side));
        ASSERT_NE(p, nullptr) << side;
        tree.removeNode(p);
    }
    // With no entry left the value is fully empty and not ";;;", although removing just one entry
    // keeps the separators. The D0 section itself stays, and so does D4.
    EXPECT_EQ(show(tree.save()), show(T("|<B0>|<D0B0></D0B0>|<D4B0>0</D4B0></B0>")));
}

TEST(StandardTreeWriter, NewValueEntryGoesToTheSectionEnd)
{
    StandardTree tree;
    tree.load(QStringLiteral("W"), T("|<B0>|<D3B0>|Foo=1|Pl=2</D3B0>|<D4B0>0</D4B0></B0>"));
    TreeNode* d3 = tree.find(QStringLiteral("D3B0"));
    // The new line goes behind Pl=2, before the closing tag, and leaves the unknown Foo=1 where it
    // was. The decimal comma is written as given.
    tree.addNode(d3, QStringLiteral("VarE12D3B0"), QString(), QStringLiteral("ReinfCorr=1,5"));
    // A new section goes behind the last one of its object, here after D4B0 and inside B0's
    // closing tag.
    tree.addNode(tree.find(QStringLiteral("B0")), QStringLiteral("D6B0"), QString(), QStringLiteral("OP=1"));
    EXPECT_EQ(show(tree.save()), show(T("|<B0>|<D3B0>|Foo=1|Pl=2|ReinfCorr=1,5</D3B0>|<D4B0>0</D4B0>|<D6B0>OP=1</D6B0></B0>")));
}

TEST(StandardTreeReader, LongTextHasNoLengthLimit)
{
    QString lines;
    // The current length serves as the number in each line, so the lines differ: the first is
    // ACC-0=1, nine characters with its line end, and the second ACC-9=1.
    while (lines.size() < 40000)
        lines += QStringLiteral("ACC-%1=1\r\n").arg(lines.size());
    const QString text = T("|<B0>|<D2B0>") + lines + T("</D2B0>|<D4B0>0000</D4B0></B0>");
    StandardTree tree;
    tree.load(QStringLiteral("W"), text);
    EXPECT_TRUE(tree.errors().isEmpty());
    // D4B0 stands behind the long value, so finding it shows that the reader got past the end of
    // D2.
    ASSERT_NE(tree.find(QStringLiteral("D4B0")), nullptr);
    // The tag has the separator added at its end. The next check shows that this addition does not
    // reach a text saved without edits.
    EXPECT_EQ(tree.find(QStringLiteral("D2B0"))->tag, lines + QChar(11));
    EXPECT_EQ(tree.save(), text);
}

}  // namespace
