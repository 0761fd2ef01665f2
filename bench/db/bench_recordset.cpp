// Recordset loops as the system runs them: scans of 10,000 rows reading
// fields by name, and a Seek per key on a table cursor.

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vx::db;

namespace {

constexpr int kRows = 10000;

struct Fixture {
    Fixture()
    {
        db = Database::create(dir.filePath(QStringLiteral("bench.mdb")));
        TableDef t;
        t.name = QStringLiteral("Parts");
        t.fields.resize(4);
        t.fields[0].name = QStringLiteral("ID");
        t.fields[0].type = FieldType::Counter;
        t.fields[1].name = QStringLiteral("Name");
        t.fields[1].size = 50;
        t.fields[2].name = QStringLiteral("Price");
        t.fields[2].type = FieldType::Double;
        t.fields[3].name = QStringLiteral("Qty");
        t.fields[3].type = FieldType::Long;
        t.indexes = {IndexDef{QStringLiteral("PrimaryKey"), {QStringLiteral("ID")}, true, true},
                     IndexDef{QStringLiteral("Name"), {QStringLiteral("Name")}, false, false}};
        db->createTable(t);
        Transaction tx = db->transaction();
        for (int i = 0; i < kRows; ++i)
            db->execute(QStringLiteral("INSERT INTO Parts (Name, Price, Qty) VALUES (?, ?, ?)"),
                        {QStringLiteral("Part %1").arg(i), i * 1.5, i % 17});
        tx.commit();
    }
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void scan(benchmark::State& state, RecordsetType type, const QString& source)
{
    Database& db = *fixture().db;
    for (auto _ : state) {
        auto rs = db.openRecordset(source, type);
        double sum = 0;
        for (; !rs->eof(); rs->moveNext())
            sum += rs->value(QStringLiteral("Price")).toDouble() + rs->value(QStringLiteral("Qty")).toInt()
                 + rs->value(QStringLiteral("Name")).toString().size();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DynasetScan(benchmark::State& s) { scan(s, RecordsetType::Dynaset, QStringLiteral("SELECT * FROM Parts ORDER BY Name")); }
void BM_SnapshotScan(benchmark::State& s) { scan(s, RecordsetType::Snapshot, QStringLiteral("Parts")); }
void BM_TableCursorScan(benchmark::State& s) { scan(s, RecordsetType::Table, QStringLiteral("Parts")); }

void BM_DynasetEditLoop(benchmark::State& state)
{
    Database& db = *fixture().db;
    for (auto _ : state) {
        Transaction tx = db.transaction();
        auto rs = db.openRecordset(QStringLiteral("Parts"));
        for (; !rs->eof(); rs->moveNext()) {
            rs->edit();
            rs->setValue(QStringLiteral("Qty"), rs->value(QStringLiteral("Qty")).toInt() + 1);
            rs->update();
        }
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SeekEach(benchmark::State& state)
{
    Database& db = *fixture().db;
    auto rs = db.openRecordset(QStringLiteral("Parts"), RecordsetType::Table);
    rs->setIndex(QStringLiteral("Name"));
    int i = 0;
    for (auto _ : state) {
        rs->seek(SeekOp::Equal, {QStringLiteral("part %1").arg(i++ % kRows)});
        benchmark::DoNotOptimize(rs->value(QStringLiteral("Price")));
    }
}

// Two cursors on a table of 1,000 rows, as construction code uses them: one
// seeks, the other changes a neighbour row, so the first must see the change.
void BM_SeekWhileAnotherCursorEdits(benchmark::State& state)
{
    static Fixture& f = fixture();
    static bool made = false;
    if (!made) {
        f.db->execute(QStringLiteral("CREATE TABLE Work (Id LONG PRIMARY KEY, Val LONG)"));
        Transaction tx = f.db->transaction();
        for (int i = 0; i < 1000; ++i)
            f.db->execute(QStringLiteral("INSERT INTO Work (Id, Val) VALUES (?, ?)"), {i, 0});
        tx.commit();
        made = true;
    }
    auto a = f.db->openRecordset(QStringLiteral("Work"), RecordsetType::Table);
    auto b = f.db->openRecordset(QStringLiteral("Work"), RecordsetType::Table);
    a->setIndex(QStringLiteral("PrimaryKey"));
    b->setIndex(QStringLiteral("PrimaryKey"));
    int i = 0;
    for (auto _ : state) {
        a->seek(SeekOp::Equal, {i % 1000});
        b->seek(SeekOp::Equal, {(i + 1) % 1000});
        b->edit();
        b->setValue(1, a->value(1).toInt() + 1);
        b->update();
        ++i;
    }
}

}  // namespace

BENCHMARK(BM_SeekWhileAnotherCursorEdits);
BENCHMARK(BM_DynasetScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCursorScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynasetEditLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekEach);
BENCHMARK_MAIN();
