/*
 * Describes small constructions and compares the lists of profiles, glass packs, kits, sills,
 * screens and blinds, and the prices of the add-ons, with exact texts. Each test fills the fixture
 * with elements and, where prices matter, with report rows under the matching keys, and then calls
 * describe(). Expected texts follow the order of the elements, so changing ids or the order of
 * adding them can change the result. The complete flag and the log are checked along with the
 * lists, since a failure in one add-on must be told while the rest is still described.
 */
#include "reports/offer_documents/extended_info_fixtures.h"

#include <gtest/gtest.h>

using namespace vx;
using model::SubCellPlain;
using model::SubFrame;
using model::TypBeam;
using model::TypCell;
using model::TypFrame;
using test::DescriptionFixture;

namespace {

// Looks at the texts only; complete is checked apart, because an empty description can be either a
// full result or a failed one.
bool allEmpty(const reports::Modul_Ext_Info& i)
{
    for (const QString* s : {&i.Prof_Catalog, &i.Prof_Color, &i.Prof_List, &i.Prof_Ids, &i.Sill_List,
                             &i.Sill_Price_List, &i.Mosq_List, &i.Mosq_Price_List, &i.Glass_List, &i.Glass_Ids,
                             &i.Blind_List, &i.Blind_Price_List, &i.Kit_List, &i.Kit_Color, &i.Kit_Ids})
        if (!s->isEmpty())
            return false;
    return true;
}

}  // namespace

TEST(ModuleExtendedInfo, TheRootCellAloneDescribesNothing)
{
    DescriptionFixture f;  // its root cell holds a glass pack and a blind
    const auto info = f.describe();
    // Neither the pack 4-16-4 nor the blind BL-1 of element 1 may show up, and leaving them out is
    // no failure.
    EXPECT_TRUE(allEmpty(info));
    EXPECT_TRUE(info.complete);
    EXPECT_TRUE(f.lines.isEmpty());
}

TEST(ModuleExtendedInfo, Profiles)
{
    struct Case {
        const char* name;
        int show;
        const char* list;
    };
    // The setting only decides whether the id stands before the comment; ids, colour and catalogue
    // are expected to be the same in both cases.
    const Case cases[] = {
        {"with ids", 1, "F60 - Frame sixty\nW70 - Wing seventy\nF60 - Frame sixty\nM80 - Mullion eighty\n"},
        {"without ids", 0, "Frame sixty\nWing seventy\nFrame sixty\nMullion eighty\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DescriptionFixture f;
        f.settings.SaveStatusSetting(QStringLiteral("ShowProfileIDinOffers"), k.show);
        // The profiles sit on different sides from element to element, Left, Down, Up and Right,
        // to show that each side of a frame is read.
        f.add(2, TypFrame, SubFrame).Left_prof = QStringLiteral("ZZ(RED)");  // unknown, but gives the colour
        f.add(3, TypFrame, SubFrame).Down_prof = QStringLiteral("F60(RAL9016)");
        f.add(4, TypFrame, 1).Up_prof = QStringLiteral("W70(GOLD)");
        f.add(5, TypFrame, 1).Up_prof = QStringLiteral("F60(RAL9016)");  // listed once
        // Another letter case is another id to the bookkeeping, the same row to the catalogue.
        f.add(6, TypFrame, 1).Right_prof = QStringLiteral("f60");
        f.add(7, TypBeam, 21).Up_prof = QStringLiteral("M80");
        f.add(8, TypBeam, 27).Up_prof = QStringLiteral("M90(BLUE)");  // contributes nothing
        f.add(9, TypBeam, 22).Left_prof = QStringLiteral("W70");       // only Up_prof counts for a beam
        const auto info = f.describe();
        // F60 appears twice because "f60" counts as a new id, finds the same catalogue row and is
        // printed with the catalogue's spelling. ZZ has no row and so no line.
        EXPECT_EQ(info.Prof_List, QString::fromUtf8(k.list));
        // The first colour found stays: RED from element 2, although RAL9016 and GOLD follow.
        EXPECT_EQ(info.Prof_Color, QStringLiteral("RED"));
        // ZZ has no catalogue row, so the first catalogue comes from F60; the "Other system" of
        // W70 does not replace it.
        EXPECT_EQ(info.Prof_Catalog, QStringLiteral("PVC system"));
        // Each id is enclosed in its own pair of semicolons, in the spelling of the element and
        // without the colour. ZZ is recorded although it is unknown.
        EXPECT_EQ(info.Prof_Ids, QStringLiteral(";ZZ;;F60;;W70;;f60;;M80;"));
        EXPECT_TRUE(info.complete);
    }
    {
        SCOPED_TRACE("a missing setting is stored with 1; comments are shortened");
        DescriptionFixture f;
        f.sql(*f.catalog, "UPDATE Frame SET comment = ? WHERE Id = 'F60'",
              {QStringLiteral("A very long frame comment that goes on beyond forty characters")});
        f.sql(*f.catalog, "UPDATE wing SET comment = ? WHERE Id = 'W70'", {QStringLiteral("Wing\r\nsecond line")});
        f.add(2, TypFrame, SubFrame).Up_prof = QStringLiteral("F60");
        f.add(3, TypFrame, 1).Up_prof = QStringLiteral("W70");
        const auto info = f.describe();
        // The frame comment is cut after 40 characters, in the middle of a word, and the wing
        // comment ends at its first line break.
        EXPECT_EQ(info.Prof_List, QStringLiteral("F60 - A very long frame comment that goes on b\nW70 - Wing\n"));
        // The default passed here is 7, so reading "1" shows that the description stored the
        // setting and did not merely assume it.
        EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("ShowProfileIDinOffers"), 7).toString(), QStringLiteral("1"));
    }
}

