// The main window's own commands on a started workstation, which menu items
// can be chosen, and a look at the real window.

#include "program_fixture.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "common/office/event_log/ErrorLogForm.h"
#include "shell/main_commands.h"
#include "shell/main_menu.h"
#include "platform/vb/vb_number.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QToolButton>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QTableView>
#include <QTableWidget>
#include <QHeaderView>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

// Each test runs against a program that has already loaded, so the bodies use program without
// checking it. What the program shows, opens or starts is read back from the dialogs, opener and
// system members of the fixture. A dialog's answer has to be queued before the command that asks
// for it, because the command takes it while it runs.
class Commands : public ProgramFixture {
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works on a
    // program that did not load.
    void SetUp() override { ASSERT_EQ(start(), StartOutcome::Loaded); }
    // Fetched from program on each call instead of being kept, since some tests start the program
    // a second time.
    MainCommands& c() { return program->commands(); }
    // Asks the menu model, not the QAction. The two are compared for one item in the first test.
    bool canChoose(const char* name) { return program->window().model().canChoose(QLatin1String(name)); }
};

// The state under test is the one right after the start, with no module open. EXPECT with the name
// streamed in lets a single run report all the names that fail.
TEST_F(Commands, OnlyCommandsWhoseTargetExistsCanBeChosen)
{
    for (const char* name : {"mnu_exit", "mnu_about", "mnu_Message", "mnuAdminRestore", "mnu_Admin_ErrorLog",
                             "mnu_help_manual", "mnu_DR", "mnu_help_website", "mnuAdmin_ZelmarSupport",
                             "mnu_New_Modul", "mnu_Draw", "mnuAdd_obj", "mnuStandartPrice", "mnu_Money",
                             "mnuAdmin_AddCosts", "mnuWindowInfo", "mnu_Options", "mnuStandarts", "mnu_Frame",
                             "mnu_Accessor", "mnu_Catalog_Color", "mnu_catalog_TestDatabases",
                             "mnu_admin_ConstructionTest", "mnu_Modul_Open", "mnu_Modul_Prototype",
                             "mnu_Oferta_Inport", "mnu_catalog_updatePrice", "mnu_expCatPrices",
                             "mnu_catalogue_ExtpotTxtS", "mnu_catalog_ImportTxt", "mnuOptima", "Nomenclatura"})
        EXPECT_TRUE(canChoose(name)) << name;
    EXPECT_TRUE(canChoose("mnu_Gl_packed"));
    // canChoose() reads the model; this checks that the same answer reached the action in the real
    // menu. The ASSERT comes first because the next line dereferences the pointer.
    ASSERT_NE(program->window().menuAction(QStringLiteral("Nomenclatura")), nullptr);
    EXPECT_TRUE(program->window().menuAction(QStringLiteral("Nomenclatura"))->isEnabled());
    // No module is open: the module commands are off whatever their target,
    // but Save Offer as..., which copies stored offers and needs none.
    for (const QString& name : moduleMenuItems())
        if (name != QLatin1String("mnu_Oferta_SaveAs"))
            EXPECT_FALSE(canChoose(name.toLatin1().constData())) << name.toStdString();
    EXPECT_TRUE(canChoose("mnu_Oferta_SaveAs"));
    EXPECT_TRUE(canChoose("mnuOfferGenFromFile"));
}

// A round trip for both export and import pairs: what an export wrote is fed back unedited, and
// the import has to count no changes. A difference between how a cell is written and how it is
// read would show up as a changed row.
TEST_F(Commands, PriceListsAndCatalogueTextsRunFromTheCatalogMenu)
{
    auto& model = program->window().model();
    EXPECT_TRUE(model.menu().item(QStringLiteral("mnu_catalogue_ExtpotTxtS"))->visible);
    const struct {
        const char* exportCommand;
        const char* importCommand;
    } pairs[] = {{"mnu_expCatPrices", "mnu_catalog_updatePrice"}, {"mnu_catalogue_ExtpotTxtS", "mnu_catalog_ImportTxt"}};
    for (const auto& p : pairs) {
        // Both records are emptied for each pair. Without this the second pair would find two
        // opened files and the messages of the first one, and the exact counts below would fail.
        opener.opened.clear();
        dialogs.calls.clear();
        model.runMenuCommand(QLatin1String(p.exportCommand));
        ASSERT_EQ(opener.opened.size(), 1) << p.exportCommand;
        const QString file = opener.opened.first();
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        // The user is told where the workbook went.
        ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
        EXPECT_TRUE(messages().first().endsWith(QDir::toNativeSeparators(file))) << messages().first().toStdString();
        // The unedited workbook goes back in: the file is asked for in the
        // folder the export wrote to, the counts are told.
        dialogs.calls.clear();
        // Queued before the import runs, since the import asks for its file during the call.
        dialogs.queueText(file);
        model.runMenuCommand(QLatin1String(p.importCommand));
        // The two calls are the file question, whose folder is checked next, and the message with
        // the counts. That is why messages() holds just one entry.
        ASSERT_EQ(dialogs.calls.size(), 2) << p.importCommand;
        // Compared as QDir objects, so a trailing slash in the folder text makes no difference.
        EXPECT_EQ(QDir(dialogs.calls.first().dir), QFileInfo(file).dir()) << p.importCommand;
        ASSERT_EQ(messages().size(), 1) << p.importCommand;
        EXPECT_TRUE(messages().first().contains(QStringLiteral("changed: 0"))) << messages().first().toStdString();
    }
}

