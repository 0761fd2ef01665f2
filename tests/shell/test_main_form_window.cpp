/*
 * Drives a real Main_form in tests and checks that its widgets mirror the model behind it. Changes
 * go in through the form, its model or the fake state and services, and are read back from menu
 * actions, status bar buttons, window geometry or a grabbed picture. Clicks travel the other way
 * and show up in the fake state or in the recorder's list of commands. Most tests share a fixture
 * that builds a new form on new fakes each time; one builds its own form to hand in the peers
 * late.
 */
#include "platform/ui/dialogs.h"
#include "shell/Main_form.h"
#include "shell_fakes.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class MainFormWindow : public ::testing::Test {
protected:
    PlainShellState state;
    Recorder rec;
    Services svc;
    // Declared last, so the fakes it is built from exist before it and are destroyed after it.
    Main_form form{peersOf(state, rec), svc.make()};
};

}  // namespace

TEST_F(MainFormWindow, MenuWidgetsFollowTheModel)
{
    EXPECT_EQ(form.objectName(), QStringLiteral("Main_form"));
    ASSERT_NE(qobject_cast<QMdiArea*>(form.centralWidget()), nullptr);

    // Every named item is an action with its name, caption and visibility.
    const MainMenuModel& m = form.model().menu();
    for (const auto& it : m.items()) {
        // Separators have an empty name, so no particular action could be looked up by it.
        if (it.separator)
            continue;
        QAction* a = form.findChild<QAction*>(it.name);
        ASSERT_NE(a, nullptr) << it.name.toStdString();
        EXPECT_EQ(a, form.menuAction(it.name));
        EXPECT_EQ(a->text(), m.shownCaption(it.name)) << it.name.toStdString();
        // The shown text carries a mnemonic mark, as in "&Module"; without it the plain caption
        // must remain. This holds while no design caption contains an ampersand of its own.
        EXPECT_EQ(QString(a->text()).remove(QLatin1Char('&')), it.caption) << it.name.toStdString();
        EXPECT_EQ(a->isVisible(), it.visible) << it.name.toStdString();
        if (m.isSubmenu(it.name)) {
            EXPECT_NE(a->menu(), nullptr) << it.name.toStdString();
        }
    }
    // The top-level menus and the Exit command, in order, on the bar.
    QStringList top;
    for (QAction* a : form.menuBar()->actions())
        top.append(a->objectName());
    EXPECT_EQ(top, QStringList({"mnu_modul", "mnu_Offerta", "mnuGene", "Sclad", "mnu_profiles", "mnu_Glasses",
                                "mnuStandart", "mnu_Window", "mnu_help", "mnu_exit"}));
    EXPECT_TRUE(form.menuAction(QStringLiteral("mnuWindowInfo"))->isChecked());

    // Captions, enabling and commands reach the widgets.
    svc.lang.texts.insert(1, QStringLiteral("Modul"));
    // Only message 1 has a text, so mnu_modul takes it and gains a mnemonic, while mnu_New_Modul,
    // which asks for message 2, ends up empty.
    form.SetMenuCaptions();
    EXPECT_EQ(form.menuAction(QStringLiteral("mnu_modul"))->text(), QStringLiteral("&Modul"));
    EXPECT_EQ(form.menuAction(QStringLiteral("mnu_New_Modul"))->text(), QString());   // no row

    QAction* save = form.menuAction(QStringLiteral("mnu_Modul_Save"));
    EXPECT_FALSE(save->isEnabled());   // its command is not there yet
    int saves = 0;
    form.setMenuCommand(QStringLiteral("mnu_Modul_Save"), [&] { ++saves; });
    EXPECT_TRUE(save->isEnabled());
    // Having a command is not enough: this call works out enabling from the state and switches
    // Save off again. A disabled action ignores trigger(), so the count stays 0 until both ids are
    // set and the call is repeated.
    form.SetMainMenuEnable();          // no module open
    EXPECT_FALSE(save->isEnabled());
    save->trigger();
    EXPECT_EQ(saves, 0);
    state.curOfferId = state.curModulId = 1;
    form.SetMainMenuEnable();
    EXPECT_TRUE(save->isEnabled());
    save->trigger();
    EXPECT_EQ(saves, 1);

    // Set on the model alone; the action has to follow without a further call on the form. The
    // item is hidden by design, so the change is visible.
    form.model().menu().setVisible(QStringLiteral("mnu_Admin_MachineOperations"), true);
    EXPECT_TRUE(form.menuAction(QStringLiteral("mnu_Admin_MachineOperations"))->isVisible());
}

TEST_F(MainFormWindow, StatusBarPanelsAreButtons)
{
    auto* bar = form.statusBarTop();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("StatusBarTop"));
    EXPECT_EQ(bar->findChildren<QToolButton*>().size(), 15);   // sixteen panels, one a spacer
    EXPECT_TRUE(form.statusBar1()->isHidden());

    auto* blinds = bar->findChild<QToolButton*>(QStringLiteral("StatusBarTopPanel14"));
    ASSERT_NE(blinds, nullptr);
    EXPECT_EQ(blinds->text(), QStringLiteral(" Show Blinds  "));
    // Starts from another layer, so that the inset button seen below is the result of the click.
    form.model().statusBarTop().showViewLayer(ViewConstruction);
    blinds->click();
    EXPECT_EQ(state.viewMode, 1);
    EXPECT_TRUE(blinds->isChecked());   // inset while its layer is shown
    EXPECT_FALSE(bar->findChild<QToolButton*>(QStringLiteral("StatusBarTopPanel13"))->isChecked());

    auto* undo = bar->findChild<QToolButton*>(QStringLiteral("StatusBarTopPanel10"));
    undo->click();
    EXPECT_FALSE(undo->isChecked());   // raised again after the bar's click
}

