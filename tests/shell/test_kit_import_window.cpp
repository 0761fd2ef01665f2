// The kit import window in the workstation: the kit window's double click
// shows it beside the kit window (once; later double clicks bring it
// forward), and both windows' Import buttons open the catalogue import on kits.

#include "workstation_fixture.h"
#include "support/popup_pick.h"
#include "support/settle.h"

#include "catalogue/import/ImportStandard.h"
#include "catalogue/import/import_controller.h"
#include "catalogue/kits/import_window/Table_KitsImp.h"
#include "catalogue/kits/window/Table_Kits.h"
#include "common/key_value_text.h"
#include "offers/offer_price_sheet.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "platform/db/database.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_io.h"
#include "platform/vb/vb_number.h"
#include "shell/main_menu.h"
#include "standards/Eval_obj_Form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

using vx::test::settle;

void doubleClick(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    settle();
}

class KitImportWindowInShell : public ProgramFixture {};

TEST_F(KitImportWindowInShell, TheKitWindowsDoubleClickShowsItBesideTheKitWindow)
{
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Main_form& w = program->window();
    w.show();
    w.model().runMenuCommand(QStringLiteral("mnuMaster_Accessor"));
    settle();
    auto* kits = qobject_cast<vx::catalogue::kits::Table_Kits*>(program->childWindow(QStringLiteral("Table_Kits")));
    ASSERT_NE(kits, nullptr);
    doubleClick(kits);
    auto* imp = qobject_cast<vx::catalogue::kits::Table_KitsImp*>(program->childWindow(QStringLiteral("Table_KitsImp")));
    ASSERT_NE(imp, nullptr);
    EXPECT_FALSE(imp->controller().grid().Id.isEmpty());
    EXPECT_TRUE(kits->isVisible());
    imp->controller().CurMode = 4;
    doubleClick(kits);
    EXPECT_EQ(program->childWindow(QStringLiteral("Table_KitsImp")), imp);  // brought forward, not loaded again
    EXPECT_EQ(imp->controller().CurMode, 4);

    // Each window's Import button opens the catalogue import on kits.
    for (QWidget* window : {static_cast<QWidget*>(kits), static_cast<QWidget*>(imp)}) {
        QPushButton* import = nullptr;
        for (auto* b : window->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Import"))
                import = b;
        ASSERT_NE(import, nullptr);
        import->click();
        settle();
        auto* importer =
            qobject_cast<vx::catalogue::ImportStandard*>(program->childWindow(QStringLiteral("ImportStandard")));
        ASSERT_NE(importer, nullptr) << window->objectName().toStdString();
        EXPECT_EQ(importer->controller().StartImpFrom, 6);
        program->childWindow(QStringLiteral("ImportStandard"))->parentWidget()->close();
        settle();
    }
}

// The import window opened as a user opens it: Catalog > Assembly, then a
// double click on the kit window's surface.
class KitImportWindowGestures : public WorkstationFixture {
protected:
    vx::catalogue::kits::Table_KitsImp* openImportWindow()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnuMaster_Accessor"));
        settle();
        auto* kits = child<vx::catalogue::kits::Table_Kits>("Table_Kits");
        if (!kits)
            return nullptr;
        desktopDoubleClick(kits, QPoint(kits->width() / 2, kits->height() - 4));
        return child<vx::catalogue::kits::Table_KitsImp>("Table_KitsImp");
    }
    // A press on the kit's line in a kit list.
    static void pressKit(QWidget* window, const QString& name)
    {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("DBList1"));
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->scrollToItem(found.first());
        click(list->viewport(), QRectF(list->visualItemRect(found.first())).center());
    }
    static bool lists(QWidget* window, const QString& name)
    {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("DBList1"));
        return list && list->findItems(name, Qt::MatchExactly).size() == 1;
    }
    // Keys typed go wherever the keyboard is, as on a desktop.
    static void typeAtFocus(const QString& text)
    {
        for (QChar c : text) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            key(focused, c.unicode(), QString(c));
            settle();
        }
    }
    QVariant stored(const char* sql) const { return program->state().CatalogDb->scalar(QLatin1String(sql)); }
    // A click into the text box, Ctrl+End and the text typed: what the box then holds.
    static QString typeAtEnd(QPlainTextEdit* box, const QString& text)
    {
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        settle();
        key(box, Qt::Key_End, QString(), Qt::ControlModifier);
        typeAtFocus(text);
        return box->toPlainText();
    }
    // A right press on a grid cell, through the window system, and the item
    // named item picked from the menu it pops up.
    static bool chooseFromGridMenu(QTableWidget* grid, int row, int col, const char* item)
    {
        const QPoint at = grid->viewport()->mapTo(grid->window(), grid->visualItemRect(grid->item(row, col)).center());
        bool picked = false;
        vx::test::pickFromNextPopup(grid, item, &picked);
        QTest::mousePress(grid->window()->windowHandle(), Qt::RightButton, {}, at);
        QTest::mouseRelease(grid->window()->windowHandle(), Qt::RightButton, {}, at);
        settle();
        return picked;
    }
    // What the generators may write: kits, cells and accessories.
    QStringList catalogueCounts() const
    {
        QStringList out;
        for (const char* table : {"Kits", "Kit_types", "Accessories"})
            out << program->state().CatalogDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toString();
        return out;
    }
};

