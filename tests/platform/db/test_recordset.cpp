// Dynasets and snapshots: moves, finds, bookmarks, edits.

#include "db_fixture.h"

#include <functional>

using namespace vx::db;
using namespace vx::db::test;
using K = DbError::Kind;

namespace {

// The five seeded rows carry the numbers the tests below count on: Frame, Sash, Mullion, Glass and
// Bead get IDs 1 to 5, prices 10 to 50, and Qty 0, 1, 0, 1, 0. Insertion order differs from name
// order, so a set that comes back in the wrong order shows up. Changing a name, price or quantity
// here breaks expectations all through the file.
class RecordsetTest : public DbTest {
protected:
    void SetUp() override
    {
        // Must come first: the next line already uses db, which this class does not set itself.
        DbTest::SetUp();
        db->createTable(partsDef());
        const char* names[] = {"Frame", "Sash", "Mullion", "Glass", "Bead"};
        // For i = 1 this adds Sash with price 20 and Qty 1; for i = 4, Bead with price 50 and Qty
        // 0.
        for (int i = 0; i < 5; ++i)
            addPart(names[i], 10.0 * (i + 1), i % 2);
    }
    // The tests do not rely on where this leaves the cursor: those that go on reading rows move or
    // find first.
    static QStringList names(Recordset& rs) { return columnValues(rs, "Name"); }
};

}  // namespace

// Walks one set off both ends and back. The place before the first row and the place after the
// last one are real cursor positions without a record; a further step outward from either is an
// error, not a silent stay.
TEST_F(RecordsetTest, MovesFollowTheFormerEngine)
{
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot, RecordsetType::Table}) {
        SCOPED_TRACE(int(type));
        auto rs = db->openRecordset("Parts", type);
        EXPECT_EQ(rs->type(), type);
        EXPECT_EQ(rs->recordCount(), 5);
        EXPECT_FALSE(rs->bof());
        EXPECT_FALSE(rs->eof());
        EXPECT_EQ(rs->value("name").toString(), "Frame");  // field names ignore case
        EXPECT_EQ(rs->absolutePosition(), 0);
        rs->movePrevious();
        // One step back from the first row gives bof with position -1. Reading there fails, and so
        // does a second step back.
        EXPECT_TRUE(rs->bof());
        EXPECT_FALSE(rs->eof());
        EXPECT_EQ(rs->absolutePosition(), -1);
        EXPECT_DB_ERROR(rs->value("Name"), K::NoCurrentRecord);
        EXPECT_DB_ERROR(rs->movePrevious(), K::NoCurrentRecord);
        // From the place before the first row, a step forward lands on Frame, not on the second
        // row.
        rs->moveNext();
        EXPECT_EQ(rs->value(1).toString(), "Frame");
        rs->moveLast();
        EXPECT_EQ(rs->value("Name").toString(), "Bead");
        rs->moveNext();
        EXPECT_TRUE(rs->eof());
        EXPECT_FALSE(rs->bof());
        // The cursor is already past Bead. The failed step must leave it there, because the
        // movePrevious that follows expects to land on Bead.
        EXPECT_DB_ERROR(rs->moveNext(), K::NoCurrentRecord);
        rs->movePrevious();
        EXPECT_EQ(rs->value("Name").toString(), "Bead");
        EXPECT_EQ(rs->fieldCount(), 7);
        // Field numbers start at 0: ID is 0, Name 1, Price 2.
        EXPECT_EQ(rs->fieldName(2), "Price");
        EXPECT_EQ(rs->fieldIndex("PRICE"), 2);
        // An unknown name gives -1 when its index is asked for, but throws when its value is read.
        EXPECT_EQ(rs->fieldIndex("Nope"), -1);
        EXPECT_DB_ERROR(rs->value("Nope"), K::NoSuchField);
    }
}

// With no rows both flags are true at once, which the moves above never produce. Table is left out
// because that type refuses a SELECT, as NonUpdatableQueriesAreReadOnlyDynasets checks.
TEST_F(RecordsetTest, EmptySetHasBofAndEof)
{
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        // The highest Qty seeded is 1, so nothing matches.
        auto rs = db->openRecordset("SELECT * FROM Parts WHERE Qty > ?", type, {100});
        EXPECT_TRUE(rs->bof());
        EXPECT_TRUE(rs->eof());
        EXPECT_EQ(rs->recordCount(), 0);
        EXPECT_DB_ERROR(rs->moveFirst(), K::NoCurrentRecord);
        EXPECT_DB_ERROR(rs->moveNext(), K::NoCurrentRecord);
        EXPECT_DB_ERROR(rs->value("Name"), K::NoCurrentRecord);
        EXPECT_DB_ERROR(rs->bookmark(), K::NoCurrentRecord);
    }
}

