/*
 * Runs the start-up, upgrade and creation routines of the database layer on real database files in
 * temporary folders, and checks both the files and the messages shown. Most upgrade tests build a
 * file that lacks certain tables or columns with createOlderDatabase, call one routine, then read
 * the result back by SQL or compare text dumps taken before and after. TestServices records the
 * message boxes in dialogs.calls and returns the answers queued beforehand, so an answer has to be
 * queued before the call under test. The write fault set by failNthWrite belongs to no single
 * store or folder, so the test that arms it also has to disarm it.
 */
#include "common/program_state.h"
#include "common/report_texts.h"
#include "common/user_settings.h"
#include "db_fixtures.h"

#include "database/demo_catalogue.h"
#include "database/program_folder.h"
#include "database/structure_upgrade.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "platform/settings/settings_store.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vx::database;
using vx::test::TestServices;
using vx::test::createOlderDatabase;

namespace {

// Returns the column names in the order of the table definition. Callers rely on that order when
// they check with last() and mid() that new columns were added at the end. The file is opened
// read-only, so looking at it cannot alter what a test is about to compare.
QStringList columns(const QString& path, const QString& table)
{
    auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    QStringList out;
    for (const auto& f : db->tableDef(table).fields)
        out << f.name;
    return out;
}

// ---- the work database ----

TEST(CheckMainDatabaseTest, LeavesACurrentWorkDatabaseAlone)
{
    vx::test::TempProgramFolder folder;
    createEmptyDatabase(DbKind::Work, folder.filePath("Zova2017.mdb"));
    // The dump is taken before the check and compared afterwards, so a change made silently,
    // without a dialog, still fails the test.
    const QString before = vx::test::dumpDatabase(folder.filePath("Zova2017.mdb"));
    TestServices t;
    EXPECT_EQ(CheckMainDatabase(folder.path(), t.services), WorkDbCheck::Ok);
    EXPECT_TRUE(t.dialogs.calls.isEmpty());
    EXPECT_EQ(vx::test::dumpDatabase(folder.filePath("Zova2017.mdb")), before);
}

TEST(CheckMainDatabaseTest, AddsExactlyTheMissingColumns)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath("Zova2017.mdb");
    // An entry with a dot leaves out one column, and a bare table name, as used further down,
    // leaves out the whole table. This first round lacks a single column; the second lacks
    // everything upgradeAdditions lists.
    createOlderDatabase(DbKind::Work, path, {"Working_table.MachineOperations"}, QString(), QString());
    TestServices t;
    EXPECT_EQ(CheckMainDatabase(folder.path(), t.services), WorkDbCheck::Ok);
    EXPECT_EQ(columns(path, "Working_table").last(), "MachineOperations");

    const QString all = folder.filePath("All.mdb");
    createOlderDatabase(DbKind::Work, all, vx::test::upgradeAdditions(DbKind::Work), QString(), QString());
    // QFile::rename does not overwrite an existing file. Without this removal the rename would
    // fail, and the check would run again on the database that was already completed in the first
    // round.
    QFile::remove(path);
    QFile::rename(all, path);
    EXPECT_EQ(CheckMainDatabase(folder.path(), t.services), WorkDbCheck::Ok);
    // Taking the names from index size - 4 yields the last four columns; with 30 columns that is
    // mid(26). This checks both that the columns exist and that they were appended in this order.
    EXPECT_EQ(columns(path, "Modul_propertis").mid(columns(path, "Modul_propertis").size() - 4),
              QStringList({"statinfo", "crdate", "moddate", "operations"}));
    // Pins the position as well as the names: exactly 100 columns, indexes 0 to 99, come before
    // the three added ones. A new column among the first 100 shifts the list and fails here.
    EXPECT_EQ(columns(path, "Working_table").mid(100), QStringList({"exNodes", "operations", "MachineOperations"}));
    EXPECT_EQ(columns(path, "Kits").last(), "name");
    EXPECT_TRUE(t.dialogs.calls.isEmpty());
}

