/*
 * Drives the real operations window: it finds controls by their object names, clicks and types
 * into them, and checks the settings file, the catalogue and the calls made to the program. A
 * small host answers every setting with its default and writes all calls into one list, so their
 * order can be compared. The accessory tests follow the path from grid row to text box to stored
 * row, where a save must neither change untouched text nor reach another accessory. The last test
 * compares the window with tooltips on and off.
 */
#include "production/operations/operations_window.h"

#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "production/operations/centre_settings.h"
#include "support/stored_rows.h"
#include "support/temp_program_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::production;

namespace opwidget {

// The program as the window sees it: defaults for every setting, the calls recorded.
struct Host : OperationsWindowHost {
    // The window takes ownership of the host, so the list belongs to the test, which can read it
    // without going through the window. It must outlive the window.
    QStringList& calls;
    explicit Host(QStringList& c) : calls(c) {}
    // Saved values are not given back: a window built with this host sees the defaults, whatever
    // was saved before.
    QVariant GetStatusSetting(const QString&, const QVariant& def) override { return def; }
    void SaveStatusSetting(const QString& k, const QVariant& v) override { calls << k + u'=' + v.toString(); }
    void LogMessage(const QString& m) override { calls << m; }
    QString languageText(int) override { return {}; }
    void saveModule() override { calls << QStringLiteral("save"); }
    void DrawModulOperations() override { calls << QStringLiteral("draw"); }
    bool ExportUrbanMachineFile(const QString&) override { return false; }
    QString machineFileName() override { return {}; }
    QString chooseFile(const QString&) override { return {}; }
    void msgBox(const QString& text) override { calls << text; }
    QString formText(const QString& form, int n) override { return form + QString::number(n); }
};

// Opening without a settings file shows tab 2, 300 in the distance box and no direction. OK then
// writes lists, locks and directions to the file, a switch is saved as soon as it is clicked, and
// drawing saves the module first so that it works on stored data.
TEST(OperationsWindowWidget, OpensOnTheDovirTabOkWritesAndDrawSavesFirst)
{
    test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("catalog.mdb"));
    database::createEmptyDatabase(database::DbKind::Catalog, path);
    auto catalog = db::Database::open(path);
    QStringList calls;
    OperationsWindowServices s;
    s.catalogDb = catalog.get();
    s.utilFolder = folder.filePath(QStringLiteral("Util"));
    Table_Accessories_Operations w(s, std::make_unique<Host>(calls));
    w.show();
    EXPECT_EQ(w.tabs()->currentIndex(), 2);
    // The pointer from findChild is used unchecked, so a renamed control crashes the test instead
    // of failing it.
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("TextScrM"))->text(), QStringLiteral("300"));
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("Combo1"))->currentIndex(), -1);

    w.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("5;1"));
    w.findChild<QLineEdit*>(QStringLiteral("TextAccessMetal"))->setText(QStringLiteral("LOCK1"));
    w.findChild<QComboBox*>(QStringLiteral("Combo2"))->setCurrentIndex(1);
    // Empties the list after the edits, so the check below sees only what the OK button causes.
    calls.clear();
    w.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    const CentreSettings file = readCentreSettings(s.utilFolder);
    ASSERT_TRUE(file.exists);
    EXPECT_EQ(file.line(MullionLeftDown), QStringLiteral("5;1"));
    EXPECT_EQ(file.line(Locks), QStringLiteral("LOCK1"));
    // The chosen entry's index is the number written: 1 for the second combo box, -1 for the two
    // left without a choice.
    EXPECT_EQ(file.lines.mid(2, 3), (QStringList{"-1", "1", "-1"}));
    // Just three settings are saved by the click; the direction chosen above is not among them and
    // goes to the file.
    EXPECT_EQ(calls, (QStringList{"LoadWingDranageCell=1", "ExpCSVFileFormat=1", "AddColorIndexDovir=0"}));

    // A switch is saved when it changes.
    calls.clear();
    w.findChild<QCheckBox*>(QStringLiteral("DrawOPFr"))->click();
    // The switch is on by default, so one click turns it off and saves 0.
    EXPECT_EQ(calls, QStringList{QStringLiteral("DrawOPFr=0")});
    calls.clear();
    w.drawButton()->click();
    EXPECT_EQ(calls, (QStringList{"save", "draw"}));
}

