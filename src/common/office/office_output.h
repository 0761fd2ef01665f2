#pragma once
// The office-output operations the report writers and importers call, under
// their long-standing names. Whichever office kind is chosen, the content is
// built the same way in memory; the kind only picks the file format at the
// end (.xlsx/.docx for the Microsoft kind, .ods/.odt for OpenOffice/LibreOffice).

#include "platform/office/document.h"
#include "platform/office/workbook.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vx::sys {
class DesktopOpener;
}

namespace vx::common {

// A workbook handle ("book"); empty until a workbook is opened.
struct SheetBook {
    std::shared_ptr<vx::office::Workbook> workbook;
    QString path;                 // the file it came from; empty for a new one
    bool isOpen() const { return workbook != nullptr; }
};

// A document handle; empty until a document is made.
struct OfficeDocument {
    std::shared_ptr<vx::office::Document> document;
    bool isOpen() const { return document != nullptr; }
};

// The office part of the program state, passed to every operation.
struct OfficeContext {
    // 0: OpenOffice/LibreOffice formats; any other value: Microsoft formats.
    int16_t CurOfficeKind = 1;
    // Holds Config/Reports.xlsx|.ods and the document templates.
    QString programFolder;
    // Finished files go here, each under a name of its own.
    QString reportsFolder;
    // False: finished files are saved but not opened (no settings key sets
    // it yet; the host decides). Tests leave opener unset.
    bool openResults = true;
    vx::sys::DesktopOpener* opener = nullptr;
    // Errors the operations log themselves, as (message, code): wire to LogMessage(message, "", code).
    std::function<void(const QString& message, int32_t code)> logError;
    // The code page of imported .csv files that are not UTF-8.
    QString legacyCodePage = QStringLiteral("windows-1251");
    // SheetOpenTemplate's message box (OK only), and the box of a finished
    // file that no application opened.
    std::function<void(const QString& message)> showMessage;
    // Every finished file, once it is in the reports folder (opened or not):
    // the host says where it went.
    std::function<void(const QString& path)> resultWritten;
    // The program's clock, for the creation time in a finished file's
    // properties; unset: the time of writing.
    std::function<QDateTime()> now;

    // The sheet pointer of the current report run and its workbook.
    int16_t SheetsCount = 0;
    SheetBook ReportBook;
};

// Error numbers the messages carry, as the automation run time numbered them.
constexpr int kErrObjectNotSet = 91;       // an unset book or document
constexpr int kErrOfficeOperation = 1004;  // the suite refused the operation

// True when the Microsoft formats are in use (any kind but 0).
bool usesMicrosoftFormats(const OfficeContext& ctx);
QString workbookExtension(const OfficeContext& ctx);   // ".xlsx" or ".ods"
QString documentExtension(const OfficeContext& ctx);   // ".docx" or ".odt"

// --- workbooks ---------------------------------------------------------------

// Opens Config/Reports (.xlsx or .ods, the kind's own first) when useTemplate
// is non-zero and the file exists; otherwise a new workbook of the three
// default sheets plus one added, as the Microsoft suite makes it. Errors go
// to showMessage as "<number> - <description>"; book stays unset then.
void SheetOpenTemplate(OfficeContext& ctx, SheetBook& book, int16_t useTemplate);

// Reads a workbook for an import (.xlsx, .ods, .csv or .xls, by contents).
// Throws vx::office::OfficeError; document is set to the same handle for DocClose.
void SheetOpen(OfficeContext& ctx, SheetBook& book, const QString& path, SheetBook& document);

// The name cleaning of InsertSheetInDoc: trimmed, "-" and blanks made "_",
// then "__" made "_" twice over.
QString CleanSheetName(const QString& name);

// Takes the template sheet by name, else the next sheet not yet taken, else
// a new sheet after the last taken; names it after the cleaned name (written
// back to name). Returns the 1-based sheet number; on an error it logs
// "<number>Error InsertSheetInDoc - <description>" (code 0) and returns the
// number already computed, or 0.
int16_t InsertSheetInDoc(OfficeContext& ctx, SheetBook& book, QString& name, const QString& templateSheetName);

// Columns and rows are 0-based and 32-bit: a report is not cut off at row
// 32,767. Sheet numbers are 1-based.
//
// Writes one cell. An empty text (or empty value) becomes " ", also in value.
// A text has CR LF made LF (also in value); with comment set it becomes the
// cell's comment, (lines + 3) x 10 points high, and the cell's value is left
// alone. Steps that fail are skipped silently.
void SheetSetCell(OfficeContext& ctx, SheetBook& book, int16_t sheetNumber, int32_t column, int32_t row,
                  QVariant& value, bool fit, bool comment);

// Fits every used column of the sheet; lastColumn is not needed for that.
// Throws vx::office::OfficeError for a missing sheet.
void SheetAutoFit(OfficeContext& ctx, SheetBook& book, int16_t sheetNumber, int32_t lastColumn);

// The cell's value (empty when none); with comment set, the comment's text
// with LF made CR LF (empty text when none). Failing steps are skipped.
QVariant SheetGetCell(OfficeContext& ctx, SheetBook& book, int16_t sheetNumber, int32_t column, int32_t row,
                      bool comment);

// Deletes, from the last sheet to the first, every sheet whose number does
// not stand as ";n;" in keepList. Throws vx::office::OfficeError (deleting
// the only remaining sheet is refused).
void SheetDeleteSheets(OfficeContext& ctx, SheetBook& book, const QString& keepList);

// Saves the workbook in the reports folder under a free name made from
// baseName and opens it for the user (unless turned off). Returns the path.
// Throws vx::office::OfficeError.
QString LeaveWorkbookOpen(OfficeContext& ctx, const SheetBook& book, const QString& baseName);

// --- documents ---------------------------------------------------------------

// A new empty document (the caller sets its margins).
OfficeDocument NewOfficeDocument();

// Puts text in place of the mark of paragraph (count - paragraphsBack): the
// end of the document for 0. Line ends are taken as the caller built them.
// Throws vx::office::OfficeError (an unset document, a paragraph that does not exist).
void DocInsertText(OfficeDocument& doc, const QString& text, int16_t paragraphsBack);

// Adds text after what the cell (0-based) holds, in the style "Table Contents".
// Throws vx::office::OfficeError for a cell outside the table.
void DocTableCellText(vx::office::DocTable& table, int32_t column, int32_t row, const QString& text);

// Closes without saving anything.
void DocClose(SheetBook& book);
void DocClose(OfficeDocument& doc);

// A document template of the Config folder (Offers, OffersEnd, OffersComp,
// OffersCompEnd, Scheme, SchemeEnd), the kind's own format first; nothing
// when neither file exists. Throws vx::office::OfficeError for a damaged file.
std::optional<vx::office::Document> LoadDocumentTemplate(const OfficeContext& ctx, const QString& name);

QString LeaveDocumentOpen(OfficeContext& ctx, const OfficeDocument& doc, const QString& baseName);

// The box of a finished file that no application opened (showMessage):
// where the file is and what to open it with. Also for an opener that
// learns of its failure only after it started.
void TellResultNotOpened(const OfficeContext& ctx, const QString& path);

}  // namespace vx::common
