/*
 * Runs SQL, nested transactions and table definitions on one SQLite connection, whose state
 * (transaction depth, change epochs, cached names and definitions) sits in a shared Conn.
 * Definitions are written as DDL and read back from SQLite's catalogue and the stored CREATE TABLE
 * text, so the declared types, constraint names and default expressions used for writing must stay
 * in step with the reading side. Changes that take several statements run inside a Transaction,
 * which rolls back if an exception leaves the scope first. Cached answers hold only while the
 * schema stamp they were stored with still matches.
 */
#include "platform/db/database.h"

#include <QFileInfo>

#include "platform/db/database_impl.h"
#include "platform/db/db_internal.h"
#include "platform/db/recordset.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <limits>

namespace vx::db {

using namespace detail;

namespace {

QString tableMissing(const Conn& c, const QString& name)
{
    return QStringLiteral("The table '%1' does not exist in the database '%2'.").arg(name, c.fileName());
}

// The text chosen here is what readTableDef later gets back from the catalogue, so both sides must
// know the same spellings. A Counter that is the whole key becomes INTEGER because SQLite accepts
// AUTOINCREMENT only on an INTEGER PRIMARY KEY.
QString declType(const FieldDef& f, bool counterKey)
{
    switch (f.type) {
    case FieldType::Boolean: return QStringLiteral("YESNO");
    case FieldType::Byte: return QStringLiteral("BYTE");
    case FieldType::Integer: return QStringLiteral("SHORT");
    case FieldType::Long: return QStringLiteral("LONG");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::Single: return QStringLiteral("SINGLE");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Date: return QStringLiteral("DATETIME");
    // A size of 0 stands for 255, and columnSql uses the same fallback in its length check; change
    // both together.
    case FieldType::Text: return QStringLiteral("TEXT(%1)").arg(f.size > 0 ? f.size : 255);
    case FieldType::Memo: return QStringLiteral("LONGTEXT");  // TEXT affinity, unlike a bare MEMO
    case FieldType::Counter: return counterKey ? QStringLiteral("INTEGER") : QStringLiteral("COUNTER");
    case FieldType::Binary: return QStringLiteral("LONGBINARY");
    }
    return QStringLiteral("LONGTEXT");
}

// SQLite takes an expression as a default only in parentheses. defaultFromSql recognises the two
// expressions by comparing the whole text, so after a change here, tables already made would read
// back the raw expression instead of Now() or Date(). addField also looks for the leading
// parenthesis.
const char* kNowExpr = "(strftime('%Y-%m-%d %H:%M:%S','now','localtime'))";
const char* kDateExpr = "(strftime('%Y-%m-%d 00:00:00','now','localtime'))";

bool isTextType(FieldType t)
{
    return t == FieldType::Text || t == FieldType::Memo;
}

bool isIntegerType(FieldType t)
{
    return t == FieldType::Byte || t == FieldType::Integer || t == FieldType::Long || t == FieldType::Counter;
}

// The DEFAULT clause's value; an empty text when the field has none.
QString defaultLiteral(const FieldDef& f, const QString& table)
{
    const QVariant& v = f.defaultValue;
    if (!v.isValid() || v.isNull())
        return {};
    auto bad = [&]() {
        return DbError(DbError::Kind::Sql, QStringLiteral("The default value '%1' does not suit the %2 field '%3' of table '%4'.")
                                               .arg(v.toString(), fieldTypeName(f.type), f.name, table));
    };
    const bool isString = v.typeId() == QMetaType::QString;
    if (isTextType(f.type))
        return quoteText(v.toString());
    switch (f.type) {
    case FieldType::Boolean: {
        if (isString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("on") || s == QLatin1String("-1") || s == QLatin1String("1"))
                return QStringLiteral("-1");
            if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("off") || s == QLatin1String("0"))
                return QStringLiteral("0");
            throw bad();
        }
        // Yes is written as -1, the same value the texts "true", "yes" and "1" give above;
        // defaultFromSql takes any nonzero number back as true.
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    }
    case FieldType::Date: {
        if (isString) {
            QString s = v.toString().trimmed();
            // The equals sign of an expression is optional: "=Now()", " now() " and "NOW()" all
            // end as kNowExpr.
            if (s.startsWith(u'='))
                s = s.mid(1).trimmed();
            if (s.compare(QLatin1String("Now()"), Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(kNowExpr);
            if (s.compare(QLatin1String("Date()"), Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(kDateExpr);
            const QDateTime dt = parseDateText(s);
            if (!dt.isValid())
                throw bad();
            return quoteText(dateText(dt));
        }
        // A plain date gets midnight as its time, so both kinds of value are stored in the one
        // text form that dateText gives.
        if (v.typeId() == QMetaType::QDate)
            return quoteText(dateText(QDateTime(v.toDate(), QTime(0, 0))));
        if (v.typeId() == QMetaType::QDateTime)
            return quoteText(dateText(v.toDateTime()));
        throw bad();
    }
    case FieldType::Binary:
    // A Counter gets its numbers from the key or from triggers, so a default for it is refused, as
    // is one for a Binary field.
    case FieldType::Counter:
        throw bad();
    default: {
        bool ok = true;
        double d = 0;
        if (isString)
            d = v.toString().trimmed().toDouble(&ok);  // C locale: independent of the user's settings
        else if (v.canConvert<double>())
            d = v.toDouble(&ok);
        else
            ok = false;
        if (!ok)
            throw bad();
        if (isIntegerType(f.type)) {
            // A whole number is needed for the integer types: 3.0 is written as 3, while 3.5 is
            // refused rather than rounded.
            if (d != std::floor(d))
                throw bad();
            return QString::number(qlonglong(d));
        }
        // Seventeen significant digits are enough for any finite double to read back as exactly
        // the same value.
        return QString::number(d, 'g', 17);
    }
    }
}

// The reverse of defaultLiteral. Text that cannot be turned into a value of the field's type is
// handed back as text instead of failing, so a table with an unfamiliar default can still be
// described.
QVariant defaultFromSql(const QVariant& dflt, FieldType t)
{
    if (dflt.isNull())
        return QVariant();
    QString s = dflt.toString().trimmed();
    // The catalogue can give an expression without its outer parentheses, so they are put back
    // before the comparison with kNowExpr and kDateExpr, which include them.
    const QString bare = s.startsWith(u'(') ? s : u'(' + s + u')';
    if (bare == QLatin1String(kNowExpr))
        return QStringLiteral("Now()");
    if (bare == QLatin1String(kDateExpr))
        return QStringLiteral("Date()");
    if (s.startsWith(u'('))
        return s;
    if (s.startsWith(u'\'') && s.endsWith(u'\'') && s.size() >= 2) {
        // Takes off the outer quotes and undoubles the inner ones: 'O''Hara' becomes O'Hara.
        s = s.mid(1, s.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        if (t == FieldType::Date) {
            const QDateTime dt = parseDateText(s);
            return dt.isValid() ? QVariant(dt) : QVariant(s);
        }
        if (isTextType(t))
            return s;
    }
    if (isTextType(t))
        return s;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok)
        return s;
    if (t == FieldType::Boolean)
        return QVariant(d != 0);
    if (isIntegerType(t)) {
        // The value comes back as an int where it fits and as a 64-bit number otherwise:
        // 2147483647 is an int, 2147483648 a qlonglong.
        if (d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
            return QVariant(int(d));
        return QVariant(qlonglong(d));
    }
    return QVariant(d);
}

// Puts together one column of a CREATE TABLE or ADD COLUMN. counterKey moves the primary key
// clause into the column itself, and pkName is used only then, which is why addField can pass an
// empty one.
QString columnSql(const FieldDef& f, const QString& table, bool counterKey, const QString& pkName)
{
    const QString name = quoteIdent(f.name);
    QString s = name + u' ' + declType(f, counterKey);
    if (counterKey)
        s += QStringLiteral(" CONSTRAINT %1 PRIMARY KEY AUTOINCREMENT").arg(quoteIdent(pkName));
    if (isTextType(f.type))
        s += QStringLiteral(" COLLATE ") + QLatin1String(kNoCase);
    // A Counter not the key is filled by a trigger after the insert, so it
    // cannot refuse Null on the way in.
    if (f.required && f.type != FieldType::Counter)
        s += QStringLiteral(" NOT NULL");
    const QString dflt = defaultLiteral(f, table);
    if (!dflt.isEmpty())
        s += QStringLiteral(" DEFAULT ") + dflt;
    if (f.type == FieldType::Text)
        s += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                 .arg(quoteIdent(widthConstraint(f.name)), name, QString::number(f.size > 0 ? f.size : 255));
    // The name of this constraint is the only record that empty text is refused: readTableDef
    // searches the table's SQL for it. Null still passes, since a CHECK that yields Null does not
    // fail, so an optional field can be left without a value.
    if (isTextType(f.type) && !f.allowZeroLength)
        s += QStringLiteral(" CONSTRAINT %1 CHECK (%2 <> '')").arg(quoteIdent(zeroLengthConstraint(f.name)), name);
    return s;
}

// Throws at the first problem found and changes nothing. The builders below rely on it having run:
// createTableRaw uses the fields a key names without testing that they exist.
void validateDef(const Conn& c, const TableDef& def)
{
    auto fail = [&](const QString& why) {
        throw DbError(DbError::Kind::Sql, QStringLiteral("Cannot create the table '%1' in '%2': %3").arg(def.name, c.fileName(), why));
    };
    if (def.name.trimmed().isEmpty())
        fail(QStringLiteral("it has no name."));
    if (def.fields.isEmpty())
        fail(QStringLiteral("it has no fields."));
    QSet<QString> seen;
    for (const FieldDef& f : def.fields) {
        if (f.name.trimmed().isEmpty())
            fail(QStringLiteral("a field has no name."));
        // Names are compared without regard to case, as SQLite does for column names, so "Id" and
        // "ID" count as the same field.
        if (seen.contains(f.name.toCaseFolded()))
            fail(QStringLiteral("the field '%1' is defined twice.").arg(f.name));
        seen.insert(f.name.toCaseFolded());
        // Zero passes because declType and columnSql read it as 255.
        if (f.type == FieldType::Text && (f.size < 0 || f.size > 255))
            fail(QStringLiteral("the text field '%1' must be 1 to 255 characters wide.").arg(f.name));
    }
    int counters = 0;
    for (const FieldDef& f : def.fields)
        if (f.type == FieldType::Counter)
            ++counters;
    if (counters > 1)  // as in the former engine; lastInsertId relies on it too
        fail(QStringLiteral("a table can have only one Counter field."));
    int primaries = 0;
    QSet<QString> names;
    for (const IndexDef& i : def.indexes) {
        if (i.primary)
            ++primaries;
        if (i.fields.isEmpty())
            fail(QStringLiteral("the index '%1' has no fields.").arg(i.name));
        if (i.name.trimmed().isEmpty())
            fail(QStringLiteral("an index has no name."));
        if (names.contains(i.name.toCaseFolded()))
            fail(QStringLiteral("the index '%1' is defined twice.").arg(i.name));
        names.insert(i.name.toCaseFolded());
        for (const QString& f : i.fields)
            if (!def.field(f))
                fail(QStringLiteral("the index '%1' names the unknown field '%2'.").arg(i.name, f));
    }
    if (primaries > 1)
        fail(QStringLiteral("it has more than one primary key."));
}

// Steps to the end and drops any rows. It does not do the change bookkeeping of Database::execute,
// so the methods that alter the schema through it call bumpEpoch themselves.
void exec(Conn& c, const QString& sql, const QVariantList& params = {})
{
    Stmt s(c, sql);
    s.bindAll(params);
    while (s.step()) {
    }
}

// Holds one row for each Counter that is filled by triggers. The key over table and column is what
// lets INSERT OR IGNORE add a starting row without disturbing one that is already there.
void ensureSequenceTable(Conn& c)
{
    exec(c, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tbl TEXT NOT NULL, col TEXT NOT NULL, "
                           "seq INTEGER NOT NULL, PRIMARY KEY (tbl, col))").arg(QLatin1String(kSequenceTable)));
}

// Makes two triggers, one for rows that arrive without a number and one for rows that bring their
// own, then brings the stored sequence level with the rows already in the table.
void createCounterTriggers(Conn& c, const QString& table, const QString& field)
{
    ensureSequenceTable(c);
    const QString T = quoteIdent(table), F = quoteIdent(field);
    const QString tl = quoteText(table), fl = quoteText(field);
    const QString seq = QLatin1String(kSequenceTable);
    // Numbers are given out from a stored sequence so that a number once used
    // is never given again, even after its row is deleted.
    exec(c, QStringLiteral(
                "CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL BEGIN "
                "INSERT OR IGNORE INTO %4 (tbl, col, seq) VALUES (%5, %6, 0); "
                "UPDATE %4 SET seq = seq + 1 WHERE tbl = %5 AND col = %6; "
                "UPDATE %2 SET %3 = vx_counter((SELECT seq FROM %4 WHERE tbl = %5 AND col = %6), NEW.rowid) "
                "WHERE rowid = NEW.rowid; END")
                .arg(quoteIdent(counterTrigger(table, field)), T, F, seq, tl, fl));
    // A number supplied by the caller pushes the sequence up but never down: with seq at 5,
    // inserting 12 sets it to 12 and the next row without a number gets 13. Inserting 3 leaves it
    // at 5.
    exec(c, QStringLiteral(
                "CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NOT NULL BEGIN "
                "INSERT OR IGNORE INTO %4 (tbl, col, seq) VALUES (%5, %6, 0); "
                "UPDATE %4 SET seq = max(seq, NEW.%3) WHERE tbl = %5 AND col = %6; END")
                .arg(quoteIdent(counterTrigger(table, field) + QStringLiteral("_set")), T, F, seq, tl, fl));
    exec(c, QStringLiteral("INSERT OR IGNORE INTO %1 (tbl, col, seq) VALUES (?, ?, 0)").arg(seq), {table, field});
    // A table that already holds numbers up to 40 continues with 41. The outer max keeps a higher
    // stored sequence, as when the row with the highest number has been deleted, and coalesce
    // covers a table without rows.
    exec(c, QStringLiteral("UPDATE %1 SET seq = max(seq, coalesce((SELECT max(%2) FROM %3), 0)) WHERE tbl = ? AND col = ?")
                .arg(seq, F, T),
         {table, field});
}

void dropCounterTriggers(Conn& c, const QString& table, const QString& field)
{
    exec(c, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoteIdent(counterTrigger(table, field))));
    exec(c, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoteIdent(counterTrigger(table, field) + QStringLiteral("_set"))));
}

// True only when the Counter is the whole key. In a key over two fields it is an ordinary column
// as far as SQLite is concerned and gets its numbers from the triggers.
bool isCounterKey(const TableDef& def, const FieldDef& f)
{
    const IndexDef* pk = def.primaryKey();
    return f.type == FieldType::Counter && pk && pk->fields.size() == 1
        && pk->fields.first().compare(f.name, Qt::CaseInsensitive) == 0;
}

// SQLite keeps index names unique across the whole file, not per table, so the name used in SQL is
// built from the table's name as well. The primary key does not pass through here; it is part of
// the CREATE TABLE.
void createIndexRaw(Conn& c, const QString& table, const IndexDef& idx)
{
    QStringList cols;
    for (const QString& f : idx.fields)
        cols << quoteIdent(f);
    exec(c, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(),
                     quoteIdent(indexSqlName(table, idx.name)), quoteIdent(table), cols.join(QLatin1String(", "))));
}

// CREATE TABLE, indexes and Counter triggers of def (no transaction of its own).
void createTableRaw(Conn& c, const TableDef& def, bool withIndexes)
{
    const IndexDef* pk = def.primaryKey();
    const QString pkName = pk ? pk->name : QString();
    QStringList parts;
    bool counterKey = false;
    for (const FieldDef& f : def.fields) {
        const bool ck = isCounterKey(def, f);
        counterKey = counterKey || ck;
        parts << columnSql(f, def.name, ck, pkName);
    }
    // A Counter key already has its PRIMARY KEY clause inside the column, and SQLite refuses a
    // second one. Other keys are written as a table constraint.
    if (pk && !counterKey) {
        QStringList cols, notNull;
        for (const QString& n : pk->fields) {
            const FieldDef* f = def.field(n);
            cols << quoteIdent(f->name);
            // A Counter within a larger key is still Null while the row goes in, because its
            // trigger runs afterwards; a check on it would refuse the insert.
            if (f->type != FieldType::Counter)
                notNull << quoteIdent(f->name) + QStringLiteral(" IS NOT NULL");
        }
        parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(quoteIdent(pk->name), cols.join(QLatin1String(", ")));
        // SQLite lets Null into a key that is not a rowid; the former engine did not.
        if (!notNull.isEmpty())
            parts << QStringLiteral("CONSTRAINT %1 CHECK (%2)")
                         .arg(quoteIdent(QLatin1String(kPkNullConstraint)), notNull.join(QLatin1String(" AND ")));
    }
    exec(c, QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(quoteIdent(def.name), parts.join(QLatin1String(",\n  "))));
    // rebuildTable stops here because the table still has a temporary name, while index and
    // trigger names must carry the final one.
    if (!withIndexes)
        return;
    for (const IndexDef& i : def.indexes)
        if (!i.primary)
            createIndexRaw(c, def.name, i);
    for (const FieldDef& f : def.fields)
        if (f.type == FieldType::Counter && !isCounterKey(def, f))
            createCounterTriggers(c, def.name, f.name);
}

}  // namespace

