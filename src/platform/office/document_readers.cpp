/*
 * Turns a .docx or .odt package into a Document. Each reader opens the zip, first loads lookup
 * tables (style names, picture targets, automatic style properties) from the side parts, then
 * walks the top-level nodes of the body and turns paragraphs and tables into blocks for
 * Document::fromBlocks. The lookup tables have to be filled before the walk, because the paragraph
 * and table methods only consult them. Lengths are brought to millimetres and font sizes to points
 * on the way in. loadDocument picks the reader from the package contents, and the public functions
 * run their work inside limits::readGuarded.
 */
#include "platform/office/document_io.h"

#include "platform/office/odf_common.h"
#include "platform/office/office_error.h"
#include "platform/office/read_limits.h"
#include "platform/office/xml_util.h"
#include "platform/office/zip_package.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace vx::office {
namespace {

using namespace xml;

// A twip is 1/1440 inch and an inch is 25.4 mm, so 1 mm is about 56.69 twips; a w:left of 1440
// reads as 25.4 mm.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

// --- .docx ------------------------------------------------------------------

class DocxReader {
public:
    explicit DocxReader(const QString& path) : m_path(path), m_zip(path) {}

    // The side parts are optional and their readers return quietly when the part is absent; only
    // word/document.xml is required.
    Document read()
    {
        const QString part = QStringLiteral("word/document.xml");
        if (!m_zip.contains(part))
            throw OfficeError(QStringLiteral("The file \"%1\" is not a .docx document").arg(m_path));
        // Styles and relationships come before the body: paragraph() looks up m_styleNames and
        // runContent() looks up m_rels. Read later, styles would come out as raw ids and pictures
        // without data.
        readStyles();
        readRels();
        pugi::xml_document doc;
        parse(doc, m_zip.read(part), m_path);
        pugi::xml_node body = child(child(doc, "document"), "body");
        PageMargins margins;
        std::vector<DocBlock> blocks;
        // Only direct children of the body are looked at, and their order becomes the block order.
        // Other elements are passed over.
        for (pugi::xml_node n = body.first_child(); n; n = n.next_sibling()) {
            if (is(n, "p")) {
                blocks.emplace_back(paragraph(n));
            } else if (is(n, "tbl")) {
                blocks.emplace_back(table(n));
            } else if (is(n, "sectPr")) {
                // Without a pgMar the margins keep the PageMargins defaults. The braces fill left,
                // top, right, bottom in that order, and an attribute missing from an existing
                // pgMar reads as 0.
                if (pugi::xml_node mar = child(n, "pgMar"))
                    margins = {attr(mar, "left").as_double() / kTwipsPerMm, attr(mar, "top").as_double() / kTwipsPerMm,
                               attr(mar, "right").as_double() / kTwipsPerMm,
                               attr(mar, "bottom").as_double() / kTwipsPerMm};
            }
        }
        return Document::fromBlocks(std::move(blocks), margins);
    }

private:
    // Maps style ids, which paragraphs refer to, to style names. A style marked as default maps to
    // an empty name, which is how a Document paragraph says it has no style of its own.
    void readStyles()
    {
        const QString part = QStringLiteral("word/styles.xml");
        if (!m_zip.contains(part))
            return;
        pugi::xml_document doc;
        parse(doc, m_zip.read(part), m_path);
        each(child(doc, "styles"), "style", [&](const pugi::xml_node& s) {
            const QString id = text(attr(s, "styleId"));
            const QString name = text(attr(child(s, "name"), "val"));
            m_styleNames.insert(id, attr(s, "default").as_bool() ? QString() : name);
        });
    }

    // Maps relationship ids to package paths. Targets in this part are relative to word/, for
    // example "media/image1.png", whereas the zip is searched by full part name, hence the
    // resolving step.
    void readRels()
    {
        const QString part = QStringLiteral("word/_rels/document.xml.rels");
        if (!m_zip.contains(part))
            return;
        pugi::xml_document doc;
        parse(doc, m_zip.read(part), m_path);
        each(child(doc, "Relationships"), "Relationship", [&](const pugi::xml_node& r) {
            m_rels.insert(text(attr(r, "Id")), resolvePartPath(QStringLiteral("word"), text(attr(r, "Target"))));
        });
    }

