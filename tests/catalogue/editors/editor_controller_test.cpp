// The one controller of the catalogue editors, driven through the scrap
// group and profile windows: states, rights, transactions, lost updates.

#include "catalogue_fixture.h"

#include "catalogue/accessory_editor.h"
#include "catalogue/colour_editors.h"
#include "catalogue/glasses_editor.h"
#include "catalogue/price_group_editor.h"
#include "catalogue/profile_editors.h"
#include "catalogue/scrap_group_editors.h"
#include "platform/db/database.h"

#include <functional>

namespace vx::catalogue::test {
namespace {

// Drives the editor controllers without a window. Each test makes them through their factories
// from the fixture's services, loads them, sets boxes, mark or row directly and then calls the
// click handlers. What a step did is read back from the controller itself, from the lines gathered
// in logged and from the tables of the open databases. Form_Load comes first in each test, since
// it fills the list and shows the first row. The controllers of a test share databases and rights
// through state, so a right changed after a controller was made still counts for it, and a row
// stored by one is met by the next.
class EditorController_ : public CatalogueFixture {};

TEST_F(EditorController_, StatesFollowNewPickReloadAndRefusals)
{
    auto c = makeScrapGroupEditor(false, services());
    c->Form_Load();
    // The rows do not come sorted by Id: NONE is last. The row numbers given to pick() in these
    // tests rest on this order, 0 for PVC and 1 for STEEL. In boxes the Id comes first and Brak
    // second.
    ASSERT_EQ(c->list().keys(), (QStringList{QStringLiteral("PVC"), QStringLiteral("STEEL"), QStringLiteral("NONE")}));
    EXPECT_EQ(c->boxes, (QStringList{QStringLiteral("PVC"), QStringLiteral("4")}));
    EXPECT_FALSE(c->NewRecord);

    struct Step {
        const char* what;
        std::function<void(EditorController&)> act;
        bool newRecord;
        QStringList boxes;
    };
    // The steps run in order on one controller, so each starts from what the one before it left.
    // Moving one changes what the later ones prove: the reload after an import, for instance,
    // needs BG-7 and 2,5 still typed into an unsaved record.
    const QList<Step> steps = {
        {"mark, then New releases the mark and empties the boxes",
         [](EditorController& c) { c.Check1_Click(); c.Command_new_Click(); }, true, {QString(), QString()}},
        {"a failed check keeps the new state and the typed boxes",
         [](EditorController& c) { c.boxes = {QStringLiteral("X"), QStringLiteral("4%")}; c.Command_Save_Click(); },
         true, {QStringLiteral("X"), QStringLiteral("4%")}},
        {"a pick ends the new state", [](EditorController& c) { c.pick(1); }, false,
         {QStringLiteral("STEEL"), QStringLiteral("3")}},
        {"New again", [](EditorController& c) { c.Command_new_Click(); }, true, {QString(), QString()}},
        {"typed into", [](EditorController& c) { c.boxes = {QStringLiteral("BG-7"), QStringLiteral("2,5")}; }, true,
         {QStringLiteral("BG-7"), QStringLiteral("2,5")}},
        {"a reload (after an import) keeps the new record being typed", [](EditorController& c) { c.Form_Load(); },
         true, {QStringLiteral("BG-7"), QStringLiteral("2,5")}},
        {"a reload of a shown row keeps the list on its row",
         [](EditorController& c) { c.pick(1); c.Form_Load(); }, false, {QStringLiteral("STEEL"), QStringLiteral("3")}},
    };
    for (const Step& s : steps) {
        s.act(*c);
        EXPECT_EQ(c->NewRecord, s.newRecord) << s.what;
        EXPECT_EQ(c->boxes, s.boxes) << s.what;
        EXPECT_FALSE(c->mark) << s.what;
    }
    EXPECT_EQ(logged, QStringList{QStringLiteral("Catalogue_editor#3Text(1)")});
    // The refused 4% sends the focus to Text(1). The New after it brings the focus back to the Id
    // box, and the picks and reloads that follow do not move it.
    EXPECT_EQ(c->focus, QStringLiteral("Text(0)"));
}

// Takes rights away step by step and checks both what the window logs and what reaches the table.
// The order of the calls matters, since expected lists the refusals as New, Save, import.
TEST_F(EditorController_, EveryWriteNeedsItsRightAndEachWindowSaysSoWithItsText)
{
    using Maker = std::function<std::unique_ptr<EditorController>(EditorServices)>;
    struct Case {
        const char* window;
        Maker make;
        int16_t vx::common::UserRights::*newRight;
        int16_t vx::common::UserRights::*saveRight;
        QString newText, saveText, importText;
    };
    const QList<Case> cases = {
        {"frame", [](EditorServices s) { return makeProfileEditor(ProfileKind::Frame, std::move(s)); },
         &vx::common::UserRights::AddDBase, &vx::common::UserRights::ChangeDBase, "Table_Frame_Form#26",
         "Table_Frame_Form#27", "Table_Frame_Form#25"},
        {"wing", [](EditorServices s) { return makeProfileEditor(ProfileKind::Wing, std::move(s)); },
         &vx::common::UserRights::AddDBase, &vx::common::UserRights::ChangeDBase, "Table_Win_Form#26",
         "Table_Win_Form#27", "Table_Win_Form#25"},
        {"beam", [](EditorServices s) { return makeProfileEditor(ProfileKind::Beam, std::move(s)); },
         &vx::common::UserRights::AddDBase, &vx::common::UserRights::ChangeDBase, "Table_Beam_Form#26",
         "Table_Beam_Form#27", "Table_Beam_Form#25"},
        {"catalogue scrap groups", [](EditorServices s) { return makeScrapGroupEditor(false, std::move(s)); },
         &vx::common::UserRights::AddScrapGroup, &vx::common::UserRights::ChangeScrapGroup,
         "Adm_Brak_Group_Form#8", "Adm_Brak_Group_Form#9", "Adm_Brak_Group_Form#25"},
        {"glazing scrap groups", [](EditorServices s) { return makeScrapGroupEditor(true, std::move(s)); },
         &vx::common::UserRights::AddScrapGroup, &vx::common::UserRights::ChangeScrapGroup,
         "Adm_Brak_Group_Glass_Form#8", "Adm_Brak_Group_Glass_Form#9", QString()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window);
        // The default rights grant what the windows ask for, so each case starts from them and
        // withdraws single flags; this also undoes what the case before it withdrew.
        state.Rights = {};
        logged.clear();
        auto c = k.make(services());
        c->Form_Load();
        ASSERT_GT(c->list().rowCount(), 0);
        vx::db::Database& db = *c->database();
        const QString table = c->descriptor().table;
        const int rows = count(db, table);

        // Any nonzero flag grants.
        state.Rights.*(k.newRight) = 0;
        state.Rights.*(k.saveRight) = -1;
        // With the add right at 0, New is refused and the boxes keep the row shown after
        // Form_Load, so the Save below updates that row instead of inserting one.
        c->Command_new_Click();
        EXPECT_FALSE(c->NewRecord);
        c->Check1_Click();
        EXPECT_TRUE(c->Command_Save_Click());  // the shown row, now marked
        state.Rights.*(k.saveRight) = 0;
        // The second click releases the mark in the window only. The Save is refused, so the
        // stored mark stays, which is why one marked row is still counted further down.
        c->Check1_Click();
        EXPECT_FALSE(c->Command_Save_Click());
        // The profile windows have already lost AddDBase as their newRight; the scrap group
        // windows lose it only here.
        state.Rights.AddDBase = 0;
        if (c->descriptor().importCode)
            c->importClick();
        // Without either right the purge leaves the marked row.
        EXPECT_FALSE(c->Form_Unload());
        QStringList expected{k.newText, k.saveText};
        if (!k.importText.isEmpty())
            expected << k.importText;
        EXPECT_EQ(logged, expected);
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE del_flag <> 0")), 1);

        // The window's own add right is enough to purge.
        state.Rights.*(k.newRight) = 2;
        // The save right is still 0, so one of the two rights is enough for the purge. It removes
        // the single marked row, hence rows - 1.
        EXPECT_TRUE(c->Form_Unload());
        EXPECT_EQ(count(db, table), rows - 1);
        state.Rights = {};
        // With the rights back, an import is not refused for a missing right any more and logs
        // text 5 of Catalogue_editor instead. A window without importCode logs nothing, so its
        // last line is still the Save refusal.
        c->importClick();
        EXPECT_EQ(logged.last(), c->descriptor().importCode ? QStringLiteral("Catalogue_editor#5") : k.saveText);
    }
}

TEST_F(EditorController_, IntegerAndYesNoMarksArePurgedWithTheirTables)
{
    // Frame keeps its mark in an Integer column, Brak_group in a Yes/No one,
    // and either may hold the former engine's -1 for true.
    state.CatalogDb->execute(QStringLiteral("UPDATE Frame SET del_flag = -1 WHERE Id = 'VF7002'"));
    state.CatalogDb->execute(QStringLiteral("UPDATE Brak_group SET del_flag = ? WHERE Id = 'NONE'"), {true});
    // Marks the glazing rows too. Both databases have a table called Brak_group, and a purge run
    // against the wrong one would show in the count at the end.
    state.GlazingDb->execute(QStringLiteral("UPDATE Brak_group SET del_flag = 1"));
    auto frame = makeProfileEditor(ProfileKind::Frame, services());
    auto scrap = makeScrapGroupEditor(false, services());
    frame->Form_Load();
    scrap->Form_Load();
    EXPECT_TRUE(frame->Form_Unload());
    EXPECT_TRUE(scrap->Form_Unload());
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT COUNT(*) FROM Frame WHERE Id = 'VF7002'")), 0);
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT COUNT(*) FROM Frame")), 1);
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT group_concat(Id) FROM Brak_group")),
              QStringLiteral("PVC,STEEL"));
    // The glazing table is another window's.
    EXPECT_EQ(count(*state.GlazingDb, QStringLiteral("Brak_group")), 1);
    EXPECT_EQ(requeried, QStringList{QStringLiteral("Frame")});
}

// A mark stored as true in a Yes/No column, or as the former engine's -1 in
// an Integer one, shows pressed, and a Save without an edit keeps it.
TEST_F(EditorController_, IntegerAndYesNoMarksShowPressedAndStay)
{
    state.CatalogDb->execute(QStringLiteral("UPDATE Frame SET del_flag = -1 WHERE Id = 'VF7002'"));
    state.CatalogDb->execute(QStringLiteral("UPDATE Brak_group SET del_flag = ? WHERE Id = 'NONE'"), {true});
    struct Case {
        std::function<std::unique_ptr<EditorController>()> make;
        const char* table;
        const char* id;
    };
    const QList<Case> cases = {
        {[this] { return makeProfileEditor(ProfileKind::Frame, services()); }, "Frame", "VF7002"},
        {[this] { return makeScrapGroupEditor(false, services()); }, "Brak_group", "NONE"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table);
        auto c = k.make();
        c->Form_Load();
        const QString table = QString::fromLatin1(k.table);
        const QString before = dump(*state.CatalogDb, table);
        c->pick(c->list().rowOf(QString::fromLatin1(k.id)));
        ASSERT_EQ(c->shownKey(), QString::fromLatin1(k.id));
        EXPECT_TRUE(c->mark);
        EXPECT_TRUE(c->Command_Save_Click());
        EXPECT_EQ(dump(*state.CatalogDb, table), before);
    }
}

// Comma and point are both taken as the decimal sign, blanks around the number are dropped and an
// empty box stores 0. Two separators, as in 2,5.1, or a sign behind the number are refused.
TEST_F(EditorController_, NumberBoxesAndStoredValues)
{
    struct Case {
        QString typed;
        bool stored;
        double brak;
    };
    const QList<Case> cases = {
        {"2,5", true, 2.5}, {"2.5", true, 2.5}, {" -3 ", true, -3}, {"", true, 0},
        {"abc", false, 0},  {"2,5.1", false, 0}, {"4%", false, 0},
    };
    auto c = makeScrapGroupEditor(false, services());
    c->Form_Load();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        logged.clear();
        // Picking the row again refills the boxes from the table, so a text refused in one case
        // does not carry over into the next.
        c->pick(0);
        c->boxes[1] = k.typed;
        EXPECT_EQ(c->Command_Save_Click(), k.stored);
        if (k.stored) {
            EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Brak FROM Brak_group WHERE Id = 'PVC'")).toDouble(),
                      k.brak);
            EXPECT_TRUE(logged.isEmpty());
        } else {
            EXPECT_EQ(logged, QStringList{QStringLiteral("Catalogue_editor#3Text(1)")});
            EXPECT_EQ(c->focus, QStringLiteral("Text(1)"));
        }
    }
}

