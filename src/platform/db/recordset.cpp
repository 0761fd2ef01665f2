#include "platform/db/recordset.h"

#include "platform/db/database_impl.h"
#include "platform/db/db_internal.h"
#include "platform/vb/vb_number.h"

#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <cmath>

namespace vx::db {

using namespace detail;

namespace {

struct FieldInfo {
    QString name;    // as the set shows it
    QString column;  // the base table's column, for updatable sets
    std::optional<FieldType> type;
    int size = 0;
    bool noCase = false;
    QVariant defaultValue;
};

// Rows: values copied at open (snapshots, and dynasets over queries that
// cannot be updated). Keys: rowids fetched at open, values read on demand
// (dynasets). Cursor: the whole table in index order, refreshed when the
// table changes (table-type recordsets).
enum class Mode { Rows, Keys, Cursor };

// Values read by one statement while a set is read in order (each read
// opens and closes a read transaction, so fewer is faster), at least 64
// rows; the most rows read alone a set keeps; changes of this connection
// applied one by one to the values kept.
constexpr int kBatchValues = 4096;
constexpr int kMinBatch = 64;
constexpr int kKeptRows = 512;
constexpr int kChangesApplied = 64;

struct Entry {
    QVector<QVariant> key;
    qint64 id = 0;
};

QByteArray encodeBookmark(qint64 v)
{
    QByteArray b(8, Qt::Uninitialized);
    qToBigEndian(v, b.data());
    return b;
}

// Characters as SQLite's length() counts them (a pair of surrogates is one).
qsizetype characters(const QString& s)
{
    qsizetype n = s.size();
    for (QChar c : s)
        if (c.isLowSurrogate())
            --n;
    return n;
}

bool sameParams(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].typeId() != b[i].typeId() || a[i].isNull() != b[i].isNull() || a[i] != b[i])
            return false;
    return true;
}

// A value as the field takes it, as the former engine converted on assignment:
// Yes/No holds only True (-1) or False (0); whole-number fields and Currency
// round a fraction half to even (to 4 decimals for Currency).
QVariant fieldValue(const FieldInfo& f, const QVariant& v)
{
    if (!f.type || v.isNull())
        return v;
    const bool fraction = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
    switch (*f.type) {
    case FieldType::Boolean:
        return QVariant(v.toBool());
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Counter:
        if (fraction && std::isfinite(v.toDouble()) && std::fabs(v.toDouble()) < 9e18) {
            const qlonglong n = qlonglong(vx::vb::Round(v.toDouble()));
            return n == int(n) ? QVariant(int(n)) : QVariant(n);
        }
        return v;
    case FieldType::Currency:
        return fraction ? QVariant(vx::vb::Round(v.toDouble(), 4)) : v;
    default:
        return v;
    }
}

DbError noCurrent()
{
    return DbError(DbError::Kind::NoCurrentRecord, QStringLiteral("No current record."));
}

DbError rowDeleted()
{
    return DbError(DbError::Kind::NoCurrentRecord, QStringLiteral("Record is deleted."));
}

}  // namespace

}  // namespace vx::db

Q_DECLARE_TYPEINFO(vx::db::Entry, Q_RELOCATABLE_TYPE);

namespace vx::db {

struct Recordset::Impl {
    std::shared_ptr<Conn> conn;
    RecordsetType type = RecordsetType::Dynaset;
    Mode mode = Mode::Rows;
    QString source;
    QVariantList params;
    QString sql;  // Rows: the query; Keys: the query with the rowid as column 0
    // Keys, for a query with its own ORDER BY: only the rowids in that order.
    // SQLite folds the query in and leaves the other columns unread, so an
    // ordered query can be answered from its index alone. (A query without
    // one keeps the order its whole plan gives: the order of entry.)
    QString idsSql;
    QString table;
    QByteArray tableKey;
    TableDef def;
    QVector<FieldInfo> fields;
    // Built at the first look-up by name: many sets are only read by number.
    QHash<QString, int> byName;   // case-folded names
    QHash<QString, int> byExact;  // names as the set spells them: no folding for the usual call
    bool namesIndexed = false;
    static constexpr int kNameHints = 16;
    int nameHints[kNameHints] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    QString rowSql;
    QString batchSql;  // the same for a list of rows (vx_rowids)
    Conn::TableLog* log = nullptr;  // the table's changes on this connection (Keys, Cursor)

    QVector<QVector<QVariant>> rows;
    // Counts the reads of rows: a bookmark names a row by its place, which
    // means another row once the set was read again.
    qint64 rowsRead = 0;
    QVector<qint64> ids;

    QString indexName;
    QVector<int> keyCols;
    QVector<bool> keyNoCase;
    QString keySql;
    QVector<Entry> entries;
    quint64 seenVersion = 0, seenEpoch = 0;
    qint64 seenData = -1;

    int pos = 0;
    // No current row, pos names the row after where it was: the current row
    // was deleted, or a Seek found nothing (then sought tells which).
    bool deleted = false;
    bool sought = false;
    bool noMatch = false;

    // The rows a condition matched, kept while nothing changes so that a
    // FindNext loop does not run the query again for every row.
    QString findKey;
    QVariantList findParams;
    quint64 findVersion = 0, findEpoch = 0;
    qint64 findData = -1;
    QSet<qint64> findSet;

    // Values of rows read lately (Keys, Cursor). They hold while the table
    // shows no change: rows this connection changed are dropped one by one,
    // anything else (rollbacks, other programs' commits) drops them all. A
    // scan reads them a batch at a time into the window, kept by position
    // in the order read; a Seek or a jump reads one row into values, by rowid.
    QHash<qint64, QVector<QVariant>> values;
    int winStart = 0;  // the position of the window's first row
    int winStep = 1;   // +1 read forwards, -1 backwards
    // The window keeps values as SQLite gave them and makes a variant of a
    // value only when it is read: a scan reads a few fields of many.
    struct Held {
        int type = SQLITE_NULL;  // 0: winValues holds it already
        int n = 0;               // bytes of a text or blob, at offset i of winBytes
        qint64 i = 0;
        double d = 0;
    };
    QVector<qint64> winIds;
    QVector<bool> winLive;     // false once the row changed
    // Plain vectors: the hot loops index them without detach checks.
    std::vector<Held> winRaw;  // fields.size() per row
    std::vector<char> winMade;  // the variant in winValues is made
    std::vector<QVariant> winValues;
    QByteArray winBytes;
    QVector<qint64> listIds;  // the rowids bound for a batch read
    bool valuesStamped = false;
    quint64 valuesVersion = 0, valuesEpoch = 0;
    qint64 valuesData = -1;
    int lastRead = -2;
    int batch = 1;

