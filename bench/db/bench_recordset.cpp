// Recordset loops as the system runs them: scans of 10,000 rows reading
// fields by name, a Seek per key on a table cursor, an edit loop in one
// transaction. Each is judged against the same work done with raw SQLite
// prepared statements on the same file (counter x_baseline: our time over
// SQLite's own).

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/text_match.h"
#include "support/baseline.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>

using namespace vx::db;
using vx::bench::baselineSeconds;
using vx::bench::BestTimer;
using vx::bench::LoopTimer;
using vx::bench::reportRatio;

namespace {

constexpr int kRows = 10000;
// A single look-up is too short to time reliably, so the baseline times this many at once and
// divides.
constexpr int kSeeksPerBaseline = 1000;

// The bench database: Parts with 10,000 rows, shared by the layer's benchmarks and the raw SQLite
// ones.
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
        // Only the size is set, so Name keeps the field definition's default type.
        t.fields[1].size = 50;
        t.fields[2].name = QStringLiteral("Price");
        t.fields[2].type = FieldType::Double;
        t.fields[3].name = QStringLiteral("Qty");
        t.fields[3].type = FieldType::Long;
        // Name has an index because both seek benchmarks look rows up by it.
        t.indexes = {IndexDef{QStringLiteral("PrimaryKey"), {QStringLiteral("ID")}, true, true},
                     IndexDef{QStringLiteral("Name"), {QStringLiteral("Name")}, false, false}};
        db->createTable(t);
        Transaction tx = db->transaction();
        // ID is left out of the insert, as the counter numbers the rows itself.
        for (int i = 0; i < kRows; ++i)
            db->execute(QStringLiteral("INSERT INTO Parts (Name, Price, Qty) VALUES (?, ?, ?)"),
                        {QStringLiteral("Part %1").arg(i), i * 1.5, i % 17});
        tx.commit();
    }
    // Declared before db, so it is destroyed after it: the database is closed before its folder is
    // deleted.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

Fixture& fixture()
{
    // Built on first use and kept until exit. The edit loops change Qty for good, so later scans
    // sum other values over the same number of rows.
    static Fixture f;
    return f;
}

// ------------------------------------------------------------------ raw SQLite

int rawNoCase(void*, int na, const void* a, int nb, const void* b)
{
    // Uses the layer's own comparison. An index has to be read with the order it was built in, or
    // look-ups could miss rows.
    return detail::compareNoCaseUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// A second connection on the bench file, as a program using SQLite alone
// would hold it (the text columns need the case-blind collation to exist).
struct Raw {
    Raw()
    {
        // Calling fixture() here finishes the database before this object is complete. Statics are
        // destroyed in reverse order, so at exit this connection closes before the folder is
        // removed.
        const QByteArray path = fixture().db->path().toUtf8();
        // NOMUTEX drops SQLite's own locking, so the connection must not be used by two threads at
        // once.
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error("raw open");
        // The name has to be the one the text columns are declared with; without it SQLite refuses
        // statements that compare or sort by Name.
        sqlite3_create_collation_v2(db, "VXNOCASE", SQLITE_UTF8, nullptr, rawNoCase, nullptr);
        // This setting belongs to the connection, not to the file, so it has to be made here as
        // well.
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    ~Raw()
    {
        // Statements are finalized first, because sqlite3_close_v2 keeps the connection alive as
        // long as one of them remains.
        for (sqlite3_stmt* s : stmts)
            sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }
    // The returned statement stays owned by this object; callers may keep the pointer but must not
    // finalize it.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        stmts.push_back(s);
        return s;
    }
    void exec(const char* sql)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> stmts;
};

Raw& raw()
{
    static Raw r;
    return r;
}

// The three fields the layer's scans read, summed the same way.
double rawScan(sqlite3_stmt* s)
{
    double sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        // Fetching the text first makes column_bytes below return its length in UTF-8. The names
        // are plain ASCII, so "Part 12" adds 7 here just as it does in the layer's scan.
        sqlite3_column_text(s, 0);
        sum += sqlite3_column_double(s, 1) + sqlite3_column_int(s, 2) + sqlite3_column_bytes(s, 0);
    }
    // Rewinds the statement for the next call and makes sure it no longer holds a read open on the
    // file.
    sqlite3_reset(s);
    return sum;
}

