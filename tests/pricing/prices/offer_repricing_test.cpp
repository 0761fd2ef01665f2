// Re-pricing an offer with recording stubs for the operations on the open
// module, and the production dates of a stored module.

#include "common/key_value_text.h"
#include "database/structure_source.h"
#include "model/module_record.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "pricing/prices/offer_repricing.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::pricing;

namespace {

// The log callback captures `this`, so the fixture has to stay where it was built; a moved one
// would still write its lines into the old object. `folder` is declared before `offers` and so is
// destroyed after it, which means the database object is gone before its folder is.
struct OfferFixture {
    test::TempProgramFolder folder;
    std::unique_ptr<db::Database> offers;
    std::vector<model::LogLine> lines;
    model::EngineLog log{[this](const model::LogLine& l) { lines.push_back(l); }};

    OfferFixture()
    {
        const QString path = folder.filePath(QStringLiteral("offers.mdb"));
        database::createEmptyDatabase(database::DbKind::Offers, path);
        offers = db::Database::open(path);
    }
    // Only the two ids and the Variables text are written. The lock flag travels inside that text,
    // so a test locks a module by passing a "lock_flag=" line here.
    void module(int32_t offer, int32_t modul, const QString& variables)
    {
        offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, Variables) VALUES (?,?,?)"),
                        {offer, modul, variables});
    }
    // Reads the text back from the database, so a check on it covers what was really stored and
    // not what an open record holds.
    QString variables(int32_t offer, int32_t modul)
    {
        return offers
            ->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                     {offer, modul})
            .toString();
    }
};

// Records every call; the open module is whatever was opened last.
struct Recorder {
    // One string per call, in call order. Tests compare the whole list, so an extra, missing or
    // swapped step fails them.
    QStringList calls;
    // Module 9 is open before a run. No repricing test inserts a row for it, so a 9 in the
    // recorded calls means the module that was open beforehand.
    std::pair<int32_t, int32_t> open{5, 9};
    bool openLocked = false;
    bool openUnsaved = true;
    // With the defaults above, an unlocked module with unsaved changes, the question is asked and
    // No lets the run go on without saving module 9.
    int answer = ui::vbNo;
    // Module ids at which a stub misbehaves: the open returns false, the pricing returns false, or
    // the open claims success with another module loaded.
    QList<int32_t> openFails, priceFails, wrongIds;
    QList<int32_t> leftOut;  // priced with an item left out: marked by their save
    // Compared with whatever module is open at the save, so 9 makes the save before the run fail
    // and a row's id makes that module's own save fail.
    QList<int32_t> saveFails;

    // The stubs capture `this` and the struct holds pointers into the fixture, so both the
    // recorder and the fixture must outlive the returned operations.
    OfferRepricing ops(OfferFixture& f)
    {
        OfferRepricing o;
        o.offersDb = f.offers.get();
        o.CurOfferId = 5;
        o.log = &f.log;
        // Shows a text as its form and number, so the question is recorded as "ask Calc_Price 35"
        // whatever the language.
        o.langText = [](const QString& form, int n) { return QStringLiteral("%1 %2").arg(form).arg(n); };
        o.openModuleLocked = [this] { return openLocked; };
        o.openModuleUnsaved = [this] { return openUnsaved; };
        o.ask = [this](const QString& q) {
            calls << QStringLiteral("ask ") + q;
            return answer;
        };
        // Gives the same answer as `ask` but leaves a different entry, which is how a test tells
        // which of the two questions was put.
        o.askLockedOpenModule = [this] {
            calls << QStringLiteral("ask locked");
            return answer;
        };
        // The attempt is recorded before it can fail, and a failed open leaves `open` as it was,
        // so the module opened earlier is still the current one.
        o.Modul_open = [this](int32_t offer, int32_t modul) {
            calls << QStringLiteral("open %1").arg(modul);
            if (openFails.contains(modul))
                return false;
            // For a wrong id the call still returns true: asking for 3 leaves 103 open, and only a
            // comparison with currentIds can reveal it.
            open = {offer, wrongIds.contains(modul) ? modul + 100 : modul};
            return true;
        };
        o.currentIds = [this] { return open; };
        o.Calc_From = [this] { calls << QStringLiteral("calc %1").arg(open.second); };
        // Uses the module open at the moment of the call, not one passed in, so pricing before the
        // right module is open would show in the list.
        o.Calc_Modul_price = [this] {
            calls << QStringLiteral("price %1").arg(open.second);
            return !priceFails.contains(open.second);
        };
        o.Modul_save = [this] {
            calls << QStringLiteral("save %1").arg(open.second);
            return !saveFails.contains(open.second);
        };
        // Records the ids it is given, not the open ones, so the list proves which module the run
        // asked to mark. The return value says whether a mark was set.
        o.Set_IsErrors = [this](int32_t offer, int32_t modul) {
            calls << QStringLiteral("mark %1/%2").arg(offer).arg(modul);
            return leftOut.contains(modul);
        };
        o.setModulBusy = [this](int16_t b) { calls << QStringLiteral("busy %1").arg(b); };
        o.redraw = [this] { calls << QStringLiteral("redraw %1").arg(open.second); };
        o.blockInput = [this](bool b) { calls << (b ? QStringLiteral("block") : QStringLiteral("unblock")); };
        return o;
    }
};

