/*
 * Keeps a list of schemes in step with the model's current row. The model is searched again when
 * the window is shown or becomes active, and the flags below keep those redraws from being
 * mistaken for user input.
 */
#pragma once
// ExportOfferDialog: the price-scheme choice before an offer document, a thin
// view over ExportOfferDialogModel.

#include "offers/windows/export_offer_model.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vx::offers {

class ExportOfferDialog : public QWidget {
    Q_OBJECT
public:
    explicit ExportOfferDialog(ExportOfferServices services, QWidget* parent = nullptr);

    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    ExportOfferDialogModel& model() { return m_model; }
    QListWidget* DBGrid1() const { return m_list; }
    QCheckBox* Check1() const { return m_check; }
    QPushButton* Command1() const { return m_apply; }
    QPushButton* OK_Command() const { return m_ok; }
    void refresh();

protected:
    void showEvent(QShowEvent* e) override;

private:
    ExportOfferDialogModel m_model;
    QLabel* m_prompt = nullptr;
    QListWidget* m_list = nullptr;
    QCheckBox* m_check = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_ok = nullptr;
    // True while refresh() refills the list; row changes are then ignored, or clearing the list
    // would overwrite the model's current row.
    bool m_refreshing = false;
    // Keeps repeated show events from connecting the activation handler twice.
    bool m_activationHooked = false;
    // Last known activation state, so that only a change from inactive to active searches again.
    bool m_active = false;
};

}  // namespace vx::offers
