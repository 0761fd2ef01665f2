#include "reports/offer_documents/price_workbook.h"

#include "common/key_value_text.h"
#include "common/offer_record.h"
#include "common/val_num.h"
#include "formula/formula.h"
#include "formula/price_scheme.h"
#include "model/charge_currency.h"
#include "model/offer_money.h"
#include "model/module_record.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "reports/offer_documents/module_quantities.h"
#include "reports/offer_documents/scheme_messages.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace vx::reports {

namespace {

using pricing::Formula_Vars;
using pricing::Price_Scheme;
using pricing::Price_Scheme_Category;

// Every quantity a module carries in the price record; the element-level
// ones (P, S, H, L, W, GW, the operations, the handle) are 0 there and not
// summed.
constexpr std::array kSummedFields = {
    &Formula_Vars::PR, &Formula_Vars::PRB, &Formula_Vars::A, &Formula_Vars::AB, &Formula_Vars::ACC,
    &Formula_Vars::ACCB, &Formula_Vars::F, &Formula_Vars::N, &Formula_Vars::LT, &Formula_Vars::LTF,
    &Formula_Vars::LTW, &Formula_Vars::LTB, &Formula_Vars::SYSLT, &Formula_Vars::SYSLTF, &Formula_Vars::SYSLTW,
    &Formula_Vars::SYSLTB, &Formula_Vars::SYSLTFLYB, &Formula_Vars::M2, &Formula_Vars::M2O, &Formula_Vars::M2F,
    &Formula_Vars::FC, &Formula_Vars::FW, &Formula_Vars::BN, &Formula_Vars::HW, &Formula_Vars::HWB,
    &Formula_Vars::HWN, &Formula_Vars::MAT, &Formula_Vars::MATB, &Formula_Vars::MONTL, &Formula_Vars::SILL,
    &Formula_Vars::SILLB, &Formula_Vars::SILLLT, &Formula_Vars::SILLN, &Formula_Vars::SillMatVal,
    &Formula_Vars::SillLabourVal, &Formula_Vars::SillMontVal, &Formula_Vars::SillProfitVal,
    &Formula_Vars::SillTotal, &Formula_Vars::SILLOP, &Formula_Vars::SILLOPB, &Formula_Vars::SILLOPLT,
    &Formula_Vars::SILLOPN, &Formula_Vars::SillOwnMatVal, &Formula_Vars::SillOwnLabourVal,
    &Formula_Vars::SillOwnMontVal, &Formula_Vars::SillOwnProfitVal, &Formula_Vars::SillOwnTotal,
    &Formula_Vars::BL, &Formula_Vars::BLB, &Formula_Vars::BLINDM2, &Formula_Vars::BLINDN, &Formula_Vars::BLOP,
    &Formula_Vars::BLOPB, &Formula_Vars::BLINDOPM2, &Formula_Vars::BLINDOPN, &Formula_Vars::BlindOwnMatVal,
    &Formula_Vars::BlindOwnLabourVal, &Formula_Vars::BlindOwnMontVal, &Formula_Vars::BlindOwnProfitVal,
    &Formula_Vars::BlindOwnTotal, &Formula_Vars::G, &Formula_Vars::GB, &Formula_Vars::M2G, &Formula_Vars::GN,
    &Formula_Vars::LTIR, &Formula_Vars::M2GIR, &Formula_Vars::GNIR, &Formula_Vars::GLASSOP,
    &Formula_Vars::GLASSOPB, &Formula_Vars::GLASSOPM2, &Formula_Vars::GLASSOPN, &Formula_Vars::M2OPGLiR,
    &Formula_Vars::NOPGLiR, &Formula_Vars::GlassOwnMatVal, &Formula_Vars::GlassOwnLabourVal,
    &Formula_Vars::GlassOwnMontVal, &Formula_Vars::GlassOwnProfitVal, &Formula_Vars::GlassOwnTotal,
    &Formula_Vars::MOS, &Formula_Vars::MOSB, &Formula_Vars::MOSM2, &Formula_Vars::MOSN, &Formula_Vars::MOSQOP,
    &Formula_Vars::MOSQOPB, &Formula_Vars::MOSQOPM2, &Formula_Vars::MOSQOPN, &Formula_Vars::MosqOwnMatVal,
    &Formula_Vars::MosqOwnLabourVal, &Formula_Vars::MosqOwnMontVal, &Formula_Vars::MosqOwnProfitVal,
    &Formula_Vars::MosqOwnTotal,
};

// One group row of a price block: the caption texts and the five results.
struct GroupRow {
    std::array<int, 2> captions;  // the second 0: none
    const Price_Scheme_Category Price_Scheme::*group;
    bool own;
};

// Rows 4..13 of "Price" and B+2..B+11 of a module block, top to bottom.
constexpr std::array<GroupRow, 10> kGroupRows = {{
    {{308, 0}, &Price_Scheme::Const, false},
    {{315, 0}, &Price_Scheme::Glaz, false},
    {{315, 355}, &Price_Scheme::Glaz, true},
    {{314, 0}, &Price_Scheme::Hardware, false},
    {{316, 0}, &Price_Scheme::Mosq, false},
    {{316, 355}, &Price_Scheme::Mosq, true},
    {{310, 0}, &Price_Scheme::Blind, false},
    {{340, 0}, &Price_Scheme::Blind, true},
    {{295, 0}, &Price_Scheme::Sill, false},
    {{295, 355}, &Price_Scheme::Sill, true},
}};

// The order the sum row adds the group rows in (indexes into kGroupRows):
// Blind own, Blind, Mosq, Hardware, Glaz, Const, Sill, Glaz own, Mosq own, Sill own.
constexpr std::array<int, 10> kSumOrder = {7, 6, 4, 3, 1, 0, 8, 2, 5, 9};

std::array<double, 5> groupValues(const Price_Scheme& s, const GroupRow& g)
{
    const Price_Scheme_Category& c = s.*g.group;
    if (g.own)
        return {c.OwnMatVal, c.OwnLabourVal, c.OwnMontVal, c.OwnProfitVal, c.OwnTotal};
    return {c.MatVal, c.LabourVal, c.MontVal, c.ProfitVal, c.Total};
}

std::array<double, 5> groupSums(const Price_Scheme& s)
{
    std::array<double, 5> sums{};
    for (int i : kSumOrder) {
        const auto v = groupValues(s, kGroupRows[size_t(i)]);
        for (size_t k = 0; k < 5; ++k)
            sums[k] += v[k];
    }
    return sums;
}

QString valueText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A number the run cannot do without: an empty column ends it.
double requiredNumber(const QVariant& v, const char* what)
{
    if (v.isNull())
        throw std::runtime_error(std::string("Invalid use of Null: ") + what);
    return common::ValNum(v);
}

class PriceSheetWriter {
public:
    PriceSheetWriter(PriceWorkbookContext& ctx, common::SheetBook& book) : m_ctx(ctx), m_book(book) {}

