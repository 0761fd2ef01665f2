/*
 * Checks the price lists of the catalogue from both ends: the exports that turn price records into
 * a sheet, and the imports that read such a sheet back. There are two layouts, one with a column
 * per colour and one with a row per colour line. The fixture tests set up records with SQL, run an
 * export or import through its catalog, services and office objects, and then compare single
 * fields, the returned counts, the log lines or a dump of the catalogue. Where a test loops over
 * cases that change records, it calls SetUp() first, as the expected values count on the fixture's
 * own records.
 */
#include "price_list_fixture.h"

#include "catalogue/price_lists/price_list_commands.h"
#include "platform/office/workbook_io.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QTextStream>

namespace vx::catalogue::price_lists::test {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// The edit takes out the line whose key is exactly equal and appends the new one at the end of the
// text, which is why a priced colour moves to the back: with key A and value 3, "A=1, B=2" becomes
// "B=2, A=3". A value of blanks stops after the removal, and without a matching line it leaves the
// text as it was, down to the missing line end.
TEST(SetColorPrice, SetsMovesOrRemovesOneLine)
{
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        const char* text;
        const char* expected;
    };
    // The empty line in the first case depends on the old last line having its own line end: "B=2"
    // goes, its line end stays, and "B=3" is put behind it. In "A=1\r\nB=2" nothing is left over,
    // so the result has no gap. Stored texts can therefore hold empty lines, and the colour import
    // further down expects the same result.
    const Case cases[] = {
        {"second line set: an empty line stays before it", "B", "3", "A=1\r\nB=2\r\n", "A=1\r\n\r\nB=3\r\n"},
        {"first line set: moves behind the second", "A", "3", "A=1\r\nB=2\r\n", "B=2\r\nA=3\r\n"},
        {"absent key appended", "C", "5", "A=1\r\nB=2\r\n", "A=1\r\nB=2\r\nC=5\r\n"},
        {"blank value only removes", "A", "  ", "A=1\r\nB=2\r\n", "B=2\r\n"},
        {"blank value, absent key", "C", "", "A=1\r\nB=2", "A=1\r\nB=2"},
        {"a key that begins another key", "FOIL", "4", "FOIL/Oak=2\r\n", "FOIL/Oak=2\r\nFOIL=4\r\n"},
        {"exact letter case", "white", "4", "WHITE=2", "WHITE=2\r\nwhite=4\r\n"},
        {"last line without line end", "B", "7", "A=1\r\nB=2", "A=1\r\nB=7\r\n"},
        {"tabs dropped", "A", "1", "\tB=2\r\n", "B=2\r\nA=1\r\n"},
        {"empty text", "A", "1", "", "A=1\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetColorPrice(QString::fromUtf8(c.key), QString::fromUtf8(c.value), QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.expected))
            << c.name;
    // The overload that takes a number writes it with the decimal separator in force, so 2.5 gives
    // "2,5" here. The separator is set outside the call and outlives it, so it has to be put back
    // at once, or later code that formats numbers would run with the comma.
    vx::vb::setDecimalSeparatorOverride(u',');
    EXPECT_EQ(SetColorPrice(QStringLiteral("A"), 2.5, QString()), QStringLiteral("A=2,5\r\n"));
    vx::vb::setDecimalSeparatorOverride(QChar());

    QString v;
    // The value comes back as stored, blanks included, so a caller that wants a number has to trim
    // it. The lookup compares the whole key up to the equals sign: "FOIL" does not find the line
    // "FOIL/Oak=2".
    EXPECT_TRUE(colorPriceOf(QStringLiteral("A=1\r\nFOIL/Oak= 2 \r\n"), QStringLiteral("FOIL/Oak"), &v));
    EXPECT_EQ(v, QStringLiteral(" 2 "));
    EXPECT_FALSE(colorPriceOf(QStringLiteral("FOIL/Oak=2"), QStringLiteral("FOIL"), &v));
}

// The columns are fixed ones at 0 to 4, then one per colour key in the order the keys are first
// met, then "Table". Seven colours take columns 5 to 11, so "Table" stands at 12 and moves
// whenever the number of colours changes.
TEST_F(PriceListTest, ColourColumnExportLaysOutRecordsAndColours)
{
    // An empty table must leave neither a row nor a gap: with no beams the accessories start at
    // row 5, right behind the frames. The row numbers below count on that.
    catalog->execute(QStringLiteral("DELETE FROM Beam"));
    // A key that differs in letter case gets its own column; a line without
    // "=" or with nothing after it, and a key named like a fixed column, too.
    catalog->execute(QStringLiteral("UPDATE Accessories SET Color = ? WHERE Id = 'FS-SCREW'"),
                     {QStringLiteral("white=0.2\r\nnoequals\r\nWHITE=\r\nPrice=0.3\r\n RAL 9016 =0.4")});
    const vx::office::Workbook b = exportPricesWorkbook(*catalog);
    const vx::office::Sheet& s = b.sheet(0);
    // The keys that only the screw has come last, since accessories are written after the
    // profiles. "Price" appears twice, once as the fixed column 4 and once as the colour column
    // 10, so a lookup by header text alone could not tell them apart.
    const QStringList header = {"ID", "Name", "Comment", "M.unit", "Price", "WHITE", "FOIL/GoldenOak", "FOIL/Anthracite",
                                "FOIL/Walnut", "white", "Price", "RAL 9016"};
    for (int c = 0; c < header.size(); ++c)
        EXPECT_EQ(s.value(0, c).toString(), header[c]) << c;
    // wing, Frame, then (Beam empty) the accessories.
    EXPECT_EQ(s.value(1, 0).toString(), QStringLiteral("VW7101"));
    EXPECT_FALSE(s.value(1, 1).isValid());  // profiles have no name
    EXPECT_EQ(s.value(1, 3).toString(), QStringLiteral("EUR/m"));
    // toString() gives the same text for the number 7.1 as for a text cell "7.1". These lines
    // settle the figure, and the typeId() checks at the end of the test settle the kind of cell.
    EXPECT_EQ(s.value(1, 4).toString(), QStringLiteral("7.1"));
    EXPECT_EQ(s.value(1, 6).toString(), QStringLiteral("12.8"));
    EXPECT_EQ(s.value(3, 0).toString(), QStringLiteral("VF7001"));
    EXPECT_EQ(s.value(5, 0).toString(), QStringLiteral("ST-F70"));
    EXPECT_EQ(s.value(5, 1).toString(), QStringLiteral("Steel frame"));
    EXPECT_FALSE(s.value(5, 5).isValid());  // no colours, no cells
    // Accessories begin at row 5 and FS-SCREW comes six rows later, so it stands in row 11.
    const int screw = 5 + 6;
    EXPECT_EQ(s.value(screw, 0).toString(), QStringLiteral("FS-SCREW"));
    EXPECT_EQ(s.value(screw, 4).toString(), QStringLiteral("0.12"));  // the price, not the "Price" colour
    // The screw's text has "WHITE=" with nothing after it, which fills no cell. Its "white=0.2"
    // goes to column 9, as the two spellings are separate colours in the export.
    EXPECT_FALSE(s.value(screw, 5).isValid());
    EXPECT_EQ(s.value(screw, 9).toString(), QStringLiteral("0.2"));
    EXPECT_EQ(s.value(screw, 10).toString(), QStringLiteral("0.3"));
    EXPECT_EQ(s.value(screw, 11).toString(), QStringLiteral("0.4"));
    // Right of the colour columns, the table of each row.
    EXPECT_EQ(s.value(0, 12).toString(), QStringLiteral("Table"));
    EXPECT_EQ(s.value(1, 12).toString(), QStringLiteral("Wing"));
    EXPECT_EQ(s.value(3, 12).toString(), QStringLiteral("Frame"));
    EXPECT_EQ(s.value(screw, 12).toString(), QStringLiteral("Accessories"));
    EXPECT_EQ(s.lastColumn(), 12);
    // Prices are number cells, the texts around them stay texts.
    for (const auto& [row, col] : {std::pair{1, 4}, {1, 6}, {screw, 4}, {screw, 9}, {screw, 11}})
        EXPECT_EQ(s.value(row, col).typeId(), QMetaType::Double) << row << ',' << col;
    EXPECT_EQ(s.value(1, 0).typeId(), QMetaType::QString);
    EXPECT_EQ(s.value(1, 3).typeId(), QMetaType::QString);
}

// Here a record takes one row of its own, followed by a row for each colour line, with the id
// written as "id(colour)". Fixed columns run to 4, substitutes stand at 5 and 6, and the table
// name at 7.
TEST_F(PriceListTest, ColourRowExportListsColourLinesWithTheirSubstitutes)
{
    // The substitute is stored under "hw-handle(white)" while the export writes
    // "HW-HANDLE(WHITE)". It is still found, so the lookup does not depend on letter case.
    catalog->execute(QStringLiteral("INSERT INTO substitution_id (id, substitution_id, substitution_name) VALUES (?, ?, ?)"),
                     {QStringLiteral("hw-handle(white)"), QStringLiteral("H-99"), QStringLiteral("Handle white")});
    catalog->execute(QStringLiteral("UPDATE Accessories SET Color = ? WHERE Id = 'HW-HANDLE'"),
                     {QStringLiteral("WHITE=4.9\r\n RAL =\r\nnoequals\r\n")});
    const vx::office::Workbook b = exportPricesByIDWorkbook(*catalog);
    const vx::office::Sheet& s = b.sheet(0);
    EXPECT_EQ(s.value(0, 5).toString(), QStringLiteral("SubID"));
    EXPECT_EQ(s.value(0, 6).toString(), QStringLiteral("SubName"));
    EXPECT_EQ(s.value(0, 7).toString(), QStringLiteral("Table"));
    // Rows are looked up by id because colour rows push later records down. Only the record row
    // matches, as a colour row reads "VF7001(WHITE)". The assertions behind the loop end the test
    // when an id is missing, so that the offsets such as frame + 1 never start from -1.
    int frame = -1, handle = -1;
    for (int r = 1; r <= s.lastRow(); ++r) {
        if (s.value(r, 0).toString() == u"VF7001")
            frame = r;
        if (s.value(r, 0).toString() == u"HW-HANDLE")
            handle = r;
    }
    ASSERT_GT(frame, 0);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(s.value(frame, 5).toString(), QStringLiteral("70-1001"));
    EXPECT_EQ(s.value(frame, 6).toString(), QStringLiteral("Frame seventy"));
    EXPECT_EQ(s.value(frame + 1, 0).toString(), QStringLiteral("VF7001(WHITE)"));
    EXPECT_EQ(s.value(frame + 1, 4).toString(), QStringLiteral("6.4"));
    EXPECT_EQ(s.value(frame + 1, 4).typeId(), QMetaType::Double);
    EXPECT_EQ(s.value(frame, 4).typeId(), QMetaType::Double);
    // A substitute belongs to one exact id: the one of VF7001 is not passed on to its colour row,
    // which has none of its own and leaves the cell empty.
    EXPECT_FALSE(s.value(frame + 1, 5).isValid());
    EXPECT_EQ(s.value(frame, 7).toString(), QStringLiteral("Frame"));
    EXPECT_EQ(s.value(frame + 1, 7).toString(), QStringLiteral("Frame"));
    // The record row, its colour rows (key untrimmed, an empty price kept), then the next record.
    EXPECT_EQ(s.value(handle + 1, 0).toString(), QStringLiteral("HW-HANDLE(WHITE)"));
    EXPECT_EQ(s.value(handle + 1, 1).toString(), QStringLiteral("Window handle"));
    EXPECT_EQ(s.value(handle + 1, 3).toString(), QStringLiteral("EUR/n"));
    EXPECT_EQ(s.value(handle + 1, 5).toString(), QStringLiteral("H-99"));
    EXPECT_EQ(s.value(handle + 2, 0).toString(), QStringLiteral("HW-HANDLE( RAL )"));
    EXPECT_EQ(s.value(handle + 2, 7).toString(), QStringLiteral("Accessories"));
    EXPECT_FALSE(s.value(handle + 2, 4).isValid());
    // Two colour rows and then the next record: "noequals" got no row, while " RAL =" got one with
    // an empty price cell. The column layout differs on both points, as it trims keys and leaves
    // such a line's cell empty in an existing column or row.
    EXPECT_EQ(s.value(handle + 3, 0).toString(), QStringLiteral("HW-HINGE-D"));
}

// An export that nobody edited must come back without any change, in both layouts and both file
// formats. The records added first are the ones where a careless comparison would see a
// difference: 6.405 has to stay 6.405 although the import rounds new prices to two decimals, and a
// stored "0.30" has to stay although its cell reads 0.3.
TEST_F(PriceListTest, ExportsAreReadByOtherLibrariesAndReimportUnchanged)
{
    // A price with more decimals than the import rounds to, and comments with blanks.
    catalog->execute(QStringLiteral("UPDATE Frame SET Price = 6.405, comment = 'Frame 70 mm  ' WHERE Id = 'VF7001'"));
    catalog->execute(QStringLiteral("UPDATE Accessories SET Color = ? WHERE Id = 'GB-24'"),
                     {QStringLiteral("FOIL/Walnut=1.8\r\nWHITE=0.95\r\nRAL 9016=1,2")});
    // An id a frame and an accessory both hold; colour keys with blanks around
    // them (no such colour type yet), a colour price that is no number, a
    // colour line without a price, a key twice but for blanks; comments with
    // bare and mixed line ends; colour prices written unlike a number cell
    // shows them ("0.30", " 5").
    catalog->execute(QStringLiteral("INSERT INTO Frame (Id, Price, comment, Color) VALUES ('PQ1', 3.5, ?, ?)"),
                     {QStringLiteral("Frame PQ1\nbare line end"),
                      QStringLiteral("WHITE=3.6\r\n RAL=5\r\nW1 =7\r\nSPECIAL=on request\r\nGREY=\r\nOAK=0.30\r\nTEAK= 5\r\n")});
    catalog->execute(QStringLiteral("INSERT INTO Accessories (Id, Name, Price, comment, Color) VALUES ('PQ1', 'Accessory PQ1', 9.25, ?, ?)"),
                     {QStringLiteral("Accessory\r\nmixed\nline ends"), QStringLiteral("WHITE=9.5\r\nRAL=10\r\n RAL=11")});
    const QString before = catalogueDump();
    // Ties the functions of one layout together: make builds the workbook in memory, write saves
    // it through the office object and returns the path, and read imports that path. A file has to
    // be read by the import of its own layout.
    struct Layout {
        PriceLayout layout;
        vx::office::Workbook (*make)(vx::db::Database&);
        QString (*write)(vx::common::OfficeContext&, vx::db::Database&);
        PriceImportResult (*read)(const PriceListServices&, const QString&);
    };
    const Layout layouts[] = {
        {PriceLayout::ColourColumns, exportPricesWorkbook, exportPrices, UpdatePrices},
        {PriceLayout::ColourRows, exportPricesByIDWorkbook, exportPricesByID, UpdatePricesByID},
    };
    for (const Layout& l : layouts) {
        // The cells of the workbook in memory are the measure for what the Python script reads
        // from the saved file. The script's lines are sorted before they are compared, so the
        // order in which it walks the cells plays no part, while cellLines() has to deliver its
        // lines in sorted order.
        const QStringList expected = cellLines(l.make(*catalog).sheet(0));
        for (int kind : {1, 0}) {
            const std::string tag = (l.layout == PriceLayout::ColourColumns ? "columns " : "rows ") + std::to_string(kind);
            // The kind chooses the file format of the next export: 1 gives .xlsx and 0 gives .ods.
            office.CurOfficeKind = int16_t(kind);
            const QString file = l.write(office, *catalog);
            ASSERT_TRUE(file.startsWith(office.reportsFolder)) << tag;
            EXPECT_TRUE(file.endsWith(kind ? ".xlsx" : ".ods")) << tag;
            QStringList got = python(QString::fromLatin1(kind ? kReadXlsx : kReadOds), {file}).split(u'\n');
            got.sort();
            EXPECT_EQ(got, expected) << tag << lineDiff(got, expected);

            // Four imports run one after another on the same catalogue without a fresh SetUp(), so
            // each has to leave it exactly as it was for the next comparison with the first dump
            // to hold.
            const PriceImportResult r = l.read(services, file);
            EXPECT_TRUE(r.done) << tag << r.refusal.toStdString();
            EXPECT_EQ(r.changed, 0) << tag << r.skips.join(u'\n').toStdString();
            EXPECT_EQ(r.skipped, 0) << tag;
            // Guards against an import that passes because it read next to nothing: no changes and
            // no skips would also be the result for an empty sheet.
            EXPECT_GT(r.unchanged, 20) << tag;
            EXPECT_EQ(catalogueDump(), before) << tag << lineDiff(catalogueDump(), before);
        }
    }
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
}

// Covers what one row may do to one record in the column layout. A row is taken as a whole or not
// at all: with "6.4 EUR" as the price the new comment is not written either, and with "abc" as a
// colour price the valid price 9 is dropped too.
TEST_F(PriceListTest, ColourColumnRowsUpdateTheFirstTableThatHasTheId)
{
    struct Case {
        const char* name;
        QList<QStringList> rows;
        const char* table;
        const char* id;
        const char* column;
        // The value of the named field after the import, whether or not the row changed it. For a
        // skipped row it is the value the record had before.
        QVariant expected;
        int changed, skipped;
    };
    const QStringList header = {"ID", "Name", "Comment", "M.unit", "Price", "WHITE", "FOIL/Walnut"};
    // New prices are rounded to two decimals with a tie going to the even digit, so 6,125 gives
    // 6.12. An unchanged colour price must not be written again, because setting it would move its
    // line to the end: "6,40" equals 6.4, so WHITE stays first. An empty colour cell removes its
    // line, while colours without a column, such as FOIL/GoldenOak in these sheets, are left
    // alone.
    const Case cases[] = {
        {"decimal comma, rounded half to even", {header, {"VF7001", "", "", "", "6,125"}}, "Frame", "VF7001", "Price", 6.12, 1, 0},
        {"decimal point", {header, {"VF7001", "", "", "", " 6.5 "}}, "Frame", "VF7001", "Price", 6.5, 1, 0},
        {"a blank price keeps the price", {header, {"VF7001", "", "New comment", "", ""}}, "Frame", "VF7001", "Price", 6.4, 1, 0},
        {"a price that is no number skips the row", {header, {"VF7001", "", "New comment", "", "6.4 EUR"}}, "Frame", "VF7001",
         "comment", QStringLiteral("Frame 70 mm, 5 chambers"), 0, 1},
        {"id found in letter case of its own", {header, {"vf7001", "", "", "", "8"}}, "Frame", "VF7001", "Id", QStringLiteral("VF7001"), 1, 0},
        {"an id found nowhere is skipped", {header, {"NOPE", "", "", "", "8"}}, "Frame", "VF7001", "Price", 6.4, 0, 1},
        {"comment trimmed and cut to 50", {header, {"VF7001", "", QString(" %1 ").arg(QString(60, u'c')), "", ""}}, "Frame",
         "VF7001", "comment", QString(50, u'c'), 1, 0},
        {"accessory name cut to 20", {header, {"FS-SCREW", QString(25, u'n'), "", "", ""}}, "Accessories", "FS-SCREW", "Name",
         QString(20, u'n'), 1, 0},
        {"a profile has no name", {{"ID", "Name", "Price"}, {"VF7001", "Name", ""}}, "Frame", "VF7001", "Price", 6.4, 0, 0},
        {"colour cell set and moved last, empty cell removes its line",
         {header, {"VF7001", "", "", "", "", "7", ""}}, "Frame", "VF7001", "Color",
         QStringLiteral("FOIL/GoldenOak=11.9\r\nFOIL/Anthracite=11.9\r\nWHITE=7\r\n"), 1, 0},
        {"unchanged colour price written another way stays", {header, {"VF7001", "", "", "", "", "6,40", "11.9"}}, "Frame", "VF7001",
         "Color", QStringLiteral("WHITE=6.4\r\nFOIL/GoldenOak=11.9\r\nFOIL/Anthracite=11.9\r\nFOIL/Walnut=11.9"), 0, 0},
        {"a colour price that is no number skips the row", {header, {"VF7001", "", "", "", "9", "abc"}}, "Frame", "VF7001",
         "Price", 6.4, 0, 1},
        {"quotes and parentheses cleaned from a colour price", {header, {"ST-F70", "", "", "", "", "\"(3)\""}}, "Accessories",
         "ST-F70", "Color", QStringLiteral("WHITE=3\r\n"), 1, 0},
        {"four empty rows are passed, the fifth ends",
         {header, {"VF7001", "", "", "", "1"}, {}, {}, {}, {}, {"VF7002", "", "", "", "2"}, {}, {}, {}, {}, {}, {"VW7101", "", "", "", "3"}},
         "wing", "VW7101", "Price", 7.1, 2, 0},
    };
    for (const Case& c : cases) {
        // Starts every case from the fixture's records and an empty log. The colour text is then
        // set without a final line end, which is why "WHITE=7" follows the remaining lines without
        // an empty line between them.
        SetUp();
        catalog->execute(QStringLiteral("UPDATE Frame SET Color = ? WHERE Id = 'VF7001'"),
                         {QStringLiteral("WHITE=6.4\r\nFOIL/GoldenOak=11.9\r\nFOIL/Anthracite=11.9\r\nFOIL/Walnut=11.9")});
        const PriceImportResult r = importColumns(c.rows);
        EXPECT_TRUE(r.done) << c.name;
        EXPECT_EQ(r.changed, c.changed) << c.name;
        EXPECT_EQ(r.skipped, c.skipped) << c.name;
        // A skipped row leaves one log entry, and a row that is changed or unchanged leaves none.
        EXPECT_EQ(logged.size(), c.skipped) << c.name << logged.join(u'\n').toStdString();
        EXPECT_EQ(field(QString::fromLatin1(c.table), QString::fromLatin1(c.column), QString::fromLatin1(c.id)), c.expected)
            << c.name;
    }
}

// A row renames a record when "OldID" finds it and "ID" holds another id. A refused new id costs
// the row everything: the dump has to be the same as before, so the price in that row is not taken
// over either.
TEST_F(PriceListTest, RenamesFollowTheIdRule)
{
    const QStringList header = {"OldID", "ID", "Comment", "Price"};
    struct Case {
        const char* name;
        const char* oldId;
        QString newId;
        bool renamed;
    };
    // Ids are compared without regard to letter case, which cuts both ways: "vf7001" is refused
    // because a frame holds it, while "st-f70" is allowed because its holder is the very record
    // being renamed. The limit is 15 characters, so "ABCDEFGHIJKLMNO" passes and one letter more
    // is refused instead of being cut, unlike names and comments.
    const Case cases[] = {
        {"accessory renamed", "ST-F70", QStringLiteral("ST-F75"), true},
        {"letter case of its own id", "ST-F70", QStringLiteral("st-f70"), true},
        {"15 characters", "ST-F70", QStringLiteral("ABCDEFGHIJKLMNO"), true},
        {"16 characters: refused, not cut", "ST-F70", QStringLiteral("ABCDEFGHIJKLMNOP"), false},
        {"held by a profile", "ST-F70", QStringLiteral("vf7001"), false},
        {"held by another accessory", "ST-F70", QStringLiteral("ST-W70"), false},
        {"parenthesis", "ST-F70", QStringLiteral("ST(1)"), false},
        {"slash", "ST-F70", QStringLiteral("ST/1"), false},
        {"double quote", "ST-F70", QStringLiteral("ST\"1"), false},
        {"an empty old id finds nothing", "", QStringLiteral("ST-F75"), false},
    };
    for (const Case& c : cases) {
        SetUp();
        const QString before = catalogueDump();
        const PriceImportResult r = importColumns({header, {QString::fromLatin1(c.oldId), c.newId, "", "2.1"}});
        EXPECT_TRUE(r.done) << c.name;
        EXPECT_EQ(r.renamed, c.renamed ? 1 : 0) << c.name;
        if (c.renamed) {
            // Reads the id back and compares it as text, which also catches a rename that got the
            // characters right but kept the old letter case, as in "ST-F70" to "st-f70".
            EXPECT_EQ(catalog->scalar(QStringLiteral("SELECT Id FROM Accessories WHERE Id = ?"), {c.newId}).toString(), c.newId)
                << c.name;
            EXPECT_TRUE(logged.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(catalogueDump(), before) << c.name;
            EXPECT_EQ(r.skipped, 1) << c.name;
            ASSERT_EQ(logged.size(), 1) << c.name;
            // Rows are numbered as in the sheet, with the header as row 1, so the first data row
            // is reported as row 2.
            EXPECT_TRUE(logged[0].startsWith(QStringLiteral("0|prices.xlsx, row 2: "))) << logged[0].toStdString();
        }
    }
}

// Other records name an accessory inside their texts, and a rename has to reach those places: the
// sill's "ST-F70=1" becomes "ST-F75=1", and the standard's text changes with it. A profile rename
// stops at the profile's own record, so the standard keeps "VF7001" and the user gets a warning
// that names the standard and both ids.
TEST_F(PriceListTest, ARenamedAccessoryIsFollowedByTheTextsAndAProfileRenameWarns)
{
    catalog->execute(QStringLiteral("INSERT INTO Sill (id, Accessories) VALUES ('S-X', ?)"), {QStringLiteral("ST-F70=1\r\n")});
    const PriceImportResult r = importColumns({{"OldID", "ID", "Price"}, {"ST-F70", "ST-F75", ""}, {"VF7001", "VF7009", ""}});
    ASSERT_TRUE(r.done) << r.refusal.toStdString();
    EXPECT_EQ(r.renamed, 2);
    EXPECT_EQ(catalog->scalar(QStringLiteral("SELECT Accessories FROM Sill WHERE id = 'S-X'")).toString(), QStringLiteral("ST-F75=1\r\n"));
    const QString standards = dump(*catalog, QStringLiteral("Standart"));
    EXPECT_FALSE(standards.contains(QStringLiteral("ST-F70")));
    EXPECT_TRUE(standards.contains(QStringLiteral("<D7B0>ST-F75</D7B0>")));
    // The frame's own record only; the standard that names it is told about.
    EXPECT_EQ(field(QStringLiteral("Frame"), QStringLiteral("Price"), QStringLiteral("VF7009")), 6.4);
    EXPECT_TRUE(standards.contains(QStringLiteral("VF7001;VF7001")));
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_TRUE(r.warnings[0].contains(QStringLiteral("VX70 Window: VF7001 -> VF7009"))) << r.warnings[0].toStdString();
    // The entry comes from the profile rename, as an accessory rename alone logs nothing.
    EXPECT_EQ(logged.size(), 1);
}

// The colour type is the part of the header before the slash, taken after blanks and quotes are
// cleaned off: " 'RAL'/9016 " becomes the colour RAL/9016 of the type RAL. A type is added only
// when one of its prices is really set, so a column left empty adds none.
TEST_F(PriceListTest, ColourColumnsAddTheirColourTypes)
{
    int refills = 0;
    // Two types are added but the callback must run once, so it reports the import as a whole and
    // not each type.
    services.colourTypesAdded = [&refills] { ++refills; };
    const PriceImportResult r = importColumns({{"ID", "Price", " 'RAL'/9016 ", "foil/Oak", "GONE/A", "NEW/B", "", "LATE"},
                                               {"VF7001", "", "5", "", "", "6", "", "7"}});
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.colourTypesAdded, 2);  // RAL and NEW; FOIL is there in other letter case, GONE priced nothing
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(catalog->scalar(QStringLiteral("SELECT group_concat(Id, ';') FROM (SELECT Id FROM ColorType ORDER BY Id)")).toString(),
              QStringLiteral("FOIL;NEW;RAL;WHITE"));
    // The column after the first empty header is no colour.
    EXPECT_EQ(field(QStringLiteral("Frame"), QStringLiteral("Color"), QStringLiteral("VF7001")).toString(),
              QStringLiteral("WHITE=6.4\r\nFOIL/GoldenOak=11.9\r\nFOIL/Anthracite=11.9\r\nFOIL/Walnut=11.9\r\nRAL/9016=5\r\nNEW/B=6\r\n"));
}

// "Table" decides which record a row means when several tables hold the id. The first six data
// rows change something. "VF7001(WHITE)" with an empty price does nothing and counts neither as
// changed nor as skipped, whereas an empty colour cell in the column layout removes the line. The
// price "x" and the unknown id make up the two skips.
TEST_F(PriceListTest, ColourRowsSetPricesAndColourPricesOfTheTableTheyName)
{
    // The same id as a wing profile and an accessory: each row says its table.
    catalog->execute(QStringLiteral("INSERT INTO Accessories (Id, Price, Color) VALUES ('VW7101', 1, 'WHITE=1')"));
    const QStringList header = {"ID", "Name", "Comment", "M.unit", "Price", "SubID", "SubName", "Table"};
    const PriceImportResult r = importRows({header,
                                            {"VW7101", "", "", "", "7.125", "", "", "Wing"},
                                            {"VW7101(WHITE)", "", "", "", "2,5", "", "", "Wing"},
                                            {"VW7101(RAL 9016)", "", "", "", "3", "", "", "Wing"},
                                            {"VW7101", "", "", "", "1.015", "", "", "Accessories"},
                                            {"VW7101(WHITE)", "", "", "", "1,5", "", "", "Accessories"},
                                            {"VW7101(RAL 9016)", "", "", "", "2", "", "", "Accessories"},
                                            {"VF7001(WHITE)", "", "", "", ""},
                                            {"VF7001", "", "", "", "x"},
                                            {"NOPE(WHITE)", "", "", "", "1"}});
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.changed, 6);
    EXPECT_EQ(r.skipped, 2);
    // Both prices are ties and go to the even digit: 7.125 to 7.12 and 1.015 to 1.02. The second
    // shows that the decimal digits count, since the binary double nearest to 1.015 lies slightly
    // below it and would round to 1.01.
    EXPECT_EQ(field(QStringLiteral("wing"), QStringLiteral("Price"), QStringLiteral("VW7101")), 7.12);
    EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("Price"), QStringLiteral("VW7101")), 1.02);
    EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("Color"), QStringLiteral("VW7101")).toString(),
              QStringLiteral("WHITE=1.5\r\nRAL 9016=2\r\n"));
    // Only the end of the text is compared, because the lines before it come from the fixture. The
    // price was given as "2,5" and is stored with a point, and the lines stand in the order in
    // which the rows set them.
    EXPECT_TRUE(field(QStringLiteral("wing"), QStringLiteral("Color"), QStringLiteral("VW7101")).toString().endsWith(
        QStringLiteral("\r\nWHITE=2.5\r\nRAL 9016=3\r\n")));
    EXPECT_EQ(field(QStringLiteral("Frame"), QStringLiteral("Price"), QStringLiteral("VF7001")), 6.4);
    EXPECT_TRUE(field(QStringLiteral("Frame"), QStringLiteral("Color"), QStringLiteral("VF7001")).toString().startsWith(
        QStringLiteral("WHITE=6.4")));

    // A row that does not say which of the two it means changes neither.
    const QString before = catalogueDump();
    for (PriceLayout layout : {PriceLayout::ColourColumns, PriceLayout::ColourRows}) {
        const PriceImportResult unsaid =
            importPriceWorkbook(book({{"ID", "Price"}, {"VW7101", "9"}}), QStringLiteral("prices.xlsx"), layout, services);
        ASSERT_TRUE(unsaid.done);
        EXPECT_EQ(unsaid.changed, 0);
        EXPECT_EQ(unsaid.skipped, 1);
        EXPECT_EQ(catalogueDump(), before);
    }
}

