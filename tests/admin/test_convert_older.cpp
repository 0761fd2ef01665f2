// Convert Databases: an older database through the real converter program
// into its place, a new file or a database of the configuration, the tree's
// node pointed at the result; what is refused before the converter starts;
// Connect on a file only the converter can take; and the whole program
// driven by its answer script.

#include "admin_fixture.h"

#include "support/test_paths.h"

#include "admin/Conv.h"
#include "admin/convert_older.h"
#include "common/language_texts.h"
#include "database/structure_source.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "support/jet/jet_structure.h"
#include "support/jet/jet_writer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTreeWidget>

namespace vx::admin::test {
namespace convertolder {

using vx::database::DbKind;

// A catalogue in the version-7 layout with one accessory.
QString makeVersion7Catalogue(const QString& path, const QString& version = QStringLiteral("7"))
{
    QDir().mkpath(QFileInfo(path).path());
    const auto& layout = vx::database::builtInStructure(DbKind::Catalog, 7);
    auto db = vx::db::Database::create(path);
    auto tx = db->transaction();
    for (const auto& t : layout.tables)
        db->createTable(t);
    if (!db->tableExists(QStringLiteral("Propertis")))
        db->execute(QStringLiteral("CREATE TABLE Propertis (id INTEGER, Value TEXT)"));
    db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (1, 'Vexlanv7')"));
    db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (2, ?)"), {version});
    db->execute(QStringLiteral("INSERT INTO Accessories (id, Name, price, money, val_kod_m, Color) "
                               "VALUES ('OLD-A1', 'Handle', 2.5, 'EUR', 'n', 'white')"));
    tx.commit();
    db->closeWhole();
    return path;
}

QString versionOf(const QString& path)
{
    auto db = vx::db::Database::open(path);
    return db->scalar(QStringLiteral("SELECT Value FROM Propertis WHERE id = 2")).toString();
}

bool holdsAccessory(const QString& path)
{
    auto db = vx::db::Database::open(path);
    return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Accessories WHERE id = 'OLD-A1'")).toInt() == 1;
}

QStringList databaseFiles(const QString& folder)
{
    QStringList out = QDir(folder).entryList(QDir::Files, QDir::Name);
    out.removeIf([](const QString& n) { return n.endsWith(QLatin1String("-wal")) || n.endsWith(QLatin1String("-shm")); });
    return out;
}

// A converter that records its runs and ends as told, without converting.
struct RecordingConverter : ConverterProgram {
    QList<QStringList> runs;
    int exitCode = 1;
    ConverterRun run(const QStringList& args) override
    {
        runs << args;
        ConverterRun r;
        r.started = true;
        r.exitCode = exitCode;
        return r;
    }
};

class ConvertOlderTest : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        state.LangDb = vx::db::Database::open(state.LangDbPath);
        state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*state.LangDb);
        older = makeVersion7Catalogue(folder.filePath(QStringLiteral("Older/Old7.mdb")));
    }

    QString text(int n) const { return vx::common::LangText(state, QStringLiteral("Conv_Older"), n); }
    QString logPath() const { return QDir::toNativeSeparators(folder.filePath(QStringLiteral("Convert.log"))); }

    QString older;
};

