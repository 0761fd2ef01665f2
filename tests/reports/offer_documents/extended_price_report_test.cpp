/*
 * Prints the extended price report for saved demo modules and reads the workbook back with an
 * independent reader, so that what is checked is the file itself. The fixture saves the modules
 * under a scheme of simple formulas, a test passes a selection such as "41(3,1)", and the cells
 * are compared with prices calculated here from the same records. Rows and columns count from 0:
 * the title is in row 0, the headings are in rows 3 and 4, modules start at row 5 and the total
 * follows the last of them. Further tests cover rounding, refused selections and data that cannot
 * be read.
 */
#include "reports/offer_documents/extended_price_report.h"

#include "common/office/office_output.h"
#include "formula/price_scheme.h"
#include "model/storage_fixtures.h"
#include "offers/offer_price_sheet.h"
#include "platform/vb/vb_number.h"
#include "pricing/prices/price_categories.h"
#include "support/independent_reader.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <array>

using namespace vx;
using reports::ExtendPriceResult;
using Status = reports::ExtendPriceResult::Status;

namespace {

// The demo offer 41 (modules 1, 2, 3 with counts 1, 2, 3) saved, and an
// office context writing into a folder of its own.
struct ExtendFixture : test::StorageFixture {
    test::DemoOffer o = test::demoOffer();
    common::OfficeContext office;
    // Text number n comes out as "R" and the number, so a heading can be checked by its number in
    // any language. Tests change office after this line and expect the report to follow, as with
    // CurOfficeKind.
    reports::ExtendPriceContext report{office, *offers, [](int n) { return QStringLiteral("R%1").arg(n); },
                                    [this](const model::LogLine& l) { lines << l; }, u'.'};

    // The change runs after the default formulas are set and before the modules are saved, so a
    // test can replace any formula and still have it in the stored offer.
    explicit ExtendFixture(const std::function<void(test::DemoOffer&)>& change = {})
    {
        vb::setDecimalSeparatorOverride(u'.');
        o.scheme.Const.Mat = QStringLiteral("MAT+LT*2");
        o.scheme.Const.Labour = QStringLiteral("LT*3");
        o.scheme.Glaz.Mont = QStringLiteral("M2*7");
        o.scheme.Blind.Mat = QStringLiteral("BL*1.5");
        o.scheme.Mosq.Labour = QStringLiteral("MOS*1.5");
        o.scheme.Sill.Mat = QStringLiteral("SILL*2");
        o.scheme.Hardware.Mat = QStringLiteral("HW");
        if (change)
            change(o);
        for (const auto& m : o.modules) {
            // Modul_save works on the module that is open, so each one is opened first. A failure
            // is added without stopping, because the ASSERT macros return from the function and
            // cannot be used in a constructor.
            openInMemory(m, o);
            if (!model::Modul_save(ctx, s))
                ADD_FAILURE() << "the demo module was not saved";
        }
        // Drops whatever saving the modules logged, so that tests can demand an empty log or
        // exactly one line from the report alone.
        lines.clear();
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        office.programFolder = dir.filePath(QStringLiteral("Program"));
        office.openResults = false;
    }
    ~ExtendFixture() { vb::setDecimalSeparatorOverride(QChar()); }

