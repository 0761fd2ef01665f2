// The fill of substitution_id from the catalogue, the plain and price
// workbooks read back through the office readers, and the import of either
// layout, with its ending rule and its refusals.

#include "catalogue/substitution/subst_fixture.h"
#include "catalogue/substitution/substitution_workbooks.h"

#include "platform/office/office_error.h"
#include "platform/office/workbook_io.h"
#include "platform/vb/vb_number.h"

#include <QFile>

namespace vx::catalogue::test {
namespace {

using vx::office::Workbook;

// A sheet's rows as texts joined by "|", down to its last used row.
QStringList sheetRows(const vx::office::Sheet& s)
{
    QStringList rows;
    for (int r = 0; r <= s.lastRow(); ++r) {
        QStringList cells;
        for (int c = 0; c <= s.lastColumn(); ++c) {
            const QVariant v = s.value(r, c);
            // Unset and null cells both read as empty text, but a cell holding one blank stays a
            // blank.
            cells << (v.isValid() && !v.isNull() ? v.toString() : QString());
        }
        // Empty cells go from the end only; one between filled cells keeps its place, so columns
        // still line up in the joined text.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        rows << cells.join(u'|');
    }
    return rows;
}

// A workbook of one sheet holding the given rows (cells split at "|").
Workbook bookOf(const QStringList& rows)
{
    Workbook b;
    vx::office::Sheet& s = b.appendSheet(QStringLiteral("Sheet1"));
    for (int r = 0; r < rows.size(); ++r) {
        // An empty row text splits into one empty cell, so nothing is set and the row is a gap in
        // the sheet. That is how the import tests make empty id cells.
        const QStringList cells = rows.at(r).split(u'|');
        // Empty parts are left unset instead of being written as empty texts, as in a sheet where
        // nobody typed anything.
        for (int c = 0; c < cells.size(); ++c)
            if (!cells.at(c).isEmpty())
                s.setValue(r, c, cells.at(c));
    }
    return b;
}

TEST(IdsCalledFor, FollowTheColourKeysInLineOrder)
{
    const QStringList xy{QStringLiteral("X"), QStringLiteral("Y")};
    struct Case {
        const char* name;
        const char* colours;
        QStringList list;
        QStringList expected;
    };
    // A key without a slash is combined with each listed colour and then stands alone: A gives
    // I(A/X), I(A/Y), I(A). A key with a slash already names its colour, so A/B gives just I(A/B).
    // Keys are trimmed, as "  K  " shows. Repeats stay in this list; the fill is what drops them.
    const QList<Case> cases = {
        {"the worked example", "A=10\r\nA/B=12", xy, {"I", "I(A/X)", "I(A/Y)", "I(A)", "I(A/B)"}},
        {"no colour text", "", xy, {"I"}},
        {"a type key and no colours", "A=1", {}, {"I", "I(A)"}},
        {"blank, keyless and = free lines are passed over", "  \r\n=5\r\nNOEQ\r\n  K  = 3  ", xy,
         {"I", "I(K/X)", "I(K/Y)", "I(K)"}},
        {"a repeated key is called for again", "C/1=1\r\nC/1=2", xy, {"I", "I(C/1)", "I(C/1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsCalledFor(QStringLiteral("I"), QString::fromUtf8(c.colours), c.list), c.expected);
    }
}

// Each test starts with an empty substitution table and catalogue, adds its own rows, and runs the
// fill, the export or the import on them. Exports go to the fixture's reports folder, in the
// format set by office.CurOfficeKind, and are loaded again as workbooks, so what is checked is the
// written file.
class Workbooks : public SubstFixture {
protected:
    void SetUp() override
    {
        SubstFixture::SetUp();
        emptyCatalogue();
    }
    QString exportPath(bool prices)
    {
        const QString path = exportSubstitutionWorkbook(office, db(), prices);
        // EXPECT and not ASSERT, because a fatal assertion can be used only in a function
        // returning void.
        EXPECT_FALSE(path.isEmpty());
        return path;
    }
};

TEST_F(Workbooks, FillAddsEachCalledForIdOnceInOrder)
{
    // Stored with blanks around it, yet the ids below read W1(A/X): the colour is trimmed before
    // it goes into an id.
    addColour(QStringLiteral(" X "));
    addColour(QStringLiteral("   "));  // an empty colour is no colour
    addColour(QStringLiteral("Y"));
    addRecord("wing", QStringLiteral("W1"), QStringLiteral("A=10\r\nA/B=12"));
    addRecord("Frame", QStringLiteral("F1"));
    addRecord("Beam", QStringLiteral("w1"));  // the wing's id in another case: no second row
    addRecord("Accessories", QStringLiteral("ACC"), QStringLiteral("C/1=1\r\nC/1=2"));
    addRecord("Accessories", QStringLiteral("F1"));  // an id in two tables: one row
    addSubstitution(QStringLiteral("OLD"), QStringLiteral("keep"), QStringLiteral("kept"));  // no longer in the catalogue

    const SubstitutionFill first = fillSubstitutionTable(db());
    // W1 calls for five ids, F1 for one, and ACC for ACC and ACC(C/1), which makes eight. The Beam
    // w1, the second F1 and the repeated C/1 add nothing.
    EXPECT_EQ(first.added, 8);
    EXPECT_TRUE(first.tooLong.isEmpty());
    // OLD was there first and stays, though no table has it any more. The new ids follow table by
    // table, wing, Frame, Beam, Accessories, so F1 comes before ACC.
    EXPECT_EQ(substitutionIds(), (QStringList{"OLD", "W1", "W1(A/X)", "W1(A/Y)", "W1(A)", "W1(A/B)", "F1", "ACC", "ACC(C/1)"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT substitution_id || '/' || substitution_name FROM substitution_id WHERE id = 'OLD'")),
              QVariant(QStringLiteral("keep/kept")));
    // The single row with any text is OLD, so the eight added rows came without substitutes.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM substitution_id WHERE substitution_id <> '' "
                                         "OR substitution_name <> ''")).toInt(),
              1);

    // A second fill adds nothing and keeps what was typed in between.
    db().execute(QStringLiteral("UPDATE substitution_id SET substitution_id = 'R' WHERE id = 'F1'"));
    // Taken after F1 was given a substitute, so the comparison also shows that a fill does not
    // reset it.
    const QString before = dump(QStringLiteral("substitution_id"));
    EXPECT_EQ(fillSubstitutionTable(db()).added, 0);
    EXPECT_EQ(dump(QStringLiteral("substitution_id")), before);

    // Only what appeared since is added.
    addRecord("Frame", QStringLiteral("F2"));
    EXPECT_EQ(fillSubstitutionTable(db()).added, 1);
    EXPECT_EQ(substitutionIds().last(), QStringLiteral("F2"));
}

TEST_F(Workbooks, FillSkipsAndNamesIdsTooLongForTheTable)
{
    // "PROFILE(K/" has 10 characters, so with 45 for the colour and the closing bracket the id
    // comes to 56.
    const QString longColour = QString(45, u'c');
    addColour(longColour);
    addRecord("Frame", QStringLiteral("PROFILE"), QStringLiteral("K=1"));
    const SubstitutionFill f = fillSubstitutionTable(db());
    EXPECT_EQ(f.tooLong, QStringList{QStringLiteral("PROFILE(K/") + longColour + u')'});
    // The long id is left out instead of cut short, and it stops neither the ids before it nor
    // PROFILE(K) after it.
    EXPECT_EQ(substitutionIds(), (QStringList{"PROFILE", "PROFILE(K)"}));
}

TEST_F(Workbooks, AFillFailingAtAnyWriteAddsNothing)
{
    addColour(QStringLiteral("X"));
    addRecord("wing", QStringLiteral("W1"), QStringLiteral("A=1"));
    addRecord("Accessories", QStringLiteral("ACC"));
    addSubstitution(QStringLiteral("OLD"));
    const QString before = dump(QStringLiteral("substitution_id"));
    // The catalogue calls for W1, W1(A/X), W1(A) and ACC, one write each, so n runs through all
    // four. When rows are added above, this bound has to follow.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        vx::db::failNthWrite(n);
        EXPECT_THROW(fillSubstitutionTable(db()), vx::db::DbError);
        vx::db::failNthWrite(0);
        EXPECT_EQ(dump(QStringLiteral("substitution_id")), before);
    }
    // The same fill without a fault adds exactly four, which confirms that the loop reached every
    // write.
    EXPECT_EQ(fillSubstitutionTable(db()).added, 4);
}

TEST_F(Workbooks, PlainExportReadsBackWithEveryRowAsText)
{
    // Leading zeros would be lost if the cell were written as a number, 0012 turning into 12.
    addSubstitution(QStringLiteral("0012"), QStringLiteral("00R"), QStringLiteral("Zero"));
    // Both substitutes are empty, and the sheet shows each as a single blank, hence "B| | ".
    addSubstitution(QStringLiteral("B"));
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        office.CurOfficeKind = int16_t(kind);
        const QString path = exportPath(false);
        // Kind 1 writes .xlsx and kind 0 writes .ods; the contents have to be the same in both.
        EXPECT_TRUE(path.endsWith(kind ? QStringLiteral(".xlsx") : QStringLiteral(".ods")));
        const Workbook book = vx::office::loadWorkbook(path);
        // The new workbook's first sheet is the one written.
        EXPECT_EQ(sheetRows(book.sheet(0)),
                  (QStringList{"ID|substitution_id|substitution_name", "0012|00R|Zero", "B| | "}));
        // Digits stay text.
        EXPECT_EQ(book.sheet(0).value(1, 0).typeId(), QMetaType::QString);
    }
}

TEST_F(Workbooks, AnEmptyTableMakesNoWorkbook)
{
    EXPECT_EQ(exportSubstitutionWorkbook(office, db(), false), QString());
    EXPECT_EQ(exportSubstitutionWorkbook(office, db(), true), QString());
    // SetUp has created the folder, so an empty list means that no file was left behind, not even
    // an empty one.
    EXPECT_TRUE(QDir(office.reportsFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(Workbooks, PriceExportTakesThePriceOfTheRecordEachRowNames)
{
    // Fixes the decimal point, so that "12.5" in a colour text reads the same under any regional
    // setting. The override is not part of the fixture, so the test resets it at its end.
    vx::vb::setDecimalSeparatorOverride(u'.');
    // The record's own price, 10.25, goes to the plain id; P1(W) and P1(R/2) take 12.5 and 14 from
    // their colour lines.
    addRecord("wing", QStringLiteral("P1"), QStringLiteral("W=12.5\r\nR/2=14"), 10.25, QStringLiteral("EUR"));
    addRecord("Frame", QStringLiteral("P2"), QString(), 3, QStringLiteral("USD"));
    // Price and currency come from the same record: P2 shows 4 with RUB, not a mix with the
    // Frame's 3 and USD.
    addRecord("Accessories", QStringLiteral("P2"), QString(), 4, QStringLiteral("RUB"));  // the last table gives the price
    addRecord("Beam", QStringLiteral("P3"), QString(), 7, QStringLiteral("EUR"));
    addSubstitution(QStringLiteral("P1"), QStringLiteral("S1"), QStringLiteral("N1"));
    addSubstitution(QStringLiteral("P1(W)"), QStringLiteral("S1W"));
    addSubstitution(QStringLiteral("P1(R/2)"), QStringLiteral("S1R"));
    addSubstitution(QStringLiteral("P1(Q)"), QStringLiteral("S1Q"));  // a code without a price line
    addSubstitution(QStringLiteral("P2"), QStringLiteral("S2"));
    addSubstitution(QStringLiteral("P3(W)"), QStringLiteral("S3W"));  // a code on a record without colour text
    addSubstitution(QStringLiteral("GONE"), QStringLiteral("SG"));  // in no table
    addSubstitution(QStringLiteral("NOSUB"));  // no substitution id: left out
    addSubstitution(QStringLiteral("BLANKSUB"), QStringLiteral(" "));  // blanks count as one
    const Workbook book = vx::office::loadWorkbook(exportPath(true));
    // The currency goes into a fifth column that has no heading. P1(Q) finds its record but no
    // price line, so its price is a blank and EUR stays; P3(W) and GONE get neither, and their
    // rows end at the blank name.
    EXPECT_EQ(sheetRows(book.sheet(0)), (QStringList{
                                            "ID|substitution_id|substitution_name|Price",
                                            "P1|S1|N1|10.25|EUR",
                                            "P1(W)|S1W| |12.5|EUR",
                                            "P1(R/2)|S1R| |14|EUR",
                                            "P1(Q)|S1Q| | |EUR",
                                            "P2|S2| |4|RUB",
                                            "P3(W)|S3W| ",
                                            "GONE|SG| ",
                                            "BLANKSUB| | ",
                                        }));
    vx::vb::setDecimalSeparatorOverride(QChar());
}

// Prices go out as number cells with their exact value, whether the record's
// price or a colour line's; what is no number stays text.
TEST_F(Workbooks, PricesAreNumberCellsWithTheirExactValue)
{
    // The expected QVariant carries the cell's type as well as its value: a double for a number
    // cell, a string for text. A colour line with nothing after its = gives a blank text, not the
    // number 0.
    const struct {
        const char* id;
        const char* colours;  // the row names the colour W when not empty
        double price;
        QVariant expected;    // the cell read back
    } cases[] = {
        {"T01", "", 0.1, 0.1},
        {"T02", "", 1e-7, 1e-7},
        {"T03", "", 1234567.891, 1234567.891},
        {"T04", "", -42.5, -42.5},
        {"T06", "W=-0.25", 0, -0.25},
        {"T07", "W= 1e-7 ", 0, 1e-7},
        {"T08", "W=on request", 0, QStringLiteral("on request")},
        {"T09", "W=", 0, QStringLiteral(" ")},
    };
    for (const auto& c : cases) {
        addRecord("Frame", QString::fromLatin1(c.id), QString::fromLatin1(c.colours), c.price, QStringLiteral("EUR"));
        // With a colour text the row names the code W, so the price must come from the colour
        // line; the record's own price is 0 in those cases and would show.
        addSubstitution(QString::fromLatin1(c.id) + (*c.colours ? QStringLiteral("(W)") : QString()), QStringLiteral("S"));
    }
    for (int kind : {1, 0}) {
        office.CurOfficeKind = int16_t(kind);
        const Workbook book = vx::office::loadWorkbook(exportPath(true));
        const vx::office::Sheet& s = book.sheet(0);
        for (int i = 0; i < int(std::size(cases)); ++i) {
            SCOPED_TRACE(testing::Message() << kind << " " << cases[i].id);
            // Row 0 is the heading, so case i is in row i + 1, and column 3 is the price. This
            // relies on the export keeping the order in which the rows were added.
            const QVariant v = s.value(i + 1, 3);
            EXPECT_EQ(v.typeId(), cases[i].expected.typeId());
            // Compared exactly, without a tolerance: a price rounded on its way through the file
            // has to fail.
            if (cases[i].expected.typeId() == QMetaType::Double)
                EXPECT_EQ(v.toDouble(), cases[i].expected.toDouble());
            else
                EXPECT_EQ(v.toString(), cases[i].expected.toString());
        }
    }
}

TEST_F(Workbooks, ImportStoresNonEmptyCellsIntoRowsThatExist)
{
    addSubstitution(QStringLiteral("A"), QStringLiteral("oldA"), QStringLiteral("nameA"));
    addSubstitution(QStringLiteral("B"), QStringLiteral("oldB"), QStringLiteral("nameB"));
    addSubstitution(QStringLiteral(" C"), QStringLiteral("oldC"));
    addSubstitution(QStringLiteral("D"), QStringLiteral("oldD"), QStringLiteral("nameD"));
    addSubstitution(QStringLiteral("E"));
    // Substitutes are trimmed before they are stored, but ids are compared with their blanks: "
    // newA " is stored as newA, while "C" does not find the stored " C".
    const SubstitutionImport r = importSubstitutionSheet(
        bookOf({
            "ID|substitution_id|substitution_name",  // the header is not read
            "A| newA |",                             // C empty: the name stays
            "UNKNOWN|x|y",                           // ignored, and reading goes on
            "C|newC|",                               // no match: the stored id has a blank
            " C|newC2|nC2",                          // matches as read
            "B|   |  nB ",                           // blanks only: the id stays
            "d|newD|newNameD",                       // letter case ignored
            "E|E1|E2|99|EUR",                        // the price layout: D and E ignored
        }),
        db());
    // Seven rows follow the heading and all count as read, the unmatched ones too. Unknown are
    // UNKNOWN and C.
    EXPECT_EQ(r.rowsRead, 7);
    EXPECT_EQ(r.unknown, 2);
    // D keeps its stored id in capitals although the sheet said d: an import changes the two
    // substitutes, not the id.
    EXPECT_EQ(dump(QStringLiteral("substitution_id")),
              QStringLiteral("A|newA|nameA|\nB|oldB|nB|\n C|newC2|nC2|\nD|newD|newNameD|\nE|E1|E2|\n"));
}

TEST_F(Workbooks, FiveEmptyIdCellsInARowEndTheImport)
{
    addSubstitution(QStringLiteral("A"));
    addSubstitution(QStringLiteral("B"));
    addSubstitution(QStringLiteral("C"));
    // The count of empty id cells starts again at each filled one. Four gaps before A and four
    // before B are passed over; after B come five, so reading stops and C is not reached.
    importSubstitutionSheet(bookOf({"ID", "", "", "", "", "A|a", "", "", "", "", "B|b", "", "", "", "", "", "C|c"}), db());
    EXPECT_EQ(dump(QStringLiteral("substitution_id")), QStringLiteral("A|a||\nB|b||\nC|||\n"));
}

TEST_F(Workbooks, AnUneditedExportReimportedChangesNothing)
{
    addSubstitution(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("name"));
    addSubstitution(QStringLiteral("B"));
    // A substitute of blanks only: the import treats blank cells as empty, so neither these two
    // blanks nor B's empty texts are overwritten.
    addSubstitution(QStringLiteral("C"), QStringLiteral("  "), QString());
    addRecord("Frame", QStringLiteral("A"), QString(), 2.5);
    // The price layout has extra columns after the name, and these must not disturb the import
    // either.
    for (bool prices : {false, true}) {
        const QString before = dump(QStringLiteral("substitution_id"));
        importSubstitutionSheet(vx::office::loadWorkbook(exportPath(prices)), db());
        EXPECT_EQ(dump(QStringLiteral("substitution_id")), before) << prices;
    }
}

// Substitutes the cells cannot hold as stored (CR LF, Null, blanks around)
// come back as stored from each of the four workbooks, plain and price in
// either format; an edited cell still lands on its row.
TEST_F(Workbooks, StoredLineEndsAndNullsComeBackFromEveryWorkbook)
{
    addRecord("Frame", QStringLiteral("A"), QString(), 2.5);
    addRecord("Frame", QStringLiteral("B"), QString(), 3);
    addSubstitution(QStringLiteral("A"), QStringLiteral("SA\r\n2"), QStringLiteral("ул. Ленина 5\r\nкв. 7"));
    addSubstitution(QStringLiteral("B"), QStringLiteral(" SB "), QStringLiteral("two\r\nlines\r\n"));
    // Set by an UPDATE because addSubstitution turns a null text into an empty one.
    db().execute(QStringLiteral("UPDATE substitution_id SET substitution_name = NULL WHERE id = 'B'"));
    addSubstitution(QStringLiteral("C"), QStringLiteral("SC"), QStringLiteral("name\r\nC"));
    for (bool prices : {false, true})
        for (int kind : {1, 0}) {
            SCOPED_TRACE(testing::Message() << (prices ? "price " : "plain ") << kind);
            office.CurOfficeKind = int16_t(kind);
            const QString before = dump(QStringLiteral("substitution_id"));
            const QString path = exportPath(prices);
            const SubstitutionImport r = importSubstitutionSheet(vx::office::loadWorkbook(path), db());
            EXPECT_EQ(r.rowsRead, 3);
            // Not even a rewrite with the same value: the import recognises that the cells stand
            // for what is stored and counts no row as updated.
            EXPECT_EQ(r.updated, 0);
            // Compared as std::string so that a mismatch is printed as readable text with its line
            // ends.
            EXPECT_EQ(dump(QStringLiteral("substitution_id")).toStdString(), before.toStdString());

            Workbook edited = vx::office::loadWorkbook(path);
            // Row 3 is C, after the heading, A and B; column 1 is the substitution id.
            edited.sheet(0).setValue(3, 1, QStringLiteral("SC2"));
            EXPECT_EQ(importSubstitutionSheet(edited, db()).updated, 1);
            // The edit must replace the id alone. The name beside it was not touched in the sheet
            // and keeps its stored CR LF.
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT substitution_id || '|' || substitution_name FROM substitution_id "
                                                 "WHERE id = 'C'")).toString().toStdString(),
                      "SC2|name\r\nC");
            // Puts C back, so that the next of the four rounds starts from the same rows.
            db().execute(QStringLiteral("UPDATE substitution_id SET substitution_id = 'SC' WHERE id = 'C'"));
        }
}

TEST_F(Workbooks, ATextTooLongRefusesTheWholeImportNamingTheRow)
{
    addSubstitution(QStringLiteral("A"), QStringLiteral("a"));
    addSubstitution(QStringLiteral("B"), QStringLiteral("b"));
    const QString before = dump(QStringLiteral("substitution_id"));
    try {
        // The good change to A comes before the bad row, so the unchanged dump shows that it was
        // not kept. B's text has 51 characters.
        importSubstitutionSheet(bookOf({"ID", "A|changed", "B|" + QString(51, u'x')}), db());
        FAIL() << "no refusal";
    } catch (const std::invalid_argument& e) {
        // The message counts rows from 1 with the heading included, as a spreadsheet shows them: A
        // is row 2 and B row 3.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("row 3:"))) << e.what();
    }
    EXPECT_EQ(dump(QStringLiteral("substitution_id")), before);
}

TEST_F(Workbooks, AnImportFailingAtAnyWriteChangesNothing)
{
    addSubstitution(QStringLiteral("A"));
    addSubstitution(QStringLiteral("B"));
    const QString before = dump(QStringLiteral("substitution_id"));
    // Two changed rows mean two writes. With n = 2 the change to A has already gone through when B
    // fails, and it must be undone.
    for (int n = 1; n <= 2; ++n) {
        vx::db::failNthWrite(n);
        // The database error reaches the caller; the import does not turn it into a result.
        EXPECT_THROW(importSubstitutionSheet(bookOf({"ID", "A|a", "B|b"}), db()), vx::db::DbError) << n;
        vx::db::failNthWrite(0);
        EXPECT_EQ(dump(QStringLiteral("substitution_id")), before) << n;
    }
}

TEST_F(Workbooks, ImportReadsEachWorkbookFormatByItsContents)
{
    addSubstitution(QStringLiteral("A"));
    addSubstitution(QStringLiteral("123"));
    const Workbook book = bookOf({"ID|substitution_id|substitution_name", "A|ra|na"});
    Workbook withNumber = book;
    // A spreadsheet stores such an id as the double 123.0; it has to be matched as "123", without
    // a decimal part.
    withNumber.sheet(0).setValue(2, 0, 123.0);  // an id typed as a number
    withNumber.sheet(0).setValue(2, 1, QStringLiteral("r123"));
    struct Case {
        const char* file;
        std::function<void(const QString&)> write;
    };
    // The writers refer to withNumber instead of holding copies, so it must stay alive until the
    // loop is through. The csv case writes the same two rows by hand, with semicolons between the
    // cells.
    const QList<Case> cases = {
        {"subst.xlsx", [&](const QString& p) { vx::office::writeXlsx(withNumber, p); }},
        {"subst.ods", [&](const QString& p) { vx::office::writeOds(withNumber, p); }},
        {"subst.xls", [&](const QString& p) { vx::office::writeXlsx(withNumber, p); }},  // named .xls, read by content
        {"subst.csv", [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("ID;substitution_id;substitution_name\r\nA;ra;na\r\n123;r123;\r\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each format, otherwise the texts stored by the case before would satisfy the
        // check.
        db().execute(QStringLiteral("UPDATE substitution_id SET substitution_id = '', substitution_name = ''"));
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        c.write(path);
        vx::common::SheetBook read, document;
        // Opens the file by its path and fills read, whose workbook is then imported.
        vx::common::SheetOpen(office, read, path, document);
        importSubstitutionSheet(*read.workbook, db());
        EXPECT_EQ(dump(QStringLiteral("substitution_id")), QStringLiteral("A|ra|na|\n123|r123||\n"));
    }
}

}  // namespace
}  // namespace vx::catalogue::test
