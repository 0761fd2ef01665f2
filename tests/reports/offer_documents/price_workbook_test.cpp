/*
 * Checks the price workbook that Print_Price_Report writes, in both office formats, by reading the
 * finished file back with a separate reader and comparing single cells and whole rows. Each test
 * fills a fresh fixture's offer database with an offer, its modules and their charges, calls run()
 * and then inspects the returned status, the logged lines and the sheets. The offer has to be
 * stored with its price scheme before the run, because the report takes the formulas from the
 * offer's Variables text. Expected amounts are worked out in the tests from the same small inputs,
 * so a change to a scheme formula or a row position shows up in several places at once.
 */
#include "reports/offer_documents/price_workbook.h"

#include "common/key_value_text.h"
#include "common/offer_record.h"
#include "formula/price_scheme.h"
#include "model/storage_fixtures.h"
#include "platform/vb/vb_number.h"
#include "support/independent_reader.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

// A namespace of its own: the tests of this folder share one unity batch.
namespace price_workbook_test {

using namespace vx;
using reports::PriceWorkbookResult;
using Status = reports::PriceWorkbookResult::Status;

namespace {

// A cell as the independent reader gives it: a number, a text, or nothing.
struct Sheet {
    QString name;
    // Keyed by address such as "B5"; each entry is an object that holds the cell's value under
    // "v". Cells without content have no entry.
    QJsonObject cells;
    // A missing address gives an undefined value, which text() turns into an empty string and
    // number() into 0. Neither can tell a missing cell from a blank or a zero one; row() can,
    // because it leaves missing cells out.
    QJsonValue at(const QString& address) const { return cells.value(address).toObject().value(QStringLiteral("v")); }
    QString text(const QString& address) const { return at(address).toString(); }
    double number(const QString& address) const { return at(address).toDouble(); }
    bool empty(const QString& address) const { return !cells.contains(address); }
    // Every cell of a 1-based row.
    QStringList row(int r) const
    {
        // The result has the form "A5=T308", "B5=25", so one comparison covers which cells exist
        // as well as what they hold. Columns A to G are scanned, and a missing cell adds no entry:
        // a row with no cells there gives an empty list.
        QStringList out;
        for (char c = 'A'; c <= 'G'; ++c) {
            const QString a = QString(QLatin1Char(c)) + QString::number(r);
            if (!cells.contains(a))
                continue;
            // Numbers go through QString::number with its default six significant digits. Expected
            // values have to be formatted the same way, which is why the tests build them with
            // QString::number too.
            const QJsonValue v = at(a);
            out << a + u'=' + (v.isDouble() ? QString::number(v.toDouble()) : v.toString());
        }
        return out;
    }
};

// Adds a reports folder, an office context and a set of insert helpers to the storage fixture. The
// callbacks set up here and in run() capture this, so the object must stay where it was built.
struct PriceBookFixture : test::StorageFixture {
    common::OfficeContext office;
    common::OfferRecord offerRec;
    QList<std::pair<QString, int32_t>> officeErrors;
    // Borrowed, not owned: a test that sets it keeps the database alive until run() has returned.
    // It stays null where all charges are in the base currency.
    db::Database* config = nullptr;  // the currencies' relations

    PriceBookFixture()
    {
        // The folder lies inside the fixture's own directory and is created up front, so that
        // reportFiles() lists just what this fixture's runs have written.
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        QDir().mkpath(office.reportsFolder);
        office.openResults = false;
        // Errors and messages to the user land in one list, messages with the code -1, so a single
        // isEmpty() check proves that neither was raised.
        office.logError = [this](const QString& m, int32_t code) { officeErrors.append({m, code}); };
        office.showMessage = [this](const QString& m) { officeErrors.append({m, -1}); };
    }

    // The scheme every test offer carries: construction material, labour
    // by length and a profit of 10 %, glass and hardware at their prices.
    static pricing::Price_Scheme scheme()
    {
        // Groups without a formula here come out as zero rows. MAT already contains the glass, so
        // glass counts in the construction group and again under glazing: profiles 10 and glass 5
        // give a material of 15 and a glazing row of 5.
        pricing::Price_Scheme s;
        s.Name = QStringLiteral("Test");
        s.Const.Mat = QStringLiteral("MAT");
        s.Const.Labour = QStringLiteral("LT*2");
        s.Const.Profit = QStringLiteral("10");
        s.Glaz.Mat = QStringLiteral("G");
        s.Hardware.Mat = QStringLiteral("HW");
        return s;
    }

