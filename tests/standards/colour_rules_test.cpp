/*
 * Pins how a colour such as (W1/K5) is matched against rule text, and how the suffix found ends up
 * on accessory, profile and sill codes. A rule line lists colour names before its first "=" and a
 * price after it. The later tests fetch such rules by item id from a small in-memory catalogue
 * that can be told to fail. Failures come back as plain results, and only the collected log lines
 * show them.
 */
#include "standards/colour_rules.h"

#include "standards/qstring_print.h"

#include <gtest/gtest.h>

using namespace vx::standards;
using vx::model::EngineLog;
using vx::model::LogLine;

namespace {

// The log's sink holds this, so a copied or moved Logged would still write into the first one's
// list.
struct Logged {
    QStringList lines;
    EngineLog log{[this](const LogLine& l) { lines << l.text; }};
};

// In price, -1 stands for no match and 0 for a match whose price is empty or not a number.
struct RuleCase {
    const char* rules;
    const char* colour;
    const char* suffix;
    double price;
};

}  // namespace

// Both searches run on the same rows, so they must agree on the winning line. A line naming W/K5
// beats one naming W wherever it stands; between equals the last wins, so W=4 then W=5 gives 5.
TEST(ColourRules, MatchTable)
{
    // The suffix joins the winning line's first name with the second part of the colour asked for:
    // W,W1,W2 with (W1/K5) gives (W/K5). Blanks count in names, so "W ," does not match W. The
    // price stops at a second "=": W=2=9 gives 2.
    const RuleCase cases[] = {
        {"W,W1,W2=4.5", "(W1)", "(W)", 4.5},
        {"W,W1,W2=4.5", "(W1/K5)", "(W/K5)", 4.5},
        {"W,W1,W2=4.5", "W1", "(W)", 4.5},
        {"W/K5=6", "(W/k5)", "(W/k5)", 6},
        {"W/K5=6", "(W)", "", -1},
        {"W=4\r\nW/K5=6", "(W/K5)", "(W/K5)", 6},
        {"W/K5=6\r\nW=4", "(W/K5)", "(W/K5)", 6},
        {"W=4\r\nW=5", "(W)", "(W)", 5},
        {"W ,X=4", "(W)", "", -1},
        {"W, X=4", "(X)", "", -1},
        {"W, X=4", "( X)", "(W)", 4},
        {"w=4", "(W)", "(w)", 4},
        {"\u00c4\u00d6=3", "(\u00e4\u00f6)", "(\u00c4\u00d6)", 3},  // letter case of other scripts too
        {"\u0411\u0415\u041b=3", "(\u0431\u0435\u043b)", "(\u0411\u0415\u041b)", 3},
        {"W=4,5", "(W)", "(W)", 4.5},
        {"W=abc", "(W)", "(W)", 0},
        {"W=", "(W)", "(W)", 0},
        {"W=2=9", "(W)", "(W)", 2},
        {"W=4", "", "", -1},
        {"W=4", "()", "", -1},
        {"   \r\n  ", "(W)", "", -1},
        {"=4\r\nW=5", "(W)", "(W)", 5},
        {"  \r\nX=1\r\n\r\nW=5", "(W)", "(W)", 5},
        {"W/K5/Z=7", "(W/K5)", "(W/K5)", 7},
        {"W=4", "(W/K5/Q)", "(W/K5)", 4},
    };
    for (const RuleCase& t : cases) {
        Logged l;
        const QString rules = QString::fromUtf8(t.rules), colour = QString::fromUtf8(t.colour);
        EXPECT_EQ(DetectColorPaintAccess(rules, colour, l.log), QString::fromUtf8(t.suffix))
            << t.rules << " / " << t.colour;
        EXPECT_DOUBLE_EQ(DetectColorPaintAccessPrice(rules, colour, l.log), t.price) << t.rules << " / " << t.colour;
        EXPECT_TRUE(l.lines.isEmpty()) << t.rules;
    }
}

