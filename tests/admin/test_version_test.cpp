// The version test of the catalogue table import: which databases are
// offered the conversion to version 7.1, what each run changes, and the
// report each run appends to Convert.log. Also what a failing step leaves:
// the source as it was, no backup, result 2 and the "with errors!" line.

#include "admin_fixture.h"

#include "admin/version_test.h"
#include "common/language_texts.h"
#include "database/structure_source.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "support/owner_marks.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vx::admin::test {
namespace versiontest {

using vx::database::DbKind;

// Builds a small database for each case with makeSource, runs ConvertVarFunction on it with queued
// answers, and then compares what the run leaves: its result, the prompts shown, the records of
// Convert.log and the files on disk. VersionTest supplies the services the converter works with,
// among them this fixed clock, which makes the report's first line and the backup's name
// predictable. Expected prompts are put together from the same language texts the converter gets,
// so the tests depend on text numbers and not on wording. File hashes taken before and after a run
// show whether the source was touched.
const QDateTime kClock(QDate(2026, 5, 3), QTime(14, 5, 9));

// The cases fill this by position, so a new field goes at the end or each initialiser has to
// change. A null marker or version leaves its row out, while an empty string that is not null
// still gets a row. Without Propertis, marker, version and refuseUpdate have no effect.
struct Source {
    QString marker;   // null: no row id 1
    QString version;  // null: no row id 2
    DbKind kind = DbKind::Catalog;
    bool withPropertis = true;
    bool withRH = true;     // Kits keeps its field R_H
    bool refuseUpdate = false;  // every change of a Propertis row fails
};

// A database in the version-7 layout of its kind with two kits.
void makeSource(const QString& path, const Source& s)
{
    const auto& layout = vx::database::builtInStructure(s.kind, 7);
    auto db = vx::db::Database::create(path);
    auto tx = db->transaction();
    // The table is taken by value because its field list may be cut below, and the built-in layout
    // must stay whole for the next source.
    for (vx::db::TableDef t : layout.tables) {
        // The layout's own Propertis is left out whatever its case, so that the table exists only
        // when asked for, and then with just the rows the case names.
        if (t.name.compare(QLatin1String("Propertis"), Qt::CaseInsensitive) == 0)
            continue;
        if (t.name == QLatin1String("Kits") && !s.withRH)
            t.fields.removeIf([](const vx::db::FieldDef& f) { return f.name == QLatin1String("R_H"); });
        db->createTable(t);
    }
    if (s.withPropertis) {
        vx::db::TableDef p;
        p.name = QStringLiteral("Propertis");
        vx::db::FieldDef id;
        id.name = QStringLiteral("id");
        id.type = vx::db::FieldType::Long;
        vx::db::FieldDef value;
        value.name = QStringLiteral("Value");
        value.size = 255;
        p.fields = {id, value};
        db->createTable(p);
        if (!s.marker.isNull())
            db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (1, ?)"), {s.marker});
        if (!s.version.isNull())
            db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (2, ?)"), {s.version});
        // The trigger aborts updates only. The marker and version can still be read, so a run gets
        // as far as stamping the new version and fails there.
        if (s.refuseUpdate)
            db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Propertis BEGIN "
                                       "SELECT RAISE(ABORT, 'the row cannot be written'); END"));
    }
    // Not each kind of layout need have Kits. Where it exists, both rows carry short rules that
    // the widening has to bring over unchanged.
    if (db->tableExists(QStringLiteral("Kits"))) {
        const bool rh = s.withRH;
        for (const char* kit : {"K1", "K2"})
            db->execute(rh ? QStringLiteral("INSERT INTO Kits (Kit_name, R_L, R_H, comment) VALUES (?, ?, ?, 'c')")
                           : QStringLiteral("INSERT INTO Kits (Kit_name, R_L, comment) VALUES (?, ?, 'c')"),
                        rh ? QVariantList{QString::fromLatin1(kit), QStringLiteral("L>500"), QStringLiteral("H<2000")}
                           : QVariantList{QString::fromLatin1(kit), QStringLiteral("L>500")});
    }
    // The callers hash the file as soon as this returns, so the rows are committed and the
    // database closed first.
    tx.commit();
    db->closeWhole();
}

