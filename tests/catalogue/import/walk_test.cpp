// The accessory-line reader and the walk over a standard's rules.

#include "catalogue/import/accessory_lines.h"
#include "catalogue/import/standard_walk.h"
#include "common/standard_text.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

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

QStringList described(const QList<StandardSection>& sections)
{
    QStringList seen;
    for (const StandardSection& s : sections)
        seen << QStringLiteral("%1/%2/%3/%4=%5").arg(s.tag).arg(s.leaf).arg(s.section).arg(s.elementText).arg(s.content);
    return seen;
}

// Keys in the wrong place: before or after their block, a second block of
// an element or a leaf, leaf numbers with a leading zero or seven digits, a
// leaf key inside another element, a closing key beyond its block, a stray
// "<", a blank element and an element never closed.
QString trickyRules()
{
    return QStringLiteral(
        "<D0B0>OUTSIDE</D0B0>"
        "<B0> <<D0B0>F1(x);F2</D0B0><D2B0></D2B0><d7B0>lower</d7B0><D8B0>G</D8B0></B0>"
        "<B0><D7B0>SECOND</D7B0></B0>"
        "<B1><D0C1B1>BEFORE</D0C1B1><C01B1><D0C01B1>ZERO</D0C01B1></C01B1>"
        "<C1B1><D1C1B1>KIT</D1C1B1></C1B1><C1234567B1><D0C1234567B1>SEVEN</D0C1234567B1></C1234567B1>"
        "<C2B1><D0C2B1>NOCLOSE</C2B1></D0C2B1><C0B2></C0B2></B1>"
        "<B2><C3B2><D2C3B2>A=1\x0bM=1</D2C3B2></C3B2><C7B1>x</C7B1></B2>"
        "<C0B4><D0C0B4>LOST</D0C0B4></C0B4><B4>   </B4>"
        "<B5><C0B5><D5C0B5>S=1</D5C0B5><D5C0B5>DUP</D5C0B5></C0B5><C0B5><D7C0B5>LATER</D7C0B5></C0B5></B5>"
        "<B10><D2B10>GL=6</B10></D2B10>"
        "<F27B20><D0F27B20>M27</D0F27B20></F27B20>"
        "<B20><D0B20>M</D0B20>");
}

// The walk as the section reader sees it: every leaf that a key of the text
// names, each section read on its own.
QList<StandardSection> sectionsByReader(const QString& text)
{
    struct Element {
        const char* tag;
        bool leaves;
        int text;
        int laterLeaves;
    };
    const Element elements[] = {
        {"B0", false, 12, 0},     {"B1", true, 13, 0},      {"B2", true, 14, 15},     {"B4", true, 16, 0},
        {"B5", true, 17, 18},     {"B7", true, 19, 0},      {"B8", true, 50, 0},      {"B10", false, 21, 0},
        {"G11B10", false, 51, 0}, {"B20", false, 20, 0},    {"F21B20", false, 20, 0}, {"F22B20", false, 20, 0},
        {"F23B20", false, 20, 0}, {"F24B20", false, 20, 0}, {"F25B20", false, 20, 0}, {"F26B20", false, 20, 0},
        {"F27B20", false, 20, 0}, {"F28B20", false, 20, 0}, {"F29B20", false, 20, 0}, {"F30B20", false, 20, 0},
    };
    QList<StandardSection> out;
    for (const Element& e : elements) {
        const QString tag = QString::fromLatin1(e.tag);
        if (!text.contains(u'<' + tag + u'>'))
            continue;
        QList<int> leaves{-1};
        if (e.leaves) {
            leaves.clear();
            const QRegularExpression key(QStringLiteral("<C(\\d{1,6})") + tag + u'>');
            for (auto it = key.globalMatch(text); it.hasNext();) {
                const int n = it.next().captured(1).toInt();
                if (!leaves.contains(n))
                    leaves << n;
            }
            std::sort(leaves.begin(), leaves.end());
        }
        for (int i = 0; i < leaves.size(); ++i) {
            for (const char* s : {"D0", "D1", "D2", "D5", "D7", "D8"}) {
                const QString section = QString::fromLatin1(s);
                const QString content =
                    vx::common::GetDataTxtStandard(text, tag, section, std::max(leaves.at(i), 0));
                if (content.isEmpty())
                    continue;
                out << StandardSection{tag, leaves.at(i), section, content,
                                       (i > 0 && e.laterLeaves != 0) ? e.laterLeaves : e.text};
            }
        }
    }
    return out;
}

TEST(StandardSections, KeysOutOfPlaceNameWhatTheSectionReaderFinds)
{
    const QStringList expected{
        "B0/-1/D0/12=F1(x);F2",
        "B0/-1/D8/12=G",
        "B1/1/D1/13=KIT",
        "B2/3/D2/15=A=1\x0bM=1",
        "B5/0/D5/17=S=1",
        "F27B20/-1/D0/20=M27",
    };
    EXPECT_EQ(described(standardSections(trickyRules())), expected);
    EXPECT_EQ(described(sectionsByReader(trickyRules())), expected);
    EXPECT_EQ(described(standardSections(rules())), described(sectionsByReader(rules())));
}

TEST(StandardSections, AgreeWithTheSectionReaderOnShuffledKeys)
{
    // Texts made of keys of a few elements, leaves and sections in any order,
    // balanced or not: the walk and the reader of single sections agree.
    const QStringList pieces{
        "<B0>", "</B0>", "<B1>", "</B1>", "<B2>", "</B2>", "<B20>", "</B20>", "<C0B1>", "</C0B1>", "<C1B1>", "</C1B1>",
        "<C01B1>", "<C2B2>", "</C2B2>", "<C0B2>", "</C0B2>", "<D0B0>", "</D0B0>", "<D2B0>", "</D2B0>", "<D0C0B1>",
        "</D0C0B1>", "<D1C1B1>", "</D1C1B1>", "<D2C2B2>", "</D2C2B2>", "<D0C0B2>", "</D0C0B2>", "<D0B20>", "</D0B20>",
        "P1", "A=1", " ", "<", ">", "<<", "x>",
        // Whole blocks, so that many texts hold sections to find.
        "<B0><D0B0>P1</D0B0></B0>", "<B1><C0B1><D0C0B1>W1</D0C0B1></C0B1>", "<C1B1><D1C1B1>K</D1C1B1></C1B1></B1>",
        "<B2><C2B2><D2C2B2>A=1</D2C2B2></C2B2></B2>", "<B20><D0B20>M</D0B20></B20>",
    };
    std::mt19937 random(41);
    std::uniform_int_distribution<qsizetype> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 30);
    int named = 0;
    for (int round = 0; round < 3000; ++round) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += pieces.at(piece(random));
        const QStringList expected = described(sectionsByReader(text));
        named += expected.isEmpty() ? 0 : 1;
        ASSERT_EQ(described(standardSections(text)), expected) << text.toStdString();
    }
    // The texts reach sections often enough to compare something.
    EXPECT_GT(named, 1000);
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
