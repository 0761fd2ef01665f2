#pragma once
// A table's rows exactly as stored: each row's rowid and every column as
// SQLite quotes it, so that 0 and 0.0, '' and NULL, CR LF and LF all differ.
// Shows that a step which should change nothing changed no byte.

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QStringList>

namespace vx::test {

inline QString storedRows(vx::db::Database& db, const QString& table, const QString& where = QString(),
                          const QVariantList& params = {})
{
    QStringList quoted{QStringLiteral("rowid")};
    {
        auto info = db.openRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                                     vx::db::RecordsetType::Snapshot, {table});
        for (; !info->eof(); info->moveNext())
            quoted << QStringLiteral("quote(\"") + info->value(0).toString() + QStringLiteral("\")");
    }
    QString sql = QStringLiteral("SELECT ") + quoted.join(u", ") + QStringLiteral(" FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    auto rs = db.openRecordset(sql + QStringLiteral(" ORDER BY rowid"), vx::db::RecordsetType::Snapshot, params);
    QStringList lines;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->fieldCount(); ++i)
            cells << rs->value(i).toString();
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

}  // namespace vx::test
