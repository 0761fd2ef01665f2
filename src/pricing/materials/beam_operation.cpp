/*
 * Appends a machining line to stored profile rows. SetBeamOperation builds the row key, reads the
 * matching rows, lets appendOperation decide whether the text changes and writes back only the
 * changed ones. A line already present is not added again, so repeating a call leaves the rows as
 * they are.
 */
#include "pricing/materials/beam_operation.h"

#include "model/model_log.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <exception>

namespace vx::production {

QString beamOperationKey(const QString& key, int32_t subtyp, const QString& line, const QString& side)
{
    if (subtyp <= 8) {
        if (side == QStringLiteral("L"))
            return key + QStringLiteral("/1");
        if (side == QStringLiteral("D"))
            return key + QStringLiteral("/3");
        if (side == QStringLiteral("R"))
            return key + QStringLiteral("/5");
        if (side == QStringLiteral("U"))
            return key + QStringLiteral("/7");
        return {};
    }
    if (subtyp >= 20 && subtyp <= 26) {
        if (line.startsWith(QStringLiteral("CU")))
            return {};
        return key + QStringLiteral("/0");
    }
    return {};
}

QString appendOperation(const QString& operations, const QString& line)
{
    // Whole lines: "1;5;1;100;0;0" is not the tail of "11;5;1;100;0;0".
    QString text = operations;
    // Only the copy used for the comparison gets plain line feeds; the returned text keeps its own
    // line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.split(u'\n').contains(line, Qt::CaseSensitive))
        return operations;
    return operations + line + QStringLiteral("\r\n");
}

bool SetBeamOperation(db::Database& workDb, const QString& key, int32_t subtyp, const QString& line,
                      const QString& side, model::EngineLog& log)
{
    const QString fullKey = beamOperationKey(key, subtyp, line, side);
    // Having no row to write onto is a normal outcome, not a failure.
    if (fullKey.isEmpty())
        return true;
    try {
        auto rs = workDb.openRecordset(QStringLiteral("SELECT rowid, m0 FROM Report1 WHERE s15 = ?"),
                                       db::RecordsetType::Snapshot, {fullKey});
        // Collected first, so that the table is not updated while the recordset is still being
        // walked.
        QList<QPair<qint64, QString>> changes;
        for (; !rs->eof(); rs->moveNext()) {
            const QString m0 = rs->value(1).toString();
            const QString next = appendOperation(m0, line);
            if (next != m0)
                changes.append({rs->value(0).toLongLong(), next});
        }
        for (const auto& [rowid, m0] : changes)
            workDb.execute(QStringLiteral("UPDATE Report1 SET m0 = ? WHERE rowid = ?"), {m0, rowid});
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error SetBeamOperation: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

}  // namespace vx::production
