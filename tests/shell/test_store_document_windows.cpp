// The store document windows from the Store menu: a line entered with the
// item picker, saved, and the stock posted.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_io.h"
#include "shell/stock_items_window.h"
#include "shell/store_items_windows.h"
#include "shell/store_windows_shell.h"
#include "store/tables/store_tables.h"
#include "support/stored_rows.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QListWidget>
#include <QLineEdit>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScrollBar>

namespace vx::shell::test {
namespace store_windows_test {

class StoreWindows : public WorkstationFixture {
protected:
    vx::db::Database& store() { return *program->state().StoreDb; }
    StoreDocWindow* open(const char* command, const char* name)
    {
        program->window().model().runMenuCommand(QLatin1String(command));
        settle();
        return dynamic_cast<StoreDocWindow*>(program->childWindow(QLatin1String(name)));
    }
    QPoint cellCentre(QTableWidget* g, int row, int col) { return g->visualRect(g->model()->index(row, col)).center(); }
    void item(const char* nom, const char* name, const char* unit, double col, const char* group, int razb = 0)
    {
        vx::store::NomenRow r;
        r.nom_N = QString::fromUtf8(nom);
        r.Name = QString::fromUtf8(name);
        r.cod_m = QString::fromUtf8(unit);
        r.col_all = col;
        r.Group = QString::fromUtf8(group);
        r.f_razb = razb;
        vx::store::insertNomen(store(), r);
    }
    StockItemsWindow* openStockItems()
    {
        program->window().model().runMenuCommand(QStringLiteral("Nomenclatura"));
        settle();
        return dynamic_cast<StockItemsWindow*>(program->childWindow(QStringLiteral("Sclad_nomen")));
    }
    // The grid's numbers, in its order (read to its end).
    static QStringList listed(StockItemsWindow* w)
    {
        QAbstractItemModel* m = w->grid()->model();
        while (m->canFetchMore({}))
            m->fetchMore({});
        const int numberColumn = m->headerData(0, Qt::Horizontal).toString().startsWith(QStringLiteral("Number")) ? 0 : 1;
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, numberColumn).data().toString();
        return out;
    }
    static void choose(QComboBox* c, int index)
    {
        c->setCurrentIndex(index);
        Q_EMIT c->activated(index);
        settle();
    }
    // Add line, the item typed into the picker's search box, Enter: the item
    // comes into the line and the picker closes.
    void addLineWith(StoreDocWindow* w, const QString& number)
    {
        click(w->addLineButton());
        auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
        ASSERT_TRUE(picker);
        type(picker->search(), number);
        key(picker->search(), Qt::Key_Return);
        settle();
    }
    // Store > Stocks Groups, with these groups added through New and Save.
    StoreGroupsWindow* openGroups(std::initializer_list<const char*> add = {})
    {
        program->window().model().runMenuCommand(QStringLiteral("Sclad_Groups"));
        settle();
        auto* groups = dynamic_cast<StoreGroupsWindow*>(program->childWindow(QStringLiteral("Store_Groups")));
        if (groups)
            for (const char* name : add) {
                click(groups->newButton());
                groups->name()->setText(QString::fromUtf8(name));
                click(groups->saveButton());
            }
        return groups;
    }
    // Store > Stock movements with the one-item report chosen: the stock
    // list opens beside it as its picker.
    struct Picking {
        StoreReportsWindow* reports = nullptr;
        StockItemsWindow* list = nullptr;
    };
    Picking pickOneItem()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnu_Store_Reports"));
        settle();
        Picking p;
        p.reports = dynamic_cast<StoreReportsWindow*>(program->childWindow(QStringLiteral("StoreReports")));
        if (!p.reports)
            return p;
        choose(p.reports->choice(), 2);
        p.list = dynamic_cast<StockItemsWindow*>(program->childWindow(QStringLiteral("Sclad_nomen")));
        return p;
    }
    // Store > Import/Export, chosen with the mouse.
    StoreExchangeWindow* openExchange()
    {
        WorkstationFixture::choose({QStringLiteral("Sclad"), QStringLiteral("mnu_Store_Export")});
        return dynamic_cast<StoreExchangeWindow*>(program->childWindow(QStringLiteral("Store_Export")));
    }
    QString exchangeText(int n) const
    {
        return vx::common::LangText(program->state(), QStringLiteral("Store_Export"), n);
    }
    // The archive folder, made when missing; empty when it cannot be.
    QString archiveFolder() const
    {
        const QString archive = program->state().Archive.ArchivePath;
        return QDir().mkpath(archive) ? archive : QString();
    }
    QString lastMessage() const
    {
        const QStringList lines = program->log().debugForm().lines();
        return lines.isEmpty() ? QString() : lines.first();  // newest first
    }
};

// Each test makes the stock items it counts: the demo store's items and
// groups are taken away first.
class StoreDocumentWindows : public StoreWindows {
protected:
    void SetUp() override
    {
        StoreWindows::SetUp();
        store().execute(QStringLiteral("DELETE FROM nomen"));
        store().execute(QStringLiteral("DELETE FROM groups"));
    }
};

// The demo store as a first start makes it.
using DemoStoreWindows = StoreWindows;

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
    // The list opened from goods in shows the stock just received there.
    EXPECT_EQ(picker->list()->model()->index(0, 2).data().toDouble(), 18);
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
    click(og->viewport(), cellCentre(og, 1, 0), Qt::RightButton);
    ASSERT_TRUE(program->childWindow(QStringLiteral("Stock_select")));
    qobject_cast<QMdiSubWindow*>(out->parentWidget())->close();
    settle();
    EXPECT_FALSE(program->childWindow(QStringLiteral("Stock_select")));
}

// Both grids keep their column headers, also when their lines scroll; the
// picker closes once it has handed its item over.
TEST_F(StoreDocumentWindows, GridHeadersStayAndThePickerClosesAfterAPick)
{
    item("P100", "Frame profile", "m", 18, "", 1);
    store().execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('P100', 6, 3)"));
    const QStringList headers = {"Item", "Count", "pcs", "Size/Qty", "Unit"};
    for (const auto& [command, name] : {std::pair{"In_Docs", "Sclad_Doc_In_List"}, std::pair{"Out_Docs", "Sclad_Doc_Out_List"}}) {
        SCOPED_TRACE(name);
        StoreDocWindow* w = open(command, name);
        ASSERT_TRUE(w);
        QTableWidget* g = w->grid();
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
        settle();
        ASSERT_GT(g->verticalScrollBar()->value(), 0);
        EXPECT_TRUE(g->horizontalHeader()->isVisible());
        QStringList shown;
        for (int c = 0; c < headers.size(); ++c)
            shown << g->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(shown, headers);
        // No line stands in for the headers: the first line is the first row shown.
        g->verticalScrollBar()->setValue(0);
        settle();
        EXPECT_EQ(g->rowAt(0), 1);

        // A pick writes the line and closes the picker.
        click(g->viewport(), cellCentre(g, 1, 0), Qt::RightButton);
        auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
        ASSERT_TRUE(picker);
        key(picker->search(), Qt::Key_Return);
        settle();
        EXPECT_FALSE(program->childWindow(QStringLiteral("Stock_select")));
        EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("P100 - Frame profile"));
        EXPECT_TRUE(w->editor()->isVisible());
        EXPECT_TRUE(w->editor()->hasFocus());
    }
}

// A new user's first goods in and out on the demo store, with no stock
// item made by hand: 4 bars of the demo frame profile in, 1 out, both
// printed under names of their own.
// F1 reaches the grid as a key press goes through the application, where the
// main window's F1 (Help) would take it first.
TEST_F(DemoStoreWindows, F1InTheGridOpensTheItemListNotTheManual)
{
    const struct {
        const char* command;
        const char* window;
    } windows[] = {{"In_Docs", "Sclad_Doc_In_List"}, {"Out_Docs", "Sclad_Doc_Out_List"}};
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        StoreDocWindow* w = open(c.command, c.window);
        ASSERT_TRUE(w);
        QTableWidget* grid = w->grid();
        click(grid->viewport(), cellCentre(grid, 1, 0));
        grid->setFocus();
        const qsizetype asked = dialogs.calls.size();
        QTest::keyClick(grid, Qt::Key_F1);
        settle();
        ASSERT_EQ(dialogs.calls.size(), asked) << dialogs.calls.last().prompt.toStdString();
        auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->isVisible());
        if (auto* sub = qobject_cast<QMdiSubWindow*>(picker->parentWidget()))
            sub->close();
        settle();
    }
}

// The picker lists as many items as its design's grid holds (nine rows
// under the headers), whole inside the main window, and its remnant
// drop-down is tall enough for its own text.
TEST_F(DemoStoreWindows, ThePickerShowsNineWholeRowsAndAWholeDropDown)
{
    store().execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('VF7001', 0.6115, 3)"));
    StoreDocWindow* w = open("Out_Docs", "Sclad_Doc_Out_List");
    ASSERT_TRUE(w);
    QTableWidget* grid = w->grid();
    click(grid->viewport(), cellCentre(grid, 1, 0), Qt::RightButton);
    auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
    ASSERT_TRUE(picker);
    QTableView* list = picker->list();
    ASSERT_GE(list->model()->rowCount(), 12);
    int whole = 0;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        const QRect at = list->visualRect(list->model()->index(r, 0));
        if (at.top() >= 0 && at.bottom() < list->viewport()->height())
            ++whole;
    }
    EXPECT_GE(whole, 9);
    auto* sub = qobject_cast<QMdiSubWindow*>(picker->parentWidget());
    ASSERT_TRUE(sub && sub->mdiArea());
    EXPECT_TRUE(sub->mdiArea()->viewport()->rect().contains(sub->geometry()));

    type(picker->search(), QStringLiteral("VF7001"));
    ASSERT_TRUE(picker->dropDown()->isVisible());
    EXPECT_GE(picker->dropDown()->height(), picker->dropDown()->minimumSizeHint().height());
}