    QString entrySql;  // the index key of one row
    // The rows from a key on in the cursor's order (forwards, backwards):
    // a scan reads the index range instead of looking rows up one by one.
    QString rangeSql[2];
    Prepared rangeStmt[2];
    // Statements kept for the set's life; those of the last update and
    // insert go with the fields they write.
    Prepared rowStmt, batchStmt, entryStmt, keyStmt, deleteStmt;
    QVector<bool> updateMask, insertMask;
    Prepared updateStmt, insertStmt;

    enum class Edit { None, Edit, Add } edit = Edit::None;
    QVector<QVariant> buf;
    QVector<bool> dirty;
    qint64 editId = 0;
    qint64 lastModId = 0;
    bool lastModSet = false;
    bool closed = false;

    // ------------------------------------------------------------ basics
    void checkOpen() const
    {
        if (closed)
            throw DbError(DbError::Kind::Sql, QStringLiteral("The recordset is closed."));
        conn->ensureOpen();
    }
    int count() const
    {
        switch (mode) {
        case Mode::Rows: return int(rows.size());
        case Mode::Keys: return int(ids.size());
        case Mode::Cursor: return int(entries.size());
        }
        return 0;
    }
    qint64 idAt(int i) const { return mode == Mode::Keys ? ids[i] : entries[i].id; }
    bool atBof() const { return !deleted && (count() == 0 || pos < 0); }
    bool atEof() const { return !deleted && (count() == 0 || pos >= count()); }
    void requireCurrent() const
    {
        if (deleted)
            throw sought ? noCurrent() : rowDeleted();
        if (atBof() || atEof())
            throw noCurrent();
    }
    void requireUpdatable() const
    {
        if (mode == Mode::Rows)
            throw DbError(DbError::Kind::ReadOnly,
                          type == RecordsetType::Snapshot ? QStringLiteral("A snapshot cannot be updated.")
                                                          : QStringLiteral("This recordset is not updatable."));
        if (conn->readOnly)
            throw DbError(DbError::Kind::ReadOnly, QStringLiteral("The database '%1' is read-only.").arg(conn->fileName()));
    }
    void cancelEdit() { edit = Edit::None; }

    void setFieldIndex()
    {
        std::fill(std::begin(nameHints), std::end(nameHints), -1);
        byName.clear();
        byExact.clear();
        namesIndexed = false;
    }
    void indexNames()
    {
        if (namesIndexed)
            return;
        namesIndexed = true;
        for (int i = int(fields.size()) - 1; i >= 0; --i)  // the first of equal names wins
            byName.insert(fields[i].name.toCaseFolded(), i);
        for (const FieldInfo& f : std::as_const(fields))
            if (!byExact.contains(f.name))
                byExact.insert(f.name, byName.value(f.name.toCaseFolded()));
    }

    void setRowSql(const QStringList& cols)
    {
        const QString list = cols.join(QLatin1String(", "));
        rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(list, quoteIdent(table));
        QStringList qualified;
        for (const QString& c : cols)
            qualified << QStringLiteral("t.") + c;
        batchSql = QStringLiteral("SELECT t.rowid, %1 FROM %2(?1) AS k CROSS JOIN %3 AS t ON t.rowid = k.value")
                       .arg(qualified.join(QLatin1String(", ")), QLatin1String(kRowidList), quoteIdent(table));
        rowStmt.clear();
        batchStmt.clear();
    }

    void fieldsFromTable()
    {
        fields.clear();
        QStringList cols;
        for (const FieldDef& f : def.fields) {
            FieldInfo fi;
            fi.name = fi.column = f.name;
            fi.type = f.type;
            fi.size = f.size;
            fi.noCase = f.type == FieldType::Text || f.type == FieldType::Memo;
            fi.defaultValue = f.defaultValue;
            fields.append(fi);
            cols << quoteIdent(f.name);
        }
        setFieldIndex();
        setRowSql(cols);
    }

    // ------------------------------------------------------------ current row
    quint64 tableVersion() const { return log ? log->version : 0; }

    // The current row: its values made (row), or its place in the window.
    struct Current {
        const QVariant* row = nullptr;
        int slot = -1;
    };
    // Valid until the next call that moves or reads.
    Current current()
    {
        requireCurrent();
        if (mode == Mode::Rows)
            return {rows[pos].constData(), -1};
        const qint64 id = idAt(pos);
        checkValues();
        Current c = cached(id);
        if (!c.row && c.slot < 0) {
            readValues(id);
            c = cached(id);
            if (!c.row && c.slot < 0)
                throw rowDeleted();
        }
        lastRead = pos;
        return c;
    }

    Current cached(qint64 id) const
    {
        const int n = int(winIds.size());
        int k = (pos - winStart) * winStep;
        if (k < 0 || k >= n || winIds[k] != id)
            k = int(winIds.indexOf(id));  // the set changed under the window
        if (k >= 0 && winLive[k])
            return {nullptr, k};
        const auto it = values.constFind(id);
        return {it == values.constEnd() ? nullptr : it->constData(), -1};
    }

    const QVariant& fieldOf(const Current& c, int i)
    {
        if (c.row)
            return c.row[i];
        const size_t at = size_t(c.slot) * size_t(fields.size()) + size_t(i);
        if (!winMade[at]) {
            const Held& h = winRaw[at];
            RawCell cell;
            cell.type = h.type;
            cell.n = h.n;
            cell.i = h.i;
            cell.d = h.d;
            if (h.type == SQLITE_TEXT || h.type == SQLITE_BLOB)
                cell.p = winBytes.constData() + h.i;
            winValues[at] = cellValue(cell, std::as_const(fields)[i].type);
            winMade[at] = true;
        }
        return winValues[at];
    }

    void dropValues()
    {
        values.clear();
        winIds.clear();
        winLive.clear();
        valuesStamped = false;
    }

    void dropRow(qint64 id)
    {
        values.remove(id);
        // Mostly the row just read (an edit loop); a row is in the window once.
        int k = (lastRead - winStart) * winStep;
        if (k < 0 || k >= winIds.size() || winIds[k] != id)
            k = int(winIds.indexOf(id));
        if (k >= 0)
            winLive[k] = false;
    }

