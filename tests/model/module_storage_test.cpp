// Module storage: save, open, deletes, new module, the module record's own
// rules (scale, summary text, price policy) and the faults each must survive.

#include "model/storage_fixtures.h"

#include "common/key_value_text.h"
#include "model/module_marks.h"
#include "model/undo_snapshots.h"
#include "platform/db/write_fault.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace vx::model;
using vx::test::DemoOffer;
using vx::test::StorageFixture;

namespace {

// Saves every demo module; the fixture's session ends on the last one.
void saveAll(StorageFixture& f, const DemoOffer& o)
{
    // The session holds one module at a time, so saveAll loads and saves in turn and the offers
    // database gathers them. ASSERT_TRUE can only stand in a void function, and its failure leaves
    // saveAll, not the calling test.
    for (const auto& m : o.modules) {
        f.openInMemory(m, o);
        ASSERT_TRUE(Modul_save(f.ctx, f.s)) << (f.lines.isEmpty() ? QString() : f.lines.last().text).toStdString();
    }
}

TEST(ModuleStorage, EveryDemoModuleComesBackColumnForColumn)
{
    StorageFixture f;
    const DemoOffer o = vx::test::demoOffer();
    // The working rows are read before the save and the record after it, because the save itself
    // stamps dates into the session's record.
    QList<vx::test::Rows> working;
    QList<ModuleRecord> saved;
    for (const auto& m : o.modules) {
        f.openInMemory(m, o);
        working << f.workingRows();
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        saved << f.s.record;
        // Compares Main with what Working_table held just before the save, so a column dropped,
        // rounded or shifted on the way shows up here.
        EXPECT_EQ(f.mainRows(m.record.Offerta_id, m.record.Modul_id), working.last());
    }
    // The demo modules share one offer row, so the offer as the last save left it is what each
    // open below has to give back.
    const OfferRecord offerSaved = f.s.offer;
    EXPECT_EQ(offerSaved.Client_name, o.offer.Client_name);

    for (int i = 0; i < o.modules.size(); ++i) {
        const auto& m = o.modules[i];
        SCOPED_TRACE(i);
        // An empty session and the rows of an unrelated module stand in before each open. Anything
        // the open fails to load then differs from the expected values instead of passing as a
        // leftover.
        f.s = ModuleSession{};
        vx::model::saveWorkingTable(*f.work, vx::test::bareModule().construction);
        ASSERT_TRUE(Modul_open(f.ctx, f.s, m.record.Offerta_id, m.record.Modul_id));
        EXPECT_EQ(f.workingRows(), working[i]);
        EXPECT_EQ(f.s.record, saved[i]);  // every column and key, the two sill keys included
        OfferRecord expectedOffer = offerSaved;
        expectedOffer.moddate = QStringLiteral("05.03.2026 14:30:00");  // the row's stamp
        EXPECT_EQ(f.s.offer, expectedOffer);
        EXPECT_EQ(f.s.scheme, o.scheme);
        Construction back;
        // Reads the rows a second way, as Elements, and compares them with the construction the
        // demo module was built from, not with the dump taken before the save.
        loadWorkingTable(*f.work, back);
        EXPECT_EQ(back.rows, m.construction.rows);
    }
    // Checked once after the loops: neither the saves nor the opens may log a line when they
    // succeed.
    EXPECT_TRUE(f.lines.isEmpty());
}

TEST(ModuleStorage, SavedRecordRowHoldsTheKeysInOrderAndTheStamps)
{
    StorageFixture f;
    const DemoOffer o = vx::test::demoOffer();
    f.openInMemory(o.modules[0], o);
    // With the creation stamp empty the save has to fill it in, both in the stored row and in the
    // session's record.
    f.s.record.crdate.clear();
    ASSERT_TRUE(Modul_save(f.ctx, f.s));
    auto rs = f.offers->openRecordset(QStringLiteral("Modul_propertis"), vx::db::RecordsetType::Snapshot);
    const QString vars = rs->value(QStringLiteral("Variables")).toString();
    // The text opens with a line break before its first key, and that leading break is one of the
    // 98 counted on the next line.
    EXPECT_TRUE(vars.startsWith(QStringLiteral("\r\nModul_L_Frame=")));
    EXPECT_EQ(vars.count(QStringLiteral("\r\n")), 98);
    EXPECT_EQ(rs->value(QStringLiteral("moddate")).toString(), QStringLiteral("05.03.2026 14:30:00"));
    EXPECT_EQ(rs->value(QStringLiteral("crdate")).toString(), QStringLiteral("05.03.2026 14:30:00"));
    EXPECT_EQ(f.s.record.crdate, QStringLiteral("05.03.2026 14:30:00"));

    // A second save of a change a day later keeps the creation stamp.
    f.clock = f.clock.addDays(1);
    // An edit is needed for the second save to write at all: a save that finds no changed value
    // leaves moddate alone.
    f.s.record.comment = QStringLiteral("changed");
    ASSERT_TRUE(Modul_save(f.ctx, f.s));
    auto again = f.offers->openRecordset(QStringLiteral("Modul_propertis"), vx::db::RecordsetType::Snapshot);
    EXPECT_EQ(again->value(QStringLiteral("crdate")).toString(), QStringLiteral("05.03.2026 14:30:00"));
    EXPECT_EQ(again->value(QStringLiteral("moddate")).toString(), QStringLiteral("06.03.2026 14:30:00"));
    // The numbers behind the brackets come from the session: offer 41 and module 1. Panel 2
    // repeats just the module part.
    EXPECT_EQ(f.display.caption, QStringLiteral("[Draw_Form 1]   [Propertis_Offerta_Form 45]41   [File 1]1"));
    EXPECT_EQ(f.display.panels.value(2), QStringLiteral("[File 1]1"));
    // The 9 is the fallback for a setting that does not exist, so the save must have stored the
    // record's flag under this name.
    EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("Draw_Dimensions"), 9).toInt(), f.s.record.Draw_Dimensions);
}

