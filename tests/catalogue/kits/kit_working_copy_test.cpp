/*
 * Takes kits through their round trip between two databases, the working copy (work) and the
 * catalogue (catalog), and through the purge of marked kits. The tests load or write one kit in
 * the working copy, save it under an Id and compare what is then read back from the catalogue.
 * Where a write is made to fail by its number, dumps of Kits and Kit_types taken before and after
 * must be equal, so a save or a purge has to take effect whole or not at all.
 */
#include "kit_fixture.h"

#include "platform/db/maintenance.h"

namespace vx::catalogue::kits::test {

using KitWorkingCopyTest = KitFixture;

TEST_F(KitWorkingCopyTest, LoadCopiesTheRowAndEveryCellButNotKeysOrMark)
{
    KitWorkingCopy wc(*work);
    // Asked for in lower case, the kit stored as TT-1W is found, and the copy keeps the stored
    // spelling.
    ASSERT_TRUE(wc.loadKit(*catalog, QStringLiteral("tt-1w")));
    const auto row = wc.kitRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Kit_Name, QStringLiteral("TT-1W"));
    EXPECT_EQ(row->R_L, QStringLiteral("|400|800|1300"));
    EXPECT_TRUE(row->Variables.isEmpty());
    // List equality includes order, so the copy must give the nine cells in the catalogue's
    // sequence too.
    EXPECT_EQ(wc.cells(), readCells(*catalog, QStringLiteral("TT-1W")));
    EXPECT_EQ(wc.cells().size(), 9);

    // Loading another kit replaces it; an unknown name leaves it.
    ASSERT_TRUE(wc.loadKit(*catalog, QStringLiteral("TT-2W-S")));
    EXPECT_EQ(count(*work, "Kits"), 1);
    EXPECT_FALSE(wc.loadKit(*catalog, QStringLiteral("nothing")));
    EXPECT_EQ(wc.kitRow()->Kit_Name, QStringLiteral("TT-2W-S"));

    wc.ClearKitTables();
    EXPECT_EQ(count(*work, "Kits"), 0);
    EXPECT_EQ(count(*work, "Kit_types"), 0);
    wc.ClearKitTables();  // an empty copy stays empty
}

TEST_F(KitWorkingCopyTest, SaveKeepsOnlyCellsOnTheKitsBreaks)
{
    KitWorkingCopy wc(*work);
    // R_L gives the breaks 100 and 200, R_H the break 100, and 0 is the implied start of both. A
    // cell's first two bounds must therefore come from 0, 100 and 200, and its last two from 0 and
    // 100.
    KitRow k;
    k.Kit_Name = QStringLiteral("W");
    k.R_L = QStringLiteral("|100|200");
    k.R_H = QStringLiteral("|100");
    k.Brak_group = 5;
    k.Variables = QStringLiteral("\r\nWngsCount=1\r\n");
    wc.writeKitRow(k);
    // 150 is no break of R_L and 200 is no break of R_H, so those two cells go. Bounds need not be
    // neighbouring breaks: 0 to 200 spans the break at 100 and stays.
    const struct {
        const char* name;
        CellBounds b;
        bool kept;
    } cells[] = {
        {"W", {0, 100, 0, 100}, true},   {"W", {100, 200, 0, 100}, true},
        {"W", {0, 150, 0, 100}, false},  {"W", {0, 100, 0, 200}, false},
        {"Old", {100, 200, 0, 100}, false},  // a former Id's cell repeating a place: the first counts
        {"Old", {0, 200, 0, 100}, true},     // bounds on breaks, under a former Id
    };
    for (const auto& c : cells) {
        KitCell cell = cellOf(c.b, 7);
        cell.Kit_name = QString::fromLatin1(c.name);
        cell.Price = QVariant();  // null stays null
        insertCell(*work, cell);
    }
    // The row is named W and some cells Old, yet everything is stored as NEW: the Id passed in
    // decides the name.
    Save_All_inVexlan(wc, *catalog, QStringLiteral("NEW"));
    const QList<KitCell> saved = readCells(*catalog, QStringLiteral("NEW"));
    QList<CellBounds> kept;
    for (const auto& c : cells)
        if (c.kept)
            kept << c.b;
    QList<CellBounds> got;
    for (const KitCell& c : saved) {
        got << c.bounds;
        EXPECT_EQ(c.Kit_name, QStringLiteral("NEW"));
        EXPECT_TRUE(c.Price.isNull());
    }
    // An ordered comparison: the kept cells must come back in the order they were inserted.
    EXPECT_EQ(got, kept);
    EXPECT_EQ(readKit(*catalog, QStringLiteral("NEW"))->Brak_group.toDouble(), 5);

    // Saving twice gives the same rows; the working copy is not changed.
    const QString once = dump(*catalog, "Kit_types");
    const QString workBefore = dump(*work, "Kit_types");
    Save_All_inVexlan(wc, *catalog, QStringLiteral("NEW"));
    EXPECT_EQ(dump(*catalog, "Kit_types"), once);
    EXPECT_EQ(dump(*work, "Kit_types"), workBefore);
}