    // addMoney is a QVariant so that a test can store NULL. extraKeys is appended as it stands to
    // the scheme's key text, so it has to begin with a line break or its first key would run into
    // the last one before it.
    void addOffer(int32_t id, const QVariant& addMoney, const QString& extraKeys = QString())
    {
        // The scheme is stored the way an offer carries it, as keys in the Variables text; there
        // is no separate table for it in these tests.
        const QString vars = common::VarSetAll(pricing::offerCopyPairs(scheme()), QString()) + extraKeys;
        offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Add_money, Variables) VALUES (?, ?, ?)"),
                        {id, addMoney, vars});
    }
    // The amounts are for one piece. The count multiplies them on the offer's sheet, not on the
    // module sheets. Hardware, own glass and sill values have no parameter and are passed as keys
    // in vars.
    void addModule(int32_t offer, int32_t modul, int count, double addMoney, double pr, double prb, double g,
                   double l, const QString& vars = QString())
    {
        offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, Modul_Count, Add_money, "
                                       "Base_profiles_price, Base_profiles_brack, Gl_packed_price, l, Variables) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {offer, modul, count, addMoney, pr, prb, g, l, vars});
    }
    // A modul of 0 makes it a charge of the offer itself. The money column is left unset, so the
    // price counts as being in the base currency.
    void addCharge(int32_t offer, int32_t modul, const QString& id, const QVariant& price)
    {
        offers->execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, Price) VALUES (?, ?, ?, ?)"),
                        {offer, modul, id, price});
    }

    // A kind of 1 gives an .xlsx file and 0 an .ods file. The status, the path and the gathered
    // log lines are all a test needs to judge the run.
    PriceWorkbookResult run(int32_t offerId, int16_t kind)
    {
        office.CurOfficeKind = kind;
        reports::PriceWorkbookContext ctx(*offers, office);
        // Each caption becomes "T" and its text number, so the tests check which text was asked
        // for and not its wording. A caption joined from two texts reads "T315T355". Any form
        // other than Print_Rep gets an empty text, which would show up as a missing caption.
        ctx.langText = [](const QString& form, int n) { return form == QLatin1String("Print_Rep") ? QStringLiteral("T%1").arg(n) : QString(); };
        ctx.CurrencyText = QStringLiteral("EUR");
        // The run fills the fixture's record from the stored offer, so a test can look at it
        // afterwards.
        ctx.offerRec = &offerRec;
        ctx.config = config;
        ctx.log = [this](const model::LogLine& l) { lines << l; };
        return reports::Print_Price_Report(ctx, offerId);
    }

    QStringList reportFiles() const { return QDir(office.reportsFolder).entryList(QDir::Files); }

    // The workbook read back by openpyxl (.xlsx) or odfpy (.ods).
    static QList<Sheet> readBack(const QString& path)
    {
        // The file type picks the script. A failed read is reported with EXPECT, since gtest's
        // ASSERT macros cannot be used in a function that returns a value; the list is then empty,
        // and most callers stop at their own size check.
        QString error;
        const char* script = path.endsWith(QLatin1String(".xlsx")) ? test::kXlsxDump : test::kOdsDump;
        const QJsonObject dump = test::independentDump(script, path, &error);
        EXPECT_FALSE(dump.isEmpty()) << error.toStdString();
        QList<Sheet> out;
        for (const QJsonValue& s : dump.value(QStringLiteral("sheets")).toArray())
            out << Sheet{s.toObject().value(QStringLiteral("name")).toString(),
                         s.toObject().value(QStringLiteral("cells")).toObject()};
        return out;
    }
};

const int16_t kKinds[] = {1, 0};  // .xlsx, .ods

}  // namespace

