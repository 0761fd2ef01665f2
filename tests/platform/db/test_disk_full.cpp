// A full disk is reported as a full disk, however SQLite names the failure.
// A file-system layer between SQLite and the disk fails as SQLite's own
// layer does when the disk is full: SQLITE_FULL for a write, an I/O error
// with the system error ENOSPC when the shared-memory index cannot grow.

#include "db_fixture.h"

#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>

namespace vx::db::test {
namespace {

struct Fault {
    int rc = SQLITE_OK;  // what the next writes return; SQLITE_OK: none
    int systemErrno = 0;
    bool index = false;  // the shared-memory index fails, not the writes
    bool fileOnly = false;  // only writes into the database file fail, not into its log
};
Fault g_fault;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_shim;
sqlite3_io_methods g_methods;
int g_lastErrno = 0;

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool mainDb;
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<ShimFile*>(f)->real;
}

int shimWrite(sqlite3_file* f, const void* data, int n, sqlite3_int64 at)
{
    if (g_fault.rc != SQLITE_OK && !g_fault.index && (!g_fault.fileOnly || reinterpret_cast<ShimFile*>(f)->mainDb)) {
        g_lastErrno = g_fault.systemErrno;
        return g_fault.rc;
    }
    return real(f)->pMethods->xWrite(real(f), data, n, at);
}

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* s = reinterpret_cast<ShimFile*>(f);
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    s->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = g_real->xOpen(g_real, name, s->real, flags, outFlags);
    if (!s->real->pMethods) {
        s->base.pMethods = nullptr;
        return rc;
    }
    const sqlite3_io_methods& m = *s->real->pMethods;
    g_methods = sqlite3_io_methods{};
    g_methods.iVersion = m.iVersion;
    g_methods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    g_methods.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xRead(real(f), d, n, at);
    };
    g_methods.xWrite = shimWrite;
    g_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); };
    g_methods.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
    g_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); };
    g_methods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    g_methods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    g_methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return real(f)->pMethods->xCheckReservedLock(real(f), r);
    };
    g_methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return real(f)->pMethods->xFileControl(real(f), op, a);
    };
    g_methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    g_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    if (m.iVersion >= 2) {
        g_methods.xShmMap = [](sqlite3_file* f, int i, int sz, int ext, void volatile** p) {
            if (g_fault.rc != SQLITE_OK && g_fault.index) {
                g_lastErrno = g_fault.systemErrno;
                return g_fault.rc;
            }
            return real(f)->pMethods->xShmMap(real(f), i, sz, ext, p);
        };
        g_methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
            return real(f)->pMethods->xShmLock(real(f), o, n, fl);
        };
        g_methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        g_methods.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
    }
    if (m.iVersion >= 3) {
        g_methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
            return real(f)->pMethods->xFetch(real(f), at, n, p);
        };
        g_methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), at, p);
        };
    }
    s->base.pMethods = &g_methods;
    return rc;
}

int shimLastError(sqlite3_vfs*, int n, char* text)
{
    if (g_lastErrno != 0)
        return g_lastErrno;
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, text) : 0;
}

// The layer between SQLite and the disk, the default while a test runs.
class DiskFullTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_real = sqlite3_vfs_find(nullptr);
        ASSERT_NE(g_real, nullptr);
        g_shim = *g_real;
        g_shim.zName = "vx_disk_full";
        g_shim.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
        g_shim.xOpen = shimOpen;
        g_shim.xGetLastError = shimLastError;
        ASSERT_EQ(sqlite3_vfs_register(&g_shim, 1), SQLITE_OK);
        path = tmp.filePath(QStringLiteral("Mdb/Test.mdb"));
        db = Database::create(path);
        db->createTable(partsDef());
    }
    void TearDown() override
    {
        db.reset();
        g_fault = {};
        g_lastErrno = 0;
        sqlite3_vfs_register(g_real, 1);
        sqlite3_vfs_unregister(&g_shim);
    }
    vx::test::TempProgramFolder tmp;
    QString path;
    std::unique_ptr<Database> db;
};

TEST_F(DiskFullTest, AFullDiskIsSaidToBeFull)
{
    struct Case {
        const char* name;
        Fault fault;
        bool full;
    };
    const Case cases[] = {
        {"a write", {SQLITE_FULL, 0, false}, true},
        {"the index", {SQLITE_IOERR_SHMSIZE, ENOSPC, true}, true},
        {"the index, over the user's quota", {SQLITE_IOERR_SHMSIZE, EDQUOT, true}, true},
        // Any other failure of the disk keeps its own description.
        {"the index on a failing disk", {SQLITE_IOERR_SHMSIZE, EIO, true}, false},
        {"a write on a failing disk", {SQLITE_IOERR_WRITE, EIO, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_fault = c.fault;
        g_lastErrno = 0;
        try {
            if (c.fault.index) {
                // The index is grown when a connection first reads.
                db.reset();
                db = Database::open(path);
                db->scalar(QStringLiteral("SELECT count(*) FROM Parts"));
            } else {
                db->execute(QStringLiteral("INSERT INTO Parts (Name) VALUES ('A')"));
            }
            ADD_FAILURE() << "nothing failed";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message().contains(QStringLiteral("The disk is full")), c.full) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("Test.mdb"))) << e.message().toStdString();
            if (c.full)
                EXPECT_EQ(e.kind(), DbError::Kind::DiskFull);
            else
                EXPECT_TRUE(e.message().contains(QStringLiteral("disk I/O error"))) << e.message().toStdString();
        }
        g_fault = {};
        g_lastErrno = 0;
        // Nothing of a failed write stays, and work goes on once there is room.
        if (!db || c.fault.index)
            db = Database::open(path);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Parts")).toInt(), 0);
    }
    db->execute(QStringLiteral("INSERT INTO Parts (Name) VALUES ('B')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Parts")).toInt(), 1);
}

TEST_F(DiskFullTest, AFileThatCannotTakeItsLogIsNotClosedAsWhole)
{
    // The rows go to the log; moving them into the file meets the full disk.
    db->execute(QStringLiteral("INSERT INTO Parts (Name) VALUES ('A')"));
    g_fault = {SQLITE_FULL, 0, false, true};
    try {
        db->closeWhole();
        ADD_FAILURE() << "the close said the file was whole";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::DiskFull) << e.message().toStdString();
    }
    g_fault = {};
    db.reset();
    // With room again the log goes into the file and nothing is left beside it.
    db = Database::open(path);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Parts")).toInt(), 1);
    db->execute(QStringLiteral("INSERT INTO Parts (Name) VALUES ('B')"));
    db->closeWhole();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    db = Database::open(path);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Parts")).toInt(), 2);
}

}  // namespace
}  // namespace vx::db::test
