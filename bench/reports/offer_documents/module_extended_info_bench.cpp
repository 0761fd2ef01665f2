// The description of the open module, which every module save runs: an
// 8 x 8 grid of about 300 elements (target 10 ms), every wing with a kit and
// an insect screen priced from its accessory rows, every other glazed cell
// with a blind priced from its catalogue price, three sills on the frame,
// over a catalogue of a few thousand rows.

#include "reports/offer_documents/module_extended_info.h"

#include "common/user_settings.h"
#include "database/structure_source.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/settings/settings_store.h"
#include "support/grid_module.h"
#include "support/quick.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace vx;

namespace {

// Members are built in declaration order: store takes its path from dir, settings is built on
// store, and ctx is filled last from the databases and settings. Destruction runs backwards, so
// ctx goes first, then the databases are closed, and the temporary folder is removed last.
struct Module {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> work, catalog, glazing;
    settings::SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    common::UserSettings settings{store, nullptr};
    int elements = 0;
    std::unique_ptr<reports::ExtendedInfoContext> ctx;

    // The file is created with the empty structure of the given kind and then opened by path, so
    // the caller owns a database whose tables exist but hold none of the benchmark's rows yet.
    std::unique_ptr<db::Database> make(database::DbKind kind, const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        database::createEmptyDatabase(kind, path);
        return db::Database::open(path);
    }

