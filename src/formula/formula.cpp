/*
 * Evaluates arithmetic formulas over the fields of a Formula_Vars in one left-to-right pass,
 * without building a tree. The formula is first normalised, then one routine cuts off a token at a
 * time while the other folds tokens into a running sum and term; the two call each other for
 * bracketed text. Faults do not leave as exceptions: they are appended to a message list, and the
 * evaluation carries on with what it can still read. The functions at the end turn such messages
 * into text and log lines. Names match in upper case only, so entry points that do not normalise
 * rely on their caller for that.
 */
#include "formula/formula.h"

#include "platform/vb/vb_number.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace vx::pricing {

namespace {

// A name of the language: a Double field, the 16-bit OPENING, a text field
// or a text constant.
struct NameEntry {
    // The type decides which pointer is set: number for Number, text for TextField, constant for
    // TextConstant. Int16 sets none, because OPENING is neither a double nor a QString member; the
    // readers fetch vars.OPENING directly, so a second Int16 name would need a branch of its own.
    enum Type { Number, Int16, TextField, TextConstant } type;
    double Formula_Vars::* number = nullptr;
    QString Formula_Vars::* text = nullptr;
    const char16_t* constant = nullptr;
};

// Built on the first call and only read afterwards. The keys are views, not copies, which works
// because each one points at a string literal that lives as long as the program; a key taken from
// a temporary QString would dangle.
const QHash<QStringView, NameEntry>& nameTable()
{
    static const QHash<QStringView, NameEntry> table = [] {
        QHash<QStringView, NameEntry> t;
        auto num = [&t](const char16_t* name, double Formula_Vars::* field) {
            t.insert(QStringView(name), NameEntry{NameEntry::Number, field, nullptr, nullptr});
        };
        auto txt = [&t](const char16_t* name, QString Formula_Vars::* field) {
            t.insert(QStringView(name), NameEntry{NameEntry::TextField, nullptr, field, nullptr});
        };
        auto con = [&t](const char16_t* name, const char16_t* value) {
            t.insert(QStringView(name), NameEntry{NameEntry::TextConstant, nullptr, nullptr, value});
        };
        using V = Formula_Vars;
        num(u"F", &V::F);
        num(u"N", &V::N);
        num(u"LT", &V::LT);
        num(u"LTF", &V::LTF);
        num(u"LTW", &V::LTW);
        num(u"LTB", &V::LTB);
        num(u"SYSLT", &V::SYSLT);
        num(u"SYSLTF", &V::SYSLTF);
        num(u"SYSLTW", &V::SYSLTW);
        num(u"SYSLTB", &V::SYSLTB);
        num(u"SYSLTFLYB", &V::SYSLTFLYB);
        num(u"M2", &V::M2);
        num(u"M2F", &V::M2F);
        num(u"M2O", &V::M2O);
        num(u"FC", &V::FC);
        num(u"FW", &V::FW);
        num(u"BN", &V::BN);
        num(u"HWN", &V::HWN);
        num(u"MONTL", &V::MONTL);
        num(u"GN", &V::GN);
        num(u"M2G", &V::M2G);
        num(u"GNIR", &V::GNIR);
        num(u"M2GIR", &V::M2GIR);
        num(u"LTIR", &V::LTIR);
        num(u"GLASSOPN", &V::GLASSOPN);
        num(u"GLASSOPM2", &V::GLASSOPM2);
        num(u"BLINDN", &V::BLINDN);
        num(u"BLINDM2", &V::BLINDM2);
        num(u"BLINDOPN", &V::BLINDOPN);
        num(u"BLINDOPM2", &V::BLINDOPM2);
        num(u"MOSN", &V::MOSN);
        num(u"MOSM2", &V::MOSM2);
        num(u"MOSQOPN", &V::MOSQOPN);
        num(u"MOSQOPM2", &V::MOSQOPM2);
        num(u"SILLN", &V::SILLN);
        num(u"SILLLT", &V::SILLLT);
        num(u"SILLOPN", &V::SILLOPN);
        num(u"SILLOPLT", &V::SILLOPLT);
        num(u"PR", &V::PR);
        num(u"PRB", &V::PRB);
        num(u"ACC", &V::ACC);
        num(u"ACCB", &V::ACCB);
        num(u"HW", &V::HW);
        num(u"HWB", &V::HWB);
        num(u"G", &V::G);
        num(u"GB", &V::GB);
        num(u"GLASSOP", &V::GLASSOP);
        num(u"GLASSOPB", &V::GLASSOPB);
        num(u"BL", &V::BL);
        num(u"BLB", &V::BLB);
        num(u"BLOP", &V::BLOP);
        num(u"BLOPB", &V::BLOPB);
        num(u"MOS", &V::MOS);
        num(u"MOSB", &V::MOSB);
        num(u"MOSQOP", &V::MOSQOP);
        num(u"MOSQOPB", &V::MOSQOPB);
        num(u"SILL", &V::SILL);
        num(u"SILLB", &V::SILLB);
        num(u"SILLOP", &V::SILLOP);
        num(u"SILLOPB", &V::SILLOPB);
        num(u"A", &V::A);
        num(u"AB", &V::AB);
        num(u"MAT", &V::MAT);
        num(u"MATB", &V::MATB);
        num(u"L", &V::L);
        num(u"H", &V::H);
        num(u"P", &V::P);
        num(u"S", &V::S);
        num(u"W", &V::W);
        num(u"GW", &V::GW);
        num(u"OPPRPERO", &V::OPPRPERO);
        num(u"OPACCESSNN", &V::OPACCESSNN);
        num(u"HANDLE_POSITION", &V::HANDLE_POSITION);
        num(u"OPAD", &V::OPAD);
        num(u"OPAU", &V::OPAU);
        num(u"OPAL", &V::OPAL);
        num(u"OPAR", &V::OPAR);
        num(u"OPAD_CORR", &V::OPAD_CORR);
        num(u"OPAL_CORR", &V::OPAL_CORR);
        num(u"OPAR_CORR", &V::OPAR_CORR);
        num(u"OPAU_CORR", &V::OPAU_CORR);
        t.insert(QStringView(u"OPENING"), NameEntry{NameEntry::Int16, nullptr, nullptr, nullptr});
        txt(u"COLOR", &V::COLOR);
        txt(u"OPEN", &V::OPEN);
        txt(u"CATALOGUE", &V::CATALOGUE);
        // Constants are texts even when they look like numbers. In arithmetic they pass through
        // numericReading, so TRUE+2 is 3 while LEFT+2 fails with a type mismatch.
        con(u"TRUE", u"1");
        con(u"FALSE", u"0");
        con(u"WHITE", u"");
        con(u"LEFT", u"LEFT");
        con(u"RIGHT", u"RIGHT");
        return t;
    }();
    return table;
}

// A run-time failure of the evaluation, with the run time's description.
struct RuntimeFailure {
    // Thrown below evaluate() and caught by the innermost evaluate() that is running, which turns
    // it into a FormulaFailure message.
    QString description;
};

const QString kDivisionByZero = QStringLiteral("Division by zero");
const QString kOverflow = QStringLiteral("Overflow");
const QString kTypeMismatch = QStringLiteral("Type mismatch");
const QString kOutOfStack = QStringLiteral("Out of stack space");

// Internal: a word the tokenizer used up after its own failure; it adds nothing.
constexpr int16_t kTokenSpent = -1;

// Deeper nesting than any real formula; stops runaway recursion on hostile text.
constexpr int kMaxDepth = 200;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits with at most one decimal separator, optionally E and a signed
// exponent; signs in front only when allowSign (a word of a formula cannot
// carry one: a sign ends the word before it).
std::optional<double> parseNumber(QStringView s, QChar sep, bool allowSign)
{
    // An empty result means only "not a number". The tokenizer then looks the word up as a name,
    // while numericReading treats it as a type mismatch.
    if (s.isEmpty() || s.size() > 400)
        return std::nullopt;
    qsizetype i = 0;
    // The number is rebuilt with a point as separator before it goes to vb::Val, so 1,5 read with
    // a comma separator is handed over as 1.5.
    QString plain;
    plain.reserve(s.size());
    if (allowSign && (s[0] == u'+' || s[0] == u'-')) {
        plain += s[0];
        ++i;
    }
    int digits = 0;
    bool seenSep = false;
    for (; i < s.size(); ++i) {
        QChar c = s[i];
        if (isDigit(c)) {
            ++digits;
            plain += c;
        } else if (c == sep && !seenSep) {
            seenSep = true;
            plain += u'.';
        } else {
            // A second separator also stops the scan. The leftover characters then fail the length
            // test below, so 1.2.3 is refused as a whole instead of being read as 1.2.
            break;
        }
    }
    // At least one digit must precede the exponent. This keeps a word such as E5 or a lone
    // separator from counting as a number, while .5 and 5. both pass.
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e')) {
        plain += u'E';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            plain += s[i++];
        int expDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++expDigits)
            plain += s[i];
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    try {
        return vb::Val(plain);
    } catch (const vb::OverflowError&) {
        // Infinity marks a text that is well formed but too large, as opposed to one that is no
        // number. Each caller has to test for it: next() and numericReading() do, and
        // formulaNumber() hands it on.
        return HUGE_VAL;  // callers report the overflow where it belongs
    }
}

