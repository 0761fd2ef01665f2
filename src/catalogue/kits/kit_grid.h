#pragma once
// The kit window's size grid and the editing of it, without a display: the
// grid built from the range lists and filled from the working copy, the
// click that takes over a typed break and stores the cell being left, the
// header editor, and the cell, row and column operations of the grid's menu.
//
// Row 0 holds the width breaks, column 0 the height breaks, (0, 0) "0"; the
// last column and the last row take a new break and hold no cells. Every
// write goes to the working copy in one transaction per operation.

#include "catalogue/kits/kit_working_copy.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace vx::catalogue::kits {

// The boxes of the selected cell: price, currency, accessory text, colours.
struct KitBoxes {
    QString price;
    QString money;
    QString accessories;
    QString color;
    bool operator==(const KitBoxes&) const = default;
};

// The window's language texts the grid reports.
enum KitText : int {
    kTextBreakOverflow = 21,  // the typed break is not a valid whole number
    kTextNoId = 22,           // the kit needs an Id first
    kTextListFull = 23,       // the range list takes no more breaks
    kTextBreakRefused = 46,       // a typed break not between its neighbours, %1 and %2
    kTextBreakRefusedAbove = 47,  // a typed last or new break not above the one before, %1
    kTextPriceNotNumber = 49,     // the price typed for a cell is no number
};

struct KitGridServices {
    // LogMessage with an empty element text.
    std::function<void(const QString& message, int32_t code)> log;
    // LangText of the window "Table_Kits".
    std::function<QString(int number)> text;
    QString currencyText;
    // The system's decimal separator: the prices shown in the grid and the box.
    QChar decimalSeparator = u'.';
    // The price a cell shows from its accessories; made once per fill, so the
    // catalogue look-ups behind it are read once per fill.
    using Pricer = std::function<QString(double price, int priceBy, int32_t L, int32_t H, const QString& accessories)>;
    std::function<Pricer()> makePricer;
    // Save_New_Kit of the window: the first save of a new kit.
    std::function<void()> saveNewKit;
};

// A price or percentage as typed: blank, or a number with either decimal
// separator, at most one of them.
bool isNumberOrBlank(const QString& text);

class KitGridEditor {
public:
    KitGridEditor(KitWorkingCopy& copy, KitGridServices services);

    // --- the grid ---
    int Cols() const { return m_cols; }
    int Rows() const { return m_rows; }
    QString cell(int row, int col) const;
    bool centred(int row, int col) const;
    bool isDataCell(int row, int col) const;
    bool isHeaderCell(int row, int col) const;  // row 0 or column 0, not the corner
    // L(k), H(k): the header texts of column k and row k.
    QString L(int col) const { return cell(0, col); }
    QString H(int row) const { return cell(row, 0); }
    // "L0-100 x H0-100"
    QString cellName(int row, int col) const;

    void Init_LH_grid(const QString& R_L, const QString& R_H);
    void Fill_LHGr();
    void LH_Grid_Add_CR();
    void Add_Type_Kit(int row, int col);

    // LH_Grid_MouseDown on the cell (row, col); button 2 is the right one.
    // True when the grid's menu is to pop up (a right click on a data cell).
    bool LH_Grid_MouseDown(int row, int col, int button);
    // Kit_text_grid_Change: the header editor's text changed to text.
    void Kit_text_grid_Change(const QString& text);
    // Esc in the box over a break: the cell gets back the text it had when
    // the box opened, no new break is pending, and the box closes.
    void cancelBreakEdit();
    // The cell price box changed: under kit pricing the current cell shows
    // the typed price at once; it is stored when the cell is left.
    void priceTyped(const QString& text);

    // --- the grid's menu ---
    void Delete_Cell(int row, int col);
    void LH_Cell_Copy(int row, int col);
    void LH_Cell_Paste(int row, int col);
    void Insert_LH_Col(int col);
    void Insert_LH_Row(int row);
    void Remove_LH_Col(int col);
    void Remove_LH_Row(int row);

    // --- window state ---
    QString Id;  // Text1(0)
    KitBoxes boxes;
    QString shownCellName;  // Text1(4)
    QString KitR_L, KitR_H;
    int LH_Cur_Row = 0, LH_Cur_Col = 0;
    int LH_Prev_Row = 0, LH_Prev_Col = 0;
    QString LH_Edit_Text;
    bool editorVisible = false;
    // Whether the current cell was pressed since the grid was built: a rebuild
    // leaves no cell shown as selected.
    bool cellPressed = false;
    // The spare cells of row 0 and column 0 take the header colour once
    // pressed and keep it until the grid is built again.
    bool spareColPressed = false, spareRowPressed = false;
    QString editorText;
    bool New_Col_Break = false, New_Row_Break = false;
    bool New_Kit_Flag = false;
    bool CheckShowPrices = true;
    int Use_price = -1;  // 0 from the accessories, 1 the kit's own price, -1 none chosen

    bool hasCopy() const { return m_copy.has_value(); }
    // The cell boxes hold typing not yet stored into the selected cell.
    bool boxesTyped() const;
    // An accessory renamed in the catalogue: the cell's boxes (what is typed
    // too), the cell as stored and the copied cell name it anew.
    void rewriteAccessories(const std::function<QString(const QString&)>& rewrite);
    // Where the copied cell stood when it was copied (0, 0 before any copy).
    int copyRow = 0, copyCol = 0;

private:
    struct Copied {
        CellBounds bounds;
        std::optional<KitCell> row;
    };
    // The boxes as a stored cell filled them (or as last stored into it).
    struct ShownCell {
        QString kit;
        CellBounds bounds;
        KitBoxes boxes;
    };
    void setCell(int row, int col, const QString& text);
    void setCols(int n);
    void setRows(int n);
    CellBounds boundsOf(int row, int col) const;  // throws when a header is no number
    std::optional<KitCell> firstRecord(const CellBounds& b) const;
    void writeCell(int row, int col);
    void deleteCell(int row, int col);
    bool takeOverBreak();
    void Ch_Col_Break(int col, int32_t newValue, int32_t oldValue);
    void Ch_Row_Break(int row, int32_t newValue, int32_t oldValue);
    void moveBound(const char* field, int32_t newValue, int32_t oldValue, const char* otherField, int32_t other);
    void Save_R_L(int skip);
    void Save_R_H(int skip);
    void storeList(bool widths, const QStringList& breaks);
    void insertAt(bool widths, int pos);
    void removeAt(bool widths, int pos);
    void report(const QString& literal, const std::exception& e);
    // The window's text, after the operation's name where one is given (as
    // that operation's own errors are told).
    void reportText(int number, const QString& literal = QString());

    KitWorkingCopy& m_wc;
    KitGridServices m_s;
    int m_cols = 0, m_rows = 0;
    std::vector<QString> m_text;   // row-major, m_rows x m_cols
    std::vector<char> m_centred;
    std::optional<Copied> m_copy;
    std::optional<ShownCell> m_shownCell;
};

}  // namespace vx::catalogue::kits
