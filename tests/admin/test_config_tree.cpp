// The database configurations: loading and saving section Config, the
// commands of the tree, and Connect and New for one database.

#include "admin_fixture.h"

#include "admin/config_tree.h"
#include "common/language_texts.h"
#include "platform/files/atomic_file.h"
#include "support/child_process.h"
#include "support/killed_writes.h"
#include "support/small_disk.h"

#include <QDir>
#include <QSet>

namespace vx::admin::test {
namespace {

// Application and section name passed to the settings store whenever the tests read or write the
// list of configurations. An entry there is a configuration's name with its four paths as one
// text.
const QString kApp = QStringLiteral("Vexlan2k");
const QString kConfig = QStringLiteral("Config");

// Each test gets a tree over the settings, dialogs and folder of AdminFixture. Tests put entries
// into the store, call tree.load(), run a command, then look at the tree, the stored settings and
// the messages the scripted dialogs recorded.
class ConfigTreeTest : public AdminFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next step needs state.LangDbPath.
        AdminFixture::SetUp();
        // The window's texts, read once; the file stays closed.
        auto lang = vx::db::Database::open(state.LangDbPath);
        // The tree member exists before SetUp runs, so the texts arrive after its construction. A
        // test may replace them again later, and the tree must then speak with the new ones.
        state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*lang);
    }
    ConfigTree tree{context()};
    // Paths are built with the platform's separators because the tests compare them as text with
    // what the tree stores, not as files.
    QString db(const char* rel) const { return QDir::toNativeSeparators(folder.filePath(QString::fromLatin1(rel))); }
    QString complete() const
    {
        // The order is the meaning: index 0 is the catalogue, 1 the offers, 2 the glazing and 3
        // the store database. The same indexes serve as the kind passed to setPath, connect,
        // newDatabase and archive.
        return QStringList{db("Mdb/Vexlan.mdb"), db("Mdb/Offers.mdb"), db("Mdb/Glasses.mdb"), db("Mdb/Stock.mdb")}.join(u';');
    }
    void setConfig(const QList<QPair<QString, QString>>& entries) { store.replaceSection(kApp, kConfig, entries); }
    QList<QPair<QString, QString>> section() const { return store.getAllSettings(kApp, kConfig); }
    // Message shown when a changed path of an incomplete default is not taken over into the paths
    // in use. It is fetched through the language texts, so the expectation follows the language
    // database instead of a copied wording.
    QString text177() const { return vx::common::LangText(state, QStringLiteral("Conv"), 177); }
};

// With no entries stored, load() makes up one configuration called Main from the path settings in
// use. This happens in memory only.
TEST_F(ConfigTreeTest, AnEmptySectionGivesOneDefaultOverThePathSettings)
{
    tree.load();
    ASSERT_EQ(tree.configurations().size(), 1);
    const DbConfiguration& c = tree.configurations().front();
    EXPECT_EQ(c.name, QStringLiteral("Main"));
    EXPECT_TRUE(c.isDefault);
    EXPECT_EQ(c.paths[0], status(QStringLiteral("Vexlan DBase")));
    EXPECT_EQ(c.paths[3], status(QStringLiteral("Store DBase")));
    EXPECT_TRUE(section().isEmpty());  // nothing written until a save
}

TEST_F(ConfigTreeTest, StoredValuesOfAnyFormLoad)
{
    // Loading yields four paths whatever the value holds: "a;b" is filled up with two empty ones,
    // and the fifth part of "a;b;c;d;e" is dropped. Blanks survive loading, so " a " stays as it
    // is; trimming belongs to save().
    const struct {
        const char* value;
        std::array<const char*, 4> paths;
    } cases[] = {
        {"a;b", {"a", "b", "", ""}},
        {"a;b;c;d;e", {"a", "b", "c", "d"}},
        {"", {"", "", "", ""}},
        {" a ;b;;d", {" a ", "b", "", "d"}},
    };
    for (const auto& c : cases) {
        setConfig({{QStringLiteral("One"), QString::fromLatin1(c.value)}});
        tree.load();
        ASSERT_EQ(tree.configurations().size(), 1);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(tree.configurations().front().paths[size_t(k)], QString::fromLatin1(c.paths[size_t(k)])) << c.value << k;
    }
}

