/*
 * Describes the report tables in one static list and reads any of them as grouped rows with a
 * summed quantity. readMaterialGroups builds its SQL from a list entry: the family decides the
 * grouping columns and the quantity column, and the use decides the filter and whether s17 takes
 * part. The same column list serves for selecting, grouping and sorting, so a change to it alters
 * all three. Columns a family does not select come back empty.
 */
#include "reports/material_sheets/material_sources.h"

#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::reports {

// The list is built on the first call and shared afterwards. Each filter is placed alone after
// WHERE; that of Report4 contains an OR, so a further condition joined with AND would need
// brackets around it.
const QList<MaterialSource>& materialSources()
{
    using F = SourceFamily;
    using K = LineKind;
    // A robot module's profiles, kits and kit accessories go to the robot,
    // not to the line; its construction accessories only when marked for it.
    static const QList<MaterialSource> sources = {
        {"Report1", F::Profile, "A", "", "a25 = 0", K::Materials, true, true, false, true},
        {"Report4", F::Accessory, "C", "", "a24 = 1 OR (a24 = 0 AND a25 = 0)", K::Materials, true, true, true, true},
        {"Report10", F::Accessory, "C", "", "", K::Materials, true, true, true, true},
        {"Report2", F::Accessory, "E", "a6 = 1", "a6 = 1 AND a25 = 0", K::Hardware, false, false, true, true},
        {"Report5", F::Accessory, "G", "s13 = '1'", "s13 = '1' AND a25 = 0", K::Hardware, true, true, true, true},
        {"Report8", F::Accessory, "M", "s13 = '1'", "s13 = '1'", K::Glazing, true, true, true, true},
        {"Report3", F::Sized, "I", "a11 = 1", "a11 = 1", K::Glazing, false, false, true, false},
        {"Report7", F::Sized, "K", "a11 = 1", "a11 = 1", K::Glazing, false, false, false, false},
        {"Report12", F::Accessory, "P", "s13 = '1'", "s13 = '1'", K::Blinds, true, true, true, true},
        {"Report11", F::Sized, "Q", "a11 = 1", "a11 = 1", K::Blinds, false, false, true, true},
        {"Report14", F::Accessory, "R", "s13 = '1'", "s13 = '1'", K::Mosquitos, true, true, true, true},
        {"Report13", F::Sized, "S", "a11 = 1", "a11 = 1", K::Mosquitos, false, false, true, true},
    };
    return sources;
}

namespace {

// The order of the names is also the sort order, so s0 and then s1 lead in each family.
QStringList groupingColumns(const MaterialSource& source, SourceUse use)
{
    // The sheet keeps each long text apart; the files do not write it.
    const bool longText = use == SourceUse::Sheet && source.longTextOwn;
    QStringList c;
    switch (source.family) {
    case SourceFamily::Profile:
        c = {"s0", "s1", "s3", "s10", "s14", "s8", "s9", "a0"};
        break;
    case SourceFamily::Accessory:
        c = {"s0", "s1", "s3", "s2", "s11", "s14", "s8", "s9", "a0"};
        break;
    case SourceFamily::Sized:
        c = {"s0", "s1", "a7", "a8", "s3", "s14"};
        break;
    }
    // Two Report4 rows that differ only in s17 stay two groups for the sheet, but become one group
    // with the summed quantity for the production line.
    if (longText)
        c << QStringLiteral("s17");
    return c;
}

const char* quantityColumn(SourceFamily f)
{
    switch (f) {
    case SourceFamily::Profile:
        return "a5";
    case SourceFamily::Accessory:
        return "a3";
    // Sized leaves the switch and gets a2 from the final return, which also covers a value outside
    // the enum.
    case SourceFamily::Sized:
        break;
    }
    return "a2";
}

QString text(const db::Recordset& rs, const QString& column)
{
    // The caller asks for the same columns whatever the family, so one that was not selected, such
    // as s2 for a profile, has to be caught here before its value is read.
    if (rs.fieldIndex(column) < 0)
        return QString();
    const QVariant v = rs.value(column);
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

QList<MaterialGroup> readMaterialGroups(db::Database& workDb, const MaterialSource& source, SourceUse use)
{
    // Every name in the statement comes from the table above, none from data.
    const QStringList columns = groupingColumns(source, use);
    const QString list = columns.join(QStringLiteral(", "));
    const QString filter = QString::fromLatin1(use == SourceUse::Sheet ? source.sheetFilter : source.lineFilter);
    // For Report7 this gives SELECT s0, s1, a7, a8, s3, s14, SUM(a2) AS qty FROM Report7 WHERE a11
    // = 1, followed by the same six columns under GROUP BY and ORDER BY.
    QString sql = QStringLiteral("SELECT ") + list + QStringLiteral(", SUM(") +
                  QLatin1String(quantityColumn(source.family)) + QStringLiteral(") AS qty FROM ") +
                  QLatin1String(source.table);
    // An empty filter means all rows, as for Report10, and must not leave a bare WHERE behind.
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    sql += QStringLiteral(" GROUP BY ") + list + QStringLiteral(" ORDER BY ") + list;

    QList<MaterialGroup> out;
    auto rs = workDb.openRecordset(sql, db::RecordsetType::Snapshot);
    const bool profile = source.family == SourceFamily::Profile;
    for (; !rs->eof(); rs->moveNext()) {
        MaterialGroup g;
        g.s0 = text(*rs, QStringLiteral("s0"));
        g.s1 = text(*rs, QStringLiteral("s1"));
        g.s2 = text(*rs, QStringLiteral("s2"));
        g.s3 = text(*rs, QStringLiteral("s3"));
        g.s8 = text(*rs, QStringLiteral("s8"));
        g.s9 = text(*rs, QStringLiteral("s9"));
        g.s14 = text(*rs, QStringLiteral("s14"));
        g.s17 = text(*rs, QStringLiteral("s17"));
        // Sized sources select neither s10 nor s11, so raw stays empty for them.
        g.raw = text(*rs, profile ? QStringLiteral("s10") : QStringLiteral("s11"));
        if (rs->fieldIndex(QStringLiteral("a0")) >= 0)
            g.a0 = rs->value(QStringLiteral("a0"));
        // One test covers both sizes because a7 and a8 are selected together, by the Sized family
        // only. For the other families they stay Null.
        if (rs->fieldIndex(QStringLiteral("a7")) >= 0) {
            g.a7 = rs->value(QStringLiteral("a7"));
            g.a8 = rs->value(QStringLiteral("a8"));
        }
        g.quantity = common::ValNum(rs->value(QStringLiteral("qty")));
        out << g;
    }
    return out;
}

}  // namespace vx::reports
