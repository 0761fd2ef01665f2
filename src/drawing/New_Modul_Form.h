#pragma once
// New_Modul_Form: the new-module dialog over its model.

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace vx::drawing {

class NewModuleModel;

class New_Modul_Form : public QDialog {
public:
    New_Modul_Form(NewModuleModel& model, QWidget* parent = nullptr);

    QLineEdit* Offerta_Text = nullptr;
    QLineEdit* Modul_Text = nullptr;
    QLineEdit* Countidade = nullptr;
    QLineEdit* H_Dim_Text = nullptr;
    QLineEdit* L_Dim_Text = nullptr;
    QPushButton* New_command = nullptr;

    // Fills the boxes from the model.
    void showModel();
    // Captions and tool tips from the texts; with tool tips off no control keeps one.
    void SetFormLanguage(const std::function<QString(int)>& langText, bool showTips = true);

private:
    NewModuleModel& m_model;
};

}  // namespace vx::drawing
