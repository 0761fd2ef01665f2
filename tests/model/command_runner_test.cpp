/*
 * Checks that an editing command either takes effect whole, with its rows stored and one snapshot
 * taken, or leaves rows, module shape, undo state and table as they were. Failures are forced by a
 * geometry that throws at a chosen call, by SQL triggers that stop writes, and by fills that
 * throw, which are only logged. The fault tests share one table of commands and compare against a
 * copy of the state taken just before the run. At the end, random edits mixed with undo and redo
 * are checked after every step against the stored table, the remembered snapshots and a fresh
 * recalculation.
 */
#include "editing_fixtures.h"
#include "geometry/recalculation.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace vx::model;
using vx::test::EditingSession;

namespace {

// The real geometry that throws at its n-th call.
class FaultyGeometry : public EditGeometry {
public:
    // Keeps a reference, so the real geometry must outlive the wrapper.
    explicit FaultyGeometry(EditGeometry& real) : m_real(real) {}
    // The first call is number 1, so the default of 0 lets the calls through.
    int failAt = 0;
    int calls = 0;
    // The count comes before the real call, so the failing call does none of its work. What has to
    // be undone is the work of the calls before it.
    void Calc_From(EditState& s) override { step(); m_real.Calc_From(s); }
    void Calc_Cell(EditState& s, int32_t id, bool quiet) override { step(); m_real.Calc_Cell(s, id, quiet); }
    void Calc_beam(EditState& s, int32_t id) override { step(); m_real.Calc_beam(s, id); }
    void Calc_Frame(EditState& s, int32_t id) override { step(); m_real.Calc_Frame(s, id); }
    double findBeamProfile(const QString& code) override { step(); return m_real.findBeamProfile(code); }
    double beamSlotDimIn() const override { return m_real.beamSlotDimIn(); }
    // Neither of these two counts as a step. After the injected failure the rollback must still
    // reach the real geometry, or its state would stay as the broken command left it.
    void beginCommand() override { m_real.beginCommand(); }
    void rollbackCommand() override { m_real.rollbackCommand(); }

private:
    void step()
    {
        // Tests for equality, so one call throws and later ones pass again, including calls made
        // while recovering.
        if (++calls == failAt)
            throw std::runtime_error("geometry failed");
    }
    EditGeometry& m_real;
};

// Everything a failed command must leave as it was.
struct Everything {
    // Rows in memory and rows in the table are copied separately, because a failed command could
    // restore one and not the other.
    Construction c;
    ModuleShape shape;
    int16_t braders = 0;
    int32_t undoPos = 0, undoCount = 0;
    int tables = 0;
    Construction stored;

