// The Generate reports run with recording writers: what runs, in which
// order, with which arguments, and what the user gets when something fails.

#include "reports/windows/gen_report_string_model.h"

#include "common/office/office_output.h"
#include "common/office/office_templates.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "platform/office/workbook_io.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "support/temp_program_folder.h"
#include "support/test_paths.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>

namespace gen_report_string_model_test {
using namespace vx::reports;
using Status = GenerateRunResult::Status;

namespace {

class RecordingHost : public GenerateReportsHost {
public:
    int ask(const QString& message, int buttons, int silentAnswer) override
    {
        calls << QStringLiteral("ask:") + message;
        lastButtons = buttons;
        lastSilent = silentAnswer;
        if (answers.empty())
            return silentAnswer;  // questions switched off
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    RecalcStatus recalculate(const QString& selection) override
    {
        calls << QStringLiteral("recalc:") + selection;
        return recalcStatus;
    }
    void logMessage(const QString& message, int32_t code) override
    {
        calls << QStringLiteral("log:%1:").arg(code) + message;
    }
    void logEvent(const QString& message) override { calls << QStringLiteral("event:") + message; }
    void blockInput(bool blocked) override
    {
        calls << (blocked ? QStringLiteral("block") : QStringLiteral("unblock"));
        this->blocked = blocked;
    }

    QStringList calls;
    std::deque<int> answers;
    RecalcStatus recalcStatus = RecalcStatus::Completed;
    int lastButtons = -1;
    int lastSilent = -1;
    bool blocked = false;

    QStringList only(const QString& prefix) const
    {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }
};

class RecordingOptimisation : public ReportOptimisation {
public:
    explicit RecordingOptimisation(QStringList& calls) : m_calls(calls) {}
    void show() override { m_calls << QStringLiteral("optima:show"); }
    bool runPass(int bars) override
    {
        m_calls << QStringLiteral("optima:pass%1").arg(bars);
        if (bars == failingPass && errorsLogged > 0 && errorCount)
            *errorCount = errorsLogged;
        return bars != failingPass || errorsLogged > 0;
    }
    void printPlan(int kind) override { m_calls << QStringLiteral("optima:plan%1").arg(kind); }

    int failingPass = 0;     // the pass that goes wrong
    int errorsLogged = 0;    // 0: it does not complete; else it completes but logs this many lines
    int* errorCount = nullptr;

private:
    QStringList& m_calls;
};

const char* const kAllSheetBoxes[] = {"Check1(0)", "Check1(5)", "Check1(6)", "CheckMaterialiGroup", "Check1(2)",
                                      "CheckMedial_Result", "CheckArcs", "Check1(3)", "Check1(7)", "Check1(8)",
                                      "Check1(9)", "CheckBlinds", "CheckBlindAcc", "CheckMosquito", "CheckMosquitoAcc",
                                      "Check1(10)"};

class GenerateReportsRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        office.programFolder = folder.path();
        office.reportsFolder = folder.filePath(QStringLiteral("Reports"));
        office.openResults = false;
        office.logError = [this](const QString& m, int32_t) { host.calls << QStringLiteral("office:") + m; };
        makeModel();
    }
    void makeModel()
    {
        model = std::make_unique<GenerateReportsModel>(state, *settings, host);
        ReportRun& run = model->run();
        run.office = &office;
        run.langText = [](const QString& form, int n) -> QString { return form + QLatin1Char('#') + QString::number(n); };
        for (const SheetSpec& s : reportSheets())
            model->sheets().add(s.shortName, recorder(s.shortName));
    }
    // Takes its sheet, writes one row naming itself and its arguments.
    SheetWriter recorder(const QString& name)
    {
        return [this, name](ReportRun& run, SheetPos& pos) {
            order << QStringLiteral("%1(%2,row%3)").arg(name).arg(run.byModuleArg).arg(pos.row);
            actions << state.CurAction;
            if (!run.takeSheet(name, pos))
                return WriterResult{WriterResult::Status::Failed, {}};
            QVariant v = name;
            vx::common::SheetSetCell(office, office.ReportBook, int16_t(pos.index), 0, pos.row, v, false, false);
            ++pos.row;
            return WriterResult{};
        };
    }
    void tick(std::initializer_list<const char*> boxes)
    {
        for (const char* b : boxes)
            ASSERT_TRUE(model->setBox(QLatin1String(b), 1)) << b;
    }
    QStringList sheetsOf(const QString& file)
    {
        const vx::office::Workbook wb = vx::office::loadWorkbook(file);
        QStringList out;
        for (int i = 0; i < wb.sheetCount(); ++i)
            out << wb.sheet(i).name() + QLatin1Char('=') + wb.sheet(i).value(0, 0).toString();
        return out;
    }

    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::settings::SettingsStore> store = std::make_unique<vx::settings::SettingsStore>(folder.settingsPath());
    vx::ui::ScriptedDialogs dialogs;
    std::unique_ptr<vx::common::UserSettings> settings = std::make_unique<vx::common::UserSettings>(*store, &dialogs);
    vx::common::ProgramState state;
    vx::common::OfficeContext office;
    RecordingHost host;
    std::unique_ptr<GenerateReportsModel> model;
    QStringList order;
    QStringList actions;
};

}  // namespace

