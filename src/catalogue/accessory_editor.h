#pragma once
// Table_Accessories_Form: the accessories of the catalogue, with the list
// sorted by Id or Name and a literal search by the start of the Id.

#include "catalogue/editor/editor_controller.h"

namespace vx::common {
struct SheetBook;
}

namespace vx::catalogue {

EditorDescriptor accessoryDescriptor();
std::unique_ptr<EditorController> makeAccessoryEditor(EditorServices services);

// Command_search_id_Click: picks the first row, in the list's order, whose
// Id begins with the Id box's text, without letter case and taken literally.
// False when none does (the shown row stays).
bool Command_search_id_Click(EditorController& c);
// Option1_Click: the list ordered by Id (and showing it) or by Name.
void Option1_Click(EditorController& c, bool byName);

// The rows a workbook import looked at, added and skipped (bad Ids).
struct WorkbookImportCounts {
    int32_t checked = 0, added = 0, skipped = 0;
};

// Command_import_from_xls_Click: asks for a workbook (.xlsx, .ods, .csv,
// .xls), reads Id, Catalog, Name and comment from the first sheet's columns
// A to D from row 2 down to the first empty Id, and adds the Ids the table
// does not hold yet, all in one transaction. A row whose Id the window's
// Save would refuse is skipped and reported with its row. The list is read
// again afterwards. False when nothing was written.
bool Command_import_from_xls_Click(EditorController& c, WorkbookImportCounts* counts = nullptr);
// Load_Accessories over a workbook already open.
bool Load_Accessories(EditorController& c, vx::common::SheetBook& book, WorkbookImportCounts* counts = nullptr);

// The first line of a colour price text that has "=" and no number after
// it (IF, ELSE and ENDIF lines aside), or the empty text.
QString badColourPriceLine(const QString& text);
// The accessory and profile windows' check of a colour text the user
// changed: false (refused at the box) when a line is no price.
bool checkColourLines(EditorController& c);

}  // namespace vx::catalogue
