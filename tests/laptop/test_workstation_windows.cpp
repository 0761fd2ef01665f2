// Every window of the workstation on a laptop's screen: what does not fit
// its work area scrolls, and every button and box can be seen and reached
// by the keys, as the window opens and maximised.

#include "window_reach.h"

#include "shell/child_windows.h"

#include "platform/db/database.h"
#include "platform/ui/window_fit.h"
#include "shell/store_windows_shell.h"
#include "drawing/New_Modul_Form.h"
#include "pricing/window/Modul_price_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <set>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class LaptopWorkstation : public ChildWindowsFixture {
protected:
    // The work area: the main window's area for its windows, on the screen.
    QRect work() const
    {
        QMdiArea* area = program->window().mdiArea();
        const QRect viewport(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        return viewport & QGuiApplication::primaryScreen()->availableGeometry();
    }
    std::string faultsOf(QMdiSubWindow* s, const std::string& name)
    {
        program->window().activateWindow();
        QApplication::setActiveWindow(&program->window());
        program->window().mdiArea()->setActiveSubWindow(s);
        settle();
        return vx::test::outOfReach(s->widget(), work(), name);
    }
};

TEST_F(LaptopWorkstation, TheScreenIsALaptopsAt120Dpi)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(screen->devicePixelRatio(), 1.25);
    EXPECT_EQ(screen->availableGeometry().size() * screen->devicePixelRatio(), QSize(1366, 768));
}

// Each window as it opens and maximised, in the main window as a first
// start places it on the screen and maximised.
TEST_F(LaptopWorkstation, EveryButtonAndBoxCanBeSeenAndReachedByTheKeys)
{
    const int32_t frameId = drawOneFrame();
    ASSERT_GT(frameId, 0);
    const int32_t beamId = drawAMullion();
    ASSERT_GT(beamId, 0);
    std::vector<Opening> cases = openings(frameId);
    cases.push_back({"Propertis_Beam_form", nullptr, false, [beamId](VexlanProgram& p) {
                         p.drawingWorkbench().showProperties(vx::drawing::KindBeam, beamId);
                     }});
    Main_form& main = program->window();
    QMdiArea* area = main.mdiArea();
    std::string all;
    for (const bool maximised : {false, true}) {
        const std::string how = maximised ? "maximised main window, " : "first start's main window, ";
        if (maximised) {
            main.showMaximized();
        } else {
            main.showNormal();
            main.setGeometry(vx::ui::firstWindowRect(QGuiApplication::primaryScreen()->availableGeometry()));
        }
        settle();
        std::set<QString> looked;
        for (const Opening& c : cases) {
            QMdiSubWindow* s = open(c);
            if (!s) {
                all += std::string(c.name) + " did not open\n";
                continue;
            }
            looked.insert(QLatin1String(c.name));
            all += faultsOf(s, how + c.name);
            if (s->windowFlags() & Qt::WindowMaximizeButtonHint) {
                s->showMaximized();
                settle();
                all += faultsOf(s, how + "maximised " + c.name);
                s->showNormal();
                settle();
            }
            if (c.dialog) {
                s->close();
                settle();
            }
        }
        // And the windows that stay beside the drawing (the options panel).
        for (QMdiSubWindow* s : area->subWindowList())
            if (s->isVisible() && !looked.count(s->widget()->objectName()))
                all += faultsOf(s, how + s->widget()->objectName().toStdString());
        // The next pass opens them afresh.
        for (QMdiSubWindow* s : area->subWindowList())
            if (looked.count(s->widget()->objectName()) && s->widget()->objectName() != QLatin1String("Draw_Form"))
                s->close();
        settle();
    }
    EXPECT_EQ(all, "");
}

