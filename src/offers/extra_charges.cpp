/*
 * Keeps one offer's extra charges as editable grid rows beside a copy of the stored rows as read.
 * load comes first: it sets the offer, the kinds and the currency relations, then reads the rows.
 * The editing methods change rows in memory; edited and save compare them with the copy to find
 * what differs, and save ends by reading again, which renews both. load and save turn exceptions
 * into a logged message and false, while the editing methods let a bad row index throw.
 */
#include "offers/extra_charges.h"

#include "model/charge_money.h"

#include <algorithm>

#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/changed_columns.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace vx::offers {

namespace {

// Null becomes an empty string, so a Null column and an empty one look the same in a ChargeRow;
// save therefore has to compare with the loaded row to keep a stored Null.
QString text(const QVariant& v)
{
    return common::isNull(v) ? QString() : v.toString();
}

// The point is tried before the comma, so a text that parses both ways is taken with the point.
// Empty when neither reading gives a number.
std::optional<double> typedNumber(const QString& typed)
{
    const QString t = typed.trimmed();
    if (auto n = common::parseNumber(t, u'.'))
        return n;
    return common::parseNumber(t, u',');
}

const QString kForm = QStringLiteral("Propertis_Offerta_Form");

// A stored flag or type number; out of range or no number reads 0.
int smallInt(const QVariant& v)
{
    // The finite test must stand before the cast, since converting NaN or an out-of-range double
    // to int is undefined. 40000 gives 0, and 1.9 is cut to 1.
    const double d = common::ValNum(v);
    return std::isfinite(d) && std::abs(d) < 32768 ? int(d) : 0;
}

}  // namespace

QString ExtraCharges::notANumber(const QString& field, const QString& typed)
{
    return QStringLiteral("%1: \"%2\" is not a number; nothing was stored").arg(field, typed);
}

// Builds both lists locally and assigns them last, so a query that throws leaves the grid and the
// comparison copy as they were.
void ExtraCharges::readRows()
{
    QList<ChargeRow> rows;
    auto rs = m_s.offersDb->openRecordset(
        QStringLiteral("SELECT idx, id, name, comment, Price, money, del_flag, variables, bType FROM AddCostsList "
                       "WHERE offerid = ? AND modulid = 0 ORDER BY idx"),
        db::RecordsetType::Snapshot, {m_offerId});
    for (; !rs->eof(); rs->moveNext()) {
        ChargeRow r;
        r.idx = rs->value(0).toLongLong();
        r.id = text(rs->value(1));
        r.name = text(rs->value(2));
        r.comment = text(rs->value(3));
        r.Price = common::ValNum(rs->value(4));
        r.money = text(rs->value(5));
        r.del_flag = smallInt(rs->value(6));
        r.variables = text(rs->value(7));
        r.bType = smallInt(rs->value(8));
        rows << r;
    }
    // Filled before the padding below, so blank rows, which all have idx 0, never enter the copy.
    QHash<qint64, ChargeRow> loaded;
    for (const ChargeRow& r : std::as_const(rows))
        loaded.insert(r.idx, r);
    // An offer with two stored rows gets three blank ones; one with five or more gets none.
    while (rows.size() < kMinRows)
        rows << ChargeRow{};
    m_rows = rows;
    m_loaded = loaded;
}

namespace {

// The values of AddCostsList a grid row sets, by column.
std::vector<std::pair<const char*, QVariant>> chargeValues(const ChargeRow& r)
{
    // save compares two of these lists by position, so the order must not depend on the row. The
    // key idx is left out because it is never written.
    return {{"id", r.id},       {"name", r.name},         {"comment", r.comment},           {"Price", r.Price},
            {"money", r.money}, {"del_flag", r.del_flag}, {"variables", r.variables},       {"bType", r.bType}};
}

}  // namespace

