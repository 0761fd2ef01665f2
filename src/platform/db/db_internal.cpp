/*
 * Sits between the database classes and the SQLite C API: it opens and closes connections, gives
 * SQLite the layer's text rules, runs statements and turns values from QVariant to the file and
 * back. openConnection makes a Conn, registers the callbacks on its handle and reads the schema
 * through a first Stmt. The callbacks write into that Conn: noteWrites while a statement is
 * prepared, updateHook and fnCounter while it runs. A Stmt borrows its sqlite3_stmt from the
 * connection's cache or from a Prepared and gives it back in its destructor, so the Conn must
 * outlive it. Failures of prepare and step become a DbError through makeError.
 */
#include "platform/db/db_internal.h"

#include "platform/db/database.h"
#include "platform/db/text_match.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <limits>
#include <cstring>

namespace vx::db::detail {

// ---------------------------------------------------------------- connection

Conn::~Conn()
{
    // Also the way out when openConnection throws after the handle was opened: the last shared_ptr
    // goes and the handle closes here. After an explicit close() this does nothing, since db is
    // then null.
    close();
}

namespace {

// SQLite makes a -wal and a -shm beside a database in WAL mode for any
// connection, a read-only one included, and only a connection that may write
// removes them, when it is the last to close. A read-only reader leaves them
// behind; a short connection that may write takes them away once nobody else
// has the file open (the exclusive lock that takes is refused otherwise).
// Nothing is written: a log that holds pages is left as it is, since those
// are the database's own rows.
void removeReaderCompanions(const QString& path)
{
    const QFileInfo wal(path + QLatin1String("-wal"));
    if (!wal.exists() && !QFileInfo::exists(path + QLatin1String("-shm")))
        return;
    if (wal.exists() && wal.size() > 0)
        return;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_db_readonly(h, "main") == 0) {
        // Reading the first page opens the log, which the close then removes.
        sqlite3_exec(h, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    // Runs even when the open above failed, because sqlite3_open_v2 may hand back a handle
    // together with an error code. Closing a null handle does nothing.
    sqlite3_close_v2(h);
}

// The first 16 bytes of the open main file, read through the connection's
// own file handle, are SQLite's header.
bool beginsAsDatabase(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return false;
    static const char header[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[16] = {};
    // A file shorter than 16 bytes makes xRead report a short read instead of SQLITE_OK, so it
    // counts as no database without comparing the zero-filled rest of the buffer.
    return file->pMethods->xRead(file, head, int(sizeof head), 0) == SQLITE_OK && std::memcmp(head, header, sizeof head) == 0;
}

}  // namespace

// Finalizes the statements the connection knows of before the handle goes, since sqlite3_close_v2
// keeps the file open behind the scenes while a statement is left. Those come from three places:
// the text cache, the idle list and the statements that Prepared objects hold. An uncached Stmt
// still alive finalizes its own one later, and the file is let go only then. A second call returns
// at once.
void Conn::close()
{
    if (!db)
        return;
    for (const auto& [sql, s] : cache)
        sqlite3_finalize(s.stmt);
    cache.clear();
    for (const auto& [sql, s] : idle)
        sqlite3_finalize(s.stmt);
    idle.clear();
    // The Prepared objects outlive the connection's handle, so their pointers are emptied here.
    // Their later clear() then finds no connection and a null statement, and finalizes nothing
    // twice.
    for (Prepared* p : held) {
        sqlite3_finalize(p->m_s);
        p->m_s = nullptr;
        p->m_conn = nullptr;
    }
    held.clear();
    tableDefs.clear();
    tableNames.clear();
    // The mapped WAL index goes away with the handle, so the pointer into it must be dropped with
    // it; cheapDataVersion would otherwise read unmapped memory.
    walIndex = false;
    walRegion = nullptr;
    sqlite3_close_v2(db);
    db = nullptr;
    // Comes after the handle is closed, because the short writing connection removes the companion
    // files only when it is the last one to have the database open.
    if (readOnly && !path.isEmpty())
        removeReaderCompanions(path);
}

// Hands out an idle statement prepared from exactly this text, or null. The entry leaves the list,
// so the caller owns the statement and must give it back through keepIdle or finalize it. Several
// entries may share one text; those from an older schema are finalized on the way, until a current
// one turns up.
sqlite3_stmt* Conn::takeIdle(const QString& sql)
{
    auto [from, to] = idle.equal_range(sql);
    for (auto it = from; it != to;) {
        if (it->second.schema == schemaEpoch) {
            sqlite3_stmt* st = it->second.stmt;
            idle.erase(it);
            return st;
        }
        sqlite3_finalize(it->second.stmt);  // prepared before a schema change
        it = idle.erase(it);
    }
    return nullptr;
}

// Takes over the statement in every case: it is either stored or finalized, and the caller must
// not use it again. It is finalized when the connection is closed, when the schema epoch moved
// since it was prepared, or when 128 idle ones are already kept.
void Conn::keepIdle(const QString& sql, sqlite3_stmt* stmt, quint64 schema)
{
    constexpr std::size_t kIdle = 128;
    if (!db || schema != schemaEpoch || idle.size() >= kIdle) {
        sqlite3_finalize(stmt);
        return;
    }
    // The reset ends its read of the file, which would otherwise hold a lock or an old WAL
    // snapshot open. Clearing the bindings frees the copied values and keeps them from showing up
    // in the next use.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    idle.emplace(sql, Idle{stmt, schema});
}

// Guards the calls that hand db to SQLite, which needs a live handle there. The throw keeps path
// in the message, since close() does not empty it.
void Conn::ensureOpen() const
{
    if (!db)
        throw DbError(DbError::Kind::Sql,
                      QStringLiteral("The database '%1' is closed.").arg(fileName()));
}

QString Conn::fileName() const
{
    return shownName(path);
}

namespace {

QString utf16(const unsigned char* p, int n)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(p), n);
}

QString argText(sqlite3_value* v)
{
    return utf16(sqlite3_value_text(v), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because u is destroyed when
    // this function returns.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// SQLite passes UTF-8 with byte lengths and no promise of a closing zero. A result of 0 makes two
// texts one key for unique indexes, GROUP BY and =. Indexes in existing files are sorted by this
// order, so a change to it would leave them unusable until they are rebuilt.
int collateNoCase(void*, int na, const void* a, int nb, const void* b)
{
    return compareNoCaseUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void likeCommon(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool jet)
{
    // SQLite turns "X LIKE Y ESCAPE Z" into like(Y, X, Z), so argv[0] is the pattern and argv[1]
    // the text. A Null in either gives Null, as SQL expects, and not 0.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    char32_t esc = 0;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        // Counted in code points and not in UTF-16 units, so one character outside the basic
        // plane, which takes two QChars, is still accepted as a single escape character. An esc of
        // 0 stands for no escape.
        const QList<uint> u = e.toUcs4();
        if (u.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = u[0];
    }
    QString pattern = argText(argv[0]);
    if (jet)
        pattern = translateJetLike(pattern);
    sqlite3_result_int(ctx, likeMatch(pattern, argText(argv[1]), esc) ? 1 : 0);
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    likeCommon(ctx, argc, argv, false);
}

void fnJetLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    likeCommon(ctx, argc, argv, true);
}

// Case-blind position of needle in haystack, counted in characters from 1.
void fnInstr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Only two blobs are searched byte for byte, with the position in bytes; a blob beside a text
    // is read as text below. indexOf gives -1 when nothing is found, so the + 1 yields SQL's 0.
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB && sqlite3_value_type(argv[1]) == SQLITE_BLOB) {
        const QByteArray h(static_cast<const char*>(sqlite3_value_blob(argv[0])), sqlite3_value_bytes(argv[0]));
        const QByteArray n(static_cast<const char*>(sqlite3_value_blob(argv[1])), sqlite3_value_bytes(argv[1]));
        return sqlite3_result_int64(ctx, h.indexOf(n) + 1);
    }
    const QString h = argText(argv[0]);
    const QString n = argText(argv[1]);
    const qsizetype at = h.indexOf(n, 0, Qt::CaseInsensitive);
    if (at < 0)
        return sqlite3_result_int64(ctx, 0);
    // at counts UTF-16 units while SQL wants characters, so the second half of a surrogate pair is
    // not counted. For "a", one character outside the basic plane and "b", the needle "B" is found
    // at unit 3; the units before it count as 2 characters, and the result is 3.
    qint64 chars = 0;
    for (qsizetype i = 0; i < at; ++i)
        if (!h[i].isLowSurrogate())
            ++chars;
    sqlite3_result_int64(ctx, chars + 1);
}

// Called by the Counter triggers: notes the value for lastInsertId and returns it.
void fnCounter(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* c = static_cast<Conn*>(sqlite3_user_data(ctx));
    const qint64 v = sqlite3_value_int64(argv[0]);
    // The value is only noted here. Inside a transaction counterPending marks it for updateHook,
    // which matches it by rowid with the row update that follows and records it for
    // keepCountersGiven. Outside a transaction there is no rollback to guard against, so nothing
    // is left pending.
    c->counterNoted = true;
    c->counterValue = v;
    c->counterRowid = sqlite3_value_int64(argv[1]);
    c->counterPending = c->txDepth > 0;
    sqlite3_result_int64(ctx, v);
}

void updateHook(void* p, int op, const char*, const char* table, sqlite3_int64 rowid)
{
    auto* c = static_cast<Conn*>(p);
    // fromRawData wraps SQLite's own name without copying it, which keeps the lookup cheap for
    // each changed row. That memory is SQLite's and lasts only for the callback, so a key that is
    // stored is built as a deep copy with QByteArray(table).
    const QByteArray key = QByteArray::fromRawData(table, qsizetype(std::strlen(table)));
    if (c->txDepth > 0) {
        // Tells an update that carries a value from vx_counter from any other update: one must be
        // pending and the rowid must be the one the function was given. For an insert as row 7
        // whose trigger then stores counter 12 in that row, rowid becomes 7 and counter becomes
        // 12. Other updates and deletes give out no numbers and are not recorded.
        const bool counter = op == SQLITE_UPDATE && c->counterPending && rowid == c->counterRowid;
        if (op == SQLITE_INSERT || counter) {
            auto g = c->txCounters.find(key);
            if (g == c->txCounters.end())
                g = c->txCounters.insert(QByteArray(table), Conn::GivenCounters());
            if (counter)
                g->counter = qMax(g->counter, c->counterValue);
            else
                g->rowid = qMax(g->rowid, qint64(rowid));
        }
        // Dropped after each row change, matched or not, so a pending value cannot be credited to
        // a later update that happens to hit the same rowid.
        c->counterPending = false;
    }
    // Loops change one table row after row: the last one found is kept.
    if (!c->hookLog || c->hookTable != key) {
        // The pointer is kept between calls, so whatever moves or removes the logs must also reset
        // hookLog.
        c->hookTable = QByteArray(table);
        c->hookLog = &c->tableLog(c->hookTable);
    }
    Conn::TableLog& log = *c->hookLog;
    ++log.version;
    log.rowids.append(rowid);
    // Keeps the list of changed rows bounded. At 1025 entries the oldest 512 go, 513 stay and base
    // rises by 512, so base plus an entry's position remains that change's running number. A
    // reader that last looked before base can no longer learn which rows changed, only that some
    // did.
    if (log.rowids.size() > 1024) {
        log.rowids.remove(0, 512);
        log.base += 512;
    }
}

void rollbackHook(void* p)
{
    // SQLite does not call the update hook for rows that a rollback puts back. The epoch of the
    // whole connection moves instead, so that what was remembered before the rollback no longer
    // passes as current.
    static_cast<Conn*>(p)->bumpEpoch();
}

// Notes what a statement being prepared may write. It never refuses.
int noteWrites(void* p, int action, const char* a3, const char* a4, const char*, const char*)
{
    // SQLite calls this while it compiles a statement, not while the statement runs, so
    // schemaEpoch already moves at prepare. This first switch works for all statements; what
    // follows the test of noting works only for those that prepareOne was asked to record.
    switch (action) {
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TEMP_VIEW: {
        Conn* c = static_cast<Conn*>(p);
        ++c->schemaEpoch;
        // Creating or dropping a table is noted under that table's name alone, so cached
        // statements on other tables can stay. The other actions here, such as ALTER TABLE and
        // views, may touch statements on several tables and move the common mark otherSchemaAt.
        if ((action == SQLITE_CREATE_TABLE || action == SQLITE_DROP_TABLE) && a3)
            c->tableSchemaAt[QString::fromUtf8(a3).toLower()] = c->schemaEpoch;
        else
            c->otherSchemaAt = c->schemaEpoch;
        break;
    }
    default:
        break;
    }
    // noting is set only for the length of one prepare that wants the record. Without it the
    // schema marks above are all that is kept.
    Conn::Writes* w = static_cast<Conn*>(p)->noting;
    if (!w)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (a3) {
            // uses collects each table that is read or written, once and in lower case, so two
            // spellings make one entry. With usesUnknown set the list is not complete, and a
            // statement must then be taken as depending on any table.
            const QString used = QString::fromUtf8(a3).toLower();
            if (std::find(w->uses.begin(), w->uses.end(), used) == w->uses.end())
                w->uses.push_back(used);
        } else {
            w->usesUnknown = true;
        }
        break;
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
        break;
    default:
        w->usesUnknown = true;  // pragmas, schema changes, ...
        break;
    }
    // The second pass fills tables with those the statement may change. Reads return early, so a
    // SELECT leaves the list empty and unknown false, while an INSERT ... SELECT lists its target
    // and not its source.
    const char* table = nullptr;
    switch (action) {
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
    case SQLITE_REINDEX:  // rebuilds an index (also under CREATE INDEX): no row changes
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
        table = a3;
        break;
    // For these actions SQLite passes the table's name as the fourth argument: the third holds the
    // index's name, or for ALTER TABLE the name of the attached database.
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
        table = a4;
        break;
    default:
        w->unknown = true;
        return SQLITE_OK;
    }
    if (!table) {
        w->unknown = true;
        return SQLITE_OK;
    }
    const QString name = QString::fromUtf8(table).toLower();
    if (std::find(w->tables.begin(), w->tables.end(), name) == w->tables.end())
        w->tables.push_back(name);
    return SQLITE_OK;
}

// vx_rowids(list): the rowids of a RowidList, in its order.
struct RowidTab : sqlite3_vtab {};
// The list is borrowed, not copied: whoever binds it must keep it alive and unchanged until the
// statement has been reset or is done.
struct RowidCursor : sqlite3_vtab_cursor {
    const RowidList* list = nullptr;
    int at = 0;
};

int rowidConnect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char**)
{
    // The hidden column is what makes the table callable as a function: SQLite reads vx_rowids(x)
    // as a select with the condition list = x, which rowidBestIndex then picks up.
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(value INTEGER, list HIDDEN)");
    if (rc != SQLITE_OK)
        return rc;
    auto* t = new (std::nothrow) RowidTab();
    if (!t)
        return SQLITE_NOMEM;
    *out = t;
    return SQLITE_OK;
}