namespace detail {

// The cookie is stored in the file and moves with schema changes from any connection; the two
// epochs are counted on this connection. A cached name or definition is used only if its stamp
// equals the present one.
Conn::DefStamp Conn::defStamp()
{
    DefStamp stamp;
    {
        Stmt s(*this, QStringLiteral("PRAGMA schema_version"));
        if (s.step())
            stamp.cookie = s.raw(0).toLongLong();
    }
    stamp.other = otherEpoch;
    stamp.schema = schemaEpoch;
    return stamp;
}

namespace {
// Returns the name as the file spells it, or an empty text if there is no such table. The escape
// makes the underscore literal; without it LIKE would take it for any character and also hide a
// table called "sqlitex". SQLite's own tables and vx_sequence count as missing.
QString readTableName(Conn& c, const QString& name)
{
    Stmt s(c, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE VXNOCASE "
                             "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' AND name <> 'vx_sequence'"));
    s.bind(1, name);
    if (s.step())
        return s.raw(0).toString();
    return {};
}
}  // namespace

QString resolveTable(Conn& c, const QString& name)
{
    // Looking the name up scans the whole schema; the answer holds until the
    // schema changes.
    const Conn::DefStamp stamp = c.defStamp();
    auto it = c.tableNames.find(name);
    if (it != c.tableNames.end() && it->second.first == stamp)
        return it->second.second;
    // An empty answer is cached as well, so asking again for a missing table costs no second scan.
    // The stamp retires it once such a table is created.
    QString exact = readTableName(c, name);
    // Different spellings can each add an entry, so the cache is emptied once it has grown past
    // 200.
    if (c.tableNames.size() > 200)
        c.tableNames.clear();
    c.tableNames.insert_or_assign(name, std::pair{stamp, exact});
    return exact;
}