// Two modules (counts 2 and 3), the first with additional costs, no offer
// charges, no correction, no earnest.
TEST(PriceWorkbook, LayoutOfTheThreeSheets)
{
    for (int16_t kind : kKinds) {
        SCOPED_TRACE(kind);
        // A new fixture for each kind keeps the second run from meeting the ids and the report
        // file of the first.
        PriceBookFixture f;
        f.addOffer(7, 0);
        // The two prices of 1.004 are chosen for rounding: alone each prints as 1, together as
        // 2.01. The count of 2 must leave this module's own blocks unchanged and double its share
        // on the offer's sheet.
        f.addModule(7, 1, 2, 15, 1.004, 1.004, 20, 3,
                    QStringLiteral("\r\nModul_Hardware_price=4\r\nModul_Gl_packedOwn_Total=6\r\nModul_N_Sill=1\r\n"
                                   "Modul_Lt_Sill=1.2\r\nModul_L_FlyBeam_SLM=0.5\r\n"));
        f.addModule(7, 2, 3, 0, 10, 1, 0, 2, QStringLiteral("\r\nModul_N_Sill=2\r\nModul_Lt_Sill=0.8\r\n"));
        // Three charges of 5 match the stored Add_money of 15, so here the stored and the listed
        // sums agree.
        for (const char* id : {"Transport", "Mounting", "Crane"})
            f.addCharge(7, 1, QString::fromLatin1(id), 5);
        // Charges the stored extra money (0) leaves out: listed and counted,
        // as every document prints them.
        f.addCharge(7, 2, QStringLiteral("Lifting"), 99);
        f.addCharge(7, 0, QStringLiteral("Parking"), 99);

        const auto r = f.run(7, kind);
        ASSERT_EQ(r.status, Status::Written);
        // A run that ends as Written leaves the log empty; a logged line belongs to an incomplete
        // or failed one.
        EXPECT_TRUE(f.lines.isEmpty());
        EXPECT_TRUE(f.officeErrors.isEmpty());
        EXPECT_TRUE(r.path.endsWith(kind ? QLatin1String(".xlsx") : QLatin1String(".ods")));
        const QList<Sheet> sheets = PriceBookFixture::readBack(r.path);
        ASSERT_EQ(sheets.size(), 3);
        EXPECT_EQ(sheets[0].name, QStringLiteral("Modules_Price"));
        EXPECT_EQ(sheets[1].name, QStringLiteral("Modules_Info"));
        EXPECT_EQ(sheets[2].name, QStringLiteral("Price"));

        // Module 1: MAT = PR + HW + G = 25.004 (profiles and glass in), LT 3.
        const double const1 = (25.004 + 6) * 1.1;
        const double total1 = const1 + 20 + 6 + 4;  // Const, Glaz, Glaz own, Hardware
        const Sheet& mp = sheets[0];
        EXPECT_EQ(mp.row(1), QStringList{QStringLiteral("A1=T3317")});
        EXPECT_TRUE(mp.row(2).isEmpty());
        EXPECT_EQ(mp.row(3), (QStringList{"A3=T146 1", "B3=T325 2"}));
        EXPECT_EQ(mp.row(4), (QStringList{"B4=T309", "C4=T311", "D4=T307", "E4=T312", "F4=T138"}));
        // Material 25.004 prints as 25, labour is 3 x 2 = 6, and the profit is 10 % of 31.004,
        // printed as 3.1. The total 34.1044 is rounded from the unrounded parts and prints as
        // 34.1.
        EXPECT_EQ(mp.row(5), (QStringList{"A5=T308", "B5=25", "C5=6", "D5=0", "E5=3.1", "F5=" + QString::number(vb::Round(const1, 2)), "G5=EUR"}));
        EXPECT_EQ(mp.row(6), (QStringList{"A6=T315", "B6=20", "C6=0", "D6=0", "E6=0", "F6=20", "G6=EUR"}));
        // Own glass comes as a finished total from its key, so it fills the total column and
        // leaves the four component columns at 0.
        EXPECT_EQ(mp.row(7), (QStringList{"A7=T315T355", "B7=0", "C7=0", "D7=0", "E7=0", "F7=6", "G7=EUR"}));
        EXPECT_EQ(mp.text(QStringLiteral("A8")), QStringLiteral("T314"));
        EXPECT_EQ(mp.text(QStringLiteral("A9")), QStringLiteral("T316"));
        EXPECT_EQ(mp.text(QStringLiteral("A10")), QStringLiteral("T316T355"));
        EXPECT_EQ(mp.text(QStringLiteral("A11")), QStringLiteral("T310"));
        EXPECT_EQ(mp.text(QStringLiteral("A12")), QStringLiteral("T340"));
        EXPECT_EQ(mp.text(QStringLiteral("A13")), QStringLiteral("T295"));
        EXPECT_EQ(mp.text(QStringLiteral("A14")), QStringLiteral("T295T355"));
        EXPECT_EQ(mp.text(QStringLiteral("A15")), QStringLiteral("T257"));
        // The ten group rows 5 to 14 end here: 34.1044 + 20 + 6 + 4 = 64.1044, printed as 64.1.
        // With the costs of 15 the closing row 20 shows 79.1, still for one piece.
        EXPECT_DOUBLE_EQ(mp.number(QStringLiteral("F15")), vb::Round(total1, 2));
        // Additional costs: an empty row, the three listed, then the total
        // with the module's Add_money (not the listed prices).
        EXPECT_TRUE(mp.row(16).isEmpty());
        EXPECT_EQ(mp.row(17), (QStringList{"A17=Transport", "F17=5", "G17=EUR"}));
        EXPECT_EQ(mp.row(19), (QStringList{"A19=Crane", "F19=5", "G19=EUR"}));
        EXPECT_EQ(mp.row(20), (QStringList{"A20=T142", "F20=" + QString::number(vb::Round(total1 + 15, 2)), "G20=EUR"}));
        // Module 2 starts two rows below, its charge after an empty row.
        const double total2 = (10 + 2 * 2) * 1.1;  // Const: MAT 10 and LT 2
        EXPECT_TRUE(mp.row(21).isEmpty());
        EXPECT_EQ(mp.row(22), (QStringList{"A22=T146 2", "B22=T325 3"}));
        EXPECT_EQ(mp.text(QStringLiteral("A34")), QStringLiteral("T257"));
        EXPECT_TRUE(mp.row(35).isEmpty());
        EXPECT_EQ(mp.row(36), (QStringList{"A36=Lifting", "F36=99", "G36=EUR"}));
        // The stored Add_money of this module is 0, yet the listed 99 is in its total: (10 + 4) x
        // 1.1 = 15.4, plus 99 gives 114.4.
        EXPECT_EQ(mp.row(37), (QStringList{"A37=T142", "F37=" + QString::number(vb::Round(total2 + 99, 2)), "G37=EUR"}));
        // After the last module nothing more may follow on this sheet.
        for (int r = 38; r <= 40; ++r)
            EXPECT_TRUE(mp.row(r).isEmpty()) << r;

        const Sheet& mi = sheets[1];
        EXPECT_EQ(mi.row(1), QStringList{QStringLiteral("A1=T3327")});
        EXPECT_TRUE(mi.row(2).isEmpty() && mi.row(3).isEmpty());
        EXPECT_EQ(mi.row(4), (QStringList{"A4=T146 1", "B4=T325 2"}));
        EXPECT_EQ(mi.row(5), (QStringList{"B5=T317", "C5=T318", "D5=T138"}));
        // 1.004 and 1.004: each cell rounds to 1, their sum from the unrounded values to 2.01.
        EXPECT_EQ(mi.row(6), (QStringList{"A6=T149", "B6=1", "C6=1", "D6=2.01", "E6=EUR"}));
        EXPECT_EQ(mi.row(7), (QStringList{"A7=T153", "B7=20", "C7=0", "D7=20", "E7=EUR"}));
        EXPECT_EQ(mi.text(QStringLiteral("A8")), QStringLiteral("T153T355"));
        // Prices from the columns and keys: 1.004 + 20 + 4 = 25.004 prints as 25, and with the
        // 1.004 of the second column 26.008 prints as 26.01. Own glass is not part of this sum.
        EXPECT_EQ(mi.row(17), (QStringList{"A17=T142", "B17=25", "C17=1", "D17=26.01", "E17=EUR"}));
        EXPECT_TRUE(mi.row(18).isEmpty());
        EXPECT_EQ(mi.row(19), (QStringList{"B19=T324", "C19=T323", "D19=T138"}));
        EXPECT_EQ(mi.row(20), (QStringList{"A20=T322", "B20=0", "C20=0", "D20=0", "E20=m2"}));
        EXPECT_EQ(mi.row(22), (QStringList{"B22=T325", "D22=T322"}));
        EXPECT_EQ(mi.row(31), (QStringList{"A31=T356", "B31=1", "C31=n", "D31=1.2", "E31=m"}));
        EXPECT_EQ(mi.row(33), (QStringList{"A33=T327", "B33=0", "C33=n"}));
        EXPECT_TRUE(mi.row(38).isEmpty());
        EXPECT_EQ(mi.row(39), (QStringList{"A39=T329", "B39=3", "C39=m"}));
        EXPECT_EQ(mi.text(QStringLiteral("A42")), QStringLiteral("T329"));
        EXPECT_EQ(mi.text(QStringLiteral("A43")), QStringLiteral("T341"));
        EXPECT_EQ(mi.row(48), (QStringList{"A48=T341", "B48=0.5", "C48=m"}));
        EXPECT_TRUE(mi.row(49).isEmpty() && mi.row(50).isEmpty());
        // A module's block here has a fixed height of 47 rows, whatever charges it has: the first
        // starts in row 4, the second in row 51, and the last line moves from row 48 to row 95.
        EXPECT_EQ(mi.row(51), (QStringList{"A51=T146 2", "B51=T325 3"}));
        EXPECT_EQ(mi.row(95), (QStringList{"A95=T341", "B95=0", "C95=m"}));
        EXPECT_TRUE(mi.row(96).isEmpty());

        // The offer: each field summed with the module's count.
        const Sheet& p = sheets[2];
        // The weights are the counts 2 and 3. For the length this gives 2 x 3 + 3 x 2 = 12, for
        // the hardware 2 x 4 = 8.
        const double pr = 2 * 1.004 + 3 * 10, prb = 2 * 1.004 + 3 * 1, g = 40, hw = 8, lt = 12;
        const double constOffer = (pr + g + hw + lt * 2) * 1.1;
        // The sum of what each module prints for its count, and the offer's charge.
        const double offerTotal = 2 * vb::Round(total1 + 15, 2) + 3 * vb::Round(total2 + 99, 2) + 99;
        EXPECT_EQ(p.row(1), QStringList{QStringLiteral("A1=T1447")});
        EXPECT_TRUE(p.row(2).isEmpty() && p.row(3).isEmpty());
        EXPECT_EQ(p.row(4), (QStringList{"B4=T309", "C4=T311", "D4=T307", "E4=T312", "F4=T138"}));
        EXPECT_EQ(p.text(QStringLiteral("A5")), QStringLiteral("T308"));
        // Worked out from the summed fields, not from the rounded module rows: 104.008 x 1.1 =
        // 114.4088 prints as 114.41, while 2 x 34.1 + 3 x 15.4 would give 114.4.
        EXPECT_DOUBLE_EQ(p.number(QStringLiteral("F5")), vb::Round(constOffer, 2));
        EXPECT_EQ(p.text(QStringLiteral("A14")), QStringLiteral("T295T355"));
        EXPECT_EQ(p.text(QStringLiteral("A15")), QStringLiteral("T257"));
        EXPECT_TRUE(p.row(16).isEmpty());
        EXPECT_EQ(p.row(17), (QStringList{"A17=T330", "F17=327", "G17=EUR"}));  // 2 x 15 + 3 x 99
        EXPECT_EQ(p.row(18), (QStringList{"A18=Parking", "F18=99", "G18=EUR"}));
        // Here the rounded module totals count: 2 x 79.1 + 3 x 114.4 + 99 = 600.4. Adding up the
        // unrounded groups would give 600.4088 and print 600.41, which no longer matches the
        // module prices times their counts.
        EXPECT_EQ(p.row(19), (QStringList{"A19=T142", "F19=" + QString::number(vb::Round(offerTotal, 2)), "G19=EUR"}));
        // H = 21 (0-based): the blocks B to F.
        EXPECT_EQ(p.row(22), (QStringList{"B22=T317", "C22=T318", "D22=T138"}));
        EXPECT_EQ(p.row(23), (QStringList{"A23=T149", "B23=" + QString::number(vb::Round(pr, 2)),
                                          "C23=" + QString::number(vb::Round(prb, 2)),
                                          "D23=" + QString::number(vb::Round(pr + prb, 2)), "E23=EUR"}));
        EXPECT_EQ(p.text(QStringLiteral("A34")), QStringLiteral("T142"));
        EXPECT_DOUBLE_EQ(p.number(QStringLiteral("B34")), vb::Round(pr + g + hw, 2));
        EXPECT_EQ(p.row(38), (QStringList{"A38=T322", "B38=0", "C38=0", "D38=0", "E38=m2"}));
        EXPECT_EQ(p.row(41), (QStringList{"B41=T325", "D41=T322"}));
        // Sill pieces 2 x 1 + 3 x 2 = 8 and sill length 2 x 1.2 + 3 x 0.8 = 4.8, so both figures
        // are weighted with the count separately.
        EXPECT_EQ(p.row(50), (QStringList{"A50=T356", "B50=8", "C50=n", "D50=4.8", "E50=m"}));
        EXPECT_EQ(p.row(52), (QStringList{"A52=T327", "B52=0", "C52=n"}));
        EXPECT_TRUE(p.row(57).isEmpty());
        EXPECT_EQ(p.row(58), (QStringList{"A58=T329", "B58=12", "C58=m"}));
        EXPECT_EQ(p.text(QStringLiteral("A62")), QStringLiteral("T341"));
        EXPECT_EQ(p.row(67), (QStringList{"A67=T329", "B67=1", "C67=m"}));
        EXPECT_TRUE(p.row(68).isEmpty());
    }
}

