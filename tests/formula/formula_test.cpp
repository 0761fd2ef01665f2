/*
 * Checks the formula evaluator: its arithmetic, names, error messages, rewriting of the text and
 * single-token reader. Most checks are rows of one table type, run by EvaluatesWithEitherSeparator
 * against the variables of sampleVars. Evaluation goes on after many errors, so a row expects both
 * a value and the messages in order. The later tests call Formula and GetNextElem on a named
 * string, because both change the text they are given. Small helpers, the name lookup, the log
 * lines and ReplaceStr, are tested by themselves at the end or in between.
 */
#include "formula/formula.h"

#include <gtest/gtest.h>

using namespace vx::pricing;

namespace {

using M = FormulaMessage;

// Builds a fresh set on each call, so no evaluation can affect the next. Expected values depend on
// these numbers: changing L, H, PR, ACC, COLOR, OPENING or GLASSOPN means recalculating the rows
// that name them.
Formula_Vars sampleVars()
{
    Formula_Vars v;
    v.PR = 100;
    v.ACC = 20.5;
    v.L = 1000;
    v.H = 500;
    v.GLASSOPN = 4;
    v.OPEN = QStringLiteral("1");
    // Text made of digits can be calculated with: COLOR/4 gives 9016 / 4 = 2254.
    v.COLOR = QStringLiteral("9016");
    v.OPENING = 3;
    return v;
}

struct Case {
    const char* text;
    double expected;
    // Compared as a whole list, so an extra, absent or reordered message fails the case. {}
    // demands that evaluation stays silent.
    std::vector<FormulaMessage> messages;
};

}  // namespace
namespace vx::pricing {
// Has to stand in the namespace of FormulaMessage, since argument-dependent lookup does not search
// the unnamed namespace of this test. That is why the unnamed namespace is closed before it and
// opened again after it.
void PrintTo(const FormulaMessage& m, std::ostream* os)
{
    *os << "{" << int(m.kind) << ", " << m.detail.toStdString() << "}";
}
}  // namespace vx::pricing
namespace {

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class FormulaCases : public ::testing::TestWithParam<Case> {};

// A row must give the same value and the same messages with both separators. A case whose message
// quotes a decimal separator cannot be a row here, because that text differs between the two runs.
TEST_P(FormulaCases, EvaluatesWithEitherSeparator)
{
    const Case& c = GetParam();
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        FormulaMessages messages;
        double value = evaluateFormula(QString::fromUtf8(c.text), sampleVars(), sep, &messages);
        // Allows a difference of a few units in the last place, so results such as 144.6 need not
        // match bit for bit.
        EXPECT_DOUBLE_EQ(value, c.expected) << "separator " << sep.toLatin1();
        EXPECT_EQ(std::vector<FormulaMessage>(messages.begin(), messages.end()), c.messages)
            << "separator " << sep.toLatin1();
    }
}

// Operators of equal rank work from left to right: 10-4-3 is 6-3 = 3, not 10-1, and 12/3/2 is 4/2
// = 2. A leading equals sign is ignored, and a formula without operands gives 0 without a message.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, FormulaCases,
    ::testing::Values(
        Case{"", 0, {}}, Case{"  = ", 0, {}}, Case{"()", 0, {}},
        Case{"=1,5*2", 3, {}}, Case{"1.5*2", 3, {}}, Case{"pr + acc", 120.5, {}},
        Case{"(PR+ACC)*1,2", 144.6, {}}, Case{"2*H+L/2-30", 1470, {}},
        Case{"10-4-3", 3, {}}, Case{"12/3/2", 2, {}}, Case{"2+3*4", 14, {}},
        Case{"(2+3)*4", 20, {}}, Case{"2*(-3)", -6, {}}, Case{"-3", -3, {}},
        Case{"-2*3", -6, {}}, Case{"((1+1)*(2+1))/4", 1.5, {}},
        // Two operands in a row keep the second; a leading "*" works on 0.
        Case{"2(3)", 3, {}}, Case{"*5", 0, {}},
        // A sign where an operand is due is that operand's sign.
        Case{"2*-3", -6, {}}, Case{"6/-2", -3, {}}, Case{"2--3", 5, {}},
        Case{"2+-3", -1, {}}, Case{"--3", 3, {}}, Case{"2*-(1+2)", -6, {}},
        // Number forms.
        Case{".5+3.", 3.5, {}}, Case{"1e3", 1000, {}}, Case{"2,5E2", 250, {}},
        Case{"0.1+0.2", 0.30000000000000004, {}}));

// The unreadable number counts as 0, so only the +1 remains. The message quotes it after its
// separators were unified, hence 1.5.2 in one half and 1,5,2 in the other.
TEST(Formula, NumberWithTwoSeparatorsIsAnUnknownWord)
{
    FormulaMessages messages;
    EXPECT_DOUBLE_EQ(evaluateFormula(QStringLiteral("1.5.2+1"), {}, u'.', &messages), 1);
    EXPECT_EQ(messages, FormulaMessages({{M::UnknownWord, "1.5.2"}}));
    messages.clear();
    EXPECT_DOUBLE_EQ(evaluateFormula(QStringLiteral("1.5.2+1"), {}, u',', &messages), 1);
    EXPECT_EQ(messages, FormulaMessages({{M::UnknownWord, "1,5,2"}}));
}