// Two commands times four files gives eight refusals. The catalogue file is hashed before the
// first and after the last, so a write by one of them is noticed even if its message looked right.
TEST_F(Commands, CatalogImportsRefuseAFileOfAnotherKindBeforeAnythingChanges)
{
    QTemporaryDir dir;
    // The QFile closes at the end of the lambda, which flushes it, so the file is complete on disk
    // before an import opens the returned path.
    auto write = [&](const char* name, const QByteArray& bytes) {
        const QString p = dir.filePath(QLatin1String(name));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    };
    // Four ways to be the wrong file: no content, one line without columns, a well-formed table of
    // another kind, and a workbook that breaks off. The explicit length 8 matters for the last
    // one: the bytes contain zeros, and a conversion without a length would stop after the first
    // five.
    const QString files[] = {
        write("empty.csv", ""),
        write("one line.csv", "hello\r\n"),
        write("pieces.csv", "Profile;Length;Count\r\nVF7001;1273;2\r\nVW7101;611,5;3\r\n"),
        write("cut short.xlsx", QByteArray("PK\x03\x04\x14\x00\x00\x00", 8)),
    };
    const QString before = fileHashes(mdb("Vexlan.mdb")).join(u'\n');
    for (const char* command : {"mnu_catalog_ImportTxt", "mnu_catalog_updatePrice"})
        for (const QString& file : files) {
            dialogs.calls.clear();
            dialogs.queueText(file);
            // Goes through the real menu action. A disabled QAction ignores trigger(), so the
            // single message expected next also proves that the item was enabled.
            program->window().menuAction(QLatin1String(command))->trigger();
            ASSERT_EQ(messages().size(), 1) << command << ' ' << file.toStdString();
            const QString told = messages().first();
            // The wording of a refusal is left open. It has to name the file and must not begin
            // the way a finished import does.
            EXPECT_FALSE(told.startsWith(QStringLiteral("Done."))) << command << ' ' << told.toStdString();
            EXPECT_TRUE(told.contains(QFileInfo(file).fileName())) << command << ' ' << told.toStdString();
        }
    EXPECT_EQ(fileHashes(mdb("Vexlan.mdb")).join(u'\n'), before);
}