TEST_F(EditorController_, AStoredIdIsNeverRewritten)
{
    auto c = makeScrapGroupEditor(false, services());
    c->Form_Load();
    const QString before = dump(*state.CatalogDb, QStringLiteral("Brak_group"));
    // PVC is shown and its Id box is changed to PVC2, which the Save refuses. The line is text 2
    // followed by the stored Id, not the typed one, and the 9 typed beside it is not stored
    // either.
    c->boxes = {QStringLiteral("PVC2"), QStringLiteral("9")};
    EXPECT_FALSE(c->Command_Save_Click());
    EXPECT_EQ(logged, QStringList{QStringLiteral("Catalogue_editor#2PVC")});
    EXPECT_EQ(dump(*state.CatalogDb, QStringLiteral("Brak_group")), before);
    // The scrap window keeps the Id as typed: blanks make a new key.
    c->Command_new_Click();
    c->boxes = {QStringLiteral(" PVC "), QStringLiteral("1")};
    EXPECT_TRUE(c->Command_Save_Click());
    // The new row comes last in the list, as a key separate from PVC because the blanks are part
    // of it. The glasses window drops such blanks.
    EXPECT_EQ(c->list().keys().last(), QStringLiteral(" PVC "));
    // A duplicate is the database's refusal, reported with the Save literal.
    c->Command_new_Click();
    // The key ignores case, so pvc collides with PVC.
    c->boxes = {QStringLiteral("pvc"), QStringLiteral("1")};
    EXPECT_FALSE(c->Command_Save_Click());
    // Unlike a failed check, which keeps the new state, a write refused by the database ends it.
    EXPECT_FALSE(c->NewRecord);
    EXPECT_TRUE(logged.last().startsWith(QStringLiteral("Error  Adm_Brak_Group_Form  Command_save_Click ")));
}

