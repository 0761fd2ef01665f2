/*
 * Checks the functions through which reports and imports reach workbooks and text documents. A
 * report opens a template or a new book, claims numbered sheets, fills cells, drops the unused
 * sheets and ends in a file; an import opens a file, reads cells and closes it. OfficeContext
 * carries what the calls share: the office kind, the folders, the count of sheets taken and the
 * callbacks. The tests replace the opener and callbacks with recorders, and read finished files
 * back through the program, through independent dump scripts or straight from the zip package.
 * Template building and the template source format are checked too.
 */
#include "common/office/office_output.h"
#include "support/test_paths.h"
#include "common/office/office_templates.h"
#include "common/stored_holds.h"
#include "support/independent_reader.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook_io.h"
#include "platform/office/zip_package.h"
#include "platform/system/system_services.h"
#include "platform/vb/vb_number.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vx::common;
using vx::office::OfficeError;
using vx::office::Workbook;

namespace {

// Gives each test a fresh program folder and a context whose outputs are all recorded: errors for
// the log, messages for the user and the paths of finished files. Keeping them apart lets a test
// prove that a failure took the intended way out, or that it stayed silent.
class OfficeOutput : public ::testing::Test {
protected:
    OfficeOutput()
    {
        ctx.programFolder = folder.path();
        ctx.reportsFolder = folder.filePath(QStringLiteral("Reports"));
        ctx.opener = &opener;
        ctx.logError = [this](const QString& m, int32_t code) { logged.append({m, code}); };
        ctx.showMessage = [this](const QString& m) { shown << m; };
        ctx.resultWritten = [this](const QString& path) { written << path; };
    }

    // A book of n sheets named S1..Sn.
    static SheetBook bookOf(int n)
    {
        // A SheetBook without a workbook counts as not open. Tests use a default one to stand for
        // that case.
        SheetBook b;
        b.workbook = std::make_shared<Workbook>();
        for (int i = 1; i <= n; ++i)
            b.workbook->appendSheet(QStringLiteral("S%1").arg(i));
        return b;
    }
    static QStringList names(const SheetBook& b)
    {
        QStringList out;
        for (int i = 0; i < b.workbook->sheetCount(); ++i)
            out << b.workbook->sheet(i).name();
        return out;
    }

    vx::test::TempProgramFolder folder;
    vx::sys::RecordingOpener opener;
    OfficeContext ctx;
    QList<QPair<QString, int32_t>> logged;
    QStringList shown;
    QStringList written;  // the files the user is told of
};

TEST_F(OfficeOutput, OfficeKindPicksTheFormats)
{
    const struct { int16_t kind; const char* book; const char* doc; } cases[] = {
        {0, ".ods", ".odt"}, {1, ".xlsx", ".docx"}, {2, ".xlsx", ".docx"}, {-1, ".xlsx", ".docx"}};
    for (const auto& c : cases) {
        ctx.CurOfficeKind = c.kind;
        EXPECT_EQ(workbookExtension(ctx), QLatin1String(c.book)) << c.kind;
        EXPECT_EQ(documentExtension(ctx), QLatin1String(c.doc)) << c.kind;
    }
}

TEST_F(OfficeOutput, SheetOpenTemplateTakesReportsOnlyWhenAskedAndPresent)
{
    SheetBook book;
    // The flag asks for a template, but the folder holds none yet, so a new workbook is made
    // instead.
    SheetOpenTemplate(ctx, book, 1);
    ASSERT_TRUE(book.isOpen());
    EXPECT_EQ(names(book), (QStringList{"Sheet4", "Sheet1", "Sheet2", "Sheet3"}))
        << "a new workbook: the three default sheets and one added";

    Workbook tpl;
    tpl.appendSheet(QStringLiteral("First"));
    tpl.appendSheet(QStringLiteral("GlMat")).setValue(0, 0, QStringLiteral("Glass"));
    // Only the .ods exists at this point, so kind 1 has to fall back to it.
    vx::office::saveWorkbook(tpl, folder.filePath(QStringLiteral("Config/Reports.ods")));
    for (int16_t kind : {0, 1}) {
        ctx.CurOfficeKind = kind;
        SheetOpenTemplate(ctx, book, 1);
        EXPECT_EQ(names(book), (QStringList{"First", "GlMat"})) << "the other kind's file serves as well";
        // Reuses the open book: the call replaces its workbook, here the template's two sheets by
        // the four of a new one.
        SheetOpenTemplate(ctx, book, 0);
        EXPECT_EQ(book.workbook->sheetCount(), 4) << "no template without the flag";
    }
    // The kind's own format comes first.
    tpl.renameSheet(0, QStringLiteral("FromXlsx"));
    // Both files now exist and differ in the first sheet's name, which shows which one was opened.
    // The flags -1 and 2 show that it need not be exactly 1.
    vx::office::saveWorkbook(tpl, folder.filePath(QStringLiteral("Config/Reports.xlsx")));
    ctx.CurOfficeKind = 1;
    SheetOpenTemplate(ctx, book, -1);
    EXPECT_EQ(book.workbook->sheet(0).name(), QStringLiteral("FromXlsx"));
    ctx.CurOfficeKind = 0;
    SheetOpenTemplate(ctx, book, 2);
    EXPECT_EQ(book.workbook->sheet(0).name(), QStringLiteral("First"));

    // A damaged template: a message, the book left unset.
    folder.writeFile(QStringLiteral("Config/Reports.ods"), "garbage");
    // A new SheetBook is needed because the earlier one is still open. The kind is still 0, so the
    // damaged .ods is the first choice, and the good .xlsx beside it does not step in.
    SheetBook fresh;
    SheetOpenTemplate(ctx, fresh, 1);
    EXPECT_FALSE(fresh.isOpen());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("1004 - "))) << shown[0].toStdString();
}

