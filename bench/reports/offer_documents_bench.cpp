// The offer details with prices over the benchmarks' stored offer (100
// windows of one to three fields): each module opened and recalculated,
// drawn on the picture form and embedded, its bill of materials built, its
// description read, then the document written, as .docx and as .odt.
// Target 6 s a document. The counters give the time per module of each
// step and of the final write (the finished document saved once more).
//
// The comparison of that offer with a copy of it: target 4 s.

#include "common/FotoF.h"
#include "common/office/office_output.h"
#include "drawing/drawing_catalogue.h"
#include "drawing/picture_form.h"
#include "drawing/renderer.h"
#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "platform/office/document_io.h"
#include "pricing/materials/report_tables.h"
#include "pricing/prices/module_price.h"
#include "reports/offer_documents/module_extended_info.h"
#include "reports/offer_documents/offer_document.h"
#include "reports/pictures/doc_pictures.h"
#include "support/priced_offer.h"
#include "support/quick.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace vx::reports;

// Stands in for the main window: the document code opens a module through it, then asks for the
// picture, the bill of materials and the description of whatever module is open. These calls share
// o.session, m.c and the work database, so Modul_open has to come first.
class DocumentHost : public OfferDocumentHost {
public:
    // The picture target and the picture embedder are both built on foto, so foto must stay
    // declared before them.
    DocumentHost(vx::bench::PricedModules& m, vx::bench::StoredOffer& o)
        : m(m), o(o), drawingCatalogue(m.catalog.get(), m.glazing.get()), target(foto), pictures(foto, nullptr)
    {
    }

    int32_t CurOfferId() const override { return o.session.record.Offerta_id; }
    int32_t CurModulId() const override { return o.session.record.Modul_id; }
    QString Client_name() const override { return QString(); }
    // Answering No, together with the empty save below, keeps the run from writing the open module
    // back to the offer.
    SaveAnswer askSave(const QString&) override { return SaveAnswer::No; }
    void mnu_Modul_Save_Click() override {}
    // Takes copies of the session and the element rows, because every Modul_open that follows
    // overwrites both.
    void keepUserModule() override
    {
        kept = o.session;
        keptRows = m.c;
    }
    // The session goes back first, since the recalculation takes its size from it. The rows are
    // also written to the work database, which still holds the last module opened, and the
    // geometry is then worked out anew from them.
    void putBackUserModule() override
    {
        o.session = kept;
        m.c = keptRows;
        vx::model::saveWorkingTable(*m.work, m.c);
        m.recalculate(o.session.record.shape.width, o.session.record.shape.height);
    }
    void blockInput(bool) override {}
    int ViewMode() const override { return drawing.ViewMode; }
    void setViewMode(int mode) override { drawing.ViewMode = mode; }
    // The stored module is opened into the session and the work database, read from there into
    // m.c, and recalculated to the size in its record. If the opening fails, m.c keeps the
    // previous module's rows, and the time spent still counts through Step.
    bool Modul_open(int32_t offerId, int32_t modulId) override
    {
        Step s(openNs);
        if (!vx::model::Modul_open(o.storage, o.session, offerId, modulId))
            return false;
        vx::model::loadWorkingTable(*m.work, m.c);
        m.recalculate(o.session.record.shape.width, o.session.record.shape.height);
        return true;
    }
    bool drawPicture(int penWidth, int mode) override
    {
        Step s(pictureNs);
        // The scale the drawing window would show a module at.
        drawing.DrawScale = 6000.0 / std::max(o.session.record.shape.width, o.session.record.shape.height);
        // The form is the scaled module plus a margin. A module 3000 wide and 1500 high gets a
        // scale of 2, so the form is 4500 high and 7200 wide.
        foto.setHeight(int(o.session.record.shape.height * drawing.DrawScale + 1500));
        foto.setWidth(int(o.session.record.shape.width * drawing.DrawScale + 1200));
        // A new renderer for each picture, lent the target and the catalogue that live in this
        // host; neither is owned by it.
        vx::drawing::Renderer r(m.c, m.geo, drawing);
        r.picture = &target;
        r.catalogue = &drawingCatalogue;
        int highlight = 0;
        return r.Visu_modul(penWidth, vx::drawing::kBlack, mode, highlight, 0);
    }
    void InsertPicInDoc(vx::office::DocTable& table, int16_t row, int16_t col, int16_t maxSize,
                        const QString& namePart, bool fit) override
    {
        // Embedding is added to the same sum as drawing, so the picture counter covers both.
        Step s(pictureNs);
        pictures.InsertPicInDoc(table, row, col, maxSize, kPictureFormSource, namePart, fit);
    }
    bool fillReportTables() override
    {
        Step s(bomNs);
        // The tables are cleared first, so the rows of the module before are not mixed into this
        // one's bill. If clearing fails, nothing is filled.
        if (!vx::pricing::Clear_Report_Tables(*m.work, m.state, m.log))
            return false;
        return vx::pricing::fillReportTables(m.ctx, o.session.record, false).ok;
    }
    Modul_Ext_Info ModuleExtendedInfo(double priceCorrection) override
    {
        Step s(descriptionNs);
        // The context is made anew for every call, because ids, count and price scheme belong to
        // the module open at that moment; the correction comes from the caller.
        ExtendedInfoContext x{*m.work, m.catalog.get(), m.glazing.get(), o.settings, nullptr};
        x.CurOfferId = o.session.record.Offerta_id;
        x.CurModulId = o.session.record.Modul_id;
        x.Modul_Count = o.session.record.Modul_Count;
        x.OfferPriceScheme = o.session.scheme;
        x.PriceCorrPr = priceCorrection;
        x.CurrencyText = QStringLiteral("EUR");
        return vx::reports::ModuleExtendedInfo(x);
    }
    void processEvents() override {}

