#pragma once
// Reading and writing workbook files. Writers replace the target through a
// temporary file and a rename; readers throw OfficeError on anything that is
// not a readable workbook.

#include "platform/office/workbook.h"

#include <QString>

namespace vx::office {

enum class WorkbookFormat { Xlsx, Ods, Csv, Xls };

// The format a file's contents show (zip package kind, compound file);
// .csv by name. Throws OfficeError for an empty file and, marked as another
// kind, for anything else.
WorkbookFormat detectWorkbookFormat(const QString& path);
// The writable format a file name asks for (.xlsx or .ods); throws otherwise.
WorkbookFormat workbookFormatForName(const QString& path);

void writeXlsx(const Workbook& book, const QString& path);
void writeOds(const Workbook& book, const QString& path);
// By the name's extension.
void saveWorkbook(const Workbook& book, const QString& path);

Workbook readXlsx(const QString& path);
Workbook readOds(const QString& path);
// One sheet named after the file. The separator is the one of ";", "," and
// tab that the first line uses most. Text is UTF-8 (with or without a byte
// order mark) when it is valid UTF-8, else the legacy code page given.
// Cells stay texts: callers read numbers with the number rules. A file with
// no text is refused as empty, one with NUL bytes (no text at all) as of
// another kind, and one that ends inside a quoted field or a UTF-8
// character as cut short.
Workbook readCsv(const QString& path, const QString& legacyCodePage = QStringLiteral("windows-1251"));
// Legacy .xls through FreeXL: values only (FreeXL reads no comments or
// formats). FreeXL runs in a helper process under a time and memory limit;
// its crash, a time-out or memory running out is an OfficeError naming the file.
struct XlsReaderOptions {
    QString helper;            // empty: xlsReaderProgram()
    int timeoutMs = 60000;     // wall-clock time the helper may take
    int memoryMb = 1024;
    int cpuSeconds = 30;
};
Workbook readXls(const QString& path, const XlsReaderOptions& options = XlsReaderOptions());
// The helper: $VEXLAN_XLS_READER, else vexlan_xls_reader beside this
// program, else the one of the build this library comes from.
QString xlsReaderProgram();
// The helper's output as a workbook; throws OfficeError naming path.
Workbook workbookFromXlsStream(const QByteArray& stream, const QString& path);
// By the file's contents; a .csv that is not UTF-8 is read in legacyCodePage.
Workbook loadWorkbook(const QString& path, const QString& legacyCodePage = QStringLiteral("windows-1251"));

}  // namespace vx::office