TEST_F(OfficeOutput, InsertSheetInDocCleansTheName)
{
    // Outer spaces are cut, inner spaces and dashes become underscores, and runs shrink without
    // always reaching one. The results match two passes that each turn a pair into one: four go to
    // two and then one, five go to three and then two. Only spaces are cut at the ends, so the
    // leading tab stays.
    const struct { const char* in; const char* out; } cases[] = {
        {" Word - 5 ", "Word_5"},
        {"ab-----cd", "ab__cd"},
        {"a--b", "a_b"},
        {"a---b", "a_b"},
        {"a----b", "a_b"},
        {"plain", "plain"},
        {"\tTab ", "\tTab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanSheetName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    SheetBook book = bookOf(3);
    // SheetsCount is how many sheets the report has already taken. At 0, the next call gets sheet
    // 1.
    ctx.SheetsCount = 0;
    QString name = QStringLiteral(" Glass - 1 ");
    // The returned number counts from 1, while the workbook's own sheet index counts from 0.
    EXPECT_EQ(InsertSheetInDoc(ctx, book, name, QString()), 1);
    EXPECT_EQ(name, QStringLiteral("Glass_1")) << "the cleaned name goes back to the caller";
    EXPECT_EQ(book.workbook->sheet(0).name(), QStringLiteral("Glass_1"));
}

// A template name that no sheet bears falls back to the next free number. The first three calls
// rename S1 to S3, the fourth and fifth append a sheet, and SheetsCount follows to 5.
TEST_F(OfficeOutput, InsertSheetInDocNumbersSheetsInOrderThenAppends)
{
    SheetBook book = bookOf(3);
    ctx.SheetsCount = 0;
    for (int expected = 1; expected <= 5; ++expected) {
        QString name = QStringLiteral("R%1").arg(expected);
        EXPECT_EQ(InsertSheetInDoc(ctx, book, name, QStringLiteral("none")), expected);
        EXPECT_EQ(book.workbook->sheet(expected - 1).name(), name);
    }
    EXPECT_EQ(book.workbook->sheetCount(), 5);
    EXPECT_EQ(ctx.SheetsCount, 5);
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(OfficeOutput, InsertSheetInDocFindsTheTemplateSheet)
{
    SheetBook book = bookOf(9);
    ctx.SheetsCount = 0;
    QString name = QStringLiteral("Glass materials");
    // A template sheet found by name is used where it stands, whatever SheetsCount says.
    EXPECT_EQ(InsertSheetInDoc(ctx, book, name, QStringLiteral("S5")), 5);
    EXPECT_EQ(book.workbook->sheet(4).name(), QStringLiteral("Glass_materials"));
    EXPECT_EQ(ctx.SheetsCount, 9) << "every sheet now counts as taken";
    QString next = QStringLiteral("Next");
    // With all nine sheets counted as taken, a name that is not found appends number 10.
    EXPECT_EQ(InsertSheetInDoc(ctx, book, next, QStringLiteral("missing")), 10);
    EXPECT_EQ(book.workbook->sheet(9).name(), QStringLiteral("Next"));
    // The template name compares exactly.
    QString again = QStringLiteral("x");
    // S6 exists, but s6 does not match it, so sheet 11 is appended.
    EXPECT_EQ(InsertSheetInDoc(ctx, book, again, QStringLiteral("s6")), 11);
}

TEST_F(OfficeOutput, InsertSheetInDocLogsFailuresAndKeepsTheNumber)
{
    SheetBook book = bookOf(2);
    ctx.SheetsCount = 0;
    // Sheet 2 already bears this name, so renaming sheet 1 to it must fail.
    QString dup = QStringLiteral("S2");
    EXPECT_EQ(InsertSheetInDoc(ctx, book, dup, QString()), 1) << "the number is computed before the renaming fails";
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].first.startsWith(QStringLiteral("1004Error InsertSheetInDoc - "))) << logged[0].first.toStdString();
    // The error's number is part of the logged text; the separate code argument stays 0.
    EXPECT_EQ(logged[0].second, 0);
    EXPECT_EQ(book.workbook->sheet(0).name(), QStringLiteral("S1"));

    SheetBook none;
    QString n = QStringLiteral("x");
    // Without a workbook the failure comes before a number is worked out, hence 0 and not 1.
    EXPECT_EQ(InsertSheetInDoc(ctx, none, n, QString()), 0);
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[1].first.startsWith(QStringLiteral("91Error InsertSheetInDoc - ")));

    // A sheet pointer that no sheet answers: nothing is taken or added.
    for (int16_t pointer : {int16_t(-3), int16_t(5)}) {
        // A pointer equal to the sheet count appends, as the tests above show. With two sheets, -3
        // leads below the first sheet and 5 leaves a gap after the last, so both are refused and
        // the book keeps its two sheets.
        ctx.SheetsCount = pointer;
        QString m = QStringLiteral("y");
        EXPECT_EQ(InsertSheetInDoc(ctx, book, m, QString()), 0) << pointer;
        EXPECT_TRUE(logged.last().first.startsWith(QStringLiteral("9Error InsertSheetInDoc - "))) << pointer;
        EXPECT_EQ(book.workbook->sheetCount(), 2);
    }
}

