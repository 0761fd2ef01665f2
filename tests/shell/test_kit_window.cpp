// Catalog > Assembly in the running workstation: the hardware kit window
// opened from its menu, its wing strip and list driven by the mouse.

#include "workstation_fixture.h"

#include "catalogue/kits/kit_tables.h"
#include "catalogue/kits/opening_string/wing_strip.h"
#include "catalogue/kits/window/Table_Kits.h"
#include "catalogue/kits/window/kit_window_controller.h"
#include "common/key_value_text.h"
#include "platform/db/database.h"

#include <QAbstractButton>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>

namespace vx::shell::test {
namespace {

using vx::catalogue::kits::Table_Kits;
using vx::catalogue::kits::WingStrip;

class KitWindowShell : public WorkstationFixture {
protected:
    Table_Kits* open()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnuMaster_Accessor"));
        settle();
        return child<Table_Kits>("Table_Kits");
    }
    // A press on the kit's line in the kit list.
    static void pressKit(Table_Kits* w, const QString& name)
    {
        auto* list = w->findChild<QListWidget*>(QStringLiteral("DBList1"));
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->scrollToItem(found.first());
        mouse(list->viewport(), QEvent::MouseButtonPress, QRectF(list->visualItemRect(found.first())).center(),
              Qt::LeftButton, Qt::LeftButton);
        mouse(list->viewport(), QEvent::MouseButtonRelease, QRectF(list->visualItemRect(found.first())).center(),
              Qt::LeftButton, Qt::NoButton);
        settle();
    }
    // A right click on the strip's first wing and Add Wing in its menu.
    static void addWing(Table_Kits* w)
    {
        auto* strip = w->findChild<WingStrip*>();
        ASSERT_NE(strip, nullptr);
        const Popped p = popAndChoose([&] { click(strip, QPointF(WingStrip::kSlot / 2, 10), Qt::RightButton); },
                                      QStringLiteral("KitsAddWing"));
        ASSERT_TRUE(p.names.contains(QStringLiteral("KitsAddWing"))) << p.names.join(u' ').toStdString();
    }
    static QStringList lines(Table_Kits* w)
    {
        QStringList out;
        auto* list1 = w->findChild<QListWidget*>(QStringLiteral("List1"));
        for (int i = 0; list1 && i < list1->count(); ++i)
            out << list1->item(i)->text();
        return out;
    }
};

// A composite kit whose last wing has no kit yet keeps that wing when it is
// saved and loaded again: the list and the strip show it, and the next Add
// Wing adds one wing.
TEST_F(KitWindowShell, ACompositeKitKeepsItsLastWingWithoutAKit)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    pressKit(w, QStringLiteral("TT-2W-C"));
    ASSERT_EQ(w->findChild<QTabWidget*>()->currentIndex(), 1) << "a composite kit shows its Composite tab";
    ASSERT_EQ(lines(w), (QStringList{QStringLiteral("TT-1W-L"), QStringLiteral("TT-1W-R")}));
    addWing(w);
    ASSERT_EQ(lines(w), (QStringList{QStringLiteral("TT-1W-L"), QStringLiteral("TT-1W-R"), QStringLiteral(" ")}));
    click(w->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    const QString stored =
        program->state().CatalogDb->scalar(QStringLiteral("SELECT Variables FROM Kits WHERE Kit_Name = 'TT-2W-C'")).toString();
    ASSERT_EQ(common::VarGet(QStringLiteral("WngsCountComposite"), stored), QStringLiteral("3"));

    // Another kit, then this one again; and the window opened afresh.
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "opened again" : "chosen again");
        if (reopen) {
            w->parentWidget()->close();
            settle();
            w = open();
            ASSERT_NE(w, nullptr);
        }
        pressKit(w, QStringLiteral("TT-1W"));
        pressKit(w, QStringLiteral("TT-2W-C"));
        EXPECT_EQ(lines(w), (QStringList{QStringLiteral("TT-1W-L"), QStringLiteral("TT-1W-R"), QStringLiteral(" ")}));
        EXPECT_EQ(w->controller().opening().pictogramString(), QStringLiteral("4;2;16"));
    }
    addWing(w);
    EXPECT_EQ(lines(w).size(), 4) << lines(w).join(u'|').toStdString();
    EXPECT_EQ(w->controller().opening().pictogramString(), QStringLiteral("4;2;16;16"));
}

}  // namespace
}  // namespace vx::shell::test

namespace vx::shell::test {
namespace {

// The export button writes every kit into a workbook left open for the
// user; with no kit in the table it opens nothing.
TEST_F(KitWindowShell, ExportOpensAWorkbookOnlyWhenThereAreKits)
{
    Table_Kits* w = open();
    ASSERT_NE(w, nullptr);
    auto* exportButton = w->findChild<QAbstractButton*>(QStringLiteral("Command_export_xls"));
    ASSERT_NE(exportButton, nullptr);
    const QDir reports(QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports")));
    for (bool kits : {true, false}) {
        SCOPED_TRACE(kits ? "kits" : "no kit");
        if (!kits) {
            program->state().CatalogDb->execute(QStringLiteral("DELETE FROM Kit_types"));
            program->state().CatalogDb->execute(QStringLiteral("DELETE FROM Kits"));
        }
        const qsizetype opened = opener.opened.size();
        const QStringList before = reports.entryList(QDir::Files);
        click(exportButton);
        EXPECT_EQ(opener.opened.size() - opened, kits ? 1 : 0) << opener.opened.join(u' ').toStdString();
        EXPECT_EQ(reports.entryList(QDir::Files).size() - before.size(), kits ? 1 : 0);
    }
}

}  // namespace
}  // namespace vx::shell::test
