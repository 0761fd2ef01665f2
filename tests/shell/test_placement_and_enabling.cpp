/*
 * Checks two parts of the main form's model against in-memory fakes: how the window's place is
 * loaded from and saved to the status store, and how SetMainMenuEnable switches menu items and the
 * tool palette. The placement tests fill a string map, call the load or save function and compare
 * the result or the map. The menu tests change the shared state or recorder after the model is
 * built, call SetMainMenuEnable and read the effect back from the menu or from the recorded calls.
 */
#include "shell/main_form_model.h"
#include "shell_fakes.h"

#include <gtest/gtest.h>

using namespace vx::shell;
using namespace vx::shell::test;

// ---- placement ----

struct PlacementCase {
    const char* what;
    QMap<QString, QString> stored;
    // The windowState in here is not compared; the loop expects WindowNormal for every row.
    MainPlacement expected;
};

TEST(MainPlacement, LoadTable)
{
    // Height comes before width, so place(300, 450, 7000, 8000) is 7000 high and 8000 wide.
    auto place = [](double l, double t, double h, double w) {
        MainPlacement p;
        p.left = l;
        p.top = t;
        p.height = h;
        p.width = w;
        return p;
    };
    const QMap<QString, QString> somewhere = {{"VexlanLeft", "300"}, {"VexlanTop", "450"},
                                              {"VexlanHeight", "7000"}, {"VexlanWidth", "8000"}};
    // insert replaces an existing key and adds a new one: VexlanLeft overwrites the 300, while
    // VexlanWinState becomes a fifth entry.
    auto with = [&](const char* key, const char* value) {
        QMap<QString, QString> m = somewhere;
        m.insert(QString::fromLatin1(key), QString::fromLatin1(value));
        return m;
    };
    // A negative coordinate falls back to 1 on its own axis only, and 0 is kept. State 1 drops the
    // whole stored place for the defaults, also when it is reached by rounding "1,4"; states 2 and
    // 99999 keep the place.
    const PlacementCase cases[] = {
        {"first start", {}, place(1, 1, 9500, 11500)},
        {"stored place, normal", with("VexlanWinState", "0"), place(300, 450, 7000, 8000)},
        {"left -2000", with("VexlanLeft", "-2000"), place(1, 450, 7000, 8000)},
        {"top -1", with("VexlanTop", "-1"), place(300, 1, 7000, 8000)},
        {"left 0 stays", with("VexlanLeft", "0"), place(0, 450, 7000, 8000)},
        {"closed minimised", with("VexlanWinState", "1"), place(1, 1, 9500, 11500)},
        {"closed maximised", with("VexlanWinState", "2"), place(300, 450, 7000, 8000)},
        {"comma decimals", with("VexlanWidth", "8000,5"), place(300, 450, 7000, 8000.5)},
        {"state 1,4 rounds to 1", with("VexlanWinState", "1,4"), place(1, 1, 9500, 11500)},
        {"state beyond 16 bits", with("VexlanWinState", "99999"), place(300, 450, 7000, 8000)},
    };
    for (const PlacementCase& c : cases) {
        Services svc;
        svc.status.values = c.stored;
        const MainPlacement p = LoadMainPlacement(svc.make());
        EXPECT_DOUBLE_EQ(p.left, c.expected.left) << c.what;
        EXPECT_DOUBLE_EQ(p.top, c.expected.top) << c.what;
        EXPECT_DOUBLE_EQ(p.height, c.expected.height) << c.what;
        EXPECT_DOUBLE_EQ(p.width, c.expected.width) << c.what;
        EXPECT_EQ(p.windowState, int(WindowNormal)) << c.what;
    }
}

TEST(MainPlacement, FirstStartWritesTheDefaultsBack)
{
    Services svc;
    LoadMainPlacement(svc.make());
    const QMap<QString, QString> expected = {{"VexlanLeft", "1"}, {"VexlanTop", "1"}, {"VexlanHeight", "9500"},
                                             {"VexlanWidth", "11500"}, {"VexlanWinState", "0"}};
    // Comparing the whole map also catches a missing or an extra key.
    EXPECT_EQ(svc.status.values, expected);
}

TEST(MainPlacement, SaveStoresTheMomentsValuesAndReadsBack)
{
    Services svc;
    MainPlacement p;
    p.left = 1500;
    p.top = 750;
    p.height = 6000.5;
    p.width = 9000;
    p.windowState = WindowMaximized;
    SaveMainPlacement(svc.make(), p);
    EXPECT_EQ(svc.status.values.value("VexlanLeft"), "1500");
    // Written with a point; loading accepts this as well as the comma form in the table above.
    EXPECT_EQ(svc.status.values.value("VexlanHeight"), "6000.5");
    EXPECT_EQ(svc.status.values.value("VexlanWinState"), "2");

    const MainPlacement back = LoadMainPlacement(svc.make());
    EXPECT_DOUBLE_EQ(back.left, 1500);
    EXPECT_DOUBLE_EQ(back.top, 750);
    EXPECT_DOUBLE_EQ(back.height, 6000.5);
    EXPECT_DOUBLE_EQ(back.width, 9000);
    // The state is stored as 2 but comes back normal, so only the position and size survive the
    // round trip.
    EXPECT_EQ(back.windowState, int(WindowNormal));
}

