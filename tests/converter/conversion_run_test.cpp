// The conversion run as one table of cases, its bad inputs, the fault hook,
// one run at a time, and the version-8 templates.
#include "converter_fixture.h"

#include "converter/functions.h"
#include "converter/quorbit10.h"
#include "database/structure_upgrade.h"
#include "database/version8_template.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "support/owner_marks.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vx::converter;
using vx::database::DbKind;

namespace convtest {

// Looks the numbered text up in the same message section that the expected boxes are compared
// with, so the tests hold message numbers and not wording.
QString text(int n)
{
    return GetLangMsg(QStringLiteral("Convert_VarFunction"), n);
}

// Marker and version of a database file.
QPair<QString, QString> propertisOf(const QString& path)
{
    // Opened read-only because this only looks at a result. Row 1 of Propertis holds the marker
    // and row 2 the version, and the pair comes back in that order.
    auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    return {db->scalar("SELECT Value FROM Propertis WHERE id = 1").toString(),
            db->scalar("SELECT Value FROM Propertis WHERE id = 2").toString()};
}

// What the data folder must hold after a run. Unchanged is the source alone with the same bytes.
// AtDest is the same source plus a new out.mdb. InPlace is a converted source plus a backup that
// still bears the old marker and version.
enum class Files { Unchanged, AtDest, InPlace };

// Each row builds a source, runs ConvertDB once, and is then checked for its outcome, boxes,
// DBType, error level, log and files. A new row needs only its values, as long as its source can
// be made by makeSource and, if it converts, filled by fillSmallCatalogue.
TEST(ConversionRun, EndsAsItsCaseSays)
{
    const QString noLog;
    const struct Case {
        const char* name;
        // Marker and version are the texts stamped into Propertis. They are compared exactly: a
        // marker that differs only in case is refused.
        const char* marker;
        const char* version;
        // The layout the source's tables are built in, set apart from the stamped version so that
        // the two can disagree. The row stamped "5" has layout 6 and must convert; offers stamped
        // "7.1" in layout 6 must fail after the question.
        double layout;
        // The target matters for offers: with 8 as the target those rows are declined without a
        // question, while with 17 the run goes on to ask.
        DbKind kind;
        double to;
        int answer;  // 0: no question expected
        // Passed as ConvertDB's third argument. For a current database the value 1 brings up
        // message 15, while 0 and -1 keep the run quiet.
        int show;
        // True passes out.mdb as the destination; false passes an empty string, which asks for a
        // conversion in place.
        bool dest;
        RunOutcome outcome;
        // An empty list means that no box may appear. For the row answered No the list is {2, 4}:
        // the question first, then the notice that follows the answer.
        QList<int> messages;  // the texts the boxes begin with, in order
        const char* logEnd;   // null: no log at all
        // The DBType left after the run. It is empty where the marker was not recognised and where
        // the offers rule ended the run.
        const char* dbType;
        // Level of the last error: 0 for runs that converted, were declined or had nothing to do,
        // 1 for those refused or failed.
        int level;
        Files files;
        // Read only for AtDest and InPlace, so rows with Unchanged files leave both results null.
        const char* resultMarker = nullptr;
        const char* resultVersion = nullptr;
    } cases[] = {
        {"v6 to a destination", "Vexlan", "6", 6, DbKind::Catalog, 8, vx::ui::vbYes, 0, true, RunOutcome::Converted,
         {2}, "Convert finished successful! ", "catalog", 0, Files::AtDest, "Vexlan", "8"},
        {"v6 in place", "Vexlan", "6", 6, DbKind::Catalog, 8, vx::ui::vbYes, 0, false, RunOutcome::Converted,
         {2}, "Convert finished successful! ", "catalog", 0, Files::InPlace, "Vexlan", "8"},
        {"v5 reads as v6", "Vexlanv7", "5", 6, DbKind::Catalog, 8, vx::ui::vbYes, 0, true, RunOutcome::Converted,
         {2}, "Convert finished successful! ", "catalog", 0, Files::AtDest, "Vexlan", "8"},
        {"v7", "Vexlanv7", "7", 7, DbKind::Catalog, 8, vx::ui::vbYes, 0, true, RunOutcome::Converted,
         {2}, "Convert finished successful! ", "catalog", 0, Files::AtDest, "Vexlan", "8"},
        {"v7.1 with a comma", "Vexlan", "7,1", 7.1, DbKind::Catalog, 8, vx::ui::vbYes, 0, true,
         RunOutcome::Converted, {2}, "Convert finished successful! ", "catalog", 0, Files::AtDest, "Vexlan", "8"},
        {"v7 to 17", "Vexlan", "7", 7, DbKind::Catalog, 17, vx::ui::vbYes, 0, true, RunOutcome::Converted,
         {2}, "Convert finished successful! ", "catalog", 0, Files::AtDest, "Vexlanv17", "17"},
        {"v6 answered No", "Vexlan", "6", 6, DbKind::Catalog, 8, vx::ui::vbNo, 1, true, RunOutcome::Declined,
         {2, 4}, "Database isn't converted. Vexlan may not work with it.", "catalog", 0,
         Files::Unchanged},
        {"current, shown", "Vexlan", "8", 7.1, DbKind::Catalog, 8, 0, 1, false, RunOutcome::NothingToDo, {15},
         nullptr, "catalog", 0, Files::Unchanged},
        {"current, quiet", "Vexlan", "8", 7.1, DbKind::Catalog, 8, 0, 0, false, RunOutcome::NothingToDo, {},
         nullptr, "catalog", 0, Files::Unchanged},
        {"current, -1 is not 1", "Vexlan", "8", 7.1, DbKind::Catalog, 8, 0, -1, false, RunOutcome::NothingToDo,
         {}, nullptr, "catalog", 0, Files::Unchanged},
        {"6.5 refused", "Vexlan", "6.5", 6, DbKind::Catalog, 8, 0, 0, true, RunOutcome::Refused, {1},
         "Wrong database format: ", "catalog", 1, Files::Unchanged},
        {"newer refused", "Vexlan", "9", 7.1, DbKind::Catalog, 8, 0, 0, false, RunOutcome::Refused, {1},
         "Wrong database format: ", "catalog", 1, Files::Unchanged},
        {"12 under 17 refused", "Vexlan", "12", 7.1, DbKind::Catalog, 17, 0, 0, false, RunOutcome::Refused,
         {1}, "Wrong database format: ", "catalog", 1, Files::Unchanged},
        {"empty version refused", "Vexlan", "", 7.1, DbKind::Catalog, 8, 0, 0, false, RunOutcome::Refused, {1},
         "Wrong database format: ", "catalog", 1, Files::Unchanged},
        {"later marker refused", "Vexlanv17", "6", 6, DbKind::Catalog, 8, 0, 0, false, RunOutcome::Refused, {1},
         "Wrong database format: ", "", 1, Files::Unchanged},
        {"other case refused", "vexlan", "6", 6, DbKind::Catalog, 8, 0, 0, false, RunOutcome::Refused, {1},
         "Wrong database format: ", "", 1, Files::Unchanged},
        {"offers rule", "Offerts", "7.1", 6, DbKind::Offers, 8, 0, 1, false, RunOutcome::Declined, {16}, nullptr,
         "", 0, Files::Unchanged},
        {"offers rule, quiet", "Dovovuzi7", "6", 6, DbKind::Offers, 8, 0, 0, false, RunOutcome::Declined, {},
         nullptr, "", 0, Files::Unchanged},
        {"offers 7.1 in a version-6 layout fails", "Offerts", "7.1", 6, DbKind::Offers, 17, vx::ui::vbYes, 0, true,
         RunOutcome::Failed, {2, 5}, " isn't converted. Vexlan may not work with it. See the log file: ",
         "offers", 1, Files::Unchanged},
    };
    // Every row gets its own RunEnv, since the checks below expect exact lists of boxes and files,
    // which leftovers of an earlier row would upset.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunEnv run;
        const QString src = run.dataPath("cat.mdb"), dst = run.dataPath("out.mdb");
        std::function<void(vx::db::Database&)> fill;
        // Only catalogue sources get rows. For offers the function stays empty and makeSource
        // builds just the tables and the stamp.
        if (c.kind == DbKind::Catalog)
            fill = [&](vx::db::Database& db) { fillSmallCatalogue(db, c.layout); };
        makeSource(src, c.layout, c.marker, c.version, fill, c.kind);
        // Taken after the source is complete and before the run, so that any byte the run changes
        // shows up in the comparisons below.
        const QByteArray before = fileBytes(src);
        // An answer is queued only when a question is due. The check for no pending answers after
        // the run then proves that the question was really asked.
        if (c.answer)
            run.dialogs.queueMsgBox(c.answer);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = c.to;
        EXPECT_EQ(conv.ConvertDB(src, c.dest ? dst : QString(), c.show), c.outcome);
        EXPECT_EQ(run.dialogs.pendingAnswers(), 0);
        const QStringList prompts = run.prompts();
        // An assertion and not an expectation, because the loop below uses the same index into
        // both lists. If it fails, the remaining rows are not run either.
        ASSERT_EQ(prompts.size(), c.messages.size()) << prompts.join(" | ").toStdString();
        for (int i = 0; i < prompts.size(); ++i) {
            // Only the beginning is compared, because the box goes on with details of the run such
            // as the path.
            EXPECT_TRUE(prompts.at(i).startsWith(text(c.messages.at(i)))) << prompts.at(i).toStdString();
            // Message 4 follows a question that has already named the file, so the path is not
            // demanded of it.
            if (c.messages.at(i) != 4) {
                EXPECT_TRUE(prompts.at(i).contains(src)) << "names the file: " << prompts.at(i).toStdString();
            }
        }
        EXPECT_EQ(conv.DBType, QString::fromLatin1(c.dbType));
        const auto err = conv.getLastError();
        // Stops here when there is no error object, since the next line dereferences it. A
        // successful run must supply one too, with level 0.
        ASSERT_TRUE(err);
        EXPECT_EQ(err->Level, c.level);
        const QString log = run.logText();
        if (!c.logEnd) {
            EXPECT_TRUE(log.isEmpty()) << log.toStdString();
        } else {
            // The log opens with a quote and a line break and closes the same way, so a
            // half-written record at either end is noticed.
            EXPECT_TRUE(log.startsWith(QStringLiteral("\"\r\n"))) << log.toStdString();
            EXPECT_TRUE(log.endsWith(QStringLiteral("\"\r\n")));
            // Cuts out the last record. The search starts four characters from the end to step
            // over the closing quote and line break. With the nine characters quote, CR, LF, abc,
            // quote, CR, LF it starts at index 5, finds the break at index 1, and the record
            // begins at index 3.
            const QString last = log.mid(log.lastIndexOf(QStringLiteral("\r\n"), -4) + 2);
            EXPECT_TRUE(last.contains(QString::fromLatin1(c.logEnd))) << last.toStdString();
            // Checked in both directions: the success sentence must be there after a conversion
            // and must be absent after any other outcome that logs.
            EXPECT_EQ(log.contains(QStringLiteral("Convert finished successful!")),
                      c.outcome == RunOutcome::Converted);
        }
        switch (c.files) {
        case Files::Unchanged:
            // The whole folder listing is compared, so a forgotten temporary file or journal fails
            // the row as surely as a missing result.
            EXPECT_EQ(run.dataFiles(), QStringList({"cat.mdb"}));
            EXPECT_EQ(fileBytes(src), before);
            break;
        case Files::AtDest:
            EXPECT_EQ(run.dataFiles(), QStringList({"cat.mdb", "out.mdb"}));
            EXPECT_EQ(fileBytes(src), before);
            EXPECT_EQ(propertisOf(dst), qMakePair(QString(c.resultMarker), QString(c.resultVersion)));
            break;
        case Files::InPlace:
            // The backup takes the source's base name followed by the time of the run. The digits
            // are literal here, so the environment has to give the same time on every run.
            EXPECT_EQ(run.dataFiles(), QStringList({"cat.mdb", "cat20260503140509.mdb"}));
            EXPECT_EQ(fileBytes(run.dataPath("cat20260503140509.mdb")).size() > 0, true);
            // The backup must still carry the old marker and version, which shows that it was
            // taken from the source before the replacement.
            EXPECT_EQ(propertisOf(run.dataPath("cat20260503140509.mdb")), qMakePair(QString(c.marker), QString(c.version)));
            EXPECT_EQ(propertisOf(src), qMakePair(QString(c.resultMarker), QString(c.resultVersion)));
            break;
        }
        // Beyond the stamp, the rows themselves must have come across. The counts and the price
        // are those of fillSmallCatalogue, which every converted row of this table uses.
        if (c.outcome == RunOutcome::Converted) {
            auto db = vx::db::Database::open(c.files == Files::InPlace ? src : dst);
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM accessories").toInt(), 1);
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM wing").toInt(), 1);
            EXPECT_DOUBLE_EQ(db->scalar("SELECT price FROM Frame WHERE id = 'F1'").toDouble(), 10.0);
        }
    }
}