int rowidDisconnect(sqlite3_vtab* t)
{
    delete static_cast<RowidTab*>(t);
    return SQLITE_OK;
}

int rowidBestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& con = info->aConstraint[i];
        if (con.iColumn == 1 && con.op == SQLITE_INDEX_CONSTRAINT_EQ && con.usable) {
            // argvIndex 1 asks SQLite to hand the list to rowidFilter as argv[0], and idxNum 1
            // tells rowidFilter that it is there. omit must stay set: SQLite would otherwise test
            // list = x again on each row, and rowidColumn answers Null for that column, so no row
            // would pass.
            info->aConstraintUsage[i].argvIndex = 1;
            info->aConstraintUsage[i].omit = 1;
            info->idxNum = 1;
            info->estimatedCost = 1;
            // A small guess of rows at a low cost leads the planner to walk the list in the outer
            // loop and look up table rows by it, instead of scanning the table.
            info->estimatedRows = 64;
            return SQLITE_OK;
        }
    }
    // Without its list it has no rows; the planner must give it one.
    info->idxNum = 0;
    info->estimatedCost = 1e99;
    return SQLITE_OK;
}

int rowidOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    auto* cur = new (std::nothrow) RowidCursor();
    if (!cur)
        return SQLITE_NOMEM;
    *out = cur;
    return SQLITE_OK;
}

int rowidClose(sqlite3_vtab_cursor* cur)
{
    delete static_cast<RowidCursor*>(cur);
    return SQLITE_OK;
}

