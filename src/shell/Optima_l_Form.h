#pragma once
// Optima_l_Form: the optimisation window, a thin view over the program's one
// OptimaModel and the window's controller. Loading fills it; closing saves
// the five settings.

#include "production/optimisation/optima_window_controller.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace vx::shell {

class Optima_l_Form : public QWidget {
    Q_OBJECT
public:
    // A fixed dialog frame without minimise or maximise.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    Optima_l_Form(vx::production::OptimaModel& model, vx::production::OptimaWindowServices services,
                  vx::production::OptimaWindowHooks hooks, bool showTooltips, QWidget* parent = nullptr);
    ~Optima_l_Form() override;

    vx::production::OptimaWindowController& controller() { return *m_controller; }
    // Whether the load gathered the pieces (false: logged, tables unchanged).
    bool loaded() const { return m_loaded; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build(bool showTooltips);
    void refresh();
    void refreshPieces();
    void refreshSticks();
    void Form_Unload();

    std::unique_ptr<vx::production::OptimaWindowController> m_controller;
    bool m_refreshing = false;
    bool m_unloaded = false;
    bool m_loaded = false;

    QLabel* m_source = nullptr;
    QListWidget* m_list = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_pieces = nullptr;
    QTableWidget* m_sticks = nullptr;
    QToolButton* m_ins = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_del = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_sticksIns = nullptr;
    QToolButton* m_sticksAdd = nullptr;
    QToolButton* m_sticksDel = nullptr;
    QToolButton* m_sticksLoad = nullptr;
    QToolButton* m_import = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QRadioButton* m_optionSZ1 = nullptr;
    QRadioButton* m_optionSZ2 = nullptr;
    QLineEdit* m_len = nullptr;
    QLineEdit* m_minStick = nullptr;
    QLineEdit* m_cut = nullptr;
    QCheckBox* m_useOffcuts = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_store = nullptr;
    QPushButton* m_savePlan = nullptr;
    QLineEdit* m_text[5] = {};
    QProgressBar* m_progress = nullptr;
};

}  // namespace vx::shell
