#include "catalogue/kits/window/kit_record_boxes.h"

#include "platform/ui/stored_text.h"
#include "catalogue/kits/opening_string/wing_strip.h"
#include "standards/opening_pictures.h"

#include <algorithm>

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QComboBox>
#include <QFocusEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPixmap>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace vx::catalogue::kits {

void KitRecordBoxes::take(KitEditorCore& c) const
{
    KitGridEditor& g = c.grid();
    g.Id = id->text();
    g.boxes.price = price->text();
    g.boxes.money = money->currentText();
    g.boxes.accessories = vx::ui::plainText(accessories);
    g.boxes.color = vx::ui::plainText(color);
    c.Name = name->text();
    c.Catalog = catalog->text();
    c.comment = vx::ui::plainText(comment);
    c.Brak_group = refuse->text();
    c.delMark = del->isChecked();
    // The report choice is taken when it is picked: a stored index the list
    // lacks stays as it is.
}

void KitRecordBoxes::show(KitEditorCore& c) const
{
    KitGridEditor& g = c.grid();
    // Filled anew only when the catalogue's kits changed, so that a redraw
    // keeps where the user scrolled the list.
    bool same = list->count() == c.kitList.size();
    for (int i = 0; same && i < list->count(); ++i)
        same = list->item(i)->text() == c.kitList.at(i);
    if (!same) {
        list->clear();
        list->addItems(c.kitList);
    }
    if (const auto items = list->findItems(c.loadedKit, Qt::MatchFixedString); !items.isEmpty()) {
        if (list->currentItem() != items.first())
            list->setCurrentItem(items.first());
    } else if (list->currentItem()) {
        list->setCurrentItem(nullptr);
    }
    vx::ui::showWhole(id, g.Id);
    vx::ui::showWhole(name, c.Name);
    vx::ui::showWhole(catalog, c.Catalog);
    refuse->setText(c.Brak_group);
    vx::ui::showPlain(comment, c.comment);
    cellName->setText(g.shownCellName);
    price->setText(g.boxes.price);
    if (money->count() != c.currencies.size()) {
        money->clear();
        money->addItems(c.currencies);
    }
    money->setCurrentText(g.boxes.money);
    vx::ui::showPlain(color, g.boxes.color);
    vx::ui::showPlain(accessories, g.boxes.accessories);
    del->setChecked(c.delMark);
}

void showChooser(QComboBox* chooser, const KitEditorCore& c, int twipsPerPixel)
{
    chooser->clear();
    for (const KitChooserItem& item : c.chooserItems) {
        // The simple tab shows only the pictures; the item keeps its text.
        const QString shown = c.chooserTextHidden ? QString() : item.text;
        if (item.picture > 0)
            chooser->addItem(QPixmap::fromImage(vx::standards::openingPicture(item.picture)), shown, item.text);
        else
            chooser->addItem(shown, item.text);
    }
    chooser->setFixedWidth(c.chooserWidth / twipsPerPixel + 24);
    if (!c.compositeTabActive() && c.chooserCode >= 1 && c.chooserCode <= chooser->count())
        chooser->setCurrentIndex(c.chooserCode - 1);
    else if (c.compositeTabActive())
        chooser->setCurrentIndex(-1);  // its first kit is not the wing's
    chooser->setVisible(c.chooserVisible);
}

void placeChooserOverWing(QComboBox* chooser, const WingStrip& strip, int slot, int twipsPerPixel)
{
    QWidget* window = chooser->parentWidget();
    chooser->resize(chooser->width(), chooser->sizeHint().height());
    const int slotLeft = (std::max(slot, 1) - 1) * WingStrip::kSlot - strip.scrollPosition() * WingStrip::kSlot / 2;
    QPoint at = strip.mapTo(window, QPoint(slotLeft - 2, 0));
    if (at.x() + chooser->width() > window->width())
        at.setX(window->width() - chooser->width() - 100 / twipsPerPixel);
    chooser->move(at);
    chooser->raise();
    chooser->setFocus(Qt::OtherFocusReason);
}

