// Drawing a module on the drawing window's image with "Paint Glazing" on,
// a mouse release with a tool until the window's image is drawn again, and
// the DXF export of an offer of stored modules. The modules are the
// grids of the geometry benchmark: a frame divided by mullions and
// transoms, a glazed wing in every field; about 50 and about 300 elements.

#include "database/structure_source.h"
#include "drawing/draw_target.h"
#include "drawing/drawing_session.h"
#include "geometry/working_session.h"
#include "platform/db/database.h"
#include "drawing/drawing_catalogue.h"
#include "drawing/dxf_export.h"
#include "drawing/offer_preview.h"
#include "drawing/renderer.h"
#include "geometry/recalculation.h"
#include "model/construction_fixtures.h"
#include "support/grid_module.h"
#include "model/stored_module_fixtures.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace vx::drawing;
using namespace vx::geometry;
using namespace vx::model;

namespace {

const vx::bench::GridStyle kStyle = {QStringLiteral("(PVC/WHITE)"), QStringLiteral("(PVC/OAK)"), false, true};

struct Scene {
    vx::bench::GridProfiles profiles;
    GeometryContext ctx;
    Construction c;
    MemoryCatalogue catalogue;
    DrawingState state;
    ImageTarget image{1600 * 15, 1200 * 15, QFont(QStringLiteral("DejaVu Sans"), 8)};

    Scene(int columns, int rows)
    {
        ctx.profiles = &profiles;
        ctx.module.width = 3000;
        ctx.module.height = 2400;
        Cut_Corner_Add(ctx.module, 300, 300, kCornerNumberUpLeft, ctx.log);
        c = vx::bench::gridModule(columns, rows, 3000, 2400, kStyle);
        Calc_From(c, true, ctx);
        catalogue.colours.insert(QStringLiteral("WHITE"), 16777215);
        catalogue.colours.insert(QStringLiteral("OAK"), 0x2060A0);
        catalogue.glassPacks.insert(QStringLiteral("4-16-4"), QString());  // pale cyan, no hatch
        state.DrawScale = 7;  // 3000 mm in about 1400 pixels
        state.PaintGlazing = 1;
        state.dimFlags.Draw_Dimensions = 2;
    }
};

void renderToImage(benchmark::State& st)
{
    Scene s(int(st.range(0)), int(st.range(1)));
    Renderer r(s.c, s.ctx, s.state);
    r.screen = &s.image;
    r.catalogue = &s.catalogue;
    for (auto _ : st) {
        int w = 1;
        r.Visu_modul(1, kBlack, ModeScreen, w, 0);
        benchmark::DoNotOptimize(s.image.image().constBits());
    }
    if (s.ctx.log.ErrorCount != 0)
        st.SkipWithError("the module did not draw cleanly");
    st.counters["elements"] = s.c.size();
}
BENCHMARK(renderToImage)->Args({3, 3})->Args({8, 8})->Unit(benchmark::kMillisecond);

// A right-button release with the handle tool on a wing's right side: the
// hit test, the undo snapshot, the edit, the recalculation, the store of
// Working_table and the redraw of the window's image. The handle toggles, so
// every release changes the module.
void releaseToRedraw(benchmark::State& st)
{
    QTemporaryDir dir;
    auto db = vx::db::Database::create(dir.filePath(QStringLiteral("Zova2017.mdb")));
    db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work)
                         .table(QStringLiteral("Working_table")));
    vx::bench::GridProfiles profiles;
    MemoryCatalogue catalogue;
    catalogue.colours.insert(QStringLiteral("WHITE"), 16777215);
    catalogue.colours.insert(QStringLiteral("OAK"), 0x2060A0);
    catalogue.glassPacks.insert(QStringLiteral("4-16-4"), QString());
    DrawingState state;
    GeometryContext ctx;
    ctx.profiles = &profiles;
    ctx.module.width = 3000;
    ctx.module.height = 2400;
    DrawingSession s(*db, state, ctx, &catalogue, nullptr);
    state.DrawScale = 7;
    state.PaintGlazing = 1;
    state.dimFlags.Draw_Dimensions = 2;
    s.construction() = vx::bench::gridModule(int(st.range(0)), int(st.range(1)), 3000, 2400, kStyle);
    s.working().recalculate(true);
    s.setImageSize(1600 * 15, 1200 * 15);
    const Element* wing = nullptr;
    for (const auto& [id, e] : s.construction().rows)
        if (e.isWing())
            wing = &e;
    if (!wing) {
        st.SkipWithError("no wing");
        return;
    }
    const double x = wing->Real_x_down - 5, y = (wing->Real_y_up + wing->Real_y_down) / 2;
    s.form().tools.CurTool = HANDLE;
    const int undoBefore = s.working().snapshots().UndoPos;
    int n = 0;
    for (auto _ : st) {
        s.form().Form_MouseUp(2, 0, x * state.DrawScale, y * state.DrawScale);
        benchmark::DoNotOptimize(s.image().constBits());
        if (++n % 50 == 0) {
            st.PauseTiming();
            s.working().Working_Snapshots_Clear();
            st.ResumeTiming();
        }
    }
    if (s.geometry().log.ErrorCount != 0 || (n < 50 && s.working().snapshots().UndoPos != undoBefore + n))
        st.SkipWithError("the releases did not edit cleanly");
    st.counters["elements"] = s.construction().size();
}
BENCHMARK(releaseToRedraw)->Args({3, 3})->Args({8, 8})->Unit(benchmark::kMillisecond);

