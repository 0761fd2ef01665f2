#include "platform/office/workbook_io.h"

#include "platform/office/odf_common.h"
#include "platform/office/office_error.h"
#include "platform/office/xml_util.h"
#include "platform/office/zip_package.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <map>
#include <set>

namespace vx::office {
namespace {

// Column widths are kept in character widths, as the Microsoft suite counts
// them; a character width is about 7 pixels plus 5 pixels of margin at 96 dpi.
double charsToMm(double chars) { return (chars * 7.0 + 5.0) * 25.4 / 96.0; }

constexpr const char* kOdsType = "application/vnd.oasis.opendocument.spreadsheet";

class OdsWriter {
public:
    explicit OdsWriter(const Workbook& book) : m_book(book) {}

    void write(const QString& path)
    {
        if (m_book.sheetCount() == 0)
            throw OfficeError(QStringLiteral("A workbook without sheets cannot be saved"));
        for (int i = 0; i < m_book.sheetCount(); ++i)
            for (const SheetPicture& p : m_book.sheet(i).pictures())
                if (QImage::fromData(p.png).isNull())
                    throw OfficeError(QStringLiteral("Sheet \"%1\": a picture is no image").arg(m_book.sheet(i).name()));
        pugi::xml_document doc;
        pugi::xml_node root = odf::beginPart(doc, "office:document-content");
        m_styles = root.append_child("office:automatic-styles");
        pugi::xml_node sheetsNode = root.append_child("office:body").append_child("office:spreadsheet");
        for (int i = 0; i < m_book.sheetCount(); ++i)
            writeSheet(sheetsNode, m_book.sheet(i));

        ZipWriter zip;
        zip.add(QStringLiteral("mimetype"), kOdsType, false);
        zip.add(QStringLiteral("content.xml"), xml::serialize(doc));
        zip.add(QStringLiteral("styles.xml"), stylesXml());
        zip.add(QStringLiteral("meta.xml"), metaXml(m_book.created.isValid() ? m_book.created : QDateTime::currentDateTime()));
        QList<QPair<QString, QString>> entries{{QStringLiteral("content.xml"), QStringLiteral("text/xml")},
                                               {QStringLiteral("styles.xml"), QStringLiteral("text/xml")},
                                               {QStringLiteral("meta.xml"), QStringLiteral("text/xml")}};
        for (const auto& [name, bytes] : m_pictures) {
            zip.add(name, bytes, false);
            entries.append({name, QStringLiteral("image/png")});
        }
        zip.add(QStringLiteral("META-INF/manifest.xml"), odf::manifest(QString::fromLatin1(kOdsType), entries));
        zip.save(path);
    }

private:
    static QByteArray stylesXml()
    {
        pugi::xml_document doc;
        pugi::xml_node root = odf::beginPart(doc, "office:document-styles");
        pugi::xml_node styles = root.append_child("office:styles");
        pugi::xml_node def = styles.append_child("style:default-style");
        def.append_attribute("style:family") = "table-cell";
        pugi::xml_node named = styles.append_child("style:style");
        named.append_attribute("style:name") = "Default";
        named.append_attribute("style:family") = "table-cell";
        return xml::serialize(doc);
    }

