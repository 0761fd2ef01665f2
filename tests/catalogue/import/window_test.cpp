// The window over its controller, offscreen: choose a source, pick rows in
// the list, import.

#include "import_fixture.h"

#include "catalogue/import/ImportStandard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

namespace vx::catalogue::test {
namespace {

TEST_F(ImportFixture, OffscreenFlow)
{
    cat().execute(QStringLiteral("INSERT INTO Frame (Id) VALUES ('VF7002')"));
    controller->start(2, caller());
    ImportStandard window(*controller);
    window.show();
    // The supplier-list kind is shown but cannot be chosen yet.
    auto* kinds = qobject_cast<QStandardItemModel*>(window.Combo_file_type->model());
    ASSERT_NE(kinds, nullptr);
    EXPECT_FALSE(kinds->item(1)->isEnabled());

    dialogs.queueText(sourcePath);
    QTest::mouseClick(window.Open_List2, Qt::LeftButton);
    EXPECT_EQ(window.Text1->text(), sourcePath);
    EXPECT_EQ(window.windowTitle(), t(35));
    ASSERT_EQ(window.ListExStand->count(), 2);
    window.ListExStand->item(0)->setSelected(true);
    window.ListExStand->item(1)->setSelected(true);
    QTest::mouseClick(window.CommImport, Qt::LeftButton);

    EXPECT_EQ(count(QStringLiteral("Frame"), QStringLiteral("Id = 'VF7001'")), 1);
    // VF7002 was held and "Update existing" off: it stays selected.
    EXPECT_FALSE(window.ListExStand->item(0)->isSelected());
    EXPECT_TRUE(window.ListExStand->item(1)->isSelected());
    EXPECT_EQ(notices(), QStringList{"#3VF7002#4"});

    window.UpdateStand->setChecked(true);
    QTest::mouseClick(window.CommImport, Qt::LeftButton);
    EXPECT_FALSE(window.ListExStand->item(1)->isSelected());
    EXPECT_EQ(cat().scalar(QStringLiteral("SELECT Brak_group FROM Frame WHERE Id = 'VF7002'")).toString(),
              QStringLiteral("PVC"));
    EXPECT_EQ(reloads, (QStringList{"load", "panel", "load", "panel"}));
}

// What the user chose in the window (the rows, "Update existing", the kind
// of source) outlives a cancelled source dialog and the next import button,
// which lists the source again for its own table.
TEST_F(ImportFixture, TheUsersChoicesOutliveARefresh)
{
    cat().execute(QStringLiteral("INSERT INTO Frame (Id) VALUES ('VF7002')"));
    controller->start(2, caller());
    ImportStandard window(*controller);
    window.show();
    dialogs.queueText(sourcePath);
    QTest::mouseClick(window.Open_List2, Qt::LeftButton);
    ASSERT_EQ(window.ListExStand->count(), 2);
    QTest::mouseClick(window.ListExStand->viewport(), Qt::LeftButton, {},
                      window.ListExStand->visualItemRect(window.ListExStand->item(1)).center());
    ASSERT_TRUE(window.ListExStand->item(1)->isSelected());
    window.UpdateStand->click();
    ASSERT_TRUE(window.UpdateStand->isChecked());

    dialogs.queueText(QString());  // the dialog cancelled
    QTest::mouseClick(window.Open_List2, Qt::LeftButton);
    EXPECT_TRUE(window.UpdateStand->isChecked());
    EXPECT_FALSE(window.ListExStand->item(0)->isSelected());
    EXPECT_TRUE(window.ListExStand->item(1)->isSelected());

    // The frames window's import button again: the list starts afresh, the tick stays.
    controller->start(2, caller());
    window.showController();
    EXPECT_TRUE(window.UpdateStand->isChecked());
    window.ListExStand->item(1)->setSelected(true);
    QTest::mouseClick(window.CommImport, Qt::LeftButton);
    EXPECT_FALSE(window.ListExStand->item(1)->isSelected());
    EXPECT_EQ(cat().scalar(QStringLiteral("SELECT Brak_group FROM Frame WHERE Id = 'VF7002'")).toString(),
              QStringLiteral("PVC"));
}

}  // namespace
}  // namespace vx::catalogue::test