namespace {

class ChooserKeyboardWatch : public QObject {
public:
    ChooserKeyboardWatch(QComboBox* chooser, std::function<void()> hide) : QObject(chooser), m_hide(std::move(hide)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Its own list opening, or another window taking over, is no loss.
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason)
                m_hide();
        }
        return false;
    }

private:
    std::function<void()> m_hide;
};

}  // namespace

void hideChooserWhenItLosesTheKeyboard(QComboBox* chooser, std::function<void()> hide)
{
    chooser->installEventFilter(new ChooserKeyboardWatch(chooser, std::move(hide)));
}

void showGridCells(QTableWidget* table, const KitGridEditor& g, const QPalette& palette)
{
    table->setRowCount(g.Rows());
    table->setColumnCount(g.Cols());
    // The control marks the cell its last click chose; the grid shows as
    // chosen only the cell whose values the boxes hold (none after a build
    // or a load, which leave the spare corner current).
    if (g.cellPressed && g.isDataCell(g.LH_Cur_Row, g.LH_Cur_Col)) {
        if (table->currentRow() != g.LH_Cur_Row || table->currentColumn() != g.LH_Cur_Col)
            table->setCurrentCell(g.LH_Cur_Row, g.LH_Cur_Col);
    } else if (table->selectionModel()) {
        table->selectionModel()->clear();
    }
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) {
            auto* item = table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                table->setItem(r, c, item);
            }
            item->setText(g.cell(r, c));
            const bool header = ((r == 0 || c == 0) && !(r == g.Rows() - 1 || c == g.Cols() - 1)) ||
                                (r == 0 && c == g.Cols() - 1 && g.spareColPressed) ||
                                (c == 0 && r == g.Rows() - 1 && g.spareRowPressed);
            const bool selected = g.cellPressed && r == g.LH_Cur_Row && c == g.LH_Cur_Col;
            item->setBackground(header || selected ? palette.color(QPalette::Button) : palette.color(QPalette::Base));
            item->setTextAlignment(g.centred(r, c) ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignBottom);
        }
}

void placeHeaderEditor(QLineEdit* editor, QTableWidget* table, const KitGridEditor& g)
{
    if (!g.editorVisible) {
        editor->hide();
        return;
    }
    QTableWidgetItem* item = table->item(g.LH_Cur_Row, g.LH_Cur_Col);
    if (!item) {
        editor->hide();
        return;
    }
    editor->setGeometry(table->visualItemRect(item));
    if (editor->text() != g.editorText)
        editor->setText(g.editorText);
    // Shown again by any redraw, it takes the keyboard only from the click
    // that opens it: keys typed into another box stay there.
    editor->show();
}

void selectOpenedHeader(QLineEdit* editor, const KitGridEditor& g)
{
    if (g.editorVisible && editor->isVisible()) {
        editor->setFocus();
        editor->selectAll();
    }
}

void showCellTabsEnabled(QTabWidget* cellTabs, bool own)
{
    const QColor colour = own ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80);
    for (int i = 0; i < cellTabs->count(); ++i)
        cellTabs->tabBar()->setTabTextColor(i, colour);
}

void hideHeaderEditorWhenScrolled(QTableWidget* table, const std::function<void()>& hide)
{
    for (QScrollBar* bar : {table->horizontalScrollBar(), table->verticalScrollBar()})
        QObject::connect(bar, &QScrollBar::valueChanged, table, hide);
}

void fitWindowWidth(QWidget* window, int twips, int twipsPerPixel, bool laidOut)
{
    if (QLayout* l = window->layout())
        l->activate();
    const int least = laidOut ? window->sizeHint().width() : window->minimumSizeHint().width();
    const int w = std::max(twips / twipsPerPixel, least);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->resize(sub->width() - sub->contentsRect().width() + w, sub->height());
    else
        window->resize(w, window->height());
}

}  // namespace vx::catalogue::kits
