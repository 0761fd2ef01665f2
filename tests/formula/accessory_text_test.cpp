/*
 * Checks how accessory texts with IF, ELSE and ENDIF blocks are resolved, how their conditions are
 * judged, how quantities are read and how the resulting messages become log lines. Two tables
 * drive the larger tests: an IF case sets variables, runs SerchIFs and compares text and faults,
 * and a quantity case runs GetAccesoriesCol_Count on a text that the call rewrites. Logical_Calc,
 * Calc_expresion and GetLeftWord are also called directly to pin down their return values.
 * Messages collect in lists local to each run, so no test relies on what another left behind.
 */
#include "formula/accessory_text.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vx::pricing;

namespace {

using K = AccessoryMessage::Kind;

// A message reduced to its kind and one text, short enough to write inside a case. The defaulted
// operator== lets EXPECT_EQ compare whole vectors, where order and number count too.
struct Fault {
    K kind;
    std::string detail;
    bool operator==(const Fault&) const = default;
};

// A message of kind Formula keeps its text in the nested formula part, the other kinds in their
// own detail. Picking the right one here lets a case write {K::Formula, "QQ"} like any other
// fault.
std::vector<Fault> faults(const AccessoryMessages& messages)
{
    std::vector<Fault> out;
    for (const AccessoryMessage& m : messages)
        out.push_back({m.kind, (m.kind == K::Formula ? m.formula.detail : m.detail).toStdString()});
    return out;
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails; the kind shows as
// its enum number.
void PrintTo(const Fault& f, std::ostream* os) { *os << "{" << int(f.kind) << ", \"" << f.detail << "\"}"; }

struct IfCase {
    const char* name;
    const char* text;
    // May be left as {} when default variables will do. The test asks before the call, because
    // calling an empty std::function throws.
    std::function<void(Formula_Vars&)> vars;
    // Decides about the GW warnings: IF GW>24 with GW 0 gives GwNotTaken and then GwZero when this
    // is true, and no fault when it is false.
    bool checkGW;
    // Line breaks are part of the result. A then-part that is followed by ELSE ends in two breaks
    // (A1=2||), an else-part or a then-part without ELSE in one (A2=2| or O=1|).
    const char* expected;
    // The kind of fault goes with what happens to the block: after an OperandError the condition
    // counts as false and the else-part is taken, after a LogicalError neither part is.
    std::vector<Fault> faults;
};

void PrintTo(const IfCase& c, std::ostream* os) { *os << c.name; }

// Replaces every bar, in the input and in the expected text alike, so a case cannot hold a bar as
// ordinary text.
QString crlf(const char* s) { return QString::fromUtf8(s).replace(QStringLiteral("|"), QStringLiteral("\r\n")); }

class SerchIFsCases : public ::testing::TestWithParam<IfCase> {};

// The rows with AND and OR fix an unusual precedence. With F=2 and GW=10, F=2 OR F=1 AND GW>20
// would be true if AND bound tighter, since F=2 alone would do. The else-part is expected, because
// the condition is read as (F=2 OR F=1) AND GW>20 and GW fails.
TEST_P(SerchIFsCases, ResolvesTheBlocksAndReportsTheFaults)
{
    const IfCase& c = GetParam();
    Formula_Vars v;
    if (c.vars)
        c.vars(v);
    const QString text = crlf(c.text);
    const ResolvedAccessories r = SerchIFs(text, v, u'.', c.checkGW);
    EXPECT_EQ(r.text, crlf(c.expected));
    EXPECT_EQ(faults(r.messages), c.faults);
    EXPECT_EQ(text, crlf(c.text));  // the caller's text stays
}

// "|" stands for CR LF.
INSTANTIATE_TEST_SUITE_P(
    Texts, SerchIFsCases,
    ::testing::Values(
        IfCase{"plain lines: blank lines dropped, blanks next to line breaks removed",
               " A0=1 |  |A1=2  |   A2=3 ", {}, true, " A0=1|A1=2|A2=3 |", {}},
        IfCase{"GW 24 takes the then-part, followed by two line breaks", "IF GW>=24|A1=2|ELSE|A2=2|ENDIF",
               [](Formula_Vars& v) { v.GW = 24; }, true, "A1=2||", {}},
        IfCase{"GW 20 takes the else-part", "IF GW>=24|A1=2|ELSE|A2=2|ENDIF",
               [](Formula_Vars& v) { v.GW = 20; }, true, "A2=2|", {}},
        IfCase{"keywords in any letter case", "if f=1|a=1|else|b=1|endif", [](Formula_Vars& v) { v.F = 1; },
               true, "a=1||", {}},
        IfCase{"IF without ENDIF keeps the following lines", "IF F=1|A1=1|A2=2", {}, true, "A1=1|A2=2|",
               {{K::MissingEndif, ""}}},
        IfCase{"IF directly followed by ENDIF pairs with the next ENDIF", "IF F=1|ENDIF|A1=1|ENDIF|A2=2", {}, true,
               "|A2=2|", {}},
        IfCase{"nested IF gives nothing; the outer ENDIF is a stray line",
               "IF F=1|A1=1|IF GW>20|A2=1|ENDIF|A3=1|ENDIF", [](Formula_Vars& v) { v.F = 1; }, false, "|A3=1|",
               {{K::NestedIf, ""}, {K::StrayLine, "ENDIF"}}},
        IfCase{"a second ELSE gives nothing", "IF F=1|A=1|ELSE|B=1|ELSE|C=1|ENDIF", {}, true, "|",
               {{K::SecondElse, ""}}},
        IfCase{"COLOR = WHITE is true for an empty colour", "IF COLOR = WHITE|W1=1|ELSE|C1=1|ENDIF", {}, true,
               "W1=1||", {}},
        IfCase{"COLOR = RAL9016 compares the colour text", "IF COLOR = ral9016|W1=1|ELSE|C1=1|ENDIF",
               [](Formula_Vars& v) { v.COLOR = QStringLiteral("RAL9016"); }, true, "W1=1||", {}},
        IfCase{"OPENING = 3 compares the code as text", "IF OPENING = 3|O=1|ENDIF",
               [](Formula_Vars& v) { v.OPENING = 3; }, true, "O=1|", {}},
        IfCase{"HANDLE_POSITION > 0 compares numbers", "IF HANDLE_POSITION > 0|H=1|ELSE|N=1|ENDIF",
               [](Formula_Vars& v) { v.HANDLE_POSITION = 500; }, true, "H=1||", {}},
        IfCase{"a text name with > is an operand error and takes the else-part", "IF OPENING > 2|H=1|ELSE|N=1|ENDIF",
               [](Formula_Vars& v) { v.OPENING = 3; }, true, "N=1|", {{K::OperandError, "3"}}},
        IfCase{"an unknown name is an operand error and takes the else-part", "IF XYZ = 1|A=1|ELSE|B=1|ENDIF", {},
               true, "B=1|", {{K::OperandError, "XYZ"}}},
        IfCase{"GLASSOPN is no condition name", "IF GLASSOPN = 0|A=1|ELSE|B=1|ENDIF", {}, true, "B=1|",
               {{K::OperandError, "GLASSOPN"}}},
        IfCase{"a condition without operator gives nothing, not even the else-part", "IF GW|A=1|ELSE|B=1|ENDIF|C=1",
               [](Formula_Vars& v) { v.GW = 24; }, true, "C=1|", {{K::LogicalError, "GW"}}},
        IfCase{"AND needs both", "IF F = 1 AND GW > 20|A=1|ELSE|B=1|ENDIF",
               [](Formula_Vars& v) { v.F = 1; v.GW = 10; }, false, "B=1|", {}},
        IfCase{"A OR B AND C is (A OR B) AND C: true", "IF F=2 OR F=1 AND GW>20|A=1|ELSE|B=1|ENDIF",
               [](Formula_Vars& v) { v.F = 1; v.GW = 24; }, false, "A=1||", {}},
        IfCase{"A OR B AND C is (A OR B) AND C: C false", "IF F=2 OR F=1 AND GW>20|A=1|ELSE|B=1|ENDIF",
               [](Formula_Vars& v) { v.F = 2; v.GW = 10; }, false, "B=1|", {}},
        IfCase{"A AND B OR C keeps its meaning A AND (B OR C)", "IF F=1 AND GW>20 OR GW<5|A=1|ELSE|B=1|ENDIF",
               [](Formula_Vars& v) { v.F = 1; v.GW = 4; }, false, "A=1||", {}},
        IfCase{"a plain line with a comparison sign is dropped", "A1 (x>2) = 1|A2=1", {}, true, "A2=1|",
               {{K::StrayLine, "A1 (x>2) = 1"}}},
        IfCase{"a stray ELSE line is dropped", "A1=1|ELSE|A2=1", {}, true, "A1=1|A2=1|", {{K::StrayLine, "ELSE"}}},
        IfCase{"CheckGW 1: no GW block taken and GW 0", "IF GW>24|A1=1|ENDIF", {}, true, "|",
               {{K::GwNotTaken, ""}, {K::GwZero, ""}}},
        IfCase{"CheckGW 0: no GW warnings", "IF GW>24|A1=1|ENDIF", {}, false, "|", {}},
        IfCase{"CheckGW 1: a GW block taken", "IF GW > 24|A1=1|ENDIF", [](Formula_Vars& v) { v.GW = 30; }, true,
               "A1=1|", {}},
        IfCase{"an unknown word on the right side is reported by the evaluator", "IF F = 1+QQ|A=1|ENDIF",
               [](Formula_Vars& v) { v.F = 1; }, true, "A=1|", {{K::Formula, "QQ"}}}));

// The result has three states: 1 for true, 0 for false and -1 for a condition that cannot be
// judged. A part without a comparison, such as the bare GW, makes the whole condition -1 even when
// the other side is true, so callers must not use the result as a bool.
TEST(Logical_Calc, AndSplitsFirstAndErrorsAreMinusOne)
{
    Formula_Vars v;
    v.F = 1;
    v.GW = 24;
    struct C {
        const char* condition;
        int expected;
    };
    for (const C& c : {C{"F=1", 1}, C{"F=2", 0}, C{"F=1 AND GW>20", 1}, C{"F=1 AND GW>30", 0},
                       C{"F=2 OR GW>20", 1}, C{"F=2 OR GW>30", 0}, C{"F=2 OR F=1 AND GW=24", 1},
                       C{"F=1 AND F=2 OR GW=24", 1}, C{"F=1 AND GW", -1}, C{"GW OR F=1", -1}, C{"f=1 and gw<30", 1}}) {
        AccessoryMessages m;
        EXPECT_EQ(Logical_Calc(QString::fromUtf8(c.condition), v, u'.', &m), c.expected) << c.condition;
        // Holds for the conditions in this list. A message alone does not imply -1: in the IF
        // cases an operand error is reported and the else-part is still taken.
        EXPECT_EQ(m.isEmpty(), c.expected != -1) << c.condition;
    }
}

// The word is matched without regard to case or outer blanks. Numeric names come back as
// TokenOperand and text names as TokenText. A plain number such as 12 is no condition name and
// comes back as an unknown word.
TEST(GetLeftWord, KindsOfConditionNames)
{
    Formula_Vars v;
    v.PR = 12;
    v.COLOR = QStringLiteral("ral");
    // OPENING is stored as a number but classed as text, which is why OPENING = 3 works in an IF
    // while OPENING > 2 is an operand error.
    v.OPENING = 4;
    struct C {
        const char* word;
        int16_t kind;
        QVariant value;
    };
    for (const C& c : {C{" pr ", TokenOperand, 12.0}, C{"color", TokenText, QStringLiteral("ral")},
                       C{"OPENING", TokenText, QVariant::fromValue<int16_t>(4)}, C{"white", TokenText, QString()},
                       C{"GLASSOPM2", TokenUnknownWord, QStringLiteral("GLASSOPM2")},
                       C{"12", TokenUnknownWord, QStringLiteral("12")}}) {
        const Formula_Token t = GetLeftWord(QString::fromUtf8(c.word), v);
        EXPECT_EQ(t.Kind, c.kind) << c.word;
        EXPECT_EQ(t.Value, c.value) << c.word;
        EXPECT_TRUE(t.Rest.isEmpty());
    }
}

// Of the three blanks only the one after F goes; the blank after the equals sign and the last one
// stay, and the comparison still gives 1. The argument is changed, so a caller that needs the
// original must keep a copy.
TEST(Calc_expresion, RemovesTheFirstBlankInPlace)
{
    QString c = QStringLiteral("F = 1 ");
    Formula_Vars v;
    v.F = 1;
    EXPECT_EQ(Calc_expresion(c, v, u'.'), 1);
    EXPECT_EQ(c, QStringLiteral("F= 1 "));
}

struct QtyCase {
    const char* text;
    QChar sep;
    // The part before the X, rounded up: 2.3 and 2.5 both give 3, while 3.0 stays 3. A quantity
    // without X counts as 1.
    int32_t count;
    // Rounded as well: 1000,06 after an X becomes 1000.1, and a plain 1,234 becomes 1.23.
    double value;
    bool refused;
    // The text as the call leaves it. A plain quantity is normalised fully (l / 2 becomes L/2,
    // 1,234 becomes 1.234), whereas one with an X is only upper-cased and keeps its blanks and
    // separators.
    const char* textAfter;
};

void PrintTo(const QtyCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class QuantityCases : public ::testing::TestWithParam<QtyCase> {};

TEST_P(QuantityCases, CountAndValue)
{
    const QtyCase& c = GetParam();
    Formula_Vars v;
    // Makes L/2 come to 500 and 100-L to -900, the negative value behind the last refused case.
    v.L = 1000;
    QString text = QString::fromUtf8(c.text);
    AccessoryMessages m;
    const Accessory_Qty q = GetAccesoriesCol_Count(text, v, c.sep, &m);
    EXPECT_EQ(q.Count, c.count);
    EXPECT_DOUBLE_EQ(q.Value, c.value);
    EXPECT_EQ(q.refused, c.refused);
    EXPECT_EQ(text, QString::fromUtf8(c.textAfter));
    // A refusal sets Count and Value to 0 and leaves one message, which quotes the text after
    // upper-casing.
    if (c.refused)
        EXPECT_EQ(faults(m), (std::vector<Fault>{{K::NegativeQuantity, c.textAfter}}));
    else
        EXPECT_TRUE(m.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Quantities, QuantityCases,
    ::testing::Values(QtyCase{"2x1200", u'.', 2, 1200, false, "2X1200"},
                      QtyCase{"2.3 X L/2", u'.', 3, 500, false, "2.3 X L/2"},
                      QtyCase{"2.5X1000,06", u'.', 3, 1000.1, false, "2.5X1000,06"},
                      QtyCase{"3.0x5", u'.', 3, 5, false, "3.0X5"},
                      QtyCase{"1,234", u'.', 1, 1.23, false, "1.234"},
                      QtyCase{"l / 2", u'.', 1, 500, false, "L/2"},
                      QtyCase{"2,5x10", u',', 3, 10, false, "2,5X10"},
                      QtyCase{"0x100", u'.', 0, 100, false, "0X100"},
                      // A plain quantity may be negative (a deduction); a X b may not.
                      QtyCase{"-5", u'.', 1, -5, false, "-5"},
                      QtyCase{"-2.4x100", u'.', 0, 0, true, "-2.4X100"},
                      QtyCase{"2x-100", u'.', 0, 0, true, "2X-100"},
                      QtyCase{"2x(100-L)", u'.', 0, 0, true, "2X(100-L)"}));

// 1e12 is far above 2147483647, the largest int32_t. The value 5 would be valid by itself, but the
// failure resets both results, so no half-read quantity remains.
TEST(GetAccesoriesCol_Count, ACountBeyondItsRangeIsAFailure)
{
    QString text = QStringLiteral("1e12x5");
    AccessoryMessages m;
    const Accessory_Qty q = GetAccesoriesCol_Count(text, Formula_Vars(), u'.', &m);
    EXPECT_EQ(q.Count, 0);
    EXPECT_EQ(q.Value, 0);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(accessoryMessageCode(m.at(0)), 0);
}

TEST(AccessoryLogLine, TextsCodesAndElement)
{
    // Stands in for the language table and returns the form and number it was asked for. A # in an
    // expected text thus marks a looked-up part; the rest is fixed wording.
    const LangTextFunction lang = [](const QString& form, int n) -> QString { return form + u'#' + QString::number(n); };
    const QString element = QStringLiteral("Wing 2");
    struct C {
        AccessoryMessage message;
        const char* text;
        // Filled for the two GW warnings and the negative quantity; the other kinds leave the
        // element out even though it is passed in.
        const char* elementText;
        // A Formula message takes its code from the nested kind: an unknown word gives 1102, a
        // failed calculation 0.
        int code;
    };
    const C cases[] = {
        {{K::MissingEndif, {}, {}}, "Calc_Price#50", "", 1102},
        {{K::StrayLine, QStringLiteral("ELSE"), {}}, "Calc_Price#51'ELSE'Calc_Price#52", "", 1102},
        {{K::GwNotTaken, {}, {}}, "Calc_Price#53", "Wing 2", 3006},
        {{K::GwZero, {}, {}}, "Calc_Price#54", "Wing 2", 3006},
        {{K::NestedIf, {}, {}}, "Error - find second IF ", "", 1102},
        {{K::SecondElse, {}, {}}, "Error - find second ELSE ", "", 1102},
        {{K::LogicalError, QStringLiteral("GW"), {}}, "Logical error in GW", "", 1102},
        {{K::OperandError, QStringLiteral("XYZ"), {}}, "Calc_Price#1XYZ\r\n\r\nCalc_Price#2", "", 1102},
        {{K::NegativeQuantity, QStringLiteral("-2X100"), {}}, "Calc_Price#55-2X100", "Wing 2", 1102},
        {{K::Formula, {}, {FormulaMessage::UnknownWord, QStringLiteral("QQ")}},
         "Calc_Price#1QQ\r\n\r\nCalc_Price#2", "", 1102},
        {{K::Formula, {}, {FormulaMessage::FormulaFailure, QStringLiteral("Division by zero")}},
         "Error Formula:  - Division by zero", "", 0},
    };
    for (const C& c : cases) {
        const AccessoryLogLine l = accessoryLogLine(c.message, element, lang);
        EXPECT_EQ(l.text, QString::fromUtf8(c.text));
        EXPECT_EQ(l.elementText, QString::fromUtf8(c.elementText)) << c.text;
        EXPECT_EQ(l.code, c.code) << c.text;
    }
}

}  // namespace