// Pairs the index's own name with its name in SQL. Indexes that SQLite makes by itself for a key
// have no SQL text and are skipped, so the primary key is not listed a second time by
// readTableDef.
QList<QPair<QString, QString>> indexSqlNames(Conn& c, const QString& table)
{
    QList<QPair<QString, QString>> out;
    Stmt s(c, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? "
                             "AND sql IS NOT NULL ORDER BY rowid"));
    s.bind(1, table);
    while (s.step()) {
        const QString sqlName = s.raw(0).toString();
        out.append({indexNameFromSql(table, sqlName), sqlName});
    }
    return out;
}

}  // namespace detail

// ---------------------------------------------------------------- open/close

std::unique_ptr<Database> Database::open(const QString& path, OpenMode mode)
{
    return open(path, mode, kDefaultBusyTimeoutMs);
}

std::unique_ptr<Database> Database::open(const QString& path, OpenMode mode, int busyTimeoutMs)
{
    OpenOptions o;
    o.readOnly = mode == OpenMode::ReadOnly;
    o.busyTimeoutMs = busyTimeoutMs;
    std::unique_ptr<Database> db(new Database);
    db->d = std::make_unique<Impl>();
    db->d->conn = openConnection(path, o);
    return db;
}

std::unique_ptr<Database> Database::create(const QString& path)
{
    OpenOptions o;
    o.create = true;
    std::unique_ptr<Database> db(new Database);
    db->d = std::make_unique<Impl>();
    db->d->conn = openConnection(path, o);
    return db;
}