// A known name with an unusable text is worse than an unknown word: 5+LEFT loses the 5 and gives
// 0, while 5+x in the next table keeps it. TRUE and FALSE count as 1 and 0, so false*5+1 is 1.
INSTANTIATE_TEST_SUITE_P(
    NamesAndConstants, FormulaCases,
    ::testing::Values(
        Case{"TRUE+1", 2, {}}, Case{"false*5+1", 1, {}}, Case{"OPEN", 1, {}},
        Case{"GLASSOPN", 4, {}}, Case{"OPENING*2", 6, {}}, Case{"COLOR/4", 2254, {}},
        // Fields nobody filled read 0.
        Case{"M2+HANDLE_POSITION+OPAD_CORR", 0, {}},
        // Texts without a numeric reading fail the whole formula.
        Case{"WHITE", 0, {{M::FormulaFailure, "Type mismatch"}}},
        Case{"5+LEFT", 0, {{M::FormulaFailure, "Type mismatch"}}},
        Case{"CATALOGUE", 0, {{M::FormulaFailure, "Type mismatch"}}},
        // Fields without a formula name are unknown words.
        Case{"SILLTOTAL", 0, {{M::UnknownWord, "SILLTOTAL"}}},
        Case{"M2OPGLIR", 0, {{M::UnknownWord, "M2OPGLIR"}}}));

// In L*K+100 the unknown K is reported and 1000 is kept as a finished term; the open
// multiplication then gives 0*100, and the sum stays 1000. A number too large to read, as in
// 1E999+1, counts as 0 and the rest is still added, whereas an overflow while calculating makes
// that whole formula 0.
INSTANTIATE_TEST_SUITE_P(
    BadText, FormulaCases,
    ::testing::Values(
        Case{"X", 0, {{M::UnknownWord, "X"}}},
        Case{"5+x", 5, {{M::UnknownWord, "X"}}},
        Case{"2*X", 2, {{M::UnknownWord, "X"}}},
        Case{"2*X*3", 6, {{M::UnknownWord, "X"}}},
        // A sign after a bad word is an operator: the pending "*" then works
        // on a term of 0, and the word's place takes no sign.
        Case{"L*K+100", 1000, {{M::UnknownWord, "K"}}},
        Case{"2*X+3", 2, {{M::UnknownWord, "X"}}},
        Case{"-X+3", 3, {{M::UnknownWord, "X"}}},
        Case{"X-3", -3, {{M::UnknownWord, "X"}}},
        Case{"12AB", 0, {{M::UnknownWord, "12AB"}}},
        Case{"(2+3", 0, {{M::UnbalancedParen, "("}}},
        Case{"2+3)", 2, {{M::UnknownWord, "3)"}}},
        Case{")", 0, {{M::UnbalancedParen, ")"}}},
        Case{"(2))+1", 3, {{M::UnbalancedParen, ")"}}},
        Case{"1/0", 0, {{M::FormulaFailure, "Division by zero"}}},
        Case{"0/0", 0, {{M::FormulaFailure, "Overflow"}}},
        Case{"1E300*1E300", 0, {{M::FormulaFailure, "Overflow"}}},
        Case{"1E999+1", 1, {{M::TokenizerFailure, "Overflow"}}},
        // A failing parenthesised part gives 0 and the enclosing formula goes on.
        Case{"2+(1/0)+3", 5, {{M::FormulaFailure, "Division by zero"}}},
        Case{"(Q)*2+1", 1, {{M::UnknownWord, "Q"}}}));

// The text argument is also an output: blanks and outer equals signs go, letters become upper case
// and both decimal signs become the given separator. PR+ACC is 0 here because the variables are
// left at their defaults.
TEST(Formula, NormalisesTheCallersText)
{
    struct {
        const char* text;
        QChar sep;
        const char* normalised;
        double value;
    } cases[] = {
        {"=1,5*2", u'.', "1.5*2", 3},
        {"=1,5*2", u',', "1,5*2", 3},
        {"1.5 * 2", u',', "1,5*2", 3},
        {"pr + acc=", u'.', "PR+ACC", 0},
        {"  ", u'.', "", 0},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_DOUBLE_EQ(Formula(text, Formula_Vars{}, c.sep), c.value) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.normalised)) << c.text;
    }
}

// The nested part fails as one unit and counts as 0, after which +2 is still added. One message is
// expected for all 5000 levels, not one for each.
TEST(Formula, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    const int depth = 5000;
    QString text = QString(depth, u'(') + QStringLiteral("1") + QString(depth, u')') + QStringLiteral("+2");
    FormulaMessages messages;
    EXPECT_DOUBLE_EQ(Formula(text, Formula_Vars{}, u'.', &messages), 2);
    // ASSERT rather than EXPECT, because the next line reads the first element and must not run on
    // an empty list.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], (M{M::FormulaFailure, "Out of stack space"}));
}

