/*
 * Copies offers between databases by building one INSERT per table from matching column names, and
 * deletes them table by table. copyOffer checks the target number, then hands each entry of
 * kOfferTables to copyTableRows, which filters by the old number and writes the new one. Both
 * copyOffer and deleteOffer leave by exception before their commit when a step fails, so partial
 * work is not committed.
 */
#include "offers/offer_copy.h"

#include "model/additional_costs.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace vx::offers {

OfferCopyError::OfferCopyError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
{
}

namespace {

// Lower-cases a column name for lookup. The hashes and sets of copyTableRows hold names in this
// form, so whatever is looked up in them must pass through here first.
QString key(const QString& name) { return name.toLower(); }

}  // namespace

int copyTableRows(db::Database& source, db::Database& dest, const QString& table, const QString& column,
                  const QVariant& keyValue, const QMap<QString, QVariant>& set, const QString& extraColumn,
                  const QVariant& extraKey)
{
    // The destination's columns by name (letter case as the former engine
    // ignored it); its Counters number the copies themselves.
    const db::TableDef def = dest.tableDef(table);
    // Maps the lowered name to the destination's own spelling, which the INSERT then uses.
    QHash<QString, QString> destColumns;
    QSet<QString> counters;
    for (const db::FieldDef& f : def.fields) {
        destColumns.insert(key(f.name), f.name);
        if (f.type == db::FieldType::Counter)
            counters.insert(key(f.name));
    }
    QHash<QString, QVariant> overrides;
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        overrides.insert(key(it.key()), it.value());

    QString where = db::sqlName(column) + QStringLiteral(" = ?");
    QVariantList params{keyValue};
    if (!extraColumn.isEmpty()) {
        where += QStringLiteral(" AND ") + db::sqlName(extraColumn) + QStringLiteral(" = ?");
        params << extraKey;
    }
    auto rs = source.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(db::sqlName(table), where),
                                   db::RecordsetType::Snapshot, params);
    // This return comes before the column check, so a table without matching rows does not raise
    // MissingColumn.
    if (rs->eof())
        return 0;

    // Which source column goes where; checked before anything is written.
    QStringList names, marks;
    QList<int> from;         // source index, or -1 for a value of set
    QVariantList fixed;      // that value
    QSet<QString> seen;
    // Adds one destination column to names, marks, from and fixed together; the four must stay
    // equally long because the row loop pairs them by position.
    auto place = [&](const QString& k, const QString& shown, int index) {
        const auto d = destColumns.constFind(k);
        if (d == destColumns.cend())
            throw OfferCopyError(OfferCopyError::Kind::MissingColumn,
                                 QStringLiteral("The column %1 of %2 is missing in %3").arg(shown, table, dest.path()));
        names << db::sqlName(d.value());
        marks << QStringLiteral("?");
        // A value of set wins over the source column. Copying offer 5 as 9 gives Offerta_id the
        // index -1 and the fixed value 9, while other columns keep their source index.
        from << (overrides.contains(k) ? -1 : index);
        fixed << overrides.value(k);
        seen.insert(k);
    };
    for (int i = 0; i < rs->fieldCount(); ++i) {
        const QString k = key(rs->fieldName(i));
        // A Counter column is skipped unless set names it; then the given value is written.
        if (counters.contains(k) && !overrides.contains(k))
            continue;
        place(k, rs->fieldName(i), i);
    }
    // Columns named in set that the source lacks still have to be written, and must exist in the
    // destination.
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        if (!seen.contains(key(it.key())))
            place(key(it.key()), it.key(), -1);

    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(db::sqlName(table), names.join(u','), marks.join(u','));
    int copied = 0;
    QVariantList values;
    for (; !rs->eof(); rs->moveNext()) {
        values.clear();
        for (qsizetype c = 0; c < names.size(); ++c)
            values << (from[c] >= 0 ? rs->value(from[c]) : fixed[c]);
        dest.execute(insert, values);
        ++copied;
    }
    return copied;
}

bool offerNumberTaken(db::Database& offers, int32_t offerId)
{
    // Rows in Main or AddCostsList alone do not make a number taken.
    return offers.scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ?"), {offerId})
                   .toInt() > 0 ||
           offers.scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ?"), {offerId})
                   .toInt() > 0;
}

void copyOffer(db::Database& source, db::Database& dest, int32_t from, int32_t to)
{
    // Opened before the number check, so the check and the inserts share one transaction.
    auto t = dest.transaction();
    if (offerNumberTaken(dest, to))
        throw OfferCopyError(OfferCopyError::Kind::NumberTaken,
                             QStringLiteral("The offer %1 exists in %2").arg(to).arg(dest.path()));
    for (const OfferTable& table : kOfferTables) {
        // The same column selects the rows holding from and receives to.
        const QString column = QString::fromLatin1(table.offerColumn);
        copyTableRows(source, dest, QString::fromLatin1(table.name), column, from, {{column, to}});
    }
    t.commit();
}

void deleteOffer(db::Database& db, int32_t offerId)
{
    auto t = db.transaction();
    db.execute(QStringLiteral("DELETE FROM Main WHERE Offerta_id = ?"), {offerId});
    db.execute(QStringLiteral("DELETE FROM Offerta_propertis WHERE Offerta_id = ?"), {offerId});
    db.execute(QStringLiteral("DELETE FROM Modul_propertis WHERE Offerta_id = ?"), {offerId});
    // Each logged line replaces the one before, so the exception carries the last.
    QString failure;
    if (!model::DeleteAddCostsOfferAll(db, offerId, [&failure](const model::LogLine& l) { failure = l.text; }))
        throw std::runtime_error(failure.toStdString());
    t.commit();
}

}  // namespace vx::offers
