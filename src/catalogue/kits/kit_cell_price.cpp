/*
 * Works out the price text of one kit cell from accessories and currencies held in memory.
 * KitPriceLookups::read fills two hashes from the databases; GetHwPrice then resolves the
 * conditions in the accessory text, splits it into items, evaluates each quantity and sums the
 * converted amounts. Warnings leave through the context's log callback, and an exception in the
 * computation ends as a logged line and an empty text. The context holds a plain pointer to the
 * look-ups, so they must outlive the call.
 */
#include "catalogue/kits/kit_cell_price.h"

#include "common/helpers.h"
#include "formula/accessory_text.h"
#include "pricing/materials/accessory_entries.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <stdexcept>

namespace vx::catalogue::kits {

namespace {

// Both hashes are filled and searched through this folding; an id used unfolded on one side would
// miss its entry.
QString key(const QString& id)
{
    return id.toCaseFolded();
}

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Null and non-numeric values throw instead of counting as 0. GetHwPrice catches the exception, so
// one bad price blanks the whole cell and not just its own item.
double number(const QVariant& v, const char* what)
{
    if (!v.isValid() || v.isNull())
        throw std::runtime_error(std::string("Invalid use of Null (") + what + ")");
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw std::runtime_error(std::string("Type mismatch (") + what + ")");
    return d;
}

}  // namespace

KitPriceLookups KitPriceLookups::read(vx::db::Database& catalog, vx::db::Database* config,
                                      const QString& currencyText)
{
    KitPriceLookups l;
    l.currencyText = currencyText;
    // The rowid order matters: addAccessory keeps the first row of an id, so the order decides
    // which duplicate wins. Relation and Price stay variants, so a Null in them does harm only
    // when a cell uses the accessory.
    auto rs = catalog.openRecordset(
        QStringLiteral("SELECT Id, calc_kod_m, val_kod_m, Relation, Price, money FROM Accessories ORDER BY rowid"),
        vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        l.addAccessory(text(rs->value(0)), {text(rs->value(1)), text(rs->value(2)), rs->value(3), rs->value(4),
                                            text(rs->value(5))});
    if (config) {
        auto m = config->openRecordset(QStringLiteral("SELECT Id, Relation FROM money_group ORDER BY Id"),
                                       vx::db::RecordsetType::Snapshot);
        // A currency with a Null relation is left out and later counts as missing, which
        // GetHwPrice reports.
        for (; !m->eof(); m->moveNext())
            if (!m->value(1).isNull())
                l.addCurrency(text(m->value(0)), m->value(1).toDouble());
    }
    return l;
}

void KitPriceLookups::addAccessory(const QString& id, const KitPriceAccessory& a)
{
    if (!m_accessories.contains(key(id)))
        m_accessories.insert(key(id), a);
}

void KitPriceLookups::addCurrency(const QString& id, double relation)
{
    if (!m_currencies.contains(key(id)))
        m_currencies.insert(key(id), relation);
}

const KitPriceAccessory* KitPriceLookups::accessory(const QString& id) const
{
    auto it = m_accessories.constFind(key(id));
    // The pointer leads into the hash, so it must not be kept across a later addAccessory.
    return it == m_accessories.constEnd() ? nullptr : &*it;
}

std::optional<double> KitPriceLookups::currencyRelation(const QString& id) const
{
    auto it = m_currencies.constFind(key(id));
    if (it == m_currencies.constEnd())
        return std::nullopt;
    return *it;
}

QString GetHwPrice(double hwPrice, int hwPriceBy, int32_t hL, int32_t HH, const QString& hwAccessList,
                   const HwPriceContext& ctx)
{
    auto log = [&ctx](const QString& message, int32_t code) {
        if (ctx.log)
            ctx.log(message, code);
    };
    // This mode returns before the look-ups are tested, so it works with a null ctx.lookups.
    if (hwPriceBy == 1)
        return hwPrice != 0 ? vb::Str(hwPrice, ctx.decimalSeparator) : QString();
    try {
        if (!ctx.lookups)
            throw std::runtime_error("no catalogue look-ups");
        vx::pricing::Formula_Vars vars;
        vars.L = hL;
        vars.H = HH;
        const vx::pricing::ResolvedAccessories resolved =
            vx::pricing::SerchIFs(hwAccessList, vars, ctx.decimalSeparator, ctx.checkGW);
        for (const auto& m : resolved.messages) {
            const auto line = vx::pricing::accessoryLogLine(m, QString(), ctx.langText);
            log(line.text, line.code);
        }
        double total = 0;
        for (const auto& item : vx::pricing::Fill_Accessories_Array(resolved.text, QString())) {
            const QString id = common::Extract_ID(item.Key);
            QString quantity = item.Value;
            vx::pricing::AccessoryMessages messages;
            const auto qty = vx::pricing::GetAccesoriesCol_Count(quantity, vars, ctx.decimalSeparator, &messages);
            for (const auto& m : messages) {
                const auto line = vx::pricing::accessoryLogLine(m, QString(), ctx.langText);
                log(line.text, line.code);
            }
            const KitPriceAccessory* acc = ctx.lookups->accessory(id);
            if (!acc)
                continue;  // kits and colour rules are no accessories: they add nothing
            double value = qty.Value;
            // The evaluated quantity is scaled to the unit the price is for. With L = 1200 and H =
            // 1400 a quantity of L * H is 1680000, which becomes 1.68 for "m2"; a quantity of L
            // becomes 1.2 for "m".
            if (acc->calc_kod_m == QLatin1String("m2"))
                value /= 1000000.0;
            else if (acc->calc_kod_m == QLatin1String("m"))
                value /= 1000.0;
            double amount = number(acc->Price, "Price") * (double(qty.Count) * value);
            // Relation is read only when the two unit codes differ, so a Null there does not fail
            // an accessory whose codes are equal.
            const double factor = acc->val_kod_m == acc->calc_kod_m ? 1.0 : number(acc->Relation, "Relation");
            amount *= factor;
            if (acc->money != ctx.lookups->currencyText) {
                if (const auto rel = ctx.lookups->currencyRelation(acc->money)) {
                    amount *= *rel;
                } else {
                    // Without a relation the amount still enters the total, unconverted; the
                    // message with code 1103 is the only sign of it.
                    const QString message = (ctx.langText ? ctx.langText(QStringLiteral("Calc_Price"), 22) : QString()) +
                                            id +
                                            (ctx.langText ? ctx.langText(QStringLiteral("Calc_Price"), 23) : QString()) +
                                            QStringLiteral(" (") + acc->money + u')';
                    log(message, 1103);
                }
            }
            total += amount;
        }
        // Rounding is done once, on the sum: three amounts of 0.004 give 0.012 and so 0.01, where
        // rounding each one first would give 0.
        return vb::Str(vb::Round(total, 2), ctx.decimalSeparator);
    } catch (const std::exception& e) {
        log(QStringLiteral("Error GetHwPrice ") + QString::fromUtf8(e.what()), 0);
        return QString();
    }
}

}  // namespace vx::catalogue::kits
