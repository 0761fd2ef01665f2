#pragma once
// Table_Glasses: the glasses of the glazing database.

#include "catalogue/editor/editor_controller.h"

namespace vx::catalogue {

EditorDescriptor glassesDescriptor();
std::unique_ptr<EditorController> makeGlassesEditor(EditorServices services);

}  // namespace vx::catalogue
