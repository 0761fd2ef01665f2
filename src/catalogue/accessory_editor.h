#pragma once
// Table_Accessories_Form: the accessories of the catalogue, with the list
// sorted by Id or Name and a literal search by the start of the Id.

#include "catalogue/editor/editor_controller.h"

namespace vx::catalogue {

EditorDescriptor accessoryDescriptor();
std::unique_ptr<EditorController> makeAccessoryEditor(EditorServices services);

// Command_search_id_Click: picks the first row, in the list's order, whose
// Id begins with the Id box's text, without letter case and taken literally.
// False when none does (the shown row stays).
bool Command_search_id_Click(EditorController& c);
// Option1_Click: the list ordered by Id (and showing it) or by Name.
void Option1_Click(EditorController& c, bool byName);

// The first line of a colour price text that has "=" and no number after
// it (IF, ELSE and ENDIF lines aside), or the empty text.
QString badColourPriceLine(const QString& text);

}  // namespace vx::catalogue
