#include "database/structure_source.h"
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
    vx::test::TempProgramFolder folder;
    auto db = vx::db::Database::create(folder.filePath(QStringLiteral("Zova2017.mdb")));
    db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work)
                         .table(QStringLiteral("Working_table")));
    vx::test::GeometryFixture f(1000, 800);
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
    EXPECT_EQ(session.construction().size(), 3);
    EXPECT_EQ(f.ctx.module.corners[UpLeft].corner_typ, CornerSquare);
    EXPECT_FALSE(session.Working_Redo());
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(f.ctx.log.ErrorCount, 0) << f.texts().join('\n').toStdString();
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
    EXPECT_EQ(session.snapshots().UndoPos, 0);
    session.construction().at(2).Path = QStringLiteral("-1-- 2-");
    session.Working_Snapshot();
    session.construction().at(2).Path = QString(300, u'x');

    // Undo would have to store the changed rows first: it refuses instead of losing them.
    EXPECT_FALSE(session.Working_Undo());
    EXPECT_EQ(f.ctx.log.ErrorCount, 1);
    EXPECT_TRUE(f.texts().last().startsWith(QStringLiteral("Error Working_Undo:  - ")));
    EXPECT_EQ(session.construction().size(), 3);
    EXPECT_EQ(session.snapshots().UndoPos, 1);
    EXPECT_EQ(redraws, 0);
}

}  // namespace