// An offer of 20 stored modules of about 50 elements, exported to a file.
void exportOffer(benchmark::State& st)
{
    QTemporaryDir dir;
    auto offers = vx::test::emptyOffersDb(dir.filePath(QStringLiteral("Offers.mdb")));
    vx::bench::GridProfiles profiles;
    ModuleShape shape;
    shape.width = 3000;
    shape.height = 2400;
    QList<int32_t> ids;
    for (int32_t m = 1; m <= 20; ++m) {
        vx::test::storeModule(*offers, 1, m, vx::bench::gridModule(3, 3, 3000, 2400, kStyle), shape);
        ids.append(m);
    }
    MemoryCatalogue catalogue;
    DrawingState state;
    state.PaintGlazing = 1;
    DxfExportServices services;
    services.offersDb = offers.get();
    services.catalogue = &catalogue;
    services.prepareGeometry = [&profiles](GeometryContext& ctx) { ctx.profiles = &profiles; };
    DxfExportCommand cmd(services, state);
    const QString file = dir.filePath(QStringLiteral("Offer1.dxf"));
    qsizetype size = 0;
    for (auto _ : st) {
        const QByteArray bytes = cmd.offerDxf(1, ids);
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            st.SkipWithError("the file could not be written");
        size = bytes.size();
    }
    st.counters["bytes"] = double(size);
}
BENCHMARK(exportOffer)->Unit(benchmark::kMillisecond);

// The offer-opening window's preview of an offer of 20 stored modules of
// about 50 elements (wings with opening symbols), into an off-screen image:
// the rows read, the strip drawn, the picture grown band by band.
void previewOffer(benchmark::State& st)
{
    QTemporaryDir dir;
    auto offers = vx::test::emptyOffersDb(dir.filePath(QStringLiteral("Offers.mdb")));
    vx::bench::GridProfiles profiles;
    GeometryContext ctx;
    ctx.profiles = &profiles;
    ctx.module.width = 3000;
    ctx.module.height = 2400;
    Construction c = vx::bench::gridModule(3, 3, 3000, 2400, kStyle);
    Calc_From(c, true, ctx);
    int code = 0;
    for (auto& [id, e] : c.rows)
        if (e.isWing())
            e.Variables = QStringLiteral("\r\nopening=%1\r\n").arg(1 + code++ % 15);
    for (int32_t m = 1; m <= 20; ++m)
        vx::test::storeModule(*offers, 1, m, c, ctx.module);
    ImageTarget picture(3000, 4500, QFont(QStringLiteral("DejaVu Sans"), 8));
    EngineLog log;
    int errors = 0;
    for (auto _ : st) {
        picture.setSize(3000, 4500);
        picture.clear();
        OfferPreview preview(*offers, picture, log);
        preview.Preview_Offer(1);
        benchmark::DoNotOptimize(picture.image().constBits());
        errors += log.ErrorCount;
    }
    if (errors != 0 || ctx.log.ErrorCount != 0)
        st.SkipWithError("the preview did not draw cleanly");
    st.counters["elements"] = double(c.size());
}
BENCHMARK(previewOffer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Fonts need the application's platform (offscreen here).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
