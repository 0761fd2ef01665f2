#pragma once
// The boxes both kit windows show a kit's record and its selected cell in,
// and the opening chooser: showing the editor's state in them and handing
// their texts back to it.

#include "catalogue/kits/window/kit_editor_core.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QCheckBox;
class QPalette;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace vx::catalogue::kits {

class WingStrip;

struct KitRecordBoxes {
    QListWidget* list = nullptr;
    QLineEdit* id = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* catalog = nullptr;
    QLineEdit* refuse = nullptr;
    QPlainTextEdit* comment = nullptr;
    QLineEdit* cellName = nullptr;
    QLineEdit* price = nullptr;
    QComboBox* money = nullptr;
    QPlainTextEdit* color = nullptr;
    QPlainTextEdit* accessories = nullptr;
    QCheckBox* del = nullptr;
    QComboBox* usePrice = nullptr;
    QComboBox* spravPrice = nullptr;

    void take(KitEditorCore& c) const;
    void show(KitEditorCore& c) const;
};

// The chooser's items, its width (pixels for the editor's twips) and its selection.
void showChooser(QComboBox* chooser, const KitEditorCore& c, int twipsPerPixel);
// Select in the wing menu: the chooser over the pressed wing of the strip,
// 2 pixels to its left and kept 100 twips inside the window's right edge,
// with the keyboard in it. Losing the keyboard to another box hides it
// through hide.
void placeChooserOverWing(QComboBox* chooser, const WingStrip& strip, int slot, int twipsPerPixel);
void hideChooserWhenItLosesTheKeyboard(QComboBox* chooser, std::function<void()> hide);
// The window's width for its tab (a composite kit has no grid), never
// narrower than its boxes need (with laidOut, than its layout's preferred
// width); in the main window's area the sub-window carries the size.
void fitWindowWidth(QWidget* window, int twips, int twipsPerPixel, bool laidOut = false);

// The captions of the cell's price and colour tabs: black while the kit is
// priced by its cells (own), grey while those boxes are disabled.
void showCellTabsEnabled(QTabWidget* cellTabs, bool own);

// The grid's texts, the current cell and the headers marked in the window's palette.
void showGridCells(QTableWidget* table, const KitGridEditor& g, const QPalette& palette);
// The header editor over the current cell while the grid edits a break; hidden otherwise.
void placeHeaderEditor(QLineEdit* editor, QTableWidget* table, const KitGridEditor& g);
// After a click: a header editor the click opened takes the keyboard with
// its text selected, so that the first key replaces it and the next ones
// follow it.
void selectOpenedHeader(QLineEdit* editor, const KitGridEditor& g);
// A scroll of the grid runs hide, which puts the break editor away; what was
// typed into the break is still taken at the next click.
void hideHeaderEditorWhenScrolled(QTableWidget* table, const std::function<void()>& hide);

}  // namespace vx::catalogue::kits
