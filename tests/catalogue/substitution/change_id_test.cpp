// The substitution ids window's logic: load, the boxes and the row they
// show, Save, Delete, the fill, the workbook buttons, the rights, the hooks
// of the price workbooks and the hidden switch.

#include "catalogue/substitution/change_id_controller.h"
#include "catalogue/substitution/subst_fixture.h"

#include "platform/office/workbook_io.h"

#include <QFile>

namespace vx::catalogue::test {
namespace {

// Tests call the controller's handlers directly, without a real window, and read the results from
// its fields, the table, the log lines and the recorded dialog calls. Controller, look-ups and
// test code meet in one shared state, so a right or switch changed after loading takes effect on
// the next click. Dialog answers are scripted, so they have to be queued before the click that
// asks. The log and the dialog calls pile up within a test, so the counts cover everything since
// the last clear or replacement.
class ChangeIdWindow : public SubstFixture {
protected:
    void SetUp() override
    {
        SubstFixture::SetUp();
        emptyCatalogue();
        addSubstitution(QStringLiteral("A"), QStringLiteral("ra"), QStringLiteral("na"));
        addSubstitution(QStringLiteral("B"), QStringLiteral("rb"), QStringLiteral("nb"));
        // C gets no report id or name, so it is the row that the price export leaves out and that
        // the import test can fill.
        addSubstitution(QStringLiteral("C"));
    }
    ChangeIdServices services()
    {
        ChangeIdServices s;
        // Pointers to the fixture's own members are handed over, so a test can change them after
        // the controller has been built.
        s.state = &state;
        s.log = logSink();
        s.langText = langText;
        s.dialogs = &dialogs;
        s.office = &office;
        return s;
    }
    // Runs Form_Load on a new controller, so rows and boxes are filled on return. Table changes
    // made before this call are part of what it reads, and those made after it are not listed
    // until the controller reads again.
    std::unique_ptr<ChangeIdController> loaded()
    {
        auto c = std::make_unique<ChangeIdController>(services());
        c->Form_Load();
        return c;
    }
    // Joins the two stored values with a slash, as in "ra/na" for A. In SQL, joining with Null
    // gives Null, which toString turns into an empty string, so a result such as "rc/" also proves
    // that the name is empty text and not Null.
    QString row(const QString& id)
    {
        return db().scalar(QStringLiteral("SELECT substitution_id || '/' || substitution_name FROM substitution_id "
                                          "WHERE id = ?"),
                           {id})
            .toString();
    }
};

TEST_F(ChangeIdWindow, LoadMakesTheTableReopensTheCursorAndShowsTheFirstRow)
{
    // The table, the cursor and the switch are all taken away first, so the three checks after the
    // load can't pass on what SetUp left behind.
    db().execute(QStringLiteral("DROP TABLE substitution_id"));
    state.SubstitutionRs.reset();
    state.SubstitutionOn = 0;
    auto c = loaded();
    EXPECT_TRUE(db().tableExists(QStringLiteral("substitution_id")));
    EXPECT_TRUE(state.SubstitutionRs != nullptr);
    EXPECT_EQ(state.SubstitutionOn, 1);
    EXPECT_TRUE(c->rows().isEmpty());
    EXPECT_EQ(c->Text1, QString());
    // An empty table: Save writes nothing and says why.
    EXPECT_FALSE(c->Command_Save_Click());
    // ASSERT is used where a later line indexes the list, because EXPECT would go on and read past
    // the end of an empty one.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.at(0).text, QStringLiteral("Error  ChangeID  Command_Save_Click ChangeID#20"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM substitution_id")).toInt(), 0);
}

TEST_F(ChangeIdWindow, PickingARowFillsTheBoxesAndSaveWritesThatRow)
{
    auto c = loaded();
    ASSERT_EQ(c->rows().size(), 3);
    EXPECT_EQ(c->currentRow(), 0);
    EXPECT_EQ(c->Text1, QStringLiteral("A"));
    // Rows are counted from 0 in id order, so 1 is B.
    c->DBGrid1_RowColChange(1);
    EXPECT_EQ((QStringList{c->Text1, c->Text2, c->Text3}), (QStringList{"B", "rb", "nb"}));
    c->DBGrid1_RowColChange(7);  // no such row: nothing moves
    EXPECT_EQ(c->Text1, QStringLiteral("B"));
    c->Text2 = QStringLiteral("  ");  // stored as typed
    c->Text3 = QStringLiteral("New name");
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(row(QStringLiteral("B")), QStringLiteral("  /New name"));
    // The neighbouring row is checked too, since an update that missed its key would change A as
    // well.
    EXPECT_EQ(row(QStringLiteral("A")), QStringLiteral("ra/na"));
    EXPECT_EQ(c->currentRow(), 1);
    EXPECT_EQ(c->rows().at(1).substitutionName, QStringLiteral("New name"));
    // The look-ups see the save at once; blanks count as no substitution.
    EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("B"), 1), QStringLiteral("B"));
    EXPECT_EQ(GetSubstitutionName(state, QStringLiteral("B"), 1, QString()), QStringLiteral("New name"));
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(ChangeIdWindow, SaveRefusalsChangeNothing)
{
    // One refusal: arrange spoils a window that is loaded and already edited, and line is the
    // start of the one log line that Save must then leave.
    struct Case {
        const char* name;
        std::function<void(ChangeIdController&)> arrange;
        const char* line;
    };
    // The last case deletes the shown row.
    const QList<Case> cases = {
        {"no Change DBase right", [this](ChangeIdController&) { state.Rights.ChangeDBase = 0; }, "ChangeID#17"},
        {"a report id too long",
         [](ChangeIdController& c) { c.Text2 = QString(51, u'x'); },
         "Error  ChangeID  Command_Save_Click The field is too small"},
        {"a name too long",
         [](ChangeIdController& c) { c.Text3 = QString(51, u'x'); },
         "Error  ChangeID  Command_Save_Click The field is too small"},
        {"the row deleted elsewhere",
         [this](ChangeIdController&) {
             // Deletes through a second connection, so the window still shows A while its row is
             // gone. A stays deleted afterwards, and each pass begins by expecting A in the first
             // box, so a case added after this one would stop there.
             vx::db::Database::open(state.CatalogDbPath)->execute(QStringLiteral("DELETE FROM substitution_id WHERE id = 'A'"));
         },
         "Error  ChangeID  Command_Save_Click Record is deleted."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = loaded();
        ASSERT_EQ(c->Text1, QStringLiteral("A"));
        c->Text2 = QStringLiteral("changed");
        // Runs after the edit above, so the 51 characters of the report id case replace "changed"
        // and aren't overwritten by it.
        k.arrange(*c);
        // Taken after arrange, so the outside delete of the last case is already in it and a
        // difference can only come from Save.
        const QString before = dump(QStringLiteral("substitution_id"));
        // The log is shared by all passes, and the count of 1 below is meant for this Save alone.
        logged.clear();
        EXPECT_FALSE(c->Command_Save_Click());
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged.at(0).text.startsWith(QString::fromUtf8(k.line))) << logged.at(0).text.toStdString();
        EXPECT_EQ(dump(QStringLiteral("substitution_id")), before);
        // Gives back the right that the first case took away. Without this the later cases would
        // be refused for the right and never reach their own reason.
        state.Rights = {};
    }
}

TEST_F(ChangeIdWindow, DeleteAsksAndRemovesTheShownRow)
{
    auto c = loaded();
    c->DBGrid1_RowColChange(1);
    dialogs.queueMsgBox(vx::ui::vbNo);
    EXPECT_FALSE(c->Command1_Click());
    EXPECT_EQ(substitutionIds(), (QStringList{"A", "B", "C"}));
    // The recorded calls add up over the test: one after No, two after Yes, and still two after
    // the refusal at the end.
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls.at(0).prompt, QStringLiteral("ChangeID#10"));

