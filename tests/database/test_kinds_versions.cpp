/*
 * Runs the version gate TestDatabases and the upgrade UpdateDatabaseStructure on real database
 * files in temporary folders. A fixture writes a file with a chosen kind, marker and version, the
 * code under test runs with a TestServices object that records message boxes and supplies queued
 * answers, and the file is then read back through a new connection. An empty result string means
 * the file was refused; otherwise the result is the kind's name. Rows 1 and 2 of the propertis
 * table carry the marker and the version, so most checks come down to those two values, the number
 * of boxes shown and the presence of a backup. Whole-file dumps taken before and after show that a
 * refused or repeated run wrote nothing.
 */
#include "db_fixtures.h"

#include "common/key_value_text.h"
#include "database/structure_upgrade.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vx::database;
using vx::test::TestServices;
using vx::test::createOlderDatabase;

namespace {

// Opens the file read-only on a connection of its own, so the check sees what was stored and
// cannot alter it. Id 1 is the kind marker and id 2 the version text; a null value comes back as
// an empty string.
QString propertisValue(const QString& path, int id)
{
    auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    return db->scalar("SELECT Value FROM propertis WHERE id = ?", {id}).toString();
}

// The end of a backup's file name: the database's base name is put in front, so Data.mdb is backed
// up as Data20240131230509.mdb. The tests can name the file in advance because the stamp is the
// same on each run.
const char* kBackup = "20240131230509.mdb";

// The kind word may stand anywhere in the marker, as xxSkladv8 shows. When two words occur, their
// place in the text does not decide: GlassesOfferts gives offers although Glasses comes first. A
// marker in the wrong case gives an empty kind.
TEST(KindOfMarker, TakesTheFirstKindWordWithExactCase)
{
    EXPECT_EQ(kindOfMarker("Vexlanv17"), "catalog");
    EXPECT_EQ(kindOfMarker("Offertsv12"), "offers");
    EXPECT_EQ(kindOfMarker("Glasses"), "glasses");
    EXPECT_EQ(kindOfMarker("xxSkladv8"), "store");
    EXPECT_EQ(kindOfMarker("GlassesOfferts"), "offers");
    EXPECT_EQ(kindOfMarker("offertsv17"), "");
    EXPECT_EQ(kindOfMarker(""), "");
}

// The gate over databases of every version class.
TEST(TestDatabasesGate, AcceptsRefusesOrUpgradesByVersion)
{
    // One row for each outcome. Versions 8, 9, 12 and 16.5 are brought to 17 with a backup, 17
    // passes untouched, and 7, 10,5, 11 and 18 are refused. A refused row expects its marker and
    // version to be unchanged.
    const struct {
        DbKind kind;
        const char* marker;
        // The version is stored as text and may have a fraction, written with a point or a comma.
        // 16.5 is upgraded, while 10,5 is refused even though plain 10 is among the versions
        // upgraded further down.
        const char* version;
        const char* result;
        // A newer version is reported in the form of a year: version 18 must appear as 2018 in the
        // message.
        const char* message;  // part of the one message shown; empty: none
        bool backup;
        // A null pointer here means that the fixture wrote no such value, so there is nothing to
        // compare. The row with version 8 keeps its old marker while its version goes to 17; the
        // other upgraded rows get a new marker as well.
        const char* markerAfter;
        const char* versionAfter;
    } cases[] = {
        {DbKind::Glazing, "Glassesv17", "17", "glasses", "", false, "Glassesv17", "17"},
        {DbKind::Store, "Skladv18", "18", "", " - 2018\r\n", false, "Skladv18", "18"},
        {DbKind::Store, "Skladv11", "11", "", "convert it with the administration program - 11", false, "Skladv11", "11"},
        {DbKind::Glazing, "Glassesv10", "10,5", "", " - 10", false, "Glassesv10", "10,5"},
        {DbKind::Glazing, "Glassesv7", "7", "", " - 7", false, "Glassesv7", "7"},
        {DbKind::Store, "Skladv16", "16.5", "store", "", true, "Skladv17", "17"},
        {DbKind::Glazing, "Glassesv12", "12", "glasses", "", true, "Glassesv17", "17"},
        {DbKind::Glazing, "Glasses v8", "8", "glasses", "", true, "Glasses v8", "17"},
        {DbKind::Store, "Skladv9", "9", "store", "", true, "Skladv17", "17"},
        {DbKind::Store, "sklad", "17", "", "cannot be read", false, "sklad", "17"},
        {DbKind::Store, nullptr, "17", "", "cannot be read", false, nullptr, "17"},
        // Without a version nothing says this program can read it: refused.
        {DbKind::Store, "Skladv17", nullptr, "", "cannot be read", false, "Skladv17", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker ? c.marker : "<none>") + " " + (c.version ? c.version : "<none>"));
        // A new folder and new services for each row keep the box count and the backup check from
        // picking up what an earlier row left.
        vx::test::TempProgramFolder folder;
        TestServices t;
        const QString path = folder.filePath("Data.mdb");
        // A null QString tells the fixture to leave the value out, which is a different case from
        // a marker that is present but unknown, such as sklad.
        createOlderDatabase(c.kind, path, {}, c.marker ? QString(c.marker) : QString(),
                            c.version ? QString(c.version) : QString());
        // The first flag allows an upgrade and the second lets it go ahead without a question.
        // With both set, a box that appears can only be a refusal or an error, which is why
        // successful rows expect none.
        EXPECT_EQ(TestDatabases(path, true, true, t.services), c.result);
        if (*c.message) {
            // The count is asserted before the first call is read, because at(0) on an empty list
            // would abort the run. A failed assertion leaves the whole test, so the rows after it
            // are not tried.
            ASSERT_EQ(t.dialogs.calls.size(), 1) << t.prompts().join("|").toStdString();
            EXPECT_TRUE(t.dialogs.calls.at(0).prompt.contains(c.message)) << t.prompts().join("|").toStdString();
        } else {
            EXPECT_TRUE(t.dialogs.calls.isEmpty()) << t.prompts().join("|").toStdString();
        }
        // Compared in both directions: an upgraded file must have its backup, and a refused or
        // current one must not get one.
        EXPECT_EQ(QFile::exists(folder.filePath(QString("Data") + kBackup)), c.backup);
        if (c.markerAfter) {
            EXPECT_EQ(propertisValue(path, 1), c.markerAfter);
        }
        if (c.versionAfter) {
            EXPECT_EQ(propertisValue(path, 2), c.versionAfter);
        }
    }
}

