// The options panel's state without its window, over a demo catalogue with
// a few rows of each case added.

#include "standards/qstring_print.h"
#include "standards/options_panel.h"

#include "common/key_value_text.h"
#include "database/demo_catalogue.h"
#include "drawing/drawing_catalogue.h"
#include "platform/db/database.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

using namespace vx::standards;
using vx::model::Construction;
using vx::model::Element;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// ---- pure functions ----

struct StripCase {
    const char* opening;
    // Counts wings from one, with 0 for no mark: in "1;3" the value 2 marks the second cell.
    int marked;
    int wings;
    int width;
    std::vector<PictogramCell> cells;
};

// Each wing takes 20 units and the strip adds 2, so two wings give a width of 42. Cells start at
// 0, 20 and 40, and a cell holds its position, its picture number and its mark.
TEST(DrawString, CellsPicturesAndWidth)
{
    // Blanks around a code are ignored, and a semicolon at the end adds no cell, while an empty
    // code between two others keeps its place with picture 16. In the last row the third cell
    // starts at 40, inside the width of 42, and stays; the fourth would start at 60 and is
    // dropped.
    const StripCase cases[] = {
        {"1;3", 0, 2, 42, {{0, 2, 1, false}, {20, 2, 3, false}}},
        {" 1 ; 3 ", 0, 2, 42, {{0, 2, 1, false}, {20, 2, 3, false}}},
        {"16", 0, 1, 22, {{0, 2, 16, false}}},
        {"5", 1, 1, 22, {{0, 2, 5, true}}},
        {"1;3", 2, 2, 42, {{0, 2, 1, false}, {20, 2, 3, true}}},
        {"1;3;", 0, 2, 42, {{0, 2, 1, false}, {20, 2, 3, false}}},
        // Empty or unknown codes draw the frame alone instead of failing.
        {"", 0, 1, 22, {{0, 2, 16, false}}},
        {"1;;3", 0, 3, 62, {{0, 2, 1, false}, {20, 2, 16, false}, {40, 2, 3, false}}},
        {"0;17;x", 0, 3, 62, {{0, 2, 16, false}, {20, 2, 16, false}, {40, 2, 16, false}}},
        // Cells that start beyond the strip's width are cut off.
        {"1;3;5;7", 0, 2, 42, {{0, 2, 1, false}, {20, 2, 3, false}, {40, 2, 5, false}}},
    };
    for (const StripCase& c : cases) {
        const PictogramStrip s = DrawString(QString::fromLatin1(c.opening), c.marked, c.wings);
        EXPECT_EQ(s.width, c.width) << c.opening;
        EXPECT_EQ(s.cells, c.cells) << c.opening;
    }
}

TEST(ToolsHideIcons, ElementToolsFollowTheStandardsTags)
{
    // The tools depend on the opening tags found in this text. Small letters and closing tags do
    // not count, so "Lower" and "Closing" enable nothing.
    const std::map<QString, QString> standards = {
        {"Beams", "<B20>x</B20>"},    {"WinDoor", "<B1>..</B1><B4>..</B4>"}, {"Lower", "<b1></b1>"},
        {"Closing", "</B1></B5>"},    {"All", "<B0><B1><B2><B4><B5><B7><B20>"},
    };
    // Answers with no value for an unknown name. That differs from an empty text, but both must
    // end with no element tool enabled.
    auto corrections = [&](const QString& name) -> std::optional<QString> {
        auto it = standards.find(name);
        return it == standards.end() ? std::nullopt : std::optional<QString>(it->second);
    };
    const QList<int> beams = {1, 2, 3, 4, 19, 20, 21, 22};
    struct Case {
        int view, tab;
        const char* name;
        bool change;
        QList<int> enabled;
    };
    // The standard matters in view 0 with tab 0 alone. Tabs 1 and 2 enable the full set even
    // without a standard, and views 1 and 2 report no change, so their empty list must not be read
    // as "disable the tools".
    const Case cases[] = {
        {0, 0, "Beams", true, beams},
        {0, 0, "WinDoor", true, {5, 7}},
        {0, 0, "Lower", true, {}},
        {0, 0, "Closing", true, {}},
        {0, 0, "All", true, elementToolCodes()},
        {0, 0, "", true, {}},
        {0, 0, "  ", true, {}},
        {0, 0, "Missing", true, {}},
        {0, 1, "Beams", true, elementToolCodes()},
        {0, 2, "", true, elementToolCodes()},
        {1, 0, "All", false, {}},
        {2, 1, "All", false, {}},
    };
    for (const Case& c : cases) {
        const ToolsChange t = ToolsHideIcons(c.view, c.tab, QString::fromLatin1(c.name), corrections);
        EXPECT_EQ(t.change, c.change) << c.name << " " << c.view << " " << c.tab;
        EXPECT_EQ(t.enabled, c.enabled) << c.name << " " << c.view << " " << c.tab;
    }
}

// ---- add-on list ----

Element box(int32_t id, int16_t typ, int16_t sub, double x1, double y1, double x2, double y2, QString exNodes = {})
{
    Element e;
    e.Id = id;
    e.Typ = typ;
    e.subtyp = sub;
    // The up corner is the smaller one in these tests, so width and height are the down corner
    // minus the up corner.
    e.Real_x_up = x1, e.Real_y_up = y1, e.Real_x_down = x2, e.Real_y_down = y2;
    e.exNodes = std::move(exNodes);
    return e;
}

// Builds a key text by setting one pair after another on an empty text, in the form that Variables
// and exNodes hold.
QString keys(std::initializer_list<std::pair<const char*, const char*>> kv)
{
    QString t;
    for (const auto& [k, v] : kv)
        t = vx::common::VarSet(QString::fromLatin1(k), QString::fromLatin1(v), t);
    return t;
}

