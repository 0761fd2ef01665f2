// The recalculation run over a recording host: which modules it opens in
// which order, what it does to each, and that the user's module comes back
// however the run ends.

#include "reports/schemes/gen_report.h"

#include "reports/run/report_run.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/db_types.h"

#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vx::reports;
using Status = GenReportResult::Status;

namespace {

struct RecordingHost : GenReportHost {
    // Owned here and handed out as a raw pointer by `offersDb()`, so it must stay in place for the
    // whole run. Tests that build their own host move it over and back again.
    std::unique_ptr<vx::db::Database> offers;
    QStringList calls;
    // Kept apart from `calls`, so a refused run can be checked for one error line and no host call
    // at the same time.
    QStringList logged;
    int32_t curOffer = 7, curModul = 1;  // the user's module
    bool locked = false;
    QVariant useCars = 0;
    int32_t showMakeDates = 1;
    bool exportMode = false;
    // False makes `Modul_save` report failure and skip the insert as well, so a module not stored
    // before stays without a row.
    bool saveWorks = true;
    // An open of these ids fails; a fill of this module throws.
    ModuleRef refuseOpen{-1, -1};
    // An open of this module reports success but leaves another one current. The run can notice
    // that only by comparing the current ids with those it asked for.
    ModuleRef openElsewhere{-1, -1};
    // The pair -1/-1 matches none of the modules these tests use, so the three settings are off
    // until a test sets them.
    ModuleRef throwAtFill{-1, -1};
    QString title;

    vx::db::Database* offersDb() override { return offers.get(); }
    int32_t currentOfferId() const override { return curOffer; }
    int32_t currentModulId() const override { return curModul; }
    bool openModuleLocked() const override { return locked; }
    // Only the one key is answered from the test; for other keys the caller's own default comes
    // back, so those settings act as if they were not stored.
    QVariant statusSetting(const QString& key, const QVariant& def) override
    {
        return key == QLatin1String("UseCars") ? useCars : def;
    }
    int32_t ShowMakeDates() const override { return showMakeDates; }
    bool AutomaticExportMode() const override { return exportMode; }
    void setReportTitle(const QString& t) override { title = t; }
    void blockInput(bool blocked) override { calls << (blocked ? QStringLiteral("block") : QStringLiteral("unblock")); }
    int32_t keptOffer = 0, keptModul = 0;
    // Remembers the ids current at the time of the call. It has to run before the first
    // `Modul_open`, which overwrites them.
    void keepUserModule() override
    {
        calls << QStringLiteral("keep");
        keptOffer = curOffer;
        keptModul = curModul;
    }
    // Sets the ids directly and does not go through `Modul_open`, so putting the user's module
    // back never shows up in `opened()`.
    void putBackUserModule() override
    {
        calls << QStringLiteral("put back");
        curOffer = keptOffer;
        curModul = keptModul;
    }
    // The call is recorded before the outcome is decided, so a failing save is still seen in
    // `calls`. The insert matters to runs over a whole offer, because they find its modules by the
    // stored rows.
    bool Modul_save() override
    {
        calls << QStringLiteral("save %1/%2").arg(curOffer).arg(curModul);
        // A module saved for the first time gets its row.
        if (saveWorks && offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ? "
                                                       "AND Modul_id = ?"),
                                        {curOffer, curModul})
                                 .toInt() == 0)
            offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id) VALUES (?, ?)"),
                            {curOffer, curModul});
        return saveWorks;
    }
    // A refused open returns before the ids change, so the module opened before stays current. The
    // refused attempt is still listed in `opened()`.
    bool Modul_open(int32_t o, int32_t m) override
    {
        calls << QStringLiteral("open %1/%2").arg(o).arg(m);
        if (ModuleRef{o, m} == refuseOpen)
            return false;
        curOffer = o;
        // With `openElsewhere` at 12/2 the current module becomes 12/102 although the call returns
        // true.
        curModul = ModuleRef{o, m} == openElsewhere ? m + 100 : m;
        return true;
    }
    void Calc_From() override { calls << QStringLiteral("calc"); }
    bool setModulDates(int32_t o, int32_t m, const QString& start, const QString& period) override
    {
        calls << QStringLiteral("dates %1/%2 %3 %4").arg(o).arg(m).arg(start, period);
        return true;
    }
    bool clearWorks = true;
    bool Clear_Report_Tables() override
    {
        calls << QStringLiteral("clear");
        return clearWorks;
    }
    // Works on the current module, as nothing else tells it which one is meant. The call is
    // recorded before the throw, so a failing fill still counts in `calls`.
    TablesStep Fill_Report_Tables(bool cars) override
    {
        calls << (cars ? QStringLiteral("fill cars") : QStringLiteral("fill"));
        if (ModuleRef{curOffer, curModul} == throwAtFill)
            throw vx::db::DbError(vx::db::DbError::Kind::Sql, QStringLiteral("disk I/O error"));
        return {true, {}};
    }
    // False makes the pricing fail by its returned value, not by an exception, which covers the
    // other way a step can report failure.
    bool pricingWorks = true;
    TablesStep priceReportTables() override
    {
        calls << QStringLiteral("price");
        return {pricingWorks, {}};
    }
    void logError(const QString& text) override { logged << text; }

    // Only the module opens, in order.
    QStringList opened() const { return calls.filter(QStringLiteral("open ")); }
};

