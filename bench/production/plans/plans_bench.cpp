// The cutting plans of a large order: 2,000 bars over 30 profiles in five
// machine groups (plan files of both modes, plan documents of both modes),
// and the machining-centre exports of 10,000 pieces over 20,000 bill-of-
// materials rows (every bar tagged for Dovir and Kaban, all but the last
// for Urban).

#include "common/office/office_output.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "production/plans/machine_exports.h"
#include "production/plans/plan_document.h"
#include "production/plans/plan_file.h"
#include "support/quick.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace vx::production;

namespace {

class BenchHost : public PlanHost {
public:
    QHash<QString, QVariant> settings;
    QVariant GetStatusSetting(const QString& key, const QVariant& def) override { return settings.value(key, def); }
    void SaveStatusSetting(const QString& key, const QVariant& value) override { settings.insert(key, value); }
    void LogMessage(const QString&, int32_t) override {}
    QString LangText(const QString&, int number) override { return QStringLiteral("t%1").arg(number); }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    void plansChanged(const QString&) override {}
    int32_t minStickLength(const QString&) override { return 300; }
};

struct Order {
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> work, catalog, offers, store;
    BenchHost host;
    PlanContext ctx;
    vx::common::OfficeContext office;

    Order(int bars, int piecesPerBar)
    {
        auto make = [this](vx::database::DbKind kind, const char* name) {
            const QString path = QDir(dir.path()).filePath(QLatin1String(name));
            vx::database::createEmptyDatabase(kind, path);
            return vx::db::Database::open(path);
        };
        work = make(vx::database::DbKind::Work, "Zova2017.mdb");
        catalog = make(vx::database::DbKind::Catalog, "catalog.mdb");
        offers = make(vx::database::DbKind::Offers, "offers.mdb");
        store = make(vx::database::DbKind::Store, "store.mdb");
        QDir(dir.path()).mkpath(QStringLiteral("plans"));
        QDir(dir.path()).mkpath(QStringLiteral("centre"));
        host.settings.insert(QStringLiteral("Optimizations Path"), QDir(dir.path()).filePath(QStringLiteral("plans")));
        host.settings.insert(QStringLiteral("CentMachineFolder"), QDir(dir.path()).filePath(QStringLiteral("centre")));
        ctx = PlanContext{work.get(), catalog.get(), offers.get(), store.get(), dir.path(), QStringLiteral("125(1)"),
                          QStringLiteral("windows-1251"), QDateTime::currentDateTime(), &host};
        office.reportsFolder = QDir(dir.path()).filePath(QStringLiteral("Reports"));
        office.openResults = false;

        auto t = work->transaction();
        catalog->execute(QStringLiteral("INSERT INTO ColorType (Id, comment) VALUES ('white', '1')"));
        offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name) VALUES (125, 'Client')"));
        for (int p = 0; p < 30; ++p) {
            catalog->execute(QStringLiteral("INSERT INTO Frame (Id, comment) VALUES (?, ?)"),
                             {QStringLiteral("F%1").arg(p), QStringLiteral("Frame profile %1").arg(p)});
            work->execute(QStringLiteral("INSERT INTO Report1 (s0, s1, s15) VALUES (?, 'Frame', 'none')"),
                          {QStringLiteral("F%1(white)").arg(p)});
        }
        int element = 0;
        for (int b = 0; b < bars; ++b) {
            const QString code = QStringLiteral("F%1(white)").arg(b % 30);
            // The Urban job file counts its pieces in 4 digits: the last bar
            // is not Urban's, so that export has 9,995 pieces.
            const QString tags = b == bars - 1 ? QStringLiteral("G%1;1001;1004;").arg(b % 5)
                                               : QStringLiteral("G%1;1001;1002;1004;").arg(b % 5);
            QString m1;
            for (int k = 0; k < piecesPerBar; ++k) {
                ++element;
                const QString key = QStringLiteral("125/1/%1/1").arg(element);
                m1 += QStringLiteral("1100mm/45/90(%1/0/980/0/0/0/%2/%3);  ").arg(key).arg(element % 20).arg(k);
                work->execute(QStringLiteral("INSERT INTO Report1 (s0, s15, m1, m2) VALUES (?, ?, ?, ?)"),
                              {code, key, QStringLiteral("FrameWidth=1000\r\nFrameHeight=1200\r\nSubTyp=0"),
                               QStringLiteral("x;5;12;350;0\r\nx;6;12;700;0")});
                work->execute(QStringLiteral("INSERT INTO Report1 (s0, s15) VALUES (?, ?)"),
                              {code, QStringLiteral("125/1/%1/3").arg(element)});
            }
            for (const char* table : {"Report", "Report0"})
                work->execute(QStringLiteral("INSERT INTO %1 (s14, s0, a3, a0, A1, m0, m1, a13, i8) VALUES (?,?,?,?,?,?,?,?,?)")
                                  .arg(QLatin1String(table)),
                              {tags, code, 6000, 400 + b % 300, piecesPerBar, m1, m1, 0, b + 1});
        }
        t.commit();
    }
};

Order& order()
{
    static Order o(vx::bench::size(2000, 40), 5);
    return o;
}

void BM_PlanFilesBothModes(benchmark::State& state)
{
    Order& o = order();
    for (auto _ : state) {
        const PlanFileResult single = SaveOptinizationIn_opt(o.ctx, -1, 1, QString());
        const PlanFileResult paired = SaveOptinizationIn_opt(o.ctx, -1, 2, single.lastName);
        if (single.status != PlanStatus::Written || paired.status != PlanStatus::Written)
            state.SkipWithError("plan files not written");
    }
}
BENCHMARK(BM_PlanFilesBothModes)->Unit(benchmark::kMillisecond);

void BM_PlanDocumentsBothModes(benchmark::State& state)
{
    Order& o = order();
    for (auto _ : state) {
        for (int mode : {2, 1})
            if (Print_OfertaOOficeTab(o.ctx, o.office, mode).status != PlanStatus::Written)
                state.SkipWithError("document not written");
    }
}
BENCHMARK(BM_PlanDocumentsBothModes)->Unit(benchmark::kMillisecond);

template <PlanStatus (*Export)(const PlanContext&, const QString&)>
void BM_Export(benchmark::State& state)
{
    Order& o = order();
    for (auto _ : state)
        if (Export(o.ctx, QStringLiteral("JOB")) != PlanStatus::Written)
            state.SkipWithError("export not written");
}
BENCHMARK(BM_Export<ExportDovirMachineFile>)->Name("BM_DovirExport")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export<ExportKabanMachineFile>)->Name("BM_KabanExport")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export<ExportUrbanMachineFile>)->Name("BM_UrbanExport")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
