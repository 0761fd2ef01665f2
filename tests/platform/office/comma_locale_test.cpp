// A file format's numbers keep the format's own form under a desktop whose
// numbers have a decimal comma: every part of a workbook or document written
// under it is the part written under the C locale, another program opens
// it, and our readers get back the widths, heights and margins written.

#include "support/comma_locale.h"
#include "support/independent_reader.h"
#include "platform/office/document_io.h"
#include "platform/office/workbook_io.h"
#include "platform/office/zip_package.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <map>

using namespace vx::office;

namespace comma_locale_test {

// The size in pixels is independent of the size in millimetres given where the picture is placed.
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

// A fixed time keeps the creation stamp the same in both writes; with the clock's time, parts
// written a moment apart could differ for a reason that has nothing to do with the locale.
const QDateTime kCreated(QDate(2026, 12, 29), QTime(10, 15, 30), Qt::UTC);

// A price sheet's figures: fractional widths, a row height, amounts with
// decimals, a picture scaled to an odd size.
Workbook priceBook()
{
    // The figures have fractions on purpose: under a decimal comma 27.01 would turn into "27,01",
    // whereas a whole number looks the same in both locales. The comma in the first cell's text is
    // followed by a space, so kCommaNumber does not take it for a number.
    Workbook book;
    book.created = kCreated;
    Sheet& s = book.appendSheet(QStringLiteral("Price"));
    s.setValue(0, 0, QStringLiteral("Window 1273 x 1437, two arcs"));
    s.setValue(1, 0, QStringLiteral("VF7001"));
    s.setValue(1, 1, 6.4);
    s.setValue(1, 2, 327.948);
    s.setValue(1, 3, 52.47168);
    s.setColumnWidth(0, 27.01);
    s.setColumnWidth(2, 11.57);
    s.setRowHeight(0, 20.25);
    s.addPicture({3, 1, png(61, 37), 37.3, 21.7});
    return book;
}

Document offerDocument()
{
    Document d;
    d.created = kCreated;
    // In the order left, top, right, bottom, as the second test reads them back. All four differ,
    // so a swap would show.
    d.margins = {17.5, 12.7, 10.3, 15.25};
    Paragraph title;
    title.addText(QStringLiteral("Offer 12/3"), true, 13.5);
    d.appendParagraph(title);
    auto t = d.appendTable(1, 3);
    // Together 159.85 mm, less than the 182.2 mm that the side margins leave of a 210 mm page, so
    // the widths can be expected back as they are and not narrowed.
    t->columnWidthsMm = {31.7, 48.25, 79.9};
    for (int c = 0; c < 3; ++c)
        t->appendToCell(0, c, QStringLiteral("1273 x 1437"));
    d.appendPicture(png(70, 45), 41.3, 26.55);
    return d;
}

// Maps each entry's name to its unpacked bytes, so two packages are compared by what they hold and
// not by how the archive itself was laid down.
std::map<QString, QByteArray> parts(const QString& path)
{
    std::map<QString, QByteArray> out;
    const ZipReader zip(path);
    for (const QString& name : zip.names())
        out[name] = zip.read(name);
    return out;
}

// A number written with a decimal comma inside an attribute or element.
const QRegularExpression kCommaNumber(QStringLiteral("[\">][0-9]+,[0-9]+[\"<]"));

struct Written {
    QString name;
    std::function<void(const QString&)> write;
};

TEST(UnderACommaLocale, EveryFormatWritesThePartsItWritesUnderC)
{
    QString why;
    // A machine without such a locale skips the test and gives the reason, since the run would
    // prove nothing there.
    if (vx::test::commaLocaleName(&why).empty())
        GTEST_SKIP() << why.toStdString();
    // The workbook or document is built inside the lambda, so building it as well as writing it
    // happens under the locale in force at the call.
    const Written cases[] = {
        {QStringLiteral("book.xlsx"), [](const QString& p) { writeXlsx(priceBook(), p); }},
        {QStringLiteral("book.ods"), [](const QString& p) { writeOds(priceBook(), p); }},
        {QStringLiteral("doc.docx"), [](const QString& p) { writeDocx(offerDocument(), p); }},
        {QStringLiteral("doc.odt"), [](const QString& p) { writeOdt(offerDocument(), p); }},
    };
    QTemporaryDir dir;
    for (const Written& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString plain = dir.filePath(QStringLiteral("c-") + c.name);
        const QString comma = dir.filePath(QStringLiteral("de-") + c.name);
        // The plain file is written before the scope object exists. The inner block limits that
        // object to the second write, and the packages are read and compared after it.
        c.write(plain);
        {
            vx::test::CommaLocaleScope de;
            ASSERT_TRUE(de.active()) << de.why().toStdString();
            c.write(comma);
        }
        const auto expected = parts(plain), got = parts(comma);
        // Equal counts here and every expected name found below mean that both packages hold the
        // same set of parts.
        ASSERT_EQ(got.size(), expected.size());
        for (const auto& [name, bytes] : expected) {
            const auto it = got.find(name);
            ASSERT_NE(it, got.end()) << name.toStdString();
            // Picture parts are matched by name alone; their bytes are not text in which a
            // number's form could be looked for.
            if (name.endsWith(QLatin1String(".png")))
                continue;
            EXPECT_EQ(it->second.toStdString(), bytes.toStdString()) << name.toStdString();
            // Equality alone would pass if both files had the comma, so it is also looked for
            // directly. An attribute "27,01" is caught; a list such as "1,2,3" is not, because the
            // pattern allows one comma between its delimiters.
            EXPECT_FALSE(QString::fromUtf8(it->second).contains(kCommaNumber)) << name.toStdString();
        }
    }
}

TEST(UnderACommaLocale, AnotherProgramOpensTheWorkbookAndOurReadersGetItsLayoutBack)
{
    QString why;
    if (vx::test::commaLocaleName(&why).empty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("price.xlsx"));
    const QString ods = dir.filePath(QStringLiteral("price.ods"));
    const QString docx = dir.filePath(QStringLiteral("offer.docx"));
    const QString odt = dir.filePath(QStringLiteral("offer.odt"));
    // The scope lasts to the end of the test, so the loading below also runs under the decimal
    // comma, not just the writing.
    vx::test::CommaLocaleScope de;
    ASSERT_TRUE(de.active()) << de.why().toStdString();
    writeXlsx(priceBook(), xlsx);
    writeOds(priceBook(), ods);
    writeDocx(offerDocument(), docx);
    writeOdt(offerDocument(), odt);

    QString error;
    const QJsonObject dump = vx::test::independentDump(vx::test::kXlsxDump, xlsx, &error);
    ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
    const QJsonObject cells = dump[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("cells")].toObject();
    // C2 is row 1, column 2 counted from zero, the 327.948 set in priceBook.
    EXPECT_DOUBLE_EQ(cells.value(QStringLiteral("C2")).toObject().value(QStringLiteral("v")).toDouble(), 327.948);

    for (const QString& path : {xlsx, ods}) {
        SCOPED_TRACE(path.toStdString());
        const Workbook back = loadWorkbook(path);
        const Sheet& s = back.sheet(0);
        // A number cut off at its decimal point would show: 11.57 would come back as 11 and 20.25
        // as 20, well outside the tolerances.
        EXPECT_NEAR(s.effectiveWidth(0), 27.01, 0.02);
        EXPECT_NEAR(s.effectiveWidth(2), 11.57, 0.02);
        ASSERT_TRUE(s.rowHeights().count(0));
        EXPECT_NEAR(s.rowHeights().at(0), 20.25, 0.01);
        EXPECT_DOUBLE_EQ(s.value(1, 3).toDouble(), 52.47168);
        ASSERT_EQ(s.pictures().size(), 1u);
        EXPECT_NEAR(s.pictures()[0].widthMm, 37.3, 0.1);
        EXPECT_NEAR(s.pictures()[0].heightMm, 21.7, 0.1);
    }
    for (const QString& path : {docx, odt}) {
        SCOPED_TRACE(path.toStdString());
        const Document back = loadDocument(path);
        EXPECT_NEAR(back.margins.leftMm, 17.5, 0.05);
        EXPECT_NEAR(back.margins.topMm, 12.7, 0.05);
        EXPECT_NEAR(back.margins.rightMm, 10.3, 0.05);
        EXPECT_NEAR(back.margins.bottomMm, 15.25, 0.05);
        std::vector<double> widths;
        // A block is either a paragraph or a shared pointer to a table; offerDocument has one
        // table, so the widths found are that table's.
        for (const DocBlock& b : back.blocks())
            if (const auto* t = std::get_if<std::shared_ptr<DocTable>>(&b))
                widths = (*t)->columnWidthsMm;
        ASSERT_EQ(widths.size(), 3u);
        EXPECT_NEAR(widths[0], 31.7, 0.05);
        EXPECT_NEAR(widths[1], 48.25, 0.05);
        EXPECT_NEAR(widths[2], 79.9, 0.05);
    }
}

}  // namespace comma_locale_test