// Each test gets a fresh offers database in a temporary folder and a fresh host with module 7/1
// open.
class GenReportTest : public ::testing::Test {
protected:
    // Declared before `host` on purpose: members are destroyed in reverse order, so the database
    // is closed before the folder holding its file is removed.
    QTemporaryDir dir;
    RecordingHost host;

    // Leaves offer 12 with modules 1 to 3, offer 14 with 1 and 2, and offer 7 with 1. Offer 13 has
    // no rows, which the tests use for an offer without modules.
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("offers.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Offers, path);
        host.offers = vx::db::Database::open(path);
        // Stored out of order: the run takes them by module id.
        for (auto [o, m] : {std::pair{12, 3}, {12, 1}, {12, 2}, {14, 2}, {14, 1}, {7, 1}})
            host.offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id) VALUES (?, ?)"),
                                 {o, m});
    }

    GenReportResult run(const QString& selection, GenReportOptions options = {})
    {
        return Gen_Report(host, selection, options);
    }
};

// A bare offer number expands to its stored modules by ascending id, while a list in brackets is
// taken as written. Module 12/5 has no row and is opened all the same, so named modules are not
// looked up first.
TEST_F(GenReportTest, SelectionsOpenTheirModulesInOrder)
{
    struct Case {
        const char* selection;
        QStringList opened;
    };
    const QList<Case> cases = {
        {"12", {"open 12/1", "open 12/2", "open 12/3"}},
        {"12(5,3)", {"open 12/5", "open 12/3"}},
        {" 1 2 ( 5 , 3 ) ", {"open 12/5", "open 12/3"}},
        {"12(5,3);14", {"open 12/5", "open 12/3", "open 14/1", "open 14/2"}},
        // An offer without modules adds nothing; the next item goes on.
        {"13;14(2)", {"open 14/2"}},
        // Named twice, run twice.
        {"12(2,2);12(2)", {"open 12/2", "open 12/2", "open 12/2"}},
        {"", {}},
    };
    // The host is shared by the cases, so only `calls` is emptied between them. `logged` is not,
    // and the check for an empty log therefore covers the earlier cases too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        host.calls.clear();
        const GenReportResult r = run(QString::fromLatin1(c.selection));
        EXPECT_EQ(r.status, Status::Completed);
        EXPECT_EQ(host.opened(), c.opened);
        EXPECT_EQ(r.run.size(), c.opened.size());
        // The title keeps the selection exactly as typed, blanks included, although the blanks are
        // ignored when it is read: " 1 2 ( 5 , 3 ) " opens 12/5 and 12/3.
        EXPECT_EQ(host.title, QString::fromLatin1(c.selection));
        EXPECT_TRUE(host.logged.isEmpty());
    }
}

TEST_F(GenReportTest, TheUsersModuleIsSavedKeptAndPutBack)
{
    GenReportOptions o;
    o.start = QStringLiteral("01.02.2027");
    o.period = QStringLiteral("3");
    const GenReportResult r = run(QStringLiteral("12(2);14(1)"), o);
    EXPECT_EQ(r.status, Status::Completed);
    EXPECT_TRUE(r.userModuleSaved);
    EXPECT_EQ(r.run, (QList<ModuleRef>{{12, 2}, {14, 1}}));
    // The full order of a run into the tables. The save and the keep come before the clear and the
    // first open, the dates are set between calculating and filling, and one pricing follows the
    // last fill. Input is released last.
    EXPECT_EQ(host.calls, (QStringList{"block", "save 7/1", "keep", "clear",
                                       "open 12/2", "calc", "dates 12/2 01.02.2027 3", "fill",
                                       "open 14/1", "calc", "dates 14/1 01.02.2027 3", "fill",
                                       "price", "put back", "unblock"}));
    EXPECT_EQ(host.curOffer, 7);
    EXPECT_EQ(host.curModul, 1);
}

