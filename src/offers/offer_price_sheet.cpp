/*
 * Builds the price sheet of one offer from its stored module rows. Offerta_Show_Price drives it:
 * sumOfferModules adds up the modules, the price scheme is calculated on those sums, SheetRun
 * writes both into the grids, and the money model supplies the pieces from which showFinalPrice
 * forms the total. The work goes into copies of the sheet and the scheme, which replace the
 * caller's only at the end. The order matters: the pieces must be there before the final price,
 * the error mark overrides that price, and the language text of the dates grid follows
 * GetModulDates, which blanks its column.
 */
#include "offers/offer_price_sheet.h"

#include "model/module_marks.h"
#include "model/offer_money.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "formula/price_scheme.h"

#include <cmath>
#include <stdexcept>

namespace vx::offers {

namespace {

// The form name under which texts are looked up; it also appears in the error line of
// Offerta_Show_Price.
const QString kSheetForm = QString::fromLatin1(kOfferWindow);

// Rounds for display only. Totals are formed from the unrounded numbers, so a total can differ
// from the sum of the cells shown.
QString rounded(double v, int decimals = 2)
{
    return vb::Str(vb::Round(v, decimals));
}

// The column's value as the row gives it to text: a number in the system's
// format, Null as empty.
QString valueText(const QVariant& v)
{
    if (common::isNull(v))
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::Str(v.toDouble());
    default:
        return v.toString();
    }
}

// Reads a number with vb::Val. sumOfferModules uses it for the module count and for slots marked
// plain; the other slots go through common::ValNum.
double plainNumber(const QString& text)
{
    return vb::Val(text);
}

// Fills the fixed layouts of the sheet. It keeps references to the context and the sheet, so both
// must outlive it; Offerta_Show_Price gives it the working copy, not the caller's sheet.
class SheetRun {
public:
    SheetRun(const SheetContext& ctx, OfferPriceSheet& sheet) : m_ctx(ctx), m_sheet(sheet) {}

    // Without a text source the labels are empty, but the numbers are still filled in.
    QString T(int n) const { return m_ctx.langText ? m_ctx.langText(kSheetForm, n) : QString(); }