// A work database that cannot be used is never deleted: on Yes it is set
// aside under a dated name and the template takes its place; on No nothing
// happens.
TEST(CheckMainDatabaseTest, RepairsOnlyWhenTheUserSaysYesAndKeepsTheDamagedFile)
{
    // Three kinds of unusable file, each answered once with Yes and once with No. The result
    // depends on the answer alone, while the kind of damage decides the wording of the question
    // and whether there is an old file to keep.
    const struct { const char* what; int answer; WorkDbCheck result; } cases[] = {
        {"no Offerta_propertis", vx::ui::vbYes, WorkDbCheck::Replaced},
        {"no Offerta_propertis", vx::ui::vbNo, WorkDbCheck::Declined},
        {"garbage", vx::ui::vbYes, WorkDbCheck::Replaced},
        {"garbage", vx::ui::vbNo, WorkDbCheck::Declined},
        {"missing", vx::ui::vbYes, WorkDbCheck::Replaced},
        {"missing", vx::ui::vbNo, WorkDbCheck::Declined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.answer == vx::ui::vbYes ? " yes" : " no"));
        vx::test::TempProgramFolder folder;
        const QString path = folder.filePath("Zova2017.mdb");
        // The garbage case is not a database at all, the first case is a readable database without
        // a required table, and the missing case writes nothing.
        if (QString(c.what) == "garbage")
            folder.writeFile("Zova2017.mdb", QByteArray(4096, 'x'));
        else if (QString(c.what) != "missing")
            createOlderDatabase(DbKind::Work, path, {"Offerta_propertis"}, QString(), QString());
        // Stays empty in the missing case because the file cannot be opened. The later comparisons
        // with it run only for the cases that had a file.
        QByteArray before;
        if (QFile f(path); f.open(QIODevice::ReadOnly))
            before = f.readAll();
        // The template has to be in Util before the check runs, since a Yes copies its content
        // into place. It is created for the No cases too, so that declining, and not a lack of a
        // template, is what leaves the file alone.
        createEmptyDatabase(DbKind::Work, folder.filePath("Util/Zova2017.mdb"));

        TestServices t;
        t.dialogs.queueMsgBox(c.answer);
        QString aside;
        EXPECT_EQ(CheckMainDatabase(folder.path(), t.services, &aside), c.result);
        ASSERT_EQ(t.dialogs.calls.size(), 1);
        // A missing file is not called damaged.
        EXPECT_EQ(t.dialogs.calls.at(0).prompt, QString(c.what) == "missing"
                                                    ? "Zova2017 was not found. Do You want to create an empty work database?"
                                                    : "Zova2017 is corrupted. Do You want to repair it?");
        // The low three bits hold the set of buttons and the higher bits the icon. For example
        // vbYesNo with a question icon is 4 + 32 = 36, and 36 & 7 gives 4 again, so the check does
        // not depend on the icon.
        EXPECT_EQ(t.dialogs.calls.at(0).buttons & 7, int(vx::ui::vbYesNo));
        if (c.result == WorkDbCheck::Replaced) {
            EXPECT_EQ(vx::test::dumpDatabase(path), vx::test::dumpDatabase(folder.filePath("Util/Zova2017.mdb")));
            if (QString(c.what) != "missing") {
                // The expected name is a constant, which can match only if the time used for the
                // dated name is fixed for the test and not read from the system clock.
                EXPECT_EQ(aside, folder.filePath("Zova2017_20240131_230509.mdb"));
                QFile kept(aside);
                ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                // Raw bytes are compared here instead of dumps, because the garbage file cannot be
                // opened as a database. It also shows that the damaged file was set aside
                // unaltered.
                EXPECT_EQ(kept.readAll(), before);
            }
        } else if (QString(c.what) == "missing") {
            // Declining to create a work database must not leave an empty file behind, or the next
            // start would find a file and report it as corrupted instead of not found.
            EXPECT_FALSE(QFile::exists(path));
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before);
            EXPECT_EQ(QDir(folder.path()).entryList({"Zova2017_*"}).size(), 0);
        }
    }
}

TEST(CheckMainDatabaseTest, ReportsALockedWorkDatabaseAndLeavesItAlone)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath("Zova2017.mdb");
    // One column is missing so that the check has something to write. A complete database might
    // pass without ever meeting the lock.
    createOlderDatabase(DbKind::Work, path, {"Working_table.exNodes"}, QString(), QString());
    auto holder = vx::db::Database::open(path);
    // The transaction stays open, with an insert pending, until the test ends. That is what keeps
    // the database locked while CheckMainDatabase runs; committing or releasing it earlier would
    // let the upgrade through.
    auto tx = holder->transaction();
    holder->execute("INSERT INTO options (ID, Value) VALUES (1, 'x')");
    TestServices t;
    EXPECT_EQ(CheckMainDatabase(folder.path(), t.services), WorkDbCheck::Failed);
    ASSERT_EQ(t.dialogs.calls.size(), 1);
    // Zero in the button bits means a plain OK box. A locked database is not damaged, so the user
    // is informed but not offered a repair that would replace a good file.
    EXPECT_FALSE(t.dialogs.calls.at(0).buttons & 7);
    EXPECT_EQ(t.dialogs.calls.at(0).prompt,
              "Zova2017 is in use by another user or program. Close it and start again.\r\n" + path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QDir(folder.path()).entryList({"Zova2017_*"}).size(), 0);
}

