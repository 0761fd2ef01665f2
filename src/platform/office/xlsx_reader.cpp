/*
 * Reads an .xlsx package into a Workbook. readXlsxFile starts at the workbook part and follows its
 * relationships to the shared texts and styles, then to each worksheet. Those two tables must be
 * complete before a sheet is read, because cells refer to them by index. readSheet then fills
 * columns, rows, cells and merged ranges, and goes through the sheet's own relationships for
 * comments and pictures. One cell budget is shared by the sheets and charged for cells, merges,
 * comments and pictures alike.
 */
#include "platform/office/workbook_io.h"

#include "platform/office/office_error.h"
#include "platform/office/read_limits.h"
#include "platform/office/xml_util.h"
#include "platform/office/zip_package.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <pugixml.hpp>
#include <algorithm>
#include <cmath>

namespace vx::office {
namespace {

using namespace xml;

// "xl/workbook.xml" gives "xl"; a part at the package root gives an empty folder.
QString folderOf(const QString& part)
{
    int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". Without a slash the index is -1, so the
// folder part is empty and the name is taken whole.
QString relsPathOf(const QString& part)
{
    int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct Relation { QString type, target; };

// id -> (type, resolved target part) of one part's relationships.
QHash<QString, Relation> readRels(const ZipReader& zip, const QString& part)
{
    QHash<QString, Relation> out;
    const QString rels = relsPathOf(part);
    if (!zip.contains(rels))
        return out;
    pugi::xml_document doc;
    parse(doc, zip.read(rels), rels);
    each(child(doc, "Relationships"), "Relationship", [&](const pugi::xml_node& r) {
        // An external target lies outside the package and cannot be resolved to a part.
        if (text(attr(r, "TargetMode")) == QLatin1String("External"))
            return;
        QString type = text(attr(r, "Type"));
        // The type is a long URI; its last segment, such as "worksheet", is what callers compare.
        // This also makes the result independent of which namespace variant the file uses.
        type = type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
        // Targets are relative to the folder of the part that owns the relationships, not to the
        // .rels file. If an id occurs twice, the later one replaces the earlier.
        out.insert(text(attr(r, "Id")), {type, resolvePartPath(folderOf(part), text(attr(r, "Target")))});
    });
    return out;
}

// OOXML writes characters XML cannot hold as _xHHHH_.
QString unescapeOoxml(QString s)
{
    static const QRegularExpression esc(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    qsizetype last = 0;
    for (auto it = esc.globalMatch(s); it.hasNext();) {
        auto m = it.next();
        // Pieces are copied from the original text, so a decoded character is never scanned again.
        // "a_x000D_b" becomes "a", a carriage return and "b"; "_x005F_x000D_" becomes the literal
        // "_x000D_", because its first escape is the underscore itself.
        out += QStringView(s).mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += QStringView(s).mid(last);
    return out;
}

// Text of a shared string, inline string or comment: <t> or rich runs <r><t>.
QString richText(const pugi::xml_node& n)
{
    if (pugi::xml_node t = child(n, "t"))
        return unescapeOoxml(text(t));
    QString s;
    // The runs are joined before unescaping, so an escape split between two runs is still
    // recognised.
    each(n, "r", [&](const pugi::xml_node& r) { s += text(child(r, "t")); });
    return unescapeOoxml(s);
}

// Formats a file uses by id without spelling out their code. An id not listed, 0 included, gives
// an empty code, which isDateFormat takes for a plain number.
QString builtinNumberFormat(int id)
{
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 14: return QStringLiteral("mm-dd-yy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yy h:mm");
    default: return QString();
    }
}

// "yyyy-mm-dd" is a date format. "[Red]0.00" and 0 "days" are not, since their letters d and y sit
// inside a tag or quotes. "[h]:mm" still counts as one through the m outside the brackets.
bool isDateFormat(const QString& code)
{
    // Letters of dates and times outside quoted parts and [colour] tags.
    bool quoted = false;
    int bracket = 0;
    for (QChar ch : code) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && ch == QLatin1Char('['))
            ++bracket;
        else if (!quoted && ch == QLatin1Char(']'))
            --bracket;
        else if (!quoted && bracket == 0 && QStringLiteral("dmyhsDMYHS").contains(ch))
            return true;
    }
    return false;
}

QDateTime fromSerialDate(double serial)
{
    // Day 0 is 30 December 1899 because the spreadsheet calendar counts a 29 February 1900 that
    // never was. From serial 61, which is 1 March 1900, both calendars agree.
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // The cast cuts towards zero, so half a millisecond is added away from zero to round. Serial
    // 1.5 gives 129600000 ms, noon of the day after the epoch. Without rounding, times could come
    // out a millisecond short.
    qint64 ms = qint64(serial * 86400000.0 + (serial >= 0 ? 0.5 : -0.5));
    return epoch.addMSecs(ms);
}

double toNumber(const QString& s, bool* ok)
{
    // Stored numbers are in the file format's own "." notation, not the locale's.
    return s.trimmed().toDouble(ok);
}

// Indexed by the s attribute of a cell, so the order of the file's cellXfs must be kept.
struct SheetStyles {
    std::vector<CellFormat> formats;
};

// Each xf names its font and border by position, so those lists are built first, with one entry
// for every element, even a plain one. Without a styles part the result is empty and cells get the
// default format.
SheetStyles readStyles(const ZipReader& zip, const QString& part)
{
    SheetStyles st;
    if (part.isEmpty() || !zip.contains(part))
        return st;
    pugi::xml_document doc;
    parse(doc, zip.read(part), part);
    pugi::xml_node ss = child(doc, "styleSheet");
    QHash<int, QString> numFmts;
    each(child(ss, "numFmts"), "numFmt", [&](const pugi::xml_node& n) {
        numFmts.insert(attr(n, "numFmtId").as_int(), text(attr(n, "formatCode")));
    });
    std::vector<bool> boldFonts;
    each(child(ss, "fonts"), "font", [&](const pugi::xml_node& f) {
        // A bare b element means bold; val="0" or "false" switches it off.
        pugi::xml_node b = child(f, "b");
        boldFonts.push_back(b && text(attr(b, "val")) != QLatin1String("0")
                            && text(attr(b, "val")) != QLatin1String("false"));
    });
    std::vector<bool> borders;
    each(child(ss, "borders"), "border", [&](const pugi::xml_node& b) {
        // The model has one flag for the whole border, so a single styled side is enough to set
        // it.
        bool any = false;
        for (const char* side : {"left", "right", "top", "bottom"})
            if (pugi::xml_node s = child(b, side); s && !text(attr(s, "style")).isEmpty()
                                                    && text(attr(s, "style")) != QLatin1String("none"))
                any = true;
        borders.push_back(any);
    });
    each(child(ss, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
        CellFormat f;
        int font = attr(xf, "fontId").as_int(), border = attr(xf, "borderId").as_int();
        int num = attr(xf, "numFmtId").as_int();
        // An index outside the list counts as not bold, and likewise as no border, rather than
        // failing the load.
        f.bold = font >= 0 && size_t(font) < boldFonts.size() && boldFonts[size_t(font)];
        f.border = border >= 0 && size_t(border) < borders.size() && borders[size_t(border)];
        // A format defined in the file wins over the built-in one of the same id.
        f.numberFormat = numFmts.contains(num) ? numFmts.value(num) : builtinNumberFormat(num);
        if (pugi::xml_node al = child(xf, "alignment")) {
            const QString h = text(attr(al, "horizontal")), v = text(attr(al, "vertical"));
            f.hAlign = h == QLatin1String("left") ? HAlign::Left
                       : h == QLatin1String("center") ? HAlign::Center
                       : h == QLatin1String("right") ? HAlign::Right
                                                       : HAlign::General;
            // Bottom is also what a cell without a vertical attribute gets, as the file format has
            // it.
            f.vAlign = v == QLatin1String("top") ? VAlign::Top
                       : v == QLatin1String("center") ? VAlign::Center
                                                       : VAlign::Bottom;
            f.wrap = attr(al, "wrapText").as_bool();
        }
        st.formats.push_back(f);
    });
    return st;
}

// Comment box heights from the legacy drawing, in the order of its shapes.
QHash<QPair<int, int>, double> readCommentHeights(const ZipReader& zip, const QString& part)
{
    QHash<QPair<int, int>, double> out;
    if (!zip.contains(part))
        return out;
    pugi::xml_document doc;
    parse(doc, zip.read(part), part);
    // Requiring the start or a ";" before the name keeps "line-height" from matching as "height".
    static const QRegularExpression heightRe(QStringLiteral("(?:^|;)\\s*height:\\s*([0-9.]+)(pt|px|in|cm|mm)?"));
    for (pugi::xpath_node xn : doc.select_nodes("//*[local-name()='shape']")) {
        pugi::xml_node shape = xn.node();
        pugi::xml_node cd;
        // Elements are matched by local name, whatever prefix the drawing uses. Shapes without
        // ClientData, Row or Column belong to no cell and are skipped.
        for (pugi::xpath_node c : shape.select_nodes(".//*[local-name()='ClientData']"))
            cd = c.node();
        if (!cd)
            continue;
        pugi::xml_node r = child(cd, "Row"), c = child(cd, "Column");
        if (!r || !c)
            continue;
        auto m = heightRe.match(text(attr(shape, "style")));
        if (!m.hasMatch())
            continue;
        bool ok = false;
        double h = m.captured(1).toDouble(&ok);
        const QString unit = m.captured(2);
        // Converts to points: 96 px make 72 pt, as does 1 in or 2.54 cm. A value in pt or without
        // a unit stays as it is.
        if (unit == QLatin1String("px"))
            h *= 0.75;
        else if (unit == QLatin1String("in"))
            h *= 72;
        else if (unit == QLatin1String("cm"))
            h *= 72 / 2.54;
        else if (unit == QLatin1String("mm"))
            h *= 72 / 25.4;
        if (ok)
            out.insert({QString::fromUtf8(r.child_value()).toInt(), QString::fromUtf8(c.child_value()).toInt()}, h);
    }
    return out;
}

// A row or column number from a drawing's anchor, kept on the sheet.
int anchorIndex(const pugi::xml_node& n, qint64 sheetLimit)
{
    // Parsed as 64 bits and clamped before narrowing to int. Text that is no number gives 0; a
    // negative number becomes 0 and one past the end becomes the last index.
    return int(std::clamp<qint64>(QString::fromUtf8(n.child_value()).trimmed().toLongLong(), 0, sheetLimit - 1));
}

void readDrawing(const ZipReader& zip, const QString& part, Sheet& sheet, limits::CellBudget& cells)
{
    if (!zip.contains(part))
        return;
    pugi::xml_document doc;
    parse(doc, zip.read(part), part);
    const auto rels = readRels(zip, part);
    pugi::xml_node root = child(doc, "wsDr");
    for (pugi::xml_node anchor = root.first_child(); anchor; anchor = anchor.next_sibling()) {
        // Shapes and charts sit in the same anchors; those without a picture directly inside are
        // passed over below.
        if (!is(anchor, "oneCellAnchor") && !is(anchor, "twoCellAnchor") && !is(anchor, "absoluteAnchor"))
            continue;
        pugi::xml_node pic = child(anchor, "pic");
        if (!pic)
            continue;
        cells.take();
        SheetPicture p;
        pugi::xml_node from = child(anchor, "from");
        p.row = anchorIndex(child(from, "row"), limits::kMaxRows);
        p.column = anchorIndex(child(from, "col"), limits::kMaxColumns);
        pugi::xml_node ext = child(child(child(pic, "spPr"), "xfrm"), "ext");
        // The size comes from the picture's own transform, in EMU, and not from the cells the
        // anchor spans.
        p.widthMm = attr(ext, "cx").as_double() / kEmuPerMm;
        p.heightMm = attr(ext, "cy").as_double() / kEmuPerMm;
        const QString id = text(attr(child(child(pic, "blipFill"), "blip"), "embed"));
        // If the image part is missing, the picture is still added with its place and size but
        // without data.
        if (rels.contains(id) && zip.contains(rels.value(id).target))
            p.png = zip.read(rels.value(id).target);
        sheet.addPicture(std::move(p));
    }
}

void readSheet(const ZipReader& zip, const QString& part, const QStringList& shared, const SheetStyles& styles,
               Sheet& sheet, limits::CellBudget& cells)
{
    pugi::xml_document doc;
    parse(doc, zip.read(part), part);
    pugi::xml_node ws = child(doc, "worksheet");

    each(child(ws, "cols"), "col", [&](const pugi::xml_node& c) {
        // Numbers from 1; anything outside the sheet says nothing (and the
        // file's number is compared before any arithmetic on it).
        const long long min = attr(c, "min").as_llong(), max = attr(c, "max").as_llong();
        if (min < 1 || min > limits::kMaxColumns || max < min || !attr(c, "width"))
            return;
        const qint64 first = min - 1;
        // Columns here count from 0. With min 3 and max 16384, first is 2 and last is at most 257,
        // so a range to the end of the sheet sets no more than 256 columns.
        const qint64 last = std::min<qint64>({qint64(std::min<long long>(max, limits::kMaxColumns)) - 1, first + 255});  // a "rest of the sheet" range says nothing per column
        // The file holds the width with the cell margins (5 pixels of a
        // 7-pixel character); the model counts characters only.
        const double chars = std::max(0.0, std::round((attr(c, "width").as_double() - 5.0 / 7.0) * 100) / 100);
        for (qint64 i = first; i <= last; ++i) {
            sheet.setColumnWidth(int(i), chars);
            if (attr(c, "bestFit").as_bool())
                sheet.setOptimalWidth(int(i));
        }
    });

    // Index, from 0, of the row that follows the last one read. A row without an r attribute takes
    // it, so gaps left by numbered rows are respected.
    qint64 nextRow = 0;
    each(child(ws, "sheetData"), "row", [&](const pugi::xml_node& r) {
        const long long number = attr(r, "r") ? attr(r, "r").as_llong() : nextRow + 1;
        // Checked in 64 bits, before the number is narrowed to int.
        if (number < 1 || number > limits::kMaxRows)
            throw OfficeError(QStringLiteral("%1 has a bad row number").arg(part));
        const qint64 row = number - 1;
        nextRow = row + 1;
        // Heights not marked as custom are ignored, since the writing program merely calculated
        // them.
        if (attr(r, "customHeight").as_bool() && attr(r, "ht"))
            sheet.setRowHeight(int(row), attr(r, "ht").as_double());
        qint64 nextCol = 0;
        each(r, "c", [&](const pugi::xml_node& c) {
            // A cell without a reference stands right after the previous one. Capping nextCol
            // keeps it within the sheet limit, and a capped value is caught by the column check
            // below. A reference, when present, overrides both row and column.
            int cr = int(row), cc = int(std::min(nextCol, limits::kMaxColumns));
            if (attr(c, "r") && !parseCellReference(text(attr(c, "r")), &cr, &cc))
                throw OfficeError(QStringLiteral("%1 has a bad cell reference").arg(part));
            if (cc >= limits::kMaxColumns)
                throw OfficeError(QStringLiteral("%1 has a cell beyond the last column").arg(part));
            nextCol = qint64(cc) + 1;
            const QString t = text(attr(c, "t"));
            const QString v = text(child(c, "v"));
            int s = attr(c, "s").as_int();
            // A style index outside the table gives the default format.
            const CellFormat fmt = s >= 0 && size_t(s) < styles.formats.size() ? styles.formats[size_t(s)] : CellFormat();
            QVariant value;
            if (t == QLatin1String("s")) {
                bool ok = false;
                int idx = v.toInt(&ok);
                // A wrong index throws rather than leaving the cell empty, as the loss of a text
                // would go unnoticed.
                if (!ok || idx < 0 || idx >= shared.size())
                    throw OfficeError(QStringLiteral("%1 refers to a missing shared text").arg(part));
                value = shared[idx];
            } else if (t == QLatin1String("inlineStr")) {
                value = richText(child(c, "is"));
            } else if (t == QLatin1String("str") || t == QLatin1String("e")) {
                // Results of text formulas and error values such as #DIV/0! are both kept as plain
                // text.
                value = v;
            } else if (t == QLatin1String("b")) {
                value = v.trimmed() == QLatin1String("1");
            } else if (!v.isEmpty()) {
                // Reached by cells with no type or one not handled above. What does not parse
                // stays text, and a number becomes a date only if its format says so and the value
                // is in range; otherwise it stays a number.
                bool ok = false;
                double d = toNumber(v, &ok);
                if (!ok)
                    value = v;
                else if (isDateFormat(fmt.numberFormat) && d >= -1e6 && d < 3e6)  // years 0..9999
                    value = fromSerialDate(d);
                else
                    value = d;
            }
            // A cell with neither value nor format is not stored and costs nothing. An empty one
            // with a format is kept, or borders around blank cells would be lost.
            if (value.isNull() && fmt.isDefault())
                return;
            cells.take();
            Cell& cell = sheet.cell(cr, cc);
            cell.value = value;
            cell.format = fmt;
        });
    });

    each(child(ws, "mergeCells"), "mergeCell", [&](const pugi::xml_node& m) {
        const QStringList ends = text(attr(m, "ref")).split(QLatin1Char(':'));
        CellRange range;
        // A reference without ":" or with an unreadable end is skipped and does not fail the
        // sheet.
        if (ends.size() == 2 && parseCellReference(ends[0], &range.firstRow, &range.firstColumn)
            && parseCellReference(ends[1], &range.lastRow, &range.lastColumn)) {
            cells.take();
            sheet.merge(range);
        }
    });

    const auto rels = readRels(zip, part);
    for (const Relation& rel : rels) {
        if (rel.type == QLatin1String("comments") && zip.contains(rel.target)) {
            QHash<QPair<int, int>, double> heights;
            // A hash has no fixed order, so the drawing with the box heights may come before or
            // after the comments. Searching for it here makes the order irrelevant.
            for (const Relation& r2 : rels)
                if (r2.type == QLatin1String("vmlDrawing"))
                    heights = readCommentHeights(zip, r2.target);
            pugi::xml_document cdoc;
            parse(cdoc, zip.read(rel.target), rel.target);
            each(child(child(cdoc, "comments"), "commentList"), "comment", [&](const pugi::xml_node& c) {
                int row = 0, col = 0;
                if (!parseCellReference(text(attr(c, "ref")), &row, &col))
                    return;
                cells.take();
                QString t = richText(child(c, "text"));
                t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                // A comment with no matching shape gets height 0.
                sheet.setComment(row, col, t, heights.value({row, col}, 0));
            });
        } else if (rel.type == QLatin1String("drawing")) {
            readDrawing(zip, rel.target, sheet, cells);
        }
    }
}

}  // namespace

static Workbook readXlsxFile(const QString& path)
{
    ZipReader zip(path);
    if (!zip.contains(QStringLiteral("xl/workbook.xml")))
        throw OfficeError(QStringLiteral("The file \"%1\" is not an .xlsx workbook").arg(path));
    const QString wbPart = QStringLiteral("xl/workbook.xml");
    const auto wbRels = readRels(zip, wbPart);

    QStringList shared;
    QString stylesPart;
    for (const Relation& r : wbRels) {
        if (r.type == QLatin1String("sharedStrings") && zip.contains(r.target)) {
            pugi::xml_document doc;
            parse(doc, zip.read(r.target), r.target);
            // One entry is added for each si, even an empty one, or the indexes in the cells would
            // point to the wrong texts.
            each(child(doc, "sst"), "si", [&](const pugi::xml_node& si) { shared << richText(si); });
        } else if (r.type == QLatin1String("styles")) {
            stylesPart = r.target;
        }
    }
    const SheetStyles styles = readStyles(zip, stylesPart);

    pugi::xml_document doc;
    parse(doc, zip.read(wbPart), wbPart);
    // Created once, outside the loop, so the limit holds for the workbook as a whole and not per
    // sheet.
    limits::CellBudget cells;
    Workbook book;
    // Sheets are added in the order of the workbook part, which the hash of relationships would
    // not preserve; the id serves just to find the part.
    each(child(child(doc, "workbook"), "sheets"), "sheet", [&](const pugi::xml_node& s) {
        const QString name = text(attr(s, "name"));
        const QString id = text(attr(s, "id"));
        if (!wbRels.contains(id) || wbRels.value(id).type != QLatin1String("worksheet"))
            return;  // chart sheets and the like hold no cells
        Sheet& sheet = book.appendSheet(name, false);
        readSheet(zip, wbRels.value(id).target, shared, styles, sheet, cells);
    });
    if (book.sheetCount() == 0)
        throw OfficeError(QStringLiteral("The workbook \"%1\" has no worksheet").arg(path));
    return book;
}

Workbook readXlsx(const QString& path)
{
    // Held until the read is done: pugixml's as_double() relies on strtod, which follows the
    // process's numeric locale, while the file writes its numbers with a point.
    const xml::CNumbers cNumbers;
    return limits::readGuarded(path, [&] { return readXlsxFile(path); });
}

}  // namespace vx::office
