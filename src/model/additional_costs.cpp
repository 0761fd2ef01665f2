/*
 * Sums up the additional charges of an offer's module as text and totals, and copies or deletes
 * their rows in AddCostsList. The functions that touch the database catch standard exceptions, log
 * them through the caller's sink and report failure in their result, so callers must check it.
 */
#include "model/additional_costs.h"

#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <exception>

namespace vx::model {

namespace {

void logFailure(const LogSink& log, const char* operation, const std::exception& e)
{
    // An empty sink is allowed and drops the message.
    if (log)
        log(LogLine{QStringLiteral("Error %1: ").arg(QLatin1String(operation)) + QStringLiteral(" - ") +
                        QString::fromUtf8(e.what()),
                    QString(), 0, true});
}

}  // namespace

// True for the columns that tie a row to its place, which a copy must not take over from its
// source. Case is ignored, so "OfferID" matches too.
bool isChargePlacingColumn(const QString& name)
{
    for (const char* c : {"idx", "offerid", "modulid"})
        if (name.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

AddCosts_Summary chargeSummary(const Charges& charges, double percent, const QString& base, const LogSink& log)
{
    // The amounts come from chargeLines; corrected is read by the same index as charges.rows, so
    // both must keep the same order.
    AddCosts_Summary out;
    const ChargeLines lines = chargeLines(charges, percent);
    for (qsizetype i = 0; i < charges.rows.size(); ++i) {
        const Charge& c = charges.rows[i];
        if (!c.known) {
            // One unknown currency marks the whole summary incomplete, yet the charge still gets
            // its line below.
            out.complete = false;
            if (log)
                log(LogLine{unknownChargeCurrency(c.money, c.id), QString(), 1103, true});
        }
        // A missing amount leaves the text empty: id A with base EUR gives "A:  EUR", with two
        // spaces.
        const QString shown = lines.corrected[i] ? vb::Str(*lines.corrected[i]) : QString();
        out.Lines += c.id + QStringLiteral(": ") + shown + u' ' + base + u'\n';
    }
    out.extraMoney = lines.extraMoney;
    out.correctedTotal = lines.correctedTotal;
    out.Total = vb::Str(out.extraMoney);
    return out;
}

AddCosts_Summary GetAddCosts(db::Database& offers, int32_t offerId, int32_t modulId, double percent,
                             const ChargeCurrencies& currencies, const LogSink& log)
{
    try {
        return chargeSummary(readCharges(offers, offerId, modulId, currencies), percent, currencies.base(), log);
    } catch (const std::exception& e) {
        AddCosts_Summary out;
        // Tells the caller that the empty summary stems from a failed read.
        out.complete = false;
        logFailure(log, "GetAddCosts", e);
        return out;
    }
}

// Adds copies to whatever the target already holds, so a second call doubles them. All rows arrive
// or none do, as an exception skips the commit.
bool SaveAsAddCosts(db::Database& offers, int32_t toOfferId, int32_t toModulId, int32_t fromOfferId,
                    int32_t fromModulId, const LogSink& log)
{
    try {
        auto t = offers.transaction();
        // The source is read whole first: a copy onto itself must not meet its own new rows.
        QStringList columns;
        QList<QVariantList> rows;
        {
            // The inner block closes the recordset before the inserts begin.
            auto rs = offers.openRecordset(
                QStringLiteral("SELECT * FROM AddCostsList WHERE offerid = ? AND modulid = ? ORDER BY idx"),
                db::RecordsetType::Snapshot, {fromOfferId, fromModulId});
            QList<int> picked;
            // Columns are taken from the table itself, so a newly added one is copied without a
            // change here. Names and picked indexes grow together and stay parallel.
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QString name = rs->fieldName(i);
                if (isChargePlacingColumn(name))
                    continue;
                columns << name;
                picked << i;
            }
            for (; !rs->eof(); rs->moveNext()) {
                // The target ids come first, matching the column order of the INSERT below.
                QVariantList row{toOfferId, toModulId};
                for (int i : picked)
                    row << rs->value(i);
                rows << row;
            }
        }
        // A source without charges inserts nothing and still counts as success.
        if (!rows.isEmpty()) {
            // Copied columns a and b give (offerid, modulid, "a", "b") with four marks, one for
            // each value in a row.
            QString sql = QStringLiteral("INSERT INTO AddCostsList (offerid, modulid");
            QString marks = QStringLiteral("?, ?");
            for (const QString& c : columns) {
                sql += QStringLiteral(", \"") + c + u'"';
                marks += QStringLiteral(", ?");
            }
            sql += QStringLiteral(") VALUES (") + marks + u')';
            for (const QVariantList& row : rows)
                offers.execute(sql, row);
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        logFailure(log, "SaveAsAddCosts", e);
        return false;
    }
}

bool DeleteAddCosts(db::Database& offers, int32_t offerId, int32_t modulId, const LogSink& log)
{
    try {
        offers.execute(QStringLiteral("DELETE FROM AddCostsList WHERE offerid = ? AND modulid = ?"),
                       {offerId, modulId});
        // True means the statement ran, not that rows were there to delete.
        return true;
    } catch (const std::exception& e) {
        logFailure(log, "DeleteAddCosts", e);
        return false;
    }
}

bool DeleteAddCostsOfferAll(db::Database& offers, int32_t offerId, const LogSink& log)
{
    try {
        // No modulid condition: the charges of all the offer's modules go.
        offers.execute(QStringLiteral("DELETE FROM AddCostsList WHERE offerid = ?"), {offerId});
        return true;
    } catch (const std::exception& e) {
        logFailure(log, "DeleteAddCostsOfferAll", e);
        return false;
    }
}

}  // namespace vx::model
