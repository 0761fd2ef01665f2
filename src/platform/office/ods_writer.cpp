/*
 * Writes a Workbook as an .ods package. OdsWriter builds the styles as a pugi tree but streams the
 * sheets as XML text through XmlStream, then splices that text into the serialized tree at a mark.
 * Columns, rows, cells and pictures ask for their style while they are written, and a style is
 * created on first request, so the tree can be serialized only after the last sheet. writeSheet
 * gathers and orders the places a sheet uses, and writeCell emits one of them. Pictures are
 * collected on the way and enter the package and its manifest at the end.
 */
#include "platform/office/workbook_io.h"

#include "platform/office/odf_common.h"
#include "platform/office/sheet_font.h"
#include "platform/office/office_error.h"
#include "platform/office/xml_util.h"
#include "platform/office/zip_package.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace vx::office {
namespace {

// Column widths are kept in character widths, as the Microsoft suite counts
// them; a character width is about 7 pixels plus 5 pixels of margin at 96 dpi.
double charsToMm(double chars) { return (chars * 7.0 + 5.0) * 25.4 / 96.0; }

// Serves both as the mimetype entry and as the manifest's type for the package, which have to
// agree; the reader compares the first with the same text.
constexpr const char* kOdsType = "application/vnd.oasis.opendocument.spreadsheet";

// Where the streamed sheets go in the serialized content part.
constexpr const char* kBodyMark = "\x7f" "vx-sheets" "\x7f";

// The sheets are written straight as XML text: a document tree of every
// cell first cost more than the rest of the file.
class XmlStream {
public:
    // Holds UTF-8 bytes. write uses it directly, to reserve space and to splice the finished
    // sheets into the content part.
    QByteArray out;

    // Leaves the start tag unfinished: attr calls may follow, then endStart or endEmpty has to end
    // it. The stream keeps no record of open elements, so the order and the matching close calls
    // rest with the caller.
    void open(const char* name)
    {
        out += '<';
        out += name;
    }
    // Only the value is escaped. The name goes out as it is, so it has to be a valid XML name
    // already.
    void attr(const char* name, const char* value)
    {
        out += ' ';
        out += name;
        out += "=\"";
        escape(value, qsizetype(std::strlen(value)), true);
        out += '"';
    }
    void attr(const char* name, const QByteArray& value)
    {
        out += ' ';
        out += name;
        out += "=\"";
        escape(value.constData(), value.size(), true);
        out += '"';
    }
    void attr(const char* name, const QString& value) { attr(name, value.toUtf8()); }
    // Digits and a minus sign need no escaping.
    void attr(const char* name, int value)
    {
        out += ' ';
        out += name;
        out += "=\"";
        out += QByteArray::number(value);
        out += '"';
    }
    void endStart() { out += '>'; }
    void endEmpty() { out += "/>"; }
    void close(const char* name)
    {
        out += "</";
        out += name;
        out += '>';
    }
    void empty(const char* name)
    {
        open(name);
        endEmpty();
    }
    void text(const QString& t)
    {
        const QByteArray u = t.toUtf8();
        escape(u.constData(), u.size(), false);
    }

