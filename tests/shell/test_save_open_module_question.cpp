// The commands that offer to save the open module first ask only when it
// holds what its stored rows lack, as the module menu does: a module opened
// and only clicked at (a selection, no change) is not asked about.

#include "workstation_fixture.h"

#include "common/Restore.h"
#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "drawing/Modul_dimensions_form.h"
#include "geometry/working_session.h"
#include "model/stored_module_db.h"
#include "offers/windows/Open_offerta_Form.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "properties/Propertis_Cell_form.h"
#include "shell/main_commands.h"
#include "shell/module_storage_shell.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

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
        {"Offert > Save offer as", "Main_form", 75,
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

// Pricing the offer again opens every module in turn: the question about the
// open module's changes offers Yes (save first), No (go on, they are dropped)
// and Cancel (nothing runs).
TEST_F(SaveOpenModuleQuestion, PricingTheOfferAgainSavesGoesOnOrStopsByTheAnswer)
{
    const struct Case {
        int answer;
        int storedModules;  // of offer 61 afterwards
        bool repriced;
    } cases[] = {{ui::vbCancel, 1, false}, {ui::vbNo, 1, true}, {ui::vbYes, 2, true}};  // Yes last: it stores one
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        restart();
        prepare(true);
        if (HasFatalFailure())
            return;
        const int32_t drawn = program->state().CurModulId;
        program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
        settle();
        auto* w = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
        ASSERT_NE(w, nullptr);
        dialogs.queueMsgBox(ui::vbOK);  // price the offer again
        dialogs.queueMsgBox(c.answer);
        const qsizetype before = dialogs.calls.size();
        click(w->Gen_Price_Command());
        closeWindow("Propertis_Offerta_Form");
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        bool asked = false;
        for (const auto& call : dialogs.calls.mid(before))
            if (call.prompt == text("Calc_Price", 35)) {
                asked = true;
                EXPECT_EQ(call.buttons & 0x0F, ui::vbYesNoCancel);
            }
        EXPECT_TRUE(asked);
        EXPECT_EQ(program->state().OffersDb
                      ->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = 61"))
                      .toInt(),
                  c.storedModules);
        // The run leaves the last module it priced open; Cancel leaves the drawn one.
        EXPECT_EQ(program->state().CurModulId, c.repriced ? c.storedModules : drawn);
        EXPECT_EQ(program->moduleStorage().unsaved(), !c.repriced);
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

// The one question before unsaved work would go, in every command that
// replaces or closes the open module: Yes saves first, No goes on without,
// Cancel leaves the module open as it was.
class UnsavedWorkQuestion : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        if (HasFatalFailure())
            return;
        // New Module's box with the standard's comment is not among the questions counted here.
        program->state().ShowStdMessage = 0;
        ASSERT_TRUE(importCommands(QByteArray(
            "[OFFER]\r\nOFFER=71\r\n"
            "[MODULE]\r\nMODULE=1\r\nWIDTH=1300\r\nHEIGHT=1400\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
            "[COMMANDS]\r\nFRAME(650;700)\r\nWINDOW(650;700;TT-1W)\r\nSAVE\r\n"
            "[MODULE]\r\nMODULE=2\r\nWIDTH=900\r\nHEIGHT=1200\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
            "[COMMANDS]\r\nFRAME(450;600)\r\nSAVE\r\n"
            "[MODULE]\r\nMODULE=3\r\nWIDTH=1100\r\nHEIGHT=1500\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
            "[COMMANDS]\r\nFRAME(550;750)\r\nSAVE\r\n")));
        if (QWidget* w = program->childWindow(QStringLiteral("GenFromFile")))
            w->parentWidget()->close();
        settle();
    }
    void menu(const char* name)
    {
        program->window().model().runMenuCommand(QLatin1String(name));
        settle();
    }
    QString question() const { return common::LangText(program->state(), QStringLiteral("Main_form"), 75); }
    int32_t storedWidth(int32_t modul)
    {
        return model::loadStoredModule(*program->state().OffersDb, 71, modul).shape.width;
    }
    // Module 71/1 opened, 1350 typed over its width in Module > Dimensions.
    void widen()
    {
        ASSERT_TRUE(program->moduleStorage().openModule(71, 1));
        settle();
        menu("mnu_Modul_dim");
        auto* dims = child<drawing::Modul_dimensions_form>("Modul_dimensions_form");
        ASSERT_NE(dims, nullptr);
        ASSERT_EQ(dims->X_Dim->text(), QStringLiteral("1300"));
        type(dims->X_Dim, QStringLiteral("1350"));
        click(dims->OK_Command);
        dims->parentWidget()->close();
        settle();
        ASSERT_EQ(session().geometry().module.width, 1350);
        ASSERT_TRUE(program->moduleStorage().unsaved());
        ASSERT_EQ(storedWidth(1), 1300);
    }
    struct Shown {
        int32_t offer, modul, width;
        bool operator==(const Shown&) const = default;
    };
    Shown shown()
    {
        return {program->state().CurOfferId, program->state().CurModulId, session().geometry().module.width};
    }
};

