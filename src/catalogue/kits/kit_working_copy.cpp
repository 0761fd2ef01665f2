#include "catalogue/kits/kit_working_copy.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"


namespace vx::catalogue::kits {

KitWorkingCopy::KitWorkingCopy(vx::db::Database& db, QString kitsTable, QString typesTable)
    : m_db(db), m_kits(std::move(kitsTable)), m_types(std::move(typesTable))
{
    // Reading through the shared helpers checks the names once here.
    (void)readKit(m_db, QString(), m_kits);
    (void)readCells(m_db, QString(), m_types);
}

void KitWorkingCopy::ClearKitTables()
{
    auto t = m_db.transaction();
    m_db.execute(QStringLiteral("DELETE FROM ") + m_kits);
    m_db.execute(QStringLiteral("DELETE FROM ") + m_types);
    t.commit();
}

bool KitWorkingCopy::loadKit(vx::db::Database& catalog, const QString& kitName)
{
    std::optional<KitRow> kit = readKit(catalog, kitName);
    if (!kit)
        return false;
    const QList<KitCell> cells = readCells(catalog, kit->Kit_Name);
    kit->Variables.clear();
    kit->del_flag = 0;
    auto t = m_db.transaction();
    m_db.execute(QStringLiteral("DELETE FROM ") + m_kits);
    m_db.execute(QStringLiteral("DELETE FROM ") + m_types);
    insertKit(m_db, *kit, m_kits);
    for (const KitCell& c : cells)
        insertCell(m_db, c, m_types);
    t.commit();
    return true;
}

std::optional<KitRow> KitWorkingCopy::kitRow() const
{
    auto rs = m_db.openRecordset(QStringLiteral("SELECT Kit_Name FROM ") + m_kits + QStringLiteral(" ORDER BY rowid"),
                                 vx::db::RecordsetType::Snapshot);
    if (rs->eof())
        return std::nullopt;
    return readKit(m_db, rs->value(0).toString(), m_kits);
}

void KitWorkingCopy::writeKitRow(const KitRow& kit)
{
    auto t = m_db.transaction();
    m_db.execute(QStringLiteral("DELETE FROM ") + m_kits);
    insertKit(m_db, kit, m_kits);
    t.commit();
}

bool KitWorkingCopy::writeRangeList(bool widths, const QString& list)
{
    return m_db.execute(QStringLiteral("UPDATE ") + m_kits +
                            (widths ? QStringLiteral(" SET R_L = ?") : QStringLiteral(" SET R_H = ?")),
                        {list}) > 0;
}

QList<KitCell> KitWorkingCopy::cells() const
{
    return readAllCells(m_db, m_types);
}

QList<KitCell> KitWorkingCopy::cellsAt(const QString& kitName, const CellBounds& b) const
{
    QList<KitCell> out;
    for (const KitCell& c : readCells(m_db, kitName, m_types))
        if (c.bounds == b)
            out << c;
    return out;
}

bool boundsOnBreaks(const CellBounds& b, const QString& R_L, const QString& R_H)
{
    auto onList = [](int32_t v, const QString& list) {
        if (v == 0)
            return true;
        for (const QString& t : rangeBreakTexts(list))
            if (t == QString::number(v))
                return true;
        return false;
    };
    return onList(b.Lmin, R_L) && onList(b.Lmax, R_L) && onList(b.Hmin, R_H) && onList(b.Hmax, R_H);
}

void Save_All_inVexlan(const KitWorkingCopy& copy, vx::db::Database& catalog, const QString& id)
{
    vx::db::Database& work = copy.database();
    QList<KitRow> rows;
    {
        auto rs = work.openRecordset(QStringLiteral("SELECT Kit_Name FROM ") + copy.kitsTable() +
                                         QStringLiteral(" ORDER BY rowid"),
                                     vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            if (auto k = readKit(work, rs->value(0).toString(), copy.kitsTable()))
                rows << *k;
    }
    const QList<KitCell> cells = copy.cells();

    auto t = catalog.transaction();
    catalog.execute(QStringLiteral("DELETE FROM Kits WHERE Kit_Name = ?"), {id});
    bool haveLists = false;
    QString R_L, R_H;
    for (KitRow k : rows) {
        k.Kit_Name = id;
        insertKit(catalog, k);
        R_L = k.R_L;
        R_H = k.R_H;
        haveLists = true;
    }
    catalog.execute(QStringLiteral("DELETE FROM Kit_types WHERE Kit_name = ?"), {id});
    if (haveLists) {
        QList<CellBounds> copied;
        for (KitCell c : cells) {
            // Cells kept under a former Id may repeat a place; the first one counts.
            if (!boundsOnBreaks(c.bounds, R_L, R_H) || copied.contains(c.bounds))
                continue;
            copied << c.bounds;
            c.Kit_name = id;
            insertCell(catalog, c);
        }
    }
    t.commit();
}

int purgeMarkedKits(vx::db::Database& catalog)
{
    QStringList names;
    {
        auto rs = catalog.openRecordset(QStringLiteral("SELECT Kit_Name FROM Kits WHERE del_flag = 1"),
                                        vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            names << rs->value(0).toString();
    }
    if (names.isEmpty())
        return 0;
    auto t = catalog.transaction();
    for (const QString& n : names) {
        catalog.execute(QStringLiteral("DELETE FROM Kit_types WHERE Kit_name = ?"), {n});
        catalog.execute(QStringLiteral("DELETE FROM Kits WHERE Kit_Name = ?"), {n});
    }
    t.commit();
    return int(names.size());
}

}  // namespace vx::catalogue::kits