    // Expects a scheme that Calc_TpM has already calculated. Row 0 holds the headers, rows 1 to 10
    // the price groups, row 11 the separator and row 12 the column sums. Throws when a sum is not
    // finite.
    void schemeTable(const OfferPriceScheme& s)
    {
        SheetGrid& g = m_sheet.GridPrices;
        g.clear();
        // Sets the common height first; row 11 is narrowed to 25 afterwards and would lose that if
        // the order were turned round.
        for (int r = 0; r < g.rowCount(); ++r)
            g.setRowHeight(r, 263);
        // Column c takes entry c - 1, so column 1 shows text 69 and column 5 text 84. Columns 0
        // and 6 have no header text.
        const int headers[] = {69, 60, 81, 61, 84};
        for (int c = 1; c <= 5; ++c)
            g.setText(0, c, T(headers[c - 1]));
        for (int c = 0; c <= 6; ++c)
            g.setBack(0, c, kHeaderColour);

        // The explicit return type forces a finished QString. With Qt's fast concatenation
        // enabled, the deduced type would be an unevaluated expression that may refer to
        // temporaries already gone.
        auto taxLabel = [this](int n, double tax) -> QString {
            return T(n) + QStringLiteral(" +") + vb::Str(tax) + QStringLiteral("% ") + T(97);
        };
        using C = pricing::Price_Scheme_Category;
        // Both pickers must give their values in the column order of the headers, because entry c
        // lands in grid column c + 1.
        auto results = [](const C& c) { return std::array<double, 5>{c.MatVal, c.LabourVal, c.MontVal, c.ProfitVal, c.Total}; };
        auto own = [](const C& c) {
            return std::array<double, 5>{c.OwnMatVal, c.OwnLabourVal, c.OwnMontVal, c.OwnProfitVal, c.OwnTotal};
        };
        // Where a group has own values, their row follows directly below its results; Const and
        // Hardware have none. The size 10 is tied to the loop below and to the fixed rows 11 and
        // 12, so a new group means moving those too.
        const std::pair<QString, std::array<double, 5>> rows[10] = {
            {taxLabel(82, s.Const.Tax), results(s.Const)},
            {taxLabel(15, s.Glaz.Tax), results(s.Glaz)},
            {T(120), own(s.Glaz)},
            {taxLabel(55, s.Hardware.Tax), results(s.Hardware)},
            {taxLabel(73, s.Mosq.Tax), results(s.Mosq)},
            {T(121), own(s.Mosq)},
            {taxLabel(65, s.Blind.Tax), results(s.Blind)},
            {T(101), own(s.Blind)},
            {T(99), results(s.Sill)},
            {T(122), own(s.Sill)},
        };
        // Adds unrounded values: two cells of 0.004 each round to 0, while their sum of 0.008
        // rounds to 0.01.
        std::array<double, 5> sums{};
        for (int i = 0; i < 10; ++i) {
            const int r = i + 1;
            g.setText(r, 0, rows[i].first);
            for (int c = 0; c < 5; ++c) {
                g.setText(r, c + 1, rounded(rows[i].second[c]));
                sums[c] += rows[i].second[c];
            }
            g.setText(r, 6, m_ctx.CurrencyText);
        }
        g.setRowHeight(11, 25);
        for (int c = 0; c <= 6; ++c)
            g.setBack(11, c, kSeparatorColour);
        g.setText(12, 0, T(84));
        for (int c = 0; c < 5; ++c) {
            // One infinite or NaN cell makes the sum of its column non-finite, so testing the sums
            // covers all ten rows.
            if (!std::isfinite(sums[c]))
                throw std::overflow_error("Overflow");
            g.setText(12, c + 1, rounded(sums[c]));
        }
        g.setText(12, 6, m_ctx.CurrencyText);
        for (int c = 0; c <= 5; ++c)
            g.setBold(12, c, true);
    }

    void header(SheetGrid& g, int r)
    {
        for (int c = 0; c < 5; ++c)
            g.setBack(r, c, kHeaderColour);
    }
    // Narrows a row to a thin coloured line across the five columns of the information table.
    void separator(SheetGrid& g, int r)
    {
        g.setRowHeight(r, 25);
        for (int c = 0; c < 5; ++c)
            g.setBack(r, c, kSeparatorColour);
    }

