/*
 * Checks that a file is replaced as a whole or not at all, that abandoned temporary files are
 * cleared without touching those in use, and that a lock ends with the process holding it. Two
 * ways of writing run through the same parameterised tests, which compare the target's bytes and
 * then the folder's listing, so a stray temporary file fails them too. Whatever would end or
 * hamper the test program, such as a size limit, a kill or a lock held by someone else, happens in
 * a child process. Tests using a child wait until it is ready before they act on what it holds.
 */
#include "platform/files/atomic_file.h"
#include "platform/files/leftovers.h"
#include "support/child_process.h"
#include "support/owner_marks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>

using namespace vx::files;
using vx::test::HoldingChild;
using vx::test::runWithFileSizeLimit;

namespace {

// A file that cannot be opened yields a marker text, so a missing file is not mistaken for an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Temporary names start with a dot, so without QDir::Hidden the listing would miss the very files
// the tests look for. Subfolders are not listed.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A failed ASSERT leaves just this helper, not the calling test, and it needs a function returning
// void.
void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void makeOld(const QString& path)
{
    // ReadWrite opens without truncating, so the contents survive; setFileTime needs the file
    // open. The time moves back 600 seconds, which is enough for the cleanup to stop treating the
    // file as fresh.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
}

struct WriteCase {
    const char* name;
    std::function<bool(const QString& path, const QByteArray& bytes, QString* error)> write;
};

// Both entries share one signature: the first hands over finished bytes, the second lets a
// callback fill a file whose path it is given.
const WriteCase kWriters[] = {
    {"whole bytes", [](const QString& p, const QByteArray& b, QString* e) { return writeFileAtomically(p, b, e); }},
    {"writer by name",
     [](const QString& p, const QByteArray& b, QString* e) {
         return replaceFileAtomically(
             p,
             [&](const QString& tmp, QString* why) {
                 QFile f(tmp);
                 // QFile buffers, so a write can report its full size and the disk error show up
                 // no earlier than flush. All three results are therefore checked.
                 if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size() || !f.flush()) {
                     *why = f.errorString();
                     return false;
                 }
                 return true;
             },
             e);
     }},
};

class AtomicWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(AtomicWrite, ReplacesTheFileAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    writePlain(path, "old");
    // The new contents arrive in a different file with a mode of its own, so the old one's
    // owner-only access has to be carried over or a private file would become readable to others.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString error;
    ASSERT_TRUE(GetParam().write(path, "new contents", &error)) << error.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("new contents"));
    const auto perms = QFile::permissions(path);
    EXPECT_TRUE(perms & QFileDevice::WriteOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) << "the new version is as private";
    EXPECT_EQ(namesIn(dir.path()), QStringList{"a.txt"}) << "no temporary file stays";
}

TEST_P(AtomicWrite, AFullDiskKeepsTheOldFileAndReportsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    const QByteArray old(3000, 'o');
    writePlain(path, old);
    // 8 KB may still be written; the new version needs 64 KB.
    const int code = runWithFileSizeLimit(8192, [&] {
        QString error;
        const bool ok = GetParam().write(path, QByteArray(65536, 'n'), &error);
        // Success is the wrong outcome here. 0 means that the write failed and its message names
        // the target; the child hands this number back as its exit code.
        return ok ? 1 : (error.contains(QStringLiteral("a.txt")) ? 0 : 2);
    });
    EXPECT_EQ(code, 0) << "1: reported success, 2: the message does not name the file";
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(namesIn(dir.path()), QStringList{"a.txt"});
}

TEST_P(AtomicWrite, ANameOfTheLongestKindIsWritten)
{
    QTemporaryDir dir;
    // 125 Cyrillic letters: 250 bytes, as long as a file name may be.
    const QString path = dir.filePath(QString(125, QChar(0x0416)));
    QString error;
    ASSERT_TRUE(GetParam().write(path, "x", &error)) << error.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("x"));
}

TEST_P(AtomicWrite, AFolderOrAMissingFolderIsRefused)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("taken"));
    QString error;
    EXPECT_FALSE(GetParam().write(dir.filePath(QStringLiteral("taken")), "x", &error));
    EXPECT_FALSE(GetParam().write(dir.filePath(QStringLiteral("none/a.txt")), "x", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("none")));
}

INSTANTIATE_TEST_SUITE_P(Files, AtomicWrite, ::testing::ValuesIn(kWriters),
                         [](const auto& info) {
                             // Test names may not contain spaces, so "whole bytes" becomes
                             // "whole_bytes". The Files prefix keeps these tests apart from the
                             // plain AtomicWrite ones.
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ')
                                     c = '_';
                             return n;
                         });