// The arguments are the sheet number from 1, then column and row from 0, then the value, the fit
// flag and the comment flag. The value is passed by reference and may come back changed.
TEST_F(OfficeOutput, SheetSetCellRules)
{
    SheetBook book = bookOf(1);
    // Takes row before column, the reverse of SheetSetCell: column 0, row 1 there is cell(1, 0)
    // here.
    auto cell = [&](int r, int c) { return book.workbook->sheet(0).findCell(r, c); };

    // The empty text is written as one space, and the caller's variable receives that space as
    // well.
    QVariant empty = QString();
    SheetSetCell(ctx, book, 1, 0, 0, empty, false, false);
    EXPECT_EQ(empty.toString(), QStringLiteral(" "));
    EXPECT_EQ(cell(0, 0)->value.toString(), QStringLiteral(" "));
    QVariant nothing;
    SheetSetCell(ctx, book, 1, 1, 0, nothing, false, false);
    EXPECT_EQ(nothing.toString(), QStringLiteral(" ")) << "an empty value counts as the empty text";

    // Has to stay text. A spreadsheet could otherwise take it for a date or a fraction.
    QVariant fraction = QStringLiteral("1/2");
    SheetSetCell(ctx, book, 1, 0, 1, fraction, false, false);
    EXPECT_EQ(cell(1, 0)->value.typeId(), QMetaType::QString);
    EXPECT_EQ(cell(1, 0)->value.toString(), QStringLiteral("1/2"));

    // Numbers keep their type in the cell and do not become text.
    QVariant number = 12.5;
    SheetSetCell(ctx, book, 1, 1, 1, number, true, false);
    EXPECT_EQ(cell(1, 1)->value.typeId(), QMetaType::Double);
    EXPECT_TRUE(book.workbook->sheet(0).columns().at(1).optimal) << "fit marks the column";
    QVariant whole = 7;
    SheetSetCell(ctx, book, 1, 2, 1, whole, false, false);
    EXPECT_DOUBLE_EQ(cell(1, 2)->value.toDouble(), 7);

    QVariant mixed = QStringLiteral("one\r\ntwo\nthree");
    SheetSetCell(ctx, book, 1, 0, 2, mixed, false, false);
    EXPECT_EQ(mixed.toString(), QStringLiteral("one\ntwo\nthree")) << "the caller's variable holds the LF form";
    EXPECT_EQ(cell(2, 0)->value.toString(), QStringLiteral("one\ntwo\nthree"));

    // The value goes in first, so that the comment written to the same cell afterwards can be seen
    // to leave it alone.
    QVariant before = QStringLiteral("kept");
    SheetSetCell(ctx, book, 1, 3, 3, before, false, false);
    QVariant note = QStringLiteral("a\r\nb\r\nc");
    SheetSetCell(ctx, book, 1, 3, 3, note, false, true);
    EXPECT_EQ(cell(3, 3)->value.toString(), QStringLiteral("kept")) << "a comment leaves the cell's value";
    EXPECT_TRUE(cell(3, 3)->hasComment);
    EXPECT_EQ(cell(3, 3)->comment, QStringLiteral("a\nb\nc"));
    // The height comes from the comment's text: these three lines give 60.
    EXPECT_DOUBLE_EQ(cell(3, 3)->commentHeight, 60);

    // Failing steps are skipped without a word.
    QVariant v = QStringLiteral("x");
    // Tried in turn: a sheet past the end, sheet 0, a negative column, a book that is not open,
    // and a text of 40000 characters, above the 32767 an Excel cell can hold. Callers get no sign
    // of the failure.
    SheetSetCell(ctx, book, 2, 0, 0, v, true, false);
    SheetSetCell(ctx, book, 0, 0, 0, v, true, false);
    SheetSetCell(ctx, book, 1, -1, 0, v, true, false);
    SheetBook none;
    SheetSetCell(ctx, none, 1, 0, 0, v, true, true);
    QVariant huge = QString(40000, QLatin1Char('y'));
    SheetSetCell(ctx, book, 1, 5, 5, huge, false, false);
    // The cell was not even created: the overlong text is neither cut short nor replaced by an
    // empty cell.
    EXPECT_EQ(cell(5, 5), nullptr);
    EXPECT_TRUE(logged.isEmpty());
}

// What SheetSetCell writes for a stored value, saved in either format and
// read back, still holds the stored value.
TEST_F(OfficeOutput, ACellWrittenSavedAndReadBackHoldsItsValue)
{
    // Chosen for what a file round trip tends to lose: null and empty text, blanks at the end,
    // line breaks, tabs, leading zeros and doubles that need all their digits. Null and empty text
    // are written as a space, so plain equality would not do for the comparison.
    const QVariantList stored = {QVariant(QMetaType::fromType<QString>()), QString(), QStringLiteral("  "),
                                 QStringLiteral("a\r\nb"), QStringLiteral("ул. Ленина 5\r\nкв. 7  "),
                                 QStringLiteral("tab\there"), QStringLiteral("0012"), 12.345678901234567,
                                 0.30000000000000004, -1e-7 / 3, qint64(32767), 0.0};
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        ctx.CurOfficeKind = int16_t(kind);
        SheetBook book = bookOf(1);
        for (int r = 0; r < stored.size(); ++r) {
            // A copy, because SheetSetCell rewrites its argument. The original is needed for the
            // comparison after reading back.
            QVariant v = stored.at(r);
            SheetSetCell(ctx, book, 1, 0, r, v, false, false);
        }
        // saveWorkbook is given no office kind, so the extension decides the format.
        const QString path = folder.filePath(QStringLiteral("held") + workbookExtension(ctx));
        vx::office::saveWorkbook(*book.workbook, path);
        SheetBook read, document;
        SheetOpen(ctx, read, path, document);
        for (int r = 0; r < stored.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_TRUE(vx::common::exportedCellHolds(SheetGetCell(ctx, read, 1, 0, r, false), stored.at(r)));
        }
    }
}