TEST_F(ConvertOlderTest, InPlaceTheRealConverterKeepsABackupAndTheNodeFollows)
{
    ConvModel model(context());
    ChildConverterProgram quorbit(vx::test::appsDir() + QStringLiteral("/quorbit10"), folder.path());
    QList<bool> running;
    quorbit.onRunning = [&running](bool on) { running << on; };
    model.converter = &quorbit;
    Conv window(model);
    window.Form_Load();
    window.show();
    window.selectNode(0, 0);
    dialogs.calls.clear();
    dialogs.queueText(older);
    dialogs.queueMsgBox(vx::ui::vbYes);  // in its place
    dialogs.queueMsgBox(vx::ui::vbOK);
    dialogs.queueMsgBox(vx::ui::vbYes);  // point the node at it
    ASSERT_TRUE(window.runCommand(QStringLiteral("Convert6To7")));

    EXPECT_EQ(running, (QList<bool>{true, false}));
    EXPECT_EQ(vx::database::databaseMarkerKind(older), QStringLiteral("catalog"));
    EXPECT_EQ(versionOf(older), QStringLiteral("17"));
    EXPECT_TRUE(holdsAccessory(older));
    // The converter's backup beside it: the name and a 14-digit stamp.
    const QStringList files = databaseFiles(QFileInfo(older).path());
    ASSERT_EQ(files.size(), 2) << files.join(u',').toStdString();
    EXPECT_EQ(files.at(0), QStringLiteral("Old7.mdb"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Old7[0-9]{14}\\.mdb$")).match(files.at(1)).hasMatch()) << files.at(1).toStdString();
    EXPECT_EQ(versionOf(QFileInfo(older).dir().filePath(files.at(1))), QStringLiteral("7"));

    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown.at(1), text(11) + QDir::toNativeSeparators(older) + QStringLiteral("\r\n") + text(12) + logPath());
    EXPECT_TRUE(QFileInfo(logPath()).size() > 0);
    // The tree and its node show the converted database.
    EXPECT_EQ(model.tree().configurations().at(0).paths[0], QDir::toNativeSeparators(older));
    EXPECT_TRUE(window.tree()->topLevelItem(0)->child(0)->text(0).endsWith(QDir::toNativeSeparators(older)));
    EXPECT_EQ(window.tree()->topLevelItem(0)->child(0)->data(0, Qt::UserRole + 1).toString(), QString());
    window.close();
}

TEST_F(ConvertOlderTest, ANewFileAndAnAppendLeaveTheSourceAsItWas)
{
    ConvModel model(context());
    ChildConverterProgram quorbit(vx::test::appsDir() + QStringLiteral("/quorbit10"), folder.path());
    model.converter = &quorbit;
    struct Append {
        QString kind, target;
        bool sourceWasCurrent = false;
        bool sourceHeldTheRows = false;
    };
    QList<Append> appended;
    bool appendWorks = true;
    model.copyDatabaseInto = [&](const QString& kind, const QString& source, const QString& target, QString* error) {
        appended << Append{kind, target, versionOf(source) == QLatin1String("17"), holdsAccessory(source)};
        if (!appendWorks)
            *error = QStringLiteral("the key OLD-A1 of Accessories is there already");
        return appendWorks;
    };
    Conv window(model);
    window.Form_Load();
    window.selectNode(0, 0);
    const QByteArray before = fileHash(older);
    const QString catalogue = model.tree().configurations().at(0).paths[0];

    // A new file; the node is left as it was.
    const QString made = folder.filePath(QStringLiteral("Older/New17.mdb"));
    dialogs.calls.clear();
    dialogs.queueText(older);
    dialogs.queueMsgBox(vx::ui::vbNo);   // somewhere else
    dialogs.queueMsgBox(vx::ui::vbYes);  // a new file
    dialogs.queueText(made);
    dialogs.queueMsgBox(vx::ui::vbOK);
    dialogs.queueMsgBox(vx::ui::vbNo);   // the node stays
    ConvertOlderResult r = model.Convert6To7_Click(0);
    EXPECT_TRUE(r.converted);
    EXPECT_EQ(r.destination, ConvertDestination::NewFile);
    EXPECT_EQ(versionOf(made), QStringLiteral("17"));
    EXPECT_TRUE(holdsAccessory(made));
    EXPECT_EQ(fileHash(older), before);
    EXPECT_EQ(model.tree().configurations().at(0).paths[0], catalogue);
    EXPECT_EQ(messages().value(2), text(11) + QDir::toNativeSeparators(made) + QStringLiteral("\r\n") + text(12) + logPath());

    // Appended into the configuration's catalogue: the copy gets the converted rows.
    for (const bool works : {true, false}) {
        SCOPED_TRACE(works ? "append" : "append refused");
        appendWorks = works;
        appended.clear();
        dialogs.calls.clear();
        dialogs.queueText(older);
        dialogs.queueMsgBox(vx::ui::vbNo);  // somewhere else
        dialogs.queueMsgBox(vx::ui::vbNo);  // appended
        r = model.Convert6To7_Click(0);
        EXPECT_EQ(r.converted, works);
        ASSERT_EQ(appended.size(), 1);
        EXPECT_EQ(appended.front().kind, QStringLiteral("catalog"));
        EXPECT_EQ(QDir::toNativeSeparators(appended.front().target), QDir::toNativeSeparators(catalogue));
        EXPECT_TRUE(appended.front().sourceWasCurrent);
        EXPECT_TRUE(appended.front().sourceHeldTheRows);
        EXPECT_TRUE(messages().at(1).contains(QDir::toNativeSeparators(catalogue))) << messages().at(1).toStdString();
        EXPECT_EQ(messages().size(), 3) << "no offer to point the node";
        EXPECT_TRUE(messages().last().startsWith(works ? text(16) : text(17))) << messages().last().toStdString();
        EXPECT_EQ(fileHash(older), before);
        EXPECT_EQ(model.tree().configurations().at(0).paths[0], catalogue);
    }
    EXPECT_EQ(databaseFiles(QFileInfo(older).path()), (QStringList{QStringLiteral("New17.mdb"), QStringLiteral("Old7.mdb")}));
}

TEST_F(ConvertOlderTest, WhatTheConverterCannotTakeIsRefusedBeforeItStarts)
{
    const QString current = folder.filePath(QStringLiteral("Mdb/Vexlan.mdb"));
    const QString text12 = makeVersion7Catalogue(folder.filePath(QStringLiteral("Older/V12.mdb")), QStringLiteral("12"));
    const QString text4 = makeVersion7Catalogue(folder.filePath(QStringLiteral("Older/V4.mdb")), QStringLiteral("4"));
    const QString newer = makeVersion7Catalogue(folder.filePath(QStringLiteral("Older/V18.mdb")), QStringLiteral("18"));
    folder.writeFile(QStringLiteral("Older/notes.mdb"), "no database");
    const QString foreign = folder.filePath(QStringLiteral("Older/notes.mdb"));
    struct Case {
        const char* name;
        QStringList answers;  // texts for the file dialogs, numbers for the boxes
        QString shown;        // the start of the last message; empty: none
    };
    const QList<Case> cases = {
        {"cancelled", {QStringLiteral("cancel")}, QString()},
        {"current", {current}, text(2)},
        {"upgraded by Connect", {text12}, text(21) + QStringLiteral("12")},
        {"too old", {text4}, text(22) + QStringLiteral("4")},
        {"newer", {newer}, text(3) + QStringLiteral("18")},
        {"no database", {foreign}, text(1) + QDir::toNativeSeparators(foreign)},
        {"destination cancelled", {older, QStringLiteral("2")}, QString()},
        {"new file exists", {older, QStringLiteral("7"), current}, text(9) + QDir::toNativeSeparators(current)},
        {"new file is the source", {older, QStringLiteral("7"), older}, text(10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingConverter converter;
        ConvModel model(context());
        model.converter = &converter;
        model.Form_Load();
        dialogs.calls.clear();
        for (const QString& a : c.answers) {
            bool number = false;
            const int n = a.toInt(&number);
            if (a == QLatin1String("cancel"))
                dialogs.queueCancel();
            else if (number)
                dialogs.queueMsgBox(n);
            else
                dialogs.queueText(a);
        }
        const QByteArray before = fileHash(older);
        EXPECT_FALSE(model.Convert6To7_Click(0).converted);
        EXPECT_TRUE(converter.runs.isEmpty());
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        if (c.shown.isEmpty())
            EXPECT_TRUE(messages().isEmpty() || messages().last().startsWith(text(4))) << messages().join(u'|').toStdString();
        else
            EXPECT_TRUE(!messages().isEmpty() && messages().last().startsWith(c.shown)) << messages().join(u'|').toStdString();
        EXPECT_EQ(fileHash(older), before);
    }
}

// A file whose Propertis names one of the four kinds but that lacks its
// tables (here only Propertis and Notes) is refused in one box that names
// the file and what it is not; the converter does not start, and no
// question comes first.
TEST_F(ConvertOlderTest, AFileWithoutItsKindsTablesIsRefusedInOneBox)
{
    vx::testjet::Table notes;
    notes.name = QStringLiteral("Notes");
    notes.columns = {{QStringLiteral("id"), vx::testjet::Type::Long}, {QStringLiteral("Text"), vx::testjet::Type::Text, 50}};
    notes.rows = {{1, QStringLiteral("call the supplier")}};
    // A version-7 catalogue that lost a table, as a SQLite file.
    const QString partial = makeVersion7Catalogue(folder.filePath(QStringLiteral("Older/Partial7.mdb")));
    vx::db::Database::open(partial)->execute(QStringLiteral("DROP TABLE Kits"));
    const struct {
        const char* marker;  // null: the SQLite file above
        const char* version;
        const char* says;
    } cases[] = {
        {"Vexlanv7", "7", "no catalogue database of version 7: the tables Accessories, "},
        {"Offertsv17", "17", "no offers database of version 17: the tables "},
        {"Skladv7", "7.1", "no store database of version 7.1: the tables "},
        {"Glassesv12", "12", "no glazing database of version 12: the tables "},
        {nullptr, "7", "no catalogue database of version 7: the tables Kits are missing."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker ? c.marker : "SQLite");
        QString file = partial;
        if (c.marker) {
            file = folder.filePath(QStringLiteral("Older/%1.mdb").arg(QString::fromLatin1(c.marker)));
            ASSERT_TRUE(vx::testjet::writeJetFile(
                file, {vx::testjet::jetPropertis(QString::fromLatin1(c.marker), QString::fromLatin1(c.version)), notes}));
        }
        const QByteArray before = fileHash(file);
        // Convert Databases, and Connect in the database tree, which refuses
        // it at once instead of first offering to convert it.
        for (bool connect : {false, true}) {
            SCOPED_TRACE(connect ? "Connect" : "Convert Databases");
            RecordingConverter converter;
            ConvModel model(context());
            model.converter = &converter;
            model.Form_Load();
            const QString path = model.tree().configurations().at(0).paths[0];
            dialogs.calls.clear();
            dialogs.queueText(file);
            if (connect)
                EXPECT_FALSE(model.tree().connect(0, KindCatalogue));
            else
                EXPECT_FALSE(model.Convert6To7_Click(0).converted);
            EXPECT_TRUE(converter.runs.isEmpty());
            EXPECT_EQ(dialogs.pendingAnswers(), 0);
            ASSERT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();
            const QString shown = messages().front();
            // One message naming the file and the tables it lacks, no general refusal before it.
            EXPECT_TRUE(shown.startsWith(QStringLiteral("The file ") + QDir::toNativeSeparators(file) + QStringLiteral(" is no ")))
                << shown.toStdString();
            EXPECT_FALSE(shown.contains(text(1))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QString::fromLatin1(c.says))) << shown.toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("Notes"))) << shown.toStdString();
            EXPECT_EQ(model.tree().configurations().at(0).paths[0], path);
            EXPECT_EQ(fileHash(file), before);
        }
    }
}