    // Appends the content of one run to p in document order; bold and size belong to the whole run
    // and go with each piece of text. Elements not named here are skipped.
    void runContent(const pugi::xml_node& r, bool bold, double size, Paragraph& p)
    {
        for (pugi::xml_node n = r.first_child(); n; n = n.next_sibling()) {
            if (is(n, "t")) {
                p.addText(text(n), bold, size);
            } else if (is(n, "tab")) {
                p.addText(QStringLiteral("\t"), bold, size);
            } else if (is(n, "br") || is(n, "cr")) {
                ParagraphItem it;
                // Only a type of "page" makes a page break. A w:br without a type, one with
                // another type, and a w:cr become line breaks.
                it.kind = text(attr(n, "type")) == QLatin1String("page") ? ParagraphItem::PageBreak
                                                                         : ParagraphItem::LineBreak;
                p.items.push_back(it);
            } else if (is(n, "drawing")) {
                // The picture may sit in the text line (inline) or float (anchor); both carry
                // extent and docPr, so one path reads both. XPath compares local-name() because
                // the elements have namespace prefixes.
                for (pugi::xpath_node x : n.select_nodes(".//*[local-name()='inline' or local-name()='anchor']")) {
                    pugi::xml_node ext = child(x.node(), "extent");
                    ParagraphItem it;
                    it.kind = ParagraphItem::Picture;
                    // Extents are in EMU, 36000 to the millimetre: cx="1800000" is 50 mm.
                    it.picture.widthMm = attr(ext, "cx").as_double() / kEmuPerMm;
                    it.picture.heightMm = attr(ext, "cy").as_double() / kEmuPerMm;
                    it.picture.name = text(attr(child(x.node(), "docPr"), "name"));
                    pugi::xpath_node blip = x.node().select_node(".//*[local-name()='blip']");
                    const QString target = m_rels.value(text(attr(blip.node(), "embed")));
                    // A missing relationship or part leaves png empty, while the picture still
                    // keeps its place, size and name in the paragraph.
                    if (!target.isEmpty() && m_zip.contains(target))
                        it.picture.png = m_zip.read(target);
                    p.items.push_back(std::move(it));
                }
            }
        }
    }

    Paragraph paragraph(const pugi::xml_node& n)
    {
        Paragraph p;
        pugi::xml_node ppr = child(n, "pPr");
        if (pugi::xml_node s = child(ppr, "pStyle")) {
            const QString id = text(attr(s, "val"));
            // An id that styles.xml does not define is kept as the style name itself. The
            // contains() test is needed because an empty mapped name is a valid result, meaning
            // the default style.
            p.style = m_styleNames.contains(id) ? m_styleNames.value(id) : id;
        }
        const QString jc = text(attr(child(ppr, "jc"), "val"));
        // Values other than those tested, and an absent jc, end as Left. "both" is the format's
        // word for justified text.
        p.align = jc == QLatin1String("center") ? ParagraphAlign::Center
                  : jc == QLatin1String("right") || jc == QLatin1String("end") ? ParagraphAlign::Right
                  : jc == QLatin1String("both") ? ParagraphAlign::Justify
                                                  : ParagraphAlign::Left;
        auto run = [&](const pugi::xml_node& r) {
            pugi::xml_node rpr = child(r, "rPr");
            pugi::xml_node b = child(rpr, "b");
            // A w:b element without a value already means bold, so only an explicit "0" or "false"
            // switches it off.
            const bool bold = b && text(attr(b, "val")) != QLatin1String("0") && text(attr(b, "val")) != QLatin1String("false");
            // w:sz counts half points: 21 gives 10.5 pt. A run without w:sz gives 0, which means
            // no size of its own; the writer leaves w:sz out for it.
            const double size = attr(child(rpr, "sz"), "val").as_double() / 2;
            runContent(r, bold, size, p);
        };
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (is(c, "r"))
                run(c);
            else if (is(c, "hyperlink") || is(c, "ins") || is(c, "smartTag"))
                each(c, "r", run);
        }
        return p;
    }

