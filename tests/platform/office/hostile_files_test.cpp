// Office files made to hurt their reader, and office writes on a full disk.
#include "support/test_paths.h"
#include "platform/office/document_io.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook_io.h"
#include "platform/office/zip_package.h"
#include "support/child_process.h"
#include "support/stand_in_helper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace vx::office;

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one, so comparing two
// results also notices a file that has vanished.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// --- packages made by hand ---------------------------------------------------

const char* const kOdfNamespaces =
    R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
    R"( xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0")"
    R"( xmlns:xlink="http://www.w3.org/1999/xlink")";

QString save(const QDir& dir, const QString& name, const ZipWriter& zip)
{
    const QString path = dir.filePath(name);
    zip.save(path);
    return path;
}

// Wraps rows, unescaped, in a one-table spreadsheet named S, with styles placed among the
// automatic styles. The mimetype entry goes first and uncompressed, as ODF packages want it. A
// non-empty more can add further parts before the package is saved.
QString makeOds(const QDir& dir, const QByteArray& rows, const QByteArray& styles = {},
                const std::function<void(ZipWriter&)>& more = {})
{
    ZipWriter zip;
    zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", false);
    zip.add(QStringLiteral("content.xml"),
            QByteArray("<?xml version=\"1.0\"?><office:document-content") + kOdfNamespaces
                + "><office:automatic-styles>" + styles
                + "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"S\">" + rows
                + "</table:table></office:spreadsheet></office:body></office:document-content>");
    if (more)
        more(zip);
    return save(dir, QStringLiteral("hostile.ods"), zip);
}

QString makeOdt(const QDir& dir, const QByteArray& body)
{
    ZipWriter zip;
    zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", false);
    zip.add(QStringLiteral("content.xml"), QByteArray("<?xml version=\"1.0\"?><office:document-content")
                                               + kOdfNamespaces + "><office:body><office:text>" + body
                                               + "</office:text></office:body></office:document-content>");
    return save(dir, QStringLiteral("hostile.odt"), zip);
}

// The sheet is reached in two steps: r:id rId1 in the workbook names a relationship, whose target
// is relative to xl/. The cols element is left out altogether when no columns are given, and
// otherwise stands before sheetData.
QString makeXlsx(const QDir& dir, const QByteArray& sheetData, const QByteArray& cols = {})
{
    ZipWriter zip;
    zip.add(QStringLiteral("xl/workbook.xml"),
            R"(<workbook xmlns:r="r"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"),
            R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)");
    zip.add(QStringLiteral("xl/worksheets/sheet1.xml"),
            "<worksheet>" + (cols.isEmpty() ? QByteArray() : "<cols>" + cols + "</cols>") + "<sheetData>" + sheetData
                + "</sheetData></worksheet>");
    return save(dir, QStringLiteral("hostile.xlsx"), zip);
}

// The document part is the whole package: no content types, relationships or styles, so readDocx
// has to manage without them.
QString makeDocx(const QDir& dir, const QByteArray& body)
{
    ZipWriter zip;
    zip.add(QStringLiteral("word/document.xml"), "<w:document><w:body>" + body + "</w:body></w:document>");
    return save(dir, QStringLiteral("hostile.docx"), zip);
}

QByteArray repeated(const QByteArray& piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Puts depth openings before inner and as many closings after it: depth 2 with <a> and x gives
// <a><a>x</a></a>. The text is built by loops, so a depth of 200,000 costs no stack here.
QByteArray nested(const QByteArray& open, const QByteArray& close, int depth, const QByteArray& inner)
{
    return repeated(open, depth) + inner + repeated(close, depth);
}

// Defines ce1, the name that the styled empty cells refer to. The border gives those cells a real
// format although they hold no value.
const QByteArray kBorderStyle =
    R"(<style:style style:name="ce1" style:family="table-cell"><style:table-cell-properties fo:border="0.5pt solid #000000"/></style:style>)";

// --- hostile files: each is refused by name or read within bounds -------------

struct HostileCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters,
    // digits and underscores.
    const char* name;
    // Writes the file into the given directory and returns its path. It runs inside the test body,
    // so listing a case builds nothing.
    std::function<QString(const QDir&)> make;
    // Empty: the file must be refused with an OfficeError naming it.
    std::function<void(const QString& path)> readsAs;
};

