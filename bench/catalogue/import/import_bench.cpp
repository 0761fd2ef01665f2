// The catalogue import: choosing a 20 MB source (copy, check, list),
// importing 1,000 accessories, a standard that brings 40 profiles and 200
// accessories, and a standard of 60,000 wing leaves (its walk alone and its
// whole import).

#include "catalogue/import/import_controller.h"
#include "catalogue/import/standard_walk.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/ui/scripted_dialogs.h"
#include "support/quick.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

using namespace vx::catalogue;

// Member order matters, because the controller is handed pointers to state and dialogs. Members
// are destroyed in reverse, so the controller goes first, then dialogs and state with its open
// catalogue, and the temporary folder last, after the databases in it have been let go.
struct Import {
    QTemporaryDir dir;
    vx::common::ProgramState state;
    vx::ui::ScriptedDialogs dialogs;
    QString source;
    QString emptyCatalogue;
    std::unique_ptr<ImportController> controller;
    // Raised before use, so the constructor opens Vexlan1.mdb and the first timed round of an
    // import opens Vexlan2.mdb. A new name is needed each time because QFile::copy does not
    // overwrite an existing file.
    int round = 0;

    Import()
    {
        source = dir.filePath(QStringLiteral("Source.mdb"));
        emptyCatalogue = dir.filePath(QStringLiteral("Empty.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, source);
        // Kept only as a template: each round copies this file instead of building the table
        // structure again.
        vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, emptyCatalogue);
        freshCatalogue();
        ImportServices s;
        s.state = &state;
        // The log drops its messages and every language text becomes its own number, so the import
        // runs without a log or language table.
        s.log = [](const QString&, int) {};
        s.langText = [](const QString&, int n) { return QString::number(n); };
        s.dialogs = &dialogs;
        s.tempRoot = dir.path();
        controller = std::make_unique<ImportController>(s);
    }
    // The open catalogue empty again (a copy of the empty one).
    void freshCatalogue()
    {
        // The old database is let go before the path changes, so state does not pair the previous
        // round's database with the new file.
        state.CatalogDb.reset();
        state.CatalogDbPath = dir.filePath(QStringLiteral("Vexlan%1.mdb").arg(++round));
        QFile::copy(emptyCatalogue, state.CatalogDbPath);
        state.CatalogDb = vx::db::Database::open(state.CatalogDbPath);
    }
    // Opens the source by itself, runs f inside one transaction and closes the file on return.
    // Thousands of inserts then cost one commit, and the rows are on disk before openSource reads
    // the file.
    void edit(const std::function<void(vx::db::Database&)>& f)
    {
        auto db = vx::db::Database::open(source);
        auto t = db->transaction();
        f(*db);
        t.commit();
    }
    // The entries of selected and items go by the same index, so LoadOlddb or openSource has to
    // fill the list before this is called.
    void chooseAll()
    {
        for (qsizetype i = 0; i < controller->selected.size(); ++i)
            controller->selected[i] = true;
    }
};

// About 20 MB of accessories.
const int kSourceRows = vx::bench::size(25000, 500);

// Only openSource is timed; filling the source and starting the controller happen before the loop.
void BM_ChooseTwentyMegabyteSource(benchmark::State& st)
{
    Import imp;
    imp.edit([](vx::db::Database& db) {
        // Each row carries this text twice: cut to 255 characters in the comment column and whole,
        // at 400, in Variables. That is 655 characters of filler a row, or about 16.4 million
        // characters for 25,000 rows.
        const QString comment(400, u'c');
        for (int i = 0; i < kSourceRows; ++i)
            db.execute(QStringLiteral("INSERT INTO Accessories (Id, Name, Price, comment, Variables) VALUES (?, ?, 1, ?, ?)"),
                       {QStringLiteral("BA%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Bench accessory"),
                        comment.left(255), comment});
    });
    // Read after edit has returned, so the committed rows count towards the reported size.
    st.counters["MB"] = double(QFileInfo(imp.source).size()) / (1024.0 * 1024.0);
    imp.controller->start(5, {});
    for (auto _ : st) {
        // Tests for too few items instead of an exact count, because the source starts as a demo
        // catalogue and may list accessories besides the ones inserted here.
        if (!imp.controller->openSource(imp.source) || imp.controller->items.size() < kSourceRows)
            st.SkipWithError("the source was not listed");
    }
}
BENCHMARK(BM_ChooseTwentyMegabyteSource)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

// Times CommImport_Click alone. The fresh catalogue, the reloaded list and the marks are made
// while the clock is paused, so each round imports the same rows into an empty catalogue.
void BM_ImportThousandAccessories(benchmark::State& st)
{
    Import imp;
    imp.edit([](vx::db::Database& db) {
        // Odd rows get the group PVC and even rows a null string, so both kinds of Brak_group go
        // through the import in equal numbers.
        for (int i = 0, n = vx::bench::size(1000, 50); i < n; ++i)
            db.execute(QStringLiteral("INSERT INTO Accessories (Id, Name, Price, Brak_group) VALUES (?, 'Bench', 1, ?)"),
                       {QStringLiteral("BA%1").arg(i, 4, 10, QLatin1Char('0')), i % 2 ? QStringLiteral("PVC") : QString()});
    });
    imp.controller->start(5, {});
    imp.controller->openSource(imp.source);
    for (auto _ : st) {
        st.PauseTiming();
        imp.freshCatalogue();
        // The list is loaded after the catalogue has been swapped and before the marks are set,
        // since chooseAll works on whatever list is present.
        imp.controller->LoadOlddb();
        imp.chooseAll();
        st.ResumeTiming();
        imp.controller->CommImport_Click();
        st.PauseTiming();
        // The catalogue was empty before the import, so its row count must equal the length of the
        // list, including accessories the demo source had already.
        if (imp.state.CatalogDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Accessories")).toInt()
            != imp.controller->items.size())
            st.SkipWithError("not every accessory landed");
        st.ResumeTiming();
    }
}
BENCHMARK(BM_ImportThousandAccessories)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(5));

