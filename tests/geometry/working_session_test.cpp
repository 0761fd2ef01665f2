/*
 * Runs a WorkingSession against a real Working_table and checks what survives when the
 * construction is stored, reloaded and stepped through undo and redo. Each test creates the table
 * in a temporary folder, starts a 1000 x 800 module as element 1 and recalculates for a good
 * starting state. The session works on the fixture's context, so corners, totals and logged errors
 * are read back through f.ctx after a call on the session. A snapshot has to come before the
 * change that undo is to take back.
 */
#include "database/structure_source.h"
#include "geometry/cut_dimensions.h"
#include "geometry/working_session.h"
#include "geometry_fixtures.h"
#include "model/construction_fixtures.h"
#include "platform/db/database.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace vx::geometry;
using namespace vx::model;

namespace {

TEST(WorkingSession, UndoBringsBackTheArcedCornerAndRedraws)
{
    // Declared first so that it is destroyed last, after the session and the database that use the
    // file in it.
    vx::test::TempProgramFolder folder;
    auto db = vx::db::Database::create(folder.filePath(QStringLiteral("Zova2017.mdb")));
    db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work)
                         .table(QStringLiteral("Working_table")));
    vx::test::GeometryFixture f(1000, 800);
    // The 9 picks the corner that is read below as UpLeft, and Corner_Remove takes the same 9. The
    // recalculation carries the arc into element 1 as command 2; a square corner gives 0.
    Arc_Corner_Add(f.ctx.module, 100, 50, 9, f.ctx.log);
    WorkingSession session(*db, f.ctx);
    int redraws = 0;
    session.setRedraw([&redraws] { ++redraws; });
    session.construction().newModule(1000, 800, {});
    ASSERT_TRUE(session.recalculate());
    ASSERT_EQ(session.construction().at(1).corner[UpLeft].command, 2);

    // The change: the corner becomes square, a frame goes in.
    session.Working_Snapshot();
    Corner_Remove(f.ctx.module, 9);
    vx::test::placeFrame(session.construction(), 1, SubFrame);
    ASSERT_TRUE(session.recalculate());
    EXPECT_EQ(session.construction().at(1).corner[UpLeft].command, 0);

    // The snapshot covers the module's corners as well as the elements. The radii are checked too,
    // although Arc_Corner_Add was not given them directly. One redraw in total shows that neither
    // the recalculations nor the snapshot draws.
    ASSERT_TRUE(session.Working_Undo());
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(session.construction().size(), 1);
    const ModulCorner& corner = f.ctx.module.corners[UpLeft];
    EXPECT_EQ(corner.corner_typ, CornerArc);
    EXPECT_DOUBLE_EQ(corner.x, 100);
    EXPECT_DOUBLE_EQ(corner.y, 50);
    EXPECT_DOUBLE_EQ(corner.rx, 100);
    EXPECT_DOUBLE_EQ(corner.ry, 125);
    EXPECT_EQ(session.construction().at(1).corner[UpLeft].command, 2);
    EXPECT_TRUE(f.ctx.totals.valid);

    ASSERT_TRUE(session.Working_Redo());
    EXPECT_EQ(redraws, 2);
    // Three elements: the module, the frame placed in it and the frame's inner cell.
    EXPECT_EQ(session.construction().size(), 3);
    EXPECT_EQ(f.ctx.module.corners[UpLeft].corner_typ, CornerSquare);
    // Nothing is left to redo: the call returns false, draws nothing and logs no error.
    EXPECT_FALSE(session.Working_Redo());
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(f.ctx.log.ErrorCount, 0) << f.texts().join('\n').toStdString();
}

