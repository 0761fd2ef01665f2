// The windows offscreen: the substitution ids window's grid and boxes, the
// replace window's boxes, and the report ids box of the profile and
// accessory editors.

#include "catalogue/Table_Accessories_Form.h"
#include "catalogue/catalogue_editor_window.h"
#include "catalogue/profile_editors.h"
#include "catalogue/substitution/subst_fixture.h"
#include "catalogue/substitution/window/ChangeID.h"
#include "catalogue/substitution/window/Replace_Form.h"
#include "platform/ui/window_keys.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace vx::catalogue::test {
namespace {

// Real windows are built over the fixture's temporary catalogue and driven through their widgets,
// by clicks, key presses or set texts. Results are then checked in the boxes, in the database and
// in the log. The demo rows are removed first because the tests address grid and list rows by
// index.
class Windows : public SubstFixture {
protected:
    void SetUp() override
    {
        SubstFixture::SetUp();
        emptyCatalogue();
    }
};

TEST_F(Windows, ChangeIdGridPicksAndSavesTheShownRow)
{
    addSubstitution(QStringLiteral("A"), QStringLiteral("ra"));
    addSubstitution(QStringLiteral("B"), QStringLiteral("rb"));
    // The services hold pointers to fixture members, which outlive the window declared below them;
    // the window itself owns its controller.
    ChangeIdServices s;
    s.state = &state;
    s.log = logSink();
    s.langText = langText;
    s.dialogs = &dialogs;
    s.office = &office;
    ChangeID w(std::make_unique<ChangeIdController>(s));
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ChangeID#1"));
    // Asserted, not expected, because item(1, 1) is dereferenced next and would be null in a
    // shorter grid.
    ASSERT_EQ(w.DBGrid1()->rowCount(), 2);
    EXPECT_EQ(w.DBGrid1()->item(1, 1)->text(), QStringLiteral("rb"));
    EXPECT_TRUE(w.Text1()->isReadOnly());
    // The first row is shown without a pick, so the boxes are filled as soon as the window is up.
    EXPECT_EQ(w.Text1()->text(), QStringLiteral("A"));
    w.DBGrid1()->setCurrentCell(1, 0);
    EXPECT_EQ(w.Text1()->text(), QStringLiteral("B"));
    w.Text2()->setText(QStringLiteral("typed"));
    // Saving has to reach two places: the stored row, and the grid cell, which shows the new text
    // without the window being reopened.
    w.button(QStringLiteral("Command_Save"))->click();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT substitution_id FROM substitution_id WHERE id = 'B'")).toString(),
              QStringLiteral("typed"));
    EXPECT_EQ(w.DBGrid1()->item(1, 1)->text(), QStringLiteral("typed"));
    EXPECT_EQ(w.button(QStringLiteral("Command1"))->toolTip(), QStringLiteral("ChangeID#8"));
    // The price layout has a button now; the switch stays hidden.
    ASSERT_NE(w.button(QStringLiteral("Command2")), nullptr);
    // isVisible is true just for widgets of a shown window, so this check depends on the show()
    // above.
    EXPECT_TRUE(w.button(QStringLiteral("Command2"))->isVisible());
    EXPECT_FALSE(w.findChild<QCheckBox*>(QStringLiteral("CheckChangeNumbers"))->isVisible());
    EXPECT_TRUE(logged.isEmpty());
}

// The grid walked with the keys: a move into the second column stays there
// (the boxes follow the row), a move down keeps the column, and Tab leaves
// the grid for the boxes instead of going round its cells.
TEST_F(Windows, ChangeIdGridKeepsTheKeyboardsCellAndTabLeavesIt)
{
    for (const char* id : {"A", "B", "C"})
        addSubstitution(QString::fromLatin1(id), QStringLiteral("r") + QString::fromLatin1(id).toLower());
    ChangeIdServices s;
    s.state = &state;
    s.log = logSink();
    s.langText = langText;
    s.dialogs = &dialogs;
    s.office = &office;
    ChangeID w(std::make_unique<ChangeIdController>(s));
    w.show();
    w.activateWindow();
    // A widget has keyboard focus only in the active window, so the focus check after Tab means
    // nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTableWidget* grid = w.DBGrid1();
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    // From (0, 0) Right leads to (0, 1) and Down to (1, 1), row B. If filling the boxes set the
    // current cell back to the first column, the column checks would fail.
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentColumn(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(w.Text1()->text(), QStringLiteral("B"));
    // A QTableWidget by default uses Tab to step to its next cell; here the focus must go and the
    // current row must stay at B.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_FALSE(grid->hasFocus());
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(w.Text1()->text(), QStringLiteral("B"));
}

// Esc asks before a report id typed and not saved goes: Cancel keeps it,
// Yes saves it; with nothing typed the window closes at once.
TEST_F(Windows, ChangeIdEscAsksBeforeATypedReportIdGoes)
{
    addSubstitution(QStringLiteral("VF7001(FOIL/Walnut)"), QStringLiteral("R-1273"));
    addSubstitution(QStringLiteral("VF7002"), QStringLiteral("R-1437"));
    ChangeIdServices s;
    s.state = &state;
    s.log = logSink();
    s.langText = langText;
    s.dialogs = &dialogs;
    s.office = &office;
    // Calls are counted from here, so the first window can show that it asked nothing.
    const int asked = int(dialogs.calls.size());
    {
        // Opened and closed in a block of its own, so that the first window is gone before the
        // second one is built on the same rows.
        ChangeID w(std::make_unique<ChangeIdController>(s));
        vx::ui::followWindowKeys(&w, &dialogs, QStringLiteral("Save?"));
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(dialogs.calls.size(), asked);
    }
    ChangeID w(std::make_unique<ChangeIdController>(s));
    vx::ui::followWindowKeys(&w, &dialogs, QStringLiteral("Save?"));
    w.show();
    w.DBGrid1()->setCurrentCell(1, 0);
    // Makes sure the typing below goes to the row whose name is read back at the end.
    ASSERT_EQ(w.Text1()->text(), QStringLiteral("VF7002"));
    w.Text3()->setFocus();
    // Sent as key presses because setText would leave a QLineEdit marked as unmodified, unlike a
    // user's typing.
    QTest::keyClicks(w.Text3(), QStringLiteral("Frame 70, 1,5 mm"));
    // The answer has to be queued before Esc, as the question is asked and answered while the key
    // press is handled.
    dialogs.queueMsgBox(vx::ui::vbCancel);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text3()->text(), QStringLiteral("Frame 70, 1,5 mm"));
    dialogs.queueMsgBox(vx::ui::vbYes);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // Text3 holds the substitution name, so Yes must have stored the typed text there before the
    // window closed.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT substitution_name FROM substitution_id WHERE id = 'VF7002'")).toString(),
              QStringLiteral("Frame 70, 1,5 mm"));
}