// Anything other than a comma counts as a point, so the rest of the code deals with just two
// separators.
QChar effectiveSeparator(QChar sep) { return sep == u',' ? u',' : u'.'; }

// An operand as the tokenizer found it: a number, or a text to be read as
// one when the arithmetic needs it.
struct Operand {
    // When isText is set, number is meaningless and text is a view into a Formula_Vars field or a
    // literal. The operand must therefore not outlive the variables it was read from.
    bool isText = false;
    bool isOpening = false;  // the 16-bit OPENING
    double number = 0;
    QStringView text;
};

// Texts are converted here, at the moment of calculation, and not in the tokenizer, so GetNextElem
// can still hand out a text field as text. A field's content may have outer blanks and a sign of
// its own: " -3 " reads as -3.
double numericReading(const Operand& op, QChar sep)
{
    if (!op.isText)
        return op.number;
    auto v = parseNumber(op.text.trimmed(), sep, true);
    if (!v)
        throw RuntimeFailure{kTypeMismatch};
    if (!std::isfinite(*v))
        throw RuntimeFailure{kOverflow};
    return *v;
}

// The word is a view into the formula text, so it is valid only while that text stays unchanged.
struct Token {
    int16_t kind = TokenEnd;
    QChar op;           // kinds 2, 3
    Operand operand;    // kind 1
    QStringView word;   // kind 13
};