// Change ID in reports › Import over a list of another kind: its rows name
// catalogue ids, but their other cells are no report ids or names.
TEST_F(Commands, ReportIdImportRefusesAListOfAnotherKind)
{
    program->window().menuAction(QStringLiteral("mnu_catalogue_changeID"))->trigger();
    QApplication::processEvents();
    QWidget* w = program->childWindow(QStringLiteral("ChangeID"));
    ASSERT_NE(w, nullptr);
    // ASSERT_NE returns from this lambda, not from the test, so a button that is not found is
    // reported and the test body carries on. The events are processed so that work queued by the
    // click is done before the caller looks at the result.
    auto press = [w](const char* name) {
        auto* b = w->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
        QApplication::processEvents();
    };
    press("CommandChangeNumbersExport");  // the table holds every catalogue id
    vx::db::Database& db = *program->state().CatalogDb;
    // Flattens the table into one string of id=substitution_id/substitution_name entries, so a
    // single comparison covers all its rows. The ifnull calls are needed because || with NULL
    // gives NULL and group_concat skips NULLs: a row without a substitution would drop out instead
    // of appearing as "VF7001=/".
    auto held = [&db] {
        return db.scalar(QStringLiteral("SELECT group_concat(id || '=' || ifnull(substitution_id, '') || '/' || "
                                        "ifnull(substitution_name, ''), ';') FROM substitution_id"))
            .toString();
    };
    const QString before = held();
    // Both files below name VF7001. If the table did not hold that id, there would be no row to
    // overwrite and the unchanged table would prove nothing.
    ASSERT_TRUE(before.contains(QStringLiteral("VF7001="))) << before.toStdString();
    QTemporaryDir dir;
    // One file is separated by semicolons, the other by commas, and both have a real catalogue id
    // in the first column. An import that went by the id alone could take 1273 or Frame for a
    // substitution.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"pieces.csv", "Profile;Length;Count\r\nVF7001;1273;2\r\nVW7101;611,5;3\r\n"},
        {"texts.csv", "ID,Name(20),Comment(50)\r\n,Frame,\r\nVF7001,Frame,Five chambers\r\n"},
    };
    for (const auto& f : files) {
        const QString path = dir.filePath(QLatin1String(f.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
        // Closed by hand because file stays in scope while the import opens the same path; text
        // still in its buffer would not be on disk yet.
        file.close();
        // The number of lines before the import, so that loggedSince() returns what this file
        // caused and not what the file before it left.
        const qsizetype lines = logged().size();
        dialogs.queueText(path);
        press("CommandChangeNumbersImport");
        EXPECT_EQ(held(), before) << f.name;
        const QString told = loggedSince(lines).join(u'\n');
        EXPECT_TRUE(told.contains(QLatin1String(f.name))) << f.name << ": " << told.toStdString();
    }
}

// Scrolling the accessory editor with the wheel passes over its drop-downs:
// none of them changes unless the user is in it, so a Save stores only what
// was chosen.
TEST_F(Commands, TheWheelOverTheAccessoryEditorsDropDownsChangesNone)
{
    program->window().menuAction(QStringLiteral("mnu_Accessor"))->trigger();
    QApplication::processEvents();
    QWidget* editor = program->childWindow(QStringLiteral("Table_Accessories_Form"));
    ASSERT_NE(editor, nullptr);
    auto* id = editor->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
    ASSERT_NE(id, nullptr);
    // Sends one notch of the wheel towards the user: Qt counts 120 units to a notch, and on a
    // combo box that accepts it a negative delta moves to the next entry. sendEvent delivers
    // straight to the widget, so the position of the mouse pointer does not matter.
    const auto wheel = [](QWidget* on) {
        const QPointF at(5, 5);
        QWheelEvent e(at, on->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(on, &e);
        QApplication::processEvents();
    };
    int turned = 0;
    QComboBox* last = nullptr;
    for (QComboBox* box : editor->findChildren<QComboBox*>()) {
        // Boxes the user cannot reach, and boxes with fewer than two entries, could not change
        // anyway and would pass without testing anything. isVisibleTo() asks whether the box shows
        // whenever the editor does, so it does not depend on the window being on screen.
        if (!box->isVisibleTo(editor) || !box->isEnabled() || box->count() < 2)
            continue;
        // Moves the focus out of the drop-downs before each turn, so the box being turned is not
        // the one the user is in, even if an earlier turn had left the focus on a box.
        id->setFocus();
        const QString before = box->currentText();
        wheel(box);
        EXPECT_EQ(box->currentText().toStdString(), before.toStdString()) << box->objectName().toStdString();
        ++turned;
        last = box;
    }
    // Guards against a loop that skipped all the boxes, and with that guarantees that last is not
    // null below.
    ASSERT_GT(turned, 0);
    // The box the user is in still takes the wheel.
    QApplication::setActiveWindow(editor->window());
    last->setFocus();
    // hasFocus() is true only while the widget's window is the active one, which is why the window
    // is activated before the focus is set.
    ASSERT_TRUE(last->hasFocus());
    // A known start: one notch down from entry 0 has to give entry 1. The filter in the loop made
    // sure that there is a second entry.
    last->setCurrentIndex(0);
    wheel(last);
    EXPECT_EQ(last->currentIndex(), 1) << last->objectName().toStdString();
}

// Catalog › Update Prices while Catalog › Accessorie is open: the editor
// shows what the import stored, unless the user is typing in it, whose
// typing is kept.
// The accessories Catalog > Replace adds for the kit sizes that name them
// are listed at once by an open accessory editor, whose shown row stays.
TEST_F(Commands, AnOpenAccessoryEditorListsTheAccessoriesTheKitTestAdds)
{
    auto& catalog = *program->state().CatalogDb;
    // Appends an entry for HW-NEW-7 to one kit, the first by rowid that already lists accessories.
    // The leading line break puts it on a line of its own after the existing entries. The
    // catalogue then has a kit that names an accessory with no row in Accessories.
    catalog.execute(QStringLiteral("UPDATE Kit_types SET accessories = accessories || ? WHERE rowid = "
                                   "(SELECT MIN(rowid) FROM Kit_types WHERE accessories <> '')"),
                    {QStringLiteral("\r\nHW-NEW-7=2")});
    program->window().menuAction(QStringLiteral("mnu_Accessor"))->trigger();
    QApplication::processEvents();
    QWidget* editor = program->childWindow(QStringLiteral("Table_Accessories_Form"));
    ASSERT_NE(editor, nullptr);
    // The list may be found under either of two names; the second is tried when the first gives
    // nothing.
    auto* list = editor->findChild<QAbstractItemView*>(QStringLiteral("DBList1"));
    if (!list)
        list = editor->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
    ASSERT_NE(list, nullptr);
    auto* id = editor->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
    ASSERT_NE(id, nullptr);
    const QString shown = id->text();
    // Reads the list's own model at the moment of the call, so the same check serves before and
    // after the change. It compares the start of the first column, so text after the id in a row
    // does not matter.
    const auto listed = [list](const QString& text) {
        const QAbstractItemModel* m = list->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString().startsWith(text))
                return true;
        return false;
    };
    // The baseline: the id is not listed yet, so finding it later has to come from the Replace
    // window.
    ASSERT_FALSE(listed(QStringLiteral("HW-NEW-7")));

    program->window().menuAction(QStringLiteral("mnuReplace"))->trigger();
    QApplication::processEvents();
    QWidget* replace = program->childWindow(QStringLiteral("Replace_Form"));
    ASSERT_NE(replace, nullptr);
    auto* scope = replace->findChild<QAbstractButton*>(QStringLiteral("Check_Hardware_accessories"));
    auto* add = replace->findChild<QAbstractButton*>(QStringLiteral("Add_Accsessories"));
    ASSERT_TRUE(scope && add);
    // The check box is clicked before the button, so that the scope is set by the time the
    // button's handler runs.
    QTest::mouseClick(scope, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    QApplication::processEvents();
    // The database is checked before the list. A failure here means that the row was not added
    // exactly once, a failure on the next line that the open editor did not pick it up.
    ASSERT_EQ(catalog.scalar(QStringLiteral("SELECT COUNT(*) FROM Accessories WHERE Id = 'HW-NEW-7'")).toInt(), 1);
    EXPECT_TRUE(listed(QStringLiteral("HW-NEW-7")));
    EXPECT_EQ(id->text(), shown);
}

// Catalog > Update Prices gives an accessory a new id while the standards
// window shows a standard that names it: the window's Save keeps the new id
// instead of writing back the text it had read before.
TEST_F(Commands, TheStandardsWindowKeepsAnAccessoryRenamedByThePriceList)
{
    program->window().menuAction(QStringLiteral("mnuStandarts"))->trigger();
    QApplication::processEvents();
    QWidget* w = program->childWindow(QStringLiteral("Adm_Standart_form"));
    ASSERT_NE(w, nullptr);
    auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grid, nullptr);
    const QModelIndex first = grid->model()->index(0, 0);
    // The query further down finds the standard by this name, so the row that is clicked has to be
    // the same one. A grid in another order stops the test here instead of failing later for an
    // unclear reason.
    ASSERT_EQ(first.data().toString(), QStringLiteral("VX70 Window"));
    // Mouse events of an item view arrive at its viewport, and visualRect() gives viewport
    // coordinates, so the click goes there and not to the table itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
    QApplication::processEvents();

    // OldID is the accessory as it is stored and ID what it becomes, so FS-SCREW turns into
    // FS-SCREW-7. The cells are separated by semicolons, which leaves the comma free as the
    // decimal sign of 0,12.
    ASSERT_TRUE(chooseFile(QStringLiteral("prices.csv"), "ID;OldID;Name;Price\r\nFS-SCREW-7;FS-SCREW;Fixing screw;0,12\r\n"));
    program->window().menuAction(QStringLiteral("mnu_catalog_updatePrice"))->trigger();
    QApplication::processEvents();
    // Reads the database on each call and not the window, so it shows what the import stored and
    // later what Save left there.
    const auto stored = [this] {
        return program->state()
            .CatalogDb->scalar(QStringLiteral("SELECT Corrections FROM Standart WHERE Name = 'VX70 Window'"))
            .toString();
    };
    // The import has to have renamed the entry inside the standard before Save is pressed.
    // Otherwise the checks after Save would say nothing about whether Save keeps the new id.
    ASSERT_TRUE(stored().contains(QStringLiteral("FS-SCREW-7=")));

    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Save_Command")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(stored().contains(QStringLiteral("FS-SCREW-7=")));
    // The equals sign belongs to the search text: "FS-SCREW=" does not occur inside "FS-SCREW-7=",
    // while a search for FS-SCREW alone would match the new id as well.
    EXPECT_FALSE(stored().contains(QStringLiteral("FS-SCREW=")));
}

// The import runs twice under the same open editor. The first time nothing has been typed and the
// new price has to appear; the second time a typed name is waiting, and both that name and the
// price on show have to stay.
TEST_F(Commands, AnOpenAccessoryEditorShowsTheImportedPrice)
{
    program->window().menuAction(QStringLiteral("mnu_Accessor"))->trigger();
    QApplication::processEvents();
    QWidget* editor = program->childWindow(QStringLiteral("Table_Accessories_Form"));
    ASSERT_NE(editor, nullptr);
    auto* id = editor->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
    auto* price = editor->findChild<QLineEdit*>(QStringLiteral("Text1(3)"));
    auto* name = editor->findChild<QLineEdit*>(QStringLiteral("Text1(5)"));
    ASSERT_TRUE(id && price && name);
    // The price file names ST-F70. The editor has to be showing that accessory, or an import could
    // not be seen in its fields.
    ASSERT_EQ(id->text(), QStringLiteral("ST-F70"));
    QTemporaryDir dir;
    // The order matters. The first case leaves the editor showing 99.5, and the second has to keep
    // showing it although 7.25 was imported. The two prices differ, so the second import also
    // counts one change.
    const struct {
        const char* typedName;  // nothing typed, or a name typed and not saved
        double imported;
    } cases[] = {{nullptr, 99.5}, {"Steel frame 2", 7.25}};
    for (const auto& c : cases) {
        const QString shownPrice = price->text();
        if (c.typedName) {
            // Typed as key presses because setText() clears a line edit's modified flag and does
            // not emit textEdited, so it would not look like the user's typing.
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QLatin1String(c.typedName));
        }
        const QString path = dir.filePath(QStringLiteral("prices.csv"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // QString::number() writes a point whatever the locale, and the file uses a decimal comma:
        // 99.5 goes in as 99,5 and 7.25 as 7,25.
        f.write(QStringLiteral("ID;Price\r\nST-F70;%1\r\n").arg(QString::number(c.imported).replace(u'.', u',')).toUtf8());
        f.close();
        dialogs.queueText(path);
        program->window().menuAction(QStringLiteral("mnu_catalog_updatePrice"))->trigger();
        QApplication::processEvents();
        // The messages are not cleared between the two cases, so the one for this import is the
        // last.
        ASSERT_TRUE(messages().last().contains(QStringLiteral("changed: 1"))) << messages().last().toStdString();
        if (c.typedName) {
            EXPECT_EQ(name->text(), QLatin1String(c.typedName));
            EXPECT_EQ(price->text(), shownPrice);
        } else {
            // Str in Visual Basic puts a space where a positive number's sign would be; trimmed()
            // takes it off before the comparison.
            EXPECT_EQ(price->text(), vx::vb::Str(c.imported).trimmed());
        }
    }
}

TEST_F(Commands, WithoutAWebHostOrAManualTheUserIsToldSo)
{
    const struct {
        const char* command;
        const char* says;
    } cases[] = {
        {"mnu_help_website", "No web address"},
        {"mnuAdmin_ZelmarSupport", "No web address"},
        {"mnu_help_manual", "No help file is installed"},
    };
    for (const auto& k : cases) {
        dialogs.calls.clear();
        program->window().model().runMenuCommand(QLatin1String(k.command));
        ASSERT_EQ(messages().size(), 1) << k.command;
        EXPECT_TRUE(messages().first().contains(QLatin1String(k.says))) << messages().first().toStdString();
        // The box has to be a plain notice with an OK button and the information icon, not a
        // question or an error.
        EXPECT_EQ(dialogs.calls.first().buttons, vx::ui::vbOKOnly + vx::ui::vbInformation);
    }
    // Checked once after the three commands: none of them may have tried to open something as well
    // as showing its notice.
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(Commands, TheWebPagesFollowTheHostSetting)
{
    // The host is stored and the program started again, so this covers a host that is there from
    // the start. The help file test sets it while the program is running.
    setSetting(QString::fromLatin1(kWebHostKey), QStringLiteral("vexlan.example"));
    ASSERT_EQ(start(), StartOutcome::Loaded);
    ASSERT_TRUE(canChoose("mnu_help_website"));
    program->window().model().runMenuCommand(QStringLiteral("mnu_help_website"));
    program->window().model().runMenuCommand(QStringLiteral("mnuAdmin_ZelmarSupport"));
    // One comparison covers the two addresses and the order of the commands. The setting holds a
    // bare host name; the https scheme and the /forum path are added to it.
    EXPECT_EQ(opener.opened,
              (QStringList{QStringLiteral("https://vexlan.example"), QStringLiteral("https://vexlan.example/forum")}));
}

TEST_F(Commands, OpenBrowserPutsTheSchemeInFrontOnlyWhenMissing)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"vexlan.example/forum", "http://vexlan.example/forum"},
        {"https://vexlan.example", "https://vexlan.example"},
        {"HTTP://VEXLAN.EXAMPLE", "HTTP://VEXLAN.EXAMPLE"},
    };
    for (const auto& k : cases) {
        opener.opened.clear();
        EXPECT_TRUE(c().OpenBrowser(QLatin1String(k.in)));
        EXPECT_EQ(opener.opened, QStringList{QLatin1String(k.out)});
    }
}

