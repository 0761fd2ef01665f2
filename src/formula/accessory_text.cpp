/*
 * Resolves accessory lists that contain IF, ELSE and ENDIF lines, and reads accessory quantities.
 * SerchIFs walks the text line by line and gives each complete block to CalcIFs, whose condition
 * passes through Logical_Calc down to single comparisons in Calc_expresion. The text of the chosen
 * branches and the plain lines form the result. GetAccesoriesCol_Count is separate and works on
 * one quantity. Problems are appended to a message list while the work goes on, and
 * accessoryLogLine later turns them into log text.
 */
#include "formula/accessory_text.h"

#include "platform/vb/vb_number.h"

#include <cmath>
#include <limits>

namespace vx::pricing {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void add(AccessoryMessages* messages, AccessoryMessage::Kind kind, const QString& detail = QString())
{
    // A null list means that the caller wants no messages; the calculation itself runs the same.
    if (messages)
        messages->append(AccessoryMessage{kind, detail, {}});
}

void addFormulaMessages(AccessoryMessages* messages, const FormulaMessages& formula)
{
    if (!messages)
        return;
    for (const FormulaMessage& m : formula)
        messages->append(AccessoryMessage{AccessoryMessage::Formula, QString(), m});
}

double evaluateInto(QString& text, const Formula_Vars& vars, QChar sep, AccessoryMessages* messages)
{
    if (!messages)
        return Formula(text, vars, sep, nullptr);
    // Formula fills a list of its own type, which is then wrapped and appended, so its messages
    // stay in order with those added here.
    FormulaMessages fm;
    const double v = Formula(text, vars, sep, &fm);
    addFormulaMessages(messages, fm);
    return v;
}

QString tokenText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Short)
        return QString::number(value.value<int16_t>());
    return value.toString();
}

// Removes the blanks next to line breaks: every run of blanks that a CR LF
// directly precedes or follows.
QString tidyLineBreaks(const QString& text)
{
    // The searches for "\r\nENDIF" and "ELSE\r\n" further down need the keyword right beside the
    // break, and an indented or padded keyword would be missed. Blanks inside a line stay, as do
    // those at the very start or end of the text when no break touches them.
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text.at(i) != u' ') {
            out += text.at(i++);
            continue;
        }
        qsizetype j = i;
        while (j < n && text.at(j) == u' ')
            ++j;
        // Looks at the output, not the input: the break in front of this run has already been
        // copied there.
        const bool afterBreak = out.endsWith(kCrLf);
        const bool beforeBreak = j + 1 < n && text.at(j) == u'\r' && text.at(j + 1) == u'\n';
        if (!afterBreak && !beforeBreak)
            out += QStringView(text).mid(i, j - i);
        i = j;
    }
    return out;
}

// The keywords are ASCII: upper-casing only a to z keeps every position, so
// one upper-cased copy serves all the searches of a text.
QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

// line: the upper-cased line.
bool isStrayLine(QStringView line)
{
    // Outside a block these are the remains of a broken IF: a lone ELSE or ENDIF, or a line that
    // reads like a condition. An equals sign alone does not make a line stray.
    const QStringView t = line.trimmed();
    return t.startsWith(QLatin1String("ELSE")) || t.startsWith(QLatin1String("ENDIF"))
           || line.contains(u'<') || line.contains(u'>')
           || (line.contains(u' ') && (line.contains(QLatin1String(" AND ")) || line.contains(QLatin1String(" OR "))));
}

}  // namespace

int accessoryMessageCode(const AccessoryMessage& message)
{
    switch (message.kind) {
    case AccessoryMessage::Formula:
        // Just the code is wanted here, so the texts are looked up with a function that returns
        // nothing.
        return formulaLogLine(message.formula, [](const QString&, int) { return QString(); }).code;
    case AccessoryMessage::GwNotTaken:
    case AccessoryMessage::GwZero:
        return 3006;
    case AccessoryMessage::RuntimeFailure:
        return 0;
    default:
        return 1102;
    }
}