TEST_F(DemoStoreWindows, GoodsInAndOutOnTheDemoStore)
{
    const QString frame = QStringLiteral("VF7001");
    ASSERT_TRUE(vx::store::readNomen(store(), frame));
    const QDir reports(QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports")));
    struct Step {
        const char* command;
        const char* window;
        const char* count;
        double stock;
        const char* file;
    };
    for (const Step& s : {Step{"In_Docs", "Sclad_Doc_In_List", "4", 24, "Goods_in_1.xlsx"},
                          Step{"Out_Docs", "Sclad_Doc_Out_List", "1", 18, "Goods_out_1.xlsx"}}) {
        SCOPED_TRACE(s.window);
        StoreDocWindow* w = open(s.command, s.window);
        ASSERT_TRUE(w);
        addLineWith(w, frame);
        EXPECT_EQ(w->grid()->item(1, 0)->text(), QStringLiteral("VF7001 - Frame 70 mm, 5 chambers"));
        w->editor()->setText(QString());
        key(w->editor(), s.count[0], QString::fromLatin1(s.count));
        key(w->editor(), Qt::Key_Return);
        key(w->editor(), Qt::Key_Return);  // a whole bar of 6 m
        settle();
        EXPECT_EQ(w->grid()->item(1, 3)->text(), QStringLiteral("6"));
        click(w->findChild<QPushButton*>(QStringLiteral("Com_Print")));  // saves, then prints
        EXPECT_FALSE(w->model().isNew());
        EXPECT_EQ(vx::store::readNomen(store(), frame)->col_all, s.stock);
        EXPECT_TRUE(reports.exists(QString::fromLatin1(s.file))) << reports.entryList(QDir::Files).join(u' ').toStdString();
    }
    EXPECT_EQ(vx::store::readRazbCol(store(), frame).value(0).Col, 3);
}

// An item kept in pieces whose bar length is not known (an older store's
// item, its max_size Null) comes into the line with an empty length, so
// that the length the user types is the one stored; 0 would be refused by
// Save.
TEST_F(DemoStoreWindows, AnItemWithoutABarLengthLeavesTheLengthToBeTyped)
{
    const QString mullion = QStringLiteral("VM7201");
    store().execute(QStringLiteral("UPDATE nomen SET max_size = NULL WHERE nom_N = ?"), {mullion});
    struct Step {
        const char* command;
        const char* window;
        const char* count;
        double stock;
    };
    for (const Step& s : {Step{"In_Docs", "Sclad_Doc_In_List", "3", 3.819}, Step{"Out_Docs", "Sclad_Doc_Out_List", "2", 1.273}}) {
        SCOPED_TRACE(s.window);
        StoreDocWindow* w = open(s.command, s.window);
        ASSERT_TRUE(w);
        addLineWith(w, mullion);
        QTableWidget* g = w->grid();
        ASSERT_EQ(g->item(1, 0)->text(), QStringLiteral("VM7201 - Mullion / transom 84 mm"));
        EXPECT_EQ(g->item(1, 3)->text(), QString()) << "no bar length to propose";
        ASSERT_EQ(w->editor()->selectedText(), QStringLiteral("1"));
        key(w->editor(), s.count[0], QString::fromLatin1(s.count));
        key(w->editor(), Qt::Key_Return);
        EXPECT_EQ(w->editor()->text(), QString());
        for (QChar c : QStringLiteral("1,273"))
            key(w->editor(), c.unicode(), QString(c));
        key(w->editor(), Qt::Key_Return);
        settle();
        click(w->findChild<QPushButton*>(QStringLiteral("Command_Save")));
        EXPECT_FALSE(w->model().isNew()) << lastMessage().toStdString();
        const auto lines = vx::store::readLines(store(), w->model().twin().kind, w->model().number());
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].Col, QString::fromLatin1(s.count).toInt());
        EXPECT_DOUBLE_EQ(lines[0].razm, 1.273);
        EXPECT_NEAR(vx::store::readNomen(store(), mullion)->col_all, s.stock, 1e-9);
    }
}

// Lines are added and removed with the buttons under them: Add line opens
// the picker for the first empty line (after the filled ones), Delete line
// removes the selected one.
// With tool tips switched off no control of either window has one, the
// line buttons included; switched on, the buttons' tips come from the
// window's texts.
TEST_F(StoreDocumentWindows, ToolTipsFollowTheSetting)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "tool tips on" : "tool tips off");
        program->state().ShowTooltips = on;
        for (auto [command, name] : {std::pair{"In_Docs", "Sclad_Doc_In_List"}, std::pair{"Out_Docs", "Sclad_Doc_Out_List"}}) {
            SCOPED_TRACE(name);
            StoreDocWindow* w = open(command, name);
            ASSERT_TRUE(w);
            QStringList tipped;
            for (QWidget* c : w->findChildren<QWidget*>())
                if (!c->toolTip().isEmpty())
                    tipped << c->objectName();
            if (on) {
                EXPECT_FALSE(w->addLineButton()->toolTip().isEmpty());
                EXPECT_FALSE(w->deleteLineButton()->toolTip().isEmpty());
            } else {
                EXPECT_TRUE(tipped.isEmpty()) << tipped.join(u' ').toStdString();
            }
            w->parentWidget()->close();
            settle();
        }
    }
}

// A size cell of an empty line clicked and left with nothing typed (by the
// Delete line button or another cell) is no error; a text typed there that is
// no number still is.
TEST_F(StoreDocumentWindows, AnUntouchedCellOfAnEmptyLineIsLeftWithoutAnError)
{
    for (auto [command, name] : {std::pair{"In_Docs", "Sclad_Doc_In_List"}, std::pair{"Out_Docs", "Sclad_Doc_Out_List"}}) {
        SCOPED_TRACE(name);
        WorkstationFixture::choose({QStringLiteral("Sclad"), QLatin1String(command)});
        auto* w = dynamic_cast<StoreDocWindow*>(program->childWindow(QLatin1String(name)));
        ASSERT_TRUE(w);
        click(w->findChild<QPushButton*>(QStringLiteral("Command_New")));
        QTableWidget* g = w->grid();
        const int errors = program->state().ErrorCount;
        desktopClick(g->viewport(), cellCentre(g, 1, 3));
        ASSERT_TRUE(w->model().editorOpen());
        click(w->deleteLineButton());
        desktopClick(g->viewport(), cellCentre(g, 2, 3));
        desktopClick(g->viewport(), cellCentre(g, 3, 3));
        EXPECT_EQ(program->state().ErrorCount, errors) << lastMessage().toStdString();

        key(w->editor(), Qt::Key_X, QStringLiteral("x"));
        desktopClick(g->viewport(), cellCentre(g, 4, 3));
        EXPECT_EQ(program->state().ErrorCount, errors + 1);
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("\"x\""))) << lastMessage().toStdString();
        w->parentWidget()->close();
        settle();
    }
}

// The comment box takes no more than the 200 characters a document keeps,
// typed or pasted: what it shows is what the save stores, in both windows.
TEST_F(StoreDocumentWindows, TheCommentTakesNoMoreThanTheDocumentKeeps)
{
    item("P100", "Frame profile", "pcs", 0, "");
    for (auto [command, name] : {std::pair{"In_Docs", "Sclad_Doc_In_List"}, std::pair{"Out_Docs", "Sclad_Doc_Out_List"}}) {
        SCOPED_TRACE(name);
        StoreDocWindow* w = open(command, name);
        ASSERT_TRUE(w);
        addLineWith(w, QStringLiteral("P100"));
        key(w->editor(), Qt::Key_Return);
        auto* comment = w->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
        ASSERT_TRUE(comment);
        desktopClick(comment);
        QString typed;
        for (int i = 0; i < 205; ++i) {
            const QChar c(u'a' + i % 26);
            key(comment, Qt::Key_A + i % 26, QString(c));
            typed += c;
        }
        settle();
        typed.truncate(200);
        EXPECT_EQ(comment->toPlainText(), typed);
        // A paste at the start neither lengthens the text nor pushes its end out.
        QGuiApplication::clipboard()->setText(QStringLiteral("Lieferung 7"));
        comment->moveCursor(QTextCursor::Start);
        key(comment, Qt::Key_V, QString(), Qt::ControlModifier);
        settle();
        EXPECT_EQ(comment->toPlainText(), typed);
        click(w->findChild<QPushButton*>(QStringLiteral("Command_Save")));
        EXPECT_FALSE(w->model().isNew());
        EXPECT_EQ(vx::store::readHeader(store(), w->model().twin().kind, w->model().number())->comment, typed);
        EXPECT_EQ(comment->toPlainText(), typed);
        w->parentWidget()->close();
        settle();
    }
}

TEST_F(StoreDocumentWindows, AddLineAndDeleteLineButtons)
{
    item("P100", "Frame profile", "pcs", 0, "");
    item("P200", "Sash profile", "pcs", 0, "");
    StoreDocWindow* in = open("In_Docs", "Sclad_Doc_In_List");
    ASSERT_TRUE(in);
    ASSERT_NE(in->addLineButton(), nullptr);
    ASSERT_NE(in->deleteLineButton(), nullptr);
    EXPECT_FALSE(in->addLineButton()->toolTip().isEmpty());
    QTableWidget* grid = in->grid();
    auto pick = [&](const QString& search) {
        click(in->addLineButton());
        auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
        EXPECT_TRUE(picker);
        if (!picker)
            return;
        type(picker->search(), search);
        key(picker->search(), Qt::Key_Return);
        settle();
        key(in->editor(), Qt::Key_Return);
        key(in->editor(), Qt::Key_Return);
        settle();
    };
    pick(QStringLiteral("P100"));
    EXPECT_TRUE(grid->item(1, 0)->text().startsWith(QStringLiteral("P100")));
    pick(QStringLiteral("P200"));
    EXPECT_TRUE(grid->item(2, 0)->text().startsWith(QStringLiteral("P200"))) << "the next line, not the first again";
    EXPECT_TRUE(grid->item(1, 0)->text().startsWith(QStringLiteral("P100")));

    // Delete line takes the selected line away.
    click(grid->viewport(), cellCentre(grid, 1, 3));
    click(in->deleteLineButton());
    EXPECT_TRUE(grid->item(1, 0)->text().startsWith(QStringLiteral("P200")));
    EXPECT_FALSE(grid->item(2, 0) && grid->item(2, 0)->text().startsWith(QStringLiteral("P")));
}

// The windows, the picker and the keys a user meets in a document of pieces.
class StoreDocumentKeys : public StoreDocumentWindows {
protected:
    static constexpr const char* kWindows[2][2] = {{"In_Docs", "Sclad_Doc_In_List"}, {"Out_Docs", "Sclad_Doc_Out_List"}};
    StoreDocWindow* openKind(vx::store::DocKind kind)
    {
        const auto& w = kWindows[kind == vx::store::DocKind::In ? 0 : 1];
        return open(w[0], w[1]);
    }
    // Add line, the item searched and taken with Enter (or with the remnant
    // the drop-down offers first): the editor is open on the count.
    void pick(StoreDocWindow* w, const QString& nom, bool remnant = false)
    {
        click(w->addLineButton());
        auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
        ASSERT_TRUE(picker);
        type(picker->search(), nom);
        if (remnant) {
            ASSERT_TRUE(picker->dropDown()->isVisible());
            choose(picker->dropDown(), 0);
        } else {
            key(picker->search(), Qt::Key_Return);
        }
        settle();
        ASSERT_TRUE(w->editor()->isVisible());
    }
    // Keys typed into the widget that has them, one character at a time.
    static void typeKeys(QWidget* w, const QString& text)
    {
        for (QChar c : text)
            key(w, c.unicode(), QString(c));
        settle();
    }
    QString cellText(StoreDocWindow* w, int row, int col) { return w->grid()->item(row, col)->text(); }
    int logCount(const QString& text) const
    {
        int n = 0;
        for (const QString& l : logged())
            n += l.contains(text);
        return n;
    }
};

