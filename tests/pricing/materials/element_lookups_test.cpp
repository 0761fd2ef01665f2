/*
 * Builds a small construction by hand and checks the lookups that walk it: from an element to its
 * cell, from a cell along its up or down links to the neighbour on that side, and from an element
 * to its handle or side values. Each test calls lookups() for its own copy, so neither depends on
 * the other. The expected values rest on the ids, types and links set in that builder, so a
 * changed row there changes the answers below.
 */
#include "model/construction_fixtures.h"
#include "model/model_log.h"
#include "pricing/materials/element_lookups.h"

#include <gtest/gtest.h>

using namespace vx::pricing;
using vx::model::Construction;
using vx::model::Element;

namespace {

Element row(int32_t id, int16_t typ, int16_t subtyp, int32_t master = 0)
{
    Element e;
    e.Id = id;
    e.Typ = typ;
    e.subtyp = subtyp;
    e.Master_Id = master;
    return e;
}

// Frame 2 with its cell 3 holding the group cell 6, whose brothers 7 and 10
// hold wings 8 and 11; beam 4 above cell 5; a ring of cells 20 -> 21 -> 20.
Construction lookups()
{
    Construction c;
    c.put(row(1, 10, 16));
    c.put(row(2, 0, 0, 1));
    c.put(row(3, 10, 16, 2));
    c.put(row(4, 20, 21, 3));
    Element cell5 = row(5, 10, 12, 3);
    cell5.up_friend = 4;
    cell5.Down_friend = 0;
    c.put(cell5);
    c.put(row(6, 10, 11, 3));
    c.put(row(7, 10, 16, 6));
    Element w8 = row(8, 0, 2, 7);
    // Wing 8 carries handle text although its subtyp is 2, so the zero expected for it shows that
    // the subtyp decides and not a lack of text.
    w8.Variables = QStringLiteral("Handle_Flag=1\r\nHandle_Poss=950");
    c.put(w8);
    Element w11 = row(11, 0, 3, 10);
    w11.Variables = QStringLiteral("Handle_Flag=1\r\nHandle_Side=3\r\nHandle_Edit=1\r\nHandle_Poss=950");
    c.put(w11);
    c.put(row(10, 10, 16, 6));
    c.put(row(12, 0, 1, 5));
    c.put(row(13, 0, 1, 2));  // a wing whose master is a frame
    Element a = row(20, 10, 12, 3), b = row(21, 10, 12, 3);
    a.up_friend = 21;
    b.up_friend = 20;
    c.put(a);
    c.put(b);
    Element side = row(30, 10, 12, 3);
    side.Up_X1 = 100;
    side.Up_X2 = 900;
    // The lower ends are stored in reverse, 900 before 100. The record must put them in order,
    // giving OPAL 100, OPAR 900 and a positive L of 800.
    side.Down_X1 = 900;
    side.Down_X2 = 100;
    c.put(side);
    return c;
}

TEST(ElementLookups, ObjSubTypeAndSideNeighbour)
{
    const Construction c = lookups();
    std::vector<vx::model::LogLine> lines;
    vx::model::EngineLog log([&](const vx::model::LogLine& l) { lines.push_back(l); });
    EXPECT_EQ(GetObjSubType(c, 5, 1, log), (Element_Ref{5, 12}));   // a single wing: its cell
    EXPECT_EQ(GetObjSubType(c, 7, 2, log), (Element_Ref{6, 11}));   // a leaf: the cell's master
    EXPECT_EQ(GetObjSubType(c, 7, 3, log), (Element_Ref{}));        // second leaf: none
    EXPECT_EQ(GetObjSubType(c, 99, 1, log), (Element_Ref{}));
    // This check has to stand before the next lookup, which does log. It proves that an unknown id
    // and a second leaf give an empty reference silently.
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(GetObjSubType(c, 2, 1, log), (Element_Ref{}));        // master no cell: logged, not shown
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].code, 0);

    EXPECT_EQ(GetSideNeighbour(c, 12, 4, 1, QStringLiteral("U")), (Element_Ref{4, 21}));   // a beam at once
    EXPECT_EQ(GetSideNeighbour(c, 12, 5, 1, QStringLiteral("U")), (Element_Ref{4, 21}));   // through the cell
    // Cell 5 has Down_friend 0, which ends the walk, so the cell itself is the answer.
    EXPECT_EQ(GetSideNeighbour(c, 12, 5, 1, QStringLiteral("D")), (Element_Ref{5, 12}));   // last cell
    EXPECT_EQ(GetSideNeighbour(c, 12, 0, 1, QStringLiteral("U")), (Element_Ref{}));
    // From 20 the up link leads to 21, whose own link leads back to 20. The walk must stop at 21
    // or it would never return.
    EXPECT_EQ(GetSideNeighbour(c, 12, 20, 1, QStringLiteral("U")), (Element_Ref{21, 12})); // a ring ends
    EXPECT_EQ(GetSideNeighbour(c, 12, 5, 1, QStringLiteral("X")), (Element_Ref{5, 12}));
}

TEST(ElementLookups, HandleAndSideRecords)
{
    const Construction c = lookups();
    const Handle_Values second = GetHandleRecord(c, 11);
    EXPECT_EQ(second.Handle_Flag, 1);
    EXPECT_EQ(second.Handle_Side, 3);
    EXPECT_EQ(second.Handle_Edit, 1);
    EXPECT_EQ(second.Handle_Poss, 950);
    EXPECT_EQ(GetHandleRecord(c, 8).Handle_Poss, 0);  // subtyp 2 carries none
    EXPECT_EQ(GetHandleRecord(c, 99).Handle_Flag, 0);

    const Formula_Vars down = GetSideRecord(c, 30, QStringLiteral("D"));
    EXPECT_EQ(down.OPAL, 100);
    EXPECT_EQ(down.OPAR, 900);
    EXPECT_EQ(down.L, 800);
    const Formula_Vars up = GetSideRecord(c, 30, QStringLiteral("U"));
    EXPECT_EQ(up.OPAL, 100);
    EXPECT_EQ(up.OPAR, 900);
    EXPECT_EQ(up.L, 800);
    // Side letters are case-sensitive: "u" gets the same zeros as the unsupported "L" and "R".
    for (const char* side : {"L", "R", "u"}) {
        const Formula_Vars v = GetSideRecord(c, 30, QString::fromLatin1(side));
        EXPECT_EQ(v.L, 0);
        EXPECT_EQ(v.OPAL, 0);
        EXPECT_EQ(v.OPAR, 0);
    }
}

}  // namespace
