// The module price of a realistic module and the re-pricing of a whole
// offer. The modules are the benchmarks' grid windows on the demo catalogue
// (its grid profiles added to it): a frame with mullions, a wing in every
// field with a kit, glass packs, a sill on the frame and a blind.
// Targets: 20 ms for the price of the 50-element module, bill of materials
// included; 2 s for an offer of 100 windows of one to three fields (10 to
// 40 elements) opened, recalculated, priced and saved. On a loaded machine
// the CPU time is the figure to judge.

#include "common/user_settings.h"
#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "geometry/recalculation.h"
#include "model/model_log.h"
#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/settings/settings_store.h"
#include "pricing/prices/module_price.h"
#include "pricing/prices/offer_repricing.h"
#include "support/grid_module.h"
#include "support/quick.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <memory>

using namespace vx::pricing;

namespace {

QString langText(const QString& form, int n) { return form + QString::number(n); }

struct PricedModules {
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> work, catalog, glazing, config;
    vx::bench::GridProfiles profiles;
    vx::geometry::GeometryContext geo;
    int warnings = 0;  // every line the run logs: a whole price logs none
    vx::model::EngineLog log{[this](const vx::model::LogLine&) { ++warnings; }};
    vx::model::Construction c;
    ReportState state;
    ModulePriceContext ctx;

    PricedModules()
    {
        auto open = [&](vx::database::DbKind kind, const char* name, bool demo) {
            const QString path = dir.filePath(QLatin1String(name));
            if (demo)
                vx::database::createDemoDatabase(kind, path);
            else
                vx::database::createEmptyDatabase(kind, path);
            return vx::db::Database::open(path);
        };
        work = open(vx::database::DbKind::Work, "Zova2017.mdb", false);
        catalog = open(vx::database::DbKind::Catalog, "catalog.mdb", true);
        glazing = open(vx::database::DbKind::Glazing, "Glasses.mdb", true);
        config = open(vx::database::DbKind::Config, "Config.mdb", true);
        glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, accessories, GWidth, Price, money, Brak_group, "
                                        "Variables) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("BENCH-PACK"),
                          QStringLiteral("F4 = 2\r\nIF GW > 20\r\nGL-BLOCK = 4\r\nELSE\r\nGL-BLOCK = 2\r\nENDIF"),
                          QStringLiteral("24"), QStringLiteral("S*38+P*2"), QStringLiteral("EUR"), 2,
                          QStringLiteral("Use_price_flag=1\r\nSmalGlFlag=1\r\nTextSmalGlass=0.5")});
        for (auto [table, id] : {std::pair{"Frame", "F60"}, std::pair{"Beam", "M80"}, std::pair{"wing", "W70"}})
            catalog->execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                                 QStringLiteral(" (Id, Price, money, Brak_group, [Group], Variables) VALUES "
                                                "(?, 6.4, 'EUR', 'PVC', 'PVC-PROF', 'Group2=SAW-PVC')"),
                             {QLatin1String(id)});
        geo.profiles = &profiles;
        ctx.bom.workDb = work.get();
        ctx.bom.catalogDb = catalog.get();
        ctx.bom.glazingDb = glazing.get();
        ctx.bom.construction = &c;
        ctx.bom.geometry = &geo;
        ctx.bom.log = &log;
        ctx.state = &state;
        ctx.pricing.catalogDb = catalog.get();
        ctx.pricing.glazingDb = glazing.get();
        ctx.pricing.configDb = config.get();
        ctx.pricing.CurrencyText = QStringLiteral("EUR");
        ctx.pricing.langText = &langText;
        ctx.pricing.log = &log;
    }

    // A window of columns x rows fields, dressed as the file's comment says;
    // bars[i] glazing bars divide the glass of the i-th wing.
    vx::model::Construction window(int columns, int rows, int32_t width, int32_t height,
                                   const QList<int>& bars = {})
    {
        vx::model::Construction m = vx::bench::gridModule(columns, rows, width, height);
        {
            QList<int32_t> panes;
            for (const auto& [id, e] : m.rows)
                if (e.isCell() && !e.Fill.isEmpty())
                    panes.append(id);
            for (qsizetype i = 0; i < panes.size() && i < bars.size(); ++i) {
                const int32_t pane = panes[i];
                const QString fill = m.at(pane).Fill;
                const double top = m.at(pane).Y_up, bottom = m.at(pane).Y_down;
                m.at(pane).Fill.clear();
                int32_t rest = pane;
                for (int k = 1; k <= bars[i]; ++k) {
                    const int32_t bar = vx::test::splitCell(m, rest, false, top + (bottom - top) * k / (bars[i] + 1),
                                                            QStringLiteral("M80"));
                    m.at(bar + 1).Fill = fill;
                    rest = bar + 2;
                }
                m.at(rest).Fill = fill;
            }
        }
        bool blind = false;
        for (auto& [id, e] : m.rows) {
            if (e.isCell() && !e.Fill.isEmpty()) {
                e.Fill = QStringLiteral("BENCH-PACK");
                if (!blind) {
                    e.exNodes = QStringLiteral("BlindS00=RB-37\r\nBlindS00SelStr=(%1)").arg(id);
                    blind = true;
                }
            }
            if (e.Typ != vx::model::TypFrame)
                continue;
            e.Variables += e.isFrame() ? QStringLiteral("\r\nReinforcement=ST-F70\r\nReinfCorr=5")
                                       : QStringLiteral("\r\nReinforcement=ST-W70\r\nopening=16\r\nHandle_Flag=1"
                                                        "\r\nHandle_Side=3\r\nobkov=TT-1W(WHITE)");
            e.accessories = QStringLiteral("EPDM-G1 = 4 X P/4\r\nIF OPEN = 1\r\nMC-CONN = 4\r\nENDIF");
            if (e.isFrame())
                e.exNodes = QStringLiteral("Sill00=SL-150(WHITE)\r\nSill00_Lenght=%1").arg(width);
            e.up_friend = e.up_friend ? e.up_friend : e.Master_Id;
        }
        return m;
    }

    void recalculate(int32_t width, int32_t height)
    {
        geo.module.width = width;
        geo.module.height = height;
        vx::geometry::Calc_From(c, true, geo);
        for (auto& [id, e] : c.rows)
            e.Out_open_flag = true;
    }
};

