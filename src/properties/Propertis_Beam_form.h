#pragma once
// The beam property window: a thin view over BeamProperties. Every edit is
// written back into the model's node at once; OK and All ask the model.

#include "properties/beam_properties.h"
#include "properties/property_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vx::properties {

class Propertis_Beam_form : public PropertyForm {
public:
    explicit Propertis_Beam_form(BeamProperties& model, QWidget* parent = nullptr);

    // Refills the tree for the model's Selected_Beam_Id.
    void Load_Variables();

    QPlainTextEdit* TxtCorVal;
    QPlainTextEdit* TxtCorVal2;
    QLineEdit* TxtCorValSm;
    QComboBox* Combo2;
    QLabel* LabelAddAccessories;
    QLabel* Image1;

    BeamProperties& model() { return m_model; }

    bool hasUnsavedEdits() const override { return m_model.hasEdits(); }
    bool applyEdits() override;

protected:
    void nodeClicked(int index) override;
    void oneLineFocusLost() override;
    void rightButton() override;

private:
    void place();

    BeamProperties& m_model;
};

}  // namespace vx::properties
