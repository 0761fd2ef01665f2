/*
 * Drives two status bar models by calling their click handlers directly, with no real window
 * behind them. The top bar works on a shared state object and sends its commands to a recorder, so
 * the tests compare state fields, the ordered command list and the panel bevels. A press is two
 * calls, PanelClick(panel) and then Click(), and several tests look at the bevel between them. The
 * offer and module ids in the state decide whether a module counts as open. The last two tests
 * build their own objects, one with commands that are unavailable and one with the separate
 * StatusBar1Model.
 */
#include "shell/status_bars.h"
#include "shell_fakes.h"

#include <gtest/gtest.h>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

// GoogleTest builds a new fixture for each test, so ids, scale and recorded calls never leak from
// one test to the next. Within a test they do carry over, which is why the loops reset them.
class StatusBarTop : public ::testing::Test {
protected:
    PlainShellState state;
    Recorder rec;
    Services svc;
    // Must stay the last member: its initialiser uses state, rec and svc, and members are built in
    // declaration order.
    StatusBarTopModel bar{peersOf(state, rec), svc.make()};

    void openModule()
    {
        state.curOfferId = 3;
        state.curModulId = 2;
    }
    // A single click as the bar delivers it: the panel, then the bar.
    void click(int panel)
    {
        bar.PanelClick(panel);
        bar.Click();
    }
    // Returns a copy by value, so a list taken before a click can be compared with one taken after
    // it.
    QList<int> bevels() const
    {
        QList<int> out;
        for (int i = 1; i <= StatusBarTopModel::kPanelCount; ++i)
            out.append(bar.panel(i).bevel);
        return out;
    }
};

const QString kRedraw = QStringLiteral("Visu_modul(1,0,1,0,0)");
const QString kRedrawSel = QStringLiteral("Visu_Selected(1)");

}  // namespace

TEST_F(StatusBarTop, DesignTextsAndPictures)
{
    const char* texts[] = {"New", "Open", "Save", "", "", "", "", "", "", "Undo", "Redo", "",
                           "  Construction  ", " Show Blinds  ", "Show Mosquito net", "Info"};
    // Panels are numbered from 1 and the array from 0, hence texts[i - 1]. Panel 13 is also raised
    // here: a new bar shows no layer as current until showViewLayer or a layer click sinks one.
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(bar.panel(i).text, QString::fromLatin1(texts[i - 1])) << i;
        EXPECT_EQ(bar.panel(i).hasPicture, i != 12 && i != 16) << i;
        EXPECT_EQ(bar.panel(i).bevel, int(BevelRaised)) << i;
    }
}

TEST_F(StatusBarTop, DimensionStyleStepsRoundAndRedrawsOnlyWithAModule)
{
    // The closed case has to run first, because openModule() is not undone inside the loop.
    for (bool open : {false, true}) {
        if (open)
            openModule();
        for (int start : {0, 1, 2}) {
            state.drawDimensions = start;
            rec.calls.clear();
            int seen[3];
            for (int k = 0; k < 3; ++k) {
                click(StatusBarTopModel::PanelDimensions);
                seen[k] = state.drawDimensions;
                EXPECT_EQ(bar.panel(9).picture, dimensionStylePicture(seen[k]));
            }
            // Starting from 2, the three clicks give 0, 1, 2.
            EXPECT_EQ(seen[0], (start + 1) % 3);
            EXPECT_EQ(seen[1], (start + 2) % 3);
            EXPECT_EQ(seen[2], start) << "three clicks return";
            // The redraw comes before the selection redraw, and each of the three clicks must send
            // the pair again.
            const QStringList redraws = open ? QStringList({kRedraw, kRedrawSel}) : QStringList();
            EXPECT_EQ(rec.commands(), redraws + redraws + redraws) << "open " << open;
        }
    }
    EXPECT_EQ(dimensionStylePicture(1), 1);
    EXPECT_EQ(dimensionStylePicture(2), 2);
    EXPECT_EQ(dimensionStylePicture(0), 3);
    // A stored style outside the three starts again from none.
    EXPECT_EQ(nextDimensionStyle(7), 0);
    EXPECT_EQ(nextDimensionStyle(-1), 0);
}

TEST_F(StatusBarTop, SpacerDoesNothing)
{
    openModule();
    const QList<int> before = bevels();
    bar.PanelClick(StatusBarTopModel::PanelSpacer);
    EXPECT_EQ(bevels(), before);
    EXPECT_TRUE(rec.commands().isEmpty());
    EXPECT_EQ(state.viewMode, 0);
}

