/*
 * Holds the report rows in memory as ordered lists of columns and moves them to the work database.
 * A row is built with set() and later turned into an insert whose columns follow that order.
 * Clearing empties the tables and then resets the counters the caller keeps, while cartPlace turns
 * such a running number into a cart and a slot.
 */
#include "pricing/materials/report_tables.h"

#include "model/model_log.h"
#include "platform/db/database.h"

#include <QHash>
#include <exception>

namespace vx::pricing {

const QStringList& reportTableNames()
{
    static const QStringList names = {
        QStringLiteral("Report1"),  QStringLiteral("Report2"),  QStringLiteral("Report3"),
        QStringLiteral("Report4"),  QStringLiteral("Report5"),  QStringLiteral("Report7"),
        QStringLiteral("Report8"),  QStringLiteral("Report10"), QStringLiteral("Report11"),
        QStringLiteral("Report12"), QStringLiteral("Report13"), QStringLiteral("Report14"),
        QStringLiteral("Report15")};
    return names;
}

namespace {

// The column's place in the row. Only set() adds columns, so no two names
// differ by letter case alone: a name spelled as asked for is the one, and
// the writers mostly spell it so.
template <class Columns>
qsizetype columnAt(Columns& columns, const QString& column)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].first == column)
            return i;
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].first.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

void ReportRow::set(const QString& column, const QVariant& value)
{
    // A column set again keeps its place and its first spelling; only the value changes.
    const qsizetype i = columnAt(columns, column);
    if (i >= 0)
        columns[i].second = value;
    else
        columns.append({column, value});
}

QVariant ReportRow::value(const QString& column) const
{
    const qsizetype i = columnAt(columns, column);
    return i >= 0 ? columns[i].second : QVariant();
}

bool ReportRow::has(const QString& column) const
{
    // Tells a column set to an invalid value from one never set, which value() cannot.
    return columnAt(columns, column) >= 0;
}

// Counts from 1, and carCells must not be 0. With 10 slots, piece 10 first gives cart 2, slot 0
// and is corrected to cart 1, slot 10; piece 11 gives cart 2, slot 1.
CartPlace cartPlace(int32_t index, int32_t carCells)
{
    CartPlace p;
    p.cart = index / carCells + 1;
    p.slot = index % carCells;
    if (p.slot == 0) {
        p.slot = carCells;
        p.cart -= 1;
    }
    return p;
}

bool Clear_Report_Tables(db::Database& workDb, ReportState& state, model::EngineLog& log)
{
    try {
        auto tx = workDb.transaction();
        for (const QString& table : reportTableNames())
            workDb.execute(QStringLiteral("DELETE FROM ") + table);
        tx.commit();
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error Clear_Report_Tables: ") + QStringLiteral(" - ") +
                  QString::fromUtf8(e.what()));
        return false;
    }
    // Comes after the commit, so the counters restart only when the tables are really empty.
    state = ReportState{};
    return true;
}

void writeReportRows(db::Database& workDb, const QList<ReportRow>& rows)
{
    // Rows of one section share their table and column list: the statement
    // text is made again only when they change, and the layer keeps it prepared.
    QString sql;
    const ReportRow* shape = nullptr;
    // Values are bound by position, so the names must match in order as well as in number. The
    // same columns set in another order need a new statement.
    const auto sameShape = [](const ReportRow& a, const ReportRow& b) {
        if (a.table != b.table || a.columns.size() != b.columns.size())
            return false;
        for (int i = 0; i < a.columns.size(); ++i)
            if (a.columns[i].first != b.columns[i].first)
                return false;
        return true;
    };
    QVariantList params;
    for (const ReportRow& row : rows) {
        if (!shape || !sameShape(*shape, row)) {
            sql = QStringLiteral("INSERT INTO ") + row.table + QStringLiteral(" (");
            QString marks;
            for (int i = 0; i < row.columns.size(); ++i) {
                if (i) {
                    sql += u',';
                    marks += u',';
                }
                sql += row.columns[i].first;
                marks += u'?';
            }
            sql += QStringLiteral(") VALUES (") + marks + u')';
            // Points into the caller's list, which does not change during the loop.
            shape = &row;
        }
        params.clear();
        params.reserve(row.columns.size());
        for (const auto& column : row.columns)
            params.append(column.second);
        workDb.execute(sql, params);
    }
}

}  // namespace vx::pricing
