#pragma once
// The cell property window: a thin view over CellProperties.

#include "properties/cell_properties.h"
#include "properties/property_form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vx::properties {

class Propertis_Cell_form : public PropertyForm {
public:
    explicit Propertis_Cell_form(CellProperties& model, QWidget* parent = nullptr);

    void Load_Variables();
    CellProperties& model() { return m_model; }

    bool hasUnsavedEdits() const override { return m_model.hasEdits(); }
    bool applyEdits() override { return save(false); }
    // The last save was All (the selection stays), not OK.
    bool lastSaveWasAll() const { return m_lastSaveAll; }

    QLineEdit* TxtCorValSm;
    QPlainTextEdit* TxtCorVal;
    QPlainTextEdit* TxtCorVal2;
    QLabel* LabelAddAccessories;
    QPlainTextEdit* TextAddAcc;
    QWidget* F_obkov;
    QLabel* F_priceBy;
    QPlainTextEdit* F_Access;
    QLabel* LabelSillName;
    QLabel* Image1;

protected:
    void nodeClicked(int index) override;
    void oneLineFocusLost() override;
    void activated() override;

private:
    void place();
    // OK (all false) or All; false when refused or failed.
    bool save(bool all);

    CellProperties& m_model;
    bool m_lastSaveAll = false;
};

}  // namespace vx::properties
