// Jet files through the conversion run: each road after the copy gives what
// the same data gives as a SQLite file of its layout, and bad Jet input
// changes nothing.
#include "converter_fixture.h"

#include "converter/jet/jet_import.h"
#include "converter/quorbit10.h"
#include "database/structure_upgrade.h"
#include "database/version8_template.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/maintenance.h"
#include "platform/db/write_fault.h"
#include "support/jet/jet_structure.h"
#include "support/jet/jet_writer.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>

using namespace vx::converter;
using vx::database::DbKind;

namespace jetroad {

using vx::testjet::Format;
using vx::testjet::Type;


// Writes the SQLite file at sqlitePath again as a Jet file at jetPath.
void writeAsJet(const QString& sqlitePath, const QString& jetPath, Format format = Format::Jet3)
{
    vx::testjet::Options o;
    o.format = format;
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on
    // and fails later at the absent or partial Jet file.
    ASSERT_TRUE(vx::testjet::writeJetFile(jetPath, vx::testjet::jetTablesOf(sqlitePath), o));
}

// Brings a value to a text that does not depend on how the two databases store it. Anything that
// reads as a number is printed with 15 significant digits, so 0.30000000000000004 and 0.3 both
// give 0.3, and the text 2.50 equals the number 2.5. Null gets its own word, which keeps it apart
// from an empty text.
QString cell(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    bool number = false;
    const double d = v.toString().toDouble(&number);
    return number ? QString::number(d, 'g', 15) : v.toString();
}

// Every table, column and row of one database as lines, for a comparison
// that shows what differs.
QStringList contentOf(const QString& path)
{
    QStringList lines;
    auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    QStringList names = db->tableNames();
    // Tables are put in order of their case-folded names, so neither the order of creation nor the
    // spelling of a name counts as a difference. Columns are not sorted: their order is part of
    // what is compared.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.toCaseFolded() < b.toCaseFolded();
    });
    for (const QString& name : names) {
        const vx::db::TableDef def = db->tableDef(name);
        QStringList cols;
        for (const auto& f : def.fields)
            cols << f.name.toCaseFolded();
        lines << name.toCaseFolded() + QStringLiteral(": ") + cols.join(u',');
        QStringList rows;
        // The cells are read by position against def.fields, so the columns of SELECT * have to
        // come in the order of the table definition.
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM ") + vx::db::sqlName(name),
                                    vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < def.fields.size(); ++i)
                cells << cell(rs->value(i));
            rows << QStringLiteral("  ") + cells.join(QStringLiteral(" | "));
        }
        // Rows are compared as a sorted list, because a query without ORDER BY promises no order.
        // Duplicates stay in the list, so a row copied twice still shows as a difference.
        rows.sort();
        lines << rows;
    }
    db->closeWhole();
    return lines;
}

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the real program as a child process and waits up to 60 seconds for it. The environment of
// the test is passed on with two changes: the given home folder, and Qt's offscreen platform,
// which needs no display. A timeout is recorded as a failure, but the function still returns, so
// callers check the exit code or the output themselves.
ProgramRun quorbit(const QString& home, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VEXLAN_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(vx::test::appsDir() + QStringLiteral("/quorbit10"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

bool isSqliteFile(const QString& path)
{
    // Looks at the header every SQLite file starts with, since here a file named .mdb may hold
    // either format.
    return convtest::fileBytes(path).startsWith(QByteArrayLiteral("SQLite format 3"));
}

// A small catalogue of version 8 or later: an
// accessory and a kit.
void fillNewerCatalogue(vx::db::Database& db)
{
    convtest::addRow(db, "Accessories", {{"id", "A1"}, {"Name", "Handle"}, {"price", 2.5}});
    convtest::addRow(db, "Kits", {{"Kit_name", "K1"}});
}

// ---- the road of versions 5 to 7.1: the conversion of issue 58 ----

struct OldCase {
    // The name becomes the last part of the test's name, where GoogleTest accepts only letters,
    // digits and underscores; hence v7_1 for 7.1.
    const char* name;
    double layout;
    const char* marker;
    const char* version;
    const char* to;
    Format format;
};

class JetOldVersions : public ::testing::TestWithParam<OldCase> {};

// Stores the same data twice, as SQLite and as Jet, sends both files through the same command and
// compares the results. The SQLite run is the yardstick, so the test needs no list of expected
// rows of its own.
TEST_P(JetOldVersions, ConvertLikeTheSameDataAsSqlite)
{
    const OldCase& c = GetParam();
    convtest::RunEnv run;
    const QString sqlite = run.dataPath("cat.sqlite.mdb"), jet = run.dataPath("cat.mdb");
    convtest::makeSource(sqlite, c.layout, c.marker, c.version,
                         [&](vx::db::Database& db) { convtest::fillSmallCatalogue(db, c.layout); });
    writeAsJet(sqlite, jet, c.format);
    // Taken before the program runs, to show at the end that the source kept every byte.
    const QByteArray jetBytes = convtest::fileBytes(jet);
    const QString home = run.folder.path();
    const QString fromJet = run.dataPath("from-jet.mdb"), fromSqlite = run.dataPath("from-sqlite.mdb");

    // With --dest the result goes to a file of its own, and --answer yes replies to the question,
    // as nobody is there to press a button.
    const ProgramRun j = quorbit(home, {"convert", "--to", c.to, "--answer", "yes", "--dest", fromJet, jet});
    ASSERT_EQ(j.exitCode, 0) << j.out.toStdString() << j.err.toStdString();
    const ProgramRun s = quorbit(home, {"convert", "--to", c.to, "--answer", "yes", "--dest", fromSqlite, sqlite});
    ASSERT_EQ(s.exitCode, 0) << s.out.toStdString() << s.err.toStdString();

    const QStringList converted = contentOf(fromJet);
    EXPECT_EQ(converted, contentOf(fromSqlite));
    // Two empty databases would also be equal, so a row known to be in the source has to turn up
    // in the result.
    EXPECT_FALSE(converted.filter("Handle").isEmpty()) << converted.join("\n").toStdString();
    EXPECT_EQ(jetBytes, convtest::fileBytes(jet)) << "the source is only read";
    // One question, naming the change of format.
    const QString format = c.format == Format::Jet3 ? "Jet 3" : "Jet 4";
    EXPECT_EQ(j.err.count("Convert the Jet database " + jet + " (" + format + ") into this system's database format"),
              1)
        << j.err.toStdString();
    // The wording for a Jet file has the word Jet between "the" and "database", so this text
    // matches only the general question, which must not be asked as well.
    EXPECT_FALSE(j.err.contains("Convert the database ")) << j.err.toStdString();
}

// The last argument names each test after its case, so one can be run alone, such as
// Catalogue/JetOldVersions.ConvertLikeTheSameDataAsSqlite/v6_to_17.
INSTANTIATE_TEST_SUITE_P(Catalogue, JetOldVersions,
                         ::testing::Values(OldCase{"v6_to_17", 6, "Vexlan", "6", "17", Format::Jet3},
                                           OldCase{"v7_to_8", 7, "Vexlanv7", "7", "8", Format::Jet3},
                                           OldCase{"v7_1_to_17_jet4", 7.1, "Vexlan", "7.1", "17", Format::Jet4}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the road of versions 8 to 17: TestDatabases ----

struct NewerCase {
    const char* name;
    DbKind kind;
    double layout;  // 8: the version-8 template
    const char* marker;
    const char* version;
    const char* kindWord;
};

// A row with the text "Handle" in the first text column of the kind's
// first table besides Propertis (a catalogue: an accessory and a kit).
void fillNewer(vx::db::Database& db, DbKind kind)
{
    if (kind == DbKind::Catalog) {
        fillNewerCatalogue(db);
        return;
    }
    // Takes the first table that has a text column, whatever the kind of database, so a new kind
    // needs no code here.
    for (const QString& name : db.tableNames()) {
        // Propertis holds the marker and the version in its rows 1 and 2; a further row there
        // would not be ordinary data.
        if (name.compare("Propertis", Qt::CaseInsensitive) == 0)
            continue;
        QVariantMap row;
        for (const auto& f : db.tableDef(name).fields) {
            const bool text = f.type == vx::db::FieldType::Text || f.type == vx::db::FieldType::Memo;
            // Only the first text column gets "Handle"; later columns are filled only if they are
            // required, with "R" for text and 1 for the rest. For a required number id, a text
            // Name and a required text Code the row is 1, "Handle", "R".
            if (text && !row.values().contains(QVariant("Handle")))
                row.insert(f.name, "Handle");
            else if (f.required)
                row.insert(f.name, text ? QVariant("R") : QVariant(1));
        }
        // A table without a text column is passed over and its half-built row dropped. If no table
        // has one, nothing is added, and the later search for "Handle" fails the test.
        if (row.values().contains(QVariant("Handle"))) {
            convtest::addRow(db, name, row);
            return;
        }
    }
}

class JetNewerVersions : public ::testing::TestWithParam<NewerCase> {};

// The Jet file, converted in place by quorbit10, holds what TestDatabases
// makes of the same data as a SQLite file; the Jet file is the backup.
TEST_P(JetNewerVersions, UpgradeInPlaceLikeTestDatabasesDoesTheSqliteFile)
{
    const NewerCase& c = GetParam();
    convtest::RunEnv run;
    const QString sqlite = run.dataPath("cat.sqlite"), jet = run.dataPath("cat.mdb");
    // Layout 8 starts from the version-8 template, and the version of the case is then written
    // over the one in the template: the case of version 10 has layout 8 and gets "10" in row 2.
    // The other layouts come from makeSource, which is given the version directly.
    if (c.layout == 8) {
        vx::database::createVersion8Database(c.kind, sqlite);
        auto db = vx::db::Database::open(sqlite);
        db->execute("UPDATE Propertis SET Value = ? WHERE id = 2", {QString::fromLatin1(c.version)});
        fillNewer(*db, c.kind);
        db->closeWhole();
    } else {
        convtest::makeSource(
            sqlite, c.layout, c.marker, c.version, [&](vx::db::Database& db) { fillNewer(db, c.kind); }, c.kind);
    }
    // The Jet file has to be written before the SQLite file is upgraded below, because the upgrade
    // changes that file in place and both roads must start from the same data.
    writeAsJet(sqlite, jet);
    const QByteArray jetBytes = convtest::fileBytes(jet);

    // The SQLite file as the workstation takes it: upgraded without a question.
    {
        vx::database::UpgradeServices services;
        services.dialogs = &run.dialogs;
        // A fixed clock makes the name of the backup known: 3 May 2026, 14:05:09 gives
        // cat20260503140509.mdb.
        services.now = [] { return QDateTime(QDate(2026, 5, 3), QTime(14, 5, 9)); };
        ASSERT_EQ(vx::database::TestDatabases(sqlite, true, true, services), c.kindWord)
            << run.prompts().join("\n").toStdString();
    }
    // That backup would match the pattern used below to find the backup of the Jet file, and the
    // count of one would then be wrong.
    QDir(run.folder.filePath("data")).remove("cat20260503140509.mdb");

    // --to 8 asked for: a Jet file of version 8 or later still ends current.
    const ProgramRun j = quorbit(run.folder.path(), {"convert", "--to", "8", "--answer", "yes", jet});
    ASSERT_EQ(j.exitCode, 0) << j.out.toStdString() << j.err.toStdString();
    EXPECT_TRUE(isSqliteFile(jet)) << "the .mdb path holds the SQLite result";
    const QStringList upgraded = contentOf(jet);
    EXPECT_EQ(upgraded, contentOf(sqlite));
    EXPECT_FALSE(upgraded.filter("Handle").isEmpty()) << upgraded.join("\n").toStdString();
    {
        // Equal contents alone would not show that both files reached the current version, so the
        // marker and the version are also checked against fixed values.
        auto db = vx::db::Database::open(jet, vx::db::Database::OpenMode::ReadOnly);
        EXPECT_EQ(db->scalar("SELECT Value FROM Propertis WHERE id = 1").toString(),
                  vx::database::currentMarker(c.kind));
        EXPECT_EQ(db->scalar("SELECT Value FROM Propertis WHERE id = 2").toString(), "17");
    }
    // The child process uses its own clock, so the backup is found by its pattern: cat and 14
    // digits, from the year to the second.
    QStringList backups = convtest::filesIn(run.folder.filePath("data")).filter(QRegularExpression("^cat\\d{14}\\.mdb$"));
    ASSERT_EQ(backups.size(), 1) << convtest::filesIn(run.folder.filePath("data")).join(",").toStdString();
    // The backup must be the Jet file itself, byte for byte, not a converted copy of it.
    EXPECT_EQ(convtest::fileBytes(run.folder.filePath("data/" + backups[0])), jetBytes);
    EXPECT_EQ(j.err.count("Convert the Jet database "), 1) << j.err.toStdString();
}

// Cases with layout 8 go through the upgrade from an older version; those with layout 17 are
// already current, and only their format has to change.
INSTANTIATE_TEST_SUITE_P(Kinds, JetNewerVersions,
                         ::testing::Values(NewerCase{"catalog_v10_upgraded", DbKind::Catalog, 8, "Vexlan", "10", "catalog"},
                                           NewerCase{"catalog_v17_synchronised", DbKind::Catalog, 17, "Vexlanv17", "17", "catalog"},
                                           NewerCase{"offers_v17_synchronised", DbKind::Offers, 17, "Offertsv17", "17", "offers"},
                                           NewerCase{"glazing_v9_upgraded", DbKind::Glazing, 8, "Glasses", "9", "glasses"},
                                           NewerCase{"store_v17_synchronised", DbKind::Store, 17, "Skladv17", "17", "store"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the run in process: the question, the format, and what is left ----

TEST(JetRun, TestDbNamesTheFormatAndTheNeedToConvert)
{
    convtest::RunEnv run;
    const QString sqlite = run.dataPath("cat.sqlite"), jet3 = run.dataPath("cat3.mdb"), jet4 = run.dataPath("cat4.mdb");
    convtest::makeSource(sqlite, 17, "Vexlanv17", "17", fillNewerCatalogue);
    writeAsJet(sqlite, jet3, Format::Jet3);
    writeAsJet(sqlite, jet4, Format::Jet4);

    const ProgramRun t3 = quorbit(run.folder.path(), {"test", jet3});
    // A file that needs conversion is still a successful test: the exit code stays 0, and the need
    // is told on the error stream, apart from the Name=value lines on standard output.
    EXPECT_EQ(t3.exitCode, 0);
    EXPECT_TRUE(t3.out.contains("DBType=catalog\nFormat=Jet 3\n")) << t3.out.toStdString();
    EXPECT_TRUE(t3.err.contains(jet3 + " is a Jet database of an earlier version")) << t3.err.toStdString();
    const ProgramRun t4 = quorbit(run.folder.path(), {"test", jet4});
    EXPECT_TRUE(t4.out.contains("Format=Jet 4\n")) << t4.out.toStdString();
    // A SQLite file of the current version needs nothing.
    const ProgramRun ts = quorbit(run.folder.path(), {"test", sqlite});
    EXPECT_TRUE(ts.out.contains("Format=SQLite\n")) << ts.out.toStdString();
    EXPECT_TRUE(ts.err.isEmpty()) << ts.err.toStdString();
}

// A catalogue of the current version as a Jet file cat.mdb, alone in the
// run's data folder.
QString currentJetCatalogue(convtest::RunEnv& run)
{
    const QString sqlite = run.dataPath("cat.sqlite"), jet = run.dataPath("cat.mdb");
    convtest::makeSource(sqlite, 17, "Vexlanv17", "17", fillNewerCatalogue);
    writeAsJet(sqlite, jet);
    // The SQLite file and the journal files SQLite may leave beside it are removed, because
    // callers compare the whole listing of the data folder with cat.mdb alone.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(sqlite + suffix);
    return jet;
}

// A Jet file of the current version still needs its conversion; No keeps it
// as it is and adds nothing beside it.
TEST(JetRun, ACurrentJetFileIsAskedForAndNoChangesNothing)
{
    convtest::RunEnv run;
    const QString jet = currentJetCatalogue(run);
    const QByteArray before = convtest::fileBytes(jet);

    // Answers are queued before the run that asks for them; pendingAnswers shows afterwards
    // whether they were used up.
    run.dialogs.queueMsgBox(vx::ui::vbNo);
    ConvertDatabase conv(run.env());
    conv.DBCurentVersion = 17;
    EXPECT_EQ(conv.ConvertDB(jet), RunOutcome::Declined);
    EXPECT_EQ(conv.DBFormat, "Jet 3");
    // Stops the test here if no question was asked, since first() on an empty list is not allowed.
    ASSERT_FALSE(run.prompts().isEmpty());
    EXPECT_TRUE(run.prompts().first().startsWith("Convert the Jet database " + jet + " (Jet 3)"));
    EXPECT_EQ(convtest::fileBytes(jet), before);
    EXPECT_EQ(run.dataFiles(), QStringList({"cat.mdb"}));

    // The same object is run again on the same file, so this also shows that a declined run does
    // not stand in the way of a later one.
    run.dialogs.queueMsgBox(vx::ui::vbYes);
    EXPECT_EQ(conv.ConvertDB(jet), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
    EXPECT_EQ(run.dialogs.pendingAnswers(), 0);
    EXPECT_TRUE(isSqliteFile(jet));
    // The stamp in the name is the fixed time of the run's environment, and the backup holds the
    // bytes from before both runs.
    EXPECT_EQ(convtest::fileBytes(run.dataPath("cat20260503140509.mdb")), before);
}

// Written to a destination, the question for a Jet file names it, and a
// file already there is said to be replaced; the Jet file stays as it was.
TEST(JetRun, TheQuestionForADestinationNamesItAndWhatItReplaces)
{
    convtest::RunEnv run;
    const QString jet = currentJetCatalogue(run);
    const QByteArray before = convtest::fileBytes(jet);
    // Both cases use the same Jet file, which works only because a run with a destination leaves
    // its source alone; the check at the end of each round confirms it.
    const struct {
        const char* dest;
        bool exists;
    } cases[] = {{"new.mdb", false}, {"old.mdb", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dest);
        const QString dest = run.dataPath(c.dest);
        if (c.exists) {
            QFile other(dest);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("another file");
        }
        run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = 17;
        EXPECT_EQ(conv.ConvertDB(jet, dest), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
        ASSERT_FALSE(run.prompts().isEmpty());
        // Prompts add up over the rounds, so the question of this round is the last one, not the
        // first.
        const QString question = run.prompts().last();
        EXPECT_TRUE(question.startsWith("Convert the Jet database " + jet + " (Jet 3)")) << question.toStdString();
        EXPECT_TRUE(question.contains(dest)) << question.toStdString();
        // Works both ways: the words must be there for old.mdb, which exists, and must be missing
        // for new.mdb, which does not.
        EXPECT_EQ(question.contains("is replaced"), c.exists) << question.toStdString();
        EXPECT_FALSE(question.contains("converted in place")) << question.toStdString();
        EXPECT_TRUE(isSqliteFile(dest));
        EXPECT_EQ(convtest::fileBytes(jet), before);
    }
}

// Bad Jet input through the run: refused, the box in the reader's words
// (damaged or foreign, naming the file), the source unchanged and nothing
// beside it.
TEST(JetRun, BadJetInputIsRefusedAndLeavesNothing)
{
    // Propertis comes first in the list, and the case without it relies on that: mid(1) drops the
    // first table and leaves Accessories.
    const auto tablesOf = [](const QString& marker, const QString& version) {
        vx::testjet::Table acc;
        acc.name = "Accessories";
        acc.columns = {{"id", Type::Text, 50}, {"Name", Type::Text, 50}};
        acc.rows = {{"A1", QString::fromUtf8("Ручка")}};
        return QList<vx::testjet::Table>{vx::testjet::jetPropertis(marker, version), acc};
    };
    // Each case builds its bytes only when its turn comes. The truncated one keeps 3000 bytes,
    // which ends inside a page for both formats, as Jet 3 pages have 2048 bytes and Jet 4 pages
    // 4096. The text "ncrypted" leaves out its first letter to match with a capital or without.
    const struct Case {
        const char* name;
        std::function<QByteArray()> make;
        const char* says;  // in the last box (and the log, when the reader said it)
        bool reader = true;
    } cases[] = {
        {"truncated", [&] { return vx::testjet::writeJet(tablesOf("Vexlanv7", "7")).left(3000); }, "is damaged"},
        {"no Propertis", [&] { return vx::testjet::writeJet(tablesOf("Vexlanv7", "7").mid(1)); },
         "is no database of the system: it has no table Propertis"},
        {"unknown marker", [&] { return vx::testjet::writeJet(tablesOf("Wordv7", "7")); }, "\"Wordv7\""},
        {"encrypted", [&] {
             vx::testjet::Options o;
             o.databaseKey = 0x12345678;
             return vx::testjet::writeJet(tablesOf("Vexlanv7", "7"), o);
         }, "ncrypted"},
        {"an ACE file", [&] {
             // The engine name in the header is what sets this file apart: it is written in Jet 4
             // format but carries the name used by .accdb files, and the message has to mention
             // that extension.
             vx::testjet::Options o;
             o.format = Format::Jet4;
             o.engineName = "Standard ACE DB";
             return vx::testjet::writeJet(tablesOf("Vexlanv7", "7"), o);
         }, ".accdb"},
        // Read, but of a version nothing here takes.
        {"version 11", [&] { return vx::testjet::writeJet(tablesOf("Vexlanv11", "11")); },
         "The file is not a database of this system", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh environment for each case keeps the prompts, log and files of one case out of
        // the checks of the next.
        convtest::RunEnv run;
        const QString src = run.dataPath("bad.mdb");
        {
            // The inner block closes the file, and so writes out its buffer, before the bytes are
            // read back and converted.
            QFile f(src);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.make());
        }
        const QByteArray before = convtest::fileBytes(src);
        // Each file is tried in place and then with a destination. Both rounds share one folder,
        // so anything the first left behind would also fail the second.
        for (const bool inPlace : {true, false}) {
            ConvertDatabase conv(run.env());
            conv.DBCurentVersion = 17;
            EXPECT_EQ(conv.ConvertDB(src, inPlace ? QString() : run.dataPath("out.mdb")), RunOutcome::Refused);
            EXPECT_EQ(run.dialogs.pendingAnswers(), 0);
            EXPECT_EQ(convtest::fileBytes(src), before);
            // The full listing is compared, so a backup, a temporary copy or a started out.mdb
            // would each be noticed.
            EXPECT_EQ(run.dataFiles(), QStringList({"bad.mdb"}));
            ASSERT_FALSE(run.prompts().isEmpty());
            EXPECT_TRUE(run.prompts().last().contains(QString::fromUtf8(c.says))) << run.prompts().last().toStdString();
            EXPECT_TRUE(run.prompts().last().contains(src)) << run.prompts().last().toStdString();
            // The version 11 file is read without trouble and refused only afterwards, so its
            // message is expected in the box but not looked for in the log.
            if (c.reader)
                EXPECT_TRUE(run.logText().contains(QString::fromUtf8(c.says))) << run.logText().toStdString();
            EXPECT_TRUE(run.logText().contains("Wrong database format: " + src));
        }
    }
}

// A sound Jet file whose copy meets a full disk at any of its writes is not
// damaged: the run fails (not refused), saying the disk is full, the source
// unchanged and nothing beside it.
TEST(JetRun, AFullDiskDuringTheCopyIsAFailureNotADamagedFile)
{
    convtest::RunEnv run;
    // The SQLite file lies outside the data folder, so cat.mdb is the only file the listing there
    // should show.
    const QString older = run.folder.filePath("older.sqlite"), src = run.dataPath("cat.mdb");
    convtest::makeSource(older, 6, "Vexlan", "6", [](vx::db::Database& db) { convtest::fillSmallCatalogue(db, 6); });
    writeAsJet(older, src);
    const QByteArray before = convtest::fileBytes(src);
    int64_t copyWrites = 0;
    {
        // A trial copy that counts the writes: the limit is set far above what this small file
        // needs, so the copy completes. The count is read before the fault is switched off with 0,
        // and the copy is then removed.
        vx::db::failNthWrite(1000000);
        const JetCopy copy = copyJetDatabase(src, {{}, run.folder.path()});
        copyWrites = vx::db::writesCounted();
        vx::db::failNthWrite(0);
        vx::db::removeWithJournals(copy.path);
    }
    // Three writes or more keep the middle position at 1 or above; a count of 1 would give 1 / 2 =
    // 0, the value that switches the fault off.
    ASSERT_GE(copyWrites, 3);
    // The first, middle and last write of the copy: a count of 40 gives 1, 20 and 40. The last
    // matters because almost the whole copy exists by then and still has to be removed.
    for (int64_t n : {int64_t(1), copyWrites / 2, copyWrites}) {
        SCOPED_TRACE(n);
        // Drops the calls recorded in the previous round, so a box shown then cannot stand in for
        // one missing now.
        run.dialogs.calls.clear();
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = 17;
        vx::db::failNthWrite(n, vx::db::DbError::Kind::DiskFull);
        // The outcome is kept in a variable so that the fault can be switched off before anything
        // is checked; otherwise it could still be set during later database work.
        const RunOutcome outcome = conv.ConvertDB(src);
        vx::db::failNthWrite(0);
        EXPECT_EQ(outcome, RunOutcome::Failed);
        EXPECT_EQ(run.dialogs.pendingAnswers(), 0);
        const QString list = conv.getLastError()->ErrorsList;
        EXPECT_TRUE(list.contains("disk is full")) << list.toStdString();
        // A write error in the copy must not be reported as bad input, which would make the user
        // give up a sound file.
        EXPECT_FALSE(list.contains("damaged")) << list.toStdString();
        ASSERT_FALSE(run.prompts().isEmpty());
        EXPECT_FALSE(run.prompts().last().contains("damaged")) << run.prompts().last().toStdString();
        EXPECT_EQ(convtest::fileBytes(src), before);
        EXPECT_EQ(run.dataFiles(), QStringList({"cat.mdb"}));
    }
}

}  // namespace jetroad
