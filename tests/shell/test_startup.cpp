// The start-up against a temporary program folder: first start on the demo
// data, the refusals, database paths that name nothing or the wrong thing,
// and a damaged work database.

#include "program_fixture.h"

#include "common/language_texts.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "shell/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <algorithm>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

// Starts run against a temporary folder with recorded message boxes and a fake system, so a test
// can read what was asked, what was logged and which programs were to be launched.
class Startup : public ProgramFixture {
protected:
    // Points the four shared databases back at the program folder's own files. The table tests
    // call it so that a path set by one case does not carry over into the next.
    void resetDatabasePaths() const
    {
        setSetting(QString::fromLatin1(vx::database::kCatalogDbKey), mdb("Vexlan.mdb"));
        setSetting(QString::fromLatin1(vx::database::kOffersDbKey), mdb("Offers.mdb"));
        setSetting(QString::fromLatin1(vx::database::kGlazingDbKey), mdb("Glasses.mdb"));
        setSetting(QString::fromLatin1(vx::database::kStoreDbKey), mdb("Stock.mdb"));
    }
};

TEST_F(Startup, FirstStartCreatesTheFolderAndOpensOnTheDemoData)
{
    ASSERT_EQ(start(), StartOutcome::Loaded);
    auto& st = program->state();
    // A sample of what the folder must hold after the start: the program's own databases, the
    // shared ones under Mdb and the document templates under Config.
    for (const char* f : {"Zova2017.mdb", "Lang2017.mdb", "Config.mdb", "Mdb/Vexlan.mdb", "Mdb/Offers.mdb",
                          "Mdb/Glasses.mdb", "Mdb/Stock.mdb", "Config/Reports.xlsx", "Config/Reports.ods",
                          "Config/Offers.docx", "Config/SchemeEnd.odt"})
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(QLatin1String(f)))) << f;
    EXPECT_TRUE(st.WorkDb && st.LangDb && st.ConfigDb && st.CatalogDb && st.OffersDb && st.GlazingDb && st.StoreDb);
    EXPECT_TRUE(st.OptionsRs && st.ErrorLogRs && st.WorkRs && st.WorkRs4 && st.NomenRs && st.SubstitutionRs);
    // Creating the missing files belongs to a normal first start, so nothing may be logged as an
    // error.
    EXPECT_TRUE(logged().isEmpty()) << logged().join(u'\n').toStdString();
    // The list records the programs the start launches. Empty means that it did not hand over to
    // the administration program.
    EXPECT_TRUE(system.started.isEmpty());

    EXPECT_EQ(setting(QStringLiteral("Program started")), QLatin1String("1"));
    EXPECT_EQ(setting(QStringLiteral("LastUsedVexlan")), QLatin1String("vexlan2017"));
    EXPECT_EQ(setting(QStringLiteral("App path2017")), QDir::toNativeSeparators(folder.path()));
    EXPECT_EQ(setting(QStringLiteral("MdbPath2017")), QDir::toNativeSeparators(folder.path()));
    EXPECT_EQ(setting(QStringLiteral("MsgWorkProg")), QLatin1String("The program is already running."));
    // The stamp is written as year, month, day, hour, minute and second without separators, which
    // gives 4 + 5 × 2 = 14 characters.
    EXPECT_EQ(setting(QStringLiteral("DateFirstStart")).size(), 14);
    EXPECT_EQ(st.DateFirstStart, setting(QStringLiteral("DateFirstStart")));
    // No module comes back from a fresh work database.
    EXPECT_EQ(st.CurOfferId, 0);
    EXPECT_EQ(st.CurModulId, 0);

    Main_form& w = program->window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vexlan® 2017"));
    EXPECT_EQ(w.model().menu().item(QStringLiteral("mnu_modul"))->caption, QLatin1String("Module"));
    EXPECT_EQ(w.model().menu().item(QStringLiteral("mnu_Modul_print1"))->caption, QLatin1String("Scheme"));
    EXPECT_TRUE(w.model().menu().item(QStringLiteral("mnu_Admin_MachineOperations"))->visible);
    EXPECT_EQ(w.model().statusBar1().panel(1).text, QLatin1String("Offer 0 "));
    EXPECT_EQ(w.model().statusBar1().panel(2).text, QLatin1String("Module 0 "));
    EXPECT_EQ(w.model().statusBarTop().panel(4).toolTip, QLatin1String("Zoom in"));

    // The first start offered the settings restore; with no backup it went away again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* restore = program->childWindow(QStringLiteral("Restore"));
    // Either outcome is accepted, a window that has been deleted or one that is merely hidden.
    EXPECT_TRUE(!restore || !restore->isVisible());
}

TEST_F(Startup, SecondStartFindsTheStampAndShowsNoRestoreWindow)
{
    prepareFolder();
    // The stored stamp is what marks this as a later start. It must come through unchanged, as the
    // last check shows.
    setSetting(QStringLiteral("DateFirstStart"), QStringLiteral("20250101120000"));
    // A backup exists, yet a later start does not offer it.
    folder.writeFile(QStringLiteral("Util/duVx11_20250101120000.txt"), "[Vexlan2k\\Status]\r\nLang=0\r\n");
    ASSERT_EQ(start(), StartOutcome::Loaded);
    EXPECT_EQ(program->childWindow(QStringLiteral("Restore")), nullptr);
    EXPECT_EQ(program->state().DateFirstStart, QLatin1String("20250101120000"));
}