Database::~Database()
{
    close();
}

QString Database::path() const
{
    return d->conn->path;
}

bool Database::isReadOnly() const
{
    return d->conn->readOnly;
}

// Closes the connection but keeps the Conn object, so path() still answers afterwards; closeWhole
// depends on that.
void Database::close()
{
    if (d && d->conn)
        d->conn->close();
}

// Leaves the data in the one main file, or throws. The checkpoint needs the open connection, and
// the file check makes sense only after the close. After the first error the database is still
// open, after the second it is already closed.
void Database::closeWhole()
{
    if (!d || !d->conn || !d->conn->db)
        return;
    // The checkpoint returns a row whose first column is nonzero when another connection kept it
    // from finishing, and scalar reads just that column.
    const QVariant busy = scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (busy.toInt() != 0)
        throw DbError(DbError::Kind::Locked, QStringLiteral("%1: the log could not be moved into the file").arg(path()));
    close();
    const QFileInfo log(path() + QLatin1String("-wal"));
    if (log.exists() && log.size() > 0)
        throw DbError(DbError::Kind::Io, QStringLiteral("%1: the log could not be moved into the file").arg(path()));
}

void Database::setBusyTimeout(int milliseconds)
{
    d->conn->ensureOpen();
    sqlite3_busy_timeout(d->conn->db, milliseconds);
}

sqlite3* Database::handle() const
{
    return d->conn->db;
}

// ---------------------------------------------------------------- statements

int Database::execute(const QString& sql, const QVariantList& params)
{
    Conn& c = *d->conn;
    Stmt s(c, sql);
    s.bindAll(params);
    // Cleared before the statement runs, so that lastInsertId cannot take a number noted by an
    // earlier insert for this one's.
    c.counterNoted = false;
    while (s.step()) {
    }
    // Without this, a SELECT would return the count left by the last statement that did change
    // rows.
    if (sqlite3_stmt_readonly(s.get()))
        return 0;
    // The row hook misses schema changes, a DELETE without WHERE (SQLite
    // empties the table in one step) and rows a REPLACE removes; cursors
    // must still notice them.
    // The text is looked at once per cached statement, not at every run.
    auto unhooked = [&sql]() -> bool {
        // Looks for REPLACE anywhere, so "INSERT OR REPLACE" is caught and a mere call of
        // replace() is too. The second case only raises an epoch needlessly. A statement starting
        // with DELETE, CREATE or REPLACE fails the first test already.
        const QByteArray head = sql.trimmed().left(8).toUpper().toLatin1();
        return !(head.startsWith("INSERT") || head.startsWith("UPDATE"))
            || sql.contains(QLatin1String("REPLACE"), Qt::CaseInsensitive);
    };
    Conn::Cached* entry = s.cacheEntry();
    // A negative value means the text has not been looked at yet; the answer is then kept as 0 or
    // 1 with the cached statement.
    if (entry && entry->unhooked < 0)
        entry->unhooked = unhooked() ? 1 : 0;
    if (entry ? entry->unhooked == 1 : unhooked()) {
        ++c.epoch;
        // When the tables written are known, only their epochs rise. Otherwise otherEpoch does,
        // which is part of the stamp of every table, so all of them look changed.
        if (entry && !entry->writes.unknown) {
            for (const QString& table : entry->writes.tables)
                ++c.tableEpochs[table];
        } else {
            ++c.otherEpoch;
        }
    }
    // SQLite counts here only the rows the statement changed itself, so an insert whose Counter
    // trigger goes on to update the row still returns 1.
    return sqlite3_changes(c.db);
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Conn& c = *d->conn;
    Stmt s(c, sql);
    s.bindAll(params);
    if (!s.step())
        return QVariant();
    // Only a result that is a plain table column has a declared type. For an expression such as
    // count(*) this is null, and the value is converted without a field type. No row at all gives
    // an invalid QVariant.
    const char* decl = sqlite3_column_decltype(s.get(), 0);
    std::optional<FieldType> t;
    if (decl)
        t = fieldTypeFromDecl(QString::fromUtf8(decl));
    return s.value(0, t);
}

