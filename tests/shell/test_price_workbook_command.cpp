// Offert > Export to Word > Price in the running workstation, over an offer
// built on the demo catalogue: the workbook's prices are the offer window's,
// and an offer with an error-marked module gets no workbook.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "common/val_num.h"
#include "model/module_marks.h"
#include "offers/offer_price_sheet.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "reports/offer_documents/module_price.h"
#include "shell/module_storage_shell.h"
#include "support/independent_reader.h"

#include <QDir>
#include <QJsonArray>

namespace vx::shell::test {
namespace {


class PriceWorkbookCommand : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        ASSERT_TRUE(importCommands(threeModuleOffer(41)));
        auto& st = program->state();
        // Counts and a correction, so the weighting and the correction show.
        st.OffersDb->execute(QStringLiteral("UPDATE Modul_propertis SET Modul_Count = Modul_id + 1 WHERE Offerta_id = 41"));
        const QString vars =
            st.OffersDb->scalar(QStringLiteral("SELECT Variables FROM Offerta_propertis WHERE Offerta_id = 41")).toString();
        st.OffersDb->execute(QStringLiteral("UPDATE Offerta_propertis SET Variables = ? WHERE Offerta_id = 41"),
                             {common::VarSet(QStringLiteral("Offerta_PriceCorrPr"), 5, vars)});
        ASSERT_TRUE(program->moduleStorage().openModule(41, 1));
        settle();
        reports = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports"));
    }

    QStringList workbooks() const
    {
        return QDir(reports).entryList({QStringLiteral("*.xlsx"), QStringLiteral("*.ods")}, QDir::Files);
    }
    QStringList logged() const
    {
        QStringList out;
        auto rs = program->state().WorkDb->openRecordset(QStringLiteral("SELECT Message FROM ErrorLog"),
                                                         db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    void choose()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnu_offer_exportPrice"));
        settle();
    }
    QString T(int n) const { return common::LangText(program->state(), QStringLiteral("Print_Rep"), n); }

    QString reports;
};

QJsonObject cellsOf(const QJsonObject& dump, const QString& sheet)
{
    for (const QJsonValue& s : dump.value(QStringLiteral("sheets")).toArray())
        if (s.toObject().value(QStringLiteral("name")).toString() == sheet)
            return s.toObject().value(QStringLiteral("cells")).toObject();
    return {};
}
QJsonValue valueAt(const QJsonObject& cells, const QString& a)
{
    return cells.value(a).toObject().value(QStringLiteral("v"));
}

}  // namespace

