// The helpers that answer a pop-up menu for these tests, as a user picks
// from it: the keyboard is back in the window beneath once the menu closes,
// also when the press that opens the menu is slow, as on a loaded machine.

#include "support/popup_pick.h"
#include "workstation_fixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

namespace vx::shell::test {
namespace {

TEST(MenuPicks, APickFromASlowMenuLeavesTheKeyboardInTheWindowBeneath)
{
    using Picker = std::function<bool(const std::function<void()>& pop)>;
    const struct {
        const char* name;
        Picker pick;
    } pickers[] = {
        {"popAndChoose",
         [](const std::function<void()>& pop) { return popAndChoose(pop, QStringLiteral("Pick")).menu != nullptr; }},
        {"pickFromNextPopup",
         [](const std::function<void()>& pop) {
             QObject owner;
             bool picked = false;
             vx::test::pickFromNextPopup(&owner, "Pick", &picked);
             pop();
             return picked;
         }},
    };
    for (const auto& picker : pickers) {
        SCOPED_TRACE(picker.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        layout->addWidget(box);
        window.resize(300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);

        QString chosen;
        const bool picked = picker.pick([&] {
            // Longer than the helpers wait between looks for a menu.
            QThread::msleep(40);
            QMenu menu(&window);
            menu.addAction(QStringLiteral("Other"))->setObjectName(QStringLiteral("Other"));
            menu.addAction(QStringLiteral("Pick"))->setObjectName(QStringLiteral("Pick"));
            if (QAction* a = menu.exec(box->mapToGlobal(QPoint(20, 5))))
                chosen = a->objectName();
        });
        settle();
        EXPECT_TRUE(picked);
        EXPECT_EQ(chosen, QStringLiteral("Pick"));
        EXPECT_EQ(QApplication::activeWindow(), &window);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
}

}  // namespace
}  // namespace vx::shell::test
