// Every text the workstation's windows show fits its control, and every
// button says what it does, by its caption or its tool tip.

#include "child_windows.h"
#include "support/texts_fit.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <set>
#include <string>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

using vx::test::Look;

class WindowTextsFit : public ChildWindowsFixture {
protected:
    // The faults of every child window as it first opens, one a line.
    std::string faultsOfEveryWindow(Look look)
    {
        const int32_t frameId = drawOneFrame();
        if (frameId <= 0)
            return "no frame was drawn";
        std::set<std::string> faults;
        auto check = [&](QMdiSubWindow* s, const QString& name) {
            s->widget()->ensurePolished();
            vx::test::collectFaults(s->widget(), name, look, faults);
        };
        // The module dialog in each of its modes, whose OK button changes caption.
        std::vector<Opening> cases = openings(frameId);
        for (const char* command : {"mnu_Modul_Save_as", "mnu_Modul_Prototype", "mnu_Modul_Del"})
            cases.push_back({"Open_offerta_Form", command, true, {}});
        for (const Opening& c : cases) {
            QMdiSubWindow* s = open(c);
            if (!s) {
                faults.insert(std::string(c.name) + " did not open");
                continue;
            }
            check(s, QLatin1String(c.name));
            if (c.dialog) {
                s->close();
                settle();
            }
        }
        // And the windows that stay beside the drawing (the options panel, the palette).
        for (QMdiSubWindow* s : program->window().mdiArea()->subWindowList())
            if (s->isVisible())
                check(s, s->widget()->objectName());
        // And the main window's own bars, its work area left to the above.
        vx::test::collectFaults(&program->window(), QStringLiteral("Main_form"), look, faults,
                                program->window().mdiArea());
        std::string all;
        for (const std::string& f : faults)
            all += f + '\n';
        return all;
    }
};

TEST_F(WindowTextsFit, EveryTextFitsItsControl)
{
    EXPECT_EQ(faultsOfEveryWindow(Look::TextsFit), "");
}

// A button that shows only a picture, or a box whose name stands in a label
// beside it, says what it is by its tool tip.
TEST_F(WindowTextsFit, EveryButtonHasACaptionOrAToolTip)
{
    EXPECT_EQ(faultsOfEveryWindow(Look::ButtonsNamed), "");
}

}  // namespace
