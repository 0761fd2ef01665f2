#pragma once
// Eval_obj_Form: the element options panel's window, a thin view over
// OptionsPanelModel laid out by the model's layout for the mode and view
// layer. The apply buttons call the commands handed in.

#include "standards/options_panel.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;
class QTabBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::standards {

struct EvalObjFormCommands {
    std::function<void()> All_Command_Click, Add_Command_Click, Command1_Click, Command_glazing_Click,
        CommandApplyColor_Click, CommandAddSill_Click, CommandAddBlinds_Click, CommandAddRollScr_Click,
        CommandAdd_Hardware_Click;
    std::function<void(const QString& sill)> ComboSill_Change;
    // A click on an add-on entry (the element's Id) and Delete in the list.
    std::function<void(int32_t id)> addOnClicked;
    std::function<void()> addOnDelete;
};

class Eval_obj_Form : public QWidget {
public:
    explicit Eval_obj_Form(OptionsPanelModel& model, QWidget* parent = nullptr);

    EvalObjFormCommands commands;
    std::function<QString(int id)> langText;

    // Shows the model's state: lists, choices, enabled buttons, layout.
    void showModel();
    // SetFormLanguage: captions and, with tool tips on, the tool tips.
    void SetFormLanguage();

    QTabBar* ModeTab = nullptr;
    QComboBox* DBCombo_Standart = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Prototype_Label = nullptr;
    QComboBox *DBCombo_Wing = nullptr, *DBCombo_Frame = nullptr, *DBCombo_Beam = nullptr;
    QWidget* Frame2m = nullptr;
    QPushButton *All_Command = nullptr, *Add_Command = nullptr;
    QGroupBox* FrameGlassPack = nullptr;
    QPushButton* Command_glazing = nullptr;
    QComboBox* DBCombo_Glazing = nullptr;
    QGroupBox* FrameColors = nullptr;
    QPushButton* CommandApplyColor = nullptr;
    QComboBox *ComTypeColor = nullptr, *Color_Descr = nullptr;
    QGroupBox* FrameAddElements = nullptr;
    QPushButton* CommandAddSill = nullptr;
    QToolButton* Sill_Direction = nullptr;
    QComboBox* ComboSill = nullptr;
    QGroupBox* FrameObkov = nullptr;
    QComboBox *Kit_Group_DBCombo = nullptr, *Hardware_Color = nullptr;
    QPushButton* CommandAdd_Hardware = nullptr;
    QLabel* Picture1 = nullptr;
    QListView* DBGrid1 = nullptr;
    QPlainTextEdit* TextComment = nullptr;
    QToolButton *Image4 = nullptr, *Image5 = nullptr;
    QGroupBox* FrameBlinds = nullptr;
    QPushButton* CommandAddBlinds = nullptr;
    QComboBox *ComboBlinds = nullptr, *BlindsColors = nullptr;
    QGroupBox* FrameMosquito = nullptr;
    QPushButton* CommandAddRollScr = nullptr;
    QComboBox *ComboMosquito = nullptr, *MosquitosColors = nullptr;
    QTreeWidget* TreeViewAddElem = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void applyLayout();
    // The panel's height changed by the user: its frames take it.
    void followHeight(int height);
    // Where the panel's boxes lie: the panel, or on a small screen the part
    // of it that scrolls.
    QWidget* holder() const;
    void showLists();
    void showKit();
    void showAddOns();

    OptionsPanelModel& m_model;
    QStringListModel* m_kits = nullptr;
    bool m_showing = false;
    bool m_resizing = false;
};

}  // namespace vx::standards
