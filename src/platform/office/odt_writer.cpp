/*
 * Turns a document of paragraphs and tables into an ODT package, a zip of XML parts and pictures.
 * One pass over the blocks builds the content tree and, as it goes, adds automatic styles to a
 * sibling branch and records the named styles and pictures it meets. The styles part and the
 * picture entries come from those records, so the body has to be walked first. A page break
 * travels as a pending flag from the item that asks for it to the next paragraph or table, which
 * carries it in its style. The package is written to a temporary path handed in by the atomic
 * write helper.
 */
#include "platform/office/document_io.h"

#include "platform/office/odf_common.h"
#include "platform/office/office_error.h"
#include "platform/office/xml_util.h"
#include "platform/office/zip_package.h"

#include <QImage>
#include <QSet>
#include <limits>
#include <map>

namespace vx::office {
namespace {

// Goes into the package twice, as the content of the mimetype entry and as the root type in the
// manifest; the two must agree.
constexpr const char* kOdtType = "application/vnd.oasis.opendocument.text";
// A4 portrait. The page layout uses both numbers, and tables take their available width from the
// first, so a change of page size has to be made here.
constexpr double kOdtPageWidthMm = 210, kOdtPageHeightMm = 297;

// pugixml copies a value when it is assigned, so the constData() of this temporary may be passed
// straight to an attribute: the bytes live until the end of that statement.
QByteArray odtUtf8(const QString& s) { return s.toUtf8(); }

// ODF style names are NCNames; the display name keeps the blanks.
QString encodedStyleName(const QString& display)
{
    // "Table Contents" becomes "Table_20_Contents". The underscore is itself escaped, as _5f_, so
    // two different display names can't end up with the same encoded name.
    QString out;
    for (QChar ch : display) {
        if (ch.isLetterOrNumber() || ch == QLatin1Char('-') || ch == QLatin1Char('.'))
            out += ch;
        else
            out += QStringLiteral("_%1_").arg(ch.unicode(), 0, 16);
    }
    return out;
}

// Serves a single write: the style maps, picture list and counters are not reset, and a second run
// would find cached names whose style nodes belonged to the first run's tree. It keeps a reference
// to the document, which must outlive it.
class OdtWriter {
public:
    explicit OdtWriter(const Document& doc) : m_doc(doc) {}