TEST(AddOnList, RollerScreensOfWings)
{
    Construction c;
    c.put(box(2, 0, 0, 0, 0, 2000, 1500));  // a frame: never listed
    // The first two corrections go to the height and the last two to the width. This wing measures
    // 800 x 1200, so "10;0;5;5" gives 800 + 5 + 5 = 810 and 1200 + 10 + 0 = 1210.
    c.put(box(3, 0, 1, 100, 200, 900, 1400,
              keys({{"Mosquito00", "MN1"}, {"Mosquito00AccColor", "white"}, {"Mosquito00CrC", "10;0;5;5"}})));
    // A net name of blanks counts as no net, so wing 4 has no entry.
    c.put(box(4, 0, 1, 0, 0, 500, 500, keys({{"Mosquito00", "   "}})));
    c.put(box(5, 0, 2, 0, 0, 500.5, 700, keys({{"Mosquito00", "MN2"}})));
    // Closed by the brother's down corner; a brother at 0 or missing keeps the wing's own box.
    c.put(box(6, 0, 2, 100, 100, 600, 900, keys({{"Mosquito00", "MN3"}, {"Mosquito00Max", "7"}})));
    c.put(box(7, 0, 3, 600, 100, 1100, 950));
    c.put(box(8, 0, 2, 100, 100, 600, 900, keys({{"Mosquito00", "MN4"}, {"Mosquito00Max", "9"}})));
    c.put(box(9, 0, 3, 0, 0, 0, 900));
    c.put(box(10, 0, 2, 100, 100, 600, 900, keys({{"Mosquito00", "MN5"}, {"Mosquito00Max", "99"}})));
    vx::model::EngineLog log;
    // An entry holds its key, the text shown and the element's Id. An accessory colour is put in
    // brackets after the name, as in "MN1(white)".
    const std::vector<AddOnEntry> expected = {
        {"Mosquito3", "MN1(white) - 810 x 1210", "3"},
        {"Mosquito5", "MN2 - 500 x 700", "5"},  // 500.5 rounds half to even
        {"Mosquito6", "MN3 - 1000 x 850", "6"},
        {"Mosquito8", "MN4 - 500 x 800", "8"},
        {"Mosquito10", "MN5 - 500 x 800", "10"},
    };
    EXPECT_EQ(addOnEntries(c, 2, log), expected);
    // View 0 lists nothing, and view 1 looks for blinds, of which this construction has none.
    EXPECT_TRUE(addOnEntries(c, 0, log).empty());
    EXPECT_TRUE(addOnEntries(c, 1, log).empty());
    EXPECT_EQ(log.ErrorCount, 0);
}

TEST(AddOnList, BlindsOnceAtTheirFirstCell)
{
    Construction c;
    // Both cells carry the same blind and the same selection "(3)(4)". Cell 3 comes first in it
    // and gets the entry, which spans both cells: 1200 x 1000. Cell 4 adds nothing.
    const QString blind = keys({{"BlindS00", "RB-37"}, {"BlindS00SelStr", "(3)(4)"}, {"BlindS00CrC", "0;0;0;0"}});
    c.put(box(3, 10, 12, 0, 0, 600, 1000, blind));
    c.put(box(4, 10, 12, 600, 0, 1200, 1000, blind));
    // Cell 5 does not take a blind whose selection begins with (55).
    c.put(box(5, 10, 12, 0, 1000, 600, 1500, keys({{"BlindS00", "RB-X"}, {"BlindS00SelStr", "(55)(5)"}})));
    c.put(box(55, 10, 12, 0, 1500, 600, 2000,
              keys({{"BlindS00", "RB-MIN"}, {"BlindS00AccColor", "Gold"}, {"BlindS00SelStr", "(55)"},
                    {"BlindS00CrC", "10;5;2,5;2.5"}})));
    vx::model::EngineLog log;
    // For cell 55 the height is 500 + 10 + 5 = 515. The width is taken between edges rounded one
    // by one, 602 - (-2) = 604, not from 600 + 2.5 + 2.5 = 605. The comma in "2,5" is read as a
    // decimal point.
    const std::vector<AddOnEntry> expected = {
        {"Blinds3", "RB-37 - 1200 x 1000", "3"},
        {"Blinds55", "RB-MIN(Gold) - 604 x 515", "55"},  // 2.5 each side: -2.5 -> -2, 602.5 -> 602
    };
    EXPECT_EQ(addOnEntries(c, 1, log), expected);
}

TEST(AddOnList, MalformedCorrectionsCountZeroAndTheListGoesOn)
{
    Construction c;
    // The x counts as 0 and so does the fourth value, which is not given: the height becomes 1200
    // + 10 and the width 800 + 5.
    c.put(box(3, 0, 1, 0, 0, 800, 1200, keys({{"Mosquito00", "MN1"}, {"Mosquito00CrC", "10;x;5"}})));
    c.put(box(4, 0, 1, 0, 0, 500, 600, keys({{"Mosquito00", "MN2"}, {"Mosquito00CrC", "1;1;1;1"}})));
    QStringList lines;
    vx::model::EngineLog log([&](const vx::model::LogLine& l) { lines << l.text; });
    const std::vector<AddOnEntry> expected = {
        {"Mosquito3", "MN1 - 805 x 1210", "3"},
        {"Mosquito4", "MN2 - 502 x 602", "4"},
    };
    EXPECT_EQ(addOnEntries(c, 2, log), expected);
    // One line for the wing with the unreadable value. The wing after it is still listed, with its
    // own corrections applied.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Error InitTreeViewAddElem"))) << lines[0].toStdString();
}

// ---- layout ----

TEST(PanelLayout, ModesViewsAndTheKitComment)
{
    // The arguments are the window height, the view, the mode and whether the kit comment is
    // shown. A height of 0 gives the height of 8329.
    const PanelLayout first = panelLayout(0, 0, 0, false);
    EXPECT_EQ(first.width, 2800);
    EXPECT_EQ(first.height, 8329);
    EXPECT_EQ(first.Frame2m.top, 830);
    EXPECT_EQ(first.ModeTab.left, 30);
    // Controls of another view are moved to 3000, to the right of the panel's width of 2800,
    // instead of being hidden by a flag.
    EXPECT_EQ(first.FrameBlinds.left, 3000);
    EXPECT_EQ(first.TreeViewAddElem, (PanelRect{3000, 1200, 2595, 1950}));

    // Mode 2: the tab control grows and the hardware frame is 630 shorter.
    const PanelLayout profiles = panelLayout(9000, 0, 2, false);
    const PanelLayout standard = panelLayout(9000, 0, 0, false);
    EXPECT_EQ(profiles.Frame2m.top, 1430);
    EXPECT_EQ(profiles.ModeTab.height, 1380);
    EXPECT_EQ(standard.FrameObkov.height - profiles.FrameObkov.height, 630);
    // A taller window gives all extra height to the hardware frame and its list.
    EXPECT_EQ(standard.FrameObkov.height - first.FrameObkov.height, 9000 - 8329);
    EXPECT_EQ(standard.DBGrid1.height - first.DBGrid1.height, 9000 - 8329);

    // Showing the comment takes its height from the kit list and moves the toggle up.
    const PanelLayout shown = panelLayout(9000, 0, 0, true);
    EXPECT_EQ(standard.DBGrid1.height - shown.DBGrid1.height, 645);
    EXPECT_EQ(standard.toggleTop - shown.toggleTop, 645);
    EXPECT_EQ(standard.separatorY - shown.separatorY, 645);

    // An add-on view has a height of its own, 3500, whatever the window height given. Its frame
    // and the list move to 30, and the controls of the kit view take their place at 3000.
    const PanelLayout blinds = panelLayout(9000, 1, 0, false);
    EXPECT_EQ(blinds.height, 3500);
    EXPECT_EQ(blinds.FrameBlinds.left, 30);
    EXPECT_EQ(blinds.FrameBlinds.top, 30);
    EXPECT_EQ(blinds.FrameMosquito.left, 3000);
    EXPECT_EQ(blinds.TreeViewAddElem.left, 30);
    EXPECT_EQ(blinds.TreeViewAddElem.top, 1050);
    EXPECT_EQ(blinds.ModeTab.left, 3000);
    EXPECT_EQ(blinds.Frame2m.left, 3000);
    const PanelLayout nets = panelLayout(9000, 2, 0, false);
    EXPECT_EQ(nets.FrameMosquito.left, 30);
    EXPECT_EQ(nets.FrameMosquito.top, 30);
    EXPECT_EQ(nets.FrameBlinds.left, 3000);
}