// The export's texts as LibreOffice Calc 7.4 saved them unedited (the export
// of these texts, opened in Calc and saved in the same format): read back,
// each still holds its stored text, so an import of the file changes none.
TEST_F(OfficeOutput, AWorkbookSavedUneditedByCalcHoldsEveryStoredText)
{
    // Entry r belongs to row r of column A in both fixture files. A change to the order or the
    // texts here needs new fixture files.
    const QStringList stored = {
        QStringLiteral("a\r\r\nb"), QStringLiteral("\ra\nb"), QStringLiteral("a\nb\r"), QStringLiteral("a\n\rb"),
        QStringLiteral("a\r\rb\nc"), QStringLiteral("a\n\r\rb"), QStringLiteral("a\nb\tc"), QStringLiteral("a\nb\t"),
        QStringLiteral("x\t  y"), QStringLiteral("x \t   y"), QStringLiteral("\rstart"), QStringLiteral("end\r"),
        QStringLiteral("old\rmac"), QStringLiteral("trail\t"), QStringLiteral("ул. Ленина 5\r\nкв. 7\t"),
        QStringLiteral("1273 x 1437\r\nmullion\r")};
    for (const char* name : {"texts_resaved_by_calc.xlsx", "texts_resaved_by_calc.ods"}) {
        SCOPED_TRACE(name);
        SheetBook read, document;
        SheetOpen(ctx, read, QDir(vx::test::fixturesDir()).filePath(QStringLiteral("office/") + QLatin1String(name)),
                  document);
        ASSERT_TRUE(read.isOpen());
        // Counts the cells whose text no longer equals what the export writes for the stored
        // value.
        int changed = 0;
        for (int r = 0; r < stored.size(); ++r) {
            SCOPED_TRACE(r);
            const QVariant cell = SheetGetCell(ctx, read, 1, 0, r, false);
            // Calc did change the file's text of most of them.
            changed += cell.toString() != vx::common::exportedCellText(stored.at(r));
            EXPECT_TRUE(vx::common::exportedCellHolds(cell, stored.at(r))) << cell.toString().toStdString();
        }
        // Guards the test itself: if the files held the export's texts unchanged, the comparison
        // above would prove nothing about Calc's changes.
        EXPECT_GE(changed, 6);
    }
}

TEST_F(OfficeOutput, SheetGetCellReadsValuesAndComments)
{
    SheetBook book = bookOf(1);
    QVariant v = QStringLiteral("line 1\r\nline 2");
    // Written as a comment, so the lines are kept with LF. Reading it back with the comment flag
    // gives CR LF again.
    SheetSetCell(ctx, book, 1, 2, 4, v, false, true);
    QVariant n = 3.25;
    SheetSetCell(ctx, book, 1, 0, 0, n, false, false);
    EXPECT_EQ(SheetGetCell(ctx, book, 1, 2, 4, true).toString(), QStringLiteral("line 1\r\nline 2"));
    EXPECT_EQ(SheetGetCell(ctx, book, 1, 0, 0, true).toString(), QString()) << "no comment gives the empty text";
    EXPECT_DOUBLE_EQ(SheetGetCell(ctx, book, 1, 0, 0, false).toDouble(), 3.25);
    // A missing cell and a missing sheet both give an invalid value when the value is asked for,
    // and the empty text when the comment is. Neither throws.
    EXPECT_FALSE(SheetGetCell(ctx, book, 1, 9, 9, false).isValid());
    EXPECT_FALSE(SheetGetCell(ctx, book, 7, 0, 0, false).isValid());
    EXPECT_EQ(SheetGetCell(ctx, book, 7, 0, 0, true).toString(), QString());
}

TEST_F(OfficeOutput, SheetDeleteSheetsKeepsOnlyTheListedOnes)
{
    // Numbers in the list stand between semicolons and are compared with them. In ;1;12; sheet 2
    // is therefore not taken for kept, although the digit 2 occurs there.
    const struct { int sheets; const char* keep; QStringList left; bool refused; } cases[] = {
        {3, ";2;", {"S2"}, false},
        {3, ";1;3;", {"S1", "S3"}, false},
        {12, ";1;12;", {"S1", "S12"}, false},
        {3, ";1;2;3;", {"S1", "S2", "S3"}, false},
        // ";1;" is no part of ";21;": nothing is kept, and the last sheet cannot go.
        {3, ";21;", {"S1"}, true},
        {2, "", {"S1"}, true},
    };
    for (const auto& c : cases) {
        SheetBook book = bookOf(c.sheets);
        // The refusal comes at the last remaining sheet, after the others are gone. That S1 is the
        // one left shows that deletion runs from the end, which keeps the numbers of the sheets
        // still to be looked at unchanged.
        if (c.refused)
            EXPECT_THROW(SheetDeleteSheets(ctx, book, QLatin1String(c.keep)), OfficeError) << c.keep;
        else
            EXPECT_NO_THROW(SheetDeleteSheets(ctx, book, QLatin1String(c.keep))) << c.keep;
        EXPECT_EQ(names(book), c.left) << c.keep;
    }
    SheetBook none;
    EXPECT_THROW(SheetDeleteSheets(ctx, none, QStringLiteral(";1;")), OfficeError);
}

