// The add-on editors opened from their menu items over the demo catalogue:
// New, a fill and a colour, Save, the options panel's list, the delete mark
// and the purge when the window closes.

#include "screenshots.h"
#include "support/settle.h"
#include "shell/program_fixture.h"

#include "catalogue/addons/addon_editor_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "standards/Eval_obj_Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>

namespace vx::shell::test {
namespace {

using vx::test::settle;

// QLineEdit sends textEdited only for a user's typing, not for setText, so the signal is emitted
// by hand for whatever listens to it. A failed assertion leaves only this helper, and the calling
// test goes on.
void type(QWidget* w, const QString& text)
{
    auto* e = qobject_cast<QLineEdit*>(w);
    ASSERT_NE(e, nullptr);
    e->setText(text);
    emit e->textEdited(text);
}

class AddonMenu : public ProgramFixture {};

TEST_F(AddonMenu, EachAddonEditorOpensFromItsItemAndSavesMarksAndPurges)
{
    // One editor and where its results show: the menu item that opens it, the name its window is
    // found by, and the table and database file holding its rows. The fill flag turns on the fill
    // and colour steps. The two functions receive the options panel as an argument because it is
    // looked up only after the Save; both are null for Mosquito, whose panel checks are skipped.
    struct Case {
        const char* item;
        const char* window;
        const char* table;
        const char* database;
        bool fill;
        std::function<QStringList(vx::standards::Eval_obj_Form&)> panelItems;
        std::function<QComboBox*(vx::standards::Eval_obj_Form&)> panelChoice;
    };
    auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    const QList<Case> cases = {
        {"mnu_Catalogue_Blinds", "Table_Blind_form", "Blinds", "Vexlan.mdb", true,
         [items](vx::standards::Eval_obj_Form& f) { return items(f.ComboBlinds); },
         [](vx::standards::Eval_obj_Form& f) { return f.ComboBlinds; }},
        {"mnu_Catalogue_Mosquito", "Table_Mosquito_form", "Mosquito", "Vexlan.mdb", false, nullptr, nullptr},
        {"mnuCatalogueSill", "Table_Sill_form", "Sill", "Vexlan.mdb", false,
         [items](vx::standards::Eval_obj_Form& f) { return items(f.ComboSill); },
         [](vx::standards::Eval_obj_Form& f) { return f.ComboSill; }},
        {"mnu_Gl_packed", "Table_Gl_packed_form", "gl_packed", "Glasses.mdb", true,
         [items](vx::standards::Eval_obj_Form& f) { return items(f.DBCombo_Glazing); },
         [](vx::standards::Eval_obj_Form& f) { return f.DBCombo_Glazing; }},
    };
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Main_form& w = program->window();
    w.show();
    settle();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window);
        const QString id = QStringLiteral("NEW-ADDON");
        // Read from the database before the editor opens, this is the base for the later counts:
        // the list must show as many rows, one more after the Save, and the table must be back to
        // it after the purge.
        const int demoRows = vx::db::Database::open(mdb(k.database))
                                 ->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(k.table))
                                 .toInt();
        ASSERT_GT(demoRows, 0);
        w.model().runMenuCommand(QString::fromLatin1(k.item));
        settle();
        // The cast gives null both when no window has that name and when it is of another class,
        // so the assertion below covers both.
        auto* editor = qobject_cast<vx::catalogue::AddonEditorWindow*>(program->childWindow(QString::fromLatin1(k.window)));
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        ASSERT_EQ(editor->list()->model()->rowCount(), demoRows);
        // The control behind Comimpirt2 exists in each of these editors except the one for
        // gl_packed, where the call returns null.
        EXPECT_EQ(editor->Comimpirt2() != nullptr, QString::fromLatin1(k.table) != u"gl_packed");

