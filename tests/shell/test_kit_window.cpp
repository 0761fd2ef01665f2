// Catalog > Assembly in the running workstation: the hardware kit window
// opened from its menu, its wing strip and list driven by the mouse.

#include "workstation_fixture.h"

#include "catalogue/kits/kit_tables.h"
#include "catalogue/kits/opening_string/wing_strip.h"
#include "catalogue/kits/import_window/Table_KitsImp.h"
#include "catalogue/kits/window/Table_Kits.h"
#include "catalogue/kits/window/kit_window_controller.h"
#include "common/key_value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "standards/Eval_obj_Form.h"
#include "standards/opening_pictures.h"
#include "standards/options_panel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

namespace vx::shell::test {
namespace {

using vx::catalogue::kits::Table_Kits;
using vx::catalogue::kits::WingStrip;

class KitWindowShell : public WorkstationFixture {
protected:
    Table_Kits* open()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnuMaster_Accessor"));
        settle();
        return child<Table_Kits>("Table_Kits");
    }
    // A press on the kit's line in the kit list.
    static void pressKit(Table_Kits* w, const QString& name)
    {
        auto* list = w->findChild<QListWidget*>(QStringLiteral("DBList1"));
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->scrollToItem(found.first());
        mouse(list->viewport(), QEvent::MouseButtonPress, QRectF(list->visualItemRect(found.first())).center(),
              Qt::LeftButton, Qt::LeftButton);
        mouse(list->viewport(), QEvent::MouseButtonRelease, QRectF(list->visualItemRect(found.first())).center(),
              Qt::LeftButton, Qt::NoButton);
        settle();
    }
    // The kit window's double click shows the import window; a click there
    // on the kit's line in its list. Null when either is missing.
    vx::catalogue::kits::Table_KitsImp* importWindowOn(Table_Kits* w, const QString& kit)
    {
        desktopDoubleClick(w, QPoint(w->width() / 2, 4));
        auto* imp = child<vx::catalogue::kits::Table_KitsImp>("Table_KitsImp");
        if (!imp)
            return nullptr;
        auto* impList = imp->findChild<QListWidget*>(QStringLiteral("DBList1"));
        const QList<QListWidgetItem*> found = impList->findItems(kit, Qt::MatchExactly);
        if (found.size() != 1)
            return nullptr;
        click(impList->viewport(), QRectF(impList->visualItemRect(found.first())).center());
        return imp;
    }
    // A right click on the strip's first wing and Add Wing in its menu.
    static void addWing(Table_Kits* w)
    {
        auto* strip = w->findChild<WingStrip*>();
        ASSERT_NE(strip, nullptr);
        const Popped p = popAndChoose([&] { click(strip, QPointF(WingStrip::kSlot / 2, 10), Qt::RightButton); },
                                      QStringLiteral("KitsAddWing"));
        ASSERT_TRUE(p.names.contains(QStringLiteral("KitsAddWing"))) << p.names.join(u' ').toStdString();
    }
    // A left click on a cell of the size grid, as a desktop delivers it.
    static void clickCell(Table_Kits* w, int row, int col)
    {
        QTableWidget* grid = w->gridWidget();
        QTableWidgetItem* item = grid->item(row, col);
        ASSERT_NE(item, nullptr) << row << "," << col;
        grid->scrollToItem(item);
        settle();
        click(grid->viewport(), QRectF(grid->visualItemRect(item)).center());
    }
    // A right click on a cell of the size grid and the item chosen in the
    // menu it pops.
    static Popped rightClickCell(Table_Kits* w, int row, int col, const QString& item)
    {
        QTableWidget* grid = w->gridWidget();
        grid->scrollToItem(grid->item(row, col));
        settle();
        const QPoint at = grid->visualItemRect(grid->item(row, col)).center();
        return popAndChoose(
            [&] {
                QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
                QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
            },
            item);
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
    static QStringList lines(Table_Kits* w)
    {
        QStringList out;
        auto* list1 = w->findChild<QListWidget*>(QStringLiteral("List1"));
        for (int i = 0; list1 && i < list1->count(); ++i)
            out << list1->item(i)->text();
        return out;
    }
};

// A composite kit whose last wing has no kit yet keeps that wing when it is
// saved and loaded again: the list and the strip show it, and the next Add
// Wing adds one wing.
TEST_F(KitWindowShell, ACompositeKitKeepsItsLastWingWithoutAKit)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    pressKit(w, QStringLiteral("TT-2W-C"));
    ASSERT_EQ(w->findChild<QTabWidget*>()->currentIndex(), 1) << "a composite kit shows its Composite tab";
    ASSERT_EQ(lines(w), (QStringList{QStringLiteral("TT-1W-L"), QStringLiteral("TT-1W-R")}));
    addWing(w);
    ASSERT_EQ(lines(w), (QStringList{QStringLiteral("TT-1W-L"), QStringLiteral("TT-1W-R"), QStringLiteral(" ")}));
    click(w->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    const QString stored =
        program->state().CatalogDb->scalar(QStringLiteral("SELECT Variables FROM Kits WHERE Kit_Name = 'TT-2W-C'")).toString();
    ASSERT_EQ(common::VarGet(QStringLiteral("WngsCountComposite"), stored), QStringLiteral("3"));

    // Another kit, then this one again; and the window opened afresh.
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "opened again" : "chosen again");
        if (reopen) {
            w->parentWidget()->close();
            settle();
            w = open();
            ASSERT_NE(w, nullptr);
        }
        pressKit(w, QStringLiteral("TT-1W"));
        pressKit(w, QStringLiteral("TT-2W-C"));
        EXPECT_EQ(lines(w), (QStringList{QStringLiteral("TT-1W-L"), QStringLiteral("TT-1W-R"), QStringLiteral(" ")}));
        EXPECT_EQ(w->controller().opening().pictogramString(), QStringLiteral("4;2;16"));
    }
    addWing(w);
    EXPECT_EQ(lines(w).size(), 4) << lines(w).join(u'|').toStdString();
    EXPECT_EQ(w->controller().opening().pictogramString(), QStringLiteral("4;2;16;16"));
}

}  // namespace
}  // namespace vx::shell::test