TEST_F(ConfigTreeTest, DefaultIsFoundWithoutLetterCase)
{
    setConfig({{QStringLiteral("First"), complete()}, {QStringLiteral("Second"), complete()}});
    // The stored name differs from the entry "Second" in letter case only, and must still mark
    // index 1 and not fall back to the first.
    setStatus(QStringLiteral("Def Config"), QStringLiteral("SECOND"));
    tree.load();
    EXPECT_FALSE(tree.configurations().at(0).isDefault);
    EXPECT_TRUE(tree.configurations().at(1).isDefault);
}

TEST_F(ConfigTreeTest, SaveKeepsEveryConfigurationAndTakesPathsOnlyFromACompleteDefault)
{
    const QString incomplete = db("Mdb/Vexlan.mdb") + QStringLiteral(";;") + db("Mdb/Glasses.mdb") + u';';
    // "Part" loads as " x ", "", "y" and "", so two of its paths are missing. As the default it
    // must be saved like the others, yet its paths must not replace those in use.
    setConfig({{QStringLiteral("Full"), complete()}, {QStringLiteral("Part"), QStringLiteral(" x ;;y;")}});
    setStatus(QStringLiteral("Def Config"), QStringLiteral("Part"));
    // A marker value that is no real path, so any overwriting of the setting by the save would
    // show.
    setStatus(QStringLiteral("Vexlan DBase"), QStringLiteral("kept"));
    tree.load();
    // An incomplete default does not make the save fail: it returns true, writes the section and
    // tells about the paths in one message.
    EXPECT_TRUE(tree.save());
    // Nothing dropped; blanks around paths trimmed.
    EXPECT_EQ(section(), (QList<QPair<QString, QString>>{{QStringLiteral("Full"), complete()}, {QStringLiteral("Part"), QStringLiteral("x;;y;")}}));
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().startsWith(QStringLiteral("No complete configuration")));
    EXPECT_EQ(status(QStringLiteral("Vexlan DBase")), QStringLiteral("kept"));
    EXPECT_EQ(status(QStringLiteral("Def Config")), QStringLiteral("Part"));

    // A complete default writes its name and its four paths.
    dialogs.calls.clear();
    // setDefault saves by itself. The settings below change without a call of save(), and the
    // earlier message does not come again because "Full" has all four paths.
    EXPECT_TRUE(tree.setDefault(0));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(status(QStringLiteral("Def Config")), QStringLiteral("Full"));
    EXPECT_EQ(status(QStringLiteral("Vexlan DBase")), db("Mdb/Vexlan.mdb"));
    EXPECT_EQ(status(QStringLiteral("Store DBase")), db("Mdb/Stock.mdb"));
    EXPECT_EQ(section().size(), 2);
    // Saving twice writes the same section in the same order.
    const auto once = section();
    // Compares lists of pairs, so a changed order of entries would fail as well as a changed
    // value.
    tree.save();
    EXPECT_EQ(section(), once);
    Q_UNUSED(incomplete);
}

