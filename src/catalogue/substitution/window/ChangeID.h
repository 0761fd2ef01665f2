#pragma once
// ChangeID: the substitution ids window, thin over ChangeIdController. The
// grid lists the rows read-only; picking one shows it in the three boxes.

#include "catalogue/substitution/change_id_controller.h"
#include "platform/ui/window_keys.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vx::catalogue {

class ChangeID : public QWidget, public vx::ui::WindowEdits {
    Q_OBJECT
public:
    explicit ChangeID(std::unique_ptr<ChangeIdController> controller, QWidget* parent = nullptr);
    ~ChangeID() override;

    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    ChangeIdController& controller() { return *m_c; }
    QTableWidget* DBGrid1() const { return m_grid; }
    QLineEdit* Text1() const { return m_text1; }
    QLineEdit* Text2() const { return m_text2; }
    QLineEdit* Text3() const { return m_text3; }
    QPushButton* button(const QString& name) const;

    // A report id or name typed and not saved; Esc asks before it goes.
    bool hasUnsavedEdits() const override;
    // Save of the shown row: false when refused or failed.
    bool applyEdits() override;

    // Shows the controller's state.
    void refresh();
    void setFormLanguage();

private:
    void run(const std::function<void()>& action);
    void collect();

    std::unique_ptr<ChangeIdController> m_c;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLineEdit* m_text3 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QCheckBox* m_check = nullptr;
    QList<QPushButton*> m_buttons;
    bool m_refreshing = false;
};

}  // namespace vx::catalogue