    // Nanoseconds added up over all modules and all iterations of one host. They are not reset
    // between runs, which is why the counters divide by runs times windows.
    qint64 openNs = 0, pictureNs = 0, bomNs = 0, descriptionNs = 0;

private:
    // Adds the time from its construction to the end of the enclosing scope, so a step that
    // returns early is counted too. It holds a reference to the sum, which must outlive it.
    struct Step {
        explicit Step(qint64& sum) : sum(sum) { t.start(); }
        ~Step() { sum += t.nsecsElapsed(); }
        qint64& sum;
        QElapsedTimer t;
    };

    vx::bench::PricedModules& m;
    vx::bench::StoredOffer& o;
    vx::drawing::DrawingState drawing;
    vx::drawing::DrawingCatalogueDb drawingCatalogue;
    vx::common::FotoF foto;
    vx::drawing::PictureFormTarget target;
    DocPictures pictures;
    vx::model::ModuleSession kept;
    vx::model::Construction keptRows;
};

// The stored offer is built on m, so m has to stay the first member.
struct DocumentFixture {
    vx::bench::PricedModules m;
    vx::bench::StoredOffer stored{m};
    vx::common::OfficeContext office;

    DocumentFixture()
    {
        office.reportsFolder = m.dir.filePath(QStringLiteral("Reports"));
        office.programFolder = m.dir.filePath(QStringLiteral("Program"));
        office.openResults = false;
        QDir().mkpath(office.reportsFolder);
    }
    // Made anew for each document from the fixture's database and office settings, so a change to
    // office must be made before this is called.
    OfferDocumentContext context()
    {
        OfferDocumentContext c(*stored.offers, office);
        c.langText = [](const QString& form, int n) { return vx::bench::langText(form, n); };
        c.CurrencyText = QStringLiteral("EUR");
        return c;
    }
};

