/*
 * Checks the system services against the real machine: it starts processes, takes lock files and
 * puts a made-up program search path in place. Where a second program is needed, the tests run a
 * copy of sleep, a small shell script or this same test binary in its guard-holding mode. Results
 * of detached children come back through files that are polled, and the late answer of the desktop
 * opener through the event loop, which the test has to turn itself.
 */
#include "platform/system/system_services.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <ostream>

// Stands outside any namespace, as QString does, because GoogleTest finds it through the type of
// its argument.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx::sys;

namespace {

// Waits for a detached child's output file to appear with content.
QByteArray waitForFile(const QString& path, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QFile f(path);
        // Until the child has created the file, opening fails and the loop tries again. An empty
        // read also counts as not yet, since a shell creates the target of a redirection before
        // the command writes to it.
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (!bytes.isEmpty())
                return bytes;
        }
        QThread::msleep(20);
    }
    // After the timeout the result is empty, so the caller's comparison fails instead of the test
    // hanging.
    return QByteArray();
}

TEST(RunningPrograms, FindsThisProcessByNameAndPath)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString name = QFileInfo(self).fileName();
    // Six spellings of one program: letter case and an added .exe must not matter, and a full path
    // must match even with a needless "/./" in it.
    for (const QString& query : QStringList{name, name.toUpper(), name + QStringLiteral(".exe"),
                                 name.toUpper() + QStringLiteral(".EXE"), self,
                                 QFileInfo(self).absolutePath() + QStringLiteral("/./") + name}) {
        EXPECT_TRUE(isProgramRunning(query)) << query.toStdString();
        // At least one, not exactly one, as other copies of this test binary may be running at the
        // same time.
        EXPECT_GE(countRunningPrograms(query), 1) << query.toStdString();
    }
}

TEST(RunningPrograms, DoesNotFindWhatIsNotRunning)
{
    const QString self = QCoreApplication::applicationFilePath();
    // Near misses: an empty name must not match everything, the right file name in a wrong folder
    // must not count, and neither may the first four letters of a real name.
    for (const QString& query : QStringList{QStringLiteral("no_such_program_h2x7"), QString(),
                                 QStringLiteral("/nonexistent/folder/") + QFileInfo(self).fileName(),
                                 QFileInfo(self).fileName().left(4)}) {
        EXPECT_FALSE(isProgramRunning(query)) << query.toStdString();
        EXPECT_EQ(countRunningPrograms(query), 0) << query.toStdString();
    }
}

TEST(RunningPrograms, CountsEveryInstanceOfThatProgramOnly)
{
    // A copy of sleep under a name nothing else on this machine runs.
    vx::test::TempProgramFolder folder;
    // The process id in the name keeps two runs of this test from counting each other's sleepers.
    const QString name = QStringLiteral("Sleeper_%1").arg(QCoreApplication::applicationPid());
    const QString copy = folder.filePath(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), copy));
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOwner);
    QProcess a, b;
    a.start(copy, {QStringLiteral("30")});
    b.start(copy, {QStringLiteral("30")});
    ASSERT_TRUE(a.waitForStarted());
    ASSERT_TRUE(b.waitForStarted());
    EXPECT_EQ(countRunningPrograms(name.toLower()), 2);
    EXPECT_EQ(countRunningPrograms(copy), 2);
    EXPECT_EQ(countRunningPrograms(QStringLiteral("/usr/bin/") + name), 0);  // another folder
    a.kill();
    // Waiting also collects the ended child from the system. Until then it would still be in the
    // process table and could be counted.
    a.waitForFinished();
    EXPECT_EQ(countRunningPrograms(name), 1);
    b.kill();
    b.waitForFinished();
    EXPECT_FALSE(isProgramRunning(name));
}

TEST(StartProgram, StartsAndReportsFailure)
{
    // Starts with old text in it, to show that a successful start clears the message and does not
    // just leave it alone.
    QString error = QStringLiteral("stale");
    EXPECT_TRUE(startProgram(QStringLiteral("/bin/true"), {}, &error));
    EXPECT_TRUE(error.isEmpty());

    EXPECT_FALSE(startProgram(QStringLiteral("/nonexistent/program_h2"), {QStringLiteral("x")}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("program_h2"))) << error.toStdString();
    EXPECT_FALSE(startProgram(QStringLiteral("/nonexistent/program_h2"), {}));  // no error text wanted
}