    QString T(int n) const
    {
        return m_ctx.langText ? m_ctx.langText(QStringLiteral("Print_Rep"), n) : QString();
    }
    QString T(const std::array<int, 2>& n) const { return n[1] ? T(n[0]) + T(n[1]) : T(n[0]); }

    void text(int16_t sheet, int32_t column, int32_t row, const QString& t, bool fit = false)
    {
        QVariant v(t);
        common::SheetSetCell(m_ctx.office, m_book, sheet, column, row, v, fit, false);
    }
    void amount(int16_t sheet, int32_t column, int32_t row, double value)
    {
        QVariant v(vb::Round(value, 2));
        common::SheetSetCell(m_ctx.office, m_book, sheet, column, row, v, false, false);
    }
    void currency(int16_t sheet, int32_t row, int32_t column = 6) { text(sheet, column, row, m_ctx.CurrencyText); }

    // The five results of every group row from row `first`, with the
    // currency; then the sum row. Returns the unrounded sums.
    std::array<double, 5> groupBlock(int16_t sheet, int32_t first, const Price_Scheme& s)
    {
        for (size_t i = 0; i < kGroupRows.size(); ++i) {
            const int32_t row = first + int32_t(i);
            text(sheet, 0, row, T(kGroupRows[i].captions), i == 0);
            const auto v = groupValues(s, kGroupRows[i]);
            for (int k = 0; k < 5; ++k)
                amount(sheet, k + 1, row, v[size_t(k)]);
            currency(sheet, row);
        }
        const int32_t sumRow = first + int32_t(kGroupRows.size());
        const auto sums = groupSums(s);
        text(sheet, 0, sumRow, T(257));
        for (int k = 0; k < 5; ++k)
            amount(sheet, k + 1, sumRow, sums[size_t(k)]);
        currency(sheet, sumRow);
        return sums;
    }