// The records of Convert.log, each as its lines (the leading empty one dropped).
QList<QStringList> logRecords(const QString& path)
{
    QFile f(path);
    // A log that does not exist reads as no records, which is what the cases without a report
    // expect, since they remove the log before the run.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromUtf8(f.readAll());
    QList<QStringList> out;
    qsizetype at = 0;
    // A record is a quote, any number of lines that each begin with CR LF, a closing quote and CR
    // LF. \G ties each match to the offset given, so stray text between two records ends the loop
    // instead of being skipped.
    static const QRegularExpression record(QStringLiteral("\\G\"((?:\r\n[^\"\r\n]*)*)\"\r\n"));
    for (auto m = record.match(all); m.hasMatch(); m = record.match(all, at)) {
        // The captured text begins with CR LF, and mid(2) drops it: CR LF "A" CR LF "B" becomes
        // the two lines "A" and "B".
        out << m.captured(1).mid(2).split(QStringLiteral("\r\n"));
        at = m.capturedEnd();
    }
    // The offset stops at the first text that is no record, so anything left over shows here as a
    // difference from the size.
    EXPECT_EQ(at, all.size()) << "every record is quoted and begins with CR LF";
    return out;
}

// The database files of a folder, without the log and index files of open ones.
QStringList filesIn(const QString& folder)
{
    QStringList out = QDir(folder).entryList(QDir::Files, QDir::Name);
    out.removeIf([](const QString& n) { return n.endsWith(QLatin1String("-wal")) || n.endsWith(QLatin1String("-shm")); });
    return out;
}

// Adds the open language database and a scratch folder to the base fixture. The scratch folder
// lies inside the test's own program folder, so a test can list it and see exactly what a run left
// there.
class VersionTest : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        state.LangDb = vx::db::Database::open(state.LangDbPath);
        // LangTexts is built from the open LangDb, so the database has to be opened first; text()
        // looks its texts up through state.
        state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*state.LangDb);
        scratch = folder.filePath(QStringLiteral("tmp"));
        QDir().mkpath(scratch);
    }

    QString text(int n) const { return vx::common::LangText(state, QStringLiteral("Convert_VarFunction"), n); }

    // The result keeps a pointer to d, and its text function keeps this fixture. The dialogs must
    // therefore outlive the converter, which is why each test declares d before conv.
    VersionTestServices services(vx::ui::Dialogs& d)
    {
        VersionTestServices s;
        s.dialogs = &d;
        s.programFolder = folder.path();
        s.text = [this](int n) { return text(n); };
        s.now = [] { return kClock; };
        s.programVersion = QStringLiteral("17.0.20");
        s.tempFolder = scratch;
        return s;
    }

    QStringList prompts(const vx::ui::ScriptedDialogs& d) const
    {
        QStringList out;
        for (const auto& c : d.calls)
            out << c.prompt;
        return out;
    }

    // The closing box of a failed conversion: text 105, then text 106 followed by the native path
    // of Convert.log, then text 107, each on its own line.
    QString failureText() const
    {
        return text(105) + QStringLiteral("\r\n") + text(106)
               + QDir::toNativeSeparators(folder.filePath(QStringLiteral("Convert.log"))) + QStringLiteral("\r\n") + text(107);
    }

    QString scratch;
};

// Opened read-only, so that looking at a row does not change a file the test is still comparing.
QString value(const QString& path, int id)
{
    auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    return db->scalar(QStringLiteral("SELECT Value FROM Propertis WHERE id = ?"), {id}).toString();
}