AccessoryLogLine accessoryLogLine(const AccessoryMessage& message, const QString& elementText,
                                  const LangTextFunction& langText)
{
    const QString form = QStringLiteral("Calc_Price");
    const int code = accessoryMessageCode(message);
    switch (message.kind) {
    case AccessoryMessage::Formula: {
        const FormulaLogLine l = formulaLogLine(message.formula, langText);
        return {l.text, QString(), l.code};
    }
    case AccessoryMessage::MissingEndif:
        return {langText(form, 50), QString(), code};
    case AccessoryMessage::StrayLine:
        return {langText(form, 51) + u'\'' + message.detail + u'\'' + langText(form, 52), QString(), code};
    case AccessoryMessage::GwNotTaken:
        return {langText(form, 53), elementText, code};
    case AccessoryMessage::GwZero:
        return {langText(form, 54), elementText, code};
    case AccessoryMessage::NestedIf:
        return {QStringLiteral("Error - find second IF "), QString(), code};
    case AccessoryMessage::SecondElse:
        return {QStringLiteral("Error - find second ELSE "), QString(), code};
    case AccessoryMessage::LogicalError:
        return {QStringLiteral("Logical error in ") + message.detail, QString(), code};
    case AccessoryMessage::OperandError:
        return {langText(form, 1) + message.detail + QStringLiteral("\r\n\r\n") + langText(form, 2), QString(), code};
    case AccessoryMessage::NegativeQuantity:
        return {langText(form, 55) + message.detail, elementText, code};
    case AccessoryMessage::RuntimeFailure:
        // The detail names the function and the formula's detail gives the reason, as in "Error
        // GetAccesoriesCol_Count:  - Overflow".
        return {QStringLiteral("Error ") + message.detail + QStringLiteral(": ") + QStringLiteral(" - ")
                    + message.formula.detail,
                QString(), code};
    }
    return {};
}

Formula_Token GetLeftWord(const QString& word, const Formula_Vars& vars)
{
    Formula_Token t;
    const QString w = word.trimmed().toUpper();
    // The open-glass module totals are formula names only.
    if (w == QLatin1String("GLASSOPM2") || w == QLatin1String("GLASSOPN")) {
        t.Kind = TokenUnknownWord;
        t.Value = w;
        return t;
    }
    const std::optional<QVariant> v = formulaNameValue(w, vars);
    if (!v) {
        // The word itself is kept as the value, so it can serve in a message or as plain text on
        // the right of a text comparison.
        t.Kind = TokenUnknownWord;
        t.Value = w;
        return t;
    }
    // A name counts as a number when its value is a double. Values of other types, 16-bit integers
    // included, are compared as text.
    t.Kind = v->typeId() == QMetaType::Double ? TokenOperand : TokenText;
    t.Value = *v;
    return t;
}

// Returns 1 for true, 0 for false and -1 when there is no operator. The blanks are removed in the
// caller's string.
int Calc_expresion(QString& comparison, const Formula_Vars& vars, QChar decimalSeparator,
                   AccessoryMessages* messages)
{
    comparison = ReplaceStr(comparison, QStringLiteral(" "), QString());
    // The two-character operators come first. If ">" were tried before ">=", "GW>=80" would be
    // split into GW and "=80".
    static const char16_t* const operators[] = {u">=", u"<=", u"<>", u"<", u">", u"="};
    QString op;
    qsizetype at = -1;
    for (const char16_t* candidate : operators) {
        at = comparison.indexOf(QStringView(candidate));
        if (at >= 0) {
            op = QString::fromUtf16(candidate);
            break;
        }
    }
    if (at < 0) {
        add(messages, AccessoryMessage::LogicalError, comparison);
        return -1;
    }
    const QString left = comparison.left(at);
    QString right = comparison.mid(at + op.size());
    const Formula_Token l = GetLeftWord(left, vars);
    if (l.Kind == TokenOperand) {
        const double a = l.Value.toDouble();
        // With a number on the left, the right side is a full formula, so "GW>=400+50" compares
        // with 450.
        const double b = evaluateInto(right, vars, decimalSeparator, messages);
        bool r = false;
        if (op == QLatin1String(">="))
            r = a >= b;
        else if (op == QLatin1String("<="))
            r = a <= b;
        else if (op == QLatin1String("<>"))
            r = a != b;
        else if (op == QLatin1String("<"))
            r = a < b;
        else if (op == QLatin1String(">"))
            r = a > b;
        else
            r = a == b;
        return r ? 1 : 0;
    }
    if (l.Kind == TokenText && (op == QLatin1String("=") || op == QLatin1String("<>"))) {
        // The right word is looked up like the left one. An unknown word stands for itself, so a
        // name can be compared with a literal text, and case does not matter.
        const Formula_Token rt = GetLeftWord(right, vars);
        const bool equal = tokenText(l.Value).toUpper() == tokenText(rt.Value).toUpper();
        // Equal texts give 1 for "=" and 0 for "<>"; different texts give the reverse.
        return (op == QLatin1String("=")) == equal ? 1 : 0;
    }
    // Reached by an unknown word on the left, or by a text compared with an ordering operator. The
    // result is false and not -1, so the ELSE branch of the block is still taken.
    add(messages, AccessoryMessage::OperandError, tokenText(l.Value));
    return 0;
}

