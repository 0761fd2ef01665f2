#include "platform/office/workbook_io.h"

#include "platform/office/odf_common.h"
#include "platform/office/office_error.h"
#include "platform/office/xml_util.h"
#include "platform/office/zip_package.h"

#include <QDateTime>
#include <QHash>
#include <functional>

namespace vx::office {
namespace {

using namespace xml;

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

double mmToChars(double mm) { return std::max(0.0, (mm * 96.0 / 25.4 - 5.0) / 7.0); }

struct ColumnStyle { double widthMm = 0; bool optimal = false; };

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
        const int decimals = attr(n, "decimal-places").as_int();
        const int integers = std::max(1, attr(n, "min-integer-digits").as_int(1));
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
            if (!attr(p, "use-optimal-row-height").as_bool() && attr(p, "row-height"))
                st.rowHeightsPt.insert(name, odf::lengthToMm(text(attr(p, "row-height"))) * 72 / 25.4);
        } else if (family == QLatin1String("table-cell")) {
            CellFormat f;
            pugi::xml_node cp = child(s, "table-cell-properties");
            for (const char* side : {"border", "border-left", "border-right", "border-top", "border-bottom"}) {
                const QString b = text(attr(cp, side));
                if (!b.isEmpty() && b != QLatin1String("none"))
                    f.border = true;
            }
            f.wrap = text(attr(cp, "wrap-option")) == QLatin1String("wrap");
            const QString va = text(attr(cp, "vertical-align"));
            f.vAlign = va == QLatin1String("top") ? VAlign::Top
                       : va == QLatin1String("middle") ? VAlign::Center
                                                        : VAlign::Bottom;
            const QString ha = text(attr(child(s, "paragraph-properties"), "text-align"));
            f.hAlign = ha == QLatin1String("start") || ha == QLatin1String("left") ? HAlign::Left
                       : ha == QLatin1String("center") ? HAlign::Center
                       : ha == QLatin1String("end") || ha == QLatin1String("right") ? HAlign::Right
                                                                                      : HAlign::General;
            f.bold = text(attr(child(s, "text-properties"), "font-weight")) == QLatin1String("bold");
            f.numberFormat = dataStyles.value(text(attr(s, "data-style-name")));
            st.cells.insert(name, f);
        }
    });
    return st;
}

QVariant cellValue(const pugi::xml_node& c)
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
    return odf::readParagraphs(c);
}

void readTable(const pugi::xml_node& table, const Styles& styles, const ZipReader& zip, Sheet& sheet)
{
    int col = 0;
    auto readColumn = [&](const pugi::xml_node& e) {
        int rep = std::max(1, attr(e, "number-columns-repeated").as_int());
        const QString style = text(attr(e, "style-name"));
        if (styles.columns.contains(style) && styles.columns.value(style).widthMm > 0) {
            const ColumnStyle cs = styles.columns.value(style);
            for (int i = 0; i < rep && col + i < 1024; ++i) {
                sheet.setColumnWidth(col + i, mmToChars(cs.widthMm));
                if (cs.optimal)
                    sheet.setOptimalWidth(col + i);
            }
        }
        col += rep;
    };
    int row = 0;
    auto readRow = [&](const pugi::xml_node& r) {
        const int rowRep = std::max(1, attr(r, "number-rows-repeated").as_int());
        struct Item { int col; pugi::xml_node node; int rep; };
        std::vector<Item> items;
        int c = 0;
        for (pugi::xml_node e = r.first_child(); e; e = e.next_sibling()) {
            if (!is(e, "table-cell") && !is(e, "covered-table-cell"))
                continue;
            const int rep = std::max(1, attr(e, "number-columns-repeated").as_int());
            const bool content = attr(e, "value-type") || child(e, "annotation") || child(e, "frame")
                                 || child(e, "p") || attr(e, "number-columns-spanned").as_int() > 1
                                 || attr(e, "number-rows-spanned").as_int() > 1;
            if (content && is(e, "table-cell"))
                items.push_back({c, e, rep});
            c += rep;
            if (c > kMaxColumns)
                break;
        }
        const QString rowStyle = text(attr(r, "style-name"));
        const bool hasHeight = styles.rowHeightsPt.contains(rowStyle);
        if (items.empty() && (!hasHeight || rowRep > 1)) {
            row += rowRep;
            return;
        }
        for (int i = 0; i < rowRep && row < kMaxRows; ++i, ++row) {
            if (hasHeight)
                sheet.setRowHeight(row, styles.rowHeightsPt.value(rowStyle));
            for (const Item& it : items) {
                const QVariant v = cellValue(it.node);
                const CellFormat fmt = styles.cells.value(text(attr(it.node, "style-name")));
                pugi::xml_node ann = child(it.node, "annotation");
                for (int k = 0; k < it.rep && it.col + k < kMaxColumns; ++k) {
                    const int cc = it.col + k;
                    if (!v.isNull() || !fmt.isDefault()) {
                        Cell& cell = sheet.cell(row, cc);
                        cell.value = v;
                        cell.format = fmt;
                    }
                    if (ann)
                        sheet.setComment(row, cc, odf::readParagraphs(ann),
                                         attr(ann, "height") ? odf::lengthToMm(text(attr(ann, "height"))) * 72 / 25.4 : 0);
                    const int spanC = attr(it.node, "number-columns-spanned").as_int();
                    const int spanR = attr(it.node, "number-rows-spanned").as_int();
                    if (spanC > 1 || spanR > 1)
                        sheet.merge({row, cc, row + std::max(1, spanR) - 1, cc + std::max(1, spanC) - 1});
                    each(it.node, "frame", [&](const pugi::xml_node& f) {
                        pugi::xml_node img = child(f, "image");
                        SheetPicture p;
                        p.row = row;
                        p.column = cc;
                        p.widthMm = odf::lengthToMm(text(attr(f, "width")));
                        p.heightMm = odf::lengthToMm(text(attr(f, "height")));
                        const QString href = resolvePartPath(QString(), text(attr(img, "href")));
                        if (!href.isEmpty() && zip.contains(href))
                            p.png = zip.read(href);
                        sheet.addPicture(std::move(p));
                    });
                }
            }
        }
    };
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

}  // namespace

Workbook readOds(const QString& path)
{
    ZipReader zip(path);
    if (!zip.contains(QStringLiteral("content.xml"))
        || (zip.contains(QStringLiteral("mimetype"))
            && zip.read(QStringLiteral("mimetype")).trimmed() != "application/vnd.oasis.opendocument.spreadsheet"))
        throw OfficeError(QStringLiteral("The file \"%1\" is not an .ods workbook").arg(path));
    pugi::xml_document doc;
    parse(doc, zip.read(QStringLiteral("content.xml")), path + QStringLiteral(" (content.xml)"));
    pugi::xml_node root = child(doc, "document-content");
    const Styles styles = readStyles(child(root, "automatic-styles"));
    Workbook book;
    each(child(child(root, "body"), "spreadsheet"), "table", [&](const pugi::xml_node& t) {
        Sheet& sheet = book.appendSheet(text(attr(t, "name")), false);
        readTable(t, styles, zip, sheet);
    });
    if (book.sheetCount() == 0)
        throw OfficeError(QStringLiteral("The workbook \"%1\" has no sheet").arg(path));
    return book;
}

}  // namespace vx::office