Workbook readBook(const QString& path)
{
    return loadWorkbook(path);
}

const HostileCase kHostile[] = {
    {"ods_value_repeated_over_a_whole_sheet",
     [](const QDir& d) {
         // Two repeat counts multiply to 1,048,576 x 16,384, about 17 thousand million cells with
         // a value, from a single cell element.
         return makeOds(d, R"(<table:table-row table:number-rows-repeated="1048576"><table:table-cell table:number-columns-repeated="16384" office:value-type="float" office:value="1"/></table:table-row>)");
     },
     {}},
    {"ods_empty_styled_repeats_cost_nothing",
     [](const QDir& d) {
         // "first" is row 0 and the styled block covers rows 1 to 1,048,570, so "last" lands in
         // row 1,048,571, after three blank columns. The closing block of empty rows runs past the
         // sheet's 1,048,576 rows, which must not get the file refused.
         return makeOds(d,
                        R"(<table:table-row><table:table-cell office:value-type="string"><text:p>first</text:p></table:table-cell></table:table-row>)"
                        R"(<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:style-name="ce1" table:number-columns-repeated="16384"/></table:table-row>)"
                        R"(<table:table-row><table:table-cell table:number-columns-repeated="3"/><table:table-cell office:value-type="string"><text:p>last</text:p></table:table-cell></table:table-row>)"
                        R"(<table:table-row table:number-rows-repeated="1048576"><table:table-cell/></table:table-row>)",
                        kBorderStyle);
     },
     [](const QString& path) {
         const Workbook book = readBook(path);
         // Only the two texts may be stored. Keeping a cell for each styled blank would mean about
         // 17 thousand million of them.
         EXPECT_EQ(book.sheet(0).cells().size(), 2u);
         EXPECT_EQ(book.sheet(0).value(1048571, 3).toString(), QStringLiteral("last"));
     }},
    {"ods_repeat_counts_past_the_int_range",
     [](const QDir& d) {
         // Mixes counts at the top of the int range, a negative one and a span of 99999999999,
         // which does not fit 32 bits at all. Adding even one to 2147483647 overflows an int, so
         // positions have to be capped before they are summed.
         return makeOds(d,
                        R"(<table:table-column table:number-columns-repeated="2147483647"/><table:table-column table:number-columns-repeated="2147483647"/>)"
                        R"(<table:table-row><table:table-cell table:number-columns-repeated="2147483647"/><table:table-cell table:number-columns-repeated="-5" office:value-type="float" office:value="7"/></table:table-row>)"
                        R"(<table:table-row table:number-rows-repeated="2147483647"><table:table-cell office:value-type="float" office:value="1" table:number-columns-spanned="2147483647" table:number-rows-spanned="99999999999"/></table:table-row>)"
                        R"(<table:table-row table:number-rows-repeated="2147483647"><table:table-cell/></table:table-row>)"
                        R"(<table:table-row><table:table-cell office:value-type="float" office:value="2"/></table:table-row>)");
     },
     {}},  // a million rows of one value each, with its merge: past the cell limit
    {"ods_small_repeat_counts_past_the_int_range",
     [](const QDir& d) {
         // The 7 stands in column 2147483647. The 2 stands in row 1 + 2 x 2147483647 = 4294967295,
         // which would wrap to -1 in a 32-bit int. Unlike the case above, few values are involved,
         // so the file is read and not refused.
         return makeOds(d,
                        R"(<table:table-row><table:table-cell table:number-columns-repeated="2147483647"/><table:table-cell office:value-type="float" office:value="7"/></table:table-row>)"
                        R"(<table:table-row table:number-rows-repeated="2147483647"><table:table-cell/></table:table-row>)"
                        R"(<table:table-row table:number-rows-repeated="2147483647"><table:table-cell/></table:table-row>)"
                        R"(<table:table-row><table:table-cell office:value-type="float" office:value="2"/></table:table-row>)");
     },
     [](const QString& path) {
         // Both values lie past the sheet's end.
         EXPECT_TRUE(readBook(path).sheet(0).cells().empty());
     }},
    {"ods_two_thousand_million_blanks",
     [](const QDir& d) {
         return makeOds(d, R"(<table:table-row><table:table-cell office:value-type="string"><text:p>a<text:s text:c="2000000000"/>b</text:p></table:table-cell></table:table-row>)");
     },
     {}},
    {"ods_blank_counts_within_bounds",
     [](const QDir& d) {
         // A count of 3 gives three blanks, while the negative count still gives one, hence "a   b
         // c".
         return makeOds(d, R"(<table:table-row><table:table-cell office:value-type="string"><text:p>a<text:s text:c="3"/>b<text:s text:c="-7"/>c</text:p></table:table-cell></table:table-row>)");
     },
     [](const QString& path) { EXPECT_EQ(readBook(path).sheet(0).value(0, 0).toString(), QStringLiteral("a   b c")); }},
    {"ods_spans_nested_deeper_than_any_stack",
     [](const QDir& d) {
         // A reader that calls itself for each span would need 200,000 nested calls. The "!" after
         // the last closing tag shows that text following the nest is still collected.
         return makeOds(d, "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>"
                               + nested("<text:span>", "</text:span>", 200000, "deep") + "!</text:p></table:table-cell></table:table-row>");
     },
     [](const QString& path) { EXPECT_EQ(readBook(path).sheet(0).value(0, 0).toString(), QStringLiteral("deep!")); }},
    {"ods_number_style_of_two_thousand_million_digits",
     [](const QDir& d) {
         // The cell reaches the digit counts through two names: its style ce2 points to the data
         // style N1. Writing the format out in full would take thousands of millions of
         // characters.
         return makeOds(d, R"(<table:table-row><table:table-cell table:style-name="ce2" office:value-type="float" office:value="1"/></table:table-row>)",
                        R"(<number:number-style style:name="N1"><number:number number:decimal-places="2000000000" number:min-integer-digits="2000000000"/></number:number-style>)"
                        R"(<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N1"/>)");
     },
     [](const QString& path) {
         EXPECT_LE(readBook(path).sheet(0).findCell(0, 0)->format.numberFormat.size(), 61);
     }},
    {"ods_one_picture_read_again_and_again",
     [](const QDir& d) {
         QByteArray noise(1 << 20, Qt::Uninitialized);
         QRandomGenerator gen(7);
         gen.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
         const QByteArray frame =
             R"(<draw:frame svg:width="1cm"><draw:image xlink:href="Pictures/p.png"/></draw:frame>)";
         return makeOds(d, "<table:table-row>" + repeated("<table:table-cell>" + frame + "</table:table-cell>", 300) + "</table:table-row>",
                        {}, [&](ZipWriter& zip) { zip.add(QStringLiteral("Pictures/p.png"), noise, false); });
     },
     {}},  // 300 MB unpacked from a package of one
    {"ods_package_of_too_many_parts",
     [](const QDir& d) {
         // The added parts are empty, so it is their number and not their size that counts: 10,001
         // of them besides mimetype and content.xml.
         return makeOds(d, {}, {}, [](ZipWriter& zip) {
             for (int i = 0; i < 10001; ++i)
                 zip.add(QStringLiteral("x/%1").arg(i), QByteArray(), false);
         });
     },
     {}},
    {"xlsx_row_number_past_the_int_range",
     [](const QDir& d) { return makeXlsx(d, R"(<row r="2147483648"><c><v>1</v></c></row>)"); },
     {}},
    {"xlsx_negative_row_number",
     [](const QDir& d) { return makeXlsx(d, R"(<row r="-9223372036854775808"><c><v>1</v></c></row>)"); },
     {}},
    {"xlsx_rows_without_numbers_past_the_last",
     [](const QDir& d) {
         // The first row is the last one a sheet has. The second carries no number and so takes
         // the next, 1,048,577, which must be refused even though no number in the file is out of
         // range.
         return makeXlsx(d, R"(<row r="1048576"><c r="A1048576"><v>1</v></c></row><row><c><v>2</v></c></row>)");
     },
     {}},
    {"xlsx_cells_without_references_past_the_last_column",
     [](const QDir& d) { return makeXlsx(d, "<row>" + repeated("<c><v>1</v></c>", 16385) + "</row>"); },
     {}},
    {"xlsx_column_range_over_every_int",
     [](const QDir& d) {
         // The first range spans the whole 64-bit range, so max - min + 1 overflows even there.
         // The second begins at the last column, 16,384, and runs on past it; the third lies
         // wholly outside the sheet.
         return makeXlsx(d, R"(<row r="1"><c r="B1"><v>5</v></c></row>)",
                         R"(<col min="-9223372036854775808" max="9223372036854775807" width="9"/><col min="16384" max="2147483647" width="9"/><col min="2147483647" max="2147483647" width="9"/>)");
     },
     [](const QString& path) {
         const Workbook book = readBook(path);
         EXPECT_EQ(book.sheet(0).value(0, 1).toDouble(), 5.0);
         // A range that is cut to the sheet may leave one entry, but must not be spread into one
         // entry per column.
         EXPECT_LE(book.sheet(0).columns().size(), 1u);
     }},
    {"xlsx_date_serial_beyond_any_calendar",
     [](const QDir& d) {
         // Built by hand because makeXlsx writes no styles part. Both cells use s="0", the first
         // xf, whose numFmtId 14 is a built-in date format, so the reader tries to turn both
         // numbers into dates.
         ZipWriter zip;
         zip.add(QStringLiteral("xl/workbook.xml"),
                 R"(<workbook><sheets><sheet name="S" id="rId1"/></sheets></workbook>)");
         zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"),
                 R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="x/styles" Target="styles.xml"/></Relationships>)");
         zip.add(QStringLiteral("xl/styles.xml"), R"(<styleSheet><cellXfs><xf numFmtId="14"/></cellXfs></styleSheet>)");
         zip.add(QStringLiteral("xl/worksheets/sheet1.xml"),
                 R"(<worksheet><sheetData><row r="1"><c r="A1" s="0"><v>1e300</v></c><c r="B1" s="0"><v>2</v></c></row></sheetData></worksheet>)");
         return save(d, QStringLiteral("dates.xlsx"), zip);
     },
     [](const QString& path) {
         const Workbook book = readBook(path);
         EXPECT_EQ(book.sheet(0).value(0, 0).toDouble(), 1e300) << "kept as the number it is";
         // The ordinary serial beside it still becomes a date: two days counted from 1899-12-30
         // give 1900-01-01.
         EXPECT_EQ(book.sheet(0).value(0, 1).toDateTime().date(), QDate(1900, 1, 1));
     }},
};

class HostileFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFile, IsRefusedByNameOrReadWithinBounds)
{
    QTemporaryDir dir;
    const QString path = GetParam().make(QDir(dir.path()));
    // A case with its own checks ends here; an exception thrown while it reads leaves the test
    // body and fails the test.
    if (GetParam().readsAs) {
        GetParam().readsAs(path);
        return;
    }
    // Only an OfficeError counts as a refusal. Another exception, such as a failed allocation that
    // gets out of the reader, is not caught here and fails the test.
    try {
        readBook(path);
        ADD_FAILURE() << "the file was read";
    } catch (const OfficeError& e) {
        EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
    }
}

// Uses the case's name in place of a running number, so a failure reads
// Readers/HostileFile.IsRefusedByNameOrReadWithinBounds/xlsx_negative_row_number.
INSTANTIATE_TEST_SUITE_P(Readers, HostileFile, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// Documents: the same rules through the document readers.
TEST(HostileDocument, DeepSpansReadAndHugeBlankCountsAreRefused)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString deep = makeOdt(d, "<text:p>" + nested("<text:span>", "</text:span>", 200000, "deep") + "!</text:p>");
    EXPECT_EQ(loadDocument(deep).plainText(), QStringLiteral("deep!"));

    // makeOdt reuses the name hostile.odt, so this overwrites the file behind deep. The first
    // document must therefore be loaded before this line.
    const QString blanks = makeOdt(d, R"(<text:p>a<text:s text:c="2000000000"/>b</text:p>)");
    try {
        loadDocument(blanks);
        ADD_FAILURE() << "read";
    } catch (const OfficeError& e) {
        EXPECT_TRUE(e.text().contains(blanks)) << e.text().toStdString();
    }
}

