/*
 * Describes how the module and offer rows of the offers database go from versions 6, 7 and 7.1 to
 * 8. Each table has a list of fields to read per version, a list to write, and steps built by copy
 * that carry fields by name. Version 7 adds fields that a version-6 row lacks, and the first step
 * supplies them as constants. Module columns that version 8 drops travel through the steps and
 * fall away at the last map and the write list, with one warning per run.
 */
#include "converter/offers/offer_records.h"

#include "converter/convert_context.h"
#include "converter/quorbit10.h"

namespace vx::converter {

namespace offerrecords {

using R = FieldRead;

// Gives each field of next one source: the matching entry of constants, or else the field of the
// same name in the row before. Fields absent from next do not get into the step.
VersionStep copy(const QString& name, const QList<FieldReading>& next, const QList<StepField>& constants = {})
{
    VersionStep s;
    s.name = name;
    for (const FieldReading& f : next) {
        bool done = false;
        for (const StepField& c : constants)
            if (c.field == f.name) {
                s.map << c;
                done = true;
            }
        if (!done)
            s.map << StepField{f.name, f.name, {}};
    }
    return s;
}

}  // namespace offerrecords

using offerrecords::R;

// Serves both the filter for write8 and the text of the warning, so the two cannot disagree. The
// names must be spelt as in the read list, because the filter compares case-sensitively.
const QStringList& droppedModuleColumns()
{
    static const QStringList columns = {QStringLiteral("price"), QStringLiteral("poligon_flag"),
                                        QStringLiteral("del_flag")};
    return columns;
}

TableConversion offerModulePropertisTable()
{
    TableConversion t;
    t.table = QStringLiteral("Modul_propertis");
    t.label = QStringLiteral("Modul_propertis: ");
    t.module = QStringLiteral("offerConvModul_prop");
    // Every row converts: a key that is empty or no number reads as 0 (the
    // log says so), and a second row under 0 is then a repeated key.
    t.keys = {QStringLiteral("offerta_Id"), QStringLiteral("modul_id")};
    t.skipBlankKey = false;
    QList<FieldReading> six = {{"offerta_Id", R::Long}, {"modul_id", R::Long},
                               {"Modul_count", R::Integer},   {"X_dim", R::Long},
                               {"Y_dim", R::Long},            {"Add_money", R::Double},
                               {"Comment_add_money", R::Text}, {"Base_profiles_price", R::Double},
                               {"Base_profiles_brack", R::Double}, {"Accessories_price", R::Double},
                               {"Accessories_brack", R::Double}, {"Gl_packed_price", R::Double},
                               {"Gl_packed_brack", R::Double}, {"Frames", R::Integer},
                               {"Nuts", R::Integer},          {"L", R::Double},
                               {"M2_fix", R::Double},         {"M2_open", R::Double},
                               {"price", R::Double},          {"poligon_flag", R::Integer}};
    // Each corner adds nine fields, a whole-number type and eight doubles: "up_left" gives
    // "up_left_corner_typ", "up_left_r", "up_left_b" and so on, 36 fields for the four corners.
    for (const char* corner : {"up_left", "up_right", "down_left", "down_right"}) {
        const QString c = QString::fromLatin1(corner);
        six << FieldReading{c + QStringLiteral("_corner_typ"), R::Integer};
        for (const char* f : {"_r", "_b", "_x", "_y", "_rx", "_ry", "_a", "_alpha"})
            six << FieldReading{c + QLatin1String(f), R::Double};
    }
    six << FieldReading{QStringLiteral("Id_counter"), R::Long} << FieldReading{QStringLiteral("braders_index"), R::Integer}
        << FieldReading{QStringLiteral("comment"), R::Text} << FieldReading{QStringLiteral("del_flag"), R::Integer};
    // Version 7 is the version-6 list with two more fields at its end.
    QList<FieldReading> seven = six;
    seven << FieldReading{QStringLiteral("price_correction"), R::Double}
          << FieldReading{QStringLiteral("variables"), R::Text};
    t.read6 = six;
    t.read7 = t.read7_1 = seven;
    // Only the module table loses these columns; Offerta_propertis keeps its own del_flag up to
    // version 8.
    for (const FieldReading& f : seven)
        if (!droppedModuleColumns().contains(f.name))
            t.write8 << f;
    // A version-6 row has neither field, so price_correction starts at 0 and variables as an empty
    // text.
    t.step6_7 = offerrecords::copy(QStringLiteral("Convert6_7"), seven,
                                   {{"price_correction", {}, 0.0}, {"variables", {}, QString()}});
    t.step7_7_1 = offerrecords::copy(QStringLiteral("Convert7__7_1"), seven);
    t.step7_1_8 = offerrecords::copy(QStringLiteral("Convert7_1__8"), t.write8);
    // Leaves the row alone and only logs. The mark in reportedOnce keeps the warning to one line
    // however many modules there are, and as a warning it does not change the run's Level.
    t.step7_1_8.compute = [](RecordAccess&, ConvertContext& ctx) {
        if (ctx.reportedOnce.contains(QStringLiteral("Modul_propertis/dropped")))
            return;
        ctx.reportedOnce.insert(QStringLiteral("Modul_propertis/dropped"));
        ctx.error->addWarning(QStringLiteral("Modul_propertis: the columns %1 are not kept by the current structure")
                                  .arg(droppedModuleColumns().join(QStringLiteral(", "))));
    };
    return t;
}

TableConversion offerOffertaPropertisTable()
{
    TableConversion t;
    t.table = QStringLiteral("Offerta_propertis");
    t.label = QStringLiteral("Offerta_propertis: ");
    t.module = QStringLiteral("offerConvOfferta_prop");
    // One row per offer, so the offer's number alone is the key.
    t.keys = {QStringLiteral("offerta_Id")};
    t.skipBlankKey = false;  // as the module records: a key that is no number reads as 0
    t.read6 = {{"offerta_Id", R::Long},     {"Client_name", R::Text},      {"Offerta_cr_year", R::Integer},
               {"Offerta_cr_month", R::Integer},  {"Offerta_cr_day", R::Integer}, {"Add_money", R::Double},
               {"Comment_add_money", R::Text},    {"comment", R::Text},          {"del_flag", R::Integer},
               {"lock_flag", R::Integer},         {"Formula", R::Text}};
    t.read7 = t.read6;
    t.read7 << FieldReading{QStringLiteral("variables"), R::Text};
    // From version 7 on the layout stays the same, so the two later steps only carry the fields
    // over.
    t.read7_1 = t.write8 = t.read7;
    // A version-6 offer has no variables and gets an empty text; unlike the elements in Main,
    // nothing is computed for it.
    t.step6_7 = offerrecords::copy(QStringLiteral("Convert6_7"), t.read7, {{"variables", {}, QString()}});
    t.step7_7_1 = offerrecords::copy(QStringLiteral("Convert7__7_1"), t.read7_1);
    t.step7_1_8 = offerrecords::copy(QStringLiteral("Convert7_1__8"), t.write8);
    return t;
}

}  // namespace vx::converter
