// Locks between programs, compaction, repair, integrity and backup copies.

#include "support/test_paths.h"
#include "db_fixture.h"
#include "platform/db/maintenance.h"
#include "support/child_process.h"
#include "support/owner_marks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <sqlite3.h>
#include <chrono>
#include <thread>

using namespace vx::db;
using namespace vx::db::test;
using K = DbError::Kind;

namespace {

// Another program's connection, without this layer.
struct RawConn {
    explicit RawConn(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~RawConn() { sqlite3_close(db); }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    sqlite3* db = nullptr;
};

// The journal mode written in a closed file's header: 2 for WAL, 1 for a rollback journal.
int headerJournal(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(20);
    if (head.size() < 20 || head[18] != head[19])
        return -1;
    return head[18];
}

// Another program that keeps the file open and does nothing.
struct IdleHolder {
    explicit IdleHolder(const QString& path, const char* mode = "--hold")
    {
        process.start(vx::test::dbOtherProgram(), {mode, path});
        ready = process.waitForStarted() && process.waitForReadyRead(30000) && process.readLine().trimmed() == "ready";
    }
    // Lets it read once more and end; returns the rows it saw then.
    QByteArray finish()
    {
        process.write("go\n");
        process.closeWriteChannel();
        process.waitForFinished(30000);
        return process.readAll().trimmed();
    }
    ~IdleHolder()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    QProcess process;
    bool ready = false;
};

class MaintenanceTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db->createTable(partsDef());
        Transaction t = db->transaction();
        for (int i = 0; i < 3000; ++i)
            db->execute("INSERT INTO Parts (Name, Qty, Note) VALUES (?, ?, ?)",
                        {QString("P%1").arg(i), i, QString(200, QChar('a' + i % 26))});
        t.commit();
    }
    QStringList folderFiles() const
    {
        return QDir(QFileInfo(path).path()).entryList(QDir::Files, QDir::Name);
    }
};

}  // namespace

TEST_F(MaintenanceTest, ExclusiveLockOfAnotherProgramIsLockedAtOpen)
{
    db->close();
    RawConn other(path);
    ASSERT_EQ(other.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "UPDATE Parts SET Qty = -1 WHERE ID = 2"), SQLITE_OK);
    const QByteArray before = fileHash(path);
    EXPECT_DB_ERROR(Database::open(path, Database::OpenMode::ReadWrite, 100), K::Locked);
    EXPECT_EQ(fileHash(path), before);
    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
}

TEST_F(MaintenanceTest, WriterHoldingTheFileMakesWritesLockedNotLost)
{
    RawConn other(path);
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE; UPDATE Parts SET Qty = -1 WHERE ID = 2"), SQLITE_OK);
    db->setBusyTimeout(100);
    const QByteArray before = fileHash(path);
    // Reading goes on (WAL); writing reports Locked and changes nothing.
    EXPECT_EQ(db->scalar("SELECT Qty FROM Parts WHERE Name = ?", {"P1"}).toInt(), 1);
    EXPECT_DB_ERROR(db->execute("UPDATE Parts SET Qty = 5 WHERE Name = ?", {"P2"}), K::Locked);
    EXPECT_DB_ERROR(db->transaction(), K::Locked);
    auto rs = db->openRecordset("Parts");
    rs->edit();
    rs->setValue("Qty", 77);
    EXPECT_DB_ERROR(rs->update(), K::Locked);
    EXPECT_EQ(fileHash(path), before);
    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    rs->update();  // the edit was kept; it goes through once the lock is gone
    EXPECT_EQ(db->scalar("SELECT Qty FROM Parts WHERE Name = ?", {"P1"}).toInt(), -1);
    EXPECT_EQ(db->scalar("SELECT Qty FROM Parts WHERE Name = ?", {"P0"}).toInt(), 77);
    EXPECT_EQ(db->scalar("SELECT Qty FROM Parts WHERE Name = ?", {"P2"}).toInt(), 2);
}

TEST_F(MaintenanceTest, ShortWritesOfAnotherProgramAreWaitedFor)
{
    auto second = Database::open(path);
    Transaction t = second->transaction();
    second->execute("UPDATE Parts SET Qty = ? WHERE Name = ?", {-5, "P5"});
    std::thread finisher([&t] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.commit();
    });
    db->execute("UPDATE Parts SET Qty = ? WHERE Name = ?", {-6, "P6"});  // waits, then succeeds
    finisher.join();
    EXPECT_EQ(db->scalar("SELECT Qty FROM Parts WHERE Name = ?", {"P5"}).toInt(), -5);
    EXPECT_EQ(db->scalar("SELECT Qty FROM Parts WHERE Name = ?", {"P6"}).toInt(), -6);
}