// The first start is the one that finds no stamp: a restart within the same
// second (by the program's clock) does not offer the restore again.
TEST_F(Startup, ARestartWithinTheSameSecondIsNoFirstStart)
{
    prepareFolder();
    folder.writeFile(QStringLiteral("Util/duVx11_20240101120000.txt"), "[Vexlan2k\\Status]\r\nLang=0\r\n");
    const QDateTime pinned(QDate(2026, 1, 2), QTime(3, 4, 5));
    // The clock has to be replaced between making the program and starting it, because the start
    // reads it for the stamp.
    make().state().clock = [pinned] { return pinned; };
    ASSERT_EQ(program->start(), StartOutcome::Loaded);
    // 2 January 2026, 03:04:05 becomes 20260102030405.
    EXPECT_EQ(program->state().DateFirstStart, QLatin1String("20260102030405"));
    EXPECT_EQ(setting(QStringLiteral("DateFirstStart")), QLatin1String("20260102030405"));
    // The window is here the first time because no stamp was stored and a backup exists. Without
    // this check its absence after the restart would prove nothing.
    ASSERT_NE(program->childWindow(QStringLiteral("Restore")), nullptr);
    program->exitProgram(false);

    // A new program brings a new state, so the clock is pinned again. Stamp and clock are now
    // equal, and a start that recognised the first run by that equality would wrongly offer the
    // restore.
    make().state().clock = [pinned] { return pinned; };
    ASSERT_EQ(program->start(), StartOutcome::Loaded);
    EXPECT_EQ(program->childWindow(QStringLiteral("Restore")), nullptr);
    EXPECT_EQ(program->state().DateFirstStart, QLatin1String("20260102030405"));
}

TEST_F(Startup, FirstStartWithABackupKeepsTheRestoreWindowOpen)
{
    prepareFolder();
    folder.writeFile(QStringLiteral("Util/duVx11_20240101120000.txt"), "[Vexlan2k\\Status]\r\nLang=0\r\n");
    ASSERT_EQ(start(), StartOutcome::Loaded);
    QWidget* restore = program->childWindow(QStringLiteral("Restore"));
    ASSERT_NE(restore, nullptr);
    // The main window is not shown in this test, so isVisible would be false for anything inside
    // it. isVisibleTo asks whether the subwindow would be seen once the window area is. The parent
    // of the form is that subwindow.
    EXPECT_TRUE(restore->parentWidget()->isVisibleTo(program->window().mdiArea()));
}

// At a first start with a backup the restore window has the keyboard, on the
// backup it lists: the information window the start also opens does not
// take it, and Enter asks about that backup.
TEST_F(Startup, FirstStartWithABackupGivesTheRestoreWindowTheKeyboard)
{
    prepareFolder();
    folder.writeFile(QStringLiteral("Util/duVx11_20240101120000.txt"), "Lang=0\r\n\r\n\r\n[Config]\r\n");
    ASSERT_EQ(start(), StartOutcome::Loaded);
    // Qt reports a focus widget only for an active window, so the main window is shown, made
    // active and given its events before the focus is read.
    program->window().show();
    QApplication::setActiveWindow(&program->window());
    QCoreApplication::processEvents();
    QWidget* restore = program->childWindow(QStringLiteral("Restore"));
    ASSERT_NE(restore, nullptr);
    // The information window has to be open too, or there would be no rival for the keyboard.
    ASSERT_NE(program->childWindow(QStringLiteral("InfoForm")), nullptr);
    EXPECT_EQ(program->window().mdiArea()->activeSubWindow(), restore->parentWidget());
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->objectName(), QStringLiteral("TreeView1"));
    // The object name alone could belong to a tree in another window, so the widget must also lie
    // inside the restore window.
    EXPECT_TRUE(restore->isAncestorOf(keyboard));
    dialogs.calls.clear();
    // The answer is queued before the key is sent, because the question comes up while the event
    // is being handled. No leaves the settings as they are and the program running.
    dialogs.queueMsgBox(vx::ui::vbNo);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(keyboard, &press);
    // Press and release are both sent, so it does not matter to the test which of them the tree
    // reacts to.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(keyboard, &release);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages().size(), 1);
    // The prompt goes on after the text, so only its beginning is compared.
    EXPECT_TRUE(messages().first().startsWith(vx::common::LangText(program->state(), QStringLiteral("Restore"), 3)))
        << messages().first().toStdString();
    EXPECT_FALSE(program->ended());
}

TEST_F(Startup, ASecondInstanceIsRefusedWithoutWritingAnySetting)
{
    prepareFolder();
    // The settings look as a running first instance leaves them.
    setSetting(QStringLiteral("Program started"), QStringLiteral("1"));
    // Hashes over the whole folder catch a changed setting as well as a created or touched
    // database.
    const QStringList before = fileHashes(folder.path());
    system.previousInstance = true;

    EXPECT_EQ(start(), StartOutcome::SecondInstance);
    // The built-in English text appears here. Once MsgWorkProg is stored, the second half of the
    // test expects that text in its place.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Program working!")});
    EXPECT_EQ(fileHashes(folder.path()), before);  // settings file and databases alike
    EXPECT_FALSE(program->state().WorkDb);

    // The text stored by the running instance is the one shown.
    setSetting(QStringLiteral("MsgWorkProg"), QStringLiteral("Already open"));
    // The recorded calls add up over starts, so they are cleared to leave one message to compare.
    dialogs.calls.clear();
    EXPECT_EQ(start(), StartOutcome::SecondInstance);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Already open")});
}