// Two windows hold the same PVC row with Brak 4. The first stores 7; the second still holds the
// row as it read it, so its Save finds the stored row changed and is refused instead of putting 8
// over 7.
TEST_F(EditorController_, ALostUpdateIsRefused)
{
    auto a = makeScrapGroupEditor(false, services());
    auto b = makeScrapGroupEditor(false, services());
    a->Form_Load();
    b->Form_Load();
    a->boxes[1] = QStringLiteral("7");
    ASSERT_TRUE(a->Command_Save_Click());
    b->boxes[1] = QStringLiteral("8");
    EXPECT_FALSE(b->Command_Save_Click());
    EXPECT_EQ(logged, QStringList{QStringLiteral("Catalogue_editor#1")});
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Brak FROM Brak_group WHERE Id = 'PVC'")).toDouble(), 7);
    // Picked again, it saves; a row removed meanwhile is refused the same way.
    b->pick(0);
    b->boxes[1] = QStringLiteral("8");
    EXPECT_TRUE(b->Command_Save_Click());
    a->pick(1);
    // The row goes behind the window's back: its list still shows STEEL, and the Save must not
    // insert it again. Two of the three rows are left.
    state.CatalogDb->execute(QStringLiteral("DELETE FROM Brak_group WHERE Id = 'STEEL'"));
    EXPECT_FALSE(a->Command_Save_Click());
    EXPECT_EQ(logged.last(), QStringLiteral("Catalogue_editor#1"));
    EXPECT_EQ(count(*state.CatalogDb, QStringLiteral("Brak_group")), 2);
}