    QStringList reports() const
    {
        // A folder that does not exist gives an empty list too, so this also holds when the report
        // never created it.
        return QDir(office.reportsFolder).entryList(QDir::Files);
    }
    QString logText() const
    {
        QStringList t;
        for (const auto& l : lines)
            t << l.text;
        return t.join(u'\n');
    }
};

// Turns zero-based indices into a cell name. Column letters have no zero digit, hence the c - 1 in
// both steps: column 25 gives Z, column 26 gives AA, and column 30, the last of the sheet, gives
// AE.
QString cellName(int column, int row)
{
    QString s;
    int c = column + 1;
    while (c) {
        const int r = (c - 1) % 26;
        s.prepend(QChar(u'A' + r));
        c = (c - 1) / 26;
    }
    return s + QString::number(row + 1);
}

// The one sheet of a workbook as the independent readers see it.
struct Sheet {
    QJsonObject cells;
    // A missing cell gives an invalid QVariant, which tells it apart from a cell holding 0.
    // number() and text() lose that difference: they return 0 and an empty string for a missing
    // cell.
    QVariant at(int column, int row) const
    {
        const QJsonValue v = cells.value(cellName(column, row)).toObject().value(QStringLiteral("v"));
        return v.isUndefined() ? QVariant() : v.toVariant();
    }
    double number(int column, int row) const { return at(column, row).toDouble(); }
    QString text(int column, int row) const { return at(column, row).toString(); }
};

// kind has the meaning of CurOfficeKind: 0 reads ods, anything else xlsx. With no sheet in the
// dump the result is an empty Sheet, so the caller's checks fail instead of indexing an empty
// array.
Sheet readBack(int16_t kind, const QString& path)
{
    QString error;
    const QJsonObject dump = test::independentDump(kind ? test::kXlsxDump : test::kOdsDump, path, &error);
    const QJsonArray sheets = dump.value(QStringLiteral("sheets")).toArray();
    EXPECT_EQ(sheets.size(), 1) << error.toStdString();
    if (sheets.isEmpty())
        return {};
    EXPECT_EQ(sheets[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Modules_Price"));
    return {sheets[0].toObject().value(QStringLiteral("cells")).toObject()};
}

// The 28 values of a module, per piece, in the sheet's column order.
std::array<double, 28> perPiece(const pricing::Price_Scheme& s)
{
    // Seven groups of four: material, labour, mounting, profit. The own values of the blinds form
    // a group of their own after the blinds, so value v of group g belongs in column 3 + g * 4 +
    // v.
    return {s.Const.MatVal,     s.Const.LabourVal,     s.Const.MontVal,     s.Const.ProfitVal,
            s.Hardware.MatVal,  s.Hardware.LabourVal,  s.Hardware.MontVal,  s.Hardware.ProfitVal,
            s.Glaz.MatVal,      s.Glaz.LabourVal,      s.Glaz.MontVal,      s.Glaz.ProfitVal,
            s.Blind.MatVal,     s.Blind.LabourVal,     s.Blind.MontVal,     s.Blind.ProfitVal,
            s.Blind.OwnMatVal,  s.Blind.OwnLabourVal,  s.Blind.OwnMontVal,  s.Blind.OwnProfitVal,
            s.Mosq.MatVal,      s.Mosq.LabourVal,      s.Mosq.MontVal,      s.Mosq.ProfitVal,
            s.Sill.MatVal,      s.Sill.LabourVal,      s.Sill.MontVal,      s.Sill.ProfitVal};
}

}  // namespace

TEST(ExtendedPriceReport, LayoutReadBackInBothFormats)
{
    // All of offer 41, then two of its modules out of order, then a list
    // with an empty entry and a module the offer lacks.
    const QString selection = QStringLiteral("41; 41(3,1);41(2,,9)");
    // Pairs of module and count. "41" gives 1, 2, 3; "41(3,1)" keeps the order as written; in
    // "41(2,,9)" the empty entry becomes module 0 and the unknown 9 stays, both with count 0.
    const QList<QPair<int32_t, int>> rows = {{1, 1}, {2, 2}, {3, 3}, {3, 3}, {1, 1}, {2, 2}, {0, 0}, {9, 0}};
    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(kind ? "xlsx" : "ods");
        ExtendFixture f;
        f.office.CurOfficeKind = kind;
        const ExtendPriceResult r = reports::Print_ExtendPrice_Report(f.report, selection);
        ASSERT_EQ(r.status, Status::Written) << f.logText().toStdString();
        EXPECT_EQ(r.moduleRows, rows.size());
        EXPECT_TRUE(f.lines.isEmpty()) << f.logText().toStdString();
        ASSERT_TRUE(QFileInfo::exists(r.workbookPath));
        EXPECT_TRUE(r.workbookPath.endsWith(kind ? QStringLiteral(".xlsx") : QStringLiteral(".ods")));
        const Sheet sheet = readBack(kind, r.workbookPath);

        // The title keeps the selection as passed, blanks included.
        EXPECT_EQ(sheet.text(0, 0), QStringLiteral("R331  ") + selection);
        for (int row : {1, 2})
            for (int c = 0; c < 31; ++c)
                EXPECT_FALSE(sheet.at(c, row).isValid()) << row << ' ' << c;
        // Text numbers of the group headings, in the same order as the groups in perPiece();
        // values holds those of the four columns inside a group.
        const int groups[] = {308, 314, 315, 310, 340, 320, 295};
        const int values[] = {309, 311, 307, 312};
        EXPECT_EQ(sheet.text(0, 4), QStringLiteral("R335"));
        EXPECT_EQ(sheet.text(1, 4), QStringLiteral("R336"));
        EXPECT_EQ(sheet.text(2, 4), QStringLiteral("R337"));
        for (int g = 0; g < 7; ++g) {
            for (int v = 0; v < 4; ++v) {
                // The group heading is repeated over each of its four columns, not written once
                // for the group.
                EXPECT_EQ(sheet.text(3 + g * 4 + v, 3), QStringLiteral("R%1").arg(groups[g]));
                EXPECT_EQ(sheet.text(3 + g * 4 + v, 4), QStringLiteral("R%1").arg(values[v]));
            }
        }

        // Each module's values from its own record, times its count.
        std::array<double, 28> totals{};
        for (int i = 0; i < rows.size(); ++i) {
            const int row = 5 + i;
            const auto [modul, count] = rows[i];
            SCOPED_TRACE(row);
            EXPECT_EQ(sheet.number(0, row), 41);
            EXPECT_EQ(sheet.number(1, row), modul);
            EXPECT_EQ(sheet.number(2, row), count);
            std::array<double, 28> expected{};
            // Modules 0 and 9 have no record in o.modules, so they must not be looked up; their 28
            // values are expected to be 0.
            if (count > 0) {
                // A copy, because Calc_TpM writes its results into the scheme it is given and the
                // next row needs the formulas untouched.
                pricing::Price_Scheme s = f.o.scheme;
                ASSERT_TRUE(pricing::Calc_TpM(s, pricing::moduleQuantities(f.o.modules[modul - 1].record), u'.').ok);
                expected = perPiece(s);
            }
            for (int c = 0; c < 28; ++c) {
                // The count is multiplied in before rounding, and the rounded cell is what goes
                // into the total.
                const double v = vb::Round(count * expected[size_t(c)], 2);
                EXPECT_NEAR(sheet.number(3 + c, row), v, 1e-9) << "column " << 3 + c;
                totals[size_t(c)] += v;
            }
        }
        const int totalRow = 5 + int(rows.size());
        EXPECT_EQ(sheet.text(0, totalRow), QStringLiteral("R338"));
        EXPECT_FALSE(sheet.at(1, totalRow).isValid());
        EXPECT_FALSE(sheet.at(2, totalRow).isValid());
        for (int c = 0; c < 28; ++c)
            EXPECT_NEAR(sheet.number(3 + c, totalRow), vb::Round(totals[size_t(c)], 2), 1e-9) << "column " << 3 + c;
        // Keeps the comparison from passing on a sheet of zeros.
        EXPECT_GT(sheet.number(3, totalRow), 0);
        EXPECT_FALSE(sheet.at(0, totalRow + 1).isValid());
    }
}

TEST(ExtendedPriceReport, TotalsOfAWholeOfferEqualTheOfferWindowsPrices)
{
    ExtendFixture f;
    const ExtendPriceResult r = reports::Print_ExtendPrice_Report(f.report, QStringLiteral("41"));
    ASSERT_EQ(r.status, Status::Written) << f.logText().toStdString();
    const Sheet sheet = readBack(1, r.workbookPath);

    // The offer window prices the count-weighted sums of the same modules:
    // with formulas linear in the quantities, as the fixture's are, the sums
    // of the modules' values are its values.
    offers::SheetContext sheetCtx;
    sheetCtx.offersDb = f.offers.get();
    sheetCtx.langText = [](const QString&, int) { return QString(); };
    sheetCtx.log = [](const QString&, int32_t) {};
    offers::OfferPriceSheet shown;
    // Offerta_Show_Price fills the values into this copy, from which perPiece() then reads them.
    model::OfferPriceScheme scheme = f.o.scheme;
    ASSERT_TRUE(offers::Offerta_Show_Price(sheetCtx, 41, f.o.offer, scheme, shown));
    const std::array<double, 28> window = perPiece(scheme);
    // Modules 1, 2 and 3 take rows 5 to 7, so the total is in row 8.
    const int totalRow = 8;
    ASSERT_EQ(sheet.text(0, totalRow), QStringLiteral("R338"));
    int priced = 0;
    for (int c = 0; c < 28; ++c) {
        // Each of three cells is rounded to the cent before the sum.
        EXPECT_NEAR(sheet.number(3 + c, totalRow), window[size_t(c)], 0.015 + 1e-9) << "column " << 3 + c;
        priced += window[size_t(c)] != 0;
    }
    // Values of 0 on both sides would agree without proving anything, so at least 8 of the 28 must
    // be priced.
    EXPECT_GE(priced, 8);
}

TEST(ExtendedPriceReport, CellsAreRoundedHalfToEvenAndTotalsSumTheCells)
{
    ExtendFixture f([](test::DemoOffer& o) {
        // 10.125 is exact in binary, so its multiples by 1 and 3 are true ties. Without tax and
        // profit the material cell is just the count times this number.
        o.scheme.Const.Mat = QStringLiteral("10.125");
        o.scheme.Const.Tax = 0;
        o.scheme.Const.Profit = QStringLiteral("0");
    });
    // Counts 1, 2 and 3; the same module twice counts twice.
    const ExtendPriceResult r = reports::Print_ExtendPrice_Report(f.report, QStringLiteral("41(1,3,2,3)"));
    ASSERT_EQ(r.status, Status::Written) << f.logText().toStdString();
    const Sheet sheet = readBack(1, r.workbookPath);
    // 10.125 goes down to the even 10.12, while 3 * 10.125 = 30.375 goes up to the even 30.38.
    EXPECT_DOUBLE_EQ(sheet.number(3, 5), 10.12);
    EXPECT_DOUBLE_EQ(sheet.number(3, 6), 30.38);
    EXPECT_DOUBLE_EQ(sheet.number(3, 7), 20.25);
    EXPECT_DOUBLE_EQ(sheet.number(3, 8), 30.38);
    EXPECT_EQ(sheet.text(0, 9), QStringLiteral("R338"));
    // The rounded cells add up to 10.12 + 30.38 + 20.25 + 30.38 = 91.13. Rounding the exact sum,
    // 91.125, would give 91.12.
    EXPECT_DOUBLE_EQ(sheet.number(3, 9), 91.13);
}

TEST(ExtendedPriceReport, ABadSelectionIsRefusedBeforeAnySheetAndABlankOneDoesNothing)
{
    struct Case {
        const char* selection;
        Status status;
        const char* named;  // the element the log line names; null: nothing logged
    };
    // In the first case a valid "41" stands before the bad element and still nothing is written,
    // so the whole selection is checked first. The second shows that elements are split at the
    // semicolon even inside an open bracket: the element named is "41(1,2".
    const Case cases[] = {
        {"41;41(", Status::Refused, "\"41(\""},
        {"41(1,2;41", Status::Refused, "\"41(1,2\""},
        {"41;x(1)", Status::Refused, "\"x(1)\""},
        {"41;4x", Status::Refused, "\"4x\""},
        {"", Status::Nothing, nullptr},
        {"   ", Status::Nothing, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        ExtendFixture f;
        const ExtendPriceResult r = reports::Print_ExtendPrice_Report(f.report, QString::fromLatin1(c.selection));
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.workbookPath.isEmpty());
        EXPECT_TRUE(f.reports().isEmpty()) << f.reports().join(u' ').toStdString();
        if (!c.named) {
            EXPECT_TRUE(f.lines.isEmpty());
            continue;
        }
        ASSERT_EQ(f.lines.size(), 1);
        EXPECT_TRUE(f.lines[0].text.startsWith(QStringLiteral("Error Print_ExtendPrice_Report:  - ")));
        EXPECT_TRUE(f.lines[0].text.contains(QLatin1String(c.named))) << f.lines[0].text.toStdString();
        EXPECT_EQ(f.lines[0].code, 0);
    }
}

TEST(ExtendedPriceReport, APriceThatDoesNotReadAndAFailureAreReportedToTheCaller)
{
    {
        SCOPED_TRACE("a module whose price column is empty: its row from what was read, the rest goes on");
        ExtendFixture f;
        // The empty price affects module 2 only: its row shows count 0, module 3 keeps its count
        // of 3, and the total row is still written.
        f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Gl_packed_price = NULL WHERE Modul_id = 2"));
        const ExtendPriceResult r = reports::Print_ExtendPrice_Report(f.report, QStringLiteral("41"));
        EXPECT_EQ(r.status, Status::Incomplete);
        EXPECT_EQ(r.moduleRows, 3);
        ASSERT_EQ(f.lines.size(), 1);
        const Sheet sheet = readBack(1, r.workbookPath);
        EXPECT_EQ(sheet.number(2, 6), 0);
        EXPECT_EQ(sheet.number(2, 7), 3);
        EXPECT_EQ(sheet.text(0, 8), QStringLiteral("R338"));
    }
    {
        SCOPED_TRACE("the module list of an offer cannot be read: the rows before it stay, no total row");
        ExtendFixture f;
        f.offers->execute(QStringLiteral("ALTER TABLE Modul_propertis RENAME TO Modul_propertis_gone"));
        // "41(1)" names its module itself, so its row is written without the module list. The
        // plain "41" after it needs that list and fails there, leaving a workbook with one row.
        const ExtendPriceResult r = reports::Print_ExtendPrice_Report(f.report, QStringLiteral("41(1);41"));
        EXPECT_EQ(r.status, Status::Failed);
        EXPECT_EQ(r.moduleRows, 1);
        EXPECT_TRUE(f.logText().contains(QStringLiteral("Error Print_ExtendPrice_Report:  - "))) << f.logText().toStdString();
        ASSERT_TRUE(QFileInfo::exists(r.workbookPath));
        const Sheet sheet = readBack(1, r.workbookPath);
        EXPECT_EQ(sheet.number(1, 5), 1);
        EXPECT_FALSE(sheet.at(0, 6).isValid());
    }
}