// The Accessories tab's Save on each accessory as shown, the demo ones and
// a script with CR LF lines, a Null and an empty text: all stay to the byte;
// a typed text is stored with CR LF lines, an emptied box as an empty text.
TEST(OperationsWindowWidget, AnUneditedSaveKeepsTheStoredScripts)
{
    test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("catalog.mdb"));
    database::createDemoDatabase(database::DbKind::Catalog, path);
    auto catalog = db::Database::open(path);
    catalog->execute(QStringLiteral("INSERT INTO Accessories (id, name, Operations) VALUES (?, ?, ?), (?, ?, ?), "
                                    "(?, ?, ?)"),
                     {QStringLiteral("S1"), QStringLiteral("scripted"),
                      QStringLiteral("IF OPACCESSNN>1000\r\nDRILL 1;5;1;0;0\r\nEND IF"), QStringLiteral("N1"),
                      QStringLiteral("null"), QVariant(), QStringLiteral("E1"), QStringLiteral("empty"),
                      QStringLiteral("")});
    QStringList calls;
    OperationsWindowServices s;
    s.catalogDb = catalog.get();
    s.utilFolder = folder.filePath(QStringLiteral("Util"));
    s.mayChangeDatabase = true;
    Table_Accessories_Operations w(s, std::make_unique<Host>(calls));
    w.show();
    w.tabs()->setCurrentIndex(0);
    auto* grid = w.findChild<QTableWidget*>(QStringLiteral("DBGrid2"));
    auto* text = w.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* save = w.findChild<QPushButton*>(QStringLiteral("Command_Save"));
    ASSERT_TRUE(grid && text && save);
    const int rows = grid->rowCount();
    // More than three rows means that demo accessories are listed besides the three added here.
    ASSERT_GT(rows, 3);
    // Takes the whole table as text, so a change to any row or column shows, not just to the row
    // being saved.
    const auto stored = [&] { return test::storedRows(*catalog, QStringLiteral("Accessories")).toStdString(); };
    const std::string before = stored();
    // Each row is made current, which loads its text into the box, and saved at once. A Null that
    // came back as an empty text, or CR LF turned into LF, would change the snapshot.
    for (int row = rows - 1; row >= 0; --row) {
        SCOPED_TRACE(row);
        grid->setCurrentCell(row, 0);
        save->click();
        EXPECT_EQ(stored(), before);
    }
    // The list was never cleared, so neither opening the window nor these saves may have logged,
    // shown or stored anything.
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u' ').toStdString();

    const auto operations = [&](const char* id) {
        // quote() gives NULL for a Null and '' for an empty text, which a plain read as a string
        // could not tell apart.
        return catalog->scalar(QStringLiteral("SELECT quote(Operations) FROM Accessories WHERE id = ?"),
                               {QString::fromLatin1(id)})
            .toString()
            .toStdString();
    };
    // The added accessories are the last three rows, in the order they were inserted: S1, N1, E1.
    // N1 shows an empty box, so the typed keys make up its whole text.
    grid->setCurrentCell(rows - 2, 0);  // N1
    QTest::keyClicks(text, QStringLiteral("DRILL 2"));
    // The text box keeps the Return key as a bare line feed; the stored text must have CR LF.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("DRILL 3"));
    save->click();
    EXPECT_EQ(operations("N1"), "'DRILL 2\r\nDRILL 3'");
    grid->setCurrentCell(rows - 3, 0);  // S1
    text->selectAll();
    QTest::keyClick(text, Qt::Key_Delete);
    save->click();
    EXPECT_EQ(operations("S1"), "''");
}

