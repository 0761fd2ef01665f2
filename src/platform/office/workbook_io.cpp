/*
 * Picks the reader or writer for a workbook path and holds the CSV reader. Loading judges a file
 * by its first bytes, and for a zip package by the parts inside, while saving goes by the
 * extension alone. loadWorkbook hands the detected format to readXlsx, readOds, readXls or
 * readCsv. For CSV, decodeText settles the encoding of the whole file first, then readCsvFile
 * guesses the separator and splits the text into the cells of one sheet.
 */
#include "platform/office/workbook_io.h"

#include "platform/office/office_error.h"
#include "platform/office/read_limits.h"
#include "platform/office/zip_package.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace vx::office {

// The signature is tested before the name, so a zip package renamed to .csv is still opened as a
// package. A zip that is neither kind of workbook falls through to the final throw and is not
// tried as CSV.
WorkbookFormat detectWorkbookFormat(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile())
        throw OfficeError(QStringLiteral("The file \"%1\" does not exist").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw OfficeError(QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, f.errorString()));
    if (f.size() == 0)
        throw OfficeError(QStringLiteral("The file \"%1\" is empty").arg(path));
    // A file shorter than 8 bytes gives a shorter head, which fails the signature tests and leaves
    // the .csv suffix to decide.
    const QByteArray head = f.read(8);
    f.close();
    if (head.startsWith("PK\x03\x04")) {
        ZipReader zip(path);
        if (zip.contains(QStringLiteral("xl/workbook.xml")))
            return WorkbookFormat::Xlsx;
        if (zip.contains(QStringLiteral("mimetype"))
            && zip.read(QStringLiteral("mimetype")).trimmed() == "application/vnd.oasis.opendocument.spreadsheet")
            return WorkbookFormat::Ods;
    } else if (head == QByteArray::fromHex("D0CF11E0A1B11AE1")) {
        // This signature belongs to compound files in general, not just to workbooks; readXls has
        // its own error for a file that turns out to be something else.
        return WorkbookFormat::Xls;
    } else if (QFileInfo(path).suffix().toLower() == QLatin1String("csv")) {
        // A text of another name (a supplier list, a command file) is no workbook.
        return WorkbookFormat::Csv;
    }
    throw OfficeError::ofAnotherKind(QStringLiteral("The file \"%1\" is not a workbook").arg(path));
}

// Csv and Xls are never returned, because there is no writer for them. Only the last suffix
// counts, in any case: "list.v2.XLSX" gives Xlsx.
WorkbookFormat workbookFormatForName(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("xlsx"))
        return WorkbookFormat::Xlsx;
    if (ext == QLatin1String("ods"))
        return WorkbookFormat::Ods;
    throw OfficeError(QStringLiteral("A workbook is saved as .xlsx or .ods, not \"%1\"").arg(path));
}

// The name is checked before a writer runs, so an unsupported extension throws before the target
// is touched.
void saveWorkbook(const Workbook& book, const QString& path)
{
    if (workbookFormatForName(path) == WorkbookFormat::Xlsx)
        writeXlsx(book, path);
    else
        writeOds(book, path);
}

Workbook loadWorkbook(const QString& path, const QString& legacyCodePage)
{
    // Detection may open the zip package, so it gets a guard of its own, ahead of the one the
    // chosen reader sets up.
    const WorkbookFormat format = limits::readGuarded(path, [&] { return detectWorkbookFormat(path); });
    switch (format) {
    case WorkbookFormat::Xlsx: return readXlsx(path);
    case WorkbookFormat::Ods: return readOds(path);
    case WorkbookFormat::Xls: return readXls(path);
    case WorkbookFormat::Csv: break;
    }
    return readCsv(path, legacyCodePage);
}

// --- CSV ------------------------------------------------------------------

static bool validUtf8(QByteArrayView bytes)
{
    // Stateless makes an incomplete character at the end count as an error; otherwise the decoder
    // would hold it back, waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);  // decoding happens on the conversion
    return !utf8.hasError();
}