// Messages about the text use numbered language forms and code 1102. Failures have fixed wording
// that names the function, Formula or GetNextElem, and code 0.
TEST(Formula, MessagesBecomeLogLines)
{
    auto lang = [](const QString& form, int id) {
        return QStringLiteral("%1#%2").arg(form).arg(id);
    };
    struct {
        FormulaMessage message;
        const char* text;
        int code;
    } cases[] = {
        {{M::UnknownWord, "XYZ"}, "Calc_Price#1XYZ\r\n\r\nCalc_Price#2", 1102},
        {{M::UnbalancedParen, "("}, "Calc_Price#3(\r\n\r\nCalc_Price#2", 1102},
        {{M::FormulaFailure, "Division by zero"}, "Error Formula:  - Division by zero", 0},
        {{M::TokenizerFailure, "Overflow"}, "Error GetNextElem:  - Overflow", 0},
    };
    for (const auto& c : cases) {
        FormulaLogLine line = formulaLogLine(c.message, lang);
        EXPECT_EQ(line.text, QString::fromUtf8(c.text));
        EXPECT_EQ(line.code, c.code);
    }
}

// Each call removes the token from the front of text, so repeated calls walk through the formula;
// Rest holds the same remainder.
TEST(GetNextElem, TakesOneTokenOffTheFront)
{
    Formula_Vars v = sampleVars();
    QString text = QStringLiteral("2*L");
    Formula_Token t = GetNextElem(text, v, u'.');
    EXPECT_EQ(t.Kind, TokenOperand);
    EXPECT_DOUBLE_EQ(t.Value.toDouble(), 2);
    EXPECT_EQ(text, QStringLiteral("*L"));
    EXPECT_EQ(t.Rest, QStringLiteral("*L"));

    t = GetNextElem(text, v, u'.');
    EXPECT_EQ(t.Kind, TokenMultiplicative);
    EXPECT_EQ(t.Value.toString(), QStringLiteral("*"));

    text = QStringLiteral("OPENING+1");
    t = GetNextElem(text, v, u'.');
    // The value keeps the type of its field, here int16_t, instead of being widened to double.
    EXPECT_EQ(t.Value.metaType(), QMetaType::fromType<int16_t>());
    EXPECT_EQ(t.Value.value<int16_t>(), 3);

    text = QStringLiteral("COLOR");
    t = GetNextElem(text, v, u'.');
    EXPECT_EQ(t.Value, QVariant(QStringLiteral("9016")));

    // A closing parenthesis directly after a word or number is read as part of it. This is why
    // 2+3) reports 3) as the unknown word.
    text = QStringLiteral("ABC)+1");
    t = GetNextElem(text, v, u'.');
    EXPECT_EQ(t.Kind, TokenUnknownWord);
    EXPECT_EQ(t.Value.toString(), QStringLiteral("ABC)"));
    EXPECT_EQ(text, QStringLiteral("+1"));

    // An open parenthesis without a partner uses up the whole remaining text, so the next call
    // finds nothing and returns TokenEnd.
    text = QStringLiteral("(1+");
    EXPECT_EQ(GetNextElem(text, v, u'.').Kind, TokenUnclosedOpen);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(GetNextElem(text, v, u'.').Kind, TokenEnd);
}

// The lookup returns an optional: no value means that the name is unknown. Known names can hold
// text, so TRUE is the text 1 and becomes a number only in a calculation.
TEST(FormulaNames, ValuesKeepTheirTypes)
{
    Formula_Vars v = sampleVars();
    EXPECT_EQ(formulaNameValue(u"TRUE", v), QVariant(QStringLiteral("1")));
    EXPECT_EQ(formulaNameValue(u"WHITE", v), QVariant(QString()));
    EXPECT_EQ(formulaNameValue(u"RIGHT", v), QVariant(QStringLiteral("RIGHT")));
    EXPECT_EQ(formulaNameValue(u"L", v), QVariant(1000.0));
    EXPECT_FALSE(formulaNameValue(u"l", v).has_value());  // callers upper-case first
    EXPECT_FALSE(formulaNameValue(u"NOPGLIR", v).has_value());
}

// The search stops after one hit: in abcabc, replacing bc by X gives aXabc. Text without a hit
// comes back unchanged.
TEST(ReplaceStr, ReplacesOnlyTheFirstOccurrence)
{
    struct {
        const char *text, *find, *replacement, *expected;
    } cases[] = {
        {"A B C", " ", "", "AB C"},
        {"abcabc", "bc", "X", "aXabc"},
        {"abc", "B", "X", "abc"},  // case-sensitive
        {"abc", "z", "X", "abc"},
        {"", "z", "X", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceStr(QString::fromUtf8(c.text), QString::fromUtf8(c.find),
                             QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected));
}

}  // namespace
