#pragma once
// Database: one open file. Statements always take bound parameters.

#include "platform/db/db_types.h"

#include <QDateTime>
#include <QVariantList>
#include <memory>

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
    // How long a statement waits for another program's lock before failing with Locked.
    void setBusyTimeout(int milliseconds);

    // Runs one statement; returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Value of the last Counter given out on this connection.
    qint64 lastInsertId() const;

    // source: a table name (Table, Dynaset, Snapshot) or a SELECT (Dynaset, Snapshot).
    std::unique_ptr<Recordset> openRecordset(const QString& source,
                                             RecordsetType type = RecordsetType::Dynaset,
                                             const QVariantList& params = {});

    // Scoped transaction; a nested one is a savepoint.
    Transaction transaction();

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

// Converts the former engine's LIKE pattern (* ? # [..]) to the layer's own.
QString translateJetLike(const QString& pattern);

}  // namespace vx::db
