#include "db_fixtures.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vx::database;
using vx::db::FieldType;

namespace {

QStringList fieldNames(const vx::db::TableDef& t)
{
    QStringList out;
    for (const auto& f : t.fields)
        out << f.name;
    return out;
}

// Every table of the system's table index, by database (the tables of
// older-version databases are read by the conversion only and are not here).
TEST(StructureSources, HoldEveryTableOfEveryDatabase)
{
    const struct { DbKind kind; QStringList tables; } expected[] = {
        {DbKind::Work, {"ErrorLog", "Kit_types", "Kits", "Modul_propertis", "Offerta_propertis", "options", "Report",
                        "Report0", "Report1", "Report2", "Report3", "Report4", "Report5", "Report6", "Report7",
                        "Report8", "Report9", "Report10", "Report11", "Report12", "Report13", "Report14",
                        "Report15", "Report60", "ReportTotal", "Working_table"}},
        {DbKind::Language, {"Languages"}},
        {DbKind::Config, {"AddCosts1", "formuli", "money_group"}},
        {DbKind::Catalog, {"Accessories", "Beam", "Blinds", "Brak_group", "Colors", "ColorType", "Frame", "Group2",
                           "groups", "Kit_types", "Kits", "Mosquito", "OperationsUrban", "propertis", "Sill",
                           "Standart", "substitution_id", "wing"}},
        {DbKind::Offers, {"AddCostsList", "Main", "Modul_propertis", "Offerta_propertis", "propertis"}},
        {DbKind::Glazing, {"Brak_group", "gl_packed", "glasses", "propertis"}},
        {DbKind::Store, {"doc_in_h", "doc_in_list", "doc_out_h", "doc_out_list", "groups", "nomen", "propertis",
                         "razb_col"}},
    };
    for (const auto& e : expected) {
        const DatabaseStructure& s = builtInStructure(e.kind);
        QStringList names;
        for (const auto& t : s.tables)
            names << t.name;
        for (const QString& t : e.tables)
            EXPECT_TRUE(names.contains(t)) << kindName(e.kind).toStdString() << " lacks " << t.toStdString();
        EXPECT_EQ(names.size(), e.tables.size()) << kindName(e.kind).toStdString() << ": " << names.join(",").toStdString();
    }
    // Tables only older databases have, read by the conversion.
    const struct { DbKind kind; const char* table; } older[] = {
        {DbKind::Offers, "Attrib"},          {DbKind::Glazing, "gl_packed_list"},
        {DbKind::Catalog, "Kit_accessory"},  {DbKind::Catalog, "Price_groups"},
        {DbKind::Catalog, "Standart_Attrib"}, {DbKind::Catalog, "Standart_Frame"},
    };
    for (const auto& o : older)
        EXPECT_TRUE(builtInStructure(o.kind, 6).table(o.table)) << o.table;
}

// The programs carry their structures and demo rows; the source tree is not needed.
TEST(StructureSources, AreBuiltIntoTheProgram)
{
    for (const char* f : {":/vx/structures/work.txt", ":/vx/structures/shared.txt", ":/vx/demo/catalog/Frame.tsv"})
        EXPECT_TRUE(QFile::exists(f)) << f;
}

TEST(StructureSources, KeepTheSharedColumnOrders)
{
    const auto& work = builtInStructure(DbKind::Work);
    const auto& offers = builtInStructure(DbKind::Offers);
    const auto& cat = builtInStructure(DbKind::Catalog);
    const auto& glazing = builtInStructure(DbKind::Glazing);
    const auto& config = builtInStructure(DbKind::Config);

    // Main = Offerta_id, Modul_id, then Working_table column for column.
    const auto* wt = work.table("Working_table");
    const auto* mn = offers.table("Main");
    ASSERT_TRUE(wt && mn);
    ASSERT_EQ(mn->fields.size(), wt->fields.size() + 2);
    EXPECT_EQ(mn->fields.at(0).name, "Offerta_id");
    EXPECT_EQ(mn->fields.at(1).name, "Modul_id");
    for (int i = 0; i < wt->fields.size(); ++i) {
        EXPECT_EQ(mn->fields.at(i + 2).name, wt->fields.at(i).name);
        EXPECT_EQ(mn->fields.at(i + 2).type, wt->fields.at(i).type);
        EXPECT_EQ(mn->fields.at(i + 2).size, wt->fields.at(i).size);
    }
    EXPECT_EQ(wt->fields.size(), 103);
    EXPECT_EQ(fieldNames(*wt).mid(100), QStringList({"exNodes", "operations", "MachineOperations"}));

    for (const char* t : {"Modul_propertis", "Offerta_propertis"})
        EXPECT_EQ(fieldNames(*work.table(t)), fieldNames(*offers.table(t))) << t;
    EXPECT_EQ(fieldNames(*work.table("Kits")), fieldNames(*cat.table("Kits")));
    EXPECT_EQ(fieldNames(*work.table("Kit_types")), fieldNames(*cat.table("Kit_types")));
    EXPECT_EQ(fieldNames(*cat.table("Frame")), fieldNames(*cat.table("wing")));
    EXPECT_EQ(fieldNames(*cat.table("Frame")), fieldNames(*cat.table("Beam")));
    EXPECT_EQ(fieldNames(*cat.table("Brak_group")), QStringList({"Id", "Brak", "del_flag"}));
    EXPECT_EQ(fieldNames(*glazing.table("Brak_group")), QStringList({"Id", "Brak", "del_flag"}));

    QStringList costs = fieldNames(*config.table("AddCosts1"));
    costs.insert(1, "modulid");
    costs.insert(1, "offerid");
    EXPECT_EQ(fieldNames(*offers.table("AddCostsList")), costs);

    const auto* nomen = builtInStructure(DbKind::Store).table("nomen");
    EXPECT_EQ(nomen->fields.size(), 16);
    EXPECT_EQ(fieldNames(*work.table("Report6")), fieldNames(*work.table("Report60")));
    EXPECT_EQ(fieldNames(*builtInStructure(DbKind::Language).table("Languages")).mid(0, 2),
              QStringList({"form_id", "msg_id"}));
}

TEST(StructureSources, GiveTypesWidthsDefaultsAndKeys)
{
    const auto& cat = builtInStructure(DbKind::Catalog);
    const auto* ur = cat.table("OperationsUrban");
    ASSERT_EQ(ur->fields.size(), 32);
    EXPECT_EQ(ur->fields.at(0).type, FieldType::Integer);
    EXPECT_EQ(ur->fields.at(21).name, "Lenght_Dia_Big");
    ASSERT_TRUE(ur->primaryKey());
    EXPECT_EQ(ur->primaryKey()->name, "gid");

    const auto* acc = cat.table("Accessories");
    const auto* cut = acc->field("cuttingang");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->type, FieldType::Integer);
    EXPECT_EQ(cut->defaultValue.toInt(), 90);