int rowidFilter(sqlite3_vtab_cursor* base, int idxNum, const char*, int argc, sqlite3_value** argv)
{
    auto* cur = static_cast<RowidCursor*>(base);
    // A join may filter the same cursor again for each outer row, so the position has to start
    // over here and not only in rowidOpen.
    cur->at = 0;
    // sqlite3_value_pointer gives null unless the value was bound with sqlite3_bind_pointer under
    // the same type name, kRowidList. A plain number or text in its place therefore yields no rows
    // instead of a wild pointer.
    cur->list = idxNum == 1 && argc == 1 ? static_cast<const RowidList*>(sqlite3_value_pointer(argv[0], kRowidList))
                                         : nullptr;
    return SQLITE_OK;
}

int rowidNext(sqlite3_vtab_cursor* base)
{
    ++static_cast<RowidCursor*>(base)->at;
    return SQLITE_OK;
}

int rowidEof(sqlite3_vtab_cursor* base)
{
    const auto* cur = static_cast<RowidCursor*>(base);
    // SQLite tests this after each filter and each step before it asks for a column, so the null
    // list ends here and rowidColumn may use cur->list unchecked.
    return !cur->list || cur->at >= cur->list->count;
}

int rowidColumn(sqlite3_vtab_cursor* base, sqlite3_context* ctx, int col)
{
    const auto* cur = static_cast<RowidCursor*>(base);
    if (col == 0)
        sqlite3_result_int64(ctx, cur->list->ids[cur->at]);
    else
        sqlite3_result_null(ctx);
    return SQLITE_OK;
}

int rowidRowid(sqlite3_vtab_cursor* base, sqlite3_int64* out)
{
    *out = static_cast<RowidCursor*>(base)->at;
    return SQLITE_OK;
}

const sqlite3_module& rowidModule()
{
    // SQLite keeps the pointer it is given and does not copy the module, so the module must live
    // as long as any connection; hence one static instance shared by all of them.
    static const sqlite3_module m = [] {
        sqlite3_module x{};
        x.iVersion = 0;
        x.xCreate = nullptr;  // table-valued function only, never a table in the file
        x.xConnect = rowidConnect;
        x.xBestIndex = rowidBestIndex;
        x.xDisconnect = rowidDisconnect;
        x.xDestroy = rowidDisconnect;
        x.xOpen = rowidOpen;
        x.xClose = rowidClose;
        x.xFilter = rowidFilter;
        x.xNext = rowidNext;
        x.xEof = rowidEof;
        x.xColumn = rowidColumn;
        x.xRowid = rowidRowid;
        return x;
    }();
    return m;
}

// Must run before the first statement that touches a Text column, since SQLite refuses to prepare
// one whose collation it does not know. The callbacks get the address of c, so the Conn must
// neither move nor die while its handle is open.
void registerFunctions(Conn& c)
{
    sqlite3* db = c.db;
    // Deterministic lets SQLite call a function once for constant arguments and use it in indexes.
    // Innocuous lets triggers and constraints in the file call it even where the schema is not
    // trusted.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_collation_v2(db, kNoCase, SQLITE_UTF8, nullptr, collateNoCase, nullptr);
    sqlite3_create_function_v2(db, "lower", 1, det, nullptr, fnLower, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "upper", 1, det, nullptr, fnUpper, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 2, det, nullptr, fnLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, det, nullptr, fnLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jetlike", 2, det, nullptr, fnJetLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "instr", 2, det, nullptr, fnInstr, nullptr, nullptr, nullptr);
    // Left without the deterministic flag, because the call has a side effect: SQLite must not
    // fold it or leave a repeated one out, or fnCounter would miss values.
    sqlite3_create_function_v2(db, "vx_counter", 2, SQLITE_UTF8 | SQLITE_INNOCUOUS, &c, fnCounter,
                               nullptr, nullptr, nullptr);
    sqlite3_create_module_v2(db, kRowidList, &rowidModule(), nullptr, nullptr);
    sqlite3_update_hook(db, updateHook, &c);
    sqlite3_rollback_hook(db, rollbackHook, &c);
    sqlite3_set_authorizer(db, noteWrites, &c);
}

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 517 &
// 0xff = 5, which is SQLITE_BUSY. Without the mask such variants would be reported as general SQL
// errors and not as Locked.
bool isBusy(int rc)
{
    const int p = rc & 0xff;
    return p == SQLITE_BUSY || p == SQLITE_LOCKED;
}

}  // namespace

// systemErrno is consulted only for I/O and open errors, since it may be left over from an earlier
// call. For example SQLITE_IOERR_SHMSIZE, 4874, masks to 10, SQLITE_IOERR, and counts as a full
// disk only together with ENOSPC or one of the codes below.
bool diskFull(int rc, int systemErrno)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL)
        return true;
    // SQLite reports a full disk met while growing its shared-memory index,
    // syncing or reserving room as an I/O error ("disk I/O error"); the
    // system's error number tells.
    if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)
        return false;
#ifdef EDQUOT
    // A used-up quota is treated like a full disk: the user can do the same about it, and EDQUOT
    // is not defined on all systems.
    if (systemErrno == EDQUOT)
        return true;
#endif
#ifdef _WIN32
    // ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL
    if (systemErrno == 112 || systemErrno == 39)
        return true;
#endif
    return systemErrno == ENOSPC;
}

