// The import buttons of the catalogue windows open the one import window;
// an import reloads the window that opened it.

#include "shell/program_fixture.h"
#include "support/settle.h"

#include "catalogue/catalogue_editor_window.h"
#include "catalogue/import/ImportStandard.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "standards/editor/Adm_Standart_form.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QStandardItemModel>
#include <QCheckBox>
#include <QListView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace vx::shell::test {
namespace {

using vx::test::settle;

// Adds nothing to ProgramFixture; its dialogs queue supplies the file names that the import window
// asks for.
class ImportMenu : public ProgramFixture {};

// Follows one import window through three uses: an import with its caller open, one with the
// caller closed, and a reopening from the standards window.
TEST_F(ImportMenu, AnEditorsImportButtonImportsAndReloadsIt)
{
    // The folder is deleted when this object goes out of scope, so it is declared at test level
    // and outlives the import window's use of the source.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString source = other.filePath(QStringLiteral("Other.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, source);
    {
        // The source is a demo catalogue of its own with one extra accessory. The braces release
        // this handle before the program starts and later opens the file.
        auto db = vx::db::Database::open(source);
        db->execute(QStringLiteral("INSERT INTO Accessories (Id, Price) VALUES ('NEW-ACC', 3)"));
    }
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Main_form& w = program->window();
    w.show();
    settle();
    w.model().runMenuCommand(QStringLiteral("mnu_Accessor"));
    settle();
    auto* editor = qobject_cast<vx::catalogue::CatalogueEditorWindow*>(program->childWindow(QStringLiteral("Table_Accessories_Form")));
    ASSERT_NE(editor, nullptr);
    // Taken before the import; the list is expected to grow by exactly the one item chosen.
    const int rows = editor->list()->model()->rowCount();

    editor->importButton()->click();
    settle();
    auto* import = qobject_cast<vx::catalogue::ImportStandard*>(program->childWindow(QStringLiteral("ImportStandard")));
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->isVisible());
    EXPECT_EQ(import->ListExStand->count(), 0);  // no source chosen yet

    // The answer has to be queued before the click, because the click is what asks for the file.
    dialogs.queueText(source);
    import->Open_List2->click();
    const QList<QListWidgetItem*> found = import->ListExStand->findItems(QStringLiteral("NEW-ACC"), Qt::MatchExactly);
    // An exact match found once proves that the list shows the accessories of the source, since
    // NEW-ACC was inserted only there.
    ASSERT_EQ(found.size(), 1);
    found.first()->setSelected(true);
    import->CommImport->click();
    settle();
    // The editor is neither reopened nor refreshed by the test, so the extra row can only come
    // from the import reloading its caller.
    EXPECT_EQ(editor->list()->model()->rowCount(), rows + 1) << logged().join(u'\n').toStdString();
    // The list is shown again: the imported item is no longer chosen.
    EXPECT_TRUE(import->ListExStand->selectedItems().isEmpty());

    // A caller closed meanwhile is passed over.
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
    ASSERT_FALSE(frame.isNull());
    // After this close, editor is not used again; the import window stays open with its caller
    // gone.
    frame->close();
    settle();
    import->UpdateStand->setChecked(true);
    import->ListExStand->item(0)->setSelected(true);
    import->CommImport->click();
    // No expectation follows this import: the test merely has to get through it without a caller
    // to reload.
    settle();

    // The standards window's button lists the same source's standards.
    w.model().runMenuCommand(QStringLiteral("mnuStandarts"));
    settle();
    auto* standards = qobject_cast<vx::standards::editor::Adm_Standart_form*>(program->childWindow(QStringLiteral("Adm_Standart_form")));
    ASSERT_NE(standards, nullptr);
    standards->ComImport1->click();
    settle();
    EXPECT_TRUE(import->ListExStand->count() > 0);
    // import is still the pointer from the first opening, and no file has been queued since.
    // Finding the standard here means that the window was reused and kept its source.
    EXPECT_FALSE(import->ListExStand->findItems(QStringLiteral("VX70 Window"), Qt::MatchExactly).isEmpty());
    program->exitProgram(false);
}

// The supplier-list kind is offered with the program's reader: a list
// becomes the source of the window's items.
TEST_F(ImportMenu, ASupplierListBecomesTheSource)
{
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Main_form& w = program->window();
    w.show();
    settle();
    w.model().runMenuCommand(QStringLiteral("mnu_Accessor"));
    settle();
    auto* editor = qobject_cast<vx::catalogue::CatalogueEditorWindow*>(program->childWindow(QStringLiteral("Table_Accessories_Form")));
    ASSERT_NE(editor, nullptr);
    editor->importButton()->click();
    settle();
    auto* import = qobject_cast<vx::catalogue::ImportStandard*>(program->childWindow(QStringLiteral("ImportStandard")));
    ASSERT_NE(import, nullptr);
    auto* kinds = qobject_cast<QStandardItemModel*>(import->Combo_file_type->model());
    ASSERT_NE(kinds, nullptr);
    // setCurrentIndex() would select a disabled entry just as well, so the entry's own flag is
    // checked before index 1 is chosen below.
    EXPECT_TRUE(kinds->item(1)->isEnabled());

    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString list = other.filePath(QStringLiteral("Maker.txt"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One tab-separated line, closed by a tab and CRLF, names the kit KIT-S and its part HW-S1.
    f.write("KIT-S\t400\t600\t500\t1000\t1\tHW-S1\tHandle\t2\t\r\n");
    // Closing flushes the buffered bytes to disk; the reader opens the file by name and might
    // otherwise find it empty.
    f.close();
    import->Combo_file_type->setCurrentIndex(1);
    dialogs.queueText(list);
    import->Open_List2->click();
    settle();
    // The source is not the text file but a database of the same base name beside it: choosing
    // Maker.txt leaves Maker.mdb in the box.
    EXPECT_EQ(import->Text1->text(), other.filePath(QStringLiteral("Maker.mdb")));
    ASSERT_EQ(import->ListExStand->count(), 1) << logged().join(u'\n').toStdString();
    // The window was opened from the accessories editor, so the list offers the part HW-S1 and not
    // the kit KIT-S.
    EXPECT_EQ(import->ListExStand->item(0)->text(), QStringLiteral("HW-S1"));
}

}  // namespace
}  // namespace vx::shell::test
