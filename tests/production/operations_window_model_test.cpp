/*
 * Runs the model behind the operations window without any widgets, against a real catalogue and a
 * settings file in a temporary folder. A recording host stands in for the program: it keeps the
 * settings and notes saves, log messages and calls in separate lists. Most tests write a settings
 * file, call load(), look at the model's fields, and then call ok() and read the file back. The
 * rest cover swapping the mullion lists, a write that fails, and reading and changing the
 * operations of accessories.
 */
#include "production/operations/operations_window_model.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "production/operations/centre_settings.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::production;

namespace opwindow {

// The program as the window sees it: settings in a table, the log and the
// saves recorded.
struct RecordingHost : OperationsWindowHost {
    QHash<QString, QVariant> settings;
    QStringList saved;   // "key=value" in the order saved
    QStringList logged;
    QStringList calls;   // save, draw
    // A first read stores the default in settings but adds nothing to saved, so saved shows
    // explicit saves alone.
    QVariant GetStatusSetting(const QString& k, const QVariant& def) override
    {
        if (!settings.contains(k))
            settings.insert(k, def);
        return settings.value(k);
    }
    void SaveStatusSetting(const QString& k, const QVariant& v) override
    {
        settings.insert(k, v);
        saved << k + u'=' + v.toString();
    }
    void LogMessage(const QString& m) override { logged << m; }
    QString languageText(int n) override { return QStringLiteral("text %1").arg(n); }
    void saveModule() override { calls << QStringLiteral("save"); }
    void DrawModulOperations() override { calls << QStringLiteral("draw"); }
    bool ExportUrbanMachineFile(const QString&) override { return false; }
    QString machineFileName() override { return QStringLiteral("7-3"); }
    QString chooseFile(const QString&) override { return {}; }
    void msgBox(const QString& text) override { calls << text; }
    QString formText(const QString& form, int n) override { return form + QString::number(n); }
};

struct WindowFixture {
    test::TempProgramFolder folder;
    std::unique_ptr<db::Database> catalog;
    RecordingHost host;
    // These three are references into host, which must be declared above them; a test that changes
    // settings changes what the model reads.
    QHash<QString, QVariant>& settings = host.settings;
    QStringList& saved = host.saved;
    QStringList& logged = host.logged;
    OperationsWindowServices s;