TEST(HostileDocument, AWideTableIsCutToTheColumnsADocumentHolds)
{
    QTemporaryDir dir;
    // One row of 20,000 cells and 20,000 rows of one: a square of 400
    // million cells if the widest row made the table.
    const QByteArray wide = "<w:tr>" + repeated("<w:tc><w:p/></w:tc>", 20000) + "</w:tr>";
    // These rows come after the wide one, so the reader meets the large column count first and the
    // large row count later.
    const QByteArray tall = repeated("<w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc></w:tr>", 20000);
    const Document doc = readDocx(makeDocx(QDir(dir.path()), "<w:tbl>" + wide + tall + "</w:tbl>"));
    // get_if gives null when the first block is something other than a table, which the next line
    // turns into a failure before the pointer is used.
    const auto* table = std::get_if<std::shared_ptr<DocTable>>(&doc.blocks().front());
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)->rows(), 20001);
    // The wide row loses its cells from the 64th on, yet the table is kept and no row is dropped:
    // 1 + 20,000 rows. The last of them, index 20000, still has its text.
    EXPECT_EQ((*table)->columns(), 63);
    EXPECT_EQ((*table)->cellText(20000, 0), QStringLiteral("x"));
}

// --- writes on a full disk -----------------------------------------------------

// Texts that do not pack small, so the new version needs more room than the old.
Workbook bookOf(int rows)
{
    Workbook book;
    Sheet& s = book.appendSheet(QStringLiteral("S"));
    // The fixed seed gives the same texts in each run. Two 64-bit numbers per row carry 16 random
    // bytes, which no packing can remove, so 20,000 rows need at least some 320,000 bytes.
    QRandomGenerator gen(3);
    for (int r = 0; r < rows; ++r)
        s.setValue(r, 0, QString(QString::number(gen.generate64(), 36) + QString::number(gen.generate64(), 36)));
    return book;
}

