// The Admin menu's Price, Currency and Additional Costs open their windows
// over the program's Config.mdb.

#include "shell/program_fixture.h"
#include "support/settle.h"

#include "pricing/windows/Adm_Standart_price_form.h"
#include "pricing/windows/Adm_money_Form.h"
#include "pricing/windows/Table_AddCosts.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>

namespace vx::shell::test {
namespace {

using vx::test::settle;

class PricingMenu : public ProgramFixture {};

TEST_F(PricingMenu, AdminItemsOpenTheWindows)
{
    // The window is reached through the program, so a start that did not load has to end the test
    // here.
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Main_form& w = program->window();
    w.show();
    settle();

    w.model().runMenuCommand(QStringLiteral("mnuStandartPrice"));
    settle();
    auto* schemes = qobject_cast<vx::pricing::Adm_Standart_price_form*>(
        program->childWindow(QStringLiteral("Adm_Standart_price_form")));
    // The lookup goes by name and the cast by type; a wrong name or class gives null, and the
    // assertion stops the test before the pointer is used.
    ASSERT_NE(schemes, nullptr);
    EXPECT_TRUE(schemes->isVisible());
    EXPECT_EQ(schemes->Formula_name_Text()->text(), QStringLiteral("Retail"));

    w.model().runMenuCommand(QStringLiteral("mnu_Money"));
    settle();
    auto* money = qobject_cast<vx::pricing::Adm_money_Form*>(program->childWindow(QStringLiteral("Adm_money_Form")));
    ASSERT_NE(money, nullptr);
    EXPECT_TRUE(money->isVisible());
    EXPECT_EQ(money->model().rows().size(), 3);

    w.model().runMenuCommand(QStringLiteral("mnuAdmin_AddCosts"));
    settle();
    auto* costs = qobject_cast<vx::pricing::Table_AddCosts*>(program->childWindow(QStringLiteral("Table_AddCosts")));
    ASSERT_NE(costs, nullptr);
    EXPECT_TRUE(costs->isVisible());
    EXPECT_EQ(costs->model().currencies().size(), 3);

    // Closing unloads a window; the menu loads it afresh.
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(money->parentWidget());
    // The form sits inside an MDI frame, and it is the frame that gets closed. A parent of another
    // type would make the cast null.
    ASSERT_FALSE(frame.isNull());
    frame->close();
    settle();
    // The earlier money pointer must not be used after the close, so the window is looked up by
    // name again. Null here shows that it was unloaded and not just hidden, which makes the next
    // command a real reopening.
    EXPECT_EQ(program->childWindow(QStringLiteral("Adm_money_Form")), nullptr);
    w.model().runMenuCommand(QStringLiteral("mnu_Money"));
    settle();
    EXPECT_NE(program->childWindow(QStringLiteral("Adm_money_Form")), nullptr);
    program->exitProgram(false);
}

}  // namespace
}  // namespace vx::shell::test