TEST(MainFormLateWindows, PeersHandedInAfterTheWindowExists)
{
    PlainShellState state;
    state.curOfferId = state.curModulId = 1;
    Main_form form(MainFormPeers{&state}, CommonServices());
    Recorder rec;
    // The form was built with the state alone. The click below must reach the peers set here, not
    // a copy taken at construction.
    form.model().setPeers(peersOf(state, rec));
    form.statusBarTop()->findChild<QToolButton*>(QStringLiteral("StatusBarTopPanel10"))->click();
    form.SetMainMenuEnable();
    EXPECT_EQ(rec.commands(), QStringList({"Working_Undo", "setTollsIcons", "ToolsHideIcons(Std A)"}));
}

TEST_F(MainFormWindow, PlacementInPixels)
{
    // Positions are stored in twips, 15 to a pixel here: 1500 gives x 100, and 9000 by 7500 gives
    // 600 by 500.
    svc.status.values = {{"VexlanLeft", "1500"}, {"VexlanTop", "-30"}, {"VexlanHeight", "7500"},
                         {"VexlanWidth", "9000"}, {"VexlanWinState", "2"}};
    form.LoadMainPlacement();
    EXPECT_EQ(form.pos(), QPoint(100, 0));   // top below 0 becomes 1 twip
    EXPECT_EQ(form.size(), QSize(600, 500));
    EXPECT_FALSE(form.isMaximized());

    // Numbers no window can have are held within bounds, and on the screen.
    svc.status.values = {{"VexlanLeft", "1e300"}, {"VexlanWidth", "1e300"}, {"VexlanHeight", "0"}};
    form.LoadMainPlacement();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(form.geometry()));
    EXPECT_GT(form.width(), 0);
    EXPECT_GT(form.height(), 0);

    svc.status.values = {{"VexlanLeft", "1500"}, {"VexlanTop", "0"}, {"VexlanHeight", "7500"}, {"VexlanWidth", "9000"}};
    form.LoadMainPlacement();
    // Emptied so that the values checked below can only come from the save, which turns pixels
    // back into twips: 100 * 15 = 1500.
    svc.status.values.clear();
    form.SaveMainPlacement();
    EXPECT_EQ(svc.status.values.value("VexlanLeft"), "1500");
    EXPECT_EQ(svc.status.values.value("VexlanWidth"), "9000");
    EXPECT_EQ(svc.status.values.value("VexlanHeight"), "7500");
    EXPECT_EQ(svc.status.values.value("VexlanWinState"), "0");
}

TEST_F(MainFormWindow, ShownWindowIsNotBlank)
{
    // The highest message number in the menu is 153, so 160 rows leave no numbered caption empty
    // in the picture.
    for (int n = 1; n <= 160; ++n)
        svc.lang.texts.insert(n, QStringLiteral("Menu %1").arg(n));
    form.SetMenuCaptions();
    form.SetMainMenuEnable();
    form.model().statusBarTop().showViewLayer(ViewConstruction);
    form.resize(1024, 640);
    form.show();
    // Lets pending layout and paint events run before positions are measured.
    QApplication::processEvents();

    EXPECT_EQ(form.size(), QSize(1024, 640));
    auto* info = form.statusBarTop()->findChild<QToolButton*>(QStringLiteral("StatusBarTopPanel16"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    // The panel's corner is mapped into form coordinates first, because its own geometry is
    // relative to its parent. The whole button must fit, not just its corner.
    EXPECT_TRUE(form.rect().contains(QRect(info->mapTo(&form, QPoint(0, 0)), info->size())));

    const QImage img = form.grab().toImage();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // VX_KEEP_SHOTS names a folder where the picture is kept for a look.
    const QString keep = qEnvironmentVariable("VX_KEEP_SHOTS");
    // The temporary folder is removed when dir goes out of scope, so the picture outlasts the test
    // only in the named folder.
    const QString png = QDir(keep.isEmpty() ? dir.path() : keep).filePath(QStringLiteral("Main_form.png"));
    ASSERT_TRUE(img.save(png));
    const QImage back(png);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), img.size());

    // Menus, panel texts and the workspace give many colours; a blank grab one.
    QSet<QRgb> colours;
    // Every second pixel in both directions is enough to count colours and reads a quarter of the
    // picture.
    for (int y = 0; y < back.height(); y += 2)
        for (int x = 0; x < back.width(); x += 2)
            colours.insert(back.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    // The menu bar row and the workspace differ.
    EXPECT_NE(back.pixel(back.width() / 2, back.height() / 2), back.pixel(back.width() - 5, 5));
}