namespace vx::shell::test {
namespace {

// The export button writes every kit into a workbook left open for the
// user; with no kit in the table it opens nothing.
TEST_F(KitWindowShell, ExportOpensAWorkbookOnlyWhenThereAreKits)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    auto* exportButton = w->findChild<QAbstractButton*>(QStringLiteral("Command_export_xls"));
    ASSERT_NE(exportButton, nullptr);
    const QDir reports(QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports")));
    for (bool kits : {true, false}) {
        SCOPED_TRACE(kits ? "kits" : "no kit");
        if (!kits) {
            program->state().CatalogDb->execute(QStringLiteral("DELETE FROM Kit_types"));
            program->state().CatalogDb->execute(QStringLiteral("DELETE FROM Kits"));
        }
        const qsizetype opened = opener.opened.size();
        const QStringList before = reports.entryList(QDir::Files);
        click(exportButton);
        EXPECT_EQ(opener.opened.size() - opened, kits ? 1 : 0) << opener.opened.join(u' ').toStdString();
        EXPECT_EQ(reports.entryList(QDir::Files).size() - before.size(), kits ? 1 : 0);
    }
}

}  // namespace
}  // namespace vx::shell::test

namespace vx::shell::test {
namespace {

// A click on a break opens its editor; a click into the cell's price box
// then takes the keyboard there: every key typed goes into the box, none
// into the break left open above it.
TEST_F(KitWindowShell, KeysTypedIntoThePriceBoxStayThereWhileABreakIsOpen)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    pressKit(w, QStringLiteral("TT-1W-L"));  // priced by its cells: the price box takes keys
    QTableWidget* grid = w->gridWidget();
    ASSERT_EQ(grid->item(0, 2)->text(), QStringLiteral("1300"));
    clickCell(w, 0, 2);
    auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("Kit_text_grid"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor) << "the click gives the break's editor the keyboard";

    auto* price = w->findChild<QLineEdit*>(QStringLiteral("Text1_2"));
    ASSERT_NE(price, nullptr);
    ASSERT_TRUE(price->isEnabled());
    QTest::mouseClick(price, Qt::LeftButton);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), price);
    typeAtFocus(QStringLiteral("12,5"));
    EXPECT_EQ(price->text(), QStringLiteral("12,5"));
    EXPECT_EQ(QApplication::focusWidget(), price);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("1300"));

    // The next click on the grid finds no break typed.
    clickCell(w, 1, 1);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("1300"));
    EXPECT_EQ(w->controller().grid().KitR_L, QStringLiteral("|800|1300"));
    EXPECT_EQ(program->state().WorkDb->scalar(QStringLiteral("SELECT R_L FROM Kits")).toString(),
              QStringLiteral("|800|1300"));
}

