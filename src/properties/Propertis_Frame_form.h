#pragma once
// The frame property window: a thin view over FrameProperties. Every edit
// is written back into the model's node at once; OK and All ask the model.

#include "properties/frame_properties.h"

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

class CornerSketchPanel;
class HandleSketchPanel;

class Propertis_Frame_form : public QWidget {
public:
    explicit Propertis_Frame_form(FrameProperties& model, QWidget* parent = nullptr);

    // Refills the tree for the model's Selected_Frame_Id.
    void Load_Variables();

    // A refusal or failure the user must read; unset: a message box.
    std::function<void(const QString&)> showMessage;
    // After a save that changed rows (the drawing redraws).
    std::function<void()> saved;
    // Pops a menu of (item name, caption) and returns the name chosen, ""
    // for none; unset: a QMenu at the mouse.
    std::function<QString(const QList<QPair<QString, QString>>&)> popup;

    QTreeWidget* TreeView2;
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
    HandleSketchPanel* Frame2;
    CornerSketchPanel* FrameU;
    QPushButton* ApplySelected;
    QPushButton* OK_Command;

    FrameProperties& model() { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTree();
    void refreshNode(int index);
    void place();
    void report(const SaveResult& r);
    void save(bool all);
    void rightButton();

    FrameProperties& m_model;
    QList<QTreeWidgetItem*> m_items;  // by node index - 1
    bool m_filling = false;
};

}  // namespace vx::properties
