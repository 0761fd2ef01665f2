#pragma once
// The stock item picker (Stock_select) and the remnant size picker
// (Stock_SelectPieces), without widgets. One picker serves both document
// windows; ActivateFrom names the one it calls back.

#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>

namespace vx::db {
class Database;
}

namespace vx::store {

// What the picker uses of a document window.
class StockSelectCaller {
public:
    virtual ~StockSelectCaller() = default;
    virtual void DBNomen1_StockSelect() = 0;
    virtual void Doc_List_Grid_KeyPress(int keyAscii) = 0;
    virtual void restoreCellColours() = 0;  // the current cell's normal colours
    virtual void focusGrid() = 0;
    virtual void focusEditor() = 0;
};

// What the picker needs of the program.
class StockSelectHost {
public:
    virtual ~StockSelectHost() = default;
    virtual QVariant GetStatusSetting(const QString& key, const QVariant& def) = 0;
    virtual void SaveStatusSetting(const QString& key, const QVariant& value) = 0;
    virtual void LogMessage(const QString& text) = 0;  // code 0
};

struct StockListItem {
    QString nom_N;
    QString name;
    double col_all = 0;
    QString cod_m;
};

struct RemnantChoiceRow {
    double col = 0;
    double razm = 0;
    QString ColRaz;  // col " x " razm
};

class StockSelectPiecesModel;

class StockSelectModel {
public:
    StockSelectModel(db::Database& store, StockSelectHost& host);
    ~StockSelectModel();

    // 1 = Sclad_Doc_In_List, 2 = Sclad_Doc_Out_List.
    void setCaller(int activateFrom, StockSelectCaller* caller);

    // --- public members ---
    int16_t Nom_NShow = 0;  // 1 by name, 0 by item number
    int16_t ActivateFrom = 1;
    double SelColBrij = 0;
    double SelRazmM = 0;

    // Form_Load: the order setting, then the list.
    void Form_Load();
    bool isLoaded() const { return m_loaded; }
    // Form_Unload: the order setting written, the remnant picker closed.
    void Form_Unload();

    // --- the list ---
    void SEtGrid();
    const QList<StockListItem>& items() const { return m_items; }
    // Grows each time the list is read, so that a view knows to show it anew.
    quint64 listVersion() const { return m_listVersion; }
    int currentRow() const { return m_current; }  // -1 on an empty list
    QString currentNom_N() const;
    // The columns' fields in their order for the current order.
    std::array<const char*, 4> columnFields() const;
    // A click on a row, the grid's navigation: the row-change handling.
    void setCurrentRow(int row);
    void headerClick();
    // txtSel_Change.
    void PosGrid(const QString& text);
    // The search box's text; setting it runs the search.
    QString txtSel;
    void setSearchText(const QString& text)
    {
        txtSel = text;
        PosGrid(text);
    }

    // --- remnant drop-down ---
    bool dropDownVisible() const { return m_dropDown; }
    const QList<RemnantChoiceRow>& remnantRows() const { return m_remnants; }
    void hideDropDown() { m_dropDown = false; }
    // A choice in the drop-down: its text "count x size".
    void chooseRemnant(const QString& text);

    // --- keys (KeyPress codes; KeyUp key codes) ---
    void Form_KeyPress(int keyAscii);  // 13 confirms, 27 cancels
    // F1 or Right: the drop-down for the current row (goods out only).
    void requestDropDown();
    void keyUpArrow(bool down);        // Up / Down released anywhere
    void gridKey(int keyCode);         // Up, Down, Left in the grid: the choice cleared
    void doubleClickRow(int row);
    // How many confirmations handed an item over: a window closes after one.
    quint64 picks() const { return m_picks; }

    // --- remnant size picker ---
    bool PiecesWanted = false;
    void ShowPiecesForm(int row = 0, int col = 0);
    StockSelectPiecesModel& pieces() { return *m_pieces; }

    StockSelectCaller* caller() const;

private:
    void loadList();
    void rowChanged();
    void loadRemnants();
    void clearChoice() { SelColBrij = 0; SelRazmM = 0; }
    void confirm();
    void cancel();

    db::Database& m_db;
    StockSelectHost& m_host;
    std::array<StockSelectCaller*, 2> m_callers{};
    QList<StockListItem> m_items;
    quint64 m_listVersion = 0;
    int m_current = -1;
    QString m_remembered;  // last reached with Up or Down
    QList<RemnantChoiceRow> m_remnants;
    bool m_dropDown = false;
    bool m_loaded = false;
    bool m_confirming = false;
    quint64 m_picks = 0;
    StockSelectPiecesModel* m_pieces;
};

class StockSelectPiecesModel {
public:
    StockSelectPiecesModel(db::Database& store, StockSelectModel& picker, StockSelectHost& host);

    void SelectPieces(const QString& nom_N);
    bool isOpen() const { return m_open; }
    void open() { m_open = true; }
    void close() { m_open = false; }
    const QList<RemnantChoiceRow>& rows() const { return m_rows; }
    // Window and grid height in twips: fitted to 1 to 4 rows, else the design's.
    int heightTwips() const;
    static constexpr int kDesignHeight = 1335;
    // A double click or Enter on a row.
    void choose(int row);
    // Esc or Left, or the grid losing the focus.
    void leave();

private:
    db::Database& m_db;
    StockSelectModel& m_picker;
    StockSelectHost& m_host;
    QList<RemnantChoiceRow> m_rows;
    bool m_open = false;
};

// The remnant rows of an item with a count above 0, in table order.
QList<RemnantChoiceRow> remnantChoices(db::Database& db, const QString& nom_N);

}  // namespace vx::store