TEST_F(Commands, TheHelpFileOfTheLanguageOpensOrTheDocumentationPageIsOffered)
{
    // The content does not matter, since the test compares the path that was handed to the opener
    // and does not read the file.
    folder.writeFile(QStringLiteral("Vexlan_en.chm"), "help");
    c().mnu_help_manual_Click();
    EXPECT_EQ(opener.opened, QStringList{folder.filePath(QStringLiteral("Vexlan_en.chm"))});

    // Language 1 has its own file; the other one is not opened instead.
    opener.opened.clear();
    // The language is changed in the state of the running program, so the command has to look at
    // it when it is chosen and cannot rely on a file name worked out at the start.
    program->state().LangIndex = 1;
    setSetting(QString::fromLatin1(kWebHostKey), QStringLiteral("vexlan.example"));
    // The answer to the offer of the documentation page, queued before the command that makes the
    // offer.
    dialogs.queueMsgBox(vx::ui::vbYes);
    c().mnu_help_manual_Click();
    EXPECT_EQ(messages(), QStringList{mainText(program->context(), 130)});
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("https://vexlan.example/download/documentation")});

    // The same situation answered with No. Vexlan_en.chm is still in the folder, so the empty list
    // also shows that declining does not fall back to the file of the other language.
    opener.opened.clear();
    dialogs.queueMsgBox(vx::ui::vbNo);
    c().mnu_help_manual_Click();
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(Commands, OptionsHandsOverToTheAdministrationProgram)
{
    struct Unsaved : OpenModule {
        bool isUnsaved = true;
        bool unsaved() const override { return isUnsaved; }
        bool locked() const override { return false; }
    } module;
    int saves = 0;
    // The callback is the save that belongs to the open module. It clears isUnsaved as a finished
    // save does, so the command finds the module saved afterwards, and saves counts how often it
    // was asked.
    program->setOpenModule(&module, [&] {
        ++saves;
        module.isUnsaved = false;
    });
    program->state().CurOfferId = 5;
    program->state().CurModulId = 1;
    dialogs.queueMsgBox(vx::ui::vbYes);

    EXPECT_TRUE(c().mnu_Options_Click());
    EXPECT_EQ(messages(), QStringList{mainText(program->context(), 75)});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(system.started, QStringList{adminStart("0 1")});
    EXPECT_EQ(quits, 1);
    // No shutdown: the module stays for the next start, and the flag tells
    // the administration program to start us again.
    EXPECT_EQ(setting(QStringLiteral("Program started")), QLatin1String("1"));
}