// ---- the panel over a catalogue ----

struct Catalogue {
    // Declared before the databases, so it is destroyed after them: both are released before the
    // folder they lie in goes.
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> db;
    std::unique_ptr<vx::db::Database> glazing;
    Catalogue()
    {
        const QString path = folder.filePath(QStringLiteral("Catalog.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
        db = vx::db::Database::open(path);
        const QString gpath = folder.filePath(QStringLiteral("Glasses.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Glazing, gpath);
        glazing = vx::db::Database::open(gpath);
    }
    // Note the columns: the kit's name goes into Kit_Name, while the column called name holds its
    // group.
    void kit(const QString& name, const QString& group, const QString& variables, const QString& comment = {})
    {
        db->execute(QStringLiteral("INSERT INTO Kits (Kit_Name, name, comment, Variables) VALUES (?, ?, ?, ?)"),
                    {name, group, comment, variables});
    }
    // Adds one size row for a kit, from 0 up to lmax in length and 0 to 9999 in height. Colour
    // takes the price lines and accessories the text with the colour conditions; tests fill one of
    // the two.
    void cell(const QString& kit, int lmax, const QString& colour, const QString& accessories)
    {
        db->execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, Color, accessories) "
                                   "VALUES (?, 0, ?, 0, 9999, ?, ?)"),
                    {kit, lmax, colour, accessories});
    }
};

// Kit text for a simple kit. Each line ends with a line break, which the search by wing count
// relies on, as the kit G-last in the filter test shows.
QString simple(int wings, const char* opening = "1")
{
    return QStringLiteral("WngsCount=%1\r\nComposite_Flag=0\r\nOpeningString=%2\r\n").arg(wings).arg(QLatin1String(opening));
}

// A composite kit keeps its wing count under another key, WngsCountComposite, and names its parts
// in Primitive_List, divided by semicolons.
QString composite(int wings, const char* primitives)
{
    return QStringLiteral("WngsCountComposite=%1\r\nComposite_Flag=1\r\nPrimitive_List=%2\r\n")
        .arg(wings)
        .arg(QLatin1String(primitives));
}

struct Panel {
    // The order of the members matters. colours and model take pointers to the databases and the
    // log in their initialisers, and the hooks write to settings, lines and tools, so those are
    // declared first.
    Catalogue cat;
    std::map<QString, QVariant> settings;  // keys without letter case
    QStringList lines;
    vx::model::EngineLog log{[this](const vx::model::LogLine& l) { lines << l.text; }};
    std::vector<ToolsChange> tools;
    bool prototypeMenuHidden = false;
    vx::drawing::DrawingCatalogueDb colours{cat.db.get(), cat.glazing.get()};
    OptionsPanelModel model{cat.db.get(), cat.glazing.get(), log, hooks()};