// A count typed into a line of pieces is one whole number however the cell
// is left (Enter, Tab, a click elsewhere, Save, Print, closing the window),
// in goods in and goods out: the grid shows it before the save, the save
// stores it, and a count typed with a fraction is told once.
TEST_F(StoreDocumentKeys, ACountIsStoredAlikeHoweverTheCellIsLeft)
{
    item("P25", "Bar 2.5", "m", 2500, "", 1);
    store().execute(QStringLiteral("UPDATE nomen SET max_size = 2500"));
    store().execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('P25', 2.5, 1000)"));
    enum Leave { Enter, Tab, Click, Save, Print, Close };
    struct Typed {
        const char* text;
        double stored;
    };
    for (vx::store::DocKind kind : {vx::store::DocKind::In, vx::store::DocKind::Out})
        for (Leave leave : {Enter, Tab, Click, Save, Print, Close})
            for (Typed t : {Typed{"2.5", 2}, Typed{"1,6", 2}, Typed{"3.5", 4}}) {
                SCOPED_TRACE(std::string(kind == vx::store::DocKind::In ? "in" : "out") + " leave " +
                             std::to_string(leave) + " typed " + t.text);
                StoreDocWindow* w = openKind(kind);
                ASSERT_TRUE(w);
                click(w->findChild<QPushButton*>(QStringLiteral("Command_New")));
                pick(w, QStringLiteral("P25"));
                typeKeys(w->editor(), QString::fromLatin1(t.text));
                ASSERT_EQ(w->editor()->text(), QString::fromLatin1(t.text));
                const QString notice = QStringLiteral("P25: a count of pieces is a whole number, so %1 is stored as %2.")
                                           .arg(QString::fromLatin1(t.text))
                                           .arg(t.stored);
                const int told = logCount(notice);
                switch (leave) {
                case Enter:
                    key(w->editor(), Qt::Key_Return);
                    break;
                case Tab:
                    key(w->editor(), Qt::Key_Tab);
                    break;
                case Click:
                    click(w->grid()->viewport(), cellCentre(w->grid(), 5, 4));
                    break;
                case Save:
                    click(w->findChild<QPushButton*>(QStringLiteral("Command_Save")));
                    break;
                case Print:
                    click(w->findChild<QPushButton*>(QStringLiteral("Com_Print")));
                    break;
                case Close:
                    key(w->editor(), Qt::Key_Escape);
                    EXPECT_FALSE(w->editor()->isVisible());
                    dialogs.queueMsgBox(vx::ui::vbYes);
                    key(w->grid(), Qt::Key_Escape);
                    break;
                }
                settle();
                if (leave == Enter || leave == Tab || leave == Click) {
                    EXPECT_EQ(cellText(w, 1, 1), QString::number(t.stored));
                    click(w->findChild<QPushButton*>(QStringLiteral("Command_Save")));
                }
                const QList<vx::store::DocHeader> docs = vx::store::readHeaders(store(), kind);
                ASSERT_FALSE(docs.isEmpty());
                const QList<vx::store::DocLine> lines = vx::store::readLines(store(), kind, docs.last().number);
                ASSERT_EQ(lines.size(), 1);
                EXPECT_EQ(lines[0].Col, t.stored);
                EXPECT_EQ(lines[0].razm, 2.5);
                EXPECT_EQ(logCount(notice), told + 1) << logged().join(u'\n').toStdString();
                if (leave == Close)
                    EXPECT_FALSE(program->childWindow(QLatin1String(kWindows[kind == vx::store::DocKind::In ? 0 : 1][1])));
                else
                    EXPECT_EQ(cellText(w, 1, 1), QString::number(t.stored));
            }
}

