// The workstation as a new user meets it: a start after lost settings or on
// a folder that cannot be made, messages that name the file and the remedy,
// windows that fit and close, keys that work, and no command that only says
// it is not there.

#include "program_fixture.h"
#include "support/settle.h"

#include "common/About_frm.h"
#include "common/Restore.h"
#include "common/language_texts.h"
#include "database/structure_source.h"
#include "platform/ui/progress.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "platform/db/database.h"
#include "platform/db/write_fault.h"
#include "standards/kit_colours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionTitleBar>
#include <QTreeWidget>
#include <QTableWidget>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

using vx::test::settle;

// The tests share the base fixture's program object, its temporary folder and its scripted
// dialogs. A test prepares files or settings, starts the program, drives it through menu commands
// or clicks, then reads the boxes and the log. The three helpers below serve the tests that need
// the visible window, the frame around a child window, or a search in what was said.
class FirstUse : public ProgramFixture {
protected:
    // The program started and its window shown, as a user sees it.
    Main_form& shown()
    {
        // EXPECT rather than ASSERT, because a gtest ASSERT returns from the function without a
        // value and this one has to return a reference. A failed start is therefore recorded and
        // the lines below still run.
        EXPECT_EQ(start(), StartOutcome::Loaded);
        Main_form& w = program->window();
        w.show();
        settle();
        return w;
    }
    // Null has two meanings here: the child window is not open, or its parent widget is not an MDI
    // frame. Callers check the result before they use it.
    QMdiSubWindow* frameOf(const char* child) const
    {
        QWidget* w = program->childWindow(QLatin1String(child));
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    // Searches the log first and the message boxes after it, ignoring case. A text that went to
    // both places is returned twice, so a test that expects exactly one line also states that it
    // was said in one place.
    QStringList linesWith(const char* text) const
    {
        QStringList out;
        for (const QString& l : logged())
            if (l.contains(QLatin1String(text), Qt::CaseInsensitive))
                out << l;
        for (const QString& m : messages())
            if (m.contains(QLatin1String(text), Qt::CaseInsensitive))
                out << m;
        return out;
    }
};

// The child windows a menu command opens.
const struct {
    const char* command;
    // The name under which childWindow() finds the window after the command ran. A new row is
    // taken up by both the fitting test and the closing test.
    const char* child;
} kChildWindows[] = {
    {"mnu_about", "About_frm"},
    {"mnu_Message", "Debug_form"},
    {"mnuAdminRestore", "Restore"},
    {"mnu_Admin_ErrorLog", "ErrorLogForm"},
};

// ---- start-up ----

TEST_F(FirstUse, LostSettingsWithAnExistingProgramFolderStartNormally)
{
    // An earlier run leaves its databases and a settings backup behind.
    ASSERT_EQ(start(), StartOutcome::Loaded);
    // The regular exit has to come before the object is destroyed: it leaves the settings backup
    // in Util that the check below looks for and that the second start offers.
    program->exitProgram(false);
    program.reset();
    ASSERT_FALSE(QDir(folder.filePath(QStringLiteral("Util"))).entryList({QStringLiteral("duVx11_*.txt")}).isEmpty());
    // Taken away after the first program object is gone and before the next start. It is an ASSERT
    // because a settings file left in place would turn the second start into an ordinary one.
    ASSERT_TRUE(QFile::remove(folder.settingsPath()));
    dialogs.calls.clear();

    ASSERT_EQ(start(), StartOutcome::Loaded);
    EXPECT_TRUE(system.started.isEmpty());  // no hand-over to the administration program
    const auto& st = program->state();
    EXPECT_TRUE(st.CatalogDb && st.OffersDb && st.GlazingDb && st.StoreDb);
    // The path was lost with the settings file, so finding it here means the second start wrote it
    // anew from the database it met in the folder.
    EXPECT_EQ(setting(QString::fromLatin1(vx::database::kStoreDbKey)),
              QDir::toNativeSeparators(mdb("Stock.mdb")));
    // The message window says which databases were taken.
    const QStringList said = linesWith("program folder");
    // One line tells of the databases together. Since messages() is checked to be empty further
    // down, that line stands in the log and not in a box.
    ASSERT_EQ(said.size(), 1) << logged().join(u'\n').toStdString();
    EXPECT_TRUE(said.first().contains(QDir::toNativeSeparators(mdb("Vexlan.mdb"))));
    EXPECT_FALSE(said.first().startsWith(QLatin1String("Error")));
    // The backup is offered as at a first start.
    QWidget* restore = program->childWindow(QStringLiteral("Restore"));
    ASSERT_NE(restore, nullptr);
    // isVisible() would be false here because the main window is still hidden. isVisibleTo() asks
    // whether the frame would show once its ancestors do.
    EXPECT_TRUE(restore->parentWidget()->isVisibleTo(program->window().mdiArea()));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    // Opened before the main window showed, it lies in the work area once it does.
    program->window().show();
    settle();
    // A frame's geometry is relative to the viewport it lies in, so the work area is the
    // viewport's size placed at 0,0 and not its position in the window.
    const QRect area(QPoint(0, 0), program->window().mdiArea()->viewport()->size());
    EXPECT_TRUE(area.contains(restore->parentWidget()->geometry()));
}

TEST_F(FirstUse, TheStartBringsTheKitsColourConditionsIntoOneFormOnce)
{
    ASSERT_EQ(start(), StartOutcome::Loaded);
    vx::db::Database& cat = *program->state().CatalogDb;
    // The conversion leaves its mark as a row in propertis. A count of exactly 1 rules out both a
    // start that left no mark and one that entered it twice.
    EXPECT_EQ(cat.scalar(QStringLiteral("SELECT COUNT(*) FROM propertis WHERE id = ?"),
                         {vx::standards::kUniformKitColoursMark})
                  .toInt(),
              1);
    const QString text = cat.scalar(QStringLiteral("SELECT accessories FROM Kit_types WHERE Kit_name = ? "
                                                   "AND Lmax = 400 AND Hmin = 500"),
                                    {QStringLiteral("TT-1W-C")})
                             .toString();
    // The line breaks at both ends anchor the text: "endif" and "if color = colored" have to be
    // whole lines, one directly after the other, not parts of longer ones.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nendif\r\nif color = colored\r\n"))) << text.toStdString();
}

TEST_F(FirstUse, ANewProgramFoldersFirstOfferTakesItsFirstPriceScheme)
{
    // Without it the first offer had no scheme: a 1104 warning and every price 0.
    ASSERT_EQ(start(), StartOutcome::Loaded);
    EXPECT_EQ(setting(QStringLiteral("Formula")), QStringLiteral("Retail"));
    program.reset();
    // A later start changes no scheme the user's last offer left.
    setSetting(QStringLiteral("Formula"), QStringLiteral("Own"));
    // "Own" differs from the "Retail" of the first start, so a second start that filled in the
    // default again would show at once.
    ASSERT_EQ(start(), StartOutcome::Loaded);
    EXPECT_EQ(setting(QStringLiteral("Formula")), QStringLiteral("Own"));
}

TEST_F(FirstUse, AChosenSchemeSurvivesTheFirstStart)
{
    // Set before there is a program, so the first start meets a value already there. Without it
    // the same start stores "Retail", as the test above shows.
    setSetting(QStringLiteral("Formula"), QStringLiteral("Own"));
    ASSERT_EQ(start(), StartOutcome::Loaded);
    EXPECT_EQ(setting(QStringLiteral("Formula")), QStringLiteral("Own"));
}

TEST_F(FirstUse, AProgramFolderThatCannotBeMadeStopsAtOneMessage)
{
    // A parent the folder cannot be made in (a file stands where its parent
    // should be: the same refusal as a read-only parent, also for root).
    folder.writeFile(QStringLiteral("blocked"), "not a folder");
    const QString home = folder.filePath(QStringLiteral("blocked/Vexlan2017"));
    // Marker texts under two settings keys. They are read again at the end, to prove that a start
    // which stops early has not overwritten them.
    setSetting(QStringLiteral("MsgWorkProg"), QStringLiteral("Already open"));
    setSetting(QStringLiteral("MSGLastUsedAdmin"), QStringLiteral("Close the administration program"));

    // Built by hand because the program folder lies elsewhere than the fixture's own. The setup
    // still points to the fixture's system, dialogs and opener, so what the program asks or starts
    // is recorded where the checks look.
    VexlanProgram::Setup s;
    s.programFolder = home;
    s.system = &system;
    s.dialogs = &dialogs;
    s.opener = &opener;
    s.quit = [this] { ++quits; };
    program = std::make_unique<VexlanProgram>(std::move(s));
    EXPECT_EQ(program->start(), StartOutcome::FolderUnusable);

    ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
    const QString m = messages().first();
    EXPECT_TRUE(m.contains(QDir::toNativeSeparators(home))) << m.toStdString();
    EXPECT_TRUE(m.contains(QLatin1String("writable")) && m.contains(QLatin1String("another program folder")))
        << m.toStdString();
    // The first recorded dialog is taken to be the message itself. Another dialog asked before it
    // would make this check fail.
    EXPECT_EQ(dialogs.calls.first().buttons, vx::ui::vbOKOnly + vx::ui::vbCritical);
    EXPECT_TRUE(system.started.isEmpty());
    EXPECT_FALSE(program->state().WorkDb);
    // The texts of the next start stay as they were.
    EXPECT_EQ(setting(QStringLiteral("MsgWorkProg")), QLatin1String("Already open"));
    EXPECT_EQ(setting(QStringLiteral("MSGLastUsedAdmin")), QLatin1String("Close the administration program"));
}

TEST_F(FirstUse, AnUnusableLocalDatabaseStopsTheStartAtOneBoxThatNamesItAndTheRemedy)
{
    const struct {
        const char* file;
        // Bytes that form no database give the damaged case, where the file exists but cannot be
        // opened. The two cases lead to different remedies in the box.
        QByteArray bytes;  // empty: the file is missing
        const char* remedy;
        const char* logLine;  // what the log keeps of the failure
    } cases[] = {
        {"Config.mdb", QByteArray(6000, '\x5a'), "damaged", "Error   UpdateCreateAddCosts"},
        {"Lang2017.mdb", QByteArray(6000, '\x5a'), "damaged", "Error Loading"},
        {"Lang2017.mdb", QByteArray(), "missing", "Lang2017.mdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        program.reset();
        prepareFolder();
        const QString path = folder.filePath(QLatin1String(c.file));
        // The prepared file goes in both cases and is written again only when the case has bytes.
        // With an empty array the path stays free, which is the missing case.
        QFile::remove(path);
        if (!c.bytes.isEmpty())
            folder.writeFile(QLatin1String(c.file), c.bytes);
        dialogs.calls.clear();
        setSetting(QStringLiteral("MsgWorkProg"), QStringLiteral("Already open"));

        // Nothing after could work without it: no main window opens.
        ASSERT_EQ(start(), StartOutcome::FolderUnusable);
        ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
        const QString m = messages().first();
        EXPECT_TRUE(m.contains(QDir::toNativeSeparators(path))) << m.toStdString();
        EXPECT_TRUE(m.contains(QLatin1String(c.remedy))) << m.toStdString();
        EXPECT_TRUE(m.contains(QLatin1String("backup")));
        EXPECT_TRUE(m.contains(QLatin1String("start the program again")));
        // No procedure names reach the box; the log keeps its lines.
        EXPECT_FALSE(m.contains(QLatin1String("UpdateCreate"))) << m.toStdString();
        EXPECT_FALSE(m.startsWith(QLatin1String("Error"))) << m.toStdString();
        EXPECT_FALSE(linesWith(c.logLine).isEmpty()) << logged().join(u'\n').toStdString();
        EXPECT_TRUE(linesWith("is not open").isEmpty()) << logged().join(u'\n').toStdString();
        // One unusable file closes the whole set: none of the three local databases may stay open,
        // also when the other two opened well.
        EXPECT_FALSE(program->state().WorkDb || program->state().LangDb || program->state().ConfigDb);
        EXPECT_TRUE(system.started.isEmpty());
        // The stored texts of the next start stay.
        EXPECT_EQ(setting(QStringLiteral("MsgWorkProg")), QStringLiteral("Already open"));
        // What the round wrote is removed before the folder is prepared again, so the next round
        // does not begin with it. In the missing case there is nothing to remove and the call just
        // returns false.
        QFile::remove(path);
        prepareFolder();
    }
}

TEST_F(FirstUse, SeveralUnusableLocalDatabasesAreNamedInOneBox)
{
    prepareFolder();
    const QString lang = folder.filePath(QStringLiteral("Lang2017.mdb"));
    const QString config = folder.filePath(QStringLiteral("Config.mdb"));
    QFile::remove(lang);
    // One file is missing and the other damaged in the same start, so a start that stopped at the
    // first trouble would name just one of them.
    folder.writeFile(QStringLiteral("Config.mdb"), QByteArray(6000, '\x5a'));
    ASSERT_EQ(start(), StartOutcome::FolderUnusable);
    ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
    const QString m = messages().first();
    // Path and state are compared as one string. This ties each state to its own file, and a box
    // that swapped the two would fail.
    EXPECT_TRUE(m.contains(QDir::toNativeSeparators(lang) + QStringLiteral(": missing"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QDir::toNativeSeparators(config) + QStringLiteral(": damaged"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QLatin1String("backup")) && m.contains(QLatin1String("start the program again")));
    EXPECT_EQ(dialogs.calls.first().buttons, vx::ui::vbOKOnly + vx::ui::vbCritical);
}

TEST_F(FirstUse, AFullDiskAtTheFirstStartSaysSoAndLeavesNothingBehind)
{
    // The writes a first start makes, counted on a folder of its own.
    vx::test::TempProgramFolder other;
    {
        vx::settings::SettingsStore s(other.settingsPath());
        // Zero lets the writes succeed while they are counted. The count is read once the folder
        // is complete.
        vx::db::failNthWrite(0);
        vx::database::createProgramFolder(other.path(), s);
    }
    const int64_t writes = vx::db::writesCounted();
    // Keeps the three rounds below apart. With 11 writes they fail at 1, 5 and 11: the first, one
    // in the middle and the last.
    ASSERT_GT(writes, 10);
    int round = 0;
    for (int64_t n : {int64_t(1), writes / 2, writes}) {
        SCOPED_TRACE(n);
        program.reset();
        dialogs.calls.clear();
        // A new parent for each round: Home1, Home2, Home3. The start has to make two levels
        // itself, and nothing a former round left could be mistaken for this round's.
        const QString home = folder.filePath(QStringLiteral("Home%1/Vexlan2017").arg(++round));
        VexlanProgram::Setup s;
        s.programFolder = home;
        s.system = &system;
        s.dialogs = &dialogs;
        s.opener = &opener;
        s.quit = [this] { ++quits; };
        program = std::make_unique<VexlanProgram>(std::move(s));
        vx::db::failNthWrite(n, vx::db::DbError::Kind::DiskFull);
        const StartOutcome outcome = program->start();
        // The fault is not tied to this program object, so it is cleared directly after the start
        // and before the first ASSERT. An ASSERT that returned earlier would leave it set for the
        // tests that follow.
        vx::db::failNthWrite(0);
        EXPECT_EQ(outcome, StartOutcome::FolderUnusable);
        ASSERT_EQ(messages().size(), 1) << messages().join(u'\n').toStdString();
        const QString m = messages().first();
        EXPECT_TRUE(m.contains(QLatin1String("the disk is full"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QLatin1String("Free some space"))) << m.toStdString();
        // The advice for a folder that cannot be written belongs to another failure, tested above.
        // On a full disk it would send the user the wrong way.
        EXPECT_FALSE(m.contains(QLatin1String("writable"))) << m.toStdString();
        // Two full stops in a row would show that a sentence was joined to a text which already
        // ended in one.
        EXPECT_FALSE(m.contains(QLatin1String(".."))) << m.toStdString();
        // Neither the folder nor its parent that this start made is left.
        EXPECT_FALSE(QFileInfo::exists(home));
        // Removing the program folder alone is not enough, because its parent did not exist before
        // this start either.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(home).absolutePath()));
    }
}

TEST_F(FirstUse, AFullDiskAtALaterStartSaysSoInTitledBoxesAndNeverDamageOrAVersion)
{
    // The writes a later start makes, counted on the prepared folder.
    prepareFolder();
    // A number far above what a start writes, so the writes are counted and none fails. The
    // outcome Loaded on the next line confirms it.
    vx::db::failNthWrite(1000000);
    ASSERT_EQ(start(), StartOutcome::Loaded);
    const int64_t writes = vx::db::writesCounted();
    vx::db::failNthWrite(0);
    ASSERT_GT(writes, 0);
    int fullDiskBoxes = 0;
    // Fails a different write on each pass: with 3 writes there are three starts, whose first,
    // second and third write fails. This reaches the places where a start writes without the test
    // having to know them.
    for (int64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        program.reset();
        dialogs.calls.clear();
        make();
        vx::db::failNthWrite(n, vx::db::DbError::Kind::DiskFull);
        // The outcome is not checked, since the point of the failure decides whether the start can
        // go on. What is tested is the wording of the boxes it shows.
        program->start();
        vx::db::failNthWrite(0);
        for (const auto& c : dialogs.calls) {
            if (c.kind != QLatin1String("msgBox"))
                continue;
            const QString& m = c.prompt;
            EXPECT_EQ(c.title, QStringLiteral("Vexlan")) << m.toStdString();
            EXPECT_TRUE(m.contains(QLatin1String("disk")) && m.contains(QLatin1String("full"))) << m.toStdString();
            EXPECT_TRUE(m.contains(QLatin1String("Free some space"))) << m.toStdString();
            EXPECT_TRUE(m.contains(QLatin1String("start the program again"))) << m.toStdString();
            // Words that would blame the file or its format instead of the disk. The last two
            // entries catch a line that begins with a colon or with 14.
            for (const char* wrong : {"damaged", "convert", "version", "Synchroniz", "Error", "\r\n:", "\r\n14"})
                EXPECT_FALSE(m.contains(QLatin1String(wrong))) << m.toStdString();
            ++fullDiskBoxes;
        }
        prepareFolder();
    }
    // The checks above run just for boxes that were shown. Without this line a program that stayed
    // silent on a full disk would pass.
    EXPECT_GT(fullDiskBoxes, 0);
}

TEST_F(FirstUse, TheFirstStartShowsPricesInTheDemoCatalogueCurrency)
{
    ASSERT_EQ(start(), StartOutcome::Loaded);
    EXPECT_EQ(setting(QStringLiteral("Currency")), QStringLiteral("EUR"));
    // The stored setting and the text held in memory are both checked, so the currency counts from
    // the first start on and not after a restart.
    EXPECT_EQ(program->state().CurrencyText, QStringLiteral("EUR"));
}

TEST_F(FirstUse, TheRepairedWorkDatabaseSaysWhereTheDamagedOneWasKept)
{
    prepareFolder();
    folder.writeFile(QStringLiteral("Zova2017.mdb"), QByteArray(5000, '\x33'));
    // The answer is queued before the start, because the question comes while start() is still
    // running and the test cannot step in there.
    dialogs.queueMsgBox(vx::ui::vbYes);
    ASSERT_EQ(start(), StartOutcome::Loaded);
    // The underscore in the pattern keeps the working file Zova2017.mdb out, so just the copy put
    // aside is counted.
    const QStringList aside = QDir(folder.path()).entryList({QStringLiteral("Zova2017_*.mdb")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    const QStringList told = linesWith("kept as");
    ASSERT_EQ(told.size(), 1) << messages().join(u'\n').toStdString();
    // The expected path is built from the name found on disk, so the message has to point to a
    // file that is really there.
    EXPECT_TRUE(told.first().contains(QDir::toNativeSeparators(folder.filePath(aside.first()))));
}

// ---- windows ----

TEST_F(FirstUse, TheFirstWindowTakesAGoodShareOfTheScreenAndShowsItsToolbar)
{
    Main_form& w = shown();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w.geometry())) << w.width() << "x" << w.height();
    // Multiplied before it is divided, since 8 / 10 alone is 0 in integers. On a screen 1920 wide
    // the window needs at least 1536.
    EXPECT_GE(w.width(), screen.width() * 8 / 10);
    EXPECT_GE(w.height(), screen.height() * 8 / 10);
    // The last panel of the top bar is within the window, not cut off.
    QAbstractButton* info = w.topPanel(StatusBarTopModel::PanelInfo);
    ASSERT_NE(info, nullptr);
    // The button's own position is relative to its parent, so its corner is first mapped into the
    // window. The whole rectangle has to lie inside, not just its left edge.
    EXPECT_TRUE(w.rect().contains(QRect(info->mapTo(&w, QPoint(0, 0)), info->size())))
        << w.width() << " " << info->mapTo(&w, QPoint(0, 0)).x() << "+" << info->width();

    // The picture of the first start, kept beside the test program.
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("first_start_window.png"));
    const QImage shot = w.grab().toImage();
    ASSERT_TRUE(shot.save(png));
    // The saved file is read back, which also proves that it was written in full. The sizes agree
    // at a device pixel ratio of 1, as a grab is measured in device pixels.
    EXPECT_EQ(QImage(png).size(), w.size());
}

TEST_F(FirstUse, EveryChildWindowFitsTheFirstStartWorkArea)
{
    Main_form& w = shown();
    // Taken once, before the first command. The windows are not closed between the rounds, so each
    // one has to fit while the earlier ones are still open.
    const QRect area(QPoint(0, 0), w.mdiArea()->viewport()->size());
    for (const auto& c : kChildWindows) {
        w.model().runMenuCommand(QLatin1String(c.command));
        settle();
        QMdiSubWindow* frame = frameOf(c.child);
        ASSERT_NE(frame, nullptr) << c.child;
        EXPECT_TRUE(frame->isVisible()) << c.child;
        EXPECT_TRUE(area.contains(frame->geometry()))
            << c.child << " " << frame->width() << "x" << frame->height() << " in " << area.width() << "x" << area.height();
    }
    // The event log keeps its design size where the area has room for it.
    QMdiSubWindow* log = frameOf("ErrorLogForm");
    // The smaller of area and design size is asked for. In an area 700 wide the log needs 700, in
    // one 1200 wide it needs 795.
    EXPECT_GE(log->width(), std::min(area.width(), 795));
    EXPECT_GE(log->height(), std::min(area.height(), 414));
    // Its first column is in sight.
    auto* grid = program->childWindow(QStringLiteral("ErrorLogForm"))->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grid, nullptr);
    // The position is negative when the column is scrolled out to the left, and at least the
    // viewport's width when it lies beyond the right edge.
    EXPECT_GE(grid->columnViewportPosition(0), 0);
    EXPECT_LT(grid->columnViewportPosition(0), grid->viewport()->width());
}

TEST_F(FirstUse, TheMessageWindowOpenedDuringTheStartGetsItsSizeOnceTheWindowShows)
{
    prepareFolder();
    // A start that logs: a language database without its texts.
    QFile::remove(folder.filePath(QStringLiteral("Lang2017.mdb")));
    // A database of another kind under the language file's name. It can be opened, so the start is
    // not stopped as it is for a missing file, but loading the texts finds none and logs that,
    // which opens the message window.
    vx::database::createEmptyDatabase(vx::database::DbKind::Store, folder.filePath(QStringLiteral("Lang2017.mdb")));
    Main_form& w = shown();
    QMdiSubWindow* frame = frameOf("Debug_form");
    ASSERT_NE(frame, nullptr);
    const QSize area = w.mdiArea()->viewport()->size();
    EXPECT_EQ(frame->width(), area.width());
    EXPECT_GT(frame->height(), 100);
    // QRect::bottom() is the last row inside the rectangle, hence the minus one: a frame that ends
    // an area 600 high has its bottom at 599.
    EXPECT_EQ(frame->geometry().bottom(), area.height() - 1);
}

TEST_F(FirstUse, EveryChildWindowCanBeClosedWithItsCloseButton)
{
    Main_form& w = shown();
    for (const auto& c : kChildWindows) {
        w.model().runMenuCommand(QLatin1String(c.command));
        settle();
        // Closing may delete the frame. A QPointer turns null then, where a plain pointer would
        // dangle, and the check below takes a deleted frame and a hidden one both as closed.
        QPointer<QMdiSubWindow> frame = frameOf(c.child);
        ASSERT_FALSE(frame.isNull()) << c.child;
        ASSERT_TRUE(clickCloseBox(frame)) << c.child << ": no Close button on its title bar";
        EXPECT_TRUE(frame.isNull() || !frame->isVisible()) << c.child;
    }
}

TEST_F(FirstUse, AboutClosesWithOkAndShowsItsContentWhenOpenedAgain)
{
    Main_form& w = shown();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        w.model().runMenuCommand(QStringLiteral("mnu_about"));
        settle();
        // Looked up again in the second round, because the window closed in the first may have
        // been destroyed and made anew.
        auto* about = qobject_cast<vx::common::About_frm*>(program->childWindow(QStringLiteral("About_frm")));
        ASSERT_NE(about, nullptr);
        QPointer<QMdiSubWindow> frame = frameOf("About_frm");
        ASSERT_FALSE(frame.isNull());
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(about->isVisible());
        EXPECT_TRUE(about->Label5()->isVisible());
        // No web host: no button that leads nowhere.
        EXPECT_FALSE(about->Command2()->isVisible());
        about->Command1()->click();
        settle();
        EXPECT_TRUE(frame.isNull() || !frame->isVisible());
    }
}

// Admin > Restore Settings before any exit wrote a backup: the window says
// there is none, and its OK closes it without asking or restoring.
TEST_F(FirstUse, RestoreSettingsWithoutABackupSaysThereIsNone)
{
    Main_form& w = shown();
    // The precondition of the whole test: with a backup in Util the window would have something to
    // offer and its OK would mean something else.
    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("Util"))).entryList({QStringLiteral("duVx11_*")}).isEmpty());
    w.model().runMenuCommand(QStringLiteral("mnuAdminRestore"));
    settle();
    auto* restore = qobject_cast<vx::common::Restore*>(program->childWindow(QStringLiteral("Restore")));
    ASSERT_NE(restore, nullptr);
    QPointer<QMdiSubWindow> frame = frameOf("Restore");
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(restore->TreeView1()->topLevelItemCount(), 0);
    const auto text = [this](int n) { return vx::common::LangText(program->state(), QStringLiteral("Restore"), n); };
    // Guards the comparison below. If the text were missing, an empty label would equal it and the
    // test would pass without a message.
    EXPECT_FALSE(text(7).isEmpty());
    EXPECT_EQ(restore->Label1()->text().toStdString(), text(7).toStdString()) << "not " << text(6).toStdString();
    dialogs.calls.clear();
    restore->Gen_Comm()->click();
    settle();
    EXPECT_TRUE(dialogs.calls.isEmpty()) << dialogs.calls.size();
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());
    EXPECT_FALSE(program->ended());
}