// Where a grid's shown columns leave its viewport (none: empty), and when a
// horizontal scroll bar shows; also when they leave room over.
std::string columnsOutOfView(QTableView* grid, int expected)
{
    QHeaderView* header = grid->horizontalHeader();
    const int room = grid->viewport()->width();
    std::string faults;
    int shown = 0, right = 0;
    for (int col = 0; col < header->count(); ++col) {
        if (header->isSectionHidden(col))
            continue;
        ++shown;
        const int left = header->sectionViewportPosition(col);
        right = std::max(right, left + header->sectionSize(col));
        if (left < 0 || left + header->sectionSize(col) > room)
            faults += header->model()->headerData(col, Qt::Horizontal).toString().toStdString() + " at " +
                      std::to_string(left) + "+" + std::to_string(header->sectionSize(col)) + " in " +
                      std::to_string(room) + "; ";
    }
    if (shown != expected)
        faults += std::to_string(shown) + " columns shown; ";
    if (right < room - 2)
        faults += "room left over: " + std::to_string(room - right) + "; ";
    if (grid->horizontalScrollBar()->isVisible())
        faults += "horizontal scroll bar; ";
    return faults;
}

// Every column of a store document's lines is in view when its window
// opens, made narrower, and after the longest demo item came into a line and
// the document was saved: the item's column takes what the others leave.
TEST_F(LaptopWorkstation, EveryColumnOfAStoreDocumentIsInView)
{
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "first start's main window");
        if (maximised) {
            program->window().showMaximized();
        } else {
            program->window().showNormal();
            program->window().setGeometry(vx::ui::firstWindowRect(QGuiApplication::primaryScreen()->availableGeometry()));
        }
        settle();
        for (const Opening& c : {Opening{"Sclad_Doc_In_List", "In_Docs", false, {}},
                                 Opening{"Sclad_Doc_Out_List", "Out_Docs", false, {}}}) {
            SCOPED_TRACE(c.name);
            QMdiSubWindow* s = open(c);
            ASSERT_NE(s, nullptr);
            auto* w = dynamic_cast<StoreDocWindow*>(s->widget());
            ASSERT_NE(w, nullptr);
            QTableWidget* grid = w->grid();
            EXPECT_EQ(columnsOutOfView(grid, 5), "") << "as it opens";
            click(w->addLineButton());
            auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
            ASSERT_NE(picker, nullptr);
            type(picker->search(), QStringLiteral("VF7002"));
            key(picker->search(), Qt::Key_Return);
            settle();
            ASSERT_EQ(grid->item(1, 0)->text(), QStringLiteral("VF7002 - Door frame 70 mm, low threshold rebate"));
            EXPECT_EQ(columnsOutOfView(grid, 5), "") << "after the pick";
            key(w->editor(), Qt::Key_2, QStringLiteral("2"));
            key(w->editor(), Qt::Key_Return);
            key(w->editor(), Qt::Key_Return);
            click(w->findChild<QPushButton*>(QStringLiteral("Command_Save")));
            EXPECT_EQ(columnsOutOfView(grid, 5), "") << "after the save";
            // Made narrower, as a smaller work area makes it.
            s->resize(s->width() - 97, s->height());
            settle();
            EXPECT_EQ(columnsOutOfView(grid, 5), "") << "narrower";
            s->close();
            settle();
        }
    }
}

