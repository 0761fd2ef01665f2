/*
 * Saves workbooks as .xlsx and .ods, loads them again and compares cells, formats, comments,
 * merges, widths and pictures with what went in. The WorkbookRoundTrip tests run once per format
 * and also have a second reader dump the file, so that a mistake shared by our writer and reader
 * still shows. Further tests open the .ods package and look at its XML, feed damaged or foreign
 * files to loadWorkbook, and read .xls and .csv input. The last two exercise the in-memory model
 * without a file. The expectations address sampleBook by position, so a cell moved there must be
 * moved in both tests that check it.
 */
#include "support/independent_reader.h"
#include "support/test_paths.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook_io.h"
#include "platform/office/xml_util.h"
#include "platform/office/zip_package.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace vx::office;

namespace {

// Encodes a plain red image into memory, so no picture file is needed. The default 40 by 20 pixels
// have the same 2:1 shape as the 20 by 10 mm that sampleBook gives the picture.
QByteArray samplePng(int w = 40, int h = 20)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Two sheets with what the report writers put in: texts of several kinds,
// numbers, a comment, formats, a merge, widths, a row height and a picture.
Workbook sampleBook()
{
    Workbook book;
    Sheet& s = book.appendSheet(QStringLiteral("Prices"));
    s.setValue(0, 0, QStringLiteral("Profile"));
    s.setValue(0, 1, QStringLiteral("Price"));
    CellFormat head;
    head.bold = true;
    head.border = true;
    head.hAlign = HAlign::Center;
    s.setFormat(0, 0, head);
    s.setFormat(0, 1, head);
    s.setValue(1, 0, QStringLiteral("Рама 70 × 58"));
    s.setValue(1, 1, 1234.5);
    CellFormat money;
    money.numberFormat = QStringLiteral("#,##0.00");
    s.setFormat(1, 1, money);
    // Looks like a fraction or a date, but is set as a string and has to come back as one.
    s.setValue(2, 0, QStringLiteral("1/2"));
    s.setValue(2, 1, -0.125);
    s.setValue(2, 2, QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
    CellFormat date;
    date.numberFormat = QStringLiteral("dd.mm.yyyy");
    s.setFormat(2, 2, date);
    // XML readers may drop text made of blanks alone, so this cell shows whether the writer
    // protects it.
    s.setValue(3, 0, QStringLiteral(" "));
    s.setValue(4, 0, QStringLiteral("first\nsecond"));
    // The sole text in column 5, which makes its length decide the optimal width set for that
    // column below.
    s.setValue(4, 5, QStringLiteral("  two leading blanks"));
    // The cell has a comment and no value, so the writer must not skip it as empty. The last
    // argument is the height that the round trip reads back as commentHeight.
    s.setComment(5, 2, QStringLiteral("line 1\nline 2\nline 3"), 60);
    // The order is first row, first column, last row, last column, counted from 0: this is A7:C7.
    s.merge({6, 0, 6, 2});
    s.setValue(6, 0, QStringLiteral("merged title"));
    s.setColumnWidth(0, 30);
    s.setOptimalWidth(5);
    s.setRowHeight(6, 24);
    // Anchored at row 8, column 1, with a size of 20 mm by 10 mm that does not depend on the pixel
    // count.
    s.addPicture({8, 1, samplePng(), 20, 10});
    // Control characters XML cannot hold (a message copied from a device).
    s.setValue(9, 0, QStringLiteral("ctl\x01x"));
    // The literal is split because "d" is a hex digit: written in one piece, \x02d would be read
    // as a single escape.
    s.setComment(9, 1, QStringLiteral("c\x02" "d"));
    Sheet& t = book.appendSheet(QStringLiteral("Second sheet"));
    t.setValue(0, 0, 42.0);
    // Lands in D100 with nothing in rows 2 to 99, so a reader that loses count of skipped rows or
    // columns puts it in the wrong place.
    t.setValue(99, 3, QStringLiteral("far away"));
    return book;
}

// One run of the round-trip tests: name ends the test's name, ext goes into the file name from
// which saveWorkbook and loadWorkbook take the format, and dump is handed to independentDump for
// the second reader.
struct FormatCase {
    const char* name;
    const char* ext;
    const char* dump;
};

// googletest builds a new fixture for each test and format, so each run has its own folder, and
// QTemporaryDir deletes it with the fixture.
class WorkbookRoundTrip : public ::testing::TestWithParam<FormatCase> {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("book.") + QLatin1String(GetParam().ext)); }
};