TEST_F(RecordsetTest, SnapshotDoesNotSeeLaterChanges)
{
    // Both sets have to be opened before the three changes below; opened later, they would simply
    // start out with the new data and the test would show nothing.
    auto snap = db->openRecordset("SELECT Name, Price FROM Parts ORDER BY Name", RecordsetType::Snapshot);
    auto dyn = db->openRecordset("SELECT Name, Price FROM Parts ORDER BY Name", RecordsetType::Dynaset);
    db->execute("UPDATE Parts SET Price = ? WHERE Name = ?", {99.0, "Bead"});
    db->execute("DELETE FROM Parts WHERE Name = ?", {"Frame"});
    addPart("Anchor");
    // Frame is still listed and Anchor is not: the rows of a snapshot are those present when it
    // was opened.
    EXPECT_EQ(names(*snap), QStringList({"Bead", "Frame", "Glass", "Mullion", "Sash"}));
    snap->moveFirst();
    // The seeded price, not the 99 written since.
    EXPECT_EQ(snap->value("Price").toDouble(), 50.0);
    EXPECT_DB_ERROR(snap->edit(), K::ReadOnly);
    // A dynaset sees changed values, reports deleted rows, and shows new rows after requery.
    dyn->moveFirst();
    // Which rows belong to the dynaset was settled at opening, but their values are read from the
    // table, so Bead shows 99.
    EXPECT_EQ(dyn->value("Price").toDouble(), 99.0);
    dyn->moveNext();
    // Frame was second by name. Its place stays in the set without a record, so the count is still
    // 5: it includes the deleted row and leaves out Anchor.
    EXPECT_DB_ERROR(dyn->value("Name"), K::NoCurrentRecord);
    EXPECT_EQ(dyn->recordCount(), 5);
    dyn->requery();
    EXPECT_EQ(names(*dyn), QStringList({"Anchor", "Bead", "Glass", "Mullion", "Sash"}));
}

// Finds run over the set's own columns, in the set's order: the conditions use the alias PartName,
// which the table does not have. Both types must give the same answers.
TEST_F(RecordsetTest, FindsWithConditionsAndNoMatch)
{
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        SCOPED_TRACE(int(type));
        auto rs = db->openRecordset("SELECT Name AS PartName, Qty, Price FROM Parts ORDER BY ID", type);
        rs->findFirst("Qty = ?", {1});
        EXPECT_FALSE(rs->noMatch());
        EXPECT_EQ(rs->value("PartName").toString(), "Sash");
        // The search starts after the current row. Sash itself matches but is passed over, and
        // Glass, the fourth row, is next.
        rs->findNext("Qty = ?", {1});
        EXPECT_EQ(rs->value("PartName").toString(), "Glass");
        rs->findNext("Qty = ?", {1});
        EXPECT_TRUE(rs->noMatch());
        EXPECT_EQ(rs->value("PartName").toString(), "Glass");  // position kept on no match
        // Searches backwards from Glass, which is itself not considered. Sash has Qty 1 and price
        // 20, below the limit of 30.
        rs->findPrevious("Qty = ? AND Price < ?", {1, 30.0});
        EXPECT_EQ(rs->value("PartName").toString(), "Sash");
        // Frame, Sash, Glass and Bead all contain an a; the last of them by ID is Bead.
        rs->findLast("PartName LIKE ?", {"%a%"});
        EXPECT_EQ(rs->value("PartName").toString(), "Bead");
        rs->findFirst("PartName = ?", {"MULLION"});  // text compares without case
        EXPECT_FALSE(rs->noMatch());
        EXPECT_EQ(rs->value("Price").toDouble(), 30.0);
        rs->findFirst("PartName = ?", {"Nothing"});
        EXPECT_TRUE(rs->noMatch());
        EXPECT_EQ(rs->value("PartName").toString(), "Mullion");
        // A condition that cannot be run is an error and is not reported as noMatch.
        EXPECT_DB_ERROR(rs->findFirst("NoSuchColumn = 1"), K::Sql);
    }
}

