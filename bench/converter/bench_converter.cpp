// The accessory and profile tables of a version-6 catalogue with 20,000
// accessories and 6,000 profiles, half of them priced by 200 price groups,
// converted to version 8 (a whole run: copy, template, tables, check,
// rename). Target: at most 2 s.

#include "converter/quorbit10.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/ui/scripted_dialogs.h"
#include "support/quick.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const int kAccessories = vx::bench::size(20000, 200);
const int kProfiles = vx::bench::size(6000, 60);  // a third in each of Frame, Beam and wing
const int kGroups = 200;

void makeCatalogue(const QString& path)
{
    const auto& s = vx::database::builtInStructure(vx::database::DbKind::Catalog, 6);
    auto db = vx::db::Database::create(path);
    auto tx = db->transaction();
    for (const auto& t : s.tables)
        db->createTable(t);
    db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (1, 'Vexlan'), (2, '6')"));
    for (int g = 0; g < kGroups; ++g)
        db->execute(QStringLiteral("INSERT INTO Price_groups (id, price, money, Price_kod_m) VALUES (?, ?, 'EUR', 'm')"),
                    {QStringLiteral("PG%1").arg(g), 10.0 + g});
    for (int i = 0; i < kAccessories; ++i)
        db->execute(QStringLiteral("INSERT INTO Accessories (id, Name, price, money, val_kod_m, Price_group, Group_flag, "
                                   "comment) VALUES (?, ?, ?, 'EUR', 'n', ?, ?, ?)"),
                    {QStringLiteral("ACC-%1").arg(i), QStringLiteral("Accessory %1").arg(i), 1.5 + i % 7,
                     QStringLiteral("PG%1").arg(i % kGroups), i % 2, QStringLiteral("note %1").arg(i)});
    const QString tables[] = {QStringLiteral("Frame"), QStringLiteral("Beam"), QStringLiteral("wing")};
    for (int i = 0; i < kProfiles; ++i)
        db->execute(QStringLiteral("INSERT INTO %1 (id, price, money, val_kod_m, dim_in, dim_out, Price_group, "
                                   "Group_flag) VALUES (?, ?, 'EUR', 'm', 50, 70, ?, ?)")
                        .arg(tables[i % 3]),
                    {QStringLiteral("P-%1").arg(i), 4.25, QStringLiteral("PG%1").arg(i % kGroups), i % 2});
    tx.commit();
    db->closeWhole();
}

void convertVersion6Catalogue(benchmark::State& st)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Vexlan6.mdb")), dest = dir.filePath(QStringLiteral("Vexlan8.mdb"));
    makeCatalogue(source);
    vx::ui::ScriptedDialogs dialogs;
    vx::converter::ConvertEnvironment env;
    env.dialogs = &dialogs;
    env.programFolder = dir.path();
    vx::converter::ConvertDatabase conv(env);
    conv.DBCurentVersion = 8;
    for (auto _ : st) {
        dialogs.queueMsgBox(vx::ui::vbYes);
        if (conv.ConvertDB(source, dest) != vx::converter::RunOutcome::Converted) {
            st.SkipWithError("not converted");
            break;
        }
        st.PauseTiming();
        QFile::remove(dest);
        st.ResumeTiming();
    }
    st.counters["rows"] = kAccessories + kProfiles;
}
BENCHMARK(convertVersion6Catalogue)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

}  // namespace

BENCHMARK_MAIN();
