#pragma once
// The three profile windows Table_Frame_Form, Table_Win_Form and
// Table_Beam_Form: one descriptor each and the profile Save's checks (Id
// rule, one Id across Frame, wing and Beam, currency), the machine group
// kept as the Group2 key of Variables, and the cached profile emptied.

#include "catalogue/editor/editor_controller.h"

namespace vx::catalogue {

enum class ProfileKind { Frame, Wing, Beam };

EditorDescriptor profileDescriptor(ProfileKind kind);
// Sets the profile window's own steps on a controller made from profileDescriptor(kind).
void installProfileSteps(EditorController& c, ProfileKind kind);
std::unique_ptr<EditorController> makeProfileEditor(ProfileKind kind, EditorServices services);

// ComOpen_Click: a file chosen in the Help folder beside the catalogue
// goes into the help box by its bare name; titleText is the dialog's title.
void ComOpen_Click(EditorController& c, int titleText);
// Command1_Click of the profile and accessory windows: the stored help
// picture of the shown row (a newly chosen one only after Save).
void showHelpPicture(EditorController& c);
int helpDialogTitle(ProfileKind kind);

// The box of the machine group, kept in Variables.
inline constexpr const char* kMachineGroupBox = "DBCombo4";

}  // namespace vx::catalogue
