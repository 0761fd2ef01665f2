// The main window reached as the user reaches it: its menus chosen with the
// mouse through the menu bar, the top bar's panels clicked, and what one
// window's save or close leaves in the others.

#include "workstation_fixture.h"

#include "common/About_frm.h"
#include "drawing/tools_palette.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "pricing/window/Modul_price_form.h"
#include "shell/module_storage_shell.h"
#include "shell/status_bars.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>

namespace vx::shell::test {
namespace {

class MainWindowGestures : public WorkstationFixture {
protected:
    QMdiSubWindow* frameOf(const char* name) const
    {
        QWidget* w = program->childWindow(QLatin1String(name));
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    QMdiSubWindow* active() const { return program->window().mdiArea()->activeSubWindow(); }
    // Module > New of 1273 x 1437, its frame and a mullion typed at 611,5.
    void drawFrameWithMullion()
    {
        newModule("1273", "1437");
        ASSERT_FALSE(HasFatalFailure());
        use(drawing::FRAME, 636, 718);
        type(palette()->box(drawing::BoxV_Beam), QStringLiteral("611,5"));
        use(drawing::V_BEAM, 636, 718);
    }
};

// The information window is reached from the top bar's Info panel as from
// Window > Construction Information, and the menu's check mark says whether
// it is open however it was opened or closed.
TEST_F(MainWindowGestures, TheInfoPanelOpensTheInformationWindowAndTheMenuMarkFollowsIt)
{
    QAction* mark = program->window().menuAction(QStringLiteral("mnuWindowInfo"));
    ASSERT_NE(mark, nullptr);
    // The start opened it.
    ASSERT_NE(frameOf("InfoForm"), nullptr);
    EXPECT_TRUE(mark->isChecked());

    // Its close box closes it.
    frameOf("InfoForm")->close();
    settle();
    ASSERT_EQ(frameOf("InfoForm"), nullptr);
    EXPECT_FALSE(mark->isChecked());

    // The Info panel opens it with the keyboard, and raised again.
    QAbstractButton* info = program->window().topPanel(StatusBarTopModel::PanelInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isEnabled()) << info->toolTip().toStdString();
    click(info);
    ASSERT_NE(frameOf("InfoForm"), nullptr);
    EXPECT_TRUE(frameOf("InfoForm")->isVisible());
    EXPECT_EQ(active(), frameOf("InfoForm"));
    EXPECT_FALSE(info->isChecked());
    EXPECT_TRUE(mark->isChecked());

    // The menu closes it and opens it again.
    choose({QStringLiteral("mnu_Window"), QStringLiteral("mnuWindowInfo")});
    EXPECT_EQ(frameOf("InfoForm"), nullptr);
    EXPECT_FALSE(mark->isChecked());
    choose({QStringLiteral("mnu_Window"), QStringLiteral("mnuWindowInfo")});
    EXPECT_NE(frameOf("InfoForm"), nullptr);
    EXPECT_TRUE(mark->isChecked());
}

// Help > About, its OK, Help > About again: the same window comes back where
// the user left it, not loaded afresh.
TEST_F(MainWindowGestures, AboutsOkHidesTheWindowAndHelpAboutShowsItAgain)
{
    choose({QStringLiteral("mnu_help"), QStringLiteral("mnu_about")});
    auto* about = child<common::About_frm>("About_frm");
    ASSERT_NE(about, nullptr);
    QPointer<QMdiSubWindow> frame = frameOf("About_frm");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(active(), frame);
    frame->move(frame->pos() + QPoint(37, 23));
    const QPoint placed = frame->pos();

    QPointer<common::About_frm> shown = about;
    click(about->Command1());
    ASSERT_FALSE(frame.isNull());
    EXPECT_FALSE(frame->isVisible());

    choose({QStringLiteral("mnu_help"), QStringLiteral("mnu_about")});
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(child<common::About_frm>("About_frm"), shown.data());
    ASSERT_EQ(frameOf("About_frm"), frame.data());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->pos(), placed);
    EXPECT_EQ(active(), frame);
}

// A module saved from the drawing (the top bar's Save) while the module price
// window and the offer window hold what the user typed and has not confirmed:
// both keep it, and the module price window's own OK then stores its count.
TEST_F(MainWindowGestures, ASaveFromTheDrawingKeepsWhatThePriceWindowsHoldTyped)
{
    drawFrameWithMullion();
    ASSERT_FALSE(HasFatalFailure());
    choose({QStringLiteral("mnu_modul"), QStringLiteral("mnu_Modul_Save")});
    ASSERT_FALSE(program->moduleStorage().unsaved());

    choose({QStringLiteral("mnu_modul"), QStringLiteral("mnu_Modul_Propertis")});
    auto* price = child<pricing::Modul_price_form>("Modul_price_form");
    ASSERT_NE(price, nullptr);
    type(price->Countidade, QStringLiteral("3"));
    click(price->comment);
    for (QChar c : QStringLiteral("Kellerfenster"))
        key(price->comment, c.unicode(), QString(c));
    choose({QStringLiteral("mnu_Offerta"), QStringLiteral("mnu_Offerta_Propertis")});
    auto* offer = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    ASSERT_NE(offer, nullptr);
    type(offer->clientBox(), QStringLiteral("Kowalczyk"));

    // A sash in the right-hand cell, and the top bar's Save.
    choose({QStringLiteral("mnu_Window"), QStringLiteral("mnu_Draw")});
    use(drawing::WINDOW, 950, 718);
    ASSERT_TRUE(program->moduleStorage().unsaved());
    click(program->window().topPanel(StatusBarTopModel::PanelSave));
    EXPECT_FALSE(program->moduleStorage().unsaved());

    EXPECT_EQ(price->Countidade->text(), QStringLiteral("3"));
    EXPECT_EQ(price->comment->toPlainText(), QStringLiteral("Kellerfenster"));
    EXPECT_EQ(offer->clientBox()->text(), QStringLiteral("Kowalczyk"));
    EXPECT_TRUE(price->hasUnsavedEdits());
    EXPECT_TRUE(offer->hasUnsavedEdits());

    // The module price window's OK stores what it holds.
    click(price->OK_Command);
    EXPECT_EQ(program->moduleStorage().session().record.Modul_Count, 3);
    EXPECT_EQ(program->moduleStorage().session().record.comment, QStringLiteral("Kellerfenster"));
    EXPECT_EQ(offer->clientBox()->text(), QStringLiteral("Kowalczyk"));
}

// Each command of the Window menu brings its window forward with the keyboard
// when another window lies over it, and with no module open the drawing
// window comes up empty without a line in the message window.
TEST_F(MainWindowGestures, WindowMenuCommandsBringTheirWindowForward)
{
    const struct {
        const char* item;
        const char* window;
    } rows[] = {{"mnuAdd_obj", "Add_Obj_Form"}, {"mnu_Draw", "Draw_Form"}, {"mnu_Message", "Debug_form"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnu_Beam")});
        ASSERT_EQ(active(), frameOf("Table_Beam_Form"));
        const qsizetype before = logged().size();
        choose({QStringLiteral("mnu_Window"), QLatin1String(r.item)});
        QMdiSubWindow* frame = frameOf(r.window);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(active(), frame);
        EXPECT_EQ(program->window().mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), frame);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && frame->isAncestorOf(focus));
        EXPECT_EQ(loggedSince(before).join(u'\n').toStdString(), "");
    }
}

// Window > Draw with a module open draws it afresh: a picture gone stale
// (here wiped white) shows the module again, its selection in red.
TEST_F(MainWindowGestures, WindowDrawRedrawsTheOpenModule)
{
    drawFrameWithMullion();
    ASSERT_FALSE(HasFatalFailure());
    click(palette()->button(drawing::SELECT));
    clickAt(611, 300);
    const QImage drawn = session().image();
    ASSERT_GT(redPixels(drawn), 0);
    choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnu_Beam")});

    const_cast<QImage&>(session().image()).fill(Qt::white);
    choose({QStringLiteral("mnu_Window"), QStringLiteral("mnu_Draw")});
    EXPECT_EQ(active(), frameOf("Draw_Form"));
    EXPECT_TRUE(session().image() == drawn);
}

// Exit closes the windows over Config.mdb as closing each of them does: a row
// marked for deletion and saved in one goes from its table, and does not come
// back at the next start as a kind, currency or scheme still marked.
TEST_F(MainWindowGestures, ExitDeletesWhatTheOpenConfigurationWindowsMarked)
{
    struct Case {
        const char* menu;
        const char* window;
        const char* table;
        const char* list;
    };
    const Case cases[] = {
        {"mnuStandartPrice", "Adm_Standart_price_form", "formuli", "DBGrid1"},
        {"mnu_Money", "Adm_money_Form", "money_group", "DBList1"},
        {"mnuAdmin_AddCosts", "Table_AddCosts", "AddCosts1", "DBGrid1"},
    };
    QMap<QString, int> rowsBefore;
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        rowsBefore[table] =
            program->state().ConfigDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
        ASSERT_NO_FATAL_FAILURE(choose({QStringLiteral("mnuStandart"), QString::fromLatin1(c.menu)}));
        QWidget* w = program->childWindow(QLatin1String(c.window));
        ASSERT_NE(w, nullptr) << c.window;
        auto* mark = w->findChild<QAbstractButton*>(QStringLiteral("Check1"));
        auto* save = w->findChild<QAbstractButton*>(QStringLiteral("Command_Save"));
        ASSERT_TRUE(mark && save) << c.window;
        // The last row (never the base currency) chosen in the list, marked and saved.
        auto* list = w->findChild<QAbstractItemView*>(QLatin1String(c.list));
        ASSERT_NE(list, nullptr) << c.window;
        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
        click(list->viewport(), list->visualRect(last).center());
        click(mark);
        click(save);
        ASSERT_EQ(program->state()
                      .ConfigDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE del_flag <> 0"))
                      .toInt(),
                  1)
            << c.window;
    }
    ASSERT_NO_FATAL_FAILURE(choose({QStringLiteral("mnu_exit")}));
    ASSERT_EQ(quits, 1);
    auto config = vx::db::Database::open(folder.filePath(QStringLiteral("Config.mdb")));
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        EXPECT_EQ(config->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE del_flag <> 0")).toInt(), 0)
            << c.table;
        EXPECT_EQ(config->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), rowsBefore[table] - 1) << c.table;
    }
}

}  // namespace
}  // namespace vx::shell::test