// After another kit is loaded, or the grid is built anew by its menu, no
// cell shows as selected: the price and accessory boxes belong to no cell
// until one is clicked.
TEST_F(KitWindowShell, NoCellShowsSelectedAfterTheGridIsBuiltAgain)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    QTableWidget* grid = w->gridWidget();
    pressKit(w, QStringLiteral("TT-1W"));
    clickCell(w, 1, 1);
    ASSERT_EQ(grid->selectedItems().size(), 1);
    ASSERT_EQ(grid->selectedItems().first(), grid->item(1, 1));

    pressKit(w, QStringLiteral("TT-1W-L"));
    EXPECT_TRUE(grid->selectedItems().isEmpty()) << "a cell of the kit before shows as selected";
    EXPECT_TRUE(w->findChild<QLineEdit*>(QStringLiteral("Text1_4"))->text().isEmpty());

    const Popped p = rightClickCell(w, 1, 2, QStringLiteral("popInsColKit"));
    ASSERT_TRUE(p.names.contains(QStringLiteral("popInsColKit"))) << p.names.join(u' ').toStdString();
    ASSERT_EQ(w->controller().grid().KitR_L, QStringLiteral("800|1050|1300"));
    EXPECT_TRUE(grid->selectedItems().isEmpty()) << "a cell shows as selected after Insert Col";
}

// The wing strip's menu names its items in the window's own words: Select
// (Select kit on a composite kit), Add Wing and Delete Wing.
TEST_F(KitWindowShell, TheWingMenuNamesItsItems)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    auto* strip = w->findChild<WingStrip*>();
    ASSERT_NE(strip, nullptr);
    for (const char* kit : {"TT-2W", "TT-2W-C"}) {
        SCOPED_TRACE(kit);
        pressKit(w, QString::fromLatin1(kit));
        const Popped p = popAndChoose([&] { click(strip, QPointF(WingStrip::kSlot / 2, 10), Qt::RightButton); }, QString());
        ASSERT_EQ(p.names, (QStringList{"KitsSelectWing", "KitsAddWing", "KitsDeleteWing"}));
        const bool composite = QLatin1String(kit) == QLatin1String("TT-2W-C");
        EXPECT_EQ(p.texts, (QStringList{composite ? "Select kit" : "Select", "Add Wing", "Delete Wing"}));
    }
}

