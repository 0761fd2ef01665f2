#pragma once
// Accessory texts: lines "key=quantity", optionally in blocks
// IF condition / ELSE / ENDIF that depend on the element at hand.
//
// Like the formula evaluator these routines are pure: the decimal separator
// and the user's "CheckGW" switch come in, the messages go out as values.
// The caller logs them with accessoryLogLine() and its element text; the
// bill of materials also keeps them to name the element whose text is faulty.

#include "formula/formula.h"

namespace vx::pricing {

struct AccessoryMessage {
    enum Kind {
        Formula,          // a message of the evaluator (formula)
        MissingEndif,     // an IF line without ENDIF below it
        StrayLine,        // detail: the line
        GwNotTaken,       // GW blocks seen, none taken
        GwZero,           // a GW block read a glass width of 0
        NestedIf,
        SecondElse,
        LogicalError,     // detail: the condition
        OperandError,     // detail: the left side's value
        NegativeQuantity, // detail: the quantity text
        RuntimeFailure,   // detail: routine name; formula.detail: description
    };
    Kind kind = Formula;
    QString detail;
    FormulaMessage formula;  // for Formula
    bool operator==(const AccessoryMessage&) const = default;
};
using AccessoryMessages = QList<AccessoryMessage>;

// Message code of a message: the switchable 1102 for faults of the text,
// 3006 for the glass-width checks, 0 for run-time failures.
int accessoryMessageCode(const AccessoryMessage& message);

struct AccessoryLogLine {
    QString text;
    QString elementText;  // only the glass-width checks name the element
    int code = 0;
};
AccessoryLogLine accessoryLogLine(const AccessoryMessage& message, const QString& elementText,
                                  const LangTextFunction& langText);

// The result of resolving an accessory text: every kept line followed by
// CR LF, and what was wrong with the text.
struct ResolvedAccessories {
    QString text;
    AccessoryMessages messages;
    bool hasFaults() const { return !messages.isEmpty(); }
};

// SerchIFs: resolves the IF blocks of text against vars. checkGW is the
// user's "CheckGW" switch read as the number 1.
ResolvedAccessories SerchIFs(const QString& text, const Formula_Vars& vars, QChar decimalSeparator,
                             bool checkGW);

// CalcIFs: the lines of one block (joined by CR LF) chosen by condition,
// followed by CR LF; the empty text when the condition is in error.
QString CalcIFs(const QString& condition, const QString& block, const Formula_Vars& vars,
                QChar decimalSeparator, AccessoryMessages* messages = nullptr);

// Logical_Calc: 1 true, 0 false, -1 error. AND splits first; each piece
// is a condition again, so A OR B AND C is (A OR B) AND C.
int Logical_Calc(const QString& condition, const Formula_Vars& vars, QChar decimalSeparator,
                 AccessoryMessages* messages = nullptr);

// Calc_expresion: one comparison; its first blank is removed in place.
// 1 true, 0 false or operand error, -1 when the text holds no operator.
int Calc_expresion(QString& comparison, const Formula_Vars& vars, QChar decimalSeparator,
                   AccessoryMessages* messages = nullptr);

// GetLeftWord: a condition name's token: kind 1 (number), 0 (text, and
// the 16-bit OPENING), or 13 with the word itself (trimmed, upper case).
Formula_Token GetLeftWord(const QString& word, const Formula_Vars& vars);

struct Accessory_Qty {
    int32_t Count = 0;
    double Value = 0;
    bool refused = false;  // a negative count or amount
};

// GetAccesoriesCol_Count: the quantity of an accessory line, "formula"
// or "count X length". The text is upper-cased in place (and normalised by
// the evaluator when it has no X). A negative count or length refuses the
// line: Count and Value 0, refused set, a NegativeQuantity message.
Accessory_Qty GetAccesoriesCol_Count(QString& quantity, const Formula_Vars& vars, QChar decimalSeparator,
                                     AccessoryMessages* messages = nullptr);

}  // namespace vx::pricing
