/*
 * Tests OfferWindowModel without any widget. Each test loads the model from the fixture's state,
 * changes its fields or charges, calls one command, and then checks the tables, the offer record,
 * the host's counters and the texts shown. The central rule is that a store either takes effect as
 * a whole or leaves both the tables and the record as they were. Form_Load has to come first,
 * because it fills the fields the commands work on.
 */
#include "offer_window_fixture.h"

#include "common/key_value_text.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::test::OfferWindowFixture;
using Outcome = offers::OfferWindowModel::OkOutcome;

TEST(OfferWindow, LoadShowsTheOpenOfferAndItsSheet)
{
    OfferWindowFixture f;
    offers::OfferWindowModel m(f.services);
    m.Form_Load();
    // The caption is the window's text 1 followed by the number of the open offer.
    EXPECT_EQ(m.caption, QStringLiteral("Propertis_Offerta_Form#1 12"));
    EXPECT_EQ(m.Offerta_id, QStringLiteral("12"));
    EXPECT_EQ(m.Client_name, QStringLiteral("Before"));
    EXPECT_EQ(m.priceTabCaption, QStringLiteral("Propertis_Offerta_Form#70 - Retail"));
    EXPECT_EQ(m.L_cOffer_AdditionalAccessories, QStringLiteral("Propertis_Offerta_Form#106"));
    EXPECT_EQ(m.Add_money, QStringLiteral("3"));
    // PR = 100 + 2 x 50; price = 200 + the offer's 3.
    EXPECT_EQ(m.sheet().Price, QStringLiteral("203"));
    EXPECT_EQ(m.charges().rows().size(), 5);
    EXPECT_EQ(m.sheet().MakeGrid.text(2, 0), QStringLiteral("2"));
    // Loading also writes to the shared state: the calculated total goes into the scheme of the
    // open offer.
    EXPECT_EQ(f.st.OfferPriceScheme.Const.Total, 200);

    // Without a scheme name the tab shows its bare text, with no dash left over.
    f.st.OfferPriceScheme.Name.clear();
    m.Form_Load();
    EXPECT_EQ(m.priceTabCaption, QStringLiteral("Propertis_Offerta_Form#70"));
}

