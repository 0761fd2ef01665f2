/*
 * Writes a Document as a .docx package and chooses the output format from a file name. DocxWriter
 * builds the body XML first and, while doing so, collects the pictures and style names it meets;
 * the styles, relationships and media entries are then produced from that collected state. The zip
 * is therefore filled only after the whole body is done. writeDocx runs this against a temporary
 * path supplied by writeAtomically.
 */
#include "platform/office/document_io.h"

#include "platform/office/office_error.h"
#include "platform/office/xml_util.h"
#include "platform/office/zip_package.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <cmath>
#include <limits>

namespace vx::office {
namespace {

// The reverse of the reader's conversions: millimetres to twips (1440 to the inch) and to EMU
// (36000 to the millimetre).
constexpr double kDocxTwipsPerMm = 1440.0 / 25.4;
constexpr double kDocxEmuPerMm = 36000.0;
// A4 in portrait. Both the section and the width available to tables are computed from it.
constexpr double kPageWidthMm = 210, kPageHeightMm = 297;

const char* const kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Callers take constData() within the same statement: the temporary array lives until that
// statement ends, and pugixml copies the string.
QByteArray utf8(const QString& s) { return s.toUtf8(); }
// Rounds to the nearest twip instead of cutting off: 210 mm is 11905.5 twips and is written as
// 11906.
int twips(double mm) { return int(std::lround(mm * kDocxTwipsPerMm)); }

// Drops everything but letters and digits, so "Heading 1" becomes "Heading1". Paragraph references
// and the definitions in styles() both go through here and have to agree.
QString styleId(const QString& name)
{
    QString id;
    for (QChar ch : name)
        if (ch.isLetterOrNumber())
            id += ch;
    return id;
}

// Good for one write() only, since pictures and used styles pile up in the members. It keeps a
// reference to the Document, which must outlive it.
class DocxWriter {
public:
    explicit DocxWriter(const Document& doc) : m_doc(doc) {}

    void write(const QString& path)
    {
        pugi::xml_document doc;
        pugi::xml_node root = xml::beginPart(doc, "w:document", true);
        root.append_attribute("xmlns:w") = kW;
        root.append_attribute("xmlns:r") = kR;
        root.append_attribute("xmlns:wp") = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
        root.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
        root.append_attribute("xmlns:pic") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
        pugi::xml_node body = root.append_child("w:body");
        // A block is either a paragraph or a shared table, so what is not a Paragraph is taken as
        // a table.
        for (const DocBlock& b : m_doc.blocks()) {
            if (const auto* p = std::get_if<Paragraph>(&b))
                writeParagraph(body, *p);
            else
                writeTable(body, *std::get<std::shared_ptr<DocTable>>(b));
        }
        // The section properties of the document must be the last child of w:body, so they follow
        // the blocks.
        writeSection(body);

        // styles(), documentRels() and the media loop depend on m_usedStyles and m_images, which
        // the body walk above has filled. Calling them earlier would give a package without its
        // pictures and most of its styles.
        ZipWriter zip;
        zip.add(QStringLiteral("[Content_Types].xml"), contentTypes());
        zip.add(QStringLiteral("_rels/.rels"), packageRels());
        zip.add(QStringLiteral("word/document.xml"), xml::serialize(doc));
        zip.add(QStringLiteral("word/styles.xml"), styles());
        zip.add(QStringLiteral("word/_rels/document.xml.rels"), documentRels());
        zip.add(QStringLiteral("docProps/core.xml"), coreProps());
        for (const auto& [file, png] : m_images)
            zip.add(QStringLiteral("word/media/") + file, png, false);
        zip.save(path);
    }

private:
    void writeRunText(pugi::xml_node run, const QString& text)
    {
        // Tabs are elements of their own in a run.
        const QStringList pieces = xml::xmlSafe(text).split(QLatin1Char('\t'));
        // A tab goes before each piece but the first: "a\tb" gives text, tab, text, and a lone
        // "\t" splits into two empty pieces and gives just one w:tab.
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                run.append_child("w:tab");
            if (pieces[i].isEmpty())
                continue;
            pugi::xml_node t = run.append_child("w:t");
            // Without this attribute, spaces at the start or end of a piece may be dropped on
            // reading, which would join words of neighbouring runs.
            t.append_attribute("xml:space") = "preserve";
            t.text() = utf8(pieces[i]).constData();
        }
    }

