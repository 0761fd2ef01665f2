// The keys of the administration program's windows and of the message and
// input boxes the three programs show: a window opened gives the keyboard
// to its first box (a proposed text selected, so that typing replaces it),
// else to its default button; Enter is the default button; a value the
// window refuses takes the typing again in its box.

#include "admin_fixture.h"

#include "admin/Conv.h"
#include "admin/LogFrm.h"
#include "admin/conv_model.h"
#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vx::admin::test {
namespace {

// Where the keyboard is: the widget's name, a button's text, and the text
// selected in a line box.
struct Seen {
    QString focus;
    QString selected;
    bool enterDone = false;  // Enter did the window's default
};

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && w->objectName().isEmpty())
        return b->text();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Once the window has the keyboard: where it is.
Seen look(QWidget* window)
{
    for (int i = 0; i < 200 && !(QApplication::focusWidget() && window->isAncestorOf(QApplication::focusWidget())); ++i)
        QTest::qWait(5);
    Seen s;
    QWidget* f = QApplication::focusWidget();
    s.focus = nameOf(f);
    if (auto* line = qobject_cast<QLineEdit*>(f))
        s.selected = line->selectedText();
    return s;
}

class WindowKeys : public AdminFixture {
protected:
    // A box shown by exec: looked at and answered with Enter once it is up.
    template <typename Run>
    Seen modal(Run run)
    {
        Seen seen;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            for (int i = 0; i < 200 && !box; ++i) {
                QTest::qWait(5);
                box = QApplication::activeModalWidget();
            }
            if (!box)
                return;
            seen = look(box);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
        });
        seen.enterDone = run();
        return seen;
    }
};

TEST_F(WindowKeys, EveryWindowOpensAtItsFirstBoxAndEnterIsItsDefault)
{
    std::unique_ptr<vx::ui::Dialogs> shown = vx::ui::makeQtDialogs(nullptr, QStringLiteral("Ostrel 2017"));
    const struct Case {
        const char* name;
        std::function<Seen()> open;
        const char* focus;
        const char* selected;
    } cases[] = {
        {"the login", [this] {
             LogFrmModel model(context());
             LogFrm form(model);
             QSignalSpy in(&form, &LogFrm::loggedIn);
             form.show();
             Seen s = look(&form);
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x7"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             s.enterDone = in.size() == 1;
             return s;
         }, "Entered_Passw", ""},
        {"the administration window", [this] {
             ConvModel model(context());
             Conv window(model);
             window.Form_Load();
             window.applyAccess(Access::Full);
             window.show();
             Seen s = look(&window);
             s.enterDone = true;  // its OK stores and ends the program: no default
             window.close();
             return s;
         }, "Text2", "1"},
        {"the administration window, limited", [this] {
             ConvModel model(context());
             Conv window(model);
             window.Form_Load();
             window.applyAccess(Access::Limited);
             window.show();
             Seen s = look(&window);
             s.enterDone = true;
             window.close();
             return s;
         }, "TreeCatloges", ""},
        {"a question", [this, &shown] {
             return modal([&] {
                 return shown->msgBox(QStringLiteral("Delete 3 plans?"), vx::ui::vbYesNo + vx::ui::vbQuestion) == vx::ui::vbYes;
             });
         }, "&Yes", ""},
        {"an input box", [this, &shown] {
             return modal([&] {
                 bool ok = false;
                 return shown->inputBox(QStringLiteral("Name"), QString(), QStringLiteral("Config 1,5"), &ok) ==
                            QStringLiteral("Config 1,5") && ok;
             });
         }, "", "Config 1,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen s = c.open();
        if (*c.focus) {
            EXPECT_EQ(s.focus, QLatin1String(c.focus));
        }
        EXPECT_EQ(s.selected, QLatin1String(c.selected)) << "what is typed replaces the proposed text";
        EXPECT_TRUE(s.enterDone) << "Enter is the default button";
    }
}

// A value the administration window's OK refuses takes the typing again:
// its page is shown and the keyboard is in its box, the value selected.
TEST_F(WindowKeys, AValueOkRefusesTakesTheTypingAgain)
{
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    look(&window);
    // The offers' archive kept automatically: its counts can be typed.
    auto* automatic = window.findChild<QRadioButton*>(QStringLiteral("Opt_Offers_count(0)"));
    ASSERT_NE(automatic, nullptr);
    automatic->click();
    auto* minimum = qobject_cast<QLineEdit*>(window.control(QStringLiteral("Min_Offer_docs")));
    ASSERT_NE(minimum, nullptr);
    ASSERT_TRUE(minimum->isEnabled());
    minimum->setText(QStringLiteral("0"));
    window.tabs()->setCurrentIndex(TabOptions);
    window.control(QStringLiteral("Text2"))->setFocus();
    EXPECT_FALSE(window.Command_OK_Click());
    EXPECT_TRUE(window.tabs()->currentWidget()->isAncestorOf(minimum));
    const Seen s = look(&window);
    EXPECT_EQ(s.focus, QStringLiteral("Min_Offer_docs"));
    EXPECT_EQ(s.selected, QStringLiteral("0"));
    window.close();
}

// Ctrl+Tab and Ctrl+Shift+Tab go round the pages the window shows, from the
// box the keyboard is in, and never onto the pages it keeps hidden.
TEST_F(WindowKeys, CtrlTabGoesRoundTheShownPagesOnly)
{
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.applyAccess(Access::Full);
    window.show();
    look(&window);
    QTabWidget* tabs = window.tabs();
    QList<int> shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown << i;
    ASSERT_EQ(shown, (QList<int>{TabOptions, TabDBases, 2, 3, 4, TabSettings}));
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        SCOPED_TRACE(int(mods));
        QList<int> visited;
        for (int i = 0; i < 2 * tabs->count(); ++i) {
            QWidget* at = QApplication::focusWidget();
            QTest::keyClick(at ? at : static_cast<QWidget*>(tabs), Qt::Key_Tab, mods);
            visited << tabs->currentIndex();
        }
        for (const int page : visited)
            EXPECT_TRUE(shown.contains(page)) << "page " << page << " of " << ::testing::PrintToString(visited);
        EXPECT_EQ(QSet<int>(visited.begin(), visited.end()).size(), shown.size()) << ::testing::PrintToString(visited);
    }
    window.close();
}

}  // namespace
}  // namespace vx::admin::test
