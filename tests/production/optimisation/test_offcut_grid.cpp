/*
 * Checks how Sticks_load_Comm_Click rebuilds model.Sticks_Grid from the remnants in the store
 * table razb_col. A test stores remnants, lists profiles in the model, perhaps adds a piece to
 * Report60, then calls the loader and compares the grid as text. The cut mode and the pieces in
 * Report60 decide how many of a remnant are offered, and a remnant as long as the stock bar is
 * left out. Grids shorter than eight rows are filled up with blank ones, and errors go to the log
 * without stopping the load.
 */
#include "production/optimisation/offcut_grid.h"

#include "common/common_fixture.h"
#include "database/structure_source.h"
#include "production/optimisation/optima_model.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vx::production;

namespace offcut_grid_test {

// A work database (for Report60), a store database and the window's model.
class OffcutGridTest : public ::testing::Test {
protected:
    vx::test::CommonFixture f;
    // Takes f.settings, so f has to stay declared above it: members are built in this order and
    // destroyed in reverse.
    OptimaModel model{f.settings};
    std::unique_ptr<vx::db::Database> work;
    std::unique_ptr<vx::db::Database> store;

    void SetUp() override
    {
        const QString workPath = f.folder.filePath(QStringLiteral("pieces.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        work = vx::db::Database::open(workPath);
        const QString storePath = f.folder.filePath(QStringLiteral("Stock.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, storePath);
        store = vx::db::Database::open(storePath);
    }

    // Lengths are stored in metres while the grid shows millimetres: 2.5 becomes "2500". The
    // values are QVariants so that a test can store a missing length.
    void remnant(const QString& code, const QVariant& metres, const QVariant& col)
    {
        store->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, col) VALUES (?, ?, ?)"), {code, metres, col});
    }
    // Length and counts are fixed; the tests vary only whether the code has a row here.
    void pairedPiece(const QString& code)
    {
        work->execute(QStringLiteral("INSERT INTO Report60 (s0, a0, a5, a6) VALUES (?, 1000, 1, 1)"), {code});
    }
    // Replaces the whole list, with each profile unticked.
    void list(const QStringList& codes)
    {
        model.profiles.clear();
        for (const QString& c : codes)
            model.profiles.append({c, false});
    }
    // The grid as "code|total|count|length", blank rows as "|||".
    QStringList grid() const
    {
        QStringList out;
        for (const auto& r : model.Sticks_Grid)
            out << QStringList{r.code, r.total, r.count, r.length}.join(u'|');
        return out;
    }
    QStringList logged() const { return f.log->debugForm().lines(); }
};

// Pads the expected rows as the loader pads the grid: up to eight, while a longer list stays as it
// is.
QStringList withBlankRows(QStringList rows)
{
    while (rows.size() < 8)
        rows << QStringLiteral("|||");
    return rows;
}

TEST_F(OffcutGridTest, CountsByModeAndPairedPieces)
{
    // The expected "1234.5" is written with a point, so the separator is set for the length of the
    // test.
    vx::test::DecimalSeparatorScope dot(u'.');
    struct Case {
        const char* name;
        // Paired offers half the count, rounded down: 5 gives 2, and 1 gives 0 and so no row.
        // Single offers the full count, but once the profile has pairs only the odd one over: 3
        // gives 1, 4 gives none.
        OptimaCutMode mode;
        bool hasPairs;  // the profile has pieces in Report60
        double metres, col;
        QStringList rows;
    } cases[] = {
        {"a full bar is no remnant", OptimaCutMode::Single, false, 6.0, 3, {}},
        {"just under a bar", OptimaCutMode::Single, false, 5.999, 3, {"P|3|3|5999"}},
        {"x 2, one remnant", OptimaCutMode::Paired, false, 2.5, 1, {}},
        {"x 2, five remnants", OptimaCutMode::Paired, false, 2.5, 5, {"P|2|2|2500"}},
        {"x 2, four remnants", OptimaCutMode::Paired, true, 2.5, 4, {"P|2|2|2500"}},
        {"x 1 with pairs, even", OptimaCutMode::Single, true, 2.5, 4, {}},
        {"x 1 with pairs, odd", OptimaCutMode::Single, true, 2.5, 3, {"P|1|1|2500"}},
        {"x 1 without pairs", OptimaCutMode::Single, false, 2.5, 4, {"P|4|4|2500"}},
        {"x 1, none left", OptimaCutMode::Single, false, 2.5, 0, {}},
        {"x 1, a negative count", OptimaCutMode::Single, false, 2.5, -2, {}},
        {"length not rounded", OptimaCutMode::Single, false, 1.2345, 1, {"P|1|1|1234.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied, or a pair stored for one case would change the counts of the
        // next.
        store->execute(QStringLiteral("DELETE FROM razb_col"));
        work->execute(QStringLiteral("DELETE FROM Report60"));
        remnant(QStringLiteral("P"), c.metres, c.col);
        remnant(QStringLiteral("Q"), 3.0, 7);  // another profile's remnant
        if (c.hasPairs)
            pairedPiece(QStringLiteral("P"));
        ASSERT_TRUE(model.setMode(c.mode));
        list({QStringLiteral("P")});
        Sticks_load_Comm_Click(model, *work, store.get(), *f.log);
        EXPECT_EQ(grid(), withBlankRows(c.rows));
    }
    // A remnant that is left out is a normal result and must not be logged as an error.
    EXPECT_TRUE(logged().isEmpty()) << logged().join('\n').toStdString();
}

// Rows follow the profile list first and the store second: 1500 stays ahead of 800 because it was
// stored first. The profile Empty has no remnants and leaves no gap between its neighbours.
TEST_F(OffcutGridTest, EveryListedProfileInListOrderAndStoreOrder)
{
    vx::test::DecimalSeparatorScope dot(u'.');
    remnant(QStringLiteral("B'1(white)"), 1.5, 2);  // a quote in the code: bound
    remnant(QStringLiteral("A"), 2.0, 1);
    remnant(QStringLiteral("B'1(white)"), 0.8, 1);
    remnant(QStringLiteral("C"), 4.0, 2);            // not listed
    list({QStringLiteral("B'1(white)"), QStringLiteral("Empty"), QStringLiteral("A")});
    model.profiles[2].ticked = true;  // ticked or not, all are loaded
    // A row from an earlier load, which must be gone afterwards.
    model.Sticks_Grid = {{"old", "1", "1", "100"}};
    Sticks_load_Comm_Click(model, *work, store.get(), *f.log);
    EXPECT_EQ(grid(), withBlankRows({"B'1(white)|2|2|1500", "B'1(white)|1|1|800", "A|1|1|2000"}));
    EXPECT_TRUE(logged().isEmpty()) << logged().join('\n').toStdString();
}

TEST_F(OffcutGridTest, ThirteenRemnantsAreNotPadded)
{
    for (int i = 1; i <= 13; ++i)
        remnant(QStringLiteral("P"), i * 0.1, 1);
    list({QStringLiteral("P")});
    Sticks_load_Comm_Click(model, *work, store.get(), *f.log);
    // Stops the test here if the size is wrong, since back() on an empty grid is undefined.
    ASSERT_EQ(model.Sticks_Grid.size(), 13u);
    EXPECT_EQ(model.Sticks_Grid.back().length, "1300");

    // no remnants at all: eight blank rows
    store->execute(QStringLiteral("DELETE FROM razb_col"));
    Sticks_load_Comm_Click(model, *work, store.get(), *f.log);
    EXPECT_EQ(grid(), withBlankRows({}));
}

TEST_F(OffcutGridTest, TheStockLengthComesFromTheStoreOrTheBox)
{
    // A remnant as long as the stock bar is a full bar, not a remnant.
    store->execute(QStringLiteral("INSERT INTO nomen (nom_N, max_size) VALUES ('80-200', 6500)"));
    for (const char* code : {"80-200(white)", "90-300"}) {
        remnant(QString::fromLatin1(code), 6.5, 1);
        remnant(QString::fromLatin1(code), 5.8, 1);
    }
    list({QStringLiteral("80-200(white)"), QStringLiteral("90-300")});
    // The box length counts for both profiles without Use Store, and with it for 90-300, which has
    // no item.
    ASSERT_TRUE(model.setLen_Text(QStringLiteral("5800")));
    struct Case {
        const char* name;
        bool useStore;
        // Only a remnant equal to the stock length drops out, not a longer one. With the box at
        // 5800, the 5.8 m remnant goes and the 6.5 m one stays.
        QStringList rows;
    } cases[] = {
        // the id's item gives 6500; the unknown item the box's 5800
        {"Use Store", true, {"80-200(white)|1|1|5800", "90-300|1|1|6500"}},
        {"the box", false, {"80-200(white)|1|1|6500", "90-300|1|1|6500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(model.setUseStore(c.useStore));
        Sticks_load_Comm_Click(model, *work, store.get(), *f.log);
        EXPECT_EQ(grid(), withBlankRows(c.rows));
    }
}

TEST_F(OffcutGridTest, AFailureKeepsTheRowsBeforeItAndGoesOnWithTheNextProfile)
{
    remnant(QStringLiteral("P"), 1.0, 1);
    remnant(QStringLiteral("P"), QVariant(), 1);  // no length
    remnant(QStringLiteral("P"), 3.0, 1);
    remnant(QStringLiteral("R"), 2.0, 2);
    list({QStringLiteral("P"), QStringLiteral("R")});
    Sticks_load_Comm_Click(model, *work, store.get(), *f.log);
    // The 3.0 m remnant of P is missing because the row without a length ends the loading of P; R
    // is still loaded in full.
    EXPECT_EQ(grid(), withBlankRows({"P|1|1|1000", "R|2|2|2000"}));
    ASSERT_EQ(logged().size(), 1);
    EXPECT_TRUE(logged().first().contains("Error Optima_l_Form  Load_PartProfil_Grid - ")) << logged().first().toStdString();
    EXPECT_EQ(f.state.ErrorCount, 1);

    // no store database: every profile logs, the grid is only padded
    Sticks_load_Comm_Click(model, *work, nullptr, *f.log);
    EXPECT_EQ(grid(), withBlankRows({}));
    // One line from the first load and one for each of the two profiles now.
    EXPECT_EQ(logged().size(), 3);
}

TEST_F(OffcutGridTest, LoadingChangesNoStoreTable)
{
    remnant(QStringLiteral("P"), 1.0, 3);
    list({QStringLiteral("P")});
    const QStringList tables{QStringLiteral("razb_col"), QStringLiteral("nomen")};
    // Paired mode halves the counts in the grid; the stamps show that this does not reach the
    // stored counts.
    const auto stamps = store->changeStamps(tables);
    for (OptimaCutMode mode : {OptimaCutMode::Single, OptimaCutMode::Paired}) {
        ASSERT_TRUE(model.setMode(mode));
        Sticks_load_Comm_Click(model, *work, store.get(), *f.log);
    }
    EXPECT_EQ(store->changeStamps(tables), stamps);
}

}  // namespace offcut_grid_test
