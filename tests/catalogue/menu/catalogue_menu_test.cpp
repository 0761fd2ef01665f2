// The Catalog menu opens the table editors over the demo catalogue: New,
// Save, mark and close run through the window's own buttons.

#include "screenshots.h"
#include "support/settle.h"
#include "shell/program_fixture.h"

#include "catalogue/Adm_Color_Group_Form.h"
#include "catalogue/catalogue_editor_window.h"
#include "platform/db/database.h"
#include "standards/Eval_obj_Form.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

namespace vx::shell::test {
namespace {

using vx::test::settle;

// Adds nothing to ProgramFixture; the tests lean on its start(), program, mdb() and logged().
class CatalogueMenu : public ProgramFixture {};

// Takes each editor through one life cycle of a row: New, Save, mark, Save again, close. The row
// count read straight from the database must go from N to N + 1 in the list and, after the close,
// back to N in the table.
TEST_F(CatalogueMenu, EachEditorOpensFromItsItemAndSavesMarksAndPurges)
{
    // item is the name given to runMenuCommand(), window the name childWindow() looks the editor
    // up by. table and database say where the row is counted and its mark read back.
    struct Case {
        const char* item;
        const char* window;
        const char* table;
        const char* database;
        const char* newId;
        bool saveEmptiesId = false;  // the price groups' Save empties the Id box
    };
    // Brak_group appears twice with the same new Id, once per database. Its counts and marks can
    // only be told apart because the queries below open k.database and not a fixed file.
    const QList<Case> cases = {
        {"mnu_Frame", "Table_Frame_Form", "Frame", "Vexlan.mdb", "NEWFRAME"},
        {"mnu_Wing", "Table_Win_Form", "wing", "Vexlan.mdb", "NEWWING"},
        {"mnu_Beam", "Table_Beam_Form", "Beam", "Vexlan.mdb", "NEWBEAM"},
        {"mnu_Brak_Group", "Adm_Brak_Group_Form", "Brak_group", "Vexlan.mdb", "NEWSCRAP"},
        {"mnu_Glas_Brak_groups", "Adm_Brak_Group_Glass_Form", "Brak_group", "Glasses.mdb", "NEWSCRAP"},
        {"mnu_Accessor", "Table_Accessories_Form", "Accessories", "Vexlan.mdb", "NEWACC"},
        {"mnuCatalogGroup", "Group_Form", "groups", "Vexlan.mdb", "NEWGROUP", true},
        {"mnuCatalogGroup2", "Group2_Form", "Group2", "Vexlan.mdb", "NEWMACHINE"},
        {"mnu_Gl_packed_Glass", "Table_Glasses", "glasses", "Glasses.mdb", "NEWGLASS"},
    };
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Main_form& w = program->window();
    w.show();
    settle();
    // All cases share one running program, so a case has to close its window and lose its row
    // before the next begins. A failed ASSERT leaves the test and skips the cases after it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window);
        // The demo catalogue grows with the system: the list shows what the table holds.
        const int demoRows = vx::db::Database::open(mdb(k.database))
                                 ->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(k.table))
                                 .toInt();
        // toInt() also gives 0 when the query yields no value, so this stops the case before such
        // a 0 is used as the base for the counts below.
        ASSERT_GT(demoRows, 0);
        w.model().runMenuCommand(QString::fromLatin1(k.item));
        settle();
        // The cast gives null both when no such window is open and when it is of another class, so
        // the assertion after it covers the two.
        auto* editor = qobject_cast<vx::catalogue::CatalogueEditorWindow*>(
            program->childWindow(QString::fromLatin1(k.window)));
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        ASSERT_EQ(editor->list()->model()->rowCount(), demoRows);

        editor->Command_new()->click();
        auto* id = qobject_cast<QLineEdit*>(editor->boxWidget(QStringLiteral("Id")));
        ASSERT_NE(id, nullptr);
        EXPECT_TRUE(id->text().isEmpty());
        id->setText(QString::fromLatin1(k.newId));
        // setText() does not emit textEdited, which Qt keeps for input by the user. The signal is
        // sent by hand so that the editor takes the text as typed.
        emit id->textEdited(id->text());
        // A new item takes the program's currency, after a first start the
        // demo catalogue's base currency, which the list holds.
        if (auto* money = qobject_cast<QComboBox*>(editor->boxWidget(QStringLiteral("money")))) {
            EXPECT_EQ(money->currentText(), QStringLiteral("EUR"));
            // An editable combo box can show a text that is not among its items, so the list is
            // searched as well.
            EXPECT_GE(money->findText(QStringLiteral("EUR")), 0);
        }
        editor->Command_Save()->click();
        // With NewRecord off the editor has left the new-item state, and the second Save further
        // down works on the row already stored.
        EXPECT_FALSE(editor->controller().NewRecord) << logged().join(u'\n').toStdString();
        ASSERT_EQ(editor->list()->model()->rowCount(), demoRows + 1);
        // The test never selects the row itself: Save must have moved the current index to it. The
        // double click sent below relies on that index.
        EXPECT_EQ(editor->list()->currentIndex().data().toString(), QString::fromLatin1(k.newId));
        // The options panel lists a new profile at once, and no more once it is purged.
        auto* panel = dynamic_cast<vx::standards::Eval_obj_Form*>(program->childWindow(QStringLiteral("Eval_obj_Form")));
        // Only the Frame case touches the panel, so panel may be null in the others and is
        // asserted inside the branch.
        const bool frames = QString::fromLatin1(k.table) == u"Frame";
        if (frames) {
            ASSERT_NE(panel, nullptr);
            EXPECT_GE(panel->DBCombo_Frame->findText(QString::fromLatin1(k.newId)), 0);
            // A double click on the list chooses the shown profile in the panel.
            EXPECT_NE(panel->DBCombo_Frame->currentText(), QString::fromLatin1(k.newId));
            // The signal is emitted directly with the current index, so no mouse position in the
            // list is needed.
            emit editor->list()->doubleClicked(editor->list()->currentIndex());
            EXPECT_EQ(panel->DBCombo_Frame->currentText(), QString::fromLatin1(k.newId));
        }
        // After Save the box of NEWFRAME still reads NEWFRAME, while that of NEWGROUP is empty; Id
        // is the one box checked for this.
        EXPECT_EQ(id->text(), k.saveEmptiesId ? QString() : QString::fromLatin1(k.newId));
        if (k.saveEmptiesId) {
            // A stored group's Id is never rewritten: it is typed again to save the mark.
            id->setText(QString::fromLatin1(k.newId));
            emit id->textEdited(id->text());
        }
        // The click only ticks the box. It is the following Save that brings the mark into the
        // table, where the query below reads del_flag as 1.
        editor->Check1()->click();
        EXPECT_TRUE(editor->Check1()->isChecked());
        editor->Command_Save()->click();
        settle();
        // Stored, the window holds nothing to ask about when it closes.
        EXPECT_FALSE(editor->hasUnsavedEdits());
        // The picture shows the row while it is marked. save() returns false when the file cannot
        // be written, so a bad output folder fails here too.
        EXPECT_TRUE(editor->grab().save(screenshotPath(QString::fromLatin1(k.window))));