// The three blocks work on one file and depend on their order. The first two must leave it at
// version 12, or the last would have nothing to upgrade.
TEST(TestDatabasesGate, AsksBeforeAnUpgradeAndHonoursTheAnswer)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath("Stock.mdb");
    createOlderDatabase(DbKind::Store, path, {}, "Skladv12", "12");
    {
        TestServices t;  // upgrade not allowed: refused without a question
        EXPECT_EQ(TestDatabases(path, false, false, t.services), "");
        ASSERT_EQ(t.dialogs.calls.size(), 1);
        EXPECT_TRUE(t.dialogs.calls.at(0).prompt.endsWith(" - 12"));
        // Zero is the plain box with only an OK button, so the user is told and not asked.
        EXPECT_EQ(t.dialogs.calls.at(0).buttons, 0);
    }
    {
        TestServices t;
        // The answer has to be queued before the gate runs, since the box is answered from the
        // queue during the call.
        t.dialogs.queueMsgBox(vx::ui::vbNo);
        EXPECT_EQ(TestDatabases(path, true, false, t.services), "");
        ASSERT_EQ(t.dialogs.calls.size(), 1);
        // The low three bits hold the set of buttons, and icon flags sit above them. A Yes/No box
        // with a question icon is 4 + 32 = 36, and 36 & 7 gives 4 again, so the check does not
        // depend on the icon.
        EXPECT_EQ(t.dialogs.calls.at(0).buttons & 7, int(vx::ui::vbYesNo));
        EXPECT_TRUE(t.dialogs.calls.at(0).prompt.contains(path));
        // Declining must also leave no backup behind, so the copy may only be made after the
        // answer.
        EXPECT_FALSE(QFile::exists(folder.filePath(QString("Stock") + kBackup)));
        EXPECT_EQ(propertisValue(path, 2), "12");
    }
    {
        TestServices t;
        t.dialogs.queueMsgBox(vx::ui::vbYes);
        EXPECT_EQ(TestDatabases(path, true, false, t.services), "store");
        EXPECT_TRUE(QFile::exists(folder.filePath(QString("Stock") + kBackup)));
        // The backup still says 12 while the database says 17, which shows that the copy was taken
        // before the version was written.
        EXPECT_EQ(propertisValue(folder.filePath(QString("Stock") + kBackup), 2), "12");
        EXPECT_EQ(propertisValue(path, 2), "17");
    }
}

