// The administration program's start-up: what each command line asks, the two
// refusals (made after the repairs), the repair and compaction of the
// local databases, and the opening tab of the window.

#include "admin_fixture.h"

#include "platform/db/maintenance.h"

#include <QDir>

#include <sys/wait.h>
#include <unistd.h>

namespace vx::admin::test {
namespace {

const QString kConfigure = QStringLiteral("Please, configure the database");

struct CommandCase {
    const char* line;
    bool runningCheck;   // the workstation's running test is made
    bool configure;      // "Please, configure the database" is shown
    int tab;             // the window's opening tab
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << '"' << c.line << '"';
}

class CommandLines : public AdminFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandLines, AskForTheirMessagesChecksAndTab)
{
    const CommandCase c = GetParam();
    setStatus(QStringLiteral("LastUsedVexlan"), QStringLiteral("vexlan2017"));
    LogFrmModel login(context(QString::fromLatin1(c.line)));
    EXPECT_EQ(login.LogFrm_Load(), StartResult::FullAccess);
    EXPECT_EQ(!system.runningAsked.isEmpty(), c.runningCheck) << c.line;
    EXPECT_EQ(messages().contains(kConfigure), c.configure) << c.line;
    EXPECT_EQ(status(QStringLiteral("LastUsedAdmin")), QStringLiteral("ostrel2017"));

    ConvModel conv(context(QString::fromLatin1(c.line)));
    EXPECT_EQ(conv.Form_Load(), c.tab) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Starts, CommandLines,
                         ::testing::Values(CommandCase{"", true, false, TabOptions},
                                           CommandCase{"0 1", false, false, TabOptions},
                                           CommandCase{"1", false, false, TabDBases},
                                           // The workstation's refusal opens the database tab.
                                           CommandCase{"10 1", false, true, TabDBases},
                                           CommandCase{"10 2", true, true, TabDBases},
                                           CommandCase{"2", true, false, TabOptions},
                                           CommandCase{"9 2", true, false, TabOptions},
                                           CommandCase{"1.4", true, false, TabDBases},
                                           CommandCase{"abc", true, false, TabOptions}));

// Started on a program folder the workstation has never opened, the
// program cannot ask for a password it has no database to check against: it
// says that there is no work database yet and that the workstation's first
// start makes it, and ends, making nothing in the folder. (The real program,
// its dialogs answered by a script.)
TEST(AdminStart, OnAFolderTheWorkstationNeverOpenedItSaysToStartTheWorkstationFirst)
{
    vx::test::TempProgramFolder folder;
    const QString script = folder.writeFile(QStringLiteral("answers.txt"), "command close\n");
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const AdminRun run = runAdminProgram(folder, script, 60);
    ASSERT_TRUE(run.ended) << "the administration program did not end";
    EXPECT_EQ(run.exitCode, 0);
    const QString& record = run.record;
    const QStringList boxes = record.split(u'\n').filter(QStringLiteral("msgBox"));
    ASSERT_EQ(boxes.size(), 1) << record.toStdString();
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("no work database yet"))) << record.toStdString();
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("workstation's first start"))) << record.toStdString();
    EXPECT_TRUE(boxes.first().contains(QDir::toNativeSeparators(folder.filePath(QStringLiteral("Zova2017.mdb")))))
        << record.toStdString();
    EXPECT_FALSE(record.contains(QStringLiteral("Wrong password"))) << record.toStdString();
    EXPECT_FALSE(record.contains(QStringLiteral("window tab"))) << "no window opens: " << record.toStdString();
    QStringList after = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    after.removeAll(QStringLiteral("answers.txt.log"));
    after.removeAll(QStringLiteral("settings.ini"));
    EXPECT_EQ(after, before);
}

// A local database that the start cannot repair (not a database at all,
// empty, or cut short past its table list) stays as it was, and the window
// that then opens without it says which file it could not open, instead of
// showing blank captions, an empty currency list or a refused password for
// no reason the user is told.
// (The real program, its dialogs answered by a script.)
TEST(AdminStart, ALocalDatabaseTheRepairCannotSaveIsSaidWhenTheWindowOpens)
{
    const struct {
        const char* file;
        int keep;  // bytes of the sound file kept; -1: a text file instead
    } cases[] = {{"Lang2017.mdb", -1}, {"Config.mdb", 16384}, {"Lang2017.mdb", 0}, {"Config.mdb", 0}, {"Zova2017.mdb", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.keep));
        vx::test::TempProgramFolder folder;
        vx::settings::SettingsStore store(folder.settingsPath());
        vx::test::prepareProgramFolder(folder.path(), store);
        const QString path = folder.filePath(QLatin1String(c.file));
        QByteArray bytes;
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        bytes = c.keep < 0 ? QByteArray("Languages\r\nEn;Bg\r\n") : bytes.left(c.keep);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        const QString script = folder.writeFile(QStringLiteral("answers.txt"), "command close\n");
        const AdminRun run = runAdminProgram(folder, script, 60);
        ASSERT_TRUE(run.ended) << "the administration program did not end";
        const QString& record = run.record;
        EXPECT_TRUE(record.contains(QStringLiteral("window tab"))) << record.toStdString();
        const QStringList said = record.split(u'\n').filter(QStringLiteral("Error Command_load "));
        ASSERT_EQ(said.size(), 1) << record.toStdString();
        EXPECT_TRUE(said.first().contains(QDir::toNativeSeparators(path))) << said.first().toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes) << "the file the repair could not save stays as it was";
    }
}

