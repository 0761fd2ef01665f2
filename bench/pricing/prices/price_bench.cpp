// The module price of a realistic module and the re-pricing of a whole
// offer. The modules are the benchmarks' grid windows on the demo catalogue
// (its grid profiles added to it): a frame with mullions, a wing in every
// field with a kit, glass packs, a sill on the frame and a blind.
// Targets: 20 ms for the price of the 50-element module, bill of materials
// included; 2 s for an offer of 100 windows of one to three fields (10 to
// 40 elements) opened, recalculated, priced and saved. On a loaded machine
// the CPU time is the figure to judge.

#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "pricing/prices/module_price.h"
#include "pricing/prices/offer_repricing.h"
#include "support/priced_offer.h"
#include "support/quick.h"

#include <benchmark/benchmark.h>


using namespace vx::pricing;

namespace {

using vx::bench::PricedModules;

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
    vx::bench::StoredOffer stored(m);
    if (!stored.ok) {
        state.SkipWithError("the offer could not be stored");
        return;
    }
    vx::model::StorageContext& storage = stored.storage;
    vx::model::ModuleSession& session = stored.session;
    const int windows = stored.windows;

    OfferRepricing ops;
    ops.offersDb = stored.offers.get();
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
    state.counters["elements"] = stored.elements;
    state.counters["fewest"] = stored.fewest;
    state.counters["most"] = stored.most;
}
BENCHMARK(offerRepricing)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

}  // namespace

BENCHMARK_MAIN();