TEST_F(VersionTest, EachMarkerAndVersionGetsItsTestMessagesAndReport)
{
    struct Case {
        const char* name;
        Source source;
        QList<int> answers;         // Yes/No answers queued
        QString result;             // BaseTestDBVer's result
        QList<int> textsShown;      // the texts of the boxes, in order (0: another box)
        QStringList report;         // Convert.log's one record from line 4 on; empty: nothing written
        QString versionAfter;       // row id 2 afterwards
    };
    const QString cat = QStringLiteral("Vexlanv7");
    // The widening goes by way of R_Ht and R_Lt: copy out, delete, create with size 255, copy
    // back, delete the helpers. The lines are compared whole, so the space at the end of each one
    // counts.
    const QStringList widening = {QStringLiteral("Create fields <R_Ht> & <R_Lt> in Kits. "),
                                  QStringLiteral("Copy data from fields <R_H> & <R_L> to <R_Ht> & <R_Lt> in Kits. "),
                                  QStringLiteral("Delete fields <R_H> & <R_L> in Kits. "),
                                  QStringLiteral("Create fields <R_H> & <R_L>(size 255) in Kits. "),
                                  QStringLiteral("Copy data from fields <R_Ht> & <R_Lt> to <R_H> & <R_L> in Kits. "),
                                  QStringLiteral("Delete fields <R_Ht> & <R_Lt> in Kits. ")};
    const QString ok = QStringLiteral("Convert(DbVer 7.1) finished  successful!");
    const QString copied = QStringLiteral("Copy database over Source - OK  ");
    // Versions 7 and 7.05 are offered the conversion and end at 7.1, and only the catalogue adds
    // the widening lines. 7.1, 8 and 16.9 are offered it too, but get only the copy line and keep
    // their version. From 17 nothing is offered: 17 passes without a box and 17.5 shows text 110.
    // 6.5, an empty version and "abc" show text 109. A comma works as the decimal sign, so "7,05"
    // is reported as 7.05. The other markers, a missing marker and a missing version pass without
    // a box, while a missing Propertis shows text 112.
    const QList<Case> cases = {
        {"catalogue 7", {cat, QStringLiteral("7")}, {vx::ui::vbYes}, cat, {101, 108},
         QStringList{QStringLiteral("Database type - catalog"), QStringLiteral("Database Version - 7")} + widening
             + QStringList{ok, copied},
         QStringLiteral("7.1")},
        {"offers 7.05", {QStringLiteral("Dovovuzi7"), QStringLiteral("7.05"), DbKind::Offers}, {vx::ui::vbYes},
         QStringLiteral("Dovovuzi7"), {101, 108},
         {QStringLiteral("Database type - offers"), QStringLiteral("Database Version - ") + vx::vb::Str(7.05), ok, copied},
         QStringLiteral("7.1")},
        {"offers 7,05", {QStringLiteral("Dovovuzi7"), QStringLiteral("7,05"), DbKind::Offers}, {vx::ui::vbYes},
         QStringLiteral("Dovovuzi7"), {101, 108},
         {QStringLiteral("Database type - offers"), QStringLiteral("Database Version - ") + vx::vb::Str(7.05), ok, copied},
         QStringLiteral("7.1")},
        {"glazing 7.1", {QStringLiteral("Glassesv7"), QStringLiteral("7.1"), DbKind::Glazing}, {vx::ui::vbYes},
         QStringLiteral("Glassesv7"), {101, 108},
         {QStringLiteral("Database type - glasses"), QStringLiteral("Database Version - ") + vx::vb::Str(7.1), copied},
         QStringLiteral("7.1")},
        {"store 8", {QStringLiteral("Skladv7"), QStringLiteral("8"), DbKind::Store}, {vx::ui::vbYes},
         QStringLiteral("Skladv7"), {101, 108},
         {QStringLiteral("Database type - store"), QStringLiteral("Database Version - 8"), copied}, QStringLiteral("8")},
        {"catalogue 16.9", {cat, QStringLiteral("16.9")}, {vx::ui::vbYes}, cat, {101, 108},
         {QStringLiteral("Database type - catalog"), QStringLiteral("Database Version - ") + vx::vb::Str(16.9), copied},
         QStringLiteral("16.9")},
        {"store 17", {QStringLiteral("Skladv7"), QStringLiteral("17"), DbKind::Store}, {}, QStringLiteral("Skladv7"), {}, {},
         QStringLiteral("17")},
        {"catalogue 17.5", {cat, QStringLiteral("17.5")}, {}, cat, {110}, {}, QStringLiteral("17.5")},
        {"catalogue 6.5", {cat, QStringLiteral("6.5")}, {}, cat, {109}, {}, QStringLiteral("6.5")},
        {"empty version", {cat, QStringLiteral("")}, {}, cat, {109}, {}, QString()},
        {"no number", {cat, QStringLiteral("abc")}, {}, cat, {109}, {}, QStringLiteral("abc")},
        {"answered No", {cat, QStringLiteral("7")}, {vx::ui::vbNo}, cat, {101, 103}, {}, QStringLiteral("7")},
        {"Vexlanv11", {QStringLiteral("Vexlanv11"), QStringLiteral("7")}, {}, QStringLiteral("Vexlanv11"), {}, {},
         QStringLiteral("7")},
        {"Vexlanv17", {QStringLiteral("Vexlanv17"), QStringLiteral("7")}, {}, QStringLiteral("Vexlanv17"), {}, {},
         QStringLiteral("7")},
        {"no row 1", {QString(), QStringLiteral("7")}, {}, QString(), {}, {}, QStringLiteral("7")},
        {"no row 2", {cat, QString()}, {}, cat, {}, {}, QString()},
        {"no propertis", {QString(), QString(), DbKind::Catalog, false}, {}, QString(), {112}, {}, QString()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that filesIn sees only this source and its backup.
        const QString dir = folder.filePath(QStringLiteral("case%1").arg(++n));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/Catalog.mdb");
        makeSource(path, c.source);
        const QByteArray before = fileHash(path);
        // Runs append to one log in the program folder. Removing it first means that a single
        // record can only come from this case.
        QFile::remove(folder.filePath(QStringLiteral("Convert.log")));

        vx::ui::ScriptedDialogs d;
        for (int a : c.answers)
            d.queueMsgBox(a);
        ConvertVarFunction conv(services(d));
        EXPECT_EQ(conv.BaseTestDBVer(QDir::toNativeSeparators(path)), c.result);

        QStringList expected;
        // Some boxes join several texts: 101 and 102 stand on either side of the path, 103 is
        // followed by 104 and 110 by 111. The cases name just the first number.
        for (int t : c.textsShown) {
            if (t == 101)
                expected << text(101) + QDir::toNativeSeparators(path) + text(102);
            else if (t == 103)
                expected << text(103) + QStringLiteral("\r\n") + text(104);
            else if (t == 110)
                expected << text(110) + QStringLiteral("\r\n") + text(111);
            else
                expected << text(t);
        }
        EXPECT_EQ(prompts(d), expected);

        const auto records = logRecords(folder.filePath(QStringLiteral("Convert.log")));
        // No report means that nothing at all was done: the same bytes and no backup, even where
        // the question was shown and answered No.
        if (c.report.isEmpty()) {
            EXPECT_TRUE(records.isEmpty());
            EXPECT_EQ(fileHash(path), before) << "the source is unchanged";
            EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("Catalog.mdb")});
        } else {
            ASSERT_EQ(records.size(), 1);
            const QStringList& lines = records.front();
            ASSERT_GE(lines.size(), 3);
            EXPECT_EQ(lines.at(0), vx::vb::dateTimeText(kClock) + QStringLiteral("    Convert ver. 17.0.20"));
            EXPECT_EQ(lines.at(1), QStringLiteral("Database=") + QDir::toNativeSeparators(path));
            // The scratch path differs from run to run, so the expected line takes it from the
            // converter after the run.
            EXPECT_EQ(lines.at(2), QStringLiteral("CompactDatabase Source = ") + QDir::toNativeSeparators(path)
                                       + QStringLiteral(" Destination = ") + conv.ConvTempPath);
            // The first three lines, checked above, are the same for each reported case; the case
            // lists only what follows them.
            EXPECT_EQ(lines.mid(3), c.report);
            // The dated backup beside it holds the source as it was.
            const QString backup = dir + QStringLiteral("/Catalog20260503140509.mdb");
            // The name is the source's base name with the clock's date and time: 3 May 2026,
            // 14:05:09 gives 20260503140509.
            EXPECT_EQ(QDir::toNativeSeparators(conv.backupPath()), QDir::toNativeSeparators(backup));
            // The listing is sorted by name, and the dot of Catalog.mdb sorts before the digit 2,
            // so the source comes first.
            EXPECT_EQ(filesIn(dir), (QStringList{QStringLiteral("Catalog.mdb"), QStringLiteral("Catalog20260503140509.mdb")}));
            EXPECT_EQ(value(backup, 2), c.source.version);
        }
        // value() needs the table and the row, so cases made without either are passed over.
        if (c.source.withPropertis && !c.source.version.isNull()) {
            EXPECT_EQ(value(path, 2), c.versionAfter);
        }
        if (c.source.withPropertis && !c.source.marker.isNull()) {
            EXPECT_EQ(value(path, 1), c.source.marker) << "the marker stays";
        }
    }
}

