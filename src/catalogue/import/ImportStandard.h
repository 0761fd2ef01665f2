#pragma once
// The import window "Import": shows the controller's source path, the keys
// of the mode's source table (several may be chosen) and runs the import.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vx::catalogue {

class ImportController;

class ImportStandard : public QWidget {
    Q_OBJECT
public:
    static constexpr Qt::WindowFlags kWindowFlags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
        Qt::MSWindowsFixedSizeDialogHint;

    // The controller outlives the window.
    explicit ImportStandard(ImportController& controller, QWidget* parent = nullptr);

    // Shows what the controller holds (after LoadOlddb or a run).
    void showController();
    ImportController& controller() { return m_c; }

    QLineEdit* Text1 = nullptr;
    QListWidget* ListExStand = nullptr;
    QPushButton* CommImport = nullptr;
    QCheckBox* UpdateStand = nullptr;
    QToolButton* Open_List2 = nullptr;
    QComboBox* Combo_file_type = nullptr;

private:
    void takeSelection();

    ImportController& m_c;
    bool m_showing = false;  // showController is filling the controls
};

}  // namespace vx::catalogue