    // Drops the values the table's changes made stale.
    void checkValues()
    {
        const quint64 v = tableVersion();
        const qint64 data = dataVersion();
        if (!valuesStamped || valuesEpoch != conn->epoch || valuesData != data) {
            dropValues();
            valuesStamped = true;
            valuesVersion = v;
            valuesEpoch = conn->epoch;
            valuesData = data;
            return;
        }
        if (valuesVersion == v)
            return;
        if (!log || valuesVersion < log->base || v - valuesVersion > quint64(kChangesApplied)) {
            dropValues();
            valuesStamped = true;
            valuesEpoch = conn->epoch;
            valuesData = data;
        } else {
            for (quint64 i = valuesVersion - log->base; i < v - log->base; ++i)
                dropRow(log->rowids[qsizetype(i)]);
        }
        valuesVersion = v;
    }

    // Reads the values of the current row (id) and, while the set is read
    // row after row, of the rows that come next in that direction.
    void readValues(qint64 id)
    {
        // A row of the window that changed since is read again alone, so
        // that seeking to rows just changed does not read ahead.
        if (winIds.contains(id)) {
            readOne(id);
            return;
        }
        const bool forward = pos == lastRead + 1;
        const bool backward = pos == lastRead - 1;
        const int most = qMax(kMinBatch, kBatchValues / qMax(1, int(fields.size())));
        batch = (forward || backward) ? qMin(batch * 4, most) : 1;
        if (batch == 1) {
            readOne(id);
            return;
        }
        const int step = backward ? -1 : 1;
        const int nf = int(fields.size());
        winStart = pos;
        winStep = step;
        winIds.clear();
        winLive.clear();
        winBytes.resize(0);  // keeps its room for the next batch
        if (winRaw.size() < size_t(batch) * size_t(nf)) {
            winRaw.resize(size_t(batch) * size_t(nf));
            winMade.resize(size_t(batch) * size_t(nf));
            winValues.resize(size_t(batch) * size_t(nf));
        }
        const FieldInfo* info = std::as_const(fields).constData();
        auto take = [&](const Stmt& s) {
            const size_t base = size_t(winIds.size()) * size_t(nf);
            winIds.append(sqlite3_column_int64(s.get(), 0));
            winLive.append(true);
            Held* held = winRaw.data() + base;
            char* made = winMade.data() + base;
            for (int i = 0; i < nf; ++i) {
                Held& h = held[i];
                const int col = i + 1;
                const RawCell c = rawCell(s.get(), col);
                if (cellNeedsStatement(c.type, info[i].type)) {
                    winValues[base + size_t(i)] = s.value(col, info[i].type);
                    made[i] = true;
                    h.type = 0;
                    continue;
                }
                h.type = c.type;
                h.n = c.n;
                h.i = c.i;
                h.d = c.d;
                if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) {
                    h.i = winBytes.size();
                    winBytes.append(c.p, c.n);
                }
                made[i] = false;
            }
        };
        const Entry* from = mode == Mode::Cursor ? &entries[pos] : nullptr;
        bool nullKey = false;
        if (from)
            for (const QVariant& k : from->key)
                nullKey = nullKey || k.isNull();  // a Null compares as unknown: no range
        if (from && !nullKey) {
            Prepared& p = rangeStmt[backward ? 1 : 0];
            if (!p.isPrepared())
                p.prepare(*conn, rangeSql[backward ? 1 : 0]);
            Stmt s(*conn, p);
            int k = 0;
            for (const QVariant& v : from->key)
                s.bind(++k, v);
            s.bindInt64(++k, from->id);
            s.bindInt64(++k, batch);
            while (s.step())
                take(s);
        } else {
            const int n = count();
            listIds.clear();
            for (int p = pos; listIds.size() < batch && p >= 0 && p < n; p += step)
                listIds.append(idAt(p));
            if (!batchStmt.isPrepared())
                batchStmt.prepare(*conn, batchSql);
            RowidList list{listIds.constData(), int(listIds.size())};
            Stmt s(*conn, batchStmt);
            s.bindPointer(1, &list, kRowidList);
            while (s.step())
                take(s);
        }
        // The row asked for missing from what came: the set and the table
        // part ways there (a row changed or gone); read it alone.
        const Current got = cached(id);
        if (!got.row && got.slot < 0)
            readOne(id);
    }

    void readOne(qint64 id)
    {
        if (values.size() >= kKeptRows)
            values.clear();
        if (!rowStmt.isPrepared())
            rowStmt.prepare(*conn, rowSql);
        Stmt s(*conn, rowStmt);
        s.bindInt64(1, id);
        if (s.step()) {
            QVector<QVariant> row(fields.size());
            rowValues(s, 0, row.data());
            values.insert(id, std::move(row));
        }
    }

    void rowValues(const Stmt& s, int first, QVariant* out) const
    {
        for (int i = 0; i < fields.size(); ++i)
            out[i] = s.value(first + i, fields[i].type);
    }