TEST_F(VersionTest, TheWideningKeepsPositionsAndValuesAndTakesLongRules)
{
    const QString path = folder.filePath(QStringLiteral("Catalog.mdb"));
    makeSource(path, {QStringLiteral("Vexlanv7"), QStringLiteral("7")});
    QStringList namesBefore;
    {
        // The block closes this connection before the conversion starts, because a database held
        // open makes the run fail, as the "held open" case below shows.
        auto db = vx::db::Database::open(path);
        for (const auto& f : db->tableDef(QStringLiteral("Kits")).fields)
            namesBefore << f.name;
        // The old width refuses a long rule.
        EXPECT_THROW(db->execute(QStringLiteral("UPDATE Kits SET R_L = ? WHERE Kit_name = 'K1'"), {QString(200, u'x')}),
                     vx::db::DbError);
    }
    vx::ui::ScriptedDialogs d;
    d.queueMsgBox(vx::ui::vbYes);
    ConvertVarFunction conv(services(d));
    ASSERT_EQ(conv.BaseTestDBVer(path), QStringLiteral("Vexlanv7"));

    auto db = vx::db::Database::open(path);
    const vx::db::TableDef kits = db->tableDef(QStringLiteral("Kits"));
    QStringList namesAfter;
    for (const auto& f : kits.fields)
        namesAfter << f.name;
    // The fields are deleted and created again on the way, so the whole list is compared in order:
    // R_L and R_H must return to their old places and not end up last.
    EXPECT_EQ(namesAfter, namesBefore);
    for (const char* name : {"R_L", "R_H"}) {
        ASSERT_TRUE(kits.field(QString::fromLatin1(name)));
        EXPECT_EQ(kits.field(QString::fromLatin1(name))->size, 255) << name;
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT R_H FROM Kits WHERE Kit_name = 'K2'")).toString(), QStringLiteral("H<2000"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Kits")).toInt(), 2);
    // 255 characters fill the new width exactly; before the conversion 200 were already refused.
    db->execute(QStringLiteral("UPDATE Kits SET R_L = ? WHERE Kit_name = 'K1'"), {QString(255, u'x')});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT length(R_L) FROM Kits WHERE Kit_name = 'K1'")).toInt(), 255);
}