qint64 Database::lastInsertId() const
{
    Conn& c = *d->conn;
    c.ensureOpen();
    const qint64 rowid = sqlite3_last_insert_rowid(c.db);
    // For a Counter filled by a trigger the rowid and the number can differ: row 7 may have been
    // given 12, and 12 is what the caller wants. The rowid must match, so that a number noted for
    // another row is not returned.
    if (c.counterNoted && c.counterRowid == rowid)
        return c.counterValue;
    return rowid;
}

namespace {
bool isAscii(const QByteArray& text)
{
    for (char ch : text)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    return true;
}
}  // namespace

// Builds a stamp to be compared with one taken earlier; a difference means the table may have
// changed. It joins changes made through this connection, by table or unassigned, with the data
// version that shows commits by others. The early returns leave the table's own parts at their
// initial values.
TableStamp Database::changeStamp(const QString& table)
{
    Conn& c = *d->conn;
    c.ensureOpen();
    TableStamp s;
    s.connection = c.serial;
    s.epoch = c.otherEpoch;
    // BEGIN IMMEDIATE holds the write lock, so no other connection can commit during the
    // transaction and the version read at its start is still right.
    s.data = c.txDepth > 0 ? c.txDataVersion : cheapDataVersion(c);
    // Nothing logged on this connection yet: every table reads version 0,
    // whatever its spelling, without asking the schema for it.
    if (c.tableLogs.empty() && c.tableEpochs.empty())
        return s;
    const QByteArray key = table.toUtf8();
    // The row hook names tables as the file spells them.
    const bool logged = c.tableLogs.contains(key);
    // The comparison below folds only ASCII letters. A name with other letters has to go through
    // resolveTable, or a change logged under another spelling could be missed.
    if (!logged && isAscii(key) && !c.tableEpochs.contains(table.toLower())) {
        // No spelling of the name was ever changed here: it reads version 0
        // whatever the file calls it, and the schema need not be asked
        // (a look-up that costs a read transaction).
        bool spelledOtherwise = false;
        for (const auto& [name, log] : c.tableLogs)
            if (qstricmp(name.constData(), key.constData()) == 0) {
                // The same table was logged in another letter case, so its exact spelling is
                // needed to find the log.
                spelledOtherwise = true;
                break;
            }
        if (!spelledOtherwise)
            return s;
    }
    const QString spelt = logged ? table : resolveTable(c, table);
    s.version = logged ? c.tableVersion(key) : c.tableVersion(spelt.toUtf8());
    const QString name = spelt.toLower();
    const auto e = c.tableEpochs.find(name);
    s.tableEpoch = e == c.tableEpochs.end() ? 0 : e->second;
    return s;
}

std::vector<TableStamp> Database::changeStamps(const QStringList& tables)
{
    std::vector<TableStamp> out;
    out.reserve(size_t(tables.size()));
    for (const QString& t : tables)
        out.push_back(changeStamp(t));
    return out;
}

// ---------------------------------------------------------------- transactions

namespace {

// The second test finds a transaction begun with plain SQL through execute, which txDepth does not
// count.
bool transactionOpen(const Conn& c)
{
    return c.txDepth > 0 || (c.db && !sqlite3_get_autocommit(c.db));
}

// Runs the work that waited for the end of the transaction, in its order.
void runAfterTransaction(Conn& c)
{
    // Queued work may itself commit a transaction or queue more, and both lead back here. The flag
    // makes that inner call return, and the outer loop, which reads the size afresh on each pass,
    // picks up what was added.
    if (c.runningAfterTx || transactionOpen(c))
        return;
    c.runningAfterTx = true;
    // Work queued while this runs (its own transaction's) comes after the rest.
    for (size_t i = 0; i < c.afterTx.size(); ++i) {
        // Moved out of the list first, because the function may append to the list while it runs.
        const std::function<void()> fn = std::move(c.afterTx[i]);
        try {
            fn();
        } catch (...) {
            // Promised not to throw; the next one runs all the same.
        }
    }
    c.afterTx.clear();
    c.runningAfterTx = false;
}

}  // namespace

bool Database::inTransaction() const
{
    return transactionOpen(*d->conn);
}

// With no transaction open the function runs at once, before this returns, unless queued work is
// already running; then it takes its turn at the end.
void Database::afterTransaction(std::function<void()> fn)
{
    Conn& c = *d->conn;
    c.afterTx.push_back(std::move(fn));
    runAfterTransaction(c);
}

// The depth before the start tells the levels apart: depth 0 is a real transaction, depth 1 the
// savepoint vx_sp_1, depth 2 vx_sp_2. The outermost takes the write lock at once, so a conflict
// with another writer shows here and not halfway through the work.
Transaction Database::transaction()
{
    Conn& c = *d->conn;
    const int depth = c.txDepth;
    if (depth == 0) {
        exec(c, QStringLiteral("BEGIN IMMEDIATE"));
        c.txDataVersion = dataVersion(c);
    } else
        exec(c, QStringLiteral("SAVEPOINT vx_sp_%1").arg(depth));
    // Raised only after the SQL has succeeded, so a BEGIN that fails on a lock leaves the depth as
    // it was.
    ++c.txDepth;
    return Transaction(this, depth);
}

Transaction::Transaction(Database* db, int depth)
    : m_db(db), m_depth(depth)
{
}

Transaction::Transaction(Transaction&& other) noexcept
    : m_db(other.m_db), m_depth(other.m_depth), m_done(other.m_done)
{
    // The moved-from object must count as ended, or its destructor would roll back the transaction
    // the new object now owns.
    other.m_done = true;
    other.m_db = nullptr;
}

// A transaction that was not committed is rolled back here. The schema methods rely on this: an
// exception from any of their steps undoes the earlier ones.
Transaction::~Transaction()
{
    if (m_done || !m_db)
        return;
    try {
        rollback();
    } catch (...) {
        // A destructor must not throw; the connection rolls back on close anyway.
    }
}