    void write(const QString& path)
    {
        pugi::xml_document doc;
        pugi::xml_node root = odf::beginPart(doc, "office:document-content");
        // Created ahead of the body because ODF wants automatic styles before it in the file. Both
        // branches then grow side by side while the blocks are walked.
        m_auto = root.append_child("office:automatic-styles");
        pugi::xml_node body = root.append_child("office:body").append_child("office:text");
        for (const DocBlock& b : m_doc.blocks()) {
            if (const auto* p = std::get_if<Paragraph>(&b))
                writeParagraph(body, *p);
            else
                writeTable(body, *std::get<std::shared_ptr<DocTable>>(b));
        }

        ZipWriter zip;
        // ODF asks for this entry to be the first in the package and uncompressed, so that a
        // reader can recognise the file type from its leading bytes. Keep it ahead of the others.
        zip.add(QStringLiteral("mimetype"), kOdtType, false);
        zip.add(QStringLiteral("content.xml"), xml::serialize(doc));
        // Must run after the block loop, since it lists the named styles that paragraphs
        // registered there.
        zip.add(QStringLiteral("styles.xml"), styles());
        // Gathers what the manifest has to declare. Each picture joins the list as it is packed,
        // which is why the manifest is added last.
        QList<QPair<QString, QString>> entries{{QStringLiteral("content.xml"), QStringLiteral("text/xml")},
                                               {QStringLiteral("styles.xml"), QStringLiteral("text/xml")}};
        for (const auto& [file, png] : m_images) {
            const QString name = QStringLiteral("Pictures/") + file;
            zip.add(name, png, false);
            entries.append({name, QStringLiteral("image/png")});
        }
        zip.add(QStringLiteral("META-INF/manifest.xml"), odf::manifest(QString::fromLatin1(kOdtType), entries));
        zip.save(path);
    }

private:
    // An automatic paragraph style over the named one, for alignment and page breaks.
    QString paragraphStyle(const QString& named, ParagraphAlign align, bool breakBefore)
    {
        const QString parent = named.isEmpty() ? QStringLiteral("Standard") : encodedStyleName(named);
        // Registered even when an automatic style is returned below, because that style names this
        // one as its parent and the styles part has to define it.
        if (!named.isEmpty())
            m_usedStyles[parent] = named;
        // Left alignment without a break adds nothing to the named style, so the paragraph refers
        // to it directly.
        if (align == ParagraphAlign::Left && !breakBefore)
            return parent;
        // Equal combinations share one automatic style. The separator can't occur in the parent,
        // where encoding turns it into _7c_, so keys stay unambiguous.
        const QString key = parent + QLatin1Char('|') + QString::number(int(align)) + (breakBefore ? u'b' : u'-');
        if (auto it = m_paraStyles.find(key); it != m_paraStyles.end())
            return it->second;
        // Entries are never removed from the map, so its size plus one is a fresh number: P1, then
        // P2.
        const QString name = QStringLiteral("P%1").arg(m_paraStyles.size() + 1);
        pugi::xml_node s = m_auto.append_child("style:style");
        s.append_attribute("style:name") = odtUtf8(name).constData();
        s.append_attribute("style:family") = "paragraph";
        s.append_attribute("style:parent-style-name") = odtUtf8(parent).constData();
        pugi::xml_node pp = s.append_child("style:paragraph-properties");
        if (align != ParagraphAlign::Left)
            pp.append_attribute("fo:text-align") =
                align == ParagraphAlign::Center ? "center" : align == ParagraphAlign::Right ? "end" : "justify";
        if (breakBefore)
            pp.append_attribute("fo:break-before") = "page";
        m_paraStyles[key] = name;
        return name;
    }

    QString textStyle(bool bold, double sizePt)
    {
        // An empty result tells the caller that the run needs no span. A size of zero or less
        // means that none is set, and the inherited one applies.
        if (!bold && sizePt <= 0)
            return QString();
        // Bold at 12 pt gives the key "1|12"; the first such run creates T1 and later ones reuse
        // it.
        const QString key = QStringLiteral("%1|%2").arg(bold).arg(sizePt);
        if (auto it = m_textStyles.find(key); it != m_textStyles.end())
            return it->second;
        const QString name = QStringLiteral("T%1").arg(m_textStyles.size() + 1);
        pugi::xml_node s = m_auto.append_child("style:style");
        s.append_attribute("style:name") = odtUtf8(name).constData();
        s.append_attribute("style:family") = "text";
        pugi::xml_node tp = s.append_child("style:text-properties");
        if (bold) {
            tp.append_attribute("fo:font-weight") = "bold";
            // ODF keeps a separate weight for complex scripts such as Arabic; without this line
            // bold would not reach them.
            tp.append_attribute("style:font-weight-complex") = "bold";
        }
        if (sizePt > 0)
            tp.append_attribute("fo:font-size") = odtUtf8(QString::number(sizePt) + QStringLiteral("pt")).constData();
        m_textStyles[key] = name;
        return name;
    }

