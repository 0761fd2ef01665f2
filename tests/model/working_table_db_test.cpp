/*
 * Exercises the store between a Construction and the Working_table of a database, the undo
 * snapshots taken from that table, and the return of a module's shape from its root cell. The
 * store tests save a construction, in several cases change the table or the construction and save
 * again, then compare what loadWorkingTable gives back. The undo tests judge by row counts,
 * because undo and redo are given the database and not the Construction, which stays as the test
 * left it. A snapshot has to be taken before the change it is meant to undo, and the changed
 * construction saved afterwards.
 */
#include "database/structure_source.h"
#include "model/construction_fixtures.h"
#include "model/undo_snapshots.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vx::model;
using vx::database::DbKind;
using vx::database::builtInStructure;

namespace {

// The framework builds a new fixture object for each test, so stored rows and snapshot tables of
// one test never reach the next.
class WorkDbTest : public ::testing::Test {
protected:
    // A fatal assertion in here keeps the test body from running, so the tests can use db and the
    // table definition without checking them again.
    void SetUp() override
    {
        db = vx::db::Database::create(folder.filePath(QStringLiteral("Zova2017.mdb")));
        const auto* def = builtInStructure(DbKind::Work).table(QStringLiteral("Working_table"));
        ASSERT_NE(def, nullptr);
        db->createTable(*def);
    }
    // Counts with plain SQL and not through loadWorkingTable, so the number does not depend on the
    // loader that is under test.
    int rowCount() { return db->scalar(QStringLiteral("SELECT count(*) FROM Working_table")).toInt(); }

    // Declared before db on purpose: members are destroyed in reverse order, so the database
    // object is gone before the folder that holds its file.
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> db;
};

// Every column gets a value of its own, so a column bound to the wrong
// field or lost on the way shows up.
Construction everyColumnFilled()
{
    Construction c;
    // The order of these calls fixes the ids: root 1, frame 2 with inner cell 3, then two brothers
    // of three rows each, 4 to 9. The tests below address rows 1, 2 and 3 by number and count on
    // this layout.
    c.newModule(2100, 1400, {});
    vx::test::placeFrame(c, 1, SubFrame);
    vx::test::placeWingGroup(c, 3, 2, SubWingDoubleFirst, 1);
    const auto& columns = workingColumns();
    // Runs on across rows and columns and is never reset, so a value that ends up in the wrong row
    // is noticed as well as one in the wrong column.
    int n = 0;
    for (auto& [id, e] : c.rows) {
        for (size_t i = 0; i < columns.size(); ++i) {
            // Id keeps its value because it has to match the key in c.rows, and the SQL statements
            // of the tests find their rows by it.
            const QString name = QString::fromLatin1(columns[i].name);
            if (name == QStringLiteral("Id"))
                continue;
            // Read only for its type: the replacement must be of the kind the column already
            // holds.
            const QVariant current = columns[i].get(e);
            QVariant value;
            switch (current.typeId()) {
            // A whole number plus a quarter is exact in binary, so the values can be compared with
            // == after the round trip.
            case QMetaType::Double: value = 0.25 + ++n; break;
            // Stays within 1 to 300 and is never 0, so a lost value cannot pass for a default of
            // 0. For example n = 299 gives 300 and n = 300 gives 1.
            case QMetaType::Int: value = (++n % 300) + 1; break;
            case QMetaType::Bool: value = (++n % 2) == 0; break;
            // Texts carry the column name and the running number, such as "Path-5", so a failure
            // shows where a stray value came from.
            default: value = QStringLiteral("%1-%2").arg(name).arg(++n); break;
            }
            columns[i].set(e, value);
        }
    }
    return c;
}

TEST_F(WorkDbTest, ColumnsFollowTheTableAndMainsOrder)
{
    // Not checked for null here, since SetUp has already asserted the same lookup.
    const auto* work = builtInStructure(DbKind::Work).table(QStringLiteral("Working_table"));
    const auto* main = builtInStructure(DbKind::Offers).table(QStringLiteral("Main"));
    ASSERT_NE(main, nullptr);
    const auto& columns = workingColumns();
    // Both sizes are asserted before the loop because it indexes the two field lists by the
    // position in workingColumns.
    ASSERT_EQ(work->fields.size(), qsizetype(columns.size()));
    ASSERT_EQ(main->fields.size(), qsizetype(columns.size()) + 2);
    EXPECT_EQ(main->fields[0].name, QStringLiteral("Offerta_id"));
    EXPECT_EQ(main->fields[1].name, QStringLiteral("Modul_id"));
    // Main has two leading columns of its own, so column i of the working table is field i + 2
    // there: columns[0] is compared with main->fields[2]. Letter case is ignored, order is not.
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString name = QString::fromLatin1(columns[i].name);
        EXPECT_EQ(work->fields[qsizetype(i)].name.compare(name, Qt::CaseInsensitive), 0) << i;
        EXPECT_EQ(main->fields[qsizetype(i) + 2].name.compare(name, Qt::CaseInsensitive), 0) << i;
    }
}

