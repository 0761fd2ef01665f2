// The supplier-list road, with a stand-in reader: the catalogue made from
// the list replaces a file only on Yes, never one of the program's own
// databases, and nothing is left behind when reading fails.

#include "import_fixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

namespace vx::catalogue::test {
namespace {

QStringList fileNamesIn(const QString& folder)
{
    // The folder is read without its subfolders. Hidden files are asked for by name because
    // QDirIterator skips them otherwise, and a leftover temporary file with a leading dot would
    // then go unseen.
    QStringList out;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden); it.hasNext();)
        out << QFileInfo(it.next()).fileName();
    // The iterator promises no order, so the names are sorted before a test compares them with a
    // fixed list.
    out.sort();
    return out;
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a missing file and an empty one
    // compare equal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SupplierList : public ImportFixture {
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        // The list gets a folder of its own, apart from the fixture's databases, so that
        // fileNamesIn shows just the list and what the import left beside it.
        folder = dir.filePath(QStringLiteral("lists"));
        QDir().mkpath(folder);
        list = folder + QStringLiteral("/Maker.txt");
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KIT-M\tHW-M1\t1\n");
    }
    // A controller whose reader adds one kit with a cell and an accessory.
    void withReader(bool succeeds)
    {
        ImportServices s = services();
        s.ImportHardwareCatalog = [this, succeeds](const QString& path, const QString& db) {
            readerCalls << path;
            // The rows go in before the result is returned, so a reader told to fail still leaves
            // a filled database at this path for the controller to clear away.
            auto target = vx::db::Database::open(db);
            target->execute(QStringLiteral("INSERT INTO Kits (Kit_Name) VALUES ('KIT-M')"));
            target->execute(QStringLiteral("INSERT INTO Accessories (Id) VALUES ('HW-M1')"));
            return succeeds;
        };
        // This takes the place of the fixture's controller, so start has to be called again on the
        // new one before a test uses it.
        controller = std::make_unique<ImportController>(s);
        controller->start(6, caller());
    }

    QString folder;
    QString list;
    QStringList readerCalls;
};

TEST_F(SupplierList, WithoutAReaderTheKindIsNotAvailable)
{
    controller->start(6, caller());
    EXPECT_FALSE(controller->supplierListsReadable());
    EXPECT_FALSE(controller->openSupplierList(list));
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls.first().prompt, t(kTxtSupplierList));
    EXPECT_EQ(fileNamesIn(folder), QStringList{"Maker.txt"});
}

TEST_F(SupplierList, TheListBecomesTheSource)
{
    withReader(true);
    ASSERT_TRUE(controller->openSupplierList(list));
    EXPECT_EQ(readerCalls, QStringList{list});
    EXPECT_EQ(controller->items, QStringList{"KIT-M"});
    EXPECT_EQ(controller->Text1, folder + QStringLiteral("/Maker.mdb"));
    EXPECT_EQ(controller->List2_db_Name, list);
    // A working file left under some other name would show up here as a third entry.
    EXPECT_EQ(fileNamesIn(folder), (QStringList{"Maker.mdb", "Maker.txt"}));
    choose({QStringLiteral("KIT-M")});
    controller->CommImport_Click();
    EXPECT_EQ(count(QStringLiteral("Kits"), QStringLiteral("Kit_Name = 'KIT-M'")), 1);
}

TEST_F(SupplierList, AnExistingFileIsReplacedOnlyOnYes)
{
    const QString target = folder + QStringLiteral("/Maker.mdb");
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, target);
    const QByteArray before = bytes(target);
    withReader(true);
    dialogs.queueMsgBox(vx::ui::vbNo);
    EXPECT_FALSE(controller->openSupplierList(list));
    EXPECT_EQ(dialogs.calls.last().prompt, t(kTxtReplaceFile) + target);
    // The question comes before the reading: after No the reader has not been called at all.
    EXPECT_TRUE(readerCalls.isEmpty());
    EXPECT_EQ(bytes(target), before);

    dialogs.queueMsgBox(vx::ui::vbYes);
    ASSERT_TRUE(controller->openSupplierList(list));
    // Just the reader's kit is listed, so the new database starts empty and is not added to the
    // demo catalogue that stood there.
    EXPECT_EQ(controller->items, QStringList{"KIT-M"});
    EXPECT_EQ(fileNamesIn(folder), (QStringList{"Maker.mdb", "Maker.txt"}));
}

TEST_F(SupplierList, AProgramDatabaseIsNeverReplaced)
{
    // A list named as the open catalogue, beside it.
    const QString beside = dir.filePath(QStringLiteral("Vexlan.txt"));
    // By the naming seen above, Maker.txt to Maker.mdb, this list would be turned into the open
    // catalogue's own file.
    QFile::copy(list, beside);
    const QByteArray before = bytes(state.CatalogDbPath);
    withReader(true);
    EXPECT_FALSE(controller->openSupplierList(beside));
    EXPECT_EQ(dialogs.calls.last().prompt, t(kTxtOwnDatabase) + state.CatalogDbPath);
    EXPECT_TRUE(readerCalls.isEmpty());
    EXPECT_EQ(bytes(state.CatalogDbPath), before);
}

TEST_F(SupplierList, AFailedReadLeavesNoFile)
{
    withReader(false);
    EXPECT_FALSE(controller->openSupplierList(list));
    EXPECT_EQ(readerCalls, QStringList{list});
    EXPECT_EQ(dialogs.calls.last().prompt, t(kTxtListFailed2) + list);
    EXPECT_EQ(fileNamesIn(folder), QStringList{"Maker.txt"});
    // No half-read database may stay open as the source either.
    EXPECT_EQ(controller->source().database(), nullptr);
}

}  // namespace
}  // namespace vx::catalogue::test