// Bad input: each a clear message, and the file unchanged.
TEST(TestDatabasesGate, RefusesFilesItCannotUse)
{
    vx::test::TempProgramFolder folder;
    const QString text = folder.writeFile("Notes.mdb", "this is not a database at all\n");
    const QString missing = folder.filePath("Missing.mdb");
    const QString noPropertis = folder.filePath("Work.mdb");
    // A work database is a valid file but has no propertis table, so neither its marker nor its
    // version can be read.
    createEmptyDatabase(DbKind::Work, noPropertis);
    const QString readOnly = folder.filePath("Old.mdb");
    createOlderDatabase(DbKind::Glazing, readOnly, {}, "Glassesv12", "12");
    // Version 12 would need an upgrade, which cannot be written to a file without write
    // permission. A read-only store that is already at version 17 is accepted instead, as the
    // index test below shows.
    QFile(readOnly).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    QStringList paths = {text, missing, noPropertis};
    // Permission bits do not bind a privileged account. There the file would be upgraded normally
    // and the expected refusal would not come, so it is left out of the list.
    if (!QFileInfo(readOnly).isWritable())  // not when the tests run with every right
        paths << readOnly;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // For the missing file this yields empty bytes. If the gate created that file with any
        // content, the comparison below would fail; if it stays absent, the second open fails and
        // the comparison is skipped.
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        TestServices t;
        EXPECT_EQ(TestDatabases(path, true, true, t.services), "");
        ASSERT_EQ(t.dialogs.calls.size(), 1);
        EXPECT_TRUE(t.dialogs.calls.at(0).prompt.startsWith("Error - TestDatabases - "))
            << t.dialogs.calls.at(0).prompt.toStdString();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(f.readAll(), before);
        }
        // Dropping four characters removes the .mdb ending, so Old.mdb leads to the name
        // Old20240131230509.mdb.
        EXPECT_FALSE(QFile::exists(path.left(path.size() - 4) + kBackup));
    }
}