TEST_F(ConvertOlderTest, TheConvertersOutcomeAndLogAreReported)
{
    struct Case {
        int exitCode;
        int text;
    } cases[] = {{1, 13}, {2, 14}, {0, 13}};  // 0 without a result is no conversion either
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        RecordingConverter converter;
        converter.exitCode = c.exitCode;
        ConvModel model(context());
        model.converter = &converter;
        model.Form_Load();
        dialogs.calls.clear();
        dialogs.queueText(older);
        dialogs.queueMsgBox(vx::ui::vbYes);
        EXPECT_FALSE(model.Convert6To7_Click(0).converted);
        ASSERT_EQ(converter.runs.size(), 1);
        EXPECT_EQ(converter.runs.front(),
                  (QStringList{QStringLiteral("convert"), QStringLiteral("--to"), QStringLiteral("17"), QStringLiteral("--window"),
                               QStringLiteral("--answer"), QStringLiteral("yes"), older}));
        EXPECT_EQ(messages().last(), text(c.text) + QDir::toNativeSeparators(older) + QStringLiteral("\r\n") + text(12) + logPath());
    }
}

TEST_F(ConvertOlderTest, ConnectOnAnOlderOrJetFileOffersTheConversion)
{
    const QString jet = folder.filePath(QStringLiteral("Older/Jet7.mdb"));
    ASSERT_TRUE(vx::testjet::writeJetFile(jet, vx::testjet::jetTablesOf(older)));
    EXPECT_TRUE(isJetFile(jet));
    const OlderDatabase examined = examineDatabase(jet);
    EXPECT_TRUE(examined.jet);
    EXPECT_EQ(examined.kind, QStringLiteral("catalog"));
    EXPECT_EQ(examined.version, 7);
    EXPECT_FALSE(needsConverter(folder.filePath(QStringLiteral("Mdb/Vexlan.mdb"))));

    for (const QString& file : {older, jet}) {
        SCOPED_TRACE(file.toStdString());
        RecordingConverter converter;
        converter.exitCode = 2;
        ConvModel model(context());
        model.converter = &converter;
        model.Form_Load();
        const QString before = model.tree().configurations().at(0).paths[0];
        // No: nothing else happens.
        dialogs.calls.clear();
        dialogs.queueText(file);
        dialogs.queueMsgBox(vx::ui::vbNo);
        EXPECT_FALSE(model.tree().connect(0, KindCatalogue));
        EXPECT_EQ(messages(), QStringList{text(19) + QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + text(20)});
        EXPECT_TRUE(converter.runs.isEmpty());
        // Yes: the command goes on with that file, to the converter.
        dialogs.calls.clear();
        dialogs.queueText(file);
        dialogs.queueMsgBox(vx::ui::vbYes);
        dialogs.queueMsgBox(vx::ui::vbYes);  // in its place
        EXPECT_FALSE(model.tree().connect(0, KindCatalogue));
        ASSERT_EQ(converter.runs.size(), 1);
        EXPECT_EQ(converter.runs.front().last(), file);
        EXPECT_EQ(model.tree().configurations().at(0).paths[0], before);
    }
}

