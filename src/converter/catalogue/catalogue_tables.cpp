/*
 * Describes how the rows of the catalogue's tables get from their source version to version 8: the
 * fields read, the maps from 6 to 7, 7 to 7.1 and 7.1 to 8, and hooks for what a plain copy cannot
 * do. catalogueTables hands these descriptions out, and the hooks work on a record and a shared
 * ConvertContext. Side tables such as Kit_accessory are read once into that context, where a
 * failed read is remembered too. The hooks of kit cells and standards mark the side rows they use,
 * so that afterAll can warn of those left over.
 */
#include "converter/catalogue/catalogue_tables.h"

#include "converter/convert_context.h"
#include "converter/functions.h"
#include "converter/quorbit10.h"
#include "converter/value_lines.h"

#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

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
        // Keeps the order of next, which names the fields of the record being made. A special
        // entry replaces the plain copy of its field; one for a field that next does not have adds
        // nothing. In step6_7 of accessoriesTable, group is taken from Price_group, Color becomes
        // an empty text and id is copied from id.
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
// that names no row leaves the row's own values. Only a group whose price
// the row takes is carried as its group: an unflagged or unknown one would
// name a group the converted catalogue does not have, so the row gets the
// default, no group.
RowHook groupPrice(const QString& module)
{
    return [module](RecordAccess& r, ConvertContext& ctx) {
        const QString group = r.get(QStringLiteral("Price_group")).toString();
        if (group.isEmpty())
            return;
        if (r.get(QStringLiteral("Group_flag")).toInt() == 0) {
            r.set(QStringLiteral("Price_group"), QString());
            return;
        }
        const auto& groups = priceGroupsOf(ctx);
        // After a failed read no group can be judged unknown, so the row's group stays as it was
        // instead of being cleared.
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
        if (g == groups.constEnd()) {
            r.set(QStringLiteral("Price_group"), QString());
            return;
        }
        // step6_7 copies these three fields on under the same names, so the hook has to run before
        // that step for the group's price to reach the later versions.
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
               {"price", R::NullableDouble}, {"Price_group", R::Text}, {"relation", R::NullableDouble},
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
    // group comes from Price_group after groupPrice has emptied it for unflagged and unknown
    // groups. read6 has neither of the two colour fields, so they get constants here.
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
    // Only wing is capitalised: its label reads "Wing: " and its module is ConvWing, while the
    // table name itself stays as given. Beam and Frame are used as they are.
    const QString word = table == QLatin1String("wing") ? QStringLiteral("Wing") : table;
    t.label = word + QStringLiteral(": ");
    t.module = QStringLiteral("Conv") + word;
    t.read6 = {{"brak_group", R::Text}, {"catalog", R::Text}, {"comment", R::Text}, {"del_flag", R::Integer},
               {"dim_in", R::Double}, {"dim_out", R::Double}, {"Group_flag", R::Integer}, {"help_id", R::Text},
               {"id", R::Text}, {"maker_code", R::Text}, {"money", R::Text}, {"price", R::NullableDouble},
               {"Price_group", R::Text}, {"relation", R::NullableDouble}, {"val_kod_m", R::Text},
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

TableConversion scrapGroupTable()
{
    TableConversion t;
    t.table = QStringLiteral("Brak_group");
    t.label = QStringLiteral("Brak_group: ");
    t.module = QStringLiteral("ConvBrak_group");
    // The scrap percentage is read strictly, like pero in profileTable: an empty one is an error
    // here, not a 0. write8 holds it as a plain number.
    t.read6 = {{"Brak", R::StrictDouble}, {"del_flag", R::Integer}, {"id", R::Text}};
    t.read7 = {{"Brak", R::StrictDouble}, {"id", R::Text}, {"del_flag", R::Integer}};
    t.read7_1 = t.read7;
    t.write8 = {{"Brak", R::Double}, {"del_flag", R::Integer}, {"id", R::Text}};
    t.step6_7 = carry(QStringLiteral("Convert6_7"), t.read7, {});
    t.step7_7_1 = carry(QStringLiteral("Convert7__7_1"), t.read7_1, {});
    t.step7_1_8 = carry(QStringLiteral("Convert7_1__8"), t.write8, {});
    return t;
}

TableConversion colorTypeTable()
{
    TableConversion t;
    t.table = QStringLiteral("ColorType");
    t.label = QStringLiteral("ColorType: ");
    t.module = QStringLiteral("ConvColorType");
    // There is no read6 and no step6_7 to fill: a version-6 source has no such table, which is why
    // list6 of catalogueKeyTest does not name it either.
    t.fromVersion7 = true;
    t.read7 = {{"id", R::Text}, {"del_flag", R::Integer}, {"comment", R::Text}};
    t.read7_1 = t.read7;
    t.write8 = {{"comment", R::Text}, {"del_flag", R::Integer}, {"id", R::Text}};
    t.step7_7_1 = carry(QStringLiteral("Convert7__7_1"), t.read7_1, {});
    t.step7_1_8 = carry(QStringLiteral("Convert7_1__8"), t.write8, {});
    return t;
}

TableConversion priceGroupTable()
{
    TableConversion t;
    t.table = QStringLiteral("groups");
    t.sourceTable6 = QStringLiteral("Price_groups");
    t.label = QStringLiteral("Groups: ");
    t.labelBefore7Only = true;
    t.module = QStringLiteral("ConvGroups");
    t.read6 = {{"id", R::Text}, {"catalog", R::Text}};
    t.read7 = {{"color_flag", R::Integer}, {"comment", R::Text}, {"correction", R::Text}, {"del_flag", R::Integer},
               {"discount", R::Double}, {"discount1", R::Double}, {"id", R::Text}};
    t.read7_1 = t.read7;
    t.write8 = {{"color_flag", R::Integer}, {"del_flag", R::Integer}, {"id", R::Text}, {"comment", R::Text},
                {"correction", R::Text}, {"discount", R::Double}, {"discount1", R::Double}};
    // A group of version 6 is a name and a catalogue text; its prices went to the profiles and accessories.
    t.step6_7.name = QStringLiteral("Convert6_7");
    // Written out in full, as only id keeps its name. Each field of read7 needs an entry here, and
    // one added there must be added here too, because without carry nothing copies it by itself.
    t.step6_7.map = {{"id", "id", {}},       {"color_flag", {}, 0}, {"comment", "catalog", {}},
                     {"correction", {}, QString()}, {"del_flag", {}, 0}, {"discount", {}, 0.0},
                     {"discount1", {}, 0.0}};
    t.step7_7_1 = carry(QStringLiteral("Convert7__7_1"), t.read7_1, {});
    t.step7_1_8 = carry(QStringLiteral("Convert7_1__8"), t.write8, {});
    return t;
}

// Finds two marks anywhere in the name, letter case included. "AB 2k 1o" gives wngscount=2 and
// openingstring=1;4; a name without a full pair, such as "AB 2k", keeps the defaults 1 and 16. The
// rows are tried in order and the first match ends the search, so a name with 1k, 1o and 2o is
// taken as 1k with 1o.
QString kitVariables(const QString& kitName)
{
    struct Row {
        const char* a;
        const char* b;
        const char* wings;
        const char* opening;
    };
    static const Row rows[] = {{"1k", "1o", "1", "1"}, {"1k", "2o", "1", "6"}, {"2k", "1o", "2", "1;4"},
                               {"2k", "2o", "2", "6;3"}};
    QString wings = QStringLiteral("1"), opening = QStringLiteral("16");
    for (const Row& r : rows)
        if (kitName.contains(QLatin1String(r.a)) && kitName.contains(QLatin1String(r.b))) {
            wings = QLatin1String(r.wings);
            opening = QLatin1String(r.opening);
            break;
        }
    return QStringLiteral("\r\nwngscount=%1\r\nopeningstring=%2\r\nuse_price_flag=0\r\nsprav_price_flag=0\r\n")
        .arg(wings, opening);
}

namespace {

// The kit's scrap group name becomes the group's percentage, as the
// version-8 column holds it.
double kitScrap(const QString& kit, const QString& group, ConvertContext& ctx)
{
    // The optional is filled before the query runs, so a failing read is reported once and not
    // repeated for each kit. After a failure the map is empty, and a kit can still get a number
    // written in its own column.
    if (!ctx.scrapGroups) {
        ctx.scrapGroups.emplace();
        try {
            auto rs = ctx.source->openRecordset(QStringLiteral("SELECT id, Brak FROM Brak_group"),
                                                vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                const QString id = vx::common::valueText(rs->value(0)).value_or(QString()).toCaseFolded();
                if (!ctx.scrapGroups->contains(id))
                    ctx.scrapGroups->insert(id, vx::common::ValNum(rs->value(1)));
            }
        } catch (const std::exception& e) {
            ctx.scrapGroups->clear();
            ctx.report(QStringLiteral("ConvKits"), QStringLiteral("Convert7_1__8"), 3078,
                       QStringLiteral("Brak_group: ") + QString::fromUtf8(e.what()));
        }
    }
    const QString name = group.trimmed();
    if (name.isEmpty())
        return 0;
    const auto it = ctx.scrapGroups->constFind(name.toCaseFolded());
    if (it != ctx.scrapGroups->constEnd())
        return *it;
    // Tried after the names, so a group called "10" gives its own percentage and not 10. With no
    // such group, "12,5" and "12.5" both give 12.5. parseEitherNumber is asked first because
    // ValNum alone turns a text that is no number into 0, and the warning below would be lost.
    if (vx::common::parseEitherNumber(name))
        return vx::common::ValNum(name);
    ctx.error->addWarning(QStringLiteral("Kits: key %1, column brak_group: %2 is no scrap group and no number; 0 is written")
                              .arg(kit, group));
    return 0;
}

QString dbText(const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const vx::db::DbError*>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

QString accessoryLine(const std::optional<QString>& id, const std::optional<QString>& quantity)
{
    QString line = id.value_or(QString());
    // For the id "A1" a quantity "2" gives "A1=2", "=L/2" gives "A1=L/2" and an empty text gives
    // "A1=". A Null quantity leaves the id alone on its line. Blanks before a quantity are
    // dropped, except before a formula, which is added as stored.
    if (quantity) {
        qsizetype i = 0;
        while (i < quantity->size() && quantity->at(i) == u' ')
            ++i;
        const QString left = quantity->mid(i);
        // A quantity is written after "="; a formula already starts with it.
        line += left.startsWith(u'=') ? *quantity : QStringLiteral("=") + left;
    }
    return line + QStringLiteral("\r\n");
}

namespace {

QString cellKey(const QString& kit, const QString& label)
{
    // The line feed parts the kit from the size, and afterAll of kitCellTable splits the key at
    // the first one. Both parts are case-folded, so side rows meet their cell whatever their
    // letter case.
    return kit.toCaseFolded() + QChar(u'\n') + label.toCaseFolded();
}

// Kit_accessory of a version-6 source, read once: each cell's lines in stored order.
const QHash<QString, QString>& kitAccessoriesOf(ConvertContext& ctx)
{
    if (ctx.kitAccessories)
        return *ctx.kitAccessories;
    ctx.kitAccessories.emplace();
    try {
        auto rs = ctx.source->openRecordset(
            QStringLiteral("SELECT Kit_type, Kit_name, Accessoar_id, kol FROM Kit_accessory ORDER BY rowid"),
            vx::db::RecordsetType::Snapshot);
        // Rows of one cell are appended one after the other: "A1=2" and "B7=1" become two lines of
        // one text. Their order comes from rowid in the query, as the hash itself keeps none.
        for (; !rs->eof(); rs->moveNext()) {
            const QString label = vx::common::valueText(rs->value(0)).value_or(QString());
            const QString kit = vx::common::valueText(rs->value(1)).value_or(QString());
            (*ctx.kitAccessories)[cellKey(kit, label)] +=
                accessoryLine(vx::common::valueText(rs->value(2)), vx::common::valueText(rs->value(3)));
        }
    } catch (const std::exception& e) {
        // Lines read before the failure are thrown away, so no cell gets half of its accessories.
        // The reason is kept in the context for the caller to report, since nothing is reported
        // here.
        ctx.kitAccessories->clear();
        ctx.kitAccessoriesFailure = QString::fromUtf8(e.what());
        if (const auto* dbe = dynamic_cast<const vx::db::DbError*>(&e))
            ctx.kitAccessoriesFailure = dbe->message();
    }
    return *ctx.kitAccessories;
}

}  // namespace

QString kitCellLabel(const QVariant& Lmin, const QVariant& Lmax, const QVariant& Hmin, const QVariant& Hmax)
{
    // The label must equal the Kit_type text of Kit_accessory, letter case aside, or the
    // accessories are not found. The limits 500, 900, Null and 1400 give "L500-900 x H-1400": a
    // Null bound is left out, while a 0 is written as 0.
    auto bound = [](const QVariant& v) { return vx::common::isNull(v) ? QString() : QString::number(v.toInt()); };
    return QStringLiteral("L%1-%2 x H%3-%4").arg(bound(Lmin), bound(Lmax), bound(Hmin), bound(Hmax));
}

TableConversion kitTable()
{
    TableConversion t;
    t.table = QStringLiteral("Kits");
    t.label = QStringLiteral("Kits: ");
    t.module = QStringLiteral("ConvKits");
    t.keys = {QStringLiteral("Kit_name")};
    t.read6 = {{"brak_group", R::Text}, {"del_flag", R::Integer}, {"catalog", R::Text}, {"comment", R::Text},
               {"Kit_name", R::Text}, {"R_H", R::Text}, {"R_L", R::Text}};
    t.read7 = t.read6;
    t.read7_1 = t.read6;
    t.write8 = {{"del_flag", R::Integer}, {"brak_group", R::Double}, {"catalog", R::Text}, {"comment", R::Text},
                {"Kit_name", R::Text}, {"R_H", R::Text}, {"R_L", R::Text}, {"variables", R::Text}};
    t.step6_7 = carry(QStringLiteral("Convert6_7"), t.read7, {});
    t.step7_7_1 = carry(QStringLiteral("Convert7__7_1"), t.read7_1, {});
    // variables gets an empty constant because read7_1 has no such field: carry would otherwise
    // map it from a field that does not exist. compute then fills it.
    t.step7_1_8 = carry(QStringLiteral("Convert7_1__8"), t.write8, {{"variables", {}, QString()}});
    t.step7_1_8.compute = [](RecordAccess& r, ConvertContext& ctx) {
        const QString kit = r.get(QStringLiteral("Kit_name")).toString();
        r.set(QStringLiteral("variables"), kitVariables(kit));
        r.set(QStringLiteral("brak_group"), kitScrap(kit, r.get(QStringLiteral("brak_group")).toString(), ctx));
    };
    return t;
}

TableConversion kitCellTable()
{
    TableConversion t;
    t.table = QStringLiteral("Kit_types");
    t.label = QStringLiteral("Assemly types: ");
    t.module = QStringLiteral("ConvKits_Types");
    // A cell is its kit and its four limits: a repeated cell keeps the first.
    t.keys = {QStringLiteral("Kit_name"), QStringLiteral("Lmin"), QStringLiteral("Lmax"), QStringLiteral("Hmin"),
              QStringLiteral("Hmax")};
    t.labelField = QStringLiteral("Kit_name");
    // The bounds keep a Null until the cell's label is made from them.
    t.read6 = {{"Coment", R::Text}, {"Hmax", R::NullableLong}, {"Hmin", R::NullableLong}, {"Kit_name", R::Text},
               {"Lmax", R::NullableLong}, {"Lmin", R::NullableLong}, {"money", R::Text}, {"price", R::Text},
               {"accessories", R::Computed}};
    t.read7 = {{"accessories", R::Text}, {"Color", R::Text}, {"color_flag", R::Integer}, {"Coment", R::Text},
               {"Hmax", R::Long}, {"Hmin", R::Long}, {"Kit_name", R::Text}, {"Lmax", R::Long}, {"Lmin", R::Long},
               {"money", R::Text}, {"price", R::Text}};
    t.read7_1 = t.read7;
    t.write8 = t.read7;
    // accessories is not listed: it is copied by name, from the Computed field that afterRead6
    // fills out of Kit_accessory.
    t.step6_7 = carry(QStringLiteral("Convert6_7"), t.read7, {{"Color", {}, QString()}, {"color_flag", {}, 0}});
    t.step7_7_1 = carry(QStringLiteral("Convert7__7_1"), t.read7_1, {});
    t.step7_1_8 = carry(QStringLiteral("Convert7_1__8"), t.write8, {});
    t.afterRead6 = [](RecordAccess& r, ConvertContext& ctx) {
        // Made before the Nulls become 0 below: after that, a missing Hmin would give "H0-1400"
        // where Kit_accessory has "H-1400".
        const QString label = kitCellLabel(r.get(QStringLiteral("Lmin")), r.get(QStringLiteral("Lmax")),
                                           r.get(QStringLiteral("Hmin")), r.get(QStringLiteral("Hmax")));
        // The bounds are the cell's key, which has no place for a Null: 0, as a Long reads it.
        for (const char* bound : {"Lmin", "Lmax", "Hmin", "Hmax"})
            if (vx::common::isNull(r.get(QLatin1String(bound))))
                r.set(QLatin1String(bound), 0);
        const auto& cells = kitAccessoriesOf(ctx);
        if (!ctx.kitAccessoriesFailure.isEmpty()) {
            if (!ctx.reportedOnce.contains(QStringLiteral("ConvKits_Types/Kit_accessory"))) {
                ctx.reportedOnce.insert(QStringLiteral("ConvKits_Types/Kit_accessory"));
                ctx.report(QStringLiteral("ConvKits_Types"), QStringLiteral("initRecordObj"), 3078,
                           QStringLiteral("Kit_accessory: ") + ctx.kitAccessoriesFailure);
            }
            return;
        }
        const QString key = cellKey(r.get(QStringLiteral("Kit_name")).toString(), label);
        // Marked whether or not the cell has accessories, since afterAll starts from the keys of
        // Kit_accessory and asks which of them are missing here. A cell without any gets an empty
        // text from value.
        ctx.sideRowsTaken.insert(QStringLiteral("Kit_accessory\n") + key);
        r.set(QStringLiteral("accessories"), cells.value(key));
    };
    // Accessory rows of a size no cell of their kit has cannot be carried: said, not dropped unseen.
    t.afterAll = [](ConvertContext& ctx) {
        // Only a version-6 source has this table. After a failed read the map is empty, so no row
        // can be called left over.
        if (!(ctx.SourceDbVersion < 7) || !kitAccessoriesOf(ctx).size() || !ctx.kitAccessoriesFailure.isEmpty())
            return;
        QStringList keys = ctx.kitAccessories->keys();
        // A QHash has no fixed order; sorting makes the warnings come out alike in every run.
        keys.sort();
        for (const QString& key : keys)
            if (!ctx.sideRowsTaken.contains(QStringLiteral("Kit_accessory\n") + key))
                ctx.error->addWarning(QStringLiteral("Kit_accessory: the rows of kit %1, size %2 belong to no kit cell and are not converted")
                                          .arg(key.section(u'\n', 0, 0), key.section(u'\n', 1)));
    };
    t.alsoReads = {QStringLiteral("Kit_accessory")};
    return t;
}

namespace {

// The suffix _prof or _accessories is added to these prefixes to make the field names of a
// version-7 standard, such as dwl_prof.
const char* const kProfileKinds[] = {"b", "f", "w", "dwl", "dwr", "d", "ddl", "ddr", "s"};
const char* const kAccessoryKinds[] = {"b", "f", "w", "dwl", "dwr", "d", "ddl", "ddr", "s", "c"};
// The element kinds 0 to 7 of the side tables, by their member prefix.
const char* const kSideKinds[] = {"f", "w", "dwl", "dwr", "d", "ddl", "ddr", "s"};
// The columns of a version-6 standard its key=value text is made of, with their keys.
const std::pair<const char*, const char*> kDistances6[] = {
    {"dist_h_w=", "dist_h_w"},   {"dist_l_w=", "dist_l_w"},   {"Dist_h_d=", "dist_h_d"},
    {"Dist_l_d=", "dist_l_d"},   {"Dist_h_gl=", "dist_h_gl"}, {"Dist_l_gl=", "dist_l_gl"},
    {"Dist_h_w2=", "dist_h_w2"}, {"Dist_m_w2=", "dist_m_w2"}, {"Dist_l_w2=", "dist_l_w2"},
    {"Dist_h_d2=", "dist_h_d2"}, {"Dist_m_d2=", "dist_m_d2"}, {"Dist_l_d2=", "dist_l_d2"},
    {"Dist_h_sw=", "dist_h_sw"}, {"Dist_l_sw=", "dist_l_sw"}, {"Pl_t=", "pl_t"},
    {"Pl_frame=", "pl_frame"},   {"Pl_wing=", "pl_frame"}};

QString nameKey(const QString& name)
{
    return name.toCaseFolded();
}

// Standart_Frame and Standart_Attrib of a version-6 source, read once; a
// table that cannot be read is reported once for the run.
bool readSideTables(ConvertContext& ctx)
{
    const QString module = QStringLiteral("ConvStandard"), function = QStringLiteral("Convert6_7");
    if (!ctx.standardAttribs) {
        // Both tables are tried in one call, so two failures are both reported. As each optional
        // is filled before its query, later calls skip the reading and only return the outcome
        // again.
        ctx.standardAttribs.emplace();
        try {
            auto rs = ctx.source->openRecordset(
                QStringLiteral("SELECT name, typ, Attrib_id, Col FROM Standart_Attrib ORDER BY rowid"),
                vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                // ValNum would read a Null type as 0, and 0 is a real kind, f in kSideKinds, so
                // such a row would land among the frame's accessories.
                if (vx::common::isNull(rs->value(1)))
                    continue;
                const QString name = vx::common::valueText(rs->value(0)).value_or(QString());
                // The key is the name, a line feed and the type as digits, the same text that
                // step6_7 builds with QString::number when it looks up the lines.
                const double typ = vx::common::ValNum(rs->value(1));
                (*ctx.standardAttribs)[nameKey(name) + u'\n' + vx::vb::Str(typ, u'.')] +=
                    accessoryLine(vx::common::valueText(rs->value(2)), vx::common::valueText(rs->value(3)));
            }
        } catch (const std::exception& e) {
            ctx.standardAttribs->clear();
            ctx.standardAttribsFailure = dbText(e);
            ctx.report(module, function, 3078, QStringLiteral("Standart_Attrib: ") + ctx.standardAttribsFailure);
        }
    }
    if (!ctx.standardFrames) {
        ctx.standardFrames.emplace();
        try {
            auto rs = ctx.source->openRecordset(
                QStringLiteral("SELECT name, typ, up_prof, left_prof, down_prof, right_prof FROM Standart_Frame ORDER BY rowid"),
                vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                ConvertContext::StandardFrameRow row;
                // Only whole types from 0 to 7 are indexes of kSideKinds. Any other row keeps the
                // typ it was created with, and step6_7 skips rows whose typ is below 0. The range
                // is tested before the conversion, as turning a double that does not fit into an
                // int is undefined.
                if (!vx::common::isNull(rs->value(1))) {
                    const double typ = vx::common::ValNum(rs->value(1));
                    if (typ >= 0 && typ <= 7 && typ == double(int(typ)))
                        row.typ = int(typ);
                }
                // Up, left, down and right each end with a semicolon and three more follow, so P1
                // to P4 give "P1;P2;P3;P4;;;;". A Null profile leaves its place empty, and a row
                // without profiles becomes seven semicolons, which standardRuleText counts as no
                // profile.
                for (int i = 2; i < 6; ++i)
                    row.profiles += vx::common::valueText(rs->value(i)).value_or(QString()) + u';';
                row.profiles += QStringLiteral(";;;");
                (*ctx.standardFrames)[nameKey(vx::common::valueText(rs->value(0)).value_or(QString()))] << row;
            }
        } catch (const std::exception& e) {
            ctx.standardFrames->clear();
            ctx.standardFramesFailure = dbText(e);
            ctx.report(module, function, 3078, QStringLiteral("Standart_Frame: ") + ctx.standardFramesFailure);
        }
    }
    // Stays false for the rest of the run after one failure, so the callers do without both tables
    // rather than carry half of the data.
    return ctx.standardAttribsFailure.isEmpty() && ctx.standardFramesFailure.isEmpty();
}

const QSet<QString>& sourceKits(ConvertContext& ctx)
{
    if (!ctx.sourceKits) {
        ctx.sourceKits.emplace();
        try {
            auto rs = ctx.source->openRecordset(QStringLiteral("SELECT Kit_name FROM Kits"), vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext())
                if (const auto name = vx::common::valueText(rs->value(0)))
                    ctx.sourceKits->insert(name->toCaseFolded());
        } catch (const std::exception& e) {
            ctx.sourceKits->clear();
            ctx.report(QStringLiteral("ConvStandard"), QStringLiteral("Convert7_1__8"), 3078,
                       QStringLiteral("Kits: ") + dbText(e));
        }
    }
    return *ctx.sourceKits;
}

QList<FieldReading> standardRecord7()
{
    // The field names are put together from the kinds: nine profiles such as f_prof and ten
    // accessory texts such as f_accessories. carry walks through this list, so a field missing
    // here is neither read nor set by step6_7.
    QList<FieldReading> r{{"Name", R::Text}};
    for (const char* k : kProfileKinds)
        r << FieldReading{QString::fromLatin1(k) + QStringLiteral("_prof"), R::Text};
    for (const char* k : kAccessoryKinds)
        r << FieldReading{QString::fromLatin1(k) + QStringLiteral("_accessories"), R::Text};
    // help_id_w2 and help_id_d2 are the columns help_id_w and help_id_d in
    // these versions, and no later version keeps any help id.
    r << FieldReading{"Hard_lock_flag", R::Integer} << FieldReading{"comment", R::Text}
      << FieldReading{"help_file_name", R::Text};
    for (const char* h : {"help_id_f", "help_id_w", "help_id_d", "help_id_s", "help_id_b", "help_id_c", "help_id"})
        r << FieldReading{QLatin1String(h), R::Text};
    r << FieldReading{"corner_type", R::Text} << FieldReading{"del_flag", R::Integer}
      << FieldReading{"corrections", R::Text};
    return r;
}

}  // namespace

// Builds the text a version-8 standard keeps in corrections out of version-7 fields. member gives
// a field's text by name, isKit tells whether an id is a kit, and sep is the decimal separator of
// the numbers. Sections come in a fixed order, B0, B1, B2, B4, B5, B7, B20 and B10, and all but
// B10 are written only when their kinds hold something. Inside them D0 holds profiles, D1 kits, D2
// accessories, D3 value lines and D4 corner digits, as far as the section has them.
QString standardRuleText(const std::function<QString(const QString&)>& member,
                         const std::function<bool(const QString&)>& isKit, QChar sep)
{
    const QString corrections = member(QStringLiteral("corrections"));
    auto value = [&](const char* key) {
        QString k = QLatin1String(key), text = corrections;
        return GetVarValue(k, text);
    };
    // The run time's Str: very small or large numbers keep their exponent,
    // unlike the element rows' Variables.
    auto negated = [&](const char* key) {
        QString v = value(key);
        // A value of 5 becomes -5. Negating 0 gives a minus zero, which compares equal to 0 and is
        // replaced by a plain 0 before it is written.
        const double d = -StrToDbl(v, sep);
        return vx::vb::Str(d == 0 ? 0.0 : d, sep);
    };
    const ValueSource source{value, negated};
    // Any number but 0 turns overlapping on, and the three corner texts follow from it. When it is
    // off only the doors keep digits: 0220, against 0000 for the frame and the wings.
    QString overlap = value("nodesoverlap");
    const bool overlapping = StrToDbl(overlap, sep) != 0;
    const QString frameCorner = overlapping ? QStringLiteral("1111") : QStringLiteral("0000");
    const QString wingCorner = overlapping ? QStringLiteral("2222") : QStringLiteral("0000");
    const QString doorCorner = overlapping ? QStringLiteral("2222") : QStringLiteral("0220");
    const QString nl = QStringLiteral("\r\n");
    // A D3 section's lines, the last one left open for the closing tags.
    auto values = [&](ValueKind kind) { return valueLines(kind, source).join(nl); };

    // One kind with an accessory or a profile is enough. Semicolons are removed before the test,
    // since readSideTables writes seven of them for a frame row without profiles, and they would
    // otherwise open a section.
    auto present = [&](std::initializer_list<const char*> kinds) {
        for (const char* k : kinds) {
            if (!member(QLatin1String(k) + QStringLiteral("_accessories")).trimmed().isEmpty())
                return true;
            if (!member(QLatin1String(k) + QStringLiteral("_prof")).remove(u';').trimmed().isEmpty())
                return true;
        }
        return false;
    };
    struct Leaf {
        const char* tag;      // "C0B1"
        const char* kind;     // member prefix
        const char* kitMark;  // null: no kit section
        ValueKind values;
        QString corner;
        const char* close;
    };
    // Writes one leaf, whose tag is put into each inner one: C0B1 gives D0C0B1, D2C0B1 and so on.
    // The accessories text is used twice: GetKitOfAccess makes D1 from it by the leaf's kit mark,
    // and DeleteKitsOfAccess makes D2.
    auto leaf = [&](const Leaf& f) {
        const QString t = QLatin1String(f.tag);
        QString accessories = member(QLatin1String(f.kind) + QStringLiteral("_accessories"));
        QString out = u'<' + t + u'>' + QStringLiteral("<D0") + t + u'>'
                      + member(QLatin1String(f.kind) + QStringLiteral("_prof")) + QStringLiteral("</D0") + t + u'>' + nl;
        if (f.kitMark)
            out += QStringLiteral("<D1") + t + u'>' + GetKitOfAccess(accessories, QLatin1String(f.kitMark), isKit)
                   + QStringLiteral("</D1") + t + u'>' + nl;
        out += QStringLiteral("<D2") + t + u'>' + DeleteKitsOfAccess(accessories, isKit) + QStringLiteral("</D2") + t
               + u'>' + nl;
        out += QStringLiteral("<D3") + t + u'>' + nl + values(f.values) + QStringLiteral("</D3") + t + u'>' + nl;
        out += QStringLiteral("<D4") + t + u'>' + f.corner + QLatin1String(f.close) + nl;
        return out;
    };

    QString text;
    // The frame has no leaf around it and no D1, so its accessories go into D2 as they are, with
    // no kits taken out.
    if (present({"f"}))
        text += QStringLiteral("<B0>") + nl + QStringLiteral("<D0B0>") + member(QStringLiteral("f_prof"))
                + QStringLiteral("</D0B0>") + nl + QStringLiteral("<D2B0>") + member(QStringLiteral("f_accessories"))
                + QStringLiteral("</D2B0>") + nl + QStringLiteral("<D3B0>") + nl + values(ValueKind::Frame)
                + QStringLiteral("</D3B0>") + nl + QStringLiteral("<D4B0>")
                + frameCorner + QStringLiteral("</D4B0></B0>") + nl;
    if (present({"w"}))
        text += QStringLiteral("<B1>") + nl
                + leaf({"C0B1", "w", "1k", ValueKind::Wing, wingCorner, "</D4C0B1></C0B1></B1>"});
    // Content in either leaf writes both: a standard with only dwl still gets the right leaf,
    // whose closing text also ends B2. Only the left leaf has a kit section.
    if (present({"dwl", "dwr"}))
        text += QStringLiteral("<B2>") + nl
                + leaf({"C0B2", "dwl", "2k", ValueKind::DoubleWingLeft, wingCorner, "</D4C0B2></C0B2>"})
                + leaf({"C1B2", "dwr", nullptr, ValueKind::DoubleWingRight, wingCorner, "</D4C1B2></C1B2></B2>"});
    if (present({"d"}))
        text += QStringLiteral("<B4>") + nl
                + leaf({"C0B4", "d", "1k", ValueKind::Door, doorCorner, "</D4C0B4></C0B4></B4>"});
    if (present({"ddl", "ddr"}))
        text += QStringLiteral("<B5>") + nl
                + leaf({"C0B5", "ddl", "2k", ValueKind::DoubleDoorLeft, doorCorner, "</D4C0B5></C0B5>"})
                + leaf({"C1B5", "ddr", nullptr, ValueKind::DoubleDoorRight, doorCorner, "</D4C1B5></C1B5></B5>"});
    if (present({"s"}))
        text += QStringLiteral("<B7>") + nl
                + leaf({"C0B7", "s", "2k", ValueKind::SlideWing, wingCorner, "</D4C0B7></C0B7></B7>"});
    if (present({"b"}))
        text += QStringLiteral("<B20>") + nl + QStringLiteral("<D0B20>") + member(QStringLiteral("b_prof"))
                + QStringLiteral("</D0B20>") + nl + QStringLiteral("<D2B20>") + member(QStringLiteral("b_accessories"))
                + QStringLiteral("</D2B20>") + nl + QStringLiteral("<D3B20>") + nl + values(ValueKind::Beam)
                + QStringLiteral("</D3B20></B20>") + nl;
    // Has no condition, so a standard without a single profile or accessory still gets this
    // section and the result is never empty. Like B20, it has no corner digits.
    text += QStringLiteral("<B10>") + nl + QStringLiteral("<D2B10>") + member(QStringLiteral("c_accessories"))
            + QStringLiteral("</D2B10>") + nl + QStringLiteral("<D3B10>") + nl + values(ValueKind::Cell)
            + QStringLiteral("</D3B10></B10>") + nl;
    return text;
}

TableConversion standardTable()
{
    TableConversion t;
    t.table = QStringLiteral("Standart");
    t.label = QStringLiteral("Standard: ");
    t.module = QStringLiteral("ConvStandard");
    t.keys = {QStringLiteral("Name")};
    t.read6 = {{"Name", R::Text}, {"del_flag", R::Double}, {"beam_prof", R::Text}, {"comment", R::Text}};
    // Pl_frame= and Pl_wing= are both filled from pl_frame; skipping one of them here keeps the
    // column from being read twice. afterRead6 goes through the whole list and writes both keys.
    for (const auto& d : kDistances6)
        if (QLatin1String(d.first) != QLatin1String("Pl_wing="))
            t.read6 << FieldReading{QLatin1String(d.second), R::RegionalText};
    for (const char* h : {"help_id", "help_id_b", "help_id_c", "help_id_d", "help_id_d2", "help_id_f", "help_id_s",
                          "help_id_w", "help_id_w2"})
        t.read6 << FieldReading{QLatin1String(h), R::Text};
    t.read6 << FieldReading{"Comment_add_money", R::Text} << FieldReading{"corrections", R::Computed};
    // The distances of version 6 are columns; later versions keep them as key=value lines.
    t.afterRead6 = [](RecordAccess& r, ConvertContext&) {
        // Each key follows a line end and the text closes with one. With 10 and 12 in the first
        // two columns it starts with dist_h_w=10 on one line and dist_l_w=12 on the next. An empty
        // column still gets its key, with nothing after the sign.
        QString text;
        for (const auto& d : kDistances6)
            text += QStringLiteral("\r\n") + QLatin1String(d.first) + r.get(QLatin1String(d.second)).toString();
        r.set(QStringLiteral("corrections"), QString(text + QStringLiteral("\r\n")));
    };
    t.read7 = standardRecord7();
    t.read7_1 = t.read7;
    t.write8 = {{"Name", R::Text},           {"Hard_lock_flag", R::Double}, {"comment", R::Text},
                {"help_file_name", R::Text}, {"del_flag", R::Double},       {"corrections", R::Text}};

    // The fields that carry must not copy by name. The constants give them a defined value, which
    // computeFrom overwrites where it has data. b_prof and help_file_name come from columns with
    // other names, and as b is no entry of kSideKinds, the loop below does not touch b_prof.
    QList<StepField> fresh{{"corner_type", {}, QStringLiteral("000000000000000")},
                           {"Hard_lock_flag", {}, 0},
                           {"help_file_name", "Comment_add_money", {}},
                           {"del_flag", {}, 0},
                           {"b_prof", "beam_prof", {}}};
    for (const char* k : kSideKinds)
        fresh << StepField{QLatin1String(k) + QStringLiteral("_prof"), {}, QString()};
    for (const char* k : kAccessoryKinds)
        fresh << StepField{QLatin1String(k) + QStringLiteral("_accessories"), {}, QString()};
    t.step6_7 = carry(QStringLiteral("Convert6_7"), t.read7, fresh);
    // The profiles and accessories of version 6 lie in the side tables, by the standard's name.
    t.step6_7.computeFrom = [](RecordAccess& from, RecordAccess& to, ConvertContext& ctx) {
        // Taken from the old record, as the new one already holds the constant 0: 1, -1 or any
        // other number becomes -1, and 0 stays 0. It comes before the side tables, so a failed
        // read there does not lose it.
        to.set(QStringLiteral("del_flag"), from.get(QStringLiteral("del_flag")).toDouble() != 0 ? -1 : 0);
        if (!readSideTables(ctx))
            return;
        const QString name = nameKey(to.get(QStringLiteral("Name")).toString());
        ctx.sideRowsTaken.insert(QStringLiteral("Standart\n") + name);
        auto lines = [&](int typ) { return ctx.standardAttribs->value(name + u'\n' + QString::number(typ)); };
        // Types 12 and 20 of Standart_Attrib are the accessories of c and b. They lie outside
        // kSideKinds, so the loop over the frame rows cannot find them.
        to.set(QStringLiteral("c_accessories"), lines(12));
        to.set(QStringLiteral("b_accessories"), lines(20));
        for (const auto& row : ctx.standardFrames->value(name)) {
            if (row.typ < 0)
                continue;
            const QString kind = QLatin1String(kSideKinds[row.typ]);
            to.set(kind + QStringLiteral("_prof"), row.profiles);
            const QString acc = kind + QStringLiteral("_accessories");
            to.set(acc, QString(to.get(acc).toString() + lines(row.typ)));
        }
    };
    t.step7_7_1 = carry(QStringLiteral("Convert7__7_1"), t.read7_1, {});
    // corrections gets an empty constant so that carry does not copy the version-7 text, which is
    // only one of the sources of the new one. computeFrom reads the others, such as f_prof, from
    // the old record, because the new one has no such fields.
    t.step7_1_8 = carry(QStringLiteral("Convert7_1__8"), t.write8, {{"corrections", {}, QString()}});
    t.step7_1_8.computeFrom = [](RecordAccess& from, RecordAccess& to, ConvertContext& ctx) {
        const QSet<QString>& kits = sourceKits(ctx);
        to.set(QStringLiteral("corrections"),
               standardRuleText([&](const QString& m) { return from.get(m).toString(); },
                                [&](const QString& id) { return kits.contains(id.toCaseFolded()); },
                                ctx.decimalSeparator));
    };
    t.alsoReads = {QStringLiteral("Standart_Frame"), QStringLiteral("Standart_Attrib")};
    // Side rows of a name no standard has cannot be carried: said, not dropped unseen.
    t.afterAll = [](ConvertContext& ctx) {
        if (!(ctx.SourceDbVersion < 7) || !readSideTables(ctx))
            return;
        // A set, because Standart_Attrib has a key for each type of a name: types 0, 12 and 20 of
        // one standard give one warning, not three. A name left over in both side tables is told
        // once for each.
        QSet<QString> names;
        if (ctx.standardFrames)
            for (auto it = ctx.standardFrames->constBegin(); it != ctx.standardFrames->constEnd(); ++it)
                names.insert(QStringLiteral("Standart_Frame\n") + it.key());
        if (ctx.standardAttribs)
            for (auto it = ctx.standardAttribs->constBegin(); it != ctx.standardAttribs->constEnd(); ++it)
                names.insert(QStringLiteral("Standart_Attrib\n") + it.key().section(u'\n', 0, 0));
        QStringList sorted(names.begin(), names.end());
        sorted.sort();
        for (const QString& n : sorted)
            if (!ctx.sideRowsTaken.contains(QStringLiteral("Standart\n") + n.section(u'\n', 1)))
                ctx.error->addWarning(QStringLiteral("%1: the rows of standard %2 belong to no standard and are not converted")
                                          .arg(n.section(u'\n', 0, 0), n.section(u'\n', 1)));
    };
    return t;
}

// Looks for keys with a round bracket or a double quote and returns one line of text for each, or
// an empty text when there are none. A Null key passes, and "AB(1)" gives one line though it has
// two of the signs.
QString catalogueKeyTest(ConvertContext& ctx)
{
    struct Key {
        const char* table;
        const char* field;
    };
    static const QList<Key> list7 = {{"Accessories", "id"}, {"Beam", "id"},         {"Brak_group", "id"},
                                     {"Frame", "id"},       {"Kits", "Kit_name"},   {"Kit_types", "Kit_name"},
                                     {"ColorType", "id"},   {"Standart", "Name"},   {"wing", "id"}};
    static const QList<Key> list6 = {{"Accessories", "id"},      {"Beam", "id"},
                                     {"Brak_group", "id"},       {"Frame", "id"},
                                     {"Kits", "Kit_name"},       {"Kit_accessory", "Kit_name"},
                                     {"Kit_types", "Kit_name"},  {"Price_groups", "id"},
                                     {"Standart", "Name"},       {"Standart_Attrib", "Name"},
                                     {"Standart_Frame", "Name"}, {"wing", "id"}};
    const double v = ctx.SourceDbVersion;
    // Exactly 7 takes list7 and anything lower takes list6. A later version, 7.1 for instance, has
    // no list and gives an empty result without a query.
    const QList<Key>* list = v == 7 ? &list7 : v < 7 ? &list6 : nullptr;
    QString result;
    if (!list)
        return result;
    try {
        for (const Key& k : *list) {
            const QString table = QLatin1String(k.table);
            auto rs = ctx.source->openRecordset(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                    .arg(vx::db::sqlName(QLatin1String(k.field)), vx::db::sqlName(table)),
                                                vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                const std::optional<QString> key = vx::common::valueText(rs->value(0));
                if (key && (key->contains(u'(') || key->contains(u')') || key->contains(u'"')))
                    result += QStringLiteral("\r\nError - %1: %2 contain not alawed symbol!").arg(table, *key);
            }
        }
    } catch (const std::exception& e) {
        // The try stands around both loops: a table that cannot be read ends the test, the tables
        // after it are not looked at, and the lines found until then are still returned besides
        // the error set here.
        QString text = QString::fromUtf8(e.what());
        if (const auto* dbe = dynamic_cast<const vx::db::DbError*>(&e))
            text = dbe->message();
        ctx.error->SetError(QStringLiteral("Cataloge"), QStringLiteral("Test"), 1, 3078, text, QStringLiteral("Cataloge"));
    }
    return result;
}

const QList<TableConversion>& catalogueTables()
{
    // Built at the first call and kept until the program ends, so the reference stays valid. The
    // hooks inside outlive a single run as well and must take what belongs to a run from ctx, not
    // keep it themselves.
    static const QList<TableConversion> tables = {
        accessoriesTable(),         profileTable(QStringLiteral("Beam")), profileTable(QStringLiteral("Frame")),
        profileTable(QStringLiteral("wing")), scrapGroupTable(),          colorTypeTable(),
        priceGroupTable(),          kitTable(),                           kitCellTable(),
        standardTable()};
    return tables;
}

}  // namespace vx::converter
