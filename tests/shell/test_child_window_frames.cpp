// Every child window of the workstation can be closed the ways a user
// tries: its close box, Ctrl+F4, and Esc, which in the drawing stops the
// tool instead.

#include "child_windows.h"
#include "support/texts_fit.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <algorithm>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class ChildWindowFrames : public ChildWindowsFixture {
protected:
    // The close box where the sub-window's style draws it (empty: none drawn).
    static QRect closeBox(QMdiSubWindow* s)
    {
        QStyleOptionTitleBar opt;
        opt.initFrom(s);
        opt.titleBarFlags = s->windowFlags();
        opt.titleBarState = s->windowState();
        opt.subControls = QStyle::SC_All;
        const int border = s->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, s);
        const int height = s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, s);
        opt.rect = QRect(border, border, s->width() - 2 * border, height);
        return s->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, s);
    }
    // Where the keyboard goes in the window.
    static QWidget* keyTarget(QMdiSubWindow* s)
    {
        QWidget* f = s->widget()->focusWidget();
        return f ? f : s->widget();
    }
    void activate(QMdiSubWindow* s)
    {
        program->window().activateWindow();
        program->window().mdiArea()->setActiveSubWindow(s);
        s->widget()->setFocus();
        settle();
    }
};

TEST_F(ChildWindowFrames, EveryChildClosesByItsCloseBoxCtrlF4AndEsc)
{
    const int32_t frameId = drawOneFrame();
    ASSERT_GT(frameId, 0);
    const std::vector<Opening> cases = openings(frameId);
    for (const Opening& c : cases) {
        SCOPED_TRACE(c.name);
        // The close box is drawn, and a click on it closes the window.
        QMdiSubWindow* s = open(c);
        ASSERT_NE(s, nullptr);
        activate(s);
        const QRect box = closeBox(s);
        if (!box.isValid() || box.isEmpty()) {
            ADD_FAILURE() << "no close box";
            s->close();
            settle();
            continue;
        }
        QTest::mouseMove(s, box.center());
        QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, box.center());
        settle();
        EXPECT_EQ(sub(c.name), nullptr) << "the close box left it open";

        // Ctrl+F4 closes the active child.
        s = open(c);
        ASSERT_NE(s, nullptr);
        activate(s);
        QTest::keyClick(keyTarget(s), Qt::Key_F4, Qt::ControlModifier);
        settle();
        EXPECT_EQ(sub(c.name), nullptr) << "Ctrl+F4 left it open";

        // Esc closes a window just opened, which holds no edits yet.
        s = open(c);
        ASSERT_NE(s, nullptr);
        activate(s);
        QTest::keyClick(keyTarget(s), Qt::Key_Escape);
        settle();
        EXPECT_EQ(sub(c.name) == nullptr, std::string(c.name) != "Draw_Form") << "Esc";
        if (QMdiSubWindow* left = sub(c.name))
            left->close();
        settle();
    }
}

}  // namespace

namespace {

// A fixed child larger than the screen (a dialog at a high scale factor)
// neither pushes the main window past the screen nor hides its lower part:
// the work area scrolls to it.
TEST_F(ChildWindowFrames, AChildLargerThanTheScreenScrollsInsteadOfGrowingTheMainWindow)
{
    Main_form& w = program->window();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto* big = new QWidget;
    big->setFixedSize(screen.width() * 2, screen.height() * 2);
    QMdiSubWindow* s = w.mdiArea()->addSubWindow(big);
    s->show();
    settle();
    w.resize(screen.size() / 2);
    settle();
    EXPECT_LE(w.minimumSizeHint().width(), screen.width());
    EXPECT_LE(w.minimumSizeHint().height(), screen.height());
    EXPECT_EQ(w.size(), screen.size() / 2);
    // Its lower right corner can be scrolled into view.
    EXPECT_GT(w.mdiArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(w.mdiArea()->horizontalScrollBar()->maximum(), 0);
    s->close();
    settle();
}

}  // namespace

namespace {

// A window that offers Maximise shows its content larger when maximised: the
// content grows with the frame and its texts stay whole. A window that
// cannot grow is never maximised: it offers no Maximise, and shown while
// another window is maximised it keeps its size.
TEST_F(ChildWindowFrames, EveryChildIsWholeMaximisedOrCannotBeMaximised)
{
    const int32_t frameId = drawOneFrame();
    ASSERT_GT(frameId, 0);
    const int32_t beamId = drawAMullion();
    ASSERT_GT(beamId, 0);
    std::vector<Opening> cases = openings(frameId);
    cases.push_back({"Propertis_Beam_form", nullptr, false, [beamId](VexlanProgram& p) {
                         p.drawingWorkbench().showProperties(vx::drawing::KindBeam, beamId);
                     }});
    // The first window that stays open and can be maximised.
    QPointer<QMdiSubWindow> other;
    for (const Opening& c : cases)
        if (QMdiSubWindow* s = !c.dialog && !other ? open(c) : nullptr; s && (s->windowFlags() & Qt::WindowMaximizeButtonHint))
            other = s;
    ASSERT_NE(other, nullptr);
    auto offersMaximise = [](QMdiSubWindow* s) {
        const QList<QAction*> actions = s->systemMenu()->actions();
        return std::any_of(actions.begin(), actions.end(), [](QAction* a) {
            return a->isVisible() && a->isEnabled() && a->text().remove(u'&') == QLatin1String("Maximize");
        });
    };
    ASSERT_TRUE(offersMaximise(other));
    QMdiArea* area = program->window().mdiArea();
    std::string all;
    for (const Opening& c : cases) {
        // Each window is looked at from the normal size.
        for (QMdiSubWindow* w : area->subWindowList())
            if (w->isMaximized())
                w->showNormal();
        settle();
        QMdiSubWindow* s = open(c);
        if (!s) {
            all += std::string(c.name) + " did not open\n";
            continue;
        }
        const std::string name = c.name;
        if (s->windowFlags() & Qt::WindowMaximizeButtonHint) {
            const QSize frame = s->size(), content = s->widget()->size();
            s->showMaximized();
            settle();
            // Maximised, the frame's borders go: the content grows by more.
            const QSize grown = s->size() - frame, contentGrown = s->widget()->size() - content;
            if (contentGrown.width() < grown.width() || contentGrown.height() < grown.height())
                all += name + ": the frame grew by " + std::to_string(grown.width()) + "x" +
                       std::to_string(grown.height()) + ", its content by " + std::to_string(contentGrown.width()) +
                       "x" + std::to_string(contentGrown.height()) + "\n";
            std::set<std::string> faults;
            vx::test::collectFaults(s->widget(), QLatin1String(c.name), vx::test::Look::TextsFit, faults);
            for (const std::string& f : faults)
                all += "maximised " + f + "\n";
            s->showNormal();
            settle();
        } else {
            if (offersMaximise(s))
                all += name + " offers Maximise in its menu\n";
            ASSERT_TRUE(other);
            other->showMaximized();
            area->setActiveSubWindow(other);
            settle();
            area->setActiveSubWindow(s);
            settle();
            if (s->isMaximized())
                all += name + " was maximised with the window before it\n";
            other->showNormal();
            settle();
        }
        if (c.dialog) {
            s->close();
            settle();
        }
    }
    EXPECT_EQ(all, "");
}

}  // namespace
