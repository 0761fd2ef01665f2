#include "platform/office/workbook_io.h"
#include "vx_build_paths.h"

#include "platform/office/office_error.h"
#include "platform/office/read_limits.h"
#include "platform/xls/xls_dump.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstring>

namespace vx::office {

namespace {

class StreamReader {
public:
    StreamReader(const QByteArray& bytes, const QString& path) : m_bytes(bytes), m_path(path) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }

    template <typename T>
    T number()
    {
        T v;
        take(&v, sizeof v);
        return v;
    }
    char tag() { return number<char>(); }
    QString text()
    {
        const quint32 n = number<quint32>();
        if (n > quint32(m_bytes.size() - m_pos))
            fail();
        const QString s = QString::fromUtf8(m_bytes.constData() + m_pos, qsizetype(n));
        m_pos += n;
        return s;
    }
    [[noreturn]] void fail() const
    {
        throw OfficeError(QStringLiteral("The .xls reader gave no readable result for \"%1\"").arg(m_path));
    }

private:
    void take(void* out, size_t n)
    {
        if (qsizetype(n) > m_bytes.size() - m_pos)
            fail();
        std::memcpy(out, m_bytes.constData() + m_pos, n);
        m_pos += qsizetype(n);
    }
    const QByteArray& m_bytes;
    QString m_path;
    qsizetype m_pos = 0;
};

bool isProgram(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.isExecutable();
}

}  // namespace

QString xlsReaderProgram()
{
    const QString fromEnvironment = qEnvironmentVariable("VEXLAN_XLS_READER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString self = QCoreApplication::instance()
                             ? QCoreApplication::applicationDirPath()
                             : QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QString beside = self + QStringLiteral("/vexlan_xls_reader");
    if (isProgram(beside))
        return beside;
    return QStringLiteral(VX_XLS_READER_BUILD_PATH);
}

Workbook workbookFromXlsStream(const QByteArray& stream, const QString& path)
{
    StreamReader in(stream, path);
    const qsizetype magic = qsizetype(sizeof xls::kStreamMagic - 1);
    if (stream.size() < magic || std::memcmp(stream.constData(), xls::kStreamMagic, size_t(magic)) != 0)
        in.fail();
    for (qsizetype i = 0; i < magic; ++i)
        in.tag();
    limits::CellBudget cells;
    Workbook book;
    Sheet* sheet = nullptr;
    for (;;) {
        const char t = in.tag();
        if (t == 'E')
            break;
        if (t == 'S') {
            sheet = &book.appendSheet(in.text(), false);
            continue;
        }
        const quint32 row = in.number<quint32>();
        const quint16 col = in.number<quint16>();
        if (!sheet || row >= limits::kMaxRows || col >= limits::kMaxColumns)
            in.fail();
        QVariant value;
        switch (t) {
        case 'N': value = in.number<double>(); break;
        case 'T':
        case 'H': value = in.text(); break;
        case 'D':
            value = QDateTime(QDate::fromString(in.text(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
            break;
        case 'M': value = QDateTime::fromString(in.text(), QStringLiteral("yyyy-MM-dd HH:mm:ss")); break;
        default: in.fail();
        }
        cells.take();
        sheet->setValue(int(row), int(col), value);
    }
    if (!in.atEnd())
        in.fail();
    if (book.sheetCount() == 0)
        throw OfficeError(QStringLiteral("The workbook \"%1\" has no worksheet").arg(path));
    return book;
}

Workbook readXls(const QString& path, const XlsReaderOptions& options)
{
    if (!QFileInfo(path).isFile())
        throw OfficeError(QStringLiteral("The file \"%1\" does not exist").arg(path));
    const QString helper = options.helper.isEmpty() ? xlsReaderProgram() : options.helper;
    QProcess p;
    p.setProgram(helper);
    p.setArguments({QStringLiteral("--memory-mb"), QString::number(options.memoryMb), QStringLiteral("--cpu-seconds"),
                    QString::number(options.cpuSeconds), QFileInfo(path).absoluteFilePath()});
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(10000))
        throw OfficeError(QStringLiteral("The .xls reader \"%1\" cannot be started for \"%2\": %3")
                              .arg(helper, path, p.errorString()));
    if (!p.waitForFinished(options.timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        throw OfficeError(QStringLiteral("Reading the .xls workbook \"%1\" took too long and was stopped").arg(path));
    }
    const QByteArray out = p.readAllStandardOutput();
    const QString why = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (p.exitStatus() == QProcess::CrashExit)
        throw OfficeError(QStringLiteral("The .xls workbook \"%1\" is damaged: its reader stopped on it").arg(path));
    switch (p.exitCode()) {
    case xls::DumpOk: return limits::readGuarded(path, [&] { return workbookFromXlsStream(out, path); });
    case xls::DumpNotXls: throw OfficeError(QStringLiteral("The file \"%1\" is not an .xls workbook").arg(path));
    case xls::DumpDamaged:
        throw OfficeError(QStringLiteral("The .xls workbook \"%1\" cannot be read (%2)").arg(path, why));
    case xls::DumpNoMemory:
        throw OfficeError(QStringLiteral("The .xls workbook \"%1\" needs more memory than it may have").arg(path));
    case xls::DumpTooLarge:
        throw OfficeError(QStringLiteral("The .xls workbook \"%1\" holds more than %2 cells").arg(path).arg(xls::kMaxDumpCells));
    default:
        throw OfficeError(QStringLiteral("The .xls reader failed on \"%1\" (exit code %2) %3")
                              .arg(path).arg(p.exitCode()).arg(why).trimmed());
    }
}

}  // namespace vx::office