// Offer charges listed, a correction of -10 % and an earnest: each row
// moves what follows down; a module's correction replaces its with-costs
// total row.
TEST(PriceWorkbook, ChargesCorrectionAndEarnestRows)
{
    for (int16_t kind : kKinds) {
        SCOPED_TRACE(kind);
        PriceBookFixture f;
        // The correction, the earnest and the accessories switch are not columns but keys of the
        // Variables text, read together with the scheme.
        f.addOffer(8, 30,
                   QStringLiteral("\r\nOfferta_PriceCorrPr=-10\r\nOfferta_Earnest=300\r\nOfferta_OutAditionalAccessories=1\r\n"));
        f.addModule(8, 1, 1, 20, 100, 0, 0, 0);
        f.addModule(8, 2, 1, 0, 50, 0, 0, 0);
        f.addCharge(8, 1, QStringLiteral("Transport"), 20);
        f.addCharge(8, 0, QStringLiteral("Delivery"), 30);
        f.addCharge(8, 0, QString(), QVariant());  // no name, no price

        const auto r = f.run(8, kind);
        ASSERT_EQ(r.status, Status::Written);
        // Shows that the run has read the offer's keys into the record handed to it through the
        // context.
        EXPECT_EQ(f.offerRec.Offerta_OutAditionalAccessories, 1);
        const QList<Sheet> sheets = PriceBookFixture::readBack(r.path);
        ASSERT_EQ(sheets.size(), 3);

        const Sheet& mp = sheets[0];
        const double m1 = 110 + 20;  // Const (100 + 10 %) and the module's money
        EXPECT_TRUE(mp.row(16).isEmpty());
        EXPECT_EQ(mp.row(17), (QStringList{"A17=Transport", "F17=20", "G17=EUR"}));
        // The correction applies to the sum including the module's charges: 10 % of 110 + 20 is
        // 13, printed with its minus sign so that the rows add up to the 117 below.
        EXPECT_EQ(mp.row(18), (QStringList{"A18=T343", "E18=" + vb::Str(-10) + " %", "F18=-13", "G18=EUR"}));
        EXPECT_EQ(mp.row(19), (QStringList{"A19=T142", "F19=" + QString::number(m1 * 0.9), "G19=EUR"}));
        // Without costs: rows B+13 empty, the correction in B+14 and B+15.
        EXPECT_TRUE(mp.row(20).isEmpty());
        EXPECT_EQ(mp.row(21), (QStringList{"A21=T146 2", "B21=T325 1"}));
        EXPECT_TRUE(mp.row(34).isEmpty());
        // Without charges the same two rows close the block: 55 - 5.5 = 49.5. The empty row 34
        // separates them from the group sum in row 33.
        EXPECT_EQ(mp.row(35), (QStringList{"A35=T343", "E35=" + vb::Str(-10) + " %", "F35=-5.5", "G35=EUR"}));
        EXPECT_EQ(mp.row(36), (QStringList{"A36=T142", "F36=49.5", "G36=EUR"}));
        EXPECT_TRUE(mp.row(37).isEmpty());

        const Sheet& p = sheets[2];
        // 215 in all, so the correction row shows -21.5 and the total 193.5. The earnest of 300
        // has its own row after the total and does not reduce it.
        const double total = 30 + 20 + 165;  // offer money, modules' money, Const (150 + 10 %)
        EXPECT_EQ(p.row(17), (QStringList{"A17=T330", "F17=20", "G17=EUR"}));
        EXPECT_EQ(p.row(18), (QStringList{"A18=Delivery", "F18=30", "G18=EUR"}));
        // An empty name and price are written as a blank.
        EXPECT_EQ(p.text(QStringLiteral("A19")).trimmed(), QString());
        EXPECT_EQ(p.text(QStringLiteral("F19")).trimmed(), QString());
        // The charge without name and price still takes up row 19, which puts the correction in
        // row 20.
        EXPECT_EQ(p.row(20), (QStringList{"A20=T343", "E20=" + vb::Str(-10) + " %", "F20=" + QString::number(-total / 10), "G20=EUR"}));
        EXPECT_EQ(p.row(21), (QStringList{"A21=T142", "F21=" + QString::number(total * 0.9), "G21=EUR"}));
        EXPECT_EQ(p.row(22), (QStringList{"A22=T333", "F22=300", "G22=EUR"}));
        // Three rows lower than in the layout test, which has this heading in row 22: one more
        // charge, the correction and the earnest each add a row. The blocks below move with it, so
        // their last line is in row 70 and not 67.
        EXPECT_EQ(p.row(25), (QStringList{"B25=T317", "C25=T318", "D25=T138"}));
        EXPECT_EQ(p.text(QStringLiteral("A70")), QStringLiteral("T329"));
        EXPECT_TRUE(p.row(71).isEmpty());
    }
}