    OptionsPanelHooks hooks()
    {
        OptionsPanelHooks h;
        h.getStatus = [this](const QString& k, const QVariant& def) {
            // emplace stores the default when the key is new and leaves a stored value alone. A
            // setting that was merely read is therefore present afterwards, which the first-start
            // test checks.
            auto [it, added] = settings.emplace(k.toLower(), def);
            return it->second;
        };
        h.saveStatus = [this](const QString& k, const QVariant& v) { settings[k.toLower()] = v; };
        h.langText = [](int id) { return QStringLiteral("T%1").arg(id); };
        h.applyTools = [this](const ToolsChange& t) { tools.push_back(t); };
        h.hidePrototypeMenu = [this](bool hidden) { prototypeMenuHidden = hidden; };
        return h;
    }
    Panel() { model.colours = &colours; }
    // Gives an invalid QVariant for a key that was never stored, and adds nothing, unlike the
    // getStatus hook.
    QVariant setting(const char* key) const
    {
        auto it = settings.find(QString::fromLatin1(key).toLower());
        return it == settings.end() ? QVariant() : it->second;
    }
    QStringList kitNames() const
    {
        QStringList out;
        for (const KitRow& k : model.kits)
            out << k.Kit_Name;
        return out;
    }
};

TEST(OptionsPanel, FirstStartPlacementAndUnload)
{
    Panel p;
    // With no settings stored, the panel takes its defaults: the prototype and profile tabs are
    // hidden and EvalPanelState starts at 1.
    p.model.Form_Load();
    EXPECT_EQ(p.model.left, 7600);
    EXPECT_EQ(p.model.top, 0);
    EXPECT_FALSE(p.model.KitCommentShown);
    EXPECT_FALSE(p.model.prototypeTabVisible);
    EXPECT_FALSE(p.model.profileTabVisible);
    EXPECT_TRUE(p.prototypeMenuHidden);
    EXPECT_EQ(p.model.EvalPanelState, 1);
    EXPECT_EQ(p.model.layout().width, 2800);
    EXPECT_EQ(p.model.layout().height, 8329);
    // The defaults are stored as read.
    EXPECT_EQ(p.setting("EvalObLeft").toInt(), 7600);
    EXPECT_EQ(p.setting("HidePrototype").toInt(), 1);

    // Must run before Form_Unload, because it sets BaseHeight. The stored height is the excess
    // over it, here 8329 - 4909 = 3420.
    p.model.restoreChoices();
    EXPECT_EQ(p.model.BaseHeight, 4909);
    EXPECT_EQ(p.setting("Selected mode").toInt(), 0);
    p.model.left = 120;
    p.model.toggleKitComment();
    p.model.Form_Unload();
    EXPECT_EQ(p.setting("EvalObLeft").toInt(), 120);
    EXPECT_EQ(p.setting("EvalMeMode").toInt(), 1);
    EXPECT_EQ(p.setting("EvalObdHeight").toInt(), 8329 - 4909);
    // Leaving in an add-on view: 3500 is not above 4909.
    p.model.setViewMode(1);
    p.model.ModeTab_Click();
    p.model.Form_Unload();
    EXPECT_EQ(p.setting("EvalObdHeight").toInt(), 0);

    // The next start comes back where the last one left.
    Panel q;
    q.settings = p.settings;
    // Tests that write to settings directly must use small letters, since the hooks look keys up
    // that way.
    q.settings[QStringLiteral("hideprototype")] = 0;
    // EvalPanelState is not kept between starts: whatever it held, Form_Load sets it back to 1.
    q.model.EvalPanelState = 7;
    q.model.Form_Load();
    EXPECT_EQ(q.model.left, 120);
    EXPECT_TRUE(q.model.KitCommentShown);
    EXPECT_TRUE(q.model.prototypeTabVisible);
    EXPECT_FALSE(q.prototypeMenuHidden);
    EXPECT_EQ(q.model.EvalPanelState, 1);
}

TEST(OptionsPanel, PlacementSettingsThatAreNoFittingNumber)
{
    // A stored text that is no number gives 0, one too large for an int stops at the limit, and
    // "120,6" is read with a decimal comma and rounded to 121.
    const std::pair<const char*, int> cases[] = {{"abc", 0}, {"1e30", std::numeric_limits<int>::max()},
                                                 {"-1e30", std::numeric_limits<int>::min()}, {"120,6", 121}};
    for (const auto& [stored, left] : cases) {
        Panel p;
        p.settings[QStringLiteral("evalobleft")] = QString::fromLatin1(stored);
        p.model.Form_Load();
        EXPECT_EQ(p.model.left, left) << stored;
    }
}

TEST(OptionsPanel, ModeSwitchButtonsToolsAndStoredMode)
{
    Panel p;
    p.model.Form_Load();
    // A standard is needed for the case with tab 0, where the tools follow its tags.
    p.model.DBCombo_Standart_Change(QStringLiteral("VX70 Door"));
    struct Case {
        int tab;
        bool all, add;
        const char* tip;
    };
    // Tab 0 comes last on purpose: the checks after the loop read the tools that its switch left
    // behind.
    const Case cases[] = {{2, true, false, "T11"}, {1, false, false, "T12"}, {0, true, true, "T13"}};
    for (const Case& c : cases) {
        // Cleared so that the size of 1 below proves that one mode switch applies the tools
        // exactly once.
        p.tools.clear();
        p.model.setModeTab(c.tab);
        p.model.ModeTab_Click();
        EXPECT_EQ(p.setting("Selected mode").toInt(), c.tab);
        EXPECT_EQ(p.model.All_CommandEnabled, c.all) << c.tab;
        EXPECT_EQ(p.model.Add_CommandEnabled, c.add) << c.tab;
        EXPECT_EQ(p.model.All_CommandToolTip, QString::fromLatin1(c.tip));
        EXPECT_EQ(p.model.edit().ModeTab, c.tab);
        ASSERT_EQ(p.tools.size(), 1u);
        if (c.tab != 0) {
            EXPECT_EQ(p.tools[0].enabled, elementToolCodes());
        }
    }
    // The door standard defines frames and doors only.
    const QList<int> door = p.tools[0].enabled;
    EXPECT_TRUE(door.contains(10));
    EXPECT_TRUE(door.contains(7));
    EXPECT_FALSE(door.contains(5));

    // Tool tips off: the mode switch clears them.
    p.model.showTooltips = false;
    p.model.ModeTab_Click();
    EXPECT_EQ(p.model.All_CommandToolTip, QString());

    // A blinds view leaves the palette alone in mode 0.
    p.tools.clear();
    p.model.setViewMode(1);
    p.model.ModeTab_Click();
    ASSERT_EQ(p.tools.size(), 1u);
    EXPECT_FALSE(p.tools[0].change);
}

TEST(OptionsPanel, ChoicesKeepTheirCommentsAndSettings)
{
    Panel p;
    p.cat.db->execute(QStringLiteral("INSERT INTO Standart (Name, comment, Corrections) VALUES (?, ?, ?)"),
                      {QStringLiteral("Three"), QStringLiteral("first\r\nsecond\r\nthird"), QStringLiteral("<B20>")});
    // The name is found although its letter case differs, and it is kept as typed. The tool tip
    // takes the first line of the comment after "T5: ", while StdAllComment keeps the three lines.
    p.model.DBCombo_Standart_Change(QStringLiteral("three"));
    EXPECT_EQ(p.model.StandartToolTip, QStringLiteral("T5: first"));
    EXPECT_EQ(p.setting("Standard comment").toString(), QStringLiteral("T5: first"));
    EXPECT_EQ(p.model.StdAllComment, QStringLiteral("first\r\nsecond\r\nthird"));
    EXPECT_EQ(p.setting("Standard All comment").toString(), p.model.StdAllComment);
    EXPECT_EQ(p.setting("Last standard").toString(), QStringLiteral("three"));
    EXPECT_EQ(p.model.edit().DBCombo_Standart, QStringLiteral("three"));
    ASSERT_FALSE(p.tools.empty());
    EXPECT_EQ(p.tools.back().enabled, (QList<int>{1, 2, 3, 4, 19, 20, 21, 22}));

    // A text that names no row: the prefix alone, stored anyway, the tools off.
    p.model.DBCombo_Standart_Change(QString());
    EXPECT_EQ(p.model.StandartToolTip, QStringLiteral("T5: "));
    EXPECT_EQ(p.model.StdAllComment, QString());
    EXPECT_TRUE(p.tools.back().enabled.isEmpty());
    // A name that is not in the table is still stored as the last choice. Whether it is used again
    // is decided at the next start, in restoreChoices.
    p.model.DBCombo_Frame_Change(QStringLiteral("GONE"));
    EXPECT_EQ(p.model.FrameToolTip, QStringLiteral("T7: "));
    EXPECT_EQ(p.setting("Last frame").toString(), QStringLiteral("GONE"));

    // A beam chosen before comes back although the start-up reads "Last Beam".
    p.model.DBCombo_Beam_Change(QStringLiteral("VM7201"));
    EXPECT_EQ(p.setting("Last beam").toString(), QStringLiteral("VM7201"));
    Panel q;
    q.settings = p.settings;
    q.model.restoreChoices();
    EXPECT_EQ(q.model.edit().DBCombo_Beam, QStringLiteral("VM7201"));

    // The glass pack's fill colour on its button, and back to the button face.
    p.cat.glazing->execute(QStringLiteral("UPDATE gl_packed SET Variables = ? WHERE rowid = (SELECT MIN(rowid) FROM gl_packed)"),
                           {QStringLiteral("Fill_color=255\r\n")});
    // Picks the row with the lowest rowid, the same one the UPDATE above has just given a colour.
    const QString pack = p.cat.glazing->scalar(QStringLiteral("SELECT id FROM gl_packed ORDER BY rowid LIMIT 1")).toString();
    p.model.DBCombo_Glazing_Change(pack);
    EXPECT_EQ(p.model.Command_glazingColour, std::optional<int32_t>(255));
    EXPECT_EQ(p.setting("Last glazing").toString(), pack);
    p.model.DBCombo_Glazing_Change(QStringLiteral("NOPACK"));
    // No value means the normal button face. An unknown pack also leaves its tool tip empty, where
    // an unknown standard or frame keeps the bare prefix.
    EXPECT_FALSE(p.model.Command_glazingColour.has_value());
    EXPECT_EQ(p.model.GlazingToolTip, QString());
    EXPECT_TRUE(p.lines.isEmpty()) << p.lines.join(QLatin1Char('|')).toStdString();
}

// A kept choice that its list no longer holds (deleted from the catalogue
// since) is not restored: the box could not show it, yet new elements would
// take it. Without the database nothing is decided and the choices stay.
TEST(OptionsPanel, TheStartUpDropsAChoiceItsListNoLongerHolds)
{
    Panel p;
    const QString pack = p.cat.glazing->scalar(QStringLiteral("SELECT id FROM gl_packed ORDER BY rowid LIMIT 1")).toString();
    struct Case {
        const char* key;
        // A pointer to a member, so one loop can check a different box of the edit context for
        // each row.
        QString vx::model::EditContext::*box;
        QString listed;
    };
    const Case cases[] = {
        {"Last standard", &vx::model::EditContext::DBCombo_Standart, QStringLiteral("VX70 Window")},
        {"Last frame", &vx::model::EditContext::DBCombo_Frame, QStringLiteral("VF7001")},
        {"Last wing", &vx::model::EditContext::DBCombo_Wing, QStringLiteral("VW7101")},
        {"Last beam", &vx::model::EditContext::DBCombo_Beam, QStringLiteral("VM7201")},
        {"Last glazing", &vx::model::EditContext::DBCombo_Glazing, pack},
    };
    for (const Case& c : cases) {
        Panel listed;
        // Stored in small letters to show that the list is searched without regard to case. The
        // choice comes back as stored, not in the spelling of the table.
        listed.settings[QString::fromLatin1(c.key).toLower()] = c.listed.toLower();  // letter case aside
        listed.model.restoreChoices();
        EXPECT_EQ(listed.model.edit().*c.box, c.listed.toLower()) << c.key;

        Panel gone;
        gone.settings[QString::fromLatin1(c.key).toLower()] = QStringLiteral("GONE-1");
        gone.model.restoreChoices();
        // The choice is emptied in the edit context and in the setting as well, so the next start
        // does not meet it again.
        EXPECT_EQ(gone.model.edit().*c.box, QString()) << c.key;
        EXPECT_EQ(gone.setting(c.key).toString(), QString()) << c.key;

        Panel closed;
        // With no database there is no list to check against, so the stored name is taken as it
        // is.
        closed.model.setDatabases(nullptr, nullptr);
        closed.settings[QString::fromLatin1(c.key).toLower()] = QStringLiteral("GONE-1");
        closed.model.restoreChoices();
        EXPECT_EQ(closed.model.edit().*c.box, QStringLiteral("GONE-1")) << c.key;
    }
}

TEST(OptionsPanel, ColourTypeColourAndTheApplyButton)
{
    Panel p;
    p.model.Form_Load();
    // The empty item first, then the rows (in the table's own order).
    QStringList types = p.model.ComTypeColorItems;
    ASSERT_FALSE(types.isEmpty());
    // The empty item is taken off before sorting, because its first place is part of the check
    // while the order of the rows is not.
    EXPECT_EQ(types.takeFirst(), QString());
    types.sort();
    EXPECT_EQ(types, (QStringList{"FOIL", "WHITE"}));
    EXPECT_EQ(p.model.Color_DescrItems.first(), QString());
    EXPECT_TRUE(p.model.Color_DescrItems.contains(QStringLiteral("Anthracite")));
    EXPECT_EQ(p.model.ComboSillItems, (QStringList{QString(), "SL-150", "SL-225", "SL-OWN"}));
    EXPECT_EQ(p.model.ComboBlindsItems.first(), QString());

    struct Case {
        const char* type;
        const char* colour;
        int32_t button;
        const char* keptColour;
    };
    // The rows run on one panel, the type set before the colour. Without a type the colour is not
    // accepted at all. With a type, an unknown colour such as "NoSuch" is kept, but the button
    // shows the same value as for no colour.
    const Case cases[] = {
        {"", "Anthracite", 16777215, ""},  // no type: the colour is emptied, the button white
        {"FOIL", "", 15790320, ""},
        {"FOIL", "NoSuch", 15790320, "NoSuch"},
        {"FOIL", "Anthracite", 4734008, "Anthracite"},
    };
    for (const Case& c : cases) {
        p.model.ComTypeColor_Change(QString::fromLatin1(c.type));
        p.model.Color_Descr_Change(QString::fromLatin1(c.colour));
        EXPECT_EQ(p.model.CommandApplyColorColour, c.button) << c.type << "/" << c.colour;
        EXPECT_EQ(p.model.choice().Color_Descr, QString::fromLatin1(c.keptColour));
    }
    p.model.ComTypeColor_Change(QStringLiteral("FOIL"));
    // The tool tip lists the colours that belong to the type, divided by blanks.
    EXPECT_EQ(p.model.ComTypeColorToolTip, QStringLiteral("GoldenOak Anthracite Walnut"));
    p.model.ComTypeColor_Change(QStringLiteral("GONE"));
    EXPECT_EQ(p.model.ComTypeColorToolTip, QString());
}

// The colour editor may change a colour while the panel is open: the button
// takes the colour as the table holds it at each choice, not as first read.
TEST(OptionsPanel, TheApplyButtonTakesAColourAsTheTableHoldsItNow)
{
    Panel p;
    p.model.Form_Load();
    p.model.ComTypeColor_Change(QStringLiteral("FOIL"));
    p.model.Color_Descr_Change(QStringLiteral("Anthracite"));
    ASSERT_EQ(p.model.CommandApplyColorColour, 4734008);
    p.cat.db->execute(QStringLiteral("UPDATE Colors SET Colors = ? WHERE id = ?"), {1644825, QStringLiteral("Anthracite")});
    // Goes to another colour and back, so that Anthracite is chosen anew and read from the table
    // again.
    p.model.Color_Descr_Change(QStringLiteral("Walnut"));
    p.model.Color_Descr_Change(QStringLiteral("Anthracite"));
    EXPECT_EQ(p.model.CommandApplyColorColour, 1644825);
    p.cat.db->execute(QStringLiteral("DELETE FROM Colors WHERE id = ?"), {QStringLiteral("Anthracite")});
    // Choosing the type alone also works out the button again. Anthracite is still the chosen
    // colour, but its row is gone.
    p.model.ComTypeColor_Change(QStringLiteral("FOIL"));
    EXPECT_EQ(p.model.CommandApplyColorColour, 15790320) << "a colour no longer in the table is light grey";
}

TEST(OptionsPanel, EmptyTablesLeaveTheEmptyItemAlone)
{
    Panel p;
    for (const char* t : {"ColorType", "Colors", "Sill", "Blinds", "Mosquito", "Kits"})
        p.cat.db->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    p.model.Form_Load();
    // The lists must hold the empty item even when their tables have no rows, and an empty table
    // is no error.
    for (const QStringList* items : {&p.model.ComTypeColorItems, &p.model.Color_DescrItems, &p.model.ComboSillItems,
                                     &p.model.ComboBlindsItems, &p.model.ComboMosquitoItems})
        EXPECT_EQ(*items, QStringList{QString()});
    EXPECT_TRUE(p.model.kits.empty());
    EXPECT_TRUE(p.lines.isEmpty());
}

// A catalogue window that added a row refills the box and keeps its choice;
// one that deleted the chosen row empties it: the apply button must not go
// on adding the row the list no longer holds.
TEST(OptionsPanel, ARefillKeepsTheBoxsChoiceWhileItListsIt)
{
    Panel p;
    p.model.Form_Load();
    struct Case {
        const char* table;
        // Points at the model's own list, so the checks after a refill see the new content.
        const QStringList* items;
        std::function<void(const QString&)> choose;
        std::function<QString()> chosen;
        std::function<void()> refill;
    };
    OptionsPanelModel& m = p.model;
    // The colour and its type are changed through methods and read back through choice(); the sill
    // is a plain member. The three functions in each row hide that difference from the loop.
    const Case cases[] = {
        {"Colors", &m.Color_DescrItems, [&](const QString& t) { m.Color_Descr_Change(t); },
         [&] { return m.choice().Color_Descr; }, [&] { m.FillColor_Descr(); }},
        {"ColorType", &m.ComTypeColorItems, [&](const QString& t) { m.ComTypeColor_Change(t); },
         [&] { return m.choice().ComTypeColor; }, [&] { m.FillColorType(); }},
        {"Sill", &m.ComboSillItems, [&](const QString& t) { m.ComboSill = t; }, [&] { return m.ComboSill; },
         [&] { m.FillSills(); }},
        {"Blinds", &m.ComboBlindsItems, [&](const QString& t) { m.ComboBlinds_Change(t); },
         [&] { return m.ComboBlinds; }, [&] { m.FillBlindS(); }},
        {"Mosquito", &m.ComboMosquitoItems, [&](const QString& t) { m.ComboMosquito_Click(t); },
         [&] { return m.ComboMosquito; }, [&] { m.FillMosquito(); }},
    };
    // A colour needs its type chosen first (the colour's case comes first).
    m.ComTypeColor_Change(m.ComTypeColorItems.value(1));
    for (const Case& c : cases) {
        ASSERT_GE(c.items->size(), 2) << c.table;
        // Copied, not referenced, because the refill replaces the list. Index 0 is the empty item,
        // so 1 is the first real row.
        const QString item = c.items->at(1);
        c.choose(item);
        ASSERT_EQ(c.chosen(), item) << c.table;
        // The new row changes the list but not the choice. After the choice's own row is deleted,
        // the second refill has to empty it.
        p.cat.db->execute(QStringLiteral("INSERT INTO ") + QString::fromLatin1(c.table) + QStringLiteral(" (Id) VALUES (?)"),
                          {QStringLiteral("NEW-611")});
        c.refill();
        EXPECT_TRUE(c.items->contains(QStringLiteral("NEW-611"))) << c.table;
        EXPECT_EQ(c.chosen(), item) << c.table;
        p.cat.db->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.table) + QStringLiteral(" WHERE Id = ?"),
                          {item});
        c.refill();
        EXPECT_FALSE(c.items->contains(item)) << c.table;
        EXPECT_EQ(c.chosen(), QString()) << c.table;
    }
}