// Finds each write of an action without knowing their number: round n makes the nth write fail,
// and the loop ends with the first round the action gets through. An action of three writes fails
// for n = 1, 2 and 3 and ends at n = 4. After each failure the table must equal its dump from
// before, so the writes have to stand or fall together.
TEST_F(EditorController_, AFailingWriteLeavesTheTablesAsTheyWere)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<EditorController>(EditorServices)> make;
        std::function<bool(EditorController&)> act;
        QString literal;
    };
    const QList<Case> cases = {
        {"new profile", [](EditorServices s) { return makeProfileEditor(ProfileKind::Frame, std::move(s)); },
         [](EditorController& c) {
             c.Command_new_Click();
             c.boxes[0] = QStringLiteral("NEW1");
             return c.Command_Save_Click();
         },
         "Error Command_save_Click - "},
        {"edited profile", [](EditorServices s) { return makeProfileEditor(ProfileKind::Wing, std::move(s)); },
         [](EditorController& c) {
             c.setBox(QStringLiteral("Price"), QStringLiteral("99"));
             return c.Command_Save_Click();
         },
         "Error Command_save_Click - "},
        {"purge", [](EditorServices s) { return makeScrapGroupEditor(false, std::move(s)); },
         [](EditorController& c) { return c.Form_Unload(); }, "Error  Adm_Brak_Group_Form  Form_Unload "},
    };
    state.CatalogDb->execute(QStringLiteral("UPDATE Brak_group SET del_flag = 1 WHERE Id <> 'PVC'"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (int n = 1;; ++n) {
            auto c = k.make(services());
            c->Form_Load();
            const QString table = c->descriptor().table;
            const QString before = dump(*state.CatalogDb, table);
            logged.clear();
            // Armed only after Form_Load and the dump, so the count starts at the action's own
            // first write. The 0 afterwards disarms it before the table is read and the next round
            // begins.
            vx::db::failNthWrite(n);
            const bool ok = k.act(*c);
            vx::db::failNthWrite(0);
            if (ok)
                break;
            ASSERT_LT(n, 10);
            EXPECT_EQ(dump(*state.CatalogDb, table), before) << "write " << n;
            ASSERT_EQ(logged.size(), 1);
            EXPECT_TRUE(logged.first().startsWith(k.literal)) << logged.first().toStdString();
            EXPECT_FALSE(c->NewRecord);
        }
    }
}