    // A page break inside a paragraph ends it; what follows starts the next page.
    // pictureRoomMm: the width a picture may take (a table cell's content).
    void writeParagraph(pugi::xml_node parent, const Paragraph& p,
                        double pictureRoomMm = std::numeric_limits<double>::infinity())
    {
        pugi::xml_node tp;
        // Opens a paragraph and makes it the target of the items that follow. The pending break is
        // read into its style before the flag is cleared, so one break affects one paragraph.
        auto start = [&] {
            tp = parent.append_child("text:p");
            tp.append_attribute("text:style-name") =
                odtUtf8(paragraphStyle(p.style, p.align, m_breakPending)).constData();
            m_breakPending = false;
        };
        // Runs before any item is looked at, so a paragraph without items still yields an empty
        // line.
        start();
        for (const ParagraphItem& it : p.items) {
            switch (it.kind) {
            case ParagraphItem::Text: {
                const QString ts = textStyle(it.bold, it.fontSizePt);
                if (ts.isEmpty()) {
                    odf::appendText(tp, it.text);
                } else {
                    pugi::xml_node span = tp.append_child("text:span");
                    span.append_attribute("text:style-name") = odtUtf8(ts).constData();
                    odf::appendText(span, it.text);
                }
                break;
            }
            case ParagraphItem::LineBreak:
                tp.append_child("text:line-break");
                break;
            case ParagraphItem::PageBreak:
                m_breakPending = true;
                // Items A, break, B give two paragraphs, the second with a break before it. When
                // the break is the last item no empty paragraph is opened; the flag stays set and
                // the next block takes it. The address comparison works because the loop variable
                // is a reference into the list.
                if (&it != &p.items.back())
                    start();
                break;
            case ParagraphItem::Picture:
                // In body text the room is infinite and sets no limit; in a table cell it is the
                // width of the cell's content.
                writePicture(tp, fittedPicture(it.picture, pictureRoomMm));
                break;
            }
        }
    }

    void writePicture(pugi::xml_node paragraph, const DocPicture& pic)
    {
        // Decoded only as a check; the original bytes are what gets stored. The exception leaves
        // before the zip is begun, so one unreadable picture stops the whole export.
        if (QImage::fromData(pic.png).isNull())
            throw OfficeError(QStringLiteral("A picture of the document is no image"));
        // Counts from 1 for file and frame names, while the z-index below starts at 0. With "Logo"
        // already taken, a second picture of that name becomes "Picture 2".
        const size_t n = m_images.size() + 1;
        const QString file = pictureFileName(pic, int(n), m_imageFiles);
        m_images.emplace_back(file, pic.png);
        // Frame names are unique in a document: a repeated name gives way.
        QString name = pic.name.isEmpty() || m_frameNames.contains(pic.name) ? QStringLiteral("Picture %1").arg(n) : pic.name;
        m_frameNames.insert(name);
        // All pictures share one graphic style, added when the first picture turns up; a non-empty
        // name marks it as done.
        if (m_pictureStyle.isEmpty()) {
            m_pictureStyle = QStringLiteral("fr1");
            pugi::xml_node s = m_auto.append_child("style:style");
            s.append_attribute("style:name") = "fr1";
            s.append_attribute("style:family") = "graphic";
            pugi::xml_node gp = s.append_child("style:graphic-properties");
            gp.append_attribute("style:vertical-pos") = "top";
            gp.append_attribute("style:vertical-rel") = "baseline";
        }
        pugi::xml_node f = paragraph.append_child("draw:frame");
        f.append_attribute("draw:style-name") = "fr1";
        f.append_attribute("draw:name") = odtUtf8(xml::xmlSafe(name)).constData();
        // The picture sits in the line like a character and so keeps its place among the text
        // runs.
        f.append_attribute("text:anchor-type") = "as-char";
        f.append_attribute("svg:width") = odtUtf8(odf::mm(pic.widthMm)).constData();
        f.append_attribute("svg:height") = odtUtf8(odf::mm(pic.heightMm)).constData();
        f.append_attribute("draw:z-index") = int(n - 1);
        pugi::xml_node img = f.append_child("draw:image");
        img.append_attribute("xlink:href") = odtUtf8(QStringLiteral("Pictures/") + file).constData();
        img.append_attribute("xlink:type") = "simple";
        img.append_attribute("xlink:show") = "embed";
        img.append_attribute("xlink:actuate") = "onLoad";
    }