// Saving needs three things together: flag 0, no lock and an open module. Putting back needs none
// of them and happens exactly once in each case, even with offer 0, where the state "nothing open"
// is what returns.
TEST_F(GenReportTest, EveryRestoreFlagPutsTheUsersModuleBackAndOnlyFlagZeroSaves)
{
    struct Case {
        int16_t restore;
        bool locked;
        int32_t offer;  // the open module's offer (0: none open)
        bool saved;
    };
    for (const Case c : {Case{0, false, 7, true}, Case{0, true, 7, false}, Case{0, false, 0, false},
                         Case{-1, false, 7, false}, Case{1, false, 7, false}}) {
        SCOPED_TRACE(testing::Message() << "restore " << c.restore << " locked " << c.locked << " offer " << c.offer);
        host.calls.clear();
        host.locked = c.locked;
        // The ids are set again for each case because the case before may have ended with offer 0.
        host.curOffer = c.offer;
        host.curModul = 1;
        GenReportOptions o;
        o.restore = c.restore;
        const GenReportResult r = run(QStringLiteral("12(1)"), o);
        EXPECT_EQ(r.status, Status::Completed);
        EXPECT_EQ(r.userModuleSaved, c.saved);
        EXPECT_EQ(host.calls.contains(QStringLiteral("save 7/1")), c.saved);
        EXPECT_EQ(host.calls.filter(QStringLiteral("put back")).size(), 1);
        EXPECT_EQ(host.calls.last(), QStringLiteral("unblock"));
        EXPECT_EQ(host.curOffer, c.offer);
    }
}

TEST_F(GenReportTest, AnOffersModulesAreReadAfterTheUsersModuleWasSaved)
{
    // The user's new module of offer 14, not stored yet: the report of its
    // offer has it.
    host.curOffer = 14;
    host.curModul = 3;
    GenReportResult r = run(QStringLiteral("14"));
    EXPECT_EQ(r.run, (QList<ModuleRef>{{14, 1}, {14, 2}, {14, 3}}));
    // Position 1 is right after "block", so the save comes before the offer's modules are read.
    // The save stores the row 14/3; read earlier, the list would have ended at 14/2.
    EXPECT_EQ(host.calls.indexOf(QStringLiteral("save 14/3")), 1);
}

TEST_F(GenReportTest, AFailureInTheMiddleStillPutsTheUsersModuleBack)
{
    // With flag 0 the user's module was saved first, with -1 it was not. The way out after an
    // exception must be the same for both.
    for (int16_t restore : {int16_t(0), int16_t(-1)}) {
        SCOPED_TRACE(restore);
        host.calls.clear();
        host.logged.clear();
        host.curOffer = 7;
        host.curModul = 1;
        host.throwAtFill = {12, 2};
        GenReportOptions o;
        o.restore = restore;
        const GenReportResult r = run(QStringLiteral("12"), o);
        EXPECT_EQ(r.status, Status::Failed);
        // Module 12/2 was opened and calculated, but its fill threw, so it is not listed. `run`
        // holds the modules that got through, here only 12/1.
        EXPECT_EQ(r.run, (QList<ModuleRef>{{12, 1}}));
        // Nothing after the failing step runs but the putting back.
        EXPECT_EQ(host.opened(), (QStringList{"open 12/1", "open 12/2"}));
        EXPECT_EQ(host.calls.mid(host.calls.size() - 2), (QStringList{"put back", "unblock"}));
        EXPECT_EQ(host.curOffer, 7);
        EXPECT_EQ(host.curModul, 1);
        ASSERT_EQ(host.logged.size(), 1);
        EXPECT_TRUE(host.logged[0].startsWith(QStringLiteral("Error Gen_Report:  - "))) << host.logged[0].toStdString();
        EXPECT_TRUE(host.logged[0].contains(QStringLiteral("disk I/O error")));
    }
}

// Pricing works on the finished tables of all modules together, so it must come after the last
// fill and not once for each module. The scheme document works differently and is tested further
// down.
TEST_F(GenReportTest, TheTablesArePricedOnceAfterTheLastModule)
{
    GenReportResult r = run(QStringLiteral("12;14"));
    EXPECT_EQ(r.status, Status::Completed);
    EXPECT_EQ(host.calls.filter(QStringLiteral("price")).size(), 1);
    // `indexOf` and `lastIndexOf` compare whole entries here, so this asks for "price" directly
    // after the fifth and last "fill".
    EXPECT_EQ(host.calls.indexOf(QStringLiteral("price")), host.calls.lastIndexOf(QStringLiteral("fill")) + 1);

    // Nothing to price: no pass.
    host.calls.clear();
    r = run(QStringLiteral("13"));
    EXPECT_EQ(r.status, Status::Completed);
    EXPECT_FALSE(host.calls.contains(QStringLiteral("price")));

    // A failed pass fails the run; the user's module comes back.
    host.calls.clear();
    host.pricingWorks = false;
    r = run(QStringLiteral("12(1)"));
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_EQ(host.calls.mid(host.calls.size() - 3), (QStringList{"price", "put back", "unblock"}));
    EXPECT_EQ(host.curOffer, 7);
    // `logged` was not emptied in this test, so the one line also shows that the two completed
    // runs before logged nothing.
    EXPECT_EQ(host.logged.size(), 1);
}

