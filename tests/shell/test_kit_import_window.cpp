// The kit import window in the workstation: the kit window's double click
// shows it beside the kit window (once; later double clicks bring it
// forward), and both windows' Import buttons open the catalogue import on kits.

#include "program_fixture.h"
#include "support/settle.h"

#include "catalogue/import/ImportStandard.h"
#include "catalogue/import/import_controller.h"
#include "catalogue/kits/import_window/Table_KitsImp.h"
#include "catalogue/kits/window/Table_Kits.h"
#include "shell/main_menu.h"

#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

using vx::test::settle;

void doubleClick(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    settle();
}

class KitImportWindowInShell : public ProgramFixture {};

TEST_F(KitImportWindowInShell, TheKitWindowsDoubleClickShowsItBesideTheKitWindow)
{
    ASSERT_EQ(start(), StartOutcome::Loaded);
    Main_form& w = program->window();
    w.show();
    w.model().runMenuCommand(QStringLiteral("mnuMaster_Accessor"));
    settle();
    auto* kits = qobject_cast<vx::catalogue::kits::Table_Kits*>(program->childWindow(QStringLiteral("Table_Kits")));
    ASSERT_NE(kits, nullptr);
    doubleClick(kits);
    auto* imp = qobject_cast<vx::catalogue::kits::Table_KitsImp*>(program->childWindow(QStringLiteral("Table_KitsImp")));
    ASSERT_NE(imp, nullptr);
    EXPECT_FALSE(imp->controller().grid().Id.isEmpty());
    EXPECT_TRUE(kits->isVisible());
    imp->controller().CurMode = 4;
    doubleClick(kits);
    EXPECT_EQ(program->childWindow(QStringLiteral("Table_KitsImp")), imp);  // brought forward, not loaded again
    EXPECT_EQ(imp->controller().CurMode, 4);

    // Each window's Import button opens the catalogue import on kits.
    for (QWidget* window : {static_cast<QWidget*>(kits), static_cast<QWidget*>(imp)}) {
        QPushButton* import = nullptr;
        for (auto* b : window->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Import"))
                import = b;
        ASSERT_NE(import, nullptr);
        import->click();
        settle();
        auto* importer =
            qobject_cast<vx::catalogue::ImportStandard*>(program->childWindow(QStringLiteral("ImportStandard")));
        ASSERT_NE(importer, nullptr) << window->objectName().toStdString();
        EXPECT_EQ(importer->controller().StartImpFrom, 6);
        program->childWindow(QStringLiteral("ImportStandard"))->parentWidget()->close();
        settle();
    }
}

}  // namespace
