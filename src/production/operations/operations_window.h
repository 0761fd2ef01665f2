/*
 * Holds the operations model together with the Qt controls that show it, and the filter, sort
 * order and group last asked of the accessory list. The model is a member, so the reference from
 * model() is valid only as long as the window lives, and a caller can change the window's state
 * through it. The control pointers start out null and mean something only once the pages have been
 * built.
 */
#pragma once
// Table_Accessories_Operations: the machining-operations window, a thin view
// over OperationsWindowModel.

#include "production/operations/operations_window_model.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vx::production {

class Table_Accessories_Operations : public QWidget {
public:
    // Without minimise and maximise buttons; its size is fixed by the
    // widget. No dialog frame: Esc must not drop what was typed.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    // The window keeps the host for its lifetime.
    Table_Accessories_Operations(OperationsWindowServices services, std::unique_ptr<OperationsWindowHost> host,
                                 QWidget* parent = nullptr);

    OperationsWindowModel& model() { return m_model; }
    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* drawButton() const { return m_draw; }

private:
    void buildAccessories(QWidget* page);
    void buildSettings(QWidget* page);
    void buildDovir(QWidget* page);
    void showAccessories(OperationsWindowModel::Filter filter, OperationsWindowModel::Order order);
    void toControls();
    void fromControls();
    void ok();

    // Declared before m_s and m_model on purpose: members are destroyed in reverse order, so the
    // host outlives the model, whose services carry only a raw pointer to it.
    std::unique_ptr<OperationsWindowHost> m_host;
    OperationsWindowServices m_s;
    OperationsWindowModel m_model;
    // All with None lists the whole accessory table in rowid order, so that is the view before a
    // filter or sort is picked.
    OperationsWindowModel::Filter m_filter = OperationsWindowModel::Filter::All;
    OperationsWindowModel::Order m_order = OperationsWindowModel::Order::None;
    QString m_group, m_current;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_groups = nullptr;
    QTableWidget* m_grid = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_direction[3] = {};
    QCheckBox *m_drawHB = nullptr, *m_drawVB = nullptr, *m_drawFr = nullptr, *m_showTools = nullptr;
    QCheckBox *m_wingDrainage = nullptr, *m_screw[3] = {}, *m_changeMullScrew = nullptr, *m_colorIndex = nullptr;
    QComboBox* m_csvFormat = nullptr;
    QLineEdit *m_left = nullptr, *m_right = nullptr, *m_locks = nullptr, *m_cutPos = nullptr;
    QLineEdit* m_spacing[6] = {};
    QPushButton *m_ok = nullptr, *m_draw = nullptr;
};

}  // namespace vx::production
