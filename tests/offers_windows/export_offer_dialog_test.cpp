/*
 * Runs the export dialog's model, and at the end its window, over the temporary databases of
 * OfferWindowFixture. The dialog reaches the program through callbacks, which here count calls or
 * record their arguments, so a test reads its result from those counters and from the shared
 * program state. A test opens the model, moves the current row, then applies the scheme with
 * Command1_Click or presses OK. OK applies the chosen scheme first if it is not yet the offer's,
 * and writes the document after that.
 */
#include "offer_window_fixture.h"

#include "offers/windows/ExportOfferDialog.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vx;
using vx::offers::ExportType;
using vx::test::OfferWindowFixture;

namespace {

struct DialogFixture : OfferWindowFixture {
    int formLoads = 0, recomputes = 0, oks = 0;
    bool okStores = true;
    QList<ExportType> documents;
    QList<QPair<QString, QVariant>> settingsSaved;
    offers::ExportOfferServices dialogServices;

    // The base fixture has already named the offer's scheme Retail, so Retail is where the dialog
    // starts and the other two rows are real changes. The Variables column holds name=value lines
    // parted by CR LF, which is why the literal carries them inside the SQL text.
    DialogFixture()
    {
        st.ConfigDb->execute(QStringLiteral("INSERT INTO formuli (formula_name, Formula_comment, Variables) VALUES "
                                            "('Retail', 'r', 'ConstMat=PR'), "
                                            "('Dealer', 'for dealers', 'SillMat=SILL*2\r\nSillTax=10\r\nAdditionalAccess=1'), "
                                            "('Plain', '', 'GlazMat=G')"));
        // Marks to tell inputs from results: applying a scheme must replace this Mat, while Total
        // and OwnTotal have to survive.
        st.OfferPriceScheme.Sill.Mat = QStringLiteral("old");
        st.OfferPriceScheme.Sill.Total = 55;
        st.OfferPriceScheme.Sill.OwnTotal = 5;
        dialogServices.state = &st;
        dialogServices.log = services.log;
        dialogServices.langText = services.langText;
        // The callbacks capture this, so the fixture has to outlive the models and windows made
        // from dialogServices. The tests declare it first.
        dialogServices.saveStatusSetting = [this](const QString& k, const QVariant& v) { settingsSaved << qMakePair(k, v); };
        dialogServices.offerFormLoad = [this] { ++formLoads; };
        dialogServices.offerRecompute = [this] { ++recomputes; };
        // The call is counted even when okStores makes it report failure.
        dialogServices.offerOk = [this] {
            ++oks;
            return okStores;
        };
        dialogServices.writeDocument = [this](ExportType t) { documents << t; };
    }
    // Leaves the model as the user first sees it: Form_Load fills the list, then searchRec puts
    // current on the offer's scheme.
    offers::ExportOfferDialogModel open(ExportType type)
    {
        offers::ExportOfferDialogModel m(dialogServices);
        m.Form_Load();
        m.searchRec();
        m.exportType = type;
        return m;
    }
    // Finds the row by name so that the model tests do not depend on the list's order; -1 means no
    // such scheme.
    int rowOf(const offers::ExportOfferDialogModel& m, const char* name)
    {
        for (int i = 0; i < m.schemes().size(); ++i)
            if (m.schemes()[i].name == QLatin1String(name))
                return i;
        return -1;
    }
};

}  // namespace

TEST(ExportOfferDialog, ShownOnlyWithTheSettingAndAnOpenModule)
{
    DialogFixture f;
    EXPECT_TRUE(offers::schemeChoiceWanted(f.st, 1));
    // The setting may come back as text, and one that was never stored is an invalid QVariant,
    // which counts as off.
    EXPECT_TRUE(offers::schemeChoiceWanted(f.st, QStringLiteral("1")));
    EXPECT_FALSE(offers::schemeChoiceWanted(f.st, 0));
    EXPECT_FALSE(offers::schemeChoiceWanted(f.st, QVariant()));
    // With no module open the answer is no, even though the setting is on.
    f.st.CurModulId = 0;
    EXPECT_FALSE(offers::schemeChoiceWanted(f.st, 1));
}

TEST(ExportOfferDialog, OkOnTheOffersOwnSchemeWritesTheDocumentWithoutApplying)
{
    const ExportType types[] = {ExportType::Offer, ExportType::OfferDetails, ExportType::OfferDetailsPlus,
                                ExportType::OfferDetailsPrice};
    for (ExportType t : types) {
        // A new fixture for each type keeps documents down to the one entry of this round.
        DialogFixture f;
        auto m = f.open(t);
        EXPECT_EQ(m.schemes()[m.current].name, QStringLiteral("Retail"));
        m.OK_Command_Click();
        // The row was not moved, so OK has nothing to apply and goes straight to the document.
        EXPECT_EQ(f.oks, 0);
        EXPECT_EQ(f.documents, QList<ExportType>{t});
        EXPECT_TRUE(m.closeRequested);
    }
}

