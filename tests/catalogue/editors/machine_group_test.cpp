// The machine groups: which Machine_Keys each choice writes, and how a
// stored group is shown again.

#include "catalogue_fixture.h"

#include "catalogue/Group2_Form.h"
#include "catalogue/machine_group_editor.h"
#include "platform/ui/scripted_dialogs.h"
#include "support/stored_rows.h"

#include <QListView>
#include <QMap>
#include <QToolButton>
#include <functional>

namespace vx::catalogue::test {
namespace {

// The tests drive the machine group editor through its boxes and compare the result with the
// Group2 row read back from the catalogue database, so what is checked is what was stored and not
// what the editor still holds in memory.
class MachineGroups : public CatalogueFixture {
protected:
    // The column name is joined into the SQL text because a placeholder can't stand for a column,
    // so pass only literals here; the id is bound as a value.
    QVariant stored(const char* column, const QString& id)
    {
        return scalar(*state.CatalogDb, QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM Group2 WHERE id = ?"),
                      {id});
    }
};

TEST_F(MachineGroups, KeysPerChoice)
{
    struct Case {
        const char* what;
        int saw, line;
        QString optim, portString, changeAng, skip, portN, folder;
        int machineId;
        QString variables;
    };
    // Every case fills all the boxes, yet only the keys belonging to the chosen machine may reach
    // the text. Saw 1 writes the port keys and both check boxes, saw 3 drops the check boxes but
    // keeps an empty PortN, saw 6 writes no port key, and a line writes just the folder besides
    // the pair setting and the name.
    const QList<Case> cases = {
        {"saw 1 in pairs on port 2", 1, 0, "1", "9600,e,7,2", "0", "1", "2", "/jobs", 1,
         "\r\nOptim2pc=1\r\nMachineName=KABAN AC 1030 - 1040\r\nPortString=9600,e,7,2\r\nCheck_Change_Ang=0\r\n"
         "CheckSkipKabanCheck=1\r\nPortN=2\r\n"},
        {"no machine", 0, 0, "0", "9600,e,7,2", "1", "1", "3", "/jobs", 0, "\r\nOptim2pc=0\r\nMachineName=\r\n"},
        {"saw 3 never carries the check boxes", 3, 0, "0", "9600,n,8,1", "1", "1", "", "/jobs", 3,
         "\r\nOptim2pc=0\r\nMachineName=DOVIR\r\nPortString=9600,n,8,1\r\nPortN=\r\n"},
        {"a saw without link", 6, 0, "0", "x", "1", "1", "4", "/jobs", 6,
         "\r\nOptim2pc=0\r\nMachineName=KOMBIMATEC DGS500 - 530 \r\n"},
        {"a line", 0, 4, "1", "9600,e,7,2", "1", "1", "2", "/jobs", 1004,
         "\r\nOptim2pc=1\r\nMachineName=KABAN PROFILE PROCESSING CENTER\r\nCentMachineFolder=/jobs\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto c = makeMachineGroupEditor(services());
        c->Form_Load();
        c->Command_new_Click();
        // The expected code makes the id unique per case (G1, G0, G3, G6, G1004), which matters
        // because all the cases save into the same database.
        const QString id = QStringLiteral("G%1").arg(k.machineId);
        c->boxes[0] = id;
        c->setBox(QStringLiteral("CutMachines"), cutMachines().at(k.saw));
        c->setBox(QStringLiteral("AssemblyLine"), assemblyLines().at(k.line));
        c->setBox(QStringLiteral("Optim2pc"), k.optim);
        c->setBox(QStringLiteral("PortString"), k.portString);
        c->setBox(QStringLiteral("Check_Change_Ang"), k.changeAng);
        c->setBox(QStringLiteral("CheckSkipKabanCheck"), k.skip);
        c->setBox(QStringLiteral("PortN"), k.portN);
        c->setBox(QStringLiteral("CentMachineFolder"), k.folder);
        // A refused save has to end the test, since the reads below need the row; the logged
        // messages then tell why.
        ASSERT_TRUE(c->Command_Save_Click()) << logged.join(u'\n').toStdString();
        EXPECT_EQ(stored("MachineID", id).toInt(), k.machineId);
        // The labels are stored byte for byte, a last blank included.
        EXPECT_EQ(stored("variables", id).toString(), k.variables);
        // Shown again, the group shows what was saved.
        c->pick(c->list().rowOf(id));
        EXPECT_EQ(c->boxes.at(0), id);
        EXPECT_EQ(c->box(QStringLiteral("CutMachines")), cutMachines().at(k.saw));
        EXPECT_EQ(c->box(QStringLiteral("AssemblyLine")), assemblyLines().at(k.line));
        EXPECT_EQ(c->box(QStringLiteral("Optim2pc")), k.optim);
    }
}

TEST_F(MachineGroups, MachineKeysChangeInPlaceAndOtherKeysStay)
{
    // The row is rewritten before Form_Load, so the editor loads this text. Other=keep stands for
    // a key the editor has no box for.
    state.CatalogDb->execute(QStringLiteral("UPDATE Group2 SET MachineID = 1, variables = ? WHERE id = 'SAW-PVC'"),
                             {QStringLiteral("\r\nOptim2pc=1\r\nMachineName=KABAN AC 1030 - 1040\r\nPortString=4800,o,8,1\r\n"
                                             "Check_Change_Ang=1\r\nCheckSkipKabanCheck=0\r\nPortN=5\r\nOther=keep\r\n")});
    auto c = makeMachineGroupEditor(services());
    c->Form_Load();
    // Form_Load shows the first row by itself. This also confirms that SAW-PVC is row 0, which the
    // pick(0) calls below depend on.
    ASSERT_EQ(c->shownKey(), QStringLiteral("SAW-PVC"));
    EXPECT_EQ(c->box(QStringLiteral("PortString")), QStringLiteral("4800,o,8,1"));
    EXPECT_EQ(c->box(QStringLiteral("PortN")), QStringLiteral("5"));
    EXPECT_EQ(c->box(QStringLiteral("Check_Change_Ang")), QStringLiteral("1"));
    // Choosing the saw again puts its defaults in; picking the row shows the stored ones.
    c->boxChanged(*c, QStringLiteral("CutMachines"));
    EXPECT_EQ(c->box(QStringLiteral("PortString")), QStringLiteral("9600,e,7,2"));
    c->pick(0);
    EXPECT_EQ(c->box(QStringLiteral("PortString")), QStringLiteral("4800,o,8,1"));

    struct Case {
        const char* what;
        QString portString;
        bool saved;
    };
    // For this saw, PortString needs four comma-separated parts, none empty. "9600,,7,2" has the
    // right count and still fails on its second part.
    const QList<Case> bad = {{"three parts", "9600,e,7", false}, {"an empty part", "9600,,7,2", false},
                             {"five parts", "9600,e,7,2,1", false}};
    for (const Case& k : bad) {
        // Messages pile up in logged, and the comparison below expects exactly one, so each case
        // starts with an empty list.
        logged.clear();
        c->setBox(QStringLiteral("PortString"), k.portString);
        EXPECT_FALSE(c->Command_Save_Click()) << k.what;
        EXPECT_EQ(logged, QStringList{QStringLiteral("Catalogue_editor#9PortString")}) << k.what;
        EXPECT_EQ(c->focus, QStringLiteral("PortString"));
    }
    // To a line: the port keys go, the other program's key stays.
    c->pick(0);
    // setBox only puts the text in; the boxChanged call after it applies the consequences of the
    // choice, here emptying the saw box, as a group holds a saw or a line but not both.
    c->setBox(QStringLiteral("AssemblyLine"), assemblyLines().at(4));
    c->boxChanged(*c, QStringLiteral("AssemblyLine"));
    EXPECT_EQ(c->box(QStringLiteral("CutMachines")), QString());
    c->setBox(QStringLiteral("CentMachineFolder"), QStringLiteral("/cnc"));
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(stored("MachineID", QStringLiteral("SAW-PVC")).toInt(), 1004);
    // Order is part of the expectation: MachineName gets its new value where it stood, Other keeps
    // its place after it, and CentMachineFolder, absent until now, is appended at the end.
    EXPECT_EQ(stored("variables", QStringLiteral("SAW-PVC")).toString(),
              QStringLiteral("\r\nOptim2pc=1\r\nMachineName=KABAN PROFILE PROCESSING CENTER\r\nOther=keep\r\n"
                             "CentMachineFolder=/cnc\r\n"));
}

// Every demo group, and groups stored as no window writes them (a saw whose
// settings were never typed, lower-case and foreign keys, an unknown
// machine code, a line), saved in the window without an edit: nothing is
// refused and not a byte changes.
TEST_F(MachineGroups, ASaveWithoutAnEditChangesNothing)
{
    vx::db::Database& db = *state.CatalogDb;
    const QString add = QStringLiteral("INSERT INTO Group2 (id, comment, MachineID, del_flag, variables) VALUES (?, ?, ?, 0, ?)");
    // This text has no final line break and a PortString that would be refused if typed for a saw
    // with a port; an untouched value must neither be checked nor tidied up.
    db.execute(add, {QStringLiteral("ODD-SAW"), QStringLiteral(" "), 8,
                     QStringLiteral("\r\noptim2pc=1\r\nportstring=x\r\nPortN=21\r\nOwn=1")});
    // The variables column is NULL here, and has to stay NULL rather than become an empty text.
    db.execute(add, {QStringLiteral("ODD-CODE"), QString(), 500, QVariant()});
    db.execute(add, {QStringLiteral("ODD-LINE"), QString(), 1002, QStringLiteral("CentMachineFolder=/cnc\r\n")});
    // The window is created after the inserts so that its list includes the three added groups.
    Group2_Form w(services());
    w.show();
    // Three demo groups plus the three added. Without this check, an empty list would let the loop
    // below pass without testing anything.
    ASSERT_EQ(w.controller().list().rowCount(), 6);
    for (int row = 0; row < w.controller().list().rowCount(); ++row) {
        w.list()->setCurrentIndex(w.controller().list().index(row));
        SCOPED_TRACE(w.controller().shownKey().toStdString());
        // The snapshot covers the whole table, so a save that touched some other group would show
        // up too.
        const std::string before = vx::test::storedRows(db, QStringLiteral("Group2")).toStdString();
        w.Command_Save()->click();
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
        EXPECT_EQ(vx::test::storedRows(db, QStringLiteral("Group2")).toStdString(), before);
    }
}

// An edit writes its own key (and a new machine its code, name and keys);
// the settings text is checked when it is written.
TEST_F(MachineGroups, AnEditWritesWhatItChanged)
{
    // For a refused edit, machineId and variables are simply the values the row had before it.
    struct Case {
        const char* what;
        const char* id;
        std::function<void(EditorController&)> edit;
        bool saved;
        int machineId;
        QString variables;
    };
    // The returned lambda keeps the two pointers, not copies of the text, so pass string literals,
    // which outlive the list of cases.
    auto set = [](const char* box, const char* text) {
        return [box, text](EditorController& c) { c.setBox(QString::fromLatin1(box), QString::fromLatin1(text)); };
    };
    // Unlike a new group, an existing one gets only the key of the edited box: setting PortN to 2
    // adds no MachineName and no PortString.
    const QList<Case> cases = {
        {"pairs on a saw without settings", "SAW-PVC", set("Optim2pc", "1"), true, 1, "\r\nOptim2pc=1\r\n"},
        {"a port", "SAW-PVC", set("PortN", "2"), true, 1, "\r\nPortN=2\r\n"},
        {"typed settings", "SAW-PVC", set("PortString", "9600,e,7,2"), true, 1, "\r\nPortString=9600,e,7,2\r\n"},
        {"typed settings are checked", "SAW-PVC", set("PortString", "9600,e,7"), false, 1, ""},
        {"no pairs", "SAW-PAIR", set("Optim2pc", "0"), true, 3, "\r\nOptim2pc=0\r\n"},
        {"another saw",
         "SAW-ST",
         [](EditorController& c) {
             c.setBox(QStringLiteral("CutMachines"), cutMachines().at(3));
             // This call brings in the default PortString 9600,n,8,1 that the expected text
             // contains. PortN is set after it so that the typed 4 is what gets saved.
             c.boxChanged(c, QStringLiteral("CutMachines"));
             c.setBox(QStringLiteral("PortN"), QStringLiteral("4"));
         },
         true, 3, "\r\nMachineName=DOVIR\r\nPortString=9600,n,8,1\r\nPortN=4\r\n"},
    };
    // Each case starts from a group whose text holds few keys (a saw without
    // settings), so that what the edit wrote is all there is.
    const QMap<QString, QVariantList> start = {  // id -> MachineID, variables
        {QStringLiteral("SAW-PVC"), {1, QString()}},
        {QStringLiteral("SAW-ST"), {2, QString()}},
        {QStringLiteral("SAW-PAIR"), {3, QStringLiteral("Optim2pc=1")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString id = QString::fromLatin1(k.id);
        // The list from start supplies the first two placeholders in order, MachineID then
        // variables, and the id is added as the third. Resetting the row lets several cases reuse
        // SAW-PVC.
        state.CatalogDb->execute(QStringLiteral("UPDATE Group2 SET MachineID = ?, variables = ? WHERE id = ?"),
                                 start.value(id) + QVariantList{id});
        const QString comment = stored("comment", id).toString();
        auto c = makeMachineGroupEditor(services());
        c->Form_Load();
        c->pick(c->list().rowOf(id));
        k.edit(*c);
        EXPECT_EQ(c->Command_Save_Click(), k.saved) << logged.join(u' ').toStdString();
        // A message must appear exactly when the save is refused, so a silent refusal fails as
        // well as a save that complains.
        EXPECT_EQ(logged.isEmpty(), k.saved) << logged.join(u' ').toStdString();
        EXPECT_EQ(stored("MachineID", id).toInt(), k.machineId);
        EXPECT_EQ(stored("variables", id).toString(), k.variables);
        EXPECT_EQ(stored("comment", id).toString(), comment);
        logged.clear();
    }
}

TEST_F(MachineGroups, TheFolderDialogReplacesTheJobFolderUnlessCancelled)
{
    // Declared before the editor, because the services hold only a pointer to it and locals are
    // destroyed in reverse order.
    vx::ui::ScriptedDialogs dialogs;
    EditorServices s = services();
    s.dialogs = &dialogs;
    auto c = makeMachineGroupEditor(s);
    c->Form_Load();
    c->setBox(QStringLiteral("CentMachineFolder"), QStringLiteral("/old"));
    // Answers are queued ahead of the click that uses them, one per dialog: first a cancel, which
    // must leave /old in the box, then a folder.
    dialogs.queueCancel();
    CentMachineFolderCommand_Click(*c);
    EXPECT_EQ(c->box(QStringLiteral("CentMachineFolder")), QStringLiteral("/old"));
    dialogs.queueText(QStringLiteral("/jobs/cnc"));
    CentMachineFolderCommand_Click(*c);
    EXPECT_EQ(c->box(QStringLiteral("CentMachineFolder")), QStringLiteral("/jobs/cnc"));
    EXPECT_EQ(dialogs.calls.last().prompt, QStringLiteral("Select a Folder"));
}

}  // namespace
}  // namespace vx::catalogue::test
