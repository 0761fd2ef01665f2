// Every window of the workstation on a laptop's screen: what does not fit
// its work area scrolls, and every button and box can be seen and reached
// by the keys, as the window opens and maximised.

#include "window_reach.h"

#include "shell/child_windows.h"

#include "platform/ui/window_fit.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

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

}  // namespace
