// The batch commands over one folder: convDir upgrades each database file
// and passes over subfolders and the upgrade's own dated copies; convDirPack
// rewrites only the files its replacements change, byte for byte elsewhere.

#include "admin_fixture.h"

#include "admin/conv_batch.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace vx::admin::test {
namespace convbatch {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList databaseFiles(const QString& folder)
{
    QStringList out = QDir(folder).entryList(QDir::Files, QDir::Name);
    out.removeIf([](const QString& n) { return n.endsWith(QLatin1String("-wal")) || n.endsWith(QLatin1String("-shm")); });
    return out;
}

TEST(ConvBatchNames, TheUpgradeBackupIsFourteenDigitsBeforeMdb)
{
    const struct {
        const char* name;
        bool backup;
    } cases[] = {
        {"Offers20260503140509.mdb", true},  {"Offers20260503140509.MDB", true}, {"20260503140509.mdb", true},
        {"Offers2026050314050.mdb", false},  {"Offers20260503140509x.mdb", false}, {"Offers20260503140509.mdb.bak", false},
        {"Offers_20260503_140509.mdb", false}, {"x20100311.mdb", false},         {"Offers.mdb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isUpgradeBackupName(QString::fromLatin1(c.name)), c.backup) << c.name;
}

TEST_F(AdminFixture, ConvDirUpgradesEachDatabaseAndPassesOverFoldersAndBackups)
{
    const QString dir = folder.filePath(QStringLiteral("Hardware"));
    QDir().mkpath(dir + QStringLiteral("/sub.mdb"));
    const QString offers = folder.filePath(QStringLiteral("Mdb/Offers.mdb"));
    auto older = [&](const QString& name) {
        const QString path = dir + u'/' + name;
        EXPECT_TRUE(QFile::copy(offers, path));
        auto db = vx::db::Database::open(path);
        db->execute(QStringLiteral("UPDATE Propertis SET Value = '12' WHERE id = 2"));
        db->closeWhole();
        return path;
    };
    const QString upgraded = older(QStringLiteral("Old.mdb"));
    const QString formerSkip = older(QStringLiteral("x20100311.mdb"));
    const QString backup = older(QStringLiteral("Old20250101120000.mdb"));
    ASSERT_TRUE(QFile::copy(offers, dir + QStringLiteral("/sub.mdb/Inner.mdb")));
    const QByteArray backupBefore = fileHash(backup);

    vx::database::UpgradeServices services;
    services.dialogs = &dialogs;
    services.now = [] { return QDateTime(QDate(2026, 5, 3), QTime(14, 5, 9)); };
    dialogs.queueMsgBox(vx::ui::vbYes);
    dialogs.queueMsgBox(vx::ui::vbNo);
    EXPECT_EQ(convDir(QDir::toNativeSeparators(dir), services), 2);

    // One question a database, in name order; the backup is never asked about.
    const QStringList asked = messages();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.at(0).contains(upgraded)) << asked.at(0).toStdString();
    EXPECT_TRUE(asked.at(1).contains(formerSkip)) << asked.at(1).toStdString();
    EXPECT_EQ(fileHash(backup), backupBefore);
    auto version = [](const QString& path) {
        auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
        return db->scalar(QStringLiteral("SELECT Value FROM Propertis WHERE id = 2")).toString();
    };
    EXPECT_EQ(version(upgraded), QStringLiteral("17"));
    EXPECT_EQ(version(formerSkip), QStringLiteral("12")) << "answered No";
    EXPECT_EQ(version(backup), QStringLiteral("12"));
    // The upgrade's own copy of Old.mdb, written during the walk, is not visited either.
    EXPECT_EQ(databaseFiles(dir), (QStringList{QStringLiteral("Old.mdb"), QStringLiteral("Old20250101120000.mdb"),
                                               QStringLiteral("Old20260503140509.mdb"), QStringLiteral("x20100311.mdb")}));
    EXPECT_EQ(version(dir + QStringLiteral("/Old20260503140509.mdb")), QStringLiteral("12"));
}

TEST(ConvDirPack, TheReplacementsRunInOrderWithExactCase)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"Ver 9", "Ver 10"},
        {"ver 9 VER 9 V9", "ver 9 VER 9 V9"},
        {"v95 xv9y", "v105 xv10y"},
        {"D:\\Vexlan\\Ver 9\\Pack7\\Help\\", "D:\\Vexlan\\Ver 10\\Pack\\Help\\"},
        {"\\pack7\\ Pack7", "\\pack7\\ Pack7"},
        {"Ver 99", "Ver 109"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(packReplacements(QByteArray(c.before)), QByteArray(c.after)) << c.before;
}

TEST(ConvDirPack, OnlyChangedFilesAreRewrittenByteForByteAndASecondRunChangesNothing)
{
    vx::test::TempProgramFolder folder;
    const QString dir = folder.filePath(QStringLiteral("Help"));
    // Windows-1251 bytes and CR LF lines stay as they are; no line end is added.
    const QByteArray help("<p>\xC8\xE7\xE1\xEE\xF0 Ver 9\r\nsee v9\\Pack7\\index.htm</p>", 42);
    const QByteArray helpAfter("<p>\xC8\xE7\xE1\xEE\xF0 Ver 10\r\nsee v10\\Pack\\index.htm</p>", 43);
    folder.writeFile(QStringLiteral("Help/a.htm"), help);
    folder.writeFile(QStringLiteral("Help/b.txt"), "nothing to replace\r\n");
    folder.writeFile(QStringLiteral("Help/c20100308.htm"), "v9");
    folder.writeFile(QStringLiteral("Help/sub/d.htm"), "v9");
    folder.writeFile(QStringLiteral("Help/e.chm"), "Ver 9");
    const QDateTime untouched = QFileInfo(dir + QStringLiteral("/b.txt")).lastModified();

    const PackRun first = convDirPack(QDir::toNativeSeparators(dir));
    EXPECT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(first.rewritten, (QStringList{dir + QStringLiteral("/a.htm"), dir + QStringLiteral("/e.chm")}));
    EXPECT_EQ(first.unchanged, 1);
    EXPECT_EQ(readBytes(dir + QStringLiteral("/a.htm")), helpAfter);
    EXPECT_EQ(readBytes(dir + QStringLiteral("/e.chm")), QByteArray("Ver 10"));
    EXPECT_EQ(readBytes(dir + QStringLiteral("/b.txt")), QByteArray("nothing to replace\r\n"));
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("/b.txt")).lastModified(), untouched);
    EXPECT_EQ(readBytes(dir + QStringLiteral("/c20100308.htm")), QByteArray("v9"));
    EXPECT_EQ(readBytes(dir + QStringLiteral("/sub/d.htm")), QByteArray("v9"));
    // No temporary file is left.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.txt"), QStringLiteral("c20100308.htm"), QStringLiteral("e.chm")}));

    const PackRun second = convDirPack(dir);
    EXPECT_TRUE(second.ok());
    EXPECT_TRUE(second.rewritten.isEmpty());
    EXPECT_EQ(readBytes(dir + QStringLiteral("/a.htm")), helpAfter);
}

TEST(ConvDirPack, AFileThatCannotBeWrittenStopsTheWalkAndKeepsItsContent)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes read-only files";
    vx::test::TempProgramFolder folder;
    const QString dir = folder.filePath(QStringLiteral("Help"));
    folder.writeFile(QStringLiteral("Help/a.htm"), "v9");
    folder.writeFile(QStringLiteral("Help/b.htm"), "v9");
    folder.writeFile(QStringLiteral("Help/c.htm"), "v9");
    QFile::setPermissions(dir + QStringLiteral("/b.htm"), QFileDevice::ReadOwner);
    const PackRun run = convDirPack(dir);
    EXPECT_FALSE(run.ok());
    EXPECT_EQ(run.failedFile, dir + QStringLiteral("/b.htm"));
    EXPECT_EQ(readBytes(dir + QStringLiteral("/a.htm")), QByteArray("v10"));
    EXPECT_EQ(readBytes(dir + QStringLiteral("/b.htm")), QByteArray("v9"));
    EXPECT_EQ(readBytes(dir + QStringLiteral("/c.htm")), QByteArray("v9"));
}

}  // namespace convbatch
}  // namespace vx::admin::test