// TestDB only identifies a database and tells about its age. The source is older than the target
// here, yet the outcome is NothingToDo and its bytes must stay as they were.
TEST(ConversionRun, TestDbIdentifiesAndTellsOfOlderDatabases)
{
    RunEnv run;
    const QString src = run.dataPath("cat.mdb");
    makeSource(src, 7, "Vexlanv7", "7");
    const QByteArray before = fileBytes(src);
    ConvertDatabase conv(run.env());
    conv.DBCurentVersion = 8;
    EXPECT_EQ(conv.TestDB(src), RunOutcome::NothingToDo);
    EXPECT_EQ(conv.DBType, "catalog");
    ASSERT_EQ(run.prompts().size(), 1);
    // The box is put together from text 13, the path and text 14. No answer was queued, because
    // TestDB asks nothing.
    EXPECT_EQ(run.prompts().at(0), text(13) + src + text(14));
    // The type and the version stand in the log with nothing between them; the check pins that
    // exact form.
    EXPECT_TRUE(run.logText().contains("DBType=catalogDBVersion = 7"));
    EXPECT_FALSE(run.logText().contains("Convert finished successful!"));
    EXPECT_EQ(fileBytes(src), before);

    // The error object: the same one until the next run; a kept one keeps its contents.
    const auto first = conv.getLastError();
    EXPECT_EQ(conv.getLastError(), first);
    // A copy of the list, so that the comparison after the second run would notice if that run
    // wrote into the object kept from the first.
    const QString firstList = first->ErrorsList;
    EXPECT_EQ(conv.TestDB(src), RunOutcome::NothingToDo);
    EXPECT_NE(conv.getLastError(), first);
    EXPECT_EQ(first->ErrorsList, firstList);
    // The new error object holds the second run's entries only, hence one, while the log file is
    // added to by each run, hence two.
    EXPECT_EQ(conv.getLastError()->ErrorsList.count(" Database="), 1);
    EXPECT_EQ(run.logText().count(" Database="), 2);

    EXPECT_TRUE(conv.logWritten());
    // A program folder that cannot take the log: the box says so, and the caller learns it.
    auto elsewhere = run.env();
    // The folder does not exist, so the log cannot be written there. The outcome of the run must
    // not change because of it; only logWritten and the box tell.
    elsewhere.programFolder = run.folder.filePath("no/such/folder");
    ConvertDatabase unlogged(elsewhere);
    unlogged.DBCurentVersion = 8;
    EXPECT_EQ(unlogged.TestDB(src), RunOutcome::NothingToDo);
    EXPECT_FALSE(unlogged.logWritten());
    EXPECT_TRUE(run.prompts().last().startsWith("Error SaveToLogFile"));

    // A file it cannot identify: message 1 naming it, and a log record.
    const QString other = run.dataPath("other.mdb");
    // A null version leaves the database without a version to read, so it cannot be identified
    // although its marker is right.
    makeSource(other, 7, "Vexlan", QString());
    EXPECT_EQ(conv.TestDB(other), RunOutcome::Refused);
    EXPECT_EQ(run.prompts().last(), text(1) + other);
    EXPECT_TRUE(run.logText().endsWith("Wrong database format: " + other + "\"\r\n"));
}