TEST(OptionsPanel, KitFilterByGroupAndWingCount)
{
    Panel p;
    p.cat.db->execute(QStringLiteral("DELETE FROM Kits"));
    // Added out of alphabetical order, so the table shows which lists are sorted: with a wing
    // count the kits come by name, and with filter 0 they keep the order in which they were added.
    p.cat.kit("Z-2", "TT", simple(2));
    p.cat.kit("A-2", "TT", simple(2));
    p.cat.kit("A-20", "TT", simple(20));
    // Flagged as composite but counted under the simple key, so it matches neither form and does
    // not appear for two wings.
    p.cat.kit("B-2flag1", "TT", QStringLiteral("WngsCount=2\r\nComposite_Flag=1\r\n"));
    p.cat.kit("C-2", "TT", composite(2, "A-2;Z-2"));
    p.cat.kit("D-2other", "SLIDE", simple(2));
    p.cat.kit("E-2compOther", "SLIDE", composite(2, "A-2;A-2"));
    p.cat.kit("F-1", "TT", simple(1));
    p.cat.kit("G-last", "TT", QStringLiteral("Composite_Flag=0\r\nWngsCount=2"));  // no closing line break
    struct Case {
        const char* group;
        int16_t filter;
        QStringList kits;
    };
    // A filter of 2 must not match the 20 of A-20. The group is compared without blanks or letter
    // case. With a wing count, composite kits appear whatever their group, so E-2compOther is
    // listed under TT; with filter 0 the group SLIDE picks its own kits. G-last is left out by the
    // count because no line break follows its number.
    const Case cases[] = {
        {"", 2, {"A-2", "C-2", "D-2other", "E-2compOther", "Z-2"}},
        {"TT", 2, {"A-2", "C-2", "E-2compOther", "Z-2"}},
        {" tt ", 2, {"A-2", "C-2", "E-2compOther", "Z-2"}},
        {"", 20, {"A-20"}},
        {"", 0, {"Z-2", "A-2", "A-20", "B-2flag1", "C-2", "D-2other", "E-2compOther", "F-1", "G-last"}},
        {"SLIDE", 0, {"D-2other", "E-2compOther"}},
    };
    for (const Case& c : cases) {
        // Set before the group, because the change of group is what fills the list again.
        p.model.HardwareFilter = c.filter;
        p.model.Kit_Group_DBCombo_Change(QString::fromLatin1(c.group));
        EXPECT_EQ(p.kitNames(), c.kits) << c.group << " " << c.filter;
    }
}