TEST(PriceWorkbook, AmountsRoundHalfToEven)
{
    PriceBookFixture f;
    f.addOffer(9, 0);
    // 0.125 and 0.375 are exact in binary, so both are true ties. Half to even gives 0.12 and
    // 0.38, where rounding half up would give 0.13 for the first.
    f.addModule(9, 1, 1, 0, 0.125, 0.375, 0, 0);
    const auto r = f.run(9, 1);
    ASSERT_EQ(r.status, Status::Written);
    const Sheet& mi = PriceBookFixture::readBack(r.path)[1];
    EXPECT_EQ(mi.row(6), (QStringList{"A6=T149", "B6=0.12", "C6=0.38", "D6=0.5", "E6=EUR"}));
}

TEST(PriceWorkbook, ModuleWithoutVariablesTextIsPricedFromItsColumns)
{
    PriceBookFixture f;
    f.addOffer(4, 0);
    f.addModule(4, 1, 1, 0, 10, 0, 5, 0);
    // Set to NULL after the insert, since addModule always stores a text. Values that come from
    // keys, such as the hardware, then count as 0: the material is 10 + 5 = 15.
    f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = NULL"));
    const auto r = f.run(4, 1);
    ASSERT_EQ(r.status, Status::Written);
    EXPECT_TRUE(f.lines.isEmpty());
    const Sheet& mp = PriceBookFixture::readBack(r.path)[0];
    EXPECT_DOUBLE_EQ(mp.number(QStringLiteral("B5")), 15);  // MAT: profiles and glass
    EXPECT_DOUBLE_EQ(mp.number(QStringLiteral("F6")), 5);   // glazing
}