// Covers both ways an open can go wrong: 12/1 returns false, and 12/2 returns true with 12/102
// current. Both must end up in `failed`; filling after the second would put another module's rows
// under the wrong name.
TEST_F(GenReportTest, AModuleThatDoesNotOpenAddsNoRowsAndTheRunGoesOn)
{
    host.refuseOpen = {12, 1};
    host.openElsewhere = {12, 2};
    const GenReportResult r = run(QStringLiteral("12"));
    EXPECT_EQ(r.status, Status::Incomplete);
    EXPECT_EQ(r.failed, (QList<ModuleRef>{{12, 1}, {12, 2}}));
    EXPECT_EQ(r.run, (QList<ModuleRef>{{12, 3}}));
    // The single fill belongs to 12/3. A module that failed to open is skipped before its fill,
    // and the rest of the selection still runs.
    EXPECT_EQ(host.calls.filter(QStringLiteral("fill")).size(), 1);
}

TEST_F(GenReportTest, AUserModuleThatCannotBeSavedStopsTheRunBeforeAnyModuleOpens)
{
    host.saveWorks = false;
    const GenReportResult r = run(QStringLiteral("12"));
    EXPECT_EQ(r.status, Status::Failed);
    // There is no "put back" here, because nothing was kept and no other module was opened. Input
    // is still released, or the user would stay locked out after the error.
    EXPECT_EQ(host.calls, (QStringList{"block", "save 7/1", "unblock"}));
    EXPECT_EQ(host.logged.size(), 1);
}

// The selection is read to its end before anything starts. In "12;1a" the first item is valid, yet
// not even the input is blocked for it, and the title of the earlier report stays.
TEST_F(GenReportTest, ABadSelectionChangesNothingAndCallsNothing)
{
    // The last entry is well formed, but 99999999999 is above 2147483647 and does not fit the
    // 32-bit module id. It must be refused, not cut down to some other module.
    for (const char* selection : {"12(3", "x(3)", "12;1a", "12(3);15(1,,3", "12(99999999999)"}) {
        SCOPED_TRACE(selection);
        host.calls.clear();
        host.logged.clear();
        host.title = QStringLiteral("41(2)");
        const GenReportResult r = run(QString::fromLatin1(selection));
        EXPECT_EQ(r.status, Status::Refused);
        EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(u',').toStdString();
        EXPECT_EQ(host.title, QStringLiteral("41(2)"));
        ASSERT_EQ(host.logged.size(), 1);
        // The run's own error line, naming the item refused.
        EXPECT_TRUE(host.logged[0].startsWith(QStringLiteral("Error Gen_Report:  - "))) << host.logged[0].toStdString();
        // The faulty item stands last in each of these selections, so the part after the last
        // semicolon is the one the message must quote: "12(3);15(1,,3" gives "15(1,,3". Without a
        // semicolon this is the whole text.
        const QString bad = QString::fromLatin1(selection).section(u';', -1);
        EXPECT_TRUE(host.logged[0].contains(u'"' + bad + u'"')) << host.logged[0].toStdString();
    }
}

