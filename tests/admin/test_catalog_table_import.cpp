// The catalogue table import: the ticked groups added or overwritten, kit
// cells replaced only with their kit, the refusals, and a failure at any
// write leaving the catalogue as it was.

#include "admin/Conv.h"
#include "admin/catalog_table_import.h"

#include "admin_fixture.h"
#include "common/language_texts.h"
#include "database_files.h"
#include "platform/db/write_fault.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QFile>

#include <gtest/gtest.h>

namespace tableimporttest {

using namespace dbfiles;
using vx::admin::CatalogTableImport;
using Result = vx::admin::CatalogTableImport::Result;

class CatalogTableImportTest : public vx::admin::test::AdminFixture {
protected:
    QString catalogue, source;
    QStringList tested;  // the files the version test was asked about

    void SetUp() override
    {
        AdminFixture::SetUp();
        state.LangDb = vx::db::Database::open(state.LangDbPath);
        state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*state.LangDb);
        catalogue = folder.filePath("catalogue.mdb");
        source = folder.filePath("import.mdb");
        state.CatalogDbPath = catalogue;
        makeDb(catalogue, DbKind::Catalog, 17, currentMarker(DbKind::Catalog), "17", [](auto& db) {
            addRow(db, "Accessories", {{"Id", "A1"}, {"Name", "old handle"}});
            addRow(db, "Kits", {{"Kit_Name", "K1"}, {"comment", "old kit"}});
            addRow(db, "Kit_types", {{"Kit_name", "K1"}, {"Lmax", 100}, {"Hmax", 100}, {"Accessories", "OLD=1\r\n"}});
            addRow(db, "Kit_types", {{"Kit_name", "K2"}, {"Lmax", 50}, {"Hmax", 50}, {"Accessories", "ORPHAN=1\r\n"}});
            addRow(db, "groups", {{"Id", "PG1"}, {"comment", "old group"}});
        });
        makeDb(source, DbKind::Catalog, 17, "Vexlanv11", "11", [](auto& db) {
            addRow(db, "Accessories", {{"Id", "A1"}, {"Name", "new handle"}});
            addRow(db, "Accessories", {{"Id", "A2"}, {"Name", "hinge"}});
            addRow(db, "Frame", {{"Id", "F1"}, {"Price", 12.5}});
            addRow(db, "Kits", {{"Kit_Name", "K1"}, {"comment", "new kit"}});
            addRow(db, "Kits", {{"Kit_Name", "K2"}, {"comment", "second kit"}});
            addRow(db, "Kit_types", {{"Kit_name", "K1"}, {"Lmax", 800}, {"Hmax", 1200}, {"Accessories", "NEW=2\r\n"}});
            addRow(db, "Kit_types", {{"Kit_name", "K2"}, {"Lmax", 900}, {"Hmax", 900}, {"Accessories", "K2=1\r\n"}});
            addRow(db, "groups", {{"Id", "PG1"}, {"comment", "new group"}});
            addRow(db, "ColorType", {{"Id", "CT"}});
            addRow(db, "Colors", {{"id", "C1"}, {"name", "white"}});
        });
    }
    void TearDown() override { vx::db::failNthWrite(0); }

    std::unique_ptr<CatalogTableImport> importer(const QStringList& ticked)
    {
        auto imp = std::make_unique<CatalogTableImport>(context());
        for (const QString& c : ticked)
            imp->checks.insert(c, 1);
        imp->versionTest = [this](const QString& path) {
            tested << path;
            auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
            return db->scalar("SELECT Value FROM propertis WHERE id = 1").toString();
        };
        return imp;
    }
    QString conv(int n) const { return vx::common::LangText(state, "Conv", n); }
    QString closing() const { return conv(97) + "\r\n" + conv(98); }
    QString cell(const QString& kit) const
    {
        auto db = vx::db::Database::open(catalogue, vx::db::Database::OpenMode::ReadOnly);
        QStringList lines;
        auto rs = db->openRecordset("SELECT Lmax, Accessories FROM Kit_types WHERE Kit_name = ? ORDER BY Lmax",
                                    vx::db::RecordsetType::Snapshot, {kit});
        for (; !rs->eof(); rs->moveNext())
            lines << rs->value(0).toString() + u':' + rs->value(1).toString().trimmed();
        return lines.join(u' ');
    }
};