// The stock list of Store > Stocks: the number and the name in view, as it
// opens, made narrower, and in the other order after a double click.
TEST_F(LaptopWorkstation, BothColumnsOfTheStockListAreInView)
{
    program->window().showNormal();
    program->window().setGeometry(vx::ui::firstWindowRect(QGuiApplication::primaryScreen()->availableGeometry()));
    settle();
    QMdiSubWindow* s = open(Opening{"Sclad_nomen", "Nomenclatura", false, {}});
    ASSERT_NE(s, nullptr);
    auto* grid = s->widget()->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(columnsOutOfView(grid, 2), "") << "as it opens";
    s->resize(s->width() - 61, s->height());
    settle();
    EXPECT_EQ(columnsOutOfView(grid, 2), "") << "narrower";
    const QString first = grid->model()->headerData(0, Qt::Horizontal).toString();
    const QPoint at = grid->visualRect(grid->model()->index(2, 0)).center();
    mouse(grid->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(grid->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    mouse(grid->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(grid->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    mouse(grid->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    settle();
    ASSERT_NE(grid->model()->headerData(0, Qt::Horizontal).toString(), first) << "the other order";
    EXPECT_EQ(columnsOutOfView(grid, 2), "") << "in the other order";
}

// The item picker of goods out, opened by F1 from a line: its columns take
// their shares of the list's width (the name half of it, less the scroll
// bar), and the remnant drop-down of the item on the bottom row in view
// opens inside the list, over the quantity column.
TEST_F(LaptopWorkstation, TheItemPickerShowsItsColumnsAndTheRemnantListInsideTheList)
{
    program->window().showNormal();
    program->window().setGeometry(vx::ui::firstWindowRect(QGuiApplication::primaryScreen()->availableGeometry()));
    settle();
    // Offcuts of every demo item, as goods in and earlier goods out leave them.
    vx::db::Database& store = *program->state().StoreDb;
    store.execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) SELECT nom_N, 1.273, 3 FROM nomen"));
    store.execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) SELECT nom_N, 0.6115, 2 FROM nomen"));
    QMdiSubWindow* s = open(Opening{"Sclad_Doc_Out_List", "Out_Docs", false, {}});
    ASSERT_NE(s, nullptr);
    auto* out = dynamic_cast<StoreDocWindow*>(s->widget());
    ASSERT_NE(out, nullptr);
    QTableWidget* grid = out->grid();
    click(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
    grid->setFocus();
    key(grid, Qt::Key_F1);
    settle();
    auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
    ASSERT_NE(picker, nullptr);
    QTableView* list = picker->list();
    QHeaderView* header = list->horizontalHeader();
    const int w = list->width();
    const int room = list->viewport()->width();
    ASSERT_GT(list->model()->rowCount(), 20);
    // By item number: number, name, quantity, unit.
    EXPECT_NEAR(header->sectionSize(0), w / 4, 2);
    EXPECT_NEAR(header->sectionSize(2), w / 8, 2);
    EXPECT_NEAR(header->sectionSize(3), w / 8, 2);
    EXPECT_EQ(header->sectionViewportPosition(3) + header->sectionSize(3), room) << "every column in view, none left over";
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    const QFontMetrics fm(list->font());
    EXPECT_GE(header->sectionSize(1), fm.horizontalAdvance(QStringLiteral("Mullion / transom 84 mm")) + 8);

    // A click on the bottom row in view.
    int bottom = list->rowAt(list->viewport()->height() - 1);
    if (bottom < 0 || list->visualRect(list->model()->index(bottom, 0)).bottom() >= list->viewport()->height())
        bottom = (bottom < 0 ? list->model()->rowCount() : bottom) - 1;
    ASSERT_GT(bottom, 0);
    const QRect row = list->visualRect(list->model()->index(bottom, 2));
    click(list->viewport(), row.center());
    QComboBox* drop = picker->dropDown();
    ASSERT_TRUE(drop->isVisible());
    EXPECT_TRUE(list->viewport()->rect().contains(drop->geometry()))
        << "drop-down at " << drop->geometry().y() << "+" << drop->geometry().height() << " in a list of "
        << list->viewport()->height();
    EXPECT_FALSE(drop->geometry().intersects(row)) << "the row chosen stays in view";
    EXPECT_GE(drop->geometry().x(), header->sectionViewportPosition(2) - 2) << "over the quantity column";
    EXPECT_EQ(drop->count(), 2);
    EXPECT_EQ(list->currentIndex().row(), bottom);

    // A click on a header lists by name: the name first, with its share.
    const QString nameHeader = list->model()->headerData(1, Qt::Horizontal).toString();
    click(header->viewport(), QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    ASSERT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), nameHeader);
    EXPECT_NEAR(header->sectionSize(1), w / 4, 2);
    EXPECT_EQ(header->sectionViewportPosition(3) + header->sectionSize(3), room);
    EXPECT_GE(header->sectionSize(0), fm.horizontalAdvance(QStringLiteral("Mullion / transom 84 mm")) + 8);
}

// The add-on windows at this size: what does not fit scrolls, Catalog >
// Blinds as Catalog > Mosquito Net, and no box is squashed below the height
// its kind needs (a line box its own, the lists and the comment a few lines).
TEST_F(LaptopWorkstation, TheAddonWindowsScrollRatherThanSquashTheirBoxes)
{
    program->window().setGeometry(vx::ui::firstWindowRect(QGuiApplication::primaryScreen()->availableGeometry()));
    settle();
    for (const Opening& c : {Opening{"Table_Blind_form", "mnu_Catalogue_Blinds", false, {}},
                             Opening{"Table_Mosquito_form", "mnu_Catalogue_Mosquito", false, {}},
                             Opening{"Table_Sill_form", "mnuCatalogueSill", false, {}},
                             Opening{"Table_Gl_packed_form", "mnu_Gl_packed", false, {}}}) {
        SCOPED_TRACE(c.name);
        QMdiSubWindow* s = open(c);
        ASSERT_NE(s, nullptr);
        for (QLineEdit* e : s->widget()->findChildren<QLineEdit*>()) {
            if (!e->isVisible() || qobject_cast<QComboBox*>(e->parentWidget()))
                continue;
            EXPECT_GE(e->height(), e->minimumSizeHint().height()) << e->objectName().toStdString();
        }
        for (QPlainTextEdit* t : s->widget()->findChildren<QPlainTextEdit*>())
            if (t->isVisible())
                EXPECT_GE(t->viewport()->height(), 2 * t->fontMetrics().lineSpacing()) << t->objectName().toStdString();
        EXPECT_EQ(faultsOf(s, c.name), "");
        s->close();
        settle();
    }
}

// Module > Price keeps its size however often what it shows is drawn again
// (a tick of Production start, a count OK refuses), so the Total column and
// the dates stay whole.
TEST_F(LaptopWorkstation, ModulePriceKeepsItsSizeWhenItIsDrawnAgain)
{
    program->window().setGeometry(vx::ui::firstWindowRect(QGuiApplication::primaryScreen()->availableGeometry()));
    settle();
    ASSERT_GT(drawOneFrame(), 0);
    QMdiSubWindow* s = open({"Modul_price_form", "mnu_Modul_Propertis", false, {}});
    ASSERT_NE(s, nullptr);
    auto* f = dynamic_cast<vx::pricing::Modul_price_form*>(s->widget());
    ASSERT_NE(f, nullptr);
    // What the window's content needs, and gets, as it opens.
    const auto content = [f] {
        auto* scroll = f->findChild<QScrollArea*>(QStringLiteral("WindowScroll"));
        return scroll && scroll->widget() ? scroll->widget() : static_cast<QWidget*>(f);
    };
    const QSize opened = content()->size();
    ASSERT_GE(opened.width(), content()->layout()->totalMinimumSize().width());
    const auto whole = [f](const std::string& when) {
        std::string cut;
        for (QLabel* l : f->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty() && l->width() < l->sizeHint().width())
                cut += when + ": " + l->objectName().toStdString() + " \"" + l->text().toStdString() + "\" is cut\n";
        for (QTableView* v : {f->GridPrices, f->GridOfferInfo}) {
            if (!v->isVisible())
                continue;
            const QHeaderView* h = v->horizontalHeader();
            for (int c = 0; c < v->model()->columnCount(); ++c)
                if (!v->isColumnHidden(c) && h->sectionViewportPosition(c) + h->sectionSize(c) > v->viewport()->width())
                    cut += when + ": " + v->objectName().toStdString() + " column " + std::to_string(c) + " is cut\n";
        }
        return cut;
    };
    std::string faults = whole("opened");
    click(f->Check2);
    faults += whole("Production start ticked");
    EXPECT_EQ(content()->size(), opened) << "Production start ticked";
    f->Countidade->setText(QStringLiteral("2,5"));
    click(f->OK_Command);
    ASSERT_EQ(program->childWindow(QStringLiteral("Modul_price_form")), f) << "OK refuses the count";
    faults += whole("count refused");
    EXPECT_EQ(content()->size(), opened) << "count refused";
    EXPECT_EQ(faults, "");
}

// A refusal the message window tells stands clear of the window it speaks
// about: Module > New, a width that is no number, Enter. The dialog keeps the
// keyboard in the refused box.
TEST_F(LaptopWorkstation, ARefusalStandsClearOfTheWindowItSpeaksAbout)
{
    Main_form& main = program->window();
    main.setGeometry(vx::ui::firstWindowRect(QGuiApplication::primaryScreen()->availableGeometry()));
    main.activateWindow();
    QApplication::setActiveWindow(&main);
    settle();
    main.model().runMenuCommand(QStringLiteral("mnu_New_Modul"));
    settle();
    auto* dialog = child<vx::drawing::New_Modul_Form>("New_Modul_Form");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), dialog->L_Dim_Text);
    for (const char* c = "abc"; *c; ++c) {
        QTest::keyClick(QApplication::focusWidget(), *c);
        settle();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    QMdiSubWindow* messages = sub("Debug_form");
    ASSERT_NE(messages, nullptr) << "the refusal is told in the message window";
    QMdiSubWindow* asking = sub("New_Modul_Form");
    ASSERT_NE(asking, nullptr) << "the dialog stays open";
    EXPECT_FALSE(asking->geometry().intersects(messages->geometry()))
        << vx::test::rect(asking->geometry()) << " covers the message at " << vx::test::rect(messages->geometry());
    const QRect room(QPoint(0, 0), main.mdiArea()->viewport()->size());
    EXPECT_TRUE(room.contains(asking->geometry())) << vx::test::rect(asking->geometry());
    EXPECT_EQ(QApplication::focusWidget(), dialog->L_Dim_Text);
    EXPECT_EQ(dialog->L_Dim_Text->selectedText(), QStringLiteral("abc"));
}

}  // namespace

// A catalogue window too tall for the laptop's work area keeps its list
// whole in sight beside the boxes, also while the keyboard is on the boxes
// at the bottom: the boxes scroll, the list does not go with them.
TEST_F(LaptopWorkstation, ACatalogueWindowKeepsItsListInSightWhileItsBoxesScroll)
{
    program->window().setGeometry(vx::ui::firstWindowRect(QGuiApplication::primaryScreen()->availableGeometry()));
    settle();
    for (const Opening& c : {Opening{"Table_Frame_Form", "mnu_Frame", false, {}},
                             Opening{"Table_Accessories_Form", "mnu_Accessor", false, {}}}) {
        SCOPED_TRACE(c.name);
        QMdiSubWindow* s = open(c);
        ASSERT_NE(s, nullptr);
        auto* list = s->widget()->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
        auto* save = s->widget()->findChild<QWidget*>(QStringLiteral("Command_Save"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(save, nullptr);
        ASSERT_GT(list->model()->rowCount(), 1) << "the demo catalogue lists rows";
        const auto listShown = [&] {
            return vx::test::shownPart(list, work()) == vx::test::globalRect(list);
        };
        EXPECT_TRUE(listShown()) << vx::test::rect(vx::test::globalRect(list)) << " shows "
                                 << vx::test::rect(vx::test::shownPart(list, work()));
        EXPECT_EQ(faultsOf(s, c.name), "");
        save->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_TRUE(save->hasFocus());
        EXPECT_TRUE(vx::test::wholeInView(save, work()));
        EXPECT_TRUE(listShown()) << vx::test::rect(vx::test::globalRect(list)) << " shows "
                                 << vx::test::rect(vx::test::shownPart(list, work()));
        s->close();
        settle();
    }
}
