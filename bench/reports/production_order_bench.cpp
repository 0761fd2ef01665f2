// The production order's own steps over the benchmarks' stored offer of 100
// windows: the window's tree, the recalculation pass with the production
// dates, the materials sheet with the store documents and the lock of every
// module, the saw-centre scan and the window loaded again. The optimisation
// passes are excluded, and with them the plan files, plan documents and saw
// job files, which write what the passes cut. Target: 4 s on the optimised
// build; on a loaded machine the CPU time is the figure to judge.

#include "common/common_fixture.h"  // header-only helpers: the error log and language tables
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "database/structure_source.h"
#include "model/module_marks.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "reports/gen_report_host.h"
#include "reports/windows/production_order_model.h"
#include "reports/windows/production_order_store.h"
#include "support/quick.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

namespace production_order_bench {

using namespace vx;

// The order's steps as the shell runs them, over the stored offer; the
// optimisation passes answer at once.
class OrderBenchHost : public reports::ProductionOrderHost {
public:
    // The recalculation host m_run works on the same modules and offer as this class, so a module
    // it opens is also the one reported by openOfferId and openModulId. The references passed in
    // are not owned and must outlive the host.
    OrderBenchHost(bench::PricedModules& m, bench::StoredOffer& o, common::MessageLog& log, db::Database& store)
        : m_m(m), m_o(o), m_log(log), m_store(store), m_run(m, o)
    {
        m_run.showMakeDates = 1;
        office.reportsFolder = m.dir.filePath(QStringLiteral("Reports"));
        QDir().mkpath(office.reportsFolder);
        office.openResults = false;
    }

