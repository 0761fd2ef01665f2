// The scheme documents over the benchmarks' priced offer. Targets on the
// optimised build: the element descriptions and texts of a module of about
// 300 elements within 20 ms; the scheme document of the 100-module offer
// within 6 s as .docx and as .odt (reported per module: open, picture,
// texts, write); an irregular-glazing document of 200 panes within 2 s.

#include "common/FotoF.h"
#include "common/office/office_output.h"
#include "drawing/drawing_state.h"
#include "drawing/picture_form.h"
#include "drawing/renderer.h"
#include "geometry/glass_outline.h"
#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "pricing/materials/report_tables.h"
#include "pricing/prices/module_price.h"
#include "reports/schemes/detail_documents.h"
#include "reports/schemes/element_descriptions.h"
#include "reports/schemes/gen_report.h"
#include "reports/schemes/scheme_documents.h"
#include "support/priced_offer.h"
#include "support/quick.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace scheme_bench {

using namespace vx::reports;

// Where the time of a document goes.
struct Split {
    // Nanoseconds per step. The texts have no field of their own; their time is what remains of
    // run after the other four are taken away.
    qint64 open = 0, picture = 0, bom = 0, write = 0, run = 0;
};

// The workstation's steps at the model's level: the recalculation run of
// Gen_Report, the module and its drawing for the documents.
class Host : public GenReportHost, public IrregularGlazingHost {
public:
    // The renderer is built from the module's rows, its geometry and the drawing state, so drawing
    // has to stay declared before it. It is kept for the host's whole life and used for every
    // picture.
    Host(vx::bench::PricedModules& m, vx::bench::StoredOffer& o) : m(m), o(o), renderer(m.c, m.geo, drawing) {}

    // GenReportHost
    vx::db::Database* offersDb() override { return o.offers.get(); }
    int32_t currentOfferId() const override { return o.session.record.Offerta_id; }
    int32_t currentModulId() const override { return o.session.record.Modul_id; }
    // No module counts as locked here, so Gen_Report is not told to spare one.
    bool openModuleLocked() const override { return false; }
    // Every setting falls back to the default given by the caller, so the run does not depend on
    // stored user settings.
    QVariant statusSetting(const QString&, const QVariant& def) override { return def; }
    int32_t ShowMakeDates() const override { return 0; }
    bool AutomaticExportMode() const override { return false; }
    void setReportTitle(const QString&) override {}
    void blockInput(bool) override {}
    // Keeps copies of the session and the rows, which Modul_open replaces for each module of the
    // run; putBackUserModule assigns them back.
    void keepUserModule() override
    {
        kept = o.session;
        keptRows = m.c;
    }
    void putBackUserModule() override
    {
        o.session = kept;
        m.c = keptRows;
    }
    // Reports success without writing, so the stored offer stays the same from one iteration to
    // the next.
    bool Modul_save() override { return true; }
    // Opens the module into the session and the work database, reads its rows into m.c and
    // recalculates them, so the open time includes the recalculation. A failed opening returns
    // before the time is added.
    bool Modul_open(int32_t offerId, int32_t modulId) override
    {
        QElapsedTimer t;
        t.start();
        if (!vx::model::Modul_open(o.storage, o.session, offerId, modulId))
            return false;
        vx::model::loadWorkingTable(*m.work, m.c);
        Calc_From();
        split.open += t.nsecsElapsed();
        return true;
    }
    // Takes the size from the session's record, so the module must have been opened before.
    void Calc_From() override { m.recalculate(o.session.record.shape.width, o.session.record.shape.height); }
    bool setModulDates(int32_t, int32_t, const QString&, const QString&) override { return true; }
    bool Clear_Report_Tables() override { return vx::pricing::Clear_Report_Tables(*m.work, m.state, m.log); }
    // Fills the bill of materials for the open module and passes on just whether it worked; the
    // time goes to the bom share.
    TablesStep Fill_Report_Tables(bool cars) override
    {
        QElapsedTimer t;
        t.start();
        TablesStep out;
        out.ok = vx::pricing::fillReportTables(m.ctx, o.session.record, cars).ok;
        split.bom += t.nsecsElapsed();
        return out;
    }
    // Pricing works on the tables Fill_Report_Tables has filled and is added to the same share of
    // the time.
    TablesStep priceReportTables() override
    {
        QElapsedTimer t;
        t.start();
        TablesStep out;
        out.ok = vx::pricing::priceReportTables(m.ctx).ok;
        split.bom += t.nsecsElapsed();
        return out;
    }
    // Errors are counted among the module's warnings and their text is dropped, so they do not
    // stop the benchmark.
    void logError(const QString&) override { ++m.warnings; }