TEST_F(RecordsetTest, FindsCompareValuesAsTheTableDoesInEveryKindOfSet)
{
    // Values bound in another type than the column's (a typed number as
    // text, a number for a text) compare by the column's type, in a copied
    // set as in a dynaset over the table.
    const QDateTime made(QDate(2024, 3, 7), QTime(9, 30));
    // This sixth row has a name made of digits and is the one row with Active and Made filled in,
    // so the cases can tell it from the seeded ones.
    db->execute("INSERT INTO Parts (Name, Price, Qty, Active, Made) VALUES (?, ?, ?, ?, ?)", {"10", 2.5, 3, true, made});
    // The expected name depends on comparing by the column's type. With Price < "5.5", only the
    // new row's 2.5 qualifies; compared as text, 10 would sort before 5.5 and Frame would be found
    // first. Made >= 8 March finds nothing, as the one date stored is 7 March and NULL satisfies
    // no comparison.
    struct Case {
        const char* condition;
        QVariantList params;
        const char* first;  // nullptr: no match
    } cases[] = {
        {"Name = ?", {10}, "10"},
        {"Qty = ?", {"3"}, "10"},
        {"Price < ?", {"5.5"}, "10"},
        {"Price = ?", {"20"}, "Sash"},
        {"Active = ?", {true}, "10"},
        {"Active IS NULL AND Qty = ?", {"1"}, "Sash"},
        {"Made = ?", {made}, "10"},
        {"Made >= ?", {QDate(2024, 3, 8)}, nullptr},
        {"Note IS NULL AND Name = ?", {"glass"}, "Glass"},
    };
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        auto rs = db->openRecordset("SELECT * FROM Parts ORDER BY ID", type);
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(int(type)).arg(c.condition).toStdString());
            // Puts the cursor on Bead, the fifth of six rows, so findFirst has to go back to the
            // start: a search running on from the cursor would miss Sash and Glass.
            rs->moveLast();
            rs->movePrevious();
            rs->findFirst(c.condition, c.params);
            EXPECT_EQ(rs->noMatch(), c.first == nullptr);
            // Without a match there is no expected row to compare.
            if (c.first)
                EXPECT_EQ(rs->value("Name").toString(), c.first);
        }
    }
}

TEST_F(RecordsetTest, FindNextSeesRowsChangedMeanwhile)
{
    auto rs = db->openRecordset("SELECT * FROM Parts ORDER BY ID");
    rs->findFirst("Qty = ?", {1});
    EXPECT_EQ(rs->value("Name").toString(), "Sash");
    // Made after the set was opened and after the first find. Mullion lies between Sash and Glass,
    // so a search over old values would skip it and stop at Glass.
    db->execute("UPDATE Parts SET Qty = 1 WHERE Name = ?", {"Mullion"});
    rs->findNext("Qty = ?", {1});
    EXPECT_EQ(rs->value("Name").toString(), "Mullion");
    rs->edit();
    rs->setValue("Qty", 2);
    rs->update();
    // Only Frame and Sash come before Mullion, with Qty 0 and 1. The current row matches but is
    // not part of a backward search; findFirst below does find it.
    rs->findPrevious("Qty = ?", {2});
    EXPECT_TRUE(rs->noMatch());
    rs->findFirst("Qty = ?", {2});
    EXPECT_EQ(rs->value("Name").toString(), "Mullion");
    // Yes/No takes any number as True or False.
    rs->edit();
    rs->setValue("Active", 5);
    rs->update();
    // The 5 written above was stored as -1, the number for True. Adding 0 makes the result an
    // expression, so the test sees the number itself.
    EXPECT_EQ(db->scalar("SELECT Active + 0 FROM Parts WHERE Name = ?", {"Mullion"}).toInt(), -1);
    // SQLite treats an unbound parameter as NULL, and Name = NULL is never true. Without a check
    // on the number of values, the mistake would look like a search without a match, or like an
    // update that found no row.
    EXPECT_DB_ERROR(rs->findFirst("Qty = ? AND Name = ?", {2}), K::Sql);  // too few parameters
    EXPECT_DB_ERROR(db->execute("UPDATE Parts SET Qty = ? WHERE Name = ?", {3}), K::Sql);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts WHERE Qty = 3").toInt(), 0);
}