    // Writes the header of the dates grid and the whole information table. Nothing is cleared
    // here: the set of cells written is the same on each run, so new values replace the old ones.
    void informationTable(const pricing::PriceTotals& t)
    {
        // Only the header row is set; the module rows come from GetModulDates.
        SheetGrid& m = m_sheet.MakeGrid;
        m.setText(0, 0, T(114));
        m.setText(0, 1, T(115));
        m.setText(0, 2, T(111));
        m.setText(0, 3, T(112));

        SheetGrid& g = m_sheet.GridOfferInfo;
        g.setText(0, 0, T(93));
        g.setText(0, 1, T(85));
        g.setText(0, 2, T(66));
        g.setText(0, 3, T(84));
        header(g, 0);
        using P = pricing::PriceTotals;
        // The pointers to members let a table row name the fields it shows, so one loop serves all
        // the groups, reading them as t.*p.price.
        struct PriceRow {
            int label;
            double P::*price;
            double P::*scrap;
        };
        const PriceRow priceRows[] = {
            {13, &P::Base_profiles_price, &P::Base_profiles_brack},
            {15, &P::Gl_packed_price, &P::Gl_packed_brack},
            {120, &P::Modul_Gl_packedOP_price, &P::Modul_Gl_packedOP_brack},
            {14, &P::Accessories_price, &P::Accessories_brack},
            {55, &P::Modul_Hardware_price, &P::Modul_Hardware_brack},
            {65, &P::Modul_Blinds_price, &P::Modul_Blinds_brack},
            {101, &P::Modul_BlindsOP_price, &P::Modul_BlindsOP_brack},
            {73, &P::Modul_Mosquito_price, &P::Modul_Mosquito_brack},
            {121, &P::Modul_MosquitoOP_price, &P::Modul_MosquitoOP_brack},
            {99, &P::Modul_Sill_price, &P::Modul_Sill_brack},
            {122, &P::Modul_SillOP_price, &P::Modul_SillOP_brack},
        };
        // r is raised before each use, so the prices take rows 1 to 11. The blocks below follow
        // from this counter: a row added here pushes all of them down, and the row numbers noted
        // beside the code then no longer hold.
        int r = 0;
        for (const PriceRow& p : priceRows) {
            ++r;
            g.setText(r, 0, T(p.label));
            g.setText(r, 1, rounded(t.*p.price));
            g.setText(r, 2, rounded(t.*p.scrap));
            // Rounds the true sum rather than adding the two rounded cells: 1.004 and 1.004 are
            // each rounded to 1, but together they give 2.008, rounded to 2.01.
            g.setText(r, 3, rounded(t.*p.price + t.*p.scrap));
            g.setText(r, 4, m_ctx.CurrencyText);
        }
        separator(g, ++r);  // 12
        ++r;                // 13
        g.setText(r, 1, T(86));
        g.setText(r, 2, T(87));
        g.setText(r, 3, T(84));
        header(g, r);
        ++r;  // 14
        g.setText(r, 0, T(57));
        // Areas here are rounded to three decimals, unlike the two used in the rest of the table.
        g.setText(r, 1, rounded(t.m2_fix, 3));
        g.setText(r, 2, rounded(t.m2_open, 3));
        g.setText(r, 3, rounded(t.m2_fix + t.m2_open, 3));
        g.setText(r, 4, QStringLiteral(" m2"));
        separator(g, ++r);  // 15
        ++r;                // 16
        g.setText(r, 1, T(88));
        g.setText(r, 3, T(57));
        header(g, r);
        struct CountRow {
            int label;
            double P::*count;
            double P::*size;
            const char* unit;
        };
        // These take rows 17 to 26. The sill rows give a size in m, the others in m2, so the unit
        // belongs to the row.
        const CountRow countRows[] = {
            {15, &P::Modul_N_GL, &P::Modul_M2_GL, "m2"},
            {120, &P::Modul_N_OPGL, &P::Modul_M2_OPGL, "m2"},
            {103, &P::Modul_N_GLiR, &P::Modul_M2_GLiR, "m2"},
            {123, &P::Modul_N_OPGLiR, &P::Modul_M2_OPGLiR, "m2"},
            {65, &P::Modul_N_Blinds, &P::Modul_M2_Blinds, "m2"},
            {101, &P::Modul_N_OPBlinds, &P::Modul_M2_OPBlinds, "m2"},
            {73, &P::Modul_N_Mosquito, &P::Modul_M2_Mosquito, "m2"},
            {121, &P::Modul_N_OPMosquito, &P::Modul_M2_OPMosquito, "m2"},
            {99, &P::Modul_N_Sill, &P::Modul_Lt_Sill, "m"},
            {122, &P::Modul_N_OPSill, &P::Modul_Lt_OPSill, "m"},
        };
        for (const CountRow& c : countRows) {
            ++r;
            g.setText(r, 0, T(c.label));
            g.setText(r, 1, rounded(t.*c.count));
            g.setText(r, 2, QStringLiteral("n"));
            g.setLeftAligned(r, 2, true);
            g.setText(r, 3, rounded(t.*c.size));
            g.setText(r, 4, QString::fromLatin1(c.unit));
        }
        struct ValueRow {
            int label;
            double P::*value;
            const char* unit;
        };
        // These take rows 27 to 42 and fill columns 0 to 2 only, since they have a single value
        // and no size.
        const ValueRow valueRows[] = {
            {91, &P::Modul_Beams, "n"},        {90, &P::Modul_frames_C, "n"},     {89, &P::Modul_frames_W, "n"},
            {92, &P::Nuts, "n"},               {100, &P::Modul_Wings_Hardware, "n"}, {7, &P::l, "m"},
            {108, &P::Modul_L_Frame, "m"},     {109, &P::Modul_L_Wing, "m"},      {110, &P::Modul_L_Beam, "m"},
            {102, &P::Modul_LiR, "m"},         {98, &P::Modul_Mont_Len, "m"},     {124, &P::Modul_L_SLM, "m"},
            {125, &P::Modul_L_Frame_SLM, "m"}, {126, &P::Modul_L_Wing_SLM, "m"},  {127, &P::Modul_L_Beam_SLM, "m"},
            {128, &P::Modul_L_FlyBeam_SLM, "m"},
        };
        for (const ValueRow& v : valueRows) {
            ++r;
            g.setText(r, 0, T(v.label));
            g.setText(r, 1, rounded(t.*v.value));
            g.setText(r, 2, QString::fromLatin1(v.unit));
            g.setLeftAligned(r, 2, true);
        }
    }

private:
    const SheetContext& m_ctx;
    OfferPriceSheet& m_sheet;
};

}  // namespace

