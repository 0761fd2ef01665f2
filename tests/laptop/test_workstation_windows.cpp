// Every window of the workstation on a laptop's screen: what does not fit
// its work area scrolls, and every button and box can be seen and reached
// by the keys, as the window opens and maximised.

#include "window_reach.h"

#include "shell/child_windows.h"

#include "drawing/New_Modul_Form.h"
#include "platform/ui/window_fit.h"
#include "pricing/window/Modul_price_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTableWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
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

// Every column of a store document's lines is in view when its window
// opens, the item's column taking what the others leave.
TEST_F(LaptopWorkstation, EveryColumnOfAStoreDocumentIsInViewWhenItsWindowOpens)
{
    program->window().showMaximized();
    settle();
    for (const Opening& c : {Opening{"Sclad_Doc_In_List", "In_Docs", false, {}},
                             Opening{"Sclad_Doc_Out_List", "Out_Docs", false, {}}}) {
        SCOPED_TRACE(c.name);
        QMdiSubWindow* s = open(c);
        ASSERT_NE(s, nullptr);
        auto* grid = s->widget()->findChild<QTableWidget*>(QStringLiteral("Doc_List_Grid"));
        ASSERT_NE(grid, nullptr);
        // As it opens, and made narrower as a smaller work area makes it.
        for (const int narrower : {0, 97}) {
            SCOPED_TRACE(narrower);
            s->resize(s->width() - narrower, s->height());
            settle();
            QHeaderView* header = grid->horizontalHeader();
            const int room = grid->viewport()->width();
            int shown = 0;
            for (int col = 0; col < grid->columnCount(); ++col) {
                if (grid->isColumnHidden(col))
                    continue;
                ++shown;
                const std::string name = header->model()->headerData(col, Qt::Horizontal).toString().toStdString();
                EXPECT_GE(header->sectionViewportPosition(col), 0) << name;
                EXPECT_LE(header->sectionViewportPosition(col) + header->sectionSize(col), room) << name;
            }
            EXPECT_EQ(shown, 5);
            // Nothing left over either.
            EXPECT_GE(header->sectionViewportPosition(4) + header->sectionSize(4), room - 2);
        }
    }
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