TEST(OptionsPanel, KitDetailsOpeningAndWingCount)
{
    Panel p;
    p.cat.db->execute(QStringLiteral("DELETE FROM Kits"));
    p.cat.kit("A", "G", simple(1, "1"), QStringLiteral("left sash"));
    p.cat.kit("B", "G", simple(1, "3"));
    p.cat.kit("AB", "G", composite(2, "A;B"), QStringLiteral("pair"));
    p.cat.kit("BLANK", "G", QStringLiteral("Composite_Flag=0\r\nOpeningString=  \r\n"));
    p.model.Select_H();
    ASSERT_EQ(p.kitNames(), (QStringList{"A", "B", "AB", "BLANK"}));
    struct Case {
        int row;
        const char* comment;
        int wings;
        const char* opening;
        std::vector<int> pictures;
    };
    // AB reports the opening 16, since a composite kit has no OpeningString of its own, but its
    // strip shows 1 and 3 from A and B. BLANK gives neither a wing count nor an opening and falls
    // back to one wing and picture 16.
    const Case cases[] = {
        {0, "left sash", 1, "1", {1}},
        {2, "pair", 2, "16", {1, 3}},  // the composite kit draws its primitives' openings
        {3, "", 1, "16", {16}},
    };
    for (const Case& c : cases) {
        p.model.DBGrid1_RowColChange(c.row);
        EXPECT_EQ(p.model.TextComment, QString::fromLatin1(c.comment));
        EXPECT_EQ(p.model.txtCountWing, c.wings) << c.row;
        EXPECT_EQ(p.model.CurKitOpening, QString::fromLatin1(c.opening));
        std::vector<int> pictures;
        for (const PictogramCell& cell : p.model.strip.cells)
            pictures.push_back(cell.picture);
        EXPECT_EQ(pictures, c.pictures) << c.row;
        EXPECT_EQ(p.model.strip.width, 20 * c.wings + 2);
    }
}