    // Collects the rows first, since the table's size is known only after the widest row is seen,
    // then builds the DocTable and moves the cells in. The paragraphs of a cell go through
    // paragraph(), so they may hold pictures and breaks too.
    std::shared_ptr<DocTable> table(const pugi::xml_node& n)
    {
        std::vector<std::vector<std::vector<Paragraph>>> rows;
        each(n, "tr", [&](const pugi::xml_node& tr) {
            std::vector<std::vector<Paragraph>> cells;
            each(tr, "tc", [&](const pugi::xml_node& tc) {
                std::vector<Paragraph> ps;
                each(tc, "p", [&](const pugi::xml_node& p) { ps.push_back(paragraph(p)); });
                // Every cell read holds at least one paragraph, even if the file gives it none.
                if (ps.empty())
                    ps.emplace_back();
                cells.push_back(std::move(ps));
            });
            rows.push_back(std::move(cells));
        });
        // Starting at 1 keeps a table without rows or cells valid: it becomes 1 x 1. Rows of 2 and
        // 3 cells make a table 3 columns wide.
        size_t cols = 1;
        for (const auto& r : rows)
            cols = std::max(cols, r.size());
        cols = std::min<size_t>(cols, limits::kMaxTableColumns);
        // The cell count is taken from the budget before the DocTable is built. It uses the full
        // rectangle, not the cells found: rows of 2 and 3 cells take 2 * 3 = 6.
        m_cells.take(qint64(std::max<size_t>(1, rows.size())) * qint64(cols));
        auto t = std::make_shared<DocTable>(std::max<int>(1, int(rows.size())), int(cols));
        // Both bounds matter: a short row leaves its remaining cells as DocTable made them, and
        // cells past the column cap are dropped.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size() && c < cols; ++c)
                t->cells[r][c] = std::move(rows[r][c]);
        each(child(n, "tblGrid"), "gridCol", [&](const pugi::xml_node& g) {
            t->columnWidthsMm.push_back(attr(g, "w").as_double() / kTwipsPerMm);
        });
        const QString top = text(attr(child(child(child(n, "tblPr"), "tblBorders"), "top"), "val"));
        // The top border stands for the whole table, as DocTable has a single borders flag. An
        // absent value counts as no borders, like "nil" and "none".
        t->borders = !top.isEmpty() && top != QLatin1String("nil") && top != QLatin1String("none");
        return t;
    }

    QString m_path;
    ZipReader m_zip;
    QHash<QString, QString> m_styleNames, m_rels;
    limits::CellBudget m_cells;
};

// --- .odt -------------------------------------------------------------------

class OdtReader {
public:
    explicit OdtReader(const QString& path) : m_path(path), m_zip(path) {}

    Document read()
    {
        // content.xml must be there; the mimetype entry is checked only if present, with
        // surrounding white space ignored.
        if (!m_zip.contains(QStringLiteral("content.xml"))
            || (m_zip.contains(QStringLiteral("mimetype"))
                && m_zip.read(QStringLiteral("mimetype")).trimmed() != "application/vnd.oasis.opendocument.text"))
            throw OfficeError(QStringLiteral("The file \"%1\" is not an .odt document").arg(m_path));
        // Only the margins of this Document are used; the result is built by fromBlocks at the
        // end.
        Document out;
        if (m_zip.contains(QStringLiteral("styles.xml"))) {
            pugi::xml_document sdoc;
            parse(sdoc, m_zip.read(QStringLiteral("styles.xml")), m_path);
            pugi::xml_node root = child(sdoc, "document-styles");
            readStyles(child(root, "styles"), true);
            readStyles(child(root, "automatic-styles"), false);
            for (pugi::xpath_node x : root.select_nodes(".//*[local-name()='page-layout-properties']")) {
                pugi::xml_node p = x.node();
                out.margins = {odf::lengthToMm(text(attr(p, "margin-left"))), odf::lengthToMm(text(attr(p, "margin-top"))),
                               odf::lengthToMm(text(attr(p, "margin-right"))),
                               odf::lengthToMm(text(attr(p, "margin-bottom")))};
                // Several page layouts may be defined; the first in document order gives the
                // margins.
                break;
            }
        }
        pugi::xml_document doc;
        parse(doc, m_zip.read(QStringLiteral("content.xml")), m_path);
        pugi::xml_node root = child(doc, "document-content");
        // The automatic styles of content.xml must be in the tables before the body is walked,
        // since breaks, alignment, bold, sizes and column widths are all looked up by style name.
        readStyles(child(root, "automatic-styles"), false);
        pugi::xml_node body = child(child(root, "body"), "text");

        std::vector<DocBlock> blocks;
        // A break before a paragraph or table ends what came before it.
        auto breakBefore = [&] {
            // Goes back to the nearest earlier paragraph, because a page break is a paragraph
            // item. When there is none, as for the first block, nothing is added, so a document
            // does not begin with an empty page.
            for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
                if (auto* p = std::get_if<Paragraph>(&*it)) {
                    ParagraphItem br;
                    br.kind = ParagraphItem::PageBreak;
                    p->items.push_back(br);
                    return;
                }
        };
        for (pugi::xml_node n = body.first_child(); n; n = n.next_sibling()) {
            if (is(n, "p") || is(n, "h")) {
                if (m_breakBefore.contains(text(attr(n, "style-name"))))
                    breakBefore();
                blocks.emplace_back(paragraph(n));
            } else if (is(n, "table")) {
                if (m_breakBefore.contains(text(attr(n, "style-name"))))
                    breakBefore();
                blocks.emplace_back(std::make_shared<DocTable>(table(n)));
            }
        }
        return Document::fromBlocks(std::move(blocks), out.margins);
    }

private:
    // With named set, records only display names and returns early. Otherwise the style is
    // automatic and its parent, alignment, weight, size, column width and page break are recorded.
    void readStyles(const pugi::xml_node& parent, bool named)
    {
        each(parent, "style", [&](const pugi::xml_node& s) {
            const QString name = text(attr(s, "name"));
            const QString display = attr(s, "display-name") ? text(attr(s, "display-name")) : name;
            if (named) {
                // "Standard" is the default paragraph style here and maps to an empty name, the
                // same convention as the default style in DocxReader.
                m_display.insert(name, name == QLatin1String("Standard") ? QString() : display);
                return;
            }
            if (pugi::xml_node cp = child(s, "table-column-properties"))
                m_columnWidths.insert(name, odf::lengthToMm(text(attr(cp, "column-width"))));
            if (text(attr(child(s, "table-properties"), "break-before")) == QLatin1String("page"))
                m_breakBefore.insert(name);
            const QString parentName = text(attr(s, "parent-style-name"));
            m_parent.insert(name, parentName);
            pugi::xml_node pp = child(s, "paragraph-properties");
            if (text(attr(pp, "break-before")) == QLatin1String("page"))
                m_breakBefore.insert(name);
            const QString align = text(attr(pp, "text-align"));
            // Alignment is stored only when the style states one; paragraph() falls back to Left
            // for the rest.
            if (!align.isEmpty())
                m_align.insert(name, align == QLatin1String("center") ? ParagraphAlign::Center
                                     : align == QLatin1String("end") || align == QLatin1String("right") ? ParagraphAlign::Right
                                     : align == QLatin1String("justify") ? ParagraphAlign::Justify
                                                                           : ParagraphAlign::Left);
            pugi::xml_node tp = child(s, "text-properties");
            if (text(attr(tp, "font-weight")) == QLatin1String("bold"))
                m_bold.insert(name);
            // The length arrives in millimetres and is turned into points, 72 to the inch: 4.2333
            // mm * 72 / 25.4 = 12 pt.
            if (attr(tp, "font-size"))
                m_size.insert(name, odf::lengthToMm(text(attr(tp, "font-size"))) * 72 / 25.4);
        });
    }

