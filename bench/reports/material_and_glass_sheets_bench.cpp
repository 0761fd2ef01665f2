// The Spec (materials by position) and Glass sheets with the .asc glass-cutting file, and
// the production line's material files, over the report tables of the
// benchmarks' stored offer (100 windows). Targets on the optimised build:
// the two sheets with the .asc file within 1 s, the line's files within
// 200 ms.

#include "common/office/office_output.h"
#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "pricing/materials/report_tables.h"
#include "pricing/prices/module_price.h"
#include "reports/material_sheets/autoline_files.h"
#include "reports/material_sheets/glass_sheet.h"
#include "reports/material_sheets/sheet_writer_host.h"
#include "reports/material_sheets/specification_sheet.h"
#include "support/priced_offer.h"
#include "support/quick.h"

#include <QDir>

#include <benchmark/benchmark.h>

namespace spec_bench {

using namespace vx::reports;

// Stands in for the workstation around the sheet writers: codes and names pass through without
// substitution, and settings come back as their defaults except for the export keys.
class Host : public SheetWriterHost {
public:
    explicit Host(const QString& folder) : folder(folder) {}
    QString substitutionId(const QString& code, int16_t) override { return code; }
    QString substitutionName(const QString&, int16_t, const QString& name) override { return name; }
    QVariant statusSetting(const QString& key, const QVariant& def) override
    {
        // Glass export is switched on here, since the benchmark also checks for the .asc file.
        if (key == QLatin1String("ExportGlasses"))
            return QStringLiteral("1");
        // Both exports share one folder, the one given to the constructor.
        if (key == QLatin1String("Optimizations Path") || key == QLatin1String("ExportAutoLineDir"))
            return folder;
        return def;
    }
    // Only codes below 5000 count as errors: 4999 raises the count, 5000 does not.
    void log(const QString&, int32_t code) override { errors += code < 5000 ? 1 : 0; }
    QString useRawMaterials() const override { return QStringLiteral("0"); }
    QString programFolder() const override { return folder; }
    QChar decimalSeparator() const override { return QLatin1Char('.'); }
    QString codePage() const override { return QStringLiteral("windows-1251"); }

    QString folder;
    int errors = 0;
};

// The offer's bill of materials in the report tables, as a report run leaves it.
struct ReportedOffer {
    vx::bench::PricedModules m;
    // Built from m, so it has to be declared after it.
    vx::bench::StoredOffer stored{m};
    bool ok = false;

    // Opens, recalculates and fills one module after another, then prices all of them in a single
    // pass. Any failure returns with ok still false.
    ReportedOffer()
    {
        if (!stored.ok || !vx::pricing::Clear_Report_Tables(*m.work, m.state, m.log))
            return;
        for (int32_t id = 1; id <= stored.windows; ++id) {
            if (!vx::model::Modul_open(stored.storage, stored.session, vx::bench::StoredOffer::OfferId, id))
                return;
            // Modul_open changes the session; the rows in m.c are those of the previous module
            // until this load, so it has to precede the recalculation.
            vx::model::loadWorkingTable(*m.work, m.c);
            m.recalculate(stored.session.record.shape.width, stored.session.record.shape.height);
            if (!vx::pricing::fillReportTables(m.ctx, stored.session.record, false).ok)
                return;
        }
        ok = vx::pricing::priceReportTables(m.ctx).ok;
    }
    // For queries that yield a single number, such as a count.
    int rows(const char* sql) { return m.work->scalar(QLatin1String(sql)).toInt(); }
};

void specificationAndGlassSheets(benchmark::State& state)
{
    // Prepared ahead of the loop, so filling and pricing the tables is not measured.
    ReportedOffer offer;
    if (!offer.ok) {
        state.SkipWithError("the offer could not be reported");
        return;
    }
    const QString cut = offer.m.dir.filePath(QStringLiteral("Optimizations"));
    // The folder is created before the glass sheet is asked to write its .asc file into it.
    QDir().mkpath(cut);
    Host host(cut);
    vx::common::OfficeContext office;
    office.programFolder = offer.m.dir.path();
    int lines = 0;
    for (auto _ : state) {
        // Nothing is paused, so the measured time includes opening the template and closing the
        // workbook as well as both sheets.
        vx::common::SheetOpenTemplate(office, office.ReportBook, 0);
        ReportRun run;
        run.office = &office;
        run.workDb = offer.m.work.get();
        run.offersDb = offer.stored.offers.get();
        run.langText = vx::bench::langText;
        run.ReportTitle = QStringLiteral("1");
        run.reset();
        SheetPos materialsByPosition, glass;
        // The glass sheet is attempted only when the first sheet was written, since && stops at
        // the first failure.
        const bool written = Print_Specifikacia(run, materialsByPosition, host).status == WriterResult::Status::Written &&
                             Show_Glasses(run, glass, host).status == WriterResult::Status::Written;
        // Closed before the result is checked, so the workbook is also closed when the loop is
        // left through the error branch.
        vx::common::DocClose(office.ReportBook);
        // The expected file name matches the report title "1" set above.
        if (!written || host.errors != 0 || !QFile::exists(cut + QStringLiteral("/1.asc"))) {
            state.SkipWithError("the sheets or the .asc file were not written whole");
            break;
        }
        lines = materialsByPosition.row + glass.row;
    }
    state.counters["sheet rows"] = lines;
    // Counted after the loop and so not measured; only the Report7 rows with a11 equal to 1 are
    // taken.
    state.counters["Report7 panes"] = offer.rows("SELECT COUNT(*) FROM Report7 WHERE a11 = 1");
}
BENCHMARK(specificationAndGlassSheets)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

void productionLineFiles(benchmark::State& state)
{
    ReportedOffer offer;
    if (!offer.ok) {
        state.SkipWithError("the offer could not be reported");
        return;
    }
    const QString folder = offer.m.dir.filePath(QStringLiteral("Export"));
    Host host(folder);
    int files = 0;
    for (auto _ : state) {
        // The text callback returns each number as its own digits, so no language texts are loaded
        // for the files.
        const AutoLineResult r = ExportAutoLineFiles(*offer.m.work, QStringLiteral("1"), 0,
                                                     [](int n) { return QString::number(n); }, host);
        if (!r.ok || host.errors != 0) {
            state.SkipWithError("the files were not written");
            break;
        }
        // Overwritten in each iteration, so the counter shows the files of the last one.
        files = int(r.written.size());
    }
    state.counters["files"] = files;
    state.counters["groups"] = offer.rows("SELECT COUNT(*) FROM Report1");
}
BENCHMARK(productionLineFiles)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(10));

}  // namespace spec_bench
