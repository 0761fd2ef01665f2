// The glazing conversion: scrap groups, glasses and packs over the table
// converter frame, the check that refuses a source, and whole runs.
#include "converter_fixture.h"

#include "converter/convert_context.h"
#include "converter/convert_progress.h"
#include "converter/glazing/glazing_tables.h"
#include "converter/quorbit10.h"
#include "converter/table_converter.h"
#include "database/version8_template.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

using namespace vx::converter;
using vx::database::DbKind;

namespace glassconvtest {

using convtest::addRow;
using convtest::makeSource;

// Runs the glazing table conversions directly, without ConvertDatabase and its dialogs. ctx holds
// raw pointers to the databases and to error, so the object must stay where it was built. The
// folder is declared first and is therefore destroyed last, after both databases.
struct GlassRun {
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> source, target;
    AConvError error;
    ConvertContext ctx;

    GlassRun(double version, const std::function<void(vx::db::Database&)>& fill)
    {
        const QString src = folder.filePath("source.mdb"), dst = folder.filePath("target.mdb");
        // Version 5 is built in the version 6 layout; only its version text and
        // ctx.SourceDbVersion say 5. The steps therefore see 5 as the source version over the
        // tables of 6.
        makeSource(src, version == 5 ? 6 : version, "Glasses", vx::vb::Str(version, u'.'), fill, DbKind::Glazing);
        vx::database::createVersion8Database(DbKind::Glazing, dst);
        source = vx::db::Database::open(src);
        target = vx::db::Database::open(dst);
        ctx.source = source.get();
        ctx.target = target.get();
        ctx.SourceDbVersion = version;
        ctx.error = &error;
        // Fixed here, because the glasses receive their group's number as text: the expected "2.5"
        // would be "2,5" with a comma.
        ctx.decimalSeparator = u'.';
    }
    bool convertAll()
    {
        bool ok = true;
        // convertTable stands before ok in the condition, so a failed table does not keep the
        // later ones from running. The other way round, && would skip them after the first
        // failure.
        for (const TableConversion& t : glazingTables())
            ok = convertTable(t, ctx) && ok;
        return ok;
    }
    // Reads the whole result into lists, with the values in the order of the SELECT, so that a
    // test can compare it with a literal in one step. The queries need an ORDER BY when more than
    // one row can come back.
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

// Scrap groups, glasses naming groups (one missing, one with a quote), and
// packs; version-6 packs keep their accessories in gl_packed_list.
void fillGlazing(vx::db::Database& db, double version)
{
    addRow(db, "Brak_group", {{"id", "B5"}, {"Brak", 5.0}, {"del_flag", 0}});
    addRow(db, "Brak_group", {{"id", "half"}, {"Brak", 2.5}, {"del_flag", 1}});
    addRow(db, "Brak_group", {{"id", "b5"}, {"Brak", 9.0}, {"del_flag", 0}});  // the same group: the first counts
    // The price is text with a comma and must arrive as the number 12.5. The flags check rounding
    // of halves to the even neighbour: 1.5 becomes 2 and 0.5 becomes 0.
    addRow(db, "glasses", {{"id", "4mm"}, {"price", "12,5"}, {"money", "EUR"}, {"brak_group", "B5"},
                           {"del_flag", 1.5}, {"f_flag", 0.5}, {"comment", "c"}});
    addRow(db, "glasses", {{"id", "6mm"}, {"price", 3.0}, {"brak_group", "half"}});
    // No scrap group has this id; the glass is still converted and gets "0" as its group text.
    addRow(db, "glasses", {{"id", "8mm"}, {"brak_group", "none"}});
    addRow(db, "glasses", {{"id", "  "}, {"brak_group", "B5"}});  // blank: skipped
    // The group is written b5 and must still find B5. Unlike the price of a glass, the price of a
    // pack stays text, so "12.5x" is carried over as it is.
    QVariantMap pack{{"id", "P1"}, {"description", "Double"}, {"price", "12.5x"}, {"money", "EUR"},
                     {"brak_group", "b5"}, {"comment", "pc"}, {"del_flag", 0}};
    if (version >= 7) {
        pack.insert("accessories", "K=1\r\n");
        pack.insert("gwidth", "4,5");
    }
    addRow(db, "gl_packed", pack);
    addRow(db, "gl_packed", {{"id", "P2"}, {"brak_group", ""}});
    if (version < 7) {
        // The values cover the ways an equals sign, blanks, an empty text and a null can meet. The
        // row with id p1 belongs to P1 despite its letter case, and the row named other belongs to
        // no pack, so its Z must not show up in a result.
        addRow(db, "gl_packed_list", {{"id", "P1"}, {"id_access", "A1"}, {"Value", "2"}});
        addRow(db, "gl_packed_list", {{"id", "p1"}, {"id_access", "B7"}, {"Value", "=1"}});
        addRow(db, "gl_packed_list", {{"id", "P1"}, {"id_access", "C"}, {"Value", "  4"}});
        addRow(db, "gl_packed_list", {{"id", "P1"}, {"id_access", "D"}, {"Value", " =4"}});
        addRow(db, "gl_packed_list", {{"id", "P1"}, {"id_access", "E"}, {"Value", ""}});
        addRow(db, "gl_packed_list", {{"id", "P1"}, {"id_access", "F"}, {"Value", QVariant()}});
        addRow(db, "gl_packed_list", {{"id", "other"}, {"id_access", "Z"}, {"Value", "9"}});
    }
}

// The Variables text expected in a converted pack. fillGlazing sets no Variables, so this text
// comes from the conversion and not from the source rows.
const QString kFill = QStringLiteral("\r\nfill_type=1\r\nfill_color=16777181\r\n");

TEST(GlazingConverters, EveryVersionKeepsGroupsGlassesAndPacks)
{
    for (double version : {5.0, 6.0, 7.0, 7.1}) {
        SCOPED_TRACE(version);
        GlassRun run(version, [&](vx::db::Database& db) { fillGlazing(db, version); });
        EXPECT_TRUE(run.convertAll()) << run.error.ErrorsList.toStdString();
        EXPECT_EQ(run.error.Level, 0);
        // The scrap groups are carried over, not left to the template.
        EXPECT_EQ(run.rows("SELECT Id, Brak, del_flag FROM Brak_group ORDER BY Id"),
                  QList<QVariantList>({{"B5", 5.0, false}, {"half", 2.5, true}}));
        // A glass stores its group's Brak as text: B5 gives "5" and half gives "2.5". Three rows
        // are expected from four, because the blank id is skipped. Columns left out of the source
        // row arrive as empty text or 0.
        EXPECT_EQ(run.rows("SELECT Id, Price, money, comment, Brak_group, del_flag, f_flag FROM glasses ORDER BY Id"),
                  QList<QVariantList>({{"4mm", 12.5, "EUR", "c", "5", 2, 0},
                                       {"6mm", 3.0, "", "", "2.5", 0, 0},
                                       {"8mm", 0.0, "", "", "0", 0, 0}}));
        // Below version 7 the lines are put together from gl_packed_list in the order its rows
        // were added. From 7 on the pack already holds its accessories text, which is taken over
        // unchanged.
        const QString accessories = version < 7 ? "A1=2\r\nB7=1\r\nC=4\r\nD =4\r\nE=\r\nF\r\n" : "K=1\r\n";
        // A pack stores the group's Brak as a number, 5.0, where a glass stores the text "5". The
        // source below 7 is given no gwidth, so 0 is expected there.
        EXPECT_EQ(run.rows("SELECT Id, description, Price, money, Brak_group, comment, accessories, GWidth, "
                           "Variables FROM gl_packed WHERE Id = 'P1'"),
                  QList<QVariantList>({{"P1", "Double", "12.5x", "EUR", 5.0, "pc", accessories,
                                        version < 7 ? 0.0 : 4.5, kFill}}));
        // An empty group name is no error: the pack gets 0 and, having no list rows, an empty
        // accessories text.
        EXPECT_EQ(run.rows("SELECT Brak_group, accessories FROM gl_packed WHERE Id = 'P2'"),
                  QList<QVariantList>({{0.0, ""}}));
    }
}

TEST(GlazingConverters, PackAccessoryLines)
{
    // An equals sign is put between id and value unless the value brings its own. Blanks before a
    // plain value are dropped, so "  4" gives A1=4, but " =4" keeps its blank and gives "A1 =4". A
    // null value gives the id alone, while an empty text still gives "A1=". An empty id is not
    // refused.
    const struct Case {
        const char* access;
        QVariant value;
        const char* line;
    } cases[] = {
        {"A1", "2", "A1=2\r\n"},   {"B7", "=1", "B7=1\r\n"},  {"A1", "  4", "A1=4\r\n"},
        {"A1", " =4", "A1 =4\r\n"}, {"A1", "", "A1=\r\n"},    {"A1", QVariant(), "A1\r\n"},
        {"", "3", "=3\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(packAccessoryLine(c.access, c.value), QString(c.line)) << c.access << c.value.toString().toStdString();
}

// A scrap group whose Brak is empty or no number is carried over with 0 and
// does not refuse the glazing; its glasses take the group's text.
TEST(GlazingConverters, AScrapGroupWithoutANumberDoesNotRefuseTheGlazing)
{
    for (double version : {6.0, 7.0}) {
        SCOPED_TRACE(version);
        GlassRun run(version, [&](vx::db::Database& db) {
            // The table is made again with Brak as a TEXT column, so that an empty text and a word
            // can stand where a number is expected.
            db.execute("DROP TABLE Brak_group");
            db.execute("CREATE TABLE Brak_group (id TEXT, Brak TEXT, del_flag INTEGER)");
            addRow(db, "Brak_group", {{"id", "E"}, {"Brak", ""}, {"del_flag", 0}});
            addRow(db, "Brak_group", {{"id", "X"}, {"Brak", "some"}, {"del_flag", 0}});
            addRow(db, "Brak_group", {{"id", "C"}, {"Brak", "2,5"}, {"del_flag", 1}});
            addRow(db, "glasses", {{"id", "4mm"}, {"price", "12,5"}, {"brak_group", "E"}});
            addRow(db, "glasses", {{"id", "6mm"}, {"brak_group", "C"}});
        });
        EXPECT_TRUE(run.convertAll()) << run.error.ErrorsList.toStdString();
        EXPECT_EQ(run.error.Level, 0);
        // The comma in "2,5" is read as a decimal separator and gives 2.5. The empty text and the
        // word both become 0, and their groups are kept.
        EXPECT_EQ(run.rows("SELECT Id, Brak, del_flag FROM Brak_group ORDER BY Id"),
                  QList<QVariantList>({{"C", 2.5, true}, {"E", 0.0, false}, {"X", 0.0, false}}));
        // The unreadable value is named in the list although the conversion succeeds and Level
        // stays 0, so a filled ErrorsList alone does not mean failure.
        EXPECT_TRUE(run.error.ErrorsList.contains("Brak_group: key X, column Brak: the value some is no number; 0 is read"))
            << run.error.ErrorsList.toStdString();
        // The glasses take the text as the source wrote it: "2,5" keeps its comma although the
        // group itself now holds 2.5, and the group with the empty text gives an empty text, not
        // "0".
        EXPECT_EQ(run.rows("SELECT Id, Price, Brak_group FROM glasses ORDER BY Id"),
                  QList<QVariantList>({{"4mm", 12.5, ""}, {"6mm", 0.0, "2,5"}}));
    }
}

// Values the records cannot hold, and a source without the tables the steps
// read, are reported by table, key and column; the row is not written.
TEST(GlazingConverters, FaultyRowsAreReported)
{
    // Each case gives a version, a fill that spoils the source, and the piece of text that must be
    // logged. The fills use the ids G and P because the row count at the end looks for just these
    // two.
    const struct Case {
        const char* name;
        double version;
        std::function<void(vx::db::Database&)> fill;
        const char* logged;
    } cases[] = {
        {"overflow", 7, [](vx::db::Database& db) { addRow(db, "glasses", {{"id", "G"}, {"f_flag", 40000}}); },
         "Overflow: table glasses, key G, column f_flag"},
        {"no Brak_group", 7,
         [](vx::db::Database& db) {
             // Two packs need the missing table. The message names P, the first one to meet it,
             // and Q must not add a second message.
             db.execute("DROP TABLE Brak_group");
             addRow(db, "gl_packed", {{"id", "P"}});
             addRow(db, "gl_packed", {{"id", "Q"}});
         },
         "table gl_packed, key P"},
        {"no gl_packed_list", 6,
         [](vx::db::Database& db) {
             // Only a source below 7 reads this table, so the case runs with version 6.
             db.execute("DROP TABLE gl_packed_list");
             addRow(db, "gl_packed", {{"id", "P"}});
             addRow(db, "gl_packed", {{"id", "Q"}});
         },
         "gl_packed_list: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlassRun run(c.version, c.fill);
        EXPECT_FALSE(run.convertAll());
        EXPECT_EQ(run.error.Level, 1);
        EXPECT_TRUE(run.error.ErrorsList.contains(c.logged)) << run.error.ErrorsList.toStdString();
        // Told once however many rows meet it; the failing row is not written.
        EXPECT_EQ(run.error.ErrorsList.count(c.logged), 1) << run.error.ErrorsList.toStdString();
        // The two counts are added because a case fills either glasses or gl_packed; a sum of 0
        // means that neither failing row was written.
        EXPECT_EQ(run.target->scalar("SELECT COUNT(*) FROM glasses WHERE Id = 'G'").toInt()
                      + run.target->scalar("SELECT COUNT(*) FROM gl_packed WHERE Id = 'P'").toInt(),
                  0);
    }
}

// Glass.Test: ids with "(", ")" or a double quote in every table it walks.
TEST(GlazingConverters, TestRefusesKeysTheSearchCannotTake)
{
    // The null id and "[ok]" are there to pass: neither may appear in the findings, so square
    // brackets and a missing id are accepted.
    auto fill = [](vx::db::Database& db) {
        addRow(db, "Brak_group", {{"id", "(a"}});
        addRow(db, "Brak_group", {{"id", "b)"}});
        addRow(db, "Brak_group", {{"id", QVariant()}});
        addRow(db, "glasses", {{"id", "4(x)"}});
        addRow(db, "glasses", {{"id", "[ok]"}});
        addRow(db, "gl_packed", {{"id", "\"q"}});
    };
    // The findings come table by table in the order Brak_group, glasses, gl_packed, and within a
    // table row by row. Each starts with its own line break, which lets them be joined without a
    // separator.
    const QString three = "\r\nError - Brak_group: (a contain not alawed symbol!"
                          "\r\nError - Brak_group: b) contain not alawed symbol!"
                          "\r\nError - glasses: 4(x) contain not alawed symbol!"
                          "\r\nError - gl_packed: \"q contain not alawed symbol!";
    for (double version : {6.0, 7.0, 7.1}) {
        SCOPED_TRACE(version);
        GlassRun run(version, [&](vx::db::Database& db) {
            fill(db);
            // The row is added only below 7, the versions for which the check also walks
            // gl_packed_list; its finding comes last.
            if (version < 7)
                addRow(db, "gl_packed_list", {{"id", "l\""}});
        });
        const QString expected = three + (version < 7 ? "\r\nError - gl_packed_list: l\" contain not alawed symbol!" : "");
        EXPECT_EQ(glassTest(run.ctx), expected);
        // glassTest returns the findings as text; glassCheck turns them into a refusal and stores
        // them in the error object. The description has one more line break in front than the
        // findings themselves.
        EXPECT_FALSE(glassCheck(run.ctx));
        EXPECT_EQ(run.error.SourceModul, "Glass");
        EXPECT_EQ(run.error.SourceFunction, "Test");
        EXPECT_EQ(run.error.description, "\r\n" + expected);
        EXPECT_TRUE(run.error.ErrorsList.startsWith("\r\n" + expected)) << run.error.ErrorsList.toStdString();
    }
    // A version-6 source without gl_packed_list fails the check after the first three tables.
    GlassRun broken(6, [](vx::db::Database& db) { db.execute("DROP TABLE gl_packed_list"); });
    // An empty text alone does not mean that the source passed: here the walk broke off and only
    // Level shows it. glassCheck must still refuse such a source.
    EXPECT_EQ(glassTest(broken.ctx), QString());
    EXPECT_EQ(broken.error.Level, 1);
    EXPECT_FALSE(glassCheck(broken.ctx));
}

TEST(GlazingConversionRun, OlderGlazingConvertsWhole)
{
    for (double version : {6.0, 7.0, 7.1})
        for (double to : {8.0, 17.0}) {
            SCOPED_TRACE(std::to_string(version) + " to " + std::to_string(to));
            convtest::RunEnv run;
            const QString src = run.dataPath("glass.mdb"), dst = run.dataPath("out.mdb");
            // From version 7 on the marker of a glazing database is Glassesv7, below it Glasses. A
            // whole run gets its source as a file, so marker and version text are written to match
            // the layout.
            makeSource(src, version, version < 7 ? "Glasses" : "Glassesv7", vx::vb::Str(version, u'.'),
                       [&](vx::db::Database& db) { fillGlazing(db, version); }, DbKind::Glazing);
            // The answer must be queued before ConvertDB runs, as the dialogs are scripted and
            // nobody is there to click.
            run.dialogs.queueMsgBox(vx::ui::vbYes);
            ConvertDatabase conv(run.env());
            conv.DBCurentVersion = to;
            EXPECT_EQ(conv.ConvertDB(src, dst), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
            auto db = vx::db::Database::open(dst);
            // Fewer rows arrive than were filled in: of four glasses the blank id is skipped, and
            // of three scrap groups b5 repeats B5, which leaves 3 and 2.
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM glasses").toInt(), 3);
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM gl_packed").toInt(), 2);
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Brak_group").toInt(), 2);
            EXPECT_EQ(db->scalar("SELECT Variables FROM gl_packed WHERE Id = 'P1'").toString(), kFill);
        }
}

TEST(GlazingConversionRun, ARefusedSourceOrAFailedWriteLeavesNoResult)
{
    {
        convtest::RunEnv run;
        const QString src = run.dataPath("glass.mdb"), dst = run.dataPath("out.mdb");
        // The source is the one that converts in the test above, plus a single id with brackets,
        // so the refusal can only come from that row.
        makeSource(src, 6, "Glasses", "6", [](vx::db::Database& db) {
            fillGlazing(db, 6);
            addRow(db, "glasses", {{"id", "4(x)"}});
        }, DbKind::Glazing);
        const QByteArray before = convtest::fileBytes(src);
        run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = 8;
        EXPECT_EQ(conv.ConvertDB(src, dst), RunOutcome::Failed);
        // The data folder may hold nothing but the source: no result and no working file left
        // beside it. The log lies in the program folder above and does not count here.
        EXPECT_EQ(run.dataFiles(), QStringList({"glass.mdb"}));
        EXPECT_EQ(convtest::fileBytes(src), before);
        EXPECT_TRUE(run.logText().contains("Error - glasses: 4(x) contain not alawed symbol!"));
    }
    // Fails the first write of a run, then the second in a fresh run, and so on until a run
    // finishes before its n-th write. With 40 writes in a run, n = 1 to 40 must fail, and n = 41
    // converts and ends the loop. The number of writes is thus never written down here and may
    // change freely.
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE("write " + std::to_string(n));
        convtest::RunEnv run;
        const QString src = run.dataPath("glass.mdb"), dst = run.dataPath("out.mdb");
        makeSource(src, 6, "Glasses", "6", [](vx::db::Database& db) { fillGlazing(db, 6); }, DbKind::Glazing);
        const QByteArray before = convtest::fileBytes(src);
        run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = 8;
        // Set only after makeSource, which writes to a database too; set earlier, the failure
        // could strike while the source is being built.
        vx::db::failNthWrite(n, vx::db::DbError::Kind::Io);
        const RunOutcome outcome = conv.ConvertDB(src, dst);
        // The count is read before the next call sets the fault anew, and the fault is switched
        // off before the checks so that it cannot reach the makeSource of the next round.
        const int64_t counted = vx::db::writesCounted();
        vx::db::failNthWrite(0);
        if (counted < n) {
            EXPECT_EQ(outcome, RunOutcome::Converted);
            break;
        }
        // Whichever write fails, the run must report it, remove what it had begun and leave the
        // source unchanged byte for byte.
        EXPECT_EQ(outcome, RunOutcome::Failed);
        EXPECT_EQ(run.dataFiles(), QStringList({"glass.mdb"}));
        EXPECT_EQ(convtest::fileBytes(src), before);
    }
}

}  // namespace glassconvtest