TEST(LoadSettingsFromMainTest, CopiesTheRowsThatExistOnBothSidesButNeverThePassword)
{
    vx::test::TempProgramFolder folder;
    const QString work = folder.filePath("Zova2017.mdb"), old = folder.filePath("Old.mdb");
    createEmptyDatabase(DbKind::Work, work);
    createEmptyDatabase(DbKind::Work, old);
    {
        auto w = vx::db::Database::open(work);
        // The new database has rows 4, 7, 68 and 9, the old one 4, 7, 68, 8 and 9. Row 8 therefore
        // exists on the old side only, and row 7 holds the password.
        for (int id : {4, 7, 68, 9})
            w->execute("INSERT INTO options (ID, Value) VALUES (?, ?)", {id, QString("new%1").arg(id)});
        auto o = vx::db::Database::open(old);
        o->execute("INSERT INTO options (ID, Value) VALUES (4, NULL)");
        o->execute("INSERT INTO options (ID, Value) VALUES (7, 'oldpassword')");
        o->execute("INSERT INTO options (ID, Value) VALUES (68, 'old68')");
        o->execute("INSERT INTO options (ID, Value) VALUES (8, 'old8')");
        o->execute("INSERT INTO options (ID, Value) VALUES (9, 'old9')");
    }
    vx::settings::SettingsStore store(folder.settingsPath());
    TestServices t;
    vx::common::UserSettings settings(store, &t.dialogs);
    // The default "(missing)" tells a setting that does not exist from one stored as an empty
    // string; with an empty default the two would look the same.
    auto lastUsedMain = [&] { return store.getSetting(vx::settings::kAppName, "Status", "LastUsedMain", "(missing)"); };
    // A first start finds no setting: it is created empty, and nothing is read.
    ImportSettingsFromLastUsedMain(settings, work, t.services);
    EXPECT_EQ(lastUsedMain(), "");
    // One naming a file that is not there stays as it is.
    store.saveSetting(vx::settings::kAppName, "Status", "LastUsedMain", folder.filePath("gone.mdb"));
    ImportSettingsFromLastUsedMain(settings, work, t.services);
    EXPECT_EQ(lastUsedMain(), folder.filePath("gone.mdb"));
    // Row 68 is one that a successful import overwrites, so finding new68 here proves that the two
    // calls above copied nothing.
    EXPECT_EQ(vx::db::Database::open(work)->scalar("SELECT Value FROM options WHERE ID = 68").toString(), "new68");

    store.saveSetting(vx::settings::kAppName, "Status", "LastUsedMain", old);
    ImportSettingsFromLastUsedMain(settings, work, t.services);
    EXPECT_TRUE(t.dialogs.calls.isEmpty());
    // A successful import empties the setting, so the next start does not copy the old values
    // again over changes made since.
    EXPECT_EQ(lastUsedMain(), "");
    auto w = vx::db::Database::open(work);
    // The old row 4 holds NULL. It arrives as an empty string, and the second check makes sure it
    // is really not NULL, since toString() gives an empty string for both.
    EXPECT_EQ(w->scalar("SELECT Value FROM options WHERE ID = 4").toString(), "");
    EXPECT_FALSE(w->scalar("SELECT Value FROM options WHERE ID = 4").isNull());
    EXPECT_EQ(w->scalar("SELECT Value FROM options WHERE ID = 7").toString(), "new7");  // the password stays
    EXPECT_FALSE(w->scalar("SELECT Value FROM options WHERE ID = 8").isValid());  // no row made
    EXPECT_EQ(w->scalar("SELECT Value FROM options WHERE ID = 68").toString(), "old68");
    // Row 9 exists on both sides and still keeps its new value, so being present in both databases
    // is not enough for a row to be copied.
    EXPECT_EQ(w->scalar("SELECT Value FROM options WHERE ID = 9").toString(), "new9");

    TestServices bad;
    // Called directly, without the setting in between. A source that does not exist gives false
    // and exactly one message, whereas the import above passes over a missing file silently.
    EXPECT_FALSE(LoadSettingsFromMain(work, folder.filePath("none.mdb"), bad.services));
    ASSERT_EQ(bad.dialogs.calls.size(), 1);
    EXPECT_TRUE(bad.dialogs.calls.at(0).prompt.startsWith("Error - CommLoadSeting_Click - "));
}

// ---- additional costs, catalogue creators, offers ----