TEST_F(KitWorkingCopyTest, SaveReplacesTheKitUnderTheIdAndLeavesOthers)
{
    KitWorkingCopy wc(*work);
    ASSERT_TRUE(wc.loadKit(*catalog, QStringLiteral("TT-1W")));
    // Saving a loaded kit under another kit's Id replaces that kit.
    Save_All_inVexlan(wc, *catalog, QStringLiteral("tt-2w"));
    // Names compare without letter case: the former TT-2W and its cells are gone.
    QList<CellBounds> got, want;
    for (const KitCell& c : readCells(*catalog, QStringLiteral("TT-2W")))
        got << c.bounds;
    for (const KitCell& c : readCells(*catalog, QStringLiteral("TT-1W")))
        want << c.bounds;
    EXPECT_EQ(got, want);
    // The stored name takes the spelling of the Id given to the save, not that of the row it
    // replaced.
    EXPECT_EQ(readKit(*catalog, QStringLiteral("TT-2W"))->Kit_Name, QStringLiteral("tt-2w"));
    // Saving under another Id copies the kit; the one it was loaded from keeps its nine cells.
    EXPECT_EQ(readCells(*catalog, QStringLiteral("TT-1W")).size(), 9);
    // The comparison ignores case, so a TT-2W left beside the new row would make this 2.
    EXPECT_EQ(catalog->scalar(QStringLiteral("SELECT COUNT(*) FROM Kits WHERE Kit_Name = 'tt-2w'")).toInt(), 1);

    // No working row: the kit's catalogue row and all its cells are gone.
    wc.ClearKitTables();
    Save_All_inVexlan(wc, *catalog, QStringLiteral("TT-1W"));
    EXPECT_FALSE(readKit(*catalog, QStringLiteral("TT-1W")));
    EXPECT_TRUE(readCells(*catalog, QStringLiteral("TT-1W")).isEmpty());
}

TEST_F(KitWorkingCopyTest, AFailedWriteLeavesTheCatalogueAsItWas)
{
    KitWorkingCopy wc(*work);
    ASSERT_TRUE(wc.loadKit(*catalog, QStringLiteral("TT-1W")));
    // The edit makes the save differ from what is stored. Without it, a save broken off after
    // rewriting the Kits row could leave equal dumps and go unnoticed.
    wc.writeKitRow([&] {
        KitRow k = *wc.kitRow();
        k.comment = QStringLiteral("changed");
        return k;
    }());
    const QString kits = dump(*catalog, "Kits"), types = dump(*catalog, "Kit_types");
    vx::db::failNthWrite(0);
    {
        // Count the writes of one save on a scratch copy of the catalogue.
        const QString scratch = dir.filePath(QStringLiteral("scratch.mdb"));
        // Counting on a copy leaves the real catalogue unsaved, so the dumps taken above still
        // describe it when the loop starts.
        vx::db::compactDatabase(catalog->path(), scratch);
        auto other = vx::db::Database::open(scratch);
        // Called again once the copy is made and open, so that the count covers the save alone.
        vx::db::failNthWrite(0);
        Save_All_inVexlan(wc, *other, QStringLiteral("TT-1W"));
    }
    const int64_t writes = vx::db::writesCounted();
    // With no writes counted the loop below would run no round and the test would pass having
    // checked nothing.
    ASSERT_GT(writes, 3);
    // Round n breaks the save at its nth write, up to and including the last one. The rounds can
    // share one catalogue because each must leave it unchanged.
    for (int64_t n = 1; n <= writes; ++n) {
        vx::db::failNthWrite(n);
        EXPECT_ANY_THROW(Save_All_inVexlan(wc, *catalog, QStringLiteral("TT-1W"))) << n;
        vx::db::failNthWrite(0);
        EXPECT_EQ(dump(*catalog, "Kits"), kits) << n;
        EXPECT_EQ(dump(*catalog, "Kit_types"), types) << n;
    }
}

TEST_F(KitWorkingCopyTest, ThePurgeRemovesMarkedKitsWhateverTheirNames)
{
    // The double quote in the name would break a statement that pasted the name between double
    // quotes.
    const QString odd = QStringLiteral("K\"2");
    addKit(odd, "|100", "|100", QString(), {cellOf({0, 100, 0, 100}, 1)});
    catalog->execute(QStringLiteral("UPDATE Kits SET del_flag = 1 WHERE Kit_Name IN (?, 'TT-1W')"), {odd});
    KitWorkingCopy wc(*work);
    // The delete mark does not hide a kit: it can still be loaded until the purge.
    ASSERT_TRUE(wc.loadKit(*catalog, odd));
    EXPECT_EQ(wc.cells().size(), 1);

    const QString kits = dump(*catalog, "Kits"), types = dump(*catalog, "Kit_types");
    // Each round expects a throw, so the purge of these two kits must make at least four writes.
    for (int64_t n = 1; n <= 4; ++n) {
        vx::db::failNthWrite(n);
        EXPECT_ANY_THROW(purgeMarkedKits(*catalog)) << n;
        vx::db::failNthWrite(0);
        EXPECT_EQ(dump(*catalog, "Kits"), kits) << n;
        EXPECT_EQ(dump(*catalog, "Kit_types"), types) << n;
    }
    // The result counts kits, not cells: K"2 and TT-1W make 2, and a second run finds none.
    EXPECT_EQ(purgeMarkedKits(*catalog), 2);
    EXPECT_FALSE(readKit(*catalog, odd));
    EXPECT_TRUE(readCells(*catalog, odd).isEmpty());
    EXPECT_TRUE(readCells(*catalog, QStringLiteral("TT-1W")).isEmpty());
    EXPECT_TRUE(readKit(*catalog, QStringLiteral("TT-2W")));
    EXPECT_EQ(purgeMarkedKits(*catalog), 0);
}

}  // namespace vx::catalogue::kits::test
