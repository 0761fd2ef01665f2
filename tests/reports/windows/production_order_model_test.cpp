// The production order window's logic over stored demo offers, with the
// program's steps recorded: the step order, the dates and period, the
// refusals, the stops before the materials sheet, the store-document
// outcomes and the locks the reloaded tree shows.

#include "reports/windows/production_order_model.h"

#include "common/program_state.h"
#include "model/module_marks.h"
#include "model/storage_fixtures.h"
#include "platform/db/maintenance.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace production_order_test {

using namespace vx;
using reports::GenReportResult;
using reports::MaterialsResult;
using reports::OrderPassStatus;
using reports::ProductionOrderModel;
using reports::ProductionOrderRun;
using Status = reports::ProductionOrderRun::Status;
using StoreDocument = reports::MaterialsResult::StoreDocument;

// Records every step; the outcomes are set per test. The materials step
// locks the selection the way the store step does when its documents are
// made.
class RecordingOrderHost : public reports::ProductionOrderHost {
public:
    RecordingOrderHost(common::ProgramState& state, db::Database& offers) : m_state(state), m_offers(offers) {}

    int ask(const QString& message, int buttons, int silentAnswer) override
    {
        steps << QStringLiteral("ask:%1:%2:").arg(buttons).arg(silentAnswer) + message;
        return buttons == ui::vbYesNo ? answer : ui::vbOK;
    }
    void logMessage(const QString& message, int32_t code) override
    {
        steps << QStringLiteral("log:%1:").arg(code) + message;
    }
    void logEvent(const QString& message) override { steps << QStringLiteral("event:") + message; }
    void blockInput(bool blocked) override
    {
        steps << (blocked ? QStringLiteral("block") : QStringLiteral("unblock"));
        actions << m_state.CurAction;
    }
    int32_t openOfferId() const override { return openOffer; }
    int32_t openModulId() const override { return openModul; }
    bool openModuleLocked() const override { return openLocked; }
    bool Modul_save() override
    {
        steps << QStringLiteral("save");
        return saveOk;
    }
    GenReportResult recalculate(const QString& selection, const QString& start, const QString& period) override
    {
        steps << QStringLiteral("recalc:%1|%2|%3").arg(selection, start, period);
        return recalc;
    }
    bool robotModulFound() const override { return robots; }
    bool showOptimisation() override
    {
        steps << QStringLiteral("optima");
        return gathered;
    }
    OrderPassStatus runOptimisation(int mode) override
    {
        steps << QStringLiteral("pass:%1").arg(mode);
        return mode == 2 ? pass2 : pass1;
    }
    MaterialsResult printMaterials(const QString& selection, const QString& title, bool storeDocuments) override
    {
        steps << QStringLiteral("materials:%1|%2|%3").arg(selection, title).arg(storeDocuments);
        boxesDuringRun = model && model->Check1(4) && model->Check1(6) && model->Check1(10);
        if (materials.storeDocument == StoreDocument::Made) {
            const catalogue::LockOutcome r = catalogue::set_Lock_Offer(m_offers, selection, 0, 0);
            EXPECT_TRUE(r.ok) << r.error.toStdString();
        }
        return materials;
    }
    bool ExportAutoLineFiles() override
    {
        steps << QStringLiteral("autoline");
        return true;
    }
    bool SaveOptinizationIn_opt(int type, QString& name) override
    {
        steps << QStringLiteral("opt:%1:%2").arg(type).arg(name);
        if (type == 1)
            name = planName;
        return planOk;
    }
    bool Print_OfertaOOficeTab(int mode) override
    {
        steps << QStringLiteral("plan:%1").arg(mode);
        return true;
    }
    GenReportResult robotScheme(const QString& selection) override
    {
        steps << QStringLiteral("robots:") + selection;
        GenReportResult r;
        r.status = GenReportResult::Status::Completed;
        return r;
    }
    QStringList planSawTags() override
    {
        steps << QStringLiteral("sawtags");
        return s14;
    }
    bool ExportDovirMachineFile(const QString& s) override { return saw(QStringLiteral("dovir:") + s); }
    bool ExportUrbanMachineFile(const QString& s) override { return saw(QStringLiteral("urban:") + s); }
    bool ExportKabanMachineFile(const QString& s) override { return saw(QStringLiteral("kaban:") + s); }
    GenReportResult schemeDocument(const QString& selection, const QString& start, const QString& period) override
    {
        steps << QStringLiteral("scheme:%1|%2|%3").arg(selection, start, period);
        GenReportResult r;
        r.status = GenReportResult::Status::Completed;
        return r;
    }

