/*
 * Turns plain strings into ODF text markup and back, and supplies the namespaces, package manifest
 * and millimetre lengths that go with it. appendText and readText mirror each other: blanks that
 * ODF would collapse go out as text:s elements and come back as counted blanks. On the way in,
 * each count is charged to a BlankBudget that the caller owns and passes along, so one budget can
 * span many cells. An unreadable length becomes 0, not an error.
 */
#include "platform/office/odf_common.h"

#include "platform/office/office_error.h"
#include "platform/office/xml_util.h"

#include <algorithm>
#include <vector>

#include <QRegularExpression>

namespace vx::office::odf {

// The attributes are appended without a look at what the root already has, so this should run once
// per root; beginPart does that. manifest leaves it out, because its root declares only the
// manifest namespace.
void declareNamespaces(pugi::xml_node root)
{
    static const char* const ns[][2] = {
        {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
        {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
        {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
        {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
        {"xmlns:draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
        {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
        {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
        {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
        {"xmlns:meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
        {"xmlns:number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
        {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
    };
    for (const auto& n : ns)
        root.append_attribute(n[0]) = n[1];
    root.append_attribute("office:version") = "1.2";
}

void appendText(pugi::xml_node parent, const QString& rawText)
{
    const QString text = xml::xmlSafe(rawText);
    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty())
            parent.append_child(pugi::node_pcdata).set_value(pending.toUtf8().constData());
        pending.clear();
    };
    bool afterBlankOrStart = true;   // a blank here would be collapsed
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char(' ')) {
            // A blank at the very end or ahead of a line feed would be dropped on reading, so it
            // becomes text:s even when it stands alone: "a " gives "a" and one text:s.
            const bool last = i + 1 == text.size() || text[i + 1] == QLatin1Char('\n');
            if (!afterBlankOrStart && !last) {
                pending += ch;
                afterBlankOrStart = true;
                continue;
            }
            // Only the first blank of a run may stay a character. For "a   b" the pending text is
            // "a " and the other two blanks become one text:s with a count of 2.
            qsizetype run = 0;
            while (i + run < text.size() && text[i + run] == QLatin1Char(' '))
                ++run;
            flush();
            pugi::xml_node s = parent.append_child("text:s");
            if (run > 1)
                s.append_attribute("text:c") = int(run);
            // The loop's own ++i then lands on the first character after the run.
            i += run - 1;
            afterBlankOrStart = true;
        } else if (ch == QLatin1Char('\t')) {
            flush();
            parent.append_child("text:tab");
            afterBlankOrStart = true;
        } else if (ch == QLatin1Char('\n')) {
            flush();
            parent.append_child("text:line-break");
            afterBlankOrStart = true;
        } else if (ch == QLatin1Char('\r')) {
            // CR has no place in ODF text; a CR LF pair is one line end.
            if (!(i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))) {
                flush();
                parent.append_child("text:line-break");
                afterBlankOrStart = true;
            }
        } else {
            pending += ch;
            afterBlankOrStart = false;
        }
    }
    flush();
}

void BlankBudget::take(qint64 count)
{
    // Subtracting first lets a file use the limit exactly: m_left may reach 0 but not go below it.
    m_left -= count;
    if (m_left < 0)
        throw OfficeError(QStringLiteral("it holds more than %1 counted blanks").arg(limits::kMaxCountedBlanks));
}

int blankCount(const pugi::xml_node& s, BlankBudget& budget)
{
    const long long c = xml::attr(s, "c") ? xml::attr(s, "c").as_llong() : 1;
    // A missing count means 1, and 0 or a negative count is raised to 1. The upper bound is one
    // past the limit, so a huge count is cut down yet still makes take throw.
    const int count = int(std::clamp<long long>(c, 1, limits::kMaxCountedBlanks + 1));
    budget.take(count);
    return count;
}

// Spans may nest as deep as a file likes: walked with a list of where to go
// on, never by recursion.
static void collect(const pugi::xml_node& paragraph, QString& out, BlankBudget& budget)
{
    std::vector<pugi::xml_node> resume;
    pugi::xml_node c = paragraph.first_child();
    for (;;) {
        if (!c) {
            // A null c means the end of a level. The walk goes on where the enclosing span left
            // off, and ends when no level is waiting.
            if (resume.empty())
                return;
            c = resume.back();
            resume.pop_back();
            continue;
        }
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            out += QString::fromUtf8(c.value());
        } else if (xml::is(c, "s")) {
            // blankCount charges the budget before the string is built, so an excessive count
            // throws before memory is taken for it.
            out += QString(blankCount(c, budget), QLatin1Char(' '));
        } else if (xml::is(c, "tab")) {
            out += QLatin1Char('\t');
        } else if (xml::is(c, "line-break")) {
            out += QLatin1Char('\n');
        } else if ((xml::is(c, "span") || xml::is(c, "a")) && c.first_child()) {
            // The pushed sibling may be null; the loop then simply pops again, so several spans
            // ending at once need no special case.
            resume.push_back(c.next_sibling());
            c = c.first_child();
            continue;
        }
        c = c.next_sibling();
    }
}

QString readText(const pugi::xml_node& paragraph, BlankBudget& budget)
{
    QString out;
    collect(paragraph, out, budget);
    return out;
}

QString readParagraphs(const pugi::xml_node& parent, BlankBudget& budget)
{
    // Only direct p and h children count. An empty paragraph keeps its place as an empty line, and
    // an element without paragraphs gives an empty string.
    QStringList lines;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (xml::is(c, "p") || xml::is(c, "h"))
            lines << readText(c, budget);
    return lines.join(QLatin1Char('\n'));
}

pugi::xml_node beginPart(pugi::xml_document& doc, const char* rootName)
{
    pugi::xml_node root = xml::beginPart(doc, rootName);
    declareNamespaces(root);
    return root;
}

QByteArray manifest(const QString& packageMediaType, const QList<QPair<QString, QString>>& entries)
{
    pugi::xml_document doc;
    pugi::xml_node root = xml::beginPart(doc, "manifest:manifest");
    root.append_attribute("xmlns:manifest") = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
    root.append_attribute("manifest:version") = "1.2";
    auto add = [&](const QString& path, const QString& type) {
        pugi::xml_node e = root.append_child("manifest:file-entry");
        e.append_attribute("manifest:full-path") = path.toUtf8().constData();
        if (path == QLatin1String("/"))
            e.append_attribute("manifest:version") = "1.2";
        e.append_attribute("manifest:media-type") = type.toUtf8().constData();
    };
    // The "/" entry stands for the package itself, so it takes the package's media type, and add
    // gives it a version.
    add(QStringLiteral("/"), packageMediaType);
    for (const auto& [path, type] : entries)
        add(path, type);
    return xml::serialize(doc);
}

double lengthToMm(const QString& length)
{
    // Units are case-sensitive, and "50%", "1e3" or an empty string do not match and so give 0.
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?[0-9]*\\.?[0-9]+)\\s*(cm|mm|in|inch|pt|pc|px)?\\s*$"));
    auto m = re.match(length);
    if (!m.hasMatch())
        return 0;
    double v = m.captured(1).toDouble();
    const QString u = m.captured(2);
    if (u == QLatin1String("cm"))
        return v * 10;
    if (u == QLatin1String("in") || u == QLatin1String("inch"))
        return v * 25.4;
    // 12pt is 12 * 25.4 / 72, about 4.233 mm.
    if (u == QLatin1String("pt"))
        return v * 25.4 / 72;
    if (u == QLatin1String("pc"))
        return v * 25.4 / 6;
    if (u == QLatin1String("px"))
        return v * 25.4 / 96;
    // Reached for mm and for a bare number, which is taken as millimetres.
    return v;
}

QString mm(double value)
{
    // QString::number does not follow the locale, so the decimal mark is a point: 12.3456 gives
    // "12.346mm".
    return QString::number(value, 'f', 3) + QStringLiteral("mm");
}

}  // namespace vx::office::odf