// Reads the offer's module rows once and adds each slot of the price table, multiplied by the
// module's count. A slot comes either from a column of its own or from the key-value text in
// Variables. Throws overflow_error as soon as a sum is no longer finite.
OfferSums sumOfferModules(db::Database& offersDb, int32_t offerId)
{
    OfferSums out;
    const auto& table = pricing::priceTotalsSlots();
    auto rs = offersDb.openRecordset(QStringLiteral("SELECT * FROM Modul_propertis WHERE Offerta_id = ? ORDER BY Modul_id"),
                                     db::RecordsetType::Snapshot, {offerId});
    // Column positions once; a slot whose column is missing reads empty.
    std::array<int, pricing::kPriceTotalsSlots> column{};
    // Slots held in Variables also get -1. The row loop tests slot.column first, so it does not
    // mistake them for missing columns.
    for (size_t i = 0; i < table.size(); ++i)
        column[i] = table[i].column ? rs->fieldIndex(QString::fromLatin1(table[i].name)) : -1;
    const int countColumn = rs->fieldIndex(QStringLiteral("Modul_Count"));
    const int varsColumn = rs->fieldIndex(QStringLiteral("Variables"));
    // Converted once here, because the row loop needs the names again for each module.
    std::array<QString, pricing::kPriceTotalsSlots> keys;
    for (size_t i = 0; i < table.size(); ++i)
        keys[i] = QString::fromLatin1(table[i].name);
    const QString lockKey = QStringLiteral("lock_flag");

    for (; !rs->eof(); rs->moveNext()) {
        const QString vars = varsColumn >= 0 ? valueText(rs->value(varsColumn)) : QString();
        // The text is parsed once per module, and the slots and the lock flag are then looked up
        // in the result.
        const common::VarLookup values = common::VarTable(vars);
        // Without a count column the factor is 0: the module adds nothing to the sums but still
        // counts in out.modules.
        const double count = countColumn >= 0 ? plainNumber(valueText(rs->value(countColumn))) : 0;
        for (size_t i = 0; i < table.size(); ++i) {
            const auto& slot = table[i];
            QString text;
            if (slot.column)
                text = column[i] >= 0 ? valueText(rs->value(column[i])) : QString();
            else
                text = common::VarOf(values, keys[i]);
            const double v = slot.plain ? plainNumber(text) : common::ValNum(text);
            double& sum = out.totals.*slot.member;
            // With a sum starting at 0, a module with count 2 and value 1.5 gives 3, and a next
            // one with count 3 and value 2 raises it to 9.
            sum = count * v + sum;
            if (!std::isfinite(sum))
                throw std::overflow_error("Overflow");
        }
        // Counts module rows, not pieces: a locked row with count 5 adds one here and one to
        // modules, which keeps the two comparable in lockBoxState.
        if (lockFlagLocks(common::VarOf(values, lockKey)))
            ++out.locked;
        ++out.modules;
    }
    return out;
}