    // Spans may nest as deep as a file likes: walked with a list of where to
    // go on, never by recursion.
    void inlineContent(const pugi::xml_node& n, bool bold, double size, Paragraph& p)
    {
        struct Resume { pugi::xml_node next; bool bold; double size; };
        std::vector<Resume> resume;
        // For text "a", a span holding "b", then "c": the span pushes "c" with the outer format
        // and the walk steps down to "b". When "b" has no sibling, the entry is popped and "c"
        // continues in the outer format. A null "next" may be pushed as well; it simply leads to
        // another pop.
        pugi::xml_node c = n.first_child();
        for (;;) {
            if (!c) {
                if (resume.empty())
                    return;
                c = resume.back().next;
                bold = resume.back().bold;
                size = resume.back().size;
                resume.pop_back();
                continue;
            }
            pugi::xml_node next = c.next_sibling();
            if (c.type() == pugi::node_pcdata) {
                p.addText(QString::fromUtf8(c.value()), bold, size);
            } else if (is(c, "s")) {
                // One text:s element can stand for a run of blanks, because plain white space is
                // collapsed in this format. The same m_blanks goes into each count, over the whole
                // file.
                p.addText(QString(odf::blankCount(c, m_blanks), QLatin1Char(' ')), bold, size);
            } else if (is(c, "tab")) {
                p.addText(QStringLiteral("\t"), bold, size);
            } else if (is(c, "line-break")) {
                ParagraphItem it;
                it.kind = ParagraphItem::LineBreak;
                p.items.push_back(it);
            } else if (is(c, "span") || is(c, "a")) {
                const QString st = text(attr(c, "style-name"));
                resume.push_back({next, bold, size});
                // Bold is only added by an inner span, never taken away, whereas an inner font
                // size replaces the outer one. Both go back to the saved values when the span
                // ends.
                bold = bold || m_bold.contains(st);
                size = m_size.value(st, size);
                next = c.first_child();
            } else if (is(c, "frame")) {
                ParagraphItem it;
                it.kind = ParagraphItem::Picture;
                it.picture.widthMm = odf::lengthToMm(text(attr(c, "width")));
                it.picture.heightMm = odf::lengthToMm(text(attr(c, "height")));
                it.picture.name = text(attr(c, "name"));
                // Picture references in content.xml are relative to the package root, hence the
                // empty base.
                const QString href = resolvePartPath(QString(), text(attr(child(c, "image"), "href")));
                if (!href.isEmpty() && m_zip.contains(href))
                    it.picture.png = m_zip.read(href);
                p.items.push_back(std::move(it));
            }
            c = next;
        }
    }

