#include "converter/store/store_tables.h"

#include "converter/convert_context.h"
#include "converter/store/key_check.h"

namespace vx::converter {

namespace storeconv {

using R = FieldRead;

// The store's steps carry every field unchanged.
VersionStep same(const QString& name, const QList<FieldReading>& fields)
{
    VersionStep s;
    s.name = name;
    for (const FieldReading& f : fields)
        s.map << StepField{f.name, f.name, {}};
    return s;
}

// The same fields in every version.
TableConversion unchanged(const QString& table, const QString& label, const QString& module,
                          const QList<FieldReading>& fields)
{
    TableConversion t;
    t.table = table;
    t.label = label;
    t.module = module;
    t.read6 = t.read7 = t.read7_1 = t.write8 = fields;
    t.step6_7 = same(QStringLiteral("Convert6_7"), fields);
    t.step7_7_1 = same(QStringLiteral("Convert7__7_1"), fields);
    t.step7_1_8 = same(QStringLiteral("Convert7_1__8"), fields);
    return t;
}

}  // namespace storeconv

using storeconv::R;

TableConversion storeGroupsTable()
{
    // del_flag converts without StrToDbl: an empty one is a failure, not 0.
    TableConversion t = storeconv::unchanged(QStringLiteral("groups"), QStringLiteral("Groups: "),
                                             QStringLiteral("StoreConvGroups"),
                                             {{"id", R::Text}, {"del_flag", R::StrictInteger}});
    return t;
}

TableConversion storeNomenTable()
{
    TableConversion t = storeconv::unchanged(
        QStringLiteral("nomen"), QStringLiteral("Nomen: "), QStringLiteral("StoreConvNomen"),
        {{"nom_N", R::Text}, {"Name", R::Text}, {"f_razb", R::Integer}, {"col_all", R::Double},
         {"cod_m", R::Text}, {"del_flag", R::Integer}, {"catalog", R::Text}, {"krit_col", R::Double},
         {"comment", R::Text}, {"max_size", R::Long}, {"min_size", R::Long}, {"group", R::Text},
         {"t1", R::Text}, {"t2", R::Text}, {"i1", R::Long}, {"i2", R::Long}});
    t.keys = {QStringLiteral("nom_N")};
    return t;
}

TableConversion storeRazbColTable()
{
    TableConversion t = storeconv::unchanged(QStringLiteral("razb_col"), QStringLiteral("Razb_col: "),
                                             QStringLiteral("StoreConvRazb_col"),
                                             {{"nom_N", R::Text}, {"razm", R::Double}, {"col", R::Double},
                                              {"del_flag", R::Integer}});
    // An item keeps a remnant row per length: the length is part of the key.
    t.keys = {QStringLiteral("nom_N"), QStringLiteral("razm")};
    t.labelField = QStringLiteral("nom_N");  // the caption names the item alone
    return t;
}

TableConversion storeDocHeaderTable(bool goodsIn)
{
    const QString kind = goodsIn ? QStringLiteral("in") : QStringLiteral("out");
    const QString number = QStringLiteral("doc_%1_N").arg(kind);
    // A number that is no number reads as 0 (the log names it): the
    // document converts, and its lines, read the same way, stay with it.
    TableConversion t = storeconv::unchanged(
        QStringLiteral("doc_%1_h").arg(kind), QStringLiteral("doc_%1_h: ").arg(kind),
        QStringLiteral("StoreConvDoc_%1_h").arg(kind),
        {{number, R::Long}, {"Date", R::DateText}, {goodsIn ? "from" : "to", R::Text},
         {QStringLiteral("f_%1_col").arg(kind), R::Integer}, {"comment", R::Text}, {"del_flag", R::Integer},
         {"profil", R::Text}});
    t.write8[1].read = R::Text;
    t.keys = {number};
    return t;
}

TableConversion storeDocListTable(bool goodsIn)
{
    const QString kind = goodsIn ? QStringLiteral("in") : QStringLiteral("out");
    const QString number = QStringLiteral("doc_%1_N").arg(kind);
    TableConversion t = storeconv::unchanged(
        QStringLiteral("doc_%1_list").arg(kind), QStringLiteral("doc_%1_list: ").arg(kind),
        QStringLiteral("StoreConvDoc_%1_list").arg(kind),
        {{number, R::Long}, {"nom_N", R::Text}, {"col", R::Double}, {"razm", R::Double},
         {"cod_m", R::Text}, {"del_flag", R::Integer}});
    t.keys = {number};
    // Lines have no key of their own: every line is appended.
    t.searchTarget = false;
    return t;
}

const QList<TableConversion>& storeTables()
{
    static const QList<TableConversion> tables = {storeDocHeaderTable(true),  storeDocListTable(true),
                                                  storeDocHeaderTable(false), storeDocListTable(false),
                                                  storeGroupsTable(),         storeNomenTable(),
                                                  storeRazbColTable()};
    return tables;
}

QString storeTest(ConvertContext& ctx)
{
    const double v = ctx.SourceDbVersion;
    if (!(v < 7 || v == 7))
        return QString();
    // An item is named by its own number: nomen has no id column.
    return refusedKeys(ctx, QStringLiteral("Store"),
                       {{QStringLiteral("groups"), QStringLiteral("id"), QStringLiteral("()\"")},
                        {QStringLiteral("nomen"), QStringLiteral("nom_N"), QStringLiteral("\"")}});
}

bool storeCheck(ConvertContext& ctx)
{
    return passesKeyCheck(ctx, QStringLiteral("Store"), storeTest(ctx));
}

}  // namespace vx::converter