        editor->Command_new()->click();
        // New closes the own-formula panel to its caption line.
        EXPECT_FALSE(editor->control(QStringLiteral("Frame5"))->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                         ->isVisible());
        type(editor->control(QStringLiteral("Text(0)")), id);
        // The program's currency ("?" on a first start) is no listed currency.
        auto* money = qobject_cast<QComboBox*>(editor->control(QStringLiteral("DBCombo1")));
        ASSERT_NE(money, nullptr);
        money->setCurrentText(QStringLiteral("EUR"));
        if (k.fill) {
            auto* fill = qobject_cast<QComboBox*>(editor->control(QStringLiteral("ImageComboFill")));
            ASSERT_NE(fill, nullptr);
            EXPECT_TRUE(fill->isVisible());
            EXPECT_FALSE(fill->itemIcon(fill->count() - 1).isNull());
            // QComboBox sends activated only when a user picks an item, so a change of index in
            // code would not do; the signal is emitted with the last item's index.
            emit fill->activated(fill->count() - 1);
            // Must be set before the click on ColorBox: it answers the request for a colour at
            // once, so the test needs no user. The value 0x102030 is 1056816 in decimal, the form
            // in which it is looked for in the stored row.
            editor->editor().chooseColour = [](int64_t) { return std::optional<int64_t>(0x102030); };
            qobject_cast<QToolButton*>(editor->control(QStringLiteral("ColorBox")))->click();
        }
        editor->Command_Save()->click();
        settle();
        // The flag falls once the new row is saved. If it is still up, the logged messages are
        // printed with the failure to show why.
        EXPECT_FALSE(editor->controller().NewRecord) << logged().join(u'\n').toStdString();
        ASSERT_EQ(editor->list()->model()->rowCount(), demoRows + 1) << logged().join(u'\n').toStdString();
        // After the Save the new row is also the selected one; the double click below relies on
        // that.
        EXPECT_EQ(editor->list()->currentIndex().data().toString(), id);
        // May be null for a case without panel functions, so it is asserted only inside the branch
        // that uses it.
        auto* panel = dynamic_cast<vx::standards::Eval_obj_Form*>(program->childWindow(QStringLiteral("Eval_obj_Form")));
        if (k.panelItems) {
            ASSERT_NE(panel, nullptr);
            panel->showModel();
            EXPECT_TRUE(k.panelItems(*panel).contains(id));
            // A double click on the list chooses the shown id in the panel.
            emit editor->list()->doubleClicked(editor->list()->currentIndex());
            EXPECT_EQ(k.panelChoice(*panel)->currentText(), id);
        }
        {
            // The block limits the life of this connection, so it is gone before the editor saves
            // again.
            auto db = vx::db::Database::open(mdb(k.database));
            const QString vars = db->scalar(QStringLiteral("SELECT Variables FROM %1 WHERE Id = ?").arg(QString::fromLatin1(k.table)),
                                            {id})
                                     .toString();
            // Variables holds one key=value pair per line. Searching with the line breaks on both
            // sides matches a whole line, so neither a longer key ending in OwnFormula nor a
            // longer value starting with 0 can pass.
            EXPECT_TRUE(vars.contains(QStringLiteral("\r\nOwnFormula=0\r\n"))) << vars.toStdString();
            if (k.fill) {
                // The last item of the fill list is stored as 3 for Blinds and as 7 for gl_packed,
                // the two cases with the fill flag set.
                EXPECT_TRUE(vars.contains(QStringLiteral("\r\nFill_type=%1\r\n").arg(QString::fromLatin1(k.table) == u"Blinds" ? 3 : 7)));
                EXPECT_TRUE(vars.contains(QStringLiteral("\r\nFill_color=%1\r\n").arg(0x102030)));
            }
        }
        // Ticks the delete mark. It has to be saved before the window closes, since the purge on
        // closing goes by the stored mark.
        editor->Check1()->click();
        EXPECT_TRUE(editor->Check1()->isChecked());
        editor->Command_Save()->click();
        settle();
        EXPECT_TRUE(editor->grab().save(screenshotPath(QString::fromLatin1(k.window))));
        // An editor's parent widget is its frame in the work area, and the frame is what gets
        // closed. QPointer turns null by itself if the frame is deleted.
        QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
        ASSERT_FALSE(frame.isNull());
        frame->close();
        settle();
        EXPECT_EQ(program->childWindow(QString::fromLatin1(k.window)), nullptr);
        auto db = vx::db::Database::open(mdb(k.database));
        // Back to the starting count: the purge removed the marked row and none of the demo rows.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(k.table)).toInt(), demoRows);
    }
    program->exitProgram(false);
}