TEST_F(UnsavedWorkQuestion, OpenAsksAndCancelKeepsTheModuleAsItWas)
{
    const struct {
        const char* name;
        int answer;
        Shown after;
        int32_t stored;
    } cases[] = {
        {"Cancel", ui::vbCancel, {71, 1, 1350}, 1300},
        {"Yes", ui::vbYes, {71, 3, 1100}, 1350},
        {"No", ui::vbNo, {71, 3, 1100}, 1300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        widen();
        if (HasFatalFailure())
            return;
        const int64_t undo = session().working().snapshots().UndoPos;
        // Ctrl+O: Module > Open.
        QAction* open = program->window().menuAction(QStringLiteral("mnu_Modul_Open"));
        ASSERT_NE(open, nullptr);
        open->trigger();
        settle();
        auto* dialog = child<offers::Open_offerta_Form>("Open_offerta_Form");
        ASSERT_NE(dialog, nullptr);
        type(dialog->Text2(), QStringLiteral("71"));
        type(dialog->Text3(), QStringLiteral("3"));
        const qsizetype before = messages().size();
        dialogs.queueMsgBox(c.answer);
        click(dialog->OK_Command());
        EXPECT_EQ(messages().mid(before), QStringList{question()});
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        EXPECT_EQ(shown(), c.after);
        EXPECT_EQ(storedWidth(1), c.stored);
        if (c.answer == ui::vbCancel) {
            // Nothing of the module changed: its undo history neither.
            EXPECT_TRUE(program->moduleStorage().unsaved());
            EXPECT_EQ(session().working().snapshots().UndoPos, undo);
        }
        dialog->parentWidget()->close();
        settle();
        if (storedWidth(1) != 1300) {
            // The next case starts from the stored module as it was.
            ASSERT_TRUE(program->moduleStorage().openModule(71, 1));
            settle();
            menu("mnu_Modul_dim");
            auto* dims = child<drawing::Modul_dimensions_form>("Modul_dimensions_form");
            ASSERT_NE(dims, nullptr);
            type(dims->X_Dim, QStringLiteral("1300"));
            click(dims->OK_Command);
            dims->parentWidget()->close();
            menu("mnu_Modul_Save");
            ASSERT_EQ(storedWidth(1), 1300);
        }
    }
}

// Every other command that would replace or close the module asks the same
// question, in the same words; Cancel leaves the module and the program as
// they were, and the command does nothing.
TEST_F(UnsavedWorkQuestion, EveryCommandThatWouldDropTheModuleAsksTheOneQuestionAndCancelDoesNothing)
{
    const struct {
        const char* name;
        const char* menu;
        const char* window;  // the command's window, not opened after Cancel
    } commands[] = {
        {"Module > New", "mnu_New_Modul", "New_Modul_Form"},
        {"Offert > Save offer as", "mnu_Oferta_SaveAs", "FormSaveOfferAs"},
        {"Admin > Options", "mnu_Options", nullptr},
        {"Module > Exit", "mnu_exit", nullptr},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        widen();
        if (HasFatalFailure())
            return;
        const qsizetype before = messages().size();
        dialogs.queueMsgBox(ui::vbCancel);
        menu(c.menu);
        EXPECT_EQ(messages().mid(before), QStringList{question()});
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        EXPECT_FALSE(program->ended());
        EXPECT_TRUE(system.started.isEmpty()) << system.started.join(u'|').toStdString();
        if (c.window) {
            EXPECT_EQ(program->childWindow(QLatin1String(c.window)), nullptr);
        }
        EXPECT_EQ(shown(), (Shown{71, 1, 1350}));
        EXPECT_TRUE(program->moduleStorage().unsaved());
        EXPECT_EQ(storedWidth(1), 1300);
    }
}

// A locked module's changes can be kept only under other numbers: every
// command that would drop them asks in words of their own, with Yes (Module >
// Save as opens, the command does nothing), No (the command goes on without
// them) and Cancel (everything as it was).
TEST_F(UnsavedWorkQuestion, ALockedModulesChangesAreAskedAboutAndKeptThroughSaveAs)
{
    const struct {
        const char* name;
        std::function<void()> run;
        // What the command left when it went on: true when it did.
        std::function<bool()> wentOn;
    } commands[] = {
        {"Module > New", [this] { menu("mnu_New_Modul"); },
         [this] { return program->childWindow(QStringLiteral("New_Modul_Form")) != nullptr; }},
        {"Module > Open",
         [this] {
             menu("mnu_Modul_Open");
             auto* dialog = child<offers::Open_offerta_Form>("Open_offerta_Form");
             ASSERT_NE(dialog, nullptr);
             type(dialog->Text2(), QStringLiteral("71"));
             type(dialog->Text3(), QStringLiteral("3"));
             click(dialog->OK_Command());
         },
         [this] { return program->state().CurModulId == 3; }},
        {"Module > Exit", [this] { menu("mnu_exit"); },
         [this] { return program->ended(); }},
    };
    const QString locked = common::LangText(program->state(), QStringLiteral("Main_form"), kTextLockedModuleQuestion);
    ASSERT_FALSE(locked.isEmpty());
    for (int answer : {ui::vbCancel, ui::vbYes, ui::vbNo}) {
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(c.name) + (answer == ui::vbYes ? ", Yes" : answer == ui::vbNo ? ", No" : ", Cancel"));
            if (program->ended())
                restart();
            for (const char* window : {"Open_offerta_Form", "New_Modul_Form"})
                if (QWidget* w = program->childWindow(QLatin1String(window)))
                    w->parentWidget()->close();
            program->state().OffersDb->execute(QStringLiteral("UPDATE Offerta_propertis SET lock_flag = 0 WHERE Offerta_id = 71"));
            widen();
            if (HasFatalFailure())
                return;
            // Locked meanwhile, with its offer.
            program->state().OffersDb->execute(QStringLiteral("UPDATE Offerta_propertis SET lock_flag = 1 WHERE Offerta_id = 71"));
            ASSERT_TRUE(program->moduleStorage().locked());
            const qsizetype before = messages().size();
            dialogs.queueMsgBox(answer);
            c.run();
            settle();
            EXPECT_EQ(messages().mid(before), QStringList{locked});
            EXPECT_EQ(dialogs.pendingAnswers(), 0);
            EXPECT_EQ(c.wentOn(), answer == ui::vbNo);
            if (program->ended())
                continue;
            EXPECT_EQ(storedWidth(1), 1300);
            if (answer == ui::vbNo)
                continue;
            EXPECT_EQ(shown(), (Shown{71, 1, 1350}));
            EXPECT_TRUE(program->moduleStorage().unsaved());
            auto* saveAs = child<offers::Open_offerta_Form>("Open_offerta_Form");
            if (answer == ui::vbYes) {
                ASSERT_NE(saveAs, nullptr) << "Module > Save as keeps the work";
                EXPECT_EQ(saveAs->model().OpenOfferMode, offers::OpenOfferModel::SaveAs);
            } else {
                EXPECT_TRUE(!saveAs || saveAs->model().OpenOfferMode != offers::OpenOfferModel::SaveAs);
            }
        }
    }
}

