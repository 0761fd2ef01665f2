/*
 * Declares the window with its model held by value and plain pointers to its child widgets, which
 * Qt deletes along with the window.
 */
#pragma once
// Adm_money_Form: the currencies window, a thin view over MoneyModel.

#include "pricing/windows/money_model.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace vx::pricing {

class Adm_money_Form : public QWidget {
    Q_OBJECT
public:
    explicit Adm_money_Form(PricingWindowServices services, QWidget* parent = nullptr);

    // CustomizeWindowHint drops the default title bar buttons, so only those listed appear and
    // there is none to minimise or maximise. The constructor does not apply these flags.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    // After a direct change to the model, refresh() has to be called to show it.
    MoneyModel& model() { return m_model; }
    QLineEdit* idBox() const { return m_id; }      // Text(0)
    QLineEdit* rateBox() const { return m_rate; }  // Text(1)
    QLabel* Label3() const { return m_base; }
    QListWidget* DBList1() const { return m_list; }
    QToolButton* Command_new() const { return m_new; }
    QToolButton* Command_Save() const { return m_save; }
    QToolButton* Check1() const { return m_check; }

    void refresh();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The common path of the list and the buttons: action, redraw, focus.
    void run(const std::function<void()>& action);

    MoneyModel m_model;
    QLineEdit* m_id = nullptr;
    QLineEdit* m_rate = nullptr;
    QLabel* m_base = nullptr;
    QListWidget* m_list = nullptr;
    QToolButton* m_new = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_check = nullptr;
    // Set during refresh(), so that the list's handler ignores changes that do not come from the
    // user.
    bool m_refreshing = false;
};

}  // namespace vx::pricing
