/*
 * Turns the report tables into staged total rows. A collector builds its SQL from the flags in
 * CollectorContext, reads the result whole through groupedRecords and appends a row per record to
 * the TotalRows its caller passes in. That TotalRows is the state the collectors share, so the
 * order of the calls matters: Collect_Accessories may add a record to a row staged earlier by
 * another collector, while the others append without looking. Nothing here flushes by itself; the
 * caller decides when the staged rows go to the database and merging starts afresh.
 */
#include "reports/materials/material_collectors.h"

#include "common/report_texts.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <stdexcept>

namespace vx::reports::materials_detail {

namespace {

// Block letters of the materials sheet, by table.
QString letterOf(const QString& table)
{
    // Report4 and Report10 share the letter C, so their rows fall in one block. Collect_Profiles
    // and Collect_Kits write A and E as literals, so a change to those two letters has to be made
    // there as well. A table not listed gives an empty text.
    static const QHash<QString, QString> letters = {
        {QStringLiteral("Report1"), QStringLiteral("A")},  {QStringLiteral("Report4"), QStringLiteral("C")},
        {QStringLiteral("Report10"), QStringLiteral("C")}, {QStringLiteral("Report2"), QStringLiteral("E")},
        {QStringLiteral("Report5"), QStringLiteral("G")},  {QStringLiteral("Report3"), QStringLiteral("I")},
        {QStringLiteral("Report7"), QStringLiteral("K")},  {QStringLiteral("Report8"), QStringLiteral("M")},
        {QStringLiteral("Report12"), QStringLiteral("P")}, {QStringLiteral("Report11"), QStringLiteral("Q")},
        {QStringLiteral("Report14"), QStringLiteral("R")}, {QStringLiteral("Report13"), QStringLiteral("S")},
    };
    return letters.value(table);
}

bool isAccessoryTable(const QString& t)
{
    // Collect_Accessories puts the table name into the SQL as text, because a placeholder cannot
    // stand for a table. This list keeps it to tables that have the columns its query names.
    static const QStringList tables = {QStringLiteral("Report4"),  QStringLiteral("Report10"), QStringLiteral("Report5"),
                                       QStringLiteral("Report8"),  QStringLiteral("Report12"), QStringLiteral("Report14")};
    return tables.contains(t);
}

bool isAreaTable(const QString& t)
{
    static const QStringList tables = {QStringLiteral("Report3"), QStringLiteral("Report7"), QStringLiteral("Report11"),
                                       QStringLiteral("Report13")};
    return tables.contains(t);
}

double numberOf(const QVariantMap& r, const char* column)
{
    // The map lookup is case-sensitive and groupedRecords lowers the column names, so the alias
    // La9 has to be asked for as "la9".
    return common::ValNum(r.value(QLatin1String(column)));
}

// SELECT ... GROUP BY keys ORDER BY keys: the groups come in key order, so
// which record of a code writes its row does not depend on the engine.
QString grouped(const QString& select, const QString& from, const QString& where, const QStringList& keys)
{
    // Each plain column of select must also be in keys, or the GROUP BY is not valid. With select
    // "s0, SUM(a9) AS La9", from "Report2", where "a6 = ?" and the key s0 the text is: SELECT s0,
    // SUM(a9) AS La9 FROM Report2 WHERE a6 = ? GROUP BY s0 ORDER BY s0.
    const QString k = keys.join(QStringLiteral(", "));
    return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ") + where +
           QStringLiteral(" GROUP BY ") + k + QStringLiteral(" ORDER BY ") + k;
}

}  // namespace

QString TotalRows::key(const QString& code, const QString& calcUnit, const QString& storeUnit)
{
    // The separator 0x1f keeps the three parts apart: without it, code "AB" with unit "C" and code
    // "A" with unit "BC" would give the same key.
    return code.toCaseFolded() + QChar(0x1f) + calcUnit.toCaseFolded() + QChar(0x1f) + storeUnit.toCaseFolded();
}

void TotalRows::append(ReportTotalRow row)
{
    // The units are read back from the finished row: s7 is the calculation unit and s4 the store
    // unit. A collector that fills them the other way round would make its rows impossible to find
    // with findMerge.
    const QString k = key(row.value(QStringLiteral("s0")).toString(), row.value(QStringLiteral("s7")).toString(),
                          row.value(QStringLiteral("s4")).toString());
    // Only the first row of a key is indexed. Later rows with that key are still staged and
    // written, but merged amounts go to the first one.
    if (!m_index.contains(k))
        m_index.insert(k, int(m_rows.size()));
    m_rows << std::move(row);
}

ReportTotalRow* TotalRows::findMerge(const QString& code, const QString& calcUnit, const QString& storeUnit)
{
    // The pointer leads into m_rows, so it holds only until the next append or flush; use it at
    // once and do not keep it.
    const auto it = m_index.constFind(key(code, calcUnit, storeUnit));
    return it == m_index.cend() ? nullptr : &m_rows[it.value()];
}

void TotalRows::flush()
{
    // The lists are cleared only after appendReportTotal has returned. If it throws, the rows stay
    // staged and a second flush tries them again; after a good flush another one writes nothing.
    if (!m_rows.isEmpty())
        appendReportTotal(m_db, m_rows);
    m_rows.clear();
    m_index.clear();
}

QList<QVariantMap> groupedRecords(db::Database& db, const QString& sql, const QVariantList& params)
{
    auto rs = db.openRecordset(sql, db::RecordsetType::Snapshot, params);
    QList<QVariantMap> out;
    const int n = rs->fieldCount();
    QStringList names;
    // The names are taken once, before the first record, and lowered so that lookups do not depend
    // on how the engine spells them. If two columns have the same name, the later value replaces
    // the earlier one in the record.
    for (int i = 0; i < n; ++i)
        names << rs->fieldName(i).toLower();
    for (; !rs->eof(); rs->moveNext()) {
        QVariantMap r;
        for (int i = 0; i < n; ++i)
            r.insert(names[i], rs->value(i));
        out << r;
    }
    return out;
}

QString textOf(const QVariantMap& r, const char* column)
{
    const QVariant v = r.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

void putModule(ReportTotalRow& row, const QVariant& s14)
{
    // A value that does not split leaves a23 and a24 out of the row altogether, rather than
    // setting them to zero.
    const ModuleKey k = splitS14(s14);
    if (!k.ok)
        return;
    row.insert(QStringLiteral("a23"), k.offer);
    row.insert(QStringLiteral("a24"), k.module);
}

void Collect_Profiles(const CollectorContext& c, TotalRows& rows)
{
    const bool mat = c.kind == MaterialsKind::Materials;
    // Raw materials only change which columns supply the code and name. The aliases code and name
    // let the loop below read both cases alike.
    const QString code = c.useRawMaterials ? QStringLiteral("s10") : QStringLiteral("s0");
    const QString name = c.useRawMaterials ? QStringLiteral("s11") : QStringLiteral("s1");
    // a7, s7 and a10 are grouped by but not selected. Two groups that differ only in one of them
    // become two rows that look alike, and both are staged.
    QStringList keys = {code, name, "a6", "a7", "s6", "s7", "a10", "s8", "s9"};
    if (c.byModule)
        keys << QStringLiteral("s14");
    QString select = code + QStringLiteral(" AS code, ") + name +
                     QStringLiteral(" AS name, SUM(a9) AS La9, a6, s6, s8, s9, SUM(a0*a5*a6) AS La0");
    if (c.byModule)
        select += QStringLiteral(", s14");
    QString where = QStringLiteral("s2 = ?");
    if (mat && c.robotFilter)
        where += QStringLiteral(" AND a25 = 0");
    const auto records = groupedRecords(c.workDb, grouped(select, QStringLiteral("Report1"), where, keys),
                                        {QStringLiteral("line")});
    for (const QVariantMap& r : records) {
        ReportTotalRow row;
        row.insert(QStringLiteral("s0"), textOf(r, "code"));
        row.insert(QStringLiteral("s1"), common::Get_Short_Text(textOf(r, "name")));
        row.insert(QStringLiteral("s11"), textOf(r, "s9"));
        row.insert(QStringLiteral("s10"), textOf(r, "s8"));
        row.insert(QStringLiteral("a7"), numberOf(r, "la9"));
        row.insert(QStringLiteral("s7"), QStringLiteral("m"));
        row.insert(QStringLiteral("a0"), numberOf(r, "la0"));
        row.insert(QStringLiteral("s4"), textOf(r, "s6"));
        row.insert(QStringLiteral("a10"), numberOf(r, "a6"));
        if (mat)
            row.insert(QStringLiteral("s13"), QStringLiteral("A"));
        if (c.byModule)
            putModule(row, r.value(QStringLiteral("s14")));
        // s1 holds the shortened name, so the full name is kept in s17 for the materials sheet.
        if (mat)
            row.insert(QStringLiteral("s17"), textOf(r, "name"));
        rows.append(std::move(row));
    }
}

void Collect_Accessories(const CollectorContext& c, TotalRows& rows, const QString& table)
{
    if (!isAccessoryTable(table))
        throw std::invalid_argument("Collect_Accessories: not an accessory table");
    const bool mat = c.kind == MaterialsKind::Materials;
    const QString code = c.useRawMaterials ? QStringLiteral("s11") : QStringLiteral("s0");
    const QString name = c.useRawMaterials ? QStringLiteral("s12") : QStringLiteral("s1");
    QStringList keys = {code, name, "s4", "a4", "s2", "s7", "a7", "a10", "s8", "s9"};
    QString select = code + QStringLiteral(" AS code, ") + name +
                     QStringLiteral(" AS name, s4, a4, a7, s2, s7, s8, s9, SUM(a9) AS La9, a10, SUM(a0*a3) AS La0");
    if (c.byModule) {
        keys << QStringLiteral("s14");
        select += QStringLiteral(", s14");
    }
    if (mat) {
        keys << QStringLiteral("s17");
        select += QStringLiteral(", s17");
    }
    // The condition that is always true lets each later filter start with AND, whichever of them
    // apply.
    QString where = QStringLiteral("1 = 1");
    QVariantList params;
    if (table != QLatin1String("Report4") && table != QLatin1String("Report10")) {
        where += QStringLiteral(" AND s13 = ?");
        params << QStringLiteral("1");
    }
    if (mat && c.robotFilter) {
        // With the robot filter on, a Report4 record with a24 = 1 stays whatever its a25 is, one
        // with a24 = 0 and a25 = 0 stays, and one with a24 = 0 and a25 = 1 is left out. Tables
        // other than Report4 and Report5 get no robot condition here.
        if (table == QLatin1String("Report4"))
            where += QStringLiteral(" AND (a24 = 1 OR (a24 = 0 AND a25 = 0))");
        else if (table == QLatin1String("Report5"))
            where += QStringLiteral(" AND a25 = 0");
    }
    const auto records = groupedRecords(c.workDb, grouped(select, table, where, keys), params);
    const QString letter = letterOf(table);
    for (const QVariantMap& r : records) {
        const QString s0 = textOf(r, "code");
        const QString calcUnit = textOf(r, "s2");
        const QString storeUnit = textOf(r, "s7");
        // The merge key holds no module, so by module each record keeps its own row; otherwise
        // amounts of different modules would run together. Without modules, a staged row with a7 =
        // 2 and a0 = 3 that meets la0 = 1.5 and la9 = 4 ends with a7 = 3.5 and a0 = 7. Its name,
        // letter and other columns stay those of the first record. Groups of this same table that
        // differ only in a column such as a10 merge this way too.
        if (!c.byModule) {
            // The same code in the same units adds to the row of the run
            // that has it; in other units it is another material line.
            if (ReportTotalRow* found = rows.findMerge(s0, calcUnit, storeUnit)) {
                (*found)[QStringLiteral("a7")] = found->value(QStringLiteral("a7")).toDouble() + numberOf(r, "la0");
                (*found)[QStringLiteral("a0")] = found->value(QStringLiteral("a0")).toDouble() + numberOf(r, "la9");
                continue;
            }
        }
        ReportTotalRow row;
        row.insert(QStringLiteral("s0"), s0);
        row.insert(QStringLiteral("s1"), common::Get_Short_Text(textOf(r, "name")));
        row.insert(QStringLiteral("s11"), textOf(r, "s9"));
        row.insert(QStringLiteral("s10"), textOf(r, "s8"));
        row.insert(QStringLiteral("a0"), numberOf(r, "la9"));
        row.insert(QStringLiteral("s4"), storeUnit);
        row.insert(QStringLiteral("a7"), numberOf(r, "la0"));
        row.insert(QStringLiteral("s7"), calcUnit);
        row.insert(QStringLiteral("a10"), numberOf(r, "a7"));
        if (mat)
            row.insert(QStringLiteral("s13"), letter);
        if (c.byModule)
            putModule(row, r.value(QStringLiteral("s14")));
        if (mat)
            row.insert(QStringLiteral("s17"), textOf(r, "s17"));
        rows.append(std::move(row));
    }
}

void Collect_Kits(const CollectorContext& c, TotalRows& rows)
{
    const bool mat = c.kind == MaterialsKind::Materials;
    // s14 is a key even when the sheet is not by module, so a kit used in two modules gives two
    // rows, without a23 and a24.
    QStringList keys = {"s0", "s1", "s4", "a4", "s2", "s7", "a10", "s8", "s14"};
    QString select = QStringLiteral("s0, s1, s4, a4, s2, s7, s8, SUM(a9) AS La9, a10, s14");
    if (mat) {
        keys << QStringLiteral("s17");
        select += QStringLiteral(", s17");
    }
    QString where = QStringLiteral("a6 = ?");
    if (mat && c.robotFilter)
        where += QStringLiteral(" AND a25 = 0");
    const auto records = groupedRecords(c.workDb, grouped(select, QStringLiteral("Report2"), where, keys), {1});
    for (const QVariantMap& r : records) {
        ReportTotalRow row;
        row.insert(QStringLiteral("s0"), textOf(r, "s0"));
        row.insert(QStringLiteral("s1"), common::Get_Short_Text(textOf(r, "s1")));
        row.insert(QStringLiteral("s10"), textOf(r, "s8"));
        row.insert(QStringLiteral("a0"), numberOf(r, "la9"));
        row.insert(QStringLiteral("s4"), textOf(r, "s2"));
        // Kits have one quantity and one unit, so the same sum and the same s2 fill both the
        // calculation and the store columns.
        row.insert(QStringLiteral("a7"), numberOf(r, "la9"));
        row.insert(QStringLiteral("s7"), textOf(r, "s2"));
        row.insert(QStringLiteral("a10"), 1);
        if (mat)
            row.insert(QStringLiteral("s13"), QStringLiteral("E"));
        if (c.byModule)
            putModule(row, r.value(QStringLiteral("s14")));
        if (mat)
            row.insert(QStringLiteral("s17"), textOf(r, "s17"));
        rows.append(std::move(row));
    }
}

void Collect_Area_Items(const CollectorContext& c, TotalRows& rows, const QString& table)
{
    if (!isAreaTable(table))
        throw std::invalid_argument("Collect_Area_Items: not an area table");
    const bool mat = c.kind == MaterialsKind::Materials;
    // Report7 is read without an s17 column; on the materials sheet its rows take s17 from the
    // name s1 instead. The other area tables bring their own s17, which then has to be in both
    // keys and select.
    const bool glasses = table == QLatin1String("Report7");
    const bool packs = table == QLatin1String("Report3");
    QStringList keys = {"s0", "s1", "s4", "a4", "s2", "s7"};
    QString select = QStringLiteral("s0, s1, s4, a4, s2, s7, SUM(a0*a2) AS La0");
    if (c.byModule) {
        keys << QStringLiteral("s14");
        select += QStringLiteral(", s14");
    }
    if (mat && !glasses) {
        keys << QStringLiteral("s17");
        select += QStringLiteral(", s17");
    }
    const auto records = groupedRecords(c.workDb, grouped(select, table, QStringLiteral("a11 = ?"), keys), {1});
    for (const QVariantMap& r : records) {
        ReportTotalRow row;
        const QString s0 = textOf(r, "s0");
        row.insert(QStringLiteral("s0"), s0);
        row.insert(QStringLiteral("s1"), textOf(r, "s1"));
        if (mat && glasses)
            row.insert(QStringLiteral("s17"), textOf(r, "s1"));
        row.insert(QStringLiteral("a0"), numberOf(r, "la0"));
        // The sum of a0*a2 is an area, so both units are fixed to m2. A later accessory record
        // with the same code and m2 for both units would merge into this row.
        row.insert(QStringLiteral("s4"), QStringLiteral("m2"));
        row.insert(QStringLiteral("a7"), numberOf(r, "la0"));
        row.insert(QStringLiteral("s7"), QStringLiteral("m2"));
        row.insert(QStringLiteral("a10"), 1);
        if (mat) {
            row.insert(QStringLiteral("s13"), letterOf(table));
        } else if (packs) {
            // On the group sheet the code of a Report3 row also serves as its group name s11.
            // Print_MaterialiGroup knows these rows by the letter Z and adds up their area, so the
            // letter must be the same in both places.
            row.insert(QStringLiteral("s13"), QStringLiteral("Z"));
            row.insert(QStringLiteral("s11"), s0);
        }
        if (c.byModule)
            putModule(row, r.value(QStringLiteral("s14")));
        if (mat && !glasses)
            row.insert(QStringLiteral("s17"), textOf(r, "s17"));
        rows.append(std::move(row));
    }
}

}  // namespace vx::reports::materials_detail