TEST(StartupCommandLine, OnlyASeparateOneMeansStartedByTheAdministrationProgram)
{
    // The argument 1 must stand by itself between spaces. "10 1" counts because of its second
    // part, while "11", "1x" and "10" merely contain the digit.
    const struct {
        const char* line;
        bool byAdmin;
    } cases[] = {
        {"1", true}, {"0 1", true}, {"10 1", true}, {"x 1 y", true}, {"", false}, {"11", false}, {"1x", false}, {"10", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainStartup::startedByAdmin(QLatin1String(c.line)), c.byAdmin) << c.line;
}

TEST_F(Startup, TheRunningAdministrationProgramRefusesTheStartUnlessItStartedUs)
{
    prepareFolder();
    // The start asks about the program named in this setting. Without it the question is not put
    // to the system at all, as the next test shows.
    setSetting(QStringLiteral("LastUsedAdmin"), QStringLiteral("ostrel2017"));
    system.adminRunning = true;

    EXPECT_EQ(start(), StartOutcome::AdminRunning);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Close Admin!")});
    // The question names both the folder and the program, and it is asked once.
    EXPECT_EQ(system.runningAsked, QStringList{folder.path() + QStringLiteral("|ostrel2017")});
    EXPECT_FALSE(program->state().WorkDb);

    dialogs.calls.clear();
    // The administration program still counts as running, yet the argument 1 lets the start
    // through without a message.
    EXPECT_EQ(start(QStringLiteral("1")), StartOutcome::Loaded);
    EXPECT_TRUE(messages().isEmpty());
}

// The system would answer that the administration program is running. With no name stored it is
// not asked, so the start loads.
TEST_F(Startup, WithoutAStoredAdministrationProgramNothingIsAsked)
{
    prepareFolder();
    system.adminRunning = true;
    EXPECT_EQ(start(), StartOutcome::Loaded);
    EXPECT_TRUE(system.runningAsked.isEmpty());
}

// Each case breaks one of the four database settings and expects the same ending: NotConfigured,
// the administration program launched and, except for the catalogue, a message with the text of
// that database.
TEST_F(Startup, ADatabaseThatIsNotThereHandsOverToTheAdministrationProgram)
{
    const struct {
        const char* key;
        const char* value;  // relative to the program folder; "" = empty setting
        int message;        // 0: none
        const char* gone;   // the program folder's own file of the database, moved away
    } cases[] = {
        {vx::database::kCatalogDbKey, "", 0, "Mdb/Vexlan.mdb"},
        {vx::database::kCatalogDbKey, "Mdb/Nothing.mdb", 0, ""},
        {vx::database::kOffersDbKey, "Mdb/Nothing.mdb", 79, ""},
        {vx::database::kGlazingDbKey, "Mdb", 80, ""},  // a folder is no database file
        {vx::database::kStoreDbKey, "", 81, "Mdb/Stock.mdb"},
    };
    prepareFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        resetDatabasePaths();
        // The first character tells whether the case has a value. An empty one is stored as an
        // empty setting and not as the path of the folder.
        const QString value = *c.value ? folder.filePath(QLatin1String(c.value)) : QString();
        setSetting(QLatin1String(c.key), value);
        // An empty setting takes the folder's own file when there is one.
        const QString gone = *c.gone ? folder.filePath(QLatin1String(c.gone)) : QString();
        // With its own file still in the folder an empty setting would be filled from it and the
        // start would succeed, so the file is moved away for this case.
        if (!gone.isEmpty()) {
            ASSERT_TRUE(QFile::rename(gone, gone + QStringLiteral(".away")));
        }
        system.started.clear();
        dialogs.calls.clear();

        EXPECT_EQ(start(), StartOutcome::NotConfigured);
        // Put back before the remaining checks, so that the next case finds a complete folder
        // whatever they report.
        if (!gone.isEmpty()) {
            ASSERT_TRUE(QFile::rename(gone + QStringLiteral(".away"), gone));
        }
        EXPECT_EQ(system.started, QStringList{adminStart("10 1")});
        // A configured file that is gone is named after the text.
        if (c.message) {
            // For the offers case this gives text 79, a line break and the path of Nothing.mdb.
            // For the empty stock setting it is text 81 alone, since there is no path to name.
            QString expected = mainText(program->context(), c.message);
            if (!value.isEmpty())
                expected += QStringLiteral("\r\n") + value;
            EXPECT_EQ(messages(), QStringList{expected});
        }
        else
            EXPECT_TRUE(messages().isEmpty());
        // Makes sure the numbered texts are really loaded. If they were empty, an empty message
        // box would match the expectation.
        EXPECT_FALSE(mainText(program->context(), 79).isEmpty());
        // SQLite by default creates a file that it is told to open and does not find. A mistyped
        // path must not leave a new, empty database there.
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Mdb/Nothing.mdb"))));
        // A start that did not complete must not leave the mark of a running program.
        EXPECT_NE(setting(QStringLiteral("Program started")), QLatin1String("1"));
    }
}

