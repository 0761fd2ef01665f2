/*
 * Reads an .ods package into a Workbook. readOds runs readOdsFile under readGuarded; that checks
 * the package, parses content.xml and turns the automatic styles into lookup tables before any
 * table is read, since columns, rows and cells refer to styles by name. readTable then walks each
 * table with running column and row positions and expands repeat counts into single cells. One
 * ReadState serves all sheets, so its two budgets bound the whole workbook rather than each sheet.
 */
#include "platform/office/workbook_io.h"

#include "platform/office/odf_common.h"
#include "platform/office/office_error.h"
#include "platform/office/read_limits.h"
#include "platform/office/xml_util.h"
#include "platform/office/zip_package.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <functional>

namespace vx::office {
namespace {

using namespace xml;

// Takes the width at 96 dpi, less 5 pixels of margin, in characters of 7 pixels: 19.844 mm is 75
// pixels, so 10 characters. A width below the margin gives 0, not a negative number.
double mmToChars(double mm) { return std::max(0.0, (mm * 96.0 / 25.4 - 5.0) / 7.0); }

// widthMm is 0 when the width is missing or unreadable, and readTable then sets no width for the
// column.
struct ColumnStyle { double widthMm = 0; bool optimal = false; };

// Lookup tables keyed by style name. A row style has an entry only when its height is fixed, so
// readTable can take the presence of the key as the answer.
struct Styles {
    QHash<QString, ColumnStyle> columns;
    QHash<QString, double> rowHeightsPt;
    QHash<QString, CellFormat> cells;
};

// A spreadsheet number code for an ODF number, percentage or date style;
// empty for anything richer.
QString numberCode(const pugi::xml_node& style)
{
    if (is(style, "number-style") || is(style, "percentage-style")) {
        pugi::xml_node n = child(style, "number");
        if (!n)
            return QString();
        // A number code shows at most 30 digits on either side.
        const int decimals = std::clamp(attr(n, "decimal-places").as_int(), 0, 30);
        const int integers = std::clamp(attr(n, "min-integer-digits").as_int(1), 1, 30);
        // Grouping, one integer digit and two decimals give "#,##0.00", a form that the writer's
        // dataStyle recognizes.
        QString code = attr(n, "grouping").as_bool() ? QStringLiteral("#,##") : QString();
        code += QString(integers, QLatin1Char('0'));
        if (decimals > 0)
            code += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        if (is(style, "percentage-style"))
            code += QLatin1Char('%');
        return code;
    }
    if (is(style, "date-style")) {
        QString code;
        // The parts are joined in document order, with text elements as the separators: long day,
        // ".", long month, ".", long year gives "dd.mm.yyyy". Months and minutes both use the
        // letter m, so in the finished code only the position tells them apart.
        for (pugi::xml_node e = style.first_child(); e; e = e.next_sibling()) {
            const bool isLong = text(attr(e, "style")) == QLatin1String("long");
            if (is(e, "day"))
                code += isLong ? QStringLiteral("dd") : QStringLiteral("d");
            else if (is(e, "month"))
                code += isLong ? QStringLiteral("mm") : QStringLiteral("m");
            else if (is(e, "year"))
                code += isLong ? QStringLiteral("yyyy") : QStringLiteral("yy");
            else if (is(e, "hours"))
                code += isLong ? QStringLiteral("hh") : QStringLiteral("h");
            else if (is(e, "minutes"))
                code += isLong ? QStringLiteral("mm") : QStringLiteral("m");
            else if (is(e, "seconds"))
                code += isLong ? QStringLiteral("ss") : QStringLiteral("s");
            else if (is(e, "text"))
                code += text(e);
        }
        return code;
    }
    return QString();
}

Styles readStyles(const pugi::xml_node& automatic)
{
    Styles st;
    QHash<QString, QString> dataStyles;
    // Data styles are gathered in a pass of their own, so a cell style finds its number code even
    // if the data style comes later in the file. Other elements give an empty code and are passed
    // over.
    for (pugi::xml_node s = automatic.first_child(); s; s = s.next_sibling()) {
        const QString code = numberCode(s);
        if (!code.isEmpty())
            dataStyles.insert(text(attr(s, "name")), code);
    }
    each(automatic, "style", [&](const pugi::xml_node& s) {
        const QString name = text(attr(s, "name"));
        const QString family = text(attr(s, "family"));
        if (family == QLatin1String("table-column")) {
            pugi::xml_node p = child(s, "table-column-properties");
            st.columns.insert(name, {odf::lengthToMm(text(attr(p, "column-width"))),
                                     attr(p, "use-optimal-column-width").as_bool()});
        } else if (family == QLatin1String("table-row")) {
            pugi::xml_node p = child(s, "table-row-properties");
            // A height marked as optimal is not recorded. A fixed one is converted from
            // millimetres to points, 25.4 mm being 72 pt.
            if (!attr(p, "use-optimal-row-height").as_bool() && attr(p, "row-height"))
                st.rowHeightsPt.insert(name, odf::lengthToMm(text(attr(p, "row-height"))) * 72 / 25.4);
        } else if (family == QLatin1String("table-cell")) {
            CellFormat f;
            pugi::xml_node cp = child(s, "table-cell-properties");
            // CellFormat has one border flag for all sides, so a line on any side sets it.
            for (const char* side : {"border", "border-left", "border-right", "border-top", "border-bottom"}) {
                const QString b = text(attr(cp, side));
                if (!b.isEmpty() && b != QLatin1String("none"))
                    f.border = true;
            }
            f.wrap = text(attr(cp, "wrap-option")) == QLatin1String("wrap");
            const QString va = text(attr(cp, "vertical-align"));
            // Bottom is also the result for a missing or unknown value, which matches the writer:
            // it leaves the attribute out for Bottom.
            f.vAlign = va == QLatin1String("top") ? VAlign::Top
                       : va == QLatin1String("middle") ? VAlign::Center
                                                        : VAlign::Bottom;
            const QString ha = text(attr(child(s, "paragraph-properties"), "text-align"));
            f.hAlign = ha == QLatin1String("start") || ha == QLatin1String("left") ? HAlign::Left
                       : ha == QLatin1String("center") ? HAlign::Center
                       : ha == QLatin1String("end") || ha == QLatin1String("right") ? HAlign::Right
                                                                                      : HAlign::General;
            f.bold = text(attr(child(s, "text-properties"), "font-weight")) == QLatin1String("bold");
            // A missing or unknown data style name gives an empty string, which stands for no
            // number format.
            f.numberFormat = dataStyles.value(text(attr(s, "data-style-name")));
            st.cells.insert(name, f);
        }
    });
    return st;
}

// The typed attribute wins over the shown text. When it cannot be read, as with a float that does
// not parse, or when the type has no branch here, the cell's paragraphs are returned as text
// instead. Without a value type the result is null, even if the cell has text.
QVariant cellValue(const pugi::xml_node& c, odf::BlankBudget& blanks)
{
    const QString type = text(attr(c, "value-type"));
    if (type.isEmpty())
        return QVariant();
    if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
        bool ok = false;
        // The file's own "." notation, not the locale's.
        double d = text(attr(c, "value")).toDouble(&ok);
        if (ok)
            return d;
    } else if (type == QLatin1String("date")) {
        const QString v = text(attr(c, "date-value"));
        // Nineteen characters are "2024-03-05T10:20:30", so a fraction of a second or a zone after
        // them is cut off. If that does not parse, the first ten are tried as a day at midnight.
        QDateTime dt = QDateTime::fromString(v.left(19), Qt::ISODate);
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(v.left(10), Qt::ISODate), QTime(0, 0));
        if (dt.isValid())
            return dt;
    } else if (type == QLatin1String("boolean")) {
        return attr(c, "boolean-value").as_bool();
    } else if (type == QLatin1String("string") && attr(c, "string-value")) {
        return text(attr(c, "string-value"));
    }
    return odf::readParagraphs(c, blanks);
}