// What the user types over a proposed length replaces it, however the
// editor came onto the cell: Enter from the count, a click, Tab.
TEST_F(StoreDocumentKeys, ALengthTypedOverTheProposedOneReplacesIt)
{
    item("P100", "Frame profile", "m", 0, "", 1);
    StoreDocWindow* w = openKind(vx::store::DocKind::In);
    ASSERT_TRUE(w);
    QTableWidget* grid = w->grid();
    pick(w, QStringLiteral("P100"));
    typeKeys(w->editor(), QStringLiteral("3"));
    key(w->editor(), Qt::Key_Return);  // on to the length: 6 proposed
    settle();
    ASSERT_TRUE(w->editor()->isVisible());
    EXPECT_EQ(w->editor()->selectedText(), QStringLiteral("6"));
    typeKeys(w->editor(), QStringLiteral("6.5"));
    EXPECT_EQ(cellText(w, 1, 3), QStringLiteral("6.5"));
    key(w->editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(cellText(w, 1, 3), QStringLiteral("6.5"));
    // A click on the count, then on the length, with the editor shown all along.
    click(grid->viewport(), cellCentre(grid, 1, 1));
    ASSERT_TRUE(w->editor()->isVisible());
    click(grid->viewport(), cellCentre(grid, 1, 3));
    ASSERT_TRUE(w->editor()->isVisible());
    EXPECT_EQ(w->editor()->selectedText(), QStringLiteral("6.5"));
    typeKeys(w->editor(), QStringLiteral("5"));
    EXPECT_EQ(cellText(w, 1, 3), QStringLiteral("5"));
    // Tab from the count on to the length, then a typed length.
    click(grid->viewport(), cellCentre(grid, 1, 1));
    key(w->editor(), Qt::Key_Tab);
    key(grid, Qt::Key_Tab);
    settle();
    EXPECT_EQ(grid->currentColumn(), 3);
    typeKeys(grid, QStringLiteral("4"));
    ASSERT_TRUE(w->editor()->isVisible());
    typeKeys(w->editor(), QStringLiteral(".5"));
    EXPECT_EQ(cellText(w, 1, 3), QStringLiteral("4.5"));
    const int logs = int(logged().size());
    click(w->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    EXPECT_TRUE(messages().isEmpty()) << messages().value(0).toStdString();
    EXPECT_EQ(int(logged().size()), logs) << logged().value(0).toStdString();
    EXPECT_EQ(vx::store::readLines(store(), vx::store::DocKind::In, 1).value(0).razm, 4.5);
    EXPECT_EQ(vx::store::readNomen(store(), QStringLiteral("P100"))->col_all, 13.5);
}

// Closing a window over a changed document, Yes, and the save refused (a
// count of 0): the window stays open with the edit, and nothing is stored.
TEST_F(StoreDocumentKeys, ARefusedSaveOnClosingKeepsTheWindowAndTheEdit)
{
    item("P100", "Frame profile", "m", 0, "", 1);
    StoreDocWindow* w = openKind(vx::store::DocKind::In);
    ASSERT_TRUE(w);
    pick(w, QStringLiteral("P100"));
    typeKeys(w->editor(), QStringLiteral("3"));
    key(w->editor(), Qt::Key_Return);
    key(w->editor(), Qt::Key_Return);
    click(w->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    ASSERT_FALSE(w->model().isNew());
    const QString before = vx::test::storedRows(store(), QStringLiteral("doc_in_list")) +
                           vx::test::storedRows(store(), QStringLiteral("nomen"));
    click(w->grid()->viewport(), cellCentre(w->grid(), 1, 1));
    typeKeys(w->editor(), QStringLiteral("0"));
    key(w->editor(), Qt::Key_Escape);
    dialogs.queueMsgBox(vx::ui::vbYes);
    key(w->grid(), Qt::Key_Escape);
    settle();
    ASSERT_EQ(program->childWindow(QStringLiteral("Sclad_Doc_In_List")), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(cellText(w, 1, 1), QStringLiteral("0"));
    EXPECT_TRUE(w->hasUnsavedEdits());
    EXPECT_EQ(vx::test::storedRows(store(), QStringLiteral("doc_in_list")) +
                  vx::test::storedRows(store(), QStringLiteral("nomen")),
              before);
    // Printed once it holds a count again, it is stored: nothing is left unsaved.
    click(w->grid()->viewport(), cellCentre(w->grid(), 1, 1));
    typeKeys(w->editor(), QStringLiteral("2"));
    click(w->findChild<QPushButton*>(QStringLiteral("Com_Print")));
    EXPECT_EQ(vx::store::readLines(store(), vx::store::DocKind::In, 1).value(0).Col, 2);
    EXPECT_FALSE(w->hasUnsavedEdits());
}

// A new user with an older offcut (8 pieces of 62.5 mm) in stock posts goods
// out of it in every count from 1 to 8, corrects each count and saves
// again, and takes as many back in, typing the offcut's length over the
// proposed one: each row keeps its length, none goes below zero, and stock
// is the sum of the stored lines.
TEST_F(StoreDocumentKeys, AnOlderOffcutInEveryCount)
{
    item("P1", "Bar", "m", 0.5, "", 1);
    store().execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('P1', 0.0625, 8)"));
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const int corrected = (n + 1) / 2;
        const int logs = int(logged().size());
        StoreDocWindow* out = openKind(vx::store::DocKind::Out);
        ASSERT_TRUE(out);
        click(out->findChild<QPushButton*>(QStringLiteral("Command_New")));
        pick(out, QStringLiteral("P1"), true);  // all 8 x 0.0625 in stock
        typeKeys(out->editor(), QString::number(n));
        key(out->editor(), Qt::Key_Return);
        key(out->editor(), Qt::Key_Return);
        click(out->findChild<QPushButton*>(QStringLiteral("Command_Save")));
        ASSERT_FALSE(out->model().isNew());
        const int32_t number = out->model().number();
        EXPECT_EQ(vx::store::readRazbCol(store(), QStringLiteral("P1")).value(0).Col, n == 8 ? 0 : 8 - n);
        // The count corrected and saved again.
        QTableWidget* og = out->grid();
        click(og->viewport(), cellCentre(og, 1, 1));
        typeKeys(out->editor(), QString::number(corrected));
        key(out->editor(), Qt::Key_Return);
        EXPECT_EQ(cellText(out, 1, 3), QStringLiteral("0.0625"));
        key(out->editor(), Qt::Key_Return);
        click(out->findChild<QPushButton*>(QStringLiteral("Command_Save")));
        EXPECT_EQ(vx::store::readLines(store(), vx::store::DocKind::Out, number).value(0).Col, corrected);
        // As many taken back in, the offcut's length typed over the bar proposed.
        StoreDocWindow* in = openKind(vx::store::DocKind::In);
        ASSERT_TRUE(in);
        click(in->findChild<QPushButton*>(QStringLiteral("Command_New")));
        pick(in, QStringLiteral("P1"));
        typeKeys(in->editor(), QString::number(corrected));
        key(in->editor(), Qt::Key_Return);
        typeKeys(in->editor(), QStringLiteral("0.0625"));
        key(in->editor(), Qt::Key_Return);
        click(in->findChild<QPushButton*>(QStringLiteral("Command_Save")));
        ASSERT_FALSE(in->model().isNew());
        EXPECT_EQ(int(logged().size()), logs) << logged().value(0).toStdString();
        EXPECT_TRUE(messages().isEmpty()) << messages().value(0).toStdString();

        // Every row at its length, none below zero, stock the sum of the lines.
        const QList<vx::store::RazbColRow> rows = vx::store::readRazbCol(store(), QStringLiteral("P1"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].razm, 0.0625);
        EXPECT_EQ(rows[0].Col, 8);
        double total = 0.5;
        for (vx::store::DocKind kind : {vx::store::DocKind::In, vx::store::DocKind::Out})
            for (const vx::store::DocHeader& h : vx::store::readHeaders(store(), kind))
                for (const vx::store::DocLine& l : vx::store::readLines(store(), kind, h.number)) {
                    EXPECT_EQ(l.razm, 0.0625);
                    total += (kind == vx::store::DocKind::In ? 1 : -1) * l.Col * l.razm;
                }
        EXPECT_EQ(vx::store::readNomen(store(), QStringLiteral("P1"))->col_all, total);
    }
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


// With no store database open, Store > Stocks Groups tells so in the log
// instead of doing nothing without a word.
TEST_F(StoreDocumentWindows, WithoutAStoreDatabaseTheGroupsEditorTellsTheLog)
{
    std::unique_ptr<vx::db::Database> open = std::move(program->state().StoreDb);
    const int before = int(logged().size());
    WorkstationFixture::choose({QStringLiteral("Sclad"), QStringLiteral("Sclad_Groups")});
    EXPECT_FALSE(program->childWindow(QStringLiteral("Store_Groups")));
    EXPECT_EQ(int(logged().size()), before + 1);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Error Form_Load - "))) << lastMessage().toStdString();
    program->state().StoreDb = std::move(open);
}


// With no store database open, the movement reports' Print tells so in the
// log, as any failure of a report does, and writes no workbook.
TEST_F(StoreDocumentWindows, WithoutAStoreDatabaseTheMovementReportTellsTheLog)
{
    std::unique_ptr<vx::db::Database> open = std::move(program->state().StoreDb);
    WorkstationFixture::choose({QStringLiteral("Sclad"), QStringLiteral("mnu_Store_Reports")});
    auto* reports = dynamic_cast<StoreReportsWindow*>(program->childWindow(QStringLiteral("StoreReports")));
    ASSERT_TRUE(reports);
    const qsizetype before = logged().size();
    desktopClick(reports->printButton());
    const QStringList lines = loggedSince(before);
    EXPECT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Error Com_Print_Click - "))) << lastMessage().toStdString();
    const QString folder = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports"));
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("StoreReport*")}, QDir::Files).isEmpty());
    program->state().StoreDb = std::move(open);
}

// The totals of the movement reports with the window's substitution box
// ticked print the catalogue's report codes and names; unticked, the
// stock's own. The box and the print button carry their language texts.
TEST_F(StoreDocumentWindows, MovementTotalsPrintTheReportCodesWhenTheBoxIsTicked)
{
    ASSERT_TRUE(program->state().StoreDb && program->state().CatalogDb);
    item("P100", "Frame profile", "m", 12.5, "");
    item("K1", "Glue", "kg", 4, "");
    program->state().CatalogDb->execute(
        QStringLiteral("INSERT INTO substitution_id (id, substitution_id, substitution_name) VALUES (?, ?, ?)"),
        {QStringLiteral("P100"), QStringLiteral("RX-100"), QStringLiteral("Frame 70 for reports")});
    program->window().model().runMenuCommand(QStringLiteral("mnu_Store_Reports"));
    settle();
    auto* reports = dynamic_cast<StoreReportsWindow*>(program->childWindow(QStringLiteral("StoreReports")));
    ASSERT_TRUE(reports);
    const auto text = [this](int n) { return vx::common::LangText(program->state(), QStringLiteral("StoreReports"), n); };
    auto* changeId = reports->findChild<QCheckBox*>(QStringLiteral("CheckChangeID"));
    ASSERT_TRUE(changeId);
    EXPECT_TRUE(changeId->isVisibleTo(reports));
    EXPECT_FALSE(changeId->isChecked());
    EXPECT_EQ(changeId->text(), text(5));
    EXPECT_EQ(reports->printButton()->text(), text(24));
    EXPECT_FALSE(text(24).isEmpty());
    choose(reports->choice(), 1);  // all items

    const QString folder = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports"));
    // The codes and names of the newest workbook, by its item rows.
    const auto printed = [&]() {
        click(reports->printButton());
        settle();
        const QFileInfoList books =
            QDir(folder).entryInfoList({QStringLiteral("StoreReport*")}, QDir::Files, QDir::Time);
        if (books.isEmpty())
            return QStringList{QStringLiteral("no workbook")};
        const vx::office::Workbook book = vx::office::loadWorkbook(books.first().filePath());
        QStringList rows;
        for (int r = 4; !book.sheet(0).value(r, 0).toString().isEmpty(); ++r)
            rows << book.sheet(0).value(r, 0).toString() + u'|' + book.sheet(0).value(r, 1).toString();
        rows.sort();
        QFile::remove(books.first().filePath());
        return rows;
    };
    EXPECT_EQ(printed(), (QStringList{QStringLiteral("K1|Glue"), QStringLiteral("P100|Frame profile")}));
    click(changeId);
    settle();
    ASSERT_TRUE(changeId->isChecked());
    EXPECT_EQ(printed(), (QStringList{QStringLiteral("K1|Glue"), QStringLiteral("RX-100|Frame 70 for reports")}));
}

// The groups editor takes its tool tips from the language table while the
// setting is on, and none while it is off; a Save leaves the group it wrote
// chosen in the list, so that the next Save writes that group again.
TEST_F(StoreDocumentWindows, GroupsEditorToolTipsAndChosenGroup)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "tool tips on" : "tool tips off");
        program->state().ShowTooltips = on;
        program->window().model().runMenuCommand(QStringLiteral("Sclad_Groups"));
        settle();
        auto* groups = dynamic_cast<StoreGroupsWindow*>(program->childWindow(QStringLiteral("Store_Groups")));
        ASSERT_TRUE(groups);
        const auto lang = [this](int n) { return vx::common::LangText(program->state(), QStringLiteral("Store_Groups"), n); };
        const QList<std::pair<QWidget*, int>> tips = {
            {groups->newButton(), 2}, {groups->mark(), 3}, {groups->saveButton(), 4}, {groups->name(), 5}};
        for (const auto& [w, n] : tips) {
            SCOPED_TRACE(n);
            if (on) {
                EXPECT_FALSE(lang(n).isEmpty());
                EXPECT_EQ(w->toolTip(), lang(n));
            } else {
                EXPECT_TRUE(w->toolTip().isEmpty());
            }
        }
        groups->parentWidget()->close();
        settle();
    }
    auto* groups = openGroups({"Profiles 1273", "Glass 1437", "Fittings"});
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->list()->count(), 3);
    // the new one is the one shown after its save
    ASSERT_TRUE(groups->list()->currentItem());
    EXPECT_EQ(groups->list()->currentItem()->text(), QStringLiteral("Fittings"));
    QListWidgetItem* glass = groups->list()->item(1);
    click(groups->list()->viewport(), groups->list()->visualItemRect(glass).center());
    ASSERT_EQ(groups->name()->text(), QStringLiteral("Glass 1437"));
    groups->name()->setText(QStringLiteral("Glass 1437 x 2"));
    click(groups->saveButton());
    ASSERT_TRUE(groups->list()->currentItem());
    EXPECT_EQ(groups->list()->currentItem()->text(), QStringLiteral("Glass 1437 x 2"));
    groups->parentWidget()->close();
    settle();
}

// The exchange window's lists and buttons take their tool tips from the
// language table while the setting is on, and show none while it is off.
TEST_F(StoreDocumentWindows, ExchangeWindowToolTipsFollowTheSetting)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "tool tips on" : "tool tips off");
        program->state().ShowTooltips = on;
        program->window().model().runMenuCommand(QStringLiteral("mnu_Store_Export"));
        settle();
        auto* w = dynamic_cast<StoreExchangeWindow*>(program->childWindow(QStringLiteral("Store_Export")));
        ASSERT_TRUE(w);
        const auto lang = [this](int n) { return vx::common::LangText(program->state(), QStringLiteral("Store_Export"), n); };
        const QList<std::pair<QWidget*, int>> tips = {{w->left(), 4},        {w->deleteRight(), 7}, {w->deleteLeft(), 8},
                                                      {w->copyLeft(), 9},    {w->newButton(), 10},  {w->openButton(), 11},
                                                      {w->copyRight(), 12},  {w->right(), 13}};
        for (const auto& [c, n] : tips) {
            SCOPED_TRACE(n);
            if (on) {
                EXPECT_FALSE(lang(n).isEmpty());
                EXPECT_EQ(c->toolTip(), lang(n));
            } else {
                EXPECT_TRUE(c->toolTip().isEmpty());
            }
        }
        EXPECT_TRUE(w->outgoing()->toolTip().isEmpty());
        w->parentWidget()->close();
        settle();
    }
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