// Holds references and no state between calls; the position travels as a parameter. The variables
// must outlive the evaluator, and a null message list simply drops the reports.
class Evaluator {
public:
    Evaluator(const Formula_Vars& vars, QChar sep, FormulaMessages* messages)
        : vars_(vars), sep_(sep), messages_(messages) {}

    double evaluate(QStringView text, int depth);
    Token next(QStringView text, qsizetype& pos, int depth);

private:
    void report(FormulaMessage::Kind kind, QString detail)
    {
        if (messages_)
            messages_->append(FormulaMessage{kind, std::move(detail)});
    }

    const Formula_Vars& vars_;
    QChar sep_;
    FormulaMessages* messages_;
};

// Reads the token at pos and moves pos past it. Every call before the end of the text consumes at
// least one character, and evaluate() depends on that to finish.
Token Evaluator::next(QStringView text, qsizetype& pos, int depth)
{
    Token t;
    if (pos >= text.size()) {
        t.kind = TokenEnd;
        return t;
    }
    const QChar c = text[pos];
    if (c == u'+' || c == u'-') {
        t.kind = TokenAdditive;
        t.op = c;
        ++pos;
        return t;
    }
    if (c == u'*' || c == u'/') {
        t.kind = TokenMultiplicative;
        t.op = c;
        ++pos;
        return t;
    }
    if (c == u'(') {
        int level = 1;
        qsizetype j = pos + 1;
        // Counts nesting to find the partner of the first bracket: in (1+(2*3)) the inner text is
        // 1+(2*3), not 1+(2*3 cut at the first closing bracket.
        for (; j < text.size(); ++j) {
            if (text[j] == u'(')
                ++level;
            else if (text[j] == u')' && --level == 0)
                break;
        }
        if (level > 0) {
            t.kind = TokenUnclosedOpen;
            // Without a partner the whole rest of the text is used up, so 2+(3 gives 2 and one
            // message.
            pos = text.size();
            return t;
        }
        QStringView inner = text.mid(pos + 1, j - pos - 1);
        pos = j + 1;
        t.kind = TokenOperand;
        // The nested call handles its own failures and returns 0 for them, so the surrounding
        // level keeps calculating: 5+(1/0) is 5 with one message. In 5/(1/0) the outer division
        // then fails on that 0 as well and adds a second message.
        t.operand.number = evaluate(inner, depth + 1);
        return t;
    }
    if (c == u')') {
        t.kind = TokenStrayClose;
        ++pos;
        return t;
    }
    // A word runs on until an operator or an opening bracket, with digits and letters kept
    // together. 2LT is thus one unknown word, not 2 times LT.
    qsizetype j = pos;
    while (j < text.size()) {
        QChar d = text[j];
        if (d == u'*' || d == u'/' || d == u'+' || d == u'-' || d == u'(')
            break;
        ++j;
    }
    QStringView word = text.mid(pos, j - pos);
    pos = j;
    if (auto number = parseNumber(word, sep_, false)) {
        if (!std::isfinite(*number)) {
            // The word is used up; it contributes nothing, like an unknown word.
            report(FormulaMessage::TokenizerFailure, kOverflow);
            t.kind = kTokenSpent;
            return t;
        }
        t.kind = TokenOperand;
        t.operand.number = *number;
        return t;
    }
    const auto& names = nameTable();
    auto it = names.constFind(word);
    if (it == names.constEnd()) {
        t.kind = TokenUnknownWord;
        t.word = word;
        return t;
    }
    t.kind = TokenOperand;
    switch (it->type) {
    case NameEntry::Number:
        t.operand.number = vars_.*(it->number);
        break;
    case NameEntry::Int16:
        t.operand.number = vars_.OPENING;
        // The value is widened to double for the arithmetic; the flag lets GetNextElem return it
        // as a 16-bit integer again.
        t.operand.isOpening = true;
        break;
    case NameEntry::TextField:
        t.operand.isText = true;
        t.operand.text = vars_.*(it->text);
        break;
    case NameEntry::TextConstant:
        t.operand.isText = true;
        t.operand.text = QStringView(it->constant);
        break;
    }
    return t;
}