TEST_F(CatalogTableImportTest, GroupsAddAndOverwriteAsUpdateExistingSays)
{
    struct Case {
        const char* name;
        QStringList ticked;
        const char* handle;     // A1's name afterwards
        int accessories;        // rows of Accessories afterwards
        const char* kitComment; // K1's comment afterwards
        const char* k1Cells;    // K1's cells afterwards
        const char* k2Cells;    // K2's cells afterwards
        const char* group;      // PG1's comment afterwards
        int colors;
    };
    const QList<Case> cases = {
        {"nothing ticked", {}, "old handle", 1, "old kit", "100:OLD=1", "50:ORPHAN=1", "old group", 0},
        {"accessories, no update", {"Check16"}, "old handle", 2, "old kit", "100:OLD=1", "50:ORPHAN=1", "old group", 0},
        {"accessories, update", {"Check16", "Update_Exist"}, "new handle", 2, "old kit", "100:OLD=1", "50:ORPHAN=1",
         "old group", 0},
        // A kit left as it stands keeps its cells; an added kit takes the source's in place of any of its name.
        {"assembly, no update", {"Check17"}, "old handle", 1, "old kit", "100:OLD=1", "900:K2=1", "old group", 0},
        {"assembly, update", {"Check17", "Update_Exist"}, "old handle", 1, "new kit", "800:NEW=2", "900:K2=1",
         "old group", 0},
        {"groups, update", {"Check32", "Update_Exist"}, "old handle", 1, "old kit", "100:OLD=1", "50:ORPHAN=1",
         "new group", 0},
        {"colour types bring their colours", {"Check33"}, "old handle", 1, "old kit", "100:OLD=1", "50:ORPHAN=1",
         "old group", 1},
        {"a greyed box is not ticked", {}, "old handle", 1, "old kit", "100:OLD=1", "50:ORPHAN=1", "old group", 0},
    };
    const QString pristineCopy = folder.filePath("pristine.mdb");
    ASSERT_TRUE(QFile::copy(catalogue, pristineCopy));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(catalogue);
        ASSERT_TRUE(QFile::copy(pristineCopy, catalogue));
        dialogs.calls.clear();
        auto imp = importer(c.ticked);
        if (QByteArray(c.name).startsWith("a greyed"))
            imp->checks.insert("Check16", 2);
        EXPECT_EQ(imp->importFrom(source), Result::Imported);
        EXPECT_EQ(messages(), QStringList{closing()});
        EXPECT_EQ(scalar(catalogue, "SELECT Name FROM Accessories WHERE Id = 'A1'").toString(), c.handle);
        EXPECT_EQ(count(catalogue, "Accessories"), c.accessories);
        EXPECT_EQ(scalar(catalogue, "SELECT comment FROM Kits WHERE Kit_Name = 'K1'").toString(), c.kitComment);
        EXPECT_EQ(cell("K1"), c.k1Cells);
        EXPECT_EQ(cell("K2"), c.k2Cells);
        EXPECT_EQ(scalar(catalogue, "SELECT comment FROM groups WHERE Id = 'PG1'").toString(), c.group);
        EXPECT_EQ(count(catalogue, "Colors"), c.colors);
    }
}

// The refusals: nothing changes in the catalogue, and the catalogue itself is
// never handed to the version test (which may convert a file in place).
TEST_F(CatalogTableImportTest, RefusedSourcesLeaveTheCatalogue)
{
    QDir().mkpath(folder.filePath("links"));
    ASSERT_TRUE(QFile::link(catalogue, folder.filePath("links/other name.mdb")));
    makeDb(folder.filePath("current.mdb"), DbKind::Catalog, 17, "Vexlanv17", "17");
    makeDb(folder.filePath("older.mdb"), DbKind::Catalog, 17, "Vexlanv7", "7");
    struct Case {
        const char* name;
        QString path;
        bool tested;  // the version test ran
        QStringList shown;
    };
    const QString own = vx::common::LangText(state, "CatalogTableImport", 1);
    const QList<Case> cases = {
        {"the catalogue itself", catalogue, false, {own + " " + catalogue}},
        {"the catalogue by another name", folder.filePath("links/../links/other name.mdb"), false,
         {own + " " + folder.filePath("links/../links/other name.mdb")}},
        {"a current catalogue", folder.filePath("current.mdb"), true, {conv(96), closing()}},
        {"an older marker", folder.filePath("older.mdb"), true, {conv(96), closing()}},
    };
    const QString before = contents(catalogue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.calls.clear();
        tested.clear();
        auto imp = importer({"Check15", "Check16", "Check17", "Update_Exist"});
        EXPECT_EQ(imp->importFrom(c.path), Result::Refused);
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(!tested.isEmpty(), c.tested);
        EXPECT_EQ(contents(catalogue), before);
    }
    EXPECT_FALSE(own.isEmpty());
    EXPECT_FALSE(conv(96).isEmpty());
}

