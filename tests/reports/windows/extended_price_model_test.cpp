// The Extended price window's logic over a stored demo offer: the tree read
// and pre-ticked at load, the selection from the ticks, the refusal of
// offers with modules marked with errors, and the workbook.

#include "reports/windows/extended_price_model.h"

#include "common/office/office_output.h"
#include "common/program_state.h"
#include "model/module_marks.h"
#include "model/storage_fixtures.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vx;
using reports::ExtendedPriceModel;
using reports::ExtendedPriceRun;
using Status = reports::ExtendedPriceRun::Status;

namespace {

class RecordingHost : public reports::ExtendedPriceHost {
public:
    explicit RecordingHost(common::ProgramState& state) : m_state(state) {}
    void logMessage(const QString& message, int32_t code) override
    {
        calls << QStringLiteral("log:%1:").arg(code) + message;
        actions << m_state.CurAction;
    }
    void blockInput(bool blocked) override
    {
        calls << (blocked ? QStringLiteral("block") : QStringLiteral("unblock"));
        // The action stands until the pointer is back.
        actions << m_state.CurAction;
    }
    QStringList calls;
    QStringList actions;

private:
    common::ProgramState& m_state;
};

// Offer 41 (modules 1, 2, 3) and offer 42 (module 1) stored.
struct WindowFixture : test::StorageFixture {
    common::ProgramState state;
    RecordingHost host{state};
    common::OfficeContext office;
    std::unique_ptr<ExtendedPriceModel> model;

    WindowFixture()
    {
        vb::setDecimalSeparatorOverride(u'.');
        const test::DemoOffer o = test::demoOffer();
        for (const auto& m : o.modules) {
            openInMemory(m, o);
            if (!model::Modul_save(ctx, s))
                ADD_FAILURE() << "a demo module was not saved";
        }
        const test::DemoModule bare = test::bareModule(42, 1);
        openInMemory(bare, o);
        if (!model::Modul_save(ctx, s))
            ADD_FAILURE() << "the bare module was not saved";
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        office.programFolder = dir.filePath(QStringLiteral("Program"));
        office.openResults = false;
    }
    ~WindowFixture() { vb::setDecimalSeparatorOverride(QChar()); }

    ExtendedPriceModel& load(const QString& reportTitle)
    {
        state.ReportTitle = reportTitle;
        reports::ExtendedPriceServices services;
        services.offersDb = offers.get();
        services.office = &office;
        services.langText = [](const QString& form, int n) { return QStringLiteral("%1#%2").arg(form).arg(n); };
        model = std::make_unique<ExtendedPriceModel>(state, host, services);
        model->Form_Load();
        return *model;
    }
    int node(const QString& key) const { return model->tree().find(key); }
    QStringList workbooks() const { return QDir(office.reportsFolder).entryList(QDir::Files); }
};

}  // namespace

TEST(ExtendedPriceWindow, LoadTicksWhatTheReportTitleNames)
{
    struct Case {
        const char* title;
        const char* label;
        QList<const char*> ticked;  // node keys
        QList<const char*> bold;
    };
    const Case cases[] = {
        {"41(3)", "41(3)", {"S41x3"}, {"F141"}},
        {"42", "42", {"F142", "S42x1"}, {"F142"}},
        {"", "", {}, {}},
        // Ids the tree lacks still stand in the label.
        {"77(1)", "77(1)", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        WindowFixture f;
        ExtendedPriceModel& m = f.load(QString::fromLatin1(c.title));
        EXPECT_EQ(m.Label1(), QString::fromLatin1(c.label));
        QStringList ticked, bold;
        for (const auto& n : m.tree().nodes()) {
            if (n.ticked)
                ticked << n.key;
            if (n.bold)
                bold << n.key;
        }
        QStringList wantTicked, wantBold;
        for (const char* k : c.ticked)
            wantTicked << QString::fromLatin1(k);
        for (const char* k : c.bold)
            wantBold << QString::fromLatin1(k);
        EXPECT_EQ(ticked, wantTicked);
        EXPECT_EQ(bold, wantBold);
    }
    // Offers show client and date, every node its id as its tag.
    WindowFixture f;
    f.load(QString());
    const auto& offer = f.model->tree().nodes()[f.node(QStringLiteral("F141"))];
    EXPECT_EQ(offer.text, QStringLiteral("41 - Demo client / 2.3.2026"));
    EXPECT_EQ(offer.tag, QStringLiteral("41"));
    EXPECT_EQ(f.model->tree().nodes()[f.node(QStringLiteral("S41x2"))].tag, QStringLiteral("2"));
}

TEST(ExtendedPriceWindow, TicksMakeTheSelection)
{
    WindowFixture f;
    ExtendedPriceModel& m = f.load(QString());
    m.TreeView1_NodeCheck(f.node(QStringLiteral("F141")), true);
    EXPECT_EQ(m.Label1(), QStringLiteral("41"));
    m.TreeView1_NodeCheck(f.node(QStringLiteral("S41x1")), false);
    EXPECT_EQ(m.Label1(), QStringLiteral("41(2,3)"));
    m.TreeView1_NodeCheck(f.node(QStringLiteral("S41x2")), false);
    EXPECT_EQ(m.Label1(), QStringLiteral("41(3)"));
    m.TreeView1_NodeCheck(f.node(QStringLiteral("F142")), true);
    EXPECT_EQ(m.Label1(), QStringLiteral("41(3);42"));
    const auto& offer = m.tree().nodes()[f.node(QStringLiteral("F141"))];
    EXPECT_FALSE(offer.ticked);
    EXPECT_TRUE(offer.bold);
}

TEST(ExtendedPriceWindow, AnEmptySelectionDoesNothing)
{
    WindowFixture f;
    ExtendedPriceModel& m = f.load(QString());
    const ExtendedPriceRun r = m.Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::Nothing);
    EXPECT_TRUE(f.host.calls.isEmpty()) << f.host.calls.join(u'\n').toStdString();
    EXPECT_TRUE(f.workbooks().isEmpty());
    EXPECT_TRUE(f.state.CurAction.isEmpty());
}

