// The accessory and profile tables of a version-6 catalogue with 20,000
// accessories and 6,000 profiles, half of them priced by 200 price groups,
// converted to version 8 (a whole run: copy, template, tables, check,
// rename). Target: at most 2 s.
// A whole version-6 catalogue (5,000 accessories, 2,000 profiles, 500 kits
// of 20 cells with 5 accessory rows each, 300 standards with 8 frame rows
// and 40 attribute rows each) converted to the current version. Target: at
// most 5 s.
// The step to version 8 for 1,000 version-7.1 standards with kit lines.
// Target: at most 200 ms.

#include "converter/catalogue/catalogue_tables.h"
#include "converter/quorbit10.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/ui/scripted_dialogs.h"
#include "support/quick.h"
#include "support/version6_catalogue.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const int kAccessories = vx::bench::size(20000, 200);
const int kProfiles = vx::bench::size(6000, 60);  // a third in each of Frame, Beam and wing
const int kGroups = 200;

// Creates the tables from the built-in version-6 structure, then fills them in the same
// transaction. The file must not exist yet, and it is closed on return so the converter can open
// it by path.
void makeCatalogue(const QString& path)
{
    const auto& s = vx::database::builtInStructure(vx::database::DbKind::Catalog, 6);
    auto db = vx::db::Database::create(path);
    auto tx = db->transaction();
    for (const auto& t : s.tables)
        db->createTable(t);
    db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (1, 'Vexlan'), (2, '6')"));
    // Group prices run from 10 for PG0 to 209 for PG199.
    for (int g = 0; g < kGroups; ++g)
        db->execute(QStringLiteral("INSERT INTO Price_groups (id, price, money, Price_kod_m) VALUES (?, ?, 'EUR', 'm')"),
                    {QStringLiteral("PG%1").arg(g), 10.0 + g});
    // Row 201 gets price 6.5, group PG1 and flag 1. Every row names a group, but only odd rows set
    // Group_flag, and as kGroups is even those rows name odd-numbered groups only.
    for (int i = 0; i < kAccessories; ++i)
        db->execute(QStringLiteral("INSERT INTO Accessories (id, Name, price, money, val_kod_m, Price_group, Group_flag, "
                                   "comment) VALUES (?, ?, ?, 'EUR', 'n', ?, ?, ?)"),
                    {QStringLiteral("ACC-%1").arg(i), QStringLiteral("Accessory %1").arg(i), 1.5 + i % 7,
                     QStringLiteral("PG%1").arg(i % kGroups), i % 2, QStringLiteral("note %1").arg(i)});
    const QString tables[] = {QStringLiteral("Frame"), QStringLiteral("Beam"), QStringLiteral("wing")};
    // Profiles take the tables in turn: P-0 goes to Frame, P-1 to Beam, P-2 to wing, which gives
    // 2,000 in each at full size.
    for (int i = 0; i < kProfiles; ++i)
        db->execute(QStringLiteral("INSERT INTO %1 (id, price, money, val_kod_m, dim_in, dim_out, Price_group, "
                                   "Group_flag) VALUES (?, ?, 'EUR', 'm', 50, 70, ?, ?)")
                        .arg(tables[i % 3]),
                    {QStringLiteral("P-%1").arg(i), 4.25, QStringLiteral("PG%1").arg(i % kGroups), i % 2});
    tx.commit();
    // Follows the commit, so the file holds everything before ConvertDB gets its path.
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
    // The target is fixed at 8 here, while the whole-catalogue benchmark converts to
    // kCurrentVersion.
    conv.DBCurentVersion = 8;
    for (auto _ : st) {
        // One yes is queued before each run, so every pass has its own answer waiting when the
        // converter asks.
        dialogs.queueMsgBox(vx::ui::vbYes);
        if (conv.ConvertDB(source, dest) != vx::converter::RunOutcome::Converted) {
            st.SkipWithError("not converted");
            // Leaves the loop after the error is recorded; a failed conversion is not repeated.
            break;
        }
        st.PauseTiming();
        // Removed outside the timing, so every run starts without a destination file, as the first
        // one did.
        QFile::remove(dest);
        st.ResumeTiming();
    }
    st.counters["rows"] = kAccessories + kProfiles;
}
BENCHMARK(convertVersion6Catalogue)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