TEST_F(GenerateReportsRun, RunsTheTickedWritersInTheRunsOrderWithTheirArguments)
{
    for (const char* b : kAllSheetBoxes)
        ASSERT_TRUE(model->setBox(QLatin1String(b), 1));
    tick({"CheckbyModul"});
    model->Form_Load();
    model->setSelection(QStringLiteral(" 12;15(3) "));
    const GenerateRunResult r = model->Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::Done);
    // The by-module flag reaches the writers that take it; the lists of
    // glasses, blinds and nets and the assembly accessories always get 0.
    EXPECT_EQ(order.join(QLatin1Char(' ')),
              QStringLiteral("Mat(-1,row0) MatGrp(-1,row0) PrCostS(-1,row0) CutSch(-1,row0) Glaz(0,row0) Blind(0,row0) "
                             "BlindAcc(0,row0) Mosq(0,row0) MosqAcc(0,row0) Spec(-1,row0) Glass(-1,row0) GlMat(-1,row0) "
                             "Ass(-1,row0) Assaccs(0,row0) Arcs(-1,row0) MedRes(-1,row0)"));
    for (const QString& a : std::as_const(actions))
        EXPECT_TRUE(a.startsWith(QLatin1String("GenReport - "))) << a.toStdString();
    EXPECT_EQ(state.CurAction, QString());
    // A new workbook: the sheets in the order they were taken, all kept.
    EXPECT_EQ(model->lastRun().keepList(), QStringLiteral(";1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;"));
    ASSERT_TRUE(QFileInfo::exists(r.workbookPath));
    EXPECT_EQ(sheetsOf(r.workbookPath).size(), 16);
    // The selection was new: recalculated without a question, trimmed.
    EXPECT_EQ(host.only(QStringLiteral("ask:")), QStringList());
    EXPECT_EQ(host.only(QStringLiteral("recalc:")), QStringList{QStringLiteral("recalc:12;15(3)")});
    EXPECT_EQ(host.only(QStringLiteral("event:")), QStringList{QStringLiteral("event:Calc - OK - 12;15(3)")});
    EXPECT_EQ(state.ReportTitle, QStringLiteral("12;15(3)"));
    EXPECT_EQ(model->Label9(), QStringLiteral("12;15(3)"));
    EXPECT_EQ(host.calls.first(), QStringLiteral("block"));
    EXPECT_EQ(host.calls.last(), QStringLiteral("unblock"));
}

TEST_F(GenerateReportsRun, WithTheTemplateMatAndMatGrpKeepTheirTwoSheetsAndTheRestGo)
{
    vx::common::InstallOfficeTemplates(vx::test::dataDir() + QStringLiteral("/templates"), folder.filePath(QStringLiteral("Config")));
    tick({"Check1(6)", "CheckMaterialiGroup"});
    model->Form_Load();
    model->setSelection(QStringLiteral("12"));
    const GenerateRunResult r = model->Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::Done);
    EXPECT_EQ(model->lastRun().keepList(), QStringLiteral(";1;12;"));
    EXPECT_EQ(sheetsOf(r.workbookPath),
              (QStringList{"Gen_report_string#6=Mat", "Gen_report_string#25=MatGrp"}));
    // A selection not calculated yet: recalculated without a question.
    EXPECT_EQ(host.only(QStringLiteral("recalc:")), QStringList{QStringLiteral("recalc:12")});
    EXPECT_TRUE(host.only(QStringLiteral("ask:")).isEmpty());
}