std::shared_ptr<Conn> openConnection(const QString& path, const OpenOptions& opt)
{
    static std::atomic<quint64> connections{0};
    auto c = std::make_shared<Conn>();
    // Counts from 1 and is not given twice in one run of the program. The counter is atomic
    // because connections may be opened on several threads at once.
    c->serial = ++connections;
    c->path = path;
    c->readOnly = opt.readOnly;
    const QString shown = shownName(path);
    // The file is looked at before SQLite is asked, so that missing, empty, unreadable and
    // write-protected files each get their own error kind; SQLite would report several of them
    // alike.
    const QFileInfo fi(path);
    if (opt.create) {
        if (fi.exists())
            throw DbError(DbError::Kind::Io, QStringLiteral("Cannot create the database '%1': the file already exists.").arg(shown));
        if (!fi.dir().exists())
            throw DbError(DbError::Kind::Io, QStringLiteral("Cannot create the database '%1': the folder does not exist.").arg(shown));
    } else {
        if (!fi.exists())
            throw DbError(DbError::Kind::FileMissing, QStringLiteral("The database file '%1' was not found.").arg(shown));
        if (!fi.isFile())
            throw DbError(DbError::Kind::NotADatabase, QStringLiteral("'%1' is not a database file.").arg(shown));
        // SQLite would take an empty file for an empty database; it is not one.
        if (fi.size() == 0)
            throw DbError(DbError::Kind::NotADatabase, QStringLiteral("The file '%1' is empty: it is not a database.").arg(shown));
        if (!fi.isReadable())
            throw DbError(DbError::Kind::Io, QStringLiteral("The database file '%1' cannot be read.").arg(shown));
        if (!opt.readOnly && !fi.isWritable())
            throw DbError(DbError::Kind::ReadOnly, QStringLiteral("The database '%1' is read-only.").arg(shown));
    }
    // NOMUTEX takes away SQLite's own locking of the connection, so the rule that a Database is
    // used by one thread at a time is a hard one.
    int flags = (opt.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (opt.create)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray native = QFile::encodeName(path);
    int rc = sqlite3_open_v2(native.constData(), &c->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 usually returns a handle even when it fails, and the message and the
        // system error are stored in it. Both must be fetched before close() frees it.
        const QString msg = c->db ? QString::fromUtf8(sqlite3_errmsg(c->db)) : QString();
        const bool full = diskFull(rc, c->db ? sqlite3_system_errno(c->db) : 0);
        c->close();
        if (full) {
            DbError e(DbError::Kind::DiskFull, diskFullMessage(shown));
            countStorageFailure(e);
            throw e;
        }
        throw DbError(DbError::Kind::Io, QStringLiteral("Cannot open the database '%1': %2").arg(shown, msg));
    }
    // Nor is a file that does not begin as one: SQLite would take a file of
    // one byte for an empty database and write over it. The header is read
    // through SQLite's own handle: closing a handle of another opening would
    // drop every lock this program holds on the file, and another program
    // could then take the file for unused and remove its log.
    if (!opt.create && !beginsAsDatabase(c->db)) {
        c->close();
        throw DbError(DbError::Kind::NotADatabase, QStringLiteral("'%1' is not a database file.").arg(shown));
    }
    sqlite3_extended_result_codes(c->db, 1);
    // A quoted name that no column or table carries is an error, never the
    // text literal SQLite would otherwise take it for: a missing column must
    // not read as its own name in every row.
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(c->db, opt.busyTimeoutMs);
    registerFunctions(*c);
    // SQLite falls back to reading only, without an error, when it is asked for read and write but
    // the system refuses writing. isWritable() above may miss that, so the opened handle is asked
    // as well.
    if (!opt.readOnly && sqlite3_db_readonly(c->db, "main") == 1) {
        c->close();
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("The database '%1' is read-only.").arg(shown));
    }
    // Reading the schema is what tells a database from any other file.
    try {
        // Opening reads little of the file, so damage shows only here. Corrupt becomes
        // NotADatabase, because the caller has no open database to speak of; the other kinds,
        // Locked among them, pass unchanged.
        Stmt s(*c, QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        s.step();
    } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::Corrupt)
            throw;
        throw DbError(DbError::Kind::NotADatabase,
                      QStringLiteral("The database '%1' is damaged and cannot be opened.").arg(shown));
    }
    if (!opt.readOnly && opt.wal) {
        // WAL lets the workstation and the administration program read while
        // the other writes. It needs the folder to be writable; otherwise the
        // file keeps its journal mode.
        sqlite3_busy_timeout(c->db, 200);
        sqlite3_stmt* st = nullptr;
        // Goes to SQLite directly and not through Stmt, because a refusal is no error here. The
        // switch needs the file to itself, so it waits only 200 ms for other programs and then
        // goes on with the present journal mode.
        if (sqlite3_prepare_v2(c->db, "PRAGMA journal_mode=WAL", -1, &st, nullptr) == SQLITE_OK) {
            if (sqlite3_step(st) == SQLITE_ROW) {
                const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                if (mode && qstricmp(mode, "wal") == 0)
                    sqlite3_exec(c->db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
            }
        }
        sqlite3_finalize(st);
        // Puts back the caller's waiting time; without it all later statements would give up after
        // 200 ms.
        sqlite3_busy_timeout(c->db, opt.busyTimeoutMs);
    }
    // Room for a long transaction's changed pages (an offer copy rewrites
    // the report tables module after module) without spilling them to disk;
    // the savepoints' own journals stay in memory too.
    sqlite3_exec(c->db, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    sqlite3_exec(c->db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    {
        // Asked afresh, since the block above is skipped for a read-only connection, although the
        // file may have been in WAL mode for long. walIndex decides whether cheapDataVersion may
        // look into shared memory.
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c->db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            c->walIndex = mode && qstricmp(mode, "wal") == 0;
        }
        sqlite3_finalize(st);
    }
    return c;
}

// Makes numbers given out in a rolled-back transaction stay used. If the sequence stood at 5 and
// rows 6 and 7 were inserted, the rollback sets it back to 5; the recorded 7 raises it to max(5,
// 7) = 7, and the next row gets 8.
void keepCountersGiven(Conn& c)
{
    if (c.txCounters.isEmpty() || !c.db)
        return;
    // Works on a copy so that the record can be emptied beforehand. Inside an outer transaction
    // the record is kept, because a rollback of that one would undo the writes below as well and
    // they must then be made again.
    const auto given = c.txCounters;
    if (c.txDepth == 0)
        c.txCounters.clear();
    try {
        auto exists = [&c](const char* table) {
            Stmt s(c, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?"));
            s.bind(1, QString::fromLatin1(table));
            return s.step();
        };
        // Either table may be absent, sqlite_sequence for instance until a first AUTOINCREMENT
        // table is created. Preparing a statement on a missing table would throw and end the loop
        // for the remaining tables too.
        const bool seq = exists("sqlite_sequence"), vxSeq = exists(kSequenceTable);
        for (auto it = given.constBegin(); it != given.constEnd(); ++it) {
            const QString table = QString::fromUtf8(it.key());
            if (seq && it->rowid > 0) {
                // Only AUTOINCREMENT tables draw their rowids from sqlite_sequence, so others get
                // no row there. instr is the layer's own, which ignores case, so the keyword is
                // found however the table's definition spells it.
                Stmt key(c, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ? "
                                           "AND instr(sql, 'AUTOINCREMENT') > 0"));
                key.bind(1, table);
                if (key.step()) {
                    // The rollback may have removed the row too, if the table had its first insert
                    // in that transaction. sqlite_sequence has no unique key that could reject a
                    // second row, hence the explicit NOT EXISTS. ?1 is one parameter used twice,
                    // so a single bind is enough.
                    Stmt up(c, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, 0 "
                                              "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)"));
                    up.bind(1, table);
                    up.step();
                    Stmt set(c, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"));
                    set.bindAll({it->rowid, table});
                    set.step();
                }
            }
            if (vxSeq && it->counter > 0) {
                Stmt set(c, QStringLiteral("UPDATE %1 SET seq = max(seq, ?) WHERE tbl = ?").arg(QLatin1String(kSequenceTable)));
                set.bindAll({it->counter, table});
                set.step();
            }
        }
    } catch (const DbError&) {
        // Another program holds the file: the numbers may come again, as
        // they would have without this step.
    }
}

qint64 dataVersion(Conn& c)
{
    Stmt s(c, QStringLiteral("PRAGMA data_version"));
    s.step();
    return s.raw(0).toLongLong();
}

namespace {

// The header of the WAL index as it stands now; false while a writer is
// rewriting it (its two copies differ) or when the index is not mapped.
bool readWalHeader(Conn& c, quint64* out)
{
    if (!c.walRegion) {
        sqlite3_file* f = nullptr;
        if (sqlite3_file_control(c.db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods
            || f->pMethods->iVersion < 2 || !f->pMethods->xShmMap)
            return false;
        void volatile* region = nullptr;
        // Region 0 is mapped while the connection has the WAL open and stays
        // so until the WAL closes (journal mode change or close); asking
        // without extending never creates anything.
        if (f->pMethods->xShmMap(f, 0, 32768, 0, &region) != SQLITE_OK || !region)
            return false;
        c.walRegion = static_cast<const volatile quint64*>(region);
    }
    // A writer puts the second copy in place before the first: reading the
    // first, then the second, and finding them equal means a whole header.
    quint64 second[6];
    // The index begins with two copies of a 48-byte header, that is six 64-bit words each, at
    // words 0 to 5 and 6 to 11. Reading through the volatile pointer makes each read go to the
    // shared memory.
    for (int i = 0; i < 6; ++i)
        out[i] = c.walRegion[i];
    // Keeps the processor and the compiler from moving the reads of the second copy ahead of the
    // first, on which the comparison below relies.
    std::atomic_thread_fence(std::memory_order_acquire);
    for (int i = 0; i < 6; ++i)
        second[i] = c.walRegion[6 + i];
    return std::memcmp(out, second, sizeof second) == 0;
}

}  // namespace

qint64 cheapDataVersion(Conn& c)
{
    if (!c.walIndex)
        return dataVersion(c);
    // A writer puts the first copy of the header in place last: while it
    // still reads as known, no commit has finished since.
    if (c.walHeaderKnown && c.walRegion) {
        bool same = true;
        for (int i = 0; i < 6 && same; ++i)
            same = c.walRegion[i] == c.walHeader[i];
        if (same)
            return c.walDataVersion;
    }
    quint64 header[6];
    if (!readWalHeader(c, header)) {
        // A header caught half written proves nothing, so the remembered one is dropped as well
        // and the next call starts from a full read.
        c.walHeaderKnown = false;
        return dataVersion(c);
    }
    if (c.walHeaderKnown && std::memcmp(header, c.walHeader, sizeof header) == 0)
        return c.walDataVersion;
    // The header was read first: a commit landing now shows as a changed
    // header next time, never as a version that seems current.
    const qint64 v = dataVersion(c);
    std::memcpy(c.walHeader, header, sizeof header);
    c.walHeaderKnown = true;
    c.walDataVersion = v;
    return v;
}

void journalModeMayChange(Conn& c)
{
    c.walIndex = false;
    c.walRegion = nullptr;
    c.walHeaderKnown = false;
}

// ---------------------------------------------------------------- errors

DbError makeError(const Conn& c, int rc, const QString& context)
{
    const QString file = c.fileName();
    // The extended code and the message describe the handle's latest failure, so no other SQLite
    // call on this connection may come between the failure and this function. Without a handle
    // only the general text for rc is left.
    const int ext = c.db ? sqlite3_extended_errcode(c.db) : rc;
    const QString msg = c.db ? QString::fromUtf8(sqlite3_errmsg(c.db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int primary = rc & 0xff;
    using K = DbError::Kind;
    // Busy and full disk are tested ahead of the switch, because a full disk often arrives as
    // SQLITE_IOERR or SQLITE_CANTOPEN and would end up as Io there.
    if (isBusy(rc))
        return DbError(K::Locked, QStringLiteral("The database '%1' is locked by another user or program.").arg(file));
    if (diskFull(rc, c.db ? sqlite3_system_errno(c.db) : 0))
        return DbError(K::DiskFull, diskFullMessage(file));
    switch (primary) {
    case SQLITE_NOTADB:
        return DbError(K::NotADatabase, QStringLiteral("The file '%1' is not a database.").arg(file));
    case SQLITE_CORRUPT:
        return DbError(K::Corrupt, QStringLiteral("The database '%1' is damaged (%2).").arg(file, msg));
    case SQLITE_READONLY:
        return DbError(K::ReadOnly, QStringLiteral("The database '%1' is read-only.").arg(file));
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return DbError(K::Io, QStringLiteral("Cannot read or write the database '%1' (%2).").arg(file, msg));
    case SQLITE_CONSTRAINT: {
        const int code = (ext & 0xff) == SQLITE_CONSTRAINT ? ext : rc;
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
            // SQLite's text reads "UNIQUE constraint failed: Orders.No"; the part after the first
            // ": " is Orders.No, the columns that clashed.
            const QString what = msg.section(QLatin1String(": "), 1);
            return DbError(K::DuplicateKey,
                           QStringLiteral("The changes you requested to the table were not successful because they "
                                          "would create duplicate values in the index, primary key, or relationship "
                                          "(%1 in '%2').").arg(what, file));
        }
        if (code == SQLITE_CONSTRAINT_NOTNULL) {
            const QString what = msg.section(QLatin1String(": "), 1);
            return DbError(K::Required,
                           QStringLiteral("The field '%1' cannot contain a Null value because the Required property "
                                          "for this field is set to True. Enter a value in this field.").arg(what));
        }
        if (code == SQLITE_CONSTRAINT_CHECK) {
            // For a named CHECK the message ends in the constraint's name, which is how the rule
            // that failed is recognised. "vxwidth_City" loses its 8 leading characters and leaves
            // the field City; "vxzlen_" has 7. The prefixes and these lengths must match
            // widthConstraint() and zeroLengthConstraint(). A CHECK with another name falls out of
            // the switch and is reported as Sql.
            const QString name = msg.section(QLatin1String(": "), 1);
            if (name.startsWith(QLatin1String("vxwidth_")))
                return DbError(K::FieldTooSmall,
                               QStringLiteral("The field is too small to accept the amount of data you attempted to "
                                              "add. Try inserting or pasting less data (field '%1').").arg(name.mid(8)));
            if (name.startsWith(QLatin1String("vxzlen_")))
                return DbError(K::Required,
                               QStringLiteral("The field '%1' cannot be a zero-length string.").arg(name.mid(7)));
            if (name == QLatin1String(kPkNullConstraint))
                return DbError(K::Required, QStringLiteral("Index or primary key cannot contain a Null value."));
        }
        break;
    }
    default:
        break;
    }
    QString text = msg;
    if (!context.isEmpty())
        text += QStringLiteral(" [%1]").arg(context.simplified());
    return DbError(K::Sql, QStringLiteral("%1 (database '%2')").arg(text, file));
}

// Counts the failure before throwing, which makeError alone does not do; code that throws
// makeError's result itself skips that count.
void throwError(const Conn& c, int rc, const QString& context)
{
    DbError e = makeError(c, rc, context);
    countStorageFailure(e);
    throw e;
}

// ---------------------------------------------------------------- statements

namespace {
bool mayChangeJournal(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    if (i >= sql.size() || (sql[i] != u'P' && sql[i] != u'p'))
        return false;
    return sql.contains(QLatin1String("journal_mode"), Qt::CaseInsensitive)
        || sql.contains(QLatin1String("locking_mode"), Qt::CaseInsensitive);
}
}  // namespace

namespace {
// Prepares one statement; refuses text holding more than one.
sqlite3_stmt* prepareOne(Conn& c, const QString& sql, unsigned flags, Conn::Writes* writes = nullptr)
{
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* st = nullptr;
    if (writes) {
        *writes = Conn::Writes{false, {}};
        c.noting = writes;
    }
    const int rc = sqlite3_prepare_v3(c.db, u.constData(), int(u.size()), flags, &st, &tail);
    // Reset before the result is looked at, so that the throw below cannot leave the connection
    // pointing at the caller's local Writes.
    c.noting = nullptr;
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throwError(c, rc, sql);
    }
    // SQLite reports success with no statement for a text that is blank or holds only a comment.
    if (!st)
        throw DbError(DbError::Kind::Sql, QStringLiteral("The statement is empty (database '%1').").arg(c.fileName()));
    if (tail) {
        // tail points behind the first statement. "SELECT 1; " passes, since only blanks and
        // semicolons follow; "SELECT 1; SELECT 2" is refused, because SQLite would otherwise drop
        // the second part without a word.
        for (const char* p = tail; *p; ++p)
            if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') {
                sqlite3_finalize(st);
                throw DbError(DbError::Kind::Sql,
                              QStringLiteral("Only one statement can run at a time [%1] (database '%2')")
                                  .arg(sql.simplified(), c.fileName()));
            }
    }
    return st;
}
}  // namespace

// The new statement is fetched before the old one is let go, so when preparing fails the object
// keeps what it had.
void Prepared::prepare(Conn& c, const QString& sql)
{
    c.ensureOpen();
    sqlite3_stmt* st = c.takeIdle(sql);
    if (!st)
        st = prepareOne(c, sql, SQLITE_PREPARE_PERSISTENT);
    clear();
    m_s = st;
    m_sql = sql;
    m_conn = &c;
    // Read after preparing, because preparing a schema change moves the epoch itself; taken
    // earlier, the statement would look outdated from the start.
    m_schema = c.schemaEpoch;
    // Registers this object with the connection, so that Conn::close can take its statement away;
    // clear() removes it again.
    c.held.insert(this);
}

void Prepared::clear()
{
    if (m_conn)
        m_conn->held.erase(this);
    // A statement at rest goes back to the idle list for the next Prepared with the same text;
    // keepIdle decides whether it is still worth keeping. Otherwise it is finalized, which does
    // nothing for a null one, so clearing twice or after the connection closed works.
    if (m_conn && m_s && !m_running)
        m_conn->keepIdle(m_sql, m_s, m_schema);
    else
        sqlite3_finalize(m_s);
    m_conn = nullptr;
    m_s = nullptr;
    m_sql.clear();
    m_running = false;
}

Stmt::Stmt(Conn& c, Prepared& p)
    : m_c(&c)
{
    c.ensureOpen();
    // The text is passed as a copy: prepare() takes a reference and calls clear(), which empties
    // p.m_sql before the new text is assigned from it.
    if (p.m_s && !p.m_running && p.m_schema != c.schemaEpoch)
        p.prepare(c, QString(p.m_sql));
    if (!p.m_s || p.m_running) {
        // Not prepared, or already running further up: a statement of its own.
        m_sql = p.m_sql;
        // One sqlite3_stmt has a single position and one set of bindings, so a nested use, say in
        // a recursive call, must not share it. m_held stays unset, and the destructor therefore
        // finalizes this one.
        m_s = prepareOne(c, m_sql, 0);
        return;
    }
    m_s = p.m_s;
    m_sql = p.m_sql;
    m_held = &p;
    p.m_running = true;
}

Stmt::Stmt(Conn& c, const QString& sql)
    : m_c(&c), m_sql(sql)
{
    c.ensureOpen();
    // Done before the statement can run, since the run itself may unmap the WAL index.
    if (c.walIndex && mayChangeJournal(sql))
        journalModeMayChange(c);
    auto it = c.cache.find(sql);
    // An entry in use is left alone even when outdated, because another Stmt still holds its
    // pointer. The recorded writes let the check spare statements whose tables a schema change did
    // not touch.
    if (it != c.cache.end() && !it->second.inUse && c.schemaChangedSince(it->second.schema, it->second.writes)) {
        sqlite3_finalize(it->second.stmt);
        c.cache.erase(it);
        it = c.cache.end();
    }
    if (it != c.cache.end() && !it->second.inUse) {
        m_s = it->second.stmt;
        it->second.inUse = true;
        m_entry = &it->second;
        m_cached = true;
        return;
    }
    // False when the same text is already running further up. This Stmt then gets a plain
    // statement of its own, which the destructor finalizes, and the cached one stays with its
    // user.
    const bool cacheIt = it == c.cache.end();
    Conn::Writes writes;
    m_s = prepareOne(c, sql, cacheIt ? SQLITE_PREPARE_PERSISTENT : 0, cacheIt ? &writes : nullptr);
    if (cacheIt) {
        if (c.cache.size() > 400) {  // keep memory bounded; preparing again is cheap
            // Clears out all entries not in use at once instead of tracking which is oldest.
            // Entries in use must stay, since live Stmts point at them.
            for (auto i = c.cache.begin(); i != c.cache.end();) {
                if (!i->second.inUse) {
                    sqlite3_finalize(i->second.stmt);
                    i = c.cache.erase(i);
                } else {
                    ++i;
                }
            }
        }
        // m_entry points into the cache, so the container must keep its elements in place while
        // others are added or erased. The schema epoch is read after preparing, for the same
        // reason as in Prepared::prepare.
        m_entry = &c.cache.emplace(sql, Conn::Cached{m_s, true, -1, std::move(writes), c.schemaEpoch}).first->second;
        m_cached = true;
    }
}

Stmt::~Stmt()
{
    if (!m_s)
        return;
    // The statement belongs to the Prepared, which must therefore outlive this Stmt. Its bindings
    // are left in place; the reset alone ends the read. With the connection closed, Conn::close
    // has finalized it already and only the mark is cleared.
    if (m_held) {
        if (m_c->db)
            sqlite3_reset(m_s);
        m_held->m_running = false;
        return;
    }
    // The connection keeps no record of this statement, so it has to be finalized here even after
    // the connection closed; sqlite3_close_v2 allows for that.
    if (!m_cached) {
        sqlite3_finalize(m_s);
        return;
    }
    // After Conn::close the cache is gone, and with it both the statement and m_entry, so neither
    // may be touched.
    if (m_c->db) {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
        m_entry->inUse = false;
    }
}

void Stmt::bind(int index, const QVariant& v)
{
    bindValue(m_s, index, v);
    // Keeps the highest index bound, not the number of binds. step() compares it with the
    // parameter count, so parameters bound one by one must leave no gap.
    m_bound = qMax(m_bound, index);
}

void Stmt::bindAll(const QVariantList& values, int first)
{
    const int n = sqlite3_bind_parameter_count(m_s);
    // first counts from 1. With 3 parameters, first = 2 and 3 values, 3 + 2 - 1 = 4 exceeds 3 and
    // the call is refused before anything is bound. Too few values are noticed later, in step().
    if (values.size() + first - 1 > n)
        throw DbError(DbError::Kind::Sql, QStringLiteral("Too many parameters (%1) for [%2] (database '%3')")
                                              .arg(values.size()).arg(m_sql.simplified(), m_c->fileName()));
    for (int i = 0; i < values.size(); ++i)
        bind(first + i, values[i]);
}

bool Stmt::step()
{
    m_c->ensureOpen();
    if (!m_checked) {
        // A parameter left out would silently be Null; the former engine refused.
        const int n = sqlite3_bind_parameter_count(m_s);
        if (m_bound < n)
            throw DbError(DbError::Kind::Sql, QStringLiteral("Too few parameters. Expected %1 [%2] (database '%3')")
                                                  .arg(n).arg(m_sql.simplified(), m_c->fileName()));
        m_checked = true;
    }
    // Counted on each step of a writing statement and before it runs, so an attempt that fails is
    // counted as well.
    if (!sqlite3_stmt_readonly(m_s))
        countWrite(*m_c);
    const int rc = sqlite3_step(m_s);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Puts the statement back to its start and releases its locks before the exception leaves.
    // SQLite keeps the failed step's code and message on the handle through a reset, so makeError
    // still finds them.
    sqlite3_reset(m_s);
    throwError(*m_c, rc, m_sql);
}

QVariant Stmt::raw(int i) const
{
    return rawValue(m_s, i);
}

QVariant Stmt::value(int i, std::optional<FieldType> t) const
{
    return columnValue(m_s, i, t);
}

// ---------------------------------------------------------------- values

QString dateText(const QDateTime& dt)
{
    // The milliseconds are written only when there are any, so a whole second has one spelling and
    // can be found with =. The fixed widths make text order equal time order: "12:00:05" sorts
    // before "12:00:05.250".
    const QTime t = dt.time();
    return dt.toString(t.msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Reads the two forms dateText writes, also with a T between date and time, by fixed positions.
// "2024-03-05T07:08:09.250" gives that day at 07:08:09 and 250 ms; a text shorter than 19
// characters gives the day at 00:00:00. Digits missing where expected, or a day such as
// 2024-02-30, give an invalid QDateTime, which cellValue takes as a sign to return the text
// itself.
QDateTime parseDateText(const QString& s)
{
    auto num = [&s](int from, int len, bool* ok) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            if (i >= s.size() || !s[i].isDigit()) {
                *ok = false;
                return 0;
            }
            v = v * 10 + (s[i].unicode() - '0');
        }
        return v;
    };
    bool ok = true;
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-')
        return {};
    const QDate d(num(0, 4, &ok), num(5, 2, &ok), num(8, 2, &ok));
    QTime t(0, 0);
    if (s.size() >= 19 && (s[10] == u' ' || s[10] == u'T')) {
        int ms = 0;
        if (s.size() >= 23 && s[19] == u'.')
            ms = num(20, 3, &ok);
        t = QTime(num(11, 2, &ok), num(14, 2, &ok), num(17, 2, &ok), ms);
    }
    if (!ok || !d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

void bindValue(sqlite3_stmt* s, int i, const QVariant& v)
{
    // SQLite binds NULL when the text pointer is null, whatever the length, so an empty text needs
    // a real address to remain distinct from Null.
    static const char empty[] = "";
    // The usual kinds straight from the variant, as storageValue would give them.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        sqlite3_bind_null(s, i);
        return;
    case QMetaType::Int:
        // A typed null, as typedNull() makes it, holds no number to read. The break leads to
        // storageValue below, which turns it into an invalid QVariant, and that is bound as NULL.
        if (v.isNull())
            break;
        sqlite3_bind_int64(s, i, *static_cast<const int*>(v.constData()));
        return;
    case QMetaType::LongLong:
        if (v.isNull())
            break;
        sqlite3_bind_int64(s, i, *static_cast<const qlonglong*>(v.constData()));
        return;
    case QMetaType::Double:
        if (v.isNull())
            break;
        sqlite3_bind_double(s, i, *static_cast<const double*>(v.constData()));
        return;
    case QMetaType::Bool:
        if (v.isNull())
            break;
        sqlite3_bind_int64(s, i, *static_cast<const bool*>(v.constData()) ? -1 : 0);
        return;
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(v.constData());
        if (text.isNull())
            break;
        // Short texts go through a buffer on the stack: SQLite copies them
        // anyway. Surrogates take the usual way, which writes a lone one as "?".
        const auto plain = [&text] {
            for (QChar ch : text)
                if (ch.isSurrogate())
                    return false;
            return true;
        };
        if (text.size() <= 256 && plain()) {
            // Large enough for the longest text let in: a UTF-16 unit outside the surrogates takes
            // at most 3 bytes in UTF-8, so 256 units need at most 768.
            char buffer[3 * 256];
            QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
            const char* end = utf8.appendToBuffer(buffer, text);
            sqlite3_bind_text(s, i, end == buffer ? empty : buffer, int(end - buffer), SQLITE_TRANSIENT);
            return;
        }
        const QByteArray u = text.toUtf8();
        sqlite3_bind_text(s, i, u.isEmpty() ? empty : u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    // What is left, dates, byte arrays and the less common number types among them, is first
    // brought to one of the few storage forms, so the switch below needs no case per Qt type.
    const QVariant b = storageValue(v, std::nullopt);
    switch (b.typeId()) {
    case QMetaType::UnknownType:
        sqlite3_bind_null(s, i);
        return;
    case QMetaType::LongLong:
        sqlite3_bind_int64(s, i, b.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(s, i, b.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = b.toByteArray();
        // Binds a blob of length zero, which keeps empty bytes apart from NULL.
        if (bytes.isEmpty())
            sqlite3_bind_zeroblob(s, i, 0);
        else
            sqlite3_bind_blob64(s, i, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray u = b.toString().toUtf8();
        sqlite3_bind_text(s, i, u.isEmpty() ? empty : u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

QVariant rawValue(sqlite3_stmt* s, int i)
{
    // The type is asked for first, because reading a column in another form may convert it and the
    // type is then undefined.
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
        return QVariant(utf16(sqlite3_column_text(s, i), sqlite3_column_bytes(s, i)));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(s, i);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(s, i)));
    }
    default:
        return QVariant();
    }
}

// The variant knows its type but isNull() is true, so a caller can tell what kind of field was
// empty, and writing it back gives NULL again. Without a field type there is nothing to tell and
// the variant is invalid.
QVariant typedNull(std::optional<FieldType> t)
{
    if (!t)
        return QVariant();
    switch (*t) {
    case FieldType::Boolean:
        return QVariant(QMetaType::fromType<bool>());
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Counter:
        return QVariant(QMetaType::fromType<int>());
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
        return QVariant(QMetaType::fromType<double>());
    case FieldType::Date:
        return QVariant(QMetaType::fromType<QDateTime>());
    case FieldType::Text:
    case FieldType::Memo:
        return QVariant(QMetaType::fromType<QString>());
    case FieldType::Binary:
        return QVariant(QMetaType::fromType<QByteArray>());
    }
    return QVariant();
}

namespace {
// 2147483647 still comes back as int; 2147483648 is one too large and comes back as qlonglong
// instead of wrapping round to a negative number.
QVariant intVariant(qint64 v)
{
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return QVariant(int(v));
    return QVariant(qlonglong(v));
}

QDateTime fromOleDays(double days)
{
    // Days count from 1899-12-30 with the time as the fraction: 1.25 is 108000000 ms, which is
    // 1899-12-31 06:00:00. Rounding to whole milliseconds removes the small error a fraction of a
    // day has as a double.
    const qint64 ms = qint64(std::llround(days * 86400000.0));
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(ms);
}
}  // namespace

// For text and blobs the cell holds a pointer into SQLite's memory, not a copy. It must be used
// before the statement is stepped, reset or finalized, and before the same column is read in
// another form.
RawCell rawCell(sqlite3_stmt* s, int i)
{
    // One call into the statement; the value's own accessors are cheaper
    // than a column call each (a connection is used by one thread at a time).
    sqlite3_value* v = sqlite3_column_value(s, i);
    RawCell c;
    c.type = sqlite3_value_type(v);
    switch (c.type) {
    case SQLITE_INTEGER:
        c.i = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        c.d = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT:
        // The text is fetched before its length, since sqlite3_value_text may convert the value
        // and the length has to belong to the result.
        c.p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        c.n = sqlite3_value_bytes(v);
        break;
    case SQLITE_BLOB:
        c.p = static_cast<const char*>(sqlite3_value_blob(v));
        c.n = sqlite3_value_bytes(v);
        break;
    default:
        break;
    }
    return c;
}

// Tells when a RawCell is not enough, because SQLite itself must convert the value: a number in a
// Text, Memo or Binary field, or a blob in a Yes/No field. cellValue relies on callers having
// asked, since such a cell holds no usable text pointer or number.
bool cellNeedsStatement(int storageType, std::optional<FieldType> t)
{
    if (!t)
        return false;
    const bool number = storageType == SQLITE_INTEGER || storageType == SQLITE_FLOAT;
    switch (*t) {
    case FieldType::Boolean:
        return storageType == SQLITE_BLOB;
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Binary:
        return number;  // SQLite's own text for a number
    default:
        return false;
    }
}

namespace {
QVariant rawCellValue(const RawCell& c)
{
    switch (c.type) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(c.i));
    case SQLITE_FLOAT:
        return QVariant(c.d);
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(c.p, c.n));
    case SQLITE_BLOB:
        return QVariant(QByteArray(c.p, c.n));
    default:
        return QVariant();
    }
}
}  // namespace

QVariant cellValue(const RawCell& c, std::optional<FieldType> t)
{
    const int st = c.type;
    // Null is settled before the type is looked at, so the cases below deal only with stored
    // values.
    if (st == SQLITE_NULL)
        return typedNull(t);
    if (!t)
        return rawCellValue(c);
    const bool number = st == SQLITE_INTEGER || st == SQLITE_FLOAT;
    const double d = st == SQLITE_INTEGER ? double(c.i) : c.d;
    switch (*t) {
    case FieldType::Boolean:
        // SQLite lets any column hold text, so a Yes/No value may arrive as "-1" or "0". Text that
        // is no whole number gives 0 and reads as false.
        if (st == SQLITE_TEXT)
            return QVariant(QString::fromUtf8(c.p, c.n).toLongLong() != 0);
        return QVariant(d != 0.0);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Counter:
        if (st == SQLITE_INTEGER)
            return intVariant(c.i);
        if (st == SQLITE_FLOAT) {  // a fraction written by SQL text: the former engine's half to even
            // Half to even turns 2.5 into 2 and 3.5 into 4. The limit of 9e18 lies just under the
            // largest qint64, about 9.22e18, so the cast stays defined; larger values come back as
            // double.
            const double r = vx::vb::Round(c.d);
            return std::fabs(r) < 9e18 ? intVariant(qint64(r)) : QVariant(r);
        }
        return rawCellValue(c);
    case FieldType::Currency:
        // Rounding on read clears the residue of binary sums: a stored 0.30000000000000004 comes
        // back as 0.3.
        if (number)
            return QVariant(vx::vb::Round(d, 4));
        return rawCellValue(c);
    case FieldType::Single:
    case FieldType::Double:
        if (number)
            return QVariant(d);
        return rawCellValue(c);
    case FieldType::Date:
        if (st == SQLITE_TEXT) {
            const QString text = QString::fromUtf8(c.p, c.n);
            const QDateTime dt = parseDateText(text);
            // A text that is no date is returned as it stands, so the value is not lost; callers
            // of a Date field must be ready for a QString.
            return dt.isValid() ? QVariant(dt) : QVariant(text);
        }
        if (number)
            return QVariant(fromOleDays(d));
        return rawCellValue(c);
    case FieldType::Text:
    case FieldType::Memo:
        if (st == SQLITE_BLOB)
            return rawCellValue(c);
        return QVariant(QString::fromUtf8(c.p, c.n));
    case FieldType::Binary:
        if (st == SQLITE_BLOB)
            return rawCellValue(c);
        return QVariant(QByteArray(c.p, c.n));
    }
    return rawCellValue(c);
}

QVariant columnValue(sqlite3_stmt* s, int i, std::optional<FieldType> t)
{
    const int st = sqlite3_column_type(s, i);
    // The special pairs are settled here with the column functions, so that SQLite does the
    // conversion; everything else goes the cheaper way through rawCell. Code that calls cellValue
    // directly has to make the same check.
    if (cellNeedsStatement(st, t)) {
        if (*t == FieldType::Boolean)
            return QVariant(sqlite3_column_double(s, i) != 0.0);
        // The text comes first and its length after, as the first call turns the number into text
        // and only then is there a length to ask for.
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        const int n = sqlite3_column_bytes(s, i);
        if (*t == FieldType::Binary)
            return QVariant(QByteArray(p, n));
        return QVariant(utf16(reinterpret_cast<const unsigned char*>(p), n));
    }
    return cellValue(rawCell(s, i), t);
}

// Gives the form a value would have in the file, so that a value about to be written can be
// compared by compareStored with one read back raw. Without a field type only the Qt type is
// reduced; with one, the conversion that the column's affinity would make is added.
QVariant storageValue(const QVariant& v, std::optional<FieldType> t)
{
    if (v.isNull())
        return QVariant();
    QVariant b;  // as bound: Null, a whole number, a double, bytes or text
    switch (v.typeId()) {
    case QMetaType::Bool:
        b = qlonglong(v.toBool() ? -1 : 0);  // the former engine's True
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        b = v.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        b = v.toDouble();
        break;
    case QMetaType::QByteArray:
        b = v.toByteArray();
        break;
    case QMetaType::QDate:
        b = dateText(QDateTime(v.toDate(), QTime(0, 0)));
        break;
    case QMetaType::QDateTime:
        b = dateText(v.toDateTime());
        break;
    case QMetaType::QTime:
        // A time alone is a time on the former engine's day zero.
        b = dateText(QDateTime(QDate(1899, 12, 30), v.toTime()));
        break;
    default:
        b = v.toString();
        break;
    }
    if (!t)
        return b;
    // Column affinity, as SQLite applies it on store.
    switch (*t) {
    case FieldType::Text:
    case FieldType::Memo:
        if (b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Double) {
            return b.typeId() == QMetaType::LongLong ? QVariant(QString::number(b.toLongLong()))
                                                     : QVariant(QString::number(b.toDouble(), 'g', 15));
        }
        return b;
    case FieldType::Binary:
    case FieldType::Date:
        return b;
    default:
        // For number fields, " 12 " becomes 12, "3.0" fails as a whole number but becomes 3
        // through the double, "2.5" becomes 2.5, and "abc" stays text, as SQLite would keep it.
        if (b.typeId() == QMetaType::QString) {
            bool ok = false;
            const QString s = b.toString().trimmed();
            const qlonglong n = s.toLongLong(&ok);
            if (ok)
                return n;
            const double d = s.toDouble(&ok);  // C locale, as SQLite reads it
            if (ok)
                return (d == std::floor(d) && std::fabs(d) < 9e15) ? QVariant(qlonglong(d)) : QVariant(d);
            return b;
        }
        if (b.typeId() == QMetaType::Double) {
            const double d = b.toDouble();
            // A whole double becomes an integer except in a Double field: 3.0 gives 3 for Currency
            // but stays 3.0 for Double. The limit 9e15 lies below 2 to the power of 53, up to
            // which a double holds whole numbers exactly.
            if (*t != FieldType::Double && d == std::floor(d) && std::fabs(d) < 9e15)
                return qlonglong(d);
        }
        return b;
    }
}

// Orders two storage forms as SQLite does: first by class, Null before numbers before text before
// bytes, then within the class. Two Nulls are equal here, unlike in an SQL comparison. Both values
// should come from storageValue or rawValue, since a plain int would fall into the class of bytes.
int compareStored(const QVariant& a, const QVariant& b, bool noCase)
{
    auto cls = [](const QVariant& v) {
        if (v.isNull())
            return 0;
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Double:
            return 1;
        case QMetaType::QString:
            return 2;
        default:
            return 3;
        }
    };
    const int ca = cls(a), cb = cls(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0:
        return 0;
    case 1:
        // Whole numbers are compared as such, because doubles would merge large ones:
        // 9007199254740993 and 9007199254740992 become the same double.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        } else {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    case 2: {
        const QString x = a.toString(), y = b.toString();
        const int r = noCase ? compareNoCase(x, y) : QString::compare(x, y, Qt::CaseSensitive);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    default: {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        // Compares the common length as unsigned bytes and then lets the shorter one come first,
        // so "ab" is less than "abc". An empty array compares zero bytes and is decided by its
        // size.
        const int r = std::memcmp(x.constData(), y.constData(), size_t(qMin(x.size(), y.size())));
        if (r)
            return r < 0 ? -1 : 1;
        return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
    }
    }
}

// ---------------------------------------------------------------- schema

QString quoteIdent(const QString& name)
{
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
    // early. Needed for each name put into SQL text, since names cannot be bound as parameters.
    QString s = name;
    s.replace(u'"', QLatin1String("\"\""));
    return u'"' + s + u'"';
}

QString quoteText(const QString& text)
{
    // The same for a text literal: O'Neil becomes 'O''Neil'. Meant for places where SQLite takes
    // no parameter, such as definitions.
    QString s = text;
    s.replace(u'\'', QLatin1String("''"));
    return u'\'' + s + u'\'';
}

namespace {

// Splits a declaration into name and width: "varchar(50)" gives VARCHAR and 50, so Text with size
// 50. For "DECIMAL(10,2)" the width reads as 10, but the name is not in the list and the result is
// empty, which makes readers treat the column like an untyped expression. size is set to 0 at
// once, so it is defined on every path.
std::optional<FieldType> parseFieldDecl(const QString& declIn, int* size)
{
    if (size)
        *size = 0;
    const QString decl = declIn.trimmed().toUpper();
    QString base = decl;
    int width = 0;
    const qsizetype paren = decl.indexOf(u'(');
    if (paren > 0) {
        base = decl.left(paren).trimmed();
        width = decl.mid(paren + 1).section(u')', 0, 0).section(u',', 0, 0).trimmed().toInt();
    }
    // INTEGER and INT mean Long here; FieldType::Integer comes only from SHORT and SMALLINT.
    static const QHash<QString, FieldType> names = {
        {QStringLiteral("YESNO"), FieldType::Boolean},     {QStringLiteral("BIT"), FieldType::Boolean},
        {QStringLiteral("BOOLEAN"), FieldType::Boolean},   {QStringLiteral("BYTE"), FieldType::Byte},
        {QStringLiteral("TINYINT"), FieldType::Byte},      {QStringLiteral("SHORT"), FieldType::Integer},
        {QStringLiteral("SMALLINT"), FieldType::Integer},  {QStringLiteral("LONG"), FieldType::Long},
        {QStringLiteral("INT"), FieldType::Long},          {QStringLiteral("INTEGER"), FieldType::Long},
        {QStringLiteral("CURRENCY"), FieldType::Currency}, {QStringLiteral("MONEY"), FieldType::Currency},
        {QStringLiteral("SINGLE"), FieldType::Single},     {QStringLiteral("DOUBLE"), FieldType::Double},
        {QStringLiteral("REAL"), FieldType::Double},       {QStringLiteral("FLOAT"), FieldType::Double},
        {QStringLiteral("DATETIME"), FieldType::Date},     {QStringLiteral("DATE"), FieldType::Date},
        {QStringLiteral("TEXT"), FieldType::Text},         {QStringLiteral("VARCHAR"), FieldType::Text},
        {QStringLiteral("CHAR"), FieldType::Text},         {QStringLiteral("LONGTEXT"), FieldType::Memo},
        {QStringLiteral("MEMO"), FieldType::Memo},         {QStringLiteral("COUNTER"), FieldType::Counter},
        {QStringLiteral("LONGBINARY"), FieldType::Binary}, {QStringLiteral("BLOB"), FieldType::Binary},
    };
    auto it = names.find(base);
    if (it == names.end())
        return std::nullopt;
    FieldType t = it.value();
    if (t == FieldType::Text) {
        if (width <= 0)
            t = FieldType::Memo;  // an unsized TEXT is a long text
        else if (size)
            *size = width;
    }
    return t;
}

}  // namespace

// The exact declaration text is the key, so "TEXT(50)" and "text(50)" take two entries with the
// same result, and an unknown type is remembered as well. size may be null; it is nonzero only for
// a Text with a width.
std::optional<FieldType> fieldTypeFromDecl(const QString& decl, int* size)
{
    // Every set opened reads its columns' declarations; a file has few
    // different ones, so each is worked out once per thread.
    struct Parsed {
        std::optional<FieldType> type;
        int size = 0;
    };
    thread_local QHash<QString, Parsed> known;
    auto it = known.constFind(decl);
    if (it == known.constEnd()) {
        // Keeps a thread that meets very many declarations from growing the table without end;
        // what is cleared is simply worked out again.
        if (known.size() > 1000)
            known.clear();
        Parsed p;
        p.type = parseFieldDecl(decl, &p.size);
        it = known.insert(decl, p);
    }
    if (size)
        *size = it->size;
    return it->type;
}

QString indexSqlName(const QString& table, const QString& index)
{
    // Index names are per table in the former engine but per file in SQLite;
    // '.' cannot occur in the former engine's names, so it separates the two.
    return table + u'.' + index;
}

// The way back from indexSqlName: with table Orders, "orders.ByDate" gives ByDate, as SQLite's
// names ignore case. A name without the prefix, from an index made in another way, is returned
// whole.
QString indexNameFromSql(const QString& table, const QString& sqlName)
{
    const QString prefix = table + u'.';
    if (sqlName.startsWith(prefix, Qt::CaseInsensitive))
        return sqlName.mid(prefix.size());
    return sqlName;
}

// makeError finds the field again by cutting this prefix off the name in SQLite's message. The
// name is stored in each file's table definition, so another prefix would no longer be recognised
// in files that already exist.
QString widthConstraint(const QString& field)
{
    return QStringLiteral("vxwidth_") + field;
}

// Bound to makeError in the same way as widthConstraint, there with the error for an empty text in
// a field that does not allow one.
QString zeroLengthConstraint(const QString& field)
{
    return QStringLiteral("vxzlen_") + field;
}

// Trigger names are shared by the whole file in SQLite, so the table is part of the name; two
// tables may then have a Counter field of the same name.
QString counterTrigger(const QString& table, const QString& field)
{
    return QStringLiteral("vxcounter_") + table + u'_' + field;
}

}  // namespace vx::db::detail
