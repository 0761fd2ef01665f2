#pragma once
// Jet 3 and Jet 4 databases (.mdb) read through the helper process
// vexlan_mdb_reader (see mdb_dump.h for why a process of its own): tables,
// columns with their Jet type and size, and rows as values of this system.
//
// Values: Text and Memo as QString (Jet 3 bytes decoded in the legacy code
// page, Jet 4 from Unicode, compressed or not); Byte, Integer and Long as
// qint64; Single, Double, Currency and Numeric as double; Yes/No as -1 or 0,
// as Jet keeps it; Date as QDateTime; Binary and OLE as QByteArray; a
// replication ID as its text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; Null
// as an invalid QVariant.
//
// Access 2007 and later files (.accdb), encrypted and password-protected
// databases are refused: the system never made them.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <stdexcept>

namespace vx::mdb {

// Jet column types, by their codes in the file.
enum class JetType : int {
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
    Guid = 0x0f,  // replication ID
    Numeric = 0x10,
};

struct JetColumn {
    QString name;
    JetType type = JetType::Text;
    int size = 0;            // Text: characters; other types: bytes as the file gives them
    bool autoNumber = false;
    int scale = 0;           // Numeric
    int precision = 0;       // Numeric
};

struct JetTable {
    QString name;
    QList<JetColumn> columns;
};

// Why a file was not read. The text names the file and says whether it is
// damaged, foreign (no Jet database) or refused (.accdb, encrypted, password).
class JetError : public std::runtime_error {
public:
    enum class Kind { Foreign, Damaged, Refused };
    JetError(Kind kind, const QString& text) : std::runtime_error(text.toStdString()), m_kind(kind), m_text(text) {}
    Kind kind() const { return m_kind; }
    QString text() const { return m_text; }
    bool damaged() const { return m_kind == Kind::Damaged; }

private:
    Kind m_kind;
    QString m_text;
};

// What a reader of the rows is handed: each table, then its rows.
class JetVisitor {
public:
    virtual ~JetVisitor() = default;
    virtual void table(const JetTable& table) = 0;
    virtual void row(const QVariantList& values) = 0;
    // False: the rows of this table are passed over (only read past).
    virtual bool wantsRows(const JetTable& table) { return true; }
};

struct JetReaderOptions {
    QString helper;            // empty: mdbReaderProgram()
    int memoryMb = 1024;       // the helper's address space
    int cpuSeconds = 120;      // the helper's processor time
    int timeoutMs = 300000;    // wall-clock time before it is stopped
    QString codePage = QStringLiteral("windows-1251");  // Jet 3 texts
};

// The helper: $VEXLAN_MDB_READER, else vexlan_mdb_reader beside this
// program, else the one in the build.
QString mdbReaderProgram();

// Runs the helper on path and returns its stream; throws JetError.
QByteArray runMdbReader(const QString& path, const JetReaderOptions& options = {});

// Hands the tables and rows of a helper stream to visitor; returns the
// format (3 or 4). A stream that does not hold: JetError (damaged) naming
// path. Whatever visitor throws is passed on.
int parseMdbStream(const QByteArray& stream, const QString& path, const QString& codePage, JetVisitor& visitor);

// Both: the file at path through the helper into visitor.
int readJet(const QString& path, JetVisitor& visitor, const JetReaderOptions& options = {});

// A Jet 4 text as stored (UCS-2, or 0xFF 0xFE and compressed).
QString decodeJet4Text(const QByteArray& bytes);

}  // namespace vx::mdb