// Both a frame and an accessory hold PQ1, with prices 3.5 and 9.25, so a price that lands on the
// wrong record shows up in one of the two comparisons.
TEST_F(PriceListTest, ARowLandsOnTheTableItNames)
{
    // The accessory editor lets an accessory take a frame's id.
    catalog->execute(QStringLiteral("INSERT INTO Frame (Id, Price) VALUES ('PQ1', 3.5)"));
    catalog->execute(QStringLiteral("INSERT INTO Accessories (Id, Price) VALUES ('PQ1', 9.25)"));
    const QString ambiguous = QStringLiteral("the row is skipped: the id is held by more than one table, and no column \"Table\" "
                                             "says which: Frame, Accessories");
    struct Case {
        const char* name;
        PriceLayout layout;
        QList<QStringList> rows;
        double frame, accessory;
        // The id under which the accessory is looked up afterwards. It differs from PQ1 only in
        // the rename case, where the accessory becomes PQ2 and the frame keeps PQ1.
        const char* accessoryId;
        QString skip;  // the logged reason, when the row is skipped
    };
    // The table name is read without regard to letter case, and a cell of blanks counts as no name
    // at all. A name that is given is binding: with "Beam" the row is skipped although Frame holds
    // the id, as there is no falling back to another table.
    const Case cases[] = {
        {"frame named", PriceLayout::ColourColumns, {{"ID", "Price", "Table"}, {"PQ1", "4", "Frame"}}, 4, 9.25, "PQ1", {}},
        {"accessory named in other letter case", PriceLayout::ColourColumns, {{"ID", "Price", "Table"}, {"pq1", "8", "accessories"}},
         3.5, 8, "PQ1", {}},
        {"colour rows: accessory named", PriceLayout::ColourRows,
         {{"ID", "Price", "SubID", "SubName", "Table"}, {"PQ1", "8", "", "", "Accessories"}}, 3.5, 8, "PQ1", {}},
        {"accessory renamed, the frame keeps its id", PriceLayout::ColourColumns,
         {{"OldID", "ID", "Price", "Table"}, {"PQ1", "PQ2", "", "Accessories"}}, 3.5, 9.25, "PQ2", {}},
        {"no table column", PriceLayout::ColourColumns, {{"ID", "Price"}, {"PQ1", "4"}}, 3.5, 9.25, "PQ1", ambiguous},
        {"colour rows: no table column", PriceLayout::ColourRows, {{"ID", "Price"}, {"PQ1", "4"}}, 3.5, 9.25, "PQ1", ambiguous},
        {"colour rows: no table column, a colour row", PriceLayout::ColourRows, {{"ID", "Price"}, {"PQ1(WHITE)", "4"}}, 3.5, 9.25,
         "PQ1", QStringLiteral("PQ1(WHITE): ") + ambiguous},
        {"empty table cell", PriceLayout::ColourColumns, {{"ID", "Price", "Table"}, {"PQ1", "4", " "}}, 3.5, 9.25, "PQ1", ambiguous},
        {"a table that holds no prices", PriceLayout::ColourColumns, {{"ID", "Price", "Table"}, {"PQ1", "4", "Sill"}}, 3.5, 9.25,
         "PQ1", QStringLiteral("the row is skipped: the column \"Table\" names no profile or accessory table: Sill")},
        {"the table named lacks the id", PriceLayout::ColourColumns, {{"ID", "Price", "Table"}, {"PQ1", "4", "Beam"}}, 3.5, 9.25,
         "PQ1", QStringLiteral("the id is in no profile or accessory table; the row is skipped.")},
    };
    for (const Case& c : cases) {
        SetUp();
        catalog->execute(QStringLiteral("INSERT INTO Frame (Id, Price) VALUES ('PQ1', 3.5)"));
        catalog->execute(QStringLiteral("INSERT INTO Accessories (Id, Price) VALUES ('PQ1', 9.25)"));
        const PriceImportResult r = importPriceWorkbook(book(c.rows), QStringLiteral("prices.xlsx"), c.layout, services);
        ASSERT_TRUE(r.done) << c.name;
        EXPECT_EQ(field(QStringLiteral("Frame"), QStringLiteral("Price"), QStringLiteral("PQ1")), c.frame) << c.name;
        EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("Price"), QString::fromLatin1(c.accessoryId)), c.accessory)
            << c.name;
        EXPECT_EQ(r.skipped, c.skip.isEmpty() ? 0 : 1) << c.name;
        if (!c.skip.isEmpty()) {
            ASSERT_EQ(logged.size(), 1) << c.name;
            EXPECT_TRUE(logged[0].startsWith(QStringLiteral("0|prices.xlsx, row 2: "))) << logged[0].toStdString();
            // The message is compared at its end, as the file and row stand in front. For a colour
            // row the reason itself begins with the full id, "PQ1(WHITE): ".
            EXPECT_TRUE(logged[0].endsWith(c.skip)) << c.name << ": " << logged[0].toStdString();
        }
    }
}