// The file dialog: a name without a file asks again, a cancel shows nothing.
TEST_F(CatalogTableImportTest, FileChoiceCancelAndMissingFile)
{
    auto imp = importer({"Check16"});
    dialogs.queueText(folder.filePath("no such file.mdb"));
    dialogs.queueMsgBox(vx::ui::vbOK);
    dialogs.queueText(source);
    EXPECT_EQ(imp->Command2_Click(), Result::Imported);
    EXPECT_EQ(messages(), (QStringList{vx::common::LangText(state, "CatalogTableImport", 2), closing()}));
    EXPECT_EQ(tested, QStringList{source});
    ASSERT_GE(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls.first().prompt, conv(94));

    dialogs.calls.clear();
    EXPECT_EQ(imp->Command2_Click(), Result::Cancelled);  // no answer queued: the dialog is cancelled
    EXPECT_TRUE(messages().isEmpty());
}

// The catalogue's own rows imported back over it, every group with "Update
// existing": nothing changes, not even the stored order of a kit's cells.
TEST_F(CatalogTableImportTest, ImportingTheSameRowsChangesNothing)
{
    const QString twin = folder.filePath("twin.mdb");
    ASSERT_TRUE(QFile::copy(catalogue, twin));
    {
        auto db = vx::db::Database::open(twin);
        db->execute("UPDATE propertis SET Value = 'Vexlanv11' WHERE id = 1");
    }
    const QString before = contents(catalogue);
    QStringList all;
    for (const auto& g : CatalogTableImport::groups())
        all << QString::fromLatin1(g.control);
    all << "Update_Exist";
    auto imp = importer(all);
    ASSERT_EQ(imp->importFrom(twin), Result::Imported);
    EXPECT_EQ(imp->overwritten(), 0);  // no row counted as changed
    EXPECT_EQ(imp->added(), 0);
    EXPECT_EQ(contents(catalogue).toStdString(), before.toStdString());
}

// Rows travel by column name: a source whose Accessories columns stand in
// another order still fills the right fields.
TEST_F(CatalogTableImportTest, ColumnsTravelByName)
{
    {
        auto db = vx::db::Database::open(source);
        auto tx = db->transaction();
        vx::db::TableDef def = db->tableDef("Accessories");
        std::reverse(def.fields.begin(), def.fields.end());
        db->dropTable("Accessories");
        db->createTable(def);
        addRow(*db, "Accessories", {{"Id", "A9"}, {"Name", "latch"}, {"Price", 4.25}});
        tx.commit();
    }
    auto imp = importer({"Check16"});
    ASSERT_EQ(imp->importFrom(source), Result::Imported);
    EXPECT_EQ(scalar(catalogue, "SELECT Name FROM Accessories WHERE Id = 'A9'").toString(), "latch");
    EXPECT_EQ(scalar(catalogue, "SELECT Price FROM Accessories WHERE Id = 'A9'").toDouble(), 4.25);
}