    // Every question is answered with yes, so the order runs through without a dialog.
    int ask(const QString&, int, int) override { return ui::vbYes; }
    // Messages are counted and their text dropped; the benchmark treats a count above zero as a
    // failed order.
    void logMessage(const QString&, int32_t) override { ++errors; }
    void logEvent(const QString&) override {}
    void blockInput(bool) override {}
    int32_t openOfferId() const override { return m_o.session.record.Offerta_id; }
    int32_t openModulId() const override { return m_o.session.record.Modul_id; }
    bool openModuleLocked() const override { return m_o.session.record.locked(); }
    bool Modul_save() override { return m_run.Modul_save(); }
    // Hands the selection to Gen_Report on m_run. The start and period given by the order window
    // are passed through unchanged, which brings the production dates into the pass.
    reports::GenReportResult recalculate(const QString& selection, const QString& start,
                                         const QString& period) override
    {
        reports::GenReportOptions options;
        options.ReportKind = 1;
        options.restore = -1;
        options.start = start;
        options.period = period;
        return reports::Gen_Report(m_run, selection, options);
    }
    bool robotModulFound() const override { return false; }
    // Accepts the optimisation window at once; together with the Completed answer of
    // runOptimisation it lets the order go on to the materials without cutting anything.
    bool showOptimisation() override { return true; }
    reports::OrderPassStatus runOptimisation(int) override { return reports::OrderPassStatus::Completed; }
    // Builds the materials sheet in a workbook of its own: a template is opened, the sheet is
    // printed with its store documents, the unused sheets are deleted, and the saved file is
    // thrown away. Only the result goes back to the order.
    reports::MaterialsResult printMaterials(const QString& selection, const QString& title, bool storeDocuments) override
    {
        reports::ReportRun run;
        run.office = &office;
        run.workDb = m_m.work.get();
        run.offersDb = m_o.offers.get();
        run.langText = &bench::langText;
        // The title, the caption and the tick are set after the reset, so it cannot wipe them.
        run.reset();
        run.ReportTitle = selection;
        run.callerKind = 1;
        run.captions.insert(QStringLiteral("Check1(6)"), title);
        // The store documents are asked for by a ticked box and not by an argument of the print
        // call, so the flag has to be translated here.
        if (storeDocuments)
            run.ticked.insert(QStringLiteral("Check1(10)"));
        store::FillScladDocInput in;
        in.lenStick = QStringLiteral("6000");
        in.minStick = QStringLiteral("300");
        in.ReportTitle = selection;
        in.selection = selection;
        // A fixed day, the same one the program's clock gives, so the documents do not depend on
        // when the benchmark is run.
        in.today = QDate(2026, 3, 5);
        db::Database& offers = *m_o.offers;
        // The store object gets the lock step as a callback: it locks the modules of the selection
        // in the offers database and hands the error text back through its second argument. The
        // callback uses a local reference, so it must not be kept after this function returns.
        reports::OrderMaterialsStore store(&m_store, {}, in,
                                           [&offers](const QString& s, QString& error) {
                                               const catalogue::LockOutcome r = catalogue::set_Lock_Offer(offers, s, 0, 0);
                                               error = r.error;
                                               return r.ok;
                                           },
                                           QStringLiteral("Below zero:"), m_log);
        reports::MaterialsServices services;
        services.settings = [] { return reports::MaterialsSettings{}; };
        // Messages from the materials code land in the same counter as the order's own, so one
        // check covers both.
        services.log = [this](const QString&, int32_t) { ++errors; };
        services.store = &store;
        // The workbook must be open before the sheet is printed into it, and the position is reset
        // so that printing starts at the top of a new sheet.
        common::SheetOpenTemplate(office, office.ReportBook, 0);
        reports::SheetPos& pos = run.pos(QStringLiteral("Mat"));
        pos = {};
        reports::MaterialsResult r = reports::Print_Materiali(run, pos, 1, false, services);
        // The sheet has to be marked as kept before the deletion that follows, which removes those
        // not on the list.
        run.keep(QStringLiteral("Mat"));
        common::SheetDeleteSheets(office, office.ReportBook, run.keepList());
        // Saving the workbook is part of the measured step. The call returns the path it wrote,
        // which is then deleted so that reports do not pile up.
        QFile::remove(common::LeaveWorkbookOpen(office, office.ReportBook, QStringLiteral("Report")));
        return r;
    }
    bool ExportAutoLineFiles() override { return true; }
    // Excluded with the passes: the plans they would write are empty here.
    bool SaveOptinizationIn_opt(int, QString&) override { return true; }
    bool Print_OfertaOOficeTab(int) override { return true; }
    reports::GenReportResult robotScheme(const QString&) override { return {}; }
    // Reads the s14 column of the Report table in the order the rows were inserted, one entry per
    // row, repeats and empty values included. An empty table gives an empty list.
    QStringList planSawTags() override
    {
        QStringList out;
        auto rs = m_m.work->openRecordset(QStringLiteral("SELECT s14 FROM Report ORDER BY rowid"),
                                          db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    bool ExportDovirMachineFile(const QString&) override { return true; }
    bool ExportUrbanMachineFile(const QString&) override { return true; }
    bool ExportKabanMachineFile(const QString&) override { return true; }
    reports::GenReportResult schemeDocument(const QString&, const QString&, const QString&) override { return {}; }

    common::OfficeContext office;
    int errors = 0;

private:
    bench::PricedModules& m_m;
    bench::StoredOffer& m_o;
    common::MessageLog& m_log;
    db::Database& m_store;
    bench::GenReportBenchHost m_run;
};

// The parts of the program the order window expects: settings, a work database with an error log,
// a language database and a message log. The log is declared last, so it is destroyed before the
// state and settings it was built on.
struct Program {
    QTemporaryDir dir;
    settings::SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    common::UserSettings settings{store, nullptr};
    common::ProgramState state;
    std::unique_ptr<common::MessageLog> log;
    Program()
    {
        // The folder is set before the database paths are read from the state, so both files are
        // created in the temporary directory.
        state.setProgramFolder(dir.path());
        state.WorkDb = db::Database::create(state.WorkDbPath);
        // The table must exist before the recordset on it is opened in the next line.
        test::createErrorLog(*state.WorkDb);
        state.ErrorLogRs = state.WorkDb->openRecordset(QStringLiteral("ErrorLog"), db::RecordsetType::Dynaset);
        state.LangDb = db::Database::create(state.LangDbPath);
        test::createLanguages(*state.LangDb);
        state.LangTexts = std::make_shared<common::LanguageTexts>(*state.LangDb);
        // Created once the error log and the language texts are in place, which is why it is a
        // pointer and not a plain member.
        log = std::make_unique<common::MessageLog>(state, settings);
        state.ShowMakeDates = 1;
        // The clock stands still, so the dates the order works out are the same on every run.
        state.clock = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); };
    }
};

void productionOrder(benchmark::State& state)
{
    bench::PricedModules m;
    bench::StoredOffer stored(m);
    Program program;
    const QString storePath = program.dir.filePath(QStringLiteral("Stock.mdb"));
    // The store database starts with its structure and no stock.
    database::createEmptyDatabase(database::DbKind::Store, storePath);
    std::unique_ptr<db::Database> storeDb = db::Database::open(storePath);
    if (!stored.ok) {
        state.SkipWithError("the offer could not be stored");
        return;
    }
    // The host borrows everything declared above it; being declared later, it is destroyed before
    // them.
    OrderBenchHost host(m, stored, *program.log, *storeDb);
    reports::ProductionOrderModel::Services services;
    services.offersDb = stored.offers.get();
    services.settings = &program.settings;
    services.log = program.log.get();
    services.langText = &bench::langText;
    reports::ProductionOrderModel model(program.state, host, services);
    // The tree key is F1 followed by the offer id, so an offer with id 1 has the key F11.
    const QString offerKey = QStringLiteral("F1%1").arg(bench::StoredOffer::OfferId);
    for (auto _ : state) {
        // Undoing the previous order and loading the window are preparation, so they run with the
        // clock stopped.
        state.PauseTiming();
        // Every iteration orders the offer unlocked.
        stored.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = REPLACE(Variables, "
                                              "'lock_flag=1', 'lock_flag=0')"));
        // Loaded after the update, so the tree starts from the unlocked modules and not from the
        // state the last iteration left.
        model.Form_Load();
        state.ResumeTiming();
        // Ticking the offer's node stands for the user choosing the whole offer. The node is
        // looked up each time, because Form_Load has just rebuilt the tree.
        model.TreeView1_NodeCheck(model.tree().find(offerKey), true);
        const reports::ProductionOrderRun r = model.Gen_Comm_MouseDown();
        // Three things must hold: the order ended as done, the store document was made, and no
        // message was logged. The error count is not reset, so an early message fails the later
        // check as well.
        if (r.status != reports::ProductionOrderRun::Status::Done ||
            r.storeDocument != reports::MaterialsResult::StoreDocument::Made || host.errors != 0) {
            state.SkipWithError("the order did not run whole");
            break;
        }
        // Checking the tree is not part of the order, so the clock is stopped for it.
        state.PauseTiming();
        // The reloaded tree shows the offer locked.
        if (!model.tree().nodes()[model.tree().find(offerKey)].bold) {
            state.SkipWithError("the ordered modules were not locked");
            break;
        }
        // The clock must be running again at the end of each iteration, because the next one
        // begins by stopping it and the library closes the last one itself.
        state.ResumeTiming();
    }
    state.counters["modules"] = stored.windows;
}
// A small fixed number of iterations, since a single order already takes seconds.
BENCHMARK(productionOrder)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

}  // namespace production_order_bench
