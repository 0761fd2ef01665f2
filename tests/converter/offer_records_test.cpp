// The offers database's module and offer records over the table converter
// frame, for sources of versions 5, 6, 7 and 7.1.
#include "converter_fixture.h"

#include "converter/convert_context.h"
#include "converter/convert_progress.h"
#include "converter/offers/offer_records.h"
#include "converter/quorbit10.h"
#include "converter/table_converter.h"
#include "database/version8_template.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

using namespace vx::converter;
using vx::database::DbKind;

namespace offerrecordstest {

using convtest::addRow;
using convtest::makeSource;

// Runs the two record tables against one context and notes what the progress display showed. The
// context and the progress listener both point into this object, so it must not be moved once
// built. The folder is declared first and therefore outlives the open databases.
struct OfferRun {
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> source, target;
    AConvError error;
    ConvertProgress progress;
    ConvertContext ctx;
    QStringList shown;

    OfferRun(double version, const std::function<void(vx::db::Database&)>& fill)
    {
        const QString src = folder.filePath("source.mdb"), dst = folder.filePath("target.mdb");
        makeSource(src, version == 5 ? 6 : version, "Offerts", vx::vb::Str(version, u'.'), fill, DbKind::Offers);
        vx::database::createVersion8Database(DbKind::Offers, dst);
        source = vx::db::Database::open(src);
        target = vx::db::Database::open(dst);
        // A record reported several times in a row is noted once; the same text coming back later
        // would be noted again.
        progress.setListener([this](const ConvertProgress::State& s) {
            if (shown.isEmpty() || shown.last() != s.record)
                shown << s.record;
        });
        ctx.source = source.get();
        ctx.target = target.get();
        ctx.SourceDbVersion = version;
        ctx.error = &error;
        ctx.progress = &progress;
        ctx.decimalSeparator = u'.';
    }
    // Both tables are always converted. The first result is stored and the second call stands on
    // the left of &&, so a failure among the modules does not skip the offers.
    bool convertBoth()
    {
        const bool modules = convertTable(offerModulePropertisTable(), ctx);
        return convertTable(offerOffertaPropertisTable(), ctx) && modules;
    }
    // Rows come back in the order of the query, and the tests compare whole lists, so a query that
    // can give several rows needs an ORDER BY.
    QList<QVariantList> rows(const QString& sql)
    {
        QList<QVariantList> out;
        auto rs = target->openRecordset(sql, vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList r;
            for (int i = 0; i < rs->fieldCount(); ++i)
                r << rs->value(i);
            out << r;
        }
        return out;
    }
};

TEST(OfferRecordConverters, EveryVersionKeepsModulesAndOffers)
{
    for (double version : {5.0, 6.0, 7.0, 7.1}) {
        SCOPED_TRACE(version);
        OfferRun run(version, [&](vx::db::Database& db) {
            // The values are chosen for their conversion. Halves going into whole numbers are
            // rounded to the even neighbour: Modul_count "2,5" becomes 2 and Frames 13.5 becomes
            // 14, while L keeps its 4.5. Texts are read with a comma or a dot. X_dim 70000 shows
            // that this field takes more than 16 bits.
            QVariantMap m{{"offerta_Id", 12},     {"modul_id", 3},      {"Modul_count", "2,5"}, {"X_dim", 70000},
                          {"Y_dim", 1500},        {"Add_money", "1.25"}, {"Comment_add_money", "extra"},
                          {"Frames", 13.5},       {"L", 4.5},            {"price", 99.0},       {"poligon_flag", 1},
                          {"up_left_r", 0.1 + 0.2}, {"down_right_alpha", -5}, {"Id_counter", 40},
                          {"comment", "m"},       {"del_flag", 1}};
            if (version >= 7) {
                m.insert("price_correction", 1.5);
                m.insert("variables", "k=1");
            }
            addRow(db, "Modul_propertis", m);
            // The changed count tells the rows apart: module 3 must keep 2, and module 4, made
            // from the same map, must have 7.
            m.insert("Modul_count", 7);  // the same module again: the first is kept
            addRow(db, "Modul_propertis", m);
            m.insert("modul_id", 4);
            addRow(db, "Modul_propertis", m);
            QVariantMap o{{"offerta_Id", 12},        {"Client_name", "Client"}, {"Offerta_cr_year", 2024},
                          {"Offerta_cr_month", 3},   {"Offerta_cr_day", 12.5},  {"Add_money", "2,5"},
                          {"Comment_add_money", "c"}, {"comment", "o"},         {"del_flag", 0},
                          {"lock_flag", 1},          {"Formula", "a=1"}};
            if (version >= 7)
                o.insert("variables", "v=2");
            addRow(db, "Offerta_propertis", o);
            o.insert("offerta_Id", 13);
            // The two offers show both directions of rounding to even: day 12.5 becomes 12 and day
            // 13.5 becomes 14.
            o.insert("Offerta_cr_day", 13.5);
            addRow(db, "Offerta_propertis", o);
        });
        EXPECT_TRUE(run.convertBoth()) << run.error.ErrorsList.toStdString();
        EXPECT_EQ(run.error.Level, 0);
        // This covers version 5 as well, which is built in the layout of version 6. Neither has
        // price_correction or Variables, so the result holds 0 and an empty text there.
        const bool six = version < 7;
        EXPECT_EQ(run.rows("SELECT Offerta_id, Modul_id, Modul_Count, X_Dim, Y_Dim, Add_money, Comment_add_money, "
                           "Frames, l, Up_left_r, down_right_alpha, Id_Counter, comment, price_correction, Variables "
                           "FROM Modul_propertis ORDER BY Modul_id"),
                  QList<QVariantList>({{12, 3, 2, 70000, 1500, 1.25, "extra", 14.0, 4.5, 0.3, -5.0, 40, "m",
                                        six ? 0.0 : 1.5, six ? "" : "k=1"},
                                       {12, 4, 7, 70000, 1500, 1.25, "extra", 14.0, 4.5, 0.3, -5.0, 40, "m",
                                        six ? 0.0 : 1.5, six ? "" : "k=1"}}));
        EXPECT_EQ(run.rows("SELECT Offerta_id, Client_name, Offerta_cr_year, Offerta_cr_month, Offerta_cr_day, "
                           "Add_money, Comment_add_money, comment, del_flag, lock_flag, Formula, Variables "
                           "FROM Offerta_propertis ORDER BY Offerta_id"),
                  QList<QVariantList>({{12, "Client", 2024, 3, 12, 2.5, "c", "o", 0, 1, "a=1", six ? "" : "v=2"},
                                       {13, "Client", 2024, 3, 14, 2.5, "c", "o", 0, 1, "a=1", six ? "" : "v=2"}}));
        // The columns the current structure lacks are named once for the run.
        EXPECT_EQ(run.error.ErrorsList.count("Modul_propertis: the columns price, poligon_flag, del_flag"), 1)
            << run.error.ErrorsList.toStdString();
        EXPECT_TRUE(run.shown.contains("Modul_propertis: 12 : 3"));
        EXPECT_TRUE(run.shown.contains("Offerta_propertis: 13"));
    }
}

// A key that is Null, empty or no number reads as 0 and its row converts
// (the log names a value that is no number, in a key or any number field);
// a second row under the same key is not added.
// The run keeps its result: one such key does not refuse the database.
TEST(OfferRecordConverters, KeysThatAreNoNumbersConvertUnder0)
{
    for (double version : {6.0, 7.1}) {
        SCOPED_TRACE(version);
        OfferRun run(version, [&](vx::db::Database& db) {
            // The first two rows both end up under 0 : 1, so the earlier one stays with 1273 and
            // 1437 is lost. In the third, the empty modul_id and the X_dim "abc" are both read as
            // 0, while Y_dim keeps its 1437.
            addRow(db, "Modul_propertis", {{"offerta_Id", "x"}, {"modul_id", 1}, {"X_dim", 1273}});
            addRow(db, "Modul_propertis", {{"offerta_Id", QVariant()}, {"modul_id", 1}, {"X_dim", 1437}});
            addRow(db, "Modul_propertis", {{"offerta_Id", 12}, {"modul_id", ""}, {"X_dim", "abc"}, {"Y_dim", 1437}});
            addRow(db, "Offerta_propertis", {{"offerta_Id", QVariant()}, {"Client_name", "A"}});
            addRow(db, "Offerta_propertis", {{"offerta_Id", "abc"}, {"Client_name", "B"}});
            // A key text with decimals is a number and is rounded like any other, 7,5 to 8, so
            // this offer does not collide with the two under 0.
            addRow(db, "Offerta_propertis", {{"offerta_Id", "7,5"}, {"Client_name", "C"}});
        });
        EXPECT_TRUE(run.convertBoth()) << run.error.ErrorsList.toStdString();
        EXPECT_EQ(run.error.Level, 0);
        EXPECT_EQ(run.rows("SELECT Offerta_id, Modul_id, X_Dim, Y_Dim FROM Modul_propertis ORDER BY Offerta_id"),
                  QList<QVariantList>({{0, 1, 1273, 0}, {12, 0, 0, 1437}}));
        EXPECT_EQ(run.rows("SELECT Offerta_id, Client_name FROM Offerta_propertis ORDER BY Offerta_id"),
                  QList<QVariantList>({{0, "A"}, {8, "C"}}));
        // The messages quote the key as the source has it, with a blank for a missing part, so
        // that the row can be found there. The offer "abc" is named although its row is not added
        // as the second one under 0.
        for (const char* logged : {"Modul_propertis: key x : 1, column offerta_Id: the value x is no number; 0 is read",
                                   "Modul_propertis: key 12 : , column X_dim: the value abc is no number; 0 is read",
                                   "Modul_propertis: key  : 1, column offerta_Id: no value; 0 is read",
                                   "Modul_propertis: key 12 : , column modul_id: no value; 0 is read",
                                   "Offerta_propertis: key , column offerta_Id: no value; 0 is read",
                                   "Offerta_propertis: key abc, column offerta_Id: the value abc is no number; 0 is read"})
            EXPECT_TRUE(run.error.ErrorsList.contains(logged)) << run.error.ErrorsList.toStdString();
        // The progress display, unlike the log, shows the key after it has been read, so the
        // missing and unreadable parts appear as 0.
        EXPECT_TRUE(run.shown.contains("Modul_propertis: 0 : 1"));
        EXPECT_TRUE(run.shown.contains("Offerta_propertis: 0"));
    }
}

// Values beyond their integer fields: reported with table, key and column,
// and the row is not written.
TEST(OfferRecordConverters, OverflowsAreReported)
{
    // 40000 lies beyond 32767, the largest 16-bit integer. A value that is a number but too large
    // is an error and fails the table, whereas a text that is no number is read as 0.
    const struct Case {
        const char* table;
        QVariantMap row;
        const char* logged;
    } cases[] = {
        {"Modul_propertis", {{"offerta_Id", 1}, {"modul_id", 2}, {"Modul_count", 40000}},
         "Overflow: table Modul_propertis, key 1 : 2, column Modul_count"},
        {"Offerta_propertis", {{"offerta_Id", 5}, {"Offerta_cr_year", 40000}},
         "Overflow: table Offerta_propertis, key 5, column Offerta_cr_year"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        OfferRun run(6, [&](vx::db::Database& db) { addRow(db, c.table, c.row); });
        // Only one of the two tables has a row, so this also shows that convertBoth reports a
        // failure from either of them.
        EXPECT_FALSE(run.convertBoth());
        EXPECT_EQ(run.error.Level, 1);
        EXPECT_TRUE(run.error.ErrorsList.contains(c.logged)) << run.error.ErrorsList.toStdString();
        EXPECT_EQ(run.target->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + c.table).toInt(), 0);
    }
}

}  // namespace offerrecordstest