    // SchemeHost
    const vx::model::Construction* construction() override { return &m.c; }
    // Read from the session at each call, so it describes the module open now. The drawing scale
    // is a constant, as there is no window to take it from.
    SchemeModuleInfo moduleInfo() override
    {
        SchemeModuleInfo i;
        i.offerId = o.session.record.Offerta_id;
        i.modulId = o.session.record.Modul_id;
        i.Modul_Count = o.session.record.Modul_Count;
        i.width = o.session.record.shape.width;
        i.height = o.session.record.shape.height;
        i.DrawScale = 0.5;
        return i;
    }
    int16_t ViewMode() const override { return int16_t(drawing.ViewMode); }
    void setViewMode(int16_t mode) override { drawing.ViewMode = mode; }
    // Draws the open module on the form it is given. The target lives only for this call, so the
    // renderer's pointer to it is cleared before returning; otherwise the renderer, a member,
    // would be left pointing at a destroyed object.
    bool drawModule(vx::common::FotoF& foto, int markWidth, int32_t markId) override
    {
        QElapsedTimer t;
        t.start();
        vx::drawing::PictureFormTarget target(foto);
        renderer.picture = &target;
        int width = markWidth;
        const bool ok = renderer.Visu_modul(1, vx::drawing::kBlack, 12, width, markId);
        renderer.picture = nullptr;
        split.picture += t.nsecsElapsed();
        return ok;
    }
    // First the outline of the cell's glass is worked out from the rows and geometry of the open
    // module, then its geometry data are filled in from that outline.
    vx::geometry::GeometryInfo glassGeometry(int32_t cellId) override
    {
        return vx::geometry::Fill_Glazing_Geometry(vx::geometry::Calc_Glass_Poligon(m.c, cellId, m.geo), names,
                                                   u'.');
    }

    Split split;

private:
    vx::bench::PricedModules& m;
    vx::bench::StoredOffer& o;
    vx::drawing::DrawingState drawing;
    vx::drawing::Renderer renderer;
    vx::geometry::OutlineTexts names{};
    vx::model::ModuleSession kept;
    vx::model::Construction keptRows;
};

// The file's write timed apart from the modules.
class TimedDocument : public SchemeDocument {
public:
    // Keeps the host twice: the base class uses it for the modules, and m_host gives access to its
    // time split.
    TimedDocument(Host& host, SchemeServices s) : SchemeDocument(host, std::move(s)), m_host(host) {}
    // Gen_Report reaches this override through the document pointer in its options. The base class
    // does the actual ending of the document; only the stopwatch is added around it.
    void appendEnd() override
    {
        QElapsedTimer t;
        t.start();
        SchemeDocument::appendEnd();
        m_host.split.write += t.nsecsElapsed();
    }

private:
    Host& m_host;
};