// Applied after each operation, so an infinity or NaN stops the evaluation where it arises and
// neither sum nor term ever carries one along.
double checked(double v)
{
    if (!std::isfinite(v))
        throw RuntimeFailure{kOverflow};
    return v;
}

// sum holds the finished terms, term the product being built, and additive the sign with which
// term will join sum. For 2+3*4-1, the + moves 2 into sum, term grows from 3 to 12, the - makes
// sum 14, and the end subtracts the last term 1 to give 13.
double Evaluator::evaluate(QStringView text, int depth)
{
    double sum = 0;
    double term = 0;
    QChar additive = u'+';
    QChar multiplicative;  // none
    // A sign where an operand is due (at the start, or right after another
    // operator) is the operand's own sign: 2*-3 is -6 and 2--3 is 5.
    bool operandDue = true;
    double sign = 1;
    try {
        // Thrown inside the try block so that too deep a nesting becomes an ordinary message and
        // the value 0 for that level.
        if (depth > kMaxDepth)
            throw RuntimeFailure{kOutOfStack};
        qsizetype pos = 0;
        for (;;) {
            Token t = next(text, pos, depth);
            switch (t.kind) {
            case TokenOperand: {
                double value = numericReading(t.operand, sep_) * sign;
                sign = 1;
                operandDue = false;
                if (multiplicative == u'*') {
                    term = checked(term * value);
                } else if (multiplicative == u'/') {
                    // Tested before dividing, because a double division would yield infinity or
                    // NaN and checked() would call both an overflow. As in Visual Basic, 0/0 is an
                    // overflow and any other number over 0 a division by zero.
                    if (value == 0)
                        throw RuntimeFailure{term == 0 ? kOverflow : kDivisionByZero};
                    term = checked(term / value);
                } else {
                    term = value;
                }
                // The operator is spent; if it stayed set, the first operand of the next term
                // would be multiplied or divided too.
                multiplicative = QChar();
                break;
            }
            case TokenMultiplicative:
                multiplicative = t.op;
                operandDue = true;
                break;
            case TokenAdditive:
                if (operandDue) {
                    // Signs accumulate and a plus changes nothing: in 2---3 the first minus is the
                    // operator and the other two cancel out, giving -1.
                    if (t.op == u'-')
                        sign = -sign;
                    break;
                }
                // The term is added with the operator read before it; the one just read belongs to
                // the term that follows and is stored only afterwards. Clearing term means that a
                // missing or bad operand adds 0.
                sum = checked(additive == u'+' ? sum + term : sum - term);
                term = 0;
                additive = t.op;
                operandDue = true;
                break;
            case TokenEnd:
                // The last term has no operator after it, so it is added here. An empty text ends
                // here at once with 0, and 2+ gives 2.
                sum = checked(additive == u'+' ? sum + term : sum - term);
                return sum == 0 ? 0.0 : sum;  // no negative zero
            case TokenStrayClose:
                report(FormulaMessage::UnbalancedParen, QStringLiteral(")"));
                break;
            case TokenUnclosedOpen:
                report(FormulaMessage::UnbalancedParen, QStringLiteral("("));
                break;
            case TokenUnknownWord:
                report(FormulaMessage::UnknownWord, t.word.toString());
                break;
            // Reached by a spent word, which next() has already reported.
            default:
                break;
            }
            // A bad token adds nothing but stands where it stands: a sign after
            // it is an operator again, not the sign of the next operand
            // (2*X+3 is 2, not 6; -X+3 is 3).
            if (t.kind != TokenOperand && t.kind != TokenMultiplicative &&
                t.kind != TokenAdditive) {
                // Only the sign handling is reset; a pending * or / stays set. In 2*X+3 the +
                // moves 2 into sum and clears term, then 3 is multiplied with that 0, which is how
                // the result 2 comes about.
                operandDue = false;
                sign = 1;
            }
        }
    } catch (const RuntimeFailure& failure) {
        // A failure discards all of this level, including what sum already held: 5+1/0 is 0,
        // whereas 5+(1/0) keeps the 5.
        report(FormulaMessage::FormulaFailure, failure.description);
        return 0;
    }
}

}  // namespace

