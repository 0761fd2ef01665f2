/*
 * Counts the extra charges of an offer or module in the base currency and makes rounded lines
 * agree with their total. readCharges sums the rows unrounded; extraMoney and chargeLines round
 * that sum, and linesAddingUpTo spreads the leftover cents. A relation stored in a row's variables
 * keeps its amount steady when today's rate moves, until fixChargeRelations writes the new rate.
 * That function and chargeRelationsFixed share one row search, so they agree on what is still to
 * be written.
 */
#include "model/charge_money.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vx::model {

namespace {

// Whole cents keep the sums exact. Multiplying can land just beside a whole number (1.15 * 100 is
// slightly under 115), so llround settles it where a plain cast would lose a cent.
int64_t cents(double amount) { return std::llround(vb::Round(amount, 2) * 100); }

const QString kRelationKey = QString::fromLatin1(kChargeRelationKey);

// A null currency becomes empty text, which isBase takes as the base currency.
QString storedText(const QVariant& v) { return common::isNull(v) ? QString() : v.toString(); }

// The rows counted in another known currency whose fixed relation is not
// today's: (idx, variables as they are to be stored).
QList<std::pair<QVariant, QString>> unfixedRows(db::Database& offers, int32_t offerId, int32_t modulId,
                                                const ChargeCurrencies& today)
{
    QList<std::pair<QVariant, QString>> out;
    auto rs = offers.openRecordset(
        QStringLiteral("SELECT idx, money, variables FROM AddCostsList WHERE offerid = ? AND modulid = ? ORDER BY idx"),
        db::RecordsetType::Snapshot, {offerId, modulId});
    for (; !rs->eof(); rs->moveNext()) {
        const std::optional<double> relation = today.relation(storedText(rs->value(1)));
        // A currency without a relation today is skipped as well: there is nothing to fix, and a
        // relation already on the row stays.
        if (!relation || today.isBase(storedText(rs->value(1))))
            continue;
        const QString variables = storedText(rs->value(2));
        const QString stored = common::VarGet(kRelationKey, variables);
        const QString wanted = common::VarValueText(*relation);
        // Judged as the number the text reads: a relation written under
        // another decimal separator is the same relation.
        if (!stored.isEmpty() && common::ValNum(stored) == common::ValNum(wanted))
            continue;
        out.append({rs->value(0), common::VarSet(kRelationKey, *relation, variables)});
    }
    return out;
}

}  // namespace

double corrected(double amount, double percent)
{
    // Percent is in hundredths: 200 at 5 gives 210, at -5 it gives 190. The raise is computed in
    // full before the single rounding.
    return vb::Round(percent != 0 ? amount + amount * percent / 100 : amount, 2);
}

QList<double> linesAddingUpTo(const QList<double>& exact, double total)
{
    // Three lines of 33.3333 with a total of 100 round to 3333 cents each, 9999 together, so the
    // gap is 1. All moved equally and are equally large, so the first becomes 33.34 and the others
    // stay 33.33.
    const qsizetype n = exact.size();
    QList<int64_t> c(n);
    QList<double> moved(n);  // how far rounding moved each line, in cents
    for (qsizetype i = 0; i < n; ++i) {
        c[i] = cents(exact[i]);
        // Negative when rounding took from the line, positive when it added.
        moved[i] = double(c[i]) - exact[i] * 100;
    }
    int64_t gap = cents(total) - std::accumulate(c.cbegin(), c.cend(), int64_t(0));
    // Lines short of the total gain a cent where rounding took most from
    // them; lines over it give one where rounding added most; among equals
    // the larger line, then the earlier. A line of nothing takes no cent.
    QList<qsizetype> order;
    for (qsizetype i = 0; i < n; ++i)
        if (exact[i] != 0)
            order << i;
    // The tolerance keeps floating-point noise from deciding between equal lines, and the stable
    // sort keeps their order. The comparison reads the sign of gap, so the sort has to run before
    // gap is changed.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (std::fabs(moved[a] - moved[b]) > 1e-6)
            return gap > 0 ? moved[a] < moved[b] : moved[a] > moved[b];
        return std::fabs(exact[a]) > std::fabs(exact[b]);
    });
    // More cents than lines is no rounding: the lines stand as they round.
    if (gap > order.size() || gap < -order.size())
        gap = 0;
    // Each line is visited once at most, which holds the limit of one cent a line; the check above
    // ensures there are enough lines to bring gap to 0.
    for (qsizetype k = 0; k < order.size() && gap != 0; ++k) {
        const int64_t step = gap > 0 ? 1 : -1;
        c[order[k]] += step;
        gap -= step;
    }
    QList<double> out(n);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = double(c[i]) / 100;
    return out;
}

