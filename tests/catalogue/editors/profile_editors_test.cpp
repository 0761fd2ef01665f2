// The profile windows' Save: the Id rule across Frame, wing and Beam, the
// currency, Variables and the geometry's cached profile.

#include "catalogue_fixture.h"

#include "catalogue/profile_editors.h"
#include "common/key_value_text.h"
#include "geometry/geometry_context.h"
#include "platform/ui/scripted_dialogs.h"

namespace vx::catalogue::test {
namespace {

// Drives the profile windows' controllers without a window: load, optionally New, fill the boxes,
// save. A save is judged by its return value, the log, the focused box and the stored row, and
// also by two lists the fixture records, the geometry slots cleared and the tables queried again.
// Editors in one test share the database, so a stored record is there for later cases. The help
// picture test replaces the dialogs and the viewer to see what is asked and shown.
class ProfileEditors : public CatalogueFixture {};

TEST_F(ProfileEditors, IdRule)
{
    // New presses the New button first; EditFirst stays on the record that Form_Load shows, which
    // for the wings is VW7101.
    enum Start { New, EditFirst };
    struct Case {
        const char* what;
        ProfileKind kind;
        Start start;
        QString id;
        bool marked;
        QString logged;  // empty: stored
        QString storedId;
    };
    // Uniqueness runs across the three tables, ignores letter case and holds for a marked record
    // too. An edit may keep its own Id, yet may not take a new one, even a free one: VW9999 is
    // refused with the old key VW7101 in the message. The same fault can have a different message
    // in each window, so the texts are listed per row.
    const QList<Case> cases = {
        {"trimmed", ProfileKind::Frame, New, " NF1 ", false, "", "NF1"},
        {"a frame's Id for a new wing", ProfileKind::Wing, New, "VF7001", false, "Table_Win_Form#29", ""},
        {"in other letter case", ProfileKind::Wing, New, "vf7001", false, "Table_Win_Form#29", ""},
        {"a parenthesis in the beam window", ProfileKind::Beam, New, "B(1)", false, "Error in ID! ", ""},
        {"a parenthesis in the frame window", ProfileKind::Frame, New, "B(1)", false, "Table_Frame_Form#28", ""},
        {"a double quote", ProfileKind::Wing, New, "W\"1", false, "Table_Win_Form#28", ""},
        {"a beam's Id for a new beam", ProfileKind::Beam, New, "VM7202", false, "Table_Beam_Form#28", ""},
        {"marked, still unique", ProfileKind::Frame, New, "VW7101", true, "Table_Frame_Form#29", ""},
        {"edited unchanged", ProfileKind::Wing, EditFirst, "VW7101", false, "", "VW7101"},
        {"edited to another table's Id", ProfileKind::Wing, EditFirst, "VM7201", false, "Table_Win_Form#29", ""},
        {"edited to a new Id", ProfileKind::Wing, EditFirst, "VW9999", false, "Catalogue_editor#2VW7101", ""},
        {"sixteen characters", ProfileKind::Frame, New, "ABCDEFGHIJKLMNOP", false, "Catalogue_editor#4Text1(0)", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        logged.clear();
        // A fresh editor per row keeps the boxes, the mark and the focus of a refused save out of
        // the next row.
        auto c = makeProfileEditor(k.kind, services());
        c->Form_Load();
        if (k.start == New)
            c->Command_new_Click();
        c->boxes[0] = k.id;
        c->mark = k.marked;
        const bool ok = c->Command_Save_Click();
        EXPECT_EQ(ok, k.logged.isEmpty());
        EXPECT_EQ(logged, k.logged.isEmpty() ? QStringList() : QStringList{k.logged});
        if (ok) {
            // Box and shown key must both hold the trimmed Id, " NF1 " becoming NF1; otherwise the
            // window would go on under a key that is not in the table.
            EXPECT_EQ(c->boxes.at(0), k.storedId);
            EXPECT_EQ(c->shownKey(), k.storedId);
            EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT COUNT(*) FROM ") + c->descriptor().table
                                                   + QStringLiteral(" WHERE Id = ?"),
                             {k.storedId}),
                      1);
        } else {
            EXPECT_EQ(c->NewRecord, k.start == New);  // a failed check keeps the new state
            EXPECT_EQ(c->focus, QStringLiteral("Text1(0)"));
        }
    }
    // Only the trimmed new frame was added.
    EXPECT_EQ(count(*state.CatalogDb, QStringLiteral("Frame")), 3);
}

TEST_F(ProfileEditors, NewRecordDefaultsAndWhatASaveWrites)
{
    auto c = makeProfileEditor(ProfileKind::Wing, services());
    c->Form_Load();
    c->Command_new_Click();
    // "€" is not among the demo currencies, so the program's currency is proposed.
    EXPECT_EQ(c->box(QStringLiteral("money")), QStringLiteral("EUR"));
    EXPECT_EQ(c->box(QStringLiteral("Relation")), QStringLiteral("1"));
    EXPECT_EQ(c->box(QStringLiteral("Dim_in")), QStringLiteral("0"));
    EXPECT_EQ(c->box(QStringLiteral("val_kod_m")), QStringLiteral("m"));
    c->boxes[0] = QStringLiteral("NW1");
    c->setBox(QStringLiteral("Price"), QStringLiteral("3,25"));
    c->setBox(QStringLiteral("Dim_out"), QString());
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Price FROM wing WHERE Id = 'NW1'")).toDouble(), 3.25);
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Dim_out FROM wing WHERE Id = 'NW1'")).toDouble(), 0);
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT Relation FROM wing WHERE Id = 'NW1'")).toDouble(), 1);
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Group2"),
                                 scalar(*state.CatalogDb, QStringLiteral("SELECT Variables FROM wing WHERE Id = 'NW1'"))
                                     .toString()),
              QString());
    EXPECT_EQ(c->list().keys().last(), QStringLiteral("NW1"));
    // The geometry caches profiles, so saving a wing has to clear the wing slot, and that one
    // alone.
    EXPECT_EQ(clearedSlots, QList<int>{vx::geometry::SlotWing});
    EXPECT_EQ(requeried, QStringList{QStringLiteral("wing")});

    // An edit changes the machine group and keeps the other keys.
    state.CatalogDb->execute(QStringLiteral("UPDATE wing SET Variables = ? WHERE Id = 'VW7101'"),
                             {QStringLiteral("Other=5\r\nGroup2=SAW-PVC\r\n")});
    c->pick(0);
    EXPECT_EQ(c->box(QString::fromLatin1(kMachineGroupBox)), QStringLiteral("SAW-PVC"));
    c->setBox(QString::fromLatin1(kMachineGroupBox), QStringLiteral("SAW-ST"));
    ASSERT_TRUE(c->Command_Save_Click());
    const QString vars = scalar(*state.CatalogDb, QStringLiteral("SELECT Variables FROM wing WHERE Id = 'VW7101'")).toString();
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Other"), vars), QStringLiteral("5"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Group2"), vars), QStringLiteral("SAW-ST"));
    EXPECT_EQ(requeried.size(), 1);  // an edit lists nothing new
    // The edit cleared the slot a second time, since a cached profile goes stale through an edit
    // just as through a new record.
    EXPECT_EQ(clearedSlots.size(), 2);
}

