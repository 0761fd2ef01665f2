// Admin › Machine Operations in the running workstation: the Urban
// operations table moved through a workbook by the window's Settings tab.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "platform/db/recordset.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_io.h"
#include "production/operations/operations_window.h"
#include "production/operations/urban_workbook.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace vx::shell::test {
namespace {

class MachineOperationsWindow : public WorkstationFixture {
protected:
    production::Table_Accessories_Operations* open()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnu_Admin_MachineOperations"));
        settle();
        return child<production::Table_Accessories_Operations>("Table_Accessories_Operations");
    }
    // Three operations of the demo frame and sash profiles, at figures that
    // are not exact.
    void storeOperations()
    {
        const QStringList& fields = production::urbanFields();
        QStringList marks;
        for (int i = 0; i < fields.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO OperationsUrban (%1) VALUES (%2)")
                                   .arg(fields.join(u','), marks.join(u','));
        const struct {
            int id;
            const char* profile;
            double operation, x;
        } rows[] = {{1, "VF7001", 3, 611.5}, {2, "VF7001", 7, 1273.25}, {3, "VW7101", 2, 37.125}};
        for (const auto& r : rows) {
            QVariantList values;
            for (int c = 0; c < fields.size(); ++c)
                values << (production::urbanFieldIsText(c) ? QVariant(QStringLiteral("M%1").arg(c)) : QVariant(c * 1.5));
            values[0] = r.id;
            values[1] = QString::fromLatin1(r.profile);
            values[2] = r.operation;
            values[5] = r.x;
            program->state().CatalogDb->execute(insert, values);
        }
    }
    QStringList stored()
    {
        QStringList out;
        auto rs = program->state().CatalogDb->openRecordset(
            QStringLiteral("SELECT %1 FROM OperationsUrban ORDER BY rowid").arg(production::urbanFields().join(u',')),
            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int c = 0; c < rs->fieldCount(); ++c)
                cells << rs->value(c).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }
    QString headingOnly(const QString& name)
    {
        office::Workbook book;
        office::Sheet& s = book.appendSheet(QStringLiteral("Sheet1"));
        for (int c = 0; c < production::urbanFields().size(); ++c)
            s.setValue(0, c, production::urbanFields()[c]);
        const QString path = QDir(folder.path()).filePath(name);
        office::saveWorkbook(book, path);
        return path;
    }
};

// ImportUrban on what is no Urban operations workbook: a file of another
// kind is refused with the program's text for it, an empty, one-line or
// cut-short file with its own, and a heading with no rows says that it
// changed nothing. The table, which no window edits, keeps every row.
TEST_F(MachineOperationsWindow, ImportUrbanRefusesWhatIsNoOperationsWorkbookAndKeepsTheTable)
{
    auto& st = program->state();
    storeOperations();
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 3);
    production::Table_Accessories_Operations* w = open();
    ASSERT_NE(w, nullptr);
    w->tabs()->setCurrentIndex(1);
    settle();
    auto* import = w->findChild<QPushButton*>(QStringLiteral("Command9"));
    ASSERT_NE(import, nullptr);

    // An export of the table, cut short.
    click(w->findChild<QPushButton*>(QStringLiteral("Command8")));
    const QStringList exports =
        QDir(QDir(st.ProgramFolder).filePath(QStringLiteral("Reports"))).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    ASSERT_EQ(exports.size(), 1);
    QFile whole(QDir(QDir(st.ProgramFolder).filePath(QStringLiteral("Reports"))).filePath(exports[0]));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray exported = whole.readAll();