TEST(PriceWorkbook, OfferWithoutModulesOrThatCannotBeReadWritesNothing)
{
    struct Case {
        const char* name;
        // Runs on a fresh fixture and stores offer 5, or nothing at all, before the report is
        // asked for that offer.
        std::function<void(PriceBookFixture&)> setUp;
        Status status;
        const char* logged;  // start of the one line logged; none: nothing
    };
    const Case cases[] = {
        {"no modules", [](PriceBookFixture& f) { f.addOffer(5, 0); }, Status::NoModules, nullptr},
        {"no offer", [](PriceBookFixture&) {}, Status::Failed, " Erorr Print_Price_Report:  - The offer 5"},
        {"a module with an empty price column",
         [](PriceBookFixture& f) {
             // The first module is complete and the second is not. A column that cannot be read
             // fails the whole run, and no workbook with just the first module is left behind.
             f.addOffer(5, 0);
             f.addModule(5, 1, 1, 0, 10, 0, 0, 0);
             f.addModule(5, 2, 1, 0, 10, 0, 0, 0);
             f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Gl_packed_price = NULL WHERE Modul_id = 2"));
         },
         Status::Failed, " Erorr Print_Price_Report:  - "},
        {"an offer without its Add_money",
         [](PriceBookFixture& f) {
             // An Add_money of NULL is an error here, unlike a stored 0, which the other tests use
             // for an offer without extra money.
             f.addOffer(5, QVariant());
             f.addModule(5, 1, 1, 0, 10, 0, 0, 0);
         },
         Status::Failed, " Erorr Print_Price_Report:  - Invalid use of Null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PriceBookFixture f;
        c.setUp(f);
        const auto r = f.run(5, 1);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.path.isEmpty());
        // The empty path alone would not prove it: the folder is checked too, so that a failed run
        // leaves no partial file.
        EXPECT_TRUE(f.reportFiles().isEmpty());
        EXPECT_TRUE(f.officeErrors.isEmpty());
        if (!c.logged) {
            // An offer without modules has a status of its own and is not logged as an error.
            EXPECT_TRUE(f.lines.isEmpty());
            continue;
        }
        // Exactly one line for each failure, so the same error is not logged again on its way out.
        ASSERT_EQ(f.lines.size(), 1);
        EXPECT_TRUE(f.lines[0].text.startsWith(QString::fromLatin1(c.logged))) << f.lines[0].text.toStdString();
        EXPECT_EQ(f.lines[0].code, 0);
    }
}

