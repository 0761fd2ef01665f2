// The commands that offer to save the open module first ask only when it
// holds what its stored rows lack, as the module menu does: a module opened
// and only clicked at (a selection, no change) is not asked about.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "shell/module_storage_shell.h"

#include <QToolButton>

#include <functional>

namespace vx::shell::test {
namespace {

class SaveOpenModuleQuestion : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        ASSERT_TRUE(importCommands(oneWindowOffer(61)));
    }
    QString text(const char* form, int n) { return common::LangText(program->state(), QLatin1String(form), n); }
    // Module 61/1 as stored, then either a click that only selects (the
    // drawing counts it as a release, yet nothing is unsaved) or a new module
    // of the offer drawn and not saved.
    void prepare(bool unsaved)
    {
        ModuleStorageShell& storage = program->moduleStorage();
        ASSERT_TRUE(storage.openModule(61, 1));
        settle();
        if (unsaved) {
            newModule("1000", "900");
            session().edit().ModeTab = model::ModeManual;
            session().edit().DBCombo_Frame = QStringLiteral("VF7001");
            use(drawing::FRAME, 500, 450);
            ASSERT_TRUE(storage.unsaved());
        } else {
            clickAt(500, 500);
            ASSERT_TRUE(storage.changed());
            ASSERT_FALSE(storage.unsaved());
        }
        ASSERT_EQ(program->state().CurOfferId, 61);
    }
    // Closes a window as its frame's close button does.
    void closeWindow(const char* name)
    {
        if (QWidget* w = program->childWindow(QLatin1String(name)))
            w->parentWidget()->close();
        settle();
    }
};

TEST_F(SaveOpenModuleQuestion, CommandsAskOnlyWhenTheModuleHasUnsavedChanges)
{
    const struct Command {
        const char* name;
        const char* form;
        int question;
        // Runs the command; answer: the save question's answer, 0 when not asked.
        std::function<void(int answer)> run;
    } commands[] = {
        {"Offert > Save offer as", "Main_form", 63,
         [this](int answer) {
             if (answer)
                 dialogs.queueMsgBox(answer);
             program->window().model().runMenuCommand(QStringLiteral("mnu_Oferta_SaveAs"));
             settle();
             closeWindow("FormSaveOfferAs");
         }},
        {"Offert > Export to AutoCad", "Main_form", 63,
         [this](int answer) {
             if (answer)
                 dialogs.queueMsgBox(answer);
             program->window().model().runMenuCommand(QStringLiteral("mnuDXF_Export"));
             settle();  // the file dialog unanswered: nothing is written
         }},
        {"the offer window's price again", "Calc_Price", 35,
         [this](int answer) {
             program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
             settle();
             auto* w = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
             ASSERT_NE(w, nullptr);
             dialogs.queueMsgBox(ui::vbOK);  // price the offer again
             if (answer)
                 dialogs.queueMsgBox(ui::vbCancel);
             click(w->Gen_Price_Command());
             closeWindow("Propertis_Offerta_Form");
         }},
        {"Offert > GenFromFile", "GenFromFile", 23,
         [this, offer = 62](int answer) mutable {
             if (answer)
                 dialogs.queueMsgBox(answer);
             // A number of its own each time: an offer's number is not taken twice.
             EXPECT_TRUE(importCommands(oneWindowOffer(offer++)));
             closeWindow("GenFromFile");
         }},
    };
    for (bool unsaved : {false, true}) {
        for (const Command& c : commands) {
            SCOPED_TRACE(std::string(c.name) + (unsaved ? ", unsaved" : ", saved and clicked at"));
            prepare(unsaved);
            if (HasFatalFailure())
                return;
            const qsizetype before = messages().size();
            // Asked, the module is not saved: each run starts from the same state.
            c.run(unsaved ? ui::vbNo : 0);
            EXPECT_EQ(messages().mid(before).contains(text(c.form, c.question)), unsaved)
                << messages().mid(before).join(u'|').toStdString();
            EXPECT_EQ(dialogs.pendingAnswers(), 0) << "every answer queued was used";
        }
    }
}

TEST_F(SaveOpenModuleQuestion, LeavingAsksOnlyWhenTheModuleHasUnsavedChanges)
{
    const struct Command {
        const char* name;
        const char* menu;
    } commands[] = {{"Admin > Options", "mnu_Options"}, {"Module > Exit", "mnu_exit"}};
    bool first = true;
    for (bool unsaved : {false, true}) {
        for (const Command& c : commands) {
            SCOPED_TRACE(std::string(c.name) + (unsaved ? ", unsaved" : ", saved and clicked at"));
            if (!first)
                restart();
            first = false;
            prepare(unsaved);
            if (HasFatalFailure())
                return;
            const qsizetype before = messages().size();
            if (unsaved)
                dialogs.queueMsgBox(ui::vbNo);
            program->window().model().runMenuCommand(QLatin1String(c.menu));
            EXPECT_EQ(messages().mid(before), unsaved ? QStringList{text("Main_form", 75)} : QStringList());
            EXPECT_EQ(dialogs.pendingAnswers(), 0);
            EXPECT_TRUE(program->ended());
        }
    }
}

// The administration program's Options restart the workstation, which
// brings back the module that was open: it is unsaved only when it holds
// what its stored rows lack.
TEST_F(SaveOpenModuleQuestion, AModuleBroughtBackAtStartIsUnsavedOnlyWhenItDiffersFromItsStoredRows)
{
    for (bool unsaved : {false, true}) {
        SCOPED_TRACE(unsaved ? "a new module drawn, not saved" : "a stored module clicked at");
        prepare(unsaved);
        if (HasFatalFailure())
            return;
        restart();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(program->state().CurOfferId, 61);
        EXPECT_EQ(program->moduleStorage().unsaved(), unsaved);
    }
    // A stored module changed and not saved stays unsaved.
    ModuleStorageShell& storage = program->moduleStorage();
    ASSERT_TRUE(storage.openModule(61, 1));
    settle();
    session().edit().DBCombo_Wing = QStringLiteral("VW7101");
    use(drawing::WINDOW, 500, 500);
    ASSERT_TRUE(storage.unsaved());
    restart();
    EXPECT_TRUE(program->moduleStorage().unsaved());
}

}  // namespace
}  // namespace vx::shell::test
