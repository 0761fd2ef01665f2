// Catalog › Group2 in the running workstation: the machine groups picked
// and edited with the mouse and the keys.

#include "workstation_fixture.h"

#include "catalogue/catalogue_editor_window.h"
#include "catalogue/machine_group_editor.h"
#include "common/key_value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QComboBox>
#include <QListView>
#include <QTest>

namespace vx::shell::test {
namespace {

class MachineGroupWindow : public WorkstationFixture {
protected:
    catalogue::CatalogueEditorWindow* open()
    {
        choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnuCatalogGroup2")});
        return child<catalogue::CatalogueEditorWindow>("Group2_Form");
    }
    static void clickRow(QListView* list, const QString& key)
    {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 0).data().toString() == key) {
                desktopClick(list->viewport(), list->visualRect(list->model()->index(r, 0)).center());
                return;
            }
        ADD_FAILURE() << "no row " << key.toStdString();
    }
};

// A click on the group being edited shows it as stored again, as a click on
// another group does: what choosing its saw again put into the boxes goes.
TEST_F(MachineGroupWindow, AClickOnTheShownGroupShowsItAsStoredAgain)
{
    program->state().CatalogDb->execute(
        QStringLiteral("UPDATE Group2 SET variables = ? WHERE id = 'SAW-PVC'"),
        {QStringLiteral("\r\nOptim2pc=1\r\nMachineName=KABAN AC 1030 - 1040\r\nPortString=4800,o,8,1\r\n"
                        "Check_Change_Ang=1\r\nCheckSkipKabanCheck=0\r\nPortN=7\r\n")});
    auto* w = open();
    ASSERT_NE(w, nullptr);
    auto* settings = qobject_cast<QLineEdit*>(w->boxWidget(QStringLiteral("PortString")));
    auto* saw = qobject_cast<QComboBox*>(w->boxWidget(QStringLiteral("CutMachines")));
    auto* port = qobject_cast<QComboBox*>(w->boxWidget(QStringLiteral("PortN")));
    ASSERT_TRUE(settings && saw && port);
    clickRow(w->list(), QStringLiteral("SAW-PVC"));
    ASSERT_EQ(settings->text(), QStringLiteral("4800,o,8,1"));
    // The saw chosen again with the keys: its default settings come in.
    saw->setFocus(Qt::TabFocusReason);
    QTest::keyClick(saw, Qt::Key_Up);
    QTest::keyClick(saw, Qt::Key_Down);
    settle();
    ASSERT_EQ(saw->currentText(), QStringLiteral("KABAN AC 1030 - 1040"));
    ASSERT_EQ(settings->text(), QStringLiteral("9600,e,7,2"));
    port->setFocus(Qt::TabFocusReason);
    QTest::keyClick(port, Qt::Key_Down);
    settle();
    ASSERT_EQ(port->currentText(), QStringLiteral("8"));

    clickRow(w->list(), QStringLiteral("SAW-PVC"));
    EXPECT_EQ(settings->text(), QStringLiteral("4800,o,8,1"));
    EXPECT_EQ(port->currentText(), QStringLiteral("7"));
    EXPECT_FALSE(w->hasUnsavedEdits());
}

// Each demo group, picked in the window, shows its machine the way the
// window writes one: a linked saw with its serial settings and port, and the
// machine's name stored beside its code for the material rows.
TEST_F(MachineGroupWindow, EveryDemoGroupHoldsItsMachineAsTheWindowWritesIt)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    auto* saw = qobject_cast<QComboBox*>(w->boxWidget(QStringLiteral("CutMachines")));
    auto* port = qobject_cast<QComboBox*>(w->boxWidget(QStringLiteral("PortN")));
    auto* settings = qobject_cast<QLineEdit*>(w->boxWidget(QStringLiteral("PortString")));
    ASSERT_TRUE(saw && port && settings);
    auto rs = program->state().CatalogDb->openRecordset(QStringLiteral("SELECT id, MachineID, variables FROM Group2 ORDER BY rowid"),
                                                        db::RecordsetType::Snapshot);
    int groups = 0;
    for (; !rs->eof(); rs->moveNext(), ++groups) {
        const QString id = rs->value(0).toString(), vars = rs->value(2).toString();
        const int machine = rs->value(1).toInt();
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(machine >= 1 && machine <= 13) << machine;
        clickRow(w->list(), id);
        ASSERT_EQ(saw->currentText(), catalogue::cutMachines().at(machine));
        EXPECT_TRUE(vars.startsWith(QStringLiteral("\r\nOptim2pc=")) && vars.endsWith(QStringLiteral("\r\n")))
            << vars.toStdString();
        EXPECT_EQ(common::VarGet(QStringLiteral("MachineName"), vars), catalogue::cutMachines().at(machine));
        if (machine == 1 || machine == 3 || machine == 8) {
            EXPECT_TRUE(catalogue::isPortString(settings->text())) << settings->text().toStdString();
            EXPECT_FALSE(port->currentText().isEmpty());
        }
    }
    EXPECT_GE(groups, 3);
}

}  // namespace
}  // namespace vx::shell::test
