// The workstation's refusal for its databases ends in a working start: both
// real programs in a temporary program folder. The workstation refuses and
// starts the administration program with "10 1", which opens on the database
// tab; its answer script connects the databases and closes it; the
// workstation comes back with "1" and reaches its main window.

#include "support/test_paths.h"
#include "support/temp_program_folder.h"

#include "database/program_folder.h"
#include "platform/settings/settings_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The settings lookups here pass these two as the application and the section, so the tests differ
// only in the key they ask for.
const QString kApp = QStringLiteral("Vexlan2k");
const QString kStatus = QStringLiteral("Status");

// A file that is missing or cannot be opened reads as an empty string. The log polls rely on this:
// before the log exists contains() is false and the wait goes on.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Waits until test() holds, up to seconds.
template <typename Fn>
bool waitUntil(Fn&& test, int seconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000) {
        if (test())
            return true;
        QThread::msleep(100);
    }
    // One last try after the deadline, so a condition that came true during the final sleep of 100
    // ms still counts.
    return test();
}

class ConfigureRoad : public ::testing::Test {
protected:
    vx::test::TempProgramFolder folder;
    // Zero means that no restarted workstation is known. travel() fills it from the log, and text
    // that is no number converts to 0 as well.
    qint64 restartedPid = 0;

    void TearDown() override
    {
        // No QProcess of this test owns the restarted workstation, so it has to be ended by its
        // number. The check for a positive one matters: kill() with 0 would signal the test's own
        // process group.
        if (restartedPid > 0)
            ::kill(pid_t(restartedPid), SIGKILL);
    }

    QString script() const { return folder.filePath(QStringLiteral("answers.txt")); }

    // Runs the workstation, which refuses; returns the administration
    // program's record once it has restarted the workstation.
    QString travel(const QStringList& answers)
    {
        folder.writeFile(QStringLiteral("answers.txt"), answers.join(u'\n').toUtf8());
        QProcess vexlan;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VEXLAN_HOME"), folder.path());
        env.insert(QStringLiteral("VEXLAN_SETTINGS"), folder.settingsPath());
        env.insert(QStringLiteral("VEXLAN_ADMIN_SCRIPT"), script());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        vexlan.setProcessEnvironment(env);
        // The programs it starts inherit its output: a file outlives it, a pipe would not.
        vexlan.setStandardOutputFile(folder.filePath(QStringLiteral("output.txt")));
        // Both streams go to one file. Append keeps the error stream from truncating what the
        // output stream has put there.
        vexlan.setStandardErrorFile(folder.filePath(QStringLiteral("output.txt")), QIODevice::Append);
        vexlan.start(vx::test::appsDir() + QStringLiteral("/vexlan2017"), {});
        // This wait covers the refusing workstation alone. The administration program it started
        // runs on, and its course is followed through the log.
        EXPECT_TRUE(vexlan.waitForFinished(60000)) << "the refusing workstation did not end";
        EXPECT_EQ(vexlan.exitCode(), 0);
        const QString log = script() + QStringLiteral(".log");
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function that
        // returns void.
        EXPECT_TRUE(waitUntil([&] { return readAll(log).contains(QStringLiteral("started vexlan2017 1 pid ")); }, 60))
            << readAll(log).toStdString() << readAll(folder.filePath(QStringLiteral("output.txt"))).toStdString();
        const QString record = readAll(log);
        const qsizetype at = record.indexOf(QStringLiteral(" pid "));
        // The searched text is five characters long, so at + 5 is where the number begins:
        // "started vexlan2017 1 pid 4711" gives 4711, cut at the line end. Without a match at is
        // -1 and restartedPid stays 0.
        if (at > 0)
            restartedPid = record.mid(at + 5).section(u'\n', 0, 0).trimmed().toLongLong();
        return record;
    }

    // The workstation sets "Program started" to 1 at the end of its start.
    bool workstationStarted()
    {
        return waitUntil(
            [&] {
                // A store is opened for each try, so no try depends on what an earlier store
                // object had read before the other process wrote.
                vx::settings::SettingsStore store(folder.settingsPath());
                return store.getSetting(kApp, kStatus, QStringLiteral("Program started")) == QLatin1String("1");
            },
            60);
    }
};

