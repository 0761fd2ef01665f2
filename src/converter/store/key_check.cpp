#include "converter/store/key_check.h"

#include "converter/convert_context.h"
#include "converter/quorbit10.h"

#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::converter {

QString refusedKeys(ConvertContext& ctx, const QString& module, const QList<KeyCheck>& checks)
{
    QString result;
    try {
        for (const KeyCheck& c : checks) {
            // A quoted name the table lacks would read as its own text: ask first.
            bool found = false;
            for (const auto& f : ctx.source->tableDef(c.table).fields)
                found = found || f.name.compare(c.column, Qt::CaseInsensitive) == 0;
            if (!found)
                throw vx::db::DbError(vx::db::DbError::Kind::NoSuchField,
                                      QStringLiteral("Item not found in this collection: table %1, column %2")
                                          .arg(c.table, c.column));
            auto rs = ctx.source->openRecordset(
                QStringLiteral("SELECT %1 FROM %2").arg(vx::db::sqlName(c.column), vx::db::sqlName(c.table)),
                vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                const QVariant value = rs->value(0);
                if (vx::common::isNull(value))
                    continue;
                const QString text = vx::common::valueText(value).value_or(QString());
                bool refused = false;
                for (QChar ch : c.refused)
                    refused = refused || text.contains(ch);
                if (refused)
                    result += QStringLiteral("\r\nError - ") + c.table + QStringLiteral(": ") + text
                              + QStringLiteral(" contain not alawed symbol!");
            }
        }
    } catch (const vx::db::DbError& e) {
        ctx.error->SetError(module, QStringLiteral("Test"), 1, 3000 + int(e.kind()), e.message(), module);
    }
    return result;
}

bool passesKeyCheck(ConvertContext& ctx, const QString& module, const QString& refused)
{
    if (!refused.isEmpty()) {
        ctx.error->ErrorsList += QStringLiteral("\r\n") + refused;
        ctx.error->SetError(module, QStringLiteral("Test"), 1, 1, QStringLiteral("\r\n") + refused,
                            QStringLiteral("Test"));
        return false;
    }
    return ctx.error->Level == 0;
}

}  // namespace vx::converter