TEST_F(GenerateReportsRun, TheSameSelectionAsksAndEachAnswerDoesWhatItSays)
{
    struct Case {
        std::deque<int> answers;  // empty: questions are off, the silent answer counts
        bool recalculated;
        bool written;
        Status status;
    } cases[] = {
        {{vx::ui::vbYes}, true, true, Status::Done},
        {{vx::ui::vbNo}, false, true, Status::Done},
        {{vx::ui::vbCancel}, false, false, Status::Cancelled},
        {{}, true, true, Status::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.empty() ? -1 : c.answers.front());
        host.calls.clear();
        order.clear();
        state.ReportTitle = QStringLiteral("12");
        model->Form_Load();
        model->setBox(QStringLiteral("Check1(6)"), 1);
        host.answers = c.answers;
        const GenerateRunResult r = model->Gen_Comm_MouseDown();
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(host.only(QStringLiteral("ask:")), QStringList{QStringLiteral("ask:Gen_report_string#18") + QStringLiteral("12 ? ")});
        EXPECT_EQ(host.lastButtons, int(vx::ui::vbYesNoCancel));
        EXPECT_EQ(host.lastSilent, int(vx::ui::vbYes));
        EXPECT_EQ(host.only(QStringLiteral("recalc:")).size(), c.recalculated ? 1 : 0);
        EXPECT_EQ(host.only(QStringLiteral("event:")).size(), c.recalculated ? 1 : 0);
        EXPECT_EQ(order.size(), c.written ? 1 : 0);
        EXPECT_EQ(r.workbookPath.isEmpty(), !c.written);
        EXPECT_EQ(state.CurAction, QString()) << "cleared on every exit";
        EXPECT_FALSE(host.blocked);
    }
}

TEST_F(GenerateReportsRun, EachRunStartsFromTheDefaultPositionsAndAnEmptyKeepList)
{
    vx::common::InstallOfficeTemplates(vx::test::dataDir() + QStringLiteral("/templates"), folder.filePath(QStringLiteral("Config")));
    model->Form_Load();
    model->setSelection(QStringLiteral("12"));
    tick({"Check1(6)", "Check1(3)"});
    model->Gen_Comm_MouseDown();
    EXPECT_EQ(model->lastRun().keepList(), QStringLiteral(";1;4;"));
    model->setBox(QStringLiteral("Check1(6)"), 0);
    tick({"CheckBlinds"});
    order.clear();
    const GenerateRunResult r = model->Gen_Comm_MouseDown();
    EXPECT_EQ(order, (QStringList{"Glaz(0,row0)", "Blind(0,row0)"})) << "rows start at 0 again";
    EXPECT_EQ(model->lastRun().keepList(), QStringLiteral(";4;13;"));
    EXPECT_EQ(sheetsOf(r.workbookPath), (QStringList{"Gen_report_string#9=Glaz", "Gen_report_string#26=Blind"}));
    for (const SheetSpec& s : reportSheets())
        if (s.shortName != QLatin1String("Glaz") && s.shortName != QLatin1String("Blind"))
            EXPECT_EQ(model->lastRun().position(s.shortName).index, s.defaultIndex) << s.shortName.toStdString();
}

