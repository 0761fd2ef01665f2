#include "common/standard_text.h"

namespace vx::common {

namespace {

bool isBlank(QStringView s)
{
    for (QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

// Objects whose sections sit directly in the object's block. F28B20 to
// F30B20 are asked for by the standards application but never written;
// both readers treat them like the other beam kinds.
bool isLeafless(const QString& tag)
{
    static const char* const tags[] = {"B0", "B10", "G11B10", "B20"};
    for (const char* t : tags)
        if (tag == QLatin1String(t))
            return true;
    if (tag.size() == 6 && tag.startsWith(u'F') && tag.endsWith(QLatin1String("B20"))) {
        bool ok = false;
        const int kind = tag.mid(1, 2).toInt(&ok);
        return ok && tag[1].isDigit() && kind >= 21 && kind <= 30;
    }
    return false;
}

// The text between "<key>" and the following "</key>", or a null view.
QStringView block(QStringView text, const QString& key, bool* found)
{
    const QString open = u'<' + key + u'>';
    const QString close = QStringLiteral("</") + key + u'>';
    *found = false;
    const qsizetype p = text.indexOf(open);
    if (p < 0)
        return {};
    const QStringView rest = text.mid(p + open.size());
    const qsizetype q = rest.indexOf(close);
    if (q < 0)
        return {};
    *found = true;
    return rest.left(q);
}

}  // namespace

QString GetDataTxtStandard(const QString& text, const QString& tag, const QString& section, int n)
{
    if (isBlank(text))
        return QString();
    bool found = false;
    const QStringView object = block(text, tag, &found);
    if (!found || isBlank(object))
        return QString();
    if (isLeafless(tag)) {
        const QStringView data = block(object, section + tag, &found);
        return found ? data.toString() : QString();
    }
    const QString leafKey = u'C' + QString::number(n) + tag;
    const QStringView leaf = block(object, leafKey, &found);
    if (!found)
        return QString();
    const QStringView data = block(leaf, section + leafKey, &found);
    return found ? data.toString() : QString();
}

bool GetDataTxtStandardTag(const QString& text, const QString& tag, const QString& section, int n)
{
    if (isBlank(text))
        return false;
    const QString key = isLeafless(tag)
        ? QString(u'<' + section + tag + u'>')
        : QString(u'<' + section + u'C' + QString::number(n) + tag + u'>');
    return text.contains(key);
}

}  // namespace vx::common
