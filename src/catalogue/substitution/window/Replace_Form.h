#pragma once
// Replace_Form: the kit accessory code replacement, thin over
// ReplaceFormController. Its captions are fixed texts.

#include "catalogue/substitution/replace_form_controller.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace vx::catalogue {

class Replace_Form : public QWidget {
    Q_OBJECT
public:
    explicit Replace_Form(std::unique_ptr<ReplaceFormController> controller, QWidget* parent = nullptr);
    ~Replace_Form() override;

    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

    ReplaceFormController& controller() { return *m_c; }
    QPlainTextEdit* Text2replace() const { return m_find; }
    QPlainTextEdit* ReplaceWith() const { return m_with; }
    QCheckBox* Check_Hardware_accessories() const { return m_scope; }
    QPushButton* Command_replace() const { return m_replace; }
    QPushButton* Check_hardware() const { return m_check; }
    QPushButton* Add_Accsessories() const { return m_add; }

private:
    void run(const std::function<void()>& action);

    std::unique_ptr<ReplaceFormController> m_c;
    QPlainTextEdit* m_find = nullptr;
    QPlainTextEdit* m_with = nullptr;
    QCheckBox* m_scope = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_add = nullptr;
};

}  // namespace vx::catalogue