// A new installation: no section, no "Def Config", one path setting empty.
// The first save keeps the built-in configuration the default, and no box
// says the paths were left while they are the default's own.
TEST_F(ConfigTreeTest, TheFirstSaveKeepsTheDefaultsMarkWithAnEmptyPath)
{
    // The setting is removed, not emptied, so that the tree starts without any stored default
    // name.
    store.deleteSetting(kApp, QStringLiteral("Status"), QStringLiteral("Def Config"));
    setStatus(QStringLiteral("Offers DBase"), QString());
    const QString catalogue = status(QStringLiteral("Vexlan DBase"));
    tree.load();
    // The first round saves the configuration made up by load(), the second saves it again over
    // the section now stored. Both must be silent, since the default's paths still equal the path
    // settings, the empty one included.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        dialogs.calls.clear();
        EXPECT_TRUE(tree.save());
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        EXPECT_EQ(status(QStringLiteral("Def Config")), QStringLiteral("Main"));
        ASSERT_EQ(tree.configurations().size(), 1);
        EXPECT_TRUE(tree.configurations().front().isDefault);
    }
    EXPECT_EQ(section().size(), 1);

    // A path changed in the still incomplete default does not reach the
    // paths in use, and the box says so; the mark stays.
    tree.setPath(0, KindCatalogue, db("Mdb/Other.mdb"));
    // Earlier calls are cleared so that the list compared below holds only what this save shows.
    dialogs.calls.clear();
    EXPECT_TRUE(tree.save());
    EXPECT_EQ(messages(), QStringList{text177()});
    EXPECT_EQ(status(QStringLiteral("Vexlan DBase")), catalogue);
    EXPECT_TRUE(tree.configurations().front().isDefault);

    // Once complete, its paths are the ones in use, without a box.
    tree.setPath(0, KindOffers, db("Mdb/Offers.mdb"));
    // Offers was the one empty path. With it filled the default is complete, so this save also
    // carries over the catalogue path that the previous save held back.
    dialogs.calls.clear();
    EXPECT_TRUE(tree.save());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(status(QStringLiteral("Vexlan DBase")), db("Mdb/Other.mdb"));
    EXPECT_EQ(status(QStringLiteral("Offers DBase")), db("Mdb/Offers.mdb"));
    EXPECT_EQ(status(QStringLiteral("Def Config")), QStringLiteral("Main"));
}

TEST_F(ConfigTreeTest, AFailingSectionWriteKeepsTheOldSection)
{
    setConfig({{QStringLiteral("Old"), complete()}});
    const auto before = section();
    // In a child process whose files cannot grow: the write fails as on a full disk.
    const int rc = vx::test::runWithFileSizeLimit(QFileInfo(folder.settingsPath()).size(), [&] {
        ConfigTree t(context());
        t.load();
        for (int i = 0; i < 50; ++i)
            t.newConfiguration(0);
        // The exit code turns the result round: 0 means that save() reported the failure, 1 that
        // it claimed success.
        return t.save() ? 1 : 0;
    });
    EXPECT_EQ(rc, 0);
    // A new store reads the file from disk, so the comparison shows what the failed write left
    // there and not what the fixture's store holds in memory.
    vx::settings::SettingsStore fresh(folder.settingsPath());
    EXPECT_EQ(fresh.getAllSettings(kApp, kConfig), before);
}

TEST_F(ConfigTreeTest, NamesOfNewAndRenamedConfigurations)
{
    setConfig({{QStringLiteral("Main"), complete()}, {QStringLiteral("main1"), complete()}, {QStringLiteral("Other"), QString()}});
    tree.load();
    // "Main" with 1 added is taken by "main1", as names are compared without letter case, so the
    // proposal moves on to "Main2".
    EXPECT_EQ(tree.proposedName(0), QStringLiteral("Main2"));
    // The returned index is that of the new entry. It copies the paths of configuration 0 but not
    // its default mark, as there is to be one default only.
    const int added = tree.newConfiguration(0);
    EXPECT_EQ(tree.configurations().at(added).name, QStringLiteral("Main2"));
    EXPECT_EQ(tree.configurations().at(added).paths, tree.configurations().at(0).paths);
    EXPECT_FALSE(tree.configurations().at(added).isDefault);

    // Refused are an empty name, one of blanks only, another configuration's name in any letter
    // case, and a name with ";" or "=". The refusals come first, so the entry keeps "Main2" until
    // "Third" is accepted.
    const struct {
        const char* name;
        bool accepted;
    } renames[] = {{"", false}, {"   ", false}, {"OTHER", false}, {"a;b", false}, {"x=y", false}, {"Third", true}};
    for (const auto& r : renames) {
        dialogs.calls.clear();
        EXPECT_EQ(tree.rename(added, QString::fromLatin1(r.name)), r.accepted) << r.name;
        // A refusal must show a message, and an accepted name must show none.
        EXPECT_EQ(messages().isEmpty(), r.accepted) << r.name;
    }
    EXPECT_EQ(tree.configurations().at(added).name, QStringLiteral("Third"));

    // Its own name, as it stands, with blanks around it or in other letters,
    // is no name taken.
    for (const char* own : {"Main", " Main ", "MAIN"}) {
        dialogs.calls.clear();
        EXPECT_TRUE(tree.rename(0, QString::fromLatin1(own))) << own;
        EXPECT_TRUE(messages().isEmpty()) << own << messages().join(u'|').toStdString();
        EXPECT_EQ(tree.configurations().at(0).name.toStdString(), QString::fromLatin1(own).trimmed().toStdString());
    }
}

