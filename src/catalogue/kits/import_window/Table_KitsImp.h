#pragma once
// Table_KitsImp: the kit import window beside the kit window (its double
// click shows it). A thin view over KitImportController: it shows the
// controller's state, hands the boxes' texts to it before every command, and
// pops the shared kit menus with its controller as the kit window.

#include "catalogue/kits/import_window/kit_import_controller.h"
#include "catalogue/kits/window/kit_record_boxes.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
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
class ImportHandlePicker;

class Table_KitsImp : public QWidget {
    Q_OBJECT
public:
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // menus: the shell's shared pop-up menus (null: the window keeps its own).
    Table_KitsImp(std::unique_ptr<KitImportController> controller, vx::standards::menus::Menu_form* menus,
                  QWidget* parent = nullptr);
    ~Table_KitsImp() override;

    KitImportController& controller() { return *m_c; }
    void showModel();
    void takeBoxes();

    // What the controls do, for tests and the controls alike.
    void clickGrid(int row, int col, Qt::MouseButton button, QPoint globalPos = {});
    void typeHeader(const QString& text);
    void chooseKit(const QString& name);
    void save();
    void newKit();
    // The kit window changed the catalogue's kits.
    void catalogueKitsChanged();
    // The kit window saved this kit: shown, it is loaded again as the
    // catalogue now holds it, so that this window's Save keeps that save.
    void catalogueKitSaved(const QString& kit);
    // An accessory renamed in the catalogue's kit texts (the rewrite of one text).
    void accessoriesRenamed(const std::function<QString(const QString&)>& rewrite);

    QTableWidget* gridWidget() const { return m_grid; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void showGrid();
    void popMenu(const QString& submenu, QPoint globalPos, bool columnOnly = false);
    void placeHeaderEditor();
    KitRecordBoxes recordBoxes() const;

    std::unique_ptr<KitImportController> m_c;
    std::unique_ptr<vx::standards::menus::Menu_form> m_ownMenus;
    vx::standards::menus::Menu_form* m_menus = nullptr;
    bool m_showing = false;

    QListWidget* m_list = nullptr;
    QLineEdit* m_id = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_catalog = nullptr;
    QLineEdit* m_refuse = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QLineEdit* m_cellName = nullptr;
    QLineEdit* m_price = nullptr;
    QComboBox* m_money = nullptr;
    QPlainTextEdit* m_color = nullptr;
    QPlainTextEdit* m_accessories = nullptr;
    QTabWidget* m_cellTabs = nullptr;
    QWidget* m_right = nullptr;
    int m_sizedWidth = -1;  // the width (twips) the window was last sized for
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_headerEditor = nullptr;
    QCheckBox* m_del = nullptr;
    QTabWidget* m_compositeTabs = nullptr;
    QCheckBox* m_handle = nullptr;
    ImportHandlePicker* m_handlePicker = nullptr;
    QComboBox* m_usePrice = nullptr;
    QComboBox* m_spravPrice = nullptr;
    QListWidget* m_list1 = nullptr;
    WingStrip* m_strip = nullptr;
    QComboBox* m_chooser = nullptr;
    QLineEdit* m_path = nullptr;
    QLineEdit* m_newName = nullptr;
    QLineEdit* m_ffb = nullptr;
    QLineEdit* m_ffh = nullptr;
};

}  // namespace vx::catalogue::kits
