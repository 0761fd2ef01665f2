// The store conversion: its seven tables over the table converter frame, the
// check that refuses a source, and whole runs of every older version.
#include "converter_fixture.h"

#include "converter/convert_context.h"
#include "converter/convert_progress.h"
#include "converter/quorbit10.h"
#include "converter/store/store_tables.h"
#include "converter/table_converter.h"
#include "database/version8_template.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

using namespace vx::converter;
using vx::database::DbKind;

namespace storeconvtest {

using convtest::addRow;
using convtest::makeSource;

// A store source of one version and a fresh version-8 store, with a context over them.
struct StoreRun {
    // Members are destroyed in reverse order of declaration, so the folder, standing first,
    // outlives both open databases. Keep it above them.
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> source, target;
    AConvError error;
    ConvertProgress progress;
    // Holds plain pointers to the databases, error and progress members of this same object, and
    // the progress listener captures this, so a StoreRun must stay where it was built.
    ConvertContext ctx;
    QStringList shown;

    // The order matters: both files are created and filled through their own calls before either
    // is opened here, and the context is wired last, once there are databases to point to.
    StoreRun(double version, const std::function<void(vx::db::Database&)>& fill)
    {
        const QString src = folder.filePath("source.mdb"), dst = folder.filePath("target.mdb");
        // Version 5 is built on the layout of version 6, but the version text and
        // ctx.SourceDbVersion stay 5. The two runs therefore differ in the version the converters
        // are told, not in the tables they read. Str is given a point so that 7.1 is written the
        // same on every system.
        makeSource(src, version == 5 ? 6 : version, "Sklad", vx::vb::Str(version, u'.'), fill, DbKind::Store);
        vx::database::createVersion8Database(DbKind::Store, dst);
        source = vx::db::Database::open(src);
        target = vx::db::Database::open(dst);
        // Only a text that differs from the last one is kept: A, A, B, A is recorded as A, B, A.
        // Tests can thus tell whether two neighbouring rows show the same text.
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
    // Runs the seven tables in the order storeTables gives them, as a whole conversion would, but
    // without the check that can refuse the source.
    bool convertAll()
    {
        bool ok = true;
        // convertTable stands left of the && so that it is called even when ok is already false.
        // With the operands swapped, the first failing table would stop the others from running
        // and their errors would be missing.
        for (const TableConversion& t : storeTables())
            ok = convertTable(t, ctx) && ok;
        return ok;
    }
    // Reads the target, not the source. Values come in the order of the SELECT list and an empty
    // result gives an empty list; rows have a fixed order only if the query has an ORDER BY.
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
    // The table name is pasted into the SQL unquoted, so it must be a name the database takes as
    // it stands.
    int count(const QString& table) { return target->scalar("SELECT COUNT(*) FROM " + table).toInt(); }
};

// A small store with every table, in any older version's layout.
void fillStore(vx::db::Database& db)
{
    addRow(db, "groups", {{"Id", "G1"}, {"del_flag", 0}});
    addRow(db, "groups", {{"Id", "g1"}, {"del_flag", 1}});  // the same group: the first is kept
    addRow(db, "groups", {{"Id", "  "}, {"del_flag", 0}});  // blank: skipped
    // col_all is a text with a comma although the context's separator is a point; it must still
    // arrive as 2.5. i1 and i2 lie outside the 16-bit range of -32768 to 32767, so a narrower
    // integer anywhere on the way would show up as an overflow.
    addRow(db, "nomen", {{"nom_N", "P1"}, {"Name", "Profile"}, {"f_razb", 1}, {"col_all", "2,5"}, {"cod_m", "m"},
                         {"Catalog", "cat"}, {"Krit_Col", 3.5}, {"max_size", 6500}, {"min_size", 250},
                         {"Group", "G1"}, {"i1", 100000}, {"i2", -70000}, {"t1", "a"}, {"t2", "b"}});
    addRow(db, "nomen", {{"nom_N", "P2"}, {"Name", "Other"}, {"del_flag", 1}});
    // Two remnants of one item, 1200 and 800 long. Both must survive, which holds only while the
    // length is part of the key that finds repeats.
    addRow(db, "razb_col", {{"nom_N", "P1"}, {"razm", 1200.0}, {"Col", 3.0}});
    addRow(db, "razb_col", {{"nom_N", "P1"}, {"razm", 800.0}, {"Col", 2.0}});
    addRow(db, "doc_in_h", {{"doc_in_N", 7}, {"Date", "05.03.2024"}, {"from", "Maker"}, {"f_in_col", 1},
                            {"comment", "first"}, {"profil", "pr"}});
    // This line and the next are equal in every column. Unlike groups, document lines have no key
    // that makes the second one a repeat, so both are expected in the target.
    addRow(db, "doc_in_list", {{"doc_in_N", 7}, {"nom_N", "P1"}, {"Col", "1.5"}, {"razm", 1200.0}, {"cod_m", "m"}});
    addRow(db, "doc_in_list", {{"doc_in_N", 7}, {"nom_N", "P1"}, {"Col", "1.5"}, {"razm", 1200.0}, {"cod_m", "m"}});
    // The halves in 12.5 here and 13.5 below tell apart the ways of rounding: to the even
    // neighbour they give 12 and 14, while rounding up would give 13 and 14 and cutting off 12 and
    // 13.
    addRow(db, "doc_out_h", {{"doc_out_N", 12.5}, {"Date", "06.03.2024"}, {"to", "Site"}, {"f_out_col", 0}});
    addRow(db, "doc_out_list", {{"doc_out_N", 13.5}, {"nom_N", "P2"}, {"Col", 4.0}, {"razm", 0.0}});
}

// Every version keeps every row: remnants of two lengths, equal document
// lines, 32-bit numbers; repeated keys keep their first row.
TEST(StoreConverters, EveryVersionKeepsItsRows)
{
    for (double version : {5.0, 6.0, 7.0, 7.1}) {
        SCOPED_TRACE("version " + std::to_string(version));
        StoreRun run(version, fillStore);
        EXPECT_TRUE(run.convertAll()) << run.error.ErrorsList.toStdString();
        EXPECT_EQ(run.error.Level, 0);
        // Three source rows leave one: g1 equals G1 when case is ignored, and the id of blanks is
        // skipped. The mark is false, from the first row, although the repeat had 1.
        EXPECT_EQ(run.rows("SELECT Id, del_flag FROM groups"), QList<QVariantList>({{"G1", false}}));
        const auto p1 = run.rows("SELECT Name, f_razb, col_all, cod_m, del_flag, Catalog, Krit_Col, max_size, "
                                 "min_size, \"Group\", t1, t2, i1, i2 FROM nomen WHERE nom_N = 'P1'");
        // An ASSERT, since first() below must not be called on an empty list.
        ASSERT_EQ(p1.size(), 1);
        // The source row for P1 sets no del_flag; the 0 expected here is what the conversion makes
        // of the missing value.
        EXPECT_EQ(p1.first(), QVariantList({"Profile", 1, 2.5, "m", 0, "cat", 3.5, 6500, 250, "G1", "a", "b",
                                            100000, -70000}));
        EXPECT_EQ(run.rows("SELECT del_flag FROM nomen WHERE nom_N = 'P2'"), QList<QVariantList>({{1}}));
        // The longer remnant was added first, so sorting by length makes the comparison
        // independent of the order in which rows were written.
        EXPECT_EQ(run.rows("SELECT nom_N, razm, Col FROM razb_col ORDER BY razm"),
                  QList<QVariantList>({{"P1", 800.0, 2.0}, {"P1", 1200.0, 3.0}}));
        EXPECT_EQ(run.rows("SELECT doc_in_N, Date, \"from\", f_in_col, comment, del_flag, profil FROM doc_in_h"),
                  QList<QVariantList>({{7, "05.03.2024", "Maker", 1, "first", 0, "pr"}}));
        EXPECT_EQ(run.rows("SELECT doc_in_N, nom_N, Col, razm, cod_m FROM doc_in_list"),
                  QList<QVariantList>({{7, "P1", 1.5, 1200.0, "m"}, {7, "P1", 1.5, 1200.0, "m"}}));
        EXPECT_EQ(run.rows("SELECT doc_out_N, Date, \"to\" FROM doc_out_h"),
                  QList<QVariantList>({{12, "06.03.2024", "Site"}}));
        EXPECT_EQ(run.rows("SELECT doc_out_N, nom_N FROM doc_out_list"), QList<QVariantList>({{14, "P2"}}));
        EXPECT_TRUE(run.shown.contains("doc_in_h: 7"));
        // The progress text shows the number as converted: 14, not the 13.5 of the source.
        EXPECT_TRUE(run.shown.contains("doc_out_list: 14"));
        EXPECT_TRUE(run.shown.contains("Nomen: P2"));
        // A remnant shows its item only, whatever its length.
        EXPECT_EQ(run.shown.filter("Razb_col: "), QStringList({"Razb_col: P1"}));
    }
}

// A document number that is no number reads as 0 and its header or line
// converts (the log names the value), so one such row does not refuse the
// store; a blank one is skipped, one beyond 32 bits is an overflow.
TEST(StoreConverters, DocumentNumbersThatAreNoNumbersBecome0)
{
    const struct Case {
        const char* table;
        const char* column;
        QVariant value;
        bool converts;
        QList<QVariantList> written;  // the numbers of the table afterwards
        // Null means that the log is not looked at for this case, not that it must be empty.
        const char* logged;
    } cases[] = {
        {"doc_in_h", "doc_in_N", "A7", true, {{0}}, "doc_in_h: key A7, column doc_in_N: the value A7 is no number; 0 is read"},
        {"doc_out_h", "doc_out_N", "x", true, {{0}}, "doc_out_h: key x, column doc_out_N: the value x is no number"},
        {"doc_in_list", "doc_in_N", "A7", true, {{0}}, "doc_in_list: key A7, column doc_in_N: the value A7 is no number"},
        {"doc_out_list", "doc_out_N", "7b", true, {{0}}, "doc_out_list: key 7b, column doc_out_N: the value 7b is no number"},
        {"doc_in_h", "doc_in_N", "   ", true, {}, nullptr},
        {"doc_in_list", "doc_in_N", QVariant(), true, {}, nullptr},
        {"doc_out_h", "doc_out_N", "3000000000", false, {}, "Overflow: table doc_out_h, key 3000000000"},
        {"doc_in_h", "doc_in_N", "70000", true, {{70000}}, nullptr},  // a 32-bit number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.value.toString().toStdString());
        // Only the number column is filled, so each outcome rests on that one value.
        StoreRun run(6, [&](vx::db::Database& db) { addRow(db, c.table, {{c.column, c.value}}); });
        // Picks the one conversion under test by its table name, so the names in the cases must
        // match those in storeTables exactly; without a match t would stay as default-made.
        TableConversion t;
        for (const TableConversion& s : storeTables())
            if (s.table == QLatin1String(c.table))
                t = s;
        EXPECT_EQ(convertTable(t, run.ctx), c.converts) << run.error.ErrorsList.toStdString();
        // A skipped row and an overflow both leave the table empty. What separates them is the
        // return value above and the error level below.
        EXPECT_EQ(run.rows(QStringLiteral("SELECT %1 FROM %2").arg(c.column, c.table)), c.written);
        // A number read as 0 adds a line to ErrorsList but leaves Level at 0, so a filled log
        // alone is no sign of failure. Only the overflow, 3000000000 against a 32-bit limit of
        // 2147483647, raises it to 1.
        EXPECT_EQ(run.error.Level, c.converts ? 0 : 1) << run.error.ErrorsList.toStdString();
        if (c.logged)
            EXPECT_TRUE(run.error.ErrorsList.contains(c.logged)) << run.error.ErrorsList.toStdString();
    }
}

// A date value in the document's Date column becomes the store's text
// dd.MM.yyyy whatever the user's locale; a text is copied as it stands.
TEST(StoreConverters, DocumentDatesBecomeTheStoresText)
{
    for (bool goodsIn : {true, false}) {
        SCOPED_TRACE(goodsIn ? "in" : "out");
        const QString table = goodsIn ? "doc_in_h" : "doc_out_h", number = goodsIn ? "doc_in_N" : "doc_out_N";
        StoreRun run(7, [&](vx::db::Database& db) {
            // As the older system's files have it: a date column.
            db.execute("DROP TABLE " + table);
            // The columns of both document kinds are declared together, from beside to and
            // f_in_col beside f_out_col, so that one statement serves either table.
            db.execute(QStringLiteral("CREATE TABLE %1 (%2 INTEGER, Date DATETIME, \"from\" TEXT, \"to\" TEXT, "
                                      "f_in_col INTEGER, f_out_col INTEGER, comment TEXT, del_flag INTEGER, "
                                      "profil TEXT)")
                           .arg(table, number));
            addRow(db, table, {{number, 1}, {"Date", QDateTime(QDate(2024, 3, 5), QTime(0, 0))}});
            // The time of day, 13:30, must not appear in the result: only 31.12.1999 is expected.
            addRow(db, table, {{number, 2}, {"Date", QDateTime(QDate(1999, 12, 31), QTime(13, 30))}});
            // A text in a date column: it must come out as 3/4/24, not be parsed, since day and
            // month could be taken either way round.
            addRow(db, table, {{number, 3}, {"Date", "3/4/24"}});
            // A missing date becomes an empty text in the target, and the row is still converted.
            addRow(db, table, {{number, 4}, {"Date", QVariant()}});
        });
        EXPECT_TRUE(convertTable(storeDocHeaderTable(goodsIn), run.ctx)) << run.error.ErrorsList.toStdString();
        EXPECT_EQ(run.rows(QStringLiteral("SELECT Date FROM %1 ORDER BY %2").arg(table, number)),
                  QList<QVariantList>({{"05.03.2024"}, {"31.12.1999"}, {"3/4/24"}, {""}}));
    }
}

// Values the records cannot hold are reported with table, key and column;
// the groups' deletion mark must be a number.
TEST(StoreConverters, ValuesOutOfRangeAreReportedByTableKeyAndColumn)
{
    // 40000 is above the 16-bit limit of 32767 and 3000000000 above the 32-bit one. The razb_col
    // row gives no length, so its key is logged as P1 : 0, item and length together.
    const struct Case {
        const char* table;
        QVariantMap row;
        const char* logged;
    } cases[] = {
        {"nomen", {{"nom_N", "P1"}, {"f_razb", 40000}}, "Overflow: table nomen, key P1, column f_razb"},
        {"nomen", {{"nom_N", "P1"}, {"i1", 3000000000.0}}, "Overflow: table nomen, key P1, column i1"},
        {"razb_col", {{"nom_N", "P1"}, {"del_flag", 40000}}, "Overflow: table razb_col, key P1 : 0, column del_flag"},
        {"groups", {{"Id", "G1"}, {"del_flag", ""}}, "Type mismatch: table groups, key G1, column del_flag"},
        {"groups", {{"Id", "G1"}, {"del_flag", "yes"}}, "Type mismatch: table groups, key G1, column del_flag"},
        {"doc_in_h", {{"doc_in_N", 1}, {"f_in_col", 40000}}, "Overflow: table doc_in_h, key 1, column f_in_col"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.logged);
        StoreRun run(6, [&](vx::db::Database& db) {
            // A deletion mark kept as text, as some older stores have it.
            if (c.table == QLatin1String("groups")) {
                db.execute("DROP TABLE groups");
                db.execute("CREATE TABLE groups (Id TEXT, del_flag TEXT)");
            }
            addRow(db, c.table, c.row);
        });
        // All seven tables run, but only the one named in the case has a row, so the failure and
        // the logged text come from that row.
        EXPECT_FALSE(run.convertAll());
        EXPECT_EQ(run.error.Level, 1);
        EXPECT_TRUE(run.error.ErrorsList.contains(c.logged)) << run.error.ErrorsList.toStdString();
        // The row with the bad value is left out whole; it is not written with the offending
        // column emptied.
        EXPECT_EQ(run.count(c.table), 0);
    }
}

// A strict number stored as text (the groups' deletion mark) is read with
// either decimal separator, whichever the system writes; a text that is no
// number stays a type mismatch.
TEST(StoreConverters, StrictNumbersTakeEitherSeparator)
{
    // system is the separator the context is told, stored the text in the source. The refused
    // texts hold two separators, alike or mixed, or no digits.
    const struct Case {
        QChar system;
        const char* stored;
        bool read;
    } cases[] = {
        {u'.', "1,0", true}, {u'.', "1.0", true}, {u',', "1.0", true}, {u',', "1,0", true},
        {u'.', "1,0,1", false}, {u',', "1.1,0", false}, {u'.', "one", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on a '%2' system").arg(c.stored).arg(c.system).toStdString());
        StoreRun run(6, [&](vx::db::Database& db) {
            db.execute("DROP TABLE groups");
            db.execute("CREATE TABLE groups (Id TEXT, del_flag TEXT)");
            addRow(db, "groups", {{"Id", "G1"}, {"del_flag", c.stored}});
        });
        // Replaces the point that StoreRun sets, and so has to come before convertTable reads the
        // context.
        run.ctx.decimalSeparator = c.system;
        const bool converted = convertTable(storeGroupsTable(), run.ctx);
        EXPECT_EQ(converted, c.read) << run.error.ErrorsList.toStdString();
        if (c.read) {
            EXPECT_EQ(run.rows("SELECT del_flag FROM groups"), QList<QVariantList>({{1}}));
        } else {
            EXPECT_TRUE(run.error.ErrorsList.contains("Type mismatch: table groups")) << run.error.ErrorsList.toStdString();
            EXPECT_EQ(run.count("groups"), 0);
        }
    }
}

// Store.Test: group ids with "(", ")" or a double quote, item numbers with a
// double quote, each named by its own key; 7.1 and later are not checked.
TEST(StoreConverters, TestRefusesKeysTheStoreCannotSearch)
{
    // The acceptable id and the null one stand between two refused ids, which shows that the walk
    // goes on past a refusal and that a null id is not reported.
    auto fill = [](vx::db::Database& db) {
        addRow(db, "groups", {{"Id", "A(1)"}});
        addRow(db, "groups", {{"Id", "ok"}});
        addRow(db, "groups", {{"Id", QVariant()}});
        addRow(db, "groups", {{"Id", "q\"x"}});
        addRow(db, "nomen", {{"nom_N", "P(1)"}});  // brackets are allowed in item numbers
        addRow(db, "nomen", {{"nom_N", "P\"2"}});
    };
    // Compared character by character: each line starts with its own line break, groups come
    // before nomen, and rows keep their order within a table.
    const QString refused = "\r\nError - groups: A(1) contain not alawed symbol!"
                            "\r\nError - groups: q\"x contain not alawed symbol!"
                            "\r\nError - nomen: P\"2 contain not alawed symbol!";
    for (double version : {5.0, 6.0, 7.0}) {
        SCOPED_TRACE(version);
        StoreRun run(version, fill);
        EXPECT_EQ(storeTest(run.ctx), refused);
        // storeTest gives back the text of the refusals; storeCheck turns a text that is not empty
        // into a false result and the error fields checked below.
        EXPECT_FALSE(storeCheck(run.ctx));
        EXPECT_EQ(run.error.Level, 1);
        EXPECT_EQ(run.error.SourceModul, "Store");
        EXPECT_EQ(run.error.SourceFunction, "Test");
        EXPECT_EQ(run.error.Number.toInt(), 1);
        EXPECT_EQ(run.error.description, "\r\n" + refused);
        // The description opens the list and is then repeated after the line naming module,
        // function and number. It starts with two line breaks, one added and one belonging to the
        // first refusal.
        EXPECT_TRUE(run.error.ErrorsList.startsWith("\r\n" + refused + "\r\nStore > Test, No:1 - \r\n" + refused))
            << run.error.ErrorsList.toStdString();
    }
    // The same refused keys as above; the version alone makes the check pass over them.
    StoreRun later(7.1, fill);
    EXPECT_EQ(storeTest(later.ctx), QString());
    EXPECT_TRUE(storeCheck(later.ctx));
    // A table the check cannot walk fails the run.
    StoreRun broken(6, [](vx::db::Database& db) { db.execute("DROP TABLE nomen"); });
    // An empty text is returned here too, just as for a store with nothing to refuse. Callers must
    // look at the error level to tell the two apart.
    EXPECT_EQ(storeTest(broken.ctx), QString());
    EXPECT_EQ(broken.error.Level, 1);
    EXPECT_EQ(broken.error.SourceFunction, "Test");
    // So does a table without the column that names its rows.
    StoreRun noColumn(6, [](vx::db::Database& db) {
        db.execute("DROP TABLE nomen");
        db.execute("CREATE TABLE nomen (other TEXT)");
        // The value has a double quote but sits in a column that is not the key, so the error
        // expected is the missing nom_N and not a refusal.
        addRow(db, "nomen", {{"other", "x\"y"}});
    });
    EXPECT_EQ(storeTest(noColumn.ctx), QString());
    EXPECT_EQ(noColumn.error.Level, 1);
    EXPECT_TRUE(noColumn.error.description.contains("table nomen, column nom_N")) << noColumn.error.description.toStdString();
}

// Whole runs of every older version, to version 8 and to the current one.
TEST(StoreConversionRun, OlderStoresConvertWhole)
{
    for (double version : {6.0, 7.0, 7.1})
        for (double to : {8.0, 17.0}) {
            SCOPED_TRACE(std::to_string(version) + " to " + std::to_string(to));
            convtest::RunEnv run;
            const QString src = run.dataPath("store.mdb"), dst = run.dataPath("out.mdb");
            // ConvertDB is given only the two paths, so the version has to be recognised from the
            // file itself. That is why the name changes to Skladv7 from version 7 on, while
            // StoreRun, which sets the version by hand, can use one name.
            makeSource(src, version, version < 7 ? "Sklad" : "Skladv7", vx::vb::Str(version, u'.'), fillStore,
                       DbKind::Store);
            // The answer must be waiting before ConvertDB is called, as the call does not return
            // to the test until the run is over.
            run.dialogs.queueMsgBox(vx::ui::vbYes);
            ConvertDatabase conv(run.env());
            conv.DBCurentVersion = to;
            EXPECT_EQ(conv.ConvertDB(src, dst), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
            auto db = vx::db::Database::open(dst);
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM nomen").toInt(), 2);
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM razb_col").toInt(), 2);
            // One of the three group rows filled in: the repeat and the blank id are dropped in a
            // whole run as well.
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM groups").toInt(), 1);
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM doc_in_list").toInt(), 2);
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM doc_out_h").toInt(), 1);
            // The version reached is kept as text in the row with id 2, without decimals: 17, not
            // 17.0.
            EXPECT_EQ(db->scalar("SELECT Value FROM Propertis WHERE id = 2").toString(), to == 8 ? "8" : "17");
        }
}

// A refused store: nothing converted, the source unchanged, the lines logged.
TEST(StoreConversionRun, ARefusedStoreIsNotConverted)
{
    convtest::RunEnv run;
    const QString src = run.dataPath("store.mdb"), dst = run.dataPath("out.mdb");
    // One bad group is added to an otherwise convertible store, so the test shows that a single
    // key refuses everything.
    makeSource(src, 6, "Sklad", "6", [](vx::db::Database& db) {
        fillStore(db);
        addRow(db, "groups", {{"Id", "A(1)"}});
    }, DbKind::Store);
    // Taken after the source is filled and before the run, so any byte the conversion changes in
    // it is noticed.
    const QByteArray before = convtest::fileBytes(src);
    run.dialogs.queueMsgBox(vx::ui::vbYes);
    ConvertDatabase conv(run.env());
    conv.DBCurentVersion = 8;
    EXPECT_EQ(conv.ConvertDB(src, dst), RunOutcome::Failed);
    // The source is the only file left in the folder: neither out.mdb nor a working file may
    // remain.
    EXPECT_EQ(run.dataFiles(), QStringList({"store.mdb"}));
    EXPECT_EQ(convtest::fileBytes(src), before);
    EXPECT_TRUE(run.logText().contains("Error - groups: A(1) contain not alawed symbol!")) << run.logText().toStdString();
}

// The fault hook fails each write in turn: no result and the source as it was.
TEST(StoreConversionRun, AFailedWriteLeavesNoPartialResult)
{
    // The loop has no upper bound because the number of writes is not known beforehand. If a run
    // made 40 writes, rounds 1 to 40 would each fail one of them and round 41 would convert and
    // end the loop.
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE("write " + std::to_string(n));
        convtest::RunEnv run;
        const QString src = run.dataPath("store.mdb"), dst = run.dataPath("out.mdb");
        makeSource(src, 6, "Sklad", "6", fillStore, DbKind::Store);
        const QByteArray before = convtest::fileBytes(src);
        run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = 8;
        // Set only once the source is built, so that the fault strikes a write of the conversion
        // and not one of makeSource.
        vx::db::failNthWrite(n, vx::db::DbError::Kind::DiskFull);
        const RunOutcome outcome = conv.ConvertDB(src, dst);
        const int64_t counted = vx::db::writesCounted();
        // The hook is not tied to run or conv and would last beyond this round, so it is switched
        // off before the checks and before the next source is built. The count is read first.
        vx::db::failNthWrite(0);
        // Fewer writes than n means the fault never struck, so this was an undisturbed run and
        // must succeed.
        if (counted < n) {
            EXPECT_EQ(outcome, RunOutcome::Converted);
            break;
        }
        // Reached only when the nth write did fail. A result of Converted here would mean that a
        // lost write went unnoticed.
        EXPECT_EQ(outcome, RunOutcome::Failed);
        EXPECT_EQ(run.dataFiles(), QStringList({"store.mdb"}));
        EXPECT_EQ(convtest::fileBytes(src), before);
    }
}

}  // namespace storeconvtest