// A Null coordinate in the stored rows is not read as a 0 mm piece: the
// element is refused with a logged error and the totals are not valid.
TEST(WorkingSession, ANullCoordinateInTheTableMakesTheElementInvalid)
{
    // Each case empties one column of one element. The frame placed in element 1 becomes element 2
    // and its inner cell element 3, so the last case checks that frame 2 is refused for a gap in
    // another element.
    const struct { const char* column; int32_t element; } cases[] = {
        {"Real_x_up", 2},    // the frame's own box
        {"Left_Y2", 2},      // one end of its left side
        {"Real_y_down", 3},  // the inner cell the frame is cut against
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.column);
        vx::test::TempProgramFolder folder;
        auto db = vx::db::Database::create(folder.filePath(QStringLiteral("Zova2017.mdb")));
        db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work)
                             .table(QStringLiteral("Working_table")));
        vx::test::GeometryFixture f(1000, 800);
        f.profiles.add(QStringLiteral("F60"), 60, 0);
        WorkingSession session(*db, f.ctx);
        session.construction().newModule(1000, 800, {});
        vx::test::setProfiles(session.construction().at(vx::test::placeFrame(session.construction(), 1, SubFrame)),
                              QStringLiteral("F60"));
        ASSERT_TRUE(session.recalculate());
        // Valid totals beforehand tie the later failure to the Null alone.
        ASSERT_TRUE(f.ctx.totals.valid);
        // A column name cannot be bound as a parameter, so it goes into the text; the Id is bound.
        db->execute(QStringLiteral("UPDATE Working_table SET \"%1\" = NULL WHERE Id = ?").arg(k.column), {k.element});

        // The update changed only the table; without this load the session would calculate with
        // the good numbers it still holds.
        session.load();
        EXPECT_EQ(session.construction().at(k.element).nullNumbers, QStringList{k.column});
        const int errors = f.ctx.log.ErrorCount;
        const FrameDims dims = Fill_Frame_Dim(session.construction(), 2, f.ctx);
        EXPECT_FALSE(dims.valid);
        EXPECT_FALSE(session.recalculate());
        EXPECT_FALSE(f.ctx.totals.valid);
        EXPECT_GT(f.ctx.log.ErrorCount, errors);
        const QString expected = QStringLiteral("element %1 has no value in %2").arg(k.element).arg(k.column);
        // The list is searched for a whole entry, so the two spaces after Error count. The first
        // case gives "element 2 has no value in Real_x_up".
        EXPECT_TRUE(f.texts().contains(QStringLiteral("Error  Fill_Frame_Dim:  - ") + expected))
            << f.texts().join('\n').toStdString();
        EXPECT_TRUE(f.texts().contains(QStringLiteral("Error Calc_From:  - ") + expected))
            << f.texts().join('\n').toStdString();
        // Stored again, the column stays Null: the fault is not turned into a 0.
        EXPECT_TRUE(db->scalar(QStringLiteral("SELECT \"%1\" FROM Working_table WHERE Id = ?").arg(k.column),
                               {k.element}).isNull());
    }
}

TEST(WorkingSession, RowsThatCannotBeStoredAreNotLostByUndo)
{
    vx::test::TempProgramFolder folder;
    auto db = vx::db::Database::create(folder.filePath(QStringLiteral("Zova2017.mdb")));
    db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work)
                         .table(QStringLiteral("Working_table")));
    vx::test::GeometryFixture f(1000, 800);
    WorkingSession session(*db, f.ctx);
    int redraws = 0;
    session.setRedraw([&redraws] { ++redraws; });
    session.construction().newModule(1000, 800, {});
    ASSERT_TRUE(session.recalculate());
    vx::test::placeFrame(session.construction(), 1, SubFrame);
    session.construction().at(2).Path = QString(300, u'x');  // wider than the column: the store fails

    // A command's snapshot: the failure ends the command at its boundary.
    EXPECT_THROW(session.Working_Snapshot(), vx::db::DbError);
    // The failed snapshot leaves the undo position where it was.
    EXPECT_EQ(session.snapshots().UndoPos, 0);
    session.construction().at(2).Path = QStringLiteral("-1-- 2-");
    // With the short Path this snapshot succeeds and moves UndoPos to 1, so the undo below has a
    // state to return to and is refused only because of the store.
    session.Working_Snapshot();
    session.construction().at(2).Path = QString(300, u'x');

    // Undo would have to store the changed rows first: it refuses instead of losing them.
    EXPECT_FALSE(session.Working_Undo());
    EXPECT_EQ(f.ctx.log.ErrorCount, 1);
    EXPECT_TRUE(f.texts().last().startsWith(QStringLiteral("Error Working_Undo:  - ")));
    // The refused undo changes nothing: the three elements stay in memory, the position stays at 1
    // and nothing is redrawn.
    EXPECT_EQ(session.construction().size(), 3);
    EXPECT_EQ(session.snapshots().UndoPos, 1);
    EXPECT_EQ(redraws, 0);
}

}  // namespace
