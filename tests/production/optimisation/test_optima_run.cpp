#include "production/optimisation/optima_run.h"

#include "common/common_fixture.h"
#include "database/structure_source.h"
#include "platform/db/write_fault.h"
#include "production/optimisation/cut_list.h"
#include "production/optimisation/plan_writer.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>

#include <map>
#include <memory>
#include <tuple>

using namespace vx::production;

namespace optima_run_test {

class OptimaRunTest : public ::testing::Test {
protected:
    vx::test::CommonFixture f;
    std::unique_ptr<vx::db::Database> work;
    std::unique_ptr<vx::db::Database> catalog;
    std::unique_ptr<vx::db::Database> store;
    OptimaModel model{f.settings};
    OptimaRunContext context;

    void SetUp() override
    {
        const QString workPath = f.folder.filePath(QStringLiteral("plan.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        work = vx::db::Database::open(workPath);
        const QString storePath = f.folder.filePath(QStringLiteral("store.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, storePath);
        store = vx::db::Database::open(storePath);
        catalog = vx::db::Database::create(f.folder.filePath(QStringLiteral("catalog.mdb")));
        for (const char* t : {"Frame", "Beam", "wing"})
            catalog->execute(QStringLiteral("CREATE TABLE %1 (Id TEXT)").arg(QLatin1String(t)));
        catalog->execute(QStringLiteral("INSERT INTO Frame VALUES ('f1'), ('Both')"));
        catalog->execute(QStringLiteral("INSERT INTO Beam VALUES ('B1')"));
        catalog->execute(QStringLiteral("INSERT INTO wing VALUES ('W1'), ('Both')"));
        for (int n : {53, 101, 102, 103, 104, 105, 107})
            vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("Optima_l_Form"), n,
                                     {QStringLiteral("[%1]").arg(n)});
        vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("Optima_l_Form"), 106, {QStringLiteral("[106 %1 %2]")});
        vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("Optima_l_Form"), 109, {QStringLiteral("[109 %1]")});
        vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("Optima_l_Form"), 110, {QStringLiteral("[110 %1 %2]")});
        f.state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*f.state.LangDb);

        model.loadSettings();
        model.setCut_Text(QStringLiteral("10"));
        context.work = work.get();
        context.catalog = catalog.get();
        context.store = store.get();
        context.log = f.log.get();
    }

    void piece(const char* table, const QString& s0, double a0, double a5, const QString& s3 = QStringLiteral("p"),
               const QString& s4 = {}, double a18 = 0)
    {
        work->execute(QStringLiteral("INSERT INTO %1 (s0, s3, s4, a0, a1, a2, a5, a6, a18) VALUES (?, ?, ?, ?, 90, 45, ?, 0, ?)")
                          .arg(QLatin1String(table)),
                      {s0, s3, s4, a0, a5, a18});
    }

    void list(const QList<QPair<QString, bool>>& entries)
    {
        model.profiles.clear();
        for (const auto& [code, ticked] : entries)
            model.profiles.append({code, ticked});
    }

