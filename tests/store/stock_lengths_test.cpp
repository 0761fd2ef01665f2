/*
 * Checks the look-ups that give an item's longest and shortest stick length and its cutting flag,
 * against a real store database. The lengths come from the item when the store is in use, and
 * otherwise from the values of the window's boxes. A failing look-up writes a log line with its
 * own name and returns a fixed value, so the tests compare both the result and the log. The
 * fixture fills the item table before each test; some tests add rows of their own or drop the
 * table.
 */
#include "store/stock_lengths/stock_lengths.h"

#include "common/common_fixture.h"
#include "database/structure_source.h"

#include <gtest/gtest.h>

#include <algorithm>

using vx::store::Get_Auto_Sklad_Sticks;
using vx::store::Get_Max_Stick_length;
using vx::store::Get_Min_Stick_length;
using vx::store::StockLengthBoxes;

namespace stock_lengths_test {

// A store database with a few items, and the log the look-ups write to.
class StockLengthsTest : public ::testing::Test {
protected:
    vx::test::CommonFixture f;
    std::unique_ptr<vx::db::Database> store;

    void SetUp() override
    {
        const QString path = f.folder.filePath(QStringLiteral("Stock.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, path);
        store = vx::db::Database::open(path);
        // The sizes differ from the values the tests use for the boxes, so a result shows where it
        // came from.
        item("70-101", 6500, 400, 1);
        item("70-102", 5800.5, 350.5, 0);    // halves to even: 5800, 350
        item("70-103", 5801.5, 351.5, 1);    // 5802, 352
        item("80-200", 6400, 500, 0);        // the id of "80-200(white)"
        item("80-200(red)", 7000, 600, 1);   // the whole code comes first
        item("O'Neil 5", 5000, 250, 0);      // a quote in the code
        item("Abc-1", 6100, 310, 0);
    }

    // The code is bound as a parameter, so "O'Neil 5" is stored with its quote.
    void item(const char* code, double max, double min, int razb)
    {
        store->execute(QStringLiteral("INSERT INTO nomen (nom_N, max_size, min_size, f_razb) VALUES (?, ?, ?, ?)"),
                       {QString::fromUtf8(code), max, min, razb});
    }

    QStringList logged() const { return f.log->debugForm().lines(); }
    // The lines logged after the first `before`, oldest first (the window shows the newest first).
    QStringList loggedSince(qsizetype before) const
    {
        // The newest lines stand first, so the new ones are the first size - before of them: with
        // 5 lines now and 3 before, the first 2, which are then turned round.
        QStringList out = logged().mid(0, logged().size() - before);
        std::reverse(out.begin(), out.end());
        return out;
    }
};

TEST_F(StockLengthsTest, LengthsFromTheStoreOrTheBoxes)
{
    const StockLengthBoxes withStore{true, 5900, 280};
    const StockLengthBoxes withoutStore{false, 5900, 280};
    // The last case leaves the boxes at their defaults, which do not use the store and hold 6000
    // and 300. "80-200(white)" has no item of its own and falls back to "80-200", while
    // "80-200(red)" has one and must not.
    struct Case {
        const char* code;
        StockLengthBoxes boxes;
        int32_t max, min;
    } cases[] = {
        {"70-101", withStore, 6500, 400},
        {"70-102", withStore, 5800, 350},
        {"70-103", withStore, 5802, 352},
        {"80-200(white)", withStore, 6400, 500},  // found by its id
        {"80-200(red)", withStore, 7000, 600},
        {"O'Neil 5", withStore, 5000, 250},       // the code is bound, not pasted
        {"abc-1", withStore, 6100, 310},          // the key compares without case
        {"99-999", withStore, 5900, 280},         // no item: the boxes
        {"99-999(white)", withStore, 5900, 280},
        {"", withStore, 5900, 280},
        {"70-101", withoutStore, 5900, 280},      // store not used: the boxes
        {"70-101", StockLengthBoxes{}, 6000, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Get_Max_Stick_length(store.get(), c.code, c.boxes, *f.log), c.max);
        EXPECT_EQ(Get_Min_Stick_length(store.get(), c.code, c.boxes, *f.log), c.min);
    }
    // Falling back to the boxes is a normal result and not an error, so it leaves neither a log
    // line nor an error count.
    EXPECT_TRUE(logged().isEmpty()) << logged().join('\n').toStdString();
    EXPECT_EQ(f.state.ErrorCount, 0);
}

// Only a stored flag of 0 gives false; a Null flag or a missing item counts as true.
TEST_F(StockLengthsTest, AutoStoreSticksFollowsTheCutFlag)
{
    store->execute(QStringLiteral("INSERT INTO nomen (nom_N, f_razb) VALUES ('70-104', NULL)"));
    // Unlike the lengths, this look-up does not fall back to the id: "80-200(white)" gives true as
    // a missing item, although "80-200" itself has the flag 0 and gives false.
    struct Case {
        const char* code;
        bool sticks;
    } cases[] = {
        {"70-101", true},
        {"70-102", false},
        {"O'Neil 5", false},
        {"70-104", true},          // no flag is not 0
        {"99-999", true},          // no item
        {"80-200(white)", true},   // the whole code only, no id
        {"80-200", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Get_Auto_Sklad_Sticks(store.get(), c.code, *f.log), c.sticks);
    }
    EXPECT_TRUE(logged().isEmpty()) << logged().join('\n').toStdString();
}

TEST_F(StockLengthsTest, LookUpsChangeNoTable)
{
    const auto stamps = store->changeStamps({QStringLiteral("nomen"), QStringLiteral("razb_col")});
    const qint64 rows = store->scalar(QStringLiteral("SELECT COUNT(*) FROM nomen")).toLongLong();
    // One code that is found, one found only by its id and one without an item, so every way
    // through the look-ups has run before the tables are compared.
    for (const char* code : {"70-101", "80-200(white)", "99-999"}) {
        Get_Max_Stick_length(store.get(), code, {true, 6000, 300}, *f.log);
        Get_Min_Stick_length(store.get(), code, {true, 6000, 300}, *f.log);
        Get_Auto_Sklad_Sticks(store.get(), code, *f.log);
    }
    // The stamps cover changes that leave the row count alone, such as an update.
    EXPECT_EQ(store->changeStamps({QStringLiteral("nomen"), QStringLiteral("razb_col")}), stamps);
    EXPECT_EQ(store->scalar(QStringLiteral("SELECT COUNT(*) FROM nomen")).toLongLong(), rows);
}

TEST_F(StockLengthsTest, SizesAreReadAsTextToTheirLeadingNumber)
{
    // an item's size counts as it reads, never the box: empty or lettered gives 0
    struct Case {
        const char* code;
        QVariant max, min;
        int32_t wantMax, wantMin;
    } cases[] = {
        {"T-1", QVariant(), QVariant(), 0, 0},
        {"T-2", QStringLiteral(""), QStringLiteral("x"), 0, 0},
        {"T-3", QStringLiteral("6000.7mm"), QStringLiteral(" 350,5"), 6001, 350},
    };
    const StockLengthBoxes boxes{true, 5900, 280};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        store->execute(QStringLiteral("INSERT INTO nomen (nom_N, max_size, min_size) VALUES (?, ?, ?)"),
                       {QString::fromUtf8(c.code), c.max, c.min});
        EXPECT_EQ(Get_Max_Stick_length(store.get(), c.code, boxes, *f.log), c.wantMax);
        EXPECT_EQ(Get_Min_Stick_length(store.get(), c.code, boxes, *f.log), c.wantMin);
    }
    EXPECT_TRUE(logged().isEmpty()) << logged().join('\n').toStdString();
}

TEST_F(StockLengthsTest, FailuresAreLoggedWithTheirFallbacks)
{
    // a size too large for a whole number: the fixed fall-backs, each look-up named
    store->execute(QStringLiteral("INSERT INTO nomen (nom_N, max_size, min_size) VALUES ('N-2', 1e12, 1e12)"));
    const StockLengthBoxes boxes{true, 5900, 280};
    const qsizetype before = logged().size();
    EXPECT_EQ(Get_Max_Stick_length(store.get(), "N-2", boxes, *f.log), 6000);
    EXPECT_EQ(Get_Min_Stick_length(store.get(), "N-2", boxes, *f.log), 300);
    const QStringList lines = loggedSince(before);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("Get_Max_Stick_length:  - ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("Get_Min_Stick_length:  - ")) << lines[1].toStdString();
}

TEST_F(StockLengthsTest, NoItemTableGivesZeroAndFalse)
{
    // Run once without a database and once without the item table; both must end alike. Here the
    // lengths are 0, not the 6000 and 300 given for a size that is too large, and the flag is
    // false, not the true of a missing item.
    auto check = [&](vx::db::Database* db) {
        const qsizetype before = logged().size();
        EXPECT_EQ(Get_Max_Stick_length(db, "70-101", {true, 5900, 280}, *f.log), 0);
        EXPECT_EQ(Get_Min_Stick_length(db, "70-101", {true, 5900, 280}, *f.log), 0);
        EXPECT_FALSE(Get_Auto_Sklad_Sticks(db, "70-101", *f.log));
        QStringList lines = loggedSince(before);
        // Stops the lambda before it reads lines that are not there.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[0].contains("Get_Max_Stick_length:  - ")) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].contains("Get_Min_Stick_length:  - "));
        EXPECT_TRUE(lines[2].contains("Get_Auto_Sklad_Sticks:  - "));
        // without the store option the boxes need no table
        EXPECT_EQ(Get_Max_Stick_length(db, "70-101", {false, 5900, 280}, *f.log), 5900);
        EXPECT_EQ(Get_Min_Stick_length(db, "70-101", {false, 5900, 280}, *f.log), 280);
        // Still the three lines from above, so reading the boxes added none.
        EXPECT_EQ(loggedSince(before).size(), 3);
    };
    {
        SCOPED_TRACE("no store database");
        check(nullptr);
    }
    {
        SCOPED_TRACE("no item table");
        store->dropTable(QStringLiteral("nomen"));
        check(store.get());
    }
}

}  // namespace stock_lengths_test