    const auto* blinds = cat.table("Blinds");
    EXPECT_EQ(blinds->field("id")->size, 50);
    EXPECT_FALSE(blinds->field("id")->allowZeroLength);
    EXPECT_EQ(blinds->field("money")->size, 5);

    const auto* kits = cat.table("Kits");
    EXPECT_EQ(kits->field("name")->size, 50);
    EXPECT_FALSE(kits->field("name")->defaultValue.isValid());

    const auto* ops = builtInStructure(DbKind::Offers).table("Offerta_propertis");
    EXPECT_EQ(ops->field("lock_flag")->defaultValue.toInt(), 0);

    const auto* report = builtInStructure(DbKind::Work).table("Report1");
    EXPECT_TRUE(report->field("s25") && report->field("a25") && report->field("m2") && report->field("i8"));
    ASSERT_EQ(report->indexes.size(), 1);
    EXPECT_EQ(report->indexes.at(0).name, "s0");
}

TEST(StructureSources, RefuseMalformedSourcesWithFileAndLine)
{
    const struct { const char* text; const char* message; } cases[] = {
        {"database work W.mdb\ntable T\n    a Text(300)\n", "x.txt:3"},
        {"database work W.mdb\ntable T\n    a Varchar\n", "name and a type"},
        {"database work W.mdb\ntable T\n    use Missing\n", "unknown column set"},
        {"database work W.mdb\ntable T\n    a Long\n    A Long\n", "twice"},
        {"database work W.mdb\ntable T\n    a Long\n    index k : b\n", "not a column"},
        {"database work W.mdb\ntable T\n    a Long default='x'\n", "text default"},
        {"database work W.mdb\ntable T\n    a Long\ntable t\n    b Long\n", "defined twice"},
        {"database nowhere W.mdb\n", "unknown database kind"},
        {"    a Long\n", "outside a table"},
        {"database work W.mdb\ntable T\n    a Long\n    index p primary : a\n    index q primary : a\n", "two primary"},
    };
    for (const auto& c : cases) {
        try {
            parseStructureSources({{"x.txt", c.text}});
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const StructureError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(StructureSources, ExpandRangesAndColumnSets)
{
    const auto parsed = parseStructureSources({
        {"a.txt", "columns Pair\n    x Double default=0\n    y Text(10) nozero\n"},
        {"b.txt", "database config C.mdb\ntable T\n    id Counter\n    use Pair\n    s[1..3] Memo default=''\n"
                  "    index k unique : id s2\n"},
    });
    ASSERT_EQ(parsed.size(), 1);
    const auto* t = parsed.at(0).table("T");
    ASSERT_TRUE(t);
    EXPECT_EQ(fieldNames(*t), QStringList({"id", "x", "y", "s1", "s2", "s3"}));
    EXPECT_FALSE(t->field("y")->allowZeroLength);
    EXPECT_EQ(t->field("s3")->defaultValue, QVariant(QString("")));
    EXPECT_TRUE(t->indexes.at(0).unique);
}

// An empty database of each kind holds its tables as the source gives them,
// and the shared kinds carry their current marker and version.
TEST(EmptyDatabases, HoldTheirStructureAndKindRows)
{
    vx::test::TempProgramFolder folder;
    for (DbKind kind : {DbKind::Work, DbKind::Language, DbKind::Config, DbKind::Catalog, DbKind::Offers,
                        DbKind::Glazing, DbKind::Store}) {
        const QString path = folder.filePath(kindName(kind) + ".mdb");
        createEmptyDatabase(kind, path);
        auto db = vx::db::Database::open(path);
        const auto& s = builtInStructure(kind);
        EXPECT_EQ(db->tableNames().size(), s.tables.size());
        for (const auto& t : s.tables) {
            const auto def = db->tableDef(t.name);
            EXPECT_EQ(fieldNames(def), fieldNames(t)) << t.name.toStdString();
            if (t.primaryKey()) {
                ASSERT_TRUE(def.primaryKey()) << t.name.toStdString();
                EXPECT_EQ(def.primaryKey()->fields, t.primaryKey()->fields);
            }
        }
        if (!currentMarker(kind).isEmpty()) {
            EXPECT_EQ(db->scalar("SELECT Value FROM propertis WHERE id = 1").toString(), currentMarker(kind));
            EXPECT_EQ(db->scalar("SELECT Value FROM propertis WHERE id = 2").toString(), "17");
        }
        db->close();
        EXPECT_THROW(createEmptyDatabase(kind, path), vx::db::DbError);  // never over an existing file
    }
}

}  // namespace