TEST(ModuleExtendedInfo, GlassPacksAndKits)
{
    DescriptionFixture f;
    f.sql(*f.glazing, "INSERT INTO gl_packed (Id, comment) VALUES ('8-8-8', ?)",
          {QStringLiteral("Triple, line one\r\nline two of a long comment that is written whole")});
    f.add(2, TypCell, SubCellPlain).Fill = QStringLiteral("4-16-4");
    f.add(3, TypCell, SubCellPlain).Fill = QStringLiteral("6-12-6");  // blank comment
    f.add(4, TypCell, SubCellPlain).Fill = QStringLiteral("4-16-4");  // once
    f.add(5, TypCell, SubCellPlain).Fill = QStringLiteral("NONE");    // unknown: recorded, no line
    f.add(6, TypCell, SubCellPlain).Fill = QStringLiteral("8-8-8");
    f.add(7, TypCell, 11).Fill = QStringLiteral("6-12-6");            // not an ordinary cell

    // The four kits cover which heading is used: K-1 has both a catalogue and a name and shows the
    // catalogue, K-4 has only a name and shows that, and K-3 has neither and stands alone.
    f.sql(*f.catalog, "INSERT INTO Kits (Kit_Name, Catalog, name, comment) VALUES "
                      "('K-1', 'Turn-tilt', 'Family', 'First kit'), ('K-2', 'Turn-tilt', '', 'Second'), "
                      "('K-3', '', '', 'Bare kit'), ('K-4', '', 'Tilt family', '')");
    f.add(10, TypFrame, 1).Variables = QStringLiteral("\r\nObkov=K-1(SILVER)\r\n");
    f.add(11, TypFrame, 1).Variables = QStringLiteral("\r\nObkov=K-2\r\n");   // the same catalogue: its own line
    f.add(12, TypFrame, 1).Variables = QStringLiteral("\r\nObkov=K-1(GOLD)\r\n");  // the same id: nothing
    f.add(13, TypFrame, 1).Variables = QStringLiteral("\r\nObkov=k-3\r\n");   // found without letter case
    f.add(14, TypFrame, 1).Variables = QStringLiteral("\r\nObkov=K-4\r\n");
    f.add(15, TypFrame, 1).Variables = QStringLiteral("\r\nObkov=K-9\r\n");   // unknown
    const auto info = f.describe();
    // A pack with a blank comment is listed by its id without a dash. Unlike a profile comment, a
    // pack's comment keeps its line break and its full length.
    EXPECT_EQ(info.Glass_List, QStringLiteral("4-16-4 - Double glazing\n6-12-6\n8-8-8 - Triple, line one\r\nline two "
                                              "of a long comment that is written whole\n"));
    EXPECT_EQ(info.Glass_Ids, QStringLiteral(";4-16-4;;6-12-6;;NONE;;8-8-8;"));
    // The comment gets a line of its own after the kit, and K-4, whose comment is empty, gets
    // none. K-3 is shown as the catalogue spells it, not as element 13 does.
    EXPECT_EQ(info.Kit_List, QStringLiteral("Turn-tilt K-1\n - First kit\nTurn-tilt K-2\n - Second\nK-3\n - Bare kit\n"
                                            "Tilt family K-4\n"));
    // The colour of the first kit stays; element 12 repeats the id K-1 with GOLD and changes
    // nothing.
    EXPECT_EQ(info.Kit_Color, QStringLiteral("SILVER"));
    // Ids are kept as the elements spell them, hence k-3, and the unknown K-9 is recorded without
    // a line in the list.
    EXPECT_EQ(info.Kit_Ids, QStringLiteral(";K-1;;K-2;;k-3;;K-4;;K-9;"));
}