// The start date and the setting are both needed, the period is not: an empty one is passed on as
// it is. A setting of 2 counts as on, just like 1.
TEST_F(GenReportTest, DatesOnlyWithAStartDateAndShowMakeDates)
{
    struct Case {
        const char* start;
        const char* period;
        int32_t showMakeDates;
        bool stamped;
    };
    for (const Case c : {Case{"01.02.2027", "5", 1, true}, Case{"01.02.2027", "5", 0, false},
                         Case{"", "5", 1, false}, Case{"01.02.2027", "", 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.period << " " << c.showMakeDates);
        host.calls.clear();
        host.showMakeDates = c.showMakeDates;
        GenReportOptions o;
        o.start = QString::fromLatin1(c.start);
        o.period = QString::fromLatin1(c.period);
        run(QStringLiteral("12(1,2)"), o);
        // Two modules are selected, so a stamped run sets dates twice, once for each.
        EXPECT_EQ(host.calls.filter(QStringLiteral("dates ")).size(), c.stamped ? 2 : 0);
    }
}

// The user's module is kept before the run begins. When the run itself stamps 7/1, that copy is
// older than the new dates, so they have to be set again after the putting back.
TEST_F(GenReportTest, TheUsersModuleStampedByTheRunKeepsItsDatesWhenPutBack)
{
    GenReportOptions o;
    o.start = QStringLiteral("01.02.2027");
    o.period = QStringLiteral("3");
    run(QStringLiteral("12(1);7(1)"), o);
    // `mid` starts at "put back", which leaves out the stamping of 7/1 during the run itself. Only
    // the second one counts here.
    EXPECT_EQ(host.calls.mid(host.calls.indexOf(QStringLiteral("put back"))),
              (QStringList{"put back", "dates 7/1 01.02.2027 3", "unblock"}));

    // Not stamped by the run: nothing after the putting back.
    host.calls.clear();
    run(QStringLiteral("12(1)"), o);
    EXPECT_EQ(host.calls.mid(host.calls.indexOf(QStringLiteral("put back"))), (QStringList{"put back", "unblock"}));
}

TEST_F(GenReportTest, TheCarsFlagFollowsTheKindAndUseCars)
{
    struct Case {
        int16_t kind;
        QVariant useCars;
        bool cars;
    };
    // The setting may arrive as a number or as text, also with a decimal comma as in "1,0". Only
    // values above zero turn the cars on: "-1" and an empty value leave them off.
    for (const Case& c : {Case{1, QStringLiteral("1"), true}, Case{2, 1, true}, Case{2, QStringLiteral("1,0"), true},
                          Case{2, 0, false}, Case{1, QStringLiteral("-1"), false}, Case{2, QString(), false}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.useCars.toString().toStdString());
        host.calls.clear();
        host.useCars = c.useCars;
        GenReportOptions o;
        o.ReportKind = c.kind;
        run(QStringLiteral("12(1)"), o);
        EXPECT_EQ(host.calls.contains(QStringLiteral("fill cars")), c.cars);
        // `filter` looks for part of an entry, so it finds "fill" as well as "fill cars". Exactly
        // one of them may occur, whichever it is.
        EXPECT_EQ(host.calls.filter(QStringLiteral("fill")).size(), 1);
    }
}

// Stands for the document side of a scheme run. It writes nothing, but records its calls and the
// table number it was given for each module.
struct RecordingDocument : SchemeDocumentWriter {
    QStringList& calls;
    QList<int32_t> tableNumbers;
    // How many further tables the first module claims by raising the number passed by reference.
    // Later modules claim none, so the effect on the second module can be read off directly.
    int extraTablesFirst = 2;
    bool opens = true;  // false: a template the document cannot read
    explicit RecordingDocument(QStringList& c) : calls(c) {}
    bool open() override
    {
        calls << QStringLiteral("document");
        return opens;
    }
    bool writeModule(int16_t documentKind, int32_t& SchemeTableNo) override
    {
        calls << QStringLiteral("write %1").arg(documentKind);
        // Taken before the number is raised, so the list holds the numbers as the run passed them
        // in. After this append a size of 1 means the first call.
        tableNumbers.append(SchemeTableNo);
        if (tableNumbers.size() == 1)
            SchemeTableNo += extraTablesFirst;
        return true;
    }
    void appendEnd() override { calls << QStringLiteral("end"); }
    void leaveAsWritten() override { calls << QStringLiteral("left as written"); }
};

// Kind 4 needs a writer given by the caller. Without one the run ends before it blocks the input,
// so nothing has to be undone.
TEST_F(GenReportTest, TheSchemeDocumentIsNotAvailableWithoutItsWriter)
{
    GenReportOptions o;
    o.ReportKind = 4;
    const GenReportResult r = run(QStringLiteral("12"), o);
    EXPECT_EQ(r.status, Status::NotAvailable);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(host.logged.size(), 1);
}

TEST_F(GenReportTest, TheSchemeDocumentGetsEachModuleOnItsOwnTables)
{
    RecordingDocument doc(host.calls);
    // Would ask for cars in an ordinary run. It is set to show that a run with a document calls
    // plain "fill" all the same.
    host.useCars = 1;
    GenReportOptions o;
    o.ReportKind = 4;
    o.documentKind = 3;
    o.document = &doc;
    const GenReportResult r = run(QStringLiteral("12(1,2)"), o);
    EXPECT_EQ(r.status, Status::Completed);
    // The brief scheme that made two more tables for the first module: the
    // second starts at 4. No cars with a document, whatever UseCars says.
    EXPECT_EQ(doc.tableNumbers, (QList<int32_t>{1, 4}));
    // Each module is cleared, filled, priced and written by itself, because the document takes one
    // module's tables at a time. The clear before the first open is the common start of a run. The
    // end template comes after the user's module is back and the input is released.
    EXPECT_EQ(host.calls, (QStringList{"block", "document", "save 7/1", "keep", "clear",
                                       "open 12/1", "calc", "clear", "fill", "price", "write 3",
                                       "open 12/2", "calc", "clear", "fill", "price", "write 3",
                                       "put back", "unblock", "end"}));

    // A document that cannot be opened ends the run before the user's
    // module is stored or the report tables are emptied.
    host.calls.clear();
    host.logged.clear();
    doc.opens = false;
    const GenReportResult refused = run(QStringLiteral("12(1,2)"), o);
    EXPECT_EQ(refused.status, Status::Failed);
    EXPECT_FALSE(refused.userModuleSaved);
    EXPECT_EQ(host.calls, (QStringList{"block", "document", "unblock"}));
    EXPECT_EQ(host.logged.size(), 1);
}

// A scheme run that ends at an error after its document was opened leaves
// the modules written so far to the user, without the end template; a run
// that ends well gets the end template and no second leaving.
TEST_F(GenReportTest, AFailedSchemeRunLeavesItsDocumentAsFarAsItGot)
{
    struct Case {
        const char* name;
        std::function<void(RecordingHost&)> setUp;
        Status status;
        QStringList documentCalls;
    };
    // In the second case the fill of 12/2 throws before its write, so only 12/1 is written. In the
    // third the first clear already fails, so the document is left with no module in it at all.
    const QList<Case> cases = {
        {"completed", [](RecordingHost&) {}, Status::Completed, {"document", "write 0", "write 0", "write 0", "end"}},
        {"the second module's fill fails", [](RecordingHost& h) { h.throwAtFill = {12, 2}; }, Status::Failed,
         {"document", "write 0", "left as written"}},
        {"the tables cannot be emptied", [](RecordingHost& h) { h.clearWorks = false; }, Status::Failed,
         {"document", "left as written"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost h;
        // The database has one owner. It is lent to a fresh host, whose flags start at their
        // defaults, and must be moved back below, or the next case would run with a null pointer.
        h.offers = std::move(host.offers);
        c.setUp(h);
        // A list of its own, separate from the host's `calls`, so the expected values name only
        // what happened to the document.
        QStringList documentCalls;
        RecordingDocument doc(documentCalls);
        GenReportOptions o;
        o.ReportKind = 4;
        o.document = &doc;
        const GenReportResult r = Gen_Report(h, QStringLiteral("12"), o);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(documentCalls, c.documentCalls);
        host.offers = std::move(h.offers);
    }
}

// The title must never name rows the tables do not hold. It stays "12" while they are untouched,
// becomes empty once they are cleared but not finished, and names the new selection when they are
// complete.
TEST_F(GenReportTest, TheTitleNamesWhatTheReportTablesHold)
{
    // The tables hold offer 12 before each run; the run asks for 14.
    struct Case {
        const char* name;
        int16_t kind;
        std::function<void(RecordingHost&)> setUp;
        Status status;
        const char* title;
    };
    // Failed pricing ends an ordinary run as `Failed`, since it concerns the whole tables. With a
    // document it concerns one module, so the run goes on and ends as `Incomplete`. If 14/2 does
    // not open, the tables are not cleared again and still hold 14/1, hence "14(1)".
    const QList<Case> cases = {
        {"completed", 2, [](RecordingHost&) {}, Status::Completed, "14"},
        {"a module that does not open", 2, [](RecordingHost& h) { h.refuseOpen = {14, 1}; }, Status::Incomplete, "14"},
        // Nothing touched the tables: they still hold 12.
        {"the user's module cannot be saved", 2, [](RecordingHost& h) { h.saveWorks = false; }, Status::Failed, "12"},
        {"the tables cannot be emptied", 2, [](RecordingHost& h) { h.clearWorks = false; }, Status::Failed, "12"},
        // Emptied and half-filled: no selection's tables.
        {"a fill fails", 2, [](RecordingHost& h) { h.throwAtFill = {14, 2}; }, Status::Failed, ""},
        {"the pricing fails", 2, [](RecordingHost& h) { h.pricingWorks = false; }, Status::Failed, ""},
        {"a production order's fill fails", 1, [](RecordingHost& h) { h.throwAtFill = {14, 1}; }, Status::Failed, ""},
        // A scheme document leaves the last module it priced.
        {"scheme document", 4, [](RecordingHost&) {}, Status::Completed, "14(2)"},
        {"scheme document, the last module does not open", 4, [](RecordingHost& h) { h.refuseOpen = {14, 2}; },
         Status::Incomplete, "14(1)"},
        {"scheme document, the last module's pricing fails", 4, [](RecordingHost& h) { h.pricingWorks = false; },
         Status::Incomplete, ""},
        {"scheme document, the last module's fill fails", 4, [](RecordingHost& h) { h.throwAtFill = {14, 2}; },
         Status::Failed, ""},
        {"scheme document, the tables cannot be emptied", 4, [](RecordingHost& h) { h.clearWorks = false; },
         Status::Failed, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost h;
        h.offers = std::move(host.offers);
        c.setUp(h);
        h.title = QStringLiteral("12");
        QStringList documentCalls;
        RecordingDocument doc(documentCalls);
        GenReportOptions o;
        o.ReportKind = c.kind;
        // The other kinds run without a writer, so their cases also show that none is needed
        // there.
        if (c.kind == 4)
            o.document = &doc;
        const GenReportResult r = Gen_Report(h, QStringLiteral("14"), o);
        // Given back before the checks. Only the title is read from `h` after this, and it does
        // not depend on the database.
        host.offers = std::move(h.offers);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(h.title, QString::fromLatin1(c.title));
    }
}

// Stands for the gathering of the production line's files. Settings chosen by the test decide
// which modules count as robot modules, which have an unfinished price and where a step fails.
struct RecordingExport : ProductionLineExport {
    QStringList& calls;
    QHash<QString, int32_t> robot;  // "offer/module" -> Modul_Robot; others 0
    QList<ModuleRef> partialPrice;
    ModuleRef failAt{-1, -1};
    QString writeError;  // not empty: the write fails with it
    explicit RecordingExport(QStringList& c) : calls(c) {}
    void begin(vx::db::Database*) override { calls << QStringLiteral("begin files"); }
    Gathered gather(int32_t o, int32_t m, bool OfferFilesExport) override
    {
        calls << QStringLiteral("gather %1/%2%3").arg(o).arg(m).arg(OfferFilesExport ? " with prices" : "");
        Gathered g;
        // A failed gathering is reported through the status and the error text, without an
        // exception. The run has to check the status before using the other fields.
        g.status = ModuleRef{o, m} == failAt ? Gathered::Status::Failed : Gathered::Status::Gathered;
        if (g.status == Gathered::Status::Failed)
            g.error = QStringLiteral("no such table: AddCostsList");
        g.Modul_Robot = robot.value(QStringLiteral("%1/%2").arg(o).arg(m), 0);
        g.priceComplete = !partialPrice.contains(ModuleRef{o, m});
        return g;
    }
    bool write(const QString& selection, QString* error) override
    {
        calls << QStringLiteral("write files ") + selection;
        // The error text is touched only on failure, so a caller finds its own string unchanged
        // after a successful write.
        if (!writeError.isEmpty())
            *error = writeError;
        return writeError.isEmpty();
    }
};

// The flag -1 limits the run to robot modules, but only in the export mode. Whether a module is
// one is known only from gathering, so without the export part such a run is refused instead of
// guessing.
TEST_F(GenReportTest, TheRobotOnlyFlagCountsOnlyInTheAutomaticExportMode)
{
    RecordingExport line(host.calls);
    line.robot = {{"12/2", 1}};
    ReportRun context;
    context.OfferFilesExport = true;
    GenReportOptions o;
    o.robotOnly = -1;
    o.lineExport = &line;
    o.context = &context;

    // Outside the mode nothing is gathered or left out.
    GenReportResult r = run(QStringLiteral("12"), o);
    EXPECT_EQ(r.run.size(), 3);
    EXPECT_TRUE(host.calls.filter(QStringLiteral("gather")).isEmpty());

    host.exportMode = true;
    host.calls.clear();
    r = run(QStringLiteral("12"), o);
    EXPECT_EQ(r.status, Status::Completed);
    EXPECT_EQ(r.run, (QList<ModuleRef>{{12, 2}}));
    EXPECT_EQ(r.notRobot, (QList<ModuleRef>{{12, 1}, {12, 3}}));
    // 12/1 and 12/3 are gathered but never opened, as the robot value is known before the open.
    // They are listed in `notRobot` and not as failures, so the run counts as completed.
    EXPECT_EQ(host.opened(), QStringList{"open 12/2"});
    EXPECT_TRUE(host.calls.contains(QStringLiteral("write files 12")));

    // Without the export part the robot run cannot tell robot modules.
    host.calls.clear();
    o.lineExport = nullptr;
    r = run(QStringLiteral("12"), o);
    EXPECT_EQ(r.status, Status::NotAvailable);
    EXPECT_TRUE(host.calls.isEmpty());
}

// In the export mode gathering goes on with or without a context. The context adds the prices and
// the writing of the files when its flag is set, and it takes back whether a robot module was
// seen.
TEST_F(GenReportTest, TheOfferFilesFollowTheCallersRunContext)
{
    RecordingExport line(host.calls);
    // Two different values above zero, to tell "equals 1" from "not zero". Offer 12 as a whole
    // finds its robot module in 12/2, while "12(1)" with the value 2 finds none.
    line.robot = {{"12/1", 2}, {"12/2", 1}};
    host.exportMode = true;
    struct Case {
        const char* name;
        bool hasContext;
        bool OfferFilesExport;
        bool foundBefore;
        const char* selection;
        QString gathered;  // the gather call of module 12/1
        bool written;
        bool foundAfter;
    };
    const Case cases[] = {
        {"the production order's gathering run", true, true, false, "12", "gather 12/1 with prices", true, true},
        {"another run in the mode gathers the robot lines only", true, false, false, "12", "gather 12/1", false, true},
        {"Modul_Robot 2 is no robot module", true, true, false, "12(1)", "gather 12/1 with prices", true, false},
        {"the run never clears the flag", true, true, true, "12(1)", "gather 12/1 with prices", true, true},
        {"without a context nothing is written", false, false, false, "12", "gather 12/1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRun context;
        context.OfferFilesExport = c.OfferFilesExport;
        context.RobotModulesFound = c.foundBefore;
        GenReportOptions o;
        o.lineExport = &line;
        o.context = c.hasContext ? &context : nullptr;
        host.calls.clear();
        const GenReportResult r = run(QString::fromLatin1(c.selection), o);
        EXPECT_EQ(r.status, Status::Completed);
        // Both the begin and the write contain "files", so the first match must be the begin.
        // `value(0)` gives an empty string when nothing matched, and the check then fails without
        // reading past the end.
        EXPECT_EQ(host.calls.filter(QStringLiteral("files")).value(0), QStringLiteral("begin files"));
        EXPECT_EQ(host.calls.filter(QStringLiteral("gather")).value(0), c.gathered);
        EXPECT_EQ(host.calls.contains(QStringLiteral("write files ") + QLatin1String(c.selection)), c.written);
        EXPECT_EQ(context.RobotModulesFound, c.foundAfter);
        // Each module is gathered before it opens.
        EXPECT_EQ(host.calls.indexOf(c.gathered) + 1, host.calls.indexOf(QStringLiteral("open 12/1")));
    }
}

// Three degrees of failure: a failed gathering stops the run, a failed write leaves it completed
// with the error in a field of its own, and an unfinished price makes it incomplete although the
// files are written.
TEST_F(GenReportTest, FailuresOfTheOfferFilesReachTheCaller)
{
    struct Case {
        const char* name;
        std::function<void(RecordingExport&)> arrange;
        Status status;
        QString reason;
        bool written;
        QString lineFilesError;
    };
    const Case cases[] = {
        {"a gathering that fails ends the run", [](RecordingExport& l) { l.failAt = {12, 2}; }, Status::Failed,
         QStringLiteral("no such table: AddCostsList"), false, QString()},
        // Every module is in the tables by then: only the files are missing.
        {"a file that cannot be written is told apart", [](RecordingExport& l) { l.writeError = QStringLiteral("disk full"); },
         Status::Completed, QString(), true, QStringLiteral("disk full")},
        {"a price the scheme could not finish is marked", [](RecordingExport& l) { l.partialPrice = {{12, 1}}; },
         Status::Incomplete, QString(), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        host.logged.clear();
        // Built anew for each case, so a failure arranged for one does not carry over into the
        // next.
        RecordingExport line(host.calls);
        c.arrange(line);
        host.exportMode = true;
        ReportRun context;
        context.OfferFilesExport = true;
        GenReportOptions o;
        o.lineExport = &line;
        o.context = &context;
        const GenReportResult r = run(QStringLiteral("12(1,2)"), o);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(host.calls.contains(QStringLiteral("write files 12(1,2)")), c.written);
        EXPECT_EQ(r.lineFilesError, c.lineFilesError);
        // The branch follows the expected outcome of the case. A run that failed and a write that
        // failed are logged with different openings, so the log tells whether the report itself is
        // missing or only its files.
        if (c.status == Status::Failed)
            EXPECT_EQ(host.logged, QStringList{QStringLiteral("Error Gen_Report:  - ") + c.reason});
        else if (!c.lineFilesError.isEmpty())
            EXPECT_EQ(host.logged,
                      QStringList{QStringLiteral("The production line's offer files were not written: ") + c.lineFilesError});
        else
            EXPECT_EQ(r.linePriceIncomplete, (QList<ModuleRef>{{12, 1}}));
        // The user's module comes back however the run ended.
        EXPECT_EQ(host.calls.filter(QStringLiteral("put back")).size(), 1);
        EXPECT_EQ((ModuleRef{host.curOffer, host.curModul}), (ModuleRef{7, 1}));
    }
}

}  // namespace