// Times the import of one standard into a fresh catalogue each round;
// `brought` says whether the catalogue then holds what the standard names.
void timeStandardImport(benchmark::State& st, Import& imp, const QString& name,
                        const std::function<bool(vx::db::Database&)>& brought)
{
    imp.controller->start(1, {});
    imp.controller->openSource(imp.source);
    for (auto _ : st) {
        st.PauseTiming();
        imp.freshCatalogue();
        imp.controller->LoadOlddb();
        // Looked up again each round because LoadOlddb has just run; indexOf gives -1 when the
        // name is missing.
        const qsizetype i = imp.controller->items.indexOf(name);
        if (i < 0) {
            st.SkipWithError("the standard is not listed");
            // SkipWithError does not leave the loop by itself; without the break the next line
            // would index selected with -1.
            break;
        }
        // Only the standard is marked. Its profiles and accessories must arrive because its rule
        // text names them, which is what brought checks afterwards.
        imp.controller->selected[i] = true;
        st.ResumeTiming();
        imp.controller->CommImport_Click();
        st.PauseTiming();
        if (!brought(*imp.state.CatalogDb))
            st.SkipWithError("the standard did not bring its records");
        st.ResumeTiming();
    }
}

void BM_ImportStandardWithItsRecords(benchmark::State& st)
{
    Import imp;
    imp.edit([](vx::db::Database& db) {
        QStringList profiles;
        for (int i = 0; i < 40; ++i) {
            const QString id = QStringLiteral("BP%1").arg(i, 2, 10, QLatin1Char('0'));
            // Spreads the 40 ids over three tables: 14 in Frame, 13 in wing and 13 in Beam. The
            // name goes in through arg because a bound parameter cannot stand for a table.
            const char* table = i % 3 == 0 ? "Frame" : i % 3 == 1 ? "wing" : "Beam";
            db.execute(QStringLiteral("INSERT INTO %1 (Id, Brak_group) VALUES (?, 'PVC')").arg(QLatin1String(table)), {id});
            // The rule text names BP00(WHITE) while the table row is plain BP00, so the full count
            // is reached only if the import finds profiles without the colour in brackets.
            profiles << id + QStringLiteral("(WHITE)");
        }
        QString lines;
        for (int i = 0; i < 200; ++i) {
            const QString id = QStringLiteral("BS%1").arg(i, 3, 10, QLatin1Char('0'));
            db.execute(QStringLiteral("INSERT INTO Accessories (Id, Price, Brak_group) VALUES (?, 1, 'STEEL')"), {id});
            lines += QStringLiteral("\r\n") + id + QStringLiteral("=2*(L+H)/1000");
        }
        // Puts the profiles, joined by semicolons, in section D0B0 and the accessory lines, such
        // as BS007=2*(L+H)/1000, in section D2B0, both inside B0.
        const QString rules = QStringLiteral("\r\n<B0>\r\n<D0B0>") + profiles.join(u';') + QStringLiteral("</D0B0>\r\n<D2B0>")
            + lines + QStringLiteral("\x0b</D2B0></B0>");
        db.execute(QStringLiteral("INSERT INTO Standart (Name, Corrections) VALUES ('BENCH', ?)"), {rules});
    });
    // The counts are exact because the catalogue starts empty: a missing record fails the check,
    // and so does an extra one from the demo source.
    timeStandardImport(st, imp, QStringLiteral("BENCH"), [](vx::db::Database& cat) {
        const int profiles = cat.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Frame) + (SELECT COUNT(*) FROM wing) + (SELECT COUNT(*) FROM Beam)")).toInt();
        return profiles == 40 && cat.scalar(QStringLiteral("SELECT COUNT(*) FROM Accessories")).toInt() == 200;
    });
}
BENCHMARK(BM_ImportStandardWithItsRecords)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(10));