// A composite kit saved with a last wing that has no kit yet shows that wing
// in the options panel too: the panel draws as many wings as the kit
// window, the wing without a kit as an opening not chosen.
TEST_F(KitWindowShell, TheOptionsPanelShowsTheLastWingWithoutAKit)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    pressKit(w, QStringLiteral("TT-2W-C"));
    addWing(w);
    click(w->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    const QString shown = w->controller().opening().pictogramString();
    ASSERT_EQ(shown, QStringLiteral("4;2;16"));
    w->parentWidget()->close();
    settle();

    auto* panel = child<vx::standards::Eval_obj_Form>("Eval_obj_Form");
    ASSERT_NE(panel, nullptr);
    const QModelIndexList found = panel->DBGrid1->model()->match(panel->DBGrid1->model()->index(0, 0),
                                                                 Qt::DisplayRole, QStringLiteral("TT-2W-C"), 1,
                                                                 Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    click(panel->DBGrid1->viewport(), QPointF(panel->DBGrid1->visualRect(found.first()).center()));
    ASSERT_EQ(panel->DBGrid1->currentIndex().data().toString(), QStringLiteral("TT-2W-C"));
    const QImage expected = vx::standards::pictogramStripImage(vx::standards::DrawString(shown, 0, 3), 24,
                                                               panel->palette().color(QPalette::Window));
    EXPECT_EQ(panel->Picture1->pixmap().toImage().convertToFormat(expected.format()), expected);
}

// From file refuses, with a sentence and before it asks or changes
// anything, what is no kit workbook: a list of another kind, a lone kit
// name, a file that ends inside a kit's rows. The workbook the export
// wrote still comes back changing nothing.
TEST_F(KitWindowShell, FromFileRefusesWhatIsNoKitWorkbook)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    auto* fromFile = w->findChild<QAbstractButton*>(QStringLiteral("Command_import_from_xls"));
    ASSERT_NE(fromFile, nullptr);
    vx::db::Database& catalog = *program->state().CatalogDb;
    auto dump = [&catalog] {
        QStringList out;
        for (const char* sql : {"SELECT Kit_Name || '|' || ifnull(Name, '') || '|' || ifnull(Catalog, '') || '|' || "
                                "ifnull(comment, '') || '|' || ifnull(R_L, '') || '|' || ifnull(R_H, '') || '|' || "
                                "ifnull(Variables, '') FROM Kits ORDER BY rowid",
                                "SELECT Kit_name || '|' || Lmin || '|' || Lmax || '|' || Hmin || '|' || Hmax || '|' || "
                                "ifnull(Price, '') || '|' || ifnull(accessories, '') FROM Kit_types ORDER BY rowid",
                                "SELECT Id FROM Accessories ORDER BY rowid"}) {
            auto rs = catalog.openRecordset(QString::fromLatin1(sql), vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext())
                out << rs->value(0).toString();
        }
        return out;
    };
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* told;  // in the refusal
    } cases[] = {
        {"articles.csv", "Id;Qty\r\nHW-TT-BASE;1\r\nHW-HANDLE;2\r\nHW-TT-LOCK;3\r\nHW-X;4\r\n", "row 2"},
        {"one kit.csv", "TT-1W\r\n", "row 1"},
        {"one kit and group.csv", "TT-1W;TT\r\n", "row 1"},
        {"cut.csv", "TT-1W;TT;0;400;800;1300\r\n;VX70;500;0;0;0\r\n;Tilt-turn;1200;0", "row 1"},
        {"nothing.csv", ";;;\r\n;a;b\r\n", "no kit"},
    };
    const QStringList before = dump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const qsizetype calls = dialogs.calls.size();
        const qsizetype lines = logged().size();
        dialogs.queueText(path);
        click(fromFile);
        ASSERT_EQ(dialogs.calls.size(), calls + 1) << "a question was asked: " << dialogs.calls.last().prompt.toStdString();
        EXPECT_EQ(dialogs.calls.last().kind, QStringLiteral("openFileName"));
        const QStringList told = loggedSince(lines);
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.join(u' ').contains(QLatin1String(c.told))) << told.join(u'\n').toStdString();
        EXPECT_EQ(dump(), before);
    }

    // The unedited export comes back asking nothing and changing nothing.
    click(w->findChild<QAbstractButton*>(QStringLiteral("Command_export_xls")));
    ASSERT_FALSE(opener.opened.isEmpty());
    const qsizetype calls = dialogs.calls.size();
    const qsizetype lines = logged().size();
    dialogs.queueText(opener.opened.last());
    click(fromFile);
    EXPECT_EQ(dialogs.calls.size(), calls + 1);
    EXPECT_TRUE(loggedSince(lines).filter(QStringLiteral("Error")).isEmpty()) << loggedSince(lines).join(u'\n').toStdString();
    EXPECT_EQ(dump(), before);
}

// The kit list keeps where the user scrolled it and the kit chosen while
// the window's other parts are used: a click on the grid redraws the
// window but not the list.
TEST_F(KitWindowShell, TheKitListStaysWhereItWasScrolled)
{
    vx::db::Database& catalog = *program->state().CatalogDb;
    for (int i = 1; i <= 37; ++i)
        catalog.execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Name, R_L, R_H, Variables) VALUES (?, 'TT', '|611', '|1437', ?)"),
                        {QStringLiteral("TT-X%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("\r\nWngsCount=1\r\n")});
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    auto* list = w->findChild<QListWidget*>(QStringLiteral("DBList1"));
    ASSERT_NE(list, nullptr);
    pressKit(w, QStringLiteral("TT-2W"));
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the list must be long enough to scroll";
    bar->setValue(bar->maximum());
    settle();
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    clickCell(w, 1, 1);
    EXPECT_EQ(bar->value(), scrolled);
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("TT-2W"));
}