// Has to count the same frames that readTable later adds as pictures, because the cost weighed in
// advance rests on it.
qint64 countFrames(const pugi::xml_node& cell)
{
    qint64 n = 0;
    each(cell, "frame", [&](const pugi::xml_node&) { ++n; });
    return n;
}

// A repeat count as the file gives it: at least 1, at most a whole sheet.
qint64 repeatOf(const pugi::xml_node& e, const char* name, qint64 sheetLimit)
{
    // A missing or unreadable attribute comes out of as_llong as 0 and so counts as 1.
    return std::clamp<qint64>(attr(e, name).as_llong(), 1, sheetLimit);
}

// A span as the file gives it: at least 1, at most a whole sheet.
int spanOf(const pugi::xml_node& e, const char* name, qint64 sheetLimit)
{
    return int(std::clamp<qint64>(attr(e, name).as_llong(), 1, sheetLimit));
}

// Holds references only, so all four objects must outlive it; readOdsFile keeps them as locals
// next to it.
struct ReadState {
    const Styles& styles;
    const ZipReader& zip;
    odf::BlankBudget& blanks;
    limits::CellBudget& cells;
};

// Positions are 64-bit and stop at the sheet's end: a repeat count of two
// thousand million moves past it and adds nothing.
void readTable(const pugi::xml_node& table, ReadState& rs, Sheet& sheet)
{
    const Styles& styles = rs.styles;
    qint64 col = 0;
    auto readColumn = [&](const pugi::xml_node& e) {
        const qint64 rep = repeatOf(e, "number-columns-repeated", limits::kMaxColumns);
        const QString style = text(attr(e, "style-name"));
        if (styles.columns.contains(style) && styles.columns.value(style).widthMm > 0) {
            const ColumnStyle cs = styles.columns.value(style);
            // Columns from 1024 on get no width, so even a repeat over the whole sheet costs at
            // most 1024 rounds here.
            for (qint64 i = 0; i < rep && col + i < 1024; ++i) {
                sheet.setColumnWidth(int(col + i), mmToChars(cs.widthMm));
                if (cs.optimal)
                    sheet.setOptimalWidth(int(col + i));
            }
        }
        // The position moves on even when the style is unknown, or the columns that follow would
        // get the wrong widths.
        col = std::min(col + rep, limits::kMaxColumns);
    };
    qint64 row = 0;
    auto readRow = [&](const pugi::xml_node& r) {
        const qint64 rowRep = repeatOf(r, "number-rows-repeated", limits::kMaxRows);
        struct Item { qint64 col; pugi::xml_node node; qint64 rep; };
        std::vector<Item> items;
        qint64 c = 0;
        // This pass only notes where content lies. A covered cell, or one without content, takes
        // up its columns through c and adds no item.
        for (pugi::xml_node e = r.first_child(); e && c < limits::kMaxColumns; e = e.next_sibling()) {
            if (!is(e, "table-cell") && !is(e, "covered-table-cell"))
                continue;
            // Cutting the repeat at the right edge keeps it.col + k below kMaxColumns in the loops
            // further down.
            const qint64 rep = std::min(repeatOf(e, "number-columns-repeated", limits::kMaxColumns),
                                        limits::kMaxColumns - c);
            // A style alone is no content, so a formatted blank repeated to the edge of the sheet
            // makes no cells.
            const bool content = attr(e, "value-type") || child(e, "annotation") || child(e, "frame")
                                 || child(e, "p") || attr(e, "number-columns-spanned").as_llong() > 1
                                 || attr(e, "number-rows-spanned").as_llong() > 1;
            if (content && is(e, "table-cell"))
                items.push_back({c, e, rep});
            c += rep;
        }
        const QString rowStyle = text(attr(r, "style-name"));
        const bool hasHeight = styles.rowHeightsPt.contains(rowStyle);
        // Passes over rows beyond the sheet's end and rows with nothing in them, before any text
        // is read. An empty row that stands once keeps its fixed height; a repeated one does not,
        // so a filler of a million rows sets no heights.
        if (row >= limits::kMaxRows || (items.empty() && (!hasHeight || rowRep > 1))) {
            row = std::min(row + rowRep, limits::kMaxRows);
            return;
        }
        // What each cell holds is read once, however often it repeats.
        struct Content {
            QVariant value;
            CellFormat format;
            bool hasComment = false;
            QString comment;
            // In points; 0 when the annotation gives no height.
            double commentHeight = 0;
            int spanColumns = 1, spanRows = 1;
        };
        std::vector<Content> contents;
        contents.reserve(items.size());
        for (const Item& it : items) {
            Content ct;
            // Read at this point, the text is charged to the blank budget once per cell element
            // and not once per repeat.
            ct.value = cellValue(it.node, rs.blanks);
            ct.format = styles.cells.value(text(attr(it.node, "style-name")));
            if (pugi::xml_node ann = child(it.node, "annotation")) {
                ct.hasComment = true;
                ct.comment = odf::readParagraphs(ann, rs.blanks);
                ct.commentHeight = attr(ann, "height") ? odf::lengthToMm(text(attr(ann, "height"))) * 72 / 25.4 : 0;
            }
            ct.spanColumns = spanOf(it.node, "number-columns-spanned", limits::kMaxColumns);
            ct.spanRows = spanOf(it.node, "number-rows-spanned", limits::kMaxRows);
            contents.push_back(std::move(ct));
        }
        const qint64 lastRow = std::min(row + rowRep, limits::kMaxRows);
        // The whole repeat is weighed before any of it is made.
        qint64 perRow = 0;
        for (size_t n = 0; n < items.size(); ++n) {
            const Content& ct = contents[n];
            // Counts the takes that one copy of the cell makes below: one for value or format, one
            // for a comment, one for a merge and one per frame. A value with a comment, repeated 3
            // times over 1000 rows, is weighed as 2 * 3 * 1000 = 6000. A new take in the loop
            // needs its term here.
            const qint64 perCell = qint64(!ct.value.isNull() || !ct.format.isDefault()) + qint64(ct.hasComment)
                                + qint64(ct.spanColumns > 1 || ct.spanRows > 1)
                                + countFrames(items[n].node);
            perRow += perCell * items[n].rep;
        }
        rs.cells.check((lastRow - row) * perRow);
        // row is the table's running position, so the loop has to leave it at the first row after
        // the repeat.
        for (; row < lastRow; ++row) {
            if (hasHeight)
                sheet.setRowHeight(int(row), styles.rowHeightsPt.value(rowStyle));
            for (size_t n = 0; n < items.size(); ++n) {
                const Item& it = items[n];
                const Content& ct = contents[n];
                for (qint64 k = 0; k < it.rep; ++k) {
                    const int r0 = int(row), cc = int(it.col + k);
                    if (!ct.value.isNull() || !ct.format.isDefault()) {
                        rs.cells.take();
                        Cell& cell = sheet.cell(r0, cc);
                        cell.value = ct.value;
                        cell.format = ct.format;
                    }
                    if (ct.hasComment) {
                        rs.cells.take();
                        sheet.setComment(r0, cc, ct.comment, ct.commentHeight);
                    }
                    if (ct.spanColumns > 1 || ct.spanRows > 1) {
                        rs.cells.take();
                        // The ends of the range are inclusive: row 4 with a span of 3 ends at 4 +
                        // 3 - 1 = 6. The min cuts a span that runs past the sheet, and the sums
                        // are made in 64 bits so that they cannot overflow first.
                        sheet.merge({r0, cc, int(std::min<qint64>(r0 + qint64(ct.spanRows), limits::kMaxRows) - 1),
                                     int(std::min<qint64>(cc + qint64(ct.spanColumns), limits::kMaxColumns) - 1)});
                    }
                    each(it.node, "frame", [&](const pugi::xml_node& f) {
                        rs.cells.take();
                        pugi::xml_node img = child(f, "image");
                        SheetPicture p;
                        // The cell that holds the frame is the picture's anchor.
                        p.row = r0;
                        p.column = cc;
                        p.widthMm = odf::lengthToMm(text(attr(f, "width")));
                        p.heightMm = odf::lengthToMm(text(attr(f, "height")));
                        const QString href = resolvePartPath(QString(), text(attr(img, "href")));
                        if (!href.isEmpty() && rs.zip.contains(href))
                            p.png = rs.zip.read(href);
                        sheet.addPicture(std::move(p));
                    });
                }
            }
        }
    };
    // col and row run on across groups and headers, so the children have to be taken in document
    // order.
    for (pugi::xml_node e = table.first_child(); e; e = e.next_sibling()) {
        if (is(e, "table-column")) {
            readColumn(e);
        } else if (is(e, "table-columns") || is(e, "table-header-columns") || is(e, "table-column-group")) {
            each(e, "table-column", readColumn);
        } else if (is(e, "table-row")) {
            readRow(e);
        } else if (is(e, "table-rows") || is(e, "table-header-rows") || is(e, "table-row-group")) {
            each(e, "table-row", readRow);
        }
    }
}

