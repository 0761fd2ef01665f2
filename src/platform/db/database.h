#pragma once
// Database: one open file. Statements always take bound parameters.
//
// Values (QVariant <-> file):
//   invalid or null QVariant <-> NULL; reading a Null gives a null QVariant of
//   the field's type, so Null and the empty text stay distinct.
//   bool -> -1 / 0; a Yes/No field reads back as bool.
//   QDateTime -> text "yyyy-MM-dd HH:mm:ss" (".zzz" when there are
//   milliseconds), local time; QDate -> that day at 00:00:00; QTime -> that
//   time on 1899-12-30. A Date field reads back as QDateTime.
//   Byte/Integer/Long/Counter read back as int (qlonglong beyond its range;
//   a fraction stored by SQL text reads half to even), Currency (half to even
//   at 4 decimals), Single and Double as double, Text and
//   Memo as QString, Binary as QByteArray. Expressions keep SQLite's own
//   types (qlonglong, double, QString, QByteArray).
//
// Text: every Text and Memo column compares without letter case in all
// scripts (collation VXNOCASE): =, IN, ORDER BY, GROUP BY, indexes and unique
// keys. lower(), upper() and instr() are Unicode- and case-aware, and LIKE
// ignores case for every script. LIKE takes % and _, the classes [abc],
// [a-z], [^abc] (also [!abc]) and ESCAPE; a literal [ is written [[]. Use
// translateJetLike() for the former engine's patterns (* ? # [..]), or the
// SQL function jetlike(pattern, text), which takes them as they are.
//
// Sharing: files use WAL where the folder allows it, so readers and one
// writer work at once; a write waits up to the busy timeout (5 s) for
// another program's lock and then fails with DbError::Locked.
// A Database (with its recordsets) is used from one thread at a time.

#include "platform/db/db_types.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace vx::db {

class Recordset;
class Transaction;

enum class RecordsetType {
    Table,     // table cursor: whole table, named index, Seek
    Dynaset,   // updatable view over a query; sees changes made through it
    Snapshot,  // read-only copy taken at open time
};

enum class SeekOp { Equal, Less, LessOrEqual, Greater, GreaterOrEqual };

class Database {
public:
    enum class OpenMode { ReadWrite, ReadOnly };

    // Throws DbError: FileMissing, NotADatabase, Locked, ReadOnly.
    static std::unique_ptr<Database> open(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    // As above, waiting at most busyTimeoutMs for another program's lock (default 5 s).
    static std::unique_ptr<Database> open(const QString& path, OpenMode mode, int busyTimeoutMs);
    // Creates a new empty database; refuses (Io) when the file exists.
    static std::unique_ptr<Database> create(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const;
    bool isReadOnly() const;
    void close();  // idempotent; open recordsets become invalid
    // Moves the write-ahead log into the file, then closes. Throws DbError
    // (DiskFull on a full disk) when the file could not take it all: a plain
    // close would leave the data in a log beside the file, and a file renamed
    // into place afterwards would lack it.
    void closeWhole();
    // How long a statement waits for another program's lock before failing with Locked.
    void setBusyTimeout(int milliseconds);

    // Runs one statement; returns the number of rows changed. Every ? must get
    // a value (Sql error otherwise). Use transaction(), not BEGIN/COMMIT text.
    int execute(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Value of the last Counter given out on this connection (else the rowid
    // of the last insert). A Counter given inside a transaction that was
    // rolled back is not given again.
    qint64 lastInsertId() const;
    // Changes whenever the table may have changed: this connection's writes
    // to it, rollbacks and structure changes, other programs' commits. Two
    // equal stamps from one Database mean the table holds the same rows, so
    // a caller that remembers what it wrote can write only the difference.
    TableStamp changeStamp(const QString& table);
    // The stamps of several tables, in their order (a cache kept over them).
    std::vector<TableStamp> changeStamps(const QStringList& tables);

    // source: a table name (Table, Dynaset, Snapshot) or a SELECT (Dynaset, Snapshot).
    // A dynaset over a SELECT can be updated when all its columns come from
    // one table and it has no GROUP BY, DISTINCT, HAVING, JOIN or compound
    // part; otherwise it holds a copy of the rows and edits fail (ReadOnly).
    std::unique_ptr<Recordset> openRecordset(const QString& source,
                                             RecordsetType type = RecordsetType::Dynaset,
                                             const QVariantList& params = {});

    // Scoped transaction; a nested one is a savepoint. The outermost one takes
    // the write lock at once (Locked when another program keeps it).
    Transaction transaction();
    // Whether a transaction of this connection is open.
    bool inTransaction() const;
    // Runs fn once no transaction is open any more (the outermost one
    // committed or rolled back), at once when none is open; queued ones run
    // first, in the order given. For writes a rollback must not undo. fn must
    // not throw.
    void afterTransaction(std::function<void()> fn);

    // --- table definitions ---
    QStringList tableNames() const;  // user tables, in creation order
    bool tableExists(const QString& name) const;
    TableDef tableDef(const QString& name) const;  // NoSuchTable
    void createTable(const TableDef& def);         // table and its keys in one step
    void addField(const QString& table, const FieldDef& field);  // appended at the end
    void createIndex(const QString& table, const IndexDef& index);
    void dropIndex(const QString& table, const QString& index);
    void dropTable(const QString& name);
    void renameTable(const QString& from, const QString& to);

    sqlite3* handle() const;  // for the layer's own classes

private:
    Database() = default;
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Recordset;
    friend class Transaction;
};

// Rolls back unless commit() was called; leaving by an exception rolls back.
// Only the innermost open scope can be committed; it must end before its Database.
class Transaction {
public:
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();
    void commit();
    void rollback();
private:
    friend class Database;
    Transaction(Database* db, int depth);
    Database* m_db = nullptr;
    int m_depth = 0;
    bool m_done = false;
};

// Converts the former engine's LIKE pattern (* ? # [..] [!..]) to the layer's
// own LIKE pattern (see above): WHERE Name LIKE ? with translateJetLike(p).
QString translateJetLike(const QString& pattern);

}  // namespace vx::db