// Headers are trimmed but stored keys may have blanks around them, so the header "RAL" has to find
// the line " RAL=5". A search for the exact key would miss it, and an import would then append a
// second line for the same colour.
TEST_F(PriceListTest, ColourKeysAreMatchedAsTheHeadersReadThem)
{
    const QString stored = QStringLiteral(" RAL=5\r\nW1 =7\r\nSPECIAL=on request\r\nGREY=\r\n");
    const QStringList header = {"ID", "Price", "RAL", "W1", "SPECIAL", "GREY"};
    struct Case {
        const char* name;
        QStringList row;
        const char* color;
        int changed, skipped, typesAdded;
    };
    // A cell equal to the stored value is no edit, even when that is a text like "on request".
    // Only a different text has to be a number: "on demand" skips the row and "12" is accepted. An
    // empty cell for "GREY=" leaves the line in place, as there was no price to remove. A colour
    // type is added just in the cases that set a new price, so the unedited sheet adds none.
    const Case cases[] = {
        {"unedited", {"VF7001", "", "5", "7", "on request", ""}, " RAL=5\r\nW1 =7\r\nSPECIAL=on request\r\nGREY=\r\n", 0, 0, 0},
        {"a key with blanks priced anew keeps its line's key", {"VF7001", "", "6", "7", "on request", ""},
         "W1 =7\r\nSPECIAL=on request\r\nGREY=\r\n RAL=6\r\n", 1, 0, 1},
        {"emptied: the line goes", {"VF7001", "", "5", "", "on request", ""}, " RAL=5\r\nSPECIAL=on request\r\nGREY=\r\n", 1, 0, 0},
        {"a text that is no price, edited", {"VF7001", "", "5", "7", "on demand", ""}, " RAL=5\r\nW1 =7\r\nSPECIAL=on request\r\nGREY=\r\n",
         0, 1, 0},
        {"a text that is no price, given a price", {"VF7001", "", "5", "7", "12", ""}, " RAL=5\r\nW1 =7\r\nGREY=\r\nSPECIAL=12\r\n", 1,
         0, 1},
        {"a line without a price, priced", {"VF7001", "", "5", "7", "on request", "2"},
         " RAL=5\r\nW1 =7\r\nSPECIAL=on request\r\n\r\nGREY=2\r\n", 1, 0, 1},  // the last line keeps the empty line before it
    };
    for (const Case& c : cases) {
        SetUp();
        catalog->execute(QStringLiteral("UPDATE Frame SET Color = ? WHERE Id = 'VF7001'"), {stored});
        const PriceImportResult r = importColumns({header, c.row});
        ASSERT_TRUE(r.done) << c.name;
        EXPECT_EQ(field(QStringLiteral("Frame"), QStringLiteral("Color"), QStringLiteral("VF7001")).toString(), QString::fromLatin1(c.color))
            << c.name;
        EXPECT_EQ(r.changed, c.changed) << c.name;
        EXPECT_EQ(r.skipped, c.skipped) << c.name;
        EXPECT_EQ(r.colourTypesAdded, c.typesAdded) << c.name;
    }
}