TEST_F(GenerateReportsRun, OptimisationAndByModuleExcludeEachOther)
{
    EXPECT_FALSE(model->isAvailable(QStringLiteral("Check1(4)"))) << "the optimisation is not built";
    EXPECT_FALSE(model->setBox(QStringLiteral("Check1(4)"), 1));
    RecordingOptimisation optima(host.calls);
    model->setOptimisation(&optima);
    tick({"CheckbyModul"});
    tick({"Check1(4)"});
    EXPECT_EQ(model->boxValue(QStringLiteral("CheckbyModul")), 0);
    tick({"CheckbyModul"});
    EXPECT_EQ(model->boxValue(QStringLiteral("Check1(4)")), 0);
    // Unticking either one unticks the other as well.
    tick({"Check1(4)"});
    model->setBox(QStringLiteral("Check1(4)"), 0);
    EXPECT_EQ(model->boxValue(QStringLiteral("CheckbyModul")), 0);
    EXPECT_EQ(model->boxValue(QStringLiteral("Check1(4)")), 0);
}

TEST_F(GenerateReportsRun, OptimisationRunsBothPassesThenPrimeCostOnItsOwnSheet)
{
    RecordingOptimisation optima(host.calls);
    model->setOptimisation(&optima);
    model->Form_Load();
    model->setSelection(QStringLiteral("12"));
    tick({"Check1(4)", "Check1(0)", "Check1(6)"});
    const GenerateRunResult r = model->Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::Done);
    EXPECT_EQ(host.only(QStringLiteral("optima:")),
              (QStringList{"optima:show", "optima:pass2", "optima:plan2", "optima:pass1", "optima:plan1"}));
    EXPECT_EQ(order, (QStringList{"Mat(0,row0)", "PrCost(-1,row0)"}));
    EXPECT_TRUE(model->lastRun().ticked.contains(QStringLiteral("Check1(4)"))) << "the materials sheet reads it";
}

TEST_F(GenerateReportsRun, AnOptimisationPassThatGoesWrongEndsTheRunBeforeAnyWorkbook)
{
    struct Case {
        int failingPass;
        int errorsLogged;
        QStringList optima;
    } cases[] = {
        {2, 0, {"optima:show", "optima:pass2"}},                                     // does not complete
        {1, 0, {"optima:show", "optima:pass2", "optima:plan2", "optima:pass1"}},
        {2, 3, {"optima:show", "optima:pass2"}},                                     // completes with messages
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingPass * 10 + c.errorsLogged);
        host.calls.clear();
        order.clear();
        RecordingOptimisation optima(host.calls);
        optima.failingPass = c.failingPass;
        optima.errorsLogged = c.errorsLogged;
        optima.errorCount = &state.ErrorCount;
        model->setOptimisation(&optima);
        model->Form_Load();
        model->setSelection(QStringLiteral("12"));
        model->documents().add(QStringLiteral("CheckIrGlazing"), [&](ReportRun&) {
            order << QStringLiteral("IrGlazing");
            return WriterResult{};
        });
        tick({"Check1(4)", "Check1(6)", "CheckIrGlazing"});
        const GenerateRunResult r = model->Gen_Comm_MouseDown();
        EXPECT_EQ(r.status, Status::OptimisationFailed);
        EXPECT_EQ(host.only(QStringLiteral("optima:")), c.optima);
        EXPECT_EQ(host.only(QStringLiteral("log:")), QStringList{QStringLiteral("log:5001:Gen_report_string#23")});
        EXPECT_TRUE(order.isEmpty()) << "no writer and no document";
        EXPECT_FALSE(office.ReportBook.isOpen());
        EXPECT_EQ(state.CurAction, QString());
        model->setOptimisation(nullptr);
    }
}

TEST_F(GenerateReportsRun, OnlyTheOptimisationBoxShowsTheWindowAndWritesNothing)
{
    RecordingOptimisation optima(host.calls);
    model->setOptimisation(&optima);
    model->Form_Load();
    model->setSelection(QStringLiteral("12"));
    tick({"Check1(4)"});
    const GenerateRunResult r = model->Gen_Comm_MouseDown();
    EXPECT_EQ(host.only(QStringLiteral("optima:")), QStringList{QStringLiteral("optima:show")});
    EXPECT_TRUE(r.workbookPath.isEmpty());
    EXPECT_FALSE(office.ReportBook.isOpen());
}