TEST_F(Commands, OptionsKeepsTheProgramRunningWhenTheAdministrationProgramCannotStart)
{
    // Makes the start of the other program fail. The command has to return false and leave this
    // one running, since quitting would leave the user with neither.
    system.startFails = true;
    EXPECT_FALSE(c().mnu_Options_Click());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(program->ended());
    // first() on an empty list is not allowed, so the test stops here if nothing was logged.
    ASSERT_FALSE(logged().isEmpty());
    EXPECT_TRUE(logged().first().contains(QLatin1String("Error mnu_Options_Click")));
}

// Each row sets up a module and the outcome of its steps, then compares the result with one
// string. The step functions append a word when they run, so a step that is skipped, repeated or
// out of order changes that string.
TEST_F(Commands, ModuleSaveRunsItsStepsAndRecordsWhetherProblemsWereReported)
{
    const struct {
        const char* name;
        bool open, locked;
        // The row with "0" has testFinds set as well, but its test does not run. The pricing alone
        // reports a problem, so mark1 is expected and not mark2. The row with "2" shows that a
        // value other than 1 can switch the test on.
        const char* constructionTest;  // the setting; nullptr: never stored
        bool testFinds, priceFinds;    // problems reported (code 0) by the test, by the pricing
        // An exception ends the save at once: "refresh" and "mark" are missing from the expected
        // steps and no event row is written.
        bool storageFails;             // the storage step throws
        // Unlike an exception, a refusal lets the save run to its end. The reason it logs counts
        // as one problem, which gives mark1 and an "Error" event.
        bool storageRefuses;           // it logs why and stores nothing
        const char* steps;             // the subsystems' steps that ran
        const char* event;             // "": no event row
    } cases[] = {
        {"no module open", false, false, nullptr, false, false, false, false, "", ""},
        {"locked", true, true, nullptr, false, false, false, false, "", ""},
        {"clean", true, false, nullptr, false, false, false, false, "test price store refresh mark0", "OK"},
        {"the test finds a problem", true, false, "1", true, false, false, false, "test price store refresh mark1", "Error"},
        {"test switched off, pricing alone decides", true, false, "0", true, true, false, false, "price store refresh mark1", "Error"},
        {"a test switch of 2 is on", true, false, "2", false, false, false, false, "test price store refresh mark0", "OK"},
        {"the storage fails", true, false, "1", false, false, true, false, "test price store", ""},
        {"the storage refuses", true, false, nullptr, false, false, false, true, "test price store refresh mark1", "Error"},
    };
    auto& st = program->state();
    auto& log = program->log();
    // The menu item waits for the storage step, then follows the open module.
    // The program comes with module storage's step: taken away here.
    program->setModuleSaveSteps({});
    // With both ids set a module counts as open, so Save being off two lines down comes from the
    // storage step that was taken away.
    st.CurOfferId = 3;
    st.CurModulId = 4;
    program->window().SetMainMenuEnable();
    EXPECT_FALSE(canChoose("mnu_Modul_Save"));
    // Without the storage step a save stores nothing and says so; nothing is recorded as saved.
    setSetting(QStringLiteral("Last offer"), QString());
    c().mnu_Modul_Save_Click();
    EXPECT_TRUE(setting(QStringLiteral("Last offer")).isEmpty());
    EXPECT_EQ(st.WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ErrorLog WHERE Message IN ('OK', 'Error')")).toInt(), 0);
    int stored = 0;
    // The other steps are left unset, so this also covers a save that has nothing but its storage
    // step.
    program->setModuleSaveSteps({.Modul_save = [&](QString&) {
        ++stored;
        return true;
    }});
    // SetMainMenuEnable() is not called again here: handing in the storage step has to refresh the
    // menu item by itself.
    EXPECT_TRUE(canChoose("mnu_Modul_Save"));
    // The status bar's Save panel is the same command.
    program->window().model().statusBarTop().PanelClick(StatusBarTopModel::PanelSave);
    EXPECT_EQ(stored, 1);

    // The loop variable hides the fixture's c() inside the loop, which is why the body calls
    // program->commands() instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct Module : OpenModule {
            bool isLocked = false;
            bool unsaved() const override { return true; }
            bool locked() const override { return isLocked; }
        } module;
        module.isLocked = c.locked;
        program->setOpenModule(&module);
        QStringList steps;
        // Filled in by the storage step, because ModulBusy is back to 0 once the command has
        // returned and its value during the save could not be seen from outside.
        int busyDuringStorage = 0;
        ModuleSaveSteps s;
        s.TestConstruction = [&] {
            steps << QStringLiteral("test");
            if (c.testFinds)
                log.LogMessage(QStringLiteral("A profile is missing"), QString(), 0, true);
        };
        s.Calc_Modul_price = [&] {
            steps << QStringLiteral("price");
            if (c.priceFinds)
                log.LogMessage(QStringLiteral("No price"), QString(), 0, true);
        };
        s.Modul_save = [&](QString& failure) {
            steps << QStringLiteral("store");
            busyDuringStorage = program->commands().ModulBusy;
            if (c.storageFails)
                throw std::runtime_error("disk full");
            // The reason goes two ways: through failure it reaches the user's message, and through
            // the log it raises the problem count.
            if (c.storageRefuses) {
                failure = QStringLiteral("The module was not saved: the disk is full");
                log.LogMessage(failure, QString(), 0, true, QStringLiteral("Modul_save"));
                return false;
            }
            return true;
        };
        s.RefreshForm = [&] { steps << QStringLiteral("refresh"); };
        // The count is written into the step's word, so the string of steps also checks how many
        // problems were passed on. The ids are those of the open module, 3 and 4.
        s.Set_IsErrors = [&](qint32 offer, qint32 module, int count) {
            EXPECT_EQ(offer, 3);
            EXPECT_EQ(module, 4);
            steps << QStringLiteral("mark%1").arg(count);
            return true;
        };
        program->setModuleSaveSteps(s);
        // Emptied for each row, since a save that went through leaves 3 here and would hide that a
        // later row did not write it.
        setSetting(QStringLiteral("Last offer"), QString());
        // A null entry writes nothing, so the setting stays as the rows before left it. No row
        // before "clean" has written it, while "the storage refuses" still runs with the 1 of the
        // row above. Keep this in mind when moving rows.
        if (c.constructionTest)
            setSetting(QStringLiteral("ConstructionTest"), QLatin1String(c.constructionTest));
        st.CurOfferId = c.open ? 3 : 0;
        st.CurModulId = c.open ? 4 : 0;
        // The clean row expects mark0, so the save has to reset this count before its steps run;
        // otherwise the 5 would be carried into the mark. The rows that are turned away have to
        // leave it at 5.
        st.ErrorCount = 5;  // left from earlier work
        // Marks the end of the event log before this save, so the query below sees just the rows
        // added by it. MAX gives NULL on an empty table, which COALESCE turns into 0.
        const qint64 lastEvent = st.WorkDb->scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM ErrorLog")).toLongLong();
        dialogs.calls.clear();

        // As the other windows save the module: directly, whatever the menu shows.
        program->commands().mnu_Modul_Save_Click();

        EXPECT_EQ(steps.join(u' '), QLatin1String(c.steps));
        // A module that was not stored is told of, whatever stopped it.
        const QString notSaved = mainText(program->context(), 162);
        const QString staysOpen = QStringLiteral("\r\n\r\n") + mainText(program->context(), 163);
        // With no module open the save is silent: that row falls through to the empty list, as the
        // successful ones do.
        EXPECT_EQ(messages(), c.locked           ? QStringList{mainText(program->context(), 74)}
                              : c.storageFails   ? QStringList{notSaved + QStringLiteral("disk full") + staysOpen}
                              : c.storageRefuses ? QStringList{QStringLiteral("The module was not saved: the disk is full") +
                                                               staysOpen}
                                                 : QStringList{});
        // True for the rows in which the save got as far as the storage step, the failing and the
        // refusing one included. For those two Last offer is also expected to hold 3.
        const bool stored = c.open && !c.locked;
        EXPECT_EQ(setting(QStringLiteral("Last offer")), stored ? QStringLiteral("3") : QString());
        if (!stored)
            EXPECT_EQ(st.ErrorCount, 5);  // nothing counted afresh
        // -1 is True as Visual Basic stores it in a number.
        if (stored)
            EXPECT_EQ(busyDuringStorage, -1);
        // The busy flag and the current action have to be released on each way out, including the
        // one where the storage step throws.
        EXPECT_EQ(program->commands().ModulBusy, 0);
        EXPECT_TRUE(st.CurAction.isEmpty());
        auto rs = st.WorkDb->openRecordset(
            QStringLiteral("SELECT Message, evaction FROM ErrorLog WHERE rowid > ? AND Message IN ('OK', 'Error')"),
            vx::db::RecordsetType::Snapshot, {lastEvent});
        // An empty event text means that no row is expected, so the recordset has to be at its end
        // straight away. Otherwise exactly one row is expected: after reading it and moving on,
        // the same eof() check has to hold.
        if (*c.event) {
            ASSERT_FALSE(rs->eof());
            EXPECT_EQ(rs->value(0).toString(), QLatin1String(c.event));
            EXPECT_TRUE(rs->value(1).toString().startsWith(QLatin1String("Modul_Save - ")));
            rs->moveNext();
        }
        EXPECT_TRUE(rs->eof());
        if (c.storageFails)
            EXPECT_TRUE(logged().first().contains(notSaved + QStringLiteral("disk full")));
    }
}