TEST_F(ConfigureRoad, AMissingCatalogueIsConnectedAndTheWorkstationComesBack)
{
    vx::settings::SettingsStore store(folder.settingsPath());
    vx::database::createProgramFolder(folder.path(), store);
    const QString catalogue = folder.filePath(QStringLiteral("Mdb/Vexlan.mdb"));
    const QString moved = folder.filePath(QStringLiteral("Elsewhere/Vexlan.mdb"));
    QDir().mkpath(folder.filePath(QStringLiteral("Elsewhere")));
    // The settings still name the old place after this move, which is what makes the workstation
    // refuse. rename() does not create folders, so the target folder is made first.
    ASSERT_TRUE(QFile::rename(catalogue, moved));

    // The script selects the first database node of the first configuration. The text answer
    // stands before the browse command because that command opens the file dialog which uses it
    // up.
    const QString record = travel({
        QStringLiteral("command select 0 0"),
        QStringLiteral("answer text ") + moved,
        QStringLiteral("command Command_Vexlan_browse"),
        QStringLiteral("command MnuConfTreeDir_SDefault"),
        QStringLiteral("command close"),
    });
    EXPECT_TRUE(record.startsWith(QStringLiteral("start 10 1\n"))) << record.toStdString();
    EXPECT_TRUE(record.contains(QStringLiteral("msgBox 1: Please, configure the database")));
    EXPECT_TRUE(record.contains(QStringLiteral("window tab 1")));
    EXPECT_TRUE(record.contains(QStringLiteral("openFileName ") + moved));
    EXPECT_FALSE(record.contains(QStringLiteral("(unknown)")));
    EXPECT_FALSE(record.contains(QStringLiteral("still need configuring"))) << record.toStdString();
    ASSERT_TRUE(workstationStarted());
    // A second store object reads the settings as the two programs left them.
    vx::settings::SettingsStore after(folder.settingsPath());
    EXPECT_EQ(after.getSetting(kApp, kStatus, QStringLiteral("Vexlan DBase")), QDir::toNativeSeparators(moved));
}

TEST_F(ConfigureRoad, LostSettingsWithoutDatabasesGetNewOnesAndTheWorkstationComesBack)
{
    {
        // The inner block ends this store's life before its settings file is removed below.
        vx::settings::SettingsStore store(folder.settingsPath());
        vx::database::createProgramFolder(folder.path(), store);
    }
    // The settings are lost and the folder's shared databases gone; the
    // local databases and the templates stay.
    QFile::remove(folder.settingsPath());
    for (const char* f : {"Mdb/Vexlan.mdb", "Mdb/Offers.mdb", "Mdb/Glasses.mdb", "Mdb/Stock.mdb"})
        QFile::remove(folder.filePath(QString::fromLatin1(f)));
    QStringList answers;
    const char* names[] = {"NewCatalogue", "NewOffers", "NewGlasses", "NewStock"};
    // The index k is the database node and also picks the name. For k = 0 the three lines select
    // node 0 0, answer with Mdb/NewCatalogue and run New_db_prof. The names carry no extension,
    // while the checks at the end expect files ending in .mdb.
    for (int k = 0; k < 4; ++k) {
        answers << QStringLiteral("command select 0 %1").arg(k)
                << QStringLiteral("answer text ") + folder.filePath(QStringLiteral("Mdb/%1").arg(QLatin1String(names[k])))
                << QStringLiteral("command New_db_prof");
    }
    answers << QStringLiteral("command MnuConfTreeDir_SDefault") << QStringLiteral("command close");
    const QString record = travel(answers);
    EXPECT_TRUE(record.startsWith(QStringLiteral("start 10 1\n"))) << record.toStdString();
    EXPECT_TRUE(record.contains(QStringLiteral("window tab 1")));
    ASSERT_TRUE(workstationStarted());
    vx::settings::SettingsStore after(folder.settingsPath());
    EXPECT_EQ(after.getSetting(kApp, kStatus, QStringLiteral("Store DBase")),
              QDir::toNativeSeparators(folder.filePath(QStringLiteral("Mdb/NewStock.mdb"))));
    // The marker is read from the new file itself, so this proves the kind of database made and
    // not just that a path was stored.
    EXPECT_EQ(vx::database::databaseMarkerKind(folder.filePath(QStringLiteral("Mdb/NewCatalogue.mdb"))), QStringLiteral("catalog"));
}

TEST_F(ConfigureRoad, ClosingWithTheDatabasesStillMissingStartsNothing)
{
    vx::settings::SettingsStore store(folder.settingsPath());
    vx::database::createProgramFolder(folder.path(), store);
    QFile::remove(folder.filePath(QStringLiteral("Mdb/Vexlan.mdb")));
    // The run is written out here because travel() waits for a restart, which must not happen in
    // this test.
    folder.writeFile(QStringLiteral("answers.txt"), "command close\n");
    QProcess vexlan;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEXLAN_HOME"), folder.path());
    env.insert(QStringLiteral("VEXLAN_SETTINGS"), folder.settingsPath());
    env.insert(QStringLiteral("VEXLAN_ADMIN_SCRIPT"), script());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    vexlan.setProcessEnvironment(env);
    vexlan.setStandardOutputFile(folder.filePath(QStringLiteral("output.txt")));
    vexlan.setStandardErrorFile(folder.filePath(QStringLiteral("output.txt")), QIODevice::Append);
    vexlan.start(vx::test::appsDir() + QStringLiteral("/vexlan2017"), {});
    ASSERT_TRUE(vexlan.waitForFinished(60000));
    const QString log = script() + QStringLiteral(".log");
    ASSERT_TRUE(waitUntil([&] { return readAll(log).contains(QStringLiteral("still need configuring")); }, 60))
        << readAll(log).toStdString();
    // That nothing is started can be checked only for a limited time. The half second gives a
    // start that follows the message a chance to reach the log.
    QThread::msleep(500);
    EXPECT_FALSE(readAll(log).contains(QStringLiteral("started vexlan2017")));
}

}  // namespace