TEST(OfferWindow, OkStoresFieldsChargesModuleAndOfferTogether)
{
    struct Case {
        const char* name;
        // Runs after the common edits, so a case can overwrite one of them, as the earnest 12a
        // does.
        std::function<void(OfferWindowFixture&, offers::OfferWindowModel&)> arrange;
        Outcome outcome;
        // Kept apart because a locked module still lets the offer and its charges be stored.
        bool offerStored, moduleStored;
    };
    const Case cases[] = {
        {"all stored", [](auto&, auto&) {}, Outcome::Stored, true, true},
        {"a locked module: the offer and its charges only",
         [](OfferWindowFixture& f, auto&) { f.host.locked = true; }, Outcome::StoredWithoutModule, true, false},
        {"the window reloaded by the module save meanwhile",
         [](OfferWindowFixture& f, offers::OfferWindowModel& m) { f.host.duringSave = [&m] { m.Form_Load(); }; },
         Outcome::Stored, true, true},
        {"the module save fails", [](OfferWindowFixture& f, auto&) { f.host.saveFails = true; }, Outcome::Failed, false,
         false},
        {"the charges cannot be written",
         [](OfferWindowFixture& f, auto&) {
             // Makes the database refuse each new charge row, so the store breaks in the middle
             // and not at an early check.
             f.st.OffersDb->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON AddCostsList "
                                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
         },
         Outcome::Failed, false, false},
        {"an earnest that is no number",
         [](OfferWindowFixture&, offers::OfferWindowModel& m) { m.TextEarnest = QStringLiteral("12a"); },
         Outcome::Refused, false, false},
        {"the window shows another offer",
         [](OfferWindowFixture&, offers::OfferWindowModel& m) { m.Offerta_id = QStringLiteral("15"); },
         Outcome::OtherOffer, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferWindowFixture f;
        offers::OfferWindowModel m(f.services);
        m.Form_Load();
        // Taken after loading and before the edits, so it is the state a failed store has to
        // return to.
        const auto before = f.stored();
        const common::OfferRecord recordBefore = f.st.OfferRec;
        m.Client_name = QStringLiteral("After");
        m.TextEarnest = QStringLiteral("1,5");
        m.TextOfferPriceCorrec = QStringLiteral("10");
        // Fills two of the five empty rows, one in the offer's own currency and one that has to be
        // converted.
        ASSERT_TRUE(m.charges().chooseKind(0, QStringLiteral("Crane")));
        ASSERT_TRUE(m.charges().chooseKind(1, QStringLiteral("Usd")));
        c.arrange(f, m);
        // The log must hold only what ok() writes, since the refused case expects exactly one
        // entry.
        f.logged.clear();

        EXPECT_EQ(m.ok(), c.outcome);
        // The action mark has to be cleared on each way out, failures included.
        EXPECT_TRUE(f.st.CurAction.isEmpty());
        // The model asks to close only when the window belongs to another offer. After a store it
        // stays open and shows the stored values.
        EXPECT_EQ(m.closeRequested, c.outcome == Outcome::OtherOffer);
        if (!c.offerStored) {
            // In the failing module save the host has already raised m2_fix and written the offer,
            // so this holds only if those writes are rolled back.
            EXPECT_EQ(f.stored(), before);
            // The rollback covers memory as well: a record left with the new values would slip
            // into the next save.
            EXPECT_EQ(f.st.OfferRec, recordBefore);
            // The recovery copy is made only for a store that succeeded.
            EXPECT_EQ(f.host.recoveryCopies, 0);
            if (c.outcome == Outcome::Failed) {
                ASSERT_FALSE(f.logged.isEmpty());
                EXPECT_TRUE(f.logged.last().first.startsWith(
                    QStringLiteral("Error Propertis_Offerta_Form  OK_Command_Click - ")));
                EXPECT_FALSE(m.notice.isEmpty());
            }
            if (c.outcome == Outcome::Refused) {
                ASSERT_EQ(f.logged.size(), 1);
                // The message quotes the text as it was typed, so the user can find the wrong box.
                EXPECT_TRUE(f.logged[0].first.startsWith(QStringLiteral("Propertis_Offerta_Form#96: \"12a\"")));
            }
            continue;
        }
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = 12")),
                  QStringLiteral("After"));
        // 120 EUR and 10 USD at 0.5.
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT Add_money FROM Offerta_propertis WHERE Offerta_id = 12")),
                  QStringLiteral("125"));
        // Modulid 0 marks the charges that belong to the offer itself. The three rows left empty
        // are not stored.
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM AddCostsList WHERE offerid = 12 AND modulid = 0")),
                  QStringLiteral("2"));
        EXPECT_EQ(f.st.OfferRec.Offerta_Earnest, 1.5);
        EXPECT_EQ(f.st.OfferRec.Offerta_PriceCorrPr, 10);
        // Typed with a comma, stored with a point inside the Variables text.
        EXPECT_EQ(common::VarGet(QStringLiteral("Offerta_Earnest"),
                                 f.scalar(QStringLiteral("SELECT Variables FROM Offerta_propertis WHERE Offerta_id = 12"))),
                  QStringLiteral("1.5"));
        // With a locked module the host's module save is never reached, so the counter stays at 0.
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT m2_fix FROM Modul_propertis WHERE Offerta_id = 12 AND Modul_id = 1")),
                  c.moduleStored ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(f.host.recoveryCopies, 1);
        // (125 + 200) x 1.1, shown from the stored rows.
        EXPECT_EQ(m.sheet().Price, QStringLiteral("357.5"));
        EXPECT_EQ(m.priceTabCaption, QStringLiteral("Propertis_Offerta_Form#70 - Retail"));
        // After the store the grid's row carries the number of its database row.
        EXPECT_EQ(m.charges().rows()[0].idx > 0, true);
        // In the reload case Form_Load ran in the middle of the save, and the typed name must
        // survive that.
        EXPECT_EQ(m.Client_name, QStringLiteral("After"));
        // When the module was left out the user is told so, although the outcome counts as stored.
        EXPECT_EQ(m.notice.isEmpty(), c.moduleStored);
    }
}

TEST(OfferWindow, RecomputeAsksFirst)
{
    for (int answer : {int(ui::vbCancel), int(ui::vbOK)}) {
        SCOPED_TRACE(answer);
        OfferWindowFixture f;
        offers::OfferWindowModel m(f.services);
        m.Form_Load();
        // Set after loading, so it answers the question of the command below.
        f.answer = answer;
        m.Gen_Price_Command_Click();
        EXPECT_EQ(f.asked, QList<QString>{QStringLiteral("Propertis_Offerta_Form#44")});
        const int done = answer == ui::vbOK ? 1 : 0;
        // The offer is saved before it is priced again, and through saveOfferRecord alone; Cancel
        // does neither.
        EXPECT_EQ(f.host.offerSaves, done);
        EXPECT_EQ(f.host.reprices, done);
        // The module's own save is not part of this command.
        EXPECT_EQ(f.host.saves, 0);
    }
}

