#pragma once
// Internal to the database layer: the shared connection, cached statements,
// value conversion and error mapping over SQLite.

#include "platform/db/db_types.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vx::db::detail {

inline constexpr int kDefaultBusyTimeoutMs = 5000;
inline constexpr const char* kSequenceTable = "vx_sequence";
inline constexpr const char* kNoCase = "VXNOCASE";

class Prepared;

// One SQLite connection, shared by the Database and its recordsets so that
// a recordset outliving its Database fails cleanly instead of crashing.
struct Conn {
    sqlite3* db = nullptr;
    quint64 serial = 0;  // unique among the connections of this process
    QString path;
    bool readOnly = false;
    // The tables a statement may write, as the authorizer named them while
    // it was prepared; unknown when it may do more (pragmas, views, ...).
    struct Writes {
        bool unknown = true;
        std::vector<QString> tables;  // lower case
        // Every table it reads or writes (lower case), for telling whether a
        // later schema change concerns it; unknown when that cannot be said.
        bool usesUnknown = false;
        std::vector<QString> uses;
    };
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
        // Whether running it changes rows the update hook does not report
        // (see Database::execute); worked out once per statement text.
        signed char unhooked = -1;
        Writes writes;
        quint64 schema = 0;  // the connection's schemaEpoch when prepared
        // What a recordset worked out of the statement's result columns
        // (names, types, the name index), kept for the next one opened on
        // it while SQLite has not prepared it again.
        std::shared_ptr<const void> columns;
        int columnsReprepared = -1;
    };
    // Entries stay where they are while others come and go, so a Stmt keeps
    // a pointer to its own instead of looking it up again.
    std::unordered_map<QString, Cached> cache;
    // Statements the layer's objects keep prepared; closing finalizes them
    // too, so that the file is closed at once, not when the last one goes.
    std::unordered_set<Prepared*> held;
    // Statements a Prepared let go of, reset, for the next one that asks for
    // the same text while the schema is as it was (recordsets come and go
    // over the same few statements).
    struct Idle {
        sqlite3_stmt* stmt = nullptr;
        quint64 schema = 0;
    };
    std::unordered_multimap<QString, Idle> idle;
    sqlite3_stmt* takeIdle(const QString& sql);
    void keepIdle(const QString& sql, sqlite3_stmt* stmt, quint64 schema);
    // Row changes per table (update hook) and a counter for everything the
    // hook cannot see (rollbacks, schema changes): cursors use them to notice
    // that their ordered key list is stale.
    // The rows changed most recently, so that a cursor can catch up with a
    // few changes without reading its whole table again.
    struct TableLog {
        quint64 version = 0;
        quint64 base = 0;         // rowids[i] changed at version base + i + 1
        QVector<qint64> rowids;
    };
    // Entries stay where they are, so a cursor keeps a pointer to its table's.
    std::unordered_map<QByteArray, TableLog> tableLogs;
    TableLog* hookLog = nullptr;  // the table the update hook saw last
    QByteArray hookTable;
    quint64 epoch = 0;
    // The same changes split for changeStamp: per table where the statement's
    // tables are known (creating or dropping one table leaves the others'
    // stamps alone), and one counter for all the rest.
    quint64 otherEpoch = 0;
    std::unordered_map<QString, quint64> tableEpochs;
    void bumpEpoch()
    {
        ++epoch;
        ++otherEpoch;
    }
    Writes* noting = nullptr;  // filled by the authorizer while preparing
    // Counts statements prepared here that change the schema. A kept
    // statement reports its old result columns until its first step after
    // such a change, so one prepared before is prepared again on its next use.
    quint64 schemaEpoch = 0;
    // The schemaEpoch of the last creation or drop of a table, by table
    // (lower case), and of the last schema change of any other kind: a kept
    // statement that uses none of the tables changed since it was prepared
    // still reports the right columns and is kept.
    std::unordered_map<QString, quint64> tableSchemaAt;
    quint64 otherSchemaAt = 0;
    bool schemaChangedSince(quint64 prepared, const Writes& w) const
    {
        if (prepared == schemaEpoch)
            return false;
        if (w.usesUnknown || otherSchemaAt > prepared)
            return true;
        for (const QString& t : w.uses) {
            const auto it = tableSchemaAt.find(t);
            if (it != tableSchemaAt.end() && it->second > prepared)
                return true;
        }
        return false;
    }
    // Table definitions as last read, by the name asked for. One stays good
    // while the file's schema cookie (any connection's schema change) and
    // this connection's own counters (rollbacks, structure changes) read as
    // they did when it was read.
    struct DefStamp {
        qint64 cookie = -1;
        quint64 other = 0;
        quint64 schema = 0;
        bool operator==(const DefStamp&) const = default;
    };
    std::unordered_map<QString, std::pair<DefStamp, TableDef>> tableDefs;
    // Exact table names by the name asked for, kept the same way.
    std::unordered_map<QString, std::pair<DefStamp, QString>> tableNames;
    DefStamp defStamp();
    // The last Counter value given out by a Counter trigger.
    bool counterNoted = false;
    qint64 counterRowid = 0;
    qint64 counterValue = 0;
    // Counter numbers given out inside the open transaction, per table: a
    // rollback must not let them be given again, since callers may already
    // hold them (the former engine never gave a number twice).
    struct GivenCounters {
        qint64 rowid = 0;    // a Counter key is the rowid
        qint64 counter = 0;  // a Counter numbered from vx_sequence
    };
    QHash<QByteArray, GivenCounters> txCounters;
    bool counterPending = false;  // a trigger numbered a row; its UPDATE comes next
    int txDepth = 0;
    // Work waiting for the end of the open transaction (Database::afterTransaction).
    std::vector<std::function<void()>> afterTx;
    bool runningAfterTx = false;
    qint64 txDataVersion = -1;  // other connections' commits seen when the transaction began
    // In WAL mode every commit, by any connection, rewrites the header of
    // the shared WAL index. While it reads as it did at the last PRAGMA
    // data_version, nobody has committed since, and cursors can skip the
    // statement (and the file locks it takes) at every move.
    bool walIndex = false;  // the file is in WAL mode
    const volatile quint64* walRegion = nullptr;  // the mapped index, while walIndex holds
    bool walHeaderKnown = false;
    quint64 walHeader[6] = {};  // the 48 bytes of the index header
    qint64 walDataVersion = -1;

    ~Conn();
    void close();
    void ensureOpen() const;
    quint64 tableVersion(const QByteArray& table) const
    {
        auto it = tableLogs.find(table);
        return it == tableLogs.end() ? 0 : it->second.version;
    }
    // The log of a table, made when none exists yet (version 0, as for a
    // table nobody changed).
    TableLog& tableLog(const QByteArray& table) { return tableLogs[table]; }
    QString fileName() const;
};

