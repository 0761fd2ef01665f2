// The assembly writers. The sheets Ass and Assaccs over the report tables
// of the stored 100-module offer, written and saved as .xlsx (their share of
// the 1 s that Spec, Glass, Ass and Assaccs have together). The assembly
// document of 500 kits in 150 groups, each under its strip, written and
// saved: target 1 s as .docx and as .odt.

#include "common/office/office_output.h"
#include "common/program_state.h"
#include "database/structure_source.h"
#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "pricing/materials/report_tables.h"
#include "pricing/prices/module_price.h"
#include "reports/material_sheets/assembly/assembly_document.h"
#include "reports/material_sheets/assembly/assembly_sheets.h"
#include "support/priced_offer.h"
#include "support/quick.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace vx::bench::assembly {

using vx::reports::ReportRun;
using vx::reports::SheetPos;
using vx::reports::WriterResult;

QString benchText(const QString& form, int n)
{
    return form + QString::number(n);
}

void assemblySheets(benchmark::State& state)
{
    PricedModules m;
    StoredOffer stored(m);
    if (!stored.ok) {
        state.SkipWithError("the offer could not be stored");
        return;
    }
    // The report tables of the whole offer, as the report run leaves them.
    vx::pricing::Clear_Report_Tables(*m.work, m.state, m.log);
    for (int32_t id = 1; id <= stored.windows; ++id) {
        if (!vx::model::Modul_open(stored.storage, stored.session, StoredOffer::OfferId, id)) {
            state.SkipWithError("a module could not be opened");
            return;
        }
        vx::model::loadWorkingTable(*m.work, m.c);
        m.recalculate(stored.session.record.shape.width, stored.session.record.shape.height);
        if (!vx::pricing::fillReportTables(m.ctx, stored.session.record, false).ok) {
            state.SkipWithError("the report tables could not be filled");
            return;
        }
    }
    vx::common::ProgramState programState;
    vx::common::OfficeContext office;
    office.programFolder = m.dir.path();
    office.reportsFolder = m.dir.filePath(QStringLiteral("Reports"));
    office.openResults = false;
    ReportRun run;
    run.office = &office;
    run.workDb = m.work.get();
    run.langText = &benchText;
    run.ReportTitle = QStringLiteral("1");
    run.byModuleArg = -1;
    int rows = 0;
    for (auto _ : state) {
        run.reset();
        vx::common::SheetOpenTemplate(office, office.ReportBook, 0);
        SheetPos& ass = run.pos(QStringLiteral("Ass"));
        SheetPos& accs = run.pos(QStringLiteral("Assaccs"));
        if (vx::reports::Print_SpecifikaciaAssembly(run, ass, programState).status != WriterResult::Status::Written ||
            vx::reports::Print_SpecifikaciaKit(run, accs).status != WriterResult::Status::Written) {
            state.SkipWithError("a sheet failed");
            break;
        }
        run.keep(QStringLiteral("Ass"));
        run.keep(QStringLiteral("Assaccs"));
        vx::common::SheetDeleteSheets(office, office.ReportBook, run.keepList());
        vx::common::LeaveWorkbookOpen(office, office.ReportBook, QStringLiteral("Report"));
        rows = ass.row + accs.row;
    }
    state.counters["modules"] = stored.windows;
    state.counters["Report5 rows"] = m.work->scalar(QStringLiteral("SELECT COUNT(*) FROM Report5")).toInt();
    state.counters["sheet rows"] = rows;
}
BENCHMARK(assemblySheets)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

// 500 kits in 150 groups (50 groups of 4 parts of a composite kit, 100
// plain groups of 3), over 100 modules.
void assemblyDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString workPath = dir.filePath(QStringLiteral("Zova2017.mdb"));
    vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
    auto work = vx::db::Database::open(workPath);
    const int groups = vx::bench::size(150, 6);
    const char* const strips[] = {"1;3", "2", "1;16;3", "4;5;0;12"};
    int kits = 0;
    {
        auto t = work->transaction();
        for (int g = 0; g < groups; ++g) {
            const bool composite = g % 3 == 0;
            const int parts = composite ? 4 : 3;
            for (int k = 1; k <= parts; ++k, ++kits) {
                work->execute(QStringLiteral("INSERT INTO Report2 (s0, s1, s2, s3, s9, s12, s13, s14, a0, a3, a6, a13, a14) "
                                             "VALUES (?, ?, 'n', ?, ?, ?, ?, ?, 1, 1, 1, ?, ?)"),
                              {QStringLiteral("KIT-%1-%2").arg(g).arg(k), QStringLiteral("L=800; H=1400"),
                               QStringLiteral("1/%1/%2").arg(g % 100 + 1).arg(k), QString::fromLatin1(strips[g % 4]),
                               k == 1 ? QStringLiteral("\r\nleft hand") : QString(),
                               composite ? QStringLiteral("SET-%1").arg(g) : QString(),
                               QStringLiteral("1/%1").arg(g % 100 + 1), g / 100 + 1, k});
            }
        }
        t.commit();
    }
    vx::common::OfficeContext office;
    office.CurOfficeKind = int16_t(state.range(0));
    office.programFolder = dir.path();
    office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
    office.openResults = false;
    ReportRun run;
    run.office = &office;
    run.workDb = work.get();
    run.langText = &benchText;
    run.ReportTitle = QStringLiteral("1");
    for (auto _ : state) {
        QString path;
        if (vx::reports::Print_SpecifikaciaKitDiap(run, 1, &path).status != WriterResult::Status::Written ||
            path.isEmpty()) {
            state.SkipWithError("the document failed");
            break;
        }
    }
    state.counters["kits"] = kits;
    state.counters["groups"] = groups;
}
// 1: .docx, 0: .odt.
BENCHMARK(assemblyDocument)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

}  // namespace vx::bench::assembly