// The suffix needs only the names, so a bare W/K5 still matches. The price search returns -1 as
// for no match, and only the log line tells the two apart.
TEST(ColourRules, MatchingLineWithoutPriceFailsOnlyThePriceSearch)
{
    Logged l;
    EXPECT_EQ(DetectColorPaintAccess(QStringLiteral("W/K5"), QStringLiteral("(W/K5)"), l.log), QStringLiteral("(W/K5)"));
    EXPECT_TRUE(l.lines.isEmpty());
    EXPECT_EQ(DetectColorPaintAccessPrice(QStringLiteral("W/K5"), QStringLiteral("(W/K5)"), l.log), -1);
    ASSERT_EQ(l.lines.size(), 1);
    EXPECT_TRUE(l.lines[0].startsWith(QStringLiteral("Error DetectColorPaintAccessPrice:  - "))) << l.lines[0].toStdString();
    // A line without "=" that does not match is no failure.
    EXPECT_EQ(DetectColorPaintAccessPrice(QStringLiteral("X\r\nW=3"), QStringLiteral("(W)"), l.log), 3);
    EXPECT_EQ(l.lines.size(), 1);
    // A matching line without "=" fails the search wherever it stands, also
    // beside a line that would win with its price.
    for (const char* rules : {"W\r\nW=5", "W/K5=6\r\nW", "W\r\nW/K5=6"}) {
        // The log already holds lines from earlier searches, so each pass counts from here.
        const qsizetype before = l.lines.size();
        EXPECT_EQ(DetectColorPaintAccessPrice(QString::fromLatin1(rules), QStringLiteral("(W/K5)"), l.log), -1) << rules;
        EXPECT_EQ(l.lines.size(), before + 1) << rules;
    }
}

namespace {
// A1 has a rule for W and B7 has none, so one colour marks the first and not the second. P2 is
// known but has empty rules.
MemoryCatalogue catalogue()
{
    MemoryCatalogue cat;
    cat.addAccessory(QStringLiteral("A1"), QStringLiteral("W=1\r\nF/Oak=2"));
    cat.addAccessory(QStringLiteral("B7"), QStringLiteral("X=1"));
    cat.addProfile(QStringLiteral("P1"), QStringLiteral("W,W1=5\r\nF/Oak=9"));
    cat.addProfile(QStringLiteral("P2"), QString());
    return cat;
}
}  // namespace

// An old suffix goes before the new one is looked up: B7(OLD) = 1 becomes B7= 1, as B7 has no rule
// for W. A code the catalogue does not know keeps its line, as ZZ9(Q) = 3 does.
TEST(ColourRules, PaintAccessRewritesLines)
{
    MemoryCatalogue cat = catalogue();
    struct Case {
        const char* text;
        const char* colour;
        const char* expected;
    } cases[] = {
        // Kept, condition and section lines; blanks and lines without "=" gone.
        {"A1 = 2\r\nIF COLOR = WHITE\r\nB7(OLD) = 1\r\nENDIF\r\n   \r\n[WING 1]", "(W)",
         "A1(W)= 2\r\nIF COLOR = WHITE\r\nB7= 1\r\nENDIF\r\n[WING 1]\r\n"},
        {"A1(F/Oak)=2\r\nZZ9(Q) = 3\r\nnoequals", "", "A1=2\r\nZZ9(Q) = 3\r\n"},
        {"  A1=1  \r\n  else  \r\n  endif\r\n if color=x", "(F/Oak)",
         "A1(F/Oak)=1\r\nelse\r\nendif\r\nif color=x\r\n"},
        {"   ", "(W)", ""},
        {"[wing 2]\r\nA1=3", "(W1)", "[wing 2]\r\nA1=3\r\n"},
    };
    for (const Case& t : cases) {
        Logged l;
        EXPECT_EQ(PaintAccess(QString::fromUtf8(t.text), QString::fromUtf8(t.colour), cat, l.log),
                  QString::fromUtf8(t.expected))
            << t.text;
    }
}

// Two accessories but one log line: the first failed look-up ends the work, and the text comes
// back without the closing CRLF a rewrite adds.
TEST(ColourRules, PaintAccessFailureKeepsTheText)
{
    MemoryCatalogue cat = catalogue();
    cat.failing = true;
    Logged l;
    const QString text = QStringLiteral("A1=2\r\nB7=1");
    EXPECT_EQ(PaintAccess(text, QStringLiteral("(W)"), cat, l.log), text);
    ASSERT_EQ(l.lines.size(), 1);
    EXPECT_TRUE(l.lines[0].startsWith(QStringLiteral("Error PaintAccess:  - ")));
}

