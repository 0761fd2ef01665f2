/*
 * Holds the model by value and exposes both it and the child widgets. The slots wired in the
 * constructor share one path, run(), so a new button needs only a parameterless ExportModel method
 * and a connection.
 */
#pragma once
// Export: the exchange window, a thin view over ExportModel. The program's
// offers on the left, the exchange database's on the right, the copy
// buttons and the number box between them.

#include "offers/offer_exchange.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vx::offers {

class Export : public QWidget {
    Q_OBJECT
public:
    explicit Export(ExchangeServices services, QWidget* parent = nullptr);

    // The constructor does not apply these flags; whoever creates the window has to pass them on.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    ExportModel& model() { return m_model; }
    QListWidget* List1() const { return m_list1; }
    QListWidget* List2() const { return m_list2; }
    QLineEdit* Offer_ID_Text() const { return m_number; }
    QPushButton* Command1() const { return m_right; }
    QPushButton* Command4() const { return m_left; }
    QToolButton* DelOfferL() const { return m_delL; }
    QToolButton* DelOfferR() const { return m_delR; }
    QToolButton* New_DB() const { return m_new; }
    QToolButton* Open_List2() const { return m_open; }
    // Call this after changing the model through model(). It replaces the number box's text and
    // both selections, so input not yet taken into the model is lost.
    void refresh();

private:
    void run(void (ExportModel::*command)());
    void takeSelection();

    ExportModel m_model;
    // The child widgets belong to this widget through Qt's parent link, so these pointers must not
    // be deleted by hand.
    QLineEdit* m_label1 = nullptr;
    QLineEdit* m_label2 = nullptr;
    QListWidget* m_list1 = nullptr;
    QListWidget* m_list2 = nullptr;
    QLineEdit* m_number = nullptr;
    QPushButton* m_right = nullptr;
    QPushButton* m_left = nullptr;
    QToolButton* m_delL = nullptr;
    QToolButton* m_delR = nullptr;
    QToolButton* m_new = nullptr;
    QToolButton* m_open = nullptr;
};

}  // namespace vx::offers