TEST(ExtendedPriceWindow, OffersWithModulesMarkedWithErrorsAreRefused)
{
    struct Case {
        const char* selection;
        const char* refusal;
    };
    // Every module of a selected offer counts, also one not ticked.
    const Case cases[] = {
        {"41(3)", "41(3)(2); "},
        {"42;41", "41(2); "},
        {"41(1,3);42", "41(1,3)(2); "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        WindowFixture f;
        ASSERT_TRUE(catalogue::Set_IsErrors(*f.offers, 41, 2, 1));
        ExtendedPriceModel& m = f.load(QString::fromLatin1(c.selection));
        const ExtendedPriceRun r = m.Gen_Comm_MouseDown();
        EXPECT_EQ(r.status, Status::Refused);
        EXPECT_EQ(r.refusal, QString::fromLatin1(c.refusal));
        EXPECT_EQ(f.host.calls, (QStringList{QStringLiteral("block"),
                                             QStringLiteral("log:5001:Main_form#145") + QLatin1String(c.refusal),
                                             QStringLiteral("unblock")}));
        EXPECT_TRUE(f.host.actions[1].contains(QRegularExpression(QStringLiteral("^PriceExtend_Report - \\d{1,6}$"))))
            << f.host.actions[1].toStdString();
        EXPECT_TRUE(f.workbooks().isEmpty());
        EXPECT_TRUE(f.state.CurAction.isEmpty());
    }
}

TEST(ExtendedPriceWindow, AnUnmarkedSelectionWritesTheWorkbook)
{
    WindowFixture f;
    ExtendedPriceModel& m = f.load(QString());
    m.TreeView1_NodeCheck(f.node(QStringLiteral("F141")), true);
    m.TreeView1_NodeCheck(f.node(QStringLiteral("F142")), true);
    ASSERT_EQ(m.Label1(), QStringLiteral("41;42"));
    const ExtendedPriceRun r = m.Gen_Comm_MouseDown();
    ASSERT_EQ(r.status, Status::Written) << f.host.calls.join(u'\n').toStdString();
    EXPECT_EQ(r.report.status, reports::ExtendPriceResult::Status::Written);
    EXPECT_EQ(r.report.moduleRows, 4);
    EXPECT_EQ(f.workbooks().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(r.report.workbookPath));
    EXPECT_EQ(f.host.calls, (QStringList{QStringLiteral("block"), QStringLiteral("unblock")}));
    EXPECT_TRUE(f.host.actions[1].startsWith(QStringLiteral("PriceExtend_Report - "))) << f.host.actions.join(u'|').toStdString();
    EXPECT_TRUE(f.state.CurAction.isEmpty());
    // The run opens no module and changes no tick.
    EXPECT_EQ(m.Label1(), QStringLiteral("41;42"));
}

TEST(ExtendedPriceWindow, ABadSelectionIsLoggedAndWritesNothing)
{
    WindowFixture f;
    ExtendedPriceModel& m = f.load(QStringLiteral("41;42("));
    const ExtendedPriceRun r = m.Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_EQ(r.report.status, reports::ExtendPriceResult::Status::Refused);
    ASSERT_EQ(f.host.calls.size(), 3);
    EXPECT_TRUE(f.host.calls[1].startsWith(QStringLiteral("log:0:Error Print_ExtendPrice_Report:  - ")));
    EXPECT_TRUE(f.host.calls[1].contains(QStringLiteral("\"42(\"")));
    EXPECT_TRUE(f.workbooks().isEmpty());
}