// Here the file exists but cannot serve in its place. The start ends as Refused, gives the reason
// with the file name, launches the administration program and leaves the file and its surroundings
// as they were.
TEST_F(Startup, ADatabaseOfAnotherKindOrADamagedOneIsRefusedAndChangesNothing)
{
    prepareFolder();
    folder.writeFile(QStringLiteral("Mdb/Notes.mdb"), "These are notes, not a database.\r\n");
    // A SQLite file begins with this text and a zero byte, 16 bytes together. The zero is added
    // separately because building the array from the literal stops before it. The 4000 bytes that
    // follow are no database, so a look at the beginning alone would accept the file.
    QByteArray damaged("SQLite format 3");
    damaged.append('\0');
    damaged.append(QByteArray(4000, '\x5a'));
    folder.writeFile(QStringLiteral("Mdb/Damaged.mdb"), damaged);
    // An offers database that its own synchronisation would still change.
    ASSERT_TRUE(QFile::copy(mdb("Offers.mdb"), mdb("OlderOffers.mdb")));
    // Without this table the file is one that the offers synchronisation would complete. If the
    // kind were checked after the synchronising, the hash of the file would change.
    vx::db::Database::open(mdb("OlderOffers.mdb"))->execute(QStringLiteral("DROP TABLE AddCostsList"));

    const struct {
        const char* key;
        const char* file;
    } cases[] = {
        {vx::database::kCatalogDbKey, "Mdb/Offers.mdb"},  // a real database of another kind
        {vx::database::kStoreDbKey, "Mdb/OlderOffers.mdb"},
        {vx::database::kCatalogDbKey, "Mdb/Notes.mdb"},
        {vx::database::kGlazingDbKey, "Mdb/Damaged.mdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        resetDatabasePaths();
        setSetting(QLatin1String(c.key), folder.filePath(QLatin1String(c.file)));
        const QString bad = folder.filePath(QLatin1String(c.file));
        const QStringList before = fileHashes(bad);
        // The file names are listed before the start, so that new ones can be told from those
        // already there.
        const QStringList files = QDir(folder.filePath(QStringLiteral("Mdb"))).entryList(QDir::Files);
        system.started.clear();
        dialogs.calls.clear();

        EXPECT_EQ(start(), StartOutcome::Refused);
        EXPECT_EQ(messages().size(), 1);  // the reason, in a message box
        // value(0) gives an empty string when there is no message, so a failed count above does
        // not turn into an access beyond the list.
        EXPECT_TRUE(messages().value(0).contains(QFileInfo(c.file).fileName())) << messages().value(0).toStdString();
        EXPECT_EQ(system.started, QStringList{adminStart("10 1")});
        EXPECT_EQ(fileHashes(bad), before);
        // No backup copy, journal or other file was made beside it.
        const QStringList now = QDir(folder.filePath(QStringLiteral("Mdb"))).entryList(QDir::Files);
        // A new file passes as long as its name does not begin with that of the refused one: a
        // journal beside Vexlan.mdb is allowed, while anything new beginning with "Damaged" fails
        // the case of Damaged.mdb.
        for (const QString& f : now)
            EXPECT_TRUE(files.contains(f) || !f.startsWith(QFileInfo(c.file).completeBaseName())) << f.toStdString();
    }
}

// The databases are of the right kind but of the wrong version, one on either side of the current
// one. The start is Refused as with a wrong file, but no administration program is launched.
TEST_F(Startup, ADatabaseOfItsPlaceRefusedForItsVersionEndsWithoutTheAdministrationProgram)
{
    prepareFolder();
    const struct {
        const char* file;
        const char* version;
        int answer;  // to the upgrade question; 0: none asked
    } cases[] = {
        {"Vexlan.mdb", "18", 0},           // newer than this program
        {"Stock.mdb", "16", vx::ui::vbNo},  // older, and the user declines the upgrade
    };
    // Writes the version into the row that holds it. The handle is local, so it is released before
    // the start opens the same file.
    auto setVersion = [this](const char* file, const QString& version) {
        auto db = vx::db::Database::open(mdb(file));
        db->execute(QStringLiteral("UPDATE Propertis SET Value = ? WHERE id = 2"), {version});
    };
    // The database files themselves, and no new one (such as a backup copy) beside them.
    auto databases = [this] {
        QStringList out;
        for (const QString& f : QDir(folder.filePath(QStringLiteral("Mdb"))).entryList({QStringLiteral("*.mdb")}, QDir::Files))
            out << fileHashes(folder.filePath(QStringLiteral("Mdb/") + f));
        return out;
    };
    resetDatabasePaths();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        setVersion(c.file, QLatin1String(c.version));
        const QStringList before = databases();
        system.started.clear();
        dialogs.calls.clear();
        if (c.answer)
            dialogs.queueMsgBox(c.answer);

        EXPECT_EQ(start(), StartOutcome::Refused);
        EXPECT_EQ(messages().size(), 1);  // the test's own message or question
        EXPECT_TRUE(system.started.isEmpty()) << system.started.join(u'\n').toStdString();
        // The program goes before the comparison, because closing its databases may still write to
        // the files.
        program.reset();  // its databases closed, the folder is compared as it stays
        EXPECT_EQ(databases(), before);  // no upgrade, no backup copy
        EXPECT_NE(setting(QStringLiteral("Program started")), QLatin1String("1"));
        // Each case has to meet one wrong version only, so the current one is put back before the
        // next database is changed.
        setVersion(c.file, QString::number(vx::database::kCurrentVersion));
    }
}