TEST_F(StatusBarTop, ModuleCommandsNeedAnOpenModule)
{
    struct Case { int panel; QStringList withModule; };
    const Case cases[] = {
        {4, {kRedraw, kRedrawSel}},
        {5, {kRedraw, kRedrawSel}},
        {6, {"Working_Snapshot", "L_Alignment"}},
        {7, {"Working_Snapshot", "Down_Adjust"}},
        {8, {"Working_Snapshot", "Up_Adjust"}},
        {10, {"Working_Undo"}},
        {11, {"Working_Redo"}},
    };
    for (const Case& c : cases) {
        for (bool open : {false, true}) {
            // The closed case pairs offer id 0 with module id 9, so a module id alone must not
            // count as an open module.
            state.curOfferId = open ? 4 : 0;
            state.curModulId = open ? 1 : 9;
            // Set again on each pass because the zoom panels 4 and 5 change the scale when a
            // module is open.
            state.drawScale = 2.0;
            rec.calls.clear();
            bar.PanelClick(c.panel);
            // hideDimText is expected even with no module open. It shows up in calls but not in
            // commands(), so the command lists above omit it. value(0) yields an empty string on
            // an empty list, so a missing call fails the check instead of crashing.
            EXPECT_EQ(rec.calls.value(0), QStringLiteral("hideDimText")) << c.panel;
            EXPECT_EQ(rec.commands(), open ? c.withModule : QStringList()) << c.panel << " open " << open;
            if (!open) {
                EXPECT_DOUBLE_EQ(state.drawScale, 2.0) << c.panel;
            }
            // Inset while it runs, whether or not it did anything, until the bar's click.
            EXPECT_EQ(bar.panel(c.panel).bevel, int(BevelInset)) << c.panel;
            bar.Click();
            EXPECT_EQ(bar.panel(c.panel).bevel, int(BevelRaised)) << c.panel;
        }
    }
}

TEST_F(StatusBarTop, ModuleCommandsGoThroughTheCommands)
{
    for (int p : {1, 2, 3})
        bar.PanelClick(p);
    EXPECT_EQ(rec.commands(), QStringList({"mnu_new_Modul_Click", "mnu_Modul_Open_Click", "mnu_Modul_Save_Click"}));
    // New keeps its raised look; Open and Save sink until the bar's click.
    EXPECT_EQ(bar.panel(1).bevel, int(BevelRaised));
    // Panel 2 is still inset after panel 3 was pressed: PanelClick does not raise the other
    // panels, that is left to Click().
    EXPECT_EQ(bar.panel(2).bevel, int(BevelInset));
    EXPECT_EQ(bar.panel(3).bevel, int(BevelInset));
}

TEST_F(StatusBarTop, ZoomInThenOutRestoresScaleAndWindow)
{
    openModule();
    state.drawScale = 0.37;
    rec.h = 6015;
    rec.w = 9030;
    click(4);
    EXPECT_DOUBLE_EQ(state.drawScale, 0.37 * 1.2);
    EXPECT_DOUBLE_EQ(rec.h, 6015 * 1.2);
    click(5);
    // Zooming out undoes the factor 1.2, so 0.37 goes to 0.444 and back. The tolerance allows for
    // floating-point rounding on the way.
    EXPECT_NEAR(state.drawScale, 0.37, 1e-12);
    EXPECT_NEAR(rec.h, 6015, 1e-9);
    EXPECT_NEAR(rec.w, 9030, 1e-9);

    // A maximised drawing window keeps its size; the scale still changes.
    rec.state = 2;
    click(4);
    EXPECT_NEAR(rec.h, 6015, 1e-9);
    EXPECT_NEAR(state.drawScale, 0.37 * 1.2, 1e-12);
}

TEST_F(StatusBarTop, DoubleClickRunsThePanelTwice)
{
    openModule();
    state.drawScale = 1.0;
    bar.PanelClick(4);   // the first click of the double-click
    bar.Click();
    // DblClick takes no panel number and repeats the remembered one, so Click() must not clear it.
    // The scale goes 1.0, 1.2, 1.44, and the panel ends raised with no further Click().
    bar.DblClick();
    EXPECT_NEAR(state.drawScale, 1.44, 1e-12);
    EXPECT_EQ(bar.rememberedPanel(), 4);
    EXPECT_EQ(bar.panel(4).bevel, int(BevelRaised));
}