TEST_F(WorkDbTest, SaveAndLoadGiveBackEveryColumn)
{
    const Construction c = everyColumnFilled();
    saveWorkingTable(*db, c);
    EXPECT_EQ(rowCount(), c.size());
    Construction back;
    loadWorkingTable(*db, back);
    // The loop below walks the ids of c, so a surplus row in back can only be caught by this size
    // check.
    ASSERT_EQ(back.size(), c.size());
    for (const auto& [id, e] : c.rows)
        EXPECT_TRUE(back.at(id) == e) << "element " << id;
}

TEST_F(WorkDbTest, NullCoordinatesAreNotedAndStayNull)
{
    const Construction c = everyColumnFilled();
    saveWorkingTable(*db, c);
    // The Nulls are set by SQL, past the store, so that loading is what has to find and note them.
    db->execute(QStringLiteral("UPDATE Working_table SET X_up = NULL, Up_left_r = NULL, Dist2bottom = NULL, "
                               "Fill = NULL, Typ = NULL WHERE Id = 2"));
    Construction back;
    loadWorkingTable(*db, back);
    const Element& e = back.at(2);
    // Coordinates and sizes are noted, in the table's order; texts and codes are not.
    EXPECT_EQ(e.nullNumbers, QStringList({"X_up", "Up_left_r", "Dist2bottom"}));
    // A Null coordinate reads as 0, so the value alone no longer tells the two apart; only
    // nullNumbers does.
    EXPECT_EQ(e.X_up, 0);
    EXPECT_EQ(e.Fill, QString());
    for (const auto& [id, other] : back.rows)
        if (id != 2)
            EXPECT_TRUE(other.nullNumbers.isEmpty()) << id;

    // Saves the loaded construction unedited: the noted columns must go back as Null and not as
    // the 0 they were read as.
    saveWorkingTable(*db, back);
    const QVariantList row = {db->scalar(QStringLiteral("SELECT X_up FROM Working_table WHERE Id = 2")),
                              db->scalar(QStringLiteral("SELECT Up_left_r FROM Working_table WHERE Id = 2")),
                              db->scalar(QStringLiteral("SELECT Dist2bottom FROM Working_table WHERE Id = 2"))};
    for (const QVariant& v : row)
        EXPECT_TRUE(v.isNull());
    // The counter-check: Y_up was not made Null, so it must still hold a value in the same row.
    EXPECT_FALSE(db->scalar(QStringLiteral("SELECT Y_up FROM Working_table WHERE Id = 2")).isNull());

    // A later store that only writes what changed still tells Null from 0:
    // a value given to a Null coordinate is written, the other stay Null.
    back.at(2).nullNumbers.removeAll(QStringLiteral("X_up"));
    // X_up was already 0 after the load and only its note has been removed. A comparison of values
    // alone would find nothing to write here, so the notes have to be compared too.
    saveWorkingTable(*db, back);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT X_up FROM Working_table WHERE Id = 2")), QVariant(0.0));
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Up_left_r FROM Working_table WHERE Id = 2")).isNull());
}

