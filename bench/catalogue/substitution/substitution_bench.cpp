// 100,000 substitution look-ups (ids and names, hits and misses) over a
// table of 10,000 rows: the report writers ask once per article row. Goal:
// 100,000 look-ups in at most 100 ms.

#include "catalogue/substitution/substitution_lookup.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_SubstitutionLookups100k(benchmark::State& bs)
{
    QTemporaryDir dir;
    vx::common::ProgramState st;
    st.CatalogDbPath = dir.filePath(QStringLiteral("Vexlan.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, st.CatalogDbPath);
    st.CatalogDb = vx::db::Database::open(st.CatalogDbPath);
    {
        vx::db::Transaction t = st.CatalogDb->transaction();
        // Clears the demo rows, so the table holds exactly the 10,000 written below.
        st.CatalogDb->execute(QStringLiteral("DELETE FROM substitution_id"));
        for (int i = 0; i < 10000; ++i)
            st.CatalogDb->execute(QStringLiteral("INSERT INTO substitution_id VALUES (?, ?, ?)"),
                                  {QStringLiteral("ART-%1(W/%2)").arg(i).arg(i % 7), QStringLiteral(" R%1 ").arg(i),
                                   QStringLiteral("Name %1").arg(i)});
        t.commit();
    }
    // Comes after the commit and before the first look-up, so the look-ups work on the new rows.
    vx::catalogue::reopenSubstitutionRs(st);
    QStringList ids;
    // Stored suffixes run from 0 to 6, so adding 7 for odd i can never match: i = 1 asks for
    // art-13(w/13). Even i match apart from case: i = 2 asks for art-26(w/5), stored as
    // ART-26(W/5). From i = 770 on the number passes 9,999, and even entries miss too.
    for (int i = 0; i < 1000; ++i)  // every other one is missing
        ids << QStringLiteral("art-%1(w/%2)").arg(i * 13).arg((i * 13) % 7 + (i % 2) * 7);
    const QString name = QStringLiteral("given");
    for (auto _ : bs) {
        qsizetype total = 0;
        // Two look-ups a pass make 100,000; the 1,000 ids come round 50 times.
        for (int n = 0; n < 50000; ++n) {
            const QString& id = ids.at(n % ids.size());
            // Adding up the lengths uses every result, so the calls cannot be dropped as dead
            // code.
            total += vx::catalogue::GetSubstitutionID(st, id, 1).size();
            total += vx::catalogue::GetSubstitutionName(st, id, 1, name).size();
        }
        benchmark::DoNotOptimize(total);
    }
    bs.SetLabel("100,000 look-ups per iteration; goal <= 100 ms");
}
BENCHMARK(BM_SubstitutionLookups100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
