#pragma once
// The formula language of quantities and prices: numbers, the named
// quantities of a Formula_Vars record, + - * / and parentheses.
//
// The evaluator is a pure function: the decimal separator comes in, the
// messages go out as values, and nothing is logged or read from elsewhere.
// A caller that has a message log turns the messages into log lines with
// formulaLogLine().

#include "formula/formula_vars.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <optional>

namespace vx::pricing {

// Token kinds; the numbers are shared with the accessory-condition reader.
enum FormulaTokenKind : int16_t {
    TokenText = 0,            // used by the condition reader for text-valued names
    TokenOperand = 1,         // number, name, or parenthesised sub-formula
    TokenMultiplicative = 2,  // "*" or "/"
    TokenAdditive = 3,        // "+" or "-"
    TokenEnd = 10,
    TokenStrayClose = 11,     // ")" with no "(" before it
    TokenUnclosedOpen = 12,   // "(" whose ")" never comes
    TokenUnknownWord = 13,
};

struct Formula_Token {
    int16_t Kind = TokenEnd;
    QVariant Value;   // double, int16_t (OPENING) or QString
    QString Rest;     // the text after the token
};

// What an evaluation has to report. The caller decides where it goes.
struct FormulaMessage {
    enum Kind {
        UnknownWord,       // detail: the word (upper case)
        UnbalancedParen,   // detail: ")" or "("
        FormulaFailure,    // detail: the run-time failure's description
        TokenizerFailure,  // detail: the run-time failure's description
    };
    Kind kind = UnknownWord;
    QString detail;
    bool operator==(const FormulaMessage&) const = default;
};
using FormulaMessages = QList<FormulaMessage>;

// Brings a formula text to the form the evaluator reads: every "=" and
// blank removed, "." and "," both turned into the given decimal separator
// ("," when it is ",", else "."), upper case.
void normalizeFormula(QString& text, QChar decimalSeparator);

// Formula: normalises the caller's text in place and evaluates it against
// vars. Never fails towards the caller: unknown words and unbalanced
// parentheses contribute nothing and are reported; a run-time failure
// (division by zero, overflow, a text without numeric reading used as a
// number) ends that formula (or that parenthesised part) with 0.
// messages may be null when the caller does not want them.
double Formula(QString& text, const Formula_Vars& vars, QChar decimalSeparator,
               FormulaMessages* messages = nullptr);

// The same on a text the caller keeps unchanged.
double evaluateFormula(const QString& text, const Formula_Vars& vars, QChar decimalSeparator,
                       FormulaMessages* messages = nullptr);

// GetNextElem: takes the first token off an already normalised text.
Formula_Token GetNextElem(QString& text, const Formula_Vars& vars, QChar decimalSeparator,
                          FormulaMessages* messages = nullptr);

// The value of a formula name (upper case) in vars: a double, the int16_t
// OPENING, or a text for the text names and the constants TRUE, FALSE,
// WHITE, LEFT, RIGHT. Empty when the word is no name.
std::optional<QVariant> formulaNameValue(QStringView upperName, const Formula_Vars& vars);

// Whether a word is a number in the system's conversion (digits with at
// most one decimal separator, optionally an exponent), and its value.
std::optional<double> formulaNumber(QStringView word, QChar decimalSeparator);

// ReplaceStr: the text with the first occurrence of find (case-sensitive)
// replaced; unchanged when find does not occur.
QString ReplaceStr(const QString& text, const QString& find, const QString& replacement);

// The log line of a message: its text (language texts looked up through
// langText under the form name "Calc_Price") and its message code.
struct FormulaLogLine {
    QString text;
    int code = 0;
};
using LangTextFunction = std::function<QString(const QString& form, int id)>;
FormulaLogLine formulaLogLine(const FormulaMessage& message, const LangTextFunction& langText);
// What a message names, as a refusal quotes it: the unknown word or the
// bracket after its language text, a failure's description.
QString formulaMessageText(const FormulaMessage& message, const LangTextFunction& langText);
// Why a formula was refused, as every refusal of a typed formula tells it:
// each message's text (joined by "; "), then " - " and the formula where
// the refusal does not quote the formula itself.
QString formulaCauseText(const FormulaMessages& messages, const LangTextFunction& langText);
QString formulaRefusalText(const FormulaMessages& messages, const QString& formula, const LangTextFunction& langText);

// Every message as its log line, in order, handed to log; without langText
// the language texts read empty. The one way a caller reports what a formula
// said, so that no price comes out lower than its formula meant unannounced.
void logFormulaMessages(const FormulaMessages& messages, const LangTextFunction& langText,
                        const std::function<void(const QString& text, int code)>& log);

}  // namespace vx::pricing