TEST_F(ProfileEditors, CurrencyMustBeListed)
{
    // Added before the editor loads, so that New now proposes this currency; without the row it
    // falls back to EUR, as the defaults test shows.
    state.ConfigDb->execute(QStringLiteral("INSERT INTO money_group (Id, Relation, del_flag) VALUES (?, 1, 0)"),
                            {QStringLiteral("€")});
    auto c = makeProfileEditor(ProfileKind::Beam, services());
    c->Form_Load();
    c->Command_new_Click();
    EXPECT_EQ(c->box(QStringLiteral("money")), QStringLiteral("€"));
    c->boxes[0] = QStringLiteral("NB1");
    c->setBox(QStringLiteral("money"), QStringLiteral("XYZ"));
    EXPECT_FALSE(c->Command_Save_Click());
    EXPECT_EQ(logged, QStringList{QStringLiteral("Catalogue_editor#6XYZ")});
    EXPECT_EQ(c->focus, QStringLiteral("DBCombo2"));
    // A refused save must leave the geometry's cache and the table as they were: still two beams.
    EXPECT_TRUE(clearedSlots.isEmpty());
    EXPECT_EQ(count(*state.CatalogDb, QStringLiteral("Beam")), 2);
}

}  // namespace
}  // namespace vx::catalogue::test

namespace vx::catalogue::test {
namespace {

TEST_F(ProfileEditors, HelpFileByItsBareNameAndThePictureAsStored)
{
    vx::ui::ScriptedDialogs dialogs;
    // The viewer callback writes into this list by reference, so it is declared ahead of the
    // editor that holds the callback.
    QStringList shown;
    EditorServices s = services();
    s.dialogs = &dialogs;
    s.CADShow = [&shown](const QString& file) { shown << file; };
    auto c = makeProfileEditor(ProfileKind::Beam, s);
    c->Form_Load();
    // Nothing stored, nothing shown; a cancelled dialog keeps the box.
    showHelpPicture(*c);
    dialogs.queueCancel();
    ComOpen_Click(*c, c->descriptor().helpDialogText);
    EXPECT_EQ(c->box(QStringLiteral("PDF_Help_File")), QString());
    // The picked file lies outside the Help folder, yet only its bare name reaches the box; the
    // folder part is dropped.
    dialogs.queueText(dir.filePath(QStringLiteral("elsewhere/beam.png")));
    ComOpen_Click(*c, c->descriptor().helpDialogText);
    EXPECT_EQ(c->box(QStringLiteral("PDF_Help_File")), QStringLiteral("beam.png"));
    // The first call is the cancelled one: it already carried the window's own prompt and started
    // in the Help folder.
    EXPECT_EQ(dialogs.calls.first().prompt, QStringLiteral("Table_Beam_Form#29"));
    EXPECT_EQ(dialogs.calls.first().dir, dir.filePath(QStringLiteral("Help")));
    // The new file is shown only once saved.
    showHelpPicture(*c);
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_TRUE(c->Command_Save_Click());
    showHelpPicture(*c);
    // One entry after three calls: the picture comes from the stored record and not from the box,
    // so the calls before the save added nothing.
    EXPECT_EQ(shown, QStringList{QStringLiteral("beam.png")});
}

}  // namespace
}  // namespace vx::catalogue::test
