// The add-on editors opened from their menu items over the demo catalogue:
// New, a fill and a colour, Save, the options panel's list, the delete mark
// and the purge when the window closes.

#include "screenshots.h"
#include "support/settle.h"
#include "shell/program_fixture.h"

#include "catalogue/addons/addon_editor_window.h"
#include "platform/db/database.h"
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
        const int demoRows = vx::db::Database::open(mdb(k.database))
                                 ->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(k.table))
                                 .toInt();
        ASSERT_GT(demoRows, 0);
        w.model().runMenuCommand(QString::fromLatin1(k.item));
        settle();
        auto* editor = qobject_cast<vx::catalogue::AddonEditorWindow*>(program->childWindow(QString::fromLatin1(k.window)));
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        ASSERT_EQ(editor->list()->model()->rowCount(), demoRows);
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
            emit fill->activated(fill->count() - 1);
            editor->editor().chooseColour = [](int64_t) { return std::optional<int64_t>(0x102030); };
            qobject_cast<QToolButton*>(editor->control(QStringLiteral("ColorBox")))->click();
        }
        editor->Command_Save()->click();
        settle();
        EXPECT_FALSE(editor->controller().NewRecord) << logged().join(u'\n').toStdString();
        ASSERT_EQ(editor->list()->model()->rowCount(), demoRows + 1) << logged().join(u'\n').toStdString();
        EXPECT_EQ(editor->list()->currentIndex().data().toString(), id);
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
            auto db = vx::db::Database::open(mdb(k.database));
            const QString vars = db->scalar(QStringLiteral("SELECT Variables FROM %1 WHERE Id = ?").arg(QString::fromLatin1(k.table)),
                                            {id})
                                     .toString();
            EXPECT_TRUE(vars.contains(QStringLiteral("\r\nOwnFormula=0\r\n"))) << vars.toStdString();
            if (k.fill) {
                EXPECT_TRUE(vars.contains(QStringLiteral("\r\nFill_type=%1\r\n").arg(QString::fromLatin1(k.table) == u"Blinds" ? 3 : 7)));
                EXPECT_TRUE(vars.contains(QStringLiteral("\r\nFill_color=%1\r\n").arg(0x102030)));
            }
        }
        editor->Check1()->click();
        EXPECT_TRUE(editor->Check1()->isChecked());
        editor->Command_Save()->click();
        settle();
        EXPECT_TRUE(editor->grab().save(screenshotPath(QString::fromLatin1(k.window))));
        QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
        ASSERT_FALSE(frame.isNull());
        frame->close();
        settle();
        EXPECT_EQ(program->childWindow(QString::fromLatin1(k.window)), nullptr);
        auto db = vx::db::Database::open(mdb(k.database));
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
        for (const char* id : {k.plain, k.formula}) {
            const int row = editor->controller().list().rowOf(QString::fromLatin1(id));
            ASSERT_GE(row, 0) << id;
            editor->list()->setCurrentIndex(editor->controller().list().index(row));
            settle();
        }
        ASSERT_TRUE(editor->control(QStringLiteral("Frame5"))->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                        ->isVisible());
        QAbstractButton* save = editor->Command_Save();
        EXPECT_EQ(save->visibleRegion(), QRegion(save->rect())) << "Save is cut off";
        const QRect inArea(save->mapTo(frame->mdiArea()->viewport(), QPoint(0, 0)), save->size());
        EXPECT_TRUE(frame->mdiArea()->viewport()->rect().contains(inArea));
        frame->close();
        settle();
    }
    program->exitProgram(false);
}

}  // namespace
}  // namespace vx::shell::test
