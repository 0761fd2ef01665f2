/*
 * Checks text and number helpers and the lookup of tagged sections in a standard text, largely
 * through tables whose loops print the input of a failing case. The helpers pad texts, split
 * profile codes and semicolon lists, compare and round numbers, and strip characters. GetListItem
 * and GetListNumber can change the index variable they are given, so the tests look at it as well
 * as at the result. GetDataTxtStandard returns a section's data while GetDataTxtStandardTag only
 * tells whether its tag is found, and the two can disagree on the same text.
 */
#include "common/helpers.h"
#include "common/standard_text.h"
#include "common_fixture.h"

#include <gtest/gtest.h>

using namespace vx::common;

namespace {

TEST(Helpers, Padding)
{
    struct C { bool left; int len; const char* text; const char* fill; const char* result; };
    // Padding also cuts: PadLeft keeps the rightmost characters (12345 at 3 gives 345), PadRight
    // the leftmost (123 at 2 gives 12). A longer fill is repeated and then cut the same way, so
    // "x" at 4 with "ab" becomes "ababx" and ends as "babx". An empty fill acts as "0". Length 0
    // gives an empty text, but the negative lengths here give "0".
    const C cases[] = {
        {true, 3, "7", "0", "007"},
        {true, 3, "12345", "0", "345"},
        {true, 2, "123", "0", "23"},
        {true, 4, "x", "ab", "babx"},
        {true, 0, "7", "0", ""},
        {true, 2, "7", "", "07"},
        {true, -1, "7", "0", "0"},
        {false, 3, "7", " ", "7  "},
        {false, 2, "123", "0", "12"},
        {false, -2, "7", "0", "0"},
    };
    for (const C& c : cases) {
        const QString got = c.left ? PadLeft(c.len, QString::fromUtf8(c.text), QString::fromUtf8(c.fill))
                                   : PadRight(c.len, QString::fromUtf8(c.text), QString::fromUtf8(c.fill));
        EXPECT_EQ(got, QString::fromUtf8(c.result)) << c.left << " " << c.len << " " << c.text;
    }
}

TEST(Helpers, ProfileCode)
{
    struct C { const char* code; const char* id; const char* color; };
    // The id is what stands before the first "(", blanks included, hence "A1 " with its trailing
    // blank. The color runs from there to the first ")", so "A(B(C))" gives "B(C". It is empty
    // when that ")" is missing or comes before the "(", as in "A)B(C)".
    const C cases[] = {
        {"   ", "", ""},
        {"", "", ""},
        {"X", "X", ""},
        {"(RAL)", "", "RAL"},
        {"A1 (white)", "A1 ", "white"},
        {"A(B(C))", "A", "B(C"},
        {"A)B(C)", "A)B", ""},
        {"A(B", "A", ""},
        {"P100(RAL9016)", "P100", "RAL9016"},
    };
    for (const C& c : cases) {
        EXPECT_EQ(Extract_ID(QString::fromUtf8(c.code)), QString::fromUtf8(c.id)) << c.code;
        EXPECT_EQ(Extract_Color(QString::fromUtf8(c.code)), QString::fromUtf8(c.color)) << c.code;
    }
}

// A cutting plan's profile entry: the code, then one blank and the comment.
TEST(Helpers, PlanEntryCode)
{
    struct C { const char* entry; const char* code; };
    // The first blank ends the code unless a "(" comes before it; then the code runs to the ")",
    // so the blank in "Golden Oak" survives. In "VF7001 Frame (70 mm)" the blank comes first and
    // the parentheses belong to the comment. An unclosed "(" leaves the entry whole, and a leading
    // blank is skipped.
    const C cases[] = {
        {"", ""},
        {"ST-F70", "ST-F70"},
        {"ST-F70 Steel frame", "ST-F70"},
        {"VF7001(white) Frame 70 mm", "VF7001(white)"},
        {"VF7001(Golden Oak) Frame", "VF7001(Golden Oak)"},
        {"VF7001 Frame (70 mm)", "VF7001"},
        {"VF7001(white", "VF7001(white"},
        {" P(1) Frame", "P(1)"},
    };
    for (const C& c : cases)
        EXPECT_EQ(planEntryCode(QString::fromUtf8(c.entry)), QString::fromUtf8(c.code)) << c.entry;
}

TEST(Helpers, ListItems)
{
    struct C { const char* list; int16_t n; const char* item; int16_t nAfter; };
    // Items count from 1 and keep their blanks. Index 0 reads the first item and is changed to 1,
    // while -1 gives an empty text and stays as it is. A trailing ";" opens one more, empty item,
    // which gives the same result as an index past the end.
    const C cases[] = {
        {"a;b;c", 3, "c", 3},
        {"a;b;c;", 4, "", 4},
        {"a;b;", 3, "", 3},
        {"abc", 1, "abc", 1},
        {"abc", 2, "", 2},
        {"a;b", 0, "a", 1},
        {";a", 1, "", 1},
        {";a", 2, "a", 2},
        {"a;b", -1, "", -1},
        {" a ; b", 2, " b", 2},
    };
    for (const C& c : cases) {
        // The index is taken by reference and may be written, so each case needs its own copy.
        int16_t n = c.n;
        EXPECT_EQ(GetListItem(QString::fromUtf8(c.list), n), QString::fromUtf8(c.item)) << c.list << " " << c.n;
        EXPECT_EQ(n, c.nAfter);
    }
}

TEST(Helpers, ListNumbers)
{
    struct C { const char* list; int16_t n; int16_t value; };
    // Unlike GetListItem, blanks around the item do not matter. Both decimal separators are read
    // and halves go to the even neighbour: 2.5 gives 2, 3,5 gives 4. A missing item, a text that
    // is no number and 40000, which is above the int16_t maximum of 32767, all give 0 rather than
    // an error.
    const C cases[] = {
        {"1; 2 ;3", 2, 2},
        {"1;x;3", 2, 0},
        {"2.5;7", 1, 2},
        {"3,5;7", 1, 4},
        {"1;2", 5, 0},
        {"40000;1", 1, 0},
    };
    for (const C& c : cases) {
        int16_t n = c.n;
        EXPECT_EQ(GetListNumber(QString::fromUtf8(c.list), n), c.value) << c.list;
    }
    // Index 0 is corrected to 1 here too, and the caller sees the change.
    int16_t zero = 0;
    EXPECT_EQ(GetListNumber(QStringLiteral("9;8"), zero), 9);
    EXPECT_EQ(zero, 1);
}

TEST(Helpers, ProfExtract)
{
    // Prof_Extract counts from 0, not from 1 as GetListItem does, so an index must not be handed
    // from one to the other unchanged. Out of range on either side gives an empty text.
    const QString l = QStringLiteral("P0;P1;P2;P3");
    EXPECT_EQ(Prof_Extract(l, 0), QStringLiteral("P0"));
    EXPECT_EQ(Prof_Extract(l, 3), QStringLiteral("P3"));
    EXPECT_EQ(Prof_Extract(l, 4), QString());
    EXPECT_EQ(Prof_Extract(l, -1), QString());
    EXPECT_EQ(Prof_Extract(QStringLiteral("a;b;c"), 2), QStringLiteral("c"));
    EXPECT_EQ(Prof_Extract(QStringLiteral("a;b;c"), 3), QString());
    EXPECT_EQ(Prof_Extract(QString(), 0), QString());
}

TEST(Helpers, MinMax)
{
    EXPECT_EQ(MinOf(3, 3), 3);
    EXPECT_EQ(MaxOf(3, 3), 3);
    EXPECT_EQ(MinOf(2, 10), 2);
    EXPECT_EQ(MaxOf(2.5, -1), 2.5);
    // two texts compare as texts: "10" < "9"
    EXPECT_EQ(MinOf(QStringLiteral("10"), QStringLiteral("9")), 10);
    EXPECT_EQ(MaxOf(QStringLiteral("10"), QStringLiteral("9")), 9);
    // a text against a number compares numerically
    EXPECT_EQ(MinOf(QStringLiteral("10"), 9), 9);
    // Comparing two texts needs no numbers, but the result is returned as one, so the winning text
    // must still convert.
    EXPECT_THROW(MinOf(QStringLiteral("abc"), QStringLiteral("abd")), ConversionError);
    EXPECT_THROW(MaxOf(QStringLiteral("x"), 1), ConversionError);
    EXPECT_EQ(MinDbl(-0.5, 2), -0.5);
    EXPECT_EQ(MaxDbl(-0.5, 2), 2);
}

TEST(Helpers, RoundTo)
{
    struct C { double x; int n; double r; };
    // Only the digit after the last kept one decides: 1.201 at one decimal stays 1.2 because its
    // second decimal is 0, while 0.01 goes up to 0.1. A negative count acts like 0, so 7.77 at -1
    // gives 8, not 10. 3e9 lies beyond the 32-bit integer range and must come back unchanged.
    const C cases[] = {
        {1.23, 1, 1.3}, {1.20, 1, 1.2}, {1.201, 1, 1.2}, {-1.23, 1, -1.3}, {2.5, 0, 3},
        {0.01, 1, 0.1}, {5, 2, 5}, {1.23, 5, 1.23}, {7.77, -1, 8}, {3e9, 1, 3e9},
        // never below the quantity: a next digit 9 rounded to ten, and
        // binary fractions just under the decimal one
        {1.296, 1, 1.3}, {0.29, 2, 0.29}, {1.15, 2, 1.15}, {2.96, 1, 3},
    };
    // EXPECT_DOUBLE_EQ tolerates a few units in the last place, so a result scaled up and back
    // need not match bit for bit.
    for (const C& c : cases)
        EXPECT_DOUBLE_EQ(RoundTo(c.x, c.n), c.r) << c.x << " at " << c.n;
}

TEST(Helpers, RoundToTreatsBothSignsAlike)
{
    // A value already on the step stays, whichever way its binary fraction
    // misses the decimal one (-0.28 is -28.000...04 hundredths, 0.29 is
    // 28.999... ); a next digit other than 0 moves away from zero.
    struct C { double magnitude; int n; double up; };
    const C cases[] = {
        {0.28, 2, 0.28}, {0.29, 2, 0.29}, {0.07, 2, 0.07}, {1.15, 2, 1.15}, {4.35, 2, 4.35},
        {1.201, 1, 1.2}, {1.20, 1, 1.2}, {1.23, 1, 1.3}, {1.296, 1, 1.3}, {2.96, 1, 3},
        {0.001, 2, 0.01}, {2.5, 0, 3}, {7, 0, 7}, {7.77, -1, 8}, {12.34, 3, 12.34},
    };
    for (const C& c : cases) {
        EXPECT_DOUBLE_EQ(RoundTo(c.magnitude, c.n), c.up) << c.magnitude << " at " << c.n;
        // The sign is mirrored on input and result, so -1.23 must give -1.3; rounding toward
        // positive infinity would give -1.2.
        EXPECT_DOUBLE_EQ(RoundTo(-c.magnitude, c.n), -c.up) << -c.magnitude << " at " << c.n;
    }
    EXPECT_DOUBLE_EQ(RoundTo(0.0, 2), 0.0);
}

TEST(Helpers, IdentifierChecks)
{
    // The result tells which character was found: 1 for "/", 2 for a double quote, 0 for neither.
    // The quote wins when both occur, even if the slash comes first.
    EXPECT_EQ(CheckIDchar(QStringLiteral("a/b")), 1);
    EXPECT_EQ(CheckIDchar(QStringLiteral("a/\"b")), 2);
    EXPECT_EQ(CheckIDchar(QStringLiteral("\"")), 2);
    EXPECT_EQ(CheckIDchar(QStringLiteral("ab")), 0);
    // testid refuses parentheses, at which Extract_ID would cut the id short, and double quotes,
    // but it lets "/" pass although CheckIDchar reports it. TestNoQuote objects to the quote only.
    EXPECT_FALSE(testid(QStringLiteral("A(1)")));
    EXPECT_FALSE(testid(QStringLiteral("A\"")));
    EXPECT_TRUE(testid(QStringLiteral("A-1/2")));
    EXPECT_TRUE(TestNoQuote(QStringLiteral("A(1)")));
    EXPECT_FALSE(TestNoQuote(QStringLiteral("A\"1")));
}

TEST(Helpers, Cleaning)
{
    // Stripping works at the front only, so the trailing blank stays.
    EXPECT_EQ(ClrCrLFSpace(QStringLiteral("  \r\nx ")), QStringLiteral("x "));
    // A line break goes only as a CR LF pair: the lone CR ends the stripping, and everything
    // behind it stays. A tab ends it as well.
    EXPECT_EQ(ClrCrLFSpace(QStringLiteral(" \r \nx")), QStringLiteral("\r \nx"));
    EXPECT_EQ(ClrCrLFSpace(QStringLiteral("\tx")), QStringLiteral("\tx"));
    EXPECT_EQ(ClrCrLFSpace(QStringLiteral("\r\n\r\n")), QString());
    // The second argument selects what is removed. Here 3 takes the slash, the parentheses and the
    // outer blanks, while 2 leaves the slash. 0 drops the backslash but keeps the blanks, 1 trims
    // but keeps the quotes, and 7 drops both kinds of quote but keeps the outer blanks. A higher
    // number therefore does not include the lower ones.
    EXPECT_EQ(ClearChr(QStringLiteral(" (a/b) "), 3), QStringLiteral("ab"));
    EXPECT_EQ(ClearChr(QStringLiteral(" (a/b) "), 2), QStringLiteral("a/b"));
    EXPECT_EQ(ClearChr(QStringLiteral(" a\\b "), 0), QStringLiteral(" ab "));
    EXPECT_EQ(ClearChr(QStringLiteral(" 'a\"b' "), 1), QStringLiteral("'a\"b'"));
    EXPECT_EQ(ClearChr(QStringLiteral(" 'a\"b' "), 7), QStringLiteral(" ab "));
}

TEST(StandardText, Sections)
{
    // With a last argument of 0 the section name is put before the object name: D0 and B20 make
    // the key D0B20, looked up inside the B20 block.
    const QString beam = QStringLiteral("<B20><D0B20>P1;P2;</D0B20></B20>");
    EXPECT_EQ(GetDataTxtStandard(beam, QStringLiteral("B20"), QStringLiteral("D0"), 0), QStringLiteral("P1;P2;"));
    EXPECT_TRUE(GetDataTxtStandardTag(beam, QStringLiteral("B20"), QStringLiteral("D0"), 0));
    EXPECT_EQ(GetDataTxtStandard(beam, QStringLiteral("B20"), QStringLiteral("D3"), 0), QString());
    EXPECT_FALSE(GetDataTxtStandardTag(beam, QStringLiteral("B20"), QStringLiteral("D3"), 0));

    // A last argument of 2 adds a C2 level: the section key becomes D0C2B1, so asking for 1 finds
    // nothing.
    const QString wing = QStringLiteral("<B1><C2B1><D0C2B1>X</D0C2B1></C2B1></B1>");
    EXPECT_EQ(GetDataTxtStandard(wing, QStringLiteral("B1"), QStringLiteral("D0"), 2), QStringLiteral("X"));
    EXPECT_EQ(GetDataTxtStandard(wing, QStringLiteral("B1"), QStringLiteral("D0"), 1), QString());
    EXPECT_TRUE(GetDataTxtStandardTag(wing, QStringLiteral("B1"), QStringLiteral("D0"), 2));
    EXPECT_FALSE(GetDataTxtStandardTag(wing, QStringLiteral("B1"), QStringLiteral("D0"), 1));
}

TEST(StandardText, KeysAndPlaces)
{
    // a section outside its object's block
    const QString outside = QStringLiteral("<D0B20>x</D0B20><B20> </B20>");
    // The data must lie inside the object's block, but the tag check accepts the section anywhere
    // in the text. A true tag check therefore does not promise any data.
    EXPECT_EQ(GetDataTxtStandard(outside, QStringLiteral("B20"), QStringLiteral("D0"), 0), QString());
    EXPECT_TRUE(GetDataTxtStandardTag(outside, QStringLiteral("B20"), QStringLiteral("D0"), 0));
    // the closing ">" is part of every key
    const QString cell = QStringLiteral("<B10><D0B10>c</D0B10></B10>");
    // Without that ">" a search for B1 would also match the B10 block.
    EXPECT_EQ(GetDataTxtStandard(cell, QStringLiteral("B1"), QStringLiteral("D0"), 0), QString());
    const QString kind = QStringLiteral("<F21B20><D0F21B20>k</D0F21B20></F21B20>");
    // The opening "<" belongs to the key as well, so B20 is not found at the end of F21B20.
    EXPECT_EQ(GetDataTxtStandard(kind, QStringLiteral("B20"), QStringLiteral("D0"), 0), QString());
    EXPECT_EQ(GetDataTxtStandard(kind, QStringLiteral("F21B20"), QStringLiteral("D0"), 0), QStringLiteral("k"));
    // a blank object block
    const QString blank = QStringLiteral("<B0>   </B0><B0><D0B0>later</D0B0></B0>");
    // The first B0 block decides: it is blank, and the later block with data is not tried.
    EXPECT_EQ(GetDataTxtStandard(blank, QStringLiteral("B0"), QStringLiteral("D0"), 0), QString());
    // letter case counts
    const QString frame = QStringLiteral("\r\n<B0>\r\n<D2B0>\r\nA1=2\r\n</D2B0></B0>");
    EXPECT_EQ(GetDataTxtStandard(frame, QStringLiteral("b0"), QStringLiteral("D2"), 0), QString());
    // line breaks inside the data stay
    EXPECT_EQ(GetDataTxtStandard(frame, QStringLiteral("B0"), QStringLiteral("D2"), 0), QStringLiteral("\r\nA1=2\r\n"));
    EXPECT_EQ(GetDataTxtStandard(QStringLiteral("  "), QStringLiteral("B0"), QStringLiteral("D2"), 0), QString());
    EXPECT_FALSE(GetDataTxtStandardTag(QString(), QStringLiteral("B0"), QStringLiteral("D2"), 0));
    // the unwritten beam kinds read like the others
    const QString f28 = QStringLiteral("<F28B20><D0F28B20>z</D0F28B20></F28B20>");
    EXPECT_EQ(GetDataTxtStandard(f28, QStringLiteral("F28B20"), QStringLiteral("D0"), 0), QStringLiteral("z"));
    EXPECT_TRUE(GetDataTxtStandardTag(f28, QStringLiteral("F28B20"), QStringLiteral("D0"), 0));
}

}  // namespace
