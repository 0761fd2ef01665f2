/*
 * Turns texts into what the converters need: numbers, message texts, key=value entries and the kit
 * lines of accessory texts. The message table is parsed on first use and then kept, while kitsOf
 * reads the kit names into a test function that both accessory walkers take as a parameter. Both
 * walkers draw their lines from takeLine, so they agree on what a line is and of what kind. Some
 * functions rewrite the QString they are given, so a caller that still needs its text must pass a
 * copy.
 */
#include "converter/functions.h"

#include "common/language_texts.h"
#include "common/val_num.h"
#include "database/structure_source.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace vx::converter {

double StrToDbl(QString& text, QChar decimalSeparator)
{
    // Any separator but a comma counts as a point: "1.5" becomes "1,5" for a comma, "1,5" becomes
    // "1.5" otherwise.
    if (decimalSeparator == u',')
        text.replace(u'.', u',');
    else
        text.replace(u',', u'.');
    return vx::common::ValNum(QVariant(text));
}

double StrToDbl(QString& text)
{
    return StrToDbl(text, vx::vb::decimalSeparator());
}

namespace {

// \n becomes CR LF and \t a tab; before any other character the backslash is dropped, and a lone
// one at the end is kept.
QString unescape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'\\' && i + 1 < s.size()) {
            const QChar c = s.at(++i);
            if (c == u'n')
                out += QStringLiteral("\r\n");
            else if (c == u't')
                out += u'\t';
            else
                out += c;
        } else {
            out += s.at(i);
        }
    }
    return out;
}

const QHash<QString, QString>& shippedTexts()
{
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> out;
        QString source;
        QFile res(QString::fromLatin1(vx::common::kLanguageSource));
        if (res.open(QIODevice::ReadOnly))
            source = QString::fromUtf8(res.readAll());
        else
            source = vx::database::builtInDataFile(QStringLiteral("lang/languages.tsv"));
        for (const QString& line : source.split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList cols = line.split(u'\t');
            // Columns 0, 1 and 3 are used, so a shorter line is skipped.
            if (cols.size() < 4)
                continue;
            // The U+001F between form and number keeps the pairs apart: form "a1" with 2 and form
            // "a" with 12 would otherwise share a key. Of two lines with the same pair the later
            // wins.
            out.insert(cols.at(0).toCaseFolded() + u'\x1f' + cols.at(1).trimmed(), unescape(cols.at(3)));
        }
        return out;
    }();
    return texts;
}

}  // namespace

QString GetLangMsg(const QString& formId, int msgId)
{
    if (formId.isEmpty() || msgId <= 0)
        return QString();
    return shippedTexts().value(formId.toCaseFolded() + u'\x1f' + QString::number(msgId));
}

QString GetVarValue(QString& key, QString& text)
{
    text.remove(u' ');
    text.remove(u'\t');
    key = key.toLower();
    text = text.toLower();
    if (key.isEmpty())
        return QString();
    // A key on the first line counts too: look in the text as if it began a line.
    const QString lines = QStringLiteral("\r\n") + text;
    // The line break in front keeps a key from matching the end of a longer one: "b" is not found
    // in "ab=1".
    const qsizetype at = lines.indexOf(QStringLiteral("\r\n") + key + u'=');
    if (at < 0)
        return QString();
    // Steps over the CR LF, the key and the "=": key "ab" found at 0 has its value at 0 + 2 + 2 +
    // 1 = 5.
    const qsizetype valueStart = at + 2 + key.size() + 1;
    const qsizetype end = lines.indexOf(QStringLiteral("\r\n"), valueStart);
    return end < 0 ? lines.mid(valueStart) : lines.mid(valueStart, end - valueStart);
}

QString Extract_ID(const QString& code)
{
    if (code.trimmed().isEmpty())
        return QString();
    const qsizetype p = code.indexOf(u'(');
    return p < 0 ? code : code.left(p);
}

KitTest kitsOf(vx::db::Database& source)
{
    // Read once; names compare without letter case, as the former engine's search did.
    QSet<QString> names;
    auto rs = source.openRecordset(QStringLiteral("SELECT Kit_name FROM Kits"), vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        if (!rs->value(0).isNull())
            names.insert(rs->value(0).toString().toCaseFolded());
    // The test holds its own set of names, so it neither queries the source again nor depends on
    // the recordset.
    return [names](const QString& id) { return names.contains(id.toCaseFolded()); };
}

namespace {

enum class LineKind { Blank, Control, NoEquals, Item };

struct WalkedLine {
    QString text;
    LineKind kind = LineKind::Blank;
    QString id;  // items: the id of the name
};

bool takeLine(QString& w, WalkedLine& out)
{
    if (w.isEmpty())
        return false;
    // One pass takes one space per line break, hence the loops: three spaces after a break need
    // three passes.
    while (w.contains(QStringLiteral("\r\n ")))
        w.replace(QStringLiteral("\r\n "), QStringLiteral("\r\n"));
    while (w.contains(QStringLiteral(" \r\n")))
        w.replace(QStringLiteral(" \r\n"), QStringLiteral("\r\n"));
    const qsizetype br = w.indexOf(QStringLiteral("\r\n"));
    if (br >= 0) {
        out.text = w.left(br);
        w = w.mid(br + 2);
    } else {
        out.text = w;
        w.clear();
    }
    // Control words are tested before the "=", so "IF a=1" is a control line and no item.
    const QString upper = out.text.trimmed().toUpper();
    out.id.clear();
    if (out.text.trimmed().isEmpty())
        out.kind = LineKind::Blank;
    else if (upper.startsWith(QStringLiteral("IF ")) || upper.startsWith(QStringLiteral("ELSE"))
             || upper.startsWith(QStringLiteral("ENDIF")))
        out.kind = LineKind::Control;
    else if (!out.text.contains(u'='))
        out.kind = LineKind::NoEquals;
    else {
        out.kind = LineKind::Item;
        out.id = Extract_ID(out.text.left(out.text.indexOf(u'=')).trimmed());
    }
    return true;
}

}  // namespace

QString GetKitOfAccess(const QString& accessories, const QString& mark, const KitTest& isKit)
{
    QString w = accessories;
    QString found;
    WalkedLine line;
    // The walk goes on after a hit, so a later kit line replaces an earlier one.
    while (takeLine(w, line))
        if (line.kind == LineKind::Item && isKit(line.id))
            found = line.id;
    if (found.isEmpty())
        return found;
    found.replace(QStringLiteral("1k"), mark, Qt::CaseSensitive);
    found.replace(QStringLiteral("2k"), mark, Qt::CaseSensitive);
    return found;
}

QString DeleteKitsOfAccess(QString& accessories, const KitTest& isKit)
{
    QString result;
    WalkedLine line;
    while (takeLine(accessories, line)) {
        // Control lines stay even when the kit lines between them go, so an IF keeps its ENDIF.
        if (line.kind == LineKind::Control || (line.kind == LineKind::Item && !isKit(line.id)))
            result += line.text + QStringLiteral("\r\n");
    }
    return result;
}

}  // namespace vx::converter