TEST(OptionsPanel, KitColoursFromPriceLinesOrConditions)
{
    Panel p;
    p.cat.db->execute(QStringLiteral("DELETE FROM Kits"));
    p.cat.db->execute(QStringLiteral("DELETE FROM Kit_types"));
    p.cat.kit("PRICED", "G", simple(1));
    p.cat.cell("PRICED", 500, QStringLiteral("RAL9016 = 12.5\r\nGold = 14"), {});
    // Gold is already offered by the first size row and is not repeated. WHITE and White give one
    // entry, and the line without an equals sign gives none.
    p.cat.cell("PRICED", 900, QStringLiteral("Gold=15\r\nWHITE=1\r\nWhite=2\r\nno price line"), {});
    // Use_price_flag=0 switches the source: the colours now come from the IF COLOR lines of the
    // accessories. Gold and GOLD count as one colour, and the condition on white adds no entry.
    p.cat.kit("COND", "G", simple(1) + QStringLiteral("Use_price_flag=0\r\n"));
    p.cat.cell("COND", 500, {}, QStringLiteral("A=1\r\nIF COLOR = Gold\r\nB=1\r\nENDIF"));
    p.cat.cell("COND", 900, {}, QStringLiteral("if color <> GOLD\r\nC=1\r\nENDIF\r\nIF COLOR = white"));
    p.cat.kit("PLAIN", "G", simple(1));
    p.model.Select_H();
    ASSERT_EQ(p.kitNames(), (QStringList{"PRICED", "COND", "PLAIN"}));

    p.model.DBGrid1_RowColChange(0);
    EXPECT_EQ(p.model.Hardware_ColorItems, (QStringList{QString(), "RAL9016", "Gold", "White"}));
    EXPECT_EQ(p.model.Hardware_Color, QString());
    p.model.Hardware_Color = QStringLiteral("Gold");
    p.model.DBGrid1_RowColChange(1);
    EXPECT_EQ(p.model.Hardware_ColorItems, (QStringList{QString(), "Gold"}));
    EXPECT_EQ(p.model.Hardware_Color, QStringLiteral("Gold"));  // kept: offered again
    // PLAIN has no size rows, so the empty item is left alone, and the chosen Gold goes because
    // this kit does not offer it.
    p.model.DBGrid1_RowColChange(2);
    EXPECT_EQ(p.model.Hardware_ColorItems, QStringList{QString()});
    EXPECT_EQ(p.model.Hardware_Color, QString());
}

// The kit windows' refresh puts the list's cursor back on the kit shown,
// wherever the list now has it, with its colour while offered; a kit gone
// leaves no kit current.
TEST(OptionsPanel, TheKitRequeryKeepsTheKitShownAndItsColour)
{
    Panel p;
    p.cat.db->execute(QStringLiteral("DELETE FROM Kits"));
    p.cat.db->execute(QStringLiteral("DELETE FROM Kit_types"));
    p.cat.kit("M-7", "G", simple(2));
    p.cat.kit("N-3", "G", simple(2));
    p.cat.cell("N-3", 500, QStringLiteral("Gold = 14\r\nRAL9016 = 12.5"), {});
    // With a wing count set the list is sorted by name, so the kit A-2 added below moves N-3 from
    // row 1 to row 2.
    p.model.HardwareFilter = 2;
    p.model.Select_H();
    ASSERT_EQ(p.kitNames(), (QStringList{"M-7", "N-3"}));
    p.model.DBGrid1_RowColChange(1);
    p.model.Hardware_Color = QStringLiteral("Gold");

    p.cat.kit("A-2", "G", simple(2));  // listed before it now
    p.model.requeryKits();
    ASSERT_EQ(p.kitNames(), (QStringList{"A-2", "M-7", "N-3"}));
    // The cursor follows the kit's name. Keeping the row number 1 would now point at M-7.
    EXPECT_EQ(p.model.currentKit, 2);
    EXPECT_EQ(p.model.Hardware_Color, QStringLiteral("Gold"));
    EXPECT_EQ(p.model.Hardware_ColorItems, (QStringList{QString(), "Gold", "RAL9016"}));

    // Its Gold price line removed: the kit stays, the colour goes.
    p.cat.db->execute(QStringLiteral("UPDATE Kit_types SET Color = 'RAL9016 = 12.5' WHERE Kit_Name = 'N-3'"));
    p.model.requeryKits();
    EXPECT_EQ(p.model.currentKit, 2);
    EXPECT_EQ(p.model.Hardware_Color, QString());

    p.cat.db->execute(QStringLiteral("DELETE FROM Kits WHERE Kit_Name = 'N-3'"));
    p.model.requeryKits();
    ASSERT_EQ(p.kitNames(), (QStringList{"A-2", "M-7"}));
    // -1 means no kit is current. The colours and the comment are emptied as well, so nothing of
    // the deleted kit stays on show.
    EXPECT_EQ(p.model.currentKit, -1);
    EXPECT_EQ(p.model.Hardware_ColorItems, QStringList{QString()});
    EXPECT_EQ(p.model.TextComment, QString());
}

