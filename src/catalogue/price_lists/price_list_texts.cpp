/*
 * Finds a text by form and number, asking the program's callback first and then a table parsed
 * from the language file on first need. Parser and look-up must build the same key, such as
 * "main_form|95"; a text in neither place comes back empty.
 */
#include "catalogue/price_lists/price_list_texts.h"

#include "common/language_texts.h"

#include <QFile>
#include <QHash>

namespace vx::catalogue::price_lists {

namespace {

QString unescape(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Both characters of a pair are consumed at once, so an escaped backslash before an n
        // stays a backslash and an n; a lone backslash at the end is kept.
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            out += c == u'n' ? QStringLiteral("\r\n") : c == u't' ? QStringLiteral("\t") : QString(c);
        } else {
            out += s[i];
        }
    }
    return out;
}

// The shipped base texts of the windows these commands use.
const QHash<QString, QString>& baseTexts()
{
    // Built once per run: if the file cannot be opened, the table stays empty and is not tried
    // again.
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> t;
        QFile f(QString::fromLatin1(vx::common::kLanguageSource));
        if (!f.open(QIODevice::ReadOnly))
            return t;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (QString line : lines) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList cols = line.split(u'\t');
            if (cols.size() < 4)
                continue;
            const QString& form = cols.at(0);
            if (form != u"PriceLists" && form != u"Tests" && form != u"Main_form")
                continue;
            t.insert(form.toLower() + u'|' + cols.at(1), unescape(cols.at(3)));
        }
        return t;
    }();
    return texts;
}

}  // namespace

QString priceListText(const LangTextFn& langText, const QString& form, int number)
{
    QString t;
    if (langText)
        t = langText(form, number).trimmed();
    if (t.isEmpty())
        t = baseTexts().value(form.toLower() + u'|' + QString::number(number)).trimmed();
    return t;
}

}  // namespace vx::catalogue::price_lists