// A bookmark leads back to its row after other moves, and is refused once that row is gone,
// instead of landing on a neighbour.
TEST_F(RecordsetTest, BookmarksReturnToTheRow)
{
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot, RecordsetType::Table}) {
        SCOPED_TRACE(int(type));
        auto rs = db->openRecordset("Parts", type);
        rs->moveNext();
        rs->moveNext();
        const QByteArray bm = rs->bookmark();
        // Read from the set, not written out: a row deleted at the end of one pass comes back
        // under a new ID, so the third row may be another one in the next pass.
        const QString here = rs->value("Name").toString();
        rs->moveLast();
        rs->setBookmark(bm);
        EXPECT_EQ(rs->value("Name").toString(), here);
        EXPECT_DB_ERROR(rs->setBookmark("junk"), K::NoCurrentRecord);
        // Snapshots are read-only, so the part about deleting is for the other two types.
        if (type == RecordsetType::Snapshot)
            continue;
        rs->deleteRecord();
        EXPECT_DB_ERROR(rs->setBookmark(bm), K::NoCurrentRecord);
        // Puts the deleted name back so that the next type starts with five rows again.
        addPart(here);
    }
}

TEST_F(RecordsetTest, SnapshotBookmarksEndWithRequery)
{
    // A snapshot names its rows by place, which is another row once it has
    // been read again; an old bookmark must not land on it.
    auto rs = db->openRecordset("SELECT * FROM Parts ORDER BY Name", RecordsetType::Snapshot);
    // Moves to Frame, the second row by name. Once Anchor is added and the set read again, the
    // second place belongs to Bead, which is where the old bookmark would wrongly lead.
    rs->moveNext();
    const QByteArray bm = rs->bookmark();
    addPart("Anchor");
    rs->requery();
    EXPECT_DB_ERROR(rs->setBookmark(bm), K::NoCurrentRecord);
    // One step reaches Bead, since requery leaves the cursor on the first row, Anchor. A bookmark
    // taken now is good again.
    rs->moveNext();
    const QByteArray again = rs->bookmark();
    rs->moveLast();
    rs->setBookmark(again);
    EXPECT_EQ(rs->value("Name").toString(), "Bead");
    // Dynasets and table cursors name rows by themselves: their bookmarks outlive a requery.
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Table}) {
        auto keyed = db->openRecordset("Parts", type);
        keyed->moveNext();
        const QByteArray kb = keyed->bookmark();
        keyed->requery();
        keyed->setBookmark(kb);
        EXPECT_EQ(keyed->value("Name").toString(), "Sash");
    }
}

