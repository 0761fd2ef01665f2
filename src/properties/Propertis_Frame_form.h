#pragma once
// The frame property window: a thin view over FrameProperties. Every edit
// is written back into the model's node at once; OK and All ask the model.

#include "properties/frame_properties.h"
#include "properties/property_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vx::properties {

class CornerSketchPanel;
class HandleSketchPanel;

class Propertis_Frame_form : public PropertyForm {
public:
    explicit Propertis_Frame_form(FrameProperties& model, QWidget* parent = nullptr);

    // Refills the tree for the model's Selected_Frame_Id.
    void Load_Variables();

    QPlainTextEdit* TxtCorVal;
    QPlainTextEdit* TxtCorVal2;
    QLineEdit* TxtCorValSm;
    QComboBox* Combo1;
    QComboBox* Combo2;
    QComboBox* ImageCombo1;
    QComboBox* Hardware_Color;
    QLabel* LabelAddAccessories;
    QWidget* F_obkov;
    QLabel* F_Diapazon;
    QPlainTextEdit* F_Access;
    QPlainTextEdit* TextAddAcc;
    QLabel* LabelSillName;
    QLabel* Image1;
    HandleSketchPanel* Frame2;
    CornerSketchPanel* FrameU;

    FrameProperties& model() { return m_model; }

    // An OK that stored and recalculated leaves nothing selected (All keeps
    // the selection it wrote into): the drawing empties its selection here.
    std::function<void()> selectionEmptied;

    bool hasUnsavedEdits() const override { return m_model.hasEdits(); }
    bool applyEdits() override { return save(false); }

protected:
    void nodeClicked(int index) override;
    void oneLineFocusLost() override;
    void rightButton() override;
    void activated() override;

private:
    void place();
    bool save(bool all);

    FrameProperties& m_model;
};

}  // namespace vx::properties