TEST_P(WorkbookRoundTrip, OurReaderGetsBackWhatWasWritten)
{
    const Workbook book = sampleBook();
    saveWorkbook(book, path());
    const Workbook back = loadWorkbook(path());

    ASSERT_EQ(back.sheetCount(), 2);
    EXPECT_EQ(back.sheet(0).name(), QStringLiteral("Prices"));
    EXPECT_EQ(back.sheet(1).name(), QStringLiteral("Second sheet"));
    const Sheet& s = back.sheet(0);
    EXPECT_EQ(s.value(0, 0).toString(), QStringLiteral("Profile"));
    EXPECT_EQ(s.value(1, 0).toString(), QStringLiteral("Рама 70 × 58"));
    EXPECT_EQ(s.value(1, 1).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(s.value(1, 1).toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(s.value(2, 1).toDouble(), -0.125);
    EXPECT_EQ(s.value(2, 0).typeId(), QMetaType::QString) << "a fraction stays text";
    EXPECT_EQ(s.value(2, 0).toString(), QStringLiteral("1/2"));
    EXPECT_EQ(s.value(3, 0).toString(), QStringLiteral(" ")) << "a single blank survives";
    EXPECT_EQ(s.value(4, 0).toString(), QStringLiteral("first\nsecond"));
    EXPECT_EQ(s.value(4, 5).toString(), QStringLiteral("  two leading blanks"));

    // The pointer belongs to the sheet inside back, so it is valid only while that workbook lives
    // and stays unchanged.
    const Cell* commented = s.findCell(5, 2);
    ASSERT_NE(commented, nullptr);
    EXPECT_TRUE(commented->hasComment);
    EXPECT_EQ(commented->comment, QStringLiteral("line 1\nline 2\nline 3"));
    EXPECT_NEAR(commented->commentHeight, 60, 1);
    EXPECT_TRUE(commented->value.isNull()) << "a comment leaves the cell's value alone";

    EXPECT_TRUE(s.findCell(0, 0)->format.bold);
    EXPECT_TRUE(s.findCell(0, 0)->format.border);
    EXPECT_EQ(s.findCell(0, 0)->format.hAlign, HAlign::Center);
    EXPECT_FALSE(s.findCell(1, 0)->format.bold);
    EXPECT_EQ(s.findCell(1, 1)->format.numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(s.findCell(2, 2)->format.numberFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(s.value(2, 2).toDateTime(), QDateTime(QDate(2026, 12, 16), QTime(0, 0)))
        << "a date comes back as a date";

    ASSERT_EQ(s.merges().size(), 1u);
    EXPECT_EQ(s.merges()[0], (CellRange{6, 0, 6, 2}));
    EXPECT_EQ(s.value(6, 0).toString(), QStringLiteral("merged title"));
    // Widths and sizes are compared with a tolerance, since the file formats hold them in units of
    // their own and the conversion there and back rounds.
    EXPECT_NEAR(s.effectiveWidth(0), 30, 0.5);
    // The text has 20 characters and one more is added as room, so the width should be about 21.
    EXPECT_NEAR(s.columns().at(5).width, QStringLiteral("  two leading blanks").size() + 1, 1.0)
        << "an optimal column is written at the width of its longest text";
    // Asserted first because at() throws for a row that has no stored height.
    ASSERT_TRUE(s.rowHeights().count(6));
    EXPECT_NEAR(s.rowHeights().at(6), 24, 0.1);

    ASSERT_EQ(s.pictures().size(), 1u);
    EXPECT_EQ(s.pictures()[0].row, 8);
    EXPECT_EQ(s.pictures()[0].column, 1);
    EXPECT_NEAR(s.pictures()[0].widthMm, 20, 0.5);
    EXPECT_NEAR(s.pictures()[0].heightMm, 10, 0.5);
    EXPECT_FALSE(QImage::fromData(s.pictures()[0].png).isNull());

    // Any U+0001 is taken out before comparing, so a format may either drop the character or carry
    // it through in escaped form. The comment below is stricter: its control character has to be
    // gone.
    EXPECT_EQ(s.value(9, 0).toString().remove(QChar(1)), QStringLiteral("ctlx"));
    EXPECT_EQ(s.findCell(9, 1)->comment, QStringLiteral("cd"));

    EXPECT_DOUBLE_EQ(back.sheet(1).value(0, 0).toDouble(), 42);
    EXPECT_EQ(back.sheet(1).value(99, 3).toString(), QStringLiteral("far away"));
}

TEST_P(WorkbookRoundTrip, AnIndependentReaderOpensTheFile)
{
    saveWorkbook(sampleBook(), path());
    QString error;
    // An empty object means the second reader failed; the reason is then in error, which the
    // assertion prints.
    const QJsonObject dump = vx::test::independentDump(GetParam().dump, path(), &error);
    ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
    const QJsonArray sheets = dump[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject s = sheets[0].toObject();
    EXPECT_EQ(s[QStringLiteral("name")].toString(), QStringLiteral("Prices"));
    // The dump keys its cells by spreadsheet reference, with rows from 1: the value set at (1, 0)
    // is found under "A2", the one at (4, 5) under "F5".
    const QJsonObject cells = s[QStringLiteral("cells")].toObject();
    // A copy, not a reference into the temporary object that toObject() returns.
    auto v = [&](const char* ref) -> QJsonValue {
        return cells.value(QLatin1String(ref)).toObject().value(QStringLiteral("v"));
    };
    EXPECT_EQ(v("A2").toString(), QStringLiteral("Рама 70 × 58"));
    EXPECT_DOUBLE_EQ(v("B2").toDouble(), 1234.5);
    EXPECT_EQ(v("A3").toString(), QStringLiteral("1/2"));
    EXPECT_EQ(v("A4").toString(), QStringLiteral(" "));
    EXPECT_EQ(v("A5").toString(), QStringLiteral("first\nsecond"));
    EXPECT_EQ(v("F5").toString(), QStringLiteral("  two leading blanks"));
    EXPECT_EQ(cells[QStringLiteral("C6")].toObject()[QStringLiteral("comment")].toString(),
              QStringLiteral("line 1\nline 2\nline 3"));
    EXPECT_EQ(cells[QStringLiteral("B10")].toObject()[QStringLiteral("comment")].toString(), QStringLiteral("cd"));
    // The merge set as {6, 0, 6, 2} is reported in reference form, and no other merge may appear.
    EXPECT_EQ(s[QStringLiteral("merges")].toArray(), QJsonArray({QStringLiteral("A7:C7")}));
    EXPECT_EQ(s[QStringLiteral("images")].toInt(), 1);
    const QJsonObject t = sheets[1].toObject();
    EXPECT_EQ(t[QStringLiteral("cells")].toObject()[QStringLiteral("D100")].toObject()[QStringLiteral("v")].toString(),
              QStringLiteral("far away"));
}

// No report sets its column widths: a label written beside other cells
// widens its column so it is read whole; a title that runs on over empty cells,
// a wrapped text and short values leave the default width.
TEST_P(WorkbookRoundTrip, ColumnsAreWideEnoughForTheirTexts)
{
    // 24 characters long, so with one character of room its column should come out at 25.
    const QString label = QStringLiteral("Glazing bead 70 mm white");
    const QString huge(200, u'x');
    Workbook book;
    Sheet& s = book.appendSheet(QStringLiteral("Materials"));
    // Nothing else stands in row 0, so the title can run on to the right and must not widen column
    // 0.
    s.setValue(0, 0, QStringLiteral("Materials list of the offer 4711 for a long customer name"));
    s.setValue(1, 0, QStringLiteral("No"));
    s.setValue(1, 1, label);
    s.setValue(1, 2, 12345678901.25);
    s.setValue(2, 1, QStringLiteral("Frame"));
    s.setValue(2, 2, 1.0);
    // The "end" in the next cell keeps this text from running on, so its column has to grow. At
    // 200 characters it goes past the cap, which then decides the width.
    s.setValue(1, 3, huge);
    s.setValue(1, 4, QStringLiteral("end"));
    CellFormat wrapped;
    wrapped.wrap = true;
    // Has a neighbour on its right like the label in column 1, so the wrap format alone is what
    // keeps this column at the default width.
    s.setValue(3, 4, QStringLiteral("a wrapped note that breaks into lines"));
    s.setFormat(3, 4, wrapped);
    s.setValue(3, 5, QStringLiteral("x"));
    s.setValue(1, 6, QStringLiteral("also long label text"));
    s.setValue(1, 7, QStringLiteral("y"));
    s.setColumnWidth(6, 5);  // a width the writer chose stays
    saveWorkbook(book, path());

    const Workbook read = loadWorkbook(path());
    const Sheet& back = read.sheet(0);
    // A column without an entry, or with a negative width, counts as having the default. The ||
    // binds tighter than the ?:, so both conditions lead to kDefaultWidth.
    auto width = [&](int column) {
        const auto it = back.columns().find(column);
        return it == back.columns().end() || it->second.width < 0 ? Sheet::kDefaultWidth : it->second.width;
    };
    EXPECT_NEAR(width(0), Sheet::kDefaultWidth, 0.5) << "the title runs on over the empty cells";
    EXPECT_NEAR(width(1), label.size() + 1, 0.5) << "the label beside the number";
    EXPECT_NEAR(width(2), QStringLiteral("12345678901.25").size() + 1, 0.5) << "a number is never cut";
    EXPECT_NEAR(width(3), Sheet::kAutoWidthCap, 0.5) << "a very long text stops at the cap";
    EXPECT_NEAR(width(4), Sheet::kDefaultWidth, 0.5) << "a wrapped text breaks into lines";
    EXPECT_NEAR(width(5), Sheet::kDefaultWidth, 0.5);
    EXPECT_NEAR(width(6), 5, 0.5);
}

// A number cell gives back the exact value written, to the 17th digit, to
// our reader and to another program's: an import compares it with what it
// was exported from.
TEST_P(WorkbookRoundTrip, NumberCellsKeepEveryDigit)
{
    // Values that suffer when digits are cut. 1.0000000000000002 is the next double after 1 and
    // turns into 1 at 15 digits; the largest double, rounded to 15 digits, becomes
    // 1.79769313486232e308, which is out of range and reads as infinity.
    const double numbers[] = {12.345678901234567, 0.30000000000000004, 1.0000000000000002, 2.0 / 3, -1e-7 / 3,
                              123456789012345678.0, 1.7976931348623157e308, 2.2250738585072014e-308, 0.1, -42.5, 0};
    Workbook book;
    Sheet& s = book.appendSheet(QStringLiteral("Numbers"));
    for (int r = 0; r < int(std::size(numbers)); ++r)
        s.setValue(r, 0, numbers[r]);
    // Another sheet with a long number after texts and formats.
    Sheet& t = book.appendSheet(QStringLiteral("Second"));
    // The text and the money format put other content around the long number, and the format must
    // change how it is shown, not what is stored.
    t.setValue(0, 0, QStringLiteral("label"));
    t.setValue(0, 1, 12.345678901234567);
    CellFormat money;
    money.numberFormat = QStringLiteral("#,##0.00");
    t.setFormat(0, 1, money);
    saveWorkbook(book, path());

    const Workbook back = loadWorkbook(path());
    for (int r = 0; r < int(std::size(numbers)); ++r) {
        SCOPED_TRACE(QString::number(numbers[r], 'g', 17).toStdString());
        EXPECT_EQ(back.sheet(0).value(r, 0).typeId(), QMetaType::Double);
        // EXPECT_EQ on purpose: EXPECT_DOUBLE_EQ accepts neighbouring doubles and would let a lost
        // last digit pass.
        EXPECT_EQ(back.sheet(0).value(r, 0).toDouble(), numbers[r]);
    }
    EXPECT_EQ(back.sheet(1).value(0, 1).toDouble(), 12.345678901234567);
    EXPECT_EQ(back.sheet(1).findCell(0, 1)->format.numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(back.sheet(1).value(0, 0).toString(), QStringLiteral("label"));

    // Python's JSON has no infinity: a largest number written too short
    // reads as one and empties the dump.
    QString error;
    const QJsonObject dump = vx::test::independentDump(GetParam().dump, path(), &error);
    ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
    const QJsonObject cells = dump[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("cells")].toObject();
    for (int r = 0; r < int(std::size(numbers)); ++r) {
        SCOPED_TRACE(QString::number(numbers[r], 'g', 17).toStdString());
        // Rows count from 0 in the model and from 1 in references, so numbers[0] is in A1.
        const QJsonValue other = cells.value(QStringLiteral("A%1").arg(r + 1)).toObject().value(QStringLiteral("v"));
        EXPECT_EQ(other.toDouble(), numbers[r]);
    }
}

// Runs each TEST_P above once for .xlsx and once for .ods. The lambda supplies the end of the
// test's name, as in Formats/WorkbookRoundTrip.NumberCellsKeepEveryDigit/ods; googletest accepts
// letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Formats, WorkbookRoundTrip,
                         ::testing::Values(FormatCase{"xlsx", "xlsx", vx::test::kXlsxDump},
                                           FormatCase{"ods", "ods", vx::test::kOdsDump}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkbookIo, BadInputGivesAClearErrorAndNoFile)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.xlsx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no workbook");
    f.close();
    // Keeps the first half of a good file. A zip package has its directory at the end, so the cut
    // takes it away although the start still looks like a workbook.
    const QString truncated = dir.filePath(QStringLiteral("cut.xlsx"));
    saveWorkbook(sampleBook(), dir.filePath(QStringLiteral("whole.xlsx")));
    QFile whole(dir.filePath(QStringLiteral("whole.xlsx")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(truncated);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(whole.size() / 2));
    cut.close();

    // Covers four ways to fail: text under a workbook's name, a cut package, a file that does not
    // exist, and a folder. In each case the message must contain the last part of the path, so the
    // user can tell which file is meant.
    for (const QString& bad : {text, truncated, dir.filePath(QStringLiteral("missing.ods")), dir.path()}) {
        try {
            loadWorkbook(bad);
            ADD_FAILURE() << "no error for " << bad.toStdString();
        } catch (const OfficeError& e) {
            EXPECT_TRUE(e.text().contains(QFileInfo(bad).fileName())) << e.text().toStdString();
        }
    }
    Workbook empty;
    // The readers are also called directly, so each has to refuse foreign content by itself and
    // not count on loadWorkbook to sort it out.
    EXPECT_THROW(readXlsx(text), OfficeError);
    EXPECT_THROW(readOds(text), OfficeError);
    EXPECT_THROW(readXls(text), OfficeError);
    // A workbook without a sheet cannot be saved, and neither can one under an extension with no
    // writer, such as .pdf.
    EXPECT_THROW(saveWorkbook(empty, dir.filePath(QStringLiteral("empty.xlsx"))), OfficeError);
    EXPECT_THROW(saveWorkbook(sampleBook(), dir.filePath(QStringLiteral("book.pdf"))), OfficeError);
}

TEST(WorkbookIo, AFailedWriteLeavesTheEarlierFileAndNoTemporary)
{
    QTemporaryDir dir;
    for (const char* ext : {"xlsx", "ods"}) {
        const QString path = dir.filePath(QStringLiteral("out.") + QLatin1String(ext));
        Workbook first;
        first.appendSheet(QStringLiteral("Old")).setValue(0, 0, QStringLiteral("earlier"));
        saveWorkbook(first, path);

        Workbook tooLong;
        // The picture that makes the writer refuse is on the second sheet, so the workbook has
        // ordinary content before the part that fails. The target must still hold "earlier"
        // afterwards.
        tooLong.appendSheet(QStringLiteral("New")).setValue(0, 0, QString(40000, QLatin1Char('x')));
        tooLong.appendSheet(QStringLiteral("Bad")).addPicture({0, 0, QByteArray("not a picture"), 10, 10});
        EXPECT_THROW(saveWorkbook(tooLong, path), OfficeError) << ext;
        EXPECT_EQ(loadWorkbook(path).sheet(0).value(0, 0).toString(), QStringLiteral("earlier")) << ext;
        // Both formats write into the same folder: one file is there after the .xlsx pass, two
        // after the .ods pass because out.xlsx is still present. Hidden files count, so a leftover
        // temporary would raise the number.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                  ext[0] == 'x' ? 1 : 2)
            << "no temporary file is left";
    }
    // A target that cannot be written: a folder under that name, a missing folder.
    QDir(dir.path()).mkdir(QStringLiteral("taken.xlsx"));
    EXPECT_THROW(saveWorkbook(sampleBook(), dir.filePath(QStringLiteral("taken.xlsx"))), OfficeError);
    EXPECT_THROW(saveWorkbook(sampleBook(), dir.filePath(QStringLiteral("no/such/folder.ods"))), OfficeError);
}

// The .ods sheets are written as a stream of XML text: each number keeps its
// exact value and shows as up to 15 digits would; texts with the characters
// XML reserves, blanks, tabs and line ends come back as they were.
TEST(WorkbookIo, OdsCellsKeepExactNumbersAndReservedCharacters)
{
    // Chosen so that the stored and the shown form differ for some: 0.1 + 0.2 is stored as
    // 0.30000000000000004 and shown as 0.3. Others, such as 1e21 and 1e-5, bring in exponents.
    const double numbers[] = {10.25, 0.1 + 0.2, 1e6, 1e-5, 123456789012345678.0, -0.125,
                              1e21, 100, 0.0001, 1234567.891, 2.0 / 3, -0.0};
    const QString texts[] = {QStringLiteral("a < b & c > \"d\" 'e'"), QStringLiteral("tab\there"),
                             QStringLiteral("cr\r\nlf"), QStringLiteral("  two   inner  blanks "),
                             QStringLiteral("]]> <![CDATA[")};
    Workbook book;
    // The name is written as an XML attribute, where the quotes need escaping as well as the & and
    // the <.
    Sheet& s = book.appendSheet(QStringLiteral("A&B <\"x\">"));
    // The row counter runs on through both loops: the 12 numbers take rows 0 to 11 of column 0,
    // the texts start at row 12 in column 1.
    int r = 0;
    for (double v : numbers)
        s.setValue(r++, 0, v);
    for (const QString& t : texts)
        s.setValue(r++, 1, t);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.ods"));
    saveWorkbook(book, path);

    pugi::xml_document doc;
    // The XML is read directly because the exact value and the shown text are two separate things
    // in the file, and loading the workbook would not tell them apart.
    xml::parse(doc, ZipReader(path).read(QStringLiteral("content.xml")), QStringLiteral("content.xml"));
    QList<pugi::xml_node> cells;
    // The nodes come in document order, that is row by row, so cells[i] belongs to numbers[i]. The
    // count is asserted first to keep the index in range.
    for (pugi::xpath_node n : doc.select_nodes("//table:table-cell[@office:value-type='float']"))
        cells << n.node();
    ASSERT_EQ(cells.size(), qsizetype(std::size(numbers)));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(QString::number(numbers[i], 'g', 17).toStdString());
        // The attribute must give back the exact double, while the paragraph below holds the
        // 15-digit form: 2.0 / 3 is shown as 0.666666666666667.
        EXPECT_EQ(std::strtod(cells[i].attribute("office:value").value(), nullptr), numbers[i]);
        EXPECT_EQ(QString::fromUtf8(cells[i].child("text:p").child_value()), QString::number(numbers[i], 'g', 15));
    }

    const Workbook back = loadWorkbook(path);
    EXPECT_EQ(back.sheet(0).name(), QStringLiteral("A&B <\"x\">"));
    // Back to the first text row, which follows the last number.
    r = int(std::size(numbers));
    for (const QString& t : texts) {
        // A CR LF pair comes back as a single LF; the other characters must match as they were
        // written.
        const QString expected = QString(t).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(back.sheet(0).value(r++, 1).toString(), expected);
    }
}

// Texts an office program keeps through an unedited save. Calc drops the
// tab and line-break elements of a cell's text when it opens the file, so
// a tab and a lone CR go into a cell's text as characters; Calc keeps them
// and writes them back as a tab element and a character reference. A
// comment keeps the elements (and would lose the characters).
TEST(WorkbookIo, OdsCellTextsKeepTabsAndLoneCrsAsCalcReadsThem)
{
    // Tabs inside and at the start of a text, a lone CR, and a mix with a CR LF and a trailing
    // blank. The CR LF splits the text into two paragraphs, while the lone CR stays inside its
    // line.
    const QString texts[] = {QStringLiteral("x\ty"), QStringLiteral("\tindented"), QStringLiteral("old\rmac"),
                             QStringLiteral("two\r\nlines\tand\rmore "), QStringLiteral("ул.\tЛенина")};
    Workbook book;
    Sheet& s = book.appendSheet(QStringLiteral("Texts"));
    for (int r = 0; r < int(std::size(texts)); ++r)
        s.setValue(r, 0, texts[r]);
    s.setComment(0, 0, QStringLiteral("note\twith a tab"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ods"));
    saveWorkbook(book, path);

    const QByteArray content = ZipReader(path).read(QStringLiteral("content.xml"));
    pugi::xml_document doc;
    xml::parse(doc, content, QStringLiteral("content.xml"));
    const pugi::xpath_node_set cells = doc.select_nodes("//table:table-cell[@office:value-type='string']");
    ASSERT_EQ(cells.size(), std::size(texts));
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        QStringList lines;
        // Each text:p is one line of the cell, so joining the collected lines with LF has to give
        // the text back.
        for (pugi::xml_node p = cells[i].node().child("text:p"); p; p = p.next_sibling("text:p")) {
            EXPECT_FALSE(p.child("text:tab")) << "Calc drops it";
            EXPECT_FALSE(p.child("text:line-break")) << "Calc drops it";
            QString line;
            // Rebuilds the line from its pieces: character data is taken as it is, and an element
            // stands for a run of blanks whose length is in text:c, or one blank if the attribute
            // is absent.
            for (pugi::xml_node c = p.first_child(); c; c = c.next_sibling())
                line += c.type() == pugi::node_pcdata ? QString::fromUtf8(c.value())
                                                      : QString(int(c.attribute("text:c").as_int(1)), u' ');
            lines << line;
        }
        EXPECT_EQ(lines.join(u'\n'), QString(texts[i]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // Checked in the raw bytes, because after parsing the reference is just a CR. A bare CR would
    // not do: XML parsers turn it into a line feed.
    EXPECT_TRUE(content.contains("old&#13;mac"));
    EXPECT_TRUE(doc.select_node("//office:annotation/text:p/text:tab"));

    // As Calc saves the file unedited: the tabs of the cells as elements.
    QByteArray saved = content;
    // Puts tab elements into two of the texts and leaves the remaining tabs as characters, so the
    // reader meets both forms in one file. The ">" in the second pattern ties it to a tab that
    // opens a paragraph.
    saved.replace("x\ty", "x<text:tab/>y").replace(">\tindented", "><text:tab/>indented");
    // Guards the rest of the test: if the writer's output changed and neither pattern matched, the
    // second file would be the same as the first and prove nothing.
    ASSERT_NE(saved, content);
    ZipWriter zip;
    const ZipReader ours(path);
    // Copies the package part by part in its existing order and swaps the content alone. The last
    // argument is false just for mimetype, which an OpenDocument package keeps uncompressed.
    for (const QString& name : ours.names())
        zip.add(name, name == QStringLiteral("content.xml") ? saved : ours.read(name), name != QStringLiteral("mimetype"));
    const QString resaved = dir.filePath(QStringLiteral("resaved.ods"));
    zip.save(resaved);
    for (const QString& file : {path, resaved}) {
        SCOPED_TRACE(file.toStdString());
        const Workbook back = loadWorkbook(file);
        for (int r = 0; r < int(std::size(texts)); ++r)
            EXPECT_EQ(back.sheet(0).value(r, 0).toString(), QString(texts[r]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(back.sheet(0).findCell(0, 0)->comment, QStringLiteral("note\twith a tab"));
    }
}

// The sheets name the font their column widths are measured for, and a
// column fitted to a code in capitals is as wide as that font draws it, with
// room for the cell's margins. The widths in millimetres are those of
// Liberation Sans 10 pt, read off the font.
TEST(WorkbookIo, OdsColumnsFitTheirTextsInTheFontTheFileNames)
{
    // Each entry fills one column with one text, so the column's fitted width depends on that text
    // alone. Capitals and bold are drawn wider than average text, which a plain count of
    // characters would miss.
    struct Case {
        const char* text;
        bool bold;
        double fontMm;  // the text's width in Liberation Sans 10 pt
    } cases[] = {
        {"HW-TT-LOC", false, 19.8},
        {"HW-TT-LOC|Extra lock point", false, 44.8},
        {"WWWWWWWWWW", false, 33.3},
        {"MN-ROLL", true, 16.3},
        {"ЖЖЖЖЖЖ", false, 19.5},
    };
    Workbook book;
    Sheet& s = book.appendSheet(QStringLiteral("Codes"));
    int column = 0;
    for (const Case& c : cases) {
        s.setValue(0, column, QString::fromUtf8(c.text));
        CellFormat f;
        f.bold = c.bold;
        s.setFormat(0, column, f);
        s.setOptimalWidth(column++);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("codes.ods"));
    saveWorkbook(book, path);

    pugi::xml_document styles;
    xml::parse(styles, ZipReader(path).read(QStringLiteral("styles.xml")), QStringLiteral("styles.xml"));
    // The default cell style is what applies to cells that name no font, so the font and the size
    // are looked up there.
    const pugi::xml_node text =
        styles.select_node("//style:default-style[@style:family='table-cell']/style:text-properties").node();
    EXPECT_STREQ(text.attribute("style:font-name").value(), "Liberation Sans");
    EXPECT_STREQ(text.attribute("fo:font-size").value(), "10pt");
    EXPECT_TRUE(styles.select_node("//style:font-face[@style:name='Liberation Sans']"));

    pugi::xml_document content;
    xml::parse(content, ZipReader(path).read(QStringLiteral("content.xml")), QStringLiteral("content.xml"));
    // Maps a column style's name to its width. strtod stops at the unit, so "23.5mm" gives 23.5.
    std::map<std::string, double> styleWidth;
    for (pugi::xpath_node n : content.select_nodes("//style:style[@style:family='table-column']"))
        styleWidth[n.node().attribute("style:name").value()] =
            std::strtod(n.node().child("style:table-column-properties").attribute("style:column-width").value(), nullptr);
    const pugi::xpath_node_set columns = content.select_nodes("//table:table-column");
    // There may be further column elements after the ones tested, hence at least and not exactly.
    ASSERT_GE(columns.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Element i is taken for column i, which holds while no element covers several columns by
        // a repeat count. Neighbouring entries in cases have different widths, so keep them apart
        // when adding one.
        const char* style = columns[i].node().attribute("table:style-name").value();
        // Without this check the [] below would add a missing style with width 0 and hide the real
        // cause.
        ASSERT_TRUE(styleWidth.count(style)) << style;
        // Widths are written in mm.
        EXPECT_GE(styleWidth[style], cases[i].fontMm + 1.0) << cases[i].text;
        // Together the two limits form a band: for 19.8 mm of text the column must be between 20.8
        // and 28.76 mm wide.
        EXPECT_LE(styleWidth[style], cases[i].fontMm * 1.2 + 5) << cases[i].text << " is not much wider either";
    }
}

TEST(WorkbookIo, LegacyXlsIsReadThroughFreeXl)
{
    // Loads a stored fixture, so these expectations and the contents of legacy.xls have to change
    // together.
    const Workbook book = loadWorkbook(vx::test::officeFixturesDir() + QStringLiteral("/legacy.xls"));
    ASSERT_EQ(book.sheetCount(), 2);
    const Sheet& s = book.sheet(0);
    EXPECT_EQ(s.name(), QStringLiteral("Profiles"));
    EXPECT_EQ(s.value(1, 0).toString(), QStringLiteral("P-100"));
    EXPECT_EQ(s.value(1, 1).toString(), QStringLiteral("Рама 70"));
    EXPECT_DOUBLE_EQ(s.value(1, 2).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(s.value(2, 2).toDouble(), 7);
    // Just the day is compared, so the time part the reader attaches to a date cell does not
    // matter here.
    EXPECT_EQ(s.value(3, 1).toDateTime().date(), QDate(2024, 3, 5));
    EXPECT_EQ(book.sheet(1).value(0, 0).toString(), QStringLiteral("x"));
}

TEST(WorkbookIo, CsvFieldsSeparatorsAndEncodings)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList firstRow;
        QString secondRowFirst;
    };
    // The separator is found from the content: "1,5" stays one field because that file is divided
    // by semicolons, while the second file splits at its commas except inside quotes. The
    // windows-1251 bytes are not valid UTF-8, so they have to be read in the code page to give
    // "Рама".
    const Case cases[] = {
        {"semicolons", "a;b;c\r\n1,5;x;\r\n", {"a", "b", "c"}, "1,5"},
        {"commas with quotes", "\"x, y\",\"say \"\"hi\"\"\"\n2,3\n", {"x, y", "say \"hi\""}, "2"},
        {"tabs", "a\tb\n3\t4\n", {"a", "b"}, "3"},
        {"utf-8 with bom", "\xEF\xBB\xBFР;b\n5;6\n", {"Р", "b"}, "5"},
        {"windows-1251", "\xD0\xE0\xEC\xE0;b\n7;8\n", {"Рама", "b"}, "7"},
        {"line end inside quotes", "\"two\nlines\";z\nq;w", {"two\nlines", "z"}, "q"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // The cases share one file name, so each write must replace the bytes of the case before.
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const Workbook book = loadWorkbook(path);
        const Sheet& s = book.sheet(0);
        for (int i = 0; i < c.firstRow.size(); ++i)
            EXPECT_EQ(s.value(0, i).toString(), c.firstRow[i]) << c.name << " column " << i;
        EXPECT_EQ(s.value(1, 0).toString(), c.secondRowFirst) << c.name;
        EXPECT_EQ(s.value(1, 0).typeId(), QMetaType::QString) << "csv cells stay text: " << c.name;
    }
}

// What an import is handed that is no workbook is refused by name, whatever
// it is called: an empty file, a picture or a text of another name, a text
// cut short inside a field or a character. A text of another kind under a
// workbook's name is refused as such, so an import can say so.
TEST(WorkbookIo, EmptyForeignAndCutShortFilesAreRefused)
{
    // Just the opening bytes of a picture followed by zeros, so it has to be recognised by how it
    // starts.
    const QByteArray picture = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452") + QByteArray(40, '\0');
    // The expected refusal: says is a phrase the message must contain next to the path, and
    // anotherKind tells a foreign file from one that is empty or cut short. A file holding just a
    // byte order mark, blanks and line ends counts as empty. The rows in notes.txt would pass as
    // csv, but not under that name. "quote.csv" ends inside an open quote, "character.csv" on the
    // first byte of a two-byte UTF-8 character.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
        bool anotherKind;
    } cases[] = {
        {"empty.csv", "", "is empty", false},
        {"empty.xlsx", "", "is empty", false},
        {"blank.csv", "\xEF\xBB\xBF \r\n\r\n", "is empty", false},
        {"picture.csv", picture, "is not a workbook", true},
        {"picture.ods", picture, "is not a workbook", true},
        {"notes.txt", "id;profile\r\n7;VF7001\r\n", "is not a workbook", true},
        {"quote.csv", "id;profile\r\n7;\"VF70", "is cut short", false},
        {"character.csv", "id;name\r\n7;Rahmen gr\xC3", "is cut short", false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        try {
            loadWorkbook(path);
            ADD_FAILURE() << "read";
        } catch (const OfficeError& e) {
            EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String(c.says))) << e.text().toStdString();
            EXPECT_EQ(e.anotherKind(), c.anotherKind) << e.text().toStdString();
        }
    }
    // A legacy text whose last byte is a letter of its code page is whole.
    const QString legacy = dir.filePath(QStringLiteral("legacy.csv"));
    QFile f(legacy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The last byte, E0, could also begin a UTF-8 character and so look cut off. But D0 followed
    // by E0 is impossible in UTF-8, which settles that the text is in the code page and complete.
    f.write("a;\xD0\xE0\xEC\xE0");
    f.close();
    EXPECT_EQ(loadWorkbook(legacy).sheet(0).value(0, 1).toString(), QStringLiteral("Рама"));
}

TEST(WorkbookModel, SheetNamesFollowTheSpreadsheetRules)
{
    Workbook book;
    book.appendSheet(QStringLiteral("Report"));
    // Refused in turn: an empty name, 32 characters where 31 are allowed, the characters / [ ] and
    // ?, apostrophes around the name, and a name that differs from an existing one in case alone.
    for (const QString& bad : {QString(), QString(32, QLatin1Char('a')), QStringLiteral("a/b"), QStringLiteral("a[1]"),
                               QStringLiteral("what?"), QStringLiteral("'quoted'"), QStringLiteral("REPORT")})
        EXPECT_THROW(book.appendSheet(bad), OfficeError) << bad.toStdString();
    // A sheet does not clash with itself, so a rename may change just the case of its own name.
    EXPECT_NO_THROW(book.renameSheet(0, QStringLiteral("report")));
    EXPECT_NO_THROW(book.appendSheet(QString(31, QLatin1Char('a'))));
    EXPECT_THROW(book.sheet(5), OfficeError);
    // Takes away the sheet with the 31-character name. The next call throws because one sheet is
    // then left, which also shows that the refused names above added nothing.
    book.removeSheet(1);
    EXPECT_THROW(book.removeSheet(0), OfficeError) << "the last sheet stays";
}

TEST(WorkbookModel, CellReferences)
{
    // Letters count A to Z and then go on with AA, without a zero digit: column 25 is Z, 26 is AA,
    // 701 is ZZ and 702 is AAA. XFD1048576 is the last cell of the largest sheet allowed.
    const struct { int row, col; const char* ref; } cases[] = {
        {0, 0, "A1"}, {9, 25, "Z10"}, {0, 26, "AA1"}, {1048575, 16383, "XFD1048576"}, {4, 701, "ZZ5"}, {0, 702, "AAA1"}};
    for (const auto& c : cases) {
        EXPECT_EQ(cellReference(c.row, c.col), QLatin1String(c.ref));
        // Set to -1, which no valid reference gives, so a parser that returns true without filling
        // them in is caught.
        int r = -1, col = -1;
        EXPECT_TRUE(parseCellReference(QLatin1String(c.ref), &r, &col)) << c.ref;
        EXPECT_EQ(r, c.row);
        EXPECT_EQ(col, c.col);
    }
    int r, c;
    // An empty text, a missing row or column, row 0, one column past XFD, one row past 1048576,
    // and characters left over after the row number.
    for (const char* bad : {"", "A", "1", "A0", "XFE1", "A1048577", "A1B"})
        EXPECT_FALSE(parseCellReference(QLatin1String(bad), &r, &c)) << bad;
}

}  // namespace