    // Outcomes.
    int answer = ui::vbYes;
    int32_t openOffer = 0, openModul = 0;
    bool openLocked = false;
    bool saveOk = true;
    GenReportResult recalc = completed();
    bool robots = false;
    bool gathered = true;
    OrderPassStatus pass2 = OrderPassStatus::Completed, pass1 = OrderPassStatus::Completed;
    MaterialsResult materials = madeDocuments();
    QString planName = QStringLiteral("41.opt");
    bool planOk = true;
    QStringList s14;
    bool sawOk = true;
    const ProductionOrderModel* model = nullptr;

    QStringList steps;
    QStringList actions;
    bool boxesDuringRun = false;

    static GenReportResult completed()
    {
        GenReportResult r;
        r.status = GenReportResult::Status::Completed;
        return r;
    }
    static MaterialsResult madeDocuments()
    {
        MaterialsResult m;
        m.storeDocument = StoreDocument::Made;
        return m;
    }

private:
    bool saw(const QString& step)
    {
        steps << step;
        return sawOk;
    }
    common::ProgramState& m_state;
    db::Database& m_offers;
};

// Offer 41 (modules 1, 2, 3) and offer 42 (module 1) stored.
struct OrderFixture : test::StorageFixture {
    common::ProgramState state;
    std::unique_ptr<RecordingOrderHost> host;
    std::unique_ptr<ProductionOrderModel> model;

    OrderFixture()
    {
        vb::setDecimalSeparatorOverride(u'.');
        // The stored offers are the same for every case: saved once, copied after.
        static QTemporaryDir cache;
        const QString prepared = cache.filePath(QStringLiteral("Offers.mdb"));
        if (!QFile::exists(prepared)) {
            const test::DemoOffer o = test::demoOffer();
            for (const auto& m : o.modules) {
                openInMemory(m, o);
                if (!model::Modul_save(ctx, s))
                    ADD_FAILURE() << "a demo module was not saved";
            }
            openInMemory(test::bareModule(42, 1), o);
            if (!model::Modul_save(ctx, s))
                ADD_FAILURE() << "the bare module was not saved";
            db::compactDatabase(dir.filePath(QStringLiteral("Offers.mdb")), prepared);
        } else {
            const QString path = dir.filePath(QStringLiteral("OrderOffers.mdb"));
            if (!QFile::copy(prepared, path))
                ADD_FAILURE() << "the stored offers were not copied";
            offers = db::Database::open(path);
            ctx.offersDb = offers.get();
        }
        state.clock = [this] { return clock; };
        host = std::make_unique<RecordingOrderHost>(state, *offers);
    }
    ~OrderFixture() { vb::setDecimalSeparatorOverride(QChar()); }

    ProductionOrderModel& load()
    {
        ProductionOrderModel::Services services;
        services.offersDb = offers.get();
        services.settings = &settings;
        services.langText = [](const QString& form, int n) { return QStringLiteral("%1#%2").arg(form).arg(n); };
        model = std::make_unique<ProductionOrderModel>(state, *host, services);
        host->model = model.get();
        model->Form_Load();
        return *model;
    }
    int node(const QString& key) const { return model->tree().find(key); }
    void tick(const char* key) { model->TreeView1_NodeCheck(node(QLatin1String(key)), true); }
    void lock(const char* selection)
    {
        ASSERT_TRUE(catalogue::set_Lock_Offer(*offers, QLatin1String(selection), 0, 0).ok);
    }
    // The steps without the questions' and notices' texts.
    QStringList stepNames() const
    {
        QStringList out;
        for (const QString& s : host->steps)
            out << s.section(u':', 0, 0);
        return out;
    }
};

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QLatin1String(s);
    return out;
}