TEST(MainPlacement, AFailingStepIsSkipped)
{
    Services svc;
    svc.status.values = {{"VexlanLeft", "300"}, {"VexlanTop", "450"}, {"VexlanHeight", "7000"}, {"VexlanWidth", "8000"}};
    CommonServices s = svc.make();
    // Keeps the original getter, because the replacement below still needs it for the other keys;
    // calling through s there would reach the replacement itself.
    auto get = s.getStatusSetting;
    s.getStatusSetting = [get](const QString& k, const QVariant& d) -> QVariant {
        if (k == QLatin1String("VexlanTop"))
            throw std::runtime_error("store refused");
        return get(k, d);
    };
    const MainPlacement p = LoadMainPlacement(s);
    EXPECT_DOUBLE_EQ(p.left, 300);
    EXPECT_DOUBLE_EQ(p.top, 1);   // the design default stays
    EXPECT_DOUBLE_EQ(p.width, 8000);
}

// ---- menu enabling ----

class MenuEnabling : public ::testing::Test {
protected:
    PlainShellState state;
    Recorder rec;
    Services svc;
    // Must stay the last member: it is built from state, rec and svc, and members are initialised
    // in order of declaration.
    MainFormModel model{peersOf(state, rec), svc.make()};

    // The item is dereferenced unchecked, so the name has to exist in the menu.
    bool enabled(const QString& name) const { return model.menu().item(name)->enabled; }
};

TEST_F(MenuEnabling, NoModuleDisablesTheTableButSaveOfferAs)
{
    const QString saveAs = QStringLiteral("mnu_Oferta_SaveAs");
    // Both starting values are tried, since one alone could not tell "left as it was" from "set to
    // that value".
    for (bool saveAsBefore : {true, false}) {
        model.menu().setEnabled(saveAs, saveAsBefore);
        model.SetMainMenuEnable();
        for (const QString& n : moduleMenuItems()) {
            if (n != saveAs) {
                EXPECT_FALSE(enabled(n)) << n.toStdString();
            }
        }
        EXPECT_EQ(enabled(saveAs), saveAsBefore);
    }
    // Commands that need no module are not touched.
    for (const char* n : {"mnu_New_Modul", "mnu_Modul_Open", "mnu_Modul_Prototype", "Generate2",
                          "mnu_offer_printOferPrice", "mnu_offer_copmare", "mnu_Modul_print", "mnuGen"})
        EXPECT_TRUE(enabled(QString::fromLatin1(n))) << n;
}

TEST_F(MenuEnabling, AnOpenModuleEnablesTheWholeTable)
{
    // Starts from a disabled table, so the first row shows a real change to enabled.
    model.SetMainMenuEnable();   // none open first
    struct Ids { qint32 offer, modul; bool open; };
    // A module counts as open only when both ids are above zero: {1, 0}, {0, 3} and {-1, 5} all
    // disable the table.
    for (const Ids& ids : {Ids{1, 1, true}, Ids{1, 0, false}, Ids{0, 3, false}, Ids{-1, 5, false}, Ids{12, 7, true}}) {
        state.curOfferId = ids.offer;
        state.curModulId = ids.modul;
        model.SetMainMenuEnable();
        for (const QString& n : moduleMenuItems()) {
            // Without a module this item keeps its last value: after {1, 1} it is still enabled
            // during {1, 0}, so expecting false would fail.
            if (!ids.open && n == QLatin1String("mnu_Oferta_SaveAs"))
                continue;
            EXPECT_EQ(enabled(n), ids.open) << n.toStdString() << " offer " << ids.offer << " module " << ids.modul;
        }
    }
    // Untouched by the enabling: an item another command disabled stays so.
    model.menu().setEnabled(QStringLiteral("mnu_New_Modul"), false);
    // The ids are still 12 and 7 here, so this call runs the enabling branch.
    model.SetMainMenuEnable();
    EXPECT_FALSE(enabled(QStringLiteral("mnu_New_Modul")));
}

TEST_F(MenuEnabling, PaletteAndToolFilter)
{
    struct Case { int tab; int view; bool filter; };
    // The filter step is expected only with tab 0 and view 0 together; the icon step runs in all
    // five rows.
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{2, 0, false}, Case{0, 1, false}, Case{0, 2, false}}) {
        rec.calls.clear();
        rec.tab = c.tab;
        state.viewMode = c.view;
        model.SetMainMenuEnable();
        QStringList expected = {QStringLiteral("setTollsIcons")};
        if (c.filter)
            expected << QStringLiteral("ToolsHideIcons(Std A)");
        // The list comparison fixes the order too: icons first, then the filter.
        EXPECT_EQ(rec.calls, expected) << "tab " << c.tab << " view " << c.view;
    }
}

TEST_F(MenuEnabling, AFailingStepDoesNotStopTheNext)
{
    rec.failOn = QStringLiteral("setTollsIcons");
    state.curOfferId = state.curModulId = 2;
    // Disabled beforehand so that the enabled state checked below can only come from the call.
    model.menu().setEnabled(QStringLiteral("mnu_Modul_Save"), false);
    model.SetMainMenuEnable();
    // The failing step is still recorded, and the filter step after it runs.
    EXPECT_EQ(rec.calls, QStringList({"setTollsIcons", "ToolsHideIcons(Std A)"}));
    EXPECT_TRUE(enabled(QStringLiteral("mnu_Modul_Save")));
    EXPECT_TRUE(svc.log.isEmpty());   // silently
}

TEST(MenuEnablingWithoutWindows, MenusStillFollowTheModule)
{
    // The palette and the options panel do not exist yet: their steps are skipped.
    PlainShellState state;
    state.curOfferId = state.curModulId = 1;
    // Only the state is supplied; the other peers and the services keep their defaults.
    MainFormModel model(MainFormPeers{&state}, CommonServices());
    model.menu().setEnabled(QStringLiteral("mnuDXF_Export"), false);
    model.SetMainMenuEnable();
    EXPECT_TRUE(model.menu().item(QStringLiteral("mnuDXF_Export"))->enabled);
}