    Module()
    {
        work = make(database::DbKind::Work, "Zova2017.mdb");
        catalog = make(database::DbKind::Catalog, "Catalog.mdb");
        glazing = make(database::DbKind::Glazing, "Glasses.mdb");
        const int fields = bench::size(8, 2);
        bench::GridStyle style;
        style.frameColour = QStringLiteral("(PVC/WHITE)");
        style.wingColour = QStringLiteral("(GOLD)");
        model::Construction c = bench::gridModule(fields, fields, 4000, 3000, style);
        // Report rows are tied to an element by this prefix and the element's id, for instance
        // 41/1/7 for element 7. The prefix must agree with CurOfferId and CurModulId set on the
        // context below.
        const QString key = QStringLiteral("41/1/");
        {
            // One transaction covers the report rows of the whole grid, and the block closes it
            // before saveWorkingTable writes to the same database.
            auto t = work->transaction();
            // Flipped for each plain cell in turn, so the first one gets a blind, the second none,
            // the third one again.
            bool blind = false;
            for (auto& [id, e] : c.rows) {
                const QString k = key + QString::number(id);
                if (e.isFrame() && id != 1) {
                    // The numbers Sill00 to Sill02 match the suffixes /0 to /2 of the Report15
                    // keys written next, so each sill named in the element has its own priced row.
                    e.exNodes = QStringLiteral("\r\nSill00=S1\r\nSill01=S2\r\nSill02=S3\r\n");
                    for (int s = 0; s < 3; ++s)
                        work->execute(QStringLiteral("INSERT INTO Report15 (s20, a0, a2, a3, a5, a10) VALUES (?, 1.2, 2, 80, 4, 1)"),
                                      {QString(k + u'/' + QString::number(s))});
                } else if (e.isWing()) {
                    // Appended, because the wing may already carry variables. The remainder
                    // spreads the wings over KIT-0 to KIT-4, so element 12 gets KIT-2; those five
                    // names are added to the Kits table further down.
                    e.Variables += QStringLiteral("\r\nObkov=KIT-%1(SILVER)\r\n").arg(id % 5);
                    e.exNodes = QStringLiteral("\r\nMosquito00=NET-1\r\nMosquito00AccColor=GREY\r\nMosquito00CrC=5;5;0;0\r\n");
                    work->execute(QStringLiteral("INSERT INTO Report13 (s3, a0, a2) VALUES (?, 0.4, 2)"), {k});
                    // Two accessory rows share one key, so the screen's price has to be gathered
                    // from several rows and not read from one.
                    for (int a = 0; a < 2; ++a)
                        work->execute(QStringLiteral("INSERT INTO Report14 (s3, a8, a12) VALUES (?, 12.5, 0.5)"), {k});
                } else if (e.Typ == model::TypCell && e.subtyp == model::SubCellPlain && (blind = !blind)) {
                    // The element id in SelStr gives every blind a different selection text, while
                    // all of them name the same catalogue blind, BL-1.
                    e.exNodes = QStringLiteral("\r\nBlindS00=BL-1\r\nBlindS00SelStr=(%1)\r\nBlindS00CrC=0;10;0;0\r\n").arg(id);
                    work->execute(QStringLiteral("INSERT INTO Report11 (s3, a0, a2, a3, a5, a10) VALUES (?, 0.8, 2, 60, 2, 1)"), {k});
                }
            }
            t.commit();
        }
        // The loop changed the elements in memory only; this call puts their new Variables and
        // exNodes into the work database, where the description is read from.
        model::saveWorkingTable(*work, c);
        elements = c.size();

        // The filler rows and the rows in use go in under one commit, which spares a separate
        // commit for each of the two thousand fillers.
        auto t = catalog->transaction();
        for (int i = 0; i < 1000; ++i) {
            const QString n = QString::number(i);
            // The FX and KX prefixes keep the filler names apart from F60 and the KIT names, so
            // the fillers add rows to search through without matching an element.
            catalog->execute(QStringLiteral("INSERT INTO Frame (Id, Catalog, comment) VALUES (?, 'Other', 'Filler frame')"), {QString(QStringLiteral("FX") + n)});
            catalog->execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Catalog, comment) VALUES (?, 'Other', 'Filler kit')"), {QString(QStringLiteral("KX") + n)});
        }
        catalog->execute(QStringLiteral("INSERT INTO Frame (Id, Catalog, comment) VALUES ('F60', 'PVC system', 'Frame sixty')"));
        catalog->execute(QStringLiteral("INSERT INTO Beam (Id, Catalog, comment) VALUES ('M80', 'PVC system', 'Mullion eighty')"));
        catalog->execute(QStringLiteral("INSERT INTO wing (Id, Catalog, comment) VALUES ('W70', 'PVC system', 'Wing seventy')"));
        for (int k = 0; k < 5; ++k)
            catalog->execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Catalog, comment) VALUES (?, 'Turn-tilt', 'Kit')"),
                             {QStringLiteral("KIT-%1").arg(k)});
        catalog->execute(QStringLiteral("INSERT INTO Sill (id, name) VALUES ('S1', 'Sill one'), ('S2', 'Sill two'), ('S3', 'Sill three')"));
        catalog->execute(QStringLiteral("INSERT INTO Mosquito (id, name) VALUES ('NET-1', 'Frame net')"));
        catalog->execute(QStringLiteral("INSERT INTO Blinds (id, name) VALUES ('BL-1', 'Roller')"));
        t.commit();
        glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, comment) VALUES ('4-16-4', 'Double glazing')"));

        // Built here and not as a plain member, because the context is given the databases
        // themselves and they exist only once the constructor has opened them.
        ctx = std::make_unique<reports::ExtendedInfoContext>(
            reports::ExtendedInfoContext{*work, catalog.get(), glazing.get(), settings, nullptr});
        // These two ids form the 41/1/ prefix of the report keys; with other values the accessory,
        // blind and sill rows would not belong to this module.
        ctx->CurOfferId = 41;
        ctx->CurModulId = 1;
        ctx->Modul_Count = 2;
        ctx->CurrencyText = QStringLiteral("EUR");
        // The sill, screen and blind groups get the same formulas, so each group evaluates terms
        // of the other two as well as its own.
        for (auto* g : {&ctx->OfferPriceScheme.Sill, &ctx->OfferPriceScheme.Mosq, &ctx->OfferPriceScheme.Blind}) {
            g->Mat = QStringLiteral("(SILL+MOS+BL)*1.1");
            g->Labour = QStringLiteral("(SILLLT+MOSM2+BLINDM2)*15");
            g->Profit = QStringLiteral("12");
            g->Tax = 20;
        }
    }
};

void BM_ModuleExtendedInfo(benchmark::State& state)
{
    // Static, because the library calls this function several times while it looks for a suitable
    // iteration count; the databases are then filled once and reused.
    static Module m;
    for (auto _ : state) {
        const reports::Modul_Ext_Info info = reports::ModuleExtendedInfo(*m.ctx);
        // The three lists are checked along with the flag, so a description that lost its screens,
        // blinds or sills is reported as an error and not as a good time.
        if (!info.complete || info.Mosq_Price_List.isEmpty() || info.Blind_List.isEmpty() || info.Sill_List.isEmpty())
            state.SkipWithError("the module was not described whole");
        // Using the result's data keeps the optimiser from dropping the call as work without
        // effect.
        benchmark::DoNotOptimize(info.Prof_List.constData());
    }
    state.counters["elements"] = m.elements;
}
BENCHMARK(BM_ModuleExtendedInfo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
