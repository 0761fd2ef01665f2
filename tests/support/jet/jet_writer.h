#pragma once
// A test-only writer of Jet 3 and Jet 4 database files, for the Jet reader's
// tests and benchmarks. There is no Jet writer to install, so the tests make
// their own files; every file a test writes is first read back with the
// mdbtools programs (checkWithMdbTools), which holds this writer to a reader
// it does not share code with.
//
// What it writes: the database page, the MSysObjects catalogue, each table's
// definition (continued on further pages when long) with its usage maps, data
// pages and long-value pages. No indexes, no properties, no free-space maps
// beyond empty ones.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace vx::testjet {

enum class Format { Jet3, Jet4 };

// Jet column types, by their codes in the file.
enum class Type : uint8_t {
    Bool = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    Date = 0x08,
    Binary = 0x09,
    Text = 0x0a,
    Ole = 0x0b,
    Memo = 0x0c,
    Guid = 0x0f,
    Numeric = 0x10,
};

struct Column {
    QString name;
    Type type = Type::Text;
    int size = 50;           // Text: characters
    bool autoNumber = false; // Long only
    int precision = 18;      // Numeric only
    int scale = 0;
};

// Values: an invalid or null QVariant is Null; Bool takes bool; numbers take
// int/double; Date takes QDateTime; Text and Memo take QString; Ole and
// Binary take QByteArray; Guid takes QUuid.
struct Table {
    QString name;
    QList<Column> columns;
    QList<QVariantList> rows;
    // Rows flagged as Jet flags them: deleted (0x8000, kept on its page), or
    // moved to another page (a pointer flagged 0x4000 where it stood, the
    // row itself on a later page flagged 0x8000).
    QList<int> deletedRows;
    QList<int> movedRows;
    bool deleted = false;  // its catalogue row is flagged deleted
};

struct Options {
    Format format = Format::Jet3;
    QString codePage = QStringLiteral("windows-1251");  // Jet 3 texts
    // A memo of at most this many stored bytes stays in its row; longer
    // ones go to long-value pages (one row when it fits a page, else a chain).
    int memoInlineMax = 200;
    // Long-value chain pieces at most this long (0: as much as a page takes).
    int memoChunkMax = 0;
    // Usage maps as pointers to map pages even where the row would hold them
    // (a table spread wider than one row's map always gets those).
    bool indirectMaps = false;
    uint32_t databaseKey = 0;         // non-zero: marked as encrypted
    QString password;                 // non-empty: password-protected
    int versionByte = -1;             // the format code at 0x14; -1: the format's own
    QByteArray engineName;            // empty: "Standard Jet DB"
};

// The file's bytes; throws std::runtime_error when a row does not fit a page.
QByteArray writeJet(const QList<Table>& tables, const Options& options = {});
bool writeJetFile(const QString& path, const QList<Table>& tables, const Options& options = {});

// Reads the file with mdb-tables, mdb-schema and mdb-export and compares the
// table names and row counts; empty when they agree, else what differs.
// The Jet 3 texts are read in codePage (MDB_JET3_CHARSET).
QString checkWithMdbTools(const QString& path, const QList<Table>& tables,
                          const QString& codePage = QStringLiteral("windows-1251"));

// The page size of the format (2048 or 4096).
inline int pageSize(Format f) { return f == Format::Jet3 ? 2048 : 4096; }

// Days since 1899-12-30, as Jet keeps a Date.
double oleDate(const QDateTime& t);

}  // namespace vx::testjet