    // A paragraph's text as the ODF text model holds it: runs of blanks,
    // tabs and line ends as elements (as odf::appendText writes them). In a
    // cell's own text a tab and a lone CR stay characters: Calc drops the
    // tab and line-break elements of a cell when it opens the file (and
    // writes such characters back as it found them), while a comment keeps
    // the elements and loses the characters.
    enum class Breaks { Elements, CellCharacters };
    // Where odf::appendText collects characters, this keeps a window into t, from pendingFrom up
    // to pendingTo, and writes it in one piece when an element has to come between. For "a  b" the
    // window is "a ", then one text:s follows, then the window restarts and ends as "b".
    void paragraphText(const QString& rawText, Breaks breaks = Breaks::Elements)
    {
        const bool characters = breaks == Breaks::CellCharacters;
        const QString t = xml::xmlSafe(rawText);
        qsizetype pendingFrom = 0, pendingTo = 0;  // a run of plain characters
        // flush does not move the window, so inside the loop a restart has to follow each flush,
        // or the same text would be written twice.
        auto flush = [&] {
            if (pendingTo > pendingFrom)
                text(t.mid(pendingFrom, pendingTo - pendingFrom));
        };
        auto restart = [&](qsizetype at) { pendingFrom = pendingTo = at; };
        bool afterBlankOrStart = true;  // a blank here would be collapsed
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar ch = t[i];
            if (ch == QLatin1Char(' ')) {
                // A blank at the end or ahead of a line feed would be lost on reading, so it
                // becomes text:s even when single.
                const bool last = i + 1 == t.size() || t[i + 1] == QLatin1Char('\n');
                if (!afterBlankOrStart && !last) {
                    pendingTo = i + 1;
                    afterBlankOrStart = true;
                    continue;
                }
                qsizetype run = 0;
                while (i + run < t.size() && t[i + run] == QLatin1Char(' '))
                    ++run;
                flush();
                open("text:s");
                if (run > 1)
                    attr("text:c", int(run));
                endEmpty();
                i += run - 1;
                // i now stands on the last blank of the run, so the next window opens one further.
                restart(i + 1);
                afterBlankOrStart = true;
            } else if (ch == QLatin1Char('\t') && characters) {
                // The tab joins the window as a plain character, but a blank right after it would
                // still be collapsed, hence the flag.
                pendingTo = i + 1;
                afterBlankOrStart = true;
            } else if (ch == QLatin1Char('\t')) {
                flush();
                empty("text:tab");
                restart(i + 1);
                afterBlankOrStart = true;
            } else if (ch == QLatin1Char('\n')) {
                flush();
                empty("text:line-break");
                restart(i + 1);
                afterBlankOrStart = true;
            } else if (ch == QLatin1Char('\r') && characters && !(i + 1 < t.size() && t[i + 1] == QLatin1Char('\n'))) {
                pendingTo = i + 1;  // written as a character reference
                afterBlankOrStart = true;
            } else if (ch == QLatin1Char('\r')) {
                // CR has no place in ODF text; a CR LF pair is one line end.
                flush();
                // Ahead of a line feed the CR is only dropped; the line feed writes the break on
                // the next turn.
                if (!(i + 1 < t.size() && t[i + 1] == QLatin1Char('\n')))
                    empty("text:line-break");
                restart(i + 1);
                afterBlankOrStart = true;
            } else {
                pendingTo = i + 1;
                afterBlankOrStart = false;
            }
        }
        flush();
    }

private:
    // Copies untouched stretches whole; from is the first byte not yet written. "a<b" appends "a",
    // then the reference for the bracket, then "b". Working on bytes suits UTF-8, since every byte
    // of a multi-byte character lies above the ASCII range and matches no case.
    void escape(const char* p, qsizetype n, bool inAttribute)
    {
        qsizetype from = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char* rep = nullptr;
            switch (p[i]) {
            case '&': rep = "&amp;"; break;
            case '<': rep = "&lt;"; break;
            case '>': rep = "&gt;"; break;
            case '"': rep = inAttribute ? "&quot;" : nullptr; break;
            // An XML parser turns a raw tab or line feed inside an attribute into a blank; written
            // as references they survive.
            case '\t': rep = inAttribute ? "&#9;" : nullptr; break;
            case '\n': rep = inAttribute ? "&#10;" : nullptr; break;
            // A raw CR would reach the reader as a line feed, so it is written as a reference in
            // element text too.
            case '\r': rep = "&#13;"; break;
            default: break;
            }
            if (!rep)
                continue;
            out.append(p + from, i - from);
            out += rep;
            from = i + 1;
        }
        out.append(p + from, n - from);
    }
};

// A number as the cell's value (shortest text that reads back the same) and
// as shown (up to 15 significant digits, with the given decimal separator).
// Both are one text whenever the shortest form is plain and has at most 15
// digits, as for most numbers, but for the separator.
void numberTexts(double v, QChar separator, QByteArray* value, QString* shown)
{
    const QString shortest = QString::number(v, 'g', QLocale::FloatingPointShortest);
    *value = shortest.toLatin1();
    // The sum 0.1 + 0.2 has the shortest form 0.30000000000000004, 18 digits with the leading
    // zero, so it is shown with 15 significant digits as 0.3 while the value keeps them all.
    int digits = 0;
    bool plain = true;
    for (QChar c : shortest) {
        if (c.isDigit())
            ++digits;
        else if (c != QLatin1Char('.') && c != QLatin1Char('-'))
            plain = false;  // an exponent, inf or nan
    }
    *shown = plain && digits <= 15 ? shortest : QString::number(v, 'g', 15);
    // Only the shown text takes the separator: with a comma, 1234.5 is stored as "1234.5" and
    // shown as "1234,5".
    shown->replace(u'.', separator);
}

// Good for one write: styles, names and picture numbers pile up in the members and are not reset,
// and m_styles points into a document that lives only while write runs. The workbook is held by
// reference, so it has to outlive the writer.
class OdsWriter {
public:
    explicit OdsWriter(const Workbook& book) : m_book(book) {}