// A window that opens a second connection to a file the program has open
// (a structure check, a list of its own) leaves the first one's locks in
// place: another program that opens and closes the file meanwhile must not
// take it for unused and remove its log, which would lose every write made
// after through the first connection.
TEST_F(MaintenanceTest, ASecondOpenInTheProgramKeepsTheFirstOnesLocks)
{
    db->execute("UPDATE Parts SET Qty = ? WHERE Name = ?", {-7, "P7"});
    Database::open(path)->close();
    {
        IdleHolder other(path);
        ASSERT_TRUE(other.ready);
        EXPECT_EQ(other.finish(), "rows 3000");
    }
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal"))) << "the open file's log was removed";
    db->execute("INSERT INTO Parts (Name, Qty) VALUES (?, ?)", {"after", 3});
    IdleHolder reader(path, "--hold-read");
    ASSERT_TRUE(reader.ready);
    EXPECT_EQ(reader.finish(), "rows 3001");
}

// The workstation and the administration program write the same file in
// short transactions: neither may fail on the other's writes. The other
// program runs as a process of its own and stops once it has seen this one's
// rows appear while it wrote; this one does the same, so the writes interleave.
TEST_F(MaintenanceTest, TwoProgramsWritingAtOnceNeitherFails)
{
    QProcess other;
    other.start(vx::test::dbOtherProgram(), {path});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(other.waitForReadyRead(30000));
    ASSERT_EQ(other.readLine().trimmed(), "ready");
    auto rs = db->openRecordset("Parts", RecordsetType::Table);
    rs->setIndex("Name");
    QElapsedTimer timer;
    timer.start();
    int mine = 0;
    for (;; ++mine) {
        Transaction t = db->transaction();
        db->execute("INSERT INTO Parts (Name, Qty) VALUES (?, ?)", {QString("m%1").arg(mine), mine});
        db->execute("UPDATE Parts SET Qty = Qty + 1 WHERE Name = ?", {"P1"});
        t.commit();
        rs->seek(SeekOp::Equal, {"P1"});  // a cursor reads between the other's writes
        ASSERT_FALSE(rs->noMatch());
        if (mine >= 99 && db->scalar("SELECT count(*) FROM Parts WHERE Name LIKE ?", {"o%"}).toInt() > 0)
            break;
        ASSERT_LT(timer.elapsed(), 30000) << "the other program never wrote";
    }
    ++mine;
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    const int theirs = db->scalar("SELECT count(*) FROM Parts WHERE Name LIKE ?", {"o%"}).toInt();
    EXPECT_GE(theirs, 100);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts WHERE Name LIKE ?", {"m%"}).toInt(), mine);
    EXPECT_EQ(db->scalar("SELECT Qty FROM Parts WHERE Name = ?", {"P1"}).toInt(), 1 + mine + theirs);
    EXPECT_EQ(db->scalar("SELECT count(DISTINCT ID) FROM Parts").toInt(), 3000 + mine + theirs);
    EXPECT_EQ(rs->recordCount(), 3000 + mine + theirs);
}

TEST_F(MaintenanceTest, CompactionKeepsAllRows)
{
    db->execute("DELETE FROM Parts WHERE Qty % 2 = 0");
    db->close();
    const qint64 before = QFileInfo(path).size();
    const QString copy = tmp.filePath("Mdb/Copy.mdb");
    compactDatabase(path, copy);
    EXPECT_DB_ERROR(compactDatabase(path, copy), K::Io);  // never over an existing file
    compactInPlace(path);
    EXPECT_LT(QFileInfo(path).size(), before);
    for (const QString& p : {path, copy}) {
        auto d = Database::open(p);
        EXPECT_EQ(d->scalar("SELECT count(*) FROM Parts").toInt(), 1500);
        EXPECT_EQ(d->scalar("SELECT sum(Qty) FROM Parts").toLongLong(), 1500LL * 1500);
        EXPECT_EQ(d->tableDef("Parts").indexes.size(), 2);
        // Counter numbers continue after the highest one given out.
        d->execute("INSERT INTO Parts (Name) VALUES (?)", {"new"});
        EXPECT_EQ(d->lastInsertId(), 3001);
    }
    EXPECT_EQ(folderFiles(), QStringList({"Copy.mdb", "Test.mdb"}));  // no temporary files left
}