// Store > Import/Export opened while the goods-in window is active: that
// window's deactivation purges a document marked for deletion after the
// exchange window has listed it. Copying it then is no clash with the
// target: the message names no number the target holds, and the list of
// the current database no longer offers the vanished document.
TEST_F(StoreDocumentWindows, ADocumentGoneFromTheSourceIsNotToldAsTaken)
{
    vx::store::DocHeader kept{4, QStringLiteral("02.03.2026")};
    vx::store::DocHeader marked{9, QStringLiteral("05.03.2026")};
    marked.del_flag = 1;
    vx::store::insertHeader(store(), vx::store::DocKind::In, kept);
    vx::store::insertHeader(store(), vx::store::DocKind::In, marked);
    vx::store::insertLine(store(), vx::store::DocKind::In, {4, QStringLiteral("P100"), 2, 1.2735, QStringLiteral("m"), 0});
    const QString archive = archiveFolder();
    ASSERT_FALSE(archive.isEmpty());
    WorkstationFixture::choose({QStringLiteral("Sclad"), QStringLiteral("In_Docs")});
    ASSERT_TRUE(program->childWindow(QStringLiteral("Sclad_Doc_In_List")));
    StoreExchangeWindow* w = openExchange();
    ASSERT_TRUE(w);
    dialogs.queueText(QDir(archive).filePath(QStringLiteral("Exchange 611,5")));
    click(w->newButton());
    settle();
    ASSERT_FALSE(w->model().otherPath().isEmpty());
    QListWidget* left = w->left();
    ASSERT_EQ(left->count(), 2);
    for (int i = 0; i < left->count(); ++i) {
        const QPoint at = left->visualItemRect(left->item(i)).center();
        const Qt::KeyboardModifiers mods = i == 0 ? Qt::NoModifier : Qt::ControlModifier;
        QTest::mousePress(left->viewport(), Qt::LeftButton, mods, at);
        QTest::mouseRelease(left->viewport(), Qt::LeftButton, mods, at);
    }
    settle();
    ASSERT_EQ(left->selectedItems().size(), 2);
    const QStringList before = boxes();
    click(w->copyRight());
    settle();
    EXPECT_EQ(boxes().mid(before.size()), QStringList());
    ASSERT_EQ(w->right()->count(), 1);
    EXPECT_EQ(w->right()->item(0)->text(), QStringLiteral("4 - 02.03.2026"));
    ASSERT_EQ(left->count(), 1);
    EXPECT_EQ(left->item(0)->text(), QStringLiteral("4 - 02.03.2026"));
    EXPECT_FALSE(left->item(0)->isSelected());
}

// Store > Import/Export, the new-database button: the dialog starts on the
// dated name in the archive folder; the chosen name gets ".mdb" and becomes
// the other side; a name that is taken is told as the name and the window's
// own text, and neither that file nor the other side changes.
TEST_F(StoreDocumentWindows, ANewExchangeDatabaseNeverReplacesAFile)
{
    program->state().clock = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 4)); };
    const QString archive = archiveFolder();
    ASSERT_FALSE(archive.isEmpty());
    StoreExchangeWindow* w = openExchange();
    ASSERT_TRUE(w);
    const auto lang = [this](int n) { return exchangeText(n); };

    const QString made = QDir(archive).filePath(QStringLiteral("Exchange 611,5.mdb"));
    dialogs.queueText(QDir(archive).filePath(QStringLiteral("Exchange 611,5.txt")));
    click(w->newButton());
    settle();
    ASSERT_FALSE(dialogs.calls.isEmpty());
    EXPECT_EQ(dialogs.calls.last().kind, QStringLiteral("saveFileName"));
    EXPECT_EQ(dialogs.calls.last().prompt, lang(27));
    EXPECT_EQ(dialogs.calls.last().dir, QDir(archive).filePath(QStringLiteral("Store_2026_3_5_9-7-4.mdb")));
    ASSERT_EQ(w->model().otherPath(), made);
    EXPECT_EQ(w->right()->count(), 0);

    QFile taken(QDir(archive).filePath(QStringLiteral("Taken.mdb")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("kept as it was\r\n");
    taken.close();
    for (const char* chosen : {"Taken.mdb", "Taken", "Taken.ods"}) {
        SCOPED_TRACE(chosen);
        const QStringList before = boxes();
        dialogs.queueText(QDir(archive).filePath(QLatin1String(chosen)));
        click(w->newButton());
        settle();
        const QStringList told = boxes().mid(before.size());
        ASSERT_EQ(told.size(), 1);
        EXPECT_FALSE(lang(28).isEmpty());
        EXPECT_EQ(told.first(), taken.fileName() + lang(28));
        ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
        EXPECT_EQ(taken.readAll(), QByteArray("kept as it was\r\n"));
        taken.close();
        EXPECT_EQ(w->model().otherPath(), made);
    }
}

// Store > Import/Export, the open button: a chosen file that is no store
// database of this version (text, empty, one line, a store cut short, the
// offers database) is refused with the window's text and the file's name,
// before anything changes: the other side, its list and the file stay.
TEST_F(StoreDocumentWindows, AFileThatIsNoStoreDatabaseIsRefusedByName)
{
    const QString archive = archiveFolder();
    ASSERT_FALSE(archive.isEmpty());
    StoreExchangeWindow* w = openExchange();
    ASSERT_TRUE(w);
    const auto lang = [this](int n) { return exchangeText(n); };
    dialogs.queueText(QDir(archive).filePath(QStringLiteral("Other")));
    click(w->newButton());
    settle();
    const QString other = w->model().otherPath();
    ASSERT_FALSE(other.isEmpty());
    {
        auto db = vx::db::Database::open(other);
        vx::store::insertHeader(*db, vx::store::DocKind::In, vx::store::DocHeader{7, QStringLiteral("05.03.2026")});
    }
    // Goods out and back to goods in, each clicked by its round button: the lists refill.
    QRadioButton* goodsIn = w->findChild<QRadioButton*>();
    ASSERT_NE(goodsIn, w->outgoing());
    for (QRadioButton* b : {w->outgoing(), goodsIn}) {
        click(b, QPoint(8, b->height() / 2));
        settle();
        ASSERT_TRUE(b->isChecked());
    }
    ASSERT_EQ(w->right()->count(), 1);
    QByteArray storeBytes;
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        storeBytes = f.readAll();
    }
    QFile offers(mdb("Offers.mdb"));
    ASSERT_TRUE(offers.open(QIODevice::ReadOnly));
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"notes.mdb", "Frame 1273 x 1437\r\nMullion at 611,5\r\n"},
                 {"empty.mdb", ""},
                 {"one line.mdb", "SQLite format 3\n"},
                 {"cut short.mdb", storeBytes.left(storeBytes.size() / 3)},
                 {"offers.mdb", offers.readAll()}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(chooseFile(QString::fromLatin1(f.name), f.bytes));
        const QString chosen = folder.filePath(QStringLiteral("Chosen/") + QLatin1String(f.name));
        const QStringList before = boxes();
        click(w->openButton());
        settle();
        EXPECT_EQ(boxes().mid(before.size()), QStringList{lang(30) + QStringLiteral(" ") + chosen});
        EXPECT_EQ(w->model().otherPath(), other);
        ASSERT_EQ(w->right()->count(), 1);
        EXPECT_EQ(w->right()->item(0)->text(), QStringLiteral("7 - 05.03.2026"));
        QFile back(chosen);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), f.bytes);
    }
}

