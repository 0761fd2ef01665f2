#pragma once
// The beam property window: a thin view over BeamProperties. Every edit is
// written back into the model's node at once; OK and All ask the model.

#include "properties/beam_properties.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::properties {

class Propertis_Beam_form : public QWidget {
public:
    explicit Propertis_Beam_form(BeamProperties& model, QWidget* parent = nullptr);

    // Refills the tree for the model's Selected_Beam_Id.
    void Load_Variables();

    // A refusal or failure the user must read; unset: a message box.
    std::function<void(const QString&)> showMessage;
    // After a save that changed rows (the drawing redraws).
    std::function<void()> saved;
    // Pops up a menu and returns the chosen item's name ("" for none);
    // unset: a QMenu at the pointer. Tests answer it.
    std::function<QString(const QList<QPair<QString, QString>>& items)> popup;

    QTreeWidget* TreeView2;
    QPlainTextEdit* TxtCorVal;
    QPlainTextEdit* TxtCorVal2;
    QLineEdit* TxtCorValSm;
    QComboBox* Combo2;
    QLabel* LabelAddAccessories;
    QPushButton* ApplySelected;
    QPushButton* OK_Command;

    BeamProperties& model() { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTree();
    void refreshNode(int index);
    void place();
    void report(const SaveResult& r);
    void rightButton();

    BeamProperties& m_model;
    QList<QTreeWidgetItem*> m_items;  // by node index - 1
    bool m_filling = false;
};

}  // namespace vx::properties