TEST_F(GenerateReportsRun, DocumentBoxesAloneWriteOnlyTheirDocuments)
{
    for (const char* d : {"CheckIrGlazing", "CheckBlindsDetails", "CheckMosquitoDetails"})
        model->documents().add(QLatin1String(d), [this, d](ReportRun&) {
            order << QLatin1String(d);
            return WriterResult{};
        });
    model->Form_Load();
    model->setSelection(QStringLiteral("12"));
    // The irregular glazing box also counts when grey.
    ASSERT_TRUE(model->setBox(QStringLiteral("CheckIrGlazing"), 2));
    tick({"CheckMosquitoDetails"});
    const GenerateRunResult r = model->Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::Done);
    EXPECT_EQ(order, (QStringList{"CheckIrGlazing", "CheckMosquitoDetails"}));
    EXPECT_TRUE(r.workbookPath.isEmpty());
    EXPECT_FALSE(office.ReportBook.isOpen()) << "no workbook without a sheet box";
}

TEST_F(GenerateReportsRun, NothingSelectedNothingCalculatedAndNoReportTickedTellsTheUser)
{
    model->Form_Load();
    ASSERT_TRUE(model->setBox(QStringLiteral("CheckbyModul"), 1));  // alone it does nothing
    const GenerateRunResult r = model->Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::NothingToDo);
    ASSERT_EQ(host.calls.size(), 1) << host.calls.join(u'|').toStdString();
    EXPECT_TRUE(host.calls.first().startsWith(QStringLiteral("ask:Gen_report_string#36"))) << host.calls.first().toStdString();
    EXPECT_FALSE(r.recalculated);
}

// Reports ticked but no offer or module: the run says what it needs and
// neither recalculates nor writes anything, whatever the tables hold.
TEST_F(GenerateReportsRun, NoOfferOrModuleTickedTellsTheUserAndWritesNothing)
{
    for (const char* title : {"", "12"}) {
        SCOPED_TRACE(title);
        host.calls.clear();
        state.ReportTitle = QLatin1String(title);
        makeModel();
        model->Form_Load();
        tick({"Check1(6)", "Check1(0)"});
        model->setSelection(QStringLiteral(" "));
        const GenerateRunResult r = model->Gen_Comm_MouseDown();
        EXPECT_EQ(r.status, Status::NothingToDo);
        EXPECT_EQ(host.calls, QStringList{QStringLiteral("ask:Gen_report_string#40")});
        EXPECT_EQ(host.lastButtons, int(vx::ui::vbOKOnly + vx::ui::vbInformation));
        EXPECT_TRUE(r.workbookPath.isEmpty());
        EXPECT_EQ(state.ReportTitle, QLatin1String(title));
    }
}

TEST_F(GenerateReportsRun, NoReportTickedForTheSelectionAlreadyCalculatedSaysSoBeforeAnyQuestion)
{
    state.ReportTitle = QStringLiteral("12");
    model->Form_Load();
    ASSERT_TRUE(model->setBox(QStringLiteral("CheckbyModul"), 1));
    for (const char* selection : {"12", " 12 "}) {
        SCOPED_TRACE(selection);
        host.calls.clear();
        model->setSelection(QString::fromLatin1(selection));
        const GenerateRunResult r = model->Gen_Comm_MouseDown();
        EXPECT_EQ(r.status, Status::NothingToDo);
        EXPECT_EQ(host.calls, QStringList{QStringLiteral("ask:Gen_report_string#37")});
        EXPECT_EQ(host.lastButtons, int(vx::ui::vbOKOnly + vx::ui::vbInformation));
    }
    // A new selection is still recalculated: the tables then hold it.
    host.calls.clear();
    model->setSelection(QStringLiteral("15"));
    const GenerateRunResult r = model->Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::Done);
    EXPECT_TRUE(r.recalculated);
    EXPECT_TRUE(host.only(QStringLiteral("ask:")).isEmpty());
    EXPECT_EQ(state.ReportTitle, QStringLiteral("15"));
}