TEST_F(RecordsetTest, AddNewEditDeleteThroughADynaset)
{
    auto rs = db->openRecordset("SELECT * FROM Parts WHERE Qty = 0 ORDER BY Name");
    EXPECT_EQ(names(*rs), QStringList({"Bead", "Frame", "Mullion"}));
    rs->moveFirst();
    // Values can be set only between edit or addNew and the end of that edit; update needs an open
    // edit too.
    EXPECT_DB_ERROR(rs->setValue("Qty", 3), K::NotInEditMode);
    EXPECT_DB_ERROR(rs->update(), K::NotInEditMode);

    rs->addNew();
    EXPECT_TRUE(rs->isEditing());
    rs->setValue("Name", "Transom");
    rs->setValue("Price", 7.5);
    rs->update();
    EXPECT_FALSE(rs->isEditing());
    EXPECT_EQ(rs->value("Name").toString(), "Bead");  // the current row stays where it was
    // update leaves the cursor on Bead, so lastModified is the way to the new row and to the ID
    // the table gave it.
    rs->setBookmark(rs->lastModified());
    EXPECT_EQ(rs->value("Name").toString(), "Transom");
    EXPECT_EQ(rs->value("ID").toInt(), 6);
    EXPECT_EQ(rs->value("Qty").toInt(), 0);
    EXPECT_EQ(rs->recordCount(), 4);  // new rows show at the end

    rs->moveFirst();
    rs->edit();
    rs->setValue("Price", 1.25);
    rs->setValue("Note", QVariant());
    // While an edit is open, value returns what was set and not what is stored; cancelUpdate drops
    // it and 50 shows again.
    EXPECT_EQ(rs->value("Price").toDouble(), 1.25);  // the edit buffer
    rs->cancelUpdate();
    EXPECT_EQ(rs->value("Price").toDouble(), 50.0);
    rs->edit();
    rs->setValue("Price", 1.25);
    rs->update();
    EXPECT_EQ(db->scalar("SELECT Price FROM Parts WHERE Name = ?", {"Bead"}).toDouble(), 1.25);

    // A failed update keeps the edit so the caller can correct it.
    rs->edit();
    // Frame exists already, and the unique index on Name ignores case.
    rs->setValue("Name", "FRAME");
    EXPECT_DB_ERROR(rs->update(), K::DuplicateKey);
    EXPECT_TRUE(rs->isEditing());
    // The same edit stays open through two different failures, and the third update writes it
    // without a new call to edit.
    rs->setValue("Name", QVariant());
    EXPECT_DB_ERROR(rs->update(), K::Required);
    rs->setValue("Name", "Bead2");
    rs->update();
    EXPECT_EQ(rs->value("Name").toString(), "Bead2");

    // Delete: the position stays on the deleted row until the next move.
    rs->moveFirst();
    rs->moveNext();
    rs->deleteRecord();
    EXPECT_DB_ERROR(rs->value("Name"), K::NoCurrentRecord);
    EXPECT_FALSE(rs->eof());
    // The set held Bead2, Frame, Mullion and Transom, and Frame was just deleted. The step goes to
    // Mullion and skips nothing.
    rs->moveNext();
    EXPECT_EQ(rs->value("Name").toString(), "Mullion");
    // A row deleted through the set leaves the count, 4 to 3, unlike one deleted by a separate
    // statement, which is still counted until requery. The table itself has 5 rows: 5 seeded, one
    // added, one deleted.
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(count(), 5);


    // Adding at EOF leaves the set at EOF.
    while (!rs->eof())
        rs->moveNext();
    rs->addNew();
    rs->setValue("Name", "Last");
    rs->update();
    EXPECT_TRUE(rs->eof());
    rs->movePrevious();
    EXPECT_EQ(rs->value("Name").toString(), "Last");

    // Deleting every row in a loop.
    auto all = db->openRecordset("Parts");
    // The moveNext is needed because a deleted row stays current: without it the set would never
    // reach its end.
    while (!all->eof()) {
        all->deleteRecord();
        all->moveNext();
    }
    EXPECT_TRUE(all->eof());
    EXPECT_EQ(count(), 0);
}

// Rows of a grouped or joined query do not stand for one table row each, so there is nothing
// definite to write back to. Such sets can be read and searched, but edit and addNew are refused.
TEST_F(RecordsetTest, NonUpdatableQueriesAreReadOnlyDynasets)
{
    auto rs = db->openRecordset("SELECT Qty, count(*) AS N FROM Parts GROUP BY Qty ORDER BY Qty");
    EXPECT_EQ(rs->recordCount(), 2);
    // The group Qty 0 comes first and holds Frame, Mullion and Bead.
    EXPECT_EQ(rs->value("N").toInt(), 3);
    EXPECT_DB_ERROR(rs->edit(), K::ReadOnly);
    rs->findFirst("N = ?", {2});
    EXPECT_EQ(rs->value("Qty").toInt(), 1);
    // The Table type takes a table's name, not a query.
    EXPECT_DB_ERROR(db->openRecordset("SELECT * FROM Parts", RecordsetType::Table), K::Sql);
    EXPECT_DB_ERROR(db->openRecordset("Nowhere"), K::NoSuchTable);

    // Over two tables, with JOIN or a comma, even when every column comes
    // from one of them: every joined row shows once, read-only.
    TableDef use;
    use.name = "Uses";
    use.fields.resize(1);
    use.fields[0].name = "Part";
    use.fields[0].size = 10;
    db->createTable(use);
    // Two rows match the part Sash, since names compare without case, so the joins below yield it
    // twice. Rows told apart by their Parts row alone would lose one of the two.
    for (const char* p : {"Sash", "sash", "Glass"})
        db->execute("INSERT INTO Uses (Part) VALUES (?)", {p});
    for (const char* q : {"SELECT Parts.Name, Uses.Part FROM Parts INNER JOIN Uses ON Uses.Part = Parts.Name ORDER BY Parts.ID",
                          "SELECT Parts.* FROM Parts, Uses WHERE Uses.Part = Parts.Name ORDER BY Parts.ID"}) {
        SCOPED_TRACE(q);
        auto joined = db->openRecordset(q);
        EXPECT_EQ(names(*joined), QStringList({"Sash", "Sash", "Glass"}));
        joined->findFirst("Name = ?", {"GLASS"});
        EXPECT_FALSE(joined->noMatch());
        EXPECT_DB_ERROR(joined->edit(), K::ReadOnly);
        EXPECT_DB_ERROR(joined->addNew(), K::ReadOnly);
    }
}