    void columnCaptions(int16_t sheet, int32_t row)
    {
        int column = 1;
        for (int n : {309, 311, 307, 312, 138})
            text(sheet, column++, row, T(n), true);
    }

private:
    PriceWorkbookContext& m_ctx;
    common::SheetBook& m_book;
};

struct OfferValues {
    QVariant Add_money;
    double Earnest = 0;
    double PriceCorrPr = 0;
    Price_Scheme scheme;
};

void logLine(const PriceWorkbookContext& ctx, const QString& text, int32_t code)
{
    if (ctx.log)
        ctx.log(model::LogLine{text, QString(), code, true});
}

// The charges of a block, one row each from row: the kind and its amount in
// the base currency, the amounts adding up to the extra money; an unknown
// currency counts as it stands, is told (1103) and makes the workbook
// incomplete. A row without a price shows none. Returns the last row.
int32_t chargeRows(PriceSheetWriter& w, const PriceWorkbookContext& ctx, const model::Charges& charges,
                   const model::ChargeLines& lines, int16_t sheet, int32_t row, bool& whole)
{
    for (qsizetype i = 0; i < charges.rows.size(); ++i) {
        const model::Charge& c = charges.rows[i];
        ++row;
        w.text(sheet, 0, row, c.id);
        if (lines.amounts[i])
            w.amount(sheet, 5, row, *lines.amounts[i]);
        else
            w.text(sheet, 5, row, QString());
        w.currency(sheet, row);
        if (!c.known) {
            whole = false;
            logLine(ctx, model::unknownChargeCurrency(c.money, c.id), 1103);
        }
    }
    return row;
}

// The scheme over the quantities; its messages logged. False when it failed.
bool evaluate(const PriceWorkbookContext& ctx, Price_Scheme& scheme, const Formula_Vars& args)
{
    return logSchemeEvaluation(pricing::Calc_TpM(scheme, args, ctx.decimalSeparator), ctx.langText, ctx.log);
}

// The price rows of a block, in their order: the module price sheet and the
// offer's price sheet list the same groups.
struct PriceLine {
    std::array<int, 2> caption;
    double base, scrap;
};
std::array<PriceLine, 11> priceLines(const Formula_Vars& a)
{
    return {{
        {{149, 0}, a.PR, a.PRB},
        {{153, 0}, a.G, a.GB},
        {{153, 355}, a.GLASSOP, a.GLASSOPB},
        {{151, 0}, a.ACC, a.ACCB},
        {{319, 0}, a.HW, a.HWB},
        {{320, 0}, a.MOS, a.MOSB},
        {{320, 355}, a.MOSQOP, a.MOSQOPB},
        {{321, 0}, a.BL, a.BLB},
        {{340, 0}, a.BLOP, a.BLOPB},
        {{295, 0}, a.SILL, a.SILLB},
        {{295, 355}, a.SILLOP, a.SILLOPB},
    }};
}

// The area, piece and length lines of a quantities block. The module
// information sheet and the offer's price sheet write the same lines; only
// their rows and the caption of the system profile lengths differ.
void quantityLines(PriceSheetWriter& w, int16_t sheet, const Formula_Vars& a, int32_t areaRow, int32_t piecesRow,
                   int systemLengthCaption)
{
    w.text(sheet, 1, areaRow, w.T(324), true);
    w.text(sheet, 2, areaRow, w.T(323), true);
    w.text(sheet, 3, areaRow, w.T(138));
    w.text(sheet, 0, areaRow + 1, w.T(322));
    w.amount(sheet, 1, areaRow + 1, a.M2O);
    w.amount(sheet, 2, areaRow + 1, a.M2F);
    w.amount(sheet, 3, areaRow + 1, a.M2O + a.M2F);
    w.text(sheet, 4, areaRow + 1, QStringLiteral("m2"));

    w.text(sheet, 1, piecesRow, w.T(325));
    w.text(sheet, 3, piecesRow, w.T(322));
    struct MeasureLine {
        std::array<int, 2> caption;
        double count, measure;
        const char* unit;
    };
    const MeasureLine measures[] = {
        {{153, 0}, a.GN, a.M2G, "m2"},
        {{153, 355}, a.GLASSOPN, a.GLASSOPM2, "m2"},
        {{342, 0}, a.GNIR, a.M2GIR, "m2"},
        {{342, 355}, a.NOPGLiR, a.M2OPGLiR, "m2"},
        {{320, 0}, a.MOSN, a.MOSM2, "m2"},
        {{320, 355}, a.MOSQOPN, a.MOSQOPM2, "m2"},
        {{321, 0}, a.BLINDN, a.BLINDM2, "m2"},
        {{340, 0}, a.BLINDOPN, a.BLINDOPM2, "m2"},
        {{356, 0}, a.SILLN, a.SILLLT, "m"},
        {{356, 355}, a.SILLOPN, a.SILLOPLT, "m"},
    };
    int32_t r = piecesRow + 1;
    for (const MeasureLine& m : measures) {
        w.text(sheet, 0, r, w.T(m.caption));
        w.amount(sheet, 1, r, m.count);
        w.text(sheet, 2, r, QStringLiteral("n"));
        w.amount(sheet, 3, r, m.measure);
        w.text(sheet, 4, r, QString::fromLatin1(m.unit));
        ++r;
    }
    struct CountLine {
        int caption;
        double value;
        const char* unit;
    };
    const int sys = systemLengthCaption;
    const CountLine counts[] = {{327, a.FC, "n"},     {326, a.FW, "n"},      {328, a.BN, "n"},     {162, a.N, "n"},
                                {339, a.HWN, "n"},    {0, 0, nullptr},       {329, a.LT, "m"},     {329, a.LTF, "m"},
                                {329, a.LTW, "m"},    {329, a.LTB, "m"},     {341, a.LTIR, "m"},   {sys, a.SYSLT, "m"},
                                {sys, a.SYSLTF, "m"}, {sys, a.SYSLTW, "m"},  {sys, a.SYSLTB, "m"}, {sys, a.SYSLTFLYB, "m"}};
    for (const CountLine& c : counts) {
        if (c.unit) {
            w.text(sheet, 0, r, w.T(c.caption));
            w.amount(sheet, 1, r, c.value);
            w.text(sheet, 2, r, QString::fromLatin1(c.unit));
        }
        ++r;
    }
}

void modulesInfoBlock(PriceSheetWriter& w, int16_t sheet, int32_t& infoRow, const model::ModuleRecord& row,
                      const Formula_Vars& a)
{
    const int32_t R = infoRow + 3;
    w.text(sheet, 0, R, w.T(146) + u' ' + QString::number(row.Modul_id));
    w.text(sheet, 1, R, w.T(325) + u' ' + QString::number(row.Modul_Count));
    w.text(sheet, 1, R + 1, w.T(317));
    w.text(sheet, 2, R + 1, w.T(318));
    w.text(sheet, 3, R + 1, w.T(138));

    const std::array<PriceLine, 11> prices = priceLines(a);
    int32_t r = R + 2;
    for (const PriceLine& p : prices) {
        w.text(sheet, 0, r, w.T(p.caption));
        w.amount(sheet, 1, r, p.base);
        w.amount(sheet, 2, r, p.scrap);
        w.amount(sheet, 3, r, p.base + p.scrap);
        w.currency(sheet, r, 4);
        ++r;
    }
    const double base = a.BLOP + a.BL + a.PR + a.G + a.ACC + a.HW + a.MOS + a.SILL + a.GLASSOP + a.MOSQOP + a.SILLOP;
    const double scrap =
        a.BLOPB + a.BLB + a.PRB + a.GB + a.ACCB + a.HWB + a.MOSB + a.SILLB + a.GLASSOPB + a.MOSQOPB + a.SILLOPB;
    const double all = a.BLOP + a.BL + a.PR + a.G + a.ACC + a.HW + a.MOS + a.BLB + a.BLOPB + a.PRB + a.GB + a.ACCB +
                       a.HWB + a.MOSB + a.SILL + a.SILLB + a.GLASSOP + a.MOSQOP + a.SILLOP + a.GLASSOPB +
                       a.MOSQOPB + a.SILLOPB;
    w.text(sheet, 0, R + 13, w.T(142));
    w.amount(sheet, 1, R + 13, base);
    w.amount(sheet, 2, R + 13, scrap);
    w.amount(sheet, 3, R + 13, all);
    w.currency(sheet, R + 13, 4);

    quantityLines(w, sheet, a, R + 15, R + 18, 341);
    infoRow = R + 44;
}

}  // namespace