// A kit the kit import window deleted is gone from the kit window's list;
// the kit the window shows stays as it is, with its deletion mark and its
// cell. A press on a kit deleted behind the window's back reads the list
// anew and changes nothing else either.
TEST_F(KitWindowShell, AKitDeletedElsewhereLeavesTheKitShownAsItIs)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    pressKit(w, QStringLiteral("TT-2W"));
    clickCell(w, 1, 1);
    auto* mark = w->findChild<QCheckBox*>(QStringLiteral("Check1"));
    ASSERT_NE(mark, nullptr);
    click(mark);
    ASSERT_TRUE(mark->isChecked());
    auto* accessories = w->findChild<QPlainTextEdit*>(QStringLiteral("Attrib_Text"));
    ASSERT_NE(accessories, nullptr);
    const QString cell = accessories->toPlainText();
    ASSERT_FALSE(cell.isEmpty());
    auto* list = w->findChild<QListWidget*>(QStringLiteral("DBList1"));
    auto shownAsItWas = [&] {
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text(), QStringLiteral("TT-2W"));
        EXPECT_TRUE(mark->isChecked());
        EXPECT_EQ(accessories->toPlainText(), cell);
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("TT-2W"));
    };

    // The import window, opened by the double click, marks TT-1W-C, saves it and closes.
    auto* imp = importWindowOn(w, QStringLiteral("TT-1W-C"));
    ASSERT_NE(imp, nullptr);
    click(imp->findChild<QCheckBox*>(QStringLiteral("Check1")));
    click(imp->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    imp->parentWidget()->close();
    settle();
    ASSERT_FALSE(program->state().CatalogDb->scalar(QStringLiteral("SELECT 1 FROM Kits WHERE Kit_Name = 'TT-1W-C'")).isValid());
    EXPECT_TRUE(list->findItems(QStringLiteral("TT-1W-C"), Qt::MatchExactly).isEmpty());
    shownAsItWas();

    // Deleted by a run that tells no window.
    program->state().CatalogDb->execute(QStringLiteral("DELETE FROM Kits WHERE Kit_Name = 'TT-1W-L'"));
    const QList<QListWidgetItem*> stale = list->findItems(QStringLiteral("TT-1W-L"), Qt::MatchExactly);
    ASSERT_EQ(stale.size(), 1);
    click(list->viewport(), QRectF(list->visualItemRect(stale.first())).center());
    EXPECT_TRUE(list->findItems(QStringLiteral("TT-1W-L"), Qt::MatchExactly).isEmpty());
    shownAsItWas();
}

// A kit the kit import window saves shows in the kit window's list at once;
// the kit window keeps its kit and what is typed in its boxes.
TEST_F(KitWindowShell, AKitSavedInTheImportWindowShowsInTheKitList)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    pressKit(w, QStringLiteral("DOOR-1"));
    auto* comment = w->findChild<QPlainTextEdit*>(QStringLiteral("Text1_3"));
    ASSERT_NE(comment, nullptr);
    QTest::mouseClick(comment->viewport(), Qt::LeftButton);
    settle();
    key(comment, Qt::Key_End, QString(), Qt::ControlModifier);
    typeAtFocus(QStringLiteral(" 1273 x 1437"));
    const QString typed = comment->toPlainText();
    ASSERT_TRUE(typed.endsWith(QStringLiteral(" 1273 x 1437"))) << typed.toStdString();

    auto* imp = importWindowOn(w, QStringLiteral("TT-2W"));
    ASSERT_NE(imp, nullptr);
    type(imp->findChild<QLineEdit*>(QStringLiteral("Text1_0")), QStringLiteral("TT-2W-611"));
    click(imp->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    ASSERT_TRUE(program->state().CatalogDb->scalar(QStringLiteral("SELECT 1 FROM Kits WHERE Kit_Name = 'TT-2W-611'")).isValid());

    auto* list = w->findChild<QListWidget*>(QStringLiteral("DBList1"));
    EXPECT_EQ(list->findItems(QStringLiteral("TT-2W-611"), Qt::MatchExactly).size(), 1);
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("DOOR-1"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text(), QStringLiteral("DOOR-1"));
    EXPECT_EQ(comment->toPlainText(), typed);
}

