#include "common/key_value_text.h"

#include "common/helpers.h"
#include "common/value_text.h"

namespace vx::common {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Removes every run of blanks directly before an "=".
void removeBlanksBeforeEquals(QString& text)
{
    if (!text.contains(QLatin1String(" =")))
        return;
    QString out;
    out.reserve(text.size());
    qsizetype pendingBlanks = 0;
    for (QChar c : text) {
        if (c == u' ') {
            ++pendingBlanks;
            continue;
        }
        if (c != u'=')
            out.append(QString(pendingBlanks, u' '));
        pendingBlanks = 0;
        out.append(c);
    }
    out.append(QString(pendingBlanks, u' '));
    text = std::move(out);
}

// The first line that begins with key followed by "=", without letter case;
// a line begins at the start of the text or after CR LF, and blanks or tabs
// in front of the key are passed over (texts typed by hand).
struct KeyLine {
    qsizetype lineStart = -1;  // -1: not found
    qsizetype keyPos = -1;
};

KeyLine findKeyLine(const QString& text, const QString& key)
{
    if (key.isEmpty())
        return {};
    const qsizetype k = key.size();
    qsizetype lineStart = 0;
    while (lineStart <= text.size()) {
        qsizetype p = lineStart;
        while (p < text.size() && (text.at(p) == u' ' || text.at(p) == u'\t'))
            ++p;
        if (p + k < text.size() && text.at(p + k) == u'=' &&
            QStringView(text).mid(p, k).compare(key, Qt::CaseInsensitive) == 0)
            return {lineStart, p};
        const qsizetype next = text.indexOf(kCrLf, lineStart);
        if (next < 0)
            return {};
        lineStart = next + 2;
    }
    return {};
}

// Each CR LF CR LF pair becomes one CR LF, in one left-to-right pass.
QString collapseLineEndPairs(const QString& s)
{
    static const QString pair = QStringLiteral("\r\n\r\n");
    if (!s.contains(pair))
        return s;
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        if (QStringView(s).mid(i, 4) == pair) {
            out += kCrLf;
            i += 4;
        } else {
            out += s[i];
            ++i;
        }
    }
    return out;
}

// ---- the exact form of a value: \" ... " ----

const QString kExactOpen = QStringLiteral("\\\"");

// Whether a value read off its line is in the exact form, and its value.
bool readExact(QStringView stored, QString& out)
{
    if (stored.size() < 3 || !stored.startsWith(kExactOpen) || !stored.endsWith(u'"'))
        return false;
    const QStringView body = stored.mid(2, stored.size() - 3);
    out.clear();
    out.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i == body.size())
            return false;
        switch (body[i].unicode()) {
        case u'\\': out += u'\\'; break;
        case u'r': out += u'\r'; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u's': out += u' '; break;
        default: return false;  // not ours: read as it stands
        }
    }
    return true;
}

// The value as readers return it: trimmed, and the exact form read.
QString storedValue(QStringView line)
{
    const QString trimmed = trimBlanks(line);
    QString exact;
    return readExact(trimmed, exact) ? exact : trimmed;
}

// Characters a plain line loses or changes.
bool plainLoses(const QString& v)
{
    return v.contains(u'\r') || v.contains(u'\n') || v.contains(u'\t') || v.startsWith(u' ') ||
           v.endsWith(u' ') || v.contains(QLatin1String(" ="));
}

QString exactForm(const QString& v)
{
    QString out = kExactOpen;
    out.reserve(v.size() + 8);
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u' ': {
            // Every blank of a run that ends at an "=" (the tidy step drops
            // the whole run).
            qsizetype j = i;
            while (j < v.size() && v[j] == u' ')
                ++j;
            out += j < v.size() && v[j] == u'=' ? QLatin1String("\\s") : QLatin1String(" ");
            break;
        }
        default: out += c;
        }
    }
    out += u'"';
    return out;
}

}  // namespace

QString VarValueText(const QVariant& value, VarValues form)
{
    const QString v = valueText(value).value_or(QString());
    if (form == VarValues::Exact && plainLoses(v))
        return exactForm(v);
    // A line end inside the value would start a line of its own.
    QString plain = v;
    plain.remove(u'\r');
    plain.remove(u'\n');
    // A plain value that readers would take for the exact form is written in it.
    QString read;
    if (readExact(trimBlanks(plain), read))
        return exactForm(plain);
    return plain;
}

QString VarGet(const QString& key, const QString& original)
{
    QString text = original;
    removeBlanksBeforeEquals(text);
    const qsizetype pos = findKeyLine(text, key).keyPos;
    if (pos < 0)
        return QString();
    const qsizetype valueStart = pos + key.size() + 1;
    qsizetype end = text.indexOf(kCrLf, valueStart);
    if (end < 0)
        end = text.size();  // the last line without CR LF after it
    return storedValue(QStringView(text).mid(valueStart, end - valueStart));
}