// ---- commands ----

TEST_F(FirstUse, EveryMenuCommandHasAMnemonicAndTheStandardOnesTheirKeys)
{
    Main_form& w = shown();
    QList<QMenu*> menus = w.menuBar()->findChildren<QMenu*>();
    // A mnemonic has to be unique among the entries seen together, so the menu bar forms one level
    // and each menu another. Letters are compared within a level and not across them.
    QList<QList<QAction*>> levels{w.menuBar()->actions()};
    for (QMenu* m : menus)
        levels << m->actions();
    for (const QList<QAction*>& level : levels) {
        QList<QChar> letters;
        for (QAction* a : level) {
            if (a->isSeparator() || !a->isVisible() || a->text().isEmpty())
                continue;
            const QChar letter = mnemonicOf(a->text());
            EXPECT_FALSE(letter.isNull()) << a->objectName().toStdString() << " \"" << a->text().toStdString() << '"';
            // A letter is shared only when the menu took every letter of the caption.
            const QString plain = QString(a->text()).remove(QLatin1Char('&'));
            // A repeated letter is accepted if the rest of the caption offers no free one. For
            // "Open" with o already used, p, e and n must have been taken by earlier entries too.
            if (letters.contains(letter))
                for (QChar c : plain)
                    if (c.isLetterOrNumber())
                        EXPECT_TRUE(letters.contains(c.toLower())) << a->objectName().toStdString() << " could have " << c.toLatin1();
            letters << letter;
        }
    }

    const struct {
        const char* action;
        const char* key;
    } keys[] = {
        {"mnu_New_Modul", "Ctrl+N"}, {"mnu_Modul_Open", "Ctrl+O"}, {"mnu_Modul_Save", "Ctrl+S"},
        {"mnu_exit", "Ctrl+Q"},      {"mnu_help_manual", "F1"},    {"Undo", "Ctrl+Z"},
        {"Redo", "Ctrl+Y"},
    };
    for (const auto& k : keys) {
        QAction* a = w.menuAction(QLatin1String(k.action));
        // Undo and Redo may be held as key actions instead of menu entries, so a name the menu
        // does not know is looked up there before the test gives up.
        if (!a)
            a = w.keyAction(QLatin1String(k.action));
        ASSERT_NE(a, nullptr) << k.action;
        EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(k.key))) << k.action;
    }
    // The key and the menu run one command: F1 without a manual says so.
    w.menuAction(QStringLiteral("mnu_help_manual"))->trigger();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QLatin1String("No help file is installed")));
}