TEST(OptionsPanel, BlindAndNetColours)
{
    Panel p;
    p.cat.db->execute(QStringLiteral("INSERT INTO Blinds (id, variables, Accessories) VALUES (?, ?, ?)"),
                      {QStringLiteral("B-COND"), QStringLiteral("Use_price_flag=0\r\nFill_color=4210752\r\n"),
                       QStringLiteral("IF COLOR = WHITE\r\nX=1\r\nENDIF\r\nIF COLOR = Gold\r\nY=1\r\nENDIF")});
    p.cat.db->execute(QStringLiteral("INSERT INTO Mosquito (id, variables, Accessories) VALUES (?, ?, ?)"),
                      {QStringLiteral("N-COND"), QStringLiteral("Use_price_flag=0\r\n"),
                       QStringLiteral("IF COLOR = Bronze")});
    p.model.ComboBlinds_Change(QStringLiteral("B-COND"));
    EXPECT_EQ(p.model.CommandAddBlindsColour, std::optional<int32_t>(4210752));
    // T18 comes first and is chosen at once. The condition on WHITE is offered as the language
    // text T16, other colours under their own names.
    EXPECT_EQ(p.model.BlindsColorsItems, (QStringList{"T18", "T16", "Gold"}));
    EXPECT_EQ(p.model.BlindsColors, QStringLiteral("T18"));
    // A price-list blind, or the empty item: no colours, the button face again.
    p.model.ComboBlinds_Change(QStringLiteral("RB-37"));
    // RB-37 has no Use_price_flag=0, so it offers no colours, but its button still takes a fill
    // colour.
    EXPECT_TRUE(p.model.BlindsColorsItems.isEmpty());
    EXPECT_EQ(p.model.CommandAddBlindsColour, std::optional<int32_t>(14737632));
    p.model.ComboBlinds_Change(QString());
    EXPECT_TRUE(p.model.BlindsColorsItems.isEmpty());
    EXPECT_FALSE(p.model.CommandAddBlindsColour.has_value());
    p.model.ComboMosquito_Click(QStringLiteral("N-COND"));
    EXPECT_EQ(p.model.MosquitosColorsItems, (QStringList{"T18", "Bronze"}));

    // Lines each ended by CR LF: nothing after the last one, so no white.
    struct Lines {
        const char* text;
        QStringList offered;
    };
    // An empty line between others, or at the start, is offered as T16 in its place: Bronze, an
    // empty line and Gold give T18, Bronze, T16, Gold. A line break at the end, even with blanks
    // after it, adds nothing. An empty text offers no items, not even T18.
    const Lines lines[] = {
        {"IF COLOR = Bronze\r\nIF COLOR <> Gold\r\n", {"T18", "Bronze", "Gold"}},
        {"IF COLOR = Bronze\r\nIF COLOR <> Gold\r\n  ", {"T18", "Bronze", "Gold"}},
        {"IF COLOR = Bronze\r\n\r\nIF COLOR <> Gold", {"T18", "Bronze", "T16", "Gold"}},
        {"\r\nIF COLOR = Bronze", {"T18", "T16", "Bronze"}},
        {"", {}},
    };
    for (const Lines& l : lines) {
        p.cat.db->execute(QStringLiteral("UPDATE Mosquito SET Accessories = ? WHERE id = 'N-COND'"),
                          {QString::fromLatin1(l.text)});
        // Clicking the same net again reads its row afresh, so each changed text takes effect.
        p.model.ComboMosquito_Click(QStringLiteral("N-COND"));
        EXPECT_EQ(p.model.MosquitosColorsItems, l.offered) << l.text;
    }
}

TEST(OptionsPanel, AddOnListMarkingAndSillDirection)
{
    Panel p;
    Construction c;
    c.put(box(3, 0, 1, 0, 0, 800, 1200, keys({{"Mosquito00", "MN1"}})));
    c.put(box(4, 0, 1, 800, 0, 1600, 1200, keys({{"Mosquito00", "MN1"}})));
    // The view must be set first, because it decides which add-ons InitTreeViewAddElem lists.
    p.model.setViewMode(2);
    p.model.InitTreeViewAddElem(c);
    ASSERT_EQ(p.model.addOns.size(), 2u);
    // The argument is the element's Id, not a row: Id 4 is the second entry. An Id that no entry
    // has, such as 77, still takes the mark off the old one.
    p.model.SelectFromTreeViewAddElemNode(4);
    EXPECT_FALSE(p.model.addOns[0].bold);
    EXPECT_TRUE(p.model.addOns[1].bold);
    p.model.SelectFromTreeViewAddElemNode(77);
    EXPECT_FALSE(p.model.addOns[1].bold);
    p.model.setViewMode(0);
    p.model.InitTreeViewAddElem(c);
    EXPECT_TRUE(p.model.addOns.empty());

    // The direction runs 1, 2, 3, 4 and back to 1. A value outside that range, below or above,
    // also goes to 1.
    const std::pair<int16_t, int16_t> steps[] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {0, 1}, {9, 1}, {-3, 1}};
    for (const auto& [from, to] : steps) {
        p.model.EvalPanelState = from;
        p.model.Sill_Direction_Click();
        EXPECT_EQ(p.model.EvalPanelState, to) << from;
    }
}

TEST(KitKeys, FilledByTheUpgradeAndByEveryKitList)
{
    Catalogue cat;
    cat.db->execute(QStringLiteral("DELETE FROM Kits"));
    cat.kit("OLD", "TT", QStringLiteral("WngsCount=2\r\n"));
    // This kit holds Composite_Flag but neither of the Handle keys, and yet it must stay
    // unchanged: the presence of Composite_Flag decides.
    cat.kit("NEW", "TT", simple(2));
    auto variables = [&](const char* kit) {
        return cat.db->scalar(QStringLiteral("SELECT Variables FROM Kits WHERE Kit_Name = ?"), {QString::fromLatin1(kit)})
            .toString();
    };
    auto keysFilled = [&](const char* kit) {
        const QString v = variables(kit);
        for (const char* key : {"Composite_Flag", "Handle_Flag", "Handle_Side"})
            if (vx::common::VarGet(QString::fromLatin1(key), v) != QStringLiteral("0"))
                return false;
        return true;
    };
    const QString newBefore = variables("NEW");

    // The upgrade step fills the old kit's keys and leaves a kit that has them.
    QStringList lines;
    ASSERT_TRUE(Kit_keys_upgrade(*cat.db, [&](const vx::model::LogLine& l) { lines << l.text; }));
    EXPECT_TRUE(keysFilled("OLD"));
    EXPECT_EQ(variables("NEW"), newBefore);
    const QString old = variables("OLD");

    // A kit that comes in later without the key gets them at the next kit
    // list, which then finds it by its wing count; the upgrade is done once.
    cat.kit("LATER", "TT", QStringLiteral("WngsCount=2\r\n"));
    // The step reports success but does no more work, so LATER keeps its text until a kit list is
    // built.
    ASSERT_TRUE(Kit_keys_upgrade(*cat.db, {}));
    EXPECT_EQ(variables("LATER"), QStringLiteral("WngsCount=2\r\n"));
    vx::model::EngineLog log;
    OptionsPanelModel panel(cat.db.get(), nullptr, log);
    panel.HardwareFilter = 2;
    // Building the list first fills in the keys and then searches, so LATER, which had no
    // Composite_Flag, is already found by its two wings in this same call.
    panel.Select_H();
    EXPECT_TRUE(keysFilled("LATER"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("WngsCount"), variables("LATER")), QStringLiteral("2"));
    QStringList listed;
    for (const KitRow& k : panel.kits)
        listed << k.Kit_Name;
    EXPECT_EQ(listed, (QStringList{"LATER", "NEW", "OLD"}));
    // The kits that had their keys must not be written again.
    EXPECT_EQ(variables("OLD"), old);
    EXPECT_EQ(variables("NEW"), newBefore);
    EXPECT_TRUE(lines.isEmpty());
}

TEST(GetOpenStrFromNames, LooksKitsUpWithoutLetterCase)
{
    Catalogue cat;
    cat.db->execute(QStringLiteral("DELETE FROM Kits"));
    cat.kit("Left", "G", simple(1, "1"));
    cat.kit("Right", "G", simple(1, "3"));
    // The answers keep the order of the names. A name without a kit keeps its place with 16, so
    // "Middle" does not shift the opening of "Right".
    EXPECT_EQ(GetOpenStrFromNames(QStringLiteral("left;RIGHT"), *cat.db), QStringLiteral("1;3"));
    EXPECT_EQ(GetOpenStrFromNames(QStringLiteral("Left;Middle;Right"), *cat.db), QStringLiteral("1;16;3"));
}

}  // namespace
