// The file dialogs of the workstation's commands open in the folder the
// command reads from or writes to, never in the home or the current folder.

#include "child_windows.h"

#include "model/stored_module_fixtures.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class FileDialogFolders : public ChildWindowsFixture {
protected:
    QString programFolder(const char* sub) const { return QDir(program->state().ProgramFolder).filePath(QLatin1String(sub)); }
    // The button of a child window clicked; the dialog is left unanswered (cancelled).
    void clickIn(const char* window, const char* button)
    {
        QWidget* w = program->childWindow(QLatin1String(window));
        ASSERT_NE(w, nullptr) << window;
        auto* b = w->findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
        settle();
    }
    // An offer with one stored module open, so that the DXF export asks for its file.
    void storeOpenOffer()
    {
        vx::model::Construction c;
        c.newModule(1000, 800, {});
        vx::model::ModuleShape shape;
        shape.width = 1000;
        shape.height = 800;
        ASSERT_TRUE(program->state().OffersDb);
        vx::test::storeModule(*program->state().OffersDb, 5, 1, c, shape);
        program->state().CurOfferId = 5;
        program->state().CurModulId = 1;
        program->window().model().SetMainMenuEnable();
    }
};

TEST_F(FileDialogFolders, EveryCommandsDialogStartsInItsFolder)
{
    struct DialogCase {
        const char* what;
        std::function<void()> run;
        const char* kind;    // the dialog asked
        const char* folder;  // under the program folder
    };
    std::vector<Opening> windows = openings(0);
    auto open = [&](const char* name) {
        for (const Opening& o : windows)
            if (QLatin1String(o.name) == QLatin1String(name))
                return this->open(o) != nullptr;
        return false;
    };
    const DialogCase cases[] = {
        {"kit import window, Open", [&] {
             ASSERT_TRUE(open("Table_KitsImp"));
             clickIn("Table_KitsImp", "Open_List2");
         }, "openFileName", "Reports"},
        {"kit window, From file", [&] {
             ASSERT_TRUE(open("Table_Kits"));
             clickIn("Table_Kits", "Command_import_from_xls");
         }, "openFileName", "Reports"},
        {"accessories, Workbook", [&] {
             ASSERT_TRUE(open("Table_Accessories_Form"));
             clickIn("Table_Accessories_Form", "Command_import_from_xls");
         }, "openFileName", "Reports"},
        {"DXF export, the first", [&] {
             storeOpenOffer();
             dialogs.queueMsgBox(vx::ui::vbNo);  // no save first
             program->window().model().runMenuCommand(QStringLiteral("mnuDXF_Export"));
             settle();
         }, "saveFileName", "Export"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.calls.clear();
        c.run();
        const vx::ui::ScriptedDialogs::Call* call = nullptr;
        for (const auto& k : dialogs.calls)
            if (k.kind == QLatin1String(c.kind))
                call = &k;
        ASSERT_NE(call, nullptr) << "no " << c.kind;
        // A save dialog proposes a file in the folder.
        const QString dir = QLatin1String(c.kind) == QLatin1String("saveFileName") ? QFileInfo(call->dir).absolutePath() : call->dir;
        EXPECT_EQ(QDir::cleanPath(dir).toStdString(), QDir::cleanPath(programFolder(c.folder)).toStdString());
    }
}

}  // namespace