TEST_F(ConfigTreeTest, RenameRefusalsSpeakTheLanguageInForce)
{
    {
        auto lang = vx::db::Database::open(state.LangDbPath);
        // Each text of the form becomes "Bg " and its own number, so the expected messages below
        // tell exactly which text was used and from which column.
        lang->execute(QStringLiteral("UPDATE Languages SET Bg = 'Bg ' || msg_id WHERE form_id = 'Conv'"));
        // The texts were read in SetUp, before the update, so they must be read again to contain
        // the new column values.
        state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*lang);
    }
    // Index 1 selects the Bg column for the messages.
    state.LangIndex = 1;
    setConfig({{QStringLiteral("Main"), complete()}, {QStringLiteral("Other"), complete()}});
    tree.load();
    // A blank name has its own text without a quotation; the other two refusals add the refused
    // name in quotes, as the user typed it.
    const struct {
        const char* name;
        QString message;
    } refused[] = {
        {"  ", QStringLiteral("Bg 259")},
        {"a;b", QStringLiteral("Bg 260 \"a;b\"")},
        {"OTHER", QStringLiteral("Bg 261 \"OTHER\"")},
    };
    for (const auto& r : refused) {
        dialogs.calls.clear();
        EXPECT_FALSE(tree.rename(0, QString::fromLatin1(r.name)));
        EXPECT_EQ(messages(), QStringList{r.message}) << r.name;
    }
}

TEST_F(ConfigTreeTest, DeleteAsksKeepsTheLastAndPassesTheDefaultOn)
{
    setConfig({{QStringLiteral("A"), complete()}, {QStringLiteral("B"), complete()}});
    setStatus(QStringLiteral("Def Config"), QStringLiteral("B"));
    tree.load();
    // The queued No answers the first remove(1), which must leave both entries. The second call
    // finds no queued answer and goes through.
    dialogs.queueMsgBox(vx::ui::vbNo);
    EXPECT_FALSE(tree.remove(1));
    EXPECT_EQ(tree.configurations().size(), 2);
    EXPECT_TRUE(tree.remove(1));
    ASSERT_EQ(tree.configurations().size(), 1);
    // B was the default, so its mark has to pass to A; otherwise no configuration would be the
    // default.
    EXPECT_TRUE(tree.configurations().front().isDefault);
    dialogs.calls.clear();
    EXPECT_FALSE(tree.remove(0));
    EXPECT_EQ(messages().last().trimmed(), QStringLiteral("The last configuration cannot be deleted."));
    EXPECT_EQ(tree.configurations().size(), 1);
}

// One run of connect: the node's kind, the file picked in the dialog and what must come of it.
// Kind is an index from 0 to 3 into the paths, or -1 when no database node is selected.
struct ConnectCase {
    int kind;
    const char* file;        // relative to the program folder; "" cancels
    bool taken;
    const char* message;     // the last message, "" none
};

// GoogleTest finds this function by the type's namespace and uses it to describe a failing case;
// without it the struct would be printed as raw bytes.
void PrintTo(const ConnectCase& c, std::ostream* os)
{
    *os << "kind " << c.kind << " file \"" << c.file << '"';
}