TEST_F(GenerateReportsRun, TheSheetsAndDocumentsThatFailedAreNamedWhenTheRunEnds)
{
    const auto failing = [](ReportRun&) { return WriterResult{WriterResult::Status::Failed, {}}; };
    model->sheets().add(QStringLiteral("MatGrp"), [this](ReportRun& run, SheetPos& pos) -> WriterResult {
        // Half a sheet: its title, then the table is gone.
        run.takeSheet(QStringLiteral("MatGrp"), pos);
        QVariant v = QStringLiteral("half");
        vx::common::SheetSetCell(office, office.ReportBook, int16_t(pos.index), 0, pos.row++, v, false, false);
        throw std::runtime_error("lost the table");
    });
    model->documents().add(QStringLiteral("Print_SpecifikaciaKitDiap"), failing);
    model->documents().add(QStringLiteral("CheckIrGlazing"), failing);
    // Incomplete counts too: the document is there, but not whole.
    model->documents().add(QStringLiteral("CheckBlindsDetails"),
                           [](ReportRun&) { return WriterResult{WriterResult::Status::Incomplete, {}}; });
    model->documents().add(QStringLiteral("CheckMosquitoDetails"), [](ReportRun&) { return WriterResult{}; });
    model->Form_Load();
    model->setSelection(QStringLiteral("12"));
    tick({"Check1(6)", "CheckMaterialiGroup", "Check1(9)", "CheckIrGlazing", "CheckBlindsDetails",
          "CheckMosquitoDetails"});
    const GenerateRunResult r = model->Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::Done);
    EXPECT_EQ(r.failed, (QStringList{"MatGrp", "Print_SpecifikaciaKitDiap", "CheckIrGlazing", "CheckBlindsDetails"}));
    // Told once, by the names the user ticked, after input came back.
    ASSERT_GE(host.calls.size(), 2);
    EXPECT_EQ(host.calls.mid(host.calls.size() - 2),
              (QStringList{"unblock", "ask:Gen_report_string#38Gen_report_string#25, Gen_report_string#39, "
                                      "Gen_report_string#20, Gen_report_string#28"}));
    EXPECT_EQ(host.lastButtons, int(vx::ui::vbOKOnly + vx::ui::vbExclamation));

    // A run where everything was written tells nothing.
    host.calls.clear();
    makeModel();
    model->Form_Load();
    model->setSelection(QStringLiteral("15"));
    tick({"Check1(6)"});
    EXPECT_TRUE(model->Gen_Comm_MouseDown().failed.isEmpty());
    EXPECT_TRUE(host.only(QStringLiteral("ask:")).isEmpty());
}

TEST_F(GenerateReportsRun, BoxesWithoutAWriterAreNotAvailable)
{
    GenerateReportsModel bare(state, *settings, host);
    for (const ReportBox& b : reportBoxes()) {
        SCOPED_TRACE(b.name.toStdString());
        EXPECT_EQ(bare.isAvailable(b.name), b.name == QLatin1String("CheckbyModul"));
        EXPECT_EQ(bare.setBox(b.name, 1), b.name == QLatin1String("CheckbyModul"));
    }
    // The assembly document plugs in before the assembly sheet without a change to the run.
    model->documents().add(QStringLiteral("Print_SpecifikaciaKitDiap"), [this](ReportRun&) {
        order << QStringLiteral("KitDiap");
        return WriterResult{};
    });
    model->Form_Load();
    model->setSelection(QStringLiteral("12"));
    tick({"Check1(8)", "Check1(9)"});
    model->Gen_Comm_MouseDown();
    EXPECT_EQ(order, (QStringList{"GlMat(0,row0)", "KitDiap", "Ass(0,row0)"}));
}

TEST_F(GenerateReportsRun, TheChangeIdChoiceOutlivesARestart)
{
    model->Form_Load();
    EXPECT_EQ(model->changeIdIndex(), 0);
    model->Change_ID_Combo_Click(1);
    EXPECT_EQ(state.ChangeIdChoice, 1);
    // The program ends and starts again over the same settings file.
    model.reset();
    settings.reset();
    store = std::make_unique<vx::settings::SettingsStore>(folder.settingsPath());
    settings = std::make_unique<vx::common::UserSettings>(*store, &dialogs);
    state.ChangeIdChoice = 0;
    makeModel();
    model->Form_Load();
    EXPECT_EQ(model->changeIdIndex(), 1);
    EXPECT_EQ(state.ChangeIdChoice, 1);
    EXPECT_EQ(store->getSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"),
                                QStringLiteral("Change ID Combo")),
              QStringLiteral("1"));
}

