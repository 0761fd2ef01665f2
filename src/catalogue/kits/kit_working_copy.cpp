#include "catalogue/kits/kit_working_copy.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <functional>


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

namespace {

// A row of the kit the catalogue held before the save: its place in the
// table's order, its place in the grid (cells), and its texts that were Null.
struct StoredRow {
    qint64 rowid = 0;
    CellBounds bounds;
    QStringList nullTexts;
};

// Deletes the kit's rows of a catalogue table and returns what they were, in order.
QList<StoredRow> takeRows(vx::db::Database& catalog, const QString& table, const QString& nameField,
                          const QString& id, const QStringList& texts, bool cells)
{
    const QString where = QStringLiteral(" WHERE ") + nameField + QStringLiteral(" = ?");
    QStringList columns{QStringLiteral("rowid")};
    if (cells)
        columns << QStringLiteral("Lmin") << QStringLiteral("Lmax") << QStringLiteral("Hmin") << QStringLiteral("Hmax");
    const qsizetype firstText = columns.size();
    for (const QString& t : texts)
        columns << t + QStringLiteral(" IS NULL");
    QList<StoredRow> rows;
    {
        auto rs = catalog.openRecordset(QStringLiteral("SELECT ") + columns.join(u", ") + QStringLiteral(" FROM ") +
                                            table + where + QStringLiteral(" ORDER BY rowid"),
                                        vx::db::RecordsetType::Snapshot, {id});
        for (; !rs->eof(); rs->moveNext()) {
            StoredRow r;
            r.rowid = rs->value(0).toLongLong();
            if (cells)
                r.bounds = {rs->value(1).toInt(), rs->value(2).toInt(), rs->value(3).toInt(), rs->value(4).toInt()};
            for (qsizetype i = 0; i < texts.size(); ++i)
                if (rs->value(int(firstText + i)).toInt() != 0)
                    r.nullTexts << texts.at(i);
            rows << r;
        }
    }
    catalog.execute(QStringLiteral("DELETE FROM ") + table + where, {id});
    return rows;
}

// Writes a row into the next freed place (none left: the table's next) and
// returns the place it took.
qint64 putRow(vx::db::Database& catalog, QList<StoredRow>& places, const std::function<void(std::optional<qint64>)>& insert)
{
    if (places.isEmpty()) {
        insert(std::nullopt);
        return catalog.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    const qint64 rowid = places.takeFirst().rowid;
    insert(rowid);
    return rowid;
}

// An empty text written where the row held Null stays Null: the two read
// alike, and a save does not turn one into the other.
void keepNulls(vx::db::Database& catalog, const QString& table, qint64 rowid, const QStringList& nullTexts)
{
    for (const QString& t : nullTexts)
        catalog.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + t +
                            QStringLiteral(" = NULL WHERE rowid = ? AND ") + t + QStringLiteral(" = ''"),
                        {rowid});
}

}  // namespace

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
    // The kit's rows go back into the places they held, in order: the kit
    // keeps its place in the list, its cells their order, and a row written
    // with the values it had is the row as it was.
    const QString kits = QStringLiteral("Kits");
    QList<StoredRow> places =
        takeRows(catalog, kits, QStringLiteral("Kit_Name"), id,
                 {QStringLiteral("Name"), QStringLiteral("Catalog"), QStringLiteral("R_L"), QStringLiteral("R_H"),
                  QStringLiteral("comment"), QStringLiteral("Variables")},
                 false);
    bool haveLists = false;
    QString R_L, R_H;
    for (KitRow k : rows) {
        k.Kit_Name = id;
        const QStringList nulls = places.isEmpty() ? QStringList() : places.first().nullTexts;
        const qint64 rowid = putRow(catalog, places, [&](std::optional<qint64> at) { insertKit(catalog, k, kits, at); });
        keepNulls(catalog, kits, rowid, nulls);
        R_L = k.R_L;
        R_H = k.R_H;
        haveLists = true;
    }
    const QString types = QStringLiteral("Kit_types");
    places = takeRows(catalog, types, QStringLiteral("Kit_name"), id,
                      {QStringLiteral("money"), QStringLiteral("accessories"), QStringLiteral("Color"),
                       QStringLiteral("Coment")},
                      true);
    const QList<StoredRow> stored = places;
    if (haveLists) {
        QList<CellBounds> copied;
        for (KitCell c : cells) {
            // Cells kept under a former Id may repeat a place; the first one counts.
            if (!boundsOnBreaks(c.bounds, R_L, R_H) || copied.contains(c.bounds))
                continue;
            copied << c.bounds;
            c.Kit_name = id;
            const qint64 rowid =
                putRow(catalog, places, [&](std::optional<qint64> at) { insertCell(catalog, c, types, at); });
            for (const StoredRow& was : stored)
                if (was.bounds == c.bounds) {
                    keepNulls(catalog, types, rowid, was.nullTexts);
                    break;
                }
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