TEST(ModuleStorage, SaveCases)
{
    const DemoOffer o = vx::test::demoOffer();
    const auto& m = o.modules[0];
    const int32_t offer = m.record.Offerta_id, modul = m.record.Modul_id;

    {
        SCOPED_TRACE("twice in a row: one copy of everything");
        StorageFixture f;
        f.openInMemory(m, o);
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        // The row count equals the construction's size, not twice that: the second save must not
        // add its rows to the first save's.
        EXPECT_EQ(int(f.mainRows(offer, modul).size()), m.construction.size());
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis")).toInt(), 1);
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis")).toInt(), 1);
    }
    // Each pair zeroes one id and keeps the other valid, so both checks are exercised on their
    // own.
    for (auto [o1, m1] : {std::pair{0, 1}, std::pair{41, 0}}) {
        SCOPED_TRACE("zero ids: nothing written, reported");
        StorageFixture f;
        f.openInMemory(m, o);
        f.s.record.Offerta_id = o1;
        f.s.record.Modul_id = m1;
        EXPECT_FALSE(Modul_save(f.ctx, f.s));
        EXPECT_TRUE(f.logged(QStringLiteral("[Main_form 162]")));
        // The database is new and nothing was saved before, so an empty state proves that neither
        // the offer's row nor the module's was written ahead of the id check.
        EXPECT_TRUE(f.offersState().empty());
    }
    {
        SCOPED_TRACE("additional costs survive the save");
        StorageFixture f;
        f.openInMemory(m, o);
        // One cost belongs to the module and one, under module id 0, to the offer as a whole. A
        // save that replaces the module's rows must leave both kinds in place.
        f.addCost(offer, modul, QStringLiteral("A1"));
        f.addCost(offer, 0, QStringLiteral("O1"));
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM AddCostsList")).toInt(), 2);
    }
    {
        SCOPED_TRACE("an empty construction stores the records and no row");
        StorageFixture f;
        f.openInMemory(m, o);
        // The rows are removed from Working_table itself, because the save takes them from there
        // and not from the fixture's Construction.
        f.work->execute(QStringLiteral("DELETE FROM Working_table"));
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        EXPECT_TRUE(f.mainRows(offer, modul).empty());
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis")).toInt(), 1);
    }
    {
        SCOPED_TRACE("a client name too long for its column: nothing stored, Error");
        StorageFixture f;
        f.openInMemory(m, o);
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        // A first good save gives the refused one something to damage: the state must equal these
        // stored rows, not merely be empty.
        const vx::test::Rows before = f.offersState();
        f.s.offer.Client_name = QString(80, u'x');
        // The module's record has a valid change pending next to the bad client name. If the two
        // tables were not written as one, the comment would be stored although the offer was
        // refused.
        f.s.record.comment = QStringLiteral("changed");
        EXPECT_FALSE(Modul_save(f.ctx, f.s));
        EXPECT_EQ(f.offersState(), before);
        EXPECT_TRUE(f.logged(QStringLiteral("[Main_form 162]")));
    }
}

TEST(ModuleStorage, AResaveKeepsWhatTheRecordDoesNotOwn)
{
    // The error mark is the verdict of the last save that tested the module;
    // a save that makes none (a production order, a report run) keeps it.
    const DemoOffer o = vx::test::demoOffer();
    for (const int problems : {1, 0}) {
        SCOPED_TRACE(problems);
        StorageFixture f;
        f.openInMemory(o.modules[0], o);
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        // The mark goes straight into the stored row, so the session knows nothing of it. A save
        // that rebuilt Variables from the record alone would lose it.
        ASSERT_TRUE(vx::catalogue::Set_IsErrors(*f.offers, 41, 1, problems));
        // Reads the stored text afresh at each call, so the same lambda serves for the state
        // before the save and after it.
        const auto variables = [&f] {
            return f.offers
                ->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = 41 AND Modul_id = 1"))
                .toString();
        };
        // A line of a key no record field owns stays where it stood.
        f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Offerta_id = 41 AND Modul_id = 1"),
                          {vx::common::VarSet(QStringLiteral("OlderKey"), QStringLiteral("kept"), variables())});
        // Taken once both the mark and OlderKey are in the text, so the comparison of key order
        // further down covers these two lines as well.
        const QString before = variables();
        f.s.record.comment = QStringLiteral("changed");
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        // The two readers differ for a module without problems: Get_IsErrors answers with an empty
        // text, while the stored key itself reads 0.
        EXPECT_EQ(vx::catalogue::Get_IsErrors(*f.offers, 41, 1), problems ? QStringLiteral("1") : QString());
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("IsErrors"), variables()), QString::number(problems));
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("OlderKey"), variables()), QStringLiteral("kept"));
        // Only the record's own keys changed: the same lines in the same order.
        QStringList keysBefore, keysAfter;
        // Cutting at the first equals sign keeps the key names alone. Values may change in a save;
        // the set of lines and their order may not.
        for (const QString& l : before.split(QStringLiteral("\r\n")))
            keysBefore << l.section(u'=', 0, 0);
        for (const QString& l : variables().split(QStringLiteral("\r\n")))
            keysAfter << l.section(u'=', 0, 0);
        EXPECT_EQ(keysAfter, keysBefore);
    }
    // A module saved under numbers no row held starts without a mark.
    StorageFixture f;
    f.openInMemory(o.modules[0], o);
    ASSERT_TRUE(Modul_save(f.ctx, f.s));
    ASSERT_TRUE(vx::catalogue::Set_IsErrors(*f.offers, 41, 1, 1));
    // No row exists under offer 41, module 9, so this save creates one beside module 1. The mark
    // of module 1 must not be carried along, although the session was last saved under that
    // number.
    f.s.record.Modul_id = 9;
    ASSERT_TRUE(Modul_save(f.ctx, f.s));
    EXPECT_EQ(vx::catalogue::Get_IsErrors(*f.offers, 41, 0), QStringLiteral("1"));
}