// Each failing step ends with result 2 and leaves the source as it was,
// without a backup; the scratch copy never goes into the program folder.
TEST_F(VersionTest, AFailedStepReplacesNothingAndEndsAsAFailure)
{
    struct Case {
        const char* name;
        Source source;
        bool holdOpen;
        QString shownFirst;   // the start of the first box after the question
        QString lastLine;     // the report's last line
        bool failureTexts;    // texts 105 to 107 end it
    };
    // The first case leaves R_H out of Kits, so the widening has no field to copy. The next two
    // let the work run until the version is written, which the trigger refuses, once without and
    // once with a widening before it. The last keeps a second connection open; it ends after one
    // error box, without texts 105 to 107.
    const QList<Case> cases = {
        {"widening fails", {QStringLiteral("Vexlanv7"), QStringLiteral("7"), DbKind::Catalog, true, false}, false,
         QStringLiteral("CatalogAssemblyExtendField_H_L"), QStringLiteral("Convert(DbVer 7.1) finished  with errors!"), true},
        {"version not stamped", {QStringLiteral("Dovovuzi7"), QStringLiteral("7"), DbKind::Offers, true, true, true}, false,
         QStringLiteral("Error BaseSetDBVersion - "), QStringLiteral("Convert(DbVer 7.1) finished  with errors!"), true},
        {"catalogue not stamped", {QStringLiteral("Vexlanv7"), QStringLiteral("7"), DbKind::Catalog, true, true, true}, false,
         QStringLiteral("Error BaseSetDBVersion - "), QStringLiteral("Convert(DbVer 7.1) finished  with errors!"), true},
        {"held open", {QStringLiteral("Vexlanv7"), QStringLiteral("7")}, true, QStringLiteral("Error BaseConvertToLast - "),
         QStringLiteral("Error Convert - "), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = folder.filePath(QStringLiteral("fail%1").arg(++n));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/Catalog.mdb");
        makeSource(path, c.source);
        const QByteArray before = fileHash(path);
        QFile::remove(folder.filePath(QStringLiteral("Convert.log")));
        std::unique_ptr<vx::db::Database> holder;
        if (c.holdOpen) {
            holder = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
            // The query makes the connection really read the file, so that it is in use and not
            // merely opened.
            holder->scalar(QStringLiteral("SELECT COUNT(*) FROM Kits"));
        }

        vx::ui::ScriptedDialogs d;
        d.queueMsgBox(vx::ui::vbYes);
        ConvertVarFunction conv(services(d));
        // Called directly, this gives the number of the outcome, where BaseTestDBVer gives back
        // the marker. It still asks the question, so one Yes is queued and the first error is the
        // second box.
        EXPECT_EQ(conv.BaseConvertToLast(path), 2);
        EXPECT_FALSE(conv.ConvertOK);
        // The holder has done its work once the run is over, and is let go before the file and its
        // folder are compared. In the other cases it is null and reset does nothing.
        holder.reset();

        const QStringList shown = prompts(d);
        ASSERT_GE(shown.size(), 2);
        EXPECT_TRUE(shown.at(1).startsWith(c.shownFirst)) << shown.at(1).toStdString();
        if (c.failureTexts)
            EXPECT_EQ(shown.last(), failureText());
        else
            EXPECT_EQ(shown.size(), 2);
        // Text 108 is the box that ends a successful run, so it must not follow an error.
        EXPECT_FALSE(shown.contains(text(108)));

        const auto records = logRecords(folder.filePath(QStringLiteral("Convert.log")));
        ASSERT_EQ(records.size(), 1);
        EXPECT_TRUE(records.front().last().startsWith(c.lastLine)) << records.front().last().toStdString();
        EXPECT_FALSE(records.front().contains(QStringLiteral("Copy database over Source - OK  ")));

        EXPECT_EQ(fileHash(path), before);
        EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("Catalog.mdb")});
        EXPECT_EQ(value(path, 2), c.source.version);
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Util/Convtemp.mdb"))));
        // The path can still be empty when a run ends early, and then there is no place to check.
        if (!conv.ConvTempPath.isEmpty()) {
            EXPECT_TRUE(QDir::fromNativeSeparators(conv.ConvTempPath).startsWith(scratch)) << conv.ConvTempPath.toStdString();
        }
    }
}