// A text file saved as .csv reads as a sheet of one column; one that names
// no size range with an article is no size sheet and must not become an
// empty kit in the catalogue, whichever generator is pressed.
TEST_F(KitImportWindowGestures, AGeneratorRefusesAFileThatIsNoSizeSheet)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray text;
    } files[] = {
        {"letter.csv", "Dear customer,\r\nthe hinges for 1273 x 1437 come on Monday.\r\n"},
        {"one line.csv", "2;A100;hinge\r\n"},
        {"headings only.csv", "\xd0\xa8\xd0\x9a\xd0\xa4: 401 - 600\r\n\xd0\x92\xd0\x9a\xd0\xa4: 501 - 800\r\n"},
    };
    for (const char* button : {"CommandFillDiap", "CommandFillDiap2", "CommandFillDiap3"})
        for (const auto& f : files) {
            const QString path = dir.filePath(QLatin1String(f.name));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(f.text) == f.text.size());
            file.close();
            const QStringList before = catalogueCounts();
            const qsizetype lines = logged().size();
            type(imp->findChild<QLineEdit*>(QStringLiteral("TextPath")), path);
            type(imp->findChild<QLineEdit*>(QStringLiteral("TextNewName")), QStringLiteral("GEN-611"));
            click(imp->findChild<QPushButton*>(QLatin1String(button)));
            EXPECT_EQ(catalogueCounts().join(u' ').toStdString(), before.join(u' ').toStdString()) << button << " " << f.name;
            const QStringList told = loggedSince(lines);
            EXPECT_EQ(told.filter(QStringLiteral("GEN-611")).size(), 0) << button << " " << f.name;
            EXPECT_EQ(told.filter(QStringLiteral("no size range")).size(), 1)
                << button << " " << f.name << ": " << told.join(u'|').toStdString();
        }
}

// New puts the keyboard into the Id box: the Id typed next names the kit,
// and the first press in its size grid stores it in the catalogue.
TEST_F(KitImportWindowGestures, NewTakesTheIdTypedNext)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    desktopClick(imp->findChild<QPushButton*>(QStringLiteral("Command_new")));
    typeAtFocus(QStringLiteral("TT-1273"));
    EXPECT_EQ(imp->findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text().toStdString(), "TT-1273");
    QTableWidget* grid = imp->gridWidget();
    ASSERT_NE(grid->item(1, 1), nullptr);
    desktopClick(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center());
    EXPECT_TRUE(stored("SELECT 1 FROM Kits WHERE Kit_Name = 'TT-1273'").isValid());
}

// A new kit whose Id is refused at the first press in its grid stays new:
// once the Id is put right, the next press stores it in the catalogue.
TEST_F(KitImportWindowGestures, ANewKitRefusedForItsIdIsStoredOnceTheIdIsRight)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    desktopClick(imp->findChild<QPushButton*>(QStringLiteral("Command_new")));
    typeAtFocus(QStringLiteral("TT\"611"));
    QTableWidget* grid = imp->gridWidget();
    ASSERT_NE(grid->item(1, 1), nullptr);
    const qsizetype lines = logged().size();
    desktopClick(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center());
    ASSERT_EQ(loggedSince(lines).filter(QStringLiteral("double quote")).size(), 1) << loggedSince(lines).join(u'|').toStdString();
    EXPECT_FALSE(stored("SELECT 1 FROM Kits WHERE Kit_Name LIKE 'TT%611'").isValid());

    type(imp->findChild<QLineEdit*>(QStringLiteral("Text1_0")), QStringLiteral("TT-611"));
    desktopClick(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center());
    EXPECT_EQ(stored("SELECT Variables FROM Kits WHERE Kit_Name = 'TT-611'").toString().toStdString(),
              "\r\nWngsCount=1\r\nOpeningString=6\r\n");
}

