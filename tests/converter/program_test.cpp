// quorbit10 as a child process, and the progress window offscreen.
#include "converter_fixture.h"

#include "converter/Form1.h"
#include "converter/convert_progress.h"
#include "converter/functions.h"
#include "converter/quorbit10.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"
#include "support/jet/jet_structure.h"
#include "support/jet/jet_writer.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace vx::converter;

namespace convtest {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runQuorbit(const QString& home, const QStringList& args)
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

TEST(QuorbitProgram, ConvertsTestsAndRefusesFromTheCommandLine)
{
    RunEnv run;
    const QString src = run.dataPath("cat.mdb"), dst = run.dataPath("out.mdb");
    makeSource(src, 6, "Vexlan", "6", [](vx::db::Database& db) { fillSmallCatalogue(db, 6); });
    const QString home = run.folder.path();

    const ProgramRun test = runQuorbit(home, {"test", src});
    EXPECT_EQ(test.exitCode, 0);
    EXPECT_TRUE(test.out.contains("DBType=catalog\n")) << test.out.toStdString();

    const ProgramRun no = runQuorbit(home, {"convert", "--dest", dst, src});
    EXPECT_EQ(no.exitCode, 2) << "unanswered means No";
    EXPECT_FALSE(QFile::exists(dst));

    const ProgramRun yes = runQuorbit(home, {"convert", "--to", "17", "--answer", "yes", "--dest", dst, src});
    EXPECT_EQ(yes.exitCode, 0) << yes.out.toStdString();
    EXPECT_TRUE(yes.out.contains("Level=0\n"));
    EXPECT_TRUE(yes.out.contains("Convert finished successful! " + src));
    {
        auto db = vx::db::Database::open(dst);
        EXPECT_EQ(db->scalar("SELECT Value FROM Propertis WHERE id = 1").toString(), "Vexlanv17");
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM accessories").toInt(), 1);
    }
    EXPECT_TRUE(run.logText().contains("Convert finished successful!"));

    // The program folder's language database gives the texts it holds.
    vx::database::createEmptyDatabase(vx::database::DbKind::Language, run.folder.filePath("Lang2017.mdb"));
    {
        auto lang = vx::db::Database::open(run.folder.filePath("Lang2017.mdb"));
        lang->execute("INSERT INTO Languages (form_id, msg_id, En) VALUES ('Convert_VarFunction', 1, 'Edited: ')");
    }
    const QString newer = run.dataPath("newer.mdb");
    makeSource(newer, 7.1, "Vexlan", "9");
    const ProgramRun refused = runQuorbit(home, {"convert", "--answer", "yes", newer});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.out.contains("Level=1\n"));
    EXPECT_TRUE(refused.err.contains("Edited: " + newer)) << refused.err.toStdString();

    const QString broken = run.dataPath("broken.mdb");
    // Rows no converter takes: the run fails rather than lose them.
    makeSource(broken, 7, "Vexlan", "7", [](vx::db::Database& db) {
        db.execute("CREATE TABLE Extra (id TEXT)");
        db.execute("INSERT INTO Extra (id) VALUES ('S')");
    });
    const ProgramRun failed = runQuorbit(home, {"convert", "--answer", "yes", "--dest", run.dataPath("b.mdb"), broken});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(QFile::exists(run.dataPath("b.mdb")));

    EXPECT_EQ(runQuorbit(home, {"convert", "--to", "9", src}).exitCode, 64);
    EXPECT_EQ(runQuorbit(home, {}).exitCode, 64);
}