// A sound database whose additional-cost table differs only in letter case:
// the creator of the table fails on the name and says so in its own words,
// and the start goes on with the table as it is. The file is not damaged.
TEST_F(Startup, AnAdditionalCostTableInOtherLetterCaseIsToldAndTheStartGoesOn)
{
    const struct {
        const char* file;  // relative to the program folder
        const char* table;
        const char* told;
    } cases[] = {
        {"Config.mdb", "AddCosts1", "Error   UpdateCreateAddCosts Table 'AddCosts1' already exists."},
        {"Mdb/Offers.mdb", "AddCostsList", "Error   UpdateCreateAddCostsList Table 'AddCostsList' already exists."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The previous program may still hold the databases, so it goes before the folder is
        // prepared again.
        program.reset();
        prepareFolder();
        const QString path = folder.filePath(QLatin1String(c.file));
        const QString table = QLatin1String(c.table);
        // Removes the altered file and has the folder prepared with a new one, even when an
        // assertion leaves the pass early. The database handle opened at the end of the pass is
        // declared later and therefore destroyed first, so it no longer holds the file when the
        // guard removes it.
        const auto restore = qScopeGuard([&] {
            QFile::remove(path);
            prepareFolder();
        });
        {
            auto db = vx::db::Database::open(path);
            // SQLite compares table names without regard to letter case and would refuse a direct
            // rename from AddCosts1 to addcosts1 as a name already taken. The detour over a third
            // name avoids that.
            db->execute(QStringLiteral("ALTER TABLE %1 RENAME TO renamed_table").arg(table));
            db->execute(QStringLiteral("ALTER TABLE renamed_table RENAME TO %1").arg(table.toLower()));
            // A row of its own marks this table, so a dropped and newly created one would be
            // recognised.
            db->execute(QStringLiteral("INSERT INTO %1 (id, name) VALUES ('AC-7', 'Transport 2,5')").arg(table.toLower()));
        }
        dialogs.calls.clear();

        ASSERT_EQ(start(), StartOutcome::Loaded);
        // The creator's own words are the only box. A file taken for damaged would bring a
        // different message or ask a question.
        EXPECT_EQ(boxes(), QStringList{QLatin1String(c.told)});
        EXPECT_TRUE(program->state().ConfigDb && program->state().OffersDb);
        program.reset();
        // The table keeps its name and its row.
        auto db = vx::db::Database::open(path);
        // The comparison in the schema table does respect letter case, so finding the lower-case
        // name proves that the table was not renamed.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?"),
                             {table.toLower()}).toString(), table.toLower());
        // The name is written in its usual letter case here, and SQLite still finds the table.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT name FROM %1 WHERE id = 'AC-7'").arg(table)).toString(),
                  QStringLiteral("Transport 2,5"));
    }
}

// Another database in the place of Config.mdb would take the additional-cost
// table and be read for the installation's currencies and price schemes: it
// is refused by name, and left exactly as it is.
TEST_F(Startup, AConfigurationDatabaseOfAnotherKindIsRefusedAndChangesNothing)
{
    // Real, sound databases, so it is their kind and not any damage that has to be recognised.
    const char* others[] = {"Mdb/Stock.mdb", "Mdb/Offers.mdb", "Zova2017.mdb"};
    for (const char* other : others) {
        SCOPED_TRACE(other);
        program.reset();
        const QString config = folder.filePath(QStringLiteral("Config.mdb"));
        QFile::remove(config);
        prepareFolder();
        // Preparing the folder must have created a configuration file, and it has to go first
        // because QFile::copy does not overwrite an existing one.
        ASSERT_TRUE(QFile::remove(config));
        ASSERT_TRUE(QFile::copy(folder.filePath(QLatin1String(other)), config));
        const QStringList before = fileHashes(config);
        dialogs.calls.clear();

        EXPECT_EQ(start(), StartOutcome::FolderUnusable);
        ASSERT_EQ(boxes().size(), 1) << boxes().join(u'\n').toStdString();
        EXPECT_TRUE(boxes().first().contains(QDir::toNativeSeparators(config) + QStringLiteral(" is no configuration database")))
            << boxes().first().toStdString();
        EXPECT_FALSE(program->state().ConfigDb);
        // Closes whatever the start left open, so the hash is taken of the file as it finally
        // stays.
        program.reset();
        EXPECT_EQ(fileHashes(config), before);
        // Takes the wrong database away, so the next pass and its preparation begin without it.
        QFile::remove(config);
    }
}