// A run killed while compacting leaves its copy (as large as the database)
// and the copy's journal beside the file; the next compaction there removes
// them, and leaves alone what a live process is making.
TEST_F(MaintenanceTest, CompactionRemovesTheCopiesOfKilledRuns)
{
    db->close();
    vx::test::HoldingChild running([] {});
    ASSERT_TRUE(running.ready());
    const QString live = "~Test.mdb." + vx::test::ownerMarkOf(running.pid()) + "-7e.tmp";
    const QString older = "~Test.mdb.7e.tmp";  // an older version's: whose it is cannot be told
    for (const QString& name : {live, older})
        QFile(tmp.filePath("Mdb/" + name)).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"in place", [&] { compactInPlace(path); }},
        {"into an archive", [&] { compactDatabase(path, tmp.filePath("Mdb/Archive.mdb")); }},
        {"a backup", [&] { backupDatabase(path, tmp.filePath("Mdb/Backup.mdb")); }},
        {"a repair", [&] { repairDatabase(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString gone = "~Test.mdb." + vx::test::goneOwnerMark() + "-7f.tmp";
        for (const QString& name : QStringList{gone, gone + "-journal", gone + "-wal"})
            ASSERT_TRUE(QFile(tmp.filePath("Mdb/" + name)).open(QIODevice::WriteOnly));
        c.run();
        for (const QString& name : QStringList{gone, gone + "-journal", gone + "-wal"})
            EXPECT_FALSE(QFileInfo::exists(tmp.filePath("Mdb/" + name))) << name.toStdString();
        for (const QString& name : {live, older})
            EXPECT_TRUE(QFileInfo::exists(tmp.filePath("Mdb/" + name))) << name.toStdString();
    }
    EXPECT_EQ(Database::open(path)->scalar("SELECT count(*) FROM Parts").toInt(), 3000);
}

TEST_F(MaintenanceTest, CompactInPlaceRefusesAFileInUse)
{
    const QByteArray before = fileHash(path);
    EXPECT_DB_ERROR(compactInPlace(path), K::Locked);  // db is still open
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts").toInt(), 3000);
    db->close();
    EXPECT_DB_ERROR(compactInPlace(tmp.filePath("Mdb/None.mdb")), K::FileMissing);
    (void)before;
}

// An idle connection of another program holds no transaction, yet a file
// swapped in under it would leave it reading the old file and failing to
// write: compaction and repair leave such a file alone.
TEST_F(MaintenanceTest, AFileOpenIdleInAnotherProgramIsLeftAlone)
{
    db->execute("DELETE FROM Parts WHERE Qty % 2 = 0");
    db->close();
    const qint64 before = QFileInfo(path).size();
    // An earlier compaction must leave the file in a mode in which an idle
    // reader can be seen.
    compactInPlace(path);
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(headerJournal(path), 2);
    for (const char* mode : {"--hold", "--hold-read"}) {
        SCOPED_TRACE(mode);
        IdleHolder other(path, mode);
        ASSERT_TRUE(other.ready) << other.process.readAllStandardError().toStdString();
        const QByteArray hash = fileHash(path);
        EXPECT_DB_ERROR(compactInPlace(path), K::Locked);
        EXPECT_DB_ERROR(repairDatabase(path), K::Locked);
        EXPECT_EQ(fileHash(path), hash);
        EXPECT_EQ(other.finish(), "rows 1500");
        EXPECT_EQ(other.process.exitCode(), 0);
    }

    compactInPlace(path);
    EXPECT_EQ(headerJournal(path), 2);
    // A program that opens the file afterwards finds the compacted rows.
    IdleHolder later(path);
    ASSERT_TRUE(later.ready);
    EXPECT_EQ(later.finish(), "rows 1500");
}

// Compaction, repair and copies leave every file in WAL mode, the mode in
// which an idle connection of another program can be seen.
TEST_F(MaintenanceTest, EveryFileLeftByMaintenanceIsInWalMode)
{
    db->close();
    {
        // A file of an older kind, in rollback-journal mode.
        RawConn raw(path);
        ASSERT_EQ(raw.exec("PRAGMA journal_mode=DELETE"), SQLITE_OK);
    }
    ASSERT_EQ(headerJournal(path), 1);
    repairDatabase(path);  // sound: only the journal mode changes
    EXPECT_EQ(headerJournal(path), 2);
    {
        RawConn raw(path);
        ASSERT_EQ(raw.exec("PRAGMA journal_mode=DELETE"), SQLITE_OK);
    }
    compactInPlace(path);
    EXPECT_EQ(headerJournal(path), 2);
    const QString copy = tmp.filePath("Mdb/Copy.mdb"), backup = tmp.filePath("Mdb/Backup.mdb");
    compactDatabase(path, copy);
    backupDatabase(path, backup);
    EXPECT_EQ(headerJournal(copy), 2);
    EXPECT_EQ(headerJournal(backup), 2);
    for (const QString& name : folderFiles())  // the copies are one file each, and no scratch file is left
        EXPECT_TRUE(name.startsWith("Test.mdb") || name == "Copy.mdb" || name == "Backup.mdb") << name.toStdString();

    // A damaged file is rebuilt in WAL mode as well.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(3 * 4096, '\x5a'));
    }
    const RepairResult r = repairDatabase(path, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    ASSERT_TRUE(r.wasDamaged);
    EXPECT_EQ(QFileInfo(r.setAsidePath).fileName(), "Test_20260304_050607.mdb");
    EXPECT_EQ(headerJournal(path), 2);
    EXPECT_TRUE(checkIntegrity(path));
}

// The rebuilt content goes back into the damaged file page by page, so it
// is built with that file's page size.
TEST_F(MaintenanceTest, RepairKeepsAPageSizeOfItsOwn)
{
    const QString big = tmp.filePath("Mdb/Big.mdb");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(big.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA page_size=8192; PRAGMA journal_mode=WAL; CREATE TABLE T (a, b); "
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                                "INSERT INTO T SELECT i, hex(randomblob(100)) FROM n;",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(2 * 8192, '\x5a'));
    }
    const RepairResult r = repairDatabase(big);
    EXPECT_TRUE(r.wasDamaged);
    QString msg;
    EXPECT_TRUE(checkIntegrity(big, &msg)) << msg.toStdString();
    auto d = Database::open(big);
    EXPECT_EQ(d->scalar("PRAGMA page_size").toInt(), 8192);
    const int rows = d->scalar("SELECT count(*) FROM T").toInt();
    EXPECT_GT(rows, 2000);
    EXPECT_LT(rows, 4000);
}