    // Styles are named after the table's running number: Table1 for the table, Table1.A1 for its
    // cells, Table1.C1 onwards for its columns. That keeps the styles of different tables apart.
    void writeTable(pugi::xml_node parent, const DocTable& t)
    {
        const int n = ++m_tables;
        // Margins of 20 mm on both sides leave 210 - 20 - 20 = 170 mm. The result is indexed by
        // column below, so it needs an entry for each one.
        const std::vector<double> widths =
            t.widthsWithin(kOdtPageWidthMm - m_doc.margins.leftMm - m_doc.margins.rightMm);
        double total = 0;
        for (double w : widths)
            total += w;
        const QString tname = QStringLiteral("Table%1").arg(n);
        pugi::xml_node ts = m_auto.append_child("style:style");
        ts.append_attribute("style:name") = odtUtf8(tname).constData();
        ts.append_attribute("style:family") = "table";
        pugi::xml_node tp = ts.append_child("style:table-properties");
        tp.append_attribute("style:width") = odtUtf8(odf::mm(total)).constData();
        tp.append_attribute("table:align") = "left";
        // A break left by the preceding paragraph goes on the table itself. The flag has to be
        // cleared before the cells are written, or the first cell's paragraph would take the same
        // break again.
        if (m_breakPending)
            tp.append_attribute("fo:break-before") = "page";
        m_breakPending = false;
        // One cell style serves the whole table, as padding and borders don't vary between cells.
        const QString cellStyle = tname + QStringLiteral(".A1");
        pugi::xml_node cs = m_auto.append_child("style:style");
        cs.append_attribute("style:name") = odtUtf8(cellStyle).constData();
        cs.append_attribute("style:family") = "table-cell";
        pugi::xml_node cp = cs.append_child("style:table-cell-properties");
        cp.append_attribute("fo:padding") = odtUtf8(odf::mm(kCellPaddingMm)).constData();
        cp.append_attribute("fo:border") = t.borders ? "0.5pt solid #000000" : "none";

        pugi::xml_node table = parent.append_child("table:table");
        table.append_attribute("table:name") = odtUtf8(tname).constData();
        table.append_attribute("table:style-name") = odtUtf8(tname).constData();
        // Column elements must precede the rows in the table, so this loop can't be merged with
        // the one that writes the cells.
        for (int c = 0; c < t.columns(); ++c) {
            const QString colName = QStringLiteral("%1.C%2").arg(tname).arg(c + 1);
            pugi::xml_node s = m_auto.append_child("style:style");
            s.append_attribute("style:name") = odtUtf8(colName).constData();
            s.append_attribute("style:family") = "table-column";
            s.append_child("style:table-column-properties").append_attribute("style:column-width") =
                odtUtf8(odf::mm(widths[size_t(c)])).constData();
            table.append_child("table:table-column").append_attribute("table:style-name") = odtUtf8(colName).constData();
        }
        for (int r = 0; r < t.rows(); ++r) {
            pugi::xml_node row = table.append_child("table:table-row");
            for (int c = 0; c < t.columns(); ++c) {
                pugi::xml_node cell = row.append_child("table:table-cell");
                cell.append_attribute("table:style-name") = odtUtf8(cellStyle).constData();
                cell.append_attribute("office:value-type") = "string";
                // Cells go through the same routine as body text and share its style caches; only
                // the room for pictures differs.
                for (const Paragraph& p : t.cell(r, c))
                    writeParagraph(cell, p, t.contentWidthMm(widths[size_t(c)]));
            }
        }
    }