// Store > Import/Export, the new-database button over a store template that
// is no store database (another kind's template, text, empty, cut short):
// nothing is made, the other side stays, and the refusal names the template,
// never the temporary copy that was checked and is gone.
TEST_F(StoreDocumentWindows, ANewExchangeDatabaseFromABadTemplateNamesTheTemplate)
{
    const QString archive = archiveFolder();
    ASSERT_FALSE(archive.isEmpty());
    const QString tmpl = folder.filePath(QStringLiteral("Util/Stock.tmp"));
    QByteArray storeBytes, offersBytes;
    for (auto [path, bytes] : {std::pair{tmpl, &storeBytes}, std::pair{folder.filePath(QStringLiteral("Util/Offers.tmp")), &offersBytes}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        *bytes = f.readAll();
    }
    StoreExchangeWindow* w = openExchange();
    ASSERT_TRUE(w);
    const struct {
        const char* name;
        QByteArray bytes;
    } templates[] = {{"offers template", offersBytes},
                     {"text", "Frame 1273 x 1437\r\nMullion at 611,5\r\n"},
                     {"empty", ""},
                     {"cut short", storeBytes.left(storeBytes.size() / 3)}};
    for (const auto& t : templates) {
        SCOPED_TRACE(t.name);
        QFile f(tmpl);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(t.bytes);
        f.close();
        const QStringList before = boxes();
        dialogs.queueText(QDir(archive).filePath(QStringLiteral("Exchange 611,5")));
        click(w->newButton());
        settle();
        const QStringList told = boxes().mid(before.size());
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.last().startsWith(QStringLiteral("Error New_DB_Click - "))) << told.last().toStdString();
        EXPECT_TRUE(told.last().contains(tmpl)) << told.last().toStdString();
        for (const QString& m : told)
            EXPECT_FALSE(m.contains(QStringLiteral(".store-new-"))) << m.toStdString();
        EXPECT_TRUE(w->model().otherPath().isEmpty());
        EXPECT_EQ(QDir(archive).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// Store > Import/Export writes store documents into the current store
// database, so the rights that gate the document windows gate it too: with
// "Delete Store Documents" refused, the delete button under the current
// database (and under the other side when that is the current database
// itself) refuses before any question; with "Add Store Documents" refused,
// "<" copies nothing into it. The exchange database stays the user's own.
TEST_F(StoreDocumentWindows, TheExchangeKeepsTheStoreDocumentRights)
{
    vx::store::insertHeader(store(), vx::store::DocKind::In, vx::store::DocHeader{2, QStringLiteral("05.03.2026")});
    vx::store::insertLine(store(), vx::store::DocKind::In, {2, QStringLiteral("P100"), 3, 1.2735, QStringLiteral("m"), 0});
    const QString archive = archiveFolder();
    ASSERT_FALSE(archive.isEmpty());
    program->state().Rights.DeleteStoreDocuments = 0;
    setSetting(QStringLiteral("Add Store Documents"), QStringLiteral("0"));
    StoreExchangeWindow* w = openExchange();
    ASSERT_TRUE(w);
    dialogs.queueText(QDir(archive).filePath(QStringLiteral("Exchange 611,5")));
    click(w->newButton());
    settle();
    const QString other = w->model().otherPath();
    ASSERT_FALSE(other.isEmpty());
    {
        auto db = vx::db::Database::open(other);
        for (int32_t n : {7, 9})
            vx::store::insertHeader(*db, vx::store::DocKind::In, vx::store::DocHeader{n, QStringLiteral("0%1.03.2026").arg(n)});
    }
    w->fill();
    ASSERT_EQ(w->left()->count(), 1);
    ASSERT_EQ(w->right()->count(), 2);
    const auto docText = [this](int n) {
        return vx::common::LangText(program->state(), QStringLiteral("Sclad_Doc_In_List"), n);
    };
    const auto press = [](QListWidget* list, int row) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    };
    const auto numbers = [](vx::db::Database& db) {
        QStringList out;
        for (const vx::store::DocHeader& h : vx::store::readHeaders(db, vx::store::DocKind::In))
            out << QString::number(h.number);
        return out.join(u',');
    };

    // The button tells only the refusal (no question first), and the
    // current database keeps its one document.
    const auto refused = [&](QPushButton* button, int text) {
        const qsizetype before = messages().size();
        click(button);
        EXPECT_FALSE(docText(text).isEmpty());
        EXPECT_EQ(messages().mid(before), QStringList{docText(text)});
        EXPECT_EQ(numbers(store()), QStringLiteral("2"));
    };

    // Deleting from the current database.
    press(w->left(), 0);
    refused(w->deleteLeft(), 14);
    EXPECT_EQ(vx::store::readLines(store(), vx::store::DocKind::In, 2).size(), 1);
    EXPECT_EQ(w->left()->count(), 1);

    // Copying into it; the selection stays for another try.
    press(w->right(), 0);
    refused(w->copyLeft(), 22);
    EXPECT_TRUE(w->right()->item(0)->isSelected());

    // The exchange database is not the store: copying into it and deleting
    // from it go on as before.
    press(w->left(), 0);
    click(w->copyRight());
    {
        auto db = vx::db::Database::open(other, vx::db::Database::OpenMode::ReadOnly);
        EXPECT_EQ(numbers(*db), QStringLiteral("2,7,9"));
    }
    press(w->right(), 0);
    dialogs.queueMsgBox(vx::ui::vbYes);
    click(w->deleteRight());
    {
        auto db = vx::db::Database::open(other, vx::db::Database::OpenMode::ReadOnly);
        EXPECT_EQ(numbers(*db), QStringLiteral("2,9"));
    }

    // The current database chosen as the other one is still the store.
    dialogs.queueText(mdb("Stock.mdb"));
    click(w->openButton());
    ASSERT_EQ(w->right()->count(), 1);
    press(w->right(), 0);
    refused(w->deleteRight(), 14);
}

// Store > Stocks: the stock items window filters, finds, stores a new item
// and shows it again when it is opened anew.
TEST_F(StoreDocumentWindows, StockItemsWindowFiltersFindsAndStoresANewItem)
{
    ASSERT_TRUE(program->state().StoreDb);
    item("P100", "Frame profile", "m", 12, "Profiles", 1);
    item("K1", "Glue", "kg", 4, "");
    item("S5", "Sash profile", "m", -2, "Profiles");
    store().execute(QStringLiteral("INSERT INTO groups (Id, del_flag) VALUES ('Profiles', 0)"));
    store().execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('P100', 2.5, 3)"));

    StockItemsWindow* w = openStockItems();
    ASSERT_TRUE(w);
    // By name; the first item loaded with its piece.
    EXPECT_EQ(listed(w), (QStringList{"P100", "K1", "S5"}));
    EXPECT_EQ(w->number()->text(), QStringLiteral("P100"));
    EXPECT_EQ(w->quantity()->text(), QStringLiteral("12"));
    ASSERT_EQ(w->remnants()->count(), 1);
    EXPECT_TRUE(w->remnants()->item(0)->text().contains(QStringLiteral("2.5 m")));
    EXPECT_TRUE(w->cutting()->isChecked());
    EXPECT_TRUE(w->quantity()->isReadOnly());

    // The group filter: the all entry, the empty entry, then the groups.
    ASSERT_EQ(w->groupFilter()->count(), 3);
    choose(w->groupFilter(), 2);
    EXPECT_EQ(listed(w), (QStringList{"P100", "S5"}));
    EXPECT_EQ(w->number()->text(), QStringLiteral("P100"));  // back on the item shown
    choose(w->quantityFilter(), 2);  // below 0
    EXPECT_EQ(listed(w), (QStringList{"S5"}));
    EXPECT_EQ(w->number()->text(), QStringLiteral("S5"));  // the shown item left the list
    choose(w->quantityFilter(), 0);
    choose(w->groupFilter(), 1);  // items without a group
    EXPECT_EQ(listed(w), (QStringList{"K1"}));
    choose(w->groupFilter(), 0);

    // The search moves to the first name beginning with the typed text.
    type(w->searchBox(), QStringLiteral("gl"));
    EXPECT_EQ(w->number()->text(), QStringLiteral("K1"));
    EXPECT_EQ(w->currentNumber(), QStringLiteral("K1"));
    EXPECT_TRUE(w->cutting()->isHidden());  // kg is not cut
    // A double click on the grid lists by number.
    QTableView* grid = w->grid();
    const QModelIndex first = grid->model()->index(0, 0);
    const QPoint at = grid->visualRect(first).center();
    click(grid->viewport(), at);
    mouse(grid->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    mouse(grid->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    settle();
    EXPECT_EQ(listed(w), (QStringList{"K1", "P100", "S5"}));

    // A refused save shows its message and stores nothing.
    click(w->newButton());
    type(w->number(), QStringLiteral("A\"1"));
    click(w->saveButton());
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("double quote"))) << lastMessage().toStdString();
    EXPECT_EQ(store().scalar(QStringLiteral("SELECT COUNT(*) FROM nomen")).toInt(), 3);

    // New and Save: the item stored, trimmed, empty, in the typed new group.
    type(w->number(), QStringLiteral(" N7 "));
    type(w->name(), QStringLiteral("Nail"));
    w->unit()->setEditText(QStringLiteral("n"));
    w->group()->setEditText(QStringLiteral("Iron"));
    click(w->saveButton());
    const auto stored = vx::store::readNomen(store(), QStringLiteral("N7"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Name, QStringLiteral("Nail"));
    EXPECT_EQ(stored->cod_m, QStringLiteral("n"));
    EXPECT_EQ(stored->col_all, 0);
    EXPECT_EQ(stored->Group, QStringLiteral("Iron"));
    EXPECT_EQ(listed(w), (QStringList{"K1", "N7", "P100", "S5"}));
    EXPECT_EQ(w->groupFilter()->count(), 4);  // the new group is offered

    QDir shots(program->state().ProgramFolder);
    const QString png = shots.filePath(QStringLiteral("stock_items.png"));
    const QImage shot = w->window()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 0);
    EXPECT_TRUE(shot.save(png));
    EXPECT_GT(QFileInfo(png).size(), 0);

    // The prints: the stock list, and the pieces of the items cut to length.
    for (QPushButton* print : {w->printButton(), w->remnantPrintButton()}) {
        SCOPED_TRACE(print->objectName().toStdString());
        click(print);
        ASSERT_FALSE(w->lastPrint().isEmpty()) << lastMessage().toStdString();
        EXPECT_GT(QFileInfo(w->lastPrint()).size(), 0);
    }

    // P100 stops being cut: asked, its piece marked, and gone with the window.
    type(w->searchBox(), QStringLiteral("P"));
    ASSERT_EQ(w->number()->text(), QStringLiteral("P100"));
    QCheckBox* cut = w->cutting();
    ASSERT_TRUE(cut->isVisibleTo(w));
    QStyleOptionButton box;
    box.initFrom(cut);
    click(cut, cut->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, cut).center());
    EXPECT_FALSE(cut->isChecked());
    dialogs.queueMsgBox(vx::ui::vbYes);
    click(w->saveButton());
    EXPECT_EQ(vx::store::readNomen(store(), QStringLiteral("P100"))->f_razb, 0);
    EXPECT_EQ(vx::store::readNomen(store(), QStringLiteral("P100"))->col_all, 12);
    EXPECT_EQ(store().scalar(QStringLiteral("SELECT del_flag FROM razb_col WHERE nom_N = 'P100'")).toInt(), 1);

    // Opened anew it lists the new item, in the order chosen before.
    w->parentWidget()->close();
    settle();
    EXPECT_EQ(store().scalar(QStringLiteral("SELECT COUNT(*) FROM razb_col")).toInt(), 0);
    w = openStockItems();
    ASSERT_TRUE(w);
    EXPECT_EQ(listed(w), (QStringList{"K1", "N7", "P100", "S5"}));
    type(w->searchBox(), QStringLiteral("N"));
    EXPECT_EQ(w->name()->text(), QStringLiteral("Nail"));
}

// Save with no edit, through the window, on items kept in pieces whose unit
// is Null or "M" and whose texts are Null: nothing is asked, nothing changes.
TEST_F(StoreDocumentWindows, StockItemsWindowSavesAnUneditedItemAsStored)
{
    ASSERT_TRUE(program->state().StoreDb);
    store().execute(QStringLiteral("INSERT INTO nomen (nom_N, Name, f_razb, col_all, cod_m, comment, t1, Catalog) "
                                   "VALUES ('A1', 'Bar', 1, 3, NULL, NULL, NULL, NULL), "
                                   "('B2', 'Sheet', 1, 2, 'M', 'c', 't', 'K'), "
                                   // a catalogue longer than its box, and a
                                   // True as older files store it
                                   "('C3', 'Long catalogue', -1, 4, 'm', '', '', 'CATALOGUE OF THIRTY CHARACTERS')"));
    store().execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('A1', 2.5, 1), ('B2', 1, 2), "
                                   "('C3', 2, 2)"));
    const auto stored = [&] {
        return vx::test::storedRows(store(), QStringLiteral("nomen")).toStdString() + '\n' +
               vx::test::storedRows(store(), QStringLiteral("razb_col")).toStdString();
    };
    const std::string before = stored();
    StockItemsWindow* w = openStockItems();
    ASSERT_TRUE(w);
    for (const char* name : {"Bar", "Sheet", "Long catalogue"}) {
        SCOPED_TRACE(name);
        type(w->searchBox(), QString::fromLatin1(name));
        ASSERT_EQ(w->name()->text(), QString::fromLatin1(name));
        EXPECT_TRUE(w->cutting()->isChecked());  // shown as kept in pieces
        dialogs.calls.clear();
        click(w->saveButton());
        EXPECT_TRUE(messages().isEmpty()) << messages().value(0).toStdString();
        EXPECT_EQ(stored(), before);
    }
}

// The unit box takes no more than the store keeps of a unit: a longer unit
// typed over the item's own is cut where the user sees it, and the Save
// stores what the box shows instead of failing on the column.
TEST_F(StoreDocumentWindows, StockItemsWindowTakesAUnitAsLongAsTheStoreKeeps)
{
    ASSERT_TRUE(program->state().StoreDb);
    item("P611", "Mullion profile", "m", 7, "");
    StockItemsWindow* w = openStockItems();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->number()->text(), QStringLiteral("P611"));
    const int logged = int(program->log().debugForm().lines().size());
    type(w->unit()->lineEdit(), QStringLiteral("pieces"));
    EXPECT_EQ(w->unit()->currentText(), QStringLiteral("piece"));
    click(w->saveButton());
    EXPECT_EQ(int(program->log().debugForm().lines().size()), logged) << lastMessage().toStdString();
    EXPECT_EQ(vx::store::readNomen(store(), QStringLiteral("P611"))->cod_m, QStringLiteral("piece"));
}