TEST(OfferWindow, RecomputeTakesTheChargesAsTheGridShowsThem)
{
    struct Case {
        const char* name;
        bool chargesRefused;  // the table refuses the charges' rows
    };
    for (const Case& c : {Case{"stored, then priced", false}, Case{"the charges cannot be written", true}}) {
        SCOPED_TRACE(c.name);
        OfferWindowFixture f;
        offers::OfferWindowModel m(f.services);
        m.Form_Load();
        // Typed into the grid, not stored: the grid and Add_money show 120.
        ASSERT_TRUE(m.charges().chooseKind(0, QStringLiteral("Crane")));
        // Choosing a kind changes the row; this call carries the sum over to Add_money, where 120
        // replaces the loaded 3.
        m.recalcCharges();
        EXPECT_EQ(m.Add_money, QStringLiteral("120"));
        if (c.chargesRefused)
            f.st.OffersDb->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON AddCostsList "
                                                  "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
        // Taken with the charge still unsaved, so the refused case can show that nothing was
        // written.
        const auto before = f.stored();
        f.logged.clear();
        // The fixture answers OK by default, so the command goes on past its question.
        m.Gen_Price_Command_Click();
        if (c.chargesRefused) {
            // Pricing must not run on charges that could not be stored.
            EXPECT_EQ(f.host.reprices, 0);
            EXPECT_EQ(f.stored(), before);
            // The record goes back to 3 although the grid goes on showing 120.
            EXPECT_EQ(f.st.OfferRec.Add_money, 3);
            ASSERT_FALSE(f.logged.isEmpty());
            EXPECT_TRUE(f.logged.last().first.startsWith(
                QStringLiteral("Error Propertis_Offerta_Form  Gen_Price_Command_Click - ")));
            // What the user typed stays in the grid for another try.
            EXPECT_EQ(m.Add_money, QStringLiteral("120"));
            continue;
        }
        // The new sum has to be in the record and in the row, so that pricing and a later reading
        // agree.
        EXPECT_EQ(f.host.reprices, 1);
        EXPECT_EQ(f.st.OfferRec.Add_money, 120);
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT Add_money FROM Offerta_propertis WHERE Offerta_id = 12")),
                  QStringLiteral("120"));
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM AddCostsList WHERE offerid = 12 AND modulid = 0")),
                  QStringLiteral("1"));
        // The totals count the charge: 200 + 120.
        EXPECT_EQ(m.sheet().Price, QStringLiteral("320"));
        EXPECT_EQ(m.Add_money, QStringLiteral("120"));
        // Reopened (the window closed without OK), the charge is still there.
        offers::OfferWindowModel again(f.services);
        again.Form_Load();
        EXPECT_EQ(again.Add_money, QStringLiteral("120"));
        EXPECT_EQ(again.sheet().Price, QStringLiteral("320"));
    }
}

TEST(OfferWindow, LockWritesEveryModuleOnYesOnly)
{
    struct Case {
        const char* name;
        int answer;
        int newState;
        bool withModules;
        // An empty text means that no lock_flag was written.
        const char* flag;  // lock_flag of both modules afterwards
        // The host's starting value -5 stays where the command must not pass a flag on.
        int hostFlag;
        int box;
    };
    const Case cases[] = {
        {"Yes, locking", ui::vbYes, 1, true, "1", 1, 1},
        {"Yes, unlocking", ui::vbYes, 0, true, "0", 0, 0},
        {"No", ui::vbNo, 1, true, "", -5, 0},
        {"Yes on an offer without modules", ui::vbYes, 1, false, "", -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferWindowFixture f;
        // With no rows left, the loop over the modules further down has nothing to check; the
        // host's flag and the box decide this case.
        if (!c.withModules)
            f.st.OffersDb->execute(QStringLiteral("DELETE FROM Modul_propertis"));
        offers::OfferWindowModel m(f.services);
        m.Form_Load();
        f.answer = c.answer;
        // The argument is the state the box would take, and the question depends on it: text 52
        // for locking, 51 for unlocking.
        m.Check1_Click(c.newState);
        EXPECT_EQ(f.asked.size(), 1);
        EXPECT_EQ(f.asked.value(0), QStringLiteral("Propertis_Offerta_Form#%1").arg(c.newState ? 52 : 51));
        auto rs = f.st.OffersDb->openRecordset(QStringLiteral("SELECT Variables FROM Modul_propertis"),
                                               db::RecordsetType::Snapshot);
        // The flag is read for both modules, since locking applies to the whole offer and not just
        // to the open module 1.
        for (; !rs->eof(); rs->moveNext())
            EXPECT_EQ(common::VarGet(QStringLiteral("lock_flag"), rs->value(0).toString()), QString::fromLatin1(c.flag));
        EXPECT_EQ(f.host.lockFlag, c.hostFlag);
        // After No the box falls back to 0 although the click asked for 1, so it shows what is
        // stored and not what was clicked.
        EXPECT_EQ(m.sheet().Check1, c.box);
        // The next sheet agrees with what was written.
        m.Form_Load();
        EXPECT_EQ(m.sheet().Check1, c.box);
    }
}