TEST_F(RecordsetTest, BoundParametersOfTheQuery)
{
    auto rs = db->openRecordset("SELECT * FROM Parts WHERE Price > ? AND Qty = ? ORDER BY Price DESC",
                                RecordsetType::Dynaset, {15.0, 0});
    // The values fill the placeholders in order: Price > 15 and Qty = 0 leave Mullion at 30 and
    // Bead at 50, and the descending sort puts Bead first.
    EXPECT_EQ(names(*rs), QStringList({"Bead", "Mullion"}));
    // A find has parameters of its own. They must not displace those of the query, which requery
    // needs again to arrive at the same two rows.
    rs->findFirst("Name = ?", {"mullion"});
    EXPECT_FALSE(rs->noMatch());
    rs->requery();
    EXPECT_EQ(rs->recordCount(), 2);
}

TEST_F(RecordsetTest, TableCursorDropsRowsAnInsertOrReplaceRemoved)
{
    // SQLite reports no row change for a row that REPLACE removes.
    auto rs = db->openRecordset("Parts", RecordsetType::Table);
    rs->setIndex("Name");
    EXPECT_EQ(names(*rs), QStringList({"Bead", "Frame", "Glass", "Mullion", "Sash"}));
    // SASH clashes with Sash in the unique index, so SQLite removes the old row and inserts a new
    // one. A cursor that noticed only the insertions would count 7 rows after the two
    // replacements, not 5.
    db->execute("INSERT OR REPLACE INTO Parts (Name, Qty) VALUES (?, ?)", {"SASH", 7});
    db->execute("REPLACE INTO Parts (Name, Qty) VALUES (?, ?)", {"bead", 8});
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(names(*rs), QStringList({"bead", "Frame", "Glass", "Mullion", "SASH"}));
}

// Scans read the values of the rows ahead in batches; a row changed after
// its values were read, by any writer, must still show its new value when
// the scan reaches it, and a rolled-back change must not show.
TEST_F(RecordsetTest, RowsReadAheadShowChangesMadeBeforeTheScanReachesThem)
{
    {
        Transaction t = db->transaction();
        // The zero-padded names P00 to P59 sort in the order of their numbers, and Qty equals the
        // number, so P30 starts with 30.
        for (int i = 0; i < 60; ++i)
            addPart(QString("P%1").arg(i, 2, 10, QChar('0')), i, i);
        t.commit();
    }
    const QString target = "P30";
    // One way to change the target row behind the scan, and the Qty the scan must then show on
    // reaching it.
    struct Case {
        const char* what;
        std::function<void(Database&)> change;
        int expectedQty;
    };
    const Case cases[] = {
        {"this program's statement", [&](Database& d) { d.execute("UPDATE Parts SET Qty = 777 WHERE Name = ?", {target}); }, 777},
        {"another program", [&](Database&) {
             // Opens a connection of its own to the same file, so the change does not pass through
             // db at all.
             auto other = Database::open(path);
             other->execute("UPDATE Parts SET Qty = 888 WHERE Name = ?", {target});
         }, 888},
        {"another recordset's edit", [&](Database& d) {
             auto rs = d.openRecordset("SELECT * FROM Parts WHERE Name = ?", RecordsetType::Dynaset, {target});
             rs->edit();
             rs->setValue("Qty", 999);
             rs->update();
         }, 999},
        {"a change rolled back", [&](Database& d) {
             // Never committed: the transaction is rolled back when it goes out of scope, so 30
             // must remain and 555 must not show.
             Transaction t = d.transaction();
             d.execute("UPDATE Parts SET Qty = 555 WHERE Name = ?", {target});
         }, 30},
    };
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Table}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (type == RecordsetType::Table ? " / table" : " / dynaset"));
            // Earlier cases leave the target at another value, 1234 at the end, so each case
            // starts by restoring 30.
            db->execute("UPDATE Parts SET Qty = 30 WHERE Name = ?", {target});
            // Both types scan by name, the dynaset through its ORDER BY and the table cursor
            // through the index set below.
            auto rs = db->openRecordset(type == RecordsetType::Table ? "Parts" : "SELECT * FROM Parts ORDER BY Name", type);
            if (type == RecordsetType::Table)
                rs->setIndex("Name");
            // Well into the scan, so the rows up to the target were read ahead.
            rs->moveFirst();
            while (rs->value("Name").toString() != "P20")
                rs->moveNext();
            // The cursor stands on P20, ten rows before the target, when the change is made.
            c.change(*db);
            while (rs->value("Name").toString() != target)
                rs->moveNext();
            EXPECT_EQ(rs->value("Qty").toInt(), c.expectedQty);
            // A row changed while it is the current one shows the change too.
            db->execute("UPDATE Parts SET Qty = 1234 WHERE Name = ?", {target});
            // No move lies between the update and this read, so the current row's values have to
            // be fetched afresh too.
            EXPECT_EQ(rs->value("Qty").toInt(), 1234);
        }
    }
}

