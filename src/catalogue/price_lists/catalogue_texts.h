#pragma once
// The catalogue texts workbook: the names and comments of fifteen catalogue
// and glazing tables out to a spreadsheet, one block per table under its
// title, and back. The import writes the comments of wing, frame and beam
// profiles and the names and comments of accessories, each row to the table
// of the block it stands in, up to ten rows in a row without an id, where the
// data end; what a row does not change is not written, so an unedited
// workbook changes nothing.

#include "catalogue/price_lists/price_lists.h"
#include "platform/office/workbook.h"

#include <QString>
#include <QStringList>

namespace vx::common {
struct OfficeContext;
}
namespace vx::db {
class Database;
}

namespace vx::catalogue::price_lists {

// The workbook of all fifteen blocks; glazing may be null (no glazing blocks).
vx::office::Workbook exportCatalogTxtWorkbook(vx::db::Database& catalog, vx::db::Database* glazing);
// Writes it in the office kind's format to the reports folder and opens it;
// returns the path. Throws OfficeError / DbError.
QString ExportCatalogTxt(vx::common::OfficeContext& office, vx::db::Database& catalog, vx::db::Database* glazing);

struct TextsImportResult {
    bool done = false;
    QString refusal;
    int rowsRead = 0;   // rows of the four imported blocks
    int changed = 0;
    int unchanged = 0;
    int skipped = 0;    // each one logged
    QStringList skips;
};

TextsImportResult importCatalogTexts(const vx::office::Workbook& book, const QString& source,
                                     const PriceListServices& services);
// Reads the file by its contents and imports it; failures are logged
// ("Error UpdateDBTexts:  - ...") and returned in refusal.
TextsImportResult UpdateDBTexts(const PriceListServices& services, const QString& path);

QString textsSummary(const TextsImportResult& result, const PriceListServices& services);

}  // namespace vx::catalogue::price_lists