struct OpenOptions {
    bool readOnly = false;
    bool create = false;
    bool wal = true;          // switch to WAL where the folder allows it
    int busyTimeoutMs = kDefaultBusyTimeoutMs;
};
// Opens and checks that the file is a database (reads its schema).
std::shared_ptr<Conn> openConnection(const QString& path, const OpenOptions& opt);

// After a rollback: moves the Counter sequences past the numbers given out
// inside the undone transaction. Best effort; never throws.
void keepCountersGiven(Conn& c);

// Changes whenever another connection commits to the file.
qint64 dataVersion(Conn& c);
// The same, without a statement while the WAL index shows no commit since
// the last call: cheap enough for every move of a cursor.
qint64 cheapDataVersion(Conn& c);
// Called when a statement may change the journal mode: the WAL index is
// looked at again only after the mode is known to be WAL.
void journalModeMayChange(Conn& c);

[[noreturn]] void throwError(const Conn& c, int rc, const QString& context = {});
DbError makeError(const Conn& c, int rc, const QString& context = {});
// A failure that a full disk (or quota) caused: SQLITE_FULL, or an I/O error
// whose system error is ENOSPC or EDQUOT.
bool diskFull(int rc, int systemErrno);

// A statement its owner keeps prepared for its own life (a recordset's reads
// and writes), so that a loop neither looks it up by its text nor prepares it
// again. Run it through Stmt.
class Prepared {
public:
    Prepared() = default;
    ~Prepared() { clear(); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    // Prepares sql (throws DbError), replacing any statement held before.
    void prepare(Conn& c, const QString& sql);
    void clear();
    bool isPrepared() const { return m_s != nullptr; }

private:
    friend class Stmt;
    friend struct Conn;
    Conn* m_conn = nullptr;
    sqlite3_stmt* m_s = nullptr;
    QString m_sql;
    bool m_running = false;
    quint64 m_schema = 0;
};

// A prepared statement from the connection's cache (or one a Prepared
// holds), reset when it goes out of scope.
class Stmt {
public:
    Stmt(Conn& c, const QString& sql);
    Stmt(Conn& c, Prepared& p);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return m_s; }
    void bind(int index, const QVariant& v);  // 1-based
    void bindAll(const QVariantList& values, int first = 1);
    void bindInt64(int index, qint64 v)
    {
        sqlite3_bind_int64(m_s, index, v);
        m_bound = index > m_bound ? index : m_bound;
    }
    void bindNull(int index)
    {
        sqlite3_bind_null(m_s, index);
        m_bound = index > m_bound ? index : m_bound;
    }
    void bindPointer(int index, void* p, const char* type)
    {
        sqlite3_bind_pointer(m_s, index, p, type, nullptr);
        m_bound = index > m_bound ? index : m_bound;
    }
    bool step();  // true while a row is available; throws DbError
    int columnCount() const { return sqlite3_column_count(m_s); }
    QVariant raw(int i) const;
    QVariant value(int i, std::optional<FieldType> t) const;
    Conn& conn() const { return *m_c; }
    // The cache entry of this statement, if it came from the cache.
    Conn::Cached* cacheEntry() const { return m_entry; }
    const QString& sql() const { return m_sql; }

private:
    Conn* m_c;
    sqlite3_stmt* m_s = nullptr;
    Conn::Cached* m_entry = nullptr;
    Prepared* m_held = nullptr;
    bool m_cached = false;
    int m_bound = 0;  // highest parameter bound so far
    bool m_checked = false;
    QString m_sql;
};