    dialogs.queueMsgBox(vx::ui::vbYes);
    EXPECT_TRUE(c->Command1_Click());
    EXPECT_EQ(substitutionIds(), (QStringList{"A", "C"}));
    // The grid is read again and the boxes show the row now in that place.
    EXPECT_EQ(c->rows().size(), 2);
    EXPECT_EQ(c->Text1, QStringLiteral("C"));

    state.Rights.ChangeDBase = 0;
    EXPECT_FALSE(c->Command1_Click());
    EXPECT_EQ(loggedTexts(), QStringList{QStringLiteral("ChangeID#17")});
    EXPECT_EQ(dialogs.calls.size(), 2);  // refused before asking
    EXPECT_EQ(substitutionIds(), (QStringList{"A", "C"}));
}

TEST_F(ChangeIdWindow, LoadFromCatalogueFillsOnceAndNeedsTheAddRight)
{
    // The text before the equals sign becomes a colour key, so this one record yields two ids, F1
    // and F1(K/1), and the grid grows from 3 rows to 5.
    addRecord("Frame", QStringLiteral("F1"), QStringLiteral("K/1=2"));
    auto c = loaded();
    state.Rights.AddDBase = 0;
    c->Command_new_Click();
    EXPECT_EQ(loggedTexts(), QStringList{QStringLiteral("ChangeID#18")});
    EXPECT_EQ(c->rows().size(), 3);
    // The same controller is used again, which shows that the right is looked up at the click and
    // not kept from the load.
    state.Rights.AddDBase = 1;
    logged.clear();
    c->Command_new_Click();
    EXPECT_EQ(c->rows().size(), 5);
    EXPECT_EQ(substitutionIds(), (QStringList{"A", "B", "C", "F1", "F1(K/1)"}));
    // Both ids are in the table by now, so a second fill has to add nothing and also log no
    // complaint about duplicates.
    c->Command_new_Click();
    EXPECT_EQ(c->rows().size(), 5);
    EXPECT_TRUE(logged.isEmpty());
    // No workbook for "Load from catalogue".
    EXPECT_TRUE(QDir(office.reportsFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(ChangeIdWindow, ExportButtonsFillAndWriteTheirLayout)
{
    // A record without colour text adds just its own id, so the grid goes from 3 rows to 4.
    addRecord("Accessories", QStringLiteral("ACC"), QString(), 5);
    auto c = loaded();
    c->CommandChangeNumbersExport_Click();
    ASSERT_FALSE(c->lastWorkbook.isEmpty());
    EXPECT_EQ(c->rows().size(), 4);  // the grid lists the row added
    vx::office::Workbook plain = vx::office::loadWorkbook(c->lastWorkbook);
    EXPECT_EQ(plain.sheet(0).value(0, 2).toString(), QStringLiteral("substitution_name"));
    // Column 3 is where the price layout puts its heading, so an empty cell here tells the two
    // layouts apart.
    EXPECT_EQ(plain.sheet(0).value(0, 3), QVariant());
    // Row 0 is the header, so the last row index equals the number of ids: A, B, C and ACC make 4.
    EXPECT_EQ(plain.sheet(0).lastRow(), 4);

    c->Command2_Click();  // "P"
    // lastWorkbook now names the file of the latest export, which is why the first one was read
    // before this click.
    vx::office::Workbook prices = vx::office::loadWorkbook(c->lastWorkbook);
    EXPECT_EQ(prices.sheet(0).value(0, 3).toString(), QStringLiteral("Price"));
    EXPECT_EQ(prices.sheet(0).lastRow(), 2);  // A and B have a report id
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(ChangeIdWindow, ImportAsksForAFileAndReportsWhatItRead)
{
    auto c = loaded();
    // Cancelled: nothing happens and nothing is said.
    dialogs.queueCancel();
    c->CommandChangeNumbersImport_Click();
    EXPECT_TRUE(logged.isEmpty());
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls.at(0).prompt, QStringLiteral("ChangeID#11"));
    EXPECT_TRUE(dialogs.calls.at(0).filter.contains(QStringLiteral("*.xlsx")));

    vx::office::Workbook book;
    vx::office::Sheet& s = book.appendSheet(QStringLiteral("S"));
    s.setValue(0, 0, QStringLiteral("ID"));  // the header as the export writes it
    // C exists and gets a new report id, while NONE has no row in the table. The notice counts
    // rows read, rows changed and ids not found, hence (2, 1, 1), and the header isn't counted.
    s.setValue(1, 0, QStringLiteral("C"));
    s.setValue(1, 1, QStringLiteral("rc"));
    s.setValue(2, 0, QStringLiteral("NONE"));
    // Written as ods although the filter check above looks for xlsx, so the import is shown to
    // read this format too.
    const QString path = dir.filePath(QStringLiteral("in.ods"));
    vx::office::writeOds(book, path);
    dialogs.queueText(path);
    c->CommandChangeNumbersImport_Click();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.at(0).text, QStringLiteral("ChangeID#12 (2, 1, 1)"));
    EXPECT_EQ(logged.at(0).code, 5003);
    // The sheet has no cell in the name column for C, and the stored name stays empty text.
    EXPECT_EQ(row(QStringLiteral("C")), QStringLiteral("rc/"));
    EXPECT_EQ(c->rows().at(2).substitutionId, QStringLiteral("rc"));
}

// The window's Export, then its Import of the file unedited: every row is
// read, none changed, and the stored line ends and Null stay.
TEST_F(ChangeIdWindow, TheExportedWorkbookImportsBackUnchanged)
{
    // A line end of two characters inside a cell, and a Null next to empty text, are values that a
    // trip through a workbook can easily alter. An import that compared them carelessly would
    // count these rows as changed and rewrite them.
    db().execute(QStringLiteral("UPDATE substitution_id SET substitution_name = ? WHERE id = 'A'"),
                 {QStringLiteral("first\r\nsecond")});
    db().execute(QStringLiteral("UPDATE substitution_id SET substitution_name = NULL WHERE id = 'B'"));
    const QString before = dump(QStringLiteral("substitution_id"));
    auto c = loaded();
    c->CommandChangeNumbersExport_Click();
    ASSERT_FALSE(c->lastWorkbook.isEmpty());
    dialogs.queueText(c->lastWorkbook);
    c->CommandChangeNumbersImport_Click();
    ASSERT_EQ(logged.size(), 1);
    // All three rows are read, and nothing is changed or unknown.
    EXPECT_EQ(logged.at(0).text, QStringLiteral("ChangeID#12 (3, 0, 0)"));
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(dump(QStringLiteral("substitution_id")).toStdString(), before.toStdString());
}

TEST_F(ChangeIdWindow, ImportRefusesAFileThatIsNoWorkbookAndAMissingRight)
{
    auto c = loaded();
    const QString before = dump(QStringLiteral("substitution_id"));
    const QString path = dir.filePath(QStringLiteral("notes.xlsx"));
    {
        // The inner block closes the file, which flushes its text to disk before the import opens
        // it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no workbook");
    }
    dialogs.queueText(path);
    c->CommandChangeNumbersImport_Click();
    // The first call is the file dialog and the second the message box about the file, whose
    // prompt ends its fixed part with the path.
    ASSERT_EQ(dialogs.calls.size(), 2);
    EXPECT_EQ(dialogs.calls.at(1).kind, QStringLiteral("msgBox"));
    EXPECT_TRUE(dialogs.calls.at(1).prompt.startsWith(QStringLiteral("ChangeID#16") + path));
    EXPECT_TRUE(logged.isEmpty());  // no notice

    state.Rights.ChangeDBase = 0;
    c->CommandChangeNumbersImport_Click();
    EXPECT_EQ(loggedTexts(), QStringList{QStringLiteral("ChangeID#17")});
    EXPECT_EQ(dialogs.calls.size(), 2);  // no file was asked for
    EXPECT_EQ(dump(QStringLiteral("substitution_id")), before);
}

TEST_F(ChangeIdWindow, PriceWorkbookButtonsCallTheirHooksOrSayTheyAreMissing)
{
    auto c = loaded();
    c->CommandExportPrices_Click();
    dialogs.queueText(QStringLiteral("/tmp/prices.xlsx"));
    c->CommandImportPrices_Click();
    // Each missing hook is logged by its name, put straight after the message number.
    EXPECT_EQ(loggedTexts(), (QStringList{"ChangeID#19exportPricesByID", "ChangeID#19UpdatePricesByID"}));
    EXPECT_TRUE(dialogs.calls.isEmpty());  // no file is asked for a missing function

    ChangeIdServices s = services();
    int exports = 0;
    QStringList imported;
    // Captured by reference, so setting it between two clicks changes what the same hook returns.
    bool answer = false;
    s.exportPricesByID = [&] { ++exports; };
    s.UpdatePricesByID = [&](const QString& f) {
        imported << f;
        return answer;
    };
    ChangeIdController hooked(s);
    hooked.Form_Load();
    // Assigned in place, so the pointer that the controller holds stays good. It also drops the
    // recorded calls and the answer for prices.xlsx, which was queued above but never asked for.
    dialogs = vx::ui::ScriptedDialogs();
    hooked.CommandExportPrices_Click();
    EXPECT_EQ(exports, 1);
    dialogs.queueText(QStringLiteral("/tmp/a.xlsx"));
    hooked.CommandImportPrices_Click();  // false: no message
    answer = true;
    dialogs.queueText(QStringLiteral("/tmp/b.xlsx"));
    hooked.CommandImportPrices_Click();
    dialogs.queueCancel();
    hooked.CommandImportPrices_Click();  // cancelled: not called
    EXPECT_EQ(imported, (QStringList{"/tmp/a.xlsx", "/tmp/b.xlsx"}));
    QStringList kinds;
    for (const auto& call : dialogs.calls)
        kinds << call.kind + u':' + call.prompt;
    // The file a.xlsx gives a dialog only, b.xlsx a dialog and then the message, and the cancelled
    // click a dialog only, which makes four calls.
    EXPECT_EQ(kinds, (QStringList{"openFileName:ChangeID#95", "openFileName:ChangeID#95", "msgBox:ChangeID#96",
                                  "openFileName:ChangeID#95"}));

    // The file dialog opens in the reports folder, where the export wrote.
    vx::common::OfficeContext office;
    // This local context hides the fixture's member of the same name, so the folder compared below
    // is the one set here.
    office.reportsFolder = QStringLiteral("/srv/vexlan/Reports");
    s.office = &office;
    ChangeIdController inReports(s);
    inReports.Form_Load();
    dialogs = vx::ui::ScriptedDialogs();
    dialogs.queueCancel();
    inReports.CommandImportPrices_Click();
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls[0].dir, office.reportsFolder);
}

TEST_F(ChangeIdWindow, TheHiddenSwitchTurnsTheEditorsTextAndTheWorkbookButtons)
{
    auto c = loaded();
    const QString on = updateChangeIDInfo(state, QStringLiteral("A"), QString());
    EXPECT_EQ(on, QStringLiteral("A=ra\r\n"));
    c->CheckChangeNumbers_Click(false);
    EXPECT_EQ(state.SubstitutionOn, 0);
    EXPECT_FALSE(c->workbookButtonsEnabled);
    // Switching off silences the editors' text only; the look-up on the next line still finds the
    // replacement.
    EXPECT_EQ(updateChangeIDInfo(state, QStringLiteral("A"), QString()), QString());
    EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("A"), 1), QStringLiteral("ra"));
    EXPECT_EQ(c->rows().size(), 3);  // the window read its rows again

    // Dropped while the switch is off, so switching on has to make the table and read the rows
    // anew, not just set the flag.
    db().execute(QStringLiteral("DROP TABLE substitution_id"));
    c->CheckChangeNumbers_Click(true);
    EXPECT_EQ(state.SubstitutionOn, 1);
    EXPECT_TRUE(c->workbookButtonsEnabled);
    EXPECT_TRUE(db().tableExists(QStringLiteral("substitution_id")));  // made again
    EXPECT_TRUE(c->rows().isEmpty());
    EXPECT_TRUE(logged.isEmpty());
    // A new load switches the text on again.
    c->CheckChangeNumbers_Click(false);
    c->Form_Load();
    EXPECT_EQ(state.SubstitutionOn, 1);
}

}  // namespace
}  // namespace vx::catalogue::test