    const QString otherKind = common::LangText(st, QStringLiteral("Tests"), 29);
    const QString noRows = common::LangText(st, QStringLiteral("Table_Accessories_Operations"), 97);
    ASSERT_FALSE(otherKind.isEmpty());
    const QByteArray heading = production::urbanFields().join(u';').toUtf8();
    const struct {
        const char* name;
        QString path;
        QString box;     // the start of the box shown, or empty for a logged refusal
        const char* logged;
    } cases[] = {
        {"a supplier list", file(QStringLiteral("Maker.txt"), "[Kits]\r\nTT-1W;1;2\r\n"), otherKind, nullptr},
        {"a picture named .csv", file(QStringLiteral("photo.csv"), QByteArray::fromHex("89504E470D0A1A0A00000000")),
         otherKind, nullptr},
        {"a table of another kind", file(QStringLiteral("kits.csv"), "Kit_Name;Name\r\nTT-1W;Tilt-turn\r\n"), otherKind,
         nullptr},
        {"an empty text", file(QStringLiteral("empty.csv"), ""), QString(), "is empty"},
        {"one line, the heading", file(QStringLiteral("heading.csv"), heading + "\r\n"), noRows, nullptr},
        {"a heading with no rows", headingOnly(QStringLiteral("heading.xlsx")), noRows, nullptr},
        {"a text cut short", file(QStringLiteral("cut.csv"), heading + "\r\n4;\"VF70"), QString(), "is cut short"},
        {"an export cut short", file(QStringLiteral("cut.xlsx"), exported.left(exported.size() / 2)), QString(),
         "cut.xlsx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.calls.clear();
        const qsizetype lines = logged().size();
        dialogs.queueText(c.path);
        click(import);
        EXPECT_EQ(stored(), before);
        const QStringList boxes = messages();
        const QStringList told = loggedSince(lines);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
            EXPECT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
            EXPECT_TRUE(told.size() == 1 && told[0].contains(QLatin1String(c.logged))) << told.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(boxes.size(), 1) << told.join(u'\n').toStdString();
            const QString box = boxes.value(0);
            EXPECT_TRUE(box.startsWith(c.box) || box.endsWith(c.box)) << box.toStdString();
            EXPECT_TRUE(box.contains(QDir::toNativeSeparators(c.path))) << box.toStdString();
        }
    }
    // The export itself goes back unchanged, without a word.
    dialogs.calls.clear();
    dialogs.queueText(whole.fileName());
    click(import);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
    settle();
}

// The Accessories tab opens on every accessory with no group shown as
// chosen; choosing a group from its drop-down, the first one included,
// lists that group's accessories alone.
TEST_F(MachineOperationsWindow, TheGroupChooserShowsNoGroupUntilOneIsChosen)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    w->findChild<QTabWidget*>()->setCurrentIndex(0);
    settle();
    auto* groups = w->findChild<QComboBox*>(QStringLiteral("DBCombo1"));
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("DBGrid2"));
    ASSERT_TRUE(groups && grid);
    const int all = program->state().CatalogDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Accessories")).toInt();
    EXPECT_EQ(grid->rowCount(), all);
    EXPECT_EQ(groups->currentText(), QString());
    ASSERT_GE(groups->count(), 2);
    const QString first = groups->itemText(0);
    const int inFirst = program->state().CatalogDb
                            ->scalar(QStringLiteral("SELECT COUNT(*) FROM Accessories WHERE \"group\" = ?"), {first})
                            .toInt();
    ASSERT_LT(inFirst, all);
    // The drop-down opened and its first entry taken with the keyboard.
    groups->setFocus();
    QTest::keyClick(groups, Qt::Key_Down, Qt::AltModifier);
    settle();
    QAbstractItemView* popup = groups->view();
    ASSERT_TRUE(popup->isVisible());
    popup->setCurrentIndex(popup->model()->index(0, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    settle();
    EXPECT_EQ(groups->currentText(), first);
    EXPECT_EQ(grid->rowCount(), inFirst);
}

// The machining-centre settings file read when the window opens: a file of
// another kind is refused naming the file, and none of its bytes reaches a
// box or the directions kept per user; an empty, one-line or cut-short file
// is told and keeps the lines it holds.
TEST_F(MachineOperationsWindow, OpeningOverASettingsFileOfAnotherKindTakesNothingFromIt)
{
    const QString settings = QDir(program->state().utilFolder()).filePath(QStringLiteral("DovirCentSett.txt"));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* left;  // what the mullion boxes show
        const char* right;
        const char* told;
    } files[] = {
        {"picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "", "", "DovirCentSett.txt: no settings file: line 3 is no text"},
        {"empty", "", "", "", "0 lines of 17"},
        {"one line", "A;1|B;2\r\n", "A;1|B;2", "", "1 lines of 17"},
        {"cut short", "A;1|B;2\r\nC;3\r\n", "A;1|B;2", "C;3", "2 lines of 17"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        setSetting(QStringLiteral("FrameDirection"), QStringLiteral("1"));
        {
            QFile out(settings);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(f.bytes);
        }
        const qsizetype before = logged().size();
        auto* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QLatin1String(f.left));
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Text3"))->text(), QLatin1String(f.right));
        EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("Combo1"))->currentIndex(), -1);
        EXPECT_EQ(setting(QStringLiteral("FrameDirection")), QStringLiteral("1"));
        const QStringList told = loggedSince(before);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(QStringLiteral("Form_Load")) && told[0].contains(QLatin1String(f.told)))
            << told[0].toStdString();
        qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
        settle();
    }
}

}  // namespace
}  // namespace vx::shell::test
