/*
 * Checks the table structures built into the program, the parser for their text form and the empty
 * databases created from them. builtInStructure returns a structure in memory, which is compared
 * with lists written out here; createEmptyDatabase writes a file, which is opened again and read
 * through tableDef. Checking both sides separates a mistake in the structure text from one made
 * while the file is written. The expected tables, columns and widths are repeated here by hand, so
 * an intended change to a structure has to be made in these lists as well.
 */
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

// Keeps the columns in their stored order. The tests compare these lists directly, so a column
// that moved fails just like one that is missing.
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
    // The complete set of tables for each of the seven kinds. A new table in the structure text
    // must be entered here too, or the count below no longer matches.
    const struct { DbKind kind; QStringList tables; } expected[] = {
        {DbKind::Work, {"ErrorLog", "Kit_types", "Kit_typesImp", "Kits", "KitsImp", "Modul_propertis", "Offerta_propertis", "options", "Report",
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
        // This loop names each missing table, and the count after it catches extra ones. Together
        // they prove the two sets equal without depending on their order.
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
    // With 6 as its second argument, builtInStructure must also find tables that the current lists
    // above leave out. table() gives a null pointer for an unknown name, which is what the check
    // relies on.
    for (const auto& o : older)
        EXPECT_TRUE(builtInStructure(o.kind, 6).table(o.table)) << o.table;
}

// The programs carry their structures and demo rows; the source tree is not needed.
TEST(StructureSources, AreBuiltIntoTheProgram)
{
    // A path that begins with a colon is looked up in the Qt resources linked into the program and
    // not on the disk, so the test would fail if the files were dropped from the resource list.
    for (const char* f : {":/vx/structures/work.txt", ":/vx/structures/shared.txt", ":/vx/demo/catalog/Frame.tsv"})
        EXPECT_TRUE(QFile::exists(f)) << f;
}

// Pairs of tables in different databases must have the same columns in the same order. Adding a
// column to one side only, or at another place, breaks the pair.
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
    // Stops the test if either table is absent, since both pointers are dereferenced from here on.
    ASSERT_TRUE(wt && mn);
    // Two leading columns come before the copy, so with 103 columns in Working_table, Main must
    // have 105.
    ASSERT_EQ(mn->fields.size(), wt->fields.size() + 2);
    EXPECT_EQ(mn->fields.at(0).name, "Offerta_id");
    EXPECT_EQ(mn->fields.at(1).name, "Modul_id");
    // Column i of Working_table is column i + 2 of Main: Id is at 0 in the first and at 2 in the
    // second. Type and size are compared as well, because a narrower column would not hold the
    // same value.
    for (int i = 0; i < wt->fields.size(); ++i) {
        EXPECT_EQ(mn->fields.at(i + 2).name, wt->fields.at(i).name);
        EXPECT_EQ(mn->fields.at(i + 2).type, wt->fields.at(i).type);
        EXPECT_EQ(mn->fields.at(i + 2).size, wt->fields.at(i).size);
    }
    EXPECT_EQ(wt->fields.size(), 103);
    // Positions 100 to 102 are the last three of the 103 columns, so a column added at the end
    // changes both this line and the count above.
    EXPECT_EQ(fieldNames(*wt).mid(100), QStringList({"exNodes", "operations", "MachineOperations"}));

    for (const char* t : {"Modul_propertis", "Offerta_propertis"})
        EXPECT_EQ(fieldNames(*work.table(t)), fieldNames(*offers.table(t))) << t;
    EXPECT_EQ(fieldNames(*work.table("Kits")), fieldNames(*cat.table("Kits")));
    EXPECT_EQ(fieldNames(*work.table("Kit_types")), fieldNames(*cat.table("Kit_types")));
    // The Imp tables of the work database have the columns of the catalogue's tables, just like
    // Kits and Kit_types themselves.
    EXPECT_EQ(fieldNames(*work.table("KitsImp")), fieldNames(*cat.table("Kits")));
    EXPECT_EQ(fieldNames(*work.table("Kit_typesImp")), fieldNames(*cat.table("Kit_types")));
    EXPECT_EQ(fieldNames(*cat.table("Frame")), fieldNames(*cat.table("wing")));
    EXPECT_EQ(fieldNames(*cat.table("Frame")), fieldNames(*cat.table("Beam")));
    EXPECT_EQ(fieldNames(*cat.table("Brak_group")), QStringList({"Id", "Brak", "del_flag"}));
    EXPECT_EQ(fieldNames(*glazing.table("Brak_group")), QStringList({"Id", "Brak", "del_flag"}));

    QStringList costs = fieldNames(*config.table("AddCosts1"));
    // Both names go in at position 1, so the second pushes the first along: idx, modulid, id
    // becomes idx, offerid, modulid, id. Swapping the two lines would reverse the expected order.
    costs.insert(1, "modulid");
    costs.insert(1, "offerid");
    EXPECT_EQ(fieldNames(*offers.table("AddCostsList")), costs);

    const auto* nomen = builtInStructure(DbKind::Store).table("nomen");
    EXPECT_EQ(nomen->fields.size(), 16);
    EXPECT_EQ(fieldNames(*work.table("Report6")), fieldNames(*work.table("Report60")));
    // Only the first two columns are fixed here; what follows them in Languages is left open.
    EXPECT_EQ(fieldNames(*builtInStructure(DbKind::Language).table("Languages")).mid(0, 2),
              QStringList({"form_id", "msg_id"}));
}

// "name Type(size), ..." of a table as a database made from the source holds it.
QString layout(const vx::db::TableDef& t)
{
    QStringList out;
    for (const auto& f : t.fields)
        out << f.name + " " + vx::db::fieldTypeName(f.type)
                   + (f.type == FieldType::Text ? QString("(%1)").arg(f.size) : QString());
    return out.join(", ");
}

// The layouts that other code copies by position or reads by name, with the
// exact names the upgrades and readers use.
TEST(StructureSources, FollowTheFixedLayouts)
{
    vx::test::TempProgramFolder folder;
    // Holds one open connection for each kind, shared by all the checks below. It is declared
    // after the folder and so destroyed before it, which closes the files before their folder
    // goes.
    QMap<DbKind, std::shared_ptr<vx::db::Database>> dbs;
    for (DbKind kind : {DbKind::Work, DbKind::Config, DbKind::Catalog, DbKind::Offers, DbKind::Glazing, DbKind::Store}) {
        const QString path = folder.filePath(kindName(kind) + ".mdb");
        createEmptyDatabase(kind, path);
        dbs[kind] = vx::db::Database::open(path);
    }
    // Blinds and Mosquito must have the same layout, so one text serves both and they cannot drift
    // apart in the expectations.
    const QString blinds = "id Text(50), name Text(50), comment Text(255), Price Text(255), money Text(5), "
                           "Accessories Memo, del_flag Integer, variables Memo, bType Double";
    // Put together from 5 leading columns, 13 that are all Double and 14 closing ones, which makes
    // the 32 columns counted again in a later test. The spelling is that of the columns,
    // Lenght_Dia_Big included.
    QString urban = "id Integer, profile Text(255), operation Double, MACRO Text(255), Type Text(255)";
    for (const char* d : {"InsertX", "InsertY", "InsertZ", "AngleA", "AngleC", "FeatureRotation", "Depth", "Steps",
                          "Tool", "Tooldia", "Fd", "Fm", "RotationS"})
        urban += QString(", %1 Double").arg(d);
    urban += ", M3 Text(255), CqCCw Text(255), Empty Double, Lenght_Dia_Big Double, Width_DiaSmall Double, "
             "Radius_Length Double, P4 Double, P5 Double, P6 Double, P7 Double, t1 Text(255), t2 Text(255), "
             "t3 Text(255), t4 Text(255)";
    // Shared by Frame, wing and Beam, so a column added to one of them has to be added to all
    // three.
    const QString profile = "Id Text(50), Catalog Text(50), Relation Double, Price Double, money Text(5), "
                            "comment Text(255), del_flag Integer, Dim_in Double, Dim_out Double, pero Double, "
                            "val_kod_m Text(5), Brak_group Text(50), Maker_code Text(50), help_id Text(50), "
                            "PDF_Help_File Text(255), Color Text(255), Group Text(50), gasket Integer, "
                            "Variables Text(255)";
    // The offers and the work database both hold this table, and one text checks both copies.
    const QString offer = "Offerta_id Long, Client_name Text(50), Offerta_cr_year Integer, Offerta_cr_month Integer, "
                          "Offerta_cr_day Integer, Add_money Double, Comment_add_money Text(100), comment Text(255), "
                          "del_flag Integer, lock_flag Integer, Formula Text(255), Variables Memo, moddate Text(50), "
                          "operations Memo";
    const struct { DbKind kind; const char* table; QString layout; } cases[] = {
        {DbKind::Catalog, "Blinds", blinds},
        {DbKind::Catalog, "Mosquito", blinds},
        {DbKind::Catalog, "Group2", "id Text(50), comment Text(255), MachineID Integer, del_flag Integer, variables Memo"},
        {DbKind::Catalog, "Colors", "id Text(50), name Text(50), colors Double, variables Memo, del_flag Integer"},
        {DbKind::Catalog, "Sill", "id Text(50), name Text(50), comment Text(255), Accessories Memo, variables Memo, "
                                  "sidetype Integer, Sillwidth Double, del_flag Integer"},
        {DbKind::Catalog, "substitution_id", "id Text(50), substitution_id Text(50), substitution_name Text(50)"},
        {DbKind::Catalog, "OperationsUrban", urban},
        {DbKind::Catalog, "Frame", profile},
        {DbKind::Catalog, "wing", profile},
        {DbKind::Catalog, "Beam", profile},
        {DbKind::Catalog, "Accessories",
         "Id Text(50), Catalog Text(50), Name Text(50), val_kod_m Text(5), Relation Double, Price Double, "
         "money Text(5), calc_kod_m Text(5), comment Text(255), del_flag Integer, Cut_Flag Integer, "
         "Brak_group Text(50), help_id Integer, PDF_Help_File Text(255), color_flag Integer, Color Text(255), "
         "Group Text(50), gasket Integer, cuttingang Integer, Operations Memo, Variables Memo"},
        {DbKind::Catalog, "ColorType", "Id Text(50), comment Text(255), del_flag Integer, avcolors Text(255)"},
        {DbKind::Catalog, "groups", "Id Text(50), comment Text(255), discount Double, discount1 Double, "
                                    "correction Text(255), del_flag Integer, color_flag Integer"},
        {DbKind::Catalog, "Brak_group", "Id Text(50), Brak Double, del_flag Yes/No"},
        {DbKind::Glazing, "Brak_group", "Id Text(50), Brak Double, del_flag Yes/No"},
        {DbKind::Catalog, "Kit_types", "Kit_name Text(50), Lmin Long, Lmax Long, Hmin Long, Hmax Long, Price Double, "
                                       "money Text(5), Coment Text(255), color_flag Integer, Color Memo, "
                                       "accessories Memo"},
        {DbKind::Config, "AddCosts1", "idx Counter, id Text(255), name Text(255), comment Text(255), Price Text(255), "
                                      "money Text(5), del_flag Integer, variables Memo, bType Integer"},
        {DbKind::Offers, "AddCostsList", "idx Counter, offerid Long, modulid Long, id Text(255), name Text(255), "
                                         "comment Text(255), Price Double, money Text(5), del_flag Integer, "
                                         "variables Memo, bType Integer"},
        {DbKind::Offers, "Offerta_propertis", offer},
        {DbKind::Work, "Offerta_propertis", offer},
        {DbKind::Store, "nomen", "nom_N Text(50), Name Text(50), f_razb Integer, col_all Double, cod_m Text(5), "
                                 "del_flag Integer, Catalog Text(50), Krit_Col Double, comment Text(50), "
                                 "max_size Long, min_size Long, Group Text(30), t1 Text(50), t2 Text(50), i1 Long, "
                                 "i2 Long"},
    };
    // The layout is read from the created file, so this also covers how names, types and widths
    // come back from the database and not only how the source was parsed. One string comparison
    // covers names, order, types and widths at once.
    for (const auto& c : cases)
        EXPECT_EQ(layout(dbs[c.kind]->tableDef(c.table)), c.layout) << kindName(c.kind).toStdString() << "." << c.table;

    // The columns the work database check and the catalogue upgrade add, as
    // those upgrades name them.
    const struct { DbKind kind; const char* table; const char* tail; } added[] = {
        {DbKind::Work, "Kits", "name Text(50)"},
        {DbKind::Catalog, "Kits", "name Text(50)"},
        {DbKind::Work, "Modul_propertis", "statinfo Memo, crdate Text(50), moddate Text(50), operations Memo"},
        {DbKind::Offers, "Modul_propertis", "statinfo Memo, crdate Text(50), moddate Text(50), operations Memo"},
        {DbKind::Work, "Working_table", "exNodes Memo, operations Memo, MachineOperations Memo"},
        {DbKind::Offers, "Main", "exNodes Memo, operations Memo, MachineOperations Memo"},
    };
    for (const auto& a : added)
        EXPECT_TRUE(layout(dbs[a.kind]->tableDef(a.table)).endsWith(a.tail)) << a.table;

    // Working_table, in the order the offers table Main repeats it.
    QStringList order = {"Id", "Typ", "subtyp", "Master_Id", "nivel", "Path", "Relation", "X_up", "Y_up", "X_down",
                         "Y_down", "Real_x_up", "Real_y_up", "Real_x_down", "Real_y_down", "Up_command", "Up_X1",
                         "Up_X2", "Left_command", "Left_Y1", "Left_Y2", "Down_command", "Down_X1", "Down_X2",
                         "Right_command", "Right_Y1", "Right_Y2", "Up_prof", "Down_prof", "Left_prof", "Right_prof",
                         "up_left_prof", "up_right_prof", "down_left_prof", "down_right_prof", "Up_left_corner_typ",
                         "Up_right_corner_typ", "Down_left_corner_typ", "Down_right_corner_typ"};
    // Four corners with eleven suffixes give 44 columns, running from Up_left_command to
    // Down_right_alpha2. All the columns of one corner come before the next corner begins.
    for (const char* corner : {"Up_left", "Up_right", "Down_left", "Down_right"})
        for (const char* c : {"_command", "_corner_typ1", "_corner_typ2", "_r", "_b", "_x1", "_y1", "_x2", "_y2",
                              "_alpha1", "_alpha2"})
            order << QString(corner) + c;
    // The last 20 names complete the list: 39 written out first, 44 for the corners and these make
    // 103, the count that the shared-order test expects.
    order << QStringList{"up_friend", "Down_friend", "left_friend", "right_friend", "Dist2bottom", "Open_dir_up",
                         "Open_dir_down", "Open_dir_left", "Open_dir_right", "Braders_count", "Braders_n",
                         "Braders_index", "Out_open_flag", "Fill", "accessories", "del_flag", "Variables", "exNodes",
                         "operations", "MachineOperations"};
    // Compares the exact spelling, including the mixed case of names such as up_friend and
    // Down_friend.
    EXPECT_EQ(fieldNames(dbs[DbKind::Work]->tableDef("Working_table")), order);
}

// Samples what the column lists do not show: keys, defaults, widths and whether an empty string is
// allowed.
TEST(StructureSources, GiveTypesWidthsDefaultsAndKeys)
{
    const auto& cat = builtInStructure(DbKind::Catalog);
    const auto* ur = cat.table("OperationsUrban");
    ASSERT_EQ(ur->fields.size(), 32);
    EXPECT_EQ(ur->fields.at(0).type, FieldType::Integer);
    // Position 21 follows from the layout: 5 leading columns and 13 of type Double fill 0 to 17,
    // then M3, CqCCw and Empty take 18 to 20. A column inserted anywhere before it would move it.
    EXPECT_EQ(ur->fields.at(21).name, "Lenght_Dia_Big");
    ASSERT_TRUE(ur->primaryKey());
    EXPECT_EQ(ur->primaryKey()->name, "gid");

    const auto* acc = cat.table("Accessories");
    const auto* cut = acc->field("cuttingang");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->type, FieldType::Integer);
    // A row added without a value for this column must get 90, so the default has to be carried
    // through as a number.
    EXPECT_EQ(cut->defaultValue.toInt(), 90);

    const auto* blinds = cat.table("Blinds");
    EXPECT_EQ(blinds->field("id")->size, 50);
    // An id may not be stored as an empty string; this is a rule separate from its width of 50.
    EXPECT_FALSE(blinds->field("id")->allowZeroLength);
    EXPECT_EQ(blinds->field("money")->size, 5);

    const auto* kits = cat.table("Kits");
    EXPECT_EQ(kits->field("name")->size, 50);
    // An invalid QVariant means that the column has no default at all. That differs from a default
    // of an empty string, which is a valid value, as the range test below shows.
    EXPECT_FALSE(kits->field("name")->defaultValue.isValid());

    const auto* ops = builtInStructure(DbKind::Offers).table("Offerta_propertis");
    EXPECT_EQ(ops->field("lock_flag")->defaultValue.toInt(), 0);

    const auto* report = builtInStructure(DbKind::Work).table("Report1");
    // Takes one column from each of several numbered groups, so a range in the source that ends
    // too early is noticed without listing every column.
    EXPECT_TRUE(report->field("s25") && report->field("a25") && report->field("m2") && report->field("i8"));
    ASSERT_EQ(report->indexes.size(), 1);
    EXPECT_EQ(report->indexes.at(0).name, "s0");
}

