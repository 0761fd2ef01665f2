// Catalog › Frame, Wing and Beam in the running workstation, beside the
// windows that rewrite the same profile rows.

#include "workstation_fixture.h"

#include "catalogue/Group_Form.h"
#include "catalogue/catalogue_editor_window.h"
#include "common/key_value_text.h"
#include "drawing/Add_Obj_Form.h"
#include "drawing/tools_palette.h"
#include "model/command_runner.h"
#include "model/construction_editor.h"
#include "properties/Propertis_Frame_form.h"
#include "standards/Eval_obj_Form.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QToolButton>
#include <string_view>

namespace vx::shell::test {
namespace {

class ProfileWindows : public WorkstationFixture {
protected:
    void pickRow(QListView* list, const QString& key)
    {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 0).data().toString() == key) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualRect(list->model()->index(r, 0)).center());
                settle();
                return;
            }
        ADD_FAILURE() << "no row " << key.toStdString();
    }
    QLineEdit* box(catalogue::CatalogueEditorWindow* w, const char* name)
    {
        return qobject_cast<QLineEdit*>(w->boxWidget(QLatin1String(name)));
    }
    double stored(const char* sql) { return program->state().CatalogDb->scalar(QLatin1String(sql)).toDouble(); }
};

// Catalog › Group's repricing rewrites the prices of the profiles shown in
// the open profile windows: an untouched window shows the new price and
// saves an edit without a refusal; a window being typed in keeps its typing.
TEST_F(ProfileWindows, AGroupRepricedShowsInTheOpenProfileWindows)
{
    choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnu_Frame")});
    auto* frame = child<catalogue::CatalogueEditorWindow>("Table_Frame_Form");
    choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnu_Wing")});
    auto* wing = child<catalogue::CatalogueEditorWindow>("Table_Win_Form");
    ASSERT_TRUE(frame && wing);
    ASSERT_EQ(box(frame, "Text1(0)")->text(), QStringLiteral("VF7001"));
    ASSERT_EQ(box(wing, "Text1(0)")->text(), QStringLiteral("VW7101"));
    type(box(wing, "Text1(1)"), QStringLiteral("VX70 b"));

    choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnuCatalogGroup")});
    auto* groups = child<catalogue::Group_Form>("Group_Form");
    ASSERT_NE(groups, nullptr);
    pickRow(groups->list(), QStringLiteral("PVC-PROF"));
    type(groups->BaseDiscC(), QStringLiteral("10%"));
    dialogs.queueMsgBox(ui::vbYes);
    click(groups->Command1());
    const double frameNow = stored("SELECT Price FROM Frame WHERE Id = 'VF7001'");
    ASSERT_NEAR(frameNow, 7.04, 1e-9);
    ASSERT_NEAR(stored("SELECT Price FROM wing WHERE Id = 'VW7101'"), 7.81, 1e-9);

    EXPECT_EQ(box(frame, "Text1(3)")->text(), vb::Str(frameNow));
    EXPECT_EQ(box(wing, "Text1(1)")->text(), QStringLiteral("VX70 b"));
    EXPECT_EQ(box(wing, "Text1(3)")->text(), vb::Str(7.1));

    type(box(frame, "Text1(1)"), QStringLiteral("VX70 c"));
    const qsizetype lines = logged().size();
    click(frame->Command_Save());
    EXPECT_EQ(loggedSince(lines), QStringList());
    EXPECT_EQ(program->state().CatalogDb->scalar(QStringLiteral("SELECT Catalog || '|' || Price FROM Frame WHERE Id = 'VF7001'")).toString(),
              QStringLiteral("VX70 c|7.04"));
}

