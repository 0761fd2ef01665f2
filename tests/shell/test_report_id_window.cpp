// Catalog › Change ID in reports in the running workstation: its workbook
// buttons driven with the mouse, and what the window shows afterwards.

#include "workstation_fixture.h"

#include "platform/db/database.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_io.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace vx::shell::test {
namespace {

class ReportIdWindow : public WorkstationFixture {
protected:
    QWidget* open()
    {
        choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnu_catalogue_changeID")});
        return program->childWindow(QStringLiteral("ChangeID"));
    }
    static void press(QWidget* w, const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        click(b);
    }
    static QString file(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name;
        f.write(bytes);
        return path;
    }
    // A workbook in the export's layout with one data row.
    static QString workbook(const QTemporaryDir& dir, const QString& id, const QString& substitute)
    {
        office::Workbook book;
        office::Sheet& s = book.appendSheet(QStringLiteral("Sheet1"));
        const QStringList header{QStringLiteral("ID"), QStringLiteral("substitution_id"), QStringLiteral("substitution_name")};
        for (int c = 0; c < header.size(); ++c)
            s.setValue(0, c, header[c]);
        s.setValue(1, 0, id);
        s.setValue(1, 1, substitute);
        const QString path = dir.filePath(id + QStringLiteral(".xlsx"));
        office::saveWorkbook(book, path);
        return path;
    }
};

// A report id typed and not yet saved stays in its box, on its row, when a
// button lists the rows again; one the import stored shows when nothing
// was typed.
TEST_F(ReportIdWindow, TheButtonsThatListTheRowsAgainKeepWhatIsTyped)
{
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    auto* id = w->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* report = w->findChild<QLineEdit*>(QStringLiteral("Text2"));
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(id && report && grid);
    ASSERT_EQ(id->text(), QStringLiteral("VF7001"));
    QTemporaryDir dir;
    const QString otherRow = workbook(dir, QStringLiteral("VW7101"), QStringLiteral("71-01"));
    const QString shownRow = workbook(dir, QStringLiteral("VF7001"), QStringLiteral("70-1273"));
    const struct {
        const char* button;
        const char* typed;     // "70-1001" is the stored one: no edit
        QString file;          // the import's answer
        const char* shown;     // what the box holds afterwards
    } cases[] = {
        {"CommandChangeNumbersExport", "70-1001b", {}, "70-1001b"},
        {"Command_new", "70-1001c", {}, "70-1001c"},
        {"Command2", "70-1001d", {}, "70-1001d"},
        {"CommandChangeNumbersImport", "70-1001e", otherRow, "70-1001e"},
        {"CommandChangeNumbersImport", "70-1001", shownRow, "70-1273"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        type(report, QLatin1String(c.typed));
        if (!c.file.isEmpty())
            dialogs.queueText(c.file);
        press(w, c.button);
        EXPECT_EQ(id->text(), QStringLiteral("VF7001"));
        EXPECT_EQ(report->text(), QLatin1String(c.shown));
        ASSERT_GE(grid->currentRow(), 0);
        EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QStringLiteral("VF7001"));
    }
    EXPECT_EQ(program->state().CatalogDb->scalar(QStringLiteral("SELECT substitution_id FROM substitution_id WHERE id = 'VW7101'")),
              QStringLiteral("71-01"));
}

// Import and Import prices show the hourglass while they read the chosen
// workbook, the import's notice included, and the pointer is back after.
TEST_F(ReportIdWindow, ImportShowsTheHourglassWhileItReads)
{
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    QTemporaryDir dir;
    QStringList pointers;  // the pointer as each line was logged
    QObject::connect(&program->log().debugForm(), &common::DebugFormModel::lineAdded, w, [&pointers](const QString& line) {
        const QCursor* c = QApplication::overrideCursor();
        pointers << (c && c->shape() == Qt::WaitCursor ? QStringLiteral("wait ") : QStringLiteral("arrow ")) + line;
    });
    dialogs.queueText(workbook(dir, QStringLiteral("VF7001"), QStringLiteral("70-1273")));
    press(w, "CommandChangeNumbersImport");
    ASSERT_EQ(pointers.size(), 1);
    EXPECT_TRUE(pointers.first().startsWith(QStringLiteral("wait Notice"))) << pointers.first().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Cancelled, refused: the pointer stays as it was.
    dialogs.queueCancel();
    press(w, "CommandChangeNumbersImport");
    dialogs.queueText(file(dir, "notes.xlsx", "VW7101;71-02\r\n"));
    press(w, "CommandChangeNumbersImport");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Import prices: the row of an id the catalogue lacks is told while it reads.
    pointers.clear();
    dialogs.queueText(file(dir, "prices.csv", "ID;Price\r\nNO-SUCH-ID;12,7\r\n"));
    press(w, "CommandImportPrices");
    ASSERT_EQ(pointers.size(), 1);
    EXPECT_TRUE(pointers.first().startsWith(QStringLiteral("wait "))) << pointers.first().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace vx::shell::test