TEST_F(RecordsetTest, FieldNamesFoundInAnyCaseAndTheFirstOfEqualNamesWins)
{
    auto rs = db->openRecordset("SELECT Name, Price, Qty AS name FROM Parts ORDER BY Price DESC", RecordsetType::Snapshot);
    EXPECT_EQ(rs->fieldIndex("Name"), 0);
    EXPECT_EQ(rs->fieldIndex("NAME"), 0);
    EXPECT_EQ(rs->fieldIndex("name"), 0);  // spelled as the third field, still the first
    EXPECT_EQ(rs->fieldIndex("price"), 1);
    // Qty is renamed in this query, so its own name is unknown to the set.
    EXPECT_EQ(rs->fieldIndex("Qty"), -1);
    EXPECT_EQ(rs->value("PRICE").toDouble(), 50.0);  // Bead
}

// A dynaset reads its rowids in the query's own order (with an ORDER BY of
// its own, from the index alone); the rows must come as the same query run
// whole gives them, also without an ORDER BY or with one in a subquery only.
TEST_F(RecordsetTest, DynasetRowsComeInTheOrderOfTheirQuery)
{
    // With this index, a read of rowids alone could be answered in index order: Frame, Mullion,
    // Bead, then Sash, Glass. The first query read whole gives ID order instead, and the dynaset
    // has to match that.
    db->execute("CREATE INDEX \"Parts.QtyPrice\" ON Parts (Qty, Price)");
    // Two of these would mislead a plain search for the words ORDER BY: in the fourth they belong
    // to the subquery, and in the last, written in lower case, they also occur inside a string.
    const char* queries[] = {
        "SELECT * FROM Parts",
        "SELECT * FROM Parts ORDER BY Name DESC",
        "SELECT Name, Qty FROM Parts WHERE Qty >= 0 ORDER BY Qty, Name",
        "SELECT * FROM Parts WHERE ID IN (SELECT ID FROM Parts ORDER BY Name LIMIT 4)",
        "select * from Parts where Name <> 'order by x' order by Price desc",
    };
    for (const char* q : queries) {
        SCOPED_TRACE(q);
        // The snapshot serves as the reference for the order.
        auto whole = db->openRecordset(q, RecordsetType::Snapshot);
        auto dyn = db->openRecordset(q, RecordsetType::Dynaset);
        EXPECT_EQ(names(*dyn), names(*whole));
    }
}

