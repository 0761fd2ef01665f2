/*
 * Reads the Variables text of an offer's modules straight from Modul_propertis and lists the ids
 * of those whose IsErrors value rounds to 1. The module number picks one of two queries, and rows
 * are taken as they come until the end or, for a single module, just the first.
 */
#include "catalogue/checks/module_marks.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <QStringList>

namespace vx::catalogue {

QString Get_IsErrors(db::Database& offersDb, int32_t offerId, int32_t modulId)
{
    QStringList marked;
    try {
        std::unique_ptr<db::Recordset> rs =
            modulId > 0
                ? offersDb.openRecordset(QStringLiteral("SELECT Modul_id, Variables FROM Modul_propertis "
                                                        "WHERE Offerta_id = ? AND Modul_id = ?"),
                                         db::RecordsetType::Snapshot, {offerId, modulId})
                : offersDb.openRecordset(QStringLiteral("SELECT Modul_id, Variables FROM Modul_propertis "
                                                        "WHERE Offerta_id = ?"),
                                         db::RecordsetType::Snapshot, {offerId});
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant text = rs->value(1);
            if (!text.isNull()) {
                // A value of 0.6 rounds to 1 and marks the module, while 1.5 rounds to 2 and does
                // not; a Null text is skipped before this point.
                const double v = common::ValNum(common::VarGet(QStringLiteral("IsErrors"), text.toString()));
                if (vb::Round(v) == 1)
                    marked << rs->value(0).toString();
            }
            if (modulId > 0)
                break;
        }
    } catch (...) {
        // A mark that cannot be read is no mark; the rows read so far count.
    }
    return marked.join(QStringLiteral(", "));
}

}  // namespace vx::catalogue
