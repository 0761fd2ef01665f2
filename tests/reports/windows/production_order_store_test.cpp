// The production order's store steps over a store database: the documents
// made lock the order's selection; a store unit that does not match gives
// the document back and locks nothing; a failed lock or write is a failure.

#include "reports/windows/production_order_store.h"

#include "common/common_fixture.h"
#include "platform/db/write_fault.h"
#include "store/store_fixture.h"

namespace production_order_store_test {

using vx::reports::MaterialsStore;
using vx::reports::OrderMaterialsStore;

// Works on two databases: the inherited store database db, and a work database holding the plan's
// Report and ReportTotal rows.
class OrderStoreTest : public vx::store::test::StoreFixture {
protected:
    vx::test::CommonFixture f;
    std::unique_ptr<vx::db::Database> work;
    // Each selection handed to the lock callback, in call order, refused ones included.
    QStringList locked;
    // The callback reads this through this when it runs, so the value that counts is the one at
    // lock time, not at makeStore.
    bool lockOk = true;

    void SetUp() override
    {
        // The base set-up goes first, since the path below is built from the inherited folder.
        StoreFixture::SetUp();
        const QString workPath = folder.filePath(QStringLiteral("order_work.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        work = vx::db::Database::open(workPath);
    }
    // Disarms the write fault even if a test ends early, so that it cannot carry over into the
    // next one.
    void TearDown() override { vx::db::failNthWrite(0); }

    OrderMaterialsStore makeStore(vx::db::Database* storeDb)
    {
        vx::store::FillScladDocInput in;
        in.lenStick = QStringLiteral("6000");
        in.minStick = QStringLiteral("300");
        in.ReportTitle = QStringLiteral("41(1);42");
        // The blanks matter: the test expects the lock to receive 41(1);42, so passing this text
        // on untrimmed would fail it.
        in.selection = QStringLiteral(" 41(1);42 ");
        in.today = QDate(2026, 3, 5);
        return OrderMaterialsStore(storeDb, {}, in,
                                   [this](const QString& selection, QString& error) {
                                       // Recorded before the outcome is decided, so a refused lock
                                       // still counts as one call.
                                       locked << selection;
                                       if (!lockOk)
                                           error = QStringLiteral("offers database locked");
                                       return lockOk;
                                   },
                                   QStringLiteral("Below zero:"), *f.log);
    }
    int documents() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM doc_out_h")).toInt(); }
};

TEST_F(OrderStoreTest, StoreDocumentOutcomesAndTheLock)
{
    struct Case {
        const char* name;
        const char* unit;  // the store unit of the plan's profile
        bool lockOk;
        bool withStore;
        MaterialsStore::StoreDocument outcome;
        // Rows expected in doc_out_h afterwards. A refused lock leaves 1 although the outcome is
        // Failed: the document stays.
        int documents;
        int locks;
    };
    const Case cases[] = {
        {"made", "m", true, true, MaterialsStore::StoreDocument::Made, 1, 1},
        {"unit stop", "kg", true, true, MaterialsStore::StoreDocument::UnitStop, 0, 0},
        {"lock failed", "m", false, true, MaterialsStore::StoreDocument::Failed, 1, 1},
        {"no store", "m", true, false, MaterialsStore::StoreDocument::NotAvailable, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store database. Without this, the document from "made" would still
        // be counted in "unit stop", which expects 0.
        for (const char* t : {"nomen", "razb_col", "doc_in_h", "doc_in_list", "doc_out_h", "doc_out_list"})
            db->execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        work->execute(QStringLiteral("DELETE FROM Report"));
        locked.clear();
        lockOk = c.lockOk;
        addItem(QStringLiteral("P1"), 1, 12, QLatin1String(c.unit));
        // s0 carries the same code, P1, as the store item added above.
        work->execute(QStringLiteral("INSERT INTO Report (s0, a3, a0) VALUES ('P1', 6000, 100)"));
        OrderMaterialsStore store = makeStore(c.withStore ? db.get() : nullptr);
        EXPECT_EQ(store.FillScladDoc(*work, true), c.outcome);
        EXPECT_EQ(documents(), c.documents);
        EXPECT_EQ(locked.size(), c.locks);
        // Guards first(), which must not be called on an empty list.
        if (c.locks)
            EXPECT_EQ(locked.first(), QStringLiteral("41(1);42"));
    }
    // The plan's own documents (flag clear) never lock.
    locked.clear();
    work->execute(QStringLiteral("DELETE FROM Report"));
    db->execute(QStringLiteral("DELETE FROM nomen"));
    addItem(QStringLiteral("P1"), 1, 12);
    work->execute(QStringLiteral("INSERT INTO Report (s0, a3, a0) VALUES ('P1', 6000, 100)"));
    OrderMaterialsStore store = makeStore(db.get());
    EXPECT_EQ(store.FillScladDoc(*work, false), MaterialsStore::StoreDocument::Made);
    EXPECT_TRUE(locked.isEmpty());
}

TEST_F(OrderStoreTest, BarsThatCannotBeWrittenAreAFailure)
{
    addItem(QStringLiteral("P1"), 1, 12);
    work->execute(QStringLiteral("INSERT INTO Report (s0, a3, a0) VALUES ('P1', 6000, 100)"));
    // s8 is left out here, so the value checked at the end must come from Paste_Optima_Result.
    work->execute(QStringLiteral("INSERT INTO ReportTotal (s0, s1, a0, s4, a7, s7) VALUES ('P1', 'Profile', 6, 'm', 6, 'm')"));
    OrderMaterialsStore store = makeStore(db.get());
    // Armed only after the rows are in place, so that the write that fails is the first one made
    // by Paste_Optima_Result.
    vx::db::failNthWrite(1);
    EXPECT_EQ(store.Paste_Optima_Result(*work), MaterialsStore::BarUpdate::Failed);
    vx::db::failNthWrite(0);
    // The same store object is called again: a failed attempt must not prevent a later one from
    // succeeding.
    EXPECT_EQ(store.Paste_Optima_Result(*work), MaterialsStore::BarUpdate::Done);
    EXPECT_EQ(work->scalar(QStringLiteral("SELECT s8 FROM ReportTotal")).toString(), QStringLiteral("m"));
}

}  // namespace production_order_store_test