TEST_F(FirstUse, AltOpensTheMenuBar)
{
    Main_form& w = shown();
    QApplication::setActiveWindow(&w);
    w.setFocus();
    settle();
    // The keys go to the widget that has the focus, as real ones would. If nothing holds it, the
    // window itself receives them.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(target, &press);
    // Nothing is pressed between the two events. Alt pressed and let go on its own is what opens
    // the menu bar, unlike Alt with a letter.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    settle();
    ASSERT_NE(w.menuBar()->activeAction(), nullptr);
    EXPECT_EQ(w.menuBar()->activeAction()->objectName(), QStringLiteral("mnu_modul"));
}

TEST_F(FirstUse, NoEnabledCommandEndsInNotAvailableAndTheDisabledOnesSaySo)
{
    Main_form& w = shown();
    const MainMenuModel& menu = w.model().menu();
    int ran = 0;
    for (const MainMenuModel::Item& it : menu.items()) {
        QAction* a = w.menuAction(it.name);
        if (!a || it.separator || menu.isSubmenu(it.name))
            continue;
        if (!a->isEnabled()) {
            // A command can also be grey because nothing is open yet. Just the unbuilt ones owe
            // the user the explanation in their tip.
            if (w.model().isUnbuilt(it.name))
                EXPECT_EQ(a->toolTip(), notAvailableText()) << it.name.toStdString();
            continue;
        }
        if (it.name == QLatin1String("mnu_exit") || it.name == QLatin1String("mnu_Options"))
            continue;  // they end the program: their own tests
        a->trigger();
        settle();
        ++ran;
    }
    // Panels are numbered from 1, so the last number is included. A number without a button gives
    // null and is passed over.
    for (int p = 1; p <= StatusBarTopModel::kPanelCount; ++p) {
        QAbstractButton* b = w.topPanel(p);
        if (!b)
            continue;
        if (!b->isEnabled()) {
            // The panel's own tip, then why it is greyed.
            QString expected = w.model().statusBarTop().panel(p).toolTip;
            // The separator is added just when there is a tip of its own. A panel with the tip
            // "Info" reads "Info: " and then the reason, one without a tip shows the reason alone.
            if (!expected.isEmpty())
                expected += QStringLiteral(": ");
            expected += notAvailableText();
            EXPECT_EQ(b->toolTip(), expected) << p;
            continue;
        }
        b->click();
        settle();
        ++ran;
    }
    for (const char* key : {"Undo", "Redo"}) {
        QAction* a = w.keyAction(QLatin1String(key));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled()) << key;  // without a module they do nothing
        a->trigger();
    }
    // Guards against an empty success: with nearly everything greyed the loops would run next to
    // nothing and the checks below would hold by themselves.
    EXPECT_GE(ran, 10);
    EXPECT_TRUE(linesWith("not available").isEmpty()) << linesWith("not available").join(u'\n').toStdString();
    EXPECT_TRUE(system.started.isEmpty());
    EXPECT_FALSE(program->ended());
}

// ---- long work ----

TEST_F(FirstUse, ClosingCompactionShowsItsStepsWithABusyPointer)
{
    shown();
    QStringList steps;
    // Starts true and is combined with each step, so a single step without the wait pointer turns
    // it false for good. That steps took place at all is proved by the list compared below.
    bool busy = true;
    QObject::connect(&program->progress(), &vx::ui::ProgressModel::changed, [&] {
        // The signal also comes when the work ends or has no step name yet. Those calls are left
        // out so that the list holds named steps alone.
        if (program->progress().active() && !program->progress().stepName().isEmpty()) {
            steps << program->progress().stepName();
            busy = busy && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        }
    });
    program->exitProgram(false);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("Checking Zova2017.mdb"), QStringLiteral("Compacting Zova2017.mdb")}));
    EXPECT_TRUE(busy);
    EXPECT_FALSE(program->progress().active());
    // Null means that the override set for the work was taken back. One left on the stack would
    // keep the busy pointer over the application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