TEST_F(Windows, ReplaceFormTakesItsBoxesAndScope)
{
    db().execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, accessories) VALUES ('K', 'A1 = 2\r\nC = 1')"));
    // No langText is given here, so the window falls back to its own title, "Replace".
    ReplaceFormServices s;
    s.state = &state;
    s.log = logSink();
    Replace_Form w(std::make_unique<ReplaceFormController>(s));
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Replace"));
    EXPECT_FALSE(w.Check_Hardware_accessories()->isChecked());
    // The box separates lines with LF while the cell has CR LF, so the find text must be converted
    // to match. It becomes "A1=2", CR LF, "C"; the normalised cell is "A1=2", CR LF, "C=1", and
    // putting B1 for the match leaves "B1=1".
    w.Text2replace()->setPlainText(QStringLiteral("A1 = 2\nC"));  // over two lines
    w.ReplaceWith()->setPlainText(QStringLiteral("B1"));
    // With the scope box unchecked the click does nothing and logs nothing.
    w.Command_replace()->click();
    EXPECT_TRUE(logged.isEmpty());
    w.Check_Hardware_accessories()->setChecked(true);
    w.Command_replace()->click();
    EXPECT_EQ(loggedTexts(), QStringList{QStringLiteral("Replaced - 1")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT accessories FROM Kit_types")).toString(), QStringLiteral("B1=1"));
}

TEST_F(Windows, EditorsShowTheReportIdsOfTheShownRow)
{
    // The fixture opens just the catalogue; the editors here also get a Config database.
    state.ConfigDbPath = dir.filePath(QStringLiteral("Config.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Config, state.ConfigDbPath);
    state.ConfigDb = vx::db::Database::open(state.ConfigDbPath);
    // Two colour lines call for three ids: F1, F1(W) and F1(R/2). The last gets no substitution
    // row below, to show that it is still listed, with nothing after its =.
    addRecord("Frame", QStringLiteral("F1"), QStringLiteral("W=1\r\nR/2=2"));
    addRecord("Frame", QStringLiteral("F2"));
    addRecord("Accessories", QStringLiteral("ACC"), QStringLiteral("W=1"));
    addSubstitution(QStringLiteral("F1"), QStringLiteral("RF1"));
    addSubstitution(QStringLiteral("F1(W)"), QStringLiteral("RF1W"));
    addSubstitution(QStringLiteral("ACC(W)"), QStringLiteral("RACCW"));
    EditorServices es;
    es.state = &state;
    es.log = [this](const QString& m, int32_t code) { logged.append({m, code, true}); };
    es.langText = langText;

    CatalogueEditorWindow frames(makeProfileEditor(ProfileKind::Frame, es));
    ASSERT_NE(frames.TextChangeID(), nullptr);
    EXPECT_TRUE(frames.TextChangeID()->isReadOnly());
    EXPECT_EQ(frames.controller().shownKey(), QStringLiteral("F1"));
    // The box gives its lines back with LF, while the controller's own text, checked further down,
    // keeps CR LF.
    EXPECT_EQ(frames.TextChangeID()->toPlainText(), QStringLiteral("F1=RF1\nF1(W)=RF1W\nF1(R/2)=\n"));
    frames.list()->setCurrentIndex(frames.list()->model()->index(1, 0));
    EXPECT_EQ(frames.controller().TextChangeID, QStringLiteral("F2=\r\n"));
    // Save passes the boxes: a colour line typed in shows its code at once.
    frames.controller().setBox(QStringLiteral("Color"), QStringLiteral("W=3"));
    const int money = frames.controller().descriptor().fieldIndex(QStringLiteral("money"));
    frames.controller().boxes[money] = frames.controller().lookups.value(money).value(0);
    // Added before the save, so that the list rebuilt by the save finds a report id for the new
    // code W.
    addSubstitution(QStringLiteral("F2(W)"), QStringLiteral("RF2W"));
    ASSERT_TRUE(frames.controller().Command_Save_Click());
    EXPECT_EQ(frames.controller().TextChangeID, QStringLiteral("F2=\r\nF2(W)=RF2W\r\n"));

    Table_Accessories_Form accessories(es);
    ASSERT_NE(accessories.TextChangeID(), nullptr);
    // ACC itself has no substitution row, so its line stays empty while the one for its code W is
    // filled.
    EXPECT_EQ(accessories.controller().TextChangeID, QStringLiteral("ACC=\r\nACC(W)=RACCW\r\n"));
    // On a failure the logged lines are printed, which tells what the editors complained about.
    EXPECT_TRUE(logged.isEmpty()) << loggedTexts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace vx::catalogue::test