void convertWholeVersion6Catalogue(benchmark::State& st)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Vexlan6.mdb")), dest = dir.filePath(QStringLiteral("Vexlan.mdb"));
    // Made once and used by every pass, so all passes convert the same source.
    vx::bench::makeWholeVersion6Catalogue(source);
    vx::ui::ScriptedDialogs dialogs;
    vx::converter::ConvertEnvironment env;
    env.dialogs = &dialogs;
    env.programFolder = dir.path();
    vx::converter::ConvertDatabase conv(env);
    conv.DBCurentVersion = vx::database::kCurrentVersion;
    for (auto _ : st) {
        dialogs.queueMsgBox(vx::ui::vbYes);
        if (conv.ConvertDB(source, dest) != vx::converter::RunOutcome::Converted) {
            st.SkipWithError("not converted");
            break;
        }
        st.PauseTiming();
        // As in the table benchmark, the result is deleted untimed before the next conversion.
        QFile::remove(dest);
        st.ResumeTiming();
    }
    // Cells, not kits: the 20 is the number of cells in each kit and must follow the catalogue
    // builder if that changes.
    st.counters["kit_cells"] = vx::bench::kWholeKits * 20;
    st.counters["standards"] = vx::bench::kWholeStandards;
}
BENCHMARK(convertWholeVersion6Catalogue)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

void standardsToVersion8(benchmark::State& st)
{
    // One iteration converts all n standards, so the time shown is for the whole set and not for
    // one.
    const int n = vx::bench::size(1000, 10);
    QList<QHash<QString, QString>> standards;
    for (int i = 0; i < n; ++i) {
        QHash<QString, QString> m;
        for (const char* k : {"f", "w", "dwl", "dwr", "d", "ddl", "ddr", "s", "b"})
            m.insert(QLatin1String(k) + QStringLiteral("_prof"), QStringLiteral("P-1;P-2;P-1;P-2;;;;"));
        // The same prefixes as for the profiles plus "c", which has accessories but no profile
        // list. The kit lines use 50 different names, all of which are in the kits set below.
        for (const char* k : {"f", "w", "dwl", "dwr", "d", "ddl", "ddr", "s", "b", "c"})
            m.insert(QLatin1String(k) + QStringLiteral("_accessories"),
                     QStringLiteral("ACC-1=2\r\nKIT%1-1k1o=1\r\nIF x=1\r\nACC-2=1\r\nENDIF\r\n").arg(i % 50));
        m.insert(QStringLiteral("corrections"),
                 QStringLiteral("\r\ndist_h_w=12\r\ndist_m_w2=2.5\r\ndist2bottom=-10\r\nnodesoverlap=1\r\npl_frame=4\r\n"));
        standards << m;
    }
    QSet<QString> kits;
    // Stored in lower case, because the check below folds the id before looking it up: KIT7-1k1o
    // is found as kit7-1k1o.
    for (int k = 0; k < 500; ++k)
        kits.insert(QStringLiteral("kit%1-1k1o").arg(k));
    for (auto _ : st)
        for (const auto& m : standards) {
            // The converter gets its data through two callbacks: one gives a field's text, empty
            // when the standard lacks that field, and the other tells whether an id is a kit. No
            // database is touched, so only the text work is timed.
            QString text = vx::converter::standardRuleText([&](const QString& f) { return m.value(f); },
                                                           [&](const QString& id) { return kits.contains(id.toCaseFolded()); },
                                                           u'.');
            benchmark::DoNotOptimize(text);
        }
    st.counters["standards"] = n;
}
BENCHMARK(standardsToVersion8)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(5));

}  // namespace

BENCHMARK_MAIN();