double rawTableScanSeconds()
{
    // Being static, the statement is prepared once and can be used in the lambda without a
    // capture.
    static sqlite3_stmt* s = raw().prepare("SELECT Name, Price, Qty FROM Parts");
    return baselineSeconds("table scan", [] { benchmark::DoNotOptimize(rawScan(s)); });
}

double rawOrderedScanSeconds()
{
    static sqlite3_stmt* s = raw().prepare("SELECT Name, Price, Qty FROM Parts ORDER BY Name");
    return baselineSeconds("ordered scan", [] { benchmark::DoNotOptimize(rawScan(s)); });
}

// One indexed look-up, in seconds.
double rawSeekSeconds()
{
    static sqlite3_stmt* s = raw().prepare("SELECT Price FROM Parts WHERE Name = ?");
    // Continues across batches, so successive calls walk on through the keys instead of repeating
    // the first 1,000.
    static int i = 0;
    return baselineSeconds("seek", [] {
               for (int k = 0; k < kSeeksPerBaseline; ++k) {
                   // The rows are stored as "Part 1" and so on; the lower-case key finds them only
                   // through the case-blind collation, which is thus part of the measured work.
                   const QByteArray key = QStringLiteral("part %1").arg(i++ % kRows).toUtf8();
                   // SQLITE_TRANSIENT lets SQLite take its own copy, since key is gone at the end
                   // of each pass.
                   sqlite3_bind_text(s, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
                   if (sqlite3_step(s) == SQLITE_ROW)
                       benchmark::DoNotOptimize(sqlite3_column_double(s, 0));
                   // Without the reset, binding the next key to a statement that has returned a
                   // row would fail.
                   sqlite3_reset(s);
               }
           })
         / kSeeksPerBaseline;
}

// Reads and updates the same table at once. The scan is not disturbed, because Qty is in no index
// and an update by rowid leaves the row in its place.
double rawEditLoopSeconds()
{
    static sqlite3_stmt* read = raw().prepare("SELECT rowid, Qty FROM Parts");
    static sqlite3_stmt* write = raw().prepare("UPDATE Parts SET Qty = ? WHERE rowid = ?");
    return baselineSeconds("edit loop", [] {
        // Takes the write lock at the start and keeps all 10,000 updates in one transaction, to
        // match the layer's edit loop.
        raw().exec("BEGIN IMMEDIATE");
        while (sqlite3_step(read) == SQLITE_ROW) {
            sqlite3_bind_int(write, 1, sqlite3_column_int(read, 1) + 1);
            sqlite3_bind_int64(write, 2, sqlite3_column_int64(read, 0));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_reset(read);
        raw().exec("COMMIT");
    });
}

void BM_RawTableScan(benchmark::State& state)
{
    // The library may call this function several times; each call adds one more statement, which
    // Raw finalizes at exit.
    sqlite3_stmt* s = raw().prepare("SELECT Name, Price, Qty FROM Parts");
    for (auto _ : state)
        benchmark::DoNotOptimize(rawScan(s));
    state.SetItemsProcessed(state.iterations() * kRows);
}

// ------------------------------------------------------------------ the layer

void scan(benchmark::State& state, RecordsetType type, const QString& source, double baseline)
{
    Database& db = *fixture().db;
    BestTimer timer;
    for (auto _ : state) {
        // Opening the recordset is timed too. Each pass is measured on its own, and the fastest
        // one is set against the baseline.
        timer.start();
        auto rs = db.openRecordset(source, type);
        double sum = 0;
        // All three fields are looked up by name again in each row; BM_TableCursorScanByIndex
        // shows the cost without that.
        for (; !rs->eof(); rs->moveNext())
            sum += rs->value(QStringLiteral("Price")).toDouble() + rs->value(QStringLiteral("Qty")).toInt()
                 + rs->value(QStringLiteral("Name")).toString().size();
        benchmark::DoNotOptimize(sum);
        timer.stop();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    reportRatio(state, timer.best(), baseline);
}

void BM_DynasetScan(benchmark::State& s)
{
    // The query sorts, so it is compared with the sorted raw scan. The baseline is an argument and
    // is therefore measured before the loop begins.
    scan(s, RecordsetType::Dynaset, QStringLiteral("SELECT * FROM Parts ORDER BY Name"), rawOrderedScanSeconds());
}
void BM_SnapshotScan(benchmark::State& s)
{
    scan(s, RecordsetType::Snapshot, QStringLiteral("Parts"), rawTableScanSeconds());
}
void BM_TableCursorScan(benchmark::State& s)
{
    scan(s, RecordsetType::Table, QStringLiteral("Parts"), rawTableScanSeconds());
}

// The same scan with the field numbers looked up once.
void BM_TableCursorScanByIndex(benchmark::State& state)
{
    Database& db = *fixture().db;
    const double baseline = rawTableScanSeconds();
    BestTimer timer;
    for (auto _ : state) {
        timer.start();
        auto rs = db.openRecordset(QStringLiteral("Parts"), RecordsetType::Table);
        // The numbers are fetched once per opened recordset, inside the timed part, so their cost
        // is spread over 10,000 rows.
        const int price = rs->fieldIndex(QStringLiteral("Price"));
        const int qty = rs->fieldIndex(QStringLiteral("Qty"));
        const int name = rs->fieldIndex(QStringLiteral("Name"));
        double sum = 0;
        for (; !rs->eof(); rs->moveNext())
            sum += rs->value(price).toDouble() + rs->value(qty).toInt() + rs->value(name).toString().size();
        benchmark::DoNotOptimize(sum);
        timer.stop();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    reportRatio(state, timer.best(), baseline);
}

void BM_DynasetEditLoop(benchmark::State& state)
{
    Database& db = *fixture().db;
    const double baseline = rawEditLoopSeconds();
    BestTimer timer;
    for (auto _ : state) {
        timer.start();
        // One transaction around the whole loop, as in rawEditLoopSeconds; otherwise the ratio
        // would mostly compare commits.
        Transaction tx = db.transaction();
        auto rs = db.openRecordset(QStringLiteral("Parts"));
        for (; !rs->eof(); rs->moveNext()) {
            // The order is edit, setValue, update: the new value reaches the row only with update.
            rs->edit();
            rs->setValue(QStringLiteral("Qty"), rs->value(QStringLiteral("Qty")).toInt() + 1);
            rs->update();
        }
        tx.commit();
        timer.stop();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    reportRatio(state, timer.best(), baseline);
}

void BM_SeekEach(benchmark::State& state)
{
    Database& db = *fixture().db;
    const double baseline = rawSeekSeconds();
    // Opened once outside the loop, so only the seek and one field read are counted, as with the
    // prepared raw statement.
    auto rs = db.openRecordset(QStringLiteral("Parts"), RecordsetType::Table);
    rs->setIndex(QStringLiteral("Name"));
    int i = 0;
    // One timer runs over the whole loop and yields a mean, because reading the clock around each
    // short seek would distort it.
    LoopTimer timer;
    timer.start();
    for (auto _ : state) {
        rs->seek(SeekOp::Equal, {QStringLiteral("part %1").arg(i++ % kRows)});
        benchmark::DoNotOptimize(rs->value(QStringLiteral("Price")));
    }
    reportRatio(state, timer.perIteration(state), baseline);
}

// Two cursors on a table of 1,000 rows, as construction code uses them: one
// seeks, the other changes a neighbour row, so the first must see the change.
void BM_SeekWhileAnotherCursorEdits(benchmark::State& state)
{
    static Fixture& f = fixture();
    static bool made = false;
    // The library can enter this function more than once, and creating Work a second time would
    // fail.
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
        // Each pass reads the row the other cursor wrote in the pass before. With i = 0, row 1
        // becomes 0 + 1 = 1; with i = 1, a reads that 1 and row 2 becomes 2. At i = 999 the chain
        // wraps round to row 0. Field 1 is Val.
        b->setValue(1, a->value(1).toInt() + 1);
        b->update();
        ++i;
    }
}

}  // namespace

BENCHMARK(BM_RawTableScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekWhileAnotherCursorEdits);
BENCHMARK(BM_DynasetScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCursorScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCursorScanByIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynasetEditLoop)->Unit(benchmark::kMillisecond);
// Reported in the default nanoseconds, since one iteration is a single seek and not a pass over
// 10,000 rows.
BENCHMARK(BM_SeekEach);
BENCHMARK_MAIN();