// Each bad input: a message naming the file, the source unchanged, no
// destination nor stray file, a log record.
TEST(ConversionRun, BadInputsAreReportedAndChangeNothing)
{
    // Each row makes its own bad file at the path it is given. Refused means stopped before the
    // question; Failed means that the fault came to light only after the user had agreed.
    const struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        RunOutcome outcome;
        const char* logHas;
    } cases[] = {
        {"no database", [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(5000, 'x'));
         }, RunOutcome::Refused, "Wrong database format: "},
        {"no Propertis", [](const QString& p) {
             auto db = vx::db::Database::create(p);
             db->execute("CREATE TABLE other (id INTEGER)");
             db->closeWhole();
         }, RunOutcome::Refused, "Propertis"},
        {"no version row", [](const QString& p) { makeSource(p, 6, "Vexlan", QString()); },
         RunOutcome::Refused, "Wrong database format: "},
        {"newer", [](const QString& p) { makeSource(p, 6, "Vexlan", "18"); }, RunOutcome::Refused,
         "Wrong database format: "},
        {"cut short", [](const QString& p) {
             makeSource(p, 6, "Vexlan", "6", [](vx::db::Database& db) { fillSmallCatalogue(db, 6); });
             // The cut removes something only because the filled file is longer than 8192 bytes.
             // Resizing a shorter file would lengthen it instead.
             ASSERT_TRUE(QFile::resize(p, 8192));  // the header and the schema's first page
         }, RunOutcome::Refused, "Wrong database format: "},
        {"damaged", [](const QString& p) {
             makeSource(p, 6, "Vexlan", "6", [](vx::db::Database& db) {
                 // 200 rows with a comment of 200 characters each come to at least 40,000
                 // characters, enough for these rows to fill the middle of the file, where the
                 // damage is done.
                 for (int i = 0; i < 200; ++i)
                     addRow(db, "Accessories", {{"id", QString("A%1").arg(i)}, {"comment", QString(200, 'c')}});
             });
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(f.size() / 2);  // inside the pages of the accessories
             f.write(QByteArray(3000, '\xff'));
         }, RunOutcome::Refused, "Wrong database format: "},
        {"lacks a column", [](const QString& p) {
             makeSource(p, 6, "Vexlan", "6", [](vx::db::Database& db) {
                 // Swaps Accessories for a table of the same name that has only an id. All tables
                 // are then present, so the database passes as a catalogue and the lack is met
                 // when the row is converted.
                 db.execute("CREATE TABLE acc2 (id TEXT)");
                 db.dropTable("Accessories");
                 db.renameTable("acc2", "Accessories");
                 addRow(db, "Accessories", {{"id", "A1"}});
             });
         }, RunOutcome::Failed, "table accessories, column brak_group"},
        // Its marker alone does not make it a catalogue: refused before any converter reads it.
        {"lacks a table", [](const QString& p) {
             makeSource(p, 7, "Vexlan", "7", [](vx::db::Database& db) { db.dropTable("wing"); });
         }, RunOutcome::Refused, " is no catalogue database of version 7: the tables wing are missing."},
        {"a table no converter takes yet", [](const QString& p) {
             makeSource(p, 6, "Vexlan", "6", [](vx::db::Database& db) {
                 db.execute("CREATE TABLE Extra (id TEXT)");
                 // The row matters: the expected message complains of a table that has rows, not
                 // of one that merely exists.
                 addRow(db, "Extra", {{"id", "S"}});
             });
         }, RunOutcome::Failed, "The table Extra has rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunEnv run;
        const QString src = run.dataPath("bad.mdb"), dst = run.dataPath("out.mdb");
        c.make(src);
        const QByteArray before = fileBytes(src);
        // Refused before the question; the others are asked and answered Yes.
        if (c.outcome != RunOutcome::Refused)
            run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = 8;
        EXPECT_EQ(conv.ConvertDB(src, dst), c.outcome);
        // For the Failed rows this proves that the queued Yes was used, so the failure came after
        // the question and not before it.
        EXPECT_EQ(run.dialogs.pendingAnswers(), 0);
        ASSERT_FALSE(run.prompts().isEmpty());
        EXPECT_TRUE(run.prompts().last().contains(src)) << run.prompts().last().toStdString();
        // Even a run that failed halfway may leave neither out.mdb nor a temporary file next to
        // the source.
        EXPECT_EQ(run.dataFiles(), QStringList({"bad.mdb"}));
        EXPECT_EQ(fileBytes(src), before);
        EXPECT_TRUE(run.logText().contains(QString::fromLatin1(c.logHas))) << run.logText().toStdString();
        EXPECT_GE(conv.getLastError()->Level, 1);
    }
}