// The full sequence for one module that is opened, priced and saved. The busy flag goes to -1 just
// before the save and back to 0 right after it, and the mark comes last because it belongs to a
// stored module.
QStringList priced(int m)
{
    return {QStringLiteral("open %1").arg(m),  QStringLiteral("calc %1").arg(m), QStringLiteral("price %1").arg(m),
            QStringLiteral("busy -1"), QStringLiteral("save %1").arg(m), QStringLiteral("busy 0"),
            QStringLiteral("mark 5/%1").arg(m)};
}

}  // namespace

// Rows go in as 3, 1, 2, 4 but are priced as 1, 3, so the order comes from the ids and not from
// insertion. When the loop is over, the module opened last is calculated once more and redrawn,
// since it is the one left on screen.
TEST(OfferRepricing, UnlockedModulesInOrderLockedOnesLeft)
{
    OfferFixture f;
    // Fractional flags behave as if rounded to a whole number: 0.4 counts as unlocked, while 0.6
    // below counts as locked.
    f.module(5, 3, QStringLiteral("lock_flag=0.4"));
    f.module(5, 1, QString());
    f.module(5, 2, QStringLiteral("lock_flag=1"));
    f.module(5, 4, QStringLiteral("lock_flag=0.6"));
    f.module(6, 1, QString());  // another offer
    Recorder r;
    const RepricingResult result = Calc_Offera_Price(r.ops(f));
    EXPECT_TRUE(result.ok);
    QStringList expected{QStringLiteral("block"), QStringLiteral("ask Calc_Price 35")};
    expected << priced(1) << priced(3) << QStringLiteral("calc 3") << QStringLiteral("redraw 3")
             << QStringLiteral("unblock");
    EXPECT_EQ(r.calls, expected);
    EXPECT_EQ(result.saved, (QList<int32_t>{1, 3}));
    EXPECT_EQ(result.locked, (QList<int32_t>{2, 4}));
    EXPECT_TRUE(f.lines.empty());
}

// A price that left items out still saves the module, marked as the module
// save would mark it; a module not saved gets no mark of this run.
TEST(OfferRepricing, ModulesPricedWithItemsLeftOutAreSavedMarked)
{
    OfferFixture f;
    for (int m = 1; m <= 4; ++m)
        f.module(5, m, QString());
    Recorder r;
    // Module 4 is in both lists and the pricing failure wins: it is not saved, so it is never
    // marked. Module 2 is saved and appears in both `saved` and `marked`.
    r.leftOut = {2, 4};
    r.priceFails = {4};
    const RepricingResult result = Calc_Offera_Price(r.ops(f));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.saved, (QList<int32_t>{1, 2, 3}));
    EXPECT_EQ(result.marked, QList<int32_t>{2});
    EXPECT_EQ(result.failed, QList<int32_t>{4});
    EXPECT_FALSE(r.calls.contains(QStringLiteral("mark 5/4")));
}

// Each case's only row is locked, so the run opens nothing and the calls between "block" and "calc
// 9" are exactly those about the module that was already open.
TEST(OfferRepricing, TheQuestionAboutTheOpenModule)
{
    // `before` holds the calls expected for the question and its follow-up. `unsaved` comes last
    // with a default, so a row that leaves it out describes a module with changes.
    struct Case {
        bool locked;
        int answer;
        QStringList before;
        bool unsaved = true;
    };
    const Case cases[] = {
        {false, ui::vbOK, {QStringLiteral("ask Calc_Price 35"), QStringLiteral("save 9")}},
        {false, ui::vbYes, {QStringLiteral("ask Calc_Price 35"), QStringLiteral("save 9")}},
        {false, ui::vbNo, {QStringLiteral("ask Calc_Price 35")}},  // the silent answer
        {true, ui::vbNo, {QStringLiteral("ask locked")}},  // its changes go: never saved under its numbers
        {true, ui::vbOK, {}, false},
        {false, ui::vbOK, {}, false},  // nothing unsaved: nothing to ask
    };
    for (const Case& c : cases) {
        OfferFixture f;
        f.module(5, 1, QStringLiteral("lock_flag=1"));
        Recorder r;
        r.openLocked = c.locked;
        r.openUnsaved = c.unsaved;
        r.answer = c.answer;
        Calc_Offera_Price(r.ops(f));
        // All locked: the module that was open stays open and is redrawn.
        QStringList expected{QStringLiteral("block")};
        expected << c.before << QStringLiteral("calc 9") << QStringLiteral("redraw 9") << QStringLiteral("unblock");
        EXPECT_EQ(r.calls, expected);
    }
}