// A save that changes no stored value writes no row, stamps no date and
// sets no setting, whatever the stored rows hold that the save would not
// write so (Null texts, another subsystem's key, a Null cell of an element
// row); what changed is written and dated, and the offer's row takes only
// the values that changed.
TEST(ModuleStorage, ASaveWritesOnlyWhatChanged)
{
    using vx::test::Rows;
    const DemoOffer o = vx::test::demoOffer();
    // The edit is a plain function pointer, so the lambdas below can capture nothing and work on
    // the session they are handed. The two flags tell which of the stored rows the save is
    // expected to touch.
    struct Case {
        const char* name;
        void (*edit)(ModuleSession&);
        bool module, offer;  // written
    };
    const Case cases[] = {
        {"nothing edited, priced as stored", [](ModuleSession&) {}, false, false},
        // Figures a re-pricing and a recalculation give again, which differ
        // from the stored ones only beyond the 15 digits a key text keeps.
        {"priced again, figures that are not exact",
         [](ModuleSession& s) {
             // nextafter steps to the neighbouring double, a relative change of at most about
             // 2e-16. Written with 15 significant digits both values give the same text, so the
             // save has to see no difference.
             s.record.Modul_L_SLM = std::nextafter(s.record.Modul_L_SLM, 0.0);
             s.record.Modul_Mont_Len = std::nextafter(s.record.Modul_Mont_Len, 1e9);
             s.record.Modul_KoefHotPriemAll = std::nextafter(s.record.Modul_KoefHotPriemAll, 0.0);
             s.record.m2_fix = std::nextafter(s.record.m2_fix, 0.0);
             s.offer.Add_money = std::nextafter(s.offer.Add_money, 0.0);
         },
         false, false},
        {"a re-pricing that gives other figures", [](ModuleSession& s) { s.record.Base_profiles_price += 0.01; }, true,
         true},
        {"a lock asked for", [](ModuleSession& s) { s.LockRequest = 1; }, true, true},
        {"the offer's client typed", [](ModuleSession& s) { s.offer.Client_name = QStringLiteral("Typed"); }, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, since the clock, the settings and the stored rows are all
        // altered below.
        StorageFixture f;
        f.openInMemory(o.modules[0], o);
        f.s.record.comment.clear();  // the summary text begins with the comment
        // Gives one element an empty Path, so that Main receives an empty text which the update
        // further down can turn into Null.
        f.work->execute(QStringLiteral("UPDATE Working_table SET Path = '' WHERE Id = (SELECT MIN(Id) FROM Working_table)"));
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        // From here the stored rows are altered behind the save's back into forms it would not
        // write itself. The save must not take Null against empty text, or a key it does not own,
        // for an edit.
        f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET comment = NULL, Variables = Variables || 'IsErrors=1\r\n'"));
        f.offers->execute(QStringLiteral("UPDATE Offerta_propertis SET comment = NULL, Comment_add_money = NULL"));
        // The count is asserted because with no row matched the Null cell would go untested and
        // the case would still pass.
        ASSERT_GT(f.offers->execute(QStringLiteral("UPDATE Main SET Path = NULL WHERE Path = ''")), 0);
        // As the open reads them back.
        f.s.record.comment = QString();
        f.s.offer.comment = QString();
        f.s.offer.Comment_add_money = QString();
        // A marker value: it survives only if the save leaves this setting alone.
        f.settings.SaveStatusSetting(QStringLiteral("Formula"), QStringLiteral("before"));
        const auto table = [&f](const char* t) {
            // Sorting by the first three columns gives a fixed row order, so two dumps differ only
            // when the contents do. The table name is filled in as text because SQL cannot bind an
            // identifier as a parameter.
            return vx::test::dumpRows(*f.offers, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(t)));
        };
        // Taken after the direct updates, so the Nulls and the added key are part of the state
        // that has to stay.
        const Rows main = table("Main"), module = table("Modul_propertis"), offer = table("Offerta_propertis");
        const QString savedAt = f.s.offer.moddate;

        // A day later any date the save stamps is different from the stored one, so an unwanted
        // stamp cannot hide.
        f.clock = f.clock.addDays(1);
        c.edit(f.s);
        // The rows recalculated as well, to the last digit but the same.
        f.work->execute(QStringLiteral("UPDATE Working_table SET X_down = X_down + X_down * 4e-16"));
        // An X_down of 1000 has just become about 1000.0000000000004. In the cases that expect no
        // module write, this has to count as equal, or Main would be written again.
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        // Compares "has changed" with the expected flag, so it fails both when a needed write is
        // missing and when a needless one happens. Rows and record are expected to be written
        // together.
        EXPECT_EQ(table("Main") != main, c.module);
        EXPECT_EQ(table("Modul_propertis") != module, c.module);
        EXPECT_EQ(table("Offerta_propertis") != offer, c.offer);
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT moddate FROM Offerta_propertis")).toString(),
                  c.offer ? QStringLiteral("06.03.2026 14:30:00") : savedAt);
        // The session's stamp has to agree with the stored one. If it moved without a write, the
        // session would show a date the database does not hold.
        EXPECT_EQ(f.s.offer.moddate, c.offer ? QStringLiteral("06.03.2026 14:30:00") : savedAt);
        // Holds in every case, also when the client name or the prices are written: the offer's
        // row is updated by changed values, and Null texts nobody edited stay Null.
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis "
                                                  "WHERE comment IS NULL AND Comment_add_money IS NULL"))
                      .toInt(),
                  1);
        // A module written again keeps its unedited Null comment.
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE comment IS NULL")).toInt(), 1);
        // The setting follows the writing of the offer: it takes the price scheme's name then, and
        // otherwise keeps the marker.
        EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("Formula"), QString()).toString(),
                  c.offer ? o.scheme.Name : QStringLiteral("before"));
        // A lock request is used up by the save. Left at 1 it would count as a change again in the
        // next save.
        EXPECT_EQ(f.s.LockRequest, 0);
        EXPECT_EQ(f.s.record.moddate, c.module ? QStringLiteral("06.03.2026 14:30:00") : QStringLiteral("05.03.2026 14:30:00"));
    }
}

