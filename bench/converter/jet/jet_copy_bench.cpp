// The copy of genuine Jet 3 databases into SQLite, the helper process's start
// included (wall-clock time):
//   a catalogue of 20,000 accessories, 6,000 profiles, 500 kits of 20 cells
//   and 300 standards with long memo texts: at most 3 s;
//   an offers file of 100,000 element rows: at most 8 s.
// The Jet files are made once by the test-only writer.

#include "converter/jet/jet_import.h"
#include "database/structure_source.h"
#include "support/jet/jet_structure.h"
#include "support/jet/jet_writer.h"
#include "support/quick.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace vx::testjet;
using vx::database::builtInStructure;
using vx::database::DbKind;

// rows rows of the structure's table; the columns of its indexes get values
// unique per row, memos memoLength characters.
Table filled(DbKind kind, const QString& name, int rows, int memoLength)
{
    // The look-up result is dereferenced at once, so name must be a table of this kind's built-in
    // structure.
    const vx::db::TableDef& def = *builtInStructure(kind).table(name);
    Table t = jetTableOf(def);
    QSet<QString> keys;
    // Both sides are lower-cased, so an index field matches its column even when the two are
    // spelled in different case.
    for (const vx::db::IndexDef& index : def.indexes)
        for (const QString& f : index.fields)
            keys.insert(f.toLower());
    // The phrase has 32 characters, and the extra copy covers the remainder: 60 takes 60 / 32 + 1
    // = 2 copies, 64 characters, cut to 60. A length of 0 gives an empty memo.
    const QString memo = QString(QStringLiteral("Фурнитура Ф-12; крепление 4x40; ")).repeated(memoLength / 32 + 1).left(memoLength);
    for (int i = 0; i < rows; ++i) {
        QVariantList row;
        for (const Column& c : t.columns) {
            const bool key = keys.contains(c.name.toLower());
            switch (c.type) {
            // In Accessories, row 17 of a key column gets "Acc-17". Other text repeats after 97
            // rows, so row 100 gets "Текст 3", and is cut to the column's size; key text is not
            // cut.
            case Type::Text: row.append(key ? QStringLiteral("%1-%2").arg(name.left(3)).arg(i) : QStringLiteral("Текст %1").arg(i % 97).left(c.size)); break;
            case Type::Memo: row.append(memo); break;
            case Type::Bool: row.append(i % 2 == 0); break;
            case Type::Date: row.append(QDateTime(QDate(2004, 5, 6), QTime(7, 8))); break;
            case Type::Byte: row.append(key ? i % 256 : 1); break;
            // The key wraps at 30,000 to stay below 32,767, the top of a 16-bit Integer: row
            // 30,001 gets 1.
            case Type::Integer: row.append(key ? i % 30000 : i % 100); break;
            // Columns of the remaining types get the row number as a key, otherwise halves from 0
            // to 499.5.
            default: row.append(key ? i : (i % 1000) * 0.5); break;
            }
        }
        t.rows.append(row);
    }
    return t;
}

// Owns the folder with both source files; the folder goes when this object is destroyed.
struct Files {
    QTemporaryDir dir;
    QString catalogue, offers;
    bool written = false;
    Files()
    {
        using vx::bench::size;
        catalogue = dir.filePath(QStringLiteral("Vexlan.mdb"));
        offers = dir.filePath(QStringLiteral("Offerts.mdb"));
        Table kitTypes = filled(DbKind::Catalog, QStringLiteral("Kit_types"), size(500 * 20, 40), 40);
        written = writeJetFile(catalogue,
                     {jetPropertis(QStringLiteral("Vexlanv12"), QStringLiteral("12")),
                      filled(DbKind::Catalog, QStringLiteral("Accessories"), size(20000, 50), 60),
                      filled(DbKind::Catalog, QStringLiteral("Frame"), size(6000, 20), 0),
                      filled(DbKind::Catalog, QStringLiteral("Kits"), size(500, 5), 200), kitTypes,
                      filled(DbKind::Catalog, QStringLiteral("Standart"), size(300, 3), 3000)});
        // The second file is tried only if the first succeeded, so written is true only when both
        // exist.
        written = written && writeJetFile(offers, {jetPropertis(QStringLiteral("Offertsv12"), QStringLiteral("12")),
                              filled(DbKind::Offers, QStringLiteral("Main"), size(100000, 100), 0)});
    }
};

Files& files()
{
    // Built on the first call and shared by both benchmarks, so the slow writing happens once per
    // process.
    static Files f;
    return f;
}

// Times one copy per iteration. The target is only reported as a counter beside the result;
// exceeding it fails nothing.
void copyOnce(benchmark::State& st, const QString& source, double targetSeconds)
{
    if (!files().written) {
        st.SkipWithError("the Jet files could not be written");
        return;
    }
    QTemporaryDir temp;
    vx::converter::JetImportOptions options;
    options.tempFolder = temp.path();
    for (auto _ : st) {
        try {
            const auto copy = vx::converter::copyJetDatabase(source, options);
            // Deleting the copy is not part of the measured work, yet it must happen in each pass
            // or the copies would pile up in the temporary folder.
            st.PauseTiming();
            QFile::remove(copy.path);
            st.ResumeTiming();
        } catch (const vx::converter::JetImportError& e) {
            st.SkipWithError(e.text().toStdString().c_str());
            return;
        }
    }
    st.counters["target_s"] = targetSeconds;
}

// The argument files().catalogue is evaluated before copyOnce starts, so writing the sources stays
// outside the timed loop.
void jet3CatalogueCopy(benchmark::State& st) { copyOnce(st, files().catalogue, 3.0); }
void jet3OffersCopy(benchmark::State& st) { copyOnce(st, files().offers, 8.0); }

}  // namespace

// Real time is needed because the helper process's work does not show in this process's own CPU
// time.
BENCHMARK(jet3CatalogueCopy)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));
BENCHMARK(jet3OffersCopy)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

int main(int argc, char** argv)
{
    // The Qt application object has to exist before the benchmarks run, hence a main of its own
    // instead of BENCHMARK_MAIN.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