TEST(StartProgram, ArgumentsReachTheChildUnchanged)
{
    vx::test::TempProgramFolder folder;
    const QString out = folder.filePath(QStringLiteral("arg.txt"));
    // For sh -c, the word after the script becomes $0, so "x" only fills that place; this text
    // arrives as $1 and the output path as $2. Had a shell read the list as one line, the quotes,
    // $HOME and backticks would have changed.
    const QString awkward = QStringLiteral("a b \"c\" 'd' $HOME `x` ; rm -rf / \\ ü");
    // An argument list, not a shell line: the script's $1 is our text.
    ASSERT_TRUE(startProgram(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$2\""),
                              QStringLiteral("x"), awkward, out}));
    EXPECT_EQ(QString::fromUtf8(waitForFile(out)), awkward);
}

TEST(SiblingProgram, LivesBesideThisProgram)
{
    const QString path = siblingProgramPath(QStringLiteral("ostrel2017"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QCoreApplication::applicationDirPath());
    // Only the beginning is compared, which leaves room for a file ending such as .exe.
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("ostrel2017")));
}

TEST(SingleInstance, OnePerProgramFolder)
{
    vx::test::TempProgramFolder a;
    vx::test::TempProgramFolder b;
    {
        SingleInstanceGuard first(QStringLiteral("vexlan2017"), a.path());
        EXPECT_TRUE(first.isFirst());
        // The same folder spelled another way must lead to the same lock, or a second start
        // through a different path would get past the guard.
        SingleInstanceGuard second(QStringLiteral("vexlan2017"), a.path() + QStringLiteral("/Config/.."));
        EXPECT_FALSE(second.isFirst());
        SingleInstanceGuard otherFolder(QStringLiteral("vexlan2017"), b.path());
        EXPECT_TRUE(otherFolder.isFirst());
        // Program name and folder together make the identity: changing either one gives a guard of
        // its own, even while the first is held.
        SingleInstanceGuard otherProgram(QStringLiteral("ostrel2017"), a.path());
        EXPECT_TRUE(otherProgram.isFirst());
    }
    // Released with its holder.
    SingleInstanceGuard again(QStringLiteral("vexlan2017"), a.path());
    EXPECT_TRUE(again.isFirst());
}

TEST(SingleInstance, AnotherProgramHoldsItUntilItDies)
{
    vx::test::TempProgramFolder folder;
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--hold-guard"), QStringLiteral("vexlan2017"), folder.path()});
    // The child prints its line only after taking the guard, so reading "held" here settles the
    // order. Without the wait, this process might take the guard first.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("held"));

    {
        // The refused guard is gone again at the end of this block, before the holder is killed.
        SingleInstanceGuard mine(QStringLiteral("vexlan2017"), folder.path());
        EXPECT_FALSE(mine.isFirst());
    }
    // A crash leaves the lock file behind; it must not block the next start.
    holder.kill();
    // The holder must really have ended before the next try, otherwise it would still count as
    // running.
    ASSERT_TRUE(holder.waitForFinished());
    SingleInstanceGuard afterCrash(QStringLiteral("vexlan2017"), folder.path());
    EXPECT_TRUE(afterCrash.isFirst());
}

TEST(SingleInstance, AnEmptyLockFileOfAKilledStartIsNoInstance)
{
    vx::test::TempProgramFolder folder;
    QString lockPath;
    {
        SingleInstanceGuard first(QStringLiteral("vexlan2017"), folder.path());
        ASSERT_TRUE(first.isFirst());
        // The path is asked while the guard exists and used after the block has released it, so
        // the file made below is the test's own and no instance stands behind it.
        lockPath = first.lockPath();
    }
    // Killed after creating the lock file and before writing into it.
    QFile empty(lockPath);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    SingleInstanceGuard next(QStringLiteral("vexlan2017"), folder.path());
    EXPECT_TRUE(next.isFirst());
}

TEST(TempNames, UniqueAndInsideTheFolder)
{
    vx::test::TempProgramFolder folder;
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString p = tempFileName(folder.path());
        EXPECT_EQ(QFileInfo(p).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(p).fileName().startsWith(QStringLiteral("rad")));
        EXPECT_TRUE(p.endsWith(QStringLiteral(".tmp")));
        EXPECT_FALSE(QFile::exists(p));
        EXPECT_FALSE(seen.contains(p));
        seen.insert(p);
        // Creating the file makes the name taken. The set then checks that none of the 200 names
        // comes twice, and the check on existence that none was there before.
        QFile(p).open(QIODevice::WriteOnly);  // taken names are not given again
    }
    EXPECT_TRUE(tempFileName(folder.path(), QStringLiteral(".xlsx")).endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(QFileInfo(userTempFolder()).isDir());
}

