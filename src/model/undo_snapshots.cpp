#include "model/undo_snapshots.h"

#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

namespace vx::model {

QString UndoSnapshots::tableName(int32_t n) { return QStringLiteral("Working_Table") + QString::number(n); }

namespace {

// Each statement stands alone: a failing one (a table that is not there)
// is skipped and the next one runs. A disk or file that fails ends the
// step: what follows would fail as well.
void tryExecute(db::Database& workDb, const QString& sql)
{
    try {
        workDb.execute(sql);
    } catch (const db::DbError& e) {
        if (e.isStorageFailure())
            throw;
    } catch (const std::exception&) {
    }
}

void dropSnapshot(db::Database& workDb, int32_t n)
{
    tryExecute(workDb, QStringLiteral("DROP TABLE ") + UndoSnapshots::tableName(n));
}

}  // namespace

namespace {
constexpr std::size_t kRememberedSnapshots = 16;
}

void UndoSnapshots::remember(int32_t n, const Construction::Rows& rows, const ModuleShape& shape)
{
    m_kept[n] = Kept{rows, shape};
    while (m_kept.size() > kRememberedSnapshots)
        m_kept.erase(m_kept.begin());
}

const UndoSnapshots::Kept* UndoSnapshots::remembered(int32_t n) const
{
    auto it = m_kept.find(n);
    return it == m_kept.end() ? nullptr : &it->second;
}

void UndoSnapshots::forgetAbove(int32_t n) { m_kept.erase(m_kept.upper_bound(n), m_kept.end()); }

void UndoSnapshots::Working_Snapshot(db::Database& workDb)
{
    forgetAbove(UndoPos);
    while (UndoCount > UndoPos) {
        dropSnapshot(workDb, UndoCount);
        --UndoCount;
    }
    ++UndoPos;
    ++UndoCount;
    dropSnapshot(workDb, UndoPos);
    tryExecute(workDb, QStringLiteral("CREATE TABLE ") + tableName(UndoPos) +
                           QStringLiteral(" AS SELECT * FROM Working_table"));
    UnsavedChange = true;
    ++Changes;
}

void UndoSnapshots::Working_Snapshot_Drop_Last(db::Database& workDb)
{
    if (UndoCount <= 0)
        return;
    forgetAbove(UndoCount - 1);
    dropSnapshot(workDb, UndoCount);
    --UndoCount;
    --UndoPos;
    --Changes;
}

void UndoSnapshots::Working_Snapshots_Clear(db::Database& workDb)
{
    // The history is gone even when a drop fails: a table left behind is
    // dropped before its number is taken again.
    const int32_t count = UndoCount;
    m_kept.clear();
    UndoPos = 0;
    UndoCount = 0;
    for (int32_t n = 1; n <= count; ++n)
        dropSnapshot(workDb, n);
}

bool UndoSnapshots::restore(db::Database& workDb, int32_t n, EngineLog& log)
{
    const QString name = tableName(n);
    try {
        if (!workDb.tableExists(name)) {
            log.error(QStringLiteral("Error Working_Undo: ") + QStringLiteral(" - ") +
                      QStringLiteral("no table ") + name);
            return false;
        }
        auto t = workDb.transaction();
        workDb.execute(QStringLiteral("DELETE FROM Working_table"));
        workDb.execute(QStringLiteral("INSERT INTO Working_table SELECT * FROM ") + name);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error Working_Undo: ") + QStringLiteral(" - ") +
                  QString::fromStdString(e.what()));
        return false;
    }
}

bool UndoSnapshots::undo(db::Database& workDb, EngineLog& log)
{
    if (UndoPos < 1)
        return false;
    if (UnsavedChange) {
        Working_Snapshot(workDb);
        UnsavedChange = false;
    }
    const int32_t before = UndoPos;
    if (UndoPos > 1)
        --UndoPos;
    if (!restore(workDb, UndoPos, log)) {
        UndoPos = before;
        return false;
    }
    ++Changes;
    return true;
}

bool UndoSnapshots::redo(db::Database& workDb, EngineLog& log)
{
    if (!(0 < UndoPos && UndoPos < UndoCount))
        return false;
    if (!restore(workDb, UndoPos + 1, log))
        return false;
    ++UndoPos;
    ++Changes;
    return true;
}

void restoreModuleShape(const Element& root, ModuleShape& shape, EngineLog& log)
{
    try {
        shape.width = vb::CLng(root.Real_x_down);
        shape.height = vb::CLng(root.Real_y_down);
    } catch (const vb::OverflowError&) {
        // The size keeps its previous value.
    }
    double sizes[4][2] = {
        {root.corner[UpLeft].x2, root.corner[UpLeft].y1},
        {root.corner[UpRight].x2 - root.corner[UpRight].x1, root.corner[UpRight].y2},
        {root.corner[DownLeft].x1, root.corner[DownLeft].y1 - root.corner[DownLeft].y2},
        {root.corner[DownRight].x1 - root.corner[DownRight].x2,
         root.corner[DownRight].y2 - root.corner[DownRight].y1},
    };
    for (int k = 0; k < 4; ++k) {
        ModulCorner& mc = shape.corners[k];
        mc.r = root.corner[k].r;
        mc.b = root.corner[k].b;
        switch (root.corner[k].command) {
        case 0: mc.corner_typ = CornerSquare; break;
        case 1: mc.corner_typ = CornerCut; break;
        case 2: mc.corner_typ = CornerArc; break;
        default: break;
        }
    }
    for (int k = 0; k < 4; ++k) {
        const int16_t n = int16_t(kCornerNumberUpLeft + k);
        const ModulCorner& mc = shape.corners[k];
        // The outline columns of a square corner may still hold an old cut:
        // a square corner stays square.
        const double x = mc.corner_typ == CornerSquare ? 0 : sizes[k][0];
        const double y = mc.corner_typ == CornerSquare ? 0 : sizes[k][1];
        if (mc.corner_typ == CornerArc)
            Arc_Corner_Add(shape, x, y, n, log);
        else
            Cut_Corner_Add(shape, x, y, n, log);
    }
}

}  // namespace vx::model
