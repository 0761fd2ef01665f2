#pragma once
// Table definitions and errors of the database layer.
// The layer keeps the behaviour the system relied on from its former engine
// (case-blind text keys, fixed text widths, Counter columns, Yes/No as -1/0)
// on SQLite files; nothing here names SQLite so another backend can serve it.
//
// How a definition is kept in the file (plain SQLite, readable by its shell):
// declared types YESNO, BYTE, SHORT, LONG, CURRENCY, SINGLE, DOUBLE, DATETIME,
// TEXT(n), LONGTEXT (Memo), LONGBINARY, COUNTER; a Counter that is the whole
// primary key is "INTEGER PRIMARY KEY AUTOINCREMENT", any other Counter is
// numbered by a trigger from the table vx_sequence (numbers are never given
// twice). Text and Memo columns use the collation VXNOCASE; Text(n) carries a
// CHECK on its width, allowZeroLength = false a CHECK against ''. Index names
// are stored as "Table.Index" because SQLite's index names are per file.
// Writing to such tables needs this layer's collation and functions, so the
// sqlite3 shell can read these files but not write keyed text columns.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace vx::db {

// The former engine's column types.
enum class FieldType {
    Boolean,   // Yes/No, stored -1 (true) / 0 (false)
    Byte,      // 0..255
    Integer,   // 16-bit
    Long,      // 32-bit
    Currency,  // fixed 4 decimals
    Single,
    Double,
    Date,      // Date/Time
    Text,      // Text(n), n = size (1..255)
    Memo,      // long text
    Counter,   // auto-numbered Long
    Binary,    // long binary (OLE object)
};

QString fieldTypeName(FieldType t);  // "Text", "Long", ... for messages

// A table or column name for SQL text: in double quotes, a '"' inside doubled.
QString sqlName(const QString& name);

// Read back by Database::tableDef as written, with these normalisations:
// a Text of size 0 is created as Text(255) and reads back 255; other types
// read back size 0; a Counter is never required (it is filled after the
// insert); allowZeroLength matters for Text and Memo only. Defaults read back
// in the field's type (bool for Yes/No, int, double, QString, QDateTime); a
// Date default may be the texts "Now()" or "Date()", filled in at insert.
struct FieldDef {
    QString name;              // exact letter case
    FieldType type = FieldType::Text;
    // Width of Text(n) in characters (code points: one beyond the 16-bit range
    // counts once, in SQL and through recordsets alike); 0 = the type's own size.
    int size = 0;
    bool required = false;
    bool allowZeroLength = true;
    QVariant defaultValue;     // invalid QVariant = no default
    int ordinalPosition = -1;  // filled when read back (0-based)
};

// A primary key reads back first and always unique; other indexes follow in
// the order they were created. Index names are per table.
struct IndexDef {
    QString name;
    QStringList fields;        // in key order
    bool primary = false;
    bool unique = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;    // in column order
    QList<IndexDef> indexes;   // the primary key, if any, is one of these

    const FieldDef* field(const QString& name) const;  // case-blind; nullptr when absent
    const IndexDef* primaryKey() const;
};

// Every failure of the layer is a DbError with a kind a caller can test.
// What a connection knows of one table's changes (Database::changeStamp).
struct TableStamp {
    quint64 connection = 0;
    quint64 version = 0;
    quint64 epoch = 0;       // changes the row hook misses, tables unknown
    quint64 tableEpoch = 0;  // changes the row hook misses, of this table
    qint64 data = -1;
    bool operator==(const TableStamp&) const = default;
};

class DbError : public std::runtime_error {
public:
    enum class Kind {
        FileMissing,      // the file does not exist
        NotADatabase,     // the file exists but is no database (or is damaged beyond opening)
        Locked,           // another process holds the file
        ReadOnly,         // the file or folder cannot be written
        FieldTooSmall,    // a text longer than its Text(n) width
        Required,         // a required field left Null or empty
        DuplicateKey,     // a unique index refused the row
        NoCurrentRecord,  // BOF/EOF or deleted row
        NotInEditMode,    // Update without Edit/AddNew
        NoSuchTable,
        NoSuchField,
        NoSuchIndex,
        Corrupt,          // integrity check failed
        Io,               // a file operation failed
        DiskFull,         // a write found no room on the disk
        Sql,              // any other statement failure
    };
    DbError(Kind kind, const QString& message);
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // The disk or the file under the database failed (full disk, read-only
    // file, an I/O error), not the statement or the data.
    bool isStorageFailure() const
    {
        return m_kind == Kind::DiskFull || m_kind == Kind::ReadOnly || m_kind == Kind::Io;
    }
private:
    Kind m_kind;
    QString m_message;
};

// The storage failures the layer met in this process, each counted when it
// was raised: a command whose steps caught one and went on can still tell
// its user, once, what failed.
int64_t storageFailureCount();
// The last one counted (an Io error without text when none was).
DbError lastStorageFailure();
// Counts a write outside the layer (a document, a plan file) that found the
// disk full as one of them, so that its command tells it the same way.
void noteStorageFailure(const DbError& e);
// A write of the file at path (a drawing, a job file, a record) that found
// no room: counted as the databases' full disk is, told by that name;
// returned for a caller that throws it.
DbError noteNoRoomFor(const QString& path);
// The full disk met while writing the database file (shown as given).
QString diskFullMessage(const QString& file);

// While it lives, the layer's messages about the database at working (and
// the temporary files named after it) give shown instead: a result made
// under a temporary name beside its destination is told by the name the
// user chose.
class ShownAs {
public:
    ShownAs(const QString& working, const QString& shown);
    ~ShownAs();
    ShownAs(const ShownAs&) = delete;
    ShownAs& operator=(const ShownAs&) = delete;

private:
    QString m_working;
};
// The name the layer's messages give the file at path (native separators).
QString shownName(const QString& path);

}  // namespace vx::db