// Writes one row per module below the header in row 0. The grid grows when it is too small but is
// not shrunk; surplus rows are emptied instead.
void GetModulDates(db::Database& offersDb, int32_t offerId, SheetGrid& makeGrid)
{
    auto rs = offersDb.openRecordset(
        QStringLiteral("SELECT Modul_id, Variables FROM Modul_propertis WHERE Offerta_id = ? ORDER BY Offerta_id, Modul_id"),
        db::RecordsetType::Snapshot, {offerId});
    const int n = rs->recordCount();
    // One row more than there are modules, for the header: 3 modules need rows 0 to 3.
    if (makeGrid.rowCount() < n + 1)
        makeGrid.setRowCount(n + 1);
    int r = 0;
    for (; !rs->eof(); rs->moveNext()) {
        ++r;
        // The indexes follow the SELECT list: 0 is Modul_id, 1 is Variables.
        const common::VarLookup vars = common::VarTable(valueText(rs->value(1)));
        makeGrid.setText(r, 0, valueText(rs->value(0)));
        makeGrid.setText(r, 1, common::VarOf(vars, QStringLiteral("Modul_ConfirmDate")));
        makeGrid.setText(r, 2, common::VarOf(vars, QStringLiteral("Modul_StartMakeDate")));
        makeGrid.setText(r, 3, common::VarOf(vars, QStringLiteral("Modul_MakePeriod")));
        makeGrid.setText(r, 4, QString());  // the caller's language text
    }
    // Rows a larger offer left below the last module go.
    for (int k = r + 1; k < makeGrid.rowCount(); ++k)
        makeGrid.clearRow(k);
}

// Gives 0 for no locked module, 1 for all and 2 for some. With 3 modules, 0 locked gives 0, 3 give
// 1 and 2 give 2.
int lockBoxState(int32_t modules, int32_t locked)
{
    // The test for modules > 0 keeps an offer without modules, where 0 equals 0, from showing as
    // fully locked.
    if (modules > 0 && locked == modules)
        return 1;
    return locked != 0 ? 2 : 0;
}

// Forms the total from sheet.ModulePieces, so these must be filled first. A total that is not
// finite throws before a field of the sheet has changed.
void showFinalPrice(OfferPriceSheet& sheet, double offerCharges, double correctionPr)
{
    const model::OfferTotal t = model::offerTotal(sheet.ModulePieces, offerCharges, correctionPr);
    if (!std::isfinite(t.total))
        throw std::overflow_error("Overflow");
    sheet.TextOfferPriceCorrecSum = correctionPr != 0 ? vb::Str(t.correction) : QStringLiteral("0");
    sheet.Price = vb::Str(t.total);
    // Also removes the error colour an earlier run may have left; the caller sets it again
    // afterwards if a module is in error.
    sheet.PriceBackColour = kReadOnlyColour;
}