// The grid's structure commands and a break typed over store their lists
// in the plain form, without a leading "|", and the saved kit keeps it.
TEST_F(KitImportWindowGestures, StructureCommandsStoreTheBreakListsWithoutALeadingBar)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    QTableWidget* grid = imp->gridWidget();
    auto& work = *program->state().WorkDb;
    const auto lists = [&] {
        return work.scalar(QStringLiteral("SELECT R_L || ' / ' || R_H FROM KitsImp WHERE Kit_Name = 'TT-1W'")).toString().toStdString();
    };
    // TT-1W: widths |400|800|1300, heights |500|1200|2400.
    const struct {
        const char* item;  // none: the first width break typed over with 385
        int row, col;
        const char* want;
    } cases[] = {
        {"popInsColKit", 1, 1, "200|400|800|1300 / |500|1200|2400"},
        {"popRemColKit", 1, 1, "800|1300 / |500|1200|2400"},
        {"popInsRowKit", 1, 1, "|400|800|1300 / 250|500|1200|2400"},
        {"popRemRowKit", 3, 1, "|400|800|1300 / 500|1200"},
        {nullptr, 0, 1, "385|800|1300 / |500|1200|2400"},
    };
    for (const auto& c : cases) {
        pressKit(imp, QStringLiteral("TT-1W"));
        ASSERT_EQ(lists(), "|400|800|1300 / |500|1200|2400");
        if (c.item) {
            ASSERT_TRUE(chooseFromGridMenu(grid, c.row, c.col, c.item)) << c.item;
        } else {
            desktopClick(grid->viewport(), grid->visualItemRect(grid->item(0, 1)).center());
            QWidget* editor = QApplication::focusWidget();
            ASSERT_NE(editor, nullptr);
            key(editor, Qt::Key_A, QString(), Qt::ControlModifier);
            typeAtFocus(QStringLiteral("385"));
            desktopClick(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center());
        }
        EXPECT_EQ(lists(), c.want) << (c.item ? c.item : "typed");
    }
    click(imp->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    EXPECT_EQ(stored("SELECT R_L FROM Kits WHERE Kit_Name = 'TT-1W'").toString().toStdString(), "385|800|1300");
}

// A kit the kit window saves under a new Id, or drops when it closes, is
// listed as the catalogue holds it in the import window beside it, which
// keeps its own kit and what was typed into it.
TEST_F(KitImportWindowGestures, TheKitWindowsSaveAndCloseReachTheImportWindowsList)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    auto* kits = child<vx::catalogue::kits::Table_Kits>("Table_Kits");
    pressKit(imp, QStringLiteral("TT-2W"));
    auto* comment = imp->findChild<QPlainTextEdit*>(QStringLiteral("Text1_3"));
    const QString typed = typeAtEnd(comment, QStringLiteral(", 611,5"));

    pressKit(kits, QStringLiteral("TT-1W"));
    type(kits->findChild<QLineEdit*>(QStringLiteral("Text1_0")), QStringLiteral("TT-1W-611"));
    click(kits->findChild<QCheckBox*>(QStringLiteral("Check1")));
    click(kits->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    ASSERT_TRUE(stored("SELECT 1 FROM Kits WHERE Kit_Name = 'TT-1W-611'").isValid());
    EXPECT_TRUE(lists(imp, QStringLiteral("TT-1W-611")));
    EXPECT_EQ(imp->findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text(), QStringLiteral("TT-2W"));
    EXPECT_EQ(imp->findChild<QListWidget*>(QStringLiteral("DBList1"))->currentItem()->text(), QStringLiteral("TT-2W"));
    EXPECT_EQ(comment->toPlainText(), typed);

    // Marked for deletion, the kit goes when the kit window closes.
    kits->parentWidget()->close();
    settle();
    ASSERT_FALSE(stored("SELECT 1 FROM Kits WHERE Kit_Name = 'TT-1W-611'").isValid());
    EXPECT_FALSE(lists(imp, QStringLiteral("TT-1W-611")));
    EXPECT_EQ(comment->toPlainText(), typed);
}

// Esc in the box over a break drops what was typed there: the break keeps
// its value and the window stays open with the kit.
TEST_F(KitImportWindowGestures, EscInTheBreakBoxDropsTheTypingAndKeepsTheWindow)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    pressKit(imp, QStringLiteral("TT-2W"));
    const QString breaks = stored("SELECT R_L FROM Kits WHERE Kit_Name = 'TT-2W'").toString();
    QTableWidget* grid = imp->gridWidget();
    const QString before = grid->item(0, 1)->text();
    desktopClick(grid->viewport(), grid->visualItemRect(grid->item(0, 1)).center());
    auto* editor = imp->findChild<QLineEdit*>(QStringLiteral("Kit_text_grid"));
    ASSERT_EQ(QApplication::focusWidget(), editor);
    typeAtFocus(QStringLiteral("611"));
    ASSERT_EQ(grid->item(0, 1)->text().toStdString(), "611");
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    ASSERT_EQ(child<vx::catalogue::kits::Table_KitsImp>("Table_KitsImp"), imp);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(grid->item(0, 1)->text().toStdString(), before.toStdString());
    desktopClick(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center());
    click(imp->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    EXPECT_EQ(stored("SELECT R_L FROM Kits WHERE Kit_Name = 'TT-2W'").toString().toStdString(), breaks.toStdString());
}

