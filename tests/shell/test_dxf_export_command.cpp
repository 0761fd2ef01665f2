// Offer > Export to AutoCad chosen on a started workstation.

#include "program_fixture.h"

#include "model/stored_module_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class DxfCommand : public ProgramFixture {
protected:
    void SetUp() override { ASSERT_EQ(start(), StartOutcome::Loaded); }
    void choose() { program->window().model().runMenuCommand(QStringLiteral("mnuDXF_Export")); }
};

TEST_F(DxfCommand, ChosenOnlyWithAnOpenModule)
{
    program->window().model().SetMainMenuEnable();
    EXPECT_FALSE(program->window().model().canChoose(QStringLiteral("mnuDXF_Export")));
    program->state().CurOfferId = 5;
    program->state().CurModulId = 1;
    program->window().model().SetMainMenuEnable();
    EXPECT_TRUE(program->window().model().canChoose(QStringLiteral("mnuDXF_Export")));
    for (int n : {63, 64, 65})
        EXPECT_FALSE(mainText(program->context(), n).isEmpty()) << n;
}

TEST_F(DxfCommand, SavesWhenAskedAndWritesTheOffersModulesWhereChosen)
{
    int saves = 0;
    struct Unsaved : OpenModule {
        bool unsaved() const override { return true; }
        bool locked() const override { return false; }
    } module;
    program->setOpenModule(&module, [&] { ++saves; });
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

    QTemporaryDir out;
    dialogs.queueMsgBox(vx::ui::vbYes);
    dialogs.queueText(out.filePath(QStringLiteral("Offer5")));
    choose();
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(dialogs.calls.size(), 2);
    EXPECT_EQ(dialogs.calls[0].prompt, mainText(program->context(), 63));
    EXPECT_EQ(dialogs.calls[1].prompt, mainText(program->context(), 64));
    QFile file(out.filePath(QStringLiteral("Offer5.dxf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << logged().join(u'\n').toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(" 0\r\nSECTION\r\n 2\r\nENTITIES\r\n"));
    EXPECT_EQ(bytes.count("\r\nLINE\r\n"), 4);  // the module's four sides
    EXPECT_EQ(setting(QStringLiteral("DXF folder")), out.path());
}

}  // namespace