// The outcome depends on the window and on the reason. Without the right the glasses window leaves
// the focus alone, while the other two send it to the Id box; a stored record sends it to the list
// in all three. Only the price group window empties its Id box, and only once the record is
// stored.
TEST_F(EditorController_, WhereSaveLeavesTheFocusAndTheIdBox)
{
    using Maker = std::function<std::unique_ptr<EditorController>(EditorServices)>;
    struct Case {
        const char* what;
        Maker make;
        bool changeRight;
        QString id;  // typed into the Id box
        bool stored;
        QString focus;   // after Save; the focus was on "Somewhere" before
        QString idBox;   // after Save
    };
    const Maker glasses = [](EditorServices s) { return makeGlassesEditor(std::move(s)); };
    const Maker prices = [](EditorServices s) { return makePriceGroupEditor(std::move(s)); };
    const Maker scrap = [](EditorServices s) { return makeScrapGroupEditor(false, std::move(s)); };
    const QList<Case> cases = {
        {"glasses: no right, the focus stays", glasses, false, "F4", false, "Somewhere", "F4"},
        // A box the window refuses gets the keyboard back, also here.
        {"glasses: a refused Id, the Id box", glasses, true, "F(4)", false, "Text1(0)", "F(4)"},
        {"glasses: stored, the list", glasses, true, " F4 ", true, "DBList1", "F4"},
        {"scrap groups: no right, the Id box", scrap, false, "PVC", false, "Text(0)", "PVC"},
        {"scrap groups: stored, the list", scrap, true, "PVC", true, "DBList1", "PVC"},
        {"price groups: stored, the Id box emptied", prices, true, "PVC-PROF", true, "DBList1", ""},
        {"price groups: no right, the Id box kept", prices, false, "PVC-PROF", false, "Text(0)", "PVC-PROF"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        state.Rights = {};
        if (!k.changeRight) {
            state.Rights.ChangeDBase = 0;
            state.Rights.ChangeScrapGroup = 0;
        }
        auto c = k.make(services());
        c->Form_Load();
        const QStringList shown = c->boxes;
        c->boxes[0] = k.id;
        // The scrap group window has just two boxes, so index 2 does not exist there.
        if (c->descriptor().fields.size() > 2)
            c->boxes[2] = QStringLiteral("7");
        // Not the name of a box, so a focus that Save left alone can be told from one it set.
        c->focus = QStringLiteral("Somewhere");
        EXPECT_EQ(c->Command_Save_Click(), k.stored);
        EXPECT_EQ(c->focus, k.focus);
        EXPECT_EQ(c->boxes.at(0), k.idBox);
        // The other boxes keep what they show.
        if (c->descriptor().fields.size() > 2)
            EXPECT_EQ(c->boxes.at(2), QStringLiteral("7"));
    }
}

TEST_F(EditorController_, TheColourWindowsFailureLinesEndWithTheErrorNumber)
{
    using Maker = std::function<std::unique_ptr<EditorController>(EditorServices)>;
    struct Case {
        const char* what;
        Maker make;
        QString line;
    };
    // The 1 in the message is the number given to failNthWrite below. The colour windows put their
    // number straight behind the bracket, with no blank between.
    const QString io = QStringLiteral("Disk I/O error (write 1 failed on purpose)");
    const QList<Case> cases = {
        {"colour types", [](EditorServices s) { return makeColourTypeEditor(std::move(s)); },
         QStringLiteral("Error  Adm_Color_Group_Form  Command_save_Click ") + io + QStringLiteral("3043")},
        {"colours", [](EditorServices s) { return makeColourEditor(std::move(s)); },
         QStringLiteral("Error  Adm_Color_Group_Form  Command_save_Click ") + io + QStringLiteral("3043")},
        {"scrap groups, without a number", [](EditorServices s) { return makeScrapGroupEditor(false, std::move(s)); },
         QStringLiteral("Error  Adm_Brak_Group_Form  Command_save_Click ") + io},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto c = k.make(services());
        c->Form_Load();
        logged.clear();
        vx::db::failNthWrite(1);
        // Nothing was edited, yet the Save writes the shown row; otherwise the armed failure would
        // not be met and no line logged.
        EXPECT_FALSE(c->Command_Save_Click());
        vx::db::failNthWrite(0);
        EXPECT_EQ(logged, QStringList{k.line});
    }
    // A repeated key is the run time's 3022, a lost file 3024.
    EXPECT_EQ(errorNumber(vx::db::DbError(vx::db::DbError::Kind::DuplicateKey, QString())), 3022);
    EXPECT_EQ(errorNumber(vx::db::DbError(vx::db::DbError::Kind::FileMissing, QString())), 3024);
}

TEST_F(EditorController_, WithoutACatalogueTheWindowStaysEmpty)
{
    // The glazing window depends on the catalogue's path as well: with it empty, the load logs one
    // line and the list stays empty. Nothing follows the dash in that line, unlike the second
    // failure below, where a message has to follow.
    state.CatalogDbPath.clear();
    auto glass = makeScrapGroupEditor(true, services());
    glass->Form_Load();
    EXPECT_EQ(glass->list().rowCount(), 0);
    EXPECT_EQ(logged, QStringList{QStringLiteral("Error  Adm_Brak_Group_Glass_Form  Form_Load - ")});

    // A locked database is reported and the window stays usable.
    state.CatalogDbPath = dir.filePath(QStringLiteral("Vexlan.mdb"));
    state.GlazingDb.reset();
    logged.clear();
    glass->Form_Load();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith(QStringLiteral("Error  Adm_Brak_Group_Glass_Form  Form_Load - ")));
    EXPECT_GT(logged.first().size(), QStringLiteral("Error  Adm_Brak_Group_Glass_Form  Form_Load - ").size());
}

