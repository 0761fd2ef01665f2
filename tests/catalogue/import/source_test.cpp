// Choosing the source: the chosen file is never written, nothing appears
// beside it, refusals name the file and keep the current source.

#include "import_fixture.h"

#include "database/structure_upgrade.h"
#include "database/upgrade_services.h"
#include "support/child_process.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

namespace vx::catalogue::test {
namespace {

// An unreadable file gives an empty array, which differs from the 32-byte hash of any readable
// file, even one of zero length.
QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Lists full paths through all subfolders, hidden files included, so a lock or temporary file
// beside the source would show up. Folders themselves are not listed.
QStringList filesIn(const QString& folder)
{
    QStringList out;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        out << it.next();
    // QDirIterator promises no order, and the lists are compared with ==.
    out.sort();
    return out;
}

// Row 2 of propertis holds the structure version that the upgrade test reads back. This writes to
// the file itself, so it has to run before any digest of that file is taken.
void setVersion(const QString& path, const QString& version)
{
    auto db = vx::db::Database::open(path);
    db->execute(QStringLiteral("UPDATE propertis SET Value = ? WHERE id = 2"), {version});
}

using vx::database::DbKind;

TEST_F(ImportFixture, ChosenFileKeepsItsBytesAndNothingAppearsBesideIt)
{
    struct Case {
        const char* name;
        DbKind kind;
        const char* version;  // null: current
        bool accepted;
    };
    // The older catalogue matters most here: accepting it means upgrading it, and that writing
    // must not reach the chosen file.
    const Case cases[] = {
        {"Current.mdb", DbKind::Catalog, nullptr, true},
        {"Older.mdb", DbKind::Catalog, "16", true},
        {"Offers.mdb", DbKind::Offers, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, so the listing holds nothing from the cases before
        // it.
        const QString folder = dir.filePath(QStringLiteral("case-") + QString::fromLatin1(c.name));
        QDir().mkpath(folder);
        const QString path = folder + u'/' + QString::fromLatin1(c.name);
        vx::database::createDemoDatabase(c.kind, path);
        if (c.version)
            setVersion(path, QString::fromLatin1(c.version));
        // Both snapshots are taken after setVersion, so the test's own write is not counted as a
        // change.
        const QStringList before = filesIn(folder);
        const QByteArray bytes = digest(path);
        controller->start(5, caller());
        EXPECT_EQ(controller->openSource(path), c.accepted);
        EXPECT_EQ(digest(path), bytes);
        // Checked while an accepted source is still open, when a lock file beside it would be
        // visible.
        EXPECT_EQ(filesIn(folder), before);
        if (c.accepted) {
            EXPECT_FALSE(controller->items.isEmpty());
            EXPECT_EQ(controller->Text1, path);
        }
    }
}

TEST_F(ImportFixture, AnOlderSourceIsUpgradedInItsCopy)
{
    setVersion(sourcePath, QStringLiteral("16"));
    controller->start(5, caller());
    ASSERT_TRUE(controller->openSource(sourcePath));
    // Read through the open source, not from sourcePath: the version row was 16 and must now be
    // the current one.
    EXPECT_EQ(controller->source().database()->scalar(QStringLiteral("SELECT Value FROM propertis WHERE id = 2")).toString(),
              QString::number(vx::database::kCurrentVersion));
}

TEST_F(ImportFixture, RefusedSourcesAreNamedAndTheCurrentOneStays)
{
    controller->start(5, caller());
    // A good source is opened first, so that each refusal below has a path and a list to leave
    // untouched.
    ASSERT_TRUE(controller->openSource(sourcePath));
    const QStringList listed = controller->items;
    ASSERT_FALSE(listed.isEmpty());

    const QString text = dir.filePath(QStringLiteral("Notes.mdb"));
    {
        // The inner block closes the file, so its bytes are on disk before openSource reads it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no database\n");
    }
    const QString damaged = dir.filePath(QStringLiteral("Damaged.mdb"));
    {
        QFile src(sourcePath);
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(src.read(2000));  // the header and a torn first page
    }
    const QString newer = dir.filePath(QStringLiteral("Newer.mdb"));
    vx::database::createDemoDatabase(DbKind::Catalog, newer);
    setVersion(newer, QStringLiteral("99"));
    const QString store = dir.filePath(QStringLiteral("Stock.mdb"));
    vx::database::createEmptyDatabase(DbKind::Store, store);

    struct Case {
        QString path;
        int text;
    };
    // Besides the unusable files, this covers a database of another kind, the catalogue that is
    // itself open, and a path where no file was made.
    const Case cases[] = {
        {text, kTxtUnusable},
        {damaged, kTxtUnusable},
        {newer, kTxtUnusable},
        {store, kTxtOtherKind},
        {state.CatalogDbPath, kTxtOwnCatalogue},
        {dir.filePath(QStringLiteral("Missing.mdb")), kTxtUnusable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Cleared in each pass, so that last() cannot be a message from the case before.
        dialogs.calls.clear();
        EXPECT_FALSE(controller->openSource(c.path));
        ASSERT_FALSE(dialogs.calls.isEmpty());
        EXPECT_EQ(dialogs.calls.last().prompt, t(c.text) + c.path);
        // The refusals follow one another on the same controller, so this also shows that they do
        // not add up to a lost source.
        EXPECT_EQ(controller->source().path(), sourcePath);
        EXPECT_EQ(controller->List2_db_Name, sourcePath);
        EXPECT_EQ(controller->items, listed);
    }
}

TEST_F(ImportFixture, TheCopyGoesWhenReplacedAndAtTheEnd)
{
    controller->start(5, caller());
    ASSERT_TRUE(controller->openSource(sourcePath));
    const QString first = controller->source().copyFolder();
    ASSERT_TRUE(QDir(first).exists());
    // Choosing the same file again makes a new copy in a new folder and removes the first.
    ASSERT_TRUE(controller->openSource(sourcePath));
    const QString second = controller->source().copyFolder();
    EXPECT_NE(first, second);
    EXPECT_FALSE(QDir(first).exists());
    // The controller is destroyed here, and not left to the fixture, so that the removal can still
    // be checked.
    controller.reset();
    EXPECT_FALSE(QDir(second).exists());
    EXPECT_TRUE(filesIn(dir.filePath(QStringLiteral("tmp"))).isEmpty());
}

// A run killed while its source was open leaves the copy in the temporary
// folder; the next choice of a source removes it, and not the copy of a run
// still working.
TEST_F(ImportFixture, TheCopiesOfKilledRunsGoAtTheNextChoice)
{
    const QString root = dir.filePath(QStringLiteral("tmp"));
    // Each call starts a process that opens the source under the shared root and holds it. The
    // _exit ends a failed child at once, without destructors or exit handlers.
    auto openInChild = [&] {
        return std::make_unique<vx::test::HoldingChild>([&] {
            // Never freed: the child is killed with the source open.
            auto* source = new ImportSource(root);
            vx::database::UpgradeServices up;
            up.dialogs = &dialogs;
            if (source->choose(sourcePath, state.CatalogDbPath, up) != ImportSource::Refusal::None)
                ::_exit(3);
        });
    };
    auto killed = openInChild();
    auto working = openInChild();
    // Both children must have their copies in place before the folders are counted.
    ASSERT_TRUE(killed->ready());
    ASSERT_TRUE(working->ready());
    const QStringList before = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(before.size(), 2);
    killed->kill();

    controller->start(5, caller());
    ASSERT_TRUE(controller->openSource(sourcePath));
    const QString mine = QFileInfo(controller->source().copyFolder()).fileName();
    QStringList left = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Two folders before, less the killed run's, plus the new one, makes two again: the working
    // child's and this controller's.
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    EXPECT_TRUE(left.contains(mine));

    working->kill();
    // With the second child gone too, this choice removes its copy as well as the controller's own
    // earlier one, so a single folder is left.
    ASSERT_TRUE(controller->openSource(sourcePath));
    left = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList{QFileInfo(controller->source().copyFolder()).fileName()});
}

TEST_F(ImportFixture, ASourceWithoutTheModesTableListsNothing)
{
    editSource([](vx::db::Database& db) { db.dropTable(QStringLiteral("groups")); });
    controller->start(13, caller());
    // The missing table does not refuse the source: it opens, lists nothing and reports the table
    // by name and path.
    ASSERT_TRUE(controller->openSource(sourcePath));
    EXPECT_TRUE(controller->items.isEmpty());
    ASSERT_FALSE(dialogs.calls.isEmpty());
    EXPECT_EQ(dialogs.calls.last().prompt, t(kTxtNoTable) + QStringLiteral("groups: ") + sourcePath);
    EXPECT_EQ(controller->caption, t(49));
    // Import with nothing listed imports nothing and still reloads the caller.
    controller->CommImport_Click();
    EXPECT_EQ(reloads, (QStringList{"load", "panel"}));
}

}  // namespace
}  // namespace vx::catalogue::test