    // pictureRoomMm: the width a picture may take (a table cell's content).
    void writeParagraph(pugi::xml_node parent, const Paragraph& p,
                        double pictureRoomMm = std::numeric_limits<double>::infinity())
    {
        pugi::xml_node wp = parent.append_child("w:p");
        // A left-aligned paragraph without a style needs no properties: it falls to the default
        // style, and an absent w:jc reads back as Left.
        if (!p.style.isEmpty() || p.align != ParagraphAlign::Left) {
            pugi::xml_node ppr = wp.append_child("w:pPr");
            if (!p.style.isEmpty()) {
                ppr.append_child("w:pStyle").append_attribute("w:val") = utf8(styleId(p.style)).constData();
                // Remembers the full name, not the id, so that styles() can define what this
                // paragraph refers to.
                m_usedStyles.insert(p.style);
            }
            if (p.align != ParagraphAlign::Left)
                ppr.append_child("w:jc").append_attribute("w:val") =
                    p.align == ParagraphAlign::Center ? "center" : p.align == ParagraphAlign::Right ? "right" : "both";
        }
        for (const ParagraphItem& it : p.items) {
            pugi::xml_node r = wp.append_child("w:r");
            switch (it.kind) {
            case ParagraphItem::Text:
                if (it.bold || it.fontSizePt > 0) {
                    // The format wants w:rPr first in its run, ahead of the text.
                    pugi::xml_node rpr = r.append_child("w:rPr");
                    if (it.bold)
                        rpr.append_child("w:b");
                    // The size is in half points: 10.5 pt is written as 21. A size of 0 or less
                    // means the text has none of its own and takes the style's.
                    if (it.fontSizePt > 0)
                        rpr.append_child("w:sz").append_attribute("w:val") = int(std::lround(it.fontSizePt * 2));
                }
                writeRunText(r, it.text);
                break;
            case ParagraphItem::LineBreak:
                r.append_child("w:br");
                break;
            case ParagraphItem::PageBreak:
                r.append_child("w:br").append_attribute("w:type") = "page";
                break;
            case ParagraphItem::Picture:
                writePicture(r, fittedPicture(it.picture, pictureRoomMm));
                break;
            }
        }
    }

    // Writes the picture's XML into the run and keeps its bytes for the media entries. The pixels
    // are decoded only as a check.
    void writePicture(pugi::xml_node run, const DocPicture& pic)
    {
        // Checked before anything is recorded. Empty data fails too, and the exception ends the
        // write before the zip is saved.
        if (QImage::fromData(pic.png).isNull())
            throw OfficeError(QStringLiteral("A picture of the document is no image"));
        // Pictures count from 1 in order of appearance. The same n gives the drawing ids and the
        // relationship id, which documentRels() builds again from the position in m_images: the
        // third picture is rIdImg3 in both places. So m_images must be neither reordered nor
        // thinned out.
        const int n = int(m_images.size()) + 1;
        const QString file = pictureFileName(pic, n, m_imageFiles);
        m_images.emplace_back(file, pic.png);
        const QString name = pic.name.isEmpty() ? QStringLiteral("Picture %1").arg(n) : pic.name;
        const QString rid = QStringLiteral("rIdImg%1").arg(n);
        // 50 mm becomes 1800000 EMU. The same pair goes into wp:extent and a:ext, keeping the
        // frame and the picture the same size.
        const long long cx = std::llround(pic.widthMm * kDocxEmuPerMm), cy = std::llround(pic.heightMm * kDocxEmuPerMm);
        pugi::xml_node inl = run.append_child("w:drawing").append_child("wp:inline");
        for (const char* a : {"distT", "distB", "distL", "distR"})
            inl.append_attribute(a) = "0";
        pugi::xml_node ext = inl.append_child("wp:extent");
        ext.append_attribute("cx") = cx;
        ext.append_attribute("cy") = cy;
        pugi::xml_node docPr = inl.append_child("wp:docPr");
        docPr.append_attribute("id") = n;
        docPr.append_attribute("name") = utf8(xml::xmlSafe(name)).constData();
        pugi::xml_node gd = inl.append_child("a:graphic").append_child("a:graphicData");
        gd.append_attribute("uri") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
        pugi::xml_node pp = gd.append_child("pic:pic");
        pugi::xml_node nv = pp.append_child("pic:nvPicPr");
        pugi::xml_node cnv = nv.append_child("pic:cNvPr");
        cnv.append_attribute("id") = n;
        cnv.append_attribute("name") = utf8(file).constData();
        nv.append_child("pic:cNvPicPr");
        pugi::xml_node fill = pp.append_child("pic:blipFill");
        // The link to the image data: the id leads through document.xml.rels to the file under
        // word/media.
        fill.append_child("a:blip").append_attribute("r:embed") = utf8(rid).constData();
        fill.append_child("a:stretch").append_child("a:fillRect");
        pugi::xml_node sp = pp.append_child("pic:spPr");
        pugi::xml_node xfrm = sp.append_child("a:xfrm");
        pugi::xml_node off = xfrm.append_child("a:off");
        off.append_attribute("x") = 0;
        off.append_attribute("y") = 0;
        pugi::xml_node ext2 = xfrm.append_child("a:ext");
        ext2.append_attribute("cx") = cx;
        ext2.append_attribute("cy") = cy;
        sp.append_child("a:prstGeom").append_attribute("prst") = "rect";
    }

