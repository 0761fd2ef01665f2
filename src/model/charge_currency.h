#pragma once
// The currency rule of the extra charges: a charge typed in another currency
// counts in the base currency by its money_group relation. The offer and
// module windows, the offer documents and the price workbook all take their
// amounts through this one rule, so what a client is quoted is what the
// windows show.

#include <QHash>
#include <QString>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::model {

class ChargeCurrencies {
public:
    // Knows the base currency only: every other one is unknown.
    explicit ChargeCurrencies(QString baseCurrency = QString()) : m_base(std::move(baseCurrency)) {}

    // The relations of the configuration's money_group. Throws DbError.
    static ChargeCurrencies load(db::Database& config, const QString& baseCurrency);

    void setRelation(const QString& currency, double valueInBase);

    // The amount in the base currency: a blank currency or the base (letter
    // case aside) is the base; another is converted by its relation. An
    // unknown currency gives nothing: the caller takes the amount as it
    // stands and tells the user.
    std::optional<double> inBase(double amount, const QString& currency) const;
    // Whether the currency is the base (or blank), letter case aside.
    bool isBase(const QString& currency) const;
    // The value of one unit in the base currency: 1 for the base, nothing
    // for an unknown currency.
    std::optional<double> relation(const QString& currency) const;

    const QString& base() const { return m_base; }

private:
    QString m_base;
    QHash<QString, double> m_relations;  // upper-case currency id -> value of one unit in the base
};

// The warning (code 1103) for a charge whose currency the table lacks.
QString unknownChargeCurrency(const QString& currency, const QString& charge);

}  // namespace vx::model