// A file whose Propertis names a kind and a version the converter takes but
// that lacks the tables of that kind and version is no such database: test
// and convert refuse it in one message that names the file and the tables it
// lacks, shown and logged once, before any converter reads it (no names of
// its temporary copies, no converter's errors, no general refusal beside
// it), and nothing is written beside it.
TEST(QuorbitProgram, AFileWithoutTheTablesOfItsKindIsRefusedNamingIt)
{
    RunEnv run;
    const QString home = run.folder.path();
    vx::testjet::Table notes;
    notes.name = QStringLiteral("Notes");
    notes.columns = {{QStringLiteral("id"), vx::testjet::Type::Long}, {QStringLiteral("Text"), vx::testjet::Type::Text, 50}};
    notes.rows = {{1, QStringLiteral("call the supplier")}};
    const QString jet = run.dataPath("notes.mdb");
    ASSERT_TRUE(vx::testjet::writeJetFile(jet, {vx::testjet::jetPropertis(QStringLiteral("Offertsv7"), QStringLiteral("7")), notes}));
    const QString partial = run.dataPath("partial.mdb");
    makeSource(partial, 7, "Vexlanv7", "7", [](vx::db::Database& db) { db.dropTable("Kits"); });
    const auto hash = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    };
    const struct {
        QString file;
        const char* says;
        const char* type;  // what its properties name
    } files[] = {
        {jet, " is no offers database of version 7: the tables ", "offers"},
        {partial, " is no catalogue database of version 7: the tables Kits are missing.", "catalog"},
    };
    for (const auto& f : files)
        for (const QStringList& args : {QStringList{"test", f.file}, QStringList{"convert", "--to", "17", "--answer", "yes", f.file}}) {
            SCOPED_TRACE(args.join(u' ').toStdString());
            const QStringList before = run.dataFiles();
            const QByteArray bytes = hash(f.file);
            const ProgramRun r = runQuorbit(home, args);
            EXPECT_EQ(r.exitCode, 2);
            // One message: the file, what it is not and the tables it lacks.
            const QStringList said = r.err.split(u'\n', Qt::SkipEmptyParts);
            ASSERT_EQ(said.size(), 1) << r.err.toStdString();
            const QString message = said.first();
            EXPECT_TRUE(message.startsWith(QStringLiteral("The file ") + f.file + QLatin1String(f.says)))
                << message.toStdString();
            EXPECT_EQ(message.count(f.file), 1) << message.toStdString();
            EXPECT_FALSE(message.contains("Notes")) << message.toStdString();
            // The run's record in the log holds the same message, and nothing more.
            EXPECT_EQ(r.out.count(message), 1) << r.out.toStdString();
            const QString printed = r.out + r.err;
            for (const QString& other : {GetLangMsg(QStringLiteral("Convert_VarFunction"), 1),
                                         QStringLiteral("Wrong database format")})
                EXPECT_FALSE(printed.contains(other)) << printed.toStdString();
            for (const char* internal : {"Quorbit10-", ".tmp", "Item not found", "No answer was given"})
                EXPECT_FALSE(printed.contains(QLatin1String(internal))) << internal << "\n" << printed.toStdString();
            EXPECT_TRUE(r.out.startsWith(QStringLiteral("DBType=%1\n").arg(QLatin1String(f.type)))) << r.out.toStdString();
            EXPECT_TRUE(r.out.contains("Level=1\n")) << r.out.toStdString();
            EXPECT_EQ(run.dataFiles(), before);
            EXPECT_EQ(hash(f.file), bytes);
        }
}

// The four databases a first start makes are of the current version: test
// names the kind of each, needs nothing and leaves them as they are; a Jet
// copy of one is named too.
TEST(QuorbitProgram, TestNamesTheKindOfEachCurrentDatabase)
{
    using vx::database::DbKind;
    RunEnv run;
    const struct {
        DbKind kind;
        const char* file;
        const char* type;
    } kinds[] = {{DbKind::Catalog, "Vexlan.mdb", "catalog"},
                 {DbKind::Offers, "Offers.mdb", "offers"},
                 {DbKind::Glazing, "Glasses.mdb", "glasses"},
                 {DbKind::Store, "Stock.mdb", "store"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.file);
        const QString path = run.dataPath(QString::fromLatin1(k.file));
        if (k.kind == DbKind::Offers)
            vx::database::createEmptyDatabase(k.kind, path);
        else
            vx::database::createDemoDatabase(k.kind, path);
        const QByteArray before = fileBytes(path);
        const ProgramRun r = runQuorbit(run.folder.path(), {"test", path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("DBType=%1\nFormat=SQLite\n").arg(QLatin1String(k.type))))
            << r.out.toStdString();
        EXPECT_EQ(fileBytes(path), before);
    }
    const QString jet = run.dataPath("store-jet.mdb");
    ASSERT_TRUE(vx::testjet::writeJetFile(jet, vx::testjet::jetTablesOf(run.dataPath("Stock.mdb"))));
    const ProgramRun r = runQuorbit(run.folder.path(), {"test", jet});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("DBType=store\nFormat=Jet 3\n")) << r.out.toStdString();
}