TEST_F(StatusBarTop, ViewLayerPanels)
{
    bar.showViewLayer(ViewConstruction);
    EXPECT_EQ(bar.panel(13).bevel, int(BevelInset));
    EXPECT_EQ(bar.panel(14).bevel, int(BevelRaised));
    EXPECT_EQ(bar.panel(15).bevel, int(BevelRaised));

    // The layer is the panel number minus 13. With no module open the redraw is left out and the
    // selection is kept, while the other steps still run.
    struct Case { int panel; int layer; bool open; QStringList calls; };
    const QString tools = QStringLiteral("setTollsIcons"), tab0 = QStringLiteral("setModeTab(0)"),
                  modeClick = QStringLiteral("ModeTab_Click(0)"), tree = QStringLiteral("InitTreeViewAddElem");
    const Case cases[] = {
        {14, 1, true, {tools, tab0, modeClick, kRedraw, tree}},
        {14, 1, true, {tools, tab0, modeClick, kRedraw, tree}},   // again: the same steps
        {15, 2, false, {tools, tab0, modeClick, tree}},
        {13, 0, true, {tools, modeClick, kRedraw, tree}},         // the construction keeps the tab
    };
    for (const Case& c : cases) {
        state.curOfferId = c.open ? 1 : 0;
        state.curModulId = c.open ? 1 : 0;
        state.selectedIds = QStringLiteral("(3)(4)");
        // Starts away from tab 0. Panel 13 expects ModeTab_Click(0) without setModeTab(0), so that
        // argument does not follow the current tab.
        rec.tab = 2;
        rec.calls.clear();
        click(c.panel);
        EXPECT_EQ(state.viewMode, c.layer);
        EXPECT_EQ(rec.commands(), c.calls) << c.panel;
        EXPECT_EQ(state.selectedIds, c.open ? QString() : QStringLiteral("(3)(4)")) << c.panel;
        // The bar's click leaves the layer panels alone: the current one stays inset.
        for (int p = 13; p <= 15; ++p)
            EXPECT_EQ(bar.panel(p).bevel, int(p == c.panel ? BevelInset : BevelRaised)) << c.panel << "/" << p;
    }
}

TEST_F(StatusBarTop, InfoPanelOpensTheInformationWindowRaised)
{
    bar.PanelClick(16);
    EXPECT_EQ(rec.commands(), QStringList({"InfoForm"}));
    EXPECT_EQ(bar.panel(16).bevel, int(BevelRaised));
}

TEST_F(StatusBarTop, AFailingCommandIsLoggedAndEndsTheHandler)
{
    openModule();
    // The recorder notes the command before it fails, so the name still appears in the list. The
    // failure must not leave PanelClick, which logs it and returns normally.
    rec.failOn = QStringLiteral("Working_Snapshot");
    bar.PanelClick(7);
    EXPECT_EQ(rec.commands(), QStringList({"Working_Snapshot"}));   // Down_Adjust skipped
    // ASSERT stops the test here if the log is empty, before svc.log[0] is read.
    ASSERT_EQ(svc.log.size(), 1);
    EXPECT_EQ(svc.log[0].message, QStringLiteral("Error StatusBar1_PanelClick"));
    EXPECT_EQ(svc.log[0].code, 0);
    EXPECT_TRUE(svc.log[0].context);
}

TEST(StatusBarTopWithoutWindows, PanelsOfCommandsThatAreNotBuiltAreDisabled)
{
    PlainShellState state;
    // Both ids are set so that a module counts as open; a disabled panel is then due to the
    // missing commands and not to a closed module.
    state.curOfferId = state.curModulId = 1;
    QStringList reports;
    NotAvailableCommands na([&](const QString& r) { reports.append(r); });
    MainFormPeers peers{&state, &na};
    StatusBarTopModel bar(peers, CommonServices());
    QList<int> enabled;
    for (int p = 1; p <= 16; ++p) {
        if (bar.isAvailable(p))
            enabled << p;
        // Unavailable panels are pressed too, since the press itself must be ignored without
        // reaching na, which would add to reports.
        bar.PanelClick(p);
        bar.Click();
    }
    // Only the dimension style, the spacer and the three layers work without
    // the drawing and module subsystems; nothing reached a missing command.
    EXPECT_EQ(enabled, QList<int>({9, 12, 13, 14, 15}));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    for (int p : {1, 2, 3, 10, 11, 16})
        EXPECT_EQ(bar.panel(p).bevel, int(BevelRaised)) << p;
    // The layer and the style still change without the windows.
    EXPECT_EQ(state.viewMode, 2);
    // Panel 9 is pressed once, moving the style from 1 to 2. The view mode above is 2 because
    // panel 15 is the last layer pressed.
    EXPECT_EQ(state.drawDimensions, 2);
}

TEST(StatusBar1, ClickRaisesItsListedPanels)
{
    StatusBar1Model bar;
    // Sinking all panels first makes both outcomes visible: the listed ones must rise, and others
    // such as 9 and 11 must stay inset.
    for (int i = 1; i <= StatusBar1Model::kPanelCount; ++i)
        bar.setBevel(i, BevelInset);
    bar.Click();
    for (int i = 1; i <= StatusBar1Model::kPanelCount; ++i) {
        const bool raised = QList<int>({4, 5, 6, 7, 8, 10, 12, 13}).contains(i);
        EXPECT_EQ(bar.panel(i).bevel, int(raised ? BevelRaised : BevelInset)) << i;
    }
}