TEST_F(Startup, ADamagedWorkDatabaseIsSetAsideAndReplacedAfterYes)
{
    prepareFolder();
    const QByteArray junk(5000, '\x33');
    folder.writeFile(QStringLiteral("Zova2017.mdb"), junk);
    // The question comes up during the start, so its answer must be waiting beforehand.
    dialogs.queueMsgBox(vx::ui::vbYes);

    ASSERT_EQ(start(), StartOutcome::Loaded);
    // The underscore in the pattern keeps the new Zova2017.mdb out, so what is found is the copy
    // set aside.
    const QStringList aside = QDir(folder.path()).entryList({QStringLiteral("Zova2017_*.mdb")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(folder.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The damaged file is kept byte for byte, in case something can still be recovered from it.
    EXPECT_EQ(kept.readAll(), junk);
    ASSERT_TRUE(program->state().WorkDb);
    // The replacement is a complete work database with its tables and not just an empty file.
    EXPECT_TRUE(program->state().WorkDb->tableExists(QStringLiteral("Working_table")));
    EXPECT_TRUE(program->state().ErrorLogRs);
}

TEST_F(Startup, ADamagedWorkDatabaseTheUserKeepsIsLeftExactlyAsItIs)
{
    // Damage that stops the file from opening, and a file that opens but
    // lacks a table every module needs.
    const struct {
        const char* name;
        // A name here gives a file that SQLite opens without complaint, so the fault shows only
        // when the tables are checked.
        const char* dropTable;  // null: the file is junk
    } cases[] = {{"junk", nullptr}, {"without Offerta_propertis", "Offerta_propertis"}, {"without Kits", "Kits"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program.reset();
        dialogs.calls.clear();
        // The pattern also covers side files such as a write-ahead log and copies set aside, so
        // nothing of one case remains for the next. The program was released first because it may
        // hold them open.
        for (const QString& name : QDir(folder.path()).entryList({QStringLiteral("Zova2017*")}, QDir::Files))
            QFile::remove(folder.filePath(name));
        prepareFolder();
        const QString work = folder.filePath(QStringLiteral("Zova2017.mdb"));
        if (c.dropTable) {
            auto db = vx::db::Database::open(work);
            db->execute(QStringLiteral("DROP TABLE ") + QLatin1String(c.dropTable));
        } else {
            folder.writeFile(QStringLiteral("Zova2017.mdb"), QByteArray(5000, '\x33'));
        }
        // Read after the block above has closed its handle, so the comparison starts from the
        // finished file.
        QByteArray before;
        {
            QFile f(work);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            before = f.readAll();
        }
        dialogs.queueMsgBox(vx::ui::vbNo);

        // Nothing works without a work database: the start ends at one box
        // that names it.
        EXPECT_EQ(start(), StartOutcome::FolderUnusable);
        program.reset();
        QFile f(work);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);  // no repair or compaction behind the user's back
        // After No there must be no copy set aside either.
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("Zova2017_*")}, QDir::Files).isEmpty());
        QStringList boxes;
        // The low four bits of the button value name the set of buttons, the higher ones the icon.
        // A critical box with just OK has 16, and 16 & 0x0F is 0, so it counts; a Yes/No question
        // has 4 and is left out.
        for (const auto& call : dialogs.calls)
            if (call.kind == QLatin1String("msgBox") && (call.buttons & 0x0F) == vx::ui::vbOKOnly)
                boxes << call.prompt;
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
        EXPECT_TRUE(boxes.first().contains(QDir::toNativeSeparators(work)));
    }
}

TEST_F(Startup, AFailingStepIsLoggedAndTheStartGoesOn)
{
    // A language database that opens but holds no texts: the step that
    // reads them fails, and the start goes on without them.
    prepareFolder();
    const QString lang = folder.filePath(QStringLiteral("Lang2017.mdb"));
    QFile::remove(lang);
    // An empty store database takes the place of the language file. It opens without an error, so
    // the failure comes at the step that reads the texts and not at the opening.
    vx::database::createEmptyDatabase(vx::database::DbKind::Store, lang);
    ASSERT_EQ(start(), StartOutcome::Loaded);
    EXPECT_TRUE(program->state().LangDb);
    EXPECT_FALSE(program->state().LangTexts);
    EXPECT_TRUE(program->state().WorkDb && program->state().CatalogDb && program->state().StoreDb);
    const QStringList lines = logged();
    // The log line has to name the step that failed, which is how a maintainer finds it.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const QString& l) { return l.contains(QLatin1String(" - LangRs")); }))
        << lines.join(u'\n').toStdString();
    // The menus keep their design captions rather than going blank.
    EXPECT_EQ(program->window().model().menu().item(QStringLiteral("mnu_Modul_print1"))->caption, QLatin1String("Export Scheme"));
}

// The start calls its hooks at fixed points. Each one here notes its name, and three also check
// which databases or recordsets are open by then, so moving a step too early or too late fails the
// test.
TEST_F(Startup, LaterSubsystemsStepsRunInTheirPlace)
{
    prepareFolder();
    // Mode 0 archives automatically, so the store check is expected in the order below. The offers
    // mode is not set here, and its check must not run.
    setSetting(QStringLiteral("Arhive Store Documents"), QStringLiteral("0"));
    QStringList order;
    // The hooks belong to the program just made and have to be in place before start().
    auto& h = make().startupHooks();
    // Builds a hook that only notes its name. The name is copied into it because the hook runs
    // long after this call has returned, while the list is shared by reference.
    auto rec = [&order](const char* name) { return [&order, name] { order << QLatin1String(name); }; };
    h.Modul_Propertis_New = [&] {
        // The language texts are open by now; the shared databases are not.
        EXPECT_TRUE(program->state().LangTexts);
        EXPECT_FALSE(program->state().CatalogDb);
        order << QStringLiteral("Modul_Propertis_New");
    };
    h.restoreOptionsPanel = [&] {
        EXPECT_TRUE(program->state().StoreDb);
        order << QStringLiteral("restoreOptionsPanel");
    };
    h.placeToolsPalette = rec("placeToolsPalette");
    h.Modul_propertis_Recovery_load = [&] {
        EXPECT_TRUE(program->state().WorkRs);
        order << QStringLiteral("Modul_propertis_Recovery_load");
    };
    h.Check_for_Offer_Archive = rec("Check_for_Offer_Archive");
    h.Check_for_Store_Archive = rec("Check_for_Store_Archive");
    h.showInfoForm = rec("showInfoForm");
    h.Uniform_if_color_in_hardware = rec("Uniform_if_color_in_hardware");

    ASSERT_EQ(program->start(), StartOutcome::Loaded);
    EXPECT_EQ(order, (QStringList{QStringLiteral("Modul_Propertis_New"), QStringLiteral("Check_for_Store_Archive"),
                                  QStringLiteral("restoreOptionsPanel"), QStringLiteral("placeToolsPalette"),
                                  QStringLiteral("Modul_propertis_Recovery_load"), QStringLiteral("showInfoForm"),
                                  QStringLiteral("Uniform_if_color_in_hardware")}));
    // The menu mark is set by the start itself, as the hook here does nothing but record its call.
    EXPECT_TRUE(program->window().model().menu().item(QStringLiteral("mnuWindowInfo"))->checked);
}