    // Build it after the preparation and right before the command; anything changed in between
    // would be taken for damage done by the command.
    explicit Everything(EditingSession& s)
        : c(s.c()), shape(s.geo.ctx.module), braders(s.Braders_index),
          undoPos(s.session->snapshots().UndoPos), undoCount(s.session->snapshots().UndoCount),
          tables(s.snapshotTables()), stored(s.stored())
    {
    }
    void expectSame(EditingSession& s, const std::string& what) const
    {
        EXPECT_TRUE(s.c().rows == c.rows) << what;
        EXPECT_EQ(s.c().IdCounter, c.IdCounter) << what;
        EXPECT_EQ(s.c().CurNivel, c.CurNivel) << what;
        EXPECT_TRUE(s.geo.ctx.module == shape) << what;
        EXPECT_EQ(s.Braders_index, braders) << what;
        EXPECT_EQ(s.session->snapshots().UndoPos, undoPos) << what;
        EXPECT_EQ(s.session->snapshots().UndoCount, undoCount) << what;
        // Counts the snapshot tables in the database. A table left behind by a failed command
        // would show here even when the undo position is right.
        EXPECT_EQ(s.snapshotTables(), tables) << what;
        EXPECT_TRUE(s.stored().rows == stored.rows) << what;
    }
};

struct Command {
    const char* name;
    // May be empty, and calling an empty std::function throws, so callers test it first. It works
    // on the session's own runner, which keeps the setup out of the counted geometry calls.
    std::function<void(EditingSession&)> prepare;
    // Takes the runner as an argument, so the same command can run on the session's own runner or
    // on one built over the faulty geometry.
    std::function<bool(CommandRunner&)> run;
};

const std::vector<Command>& commands()
{
    static const std::vector<Command> list = {
        {"double window", {}, [](CommandRunner& r) { return r.Frame_N_Add(1, SubWingDoubleFirst, 2); }},
        {"multi-wing window",
         [](EditingSession& s) { s.ctx.S_Wing_Text = QStringLiteral("3"); },
         [](CommandRunner& r) { return r.Multi_Wings_Add(1); }},
        {"three parts",
         [](EditingSession& s) { s.ctx.Multi_V_Beam_Text = QStringLiteral("3"); },
         [](CommandRunner& r) { return r.Beam_M_V_Add(1, SubBeamV); }},
        {"wing in a frame",
         [](EditingSession& s) { s.runner->Frame_Add(1, SubFrame, 0); },
         [](CommandRunner& r) { return r.Frame_Add(3, SubWingSingle, 0); }},
        {"delete a frame and a beam",
         [](EditingSession& s) {
             // The beam becomes row 2 with pieces 3 and 4, and the frame put into piece 3 becomes
             // row 5. The selection "(2)(5)" thus names the beam and the frame.
             s.ctx.V_Beam_Text = QStringLiteral("500");
             s.runner->Beam_V_Add(1, SubBeamV);
             s.runner->Frame_Add(3, SubFrame, 0);
             s.ctx.SelectedIds = QStringLiteral("(2)(5)");
         },
         [](CommandRunner& r) { return r.Delete_Selection(); }},
        {"cut corner", {}, [](CommandRunner& r) { return r.Cut_Corner_Add(200, 100, 11); }},
    };
    return list;
}

// The geometry failing at each of its calls in turn: the command fails
// whole, until it is given more calls than it makes.
TEST(CommandRunner, GeometryFailingAtEachStepChangesNothing)
{
    for (const Command& cmd : commands()) {
        // A command that makes n geometry calls fails in rounds 1 to n and succeeds in round n +
        // 1, which ends the loop.
        for (int failAt = 1;; ++failAt) {
            // Stops the test if a command keeps failing however many calls it is allowed.
            ASSERT_LT(failAt, 50) << cmd.name;
            EditingSession s(1200, 1400);
            if (cmd.prepare)
                cmd.prepare(s);
            FaultyGeometry faulty(*s.editGeometry);
            faulty.failAt = failAt;
            // A second runner over the session's database, rows, module and snapshots; only the
            // geometry differs, so the session can be inspected afterwards as usual.
            CommandRunner runner(*s.db, s.c(), s.geo.ctx.module, s.Braders_index, s.session->snapshots(), s.ctx,
                                 s.fill, faulty, s.geo.ctx.log);
            const Everything before(s);
            // Kept on its own because Everything does not hold the selection, and a failed delete
            // must not clear it.
            const QString selection = s.ctx.SelectedIds;
            s.geo.lines.clear();
            if (cmd.run(runner)) {
                // Success in the first round would mean that the command never reached the
                // geometry and that no failure had been tried.
                EXPECT_GT(failAt, 1) << cmd.name;
                EXPECT_EQ(s.session->snapshots().UndoPos, before.undoPos + 1) << cmd.name;
                break;
            }
            before.expectSame(s, std::string(cmd.name) + " failing at " + std::to_string(failAt));
            EXPECT_EQ(s.ctx.SelectedIds, selection) << cmd.name;
            EXPECT_TRUE(s.log().endsWith(QStringLiteral("geometry failed"))) << s.log().toStdString();
        }
    }
}

TEST(CommandRunner, StoreFailingChangesNothing)
{
    struct Fault {
        const char* what;
        // A %1 in the text is replaced by the number of the next snapshot. The view then occupies
        // the name that the snapshot table needs, and creating the table fails.
        QString sql;
    } faults[] = {
        {"rows cannot be written",
         "CREATE TRIGGER no_insert BEFORE INSERT ON Working_table BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"rows cannot be removed",
         "CREATE TRIGGER no_delete BEFORE DELETE ON Working_table BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"rows cannot be changed",
         "CREATE TRIGGER no_update BEFORE UPDATE ON Working_table BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"the snapshot cannot be made", "CREATE VIEW Working_Table%1 AS SELECT 1"},
    };
    for (const Fault& f : faults) {
        for (const Command& cmd : commands()) {
            EditingSession s(1200, 1400);
            ASSERT_TRUE(s.runner->Arc_Corner_Add(100, 100, 12));  // snapshot 1, so the next one is 2
            if (cmd.prepare)
                cmd.prepare(s);
            // Runs after the preparation, whose own commands must still be able to write. They may
            // have taken snapshots too, so the next number is read here and not assumed to be 2.
            s.db->execute(f.sql.contains(u'%') ? f.sql.arg(s.session->snapshots().UndoPos + 1) : f.sql);
            const Everything before(s);
            s.geo.lines.clear();
            const bool ok = cmd.run(*s.runner);
            // A store that writes no row of a kind the trigger stops may succeed.
            if (ok) {
                // A success is accepted only if the table equals the rows in memory, so a blocked
                // write cannot pass unnoticed.
                EXPECT_TRUE(s.stored().rows == s.c().rows) << f.what << " " << cmd.name;
                continue;
            }
            before.expectSame(s, std::string(f.what) + " / " + cmd.name);
            EXPECT_FALSE(s.log().isEmpty()) << f.what << " " << cmd.name;
        }
    }
}

TEST(CommandRunner, FailingFillsOnlyLog)
{
    for (const char* fill : {"Eval_frame", "Eval_Cell", "Hardware_Apply"}) {
        EditingSession s(1200, 1400);
        s.fill.throwOn = QString::fromLatin1(fill);
        ASSERT_TRUE(s.runner->Frame_N_Add(1, SubWingDoubleFirst, 2)) << fill;
        // The row count is the same whichever fill fails: fills add data to rows and do not decide
        // which rows exist.
        EXPECT_EQ(s.c().size(), 7) << fill;
        for (const QString& line : s.geo.texts())
            EXPECT_EQ(line, QStringLiteral(" Error %1:  - fill failed").arg(QString::fromLatin1(fill)));
        // Without this, an empty log would pass the loop above without a single comparison.
        EXPECT_FALSE(s.geo.texts().isEmpty()) << fill;
    }
}

TEST(CommandRunner, SnapshotsFollowTheCommands)
{
    EditingSession s(1200, 1400);
    s.ctx.V_Beam_Text = QStringLiteral("600");
    const Construction empty = s.c();
    ASSERT_EQ(s.runner->Beam_V_Add(1, SubBeamV), 2);
    const Construction oneBeam = s.c();
    ASSERT_TRUE(s.runner->Frame_Add(3, SubFrame, 0));
    EXPECT_EQ(s.redraws, 2);
    // Each command snapshots the rows it found: the first table holds the empty module, the second
    // the module with one beam.
    EXPECT_EQ(s.snapshotTables(), 2);

    ASSERT_TRUE(s.session->Working_Undo());
    EXPECT_TRUE(s.c().rows == oneBeam.rows);
    ASSERT_TRUE(s.session->Working_Undo());
    EXPECT_TRUE(s.c().rows == empty.rows);
    ASSERT_TRUE(s.session->Working_Redo());
    EXPECT_TRUE(s.c().rows == oneBeam.rows);
    // Undo and redo write the table as well as the rows in memory.
    EXPECT_TRUE(s.stored().rows == s.c().rows);

    // A new command drops the redo steps above it.
    ASSERT_TRUE(s.runner->Frame_Add(4, SubWingSingle, 0));
    EXPECT_EQ(s.session->snapshots().UndoCount, s.session->snapshots().UndoPos);
    EXPECT_EQ(s.snapshotTables(), s.session->snapshots().UndoCount);
    EXPECT_FALSE(s.session->Working_Redo());
    ASSERT_TRUE(s.session->Working_Undo());
    EXPECT_TRUE(s.c().rows == oneBeam.rows);
}

// Without history (a run over many modules) a command stores its rows but
// takes no snapshot and leaves the undo position where it was.
TEST(CommandRunner, WithoutHistoryCommandsStoreTheirRowsOnly)
{
    EditingSession s(1200, 1400);
    s.ctx.V_Beam_Text = QStringLiteral("600");
    ASSERT_EQ(s.runner->Beam_V_Add(1, SubBeamV), 2);
    // The beam was inserted with history on, so this position is 1 and one snapshot table exists.
    const int32_t pos = s.session->snapshots().UndoPos;
    s.runner->setKeepHistory(false);
    ASSERT_TRUE(s.runner->Frame_Add(3, SubFrame, 0));
    EXPECT_TRUE(s.stored().rows == s.c().rows);
    EXPECT_EQ(s.snapshotTables(), 1);
    EXPECT_EQ(s.session->snapshots().UndoPos, pos);
    EXPECT_EQ(s.session->snapshots().UndoCount, pos);
    // The stored rows have moved on from the last snapshot, and this flag records it.
    EXPECT_TRUE(s.session->snapshots().UnsavedChange);
    s.runner->setKeepHistory(true);
    ASSERT_TRUE(s.runner->Frame_Add(4, SubWingSingle, 0));
    EXPECT_EQ(s.snapshotTables(), 2);
}

// ---- random editing ------------------------------------------------------

// Undo from rows it kept gives them back exactly. Read back from the table,
// the module's corners come from the root cell's outline, whose cut and arc
// sizes come back rounded: computed numbers then compare to a millionth of
// their size (a thousandth of a millimetre at least), everything else exactly.
bool sameValue(const QVariant& a, const QVariant& b, double tolerance)
{
    // At 1e-6 a value of 200 may be off by 0.001 and one of 2400 by 0.0024. The size is taken from
    // the first argument, and values that are not both doubles fall through to the exact
    // comparison.
    if (tolerance > 0 && a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return std::abs(a.toDouble() - b.toDouble()) <= tolerance * std::max(1000.0, std::abs(a.toDouble()));
    return a == b;
}

bool sameRows(const Construction::Rows& a, const Construction::Rows& b, double tolerance)
{
    if (tolerance == 0)
        return a == b;
    // With equal sizes, finding each id of a in b is enough; b cannot hold an extra row.
    if (a.size() != b.size())
        return false;
    for (const auto& [id, e] : a) {
        auto it = b.find(id);
        if (it == b.end())
            return false;
        for (const WorkingColumn& col : workingColumns())
            if (!sameValue(col.get(e), col.get(it->second), tolerance))
                return false;
    }
    return true;
}

// Where two sets of rows differ, for the failure message.
std::string difference(const Construction::Rows& a, const Construction::Rows& b)
{
    // Compares without tolerance, so the message can also list small deviations that the check
    // itself accepted.
    QStringList out;
    for (const auto& [id, e] : a) {
        auto it = b.find(id);
        if (it == b.end()) {
            out.append(QStringLiteral("row %1 only before").arg(id));
            continue;
        }
        for (const WorkingColumn& col : workingColumns())
            if (!sameValue(col.get(e), col.get(it->second), 0))
                out.append(QStringLiteral("row %1 %2: %3 / %4")
                               .arg(id)
                               .arg(QString::fromLatin1(col.name), col.get(e).toString(), col.get(it->second).toString()));
    }
    // The first loop walks the ids of a, so rows that exist only in b need this second pass.
    for (const auto& [id, e] : b)
        if (!a.count(id))
            out.append(QStringLiteral("row %1 only after").arg(id));
    return out.join(u'\n').toStdString();
}

class RandomEditor {
public:
    // The seed fixes the draws, so a failure can be repeated with the seed and step number in its
    // message. The standard library's distribution may draw differently on another implementation.
    RandomEditor(EditingSession& s, unsigned seed) : m_s(s), m_gen(seed) {}

    // Gives 0 to n - 1; n must be at least 1, since an empty range is not valid for the
    // distribution.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_gen); }

    QList<int32_t> rowsWhere(const std::function<bool(const Element&)>& test)
    {
        QList<int32_t> out;
        for (const auto& [id, e] : m_s.c().rows)
            if (test(e))
                out.append(id);
        return out;
    }
    // Returns 0 when there is nothing to choose from, which also avoids pick(0). No row has the id
    // 0, so callers can use it as "none".
    int32_t any(const QList<int32_t>& ids) { return ids.isEmpty() ? 0 : ids[pick(int(ids.size()))]; }

    // A plain cell wide and high enough to split.
    int32_t roomyCell()
    {
        // Both boxes are tested because profiles make the computed box smaller than the design
        // box. 120 also leaves room for the margins of 40 that the beam command keeps on both
        // sides.
        return any(rowsWhere([](const Element& e) {
            return e.isCell() && e.subtyp == SubCellPlain && e.X_down - e.X_up >= 120 && e.Y_down - e.Y_up >= 120 &&
                   e.Real_x_down - e.Real_x_up >= 120 && e.Real_y_down - e.Real_y_up >= 120;
        }));
    }

    // One random command; returns its name.
    std::string step()
    {
        CommandRunner& r = *m_s.runner;
        EditContext& ctx = m_s.ctx;
        // Eleven draws for ten kinds of command: 0 and 1 both insert a beam, so beams come up
        // twice as often, and 10 falls to the default, the openings.
        switch (pick(11)) {
        case 0:
        case 1: {
            const int32_t cell = roomyCell();
            if (!cell)
                return "no cell to split";
            const Element& e = m_s.c().at(cell);
            const bool vertical = pick(2) == 0;
            const double lo = vertical ? e.X_up : e.Y_up, hi = vertical ? e.X_down : e.Y_down;
            // Stays about 40 away from both edges: in a cell from 0 to 120 the draw is pick(40),
            // which gives 40 to 79.
            const int at = int(lo) + 40 + pick(int(hi - lo) - 80);
            const QString text = QString::number(at);
            // The kind is drawn afterwards and decides which of the texts is read, so all four get
            // the position.
            ctx.V_Beam_Text = ctx.Null_V_Beam_Text = ctx.H_Beam_Text = ctx.Null_H_Beam_Text = text;
            static constexpr int vKinds[] = {SubBeamV, SubBeamNullV, SubBeamLeftClose, SubBeamRightClose};
            static constexpr int hKinds[] = {SubBeamH, SubBeamNullH, SubBeamUpClose, SubBeamDownClose};
            const int kind = vertical ? vKinds[pick(4)] : hKinds[pick(4)];
            vertical ? r.Beam_V_Add(cell, kind) : r.Beam_H_Add(cell, kind);
            return "beam " + std::to_string(kind) + " in " + std::to_string(cell) + " at " + std::to_string(at);
        }
        case 2: {
            // May be 0 and is passed on as it is, so commands called without a cell are part of
            // the run. The single beam above has to return early because it reads the cell's box.
            const int32_t cell = roomyCell();
            const QString n = QString::number(2 + pick(3));
            ctx.Multi_V_Beam_Text = ctx.Null_Multi_V_Beam_Text = ctx.Multi_h_Beam_Text = ctx.Null_Multi_h_Beam_Text = n;
            const bool vertical = pick(2) == 0;
            const bool null = pick(2) == 0;
            vertical ? r.Beam_M_V_Add(cell, null ? SubBeamNullV : SubBeamV)
                     : r.Beam_M_H_Add(cell, null ? SubBeamNullH : SubBeamH);
            return "parts " + n.toStdString() + " in " + std::to_string(cell);
        }
        case 3: {
            // The frame and window tools; the other kinds come in groups.
            const int32_t cell = roomyCell();
            const int kind = pick(2);
            r.Frame_Add(cell, kind, 0);
            return "frame " + std::to_string(kind) + " in " + std::to_string(cell);
        }
        case 4: {
            const int32_t cell = roomyCell();
            static constexpr int kinds[] = {SubWingDoubleFirst, SubDoorSingle, SubDoorDoubleFirst, SubWingMulti};
            const int kind = kinds[pick(4)];
            // A single door takes a count of 1; the other kinds get 2 or 3.
            const int n = kind == SubDoorSingle ? 1 : 2 + pick(2);
            ctx.S_Wing_Text = QString::number(n);
            if (kind == SubWingMulti)
                r.Multi_Wings_Add(cell);
            else
                r.Frame_N_Add(cell, kind, n);
            return "group " + std::to_string(kind) + " x" + std::to_string(n) + " in " + std::to_string(cell);
        }
        case 5: {
            const int32_t beam = any(rowsWhere([](const Element& e) { return e.isBeam(); }));
            if (!beam)
                return "no beam";
            r.Beam_Remove(beam);
            return "remove beam " + std::to_string(beam);
        }
        case 6: {
            const int32_t frame = any(rowsWhere([](const Element& e) { return e.isFrameOrWing(); }));
            if (!frame)
                return "no frame";
            r.Frame_Remove(frame);
            return "remove frame " + std::to_string(frame);
        }
        case 7: {
            QString selection;
            // The root cell is left out of the candidates. The same id can be drawn twice, so a
            // selection like "(5)(5)" can occur.
            const QList<int32_t> all = rowsWhere([](const Element& e) { return e.Id != 1; });
            for (int k = 0, n = 1 + pick(3); k < n && !all.isEmpty(); ++k)
                selection += QStringLiteral("(%1)").arg(any(all));
            ctx.SelectedIds = selection;
            ctx.ViewMode = int16_t(pick(3));
            r.Delete_Selection();
            return "delete " + selection.toStdString() + " in layer " + std::to_string(ctx.ViewMode);
        }
        case 8: {
            const int32_t frame = any(rowsWhere([](const Element& e) { return e.isFrameOrWing(); }));
            const int corner = 9 + pick(4);
            if (frame)
                r.Change_Corner(frame, corner);
            return "corner type of " + std::to_string(frame);
        }
        case 9: {
            const int corner = 9 + pick(4);
            // Sizes run from 20 to 210 in steps of 10, drawn separately for the two directions.
            const double x = 20 + 10 * pick(20), y = 20 + 10 * pick(20);
            switch (pick(3)) {
            case 0: r.Cut_Corner_Add(x, y, corner); break;
            case 1: r.Arc_Corner_Add(x, y, corner); break;
            default: r.Corner_Remove(corner); break;
            }
            return "module corner " + std::to_string(corner);
        }
        default: {
            const int32_t wing = any(rowsWhere([](const Element& e) { return e.isWing(); }));
            if (wing)
                pick(2) ? r.Opening_Add(wing, pick(5)) : r.Opening_Type_Add(wing, 1 + pick(15));
            return "opening of " + std::to_string(wing);
        }
        }
    }

private:
    EditingSession& m_s;
    std::mt19937 m_gen;
};

TEST(CommandRunner, RandomEditingKeepsTheTableWholeAndUndoExact)
{
    for (unsigned seed : {11u, 23u, 47u}) {
        EditingSession s(2400, 1800);
        RandomEditor random(s, seed);
        // What each snapshot table holds, by its number.
        std::map<int32_t, Construction::Rows> snapshot;
        for (int i = 0; i < 60; ++i) {
            auto& undo = s.session->snapshots();
            // A full copy, needed twice below: as the content of the snapshot a command takes, and
            // as the proof that a command without one changed nothing.
            const Construction::Rows before = s.c().rows;
            const int32_t pos = undo.UndoPos;
            std::string what;
            // 0 asks for an undo and 1 for a redo, the other six for a command. When there is
            // nothing to undo or redo, a command runs instead.
            const int choice = random.pick(8);
            if (choice == 0 && undo.UndoPos >= 1) {
                // An undo with unsaved changes first keeps the present rows as one more snapshot,
                // so that redo can return to them. The map has to record the same rows under that
                // number.
                if (undo.UnsavedChange)
                    snapshot[undo.UndoPos + 1] = s.c().rows;
                // Now and then the rows are read back from the table, as
                // after a restart that left the snapshots in the database.
                if (random.pick(2) == 0)
                    undo.forgetAbove(0);
                ASSERT_TRUE(s.session->Working_Undo());
                what = "undo";
                // Asked after the undo, for the position it arrived at. Rows still held in memory
                // must match exactly; those read back from the table get the tolerance.
                const bool kept = undo.remembered(undo.UndoPos) != nullptr;
                ASSERT_TRUE(sameRows(s.c().rows, snapshot.at(undo.UndoPos), kept ? 0 : 1e-6))
                    << seed << " step " << i << " undo\n" << difference(snapshot.at(undo.UndoPos), s.c().rows);
            } else if (choice == 1 && undo.UndoPos > 0 && undo.UndoPos < undo.UndoCount) {
                // Forgetting the remembered rows makes the redo read its snapshot table, so both
                // sources are exercised here too.
                if (random.pick(2) == 0)
                    undo.forgetAbove(0);
                ASSERT_TRUE(s.session->Working_Redo());
                what = "redo";
                const bool kept = undo.remembered(undo.UndoPos) != nullptr;
                ASSERT_TRUE(sameRows(s.c().rows, snapshot.at(undo.UndoPos), kept ? 0 : 1e-6))
                    << seed << " step " << i << " redo\n" << difference(snapshot.at(undo.UndoPos), s.c().rows);
            } else {
                s.geo.lines.clear();
                what = random.step();
                // A moved position means that a snapshot was taken. It holds the rows from before
                // the command, under the new number, and replaces an entry left by a dropped redo
                // step.
                if (undo.UndoPos != pos)
                    snapshot[undo.UndoPos] = before;
                // A command that took no snapshot changed nothing.
                if (undo.UndoPos == pos)
                    EXPECT_TRUE(s.c().rows == before) << what;
            }
            const QStringList problems = checkWorkingTable(s.c());
            ASSERT_TRUE(problems.isEmpty()) << seed << " step " << i << " " << what << "\n"
                                            << problems.join('\n').toStdString();
            ASSERT_TRUE(s.stored().rows == s.c().rows) << seed << " step " << i << " " << what;
            // A clean recalculation that leaves the rows as they are.
            Construction again = s.c();
            // Clears the log so that the failure message below shows only what the recalculation
            // reported. The recalculation works on a copy and leaves the session's rows alone.
            s.geo.lines.clear();
            ASSERT_TRUE(vx::geometry::Calc_From(again, false, s.geo.ctx)) << seed << " step " << i << " " << what
                                                                         << "\n" << s.log().toStdString();
            // Calculating finished rows again must give the same numbers exactly; a difference
            // means the step left a row not fully calculated.
            ASSERT_TRUE(again.rows == s.c().rows) << seed << " step " << i << " " << what;
        }
    }
}

}  // namespace