PriceWorkbookResult Print_Price_Report(PriceWorkbookContext& ctx, int32_t offerId)
{
    PriceWorkbookResult result;
    bool formulasOk = true;
    try {
        OfferValues offer;
        {
            auto rs = ctx.offers.openRecordset(QStringLiteral("SELECT * FROM Offerta_propertis WHERE Offerta_id = ?"),
                                               db::RecordsetType::Snapshot, {offerId});
            if (rs->eof())
                throw std::runtime_error(QStringLiteral("The offer %1 does not exist").arg(offerId).toStdString());
            const QString vars = valueText(rs->value(QStringLiteral("Variables")));
            offer.Add_money = rs->value(QStringLiteral("Add_money"));
            offer.Earnest = common::ValNum(common::VarGet(QStringLiteral("Offerta_Earnest"), vars));
            offer.PriceCorrPr = common::ValNum(common::VarGet(QStringLiteral("Offerta_PriceCorrPr"), vars));
            const double outAccessories =
                common::ValNum(common::VarGet(QStringLiteral("Offerta_OutAditionalAccessories"), vars));
            if (ctx.offerRec)
                ctx.offerRec->Offerta_OutAditionalAccessories = vb::CInt(outAccessories);
            offer.scheme = pricing::Load_OpM(vars);
        }
        auto modules = openStoredModuleRows(ctx.offers, offerId);
        if (modules->eof()) {
            result.status = PriceWorkbookResult::Status::NoModules;
            return result;
        }
        // Without an open workbook every cell would be lost: stop here.
        common::SheetBook book;
        common::SheetOpenTemplate(ctx.office, book, 0);
        if (!book.isOpen())
            throw std::runtime_error("The workbook could not be opened");
        ctx.office.SheetsCount = 0;
        PriceSheetWriter w(ctx, book);
        auto take = [&](const char* name) {
            QString n = QString::fromLatin1(name);
            const int16_t index = common::InsertSheetInDoc(ctx.office, book, n, n);
            if (index < 1)
                throw std::runtime_error(std::string("The sheet ") + name + " could not be taken");
            return index;
        };
        const int16_t pricesSheet = take("Modules_Price");
        const int16_t infoSheet = take("Modules_Info");
        const int16_t priceSheet = take("Price");
        w.text(pricesSheet, 0, 0, w.T(331) + QString::number(offerId));
        w.text(infoSheet, 0, 0, w.T(332) + QString::number(offerId));

        const model::ChargeCurrencies currencies = ctx.config
                                                       ? model::ChargeCurrencies::load(*ctx.config, ctx.CurrencyText)
                                                       : model::ChargeCurrencies(ctx.CurrencyText);
        const double offerAddMoney = requiredNumber(offer.Add_money, "Add_money of the offer");
        // Every price and total as the offer window and the documents print them.
        const model::OfferMoney money = model::offerMoney(ctx.offers, offerId, offer.scheme, offerAddMoney,
                                                          offer.PriceCorrPr, currencies, ctx.decimalSeparator);
        const QString percentText = vb::Str(offer.PriceCorrPr) + QStringLiteral(" %");
        Formula_Vars offerArgs;
        int32_t pricesRow = 0;
        int32_t infoRow = 0;
        for (; !modules->eof(); modules->moveNext()) {
            const model::ModuleRecord row = model::readModuleRecord(*modules);
            const double count = row.Modul_Count;
            const Formula_Vars args = GetModulVariables(row);
            for (auto field : kSummedFields)
                offerArgs.*field += count * args.*field;
            const auto m = std::find_if(money.modules.cbegin(), money.modules.cend(),
                                        [&row](const model::ModuleMoney& x) { return x.modulId == row.Modul_id; });
            if (m == money.modules.cend())
                throw std::runtime_error(QStringLiteral("The module %1 was not priced").arg(row.Modul_id).toStdString());
            formulasOk = logSchemeEvaluation(m->evaluation, ctx.langText, ctx.log) && formulasOk;

            pricesRow += 2;
            const int32_t B = pricesRow;
            w.text(pricesSheet, 0, B, w.T(146) + u' ' + QString::number(row.Modul_id));
            w.text(pricesSheet, 1, B, w.T(325) + u' ' + QString::number(row.Modul_Count));
            w.columnCaptions(pricesSheet, B + 1);
            w.groupBlock(pricesSheet, B + 2, m->scheme);
            pricesRow = B + 12;
            if (m->extraMoney != 0) {
                pricesRow = chargeRows(w, ctx, m->charges, m->chargeLines, pricesSheet, pricesRow + 1, formulasOk);
                ++pricesRow;
                w.text(pricesSheet, 0, pricesRow, w.T(142));
                w.amount(pricesSheet, 5, pricesRow, m->beforeCorrection);
                w.currency(pricesSheet, pricesRow);
            } else {
                pricesRow += 2;
            }
            if (offer.PriceCorrPr != 0) {
                // The correction is what it adds to the piece: the rows add up to its price.
                w.text(pricesSheet, 0, pricesRow, w.T(343));
                w.text(pricesSheet, 4, pricesRow, percentText);
                w.amount(pricesSheet, 5, pricesRow, m->correction);
                w.currency(pricesSheet, pricesRow);
                ++pricesRow;
                w.text(pricesSheet, 0, pricesRow, w.T(142));
                w.amount(pricesSheet, 5, pricesRow, m->piece);
                w.currency(pricesSheet, pricesRow);
            }
            modulesInfoBlock(w, infoSheet, infoRow, row, args);
        }

        // The offer's scheme once over the count-weighted sums, not the sum
        // of the modules' prices.
        Price_Scheme& s = offer.scheme;
        formulasOk = evaluate(ctx, s, offerArgs) && formulasOk;
        w.text(priceSheet, 0, 0, w.T(144) + QString::number(offerId));
        w.columnCaptions(priceSheet, 3);
        w.groupBlock(priceSheet, 4, s);
        w.text(priceSheet, 0, 16, w.T(330));
        w.amount(priceSheet, 5, 16, money.modulesExtraMoney);
        w.currency(priceSheet, 16);
        int32_t row = 16;
        if (money.extraMoney != 0) {
            row = chargeRows(w, ctx, money.charges, money.chargeLines, priceSheet, row, formulasOk);
        } else {
            ++row;
            w.text(priceSheet, 0, row, w.T(143));
            w.amount(priceSheet, 5, row, money.extraMoney);
            w.currency(priceSheet, row);
        }
        // The total is the sum of what each module prints and the offer's
        // corrected charges, as in the offer window.
        if (offer.PriceCorrPr != 0) {
            ++row;
            w.text(priceSheet, 0, row, w.T(343));
            w.text(priceSheet, 4, row, percentText);
            w.amount(priceSheet, 5, row, money.total.correction);
            w.currency(priceSheet, row);
        }
        ++row;
        w.text(priceSheet, 0, row, w.T(142));
        w.amount(priceSheet, 5, row, money.total.total);
        w.currency(priceSheet, row);
        if (offer.Earnest != 0) {
            ++row;
            w.text(priceSheet, 0, row, w.T(333));
            w.amount(priceSheet, 5, row, offer.Earnest);
            w.currency(priceSheet, row);
        }

        const Formula_Vars& a = offerArgs;
        const int32_t H = row + 3;
        w.text(priceSheet, 1, H, w.T(317));
        w.text(priceSheet, 2, H, w.T(318));
        w.text(priceSheet, 3, H, w.T(138));
        const std::array<PriceLine, 11> prices = priceLines(a);
        double baseSum = 0, scrapSum = 0, allSum = 0;
        int32_t r = H + 1;
        for (const PriceLine& pl : prices) {
            w.text(priceSheet, 0, r, w.T(pl.caption));
            w.amount(priceSheet, 1, r, pl.base);
            w.amount(priceSheet, 2, r, pl.scrap);
            w.amount(priceSheet, 3, r, pl.base + pl.scrap);
            w.currency(priceSheet, r, 4);
            baseSum += pl.base;
            scrapSum += pl.scrap;
            allSum += pl.base;
            allSum += pl.scrap;
            ++r;
        }
        w.text(priceSheet, 0, H + 12, w.T(142));
        w.amount(priceSheet, 1, H + 12, baseSum);
        w.amount(priceSheet, 2, H + 12, scrapSum);
        w.amount(priceSheet, 3, H + 12, allSum);
        w.currency(priceSheet, H + 12, 4);

        quantityLines(w, priceSheet, a, H + 15, H + 19, 329);

        common::SheetDeleteSheets(ctx.office, book,
                                  u';' + QString::number(priceSheet) + u';' + QString::number(infoSheet) + u';' +
                                      QString::number(pricesSheet) + u';');
        result.path = common::LeaveWorkbookOpen(ctx.office, book, QStringLiteral("Price"));
        result.status = formulasOk ? PriceWorkbookResult::Status::Written : PriceWorkbookResult::Status::Incomplete;
    } catch (const std::exception& e) {
        logLine(ctx, QStringLiteral(" Erorr Print_Price_Report: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()),
                0);
        result = PriceWorkbookResult{};
    }
    return result;
}

}  // namespace vx::reports
