/*
 * Small helpers behind the pricing windows: one decides whether a typed text can be read as a
 * finite number, the other runs a query and copies its whole result into memory.
 */
#include "pricing/windows/window_services.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QLocale>
#include <cmath>

namespace vx::pricing {

bool isNumberText(const QString& text)
{
    QString s = text.trimmed();
    // A text with both separators, such as "1,234.5", is refused rather than guessed at.
    if (s.isEmpty() || (s.contains(u',') && s.contains(u'.')))
        return false;
    s.replace(u',', u'.');
    for (QChar c : std::as_const(s))
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+'))
            return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    return ok && std::isfinite(v);
}

QList<QVariantList> readRows(vx::db::Database& db, const QString& sql, const QVariantList& params)
{
    QList<QVariantList> rows;
    auto rs = db.openRecordset(sql, vx::db::RecordsetType::Snapshot, params);
    const int n = rs->fieldCount();
    for (; !rs->eof(); rs->moveNext()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << rs->value(i);
        rows << row;
    }
    return rows;
}

}  // namespace vx::pricing
