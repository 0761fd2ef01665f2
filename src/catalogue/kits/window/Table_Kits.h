#pragma once
// Table_Kits: the kit window, Catalog > Assembly. A thin view over
// KitWindowController: it shows the controller's state, hands every edit of
// its boxes to it before a command, and pops the shared kit menus with
// itself as the kit window.

#include "catalogue/kits/window/kit_record_boxes.h"
#include "catalogue/kits/window/kit_window_controller.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;

namespace vx::standards::menus {
class Menu_form;
}

namespace vx::catalogue::kits {

class WingStrip;
class HandlePicker;

class Table_Kits : public QWidget {
    Q_OBJECT
public:
    // In the main window's work area only a frame with the system menu hint
    // draws its close box and takes Ctrl+F4.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // menus: the shared pop-up menus (null: the window keeps its own).
    Table_Kits(std::unique_ptr<KitWindowController> controller, vx::standards::menus::Menu_form* menus,
               QWidget* parent = nullptr);
    ~Table_Kits() override;

    KitWindowController& controller() { return *m_c; }
    // Shows the controller's state in the controls.
    void showModel();
    // Hands the boxes' texts to the controller.
    void takeBoxes();

    // What a click does, for tests and the controls alike.
    void clickGrid(int row, int col, Qt::MouseButton button, QPoint globalPos = {});
    void typeHeader(const QString& text);
    void chooseKit(const QString& name);
    void save();
    void newKit();
    // Another window saved or deleted kits: the lists follow what the
    // catalogue holds, the rest of the window stays.
    void catalogueKitsChanged();
    // The other kit window saved this kit: shown, it is loaded again as the
    // catalogue now holds it, so that this window's Save keeps that save.
    void catalogueKitSaved(const QString& kit);
    // An accessory renamed in the catalogue's kit texts (the rewrite of one text).
    void accessoriesRenamed(const std::function<QString(const QString&)>& rewrite);

    QTableWidget* gridWidget() const { return m_grid; }
    QComboBox* chooserWidget() const { return m_chooser; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void showGrid();
    void popMenu(const QString& submenu, QPoint globalPos);
    void placeHeaderEditor();
    KitRecordBoxes recordBoxes() const;
    // The language tool tips, or none at all when the setting is off.
    void SetToolTips();

    std::unique_ptr<KitWindowController> m_c;
    std::unique_ptr<vx::standards::menus::Menu_form> m_ownMenus;
    vx::standards::menus::Menu_form* m_menus = nullptr;
    bool m_showing = false;
    bool m_gridPress = false;  // a mouse button is down on the grid

    QListWidget* m_list = nullptr;
    QLineEdit* m_id = nullptr;
    QLineEdit* m_group = nullptr;
    QLineEdit* m_catalog = nullptr;
    QLineEdit* m_refuse = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QLineEdit* m_cellName = nullptr;
    QLineEdit* m_price = nullptr;
    QComboBox* m_money = nullptr;
    QPlainTextEdit* m_color = nullptr;
    QPlainTextEdit* m_accessories = nullptr;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_headerEditor = nullptr;
    QCheckBox* m_showPrices = nullptr;
    QCheckBox* m_del = nullptr;
    QTabWidget* m_compositeTabs = nullptr;
    QCheckBox* m_handle = nullptr;
    HandlePicker* m_handlePicker = nullptr;
    QComboBox* m_usePrice = nullptr;
    QComboBox* m_spravPrice = nullptr;
    QListWidget* m_list1 = nullptr;
    WingStrip* m_strip = nullptr;
    QComboBox* m_chooser = nullptr;
    QTabWidget* m_cellTabs = nullptr;  // the cell's price and colours
    QWidget* m_gridSide = nullptr;  // the grid and the selected cell
    int m_sizedTab = -1;            // the tab the window was last sized for
};

}  // namespace vx::catalogue::kits