// A wing profile saved in Catalog › Wing is what the wing's own window reads
// next: with the rabbet assembly the window takes the profile's outer
// dimension off the wing's size to find the kit's size range, and a range
// worked out from the profile as it was before the Save is the wrong one.
TEST_F(ProfileWindows, AWingProfileSavedIsReadAgainByTheWingsWindow)
{
    newModule("1273", "1437");
    use(drawing::FRAME, 636, 718);
    type(palette()->box(drawing::BoxV_Beam), QStringLiteral("611,5"));
    use(drawing::V_BEAM, 636, 718);
    use(drawing::WINDOW, 950, 718);
    int32_t wing = 0;
    for (const auto& [id, e] : session().construction().rows)
        if (e.isWing())
            wing = id;
    ASSERT_GT(wing, 0);
    ASSERT_EQ(session().construction().at(wing).Left_prof, QStringLiteral("VW7101"));
    ASSERT_TRUE(session().runner().run(QStringLiteral("rabbet"), [wing](model::ConstructionEditor& ed) {
        model::Element& e = ed.construction().at(wing);
        e.Variables = common::VarSet(QStringLiteral("Assembly_Use_Rabbet"), QStringLiteral("1"), e.Variables);
    }));
    click(palette()->button(drawing::SELECT));
    auto kitRange = [&] {
        const model::Element e = session().construction().at(wing);
        clickAt(e.Real_x_up + 20, (e.Real_y_up + e.Real_y_down) / 2, Qt::RightButton);
        auto* w = child<properties::Propertis_Frame_form>("Propertis_Frame_form");
        EXPECT_NE(w, nullptr);
        if (!w)
            return QString();
        w->TreeView2->expandAll();
        settle();
        clickNode(w, "VarEobkov");
        return w->F_Diapazon->text();
    };
    // The wing is 565,5 x 1313 with outer dimensions of 8: 549,5 x 1297.
    ASSERT_EQ(kitRange().toStdString(), "L400-800 x H1200-2400");

    choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnu_Wing")});
    auto* profiles = child<catalogue::CatalogueEditorWindow>("Table_Win_Form");
    ASSERT_NE(profiles, nullptr);
    ASSERT_EQ(box(profiles, "Text1(0)")->text(), QStringLiteral("VW7101"));
    type(box(profiles, "Text1(6)"), QStringLiteral("108,5"));
    const qsizetype lines = logged().size();
    click(profiles->Command_Save());
    ASSERT_EQ(loggedSince(lines), QStringList());
    ASSERT_EQ(stored("SELECT Dim_out FROM wing WHERE Id = 'VW7101'"), 108.5);
    // Less twice 108,5: 348,5 x 1096.
    EXPECT_EQ(kitRange().toStdString(), "L0-400 x H500-1200");
}

// A click on the grid's current row is no row change: what was chosen and
// typed in the three profile windows stays, and a double click after New
// keeps the profile being typed while the options panel takes the stored
// profile of the row clicked (never an Id not yet saved).
TEST_F(ProfileWindows, AClickOnTheShownRowKeepsWhatIsTyped)
{
    const struct {
        const char* item;
        const char* window;
        const char* second;
    } windows[] = {
        {"mnu_Frame", "Table_Frame_Form", "VF7002"},
        {"mnu_Wing", "Table_Win_Form", "VW7102"},
        {"mnu_Beam", "Table_Beam_Form", "VM7202"},
    };
    auto* panel = child<standards::Eval_obj_Form>("Eval_obj_Form");
    ASSERT_NE(panel, nullptr);
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        choose({QStringLiteral("mnu_profiles"), QLatin1String(c.item)});
        auto* w = child<catalogue::CatalogueEditorWindow>(c.window);
        ASSERT_NE(w, nullptr);
        QListView* grid = w->list();
        auto rowRect = [grid](const QString& key) {
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 0).data().toString() == key)
                    return grid->visualRect(grid->model()->index(r, 0));
            return QRect();
        };
        const QRect second = rowRect(QLatin1String(c.second));
        ASSERT_TRUE(second.isValid());
        desktopClick(grid->viewport(), second.center());
        ASSERT_EQ(box(w, "Text1(0)")->text(), QLatin1String(c.second));

        // "kg" chosen from the unit list's drop-down, a price typed.
        auto* unit = qobject_cast<QComboBox*>(w->boxWidget(QStringLiteral("Combo1")));
        ASSERT_NE(unit, nullptr);
        desktopClick(unit);
        auto* dropDown = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->findChild<QAbstractItemView*>() : nullptr;
        ASSERT_NE(dropDown, nullptr);
        key(dropDown, Qt::Key_Down);
        key(dropDown, Qt::Key_Return);
        settle();
        ASSERT_EQ(unit->currentText(), QStringLiteral("kg"));
        type(box(w, "Text1(3)"), QStringLiteral("12,7"));

        desktopClick(grid->viewport(), second.center());
        EXPECT_EQ(unit->currentText(), QStringLiteral("kg"));
        EXPECT_TRUE(box(w, "Text1(2)")->isVisible());
        EXPECT_EQ(box(w, "Text1(3)")->text(), QStringLiteral("12,7"));

        click(w->Command_new());
        type(box(w, "Text1(0)"), QStringLiteral("VX7309"));
        desktopDoubleClick(grid->viewport(), second.center());
        EXPECT_EQ(box(w, "Text1(0)")->text(), QStringLiteral("VX7309"));
        QComboBox* chosen = c.item == std::string_view("mnu_Frame") ? panel->DBCombo_Frame
                            : c.item == std::string_view("mnu_Wing") ? panel->DBCombo_Wing
                                                                       : panel->DBCombo_Beam;
        EXPECT_EQ(chosen->currentText(), QLatin1String(c.second));
    }
}

}  // namespace
}  // namespace vx::shell::test