TEST_F(MaintenanceTest, RepairSetsADamagedFileAsideAndRecoversRows)
{
    db->close();
    QString msg;
    EXPECT_TRUE(checkIntegrity(path, &msg)) << msg.toStdString();
    RepairResult sound = repairDatabase(path);
    EXPECT_FALSE(sound.wasDamaged);
    EXPECT_TRUE(sound.setAsidePath.isEmpty());

    // Garbage over a few pages in the middle of the table's data.
    const QByteArray original = [this] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 at = f.size() / 2;
        f.seek(at);
        QByteArray junk(3 * 4096, '\0');
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 131 + 7) & 0xff);
        f.write(junk);
    }
    const QByteArray damaged = fileHash(path);
    EXPECT_FALSE(checkIntegrity(path, &msg));
    EXPECT_FALSE(msg.isEmpty());

    const RepairResult r = repairDatabase(path);
    EXPECT_TRUE(r.wasDamaged);
    EXPECT_TRUE(r.message.contains(r.setAsidePath)) << r.message.toStdString();
    ASSERT_FALSE(r.setAsidePath.isEmpty());
    EXPECT_TRUE(QFileInfo(r.setAsidePath).fileName().contains(QRegularExpression("^Test_\\d{8}_\\d{6}\\.mdb$")))
        << r.setAsidePath.toStdString();
    EXPECT_EQ(fileHash(r.setAsidePath), damaged);  // kept exactly as it was
    EXPECT_TRUE(checkIntegrity(path, &msg)) << msg.toStdString();
    auto d = Database::open(path);
    const int rows = d->scalar("SELECT count(*) FROM Parts").toInt();
    EXPECT_GT(rows, 1500);
    EXPECT_LT(rows, 3000);
    EXPECT_EQ(d->tableDef("Parts").indexes.size(), 2);
    EXPECT_DB_ERROR(d->execute("INSERT INTO Parts (Name) VALUES (?)", {"p10"}),
                    d->scalar("SELECT count(*) FROM Parts WHERE Name = ?", {"P10"}).toInt() ? K::DuplicateKey : K::Sql);
    (void)original;
}