// An older database of every kind and every version that can be upgraded:
// afterwards it has every table and column of the current structure, and a
// second run changes nothing.
TEST(Upgrade, BringsEveryOlderVersionToTheCurrentStructureOnce)
{
    // 7 and 11 are missing because the gate refuses them, and 17 because it needs no upgrade. Each
    // of the four kinds runs through all nine versions, which makes 36 databases.
    const char* versions[] = {"8", "9", "10", "12", "13", "14", "15", "16", "16.5"};
    for (DbKind kind : {DbKind::Catalog, DbKind::Offers, DbKind::Glazing, DbKind::Store}) {
        for (const char* v : versions) {
            SCOPED_TRACE(kindName(kind).toStdString() + " " + v);
            vx::test::TempProgramFolder folder;
            const QString path = folder.filePath("Db.mdb");
            const QString word = kindName(kind);
            // Joins the kind's marker word, the letter v and the version, for example Skladv16.5
            // for a store.
            const QString marker = QString(kind == DbKind::Catalog ? "Vexlan" : kind == DbKind::Offers ? "Offerts"
                                           : kind == DbKind::Glazing ? "Glasses" : "Sklad") + "v" + v;
            // The third argument names what the older file is to lack, here everything the upgrade
            // is able to add for this kind. Something missing from that list would already be
            // present and its step would go untested.
            createOlderDatabase(kind, path, vx::test::upgradeAdditions(kind), marker, v);
            TestServices t;
            ASSERT_EQ(TestDatabases(path, true, true, t.services), word) << t.prompts().join("|").toStdString();
            EXPECT_TRUE(t.dialogs.calls.isEmpty()) << t.prompts().join("|").toStdString();

            const QString fresh = folder.filePath("Fresh.mdb");
            // A newly created database of the same kind serves as the reference, so a change to
            // the structure source without a matching upgrade step fails here.
            createEmptyDatabase(kind, fresh);
            auto a = vx::db::Database::open(path);
            auto b = vx::db::Database::open(fresh);
            QStringList tablesA = a->tableNames(), tablesB = b->tableNames();
            // Sorting both sides makes this a comparison of names only; the order in which the
            // upgrade added tables or columns does not matter.
            tablesA.sort(Qt::CaseInsensitive);
            tablesB.sort(Qt::CaseInsensitive);
            EXPECT_EQ(tablesA, tablesB);
            for (const QString& table : tablesB) {
                QStringList fa, fb;
                for (const auto& f : a->tableDef(table).fields) fa << f.name;
                for (const auto& f : b->tableDef(table).fields) fb << f.name;
                fa.sort(Qt::CaseInsensitive);
                fb.sort(Qt::CaseInsensitive);
                EXPECT_EQ(fa, fb) << table.toStdString();
            }
            // Both connections are closed before the helper and the second run open the file
            // again.
            a->close();
            b->close();
            EXPECT_EQ(propertisValue(path, 2), "17");
            // An upgrade from version 8 leaves the marker as it was and changes only the version,
            // so there is no new marker to expect.
            if (QString(v) != "8") {
                EXPECT_EQ(propertisValue(path, 1), currentMarker(kind));
            }

            // The dump is taken after the first upgrade. Both the gate and a direct call of the
            // upgrade must then leave every dumped value alone, which covers steps that would add
            // or convert something twice.
            const QString before = vx::test::dumpDatabase(path);
            TestServices again;
            EXPECT_EQ(TestDatabases(path, true, true, again.services), word);
            EXPECT_TRUE(UpdateDatabaseStructure(path, false, true, again.services));
            EXPECT_TRUE(again.dialogs.calls.isEmpty());
            EXPECT_EQ(vx::test::dumpDatabase(path), before);
        }
    }
}

