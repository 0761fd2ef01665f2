/*
 * Fills, empties and reads back the ReportTotal table, and builds the texts that by-module sheets
 * show between their rows. Rows go in under one transaction and come out as maps with lower-case
 * column names, sorted as the caller asks. splitS14 and moduleLine work on values alone and need
 * no database.
 */
#include "reports/run/report_total.h"

#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

namespace vx::reports {

namespace {

const QString kTable = QStringLiteral("ReportTotal");

}  // namespace

void emptyReportTotal(db::Database& workDb)
{
    workDb.execute(QStringLiteral("DELETE FROM ReportTotal"));
}

void appendReportTotal(db::Database& workDb, const QList<ReportTotalRow>& rows)
{
    db::Transaction t = workDb.transaction();
    auto rs = workDb.openRecordset(kTable, db::RecordsetType::Table);
    for (const ReportTotalRow& row : rows) {
        rs->addNew();
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            rs->setValue(it.key(), it.value());
        rs->update();
    }
    rs->close();
    // Reached only when every row went in; an exception on the way leaves the transaction
    // uncommitted.
    t.commit();
}

QList<ReportTotalRow> readReportTotal(db::Database& workDb, const QStringList& orderBy)
{
    // Column names cannot be bound: each one must be a column of the table,
    // so no text from a caller reaches the statement unchecked.
    const db::TableDef def = workDb.tableDef(kTable);
    QStringList fields;
    for (const db::FieldDef& f : def.fields)
        fields << f.name.toLower();
    QStringList terms;
    for (const QString& o : orderBy) {
        QString column = o.trimmed();
        bool desc = false;
        if (column.endsWith(QLatin1String(" desc"), Qt::CaseInsensitive)) {
            desc = true;
            // The 5 is the length of " desc": "A7 DESC" becomes "A7", then "a7" for the comparison
            // with the lower-case field names.
            column = column.left(column.size() - 5).trimmed();
        }
        column = column.toLower();
        if (!fields.contains(column))
            throw db::DbError(db::DbError::Kind::NoSuchField, QStringLiteral("ReportTotal has no column %1").arg(o));
        terms << column + (desc ? QStringLiteral(" DESC") : QString());
    }
    // Settles ties by order of entry and also keeps the ORDER BY clause complete when the caller
    // names no column.
    terms << QStringLiteral("rowid");
    auto rs = workDb.openRecordset(QStringLiteral("SELECT * FROM ReportTotal ORDER BY ") + terms.join(QStringLiteral(", ")),
                                   db::RecordsetType::Snapshot);
    QList<ReportTotalRow> out;
    const int n = rs->fieldCount();
    for (; !rs->eof(); rs->moveNext()) {
        ReportTotalRow row;
        for (int i = 0; i < n; ++i)
            row.insert(rs->fieldName(i).toLower(), rs->value(i));
        out << row;
    }
    return out;
}

ModuleKey splitS14(const QVariant& s14)
{
    ModuleKey k;
    const QString text = s14.isNull() ? QString() : s14.toString();
    // The "/" guarantees at least two parts below, so at(1) exists even for "12/", where the
    // second part is empty.
    if (text.isEmpty() || !text.contains(QLatin1Char('/')))
        return k;
    const QStringList parts = text.split(QLatin1Char('/'));
    k.ok = true;
    k.offer = common::ValNum(parts.at(0));
    k.module = common::ValNum(parts.at(1));
    // With "12/3/4" module is 3, the second part, but moduleText is "3/4", everything after the
    // first "/".
    const int slash = text.indexOf(QLatin1Char('/'));
    k.offerText = text.left(slash);
    k.moduleText = text.mid(slash + 1);
    return k;
}

QString moduleLine(const QString& offerWord, const QString& offer, const QString& moduleWord, const QString& module)
{
    return offerWord + QLatin1Char(' ') + offer + QStringLiteral("     ") + moduleWord + QLatin1Char(' ') + module;
}

QString moduleLine(const QString& offerWord, double offer, const QString& moduleWord, double module)
{
    // The cast cuts off decimals, so rounding comes first: 2.9999 gives "3", not "2".
    auto whole = [](double v) { return QString::number(static_cast<qlonglong>(vb::Round(v))); };
    return moduleLine(offerWord, whole(offer), moduleWord, whole(module));
}

}  // namespace vx::reports