TEST(AdditionalCosts, CreatesTheTablesOnceWithTheirKey)
{
    vx::test::TempProgramFolder folder;
    const QString config = folder.filePath("Config.mdb"), offers = folder.filePath("Offers.mdb");
    // Each database lacks just the table its routine has to create. The offers database is already
    // marked as version 17, so the table has to be added even where the version is current.
    createOlderDatabase(DbKind::Config, config, {"AddCosts1"}, QString(), QString());
    createOlderDatabase(DbKind::Offers, offers, {"AddCostsList"}, "Offertsv17", "17");
    TestServices t;
    EXPECT_TRUE(UpdateCreateAddCosts(config, t.services));
    EXPECT_TRUE(Synchronize_Offers(offers, t.services));
    EXPECT_TRUE(t.dialogs.calls.isEmpty());
    EXPECT_EQ(columns(offers, "AddCostsList"),
              QStringList({"idx", "offerid", "modulid", "id", "name", "comment", "Price", "money", "del_flag",
                           "variables", "bType"}));
    auto db = vx::db::Database::open(offers);
    // Both inserts give a value for id only, so the other columns show their defaults: idx counts
    // 1, 2, offerid and Price are 0, and name is an empty string.
    db->execute("INSERT INTO AddCostsList (id) VALUES ('')");
    db->execute("INSERT INTO AddCostsList (id) VALUES ('x')");
    auto rs = db->openRecordset("SELECT idx, offerid, modulid, Price, name, money FROM AddCostsList ORDER BY idx",
                                vx::db::RecordsetType::Snapshot);
    EXPECT_EQ(rs->value(0).toInt(), 1);
    EXPECT_EQ(rs->value(1).toInt(), 0);
    EXPECT_EQ(rs->value(3).toDouble(), 0.0);
    EXPECT_EQ(rs->value(4).toString(), "");
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toInt(), 2);
    db->execute("INSERT INTO AddCostsList (name) VALUES ('n')");  // id has no default
    EXPECT_TRUE(db->scalar("SELECT id FROM AddCostsList WHERE name = 'n'").isNull());
    auto cfg = vx::db::Database::open(config);
    EXPECT_EQ(cfg->tableDef("AddCosts1").primaryKey()->name, "gid");
    // The insert that AddCostsList accepted above is refused by AddCosts1. The two tables do not
    // have the same kind of key, and a caller has to supply more than id here.
    EXPECT_THROW(cfg->execute("INSERT INTO AddCosts1 (id) VALUES ('')"), vx::db::DbError);
    // The handle is closed before the file is dumped and passed to the routine a second time, so
    // that the test's own connection cannot get in the way.
    cfg->close();

    const QString before = vx::test::dumpDatabase(config);
    // The second run finds the table and has to leave the file as it was, since the routine can be
    // called on a database that is already complete.
    EXPECT_TRUE(UpdateCreateAddCosts(config, t.services));
    EXPECT_EQ(vx::test::dumpDatabase(config), before);
}

// A table or column whose name differs only in letter case counts as missing;
// adding it fails, the message names the procedure, and nothing changes.
TEST(CatalogueCreators, ReportAVariantInLetterCaseAndChangeNothing)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath("Vexlan.mdb");
    // The proper table is left out and one named in lower case is put in its place. The creator
    // looks for the exact name, while the database treats the two names as the same, and so the
    // creation fails.
    createOlderDatabase(DbKind::Catalog, path, {"Blinds"}, "Vexlanv17", "17");
    {
        auto db = vx::db::Database::open(path);
        vx::db::TableDef t;
        t.name = "blinds";
        vx::db::FieldDef f;
        f.name = "id";
        f.size = 50;
        t.fields << f;
        db->createTable(t);
    }
    const QString before = vx::test::dumpDatabase(path);
    TestServices t;
    EXPECT_FALSE(UpdateCreateBlinds(path, t.services));
    ASSERT_EQ(t.dialogs.calls.size(), 1);
    // The procedure name expected in the message is UpdateCreatePPD, although the function called
    // is UpdateCreateBlinds. The next test matches the same text.
    EXPECT_TRUE(t.dialogs.calls.at(0).prompt.startsWith("Error   UpdateCreatePPD "));
    EXPECT_EQ(vx::test::dumpDatabase(path), before);

    TestServices missing;
    EXPECT_FALSE(UpdateCreateColors(folder.filePath("none.mdb"), missing.services));
    ASSERT_EQ(missing.dialogs.calls.size(), 1);
    EXPECT_TRUE(missing.dialogs.calls.at(0).prompt.startsWith("Error   UpdateCreateColors "));
    // Opening a catalogue that does not exist must fail without creating it. An empty file left
    // here would look like a damaged catalogue later.
    EXPECT_FALSE(QFile::exists(folder.filePath("none.mdb")));
}