// The whole program: its answer script picks the file, converts it in place
// and points the default configuration's catalogue at it; OK stores that.
TEST_F(ConvertOlderTest, TheProgramConvertsFromItsWindow)
{
    const QString script = folder.filePath(QStringLiteral("answers.txt"));
    folder.writeFile(QStringLiteral("answers.txt"), QStringList{
        QStringLiteral("command select 0 0"),
        QStringLiteral("answer text ") + older,
        QStringLiteral("answer msgbox 6"),
        QStringLiteral("answer msgbox 1"),
        QStringLiteral("answer msgbox 6"),
        QStringLiteral("command Convert6To7"),
        QStringLiteral("command Command_OK"),
        QStringLiteral("command close"),
    }.join(u'\n').toUtf8());
    const AdminRun run = runAdminProgram(folder, script);
    ASSERT_TRUE(run.ended) << "the administration program did not end";
    const QString& log = run.record;
    ASSERT_FALSE(log.isEmpty()) << run.output.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("(unknown)"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("msgBox 1: ") + text(11).trimmed())) << log.toStdString() << run.output.toStdString();
    EXPECT_EQ(versionOf(older), QStringLiteral("17"));
    vx::settings::SettingsStore after(folder.settingsPath());
    EXPECT_EQ(after.getSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("Vexlan DBase")),
              QDir::toNativeSeparators(older));
}

}  // namespace convertolder
}  // namespace vx::admin::test