// The run opens every module in turn: Cancel must stop it before the open
// module's unsaved changes are replaced.
TEST(OfferRepricing, CancelAtTheQuestionOpensAndSavesNothing)
{
    // A locked open module is asked about too: Yes there opens Save as.
    for (bool locked : {false, true}) {
        // A locked module is tried with Cancel and then with Yes, and both must stop the run. An
        // unlocked one gets Cancel in both rounds, because Yes there saves the module and carries
        // on.
        for (int answer : {int(ui::vbCancel), locked ? int(ui::vbYes) : int(ui::vbCancel)}) {
            SCOPED_TRACE(std::to_string(locked) + " " + std::to_string(answer));
            OfferFixture f;
            f.module(5, 1, QString());
            // Both rows are unlocked, so a run that went on would show up as "open 1" in the
            // calls.
            f.module(5, 2, QString());
            Recorder r;
            r.openLocked = locked;
            r.answer = answer;
            const RepricingResult result = Calc_Offera_Price(r.ops(f));
            EXPECT_FALSE(result.ok);
            EXPECT_TRUE(result.cancelled);
            EXPECT_TRUE(result.saved.isEmpty());
            // A stopped run skips the closing calculation and redraw too, but input is still
            // released.
            EXPECT_EQ(r.calls, (QStringList{QStringLiteral("block"),
                                            locked ? QStringLiteral("ask locked") : QStringLiteral("ask Calc_Price 35"),
                                            QStringLiteral("unblock")}));
        }
    }
}

// Yes saves the open module first; when that save fails the run would drop
// the changes it could not store, so it stops there.
TEST(OfferRepricing, AFailedSaveOfTheOpenModuleStopsTheRun)
{
    OfferFixture f;
    f.module(5, 1, QString());
    f.module(5, 2, QString());
    Recorder r;
    r.answer = ui::vbYes;
    // Module 9 is the one open before the run, so it is the save after the Yes that fails, not the
    // save of a repriced module.
    r.saveFails = {9};
    const RepricingResult result = Calc_Offera_Price(r.ops(f));
    EXPECT_FALSE(result.ok);
    // A failed save is reported just like a Cancel, and no row is opened after it.
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(r.calls, (QStringList{QStringLiteral("block"), QStringLiteral("ask Calc_Price 35"),
                                    QStringLiteral("save 9"), QStringLiteral("unblock")}));
}

// Modules 2, 3, 4 and 6 each fail in a different way while 1 and 5 succeed. One failure therefore
// does not end the run, and `ok` stays true with the failures listed by id.
TEST(OfferRepricing, AModuleThatCannotBeOpenedOrPricedIsNotSaved)
{
    OfferFixture f;
    for (int m = 1; m <= 5; ++m)
        f.module(5, m, QString());
    f.module(5, 6, QStringLiteral("lock_flag=1e9"));  // a record the load refuses
    Recorder r;
    r.answer = ui::vbNo;
    r.openFails = {2};
    r.wrongIds = {3};
    r.priceFails = {4};
    const RepricingResult result = Calc_Offera_Price(r.ops(f));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.saved, (QList<int32_t>{1, 5}));
    EXPECT_EQ(result.failed, (QList<int32_t>{2, 3, 4, 6}));
    // Module 3 left 103 open. Calculating or saving at that point would work on a module the run
    // never asked for, so neither call may appear.
    EXPECT_FALSE(r.calls.contains(QStringLiteral("save 103")));
    EXPECT_FALSE(r.calls.contains(QStringLiteral("save 4")));
    EXPECT_FALSE(r.calls.contains(QStringLiteral("calc 103")));
    EXPECT_EQ(r.calls.last(), QStringLiteral("unblock"));
    // The four failures together leave a single log line, with code 0.
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].code, 0);
}