// A store writes only what changed since the last one; whatever changed
// the table in between must still be put right.
TEST_F(WorkDbTest, StoreAfterAChangeBehindItsBackGivesTheConstructionBack)
{
    const Construction c = everyColumnFilled();
    // Kept for the case that opens the same file through a second Database object.
    const QString path = db->path();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The lambdas capture by reference and run inside this test, while c, path and db are still
    // alive.
    const Case cases[] = {
        {"a column changed by a statement", [&] { db->execute(QStringLiteral("UPDATE Working_table SET Fill = 'x' WHERE Id = 2")); }},
        {"a row deleted", [&] { db->execute(QStringLiteral("DELETE FROM Working_table WHERE Id = 3")); }},
        {"the table emptied", [&] { db->execute(QStringLiteral("DELETE FROM Working_table")); }},
        {"a row added", [&] { db->execute(QStringLiteral("INSERT INTO Working_table (Id) VALUES (99)")); }},
        {"another program's change", [&] {
             auto other = vx::db::Database::open(path);
             other->execute(QStringLiteral("UPDATE Working_table SET X_up = -1 WHERE Id = 1"));
         }},
        {"a store rolled back with its transaction", [&] {
             // The transaction is never committed, so it rolls back when the lambda ends. The
             // store of the moved element had by then returned normally, yet the table holds the
             // rows of c again.
             Construction moved = c;
             moved.at(2).X_up += 5;
             auto t = db->transaction();
             saveWorkingTable(*db, moved);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Brings the table back to c first, so each case starts from the same state whatever the
        // one before it did.
        saveWorkingTable(*db, c);
        k.change();
        // Stores the same construction as two lines above. Compared with the last store nothing
        // has changed, so the rows are put right only if the change to the table itself is
        // noticed.
        saveWorkingTable(*db, c);
        Construction back;
        loadWorkingTable(*db, back);
        // The added row 99 shows up here and nowhere else, because the loop below asks only for
        // ids that c has.
        ASSERT_EQ(back.size(), c.size());
        for (const auto& [id, e] : c.rows)
            EXPECT_TRUE(back.at(id) == e) << "element " << id;
    }
}

TEST_F(WorkDbTest, StoreOfAnEditedConstructionWritesItsChangesOnly)
{
    Construction c = everyColumnFilled();
    saveWorkingTable(*db, c);
    // Taken after the first store, so that only the second one could move it.
    const auto stamp = db->changeStamp(QStringLiteral("Working_table"));
    saveWorkingTable(*db, c);  // nothing changed: nothing written
    EXPECT_TRUE(db->changeStamp(QStringLiteral("Working_table")) == stamp);

    // One element changed in a few columns, one removed, one added.
    c.at(2).X_down += 1.5;
    c.at(2).Fill = QStringLiteral("4-12-4");
    c.at(2).del_flag = !c.at(2).del_flag;
    // The highest id, 9 here, copied before its row is erased. The added element then gets 19,
    // clear of the ids in use.
    const int32_t last = c.rows.rbegin()->first;
    c.rows.erase(last);
    Element added = c.at(1);
    added.Id = last + 10;
    added.Path = QStringLiteral("added");
    c.rows[added.Id] = added;
    // This one store has to update row 2, delete row 9 and insert row 19.
    saveWorkingTable(*db, c);

    Construction back;
    loadWorkingTable(*db, back);
    // One row went and one came, so the size is nine as before; whether the right row went is for
    // the loop to find out.
    ASSERT_EQ(back.size(), c.size());
    for (const auto& [id, e] : c.rows)
        EXPECT_TRUE(back.at(id) == e) << "element " << id;
}

// A store after a change of one column alone writes that column, whatever
// its kind: each column is compared on its own to find what to write.
TEST_F(WorkDbTest, StoreOfOneChangedColumnWritesItForEveryColumn)
{
    // The changes pile up in c instead of being reset, so each store differs from the one before
    // by exactly one column of one row.
    Construction c = everyColumnFilled();
    saveWorkingTable(*db, c);
    const auto& columns = workingColumns();
    const int32_t id = c.rows.begin()->first;
    for (const auto& col : columns) {
        const QString name = QString::fromLatin1(col.name);
        if (name == QStringLiteral("Id"))
            continue;
        SCOPED_TRACE(name.toStdString());
        Element& e = c.at(id);
        const QVariant current = col.get(e);
        switch (current.typeId()) {
        case QMetaType::Double: col.set(e, current.toDouble() + 0.5); break;
        // Never gives back the value it started from: below 200 the result is 7 more, and from 200
        // to 300 it is 193 less, as with 150 to 157 and 250 to 57.
        case QMetaType::Int: col.set(e, current.toInt() % 200 + 7); break;
        case QMetaType::Bool: col.set(e, !current.toBool()); break;
        default: col.set(e, QString(current.toString() + QStringLiteral("+"))); break;
        }
        // Without a real change the store would have nothing to write and the comparison below
        // would pass without proving anything.
        ASSERT_NE(col.get(e), current);
        saveWorkingTable(*db, c);
        Construction back;
        loadWorkingTable(*db, back);
        EXPECT_EQ(col.get(back.at(id)), col.get(e));
    }
}

TEST_F(WorkDbTest, FailedSaveLeavesTheTableAsItWas)
{
    Construction c;
    c.newModule(900, 700, {});
    saveWorkingTable(*db, c);
    Construction bad = everyColumnFilled();
    bad.at(2).Path = QString(300, u'x');  // wider than the column
    EXPECT_THROW(saveWorkingTable(*db, bad), vx::db::DbError);
    // The first construction has one row and the failing one nine. A count of 1 shows that none of
    // the new rows stayed and that the old one was not lost.
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(WorkDbTest, UndoRedoWalkThroughTheSnapshots)
{
    EngineLog log;
    UndoSnapshots u;
    Construction c;
    c.newModule(900, 700, {});
    saveWorkingTable(*db, c);

    // With no snapshot taken, undo and redo return false and log no error; the error count at the
    // end of the test covers these calls too.
    EXPECT_FALSE(u.undo(*db, log));  // nothing to undo
    EXPECT_FALSE(u.redo(*db, log));

    // One change, then undo.
    u.Working_Snapshot(*db);
    vx::test::placeFrame(c, 1, SubFrame);
    saveWorkingTable(*db, c);
    // One snapshot was taken, yet UndoCount is 2 afterwards: undo first keeps the present state as
    // snapshot 2, which is what redo returns to.
    EXPECT_TRUE(u.undo(*db, log));
    EXPECT_EQ(u.UndoPos, 1);
    EXPECT_EQ(u.UndoCount, 2);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(u.redo(*db, log));
    EXPECT_EQ(rowCount(), 3);  // redo brought the frame back
    EXPECT_EQ(u.UndoPos, 2);
    EXPECT_FALSE(u.redo(*db, log));
    EXPECT_TRUE(u.undo(*db, log));
    EXPECT_EQ(rowCount(), 1);

    // A new change after an undo drops the redo steps.
    u.Working_Snapshot(*db);
    // The position was 1 after the undo, so the new snapshot becomes number 2 and takes the place
    // of the one redo would have used.
    EXPECT_EQ(u.UndoPos, 2);
    EXPECT_EQ(u.UndoCount, 2);
    EXPECT_FALSE(u.redo(*db, log));

    // A snapshot taken and dropped leaves the position, and the count of
    // changes: a change that changed nothing is none.
    const int64_t changes = u.Changes;
    EXPECT_GE(changes, 6);  // three snapshots, two undos, a redo
    u.Working_Snapshot(*db);
    u.Working_Snapshot_Drop_Last(*db);
    EXPECT_EQ(u.UndoPos, 2);
    EXPECT_EQ(u.UndoCount, 2);
    EXPECT_FALSE(db->tableExists(UndoSnapshots::tableName(3)));
    EXPECT_EQ(u.Changes, changes);
    // An undo that restores nothing changes nothing either.
    UndoSnapshots none;
    EXPECT_FALSE(none.undo(*db, log));
    EXPECT_EQ(none.Changes, 0);

    u.Working_Snapshots_Clear(*db);
    EXPECT_EQ(u.UndoPos, 0);
    EXPECT_FALSE(db->tableExists(UndoSnapshots::tableName(1)));
    EXPECT_EQ(log.ErrorCount, 0);
}

TEST_F(WorkDbTest, SnapshotsOutliveAnEndWithoutShutdown)
{
    EngineLog log;
    Construction c;
    c.newModule(900, 700, {});
    saveWorkingTable(*db, c);
    {
        UndoSnapshots u;
        u.Working_Snapshot(*db);  // 1: the root cell only
        vx::test::placeFrame(c, 1, SubFrame);
        saveWorkingTable(*db, c);
        u.Working_Snapshot(*db);  // 2: with the frame
        vx::test::placeFrame(c, 3, SubWingSingle);
        saveWorkingTable(*db, c);
        // The wing was placed after snapshot 2, so the table now holds five rows while the newest
        // snapshot holds three.
        ASSERT_EQ(u.UndoPos, 2);
        ASSERT_EQ(u.UndoCount, 2);
    }  // the program ends here; module storage kept the two counters
    // The snapshots are tables in the database and outlive u. Setting the two counters is enough
    // to make them usable again.
    UndoSnapshots restarted;
    restarted.UndoPos = 2;
    restarted.UndoCount = 2;
    EXPECT_TRUE(restarted.undo(*db, log));
    EXPECT_EQ(restarted.UndoPos, 1);
    EXPECT_EQ(rowCount(), 1);  // the snapshot below the saved position
    EXPECT_TRUE(restarted.redo(*db, log));
    // Redo leads to snapshot 2 with root, frame and inner cell.
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(log.ErrorCount, 0);
}

TEST_F(WorkDbTest, MissingSnapshotNeverEmptiesTheConstruction)
{
    // Declared before the log, whose callback holds a reference to it.
    std::vector<LogLine> lines;
    EngineLog log([&lines](const LogLine& l) { lines.push_back(l); });
    UndoSnapshots u;
    Construction c;
    c.newModule(900, 700, {});
    saveWorkingTable(*db, c);
    u.Working_Snapshot(*db);
    vx::test::placeFrame(c, 1, SubFrame);
    saveWorkingTable(*db, c);
    db->dropTable(UndoSnapshots::tableName(1));  // removed behind the program's back

    EXPECT_FALSE(u.undo(*db, log));
    // The root, the frame and its inner cell are still there: the undo gave up without clearing
    // the table.
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(log.ErrorCount, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].text.startsWith(QStringLiteral("Error Working_Undo: ")));
}

// Works on a root cell and a shape in memory, so it needs no fixture and no database.
TEST(RestoreModuleShape, CornersComeBackFromTheRootCell)
{
    EngineLog log;
    Element root;
    root.Real_x_down = 1000;
    root.Real_y_down = 800;
    // The arc's y1 of 50 and r of 125 differ on purpose: ry must come out as 125, which shows that
    // it is taken from r.
    root.corner[UpLeft].command = 2;  // arc
    root.corner[UpLeft].x2 = 100;
    root.corner[UpLeft].y1 = 50;
    root.corner[UpLeft].r = 125;
    root.corner[DownRight].command = 1;  // cut
    root.corner[DownRight].x1 = 1000;
    root.corner[DownRight].x2 = 800;
    root.corner[DownRight].y1 = 700;
    root.corner[DownRight].y2 = 800;
    root.corner[UpRight].x2 = 900;  // an old cut of a corner that is square now
    root.corner[UpRight].y2 = 40;
    ModuleShape shape;
    restoreModuleShape(root, shape, log);
    EXPECT_EQ(shape.width, 1000);
    EXPECT_EQ(shape.height, 800);
    EXPECT_EQ(shape.corners[UpLeft].corner_typ, CornerArc);
    EXPECT_DOUBLE_EQ(shape.corners[UpLeft].rx, 100);
    EXPECT_DOUBLE_EQ(shape.corners[UpLeft].ry, 125);
    EXPECT_EQ(shape.corners[DownRight].corner_typ, CornerCut);
    // A cut is turned from points into distances from the corner: 1000 - 800 = 200 across and 800
    // - 700 = 100 down.
    EXPECT_DOUBLE_EQ(shape.corners[DownRight].x, 200);
    EXPECT_DOUBLE_EQ(shape.corners[DownRight].y, 100);
    // No command was set for this corner, so it is square whatever coordinates are left in it.
    EXPECT_EQ(shape.corners[UpRight].corner_typ, CornerSquare);
    EXPECT_EQ(log.ErrorCount, 0);
}

}  // namespace
