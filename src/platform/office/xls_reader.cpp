/*
 * Reads legacy .xls workbooks by running a helper program and decoding the byte stream it returns.
 * readXls runs the helper under time and memory limits and turns each bad outcome or exit code
 * into an OfficeError; on success it passes the output to workbookFromXlsStream. That function
 * rebuilds sheets and cells from tagged records and rejects a stream that breaks the expected
 * layout.
 */
#include "platform/office/workbook_io.h"
#include "vx_build_paths.h"

#include "platform/files/helper_process.h"
#include "platform/files/helper_stream.h"
#include "platform/office/office_error.h"
#include "platform/office/read_limits.h"
#include "platform/xls/xls_dump.h"

#include <QDateTime>
#include <QFileInfo>
#include <cstring>

namespace vx::office {

QString xlsReaderProgram()
{
    return files::helperProgram("VEXLAN_XLS_READER", QStringLiteral("vexlan_xls_reader"),
                                QStringLiteral(VX_XLS_READER_BUILD_PATH));
}

// After the magic come records led by one tag: 'S' with a sheet name, a cell tag with row, column
// and value, and 'E' as the end. Cells belong to the latest 'S'.
Workbook workbookFromXlsStream(const QByteArray& stream, const QString& path)
{
    // The callback throws instead of returning, and the checks below count on that: nothing after
    // a failed one may run, least of all with a null sheet.
    files::HelperStream in(stream, [&path] {
        throw OfficeError(QStringLiteral("The .xls reader gave no readable result for \"%1\"").arg(path));
    });
    // sizeof counts the terminating zero, which is not part of the stream. The size is tested
    // first so that memcmp stays within the data.
    const qsizetype magic = qsizetype(sizeof xls::kStreamMagic - 1);
    if (stream.size() < magic || std::memcmp(stream.constData(), xls::kStreamMagic, size_t(magic)) != 0)
        in.fail();
    // The comparison looked at the raw bytes, so the reader itself still has to be moved past the
    // magic.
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
        // Compared while still unsigned, before the conversion to int below, so a huge row cannot
        // turn negative. A cell ahead of the first 'S' is refused too.
        if (!sheet || row >= limits::kMaxRows || col >= limits::kMaxColumns)
            in.fail();
        QVariant value;
        switch (t) {
        case 'N': value = in.number<double>(); break;
        case 'T':
        case 'H': value = in.text(); break;
        case 'D':
            // 'D' carries a date alone and is stored as midnight of that day; 'M' carries the time
            // as well.
            value = QDateTime(QDate::fromString(in.text(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
            break;
        case 'M': value = QDateTime::fromString(in.text(), QStringLiteral("yyyy-MM-dd HH:mm:ss")); break;
        default: in.fail();
        }
        cells.take();
        sheet->setValue(int(row), int(col), value);
    }
    // Bytes left after 'E' mean the stream is not what it claims to be.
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
    const files::HelperRun run = files::runHelper(helper, path, {options.memoryMb, options.cpuSeconds, options.timeoutMs});
    // The outcomes without a normal end are dealt with first, because the exit code means
    // something only for a helper that ran to its end.
    if (run.outcome == files::HelperRun::Outcome::NotStarted)
        throw OfficeError(QStringLiteral("The .xls reader \"%1\" cannot be started for \"%2\": %3")
                              .arg(helper, path, run.error));
    if (run.outcome == files::HelperRun::Outcome::TimedOut)
        throw OfficeError(QStringLiteral("Reading the .xls workbook \"%1\" took too long and was stopped").arg(path));
    const QString why = QString::fromLocal8Bit(run.err).trimmed();
    if (run.outcome == files::HelperRun::Outcome::Crashed)
        throw OfficeError(QStringLiteral("The .xls workbook \"%1\" is damaged: its reader stopped on it").arg(path));
    switch (run.exitCode) {
    case xls::DumpOk: return limits::readGuarded(path, [&] { return workbookFromXlsStream(run.out, path); });
    case xls::DumpNotXls: throw OfficeError(QStringLiteral("The file \"%1\" is not an .xls workbook").arg(path));
    case xls::DumpDamaged:
        throw OfficeError(QStringLiteral("The .xls workbook \"%1\" cannot be read (%2)").arg(path, why));
    case xls::DumpNoMemory:
        throw OfficeError(QStringLiteral("The .xls workbook \"%1\" needs more memory than it may have").arg(path));
    case xls::DumpTooLarge:
        throw OfficeError(QStringLiteral("The .xls workbook \"%1\" holds more than %2 cells").arg(path).arg(xls::kMaxDumpCells));
    default:
        // trimmed() drops the space left at the end when the helper wrote no message.
        throw OfficeError(QStringLiteral("The .xls reader failed on \"%1\" (exit code %2) %3")
                              .arg(path).arg(run.exitCode).arg(why).trimmed());
    }
}

}  // namespace vx::office
