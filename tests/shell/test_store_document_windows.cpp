// The store document windows from the Store menu: a line entered with the
// item picker, saved, and the stock posted.

#include "workstation_fixture.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "shell/store_items_windows.h"
#include "shell/store_windows_shell.h"
#include "store/tables/store_tables.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QLineEdit>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace vx::shell::test {
namespace store_windows_test {

class StoreDocumentWindows : public WorkstationFixture {
protected:
    vx::db::Database& store() { return *program->state().StoreDb; }
    StoreDocWindow* open(const char* command, const char* name)
    {
        program->window().model().runMenuCommand(QLatin1String(command));
        settle();
        return dynamic_cast<StoreDocWindow*>(program->childWindow(QLatin1String(name)));
    }
    QPoint cellCentre(QTableWidget* g, int row, int col) { return g->visualRect(g->model()->index(row, col)).center(); }
};

TEST_F(StoreDocumentWindows, ALineEnteredWithThePickerIsSaved)
{
    ASSERT_TRUE(program->state().StoreDb);
    vx::store::NomenRow item;
    item.nom_N = QStringLiteral("P100");
    item.Name = QStringLiteral("Frame profile");
    item.f_razb = 1;
    item.cod_m = QStringLiteral("m");
    vx::store::insertNomen(store(), item);

    StoreDocWindow* in = open("In_Docs", "Sclad_Doc_In_List");
    ASSERT_TRUE(in);
    StoreDocWindow* out = open("Out_Docs", "Sclad_Doc_Out_List");
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->model().isNew());
    EXPECT_EQ(out->model().number(), 1);

    // Back to goods in: the item cell, F1 opens the picker, Enter takes the item.
    program->window().model().runMenuCommand(QStringLiteral("In_Docs"));
    settle();
    QTableWidget* grid = in->grid();
    click(grid->viewport(), cellCentre(grid, 1, 0));
    key(grid, Qt::Key_F1);
    settle();
    auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->list()->model()->rowCount(), 1);
    key(picker->search(), Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("P100 - Frame profile"));
    // The editor is open on the count: 3 pieces, Enter, 6 m stays, Enter.
    ASSERT_TRUE(in->editor()->isVisible());
    EXPECT_EQ(in->editor()->selectedText(), QStringLiteral("1"));
    key(in->editor(), Qt::Key_3, QStringLiteral("3"));
    key(in->editor(), Qt::Key_Return);
    key(in->editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("3"));
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("6"));

    const QString shot = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("store_goods_in.png"));
    EXPECT_TRUE(program->window().grab().toImage().save(shot));

    click(in->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    EXPECT_FALSE(in->model().isNew());
    EXPECT_EQ(in->model().number(), 1);
    EXPECT_EQ(vx::store::readNomen(store(), QStringLiteral("P100"))->col_all, 18);
    const auto lines = vx::store::readLines(store(), vx::store::DocKind::In, 1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Col, 3);
    EXPECT_EQ(lines[0].razm, 6);

    // Goods out takes 2 of them; deleting the goods-out document gives them back.
    program->window().model().runMenuCommand(QStringLiteral("Out_Docs"));
    settle();
    QTableWidget* og = out->grid();
    click(og->viewport(), cellCentre(og, 1, 0), Qt::RightButton);
    picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->dropDown()->isVisible());  // 3 x 6 in stock
    key(picker->search(), Qt::Key_Return);
    settle();
    out->editor()->setText(QString());
    key(out->editor(), Qt::Key_2, QStringLiteral("2"));
    key(out->editor(), Qt::Key_Return);
    key(out->editor(), Qt::Key_Return);
    click(out->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    EXPECT_EQ(vx::store::readNomen(store(), QStringLiteral("P100"))->col_all, 6);
    EXPECT_EQ(vx::store::readRazbCol(store(), QStringLiteral("P100")).value(0).Col, 1);
    dialogs.queueMsgBox(vx::ui::vbYes);
    click(out->findChild<QPushButton*>(QStringLiteral("Check_Del")));
    EXPECT_EQ(vx::store::readNomen(store(), QStringLiteral("P100"))->col_all, 18);
    EXPECT_TRUE(out->model().isNew());

    // Closing a document window closes the picker too.
    qobject_cast<QMdiSubWindow*>(out->parentWidget())->close();
    settle();
    EXPECT_FALSE(program->childWindow(QStringLiteral("Stock_select")));
}