// One creator that fails does not keep the others from running, nor an older
// catalogue from its upgrade: the failing table is reported at every run.
TEST(CatalogueCreators, EachRunsWhateverTheOneBeforeDid)
{
    // Version 17 goes straight to Kits_Name_Synchronize. Version 14 goes through TestDatabases,
    // which has to raise the version as well as run the creators.
    for (const char* version : {"17", "14"}) {
        SCOPED_TRACE(version);
        vx::test::TempProgramFolder folder;
        const QString path = folder.filePath("Vexlan.mdb");
        createOlderDatabase(DbKind::Catalog, path, vx::test::upgradeAdditions(DbKind::Catalog),
                            QString("Vexlanv") + version, version);
        {
            auto db = vx::db::Database::open(path);
            // This table makes the Blinds creator fail, as in the test before. The Kits row is
            // inserted while the name column is still missing, so a value in it later proves that
            // the upgrade went on.
            db->execute("CREATE TABLE blinds (id TEXT)");
            db->execute("INSERT INTO Kits (Kit_Name) VALUES ('K1')");
        }
        TestServices t;
        // The two entry points report the failure differently. Kits_Name_Synchronize returns
        // false, but TestDatabases still answers "catalog", so there the message is the sign that
        // a table was not created.
        if (QString(version) == "17") {
            EXPECT_FALSE(Kits_Name_Synchronize(path, t.services));
        } else {
            EXPECT_EQ(TestDatabases(path, true, true, t.services), "catalog");
        }
        // Exactly one message: the failing creator reports once, and the creators that succeed
        // stay silent.
        ASSERT_EQ(t.prompts().size(), 1) << t.prompts().join("|").toStdString();
        EXPECT_TRUE(t.prompts().at(0).startsWith("Error   UpdateCreatePPD "));
        auto db = vx::db::Database::open(path);
        // Row 1 holds the name with the version and row 2 the version alone. Starting from version
        // 14, both have to reach 17 in spite of the failed creator.
        EXPECT_EQ(db->scalar("SELECT Value FROM propertis WHERE id = 1").toString(), "Vexlanv17");
        EXPECT_EQ(db->scalar("SELECT Value FROM propertis WHERE id = 2").toString(), "17");
        EXPECT_EQ(db->scalar("SELECT name FROM Kits").toString(), "K1");
        // Blinds is left out of this list on purpose, as it is the table that cannot be created.
        // The check below shows that the lower-case table kept its single column.
        for (const char* table : {"Sill", "substitution_id", "Colors", "Mosquito", "OperationsUrban", "Group2"})
            EXPECT_TRUE(db->tableNames().contains(table)) << table;
        EXPECT_EQ(columns(path, "blinds"), QStringList({"id"}));
    }
}

TEST(KitsNameSynchronize, FillsNewColumnsOfExistingRows)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath("Vexlan.mdb");
    createOlderDatabase(DbKind::Catalog, path, vx::test::upgradeAdditions(DbKind::Catalog), "Vexlanv17", "17");
    {
        auto db = vx::db::Database::open(path);
        // The rows go in before the new columns exist, so their values must come from the upgrade
        // itself. Kits.name is copied from Kit_Name, here TT-1, and cuttingang is set to 90.
        db->execute("INSERT INTO Kits (Kit_Name) VALUES ('TT-1')");
        db->execute("INSERT INTO Accessories (Id) VALUES ('A1')");
        db->execute("INSERT INTO Frame (Id) VALUES ('F1')");
    }
    TestServices t;
    EXPECT_TRUE(Kits_Name_Synchronize(path, t.services));
    EXPECT_TRUE(t.dialogs.calls.isEmpty());
    auto db = vx::db::Database::open(path);
    EXPECT_EQ(db->scalar("SELECT name FROM Kits WHERE Kit_Name = 'TT-1'").toString(), "TT-1");
    EXPECT_EQ(db->scalar("SELECT cuttingang FROM Accessories").toInt(), 90);
    EXPECT_EQ(db->scalar("SELECT gasket FROM Accessories").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT gasket FROM Frame").toInt(), 0);
    for (const char* table : {"Sill", "substitution_id", "Colors", "Blinds", "Mosquito", "OperationsUrban", "Group2"})
        EXPECT_EQ(db->tableDef(table).primaryKey()->name, "gid") << table;
}

TEST(SynchronizeOffersTest, StopsAtAMissingTableOrACaseVariantColumn)
{
    const struct { QStringList without; const char* extra; } cases[] = {
        {{"Main"}, nullptr},
        {{"Main.operations", "AddCostsList"}, "ALTER TABLE Main ADD COLUMN Operations TEXT"},
    };
    for (const auto& c : cases) {
        vx::test::TempProgramFolder folder;
        const QString path = folder.filePath("Offers.mdb");
        createOlderDatabase(DbKind::Offers, path, c.without, "Offertsv17", "17");
        // The text in extra serves as a flag only. The column itself is added through addField, so
        // a change to the text alone has no effect on the test.
        if (c.extra) {
            auto db = vx::db::Database::open(path);
            vx::db::FieldDef f;
            f.name = "Operations";
            f.type = vx::db::FieldType::Memo;
            db->addField("Main", f);
        }
        const QString before = vx::test::dumpDatabase(path);
        TestServices t;
        EXPECT_FALSE(Synchronize_Offers(path, t.services));
        ASSERT_EQ(t.dialogs.calls.size(), 1);
        // What was not done and to which file; the step's name stays in the code.
        EXPECT_TRUE(t.dialogs.calls.at(0).prompt.startsWith(
            "The database " + QDir::toNativeSeparators(path) + " was not brought up to date: "))
            << t.dialogs.calls.at(0).prompt.toStdString();
        EXPECT_FALSE(t.dialogs.calls.at(0).prompt.contains("Synchronize"));
        EXPECT_EQ(vx::test::dumpDatabase(path), before);
    }
}