// A stored row counts when it differs from its copy, even if it is no longer valid, because save
// would then delete it. A new row with an id but amount 0 does not count, and the reading after a
// save drops it.
bool ExtraCharges::edited() const
{
    for (const ChargeRow& r : m_rows) {
        const auto loaded = m_loaded.constFind(r.idx);
        if (r.stored() ? loaded == m_loaded.constEnd() || *loaded != r : r.valid())
            return true;
    }
    return false;
}

bool ExtraCharges::load(int32_t offerId)
{
    try {
        if (!m_s.offersDb)
            throw std::runtime_error("The offers database is not open");
        // Must be set before readRows, which selects by it.
        m_offerId = offerId;
        QList<ChargeKind> kinds;
        // Without a configuration database the list of kinds stays empty and the currencies know
        // the base currency text alone.
        model::ChargeCurrencies currencies(m_s.CurrencyText);
        if (m_s.configDb) {
            auto rs = m_s.configDb->openRecordset(
                QStringLiteral("SELECT id, name, comment, Price, money, del_flag, variables, bType FROM AddCosts1 ORDER BY id"),
                db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                // Filled by position: the SELECT's column order must match the member order of
                // ChargeKind. Price stays text here because it may be a formula.
                ChargeKind k{text(rs->value(0)), text(rs->value(1)), text(rs->value(2)), text(rs->value(3)),
                             text(rs->value(4)), smallInt(rs->value(5)), text(rs->value(6)), smallInt(rs->value(7))};
                if (k.del_flag != 1)
                    kinds << k;
            }
            currencies = model::ChargeCurrencies::load(*m_s.configDb, m_s.CurrencyText);
        }
        m_kinds = kinds;
        m_currencies = currencies;
        // A new load lets each unknown currency be warned about again.
        m_warned.clear();
        readRows();
        return true;
    } catch (const std::exception& e) {
        log(QStringLiteral("Error ") + kForm + QStringLiteral("  Form_initF - ") + QString::fromUtf8(e.what()), 0);
        return false;
    }
}

void ExtraCharges::checkRow(int row) const
{
    if (row < 0 || row >= m_rows.size())
        throw std::out_of_range("Subscript out of range");
}

bool ExtraCharges::chooseKind(int row, const QString& kindId)
{
    checkRow(row);
    for (const ChargeKind& k : m_kinds) {
        if (k.id.compare(kindId, Qt::CaseInsensitive) != 0)
            continue;
        ChargeRow& r = m_rows[row];
        // idx is left alone, so choosing another kind on a stored row updates that record at the
        // save instead of adding one.
        r.id = k.id;
        r.name = k.name;
        r.comment = k.comment;
        r.money = k.money;
        r.del_flag = k.del_flag;
        r.variables = k.variables;
        r.bType = k.bType;
        if (auto n = typedNumber(k.Price)) {
            r.Price = *n;
        } else {
            // An area price (S, P) means nothing for the offer as a whole.
            r.Price = 0;
            log(QStringLiteral("The extra charge %1 is priced by the formula %2: type its amount").arg(k.id, k.Price),
                5000);
        }
        // r refers into m_rows and may dangle once a row is appended, so it must not be used after
        // this.
        if (row == m_rows.size() - 1)
            appendRow();
        return true;
    }
    return false;
}

void ExtraCharges::setKindText(int row, const QString& t)
{
    checkRow(row);
    m_rows[row].id = t;
    if (row == m_rows.size() - 1)
        appendRow();
}

bool ExtraCharges::setAmount(int row, const QString& typed)
{
    checkRow(row);
    const auto n = typedNumber(typed);
    // Infinity and NaN are refused too, since one such amount would spoil the total.
    if (!n || !std::isfinite(*n)) {
        log(notANumber(QStringLiteral("Extra charge amount"), typed), 0);
        return false;
    }
    m_rows[row].Price = *n;
    if (row == m_rows.size() - 1)
        appendRow();
    return true;
}