// Pricing the offer again opens its other modules: a locked open module's
// changes, which no save stores under its numbers, are asked about first.
TEST_F(UnsavedWorkQuestion, PricingTheOfferAgainAsksBeforeALockedModulesChangesGo)
{
    const QString locked = common::LangText(program->state(), QStringLiteral("Main_form"), kTextLockedModuleQuestion);
    for (int answer : {ui::vbCancel, ui::vbNo}) {
        SCOPED_TRACE(answer == ui::vbNo ? "No" : "Cancel");
        widen();
        if (HasFatalFailure())
            return;
        // Module 1 locked by its own mark; the offer and its other modules are not.
        const QString variables = program->state()
                                      .OffersDb->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE "
                                                                       "Offerta_id = 71 AND Modul_id = 1"))
                                      .toString();
        program->state().OffersDb->execute(
            QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Offerta_id = 71 AND Modul_id = 1"),
            {common::VarSet(QStringLiteral("lock_flag"), 1, variables)});
        ASSERT_TRUE(program->moduleStorage().locked());
        menu("mnu_Offerta_Propertis");
        auto* w = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
        ASSERT_NE(w, nullptr);
        dialogs.queueMsgBox(ui::vbOK);  // price the offer again
        dialogs.queueMsgBox(answer);
        const qsizetype before = messages().size();
        click(w->Gen_Price_Command());
        w->parentWidget()->close();
        settle();
        EXPECT_TRUE(messages().mid(before).contains(locked)) << messages().mid(before).join(u'|').toStdString();
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        EXPECT_EQ(storedWidth(1), 1300);
        // No: the run went on and left its last module open; Cancel: nothing ran.
        EXPECT_EQ(shown(), answer == ui::vbNo ? (Shown{71, 3, 1100}) : (Shown{71, 1, 1350}));
        program->state().OffersDb->execute(
            QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Offerta_id = 71 AND Modul_id = 1"),
            {variables});
    }
}