    void write(const QString& path)
    {
        if (m_book.sheetCount() == 0)
            throw OfficeError(QStringLiteral("A workbook without sheets cannot be saved"));
        // Every picture is decoded as a trial before any sheet is streamed. One that does not
        // decode refuses the whole workbook, and the error names its sheet.
        for (int i = 0; i < m_book.sheetCount(); ++i)
            for (const SheetPicture& p : m_book.sheet(i).pictures())
                if (QImage::fromData(p.png).isNull())
                    throw OfficeError(QStringLiteral("Sheet \"%1\": a picture is no image").arg(m_book.sheet(i).name()));
        pugi::xml_document doc;
        pugi::xml_node root = odf::beginPart(doc, "office:document-content");
        m_styles = root.append_child("office:automatic-styles");
        pugi::xml_node sheetsNode = root.append_child("office:body").append_child("office:spreadsheet");
        // Holds the place of the tables. The mark has no character that XML escapes, so it can be
        // found again as the same bytes after serializing.
        sheetsNode.append_child(pugi::node_pcdata).set_value(kBodyMark);
        qsizetype cells = 0;
        for (int i = 0; i < m_book.sheetCount(); ++i)
            cells += qsizetype(m_book.sheet(i).cells().size());
        m_body.out.reserve(cells * 80 + 4096);  // about what a cell takes: one allocation
        // Has to come before serialize, because writing the sheets is what fills the automatic
        // styles.
        for (int i = 0; i < m_book.sheetCount(); ++i)
            writeSheet(m_book.sheet(i));
        // The styles the cells asked for come first in the part, the sheets
        // in place of the mark (the last one: styles hold the codes users gave).
        QByteArray content = xml::serialize(doc);
        const qsizetype mark = content.lastIndexOf(kBodyMark);
        if (mark < 0)
            throw OfficeError(QStringLiteral("The sheets could not be placed in the workbook"));
        // The streamed text is markup already, so it goes in after serializing; set as a value in
        // the tree it would be escaped a second time.
        content.replace(mark, qsizetype(std::strlen(kBodyMark)), m_body.out);
        // content holds the sheets now, so this copy is let go before the package is built.
        m_body.out.clear();

        ZipWriter zip;
        // ODF wants mimetype as the first entry of the package, and uncompressed, so this call has
        // to stay ahead of the others.
        zip.add(QStringLiteral("mimetype"), kOdsType, false);
        zip.add(QStringLiteral("content.xml"), content);
        zip.add(QStringLiteral("styles.xml"), stylesXml());
        zip.add(QStringLiteral("meta.xml"), metaXml(m_book.created.isValid() ? m_book.created : QDateTime::currentDateTime()));
        QList<QPair<QString, QString>> entries{{QStringLiteral("content.xml"), QStringLiteral("text/xml")},
                                               {QStringLiteral("styles.xml"), QStringLiteral("text/xml")},
                                               {QStringLiteral("meta.xml"), QStringLiteral("text/xml")}};
        // writeCell filled this list while the sheets were written, under the same names that the
        // cells link to.
        for (const auto& [name, bytes] : m_pictures) {
            zip.add(name, bytes, false);
            entries.append({name, QStringLiteral("image/png")});
        }
        // Comes last because entries has to list the pictures as well.
        zip.add(QStringLiteral("META-INF/manifest.xml"), odf::manifest(QString::fromLatin1(kOdsType), entries));
        zip.save(path);
    }

private:
    // The default-style covers cells that name no style of their own. The style called Default is
    // the parent that cellStyle gives to its styles, so the name has to be the same in both
    // places.
    static QByteArray stylesXml()
    {
        pugi::xml_document doc;
        pugi::xml_node root = odf::beginPart(doc, "office:document-styles");
        // The font the column widths are measured for, named, so that the
        // office program does not draw the cells in another.
        const QByteArray font = kSheetFontName.toUtf8();
        pugi::xml_node face = root.append_child("office:font-face-decls").append_child("style:font-face");
        face.append_attribute("style:name") = font.constData();
        // The family name is put in single quotes, so that a font name with blanks stays one name.
        face.append_attribute("svg:font-family") = QByteArray("'" + font + "'").constData();
        face.append_attribute("style:font-family-generic") = "swiss";
        face.append_attribute("style:font-pitch") = "variable";
        pugi::xml_node styles = root.append_child("office:styles");
        pugi::xml_node def = styles.append_child("style:default-style");
        def.append_attribute("style:family") = "table-cell";
        pugi::xml_node text = def.append_child("style:text-properties");
        text.append_attribute("style:font-name") = font.constData();
        text.append_attribute("fo:font-size") = QByteArray(QByteArray::number(kSheetFontPt) + "pt").constData();
        pugi::xml_node named = styles.append_child("style:style");
        named.append_attribute("style:name") = "Default";
        named.append_attribute("style:family") = "table-cell";
        return xml::serialize(doc);
    }