void offerDetailsPrice(benchmark::State& state)
{
    DocumentFixture f;
    if (!f.stored.ok) {
        state.SkipWithError("the offer could not be stored");
        return;
    }
    // Chooses the format and has to be set before the first f.context().
    f.office.CurOfficeKind = int16_t(state.range(0));
    // One host serves all iterations, so its step times add up across them.
    DocumentHost host(f.m, f.stored);
    qint64 writeNs = 0;
    int runs = 0;
    for (auto _ : state) {
        OfferDocumentContext ctx = f.context();
        const OfferDocumentResult r = Print_OfferDocPrice(ctx, host, true);
        if (r.status != OfferDocumentResult::Status::Written) {
            state.SkipWithError("the document was not written whole");
            break;
        }
        // The extra save has its own stopwatch and runs with the benchmark's clock stopped, so it
        // does not lengthen the reported document time.
        state.PauseTiming();
        QElapsedTimer t;
        t.start();
        // The suffix of the written file is reused, giving again.docx or again.odt, so the second
        // save is in the same format and leaves the first file alone.
        vx::office::saveDocument(*r.document, f.m.dir.filePath(QStringLiteral("again")) + QFileInfo(r.path).suffix().prepend(u'.'));
        writeNs += t.nsecsElapsed();
        ++runs;
        state.ResumeTiming();
    }
    // Turns a sum of nanoseconds into milliseconds per module. With 2 runs of 100 windows the
    // factor is 5e-9, so a sum of 4e9 ns gives 20 ms. When no run finished it is 0, which avoids a
    // division by zero.
    const double per = runs > 0 ? 1e-6 / (double(runs) * f.stored.windows) : 0;
    state.counters["modules"] = f.stored.windows;
    state.counters["open ms/module"] = double(host.openNs) * per;
    state.counters["picture ms/module"] = double(host.pictureNs) * per;
    state.counters["bom ms/module"] = double(host.bomNs) * per;
    state.counters["description ms/module"] = double(host.descriptionNs) * per;
    // Per document and not per module, unlike the four counters above.
    state.counters["write ms"] = runs > 0 ? double(writeNs) * 1e-6 / runs : 0;
}
// 1: .docx, 0: .odt
BENCHMARK(offerDetailsPrice)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(2));

void compareTwoOffers(benchmark::State& state)
{
    DocumentFixture f;
    if (!f.stored.ok) {
        state.SkipWithError("the offer could not be stored");
        return;
    }
    // The second offer: a copy of the first under another id.
    vx::db::Database& offers = *f.stored.offers;
    // Each table is copied through a temporary one so the id can be changed without listing the
    // columns. The temporary table takes its columns from the source in the same order, which lets
    // SELECT * fit on the way back; it is dropped so its name is free for the second table.
    for (const char* table : {"Offerta_propertis", "Modul_propertis"}) {
        const QString t = QLatin1String(table);
        offers.execute(QStringLiteral("CREATE TEMP TABLE copy_rows AS SELECT * FROM ") + t +
                       QStringLiteral(" WHERE Offerta_id = 1"));
        offers.execute(QStringLiteral("UPDATE copy_rows SET Offerta_id = 2"));
        offers.execute(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" SELECT * FROM copy_rows"));
        offers.execute(QStringLiteral("DROP TABLE copy_rows"));
    }
    f.office.CurOfficeKind = 1;
    DocumentHost host(f.m, f.stored);
    for (auto _ : state) {
        OfferDocumentContext ctx = f.context();
        // The two offer ids are passed as one text, separated by a semicolon.
        const OfferDocumentResult r = Print_CompareOffers(ctx, host, QStringLiteral("1;2"));
        if (r.status != OfferDocumentResult::Status::Written) {
            state.SkipWithError("the comparison was not written whole");
            break;
        }
    }
    state.counters["modules"] = f.stored.windows;
}
BENCHMARK(compareTwoOffers)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(2));

}  // namespace

int main(int argc, char** argv)
{
    // The pictures' fonts need the application's platform (offscreen here).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads the platform name when the application is built, so the variable is set before this
    // line, and a value given by the user is kept. Qt removes its own options from argc and argv
    // first, and the benchmark library then parses the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