TEST_F(PriceWorkbookCommand, PricesAreTheOfferWindows)
{
    auto& st = program->state();
    ASSERT_TRUE(workbooks().isEmpty());
    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(kind);
        st.CurOfficeKind = kind;
        const QStringList before = workbooks();
        choose();
        EXPECT_TRUE(st.CurAction.isEmpty());
        QStringList added = workbooks();
        for (const QString& f : before)
            added.removeAll(f);
        ASSERT_EQ(added.size(), 1);
        EXPECT_TRUE(added[0].endsWith(kind ? QLatin1String(".xlsx") : QLatin1String(".ods")));
        const QString path = QDir(reports).filePath(added[0]);
        QString error;
        const QJsonObject dump = vx::test::independentDump(
            kind ? vx::test::kXlsxDump : vx::test::kOdsDump, path, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();

        // The offer window's final price over the same offer.
        offers::SheetContext ctx;
        ctx.offersDb = st.OffersDb.get();
        ctx.langText = [&st](const QString& form, int n) { return common::LangText(st, form, n); };
        ctx.log = [](const QString& text, int32_t) { ADD_FAILURE() << text.toStdString(); };
        ctx.CurrencyText = st.CurrencyText;
        ctx.decimalSeparator = vb::decimalSeparator();
        offers::OfferPriceScheme scheme = program->moduleStorage().session().scheme;
        offers::OfferPriceSheet sheet;
        ASSERT_TRUE(offers::Offerta_Show_Price(ctx, 41, program->moduleStorage().session().offer, scheme, sheet));
        ASSERT_GT(common::ValNum(sheet.Price), 0);

        // Block A of "Price": the correction row, then the total.
        const QJsonObject price = cellsOf(dump, QStringLiteral("Price"));
        EXPECT_EQ(valueAt(price, QStringLiteral("A19")).toString(), T(343));
        EXPECT_DOUBLE_EQ(valueAt(price, QStringLiteral("F19")).toDouble(), common::ValNum(sheet.TextOfferPriceCorrecSum));
        EXPECT_EQ(valueAt(price, QStringLiteral("A20")).toString(), T(142));
        EXPECT_DOUBLE_EQ(valueAt(price, QStringLiteral("F20")).toDouble(), common::ValNum(sheet.Price));

        // Each module's block: the price of one piece as the module is priced
        // on its own. Blocks are 13 rows and two apart, in Modul_id order.
        const QJsonObject modules = cellsOf(dump, QStringLiteral("Modules_Price"));
        int block = 3;  // 1-based row of the first block's caption
        double glazing = 0;  // the modules' glass rows, count times
        for (int32_t m = 1; m <= 3; ++m) {
            SCOPED_TRACE(m);
            EXPECT_EQ(valueAt(modules, QStringLiteral("A%1").arg(block)).toString(), T(146) + u' ' + QString::number(m));
            EXPECT_EQ(valueAt(modules, QStringLiteral("B%1").arg(block)).toString(), T(325) + u' ' + QString::number(m + 1));
            const auto p = reports::GetModulPrice(*st.OffersDb, 41, m, ctx.decimalSeparator, {}, {});
            ASSERT_TRUE(p.complete);
            const auto& s = p.Scheme;
            const double total = s.Blind.OwnTotal + s.Blind.Total + s.Mosq.Total + s.Hardware.Total + s.Glaz.Total +
                                 s.Const.Total + s.Sill.Total + s.Glaz.OwnTotal + s.Mosq.OwnTotal + s.Sill.OwnTotal;
            ASSERT_GT(total, 0);
            EXPECT_DOUBLE_EQ(valueAt(modules, QStringLiteral("F%1").arg(block + 12)).toDouble(), vb::Round(total, 2));
            glazing += (m + 1) * valueAt(modules, QStringLiteral("F%1").arg(block + 3)).toDouble();
            // No additional costs: the correction in B+14, the corrected total in B+15.
            EXPECT_DOUBLE_EQ(valueAt(modules, QStringLiteral("F%1").arg(block + 15)).toDouble(),
                             vb::Round(total * 1.05, 2));
            block += 17;
        }
        EXPECT_TRUE(valueAt(modules, QStringLiteral("A%1").arg(block)).isUndefined());
        // The offer's glass row is its modules' as each prints them, count
        // times, so that its rows add up to the total; the offer window's
        // table over the summed quantities differs from it by no more than
        // the rounding of each piece (half a cent, and the cent a printed
        // line may move to meet its piece's sum).
        EXPECT_NEAR(valueAt(price, QStringLiteral("F6")).toDouble(), glazing, 0.005);
        EXPECT_NEAR(valueAt(price, QStringLiteral("F6")).toDouble(), vb::Round(scheme.Glaz.Total, 2), (2 + 3 + 4) * 0.015);
    }
}

TEST_F(PriceWorkbookCommand, ModuleMarkedWithErrorsRefusesTheWorkbook)
{
    auto& st = program->state();
    ASSERT_TRUE(catalogue::Set_IsErrors(*st.OffersDb, 41, 2, 1));
    choose();
    EXPECT_TRUE(workbooks().isEmpty());
    const QString refusal = common::LangText(st, QStringLiteral("Main_form"), 145) + QStringLiteral("41(2); ");
    EXPECT_TRUE(logged().join(u'\n').contains(refusal)) << logged().join(u'\n').toStdString();
    EXPECT_TRUE(st.CurAction.isEmpty());

    // Unmarked, the same command writes it.
    ASSERT_TRUE(catalogue::Set_IsErrors(*st.OffersDb, 41, 2, 0));
    choose();
    EXPECT_EQ(workbooks().size(), 1);
}

}  // namespace vx::shell::test