// A standard of 60,000 sash leaves, each naming two profiles and an
// accessory line, one in ten a kit (which the source lacks) as well.
const int kLeaves = vx::bench::size(60000, 600);  // a multiple of ten

// Writes a B0 block naming the frame BF1, then one B1 block around all the leaves. Leaves are
// numbered from 0, so their tags run C0B1, C1B1 and so on.
QString manyLeavesRules()
{
    QString rules = QStringLiteral("\r\n<B0>\r\n<D0B0>BF1</D0B0></B0>\r\n<B1>");
    for (int i = 0; i < kLeaves; ++i) {
        const QString leaf = QStringLiteral("C%1B1").arg(i);
        // Leaf 3 opens C3B1 and holds D0C3B1 with the two profiles and D2C3B1 with the accessory
        // line. The character after \x0b must not be a hex digit, or it would be read as part of
        // the escape; M is not one.
        rules += u'<' + leaf + QStringLiteral("><D0") + leaf + QStringLiteral(">BW1;BW2(WHITE)</D0") + leaf
            + QStringLiteral("><D2") + leaf + QStringLiteral(">\r\nBA1=2*H/1000\x0bMILL=1</D2") + leaf + u'>';
        if (i % 10 == 0)
            rules += QStringLiteral("<D1") + leaf + QStringLiteral(">BK1</D1") + leaf + u'>';
        rules += QStringLiteral("</") + leaf + QStringLiteral(">\r\n");
    }
    return rules + QStringLiteral("</B1>");
}

void BM_WalkSixtyThousandLeaves(benchmark::State& st)
{
    const QString rules = manyLeavesRules();
    // QString counts UTF-16 units of two bytes, so this is the size in memory.
    st.counters["MB"] = double(rules.size()) * 2.0 / (1024.0 * 1024.0);
    for (auto _ : st) {
        const QList<StandardSection> sections = standardSections(rules);
        // One section for D0B0, two for each leaf and one more for every tenth leaf: 1 + 120,000 +
        // 6,000 = 126,001 at full size. The division is exact only while kLeaves is a multiple of
        // ten.
        if (sections.size() != 1 + 2 * kLeaves + kLeaves / 10)
            st.SkipWithError("the walk missed sections");
        benchmark::DoNotOptimize(sections.data());
    }
}
BENCHMARK(BM_WalkSixtyThousandLeaves)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportSixtyThousandLeafStandard(benchmark::State& st)
{
    Import imp;
    imp.edit([](vx::db::Database& db) {
        db.execute(QStringLiteral("INSERT INTO Frame (Id) VALUES ('BF1')"));
        db.execute(QStringLiteral("INSERT INTO wing (Id) VALUES ('BW1')"));
        db.execute(QStringLiteral("INSERT INTO wing (Id) VALUES ('BW2')"));
        db.execute(QStringLiteral("INSERT INTO Accessories (Id, Price) VALUES ('BA1', 1)"));
        db.execute(QStringLiteral("INSERT INTO Standart (Name, Corrections) VALUES ('LEAVES', ?)"), {manyLeavesRules()});
    });
    // The leaves name BW1, BW2 and BA1 thousands of times, yet the catalogue must end with two
    // wings and one accessory, so repeated names may not add rows.
    timeStandardImport(st, imp, QStringLiteral("LEAVES"), [](vx::db::Database& cat) {
        return cat.scalar(QStringLiteral("SELECT COUNT(*) FROM wing")).toInt() == 2
            && cat.scalar(QStringLiteral("SELECT COUNT(*) FROM Accessories")).toInt() == 1;
    });
}
BENCHMARK(BM_ImportSixtyThousandLeafStandard)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // The application object exists before any benchmark opens a database, and Initialize takes
    // its own flags out of argv before the run starts.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