// A row priced by its own formulas opens the formula panel: the window's
// frame grows with it and stays in the work area, so Save stays in view.
TEST_F(AddonMenu, TheFramesGrowWithTheFormulaPanel)
{
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Main_form& w = program->window();
    // A set size keeps the height that the grown frame must fit into from depending on the
    // window's default.
    w.resize(1400, 900);
    w.show();
    settle();
    const struct {
        const char* item;
        const char* window;
        const char* plain;    // a row without own formulas, shown first
        const char* formula;  // a row priced by its own formulas
    } cases[] = {
        {"mnuCatalogueSill", "Table_Sill_form", "SL-150", "SL-OWN"},
        {"mnu_Catalogue_Blinds", "Table_Blind_form", "RB-37", "RB-OWN"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.window);
        w.model().runMenuCommand(QString::fromLatin1(k.item));
        settle();
        auto* editor = qobject_cast<vx::catalogue::AddonEditorWindow*>(program->childWindow(QString::fromLatin1(k.window)));
        ASSERT_NE(editor, nullptr);
        QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
        ASSERT_FALSE(frame.isNull());
        // Opened low in the area, as a cascade places it.
        frame->move(frame->x(), frame->mdiArea()->viewport()->height() - frame->height());
        // The plain row comes first so that choosing the second one is what opens the panel, with
        // the frame's foot already on the area's lower edge. In an area 800 high, a frame of 500
        // stands at 300; growing by 100 in place would put its foot at 900, so the frame has to
        // give way upwards for Save to stay in view.
        for (const char* id : {k.plain, k.formula}) {
            // The row is looked up by Id because its place in the list is not fixed here; a
            // negative result means the Id is not listed.
            const int row = editor->controller().list().rowOf(QString::fromLatin1(id));
            ASSERT_GE(row, 0) << id;
            editor->list()->setCurrentIndex(editor->controller().list().index(row));
            settle();
        }
        // The first direct child of Frame5 is the panel's body, hidden while the panel is closed
        // to its caption. If it stayed hidden, the frame would not have had to grow and the checks
        // below would prove nothing.
        ASSERT_TRUE(editor->control(QStringLiteral("Frame5"))->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                        ->isVisible());
        QAbstractButton* save = editor->Command_Save();
        // The visible region is what remains after the parents have clipped the button, so it
        // equals the full rectangle only when no part is cut off.
        EXPECT_EQ(save->visibleRegion(), QRegion(save->rect())) << "Save is cut off";
        // The button's rectangle in the viewport's coordinates. mapTo needs the viewport to be an
        // ancestor of the button, which it is by way of the frame.
        const QRect inArea(save->mapTo(frame->mdiArea()->viewport(), QPoint(0, 0)), save->size());
        EXPECT_TRUE(frame->mdiArea()->viewport()->rect().contains(inArea));
        frame->close();
        settle();
    }
    program->exitProgram(false);
}