TEST(ModuleStorage, ALockedOffersDatabaseIsReportedAndNothingIsWritten)
{
    const DemoOffer o = vx::test::demoOffer();
    StorageFixture f;
    f.openInMemory(o.modules[0], o);
    ASSERT_TRUE(Modul_save(f.ctx, f.s));
    const vx::test::Rows before = f.offersState();
    // A short wait for the lock, as the three calls below each have to give up on it before the
    // test can go on.
    f.offers->setBusyTimeout(50);
    {
        // Another program keeps the offers database's write lock.
        auto other = vx::db::Database::open(f.offers->path());
        // The transaction lives until the end of this block and holds the lock for the three
        // calls. Its update sets a column to itself, so it takes the lock without altering the
        // state compared afterwards.
        auto lock = other->transaction();
        other->execute(QStringLiteral("UPDATE Offerta_propertis SET comment = comment"));
        f.s.record.comment = QStringLiteral("changed");
        EXPECT_FALSE(Modul_save(f.ctx, f.s));
        EXPECT_TRUE(f.logged(QStringLiteral("[Main_form 162]")));
        EXPECT_FALSE(Modul_Delete(f.ctx, 41, 1, false));
        EXPECT_FALSE(Offerta_Delete(f.ctx, 41));
    }
    // Compared once the other connection has let go. The session still carries the changed
    // comment, but none of it may have reached the database.
    EXPECT_EQ(f.offersState(), before);
}

TEST(ModuleStorage, MainWithOtherColumnsThanWorkingTable)
{
    const DemoOffer o = vx::test::demoOffer();
    const auto& m = o.modules[0];
    {
        SCOPED_TRACE("two columns more at the end: written as defaults, ignored by the open");
        StorageFixture f;
        // Both columns exist in Main but not in Working_table. Their defaults, 7 and 'd', are what
        // the count below looks for in each saved row.
        f.offers->addField(QStringLiteral("Main"), {QStringLiteral("Extra1"), vx::db::FieldType::Long, 0, false, true, 7});
        f.offers->addField(QStringLiteral("Main"), {QStringLiteral("Extra2"), vx::db::FieldType::Text, 20, false, true, QStringLiteral("d")});
        f.openInMemory(m, o);
        const vx::test::Rows rows = f.workingRows();
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Extra1 = 7 AND Extra2 = 'd'")).toInt(),
                  m.construction.size());
        // Emptied so that the rows compared next must have come from Main through the open.
        f.work->execute(QStringLiteral("DELETE FROM Working_table"));
        ASSERT_TRUE(Modul_open(f.ctx, f.s, 41, 1));
        EXPECT_EQ(f.workingRows(), rows);
    }
    {
        SCOPED_TRACE("a column missing in Main: save and open refused, naming it");
        StorageFixture f;
        f.openInMemory(m, o);
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        // The new column exists in Working_table only, so its values have no place in Main. The
        // first save above succeeded and left rows that the refused one must keep.
        f.work->addField(QStringLiteral("Working_table"), {QStringLiteral("NewMemo"), vx::db::FieldType::Memo, 0, false, true, QString()});
        const vx::test::Rows before = f.offersState();
        const ModuleRecord record = f.s.record;
        EXPECT_FALSE(Modul_save(f.ctx, f.s));
        // Read between the two refused calls, as the reference for the open: it has to find the
        // missing column before it clears Working_table.
        const vx::test::Rows working = f.workingRows();
        EXPECT_EQ(f.offersState(), before);
        ASSERT_FALSE(f.lines.isEmpty());
        EXPECT_TRUE(f.lines.last().text.contains(QStringLiteral("NewMemo"))) << f.lines.last().text.toStdString();
        EXPECT_FALSE(Modul_open(f.ctx, f.s, 41, 1));
        // The save's line is checked just for the column's name; the open's line also has to begin
        // with its own fixed prefix.
        EXPECT_TRUE(f.lines.last().text.startsWith(QStringLiteral("Error Modul_open - ")));
        EXPECT_TRUE(f.lines.last().text.contains(QStringLiteral("NewMemo")));
        EXPECT_EQ(f.workingRows(), working);
        EXPECT_EQ(f.s.record, record);
    }
}

TEST(ModuleStorage, DeleteCases)
{
    const DemoOffer o = vx::test::demoOffer();
    // The table name goes in as text, because SQL takes no bound parameter in its place.
    auto count = [](StorageFixture& f, const char* table) {
        return f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    };
    {
        SCOPED_TRACE("the only module of an offer: the offer goes with it");
        StorageFixture f;
        const auto bare = vx::test::bareModule();
        f.openInMemory(bare, o);
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        // One cost of the module and one of the offer, under module id 0. Deleting the last module
        // takes the offer's row along, and then its own cost has no owner left either.
        f.addCost(42, 1, QStringLiteral("M"));
        f.addCost(42, 0, QStringLiteral("O"));
        ASSERT_TRUE(Modul_Delete(f.ctx, 42, 1, false));
        for (const char* t : {"Main", "Modul_propertis", "Offerta_propertis", "AddCostsList"})
            EXPECT_EQ(count(f, t), 0) << t;
    }
    {
        SCOPED_TRACE("one of two modules: the offer and the other's costs stay");
        StorageFixture f;
        saveAll(f, o);
        f.addCost(41, 1, QStringLiteral("M1"));
        f.addCost(41, 2, QStringLiteral("M2"));
        // The other module's rows are read before the delete, so the comparison shows that they
        // are the same rows and not merely still some.
        const vx::test::Rows second = f.mainRows(41, 2);
        ASSERT_TRUE(Modul_Delete(f.ctx, 41, 1, false));
        EXPECT_EQ(count(f, "Offerta_propertis"), 1);
        EXPECT_TRUE(f.mainRows(41, 1).empty());
        EXPECT_EQ(f.mainRows(41, 2), second);
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT id FROM AddCostsList")).toString(), QStringLiteral("M2"));
    }
    {
        SCOPED_TRACE("keeping the additional costs");
        StorageFixture f;
        saveAll(f, o);
        f.addCost(41, 1, QStringLiteral("M1"));
        // The last argument keeps the additional costs; Offerta_Delete takes the same switch as
        // its last argument. The one cost row has to outlive both deletes.
        ASSERT_TRUE(Modul_Delete(f.ctx, 41, 1, false, true));
        EXPECT_EQ(count(f, "AddCostsList"), 1);
        ASSERT_TRUE(Offerta_Delete(f.ctx, 41, true));
        EXPECT_EQ(count(f, "AddCostsList"), 1);
    }
    {
        SCOPED_TRACE("an offer with three modules, and another offer left alone");
        StorageFixture f;
        saveAll(f, o);
        // The bare module belongs to offer 42. It is the neighbour that gives the counts of 1
        // expected after offer 41 is gone.
        f.openInMemory(vx::test::bareModule(), o);
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        // Three kinds of cost: of a module of the deleted offer, of that offer itself, and of the
        // other offer. The last is the one that has to remain.
        f.addCost(41, 3, QStringLiteral("M3"));
        f.addCost(41, 0, QStringLiteral("O"));
        f.addCost(42, 1, QStringLiteral("other"));
        ASSERT_TRUE(Offerta_Delete(f.ctx, 41));
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 41")).toInt(), 0);
        EXPECT_EQ(count(f, "Modul_propertis"), 1);
        EXPECT_EQ(count(f, "Offerta_propertis"), 1);
        EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT id FROM AddCostsList")).toString(), QStringLiteral("other"));
    }
}