// Makes both separators equal and drops every blank and equals sign, wherever they stand. With a
// comma as separator, "= 1.5 * lt" becomes 1,5*LT. There is no thousands separator: with a point,
// 1,000.5 turns into 1.000.5, which is no longer a number.
void normalizeFormula(QString& text, QChar decimalSeparator)
{
    const QChar sep = effectiveSeparator(decimalSeparator);
    const QChar other = sep == u',' ? u'.' : u',';
    QString out;
    out.reserve(text.size());
    for (QChar c : std::as_const(text)) {
        if (c == u'=' || c == u' ')
            continue;
        out += c == other ? sep : c;
    }
    text = out.toUpper();
}

// The caller's text is left normalised. A result of 0 can be a real zero or a failure; only the
// messages tell them apart.
double Formula(QString& text, const Formula_Vars& vars, QChar decimalSeparator,
               FormulaMessages* messages)
{
    normalizeFormula(text, decimalSeparator);
    // Comes after the normalisation, since the evaluator works on views into text and needs its
    // upper-case names and single separator.
    Evaluator ev(vars, effectiveSeparator(decimalSeparator), messages);
    return ev.evaluate(text, 0);
}

double evaluateFormula(const QString& text, const Formula_Vars& vars, QChar decimalSeparator,
                       FormulaMessages* messages)
{
    // Formula() rewrites its argument, so it gets a copy and the caller's text stays as it was.
    QString copy = text;
    return Formula(copy, vars, decimalSeparator, messages);
}

// Takes one token off the front of text, so repeated calls walk through a formula until TokenEnd:
// LT*2 yields the value of LT and leaves *2. The text is not normalised here; lower-case names
// come back as unknown words. A bracketed part is evaluated and returned as one number.
Formula_Token GetNextElem(QString& text, const Formula_Vars& vars, QChar decimalSeparator,
                          FormulaMessages* messages)
{
    Evaluator ev(vars, effectiveSeparator(decimalSeparator), messages);
    qsizetype pos = 0;
    Token t = ev.next(text, pos, 0);
    Formula_Token out;
    out.Kind = t.kind;
    switch (t.kind) {
    case TokenOperand:
        if (t.operand.isText)
            out.Value = t.operand.text.toString();
        else if (t.operand.isOpening)
            out.Value = QVariant::fromValue<int16_t>(vars.OPENING);
        else
            out.Value = t.operand.number;
        break;
    case TokenMultiplicative:
    case TokenAdditive:
        out.Value = QString(t.op);
        break;
    case TokenStrayClose:
        out.Value = QStringLiteral(")");
        break;
    case TokenUnclosedOpen:
        out.Value = QStringLiteral("(");
        break;
    case TokenUnknownWord:
        out.Value = t.word.toString();
        break;
    case kTokenSpent:
        // The internal kind must not reach callers, so it is shown as an unknown word. Value is
        // left unset, as the overflow has already been reported.
        out.Kind = TokenUnknownWord;
        break;
    default:
        out.Value = QVariant::fromValue<int16_t>(0);
        break;
    }
    // Must follow the switch: the token's word is a view into text, and replacing text earlier
    // would leave that view dangling.
    text = text.mid(pos);
    out.Rest = text;
    return out;
}

