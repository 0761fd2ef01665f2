/*
 * Reads one module of an offer back into memory in two steps: its Modul_propertis row gives the
 * size, the corners and the id counter, then its Main rows give the elements. The property row
 * comes first, so a module without one ends in MissingModule before any element is read. The
 * nesting depth and a usable id counter are then worked out from the elements.
 */
#include "model/stored_module_db.h"

#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::model {

// The message names the module first, so the arguments are filled in the reverse of the parameter
// order.
MissingModule::MissingModule(int32_t offerId, int32_t modulId)
    : std::runtime_error(QStringLiteral("Module %1 of offer %2 is not stored").arg(modulId).arg(offerId).toStdString())
{
}

QList<int32_t> storedModuleIds(db::Database& offersDb, int32_t offerId)
{
    QList<int32_t> ids;
    auto rs = offersDb.openRecordset(
        QStringLiteral("SELECT Modul_id FROM Modul_propertis WHERE Offerta_id = ? ORDER BY Modul_id"),
        db::RecordsetType::Snapshot, {offerId});
    for (; !rs->eof(); rs->moveNext())
        ids.append(rs->value(0).toInt());
    return ids;
}

StoredModule loadStoredModule(db::Database& offersDb, int32_t offerId, int32_t modulId)
{
    StoredModule m;
    m.offerId = offerId;
    m.modulId = modulId;
    {
        auto rs = offersDb.openRecordset(
            QStringLiteral("SELECT * FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
            db::RecordsetType::Snapshot, {offerId, modulId});
        if (rs->eof())
            throw MissingModule(offerId, modulId);
        auto num = [&rs](const QString& name) { return rs->value(name).toDouble(); };
        m.shape.width = rs->value(QStringLiteral("X_Dim")).toInt();
        m.shape.height = rs->value(QStringLiteral("Y_Dim")).toInt();
        // The order must match the indices of shape.corners. Each prefix is joined with a suffix
        // to form a column name, such as up_left_corner_typ.
        static const char* const kPrefix[4] = {"up_left", "up_right", "down_left", "down_right"};
        for (int k = 0; k < 4; ++k) {
            const QString p = QString::fromLatin1(kPrefix[k]);
            ModulCorner& c = m.shape.corners[k];
            c.corner_typ = int16_t(rs->value(p + QStringLiteral("_corner_typ")).toInt());
            c.r = num(p + QStringLiteral("_r"));
            c.b = num(p + QStringLiteral("_b"));
            c.x = num(p + QStringLiteral("_x"));
            c.y = num(p + QStringLiteral("_y"));
            c.rx = num(p + QStringLiteral("_rx"));
            c.ry = num(p + QStringLiteral("_ry"));
            c.a = num(p + QStringLiteral("_a"));
            c.alpha = num(p + QStringLiteral("_alpha"));
        }
        // A Null or zero counter becomes 1.
        m.construction.IdCounter = std::max(1, rs->value(QStringLiteral("Id_Counter")).toInt());
    }

    const auto& columns = workingColumns();
    auto rs = offersDb.openRecordset(
        QStringLiteral("SELECT * FROM Main WHERE Offerta_id = ? AND Modul_id = ? ORDER BY Id"),
        db::RecordsetType::Snapshot, {offerId, modulId});
    std::vector<int> index;
    index.reserve(columns.size());
    // Column positions are looked up once, not per row. A negative position marks a column that
    // Main lacks, and its field keeps the Element default.
    for (const auto& col : columns)
        index.push_back(rs->fieldIndex(QString::fromLatin1(col.name)));
    int16_t deepest = 0;
    // With ids 3, 7 and 9 and a stored counter of 5, the counter ends at 10; a stored 12 stays.
    // Without rows highest is 0 and the counter is left alone.
    int32_t highest = 0;
    for (; !rs->eof(); rs->moveNext()) {
        Element e;
        for (size_t i = 0; i < columns.size(); ++i)
            if (index[i] >= 0)
                columns[i].set(e, rs->value(index[i]));
        deepest = std::max(deepest, e.nivel);
        highest = std::max(highest, e.Id);
        // Rows are keyed by Id, so a second row with the same Id would replace the first.
        m.construction.rows[e.Id] = std::move(e);
    }
    m.construction.CurNivel = deepest;
    // A counter behind the rows would hand out an id that is taken.
    if (m.construction.IdCounter <= highest)
        m.construction.IdCounter = highest + 1;
    return m;
}

}  // namespace vx::model