// A box's limit holds for what the user changed: a stored text past its
// box is saved as it stands, an edited one must fit the box.
TEST_F(EditorController_, BoxLimitsHoldForEditedTextsOnly)
{
    // This is 60 characters for a box of 50. left(55) is an edit that is still too long; left(50)
    // just fits. That cut falls behind a blank, and the comparison below expects the trailing
    // blank to be stored too.
    const QString stored = QStringLiteral("A comment stored longer than the fifty characters of its box");
    struct Case {
        const char* name;
        QString comment;
        bool saved;
    };
    const QList<Case> cases = {
        {"left as stored", stored, true},
        {"edited and still past the box", stored.left(55), false},
        {"edited to fit", stored.left(50), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        state.CatalogDb->execute(QStringLiteral("UPDATE Accessories SET comment = ?, Price = 6.9 WHERE Id = 'HW-HANDLE-C'"),
                                 {stored});
        auto c = makeAccessoryEditor(services());
        c->Form_Load();
        c->pick(c->list().rowOf(QStringLiteral("HW-HANDLE-C")));
        // A changed price goes along with the comment, to show that a refused comment holds back
        // the whole row: Price then stays 6.9.
        c->setBox(QStringLiteral("Price"), QStringLiteral("7"));
        c->setBox(QStringLiteral("comment"), k.comment);
        logged.clear();
        EXPECT_EQ(c->Command_Save_Click(), k.saved);
        EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT comment FROM Accessories WHERE Id = 'HW-HANDLE-C'")).toString(),
                  k.saved ? k.comment : stored);
        EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Price FROM Accessories WHERE Id = 'HW-HANDLE-C'")).toDouble(),
                  k.saved ? 7 : 6.9);
        EXPECT_EQ(logged, k.saved ? QStringList() : QStringList{QStringLiteral("Catalogue_editor#4Text1(4)")});
    }
}

}  // namespace
}  // namespace vx::catalogue::test
