// Catalog › Frame, Wing and Beam in the running workstation, beside the
// windows that rewrite the same profile rows.

#include "workstation_fixture.h"

#include "catalogue/Group_Form.h"
#include "catalogue/catalogue_editor_window.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

#include <QListView>
#include <QTest>
#include <QToolButton>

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

}  // namespace
}  // namespace vx::shell::test
