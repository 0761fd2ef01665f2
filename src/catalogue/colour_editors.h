#pragma once
// Adm_Color_Group_Form: the colour types (ColorType) and the colours
// (Colors) of the catalogue, one list each in one window. Closing purges
// both tables in one transaction.

#include "catalogue/editor/editor_controller.h"

namespace vx::catalogue {

EditorDescriptor colourTypeDescriptor();
EditorDescriptor colourDescriptor();
std::unique_ptr<EditorController> makeColourTypeEditor(EditorServices services);
std::unique_ptr<EditorController> makeColourEditor(EditorServices services);

// The swatch of a new colour: light grey.
inline constexpr int kNewColour = 15790320;

}  // namespace vx::catalogue