TEST(ModuleStorage, OpenCases)
{
    const DemoOffer o = vx::test::demoOffer();
    {
        SCOPED_TRACE("a record without rows: Working_table ends empty");
        StorageFixture f;
        f.openInMemory(o.modules[0], o);
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        // The record stays while its rows go. Working_table still holds the saved module at this
        // point, so the open has to clear it even with nothing to put in.
        f.offers->execute(QStringLiteral("DELETE FROM Main"));
        ASSERT_TRUE(Modul_open(f.ctx, f.s, 41, 1));
        EXPECT_TRUE(f.workingRows().empty());
        EXPECT_EQ(f.s.CurModulId(), 1);
    }
    // Bad records: a message naming offer, module and column; the open module unchanged.
    struct Bad {
        const char* what;
        const char* sql;
        const char* named;
    };
    // 70000 and 99999 do not fit a signed 16-bit field, whose largest value is 32767. The open has
    // to refuse them, as a plain cast would turn 70000 into 4464.
    const Bad bad[] = {
        {"no record", "DELETE FROM Modul_propertis WHERE Modul_id = 1", "[File 2]"},
        {"Null where a value is needed", "UPDATE Modul_propertis SET Add_money = NULL WHERE Modul_id = 1", "Add_money"},
        {"too large for 16 bits", "UPDATE Modul_propertis SET Modul_Count = 70000 WHERE Modul_id = 1", "Modul_Count"},
        {"Null Variables", "UPDATE Modul_propertis SET Variables = NULL WHERE Modul_id = 1", "Variables"},
        {"a key too large", "UPDATE Modul_propertis SET Variables = 'lock_flag=99999' WHERE Modul_id = 1", "lock_flag"},
        {"an offer date too large", "UPDATE Offerta_propertis SET Offerta_cr_year = 99999", "Offerta_cr_year"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        StorageFixture f;
        saveAll(f, o);  // module 3 is open; module 1 is broken and asked for
        f.offers->execute(QString::fromLatin1(b.sql));
        // State of the module that is open before the failing call. Rows, record and offer are
        // compared separately, since a half-finished open could replace one and not the others.
        const vx::test::Rows working = f.workingRows();
        const ModuleRecord record = f.s.record;
        const OfferRecord offer = f.s.offer;
        EXPECT_FALSE(Modul_open(f.ctx, f.s, 41, 1));
        ASSERT_FALSE(f.lines.isEmpty());
        EXPECT_TRUE(f.lines.last().text.contains(QString::fromLatin1(b.named))) << f.lines.last().text.toStdString();
        EXPECT_TRUE(f.lines.last().text.contains(QStringLiteral("41"))) << f.lines.last().text.toStdString();
        EXPECT_EQ(f.workingRows(), working);
        EXPECT_EQ(f.s.record, record);
        EXPECT_EQ(f.s.offer, offer);
    }
    {
        SCOPED_TRACE("Y_Dim 0 keeps the scale at 1 and opens");
        StorageFixture f;
        saveAll(f, o);
        f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Y_Dim = 0 WHERE Modul_id = 1"));
        // Set to something other than 1 first, so that the 1 expected below must have been
        // assigned by the open. A height of 0 gives no ratio to divide by.
        f.s.DrawScale = 0.5;
        ASSERT_TRUE(Modul_open(f.ctx, f.s, 41, 1));
        EXPECT_EQ(f.s.DrawScale, 1);
    }
}

TEST(ModuleStorage, FailedSaveAtAnyWriteLeavesEverythingAsItWas)
{
    const DemoOffer o = vx::test::demoOffer();
    StorageFixture f;
    saveAll(f, o);
    f.addCost(41, 3, QStringLiteral("M3"));
    // Stores the recovery copy, so that its state is not empty and a failed save that touched it
    // would be noticed.
    ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
    // The open module changed since: a save now replaces rows, record and offer.
    Construction c = o.modules[2].construction;
    // Changes the rows too, besides record and offer, so that the save has a write to do in each
    // of the three and each can be the one that fails.
    c.at(1).Fill = QStringLiteral("6-12-6");
    vx::model::saveWorkingTable(*f.work, c);
    f.s.record.comment = QStringLiteral("changed");
    f.s.offer.Client_name = QStringLiteral("Changed client");
    const vx::test::Rows offersBefore = f.offersState();
    const vx::test::Rows copyBefore = f.recoveryState();
    const ModuleRecord recordBefore = f.s.record;

    bool saved = false;
    int64_t n = 1;
    // Lets the first write fail, then the second, and so on. A save of k writes fails for n from 1
    // to k and succeeds at k + 1, which ends the loop; 10000 is just a bound against running on
    // without end.
    for (; n < 10000 && !saved; ++n) {
        // Cleared so that the message looked for below comes from this attempt and not from an
        // earlier one.
        f.lines.clear();
        vx::db::failNthWrite(n);
        saved = Modul_save(f.ctx, f.s);
        // Switched off before anything else is done with the databases, and before a break could
        // carry the fault into a later test.
        vx::db::failNthWrite(0);
        if (saved)
            break;
        SCOPED_TRACE(n);
        EXPECT_EQ(f.offersState(), offersBefore);
        EXPECT_EQ(f.recoveryState(), copyBefore);
        // The session counts as well: stamps set in memory for a save that then failed would make
        // the record disagree with its stored row.
        EXPECT_EQ(f.s.record, recordBefore);
        EXPECT_TRUE(f.logged(QStringLiteral("[Main_form 162]"))) << n;
    }
    EXPECT_TRUE(saved);
    // The break skips the increment, so n is still the number that let the save through. More than
    // 3 means that at least three separate writes were made to fail.
    EXPECT_GT(n, 3);  // the save writes several times; each failure was tried
    EXPECT_NE(f.offersState(), offersBefore);
}

// The open stores the opened module's rows, the emptied undo history and its
// recovery copy as one: any write failing leaves all three of the previous
// module, in memory and in the work database.
TEST(ModuleStorage, FailedOpenKeepsThePreviousModule)
{
    const DemoOffer o = vx::test::demoOffer();
    StorageFixture f;
    saveAll(f, o);  // module 3 is open
    UndoSnapshots history;
    // Two snapshots, so that the history has a position to lose and its table number 2 can be
    // looked for after each failure.
    history.Working_Snapshot(*f.work);
    history.Working_Snapshot(*f.work);
    ASSERT_TRUE(Modul_propertis_save(f.ctx, f.s));
    const vx::test::Rows working = f.workingRows();
    const vx::test::Rows copy = f.recoveryState();
    const ModuleRecord record = f.s.record;
    const UndoPosition position = history.position();
    // Through the step the open also empties the history and renews the recovery copy. Without it
    // those would be separate writes, which could fail after the open had already succeeded.
    ModuleStep step;
    step.history = &history;
    step.recoveryCopy = true;
    bool opened = false;
    for (int64_t n = 1; n < 1000 && !opened; ++n) {
        vx::db::failNthWrite(n);
        opened = Modul_open(f.ctx, f.s, 41, 2, step);
        vx::db::failNthWrite(0);
        if (opened)
            break;
        SCOPED_TRACE(n);
        EXPECT_EQ(f.workingRows(), working);
        EXPECT_EQ(f.s.record, record);
        EXPECT_EQ(f.recoveryState(), copy);
        // The position exists twice, in the history object and in the work database. Both are
        // checked, because an undo that trusts one while the other has moved on would reach for
        // the wrong snapshot.
        EXPECT_EQ(history.position(), position);
        EXPECT_EQ(storedUndoPosition(*f.work), position);
        // The snapshot tables are dropped by a successful open. After a failed one the drop must
        // have been undone too.
        EXPECT_TRUE(f.work->tableExists(UndoSnapshots::tableName(2)));
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(f.s.CurModulId(), 2);
    EXPECT_EQ(storedUndoPosition(*f.work), history.position());
    EXPECT_EQ(history.UndoCount, 0);
    EXPECT_FALSE(f.work->tableExists(UndoSnapshots::tableName(1)));
    // The recovery copy now names the opened module, so a restart after a crash would not bring
    // back the previous one.
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT Modul_id FROM Modul_propertis")).toInt(), 2);
}

TEST(ModuleStorage, FailedDeletesChangeNothing)
{
    const DemoOffer o = vx::test::demoOffer();
    StorageFixture f;
    saveAll(f, o);
    f.addCost(41, 1, QStringLiteral("M1"));
    const vx::test::Rows before = f.offersState();
    // Makes the first, second and third write fail in turn. The fault is set again before the
    // second delete because the first has already used it up.
    for (int64_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        vx::db::failNthWrite(n);
        EXPECT_FALSE(Modul_Delete(f.ctx, 41, 1, false));
        vx::db::failNthWrite(n);
        EXPECT_FALSE(Offerta_Delete(f.ctx, 41));
        vx::db::failNthWrite(0);
        EXPECT_EQ(f.offersState(), before);
    }
    // Looked for once after the loop, as the lines are not cleared between the attempts.
    EXPECT_TRUE(f.logged(QStringLiteral("Error Modul_Delete:  - ")));
    EXPECT_TRUE(f.logged(QStringLiteral("Error Offerta_Delete:  - ")));
}

TEST(ModuleStorage, NewModuleRootCellAndDefaults)
{
    StorageFixture f;
    const DemoOffer o = vx::test::demoOffer();
    // Fills the record with another module's prices, texts and dates. Those have to be gone
    // afterwards, while the ids, the size and the count set below are the new module's own and
    // must stay.
    f.s.record = o.modules[2].record;  // a priced module was open
    f.s.record.Offerta_id = 5;
    f.s.record.Modul_id = 2;
    f.s.record.shape = {};
    f.s.record.shape.width = 2000;
    f.s.record.shape.height = 1500;
    f.s.record.Modul_Count = 3;
    const Construction c = Modul_New_Working(f.ctx, f.s, QStringLiteral("4-16-4"));
    ASSERT_EQ(c.size(), 1);
    const Element& root = c.at(1);
    EXPECT_EQ(root.Typ, TypCell);
    EXPECT_EQ(root.subtyp, SubCellPlain);
    EXPECT_EQ(root.Path, QStringLiteral("-1-"));
    // The root cell covers the whole module, so its lower right corner equals the width and height
    // given above.
    EXPECT_EQ(root.Real_x_down, 2000);
    EXPECT_EQ(root.Y_down, 1500);
    EXPECT_EQ(root.Fill, QStringLiteral("4-16-4"));
    // The root cell took id 1, which leaves 2 as the next free one.
    EXPECT_EQ(f.s.record.Id_Counter, 2);
    // The construction returned and the one stored must be the same, as later steps read
    // Working_table and not the returned value.
    Construction stored;
    loadWorkingTable(*f.work, stored);
    EXPECT_EQ(stored.rows, c.rows);

    // Built from an empty record, so any field left over from the priced module makes the
    // comparison fail without being listed here.
    ModuleRecord expected;
    expected.Offerta_id = 5;
    expected.Modul_id = 2;
    expected.shape.width = 2000;
    expected.shape.height = 1500;
    expected.Modul_Count = 3;
    expected.Id_Counter = 2;
    expected.crdate = expected.moddate = QStringLiteral("05.03.2026 14:30:00");
    // The three flags are what a new module gets when no setting exists for them yet.
    expected.Draw_Dimensions = 1;
    expected.Offer_Dimensions = 0;
    expected.Scheme_Dimensions = 1;
    EXPECT_EQ(f.s.record, expected);
    // The height decides here: 600 * 0.83 / 1500 = 0.332.
    EXPECT_NEAR(f.s.DrawScale, 600 * 0.83 / 1500, 1e-9);
    EXPECT_EQ(f.display.picture, 1);
    EXPECT_EQ(f.display.caption, QStringLiteral("[Draw_Form 1]   [Propertis_Offerta_Form 45]5   [File 1]2"));
    // The settings now exist; "Module Robot" only with automatic export.
    EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("Offer_Dimensions"), 9).toInt(), 0);
    EXPECT_FALSE(f.store.getSetting(QStringLiteral("Vexlan"), QStringLiteral("Status"), QStringLiteral("Module Robot"),
                                    QStringLiteral("absent")) != QStringLiteral("absent"));

    // Without a glass pack the root cell's fill is empty.
    EXPECT_TRUE(Modul_New_Working(f.ctx, f.s, QString()).at(1).Fill.isEmpty());
}