// The rows of a list of rowids, in the list's order, through the table-valued
// function vx_rowids(?): SELECT t.* FROM vx_rowids(?1) AS k CROSS JOIN T AS t
// ON t.rowid = k.value, with the list bound by Stmt::bindPointer(1, &list,
// kRowidList). Unlike rowid IN (...), no temporary index is built.
struct RowidList {
    const qint64* ids = nullptr;
    int count = 0;
};
inline constexpr const char* kRowidList = "vx_rowids";

// --- values ---
void bindValue(sqlite3_stmt* s, int index, const QVariant& v);
QVariant rawValue(sqlite3_stmt* s, int i);
QVariant columnValue(sqlite3_stmt* s, int i, std::optional<FieldType> t);
// One column of the current row as SQLite holds it; p points into the
// statement and is valid until its next step.
struct RawCell {
    int type = SQLITE_NULL;
    int n = 0;
    qint64 i = 0;
    double d = 0;
    const char* p = nullptr;
};
RawCell rawCell(sqlite3_stmt* s, int i);
// Whether the value needs SQLite's own conversion (a number read as text),
// so it cannot be taken from a RawCell later.
bool cellNeedsStatement(int storageType, std::optional<FieldType> t);
// The value as columnValue gives it (p may point anywhere the bytes live).
QVariant cellValue(const RawCell& c, std::optional<FieldType> t);
QVariant typedNull(std::optional<FieldType> t);
// The value as SQLite stores it in a column of type t (what comparisons see).
QVariant storageValue(const QVariant& v, std::optional<FieldType> t);
QString dateText(const QDateTime& dt);
QDateTime parseDateText(const QString& s);
// Orders stored values as SQLite does: Null, numbers, text, blobs.
int compareStored(const QVariant& a, const QVariant& b, bool noCase);

// --- schema ---
QString quoteIdent(const QString& name);
QString quoteText(const QString& text);
// Reads a declared column type back into a field type and width.
std::optional<FieldType> fieldTypeFromDecl(const QString& decl, int* size = nullptr);
QString indexSqlName(const QString& table, const QString& index);
QString indexNameFromSql(const QString& table, const QString& sqlName);
QString widthConstraint(const QString& field);
QString zeroLengthConstraint(const QString& field);
QString counterTrigger(const QString& table, const QString& field);
inline constexpr const char* kPkNullConstraint = "vxpk_notnull";

// The write fault hook (write_fault.h): counts one write to c's file,
// throws when it is one to fail.
void countWrite(const Conn& c);
// Counts a storage failure for storageFailureCount (db_types.h).
void countStorageFailure(const DbError& e);

}  // namespace vx::db::detail