    Paragraph paragraph(const pugi::xml_node& n)
    {
        Paragraph p;
        QString style = text(attr(n, "style-name"));
        p.align = m_align.value(style, ParagraphAlign::Left);
        // An automatic style stands for its named parent.
        if (!m_display.contains(style) && m_parent.contains(style))
            style = m_parent.value(style);
        // A name that is not among the named styles gives an empty style rather than an internal
        // one such as "P1".
        p.style = m_display.contains(style) ? m_display.value(style) : QString();
        inlineContent(n, false, 0, p);
        return p;
    }

    DocTable table(const pugi::xml_node& n)
    {
        std::vector<std::vector<std::vector<Paragraph>>> rows;
        std::vector<double> widths;
        auto readRow = [&](const pugi::xml_node& tr) {
            std::vector<std::vector<Paragraph>> cells;
            for (pugi::xml_node tc = tr.first_child(); tc; tc = tc.next_sibling()) {
                // Cells covered by a merged neighbour are kept as cells, so the ones after them
                // stay in their column.
                if (!is(tc, "table-cell") && !is(tc, "covered-table-cell"))
                    continue;
                std::vector<Paragraph> ps;
                each(tc, "p", [&](const pugi::xml_node& p) { ps.push_back(paragraph(p)); });
                if (ps.empty())
                    ps.emplace_back();
                cells.push_back(std::move(ps));
            }
            rows.push_back(std::move(cells));
        };
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (is(c, "table-row"))
                readRow(c);
            else if (is(c, "table-header-rows") || is(c, "table-rows"))
                each(c, "table-row", readRow);
            else if (is(c, "table-column")) {
                // One column element may describe several equal columns: a repeat count of 3 adds
                // its width three times. A missing, zero or negative count is raised to 1, and the
                // size test ends the loop however large the count is.
                const qint64 rep = std::max<qint64>(1, attr(c, "number-columns-repeated").as_llong());
                for (qint64 i = 0; i < rep && widths.size() < 64; ++i)
                    widths.push_back(m_columnWidths.value(text(attr(c, "style-name")), 0));
            }
        }
        size_t cols = 1;
        for (const auto& r : rows)
            cols = std::max(cols, r.size());
        cols = std::min<size_t>(cols, limits::kMaxTableColumns);
        m_cells.take(qint64(std::max<size_t>(1, rows.size())) * qint64(cols));
        DocTable t(std::max<int>(1, int(rows.size())), int(cols));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size() && c < cols; ++c)
                t.cells[r][c] = std::move(rows[r][c]);
        t.columnWidthsMm = widths;
        return t;
    }

    QString m_path;
    ZipReader m_zip;
    QHash<QString, QString> m_display, m_parent;
    QHash<QString, ParagraphAlign> m_align;
    QHash<QString, double> m_size, m_columnWidths;
    QSet<QString> m_bold, m_breakBefore;
    odf::BlankBudget m_blanks;
    limits::CellBudget m_cells;
};

}  // namespace

Document readDocx(const QString& path)
{
    // A named local, so it lives through the whole read and is also destroyed when the read
    // throws. The as_double() calls in the reader run within its lifetime.
    const xml::CNumbers cNumbers;
    return limits::readGuarded(path, [&] { return DocxReader(path).read(); });
}

Document readOdt(const QString& path)
{
    const xml::CNumbers cNumbers;
    return limits::readGuarded(path, [&] { return OdtReader(path).read(); });
}

// Decides by package entries, so a file with a misleading extension still loads. The archive
// opened here serves only for the test; the chosen reader opens the path again. Unlike
// OdtReader::read(), this needs the mimetype entry to recognise an .odt.
static Document loadDocumentFile(const QString& path)
{
    ZipReader zip(path);
    if (zip.contains(QStringLiteral("word/document.xml")))
        return readDocx(path);
    if (zip.contains(QStringLiteral("mimetype"))
        && zip.read(QStringLiteral("mimetype")).trimmed() == "application/vnd.oasis.opendocument.text")
        return readOdt(path);
    throw OfficeError(QStringLiteral("The file \"%1\" is not a document").arg(path));
}


Document loadDocument(const QString& path)
{
    // The guard also covers opening the zip for the format test, which happens before readDocx or
    // readOdt sets up its own.
    return limits::readGuarded(path, [&] { return loadDocumentFile(path); });
}

}  // namespace vx::office
