#include "converter/catalogue/catalogue_tables.h"

#include "converter/convert_context.h"

namespace vx::converter {

namespace {

using R = FieldRead;

// The map of a step that carries every field of the same name, with some
// fields taken from another field or set to a constant.
VersionStep carry(const QString& name, const QList<FieldReading>& next, const QList<StepField>& special)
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

// Version 6: a row with Group_flag and a Price_group takes price, money and
// val_kod_m from that row of Price_groups (read once for the run). A group
// that names no row leaves the row's own values.
RowHook groupPrice(const QString& module)
{
    return [module](RecordAccess& r, ConvertContext& ctx) {
        const QString group = r.get(QStringLiteral("Price_group")).toString();
        if (group.isEmpty() || r.get(QStringLiteral("Group_flag")).toInt() == 0)
            return;
        const auto& groups = priceGroupsOf(ctx);
        if (!ctx.priceGroupsFailure.isEmpty()) {
            // Reported once for the table; the run fails by it.
            if (!ctx.reportedOnce.contains(module + QStringLiteral("/Price_groups"))) {
                ctx.reportedOnce.insert(module + QStringLiteral("/Price_groups"));
                ctx.report(module, QStringLiteral("initRecordObj"), 3078,
                           QStringLiteral("Price_groups: ") + ctx.priceGroupsFailure);
            }
            return;
        }
        const auto g = groups.constFind(group.toCaseFolded());
        if (g == groups.constEnd())
            return;
        r.set(QStringLiteral("price"), g->price);
        r.set(QStringLiteral("money"), g->money);
        r.set(QStringLiteral("val_kod_m"), g->Price_kod_m);
    };
}

}  // namespace

TableConversion accessoriesTable()
{
    TableConversion t;
    t.table = QStringLiteral("accessories");
    t.label = QStringLiteral("Accessories: ");
    t.module = QStringLiteral("ConvAccess");
    // Reading order of version 6, with the types of its record.
    t.read6 = {{"brak_group", R::Text}, {"calc_kod_m", R::Text}, {"catalog", R::Text}, {"comment", R::Text},
               {"Cut_flag", R::Integer}, {"del_flag", R::Integer}, {"Group_flag", R::Integer},
               {"help_id", R::Text}, {"id", R::Text}, {"money", R::Text}, {"Name", R::Text},
               {"price", R::Double}, {"Price_group", R::Text}, {"relation", R::Double},
               {"val_kod_m", R::Text}, {"PDF_Help_File", R::Text}};
    t.read7 = {{"brak_group", R::Text}, {"calc_kod_m", R::Text}, {"catalog", R::Text}, {"comment", R::Text},
               {"Color", R::Text}, {"color_flag", R::Integer}, {"Cut_flag", R::Integer},
               {"del_flag", R::Integer}, {"group", R::Text}, {"help_id", R::Text}, {"id", R::Text},
               {"money", R::Text}, {"Name", R::Text}, {"PDF_Help_File", R::Text}, {"price", R::Double},
               {"relation", R::Double}, {"val_kod_m", R::Text}};
    t.read7_1 = t.read7;
    // Writing order of version 8.
    t.write8 = {{"brak_group", R::Text}, {"calc_kod_m", R::Text}, {"catalog", R::Text}, {"Color", R::Text},
                {"color_flag", R::Integer}, {"comment", R::Text}, {"Cut_flag", R::Integer},
                {"del_flag", R::Integer}, {"group", R::Text}, {"help_id", R::Text}, {"id", R::Text},
                {"money", R::Text}, {"Name", R::Text}, {"PDF_Help_File", R::Text}, {"price", R::Double},
                {"relation", R::Double}, {"val_kod_m", R::Text}};
    t.step6_7 = carry(QStringLiteral("ConvAccessRecotd6_7"), t.read7,
                      {{"Color", {}, QString()}, {"color_flag", {}, 0}, {"group", "Price_group", {}}});
    t.step7_7_1 = carry(QStringLiteral("ConvAccessRecotd7__7_1"), t.read7_1, {});
    t.step7_1_8 = carry(QStringLiteral("ConvAccessRecotd7_1__8"), t.write8, {});
    t.afterRead6 = groupPrice(t.module);
    t.alsoReads = {QStringLiteral("Price_groups")};
    return t;
}

TableConversion profileTable(const QString& table)
{
    TableConversion t;
    t.table = table;
    const QString word = table == QLatin1String("wing") ? QStringLiteral("Wing") : table;
    t.label = word + QStringLiteral(": ");
    t.module = QStringLiteral("Conv") + word;
    t.read6 = {{"brak_group", R::Text}, {"catalog", R::Text}, {"comment", R::Text}, {"del_flag", R::Integer},
               {"dim_in", R::Double}, {"dim_out", R::Double}, {"Group_flag", R::Integer}, {"help_id", R::Text},
               {"id", R::Text}, {"maker_code", R::Text}, {"money", R::Text}, {"price", R::Double},
               {"Price_group", R::Text}, {"relation", R::Double}, {"val_kod_m", R::Text},
               {"PDF_Help_File", R::Text}};
    // pero is read by the strict conversion: an empty one is an error.
    t.read7 = {{"brak_group", R::Text}, {"catalog", R::Text}, {"comment", R::Text}, {"Color", R::Text},
               {"del_flag", R::Integer}, {"dim_in", R::Double}, {"dim_out", R::Double}, {"group", R::Text},
               {"help_id", R::Text}, {"id", R::Text}, {"maker_code", R::Text}, {"money", R::Text},
               {"PDF_Help_File", R::Text}, {"pero", R::StrictDouble}, {"price", R::Double},
               {"relation", R::Double}, {"val_kod_m", R::Text}};
    t.read7_1 = t.read7;
    t.write8 = {{"brak_group", R::Text}, {"catalog", R::Text}, {"Color", R::Text}, {"comment", R::Text},
                {"del_flag", R::Integer}, {"dim_in", R::Double}, {"dim_out", R::Double}, {"group", R::Text},
                {"help_id", R::Text}, {"id", R::Text}, {"maker_code", R::Text}, {"money", R::Text},
                {"PDF_Help_File", R::Text}, {"price", R::Double}, {"pero", R::Double},
                {"relation", R::Double}, {"val_kod_m", R::Text}};
    t.step6_7 = carry(QStringLiteral("Convert6_7"), t.read7,
                      {{"Color", {}, QString()}, {"pero", {}, 0.0}, {"group", "Price_group", {}}});
    t.step7_7_1 = carry(QStringLiteral("Convert7__7_1"), t.read7_1, {});
    t.step7_1_8 = carry(QStringLiteral("Convert7_1__8"), t.write8, {});
    t.afterRead6 = groupPrice(t.module);
    t.alsoReads = {QStringLiteral("Price_groups")};
    return t;
}

const QList<TableConversion>& catalogueTables()
{
    static const QList<TableConversion> tables = {accessoriesTable(), profileTable(QStringLiteral("Beam")),
                                            profileTable(QStringLiteral("Frame")), profileTable(QStringLiteral("wing"))};
    return tables;
}

}  // namespace vx::converter
