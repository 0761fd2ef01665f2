#pragma once
// The logic of the stock item window (Sclad_nomen), without widgets: the
// filtered item list as one bound query, the search, the selected item with
// its remnant pieces, New, Save with the cutting switch and its correction
// document, and the delete mark. The window shows what this returns.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::db {
class Database;
}
namespace vx::common {
struct OfficeContext;
class MessageLog;
class UserSettings;
struct UserRights;
}  // namespace vx::common

namespace vx::store {

// The group filter's entry: all groups, items without a group, one group.
enum class GroupFilter { All, NoGroup, Named };
// Entries of the quantity and cutting filters, as in the window's lists.
enum class QuantityFilter { All, BelowCritical, BelowZero };
enum class CuttingFilter { All, Cut, NotCut };

struct StockFilter {
    GroupFilter group = GroupFilter::All;
    QString groupText;
    QuantityFilter quantity = QuantityFilter::All;
    CuttingFilter cutting = CuttingFilter::All;
    int16_t NomenShowType = 0;  // 1: by number; any other: by name
};

struct StockListRow {
    QString nom_N;
    QString Name;
};

// The item fields as the window holds them (texts as typed).
struct StockItemForm {
    QString nom_N;
    QString Name;
    QString col_all;
    bool f_razb = false;
    QString cod_m;
    bool del_flag = false;
    QString Catalog;
    QString Krit_Col;
    QString MinS;
    QString MaxS;
    QString Group;
    QString t1;
    QString comment;
};

struct LoadedStockItem {
    StockItemForm form;
    QStringList remnants;  // "count<62>length unit", shortest first
    bool cutAllowed = false;  // the unit is exactly "m", or the item is kept in pieces
};

enum class SaveStatus {
    Saved,
    NothingStored,  // an empty number: only the group step ran
    Refused,        // a right, a check or a taken number: logged, nothing written
    Failed,         // a write failed: logged, everything rolled back
};

struct StockSaveOutcome {
    SaveStatus status = SaveStatus::Failed;
    QString nom_N;            // the number stored
    bool groupAdded = false;  // the group filter must be refilled
    int32_t correctionNumber = 0;
    bool correctionOut = false;  // the correction document is outgoing
};

class StockItemsModel {
public:
    // ask: a Yes/No question; true for Yes (silent: No).
    using Ask = std::function<bool(const QString& question)>;
    StockItemsModel(db::Database& store, common::MessageLog& log, common::UserSettings& settings,
                    const common::UserRights& rights, std::function<QDate()> today, Ask ask);

    // Set_Filter: the list's rows in its order, a page at a time (limit < 0: all).
    QList<StockListRow> listItems(const StockFilter& filter, int offset = 0, int limit = -1) const;
    int countItems(const StockFilter& filter) const;
    // The position of an item in the filtered list, -1 when it is not there.
    int indexOf(const StockFilter& filter, const QString& nom_N) const;
    // The first item in list order whose number (by number) or name (by
    // name) matches the typed text followed by "*"; empty when the text is
    // blank or nothing matches.
    QString search(const StockFilter& filter, const QString& typed) const;
    // The group filter's entries: the "all" text, the empty entry, the groups.
    QStringList SetList() const;

    std::optional<LoadedStockItem> loadItem(const QString& nom_N) const;

    // New: the fields emptied for a new item; false (logged) without the right.
    bool New(StockItemForm& form);
    // Save of the form. stored: the number of the grid's current item (none
    // when the list is empty); isNew: after New.
    StockSaveOutcome Save(StockItemForm& form, bool isNew, const std::optional<QString>& stored);
    // The delete mark of the item's remnant rows, at once.
    bool markRemnants(const QString& stored, bool mark);
    // The window closes: marked remnant rows and items are deleted.
    bool closeWindow();

    // PrintStockList: mode 1 the stock list, 2 the short-stock list (both a
    // workbook), 3 the remnants of the items cut to length (a document),
    // over the filtered list staged in ReportTotal of work. filterTexts: what
    // the group, quantity and cutting filters show. Returns the written
    // file's path; empty when the list is empty or on a failure (logged).
    QString PrintStockList(db::Database& work, common::OfficeContext& office, const StockFilter& filter, int16_t mode,
                           const QStringList& filterTexts);
    // Com_Print: mode 1 with the quantity filter on "all", else mode 2.
    QString Com_Print_Click(db::Database& work, common::OfficeContext& office, const StockFilter& filter,
                            const QStringList& filterTexts);
    // Com_Print_Wo: mode 3 over the items cut to length (the cutting filter
    // shown as its second entry, cutText, while it runs).
    QString Com_Print_Wo_Click(db::Database& work, common::OfficeContext& office, const StockFilter& filter,
                               QStringList filterTexts, const QString& cutText);

    // The window's language text n.
    QString text(int n) const;

private:
    void logError(const QString& message) const;

    db::Database& m_db;
    common::MessageLog& m_log;
    common::UserSettings& m_settings;
    const common::UserRights& m_rights;
    std::function<QDate()> m_today;
    Ask m_ask;
};

}  // namespace vx::store
