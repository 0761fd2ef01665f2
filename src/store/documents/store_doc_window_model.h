#pragma once
// The goods-in and goods-out document windows (Sclad_Doc_In_List,
// Sclad_Doc_Out_List) without widgets: one controller for both, their
// differences as data. The line grid is a model of text cells driven by the
// windows' key, mouse and editor handlers; the Qt windows only show it.

#include "store/documents/stock_select_model.h"
#include "store/documents/store_documents.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::store {

// What one twin window does differently.
struct StoreDocTwin {
    DocKind kind = DocKind::In;
    QString windowName;
    int activateFrom = 1;
    int countHeaderKey = 24;                 // header of grid column 2
    std::array<int, 3> recreatedKeys{};      // the notice of a re-created item
    bool stickLengthsAs16Bit = false;        // the settings read as 16-bit numbers
    bool appendAfterDelete = false;          // a blank row while 16 rows or fewer
    bool listClickDeletesMarked = false;     // a marked header asks to be deleted
    bool purgeOnDeactivate = false;
    QHash<QString, QString> errorLines;      // routine -> text, %1 the window, %2 the description
    static const StoreDocTwin& goodsIn();
    static const StoreDocTwin& goodsOut();
};

// Texts of the windows' keys used here (language table, window's own name).
enum StoreDocText {
    kTextNoDeleteRight = 14,
    kTextDeleteAsk1 = 15,
    kTextDeleteAsk2 = 16,
    kTextNoRight = 22,
    kTextLineCheck = 23,
    kTextCountLabel = 30,
    kTextLengthOver = 33,
    kTextBelowZero = 40,
    kTextSaveFailed = 41,
    kTextChangedElsewhere = 42,
    kTextDeletedElsewhere = 43,
    kTextAlreadyDeleted = 44,
    kTextStoreLocked = 45,
    kTextNoNumber = 46,
    kTextDeleteFailed = 47,
    kTextInexact = 48,       // %1 item, %2 count, %3 size or quantity
    kTextCountRounded = 49,  // %1 item, %2 count typed, %3 count stored
    kTextNotANumber = 50,    // %1 item, %2 text typed, %3 value the cell keeps
};

inline constexpr int kGridColumns = 8;
// The characters a document's comment keeps.
inline constexpr int kCommentLength = 200;

// What the window needs of the program.
class StoreDocHost {
public:
    virtual ~StoreDocHost() = default;
    virtual void LogMessage(const QString& text, int code) = 0;
    virtual QString languageText(int n) = 0;  // the window's own texts
    virtual QVariant GetStatusSetting(const QString& key, const QVariant& def) = 0;
    // MsgBoxOrLog with Yes and No, No when silent.
    virtual bool askYesNo(const QString& text) = 0;
    virtual void showMessage(const QString& text) = 0;  // OK box
    virtual QDate today() = 0;
    // The picker shown with its search box focused and whole text selected.
    virtual void showPicker() = 0;
    // The print: the document's lines into a workbook.
    virtual void printDocument(int32_t number, const QString& comment) = 0;
};

struct StoreDocRights {
    bool change = true;  // "Change Store Documents"
    bool remove = true;  // "Delete Store Documents"
};

class StoreDocWindowModel : public StockSelectCaller {
public:
    StoreDocWindowModel(const StoreDocTwin& twin, db::Database& store, StoreDocHost& host, StockSelectModel& picker,
                        StoreDocRights rights);
    ~StoreDocWindowModel() override;

    const StoreDocTwin& twin() const { return m_twin; }

    // --- window events ---
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload();

    // --- document list ---
    const QList<DocHeader>& headers() const { return m_headers; }
    QString listEntry(int i) const;  // number " x " date
    int listIndex() const { return m_listIndex; }
    void DBList1_Click(int index);
    void DBList1_MouseUp(int button);

    // --- the document shown ---
    int32_t number() const { return m_number; }
    bool isNew() const { return m_isNew; }
    QString date() const { return m_date; }
    QString comment() const { return m_comment; }
    void setComment(const QString& text) { m_comment = text.left(kCommentLength); }

