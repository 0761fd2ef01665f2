#pragma once
// What the editing operations read of the windows around them and what they
// call outside the model, as plain objects and interfaces: the options
// panel's mode and chosen items, the tools palette's texts, the selection
// and view layer (the windows show this state; the operations read it), the
// standards application and add-on steps that fill new or freed elements,
// and the geometry. The operations never draw.

#include "model/model_log.h"
#include "model/modul_corners.h"
#include "model/working_table.h"

#include <QString>
#include <stdexcept>

namespace vx::model {

// The options panel's ModeTab.
enum : int16_t { ModeStandard = 0, ModePrototype = 1, ModeManual = 2 };

// The view layer of the drawing.
enum : int16_t { ViewConstruction = 0, ViewBlinds = 1, ViewMosquito = 2 };

struct EditContext {
    // Options panel (Eval_obj_Form).
    int16_t ModeTab = ModeStandard;
    QString DBCombo_Beam;
    QString DBCombo_Wing;
    QString DBCombo_Frame;
    QString DBCombo_Standart;
    QString DBCombo_Glazing;
    // Tools palette (Add_Obj_Form): the user's numbers, kept as typed.
    QString V_Beam_Text, Null_V_Beam_Text, H_Beam_Text, Null_H_Beam_Text;
    QString Multi_V_Beam_Text, Null_Multi_V_Beam_Text, Multi_h_Beam_Text, Null_Multi_h_Beam_Text;
    QString S_Wing_Text;
    // Drawing window.
    QString SelectedIds;  // "(5)(9)|(12)"
    int16_t ViewMode = ViewConstruction;
};

// The standards application and the add-on steps. Each implementation
// reports its own failures through the log and returns; one that throws is
// logged by the caller, which goes on. This base does nothing: it stands in
// until the standards, hardware and panel code provide theirs.
class StandardsFill {
public:
    virtual ~StandardsFill() = default;
    virtual void Eval_frame(Construction&, int32_t /*id*/, int16_t /*kind*/, int16_t /*mode*/) {}
    virtual void Eval_frame_p(Construction&, int32_t /*id*/, int16_t /*kind*/, int16_t /*flag*/) {}
    virtual void Eval_Cell(Construction&, int32_t /*id*/, int16_t /*mode*/) {}
    virtual void Eval_Cell_p(Construction&, int32_t /*id*/, int16_t /*mode*/) {}
    virtual void Eval_beam(Construction&, int32_t /*id*/, int16_t /*flag*/) {}
    virtual void Eval_beam_p(Construction&, int32_t /*id*/, int16_t /*flag*/) {}
    virtual void Paint(Construction&, int32_t /*id*/) {}
    virtual QString Standart_beam_id(int16_t /*kind*/) { return {}; }
    virtual QString Prototip_beam_id() { return {}; }
    virtual void Hardware_Apply(Construction&, int32_t /*wingId*/) {}
    virtual void ClearMosquBrother(Construction&, const QString& /*wingId*/, int16_t /*index*/) {}
    virtual void InitTreeViewAddElem(const Construction&) {}
};

// The module state an editing command changes besides the rows: the rows
// with IdCounter and CurNivel, ModulSize and ModulCorners, and the brother
// group counter of the module record (ModulInfo's Braders_index).
struct EditState {
    Construction c;
    ModuleShape shape;
    int16_t Braders_index = 0;
};

// The geometry the operations call. The implementation reads the module's
// shape from the state it is given. An exception from it fails the command;
// an element whose step failed is logged there and the command goes on.
class EditGeometry {
public:
    virtual ~EditGeometry() = default;
    virtual void Calc_From(EditState& s) = 0;
    virtual void Calc_Cell(EditState& s, int32_t id, bool quiet) = 0;
    virtual void Calc_beam(EditState& s, int32_t id) = 0;
    virtual void Calc_Frame(EditState& s, int32_t id) = 0;
    // Find_Profile of a beam code into the beam slot of ProfileRecs; its Dim_in.
    virtual double findBeamProfile(const QString& code) = 0;
    // Dim_in of the record the beam slot holds now.
    virtual double beamSlotDimIn() const = 0;
    // Around one command: what the geometry keeps between calls (its last
    // profiles, totals, failure count) goes back to how it was when the
    // command fails.
    virtual void beginCommand() {}
    virtual void rollbackCommand() {}
};

// A failed editing step: text is the whole log line (" Error Beam_V_Add:  - ...").
class EditError : public std::runtime_error {
public:
    explicit EditError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }
private:
    QString m_text;
};

}  // namespace vx::model
