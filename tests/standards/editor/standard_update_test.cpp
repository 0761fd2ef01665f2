// Update from construction: the objects built from fixture constructions
// (laid out as the adders lay them out), and how they merge into a stored
// standard.

#include "standards/corrections/standard_tree.h"
#include "standards/corrections/standard_update.h"
#include "standards/corrections/standards_editor.h"

#include "common/standard_text.h"
#include "database/demo_catalogue.h"
#include "model/construction_fixtures.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace vx::standards::corrections;
using vx::common::GetDataTxtStandard;
using vx::model::Construction;
using vx::model::Element;

namespace {

QString crlfText(const char* s)
{
    // Handles only the line ends; the "~" sign of the tree tests has no meaning in this file.
    QString t = QString::fromUtf8(s);
    t.replace(u'|', QStringLiteral("\r\n"));
    return t;
}

// Takes its argument by value, so the caller's text stays as it was.
QString showCrlf(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    return s;
}

// Gives all four sides the same profile, so an expected list is one name repeated. An empty
// profile still makes an accessory line, "ACC-=1", which the expected cell object holds.
void dress(Element& e, const QString& prof, const QString& vars)
{
    e.Up_prof = e.Down_prof = e.Left_prof = e.Right_prof = prof;
    e.Variables = vars;
    e.accessories = QStringLiteral("ACC-") + prof + QStringLiteral("=1");
}

// A frame with its inner cell.
Construction frameAndCell()
{
    Construction c;
    c.newModule(1200, 1400, {});
    const int32_t frame = vx::test::placeFrame(c, 1, vx::model::SubFrame);
    // The variables begin with a line end of their own. Together with the one that the section
    // writes, this gives the two bars in "<D3B0>||Pl=6".
    dress(c.at(frame), QStringLiteral("F70"), QStringLiteral("\r\nPl=6"));
    // The two corners get different types so that a mix-up shows: with the other corners at zero
    // they give the D4 value "0102".
    c.at(frame).corner[vx::model::DownLeft].corner_typ = 1;
    c.at(frame).corner[vx::model::UpRight].corner_typ = 2;
    // The inner cell comes directly after its frame. It gets no profile, and its object B10 is
    // expected without a D0 section.
    dress(c.at(frame + 1), QString(), QStringLiteral("\r\nDist_h_gl=10"));
    return c;
}

// A frame holding a wing group of n of a first kind, group number group.
Construction wingGroup(int n, int16_t firstKind, int16_t group)
{
    Construction c = frameAndCell();
    // The index of the cell inside the frame that frameAndCell placed; the merge cases use the
    // same number directly.
    const int32_t inner = 3;
    const int32_t first = vx::test::placeWingGroup(c, inner, n, firstKind, group);
    for (int i = 0; i < n; ++i) {
        // Wings lie three elements apart, each one place after its group's start: with three wings
        // these are first + 1, first + 4 and first + 7.
        Element& w = c.at(first + 3 * i + 1);
        // Each wing gets its own number in profile, hardware and distance, so a test can tell
        // which wing a leaf was built from.
        dress(w, QStringLiteral("W%1").arg(i + 1), QStringLiteral("\r\nobkov=KIT%1\r\ndist_u=%1").arg(i + 1));
    }
    return c;
}

TEST(StandardUpdate, FrameAndCellIntoAnEmptyStandard)
{
    const UpdateResult r = updateFromConstruction(QString(), frameAndCell());
    ASSERT_EQ(r.refusal, UpdateRefusal::None);
    // Compares the complete text, including the empty line between the objects and the line end
    // after the last one. Frame values go to B0 and cell values to B10.
    EXPECT_EQ(showCrlf(r.text), showCrlf(crlfText("|<B0>|<D0B0>F70;F70;F70;F70</D0B0>|<D2B0>ACC-F70=1</D2B0>|<D3B0>||Pl=6</D3B0>"
                                   "|<D4B0>0102</D4B0></B0>||<B10>|<D2B10>ACC-=1</D2B10>|<D3B10>||Dist_h_gl=10</D3B10></B10>|")));
    StandardTree tree;
    // Reads the built text back through the tree, which must accept the extra line ends without an
    // error.
    tree.load(QStringLiteral("S"), r.text);
    EXPECT_TRUE(tree.errors().isEmpty());
    EXPECT_EQ(tree.find(QStringLiteral("VarE9D3B10"))->tag, QStringLiteral("Dist_h_gl=10"));
}

struct GroupCase {
    const char* what;
    int count;
    int16_t kind;
    const char* object;
    // Separated by blanks and in wing order, because the position in this list is also the leaf
    // number that is read.
    const char* leaves;  // leaf keys found with their D0 sections
    const char* hardware;  // leaf with D1
};

TEST(StandardUpdate, WingGroups)
{
    const GroupCase cases[] = {
        {"double door", 2, vx::model::SubDoorDoubleFirst, "B5", "C0B5 C1B5", "C0B5"},
        {"double window", 2, vx::model::SubWingDoubleFirst, "B2", "C0B2 C1B2", "C0B2"},
        {"multi-window group of three", 3, vx::model::SubWingMulti, "B7", "C0B7 C1B7 C2B7", "C0B7"},
    };
    for (const GroupCase& g : cases) {
        SCOPED_TRACE(g.what);
        // The group number 4 is not zero; a multi-window wing with group 0 is refused, as the next
        // test shows.
        const UpdateResult r = updateFromConstruction(QString(), wingGroup(g.count, g.kind, 4));
        ASSERT_EQ(r.refusal, UpdateRefusal::None);
        StandardTree tree;
        tree.load(QStringLiteral("S"), r.text);
        EXPECT_TRUE(tree.errors().isEmpty()) << tree.errors().join(u' ').toStdString();
        const QStringList leaves = QString::fromLatin1(g.leaves).split(u' ');
        for (int i = 0; i < leaves.size(); ++i) {
            const QString leaf = leaves.at(i);
            ASSERT_NE(tree.find(leaf), nullptr) << leaf.toStdString();
            // Leaf i must hold the profile of wing i + 1: leaf 0 reads "W1;W1;W1;W1" and leaf 1
            // "W2;W2;W2;W2".
            EXPECT_EQ(GetDataTxtStandard(r.text, QString::fromLatin1(g.object), QStringLiteral("D0"), i),
                      QStringLiteral("W%1;W%1;W%1;W%1").arg(i + 1));
            // Every wing was given hardware, yet just the first leaf may have a D1 section, and it
            // holds the first wing's KIT1.
            const bool hw = leaf == QLatin1String(g.hardware);
            EXPECT_EQ(tree.contains(QStringLiteral("D1") + leaf), hw) << leaf.toStdString();
            if (hw)
                EXPECT_EQ(tree.find(QStringLiteral("D1") + leaf)->tag, QStringLiteral("KIT1"));
        }
    }
}

TEST(StandardUpdate, MultiWindowWingWithoutGroupIsRefused)
{
    // Same kind as in the group of three, but with group number 0, which alone is enough for a
    // refusal.
    const UpdateResult r = updateFromConstruction(crlfText("|<B0>x</B0>"), wingGroup(2, vx::model::SubWingMulti, 0));
    EXPECT_EQ(r.refusal, UpdateRefusal::WingWithoutGroup);
}

TEST(StandardUpdate, LastOfTwoHorizontalBeamsWinsAndNewBeamObject)
{
    Construction c = frameAndCell();
    const int32_t first = vx::test::splitCell(c, 3, false, 500, QStringLiteral("H1"));
    // Splits again one of the parts that the first split made, so the construction holds two beams
    // of the same direction with different profiles.
    vx::test::splitCell(c, first + 2, false, 900, QStringLiteral("H2"));
    vx::test::splitCell(c, first + 1, true, 600, QStringLiteral("  "));  // blank profile: not taken
    const UpdateResult r = updateFromConstruction(crlfText("|<B1>|<C0B1>|<D4C0B1>1</D4C0B1></C0B1></B1>"), c);
    ASSERT_EQ(r.refusal, UpdateRefusal::None);
    // The stored B1 stays in front, unchanged to the byte, and the newly built objects are added
    // behind it.
    EXPECT_TRUE(r.text.startsWith(crlfText("|<B1>|<C0B1>|<D4C0B1>1</D4C0B1></C0B1></B1>|<B0>")));
    // A new beam object gets empty D0, D2 and D3 sections of its own before the beam kind. F21B20
    // holds H2, the later of the two horizontal beams.
    const QString beamObject = crlfText("|<B20>|<D0B20></D0B20>|<D2B20></D2B20>|<D3B20>|</D3B20>|<F21B20>|<D0F21B20>H2</D0F21B20>"
                                 "|<D2F21B20></D2F21B20>|<D3F21B20>|</D3F21B20></F21B20>|</B20>");
    EXPECT_TRUE(r.text.endsWith(beamObject)) << showCrlf(r.text).toStdString();
    // The beam with the blank profile must not leave an object of its own kind.
    EXPECT_FALSE(r.text.contains(QStringLiteral("F22B20")));
}

struct MergeCase {
    const char* what;
    const char* stored;
    const char* expectedPart;  // a stretch the result holds
    // Compared as it stands, without turning "|" into a line end, so an entry here should be a
    // plain word.
    const char* absent;        // a stretch it must not hold ("" : none)
    // For a case that expects a refusal, the two stretches above are not looked at.
    UpdateRefusal refusal;
};

TEST(StandardUpdate, MergeKeepsWhatItDoesNotBuild)
{
    Construction c = frameAndCell();
    vx::test::splitCell(c, 3, false, 500, QStringLiteral("H1"));
    c.at(3).subtyp = vx::model::SubCellDivided;
    // The construction always builds B0, B10 and a beam kind with H1; the stored texts differ in
    // what they hold already. In the first case D0 and D4 of B0 come from the construction, so OLD
    // disappears, while D5, D6 and D8 are carried over behind the new sections and B1 follows
    // untouched.
    const MergeCase cases[] = {
        {"replaced frame keeps D5 to D8",
         "|<B0>|<D0B0>OLD</D0B0>|<D5B0>five</D5B0>|<D6B0>six</D6B0>|<D8B0>eight</D8B0></B0>|<B1>|<C0B1>|<D4C0B1>1</D4C0B1></C0B1></B1>",
         "<D4B0>0102</D4B0>|<D5B0>five</D5B0>|<D6B0>six</D6B0>|<D8B0>eight</D8B0></B0>||<B1>|<C0B1>|<D4C0B1>1</D4C0B1></C0B1></B1>",
         "OLD", UpdateRefusal::None},
        {"replaced beam kind keeps its operations",
         "|<B20>|<D0B20>M</D0B20>|<F21B20>|<D0F21B20>OLD</D0F21B20>|<D6F21B20>op</D6F21B20></F21B20>|<F24B20>|<D0F24B20>K</D0F24B20></F24B20></B20>",
         "<D3F21B20>|</D3F21B20>|<D6F21B20>op</D6F21B20></F21B20>|", "OLD", UpdateRefusal::None},
        {"beam kind added before the beam's end", "|<B20>|<D0B20>M</D0B20></B20>",
         "<D0B20>M</D0B20>|<F21B20>|<D0F21B20>H1</D0F21B20>", "", UpdateRefusal::None},
        {"cell keeps its cell in a wing", "|<B10>|<D2B10>a</D2B10>|<G11B10>|<D2G11B10>g</D2G11B10></G11B10></B10>",
         "</D3B10>|<G11B10>|<D2G11B10>g</D2G11B10></G11B10></B10>", "", UpdateRefusal::None},
        {"stored object without its closing tag", "|<B0>|<D0B0>OLD</D0B0>", "", "", UpdateRefusal::OpenTagWithoutClose},
    };
    for (const MergeCase& m : cases) {
        SCOPED_TRACE(m.what);
        const UpdateResult r = updateFromConstruction(crlfText(m.stored), c);
        EXPECT_EQ(r.refusal, m.refusal);
        if (m.refusal != UpdateRefusal::None)
            continue;
        EXPECT_TRUE(r.text.contains(crlfText(m.expectedPart))) << showCrlf(r.text).toStdString();
        // An empty stretch is contained in every text, so without this condition the cases that
        // exclude nothing would fail.
        if (*m.absent)
            EXPECT_FALSE(r.text.contains(QString::fromLatin1(m.absent)));
        // A merge can hold the right stretch and still break the nesting around it, so the result
        // must also load without errors.
        StandardTree tree;
        tree.load(QStringLiteral("S"), r.text);
        EXPECT_TRUE(tree.errors().isEmpty()) << tree.errors().join(u' ').toStdString();
    }
}

// Update through the editor: rights, one transaction, the tree read again.
TEST(StandardUpdate, EditorWritesOnceOrNotAtAll)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("Catalog.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
    auto db = vx::db::Database::open(path);
    // Queries the database at each call, so the checks see what was really written and not what
    // the editor holds in memory.
    auto corrections = [&] {
        return db->scalar(QStringLiteral("SELECT Corrections FROM Standart ORDER BY rowid LIMIT 1")).toString();
    };
    const QString before = corrections();
    const Construction c = frameAndCell();

    // With this pair of rights the update is turned down, and the message is the label number 96
    // since no labels are given.
    StandardsEditor refused(*db, {true, false}, Labels{}, {});
    refused.reload();
    EXPECT_FALSE(refused.update(c));
    EXPECT_EQ(refused.lastMessage(), QStringLiteral("96"));

    StandardsEditor e(*db, {}, Labels{}, {});
    e.reload();
    // Makes the first write fail. The setting lasts beyond the call, so it is put back to 0 before
    // the update that has to succeed.
    vx::db::failNthWrite(1);
    EXPECT_FALSE(e.update(c));
    vx::db::failNthWrite(0);
    // The failed update must leave the stored text exactly as it was before.
    EXPECT_EQ(corrections(), before);

    // Uses the same editor again, so a failed update must not leave it unable to write.
    ASSERT_TRUE(e.update(c)) << e.lastMessage().toStdString();
    EXPECT_NE(corrections(), before);
    // No reload is called here: the update itself must have brought the editor's tree in line with
    // the stored text.
    EXPECT_EQ(e.tree().find(QStringLiteral("P0D0B0"))->tag, QStringLiteral("F70"));
    EXPECT_EQ(e.tree().find(QStringLiteral("D4B0"))->tag, QStringLiteral("0102"));
}

}  // namespace
