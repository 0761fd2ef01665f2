// The module price window's load over a priced module of about 50 elements
// (a frame with 3 x 3 glazed wings): the record's totals in every slot, five
// additional costs, a scheme with formulas in every group. The module price
// itself is not run (its own benchmark covers it): the load shows the totals.
// Target: 5 ms.

#include "common/program_state.h"
#include "common/offer_record.h"
#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "model/module_record.h"
#include "platform/db/database.h"
#include "pricing/window/modul_price_model.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

namespace {

// Times the load of a price window model over data prepared once. The constructor creates two
// database files, fills a module record, an offer and a price scheme, stores matching cost rows,
// and hands pointers to all of it to the model. The benchmark then calls the model's load
// repeatedly on that one fixture and checks at the end that a price text came out. The offer and
// module numbers must agree between the record, the program state and the inserted rows.
struct Fixture {
    // Declared first, so destroyed last: the databases below are closed before their folder is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> offers, config;
    vx::common::ProgramState st;
    vx::model::ModuleRecord record;
    vx::common::OfferRecord offer;
    vx::pricing::Price_Scheme scheme;
    int16_t lockRequest = 0;
    // Declared last, so it goes first, while the members it was given pointers to still exist.
    std::unique_ptr<vx::pricing::ModulPriceModel> model;

    Fixture()
    {
        const QString offersPath = dir.filePath(QStringLiteral("Offers.mdb"));
        const QString configPath = dir.filePath(QStringLiteral("Config.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Offers, offersPath);
        vx::database::createDemoDatabase(vx::database::DbKind::Config, configPath);
        offers = vx::db::Database::open(offersPath);
        config = vx::db::Database::open(configPath);
        // Totals of a priced 3 x 3 module: a distinct value in every slot.
        double v = 1.125;
        for (const auto& f : vx::model::moduleRecordKeys())
            if (f.type == vx::model::RecordValue::KeyDouble) {
                // The slots get 1.125, 1.875, 2.625 and so on. Steps of 0.75 are exact in binary,
                // so the values stay distinct without rounding.
                f.set(record, v);
                v += 0.75;
            }
        record.Offerta_id = 7;
        record.Modul_id = 1;
        record.Modul_Count = 2;
        // Assigned after the loop, so these figures replace the generated ones wherever both set
        // the same field.
        record.Base_profiles_price = 412.5;
        record.Accessories_price = 96.25;
        record.Gl_packed_price = 233.1;
        record.m2_fix = 0.82;
        record.m2_open = 2.61;
        record.Add_money = 55;
        record.Frames = 1;
        record.Nuts = 48;
        record.l = 31.4;
        record.Modul_Robot = 0;
        record.Modul_StartMakeDate = QStringLiteral("05.03.2026");
        // The same 7 and 1 as in the record and in the AddCostsList rows below.
        st.CurOfferId = 7;
        st.CurModulId = 1;
        st.CurrencyText = QStringLiteral("EUR");
        offer.Offerta_PriceCorrPr = -2.5;
        vx::pricing::Price_Scheme_Category* groups[] = {&scheme.Const, &scheme.Glaz, &scheme.Hardware,
                                                        &scheme.Mosq, &scheme.Blind, &scheme.Sill};
        for (auto* g : groups) {
            // Each of the six groups gets the same formulas, so none is left blank.
            g->Mat = QStringLiteral("PR+PRB+ACC*1.1");
            g->Labour = QStringLiteral("LT*4.5+N*2");
            g->Mont = QStringLiteral("M2*12");
            g->Profit = QStringLiteral("15");
            g->Tax = 20;
        }
        scheme.Name = QStringLiteral("Retail");
        for (int i = 0; i < 5; ++i) {
            // KIND0 to KIND4 cost 10 to 14. The odd ones, KIND1 and KIND3, are in USD; the others
            // pass a null string as their currency.
            config->execute(QStringLiteral("INSERT INTO AddCosts1 (id, Price, money) VALUES (?, ?, ?)"),
                            {QStringLiteral("KIND%1").arg(i), QString::number(10 + i), i % 2 ? QStringLiteral("USD") : QString()});
            // The same five kinds and prices, here bound as numbers where the config rows take
            // text.
            offers->execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, Price, money) VALUES (7, 1, ?, ?, ?)"),
                            {QStringLiteral("KIND%1").arg(i), 10.0 + i, i % 2 ? QStringLiteral("USD") : QString()});
        }
        // The services point into this very object, so a Fixture has to stay where it was
        // constructed.
        vx::pricing::ModulPriceServices s;
        s.state = &st;
        s.record = &record;
        s.lockRequest = &lockRequest;
        s.offer = &offer;
        s.scheme = &scheme;
        s.offersDb = offers.get();
        s.configDb = config.get();
        s.log = [](const QString&, int32_t) {};
        s.langText = [](const QString& w, int n) -> QString { return w + QString::number(n); };
        s.textWidth = [](const QString& t) { return int(t.size()) * 120; };
        model = std::make_unique<vx::pricing::ModulPriceModel>(s);
    }
};

void BM_ModulPriceLoad(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        // The model is reused, so every load after the first starts from what the previous one
        // left.
        f.model->Form_Load();
        benchmark::DoNotOptimize(f.model->Price);
    }
    // Checked once, outside the timed loop, on the result of the last load.
    if (f.model->Price.isEmpty())
        state.SkipWithError("no price shown");
}
BENCHMARK(BM_ModulPriceLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