Workbook readOdsFile(const QString& path)
{
    ZipReader zip(path);
    // The mimetype entry may be absent, but one that is present has to name a spreadsheet; trimmed
    // lets a line end after it pass.
    if (!zip.contains(QStringLiteral("content.xml"))
        || (zip.contains(QStringLiteral("mimetype"))
            && zip.read(QStringLiteral("mimetype")).trimmed() != "application/vnd.oasis.opendocument.spreadsheet"))
        throw OfficeError(QStringLiteral("The file \"%1\" is not an .ods workbook").arg(path));
    pugi::xml_document doc;
    parse(doc, zip.read(QStringLiteral("content.xml")), path + QStringLiteral(" (content.xml)"));
    pugi::xml_node root = child(doc, "document-content");
    const Styles styles = readStyles(child(root, "automatic-styles"));
    odf::BlankBudget blanks;
    limits::CellBudget cells;
    ReadState rs{styles, zip, blanks, cells};
    Workbook book;
    each(child(child(root, "body"), "spreadsheet"), "table", [&](const pugi::xml_node& t) {
        Sheet& sheet = book.appendSheet(text(attr(t, "name")), false);
        readTable(t, rs, sheet);
    });
    if (book.sheetCount() == 0)
        throw OfficeError(QStringLiteral("The workbook \"%1\" has no sheet").arg(path));
    return book;
}

}  // namespace

Workbook readOds(const QString& path)
{
    // Made outside the lambda, so that it lives until readGuarded has returned.
    const xml::CNumbers cNumbers;
    return limits::readGuarded(path, [&] { return readOdsFile(path); });
}

}  // namespace vx::office