// The arrow keys walk the size grid as clicks do: the cell they reach is the
// one the boxes show, and what is typed there is stored into it when the
// next cell is reached.
TEST_F(KitWindowShell, ArrowKeysChooseTheCellTheBoxesShow)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    pressKit(w, QStringLiteral("TT-1W"));
    QTableWidget* grid = w->gridWidget();
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("Text1_4"));
    auto* accessories = w->findChild<QPlainTextEdit*>(QStringLiteral("Attrib_Text"));
    clickCell(w, 1, 1);
    ASSERT_EQ(name->text(), QStringLiteral("L0-400 x H0-500"));
    QTest::keyClick(grid, Qt::Key_Down);
    settle();
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(name->text(), QStringLiteral("L0-400 x H500-1200"));
    const auto stored = [this](int Hmax) {
        return program->state().WorkDb->scalar(
            QStringLiteral("SELECT accessories FROM Kit_types WHERE Lmin = 0 AND Lmax = 400 AND Hmax = ?"), {Hmax}).toString();
    };
    EXPECT_EQ(accessories->toPlainText(), QString(stored(1200)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Typed into the boxes of the cell reached, stored when the next one is reached.
    QTest::mouseClick(accessories->viewport(), Qt::LeftButton);
    key(accessories, Qt::Key_End, QString(), Qt::ControlModifier);
    typeAtFocus(QStringLiteral("HW-TT-LOCK=2"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    settle();
    EXPECT_EQ(name->text(), QStringLiteral("L0-400 x H1200-2400"));
    EXPECT_TRUE(stored(1200).endsWith(QStringLiteral("HW-TT-LOCK=2"))) << stored(1200).toStdString();
    EXPECT_FALSE(stored(500).contains(QStringLiteral("LOCK=2"))) << stored(500).toStdString();

    // The grid is one box for Tab: it goes on to the next box, the cell stays.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab);
    settle();
    EXPECT_NE(QApplication::focusWidget(), grid);
    EXPECT_EQ(name->text(), QStringLiteral("L0-400 x H1200-2400"));
}

}  // namespace
}  // namespace vx::shell::test

namespace vx::shell::test {
namespace {

// Catalog > Update Prices gives an accessory a new id while the kit window
// shows a kit that names it: the window shows the kit's sizes as renamed,
// and its Save keeps the new id instead of writing the old one back.
TEST_F(KitWindowShell, AnAccessoryRenamedByThePriceListStaysRenamedInTheKitShown)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    pressKit(w, QStringLiteral("TT-2W-S"));
    // The lines of every cell of the size grid, each cell clicked in turn.
    const auto shown = [w] {
        QString all;
        QTableWidget* grid = w->gridWidget();
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->item(r, c) && w->controller().grid().isDataCell(r, c)) {
                    clickCell(w, r, c);
                    all += w->findChild<QPlainTextEdit*>(QStringLiteral("Attrib_Text"))->toPlainText() + u'\n';
                }
        return all;
    };
    ASSERT_TRUE(shown().contains(QStringLiteral("HW-STAY"))) << shown().toStdString();
    // A line typed into the last cell's text and not stored yet.
    auto* text = w->findChild<QPlainTextEdit*>(QStringLiteral("Attrib_Text"));
    ASSERT_NE(text, nullptr);
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("GL-BLOCK=2"));
    settle();

    ASSERT_TRUE(chooseFile(QStringLiteral("prices.csv"), "ID;OldID;Name;Price\r\nHW-STAY-7;HW-STAY;Friction stay;6,5\r\n"));
    program->window().model().runMenuCommand(QStringLiteral("mnu_catalog_updatePrice"));
    settle();
    auto& catalog = *program->state().CatalogDb;
    const auto stored = [&catalog] {
        QString all;
        auto rs = catalog.openRecordset(
            QStringLiteral("SELECT accessories FROM Kit_types WHERE Kit_name = 'TT-2W-S' ORDER BY rowid"),
            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            all += rs->value(0).toString() + u'\n';
        return all;
    };
    ASSERT_TRUE(stored().contains(QStringLiteral("HW-STAY-7=1"))) << stored().toStdString();
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("HW-STAY-7=1")) &&
                text->toPlainText().endsWith(QStringLiteral("GL-BLOCK=2")))
        << text->toPlainText().toStdString();
    EXPECT_FALSE(shown().contains(QStringLiteral("HW-STAY="))) << shown().toStdString();

    click(w->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    settle();
    EXPECT_TRUE(stored().contains(QStringLiteral("HW-STAY-7=1"))) << stored().toStdString();
    EXPECT_FALSE(stored().contains(QStringLiteral("HW-STAY=1"))) << stored().toStdString();
    EXPECT_TRUE(stored().contains(QStringLiteral("GL-BLOCK=2"))) << stored().toStdString();
}