    // --- commands ---
    void Command_new_Click();
    void Command_Save_Click();
    void Check_Del_Click();
    void Com_Print_Click();
    // Save, Delete and Print are disabled while one of them runs.
    bool busy() const { return m_busy; }
    // Whether the last Save (or the Save of a Print) stored the document.
    bool saved() const { return m_saved; }

    // --- the line grid ---
    int rows() const { return static_cast<int>(m_grid.size()); }
    QString cell(int row, int col) const;
    int currentRow() const { return m_row; }
    int currentCol() const { return m_col; }
    void setCurrentCell(int row, int col);
    int highlightedRow() const { return m_highlight; }  // the item cell being chosen, -1 none
    bool isRemnantLine(int row) const;

    // --- the in-place editor ---
    bool editorOpen() const { return m_editorOpen; }
    QString editorText() const { return m_editorText; }
    bool editorSelectAll() const { return m_editorSelectAll; }
    int editorRow() const { return m_editorRow; }
    int editorCol() const { return m_editorCol; }
    // Counts every opening of the editor on a cell, also one that moves the
    // open editor (Enter from the count to the size): each one proposes a
    // value that what the user types replaces.
    quint64 editorOpenings() const { return m_editorOpenings; }
    void DBNomen1_Change(const QString& text);
    void DBNomen1_KeyPress(int keyAscii);
    // Leaves the cell being edited, which holds what its text stores
    // (written at every change); a count typed with a fraction is told as
    // stored.
    void closeEditor();

    // --- grid events (button 1 left, 2 right; KeyUp key codes) ---
    void Doc_List_Grid_MouseUp(int button);
    void Doc_List_Grid_KeyPress(int keyAscii) override;
    void Doc_List_Grid_KeyUp(int keyCode);
    void Ins_comm_Click();
    void Add_comm_Click();
    void del_comm_Click();
    void ShowSelectForm(const QString& txtForSel);

    // --- the picker's calls ---
    void DBNomen1_StockSelect() override;
    void restoreCellColours() override { m_highlight = -1; }
    void focusGrid() override {}
    void focusEditor() override {}

    // Load_Doc: the document m_number (or a new one).
    void Load_Doc();

private:
    void refreshList();
    void Command_Edit_Click();
    void Init_Grid();
    void Fill_Grids();
    void openEditor(int row, int col, const QString& text, bool selectAll);
    // Closes the editor over a line that is not kept (another document shown).
    void dropEditor() { m_editorOpen = false; }
    // When the editor leaves its cell: the notice of a count typed with a
    // fraction, or of a text that is no number (the cell kept its value).
    void tellLeftCell();
    // The text of row's size (col 3) as the save stores it (stockLine);
    // throws vb::OverflowError beyond what stock holds.
    double stockSize(int row, const QString& text) const;
    void logOverflow(const QString& routine);
    bool checkLines();
    DocLine gridLine(int row) const;
    QList<DocLine> gridLines() const;
    void reportBelowZero(const QList<StockBelowZero>& items);
    void logError(const QString& routine, const QString& description);
    QString text(int n) const { return m_host.languageText(n); }
    bool mayAdd();
    QStringList blankRow() const { return QStringList(kGridColumns, QString()); }
    bool loadNomenData();
    int32_t stickSetting(const QString& key, const QString& def);

    const StoreDocTwin& m_twin;
    db::Database& m_db;
    StoreDocHost& m_host;
    StockSelectModel& m_picker;
    StoreDocRights m_rights;

    QList<DocHeader> m_headers;
    int m_listIndex = -1;

    int32_t m_number = 0;
    bool m_isNew = false;
    QString m_date;
    QString m_comment;
    std::optional<DocSnapshot> m_loaded;  // as loaded, for the save's check
    bool m_busy = false;
    bool m_saved = false;

    QList<QStringList> m_grid;
    int m_row = 1, m_col = 0;
    int m_prevRow = 0, m_prevCol = 0;
    int m_highlight = -1;

    bool m_editorOpen = false;
    QString m_editorText;
    bool m_editorSelectAll = false;
    int m_editorRow = 0, m_editorCol = 0;
    QString m_editorKept;  // the cell's text when the editor opened on it
    quint64 m_editorOpenings = 0;

    QHash<QString, NomenRow> m_nomen;  // Nomen_Data, by case-folded nom_N
    bool m_nomenLoaded = false;
};

}  // namespace vx::store