// A destination on a full disk, or one that fills while the tables are
// converted: the run fails, nothing of the result stays, and the log's
// full disk names the destination the user gave, never the temporary file
// the result was made under.
TEST(ConversionRun, AFullDiskIsLoggedByTheDestinationsName)
{
    // With 0 bytes free the destination cannot even be started. With 65,536 or 204,800 bytes the
    // disk can run full later, while the result is being written.
    for (const qint64 free : {qint64(0), qint64(64 * 1024), qint64(200 * 1024)}) {
        SCOPED_TRACE(free);
        RunEnv run;
        const QString src = run.dataPath("cat.mdb");
        makeSource(src, 6, "Vexlan", "6", [](vx::db::Database& db) { fillSmallCatalogue(db, 6); });
        const QString full = run.dataPath("Full");
        // Only the destination lies on the small disk. The source and the log stay outside it, so
        // the failure can still be recorded.
        vx::test::SmallDisk disk(full, 4 * 1024 * 1024);
        // Where no such disk can be mounted, the whole test is skipped and does not count as
        // failed.
        if (!disk.mounted())
            GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
        ASSERT_TRUE(disk.leaveFree(free));
        const QString dst = QDir(full).filePath("out.mdb");
        run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = 8;
        EXPECT_EQ(conv.ConvertDB(src, dst), RunOutcome::Failed);
        const QString log = run.logText();
        EXPECT_TRUE(log.contains("The disk is full: the database '" + dst + "' cannot be written.")) << log.toStdString();
        // The log is taken record by record, since only the records about the full disk are barred
        // from showing the temporary name.
        for (const QString& line : log.split(QStringLiteral("\r\n")))
            if (line.contains("disk is full"))
                EXPECT_FALSE(line.contains(".tmp")) << line.toStdString();
        QStringList left = filesIn(full);
        // The file that used up the space belongs to the test. Once it is taken out of the list,
        // nothing may remain on the disk.
        left.removeAll(vx::test::SmallDisk::fillerName());
        EXPECT_EQ(left, QStringList()) << left.join(u',').toStdString();
    }
}

