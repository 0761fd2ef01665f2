// The accessory and profile converters over the table converter frame, for
// sources of versions 5, 6, 7 and 7.1.
#include "converter_fixture.h"
#include "table_run.h"

#include "converter/catalogue/catalogue_tables.h"
#include "converter/convert_context.h"
#include "converter/convert_progress.h"
#include "converter/table_converter.h"
#include "database/version8_template.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace vx::converter;
using vx::database::DbKind;

namespace convtest {

const QString kTables[] = {QStringLiteral("accessories"), QStringLiteral("Beam"), QStringLiteral("Frame"),
                           QStringLiteral("wing")};

TableConversion conversionOf(const QString& table)
{
    return table == QLatin1String("accessories") ? accessoriesTable() : profileTable(table);
}

// The group price of version 6 (and 5, read as 6). Only a group whose price
// the row takes stays its group; an unflagged or unknown one would dangle.
// A Null price or relation stays Null.
TEST(CatalogueConverters, Version6RowsTakeTheirGroupsPrice)
{
    for (double version : {5.0, 6.0})
        for (const QString& table : kTables) {
            SCOPED_TRACE(table.toStdString() + " version " + std::to_string(version));
            TableRun run(version, [&](vx::db::Database& db) {
                addRow(db, "Price_groups", {{"id", "PG"}, {"price", 42.5}, {"money", "USD"}, {"Price_kod_m", "m2"}});
                const QVariantMap own{{"price", 3.0}, {"money", "EUR"}, {"val_kod_m", "n"}, {"relation", 2.0},
                                      {"del_flag", 1}, {"comment", "c"}, {"brak_group", "bg"}};
                auto add = [&](const char* id, int flag, const char* group) {
                    QVariantMap r = own;
                    r.insert("id", id);
                    r.insert("Group_flag", flag);
                    r.insert("Price_group", group);
                    addRow(db, table, r);
                };
                add("grouped", 1, "pg");     // matched without letter case
                add("own", 0, "PG");
                add("nogroup", 1, "");
                add("unknown", 1, "XX");
                addRow(db, table, {{"id", "nulls"}, {"price", QVariant()}, {"relation", QVariant()}});
            });
            EXPECT_TRUE(convertTable(conversionOf(table), run.ctx)) << run.error.ErrorsList.toStdString();
            EXPECT_EQ(run.error.Level, 0);
            const QVariantMap g = run.row(table, "grouped");
            EXPECT_DOUBLE_EQ(g.value("price").toDouble(), 42.5);
            EXPECT_EQ(g.value("money").toString(), "USD");
            EXPECT_EQ(g.value("val_kod_m").toString(), "m2");
            EXPECT_EQ(g.value("group").toString(), "pg");
            EXPECT_EQ(g.value("color").toString(), "");
            EXPECT_DOUBLE_EQ(g.value("relation").toDouble(), 2.0);
            EXPECT_EQ(g.value("del_flag").toInt(), 1);
            EXPECT_EQ(g.value("comment").toString(), "c");
            EXPECT_EQ(g.value("brak_group").toString(), "bg");
            if (table == QLatin1String("accessories"))
                EXPECT_EQ(g.value("color_flag").toInt(), 0);
            else
                EXPECT_DOUBLE_EQ(g.value("pero").toDouble(), 0);
            for (const char* id : {"own", "nogroup", "unknown"}) {
                const QVariantMap o = run.row(table, id);
                EXPECT_DOUBLE_EQ(o.value("price").toDouble(), 3.0) << id;
                EXPECT_EQ(o.value("money").toString(), "EUR") << id;
                EXPECT_EQ(o.value("val_kod_m").toString(), "n") << id;
            }
            for (const char* id : {"own", "nogroup", "unknown"})
                EXPECT_EQ(run.row(table, id).value("group").toString(), "") << id;
            const QVariantMap nulls = run.row(table, "nulls");
            ASSERT_FALSE(nulls.isEmpty());
            EXPECT_TRUE(nulls.value("price").isNull()) << nulls.value("price").toString().toStdString();
            EXPECT_TRUE(nulls.value("relation").isNull()) << nulls.value("relation").toString().toStdString();
            EXPECT_EQ(run.count(table), 5);
        }
}

// Versions 7 and 7.1 are written with the values they were read with.
TEST(CatalogueConverters, Version7RowsKeepTheirValues)
{
    for (double version : {7.0, 7.1})
        for (const QString& table : kTables) {
            SCOPED_TRACE(table.toStdString() + " version " + std::to_string(version));
            const bool acc = table == QLatin1String("accessories");
            QVariantMap r{{"id", " R1 "}, {"catalog", "cat"}, {"price", "12,5"}, {"relation", 1.5},
                          {"money", "EUR"}, {"comment", "note"}, {"del_flag", 1}, {"val_kod_m", "m"},
                          {"brak_group", "b"}, {"help_id", acc ? QVariant(7) : QVariant("h7")},
                          {"PDF_Help_File", "x.pdf"}, {"Color", "white"}, {"group", "G"}};
            if (acc) {
                r.insert("Name", "Handle");
                r.insert("calc_kod_m", "n");
                r.insert("Cut_flag", 1);
                r.insert("color_flag", 1);
            } else {
                r.insert("dim_in", 50.0);
                r.insert("dim_out", 70.0);
                r.insert("pero", 8.5);
                r.insert("maker_code", "mk");
            }
            TableRun run(version, [&](vx::db::Database& db) { addRow(db, table, r); });
            EXPECT_TRUE(convertTable(conversionOf(table), run.ctx)) << run.error.ErrorsList.toStdString();
            const QVariantMap w = run.row(table, " R1 ");
            ASSERT_FALSE(w.isEmpty());
            EXPECT_EQ(w.value("id").toString(), " R1 ");  // stored with its spaces
            EXPECT_DOUBLE_EQ(w.value("price").toDouble(), 12.5);
            EXPECT_DOUBLE_EQ(w.value("relation").toDouble(), 1.5);
            for (const auto& [col, in] : {std::pair{"catalog", "catalog"}, {"money", "money"}, {"comment", "comment"},
                                           {"val_kod_m", "val_kod_m"}, {"brak_group", "brak_group"},
                                           {"pdf_help_file", "PDF_Help_File"}, {"color", "Color"}, {"group", "group"}})
                EXPECT_EQ(w.value(col).toString(), r.value(in).toString()) << col;
            EXPECT_EQ(w.value("del_flag").toInt(), 1);
            if (acc) {
                EXPECT_EQ(w.value("name").toString(), "Handle");
                EXPECT_EQ(w.value("cut_flag").toInt(), 1);
                EXPECT_EQ(w.value("color_flag").toInt(), 1);
                EXPECT_EQ(w.value("help_id").toInt(), 7);
            } else {
                EXPECT_DOUBLE_EQ(w.value("pero").toDouble(), 8.5);
                EXPECT_DOUBLE_EQ(w.value("dim_out").toDouble(), 70.0);
                EXPECT_EQ(w.value("maker_code").toString(), "mk");
            }
            const QString label = table == QLatin1String("wing") ? QStringLiteral("Wing: ")
                                  : acc ? QStringLiteral("Accessories: ") : table + QStringLiteral(": ");
            EXPECT_EQ(run.shown, QStringList({label + " R1 "}));
        }
}

// Rows with empty keys are skipped; a repeated key is warned of; a pero
// that is no number is an error naming its table, key and column, and the
// row is not written.
TEST(CatalogueConverters, FaultyRowsAreReportedAndNotWritten)
{
    for (double version : {6.0, 7.0, 7.1})
        for (const QString& table : {QStringLiteral("accessories"), QStringLiteral("Frame")}) {
            SCOPED_TRACE(table.toStdString() + " version " + std::to_string(version));
            const bool pero = version >= 7 && table == QLatin1String("Frame");
            TableRun run(version, [&](vx::db::Database& db) {
                auto base = [&](const QVariant& id) {
                    QVariantMap r{{"id", id}, {"price", 1.0}};
                    if (version >= 7 && table == QLatin1String("Frame"))
                        r.insert("pero", 1.0);
                    return r;
                };
                addRow(db, table, base("K1"));
                addRow(db, table, base("k1"));  // the same key in other letter case
                addRow(db, table, base(QVariant()));
                addRow(db, table, base("   "));
                QVariantMap big = base("BIG");
                big.insert("del_flag", 40000);
                addRow(db, table, big);
                if (version >= 7 && table == QLatin1String("Frame")) {
                    QVariantMap noPero = base("NP");
                    noPero.insert("pero", "lots");
                    addRow(db, table, noPero);
                }
                addRow(db, table, base("after"));
            });
            EXPECT_FALSE(convertTable(conversionOf(table), run.ctx));
            EXPECT_EQ(run.error.Level, 1);
            EXPECT_EQ(run.count(table), 2);  // K1 and after
            EXPECT_FALSE(run.row(table, "after").isEmpty());
            const QString list = run.error.ErrorsList;
            EXPECT_TRUE(list.contains(QStringLiteral("Warning: %1: the key k1 is repeated").arg(table))) << list.toStdString();
            EXPECT_TRUE(list.contains(QStringLiteral("initRecordObj, No:6 - Overflow: table %1, key BIG, column del_flag").arg(table)))
                << list.toStdString();
            EXPECT_EQ(list.contains(QStringLiteral("No:13 - Type mismatch: table Frame, key NP, column pero")), pero);
            EXPECT_TRUE(run.row(table, "BIG").isEmpty());
            // No row left a value behind for the next: "after" has its own price only.
            EXPECT_DOUBLE_EQ(run.row(table, "after").value("price").toDouble(), 1.0);
        }
}

// Older databases hold Nulls: a row of any catalogue table whose fields
// are all Null but its keys converts, each field taking its empty value.
TEST(CatalogueConverters, NullFieldsOfAnOlderCatalogueTakeTheirEmptyValue)
{
    for (double version : {6.0, 7.0, 7.1})
        for (const TableConversion& def : catalogueTables()) {
            const QList<FieldReading>& read = version < 7 ? def.read6 : version == 7 ? def.read7 : def.read7_1;
            if (read.isEmpty() || (def.fromVersion7 && version < 7))
                continue;
            SCOPED_TRACE(def.table.toStdString() + " version " + std::to_string(version));
            const QString table = version < 7 && !def.sourceTable6.isEmpty() ? def.sourceTable6 : def.table;
            TableRun run(version, [&](vx::db::Database& db) {
                QVariantMap r;
                for (const FieldReading& f : read)
                    if (f.read != FieldRead::Computed)
                        r.insert(f.name, QVariant());
                for (const QString& k : def.keys) {
                    bool text = false;
                    for (const FieldReading& f : read)
                        text = text || (f.name.compare(k, Qt::CaseInsensitive) == 0 && f.read == FieldRead::Text);
                    r.insert(k, text ? QVariant("N1") : QVariant(1));
                }
                db.execute("DELETE FROM " + table);
                addRow(db, table, r);
            });
            EXPECT_TRUE(convertTable(def, run.ctx)) << run.error.ErrorsList.toStdString();
            EXPECT_EQ(run.error.Level, 0);
            EXPECT_EQ(run.count(def.table), 1);
        }
    // The strict numbers among them: pero of the profiles and the scrap percentage.
    TableRun run(7, [](vx::db::Database& db) {
        addRow(db, "Frame", {{"id", "F1"}, {"pero", QVariant()}, {"price", 2.0}});
        addRow(db, "Brak_group", {{"id", "B1"}, {"Brak", QVariant()}});
    });
    EXPECT_TRUE(convertTable(profileTable("Frame"), run.ctx));
    EXPECT_TRUE(convertTable(scrapGroupTable(), run.ctx));
    EXPECT_EQ(run.row("Frame", "F1").value("pero"), QVariant(0.0));
    EXPECT_DOUBLE_EQ(run.row("Frame", "F1").value("price").toDouble(), 2.0);
    EXPECT_EQ(run.row("Brak_group", "B1").value("brak"), QVariant(0.0));
}

// A profile's overlap or a scrap percentage that is Null is converted as 0,
// but the log names the row: a 0 there changes cut lengths and prices. A
// value that is there stays unnamed.
TEST(CatalogueConverters, AStrictNumberWithNoValueIsReadAsZeroAndNamed)
{
    for (double version : {7.0, 7.1}) {
        SCOPED_TRACE(version);
        TableRun run(version, [](vx::db::Database& db) {
            addRow(db, "Frame", {{"id", "F-null"}, {"pero", QVariant()}, {"price", 2.0}});
            addRow(db, "Frame", {{"id", "F-comma"}, {"pero", "12,7"}, {"price", 4.0}});
            addRow(db, "Brak_group", {{"id", "B-null"}, {"Brak", QVariant()}});
            addRow(db, "Brak_group", {{"id", "B-set"}, {"Brak", 2.5}});
        });
        EXPECT_TRUE(convertTable(profileTable("Frame"), run.ctx)) << run.error.ErrorsList.toStdString();
        EXPECT_TRUE(convertTable(scrapGroupTable(), run.ctx)) << run.error.ErrorsList.toStdString();
        EXPECT_EQ(run.error.Level, 0);
        const QString list = run.error.ErrorsList;
        const struct {
            const char* table;
            const char* key;
            const char* column;
            double value;
            bool named;
        } cases[] = {
            {"Frame", "F-null", "pero", 0, true},       {"Frame", "F-comma", "pero", 12.7, false},
            {"Brak_group", "B-null", "Brak", 0, true},
            {"Brak_group", "B-set", "Brak", 2.5, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            const QVariantMap row = run.row(c.table, c.key);
            ASSERT_FALSE(row.isEmpty());
            EXPECT_DOUBLE_EQ(row.value(QString::fromLatin1(c.column).toLower()).toDouble(), c.value);
            EXPECT_EQ(list.contains(QStringLiteral("Warning: %1: key %2, column %3: no value; 0 is read")
                                        .arg(c.table, c.key, c.column)),
                      c.named)
                << list.toStdString();
        }
        EXPECT_DOUBLE_EQ(run.row("Frame", "F-null").value("price").toDouble(), 2.0);
    }
}

// A source that lacks a column of its version, or Price_groups when a row needs it.
TEST(CatalogueConverters, MissingColumnsAndTablesAreReportedByName)
{
    TableRun lacking(7, [](vx::db::Database& db) {
        db.execute("CREATE TABLE Short (id TEXT)");
        addRow(db, "Short", {{"id", "S1"}});
    });
    TableConversion def = profileTable("Frame");
    lacking.source->dropTable("Frame");
    lacking.source->renameTable("Short", "Frame");
    EXPECT_FALSE(convertTable(def, lacking.ctx));
    EXPECT_TRUE(lacking.error.ErrorsList.contains("ConvFrame > initRecordObj, No:3265 - Item not found in this collection: table Frame, column brak_group"))
        << lacking.error.ErrorsList.toStdString();
    EXPECT_EQ(lacking.count("Frame"), 0);

    TableRun noGroups(6, [](vx::db::Database& db) {
        db.dropTable("Price_groups");
        addRow(db, "wing", {{"id", "W1"}, {"Group_flag", 1}, {"Price_group", "PG"}, {"price", 4.0}});
        addRow(db, "wing", {{"id", "W2"}, {"Group_flag", 1}, {"Price_group", "PG"}, {"price", 5.0}});
    });
    EXPECT_FALSE(convertTable(profileTable("wing"), noGroups.ctx));
    EXPECT_EQ(noGroups.error.ErrorsList.count("ConvWing > initRecordObj"), 1) << noGroups.error.ErrorsList.toStdString();
    EXPECT_DOUBLE_EQ(noGroups.row("wing", "W1").value("price").toDouble(), 4.0);

    TableRun noTable(7, [](vx::db::Database& db) { db.dropTable("Beam"); });
    EXPECT_FALSE(convertTable(profileTable("Beam"), noTable.ctx));
    EXPECT_TRUE(noTable.error.ErrorsList.contains("ConvBeam > Convert, No:3078")) << noTable.error.ErrorsList.toStdString();

    // A version the converters do not read.
    TableRun other(6.5, {}, 6);
    EXPECT_FALSE(convertTable(accessoriesTable(), other.ctx));
    EXPECT_TRUE(other.error.ErrorsList.contains("ConvAccess > Class_Initialize"));
}

// A value the target refuses costs its row only; the next rows are written.
TEST(CatalogueConverters, ARowTheTargetRefusesIsReported)
{
    TableRun run(7, [](vx::db::Database& db) {
        db.dropTable("Accessories");
        db.execute("CREATE TABLE Accessories (id TEXT, catalog TEXT, Name TEXT, val_kod_m TEXT, relation REAL, "
                   "price REAL, money TEXT, calc_kod_m TEXT, comment TEXT, del_flag INTEGER, Cut_flag INTEGER, "
                   "brak_group TEXT, help_id INTEGER, PDF_Help_File TEXT, color_flag INTEGER, Color TEXT, "
                   "\"group\" TEXT)");
        addRow(db, "Accessories", {{"id", "A1"}, {"money", "EURO-DOLLAR"}});
        addRow(db, "Accessories", {{"id", "A2"}, {"money", "EUR"}});
    });
    EXPECT_FALSE(convertTable(accessoriesTable(), run.ctx));
    EXPECT_TRUE(run.error.ErrorsList.contains("ConvAccess > Convert")) << run.error.ErrorsList.toStdString();
    EXPECT_TRUE(run.error.ErrorsList.contains("table accessories, key A1"));
    EXPECT_TRUE(run.row("accessories", "A1").isEmpty());
    EXPECT_EQ(run.row("accessories", "A2").value("money").toString(), "EUR");
}

// The frame's other means, as the later tables use them: a key of two
// numbers, no search, another source table in version 6, the source's
// order, and a step that computes a field or refuses its row.
TEST(TableConverterFrame, TakesKeysOrderAndComputedFieldsAsData)
{
    using R = FieldRead;
    for (bool search : {true, false}) {
        SCOPED_TRACE(search ? "searching" : "adding every row");
        TableRun run(6, [](vx::db::Database& db) {
            db.execute("CREATE TABLE OldLines (offer INTEGER, line INTEGER, amount REAL, note TEXT)");
            for (auto [offer, line, amount, note] : {std::tuple{2, 1, 1.5, "b"}, {1, 2, 2.0, "a"}, {1, 1, 3.0, "bad"},
                                                     {2, 1, 4.0, "again"}, {0, 0, 5.0, "zero"}})
                addRow(db, "OldLines", {{"offer", offer}, {"line", line}, {"amount", amount}, {"note", note}});
        });
        run.target->execute("CREATE TABLE Lines (offer INTEGER, line INTEGER, amount REAL, note TEXT, twice REAL)");
        TableConversion t;
        t.table = "Lines";
        t.sourceTable6 = "OldLines";
        t.label = "Lines: ";
        t.module = "ConvLines";
        t.keys = {"offer", "line"};
        t.skipBlankKey = false;
        t.searchTarget = search;
        t.orderBy = "offer, line";
        t.read6 = {{"offer", R::Integer}, {"line", R::Integer}, {"amount", R::Double}, {"note", R::Text}};
        t.read7 = t.read6;
        t.read7_1 = t.read6;
        t.write8 = t.read6;
        t.write8 << FieldReading{"twice", R::Double};
        auto same = [](const QString& name, const QList<FieldReading>& f) {
            VersionStep s{name, {}, {}};
            for (const FieldReading& x : f)
                s.map << StepField{x.name, x.name, {}};
            return s;
        };
        t.step6_7 = same("Convert6_7", t.read7);
        t.step7_7_1 = same("Convert7__7_1", t.read7_1);
        t.step7_1_8 = same("Convert7_1__8", t.read6);
        t.step7_1_8.map << StepField{"twice", {}, 0.0};
        t.step7_1_8.compute = [](RecordAccess& r, ConvertContext&) {
            if (r.get("note").toString() == "bad")
                throw RowFailure(5, "a note the step cannot take");
            r.set("twice", r.get("amount").toDouble() * 2);
        };
        QStringList shown;
        run.progress.setListener([&](const ConvertProgress::State& s) { shown << s.record; });
        EXPECT_FALSE(convertTable(t, run.ctx));
        EXPECT_TRUE(run.error.ErrorsList.contains(
            "ConvLines > Convert7_1__8, No:5 - a note the step cannot take: table Lines, key 1 : 1"))
            << run.error.ErrorsList.toStdString();
        EXPECT_EQ(shown, QStringList({"Lines: 0 : 0", "Lines: 1 : 2", "Lines: 2 : 1", "Lines: 2 : 1"}));
        EXPECT_EQ(run.count("Lines"), search ? 3 : 4);
        EXPECT_EQ(run.error.ErrorsList.contains("Warning: Lines: the key 2 : 1 is repeated"), search);
        EXPECT_DOUBLE_EQ(run.target->scalar("SELECT twice FROM Lines WHERE offer = 1 AND line = 2").toDouble(), 4.0);
    }
}

// Price_groups is read once for the run, whatever number of rows use it.
TEST(CatalogueConverters, PriceGroupsAreReadOncePerRun)
{
    TableRun run(6, [](vx::db::Database& db) {
        addRow(db, "Price_groups", {{"id", "PG"}, {"price", 1.0}});
        addRow(db, "Frame", {{"id", "F1"}, {"Group_flag", 1}, {"Price_group", "PG"}});
        addRow(db, "Beam", {{"id", "B1"}, {"Group_flag", 1}, {"Price_group", "PG"}});
    });
    ASSERT_TRUE(convertTable(profileTable("Frame"), run.ctx));
    // Changed afterwards: the run keeps what it read.
    run.source->execute("UPDATE Price_groups SET price = 2");
    ASSERT_TRUE(convertTable(profileTable("Beam"), run.ctx));
    EXPECT_DOUBLE_EQ(run.row("Beam", "B1").value("price").toDouble(), 1.0);
}

}  // namespace convtest