// A break typed out of order is refused with a line in the message window;
// the window that opens for it shows without taking the keyboard, so the
// keys typed next reach the size grid the user clicked, and no window's
// activation runs.
TEST_F(KitImportWindowGestures, TheMessageWindowOpenedByARefusedBreakLeavesTheKeyboardInTheGrid)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    pressKit(imp, QStringLiteral("TT-1W"));
    program->log().debugForm().setOpen(false);  // closing discards the lines
    settle();
    ASSERT_EQ(program->childWindow(QStringLiteral("Debug_form")), nullptr);
    QMdiArea* area = program->window().mdiArea();
    QMdiSubWindow* impSub = area->activeSubWindow();
    ASSERT_EQ(impSub, imp->parentWidget());
    int activations = 0;
    QObject counting;  // the count ends with the test
    QObject::connect(area, &QMdiArea::subWindowActivated, &counting, [&activations] { ++activations; });
    QTableWidget* grid = imp->gridWidget();
    const QString before = grid->item(0, 2)->text();
    const QString next = grid->item(0, 3)->text();
    desktopClick(grid->viewport(), grid->visualItemRect(grid->item(0, 2)).center());
    typeAtFocus(QString::number(next.toInt() + 200));  // not below the next break
    desktopClick(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center());
    EXPECT_EQ(grid->item(0, 2)->text(), before);
    EXPECT_EQ(logged().size(), 1) << logged().join(u'|').toStdString();
    QWidget* messages = program->childWindow(QStringLiteral("Debug_form"));
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->isVisible());
    EXPECT_EQ(area->activeSubWindow(), impSub);
    EXPECT_EQ(activations, 0);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(imp->isAncestorOf(focused)) << focused->objectName().toStdString();
    // The next break typed goes into the grid.
    desktopClick(grid->viewport(), grid->visualItemRect(grid->item(0, 1)).center());
    typeAtFocus(QStringLiteral("611"));
    EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "611");
}

// A composite kit has no size grid: its Composite tab narrows the window to
// the kit's record, and the Ranges tab widens it again for the grid.
TEST_F(KitImportWindowGestures, TheCompositeTabNarrowsTheWindowAndRangesWidensIt)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(imp->parentWidget());
    ASSERT_NE(sub, nullptr);
    QTableWidget* grid = imp->gridWidget();
    pressKit(imp, QStringLiteral("TT-1W"));
    const int wide = imp->width();
    ASSERT_TRUE(grid->isVisible());
    pressKit(imp, QStringLiteral("TT-2W-C"));
    EXPECT_FALSE(grid->isVisible());
    const int narrow = imp->width();
    // As narrow as its record lets it, and no wider than the record needs.
    EXPECT_LT(narrow, wide - 200) << narrow << " of " << wide;
    EXPECT_EQ(narrow, std::max(5910 / 15, imp->minimumSizeHint().width()));
    EXPECT_EQ(sub->width() - sub->contentsRect().width() + narrow, sub->width());
    auto* tabs = imp->findChild<QTabWidget*>(QStringLiteral("SSTab_Composite"));
    ASSERT_NE(tabs, nullptr);
    desktopClick(tabs->tabBar(), tabs->tabBar()->tabRect(0).center());
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(imp->width(), std::max(11520 / 15, imp->sizeHint().width()));
    EXPECT_GE(grid->width(), grid->sizeHint().width());
}