QString VarSet(const QString& key, const QVariant& value, const QString& original, VarValues form)
{
    QString text = original;
    text.remove(u'\t');
    removeBlanksBeforeEquals(text);
    QString head, tail;
    const KeyLine found = findKeyLine(text, key);
    if (found.lineStart >= 0) {
        // A key on a first line without CR LF before it is replaced in place,
        // so that VarGet returns the value set here.
        head = text.left(found.lineStart >= 2 ? found.lineStart - 2 : 0);
        const qsizetype lineEnd = text.indexOf(kCrLf, found.keyPos);
        if (lineEnd >= 0)
            tail = text.mid(lineEnd);
    } else {
        head = text;
    }
    QString result = head + kCrLf + key + u'=' + VarValueText(value, form) + kCrLf + tail;
    result = collapseLineEndPairs(result);
    if (!result.startsWith(kCrLf))
        result.prepend(kCrLf);
    if (!result.endsWith(kCrLf))
        result.append(kCrLf);
    return result;
}

QString VarRemove(const QString& key, const QString& asPassed)
{
    QString text = asPassed;
    removeBlanksBeforeEquals(text);
    const KeyLine found = findKeyLine(text, key);
    if (found.lineStart < 0)
        return asPassed;
    const qsizetype pos = found.lineStart;
    const qsizetype lineEnd = text.indexOf(kCrLf, found.keyPos);
    const QString result = lineEnd < 0 ? text.left(pos) : text.left(pos) + text.mid(lineEnd + 2);
    return trimBlanks(result);
}

namespace {

// The case-folded key; plain ASCII keys (nearly all) without the Unicode tables.
QString foldedKey(QStringView key)
{
    QString out(key.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c >= 0x80)
            return key.toString().toCaseFolded();
        o[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return out;
}

}  // namespace

QString VarOf(const VarLookup& table, const QString& key)
{
    return table.value(foldedKey(key));
}

std::optional<QString> VarFind(const VarLookup& table, const QString& key)
{
    const auto it = table.constFind(foldedKey(key));
    if (it == table.constEnd())
        return std::nullopt;
    return it.value();
}

VarLookup VarTable(const QString& original)
{
    QString text = original;
    removeBlanksBeforeEquals(text);
    VarLookup table;
    qsizetype lineStart = 0;
    while (lineStart <= text.size()) {
        qsizetype next = text.indexOf(kCrLf, lineStart);
        const qsizetype lineEnd = next < 0 ? text.size() : next;
        qsizetype p = lineStart;
        while (p < lineEnd && (text.at(p) == u' ' || text.at(p) == u'\t'))
            ++p;
        const qsizetype eq = text.indexOf(u'=', p);
        if (eq > p && eq < lineEnd) {
            QString key = foldedKey(QStringView(text).mid(p, eq - p));
            if (!table.contains(key))
                table.insert(key, storedValue(QStringView(text).mid(eq + 1, lineEnd - eq - 1)));
        }
        if (next < 0)
            break;
        lineStart = next + 2;
    }
    return table;
}

QString VarSetAll(const std::vector<std::pair<QString, QVariant>>& pairs, const QString& text, VarValues form)
{
    if (pairs.empty())
        return text;
    // The first VarSet brings the text to its tidy form. When that form has
    // no empty line, no tab and no blank before an "=", and no value brings
    // one, every later VarSet only replaces its key's line or appends one:
    // that is done on the lines at once. Otherwise key after key.
    QString first = VarSet(pairs.front().first, pairs.front().second, text, form);
    QList<QString> values;
    values.reserve(qsizetype(pairs.size()));
    bool lineWise = !first.contains(QLatin1String("\r\n\r\n")) && !first.contains(u'\t') &&
                    !first.contains(QLatin1String(" ="));
    for (size_t i = 1; i < pairs.size() && lineWise; ++i) {
        QString v = VarValueText(pairs[i].second, form);
        if (v.contains(u'\t') || v.contains(QLatin1String(" =")) || v.endsWith(u' ') ||
            pairs[i].first.isEmpty() || pairs[i].first.contains(u'\t') || pairs[i].first.contains(u' '))
            lineWise = false;
        values << v;
    }
    if (!lineWise) {
        QString out = first;
        for (size_t i = 1; i < pairs.size(); ++i)
            out = VarSet(pairs[i].first, pairs[i].second, out, form);
        return out;
    }
    // first starts and ends with CR LF: the lines between.
    QList<QString> lines = first.mid(2, first.size() - 4).split(kCrLf);
    if (first.size() <= 4)
        lines.clear();
    QHash<QString, qsizetype> lineOf;
    auto keyOf = [](const QString& line) -> QString {
        qsizetype p = 0;
        while (p < line.size() && line.at(p) == u' ')
            ++p;
        const qsizetype eq = line.indexOf(u'=', p);
        return eq > p ? line.mid(p, eq - p).toCaseFolded() : QString();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString k = keyOf(lines[i]);
        if (!k.isEmpty() && !lineOf.contains(k))
            lineOf.insert(k, i);
    }
    for (size_t i = 1; i < pairs.size(); ++i) {
        const QString& key = pairs[i].first;
        const QString line = key + u'=' + values[qsizetype(i) - 1];
        const QString folded = key.toCaseFolded();
        const auto it = lineOf.constFind(folded);
        if (it != lineOf.constEnd()) {
            lines[it.value()] = line;
        } else {
            lineOf.insert(folded, lines.size());
            lines << line;
        }
    }
    return kCrLf + lines.join(kCrLf) + kCrLf;
}

}  // namespace vx::common