// Every case spoils one archive setting and starts twice: with the bad value no archive check may
// run and the log must say so, with the good one the check of that kind runs once.
TEST_F(Startup, AnArchiveCountThatCannotBeReadRunsNoArchive)
{
    const struct {
        const char* modeKey;
        const char* badKey;
        const char* badValue;   // too large for its whole number, or no number
        const char* goodValue;
        // Tells which of the two counters the second start has to raise.
        bool offers;
    } cases[] = {
        {"Arhive Offers", "Maximum count Offers", "99999", "20", true},
        {"Arhive Store Documents", "Minimum count Store Documents", "99999", "20", false},
        // Read as 0, a minimum count would archive every offer or document away.
        {"Arhive Offers", "Minimum count Offers", "abc", "1,0", true},
        {"Arhive Store Documents", "Minimum count Store Documents", "x1", "1.0", false},
        // Read as 0, a mode would archive automatically.
        {"Arhive Offers", "Arhive Offers", "none", "0", true},
        {"Arhive Store Documents", "Arhive Store Documents", "off", "0", false},
    };
    prepareFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.badKey) + " = " + c.badValue);
        // Both modes are first set to 2, so that a case switches on its own kind alone and the
        // other kind stays quiet.
        for (const char* key : {"Arhive Offers", "Arhive Store Documents"})
            setSetting(QLatin1String(key), QStringLiteral("2"));
        // The order of these two writes matters. In the last two cases both keys are the same, so
        // the bad text replaces the 0 and the mode itself becomes unreadable.
        setSetting(QLatin1String(c.modeKey), QStringLiteral("0"));  // archive automatically
        setSetting(QLatin1String(c.badKey), QLatin1String(c.badValue));
        int offerChecks = 0, storeChecks = 0;
        auto& h = make().startupHooks();
        h.Check_for_Offer_Archive = [&] { ++offerChecks; };
        h.Check_for_Store_Archive = [&] { ++storeChecks; };

        ASSERT_EQ(program->start(), StartOutcome::Loaded);
        // Counts left at 0 would archive every offer or document away.
        EXPECT_EQ(offerChecks + storeChecks, 0);
        ASSERT_FALSE(logged().isEmpty());
        EXPECT_TRUE(logged().join(u'\n').contains(QLatin1String("Error Loading No: "))) << logged().join(u'\n').toStdString();

        // Read as they should be, the same settings run the check.
        setSetting(QLatin1String(c.badKey), QLatin1String(c.goodValue));
        auto& again = make().startupHooks();
        again.Check_for_Offer_Archive = [&] { ++offerChecks; };
        again.Check_for_Store_Archive = [&] { ++storeChecks; };
        ASSERT_EQ(program->start(), StartOutcome::Loaded);
        // The counters are not reset between the two starts. The first added nothing, so a 1 comes
        // from the second alone.
        EXPECT_EQ(c.offers ? offerChecks : storeChecks, 1);
        // Leaves a readable number behind, so this setting cannot cause the log entry that the
        // next case looks for.
        setSetting(QLatin1String(c.badKey), QStringLiteral("1"));
    }
}

// Unusual but readable values are brought into their range: 2 for InfoForm_Show is written back as
// 0 and leaves the menu unmarked, and "1,0" is read as archive mode 1.
TEST_F(Startup, SettingsOfTheStartAreReadAsTheirRulesSay)
{
    prepareFolder();
    setSetting(QStringLiteral("AssemblyLine"), QStringLiteral("2"));
    setSetting(QStringLiteral("InfoForm_Show"), QStringLiteral("2"));
    setSetting(QStringLiteral("Arhive Offers"), QStringLiteral("1,0"));
    ASSERT_EQ(start(), StartOutcome::Loaded);
    const MainMenuModel& menu = program->window().model().menu();
    EXPECT_TRUE(menu.item(QStringLiteral("MnuModulDrawOperations"))->enabled);
    EXPECT_TRUE(menu.item(QStringLiteral("mnuModuleLoadOperations"))->enabled);
    EXPECT_EQ(setting(QStringLiteral("InfoForm_Show")), QLatin1String("0"));
    EXPECT_FALSE(menu.item(QStringLiteral("mnuWindowInfo"))->checked);
    EXPECT_EQ(program->state().Archive.ArchiveOffersMode, 1);
    // This setting was not given, so the start fills in the Archive folder below the program
    // folder and stores it.
    EXPECT_EQ(setting(QStringLiteral("Archive Path")), QDir::toNativeSeparators(folder.filePath(QStringLiteral("Archive"))));
}