// Another store database chosen while a window is open: the window closes
// at its next use instead of reaching the closed one.
TEST_F(StoreDocumentWindows, AWindowOverAReplacedStoreCloses)
{
    StoreDocWindow* in = open("In_Docs", "Sclad_Doc_In_List");
    ASSERT_TRUE(in);
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(in->parentWidget());
    const QString path = store().path();
    program->state().StoreDb.reset();
    program->state().StoreDb = vx::db::Database::open(path);
    click(in->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    settle();
    EXPECT_TRUE(!sub || !sub->isVisible());
    EXPECT_TRUE(vx::store::readHeaders(store(), vx::store::DocKind::In).isEmpty());
    // Opened again, it works on the new one.
    in = open("In_Docs", "Sclad_Doc_In_List");
    ASSERT_TRUE(in);
    EXPECT_TRUE(in->model().isNew());
}


TEST_F(StoreDocumentWindows, GroupsAndMovementReportsFromTheStoreMenu)
{
    ASSERT_TRUE(program->state().StoreDb);
    program->window().model().runMenuCommand(QStringLiteral("Sclad_Groups"));
    settle();
    auto* groups = dynamic_cast<StoreGroupsWindow*>(program->childWindow(QStringLiteral("Store_Groups")));
    ASSERT_TRUE(groups);
    click(groups->newButton());
    groups->name()->setText(QStringLiteral("Profiles"));
    click(groups->saveButton());
    click(groups->newButton());
    groups->name()->setText(QStringLiteral("Old"));
    groups->mark()->setChecked(true);
    click(groups->saveButton());
    settle();
    ASSERT_EQ(groups->list()->count(), 2);
    EXPECT_EQ(groups->list()->item(0)->text(), QStringLiteral("Profiles"));
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("store_groups.png"));
    EXPECT_TRUE(groups->window()->grab().toImage().save(png));
    groups->parentWidget()->close();
    settle();
    // the marked group went with the window
    EXPECT_EQ(store().scalar(QStringLiteral("SELECT COUNT(*) FROM groups")).toInt(), 1);

    vx::store::NomenRow item;
    item.nom_N = QStringLiteral("K1");
    item.Name = QStringLiteral("Glue");
    item.cod_m = QStringLiteral("kg");
    item.col_all = 4;
    vx::store::insertNomen(store(), item);
    program->window().model().runMenuCommand(QStringLiteral("mnu_Store_Reports"));
    settle();
    auto* reports = dynamic_cast<StoreReportsWindow*>(program->childWindow(QStringLiteral("StoreReports")));
    ASSERT_TRUE(reports);
    reports->choice()->setCurrentIndex(1);
    reports->model().chooseReport(1);  // all items
    click(reports->printButton());
    settle();
    EXPECT_EQ(program->state().WorkDb->scalar(QStringLiteral("SELECT s0 FROM ReportTotal")).toString(), QStringLiteral("K1"));
    EXPECT_DOUBLE_EQ(program->state().WorkDb->scalar(QStringLiteral("SELECT a1 FROM ReportTotal")).toDouble(), 4);
}


TEST_F(StoreDocumentWindows, ExchangeWindowCopiesIntoAnotherStore)
{
    ASSERT_TRUE(program->state().StoreDb);
    vx::store::DocHeader h;
    h.number = 4;
    h.Date = QStringLiteral("02.03.2026");
    vx::store::insertHeader(store(), vx::store::DocKind::In, h);
    const QString other = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Exchange.mdb"));
    vx::database::createEmptyDatabase(vx::database::DbKind::Store, other);

    program->window().model().runMenuCommand(QStringLiteral("mnu_Store_Export"));
    settle();
    auto* w = dynamic_cast<StoreExchangeWindow*>(program->childWindow(QStringLiteral("Store_Export")));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->left()->count(), 1);
    EXPECT_EQ(w->left()->item(0)->text(), QStringLiteral("4 - 02.03.2026"));
    ASSERT_TRUE(w->model().openOther(other));
    w->fill();
    w->left()->item(0)->setSelected(true);
    click(w->copyRight());
    settle();
    ASSERT_EQ(w->right()->count(), 1);
    EXPECT_FALSE(w->left()->item(0)->isSelected());
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("store_exchange.png"));
    EXPECT_TRUE(w->window()->grab().toImage().save(png));
}

}  // namespace store_windows_test
}  // namespace vx::shell::test
