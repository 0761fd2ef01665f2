// The kit strip and the pictures put into document table cells: the strip's
// slots, the size rule, the running picture number, and pictures read back
// from written documents.

#include "reports/pictures/doc_pictures.h"

#include "common/FotoF.h"
#include "common/common_fixture.h"
#include "platform/office/document.h"
#include "platform/office/document_io.h"
#include "platform/office/zip_package.h"
#include "standards/opening_pictures.h"
#include "support/independent_reader.h"
#include "support/test_paths.h"

#include <QBuffer>
#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace vx::test::doc_pictures {

using vx::office::DocTable;
using vx::office::ParagraphItem;
using vx::reports::DocPictures;

// Member order matters: pictures is built from foto and from the log in common, so both must be
// declared before it. GoogleTest creates a new fixture for each test, but the running picture
// number is read through a static call and is not tied to this object, so tests compare it with a
// value read beforehand.
struct PicturesFixture : ::testing::Test {
    CommonFixture common;
    vx::common::FotoF foto;
    DocPictures pictures{foto, common.log.get()};

    // The log keeps growing while a test runs, so table-driven tests take the size of this list
    // before a call and compare the difference.
    QStringList errors(const QString& what) const
    {
        return common.log->debugForm().lines().filter(what);
    }
};

// What one slot of a strip shows: -1 nothing painted, 0 the white ground
// alone, 1 to 18 the ground with that picture.
struct SlotView {
    int picture;
    bool marked = false;
};