TEST_F(Commands, DuplicateRecordsListsIdsSharedByTwoCatalogueTables)
{
    auto& cat = *program->state().CatalogDb;
    c().mnu_DR_Click();
    // The demo catalogue shares no id: one notice that says so, no error.
    ASSERT_EQ(logged().size(), 1);
    EXPECT_TRUE(logged().first().startsWith(QLatin1String("Notice: ") + mainText(program->context(), 66) + QLatin1String(" none")))
        << logged().first().toStdString();
    // The notice is logged but must not count as a problem.
    EXPECT_EQ(program->state().ErrorCount, 0);

    // Borrows the id of an existing accessory and gives it to a new frame, which makes exactly one
    // id shared by two tables.
    const QString id = cat.scalar(QStringLiteral("SELECT Id FROM Accessories")).toString();
    ASSERT_FALSE(id.isEmpty());
    cat.execute(QStringLiteral("INSERT INTO Frame (Id) VALUES (?)"), {id});
    // Closing the message window drops the line of the first run, so the 2 lines counted below
    // belong to the second run alone.
    program->log().debugForm().setOpen(false);
    c().mnu_DR_Click();
    const QStringList lines = logged();
    ASSERT_EQ(lines.size(), 2);  // newest first
    EXPECT_TRUE(lines.first().contains(QLatin1Char('\t') + id + QLatin1Char('\t') + mainText(program->context(), 70)))
        << lines.first().toStdString();
    EXPECT_TRUE(lines.first().startsWith(QLatin1String("Error: ")));
    EXPECT_TRUE(lines.last().startsWith(QLatin1String("Notice: ") + mainText(program->context(), 66)));
}

