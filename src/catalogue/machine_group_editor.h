#pragma once
// Group2_Form: the machine groups (Group2). A group names the saw or the
// machining line its profiles go to, and the link settings, as Machine_Keys
// in its variables text.

#include "catalogue/editor/editor_controller.h"

namespace vx::catalogue {

// The saw list: position 0 is no saw, 1 to 13 the machine codes.
const QStringList& cutMachines();
// The line list: position 0 is no line, 1 to 4 the codes 1001 to 1004.
const QStringList& assemblyLines();

EditorDescriptor machineGroupDescriptor();
std::unique_ptr<EditorController> makeMachineGroupEditor(EditorServices services);

// What the window does when the saw or the line list changes (CutMachines_Click,
// AssemblyLine_Click): the other list empties, a linked saw gets its
// default port settings.
void CutMachines_Click(EditorController& c);
void AssemblyLine_Click(EditorController& c);

// What of the saw link the window shows for the chosen saw: the frame
// (port and settings) for saws 1, 3 and 8, its two check boxes for 1 and 8.
struct SawLinkShown {
    bool frame = false;
    bool checks = false;
};
SawLinkShown sawLinkShown(const EditorController& c);

// CentMachineFolderCommand_Click: a folder chosen in the folder dialog
// replaces the job folder; a cancelled dialog leaves it.
void CentMachineFolderCommand_Click(EditorController& c);

// A serial settings text: speed, parity, data bits and stop bits.
bool isPortString(const QString& text);

}  // namespace vx::catalogue