    // ------------------------------------------------------------ table cursor
    // Inside this connection's write transaction nobody else can commit.
    qint64 dataVersion() { return conn->txDepth > 0 ? conn->txDataVersion : detail::cheapDataVersion(*conn); }
    // data: the other programs' commits as read BEFORE the rows were, so a
    // commit that lands in between is read again rather than taken as seen.
    // This connection's own writes leave it unchanged.
    void markSeen(qint64 data)
    {
        seenVersion = tableVersion();
        seenEpoch = conn->epoch;
        seenData = data;
    }
    int compareKeys(const QVector<QVariant>& a, const QVector<QVariant>& b, int n) const
    {
        for (int k = 0; k < n; ++k)
            if (int r = compareStored(a[k], b[k], keyNoCase[k]))
                return r;
        return 0;
    }
    int compareEntry(const Entry& e, const QVector<QVariant>& key, qint64 id) const
    {
        if (int r = compareKeys(e.key, key, int(keyCols.size())))
            return r;
        return e.id < id ? -1 : (e.id > id ? 1 : 0);
    }
    int lowerBound(const QVector<QVariant>& key, qint64 id) const
    {
        int lo = 0, hi = int(entries.size());
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (compareEntry(entries[mid], key, id) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    // First entry whose leading n key fields are >= key (upper: > key).
    int prefixBound(const QVector<QVariant>& key, bool upper) const
    {
        const int n = int(key.size());
        int lo = 0, hi = int(entries.size());
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const int r = compareKeys(entries[mid].key, key, n);
            if (r < 0 || (upper && r == 0))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    void fetchEntries()
    {
        const qint64 data = dataVersion();
        entries.clear();
        if (!keyStmt.isPrepared())
            keyStmt.prepare(*conn, keySql);
        Stmt s(*conn, keyStmt);
        const int n = int(keyCols.size());
        while (s.step()) {
            Entry e;
            e.id = sqlite3_column_int64(s.get(), 0);
            e.key.reserve(n);
            for (int k = 0; k < n; ++k)
                e.key.append(s.raw(k + 1));
            entries.append(std::move(e));
        }
        markSeen(data);
    }
    // The key of one row; nullopt when the row is gone.
    std::optional<Entry> readEntry(qint64 id)
    {
        if (!entryStmt.isPrepared())
            entryStmt.prepare(*conn, entrySql);
        Stmt s(*conn, entryStmt);
        s.bind(1, id);
        if (!s.step())
            return std::nullopt;
        Entry e;
        e.id = id;
        for (int k = 0; k < keyCols.size(); ++k)
            e.key.append(s.raw(k));
        return e;
    }
    int findEntry(qint64 id) const
    {
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].id == id)
                return i;
        return -1;
    }
    // Takes the present state of one row into the ordered list; returns its
    // place (-1 when it is gone). hint: where the row probably is.
    int refreshEntry(qint64 id, int hint = -1)
    {
        const int old = hint >= 0 && hint < entries.size() && entries[hint].id == id ? hint : findEntry(id);
        if (old >= 0)
            entries.removeAt(old);
        if (std::optional<Entry> e = readEntry(id)) {
            const int at = lowerBound(e->key, id);
            entries.insert(at, std::move(*e));
            return at;
        }
        return -1;
    }
    // Applies the rows changed since the list was read, when the connection
    // still remembers them and they are few; false when a full read is needed.
    bool catchUp(quint64 version)
    {
        const Conn::TableLog* it = log;
        if (!it || seenVersion < it->base)
            return false;
        const qsizetype from = qsizetype(seenVersion - it->base);
        const qsizetype to = qsizetype(version - it->base);
        if (to - from > qMax<qsizetype>(16, entries.size() / 8))
            return false;
        QSet<qint64> done;
        for (qsizetype i = from; i < to; ++i) {
            const qint64 id = it->rowids[i];
            if (!done.contains(id)) {
                done.insert(id);
                refreshEntry(id);
            }
        }
        return true;
    }
    // Picks up changes made by anyone since the list was read, keeping the
    // position on the current row (or where it was, if it is gone).
    void sync()
    {
        if (mode != Mode::Cursor)
            return;
        const quint64 version = tableVersion();
        const qint64 data = dataVersion();
        if (seenVersion == version && seenEpoch == conn->epoch && seenData == data)
            return;
        const int n = count();
        const bool atBofNow = pos < 0;
        const bool atEofNow = pos >= n;
        Entry here;
        if (!atBofNow && !atEofNow)
            here = entries[pos];
        if (!(seenEpoch == conn->epoch && seenData == data && catchUp(version)))
            fetchEntries();
        markSeen(data);
        if (atBofNow) {
            pos = -1;
            return;
        }
        if (atEofNow) {
            pos = count();
            return;
        }
        const int p = lowerBound(here.key, here.id);
        if (deleted) {
            pos = p;
            return;
        }
        if (p < entries.size() && entries[p].id == here.id) {
            pos = p;
            return;
        }
        const int moved = findEntry(here.id);
        if (moved >= 0) {
            pos = moved;
        } else {
            pos = p;
            deleted = true;
            sought = false;
        }
    }
    void setIndexFields(const IndexDef* idx)
    {
        keyCols.clear();
        keyNoCase.clear();
        QStringList order;
        QStringList cols{QStringLiteral("rowid")};
        if (idx) {
            indexNames();
            for (const QString& f : idx->fields) {
                int i = byName.value(f.toCaseFolded(), -1);
                if (i < 0)
                    throw DbError(DbError::Kind::NoSuchField, QStringLiteral("The index field '%1' is not in the table '%2'.").arg(f, table));
                keyCols.append(i);
                keyNoCase.append(fields[i].noCase);
                cols << quoteIdent(fields[i].column);
                // Spelled out so the order always matches compareStored, also
                // for columns this layer did not declare.
                order << quoteIdent(fields[i].column)
                             + (fields[i].noCase ? QStringLiteral(" COLLATE VXNOCASE") : QStringLiteral(" COLLATE BINARY"));
            }
        }
        order << QStringLiteral("rowid");
        keySql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                     .arg(cols.join(QLatin1String(", ")), quoteIdent(table), order.join(QLatin1String(", ")));
        cols.removeFirst();
        if (cols.isEmpty())
            cols << QStringLiteral("1");
        entrySql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QLatin1String(", ")), quoteIdent(table));
        keyStmt.clear();
        entryStmt.clear();
        // The columns' own collations, so that SQLite walks the index; the
        // rows come in the cursor's order whenever the table declares them
        // as this layer does (otherwise the window just misses).
        QStringList keyList, marks, asc, desc;
        for (int k = 0; k < keyCols.size(); ++k) {
            const QString c = quoteIdent(fields[keyCols[k]].column);
            keyList << c;
            asc << c;
            desc << c + QStringLiteral(" DESC");
        }
        keyList << QStringLiteral("rowid");
        asc << QStringLiteral("rowid");
        desc << QStringLiteral("rowid DESC");
        for (int k = 1; k <= keyList.size(); ++k)
            marks << QStringLiteral("?%1").arg(k);
        QStringList valueCols;
        for (const FieldInfo& f : std::as_const(fields))
            valueCols << quoteIdent(f.column);
        const QString head = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE (%3) %4 (%5) ORDER BY %6 LIMIT ?%7");
        for (int dir = 0; dir < 2; ++dir) {
            rangeSql[dir] = head.arg(valueCols.join(QLatin1String(", ")), quoteIdent(table),
                                     keyList.join(QLatin1String(", ")), dir == 0 ? QStringLiteral(">=") : QStringLiteral("<="),
                                     marks.join(QLatin1String(", ")),
                                     (dir == 0 ? asc : desc).join(QLatin1String(", ")))
                                 .arg(keyList.size() + 1);
            rangeStmt[dir].clear();
        }
    }

    // ------------------------------------------------------------ opening
    void openCursor()
    {
        fetchEntries();
        pos = 0;
        deleted = false;
        sought = false;
    }

    void materialize()
    {
        rows.clear();
        ++rowsRead;
        Stmt s(*conn, sql);
        s.bindAll(params);
        int n = s.columnCount();
        readColumns(s, n);
        const int reprepared = sqlite3_stmt_status(s.get(), SQLITE_STMTSTATUS_REPREPARE, 0);
        bool more = s.step();
        // Another connection changed the schema: SQLite prepared the
        // statement again at its first step, maybe with other columns.
        if (sqlite3_stmt_status(s.get(), SQLITE_STMTSTATUS_REPREPARE, 0) != reprepared) {
            n = s.columnCount();
            readColumns(s, n);
        }
        for (; more; more = s.step()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = s.value(i, fields[i].type);
            rows.append(std::move(row));
        }
    }

    // The result columns with their name index, as kept on the cached
    // statement when SQLite has not prepared it again since.
    struct Columns {
        QVector<FieldInfo> fields;
        QHash<QString, int> byName;
        QHash<QString, int> byExact;
    };
    void readColumns(Stmt& s, int n)
    {
        Conn::Cached* entry = s.cacheEntry();
        const int reprepared = sqlite3_stmt_status(s.get(), SQLITE_STMTSTATUS_REPREPARE, 0);
        if (entry && entry->columns && entry->columnsReprepared == reprepared) {
            const auto* kept = static_cast<const Columns*>(entry->columns.get());
            if (kept->fields.size() == n) {
                fields = kept->fields;
                setFieldIndex();
                byName = kept->byName;
                byExact = kept->byExact;
                namesIndexed = true;
                return;
            }
        }
        fields.clear();
        for (int i = 0; i < n; ++i) {
            FieldInfo fi;
            fi.name = QString::fromUtf8(sqlite3_column_name(s.get(), i));
            if (const char* decl = sqlite3_column_decltype(s.get(), i))
                fi.type = fieldTypeFromDecl(QString::fromUtf8(decl), &fi.size);
            fi.noCase = fi.type && (*fi.type == FieldType::Text || *fi.type == FieldType::Memo);
            fields.append(fi);
        }
        setFieldIndex();
        if (entry) {
            indexNames();
            entry->columns = std::make_shared<const Columns>(Columns{fields, byName, byExact});
            entry->columnsReprepared = reprepared;
        }
    }

    void fetchIds()
    {
        ids.clear();
        Stmt s(*conn, idsSql.isEmpty() ? sql : idsSql);
        s.bindAll(params);
        while (s.step())
            ids.append(sqlite3_column_int64(s.get(), 0));
    }

    // A dynaset can be updated when every column comes straight from one table.
    bool prepareKeys(Database& db, const QString& query)
    {
        static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
        QString bare = query;
        bare.replace(literal, QStringLiteral("''"));
        static const QRegularExpression words(QStringLiteral("\\b(GROUP|DISTINCT|UNION|INTERSECT|EXCEPT|JOIN|HAVING)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression head(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
        const auto m = head.match(query);
        if (!m.hasMatch() || bare.contains(words))
            return false;
        QString base;
        QVector<FieldInfo> fs;
        {
            Stmt probe(*conn, query);
            const int n = probe.columnCount();
            for (int i = 0; i < n; ++i) {
                const char* t = sqlite3_column_table_name(probe.get(), i);
                const char* dbn = sqlite3_column_database_name(probe.get(), i);
                const char* origin = sqlite3_column_origin_name(probe.get(), i);
                if (!t || !dbn || !origin || qstrcmp(dbn, "main") != 0)
                    return false;
                const QString tn = QString::fromUtf8(t);
                if (!base.isEmpty() && base != tn)
                    return false;
                base = tn;
                FieldInfo fi;
                fi.name = QString::fromUtf8(sqlite3_column_name(probe.get(), i));
                fi.column = QString::fromUtf8(origin);
                fs.append(fi);
            }
        }
        if (base.isEmpty() || resolveTable(*conn, base) != base)
            return false;
        const QString injected = query.left(m.capturedEnd()) + QStringLiteral(" rowid AS \"__vx_rowid\", ") + query.mid(m.capturedEnd());
        try {
            Stmt check(*conn, injected);
        } catch (const DbError&) {
            return false;
        }
        table = base;
        tableKey = base.toUtf8();
        log = &conn->tableLog(tableKey);
        def = db.tableDef(base);
        QStringList cols;
        for (FieldInfo& fi : fs) {
            const FieldDef* f = def.field(fi.column);
            if (!f)
                return false;
            fi.column = f->name;
            fi.type = f->type;
            fi.size = f->size;
            fi.noCase = f->type == FieldType::Text || f->type == FieldType::Memo;
            fi.defaultValue = f->defaultValue;
            cols << quoteIdent(f->name);
        }
        fields = fs;
        setFieldIndex();
        setRowSql(cols);
        sql = injected;
        static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
        bool ordered = false;  // an ORDER BY of the query itself, not of a subquery
        for (auto it = orderBy.globalMatch(bare); it.hasNext();) {
            const qsizetype at = it.next().capturedStart();
            const QStringView before = QStringView(bare).left(at);
            ordered = ordered || before.count(u'(') == before.count(u')');
        }
        idsSql = ordered ? QStringLiteral("SELECT \"__vx_rowid\" FROM (%1\n)").arg(sql) : QString();
        mode = Mode::Keys;
        return true;
    }

    void reload()
    {
        cancelEdit();
        dropValues();
        deleted = false;
        sought = false;
        noMatch = false;
        pos = 0;
        switch (mode) {
        case Mode::Rows: materialize(); break;
        case Mode::Keys: fetchIds(); break;
        case Mode::Cursor: fetchEntries(); break;
        }
    }

    // ------------------------------------------------------------ finds
    void find(const QString& condition, const QVariantList& cparams, int start, int step)
    {
        checkOpen();
        if (mode == Mode::Cursor)
            throw DbError(DbError::Kind::Sql, QStringLiteral("Find is not available on a table-type recordset; use Seek."));
        cancelEdit();
        const int n = count();
        int found = -1;
        if (mode == Mode::Keys) {
            const QString q = QStringLiteral("SELECT \"__vx_rowid\" FROM (%1\n) WHERE (%2\n)").arg(sql, condition);
            const quint64 v = tableVersion();
            const qint64 dv = dataVersion();
            if (q != findKey || !sameParams(cparams, findParams) || v != findVersion || conn->epoch != findEpoch || dv != findData) {
                findKey.clear();
                findSet.clear();
                Stmt s(*conn, q);
                s.bindAll(params);
                s.bindAll(cparams, int(params.size()) + 1);
                while (s.step())
                    findSet.insert(sqlite3_column_int64(s.get(), 0));
                findKey = q;
                findParams = cparams;
                findVersion = v;
                findEpoch = conn->epoch;
                findData = dv;
            }
            const QSet<qint64>& match = findSet;
            for (int i = start; i >= 0 && i < n; i += step)
                if (match.contains(ids[i])) {
                    found = i;
                    break;
                }
        } else {
            // Each value with its column's affinity, so that a condition
            // compares as it does over the table ("Qty = ?" with "3" matches).
            // Dates keep none: as numbers their texts would be just the year.
            QStringList cols;
            for (int i = 0; i < fields.size(); ++i) {
                QString expr = QStringLiteral("?%1").arg(i + 1);
                if (fields[i].noCase)
                    expr = QStringLiteral("CAST(%1 AS TEXT) COLLATE VXNOCASE").arg(expr);
                else if (fields[i].type && *fields[i].type != FieldType::Date && *fields[i].type != FieldType::Binary)
                    expr = QStringLiteral("CAST(%1 AS NUMERIC)").arg(expr);
                cols << expr + QStringLiteral(" AS ") + quoteIdent(fields[i].name);
            }
            const QString q = QStringLiteral("SELECT 1 FROM (SELECT %1) WHERE (%2\n)").arg(cols.join(QLatin1String(", ")), condition);
            for (int i = start; i >= 0 && i < n; i += step) {
                Stmt s(*conn, q);
                for (int k = 0; k < fields.size(); ++k)
                    s.bind(k + 1, rows[i][k]);
                s.bindAll(cparams, int(fields.size()) + 1);
                if (s.step()) {
                    found = i;
                    break;
                }
            }
        }
        // Unlike the former engine, which left the current record undefined,
        // a find that fails keeps the position.
        noMatch = found < 0;
        if (found >= 0) {
            pos = found;
            deleted = false;
            sought = false;
        }
    }
};

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Database::openRecordset(const QString& source, RecordsetType type, const QVariantList& params)
{
    Conn& c = *d->conn;
    c.ensureOpen();
    std::unique_ptr<Recordset> rs(new Recordset);
    rs->d = std::make_unique<Recordset::Impl>();
    Recordset::Impl& r = *rs->d;
    r.conn = d->conn;
    r.type = type;
    r.source = source;
    r.params = params;
    QString trimmed = source.trimmed();
    while (trimmed.endsWith(u';'))  // the query becomes a subquery for finds
        trimmed = trimmed.chopped(1).trimmed();
    static const QRegularExpression queryHead(QStringLiteral("^(SELECT|WITH|VALUES)\\b|^\\("),
                                              QRegularExpression::CaseInsensitiveOption);
    const bool isQuery = queryHead.match(trimmed).hasMatch();
    QString query = trimmed;
    if (!isQuery) {
        r.table = resolveTable(c, trimmed);
        if (r.table.isEmpty()) {
            QString view;
            if (type != RecordsetType::Table) {
                Stmt s(c, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'view' AND name = ? COLLATE VXNOCASE"));
                s.bind(1, trimmed);
                if (s.step())
                    view = s.raw(0).toString();
            }
            if (view.isEmpty())
                throw DbError(DbError::Kind::NoSuchTable,
                              QStringLiteral("The table '%1' does not exist in the database '%2'.").arg(trimmed, c.fileName()));
            query = QStringLiteral("SELECT * FROM %1").arg(quoteIdent(view));
        } else {
            query = QStringLiteral("SELECT * FROM %1").arg(quoteIdent(r.table));
        }
    }
    switch (type) {
    case RecordsetType::Table:
        if (isQuery)
            throw DbError(DbError::Kind::Sql, QStringLiteral("A table-type recordset opens a table, not a query."));
        r.mode = Mode::Cursor;
        r.tableKey = r.table.toUtf8();
        r.log = &c.tableLog(r.tableKey);
        r.def = tableDef(r.table);
        r.fieldsFromTable();
        r.setIndexFields(nullptr);
        r.openCursor();
        break;
    case RecordsetType::Snapshot:
        r.mode = Mode::Rows;
        r.sql = query;
        r.materialize();
        break;
    case RecordsetType::Dynaset:
        if (r.prepareKeys(*this, query)) {
            r.fetchIds();
        } else {
            r.mode = Mode::Rows;
            r.sql = query;
            r.materialize();
        }
        break;
    }
    r.pos = 0;
    return rs;
}

RecordsetType Recordset::type() const
{
    return d->type;
}

// ---------------------------------------------------------------- position

bool Recordset::bof() const
{
    d->checkOpen();
    return d->atBof();
}

bool Recordset::eof() const
{
    d->checkOpen();
    return d->atEof();
}

void Recordset::moveFirst()
{
    d->checkOpen();
    d->cancelEdit();
    d->sync();
    if (d->count() == 0)
        throw noCurrent();
    d->pos = 0;
    d->deleted = false;
    d->sought = false;
}

void Recordset::moveLast()
{
    d->checkOpen();
    d->cancelEdit();
    d->sync();
    if (d->count() == 0)
        throw noCurrent();
    d->pos = d->count() - 1;
    d->deleted = false;
    d->sought = false;
}

void Recordset::moveNext()
{
    d->checkOpen();
    d->cancelEdit();
    d->sync();
    if (d->deleted) {  // pos already names the row after the deleted one
        d->deleted = false;
        d->sought = false;
        if (d->pos > d->count())
            d->pos = d->count();
        return;
    }
    if (d->count() == 0 || d->pos >= d->count())
        throw noCurrent();
    ++d->pos;
}

void Recordset::movePrevious()
{
    d->checkOpen();
    d->cancelEdit();
    d->sync();
    if (d->deleted) {
        d->deleted = false;
        d->sought = false;
        d->pos = qMin(d->pos, d->count()) - 1;
        return;
    }
    if (d->count() == 0 || d->pos < 0)
        throw noCurrent();
    d->pos = qMin(d->pos, d->count()) - 1;
}

int Recordset::recordCount() const
{
    d->checkOpen();
    d->sync();
    return d->count();
}

int Recordset::absolutePosition() const
{
    d->checkOpen();
    if (d->deleted || d->atBof() || d->atEof())
        return -1;
    return d->pos;
}

QByteArray Recordset::bookmark() const
{
    d->checkOpen();
    d->requireCurrent();
    return encodeBookmark(d->mode == Mode::Rows ? (d->rowsRead << 32) | d->pos : d->idAt(d->pos));
}

void Recordset::setBookmark(const QByteArray& bm)
{
    d->checkOpen();
    if (bm.size() != 8)
        throw DbError(DbError::Kind::NoCurrentRecord, QStringLiteral("Not a valid bookmark."));
    d->cancelEdit();
    d->sync();
    const qint64 v = qFromBigEndian<qint64>(bm.constData());
    int at = -1;
    switch (d->mode) {
    case Mode::Rows: {
        if ((v >> 32) != d->rowsRead)
            throw DbError(DbError::Kind::NoCurrentRecord, QStringLiteral("Not a valid bookmark."));
        const qint64 p = v & 0xffffffff;
        at = p < d->count() ? int(p) : -1;
        break;
    }
    case Mode::Keys:
        at = int(d->ids.indexOf(v));
        break;
    case Mode::Cursor:
        at = d->findEntry(v);
        break;
    }
    if (at < 0)
        throw rowDeleted();
    d->pos = at;
    d->deleted = false;
    d->sought = false;
}

// ---------------------------------------------------------------- finds

void Recordset::findFirst(const QString& condition, const QVariantList& params)
{
    d->find(condition, params, 0, 1);
}

void Recordset::findLast(const QString& condition, const QVariantList& params)
{
    d->find(condition, params, d->count() - 1, -1);
}

void Recordset::findNext(const QString& condition, const QVariantList& params)
{
    const int start = d->deleted ? d->pos : (d->pos < 0 ? 0 : d->pos + 1);
    d->find(condition, params, start, 1);
}

void Recordset::findPrevious(const QString& condition, const QVariantList& params)
{
    const int start = qMin(d->pos, d->count()) - 1;
    d->find(condition, params, start, -1);
}

bool Recordset::noMatch() const
{
    return d->noMatch;
}

// ---------------------------------------------------------------- table cursor

void Recordset::setIndex(const QString& indexName)
{
    d->checkOpen();
    if (d->mode != Mode::Cursor)
        throw DbError(DbError::Kind::Sql, QStringLiteral("An index can be set only on a table-type recordset."));
    d->cancelEdit();
    const IndexDef* found = nullptr;
    for (const IndexDef& i : d->def.indexes)
        if (i.name.compare(indexName, Qt::CaseInsensitive) == 0)
            found = &i;
    if (!found && indexName.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0)
        found = d->def.primaryKey();
    if (!found && !indexName.isEmpty())
        throw DbError(DbError::Kind::NoSuchIndex,
                      QStringLiteral("'%1' is not an index in the table '%2'.").arg(indexName, d->table));
    d->setIndexFields(found);
    d->indexName = found ? found->name : QString();
    d->openCursor();
}

QString Recordset::index() const
{
    return d->indexName;
}

void Recordset::seek(SeekOp op, const QVariantList& keys)
{
    d->checkOpen();
    if (d->mode != Mode::Cursor)
        throw DbError(DbError::Kind::Sql, QStringLiteral("Seek needs a table-type recordset."));
    if (d->keyCols.isEmpty())
        throw DbError(DbError::Kind::NoSuchIndex, QStringLiteral("Seek needs a current index (set one first)."));
    if (keys.isEmpty() || keys.size() > d->keyCols.size())
        throw DbError(DbError::Kind::Sql, QStringLiteral("Seek got %1 key values for an index of %2 fields.")
                                              .arg(keys.size()).arg(d->keyCols.size()));
    d->cancelEdit();
    d->sync();
    QVector<QVariant> key;
    for (int k = 0; k < keys.size(); ++k)
        key.append(storageValue(keys[k], d->fields[d->keyCols[k]].type));
    const int n = d->count();
    int at = -1;
    switch (op) {
    case SeekOp::Equal: {
        const int p = d->prefixBound(key, false);
        if (p < n && d->compareKeys(d->entries[p].key, key, int(key.size())) == 0)
            at = p;
        break;
    }
    case SeekOp::GreaterOrEqual: {
        const int p = d->prefixBound(key, false);
        at = p < n ? p : -1;
        break;
    }
    case SeekOp::Greater: {
        const int p = d->prefixBound(key, true);
        at = p < n ? p : -1;
        break;
    }
    case SeekOp::LessOrEqual:
        at = d->prefixBound(key, true) - 1;
        break;
    case SeekOp::Less:
        at = d->prefixBound(key, false) - 1;
        break;
    }
    // After a failed Seek there is no current row, as in the former engine,
    // so no caller reads the values of a row it did not ask for; the next
    // move goes on from where the key would be.
    d->noMatch = at < 0;
    if (at >= 0) {
        d->pos = at;
        d->deleted = false;
        d->sought = false;
    } else {
        d->pos = d->prefixBound(key, op == SeekOp::Greater || op == SeekOp::LessOrEqual);
        d->deleted = true;
        d->sought = true;
    }
}

// ---------------------------------------------------------------- fields

int Recordset::fieldCount() const
{
    return int(d->fields.size());
}

QString Recordset::fieldName(int i) const
{
    if (i < 0 || i >= d->fields.size())
        throw DbError(DbError::Kind::NoSuchField, QStringLiteral("Field number %1 is out of range.").arg(i));
    return d->fields[i].name;
}

int Recordset::fieldIndex(const QString& name) const
{
    // Loops ask for the same few names, mostly from the same literals: the
    // answer for a text's address is kept, and holds while the field has
    // that very name (the first of the equal names is the one kept).
    int& hint = d->nameHints[(quintptr(name.constData()) >> 3) % Impl::kNameHints];
    if (hint >= 0 && hint < d->fields.size() && d->fields[hint].name == name)
        return hint;
    d->indexNames();
    const auto it = d->byExact.constFind(name);
    const int i = it != d->byExact.constEnd() ? *it : d->byName.value(name.toCaseFolded(), -1);
    if (i >= 0 && d->fields[i].name == name)
        hint = i;
    return i;
}

namespace {
int requireField(const Recordset& rs, const QString& name)
{
    const int i = rs.fieldIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::NoSuchField, QStringLiteral("Item '%1' not found in this collection.").arg(name));
    return i;
}
}  // namespace

QVariant Recordset::value(const QString& name) const
{
    return value(requireField(*this, name));
}

QVariant Recordset::value(int i) const
{
    d->checkOpen();
    if (i < 0 || i >= d->fields.size())
        throw DbError(DbError::Kind::NoSuchField, QStringLiteral("Field number %1 is out of range.").arg(i));
    if (d->edit != Impl::Edit::None)
        return d->buf[i];
    return d->fieldOf(d->current(), i);
}

bool Recordset::isNull(const QString& name) const
{
    return value(name).isNull();
}

void Recordset::setValue(const QString& name, const QVariant& v)
{
    setValue(requireField(*this, name), v);
}

void Recordset::setValue(int i, const QVariant& v)
{
    d->checkOpen();
    if (i < 0 || i >= d->fields.size())
        throw DbError(DbError::Kind::NoSuchField, QStringLiteral("Field number %1 is out of range.").arg(i));
    if (d->edit == Impl::Edit::None)
        throw DbError(DbError::Kind::NotInEditMode, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const FieldInfo& f = d->fields[i];
    if (f.type == FieldType::Text && f.size > 0 && !v.isNull() && v.typeId() != QMetaType::QByteArray
        && characters(v.toString()) > f.size)
        throw DbError(DbError::Kind::FieldTooSmall,
                      QStringLiteral("The field is too small to accept the amount of data you attempted to add. "
                                     "Try inserting or pasting less data (field '%1' of table '%2', %3 characters).")
                          .arg(f.name, d->table, QString::number(f.size)));
    d->buf[i] = fieldValue(f, v);
    d->dirty[i] = true;
}

// ---------------------------------------------------------------- editing

void Recordset::edit()
{
    d->checkOpen();
    d->requireUpdatable();
    d->cancelEdit();
    d->sync();
    const Impl::Current row = d->current();
    const int n = int(d->fields.size());
    d->buf.resize(n);
    for (int i = 0; i < n; ++i)
        d->buf[i] = d->fieldOf(row, i);
    d->dirty.fill(false, n);
    d->editId = d->idAt(d->pos);
    d->edit = Impl::Edit::Edit;
}

void Recordset::addNew()
{
    d->checkOpen();
    d->requireUpdatable();
    d->buf.resize(d->fields.size());
    for (int i = 0; i < d->fields.size(); ++i) {
        const FieldInfo& f = d->fields[i];
        QVariant v = f.defaultValue;
        if (v.typeId() == QMetaType::QString && f.type && *f.type == FieldType::Date)
            v = QVariant();  // Now() and Date() are filled in by the database
        d->buf[i] = v.isValid() ? v : typedNull(f.type);
    }
    d->dirty = QVector<bool>(d->fields.size(), false);
    d->edit = Impl::Edit::Add;
}

void Recordset::update()
{
    d->checkOpen();
    if (d->edit == Impl::Edit::None)
        throw DbError(DbError::Kind::NotInEditMode, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    Conn& c = *d->conn;
    d->sync();
    int written = 0;
    for (int i = 0; i < d->fields.size(); ++i)
        written += d->dirty[i] ? 1 : 0;
    // The statement depends only on which fields are written; loops write
    // the same ones row after row, so it is kept prepared for them.
    auto columnList = [&]() -> QStringList {
        QStringList cols;
        for (int i = 0; i < d->fields.size(); ++i)
            if (d->dirty[i])
                cols << quoteIdent(d->fields[i].column);
        return cols;
    };
    auto bindWritten = [&](Stmt& s) {
        int k = 0;
        for (int i = 0; i < d->fields.size(); ++i)
            if (d->dirty[i])
                s.bind(++k, d->buf[i]);
    };
    auto quotedTable = [&]() -> QString { return quoteIdent(d->table); };  // only when a statement is made
    if (d->edit == Impl::Edit::Add) {
        if (!d->insertStmt.isPrepared() || d->insertMask != d->dirty) {
            const QStringList cols = columnList();
            QString sql;
            if (cols.isEmpty()) {
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable());
            } else {
                QStringList marks;
                for (int i = 0; i < cols.size(); ++i)
                    marks << QStringLiteral("?");
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quotedTable(), cols.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
            }
            d->insertStmt.prepare(c, sql);
            d->insertMask = d->dirty;
        }
        {
            Stmt s(c, d->insertStmt);
            bindWritten(s);
            c.counterNoted = false;
            s.step();
        }
        const qint64 id = sqlite3_last_insert_rowid(c.db);
        if (d->mode == Mode::Keys) {
            const bool atEnd = !d->deleted && d->pos >= d->count();
            d->ids.append(id);  // new rows show at the end of a dynaset
            if (atEnd)
                d->pos = d->count();  // EOF stays EOF
        } else {
            if (std::optional<Entry> e = d->readEntry(id)) {
                const int at = d->lowerBound(e->key, id);
                d->entries.insert(at, std::move(*e));
                if (d->pos >= 0 && (d->deleted ? at < d->pos : at <= d->pos))
                    ++d->pos;
            }
            d->markSeen(d->seenData);
        }
        d->lastModId = id;
        d->lastModSet = true;
    } else {
        const qint64 id = d->editId;
        if (written > 0) {
            if (!d->updateStmt.isPrepared() || d->updateMask != d->dirty) {
                QStringList sets;
                for (const QString& col : columnList())
                    sets << col + QStringLiteral(" = ?");
                d->updateStmt.prepare(c, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quotedTable(), sets.join(QLatin1String(", "))));
                d->updateMask = d->dirty;
            }
            Stmt s(c, d->updateStmt);
            bindWritten(s);
            s.bindInt64(written + 1, id);
            s.step();
            if (sqlite3_changes(c.db) == 0) {
                d->cancelEdit();
                throw rowDeleted();
            }
            if (d->mode == Mode::Cursor) {
                const int at = d->refreshEntry(id, d->deleted ? -1 : d->pos);
                if (at >= 0) {
                    d->pos = at;  // the edited row stays current, at its new place
                    d->deleted = false;
                    d->sought = false;
                }
                d->markSeen(d->seenData);
            }
        }
        d->lastModId = id;
        d->lastModSet = true;
    }
    d->edit = Impl::Edit::None;
}

void Recordset::cancelUpdate()
{
    d->checkOpen();
    if (d->edit == Impl::Edit::None)
        throw DbError(DbError::Kind::NotInEditMode, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    d->cancelEdit();
}

void Recordset::deleteRecord()
{
    d->checkOpen();
    d->requireUpdatable();
    d->cancelEdit();
    d->sync();
    d->requireCurrent();
    Conn& c = *d->conn;
    const qint64 id = d->idAt(d->pos);
    {
        if (!d->deleteStmt.isPrepared())
            d->deleteStmt.prepare(c, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdent(d->table)));
        Stmt s(c, d->deleteStmt);
        s.bindInt64(1, id);
        s.step();
    }
    const bool gone = sqlite3_changes(c.db) > 0;
    if (d->mode == Mode::Keys)
        d->ids.removeAt(d->pos);
    else {
        d->entries.removeAt(d->pos);
        d->markSeen(d->seenData);
    }
    d->deleted = true;
    d->sought = false;
    if (!gone)
        throw rowDeleted();
}

bool Recordset::isEditing() const
{
    return d->edit != Impl::Edit::None;
}

QByteArray Recordset::lastModified() const
{
    return d->lastModSet ? encodeBookmark(d->lastModId) : QByteArray();
}

void Recordset::requery()
{
    d->checkOpen();
    d->reload();
}

void Recordset::close()
{
    d->closed = true;
    d->rows.clear();
    d->ids.clear();
    d->entries.clear();
    d->dropValues();
}

}  // namespace vx::db