TEST(AtomicWrite, AFailingWriterLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    writePlain(path, "old");
    QString error;
    EXPECT_FALSE(replaceFileAtomically(path, [](const QString&, QString* why) {
        *why = QStringLiteral("the library gave up");
        return false;
    }, &error));
    // The message joins the target's path with the callback's own reason, which comes last.
    EXPECT_TRUE(error.endsWith(QStringLiteral("the library gave up")) && error.contains(path)) << error.toStdString();
    // An exception passes through to the caller, yet the temporary file must still go. The return
    // type is spelled out because a body that merely throws would be deduced as void.
    EXPECT_THROW(replaceFileAtomically(path, [](const QString&, QString*) -> bool { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_EQ(namesIn(dir.path()), QStringList{"a.txt"});
}

TEST(LeftoverTempFiles, OnlyThoseOfAnEndedWriterGo)
{
    QTemporaryDir dir;
    // These names carry no owner mark, so age and lock decide: the first is old and unlocked and
    // goes, the second is too young, the third is old but locked. The last two do not have the
    // form of a temporary name.
    const QString dead = dir.filePath(QStringLiteral(".~a.txt.vxtmp-abc123"));
    const QString young = dir.filePath(QStringLiteral(".~b.txt.vxtmp-abc123"));
    const QString held = dir.filePath(QStringLiteral(".~c.txt.vxtmp-abc123"));
    const QString office = dir.filePath(QStringLiteral(".~lock.report.ods#"));
    const QString plain = dir.filePath(QStringLiteral("a.txt"));
    for (const QString& p : {dead, young, held, office, plain})
        writePlain(p, "x");
    for (const QString& p : {dead, held, office, plain})
        makeOld(p);
    // A writer that still lives holds a lock on its temporary file.
    HoldingChild writer([&] {
        // The descriptor stays open on purpose of the lock: closing it would release the flock,
        // which has to last until the child is killed.
        const int fd = ::open(QFile::encodeName(held).constData(), O_RDWR);
        ::flock(fd, LOCK_EX);
    });
    ASSERT_TRUE(writer.ready());
    EXPECT_EQ(removeLeftoverTempFiles(dir.path()), 1);
    EXPECT_EQ(namesIn(dir.path()),
              (QStringList{".~b.txt.vxtmp-abc123", ".~c.txt.vxtmp-abc123", ".~lock.report.ods#", "a.txt"}));
    writer.kill();
    // The kill released the lock, so the same old file now counts as abandoned. The young one
    // still stays.
    EXPECT_EQ(removeLeftoverTempFiles(dir.path()), 1);
    EXPECT_FALSE(QFile::exists(held));
}

TEST(LeftoverTempFiles, AKilledWritersFileGoesAtOnce)
{
    // A run killed while writing and started again at once: its writer's
    // file is young, but the name says its process has ended.
    QTemporaryDir dir;
    // The owner mark stands between ".vxtmp-" and the final random part.
    const QString gone = QStringLiteral(".~settings.ini.vxtmp-") + vx::test::goneOwnerMark() + QStringLiteral("-abc123");
    const QString mine = QStringLiteral(".~settings.ini.vxtmp-") + ownerMark() + QStringLiteral("-abc123");
    for (const QString& name : {gone, mine})
        writePlain(dir.filePath(name), "x");
    // The living owner's file is made old and the ended owner's left young, which shows that the
    // mark outweighs age in both directions.
    makeOld(dir.filePath(mine));
    EXPECT_EQ(removeLeftoverTempFiles(dir.path()), 1);
    EXPECT_EQ(namesIn(dir.path()), QStringList{mine});
}

// A write in a folder removes there what killed writes of this system left
// on this machine, whatever file they were for, and nothing else: not a
// write in progress, not another machine's, not an unmarked or another
// program's file, nothing in a subfolder.
TEST_P(AtomicWrite, RemovesWhatKilledWritersLeftInItsFolderAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("old")));
    const QString gone = vx::test::goneOwnerMark();
    // The child does nothing but stay alive, so that its mark names a running process throughout
    // the write below.
    HoldingChild running([] {});
    ASSERT_TRUE(running.ready());
    const QString alive = vx::test::ownerMarkOf(running.pid());
    const QString held = QStringLiteral(".~Offer39.dxf.vxtmp-") + gone + QStringLiteral("-held00");
    // The cleanup done by a write is stricter than removeLeftoverTempFiles: that one takes an old
    // file without a mark, while here such a file stays.
    const struct {
        QString name;
        bool goes;
    } files[] = {
        {QStringLiteral(".~Offer41.dxf.vxtmp-") + gone + QStringLiteral("-abc123"), true},
        {QStringLiteral(".~Plan 7-20260301101500.opt.vxtmp-") + gone + QStringLiteral("-x1y2z3"), true},
        {QStringLiteral(".~Offer41.dxf.vxtmp-") + alive + QStringLiteral("-abc123"), false},
        {QStringLiteral(".~Offer41.dxf.vxtmp-p12345m0badf00d-abc123"), false},
        {QStringLiteral(".~Offer41.dxf.vxtmp-k1ll3d"), false},
        {QStringLiteral(".~lock.Offer41.dxf#"), false},
        {QStringLiteral("Offer41.dxf.part"), false},
        {QStringLiteral("old/.~Offer40.dxf.vxtmp-") + gone + QStringLiteral("-abc123"), false},
        {held, false},
    };
    QStringList stay;
    for (const auto& f : files) {
        writePlain(dir.filePath(f.name), QByteArray(4096, 'x'));
        // All of them are aged, so none stays merely for being young.
        makeOld(dir.filePath(f.name));
        if (!f.goes)
            stay << f.name;
    }
    // Its name says gone, yet a process still holds it as a writer does.
    HoldingChild holder([&] {
        // Opened without O_CREAT, so the file has to be written before this child starts.
        const int fd = ::open(QFile::encodeName(dir.filePath(held)).constData(), O_RDWR);
        ::flock(fd, LOCK_EX);
    });
    ASSERT_TRUE(holder.ready());

    QString error;
    ASSERT_TRUE(GetParam().write(dir.filePath(QStringLiteral("Offer42.dxf")), "new", &error)) << error.toStdString();
    QStringList left = namesIn(dir.path());
    for (const QString& n : namesIn(dir.filePath(QStringLiteral("old"))))
        left << QStringLiteral("old/") + n;
    stay << QStringLiteral("Offer42.dxf");
    // The table is not in name order, so both lists are sorted before they are compared.
    left.sort();
    stay.sort();
    EXPECT_EQ(left.join(u'\n').toStdString(), stay.join(u'\n').toStdString());
}

// Killed just before its file takes its name, a writer leaves the old file
// as it was and its whole temporary file beside it; the next write there,
// of any file, takes that away.
TEST_P(AtomicWrite, AKilledWritersFileGoesAtTheNextWriteInItsFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Offer41.dxf"));
    writePlain(path, "old");
    const QByteArray drawing(300 * 1024, 'L');
    const int code = vx::test::runInChild([&] {
        // The hook is set inside the child, so the parent's later write runs without it.
        observeFileWrites([](const QString&) { vx::test::killThisProcess(); });
        GetParam().write(path, drawing, nullptr);
        return 0;
    });
    // A child ended by a signal is reported as 128 plus its number, 137 here. The 0 returned above
    // would mean that the kill never happened.
    ASSERT_EQ(code, 128 + SIGKILL);
    EXPECT_EQ(readAll(path), QByteArray("old"));
    const QStringList left = QDir(dir.path()).entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1) << left.join(u',').toStdString();
    // The full 307200 bytes are there, so the data was complete before the name was to change.
    EXPECT_EQ(QFileInfo(dir.filePath(left[0])).size(), drawing.size());
    ASSERT_TRUE(GetParam().write(dir.filePath(QStringLiteral("Offer42.dxf")), "new", nullptr));
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"Offer41.dxf", "Offer42.dxf"}));
}

