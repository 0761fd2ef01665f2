// The Compare offers window's logic over small stored offers: the flat
// tree, the selection from the ticks, the comment box, and the refusals
// and the comparability check before the document run.

#include "reports/windows/compare_offers_model.h"

#include "common/program_state.h"
#include "model/module_marks.h"
#include "model/storage_fixtures.h"

#include <gtest/gtest.h>

namespace compare_offers_model_test {

using namespace vx;
using reports::CompareOffersModel;
using reports::CompareOffersRun;
using Status = reports::CompareOffersRun::Status;

namespace {

class RecordingHost : public reports::CompareOffersHost {
public:
    explicit RecordingHost(common::ProgramState& state) : m_state(state) {}
    void logMessage(const QString& message, int32_t code) override
    {
        logged << QStringLiteral("%1|").arg(code) + message;
    }
    void blockInput(bool blocked) override
    {
        blocks << blocked;
        actions << m_state.CurAction;
    }
    reports::OfferDocumentResult Print_CompareOffers(const QString& selection) override
    {
        printed << selection;
        reports::OfferDocumentResult r;
        r.status = reports::OfferDocumentResult::Status::Written;
        return r;
    }
    QStringList logged;
    QList<bool> blocks;
    QStringList actions;
    QStringList printed;

private:
    common::ProgramState& m_state;
};

struct CompareFixture : test::StorageFixture {
    common::ProgramState state;
    RecordingHost host{state};
    std::unique_ptr<CompareOffersModel> model;

    void addOffer(int32_t id, const QVariant& comment = QStringLiteral("Comment"))
    {
        offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name, comment, "
                                       "Offerta_cr_day, Offerta_cr_month, Offerta_cr_year) VALUES (?, ?, ?, 5, 3, 2016)"),
                        {id, QStringLiteral("client %1").arg(id), comment});
    }
    void addModule(int32_t offer, int32_t modul, int count = 1, int x = 1200, int y = 1500)
    {
        offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, Modul_Count, X_Dim, Y_Dim) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {offer, modul, count, x, y});
    }
    // Offers 12, 15 and 21 with the same two modules.
    void comparableOffers()
    {
        for (int32_t id : {12, 15, 21}) {
            addOffer(id);
            addModule(id, 1);
            addModule(id, 2, 3);
        }
    }
    CompareOffersModel& load()
    {
        model = std::make_unique<CompareOffersModel>(
            state, host, offers.get(), [](const QString& form, int n) { return QStringLiteral("%1#%2").arg(form).arg(n); },
            nullptr);
        model->Form_Load();
        return *model;
    }
    void tick(int32_t offerId)
    {
        model->TreeView1_NodeCheck(model->tree().find(QStringLiteral("F1%1").arg(offerId)), true);
    }
};

}  // namespace

TEST(CompareOffersWindow, FlatTreeOfOffersWithModulesAndSelectionInTreeOrder)
{
    CompareFixture f;
    f.comparableOffers();
    f.addOffer(30);  // no modules: not listed
    CompareOffersModel& m = f.load();
    ASSERT_EQ(m.tree().nodes().size(), 3);
    EXPECT_EQ(m.tree().nodes()[0].text, QStringLiteral("12 - client 12 / 5.3.2016"));
    EXPECT_TRUE(m.tree().nodes()[0].children.isEmpty());
    EXPECT_EQ(m.Label1(), QString());
    for (int32_t id : {15, 12, 21})
        f.tick(id);
    EXPECT_EQ(m.Label1(), QStringLiteral("12;15;21"));
    const CompareOffersRun run = m.Gen_Comm_MouseDown();
    EXPECT_EQ(run.status, Status::Ran);
    EXPECT_EQ(f.host.printed, QStringList{"12;15;21"});
    EXPECT_TRUE(f.host.logged.isEmpty()) << f.host.logged.join(u'\n').toStdString();
    // The action names the run while it runs, and is gone after it.
    ASSERT_EQ(f.host.actions.size(), 2);
    EXPECT_TRUE(f.host.actions[0].startsWith(QLatin1String("CompareOffers - ")));
    EXPECT_TRUE(f.state.CurAction.isEmpty());
    EXPECT_EQ(f.host.blocks, QList<bool>({true, false}));
}