// A scheme formula that fails is logged; the workbook is written with the
// values the evaluation left and the run says it is incomplete.
TEST(PriceWorkbook, FailingFormulaIsLoggedAndTheRunIncomplete)
{
    PriceBookFixture f;
    f.addOffer(6, 0);
    const QString vars = f.offers->scalar(QStringLiteral("SELECT Variables FROM Offerta_propertis WHERE Offerta_id = 6")).toString();
    // One key is changed in the text already stored, so the other formulas of the scheme stay as
    // addOffer wrote them.
    f.offers->execute(QStringLiteral("UPDATE Offerta_propertis SET Variables = ? WHERE Offerta_id = 6"),
                      {common::VarSet(QStringLiteral("ConstTax"), -100, vars)});
    f.addModule(6, 1, 1, 0, 10, 0, 0, 0);
    const auto r = f.run(6, 0);
    EXPECT_EQ(r.status, Status::Incomplete);
    EXPECT_FALSE(r.path.isEmpty());
    EXPECT_FALSE(f.lines.isEmpty());
    const Sheet& mp = PriceBookFixture::readBack(r.path)[0];
    // The failed group's total is left at 0 and still written to its cell.
    EXPECT_DOUBLE_EQ(mp.number(QStringLiteral("F5")), 0);
}

