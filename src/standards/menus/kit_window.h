#pragma once
// What the kit grid menu (PopKits, the label menu) and the wing menu
// (KitsWings) call on the kit window that popped them. Table_Kits and
// Table_KitsImp implement it; a menu item acts only on the window passed with
// its own pop, never on the other kit window.
//
// Grid positions are the grid's row and column numbers. The operations report
// their own failures; one that cannot go on may throw (std::exception), and
// the menu logs it at its command boundary.

#include <QString>

namespace vx::standards::menus {

class KitWindow {
public:
    virtual ~KitWindow() = default;

    // The window's name for its language texts: "Table_Kits" or "Table_KitsImp".
    virtual QString kitFormName() const = 0;

    // The current cell of the size grid LH_Grid (the one the right click chose).
    virtual int LH_GridRow() const = 0;
    virtual int LH_GridCol() const = 0;
    // The cell LH_Cell_Copy remembered; 0, 0 until a cell is copied.
    virtual int LH_Cell_Copy_Row() const = 0;
    virtual int LH_Cell_Copy_Col() const = 0;

    virtual void LH_Cell_Copy() = 0;
    virtual void LH_Cell_Paste(int Co_Col, int Co_Row, int Pe_Col, int Pe_Row) = 0;
    virtual void Delete_Cell(int Row_del, int Col_del) = 0;
    virtual void Fill_LHGr() = 0;
    virtual void Insert_LH_Col(int Col_Pos) = 0;
    virtual void Insert_LH_Row(int Row_Pos) = 0;
    virtual void Remove_LH_Col(int Rem_Col) = 0;
    virtual void Remove_LH_Row(int Rem_Row) = 0;

    // The opening string of the kit shown (its wings; its kits while the
    // composite tab is active).
    virtual void SelectWing() = 0;
    virtual void CountWingAdd() = 0;
    virtual void CountWingChange() = 0;
    // For the wing menu's captions and its Delete Wing state.
    virtual bool compositeTabActive() const = 0;
    virtual int openingEntryCount() const = 0;
};

}  // namespace vx::standards::menus
