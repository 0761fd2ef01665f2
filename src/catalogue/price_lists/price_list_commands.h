#pragma once
// The Catalog menu's price list and texts commands, and the same flows for
// the substitution ids window's price buttons, over callbacks a test answers.

#include "catalogue/price_lists/catalogue_texts.h"
#include "catalogue/price_lists/price_lists.h"

#include <QString>
#include <functional>

namespace vx::common {
struct OfficeContext;
}
namespace vx::db {
class Database;
}

namespace vx::catalogue::price_lists {

struct PriceListCommandServices {
    PriceListServices prices;
    vx::common::OfficeContext* office = nullptr;
    vx::db::Database* glazing = nullptr;
    // The open-file dialog with a title; an empty name: cancelled.
    std::function<QString(const QString& title)> openFileName;
    // A message box with an OK button.
    std::function<void(const QString& message)> message;
    // The hourglass pointer.
    std::function<void(bool busy)> setBusy;
};

// Catalog > "Update Prices" (form "Main_form") or the substitution ids
// window's import button (form "ChangeID"): asks for the workbook, imports
// it and tells the counts, or why nothing was written. True when it ran to the end.
bool mnu_catalog_updatePrice_Click(PriceListCommandServices& s, const QString& form = QStringLiteral("Main_form"));
bool CommandImportPrices_Click(PriceListCommandServices& s);
// Catalog > "Export Prices" and the window's export button: the path written, empty after a logged failure.
QString mnu_expCatPrices_Click(PriceListCommandServices& s);
QString CommandExportPrices_Click(PriceListCommandServices& s);
// Catalog > "Export TXTs" and "Import Txt".
QString mnu_catalogue_ExtpotTxtS(PriceListCommandServices& s);
bool mnu_catalog_ImportTxt(PriceListCommandServices& s);

}  // namespace vx::catalogue::price_lists