// A refusal is about the whole sheet and comes before anything is written, in contrast to a
// skipped row, after which the import goes on and reports done.
TEST_F(PriceListTest, BadInputWritesNothing)
{
    const QString before = catalogueDump();
    struct Case {
        const char* name;
        QList<QStringList> rows;
        bool mayChange;
        const char* refusal;
    };
    // The id column is looked for in the first eleven columns. In the third case eleven empty
    // headers push "ID" to the twelfth, so the answer is the same as if the column were absent.
    const Case cases[] = {
        {"no id column", {{"Code", "Price"}, {"VF7001", "1"}}, true, "prices.xlsx, row 1: the header row has no column \"id\""},
        {"no price column", {{"ID", "Cost"}, {"VF7001", "1"}}, true, "prices.xlsx, row 1: the header row has no column \"price\""},
        {"id beyond the eleventh column", {{"", "", "", "", "", "", "", "", "", "", "", "ID", "Price"}}, true,
         "prices.xlsx, row 1: the header row has no column \"id\""},
        {"no right", {{"ID", "Price"}, {"VF7001", "1"}}, false, "Changing the catalogue needs the right \"Change DBase\"."},
    };
    for (const Case& c : cases) {
        services.mayChange = c.mayChange;
        for (PriceLayout layout : {PriceLayout::ColourColumns, PriceLayout::ColourRows}) {
            const PriceImportResult r = importPriceWorkbook(book(c.rows), QStringLiteral("prices.xlsx"), layout, services);
            EXPECT_FALSE(r.done) << c.name;
            EXPECT_EQ(r.refusal, QString::fromUtf8(c.refusal)) << c.name;
        }
    }
    // The last case took the right away. Without this line the file cases below would be refused
    // for the missing right, and the messages would not name the path.
    services.mayChange = true;

    // Files: no workbook, an OpenOffice 1 workbook, a missing one.
    const QString text = dir.filePath(QStringLiteral("prices.xlsx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ID;Price\r\nVF7001;1\r\n");
    f.close();
    const QString sxc = dir.filePath(QStringLiteral("old.sxc"));
    const QString made = python(QStringLiteral("import sys, zipfile\n"
                                               "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                               "z.writestr('mimetype', 'application/vnd.sun.xml.calc')\n"
                                               "z.writestr('content.xml', '<x/>')\n"
                                               "z.close()\n"),
                                {sxc});
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    for (const QString& path : {text, sxc, dir.filePath(QStringLiteral("missing.xlsx"))}) {
        logged.clear();
        for (auto import : {UpdatePrices, UpdatePricesByID}) {
            const PriceImportResult r = import(services, path);
            EXPECT_FALSE(r.done) << path.toStdString();
            EXPECT_TRUE(r.refusal.contains(path)) << r.refusal.toStdString();
        }
        // Both imports log their failure once, so two entries are expected for each path.
        ASSERT_EQ(logged.size(), 2);
        EXPECT_TRUE(logged[0].startsWith(QStringLiteral("0|Error UpdatePrices:  - "))) << logged[0].toStdString();
    }
    EXPECT_EQ(catalogueDump(), before);
}

// The file uses semicolons between fields, which leaves the comma free as the decimal sign: "2,2"
// is read as 2.2. Its rows rename two accessories, set prices and change colour lines, so the run
// makes writes of different kinds that can each be made to fail.
TEST_F(PriceListTest, CsvFilesAreReadAndAFailedWriteRollsEverythingBack)
{
    const QString csv = dir.filePath(QStringLiteral("prices.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("OldID;ID;Price;WHITE\r\nST-F70;ST-F75;2,2;1\r\nVF7001;VF7001;6,6;\r\nGB-24;GB-25;1;\r\n");
    f.close();
    const QString before = catalogueDump();
    // Every write of the run fails in turn; each time nothing at all is changed.
    bool namedStep = false;
    // Round n lets the nth write fail. A run that needs w writes fails in rounds 1 to w and
    // succeeds in round w + 1, which ends the loop. No SetUp() is needed in between, because a
    // failed round has to leave the catalogue as it was. The check for n above 5 proves that
    // several failures really took place.
    for (int n = 1;; ++n) {
        logged.clear();
        vx::db::failNthWrite(n);
        const PriceImportResult r = UpdatePrices(services, csv);
        // Taken before the failing is switched off, to serve in the message if the loop runs to
        // 200 rounds without success.
        const int64_t writes = vx::db::writesCounted();
        // Switched off before the result is looked at, so that leaving the loop does not carry a
        // pending failure into later writes.
        vx::db::failNthWrite(0);
        if (r.done) {
            EXPECT_GT(n, 5);
            break;
        }
        EXPECT_EQ(catalogueDump(), before) << n;
        ASSERT_EQ(logged.size(), 1) << n;
        EXPECT_TRUE(logged[0].startsWith(QStringLiteral("0|Error UpdatePrices:  - "))) << logged[0].toStdString();
        // Only the rounds that fail inside that step carry its name, so the flag gathers over all
        // rounds and is checked after the loop.
        namedStep = namedStep || logged[0].contains(QStringLiteral("Error ChangeAccesInStandard:  - "));
        ASSERT_LT(n, 200) << writes;
    }
    EXPECT_TRUE(namedStep);  // a failure while the texts follow a rename says where
    EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("Price"), QStringLiteral("ST-F75")), 2.2);
    EXPECT_EQ(field(QStringLiteral("Accessories"), QStringLiteral("Color"), QStringLiteral("ST-F75")).toString(), QStringLiteral("WHITE=1\r\n"));
    EXPECT_EQ(field(QStringLiteral("Frame"), QStringLiteral("Price"), QStringLiteral("VF7001")), 6.6);
    EXPECT_FALSE(dump(*catalog, QStringLiteral("Standart")).contains(QStringLiteral("ST-F70")));
    EXPECT_TRUE(dump(*catalog, QStringLiteral("Standart")).contains(QStringLiteral("ST-F75")));
    EXPECT_TRUE(field(QStringLiteral("Accessories"), QStringLiteral("Id"), QStringLiteral("GB-25")).isValid());
}

TEST_F(PriceListTest, CommandsAskForTheFileAndTellTheOutcome)
{
    PriceListCommandServices cmd;
    cmd.prices = services;
    cmd.office = &office;
    QStringList titles, messages, busy;
    // The answer of the file dialog. It is captured by reference, so what the test assigns here is
    // what the next import opens, and while it is empty the dialog counts as cancelled.
    QString chosen;
    cmd.openFileName = [&](const QString& title) {
        titles << title;
        return chosen;
    };
    cmd.message = [&](const QString& m) { messages << m; };
    cmd.setBusy = [&](bool b) { busy << (b ? QStringLiteral("on") : QStringLiteral("off")); };

    // Cancelled: nothing happens.
    EXPECT_FALSE(mnu_catalog_updatePrice_Click(cmd));
    EXPECT_EQ(titles, QStringList{QStringLiteral("Choose the file")});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(busy.isEmpty());

    // Prices of more digits than the export writes come back as stored.
    catalog->execute(QStringLiteral("UPDATE Accessories SET Price = 12.345678901234567 WHERE Id = 'ST-F70'"));
    catalog->execute(QStringLiteral("UPDATE wing SET Price = 0.30000000000000004 WHERE Id = 'VW7101'"));
    const QString before = catalogueDump();

    // An export tells where it wrote the workbook.
    const auto written = [](const QString& path) -> QString {
        return QStringLiteral("The file was written:\n") + QDir::toNativeSeparators(path);
    };
    // The path of the export is kept as the answer of the file dialog, so the import that follows
    // reads the very file just written.
    chosen = mnu_expCatPrices_Click(cmd);
    ASSERT_TRUE(QFile::exists(chosen));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], written(chosen));
    EXPECT_TRUE(mnu_catalog_updatePrice_Click(cmd));
    ASSERT_EQ(messages.size(), 2);
    // The column layout has one row per record, so the number of rows read equals the records of
    // the four price tables. arg() fills both places marked %1 with that number.
    const int records = catalog->scalar(QStringLiteral("SELECT (SELECT count(*) FROM wing) + (SELECT count(*) FROM Frame) "
                                                       "+ (SELECT count(*) FROM Beam) + (SELECT count(*) FROM Accessories)")).toInt();
    EXPECT_EQ(messages[1], QStringLiteral("Done.\nRows read: %1, changed: 0, unchanged: %1, skipped: 0").arg(records));
    // Export and import each switch the busy state on and off again, while the cancelled import
    // left no trace in the list.
    EXPECT_EQ(busy, (QStringList{"on", "off", "on", "off"}));

    chosen = CommandExportPrices_Click(cmd);
    ASSERT_TRUE(QFile::exists(chosen));
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[2], written(chosen));
    EXPECT_TRUE(CommandImportPrices_Click(cmd));
    ASSERT_EQ(messages.size(), 4);
    // The row layout also has a row for each colour line, so the record count does not give the
    // number of rows read, and only the part about changes is compared.
    EXPECT_TRUE(messages[3].contains(QStringLiteral("changed: 0,"))) << messages[3].toStdString();
    EXPECT_EQ(catalogueDump(), before) << lineDiff(catalogueDump(), before);

    // A refusal is told as it is.
    cmd.prices.mayChange = false;
    // The dialog still answers with a valid export, so the missing right is the reason for the
    // refusal, and the message is that text alone without the "Done." line.
    EXPECT_FALSE(CommandImportPrices_Click(cmd));
    ASSERT_EQ(messages.size(), 5);
    EXPECT_EQ(messages[4], QStringLiteral("Changing the catalogue needs the right \"Change DBase\"."));
}

}  // namespace vx::catalogue::price_lists::test