TEST(QuorbitProgram, HelpListsEveryCommandAndOptionAndAnUnansweredQuestionSaysHowToAnswer)
{
    RunEnv run;
    const QString home = run.folder.path();
    const ProgramRun help = runQuorbit(home, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"test SOURCE", "convert SOURCE", "--to", "--dest", "--show-info", "--answer", "--window", "--help"})
        EXPECT_TRUE(help.out.contains(word)) << word << " missing from:\n" << help.out.toStdString();
    // Each choice of --to says which version it is; the default is 8, not the current one.
    const QStringList lines = help.out.split(u'\n');
    auto lineOf = [&](const QString& start) {
        for (const QString& l : lines)
            if (l.trimmed().startsWith(start))
                return l;
        return QString();
    };
    EXPECT_TRUE(lineOf("8 ").contains("(the default) version 8")) << help.out.toStdString();
    EXPECT_TRUE(lineOf("17 ").contains("the current version 17")) << help.out.toStdString();
    EXPECT_FALSE(help.out.contains("to the current version")) << help.out.toStdString();
    // A file already at the destination does not survive the run: the help says so.
    EXPECT_TRUE(lineOf("--dest").contains("replac")) << help.out.toStdString();
    EXPECT_EQ(runQuorbit(home, {"--no-such-option"}).exitCode, 64);
    EXPECT_EQ(runQuorbit(home, {"convert", "--no-such-option", "x.mdb"}).exitCode, 64);

    const QString src = run.dataPath("cat.mdb");
    makeSource(src, 6, "Vexlan", "6", [](vx::db::Database& db) { fillSmallCatalogue(db, 6); });
    const ProgramRun unanswered = runQuorbit(home, {"convert", src});
    EXPECT_EQ(unanswered.exitCode, 2);
    EXPECT_TRUE(unanswered.err.contains("--answer yes")) << unanswered.err.toStdString();
    const ProgramRun answeredNo = runQuorbit(home, {"convert", "--answer", "no", src});
    EXPECT_EQ(answeredNo.exitCode, 2);
    EXPECT_FALSE(answeredNo.err.contains("--answer yes")) << "a given No needs no hint";
}

// The question says what the answer Yes does to the files: converted in
// its place the database keeps a backup beside it; written to a destination
// it is left as it is, no backup is promised that is never made, and a file
// already at the destination is said to be replaced.
TEST(QuorbitProgram, TheQuestionSaysWhatBecomesOfTheFiles)
{
    RunEnv run;
    const QString home = run.folder.path();
    const QString backupSentence = QStringLiteral("A backup copy is kept beside it");
    const QString replacedSentence = QStringLiteral("is replaced");
    enum Dest { InPlace, NewFile, ExistingFile };
    const struct {
        Dest dest;
        const char* answer;
    } cases[] = {{InPlace, "no"}, {NewFile, "no"}, {ExistingFile, "no"}, {InPlace, "yes"}, {NewFile, "yes"}, {ExistingFile, "yes"}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.dest)) + " " + c.answer);
        const QString src = run.dataPath(QStringLiteral("cat%1.mdb").arg(++n));
        const QString dst = run.dataPath(QStringLiteral("out%1.mdb").arg(n));
        makeSource(src, 6, "Vexlan", "6", [](vx::db::Database& db) { fillSmallCatalogue(db, 6); });
        if (c.dest == ExistingFile) {
            QFile other(dst);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("another file");
        }
        const QStringList before = run.dataFiles();
        QStringList args{"convert", "--to", "17", "--answer", c.answer};
        if (c.dest != InPlace)
            args << "--dest" << dst;
        const ProgramRun r = runQuorbit(home, args << src);
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        QString question;
        for (const QString& l : lines)
            if (l.contains(src) && l.contains(u'?'))
                question = l;
        ASSERT_FALSE(question.isEmpty()) << r.err.toStdString();
        EXPECT_EQ(question.contains(backupSentence), c.dest == InPlace) << question.toStdString();
        EXPECT_EQ(question.contains(dst), c.dest != InPlace) << question.toStdString();
        EXPECT_EQ(question.contains(replacedSentence), c.dest == ExistingFile) << question.toStdString();
        if (QLatin1String(c.answer) == QLatin1String("yes")) {
            ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
            // What was promised is what is on the disk: the backup beside the
            // source, the result at a new destination, or in place of the old file.
            const QStringList after = run.dataFiles();
            EXPECT_EQ(after.size(), before.size() + (c.dest == ExistingFile ? 0 : 1)) << after.join(u' ').toStdString();
            EXPECT_EQ(QFile::exists(dst), c.dest != InPlace);
        }
    }
}

