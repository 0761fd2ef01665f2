#pragma once
// The offer's own extra charges (AddCostsList rows with modulid 0): the
// rows the offer window's charges tab edits, the kinds it offers from
// AddCosts1, the total in the base currency and the save.
//
// Nothing is written while the user edits; the save writes every row in one
// transaction (a savepoint inside the caller's, when there is one) and
// changes nothing, in the table or here, when it fails.

#include "model/charge_currency.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace vx::db {
class Database;
}

namespace vx::offers {

struct ChargeKind {
    QString id, name, comment, Price, money;
    int del_flag = 0;
    QString variables;
    int bType = 0;
};

struct ChargeRow {
    qint64 idx = 0;  // the stored row's key; 0 for a new row
    QString id, name, comment;
    double Price = 0;
    QString money, variables;
    int del_flag = 0;  // 1: marked deleted (hidden in the grid)
    int bType = 0;

    bool stored() const { return idx > 0; }
    // Counted in the total and written at the save.
    bool valid() const { return !id.trimmed().isEmpty() && Price != 0 && del_flag != 1; }
    bool operator==(const ChargeRow&) const = default;
};

struct ChargesServices {
    db::Database* offersDb = nullptr;
    db::Database* configDb = nullptr;
    QString CurrencyText;  // the base currency
    std::function<void(const QString& text, int32_t code)> log;
};

class ExtraCharges {
public:
    static constexpr int kMinRows = 5;

    explicit ExtraCharges(ChargesServices services = {}) : m_s(std::move(services)) {}
    void setServices(ChargesServices s) { m_s = std::move(s); }

    // The offer's rows and the kinds that may be chosen (those not marked
    // deleted); at least kMinRows grid rows. False (logged) on a failure.
    bool load(int32_t offerId);

    const QList<ChargeRow>& rows() const { return m_rows; }
    const QList<ChargeKind>& kinds() const { return m_kinds; }
    int32_t offerId() const { return m_offerId; }

    // A kind chosen from the list: its columns into the row. A kind priced by
    // a formula (S, P) comes with amount 0 and a message asking for one. A
    // kind that is not offered changes nothing (false).
    bool chooseKind(int row, const QString& kindId);
    // The kind typed into the row (its id only).
    void setKindText(int row, const QString& text);
    // An amount typed with either separator; a text that is no number is
    // refused with a message and changes nothing (false). Typing into the
    // last row appends an empty one.
    bool setAmount(int row, const QString& typed);
    void markDeleted(int row);
    void appendRow();

    // The valid rows' amounts in the base currency, each at the relation
    // fixed with its row or else today's (model/charge_money.h); an unknown
    // currency stays as it is and is warned about once (1103).
    double total();
    // Whether a row counts (is valid).
    bool priced() const;
    // The total rounded to cents, half to even, as the system writes numbers.
    QString totalText();

    // Whether a row differs from the rows as loaded: a stored row changed,
    // or a new row to be written.
    bool edited() const;

    // CommandSaveAdd_Click: marked or no longer valid stored rows are deleted,
    // valid rows written, then the rows are read again. A stored row as it
    // was loaded is left as stored; of a changed one only the changed values
    // are written. False (logged) on a failure: table and rows as they were.
    bool save();

    // The message of a refused number ("<field>: "<text>" is not a number").
    static QString notANumber(const QString& field, const QString& text);

private:
    void log(const QString& text, int32_t code) const
    {
        if (m_s.log)
            m_s.log(text, code);
    }
    void checkRow(int row) const;
    void readRows();

    ChargesServices m_s;
    int32_t m_offerId = 0;
    QList<ChargeRow> m_rows;
    QHash<qint64, ChargeRow> m_loaded;  // the stored rows as read, by idx
    QList<ChargeKind> m_kinds;
    model::ChargeCurrencies m_currencies;
    QSet<QString> m_warned;
};

}  // namespace vx::offers