// ---- first start and the demo catalogue ----

TEST(ProgramFolder, FirstStartMakesEverythingAndPointsTheSettingsAtIt)
{
    vx::test::TempProgramFolder folder;
    const QString root = folder.filePath("Vexlan");
    vx::settings::SettingsStore store(folder.settingsPath());
    // One of the four database paths is configured before the first start. The other three are
    // unset, so the test covers both the filling of empty settings and the keeping of an existing
    // one.
    store.saveSetting(vx::settings::kAppName, "Status", kStoreDbKey, "/elsewhere/Stock.mdb");
    const QStringList created = createProgramFolder(root, store);
    for (const char* f : {"Config", "Util", "Mdb", "Optimizations", "Archive", "Export", "Zova2017.mdb",
                          "Lang2017.mdb", "Config.mdb", "Util/Zova2017.mdb", "Util/Vexlan.tmp", "Util/Offers.tmp",
                          "Util/Glasses.tmp", "Util/Stock.tmp", "Mdb/Vexlan.mdb", "Mdb/Offers.mdb",
                          "Mdb/Glasses.mdb", "Mdb/Stock.mdb"})
        EXPECT_TRUE(QFileInfo::exists(QDir(root).filePath(f))) << f;
    const auto setting = [&](const char* key) { return store.getSetting(vx::settings::kAppName, "Status", key); };
    EXPECT_EQ(setting(kCatalogDbKey), QDir::toNativeSeparators(QDir(root).filePath("Mdb/Vexlan.mdb")));
    EXPECT_EQ(setting(kOffersDbKey), QDir::toNativeSeparators(QDir(root).filePath("Mdb/Offers.mdb")));
    EXPECT_EQ(setting(kGlazingDbKey), QDir::toNativeSeparators(QDir(root).filePath("Mdb/Glasses.mdb")));
    EXPECT_EQ(setting(kStoreDbKey), "/elsewhere/Stock.mdb");  // a configured path is kept
    // The currency both programs show is the demo catalogue's base currency.
    EXPECT_EQ(setting("Currency"), QLatin1String(vx::common::kDefaultCurrency));
    {
        // The base currency is the row whose Relation is 1. Comparing it with the stored setting
        // ties the constant in the code to the demo data; changing one without the other fails
        // here.
        auto config = vx::db::Database::open(QDir(root).filePath("Config.mdb"));
        EXPECT_EQ(config->scalar("SELECT Id FROM money_group WHERE Relation = 1").toString(), setting("Currency"));
    }

    TestServices t;
    // Freshly made databases must already be current: they are recognised by kind and cause no
    // dialog. Stock is opened by its path in the new folder because its setting points elsewhere.
    EXPECT_EQ(TestDatabases(setting(kCatalogDbKey), false, false, t.services), "catalog");
    EXPECT_EQ(TestDatabases(setting(kOffersDbKey), false, false, t.services), "offers");
    EXPECT_EQ(TestDatabases(QDir(root).filePath("Mdb/Stock.mdb"), false, false, t.services), "store");
    EXPECT_EQ(CheckMainDatabase(root, t.services), WorkDbCheck::Ok);
    EXPECT_TRUE(UpdateCreateAddCosts(QDir(root).filePath("Config.mdb"), t.services));
    EXPECT_TRUE(t.dialogs.calls.isEmpty()) << t.prompts().join("|").toStdString();

    const QString before = vx::test::dumpDatabase(QDir(root).filePath("Mdb/Vexlan.mdb"));
    // A second call on a complete folder must create nothing and overwrite nothing, which is why
    // the returned list is empty and the catalogue dump unchanged.
    EXPECT_TRUE(createProgramFolder(root, store).isEmpty());
    EXPECT_EQ(vx::test::dumpDatabase(QDir(root).filePath("Mdb/Vexlan.mdb")), before);
    EXPECT_FALSE(created.isEmpty());
}

TEST(ProgramFolder, AFirstStartThatFailsRemovesWhatItMade)
{
    vx::test::TempProgramFolder counted;
    {
        vx::settings::SettingsStore store(counted.settingsPath());
        // With 0 no write fails. This complete run measures how many writes a first start needs,
        // so the failure points below follow the code when that number changes.
        vx::db::failNthWrite(0);
        createProgramFolder(counted.filePath("Vexlan"), store);
    }
    const int64_t writes = vx::db::writesCounted();
    // Fails at the first write, about a third of the way through, and just before the end. With 90
    // writes these are numbers 1, 30 and 89. The count has to be at least 3, because writes / 3
    // would otherwise be 0, which means no failure.
    for (int64_t n : {int64_t(1), writes / 3, writes - 1}) {
        SCOPED_TRACE(n);
        vx::test::TempProgramFolder folder;
        const QString root = folder.filePath("Vexlan");
        // The root folder exists before the call, so the cleanup is judged by what is left inside
        // it and not by the folder's own existence.
        ASSERT_TRUE(QDir().mkpath(root));
        vx::settings::SettingsStore store(folder.settingsPath());
        vx::db::failNthWrite(n, vx::db::DbError::Kind::DiskFull);
        try {
            createProgramFolder(root, store);
            // ADD_FAILURE records the error and carries on, so the reset below still runs. FAIL
            // would return from the test at once and leave the fault armed for later tests.
            ADD_FAILURE() << "no failure";
        } catch (const vx::db::DbError& e) {
            EXPECT_EQ(e.kind(), vx::db::DbError::Kind::DiskFull);
        }
        vx::db::failNthWrite(0);
        // No folder, database, template or journal of it is left, and no
        // setting names a database that is not there.
        EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        EXPECT_TRUE(store.getSetting(vx::settings::kAppName, "Status", kCatalogDbKey).isEmpty());
    }
}