    // The date goes out in ISO form; write passes the current time when the workbook has no valid
    // creation date.
    static QByteArray metaXml(const QDateTime& created)
    {
        pugi::xml_document doc;
        pugi::xml_node root = odf::beginPart(doc, "office:document-meta");
        pugi::xml_node meta = root.append_child("office:meta");
        meta.append_child("meta:generator").text() = "Vexlan";
        meta.append_child("meta:creation-date").text() = created.toString(Qt::ISODate).toUtf8().constData();
        return xml::serialize(doc);
    }

    // Returns the name of the style for this width and makes it on first use. The key has the same
    // three decimals that odf::mm writes, so widths that would look alike in the file share a
    // style, and the "o" keeps an optimal 20.000 apart from a plain one. Names count up from co1
    // by the size of the map, which stays unique because no entry is removed.
    QString columnStyle(double widthMm, bool optimal)
    {
        const QString key = QString::number(widthMm, 'f', 3) + (optimal ? QStringLiteral("o") : QString());
        auto it = m_columnStyles.find(key);
        if (it != m_columnStyles.end())
            return it->second;
        const QString name = QStringLiteral("co%1").arg(m_columnStyles.size() + 1);
        pugi::xml_node s = m_styles.append_child("style:style");
        s.append_attribute("style:name") = name.toUtf8().constData();
        s.append_attribute("style:family") = "table-column";
        pugi::xml_node p = s.append_child("style:table-column-properties");
        p.append_attribute("fo:break-before") = "auto";
        p.append_attribute("style:column-width") = odf::mm(widthMm).toUtf8().constData();
        if (optimal)
            p.append_attribute("style:use-optimal-column-width") = "true";
        m_columnStyles[key] = name;
        return name;
    }

    // Works as columnStyle does, with the key doubling as the written height: 15 gives "15.000pt".
    QString rowStyle(double heightPt)
    {
        const QString key = QString::number(heightPt, 'f', 3);
        auto it = m_rowStyles.find(key);
        if (it != m_rowStyles.end())
            return it->second;
        const QString name = QStringLiteral("ro%1").arg(m_rowStyles.size() + 1);
        pugi::xml_node s = m_styles.append_child("style:style");
        s.append_attribute("style:name") = name.toUtf8().constData();
        s.append_attribute("style:family") = "table-row";
        pugi::xml_node p = s.append_child("style:table-row-properties");
        p.append_attribute("style:row-height") = (key + QStringLiteral("pt")).toUtf8().constData();
        // Marks the height as fixed; the reader drops the height of a row style that is flagged as
        // optimal.
        p.append_attribute("style:use-optimal-row-height") = "false";
        m_rowStyles[key] = name;
        return name;
    }