// With the kit priced by its cells, a price typed into the cell's price box
// is the cell's price at the next click on the grid, and the grid keeps its
// mark while the user types.
TEST_F(KitImportWindowGestures, APriceTypedForACellIsStoredForIt)
{
    struct CommaScope {
        CommaScope() { vx::vb::setDecimalSeparatorOverride(u','); }
        ~CommaScope() { vx::vb::setDecimalSeparatorOverride(QChar()); }
    } comma;
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    pressKit(imp, QStringLiteral("TT-1W"));
    auto* tabs = imp->findChild<QTabWidget*>(QStringLiteral("SSTab_Composite"));
    ASSERT_NE(tabs, nullptr);
    const QList<QComboBox*> modes = tabs->widget(0)->findChildren<QComboBox*>();
    ASSERT_EQ(modes.size(), 2);
    QComboBox* usePrice = modes.first();
    ASSERT_EQ(usePrice->currentIndex(), 0);
    desktopClick(usePrice);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    QWidget* view = list->focusWidget() ? list->focusWidget() : list;
    key(view, Qt::Key_Down);
    key(view, Qt::Key_Return);
    settle();
    ASSERT_EQ(usePrice->currentIndex(), 1);
    auto* price = imp->findChild<QLineEdit*>(QStringLiteral("Text1_2"));
    ASSERT_NE(price, nullptr);
    ASSERT_TRUE(price->isEnabled());

    QTableWidget* grid = imp->gridWidget();
    desktopClick(grid->viewport(), grid->visualItemRect(grid->item(2, 2)).center());
    desktopClick(price);
    key(price, Qt::Key_A, QString(), Qt::ControlModifier);
    typeAtFocus(QStringLiteral("12,5"));
    EXPECT_EQ(price->text().toStdString(), "12,5");
    EXPECT_EQ(grid->item(2, 2)->text().toStdString(), "X");
    desktopClick(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center());
    EXPECT_EQ(program->state().WorkDb->scalar(QStringLiteral("SELECT Price FROM Kit_typesImp WHERE Lmin = 400 AND "
                                                             "Lmax = 800 AND Hmin = 500 AND Hmax = 1200"))
                  .toDouble(),
              12.5);
}