// An item's texts longer than their boxes open at their start, where the
// user reads them, whether the item comes with the window or by a click.
TEST_F(StoreDocumentWindows, StockItemsWindowShowsLongTextsFromTheirStart)
{
    ASSERT_TRUE(program->state().StoreDb);
    const QString longName = QStringLiteral("Aluminium frame profile 70 mm, RAL 9016 white, 6,5 m");
    const QString longNumber = QStringLiteral("ALU-FRAME-70-RAL9016-WHITE-6500-2026-BATCH-0611-5");
    store().execute(QStringLiteral("INSERT INTO nomen (nom_N, Name, f_razb, col_all, cod_m) VALUES (?, ?, 0, 3, 'm'), "
                                   "('Z9', 'Zinc screw', 0, 7, 'pcs')"),
                    {longNumber, longName.left(50)});
    StockItemsWindow* w = openStockItems();
    ASSERT_TRUE(w);
    QAbstractItemModel* m = w->grid()->model();
    ASSERT_EQ(m->rowCount(), 2);
    for (int row : {0, 1, 0}) {
        SCOPED_TRACE(row);
        click(w->grid()->viewport(), w->grid()->visualRect(m->index(row, 0)).center());
        if (row != 0)
            continue;
        for (QLineEdit* box : {w->name(), w->number()}) {
            SCOPED_TRACE(box->objectName().toStdString());
            ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width());
            EXPECT_EQ(box->cursorPosition(), 0);
        }
    }
}

// A long list is read a page at a time; a find beyond the rows read reads on
// to it.
TEST_F(StoreDocumentWindows, StockListReadsALongListInPages)
{
    ASSERT_TRUE(program->state().StoreDb);
    {
        auto tx = store().transaction();
        for (int n = 0; n < 450; ++n)
            store().execute(QStringLiteral("INSERT INTO nomen (nom_N, Name) VALUES (?, ?)"),
                            {QStringLiteral("N%1").arg(n, 3, 10, QLatin1Char('0')),
                             QStringLiteral("Item %1").arg(n, 3, 10, QLatin1Char('0'))});
        tx.commit();
    }
    StockItemsWindow* w = openStockItems();
    ASSERT_TRUE(w);
    QAbstractItemModel* m = w->grid()->model();
    EXPECT_LT(m->rowCount(), 450);
    type(w->searchBox(), QStringLiteral("Item 43"));
    EXPECT_EQ(w->number()->text(), QStringLiteral("N430"));
    EXPECT_EQ(w->currentNumber(), QStringLiteral("N430"));
    EXPECT_EQ(w->grid()->currentIndex().row(), 430);
    EXPECT_EQ(listed(w).size(), 450);
}

// The one-item movement report picks its item in the stock list, shown beside it.
TEST_F(StoreDocumentWindows, MovementReportsPickTheirItemInTheStockList)
{
    ASSERT_TRUE(program->state().StoreDb);
    item("P100", "Frame profile", "m", 12, "");
    item("K1", "Glue", "kg", 4, "");
    const auto [reports, list] = pickOneItem();
    ASSERT_TRUE(reports && list);
    EXPECT_TRUE(list->LoadIDToStoreReports);
    auto* mine = qobject_cast<QMdiSubWindow*>(reports->parentWidget());
    auto* theirs = qobject_cast<QMdiSubWindow*>(list->parentWidget());
    // Beside it, as far as the work area has room.
    const int areaWidth = program->window().mdiArea()->viewport()->width();
    EXPECT_EQ(theirs->y(), mine->y());
    EXPECT_EQ(theirs->x(), std::max(0, std::min(mine->x() + mine->width(), areaWidth - theirs->width())));

    // By name: Frame profile, Glue. Choosing Glue hands it over.
    list->grid()->setCurrentIndex(list->grid()->model()->index(1, 0));
    settle();
    EXPECT_EQ(reports->chosenItem()->text(), QStringLiteral("K1 - Glue"));
    EXPECT_EQ(reports->model().state().SelStockId, QStringLiteral("K1"));
    EXPECT_EQ(program->window().mdiArea()->activeSubWindow(), mine);

    // Another report releases the list: its items are no longer handed over.
    choose(reports->choice(), 0);
    EXPECT_FALSE(list->LoadIDToStoreReports);
    list->grid()->setCurrentIndex(list->grid()->model()->index(0, 0));
    settle();
    EXPECT_EQ(reports->model().state().SelStockId, QStringLiteral("K1"));
    choose(reports->choice(), 2);
    EXPECT_TRUE(list->LoadIDToStoreReports);
    mine->close();
    settle();
    EXPECT_FALSE(list->LoadIDToStoreReports);
}

// While the one-item report picks in the stock list, what the user types in
// the list stays in the list: each item the search lands on is handed over,
// and the keys after it neither go to the reports window's choice (where a
// letter would choose another report and release the list) nor leave the
// search half typed. Keys in the list's grid likewise move the list. A click
// on a row hands over and goes back to the reports window.
TEST_F(StoreDocumentWindows, TypingInThePickingStockListKeepsTheKeyboardInTheList)
{
    ASSERT_TRUE(program->state().StoreDb);
    item("P100", "Frame profile", "m", 12, "");
    item("S200", "Sash profile", "m", 7, "");
    item("S300", "Sash bead", "m", 3, "");
    item("K1", "Glue", "kg", 4, "");
    WorkstationFixture::choose({QStringLiteral("Sclad"), QStringLiteral("mnu_Store_Reports")});
    auto* reports = dynamic_cast<StoreReportsWindow*>(program->childWindow(QStringLiteral("StoreReports")));
    ASSERT_TRUE(reports);
    auto* mine = qobject_cast<QMdiSubWindow*>(reports->parentWidget());
    // Down twice on the report choice: one item, and the list opens beside.
    QComboBox* choice = reports->choice();
    choice->setFocus();
    for (int n = 0; n < 2; ++n) {
        QTest::keyClick(choice->window()->windowHandle(), Qt::Key_Down);
        settle();
    }
    ASSERT_EQ(choice->currentIndex(), 2);
    auto* list = dynamic_cast<StockItemsWindow*>(program->childWindow(QStringLiteral("Sclad_nomen")));
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->LoadIDToStoreReports);

    desktopClick(list->searchBox());
    const auto typeKeys = [&](const QString& keys) {
        for (const QChar c : keys) {
            QTest::keyClick(QApplication::focusWidget()->window()->windowHandle(), c.toLatin1());
            settle();
        }
    };
    typeKeys(QStringLiteral("Sash b"));
    EXPECT_EQ(list->searchBox()->text(), QStringLiteral("Sash b"));
    EXPECT_EQ(QApplication::focusWidget(), list->searchBox());
    EXPECT_EQ(choice->currentIndex(), 2);
    EXPECT_TRUE(list->LoadIDToStoreReports);
    EXPECT_EQ(list->currentNumber(), QStringLiteral("S300"));
    EXPECT_EQ(reports->chosenItem()->text(), QStringLiteral("S300 - Sash bead"));

    // Into the grid with the keyboard, then up a row: the list moves and
    // hands the row over; the keyboard stays in the grid.
    list->grid()->setFocus();
    settle();
    const QString before = list->currentNumber();
    QTest::keyClick(list->window()->windowHandle(), Qt::Key_Up);
    settle();
    EXPECT_NE(list->currentNumber(), before);
    EXPECT_EQ(QApplication::focusWidget(), list->grid());
    EXPECT_EQ(reports->model().state().SelStockId, list->currentNumber());
    EXPECT_EQ(choice->currentIndex(), 2);

    // A click on a row hands it over and brings the reports window back, as
    // the list always did.
    QTableView* g = list->grid();
    const int row = g->currentIndex().row() == 0 ? 1 : 0;
    desktopClick(g->viewport(), g->visualRect(g->model()->index(row, 1)).center());
    EXPECT_EQ(reports->model().state().SelStockId, list->currentNumber());
    EXPECT_EQ(program->window().mdiArea()->activeSubWindow(), mine);

    // A key the grid leaves alone still reaches the window: Esc in the
    // grid closes the list and releases nothing else.
    desktopClick(g->viewport(), g->visualRect(g->currentIndex()).center());
    ASSERT_EQ(QApplication::focusWidget(), g);
    QTest::keyClick(g->window()->windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(choice->currentIndex(), 2);
    EXPECT_EQ(program->childWindow(QStringLiteral("Sclad_nomen")), nullptr);
}

// The item handed over shows from its start, its number first, however
// long its name: the box is narrower than most names.
TEST_F(StoreDocumentWindows, TheItemHandedToTheMovementReportShowsItsNumber)
{
    ASSERT_TRUE(program->state().StoreDb);
    item("VW7101", "Sash 78 mm, Z-shaped, white, steel core", "m", 12, "");
    item("K1", "Glue", "kg", 4, "");
    const auto [reports, list] = pickOneItem();
    ASSERT_TRUE(reports && list);
    QTableView* g = list->grid();
    for (int row : {1, 0}) {
        desktopClick(g->viewport(), g->visualRect(g->model()->index(row, 0)).center());
        if (list->currentNumber() == QLatin1String("VW7101"))
            break;
    }
    QLineEdit* box = reports->chosenItem();
    ASSERT_TRUE(box->text().startsWith(QStringLiteral("VW7101 - ")));
    ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width());
    EXPECT_EQ(box->cursorPosition(), 0);
}

