/*
 * Describes the three glazing tables as data: the fields of each version and, for each step
 * between versions, a field map with an optional row hook. The hooks fill in what lies in a second
 * table: the scrap value from Brak_group and, for version-6 packs, the accessory text from
 * gl_packed_list. Both are read through lookupOf, which keeps the result, or the failure, in the
 * context for the rest of the run. The id check is separate from these steps: glassTest picks the
 * tables to check by the source's version, and glassCheck hands its findings to passesKeyCheck.
 */
#include "converter/glazing/glazing_tables.h"

#include "converter/convert_context.h"
#include "converter/store/key_check.h"

#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <QHash>

namespace vx::converter {

namespace glassconv {

using R = FieldRead;

// Builds a step that carries each field of next over under its own name, unless special has an
// entry for it, which then takes its place. The map follows the order of next, and a special entry
// for a field that next lacks has no effect.
VersionStep same(const QString& name, const QList<FieldReading>& next, const QList<StepField>& special = {})
{
    VersionStep s;
    s.name = name;
    for (const FieldReading& f : next) {
        bool done = false;
        for (const StepField& x : special)
            if (x.field == f.name) {
                s.map << x;
                done = true;
            }
        if (!done)
            s.map << StepField{f.name, f.name, {}};
    }
    return s;
}

struct Lookup {
    QHash<QString, QString> values;  // case-folded key -> text
    QString failure;                 // the table could not be read
};

// A source table read once per run into key -> text (the first row of a
// key wins, keys compared without letter case).
const Lookup& lookupOf(ConvertContext& ctx, const QString& name, const std::function<void(Lookup&)>& read)
{
    // Each name must stand for a Lookup only, since any_cast throws on another type stored under
    // it. A std::map does not move its entries, so a returned reference stays valid when further
    // lookups are added.
    auto it = ctx.lookups.find(name);
    if (it == ctx.lookups.end()) {
        Lookup l;
        try {
            read(l);
        } catch (const vx::db::DbError& e) {
            // Rows read before the failure are dropped, so that no row is converted from half a
            // table. The failure is stored like a result, so the next row does not try the read
            // again.
            l.values.clear();
            l.failure = e.message();
        }
        it = ctx.lookups.emplace(name, std::move(l)).first;
    }
    return std::any_cast<const Lookup&>(it->second);
}

QString textOf(const QVariant& v)
{
    return vx::common::valueText(v).value_or(QString());
}

// The scrap value of the source's group, as text; "0" for no group.
RowHook scrapValue()
{
    // Replaces the group id in brak_group by that group's scrap value. If the lookup failed, the
    // first row throws and the later ones return with brak_group as it was.
    return [](RecordAccess& r, ConvertContext& ctx) {
        const Lookup& groups = lookupOf(ctx, QStringLiteral("Brak_group"), [&](Lookup& l) {
            auto rs = ctx.source->openRecordset(QStringLiteral("SELECT id, Brak FROM Brak_group ORDER BY rowid"),
                                                vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                const QString id = textOf(rs->value(0)).toCaseFolded();
                // With the order by rowid this skip lets the first stored row of an id win, also
                // when a later one differs only in letter case.
                if (l.values.contains(id))
                    continue;
                const QVariant brak = rs->value(1);
                // Written as digits with a point: the glazing reads either separator.
                l.values.insert(id, vx::common::isNull(brak) ? QString()
                                    : brak.typeId() == QMetaType::QString ? brak.toString()
                                                                           : vx::vb::Str(brak.toDouble(), u'.'));
            }
        });
        if (!groups.failure.isEmpty()) {
            // Told once: the run keeps nothing after it, and a line per row would bury the log.
            if (ctx.reportedOnce.contains(QStringLiteral("Brak_group/lookup")))
                return;
            // Marked before the throw, because nothing after the throw runs.
            ctx.reportedOnce.insert(QStringLiteral("Brak_group/lookup"));
            throw RowFailure(3078, QStringLiteral("Brak_group: ") + groups.failure);
        }
        const QString group = r.get(QStringLiteral("brak_group")).toString();
        // The "0" is for an id the lookup does not hold; a group that is there with a Null Brak
        // gives an empty text instead.
        r.set(QStringLiteral("brak_group"), groups.values.value(group.toCaseFolded(), QStringLiteral("0")));
    };
}

}  // namespace glassconv

using glassconv::R;

QString packAccessoryLine(const QString& idAccess, const QVariant& value)
{
    if (vx::common::isNull(value))
        return idAccess + QStringLiteral("\r\n");
    const QString v = glassconv::textOf(value);
    // Leading spaces are skipped only to see whether the value brings its own "=". For the id "A",
    // "  5" gives "A=5", while "=5" gives "A=5" and " =5" gives "A =5", the value being appended
    // with its spaces.
    qsizetype lead = 0;
    while (lead < v.size() && v.at(lead) == u' ')
        ++lead;
    const QString rest = v.mid(lead);
    if (rest.startsWith(u'='))
        return idAccess + v + QStringLiteral("\r\n");
    return idAccess + QStringLiteral("=") + rest + QStringLiteral("\r\n");
}

TableConversion glassBrakGroupTable()
{
    TableConversion t;
    t.table = QStringLiteral("Brak_group");
    t.label = QStringLiteral("Brak_group: ");
    t.module = QStringLiteral("GlassConvBrak_group");
    // The scrap groups are carried over to keep them for the glazing's own
    // editor, which the older conversion did not: so one group whose Brak is
    // empty or no number must not refuse the glazing. It reads as 0 (the
    // log names a text that is no number).
    const QList<FieldReading> fields = {{"Brak", R::Double}, {"del_flag", R::Integer}, {"id", R::Text}};
    // One field list serves all versions, so the steps below carry the values over unchanged.
    t.read6 = t.read7 = t.read7_1 = t.write8 = fields;
    t.step6_7 = glassconv::same(QStringLiteral("Convert6_7"), fields);
    t.step7_7_1 = glassconv::same(QStringLiteral("Convert7__7_1"), fields);
    t.step7_1_8 = glassconv::same(QStringLiteral("Convert7_1__8"), fields);
    return t;
}

TableConversion glassGlassesTable()
{
    TableConversion t;
    t.table = QStringLiteral("glasses");
    t.label = QStringLiteral("Glasses: ");
    t.module = QStringLiteral("GlassConvGlasses");
    const QList<FieldReading> fields = {{"id", R::Text},      {"price", R::Double},   {"money", R::Text},
                                        {"comment", R::Text}, {"del_flag", R::Integer}, {"brak_group", R::Text},
                                        {"f_flag", R::Integer}};
    t.read6 = t.read7 = t.read7_1 = t.write8 = fields;
    t.step6_7 = glassconv::same(QStringLiteral("Convert6_7"), fields);
    t.step7_7_1 = glassconv::same(QStringLiteral("Convert7__7_1"), fields);
    t.step7_1_8 = glassconv::same(QStringLiteral("Convert7_1__8"), fields);
    // Up to version 7.1 brak_group holds a group id; this last step turns it into the scrap value.
    // The hook must not run twice on a row, as it would then look up the value as an id.
    t.step7_1_8.compute = glassconv::scrapValue();
    return t;
}

TableConversion glassPackedTable()
{
    TableConversion t;
    t.table = QStringLiteral("gl_packed");
    t.label = QStringLiteral("Glass packed: ");
    t.module = QStringLiteral("GlassConvGl_paked");
    // Version 6 has neither accessories nor gwidth; its accessories are rows of gl_packed_list.
    t.read6 = {{"id", R::Text},         {"description", R::Text}, {"price", R::Text}, {"money", R::Text},
               {"brak_group", R::Text}, {"comment", R::Text},     {"del_flag", R::Integer}};
    t.read7 = {{"id", R::Text},          {"description", R::Text}, {"price", R::Text},
               {"money", R::Text},       {"brak_group", R::Text},  {"comment", R::Text},
               {"accessories", R::Text}, {"del_flag", R::Integer}, {"gwidth", R::Double}};
    t.read7_1 = t.read7;
    t.write8 = t.read7;
    t.write8 << FieldReading{QStringLiteral("variables"), R::Text};
    // The two new fields name no source field and bring a constant instead, an empty text and 0;
    // the hook below supplies the accessories.
    t.step6_7 = glassconv::same(QStringLiteral("Convert6_7"), t.read7,
                                {{"accessories", {}, QString()}, {"gwidth", {}, 0.0}});
    // Gives a version-6 pack its accessory text, joined from its gl_packed_list rows. A failed
    // read is thrown for the first pack and passed over for the others, as in scrapValue.
    t.step6_7.compute = [](RecordAccess& r, ConvertContext& ctx) {
        const glassconv::Lookup& lists = glassconv::lookupOf(ctx, QStringLiteral("gl_packed_list"), [&](glassconv::Lookup& l) {
            auto rs = ctx.source->openRecordset(
                QStringLiteral("SELECT id, id_access, Value FROM gl_packed_list ORDER BY rowid"),
                vx::db::RecordsetType::Snapshot);
            // Here the rows of an id add up instead of the first one winning: (P1, A, "2") and
            // (p1, B, Null) make "A=2" and "B", each ended by CR LF, under "p1". The order by
            // rowid keeps the lines in stored order.
            for (; !rs->eof(); rs->moveNext())
                l.values[glassconv::textOf(rs->value(0)).toCaseFolded()] +=
                    packAccessoryLine(glassconv::textOf(rs->value(1)), rs->value(2));
        });
        if (!lists.failure.isEmpty()) {
            if (ctx.reportedOnce.contains(QStringLiteral("gl_packed_list/lookup")))
                return;
            ctx.reportedOnce.insert(QStringLiteral("gl_packed_list/lookup"));
            throw RowFailure(3078, QStringLiteral("gl_packed_list: ") + lists.failure);
        }
        // A pack without list rows gets an empty text.
        r.set(QStringLiteral("accessories"), lists.values.value(r.get(QStringLiteral("id")).toString().toCaseFolded()));
    };
    t.step7_7_1 = glassconv::same(QStringLiteral("Convert7__7_1"), t.read7_1);
    // The fill of a pack as the glass-pack window reads it.
    t.step7_1_8 = glassconv::same(QStringLiteral("Convert7_1__8"), t.write8,
                                  {{"variables", {}, QStringLiteral("\r\nfill_type=1\r\nfill_color=16777181\r\n")}});
    t.step7_1_8.compute = glassconv::scrapValue();
    // Names the table that the first step's hook reads besides gl_packed itself.
    t.alsoReads = {QStringLiteral("gl_packed_list")};
    return t;
}

const QList<TableConversion>& glazingTables()
{
    static const QList<TableConversion> tables = {glassBrakGroupTable(), glassGlassesTable(), glassPackedTable()};
    return tables;
}

QString glassTest(ConvertContext& ctx)
{
    const double v = ctx.SourceDbVersion;
    const QString refused = QStringLiteral("()\"");
    QList<KeyCheck> checks;
    // Version 6 has four tables checked, 7 and 7.1 have three, and version 8 none, which leaves
    // the list of checks empty.
    if (v < 7 || v == 7 || v == 7.1)
        for (const char* table : {"Brak_group", "glasses", "gl_packed"})
            checks << KeyCheck{QString::fromLatin1(table), QStringLiteral("id"), refused};
    // Only below version 7 are the accessories joined by these ids; from 7 on they are read from
    // the pack's own field.
    if (v < 7)
        checks << KeyCheck{QStringLiteral("gl_packed_list"), QStringLiteral("id"), refused};
    return refusedKeys(ctx, QStringLiteral("Glass"), checks);
}

bool glassCheck(ConvertContext& ctx)
{
    return passesKeyCheck(ctx, QStringLiteral("Glass"), glassTest(ctx));
}

}  // namespace vx::converter