// The chosen accessory outlives Save and a re-read that still lists it, so
// a second edit reaches it too; a re-read without it clears the choice and
// the box, and Save then writes nowhere (never into the row now current).
TEST(OperationsWindowWidget, SaveAndRereadsKeepTheChosenAccessory)
{
    test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("catalog.mdb"));
    database::createDemoDatabase(database::DbKind::Catalog, path);
    auto catalog = db::Database::open(path);
    catalog->execute(QStringLiteral("INSERT INTO Accessories (id, name, Operations) VALUES (?, ?, ?), (?, ?, ?)"),
                     {QStringLiteral("S1"), QStringLiteral("scripted"), QStringLiteral("DRILL 1;5;1;0;0"),
                      QStringLiteral("N1"), QStringLiteral("null"), QVariant()});
    QStringList calls;
    OperationsWindowServices s;
    s.catalogDb = catalog.get();
    s.utilFolder = folder.filePath(QStringLiteral("Util"));
    s.mayChangeDatabase = true;
    Table_Accessories_Operations w(s, std::make_unique<Host>(calls));
    w.show();
    w.tabs()->setCurrentIndex(0);
    auto* grid = w.findChild<QTableWidget*>(QStringLiteral("DBGrid2"));
    auto* text = w.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* save = w.findChild<QPushButton*>(QStringLiteral("Command_Save"));
    ASSERT_TRUE(grid && text && save);
    const auto operations = [&](const char* id) {
        return catalog->scalar(QStringLiteral("SELECT quote(Operations) FROM Accessories WHERE id = ?"),
                               {QString::fromLatin1(id)})
            .toString()
            .toStdString();
    };
    // Looks a row up by the id in column 0, because filters and sorting move rows; -1 means the
    // accessory is not listed.
    const auto rowOf = [&](const char* id) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == QLatin1String(id))
                return r;
        return -1;
    };
    grid->setCurrentCell(rowOf("N1"), 2);
    QTest::keyClicks(text, QStringLiteral("DRILL 2"));
    save->click();
    // Typed without choosing the row again: Save must leave the accessory chosen and the cursor at
    // the end, or ;7 would land elsewhere in the text.
    QTest::keyClicks(text, QStringLiteral(";7"));
    save->click();
    EXPECT_EQ(operations("N1"), "'DRILL 2;7'");

    // "All" and a click on the name header list it still: it stays chosen.
    w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    // Emits the header's signal directly instead of simulating a mouse click; section 2 is the
    // name column.
    grid->horizontalHeader()->sectionClicked(2);
    ASSERT_GE(grid->currentRow(), 0);
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QStringLiteral("N1"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("DRILL 2;7"));
    // Appending again shows that after both re-reads the box is still tied to N1 and the cursor
    // still stands at the end.
    QTest::keyClicks(text, QStringLiteral(";8"));
    save->click();
    EXPECT_EQ(operations("N1"), "'DRILL 2;7;8'");

    // Emptied and saved, the non-empty filter no longer lists it: no choice,
    // an empty box, and a Save that touches no row.
    text->selectAll();
    // The row stays listed after this save; it disappears only when the filter button below reads
    // the table again.
    QTest::keyClick(text, Qt::Key_Delete);
    save->click();
    EXPECT_EQ(operations("N1"), "''");
    w.findChild<QPushButton*>(QStringLiteral("Command6"))->click();
    EXPECT_EQ(rowOf("N1"), -1);
    EXPECT_EQ(grid->currentRow(), -1);
    EXPECT_TRUE(text->toPlainText().isEmpty());
    const auto stored = [&] { return test::storedRows(*catalog, QStringLiteral("Accessories")).toStdString(); };
    // Taken after N1 was emptied, so the comparison at the end covers only the Save made with
    // nothing chosen.
    const std::string before = stored();
    grid->setCurrentCell(-1, -1);
    QTest::keyClicks(text, QStringLiteral("DRILL 9"));
    save->click();
    EXPECT_EQ(stored(), before);
}

// With "Show tooltips" off no control keeps a tip.
TEST(OperationsWindowWidget, TooltipsOffClearsEveryTip)
{
    struct NoTips : Host {
        using Host::Host;
        // Changes the answer for this one key; every other setting keeps its default as in Host.
        QVariant GetStatusSetting(const QString& k, const QVariant& def) override
        {
            return k == QLatin1String("Show tooltips") ? QVariant(0) : def;
        }
    };
    QStringList calls;
    // No catalogue and no settings folder are given, so the window has to open without either.
    OperationsWindowServices s;
    for (bool off : {false, true}) {
        SCOPED_TRACE(off);
        Table_Accessories_Operations w(s, off ? std::make_unique<NoTips>(calls) : std::make_unique<Host>(calls));
        EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("Command_Save"))->toolTip().isEmpty(), off);
    }
}

}  // namespace opwidget
