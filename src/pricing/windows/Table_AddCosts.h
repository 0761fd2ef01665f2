/*
 * Declares the widget of the window: it owns an AddCostsModel by value and hands out its controls
 * through read-only accessors. Data and rules sit in the model; the widget holds only pointers to
 * Qt controls and a refresh flag.
 */
#pragma once
// Table_AddCosts: the additional-cost kinds window, a thin view over AddCostsModel.

#include "pricing/windows/add_costs_model.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

namespace vx::pricing {

class Table_AddCosts : public QWidget {
    Q_OBJECT
public:
    explicit Table_AddCosts(PricingWindowServices services, QWidget* parent = nullptr);

    // CustomizeWindowHint switches off the default title bar buttons, so title, system menu and
    // close button are each named here; minimise and maximise stay off.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    // The reference is to the window's own model and is valid only while the window exists.
    AddCostsModel& model() { return m_model; }
    QLineEdit* idBox() const { return m_id; }           // Text(0)
    QLineEdit* Text17() const { return m_name; }
    QLineEdit* priceBox() const { return m_price; }     // Text(3)
    QPlainTextEdit* commentBox() const { return m_comment; }  // Text(1)
    QComboBox* DBCombo1() const { return m_currency; }
    QTableWidget* DBGrid1() const { return m_grid; }
    QToolButton* Command_new() const { return m_new; }
    QToolButton* Command_Save() const { return m_save; }
    QToolButton* Check1() const { return m_check; }

    void refresh();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void run(const std::function<void()>& action);

    AddCostsModel m_model;
    // The control pointers are null until they are assigned, and the accessors above pass them on
    // unchecked.
    QLineEdit* m_id = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_price = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QComboBox* m_currency = nullptr;
    QLabel* m_base = nullptr;
    QTableWidget* m_grid = nullptr;
    QToolButton* m_new = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_check = nullptr;
    bool m_refreshing = false;
};

}  // namespace vx::pricing