// In place, a source another program holds open is refused and left alone.
TEST(ConversionRun, ASourceHeldOpenIsNotReplaced)
{
    RunEnv run;
    const QString src = run.dataPath("cat.mdb");
    makeSource(src, 6, "Vexlan", "6", [](vx::db::Database& db) { fillSmallCatalogue(db, 6); });
    const QByteArray before = fileBytes(src);
    auto other = vx::db::Database::open(src);
    // The second connection reads once and then stays open during the whole run, which is what the
    // run has to notice before it replaces the file.
    other->scalar("SELECT COUNT(*) FROM Accessories");
    run.dialogs.queueMsgBox(vx::ui::vbYes);
    ConvertDatabase conv(run.env());
    conv.DBCurentVersion = 8;
    // The question is still asked and answered Yes, so the run ends as Failed with message 5 and
    // not as Refused.
    EXPECT_EQ(conv.ConvertDB(src), RunOutcome::Failed);
    EXPECT_TRUE(run.logText().contains("is in use by another program or cannot be replaced (database is locked)")) << run.logText().toStdString();
    EXPECT_TRUE(run.prompts().last().startsWith(text(5) + src));
    // Closed before the folder is listed and the bytes are read, so that these checks see only
    // what the run left behind.
    other.reset();
    EXPECT_EQ(run.dataFiles(), QStringList({"cat.mdb"}));
    EXPECT_EQ(fileBytes(src), before);
}

