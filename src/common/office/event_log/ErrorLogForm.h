#pragma once
// ErrorLogForm: the event table in a grid, its export to a workbook, and OK
// that purges week-old rows. The logic lives in ErrorLogModel.

#include "common/office/event_log/error_log_model.h"

#include <QWidget>

class QTableWidget;
class QToolButton;
class QPushButton;
class QMdiSubWindow;

namespace vx::common {

class ErrorLogForm : public QWidget {
    Q_OBJECT
public:
    ErrorLogForm(ProgramState& state, MessageLog& log, OfficeContext& office, QWidget* parent = nullptr);

    // A fixed dialog frame without minimise and maximise buttons; the host
    // passes these to QMdiArea::addSubWindow.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    ErrorLogModel& model() { return m_model; }
    QTableWidget* DBGrid1() const { return m_grid; }
    QToolButton* Gen_Comm() const { return m_export; }
    QPushButton* OK_Command() const { return m_ok; }

    // Reads the table again and fills the grid (what activation does).
    void refresh();
    // The design size; the host fits it into its work area.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void onOk();

    ProgramState& m_state;
    MessageLog& m_log;
    ErrorLogModel m_model;
    QTableWidget* m_grid = nullptr;
    QToolButton* m_export = nullptr;
    QPushButton* m_ok = nullptr;
    QMdiSubWindow* m_frame = nullptr;
};

}  // namespace vx::common
