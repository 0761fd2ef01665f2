// The module save's construction test and error mark on a started
// workstation: the mark follows each save's problems per switch, and a
// locked open module is no longer saved.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "drawing/Add_Obj_Form.h"
#include "drawing/Draw_Form.h"
#include "drawing/drawing_session.h"
#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "platform/db/database.h"
#include "shell/drawing_workbench.h"
#include "shell/module_storage_shell.h"

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

// Drives module saves and the catalogue test through the window's menu commands, then checks what
// reached the databases and the message lines. The helpers work on whichever module is open:
// settings are written first, save() runs the command and settles, and variable() and logged()
// then read the outcome. Reading the stored row rather than the session shows that the mark was
// really written.
class ModuleMarksSave : public WorkstationFixture {
protected:
    // Looks up the row by the current offer and module numbers, so a module must be open and
    // stored before the result means anything.
    QString variable(const char* key)
    {
        auto& st = program->state();
        const QString vars = st.OffersDb->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                                                 {st.CurOfferId, st.CurModulId}).toString();
        return vx::common::VarGet(QLatin1String(key), vars);
    }
    void save()
    {
        // logged() scans every line the form holds, so a message left from an earlier save would
        // fail a later step that expects silence.
        program->log().debugForm().setOpen(false);
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
        settle();
    }
    // Matches part of a line. Inside this class the name hides the logged() without arguments that
    // other tests use.
    bool logged(const QString& text)
    {
        for (const QString& l : program->log().debugForm().lines())
            if (l.contains(text))
                return true;
        return false;
    }
    void setStatus(const char* key, const char* value) { program->settings().SaveStatusSetting(QLatin1String(key), QLatin1String(value)); }
};

TEST_F(ModuleMarksSave, TheMarkFollowsEachSavesProblemsPerSwitch)
{
    newModule("1200", "1500");
    vx::model::EditContext& e = session().edit();
    e.ModeTab = vx::model::ModeManual;
    e.DBCombo_Frame = QStringLiteral("VF7001");
    ASSERT_NE(palette(), nullptr);
    use(vx::drawing::FRAME, 600, 750);
    auto& rows = session().construction().rows;
    vx::model::Element* frame = nullptr;
    // The pointer leads into the session's own rows, so the steps below edit the live
    // construction. It holds only while that element stays in the container.
    for (auto& [id, el] : rows)
        if (el.isFrame())
            frame = &el;
    ASSERT_NE(frame, nullptr);
    // Taken from the language texts, so the check does not depend on the wording of the message.
    const QString missingTop = vx::common::LangText(program->state(), QStringLiteral("Tests"), 53);

    struct Step {
        const char* what;
        const char* frameSwitch;  // CheckProfFrame
        const char* testSwitch;   // ConstructionTest
        bool topMissing;
        // Expected IsErrors text; "1" also means the message must be logged.
        const char* mark;
    };
    // The order matters, as all steps save the same module: a "0" after a "1" proves that the old
    // mark is cleared, not merely left unset. With the top profile missing, switches 1/1 give "1",
    // 0/1 give "0", and 2/1 give "1" again.
    const Step steps[] = {
        {"complete frame", "1", "1", false, "0"},
        {"missing top profile", "1", "1", true, "1"},
        {"a switch of 2 is on", "2", "1", true, "1"},
        {"frame check off", "0", "1", true, "0"},
        {"frame check on again", "1", "1", true, "1"},
        {"the whole test off", "1", "0", true, "0"},
        {"test switched 2 is on", "1", "2", true, "1"},
        {"repaired", "1", "1", false, "0"},
    };
    const QString top = frame->Up_prof;
    ASSERT_FALSE(top.isEmpty());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        setStatus("CheckProfFrame", s.frameSwitch);
        setStatus("ConstructionTest", s.testSwitch);
        frame->Up_prof = s.topMissing ? QString() : top;
        save();
        EXPECT_EQ(variable("IsErrors"), QLatin1String(s.mark));
        EXPECT_EQ(logged(missingTop), *s.mark == '1');
    }
}

TEST_F(ModuleMarksSave, ALockedOpenModuleIsNotSaved)
{
    newModule("1200", "1500");
    // The lock flag is read from the stored row, so the module has to be saved once before it is
    // locked.
    save();
    auto& st = program->state();
    const int32_t offer = st.CurOfferId;
    ASSERT_TRUE(program->set_Lock_Offer(QStringLiteral(" %1 ").arg(offer)));
    EXPECT_EQ(variable("lock_flag"), QStringLiteral("1"));
    EXPECT_TRUE(program->moduleStorage().locked());
    // Counted after the first save, so that only an entry added by the second one could change the
    // number.
    const int okBefore = st.WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ErrorLog WHERE Message = 'OK'")).toInt();
    // Without this, lastSaveStored() could still be answering for the first save.
    program->moduleStorage().forgetLastSave();
    save();
    EXPECT_FALSE(program->moduleStorage().lastSaveStored());
    EXPECT_EQ(st.WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ErrorLog WHERE Message = 'OK'")).toInt(), okBefore);
}

}  // namespace

namespace {

TEST_F(ModuleMarksSave, ACleanCatalogueTestSaysSo)
{
    // Without a finding the command used to end without a word.
    program->log().debugForm().setOpen(false);
    program->window().model().runMenuCommand(QStringLiteral("mnu_catalog_TestDatabases"));
    settle();
    EXPECT_TRUE(logged(QStringLiteral("found nothing to report")));
}

TEST_F(ModuleMarksSave, CatalogueTestAndSwitchWindowFromTheMenus)
{
    auto& st = program->state();
    const QString kit = st.CatalogDb->scalar(QStringLiteral("SELECT Kit_Name FROM Kits")).toString();
    ASSERT_FALSE(kit.isEmpty());
    st.CatalogDb->execute(QStringLiteral("UPDATE Kits SET Variables = NULL WHERE Kit_Name = ?"), {kit});
    // This kit type names an accessory that the Accessories table lacks, which gives the test a
    // finding to report.
    st.CatalogDb->execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, accessories) "
                                         "VALUES (?, 1, 2, 3, 4, 'NO-SUCH-ACC=1')"),
                          {kit});
    program->log().debugForm().setOpen(false);
    program->window().model().runMenuCommand(QStringLiteral("mnu_catalog_TestDatabases"));
    settle();
    EXPECT_TRUE(logged(QStringLiteral(" - NO-SUCH-ACC ")));
    // The test changed nothing.
    EXPECT_EQ(st.CatalogDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Accessories WHERE Id = 'NO-SUCH-ACC'")).toInt(), 0);

    program->window().model().runMenuCommand(QStringLiteral("mnu_admin_ConstructionTest"));
    settle();
    EXPECT_NE(program->childWindow(QStringLiteral("ConstructionTest")), nullptr);
}

}  // namespace