TEST(ModuleExtendedInfo, SillsWithAGapAndABlank)
{
    DescriptionFixture f;
    // 01 holds only blanks: passed over without taking an ordinal; 03 is
    // missing, so 04 is never reached.
    f.add(2, TypFrame, SubFrame).exNodes =
        QStringLiteral("\r\nSill00=S1\r\nSill01=   \r\nSill02=s2\r\nSill04=S4\r\n");
    f.add(3, TypFrame, SubFrame).exNodes = QStringLiteral("\r\nSill00=UNKNOWN\r\n");
    // With a12 set, the price is a18 as it stands; a2 does not divide it.
    f.reportRow("Report15", "s20", QStringLiteral("41/1/2/0"), {2.4, 2, 0, 0, 0, 1, 12.345});  // own formula
    // The last part of the key is the ordinal, not the number in the name: Sill02 is the second
    // sill found, so its row ends in /1. With a10 set, the price is a3 / a2.
    f.reportRow("Report15", "s20", QStringLiteral("41/1/2/1"), {1.2, 4, 100, 8, 1, 0, 0});     // catalogue price
    // With neither a10 nor a12 set, the price comes from the accessory rows with the same key.
    f.reportRow("Report15", "s20", QStringLiteral("41/1/3/0"), {1.0, 2, 0, 0, 0, 0, 0});       // accessory sums
    f.accessoryRow("Report10", "s20", QStringLiteral("41/1/3/0"), 30, 1);
    f.accessoryRow("Report10", "s20", QStringLiteral("41/1/3/0"), 12, 1);
    const auto info = f.describe();
    // Each sill starts with a line break, where profiles and glass packs end with one. "s2" is
    // found without regard to letter case, and UNKNOWN, which has no row, is listed by its id.
    EXPECT_EQ(info.Sill_List, QStringLiteral("\nSill one\nSill two\nUNKNOWN"));
    // 12.345 to two decimals, half to even; 100 / 4; (30 + 12) / Modul_Count 2.
    EXPECT_EQ(info.Sill_Price_List, QStringLiteral("\nSill one: 12.34 EUR\nSill two: 25 EUR\nUNKNOWN: 21 EUR"));
    EXPECT_TRUE(info.complete);
}