// Each refusal: its notice, and no document.
TEST(CompareOffersWindow, RefusalsBeforeTheDocument)
{
    struct Case {
        const char* name;
        std::function<void(CompareFixture&)> change;  // after the comparable offers are stored
        QList<int32_t> ticks;
        Status status;
        QString notice;
    };
    const Case cases[] = {
        {"nothing ticked", [](CompareFixture&) {}, {}, Status::NothingTicked, "5001|Gen_report_string4#4"},
        {"one offer", [](CompareFixture&) {}, {12}, Status::OneOffer, "5001|Gen_report_string4#6"},
        {"one module more",
         [](CompareFixture& f) { f.addModule(15, 3); }, {12, 15}, Status::NotComparable, "5001|Gen_report_string4#7"},
        {"another module number",
         [](CompareFixture& f) {
             f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Modul_id = 4 WHERE Offerta_id = 15 AND Modul_id = 2"));
         },
         {12, 15}, Status::NotComparable, "5001|Gen_report_string4#7"},
        {"wider by 1 mm",
         [](CompareFixture& f) {
             f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET X_Dim = 1201 WHERE Offerta_id = 21 AND Modul_id = 1"));
         },
         {12, 15, 21}, Status::NotComparable, "5001|Gen_report_string4#7"},
        {"another count",
         [](CompareFixture& f) {
             f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Modul_Count = 2 WHERE Offerta_id = 15 AND Modul_id = 1"));
         },
         {12, 15}, Status::NotComparable, "5001|Gen_report_string4#7"},
        {"marked modules",
         [](CompareFixture& f) {
             ASSERT_TRUE(catalogue::Set_IsErrors(*f.offers, 12, 2, 1));
             ASSERT_TRUE(catalogue::Set_IsErrors(*f.offers, 15, 1, 1));
             f.addModule(15, 9);  // not comparable either: the marks stop it first
         },
         {12, 15}, Status::Marked, "5001|Main_form#14512(2); 15(1); "},
        // An offer whose row is gone would be priced without a scheme.
        {"offer without its row",
         [](CompareFixture& f) { f.offers->execute(QStringLiteral("DELETE FROM Offerta_propertis WHERE Offerta_id = 21")); },
         {12, 21}, Status::MissingOffer, "5001|Gen_report_string4#821; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompareFixture f;
        f.comparableOffers();
        c.change(f);
        CompareOffersModel& m = f.load();
        for (int32_t id : c.ticks)
            f.tick(id);
        const CompareOffersRun run = m.Gen_Comm_MouseDown();
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(f.host.logged, QStringList{c.notice});
        EXPECT_TRUE(f.host.printed.isEmpty());
        EXPECT_TRUE(f.state.CurAction.isEmpty());
        EXPECT_EQ(f.host.blocks, QList<bool>({true, false}));
    }
}

TEST(CompareOffersWindow, TestSelOffersIsExact)
{
    CompareFixture f;
    f.comparableOffers();
    f.addOffer(40);
    f.addModule(40, 1);
    f.addModule(40, 2, 3, 1200, 1500);
    f.addOffer(41);  // the same modules, one a millimetre lower
    f.addModule(41, 1);
    f.addModule(41, 2, 3, 1200, 1499);
    CompareOffersModel& m = f.load();
    EXPECT_TRUE(m.TestSelOffers(QStringLiteral("12;15;21;40")));
    EXPECT_FALSE(m.TestSelOffers(QStringLiteral("12;41")));
    EXPECT_FALSE(m.TestSelOffers(QStringLiteral("12;99")));  // no modules at all
    EXPECT_TRUE(f.host.logged.isEmpty());
}

// The comment box: the offer's comment; a Null comment or an offer deleted
// since the tree was read shows an empty box.
TEST(CompareOffersWindow, CommentOfTheClickedOffer)
{
    CompareFixture f;
    f.addOffer(12, QStringLiteral("Ground floor"));
    f.addModule(12, 1);
    f.addOffer(15, QVariant());
    f.addModule(15, 1);
    f.addOffer(21);
    f.addModule(21, 1);
    CompareOffersModel& m = f.load();
    f.offers->execute(QStringLiteral("DELETE FROM Offerta_propertis WHERE Offerta_id = 21"));
    EXPECT_EQ(m.TreeView1_NodeClick(m.tree().find(QStringLiteral("F112"))), QStringLiteral("Ground floor"));
    EXPECT_EQ(m.TreeView1_NodeClick(m.tree().find(QStringLiteral("F115"))), QString());
    EXPECT_EQ(m.TreeView1_NodeClick(m.tree().find(QStringLiteral("F121"))), QString());
}

}  // namespace compare_offers_model_test
