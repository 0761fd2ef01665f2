#pragma once
// GetHwPrice: the price of a kit cell's accessory text at the cell's size,
// as the size grid shows it. The function is pure: the accessories and the
// currencies it needs are read once per grid fill into KitPriceLookups, and
// its warnings go out through a callback.

#include "formula/formula.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::catalogue::kits {

struct KitPriceAccessory {
    QString calc_kod_m;
    QString val_kod_m;
    QVariant Relation;
    QVariant Price;
    QString money;
};

class KitPriceLookups {
public:
    // Accessories of the catalogue and money_group of the configuration
    // (config may be null: every foreign currency is then missing).
    static KitPriceLookups read(vx::db::Database& catalog, vx::db::Database* config, const QString& currencyText);

    void addAccessory(const QString& id, const KitPriceAccessory& a);
    void addCurrency(const QString& id, double relation);
    // Ids compare without letter case; the first row of an id counts.
    const KitPriceAccessory* accessory(const QString& id) const;
    std::optional<double> currencyRelation(const QString& id) const;

    QString currencyText;

private:
    QHash<QString, KitPriceAccessory> m_accessories;
    QHash<QString, double> m_currencies;
};

struct HwPriceContext {
    const KitPriceLookups* lookups = nullptr;
    QChar decimalSeparator = u'.';
    bool checkGW = false;
    vx::pricing::LangTextFunction langText;
    // LogMessage(message, element text, code).
    std::function<void(const QString& message, int32_t code)> log;
};

// hwPriceBy 1: the cell's own price as text, empty for 0. Otherwise the
// accessory text evaluated at L = hL, H = HH (every other quantity 0), each
// accessory's amount converted by unit, price relation and currency, the
// total rounded half to even at 2 decimals. Empty text when the computation
// fails (reported as "Error GetHwPrice ").
QString GetHwPrice(double hwPrice, int hwPriceBy, int32_t hL, int32_t HH, const QString& hwAccessList,
                   const HwPriceContext& context);

}  // namespace vx::catalogue::kits
