// The main window over the program's real settings, language texts, number
// reading and message log.
#include "common/common_fixture.h"
#include "shell/Main_form.h"
#include "shell/common_wiring.h"

#include <QAction>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vx::shell;

namespace {

struct Wired : vx::test::CommonFixture {
    ProgramShellState shellState{state};
    double drawScale = 1.0;
    QString selectedIds = QStringLiteral("(5)");
    NotAvailableCommands commands;

    Wired()
    {
        // The shell state holds the addresses of these two members, so a Wired must stay in place
        // while a form or model built from it is in use.
        shellState.drawScale = &drawScale;
        shellState.selectedIds = &selectedIds;
        // With LangIndex 1 the second text of a row is wanted: row 1 gives "Modul", row 2 has it
        // blank and falls back to "New", and row 108 has just its first text, "Dimensions".
        vx::test::addLanguageRow(*state.LangDb, QStringLiteral("Main_form"), 1, {QStringLiteral("Module"), QStringLiteral("Modul")});
        vx::test::addLanguageRow(*state.LangDb, QStringLiteral("Main_form"), 2, {QStringLiteral("New"), QString()});
        vx::test::addLanguageRow(*state.LangDb, QStringLiteral("Main_form"), 108, {QStringLiteral("Dimensions")});
        state.LangTexts->reload(*state.LangDb);
        state.LangIndex = 1;
    }
    MainFormPeers peers()
    {
        MainFormPeers p;
        p.state = &shellState;
        p.commands = &commands;
        return p;
    }
};

}  // namespace

TEST(ShellOverCommonServices, CaptionsPlacementAndState)
{
    Wired w;
    Main_form form(w.peers(), commonServices(w.state, w.settings, w.log.get()));

    form.SetMenuCaptions();
    // Shown with their mnemonics.
    EXPECT_EQ(form.menuAction(QStringLiteral("mnu_modul"))->text(), QStringLiteral("&Modul "));   // translation + blank
    EXPECT_EQ(form.menuAction(QStringLiteral("mnu_New_Modul"))->text(), QStringLiteral("&New"));   // blank: base text
    EXPECT_EQ(form.menuAction(QStringLiteral("mnu_Modul_Open"))->text(), QString());              // no row
    EXPECT_EQ(form.menuAction(QStringLiteral("mnu_exit"))->text(), QStringLiteral("&Exit"));
    EXPECT_EQ(form.model().statusBarTop().panel(9).toolTip, QStringLiteral("Dimensions"));

    // First start: the keys are created in the store with their defaults.
    form.LoadMainPlacement();
    EXPECT_EQ(w.status(QStringLiteral("VexlanLeft")), QStringLiteral("1"));
    EXPECT_EQ(w.status(QStringLiteral("VexlanHeight")), QStringLiteral("9500"));
    EXPECT_EQ(w.status(QStringLiteral("VexlanWidth")), QStringLiteral("11500"));
    EXPECT_EQ(w.status(QStringLiteral("VexlanWinState")), QStringLiteral("0"));

    // Either decimal separator reads, whatever the system's is.
    for (QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        vx::test::DecimalSeparatorScope scope(sep);
        // One value has a comma and the other a point, so in both passes one of them disagrees
        // with the system's separator.
        w.setStatus(QStringLiteral("VexlanWidth"), QStringLiteral("9000,0"));
        w.setStatus(QStringLiteral("VexlanHeight"), QStringLiteral("7500.0"));
        w.setStatus(QStringLiteral("VexlanLeft"), QStringLiteral("-2000"));
        const MainPlacement p = form.model().LoadMainPlacement();
        EXPECT_DOUBLE_EQ(p.width, 9000);
        EXPECT_DOUBLE_EQ(p.height, 7500);
        // The stored -2000 is not used as it stands: a left edge that far out comes back as 1, the
        // same as the first-start default.
        EXPECT_DOUBLE_EQ(p.left, 1);
    }

    // The panels work on the program state.
    w.state.CurOfferId = 4;
    w.state.CurModulId = 2;
    // Starting from 2 makes the click on panel 9 show the step back round to 0.
    w.state.Dims.DrawDimensions = 2;
    auto panel = [&](int i) {
        return form.statusBarTop()->findChild<QToolButton*>(QStringLiteral("StatusBarTopPanel%1").arg(i));
    };
    panel(9)->click();
    EXPECT_EQ(w.state.Dims.DrawDimensions, 0);
    panel(15)->click();
    EXPECT_EQ(w.state.ViewMode, 2);
    // The "(5)" set by the fixture is emptied through the pointer in the shell state.
    EXPECT_EQ(w.selectedIds, QString());
    // Zooming needs the drawing, which is not there: the panel is disabled.
    EXPECT_FALSE(panel(4)->isEnabled());
    // Qt ignores click() on a disabled button, so the scale keeps its 1.0.
    panel(4)->click();
    EXPECT_DOUBLE_EQ(w.drawScale, 1.0);

    form.SetMainMenuEnable();
    EXPECT_TRUE(form.model().menu().item(QStringLiteral("mnu_Modul_Save"))->enabled);
}

TEST(ShellOverCommonServices, PanelErrorsGoToTheMessageLog)
{
    Wired w;
    struct Failing : NotAvailableCommands {
        void mnu_Modul_Open_Click() override { throw std::runtime_error("no window"); }
        // Just the open command is reported as available, so the click below can reach the
        // override that throws.
        bool isAvailable(const QString& command) const override { return command == QLatin1String("mnu_Modul_Open_Click"); }
    } failing;
    MainFormPeers p = w.peers();
    p.commands = &failing;
    StatusBarTopModel bar(p, commonServices(w.state, w.settings, w.log.get()));
    // Rows are counted before the click, so the check holds whatever the log already contains.
    const int before = w.eventRows();
    bar.PanelClick(StatusBarTopModel::PanelOpen);
    EXPECT_EQ(w.eventRows(), before + 1);
    ASSERT_FALSE(w.log->debugForm().lines().isEmpty());
    // The log names the handler StatusBar1_PanelClick, not the model's PanelClick.
    EXPECT_TRUE(w.log->debugForm().lines().first().contains(QStringLiteral("Error StatusBar1_PanelClick")));
}
