// The offer price sheet over an offer of 100 modules whose rows carry every
// column and a full Variables text (all 97 module keys), and the offer
// record's save plus load of a scheme with every key set.

#include "offers/offer_price_sheet.h"
#include "offers/offer_record.h"

#include "common/user_settings.h"
#include "database/structure_source.h"
#include "model/module_record.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings/settings_store.h"
#include "formula/price_scheme.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace vx;

namespace {

// The file is created with the built-in structure of its kind and then opened. It lives in dir, so
// the caller must keep dir alive longer than the returned database, which declaring dir first
// ensures.
std::unique_ptr<db::Database> makeDb(const QTemporaryDir& dir, database::DbKind kind, const QString& name)
{
    const QString path = dir.filePath(name);
    database::createEmptyDatabase(kind, path);
    return db::Database::open(path);
}

// A module record with every number set, so every slot has work to do.
model::ModuleRecord fullRecord(int32_t offer, int32_t modul)
{
    // d grows by 0.5 before each assignment, so the numeric fields of a record all differ: in
    // module 1 the first gets 1.625 and the second 2.125.
    model::ModuleRecord r;
    double d = modul + 0.125;
    for (const auto* table : {&model::moduleRecordColumns(), &model::moduleRecordKeys()})
        for (const auto& f : *table)
            if (f.type == model::RecordValue::Double || f.type == model::RecordValue::KeyDouble ||
                f.type == model::RecordValue::NumberOrZero)
                f.set(r, d += 0.5);
    // The ids and the count are set after the loop, so no generated number can replace them. The
    // sheet is later read by offer id.
    r.Offerta_id = offer;
    r.Modul_id = modul;
    r.Modul_Count = 2;
    return r;
}

model::OfferPriceScheme fullScheme()
{
    model::OfferPriceScheme s;
    s.Name = QStringLiteral("Retail");
    for (auto c : {pricing::SchemeCategory::Const, pricing::SchemeCategory::Glaz, pricing::SchemeCategory::Hardware,
                   pricing::SchemeCategory::Blind, pricing::SchemeCategory::Mosq, pricing::SchemeCategory::Sill}) {
        auto& g = pricing::category(s, c);
        g.Mat = QStringLiteral("(PR+ACC)*1.25+G*1.1");
        g.Labour = QStringLiteral("(PR+ACC)*0.2");
        g.Mont = QStringLiteral("M2*12,5");
        g.Profit = QStringLiteral("15");
        g.Tax = 20;
        // The result fields are filled too, so a save of this scheme has non-zero numbers to write
        // for them as well as the formulas.
        g.MatVal = g.LabourVal = g.MontVal = g.ProfitVal = g.Total = 123.456;
    }
    return s;
}

void BM_OfferPriceSheet100Modules(benchmark::State& state)
{
    QTemporaryDir dir;
    auto offers = makeDb(dir, database::DbKind::Offers, QStringLiteral("Offers.mdb"));
    {
        // All 100 rows go in under one transaction instead of one each. The recordset is declared
        // after the transaction and so is released before it, and both are gone when the sheet is
        // first read.
        auto t = offers->transaction();
        auto rs = offers->openRecordset(QStringLiteral("Modul_propertis"), db::RecordsetType::Table);
        for (int m = 1; m <= 100; ++m) {
            rs->addNew();
            model::writeModuleRecord(*rs, fullRecord(12, m));
            rs->update();
        }
        t.commit();
    }
    offers::SheetContext ctx;
    ctx.offersDb = offers.get();
    ctx.CurrencyText = QStringLiteral("EUR");
    // Stands in for the language texts by returning the number itself as text, so no language file
    // is needed.
    ctx.langText = [](const QString&, int n) { return QString::number(n); };
    model::OfferRecord rec;
    model::OfferPriceScheme scheme = fullScheme();
    offers::OfferPriceSheet sheet;
    for (auto _ : state) {
        const bool ok = offers::Offerta_Show_Price(ctx, 12, rec, scheme, sheet);
        benchmark::DoNotOptimize(ok);
    }
    // The same sheet object is reused in every pass, so this also catches a count that adds up:
    // two passes would then give 200 instead of 100.
    if (sheet.OfferModulCount != 100)
        state.SkipWithError("the sheet did not read the 100 modules");
}
BENCHMARK(BM_OfferPriceSheet100Modules)->Unit(benchmark::kMillisecond);

void BM_OfferRecordSaveAndLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    auto work = makeDb(dir, database::DbKind::Work, QStringLiteral("Zova2017.mdb"));
    auto offers = makeDb(dir, database::DbKind::Offers, QStringLiteral("Offers.mdb"));
    // Gives offer 12 a module row, matching the ids set in the session below, before the first
    // save.
    offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id) VALUES (12, 1)"));
    settings::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
    common::UserSettings settings(store, nullptr);
    // The members are initialised by position, so a change to the order of StorageContext's fields
    // must be followed here.
    model::StorageContext ctx{*work, offers.get(), settings, {}, {}, {}, nullptr, {}, {}, false};
    model::ModuleSession s;
    s.record.Offerta_id = 12;
    s.record.Modul_id = 1;
    s.scheme = fullScheme();
    s.offer.Client_name = QStringLiteral("Client");
    s.offer.Offerta_Earnest = 100.5;
    // The load goes into a session of its own. Reading back into s would let the final comparison
    // succeed even if nothing had been loaded.
    model::ModuleSession loaded;
    for (auto _ : state) {
        offers::Offerta_propertis_save(ctx, s);
        offers::Offerta_propertis_load(ctx, loaded, 12);
    }
    // One formula serves as the sign that the scheme made the round trip. It is compared after the
    // loop, so the check adds nothing to the measured time.
    if (loaded.scheme.Const.Mat != s.scheme.Const.Mat)
        state.SkipWithError("the load did not read back the saved scheme");
}
BENCHMARK(BM_OfferRecordSaveAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