// The two kit windows show the same kit: what the import window saves of it
// is what the kit window shows and saves after it, so that the kit window's
// Save does not write back the kit as it was before.
TEST_F(KitImportWindowGestures, TheKitWindowShowsAndKeepsWhatTheImportWindowSaved)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    auto* kits = child<vx::catalogue::kits::Table_Kits>("Table_Kits");
    ASSERT_NE(kits, nullptr);
    pressKit(kits, QStringLiteral("TT-1W"));
    pressKit(imp, QStringLiteral("TT-1W"));
    const QString before = stored("SELECT R_L FROM Kits WHERE Kit_Name = 'TT-1W'").toString();
    ASSERT_EQ(before.toStdString(), "|400|800|1300");
    ASSERT_TRUE(chooseFromGridMenu(imp->gridWidget(), 0, 2, "popInsColKit"));
    desktopClick(imp->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    const QString saved = stored("SELECT R_L FROM Kits WHERE Kit_Name = 'TT-1W'").toString();
    ASSERT_EQ(saved.toStdString(), "400|600|800|1300");
    const QString cells = stored("SELECT COUNT(*) FROM Kit_types WHERE Kit_Name = 'TT-1W'").toString();

    auto* kitGrid = kits->findChild<QTableWidget*>(QStringLiteral("LH_Grid"));
    ASSERT_NE(kitGrid, nullptr);
    ASSERT_GE(kitGrid->columnCount(), 3);
    EXPECT_EQ(kitGrid->item(0, 2)->text().toStdString(), "600");
    click(kits->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    EXPECT_EQ(stored("SELECT R_L FROM Kits WHERE Kit_Name = 'TT-1W'").toString().toStdString(), saved.toStdString());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Kit_types WHERE Kit_Name = 'TT-1W'").toString().toStdString(),
              cells.toStdString());

    // And the other way: the kit window's save reaches the import window.
    // Catalog > Assembly again brings the kit window forward.
    program->window().model().runMenuCommand(QStringLiteral("mnuMaster_Accessor"));
    settle();
    ASSERT_EQ(child<vx::catalogue::kits::Table_Kits>("Table_Kits"), kits);
    ASSERT_TRUE(chooseFromGridMenu(kitGrid, 1, 1, "popInsColKit"));
    click(kits->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    const QString again = stored("SELECT R_L FROM Kits WHERE Kit_Name = 'TT-1W'").toString();
    ASSERT_EQ(again.toStdString(), "200|400|600|800|1300");
    EXPECT_EQ(imp->gridWidget()->item(0, 1)->text().toStdString(), "200");
    desktopClick(imp->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    EXPECT_EQ(stored("SELECT R_L FROM Kits WHERE Kit_Name = 'TT-1W'").toString().toStdString(), again.toStdString());
}

// One kit window's save of the kit the other shows brings what it stored
// into the other, while what the user typed there (a record box, the
// selected cell's accessories) stays typed, on the same cell, and goes to
// the catalogue with that window's own save.
TEST_F(KitImportWindowGestures, TheOtherKitWindowsSaveOfTheSameKitKeepsTheTyping)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    auto* kits = child<vx::catalogue::kits::Table_Kits>("Table_Kits");
    ASSERT_NE(kits, nullptr);
    const struct {
        QWidget* editing;
        QWidget* saving;
        const char* scrap;
        const char* added;
    } directions[] = {{imp, kits, "3", "HW-611=3"}, {kits, imp, "7", "HW-1273=2"}};
    for (const auto& d : directions) {
        const std::string which = d.editing->objectName().toStdString();
        // As a click on its title bar brings it forward.
        program->window().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(d.editing->parentWidget()));
        settle();
        pressKit(d.editing, QStringLiteral("TT-1W"));
        auto* grid = d.editing->findChild<QTableWidget*>(QStringLiteral("LH_Grid"));
        ASSERT_NE(grid, nullptr);
        desktopClick(grid->viewport(), grid->visualItemRect(grid->item(2, 2)).center());
        auto* accessories = d.editing->findChild<QPlainTextEdit*>(QStringLiteral("Attrib_Text"));
        desktopClick(accessories->viewport());
        key(accessories, Qt::Key_End, QString(), Qt::ControlModifier);
        typeAtFocus(QStringLiteral("\r") + QLatin1String(d.added));
        const QString typedCell = accessories->toPlainText();
        auto* scrap = d.editing->findChild<QLineEdit*>(QStringLiteral("Text1_6"));
        type(scrap, QLatin1String(d.scrap));

        pressKit(d.saving, QStringLiteral("TT-1W"));
        auto* savedComment = d.saving->findChild<QPlainTextEdit*>(QStringLiteral("Text1_3"));
        QTest::mouseClick(savedComment->viewport(), Qt::LeftButton);
        settle();
        key(savedComment, Qt::Key_End, QString(), Qt::ControlModifier);
        typeAtFocus(QStringLiteral(", 611,5"));
        const QString comment = savedComment->toPlainText();
        click(d.saving->findChild<QPushButton*>(QStringLiteral("Command_Save")));
        ASSERT_EQ(stored("SELECT comment FROM Kits WHERE Kit_Name = 'TT-1W'").toString(), comment) << which;

        EXPECT_EQ(d.editing->findChild<QPlainTextEdit*>(QStringLiteral("Text1_3"))->toPlainText(), comment) << which;
        EXPECT_EQ(scrap->text().toStdString(), d.scrap) << which;
        EXPECT_EQ(accessories->toPlainText().toStdString(), typedCell.toStdString()) << which;
        EXPECT_EQ(d.editing->findChild<QLineEdit*>(QStringLiteral("Text1_4"))->text().toStdString(), "L400-800 x H500-1200")
            << which;

        desktopClick(d.editing->findChild<QPushButton*>(QStringLiteral("Command_Save")));
        EXPECT_EQ(stored("SELECT comment FROM Kits WHERE Kit_Name = 'TT-1W'").toString(), comment) << which;
        EXPECT_EQ(stored("SELECT Brak_group FROM Kits WHERE Kit_Name = 'TT-1W'").toString().toStdString(), d.scrap) << which;
        EXPECT_EQ(stored("SELECT accessories FROM Kit_types WHERE Kit_Name = 'TT-1W' AND Lmin = 400 AND Hmin = 500")
                      .toString()
                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                      .toStdString(),
                  QString(typedCell).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString())
            << which;
    }
}


// A split that would make a break list longer than its field is refused: the
// line in the message window names the operation, the grid, the lists and
// the cells stay as they were.
TEST_F(KitImportWindowGestures, ASplitThatOverflowsTheBreakListIsToldByItsOperation)
{
    // 42 breaks of five digits: 252 of the field's 255 characters.
    QStringList breaks;
    for (int i = 0; i < 42; ++i)
        breaks << QString::number(10007 + 10 * i);
    const QString full = QStringLiteral("|") + breaks.join(u'|');
    auto& cat = *program->state().CatalogDb;
    cat.execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Name, Catalog, R_L, R_H, Variables) SELECT 'TT-FULL', "
                               "'TT-FULL', Catalog, ?, ?, Variables FROM Kits WHERE Kit_Name = 'TT-2W'"),
                {full, full});
    cat.execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, Price, money, accessories) "
                               "VALUES ('TT-FULL', 10007, 10017, 10007, 10017, 3, 'EUR', 'HW-TT-BASE=2')"));
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    pressKit(imp, QStringLiteral("TT-FULL"));
    QTableWidget* grid = imp->gridWidget();
    auto& work = *program->state().WorkDb;
    const auto kitState = [&]() -> QString {
        return work.scalar(QStringLiteral("SELECT R_L || ' / ' || R_H FROM KitsImp WHERE Kit_Name = 'TT-FULL'")).toString() +
               u' ' +
               work.scalar(QStringLiteral("SELECT group_concat(Lmin || '-' || Lmax || 'x' || Hmin || '-' || Hmax, ' ') "
                                          "FROM Kit_typesImp WHERE Kit_name = 'TT-FULL'")).toString();
    };
    const QString before = kitState();
    ASSERT_EQ(grid->item(2, 2)->text(), QStringLiteral("X"));
    const struct {
        const char* item;
        const char* told;
    } cases[] = {{"popInsColKit", "Error Insert_LH_Col "}, {"popInsRowKit", "Error Insert_LH_Row "}};
    for (const auto& c : cases) {
        const qsizetype lines = logged().size();
        ASSERT_TRUE(chooseFromGridMenu(grid, 2, 2, c.item)) << c.item;
        const QStringList told = loggedSince(lines);
        ASSERT_EQ(told.size(), 1) << c.item << ": " << told.join(u'|').toStdString();
        EXPECT_TRUE(told.first().contains(QLatin1String(c.told))) << told.first().toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("The range list can take no more breaks"))) << told.first().toStdString();
        EXPECT_EQ(kitState(), before) << c.item;
        EXPECT_EQ(grid->columnCount(), 44) << c.item;
        EXPECT_EQ(grid->item(2, 2)->text(), QStringLiteral("X")) << c.item;
    }
}

