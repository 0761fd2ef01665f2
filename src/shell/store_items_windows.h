#pragma once
// The store groups editor (Store_Groups) and the store movement reports
// window (StoreReports) as thin Qt windows over their models.

#include "store/exchange/store_exchange.h"
#include "store/reports/store_reports.h"
#include "store/stock/store_groups_model.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vx::shell {

class StoreGroupsWindow : public QWidget {
    Q_OBJECT
public:
    // text: the window's language texts; its tool tips only while showTooltips.
    StoreGroupsWindow(vx::db::Database& store, vx::common::MessageLog& log, const std::function<QString(int)>& text,
                      bool showTooltips);
    ~StoreGroupsWindow() override;
    vx::store::StoreGroupsModel& model() { return m_model; }
    QListWidget* list() const { return m_list; }
    QLineEdit* name() const { return m_name; }
    QCheckBox* mark() const { return m_mark; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* saveButton() const { return m_save; }
    void refresh();

    static constexpr Qt::WindowFlags kWindowFlags =
        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    vx::store::StoreGroupsModel m_model;
    QListWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_mark = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
};

class StoreReportsWindow : public QWidget {
    Q_OBJECT
public:
    // print: runs the report over the window's state.
    StoreReportsWindow(const QDate& today, std::function<QString(int)> text,
                       std::function<void(const vx::store::StoreReportsState&)> print);
    ~StoreReportsWindow() override;
    vx::store::StoreReportsModel& model() { return m_model; }
    QComboBox* choice() const { return m_choice; }
    QPushButton* printButton() const { return m_print; }
    QLineEdit* chosenItem() const { return m_item; }
    // The stock list hands over its current item.
    void LoadItemName(const QString& id, const QString& name);
    // The stock list as the item picker: shown beside this window while the
    // one-item report is chosen (true), released otherwise and at closing.
    std::function<void(bool)> pickItem;

    static constexpr Qt::WindowFlags kWindowFlags =
        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    vx::store::StoreReportsModel m_model;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_choice = nullptr;
    QLineEdit* m_item = nullptr;
    QCheckBox* m_changeId = nullptr;
    QPushButton* m_print = nullptr;
};

// The store exchange window (Store_Export): both sides' documents, copy
// both ways, delete on either side, open or create the other database.
struct StoreExchangeWindowServices {
    std::function<QString(int)> text;                  // Store_Export language texts
    std::function<void(const QString&)> show;          // a message box (OK)
    std::function<QString(const QString& title, const QString& start)> openFile;
    std::function<QString(const QString& title, const QString& start)> saveFile;
    QString archiveFolder;
    QString templatePath;
    std::function<QDateTime()> now;
    bool showTooltips = false;                         // "Show tooltips"
};

class StoreExchangeWindow : public QWidget {
    Q_OBJECT
public:
    StoreExchangeWindow(const QString& currentPath, vx::store::DatabaseGate gate, std::function<bool(const QString&)> ask,
                        StoreExchangeWindowServices services);
    ~StoreExchangeWindow() override;
    vx::store::StoreExchangeModel& model() { return m_model; }
    QListWidget* left() const { return m_left; }
    QListWidget* right() const { return m_right; }
    QPushButton* copyRight() const { return m_toRight; }
    QPushButton* copyLeft() const { return m_toLeft; }
    QPushButton* deleteLeft() const { return m_delLeft; }
    QPushButton* deleteRight() const { return m_delRight; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* newButton() const { return m_newDb; }
    QRadioButton* outgoing() const { return m_out; }
    void fill();

    static constexpr Qt::WindowFlags kWindowFlags =
        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

private:
    void fillSide(vx::store::ExchangeSide side);
    QList<int32_t> selected(QListWidget* list) const;
    void copy(vx::store::ExchangeSide from);
    void remove(vx::store::ExchangeSide side);

    vx::store::StoreExchangeModel m_model;
    StoreExchangeWindowServices m_s;
    QRadioButton* m_in = nullptr;
    QRadioButton* m_out = nullptr;
    QListWidget* m_left = nullptr;
    QListWidget* m_right = nullptr;
    QLineEdit* m_otherPath = nullptr;
    QPushButton* m_toRight = nullptr;
    QPushButton* m_toLeft = nullptr;
    QPushButton* m_delLeft = nullptr;
    QPushButton* m_delRight = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_newDb = nullptr;
};

}  // namespace vx::shell