// What is typed in the offer window is work of the open offer: opening a
// module of another offer, which reloads that window, asks the one question
// first. Yes stores the typing with the module, No drops it, Cancel keeps the
// module, the offer and the typing.
TEST_F(UnsavedWorkQuestion, TypingInTheOfferWindowIsAskedAboutBeforeOpenReplacesTheOffer)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(72)));
    if (QWidget* w = program->childWindow(QStringLiteral("GenFromFile")))
        w->parentWidget()->close();
    auto client = [this] {
        return program->state().OffersDb->scalar(QStringLiteral("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = 71")).toString();
    };
    const struct {
        const char* name;
        int answer;
        int32_t openOffer;
        QString stored;
    } cases[] = {
        {"Cancel", ui::vbCancel, 71, QString()},
        {"No", ui::vbNo, 72, QString()},
        {"Yes", ui::vbYes, 72, QStringLiteral("Mueller GmbH")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(program->moduleStorage().openModule(71, 1));
        settle();
        ASSERT_FALSE(program->moduleStorage().unsaved());
        menu("mnu_Offerta_Propertis");
        auto* offer = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
        ASSERT_NE(offer, nullptr);
        type(offer->clientBox(), QStringLiteral("Mueller GmbH"));
        menu("mnu_Modul_Open");
        auto* dialog = child<offers::Open_offerta_Form>("Open_offerta_Form");
        ASSERT_NE(dialog, nullptr);
        QTreeWidget* tree = dialog->TreeView1();
        tree->expandAll();
        settle();
        QTreeWidgetItem* node = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).startsWith(QStringLiteral("72 ")))
                node = tree->topLevelItem(i)->child(0);
        ASSERT_NE(node, nullptr);
        const qsizetype before = messages().size();
        dialogs.queueMsgBox(c.answer);
        desktopDoubleClick(tree->viewport(), tree->visualItemRect(node).center());
        // The offer window asks about its own typing, once, before the module goes.
        EXPECT_EQ(messages().mid(before), QStringList{common::LangText(program->state(), QStringLiteral("Window_keys"), 1)});
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        EXPECT_EQ(program->state().CurOfferId, c.openOffer);
        EXPECT_EQ(client(), c.stored);
        if (c.answer == ui::vbCancel) {
            offer = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(offer->clientBox()->text(), QStringLiteral("Mueller GmbH"));
        }
        dialog->parentWidget()->close();
        if (auto* w = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form")) {
            w->clientBox()->clear();  // the next case types afresh
            w->parentWidget()->close();
        }
        settle();
        ASSERT_EQ(dialogs.pendingAnswers(), 0);
    }
}