// Splits at the first AND, and at the first OR when there is no AND, then recurses to the right.
// Results are those of Calc_expresion. The search uses the upper-cased copy and the cuts use the
// original, which works because positions match.
int Logical_Calc(const QString& condition, const Formula_Vars& vars, QChar decimalSeparator,
                 AccessoryMessages* messages)
{
    const QString up = asciiUpper(condition);
    const qsizetype a = up.indexOf(QLatin1String(" AND "));
    if (a >= 0) {
        // The left piece may hold ORs of its own: A OR B AND C is (A OR B) AND C.
        const int l = Logical_Calc(condition.left(a), vars, decimalSeparator, messages);
        // Both halves are evaluated even when the first is already false, so the messages of both
        // reach the list. The 5 is the length of " AND ".
        const int r = Logical_Calc(condition.mid(a + 5), vars, decimalSeparator, messages);
        // One half that cannot be read spoils the whole condition, even if the other half would
        // decide it. Each level of the recursion adds its own message.
        if (l < 0 || r < 0) {
            add(messages, AccessoryMessage::LogicalError, condition);
            return -1;
        }
        return l == 1 && r == 1 ? 1 : 0;
    }
    const qsizetype o = up.indexOf(QLatin1String(" OR "));
    if (o >= 0) {
        QString left = condition.left(o);
        // The piece before the first OR holds neither AND nor OR, so it is a single comparison.
        const int l = Calc_expresion(left, vars, decimalSeparator, messages);
        const int r = Logical_Calc(condition.mid(o + 4), vars, decimalSeparator, messages);
        if (l < 0 || r < 0) {
            add(messages, AccessoryMessage::LogicalError, condition);
            return -1;
        }
        return l != 0 || r != 0 ? 1 : 0;
    }
    // A copy, because Calc_expresion strips the blanks from its argument.
    QString single = condition;
    return Calc_expresion(single, vars, decimalSeparator, messages);
}

QString CalcIFs(const QString& condition, const QString& block, const Formula_Vars& vars, QChar decimalSeparator,
                AccessoryMessages* messages)
{
    const QString up = asciiUpper(block);
    if (up.contains(QLatin1String("IF "))) {
        // Blocks do not nest. An inner IF drops the whole block, both branches included, before
        // the condition is evaluated.
        add(messages, AccessoryMessage::NestedIf);
        return kCrLf;
    }
    const int r = Logical_Calc(condition, vars, decimalSeparator, messages);
    const qsizetype e = up.indexOf(QLatin1String("ELSE\r\n"));
    // The search starts right behind the first ELSE, at its own line break, so a second ELSE on
    // the very next line is found too.
    if (e >= 0 && up.indexOf(QLatin1String("\r\nELSE"), e + 4) >= 0) {
        add(messages, AccessoryMessage::SecondElse);
        return kCrLf;
    }
    // For the block "A\r\nELSE\r\nB" the ELSE is at 3. True gives the three characters before it,
    // false gives what follows from 9 on, which is "B"; both get a closing line break.
    if (r == 1)
        return (e >= 0 ? block.left(e) : block) + kCrLf;
    if (r == 0)
        return e >= 0 ? block.mid(e + 6) + kCrLf : kCrLf;
    // The condition could not be read: neither branch is used, and not even a line break is
    // returned.
    return QString();
}