TEST(OfferRepricing, WithoutItsDatabaseNothingRunsAndInputIsFreedAgain)
{
    OfferFixture f;
    Recorder r;
    OfferRepricing ops = r.ops(f);
    // The failure comes before any question is asked, yet "unblock" must still follow "block", or
    // the user would be left with input shut off.
    ops.offersDb = nullptr;
    const RepricingResult result = Calc_Offera_Price(ops);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(r.calls, (QStringList{QStringLiteral("block"), QStringLiteral("unblock")}));
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_TRUE(f.lines[0].text.startsWith(QStringLiteral("Error Calc_Offera_Price - ")));
}

// The dates live in two places, the stored row and the record in memory. The record follows only
// when its ids match the arguments and the row exists.
TEST(ModuleDates, StampedIntoTheRowAndTheOpenRecordOfTheSameModule)
{
    OfferFixture f;
    f.module(5, 1, QStringLiteral("\r\nlock_flag=0\r\n"));
    f.module(5, 2, QString());
    QDateTime clock(QDate(2024, 2, 1), QTime(10, 0));
    // Captures the clock by reference, so assigning a new value to `clock` moves the day for later
    // calls.
    const auto now = [&] { return clock; };
    model::ModuleRecord open;
    open.Offerta_id = 5;
    open.Modul_id = 1;

    // The start date and period are the typed arguments, while the confirmation date comes from
    // the clock: 1 February 2024 is stored as "01.02.2024".
    EXPECT_TRUE(setModulDates(*f.offers, &open, 5, 1, QStringLiteral("05.03.2024"), QStringLiteral("2 weeks"), now,
                              f.log));
    EXPECT_EQ(common::VarGet(QStringLiteral("Modul_ConfirmDate"), f.variables(5, 1)), "01.02.2024");
    EXPECT_EQ(common::VarGet(QStringLiteral("Modul_StartMakeDate"), f.variables(5, 1)), "05.03.2024");
    EXPECT_EQ(common::VarGet(QStringLiteral("Modul_MakePeriod"), f.variables(5, 1)), "2 weeks");
    EXPECT_EQ(open.Modul_ConfirmDate, "01.02.2024");
    EXPECT_EQ(open.Modul_MakePeriod, "2 weeks");

    // Another day replaces the line.
    clock = QDateTime(QDate(2024, 2, 2), QTime(9, 0));
    setModulDates(*f.offers, &open, 5, 1, QStringLiteral("06.03.2024"), QString(), now, f.log);
    // Counting the key shows that the second stamp replaced the old line; an appended one would
    // give 2.
    EXPECT_EQ(f.variables(5, 1).count(QStringLiteral("Modul_ConfirmDate=")), 1);
    EXPECT_EQ(common::VarGet(QStringLiteral("Modul_ConfirmDate"), f.variables(5, 1)), "02.02.2024");

    // Another module's dates leave the open record alone.
    setModulDates(*f.offers, &open, 5, 2, QStringLiteral("07.03.2024"), QStringLiteral("1 week"), now, f.log);
    EXPECT_EQ(common::VarGet(QStringLiteral("Modul_StartMakeDate"), f.variables(5, 2)), "07.03.2024");
    EXPECT_EQ(open.Modul_StartMakeDate, "06.03.2024");

    // An empty start date, or ids without a row, change nothing.
    const QString before = f.variables(5, 2);
    // The whole text is compared, so an empty start date must also hold back the period and the
    // confirmation date.
    setModulDates(*f.offers, &open, 5, 2, QString(), QStringLiteral("3 weeks"), now, f.log);
    EXPECT_EQ(f.variables(5, 2), before);
    // The record's ids now match the arguments, but no row has module id 9, so the record must
    // keep its earlier date.
    open.Modul_id = 9;
    setModulDates(*f.offers, &open, 5, 9, QStringLiteral("08.03.2024"), QString(), now, f.log);
    EXPECT_EQ(open.Modul_StartMakeDate, "06.03.2024");
    EXPECT_TRUE(f.lines.empty());

    // What was typed is what the row holds, as the open record has it.
    open.Modul_id = 1;
    // Blanks around the date and a tab inside the period test the round trip through the text: the
    // date must read the same in row and record, and the period must keep its tab.
    setModulDates(*f.offers, &open, 5, 1, QStringLiteral(" 09.03.2024 "), QStringLiteral("2\tweeks"), now, f.log);
    EXPECT_EQ(common::VarGet(QStringLiteral("Modul_StartMakeDate"), f.variables(5, 1)), open.Modul_StartMakeDate);
    EXPECT_EQ(common::VarGet(QStringLiteral("Modul_MakePeriod"), f.variables(5, 1)), QStringLiteral("2\tweeks"));
}