TEST_F(OfficeOutput, SheetAutoFitFitsTheUsedColumns)
{
    SheetBook book = bookOf(2);
    QVariant wide = QStringLiteral("a rather long text");
    // The fit flag is off, so the mark found on the column below can only come from SheetAutoFit.
    SheetSetCell(ctx, book, 2, 3, 0, wide, false, false);
    SheetAutoFit(ctx, book, 2, 0);
    const auto& cols = book.workbook->sheet(1).columns();
    ASSERT_TRUE(cols.count(3));
    EXPECT_TRUE(cols.at(3).optimal);
    // The fitted width is the longest text's length plus one: 18 characters give 19.
    EXPECT_NEAR(book.workbook->sheet(1).effectiveWidth(3), wide.toString().size() + 1, 0.01);
    // A sheet number past the end throws here, whereas SheetSetCell passes over it silently.
    EXPECT_THROW(SheetAutoFit(ctx, book, 3, 0), OfficeError);
}

// Runs a whole report in both formats, in the order a report needs: take the sheets, fill them,
// delete the rest by number, save. Deleting earlier would shift the numbers that InsertSheetInDoc
// gave out.
TEST_F(OfficeOutput, AReportRunEndsInAFileOpenedForTheUser)
{
    for (int16_t kind : {1, 0}) {
        ctx.CurOfficeKind = kind;
        // Each run starts its own count. Left at 2 from the run before, the first sheet would be
        // taken as number 3.
        ctx.SheetsCount = 0;
        // No template lies in the folder, so the book starts with four default sheets.
        SheetOpenTemplate(ctx, ctx.ReportBook, 1);
        QString first = QStringLiteral("Glass");
        QString second = QStringLiteral("Profiles");
        const int16_t a = InsertSheetInDoc(ctx, ctx.ReportBook, first, QString());
        const int16_t b = InsertSheetInDoc(ctx, ctx.ReportBook, second, QString());
        QVariant head = QStringLiteral("Total");
        QVariant sum = 1500.75;
        SheetSetCell(ctx, ctx.ReportBook, a, 0, 0, head, true, false);
        SheetSetCell(ctx, ctx.ReportBook, b, 1, 2, sum, false, false);
        // Here a is 1 and b is 2, so the list is ;1;2; and the two unused default sheets go.
        SheetDeleteSheets(ctx, ctx.ReportBook, QStringLiteral(";%1;%2;").arg(a).arg(b));
        const QString path = LeaveWorkbookOpen(ctx, ctx.ReportBook, QStringLiteral("Report: week/12"));

        EXPECT_EQ(QFileInfo(path).dir().absolutePath(), QDir(ctx.reportsFolder).absolutePath());
        // The colon and the slash cannot stand in a file name, and each becomes an underscore.
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Report_ week_12") + workbookExtension(ctx));
        EXPECT_EQ(opener.opened.last(), path);
        QString error;
        const QJsonObject dump = vx::test::independentDump(kind ? vx::test::kXlsxDump : vx::test::kOdsDump, path, &error);
        const QJsonArray sheets = dump[QStringLiteral("sheets")].toArray();
        ASSERT_EQ(sheets.size(), 2) << error.toStdString();
        EXPECT_EQ(sheets[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Glass"));
        // Column 1, row 2 counted from 0 is B3 in the file.
        EXPECT_DOUBLE_EQ(sheets[1].toObject()[QStringLiteral("cells")].toObject()[QStringLiteral("B3")]
                             .toObject()[QStringLiteral("v")].toDouble(),
                         1500.75);

        // A second result never overwrites the first; switched off, nothing
        // opens. Either way the user is told where the file went.
        ctx.openResults = false;
        // Same book and same title again: the name is taken, so the new file gets (2) before its
        // extension.
        const QString again = LeaveWorkbookOpen(ctx, ctx.ReportBook, QStringLiteral("Report: week/12"));
        EXPECT_EQ(QFileInfo(again).fileName(), QStringLiteral("Report_ week_12 (2)") + workbookExtension(ctx));
        EXPECT_NE(opener.opened.last(), again);
        ctx.openResults = true;
        // Both results were reported in order, the unopened one as well. Only the last two entries
        // are compared, since the second round adds to the first one's.
        EXPECT_EQ(written.mid(written.size() - 2), (QStringList{path, again}));
    }
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(OfficeOutput, AnImportReadsCellsAndCommentsThenCloses)
{
    Workbook kits;
    vx::office::Sheet& s = kits.appendSheet(QStringLiteral("Kits"));
    s.setValue(0, 0, QStringLiteral("K-1"));
    // The sheet takes row before column, so this comment sits in B1 and is read below as column 1,
    // row 0.
    s.setComment(0, 1, QStringLiteral("first line\nsecond line"));
    s.setValue(1, 0, 2.5);
    for (const char* ext : {"xlsx", "ods"}) {
        const QString path = folder.filePath(QStringLiteral("kits.") + QLatin1String(ext));
        vx::office::saveWorkbook(kits, path);
        SheetBook book, document;
        SheetOpen(ctx, book, path, document);
        EXPECT_EQ(SheetGetCell(ctx, book, 1, 0, 0, false).toString(), QStringLiteral("K-1"));
        EXPECT_EQ(SheetGetCell(ctx, book, 1, 1, 0, true).toString(), QStringLiteral("first line\r\nsecond line"));
        EXPECT_DOUBLE_EQ(SheetGetCell(ctx, book, 1, 0, 1, false).toDouble(), 2.5);
        // Closing goes through the second object SheetOpen filled, not through the book the cells
        // were read from.
        DocClose(document);
        EXPECT_FALSE(document.isOpen());
    }
    // A legacy .csv in the code page the setting names.
    folder.writeFile(QStringLiteral("kits.csv"), "\xCA\xE8\xF2;1\r\n");
    // A .csv does not say how its bytes are encoded. The same file is read under two settings, and
    // the differing texts prove that the setting is used.
    ctx.legacyCodePage = QStringLiteral("windows-1251");
    SheetBook csv, csvDoc;
    SheetOpen(ctx, csv, folder.filePath(QStringLiteral("kits.csv")), csvDoc);
    EXPECT_EQ(SheetGetCell(ctx, csv, 1, 0, 0, false).toString(), QStringLiteral("Кит"));
    ctx.legacyCodePage = QStringLiteral("ISO-8859-1");
    SheetOpen(ctx, csv, folder.filePath(QStringLiteral("kits.csv")), csvDoc);
    EXPECT_EQ(SheetGetCell(ctx, csv, 1, 0, 0, false).toString(), QStringLiteral("Êèò"));

    SheetBook book, document;
    folder.writeFile(QStringLiteral("bad.xlsx"), "not a workbook");
    // Opening a damaged or absent file for import throws, unlike a damaged report template, which
    // only gives a message. The book must stay unset in both cases.
    EXPECT_THROW(SheetOpen(ctx, book, folder.filePath(QStringLiteral("bad.xlsx")), document), OfficeError);
    EXPECT_THROW(SheetOpen(ctx, book, folder.filePath(QStringLiteral("absent.ods")), document), OfficeError);
    EXPECT_FALSE(book.isOpen());
}

TEST_F(OfficeOutput, DocumentOperations)
{
    OfficeDocument none;
    // A document that was never created is an error, not an empty one to write into.
    EXPECT_THROW(DocInsertText(none, QStringLiteral("x"), 0), OfficeError);

    OfficeDocument doc = NewOfficeDocument();
    // The line break ends the paragraph, so the dump below finds Title alone as the first one.
    DocInsertText(doc, QStringLiteral("Title\r\n"), 0);
    auto table = doc.document->appendTable(2, 2);
    DocTableCellText(*table, 0, 0, QStringLiteral("top left"));
    DocTableCellText(*table, 1, 1, QStringLiteral("bottom right"));
    EXPECT_EQ(table->cellText(0, 0), QStringLiteral("top left"));
    EXPECT_EQ(table->cellText(1, 1), QStringLiteral("bottom right"));
    // The table is 2 by 2, so row 2 is just outside. The next call uses the largest 16-bit value,
    // where adding one to an index in that type would overflow.
    EXPECT_THROW(DocTableCellText(*table, 2, 0, QStringLiteral("x")), OfficeError);
    EXPECT_THROW(DocTableCellText(*table, 32767, 32767, QStringLiteral("x")), OfficeError);
    DocInsertText(doc, QStringLiteral("closing"), 0);

    // The same document object is saved in both formats, so saving must leave it usable.
    for (int16_t kind : {0, 1}) {
        ctx.CurOfficeKind = kind;
        const QString path = LeaveDocumentOpen(ctx, doc, QStringLiteral("Offer 7"));
        EXPECT_TRUE(path.endsWith(documentExtension(ctx)));
        EXPECT_EQ(opener.opened.last(), path);
        QString error;
        const QJsonObject dump = vx::test::independentDump(kind ? vx::test::kDocxDump : vx::test::kOdtDump, path, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        EXPECT_EQ(dump[QStringLiteral("paragraphs")].toArray()[0].toString(), QStringLiteral("Title"));
        // First table, second row, second cell: the text set at 1, 1 above.
        EXPECT_EQ(dump[QStringLiteral("tables")].toArray()[0].toArray()[1].toArray()[1].toString(),
                  QStringLiteral("bottom right"));
    }
    DocClose(doc);
    EXPECT_FALSE(doc.isOpen());
}

// The creation time in a finished file's properties comes from the program's
// clock.
TEST_F(OfficeOutput, FinishedFilesTakeTheirCreationTimeFromTheProgramClock)
{
    ctx.openResults = false;
    // A fixed UTC time, so the expected text needs no time zone conversion and does not depend on
    // when the test runs.
    ctx.now = [] { return QDateTime(QDate(2021, 6, 15), QTime(8, 30, 0), Qt::UTC); };
    SheetBook book = bookOf(1);
    OfficeDocument doc = NewOfficeDocument();
    DocInsertText(doc, QStringLiteral("x"), 0);
    // (.odt files are written without a metadata part.)
    const struct { int16_t kind; bool workbook; const char* part; } cases[] = {
        {1, true, "docProps/core.xml"}, {0, true, "meta.xml"}, {1, false, "docProps/core.xml"},
    };
    for (const auto& c : cases) {
        ctx.CurOfficeKind = c.kind;
        const QString path = c.workbook ? LeaveWorkbookOpen(ctx, book, QStringLiteral("Dated"))
                                        : LeaveDocumentOpen(ctx, doc, QStringLiteral("Dated"));
        // Reads the raw properties part from the package, because the time is not among the cells
        // or paragraphs.
        const QByteArray properties = vx::office::ZipReader(path).read(QString::fromLatin1(c.part));
        EXPECT_TRUE(properties.contains("2021-06-15T08:30:00Z")) << path.toStdString() << "\n" << properties.constData();
    }
}

// A number cell of an .ods shows its value in the user's form: the display
// text a reader takes as it stands carries the user's decimal separator,
// the value itself the file format's point.
TEST_F(OfficeOutput, OdsNumberCellsShowTheUsersDecimalSeparator)
{
    ctx.openResults = false;
    ctx.CurOfficeKind = 0;
    for (const QChar separator : {u',', u'.'}) {
        SCOPED_TRACE(QString(separator).toStdString());
        // Must be in force while the file is saved, since the display text is made then.
        vx::vb::setDecimalSeparatorOverride(separator);
        SheetBook book = bookOf(1);
        book.workbook->sheet(0).setValue(0, 0, 143.82);
        book.workbook->sheet(0).setValue(1, 0, -1.35);
        book.workbook->sheet(0).setValue(2, 0, 2310);
        const QString path = LeaveWorkbookOpen(ctx, book, QStringLiteral("Shown"));
        // Cleared before the checks, so the global override does not reach later tests.
        vx::vb::setDecimalSeparatorOverride(QChar());
        const QString content = QString::fromUtf8(vx::office::ZipReader(path).read(QStringLiteral("content.xml")));
        // Captures the stored value from the cell's attribute and the shown text from the
        // paragraph after it, so the two can be compared separately.
        const QRegularExpression cell(QStringLiteral("office:value=\"([^\"]*)\"[^>]*>\\s*<text:p>([^<]*)</text:p>"));
        QStringList values, shown;
        for (QRegularExpressionMatchIterator it = cell.globalMatch(content); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            values << m.captured(1);
            shown << m.captured(2);
        }
        EXPECT_EQ(values.join(u'|').toStdString(), "143.82|-1.35|2310");
        // Joining these pieces with the separator puts it where the decimals begin: a comma gives
        // 143,82|-1,35|2310. The whole number 2310 gets none.
        EXPECT_EQ(shown.join(u'|').toStdString(),
                  (QStringList{"143", "82|-1", "35|2310"}).join(separator).toStdString());
    }
}

TEST_F(OfficeOutput, TemplatesAreBuiltFromTheirSourcesIntoBothFormats)
{
    // Runs before the templates are installed, when the Config folder has none to offer.
    EXPECT_FALSE(LoadDocumentTemplate(ctx, QStringLiteral("Offers")).has_value()) << "a missing template is skipped";
    const QString config = folder.filePath(QStringLiteral("Config"));
    const QStringList written = InstallOfficeTemplates(vx::test::dataDir() + QStringLiteral("/templates"), config);
    // Two report workbooks, plus each document template in two formats.
    EXPECT_EQ(written.size(), 2 + 2 * documentTemplateNames().size());
    for (const QString& f : written)
        EXPECT_TRUE(QFileInfo(f).size() > 0) << f.toStdString();
    // The returned list names only files written now, so a second run gives an empty one. A
    // template the user has changed is not overwritten.
    EXPECT_TRUE(InstallOfficeTemplates(vx::test::dataDir() + QStringLiteral("/templates"), config).isEmpty())
        << "files already there are kept";

    for (int16_t kind : {0, 1}) {
        ctx.CurOfficeKind = kind;
        const auto offers = LoadDocumentTemplate(ctx, QStringLiteral("Offers"));
        ASSERT_TRUE(offers.has_value());
        EXPECT_TRUE(offers->plainText().startsWith(QStringLiteral("Offer"))) << offers->plainText().toStdString();
        SheetBook book;
        SheetOpenTemplate(ctx, book, 1);
        ASSERT_TRUE(book.isOpen());
        // The report sheets by short name, each at its default index.
        QStringList sheets;
        for (int i = 0; i < book.workbook->sheetCount(); ++i)
            sheets << book.workbook->sheet(i).name();
        EXPECT_EQ(sheets, (QStringList{"Mat", "PrCostS", "CutSch", "Glaz", "Spec", "Glass", "GlMat", "Ass", "Assaccs",
                                       "Arcs", "MedRes", "MatGrp", "Blind", "BlindAcc", "Mosq", "MosqAcc"}));
    }
    QString error;
    EXPECT_FALSE(vx::test::independentDump(vx::test::kXlsxDump, config + QStringLiteral("/Reports.xlsx"), &error).isEmpty())
        << error.toStdString();
    EXPECT_FALSE(vx::test::independentDump(vx::test::kOdtDump, config + QStringLiteral("/SchemeEnd.odt"), &error).isEmpty())
        << error.toStdString();
}

TEST(OfficeTemplateSources, ReadTheirFormatsAndNameBadLines)
{
    // In the source, # starts a comment, a bracketed name starts a sheet, a colon after the cell
    // writes text and an equals sign a number. Lines with @ format the cells of the current sheet.
    const Workbook book = workbookFromSource(QStringLiteral("# c\n[GlMat]\nA1: Glass\nB2= 12.5\n@bold A1:B1\n"
                                                            "@width B 20\n@merge A3:C3\n@format B2:B2 0.00\n[Two]\n"),
                                             QStringLiteral("t"));
    ASSERT_EQ(book.sheetCount(), 2);
    const auto& s = book.sheet(0);
    EXPECT_EQ(s.value(0, 0).toString(), QStringLiteral("Glass"));
    EXPECT_DOUBLE_EQ(s.value(1, 1).toDouble(), 12.5);
    // B1 has no value in the source. Making the range bold is enough to create the cell.
    EXPECT_TRUE(s.findCell(0, 1)->format.bold);
    EXPECT_DOUBLE_EQ(s.columns().at(1).width, 20);
    EXPECT_EQ(s.merges().size(), 1u);
    EXPECT_EQ(s.findCell(1, 1)->format.numberFormat, QStringLiteral("0.00"));

    // Each source breaks one rule: a cell before any sheet, a column out of range, an unreadable
    // line, an unknown directive, a repeated sheet name and a name with a forbidden character.
    // Lines count from 1 and include the good ones before the bad.
    const struct { const char* text; const char* line; } bad[] = {
        {"A1: before any sheet", "line 1"},
        {"[S]\n@bold A1:ZZZZ9", "line 2"},
        {"[S]\nrubbish", "line 2"},
        {"[S]\n@shine A1", "line 2"},
        {"[S]\n[S]", "line 2"},
        {"[bad/name]", "line 1"},
    };
    for (const auto& c : bad) {
        // The error's text has to be inspected, which EXPECT_THROW does not allow. A source that
        // is accepted reaches ADD_FAILURE.
        try {
            workbookFromSource(QString::fromUtf8(c.text), QStringLiteral("src"));
            ADD_FAILURE() << c.text;
        } catch (const OfficeError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.line))) << e.text().toStdString();
        }
    }

    const auto doc = documentFromSource(
        QStringLiteral("[margins 10 11 12 13]\n[center][b][size 14]Title\n\nBody\n[pagebreak]\nNext\n"), QStringLiteral("d"));
    EXPECT_EQ(doc.margins, (vx::office::PageMargins{10, 11, 12, 13}));
    // The empty source line survives as an empty paragraph, and the page break shows up as a form
    // feed after Body.
    EXPECT_EQ(doc.plainText(), QStringLiteral("Title\n\nBody\f\nNext"));
    // std::get throws if the first block is not a paragraph, so a wrong block type also fails the
    // test.
    const auto& title = std::get<vx::office::Paragraph>(doc.blocks()[0]);
    EXPECT_EQ(title.align, vx::office::ParagraphAlign::Center);
    EXPECT_TRUE(title.items[0].bold);
    EXPECT_DOUBLE_EQ(title.items[0].fontSizePt, 14);
    // An unknown tag is an error and is not kept as plain text.
    EXPECT_THROW(documentFromSource(QStringLiteral("ok\n[blink]x"), QStringLiteral("d")), OfficeError);
}

}  // namespace

