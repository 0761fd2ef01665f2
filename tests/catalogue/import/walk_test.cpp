// The accessory-line reader and the walk over a standard's rules.

#include "catalogue/import/accessory_lines.h"
#include "catalogue/import/standard_walk.h"

#include <gtest/gtest.h>

namespace vx::catalogue {
namespace {

TEST(AccessoryLineIds, ItemLinesAndTheLinesThatNameNothing)
{
    struct Case {
        const char* text;
        QStringList ids;
    };
    const Case cases[] = {
        {"", {}},
        {"   \r\n  \r\n", {}},
        {"\r\n  A1 = 2 \r\nB2=1", {"A1", "B2"}},
        // A comment in parentheses is cut off; a blank before "(" stays.
        {"A1(white)=1\r\nB2 (x)=1", {"A1", "B2 "}},
        // Conditions are not evaluated: both branches' lines count.
        {"if H > 2000\r\nA1=1\r\nElse\r\nB2=1\r\nENDIF", {"A1", "B2"}},
        {"[WING1]\r\nA1=1", {"A1"}},
        // ELSE and ENDIF as the start of an id are condition lines; IF
        // followed by a letter is an item.
        {"ELSEWHERE=1\r\nENDIFFY=1\r\nIFRAME=1", {"IFRAME"}},
        {"=3", {""}},
        {"COLOR=WHITE", {"COLOR"}},
        {"A1=1\r\nA1=2", {"A1", "A1"}},
        // A bare line feed ends a line as well.
        {"A1=1\nB2=1", {"A1", "B2"}},
        {"no item here", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accessoryLineIds(QString::fromUtf8(c.text)), c.ids) << c.text;
}

QString rules()
{
    // Leaves 0, 1 and 3 of the sliding wing (no 2), and the elements that a
    // narrower walk would miss.
    return QStringLiteral(
        "\r\n<B0>\r\n<D0B0>F1;F1;F2(RAL9016);F1</D0B0>\r\n<D2B0>A1=2\r\nA2=1\x0bMILL=1</D2B0>"
        "<D3B0>\r\nPl=6</D3B0><D7B0>ST1</D7B0><D8B0>GALV</D8B0></B0>"
        "<B1><C0B1><D0C0B1>W1;W1;W1;W1</D0C0B1><D1C0B1>KIT1</D1C0B1></C0B1></B1>"
        "<B2><C0B2><D2C0B2>A3=1</D2C0B2></C0B2><C1B2><D2C1B2>A4=1</D2C1B2></C1B2></B2>"
        "<B7><C0B7><D5C0B7>S0=1</D5C0B7></C0B7><C1B7><D5C1B7>S1=1</D5C1B7></C1B7>"
        "<C3B7><D5C3B7>S3=1</D5C3B7></C3B7></B7>"
        "<B8><C0B8><D0C0B8>P8</D0C0B8></C0B8></B8>"
        "<B10><D2B10>GL=6</D2B10></B10>"
        "<G11B10><D2G11B10>GW=1</D2G11B10></G11B10>"
        "<B20><D0B20>M1</D0B20></B20><F27B20><D0F27B20>M27</D0F27B20></F27B20>"
        "<F30B20><D7F30B20>ST30</D7F30B20></F30B20>");
}

TEST(StandardSections, EveryElementLeafAndSectionThatNamesRecords)
{
    QStringList seen;
    for (const StandardSection& s : standardSections(rules()))
        seen << QStringLiteral("%1/%2/%3/%4=%5").arg(s.tag).arg(s.leaf).arg(s.section).arg(s.elementText).arg(s.content);
    const QStringList expected{
        "B0/-1/D0/12=F1;F1;F2(RAL9016);F1",
        "B0/-1/D2/12=A1=2\r\nA2=1\x0bMILL=1",
        "B0/-1/D7/12=ST1",
        "B0/-1/D8/12=GALV",
        "B1/0/D0/13=W1;W1;W1;W1",
        "B1/0/D1/13=KIT1",
        "B2/0/D2/14=A3=1",
        "B2/1/D2/15=A4=1",
        "B7/0/D5/19=S0=1",
        "B7/1/D5/19=S1=1",
        "B7/3/D5/19=S3=1",
        "B8/0/D0/50=P8",
        "B10/-1/D2/21=GL=6",
        "G11B10/-1/D2/51=GW=1",
        "B20/-1/D0/20=M1",
        "F27B20/-1/D0/20=M27",
        "F30B20/-1/D7/20=ST30",
    };
    EXPECT_EQ(seen, expected);
}

TEST(StandardSections, EmptyRulesNameNothing)
{
    EXPECT_TRUE(standardSections(QString()).isEmpty());
    EXPECT_TRUE(standardSections(QStringLiteral("<B0></B0>")).isEmpty());
}

TEST(ProfileListIds, EveryEntryOfTheListWithoutItsColour)
{
    struct Case {
        const char* list;
        QStringList ids;
    };
    const Case cases[] = {
        {"P1;P2;P3;P4", {"P1", "P2", "P3", "P4"}},
        {"P1(RAL9016);\r\nP2 ; ;P3(x)y", {"P1", "P2", "P3"}},
        // Ten entries: each one on its own, the eighth on as well.
        {"A;B;C;D;E;F;G;H(c);I;J", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profileListIds(QString::fromUtf8(c.list)), c.ids) << c.list;
}

TEST(AccessoryPart, OperationLinesAfterTheVerticalTabAreCut)
{
    EXPECT_EQ(accessoryPart(QStringLiteral("A=1\r\nB=2\x0bMILL=1")), QStringLiteral("A=1\r\nB=2"));
    EXPECT_EQ(accessoryPart(QStringLiteral("A=1")), QStringLiteral("A=1"));
}

}  // namespace
}  // namespace vx::catalogue