TEST_F(VersionTest, TheScratchCopyGoesToTheTemporaryFolderAndIsRemoved)
{
    const QString path = folder.filePath(QStringLiteral("Offers7.mdb"));
    makeSource(path, {QStringLiteral("Dovovuzi7"), QStringLiteral("7"), DbKind::Offers});
    vx::ui::ScriptedDialogs d;
    d.queueMsgBox(vx::ui::vbYes);
    {
        // The converter lives only in this block: its scratch path is read while it exists, and
        // the folder is checked for leftovers after its destructor has run.
        ConvertVarFunction conv(services(d));
        ASSERT_EQ(conv.BaseConvertToLast(path), 0);
        const QString tempCopy = QDir::fromNativeSeparators(conv.ConvTempPath);
        EXPECT_TRUE(tempCopy.startsWith(scratch)) << tempCopy.toStdString();
        EXPECT_FALSE(tempCopy.startsWith(folder.filePath(QStringLiteral("Util"))));
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Util/Convtemp.mdb"))));
    EXPECT_TRUE(QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << "the run's scratch folder goes with it";
}

// What killed runs left (a scratch folder in the temporary folder, a result
// beside the source) goes with the next run; a running process's stays.
TEST_F(VersionTest, TheNextRunRemovesWhatKilledRunsLeft)
{
    const QString path = folder.filePath(QStringLiteral("Offers7.mdb"));
    makeSource(path, {QStringLiteral("Dovovuzi7"), QStringLiteral("7"), DbKind::Offers});
    // A child process that stays alive through the test, so that its mark belongs to a running
    // owner when the converter looks for leftovers.
    vx::test::HoldingChild running([] {});
    ASSERT_TRUE(running.ready());
    const QString gone = vx::test::goneOwnerMark(), live = vx::test::ownerMarkOf(running.pid());
    // The names of both lists are alike except for the owner's mark, so the mark alone decides
    // what goes. The list covers a scratch folder, a result beside the source and that result's
    // journal.
    const QStringList goneFiles = {scratch + "/vxconv-" + gone + "-0a1b2c3d4e5f/Convtemp.mdb",
                                   path + "." + gone + "-0a1b2c3d4e5f.tmp", path + "." + gone + "-0a1b2c3d4e5f.tmp-journal"};
    const QStringList keptFiles = {scratch + "/vxconv-" + live + "-0a1b2c3d4e5f/Convtemp.mdb",
                                   path + "." + live + "-0a1b2c3d4e5f.tmp"};
    for (const QString& f : goneFiles + keptFiles) {
        QDir().mkpath(QFileInfo(f).path());
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a killed run's copy");
    }
    vx::ui::ScriptedDialogs d;
    d.queueMsgBox(vx::ui::vbYes);
    {
        ConvertVarFunction conv(services(d));
        ASSERT_EQ(conv.BaseConvertToLast(path), 0);
    }
    for (const QString& f : goneFiles)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    // The folder itself has to go as well, not just the copy inside it.
    EXPECT_FALSE(QFileInfo::exists(scratch + "/vxconv-" + gone + "-0a1b2c3d4e5f"));
    for (const QString& f : keptFiles)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

}  // namespace versiontest
}  // namespace vx::admin::test