void Transaction::commit()
{
    if (!m_db || m_done)
        throw DbError(DbError::Kind::Sql, QStringLiteral("The transaction has already ended."));
    Conn& c = *m_db->d->conn;
    c.ensureOpen();
    // While this transaction is open, txDepth is above m_depth. If an inner one was started at
    // depth 1 and the outer is then rolled back, txDepth is 0 and the inner commit ends here.
    if (c.txDepth <= m_depth)
        throw DbError(DbError::Kind::Sql, QStringLiteral("The transaction was already rolled back with an outer one in '%1'.").arg(c.fileName()));
    if (c.txDepth != m_depth + 1)
        throw DbError(DbError::Kind::Sql, QStringLiteral("An inner transaction is still open in '%1'.").arg(c.fileName()));
    if (m_depth == 0)
        exec(c, QStringLiteral("COMMIT"));
    else
        exec(c, QStringLiteral("RELEASE vx_sp_%1").arg(m_depth));
    // Lowered only after the SQL has succeeded. If COMMIT throws, the transaction still counts as
    // open and can be committed again or rolled back.
    --c.txDepth;
    // A released savepoint can still be undone by the transaction around it, so txCounters is kept
    // until the outermost commit.
    if (c.txDepth == 0)
        c.txCounters.clear();
    m_done = true;
    runAfterTransaction(c);
}

void Transaction::rollback()
{
    if (!m_db || m_done)
        throw DbError(DbError::Kind::Sql, QStringLiteral("The transaction has already ended."));
    Conn& c = *m_db->d->conn;
    // Set before anything can fail, so the destructor does not attempt a second rollback.
    m_done = true;
    if (!c.db || c.txDepth <= m_depth)
        return;  // already undone with an outer scope
    // Also when the rollback itself fails: what waits runs once none is open.
    struct RunAfter {
        Conn& c;
        ~RunAfter() { runAfterTransaction(c); }
    } runAfter{c};
    // Inner scopes left open are rolled back with this one.
    c.txDepth = m_depth;
    c.bumpEpoch();
    // After some errors, a full disk for one, SQLite has already ended the whole transaction, and
    // a further ROLLBACK would itself fail. With the depth at 0, a later commit of an outer
    // Transaction throws instead of seeming to succeed.
    if (sqlite3_get_autocommit(c.db)) {
        c.txDepth = 0;  // SQLite already rolled the whole transaction back after an error
    } else if (m_depth == 0) {
        exec(c, QStringLiteral("ROLLBACK"));
    } else {
        exec(c, QStringLiteral("ROLLBACK TO vx_sp_%1").arg(m_depth));
        // ROLLBACK TO undoes the work but leaves the savepoint on SQLite's stack; RELEASE takes it
        // off, so the next transaction at this depth starts from the same state.
        exec(c, QStringLiteral("RELEASE vx_sp_%1").arg(m_depth));
    }
    // The rollback has also put the stored sequences back to their old numbers. This must come
    // after it, since anything written to the file earlier would have been undone too.
    keepCountersGiven(c);
}

// ---------------------------------------------------------------- table definitions

QStringList Database::tableNames() const
{
    Conn& c = *d->conn;
    QStringList out;
    Stmt s(c, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                             "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' AND name <> 'vx_sequence' ORDER BY rowid"));
    while (s.step())
        out << s.raw(0).toString();
    return out;
}

bool Database::tableExists(const QString& name) const
{
    return !resolveTable(*d->conn, name).isEmpty();
}

namespace {

TableDef readTableDef(Conn& c, const QString& name);

}  // namespace

TableDef Database::tableDef(const QString& name) const
{
    // Reading a definition takes several catalogue statements; callers ask
    // for the same table again and again (every module open and save).
    Conn& c = *d->conn;
    c.ensureOpen();
    const Conn::DefStamp stamp = c.defStamp();
    auto it = c.tableDefs.find(name);
    if (it != c.tableDefs.end() && it->second.first == stamp)
        return it->second.second;
    // Throws for a missing table before anything is cached, so unlike in resolveTable a failed
    // look-up is not remembered.
    TableDef def = readTableDef(c, name);
    if (c.tableDefs.size() > 200)
        c.tableDefs.clear();
    c.tableDefs.insert_or_assign(name, std::pair{stamp, def});
    return def;
}

