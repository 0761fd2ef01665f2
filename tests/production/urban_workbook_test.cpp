/*
 * Checks that the OperationsUrban table survives a trip through an exported workbook, and that a
 * refused import leaves it as it was. Each test builds an UrbanFixture on an empty catalog
 * database, and the import tests fill it with rows from fullRow. ExportUrban and UpdateUrban are
 * then called directly or through the operations window's buttons. The table is read before and
 * after and the two readings are compared as text. The looser reading, table(), shows Null and
 * empty text alike, while storedRows tells them apart and also shows the order of the rows.
 */
#include "production/operations/urban_workbook.h"

#include "production/operations/operations_window.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/workbook_io.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::production;

namespace urban {

// Holds the temporary folder, the catalog and the office settings of one test. The folder is
// declared first so that it is destroyed last, after the database inside it has been closed. The
// two callbacks capture this, so a fixture must stay where it was built and not be copied or
// moved.
struct UrbanFixture {
    test::TempProgramFolder folder;
    std::unique_ptr<db::Database> catalog;
    common::OfficeContext office;
    QStringList logged;

    // The kind goes into CurOfficeKind. Tests that must hold for both kinds used here loop over 1
    // and 0 and build a new fixture for each, so no row or report file is carried from one kind to
    // the next.
    explicit UrbanFixture(int16_t kind = 1)
    {
        const QString path = folder.filePath(QStringLiteral("catalog.mdb"));
        database::createEmptyDatabase(database::DbKind::Catalog, path);
        catalog = db::Database::open(path);
        office.CurOfficeKind = kind;
        office.programFolder = folder.path();
        office.reportsFolder = folder.filePath(QStringLiteral("Reports"));
        QDir().mkpath(office.reportsFolder);
        // Keeps an export from opening its result while the tests run.
        office.openResults = false;
        // Errors and messages go into the same list, so one check that logged is empty covers
        // both, and a failed assertion can print what the export complained about.
        office.logError = [this](const QString& m, int32_t) { logged << m; };
        office.showMessage = [this](const QString& m) { logged << m; };
    }
    // Inserts one row, bypassing the import. The values stand in the order of urbanFields(), and a
    // shorter list fills just the first fields, because the field list is cut to the number of
    // values. They are bound as parameters, so line breaks, blanks and Null reach the database
    // without any quoting.
    void row(const QVariantList& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        catalog->execute(QStringLiteral("INSERT INTO OperationsUrban (%1) VALUES (%2)")
                             .arg(urbanFields().mid(0, values.size()).join(u','), marks.join(u',')),
                         values);
    }
    // Reads all rows as text, ordered by id rather than by place in the table. A Null and an empty
    // text both become an empty string here, so a test that must tell them apart uses storedRows.
    QList<QVariantList> table()
    {
        QList<QVariantList> out;
        auto rs = catalog->openRecordset(QStringLiteral("SELECT %1 FROM OperationsUrban ORDER BY id").arg(urbanFields().join(u',')),
                                         db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList r;
            for (int c = 0; c < urbanFields().size(); ++c)
                r << rs->value(c).toString();
            out << r;
        }
        return out;
    }
    // A workbook file of the given rows under the header.
    QString workbook(const QList<QVariantList>& rows, const QString& name = QStringLiteral("in.xlsx"))
    {
        office::Workbook book;
        office::Sheet& s = book.appendSheet(QStringLiteral("Sheet1"));
        for (int c = 0; c < urbanFields().size(); ++c)
            s.setValue(0, c, urbanFields()[c]);
        // Row r of the list lands in sheet row r + 1, which a user sees as row r + 2: the first
        // data row is row 2 in the import's messages. An invalid QVariant writes no cell at all,
        // which is how a test makes a missing value.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (rows[r][c].isValid())
                    s.setValue(r + 1, c, rows[r][c]);
        // With the default name each call overwrites the file of the call before, so import a
        // workbook before building the next one.
        const QString path = folder.filePath(name);
        office::saveWorkbook(book, path);
        return path;
    }
};

// Builds a valid row whose values differ from column to column, so that a swapped or shifted
// column shows up in a comparison. A text column c holds "t" and its number, a numeric one c +
// 0.5: column 28 gives "t28" and column 5 gives 5.5.
QVariantList fullRow(int id, const QString& profile)
{
    QVariantList r;
    for (int c = 0; c < urbanFields().size(); ++c)
        r << (c == 0 ? QVariant(id) : c == 1 ? QVariant(profile) : urbanFieldIsText(c) ? QVariant(QStringLiteral("t%1").arg(c)) : QVariant(c + 0.5));
    return r;
}

// With no rows in the table the export must still make a file, with the 32 names in field order in
// the first row and nothing to the right of them or below.
TEST(UrbanWorkbook, EmptyExportHoldsTheFieldNamesAlone)
{
    UrbanFixture f;
    const QString path = ExportUrban(f.office, *f.catalog);
    ASSERT_FALSE(path.isEmpty()) << f.logged.join(u'\n').toStdString();
    const office::Workbook book = office::loadWorkbook(path);
    const office::Sheet& s = book.sheet(0);
    ASSERT_EQ(urbanFields().size(), 32);
    for (int c = 0; c < 32; ++c)
        EXPECT_EQ(s.findCell(0, c) ? s.findCell(0, c)->value.toString() : QString(), urbanFields()[c]);
    EXPECT_EQ(s.findCell(0, 32), nullptr);
    EXPECT_EQ(s.findCell(1, 0), nullptr);
}

// The ids -32768 and 32767 are the two ends of the 16-bit range, 1e-7 is a number that is often
// written with an exponent, and the Cyrillic profile checks text beyond ASCII. The rows go in with
// unsorted ids, which table() evens out by ordering.
TEST(UrbanWorkbook, ExportThenImportChangesNothing)
{
    for (const int16_t kind : {int16_t(1), int16_t(0)}) {
        UrbanFixture f(kind);
        f.row(fullRow(3, QStringLiteral("VW7101")));
        QVariantList sparse = fullRow(-32768, QStringLiteral("Рама 1"));
        sparse[3] = QString();  // an empty text comes back empty
        sparse[2] = 1e-7;
        f.row(sparse);
        f.row(fullRow(32767, QStringLiteral("B")));
        const QList<QVariantList> before = f.table();
        const QString path = ExportUrban(f.office, *f.catalog);
        ASSERT_FALSE(path.isEmpty());
        const UrbanImport r = UpdateUrban(f.office, *f.catalog, path, true);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.rows, 3);
        EXPECT_EQ(f.table(), before) << kind;
    }
}

