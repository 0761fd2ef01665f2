// Reading a stored module without touching the construction being edited.

#include "model/stored_module_db.h"

#include "model/construction_fixtures.h"
#include "model/stored_module_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::model;

namespace {

struct Offers {
    // Stands above db because the path needs it, and because members are destroyed in reverse: the
    // database closes before its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> db = vx::test::emptyOffersDb(dir.filePath(QStringLiteral("Offers.mdb")));
};

// A module with a frame, a split cell, text with a line break and a corner with fractions, so that
// a column lost or rounded on the way shows up in the comparison of rows.
Construction framedModule()
{
    Construction c;
    c.newModule(1200, 1000, QStringLiteral("4-16-4"));
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame, QStringLiteral("F60(PVC/RAL9016)"));
    vx::test::splitCell(c, frame + 1, true, 600, QStringLiteral("M80"));
    c.at(frame).exNodes = QStringLiteral("Sill00=S1\r\nSill_dist00=40");
    c.at(frame).corner[UpLeft] = {1, QStringLiteral("C"), 2, 0, 0, 150.5, 0, 1, 2, 3, 4, 3.14, 1.57};
    return c;
}

TEST(StoredModule, RowsShapeAndCounterComeBackAsStored)
{
    Offers o;
    const Construction c = framedModule();
    ModuleShape shape;
    shape.width = 1200;
    shape.height = 1000;
    shape.corners[UpRight] = {CornerArc, 200, 0, 200, 200, 1000, 200, 0, 0.5};
    vx::test::storeModule(*o.db, 7, 2, c, shape);
    // Neighbours that must not mix in: another module of offer 7 and the same module id under
    // offer 8. Module 2 is stored before 1, yet the ids are expected in ascending order.
    vx::test::storeModule(*o.db, 7, 1, Construction{}, ModuleShape{});
    vx::test::storeModule(*o.db, 8, 1, c, shape);

    EXPECT_EQ(storedModuleIds(*o.db, 7), (QList<int32_t>{1, 2}));
    EXPECT_EQ(storedModuleIds(*o.db, 9), QList<int32_t>{});

    const StoredModule m = loadStoredModule(*o.db, 7, 2);
    EXPECT_EQ(m.shape, shape);
    EXPECT_EQ(m.construction.rows, c.rows);
    EXPECT_EQ(m.construction.IdCounter, c.IdCounter);
    // The expected level is worked out from the rows; storeModule() does not store CurNivel
    // itself.
    int16_t deepest = 0;
    for (const auto& [id, e] : c.rows)
        deepest = std::max(deepest, e.nivel);
    EXPECT_EQ(m.construction.CurNivel, deepest);
    EXPECT_TRUE(checkWorkingTable(m.construction).isEmpty());
}

TEST(StoredModule, CounterBehindTheRowsIsMovedPastThem)
{
    Offers o;
    Construction c = framedModule();
    // Set behind the rows on purpose; the load has to return the highest id plus one.
    c.IdCounter = 2;
    vx::test::storeModule(*o.db, 7, 1, c, ModuleShape{});
    EXPECT_EQ(loadStoredModule(*o.db, 7, 1).construction.IdCounter, c.rows.rbegin()->first + 1);
}

TEST(StoredModule, AModuleTheOfferDoesNotHoldIsRefused)
{
    Offers o;
    EXPECT_THROW(loadStoredModule(*o.db, 7, 1), MissingModule);
}

}  // namespace