namespace {

// A desktop with no application for the file's kind.
struct NoApplication : vx::sys::DesktopOpener {
    // Remembers each path it was asked for, which shows that the attempt was made although open
    // reports failure.
    QStringList asked;
    bool open(const QString& path) override
    {
        asked << path;
        return false;
    }
};

// A failed opening must not lose the result: the file stays on disk and a message names its path.
// It is no error for the log.
TEST_F(OfficeOutput, AResultNoApplicationOpensIsKeptAndTheUserToldWhere)
{
    NoApplication none;
    // Takes the place of the fixture's opener, which would only record.
    ctx.opener = &none;
    SheetBook book = bookOf(1);
    OfficeDocument doc = NewOfficeDocument();
    DocInsertText(doc, QStringLiteral("Text"), 0);
    // Braced initialisers run from left to right, so the workbook is finished first and shown[0]
    // belongs to it.
    const QString paths[] = {LeaveWorkbookOpen(ctx, book, QStringLiteral("Prices")),
                             LeaveDocumentOpen(ctx, doc, QStringLiteral("Offer"))};
    ASSERT_EQ(shown.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(QFileInfo(paths[i]).isFile()) << paths[i].toStdString();
        // The message gives the path with the platform's separators, so it is converted before the
        // comparison.
        EXPECT_TRUE(shown[i].contains(QDir::toNativeSeparators(paths[i]))) << shown[i].toStdString();
    }
    EXPECT_EQ(none.asked, QStringList(std::begin(paths), std::end(paths)));
    // The notice of a written file comes as well, whether or not the opening worked.
    EXPECT_EQ(written, QStringList(std::begin(paths), std::end(paths)));
    EXPECT_TRUE(logged.isEmpty());

    // An opener that learns of its failure later tells the user the same way.
    TellResultNotOpened(ctx, paths[0]);
    ASSERT_EQ(shown.size(), 3);
    // The late call must give the very same text as the immediate failure did for this path.
    EXPECT_EQ(shown[2], shown[0]);
}

}  // namespace