// Select in the wing menu lays the chooser over the pressed wing with the
// keyboard in it, in both kit windows: an arrow key picks the next opening
// for that wing, and a press in another box puts the chooser away.
TEST_F(KitWindowShell, SelectPutsTheChooserOverTheWingWithTheKeyboardInIt)
{
    Table_Kits* kits = open();
    ASSERT_NE(kits, nullptr);
    pressKit(kits, QStringLiteral("TT-2W-LR"));
    vx::catalogue::kits::Table_KitsImp* imp = importWindowOn(kits, QStringLiteral("TT-2W-LR"));
    ASSERT_NE(imp, nullptr);
    for (QWidget* window : {static_cast<QWidget*>(kits), static_cast<QWidget*>(imp)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        auto* strip = window->findChild<WingStrip*>();
        auto* chooser = window->findChild<QComboBox*>(QStringLiteral("ImageCombo1"));
        auto* id = window->findChild<QLineEdit*>(QStringLiteral("Text1_0"));
        ASSERT_TRUE(strip && chooser && id);
        // The user's first press there brings the window forward.
        desktopClick(strip, QPoint(WingStrip::kSlot / 2, 10));
        settle();
        auto& opening = kits == window ? kits->controller().opening() : imp->controller().opening();
        ASSERT_EQ(opening.KitOpeningString, QStringLiteral("4;2"));

        const QPointF secondWing(WingStrip::kSlot * 1.5, 10);
        popAndChoose([&] { click(strip, secondWing, Qt::RightButton); }, QStringLiteral("KitsSelectWing"));
        settle();
        ASSERT_TRUE(chooser->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), chooser);
        EXPECT_EQ(chooser->currentIndex(), 1);  // the wing's code, 2
        const QRect wing(strip->mapTo(window, QPoint(WingStrip::kSlot, 0)), QSize(WingStrip::kSlot, WingStrip::kSlot));
        const QRect shown(chooser->mapTo(window, QPoint(0, 0)), chooser->size());
        EXPECT_EQ(shown.left(), wing.left() - 2);
        EXPECT_TRUE(shown.intersects(wing)) << shown.top() << " " << wing.top();

        key(chooser, Qt::Key_Down);
        settle();
        EXPECT_EQ(opening.KitOpeningString, QStringLiteral("4;3"));

        popAndChoose([&] { click(strip, secondWing, Qt::RightButton); }, QStringLiteral("KitsSelectWing"));
        settle();
        ASSERT_TRUE(chooser->isVisible());
        desktopClick(id);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), id);
        EXPECT_FALSE(chooser->isVisible());
        EXPECT_EQ(opening.KitOpeningString, QStringLiteral("4;3"));
    }
}

// On a composite kit the chooser lists the one-wing kits with none shown
// chosen: the first kit of the list is not the wing's kit.
TEST_F(KitWindowShell, TheCompositeChooserShowsNoKitChosen)
{
    Table_Kits* kits = open();
    ASSERT_NE(kits, nullptr);
    pressKit(kits, QStringLiteral("TT-2W-C"));
    auto* strip = kits->findChild<WingStrip*>();
    ASSERT_NE(strip, nullptr);
    popAndChoose([&] { click(strip, QPointF(WingStrip::kSlot * 1.5, 10), Qt::RightButton); },
                 QStringLiteral("KitsSelectWing"));
    settle();
    QComboBox* chooser = kits->chooserWidget();
    ASSERT_TRUE(chooser->isVisible());
    ASSERT_GT(chooser->count(), 2);
    EXPECT_EQ(chooser->currentIndex(), -1) << chooser->currentText().toStdString();
}

// The strip's box is as wide as the kit's wings: a press beside them is a
// press on the frame around it, which hides the chooser and picks no wing.
// A press in the box's margin just right of the last wing still picks the
// place after it.
TEST_F(KitWindowShell, APressBesideTheWingsOnlyHidesTheChooser)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    pressKit(w, QStringLiteral("TT-2W-LR"));
    auto* strip = w->findChild<WingStrip*>();
    ASSERT_NE(strip, nullptr);
    auto& opening = w->controller().opening();
    ASSERT_EQ(opening.wingCount(), 2);
    popAndChoose([&] { click(strip, QPointF(WingStrip::kSlot * 1.5, 10), Qt::RightButton); },
                 QStringLiteral("KitsSelectWing"));
    ASSERT_TRUE(w->chooserWidget()->isVisible());
    ASSERT_EQ(opening.SelWingPos, 2);

    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        SCOPED_TRACE(button == Qt::RightButton ? "right" : "left");
        const Popped p =
            popAndChoose([&] { click(strip, QPointF(WingStrip::kSlot * 4.5, 10), button); }, QString());
        EXPECT_EQ(p.menu, nullptr) << p.names.join(u' ').toStdString();
        EXPECT_FALSE(w->chooserWidget()->isVisible());
        EXPECT_EQ(opening.SelWingPos, 2);
        EXPECT_EQ(opening.highlight, 2);
    }

    click(strip, QPointF(WingStrip::kSlot * 2 + 1, 10));
    EXPECT_EQ(opening.SelWingPos, 3);
}