// An application for the window tests when the test program has none yet.
std::unique_ptr<QApplication> applicationForWindows()
{
    static int argc = 1;
    static char name[] = "test_converter";
    static char* argv[] = {name, nullptr};
    return qApp ? nullptr : std::make_unique<QApplication>(argc, argv);
}

TEST(QuorbitProgram, Form1ShowsTheRunsProgress)
{
    const std::unique_ptr<QApplication> app = applicationForWindows();

    RunEnv run;
    const QString src = run.dataPath("cat.mdb");
    makeSource(src, 7, "Vexlan", "7", [](vx::db::Database& db) { fillSmallCatalogue(db, 7); });
    // A headless run reports through the model's callback.
    ConvertProgress model;
    QStringList records;
    QList<int> values;
    bool shownDuringRun = false;
    model.setListener([&](const ConvertProgress::State& s) {
        if (records.isEmpty() || records.last() != s.record)
            records << s.record;
        if (values.isEmpty() || values.last() != s.value)
            values << s.value;
        shownDuringRun = shownDuringRun || s.shown;
    });
    run.dialogs.queueMsgBox(vx::ui::vbYes);
    auto env = run.env();
    env.progress = &model;
    ConvertDatabase conv(env);
    conv.DBCurentVersion = 8;
    ASSERT_EQ(conv.ConvertDB(src, run.dataPath("out.mdb")), RunOutcome::Converted);
    EXPECT_TRUE(shownDuringRun);
    EXPECT_EQ(records, QStringList({"", "Accessories: A1", "Beam: B1", "Frame: F1", "Wing: w1"}));
    EXPECT_EQ(values, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_FALSE(model.state().shown);

    // The window shows the same model.
    ConvertProgress shown;
    Form1 window(shown);
    EXPECT_EQ(window.windowTitle(), "Convert database");
    EXPECT_FALSE(window.isVisible());
    shown.show(src);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.LDatabase()->text(), src);
    shown.setRange(0, 5, 2);
    shown.setRecord("Frame: F1");
    EXPECT_EQ(window.ShowRecord()->text(), "Frame: F1");
    EXPECT_EQ(window.ProgressBar1()->maximum(), 5);
    EXPECT_EQ(window.ProgressBar1()->value(), 2);
    shown.hide();
    EXPECT_FALSE(window.isVisible());
}

// The progress window has a fixed border: opened at the size its texts
// need (the database path whole, the width of its design at least), the
// window manager can neither resize nor maximise it during the run.
TEST(QuorbitProgram, Form1OpensAtAFixedSizeThatFitsItsTexts)
{
    const std::unique_ptr<QApplication> app = applicationForWindows();
    const QString shortPath = QStringLiteral("/d/cat.mdb");
    const QString longPath = QStringLiteral("/home/fabrika/Vexlan/Stare baze/2009/Katalog profila i okova 2009 (kopija).mdb");
    for (const QString& path : {shortPath, longPath}) {
        SCOPED_TRACE(path.toStdString());
        ConvertProgress model;
        Form1 window(model);
        model.show(path);
        model.setRange(0, 11, 1);
        model.setRecord(QStringLiteral("Accessories: HW-TT-BASE"));
        ASSERT_TRUE(window.isVisible());
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        EXPECT_GE(window.width(), vx::ui::twipsToPixels(4035));
        EXPECT_GE(window.LDatabase()->width(), window.LDatabase()->sizeHint().width());
        EXPECT_GE(window.height(), window.sizeHint().height());
        model.hide();
    }
}

}  // namespace convtest