TEST(Upgrade, MigratesTheFormulaOfVersion8Offers)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath("Offers.mdb");
    createOlderDatabase(DbKind::Offers, path, {}, "Offertsv8", "8");
    {
        auto db = vx::db::Database::open(path);
        // Offer 1 has a formula and variables without ConstMat, so the formula has to be copied
        // into the variables. Its leading space is there to show that the Formula column itself
        // stays exactly as it was.
        db->execute("INSERT INTO Offerta_propertis (Offerta_id, Formula, Variables) VALUES (1, ?, ?)",
                    {" M*1.2", "\r\nOther=5\r\n"});
        // Offer 2 already has its own ConstMat. M*3 must survive, and the M*2 from the Formula
        // column must not replace it.
        db->execute("INSERT INTO Offerta_propertis (Offerta_id, Formula, Variables) VALUES (2, ?, ?)",
                    {"M*2", "\r\nConstMat=M*3\r\n"});
        // Offer 3 has a formula of blanks only and no variables. It counts as having no formula,
        // so its variables must stay empty.
        db->execute("INSERT INTO Offerta_propertis (Offerta_id, Formula) VALUES (3, ?)", {"  "});
    }
    TestServices t;
    ASSERT_EQ(TestDatabases(path, true, true, t.services), "offers");
    auto db = vx::db::Database::open(path);
    const QString v1 = db->scalar("SELECT Variables FROM Offerta_propertis WHERE Offerta_id = 1").toString();
    // VarGet finds a value by name in text made of Name=value lines. The migration adds a display
    // name for the copied formula and keeps the entries already there, such as Other=5.
    EXPECT_EQ(vx::common::VarGet("AFormula_Name", v1), "Formula from v9");
    EXPECT_TRUE(v1.contains("ConstMat= M*1.2") || v1.contains("ConstMat=M*1.2")) << v1.toStdString();
    EXPECT_EQ(vx::common::VarGet("Other", v1), "5");
    EXPECT_EQ(db->scalar("SELECT Formula FROM Offerta_propertis WHERE Offerta_id = 1").toString(), " M*1.2");
    EXPECT_EQ(db->scalar("SELECT Variables FROM Offerta_propertis WHERE Offerta_id = 2").toString(),
              "\r\nConstMat=M*3\r\n");
    EXPECT_EQ(db->scalar("SELECT Variables FROM Offerta_propertis WHERE Offerta_id = 3").toString(), "");
    EXPECT_EQ(db->scalar("SELECT Value FROM propertis WHERE id = 1").toString(), "Offertsv8");
}

// A failing upgrade changes nothing and the database is refused.
TEST(Upgrade, ThatFailsLeavesTheDatabaseAsItWas)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath("Vexlan.mdb");
    QStringList without = vx::test::upgradeAdditions(DbKind::Catalog);
    // ColorType is not among the things the upgrade adds, so removing it as well leaves a step
    // without the table it needs and makes the run fail partway.
    without << "ColorType";
    createOlderDatabase(DbKind::Catalog, path, without, "Vexlanv14", "14");
    const QString before = vx::test::dumpDatabase(path);
    TestServices t;
    EXPECT_EQ(TestDatabases(path, true, true, t.services), "");
    ASSERT_EQ(t.dialogs.calls.size(), 1);
    // What was not done and to which file; the step's name stays in the code.
    EXPECT_TRUE(t.dialogs.calls.at(0).prompt.startsWith(
        "The database " + QDir::toNativeSeparators(path) + " was not brought up to date: "))
        << t.dialogs.calls.at(0).prompt.toStdString();
    EXPECT_FALSE(t.dialogs.calls.at(0).prompt.contains("Kits"));
    // The steps that succeeded before the failure must be undone too, so the whole dump is
    // compared and not just the version.
    EXPECT_EQ(vx::test::dumpDatabase(path), before);
    // The backup is made before the first step and stays in place after a failed run.
    EXPECT_TRUE(QFile::exists(folder.filePath(QString("Vexlan") + kBackup)));
}

