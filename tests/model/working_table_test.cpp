/*
 * Checks the Construction in memory, without a database: which ids, paths and links the building
 * steps hand out, and whether checkWorkingTable notices when they are damaged. The constructions
 * grow from newModule through placeFrame, splitCell and placeWingGroup, and since ids are given in
 * the order of these calls, the numbers in the tests hold only for exactly that order.
 * checkWorkingTable returns a list of complaints, and an empty list means the layout is sound.
 */
#include "model/construction_fixtures.h"
#include "model/working_table.h"

#include <gtest/gtest.h>

using namespace vx::model;
using vx::test::placeFrame;
using vx::test::placeWingGroup;
using vx::test::splitCell;

namespace {

TEST(WorkingTable, NewModuleHasOnlyTheRootCell)
{
    Construction c;
    c.newModule(900, 700, QStringLiteral("4-16-4"));
    ASSERT_EQ(c.size(), 1);
    const Element& root = c.at(1);
    EXPECT_EQ(root.Typ, TypCell);
    EXPECT_EQ(root.subtyp, SubCellPlain);
    EXPECT_EQ(root.Master_Id, 0);
    EXPECT_EQ(root.nivel, 0);
    EXPECT_EQ(root.Path, QStringLiteral("-1-"));
    EXPECT_EQ(root.Relation, 1);
    EXPECT_EQ(root.X_up, 0);
    EXPECT_EQ(root.Y_up, 0);
    EXPECT_EQ(root.X_down, 900);
    EXPECT_EQ(root.Real_x_down, 900);
    EXPECT_EQ(root.Y_down, 700);
    EXPECT_EQ(root.Real_y_down, 700);
    EXPECT_EQ(root.up_friend + root.Down_friend + root.left_friend + root.right_friend, 0);
    EXPECT_EQ(root.Fill, QStringLiteral("4-16-4"));
    // IdCounter is the next id to be given, so it stands at 2 once the root has taken 1.
    EXPECT_EQ(c.IdCounter, 2);
    EXPECT_EQ(c.CurNivel, 0);
    EXPECT_TRUE(checkWorkingTable(c).isEmpty());
}

TEST(WorkingTable, FrameInRootTakesIdsTwoAndThree)
{
    Construction c;
    c.newModule(900, 700, QStringLiteral("G"));
    // A frame brings two rows: the frame itself, whose id is returned, and its inner cell with the
    // next id.
    const int32_t frame = placeFrame(c, 1, SubFrame);
    EXPECT_EQ(frame, 2);
    EXPECT_EQ(c.at(3).Master_Id, 2);
    // Filling the root turns it from a plain cell into a holding one, which may not keep a glass
    // of its own.
    EXPECT_EQ(c.at(1).subtyp, SubCellHolding);
    EXPECT_EQ(c.at(1).Relation, 1);
    EXPECT_TRUE(c.at(1).Fill.isEmpty());
    EXPECT_EQ(c.at(2).Path, QStringLiteral("-1-- 2-"));
    // A copy, because remove changes the string in place. Dropping the blanks compares the chain
    // of ids apart from its spelling.
    QString compact = c.at(3).Path;
    EXPECT_EQ(compact.remove(u' '), QStringLiteral("-1--2--3-"));
    EXPECT_EQ(c.IdCounter, 4);
    EXPECT_TRUE(checkWorkingTable(c).isEmpty()) << checkWorkingTable(c).join('\n').toStdString();

    // Removing rows never lowers the counter.
    c.rows.erase(3);
    c.rows.erase(2);
    // Ids 2 and 3 are free again, but the counter goes on with 4, so an id is not handed out
    // twice.
    EXPECT_EQ(c.takeId(), 4);
}

TEST(WorkingTable, PathsWithAndWithoutBlanksAreTheSameChain)
{
    struct {
        const char* path;
        QList<int32_t> ids;
    } cases[] = {
        {"-1-", {1}},
        {"-1-- 2-", {1, 2}},
        {"-1--2-", {1, 2}},
        {"-1-- 2-- 13-- 140-", {1, 2, 13, 140}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathIds(QString::fromUtf8(c.path)), c.ids) << c.path;

    // The blank belongs to the segment and is no padding to a width: 13 and 140 have it too in the
    // paths above. The root's "-1-" is written without one.
    EXPECT_EQ(pathSegment(5), QStringLiteral("- 5-"));
    EXPECT_EQ(childPath(QStringLiteral("-1-"), 5), QStringLiteral("-1-- 5-"));
    EXPECT_TRUE(pathContains(QStringLiteral("-1-- 2-- 13-"), 2));
    EXPECT_TRUE(pathContains(QStringLiteral("-1--2--13-"), 13));
    // Ids have to match whole. Searching for the bare text "2-" would find 2 inside 12.
    EXPECT_FALSE(pathContains(QStringLiteral("-1-- 12-- 13-"), 2));
    EXPECT_FALSE(pathContains(QStringLiteral("-1-- 21-"), 2));
}

TEST(WorkingTable, SubtreeFollowsPaths)
{
    Construction c;
    c.newModule(1200, 1400, {});
    placeFrame(c, 1, SubFrame);           // 2, inner 3
    splitCell(c, 3, true, 600);           // beam 4, pieces 5 and 6
    placeFrame(c, 5, SubWingSingle);      // 7, inner 8
    EXPECT_EQ(c.subtree(2), (QList<int32_t>{2, 3, 4, 5, 6, 7, 8}));
    // The ids of a subtree can have gaps: 6 is the other piece of the split, so it is skipped
    // between 5 and 7.
    EXPECT_EQ(c.subtree(5), (QList<int32_t>{5, 7, 8}));
    EXPECT_EQ(c.subtree(6), (QList<int32_t>{6}));
}

TEST(WorkingTable, IdLayoutOfRealisticModulesHolds)
{
    // Two-wing window with a mullion between a fixed light and the wings.
    Construction window;
    window.newModule(2100, 1400, {});
    placeFrame(window, 1, SubFrame);               // 2, 3
    splitCell(window, 3, true, 700);               // 4 | 5, 6
    const int32_t first = placeWingGroup(window, 6, 2, SubWingDoubleFirst, 1);  // 7..12
    EXPECT_EQ(first, 7);
    // Each brother takes three ids in a row, its cell, the wing and the wing's inner cell: 7, 8, 9
    // and then 10, 11, 12.
    for (int32_t brother : {7, 10}) {
        EXPECT_EQ(window.at(brother).subtyp, SubCellBrother);
        EXPECT_TRUE(window.at(brother + 1).isWing());
        EXPECT_EQ(window.at(brother + 2).Master_Id, brother + 1);  // inner cell at id + 1
    }
    EXPECT_EQ(window.at(7).right_friend, 10);  // the next brother, three ids on
    EXPECT_TRUE(checkWorkingTable(window).isEmpty())
        << checkWorkingTable(window).join('\n').toStdString();

    // Door with a side light.
    Construction door;
    door.newModule(1500, 2200, {});
    placeFrame(door, 1, SubFrame);
    splitCell(door, 3, true, 1000);
    // The split used 4 for the beam and 5 and 6 for the pieces, so the door gets 7.
    placeFrame(door, 5, SubDoorSingle);
    EXPECT_TRUE(checkWorkingTable(door).isEmpty());
    // A single door counts as a group of one, number 1 of 1.
    EXPECT_EQ(door.at(7).Braders_n, 1);
    EXPECT_EQ(door.at(7).Braders_count, 1);
}

TEST(WorkingTable, InvariantCheckFindsBrokenLayouts)
{
    // Built anew for every case, so one damage never adds to another. The brothers are 4 and 7,
    // their wings 5 and 8, the inner cells 6 and 9.
    auto base = [] {
        Construction c;
        c.newModule(2100, 1400, {});
        placeFrame(c, 1, SubFrame);
        placeWingGroup(c, 3, 2, SubWingDoubleFirst, 1);  // 4..9
        return c;
    };
    struct {
        const char* what;
        std::function<void(Construction&)> damage;
    } cases[] = {
        {"inner cell gone", [](Construction& c) { c.rows.erase(6); }},
        {"wrong nivel", [](Construction& c) { c.at(5).nivel = 7; }},
        {"path of another parent", [](Construction& c) { c.at(5).Path = QStringLiteral("-1-- 3-- 5-"); }},
        {"dangling master", [](Construction& c) { c.at(8).Master_Id = 99; }},
        {"brothers not three apart", [](Construction& c) {
             Element moved = c.at(7);
             c.rows.erase(7);
             moved.Id = 12;
             // The counter moves along to stay above the highest id, leaving the layout as the
             // damage: the brothers are now 4 and 12 instead of 4 and 7.
             c.IdCounter = 13;
             c.put(moved);
         }},
        {"group numbering", [](Construction& c) { c.at(7).Braders_n = 3; }},
        {"holding cell keeps its glass", [](Construction& c) { c.at(1).Fill = QStringLiteral("G"); }},
        {"root changed", [](Construction& c) { c.at(1).Relation = 0; }},
        {"a link to no row", [](Construction& c) { c.at(8).left_friend = 44; }},
        {"brother cells under two masters", [](Construction& c) { c.at(7).Master_Id = 2; }},
        {"a holding cell that holds nothing", [](Construction& c) { c.at(9).subtyp = SubCellHolding; }},
        {"a gap between brother cells", [](Construction& c) { c.at(7).X_up += 10; }},
        {"brother cells overlapping", [](Construction& c) { c.at(4).X_down += 10; }},
        {"a brother cell outside its divided cell", [](Construction& c) { c.at(7).Y_down += 10; }},
    };
    // If the undamaged construction already drew complaints, the cases below would pass without
    // showing anything.
    ASSERT_TRUE(checkWorkingTable(base()).isEmpty());
    for (const auto& k : cases) {
        Construction c = base();
        k.damage(c);
        // One complaint of whatever wording is enough; a single damage may break several rules at
        // once.
        EXPECT_FALSE(checkWorkingTable(c).isEmpty()) << k.what;
    }
}

}  // namespace
