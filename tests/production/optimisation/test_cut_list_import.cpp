/*
 * Runs importPiecesWorkbook on small workbooks and compares the tables Report6 and Report60 before
 * and after. The fixture seeds one old row in each table; writeBook and writeFile put the input
 * files into the temporary folder, and dump turns a table into lines of text. A successful import
 * replaces the rows of Report6 with the pieces of the first sheet and empties Report60. A refused
 * or failed import must leave both tables as they were and name the file in its error, which is
 * why many tests take both() first and compare with it at the end.
 */
#include "production/optimisation/cut_list_import.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_io.h"
#include "support/temp_program_folder.h"
#include "support/test_paths.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vx::production;

namespace cut_list_import_test {

// A work database whose Report6 and Report60 hold pieces gathered before.
class PiecesImportTest : public ::testing::Test {
protected:
    // Declared before work and so destroyed after it: the database object is gone before the
    // folder that holds its file.
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> work;

    void SetUp() override
    {
        const QString path = folder.filePath(QStringLiteral("pieces.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, path);
        work = vx::db::Database::open(path);
        // The code OLD occurs in no workbook of these tests, so a seeded row that outlives a
        // successful import shows up in the dump.
        work->execute(QStringLiteral("INSERT INTO Report6 (s0, s3, a0, a5, a6) VALUES ('OLD', 'kept', 1500, 2, 2)"));
        work->execute(QStringLiteral("INSERT INTO Report60 (s0, s3, a0, a5, a6, a8) VALUES ('OLD', 'pair', 900, 1, 1, 2)"));
    }

    // The rows of a table in stored order.
    QStringList dump(const char* table) const
    {
        QStringList out;
        // Ordering by rowid makes the comparison cover the order of the pieces as well as their
        // values.
        auto rs = work->openRecordset(
            QStringLiteral("SELECT s0, s3, a0, a1, a2, a5, a6 FROM %1 ORDER BY rowid").arg(QLatin1String(table)),
            vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                // Doubles go through QString::number so that 1200.0 reads "1200" in the expected
                // rows.
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }
    // The "--" marks where Report6 ends, so a row that moved from one table to the other would
    // change the result.
    QStringList both() const { return dump("Report6") + QStringList{"--"} + dump("Report60"); }

    // Rows may differ in length; cells past the end of a short row are not set at all. The ending
    // of name decides the file format, since saveWorkbook gets nothing but the book and the path.
    QString writeBook(const QList<QVariantList>& rows, const char* name = "pieces.xlsx") const
    {
        vx::office::Workbook book;
        auto& sheet = book.appendSheet(QStringLiteral("Pieces"));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                sheet.setValue(r, c, rows[r][c]);
        const QString path = folder.filePath(QString::fromLatin1(name));
        vx::office::saveWorkbook(book, path);
        return path;
    }
    QString writeFile(const char* name, const QByteArray& bytes) const
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile f(path);
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns a QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The QFile is destroyed on return, which flushes and closes it, so the import finds the
        // whole content on disk.
        return path;
    }
};

// All cases become rows of one sheet and are imported in one call. This also proves that a row
// left out does not stop the rows below it.
TEST_F(PiecesImportTest, CellsAreReadAsTheLayoutSays)
{
    struct Case {
        const char* name;
        QVariantList cells;  // A to F
        // Read as s0|s3|a0|a1|a2|a5|a6. The count lands in both a5 and a6, and the text in s3 gets
        // one blank at its end. Halves round to the even neighbour: 2062,5 gives 2062, 44.5 gives
        // 44 and 45,5 gives 46.
        QString row;         // the Report6 row, empty when left out
    } cases[] = {
        {"plain", {"70-101", 4.0, 1200.0, 45.0, 90.0, "W1"}, "70-101|W1 |1200|45|90|4|4"},
        {"count 2.5 gives 2", {"P", 2.5, 1000.0, 90.0, 90.0, "x"}, "P|x |1000|90|90|2|2"},
        {"count 3.5 gives 4", {"P", 3.5, 1000.0, 90.0, 90.0, "x"}, "P|x |1000|90|90|4|4"},
        {"count as text, either separator", {"P", "2,5", "2062,5", "44.5", "45,5", "x"}, "P|x |2062|44|46|2|2"},
        {"a count that is no number", {"P", "many", 800.0, 90.0, 90.0, "x"}, ""},
        {"an angle that is no number", {"P", 2.0, 1273.0, "45°", 90.0, "x"}, ""},
        {"empty angles are 0", {"P", 2.0, 1437.0, QVariant(), " ", "x"}, "P|x |1437|0|0|2|2"},
        {"no text: one blank", {"P", 1.0, 700.0, 90.0, 90.0}, "P| |700|90|90|1|1"},
        {"blanks around the code kept", {"  P 1 ", 1.0, 700.0, 90.0, 90.0, "y"}, "  P 1 |y |700|90|90|1|1"},
        {"a number as code", {7001.0, 1.0, 650.0, 0.0, 0.0, 12.0}, "7001|12 |650|0|0|1|1"},
        {"headings: no length", {"Profile", "Count", "Length", "L", "R", "Text"}, ""},
        {"a length below 0", {"P", 1.0, -5.0, 90.0, 90.0, "z"}, ""},
        {"a negative count", {"P", -1.0, 500.0, 90.0, 90.0, "z"}, ""},
    };
    QList<QVariantList> rows;
    QStringList expected;
    QStringList leftOut;
    for (const auto& c : cases) {
        rows << c.cells;
        if (c.row.isEmpty())
            leftOut << c.cells[0].toString();
        else
            expected << c.row;
    }
    // Neither row is added to expected or leftOut, so the test fails if AFTER is imported and also
    // if it is reported as left out.
    rows << QVariantList{"   ", 9.0, 900.0} << QVariantList{"AFTER", 1.0, 1000.0};  // a blank code ends the list
    const PiecesImportResult result = importPiecesWorkbook(*work, writeBook(rows));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(dump("Report6"), expected);
    EXPECT_EQ(dump("Report60"), QStringList());  // no pairs made
    // Rows are counted, not single pieces: the eight rows kept here stand for 17 pieces.
    EXPECT_EQ(result.imported, expected.size());
    QStringList named;
    for (const LeftOutPiece& p : result.leftOut) {
        named << p.s0;
        // The table of a left-out piece is the file name without its folder, unlike the error
        // text, which holds the whole path.
        EXPECT_EQ(p.table, "pieces.xlsx");
    }
    EXPECT_EQ(named, leftOut);
    // An ASSERT, because the lines below index into the list up to 4.
    ASSERT_EQ(result.leftOut.size(), 5);
    // A cell that is no number is named by its row, column and text.
    EXPECT_EQ(result.leftOut[0].reason, "row 5, column B: \"many\"");
    EXPECT_EQ(result.leftOut[1].reason, "row 6, column D: \"45°\"");
    // The length is still reported although the angle made the row fail, so the user can find the
    // piece.
    EXPECT_EQ(result.leftOut[1].length, 1273);
    // The heading row has text in columns B to E, and the first of them, the count, is the one
    // named.
    EXPECT_EQ(result.leftOut[2].reason, "row 11, column B: \"Count\"");
    EXPECT_EQ(result.leftOut[3].length, -5);
    EXPECT_EQ(result.leftOut[4].count, -1);
}

// The cases run one after the other on the same tables. An import that added to the rows instead
// of replacing them would give four rows in the second case.
TEST_F(PiecesImportTest, EveryWorkbookFormatGivesTheSamePieces)
{
    const QList<QVariantList> rows{{"70-101(white)", 2.0, 1250.0, 45.0, 45.0, "W1 left"},
                                   {"70-102", 1.0, 2062.5, 90.0, 45.0, "W1 top"}};
    const QStringList expected{"70-101(white)|W1 left |1250|45|45|2|2", "70-102|W1 top |2062|90|45|1|1"};
    struct Case {
        const char* name;
        QString path;
    } cases[] = {
        {"xlsx", writeBook(rows, "p.xlsx")},
        {"ods", writeBook(rows, "p.ods")},
        {"csv", writeFile("p.csv", "70-101(white);2;1250;45;45;W1 left\r\n70-102;1;2062,5;90;45;W1 top\r\n")},
        // only the first sheet counts
        {"two sheets", [&] {
             vx::office::Workbook book;
             book.appendSheet(QStringLiteral("Pieces"));
             book.appendSheet(QStringLiteral("Other"));
             for (int r = 0; r < rows.size(); ++r)
                 for (int c = 0; c < rows[r].size(); ++c)
                     book.sheet(0).setValue(r, c, rows[r][c]);
             // If the second sheet were read, NOT would turn up either in Report6 or in leftOut,
             // and the loop checks both.
             book.sheet(1).setValue(0, 0, QStringLiteral("NOT"));
             book.sheet(1).setValue(0, 2, 100.0);
             const QString path = folder.filePath(QStringLiteral("two.xlsx"));
             vx::office::saveWorkbook(book, path);
             return path;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PiecesImportResult result = importPiecesWorkbook(*work, c.path);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(dump("Report6"), expected);
        EXPECT_TRUE(result.leftOut.isEmpty());
    }
}

TEST_F(PiecesImportTest, LegacyXlsIsRead)
{
    // The first sheet: a heading row, then codes with a name where the count
    // stands and 12.5 and 7 as lengths: a count that is no number leaves
    // each row out, named with the cell. With no piece left the file is
    // refused and the pieces to cut stay.
    const QStringList before = both();
    const PiecesImportResult result =
        importPiecesWorkbook(*work, vx::test::officeFixturesDir() + QStringLiteral("/legacy.xls"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("legacy.xls"))) << result.error.toStdString();
    EXPECT_EQ(both(), before);
    // The left-out pieces are filled in even when the import as a whole is refused, so the user
    // learns why nothing was usable.
    ASSERT_EQ(result.leftOut.size(), 3);
    EXPECT_EQ(result.leftOut[0].s0, "Code");
    EXPECT_EQ(result.leftOut[0].table, "legacy.xls");
    EXPECT_EQ(result.leftOut[1].s0, "P-100");
    // 12.5 rounds to the even 12, as in the other formats.
    EXPECT_EQ(result.leftOut[1].length, 12);
    EXPECT_TRUE(result.leftOut[1].reason.startsWith("row 2, column B: ")) << result.leftOut[1].reason.toStdString();
    EXPECT_EQ(result.leftOut[2].s0, "P-200");
    EXPECT_EQ(result.leftOut[2].length, 7);
}

// A book that gives no piece (its first cell empty) is no list of pieces:
// refused, it leaves the pieces gathered from the offers as they were.
TEST_F(PiecesImportTest, ABookWithoutAPieceIsRefusedAndKeepsBothTables)
{
    const QStringList before = both();
    // The second row would be a good piece by itself, but the empty code above it ends the list
    // before it is reached.
    const QString path = writeBook({{QVariant(), 1.0, 1000.0}, {"P", 1.0, 1000.0}});
    const PiecesImportResult result = importPiecesWorkbook(*work, path);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
    EXPECT_EQ(both(), before);
    EXPECT_EQ(result.imported, 0);
}

TEST_F(PiecesImportTest, AnUnreadableWorkbookChangesNothing)
{
    const QStringList before = both();
    // The last case differs from a cell that is no number, which costs just its own row: 1e12 is
    // beyond a 32-bit count and refuses the whole file, the good row P included.
    struct Case {
        const char* name;
        QString path;
    } cases[] = {
        {"no such file", folder.filePath(QStringLiteral("missing.xlsx"))},
        {"not a workbook", writeFile("broken.xlsx", "PK\x03\x04 this is no zip")},
        {"no workbook kind", writeFile("picture.png", "\x89PNG\r\n\x1a\n")},
        {"a count too large", writeBook({{"P", 1.0, 1000.0}, {"Q", 1e12, 1000.0}}, "huge.xlsx")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PiecesImportResult result = importPiecesWorkbook(*work, c.path);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(c.path)) << result.error.toStdString();
        EXPECT_EQ(result.imported, 0);
        EXPECT_EQ(both(), before);
    }
}

TEST_F(PiecesImportTest, AFailedWriteChangesNothing)
{
    const QString path = writeBook({{"P", 1.0, 1000.0, 90.0, 90.0}, {"Q", 2.0, 800.0, 45.0, 45.0}});
    const QStringList before = both();
    // A fault set far beyond the number of writes lets this import succeed while its writes are
    // counted.
    vx::db::failNthWrite(1000000);
    ASSERT_TRUE(importPiecesWorkbook(*work, path).ok);
    const int64_t writes = vx::db::writesCounted();
    vx::db::failNthWrite(0);
    // With no writes counted the loop below would not run once and the test would prove nothing.
    ASSERT_GT(writes, 0);
    const QStringList after = both();
    // Each write fails in turn, the last one included, where everything written before it has to
    // be undone.
    for (int64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        // start again from the old pieces
        work->execute(QStringLiteral("DELETE FROM Report6"));
        work->execute(QStringLiteral("DELETE FROM Report60"));
        // The same values as in SetUp, so that before stays the right state to compare with.
        work->execute(QStringLiteral("INSERT INTO Report6 (s0, s3, a0, a5, a6) VALUES ('OLD', 'kept', 1500, 2, 2)"));
        work->execute(QStringLiteral("INSERT INTO Report60 (s0, s3, a0, a5, a6, a8) VALUES ('OLD', 'pair', 900, 1, 1, 2)"));
        // Set after the tables are refilled; otherwise the fault would hit one of the four
        // statements above instead of the import.
        vx::db::failNthWrite(n);
        const PiecesImportResult result = importPiecesWorkbook(*work, path);
        vx::db::failNthWrite(0);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
        EXPECT_EQ(both(), before);
    }
    // The database must still be usable after the row of failures: the same file now imports and
    // gives the same rows as the first time.
    ASSERT_TRUE(importPiecesWorkbook(*work, path).ok);
    EXPECT_EQ(both(), after);
}

}  // namespace cut_list_import_test