    WindowFixture()
    {
        const QString path = folder.filePath(QStringLiteral("catalog.mdb"));
        database::createEmptyDatabase(database::DbKind::Catalog, path);
        catalog = db::Database::open(path);
        s.catalogDb = catalog.get();
        s.utilFolder = folder.filePath(QStringLiteral("Util"));
        s.host = &host;
    }
    void file(const QByteArray& bytes)
    {
        QDir().mkpath(s.utilFolder);
        // The path comes from the production function, so the test writes exactly where the model
        // reads.
        QFile f(centreSettingsPath(s.utilFolder));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QStringList fileLines() { return readCentreSettings(s.utilFolder).lines; }
};

// A missing file is no error: the controls fall back to defaults and nothing is logged, unlike a
// file that exists but is too short. Saving then writes the defaults out, with -1 kept as the mark
// for no direction chosen.
TEST(OperationsWindow, NoFileThenOkWritesNoChoice)
{
    WindowFixture f;
    OperationsWindowModel m(f.s);
    m.load();
    // Joined, the two lists are empty only if each of them is.
    EXPECT_EQ(m.mullionLeftDown + m.mullionRightUp, QString());
    EXPECT_EQ(QList<int>({m.frameDirection, m.hBeamDirection, m.vBeamDirection}), QList<int>({-1, -1, -1}));
    EXPECT_FALSE(m.screwFrames || m.screwWings || m.screwMullions);
    for (const QString& box : {m.screwMullionsMm, m.screwWingsMm, m.screwFramesMm, m.screwColorMullionsMm,
                               m.screwColorWingsMm, m.screwColorFramesMm})
        EXPECT_EQ(box, QStringLiteral("300"));
    ASSERT_TRUE(m.ok());
    const QStringList lines = f.fileLines();
    EXPECT_EQ(lines.mid(2, 3), (QStringList{"-1", "-1", "-1"}));
    EXPECT_EQ(lines.mid(5, 3), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(lines[13], QStringLiteral("1"));
    // Only the last three entries are compared, so saves made earlier do not matter here.
    EXPECT_EQ(f.saved.mid(f.saved.size() - 3),
              (QStringList{"LoadWingDranageCell=1", "ExpCSVFileFormat=1", "AddColorIndexDovir=0"}));
    EXPECT_TRUE(f.logged.isEmpty());
}

// Loading copies real choices from the file into the settings. Direction 0 counts as a choice and
// is saved, while -1 is not; a screwing switch is saved when it is 1, and the 0 for wings leaves
// no entry.
TEST(OperationsWindow, LoadFillsTheControlsAndSavesTheChoices)
{
    WindowFixture f;
    // Put straight into the table, past SaveStatusSetting, so it does not show up in saved.
    f.settings.insert(QStringLiteral("AddColorIndexDovir"), 1);
    f.file("5;1|6;1\r\n7;1|8;1\r\n-1\r\n0\r\n1\r\n1\r\n0\r\n1\r\n0\r\n\r\nabc\r\nL1|L2\r\n12|40\r\n0\r\n250\r\n,0\r\n320\r\n\r\n");
    OperationsWindowModel m(f.s);
    m.load();
    EXPECT_EQ(m.mullionLeftDown, QStringLiteral("5;1|6;1"));
    EXPECT_EQ(m.mullionRightUp, QStringLiteral("7;1|8;1"));
    EXPECT_EQ(QList<int>({m.frameDirection, m.hBeamDirection, m.vBeamDirection}), QList<int>({-1, 0, 1}));
    EXPECT_TRUE(m.screwFrames);
    EXPECT_FALSE(m.screwWings);
    EXPECT_TRUE(m.screwMullions);
    EXPECT_EQ(QStringList({m.screwMullionsMm, m.screwWingsMm, m.screwFramesMm}), QStringList({"300", "300", "300"}));
    EXPECT_EQ(QStringList({m.screwColorMullionsMm, m.screwColorWingsMm, m.screwColorFramesMm}),
              QStringList({"250", "300", "320"}));
    EXPECT_EQ(m.locks, QStringLiteral("L1|L2"));
    EXPECT_FALSE(m.loadWingDrainage);  // line 14 overrides the setting
    EXPECT_TRUE(m.addColorIndex);
    EXPECT_EQ(f.saved, (QStringList{"HorizontalBeamDirection=0", "VerticalBeamDirection=1",
                                    "OperationScrewingFrame=1", "OperationScrewingBeam=1"}));
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(f.settings.value(QStringLiteral("AddColorIndexDovir")).toInt(), 1);
    EXPECT_EQ(f.fileLines()[10], QStringLiteral("300"));
    EXPECT_TRUE(f.logged.isEmpty());
}

// A direction has to be -1, 0 or 1. Here 2 and -3 are refused, each with a log line that names the
// file line and the value, and are shown as -1; the good value between them is kept.
TEST(OperationsWindow, BadDirectionShowsNoChoiceAndShortFilesAreTold)
{
    WindowFixture f;
    f.file("a\r\nb\r\n2\r\n1\r\n-3\r\n1\r\n");
    OperationsWindowModel m(f.s);
    m.load();
    EXPECT_EQ(QList<int>({m.frameDirection, m.hBeamDirection, m.vBeamDirection}), QList<int>({-1, 1, -1}));
    EXPECT_TRUE(m.screwFrames);  // the load went on
    // The short file is reported once and first, then the bad directions in the order of their
    // lines.
    ASSERT_EQ(f.logged.size(), 3) << f.logged.join(u'\n').toStdString();
    EXPECT_EQ(f.logged[0], QStringLiteral("Error  Table_Accessories_Operations  Form_Load  - the settings file has 6 lines of 17"));
    EXPECT_TRUE(f.logged[1].contains(QStringLiteral("line 3 of the settings file (2) is no direction")));
    EXPECT_TRUE(f.logged[2].contains(QStringLiteral("line 5 of the settings file (-3)")));
}

// A file that ends early sets nothing from the lines it lacks: the stored
// directions and screwing switches stay as the user chose them.
TEST(OperationsWindow, LinesAShortFileLacksChangeNoSetting)
{
    WindowFixture f;
    f.settings.insert(QStringLiteral("FrameDirection"), 1);
    f.settings.insert(QStringLiteral("HorizontalBeamDirection"), 1);
    f.settings.insert(QStringLiteral("VerticalBeamDirection"), 1);
    f.file("5;1|6;2\r\n7;1|8;2\r\n1\r\n");
    OperationsWindowModel m(f.s);
    m.load();
    EXPECT_EQ(m.mullionRightUp, QStringLiteral("7;1|8;2"));
    // Both beam directions show -1 because their lines are missing, although the stored settings
    // are still 1, as the checks below confirm.
    EXPECT_EQ(QList<int>({m.frameDirection, m.hBeamDirection, m.vBeamDirection}), QList<int>({1, -1, -1}));
    EXPECT_EQ(f.saved, QStringList{QStringLiteral("FrameDirection=1")});
    EXPECT_EQ(f.settings.value(QStringLiteral("HorizontalBeamDirection")).toInt(), 1);
    EXPECT_EQ(f.settings.value(QStringLiteral("VerticalBeamDirection")).toInt(), 1);
    EXPECT_TRUE(m.loadWingDrainage);  // the per-user setting, line 14 missing
    EXPECT_EQ(m.screwFramesMm, QStringLiteral("300"));
    ASSERT_EQ(f.logged.size(), 1);
    EXPECT_TRUE(f.logged[0].endsWith(QStringLiteral("the settings file has 3 lines of 17")));
}

// The swap goes into the file at once, without ok(), and a second swap restores the first order.
// When the write fails, ok() returns false and must not save the settings that normally follow it,
// or file and settings would drift apart.
TEST(OperationsWindow, SwapWritesAtOnceAndAFailedWriteSavesNothingAfter)
{
    WindowFixture f;
    OperationsWindowModel m(f.s);
    m.load();
    m.mullionLeftDown = QStringLiteral("A");
    m.mullionRightUp = QStringLiteral("B");
    ASSERT_TRUE(m.swapMullionLists());
    EXPECT_EQ(f.fileLines().mid(0, 2), (QStringList{"B", "A"}));
    ASSERT_TRUE(m.swapMullionLists());
    EXPECT_EQ(f.fileLines().mid(0, 2), (QStringList{"A", "B"}));

    // The folder is a file: the write fails, is logged, the settings after it wait.
    WindowFixture g;
    // A plain file takes the folder's name, so no folder can be made there and the settings file
    // cannot be written.
    g.s.utilFolder = g.folder.filePath(QStringLiteral("Blocked"));
    {
        QFile blocker(g.s.utilFolder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    OperationsWindowModel n(g.s);
    n.load();
    // Drops whatever load() saved, so that an entry found after ok() can only come from ok().
    g.saved.clear();
    EXPECT_FALSE(n.ok());
    EXPECT_TRUE(g.saved.isEmpty());
    ASSERT_EQ(g.logged.size(), 1);
    EXPECT_TRUE(g.logged[0].startsWith(QStringLiteral("Error  Table_Accessories_Operations  Command7_Click  - ")));
    // The machine files are not there yet: said so, not faked.
    EXPECT_FALSE(n.machineFile());
    EXPECT_EQ(g.logged.size(), 2);
    // The module is saved before the export is tried, and the failure goes to the log without a
    // message box.
    EXPECT_EQ(g.host.calls, QStringList{QStringLiteral("save")});
}

// The filters, the orders and the right to change the catalogue are checked on three accessories.
// Without the right, each attempt returns false and logs its own text, 30 for saving and 29 for a
// new record.
TEST(OperationsWindow, AccessoryOperationsTexts)
{
    WindowFixture f;
    // The ids are inserted out of order, so a sorted result cannot come from the table's own
    // order. A1 has Null operations and drops out of the filter for accessories with operations.
    f.catalog->execute(QStringLiteral(
        "INSERT INTO Accessories (id, name, [group], Operations) VALUES ('B2', 'a lock', 'G1', '1;5;1;OPAD;0;0'), "
        "('A1', 'z hinge', 'G2', NULL), ('C3', 'm keep', 'G1', '2;5;1;1;0;0')"));
    OperationsWindowModel m(f.s);
    using F = OperationsWindowModel::Filter;
    using O = OperationsWindowModel::Order;
    auto ids = [&](F filter, const QString& group, O order) {
        QStringList out;
        for (const auto& a : m.accessories(filter, group, order))
            out << a.id;
        return out;
    };
    EXPECT_EQ(m.groups(), (QStringList{"G1", "G2"}));
    EXPECT_EQ(ids(F::All, {}, O::ById), (QStringList{"A1", "B2", "C3"}));
    EXPECT_EQ(ids(F::Group, QStringLiteral("G1"), O::ById), (QStringList{"B2", "C3"}));
    EXPECT_EQ(ids(F::WithOperations, {}, O::ByName), (QStringList{"B2", "C3"}));
    const auto b2 = m.accessories(F::Group, QStringLiteral("G1"), O::ById).first();
    ASSERT_EQ(b2.columns.size(), 19);
    EXPECT_EQ(b2.columns[2], QStringLiteral("a lock"));
    EXPECT_EQ(b2.columns[16], QStringLiteral("G1"));
    // Without the right: text 30, nothing changed.
    EXPECT_FALSE(m.saveOperations(QStringLiteral("B2"), QString()));
    EXPECT_EQ(f.logged, QStringList{QStringLiteral("text 30")});
    EXPECT_FALSE(m.newRecord());
    EXPECT_EQ(f.logged.last(), QStringLiteral("text 29"));
    // The right is set before a second model is built. The first one is still used for listing; it
    // queries the catalogue again and so sees what the second has written.
    f.s.mayChangeDatabase = true;
    OperationsWindowModel allowed(f.s);
    ASSERT_TRUE(allowed.saveOperations(QStringLiteral("B2"), QString()));
    // An emptied text is stored as an empty string, not as Null, and the filter for accessories
    // with operations leaves out both.
    EXPECT_EQ(f.catalog->scalar(QStringLiteral("SELECT Operations IS NULL FROM Accessories WHERE id = 'B2'")).toInt(), 0);
    EXPECT_EQ(ids(F::WithOperations, {}, O::ByName), (QStringList{"C3"}));
    ASSERT_TRUE(allowed.saveOperations(QStringLiteral("C3"), QStringLiteral("3;5;1;1;0;0\r\n4;5;1;1;0;0")));
    // Only C3 has operations left, so first() is that row even without an order; its CR LF must
    // come back unchanged.
    EXPECT_EQ(allowed.accessories(F::WithOperations, {}, O::None).first().operations,
              QStringLiteral("3;5;1;1;0;0\r\n4;5;1;1;0;0"));
}

}  // namespace opwindow
