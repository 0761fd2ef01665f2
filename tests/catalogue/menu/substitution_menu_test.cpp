// Catalog > "Change ID in reports" and Catalog > Replace open their windows
// in the running program; the fill and the replacement reach the catalogue
// and the report-id look-ups see the result at once.

#include "shell/program_fixture.h"

#include "catalogue/substitution/substitution_lookup.h"
#include "catalogue/substitution/window/ChangeID.h"
#include "catalogue/substitution/window/Replace_Form.h"
#include "common/program_state.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vx::shell::test {
namespace {

void settle()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class SubstitutionMenu : public ProgramFixture {};

TEST_F(SubstitutionMenu, ChangeIdAndReplaceOpenFromTheCatalogMenu)
{
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Main_form& w = program->window();
    w.show();
    settle();

    w.model().runMenuCommand(QStringLiteral("mnu_catalogue_changeID"));
    settle();
    auto* ids = qobject_cast<vx::catalogue::ChangeID*>(program->childWindow(QStringLiteral("ChangeID")));
    ASSERT_NE(ids, nullptr);
    EXPECT_TRUE(ids->isVisible());
    const int before = ids->DBGrid1()->rowCount();
    ids->button(QStringLiteral("Command_new"))->click();  // "Load from catalogue"
    settle();
    const int after = ids->DBGrid1()->rowCount();
    EXPECT_GT(after, before);
    EXPECT_EQ(vx::db::Database::open(mdb("Vexlan.mdb"))->scalar(QStringLiteral("SELECT COUNT(*) FROM substitution_id")).toInt(),
              after);
    ids->DBGrid1()->setCurrentCell(0, 0);
    const QString id = ids->Text1()->text();
    ASSERT_FALSE(id.isEmpty());
    ids->Text2()->setText(QStringLiteral("REPORT-1"));
    ids->button(QStringLiteral("Command_Save"))->click();
    EXPECT_EQ(vx::catalogue::GetSubstitutionID(program->state(), id, 1), QStringLiteral("REPORT-1"));

    w.model().runMenuCommand(QStringLiteral("mnuReplace"));
    settle();
    auto* replace = qobject_cast<vx::catalogue::Replace_Form*>(program->childWindow(QStringLiteral("Replace_Form")));
    ASSERT_NE(replace, nullptr);
    EXPECT_TRUE(replace->isVisible());
    EXPECT_EQ(replace->windowTitle(), QStringLiteral("Replace"));
    replace->Text2replace()->setPlainText(QStringLiteral("NO-SUCH-CODE-ANYWHERE"));
    replace->ReplaceWith()->setPlainText(QStringLiteral("X"));
    replace->Check_Hardware_accessories()->setChecked(true);
    replace->Command_replace()->click();
    EXPECT_TRUE(logged().join(u'\n').contains(QStringLiteral("Replaced - 0"))) << logged().join(u'\n').toStdString();
    program->exitProgram(false);
}

}  // namespace
}  // namespace vx::shell::test