// Valid UTF-8 but for a character whose last bytes are missing at the end:
// a file cut short, not one in the legacy code page.
static bool endsInsideUtf8Character(const QByteArray& bytes)
{
    // Steps back over continuation bytes (10xxxxxx), three at most since a UTF-8 character has up
    // to four bytes. For a file ending in E2 82 it stops at E2, which announces 3 bytes where 2
    // are left.
    qsizetype lead = bytes.size() - 1;
    while (lead >= 0 && bytes.size() - lead < 4 && (quint8(bytes[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead < 0)
        return false;
    const quint8 b = quint8(bytes[lead]);
    const qsizetype length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    // The part before the last character must be valid by itself. Without that test, legacy text
    // whose last byte looks like a UTF-8 lead byte would be reported as cut short.
    return length > bytes.size() - lead && validUtf8(QByteArrayView(bytes).first(lead));
}

static QString decodeText(const QString& path, const QByteArray& bytes, const QString& legacyCodePage)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Must come before the NUL test: plain letters in UTF-16 have a zero byte each, such as 41 00
    // for "A".
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom);
        return dec.decode(bytes);
    }
    // No text file holds a NUL byte: this is a picture, a program, a package.
    if (bytes.contains('\0'))
        throw OfficeError::ofAnotherKind(QStringLiteral("The file \"%1\" is not a workbook").arg(path));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    if (endsInsideUtf8Character(bytes))
        throw OfficeError(QStringLiteral("The file \"%1\" is cut short: it ends inside a character").arg(path));
    // Which names are known depends on the Qt build. Latin-1 is the fallback because it maps every
    // byte to a character and so cannot fail.
    QStringDecoder legacy(legacyCodePage.toUtf8().constData());
    if (!legacy.isValid())
        return QString::fromLatin1(bytes);
    return legacy.decode(bytes);
}

static Workbook readCsvFile(const QString& path, const QString& legacyCodePage)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw OfficeError(QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, f.errorString()));
    // Checked before readAll(), so an oversized file is never loaded into memory.
    if (f.size() > limits::kMaxPackageBytes)
        throw OfficeError(QStringLiteral("The file \"%1\" is larger than %2 MB").arg(path).arg(limits::kMaxPackageBytes >> 20));
    const QString text = decodeText(path, f.readAll(), legacyCodePage);
    if (text.trimmed().isEmpty())
        throw OfficeError(QStringLiteral("The file \"%1\" is empty").arg(path));
    limits::CellBudget cells;

    // The separator the first line uses most (outside quotes).
    QChar sep = QLatin1Char(',');
    {
        int semi = 0, comma = 0, tab = 0;
        bool quoted = false;
        for (QChar ch : text) {
            // A doubled quote flips the flag twice and leaves it as it was, so escaped quotes need
            // no special case here.
            if (ch == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')))
                break;
            else if (!quoted)
                semi += ch == QLatin1Char(';'), comma += ch == QLatin1Char(','), tab += ch == QLatin1Char('\t');
        }
        // Comma wins its ties and semicolon beats tab on equal counts. A first line "a;b;c,d" has
        // 2 semicolons and 1 comma, so ";" is used; "a;b,c" is a tie and stays with ",".
        if (semi > comma && semi >= tab)
            sep = QLatin1Char(';');
        else if (tab > comma && tab > semi)
            sep = QLatin1Char('\t');
    }

    Workbook book;
    QString name = QFileInfo(path).completeBaseName().left(31);
    try {
        // A file name may hold characters a sheet name may not; the fallback name keeps that from
        // failing the whole load.
        book.checkSheetName(name);
    } catch (const OfficeError&) {
        name = QStringLiteral("Sheet1");
    }
    Sheet& sheet = book.appendSheet(name);
    int row = 0, col = 0;
    QString field;
    // wasQuoted remembers that a field was opened by a quote, so "" is stored as an empty text
    // while a bare empty field is not stored. any tells whether characters followed the last line
    // break: a last line without a break still gets its field ended, and a closing break adds no
    // extra row.
    bool quoted = false, wasQuoted = false, any = false;
    auto endField = [&] {
        if (col >= limits::kMaxColumns || row >= limits::kMaxRows)
            throw OfficeError(QStringLiteral("The file \"%1\" has more than %2 columns or %3 rows")
                                  .arg(path).arg(limits::kMaxColumns).arg(limits::kMaxRows));
        // Empty fields cost nothing from the budget, but the column still advances below.
        if (!field.isEmpty() || wasQuoted) {
            cells.take();
            sheet.setValue(row, col, field);
        }
        field.clear();
        wasQuoted = false;
        ++col;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        any = true;
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                // Inside quotes, two quotes stand for one: "a""b" yields a"b. The second is
                // skipped so that it does not close the field.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"') && field.isEmpty()) {
            // A quote opens a quoted field when nothing has been collected yet; in 5" pipe it is
            // an ordinary character.
            quoted = wasQuoted = true;
        } else if (ch == sep) {
            endField();
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // CR LF counts as one line break; a lone CR or LF is a break as well.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endField();
            ++row;
            col = 0;
            any = false;
        } else {
            field += ch;
        }
    }
    if (quoted)
        throw OfficeError(QStringLiteral("The file \"%1\" is cut short: it ends inside a quoted field").arg(path));
    if (any)
        endField();
    return book;
}

Workbook readCsv(const QString& path, const QString& legacyCodePage)
{
    return limits::readGuarded(path, [&] { return readCsvFile(path, legacyCodePage); });
}

}  // namespace vx::office
