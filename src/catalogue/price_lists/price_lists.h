#pragma once
// Catalogue prices out to a workbook and back. Two layouts:
// - colour columns (exportPrices / UpdatePrices): one row per profile or
//   accessory with its id, name, comment, unit and price, and one column per
//   colour key holding that colour's price;
// - colour rows (exportPricesByID / UpdatePricesByID): one row per record and
//   one more per colour line, its code "id(colour)", with the substitution id
//   and name reports print for it.
// Both end with a column "Table" naming the table of each row, since a frame
// and an accessory may share an id; a row without it is taken to the one
// table that holds its id, and refused when two do.
//
// The imports read .xlsx, .ods, .csv or .xls by their contents, need the
// right "Change DBase", and write everything, renames and the texts that
// follow a renamed accessory included, in one transaction. A blank price
// keeps the price; a row whose price is no number, whose id is found nowhere
// or whose new id breaks the id rule is skipped and logged. What a row does
// not change is not written, so an unedited workbook changes nothing: colour
// keys are matched without the blanks the export drops, texts as the export
// wrote their line ends, and a colour price as exported is left as it is.
// Each cell is compared with the line it was exported from: a colour column
// keeps its place whatever its key reads like ("Price", "ID"), a key holding
// parentheses or quotes comes back whole, and a key written twice has a row
// per line; an edited colour price is set where pricing reads it.

#include "platform/office/workbook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>

namespace vx::common {
struct OfficeContext;
}
namespace vx::db {
class Database;
}

namespace vx::catalogue::price_lists {

// What the imports need from the program.
struct PriceListServices {
    vx::db::Database* catalog = nullptr;
    bool mayChange = true;  // the right "Change DBase"
    // LogMessage(message, "", code, true).
    std::function<void(const QString& message, int32_t code)> log;
    // A language text; unset: the base texts.
    std::function<QString(const QString& form, int number)> langText;
    // The code page of a .csv that is not UTF-8.
    QString legacyCodePage = QStringLiteral("windows-1251");
    // Called after a commit that added colour types (the options panel lists them).
    std::function<void()> colourTypesAdded;
    // Called after the commit for each accessory given a new id: windows
    // that hold a copy of the kit texts follow it.
    std::function<void(const QString& oldId, const QString& newId)> accessoryRenamed;
};

struct PriceImportResult {
    bool done = false;      // read to the end and committed
    QString refusal;        // why nothing was written: right, file, header, database
    int rowsRead = 0;       // rows with an id
    int changed = 0;        // records written
    int unchanged = 0;      // records found with nothing to change
    int skipped = 0;        // rows skipped (each one logged)
    int renamed = 0;
    int colourTypesAdded = 0;
    QStringList skips;      // the logged skip messages
    QStringList warnings;   // standards that still name a renamed profile
};

// ---- colour prices ----

// Text with key's line "key=value" set (moved to the end) or removed when
// value is blank. Tabs are dropped, and doubled line breaks closed up.
QString SetColorPrice(const QString& key, const QString& value, const QString& text);
// A number is written with the system's decimal separator.
QString SetColorPrice(const QString& key, double value, const QString& text);
// The value of key's first line (exact key, as SetColorPrice finds it);
// false when the text has no such line.
bool colorPriceOf(const QString& text, const QString& key, QString* value);

// ---- exports ----

vx::office::Workbook exportPricesWorkbook(vx::db::Database& catalog);
vx::office::Workbook exportPricesByIDWorkbook(vx::db::Database& catalog);
// Write the workbook in the office kind's format to the reports folder and
// open it for the user; return the file's path. Throw OfficeError / DbError.
QString exportPrices(vx::common::OfficeContext& office, vx::db::Database& catalog);
QString exportPricesByID(vx::common::OfficeContext& office, vx::db::Database& catalog);

// ---- imports ----

enum class PriceLayout { ColourColumns, ColourRows };

// Imports a workbook already read; source names it in messages.
PriceImportResult importPriceWorkbook(const vx::office::Workbook& book, const QString& source, PriceLayout layout,
                                      const PriceListServices& services);
// Read the file (by its contents) and import it. Every failure is logged
// ("Error UpdatePrices: - ...") and returned in refusal; nothing throws.
PriceImportResult UpdatePrices(const PriceListServices& services, const QString& path);
PriceImportResult UpdatePricesByID(const PriceListServices& services, const QString& path);

// "Rows read: n, changed: n, ..." for the completion message.
QString importSummary(const PriceImportResult& result, const PriceListServices& services);

}  // namespace vx::catalogue::price_lists