    QByteArray styles() const
    {
        pugi::xml_document doc;
        pugi::xml_node root = odf::beginPart(doc, "office:document-styles");
        pugi::xml_node styles = root.append_child("office:styles");
        // The base for text that sets nothing itself: a run without a size of its own comes out at
        // 10 pt.
        pugi::xml_node def = styles.append_child("style:default-style");
        def.append_attribute("style:family") = "paragraph";
        pugi::xml_node tp = def.append_child("style:text-properties");
        tp.append_attribute("style:font-name") = "Arial";
        tp.append_attribute("fo:font-family") = "Arial";
        tp.append_attribute("fo:font-size") = "10pt";
        auto named = [&](const QString& name, const QString& display) {
            pugi::xml_node s = styles.append_child("style:style");
            s.append_attribute("style:name") = odtUtf8(name).constData();
            // The readable name is needed only where encoding changed it; "Standard" does without.
            if (display != name)
                s.append_attribute("style:display-name") = odtUtf8(display).constData();
            s.append_attribute("style:family") = "paragraph";
            // The other styles inherit from Standard, which must not name itself as its parent.
            if (name != QLatin1String("Standard"))
                s.append_attribute("style:parent-style-name") = "Standard";
            s.append_attribute("style:class") = "text";
        };
        named(QStringLiteral("Standard"), QStringLiteral("Standard"));
        // A copy, because this method is const and adds an entry of its own. The loop skips
        // Standard, already written above, so a document that uses it by name doesn't define it
        // twice.
        std::map<QString, QString> used = m_usedStyles;
        used[encodedStyleName(QStringLiteral("Table Contents"))] = QStringLiteral("Table Contents");
        for (const auto& [name, display] : used)
            if (name != QLatin1String("Standard"))
                named(name, display);

        pugi::xml_node autos = root.append_child("office:automatic-styles");
        pugi::xml_node pl = autos.append_child("style:page-layout");
        pl.append_attribute("style:name") = "pm1";
        pugi::xml_node pp = pl.append_child("style:page-layout-properties");
        pp.append_attribute("fo:page-width") = odtUtf8(odf::mm(kOdtPageWidthMm)).constData();
        pp.append_attribute("fo:page-height") = odtUtf8(odf::mm(kOdtPageHeightMm)).constData();
        pp.append_attribute("style:print-orientation") = "portrait";
        pp.append_attribute("fo:margin-top") = odtUtf8(odf::mm(m_doc.margins.topMm)).constData();
        pp.append_attribute("fo:margin-bottom") = odtUtf8(odf::mm(m_doc.margins.bottomMm)).constData();
        pp.append_attribute("fo:margin-left") = odtUtf8(odf::mm(m_doc.margins.leftMm)).constData();
        pp.append_attribute("fo:margin-right") = odtUtf8(odf::mm(m_doc.margins.rightMm)).constData();
        // Ties the page layout to the document: the master page refers to pm1, which holds the
        // page size and margins.
        pugi::xml_node master = root.append_child("office:master-styles").append_child("style:master-page");
        master.append_attribute("style:name") = "Standard";
        master.append_attribute("style:page-layout-name") = "pm1";
        return xml::serialize(doc);
    }

    const Document& m_doc;
    // A handle into the tree that is local to write(), valid only while that call runs.
    pugi::xml_node m_auto;
    // The first two map a formatting key to its automatic style name; the third maps an encoded
    // style name to its display name.
    std::map<QString, QString> m_paraStyles, m_textStyles, m_usedStyles;
    QString m_pictureStyle;
    std::vector<std::pair<QString, QByteArray>> m_images;   // file name, PNG
    QStringList m_imageFiles;
    QSet<QString> m_frameNames;
    // Set by a page break item, cleared by the paragraph or table that takes the break over.
    bool m_breakPending = false;
    int m_tables = 0;
};

}  // namespace

void writeOdt(const Document& doc, const QString& path)
{
    const xml::CNumbers cNumbers;
    // A new writer is made inside the callback, so it starts with empty caches, and it sees only
    // the temporary path.
    writeAtomically(path, [&](const QString& tmp) { OdtWriter(doc).write(tmp); });
}

}  // namespace vx::office