namespace {

TableDef readTableDef(Conn& c, const QString& name)
{
    const QString table = resolveTable(c, name);
    if (table.isEmpty())
        throw DbError(DbError::Kind::NoSuchTable, tableMissing(c, name));
    TableDef def;
    def.name = table;
    QString sql;
    {
        Stmt s(c, QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?"));
        s.bind(1, table);
        if (s.step())
            sql = s.raw(0).toString();
    }
    QList<QPair<int, QString>> pkCols;
    {
        Stmt s(c, QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"));
        s.bind(1, table);
        while (s.step()) {
            FieldDef f;
            f.ordinalPosition = s.raw(0).toInt();
            f.name = s.raw(1).toString();
            const QString decl = s.raw(2).toString();
            const int pk = s.raw(5).toInt();
            int size = 0;
            std::optional<FieldType> t = fieldTypeFromDecl(decl, &size);
            if (!t) {  // a column this layer did not write: go by SQLite's affinity rules
                const QString u = decl.toUpper();
                // The order follows SQLite's rules, where INT wins over the rest. If they get this
                // far, BIGINT becomes Long, VARCHAR(20) Memo, and DECIMAL, which matches nothing,
                // Double.
                if (u.contains(QLatin1String("INT")))
                    t = FieldType::Long;
                else if (u.contains(QLatin1String("CHAR")) || u.contains(QLatin1String("CLOB")) || u.contains(QLatin1String("TEXT")))
                    t = FieldType::Memo;
                else if (u.contains(QLatin1String("BLOB")) || u.isEmpty())
                    t = FieldType::Binary;
                else
                    t = FieldType::Double;
            }
            // A Counter key is declared INTEGER, which alone would look like a plain number.
            // SQLite allows AUTOINCREMENT only on a table's single INTEGER key column, so finding
            // the word in the table's SQL is enough.
            if (decl.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 && pk > 0
                && sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
                t = FieldType::Counter;
            f.type = *t;
            f.size = f.type == FieldType::Text ? size : 0;
            f.required = s.raw(3).toInt() != 0;
            f.defaultValue = defaultFromSql(s.raw(4), f.type);
            f.allowZeroLength = !(isTextType(f.type)
                                  && sql.contains(QStringLiteral("CONSTRAINT ") + quoteIdent(zeroLengthConstraint(f.name))));
            if (pk > 0)
                pkCols.append({pk, f.name});
            def.fields.append(f);
        }
    }
    if (!pkCols.isEmpty()) {
        // pk is the column's place in the key counted from 1, while the rows come in table order.
        // For columns A, B and a key (B, A) the pairs are (2, A) and (1, B), and sorting restores
        // B, A.
        std::sort(pkCols.begin(), pkCols.end());
        IndexDef pk;
        pk.primary = true;
        pk.unique = true;
        // Matches a quoted name in which an inner quote is doubled, and the doubling is undone
        // below. A key without a named constraint is reported as "PrimaryKey".
        static const QRegularExpression re(QStringLiteral("CONSTRAINT\\s+\"((?:[^\"]|\"\")*)\"\\s+PRIMARY\\s+KEY"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(sql);
        pk.name = m.hasMatch() ? m.captured(1).replace(QLatin1String("\"\""), QLatin1String("\"")) : QStringLiteral("PrimaryKey");
        for (const auto& p : pkCols)
            pk.fields << p.second;
        def.indexes.append(pk);
    }
    for (const auto& [idxName, sqlName] : indexSqlNames(c, table)) {
        IndexDef idx;
        idx.name = idxName;
        {
            Stmt s(c, QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"));
            s.bind(1, table);
            s.bind(2, sqlName);
            if (s.step())
                idx.unique = s.raw(0).toInt() != 0;
        }
        Stmt s(c, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        s.bind(1, sqlName);
        while (s.step())
            idx.fields << s.raw(0).toString();
        def.indexes.append(idx);
    }
    return def;
}

}  // namespace

void Database::createTable(const TableDef& def)
{
    Conn& c = *d->conn;
    validateDef(c, def);
    // The look-up ignores letter case and returns the existing spelling, so "orders" is refused
    // when "Orders" is there.
    if (!resolveTable(c, def.name).isEmpty())
        throw DbError(DbError::Kind::Sql, QStringLiteral("The table '%1' already exists in '%2'.").arg(def.name, c.fileName()));
    Transaction t = transaction();
    createTableRaw(c, def, true);
    t.commit();
    c.bumpEpoch();
}

namespace {

// Builds the table again under newDef, copying the columns both share:
// SQLite cannot add a key or a required column without a default in place.
void rebuildTable(Database& db, Conn& c, const TableDef& oldDef, TableDef newDef)
{
    // Becomes a savepoint when the caller, such as addField, already has a transaction open, so
    // the rebuild is undone with the rest of the caller's work.
    Transaction t = db.transaction();
    const QString table = oldDef.name;
    const QString tmp = table + QStringLiteral("_vxrebuild");
    newDef.name = tmp;
    createTableRaw(c, newDef, false);
    QStringList cols;
    // A field that only the new definition has is left out of the copy and so takes its default.
    // If it is required and has none, the copy fails as soon as there is a row.
    for (const FieldDef& f : newDef.fields)
        if (const FieldDef* o = oldDef.field(f.name))
            cols << quoteIdent(o->name);
    if (!cols.isEmpty()) {
        const QString list = cols.join(QLatin1String(", "));
        exec(c, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid").arg(quoteIdent(tmp), list, quoteIdent(table)));
    }
    // Counter numbers given out before must not come again after the rebuild.
    QVariant seq;
    {
        // SQLite creates sqlite_sequence with the first AUTOINCREMENT table, so in a file without
        // one the query below would fail.
        Stmt s(c, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'sqlite_sequence'"));
        if (s.step()) {
            Stmt q(c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
            q.bind(1, table);
            if (q.step())
                seq = q.raw(0);
        }
    }
    // The sequence had to be read before this, because dropping a table also removes its row from
    // sqlite_sequence. The old indexes and triggers go as well, which frees their names for the
    // ones made below.
    exec(c, QStringLiteral("DROP TABLE %1").arg(quoteIdent(table)));
    exec(c, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(tmp), quoteIdent(table)));
    // Copying sets the sequence only to the highest number still present. If 10 was given out and
    // deleted and 8 is now the highest, max brings back 10 and the next row gets 11.
    if (seq.isValid())
        exec(c, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"), {seq, table});
    newDef.name = table;
    for (const IndexDef& i : newDef.indexes)
        if (!i.primary)
            createIndexRaw(c, table, i);
    // The vx_sequence rows are kept under the table's name and outlive the drop, so these triggers
    // carry on from the stored numbers. They come after the copy, which therefore keeps the
    // numbers the rows had.
    for (const FieldDef& f : newDef.fields)
        if (f.type == FieldType::Counter && !isCounterKey(newDef, f))
            createCounterTriggers(c, table, f.name);
    t.commit();
    c.bumpEpoch();
}

}  // namespace

void Database::addField(const QString& tableName, const FieldDef& field)
{
    Conn& c = *d->conn;
    TableDef def = tableDef(tableName);
    if (def.field(field.name))
        throw DbError(DbError::Kind::Sql, QStringLiteral("The field '%1' already exists in the table '%2'.").arg(field.name, def.name));
    TableDef probe = def;
    // Checking the whole table with the new field included also catches a second Counter, which
    // the field alone would not show.
    probe.fields.append(field);
    validateDef(c, probe);
    const QString dflt = defaultLiteral(field, def.name);
    // ADD COLUMN accepts neither a required column without a default nor a default that is an
    // expression. A required Long with default 0 goes in place; a Date with default Now() needs
    // the rebuild.
    const bool inPlace = !(field.required && field.type != FieldType::Counter && dflt.isEmpty()) && !dflt.startsWith(u'(');
    Transaction t = transaction();
    if (!inPlace) {
        rebuildTable(*this, c, def, probe);
    } else {
        exec(c, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(def.name), columnSql(field, def.name, false, {})));
        if (field.type == FieldType::Counter) {
            // Rows already there get numbers too, in the order they were added.
            exec(c, QStringLiteral("UPDATE %1 SET %2 = rowid").arg(quoteIdent(def.name), quoteIdent(field.name)));
            // Comes after the rows are numbered, so the sequence starts from the highest number:
            // with rowids up to 9 the next row gets 10.
            createCounterTriggers(c, def.name, field.name);
        }
    }
    // The default is for rows added from now on: rows already there hold
    // Null in a new field, as they did under the former engine. A required
    // field cannot, and keeps its default.
    if (!dflt.isEmpty() && !field.required && field.type != FieldType::Counter)
        exec(c, QStringLiteral("UPDATE %1 SET %2 = NULL").arg(quoteIdent(def.name), quoteIdent(field.name)));
    t.commit();
    c.bumpEpoch();
}

void Database::createIndex(const QString& tableName, const IndexDef& index)
{
    Conn& c = *d->conn;
    TableDef def = tableDef(tableName);
    for (const IndexDef& i : def.indexes)
        if (i.name.compare(index.name, Qt::CaseInsensitive) == 0)
            throw DbError(DbError::Kind::Sql, QStringLiteral("The index '%1' already exists on the table '%2'.").arg(index.name, def.name));
    TableDef probe = def;
    if (index.primary) {
        if (def.primaryKey())
            throw DbError(DbError::Kind::Sql, QStringLiteral("The table '%1' already has a primary key.").arg(def.name));
        IndexDef pk = index;
        pk.unique = true;
        // Placed first, because first() is used below to reach this key again.
        probe.indexes.prepend(pk);
    } else {
        probe.indexes.append(index);
    }
    validateDef(c, probe);
    IndexDef real = index;
    // Replaces the caller's spelling with the table's own. validateDef has just made sure that
    // each field exists, so the pointer is not null.
    for (QString& f : real.fields)
        f = probe.field(f)->name;
    if (index.primary) {
        probe.indexes.first().fields = real.fields;
        rebuildTable(*this, c, def, probe);
        return;
    }
    createIndexRaw(c, def.name, real);
    c.bumpEpoch();
}

void Database::dropIndex(const QString& tableName, const QString& index)
{
    Conn& c = *d->conn;
    TableDef def = tableDef(tableName);
    for (qsizetype k = 0; k < def.indexes.size(); ++k) {
        const IndexDef& i = def.indexes[k];
        if (i.name.compare(index, Qt::CaseInsensitive) != 0)
            continue;
        if (i.primary) {
            // The copy leaves def as the old definition that rebuildTable compares with. A Counter
            // that loses its key here stays a Counter and gets its numbers from triggers from then
            // on.
            TableDef probe = def;
            probe.indexes.removeAt(k);
            rebuildTable(*this, c, def, probe);
            return;
        }
        exec(c, QStringLiteral("DROP INDEX %1").arg(quoteIdent(indexSqlName(def.name, i.name))));
        c.bumpEpoch();
        return;
    }
    throw DbError(DbError::Kind::NoSuchIndex, QStringLiteral("The index '%1' does not exist on the table '%2'.").arg(index, def.name));
}

void Database::dropTable(const QString& name)
{
    Conn& c = *d->conn;
    const QString table = resolveTable(c, name);
    if (table.isEmpty())
        throw DbError(DbError::Kind::NoSuchTable, tableMissing(c, name));
    Transaction t = transaction();
    exec(c, QStringLiteral("DROP TABLE %1").arg(quoteIdent(table)));
    bool hasSequence = false;
    {
        // vx_sequence exists only once some table has had a Counter filled by triggers, so it is
        // looked for before the DELETE.
        Stmt s(c, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'vx_sequence'"));
        hasSequence = s.step();
    }
    // Otherwise a later table of the same name would continue the numbers of this one.
    if (hasSequence)
        exec(c, QStringLiteral("DELETE FROM %1 WHERE tbl = ?").arg(QLatin1String(kSequenceTable)), {table});
    t.commit();
    c.bumpEpoch();
}

void Database::renameTable(const QString& from, const QString& to)
{
    Conn& c = *d->conn;
    TableDef def = tableDef(from);
    const QString other = resolveTable(c, to);
    // A new name that differs only in letter case resolves to the table itself, which is not a
    // clash.
    if (!other.isEmpty() && other != def.name)
        throw DbError(DbError::Kind::Sql, QStringLiteral("The table '%1' already exists in '%2'.").arg(to, c.fileName()));
    if (to.trimmed().isEmpty())
        throw DbError(DbError::Kind::Sql, QStringLiteral("A table needs a name."));
    if (to == def.name)
        return;
    Transaction t = transaction();
    QStringList counters;
    for (const FieldDef& f : def.fields)
        if (f.type == FieldType::Counter && !isCounterKey(def, f)) {
            counters << f.name;
            // The triggers hold the table's name as quoted text to find their row in vx_sequence,
            // and a rename does not change text inside a trigger. They are dropped under the old
            // name and made again under the new one.
            dropCounterTriggers(c, def.name, f.name);
        }
    if (def.name.compare(to, Qt::CaseInsensitive) == 0) {  // SQLite refuses a change of letter case only
        const QString tmp = def.name + QStringLiteral("_vxrename");
        exec(c, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(def.name), quoteIdent(tmp)));
        exec(c, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(tmp), quoteIdent(to)));
    } else {
        exec(c, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(def.name), quoteIdent(to)));
    }
    // Index names carry the table's name; make them follow it.
    for (const IndexDef& i : def.indexes) {
        if (i.primary)
            continue;
        exec(c, QStringLiteral("DROP INDEX %1").arg(quoteIdent(indexSqlName(def.name, i.name))));
        createIndexRaw(c, to, i);
    }
    // Must come before the triggers are made again: createCounterTriggers would otherwise add a
    // fresh row for the new name, and this UPDATE would then break the key over table and column.
    if (!counters.isEmpty())
        exec(c, QStringLiteral("UPDATE %1 SET tbl = ? WHERE tbl = ?").arg(QLatin1String(kSequenceTable)), {to, def.name});
    for (const QString& f : counters)
        createCounterTriggers(c, to, f);
    t.commit();
    c.bumpEpoch();
}

}  // namespace vx::db