// Receives what the desktop opener hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // The desktop services call this by its name given as text, so it must stay a slot taking one
    // QUrl. A renamed method would still compile and then receive nothing.
    void handle(const QUrl& url) { urls << url; }
};

// The search path of programs for the length of a test.
class SearchPath {
public:
    // The old value is saved in the initialiser, before the body replaces it. The change holds for
    // the whole process and for children started meanwhile, so an object of this class belongs in
    // a local scope.
    explicit SearchPath(const QString& folder) : m_saved(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(folder)); }
    ~SearchPath() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

TEST(DesktopOpener, HandsFilesAndAddressesToTheDesktop)
{
    vx::test::TempProgramFolder folder;
    const QString file = folder.writeFile(QStringLiteral("Reports/Offer 12 (copy).xlsx"), "x");
    // Without xdg-open the opening goes through the desktop services.
    QDir(folder.path()).mkpath(QStringLiteral("bin"));
    const SearchPath path(folder.filePath(QStringLiteral("bin")));
    UrlCatcher catcher;
    // The handlers point at a local object, so they are taken off again below, before it is
    // destroyed.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "handle");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "handle");
    auto opener = makeDesktopOpener();
    EXPECT_TRUE(opener->open(file));
    EXPECT_TRUE(opener->open(QStringLiteral("https://example.com/help?a=1&b=2")));
    EXPECT_FALSE(opener->open(QString()));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // Two, not three: the empty name was refused without reaching the desktop. The assertion also
    // guards the two index accesses after it.
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), file);
    EXPECT_EQ(catcher.urls[1], QUrl(QStringLiteral("https://example.com/help?a=1&b=2")));

    RecordingOpener recorder;
    EXPECT_TRUE(recorder.open(file));
    EXPECT_EQ(recorder.opened, QStringList{file});
}

// An xdg-open that answers with the given exit status, after noting what it was given.
QString fakeXdgOpen(const vx::test::TempProgramFolder& folder, int exitCode)
{
    // The two arg() calls fill %1 with the note's path and %2 with the exit status. The %s and $1
    // are not place markers for Qt and stay for the shell.
    const QString script = folder.writeFile(
        QStringLiteral("bin/xdg-open"),
        QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1\"\nexit %2\n")
            .arg(folder.filePath(QStringLiteral("asked.txt")))
            .arg(exitCode)
            .toUtf8());
    // Without the execute permission the script would not be found as a program on the search
    // path.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    return script;
}

// xdg-open starts and then finds no application for the file: the opener
// tells so once it has answered; an answer of success tells nothing.
TEST(DesktopOpener, AnOpenThatFailsAfterItStartedIsToldLater)
{
    for (const int exitCode : {3, 0}) {
        SCOPED_TRACE(exitCode);
        vx::test::TempProgramFolder folder;
        const QString file = folder.writeFile(QStringLiteral("Reports/Prices.ods"), "x");
        fakeXdgOpen(folder, exitCode);
        const SearchPath path(folder.filePath(QStringLiteral("bin")));
        auto opener = makeDesktopOpener();
        QStringList failed;
        bool answered = false;
        // Set before opening, so that even a quick answer finds its receiver.
        opener->failedLater = [&](const QString& f) { failed << f; };
        // True for both exit statuses, since it only says that the program was started.
        ASSERT_TRUE(opener->open(file));
        EXPECT_EQ(waitForFile(folder.filePath(QStringLiteral("asked.txt"))), QFile::encodeName(file));
        // The answer arrives through the event loop.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && !answered) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // With no event loop running, processEvents() does not carry out deleteLater(), so
            // these deletions are sent by hand.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // With status 3 the loop ends at the first report. With status 0 no report should ever
            // come, so 500 ms of silence is taken as the answer.
            answered = !failed.isEmpty() || (exitCode == 0 && t.elapsed() > 500);
        }
        // Status 3 must give exactly one report, with the path as it was passed to open(), and
        // status 0 none.
        EXPECT_EQ(failed, exitCode ? QStringList{file} : QStringList{});
    }
}

}  // namespace

#include "test_system_services.moc"