// The demo catalogue hangs together: everything a standard, kit or profile
// names exists, and every kit's cells tile its size grid.
TEST(DemoCatalogue, IsConsistent)
{
    vx::test::TempProgramFolder folder;
    const QString cat = folder.filePath("Vexlan.mdb"), gl = folder.filePath("Glasses.mdb"),
                  cfg = folder.filePath("Config.mdb");
    // Three databases are needed because the references cross files: prices in the catalogue name
    // currencies that are defined in Config.
    createDemoDatabase(DbKind::Catalog, cat);
    createDemoDatabase(DbKind::Glazing, gl);
    createDemoDatabase(DbKind::Config, cfg);
    auto db = vx::db::Database::open(cat);
    auto glazing = vx::db::Database::open(gl);
    auto config = vx::db::Database::open(cfg);
    // Collects the first column of a query as strings, in row order and with duplicates kept. An
    // empty result gives an empty list, over which a loop would check nothing, hence the minimum
    // counts below.
    const auto ids = [](vx::db::Database& d, const QString& sql) {
        QStringList out;
        auto rs = d.openRecordset(sql, vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    };
    // UNION ALL keeps repeated codes. Plain UNION would drop them, and the next check, which
    // compares the list with a set of the same codes, could then never find a code shared by two
    // tables.
    const QStringList profiles = ids(*db, "SELECT Id FROM Frame UNION ALL SELECT Id FROM wing UNION ALL SELECT Id FROM Beam");
    EXPECT_GE(profiles.size(), 6);
    EXPECT_EQ(QSet<QString>(profiles.begin(), profiles.end()).size(), profiles.size());
    const QStringList accessories = ids(*db, "SELECT Id FROM Accessories");
    const QStringList kits = ids(*db, "SELECT Kit_Name FROM Kits");
    const QStringList currencies = ids(*config, "SELECT Id FROM money_group");
    EXPECT_GE(kits.size(), 3);
    EXPECT_GE(ids(*glazing, "SELECT Id FROM gl_packed").size(), 2);
    EXPECT_GE(ids(*db, "SELECT id FROM Sill").size(), 1);
    EXPECT_GE(ids(*db, "SELECT id FROM Blinds").size(), 1);
    EXPECT_GE(ids(*db, "SELECT id FROM Mosquito").size(), 1);
    EXPECT_GE(ids(*db, "SELECT Id FROM ColorType").size(), 2);
    EXPECT_GE(ids(*db, "SELECT id FROM Colors").size(), 2);
    EXPECT_GE(ids(*config, "SELECT formula_name FROM formuli").size(), 1);
    for (const QString& m : ids(*db, "SELECT money FROM Frame UNION SELECT money FROM Accessories UNION SELECT money FROM Kit_types"))
        EXPECT_TRUE(currencies.contains(m)) << m.toStdString();
    // A frame stands wholly inside its module (nothing beyond the module's
    // edge), a sash's lap over the frame is smaller than the rest of its
    // width, and a mullion's width lies in Dim_in.
    for (const QString& dim : ids(*db, "SELECT Dim_out FROM Frame"))
        EXPECT_EQ(dim.toDouble(), 0);
    for (const QString& dim : ids(*db, "SELECT Dim_in - Dim_out FROM wing UNION ALL SELECT Dim_in - Dim_out FROM Beam"))
        EXPECT_GT(dim.toDouble(), 0);
    for (const QString& dim : ids(*db, "SELECT Dim_out FROM wing"))
        EXPECT_GT(dim.toDouble(), 0);

    // Standards: well-formed tags, profiles and kits that exist.
    auto rs = db->openRecordset("SELECT Name, Corrections FROM Standart", vx::db::RecordsetType::Snapshot);
    int standards = 0;
    for (; !rs->eof(); rs->moveNext(), ++standards) {
        const QString text = rs->value(1).toString();
        SCOPED_TRACE(rs->value(0).toString().toStdString());
        EXPECT_TRUE(text.startsWith("\r\n<B0>"));
        QStringList names;
        // Matches opening tags only, since the slash of a closing tag is not in the character
        // class. Each name may be opened once and must be closed exactly once.
        static const QRegularExpression open("<([A-Za-z0-9]+)>");
        for (auto it = open.globalMatch(text); it.hasNext();) {
            const QString name = it.next().captured(1);
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names << name;
            EXPECT_EQ(text.count("</" + name + ">"), 1) << name.toStdString();
        }
        // A D0 tag holds profile codes separated by semicolons: one code if the tag's name ends in
        // B20, otherwise four. A text such as a;b;c;d splits into four codes, and each of them
        // must be a frame, wing or beam.
        static const QRegularExpression d0("<(D0[A-Z0-9]+)>([^<]*)</");
        for (auto it = d0.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QStringList codes = m.captured(2).split(';');
            EXPECT_EQ(codes.size(), m.captured(1).endsWith("B20") ? 1 : 4);
            for (const QString& code : codes)
                EXPECT_TRUE(profiles.contains(code)) << code.toStdString();
        }
        static const QRegularExpression d1("<D1[A-Z0-9]+>([^<]*)</");
        for (auto it = d1.globalMatch(text); it.hasNext();)
            EXPECT_TRUE(kits.contains(it.next().captured(1)));
    }
    EXPECT_EQ(standards, 2);

    // Kits: one cell per place of the grid, accessories that exist.
    auto kit = db->openRecordset("SELECT Kit_Name, R_L, R_H FROM Kits", vx::db::RecordsetType::Snapshot);
    for (; !kit->eof(); kit->moveNext()) {
        const QString name = kit->value(0).toString();
        // Counts the bars, not the pieces between them, so each size has to be closed by its own
        // bar: "600|900|" means two. With two in R_L and three in R_H the kit needs 2 * 3 = 6 rows
        // in Kit_types.
        const int columns = kit->value(1).toString().count('|'), rows = kit->value(2).toString().count('|');
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Kit_types WHERE Kit_name = ?", {name}).toInt(), columns * rows);
        auto cell = db->openRecordset("SELECT accessories FROM Kit_types WHERE Kit_name = ?",
                                      vx::db::RecordsetType::Snapshot, {name});
        for (; !cell->eof(); cell->moveNext())
            for (const QString& line : cell->value(0).toString().split("\r\n"))
                if (line.contains('=') && !line.startsWith("IF ")) {
                    // The code is the part before the first equals sign, so a line A1=2 looks up
                    // A1. Lines starting with IF also may contain that sign but do not begin with
                    // an accessory code, so they are passed over.
                    EXPECT_TRUE(accessories.contains(line.section('=', 0, 0))) << line.toStdString();
                }
    }
}

// The kits' comments are printed in the offer documents and sheets as far as
// they show an article's text: each demo kit's comment fits whole.
TEST(DemoCatalogue, KitCommentsFitWhatTheDocumentsShow)
{
    vx::test::TempProgramFolder folder;
    const QString cat = folder.filePath("Vexlan.mdb");
    createDemoDatabase(DbKind::Catalog, cat);
    auto db = vx::db::Database::open(cat);
    auto rs = db->openRecordset("SELECT Kit_Name, comment FROM Kits", vx::db::RecordsetType::Snapshot);
    int kits = 0;
    for (; !rs->eof(); rs->moveNext(), ++kits) {
        const QString comment = rs->value(1).toString();
        EXPECT_LE(comment.size(), vx::common::kShortTextLength)
            << rs->value(0).toString().toStdString() << ": " << comment.toStdString();
        // Checks the shortening function itself besides the length limit: a comment within the
        // limit has to come back unchanged.
        EXPECT_EQ(vx::common::Get_Short_Text(comment).toStdString(), comment.toStdString());
    }
    // Guards against an empty table, for which the loop above would pass without checking a single
    // comment.
    EXPECT_GE(kits, 3);
}

}  // namespace

TEST(UpgradeServicesTest, WithoutDialogsEveryQuestionIsAnsweredNo)
{
    const UpgradeServices services;  // no dialogs: nobody to ask
    // The button values are combined with icons to show that the icon does not sway the answer.
    // Where Cancel is offered as well, the answer is still No. A box with just OK returns OK, so a
    // plain notice does not look like a refusal.
    const struct { int buttons, answer; } cases[] = {
        {vx::ui::vbOKOnly, vx::ui::vbOK},
        {vx::ui::vbYesNo, vx::ui::vbNo},
        {vx::ui::vbYesNo + vx::ui::vbQuestion, vx::ui::vbNo},
        {vx::ui::vbYesNoCancel + vx::ui::vbExclamation, vx::ui::vbNo},
        {vx::ui::vbOKOnly + vx::ui::vbCritical, vx::ui::vbOK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(services.message(QStringLiteral("Go on?"), c.buttons), c.answer) << c.buttons;
}