// Returns true once the new sheet and scheme are handed over. A std::exception on the way is
// logged with code 0 and gives false, with the caller's sheet left as it was.
bool Offerta_Show_Price(const SheetContext& ctx, int32_t offerId, const OfferRecord& offer, OfferPriceScheme& scheme,
                        OfferPriceSheet& sheet)
{
    // Lets the steps below log without testing each time whether a log is set.
    auto log = [&ctx](const QString& text, int32_t code) {
        if (ctx.log)
            ctx.log(text, code);
    };
    try {
        if (!ctx.offersDb)
            throw std::runtime_error("The offers database is not open");
        // Starts from the present sheet, so fields that are not set below keep their values. run
        // refers to this copy, so its grid writes land here too.
        OfferPriceSheet next = sheet;
        OfferPriceScheme priced = scheme;
        SheetRun run(ctx, next);

        // 1. totals, counters, F_Arg
        const OfferSums sums = sumOfferModules(*ctx.offersDb, offerId);
        next.OfferTotals = sums.totals;
        next.OfferModulCount = sums.modules;
        next.OfferLockedCount = sums.locked;
        const pricing::Formula_Vars F_Arg = pricing::formulaVarsFrom(sums.totals);

        // 2. the scheme on them
        const pricing::CalcTpMResult calc = pricing::Calc_TpM(priced, F_Arg, ctx.decimalSeparator);
        // Logged before the result is tested, so the messages of a failed calculation are reported
        // as well.
        pricing::logFormulaMessages(calc.messages, ctx.langText, log);
        if (!calc.ok)
            throw std::runtime_error(calc.error.toStdString());
        run.schemeTable(priced);

        // 3., 4. production-dates header and the information table
        run.informationTable(sums.totals);

        // 5. extra charges, final price, error mark, lock box, dates: each
        // module priced and charged as every document prints it.
        const pricing::PriceTotals& t = sums.totals;
        // Receives the scheme as the caller passed it, not the copy calculated above.
        const model::OfferMoney money = model::offerMoney(*ctx.offersDb, offerId, scheme, offer.Add_money,
                                                          offer.Offerta_PriceCorrPr, ctx.currencies,
                                                          ctx.decimalSeparator);
        // The copy still holds the pieces of the sheet shown before; without clearing they would
        // be added to the new total.
        next.ModulePieces.clear();
        for (const model::ModuleMoney& m : money.modules)
            next.ModulePieces.emplace_back(m.count, m.beforeCorrection);
        // Replaces the summed value only in the sheet; the formula variables were already taken
        // from the sums.
        next.OfferTotals.Add_money = money.modulesExtraMoney;
        next.Moduls_add_money = vb::Str(money.modulesExtraMoney);
        next.Add_money = vb::Str(money.extraMoney);
        next.Comment_add_money = offer.Comment_add_money;
        // Text 5 stands alone unless the modules carry a price correction; then text 19, the
        // rounded amount and the currency follow in brackets.
        next.Label5_2 = t.price_correction != 0
                            ? run.T(5) + QStringLiteral(" ( ") + run.T(19) + u' ' + rounded(t.price_correction) + u' ' +
                                  ctx.CurrencyText + u')'
                            : run.T(5);
        // Uses the charges' own sum when they are priced, otherwise the amount stored in the offer
        // record.
        showFinalPrice(next, money.charges.priced() ? money.charges.sum : offer.Add_money, offer.Offerta_PriceCorrPr);
        // Marks that cannot be read refuse the price as a mark does.
        const QString inError = catalogue::isErrorsRefusal(catalogue::Get_IsErrors(*ctx.offersDb, offerId, 0));
        // Kept back until the sheet is handed over, so a run that fails later does not send it.
        QString notice;
        if (!inError.isEmpty()) {
            next.Price = QStringLiteral("0 ");
            next.PriceBackColour = kErrorColour;
            notice = (ctx.langText ? ctx.langText(QStringLiteral("Main_form"), 145) : QString()) +
                     QString::number(offerId) + u'(' + inError + QStringLiteral("); ");
        }
        next.Check1 = lockBoxState(sums.modules, sums.locked);
        GetModulDates(*ctx.offersDb, offerId, next.MakeGrid);
        // GetModulDates has just blanked column 4, so the text is written after it, one row per
        // module.
        for (int r = 1; r <= sums.modules; ++r)
            next.MakeGrid.setText(r, 4, run.T(113));

        // From here the caller sees the new state; the steps that can refuse the price lie before
        // this point.
        sheet = std::move(next);
        scheme = priced;
        if (!notice.isEmpty())
            log(notice, 5001);
        return true;
    } catch (const std::exception& e) {
        // Reads what() as UTF-8, the encoding toStdString gave the calculation error above.
        log(QStringLiteral("Error ") + kSheetForm + QStringLiteral("  Offerta_Show_Price - ") + QString::fromUtf8(e.what()), 0);
        return false;
    }
}

}  // namespace vx::offers