TEST(AtomicWrite, ANewFileNeverTakesThePlaceOfOneThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spring.mdb"));
    QString error;
    ASSERT_TRUE(writeNewFileAtomically(path, "first", &error)) << error.toStdString();
    // Refusal must keep the first contents, name the path and clear the temporary file as well.
    EXPECT_FALSE(writeNewFileAtomically(path, "second", &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("first"));
    EXPECT_EQ(namesIn(dir.path()), QStringList{"spring.mdb"});
}

TEST(FileLock, ALockDiesWithItsHolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lock"));
    {
        HoldingChild holder([&] {
            // Static, so that the lock outlives the lambda and is still held while the child waits
            // to be killed.
            static FileLock lock(path);
            if (!lock.tryLock())
                ::_exit(3);
        });
        ASSERT_TRUE(holder.ready());
        FileLock mine(path);
        EXPECT_FALSE(mine.tryLock());
        // tryLock returns false both for a busy lock and for an error; this call tells them apart.
        EXPECT_TRUE(mine.isHeldElsewhere());
        EXPECT_FALSE(mine.lock(50));
        holder.kill();
        // The child had no chance to unlock, and the object refused before must now succeed.
        EXPECT_TRUE(mine.tryLock()) << "killed while holding it";
    }
    // A lock file a killed run created but never filled in is no lock.
    writePlain(path, QByteArray());
    FileLock afterEmpty(path);
    EXPECT_TRUE(afterEmpty.tryLock());
    // Another object on the same path is refused even within one process, until the first one
    // unlocks.
    FileLock second(path);
    EXPECT_FALSE(second.tryLock()) << "a second holder in the same program";
    afterEmpty.unlock();
    EXPECT_TRUE(second.tryLock());
}

TEST(FileLock, AnUnwritableFolderIsAnErrorNotAHolder)
{
    FileLock lock(QStringLiteral("/nonexistent-folder/x.lock"));
    // The lock file cannot be created in a missing folder. That must show as an error text and not
    // as another holder, or a caller would wait for a process that does not exist.
    EXPECT_FALSE(lock.tryLock());
    EXPECT_FALSE(lock.isHeldElsewhere());
    EXPECT_FALSE(lock.errorString().isEmpty());
}

}  // namespace
