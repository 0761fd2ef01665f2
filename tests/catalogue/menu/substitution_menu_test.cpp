// Catalog > "Change ID in reports" and Catalog > Replace open their windows
// in the running program; the fill and the replacement reach the catalogue
// and the report-id look-ups see the result at once.

#include "shell/program_fixture.h"
#include "support/settle.h"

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

using vx::test::settle;

// Adds nothing to ProgramFixture; both tests run the real windows against its copy of Vexlan.mdb.
class SubstitutionMenu : public ProgramFixture {};

// Fills the report ids, changes one and looks it up, then runs a replacement that finds nothing.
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
    // The grid may already hold rows, so the fill is judged by growth and not by a fixed number.
    const int before = ids->DBGrid1()->rowCount();
    ids->button(QStringLiteral("Command_new"))->click();  // "Load from catalogue"
    settle();
    const int after = ids->DBGrid1()->rowCount();
    EXPECT_GT(after, before);
    // Read through a separate open, the table must hold as many records as the grid has rows: the
    // fill was stored and not merely displayed.
    EXPECT_EQ(vx::db::Database::open(mdb("Vexlan.mdb"))->scalar(QStringLiteral("SELECT COUNT(*) FROM substitution_id")).toInt(),
              after);
    // Making the first cell current loads that row into the text boxes; Text1 then gives the id
    // that is looked up after Save.
    ids->DBGrid1()->setCurrentCell(0, 0);
    const QString id = ids->Text1()->text();
    ASSERT_FALSE(id.isEmpty());
    ids->Text2()->setText(QStringLiteral("REPORT-1"));
    ids->button(QStringLiteral("Command_Save"))->click();
    // The look-up goes through the program's state without a restart, so a stale answer kept from
    // before the Save would fail here.
    EXPECT_EQ(vx::catalogue::GetSubstitutionID(program->state(), id, 1), QStringLiteral("REPORT-1"));

    w.model().runMenuCommand(QStringLiteral("mnuReplace"));
    settle();
    auto* replace = qobject_cast<vx::catalogue::Replace_Form*>(program->childWindow(QStringLiteral("Replace_Form")));
    ASSERT_NE(replace, nullptr);
    EXPECT_TRUE(replace->isVisible());
    EXPECT_EQ(replace->windowTitle(), QStringLiteral("Replace"));
    // A code found nowhere leaves the catalogue as it is, and the run must still report its count,
    // "Replaced - 0", in the log.
    replace->Text2replace()->setPlainText(QStringLiteral("NO-SUCH-CODE-ANYWHERE"));
    replace->ReplaceWith()->setPlainText(QStringLiteral("X"));
    replace->Check_Hardware_accessories()->setChecked(true);
    replace->Command_replace()->click();
    EXPECT_TRUE(logged().join(u'\n').contains(QStringLiteral("Replaced - 0"))) << logged().join(u'\n').toStdString();
    program->exitProgram(false);
}

TEST_F(SubstitutionMenu, ReplaceThenAddAccessoriesFillsTheCatalogueWithTheNewCode)
{
    // A code replaced in every kit is missing from the accessories until
    // "Add Accsessories" runs the kit test with adding.
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Main_form& w = program->window();
    w.show();
    settle();
    // The file is opened anew on each call, so every query sees what the windows have written up
    // to then.
    auto catalog = [this] { return vx::db::Database::open(mdb("Vexlan.mdb")); };
    const QString text = catalog()->scalar(QStringLiteral(
        "SELECT accessories FROM Kit_types WHERE accessories LIKE '%=%' ORDER BY rowid LIMIT 1")).toString();
    // Takes the code before the first "=", even when lines without one come first. From
    // "Title\r\nAB12=2" the first section is "Title\r\nAB12", its last line is "AB12", and
    // trimmed() drops stray blanks or a CR.
    const QString code = text.section(u'=', 0, 0).section(u'\n', -1).trimmed();
    ASSERT_FALSE(code.isEmpty()) << text.toStdString();

    w.model().runMenuCommand(QStringLiteral("mnuReplace"));
    settle();
    auto* replace = qobject_cast<vx::catalogue::Replace_Form*>(program->childWindow(QStringLiteral("Replace_Form")));
    ASSERT_NE(replace, nullptr);
    // The "=" ends the search text so that AB12= does not hit AB123=. The replacement carries it
    // too, or the kit lines would lose the separator between code and value.
    replace->Text2replace()->setPlainText(code + u'=');
    replace->ReplaceWith()->setPlainText(QStringLiteral("ZZ-NEW-CODE="));
    replace->Check_Hardware_accessories()->setChecked(true);
    replace->Command_replace()->click();
    const QString count = QStringLiteral("SELECT COUNT(*) FROM Accessories WHERE Id = 'ZZ-NEW-CODE'");
    // The replacement alone must not create the accessory. Without this 0, the 1 expected below
    // could have been there all along.
    EXPECT_EQ(catalog()->scalar(count).toInt(), 0);
    replace->findChild<QPushButton*>(QStringLiteral("Add_Accsessories"))->click();
    settle();
    // Exactly one row is expected, however many kits now name the code.
    EXPECT_EQ(catalog()->scalar(count).toInt(), 1) << logged().join(u'\n').toStdString();
    program->exitProgram(false);
}

}  // namespace
}  // namespace vx::shell::test