// ConfigTreeTest is a plain fixture, so the parameter comes in through WithParamInterface.
class Connect : public ConfigTreeTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(Connect, TakesOnlyADatabaseOfTheNodesKind)
{
    const ConnectCase c = GetParam();
    // Plain text under a database name, for the case where the file cannot be read as a database
    // at all.
    folder.writeFile(QStringLiteral("Mdb/notes.mdb"), "not a database");
    QDir().mkpath(folder.filePath(QStringLiteral("Semi;colon")));
    // A genuine catalogue in a folder with ";" in its name. Its kind is right, so the only ground
    // for refusal is the character that separates paths in the stored value.
    QFile::copy(folder.filePath(QStringLiteral("Mdb/Vexlan.mdb")), folder.filePath(QStringLiteral("Semi;colon/Vexlan.mdb")));
    // Four empty paths, so any path present after connect can only come from the chosen file.
    setConfig({{QStringLiteral("Main"), QStringLiteral(";;;")}});
    tree.load();
    if (*c.file)
        dialogs.queueText(folder.filePath(QString::fromLatin1(c.file)));
    else
        dialogs.queueCancel();
    EXPECT_EQ(tree.connect(0, c.kind), c.taken);
    // Kind -1 is raised to 0 because as an index it would turn into a huge unsigned number. The
    // path looked at is then simply one that must still be empty.
    const QString path = tree.configurations().front().paths[size_t(std::max(c.kind, 0))];
    EXPECT_EQ(path.isEmpty(), !c.taken);
    const QStringList shown = messages();
    if (*c.message) {
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.last().contains(QString::fromLatin1(c.message))) << shown.last().toStdString();
    } else if (c.taken || !*c.file) {
        // Success and a cancelled dialog are both silent.
        EXPECT_TRUE(shown.isEmpty());
    }
}

// Covers two matching kinds, a wrong kind for catalogue and offers, a file that is no database, a
// separator in the path, a cancelled dialog and no selection.
INSTANTIATE_TEST_SUITE_P(Tree, Connect,
                         ::testing::Values(ConnectCase{0, "Mdb/Vexlan.mdb", true, ""},
                                           ConnectCase{3, "Mdb/Stock.mdb", true, ""},
                                           ConnectCase{0, "Mdb/Glasses.mdb", false, "not a catalogue database"},
                                           ConnectCase{1, "Mdb/Stock.mdb", false, "not an offers database"},
                                           ConnectCase{2, "Mdb/notes.mdb", false, "not a glazing database"},
                                           ConnectCase{0, "Semi;colon/Vexlan.mdb", false, "holds \";\""},
                                           ConnectCase{0, "", false, ""},
                                           ConnectCase{-1, "", false, "Select a database in the tree first."}));

TEST(MdbRule, OnlyTheFileNamesExtensionChanges)
{
    // Only a dot after the last separator starts an extension: "/a.b/new" keeps its folder and
    // gains ".mdb", and the backslash counts as a separator too. Another extension is replaced,
    // and ".MDB" becomes lower case.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"/a/new", "/a/new.mdb"},     {"/a/new.bak", "/a/new.mdb"},   {"/a/new.MDB", "/a/new.mdb"},
                 {"/a/new.mdb", "/a/new.mdb"}, {"/a.b/new", "/a.b/new.mdb"}, {"C:\\x.y\\new", "C:\\x.y\\new.mdb"}};
    for (const auto& c : cases)
        EXPECT_EQ(ConfigTree::withMdbExtension(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(ConfigTreeTest, NewDatabaseCopiesTheTemplateAndNeverReplacesAFile)
{
    setConfig({{QStringLiteral("Main"), complete()}});
    tree.load();
    // A fixed number in place of the random one makes the proposed file name predictable:
    // Stock_42.mdb.
    tree.randomNumber = [] { return 42; };
    // Given without an extension, so the created file also shows that ".mdb" is added to the
    // user's answer.
    const QString target = folder.filePath(QStringLiteral("Archive/Fresh"));
    QDir().mkpath(folder.filePath(QStringLiteral("Archive")));
    dialogs.queueText(target);
    ASSERT_TRUE(tree.newDatabase(0, KindStore)) << messages().join(u'|').toStdString();
    EXPECT_EQ(dialogs.calls.front().dir, folder.filePath(QStringLiteral("Archive/Stock_42.mdb")));
    EXPECT_EQ(tree.configurations().front().paths[3], QDir::toNativeSeparators(target + QStringLiteral(".mdb")));
    // The marker inside the new file tells its kind, which shows that the store template was
    // copied and not another one.
    EXPECT_EQ(vx::database::databaseMarkerKind(target + QStringLiteral(".mdb")), QStringLiteral("store"));

    // The same name again: refused, the file untouched.
    const QByteArray before = fileHash(target + QStringLiteral(".mdb"));
    dialogs.calls.clear();
    dialogs.queueText(target + QStringLiteral(".mdb"));
    // Asks for another kind on purpose: the existing store file must keep its bytes, and the
    // catalogue path must not switch to it.
    EXPECT_FALSE(tree.newDatabase(0, KindCatalogue));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("exists already")));
    EXPECT_EQ(fileHash(target + QStringLiteral(".mdb")), before);
    EXPECT_EQ(tree.configurations().front().paths[0], db("Mdb/Vexlan.mdb"));

    // A missing template is reported, nothing made.
    QFile::remove(tree.templatePath(KindOffers));
    dialogs.calls.clear();
    dialogs.queueText(folder.filePath(QStringLiteral("Archive/NoTemplate.mdb")));
    EXPECT_FALSE(tree.newDatabase(0, KindOffers));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("template")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Archive/NoTemplate.mdb"))));
}