    QStringList dump(const QString& sql)
    {
        QStringList out;
        auto rs = work->openRecordset(sql, vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }

    QStringList messages() const
    {
        QStringList out;
        for (const QString& line : f.log->debugForm().lines()) {
            // "T72: text - offer/module": the text alone
            QString text = line.section(QStringLiteral(": "), 1, -1);
            out.prepend(text.left(text.lastIndexOf(QStringLiteral(" - "))));
        }
        return out;
    }
};

TEST_F(OptimaRunTest, ARunStoresItsPlanAndNumbersBothTables)
{
    piece("Report6", "F1(white)", 2000, 2);
    piece("Report6", "F1(white)", 1500, 1);
    piece("Report6", "ZZ", 1000, 1);
    piece("Report6", "W1(red)", 3000, 2);
    piece("Report6", "B1(red)", 800, 1);
    work->execute(QStringLiteral("INSERT INTO Report (s0, a0) VALUES ('earlier', 5)"));
    work->execute(QStringLiteral("INSERT INTO Report0 (s0, a0) VALUES ('Both(x)', 1), ('B1(x)', 2)"));
    list({{"F1(white)", true}, {"ZZ", true}, {"W1(red)", true}, {"B1(red)", false}});

    const OptimaRunResult r = Start_Optima(model, context, 0, 0);
    ASSERT_EQ(r.status, OptimaRunStatus::Completed) << r.error.toStdString();
    EXPECT_TRUE(r.skipped.isEmpty());
    EXPECT_EQ(r.profilesRun, 3);
    EXPECT_FALSE(model.OptimaBusy());
    EXPECT_TRUE(model.planButtonsEnabled);
    // Bars by hand, blade 10 on 6000: 2010 + 2010 + 1510 leaves 470 after the
    // last cut; 1010 leaves 4990; two 3010 do not share a bar (6020 > 6010).
    EXPECT_EQ(dump("SELECT s0, a3, a0, A1, i8, a13 FROM Report ORDER BY rowid"),
              (QStringList{"F1(white)|6000|470|3|1|0", "ZZ|6000|4990|1|4|100", "W1(red)|6000|2990|1|2|2",
                           "W1(red)|6000|2990|1|3|2"}));
    // The other mode's plan stays, numbered again; an id in two tables is a wing.
    EXPECT_EQ(dump("SELECT s0, i8, a13 FROM Report0 ORDER BY rowid"), (QStringList{"Both(x)|2|2", "B1(x)|1|1"}));
    EXPECT_EQ(dump("SELECT s0, a6 FROM Report6 ORDER BY rowid"),
              (QStringList{"F1(white)|0", "F1(white)|0", "ZZ|0", "W1(red)|0", "B1(red)|0"}));
}

TEST_F(OptimaRunTest, AutomaticRunsChooseTheModeAndTheProfilesTheStoreLeavesToThem)
{
    piece("Report6", "P1", 1000, 1);
    piece("Report6", "P2", 1000, 1);
    piece("Report60", "P1", 1000, 1);
    piece("Report60", "P2", 1000, 1);
    context.autoStoreSticks = [](const QString& code) { return code != QStringLiteral("P2"); };
    struct Case {
        int16_t automatic, mode;
        OptimaCutMode startMode;
        const char* table;
        QList<QPair<QString, bool>> entries;
        QStringList cut;
    } cases[] = {
        {1, 2, OptimaCutMode::Single, "Report0", {{"P1", false}, {"P2", false}}, {"P1"}},
        {1, 0, OptimaCutMode::Paired, "Report", {{"P1", false}, {"P2", false}}, {"P1"}},
        {1, 1, OptimaCutMode::Single, "Report", {{"P1", false}, {"P2", true}}, {"P1", "P2"}},
        // The other mode lists its own table's profiles afresh, none ticked.
        {1, 1, OptimaCutMode::Paired, "Report", {{"P2", true}}, {"P1"}},
        {1, 3, OptimaCutMode::Paired, "Report", {{"P1", false}, {"P2", false}}, {"P1"}},
        // A manual run keeps the mode shown and cuts only what is ticked.
        {0, 2, OptimaCutMode::Single, "Report", {{"P1", false}, {"P2", true}}, {"P2"}},
        {-1, 1, OptimaCutMode::Paired, "Report0", {{"P1", false}, {"P2", false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.automatic).arg(c.mode).toStdString());
        work->execute(QStringLiteral("DELETE FROM Report"));
        work->execute(QStringLiteral("DELETE FROM Report0"));
        model.setMode(c.startMode);
        list(c.entries);
        ASSERT_EQ(Start_Optima(model, context, c.automatic, c.mode).status, OptimaRunStatus::Completed);
        EXPECT_EQ(dump(QStringLiteral("SELECT s0 FROM %1 ORDER BY rowid").arg(QLatin1String(c.table))), c.cut);
        const char* other = QLatin1String(c.table) == QLatin1String("Report") ? "Report0" : "Report";
        EXPECT_TRUE(dump(QStringLiteral("SELECT s0 FROM %1").arg(QLatin1String(other))).isEmpty());
    }
}

TEST_F(OptimaRunTest, ProfilesThatCannotBeCutAreSkippedAndNamedTheRestIsCut)
{
    piece("Report6", "LONG", 7000, 1);
    piece("Report6", "ZERO", 1000, 1);
    piece("Report6", "BAD", 1000, 1);
    piece("Report6", "BAD", 0, 2);
    piece("Report6", "BAD", 500, -1);
    piece("Report6", "OK", 1000, 1);
    list({{"LONG", true}, {"ZERO", true}, {"BAD", true}, {"OK", true}});
    context.stockLength = [](const QString& code) { return code == QStringLiteral("ZERO") ? 0 : 6000; };

    const OptimaRunResult r = Start_Optima(model, context, 0, 0);
    // The plan is stored without them, and the run says it is not whole.
    ASSERT_EQ(r.status, OptimaRunStatus::Incomplete);
    ASSERT_EQ(r.skipped.size(), 2);
    EXPECT_EQ(r.skipped[0].profile, "LONG");
    EXPECT_EQ(r.skipped[1].profile, "ZERO");
    const QStringList leftOff{"LONG: 7000 x 1 (p)", "ZERO: 1000 x 1 (p)", "BAD: 0 x 2 (p)", "BAD: 500 x -1 (p)"};
    EXPECT_EQ(r.piecesLeftOff, leftOff);
    EXPECT_EQ(messages(), (QStringList{"[53] 7000>6000", "[102] ZERO", "[103] BAD: 0 x 2", "[103] BAD: 500 x -1",
                                       "[107] " + leftOff.join(QStringLiteral("; "))}));
    EXPECT_EQ(dump("SELECT s0, a3, a0 FROM Report ORDER BY rowid"), (QStringList{"BAD|6000|4990", "OK|6000|4990"}));
}

// The search and the bar writer round a length with decimals alike (with the
// blade width, half to even), so every piece finds its row; an odd blade
// width is where rounding the length alone would part from the search.
TEST_F(OptimaRunTest, LengthsWithDecimalsAreCutWhole)
{
    struct Case {
        const char* blade;
        double a0;
        const char* cut;  // the length in the piece text
    } cases[] = {
        {"12", 999.6, "1000"}, {"12", 999.4, "999"}, {"12", 999.5, "1000"}, {"12", 1000.5, "1000"},
        {"13", 999.5, "999"},  {"13", 1000.5, "1001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 with blade %2").arg(c.a0).arg(QLatin1String(c.blade)).toStdString());
        work->execute(QStringLiteral("DELETE FROM Report6"));
        piece("Report6", "P", c.a0, 2);
        piece("Report6", "P", 2000, 1);
        list({{"P", true}});
        model.setCut_Text(QLatin1String(c.blade));
        const OptimaRunResult r = Start_Optima(model, context, 0, 0);
        ASSERT_EQ(r.status, OptimaRunStatus::Completed) << messages().join(u'\n').toStdString();
        EXPECT_TRUE(r.piecesLeftOff.isEmpty());
        EXPECT_EQ(dump("SELECT a6 FROM Report6"), (QStringList{"0", "0"}));
        EXPECT_EQ(dump("SELECT m0 FROM Report"),
                  QStringList{QStringLiteral("2000mm/90/45(p);  %1mm/90/45(p);  %1mm/90/45(p);  ").arg(
                      QLatin1String(c.cut))});
    }
}

// A blade width the box shows as a fraction is cut as no other number: the
// run says why and cuts nothing, and a whole width cuts again.
TEST_F(OptimaRunTest, AFractionalBladeWidthIsRefusedWithItsSentence)
{
    vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("Optima_l_Form"), 111,
                             {QStringLiteral("The blade width must be a whole number of 0 or more.")});
    f.state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*f.state.LangDb);
    piece("Report6", "P", 1273.5, 3);
    list({{"P", true}});
    for (const char* text : {"3,5", "3.5", "4 mm"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(model.setCut_Text(QLatin1String(text)));
        const OptimaRunResult r = Start_Optima(model, context, 0, 0);
        EXPECT_EQ(r.status, OptimaRunStatus::Failed);
        EXPECT_EQ(r.error, QStringLiteral("The blade width must be a whole number of 0 or more."));
        EXPECT_EQ(messages().value(0), r.error);
        EXPECT_EQ(dump("SELECT count(*) FROM Report"), QStringList{"0"});
        EXPECT_EQ(dump("SELECT a5, a6 FROM Report6"), QStringList{"3|0"});
    }
    ASSERT_TRUE(model.setCut_Text(QStringLiteral("4")));
    ASSERT_EQ(Start_Optima(model, context, 0, 0).status, OptimaRunStatus::Completed);
    // 3 x (1274 + 4) on one bar of 6000: 6004 - 3834 leaves 2170, less the last cut 2166.
    EXPECT_EQ(dump("SELECT a0, A1 FROM Report"), QStringList{"2166|3"});
}