// A pair that cannot be looked at (a catalogue that lost its accessories)
// ends the search, but what the pairs before it found stays in the message
// window under the heading, above which the failure stands.
TEST_F(Commands, DuplicateRecordsKeepsWhatItFoundBeforeAFailure)
{
    auto& cat = *program->state().CatalogDb;
    const QString beam = cat.scalar(QStringLiteral("SELECT Id FROM Beam")).toString();
    ASSERT_FALSE(beam.isEmpty());
    // A duplicate that the search meets before it gets to the accessories, so there is a finding
    // to lose when the search breaks off.
    cat.execute(QStringLiteral("INSERT INTO Frame (Id) VALUES (?)"), {beam});
    // After the rename a query on Accessories fails because there is no such table, which is the
    // failure that ends the search.
    cat.execute(QStringLiteral("ALTER TABLE Accessories RENAME TO Accessories_old"));
    QAction* command = program->window().menuAction(QStringLiteral("mnu_DR"));
    ASSERT_NE(command, nullptr);
    command->trigger();
    const QStringList lines = logged();  // newest first
    // Newest first, the three lines are the failure, the shared beam id and the heading that was
    // logged before the search began.
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("Error: Error mnu_DR_Click "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QLatin1Char('\t') + beam + QLatin1Char('\t') + mainText(program->context(), 67)))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("Notice: ") + mainText(program->context(), 66)))
        << lines[2].toStdString();
    EXPECT_FALSE(lines[2].contains(QLatin1String(" none")));
}

TEST_F(Commands, DatabaseKindAndFileChoice)
{
    // Only the bare kind word counts; the current marker carries a version.
    EXPECT_FALSE(c().Check_Right_DB(1));
    // The spaces around the word show that the comparison ignores them: the marker is accepted for
    // kind 4 and still turned down for kind 5.
    program->state().StoreDb->execute(QStringLiteral("UPDATE propertis SET Value = ? WHERE id = 1"), {QStringLiteral(" Sklad ")});
    EXPECT_TRUE(c().Check_Right_DB(4));
    EXPECT_FALSE(c().Check_Right_DB(5));

    // A configured file that exists: nothing asked.
    c().Check_DbS1111111111(2);
    EXPECT_TRUE(dialogs.calls.isEmpty());

    // A missing one: the choice is stored when the test accepts it.
    program->state().OffersDbPath = folder.filePath(QStringLiteral("gone.mdb"));
    dialogs.queueText(mdb("Glasses.mdb"));  // a database of another kind
    c().Check_DbS1111111111(2);
    // A refused choice must not replace the path, even though the old one points to a file that
    // does not exist.
    EXPECT_EQ(program->state().OffersDbPath, folder.filePath(QStringLiteral("gone.mdb")));
    EXPECT_EQ(messages(), QStringList{mainText(program->context(), 160) + mdb("Glasses.mdb")});
    dialogs.queueText(mdb("Offers.mdb"));
    c().Check_DbS1111111111(2);
    EXPECT_EQ(program->state().OffersDbPath, mdb("Offers.mdb"));
    EXPECT_EQ(setting(QString::fromLatin1(vx::database::kOffersDbKey)), mdb("Offers.mdb"));
    // Counted since the start of the test: the first file question, the refusal message and the
    // second file question.
    ASSERT_EQ(dialogs.calls.size(), 3);
    EXPECT_EQ(dialogs.calls.first().prompt, QLatin1String(" Select Offerts Database "));

    // An offers database chosen for the catalogue is refused as it is: its
    // own synchronisation (a missing table) does not run on it.
    const QString older = mdb("OlderOffers.mdb");
    // VACUUM INTO makes SQLite write a complete copy to a new file, so the table can be dropped
    // there without touching the program's own offers database.
    program->state().OffersDb->execute(QStringLiteral("VACUUM INTO ?"), {older});
    vx::db::Database::open(older)->execute(QStringLiteral("DROP TABLE AddCostsList"));
    // Taken after the table was dropped, so the test's own change is not mistaken for one made by
    // the command.
    const QStringList before = fileHashes(older);
    program->state().CatalogDbPath = folder.filePath(QStringLiteral("gone.mdb"));
    dialogs.calls.clear();
    dialogs.queueText(older);
    c().Check_DbS1111111111(1);
    EXPECT_EQ(messages(), QStringList{mainText(program->context(), 160) + older});
    EXPECT_EQ(fileHashes(older), before);
    EXPECT_EQ(program->state().CatalogDbPath, folder.filePath(QStringLiteral("gone.mdb")));

    // Cancel changes nothing.
    program->state().GlazingDbPath.clear();
    dialogs.queueCancel();
    c().Check_DbS1111111111(3);
    EXPECT_TRUE(program->state().GlazingDbPath.isEmpty());
}

TEST_F(Commands, WindowCommandsShowTheirWindowsInTheMdiArea)
{
    Main_form& w = program->window();
    for (const char* cmd : {"mnu_about", "mnu_Message", "mnu_Admin_ErrorLog", "mnuAdminRestore"})
        w.model().runMenuCommand(QLatin1String(cmd));
    for (const char* name : {"About_frm", "Debug_form", "ErrorLogForm", "Restore"}) {
        QWidget* child = program->childWindow(QLatin1String(name));
        ASSERT_NE(child, nullptr) << name;
        // A window inside the MDI area has a QMdiSubWindow as its parent. For another parent
        // qobject_cast gives null, which is not in the list, so a window shown on its own fails
        // here.
        EXPECT_TRUE(w.mdiArea()->subWindowList().contains(qobject_cast<QMdiSubWindow*>(child->parentWidget()))) << name;
    }
    // A single instance: the command again brings the same window.
    QWidget* about = program->childWindow(QStringLiteral("About_frm"));
    w.model().runMenuCommand(QStringLiteral("mnu_about"));
    // The pointers are compared, so a second window with the same name and look would not pass.
    EXPECT_EQ(program->childWindow(QStringLiteral("About_frm")), about);
}

