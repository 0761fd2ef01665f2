/*
 * Checks the document model in memory and then its files in the .docx and .odt formats. The model
 * tests follow how inserted text is split into paragraphs and how tables and templates are copied
 * between documents. The file tests save to a temporary folder and look at the result through the
 * program's own loader, through a dump made by an independent reader, or in the raw XML, so an
 * error that writer and loader share can still show. sampleDocument is the common input, and the
 * round-trip checks repeat its texts, sizes and margins.
 */
#include "platform/office/document_io.h"
#include "support/independent_reader.h"
#include "platform/office/office_error.h"
#include "platform/office/xml_util.h"
#include "platform/office/zip_package.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::office;

namespace {

QByteArray png(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Cuts the plain text at "\n", so a last paragraph without text appears as a final "". Text in
// table cells is not part of it.
QStringList paragraphTexts(const Document& d)
{
    return d.plainText().split(QLatin1Char('\n'));
}

TEST(DocumentModel, InsertTextCountsParagraphsFromTheEnd)
{
    Document d;
    d.insertText(QStringLiteral("first"));
    EXPECT_EQ(paragraphTexts(d), QStringList{QStringLiteral("first")}) << "back 0 on a new document: its start is its end";

    // The leading line end closes "first" and the trailing one opens an empty paragraph, which
    // makes five and not four.
    d.insertText(QStringLiteral("\r\nsecond\r\nthird\r\nfourth\r\n"));
    EXPECT_EQ(paragraphTexts(d), (QStringList{"first", "second", "third", "fourth", ""}));
    EXPECT_EQ(d.paragraphCount(), 5);

    // Back 3 is paragraph 2: its mark gives way to the text, so text ending
    // with a line end lands at the end of "second" and the rest stays.
    d.insertText(QStringLiteral(" and more\r\n"), 3);
    // Five paragraphs less 3 gives paragraph 2, "second". The line end inserted stands in for the
    // mark that gave way, so there are still five.
    EXPECT_EQ(paragraphTexts(d), (QStringList{"first", "second and more", "third", "fourth", ""}));
    // Without a line end the paragraph runs on into the next one.
    d.insertText(QStringLiteral("+"), 3);
    EXPECT_EQ(paragraphTexts(d), (QStringList{"first", "second and more+third", "fourth", ""}));

    // Four paragraphs are left after the join, so 3 is the largest step back, reaching paragraph
    // 1; 4 would point before the first one, and a negative step beyond the end.
    EXPECT_THROW(d.insertText(QStringLiteral("x"), 4), OfficeError);
    EXPECT_THROW(d.insertText(QStringLiteral("x"), -1), OfficeError);

    // Of these three only "\n" ends a paragraph; "\v" and "\f" stay inside it as characters of its
    // text.
    Document breaks;
    breaks.insertText(QStringLiteral("a\vb\fc\nd"));
    EXPECT_EQ(paragraphTexts(breaks), (QStringList{"a\vb\fc", "d"}));
}

TEST(DocumentModel, TableCellsAddTextInTheirStyle)
{
    Document d;
    d.insertText(QStringLiteral("before"));
    auto t = d.appendTable(2, 3);
    // No line end was inserted before it, yet the text starts a new paragraph after the table and
    // does not run on from "before".
    d.insertText(QStringLiteral("after"));
    t->appendToCell(0, 0, QStringLiteral("A"));
    t->appendToCell(0, 0, QStringLiteral("B"));
    // The line end makes two paragraphs within the cell, which cellText joins with "\n"; the loop
    // below checks that the added one has the cell's style too.
    t->appendToCell(1, 2, QStringLiteral("x\r\ny"));
    EXPECT_EQ(t->cellText(0, 0), QStringLiteral("AB")) << "text goes after what the cell holds";
    EXPECT_EQ(t->cellText(1, 2), QStringLiteral("x\ny"));
    for (const Paragraph& p : t->cell(1, 2))
        EXPECT_EQ(p.style, QStringLiteral("Table Contents"));
    // Indices count from zero, so in a table of 2 by 3 the row 2 and the column 3 are the first
    // ones outside. A table without rows cannot be made at all.
    EXPECT_THROW(t->appendToCell(2, 0, QStringLiteral("x")), OfficeError);
    EXPECT_THROW(t->appendToCell(0, 3, QStringLiteral("x")), OfficeError);
    EXPECT_THROW(DocTable(0, 1), OfficeError);
    // The table does not count among the paragraphs; "after" follows it.
    EXPECT_EQ(paragraphTexts(d), (QStringList{"before", "after"}));
    ASSERT_EQ(d.blocks().size(), 3u);
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<DocTable>>(d.blocks()[1]));
}

TEST(DocumentModel, TemplatesGoAtTheStartAndBeforeTheLastParagraph)
{
    Document head, end, d;
    // Both templates end with a line end and so have an empty last paragraph. It is not carried
    // over: the result has no "" between "Head 2" and "Body" or between "End" and "Last".
    head.insertText(QStringLiteral("Head 1\r\nHead 2\r\n"));
    end.insertText(QStringLiteral("End\r\n"));
    d.insertText(QStringLiteral("Body\r\nLast"));
    d.insertDocumentAtStart(head);
    d.insertDocumentBeforeLastParagraph(end);
    EXPECT_EQ(paragraphTexts(d), (QStringList{"Head 1", "Head 2", "Body", "End", "Last"}));
    // The template stays as it was.
    EXPECT_EQ(paragraphTexts(head), (QStringList{"Head 1", "Head 2", ""}));

    // Tables are copied, not shared, with a template or a copied document.
    Document withTable;
    auto t = withTable.appendTable(1, 1);
    d.insertDocumentBeforeLastParagraph(withTable);
    Document copy = withTable;
    // The text is added after both copies were made. The blocks hold shared pointers, so copying
    // the pointer alone would make this text appear in d and in copy.
    t->appendToCell(0, 0, QStringLiteral("only here"));
    for (const Document* other : {&d, &copy})
        for (const DocBlock& b : other->blocks())
            if (const auto* ot = std::get_if<std::shared_ptr<DocTable>>(&b)) {
                EXPECT_EQ((*ot)->cellText(0, 0), QString());
            }
}

// Changing a value here means changing the round-trip tests, which repeat them. The margins are
// left, top, right, bottom, and the column widths, 160 mm together, fit the 175 mm between the
// side margins, so they come back unchanged.
Document sampleDocument()
{
    Document d;
    d.margins = {25, 15, 10, 20};
    Paragraph title;
    title.align = ParagraphAlign::Center;
    title.addText(QStringLiteral("Offer No. 12"), true, 14);
    d.appendParagraph(title);
    // The double space and the tab must survive although XML formats tend to fold white space. The
    // character 03 is not allowed in XML 1.0, so the writer has to drop it: the tests expect the
    // text to end at "123".
    d.insertText(QStringLiteral("Client:  Иванов\tтел. 123\x03\r\n"));
    auto t = d.appendTable(2, 3);
    t->columnWidthsMm = {30, 50, 80};
    const char* cells[2][3] = {{"Pos", "Width", "Height"}, {"1", "1 200", "1 400"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            t->appendToCell(r, c, QString::fromUtf8(cells[r][c]));
    d.appendPicture(png(80, 40), 40, 20);
    d.appendPageBreak();
    d.insertText(QStringLiteral("Second page"));
    return d;
}

// ext serves as the file's ending and as the name of the test instance; dump selects the
// independent reader's dump for that format.
struct DocCase {
    const char* ext;
    const char* dump;
};

class DocumentRoundTrip : public ::testing::TestWithParam<DocCase> {
protected:
    // GoogleTest makes a new fixture object for each test, so each has its own folder, and path()
    // names the same file throughout one test.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("doc.") + QLatin1String(GetParam().ext)); }
};

TEST_P(DocumentRoundTrip, OurReaderGetsBackWhatWasWritten)
{
    saveDocument(sampleDocument(), path());
    const Document back = loadDocument(path());
    EXPECT_NEAR(back.margins.leftMm, 25, 0.1);
    EXPECT_NEAR(back.margins.topMm, 15, 0.1);
    EXPECT_NEAR(back.margins.rightMm, 10, 0.1);
    EXPECT_NEAR(back.margins.bottomMm, 20, 0.1);

    // These pointers refer to blocks held by back, which must therefore stay alive and unchanged
    // while they are used.
    std::vector<const Paragraph*> paras;
    const DocTable* table = nullptr;
    for (const DocBlock& b : back.blocks()) {
        // Whatever is not a paragraph is taken to be a table; std::get would throw on any other
        // kind, so a new kind of block needs a branch here.
        if (const auto* p = std::get_if<Paragraph>(&b))
            paras.push_back(p);
        else
            table = std::get<std::shared_ptr<DocTable>>(b).get();
    }
    ASSERT_GE(paras.size(), 4u);
    EXPECT_EQ(paras[0]->text(), QStringLiteral("Offer No. 12"));
    EXPECT_EQ(paras[0]->align, ParagraphAlign::Center);
    ASSERT_FALSE(paras[0]->items.empty());
    EXPECT_TRUE(paras[0]->items[0].bold);
    EXPECT_DOUBLE_EQ(paras[0]->items[0].fontSizePt, 14);
    EXPECT_EQ(paras[1]->text(), QStringLiteral("Client:  Иванов\tтел. 123"));

    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->cellText(1, 1), QStringLiteral("1 200"));
    EXPECT_EQ(table->cell(0, 0).front().style, QStringLiteral("Table Contents"));
    ASSERT_EQ(table->columnWidthsMm.size(), 3u);
    EXPECT_NEAR(table->columnWidthsMm[2], 80, 0.1);

    // The picture and the page break are counted over all paragraphs, so it does not matter which
    // paragraph a format puts them in.
    int pictures = 0, pageBreaks = 0;
    for (const Paragraph* p : paras)
        for (const ParagraphItem& it : p->items) {
            if (it.kind == ParagraphItem::Picture) {
                ++pictures;
                EXPECT_NEAR(it.picture.widthMm, 40, 0.1);
                EXPECT_NEAR(it.picture.heightMm, 20, 0.1);
                // The pixel size comes from the decoded image, the millimetres from where it is
                // placed: 80 by 40 pixels shown at 40 by 20 mm. Both have to survive.
                EXPECT_EQ(QImage::fromData(it.picture.png).size(), QSize(80, 40));
            }
            pageBreaks += it.kind == ParagraphItem::PageBreak;
        }
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(pageBreaks, 1);
    EXPECT_TRUE(back.plainText().contains(QStringLiteral("Second page")));
}

TEST_P(DocumentRoundTrip, AnIndependentReaderOpensTheFile)
{
    saveDocument(sampleDocument(), path());
    QString error;
    const QJsonObject dump = vx::test::independentDump(GetParam().dump, path(), &error);
    ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
    const QJsonArray paras = dump[QStringLiteral("paragraphs")].toArray();
    ASSERT_GE(paras.size(), 3);
    EXPECT_EQ(paras[0].toString(), QStringLiteral("Offer No. 12"));
    EXPECT_EQ(paras[1].toString(), QStringLiteral("Client:  Иванов\tтел. 123"));
    bool secondPage = false;
    for (const auto& p : paras)
        secondPage |= p.toString() == QStringLiteral("Second page");
    EXPECT_TRUE(secondPage);
    const QJsonArray tables = dump[QStringLiteral("tables")].toArray();
    ASSERT_EQ(tables.size(), 1);
    // Table 0, row 1, column 2: the last cell of sampleDocument's table.
    EXPECT_EQ(tables[0].toArray()[1].toArray()[2].toString(), QStringLiteral("1 400"));
    const QString cellStyle = dump[QStringLiteral("cellStyles")].toArray()[0].toString();
    // OpenDocument writes a space in a style's name as _20_, so the raw name differs between the
    // formats; the program's own loader gives the plain one for both.
    EXPECT_TRUE(cellStyle == QStringLiteral("Table Contents") || cellStyle == QStringLiteral("Table_20_Contents"))
        << cellStyle.toStdString();
    EXPECT_EQ(dump[QStringLiteral("pageBreaks")].toInt(), 1);
    const QJsonArray pics = dump[QStringLiteral("pictures")].toArray();
    ASSERT_EQ(pics.size(), 1);
    EXPECT_NEAR(pics[0].toArray()[0].toDouble(), 40, 0.1);
    EXPECT_NEAR(pics[0].toArray()[1].toDouble(), 20, 0.1);
    const QJsonArray margins = dump[QStringLiteral("margins")].toArray();
    ASSERT_EQ(margins.size(), 4);
    EXPECT_NEAR(margins[0].toDouble(), 25, 0.1);
    EXPECT_NEAR(margins[2].toDouble(), 10, 0.1);
}

// A table's columns as the written file lays them out add up to no more
// than the text width: widths of its own that together are too wide, and
// columns without one, are narrowed in proportion; a table that fits keeps
// its widths.
TEST_P(DocumentRoundTrip, TablesStayWithinTheTextWidth)
{
    // The second case traced: 120 and 100 make 220 mm for a room of 175, so each is multiplied by
    // 175 / 220, giving 95.45 and 79.55. Without widths the room is shared evenly, 175 / 5 = 35.
    // In the first case the three given widths alone make 183.45, too much even before the fourth
    // column gets its part.
    struct Case {
        const char* what;
        int columns;
        std::vector<double> widths;
        std::vector<double> expected;  // empty: only that they fit
    } cases[] = {
        {"three widths of its own and one without", 4, {105.83, 38.81, 38.81}, {}},
        {"widths of its own too wide", 2, {120, 100}, {95.45, 79.55}},
        {"widths that fit", 3, {30, 50, 80}, {30, 50, 80}},
        {"no widths", 5, {}, {35, 35, 35, 35, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document d;  // margins 20 and 15: a text width of 175 mm
        // 210 mm is the width of an A4 page.
        const double textWidth = 210 - d.margins.leftMm - d.margins.rightMm;
        auto t = d.appendTable(1, c.columns);
        t->columnWidthsMm = c.widths;
        saveDocument(d, path());
        const Document back = loadDocument(path());
        const DocTable* table = nullptr;
        for (const DocBlock& b : back.blocks())
            if (const auto* tb = std::get_if<std::shared_ptr<DocTable>>(&b))
                table = tb->get();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->columnWidthsMm.size(), size_t(c.columns));
        double total = 0;
        for (double w : table->columnWidthsMm) {
            // A column without a width must still get usable room and not what happens to be left
            // over, which here would be nothing.
            EXPECT_GT(w, 10);
            total += w;
        }
        EXPECT_LE(total, textWidth + 0.1);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(table->columnWidthsMm[i], c.expected[i], 0.1) << i;
        // True for the first case alone, whose final widths are not spelled out; what must hold is
        // the ratio of the given ones, about 2.73.
        if (c.widths.size() == 3 && c.columns == 4)
            EXPECT_NEAR(table->columnWidthsMm[0] / table->columnWidthsMm[1], 105.83 / 38.81, 0.01)
                << "narrowed in proportion";
    }
}

// A picture wider than its cell is narrowed to the room inside the cell's
// padding and border lines, its height in proportion, so that it neither
// runs over the border nor is cut off; one that fits keeps its size. The
// cells' widths are the file's own, after the table was narrowed to the page.
TEST_P(DocumentRoundTrip, PicturesFitTheirCells)
{
    Document d;
    // 60 and 20 points turned into millimetres, about 21.17 and 7.06. That leaves 181.78 mm for
    // the text, just under the 183.45 mm of the first table's columns.
    d.margins.leftMm = 60 * 25.4 / 72;
    d.margins.rightMm = 20 * 25.4 / 72;
    // Adds the picture to the first paragraph of the cell, so the cell must have one; a new cell
    // does. The pixels are the same for all pictures, and the size in millimetres alone varies.
    auto put = [](DocTable& t, int row, int col, double w, double h) {
        ParagraphItem item;
        item.kind = ParagraphItem::Picture;
        item.picture.png = png(40, 30);
        item.picture.widthMm = w;
        item.picture.heightMm = h;
        t.cell(row, col).front().items.push_back(item);
    };
    // Points 300 / 110 / 110, a little wider than the text width.
    auto offer = d.appendTable(2, 3);
    offer->columnWidthsMm = {105.83, 38.81, 38.81};
    // The 43 mm picture fits its column of about 105 mm and keeps its size. The 120 mm one is too
    // wide for that column, as is the 47.3 mm one for a column of under 39. In the table without
    // borders two equal columns get about 91 mm each, too little for 100.
    put(*offer, 0, 0, 43, 50);
    put(*offer, 1, 0, 120, 60);
    put(*offer, 1, 1, 47.3, 31.2);
    auto plain = d.appendTable(1, 2);
    plain->borders = false;
    put(*plain, 0, 1, 100, 20);
    saveDocument(d, path());

    QString error;
    const QJsonObject dump = vx::test::independentDump(GetParam().dump, path(), &error);
    ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
    const QStringList wide = vx::test::picturesWiderThanTheirCells(dump);
    EXPECT_TRUE(wide.isEmpty()) << wide.join(QStringLiteral("; ")).toStdString();
    struct Expected {
        int table, row, col;
        double width, height;  // width 0: narrowed to the cell, height / width as given
    } expected[] = {{0, 0, 0, 43, 50}, {0, 1, 0, 0, 60.0 / 120}, {0, 1, 1, 0, 31.2 / 47.3}, {1, 0, 1, 0, 20.0 / 100}};
    const QJsonArray pictures = dump.value(QStringLiteral("cellPictures")).toArray();
    ASSERT_EQ(pictures.size(), qsizetype(std::size(expected)));
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << e.table << "/" << e.row << "/" << e.col);
        QJsonObject p;
        // Each picture is found by its table, row and column, so the order in which the dump lists
        // them does not matter.
        for (const QJsonValue& v : pictures)
            if (v[QStringLiteral("table")].toInt() == e.table && v[QStringLiteral("row")].toInt() == e.row &&
                v[QStringLiteral("col")].toInt() == e.col)
                p = v.toObject();
        ASSERT_FALSE(p.isEmpty());
        const double width = p[QStringLiteral("width")].toDouble(), height = p[QStringLiteral("height")].toDouble();
        if (e.width > 0) {
            EXPECT_NEAR(width, e.width, 0.01);
            EXPECT_NEAR(height, e.height, 0.01);
        } else {
            // The room, or up to the two border lines (0.5 pt each) less
            // where the reader counts them in the room.
            const double room = p[QStringLiteral("room")].toDouble();
            EXPECT_LE(width, room + 0.01);
            // Half a point is about 0.18 mm. The lower bound matters as much as the upper: a
            // picture shrunk further than needed fails too.
            EXPECT_GE(width, room - 2 * 0.18);
            EXPECT_NEAR(height / width, e.height, 0.001);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DocumentRoundTrip,
                         ::testing::Values(DocCase{"docx", vx::test::kDocxDump}, DocCase{"odt", vx::test::kOdtDump}),
                         [](const auto& info) { return std::string(info.param.ext); });

// The cells of a .docx table have inner margins, as the OpenDocument cells
// have their padding: a picture at the top of a cell leaves its border in view.
TEST(DocumentIo, DocxTableCellsHaveInnerMargins)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.docx"));
    Document d;
    auto t = d.appendTable(1, 2);
    t->appendToCell(0, 1, QStringLiteral("x"));
    saveDocument(d, path);
    pugi::xml_document doc;
    // The XML is read straight from the package, as the loader gives no view of cell margins that
    // could be checked here.
    xml::parse(doc, ZipReader(path).read(QStringLiteral("word/document.xml")), QStringLiteral("document.xml"));
    const pugi::xml_node margins = doc.select_node("//w:tbl/w:tblPr/w:tblCellMar").node();
    ASSERT_TRUE(margins);
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right"}) {
        // The unit dxa is a twentieth of a point, so 40 is 2 points, about 0.7 mm. A side that is
        // absent reads as 0 in pugixml and fails the check without a crash.
        EXPECT_GE(margins.child(side).attribute("w:w").as_int(), 40) << side;
        EXPECT_STREQ(margins.child(side).attribute("w:type").value(), "dxa") << side;
    }
}

TEST(DocumentIo, BadInputAndFailedWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.docx"));
    saveDocument(sampleDocument(), path);
    // The file is sound but of the other format, so the reader must refuse it by its content.
    EXPECT_THROW(readOdt(path), OfficeError);
    Document bad;
    // These bytes are not a picture, which makes the save fail because of the document itself and
    // not because of the disk or the path.
    bad.appendPicture(QByteArray("no image"), 10, 10);
    for (const char* ext : {"docx", "odt"}) {
        const QString target = dir.filePath(QStringLiteral("keep.") + QLatin1String(ext));
        // A good document is saved first, so the refused save has something to spoil; loading it
        // afterwards shows that it was left as it was.
        saveDocument(sampleDocument(), target);
        EXPECT_THROW(saveDocument(bad, target), OfficeError);
        EXPECT_TRUE(loadDocument(target).plainText().contains(QStringLiteral("Offer No. 12"))) << ext;
    }
    EXPECT_THROW(saveDocument(bad, dir.filePath(QStringLiteral("x.rtf"))), OfficeError);
    EXPECT_THROW(loadDocument(dir.filePath(QStringLiteral("missing.odt"))), OfficeError);
}

}  // namespace