// Killed at any write of New, the chosen folder holds the new database whole
// or not at all, and nothing of the killed run that the next New there does
// not remove; what is not the program's own stays.
TEST_F(ConfigTreeTest, KilledAtAnyWriteNewDatabaseLeavesNothingTheNextNewDoesNotRemove)
{
    setConfig({{QStringLiteral("Main"), complete()}});
    tree.load();
    const QString there = folder.filePath(QStringLiteral("Databases"));
    ASSERT_TRUE(QDir().mkpath(there));
    // A foreign file whose name contains that of the new database. The clean-up of leftovers must
    // not take it for one of its own.
    const QString lock = QStringLiteral(".~lock.Stock_611.mdb#");
    vx::test::writeFilesIn(there, {lock}, "an office program's");
    const QString first = QDir(there).filePath(QStringLiteral("Stock_611.mdb"));
    const QString next = QDir(there).filePath(QStringLiteral("Stock_1273.mdb"));
    const auto newDatabase = [&](const QString& path) {
        dialogs.queueText(path);
        return tree.newDatabase(0, KindStore);
    };
    // The first function is the run that gets killed, the second the check after each kill. The
    // check lets a complete New run in the same folder and then compares every file name there.
    const int kills = vx::test::killAtEachWrite([&] { newDatabase(first); }, [&](int) {
        QStringList expected{lock, QFileInfo(next).fileName()};
        // Depending on the moment of the kill the first database exists or not. Both are allowed,
        // but if it exists it must open and pass SQLite's integrity check.
        if (QFileInfo::exists(first)) {
            // Opened as the next start opens it: a killed transaction rolls back.
            EXPECT_EQ(vx::db::Database::open(first)->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
            expected << QFileInfo(first).fileName();
        }
        ASSERT_TRUE(newDatabase(next)) << messages().join(u'|').toStdString();
        EXPECT_EQ(vx::test::fileNamesIn(there), vx::test::sortedNames(expected));
        // Both databases are removed so that the next kill starts from a folder with the lock file
        // alone.
        vx::test::removeDatabaseFile(first);
        vx::test::removeDatabaseFile(next);
    });
    // With no kill the checks above would not have run and the test would pass without proving
    // anything.
    EXPECT_GE(kills, 1);
}

// The proposed name of a new database: the kind's stem in the Archive folder,
// a number from 0 to 10000; within a second whose value is 0 the number
// drawn last comes again.
TEST_F(ConfigTreeTest, NewDatabaseProposesANumberThatRepeatsInSecondZero)
{
    setConfig({{QStringLiteral("Main"), complete()}});
    tree.load();
    QDateTime at(QDate(2026, 3, 5), QTime(10, 17, 0));
    // The clock reads the local variable by reference, so assigning to it later moves the time the
    // tree sees.
    state.clock = [&at] { return at; };
    const QString stem = folder.filePath(QStringLiteral("Archive/Stock_"));
    // Cancelling the dialog gives the proposal without creating a file. For "Stock_42.mdb" the
    // stem is cut off in front and four characters at the end, which leaves 42.
    auto propose = [&] {
        dialogs.calls.clear();
        dialogs.queueCancel();
        EXPECT_FALSE(tree.newDatabase(0, KindStore));
        const QString dir = dialogs.calls.front().dir;
        EXPECT_TRUE(dir.startsWith(stem) && dir.endsWith(QStringLiteral(".mdb"))) << dir.toStdString();
        bool ok = false;
        const int n = dir.mid(stem.size()).chopped(4).toInt(&ok);
        EXPECT_TRUE(ok && n >= 0 && n <= 10000) << dir.toStdString();
        return n;
    };
    // The time is still at second 0 here, so the five calls that follow must repeat this number.
    const int first = propose();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(propose(), first);
    // In other seconds a new number is drawn each time.
    QSet<int> drawn;
    for (int s = 1; s <= 20; ++s) {
        at = QDateTime(QDate(2026, 3, 5), QTime(10, 17, s));
        drawn << propose();
    }
    // Asks for more than one distinct number, not twenty, since random draws may coincide.
    EXPECT_GT(drawn.size(), 1);
}

TEST_F(ConfigTreeTest, ArchivesCopyTheDatabaseAndSaySoOnlyWhenTheArchiveExists)
{
    // Offers can be archived, the glazing path is empty and the store path names a file that does
    // not exist; the refusals below rely on these two gaps.
    setConfig({{QStringLiteral("Main"), db("Mdb/Vexlan.mdb") + u';' + db("Mdb/Offers.mdb") + QStringLiteral(";;") + db("Mdb/Gone.mdb")}});
    tree.load();
    // A fixed date, because the proposed archive name contains it: Offers2024_03_05.mdb.
    state.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); };
    const QString archiveFolder = folder.filePath(QStringLiteral("Archive"));
    QDir().mkpath(archiveFolder);
    const QByteArray live = fileHash(folder.filePath(QStringLiteral("Mdb/Offers.mdb")));
    const QString done = QStringLiteral("The archive was made.");

    dialogs.queueText(QDir(archiveFolder).filePath(QStringLiteral("Copy.bak")));
    // archive() returns the path of the file it made, here with ".bak" replaced by ".mdb", and an
    // empty text when nothing was made.
    const QString made = tree.archive(0, KindOffers, archiveFolder);
    EXPECT_EQ(dialogs.calls.front().dir, QDir(archiveFolder).filePath(QStringLiteral("Offers2024_03_05.mdb")));
    EXPECT_EQ(made, QDir(archiveFolder).filePath(QStringLiteral("Copy.mdb")));
    EXPECT_EQ(vx::database::databaseMarkerKind(made), QStringLiteral("offers"));
    // The source must come out of the copying with the same bytes.
    EXPECT_EQ(fileHash(folder.filePath(QStringLiteral("Mdb/Offers.mdb"))), live);
    EXPECT_EQ(messages().last().trimmed(), done);

    // The first case needs the Copy.mdb made above. The last two are refused before a file is
    // asked for, so they have no answer to queue.
    const struct {
        int kind;
        const char* answer;
        const char* shown;
    } refused[] = {
        {KindOffers, "Copy.mdb", "Error: "},                     // never replaced
        {KindStore, "Store.mdb", " Error in creat archive ! "},  // the source is gone
        {KindGlazing, "", "The selected database has no file."},
        {-1, "", "Select a database in the tree first."},
    };
    for (const auto& r : refused) {
        dialogs.calls.clear();
        if (*r.answer)
            dialogs.queueText(QDir(archiveFolder).filePath(QString::fromLatin1(r.answer)));
        EXPECT_TRUE(tree.archive(0, r.kind, archiveFolder).isEmpty()) << r.kind;
        // Exactly one message per refusal, which also rules out a report of success next to the
        // error.
        ASSERT_EQ(messages().size(), 1) << r.kind << messages().join(u'|').toStdString();
        EXPECT_TRUE(messages().front().startsWith(QString::fromLatin1(r.shown))) << messages().front().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(archiveFolder).filePath(QStringLiteral("Store.mdb"))));
}

