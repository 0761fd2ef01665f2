// The administration program's conversions of older databases. The version
// test's conversion of a version-7 catalogue of 5,000 kits to 7.1: the
// compaction into the scratch copy, the widening of Kits' R_L and R_H, the
// version stamp, the backup and the copy back over the source.
// Target: at most 1 s.

#include "admin/version_test.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/ui/scripted_dialogs.h"
#include "support/quick.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A catalogue of the version-7 layout with kits kits of a rule each.
void makeCatalogue7(const QString& path, int kits)
{
    const auto& layout = vx::database::builtInStructure(vx::database::DbKind::Catalog, 7);
    auto db = vx::db::Database::create(path);
    auto tx = db->transaction();
    for (const auto& t : layout.tables)
        db->createTable(t);
    if (!db->tableExists(QStringLiteral("Propertis")))
        db->execute(QStringLiteral("CREATE TABLE Propertis (id INTEGER, Value TEXT)"));
    db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (1, 'Vexlanv7')"));
    db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (2, '7')"));
    for (int i = 0; i < kits; ++i)
        db->execute(QStringLiteral("INSERT INTO Kits (Kit_name, catalog, R_L, R_H, comment) VALUES (?, 'K', ?, ?, 'kit')"),
                    {QStringLiteral("KIT-%1").arg(i), QStringLiteral("L>%1").arg(400 + i % 900),
                     QStringLiteral("H<%1").arg(1200 + i % 1300)});
    tx.commit();
    db->closeWhole();
}

void versionTestOfACatalogue(benchmark::State& st)
{
    const int kits = vx::bench::size(5000, 50);
    QTemporaryDir dir;
    const QString master = dir.filePath(QStringLiteral("master.mdb"));
    makeCatalogue7(master, kits);
    int run = 0;
    for (auto _ : st) {
        st.PauseTiming();
        const QString folder = dir.filePath(QStringLiteral("run%1").arg(++run));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/Catalog.mdb");
        QFile::copy(master, path);
        vx::ui::ScriptedDialogs dialogs;
        dialogs.queueMsgBox(vx::ui::vbYes);
        vx::admin::VersionTestServices s;
        s.dialogs = &dialogs;
        s.programFolder = folder;
        s.text = [](int n) { return QString::number(n); };
        s.programVersion = QStringLiteral("17.0.0");
        s.tempFolder = folder;
        vx::admin::ConvertVarFunction conv(s);
        st.ResumeTiming();
        if (conv.BaseTestDBVer(path) != QLatin1String("Vexlanv7") || conv.ConvLogText.count(QStringLiteral("\r\n")) != 13)
            st.SkipWithError("the conversion did not complete");
    }
    st.counters["kits"] = kits;
}
BENCHMARK(versionTestOfACatalogue)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(5));

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