// Every stored value as the database holds it, Null marked, rows in stored order.
QStringList storedRows(db::Database& catalog)
{
    // The rowid comes first, so field c of urbanFields() stands at position c + 1 of the joined
    // text. Ordering by rowid makes a reordered table differ even when its values are the same.
    // Test values must not contain the bar, since a row is split at it again later.
    QStringList out;
    auto rs = catalog.openRecordset(QStringLiteral("SELECT rowid, * FROM OperationsUrban ORDER BY rowid"),
                                    db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList r;
        for (int c = 0; c < rs->fieldCount(); ++c)
            r << (rs->value(c).isNull() ? QStringLiteral("<null>") : rs->value(c).toString());
        out << r.join(u'|');
    }
    return out;
}

// What the export could not write as stored (CR LF, Null, the 17th digit,
// blanks around a text) comes back as stored from the unedited workbook; an
// edited cell changes its own field only.
TEST(UrbanWorkbook, AnUneditedWorkbookKeepsEveryStoredByte)
{
    for (const int16_t kind : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(kind);
        UrbanFixture f(kind);
        QVariantList awkward = fullRow(12, QStringLiteral("VW7101"));
        awkward[28] = QStringLiteral("a\r\nb");                // t1
        awkward[5] = 12.345678901234567;                       // InsertX
        awkward[6] = 0.30000000000000004;                      // InsertY
        // A typed but null QVariant is stored as Null, unlike the empty text in column 4. Having
        // both in one row shows whether the import mixes them up.
        awkward[29] = QVariant(QMetaType::fromType<QString>());  // t2 Null
        awkward[24] = QVariant(QMetaType::fromType<double>());   // P4 Null
        awkward[3] = QStringLiteral(" M1 ");                   // MACRO with blanks
        awkward[4] = QString();                                // Type empty
        awkward[30] = QStringLiteral("ул. Ленина 5\r\nкв. 7");  // t3
        f.row(awkward);
        f.row(fullRow(3, QStringLiteral("B")));
        const QStringList before = storedRows(*f.catalog);
        const QString path = ExportUrban(f.office, *f.catalog);
        ASSERT_FALSE(path.isEmpty());
        const UrbanImport r = UpdateUrban(f.office, *f.catalog, path, true);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.rows, 2);
        EXPECT_EQ(storedRows(*f.catalog).join(u'\n').toStdString(), before.join(u'\n').toStdString());

        // Saved by an office program, which keeps 15 significant digits.
        office::Workbook book = office::loadWorkbook(path);
        // Rounds the numbers of the first data row, id 12, as such a program would:
        // 12.345678901234567 becomes 12.3456789012346 and 0.30000000000000004 becomes 0.3. The
        // import must take these as unedited and leave the longer stored values in place.
        for (int c = 0; c < urbanFields().size(); ++c)
            if (const QVariant v = book.sheet(0).value(1, c); v.typeId() == QMetaType::Double)
                book.sheet(0).setValue(1, c, QString::number(v.toDouble(), 'g', 15).toDouble());
        office::saveWorkbook(book, path);
        ASSERT_TRUE(UpdateUrban(f.office, *f.catalog, path, true).ok);
        EXPECT_EQ(storedRows(*f.catalog).join(u'\n').toStdString(), before.join(u'\n').toStdString());

        // The book still holds the rounded numbers, so this import sees one real edit beside
        // several differences that come from rounding alone. InsertZ goes from 7.5 to 1.5 and the
        // rest of the row must keep its full digits.
        book.sheet(0).setValue(1, 7, 1.5);  // InsertZ of row 12
        office::saveWorkbook(book, path);
        ASSERT_TRUE(UpdateUrban(f.office, *f.catalog, path, true).ok);
        QStringList expected = before;
        QStringList first = expected[0].split(u'|');
        // The 1 skips the rowid at the front of the stored row. Row 12 was inserted first, so it
        // is expected[0].
        first[1 + 7] = QStringLiteral("1.5");
        expected[0] = first.join(u'|');
        EXPECT_EQ(storedRows(*f.catalog).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    }
}

