#include "converter/catalogue/catalogue_tables.h"

#include "converter/convert_context.h"
#include "converter/quorbit10.h"

#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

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

TableConversion scrapGroupTable()
{
    TableConversion t;
    t.table = QStringLiteral("Brak_group");
    t.label = QStringLiteral("Brak_group: ");
    t.module = QStringLiteral("ConvBrak_group");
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
    t.step6_7.map = {{"id", "id", {}},       {"color_flag", {}, 0}, {"comment", "catalog", {}},
                     {"correction", {}, QString()}, {"del_flag", {}, 0}, {"discount", {}, 0.0},
                     {"discount1", {}, 0.0}};
    t.step7_7_1 = carry(QStringLiteral("Convert7__7_1"), t.read7_1, {});
    t.step7_1_8 = carry(QStringLiteral("Convert7_1__8"), t.write8, {});
    return t;
}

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
    if (vx::common::parseNumber(name, u'.') || vx::common::parseNumber(name, u','))
        return vx::common::ValNum(name);
    ctx.error->addWarning(QStringLiteral("Kits: key %1, column brak_group: %2 is no scrap group and no number; 0 is written")
                              .arg(kit, group));
    return 0;
}

QString cellKey(const QString& kit, const QString& label)
{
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
        for (; !rs->eof(); rs->moveNext()) {
            const QString label = vx::common::valueText(rs->value(0)).value_or(QString());
            const QString kit = vx::common::valueText(rs->value(1)).value_or(QString());
            const QString id = vx::common::valueText(rs->value(2)).value_or(QString());
            const std::optional<QString> kol = vx::common::valueText(rs->value(3));
            QString line = id;
            if (kol) {
                qsizetype i = 0;
                while (i < kol->size() && kol->at(i) == u' ')
                    ++i;
                const QString left = kol->mid(i);
                // A quantity is written after "="; a formula already starts with it.
                line += left.startsWith(u'=') ? *kol : QStringLiteral("=") + left;
            }
            (*ctx.kitAccessories)[cellKey(kit, label)] += line + QStringLiteral("\r\n");
        }
    } catch (const std::exception& e) {
        ctx.kitAccessories->clear();
        ctx.kitAccessoriesFailure = QString::fromUtf8(e.what());
        if (const auto* dbe = dynamic_cast<const vx::db::DbError*>(&e))
            ctx.kitAccessoriesFailure = dbe->message();
    }
    return *ctx.kitAccessories;
}

}  // namespace

QString kitCellLabel(int Lmin, int Lmax, int Hmin, int Hmax)
{
    return QStringLiteral("L%1-%2 x H%3-%4").arg(Lmin).arg(Lmax).arg(Hmin).arg(Hmax);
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
    t.read6 = {{"Coment", R::Text}, {"Hmax", R::Long}, {"Hmin", R::Long}, {"Kit_name", R::Text}, {"Lmax", R::Long},
               {"Lmin", R::Long}, {"money", R::Text}, {"price", R::Text}, {"accessories", R::Computed}};
    t.read7 = {{"accessories", R::Text}, {"Color", R::Text}, {"color_flag", R::Integer}, {"Coment", R::Text},
               {"Hmax", R::Long}, {"Hmin", R::Long}, {"Kit_name", R::Text}, {"Lmax", R::Long}, {"Lmin", R::Long},
               {"money", R::Text}, {"price", R::Text}};
    t.read7_1 = t.read7;
    t.write8 = t.read7;
    t.step6_7 = carry(QStringLiteral("Convert6_7"), t.read7, {{"Color", {}, QString()}, {"color_flag", {}, 0}});
    t.step7_7_1 = carry(QStringLiteral("Convert7__7_1"), t.read7_1, {});
    t.step7_1_8 = carry(QStringLiteral("Convert7_1__8"), t.write8, {});
    t.afterRead6 = [](RecordAccess& r, ConvertContext& ctx) {
        const auto& cells = kitAccessoriesOf(ctx);
        if (!ctx.kitAccessoriesFailure.isEmpty()) {
            if (!ctx.reportedOnce.contains(QStringLiteral("ConvKits_Types/Kit_accessory"))) {
                ctx.reportedOnce.insert(QStringLiteral("ConvKits_Types/Kit_accessory"));
                ctx.report(QStringLiteral("ConvKits_Types"), QStringLiteral("initRecordObj"), 3078,
                           QStringLiteral("Kit_accessory: ") + ctx.kitAccessoriesFailure);
            }
            return;
        }
        const QString label = kitCellLabel(r.get(QStringLiteral("Lmin")).toInt(), r.get(QStringLiteral("Lmax")).toInt(),
                                           r.get(QStringLiteral("Hmin")).toInt(), r.get(QStringLiteral("Hmax")).toInt());
        r.set(QStringLiteral("accessories"),
              cells.value(cellKey(r.get(QStringLiteral("Kit_name")).toString(), label)));
    };
    t.alsoReads = {QStringLiteral("Kit_accessory")};
    return t;
}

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
        QString text = QString::fromUtf8(e.what());
        if (const auto* dbe = dynamic_cast<const vx::db::DbError*>(&e))
            text = dbe->message();
        ctx.error->SetError(QStringLiteral("Cataloge"), QStringLiteral("Test"), 1, 3078, text, QStringLiteral("Cataloge"));
    }
    return result;
}

const QList<TableConversion>& catalogueTables()
{
    static const QList<TableConversion> tables = {
        accessoriesTable(),         profileTable(QStringLiteral("Beam")), profileTable(QStringLiteral("Frame")),
        profileTable(QStringLiteral("wing")), scrapGroupTable(),          colorTypeTable(),
        priceGroupTable(),          kitTable(),                           kitCellTable()};
    return tables;
}

}  // namespace vx::converter