// The remnant drop-down takes a remnant only when the user chooses one: the
// arrow keys in it neither choose nor hand an item over. Left hides it; Up
// and Down move the list, as in every control of the picker; scrolling the
// list hides it too.
TEST_F(StoreDocumentWindows, ArrowKeysInTheRemnantDropDownChooseNothing)
{
    item("P100", "Frame profile", "m", 5.819, "", 1);
    item("P200", "Sash profile", "m", 0, "", 1);
    store().execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('P100', 1.273, 3), ('P100', 1.437, 2)"));
    StoreDocWindow* out = open("Out_Docs", "Sclad_Doc_Out_List");
    ASSERT_TRUE(out);
    QTableWidget* g = out->grid();
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Down}) {
        SCOPED_TRACE(k);
        click(g->viewport(), cellCentre(g, 1, 0), Qt::RightButton);
        auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
        ASSERT_TRUE(picker);
        picker->search()->setText(QStringLiteral("P100"));
        Q_EMIT picker->search()->textEdited(QStringLiteral("P100"));
        settle();
        key(picker->search(), Qt::Key_F1);
        settle();
        QComboBox* drop = picker->dropDown();
        ASSERT_TRUE(drop->isVisible());
        ASSERT_EQ(drop->count(), 2);
        key(drop, k);
        settle();
        EXPECT_EQ(g->item(1, 0) ? g->item(1, 0)->text() : QString(), QString()) << "no item handed over";
        ASSERT_TRUE(program->childWindow(QStringLiteral("Stock_select")));
        EXPECT_EQ(picker->list()->currentIndex().row(), k == Qt::Key_Down ? 1 : 0);
        if (k == Qt::Key_Left)
            EXPECT_FALSE(drop->isVisible());
        key(picker->search(), Qt::Key_Escape);
        settle();
    }
    // Scrolling the list hides the drop-down: it belongs under its row.
    for (int i = 0; i < 40; ++i)
        item(QString::asprintf("Q%03d", i).toUtf8().constData(), "Filler", "kg", 1, "");
    click(g->viewport(), cellCentre(g, 1, 0), Qt::RightButton);
    {
        auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
        ASSERT_TRUE(picker);
        picker->search()->setText(QStringLiteral("P100"));
        Q_EMIT picker->search()->textEdited(QStringLiteral("P100"));
        settle();
        ASSERT_TRUE(picker->dropDown()->isVisible());
        QScrollBar* bar = picker->list()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        settle();
        EXPECT_FALSE(picker->dropDown()->isVisible());
                key(picker->search(), Qt::Key_Escape);
        settle();
    }
    // A remnant chosen from the list still goes into the line.
    click(g->viewport(), cellCentre(g, 1, 0), Qt::RightButton);
    auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
    ASSERT_TRUE(picker);
    picker->search()->setText(QStringLiteral("P100"));
    Q_EMIT picker->search()->textEdited(QStringLiteral("P100"));
    settle();
    ASSERT_TRUE(picker->dropDown()->isVisible());
    choose(picker->dropDown(), 1);
    EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("P100 - Frame profile"));
    EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("1.437"));
}

// A remnant is taken from the drop-down by Enter in it or by a double click
// anywhere on it, as a desktop delivers one: the line gets the count and
// the size the drop-down shows.
TEST_F(StoreDocumentWindows, EnterOrADoubleClickOnTheRemnantDropDownTakesItsRemnant)
{
    item("P100", "Frame profile", "m", 6.693, "", 1);
    store().execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('P100', 1.273, 3), ('P100', 1.437, 2)"));
    StoreDocWindow* out = open("Out_Docs", "Sclad_Doc_Out_List");
    ASSERT_TRUE(out);
    QTableWidget* g = out->grid();
    enum Gesture { Enter, DoubleClick };
    for (const auto& [gesture, row] : {std::pair{Enter, 1}, std::pair{DoubleClick, 2}}) {
        SCOPED_TRACE(gesture == Enter ? "Enter" : "double click");
        click(g->viewport(), cellCentre(g, row, 0), Qt::RightButton);
        auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
        ASSERT_TRUE(picker);
        type(picker->search(), QStringLiteral("P100"));
        QComboBox* drop = picker->dropDown();
        ASSERT_TRUE(drop->isVisible());
        ASSERT_EQ(drop->currentText(), QStringLiteral("3 x 1.273"));
        if (gesture == Enter)
            key(drop, Qt::Key_Return);
        else
            desktopDoubleClick(drop, drop->rect().center());
        settle();
        ASSERT_TRUE(g->item(row, 0));
        EXPECT_EQ(g->item(row, 0)->text(), QStringLiteral("P100 - Frame profile"));
        EXPECT_EQ(g->item(row, 1)->text(), QStringLiteral("3"));
        EXPECT_EQ(g->item(row, 3)->text(), QStringLiteral("1.273"));
        key(out->editor(), Qt::Key_Escape);
        settle();
    }
}

// The arrow keys in a list move to another entry as a click on it does: the
// window shows the document, or the group, that the list shows chosen, and
// a Save writes to that one.
TEST_F(StoreDocumentWindows, TheArrowKeysInAListChooseWhatTheyReach)
{
    item("P1273", "Frame profile", "m", 0, "", 1);
    item("K7", "Glue", "kg", 0, "");
    const struct {
        const char* command;
        const char* window;
        vx::store::DocKind kind;
    } windows[] = {{"In_Docs", "Sclad_Doc_In_List", vx::store::DocKind::In},
                   {"Out_Docs", "Sclad_Doc_Out_List", vx::store::DocKind::Out}};
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        for (const auto& [number, nom, unit] : {std::tuple{3, "P1273", "m"}, std::tuple{7, "K7", "kg"}}) {
            vx::store::DocHeader h;
            h.number = number;
            h.Date = QStringLiteral("02.03.2026");
            vx::store::insertHeader(store(), c.kind, h);
            vx::store::insertLine(store(), c.kind, {number, QLatin1String(nom), 2, 1.437, QLatin1String(unit), 0});
        }
        StoreDocWindow* w = open(c.command, c.window);
        ASSERT_TRUE(w);
        auto* list = w->findChild<QListWidget*>(QStringLiteral("DBList1"));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 2);
        desktopClick(list->viewport(), list->visualItemRect(list->item(0)).center());
        ASSERT_EQ(w->model().number(), 3);
        for (const auto& [k, number, shown] : {std::tuple{Qt::Key_Down, 7, "K7 - Glue"}, std::tuple{Qt::Key_Up, 3, "P1273 - Frame profile"}}) {
            SCOPED_TRACE(number);
            QTest::keyClick(list, k);
            settle();
            ASSERT_TRUE(list->currentItem());
            EXPECT_TRUE(list->currentItem()->text().startsWith(QString::number(number) + QStringLiteral(" x ")));
            EXPECT_EQ(w->model().number(), number);
            EXPECT_EQ(w->grid()->item(1, 0)->text(), QLatin1String(shown));
        }
        w->parentWidget()->close();
        settle();
    }

    auto* groups = openGroups({"Profiles 1273", "Glass 1437", "Fittings"});
    ASSERT_TRUE(groups);
    // Opened again, it shows no group until one is chosen, though the
    // list takes the keyboard.
    groups->parentWidget()->close();
    settle();
    groups = openGroups();
    ASSERT_TRUE(groups);
    QListWidget* list = groups->list();
    list->setFocus();
    settle();
    EXPECT_TRUE(groups->name()->text().isEmpty()) << groups->name()->text().toStdString();
    desktopClick(list->viewport(), list->visualItemRect(list->item(0)).center());
    ASSERT_EQ(groups->name()->text(), QStringLiteral("Profiles 1273"));
    QTest::keyClick(list, Qt::Key_Down);
    settle();
    EXPECT_EQ(groups->name()->text(), QStringLiteral("Glass 1437"));
    type(groups->name(), QStringLiteral("Glass 611,5"));
    click(groups->saveButton());
    EXPECT_EQ(store().scalar(QStringLiteral("SELECT COUNT(*) FROM groups WHERE Id = 'Profiles 1273'")).toInt(), 1);
    EXPECT_EQ(store().scalar(QStringLiteral("SELECT COUNT(*) FROM groups WHERE Id = 'Glass 611,5'")).toInt(), 1);
    groups->parentWidget()->close();
    settle();
}


// Goods in needs the bar length settings only for an item it has to make
// for a line: a setting that is no number keeps its documents in view (the
// missing item is not made, and the log tells why). Goods out reads them
// as numbers before it loads, and tells the same error.
TEST_F(StoreDocumentWindows, ABarLengthSettingThatIsNoNumberHidesNoGoodsInDocument)
{
    using vx::store::DocKind;
    item("P100", "Frame profile", "m", 18, "", 1);
    for (DocKind k : {DocKind::In, DocKind::Out}) {
        vx::store::DocHeader h;
        h.number = 7;
        h.Date = QStringLiteral("03.07.2026");
        vx::store::insertHeader(store(), k, h);
        vx::store::insertLine(store(), k, {7, QStringLiteral("P100"), 3, 1.2735, QStringLiteral("m")});
        vx::store::insertLine(store(), k, {7, QStringLiteral("X9"), 2, 0.6115, QStringLiteral("mm")});
    }
    setSetting(QStringLiteral("Optima len stick"), QStringLiteral("6000 mm"));
    restart();

    StoreDocWindow* in = open("In_Docs", "Sclad_Doc_In_List");
    ASSERT_TRUE(in);
    QTableWidget* grid = in->grid();
    ASSERT_EQ(grid->rowCount(), 21);  // the header row, 2 lines and 18 blank rows
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("P100 - Frame profile"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("3"));
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("X9 - "));
    EXPECT_FALSE(vx::store::readNomen(store(), QStringLiteral("X9")));
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Error: Error in Sclad_Doc_In_List - Fill_Grids ")))
        << lastMessage().toStdString();

    StoreDocWindow* out = open("Out_Docs", "Sclad_Doc_Out_List");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->grid()->rowCount(), 1);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Error: Error Sclad_Doc_Out_List - Fill_Grids ")))
        << lastMessage().toStdString();
}

// The right button runs the document list again when it is released over
// the list, and reloads the chosen document; its press, which a desktop
// may deliver as a context menu, changes nothing, and only the left button
// chooses. A header written meanwhile elsewhere then shows.
TEST_F(StoreDocumentWindows, TheListRunsAgainWhenTheRightButtonIsReleased)
{
    using vx::store::DocKind;
    for (int n : {2, 3}) {
        vx::store::DocHeader h;
        h.number = n;
        h.Date = QStringLiteral("0%1.07.2026").arg(n);
        vx::store::insertHeader(store(), DocKind::Out, h);
    }
    StoreDocWindow* out = open("Out_Docs", "Sclad_Doc_Out_List");
    ASSERT_TRUE(out);
    auto* list = out->findChild<QListWidget*>(QStringLiteral("DBList1"));
    ASSERT_TRUE(list);
    QWidget* top = list->window();
    const auto entry = [&](int row) { return list->viewport()->mapTo(top, list->visualItemRect(list->item(row)).center()); };
    desktopClick(list->viewport(), list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(out->model().number(), 3);

    vx::store::DocHeader later;
    later.number = 7;
    later.Date = QStringLiteral("07.07.2026");
    vx::store::insertHeader(store(), DocKind::Out, later);
    desktopClick(list->viewport(), list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(out->model().number(), 2);
    EXPECT_EQ(list->count(), 2);  // the left button chooses, it does not run the list
    desktopClick(list->viewport(), list->visualItemRect(list->item(1)).center());

    QTest::mousePress(top->windowHandle(), Qt::RightButton, Qt::NoModifier, entry(0));
    settle();
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    QTest::mouseRelease(top->windowHandle(), Qt::RightButton, Qt::NoModifier, entry(0));
    settle();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("7 x 07.07.2026"));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(out->model().number(), 3);
}

}  // namespace store_windows_test
}  // namespace vx::shell::test
