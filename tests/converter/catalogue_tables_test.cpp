// The catalogue's key test and its simpler tables (scrap groups, colour
// types, price groups, kits, kit cells) for sources of versions 5 to 7.1.
#include "converter_fixture.h"
#include "table_run.h"

#include "converter/catalogue/catalogue_tables.h"
#include "converter/table_converter.h"

#include <gtest/gtest.h>

using namespace vx::converter;

namespace cattest {

using convtest::addRow;
using convtest::TableRun;

// The versions on both sides of the layout change: 5 and 6 use the older tables, 7 and 7.1 the
// newer ones. Tests that run through this list expect different results below 7.
const double kVersions[] = {5.0, 6.0, 7.0, 7.1};

// The list gathers errors and warnings in one text, so a test can find a warning here even when
// the conversion succeeded.
QString lines(const AConvError& e)
{
    return e.ErrorsList;
}

// Keys holding "(", ")" or a double quote, per version and table list.
TEST(CatalogueKeyTest, ListsEveryOffendingKeyOfTheVersionsTables)
{
    // The version chooses which tables are examined, the layout chooses which tables the source is
    // built with. They are separate because a source of version 6.5 has the layout of 6.
    struct Case {
        const char* name;
        double version;
        double layout;
        std::function<void(vx::db::Database&)> fill;
        QString expected;
        bool failure;  // the test could not read a table of its list
    };
    // The result is compared as a whole, so every expected line is a line break, the table, the
    // key and exactly this ending.
    const QString tail = QStringLiteral(" contain not alawed symbol!");
    const Case cases[] = {
        {"version 7, one profile", 7, 7,
         [](vx::db::Database& db) {
             addRow(db, "Beam", {{"id", "B1"}});
             addRow(db, "Beam", {{"id", "B(2)"}});
         },
         "\r\nError - Beam: B(2)" + tail, false},
        {"version 7.1 is not examined", 7.1, 7.1,
         [](vx::db::Database& db) { addRow(db, "Beam", {{"id", "B(2)"}}); }, QString(), false},
        {"version 6.5 takes the older list", 6.5, 6,
         [](vx::db::Database& db) {
             // The rows go in with Standart_Frame before Price_groups, but the result names
             // Price_groups first: the order of the test's own table list decides, not the order
             // of filling.
             addRow(db, "Kit_accessory", {{"Kit_name", "K\"1"}});
             addRow(db, "Standart_Frame", {{"Name", "S)"}});
             addRow(db, "Price_groups", {{"id", "(P"}});
         },
         "\r\nError - Kit_accessory: K\"1" + tail + "\r\nError - Price_groups: (P" + tail
             + "\r\nError - Standart_Frame: S)" + tail,
         false},
        {"one line per record, in list and record order, blanks never", 7, 7,
         [](vx::db::Database& db) {
             // This key holds three offending characters and still gives one line. Its row is
             // added first but reported last, because wing stands behind Accessories and Kits in
             // the list.
             addRow(db, "wing", {{"id", "W((\"x\")"}});
             addRow(db, "Accessories", {{"id", "A)"}});
             addRow(db, "Accessories", {{"id", "A("}});
             // A Null key and an empty key have nothing to report, so neither adds a line.
             addRow(db, "Kits", {{"Kit_name", QVariant()}});
             addRow(db, "Kits", {{"Kit_name", ""}});
             addRow(db, "Kits", {{"Kit_name", "\"K\""}});
             addRow(db, "Standart", {{"Name", "plain"}});
         },
         "\r\nError - Accessories: A)" + tail + "\r\nError - Accessories: A(" + tail + "\r\nError - Kits: \"K\""
             + tail + "\r\nError - wing: W((\"x\")" + tail,
         false},
        {"a missing table ends the test with what was found", 7, 7,
         [](vx::db::Database& db) {
             // Frame stands before ColorType in the list and wing after it. The key of Frame is
             // therefore reported, while the key of wing is not reached.
             db.dropTable("ColorType");
             addRow(db, "Frame", {{"id", "F(1)"}});
             addRow(db, "wing", {{"id", "W(1)"}});
         },
         "\r\nError - Frame: F(1)" + tail, true},
        // SQLite would read the quoted missing column as its own name in
        // every row, which holds none of the three characters.
        {"a missing key field ends the test with what was found", 7, 7,
         [](vx::db::Database& db) {
             addRow(db, "Accessories", {{"id", "A(1)"}});
             // Accessories has been examined by the time the renamed column is met. B(2) cannot be
             // read under the expected name, and K(3) stands in a later table, so neither appears
             // in the result.
             db.execute("ALTER TABLE Beam RENAME COLUMN id TO ident");
             addRow(db, "Beam", {{"ident", "B(2)"}});
             addRow(db, "Kits", {{"Kit_name", "K(3)"}});
         },
         "\r\nError - Accessories: A(1)" + tail, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableRun run(c.version, c.fill, c.layout);
        EXPECT_EQ(catalogueKeyTest(run.ctx), c.expected);
        // An offending key is handed back in the result and is not itself recorded as an error, so
        // the level stays 0. The level rises to 1 when a table or key field cannot be read, and
        // the result then holds the lines found up to that point.
        EXPECT_EQ(lines(run.error).contains("Cataloge > Test"), c.failure) << lines(run.error).toStdString();
        EXPECT_EQ(run.error.Level, c.failure ? 1 : 0);
    }
}

// A whole run: an offending key refuses the catalogue before any table;
// otherwise the tables run in their order with the bar moving on before each.
TEST(CatalogueKeyTest, ARefusedCatalogueConvertsNothing)
{
    convtest::RunEnv run;
    const QString src = run.dataPath("old.mdb"), dst = run.dataPath("new.mdb");
    // The rest of the catalogue is filled in as usual, so the one key with brackets is what stops
    // the run.
    convtest::makeSource(src, 7, "Vexlan", "7", [](vx::db::Database& db) {
        convtest::fillSmallCatalogue(db, 7);
        addRow(db, "Accessories", {{"id", "A(9)"}, {"Color", "c"}});
    });
    // The bytes are taken before the run, so that the last check can prove the source was not
    // written to.
    const QByteArray before = convtest::fileBytes(src);
    // The conversion asks for consent, so the answer has to be queued before it starts.
    run.dialogs.queueMsgBox(vx::ui::vbYes);
    ConvertProgress model;
    QStringList records;
    // A record text appears when a table's rows are being converted. An empty list at the end
    // therefore proves that no table was started.
    model.setListener([&](const ConvertProgress::State& s) {
        if (!s.record.isEmpty())
            records << s.record;
    });
    auto env = run.env();
    env.progress = &model;
    ConvertDatabase conv(env);
    conv.DBCurentVersion = 8;
    EXPECT_EQ(conv.ConvertDB(src, dst), RunOutcome::Failed);
    const QString list = conv.getLastError()->ErrorsList;
    const QString report = "\r\nError - Accessories: A(9) contain not alawed symbol!";
    // The report stands in the list twice: first by itself, then as the text of the error raised
    // under Cataloge > Test. Each copy brings its own leading line break, hence the blank lines
    // between them.
    EXPECT_TRUE(list.contains("\r\n" + report + "\r\nCataloge > Test, No:1 - \r\n" + report)) << list.toStdString();
    EXPECT_EQ(conv.getLastError()->Level, 1);
    EXPECT_TRUE(records.isEmpty()) << records.join(" | ").toStdString();
    // A refused run leaves no target behind, not even a partly written one.
    EXPECT_EQ(run.dataFiles(), QStringList({"old.mdb"}));
    EXPECT_EQ(convtest::fileBytes(src), before);
}

// Version 7.1 is not examined: its keys convert, and the bar goes 1 to 11,
// one step before each of the ten tables.
TEST(CatalogueKeyTest, Version71ConvertsWithTheBarThroughEveryTable)
{
    convtest::RunEnv run;
    const QString src = run.dataPath("old.mdb"), dst = run.dataPath("new.mdb");
    convtest::makeSource(src, 7.1, "Vexlan", "7.1", [](vx::db::Database& db) {
        // The same key that stops a catalogue of version 7.
        addRow(db, "Accessories", {{"id", "A(9)"}, {"Color", "c"}});
    });
    run.dialogs.queueMsgBox(vx::ui::vbYes);
    ConvertProgress model;
    QList<int> values;
    model.setListener([&](const ConvertProgress::State& s) {
        // States with another maximum belong to other stages of the run, and several states in a
        // row with the same value count as one step of the bar.
        if (s.maximum == 11 && (values.isEmpty() || values.last() != s.value))
            values << s.value;
    });
    auto env = run.env();
    env.progress = &model;
    ConvertDatabase conv(env);
    conv.DBCurentVersion = 8;
    ASSERT_EQ(conv.ConvertDB(src, dst), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
    EXPECT_EQ(values, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    auto db = vx::db::Database::open(dst);
    // The key must arrive unchanged, brackets included.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Accessories WHERE Id = 'A(9)'").toInt(), 1);
    db->closeWhole();
}

// Scrap groups: every version; a Brak that is no number costs its row.
TEST(CatalogueTables, ScrapGroups)
{
    for (double version : kVersions) {
        SCOPED_TRACE(version);
        TableRun run(version, [](vx::db::Database& db) {
            // Of these six rows three arrive: G1, Q"x and last. The key g1 repeats G1 in other
            // letters, the blank key is skipped, and the text lots cannot become a number.
            addRow(db, "Brak_group", {{"id", "G1"}, {"Brak", 2.5}, {"del_flag", 1}});
            addRow(db, "Brak_group", {{"id", "g1"}, {"Brak", 9.0}});
            addRow(db, "Brak_group", {{"id", "  "}, {"Brak", 1.0}});
            addRow(db, "Brak_group", {{"id", "Q\"x"}, {"Brak", 3.0}});
            addRow(db, "Brak_group", {{"id", "bad"}, {"Brak", "lots"}});
            addRow(db, "Brak_group", {{"id", "last"}, {"Brak", "4"}});
        });
        // The unreadable Brak makes the result false, but the rows after it are still converted.
        EXPECT_FALSE(convertTable(scrapGroupTable(), run.ctx));
        const QString list = lines(run.error);
        EXPECT_EQ(run.count("Brak_group"), 3);
        EXPECT_DOUBLE_EQ(run.row("Brak_group", "G1").value("brak").toDouble(), 2.5);
        EXPECT_EQ(run.row("Brak_group", "G1").value("del_flag").toInt(), 1);
        EXPECT_DOUBLE_EQ(run.row("Brak_group", "Q\"x").value("brak").toDouble(), 3.0);
        // The text 4 is accepted as a number, so the column's contents decide and not the type
        // they are stored in.
        EXPECT_DOUBLE_EQ(run.row("Brak_group", "last").value("brak").toDouble(), 4.0);
        EXPECT_TRUE(list.contains("Warning: Brak_group: the key g1 is repeated")) << list.toStdString();
        EXPECT_TRUE(list.contains("ConvBrak_group > initRecordObj, No:13 - Type mismatch: table Brak_group, key bad, column Brak"))
            << list.toStdString();
        // The caption has reached the last row, which shows that the error in the row before did
        // not end the table.
        EXPECT_EQ(run.shown.last(), "Brak_group: last");
    }
}

// Colour types: none before version 7; flags rounded half to even.
TEST(CatalogueTables, ColourTypes)
{
    for (double version : kVersions) {
        SCOPED_TRACE(version);
        TableRun run(version, [version](vx::db::Database& db) {
            if (version < 7)
                return;  // the older layouts have no such table
            // A comma and a point are both read as the decimal mark: 1,5 and 1.5 each become 2.
            addRow(db, "ColorType", {{"id", "C1"}, {"del_flag", "1,5"}, {"comment", "white"}});
            addRow(db, "ColorType", {{"id", "C2"}, {"del_flag", "1.5"}, {"comment", QVariant()}});
            // This row tells the two ways of rounding apart: half to even gives 2, half up would
            // give 3. With 1.5 both give 2.
            addRow(db, "ColorType", {{"id", "C3"}, {"del_flag", "2.5"}});
            addRow(db, "ColorType", {{"id", "C4"}, {"del_flag", ""}});
            addRow(db, "ColorType", {{"id", QVariant()}});
        });
        // Below version 7 the conversion succeeds with nothing to do: no rows, no caption and no
        // error.
        EXPECT_TRUE(convertTable(colorTypeTable(), run.ctx)) << lines(run.error).toStdString();
        EXPECT_EQ(run.error.Level, 0);
        if (version < 7) {
            EXPECT_EQ(run.count("ColorType"), 0);
            EXPECT_TRUE(run.shown.isEmpty());
            continue;
        }
        // Five rows were added; the one with a Null key is skipped without a message.
        EXPECT_EQ(run.count("ColorType"), 4);
        for (const auto& [id, flag] : {std::pair{"C1", 2}, {"C2", 2}, {"C3", 2}, {"C4", 0}})
            EXPECT_EQ(run.row("ColorType", id).value("del_flag").toInt(), flag) << id;
        EXPECT_EQ(run.row("ColorType", "C1").value("comment").toString(), "white");
        EXPECT_EQ(run.row("ColorType", "C2").value("comment").toString(), "");
        // The Null comment has become an empty text. Comparing the text alone would not show this,
        // since a Null also reads as an empty text.
        EXPECT_FALSE(run.row("ColorType", "C2").value("comment").isNull());
    }
}

// Price groups: version 6 rebuilds Price_groups as groups; the caption
// moves only while Price_groups is read.
TEST(CatalogueTables, PriceGroups)
{
    for (double version : kVersions) {
        SCOPED_TRACE(version);
        const bool old = version < 7;
        TableRun run(version, [old](vx::db::Database& db) {
            if (old) {
                // From the old table the name and the catalog text are carried over, the latter as
                // the comment. The price 5 and the deletion mark 1 are dropped: the new row has
                // discount 0 and mark 0.
                addRow(db, "Price_groups", {{"id", "A"}, {"catalog", "Alu"}, {"price", 5.0}, {"del_flag", 1}});
                addRow(db, "Price_groups", {{"id", "B"}, {"catalog", QVariant()}});
                addRow(db, "Price_groups", {{"id", "a"}, {"catalog", "second"}});
            } else {
                addRow(db, "groups", {{"id", "A"}, {"comment", "Alu"}, {"discount", "12,5"}, {"discount1", "12.5"},
                                      {"correction", "k"}, {"del_flag", 1}, {"color_flag", 1}});
                addRow(db, "groups", {{"id", "B"}, {"discount", ""}});
                addRow(db, "groups", {{"id", "a"}, {"comment", "second"}});
                addRow(db, "groups", {{"id", " "}});
            }
        });
        run.progress.setRecord("before");
        // Setting the text above added an entry, so the list is cleared. For version 7 and later
        // it must then stay empty through the whole table.
        run.shown.clear();
        EXPECT_TRUE(convertTable(priceGroupTable(), run.ctx)) << lines(run.error).toStdString();
        // The key a repeats A in another case. The first row is kept, so the comment remains Alu
        // and does not become second.
        EXPECT_EQ(run.count("groups"), 2);
        const QVariantMap a = run.row("groups", "A"), b = run.row("groups", "B");
        EXPECT_EQ(a.value("comment").toString(), "Alu");
        EXPECT_EQ(b.value("comment").toString(), "");
        EXPECT_DOUBLE_EQ(b.value("discount").toDouble(), 0);
        EXPECT_EQ(a.value("correction").toString(), old ? "" : "k");
        EXPECT_DOUBLE_EQ(a.value("discount").toDouble(), old ? 0 : 12.5);
        EXPECT_DOUBLE_EQ(a.value("discount1").toDouble(), old ? 0 : 12.5);
        EXPECT_EQ(a.value("del_flag").toInt(), old ? 0 : 1);
        EXPECT_EQ(a.value("color_flag").toInt(), old ? 0 : 1);
        EXPECT_TRUE(lines(run.error).contains("Warning: groups: the key a is repeated"));
        // The caption names the repeated key a as well, so it moves before the row is found to be
        // a repeat.
        EXPECT_EQ(run.shown, old ? QStringList({"Groups: A", "Groups: B", "Groups: a"}) : QStringList());
    }
}

// A number column whose text is no number is taken as 0, as before, but said
// with the table, key, column and value; an empty text is 0 without a word.
// The conversion is still kept.
TEST(CatalogueTables, ANumberThatIsNoNumberIsTakenAs0AndSaidSo)
{
    // Each case pairs a row whose text cannot be read with a row where the same column is empty.
    // Both must arrive, and only the first may cause a warning.
    struct Case {
        const char* name;
        double version;
        TableConversion (*def)();
        const char* table;
        QVariantMap bad;   // the row with the text that is no number
        QVariantMap empty; // a row with the same column empty
        const char* column;
        const char* warning;
    };
    // The kit cell's key contains the bound that cannot be read. At the moment of the warning the
    // key still shows the source text 1 200, not the 0 that replaces it.
    const Case cases[] = {
        {"a group's discount", 7.1, priceGroupTable, "groups", {{"id", "G"}, {"discount", "12%"}},
         {{"id", "H"}, {"discount", ""}}, "discount", "groups: key G, column discount: the value 12% is no number"},
        {"a kit's deletion mark", 6, kitTable, "Kits", {{"Kit_name", "K"}, {"del_flag", "yes"}},
         {{"Kit_name", "L"}, {"del_flag", ""}}, "del_flag", "Kits: key K, column del_flag: the value yes is no number"},
        {"a kit cell's height", 7, kitCellTable, "Kit_types",
         {{"Kit_name", "K"}, {"Lmin", 400}, {"Lmax", 800}, {"Hmin", 500}, {"Hmax", "1 200"}},
         {{"Kit_name", "L"}, {"Lmin", 400}, {"Lmax", 800}, {"Hmin", 500}, {"Hmax", ""}}, "Hmax",
         "Kit_types: key K : 400 : 800 : 500 : 1 200, column Hmax: the value 1 200 is no number"},
        {"a colour type's deletion mark", 7, colorTypeTable, "ColorType", {{"id", "C"}, {"del_flag", "x1"}},
         {{"id", "D"}, {"del_flag", ""}}, "del_flag", "ColorType: key C, column del_flag: the value x1 is no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableRun run(c.version, [&](vx::db::Database& db) {
            addRow(db, c.table, c.bad);
            addRow(db, c.table, c.empty);
        });
        EXPECT_TRUE(convertTable(c.def(), run.ctx)) << lines(run.error).toStdString();
        EXPECT_EQ(run.error.Level, 0);
        EXPECT_EQ(run.count(c.table), 2);
        // The two kit tables are looked up by Kit_name, the others here by id.
        const QString key = QString(c.table) == "Kit_types" || QString(c.table) == "Kits" ? "Kit_name" : "id";
        // The fields of a fetched row are found under lower-case names, so Hmax has to be asked
        // for as hmax.
        EXPECT_DOUBLE_EQ(run.row(c.table, c.bad.value(key).toString(), key).value(QString(c.column).toLower()).toDouble(), 0);
        const QString list = lines(run.error);
        // Exactly one warning from two rows proves that the empty text was taken as 0 in silence.
        EXPECT_EQ(list.count("is no number"), 1) << list.toStdString();
        EXPECT_TRUE(list.contains(QStringLiteral("Warning: ") + c.warning + "; 0 is read")) << list.toStdString();
    }
}

// The Variables text from the marks of a kit's name.
TEST(CatalogueTables, KitVariablesFollowTheNameMarks)
{
    // The k mark gives the number of wings and the o mark the opening, found anywhere in the name
    // and in any order. 1k goes before 2k and 1o before 2o, so "2o 1k 2k" has one wing. For two
    // wings the opening lists two codes: 1o gives 1;4 and 2o gives 6;3. Capital letters are not
    // marks, and a name without marks gets one wing and code 16.
    const struct {
        const char* name;
        const char* wings;
        const char* opening;
    } cases[] = {
        {"DK1k1o", "1", "1"},   {"DK2k2o", "2", "6;3"}, {"DK2k1o", "2", "1;4"}, {"DK1k2o", "1", "6"},
        {"DK1K1O", "1", "16"},  {"Basic", "1", "16"},   {"2o 1k 2k", "1", "6"},  {"1k2o1o", "1", "1"},
        {"11k1o", "1", "1"},    {"2o-x-2k", "2", "6;3"},
    };
    // The two price flags are 0 whatever the name says, and the text begins and ends with a line
    // break.
    for (const auto& c : cases)
        EXPECT_EQ(kitVariables(c.name), QStringLiteral("\r\nwngscount=%1\r\nopeningstring=%2\r\nuse_price_flag=0\r\nsprav_price_flag=0\r\n")
                                            .arg(c.wings, c.opening))
            << c.name;
}

// Kits: the seven columns, the Variables text, and the scrap group's
// percentage in place of its name.
TEST(CatalogueTables, Kits)
{
    for (double version : kVersions) {
        SCOPED_TRACE(version);
        TableRun run(version, [](vx::db::Database& db) {
            // The kit below names this group as g5, so the search for its percentage 5.5 has to
            // ignore letter case.
            addRow(db, "Brak_group", {{"id", "G5"}, {"Brak", 5.5}});
            addRow(db, "Kits", {{"Kit_name", "DK1k2o"}, {"catalog", "cat"}, {"R_L", "400;800"}, {"R_H", "500"},
                                {"brak_group", "g5"}, {"comment", "c"}, {"del_flag", 1}});
            // 7,5 is not the name of a group, so it is read as the percentage itself, 7.5.
            addRow(db, "Kits", {{"Kit_name", "N\"1"}, {"brak_group", "7,5"}, {"del_flag", QVariant()}});
            // This text is neither a group nor a number. The kit is kept with 0 and a warning, and
            // the conversion still counts as successful.
            addRow(db, "Kits", {{"Kit_name", "Basic"}, {"brak_group", "nope"}});
            addRow(db, "Kits", {{"Kit_name", "dk1k2o"}, {"comment", "second"}});
            addRow(db, "Kits", {{"Kit_name", "  "}});
        });
        EXPECT_TRUE(convertTable(kitTable(), run.ctx)) << lines(run.error).toStdString();
        // Five rows give three kits: dk1k2o repeats the first in other letters, and the blank name
        // is skipped.
        EXPECT_EQ(run.count("Kits"), 3);
        const QVariantMap k = run.row("Kits", "DK1k2o", "Kit_name");
        EXPECT_EQ(k.value("catalog").toString(), "cat");
        EXPECT_EQ(k.value("r_l").toString(), "400;800");
        EXPECT_EQ(k.value("r_h").toString(), "500");
        EXPECT_EQ(k.value("comment").toString(), "c");
        EXPECT_EQ(k.value("del_flag").toInt(), 1);
        EXPECT_DOUBLE_EQ(k.value("brak_group").toDouble(), 5.5);
        EXPECT_EQ(k.value("variables").toString(), kitVariables("DK1k2o"));
        EXPECT_DOUBLE_EQ(run.row("Kits", "N\"1", "Kit_name").value("brak_group").toDouble(), 7.5);
        EXPECT_EQ(run.row("Kits", "N\"1", "Kit_name").value("del_flag").toInt(), 0);
        EXPECT_DOUBLE_EQ(run.row("Kits", "Basic", "Kit_name").value("brak_group").toDouble(), 0);
        const QString list = lines(run.error);
        EXPECT_TRUE(list.contains("Warning: Kits: key Basic, column brak_group: nope is no scrap group and no number"))
            << list.toStdString();
        EXPECT_TRUE(list.contains("Warning: Kits: the key dk1k2o is repeated"));
        // The caption stops at the repeated kit, so the blank row after it did not move it.
        EXPECT_EQ(run.shown.last(), "Kits: dk1k2o");
    }
}

// Kit cells: version 6 gathers its accessory text from Kit_accessory by
// size label; a repeated cell keeps the first; a price that is no number
// goes in as 0 with a warning.
TEST(CatalogueTables, KitCells)
{
    for (double version : kVersions) {
        SCOPED_TRACE(version);
        const bool old = version < 7;
        TableRun run(version, [old](vx::db::Database& db) {
            // Lmax is always 800 and Hmin 500, so cells differ by kit, Lmin and Hmax. The
            // accessory text is used from version 7 on; the older layout keeps accessories in a
            // table of their own.
            auto cell = [&](const QVariant& kit, const QVariant& lmin, const QVariant& hmax, const char* price,
                            const char* acc) {
                QVariantMap r{{"Kit_name", kit}, {"Lmin", lmin}, {"Lmax", 800}, {"Hmin", 500}, {"Hmax", hmax},
                              {"price", price}, {"money", "EUR"}, {"Coment", "note"}};
                if (!old) {
                    r.insert("accessories", acc);
                    r.insert("Color", "white");
                    r.insert("color_flag", 1);
                }
                addRow(db, "Kit_types", r);
            };
            // The bound 399.5 is rounded to 400, which makes the next row the same cell. The first
            // row wins, with its price 12.5 and not 99.
            cell("K1", 399.5, 1200, "12.5", "A1=2\r\n");
            cell("K1", 400, 1200, "99", "again");  // the same cell once more
            // The bound high becomes 0, so this cell is looked up below with Hmax 0.
            cell("K1", 100, "high", "ten", "");
            cell("K\"2", 400, 1200, "3,5", "");
            cell(QVariant(), 1, 1, "1", "");
            if (old) {
                // The rows try the forms of an amount. The last three belong elsewhere: another
                // kit, a height of 1201, and the kit with a quote in its name. A label is built
                // from the rounded bounds, which is why a cell with Lmin 399.5 finds L400.
                for (auto [label, kit, id, kol] :
                     {std::tuple<const char*, const char*, QVariant, QVariant>{"L400-800 x H500-1200", "K1", "A1", "2"},
                      {"L400-800 x H500-1200", "K1", "A2", "  =Lmax/2"},
                      {"L400-800 x H500-1200", "K1", "A3", QVariant()},
                      {"L400-800 x H500-1200", "K1", QVariant(), "1"},
                      {"L400-800 x H500-1200", "K1", "A4", " 3"},
                      {"L400-800 x H500-1200", "OTHER", "X", "1"},
                      {"L400-800 x H500-1201", "K1", "X", "1"},
                      {"L400-800 x H500-1200", "K\"2", "B", "1"}})
                    addRow(db, "Kit_accessory", {{"Kit_type", label}, {"Kit_name", kit}, {"Accessoar_id", id}, {"kol", kol}});
            }
        });
        EXPECT_TRUE(convertTable(kitCellTable(), run.ctx)) << lines(run.error).toStdString();
        // Five rows give three cells; the repeated one and the one with a Null kit are left out.
        EXPECT_EQ(run.count("Kit_types"), 3);
        // Gives an empty list when the target has no such cell. The size must be asserted before
        // the fields are used, or the index would run past the end.
        auto cell = [&](const char* kit, int lmin, int hmax) {
            auto rs = run.target->openRecordset(
                "SELECT accessories, Color, color_flag, Price, money, Coment FROM Kit_types "
                "WHERE Kit_name = ? AND Lmin = ? AND Lmax = 800 AND Hmin = 500 AND Hmax = ?",
                vx::db::RecordsetType::Snapshot, {kit, lmin, hmax});
            QVariantList out;
            if (!rs->eof())
                for (int i = 0; i < 6; ++i)
                    out << rs->value(i);
            return out;
        };
        const QVariantList first = cell("K1", 400, 1200);
        ASSERT_EQ(first.size(), 6);
        // An amount of 2 gives A1=2, and one with a leading blank is trimmed to A4=3. An amount
        // that already holds an equals sign is appended as it stands, blanks included. A Null
        // amount leaves the bare name A3, and a Null name leaves =1.
        EXPECT_EQ(first[0].toString(), old ? "A1=2\r\nA2  =Lmax/2\r\nA3\r\n=1\r\nA4=3\r\n" : "A1=2\r\n");
        EXPECT_EQ(first[1].toString(), old ? "" : "white");
        EXPECT_EQ(first[2].toInt(), old ? 0 : 1);
        EXPECT_DOUBLE_EQ(first[3].toDouble(), 12.5);
        EXPECT_EQ(first[4].toString(), "EUR");
        EXPECT_EQ(first[5].toString(), "note");
        const QVariantList noNumbers = cell("K1", 100, 0);
        ASSERT_EQ(noNumbers.size(), 6);
        EXPECT_EQ(noNumbers[0].toString(), "");
        EXPECT_DOUBLE_EQ(noNumbers[3].toDouble(), 0);
        const QVariantList quoted = cell("K\"2", 400, 1200);
        ASSERT_EQ(quoted.size(), 6);
        EXPECT_DOUBLE_EQ(quoted[3].toDouble(), 3.5);
        EXPECT_EQ(quoted[0].toString(), old ? "B=1\r\n" : "");
        const QString list = lines(run.error);
        EXPECT_TRUE(list.contains("Warning: Kit_types: the key K1 : 400 : 800 : 500 : 1200 is repeated"))
            << list.toStdString();
        // The key shows 0 in place of high: by the time the price is read, the bound has already
        // been replaced.
        EXPECT_TRUE(list.contains("Warning: Kit_types: key K1 : 100 : 800 : 500 : 0, column price: the value ten is no number"))
            << list.toStdString();
        // The row with the Null kit comes last and does not move the caption.
        EXPECT_EQ(run.shown.last(), "Assemly types: K\"2");
    }
}

// A cell whose bound is Null was known to Kit_accessory by a label with that
// place empty: its accessories are found there; the bound is written as 0.
TEST(CatalogueTables, ACellWithANullBoundKeepsItsAccessories)
{
    // The label is formed from the bounds as the source holds them, before Null turns into 0. The
    // first cell is found as L-800 x H0-1200; with the 0 already in place it would be sought as
    // L0-800 x H0-1200 and lose accessory A.
    TableRun run(6, [](vx::db::Database& db) {
        addRow(db, "Kit_types", {{"Kit_name", "K"}, {"Lmin", QVariant()}, {"Lmax", 800}, {"Hmin", 0}, {"Hmax", 1200}});
        addRow(db, "Kit_types",
               {{"Kit_name", "K"}, {"Lmin", 0}, {"Lmax", 800}, {"Hmin", QVariant()}, {"Hmax", QVariant()}});
        addRow(db, "Kit_accessory", {{"Kit_type", "L-800 x H0-1200"}, {"Kit_name", "K"}, {"Accessoar_id", "A"}, {"kol", "1"}});
        addRow(db, "Kit_accessory", {{"Kit_type", "L0-800 x H-"}, {"Kit_name", "K"}, {"Accessoar_id", "B"}, {"kol", "2"}});
    });
    EXPECT_TRUE(convertTable(kitCellTable(), run.ctx)) << lines(run.error).toStdString();
    // Accessory rows that no cell takes up are warned of by table name, so the absence of that
    // name shows that both were used.
    EXPECT_FALSE(lines(run.error).contains("Kit_accessory")) << lines(run.error).toStdString();
    // Both cells end up with Lmin 0, so Hmax is what tells them apart: 1200 for the first, 0 for
    // the second.
    EXPECT_EQ(run.target->scalar("SELECT accessories FROM Kit_types WHERE Lmin = 0 AND Hmax = 1200").toString(), "A=1\r\n");
    EXPECT_EQ(run.target->scalar("SELECT accessories FROM Kit_types WHERE Lmin = 0 AND Hmax = 0").toString(), "B=2\r\n");
    EXPECT_EQ(run.target->scalar("SELECT COUNT(*) FROM Kit_types WHERE Lmin IS NULL OR Hmin IS NULL OR Hmax IS NULL").toInt(), 0);
}

// Kit_accessory is read once for the run; a version-6 source without it is
// reported once, naming the table.
TEST(CatalogueTables, KitAccessoriesAreReadOnceAndAMissingTableIsReportedOnce)
{
    TableRun run(6, [](vx::db::Database& db) {
        addRow(db, "Kit_types", {{"Kit_name", "K"}, {"Lmin", 1}, {"Lmax", 2}, {"Hmin", 3}, {"Hmax", 4}});
        addRow(db, "Kit_types", {{"Kit_name", "K"}, {"Lmin", 1}, {"Lmax", 2}, {"Hmin", 3}, {"Hmax", 5}});
        addRow(db, "Kit_accessory", {{"Kit_type", "L1-2 x H3-4"}, {"Kit_name", "K"}, {"Accessoar_id", "A"}, {"kol", "1"}});
        addRow(db, "Kit_accessory", {{"Kit_type", "L1-2 x H3-5"}, {"Kit_name", "K"}, {"Accessoar_id", "B"}, {"kol", "1"}});
    });
    // Changed during the run: the first reading stands.
    int seen = 0;
    TableConversion t = kitCellTable();
    // The original hook is kept before it is replaced, since the new one has to call it. The new
    // hook refers to this copy and to the counter, so both must live until the conversion is over.
    const RowHook gather = t.afterRead6;
    t.afterRead6 = [&](RecordAccess& r, ConvertContext& ctx) {
        gather(r, ctx);
        // The rows are deleted after the first cell has gathered its accessories. If the table
        // were read again for the second cell, the text B=1 could not be found.
        if (++seen == 1)
            run.source->execute("DELETE FROM Kit_accessory");
    };
    EXPECT_TRUE(convertTable(t, run.ctx)) << lines(run.error).toStdString();
    EXPECT_EQ(run.target->scalar("SELECT accessories FROM Kit_types WHERE Hmax = 5").toString(), "B=1\r\n");

    // Two cells ask for the absent table, so a report for each of them would give a count of 2.
    TableRun missing(6, [](vx::db::Database& db) {
        db.dropTable("Kit_accessory");
        addRow(db, "Kit_types", {{"Kit_name", "K"}, {"Lmin", 1}});
        addRow(db, "Kit_types", {{"Kit_name", "L"}, {"Lmin", 1}});
    });
    // Unlike accessory rows without a cell, which bring a warning, an absent table makes the
    // conversion fail and raises the level to 1.
    EXPECT_FALSE(convertTable(kitCellTable(), missing.ctx));
    EXPECT_EQ(lines(missing.error).count("ConvKits_Types > initRecordObj, No:3078 - Kit_accessory: "), 1)
        << lines(missing.error).toStdString();
    EXPECT_EQ(missing.error.Level, 1);
}

}  // namespace cattest

namespace cattest {

// Side rows that no row of their table takes up are named, not lost unseen.
TEST(CatalogueTables, UnusedSideRowsAreWarnedOf)
{
    // One accessory row fits the cell. The next has the right kit but the size H3-9, and the third
    // has the right size but the kit Gone, so each half of the match is tested by itself.
    TableRun run(6, [](vx::db::Database& db) {
        addRow(db, "Kit_types", {{"Kit_name", "K"}, {"Lmin", 1}, {"Lmax", 2}, {"Hmin", 3}, {"Hmax", 4}});
        addRow(db, "Kit_accessory", {{"Kit_type", "L1-2 x H3-4"}, {"Kit_name", "K"}, {"Accessoar_id", "A"}});
        addRow(db, "Kit_accessory", {{"Kit_type", "L1-2 x H3-9"}, {"Kit_name", "K"}, {"Accessoar_id", "B"}});
        addRow(db, "Kit_accessory", {{"Kit_type", "L1-2 x H3-4"}, {"Kit_name", "Gone"}, {"Accessoar_id", "C"}});
        addRow(db, "Standart", {{"Name", "S"}});
        addRow(db, "Standart_Frame", {{"name", "S"}, {"typ", 0}});
        // The standard Lost has rows in both side tables but none in Standart, so each side table
        // has to report it.
        addRow(db, "Standart_Frame", {{"name", "Lost"}, {"typ", 0}});
        addRow(db, "Standart_Attrib", {{"name", "Lost"}, {"typ", 12}, {"Attrib_id", "A"}});
    });
    EXPECT_TRUE(convertTable(kitCellTable(), run.ctx)) << lines(run.error).toStdString();
    // Both conversions share one context, so their warnings gather in the same list and can be
    // checked together.
    EXPECT_TRUE(convertTable(standardTable(), run.ctx)) << lines(run.error).toStdString();
    const QString list = lines(run.error);
    // The warning shows the kit and the size in lower case, the form used for matching, and not as
    // the source spells them.
    EXPECT_TRUE(list.contains("Warning: Kit_accessory: the rows of kit k, size l1-2 x h3-9 belong to no kit cell"))
        << list.toStdString();
    EXPECT_TRUE(list.contains("Warning: Kit_accessory: the rows of kit gone, size l1-2 x h3-4 belong to no kit cell"));
    // Two and not three: the row that the cell took up is not mentioned.
    EXPECT_EQ(list.count("Warning: Kit_accessory"), 2);
    EXPECT_TRUE(list.contains("Warning: Standart_Frame: the rows of standard lost belong to no standard"));
    EXPECT_TRUE(list.contains("Warning: Standart_Attrib: the rows of standard lost belong to no standard"));
    // The shared beginning of the two names counts both side tables at once, one warning each.
    EXPECT_EQ(list.count("Warning: Standart_"), 2);
}

}  // namespace cattest