        {
            // The inner braces end the life of db before the window is closed, so this handle is
            // not held while the purge runs.
            auto db = vx::db::Database::open(mdb(k.database));
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT del_flag FROM ") + QString::fromLatin1(k.table)
                                     + QStringLiteral(" WHERE Id = ?"),
                                 {QString::fromLatin1(k.newId)})
                          .toInt(),
                      1);
        }
        // The editor sits inside an MDI subwindow, and that frame is what gets closed. QPointer
        // turns null by itself if the frame is destroyed, whereas editor and id are plain pointers
        // and must not be used after the close.
        QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
        ASSERT_FALSE(frame.isNull());
        frame->close();
        settle();
        EXPECT_EQ(program->childWindow(QString::fromLatin1(k.window)), nullptr);
        if (frames) {
            // findText() gives -1 for a text that is not in the list. The panel is a window of its
            // own, so its pointer outlives the editor's closing.
            EXPECT_EQ(panel->DBCombo_Frame->findText(QString::fromLatin1(k.newId)), -1);
        }
        auto db = vx::db::Database::open(mdb(k.database));
        // Closing purged the marked row and no other: the count is back at the number read at the
        // start of the case.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(k.table)).toInt(), demoRows);
    }
    program->exitProgram(false);
}

// Both lists live in one window and get a marked row each before it is closed, so a single close
// has to purge two tables.
TEST_F(CatalogueMenu, TheColourWindowEditsBothListsAndPurgesThemOnClosing)
{
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Main_form& w = program->window();
    w.show();
    settle();
    w.model().runMenuCommand(QStringLiteral("mnu_Catalog_Color"));
    settle();
    auto* form = qobject_cast<vx::catalogue::Adm_Color_Group_Form*>(program->childWindow(QStringLiteral("Adm_Color_Group_Form")));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // typed goes into the Id box and stored is what Save must make of it: " RAL/7016 " loses its
    // outer spaces and its slash and becomes RAL7016.
    struct Step {
        vx::catalogue::CatalogueEditorWindow* list;
        const char* typed;
        const char* stored;
    };
    const Step steps[] = {{form->colourTypes(), " RAL/7016 ", "RAL7016"}, {form->colours(), "RAL/9016", "RAL9016"}};
    for (const Step& s : steps) {
        // The tab is brought to the front first, so that the picture taken at the end of the step
        // shows the list being edited.
        form->tabs()->setCurrentWidget(s.list);
        s.list->Command_new()->click();
        // The name of the Id box is taken from the first field of the list's own descriptor, so
        // the same step serves both lists without a fixed name.
        auto* id = qobject_cast<QLineEdit*>(s.list->boxWidget(s.list->controller().descriptor().fields.at(0).box));
        ASSERT_NE(id, nullptr);
        id->setText(QString::fromLatin1(s.typed));
        emit id->textEdited(id->text());
        s.list->Command_Save()->click();
        // The cleaned Id must also be written back to the box, otherwise box and row would
        // disagree at the second Save.
        EXPECT_EQ(id->text(), QString::fromLatin1(s.stored));
        EXPECT_EQ(s.list->list()->currentIndex().data().toString(), QString::fromLatin1(s.stored));
        s.list->Check1()->click();
        s.list->Command_Save()->click();
        settle();
        // The list's objectName is part of the file name, to keep the two steps from sharing one
        // picture.
        EXPECT_TRUE(form->grab().save(screenshotPath(QStringLiteral("Adm_Color_Group_Form_") + s.list->objectName())));
    }
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_FALSE(frame.isNull());
    frame->close();
    settle();
    auto db = vx::db::Database::open(mdb("Vexlan.mdb"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ColorType WHERE Id = 'RAL7016'")).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Colors WHERE id = 'RAL9016'")).toInt(), 0);
    // The total guards against a purge that takes too much: with RAL9016 gone, the 4 other colours
    // must still be there.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Colors")).toInt(), 4);
    program->exitProgram(false);
}

}  // namespace
}  // namespace vx::shell::test