// Scrolling the size grid puts the break editor away in both kit windows;
// what was typed into the break is still checked and taken at the next
// click on the grid.
TEST_F(KitWindowShell, ScrollingTheGridPutsTheBreakEditorAwayAndKeepsWhatWasTyped)
{
    Table_Kits* kits = open();
    ASSERT_NE(kits, nullptr);
    pressKit(kits, QStringLiteral("TT-1W"));
    vx::catalogue::kits::Table_KitsImp* imp = importWindowOn(kits, QStringLiteral("TT-1W"));
    ASSERT_NE(imp, nullptr);
    for (QWidget* window : {static_cast<QWidget*>(kits), static_cast<QWidget*>(imp)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        auto& grid = kits == window ? kits->controller().grid() : imp->controller().grid();
        QTableWidget* table = kits == window ? kits->gridWidget() : imp->gridWidget();
        // Narrow enough for the grid to scroll sideways.
        window->parentWidget()->resize(window->minimumSizeHint().width() + 40, window->parentWidget()->height());
        settle();
        QScrollBar* bar = table->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << table->width();
        bar->setValue(0);
        settle();

        ASSERT_EQ(table->item(0, 2)->text(), QStringLiteral("800"));
        click(table->viewport(), QRectF(table->visualItemRect(table->item(0, 2))).center());
        auto* editor = table->findChild<QLineEdit*>(QStringLiteral("Kit_text_grid"));
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), editor);
        typeAtFocus(QStringLiteral("950"));
        ASSERT_EQ(table->item(0, 2)->text(), QStringLiteral("950"));

        // A click on the scroll bar's far end, as the mouse gives it.
        const QPointF end(bar->width() - 3, bar->height() / 2.0);
        click(bar, end);
        ASSERT_GT(bar->value(), 0);
        EXPECT_FALSE(editor->isVisible()) << "the break editor stays over the scrolled grid";

        bar->setValue(0);
        settle();
        click(table->viewport(), QRectF(table->visualItemRect(table->item(1, 1))).center());
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("950"));
        EXPECT_EQ(grid.KitR_L, QStringLiteral("400|950|1300"));
    }
}

// The price mode chosen in its list greys the captions of the cell's price
// and colour tabs while the kit is priced by its accessories, and shows them
// black while it is priced by its cells, with the boxes on them.
TEST_F(KitWindowShell, ThePriceModeGreysTheCellTabsItDisables)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    pressKit(w, QStringLiteral("TT-1W-L"));  // priced by its cells
    auto* usePrice = w->findChild<QComboBox*>(QStringLiteral("Use_price"));
    auto* price = w->findChild<QLineEdit*>(QStringLiteral("Text1_2"));
    auto* colour = w->findChild<QPlainTextEdit*>(QStringLiteral("tColor"));
    ASSERT_TRUE(usePrice && price && colour);
    QTabWidget* cellTabs = nullptr;
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        if (t->indexOf(colour) >= 0)
            cellTabs = t;
    ASSERT_NE(cellTabs, nullptr);
    ASSERT_EQ(usePrice->currentIndex(), 1);

    const QColor grey(0x80, 0x80, 0x80), black(Qt::black);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // The list opened with the mouse, the mode picked with the keys.
        desktopClick(usePrice);
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr);
        QWidget* view = list->focusWidget() ? list->focusWidget() : list;
        key(view, mode == 0 ? Qt::Key_Up : Qt::Key_Down);
        key(view, Qt::Key_Return);
        settle();
        ASSERT_EQ(usePrice->currentIndex(), mode);
        EXPECT_EQ(price->isEnabled(), mode == 1);
        EXPECT_EQ(colour->isEnabled(), mode == 1);
        for (int tab : {0, 1})
            EXPECT_EQ(cellTabs->tabBar()->tabTextColor(tab), mode == 1 ? black : grey) << "tab " << tab;
    }
}
}  // namespace
}  // namespace vx::shell::test