TEST(ModuleExtendedInfo, InsectScreens)
{
    struct Case {
        const char* name;
        const char* exNodes;
        double minimum;  // the minimum billed area, 0 for none
        const char* list;
        const char* priced;
    };
    // The first two corrections are added to the height, the last two to the width: 10;10;5;5
    // turns 1000 x 1500 into 1010 x 1520. Max names the element at the far end of the group: with
    // 5 the box runs from 0,0 to 2000,1600, and 1;1;1;1 makes it 2002 x 1602.
    const Case cases[] = {
        {"corrections on the wing's own box", "Mosquito00=NET-1\r\nMosquito00CrC=10;10;5;5", 0,
         "\nFrame net - 1010 x 1520", "\nFrame net - 1010x1520: 10 EUR"},
        {"no corrections, a colour", "Mosquito00=NET-1\r\nMosquito00AccColor= GREY ", 0,
         "\nFrame net(GREY) - 1000 x 1500", "\nFrame net(GREY) - 1000x1500: 10 EUR"},
        {"a far brother that does not exist keeps the own box", "Mosquito00=NET-1\r\nMosquito00Max=99", 0,
         "\nFrame net - 1000 x 1500", "\nFrame net - 1000x1500: 10 EUR"},
        {"... and so does a number out of any id's range", "Mosquito00=NET-1\r\nMosquito00Max=99999999999", 0,
         "\nFrame net - 1000 x 1500", "\nFrame net - 1000x1500: 10 EUR"},
        {"a far brother spans the group", "Mosquito00=NET-1\r\nMosquito00Max=5\r\nMosquito00CrC=1;1;1;1", 0,
         "\nFrame net - 2002 x 1602", "\nFrame net - 2002x1602: 10 EUR"},
        {"an unknown screen keeps its id", "Mosquito00=NET-X", 0, "\nNET-X - 1000 x 1500",
         "\nNET-X - 1000x1500: 10 EUR"},
        {"an area under the minimum is billed as the minimum", "Mosquito00=NET-1", 2,
         "\nFrame net - 1000 x 1500", "\nFrame net - 1000x1500: 25 EUR"},
        {"a blank id describes nothing", "Mosquito00=   ", 0, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DescriptionFixture f;
        // The formula adds ten times the area to the price: 10 / 2 + 0.5 * 10 = 10. With a minimum
        // of 2 the area 0.5 is raised, and 5 + 2 * 10 = 25. The area is a0 of the report row, not
        // the printed size, so the price stays 10 when the box changes.
        f.ctx.OfferPriceScheme.Mosq.Mat = QStringLiteral("MOS+MOSM2*10");
        f.add(4, TypFrame, 1, 0, 0, 1000, 1500).exNodes = QStringLiteral("\r\n") + QString::fromUtf8(k.exNodes) + QStringLiteral("\r\n");
        // The far brother for the case with Max=5; it has no Mosquito entry itself, so it adds no
        // screen of its own.
        f.add(5, TypFrame, 3, 1000, 0, 2000, 1600);
        if (k.minimum > 0)
            f.own.screens.insert(QStringLiteral("NET-1"), geometry::OwnPriceInfo{0, 1, k.minimum});
        // Area 0.5 m²; the accessories 10 over Modul_Count 2.
        f.reportRow("Report13", "s3", QStringLiteral("41/1/4"), {0.5, 2, 0, 0, 0, 0, 0});
        f.accessoryRow("Report14", "s3", QStringLiteral("41/1/4"), 10, 0);
        const auto info = f.describe();
        // The two texts differ in form: the list writes the size with blanks around the x, the
        // price list without them.
        EXPECT_EQ(info.Mosq_List, QString::fromUtf8(k.list));
        EXPECT_EQ(info.Mosq_Price_List, QString::fromUtf8(k.priced));
    }
}

// A word the scheme does not know adds nothing to the add-on's price, and
// the user is told: the price is lower than the formula meant.
TEST(ModuleExtendedInfo, AnUnknownWordOfTheSchemeIsLogged)
{
    DescriptionFixture f;
    f.ctx.OfferPriceScheme.Mosq.Mat = QStringLiteral("MOS+XYZ");
    // Shows which texts are asked for: the log line must be made of numbers 1 and 2 of
    // "Calc_Price" with the unknown word between them.
    f.ctx.langText = [](const QString& form, int n) { return QStringLiteral("[%1 %2]").arg(form).arg(n); };
    f.add(4, TypFrame, 1, 0, 0, 1000, 1500).exNodes = QStringLiteral("\r\nMosquito00=NET-1\r\n");
    f.reportRow("Report13", "s3", QStringLiteral("41/1/4"), {0.5, 2, 0, 0, 0, 0, 0});
    f.accessoryRow("Report14", "s3", QStringLiteral("41/1/4"), 10, 0);
    const auto info = f.describe();
    // MOS alone gives 10 / 2 = 5. The add-on still has a price, so the description counts as
    // complete although a line was logged.
    EXPECT_EQ(info.Mosq_Price_List, QStringLiteral("\nFrame net - 1000x1500: 5 EUR"));
    EXPECT_TRUE(info.complete);
    ASSERT_EQ(f.lines.size(), 1);
    EXPECT_EQ(f.lines[0].code, 1102);
    EXPECT_EQ(f.lines[0].text, QStringLiteral("[Calc_Price 1]XYZ\r\n\r\n[Calc_Price 2]"));
}

TEST(ModuleExtendedInfo, BlindOverTwoCells)
{
    DescriptionFixture f;
    // SelStr lists the cells the blind covers, and each covered cell carries the entry. The blind
    // is described only at the first cell of the list, so that it appears once.
    const QString blind = QStringLiteral("\r\nBlindS00=BL-1\r\nBlindS00AccColor=WHITE\r\nBlindS00SelStr=(5)(6)\r\n"
                                         "BlindS00CrC=0;10;0;0\r\n");
    f.add(5, TypCell, SubCellPlain, 0, 0, 700.4, 900).exNodes = blind;
    f.add(6, TypCell, SubCellPlain, 0, 900, 700.4, 1500).exNodes = blind;  // described at cell 5
    f.add(7, TypCell, SubCellPlain, 800, 0, 1600, 900).exNodes =
        QStringLiteral("\r\nBlindS00=BL-1\r\nBlindS00SelStr=(6)(7)\r\n");  // another cell comes first
    f.reportRow("Report11", "s3", QStringLiteral("41/1/5"), {1.05, 2, 60, 2, 1, 0, 0});
    const auto info = f.describe();
    // The two boxes together measure 700.4 x 1500. The correction adds 10 to the height, and the
    // width is printed as a whole number.
    EXPECT_EQ(info.Blind_List, QStringLiteral("\nRoller(WHITE) - 700 x 1510"));
    // The row is found under cell 5, the first of the list, and a3 / a2 = 60 / 2 gives 30.
    EXPECT_EQ(info.Blind_Price_List, QStringLiteral("\nRoller(WHITE) - 700x1510: 30 EUR"));
}

TEST(ModuleExtendedInfo, EachAddOnIsPricedOnItsOwnQuantities)
{
    // The blind's formula also reads the screens' price: an earlier screen
    // must not reach it.
    DescriptionFixture f;
    // The sill at 40 and the screen at 100 belong to earlier elements and are priced first. Were
    // their values still there, the blind would cost 147 instead of 7.
    f.ctx.OfferPriceScheme.Blind.Mat = QStringLiteral("BL+MOS+SILL");
    f.add(2, TypFrame, SubFrame).exNodes = QStringLiteral("\r\nSill00=S1\r\n");
    f.add(4, TypFrame, 1).exNodes = QStringLiteral("\r\nMosquito00=NET-1\r\n");
    f.add(5, TypCell, SubCellPlain).exNodes = QStringLiteral("\r\nBlindS00=BL-1\r\nBlindS00SelStr=(5)\r\n");
    f.reportRow("Report15", "s20", QStringLiteral("41/1/2/0"), {1, 1, 40, 0, 1, 0, 0});
    f.reportRow("Report13", "s3", QStringLiteral("41/1/4"), {1, 1, 100, 0, 1, 0, 0});
    f.reportRow("Report11", "s3", QStringLiteral("41/1/5"), {1, 1, 7, 0, 1, 0, 0});
    const auto info = f.describe();
    EXPECT_EQ(info.Blind_Price_List, QStringLiteral("\nRoller - 1000x1000: 7 EUR"));
}

// 0 is not the price of such an add-on: it is told, and the walk goes on.
TEST(ModuleExtendedInfo, CountsOfZeroAreToldAndTheWalkGoesOn)
{
    for (bool rowCount : {true, false}) {
        SCOPED_TRACE(rowCount ? "the row's A2 is 0" : "Modul_Count is 0");
        DescriptionFixture f;
        if (!rowCount)
            f.ctx.Modul_Count = 0;
        f.add(2, TypFrame, SubFrame).exNodes = QStringLiteral("\r\nSill00=S1\r\nSill01=S2\r\n");
        f.add(3, TypCell, SubCellPlain).Fill = QStringLiteral("4-16-4");
        // One case per divisor: with a10 set the price is divided by a2, which is 0; without it
        // the accessory sum of 10 is divided by Modul_Count, which is 0 in that case.
        f.reportRow("Report15", "s20", QStringLiteral("41/1/2/0"), {1, 0, 40, 0, rowCount ? 1.0 : 0.0, 0, 0});
        // Priced by a18, which is divided by neither count, so this sill costs 3 in both cases.
        f.reportRow("Report15", "s20", QStringLiteral("41/1/2/1"), {1, 0, 0, 0, 0, 1, 3});
        f.accessoryRow("Report10", "s20", QStringLiteral("41/1/2/0"), 10, 0);
        const auto info = f.describe();
        EXPECT_EQ(info.Sill_Price_List, QStringLiteral("\nSill one: 0 EUR\nSill two: 3 EUR"));
        // The glass of element 3 comes after the sill that failed, so its line shows that the walk
        // went on.
        EXPECT_EQ(info.Glass_List, QStringLiteral("4-16-4 - Double glazing\n"));
        EXPECT_FALSE(info.complete);
        ASSERT_EQ(f.lines.size(), 1);
        EXPECT_EQ(f.lines[0].code, 0);
        EXPECT_EQ(f.lines[0].text,
                  QStringLiteral("Error ModuleExtendedInfo:  - the sill 41/1/2/0 cannot be priced: ") +
                      (rowCount ? QStringLiteral("its report row counts 0 pieces")
                                : QStringLiteral("the module count is 0")));
    }
}

TEST(ModuleExtendedInfo, FailuresAreLogged)
{
    {
        SCOPED_TRACE("an empty construction");
        DescriptionFixture f;
        f.work->execute(QStringLiteral("DELETE FROM Working_table"));
        // Called directly, because describe() would first save the fixture's construction and fill
        // the table again.
        const auto info = reports::ModuleExtendedInfo(f.ctx);
        EXPECT_FALSE(info.complete);
        EXPECT_TRUE(allEmpty(info));
        ASSERT_EQ(f.lines.size(), 1);
        EXPECT_TRUE(f.lines[0].text.startsWith(QStringLiteral("Error ModuleExtendedInfo:  - ")));
    }
    // Screen corrections that are not four numbers leave that screen out
    // (told), the rest is described; a blind's part that is no number counts 0.
    const struct {
        const char* name;
        const char* exNodes;  // of the sash
        const char* cellExNodes;
        const char* told;     // in the one log line; null: nothing told
        const char* mosqList;
        const char* blindList;
    } corrections[] = {
        {"fewer than four parts", "Mosquito00=NET-1\r\nMosquito00CrC=1;2", "", "fewer than four parts", "", ""},
        {"a part that is no number", "Mosquito00=NET-1\r\nMosquito00CrC=10;x;5;5", "", "\"x\", which is no number",
         "", ""},
        {"an empty part", "Mosquito00=NET-1\r\nMosquito00CrC=10;;5;5", "", "\"\", which is no number", "", ""},
        {"either decimal separator", "Mosquito00=NET-1\r\nMosquito00CrC=0,5;0.5;2;3", "", nullptr,
         "\nFrame net - 1005 x 1001", ""},
        {"a blind's part that is no number", "", "BlindS00=BL-1\r\nBlindS00SelStr=(5)\r\nBlindS00CrC=x;10;0;0",
         nullptr, "", "\nRoller - 1000 x 1010"},
    };
    for (const auto& c : corrections) {
        SCOPED_TRACE(c.name);
        DescriptionFixture f;
        // No report rows are inserted here, and the cases with nothing told still expect a
        // complete result: a missing row is not a failure, while a missing table, further down,
        // is.
        f.add(4, TypFrame, 1).exNodes = QStringLiteral("\r\n") + QString::fromUtf8(c.exNodes) + QStringLiteral("\r\n");
        model::Element& cell = f.add(5, TypCell, SubCellPlain);
        // The pack sits in a later element than the screen, so finding it in the list shows that a
        // bad screen does not end the walk.
        cell.Fill = QStringLiteral("4-16-4");
        cell.exNodes = QStringLiteral("\r\n") + QString::fromUtf8(c.cellExNodes) + QStringLiteral("\r\n");
        const auto info = f.describe();
        // Only the cases with something told are incomplete. The blind's "x" counts as 0, so its
        // size is 1000 + 0 + 10 = 1010 in height, without a log line.
        EXPECT_EQ(info.complete, c.told == nullptr);
        EXPECT_EQ(info.Mosq_List, QString::fromUtf8(c.mosqList));
        EXPECT_EQ(info.Blind_List, QString::fromUtf8(c.blindList));
        EXPECT_EQ(info.Glass_List, QStringLiteral("4-16-4 - Double glazing\n"));
        if (c.told) {
            // Checked without stopping, so that the remaining cases still run; the test on an
            // empty list below keeps lines[0] from being read when there is none.
            EXPECT_EQ(f.lines.size(), 1);
            if (f.lines.isEmpty())
                continue;
            EXPECT_TRUE(f.lines[0].text.startsWith(QStringLiteral("Error ModuleExtendedInfo:  - ")));
            EXPECT_TRUE(f.lines[0].text.contains(QStringLiteral("element 4")));
            EXPECT_TRUE(f.lines[0].text.contains(QString::fromUtf8(c.told))) << f.lines[0].text.toStdString();
            EXPECT_EQ(f.lines[0].code, 0);
        } else {
            EXPECT_TRUE(f.lines.isEmpty());
        }
    }
    {
        SCOPED_TRACE("without a report table its add-ons price 0, the module is still described");
        DescriptionFixture f;
        // Glass before and after the sill: both packs must be listed although the table for the
        // sill in between is gone.
        f.add(2, TypCell, SubCellPlain).Fill = QStringLiteral("4-16-4");
        f.add(3, TypFrame, SubFrame).exNodes = QStringLiteral("\r\nSill00=S1\r\n");
        f.add(4, TypCell, SubCellPlain).Fill = QStringLiteral("6-12-6");
        f.work->execute(QStringLiteral("DROP TABLE Report15"));
        const auto info = f.describe();
        EXPECT_FALSE(info.complete);
        EXPECT_EQ(info.Glass_List, QStringLiteral("4-16-4 - Double glazing\n6-12-6\n"));
        // The sill keeps its line and is shown with 0, so the reader can tell this from a real
        // price only by complete and the log.
        EXPECT_EQ(info.Sill_Price_List, QStringLiteral("\nSill one: 0 EUR"));
        ASSERT_EQ(f.lines.size(), 1);
        EXPECT_TRUE(f.lines[0].text.startsWith(QStringLiteral("Error ModuleExtendedInfo:  - ")));
    }
}