// Charges in another currency are listed in the base currency, as the
// windows count them into the stored totals: every sheet's rows add up to
// the total under them.
TEST(PriceWorkbook, ChargesOfAnotherCurrencyAddUpToTheTotals)
{
    for (int16_t kind : kKinds) {
        SCOPED_TRACE(kind);
        PriceBookFixture f;
        std::unique_ptr<db::Database> config = f.makeDb(database::DbKind::Config, QStringLiteral("Config.mdb"));
        // A relation is the currency's value in the base currency: 10 USD count as 10 x 0.92 = 9.2
        // EUR.
        config->execute(QStringLiteral("INSERT INTO money_group (Id, Relation) VALUES ('EUR', 1), ('USD', 0.92)"));
        f.config = config.get();
        // The windows stored 48.5 + 10 USD for the offer and 25 + 10 USD for module 1.
        f.addOffer(9, 48.5 + 9.2, QStringLiteral("\r\nOfferta_PriceCorrPr=-5.5\r\n"));
        f.addModule(9, 1, 2, 25 + 9.2, 143.29, 1.07, 51.07, 2.54);
        f.addModule(9, 2, 3, 0, 97.53, 0.83, 38.45, 1.91);
        // Stands beside addCharge because these rows need the money column as well.
        auto charge = [&f](int32_t modul, const char* id, double price, const char* money) {
            f.offers->execute(
                QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, Price, money) VALUES (9, ?, ?, ?, ?)"),
                {modul, QString::fromLatin1(id), price, QString::fromLatin1(money)});
        };
        charge(1, "Mount", 25, "EUR");
        charge(1, "Fee", 10, "USD");
        // An empty currency counts as the base currency, and the "usd" of the next charge finds
        // the relation of "USD".
        charge(0, "Delivery", 48.5, "");
        charge(0, "Fee", 10, "usd");

        const auto r = f.run(9, kind);
        ASSERT_EQ(r.status, Status::Written) << (f.lines.isEmpty() ? std::string() : f.lines[0].text.toStdString());
        const QList<Sheet> sheets = PriceBookFixture::readBack(r.path);
        ASSERT_EQ(sheets.size(), 3);
        // Searches by caption because the position of the totals depends on how many charges
        // precede them. Returns the first match from the given row on, or 0, which is no valid
        // row.
        auto rowOf = [](const Sheet& sheet, const QString& caption, int from) {
            for (int row = from; row < 200; ++row)
                if (sheet.text(QStringLiteral("A%1").arg(row)) == caption)
                    return row;
            return 0;
        };

        // Module 1: its group sum, its listed charges, the correction, then
        // its total.
        const Sheet& mp = sheets[0];
        const int sum1 = rowOf(mp, QStringLiteral("T257"), 1);
        ASSERT_GT(sum1, 0);
        auto F = [](int row) { return QStringLiteral("F%1").arg(row); };
        EXPECT_EQ(mp.text(QStringLiteral("A%1").arg(sum1 + 2)), QStringLiteral("Mount"));
        EXPECT_DOUBLE_EQ(mp.number(F(sum1 + 2)), 25);
        EXPECT_EQ(mp.text(QStringLiteral("A%1").arg(sum1 + 3)), QStringLiteral("Fee"));
        EXPECT_DOUBLE_EQ(mp.number(F(sum1 + 3)), 9.2);
        EXPECT_EQ(mp.text(QStringLiteral("A%1").arg(sum1 + 4)), QStringLiteral("T343"));
        EXPECT_EQ(mp.text(QStringLiteral("A%1").arg(sum1 + 5)), QStringLiteral("T142"));
        // Cells hold amounts rounded to cents, for instance 270.454 as 270.45 for the group sum,
        // so their sum may miss the printed total by a cent.
        EXPECT_NEAR(mp.number(F(sum1)) + mp.number(F(sum1 + 2)) + mp.number(F(sum1 + 3)) + mp.number(F(sum1 + 4)),
                    mp.number(F(sum1 + 5)), 0.01);

        // The offer: the group sum, the modules' money, each charge and the
        // correction add up to the total.
        const Sheet& p = sheets[2];
        const int sum = rowOf(p, QStringLiteral("T257"), 1);
        ASSERT_EQ(p.text(QStringLiteral("A%1").arg(sum + 2)), QStringLiteral("T330"));
        // Module 1 has 25 + 9.2 = 34.2 for one piece and a count of 2, which makes 68.4; module 2
        // has no charges and adds nothing.
        EXPECT_DOUBLE_EQ(p.number(F(sum + 2)), 2 * 34.2);
        EXPECT_EQ(p.text(QStringLiteral("A%1").arg(sum + 3)), QStringLiteral("Delivery"));
        EXPECT_EQ(p.text(QStringLiteral("A%1").arg(sum + 4)), QStringLiteral("Fee"));
        EXPECT_DOUBLE_EQ(p.number(F(sum + 4)), 9.2);
        EXPECT_EQ(p.text(QStringLiteral("A%1").arg(sum + 5)), QStringLiteral("T343"));
        // The search starts at the group sum and takes the first T142 after it, because the same
        // caption comes again in the blocks further down.
        const int total = rowOf(p, QStringLiteral("T142"), sum);
        ASSERT_EQ(total, sum + 6);
        double rows = 0;
        // Row sum + 1 is the empty row between the groups and the charges. The correction row is
        // included with its negative amount, so the rows lead straight to the total.
        for (int row = sum; row < total; ++row)
            if (row != sum + 1)
                rows += p.number(F(row));
        EXPECT_NEAR(rows, p.number(F(total)), 0.01);
    }
}

}  // namespace price_workbook_test