// A kit generated from a sheet chosen in the file dialog shows its break
// lists in the window and is listed by the kit window and the options panel
// at once, each keeping its kit and what was typed there; its conditional
// lines then price a window with a mullion at 611,5 without an error line.
TEST_F(KitImportWindowGestures, AGeneratedKitIsListedBesideWhatTheOtherWindowsShowAndPrices)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    auto* kits = child<vx::catalogue::kits::Table_Kits>("Table_Kits");
    auto* panel = child<vx::standards::Eval_obj_Form>("Eval_obj_Form");
    ASSERT_TRUE(kits && panel);
    pressKit(kits, QStringLiteral("TT-2W"));
    type(kits->findChild<QLineEdit*>(QStringLiteral("Text1_6")), QStringLiteral("7"));
    QAbstractItemModel* panelKits = panel->DBGrid1->model();
    const QModelIndexList door = panelKits->match(panelKits->index(0, 0), Qt::DisplayRole, QStringLiteral("DOOR-1"), 1, Qt::MatchExactly);
    ASSERT_EQ(door.size(), 1);
    click(panel->DBGrid1->viewport(), QPointF(panel->DBGrid1->visualRect(door.first()).center()));
    pressKit(imp, QStringLiteral("TT-1W-C"));
    auto* comment = imp->findChild<QPlainTextEdit*>(QStringLiteral("Text1_3"));
    const QString typed = typeAtEnd(comment, QStringLiteral(", 611,5"));

    // Headings give each cell's upper corner; column A is never read.
    vx::office::Workbook book;
    auto& sheet = book.appendSheet(QStringLiteral("Sizes"));
    const QList<QStringList> rows = {
        {"note", "611,5 / 700"}, {"", "2", "hinge", "white", "HW-611"}, {"", "3", "handle", "", "2845285"},
        {"", "611,5 / 1437"},    {"", "7", "hinge", "", "HW-611"},      {"", "3", "handle", "", "2845285"},
        {"", "1273 / 700"},      {"", "2", "hinge", "", "HW-611"},
    };
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                sheet.setValue(r, c, rows[r][c]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sizes 611.xlsx"));
    vx::office::writeXlsx(book, path);
    dialogs.queueText(path);
    click(imp->findChild<QPushButton*>(QStringLiteral("Open_List2")));
    ASSERT_EQ(imp->findChild<QLineEdit*>(QStringLiteral("TextPath"))->text(), path);
    type(imp->findChild<QLineEdit*>(QStringLiteral("TextNewName")), QStringLiteral("XY-611"));
    click(imp->findChild<QPushButton*>(QStringLiteral("CommandFillDiap2")));

    EXPECT_EQ(imp->findChild<QLineEdit*>(QStringLiteral("TextFFB"))->text().toStdString(), "612|1273");
    EXPECT_EQ(imp->findChild<QLineEdit*>(QStringLiteral("TextFFH"))->text().toStdString(), "700|1437");
    EXPECT_EQ(stored("SELECT group_concat(Lmin || '-' || Lmax || 'x' || Hmin || '-' || Hmax, ' ') FROM Kit_types "
                     "WHERE Kit_name = 'XY-611'").toString().toStdString(),
              "0-612x0-700 0-612x700-1437 612-1273x0-700");
    EXPECT_EQ(stored("SELECT accessories FROM Kit_types WHERE Kit_name = 'XY-611' AND Hmin = 700").toString().toStdString(),
              "\r\nHW-611=7\r\nif color =  \r\n2845285=3\r\nendif\r\n\r\nif color = Кафяв\r\n4927421=3\r\nendif\r\n"
              "\r\nif color = Бронз\r\n4933296=3\r\nendif\r\n\r\nif color = Сребро\r\n4928484=3\r\nendif\r\n");
    EXPECT_EQ(stored("SELECT Name || ' / ' || comment FROM Accessories WHERE Id = 'HW-611'").toString().toStdString(),
              "hinge / white");

    EXPECT_TRUE(lists(kits, QStringLiteral("XY-611")));
    EXPECT_EQ(kits->findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text().toStdString(), "TT-2W");
    EXPECT_EQ(kits->findChild<QLineEdit*>(QStringLiteral("Text1_6"))->text().toStdString(), "7");
    EXPECT_FALSE(panelKits->match(panelKits->index(0, 0), Qt::DisplayRole, QStringLiteral("XY-611"), 1, Qt::MatchExactly).isEmpty());
    EXPECT_EQ(panel->DBGrid1->currentIndex().data().toString().toStdString(), "DOOR-1");
    EXPECT_TRUE(lists(imp, QStringLiteral("XY-611")));
    EXPECT_EQ(imp->findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text().toStdString(), "TT-1W-C");
    EXPECT_EQ(comment->toPlainText(), typed);

    imp->parentWidget()->close();
    settle();
    const qsizetype lines = logged().size();
    ASSERT_TRUE(importCommands(
        "[OFFER]\r\nOFFER=93\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=1273\r\nHEIGHT=1437\r\nSTANDARD=VX70 Window\r\n"
        "DEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(636;718)\r\nV_BEAM(636;718;611,5)\r\n"
        "WINDOW(300;718;XY-611)\r\nWINDOW(942;718;XY-611)\r\nSAVE\r\n"));
    program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
    settle();
    auto* offer = child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    ASSERT_NE(offer, nullptr);
    EXPECT_NE(offer->model().sheet().PriceBackColour, vx::offers::kErrorColour);
    const QStringList told = loggedSince(lines);
    EXPECT_TRUE(told.filter(QRegularExpression(QStringLiteral("^(?!Notice)"))).isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_EQ(program->state().OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = 93 "
                                                               "AND Variables LIKE '%IsErrors=1%'")).toInt(), 0);
}

