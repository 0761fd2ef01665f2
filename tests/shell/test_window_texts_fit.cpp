// Every text the workstation's windows show fits its control, and every
// button says what it does, by its caption or its tool tip.

#include "child_windows.h"
#include "support/texts_fit.h"

#include "common/language_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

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

// Every box of Module > Dimensions and Module > Open has its caption, the
// window's language text, shown and hidden with it.
TEST_F(WindowTextsFit, TheSizeAndOpenBoxesHaveTheirCaptions)
{
    ASSERT_GT(drawOneFrame(), 0);
    const struct {
        const char* window;
        const char* command;
        std::vector<std::pair<const char*, int>> boxes;  // box, language text
    } dialogs[] = {
        {"Modul_dimensions_form", "mnu_Modul_dim",
         {{"X_Dim", 2}, {"Y_Dim", 3}, {"up_left_x", 4}, {"up_left_y", 5}, {"up_right_x", 4}, {"up_right_y", 5},
          {"down_left_x", 4}, {"down_left_y", 5}, {"down_right_x", 4}, {"down_right_y", 5}}},
        {"Open_offerta_Form", "mnu_Modul_Open", {{"Text2", 25}, {"Text3", 26}}},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.window);
        QMdiSubWindow* s = open({d.window, d.command, true, {}});
        ASSERT_NE(s, nullptr);
        const QList<QLabel*> labels = s->widget()->findChildren<QLabel*>();
        for (const auto& [name, n] : d.boxes) {
            SCOPED_TRACE(name);
            auto* box = s->widget()->findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_NE(box, nullptr);
            const auto caption = std::find_if(labels.begin(), labels.end(), [box](QLabel* l) { return l->buddy() == box; });
            ASSERT_NE(caption, labels.end()) << "no caption";
            const QString text = vx::common::LangText(program->state(), QLatin1String(d.window), n);
            ASSERT_FALSE(text.isEmpty());
            EXPECT_EQ((*caption)->text(), text);
            EXPECT_EQ((*caption)->isVisible(), box->isVisible());
        }
        s->close();
        settle();
    }
}

// A button that shows only a picture, or a box whose name stands in a label
// beside it, says what it is by its tool tip.
TEST_F(WindowTextsFit, EveryButtonHasACaptionOrAToolTip)
{
    EXPECT_EQ(faultsOfEveryWindow(Look::ButtonsNamed), "");
}

}  // namespace