// A failure at any write, or a table the source lacks in a later group,
// leaves the catalogue as it was (earlier groups included), with text 99.
TEST_F(CatalogTableImportTest, AFailureAtAnyStepWritesNothing)
{
    const QStringList all = {"Check15", "Check16", "Check17", "Check18", "Check27", "Check32", "Check33",
                             "Check1ppd", "CheckMosq", "CheckBlinds", "Update_Exist"};
    const QString pristineCopy = folder.filePath("pristine.mdb");
    ASSERT_TRUE(QFile::copy(catalogue, pristineCopy));
    const QString before = contents(catalogue);
    vx::db::failNthWrite(1000000);
    ASSERT_EQ(importer(all)->importFrom(source), Result::Imported);
    const int64_t writes = vx::db::writesCounted();
    vx::db::failNthWrite(0);
    ASSERT_GE(writes, 10);
    for (int64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        QFile::remove(catalogue);
        ASSERT_TRUE(QFile::copy(pristineCopy, catalogue));
        dialogs.calls.clear();
        auto imp = importer(all);
        vx::db::failNthWrite(n);
        EXPECT_EQ(imp->importFrom(source), Result::Failed);
        vx::db::failNthWrite(0);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().startsWith(conv(99)));
        EXPECT_GT(messages().first().size(), conv(99).size());
        EXPECT_EQ(contents(catalogue), before);
    }

    // The source lacks the last group's table: the groups before it are not kept either.
    QFile::remove(catalogue);
    ASSERT_TRUE(QFile::copy(pristineCopy, catalogue));
    {
        auto db = vx::db::Database::open(source);
        db->dropTable("Blinds");
    }
    dialogs.calls.clear();
    EXPECT_EQ(importer(all)->importFrom(source), Result::Failed);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("Blinds")) << messages().first().toStdString();
    EXPECT_EQ(contents(catalogue), before);
}

// The window's hidden frame: its boxes in their texts, read by its button.
TEST_F(CatalogTableImportTest, TheHiddenFrameImportsWhatItsBoxesSay)
{
    setStatus("Vexlan DBase", catalogue);
    vx::admin::ConvModel model(context());
    vx::admin::Conv window(model);
    window.Form_Load();
    state.CatalogDbPath = catalogue;
    auto* frame = window.findChild<QGroupBox*>("Frame6");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisibleTo(&window));
    EXPECT_EQ(frame->title(), conv(118));
    auto* accessories = window.findChild<QCheckBox*>("Check16");
    auto* update = window.findChild<QCheckBox*>("Update_Exist");
    ASSERT_TRUE(accessories && update);
    EXPECT_EQ(accessories->text(), conv(19));
    EXPECT_EQ(update->text(), conv(70));
    EXPECT_EQ(window.findChild<QPushButton*>("Command2")->text(), conv(15));
    accessories->setChecked(true);
    update->setChecked(true);
    dialogs.calls.clear();
    dialogs.queueText(source);
    EXPECT_TRUE(window.runCommand("Command2"));
    EXPECT_EQ(messages(), QStringList{closing()});
    EXPECT_EQ(scalar(catalogue, "SELECT Name FROM Accessories WHERE Id = 'A1'").toString(), "new handle");
    EXPECT_EQ(count(catalogue, "Kits"), 1);  // Assembly was not ticked
    window.close();
}

// The window's import asks the version test about an older catalogue: a No
// converts nothing and imports nothing.
TEST_F(CatalogTableImportTest, AnOlderCatalogueDeclinedAtTheVersionTestIsLeftAsItWas)
{
    const QString older = folder.filePath("older.mdb");
    makeDb(older, DbKind::Catalog, 17, "Vexlanv7", "7", [](auto& db) {
        addRow(db, "Accessories", {{"Id", "A9"}, {"Name", "older handle"}});
    });
    setStatus("Vexlan DBase", catalogue);
    vx::admin::ConvModel model(context());
    vx::admin::Conv window(model);
    window.Form_Load();
    state.CatalogDbPath = catalogue;
    window.findChild<QCheckBox*>("Check16")->setChecked(true);
    const QString catalogueBefore = contents(catalogue);
    const QString olderBefore = contents(older);
    dialogs.calls.clear();
    dialogs.queueText(older);
    dialogs.queueMsgBox(vx::ui::vbNo);
    EXPECT_TRUE(window.runCommand("Command2"));
    // The question came, then the refusal of a file of another version.
    bool asked = false;
    for (const auto& c : dialogs.calls)
        asked = asked || (c.kind == QLatin1String("msgBox") && (c.buttons & vx::ui::vbYesNo) == vx::ui::vbYesNo);
    EXPECT_TRUE(asked);
    EXPECT_EQ(messages().mid(messages().size() - 2), (QStringList{conv(96), closing()}));
    EXPECT_EQ(contents(older), olderBefore);
    EXPECT_EQ(contents(catalogue), catalogueBefore);
    EXPECT_FALSE(scalar(catalogue, "SELECT Name FROM Accessories WHERE Id = 'A9'").isValid());
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    window.close();
}

}  // namespace tableimporttest
