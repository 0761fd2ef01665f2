/*
 * Builds workbooks and text documents in memory, saves them in the reports folder and hands the
 * saved file to the desktop. A workbook is created or loaded into a SheetBook, InsertSheetInDoc
 * claims and names its sheets, SheetSetCell fills them, and LeaveWorkbookOpen writes the file.
 * SheetsCount in the context remembers between calls how many sheets are taken, so it has to be
 * reset for each new workbook. Sheet numbers count from 1, columns and rows from 0. Some steps
 * report a failure through the context's callbacks and return, others throw OfficeError, so
 * callers must know which kind they call.
 */
#include "common/office/office_output.h"

#include "common/helpers.h"
#include "common/stored_holds.h"
#include "common/value_text.h"
#include "platform/db/db_types.h"
#include "platform/files/atomic_file.h"
#include "platform/office/document_io.h"
#include "platform/office/office_error.h"
#include "platform/office/result_output.h"
#include "platform/office/workbook_io.h"
#include "platform/vb/vb_number.h"
#include "platform/system/system_services.h"

#include <QDir>
#include <QFileInfo>
#include <set>

namespace vx::common {

using vx::office::OfficeError;

namespace {

// An error with the number the automation run time would have given it.
struct NumberedError {
    // Thrown and caught within InsertSheetInDoc. It has no base class, so a handler for
    // std::exception would not catch it.
    int number;
    QString text;
};

constexpr int kErrSubscript = 9;          // a sheet number outside the workbook
// The limits of an xlsx worksheet. Columns and rows count from 0 here, so the last ones accepted
// are 16383 and 1048575.
constexpr int kMaxCellText = 32767;
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

// For steps that cannot go on without a workbook; findSheet is the quiet counterpart that answers
// null.
vx::office::Workbook& workbookOf(SheetBook& book)
{
    if (!book.isOpen())
        throw OfficeError(QStringLiteral("No workbook is open"));
    return *book.workbook;
}

vx::office::Sheet* findSheet(SheetBook& book, int sheetNumber)
{
    if (!book.isOpen() || sheetNumber < 1 || sheetNumber > book.workbook->sheetCount())
        return nullptr;
    return &book.workbook->sheet(sheetNumber - 1);
}

// The Config file of a template, the kind's own format first.
QString configFile(const OfficeContext& ctx, const QString& name, const QString& microsoftExt, const QString& odfExt)
{
    const QDir config(QDir(ctx.programFolder).filePath(QStringLiteral("Config")));
    // The other format is only a fallback: with a Microsoft kind and just the ODF file in Config,
    // that file is used. An empty result means that neither exists.
    const QStringList order = usesMicrosoftFormats(ctx) ? QStringList{microsoftExt, odfExt} : QStringList{odfExt, microsoftExt};
    for (const QString& ext : order) {
        const QString path = config.filePath(name + ext);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

vx::office::ResultPlace resultPlace(const OfficeContext& ctx)
{
    // Saved here; opened by openForUser, so that a file no application
    // takes is still the user's result.
    return {ctx.reportsFolder, false, nullptr};
}

// Opens a saved result with the desktop's application; when none opens it
// the user is told where the file is.
QString openForUser(const OfficeContext& ctx, const QString& path)
{
    // Announced before the opening is tried, since the file exists whether or not an application
    // takes it.
    if (ctx.resultWritten)
        ctx.resultWritten(path);
    if (!ctx.openResults || !ctx.opener)
        return path;
    // A throwing opener counts as one that did not open the file. Letting the exception out would
    // make the caller report a failed export although the result is saved.
    bool opened = false;
    try {
        opened = ctx.opener->open(path);
    } catch (...) {
    }
    if (!opened)
        TellResultNotOpened(ctx, path);
    return path;
}

// A result that could not be saved for want of room is a full disk, told
// as the databases' full disk is: once, by the command that made it, naming
// the file the user asked for (not the temporary one it was written under).
// The writer's own word decides; a failure without it counts as a full disk
// when not even a block is left.
template <class Leave>
QString leaveResult(const OfficeContext& ctx, const QString& baseName, const QString& extension, Leave leave)
{
    try {
        return leave();
    } catch (const OfficeError& e) {
        // The path is worked out again because the failed writer returned none; it serves the
        // check for room and the report.
        const QString path = vx::office::freeFilePath(ctx.reportsFolder, vx::office::safeFileBaseName(baseName), extension);
        if (e.noRoom() || vx::files::noRoomFor(path))
            vx::db::noteNoRoomFor(path);
        // The failure still reaches the caller; noting the full disk does not replace it.
        throw;
    }
}

}  // namespace

void TellResultNotOpened(const OfficeContext& ctx, const QString& path)
{
    // Both values go into one arg call, which replaces in a single pass, so a "%2" within a folder
    // name is left alone.
    if (ctx.showMessage)
        ctx.showMessage(QStringLiteral("The file was saved as\r\n%1\r\n\r\nNo application on this computer "
                                       "opened it: open it from that folder with a program that reads %2 files.")
                            .arg(QDir::toNativeSeparators(path), QFileInfo(path).suffix()));
}

bool usesMicrosoftFormats(const OfficeContext& ctx)
{
    // Kind 0 selects the ODF formats, any other value the Microsoft ones. Template order and file
    // extensions both follow from this.
    return ctx.CurOfficeKind != 0;
}

QString workbookExtension(const OfficeContext& ctx)
{
    return usesMicrosoftFormats(ctx) ? QStringLiteral(".xlsx") : QStringLiteral(".ods");
}

QString documentExtension(const OfficeContext& ctx)
{
    return usesMicrosoftFormats(ctx) ? QStringLiteral(".docx") : QStringLiteral(".odt");
}

// Opens the Reports template, or a blank workbook when useTemplate is 0 or no template file is
// found. An OfficeError is shown and not passed on, and the book then keeps what it held before,
// so callers should pass an empty book and test isOpen afterwards.
void SheetOpenTemplate(OfficeContext& ctx, SheetBook& book, int16_t useTemplate)
{
    try {
        const QString tpl = configFile(ctx, QStringLiteral("Reports"), QStringLiteral(".xlsx"), QStringLiteral(".ods"));
        auto wb = std::make_shared<vx::office::Workbook>();
        if (!tpl.isEmpty() && useTemplate != 0) {
            *wb = vx::office::loadWorkbook(tpl);
        } else {
            // The suite's new workbook (three sheets), then one more sheet
            // added before the active first one.
            for (int i = 0; i < 3; ++i)
                wb->appendSheet(wb->freeSheetName());
            wb->insertSheet(0, wb->freeSheetName());
        }
        // The template stays untouched: the result is saved elsewhere.
        book.workbook = std::move(wb);
        book.path.clear();
    } catch (const OfficeError& e) {
        if (ctx.showMessage)
            ctx.showMessage(QString::number(kErrOfficeOperation) + QStringLiteral(" - ") + e.text());
    }
}

// Unlike SheetOpenTemplate this throws, and it does so before either book is changed. Afterwards
// book and document share one workbook, so a change made through one is seen through the other.
void SheetOpen(OfficeContext& ctx, SheetBook& book, const QString& path, SheetBook& document)
{
    auto wb = std::make_shared<vx::office::Workbook>(vx::office::loadWorkbook(path, ctx.legacyCodePage));
    if (wb->sheetCount() < 1)
        throw OfficeError(QStringLiteral("The workbook \"%1\" has no worksheet").arg(path));
    book.workbook = wb;
    book.path = path;
    document = book;
}

QString CleanSheetName(const QString& name)
{
    // Only blanks are trimmed, as the run time's Trim does.
    QString s = name;
    while (s.startsWith(QLatin1Char(' ')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    s.replace(QLatin1Char('-'), QLatin1Char('_'));
    s.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Two passes bring a run of up to four underscores down to one: "A - B" becomes "A___B", then
    // "A__B", then "A_B".
    s.replace(QStringLiteral("__"), QStringLiteral("_"));
    s.replace(QStringLiteral("__"), QStringLiteral("_"));
    return s;
}

// Claims a sheet, renames it and returns its number from 1, or 0 when none could be claimed.
// Errors are logged and not thrown. The caller's name is replaced by the cleaned one even when the
// claim fails.
int16_t InsertSheetInDoc(OfficeContext& ctx, SheetBook& book, QString& name, const QString& templateSheetName)
{
    name = CleanSheetName(name);
    int16_t result = 0;
    try {
        if (!book.isOpen())
            throw NumberedError{kErrObjectNotSet, QStringLiteral("Object variable not set: no workbook is open")};
        vx::office::Workbook& wb = *book.workbook;
        const int count = wb.sheetCount();
        // A sheet with the template's name is preferred: it is renamed in place, not copied.
        const int found = wb.indexOf(templateSheetName);
        int index;
        if (found >= 0) {
            // Every sheet of the workbook now counts as taken.
            index = found;
            ctx.SheetsCount = int16_t(count);
            result = int16_t(found + 1);
        } else if (ctx.SheetsCount < 0) {
            throw NumberedError{kErrSubscript, QStringLiteral("Subscript out of range: the workbook has no sheet %1")
                                                   .arg(ctx.SheetsCount + 1)};
        } else if (ctx.SheetsCount < count) {
            // The next untaken sheet. With the counter at 0 in a workbook of four, index 0 is
            // renamed, the counter becomes 1 and 1 is returned.
            index = ctx.SheetsCount;
            ctx.SheetsCount = int16_t(ctx.SheetsCount + 1);
            result = ctx.SheetsCount;
        } else {
            // Only a counter equal to the number of sheets gets past this. With 4 taken of 4, a
            // sheet is inserted at index 4, the counter and the result become 5, and index 4 is
            // renamed.
            if (ctx.SheetsCount < 1 || ctx.SheetsCount > count)
                throw NumberedError{kErrSubscript, QStringLiteral("Subscript out of range: the workbook has no sheet %1")
                                                       .arg(ctx.SheetsCount)};
            wb.insertSheet(ctx.SheetsCount, wb.freeSheetName());
            ctx.SheetsCount = int16_t(wb.sheetCount());
            result = ctx.SheetsCount;
            index = result - 1;
        }
        wb.renameSheet(index, name);
    } catch (const NumberedError& e) {
        if (ctx.logError)
            ctx.logError(QString::number(e.number) + QStringLiteral("Error InsertSheetInDoc - ") + e.text, 0);
    } catch (const OfficeError& e) {
        if (ctx.logError)
            ctx.logError(QString::number(kErrOfficeOperation) + QStringLiteral("Error InsertSheetInDoc - ") + e.text(), 0);
    }
    return result;
}

// Writes one value, or a comment when comment is set and the value is text. The caller's value may
// be changed on the way, so a variable used again afterwards can differ from what was passed.
void SheetSetCell(OfficeContext& ctx, SheetBook& book, int16_t sheetNumber, int32_t column, int32_t row,
                  QVariant& value, bool fit, bool comment)
{
    Q_UNUSED(ctx);
    // Nothing and empty text both become a single blank, so such a cell is written as text and not
    // left out. It happens before the checks, so the caller's variable changes even when no cell
    // is written.
    if (!value.isValid() || (isText(value) && value.toString().isEmpty()))
        value = QStringLiteral(" ");
    vx::office::Sheet* ws = findSheet(book, sheetNumber);
    if (!ws || column < 0 || row < 0 || column >= kMaxColumns || row >= kMaxRows)
        return;   // each failing step is skipped, and every step needs the cell
    if (isText(value)) {
        const QString text = exportedCellText(value.toString());
        value = text;
        if (comment) {
            vx::office::Cell& cell = ws->cell(row, column);
            // A cell that already has a comment keeps its text (adding a
            // second one fails) but still takes the new height.
            if (!cell.hasComment) {
                cell.hasComment = true;
                cell.comment = text;
            }
            // One line more than there are line feeds, plus three spare, at 10 each: a text with
            // two line feeds gets (1 + 2 + 3) * 10 = 60.
            cell.commentHeight = (1 + text.count(QLatin1Char('\n')) + 3) * 10;
        } else if (text.size() <= kMaxCellText) {
            ws->cell(row, column).value = text;
        }
    } else if (value.typeId() == QMetaType::Nullptr) {
        // A null pointer value empties a cell that exists. findCell is used because cell would be
        // the call that makes one, and a comment on the cell stays.
        if (vx::office::Cell* c = const_cast<vx::office::Cell*>(ws->findCell(row, column)))
            c->value = QVariant();
    } else if (value.typeId() == QMetaType::Bool || value.typeId() == QMetaType::QDateTime
               || value.typeId() == QMetaType::QDate) {
        ws->cell(row, column).value = value;
    } else {
        // A value that does not convert to a number leaves the cell untouched.
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok)
            ws->cell(row, column).value = d;
    }
    if (fit)
        ws->setOptimalWidth(column);
}

void SheetAutoFit(OfficeContext& ctx, SheetBook& book, int16_t sheetNumber, int32_t lastColumn)
{
    Q_UNUSED(ctx);
    Q_UNUSED(lastColumn);
    vx::office::Workbook& wb = workbookOf(book);
    vx::office::Sheet& ws = wb.sheet(sheetNumber - 1);
    // The width is set once for each column that holds a value, however many rows use it. Columns
    // with nothing but comments are passed over, and lastColumn has no influence.
    std::set<int> used;
    for (const auto& [key, cell] : ws.cells())
        if (!cell.value.isNull())
            used.insert(key.second);
    for (int c : used)
        ws.setOptimalWidth(c);
}

// Reads without creating anything: a sheet or cell that does not exist gives an invalid value, or
// an empty text when the comment is asked for.
QVariant SheetGetCell(OfficeContext& ctx, SheetBook& book, int16_t sheetNumber, int32_t column, int32_t row,
                      bool comment)
{
    Q_UNUSED(ctx);
    const vx::office::Sheet* ws = findSheet(book, sheetNumber);
    const vx::office::Cell* cell = ws && column >= 0 && row >= 0 ? ws->findCell(row, column) : nullptr;
    if (comment) {
        QString text;
        if (cell && cell->hasComment) {
            text = cell->comment;
            // Reduced to plain line feeds first, because the next step would otherwise turn an
            // existing CR LF into CR CR LF.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        }
        return text;
    }
    return cell ? cell->value : QVariant();
}

void SheetDeleteSheets(OfficeContext& ctx, SheetBook& book, const QString& keepList)
{
    Q_UNUSED(ctx);
    vx::office::Workbook& wb = workbookOf(book);
    // Runs from the last sheet down, so that removing one does not shift the numbers still to be
    // tested. With four sheets and ";1;3;", sheet 4 goes and then sheet 2. The list needs a
    // semicolon at both ends, which also keeps 1 from matching within 10.
    for (int i = wb.sheetCount(); i >= 1; --i)
        if (!keepList.contains(QLatin1Char(';') + QString::number(i) + QLatin1Char(';')))
            wb.removeSheet(i - 1);
}

// Saves the workbook under a name made from baseName and returns the path, also when no
// application opened the file. A failed save throws.
QString LeaveWorkbookOpen(OfficeContext& ctx, const SheetBook& book, const QString& baseName)
{
    if (!book.isOpen())
        throw OfficeError(QStringLiteral("No workbook is open"));
    // The time and the separator belong to the workbook that is written, so they are set before
    // the save. Without a clock in the context the creation time stays as it was.
    if (ctx.now)
        book.workbook->created = ctx.now();
    // The cells a reader takes as shown read as the user writes numbers.
    book.workbook->decimalSeparator = vx::vb::decimalSeparator();
    const QString extension = workbookExtension(ctx);
    return openForUser(ctx, leaveResult(ctx, baseName, extension, [&] {
                           return vx::office::leaveWorkbookForUser(*book.workbook, resultPlace(ctx), baseName, extension);
                       }));
}

OfficeDocument NewOfficeDocument()
{
    return {std::make_shared<vx::office::Document>()};
}

void DocInsertText(OfficeDocument& doc, const QString& text, int16_t paragraphsBack)
{
    if (!doc.isOpen())
        throw OfficeError(QStringLiteral("No document is open"));
    doc.document->insertText(text, paragraphsBack);
}

// The column comes first here, as in the sheet functions, while the table takes the row first.
void DocTableCellText(vx::office::DocTable& table, int32_t column, int32_t row, const QString& text)
{
    table.appendToCell(row, column, text);
}

// Lets go of this book's hold without saving. A second book filled by SheetOpen still has the
// workbook.
void DocClose(SheetBook& book)
{
    book.workbook.reset();
    book.path.clear();
}

void DocClose(OfficeDocument& doc)
{
    doc.document.reset();
}

// No template file gives an empty optional, which the caller can answer with a document of its
// own; a file that exists but cannot be loaded is not caught here.
std::optional<vx::office::Document> LoadDocumentTemplate(const OfficeContext& ctx, const QString& name)
{
    const QString path = configFile(ctx, name, QStringLiteral(".docx"), QStringLiteral(".odt"));
    if (path.isEmpty())
        return std::nullopt;
    return vx::office::loadDocument(path);
}

// The counterpart of LeaveWorkbookOpen for text documents, with the same save, full-disk report
// and opening, but no decimal separator to set.
QString LeaveDocumentOpen(OfficeContext& ctx, const OfficeDocument& doc, const QString& baseName)
{
    if (!doc.isOpen())
        throw OfficeError(QStringLiteral("No document is open"));
    if (ctx.now)
        doc.document->created = ctx.now();
    const QString extension = documentExtension(ctx);
    return openForUser(ctx, leaveResult(ctx, baseName, extension, [&] {
                           return vx::office::leaveDocumentForUser(*doc.document, resultPlace(ctx), baseName, extension);
                       }));
}

}  // namespace vx::common
