// The first start on a laptop's screen: the main window on the screen, and
// in it the module information, the tools palette, the options panel, the
// message window and the drawing of a new module side by side, none over
// another; the next start brings each back where the user left it.

#include "window_reach.h"

#include "shell/child_windows.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <map>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

const char* const kSideBySide[] = {"InfoForm", "Add_Obj_Form", "Eval_obj_Form", "Debug_form", "Draw_Form"};

class LaptopFirstStart : public ChildWindowsFixture {
protected:
    // A fresh program folder and settings file, the main window shown as
    // the program shows it.
    void SetUp() override
    {
        prepareFolder();
        ASSERT_EQ(start(), StartOutcome::Loaded);
        program->window().show();
        settle();
    }
    void startAgain()
    {
        // Closed through the window system, so each window keeps its place.
        program->exitProgram(true);
        program.reset();
        ASSERT_EQ(start(), StartOutcome::Loaded);
        program->window().show();
        settle();
    }
    // Where each of the windows stands in the work area; the missing ones
    // are named.
    std::map<std::string, QRect> placed(std::string& missing)
    {
        std::map<std::string, QRect> at;
        for (const char* name : kSideBySide) {
            if (QMdiSubWindow* s = sub(name))
                at[name] = s->geometry();
            else
                missing += std::string(name) + " is not shown\n";
        }
        return at;
    }
    // Each window inside the work area, and no two over each other.
    std::string faults()
    {
        std::string all;
        const std::map<std::string, QRect> at = placed(all);
        const QRect room(QPoint(0, 0), program->window().mdiArea()->viewport()->size());
        for (auto a = at.begin(); a != at.end(); ++a) {
            if (!room.contains(a->second))
                all += a->first + " at " + vx::test::rect(a->second) + " leaves the work area " +
                       vx::test::rect(room) + "\n";
            for (auto b = std::next(a); b != at.end(); ++b)
                if (a->second.intersects(b->second))
                    all += a->first + " at " + vx::test::rect(a->second) + " and " + b->first + " at " +
                           vx::test::rect(b->second) + " cover each other\n";
        }
        return all;
    }
};

TEST_F(LaptopFirstStart, NoWindowCoversAnotherAndTheNextStartKeepsWhereTheyWereLeft)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(program->window().geometry())) << vx::test::rect(program->window().geometry());
    // Window > Message, then Module > New: 1273 x 1437.
    program->window().model().runMenuCommand(QStringLiteral("mnu_Message"));
    settle();
    newModule("1273", "1437");
    settle();
    EXPECT_EQ(faults(), "");
    EXPECT_GE(sub("Draw_Form")->width(), 300) << "room to draw in";

    // The user moves the drawing down and the options panel left a little;
    // the next start opens every window where it was left.
    sub("Draw_Form")->move(sub("Draw_Form")->pos() + QPoint(0, 7));
    sub("Eval_obj_Form")->move(sub("Eval_obj_Form")->pos() + QPoint(-3, 0));
    std::string missing;
    const std::map<std::string, QRect> left = placed(missing);
    startAgain();
    program->window().model().runMenuCommand(QStringLiteral("mnu_Draw"));
    settle();
    for (const char* name : {"InfoForm", "Add_Obj_Form", "Eval_obj_Form", "Draw_Form"}) {
        QMdiSubWindow* s = sub(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->pos(), left.at(name).topLeft()) << name;
    }
}

}  // namespace