// Counts the writes of one undisturbed run, then repeats the run once for each write with the disk
// full at exactly that point. Each round starts from the same untouched copy.
TEST(Upgrade, AFullDiskIsToldAsAFullDiskNeverAsAWrongVersionOrAStepName)
{
    const struct {
        DbKind kind;
        const char* marker;
        const char* version;
        // A plain function pointer lets the two synchronising functions stand beside the gate
        // calls, since a lambda without captures converts to one. Those functions are run on
        // databases of version 17, where no upgrade is due.
        bool (*run)(const QString&, const UpgradeServices&);
    } cases[] = {
        {DbKind::Catalog, "Vexlanv14", "14",
         [](const QString& p, const UpgradeServices& s) { return !TestDatabases(p, true, true, s).isEmpty(); }},
        {DbKind::Offers, "Offertsv16", "16",
         [](const QString& p, const UpgradeServices& s) { return !TestDatabases(p, true, true, s).isEmpty(); }},
        {DbKind::Catalog, "Vexlanv17", "17", Kits_Name_Synchronize},
        {DbKind::Offers, "Offertsv17", "17", Synchronize_Offers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        vx::test::TempProgramFolder folder;
        const QString path = folder.filePath("Older.mdb");
        createOlderDatabase(c.kind, path, vx::test::upgradeAdditions(c.kind), c.marker, c.version);
        // The writes of a whole run, then a full disk at each of them.
        const QString older = folder.filePath("Older.copy");
        // The copy has another ending, so it is neither the file being upgraded nor matched by the
        // cleaning pattern below.
        ASSERT_TRUE(QFile::copy(path, older));
        {
            TestServices t;
            // A number far above what a run needs: the writes are counted but none of them fails.
            vx::db::failNthWrite(1000000);
            EXPECT_TRUE(c.run(path, t.services));
        }
        const int64_t writes = vx::db::writesCounted();
        vx::db::failNthWrite(0);
        // With no writes counted, the loop below would not run at all and the test would pass
        // without checking anything.
        ASSERT_GT(writes, 0);
        for (int64_t n = 1; n <= writes; ++n) {
            SCOPED_TRACE(n);
            // Backups of this file begin with Older2, because the stamp follows the base name
            // directly. The pattern clears the last round's backup, whose name the next round
            // would need again, and leaves Older.mdb and Older.copy alone.
            for (const QString& f : QDir(folder.path()).entryList({"Older2*"}))
                QFile::remove(folder.filePath(f));
            // QFile::copy does not overwrite, so the used file has to go before the untouched one
            // is put back.
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(older, path));
            TestServices t;
            vx::db::failNthWrite(n, vx::db::DbError::Kind::DiskFull);
            const bool done = c.run(path, t.services);
            // The fault is switched off before any assertion, because a failed ASSERT leaves the
            // test and would otherwise carry the armed fault into the tests that follow.
            vx::db::failNthWrite(0);
            ASSERT_EQ(t.dialogs.calls.size(), 1);
            const QString m = t.dialogs.calls.at(0).prompt;
            if (m.startsWith("Error")) {
                // A table of its own that was not made: its line for the
                // caller's log, which the start turns into its own box.
                EXPECT_TRUE(m.contains("disk is full")) << m.toStdString();
                continue;
            }
            EXPECT_FALSE(done);
            EXPECT_TRUE(m.startsWith("The database " + QDir::toNativeSeparators(path) + " cannot be written: the disk of "
                                     "the folder " + QDir::toNativeSeparators(folder.path()) + " is full."))
                << m.toStdString();
            EXPECT_TRUE(m.contains("Free some space on that disk, then start the program again")) << m.toStdString();
            // Each of these words would point the user to a wrong cause. Synchroniz is cut short
            // so that it catches every form of the word in a step's name.
            for (const char* wrong : {"convert", "version", "damaged", "Synchroniz", "Error"})
                EXPECT_FALSE(m.contains(wrong)) << m.toStdString();
        }
    }
}

