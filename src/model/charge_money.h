#pragma once
// The money rule of the extra charges and of the prices they go into: each
// charge counted in the base currency at the relation fixed on its row when
// its module or offer was last stored, the extra money of a module or offer
// to the cent, an amount corrected by the offer's percentage, and printed
// lines that add up to the figure they make. Every window, document,
// workbook and file takes its amounts from here, so a client is quoted what
// the windows show, and nothing changes by itself when a rate does.

#include "model/charge_currency.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::model {

// --- rounding -------------------------------------------------------------

// amount raised by percent, rounded to the cent once (half to even).
double corrected(double amount, double percent);

// The printed amounts of lines whose exact amounts are given: each rounded
// to the cent, then, while the lines miss total (to the cent), the lines
// whose rounding moved them most the other way move by one cent each, one
// cent at most a line. A gap wider than a cent a line is no rounding's: the
// lines then stay as each rounds.
QList<double> linesAddingUpTo(const QList<double>& exact, double total);

// --- charges --------------------------------------------------------------

// The key of a charge row's variables that holds the relation its amount
// was counted at when its module or offer was last stored.
inline constexpr char kChargeRelationKey[] = "MoneyRelation";

// A charge's amount in the base currency: the base currency (or none) as it
// stands; another at the relation fixed in the row's variables, else at
// today's. Nothing when neither knows the currency.
std::optional<double> chargeInBase(double amount, const QString& money, const QString& variables,
                                   const ChargeCurrencies& today);

struct Charge {
    QString id, name;
    bool priced = false;  // the row holds an amount
    double inBase = 0;    // its amount in the base currency (as it stands when unknown)
    QString money;        // the row's currency
    bool known = true;    // false: the currency has no relation, told by the reader
};

struct Charges {
    QList<Charge> rows;  // in the table's order
    double sum = 0;      // of the amounts in the base currency, unrounded
    bool priced() const;  // a row holds an amount
    bool complete() const;
};

// The rows of the offer and module (module 0: the offer's own) in the
// table's order, at the relations fixed on them, or all at today's (what a
// store of the module or offer brings in). Throws DbError.
enum class RelationsAt { Fixed, Today };
Charges readCharges(db::Database& offers, int32_t offerId, int32_t modulId, const ChargeCurrencies& today,
                    RelationsAt at = RelationsAt::Fixed);

// The extra money of a module or offer: its charges' sum to the cent; with
// no charge that holds an amount, the figure stored with the record (an
// amount an earlier version kept without charge rows).
double extraMoney(const Charges& charges, double stored);

// The lines of the charges: each in the base currency adding up to the
// extra money, and each corrected adding up to the corrected charges (their
// exact sum corrected, to the cent once). Rows without an amount have none.
struct ChargeLines {
    QList<std::optional<double>> amounts;
    QList<std::optional<double>> corrected;
    double extraMoney = 0;
    double correctedTotal = 0;
};
ChargeLines chargeLines(const Charges& charges, double percent);

// Today's relation fixed on every row of the offer and module (module 0:
// the offer's own) counted in another known currency, where the row holds
// another or none. Inside the caller's transaction; true when a row was
// written. Throws DbError.
bool fixChargeRelations(db::Database& offers, int32_t offerId, int32_t modulId, const ChargeCurrencies& today);
// Whether every such row holds today's relation already.
bool chargeRelationsFixed(db::Database& offers, int32_t offerId, int32_t modulId, const ChargeCurrencies& today);

}  // namespace vx::model