// In place, the backup comes first. A run killed between its backup and the
// rename leaves a backup of this second and its result: the rerun within the
// same second keeps that backup, takes the next free name for its own and
// removes the dead run's result. A destination naming the source itself is a
// conversion in place.
TEST(ConversionRun, InPlaceKeepsABackupFirst)
{
    RunEnv run;
    // This is the very name the run would pick for its own backup, which forces it to look for
    // another.
    const QString src = run.dataPath("cat.mdb"), taken = run.dataPath("cat20260503140509.mdb");
    makeSource(src, 6, "Vexlan", "6", [](vx::db::Database& db) { fillSmallCatalogue(db, 6); });
    const QByteArray before = fileBytes(src);
    ASSERT_TRUE(QFile::copy(src, taken));
    // Named as a run names its unfinished result: the destination's file name, the mark of its
    // owner, a random part and the ending .tmp. The owner is a process that no longer exists.
    const QString killed = run.dataPath("cat.mdb." + vx::test::goneOwnerMark() + "-0a1b2c3d4e5f.tmp");
    ASSERT_TRUE(QFile::copy(src, killed));
    run.dialogs.queueMsgBox(vx::ui::vbYes);
    ConvertDatabase conv(run.env());
    conv.DBCurentVersion = 8;
    EXPECT_EQ(conv.ConvertDB(src), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
    // The earlier backup was copied from the source, so the source's first bytes serve to show
    // that it was not overwritten.
    EXPECT_EQ(fileBytes(taken), before);
    EXPECT_EQ(propertisOf(run.dataPath("cat20260503140509_2.mdb")), qMakePair(QString("Vexlan"), QString("6")));
    EXPECT_EQ(propertisOf(src), qMakePair(QString("Vexlan"), QString("8")));
    // The listing has both backups but not the dead run's .tmp file, so that one has been removed.
    EXPECT_EQ(run.dataFiles(), QStringList({"cat.mdb", "cat20260503140509.mdb", "cat20260503140509_2.mdb"}));

    QFile::remove(taken);
    QFile::remove(run.dataPath("cat20260503140509_2.mdb"));
    makeSource(run.dataPath("six.mdb"), 6, "Vexlan", "6", [](vx::db::Database& db) { fillSmallCatalogue(db, 6); });
    run.dialogs.queueMsgBox(vx::ui::vbYes);
    const QString six = run.dataPath("six.mdb");
    // The same path is given twice. The backup found below shows that this was treated like an
    // empty destination, and the same ConvertDatabase object serves for a second run.
    EXPECT_EQ(conv.ConvertDB(six, six), RunOutcome::Converted);
    EXPECT_EQ(propertisOf(run.dataPath("six20260503140509.mdb")), qMakePair(QString("Vexlan"), QString("6")));
    EXPECT_EQ(propertisOf(six), qMakePair(QString("Vexlan"), QString("8")));
}

// What killed runs left (a result beside the destination with its journal,
// a scratch folder with the source's copy in the temporary folder) goes with
// the next run; what a running process or an older version made stays.
TEST(ConversionRun, TheNextRunRemovesWhatKilledRunsLeft)
{
    RunEnv run;
    // A temporary folder of the test's own keeps other programs' files out of the cleanup and lets
    // the listing at the end be exact.
    const QString temp = run.folder.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(temp));
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toUtf8());
    // A real child process supplies a mark whose owner is alive. It has to stay alive until
    // ConvertDB is done, or its files would count as left by a killed run.
    vx::test::HoldingChild running([] {});
    ASSERT_TRUE(running.ready());
    const QString gone = vx::test::goneOwnerMark(), live = vx::test::ownerMarkOf(running.pid());
    const QString src = run.dataPath("cat.mdb"), dst = run.dataPath("out.mdb");
    makeSource(src, 6, "Vexlan", "6", [](vx::db::Database& db) { fillSmallCatalogue(db, 6); });
    // All of these bear the mark of a process that is gone: the result, its journal, a temporary
    // file made for that result, and a copy of the source in a scratch folder.
    const QStringList goneFiles = {run.dataPath("out.mdb." + gone + "-0a1b2c3d4e5f.tmp"),
                                   run.dataPath("out.mdb." + gone + "-0a1b2c3d4e5f.tmp-wal"),
                                   run.dataPath("out.mdb." + gone + "-0a1b2c3d4e5f.tmp." + gone + "-0a1b2c3d.tmp"),
                                   temp + "/Quorbit10-" + gone + "-AbCdEf/source.mdb"};
    // Two of these belong to the living child. The other two have no owner mark at all, so nobody
    // can tell whether their maker still runs, and they must stay.
    const QStringList keptFiles = {run.dataPath("out.mdb." + live + "-0a1b2c3d4e5f.tmp"),
                                   run.dataPath("out.mdb.0a1b2c3d4e5f.tmp"),
                                   temp + "/Quorbit10-" + live + "-AbCdEf/source.mdb", temp + "/Quorbit10-AbCdEf/source.mdb"};
    for (const QString& f : goneFiles + keptFiles) {
        QDir().mkpath(QFileInfo(f).path());
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Every file gets the same plain text, so only the names can tell those to remove from
        // those to keep.
        file.write("a killed run's copy");
    }
    run.dialogs.queueMsgBox(vx::ui::vbYes);
    ConvertDatabase conv(run.env());
    conv.DBCurentVersion = 8;
    EXPECT_EQ(conv.ConvertDB(src, dst), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
    for (const QString& f : goneFiles)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    // The scratch folder itself must go as well, not just the copy inside it.
    EXPECT_FALSE(QFileInfo::exists(temp + "/Quorbit10-" + gone + "-AbCdEf"));
    for (const QString& f : keptFiles)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    // Its own scratch folder went with the run.
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Quorbit10-AbCdEf", "Quorbit10-" + live + "-AbCdEf"}));
    // qgetenv gives an empty value for a variable that was not set, so in that case it is unset
    // again and not set to an empty string.
    if (savedTemp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}

// The fault hook fails each write in turn: the source stays, no destination
// and no stray file is left, and the run says it failed.
TEST(ConversionRun, AFailedWriteLeavesNoPartialResult)
{
    for (bool inPlace : {false, true}) {
        // The loop has no upper bound; it ends with the first n that is higher than the number of
        // writes in a run. If a run makes 30 writes, rounds 1 to 30 each fail one of them, and
        // round 31 counts 30, converts and breaks.
        for (int64_t n = 1;; ++n) {
            SCOPED_TRACE((inPlace ? "in place, write " : "to a destination, write ") + std::to_string(n));
            RunEnv run;
            const QString src = run.dataPath("cat.mdb"), dst = run.dataPath("out.mdb");
            makeSource(src, 6, "Vexlan", "6", [](vx::db::Database& db) { fillSmallCatalogue(db, 6); });
            const QByteArray before = fileBytes(src);
            run.dialogs.queueMsgBox(vx::ui::vbYes);
            ConvertDatabase conv(run.env());
            // To 17 the upgrade's writes come too; in place the replacement is what counts.
            conv.DBCurentVersion = inPlace ? 8 : 17;
            // Armed only after the source has been made, so that the writes counted are those of
            // the run. Odd numbers fail as a full disk and even ones as an I/O error.
            vx::db::failNthWrite(n, n % 2 ? vx::db::DbError::Kind::DiskFull : vx::db::DbError::Kind::Io);
            const RunOutcome outcome = conv.ConvertDB(src, inPlace ? QString() : dst);
            // The count is read before the hook is switched off, and the hook is off before any
            // check runs, so no later write can be failed by it.
            const int64_t counted = vx::db::writesCounted();
            vx::db::failNthWrite(0);
            if (counted < n) {
                EXPECT_EQ(outcome, RunOutcome::Converted);
                // Guards against an empty test: if the hook counted hardly any writes, the loop
                // would end early without having tried the failures.
                EXPECT_GT(n, 20);  // every table of the template is a write
                break;
            }
            EXPECT_EQ(outcome, RunOutcome::Failed);
            // This holds in place too: a backup already made by the failed run must be gone again,
            // since the source is still there unchanged.
            EXPECT_EQ(run.dataFiles(), QStringList({"cat.mdb"}));
            EXPECT_EQ(fileBytes(src), before);
            EXPECT_TRUE(run.logText().contains(" isn't converted.")) << run.logText().toStdString();
        }
    }
}

// A call while a run goes on (from inside its question) is refused.
TEST(ConversionRun, OneRunAtATime)
{
    // Starts a second conversion from inside the message box of the first, the one moment when a
    // single thread can find a run still going on.
    struct NestingDialogs : vx::ui::ScriptedDialogs {
        QString path;
        // Starts with a value the test does not expect, so a nested call that never took place
        // cannot pass for a refused one.
        RunOutcome nested = RunOutcome::Converted;
        int msgBox(const QString& prompt, int buttons, const QString& title) override
        {
            if (!path.isEmpty()) {
                vx::converter::ConvertEnvironment env;
                env.dialogs = this;
                ConvertDatabase inner(env);
                inner.DBCurentVersion = 8;
                const QString p = path;
                // Emptied before the inner call, which uses these same dialogs. A box shown by the
                // inner run would otherwise start yet another run, without end.
                path.clear();
                nested = inner.ConvertDB(p, p + ".x");
            }
            // The box is then handled in the usual scripted way, so the outer run still gets its
            // No.
            return ScriptedDialogs::msgBox(prompt, buttons, title);
        }
    };
    RunEnv run;
    const QString src = run.dataPath("cat.mdb");
    makeSource(src, 6, "Vexlan", "6");
    NestingDialogs dialogs;
    dialogs.path = src;
    dialogs.queueMsgBox(vx::ui::vbNo);
    auto env = run.env();
    env.dialogs = &dialogs;
    ConvertDatabase conv(env);
    conv.DBCurentVersion = 8;
    // The refused inner call must not disturb the outer run, which goes on to end as its own
    // answer says.
    EXPECT_EQ(conv.ConvertDB(src, run.dataPath("out.mdb")), RunOutcome::Declined);
    EXPECT_EQ(dialogs.nested, RunOutcome::Refused);
    EXPECT_EQ(run.dataFiles(), QStringList({"cat.mdb"}));
}

// Each version-8 template, upgraded, has the current structure.
TEST(Version8Templates, UpgradedEqualTheCurrentStructure)
{
    for (DbKind kind : {DbKind::Catalog, DbKind::Offers, DbKind::Glazing, DbKind::Store}) {
        SCOPED_TRACE(vx::database::kindName(kind).toStdString());
        vx::test::TempProgramFolder folder;
        const QString v8 = folder.filePath("v8.mdb"), current = folder.filePath("current.mdb");
        vx::database::createVersion8Database(kind, v8);
        EXPECT_EQ(propertisOf(v8), qMakePair(vx::database::version8Marker(kind), QString("8")));
        vx::ui::ScriptedDialogs dialogs;
        vx::database::UpgradeServices services;
        services.dialogs = &dialogs;
        // The upgrade has to succeed without a single box, as the check on the dialogs confirms,
        // so it can run where nobody is there to answer.
        ASSERT_TRUE(vx::database::UpdateDatabaseStructure(v8, false, true, services));
        EXPECT_TRUE(dialogs.calls.isEmpty());
        vx::database::createEmptyDatabase(kind, current);
        auto a = vx::db::Database::open(v8), b = vx::db::Database::open(current);
        QStringList ta = a->tableNames(), tb = b->tableNames();
        // Both lists are sorted because the upgrade may add its tables in another order than a new
        // database has them. The names themselves must still match exactly.
        ta.sort(Qt::CaseInsensitive);
        tb.sort(Qt::CaseInsensitive);
        ASSERT_EQ(ta, tb);
        for (const QString& t : tb) {
            const auto fa = a->tableDef(t).fields, fb = b->tableDef(t).fields;
            // The fields are compared by position below, so the counts must agree first. It also
            // means that the order of the columns is part of the structure.
            ASSERT_EQ(fa.size(), fb.size()) << t.toStdString();
            for (int i = 0; i < fb.size(); ++i) {
                EXPECT_EQ(fa.at(i).name, fb.at(i).name) << t.toStdString();
                EXPECT_EQ(fa.at(i).type, fb.at(i).type) << t.toStdString() << "." << fb.at(i).name.toStdString();
                EXPECT_EQ(fa.at(i).size, fb.at(i).size) << t.toStdString() << "." << fb.at(i).name.toStdString();
            }
        }
        // Something was left out for the upgrade to add, where it adds anything.
        EXPECT_EQ(vx::database::version8Structure(kind).tables.size() < vx::database::builtInStructure(kind).tables.size(),
                  kind == DbKind::Catalog || kind == DbKind::Offers);
    }
}

// The older layouts are read from their sources, 7.1 included.
TEST(Version8Templates, OlderLayoutsHaveTheirRecordsColumns)
{
    const auto& v6 = vx::database::builtInStructure(DbKind::Catalog, 6);
    const auto& v7 = vx::database::builtInStructure(DbKind::Catalog, 7);
    const auto& v71 = vx::database::builtInStructure(DbKind::Catalog, 7.1);
    // A request for 7.1 must give a layout of its own and not fall back to that of 7.
    EXPECT_EQ(v71.version, 7.1);
    EXPECT_EQ(v6.table("Frame")->fields.size(), 16);
    EXPECT_EQ(v7.table("Beam")->fields.size(), 17);
    EXPECT_EQ(v71.table("wing")->fields.size(), 17);
    EXPECT_EQ(v6.table("Accessories")->fields.size(), 16);
    EXPECT_EQ(v71.table("Accessories")->fields.size(), 17);
    // A table that a layout lacks gives a null result from table(). Price_groups exists in version
    // 6 and is no longer there in 7.
    EXPECT_TRUE(v6.table("Price_groups"));
    EXPECT_FALSE(v7.table("Price_groups"));
    // The kit size fields are wider from 7.1 on.
    EXPECT_EQ(v7.table("Kits")->fields.at(2).size, 50);
    EXPECT_EQ(v71.table("Kits")->fields.at(2).size, 255);

    // Every kind has a layout of each older version, and a database can be made from it.
    const struct { DbKind kind; int tables6, tables7; } kinds[] = {
        {DbKind::Catalog, 13, 11}, {DbKind::Offers, 5, 4}, {DbKind::Glazing, 5, 4}, {DbKind::Store, 8, 8}};
    for (const auto& k : kinds)
        for (double v : {6.0, 7.0, 7.1}) {
            SCOPED_TRACE(vx::database::kindName(k.kind).toStdString() + " " + std::to_string(v));
            const auto& s = vx::database::builtInStructure(k.kind, v);
            // One count covers both 7 and 7.1, as these have equally many tables. For the
            // catalogue 6 must give 13 and the other two 11.
            EXPECT_EQ(s.tables.size(), v < 7 ? k.tables6 : k.tables7);
            vx::test::TempProgramFolder folder;
            // The marker "x" and the version "6" are mere fillers, the same for all layouts. What
            // counts is that a database can be created from each structure at all.
            makeSource(folder.filePath("old.mdb"), v, "x", "6", {}, k.kind);
        }
    const auto& main6 = vx::database::builtInStructure(DbKind::Offers, 6).table("Main")->fields;
    const auto& main7 = vx::database::builtInStructure(DbKind::Offers, 7).table("Main")->fields;
    // The Main table of the offers grows by two columns from version 6 to 7, so the two layouts
    // cannot stand in for each other.
    EXPECT_EQ(main6.size(), 100);
    EXPECT_EQ(main7.size(), 102);
}

}  // namespace convtest