// Calls the upgrade directly, without the gate's version rules in front of it. No kind is passed
// in, so it comes from the marker: a file marked Nothing is refused although its version 12 is one
// that can be upgraded.
TEST(UpdateDatabaseStructureTest, RefusesWhatItCannotUpgradeWithoutEndingTheProgram)
{
    const struct { const char* marker; const char* version; bool ok; const char* message; } cases[] = {
        {"Skladv12", "12", true, ""},
        {"Skladv17", "17", true, ""},
        {"Skladv11", "11", true, ""},  // above 8: upgraded, as the gate never lets it through anyway
        {"Skladv7", "7", false, "administration program\r\n"},
        {"Skladv18", "18", false, " - 2018"},
        {"Skladv12", nullptr, false, "cannot be read"},
        {"Nothing", "12", false, "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + " " + (c.version ? c.version : "<none>"));
        vx::test::TempProgramFolder folder;
        const QString path = folder.filePath("Stock.mdb");
        createOlderDatabase(DbKind::Store, path, {}, c.marker, c.version ? QString(c.version) : QString());
        const QString before = vx::test::dumpDatabase(path);
        TestServices t;
        EXPECT_EQ(UpdateDatabaseStructure(path, false, false, t.services), c.ok);
        if (*c.message) {
            ASSERT_EQ(t.dialogs.calls.size(), 1);
            EXPECT_TRUE(t.dialogs.calls.at(0).prompt.contains(c.message)) << t.prompts().join("|").toStdString();
        }
        // A refusal must leave the dump identical, while success means version 17 whether the file
        // was upgraded or already there.
        if (!c.ok) {
            EXPECT_EQ(vx::test::dumpDatabase(path), before);
        } else {
            EXPECT_EQ(propertisValue(path, 2), "17");
        }
    }
}

// A store made before the item list's finds had indexes: the gate adds them
// to an existing store of the current version and to an upgraded older one,
// keeps its rows, and leaves a read-only one usable and untouched.
TEST(StoreIndexes, AnOlderStoreGainsTheIndexesOfTheStructureSource)
{
    const struct { const char* table; const char* index; } added[] = {
        {"nomen", "Name"}, {"doc_in_list", "nom_N"}, {"doc_out_list", "nom_N"}};
    // Looks only for the index name, in exact case; the columns it covers are not compared.
    auto hasIndex = [](vx::db::Database& db, const char* table, const char* index) {
        for (const auto& ix : db.tableDef(table).indexes)
            if (ix.name == index)
                return true;
        return false;
    };
    // The first row shows that indexes are added without any version change, the second that a
    // real upgrade adds them too, and the third that a file which cannot be written is still
    // accepted.
    const struct { const char* marker; const char* version; bool readOnly; } cases[] = {
        {"Skladv17", "17", false},
        {"Skladv12", "12", false},
        {"Skladv17", "17", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + (c.readOnly ? " read-only" : ""));
        vx::test::TempProgramFolder folder;
        const QString path = folder.filePath("Stock.mdb");
        createOlderDatabase(DbKind::Store, path, {}, c.marker, c.version);
        {
            auto db = vx::db::Database::open(path);
            // The fixture builds the store with these indexes, so they are dropped to get the
            // state of an older store. The block ends the connection before the permissions change
            // and the gate opens the file.
            for (const auto& a : added)
                db->dropIndex(a.table, a.index);
            db->execute("INSERT INTO nomen (nom_N, Name) VALUES ('A1', 'Frame')");
            db->execute("INSERT INTO doc_in_list (doc_in_N, nom_N, Col) VALUES (1, 'A1', 2)");
        }
        if (c.readOnly) {
            QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
            if (QFileInfo(path).isWritable())
                continue;  // the tests run with every right
        }
        const QString before = vx::test::dumpDatabase(path);
        TestServices t;
        // No box may appear even for the read-only store, since the missing indexes are no reason
        // to refuse it.
        EXPECT_EQ(TestDatabases(path, true, true, t.services), "store");
        EXPECT_TRUE(t.dialogs.calls.isEmpty()) << t.prompts().join("|").toStdString();
        if (c.readOnly) {
            EXPECT_EQ(vx::test::dumpDatabase(path), before);
            continue;
        }
        {
            auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
            for (const auto& a : added)
                EXPECT_TRUE(hasIndex(*db, a.table, a.index)) << a.table << "." << a.index;
            // Reads back the rows inserted before the run, so adding an index by rebuilding a
            // table and losing its rows would be noticed.
            EXPECT_EQ(db->scalar("SELECT Name FROM nomen WHERE nom_N = 'A1'").toString(), "Frame");
            EXPECT_EQ(db->scalar("SELECT Col FROM doc_in_list WHERE nom_N = 'A1'").toInt(), 2);
        }
        // Once there, a second start changes nothing.
        const QString after = vx::test::dumpDatabase(path);
        TestServices again;
        EXPECT_EQ(TestDatabases(path, true, true, again.services), "store");
        EXPECT_EQ(vx::test::dumpDatabase(path), after);
    }
}

}  // namespace