struct RefusalCase {
    bool workstationRunning;
    bool secondInstance;
    const char* stored;   // the stored message key's value
    const char* shown;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << (c.workstationRunning ? "workstation running" : "second instance") << ", shows \"" << c.shown << '"';
}

class Refusals : public AdminFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ComeAfterTheRepairsAndOpenNothing)
{
    const RefusalCase c = GetParam();
    setStatus(QStringLiteral("LastUsedVexlan"), QStringLiteral("vexlan2017"));
    if (c.workstationRunning)
        setStatus(QStringLiteral("MSGLastUsedVexlan"), QString::fromUtf8(c.stored));
    else
        setStatus(QStringLiteral("MsgWorkProg"), QString::fromUtf8(c.stored));
    system.workstationRunning = c.workstationRunning;
    system.previousInstance = c.secondInstance;
    const QString scratch = folder.filePath(QStringLiteral("compac.tmp"));
    folder.writeFile(QStringLiteral("compac.tmp"), "left over");
    {
        // Room for the compaction to give back.
        auto db = vx::db::Database::open(state.ConfigDbPath);
        db->execute(QStringLiteral("CREATE TABLE Filler (x TEXT)"));
        for (int i = 0; i < 200; ++i)
            db->execute(QStringLiteral("INSERT INTO Filler VALUES (?)"), {QString(2000, u'x')});
        db->execute(QStringLiteral("DROP TABLE Filler"));
    }
    const qint64 before = QFileInfo(state.ConfigDbPath).size();

    LogFrmModel login(context());
    EXPECT_EQ(login.LogFrm_Load(), StartResult::Refused);
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.shown)});
    // The files nobody holds were repaired and compacted all the same.
    EXPECT_LT(QFileInfo(state.ConfigDbPath).size(), before);
    EXPECT_FALSE(QFileInfo::exists(scratch));
    EXPECT_EQ(status(QStringLiteral("LastUsedAdmin")), QStringLiteral("ostrel2017"));
    EXPECT_EQ(state.WorkDb, nullptr);
    EXPECT_EQ(state.LangDb, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Starts, Refusals,
                         ::testing::Values(RefusalCase{true, false, "", "Close Vexlan!"},
                                           RefusalCase{true, false, "Zatvori Vexlan!", "Zatvori Vexlan!"},
                                           RefusalCase{false, true, "", "Program working!"},
                                           RefusalCase{false, true, "Radi!", "Radi!"}));

TEST_F(AdminFixture, NoRunningCheckWithoutAWorkstationName)
{
    system.workstationRunning = true;
    LogFrmModel login(context());
    EXPECT_EQ(login.LogFrm_Load(), StartResult::FullAccess);
    EXPECT_TRUE(system.runningAsked.isEmpty());
}

TEST_F(AdminFixture, StartRepairsAndCompactsTheLocalDatabasesAndRemovesALeftScratchFile)
{
    folder.writeFile(QStringLiteral("compac.tmp"), "left over");
    {
        // Room for the compaction to give back.
        auto db = vx::db::Database::open(state.LangDbPath);
        db->execute(QStringLiteral("CREATE TABLE Filler (x TEXT)"));
        for (int i = 0; i < 200; ++i)
            db->execute(QStringLiteral("INSERT INTO Filler VALUES (?)"), {QString(2000, u'x')});
        db->execute(QStringLiteral("DROP TABLE Filler"));
    }
    const qint64 before = QFileInfo(state.LangDbPath).size();
    LogFrmModel login(context());
    login.LogFrm_Load();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("compac.tmp"))));
    EXPECT_LT(QFileInfo(state.LangDbPath).size(), before);
    for (const QString& path : {state.WorkDbPath, state.LangDbPath, state.ConfigDbPath}) {
        auto db = vx::db::Database::open(path);
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal")) << path.toStdString();
    }
}

TEST_F(AdminFixture, RepairAndCompactionRefuseAFileAnotherProcessHoldsOpenIdle)
{
    const QString path = state.ConfigDbPath;
    {
        auto db = vx::db::Database::open(path);
        db->execute(QStringLiteral("CREATE TABLE Probe (x INTEGER)"));
    }
    const QByteArray before = fileHash(path);
    // Another program with an idle connection on the file; it writes once
    // told to, after the refused compaction.
    const QString ready = folder.filePath(QStringLiteral("ready"));
    const QString go = folder.filePath(QStringLiteral("go"));
    const QString done = folder.filePath(QStringLiteral("done"));
    auto touch = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly);
    };
    auto waitFor = [](const QString& p) {
        for (int i = 0; i < 1000 && !QFileInfo::exists(p); ++i)
            usleep(10000);
        return QFileInfo::exists(p);
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int rc = 1;
        try {
            auto db = vx::db::Database::open(path);
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM Probe"));
            touch(ready);
            if (waitFor(go)) {
                db->execute(QStringLiteral("INSERT INTO Probe VALUES (42)"));
                db.reset();
                rc = touch(done) ? 0 : 1;
            }
        } catch (...) {
        }
        _exit(rc);
    }
    ASSERT_TRUE(waitFor(ready));

    LogFrmModel login(context());
    EXPECT_FALSE(login.Rep_Comp(path));
    EXPECT_EQ(fileHash(path), before);

    // The idle connection's later write lands in the file as it is.
    ASSERT_TRUE(touch(go));
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(done));
    auto db = vx::db::Database::open(path);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT x FROM Probe")).toInt(), 42);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    db.reset();
    EXPECT_TRUE(login.Rep_Comp(path));
    db = vx::db::Database::open(path);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT x FROM Probe")).toInt(), 42);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

}  // namespace
}  // namespace vx::admin::test