void ExtraCharges::markDeleted(int row)
{
    checkRow(row);
    // The row stays in the list so that save can still find its idx and delete the record.
    m_rows[row].del_flag = 1;
    appendRow();
}

void ExtraCharges::appendRow()
{
    m_rows << ChargeRow{};
}

double ExtraCharges::total()
{
    double sum = 0;
    for (const ChargeRow& r : m_rows) {
        if (!r.valid())
            continue;
        const std::optional<double> amount = model::chargeInBase(r.Price, r.money, r.variables, m_currencies);
        // Without a relation the amount is added unconverted: 100 in an unknown currency adds 100
        // to the sum. m_warned limits the message to one per currency text, however often the
        // total is asked for.
        if (!amount && !m_warned.contains(r.money)) {
            m_warned.insert(r.money);
            log(model::unknownChargeCurrency(r.money, r.id), 1103);
        }
        sum += amount.value_or(r.Price);
    }
    return sum;
}

bool ExtraCharges::priced() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const ChargeRow& r) { return r.valid(); });
}

QString ExtraCharges::totalText()
{
    // Half to even at two decimals: 0.125 becomes 0.12 and 0.375 becomes 0.38.
    return vb::Str(vb::Round(total(), 2));
}

bool ExtraCharges::save()
{
    try {
        if (!m_s.offersDb)
            throw std::runtime_error("The offers database is not open");
        db::Database& d = *m_s.offersDb;
        {
            // Deletes and writes share this transaction; an exception before the commit leaves the
            // block without committing.
            auto t = d.transaction();
            // A stored row as it was loaded stays as stored, Null texts included.
            auto asLoaded = [this](const ChargeRow& r) {
                const auto loaded = m_loaded.constFind(r.idx);
                return r.stored() && loaded != m_loaded.constEnd() && *loaded == r;
            };
            for (const ChargeRow& r : m_rows)
                if (r.stored() && !r.valid() && !asLoaded(r))
                    d.execute(QStringLiteral("DELETE FROM AddCostsList WHERE idx = ? AND offerid = ? AND modulid = 0"),
                              {r.idx, m_offerId});
            for (const ChargeRow& r : m_rows) {
                // Blank padding rows and half-filled new rows are skipped here, as they are not
                // valid.
                if (!r.valid() || asLoaded(r))
                    continue;
                int changed = 0;
                const auto loaded = m_loaded.constFind(r.idx);
                if (r.stored() && loaded != m_loaded.constEnd()) {
                    // Only the values that changed are written.
                    db::ChangedColumns columns;
                    const auto before = chargeValues(*loaded);
                    const auto now = chargeValues(r);
                    // Texts that were Null at the load are empty on both sides, so they compare
                    // equal and are not written. If just Price went from 10 to 12, Price is the
                    // one column updated.
                    for (size_t i = 0; i < now.size(); ++i)
                        columns.set(now[i].second != before[i].second, now[i].first, now[i].second);
                    changed = columns.updateRows(d, QStringLiteral("AddCostsList"),
                                                 QStringLiteral("idx = ? AND offerid = ? AND modulid = 0"),
                                                 {r.idx, m_offerId});
                }
                const QVariantList values = {m_offerId, 0, r.id, r.name, r.comment, r.Price, r.money, r.del_flag,
                                             r.variables, r.bType};
                // Reached with 0 by new rows, and by a stored row whose record the update no
                // longer found; that one is inserted again under a new key.
                if (changed == 0)
                    d.execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, name, comment, Price, money, "
                                             "del_flag, variables, bType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              values);
            }
            t.commit();
        }
        // Gives the inserted rows their idx; without it a second save would insert them again.
        readRows();
        return true;
    } catch (const std::exception& e) {
        log(QStringLiteral("Error ") + kForm + QStringLiteral("  CommandSaveAdd_Click - ") + QString::fromUtf8(e.what()), 0);
        return false;
    }
}

}  // namespace vx::offers