// A glazing distance typed in the cell window and not yet applied is work
// of the open module: Module > New and Exit ask the one question about it,
// Yes stores it with the module, Cancel keeps the window and its typing.
TEST_F(UnsavedWorkQuestion, WhatIsTypedInACellWindowIsAskedAboutWithTheModule)
{
    auto storedDistance = [this](int32_t cell) {
        return common::VarGet(QStringLiteral("Dist_h_gl"), model::loadStoredModule(*program->state().OffersDb, 71, 1)
                                                              .construction.at(cell).Variables);
    };
    const struct {
        const char* name;
        const char* command;
        int answer;
        bool stored;
        bool kept;  // the cell window still open afterwards
    } cases[] = {
        {"New, Cancel", "mnu_New_Modul", ui::vbCancel, false, true},
        {"New, Yes", "mnu_New_Modul", ui::vbYes, true, true},
        {"Exit, Cancel", "mnu_exit", ui::vbCancel, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(program->moduleStorage().openModule(71, 1));
        settle();
        ASSERT_FALSE(program->moduleStorage().unsaved());
        int32_t cell = 0;
        for (const auto& [id, e] : session().construction().rows)
            if (e.isCell() && !e.Fill.isEmpty())
                cell = id;
        ASSERT_GT(cell, 0);
        const QString before = storedDistance(cell);
        const model::Element& e = session().construction().at(cell);
        clickAt((e.Real_x_up + e.Real_x_down) / 2, (e.Real_y_up + e.Real_y_down) / 2, Qt::RightButton);
        auto* w = child<properties::Propertis_Cell_form>("Propertis_Cell_form");
        ASSERT_NE(w, nullptr);
        clickNode(w, "CorE00D1");
        ASSERT_TRUE(w->TxtCorValSm->isVisible());
        type(w->TxtCorValSm, QStringLiteral("6,5"));
        const qsizetype asked = messages().size();
        dialogs.queueMsgBox(c.answer);
        menu(c.command);
        EXPECT_EQ(messages().mid(asked), QStringList{question()});
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        if (QWidget* nm = program->childWindow(QStringLiteral("New_Modul_Form")))
            nm->parentWidget() ? nm->parentWidget()->close() : nm->close();
        settle();
        EXPECT_EQ(storedDistance(cell) != before, c.stored) << storedDistance(cell).toStdString();
        if (c.stored)
            EXPECT_EQ(storedDistance(cell), QStringLiteral("13"));
        // The new module's dialog was closed without a module: the window stays.
        auto* still = child<properties::Propertis_Cell_form>("Propertis_Cell_form");
        EXPECT_EQ(still != nullptr, c.kept);
        if (c.kept && still) {
            if (c.answer == ui::vbCancel)
                EXPECT_EQ(still->TxtCorValSm->text(), QStringLiteral("6,5"));
            still->parentWidget()->close();
            settle();
        }
        ASSERT_EQ(dialogs.pendingAnswers(), 0);
    }
}

// Admin > Restore Settings ends the program once the backup is imported, and
// the end clears the open module's recovery copy: the one question comes
// after the restore's own Yes and before anything is imported. Cancel leaves
// the settings, the module and the program as they were.
struct RestoreCase {
    const char* name;
    int answer;
    bool ends;
    int32_t stored;
};

class RestoreSettingsQuestion : public UnsavedWorkQuestion, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreSettingsQuestion, IsAskedBeforeTheImportAndCancelLeavesEverything)
{
    const RestoreCase& c = GetParam();
    const QString key = QStringLiteral("Restored check");
    const QString util = folder.filePath(QStringLiteral("Util"));
    ASSERT_TRUE(QDir().mkpath(util));
    {
        QFile f(QDir(util).filePath(QStringLiteral("duVx11_20261201093000.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(key.toUtf8() + "=from the backup\r\n\r\n\r\n[Config]\r\n");
    }
    widen();
    if (HasFatalFailure())
        return;
    // Loaded afresh: the window lists the backups as it loads.
    if (QWidget* w = program->childWindow(QStringLiteral("Restore")))
        w->parentWidget()->close();
    settle();
    menu("mnuAdminRestore");
    auto* restore = child<common::Restore>("Restore");
    ASSERT_NE(restore, nullptr);
    ASSERT_EQ(restore->TreeView1()->topLevelItemCount(), 1);
    restore->TreeView1()->setCurrentItem(restore->TreeView1()->topLevelItem(0));
    const qsizetype before = messages().size();
    dialogs.queueMsgBox(ui::vbYes);  // restore this backup
    dialogs.queueMsgBox(c.answer);
    click(restore->Gen_Comm());
    const QStringList asked = messages().mid(before);
    ASSERT_GE(asked.size(), 2) << asked.join(u'|').toStdString();
    EXPECT_EQ(asked[1], question());
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_EQ(program->ended(), c.ends);
    EXPECT_EQ(setting(key), c.ends ? QStringLiteral("from the backup") : QString());
    if (!c.ends) {
        EXPECT_EQ(asked.size(), 2) << asked.join(u'|').toStdString();
        EXPECT_EQ(shown(), (Shown{71, 1, 1350}));
        EXPECT_TRUE(program->moduleStorage().unsaved());
        EXPECT_EQ(storedWidth(1), 1300);
        EXPECT_NE(program->childWindow(QStringLiteral("Restore")), nullptr);
        return;
    }
    restart();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(storedWidth(1), c.stored);
    EXPECT_EQ(program->state().CurModulId, 0) << "a clean end brings no module back";
}

const RestoreCase kRestoreCases[] = {
    {"Cancel", ui::vbCancel, false, 1300},
    {"No", ui::vbNo, true, 1300},
    {"Yes", ui::vbYes, true, 1350},
};

INSTANTIATE_TEST_SUITE_P(Answers, RestoreSettingsQuestion, ::testing::ValuesIn(kRestoreCases),
                         [](const ::testing::TestParamInfo<RestoreCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vx::shell::test