// A click in the handle picture beside a side of the sash puts the handle
// there, drawn in the picture; a click on the sash or in a corner keeps it;
// the kit's save stores the side last chosen.
TEST_F(KitImportWindowGestures, AClickInTheHandlePictureChoosesTheSideSaved)
{
    auto* imp = openImportWindow();
    ASSERT_NE(imp, nullptr);
    pressKit(imp, QStringLiteral("TT-1W-R"));
    auto* flag = imp->findChild<QCheckBox*>(QStringLiteral("Handle_Flag"));
    ASSERT_NE(flag, nullptr);
    ASSERT_TRUE(flag->isChecked());
    // The picture is the row below the check box.
    auto* rows = qobject_cast<QFormLayout*>(flag->parentWidget()->layout());
    ASSERT_NE(rows, nullptr);
    QWidget* picture = rows->itemAt(1, QFormLayout::SpanningRole)->widget();
    ASSERT_TRUE(picture && picture->isVisible());
    const QColor handleGrey(148, 148, 148);
    // Clicks at twips of the picture (15 to a pixel); where the handle is then drawn.
    const struct {
        int x, y;
        int side;
        QPoint drawn;  // a pixel in the middle of the handle's stroke
    } clicks[] = {
        {1200, 300, 3, {74, 23}}, {600, 600, 2, {43, 34}}, {600, 300, 2, {43, 34}},  // on the sash: kept
        {100, 300, 1, {12, 23}},  {100, 100, 1, {12, 23}},                            // in a corner: kept
        {600, 100, 4, {43, 12}},
    };
    for (const auto& c : clicks) {
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(c.x / 15, c.y / 15));
        settle();
        EXPECT_EQ(imp->controller().Handle_Side, c.side) << c.x << "," << c.y;
        EXPECT_EQ(picture->grab().toImage().pixelColor(c.drawn), handleGrey) << c.x << "," << c.y;
    }
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(1200 / 15, 300 / 15));
    settle();
    click(imp->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Handle_Side"),
                                 stored("SELECT Variables FROM Kits WHERE Kit_Name = 'TT-1W-R'").toString()).toStdString(),
              "3");
}

}  // namespace