// The picture form draws with fonts: a GUI application, off screen.
void ensureGui()
{
    if (QGuiApplication::instance())
        return;
    // Must happen before the application is built, and leaves a platform chosen by the user as it
    // is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
    // static like the application itself. Locals would be gone when this function returns.
    static int argc = 1;
    static char name[] = "bench_reports";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// The services borrow the office settings, the databases and m, so all of these must outlive the
// document made from them. Errors are counted in the same place as the host's.
SchemeServices servicesOf(vx::bench::PricedModules& m, vx::bench::StoredOffer& o, vx::common::OfficeContext& office)
{
    SchemeServices s;
    s.office = &office;
    s.workDb = m.work.get();
    s.glazingDb = m.glazing.get();
    s.offersDb = o.offers.get();
    s.langText = [](const QString& form, int n) { return vx::bench::langText(form, n); };
    s.logError = [&m](const QString&) { ++m.warnings; };
    return s;
}

vx::common::OfficeContext officeIn(vx::bench::PricedModules& m, int16_t kind)
{
    vx::common::OfficeContext office;
    office.CurOfficeKind = kind;
    office.programFolder = m.dir.filePath(QStringLiteral("Program"));
    office.reportsFolder = m.dir.filePath(QStringLiteral("Reports"));
    office.openResults = false;
    return office;
}

// A module of about 300 elements, its bill of materials priced in the
// report tables; the descriptions and texts of the scheme made afresh.
void schemeTextsOfAModule(benchmark::State& state)
{
    vx::bench::PricedModules m;
    // At full size 8 columns and 5 rows make a window 5600 wide and 5000 high with 40 fields.
    const int columns = vx::bench::size(8, 2), rows = vx::bench::size(5, 2);
    const int32_t width = 700 * columns, height = 1000 * rows;
    // The list holds the value 1 once for each field. The round brackets matter: with braces it
    // would be a list of just two numbers.
    m.c = m.window(columns, rows, width, height, QList<int>(columns * rows, 1));
    m.recalculate(width, height);
    // No offer is stored here, so the record is filled by hand. Its shape comes from the geometry
    // and is right only after the recalculation above.
    vx::model::ModuleRecord record;
    record.Offerta_id = 1;
    record.Modul_id = 1;
    record.Modul_Count = 1;
    record.shape = m.geo.module;
    // The three steps run from left to right and stop at the first failure: the tables are
    // cleared, then filled, then priced.
    if (!vx::pricing::Clear_Report_Tables(*m.work, m.state, m.log) ||
        !vx::pricing::fillReportTables(m.ctx, record, false).ok || !vx::pricing::priceReportTables(m.ctx).ok) {
        state.SkipWithError("the module's bill of materials could not be made");
        return;
    }
    ElementTextSources s;
    s.workDb = m.work.get();
    s.glazingDb = m.glazing.get();
    s.moduleCount = [](const QString&) { return int16_t(1); };
    s.langText = [](const QString& form, int n) { return vx::bench::langText(form, n); };
    s.logError = [&m](const QString&) { ++m.warnings; };
    // Declared outside the loop, because the counter after it reports the length of the last
    // texts.
    qsizetype length = 0;
    for (auto _ : state) {
        // Built inside the loop, so nothing it may hold from one pass helps the next and its
        // construction is measured too.
        const ElementTexts texts(s);
        const ElementDescriptions d =
            describeElements(m.c, 1, 1, texts, [](int n) { return QString::number(n); }, DescriptionKind::Scheme);
        // The lengths depend on the finished texts, so handing their sum to the library keeps the
        // work from being optimised away.
        length = d.framesText.size() + d.beamsText.size() + d.cellsText.size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["elements"] = m.c.size();
    state.counters["text chars"] = double(length);
}
BENCHMARK(schemeTextsOfAModule)->Unit(benchmark::kMillisecond);

void schemeDocumentOfTheOffer(benchmark::State& state)
{
    vx::bench::PricedModules m;
    vx::bench::StoredOffer stored(m);
    if (!stored.ok) {
        state.SkipWithError("the offer could not be stored");
        return;
    }
    // Needed before the first picture is drawn, since the scheme document puts a drawing of each
    // module on a form that uses fonts.
    ensureGui();
    const int16_t kind = int16_t(state.range(0));
    vx::common::OfficeContext office = officeIn(m, kind);
    Host host(m, stored);
    GenReportOptions options;
    options.ReportKind = 4;
    const QString selection = QString::number(vx::bench::StoredOffer::OfferId);
    for (auto _ : state) {
        // Cleared for each document, so the counters below describe the last iteration and not an
        // average over all of them.
        host.split = {};
        TimedDocument document(host, servicesOf(m, stored, office));
        // The document lives for one iteration, so the pointer must be set again each time before
        // Gen_Report uses it.
        options.document = &document;
        QElapsedTimer all;
        all.start();
        const GenReportResult r = Gen_Report(host, selection, options);
        host.split.run = all.nsecsElapsed();
        // The run must not have failed, must list as many modules as the offer has windows, and
        // must have left a document path. Without the count, a run that skipped modules would look
        // faster than it is.
        if (r.status == GenReportResult::Status::Failed || r.run.size() != stored.windows || document.path().isEmpty()) {
            state.SkipWithError("the scheme document was not written whole");
            break;
        }
    }
    const double n = stored.windows;
    const Split& t = host.split;
    state.counters["modules"] = n;
    state.counters["open ms/module"] = double(t.open) / 1e6 / n;
    state.counters["bom ms/module"] = double(t.bom) / 1e6 / n;
    state.counters["picture ms/module"] = double(t.picture) / 1e6 / n;
    // What is left after the measured steps. With a run of 1000 ms, 300 for opening, 200 for the
    // bill, 250 for pictures and 50 for writing, 200 ms remain, or 2 ms for each of 100 modules.
    // Whatever Gen_Report does between the steps is included.
    state.counters["texts ms/module"] = double(t.run - t.open - t.bom - t.picture - t.write) / 1e6 / n;
    state.counters["write ms/module"] = double(t.write) / 1e6 / n;
}
// The argument is the office kind and shows up in the benchmark's name as docx:1 or docx:0.
BENCHMARK(schemeDocumentOfTheOffer)
    ->ArgName("docx")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vx::bench::iterations(2));

// 200 panes of the offer taken as irregular glasses.
void irregularGlazingDocument(benchmark::State& state)
{
    vx::bench::PricedModules m;
    vx::bench::StoredOffer stored(m);
    if (!stored.ok) {
        state.SkipWithError("the offer could not be stored");
        return;
    }
    ensureGui();
    vx::common::OfficeContext office = officeIn(m, 1);
    Host host(m, stored);
    GenReportOptions options;
    // This run has no document attached. It is there to fill the report tables from the offer's
    // modules, once and outside the timing, because the glazing document takes its panes from
    // them.
    options.ReportKind = 2;
    if (Gen_Report(host, QString::number(vx::bench::StoredOffer::OfferId), options).status ==
        GenReportResult::Status::Failed) {
        state.SkipWithError("the report tables could not be filled");
        return;
    }
    const int panes = vx::bench::size(200, 20);
    // Marks the first row of each distinct s3 value, in row order, up to the wanted number. With
    // values A, A, B in rows 1, 2, 3 and a limit of 2, rows 1 and 3 are marked. If there are fewer
    // distinct values than asked for, fewer rows are marked.
    m.work->execute(QStringLiteral("UPDATE Report3 SET a9 = 1 WHERE rowid IN (SELECT MIN(rowid) FROM Report3 "
                                   "GROUP BY s3 ORDER BY MIN(rowid) LIMIT ?)"),
                    {panes});
    int rows = 0;
    for (auto _ : state) {
        const DetailDocumentResult r = Print_IrregularGlazing(host, servicesOf(m, stored, office), QStringLiteral("1"));
        if (r.status != DetailDocumentResult::Status::Written) {
            state.SkipWithError("the irregular-glazing document was not written");
            break;
        }
        // Taken from the result, so the counter shows how many rows the document really has and
        // not how many were asked for.
        rows = r.rows;
    }
    state.counters["panes"] = rows;
}
BENCHMARK(irregularGlazingDocument)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

}  // namespace scheme_bench