// Tables made and dropped between two uses of a query (undo snapshots do
// that) leave it alone unless it reads one of them; a table it reads that is
// made again with other columns shows them.
TEST_F(RecordsetTest, AQueryOverATableMadeAgainSeesItsNewColumns)
{
    struct Step {
        const char* ddl;
        const char* query;
        int fields;
    };
    // The steps build on one another and must stay in this order. Snap exists with 7 columns, then
    // with a and b, then with c alone, and last with c and d, always asked for by the same query
    // text. The view is left without its table for one step, which must not disturb the query over
    // Parts.
    const Step steps[] = {
        {"CREATE TABLE Snap AS SELECT * FROM Parts", "SELECT * FROM Snap", 7},
        {"", "SELECT * FROM Parts", 7},
        {"CREATE TABLE Other (x INTEGER)", "SELECT * FROM Parts", 7},
        {"DROP TABLE Other", "SELECT * FROM Snap", 7},
        {"DROP TABLE Snap", "SELECT * FROM Parts", 7},
        {"CREATE TABLE Snap (a INTEGER, b TEXT)", "SELECT * FROM Snap", 2},
        {"CREATE VIEW PartNames AS SELECT Name FROM Snap", "SELECT * FROM Snap", 2},
        {"DROP TABLE Snap", "SELECT * FROM Parts", 7},
        {"CREATE TABLE Snap (c INTEGER)", "SELECT * FROM Snap", 1},
        {"ALTER TABLE Snap ADD COLUMN d INTEGER", "SELECT * FROM Snap", 2},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.ddl);
        // An empty ddl means that the query is just asked again with nothing changed.
        if (*st.ddl)
            db->execute(QString::fromLatin1(st.ddl));
        for (RecordsetType type : {RecordsetType::Snapshot, RecordsetType::Dynaset}) {
            auto rs = db->openRecordset(QString::fromLatin1(st.query), type);
            EXPECT_EQ(rs->fieldCount(), st.fields) << st.query;
        }
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Parts")).toInt(), 5);
    }
}

// Another program changes the table's columns: the same query, asked
// again here, shows the columns as they are now.
TEST_F(RecordsetTest, AQueryAskedAgainAfterAnotherConnectionChangedTheTableSeesItsColumns)
{
    const QString query = QStringLiteral("SELECT * FROM Parts ORDER BY ID");
    // Asked twice before the change, so the query is already in repeated use when the columns
    // change.
    EXPECT_EQ(db->openRecordset(query, RecordsetType::Snapshot)->fieldCount(), 7);
    EXPECT_EQ(db->openRecordset(query, RecordsetType::Snapshot)->fieldCount(), 7);
    {
        // The block closes the other connection before the query is asked again.
        auto other = Database::open(path);
        other->execute(QStringLiteral("ALTER TABLE Parts ADD COLUMN Extra INTEGER DEFAULT 4"));
        other->execute(QStringLiteral("ALTER TABLE Parts RENAME COLUMN Qty TO Amount"));
    }
    auto rs = db->openRecordset(query, RecordsetType::Snapshot);
    // Stops the test here if the count is wrong, since the lines below read field 7.
    ASSERT_EQ(rs->fieldCount(), 8);
    // A renamed column keeps its place, 6, while an added one goes to the end. Rows that were
    // there before the column read its default, 4.
    EXPECT_EQ(rs->fieldName(6), "Amount");
    EXPECT_EQ(rs->fieldName(7), "Extra");
    EXPECT_EQ(rs->value("Extra").toInt(), 4);
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("Qty")), -1);
}

TEST_F(RecordsetTest, AQueryUsedBeforeAColumnWasAddedSeesTheNewColumn)
{
    const QString query = QStringLiteral("SELECT * FROM Parts WHERE Price > ?");
    // Uses the query with both types while the table still has 7 columns. Every price is above 0,
    // so all five rows are in the set.
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        auto rs = db->openRecordset(query, type, {0});
        EXPECT_EQ(rs->fieldCount(), 7);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Parts")).toInt(), 5);

    FieldDef extra;
    extra.name = QStringLiteral("Extra");
    extra.type = FieldType::Long;
    db->addField(QStringLiteral("Parts"), extra);
    db->execute(QStringLiteral("UPDATE Parts SET Extra = 7 WHERE Name = 'Sash'"));

    // Snapshot has to come first: the dynaset pass changes Extra from 7 to 8, and a pass after it
    // would no longer read the 7 expected below.
    for (RecordsetType type : {RecordsetType::Snapshot, RecordsetType::Dynaset}) {
        SCOPED_TRACE(int(type));
        auto rs = db->openRecordset(query, type, {0});
        ASSERT_EQ(rs->fieldCount(), 8);
        EXPECT_EQ(rs->fieldName(7), "Extra");
        rs->moveNext();
        EXPECT_EQ(rs->value("Name").toString(), "Sash");
        EXPECT_EQ(rs->value("Extra").toInt(), 7);
        if (type == RecordsetType::Dynaset) {
            // Writing through the new column shows that the dynaset can update it as well as read
            // it; the statement after the loop confirms the 8 in the table.
            rs->edit();
            rs->setValue("Extra", 8);
            rs->update();
        }
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Extra FROM Parts WHERE Name = 'Sash'")).toInt(), 8);
}