TEST(ProductionOrder, RunsItsStepsInOrderAndLocksTheOrderedModules)
{
    struct Case {
        const char* name;
        int16_t automaticExport;
        bool robots;
        QStringList s14;
        QStringList steps;
        QStringList saws;
    };
    const QStringList common = names({"block", "ask", "recalc", "event", "optima", "pass", "pass", "materials"});
    const Case cases[] = {
        {"plain", 0, false, {}, common + names({"opt", "opt", "plan", "plan", "sawtags", "unblock"}), {}},
        // The production-line files and the robot scheme only in the export mode.
        {"export mode", 1, true, {},
         common + names({"autoline", "opt", "opt", "plan", "plan", "robots", "sawtags", "unblock"}), {}},
        {"export mode, no robot", 1, false, {},
         common + names({"autoline", "opt", "opt", "plan", "plan", "sawtags", "unblock"}), {}},
        // A row counts for its first tag: ";1002;" beside ";1001;" writes no Urban file.
        {"saws", 0, false, {";1002;;1001;", ";1004;", ";1001;", "", ";1004;"},
         common + names({"opt", "opt", "plan", "plan", "sawtags", "dovir", "kaban", "unblock"}),
         names({";1001;", ";1004;"})},
        {"all saws", 0, false, {";1004;", ";1002;", ";1001;"},
         common + names({"opt", "opt", "plan", "plan", "sawtags", "dovir", "urban", "kaban", "unblock"}),
         names({";1001;", ";1002;", ";1004;"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFixture f;
        f.state.AutomaticExportMode = c.automaticExport;
        f.host->robots = c.robots;
        f.host->s14 = c.s14;
        ProductionOrderModel& m = f.load();
        f.tick("S41x1");
        f.tick("S41x3");
        f.tick("F142");
        ASSERT_EQ(m.Label1(), QStringLiteral("41(1,3);42"));
        const ProductionOrderRun r = m.Gen_Comm_MouseDown();
        EXPECT_EQ(r.status, Status::Done) << f.host->steps.join(u'\n').toStdString();
        EXPECT_EQ(f.stepNames(), c.steps);
        EXPECT_EQ(r.sawCentres, c.saws);
        EXPECT_TRUE(r.notice.isEmpty()) << r.notice.toStdString();
        EXPECT_TRUE(f.host->boxesDuringRun);
        EXPECT_FALSE(m.Check1(10));
        // The plan files: the single bars first, the paired under the same name.
        EXPECT_TRUE(f.host->steps.contains(QStringLiteral("opt:1:")));
        EXPECT_TRUE(f.host->steps.contains(QStringLiteral("opt:2:41.opt")));
        EXPECT_EQ(f.host->steps.filter(QStringLiteral("plan:")), names({"plan:2", "plan:1"}));
        EXPECT_TRUE(f.host->steps.contains(QStringLiteral("materials:41(1,3);42|Stuff|1")));
        EXPECT_TRUE(f.host->steps.contains(QStringLiteral("event:Calc - OK - 41(1,3);42")));
        EXPECT_TRUE(f.host->actions.first().contains(QRegularExpression(QStringLiteral("^Offer->Order - \\d{1,6}$"))))
            << f.host->actions.first().toStdString();
        EXPECT_TRUE(f.state.CurAction.isEmpty());
        EXPECT_FALSE(m.running());
        // The window loads again: the ordered modules locked (bold, ticked),
        // the offer with locked and unlocked modules dark red, nothing selected.
        EXPECT_TRUE(m.Label1().isEmpty());
        const auto& nodes = m.tree().nodes();
        for (const char* key : {"S41x1", "S41x3", "S42x1", "F142"}) {
            EXPECT_TRUE(nodes[f.node(QLatin1String(key))].bold) << key;
            EXPECT_TRUE(nodes[f.node(QLatin1String(key))].ticked) << key;
        }
        EXPECT_FALSE(nodes[f.node(QStringLiteral("S41x2"))].bold);
        EXPECT_FALSE(nodes[f.node(QStringLiteral("F141"))].bold);
        EXPECT_EQ(nodes[f.node(QStringLiteral("F141"))].colour, reports::ReportTree::kDarkRed);
    }
}

TEST(ProductionOrder, StopsBeforeTheMaterialsSheetWhenAStepBeforeItIsIncomplete)
{
    struct Case {
        const char* name;
        GenReportResult::Status recalc;
        bool moduleFailed;
        bool gathered;
        OrderPassStatus pass2, pass1;
        Status status;
        QStringList steps;
    };
    const QStringList start = names({"block", "ask", "recalc"});
    const Case cases[] = {
        {"recalculation failed", GenReportResult::Status::Failed, false, true, OrderPassStatus::Completed,
         OrderPassStatus::Completed, Status::RecalcFailed, start + names({"log", "unblock"})},
        {"recalculation refused", GenReportResult::Status::Refused, false, true, OrderPassStatus::Completed,
         OrderPassStatus::Completed, Status::RecalcFailed, start + names({"log", "unblock"})},
        {"a module left out", GenReportResult::Status::Incomplete, true, true, OrderPassStatus::Completed,
         OrderPassStatus::Completed, Status::RecalcFailed, start + names({"log", "unblock"})},
        {"pieces not gathered", GenReportResult::Status::Completed, false, false, OrderPassStatus::Completed,
         OrderPassStatus::Completed, Status::OptimisationIncomplete,
         start + names({"event", "optima", "log", "unblock"})},
        {"paired pass stopped", GenReportResult::Status::Completed, false, true, OrderPassStatus::Stopped,
         OrderPassStatus::Completed, Status::OptimisationIncomplete,
         start + names({"event", "optima", "pass", "log", "unblock"})},
        {"paired pass left pieces off", GenReportResult::Status::Completed, false, true,
         OrderPassStatus::Incomplete, OrderPassStatus::Completed, Status::OptimisationIncomplete,
         start + names({"event", "optima", "pass", "log", "unblock"})},
        {"single pass failed", GenReportResult::Status::Completed, false, true, OrderPassStatus::Completed,
         OrderPassStatus::Failed, Status::OptimisationIncomplete,
         start + names({"event", "optima", "pass", "pass", "log", "unblock"})},
        {"single pass refused", GenReportResult::Status::Completed, false, true, OrderPassStatus::Completed,
         OrderPassStatus::Refused, Status::OptimisationIncomplete,
         start + names({"event", "optima", "pass", "pass", "log", "unblock"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFixture f;
        f.host->recalc.status = c.recalc;
        if (c.moduleFailed)
            f.host->recalc.failed << reports::ModuleRef{41, 3};
        f.host->gathered = c.gathered;
        f.host->pass2 = c.pass2;
        f.host->pass1 = c.pass1;
        ProductionOrderModel& m = f.load();
        f.tick("F141");
        const ProductionOrderRun r = m.Gen_Comm_MouseDown();
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(f.stepNames(), c.steps);
        // No store documents, no locks: the selection stays for another try.
        EXPECT_EQ(m.Label1(), QStringLiteral("41"));
        for (const auto& n : m.tree().nodes())
            EXPECT_FALSE(n.bold) << n.key.toStdString();
        EXPECT_TRUE(f.state.CurAction.isEmpty());
        EXPECT_FALSE(m.running());
    }
    // Items skipped by the catalogue leave every module in: the order goes on.
    OrderFixture f;
    f.host->recalc.status = GenReportResult::Status::Incomplete;
    f.host->recalc.skipped << reports::ReportSkippedItem{{41, 1}, 5, 1103, QStringLiteral("X")};
    f.load();
    f.tick("F141");
    EXPECT_EQ(f.model->Gen_Comm_MouseDown().status, Status::Done);
}

TEST(ProductionOrder, StoreDocumentOutcomes)
{
    struct Case {
        const char* name;
        int16_t result;
        StoreDocument document;
        Status status;
        bool goesOn;
        bool notice;
    };
    const Case cases[] = {
        {"made", 0, StoreDocument::Made, Status::Done, true, false},
        // The store gave its document back at a unit: the sheet is there,
        // the order goes on and says the modules stay unlocked.
        {"unit stop", 0, StoreDocument::UnitStop, Status::Done, true, true},
        {"store not available", 0, StoreDocument::NotAvailable, Status::Done, true, true},
        {"store failed", 1, StoreDocument::Failed, Status::MaterialsFailed, false, false},
        {"sheet failed", 1, StoreDocument::NotAsked, Status::MaterialsFailed, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFixture f;
        f.host->materials.result = c.result;
        f.host->materials.storeDocument = c.document;
        ProductionOrderModel& m = f.load();
        f.tick("F142");
        const ProductionOrderRun r = m.Gen_Comm_MouseDown();
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.storeDocument, c.document);
        EXPECT_EQ(f.host->steps.contains(QStringLiteral("plan:1")), c.goesOn);
        EXPECT_EQ(r.notice.contains(QStringLiteral("ProductionOrder#3")), c.notice) << r.notice.toStdString();
        EXPECT_EQ(f.host->steps.contains(QStringLiteral("ask:0:1:ProductionOrder#3")), c.notice);
        const bool locked = m.tree().nodes()[f.node(QStringLiteral("S42x1"))].bold;
        EXPECT_EQ(locked, c.document == StoreDocument::Made);
        if (!c.goesOn) {
            EXPECT_TRUE(f.host->steps.contains(QStringLiteral("log:0:Error  Gen_report_string2  Gen_Comm_MouseDown - ")))
                << f.host->steps.join(u'\n').toStdString();
            EXPECT_EQ(m.Label1(), QStringLiteral("42"));
        }
    }
}

TEST(ProductionOrder, LaterStepsThatFailAreNamedInTheClosingNotice)
{
    OrderFixture f;
    f.host->planOk = false;
    f.host->sawOk = false;
    f.host->s14 = names({";1001;"});
    ProductionOrderModel& m = f.load();
    f.tick("F142");
    const ProductionOrderRun r = m.Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::Done);
    EXPECT_EQ(r.failedSteps, names({"SaveOptinizationIn_opt(1)", "SaveOptinizationIn_opt(2)", ";1001;"}));
    EXPECT_EQ(r.notice, QStringLiteral("ProductionOrder#6SaveOptinizationIn_opt(1), SaveOptinizationIn_opt(2), ;1001;"));
    EXPECT_TRUE(f.host->steps.contains(QStringLiteral("ask:0:1:") + r.notice));
    // The later steps still ran, and the store documents locked the modules.
    EXPECT_EQ(f.host->steps.filter(QStringLiteral("plan:")).size(), 2);
    EXPECT_TRUE(m.tree().nodes()[f.node(QStringLiteral("S42x1"))].bold);
}

TEST(ProductionOrder, RefusalsChangeNothing)
{
    struct Case {
        const char* name;
        const char* tick;     // empty: nothing ticked
        int32_t showMakeDates;
        const char* period;
        int answer;
        Status status;
        QStringList steps;
    };
    const Case cases[] = {
        {"empty selection", "", 1, "10", ui::vbYes, Status::EmptySelection, names({"ask"})},
        {"period with a fraction", "F142", 1, "2.5", ui::vbYes, Status::BadPeriod, names({"ask"})},
        {"negative period", "F142", 1, "-3", ui::vbYes, Status::BadPeriod, names({"ask"})},
        {"period text", "F142", 1, "ten", ui::vbYes, Status::BadPeriod, names({"ask"})},
        {"empty period", "F142", 1, "", ui::vbYes, Status::BadPeriod, names({"ask"})},
        // No dates are written: the period is not stored anywhere.
        {"period text without dates", "F142", 0, "ten", ui::vbNo, Status::Declined,
         names({"block", "ask", "unblock"})},
        {"answer No", "F142", 1, " 0 ", ui::vbNo, Status::Declined, names({"block", "ask", "unblock"})},
        {"any other answer", "F142", 1, "14", ui::vbCancel, Status::Declined, names({"block", "ask", "unblock"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFixture f;
        f.state.ShowMakeDates = c.showMakeDates;
        f.host->answer = c.answer;
        ProductionOrderModel& m = f.load();
        m.Text3_Change(QLatin1String(c.period));
        if (*c.tick)
            f.tick(c.tick);
        const ProductionOrderRun r = m.Gen_Comm_MouseDown();
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(f.stepNames(), c.steps);
        EXPECT_TRUE(f.state.CurAction.isEmpty());
        EXPECT_FALSE(m.running());
    }
    // The texts: text 8 with OK only answering No when silent; the period
    // refusal names its box; the question's silent answer is No.
    OrderFixture f;
    f.state.ShowMakeDates = 1;
    ProductionOrderModel& m = f.load();
    m.Gen_Comm_MouseDown();
    m.Text3_Change(QStringLiteral("1,5"));
    f.tick("F142");
    m.Gen_Comm_MouseDown();
    f.host->answer = ui::vbNo;
    m.Text3_Change(QStringLiteral("7"));
    m.Gen_Comm_MouseDown();
    EXPECT_EQ(f.host->steps.filter(QStringLiteral("ask:")),
              (QStringList{QStringLiteral("ask:0:7:Gen_report_string2#8"),
                           QStringLiteral("ask:0:1:ProductionOrder#1Gen_report_string2#10: 1,5"),
                           QStringLiteral("ask:4:7:Gen_report_string2#542Gen_report_string2#6")}));
    // The setting keeps what was typed.
    EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("MakePeriod"), QString()).toString(), QStringLiteral("7"));
}

TEST(ProductionOrder, SavesTheOpenModuleOnlyWhenUnlocked)
{
    struct Case {
        const char* name;
        int32_t offer, modul;
        bool locked;
        bool saveOk;
        Status status;
        QStringList steps;
    };
    const QStringList done = names({"recalc", "event", "optima", "pass", "pass", "materials", "opt", "opt", "plan",
                                    "plan", "sawtags", "unblock"});
    const Case cases[] = {
        {"unlocked", 41, 2, false, true, Status::Done, names({"block", "save", "ask"}) + done},
        {"locked", 41, 2, true, true, Status::Done, names({"block", "ask"}) + done},
        {"none open", 0, 0, false, true, Status::Done, names({"block", "ask"}) + done},
        {"save failed", 41, 2, false, false, Status::SaveFailed, names({"block", "save", "log", "unblock"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFixture f;
        f.host->openOffer = c.offer;
        f.host->openModul = c.modul;
        f.host->openLocked = c.locked;
        f.host->saveOk = c.saveOk;
        ProductionOrderModel& m = f.load();
        f.tick("F142");
        EXPECT_EQ(m.Gen_Comm_MouseDown().status, c.status);
        EXPECT_EQ(f.stepNames(), c.steps);
    }
}

TEST(ProductionOrder, DatesAndPeriodTravelWithTheirSettings)
{
    OrderFixture f;
    f.settings.SaveStatusSetting(QStringLiteral("ShowMakeDates"), QStringLiteral("1"));
    f.settings.SaveStatusSetting(QStringLiteral("MakePeriod"), QStringLiteral("12"));
    f.state.ShowMakeDates = 1;
    ProductionOrderModel& m = f.load();
    EXPECT_TRUE(m.Check2());
    EXPECT_EQ(m.Text3(), QStringLiteral("12"));
    // Today at every load; the date travels as dd.mm.yyyy.
    EXPECT_EQ(m.DTPicker1(), QDate(2026, 3, 5));
    m.setStartDate(QDate(2026, 4, 7));
    f.tick("S41x2");
    m.Gen_Comm_MouseDown();
    EXPECT_TRUE(f.host->steps.contains(QStringLiteral("recalc:41(2)|07.04.2026|12"))) << f.host->steps.join(u'\n').toStdString();
    EXPECT_EQ(m.DTPicker1(), QDate(2026, 3, 5));

    // The settings follow the boxes; a text that is no number loads as 0.
    m.Check2_Click(false);
    m.Text3_Change(QStringLiteral("soon"));
    EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("ShowMakeDates"), 9).toInt(), 0);
    m.Form_Load();
    EXPECT_FALSE(m.Check2());
    EXPECT_EQ(m.Text3(), QStringLiteral("0"));
}

TEST(ProductionOrder, SchemeButtonWritesTheSelectionsSchemeWithDates)
{
    OrderFixture f;
    f.state.ShowMakeDates = 1;
    ProductionOrderModel& m = f.load();
    m.setStartDate(QDate(2026, 12, 1));
    f.tick("F141");
    EXPECT_EQ(m.Shema_Click(), GenReportResult::Status::Completed);
    m.Text3_Change(QStringLiteral("x"));
    EXPECT_EQ(m.Shema_Click(), GenReportResult::Status::Refused);
    EXPECT_EQ(f.host->steps, (QStringList{QStringLiteral("scheme:41|01.12.2026|10"),
                                          QStringLiteral("ask:0:1:ProductionOrder#1Gen_report_string2#10: x")}));
}

TEST(ProductionOrder, ASecondStartWhileAnOrderRunsIsRefused)
{
    // The optimisation lets the window system run: a press then comes back
    // into the model while the first order waits in its pass.
    class ReenteringHost : public RecordingOrderHost {
    public:
        using RecordingOrderHost::RecordingOrderHost;
        OrderPassStatus runOptimisation(int mode) override
        {
            if (mode == 2 && reenter) {
                ProductionOrderModel* m = reenter;
                reenter = nullptr;
                inner = m->Gen_Comm_MouseDown().status;
                innerScheme = m->Shema_Click();
            }
            return RecordingOrderHost::runOptimisation(mode);
        }
        ProductionOrderModel* reenter = nullptr;
        Status inner = Status::Done;
        GenReportResult::Status innerScheme = GenReportResult::Status::Completed;
    };
    OrderFixture f;
    auto host = std::make_unique<ReenteringHost>(f.state, *f.offers);
    ReenteringHost* h = host.get();
    f.host = std::move(host);
    ProductionOrderModel& m = f.load();
    h->reenter = &m;
    f.tick("F142");
    EXPECT_EQ(m.Gen_Comm_MouseDown().status, Status::Done);
    EXPECT_EQ(h->inner, Status::Busy);
    EXPECT_EQ(h->innerScheme, GenReportResult::Status::Refused);
    EXPECT_EQ(h->steps.filter(QStringLiteral("recalc:")).size(), 1);
    EXPECT_EQ(h->steps.filter(QStringLiteral("log:5001:ProductionOrder#4")).size(), 2);
}

TEST(ProductionOrder, LockedModulesStayTickedAndOutOfTheSelection)
{
    OrderFixture f;
    f.lock("41(2);42");
    ProductionOrderModel& m = f.load();
    const auto& nodes = m.tree().nodes();
    EXPECT_EQ(nodes[f.node(QStringLiteral("F141"))].colour, reports::ReportTree::kDarkRed);
    EXPECT_TRUE(nodes[f.node(QStringLiteral("F142"))].bold);
    EXPECT_TRUE(nodes[f.node(QStringLiteral("F142"))].ticked);
    f.tick("F141");
    EXPECT_EQ(m.Label1(), QStringLiteral("41(1,3)"));
    EXPECT_EQ(nodes[f.node(QStringLiteral("F141"))].colour, reports::ReportTree::kBlue);
    m.TreeView1_NodeCheck(f.node(QStringLiteral("S42x1")), false);
    EXPECT_TRUE(nodes[f.node(QStringLiteral("S42x1"))].ticked);
    m.TreeView1_NodeCheck(f.node(QStringLiteral("F141")), false);
    EXPECT_TRUE(m.Label1().isEmpty());
    EXPECT_TRUE(nodes[f.node(QStringLiteral("S41x2"))].ticked);
    EXPECT_EQ(nodes[f.node(QStringLiteral("F141"))].colour, reports::ReportTree::kBlack);
    // Order with only the locked ones ticked: they are already ordered.
    const ProductionOrderRun r = m.Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::EmptySelection);
    EXPECT_EQ(f.host->steps, QStringList{QStringLiteral("ask:0:7:ProductionOrder#9")});
}

}  // namespace production_order_test