// The real main window on the demo data, as a picture to look at.
TEST_F(Commands, MainWindowScreenshot)
{
    Main_form& w = program->window();
    w.resize(1100, 720);
    w.show();
    QApplication::processEvents();
    // A logged line opens the message window, as it does in use.
    program->log().LogMessage(QStringLiteral("Screenshot of the main window"), QString(), 5000, false);
    QApplication::processEvents();
    const QImage shot = w.grab().toImage();
    // grab() measures in device pixels and size() in logical ones, so the two agree at a device
    // pixel ratio of 1.
    EXPECT_EQ(shot.size(), w.size());

    QTemporaryDir tmp;
    // Names a folder in which the pictures are kept. When it is not set they go into the temporary
    // folder, which is deleted when the test ends.
    QString dir = qEnvironmentVariable("VX_KEEP_SHOTS");
    if (dir.isEmpty())
        dir = tmp.path();
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(QStringLiteral("main_window.png"));
    ASSERT_TRUE(shot.save(file));
    EXPECT_GT(QFileInfo(file).size(), 0);

    // An open menu: the commands that work, and the greyed ones that wait for their subsystems.
    QMenu* admin = w.findChild<QMenu*>(QStringLiteral("mnuStandart"));
    ASSERT_NE(admin, nullptr);
    // popup() returns at once, unlike exec(), which would wait for the menu to close and stall the
    // test.
    admin->popup(w.mapToGlobal(QPoint(380, 20)));
    QApplication::processEvents();
    EXPECT_TRUE(admin->grab().save(QDir(dir).filePath(QStringLiteral("admin_menu.png"))));
    admin->hide();

    // The menu bar carries the translated top-level menus, in order.
    QStringList titles;
    // remove() changes the string it works on, so it is given a copy. It takes out the ampersands
    // that mark the access keys.
    for (QAction* a : w.menuBar()->actions())
        titles << QString(a->text()).remove(QLatin1Char('&'));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Module"), QStringLiteral("Offert"), QStringLiteral("Reports"),
                                   QStringLiteral("Store"), QStringLiteral("Catalog"), QStringLiteral("Glass-pack"),
                                   QStringLiteral("Admin"), QStringLiteral("Window"), QStringLiteral("Help"),
                                   QStringLiteral("Exit")}));
}

// The event log's export lands in the reports folder; the user's switch
// decides whether it is also opened.
TEST_F(Commands, ExportedWorkbooksAreOpenedUnlessTheSwitchIsOff)
{
    Main_form& w = program->window();
    // Gives the event log at least one row, so the export has something to write.
    program->log().LogEvent(QStringLiteral("A row to export"));
    struct Case {
        const char* setting;
        int opened;
    } cases[] = {{"1", 1}, {"0", 0}};
    int before = 0;
    for (const Case& k : cases) {
        setSetting(QStringLiteral("Open office results"), QLatin1String(k.setting));
        // The list of opened files keeps growing, so the number before each export is noted and
        // the difference compared.
        before = int(opener.opened.size());
        w.model().runMenuCommand(QStringLiteral("mnu_Admin_ErrorLog"));
        auto* form = qobject_cast<vx::common::ErrorLogForm*>(program->childWindow(QStringLiteral("ErrorLogForm")));
        ASSERT_NE(form, nullptr);
        form->Gen_Comm()->click();
        EXPECT_EQ(int(opener.opened.size()) - before, k.opened) << k.setting << logged().join(u'\n').toStdString();
    }
    // The files are counted whether or not they were opened, so the export with the switch off has
    // to have written one too. Two files also mean that the second export did not overwrite the
    // first.
    EXPECT_GE(QDir(folder.filePath(QStringLiteral("Reports"))).entryList(QDir::Files).size(), 2);
}

// A translation reaches only the rows the language database ships: the
// event log's caption and column headers must be among them to follow the
// chosen language, as the language copy of the administration program fills
// existing rows and adds none.
TEST_F(Commands, TheEventLogsCaptionAndHeadersFollowTheChosenLanguage)
{
    // The running program is destroyed before its language database is edited. The start below
    // then picks up the edited rows together with the new language setting.
    program.reset();
    {
        auto lang = vx::db::Database::open(folder.filePath(QStringLiteral("Lang2017.mdb")));
        // The 7 rows are the window's caption and six column headers. The number pins down that
        // the shipped database holds them all, since the update fills existing rows and adds none.
        EXPECT_EQ(lang->execute(QStringLiteral("UPDATE Languages SET Bg = 'Журнал ' || En WHERE form_id = 'ErrorLogForm'")), 7);
    }
    setSetting(QStringLiteral("Lang"), QStringLiteral("1"));
    ASSERT_EQ(start(), StartOutcome::Loaded);
    program->window().model().runMenuCommand(QStringLiteral("mnu_Admin_ErrorLog"));
    auto* form = qobject_cast<vx::common::ErrorLogForm*>(program->childWindow(QStringLiteral("ErrorLogForm")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle().trimmed(), QStringLiteral("Журнал Error Log"));
    QStringList headers;
    for (int c = 0; c < form->DBGrid1()->columnCount(); ++c)
        headers << form->DBGrid1()->horizontalHeaderItem(c)->text().trimmed();
    // The first header stays N because it is not among the seven rows that were changed; the other
    // six carry the new text.
    EXPECT_EQ(headers, (QStringList{QStringLiteral("N"), QStringLiteral("Журнал Date"), QStringLiteral("Журнал Action"),
                                    QStringLiteral("Журнал Offer"), QStringLiteral("Журнал Module"),
                                    QStringLiteral("Журнал Object"), QStringLiteral("Журнал Message")}));
}

}  // namespace