    // An ODF number style for the simple spreadsheet codes the reports use;
    // empty when the code is not one of them.
    QString dataStyle(const QString& code)
    {
        if (code.isEmpty())
            return QString();
        auto it = m_dataStyles.find(code);
        if (it != m_dataStyles.end())
            return it->second;
        // The name is settled before the code is recognized. If the code turns out unknown,
        // nothing is stored and the number stays free for the next one.
        const QString name = QStringLiteral("N%1").arg(m_dataStyles.size() + 100);
        // The groups are the grouping prefix, the integer zeros, the decimal part, its zeros and
        // the percent sign. "#,##0.00" has one integer zero and two decimal ones, so it gives
        // grouping, at least one integer digit and two decimals.
        static const QRegularExpression numberRe(QStringLiteral("^(#,##)?(0+)(\\.(0+))?(%?)$"));
        static const QRegularExpression dateRe(QStringLiteral("^(dd?|mm?|yy(?:yy)?|hh?|ss?|[ .:/-])+$"),
                                               QRegularExpression::CaseInsensitiveOption);
        if (auto m = numberRe.match(code); m.hasMatch()) {
            const bool percent = !m.captured(5).isEmpty();
            pugi::xml_node s = m_styles.append_child(percent ? "number:percentage-style" : "number:number-style");
            s.append_attribute("style:name") = name.toUtf8().constData();
            pugi::xml_node n = s.append_child("number:number");
            n.append_attribute("number:decimal-places") = int(m.captured(4).size());
            n.append_attribute("number:min-decimal-places") = int(m.captured(4).size());
            n.append_attribute("number:min-integer-digits") = int(m.captured(2).size());
            if (!m.captured(1).isEmpty())
                n.append_attribute("number:grouping") = "true";
            if (percent)
                s.append_child("number:text").text() = "%";
        } else if (dateRe.match(code).hasMatch()) {
            pugi::xml_node s = m_styles.append_child("number:date-style");
            s.append_attribute("style:name") = name.toUtf8().constData();
            // dateRe has already limited the characters, so the last alternative catches just the
            // separators. The letter runs are greedy: "yyyy" is one token, not two.
            static const QRegularExpression tokenRe(QStringLiteral("dd?|mm?|yy(?:yy)?|hh?|ss?|[^dmyhs]+"),
                                                    QRegularExpression::CaseInsensitiveOption);
            // The letter m stands for the month until an hour has been seen and for minutes from
            // then on: "dd.mm.yyyy hh:mm" gives the month first and minutes at the end.
            bool afterHour = false;
            for (auto ti = tokenRe.globalMatch(code); ti.hasNext();) {
                const QString t = ti.next().captured(0);
                const QString lower = t.toLower();
                const bool isLong = t.size() >= 2;
                pugi::xml_node e;
                if (lower.startsWith(QLatin1Char('d')))
                    e = s.append_child("number:day");
                else if (lower.startsWith(QLatin1Char('m')))
                    e = s.append_child(afterHour ? "number:minutes" : "number:month");
                else if (lower.startsWith(QLatin1Char('y')))
                    e = s.append_child("number:year");
                else if (lower.startsWith(QLatin1Char('h')))
                    e = s.append_child("number:hours"), afterHour = true;
                else if (lower.startsWith(QLatin1Char('s')))
                    e = s.append_child("number:seconds");
                else {
                    // A separator has no long or short form, so it skips the step below.
                    s.append_child("number:text").text() = t.toUtf8().constData();
                    continue;
                }
                // A year is long with four letters and short with two, while for the other parts
                // two letters are already the long form.
                const bool longForm = lower.startsWith(QLatin1Char('y')) ? t.size() >= 4 : isLong;
                if (longForm)
                    e.append_attribute("number:style") = "long";
            }
        } else {
            // No node has been added at this point, so an unknown code leaves no trace among the
            // styles, and cellStyle then writes its style without a number format.
            return QString();
        }
        m_dataStyles[code] = name;
        return name;
    }

    // Finds or makes the style for a format and returns its name, or an empty string when the
    // default look is enough. Formats are compared one after another, so the cost of a search
    // grows with the number of distinct formats and not with the number of cells.
    QString cellStyle(const CellFormat& f, bool isDate)
    {
        CellFormat key = f;
        // A date without a code gets this one, so even a date cell with the default format has a
        // style. The code goes into the key, so a cell that had the same code from the start
        // shares the style.
        if (isDate && key.numberFormat.isEmpty())
            key.numberFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");
        if (key.isDefault())
            return QString();
        for (const auto& [fmt, name] : m_cellStyles)
            if (fmt == key)
                return name;
        const QString name = QStringLiteral("ce%1").arg(m_cellStyles.size() + 1);
        // Called before the cell style is appended, so that a data style added here stands ahead
        // of the style that names it.
        const QString data = dataStyle(key.numberFormat);
        pugi::xml_node s = m_styles.append_child("style:style");
        s.append_attribute("style:name") = name.toUtf8().constData();
        s.append_attribute("style:family") = "table-cell";
        s.append_attribute("style:parent-style-name") = "Default";
        if (!data.isEmpty())
            s.append_attribute("style:data-style-name") = data.toUtf8().constData();
        pugi::xml_node cp = s.append_child("style:table-cell-properties");
        if (key.border)
            cp.append_attribute("fo:border") = "0.06pt solid #000000";
        if (key.wrap)
            cp.append_attribute("fo:wrap-option") = "wrap";
        // Bottom here and General below are left out, and the reader takes a missing attribute as
        // just these two.
        if (key.vAlign != VAlign::Bottom)
            cp.append_attribute("style:vertical-align") = key.vAlign == VAlign::Top ? "top" : "middle";
        if (key.hAlign != HAlign::General) {
            // Tells the office program to use the given alignment instead of one that depends on
            // the type of the value.
            cp.append_attribute("style:text-align-source") = "fix";
            s.append_child("style:paragraph-properties").append_attribute("fo:text-align") =
                key.hAlign == HAlign::Left ? "start" : key.hAlign == HAlign::Center ? "center" : "end";
        }
        if (key.bold) {
            pugi::xml_node tp = s.append_child("style:text-properties");
            tp.append_attribute("fo:font-weight") = "bold";
            // ODF keeps the weight apart for Western, Asian and complex scripts, so all three are
            // set to make bold text bold in each.
            tp.append_attribute("style:font-weight-asian") = "bold";
            tp.append_attribute("style:font-weight-complex") = "bold";
        }
        m_cellStyles.emplace_back(key, name);
        return name;
    }