TEST_F(MaintenanceTest, RepairAndIntegrityOfFilesThatAreNoDatabase)
{
    const QString text = tmp.writeFile("Mdb/Text.mdb", "not a database at all, just some words");
    EXPECT_DB_ERROR(repairDatabase(text), K::NotADatabase);
    EXPECT_DB_ERROR(repairDatabase(tmp.filePath("Mdb/None.mdb")), K::FileMissing);
    QString msg;
    EXPECT_FALSE(checkIntegrity(text, &msg));
    EXPECT_TRUE(msg.contains("not a database")) << msg.toStdString();
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a database at all, just some words"));
}

TEST_F(MaintenanceTest, BackupIsAConsistentCopyOfAnOpenDatabase)
{
    const QString dst = tmp.filePath("Mdb/Backup.mdb");
    const QString older = tmp.writeFile("Mdb/Older.mdb", "an older backup");
    EXPECT_DB_ERROR(backupDatabase(path, older), K::Io);  // never over an existing file
    QFile::remove(older);
    backupDatabase(path, dst);
    db->execute("DELETE FROM Parts");
    EXPECT_FALSE(QFileInfo::exists(dst + "-wal"));
    EXPECT_EQ(folderFiles(), QStringList({"Backup.mdb", "Test.mdb", "Test.mdb-shm", "Test.mdb-wal"}));
    auto b = Database::open(dst);
    EXPECT_EQ(b->scalar("SELECT count(*) FROM Parts").toInt(), 3000);
    b->close();
    EXPECT_DB_ERROR(backupDatabase(tmp.filePath("Mdb/None.mdb"), tmp.filePath("Mdb/B2.mdb")), K::FileMissing);
    EXPECT_TRUE(checkIntegrity(dst));
}

// Reading a file leaves nothing beside it: a read-only reader's log and
// index go with it, whether the file was sound, no database or cut short;
// while another connection has the file open they are that one's and stay.
TEST_F(MaintenanceTest, AReaderLeavesNothingBesideTheFile)
{
    db->close();
    const QString dir = QFileInfo(path).path();
    const QString cut = tmp.filePath("Mdb/Cut.mdb");
    ASSERT_TRUE(QFile::copy(path, cut));
    ASSERT_TRUE(QFile::resize(cut, 4096 * 3));  // its header says WAL; most pages are gone
    ASSERT_EQ(headerJournal(path), 2);
    const struct Case {
        const char* what;
        QString file;
        std::function<void()> read;
    } cases[] = {
        {"backup of a sound file", path, [&] { backupDatabase(path, tmp.filePath("Mdb/Backup.mdb")); }},
        {"read-only open", path,
         [&] { EXPECT_EQ(Database::open(path, Database::OpenMode::ReadOnly)->scalar("SELECT count(*) FROM Parts").toInt(), 3000); }},
        {"backup of a file cut short", cut,
         [&] { EXPECT_ANY_THROW(backupDatabase(cut, tmp.filePath("Mdb/Backup.mdb"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(tmp.filePath("Mdb/Backup.mdb"));
        const QByteArray before = fileHash(c.file);
        c.read();
        EXPECT_EQ(fileHash(c.file), before);
        for (const QString& f : QDir(dir).entryList(QDir::Files))
            EXPECT_FALSE(f.endsWith("-wal") || f.endsWith("-shm")) << f.toStdString();
    }

    // Another connection holds the file: its companions stay while it does.
    {
        auto other = Database::open(path);
        other->scalar("SELECT count(*) FROM Parts");
        auto ro = Database::open(path, Database::OpenMode::ReadOnly);
        EXPECT_EQ(ro->scalar("SELECT count(*) FROM Parts").toInt(), 3000);
        ro->close();
        EXPECT_TRUE(QFileInfo::exists(path + "-shm"));
        EXPECT_EQ(other->scalar("SELECT count(*) FROM Parts").toInt(), 3000);
    }
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(path + "-shm"));
}