Document documentOf(int paragraphs)
{
    Document doc;
    QRandomGenerator gen(5);
    for (int i = 0; i < paragraphs; ++i)
        doc.insertText(QString::number(gen.generate64(), 36) + QString::number(gen.generate64(), 36) + QStringLiteral("\n"));
    return doc;
}

class FullDisk : public ::testing::TestWithParam<const char*> {};

// The parameter is the file extension, which picks both the format and the kind of content. A
// small file is first written without a limit, then a far larger one is tried over it with too
// little room.
TEST_P(FullDisk, TheOldFileStaysAndTheWriteFails)
{
    QTemporaryDir dir;
    const QString ext = QLatin1String(GetParam());
    const QString path = dir.filePath(QStringLiteral("result.") + ext);
    const bool isBook = ext == QLatin1String("xlsx") || ext == QLatin1String("ods");
    auto write = [&](int size) {
        if (isBook)
            saveWorkbook(bookOf(size), path);
        else
            saveDocument(documentOf(size), path);
    };
    write(5);
    const QByteArray old = readAll(path);
    // The limit leaves 4,096 bytes beyond the old file's size, far below what 20,000 rows or
    // paragraphs need. The lambda reports through its return value, which arrives here as code.
    const int code = vx::test::runWithFileSizeLimit(old.size() + 4096, [&] {
        try {
            write(20000);
        } catch (const OfficeError& e) {
            // Looks for "result." and not the full path, so a message that gives just the file's
            // name passes too.
            return e.text().contains(QStringLiteral("result.")) ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(code, 0) << "1: the write reported success, 2: the message names no file";
    // Equal bytes mean that the failed write neither truncated the target nor replaced it with a
    // partial file.
    EXPECT_EQ(readAll(path), old);
    // Hidden files are listed too, so a temporary file left behind by the failed write shows up
    // even under a name with a leading dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("result.") + ext});
}

// Without a name function the cases are numbered in this order, from 0 for xlsx to 3 for odt.
INSTANTIATE_TEST_SUITE_P(Writers, FullDisk, ::testing::Values("xlsx", "ods", "docx", "odt"));

}  // namespace

// --- legacy .xls through the helper process -----------------------------------

namespace {

const QString kLegacyXls = vx::test::officeFixturesDir() + QStringLiteral("/legacy.xls");

struct HelperCase {
    const char* name;
    QByteArray body;       // the stand-in's script; empty: the real helper
    // In milliseconds: the hanging case gives up after 300, while the others get a minute, so that
    // it is not the time limit that ends them.
    int timeoutMs;
    int memoryMb;
    const char* message;   // a part of the OfficeError's text
};

// crash sends the signal to the shell itself ($$), so the helper dies by a signal and not with an
// exit code. hang uses exec so that sleep takes over the shell's process, and killing the helper
// leaves no sleeper behind. cut_short passes the arguments on to $REAL and keeps 40 bytes; a
// pipeline's status is that of its last command, so head makes the run look successful and only
// the short output gives it away.
const HelperCase kHelperFaults[] = {
    {"crash", "kill -SEGV $$", 60000, 1024, "damaged"},
    {"hang", "exec sleep 30", 300, 1024, "took too long"},
    {"garbage", "printf 'not a stream'", 60000, 1024, "no readable result"},
    {"cut_short", "\"$REAL\" \"$@\" | head -c 40", 60000, 1024, "no readable result"},
    {"unknown_failure", "exit 77", 60000, 1024, "exit code 77"},
    {"memory_limit", "", 60000, 1, "memory"},
};

class XlsHelper : public ::testing::TestWithParam<HelperCase> {};

// The fault must come back as an OfficeError in the calling process, which is alive to check it.
// The message has to hold both the path and the words that belong to this kind of fault.
TEST_P(XlsHelper, AFaultEndsOnlyTheHelperAndNamesTheFile)
{
    const HelperCase& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (c.body.isEmpty())
        GTEST_SKIP() << "the address sanitizer's reserved address space is beyond any memory limit";
#endif
    QTemporaryDir dir;
    XlsReaderOptions options;
    // With an empty body options.helper keeps its default, so the memory case runs the real
    // program. Otherwise the script takes its place and is given the real program's path as well.
    if (!c.body.isEmpty())
        options.helper = vx::test::standInHelper(dir, c.body, xlsReaderProgram());
    options.timeoutMs = c.timeoutMs;
    options.memoryMb = c.memoryMb;
    QElapsedTimer took;
    took.start();
    try {
        readXls(kLegacyXls, options);
        ADD_FAILURE() << "read";
    } catch (const OfficeError& e) {
        EXPECT_TRUE(e.text().contains(kLegacyXls)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QLatin1String(c.message))) << e.text().toStdString();
    }
    // The hanging script sleeps for 30 seconds, so waiting for it to finish by itself, instead of
    // ending it at the time limit, would fail here.
    EXPECT_LT(took.elapsed(), 20000);
}

INSTANTIATE_TEST_SUITE_P(Faults, XlsHelper, ::testing::ValuesIn(kHelperFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XlsHelper, IsFoundInTheBuildAndAMissingOneIsReported)
{
    EXPECT_TRUE(QFileInfo(xlsReaderProgram()).isExecutable()) << xlsReaderProgram().toStdString();
    // Reads the same file directly and through loadWorkbook, so the general entry point is shown
    // to handle .xls as well.
    EXPECT_EQ(readXls(kLegacyXls).sheetCount(), loadWorkbook(kLegacyXls).sheetCount());
    XlsReaderOptions missing;
    // The path does not exist, so the failure comes at the start of the process, before any output
    // or exit code.
    missing.helper = QStringLiteral("/nonexistent/vexlan_xls_reader");
    try {
        readXls(kLegacyXls, missing);
        ADD_FAILURE() << "read";
    } catch (const OfficeError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("cannot be started"))) << e.text().toStdString();
    }
}

}  // namespace