    // Made with the first picture, so a workbook without pictures has no graphic style.
    QString pictureStyle()
    {
        if (m_pictureStyle.isEmpty()) {
            m_pictureStyle = QStringLiteral("gr1");
            pugi::xml_node s = m_styles.append_child("style:style");
            s.append_attribute("style:name") = "gr1";
            s.append_attribute("style:family") = "graphic";
            pugi::xml_node p = s.append_child("style:graphic-properties");
            p.append_attribute("draw:stroke") = "none";
            p.append_attribute("draw:fill") = "none";
        }
        return m_pictureStyle;
    }

    // Writes one table-cell: first all attributes, which have to come before endStart, then the
    // annotation, the pictures and the text. cell is null where a place exists only for a merge or
    // a picture, and mergeStart is null unless a merge begins here.
    void writeCell(const Cell* cell, const std::vector<const SheetPicture*>& pictures, const CellRange* mergeStart)
    {
        XmlStream& x = m_body;
        x.open("table:table-cell");
        if (mergeStart) {
            // The ends of the range are inclusive: columns 2 to 4 span 4 - 2 + 1 = 3.
            x.attr("table:number-columns-spanned", mergeStart->lastColumn - mergeStart->firstColumn + 1);
            x.attr("table:number-rows-spanned", mergeStart->lastRow - mergeStart->firstRow + 1);
        }
        if (!cell && pictures.empty()) {
            x.endEmpty();
            return;
        }
        const QVariant v = cell ? cell->value : QVariant();
        const bool isDate = v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
        if (cell) {
            const QString style = cellStyle(cell->format, isDate);
            if (!style.isEmpty())
                x.attr("table:style-name", style);
        }
        QString shown;
        // Each branch adds the typed attributes and leaves the visible text in shown, for the
        // paragraphs at the end of the cell.
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            break;
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short: {
            QByteArray value;
            numberTexts(v.toDouble(), m_book.decimalSeparator, &value, &shown);
            x.attr("office:value-type", "float");
            x.attr("office:value", value);
            break;
        }
        case QMetaType::Bool:
            x.attr("office:value-type", "boolean");
            x.attr("office:boolean-value", v.toBool() ? "true" : "false");
            shown = v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            x.attr("office:value-type", "date");
            // A QDate becomes midnight of its day here. The text stops at whole seconds, which
            // makes the 19 characters that the reader's cellValue parses.
            x.attr("office:date-value", v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
            shown = v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            break;
        default:
            // A string gets no value attribute: its text goes only into the paragraphs, and the
            // reader takes it back from there.
            x.attr("office:value-type", "string");
            shown = v.toString();
        }
        const bool comment = cell && cell->hasComment;
        // A cell with nothing but a format or a merge ends here as an empty element.
        if (!comment && pictures.empty() && v.isNull()) {
            x.endEmpty();
            return;
        }
        x.endStart();
        // The ODF schema puts the annotation ahead of the other content of a cell.
        if (comment) {
            x.open("office:annotation");
            // Points become millimetres, the reverse of what the reader does. Without a height the
            // size is left out altogether, and with it the fixed width of 48 mm.
            if (cell->commentHeight > 0) {
                x.attr("svg:width", odf::mm(48.0));
                x.attr("svg:height", odf::mm(cell->commentHeight * 25.4 / 72));
            }
            x.endStart();
            // Each line becomes a paragraph, and readParagraphs joins them again with line feeds.
            // CR LF is reduced first, or each line would keep a CR at its end.
            for (const QString& line : QString(cell->comment).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n')))
                paragraph(line);
            x.close("office:annotation");
        }
        for (const SheetPicture* p : pictures) {
            // The number is one more than the pictures so far, counted over all sheets, so no two
            // files share a name. After emplace_back the size already includes this picture: the
            // first one is image1.png, Picture 1 and z-index 0.
            const QString file = QStringLiteral("Pictures/image%1.png").arg(m_pictures.size() + 1);
            m_pictures.emplace_back(file, p->png);
            x.open("draw:frame");
            x.attr("draw:style-name", pictureStyle());
            x.attr("draw:name", QStringLiteral("Picture %1").arg(m_pictures.size()));
            x.attr("draw:z-index", int(m_pictures.size() - 1));
            x.attr("svg:width", odf::mm(p->widthMm));
            x.attr("svg:height", odf::mm(p->heightMm));
            x.attr("svg:x", "0mm");
            x.attr("svg:y", "0mm");
            x.endStart();
            x.open("draw:image");
            x.attr("xlink:href", file);
            x.attr("xlink:type", "simple");
            x.attr("xlink:show", "embed");
            x.attr("xlink:actuate", "onLoad");
            x.endEmpty();
            x.close("draw:frame");
        }
        if (!v.isNull()) {
            // Calc shows a text of several lines as one paragraph per line;
            // a CR LF pair ends one line, not two.
            if (!shown.contains(QLatin1Char('\n')))
                paragraph(shown, Breaks::CellCharacters);
            else
                for (const QString& line : QString(shown).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n')))
                    paragraph(line, Breaks::CellCharacters);
        }
        x.close("table:table-cell");
    }

    using Breaks = XmlStream::Breaks;
    // The default suits the lines of a comment; for a cell's own text writeCell asks for
    // CellCharacters.
    void paragraph(const QString& line, Breaks breaks = Breaks::Elements)
    {
        m_body.open("text:p");
        m_body.endStart();
        m_body.paragraphText(line, breaks);
        m_body.close("text:p");
    }

    // Collects every place that needs writing as a spot, brings the spots into row and column
    // order with one per place, then writes columns and rows and fills the gaps with repeated
    // empty elements. A position in an ODF table follows from the elements before it, so a missed
    // or doubled spot would shift all that comes after.
    void writeSheet(const Sheet& sheet)
    {
        XmlStream& x = m_body;
        x.open("table:table");
        x.attr("table:name", xml::xmlSafe(sheet.name()));
        x.endStart();

        // What each row holds, in order: cells, covered parts of merges,
        // picture anchors, and rows that only have a height (column -1).
        struct Spot {
            int row, col;
            const Cell* cell;
        };
        std::vector<Spot> spots;
        spots.reserve(sheet.cells().size());
        // The spots point at the sheet's own cells, so the cells themselves are not copied.
        for (const auto& [key, c] : sheet.cells())
            spots.push_back({key.first, key.second, &c});
        // If the count is still the same after merges, pictures and heights, the sort and the
        // thinning out below are skipped.
        const std::size_t ofCells = spots.size();
        std::map<std::pair<int, int>, const CellRange*> mergeStarts;
        std::set<std::pair<int, int>> covered;
        for (const CellRange& m : sheet.merges()) {
            mergeStarts[{m.firstRow, m.firstColumn}] = &m;
            for (int r = m.firstRow; r <= m.lastRow; ++r)
                for (int c = m.firstColumn; c <= m.lastColumn; ++c) {
                    // A merge of 2 by 2 adds four spots, three of them covered. The first stays an
                    // ordinary place, where writeCell writes the span even if there is no cell.
                    spots.push_back({r, c, nullptr});
                    if (r != m.firstRow || c != m.firstColumn)
                        covered.insert({r, c});
                }
        }
        std::map<std::pair<int, int>, std::vector<const SheetPicture*>> anchors;
        for (const SheetPicture& p : sheet.pictures()) {
            // Several pictures may share an anchor; they keep the order the sheet has them in.
            anchors[{p.row, p.column}].push_back(&p);
            spots.push_back({p.row, p.column, nullptr});
        }
        // Makes sure that a row with a height but no cells is written. Column -1 sorts ahead of
        // the real columns and is passed over when the cells are written.
        for (const auto& [row, h] : sheet.rowHeights())
            spots.push_back({row, -1, nullptr});
        if (spots.size() > ofCells) {  // the cells come sorted; the rest joins them
            std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
                return a.row != b.row ? a.row < b.row : a.col < b.col;
            });
            // One spot per place, the cell's own where there is one.
            std::vector<Spot> merged;
            merged.reserve(spots.size());
            for (const Spot& sp : spots) {
                // The cells went into the list first and the sort is stable, so at each place the
                // cell's own spot comes ahead of those added for merges and pictures.
                if (!merged.empty() && merged.back().row == sp.row && merged.back().col == sp.col) {
                    if (!merged.back().cell)
                        merged.back().cell = sp.cell;
                    continue;
                }
                merged.push_back(sp);
            }
            spots.swap(merged);
        }

        // Spots that only carry a height have column -1 and do not raise this, so it stays -1 for
        // a sheet that uses no column at all.
        int lastCol = -1;
        for (const Spot& sp : spots)
            lastCol = std::max(lastCol, sp.col);
        // A column with settings but no cells counts as used too; the last key of the map is the
        // highest column.
        if (!sheet.columns().empty())
            lastCol = std::max(lastCol, sheet.columns().rbegin()->first);
        // Columns: one element per column up to the last one used, so each
        // can carry its own width.
        const std::map<int, double> widths = sheet.writtenWidths();
        for (int c = 0; c <= lastCol; ++c) {
            const auto w = widths.find(c);
            const auto it = sheet.columns().find(c);
            const bool optimal = it != sheet.columns().end() && it->second.optimal;
            x.open("table:table-column");
            x.attr("table:style-name", columnStyle(charsToMm(w != widths.end() ? w->second : Sheet::kDefaultWidth), optimal));
            x.endEmpty();
        }
        // A table needs at least one column element, even if the sheet uses none.
        if (lastCol < 0)
            x.empty("table:table-column");

        const std::vector<const SheetPicture*> noPictures;
        int nextRow = 0;
        // i is advanced by the inner loop, which uses up the spots of row r. The first of them has
        // that row by definition, so each turn makes progress.
        for (std::size_t i = 0; i < spots.size();) {
            const int r = spots[i].row;
            // Rows without spots become one repeated empty row: with row 0 written and the next
            // spot in row 5, nextRow is 1 and the repeat is 4, for rows 1 to 4.
            if (r > nextRow) {
                x.open("table:table-row");
                if (r - nextRow > 1)
                    x.attr("table:number-rows-repeated", r - nextRow);
                x.endStart();
                x.empty("table:table-cell");
                x.close("table:table-row");
            }
            x.open("table:table-row");
            if (auto h = sheet.rowHeights().find(r); h != sheet.rowHeights().end())
                x.attr("table:style-name", rowStyle(h->second));
            x.endStart();
            int nextCol = 0;
            bool any = false;
            for (; i < spots.size() && spots[i].row == r; ++i) {
                const int c = spots[i].col;
                if (c < 0)
                    continue;
                any = true;
                // The same for columns: after column 0, a spot in column 3 leaves a gap of two.
                if (c > nextCol) {
                    x.open("table:table-cell");
                    if (c - nextCol > 1)
                        x.attr("table:number-columns-repeated", c - nextCol);
                    x.endEmpty();
                }
                // A covered place is written bare but still takes up its column, which keeps the
                // cells after it in position. The empty() tests here and below spare the lookups
                // on sheets without merges or pictures.
                if (!covered.empty() && covered.count({r, c})) {
                    x.empty("table:covered-table-cell");
                } else {
                    auto a = anchors.empty() ? anchors.end() : anchors.find({r, c});
                    auto m = mergeStarts.empty() ? mergeStarts.end() : mergeStarts.find({r, c});
                    writeCell(spots[i].cell, a == anchors.end() ? noPictures : a->second,
                              m == mergeStarts.end() ? nullptr : m->second);
                }
                nextCol = c + 1;
            }
            // A row that only has a height still needs a cell in it.
            if (!any)
                x.empty("table:table-cell");
            x.close("table:table-row");
            nextRow = r + 1;
        }
        // An empty sheet gets one row with a single empty cell, so that the table is not left
        // without rows.
        if (spots.empty()) {
            x.open("table:table-row");
            x.endStart();
            x.empty("table:table-cell");
            x.close("table:table-row");
        }
        x.close("table:table");
    }

    const Workbook& m_book;
    // The text of all sheets in turn, until write splices it into the content part.
    XmlStream m_body;
    // A handle to the automatic styles in the document that write holds, valid only while write
    // runs.
    pugi::xml_node m_styles;
    // These lead from a key to a style name; the key is the formatted width or height, or the
    // number code itself.
    std::map<QString, QString> m_columnStyles, m_rowStyles, m_dataStyles;
    // In a list, because the lookup needs only == on CellFormat and no order.
    std::vector<std::pair<CellFormat, QString>> m_cellStyles;
    QString m_pictureStyle;
    // Package path and bytes of each picture in the order of writing; the size doubles as the
    // running number.
    std::vector<std::pair<QString, QByteArray>> m_pictures;
};

}  // namespace

void writeOds(const Workbook& book, const QString& path)
{
    const xml::CNumbers cNumbers;
    // The writer saves to the path that writeAtomically hands over, not to the target itself. It
    // is made anew in the lambda because one OdsWriter is good for one write.
    writeAtomically(path, [&](const QString& tmp) { OdsWriter(book).write(tmp); });
}

}  // namespace vx::office