std::optional<double> chargeInBase(double amount, const QString& money, const QString& variables,
                                   const ChargeCurrencies& today)
{
    if (today.isBase(money))
        return amount;
    // The row's own relation wins over today's: 100 fixed at 4.5 stays 450 when today's is 4.6,
    // and also when today's table no longer has the currency.
    const QString fixed = common::VarGet(kRelationKey, variables);
    if (!fixed.isEmpty())
        return amount * common::ValNum(fixed);
    return today.inBase(amount, money);
}

bool Charges::priced() const
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const Charge& c) { return c.priced; });
}

bool Charges::complete() const
{
    // True for no rows at all; a row without an amount keeps known at its default and never makes
    // this false.
    return std::all_of(rows.cbegin(), rows.cend(), [](const Charge& c) { return c.known; });
}

Charges readCharges(db::Database& offers, int32_t offerId, int32_t modulId, const ChargeCurrencies& today,
                    RelationsAt at)
{
    Charges out;
    auto rs = offers.openRecordset(QStringLiteral("SELECT id, name, Price, money, variables FROM AddCostsList "
                                                  "WHERE offerid = ? AND modulid = ? ORDER BY idx"),
                                   db::RecordsetType::Snapshot, {offerId, modulId});
    for (; !rs->eof(); rs->moveNext()) {
        Charge c;
        c.id = storedText(rs->value(0));
        c.name = storedText(rs->value(1));
        c.money = storedText(rs->value(3));
        const QVariant price = rs->value(2);
        // A null price keeps the row in the list but adds nothing. A price of 0 does count as
        // priced.
        if (!common::isNull(price)) {
            c.priced = true;
            const double amount = common::ValNum(price);
            const std::optional<double> inBase =
                at == RelationsAt::Today ? today.inBase(amount, c.money)
                                         : chargeInBase(amount, c.money, storedText(rs->value(4)), today);
            c.known = inBase.has_value();
            // An amount in an unknown currency enters the sum unconverted; known, and through it
            // complete(), tells the caller so.
            c.inBase = inBase.value_or(amount);
            out.sum += c.inBase;
        }
        out.rows.append(c);
    }
    return out;
}

double extraMoney(const Charges& charges, double stored)
{
    // The test is on priced rows, not on the sum: charges that cancel out give 0, not the stored
    // figure.
    return charges.priced() ? vb::Round(charges.sum, 2) : stored;
}

ChargeLines chargeLines(const Charges& charges, double percent)
{
    ChargeLines out;
    out.extraMoney = vb::Round(charges.sum, 2);
    out.correctedTotal = corrected(charges.sum, percent);
    // Both lists hold only priced rows and stay unrounded, so that linesAddingUpTo can see how far
    // rounding moves each line.
    QList<double> plain, raised;
    for (const Charge& c : charges.rows)
        if (c.priced) {
            plain << c.inBase;
            raised << (percent != 0 ? c.inBase + c.inBase * percent / 100 : c.inBase);
        }
    const QList<double> amounts = linesAddingUpTo(plain, out.extraMoney);
    const QList<double> correctedLines = linesAddingUpTo(raised, out.correctedTotal);
    // k counts priced rows only. Charges of 10, none and 20 give 10, nothing and 20, so the output
    // lists match charges.rows place by place.
    qsizetype k = 0;
    for (const Charge& c : charges.rows) {
        if (c.priced) {
            out.amounts << amounts[k];
            out.corrected << correctedLines[k];
            ++k;
        } else {
            out.amounts << std::nullopt;
            out.corrected << std::nullopt;
        }
    }
    return out;
}

bool fixChargeRelations(db::Database& offers, int32_t offerId, int32_t modulId, const ChargeCurrencies& today)
{
    // The rows are collected in full before the first update. A second call at the same relations
    // finds none and returns false.
    const auto rows = unfixedRows(offers, offerId, modulId, today);
    for (const auto& [idx, variables] : rows)
        offers.execute(QStringLiteral("UPDATE AddCostsList SET variables = ? WHERE idx = ?"), {variables, idx});
    return !rows.isEmpty();
}

bool chargeRelationsFixed(db::Database& offers, int32_t offerId, int32_t modulId, const ChargeCurrencies& today)
{
    return unfixedRows(offers, offerId, modulId, today).isEmpty();
}

}  // namespace vx::model