TEST_F(GenerateReportsRun, ASecondRunWhileOneRunsIsRefused)
{
    GenerateRunResult inner;
    inner.status = Status::Done;
    model->sheets().add(QStringLiteral("Mat"), [&](ReportRun& run, SheetPos& pos) {
        // A writer letting window events through: the button is pressed again.
        inner = model->Gen_Comm_MouseDown();
        run.takeSheet(QStringLiteral("Mat"), pos);
        QVariant v = QStringLiteral("Mat");
        vx::common::SheetSetCell(office, office.ReportBook, int16_t(pos.index), 0, pos.row++, v, false, false);
        return WriterResult{};
    });
    model->Form_Load();
    model->setSelection(QStringLiteral("12"));
    tick({"Check1(6)"});
    const GenerateRunResult outer = model->Gen_Comm_MouseDown();
    EXPECT_EQ(inner.status, Status::Busy);
    EXPECT_EQ(outer.status, Status::Done);
    EXPECT_EQ(host.only(QStringLiteral("recalc:")).size(), 1);
    EXPECT_EQ(model->lastRun().keepList(), QStringLiteral(";1;"));
    EXPECT_FALSE(model->running());
}

TEST_F(GenerateReportsRun, ABadSelectionIsRefusedNamingItsElementWithNothingRecalculated)
{
    const std::pair<const char*, const char*> cases[] = {
        {"12;15(3", "15(3"},
        {"12;x(3);14", "x(3)"},
        {"12;abc", "abc"},
    };
    for (const auto& [selection, element] : cases) {
        SCOPED_TRACE(selection);
        host.calls.clear();
        state.ReportTitle = QStringLiteral("7");
        model->Form_Load();
        tick({"Check1(6)"});
        model->setSelection(QString::fromLatin1(selection));
        const GenerateRunResult r = model->Gen_Comm_MouseDown();
        EXPECT_EQ(r.status, Status::BadSelection);
        EXPECT_EQ(host.only(QStringLiteral("log:")),
                  QStringList{QStringLiteral("log:0:Gen_report_string#33") + QLatin1String(element)});
        EXPECT_TRUE(host.only(QStringLiteral("recalc:")).isEmpty());
        EXPECT_TRUE(host.only(QStringLiteral("ask:")).isEmpty());
        EXPECT_TRUE(order.isEmpty());
        EXPECT_EQ(state.ReportTitle, QStringLiteral("7"));
        EXPECT_EQ(state.CurAction, QString());
        EXPECT_FALSE(host.blocked);
    }
}

TEST_F(GenerateReportsRun, FailedRecalculationWritesNoReports)
{
    host.recalcStatus = RecalcStatus::Failed;
    model->Form_Load();
    tick({"Check1(6)"});
    model->setSelection(QStringLiteral("12"));
    const GenerateRunResult r = model->Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::RecalcFailed);
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(state.ReportTitle, QString()) << "the next run recalculates";
    EXPECT_TRUE(host.only(QStringLiteral("event:")).isEmpty());

    // Incomplete tables still give their reports; the next press asks.
    host.recalcStatus = RecalcStatus::Incomplete;
    EXPECT_EQ(model->Gen_Comm_MouseDown().status, Status::Done);
    EXPECT_EQ(order.size(), 1);
    EXPECT_EQ(state.ReportTitle, QStringLiteral("12"));
}