    static QByteArray metaXml(const QDateTime& created)
    {
        pugi::xml_document doc;
        pugi::xml_node root = odf::beginPart(doc, "office:document-meta");
        pugi::xml_node meta = root.append_child("office:meta");
        meta.append_child("meta:generator").text() = "Vexlan";
        meta.append_child("meta:creation-date").text() = created.toString(Qt::ISODate).toUtf8().constData();
        return xml::serialize(doc);
    }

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
        const QString name = QStringLiteral("N%1").arg(m_dataStyles.size() + 100);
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
            static const QRegularExpression tokenRe(QStringLiteral("dd?|mm?|yy(?:yy)?|hh?|ss?|[^dmyhs]+"),
                                                    QRegularExpression::CaseInsensitiveOption);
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
                    s.append_child("number:text").text() = t.toUtf8().constData();
                    continue;
                }
                const bool longForm = lower.startsWith(QLatin1Char('y')) ? t.size() >= 4 : isLong;
                if (longForm)
                    e.append_attribute("number:style") = "long";
            }
        } else {
            return QString();
        }
        m_dataStyles[code] = name;
        return name;
    }

    QString cellStyle(const CellFormat& f, bool isDate)
    {
        CellFormat key = f;
        if (isDate && key.numberFormat.isEmpty())
            key.numberFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");
        if (key.isDefault())
            return QString();
        for (const auto& [fmt, name] : m_cellStyles)
            if (fmt == key)
                return name;
        const QString name = QStringLiteral("ce%1").arg(m_cellStyles.size() + 1);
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
        if (key.vAlign != VAlign::Bottom)
            cp.append_attribute("style:vertical-align") = key.vAlign == VAlign::Top ? "top" : "middle";
        if (key.hAlign != HAlign::General) {
            cp.append_attribute("style:text-align-source") = "fix";
            s.append_child("style:paragraph-properties").append_attribute("fo:text-align") =
                key.hAlign == HAlign::Left ? "start" : key.hAlign == HAlign::Center ? "center" : "end";
        }
        if (key.bold) {
            pugi::xml_node tp = s.append_child("style:text-properties");
            tp.append_attribute("fo:font-weight") = "bold";
            tp.append_attribute("style:font-weight-asian") = "bold";
            tp.append_attribute("style:font-weight-complex") = "bold";
        }
        m_cellStyles.emplace_back(key, name);
        return name;
    }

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

    void writeCell(pugi::xml_node row, const Sheet& sheet, int r, int c, const Cell* cell,
                   const std::vector<const SheetPicture*>& pictures, const CellRange* mergeStart)
    {
        pugi::xml_node e = row.append_child("table:table-cell");
        if (mergeStart) {
            e.append_attribute("table:number-columns-spanned") = mergeStart->lastColumn - mergeStart->firstColumn + 1;
            e.append_attribute("table:number-rows-spanned") = mergeStart->lastRow - mergeStart->firstRow + 1;
        }
        if (!cell && pictures.empty())
            return;
        const QVariant v = cell ? cell->value : QVariant();
        const bool isDate = v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
        if (cell) {
            const QString style = cellStyle(cell->format, isDate);
            if (!style.isEmpty())
                e.append_attribute("table:style-name") = style.toUtf8().constData();
        }
        QString shown;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            break;
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
            e.append_attribute("office:value-type") = "float";
            e.append_attribute("office:value") = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).toUtf8().constData();
            shown = QString::number(v.toDouble(), 'g', 15);
            break;
        case QMetaType::Bool:
            e.append_attribute("office:value-type") = "boolean";
            e.append_attribute("office:boolean-value") = v.toBool() ? "true" : "false";
            shown = v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            e.append_attribute("office:value-type") = "date";
            e.append_attribute("office:date-value") =
                v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8().constData();
            shown = v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            break;
        default:
            e.append_attribute("office:value-type") = "string";
            shown = v.toString();
        }
        if (cell && cell->hasComment) {
            pugi::xml_node a = e.append_child("office:annotation");
            if (cell->commentHeight > 0) {
                a.append_attribute("svg:width") = odf::mm(48.0).toUtf8().constData();
                a.append_attribute("svg:height") = odf::mm(cell->commentHeight * 25.4 / 72).toUtf8().constData();
            }
            for (const QString& line : cell->comment.split(QLatin1Char('\n')))
                odf::appendText(a.append_child("text:p"), line);
        }
        for (const SheetPicture* p : pictures) {
            const QString file = QStringLiteral("Pictures/image%1.png").arg(m_pictures.size() + 1);
            m_pictures.emplace_back(file, p->png);
            pugi::xml_node f = e.append_child("draw:frame");
            f.append_attribute("draw:style-name") = pictureStyle().toUtf8().constData();
            f.append_attribute("draw:name") = QStringLiteral("Picture %1").arg(m_pictures.size()).toUtf8().constData();
            f.append_attribute("draw:z-index") = int(m_pictures.size() - 1);
            f.append_attribute("svg:width") = odf::mm(p->widthMm).toUtf8().constData();
            f.append_attribute("svg:height") = odf::mm(p->heightMm).toUtf8().constData();
            f.append_attribute("svg:x") = "0mm";
            f.append_attribute("svg:y") = "0mm";
            pugi::xml_node img = f.append_child("draw:image");
            img.append_attribute("xlink:href") = file.toUtf8().constData();
            img.append_attribute("xlink:type") = "simple";
            img.append_attribute("xlink:show") = "embed";
            img.append_attribute("xlink:actuate") = "onLoad";
        }
        if (!v.isNull()) {
            // Calc shows a text of several lines as one paragraph per line.
            for (const QString& line : shown.split(QLatin1Char('\n')))
                odf::appendText(e.append_child("text:p"), line);
        }
    }

    void writeSheet(pugi::xml_node parent, const Sheet& sheet)
    {
        pugi::xml_node table = parent.append_child("table:table");
        table.append_attribute("table:name") = xml::xmlSafe(sheet.name()).toUtf8().constData();

        // What each row holds: cells, covered parts of merges, picture anchors.
        std::map<int, std::set<int>> used;
        for (const auto& [key, c] : sheet.cells())
            used[key.first].insert(key.second);
        std::map<std::pair<int, int>, const CellRange*> mergeStarts;
        std::set<std::pair<int, int>> covered;
        for (const CellRange& m : sheet.merges()) {
            mergeStarts[{m.firstRow, m.firstColumn}] = &m;
            for (int r = m.firstRow; r <= m.lastRow; ++r)
                for (int c = m.firstColumn; c <= m.lastColumn; ++c) {
                    used[r].insert(c);
                    if (r != m.firstRow || c != m.firstColumn)
                        covered.insert({r, c});
                }
        }
        std::map<std::pair<int, int>, std::vector<const SheetPicture*>> anchors;
        for (const SheetPicture& p : sheet.pictures()) {
            anchors[{p.row, p.column}].push_back(&p);
            used[p.row].insert(p.column);
        }
        for (const auto& [row, h] : sheet.rowHeights())
            used[row];

        int lastCol = -1;
        for (const auto& [row, cols] : used)
            if (!cols.empty())
                lastCol = std::max(lastCol, *cols.rbegin());
        if (!sheet.columns().empty())
            lastCol = std::max(lastCol, sheet.columns().rbegin()->first);
        // Columns: one element per column up to the last one used, so each
        // can carry its own width.
        for (int c = 0; c <= lastCol; ++c) {
            pugi::xml_node col = table.append_child("table:table-column");
            const double w = sheet.effectiveWidth(c);
            const auto it = sheet.columns().find(c);
            const bool optimal = it != sheet.columns().end() && it->second.optimal;
            col.append_attribute("table:style-name") =
                columnStyle(charsToMm(w >= 0 ? w : 8.43), optimal).toUtf8().constData();
        }
        if (lastCol < 0)
            table.append_child("table:table-column");

        int nextRow = 0;
        for (const auto& [r, cols] : used) {
            if (r > nextRow) {
                pugi::xml_node gap = table.append_child("table:table-row");
                if (r - nextRow > 1)
                    gap.append_attribute("table:number-rows-repeated") = r - nextRow;
                gap.append_child("table:table-cell");
            }
            pugi::xml_node row = table.append_child("table:table-row");
            if (auto h = sheet.rowHeights().find(r); h != sheet.rowHeights().end())
                row.append_attribute("table:style-name") = rowStyle(h->second).toUtf8().constData();
            int nextCol = 0;
            for (int c : cols) {
                if (c > nextCol) {
                    pugi::xml_node gap = row.append_child("table:table-cell");
                    if (c - nextCol > 1)
                        gap.append_attribute("table:number-columns-repeated") = c - nextCol;
                }
                if (covered.count({r, c})) {
                    row.append_child("table:covered-table-cell");
                } else {
                    auto a = anchors.find({r, c});
                    auto m = mergeStarts.find({r, c});
                    writeCell(row, sheet, r, c, sheet.findCell(r, c),
                              a == anchors.end() ? std::vector<const SheetPicture*>() : a->second,
                              m == mergeStarts.end() ? nullptr : m->second);
                }
                nextCol = c + 1;
            }
            if (cols.empty())
                row.append_child("table:table-cell");
            nextRow = r + 1;
        }
        if (used.empty())
            table.append_child("table:table-row").append_child("table:table-cell");
    }

    const Workbook& m_book;
    pugi::xml_node m_styles;
    std::map<QString, QString> m_columnStyles, m_rowStyles, m_dataStyles;
    std::vector<std::pair<CellFormat, QString>> m_cellStyles;
    QString m_pictureStyle;
    std::vector<std::pair<QString, QByteArray>> m_pictures;
};

}  // namespace

void writeOds(const Workbook& book, const QString& path)
{
    writeAtomically(path, [&](const QString& tmp) { OdsWriter(book).write(tmp); });
}

}  // namespace vx::office