void modulePrice(benchmark::State& state)
{
    PricedModules m;
    m.c = m.window(3, 3, 3000, 2400);
    m.recalculate(3000, 2400);
    vx::model::ModuleRecord record;
    record.Offerta_id = 1;
    record.Modul_id = 1;
    record.Modul_Count = 2;
    for (auto _ : state) {
        const ModulePriceResult r = Calc_Modul_price(m.ctx, record);
        if (r.status != ModulePriceStatus::Complete || m.warnings != 0) {
            state.SkipWithError("the module was not priced whole");
            break;
        }
    }
    state.counters["elements"] = m.c.size();
    state.counters["price"] = record.Base_profiles_price + record.Gl_packed_price + record.Modul_Hardware_price +
                              record.Modul_Sill_price + record.Modul_Blinds_price;
}
BENCHMARK(modulePrice)->Unit(benchmark::kMillisecond);

void offerRepricing(benchmark::State& state)
{
    PricedModules m;
    vx::settings::SettingsStore store(m.dir.filePath(QStringLiteral("settings.ini")));
    vx::common::UserSettings settings(store, nullptr);
    const QString offersPath = m.dir.filePath(QStringLiteral("offers.mdb"));
    vx::database::createEmptyDatabase(vx::database::DbKind::Offers, offersPath);
    auto offers = vx::db::Database::open(offersPath);
    vx::model::StorageContext storage{*m.work, offers.get(), settings, {}, {}, {}, nullptr, {}, {}, false};
    vx::model::ModuleSession session;

    // 100 windows of one to three fields side by side, the glass of each
    // wing divided by one to four glazing bars: 11 to 39 elements. A quick
    // run takes nine, every kind once.
    const int windows = vx::bench::size(100, 9);
    auto barsOf = [](int fields, int level) -> QList<int> {
        switch (fields) {
        case 1: return {2 + level};
        case 2: return {1 + level, 1 + level};
        default: return level < 2 ? QList<int>{1 + level, 1 + level, 1 + level} : QList<int>{3, 3, 2};
        }
    };
    int elements = 0, fewest = 1000, most = 0;
    for (int32_t id = 1; id <= windows; ++id) {
        const int fields = 1 + id % 3;
        const int32_t width = 800 * fields, height = 1500;
        m.c = m.window(fields, 1, width, height, barsOf(fields, id / 3 % 3));
        m.recalculate(width, height);
        elements += int(m.c.size());
        fewest = std::min(fewest, int(m.c.size()));
        most = std::max(most, int(m.c.size()));
        vx::model::saveWorkingTable(*m.work, m.c);
        session.record = {};
        session.record.Offerta_id = 1;
        session.record.Modul_id = id;
        session.record.Modul_Count = 1;
        session.record.shape = m.geo.module;
        session.record.Id_Counter = m.c.IdCounter;
        if (!vx::model::Modul_save(storage, session)) {
            state.SkipWithError("the offer could not be stored");
            return;
        }
    }

    OfferRepricing ops;
    ops.offersDb = offers.get();
    ops.CurOfferId = 1;
    ops.log = &m.log;
    ops.openModuleLocked = [] { return true; };
    ops.Modul_open = [&](int32_t offer, int32_t modul) {
        if (!vx::model::Modul_open(storage, session, offer, modul))
            return false;
        vx::model::loadWorkingTable(*m.work, m.c);
        return true;
    };
    ops.currentIds = [&] { return std::pair{session.record.Offerta_id, session.record.Modul_id}; };
    ops.Calc_From = [&] { m.recalculate(session.record.shape.width, session.record.shape.height); };
    ops.Calc_Modul_price = [&] { return Calc_Modul_price(m.ctx, session.record).status == ModulePriceStatus::Complete; };
    ops.Modul_save = [&] {
        vx::model::saveWorkingTable(*m.work, m.c);
        return vx::model::Modul_save(storage, session);
    };
    for (auto _ : state) {
        const RepricingResult r = Calc_Offera_Price(ops);
        if (!r.ok || r.saved.size() != windows || m.warnings != 0) {
            state.SkipWithError("the offer was not priced whole");
            break;
        }
    }
    state.counters["modules"] = windows;
    state.counters["elements"] = elements;
    state.counters["fewest"] = fewest;
    state.counters["most"] = most;
}
BENCHMARK(offerRepricing)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

}  // namespace

BENCHMARK_MAIN();
