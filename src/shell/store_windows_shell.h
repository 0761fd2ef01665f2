#pragma once
// The store document windows (Sclad_Doc_In_List, Sclad_Doc_Out_List) and
// their item picker (Stock_select) as thin Qt windows over the store's
// models, and the host the models use of the program.

#include "store/documents/stock_select_model.h"
#include "store/documents/store_doc_print.h"
#include "store/documents/store_doc_window_model.h"
#include "platform/ui/window_keys.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QListWidget;
class QTableWidget;
class QTableView;
class QLineEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QComboBox;
class QCheckBox;

namespace vx::common {
struct ProgramState;
struct OfficeContext;
class UserSettings;
class MessageLog;
}
namespace vx::ui {
class Dialogs;
}

namespace vx::shell {

// The report codes and names the catalogue substitutes for store items, as
// the store's prints and reports ask for them.
class CatalogueSubstitutions : public vx::store::SubstitutionLookups {
public:
    explicit CatalogueSubstitutions(vx::common::ProgramState& st) : m_st(st) {}
    QString GetSubstitutionID(const QString& id, int16_t mode) override;
    QString GetSubstitutionName(const QString& id, int16_t mode, const QString& name) override;

private:
    vx::common::ProgramState& m_st;
};

// The document window: shows the model, hands it the user's input.
class StoreDocWindow : public QWidget, public vx::ui::WindowEdits {
    Q_OBJECT
public:
    StoreDocWindow(std::unique_ptr<vx::store::StoreDocHost> host, const vx::store::StoreDocTwin& twin,
                   vx::db::Database& store, std::shared_ptr<vx::store::StockSelectModel> picker,
                   vx::store::StoreDocRights rights,
                   const QString& caption, bool showTooltips);
    ~StoreDocWindow() override;
    vx::store::StoreDocWindowModel& model() { return *m_model; }
    QTableWidget* grid() const { return m_grid; }
    QLineEdit* editor() const { return m_editor; }
    void refresh();
    // The line's item cell after a choice in the picker: the editor focused when open.
    void afterPick();
    // The buttons under the lines: the picker for the first empty line (a
    // new one when none is left), and the selected line removed.
    QPushButton* addLineButton() const { return m_addLine; }
    QPushButton* deleteLineButton() const { return m_deleteLine; }

    // Lines or comment changed since the document was shown or saved; Save.
    bool hasUnsavedEdits() const override;
    bool applyEdits() override;

    // Esc first closes the open cell editor, then the window.
    static constexpr Qt::WindowFlags kWindowFlags =
        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    // Closed: the pickers go too.
    std::function<void()> closed;
    // False once the store database the window works on was closed or
    // replaced: the window then closes instead of touching it.
    std::function<bool()> storeValid;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool stale();
    void command(const std::function<void()>& run);
    void placeEditor();
    void fitItemColumn();
    void addLine();
    void save();
    // The document as shown: number, comment and the lines that hold anything.
    QStringList shownDocument() const;

    std::unique_ptr<vx::store::StoreDocHost> m_host;
    std::shared_ptr<vx::store::StockSelectModel> m_picker;  // outlives the model, which leaves it
    std::unique_ptr<vx::store::StoreDocWindowModel> m_model;
    QListWidget* m_list = nullptr;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_editor = nullptr;
    QLabel* m_number = nullptr;
    QLabel* m_date = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_addLine = nullptr;
    QPushButton* m_deleteLine = nullptr;
    QCheckBox* m_changeId = nullptr;
    QStringList m_kept;  // shownDocument() as loaded or saved
    quint64 m_editorPlaced = 0;  // the editor opening placeEditor showed last
    bool m_refreshing = false;
    bool m_connected = false;
    bool m_active = false;
};

class StockListModel;

// The item picker: search box, the list and the remnant drop-down.
class StockSelectWindow : public QWidget {
    Q_OBJECT
public:
    StockSelectWindow(std::shared_ptr<vx::store::StockSelectModel> model, const QStringList& headers,
                      const QString& caption);
    ~StockSelectWindow() override;
    QLineEdit* search() const { return m_search; }
    QTableView* list() const { return m_list; }
    QComboBox* dropDown() const { return m_drop; }
    void refresh();
    // After a confirmation or a cancel: the document windows show the line.
    std::function<void()> handedOver;
    std::function<bool()> storeValid;  // as the document windows'

    // Esc first closes the open cell editor, then the window.
    static constexpr Qt::WindowFlags kWindowFlags =
        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool stale();
    // The columns' shares of the list's width.
    void fitColumns();
    void keyPress(int ascii);
    // After a key or choice: the document windows show the line; a pick closes the picker.
    void handOver(quint64 picksBefore);
    std::shared_ptr<vx::store::StockSelectModel> m_keep;
    vx::store::StockSelectModel& m_model;
    QLineEdit* m_search = nullptr;
    QTableView* m_list = nullptr;
    StockListModel* m_items = nullptr;
    quint64 m_listShown = 0;  // the picker's list version the view shows
    QComboBox* m_drop = nullptr;
    QStringList m_headers;
    bool m_refreshing = false;
};

struct StoreWindowsServices {
    vx::common::ProgramState* state = nullptr;
    vx::common::UserSettings* settings = nullptr;
    vx::common::MessageLog* log = nullptr;
    vx::ui::Dialogs* dialogs = nullptr;
    vx::common::OfficeContext* office = nullptr;
    std::function<void()> syncOffice;
    // The program's single-instance child windows.
    std::function<void(const QString& name, const std::function<QWidget*()>& make, Qt::WindowFlags flags)> showChild;
    std::function<QWidget*(const QString& name)> childWindow;
};

// Opens the two document windows from the Store menu; owns their shared picker.
class StoreWindowsShell {
public:
    explicit StoreWindowsShell(StoreWindowsServices s);
    ~StoreWindowsShell();
    void open(vx::store::DocKind kind);

private:
    class DocHost;
    class PickerHost;
    void showPicker();
    void closePickers();
    StoreDocWindow* window(vx::store::DocKind kind) const;

    StoreWindowsServices m_s;
    std::shared_ptr<PickerHost> m_pickerHost;
    std::shared_ptr<vx::store::StockSelectModel> m_picker;
    vx::db::Database* m_pickerDb = nullptr;
};

}  // namespace vx::shell