// Feeds short texts to the parser, each with one mistake, and looks for a fragment of the message.
// Matching only a fragment leaves the rest of the wording free to change.
TEST(StructureSources, RefuseMalformedSourcesWithFileAndLine)
{
    // The text is passed under the name x.txt, so x.txt:3 means that the mistake must be reported
    // on the third line, where the column stands. Names are compared without regard to case: A
    // after a is a column given twice, and table t after T is a table defined twice. The range up
    // to 2147483647 has to be refused before it is expanded, as it would ask for more than two
    // thousand million columns.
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
        {"database work W.mdb\ntable T\n    a Integer default=011111111111111111111\n", "x.txt:3: default"},
        {"database work W.mdb\ntable T\n    s[0..2147483647] Long\n", "more columns than a table holds"},
        {"database work W.mdb\ntable T\n    s[0..99999999999] Long\n", "empty range"},
    };
    for (const auto& c : cases) {
        // EXPECT_THROW could not look at the message, so the exception is caught by hand. A text
        // that is accepted reaches ADD_FAILURE, and an exception of another type escapes the
        // handler and fails the test.
        try {
            parseStructureSources({{"x.txt", c.text}});
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const StructureError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A default beyond any number the system reads.
    const QString huge = QStringLiteral("database work W.mdb\ntable T\n    a Double default=1") + QString(400, u'0');
    EXPECT_THROW(parseStructureSources({{QStringLiteral("x.txt"), huge}}), StructureError);
}

// Covers the shorthand of the source text: a named column set, a numbered range and an index over
// the columns these produce.
TEST(StructureSources, ExpandRangesAndColumnSets)
{
    // The set Pair is defined in one text and used in another, so sets must be shared between all
    // the sources passed in together. The first text has no database line and therefore adds no
    // database, which is why a single structure is expected.
    const auto parsed = parseStructureSources({
        {"a.txt", "columns Pair\n    x Double default=0\n    y Text(10) nozero\n"},
        {"b.txt", "database config C.mdb\ntable T\n    id Counter\n    use Pair\n    s[1..3] Memo default=''\n"
                  "    index k unique : id s2\n"},
    });
    ASSERT_EQ(parsed.size(), 1);
    const auto* t = parsed.at(0).table("T");
    ASSERT_TRUE(t);
    // The set's columns take the place of the use line, and s[1..3] becomes s1, s2 and s3 with
    // both ends included. The order follows the text.
    EXPECT_EQ(fieldNames(*t), QStringList({"id", "x", "y", "s1", "s2", "s3"}));
    // The word nozero in the set must still apply after the column is copied into the table.
    EXPECT_FALSE(t->field("y")->allowZeroLength);
    // A default written as two quotes is a real empty string, and the range must give it to its
    // last column too.
    EXPECT_EQ(t->field("s3")->defaultValue, QVariant(QString("")));
    // The index names s2, which exists only once the range has been expanded, so indexes must be
    // resolved after the columns.
    EXPECT_TRUE(t->indexes.at(0).unique);
}

// An empty database of each kind holds its tables as the source gives them,
// and the shared kinds carry their current marker and version.
TEST(EmptyDatabases, HoldTheirStructureAndKindRows)
{
    vx::test::TempProgramFolder folder;
    // All seven kinds are created, including those that hold no marker or version.
    for (DbKind kind : {DbKind::Work, DbKind::Language, DbKind::Config, DbKind::Catalog, DbKind::Offers,
                        DbKind::Glazing, DbKind::Store}) {
        const QString path = folder.filePath(kindName(kind) + ".mdb");
        createEmptyDatabase(kind, path);
        auto db = vx::db::Database::open(path);
        const auto& s = builtInStructure(kind);
        // The count rules out extra tables, and the loop then looks up each table of the source by
        // name.
        EXPECT_EQ(db->tableNames().size(), s.tables.size());
        for (const auto& t : s.tables) {
            const auto def = db->tableDef(t.name);
            EXPECT_EQ(fieldNames(def), fieldNames(t)) << t.name.toStdString();
            // A key is required only where the source defines one. Its presence is asserted before
            // its columns are compared, since the pointer is null without a key; the key's name is
            // not checked.
            if (t.primaryKey()) {
                ASSERT_TRUE(def.primaryKey()) << t.name.toStdString();
                EXPECT_EQ(def.primaryKey()->fields, t.primaryKey()->fields);
            }
        }
        // An empty marker means that the kind has no such rows to read. The work, language and
        // configuration databases have no propertis table, so the queries would fail there.
        if (!currentMarker(kind).isEmpty()) {
            EXPECT_EQ(db->scalar("SELECT Value FROM propertis WHERE id = 1").toString(), currentMarker(kind));
            EXPECT_EQ(db->scalar("SELECT Value FROM propertis WHERE id = 2").toString(), "17");
        }
        // Closed first, so that the refusal that follows is due to the existing file and not to a
        // connection still open on it.
        db->close();
        EXPECT_THROW(createEmptyDatabase(kind, path), vx::db::DbError);  // never over an existing file
    }
}

}  // namespace