// Looks up exactly as the tokenizer does, but keeps the type of the value: OPENING stays a 16-bit
// integer, and TRUE is the text 1, not a number. An empty result means the name is unknown.
std::optional<QVariant> formulaNameValue(QStringView upperName, const Formula_Vars& vars)
{
    const auto& names = nameTable();
    auto it = names.constFind(upperName);
    if (it == names.constEnd())
        return std::nullopt;
    switch (it->type) {
    case NameEntry::Number:
        return QVariant(vars.*(it->number));
    case NameEntry::Int16:
        return QVariant::fromValue<int16_t>(vars.OPENING);
    case NameEntry::TextField:
        return QVariant(vars.*(it->text));
    case NameEntry::TextConstant:
        return QVariant(QString::fromUtf16(it->constant));
    }
    return std::nullopt;
}

// Accepts no leading sign, so -5 gives an empty result. A number too large for a double comes back
// as infinity, not as an empty result.
std::optional<double> formulaNumber(QStringView word, QChar decimalSeparator)
{
    return parseNumber(word, effectiveSeparator(decimalSeparator), false);
}

// Replaces only the first occurrence, with case respected: A+A with A replaced by B becomes B+A.
QString ReplaceStr(const QString& text, const QString& find, const QString& replacement)
{
    // An empty search text would be found at position 0 and put the replacement in front of the
    // text.
    if (find.isEmpty())
        return text;
    qsizetype at = text.indexOf(find, 0, Qt::CaseSensitive);
    if (at < 0)
        return text;
    QString out = text;
    out.replace(at, find.size(), replacement);
    return out;
}

// Calls langText without testing that it is set. The functions that take a whole message list pass
// a wrapper instead, which yields empty text when there is none. Run-time failures have no
// translated part and return their description alone.
QString formulaMessageText(const FormulaMessage& message, const LangTextFunction& langText)
{
    const QString form = QStringLiteral("Calc_Price");
    switch (message.kind) {
    case FormulaMessage::UnknownWord:
        return langText(form, 1) + message.detail;
    case FormulaMessage::UnbalancedParen:
        return langText(form, 3) + message.detail;
    case FormulaMessage::FormulaFailure:
    case FormulaMessage::TokenizerFailure:
        break;
    }
    return message.detail;
}

QString formulaCauseText(const FormulaMessages& messages, const LangTextFunction& langText)
{
    const LangTextFunction texts = [&langText](const QString& form, int n) {
        return langText ? langText(form, n) : QString();
    };
    QStringList reasons;
    for (const FormulaMessage& m : messages)
        reasons << formulaMessageText(m, texts);
    return reasons.join(QStringLiteral("; "));
}

// The formula is appended even when there are no messages; the text then starts with the dash.
QString formulaRefusalText(const FormulaMessages& messages, const QString& formula, const LangTextFunction& langText)
{
    return formulaCauseText(messages, langText) + QStringLiteral(" - ") + formula;
}

// Faults in the formula text get the code 1102 and a second language text after a blank line.
// Run-time failures get the code 0 and a fixed prefix naming the routine they arose in. Like
// formulaMessageText, it needs a langText that is set.
FormulaLogLine formulaLogLine(const FormulaMessage& message, const LangTextFunction& langText)
{
    const QString form = QStringLiteral("Calc_Price");
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    switch (message.kind) {
    case FormulaMessage::UnknownWord:
    case FormulaMessage::UnbalancedParen:
        return {formulaMessageText(message, langText) + crlf2 + langText(form, 2), 1102};
    case FormulaMessage::FormulaFailure:
        return {QStringLiteral("Error Formula: ") + QStringLiteral(" - ") + message.detail, 0};
    case FormulaMessage::TokenizerFailure:
        return {QStringLiteral("Error GetNextElem: ") + QStringLiteral(" - ") + message.detail, 0};
    }
    return {};
}

// Calls log once for each message, in the order they arose. Without a log function nothing
// happens, and without langText the lines still go out, with just their untranslated parts.
void logFormulaMessages(const FormulaMessages& messages, const LangTextFunction& langText,
                        const std::function<void(const QString& text, int code)>& log)
{
    if (!log)
        return;
    const LangTextFunction texts = [&langText](const QString& form, int n) {
        return langText ? langText(form, n) : QString();
    };
    for (const FormulaMessage& m : messages) {
        const FormulaLogLine line = formulaLogLine(m, texts);
        log(line.text, line.code);
    }
}

}  // namespace vx::pricing
