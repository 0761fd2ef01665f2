#pragma once
// The cell property window: a thin view over CellProperties.

#include "properties/cell_properties.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::properties {

class Propertis_Cell_form : public QWidget {
public:
    explicit Propertis_Cell_form(CellProperties& model, QWidget* parent = nullptr);

    void Load_Variables();
    CellProperties& model() { return m_model; }

    std::function<void(const QString&)> showMessage;
    std::function<void()> saved;

    QTreeWidget* TreeView2;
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
    QPushButton* ApplySelected;
    QPushButton* OK_Command;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTree();
    void place();
    void refreshNode(int index);
    void report(const SaveResult& r);

    CellProperties& m_model;
    QList<QTreeWidgetItem*> m_items;
    bool m_filling = false;
};

}  // namespace vx::properties