namespace convtest {

// An older offers, glazing and store database, each converted to the
// current version by the program, keeps its rows.
TEST(QuorbitProgram, ConvertsOffersGlazingAndStores)
{
    using vx::database::DbKind;
    const struct Case {
        DbKind kind;
        const char* marker;
        double version;
        std::function<void(vx::db::Database&)> fill;
        const char* count;  // a query of the result giving 1
        const char* resultMarker;
    } cases[] = {
        {DbKind::Offers, "Offerts", 6,
         [](vx::db::Database& db) {
             addRow(db, "Modul_propertis", {{"offerta_Id", 1}, {"modul_id", 1}, {"pl_frame", 3.0}});
             addRow(db, "Main", {{"offerta_Id", 1}, {"modul_id", 1}, {"id", 1}});
             addRow(db, "Offerta_propertis", {{"offerta_Id", 1}});
         },
         "SELECT COUNT(*) FROM Main WHERE Variables LIKE '%pl=3%'", "Offertsv17"},
        {DbKind::Glazing, "Glassesv7", 7,
         [](vx::db::Database& db) {
             addRow(db, "Brak_group", {{"id", "B"}, {"Brak", 4.0}});
             addRow(db, "gl_packed", {{"id", "P"}, {"brak_group", "B"}});
         },
         "SELECT COUNT(*) FROM gl_packed WHERE Brak_group = 4", "Glassesv17"},
        {DbKind::Store, "Skladv7", 7.1,
         [](vx::db::Database& db) {
             addRow(db, "razb_col", {{"nom_N", "N"}, {"razm", 500.0}});
             addRow(db, "razb_col", {{"nom_N", "N"}, {"razm", 700.0}});
         },
         "SELECT COUNT(*) / 2 FROM razb_col WHERE nom_N = 'N'", "Skladv17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        RunEnv run;
        const QString src = run.dataPath("old.mdb"), dst = run.dataPath("new.mdb");
        makeSource(src, c.version, c.marker, vx::vb::Str(c.version, u'.'), c.fill, c.kind);
        const ProgramRun r = runQuorbit(run.folder.path(), {"convert", "--to", "17", "--answer", "yes", "--dest", dst, src});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        auto db = vx::db::Database::open(dst);
        EXPECT_EQ(db->scalar("SELECT Value FROM Propertis WHERE id = 1").toString(), c.resultMarker);
        EXPECT_EQ(db->scalar(c.count).toInt(), 1);
    }
}

}  // namespace convtest

namespace convtest {

// Before a catalogue of version 7 is converted its key fields are searched
// for "(", ")" and '"'. A key field missing from its table stops that search
// with its error: the tables after it are not searched, and nothing is
// converted.
TEST(QuorbitProgram, AMissingKeyFieldStopsTheCatalogueKeyTest)
{
    RunEnv run;
    const QString src = run.dataPath("keys.mdb"), dst = run.dataPath("keys17.mdb");
    makeSource(src, 7, "Vexlan", "7", [](vx::db::Database& db) {
        fillSmallCatalogue(db, 7);
        db.execute("ALTER TABLE Beam RENAME COLUMN id TO ident");
        addRow(db, "Kits", {{"Kit_name", "TT(2)"}});
    });
    const QByteArray before = fileBytes(src);
    const ProgramRun r = runQuorbit(run.folder.path(), {"convert", "--to", "17", "--answer", "yes", "--dest", dst, src});
    const QString printed = r.out + r.err;
    EXPECT_NE(r.exitCode, 0) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Cataloge > Test")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("no such column: id")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("TT(2)")) << printed.toStdString();
    EXPECT_FALSE(QFile::exists(dst));
    EXPECT_EQ(fileBytes(src), before);
}

}  // namespace convtest