// Builds the reference image on its own: 20 pixels for each slot plus 2, 25 high, all white at
// first. A slot with picture -1 is skipped and so stays white. Two slots give 42 pixels, which at
// 15 twips a pixel is the 630 twips the strip reports.
QImage expectedStrip(int slotCount, const std::vector<SlotView>& views)
{
    QImage img(20 * slotCount + 2, 25, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (size_t i = 0; i < views.size(); ++i) {
        const int x = 20 * int(i);
        if (views[i].picture < 0)
            continue;
        // The order of painting counts, because later pictures cover earlier ones: ground 18
        // first, then mark 17, then the slot's own picture on top of both.
        p.drawImage(x, 2, vx::standards::openingPicture(18));
        if (views[i].marked)
            p.drawImage(x, 2, vx::standards::openingPicture(17));
        if (views[i].picture > 0)
            p.drawImage(x, 2, vx::standards::openingPicture(views[i].picture));
    }
    return img;
}

// Both images are brought to one format first, since an image decoded from a PNG may use another
// pixel layout than one painted in memory. Images of different size compare unequal.
bool samePixels(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

TEST_F(PicturesFixture, StripSlotsFollowTheOpeningString)
{
    struct Case {
        const char* list;
        // Counts slots from 1, and 0 marks none: in "4;5" with mark 2 the second slot gets the
        // mark.
        int16_t mark;
        int slotCount;
        std::vector<SlotView> views;
        bool error;
    };
    // The slot count is the number of semicolons plus one, whatever the entries hold. Entry 0
    // shows picture 16, and blanks around a number do no harm. A bad entry keeps its ground, logs
    // one error and ends the drawing: "1;;2" has three slots, paints 1, leaves the second with the
    // ground alone and never reaches the third. The closing semicolon in "1;2;" also adds a slot,
    // but that one stays unpainted and logs nothing.
    const Case cases[] = {
        {"1;3", 0, 2, {{1}, {3}}, false},
        {"1; 3", 0, 2, {{1}, {3}}, false},
        {"1;3 ", 0, 2, {{1}, {3}}, false},
        {"0", 0, 1, {{16}}, false},
        {"2;0", 0, 2, {{2}, {16}}, false},
        {"1;2;", 0, 3, {{1}, {2}, {-1}}, false},
        {"", 0, 1, {{0}}, true},
        {"1;;2", 0, 3, {{1}, {0}, {-1}}, true},
        {"4;5", 2, 2, {{4}, {5, true}}, false},
        {"7", 1, 1, {{7, true}}, false},
        {"17;18", 0, 2, {{17}, {18}}, false},
        {"19", 0, 1, {{0}}, true},
        {" 12 ", 0, 1, {{12}}, false},
        // Without ";" the string is one number: a blank inside makes it none.
        {"1 3", 0, 1, {{0}}, true},
        {"x;2", 0, 2, {{0}, {-1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const qsizetype before = errors(QStringLiteral("Error DrawOpenString")).size();
        pictures.DrawOpenString(QString::fromUtf8(c.list), c.mark);
        EXPECT_EQ(pictures.stripWidthTwips(), 300 * c.slotCount + 30);
        EXPECT_EQ(pictures.stripHeightTwips(), 380);
        EXPECT_TRUE(samePixels(pictures.strip(), expectedStrip(c.slotCount, c.views)));
        EXPECT_EQ(errors(QStringLiteral("Error DrawOpenString")).size() - before, c.error ? 1 : 0);
    }
}

TEST_F(PicturesFixture, StripsMatchTheirGoldenImages)
{
    struct Case {
        const char* list;
        int16_t mark;
        const char* file;
    };
    // The expected strips of the previous test are painted with openingPicture itself, so a change
    // in those pictures would alter both sides alike. Stored images pin the actual pixels.
    const Case cases[] = {
        {"1;3", 0, "strip_1_3.png"},
        {"4;5", 2, "strip_4_5_mark2.png"},
        {"1;;2", 0, "strip_1_empty_2.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        pictures.DrawOpenString(QString::fromUtf8(c.list), c.mark);
        const QImage golden(vx::test::fixturesDir() + QStringLiteral("/reports/pictures/") + QString::fromUtf8(c.file));
        // A file that is missing or unreadable loads as a null image, so this stops the test
        // before the comparison reports a misleading pixel difference.
        ASSERT_FALSE(golden.isNull());
        EXPECT_TRUE(samePixels(pictures.strip(), golden));
    }
}

// The size a picture gets in its cell, in hundredths of a millimetre.
TEST_F(PicturesFixture, PictureSizeFollowsTheRule)
{
    struct Case {
        int widthTwips, heightTwips;
        int16_t maxSize;
        bool fit;
        int16_t source;
        double width, height;
    };
    // For the form, a twip counts as 1.8 hundredths of a millimetre: 6000 x 3000 gives 10800 x
    // 5400. With fit on, that size stands unless it exceeds the limit, and then the width becomes
    // the limit and the height follows in proportion. 5001 twips make 9001.8, over 9000, so the
    // height is 9000 * 2500 / 5001 = 4499.1, expected as the whole number 4499. With fit off the
    // picture is also enlarged to the limit, as 16000 x 8000 shows. The strip uses the factor 2.6
    // instead.
    const Case cases[] = {
        {6000, 3000, 16000, true, vx::reports::kPictureFormSource, 10800, 5400},
        {6000, 3000, 9000, true, vx::reports::kPictureFormSource, 9000, 4500},
        {6000, 3000, 16000, false, vx::reports::kPictureFormSource, 16000, 8000},
        {2000, 2000, 16000, true, vx::reports::kPictureFormSource, 3600, 3600},
        {3000, 6000, 16000, true, vx::reports::kPictureFormSource, 5400, 10800},
        // Exactly at the limit the form's own size stands.
        {5000, 2500, 9000, true, vx::reports::kPictureFormSource, 9000, 4500},
        {5001, 2500, 9000, true, vx::reports::kPictureFormSource, 9000, 4499},
        // Any source but the strip is the picture form.
        {6000, 3000, 16000, true, 7, 10800, 5400},
        // The strip ignores the limit and the fit.
        {6000, 3000, 100, false, vx::reports::kStripSource, 2.6 * 630, 2.6 * 380},
        {6000, 3000, 30000, true, vx::reports::kStripSource, 2.6 * 630, 2.6 * 380},
    };
    // The strip has to be drawn before a row with kStripSource inserts it. Its two slots make the
    // width 2 * 300 + 30 = 630 twips that those rows expect.
    pictures.DrawOpenString(QStringLiteral("1;2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2, max %3, fit %4, source %5")
                         .arg(c.widthTwips).arg(c.heightTwips).arg(c.maxSize).arg(c.fit).arg(c.source)
                         .toStdString());
        foto.setWidth(c.widthTwips);
        foto.setHeight(c.heightTwips);
        // A new table for each case keeps the picture just inserted at the front of the cell,
        // where the checks below look for it.
        DocTable table(1, 1);
        pictures.InsertPicInDoc(table, 0, 0, c.maxSize, c.source, QStringLiteral("x"), c.fit);
        ASSERT_FALSE(table.cell(0, 0).front().items.empty());
        const ParagraphItem& it = table.cell(0, 0).front().items.front();
        ASSERT_EQ(it.kind, ParagraphItem::Picture);
        EXPECT_NEAR(it.picture.widthMm * 100, c.width, 1e-6);
        EXPECT_NEAR(it.picture.heightMm * 100, c.height, 1e-6);
    }
    EXPECT_TRUE(errors(QStringLiteral("Error InsertPicInDoc")).isEmpty());
}

TEST_F(PicturesFixture, PictureGoesFirstIntoTheCellNamedByTheRunningNumber)
{
    foto.setWidth(3000);
    foto.setHeight(1500);
    {
        // The painter lives in this block alone, so drawing is over before the form's image is
        // inserted and compared.
        auto painter = foto.painter();
        painter->fillRect(QRectF(0, 0, 600, 600), Qt::blue);
    }
    DocTable table(2, 3);
    table.appendToCell(1, 2, QStringLiteral("Kit A"));
    // Clearing the style makes the later check meaningful: "Table Contents" can then come from
    // InsertPicInDoc and not from the table's own setup.
    table.cell(1, 2).front().style.clear();

    // The number depends on which tests ran earlier in the process, so it is read here and no
    // fixed value is assumed.
    const int32_t before = DocPictures::PicCounter();
    pictures.InsertPicInDoc(table, 1, 2, 8000, vx::reports::kPictureFormSource, QStringLiteral("12_3_"), true);
    EXPECT_EQ(DocPictures::PicCounter(), before + 1);

    const auto& cell = table.cell(1, 2);
    ASSERT_EQ(cell.size(), 1u);
    EXPECT_EQ(cell.front().style, QStringLiteral("Table Contents"));
    // The picture joins the paragraph that already holds the text, ahead of it, and no second
    // paragraph is added.
    ASSERT_EQ(cell.front().items.size(), 2u);
    const ParagraphItem& pic = cell.front().items[0];
    ASSERT_EQ(pic.kind, ParagraphItem::Picture);
    // The name is "tmp1", the caller's prefix and the number after counting: with 4 before the
    // call it would be tmp112_3_5.
    EXPECT_EQ(pic.picture.name, QStringLiteral("tmp112_3_%1").arg(before + 1));
    EXPECT_TRUE(samePixels(QImage::fromData(pic.picture.png), foto.Image()));
    EXPECT_EQ(cell.front().items[1].text, QStringLiteral("Kit A"));
    // Emptiness must equal "not cell (1, 2)", so one loop proves both that the target was filled
    // and that its neighbours were left alone.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(table.cell(r, c).front().items.empty(), r != 1 || c != 2) << r << ", " << c;
}

// A call that fails still takes its number and leaves the table as it was.
TEST_F(PicturesFixture, FailuresAreLoggedAndStillCounted)
{
    struct Case {
        const char* what;
        int16_t row, col, maxSize;
        int formWidth;
        bool fit;
    };
    // The table is 2 x 2, so row 2 is the first index past the end. formWidth sets both sides of
    // the form, and 0 leaves no proportion to scale by. In the last case fit is off, so the size
    // is taken from the limit, which is 0.
    const Case cases[] = {
        {"row outside", 2, 0, 8000, 3000, true},
        {"column outside", 0, 5, 8000, 3000, true},
        {"negative row", -1, 0, 8000, 3000, true},
        {"form without size", 0, 0, 8000, 0, true},
        {"no size allowed", 0, 0, 0, 3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        foto.setWidth(c.formWidth);
        foto.setHeight(c.formWidth);
        DocTable table(2, 2);
        const int32_t before = DocPictures::PicCounter();
        const qsizetype logged = errors(QStringLiteral("Error InsertPicInDoc")).size();
        pictures.InsertPicInDoc(table, c.row, c.col, c.maxSize, vx::reports::kPictureFormSource, QString(), c.fit);
        EXPECT_EQ(DocPictures::PicCounter(), before + 1);
        EXPECT_EQ(errors(QStringLiteral("Error InsertPicInDoc")).size(), logged + 1);
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 2; ++col)
                EXPECT_TRUE(table.cell(r, col).front().items.empty());
    }
}

// The strip and a form picture come back from both document formats with
// their size, pixels and name; the package stores each under its name.
TEST_F(PicturesFixture, PicturesReadBackFromDocxAndOdt)
{
    foto.setWidth(4000);
    foto.setHeight(2000);
    {
        auto painter = foto.painter();
        painter->fillRect(QRectF(100, 100, 900, 500), Qt::red);
    }
    vx::office::Document doc;
    auto table = doc.appendTable(2, 2);
    table->appendToCell(0, 1, QStringLiteral("Group 1"));
    // Three slots give 3 * 300 + 30 = 930 twips, and 2.6 * 930 = 2418 hundredths, or 24.18 mm, by
    // 9.88 mm high. The limit of 9000 passed for the strip below has no effect on that.
    pictures.DrawOpenString(QStringLiteral("1;3;0"));
    pictures.InsertPicInDoc(*table, 0, 0, 9000, vx::reports::kStripSource, QStringLiteral("7_"), false);
    // Both pictures share the prefix "7_", so the running number alone keeps their names, and thus
    // their files in the package, apart. At 4000 x 2000 twips the form measures 72 x 36 mm, well
    // under the limit.
    pictures.InsertPicInDoc(*table, 1, 0, 16000, vx::reports::kPictureFormSource, QStringLiteral("7_"), true);
    const QString stripName = table->cell(0, 0).front().items.front().picture.name;
    const QString formName = table->cell(1, 0).front().items.front().picture.name;
    const QByteArray stripPng = table->cell(0, 0).front().items.front().picture.png;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Format {
        const char* file;
        const char* dump;
        const char* mediaFolder;
    };
    for (const Format& f : {Format{"kits.docx", kDocxDump, "word/media/"}, Format{"kits.odt", kOdtDump, "Pictures/"}}) {
        SCOPED_TRACE(f.file);
        const QString path = dir.filePath(QString::fromUtf8(f.file));
        vx::office::saveDocument(doc, path);

        const vx::office::Document back = vx::office::loadDocument(path);
        // The table was the document's first block, so it must come back first; get_if yields null
        // if another kind of block stands there.
        const auto* t = std::get_if<std::shared_ptr<DocTable>>(&back.blocks().front());
        ASSERT_TRUE(t);
        const ParagraphItem& strip = (*t)->cell(0, 0).front().items.front();
        ASSERT_EQ(strip.kind, ParagraphItem::Picture);
        EXPECT_EQ(strip.picture.name, stripName);
        EXPECT_NEAR(strip.picture.widthMm, 2.6 * 930 / 100, 0.01);
        EXPECT_NEAR(strip.picture.heightMm, 2.6 * 380 / 100, 0.01);
        EXPECT_TRUE(samePixels(QImage::fromData(strip.picture.png), QImage::fromData(stripPng)));
        const ParagraphItem& form = (*t)->cell(1, 0).front().items.front();
        EXPECT_EQ(form.picture.name, formName);
        EXPECT_NEAR(form.picture.widthMm, 72, 0.01);
        EXPECT_NEAR(form.picture.heightMm, 36, 0.01);
        EXPECT_TRUE(samePixels(QImage::fromData(form.picture.png), foto.Image()));
        EXPECT_EQ((*t)->cellText(0, 1), QStringLiteral("Group 1"));

        const vx::office::ZipReader zip(path);
        EXPECT_TRUE(zip.contains(QString::fromUtf8(f.mediaFolder) + stripName + QStringLiteral(".png")));
        EXPECT_TRUE(zip.contains(QString::fromUtf8(f.mediaFolder) + formName + QStringLiteral(".png")));

        QString error;
        // The sizes are taken a second time through independentDump and not from the loaded
        // document, so that an error which saving and loading share would not cancel out.
        const QJsonObject dump = independentDump(f.dump, path, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        const QJsonArray pics = dump[QStringLiteral("pictures")].toArray();
        ASSERT_EQ(pics.size(), 2);
        // The tolerance leaves room for values rounded to a tenth of a millimetre: 24.18 may read
        // as 24.2 and 9.88 as 9.9. The strip is expected first because its cell precedes the
        // form's.
        EXPECT_NEAR(pics[0].toArray()[0].toDouble(), 24.2, 0.051);
        EXPECT_NEAR(pics[0].toArray()[1].toDouble(), 9.9, 0.051);
        EXPECT_NEAR(pics[1].toArray()[0].toDouble(), 72.0, 0.051);
        EXPECT_NEAR(pics[1].toArray()[1].toDouble(), 36.0, 0.051);
    }
}

// Names a document layer cannot store as a file, or that repeat, fall back to
// numbered files; each picture keeps its own image.
TEST(DocumentPictureNames, RepeatedAndUnsafeNamesKeepPicturesApart)
{
    // A picture of one plain colour can be recognised from a single pixel, and PNG is lossless, so
    // the colour comes back exactly.
    auto png = [](QColor colour) {
        QImage img(4, 4, QImage::Format_ARGB32);
        img.fill(colour);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        return bytes;
    };
    // Every entry has its own colour. If the two pictures named tmp1a1 ended up in one file, one
    // of them would read back red instead of green or the reverse.
    const std::vector<std::pair<QString, QColor>> named = {
        {QStringLiteral("tmp1a1"), Qt::red},  {QStringLiteral("tmp1a1"), Qt::green},
        {QStringLiteral("../x y"), Qt::blue}, {QStringLiteral("image5"), Qt::yellow},
        {QString(), Qt::black},
    };
    vx::office::Document doc;
    for (const auto& [name, colour] : named) {
        vx::office::Paragraph p;
        ParagraphItem it;
        it.kind = ParagraphItem::Picture;
        it.picture = {png(colour), 5, 5, name};
        p.items.push_back(it);
        doc.appendParagraph(p);
    }
    QTemporaryDir dir;
    for (const char* file : {"n.docx", "n.odt"}) {
        SCOPED_TRACE(file);
        const QString path = dir.filePath(QString::fromUtf8(file));
        vx::office::saveDocument(doc, path);
        const vx::office::Document back = vx::office::loadDocument(path);
        // These pointers refer into back, so they are used only while that document exists, within
        // the same pass of the loop.
        std::vector<const vx::office::DocPicture*> pics;
        for (const auto& b : back.blocks())
            if (const auto* p = std::get_if<vx::office::Paragraph>(&b))
                for (const ParagraphItem& it : p->items)
                    if (it.kind == ParagraphItem::Picture)
                        pics.push_back(&it.picture);
        // The counts must agree before the loop below indexes both lists with the same i. Order
        // matters as well, since pictures are matched by position and not by name.
        ASSERT_EQ(pics.size(), named.size());
        for (size_t i = 0; i < named.size(); ++i)
            EXPECT_EQ(QImage::fromData(pics[i]->png).pixelColor(1, 1), named[i].second) << i;
        // The first user of a repeated name keeps it. The names given to the others are not
        // compared, just their images.
        EXPECT_EQ(pics[0]->name, QStringLiteral("tmp1a1"));
    }
}

}  // namespace vx::test::doc_pictures