TEST_F(GenerateReportsRun, AWriterFailingMidRunStillLeavesAFinishedWorkbook)
{
    vx::common::InstallOfficeTemplates(vx::test::dataDir() + QStringLiteral("/templates"), folder.filePath(QStringLiteral("Config")));
    struct Case {
        const char* name;
        SheetWriter writer;
        QStringList sheets;
    } cases[] = {
        // Throws before taking its sheet: its template sheet goes too.
        {"throws first", [](ReportRun&, SheetPos&) -> WriterResult { throw std::runtime_error("no rows"); },
         {"Gen_report_string#6=Mat", "Gen_report_string#9=Glaz"}},
        // Writes its title, then throws: what it wrote stays.
        {"throws after a row",
         [this](ReportRun& run, SheetPos& pos) -> WriterResult {
             run.takeSheet(QStringLiteral("MatGrp"), pos);
             QVariant v = QStringLiteral("half");
             vx::common::SheetSetCell(office, office.ReportBook, int16_t(pos.index), 0, pos.row++, v, false, false);
             throw std::runtime_error("lost the table");
         },
         {"Gen_report_string#6=Mat", "Gen_report_string#9=Glaz", "Gen_report_string#25=half"}},
        {"reports a failure", [](ReportRun&, SheetPos&) { return WriterResult{WriterResult::Status::Failed, {}}; },
         {"Gen_report_string#6=Mat", "Gen_report_string#9=Glaz"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        makeModel();
        model->sheets().add(QStringLiteral("MatGrp"), c.writer);
        model->Form_Load();
        model->setSelection(QStringLiteral("12"));
        tick({"Check1(6)", "CheckMaterialiGroup", "Check1(3)"});
        const GenerateRunResult r = model->Gen_Comm_MouseDown();
        EXPECT_EQ(r.status, Status::Done) << "the run goes on with the next writer";
        EXPECT_EQ(r.failed, QStringList{QStringLiteral("MatGrp")});
        ASSERT_TRUE(QFileInfo::exists(r.workbookPath));
        EXPECT_EQ(sheetsOf(r.workbookPath), c.sheets);
        if (QString(c.name).startsWith(QLatin1String("throws")))
            EXPECT_EQ(host.only(QStringLiteral("log:0:Error   Gen_report_string Gen_Comm_MouseDown - MatGrp - ")).size(), 1);
        EXPECT_EQ(state.CurAction, QString());
    }
}

TEST_F(GenerateReportsRun, WhatAWriterLeftOutIsShown)
{
    model->sheets().add(QStringLiteral("Mat"), [this](ReportRun& run, SheetPos& pos) {
        run.takeSheet(QStringLiteral("Mat"), pos);
        QVariant v = QStringLiteral("Mat");
        vx::common::SheetSetCell(office, office.ReportBook, int16_t(pos.index), 0, pos.row++, v, false, false);
        return WriterResult{WriterResult::Status::Incomplete, {QStringLiteral("VP9999")}};
    });
    model->Form_Load();
    model->setSelection(QStringLiteral("12"));
    tick({"Check1(6)"});
    const GenerateRunResult r = model->Gen_Comm_MouseDown();
    EXPECT_EQ(r.skipped, QStringList{QStringLiteral("Mat: VP9999")});
    EXPECT_EQ(host.only(QStringLiteral("log:5000:")), QStringList{QStringLiteral("log:5000:Gen_report_string#34Mat: VP9999")});
    EXPECT_FALSE(r.workbookPath.isEmpty());
}

TEST_F(GenerateReportsRun, FormLoadShowsTheOpenModuleTheLastSelectionAndTheStoredCombo)
{
    state.CurOfferId = 12;
    state.CurModulId = 3;
    state.ReportTitle = QStringLiteral("12(3);14");
    settings->SaveStatusSetting(QStringLiteral("Change ID Combo"), QStringLiteral("2"));
    model->Form_Load();
    EXPECT_EQ(model->Label7(), QStringLiteral("12(3)"));
    EXPECT_EQ(model->Label9(), QStringLiteral("12(3);14"));
    EXPECT_EQ(model->Label1(), QStringLiteral("12(3);14"));
    EXPECT_EQ(model->changeIdIndex(), 2);
    EXPECT_EQ(state.ChangeIdChoice, 2);
    EXPECT_EQ(model->run().caption(QStringLiteral("PrCost")), QStringLiteral("Gen_report_string#12"));
    EXPECT_EQ(model->run().caption(QStringLiteral("Assaccs")), QStringLiteral("Gen_report_string#2"));

    model->logFormError(QStringLiteral("Load"), QStringLiteral("no table"));
    EXPECT_EQ(host.only(QStringLiteral("log:")), QStringList{QStringLiteral("log:2:Error   Gen_report_string  Load - no table")});
}

}  // namespace gen_report_string_model_test
