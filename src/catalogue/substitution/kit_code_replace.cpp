/*
 * Exchanges one text for another in the accessory texts of Kit_types. Replace_in_hardware puts the
 * find text and each cell through normaliseAccessoryText first, so blanks beside "=" cannot hide a
 * match. It collects the changed texts while reading and writes them afterwards, inside the same
 * transaction.
 */
#include "catalogue/substitution/kit_code_replace.h"

#include "catalogue/substitution/substitution_lookup.h"
#include "common/helpers.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QList>

namespace vx::catalogue {

using vx::common::trimBlanks;

QString normaliseAccessoryText(const QString& text)
{
    QString s = text;
    // One pass is not enough, because replace does not look again at what it has just joined: "A1
    // =2" with two blanks becomes "A1 =2" first and "A1=2" on the next round.
    while (s.contains(QStringLiteral(" =")))
        s.replace(QStringLiteral(" ="), QStringLiteral("="));
    while (s.contains(QStringLiteral("= ")))
        s.replace(QStringLiteral("= "), QStringLiteral("="));
    return s;
}

KitReplaceResult Replace_in_hardware(vx::db::Database& catalog, const QString& find, const QString& replacement)
{
    KitReplaceResult result;
    const QString with = trimBlanks(replacement);
    const QString what = trimBlanks(normaliseAccessoryText(trimBlanks(find)));
    // An empty find text would count as contained in every cell.
    if (what.isEmpty() || with.isEmpty())
        return result;
    struct Change {
        qint64 rowid;
        QString text;
    };
    QList<Change> changes;
    vx::db::Transaction t = catalog.transaction();
    {
        auto rs = catalog.openRecordset(QStringLiteral("SELECT rowid, accessories FROM Kit_types ORDER BY rowid"),
                                        vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString text = rs->value(1).toString();
            if (trimBlanks(text).isEmpty())
                continue;
            const QString normal = normaliseAccessoryText(text);
            if (!normal.contains(what, Qt::CaseSensitive))
                continue;
            // The change starts from the normalised text, so a matching cell also loses its other
            // blanks beside "=": A1 to B2 turns "A1 = 2" into "B2=2".
            QString changed = normal;
            changed.replace(what, with, Qt::CaseSensitive);
            changes.append({rs->value(0).toLongLong(), changed});
        }
    }
    for (const Change& c : std::as_const(changes)) {
        catalog.execute(QStringLiteral("UPDATE Kit_types SET accessories = ? WHERE rowid = ?"), {c.text, c.rowid});
        ++result.changedCells;
    }
    t.commit();
    return result;
}

}  // namespace vx::catalogue