// The machining-operations window's ExportUrban, then its ImportUrban of
// the file the export left, as a user clicks them: the table stays as stored.
TEST(UrbanWorkbook, TheWindowsButtonsBringTheTableBackAsStored)
{
    UrbanFixture f;
    QVariantList awkward = fullRow(12, QStringLiteral("VW7101"));
    awkward[28] = QStringLiteral("a\r\nb");
    awkward[5] = 12.345678901234567;
    awkward[29] = QVariant(QMetaType::fromType<QString>());
    f.row(awkward);
    const QStringList before = storedRows(*f.catalog);
    // Answers the window without any dialog: settings return their default, and messages are
    // collected for the check at the end.
    struct Host : OperationsWindowHost {
        QString folder;
        QStringList logged;
        QVariant GetStatusSetting(const QString&, const QVariant& def) override { return def; }
        void SaveStatusSetting(const QString&, const QVariant&) override {}
        void LogMessage(const QString& m) override { logged << m; }
        QString languageText(int) override { return {}; }
        void saveModule() override {}
        void DrawModulOperations() override {}
        bool ExportUrbanMachineFile(const QString&) override { return false; }
        QString machineFileName() override { return {}; }
        // The workbook the export left in the reports folder.
        QString chooseFile(const QString&) override
        {
            // Gives a path just when the folder holds exactly one file, so the import cannot pick
            // up a wrong workbook. Otherwise the empty answer stands for no choice.
            const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
            return files.size() == 1 ? files.first().filePath() : QString();
        }
        void msgBox(const QString& text) override { logged << text; }
        QString formText(const QString&, int) override { return {}; }
    };
    auto host = std::make_unique<Host>();
    host->folder = f.office.reportsFolder;
    // Ownership moves into the window below, but the object stays where it is on the heap. This
    // reference and the raw pointer in s.host therefore remain valid as long as the window lives.
    // Both must be taken before the move, which leaves the local pointer null.
    Host& h = *host;
    OperationsWindowServices s;
    s.catalogDb = f.catalog.get();
    s.utilFolder = f.folder.filePath(QStringLiteral("Util"));
    s.mayChangeDatabase = true;
    s.office = &f.office;
    s.host = host.get();
    Table_Accessories_Operations w(s, std::move(host));
    w.show();
    w.findChild<QPushButton*>(QStringLiteral("Command8"))->click();
    ASSERT_EQ(QDir(f.office.reportsFolder).entryList(QDir::Files).size(), 1) << f.logged.join(u'\n').toStdString();
    w.findChild<QPushButton*>(QStringLiteral("Command9"))->click();
    EXPECT_TRUE(h.logged.isEmpty()) << h.logged.join(u'\n').toStdString();
    EXPECT_TRUE(f.logged.isEmpty()) << f.logged.join(u'\n').toStdString();
    EXPECT_EQ(storedRows(*f.catalog).join(u'\n').toStdString(), before.join(u'\n').toStdString());
}