TEST(ExportOfferDialog, ApplyCopiesTheInputsNotTheResults)
{
    DialogFixture f;
    auto m = f.open(ExportType::Offer);
    m.current = f.rowOf(m, "Dealer");
    ASSERT_TRUE(m.Command1_Click());
    const auto& s = f.st.OfferPriceScheme;
    EXPECT_EQ(s.Name, QStringLiteral("Dealer"));
    EXPECT_EQ(s.Note, QStringLiteral("for dealers"));
    EXPECT_EQ(s.Sill.Mat, QStringLiteral("SILL*2"));
    EXPECT_EQ(s.Sill.Tax, 10);
    EXPECT_EQ(s.Const.Mat, QString());  // Dealer has none
    EXPECT_EQ(s.Sill.Total, 55);
    EXPECT_EQ(s.Sill.OwnTotal, 5);
    EXPECT_EQ(s.AdditionalAccess, 1);
    EXPECT_EQ(f.st.OfferRec.Formula, QStringLiteral("Dealer"));
    // The option changed: stored and the offer recomputed before OK.
    EXPECT_EQ(f.st.OfferRec.Offerta_OutAditionalAccessories, 1);
    EXPECT_EQ(f.settingsSaved, (QList<QPair<QString, QVariant>>{{QStringLiteral("OutAditionalAccessories"), 1}}));
    EXPECT_EQ(f.formLoads, 1);
    EXPECT_EQ(f.recomputes, 1);
    EXPECT_EQ(f.oks, 1);

    // OK without moving in the list applies nothing again.
    m.OK_Command_Click();
    // Dealer is now the offer's own scheme, so the count stays at 1.
    EXPECT_EQ(f.oks, 1);
    EXPECT_EQ(f.documents, QList<ExportType>{ExportType::Offer});

    // The same option again asks no recompute; OK still stores.
    m.current = f.rowOf(m, "Retail");
    // Retail has no AdditionalAccess line. With the option back at 0 the two agree, so recomputes
    // stays at 1 while oks goes to 2.
    f.st.OfferRec.Offerta_OutAditionalAccessories = 0;
    ASSERT_TRUE(m.Command1_Click());
    EXPECT_EQ(f.recomputes, 1);
    EXPECT_EQ(f.oks, 2);
}

TEST(ExportOfferDialog, NoDocumentWhenTheSchemeCouldNotBeApplied)
{
    struct Case {
        const char* name;
        // Runs on an opened model, just before OK is pressed.
        std::function<void(DialogFixture&, offers::ExportOfferDialogModel&)> arrange;
    };
    const Case cases[] = {
        {"the offer was not stored",
         [](DialogFixture& f, offers::ExportOfferDialogModel& m) {
             // Plain differs from the offer's Retail, so OK must apply it and meets the refusal.
             f.okStores = false;
             m.current = f.rowOf(m, "Plain");
         }},
        {"no scheme in the list",
         [](DialogFixture& f, offers::ExportOfferDialogModel& m) {
             f.st.ConfigDb->execute(QStringLiteral("DELETE FROM formuli"));
             // Reloads the list, which still held the deleted schemes.
             m.Form_Load();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        auto m = f.open(ExportType::OfferDetails);
        c.arrange(f, m);
        // Drops earlier entries so that the last one comes from the OK click.
        f.logged.clear();
        m.OK_Command_Click();
        EXPECT_TRUE(f.documents.isEmpty());
        EXPECT_FALSE(m.closeRequested);
        // Has to stop the test here, since last() needs a list that is not empty.
        ASSERT_FALSE(f.logged.isEmpty());
        EXPECT_TRUE(f.logged.last().first.startsWith(QStringLiteral("Error  ExportOfferDialog  ")));
    }
}

TEST(ExportOfferDialog, WindowStartsOnTheOffersSchemeAndRemembersDoNotShow)
{
    DialogFixture f;
    // Set before the window is made, because the window picks its starting row from this name.
    f.st.OfferPriceScheme.Name = QStringLiteral("Plain");
    offers::ExportOfferDialog w(f.dialogServices);
    w.model().exportType = ExportType::OfferDetailsPlus;
    w.show();
    ASSERT_EQ(w.DBGrid1()->count(), 3);
    EXPECT_EQ(w.DBGrid1()->currentItem()->text(), QStringLiteral("Plain"));
    // The stored value is the reverse of the box: ticking it saves 0, clearing it saves 1.
    w.Check1()->click();
    w.Check1()->click();
    EXPECT_EQ(f.settingsSaved, (QList<QPair<QString, QVariant>>{{QStringLiteral("PrintOfferChangeFormulaDialog"), 0},
                                                                {QStringLiteral("PrintOfferChangeFormulaDialog"), 1}}));
    // Moves off Plain, so OK applies the new row once before it writes the document.
    w.DBGrid1()->setCurrentRow(0);
    w.OK_Command()->click();
    EXPECT_EQ(f.oks, 1);
    EXPECT_EQ(f.documents, QList<ExportType>{ExportType::OfferDetailsPlus});
    EXPECT_FALSE(w.isVisible());
}