// The list carries over between calls. An unknown id, empty rules and rules lacking the colour
// each add a blank, the id and a comma; the second NOPE adds nothing.
TEST(ColourRules, ProfileColorDetectListsUncolouredOnce)
{
    MemoryCatalogue cat = catalogue();
    Logged l;
    QString list;
    EXPECT_EQ(ProfileColorDetect(QStringLiteral("P1"), QStringLiteral("(W1)"), cat, list, l.log), QStringLiteral("(W)"));
    EXPECT_EQ(list, QString());
    EXPECT_EQ(ProfileColorDetect(QStringLiteral("NOPE"), QStringLiteral("(W)"), cat, list, l.log), QString());
    EXPECT_EQ(ProfileColorDetect(QStringLiteral("NOPE"), QStringLiteral("(W)"), cat, list, l.log), QString());
    EXPECT_EQ(ProfileColorDetect(QStringLiteral("P2"), QStringLiteral("(W)"), cat, list, l.log), QString());
    EXPECT_EQ(ProfileColorDetect(QStringLiteral("P1"), QStringLiteral("(Q)"), cat, list, l.log), QString());
    EXPECT_EQ(list, QStringLiteral(" NOPE, P2, P1,"));
    // No colour chosen lists nothing; a blank id does nothing.
    EXPECT_EQ(ProfileColorDetect(QStringLiteral("X9"), QString(), cat, list, l.log), QString());
    EXPECT_EQ(ProfileColorDetect(QStringLiteral("  "), QStringLiteral("(W)"), cat, list, l.log), QString());
    EXPECT_EQ(list, QStringLiteral(" NOPE, P2, P1,"));
    // A failing look-up is logged and leaves the list alone.
    cat.failing = true;
    EXPECT_EQ(ProfileColorDetect(QStringLiteral("Z"), QStringLiteral("(W)"), cat, list, l.log), QString());
    EXPECT_EQ(list, QStringLiteral(" NOPE, P2, P1,"));
    ASSERT_EQ(l.lines.size(), 1);
    EXPECT_TRUE(l.lines[0].startsWith(QStringLiteral("Error ProfileColorDetect:  - ")));
}

TEST(ColourRules, CheckSillColor)
{
    MemoryCatalogue cat = catalogue();
    // The first text holds settings, the second accessories. Without Use_price_flag, or with 2,
    // the code's own suffix is returned: S6(Q/R) gives (Q/R) though A1 has no such rule. With 0
    // the first accessory line that is not blank decides, so S4, which begins with a condition,
    // gives nothing.
    cat.addSill(QStringLiteral("S1"), {QStringLiteral("\r\nPrice=1\r\n"), QStringLiteral("A1=1")});
    cat.addSill(QStringLiteral("S2"), {QStringLiteral("Use_price_flag=0"), QStringLiteral("\r\n\r\n A1 = 1\r\nB7=2")});
    cat.addSill(QStringLiteral("S3"), {QStringLiteral("Use_price_flag=0"), QStringLiteral("ZZ=1")});
    cat.addSill(QStringLiteral("S4"), {QStringLiteral("Use_price_flag=0"), QStringLiteral("IF COLOR = W\r\nA1=1")});
    cat.addSill(QStringLiteral("S5"), {QStringLiteral("Use_price_flag=0.5"), QStringLiteral("A1=1")});  // halves to even: 0
    cat.addSill(QStringLiteral("S6"), {QStringLiteral("Use_price_flag=2"), QStringLiteral("A1=1")});
    cat.addSill(QStringLiteral("S7"), {QStringLiteral("Use_price_flag=0"), QStringLiteral("   ")});
    const struct {
        const char* code;
        const char* suffix;
    } cases[] = {
        {"S1(W/K5)", "(W/K5)"}, {"S1", ""},          {"S1( )", ""},        {"S2(F/Oak)", "(F/Oak)"},
        {"S2(W/K5)", "(W/K5)"}, {"S2(Q)", ""},       {"S3(W)", ""},        {"S4(W)", ""},
        {"S5(W)", "(W)"},       {"S6(Q/R)", "(Q/R)"}, {"S7(W)", ""},       {"NOSILL(W)", ""},
    };
    for (const auto& t : cases) {
        Logged l;
        EXPECT_EQ(CheckSillColor(QString::fromUtf8(t.code), cat, l.log), QString::fromUtf8(t.suffix)) << t.code;
        EXPECT_TRUE(l.lines.isEmpty());
    }
}