// Each refusal must name the row, column and field of the first fault and must leave the stored
// row KEEP alone, even when a good row comes before the bad one.
TEST(UrbanWorkbook, BadWorkbooksChangeNothing)
{
    UrbanFixture f;
    f.row(fullRow(1, QStringLiteral("KEEP")));
    const QList<QVariantList> before = f.table();
    // A valid row with id 2 in which one column is replaced, so that a case has a single fault.
    auto with = [](int column, const QVariant& v) {
        QVariantList r = fullRow(2, QStringLiteral("P"));
        r[column] = v;
        return r;
    };
    struct Case {
        QList<QVariantList> rows;
        const char* error;
    };
    // The places follow from the indexes: the second row of a list is row 3, column 20 is U and
    // column 27 is AB. The id 40000 fails because a signed 16-bit number ends at 32767, and 2.5
    // because it is not whole. QVariant() leaves the cell out, which in a numeric column is an
    // error and not a 0.
    const Case cases[] = {
        {{fullRow(5, "A"), with(1, QStringLiteral("  "))}, "row 3, column B (profile): the profile is empty"},
        {{fullRow(5, "A"), fullRow(5, "B")}, "row 3, column A (id): the id 5 is there twice"},
        {{fullRow(40000, "A")}, "row 2, column A (id): the id is no 16-bit whole number"},
        {{with(0, 2.5)}, "row 2, column A (id): the id is no 16-bit whole number"},
        {{with(2, QVariant())}, "row 2, column C (operation): no number"},
        // A good row first (a number in a text column is a text): still refused.
        {{with(28, 1), [] { QVariantList r = fullRow(3, "Q"); r[20] = QStringLiteral("x1"); return r; }()},
         "row 3, column U (Empty): \"x1\" is no number"},
        {{with(20, QStringLiteral("x1"))}, "row 2, column U (Empty): \"x1\" is no number"},
        {{with(27, QVariant())}, "row 2, column AB (P7): no number"},
    };
    for (const Case& k : cases) {
        const UrbanImport r = UpdateUrban(f.office, *f.catalog, f.workbook(k.rows), true);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(k.error))) << r.error.toStdString() << " / " << k.error;
        EXPECT_EQ(f.table(), before);
    }
    // No right, or no workbook: refused too.
    EXPECT_FALSE(UpdateUrban(f.office, *f.catalog, f.workbook({fullRow(9, "A")}), false).ok);
    // The name ends in .xlsx but the content is plain text, so the refusal has to come from
    // reading the file and not from its name.
    QFile junk(f.folder.filePath(QStringLiteral("junk.xlsx")));
    junk.open(QIODevice::WriteOnly);
    junk.write("not a workbook");
    junk.close();
    EXPECT_FALSE(UpdateUrban(f.office, *f.catalog, junk.fileName(), true).ok);
    EXPECT_EQ(f.table(), before);
}

// A successful import replaces the whole table: OLD is gone although its id 1 is not in the
// workbook. A blank id ends the reading, so the valid row 8 after it is not taken, and a cell
// beyond the last field is ignored.
TEST(UrbanWorkbook, ImportEndsAtTheFirstEmptyIdAndReadsCsv)
{
    UrbanFixture f;
    f.row(fullRow(1, QStringLiteral("OLD")));
    QVariantList blankId = fullRow(7, QStringLiteral("X"));
    blankId[0] = QStringLiteral(" ");
    QVariantList extra = fullRow(4, QStringLiteral("E"));
    extra << QStringLiteral("beyond the 32nd column");
    UrbanImport r = UpdateUrban(f.office, *f.catalog, f.workbook({extra, blankId, fullRow(8, "Y")}), true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(f.table().size(), 1);
    EXPECT_EQ(f.table()[0][1], QStringLiteral("E"));
    // A header row alone changes nothing: the table keeps its rows.
    r = UpdateUrban(f.office, *f.catalog, f.workbook({}), true);
    EXPECT_FALSE(r.ok);
    // The refusal kind lets a caller tell a workbook without rows from one with a fault in it.
    EXPECT_EQ(r.refusal, UrbanImport::Refusal::NoRows);
    ASSERT_EQ(f.table().size(), 1);
    EXPECT_EQ(f.table()[0][1], QStringLiteral("E"));
    // A .csv with decimal commas.
    QString csv = urbanFields().join(u';') + QStringLiteral("\r\n6;Pr");
    // Text columns stay empty and numeric ones get 1,5, with the semicolon as separator so that
    // the comma can be the decimal sign. The value must arrive as the number 1.5.
    for (int c = 2; c < 32; ++c)
        csv += urbanFieldIsText(c) ? QStringLiteral(";") : QStringLiteral(";1,5");
    QFile file(f.folder.filePath(QStringLiteral("u.csv")));
    file.open(QIODevice::WriteOnly);
    file.write(csv.toUtf8());
    file.close();
    r = UpdateUrban(f.office, *f.catalog, file.fileName(), true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(f.table().size(), 1);
    EXPECT_EQ(f.table()[0][2], QStringLiteral("1.5"));
    EXPECT_EQ(f.table()[0][3], QString());
}

}  // namespace urban
