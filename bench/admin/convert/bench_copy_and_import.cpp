// Appending the version-6 catalogue of the catalogue-conversion benchmark
// (5,000 accessories, 2,000 profiles, 500 kits of 20 cells with 5 accessory
// rows each, 300 standards with 8 frame rows and 40 attribute rows each)
// into the demo catalogue: conversion by the converter's program, then the
// append in one transaction. Target: at most 6 s.
// The catalogue table import of 20,000 accessories and 500 kits of 20 cells
// with "Update existing", half of them already in the catalogue with other
// values and cells. Target: at most 2 s.

#include "admin/admin_context.h"
#include "admin/catalog_table_import.h"
#include "admin/database_copy.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "support/quick.h"
#include "support/version6_catalogue.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void appendVersion6CatalogueIntoDemo(benchmark::State& st)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Vexlan6.mdb"));
    const QString target = dir.filePath(QStringLiteral("Vexlan.mdb"));
    vx::bench::makeWholeVersion6Catalogue(source);
    vx::admin::CopyServices services;
    services.converterProgram = QStringLiteral(VX_BENCH_CONVERTER);
    services.tempRoot = dir.path();
    services.programFolder = dir.path();
    for (auto _ : st) {
        st.PauseTiming();
        QFile::remove(target);
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, target);
        st.ResumeTiming();
        const vx::admin::CopyOutcome out = vx::admin::copyDatabaseInto(vx::database::DbKind::Catalog, source, target, services);
        if (!out.ok()) {
            st.SkipWithError(out.description.toStdString().c_str());
            break;
        }
    }
    st.counters["accessories"] = vx::bench::kWholeAccessories;
    st.counters["kit_cells"] = vx::bench::kWholeKits * 20;
}
BENCHMARK(appendVersion6CatalogueIntoDemo)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

const int kImportAccessories = vx::bench::size(20000, 200);
const int kImportKits = vx::bench::size(500, 5);

struct QuietSystem : vx::admin::AdminSystem {
    bool isPreviousInstance() override { return false; }
    bool isProgramRunning(const QString&, const QString&) override { return false; }
    bool startProgram(const QString&, const QStringList&, QString*) override { return true; }
    QString workstationProgramPath() const override { return QString(); }
    QString adminProgramPath() const override { return QString(); }
};

// A catalogue of the current layout with every other accessory and kit of
// the import's source (marker as given).
void makeImportCatalogue(const QString& path, const QString& marker, bool everything)
{
    vx::database::createDatabaseFile(vx::database::DbKind::Catalog, path, [&](vx::db::Database& db) {
        db.execute(QStringLiteral("UPDATE propertis SET Value = ? WHERE id = 1"), {marker});
        for (int i = 0; i < kImportAccessories; ++i)
            if (everything || i % 2 == 0)
                db.execute(QStringLiteral("INSERT INTO Accessories (Id, Name, Price) VALUES (?, ?, ?)"),
                           {QStringLiteral("ACC-%1").arg(i), QStringLiteral("Accessory %1").arg(i), everything ? 2.5 : 1.0});
        for (int k = 0; k < kImportKits; ++k) {
            if (!everything && k % 2)
                continue;
            const QString kit = QStringLiteral("KIT%1").arg(k);
            db.execute(QStringLiteral("INSERT INTO Kits (Kit_Name, comment) VALUES (?, ?)"), {kit, marker});
            for (int c = 0; c < 20; ++c)
                db.execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, accessories) "
                                          "VALUES (?, ?, ?, 500, 1200, ?)"),
                           {kit, 300 + 100 * c, 399 + 100 * c,
                            everything ? QStringLiteral("ACC-1=2\r\nACC-2=4\r\n") : QStringLiteral("ACC-1=1\r\n")});
        }
    });
}

void importTablesWithUpdateExisting(benchmark::State& st)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Import.mdb"));
    const QString catalogue = dir.filePath(QStringLiteral("Vexlan.mdb"));
    makeImportCatalogue(source, QStringLiteral("Vexlanv11"), true);
    vx::settings::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
    vx::ui::ScriptedDialogs dialogs;
    vx::common::UserSettings settings(store, &dialogs);
    QuietSystem system;
    vx::common::ProgramState state;
    state.CatalogDbPath = catalogue;
    for (auto _ : st) {
        st.PauseTiming();
        QFile::remove(catalogue);
        makeImportCatalogue(catalogue, vx::database::currentMarker(vx::database::DbKind::Catalog), false);
        vx::admin::CatalogTableImport import(vx::admin::AdminContext{state, settings, dialogs, system, QString(), QString()});
        import.checks = {{QStringLiteral("Check16"), 1}, {QStringLiteral("Check17"), 1}, {QStringLiteral("Update_Exist"), 1}};
        st.ResumeTiming();
        if (import.importFrom(source) != vx::admin::CatalogTableImport::Result::Imported) {
            st.SkipWithError("not imported");
            break;
        }
    }
    st.counters["accessories"] = kImportAccessories;
    st.counters["kit_cells"] = kImportKits * 20;
}
BENCHMARK(importTablesWithUpdateExisting)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(5));

}  // namespace

// main() is bench_admin_convert.cpp's (a QCoreApplication for the converter run).