    // Writes a fixed-layout table. The element order inside w:tblPr (width, borders, layout, cell
    // margins) is the order the schema sets, so a new property has to go in at its proper place.
    void writeTable(pugi::xml_node parent, const DocTable& t)
    {
        // The room is the page width less the side margins: with 20 mm on each side, 170 mm. The
        // loops below index this list by column, so it must have an entry for each column of t.
        const std::vector<double> widths =
            t.widthsWithin(kPageWidthMm - m_doc.margins.leftMm - m_doc.margins.rightMm);
        pugi::xml_node tbl = parent.append_child("w:tbl");
        pugi::xml_node pr = tbl.append_child("w:tblPr");
        pugi::xml_node tw = pr.append_child("w:tblW");
        // A width of 0 with type "auto" states no total width; the column widths carry the sizes.
        tw.append_attribute("w:w") = 0;
        tw.append_attribute("w:type") = "auto";
        pugi::xml_node borders = pr.append_child("w:tblBorders");
        // All six sides get the same value, as the table has one borders flag. Writing "nil"
        // explicitly also lets DocxReader, which looks at the top side, read the flag back as
        // false.
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
            pugi::xml_node b = borders.append_child(side);
            b.append_attribute("w:val") = t.borders ? "single" : "nil";
            if (t.borders) {
                // Border width counts eighths of a point, so 4 is a half-point line.
                b.append_attribute("w:sz") = 4;
                b.append_attribute("w:space") = 0;
                b.append_attribute("w:color") = "000000";
            }
        }
        // Fixed layout keeps the given column widths; otherwise columns could be resized to suit
        // their content.
        pr.append_child("w:tblLayout").append_attribute("w:type") = "fixed";
        // Room inside each cell, as the OpenDocument cells have it: without
        // it a picture at the top of a cell covers the cell's border.
        pugi::xml_node margins = pr.append_child("w:tblCellMar");
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right"}) {
            pugi::xml_node m = margins.append_child(side);
            m.append_attribute("w:w") = twips(kCellPaddingMm);
            // "dxa" marks the width as twips, matching what twips() returns.
            m.append_attribute("w:type") = "dxa";
        }
        // The grid and each cell's w:tcW repeat the same rounded widths, so the two agree.
        pugi::xml_node grid = tbl.append_child("w:tblGrid");
        for (double w : widths)
            grid.append_child("w:gridCol").append_attribute("w:w") = twips(w);
        for (int r = 0; r < t.rows(); ++r) {
            pugi::xml_node tr = tbl.append_child("w:tr");
            for (int c = 0; c < t.columns(); ++c) {
                pugi::xml_node tc = tr.append_child("w:tc");
                pugi::xml_node w = tc.append_child("w:tcPr").append_child("w:tcW");
                w.append_attribute("w:w") = twips(widths[size_t(c)]);
                w.append_attribute("w:type") = "dxa";
                // A w:tc must end with a paragraph. The readers provide for that by giving an
                // empty cell one empty Paragraph. Pictures are fitted to the cell's content width,
                // not to the full column.
                for (const Paragraph& p : t.cell(r, c))
                    writeParagraph(tc, p, t.contentWidthMm(widths[size_t(c)]));
            }
        }
    }

    // One section for the whole document, with a fixed page size and the Document's margins.
    // DocxReader finds the margins again as w:pgMar in the body's w:sectPr.
    void writeSection(pugi::xml_node body)
    {
        pugi::xml_node sect = body.append_child("w:sectPr");
        pugi::xml_node sz = sect.append_child("w:pgSz");
        sz.append_attribute("w:w") = twips(kPageWidthMm);
        sz.append_attribute("w:h") = twips(kPageHeightMm);
        pugi::xml_node mar = sect.append_child("w:pgMar");
        mar.append_attribute("w:top") = twips(m_doc.margins.topMm);
        mar.append_attribute("w:right") = twips(m_doc.margins.rightMm);
        mar.append_attribute("w:bottom") = twips(m_doc.margins.bottomMm);
        mar.append_attribute("w:left") = twips(m_doc.margins.leftMm);
        // Distances of header and footer from the page edge, in twips; 709 is about 12.5 mm.
        mar.append_attribute("w:header") = 709;
        mar.append_attribute("w:footer") = 709;
        mar.append_attribute("w:gutter") = 0;
    }

    // Declares the type of each part in the package. A new kind of part added in write() needs an
    // entry here too.
    QByteArray contentTypes() const
    {
        pugi::xml_document doc;
        pugi::xml_node root = xml::beginPart(doc, "Types", true);
        root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/content-types";
        auto def = [&](const char* ext, const char* type) {
            pugi::xml_node d = root.append_child("Default");
            d.append_attribute("Extension") = ext;
            d.append_attribute("ContentType") = type;
        };
        def("rels", "application/vnd.openxmlformats-package.relationships+xml");
        def("xml", "application/xml");
        // Types given by extension cover the pictures and .rels files without naming them one by
        // one. This holds for pictures as long as their file names end in .png.
        def("png", "image/png");
        auto over = [&](const char* part, const char* type) {
            pugi::xml_node o = root.append_child("Override");
            o.append_attribute("PartName") = part;
            o.append_attribute("ContentType") = type;
        };
        // These parts end in .xml as well, so each needs an override of the plain default type.
        // Part names here begin with a slash, unlike the entry names given to the zip.
        over("/word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
        over("/word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
        over("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
        return xml::serialize(doc);
    }

    // The target is written as given, and is resolved against the folder of the part that owns the
    // relationships.
    static void relation(pugi::xml_node root, const QString& id, const char* type, const QString& target)
    {
        pugi::xml_node r = root.append_child("Relationship");
        r.append_attribute("Id") = utf8(id).constData();
        r.append_attribute("Type") = type;
        r.append_attribute("Target") = utf8(target).constData();
    }

    // The entry point of the package: it names the main document and the properties, with targets
    // relative to the package root.
    QByteArray packageRels() const
    {
        pugi::xml_document doc;
        pugi::xml_node root = xml::beginPart(doc, "Relationships", true);
        root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
        relation(root, QStringLiteral("rId1"),
                 "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
                 QStringLiteral("word/document.xml"));
        relation(root, QStringLiteral("rId2"),
                 "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                 QStringLiteral("docProps/core.xml"));
        return xml::serialize(doc);
    }

    // Targets are relative to word/, hence "styles.xml" and "media/..." with no folder in front.
    // DocxReader::readRels() resolves them against the same folder.
    QByteArray documentRels() const
    {
        pugi::xml_document doc;
        pugi::xml_node root = xml::beginPart(doc, "Relationships", true);
        root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
        relation(root, QStringLiteral("rIdStyles"),
                 "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles",
                 QStringLiteral("styles.xml"));
        // i + 1 repeats the numbering of writePicture(), which starts at 1.
        for (size_t i = 0; i < m_images.size(); ++i)
            relation(root, QStringLiteral("rIdImg%1").arg(i + 1),
                     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image",
                     QStringLiteral("media/") + m_images[i].first);
        return xml::serialize(doc);
    }

    // Defines the default style and one paragraph style for each name used in the body. They carry
    // a name and a base but no formatting of their own, so their text looks like the document
    // defaults.
    QByteArray styles() const
    {
        pugi::xml_document doc;
        pugi::xml_node root = xml::beginPart(doc, "w:styles", true);
        root.append_attribute("xmlns:w") = kW;
        pugi::xml_node defaults = root.append_child("w:docDefaults");
        pugi::xml_node rpr = defaults.append_child("w:rPrDefault").append_child("w:rPr");
        pugi::xml_node fonts = rpr.append_child("w:rFonts");
        for (const char* a : {"w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"})
            fonts.append_attribute(a) = "Arial";
        // In half points: the default text size is 10 pt.
        rpr.append_child("w:sz").append_attribute("w:val") = 20;
        auto style = [&](const QString& name, bool isDefault) {
            pugi::xml_node s = root.append_child("w:style");
            s.append_attribute("w:type") = "paragraph";
            if (isDefault)
                s.append_attribute("w:default") = "1";
            // The default style has the fixed id "Normal", which is what the others name in
            // w:basedOn.
            s.append_attribute("w:styleId") = utf8(isDefault ? QStringLiteral("Normal") : styleId(name)).constData();
            s.append_child("w:name").append_attribute("w:val") = utf8(name).constData();
            if (!isDefault)
                s.append_child("w:basedOn").append_attribute("w:val") = "Normal";
            s.append_child("w:qFormat");
        };
        style(QStringLiteral("Normal"), true);
        // Works on a copy, since the method is const. "Table Contents" is defined whether used or
        // not, and "Normal" is taken out because it was written just above and an id must not be
        // defined twice.
        QSet<QString> styles = m_usedStyles;
        styles.insert(QStringLiteral("Table Contents"));
        styles.remove(QStringLiteral("Normal"));
        QStringList sorted(styles.begin(), styles.end());
        // QSet has no fixed order and may differ between runs; sorting gives the same document the
        // same styles part each time.
        sorted.sort();
        for (const QString& s : sorted)
            style(s, false);
        return xml::serialize(doc);
    }

    QByteArray coreProps() const
    {
        pugi::xml_document doc;
        pugi::xml_node root = xml::beginPart(doc, "cp:coreProperties", true);
        root.append_attribute("xmlns:cp") = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
        root.append_attribute("xmlns:dc") = "http://purl.org/dc/elements/1.1/";
        root.append_attribute("xmlns:dcterms") = "http://purl.org/dc/terms/";
        root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
        root.append_child("dc:creator").text() = "Vexlan";
        pugi::xml_node created = root.append_child("dcterms:created");
        created.append_attribute("xsi:type") = "dcterms:W3CDTF";
        // Without a valid creation time the moment of saving is used, so such a document differs
        // from one save to the next.
        const QDateTime when = m_doc.created.isValid() ? m_doc.created : QDateTime::currentDateTime();
        // Converting to UTC first makes the ISO text end in "Z", so the time can be read without
        // knowing the local zone.
        created.text() = utf8(when.toUTC().toString(Qt::ISODate)).constData();
        return xml::serialize(doc);
    }

    // Filled by the body walk and read by the part builders; the position in m_images is the
    // picture number less one.
    const Document& m_doc;
    std::vector<std::pair<QString, QByteArray>> m_images;   // file name, PNG
    QStringList m_imageFiles;
    QSet<QString> m_usedStyles;
};

}  // namespace

// Looks only at the name, so the file need not exist. Just the part after the last dot counts, in
// any letter case: "Report.DOCX" is Docx, while "report.docx.bak" throws.
DocumentFormat documentFormatForName(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("docx"))
        return DocumentFormat::Docx;
    if (ext == QLatin1String("odt"))
        return DocumentFormat::Odt;
    throw OfficeError(QStringLiteral("A document is saved as .docx or .odt, not \"%1\"").arg(path));
}

void saveDocument(const Document& doc, const QString& path)
{
    // An unsupported name throws here, before either writer has touched the disk.
    if (documentFormatForName(path) == DocumentFormat::Docx)
        writeDocx(doc, path);
    else
        writeOdt(doc, path);
}

void writeDocx(const Document& doc, const QString& path)
{
    const xml::CNumbers cNumbers;
    // The writer sees only the temporary path. An exception from it, such as a picture that cannot
    // be decoded, passes through writeAtomically with the package still unsaved.
    writeAtomically(path, [&](const QString& tmp) { DocxWriter(doc).write(tmp); });
}

}  // namespace vx::office
