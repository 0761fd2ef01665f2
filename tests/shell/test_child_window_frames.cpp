// Every child window of the workstation can be closed the ways a user
// tries: its close box, Ctrl+F4, and Esc where the window is a dialog.

#include "workstation_fixture.h"

#include "drawing/draw_form_model.h"
#include "shell/drawing_workbench.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <functional>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class ChildWindowFrames : public WorkstationFixture {
protected:
    // The window as the user sees it: a closed one may wait for its deletion.
    QMdiSubWindow* sub(const char* name)
    {
        QWidget* w = program->childWindow(QLatin1String(name));
        auto* s = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        return s && s->isVisible() ? s : nullptr;
    }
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

struct Opening {
    const char* name;     // the child window
    const char* command;  // the menu command that shows it (null: open)
    bool dialog;          // Esc closes it
    std::function<void(VexlanProgram&)> open;
};

TEST_F(ChildWindowFrames, EveryChildClosesByItsCloseBoxCtrlF4AndEscWhenADialog)
{
    newModule("1200", "1500");
    use(vx::drawing::FRAME, 600, 750);
    settle();
    int32_t frameId = 0;
    for (const auto& [id, e] : session().construction().rows)
        if (e.Typ == vx::model::TypFrame)
            frameId = id;
    ASSERT_GT(frameId, 0);
    auto properties = [](int kind, int32_t id) {
        return [kind, id](VexlanProgram& p) { p.drawingWorkbench().showProperties(kind, id); };
    };

    // Windows that stay open after OK and edit in boxes of their own (the
    // property, offer and substitution windows) are no dialogs: Esc there
    // must not drop what was typed.
    const Opening cases[] = {
        {"Restore", "mnuAdminRestore", true, {}},
        {"About_frm", "mnu_about", true, {}},
        {"Debug_form", "mnu_Message", false, {}},
        {"ErrorLogForm", "mnu_Admin_ErrorLog", true, {}},
        {"Adm_Standart_form", "mnuStandarts", false, {}},
        {"Adm_Standart_price_form", "mnuStandartPrice", false, {}},
        {"Adm_money_Form", "mnu_Money", false, {}},
        {"Table_AddCosts", "mnuAdmin_AddCosts", false, {}},
        {"Group2_Form", "mnuCatalogGroup2", false, {}},
        {"Table_Accessories_Form", "mnu_Accessor", false, {}},
        {"Group_Form", "mnuCatalogGroup", false, {}},
        {"Adm_Color_Group_Form", "mnu_Catalog_Color", false, {}},
        {"Table_Kits", "mnuMaster_Accessor", false, {}},
        {"Table_KitsImp", nullptr, false, [](VexlanProgram& p) { p.showKitImportWindow(); }},
        {"ChangeID", "mnu_catalogue_changeID", false, {}},
        {"Replace_Form", "mnuReplace", true, {}},
        {"ConstructionTest", "mnu_admin_ConstructionTest", true, {}},
        {"Propertis_Offerta_Form", "mnu_Offerta_Propertis", false, {}},
        {"Export", "mnu_Oferta_Inport", true, {}},
        {"GenFromFile", "mnuOfferGenFromFile", true, {}},
        {"FormSaveOfferAs", "mnu_Oferta_SaveAs", true, {}},
        {"Open_offerta_Form", "mnu_Modul_Open", true, {}},
        {"Modul_price_form", "mnu_Modul_Propertis", false, {}},
        {"Modul_dimensions_form", "mnu_Modul_dim", true, {}},
        {"Browse_Tree_Form", "mnu_Modul_Tree_browse", false, {}},
        {"InfoForm", "mnuWindowInfo", false, {}},
        {"Propertis_Frame_form", nullptr, false, properties(vx::drawing::KindFrame, frameId)},
        {"Propertis_Cell_form", nullptr, false, properties(vx::drawing::KindCell, 1)},
        {"Add_Obj_Form", "mnuAdd_obj", false, {}},
        {"Draw_Form", "mnu_Draw", false, {}},
        {"New_Modul_Form", "mnu_New_Modul", true, {}},
        {"Gen_report_string", "mnuGen", true, {}},
        {"Gen_report_string6", "mnu_ExtendedPrice", true, {}},
    };
    auto open = [&](const Opening& c) {
        // A command may toggle its window: it runs only to show one.
        if (sub(c.name))
            return sub(c.name);
        if (c.command)
            program->window().model().runMenuCommand(QLatin1String(c.command));
        else
            c.open(*program);
        settle();
        return sub(c.name);
    };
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

        // Esc closes a dialog and leaves any other window alone.
        s = open(c);
        ASSERT_NE(s, nullptr);
        activate(s);
        QTest::keyClick(keyTarget(s), Qt::Key_Escape);
        settle();
        EXPECT_EQ(sub(c.name) == nullptr, c.dialog) << "Esc";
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