TEST(ModuleStorage, NewModuleDefaultsFromSettings)
{
    struct Case {
        const char* draw;
        bool automatic;
        const char* robot;
        int16_t drawExpected;
        int16_t robotExpected;
        int picture;
        bool fails;
    };
    // The robot setting counts only with automatic export: 4 gives 0 in the first row and 4 in the
    // second. The picture follows the draw flag, with 0 shown as picture 3; a flag of 5 has no
    // picture and leaves it at 0.
    const Case cases[] = {
        {"2", false, "4", 2, 0, 2, false},
        {"0", true, "4", 0, 4, 3, false},
        {"5", false, "0", 5, 0, 0, false},    // panel 10 left as it was
        // Not a number: logged; the flag keeps the one it had, and the
        // record is still cleared of the previous module.
        {"abc", true, "4", 2, 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        StorageFixture f;
        f.settings.SaveStatusSetting(QStringLiteral("Draw_Dimensions"), QString::fromLatin1(c.draw));
        f.settings.SaveStatusSetting(QStringLiteral("Module Robot"), QString::fromLatin1(c.robot));
        f.ctx.AutomaticExportMode = c.automatic;
        f.s.record.comment = QStringLiteral("old");
        f.s.record.lock_flag = 1;
        f.s.record.Base_profiles_price = 61.5;
        f.s.record.Modul_StartMakeDate = QStringLiteral("07.03.2026");
        // The flag of the previous module. It is the value that has to remain when the setting
        // cannot be read as a number, whereas the fields set above it are cleared in that case as
        // well.
        f.s.record.Draw_Dimensions = 2;
        Modul_Propertis_New(f.ctx, f.s);
        EXPECT_EQ(f.logged(QStringLiteral("Error Modul_Propertis_New:  - ")), c.fails);
        EXPECT_EQ(f.s.record.lock_flag, 0);
        EXPECT_EQ(f.s.record.Base_profiles_price, 0);
        EXPECT_TRUE(f.s.record.Modul_StartMakeDate.isEmpty());
        EXPECT_EQ(f.s.record.Draw_Dimensions, c.drawExpected);
        // In the row that fails this stays 0 although export is automatic and the setting is 4.
        EXPECT_EQ(f.s.record.Modul_Robot, c.robotExpected);
        EXPECT_EQ(f.display.picture, c.picture);
        EXPECT_TRUE(f.s.record.comment.isEmpty());
        EXPECT_EQ(f.s.DrawScale, 1);  // size 0 x 0 at start-up
    }
}

TEST(ModuleRecordRules, ScaleFit)
{
    struct Case {
        int32_t w, h;
        QSizeF window;
        double scale;
    };
    // The smaller of the two ratios wins, so the whole module fits. For 3000 x 1000 in 1000 x 600
    // the width gives 1000 * 0.83 / 3000 = 0.277 and the height 0.498, hence 0.277. A zero or
    // negative size on either side gives 1.
    const Case cases[] = {
        {3000, 1000, {1000, 600}, 1000 * 0.83 / 3000},
        {1200, 1500, {1000, 600}, 600 * 0.83 / 1500},
        {1000, 600, {1000, 600}, 0.83},
        {1200, 0, {1000, 600}, 1},
        {0, 0, {1000, 600}, 1},
        {1200, 1500, {1000, 0}, 1},
        {1200, 1500, {0, 0}, 1},
        {-5, 100, {1000, 600}, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(fitDrawScale(c.w, c.h, c.window), c.scale, 1e-6) << c.w << "x" << c.h;
}

TEST(ModuleRecordRules, SummaryText)
{
    // Stands in for the text table: number 273 comes back as T273, so the expected strings show
    // which text was asked for and where it went.
    auto T = [](int n) -> QString { return QStringLiteral("T%1").arg(n); };
    struct Case {
        const char* what;
        QString comment;
        ModuleExtendedTexts t;
        QString expected;
    };
    ModuleExtendedTexts profiles;
    profiles.profileSystem = QStringLiteral("S70");
    profiles.profileList = QStringLiteral("F60\nM80\n");
    ModuleExtendedTexts coloured = profiles;
    coloured.profileColour = QStringLiteral("white");
    ModuleExtendedTexts glass;
    glass.glassList = QStringLiteral("4-16-4\n");
    ModuleExtendedTexts kitsTwo;
    // Ends in two line feeds on purpose: the colour has to follow the last kit on its own line, so
    // both must go before it is added.
    kitsTwo.kitList = QStringLiteral("KIT-A\nKIT-A\n\n");
    kitsTwo.kitColour = QStringLiteral("silver");
    ModuleExtendedTexts kitsOne = kitsTwo;
    kitsOne.kitList = QStringLiteral("KIT-A\n");
    ModuleExtendedTexts kitsPlain = kitsOne;
    kitsPlain.kitColour.clear();
    ModuleExtendedTexts addOns;
    // These lists begin with a line feed, unlike the glass and kit lists, which is why their
    // headings end in a bare colon with the first entry on the next line.
    addOns.sillList = QStringLiteral("\nS200");
    addOns.blindsList = QStringLiteral("\nBL-25");
    addOns.mosquitoList = QStringLiteral("\nNET-1");
    ModuleExtendedTexts spaces;
    spaces.glassList = QStringLiteral("a   b  c\r\n\r\nd\n\ne\n");
    // With a colour the kit list is trimmed at its end and " - silver" is appended; without one
    // its line feed stays. In the last row, runs of blanks shrink to one and doubled line ends to
    // a single one, of the kind that stood there.
    const Case cases[] = {
        {"nothing at all", {}, {}, QString()},
        {"comment only", QStringLiteral("note"), {}, QStringLiteral("note\n")},
        {"glass first without comment", {}, glass, QStringLiteral("T273: 4-16-4\n")},
        {"comment then profiles", QStringLiteral("note"), profiles, QStringLiteral("note\nT272 S70:\nF60\nM80\n")},
        {"profiles with colour", {}, coloured, QStringLiteral("T272 S70:\nT275 - white\nF60\nM80\n")},
        {"kit list ending in two line feeds loses both", {}, kitsTwo, QStringLiteral("T274: KIT-A\nKIT-A - silver")},
        {"kit list ending in one loses only that", {}, kitsOne, QStringLiteral("T274: KIT-A - silver")},
        {"kits without colour kept whole", {}, kitsPlain, QStringLiteral("T274: KIT-A\n")},
        {"sills, blinds, nets", {}, addOns, QStringLiteral("T295:\nS200\nT296:\nBL-25\nT301:\nNET-1\n")},
        {"blanks and line ends cleaned once", {}, spaces, QStringLiteral("T273: a b c\r\nd\ne\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildStatinfo(c.comment, c.t, T), c.expected) << c.what;
}

TEST(ModuleRecordRules, PricePolicy)
{
    struct Case {
        const char* what;
        double glass, ownGlass, wings, blinds, ownBlinds, nets;
        CategoryTotals totals;
        QList<int> expected;
    };
    // A kind that is present but has a total of 0 gives its code: 6 for glass, 7 for hardware, 8
    // for nets, 9 for blinds. It is one warning for each kind, not for each piece: two fillings
    // give a single 6, while the two kinds of blind give 9 twice.
    const Case cases[] = {
        {"two glass fillings without a glass price", 2, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}, {6}},
        {"no glass filling", 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}, {}},
        {"priced glass", 2, 0, 0, 0, 0, 0, {5, 0, 0, 0, 0, 0}, {}},
        {"one of each blind, both unpriced", 0, 0, 0, 1, 1, 0, {0, 0, 0, 0, 0, 0}, {9, 9}},
        {"hardware and nets", 0, 0, 2, 0, 0, 1, {0, 0, 0, 0, 0, 0}, {7, 8}},
        {"own glass unpriced, ordinary priced", 1, 1, 0, 0, 0, 0, {3, 0, 0, 0, 0, 0}, {6}},
    };
    for (const Case& c : cases) {
        ModuleRecord r;
        r.Modul_N_GL = c.glass;
        r.Modul_N_OPGL = c.ownGlass;
        r.Modul_Wings_Hardware = c.wings;
        r.Modul_N_Blinds = c.blinds;
        r.Modul_N_OPBlinds = c.ownBlinds;
        r.Modul_N_Mosquito = c.nets;
        EXPECT_EQ(pricePolicyWarnings(r, c.totals), c.expected) << c.what;
    }
}

TEST(ModuleStorage, PricePolicyWarningsFollowTheSwitch)
{
    const DemoOffer o = vx::test::demoOffer();
    // A switch is on unless it reads 0.
    for (auto [setting, warnings] : {std::pair{"1", 1}, std::pair{"0", 0}, std::pair{"2", 1}, std::pair{"0,0", 0}}) {
        StorageFixture f;
        f.settings.SaveStatusSetting(QStringLiteral("CANTFINDPricePolicity"), QString::fromLatin1(setting));
        // Only the first total, the one for glass, is 0, so glass is the one kind that can be
        // reported. The other kinds have a price whatever the demo module contains.
        f.ctx.priceCategories = [](const ModuleRecord&, const OfferPriceScheme&) { return CategoryTotals{0, 1, 1, 1, 1, 1}; };
        f.openInMemory(o.modules[0], o);
        f.s.record.Modul_N_GL = 2;
        // The save succeeds with and without a warning: a missing price is reported but does not
        // hold it up.
        ASSERT_TRUE(Modul_save(f.ctx, f.s));
        // Counts by code and exact text, since the save may log other lines. The 6 in the text is
        // the glass code that pricePolicyWarnings returns.
        int n = 0;
        for (const auto& l : f.lines)
            if (l.code == 1104 && l.text == QStringLiteral("[File 6]"))
                ++n;
        EXPECT_EQ(n, warnings) << setting;
    }
}

}  // namespace
