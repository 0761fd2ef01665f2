/*
 * Turns an evaluated price scheme, charge rows and a percentage into the figures of single modules
 * and of the whole offer. offerMoney reads the module rows, prices each one through the two
 * moduleMoney overloads, and passes only counts and uncorrected piece prices on to offerTotal,
 * which corrects them again with the same percentage. Rounding happens at fixed steps, so changing
 * its place or the order of the sums can shift a printed cent.
 */
#include "model/offer_money.h"

#include "model/module_quantities.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <algorithm>

namespace vx::model {

namespace {

// Leaves the result unrounded, because linesAddingUpTo does the fitting to cents later: 250 at -10
// percent gives 225.
double raised(double x, double percent) { return percent != 0 ? x + x * percent / 100 : x; }

// The charges with the correction: their exact sum corrected, to the cent
// once; without charge rows, the stored extra money corrected.
double correctedCharges(const Charges& charges, double storedExtraMoney, double percent)
{
    return corrected(charges.priced() ? charges.sum : storedExtraMoney, percent);
}

}  // namespace

ModuleMoney moduleMoney(const pricing::Price_Scheme& s, const Charges& charges, double storedExtraMoney, double count,
                        double percent)
{
    ModuleMoney m;
    m.count = count;
    m.scheme = s;
    m.charges = charges;
    m.chargeLines = chargeLines(charges, percent);
    m.extraMoney = extraMoney(charges, storedExtraMoney);
    m.groups = s.Const.Total + s.Glaz.Total + s.Hardware.Total + s.Mosq.Total + s.Blind.Total + s.Blind.OwnTotal +
               s.Sill.Total + s.Glaz.OwnTotal + s.Mosq.OwnTotal + s.Sill.OwnTotal;
    // The extra money first, then the groups, in the module price window's order.
    double e = m.extraMoney;
    for (double t : {s.Const.Total, s.Glaz.Total, s.Hardware.Total, s.Mosq.Total, s.Blind.Total, s.Blind.OwnTotal,
                     s.Sill.Total, s.Glaz.OwnTotal, s.Mosq.OwnTotal, s.Sill.OwnTotal})
        e += t;
    m.beforeCorrection = vb::Round(e, 2);
    // With 100.00 before correction, 10 percent and a count of 3, piece is 110.00, correction
    // 10.00 and total 330.00.
    m.piece = corrected(m.beforeCorrection, percent);
    m.correction = vb::Round(m.piece - m.beforeCorrection, 2);
    m.total = vb::Round(count * m.piece, 2);
    m.charged = correctedCharges(charges, storedExtraMoney, percent);
    // The charges are rounded on their own, so the five groups have to fill what is left of piece.
    // The order of this list fixes the indices read below.
    const QList<double> parts = linesAddingUpTo(
        {raised(s.Glaz.Total + s.Glaz.OwnTotal, percent), raised(s.Const.Total + s.Hardware.Total, percent),
         raised(s.Sill.Total + s.Sill.OwnTotal, percent), raised(s.Mosq.Total + s.Mosq.OwnTotal, percent),
         raised(s.Blind.Total + s.Blind.OwnTotal, percent)},
        m.piece - m.charged);
    m.glass = parts[0];
    m.constructionHardware = parts[1];
    m.sills = parts[2];
    m.nets = parts[3];
    m.blinds = parts[4];
    return m;
}

ModuleMoney moduleMoney(const ModuleRecord& row, const pricing::Price_Scheme& offerScheme, const Charges& charges,
                        double percent, QChar decimalSeparator)
{
    // Calc_TpM writes its totals into the scheme it is given, so each module works on a copy and
    // the offer's scheme stays unevaluated for the next one.
    pricing::Price_Scheme s = offerScheme;
    pricing::CalcTpMResult evaluation = pricing::Calc_TpM(s, moduleQuantities(row), decimalSeparator);
    ModuleMoney m = moduleMoney(s, charges, row.Add_money, row.Modul_Count, percent);
    m.modulId = row.Modul_id;
    m.evaluation = std::move(evaluation);
    return m;
}

OfferTotal offerTotal(const std::vector<std::pair<double, double>>& modules, double offerCharges, double percent)
{
    OfferTotal t;
    double before = 0;
    for (const auto& [count, beforeCorrection] : modules) {
        // The piece is corrected before it is multiplied, as in moduleMoney: 3 pieces of 33.33 at
        // 10 percent are 3 × 36.66 = 109.98, while correcting 99.99 would give 109.99.
        t.modules += vb::Round(count * corrected(beforeCorrection, percent), 2);
        before += count * beforeCorrection;
    }
    t.modules = vb::Round(t.modules, 2);
    t.charges = corrected(offerCharges, percent);
    t.total = vb::Round(t.modules + t.charges, 2);
    t.correction = vb::Round(t.total - vb::Round(before + vb::Round(offerCharges, 2), 2), 2);
    return t;
}

bool OfferMoney::complete() const
{
    // An offer without modules is complete as soon as its own charges are, since all_of holds for
    // an empty list.
    return charges.complete() && std::all_of(modules.cbegin(), modules.cend(), [](const ModuleMoney& m) {
               return m.evaluation.ok && m.charges.complete();
           });
}

OfferMoney offerMoney(db::Database& offers, int32_t offerId, const pricing::Price_Scheme& offerScheme,
                      double storedExtraMoney, double percent, const ChargeCurrencies& currencies,
                      QChar decimalSeparator)
{
    OfferMoney o;
    // All rows are copied out and the recordset is closed before readCharges queries the same
    // database for each module.
    std::vector<ModuleRecord> rows;
    {
        auto rs = openStoredModuleRows(offers, offerId);
        for (; !rs->eof(); rs->moveNext())
            rows.push_back(readModuleRecord(*rs));
    }
    std::vector<std::pair<double, double>> amounts;
    for (const ModuleRecord& row : rows) {
        o.modules.push_back(moduleMoney(row, offerScheme, readCharges(offers, offerId, row.Modul_id, currencies),
                                        percent, decimalSeparator));
        const ModuleMoney& m = o.modules.back();
        o.modulesExtraMoney += m.count * m.extraMoney;
        amounts.emplace_back(m.count, m.beforeCorrection);
    }
    o.modulesExtraMoney = vb::Round(o.modulesExtraMoney, 2);
    // Module number 0 selects the charge rows of the offer itself.
    o.charges = readCharges(offers, offerId, 0, currencies);
    o.chargeLines = chargeLines(o.charges, percent);
    o.extraMoney = extraMoney(o.charges, storedExtraMoney);
    // Takes the unrounded sum instead of o.extraMoney, so that the charges are rounded once, after
    // the correction.
    o.total = offerTotal(amounts, o.charges.priced() ? o.charges.sum : storedExtraMoney, percent);
    return o;
}

}  // namespace vx::model