// New and Archive onto a full disk, or one with room for the template's bytes
// only: the one message says that the disk is full and names the database
// the user chose (never the live one it was copied from, nor a temporary
// one), and nothing of it stays.
TEST_F(ConfigTreeTest, NewAndArchiveOntoAFullDiskNameTheChosenFile)
{
    setConfig({{QStringLiteral("Main"), complete()}});
    tree.load();
    // Rounds the template's size up to whole blocks of 4096 bytes: 5000 bytes give 9095 / 4096 = 2
    // blocks, so 8192. A size that is already a multiple stays the same.
    const qint64 templateBlocks = (QFileInfo(tree.templatePath(KindStore)).size() + 4095) / 4096 * 4096;
    const struct {
        const char* name;
        bool archive;
        qint64 free;
    } cases[] = {
        {"new, a full disk", false, 0},
        {"new, room for the template only", false, templateBlocks},
        {"archive, a full disk", true, 0},
        {"archive, nearly full", true, 8192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString full = folder.filePath(QStringLiteral("Full"));
        // Declared inside the loop, so each case has a small disk of its own, 2 MiB large, and
        // nothing left by the case before.
        vx::test::SmallDisk disk(full, 2 * 1024 * 1024);
        // Where such a disk cannot be mounted, the test is skipped and not failed.
        if (!disk.mounted())
            GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
        ASSERT_TRUE(disk.leaveFree(c.free)) << disk.freeBytes();
        const QString chosen = QDir(full).filePath(QStringLiteral("Chosen.mdb"));
        // Kept to show that a failed New leaves the configuration's store path as it was.
        const QString storeBefore = tree.configurations().front().paths[3];
        dialogs.calls.clear();
        dialogs.queueText(chosen);
        if (c.archive)
            EXPECT_TRUE(tree.archive(0, KindOffers, full).isEmpty());
        else
            EXPECT_FALSE(tree.newDatabase(0, KindStore));
        const QStringList told = messages();
        ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(chosen)) && told[0].contains(QStringLiteral(" is full")))
            << told[0].toStdString();
        // Offers.mdb is the source in the archive cases; naming it would send the user to the
        // wrong file.
        EXPECT_FALSE(told[0].contains(QStringLiteral("Offers.mdb"))) << told[0].toStdString();
        EXPECT_EQ(tree.configurations().front().paths[3], storeBefore);
        // Hidden files are listed too, so that a leftover temporary file with a hidden name would
        // be noticed. The filler that used up the space belongs to the test and is taken out.
        QStringList left = QDir(full).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(vx::test::SmallDisk::fillerName());
        EXPECT_EQ(left, QStringList()) << left.join(u',').toStdString();
    }
}

TEST_F(ConfigTreeTest, RepairOfAConfigurationReportsEachDatabase)
{
    // The glazing path is left empty, so its line must report an error while the store database
    // after it is still repaired.
    setConfig({{QStringLiteral("Main"), db("Mdb/Vexlan.mdb") + u';' + db("Mdb/Offers.mdb") + QStringLiteral(";;") + db("Mdb/Stock.mdb")}});
    tree.load();
    const QString report = tree.repairConfiguration(0);
    EXPECT_EQ(report, QStringLiteral("Vexlan  repair - Ok \r\nOffers   repair - Ok \r\nGlasses  repair - Error \r\n"
                                     "Store     repair - Ok \r\n"));
    auto opened = vx::db::Database::open(folder.filePath(QStringLiteral("Mdb/Offers.mdb")));
    // SQLite keeps the WAL mode in the database file itself, so this checks that the repaired file
    // is in that mode when opened again.
    EXPECT_EQ(opened->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

}  // namespace
}  // namespace vx::admin::test
