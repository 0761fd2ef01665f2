// The colour types and colours: cleaned ids, repeated ids, the shared
// rights and the one purge of both tables.

#include "catalogue_fixture.h"

#include "catalogue/Adm_Color_Group_Form.h"
#include "catalogue/catalogue_editor_window.h"
#include "catalogue/colour_editors.h"
#include "platform/ui/scripted_dialogs.h"

#include <QListView>
#include <QToolButton>

namespace vx::catalogue::test {
namespace {

// Holds no editor of its own: each test makes the ones it needs, since some have to set rights,
// rows or dialogs first.
class ColourEditors : public CatalogueFixture {};

TEST_F(ColourEditors, IdsAreCleanedAndRepeatsRefused)
{
    struct Case {
        bool colourType;
        QString typed;
        QString logged;  // empty: stored as storedId
        QString storedId;
    };
    // Outer blanks, slashes, quotes and parentheses are dropped before the id is stored, so "
    // RAL/9016 " becomes RAL9016. The repeat check ignores case: "white" meets the existing White.
    // "/()" has nothing left after cleaning and is refused with an error line.
    const QList<Case> cases = {
        {false, "  RAL/9016 ", "", "RAL9016"},
        {false, "a'b\"c(d)", "", "abcd"},
        {true, " RAL/7016", "", "RAL7016"},
        {false, "white", "whiteAdm_Color_Group_Form#10", ""},
        {true, "FOIL", "FOILAdm_Color_Group_Form#10", ""},
        {false, "/()", "Error  Adm_Color_Group_Form  Command_save_Click ", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        logged.clear();
        // A new editor for each case starts without leftovers in its boxes, while the database
        // keeps the ids stored by earlier cases.
        auto c = k.colourType ? makeColourTypeEditor(services()) : makeColourEditor(services());
        c->Form_Load();
        c->Command_new_Click();
        c->boxes[0] = k.typed;
        const bool ok = c->Command_Save_Click();
        EXPECT_EQ(ok, k.logged.isEmpty());
        // A refused save ends the new state as well, unlike in the accessory editor, so New has to
        // be pressed again before another try.
        EXPECT_FALSE(c->NewRecord);
        if (ok) {
            EXPECT_TRUE(logged.isEmpty());
            EXPECT_EQ(c->boxes.at(0), k.storedId);
            EXPECT_EQ(c->list().keys().last(), k.storedId);
        } else {
            ASSERT_EQ(logged.size(), 1);
            // Only the start is compared, so an error line may go on with further details.
            EXPECT_TRUE(logged.first().startsWith(k.logged)) << logged.first().toStdString();
        }
    }
    // A new colour saved without the picker is light grey.
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Colors FROM Colors WHERE id = 'RAL9016'")).toInt(), kNewColour);
    // One refresh for each stored record, two colours and one colour type. The three refused saves
    // ask for none.
    EXPECT_EQ(requeried, (QStringList{QStringLiteral("Colors"), QStringLiteral("Colors"), QStringLiteral("ColorType")}));
}

// The window loaded again (after an import) keeps a colour and a colour
// type being typed: their Saves still add them.
TEST_F(ColourEditors, AReloadKeepsANewColourAndANewColourType)
{
    auto colours = makeColourEditor(services());
    auto types = makeColourTypeEditor(services());
    colours->Form_Load();
    types->Form_Load();
    const int colourRows = count(*state.CatalogDb, QStringLiteral("Colors"));
    const int typeRows = count(*state.CatalogDb, QStringLiteral("ColorType"));
    colours->Command_new_Click();
    colours->setBox(QStringLiteral("id"), QStringLiteral("RAL9016"));
    colours->setBox(QStringLiteral("Colors"), QStringLiteral("16777215"));
    types->Command_new_Click();
    types->setBox(QStringLiteral("Id"), QStringLiteral("ANOD"));
    // Another colour arrives meanwhile, as an import adds it.
    state.CatalogDb->execute(QStringLiteral("INSERT INTO Colors (id, Colors, del_flag) VALUES ('IMPORTED', 0, 0)"));
    // Loading a second time must do two things at once: read the table again, so that IMPORTED is
    // listed, and leave the boxes and the new state alone.
    colours->Form_Load();
    types->Form_Load();
    EXPECT_TRUE(colours->NewRecord);
    EXPECT_EQ(colours->box(QStringLiteral("id")), QStringLiteral("RAL9016"));
    EXPECT_NE(colours->list().rowOf(QStringLiteral("IMPORTED")), -1);
    EXPECT_TRUE(types->NewRecord);
    EXPECT_EQ(types->box(QStringLiteral("Id")), QStringLiteral("ANOD"));
    EXPECT_TRUE(colours->Command_Save_Click());
    EXPECT_TRUE(types->Command_Save_Click());
    // Two more colours are RAL9016 and IMPORTED; the one more colour type is ANOD.
    EXPECT_EQ(count(*state.CatalogDb, QStringLiteral("Colors")), colourRows + 2);
    EXPECT_EQ(count(*state.CatalogDb, QStringLiteral("ColorType")), typeRows + 1);
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Colors FROM Colors WHERE id = 'RAL9016'")).toDouble(), 16777215);
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
}

TEST_F(ColourEditors, ColoursTakeTheColourTypesRights)
{
    // Colours have no rights of their own here: the two rights for adding and changing colour
    // types decide for them too.
    state.Rights.AddScrapGroup = 0;
    state.Rights.ChangeScrapGroup = 0;
    auto colours = makeColourEditor(services());
    colours->Form_Load();
    colours->Command_new_Click();
    EXPECT_FALSE(colours->NewRecord);
    // The refused New left the existing record shown, so this save is a change and meets the
    // second right. Message 7 comes from New and 8 from Save.
    colours->boxes[1] = QStringLiteral("255");
    EXPECT_FALSE(colours->Command_Save_Click());
    EXPECT_EQ(logged, (QStringList{QStringLiteral("Adm_Color_Group_Form#7"), QStringLiteral("Adm_Color_Group_Form#8")}));
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Colors FROM Colors WHERE id = 'White'")).toInt(), 16777215);

    // The editor works on this same state object, so the restored rights count at once without
    // making it anew.
    state.Rights = {};
    logged.clear();
    // 16777216 is one more than 16777215, or 0xFFFFFF, the largest colour three bytes can hold, so
    // the range check refuses it and names the box.
    colours->boxes[1] = QStringLiteral("16777216");
    EXPECT_FALSE(colours->Command_Save_Click());
    EXPECT_EQ(logged, QStringList{QStringLiteral("Catalogue_editor#3ColorBox")});
}

TEST_F(ColourEditors, ClosingPurgesBothTablesTogether)
{
    // One row in each table is marked as deleted. Such rows stay in the tables until the window is
    // closed.
    state.CatalogDb->execute(QStringLiteral("UPDATE ColorType SET del_flag = 1 WHERE Id = 'FOIL'"));
    state.CatalogDb->execute(QStringLiteral("UPDATE Colors SET del_flag = 1 WHERE id = 'GoldenOak'"));
    auto types = makeColourTypeEditor(services());
    auto colours = makeColourEditor(services());
    types->Form_Load();
    colours->Form_Load();
    const QString typeRows = dump(*state.CatalogDb, QStringLiteral("ColorType"));
    const QString colourRows = dump(*state.CatalogDb, QStringLiteral("Colors"));
    // The second delete fails: the first is undone with it.
    vx::db::failNthWrite(2);
    EXPECT_FALSE(types->Form_Unload());
    vx::db::failNthWrite(0);
    EXPECT_EQ(dump(*state.CatalogDb, QStringLiteral("ColorType")), typeRows);
    EXPECT_EQ(dump(*state.CatalogDb, QStringLiteral("Colors")), colourRows);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith(QStringLiteral("Error  Adm_Color_Group_Form  Form_Unload ")));

    // The colours list leaves the purge to the colour types.
    EXPECT_FALSE(colours->Form_Unload());
    EXPECT_EQ(dump(*state.CatalogDb, QStringLiteral("Colors")), colourRows);
    EXPECT_TRUE(types->Form_Unload());
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT COUNT(*) FROM ColorType WHERE Id = 'FOIL'")), 0);
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT COUNT(*) FROM Colors WHERE id = 'GoldenOak'")), 0);
    // The panel lists neither the removed types nor the removed colours.
    EXPECT_EQ(requeried, (QStringList{QStringLiteral("ColorType"), QStringLiteral("Colors")}));
}

TEST_F(ColourEditors, TheColourDialogStartsOnTheLastChoiceAndOnlySaveWrites)
{
    // Declared before the editor that keeps a pointer to it, so that it is destroyed after the
    // editor.
    vx::ui::ScriptedDialogs dialogs;
    EditorServices s = services();
    s.dialogs = &dialogs;
    auto colours = makeColourEditor(s);
    colours->Form_Load();
    // The steps below read and write the colour of White, so the test stops here if another row is
    // shown.
    ASSERT_EQ(colours->shownKey(), QStringLiteral("White"));
    struct Step {
        int answer;  // -1: cancelled
        int startsOn;
        QString box;
    };
    // The swatch's own colour is not where the dialog starts.
    const Step steps[] = {{255, -1, "255"}, {-1, 255, "255"}, {65280, 255, "65280"}, {12, 65280, "12"}};
    for (const Step& k : steps) {
        SCOPED_TRACE(k.answer);
        if (k.answer < 0)
            dialogs.queueCancel();
        else
            dialogs.queueColor(k.answer);
        EXPECT_EQ(colours->chooseColour(QStringLiteral("Colors")), k.answer >= 0);
        EXPECT_EQ(dialogs.calls.last().kind, QStringLiteral("chooseColor"));
        EXPECT_EQ(dialogs.calls.last().initial, k.startsOn);
        EXPECT_EQ(colours->box(QStringLiteral("Colors")), k.box);
        // The box already holds the choice, but the table keeps its 16777215 until Save.
        EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Colors FROM Colors WHERE id = 'White'")).toInt(), 16777215);
    }
    ASSERT_TRUE(colours->Command_Save_Click()) << logged.join(u'\n').toStdString();
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Colors FROM Colors WHERE id = 'White'")).toInt(), 12);
}

TEST_F(ColourEditors, TheSwatchButtonAsksAndShowsTheColour)
{
    vx::ui::ScriptedDialogs dialogs;
    EditorServices s = services();
    s.dialogs = &dialogs;
    Adm_Color_Group_Form form(s);
    CatalogueEditorWindow* colours = form.colours();
    // The cast gives null if the box is not a tool button, and the assertion then ends the test
    // before the pointer is used.
    auto* swatch = qobject_cast<QToolButton*>(colours->boxWidget(QStringLiteral("Colors")));
    ASSERT_NE(swatch, nullptr);
    EXPECT_TRUE(swatch->styleSheet().contains(QStringLiteral("#ffffff"))) << swatch->styleSheet().toStdString();
    // A stored colour has red in its lowest byte, while a style sheet writes red first. So
    // 0x0000FF must appear as #ff0000; a swatch that skipped the conversion would show blue. White
    // and light grey read the same both ways and could not reveal this.
    dialogs.queueColor(0x0000FF);  // red
    swatch->click();
    EXPECT_TRUE(swatch->styleSheet().contains(QStringLiteral("#ff0000"))) << swatch->styleSheet().toStdString();
    // New returns the swatch to light grey.
    colours->Command_new()->click();
    EXPECT_TRUE(swatch->styleSheet().contains(QStringLiteral("#f0f0f0"))) << swatch->styleSheet().toStdString();
}

}  // namespace
}  // namespace vx::catalogue::test
