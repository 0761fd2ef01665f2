/*
 * Keeps what one unit of each currency is worth in the base currency and converts amounts with it.
 * load fills the table from money_group and setRelation adds or replaces single entries; isBase,
 * relation and inBase only read. Stored and looked-up ids pass through the same key(), so outer
 * spaces and letter case do not matter.
 */
#include "model/charge_currency.h"

#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::model {

namespace {

QString key(const QString& currency) { return currency.trimmed().toUpper(); }

}  // namespace

ChargeCurrencies ChargeCurrencies::load(db::Database& config, const QString& baseCurrency)
{
    ChargeCurrencies c(baseCurrency);
    auto rs = config.openRecordset(QStringLiteral("SELECT Id, Relation FROM money_group"), db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        c.setRelation(rs->value(0).toString(), common::ValNum(rs->value(1)));
    return c;
}

void ChargeCurrencies::setRelation(const QString& currency, double valueInBase)
{
    // Inserting replaces, so of two ids that differ only in case the later one counts.
    m_relations.insert(key(currency), valueInBase);
}

bool ChargeCurrencies::isBase(const QString& currency) const
{
    // Tested before the table, so a relation stored for the base itself has no effect.
    const QString k = key(currency);
    return k.isEmpty() || k == key(m_base);
}

std::optional<double> ChargeCurrencies::relation(const QString& currency) const
{
    if (isBase(currency))
        return 1.0;
    const auto it = m_relations.constFind(key(currency));
    if (it == m_relations.constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<double> ChargeCurrencies::inBase(double amount, const QString& currency) const
{
    if (isBase(currency))
        return amount;
    const std::optional<double> r = relation(currency);
    if (!r)
        return std::nullopt;
    return amount * *r;
}

QString unknownChargeCurrency(const QString& currency, const QString& charge)
{
    return QStringLiteral("The currency %1 of the extra charge %2 is not in the currency table").arg(currency, charge);
}

}  // namespace vx::model