// Under a decimal comma every add-on window and the glasses window show the
// stored numbers as the system writes them, prices and areas as the Beam
// window shows its sizes; a Save with no edit leaves every byte of the row.
TEST_F(AddonMenu, StoredNumbersShowInTheSystemsNotationAndAnUneditedSaveWritesNothing)
{
    // Sets the decimal comma for the whole test and clears it in the destructor, so that a failed
    // assertion, which returns early, cannot leave the comma to later tests. It is created before
    // the program starts, so the start too runs under it.
    struct CommaScope {
        CommaScope() { vx::vb::setDecimalSeparatorOverride(u','); }
        ~CommaScope() { vx::vb::setDecimalSeparatorOverride(QChar()); }
    } comma;
    ASSERT_EQ(start(), StartOutcome::Loaded);
    // A glass whose scrap was typed with a point.
    ASSERT_EQ(vx::db::Database::open(mdb("Glasses.mdb"))
                  ->execute(QStringLiteral("UPDATE glasses SET Brak_group = '2.5' WHERE Id = 'F4'")),
              1);
    Main_form& w = program->window();
    w.show();
    settle();
    // Each case names the row its window shows on opening and the text expected in some of its
    // boxes. For F4 the scrap was stored as the text 2.5 and must still be shown as 2,5.
    const struct {
        const char* item;
        const char* window;
        const char* table;
        const char* database;
        const char* id;  // the row shown first
        QList<std::pair<const char*, const char*>> boxes;
    } cases[] = {
        {"mnu_Catalogue_Blinds", "Table_Blind_form", "Blinds", "Vexlan.mdb", "RB-37",
         {{"Text(3)", "42"}, {"TextSmalGlass", "0,5"}, {"ScrapTxt", "2"}}},
        {"mnu_Catalogue_Mosquito", "Table_Mosquito_form", "Mosquito", "Vexlan.mdb", "MN-FIX",
         {{"Text(3)", "16,5"}, {"TextSmalGlass", "0,5"}}},
        {"mnuCatalogueSill", "Table_Sill_form", "Sill", "Vexlan.mdb", "SL-150", {{"Text(3)", "8,6"}}},
        {"mnu_Gl_packed", "Table_Gl_packed_form", "gl_packed", "Glasses.mdb", "4-16-4LE",
         {{"Text(3)", "38,5"}, {"KoefGlass", "1,1"}, {"KoefGlasHolder", "0,04"}, {"TextSmalGlass", "0,5"}}},
        {"mnu_Gl_packed_Glass", "Table_Glasses", "glasses", "Glasses.mdb", "F4",
         {{"Text1(3)", "9,5"}, {"ScrapTxt", "2,5"}}},
    };
    // The row as stored: each column's type and text.
    const auto row = [this](const char* database, const char* table, const char* id) {
        auto db = vx::db::Database::open(mdb(database));
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM %1 WHERE Id = ?").arg(QLatin1String(table)),
                                    vx::db::RecordsetType::Snapshot, {QString::fromLatin1(id)});
        QStringList out;
        // The type is noted beside the text because a Save that turned the text 2.5 into the
        // number 2.5 would leave the text alike. If the row is missing the loop does not run and
        // the list stays empty.
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i)
            out << QString::fromLatin1(rs->value(i).typeName()) + u':' + rs->value(i).toString();
        return out;
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.window);
        w.model().runMenuCommand(QString::fromLatin1(k.item));
        settle();
        QWidget* window = program->childWindow(QString::fromLatin1(k.window));
        ASSERT_NE(window, nullptr);
        // The glasses window names its boxes Text1(n), the add-on windows Text(n). Going through
        // std::string compares the characters, where == on two char pointers would compare
        // addresses.
        auto* first = window->findChild<QLineEdit*>(std::string(k.window) == "Table_Glasses" ? "Text1(0)" : "Text(0)");
        ASSERT_NE(first, nullptr);
        // No row is chosen by the test, so this makes sure that the window opened on the expected
        // one before its boxes are compared.
        ASSERT_EQ(first->text(), QLatin1String(k.id));
        for (const auto& [name, shown] : k.boxes) {
            auto* box = window->findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_NE(box, nullptr) << name;
            EXPECT_EQ(box->text(), QString::fromUtf8(shown)) << name;
        }
        const QStringList before = row(k.database, k.table, k.id);
        // Two empty lists would compare equal, so without this check a row that was never found
        // would pass as unchanged.
        ASSERT_FALSE(before.isEmpty());
        auto* save = window->findChild<QAbstractButton*>(QStringLiteral("Command_Save"));
        ASSERT_NE(save, nullptr);
        // Remembers how many messages were logged before the click, so that only those added by
        // this Save are looked at.
        const qsizetype lines = logged().size();
        save->click();
        settle();
        EXPECT_EQ(logged().mid(lines), QStringList()) << "Save refused nothing";
        // The boxes show a comma where the row may hold a point, so writing the shown text back
        // would alter it: F4 would go from 2.5 to 2,5. Type and text of every column must be as
        // before.
        EXPECT_EQ(row(k.database, k.table, k.id), before) << "an unedited Save writes nothing";
        qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
        settle();
    }
    program->exitProgram(false);
}

}  // namespace
}  // namespace vx::shell::test