TEST(OptimaPlanLimit, TheMostBarsOfAProfile)
{
    struct Case {
        const char* name;
        std::vector<OptimaPieceRow> rows;
        int32_t blade;
        double bars;
    } cases[] = {
        // No two pieces longer than half a bar share one.
        {"pieces longer than half a bar", {{3001, 32000}, {3002, 32000}}, 0, 64000},
        {"half a bar and the blade", {{3000, 10}}, 12, 10},
        // Shorter ones fill every bar but the last beyond the bar less the
        // longest of them: 6 x 1000 on 6000 mm.
        {"shorter pieces", {{1000, 600}}, 0, 120},
        {"long and short ones", {{4000, 10}, {1000, 600}}, 0, 130},
        {"a count of 32 bits", {{500, 1}, {1000, 2147483647}}, 0, 429496730},
        {"rows the search leaves out", {{0, 1e12}, {1000, -1e12}, {1000, 1}}, 0, 1},
        {"a piece longer than the bar ends the profile", {{1000, 1e12}, {7000, 1}}, 0, 0},
        {"no pieces", {}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(optimaMostBars(c.rows, c.blade, 6000), c.bars) << c.name;
}

// The bound holds for what the search cuts: orders of windows, of pieces
// about half a bar long, and of long and short pieces mixed.
TEST(OptimaPlanLimit, TheSearchNeverCutsMoreBarsThanTheBound)
{
    struct Sink : OptimaBarSink {
        int32_t bars = 0;
        bool stopRequested() override { return false; }
        bool writeBar(const QString&, const OptimaBar&) override { return ++bars > 0; }
        void searchBudgetReached(const QString&) override {}
    };
    QRandomGenerator rng(75);
    struct Kind {
        const char* name;
        int32_t shortest, longest, blade;
    } kinds[] = {{"windows", 400, 2400, 12}, {"about half a bar", 2900, 3100, 0}, {"mixed", 100, 5900, 12},
                 {"short", 50, 300, 3}};
    for (const Kind& k : kinds) {
        for (int order = 0; order < 20; ++order) {
            std::map<int32_t, int> counts;
            const int pieces = 1 + int(rng.bounded(200));
            for (int i = 0; i < pieces; ++i)
                ++counts[k.shortest + int32_t(rng.bounded(k.longest - k.shortest + 1))];
            std::vector<OptimaPieceRow> rows;
            for (const auto& [length, n] : counts)
                rows.push_back({double(length), double(n)});
            OptimaSearchSettings settings;
            settings.bladeWidth = k.blade;
            std::vector<OptimaOffcutRow> offcuts;
            OptimaTotals totals;
            Sink sink;
            ASSERT_EQ(Optima_ID(QStringLiteral("P"), rows, settings, offcuts, totals, sink).status,
                      OptimaProfileStatus::Completed);
            EXPECT_LE(sink.bars, optimaMostBars(rows, k.blade, settings.Lmax)) << k.name << " " << order;
        }
    }
}

// A plan no plan file can hold, by one profile or by all of the run
// together, ends the run before anything is cut, naming the profiles and
// the bars they may need; the plan of before stays.
TEST_F(OptimaRunTest, APlanNoFileCanHoldIsRefusedBeforeTheRun)
{
    model.setCut_Text(QStringLiteral("0"));
    struct Case {
        const char* name;
        std::vector<std::tuple<const char*, double, double>> pieces;  // profile, length, count
        QString error;
    } cases[] = {
        {"pieces longer than half a bar", {{"A", 3001, 32000}, {"A", 3002, 32000}}, "[106 32767 64000] A: 64000"},
        {"profiles that fit alone but not together",
         {{"A", 4000, 20000}, {"B", 4000, 12000}, {"C", 4000, 1000}},
         "[106 32767 33000] A: 20000; B: 12000; C: 1000"},
        {"a count of 32 bits", {{"A", 1000, 2}, {"B", 1000, 2147483647}}, "[106 32767 429496731] B: 429496730; A: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        work->execute(QStringLiteral("DELETE FROM Report6"));
        work->execute(QStringLiteral("DELETE FROM Report"));
        work->execute(QStringLiteral("INSERT INTO Report (s0, a0) VALUES ('earlier', 5)"));
        QList<QPair<QString, bool>> profiles;
        for (const auto& [code, length, count] : c.pieces) {
            piece("Report6", QLatin1String(code), length, count);
            if (profiles.isEmpty() || profiles.last().first != QLatin1String(code))
                profiles.append({QLatin1String(code), true});
        }
        list(profiles);
        int pumps = 0;
        context.pumpEvents = [&] { ++pumps; };
        const qsizetype logged = messages().size();
        const OptimaRunResult r = Start_Optima(model, context, 0, 0);
        EXPECT_EQ(r.status, OptimaRunStatus::Failed);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(pumps, 0);
        EXPECT_EQ(r.profilesRun, 0);
        EXPECT_FALSE(model.OptimaBusy());
        EXPECT_EQ(dump("SELECT s0, a0 FROM Report"), QStringList{"earlier|5"});
        EXPECT_EQ(messages().mid(logged), QStringList{r.error});
    }
}

// Each piece holds a text on the plan: short pieces put hundreds on a bar,
// so a run is bounded by its pieces too.
TEST_F(OptimaRunTest, ARunOfMorePiecesThanOneRunMayCutIsRefused)
{
    model.setCut_Text(QStringLiteral("0"));
    piece("Report6", "A", 100, 200000);
    piece("Report6", "B", 100, 50001);
    piece("Report6", "C", 100, 1000);
    work->execute(QStringLiteral("INSERT INTO Report (s0, a0) VALUES ('earlier', 5)"));
    list({{"A", true}, {"B", true}, {"C", false}});
    const OptimaRunResult r = Start_Optima(model, context, 0, 0);
    EXPECT_EQ(r.status, OptimaRunStatus::Failed);
    EXPECT_EQ(r.error, QStringLiteral("[110 250000 250001] A: 200000; B: 50001"));
    EXPECT_EQ(dump("SELECT s0, a0 FROM Report"), QStringList{"earlier|5"});
    EXPECT_EQ(messages(), QStringList{r.error});
}

// Each bar may be followed by its reinforcement's ("OptimMetalByProfiles"),
// and each offcut of the grid may give a bar of its own.
TEST_F(OptimaRunTest, ReinforcementAndOffcutBarsCountToo)
{
    model.setCut_Text(QStringLiteral("0"));
    piece("Report6", "A", 4000, 20000);
    list({{"A", true}});
    context.metalByProfiles = true;
    OptimaRunResult r = Start_Optima(model, context, 0, 0);
    EXPECT_EQ(r.status, OptimaRunStatus::Failed);
    EXPECT_EQ(r.error, QStringLiteral("[106 32767 40000] A: 40000"));

    context.metalByProfiles = false;
    model.setUseOffcuts(true);
    // The run frees every offcut first: 12,999 whole ones of A.
    model.Sticks_Grid = {{QStringLiteral("A"), QStringLiteral("12999.5"), QStringLiteral("0"), QStringLiteral("5000")},
                         {QStringLiteral("B"), QStringLiteral("9000"), QStringLiteral("9000"), QStringLiteral("5000")}};
    r = Start_Optima(model, context, 0, 0);
    EXPECT_EQ(r.status, OptimaRunStatus::Failed);
    EXPECT_EQ(r.error, QStringLiteral("[106 32767 32999] A: 32999"));
}

// Pieces with decimals can fill their bars less than whole millimetres
// would: a run that passes the limit all the same ends as it reaches it,
// storing nothing.
TEST_F(OptimaRunTest, ARunThatPassesTheLimitStoresNothing)
{
    vx::production::testing::setOptimaPlanLimit(6);
    model.setCut_Text(QStringLiteral("0"));
    model.setLen_Text(QStringLiteral("10"));
    model.setMin_stick_Text(QStringLiteral("0"));
    // 1.4 mm takes 1 mm of a bar of 10, so the bound is 47 / 8 -> 6 bars; the
    // search puts at most 7 on a bar, as the lengths read say (the longest
    // row, one of 2 mm, counts whole, the shorter ones with their decimals).
    piece("Report6", "A", 1.4, 45);
    piece("Report6", "A", 2, 1);
    work->execute(QStringLiteral("INSERT INTO Report (s0, a0) VALUES ('earlier', 5)"));
    list({{"A", true}});
    const OptimaRunResult r = Start_Optima(model, context, 0, 0);
    vx::production::testing::setOptimaPlanLimit(0);
    EXPECT_EQ(r.status, OptimaRunStatus::Failed);
    EXPECT_EQ(r.error, QStringLiteral("[109 6] A"));
    EXPECT_EQ(dump("SELECT s0, a0 FROM Report"), QStringList{"earlier|5"});
    EXPECT_EQ(dump("SELECT a6 FROM Report6"), (QStringList{"0", "0"}));
    EXPECT_EQ(messages(), QStringList{r.error});
}

// The counters are this run's: a run that cuts nothing shows no bars,
// whatever the run before it cut.
TEST_F(OptimaRunTest, EachRunStartsItsCountersAfresh)
{
    // Two pieces of 2900 mm leave 180 mm of a bar: scrap.
    piece("Report6", "A", 2900, 4);
    piece("Report6", "B", 1000, 2);
    list({{"A", true}});
    ASSERT_EQ(Start_Optima(model, context, 0, 0).status, OptimaRunStatus::Completed);
    ASSERT_GT(model.totals.Text2, 0);
    ASSERT_GT(model.totals.Text4, 0);
    list({{"B", true}});
    context.stockLength = [](const QString&) { return 0; };
    ASSERT_EQ(Start_Optima(model, context, 0, 0).status, OptimaRunStatus::Incomplete);
    const OptimaTotals& t = model.totals;
    EXPECT_EQ(t.Text1, 0);
    EXPECT_EQ(t.Text2, 0);
    EXPECT_EQ(t.Text3, 0);
    EXPECT_EQ(t.Text4, 0);
    EXPECT_EQ(t.Text5, 0);
    EXPECT_EQ(t.progressValue, 0);
}

TEST_F(OptimaRunTest, StopEndsTheWholeRunAndStoresNothing)
{
    piece("Report6", "P1", 3000, 4);
    piece("Report6", "P2", 3000, 4);
    work->execute(QStringLiteral("INSERT INTO Report (s0, a0) VALUES ('earlier', 5)"));
    list({{"P1", true}, {"P2", true}});
    int pumps = 0;
    context.pumpEvents = [&] {
        if (++pumps == 2) {
            EXPECT_TRUE(model.stopEnabled());
            EXPECT_FALSE(model.inputsEnabled());
            model.requestStop();
        }
    };
    const OptimaRunResult r = Start_Optima(model, context, 0, 0);
    EXPECT_EQ(r.status, OptimaRunStatus::Stopped);
    EXPECT_EQ(pumps, 2);
    EXPECT_FALSE(model.OptimaBusy());
    EXPECT_TRUE(model.inputsEnabled());
    EXPECT_EQ(dump("SELECT s0, a0 FROM Report"), QStringList{"earlier|5"});
    EXPECT_EQ(dump("SELECT a6 FROM Report6"), (QStringList{"0", "0"}));
    EXPECT_EQ(messages(), QStringList{"[104]"});
}

TEST_F(OptimaRunTest, ASecondStartDuringARunIsRefused)
{
    piece("Report6", "P1", 3000, 2);
    list({{"P1", true}});
    OptimaRunStatus inner = OptimaRunStatus::Completed;
    int pumps = 0;
    context.pumpEvents = [&] {
        if (++pumps == 1)
            inner = Start_Optima(model, context, 1, 2).status;
    };
    EXPECT_EQ(Start_Optima(model, context, 0, 0).status, OptimaRunStatus::Completed);
    EXPECT_EQ(inner, OptimaRunStatus::Refused);
    EXPECT_EQ(model.mode(), OptimaCutMode::Single);  // the refused start changed nothing
    EXPECT_EQ(dump("SELECT count(*) FROM Report"), QStringList{"2"});
    EXPECT_EQ(messages(), QStringList{"[105]"});
}

TEST_F(OptimaRunTest, AFailureStoringThePlanStoresNothing)
{
    piece("Report6", "F1", 2000, 3);
    piece("Report6", "ZZ", 1000, 1);
    work->execute(QStringLiteral("INSERT INTO Report (s0, a0) VALUES ('earlier', 5)"));
    work->execute(QStringLiteral("INSERT INTO Report0 (s0, a0, i8) VALUES ('old', 1, 7)"));
    list({{"F1", true}, {"ZZ", true}});
    const QStringList plan = dump("SELECT * FROM Report ORDER BY rowid");
    const QStringList plan0 = dump("SELECT * FROM Report0 ORDER BY rowid");
    const QStringList pieces = dump("SELECT * FROM Report6 ORDER BY rowid");
    int failed = 0;
    for (int n = 1; n < 100; ++n) {
        vx::db::failNthWrite(n);
        const OptimaRunResult r = Start_Optima(model, context, 0, 0);
        vx::db::failNthWrite(0);
        EXPECT_FALSE(model.OptimaBusy()) << n;
        if (r.status == OptimaRunStatus::Completed)
            break;
        ++failed;
        EXPECT_EQ(r.status, OptimaRunStatus::Failed) << n;
        EXPECT_EQ(dump("SELECT * FROM Report ORDER BY rowid"), plan) << n;
        EXPECT_EQ(dump("SELECT * FROM Report0 ORDER BY rowid"), plan0) << n;
        EXPECT_EQ(dump("SELECT * FROM Report6 ORDER BY rowid"), pieces) << n;
        EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Error Optima_l_Form  "))) << n;
    }
    EXPECT_GE(failed, 5);  // the delete, two bars, the pieces and the numbering
    EXPECT_EQ(dump("SELECT s0, i8 FROM Report ORDER BY rowid"), (QStringList{"F1|1", "F1|2", "ZZ|3"}));

    // Without a catalogue nothing is numbered, so nothing is stored.
    context.catalog = nullptr;
    EXPECT_EQ(Start_Optima(model, context, 0, 0).status, OptimaRunStatus::Failed);
    EXPECT_EQ(dump("SELECT s0, i8 FROM Report ORDER BY rowid"), (QStringList{"F1|1", "F1|2", "ZZ|3"}));
}

TEST_F(OptimaRunTest, ReinforcementBarLengths)
{
    store->execute(QStringLiteral("INSERT INTO nomen (nom_N, max_size) VALUES ('M1', 5800)"));
    struct Case {
        const char* name;
        QList<QPair<double, double>> remnants;  // razm, Col
        bool paired, useOffcuts, useStore;
        const char* code;
        int32_t length;
    } cases[] = {
        {"shortest remnant long enough", {{2.3, 2}, {2.5, 2}, {2.7, 2}}, false, true, false, "M1", 2500},
        {"x 1 passes over a single remnant", {{2.3, 2}, {2.5, 1}}, false, true, false, "M1", 5800},
        {"x 2 takes a single remnant", {{2.5, 1}}, true, true, false, "M1", 2500},
        {"exactly the total", {{2.4, 2}}, false, true, false, "M1", 2400},
        {"no item: the stock length", {}, false, true, false, "M9", 6000},
        {"store lengths not used", {{2.5, 2}}, false, false, false, "M1", 6000},
        {"store lengths used", {{2.5, 2}}, false, false, true, "M1", 5800},
    };
    for (const Case& c : cases) {
        store->execute(QStringLiteral("DELETE FROM razb_col"));
        for (const auto& [razm, col] : c.remnants)
            store->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('M1', ?, ?)"), {razm, col});
        EXPECT_EQ(reinforcementBarLength(store.get(), QString::fromLatin1(c.code), 2400, c.paired, c.useOffcuts,
                                         c.useStore, 6000),
                  c.length)
            << c.name;
    }
    EXPECT_EQ(reinforcementBarLength(nullptr, QStringLiteral("M1"), 2400, false, true, true, 6000), 6000);
}

TEST_F(OptimaRunTest, EachBarIsFollowedByTheReinforcementItsPiecesNeed)
{
    model.setCut_Text(QStringLiteral("12"));
    model.setUseOffcuts(true);
    context.metalByProfiles = true;
    store->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('M1', 2.3, 2), ('M1', 2.5, 2)"));
    piece("Report6", "P1", 2000, 1, QStringLiteral("A"), QStringLiteral("1/2/3/1/0/0/0/0/0/0/0"));
    piece("Report6", "P1", 1500, 1, QStringLiteral("B"), QStringLiteral("1/2/3/2/0/0/0/0/0/0/0"));
    // Typed or imported, without a side key: no reinforcement, the profile goes on.
    piece("Report6", "P1", 1000, 1, QStringLiteral("C"), QStringLiteral("9/9"));
    piece("Report6", "P1", 5000, 1, QStringLiteral("D"));
    piece("Report6", "M1", 1188, 1, QStringLiteral("1/2/3/1"), {}, 1);
    piece("Report6", "M1", 1188, 1, QStringLiteral("1/2/3/2"), {}, 1);
    list({{"P1", true}, {"M1", true}});

    const OptimaRunResult r = Start_Optima(model, context, 0, 0);
    ASSERT_EQ(r.status, OptimaRunStatus::Completed) << r.error.toStdString();
    EXPECT_TRUE(r.skipped.isEmpty());
    // 5012 takes a bar alone (988 left) and needs no reinforcement; 2012 +
    // 1512 + 1012 leave 1464. Their reinforcement, 2 x (1188 + 12) = 2400,
    // takes the 2.5 m remnant, not the 2.3 m one.
    EXPECT_EQ(dump("SELECT s0, a3, a0, A1, m0, s14 FROM Report ORDER BY rowid"),
              (QStringList{"P1|6000|988|1|5000mm/90/45(D);  |",
                           "P1|6000|1464|3|2000mm/90/45(A);  1500mm/90/45(B);  1000mm/90/45(C);  |",
                           "M1|2500|100|2|1188mm/90/45(1/2/3/1);  1188mm/90/45(1/2/3/2);  |"}));
    // The reinforcement rows are not cut themselves.
    EXPECT_EQ(dump("SELECT s3, a6 FROM Report6 WHERE a18 = 1 ORDER BY rowid"), (QStringList{"1/2/3/1|0", "1/2/3/2|0"}));
    EXPECT_EQ(dump("SELECT count(*) FROM Report6 WHERE a18 = 0 AND a6 <> 0"), QStringList{"0"});
}

// The pieces gathered from a bill of materials, filled and cut in both modes.
TEST_F(OptimaRunTest, GatheredPiecesCutInBothModes)
{
    vx::db::Database& w = *work;
    auto side = [&w](const char* s3, double metres, double count, double pair) {
        w.execute(QStringLiteral("INSERT INTO Report1 (s0, s2, s3, a0, A1, A2, A5, a23) VALUES "
                                 "('P1', 'line', ?, ?, 45, 45, ?, ?)"),
                  {QString::fromLatin1(s3), metres, count, pair});
    };
    side("1/1/1/L", 1.2, 2, 5);   // a pair row: cut two at a time
    side("1/1/1/T", 2.4, 1, 0);
    side("1/1/1/B", 2.4, 1, 0);
    side("1/1/1/M", 1.75, 3, 0);
    const PieceFillResult filled = fillPieces(w, {}, [](const QString&) { return false; });
    ASSERT_TRUE(filled.ok) << filled.error.toStdString();
    list({{"P1", true}});

    ASSERT_EQ(Start_Optima(model, context, 1, 1).status, OptimaRunStatus::Completed);
    // x 1 on 6010 of room: 2410 + 1760 + 1760 = 5930 beats 2410 + 2410 (4820)
    // and leaves 70 after the last cut; 2410 + 1760 leave 1830.
    EXPECT_EQ(dump("SELECT s0, a3, a0, A1 FROM Report ORDER BY rowid"),
              (QStringList{"P1|6000|70|3", "P1|6000|1830|2"}));
    ASSERT_EQ(Start_Optima(model, context, 1, 2).status, OptimaRunStatus::Completed);
    // x 2: the two pairs of 1200 on one pair of bars: 1210 + 1210 leave 3580
    // (a pair row of one side has no second position).
    EXPECT_EQ(dump("SELECT s0, a3, a0, A1, m0 FROM Report0 ORDER BY rowid"),
              (QStringList{"P1|6000|3580|2|1200mm/45/45(1/1/1/L)();  1200mm/45/45(1/1/1/L)();  "}));
    EXPECT_EQ(dump("SELECT count(*) FROM Report"), QStringList{"2"});
}

// Seeded random orders: each piece on exactly one bar, no bar overfull, every
// count used up, and the same order gives the same plan.
TEST_F(OptimaRunTest, RandomOrdersGiveCompleteRepeatablePlans)
{
    for (quint32 seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        work->execute(QStringLiteral("DELETE FROM Report6"));
        std::map<QString, std::map<int, int>> ordered;  // profile -> length -> count
        QList<QPair<QString, bool>> entries;
        for (int p = 0; p < 3; ++p) {
            const QString code = QStringLiteral("R%1").arg(p);
            entries.append({code, true});
            const int rows = 1 + int(random.bounded(12));
            for (int i = 0; i < rows; ++i) {
                const int length = 200 + int(random.bounded(2800));
                const int count = 1 + int(random.bounded(4));
                piece("Report6", code, length, count);
                ordered[code][length] += count;
            }
        }
        list(entries);
        ASSERT_EQ(Start_Optima(model, context, 0, 0).status, OptimaRunStatus::Completed);
        const QStringList first = dump("SELECT s0, a3, a0, A1, m0 FROM Report ORDER BY rowid");
        std::map<QString, std::map<int, int>> cut;
        static const QRegularExpression entry(QStringLiteral("(\\d+)mm/"));
        for (const QString& row : first) {
            const QStringList cells = row.split(u'|');
            int used = 0, pieces = 0;
            for (auto it = entry.globalMatch(cells[4]); it.hasNext();) {
                const int length = it.next().captured(1).toInt();
                ++cut[cells[0]][length];
                used += length + 10;
                ++pieces;
            }
            EXPECT_LE(used, cells[1].toInt() + 10) << row.toStdString();
            EXPECT_EQ(pieces, cells[3].toInt());
        }
        EXPECT_EQ(cut, ordered);
        EXPECT_EQ(dump("SELECT count(*) FROM Report6 WHERE a6 <> 0"), QStringList{"0"});
        ASSERT_EQ(Start_Optima(model, context, 0, 0).status, OptimaRunStatus::Completed);
        EXPECT_EQ(dump("SELECT s0, a3, a0, A1, m0 FROM Report ORDER BY rowid"), first);
    }
}

}  // namespace optima_run_test
