#pragma once
// The stock item window (Sclad_nomen) as a thin Qt window over
// StockItemsModel: the filters, the search box, the item grid read in pages,
// the selected item's fields with its remnant pieces, New, Save, the delete
// mark, and the stock list prints.

#include "store/stock/stock_items_model.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QWidget;

namespace vx::common {
struct OfficeContext;
}

namespace vx::shell {

class StockItemsPages;

struct StockItemsWindowServices {
    vx::db::Database* store = nullptr;
    std::function<vx::db::Database*()> work;  // ReportTotal of the prints
    vx::common::MessageLog* log = nullptr;
    vx::common::UserSettings* settings = nullptr;
    const vx::common::UserRights* rights = nullptr;
    vx::common::OfficeContext* office = nullptr;
    std::function<void()> syncOffice;
    std::function<QDate()> today;
    vx::store::StockItemsModel::Ask ask;
    bool showTooltips = true;
};

class StockItemsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StockItemsWindow(StockItemsWindowServices s);
    ~StockItemsWindow() override;

    vx::store::StockItemsModel& model() { return *m_model; }
    QComboBox* groupFilter() const { return m_groupFilter; }
    QComboBox* quantityFilter() const { return m_quantityFilter; }
    QComboBox* cuttingFilter() const { return m_cuttingFilter; }
    QLineEdit* searchBox() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    QListWidget* remnants() const { return m_remnants; }
    QLineEdit* number() const { return m_number; }
    QLineEdit* name() const { return m_name; }
    QLineEdit* quantity() const { return m_quantity; }
    QComboBox* unit() const { return m_unit; }
    QCheckBox* cutting() const { return m_cut; }
    QComboBox* group() const { return m_group; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* deleteMark() const { return m_delete; }
    // The number of the grid's current item; empty when the list is empty.
    QString currentNumber() const;

    QPushButton* printButton() const { return m_print; }
    QPushButton* remnantPrintButton() const { return m_printWo; }
    // The file the last print wrote; empty when it wrote none.
    const QString& lastPrint() const { return m_lastPrint; }

    // Set_Filter: the list again from the filters, back on the item last loaded.
    void Set_Filter();

    // LoadIDToStoreReports: while set, every item loaded is handed to the
    // movement reports window through handOver. byKeyboard: the row moved
    // under the user's typing or keys here, which then stay in this window.
    bool LoadIDToStoreReports = false;
    std::function<void(const QString& id, const QString& name, bool byKeyboard)> handOver;
    // False once the store database the window works on was closed or
    // replaced: the window then closes instead of touching it.
    std::function<bool()> storeValid;

    static constexpr Qt::WindowFlags kWindowFlags =
        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool stale();
    // The number and name columns laid out to the grid's width.
    void fitColumns();
    vx::store::StockFilter filter() const;
    QStringList filterTexts() const;
    void SetList();
    void loadCurrent();
    void moveTo(int row);
    bool m_keyboardMove = false;  // the row moves under the user's keys
    void emptyFields();
    vx::store::StockItemForm readForm() const;
    void showForm(const vx::store::StockItemForm& f);
    void showCutting(bool allowed);
    void search(const QString& typed);
    void newItem();
    void saveItem();
    void markItem(bool mark);
    void print(bool remnants);

    StockItemsWindowServices m_s;
    std::unique_ptr<vx::store::StockItemsModel> m_model;
    StockItemsPages* m_pages = nullptr;
    int16_t m_NomenShowType = 0;
    bool m_New_Nomen = false;
    QString m_Last_Nom_N;
    int m_printOption = 2;
    bool m_loading = false;
    QString m_lastPrint;

    QGroupBox* m_filters = nullptr;
    QComboBox* m_groupFilter = nullptr;
    QComboBox* m_quantityFilter = nullptr;
    QComboBox* m_cuttingFilter = nullptr;
    QCheckBox* m_printRazb = nullptr;
    QLineEdit* m_search = nullptr;
    QTableView* m_grid = nullptr;
    QListWidget* m_remnants = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_catalog = nullptr;
    QLineEdit* m_quantity = nullptr;
    QComboBox* m_unit = nullptr;
    QLineEdit* m_krit = nullptr;
    QLabel* m_kritUnit = nullptr;
    QCheckBox* m_cut = nullptr;
    QWidget* m_pieces = nullptr;
    QLineEdit* m_min = nullptr;
    QLineEdit* m_max = nullptr;
    QComboBox* m_group = nullptr;
    QLineEdit* m_raw = nullptr;
    QLineEdit* m_comment = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_printWo = nullptr;
};

}  // namespace vx::shell