// A number setting that holds a text which is no number keeps its rule's
// value, and the start says so instead of going on without a word.
TEST_F(Startup, AnOptionThatIsNoNumberIsLoggedAndKeepsItsRulesValue)
{
    prepareFolder();
    // The settings mix two kinds: "Libre", "yes" and "x" are no numbers and must be reported,
    // while "2,0", "0,0" and "0.0" are numbers and must not. Font is text by nature, so "Arial" is
    // correct.
    setSetting(QStringLiteral("OfficeSelect"), QStringLiteral("Libre"));
    setSetting(QStringLiteral("Show tooltips"), QStringLiteral("yes"));
    setSetting(QStringLiteral("Draw pen width"), QStringLiteral("2,0"));
    setSetting(QStringLiteral("Add currency"), QStringLiteral("x"));
    setSetting(QStringLiteral("Font"), QStringLiteral("Arial"));
    // Numbers with either decimal separator are numbers.
    setSetting(QStringLiteral("Show Standard Message"), QStringLiteral("0,0"));
    setSetting(QStringLiteral("Offer_Dimensions"), QStringLiteral("0.0"));
    // A Boolean also takes the words.
    for (const char* word : {"False", "true"}) {
        setSetting(QStringLiteral("Show tooltips"), QLatin1String(word));
        // Options are read during the start, so each word needs a program of its own.
        make();
        ASSERT_EQ(program->start(), StartOutcome::Loaded);
        EXPECT_EQ(program->state().ShowTooltips, QLatin1String(word) == QLatin1String("true")) << word;
        EXPECT_FALSE(logged().join(u'\n').contains(QLatin1String("Show tooltips"))) << word;
    }
    // The loop has overwritten this value, so the bad word is put back for the main part of the
    // test.
    setSetting(QStringLiteral("Show tooltips"), QStringLiteral("yes"));
    make();
    ASSERT_EQ(program->start(), StartOutcome::Loaded);
    const auto& st = program->state();
    EXPECT_EQ(st.ShowStdMessage, 0);
    EXPECT_EQ(st.Dims.OfferDimensions, 0);
    // The value kept differs with the setting: the office kind falls back to 1, the tooltips to
    // on, and the right to add a currency to 0.
    EXPECT_EQ(st.CurOfficeKind, 1);
    EXPECT_TRUE(st.ShowTooltips);
    EXPECT_EQ(st.DrawPenWidth, 2);
    EXPECT_EQ(st.Rights.AddCurrency, 0);
    EXPECT_EQ(st.FontName, QLatin1String("Arial"));
    const QString log = logged().join(u'\n');
    // An entry gives both the setting and the text found in it, so a user can see what to correct.
    for (const char* named : {"\"OfficeSelect\" holds \"Libre\"", "\"Show tooltips\" holds \"yes\"",
                              "\"Add currency\" holds \"x\""})
        EXPECT_TRUE(log.contains(QLatin1String(named))) << named << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("Draw pen width"))) << log.toStdString();
    // Looked for with its quotation marks, because the bare word could also turn up inside another
    // setting's name or message.
    EXPECT_FALSE(log.contains(QLatin1String("\"Font\""))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("Show Standard Message"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("Offer_Dimensions"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("Error Loading No: "))) << log.toStdString();
}

// The archive checks of the start-up are the archives' own: above the
// maximum the databases are archived and thinned out before any window works.
TEST_F(Startup, AutomaticArchivesRunAtTheStart)
{
    prepareFolder();
    {
        // The block closes both databases before the start opens them for itself.
        auto offers = vx::db::Database::open(mdb("Offers.mdb"));
        // Ids continue after the highest one present, so they cannot collide with the demo data.
        // On an empty table MAX gives null, which reads as 0, and the first id is 1.
        const int first = offers->scalar(QStringLiteral("SELECT MAX(Offerta_id) FROM Offerta_propertis")).toInt() + 1;
        for (int id = first; id < first + 3; ++id) {
            offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id) VALUES (?)"), {id});
            // Gives each new offer a row in Main as well, so it has a module and not just a
            // header.
            offers->execute(QStringLiteral("INSERT INTO Main (Offerta_id, Modul_id, Id) VALUES (?, 1, 1)"), {id});
        }
        auto store = vx::db::Database::open(mdb("Stock.mdb"));
        const int doc = store->scalar(QStringLiteral("SELECT MAX(doc_in_N) FROM doc_in_h")).toInt() + 1;
        for (int n = doc; n < doc + 3; ++n)
            store->execute(QStringLiteral("INSERT INTO doc_in_h (doc_in_N) VALUES (?)"), {n});
    }
    for (const char* key : {"Arhive Offers", "Arhive Store Documents"})
        setSetting(QLatin1String(key), QStringLiteral("0"));
    // With three rows added, both tables hold at least three, which is above the maximum of 2. The
    // minimum of 1 is what should remain after the archiving.
    for (const char* key : {"Maximum count Offers", "Maximum count Store Documents"})
        setSetting(QLatin1String(key), QStringLiteral("2"));
    for (const char* key : {"Minimum count Offers", "Minimum count Store Documents"})
        setSetting(QLatin1String(key), QStringLiteral("1"));

    ASSERT_EQ(start(), StartOutcome::Loaded);
    // Sorted by name, so the offers archive comes first and the store archive second.
    const QStringList archives = QDir(folder.filePath(QStringLiteral("Archive")))
                                     .entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    // Asserted, because the two accesses by index that follow need both entries.
    ASSERT_EQ(archives.size(), 2) << archives.join(u' ').toStdString();
    EXPECT_TRUE(archives.at(0).startsWith(QLatin1String("Offers_")));
    EXPECT_TRUE(archives.at(1).startsWith(QLatin1String("Store_")));
    vx::common::ProgramState& st = program->state();
    EXPECT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis")).toInt(), 1);
    EXPECT_EQ(st.StoreDb->scalar(QStringLiteral("SELECT COUNT(*) FROM doc_in_h")).toInt(), 1);
    const QString log = logged().join(u'\n');
    // The log has to give the full path of the archive, so that the user can find the offers that
    // have left the database.
    EXPECT_TRUE(log.contains(QDir::toNativeSeparators(folder.filePath(QStringLiteral("Archive/")) + archives.at(0))))
        << log.toStdString();
}

}  // namespace