ResolvedAccessories SerchIFs(const QString& text, const Formula_Vars& vars, QChar decimalSeparator, bool checkGW)
{
    ResolvedAccessories out;
    const QString w = tidyLineBreaks(text);
    // Has the same length as w, so an index found in one is valid in the other. Keywords are
    // sought here, and output is cut from w.
    const QString wu = asciiUpper(w);
    bool gwSeen = false, gwTaken = false, gwZero = false;
    qsizetype pos = 0;
    while (pos < w.size()) {
        qsizetype p = w.indexOf(u'\r', pos);
        // A carriage return without a line feed behind it does not end a line.
        while (p >= 0 && (p + 1 >= w.size() || w.at(p + 1) != u'\n'))
            p = w.indexOf(u'\r', p + 1);
        const qsizetype lineEnd = p < 0 ? w.size() : p;
        const QStringView line = QStringView(w).mid(pos, lineEnd - pos);
        const QStringView lineUp = QStringView(wu).mid(pos, lineEnd - pos);
        // Moved on before the line is examined, so each continue below goes on with the next line.
        pos = p < 0 ? w.size() : p + 2;
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (lineUp.trimmed().startsWith(QLatin1String("IF "))) {
            // The ENDIF is searched from the line after the IF line on, so an
            // ENDIF right below the IF pairs with the next one further down.
            const qsizetype end = wu.indexOf(QLatin1String("\r\nENDIF"), pos);
            if (end < 0) {
                // The IF line alone is dropped. The lines after it are then read as ordinary ones,
                // and a leftover ELSE is reported as stray.
                add(&out.messages, AccessoryMessage::MissingEndif);
                continue;
            }
            const QString condition = trimmed.mid(3).toString();
            const QString block = w.mid(pos, end - pos);
            // The 7 is the length of "\r\nENDIF". The break behind the ENDIF is then read as an
            // empty line and skipped.
            pos = end + 7;
            const QString chosen = CalcIFs(condition, block, vars, decimalSeparator, &out.messages);
            out.text += chosen;
            // Without blanks, "GW > 50" and "GW>50" are recognised alike.
            QString bare = asciiUpper(condition);
            bare.remove(u' ');
            if (bare.contains(QLatin1String("GW>")) || bare.contains(QLatin1String("GW="))
                || bare.contains(QLatin1String("GW<"))) {
                gwSeen = true;
                // A branch counts as taken when it gave some text. Of two blocks for GW<50 and
                // GW>=50 one is enough, so the message below appears when none of the GW blocks
                // gave anything.
                if (!chosen.isEmpty() && chosen != kCrLf)
                    gwTaken = true;
                if (vars.GW == 0)
                    gwZero = true;
            }
            continue;
        }
        if (isStrayLine(lineUp)) {
            // The line is reported as it was written and left out of the result.
            add(&out.messages, AccessoryMessage::StrayLine, line.toString());
            continue;
        }
        out.text += line;
        out.text += kCrLf;
    }
    // The flag affects the messages and not the text. Each of the two is added at most once,
    // however many blocks test GW.
    if (checkGW) {
        if (gwSeen && !gwTaken)
            add(&out.messages, AccessoryMessage::GwNotTaken);
        if (gwZero)
            add(&out.messages, AccessoryMessage::GwZero);
    }
    return out;
}

Accessory_Qty GetAccesoriesCol_Count(QString& quantity, const Formula_Vars& vars, QChar decimalSeparator,
                                     AccessoryMessages* messages)
{
    Accessory_Qty q;
    // Upper-cased in the caller's string, so a small x separates count and length as well.
    quantity = quantity.toUpper();
    const qsizetype x = quantity.indexOf(u'X');
    if (x < 0) {
        const double v = evaluateInto(quantity, vars, decimalSeparator, messages);
        // Without an X the quantity is one piece of the given amount, kept to two decimals.
        q.Count = 1;
        q.Value = vx::vb::Round(v, 2);
        return q;
    }
    // "3X1200" gives a count of 3 and a value of 1200. Both sides are formulas of their own.
    QString countText = quantity.left(x);
    QString lengthText = quantity.mid(x + 1);
    const double a = evaluateInto(countText, vars, decimalSeparator, messages);
    const double b = evaluateInto(lengthText, vars, decimalSeparator, messages);
    // A negative side refuses the entry, and Count and Value keep their initial values.
    if (a < 0 || b < 0) {
        q.refused = true;
        add(messages, AccessoryMessage::NegativeQuantity, quantity);
        return q;
    }
    // Up to the next whole piece: 2.1 and 2.5 give 3.
    double whole = vx::vb::Round(a, 0);
    // Rounding may go down or up, so 1 is added only after it went down: 2.1 becomes 2 and then 3,
    // while 2.7 is 3 already.
    if (a > whole)
        whole += 1;
    // Written as a negated comparison so that a result that is not a number fails as well.
    // Converting such a value, or one above 2147483647, to a 32-bit integer would be undefined.
    if (!(whole <= double(std::numeric_limits<int32_t>::max()))) {
        if (messages)
            messages->append(AccessoryMessage{AccessoryMessage::RuntimeFailure,
                                              QStringLiteral("GetAccesoriesCol_Count"),
                                              FormulaMessage{FormulaMessage::FormulaFailure, QStringLiteral("Overflow")}});
        return q;
    }
    q.Count = int32_t(whole);
    // The length is kept to one decimal, unlike the two decimals of a plain amount.
    q.Value = vx::vb::Round(b, 1);
    return q;
}

}  // namespace vx::pricing
