#include "catalogue/module_flags/module_flags.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <QStringList>
#include <cmath>

namespace vx::catalogue {

QString Get_IsErrors(db::Database& offersDb, int32_t offerId, int32_t modulId)
{
    const bool all = modulId <= 0;
    auto rs = all ? offersDb.openRecordset(
                        QStringLiteral("SELECT Modul_id, Variables FROM Modul_propertis WHERE Offerta_id = ? ORDER BY Modul_id"),
                        db::RecordsetType::Snapshot, {offerId})
                  : offersDb.openRecordset(QStringLiteral("SELECT Modul_id, Variables FROM Modul_propertis "
                                                          "WHERE Offerta_id = ? AND Modul_id = ?"),
                                           db::RecordsetType::Snapshot, {offerId, modulId});
    QStringList marked;
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant vars = rs->value(1);
        if (!common::isNull(vars)) {
            const double v = vb::Round(common::ValNum(common::VarGet(QStringLiteral("IsErrors"), vars.toString())));
            if (v == 1)
                marked << rs->value(0).toString();
        }
        if (!all)
            break;
    }
    return marked.join(QStringLiteral(", "));
}

}  // namespace vx::catalogue
