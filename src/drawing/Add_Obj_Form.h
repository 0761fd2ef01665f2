#pragma once
// Add_Obj_Form: the tools palette's window over its model. One exclusive
// button per tool (the hidden ones exist but are not shown), the parameter
// boxes beside their buttons, the opening picker, zoom and alignment.

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vx::drawing {

class ToolsPaletteModel;

class Add_Obj_Form : public QWidget {
public:
    Add_Obj_Form(ToolsPaletteModel& model, QWidget* parent = nullptr);

    QAbstractButton* button(int code) const;
    QLineEdit* box(int which) const;
    QComboBox* picker() const { return m_picker; }
    // The model's notice, under the tools.
    QLabel* notice() const { return m_notice; }
    // Shows the model's tool, enabled buttons and texts.
    void refresh();

    std::function<QString(int n)> langText;      // "Add_Obj_Form" texts
    std::function<void(int button)> zoom;        // 1 in, 2 out
    std::function<void()> L_Alignment, Down_Adjust, Up_Adjust;

    // Caption from the language texts; tool tips from them, or all emptied
    // when tool tips are off.
    void SetFormLanguage(bool showTips);
    // The opening pictures (picture n of opening n, 16 for none): the
    // picker's items show them, and the opening tool's button the chosen one.
    void setOpeningPictures(std::function<QImage(int n)> picture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearNotice();

    ToolsPaletteModel& m_model;
    QButtonGroup* m_group = nullptr;
    std::array<QLineEdit*, 13> m_boxes{};
    QComboBox* m_picker = nullptr;
    QLabel* m_notice = nullptr;
    std::function<QImage(int)> m_openingPicture;
};

}  // namespace vx::drawing
