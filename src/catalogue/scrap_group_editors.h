#pragma once
// The scrap-group windows: Adm_Brak_Group_Form over Brak_group of the
// catalogue and Adm_Brak_Group_Glass_Form over Brak_group of the glazing
// database. The Id is stored as typed, the allowance is a per cent number.

#include "catalogue/editor/editor_controller.h"

namespace vx::catalogue {

EditorDescriptor scrapGroupDescriptor(bool glazing);
std::unique_ptr<EditorController> makeScrapGroupEditor(bool glazing, EditorServices services);

}  // namespace vx::catalogue
