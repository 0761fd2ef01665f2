/*
 * Gives the tests two benches with the same recording fill: EditingSession sends commands through
 * a runner joined to a database, a session and undo snapshots, while EditorBench calls the editor
 * directly on a state in memory. Fill calls end up as texts in one list, in call order, so a test
 * can compare their order as well as their arguments. The fill writes nothing into the rows
 * itself, so what a test finds there comes from the commands. Both benches start with a module of
 * one root cell.
 */
#pragma once
// The editing commands over a real work database and the real geometry: a
// fill interface that records which fill ran for which row (and can be told
// to throw), and a session with its command runner.

#include "database/structure_source.h"
#include "geometry/edit_geometry.h"
#include "geometry/geometry_fixtures.h"
#include "geometry/working_session.h"
#include "model/command_runner.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "support/temp_program_folder.h"

#include <functional>
#include <memory>

namespace vx::test {

class RecordingFill : public model::StandardsFill {
public:
    QStringList calls;
    QString throwOn;   // a fill by this name throws
    QString beamCode;  // what Standart_beam_id and Prototip_beam_id answer
    // Called with each fill's record before it runs, to look at the row it gets.
    std::function<void(const model::Construction&, const QString&)> inspect;

    void Eval_frame(model::Construction& c, int32_t id, int16_t kind, int16_t mode) override
    {
        note(c, QStringLiteral("Eval_frame %1 %2 %3").arg(id).arg(kind).arg(mode));
    }
    void Eval_frame_p(model::Construction& c, int32_t id, int16_t kind, int16_t flag) override
    {
        note(c, QStringLiteral("Eval_frame_p %1 %2 %3").arg(id).arg(kind).arg(flag));
    }
    void Eval_Cell(model::Construction& c, int32_t id, int16_t mode) override
    {
        note(c, QStringLiteral("Eval_Cell %1 %2").arg(id).arg(mode));
    }
    void Eval_Cell_p(model::Construction& c, int32_t id, int16_t mode) override
    {
        note(c, QStringLiteral("Eval_Cell_p %1 %2").arg(id).arg(mode));
    }
    void Eval_beam(model::Construction& c, int32_t id, int16_t flag) override
    {
        note(c, QStringLiteral("Eval_beam %1 %2").arg(id).arg(flag));
    }
    void Eval_beam_p(model::Construction& c, int32_t id, int16_t flag) override
    {
        note(c, QStringLiteral("Eval_beam_p %1 %2").arg(id).arg(flag));
    }
    void Paint(model::Construction& c, int32_t id) override { note(c, QStringLiteral("Paint %1").arg(id)); }
    QString Standart_beam_id(int16_t kind) override
    {
        // No construction is passed in, so this cannot go through note(): inspect does not run and
        // throwOn has no effect.
        calls.append(QStringLiteral("Standart_beam_id %1").arg(kind));
        return beamCode;
    }
    QString Prototip_beam_id() override
    {
        calls.append(QStringLiteral("Prototip_beam_id"));
        return beamCode;
    }
    void Hardware_Apply(model::Construction& c, int32_t id) override
    {
        note(c, QStringLiteral("Hardware_Apply %1").arg(id));
    }
    void ClearMosquBrother(model::Construction& c, const QString& id, int16_t index) override
    {
        note(c, QStringLiteral("ClearMosquBrother %1 %2").arg(id).arg(index));
    }
    void InitTreeViewAddElem(const model::Construction& c) override
    {
        note(c, QStringLiteral("InitTreeViewAddElem"));
    }

private:
    void note(const model::Construction& c, const QString& call)
    {
        calls.append(call);
        if (inspect)
            inspect(c, call);
        // The blank ends the name: with throwOn set to Eval_frame, the call Eval_frame 2 1 0
        // throws and Eval_frame_p 2 0 0 does not.
        if (!throwOn.isEmpty() && call.startsWith(throwOn + u' '))
            throw std::runtime_error("fill failed");
    }
};

// A module in a work database with everything a command needs.
struct EditingSession {
    // Declared before the database that lies in it: members are destroyed in reverse order, so the
    // folder outlives the open database.
    TempProgramFolder folder;
    std::unique_ptr<db::Database> db;
    GeometryFixture geo;
    model::EditContext ctx;
    RecordingFill fill;
    // Last brother group number given out: 0 at the start, 1 after the first group, and still 0
    // after a group that was refused.
    int16_t Braders_index = 0;
    std::unique_ptr<geometry::ContextEditGeometry> editGeometry;
    std::unique_ptr<geometry::WorkingSession> session;
    std::unique_ptr<model::CommandRunner> runner;
    int redraws = 0;

    EditingSession(int32_t width, int32_t height, const QString& glass = QStringLiteral("G4"))
        : geo(width, height)
    {
        // The order is fixed: the session is built on *db, and the runner on *db, the session's
        // construction and snapshots and *editGeometry, so the pointers must be set before they
        // are dereferenced.
        db = db::Database::create(folder.filePath(QStringLiteral("Zova2017.mdb")));
        db->createTable(*database::builtInStructure(database::DbKind::Work)
                             .table(QStringLiteral("Working_table")));
        ctx.DBCombo_Glazing = glass;
        editGeometry = std::make_unique<geometry::ContextEditGeometry>(geo.ctx);
        session = std::make_unique<geometry::WorkingSession>(*db, geo.ctx);
        runner = std::make_unique<model::CommandRunner>(*db, session->construction(), geo.ctx.module,
                                                        Braders_index, session->snapshots(), ctx, fill,
                                                        *editGeometry, geo.ctx.log);
        runner->setRedraw([this] { ++redraws; });
        session->setRedraw([this] { ++redraws; });
        // Leaves the root cell, Id 1, as the one row and IdCounter at 2, so the first element a
        // test adds is number 2.
        c().newModule(width, height, glass);
        session->recalculate();
    }
    model::Construction& c() { return session->construction(); }
    // Loads the rows into a fresh construction, so comparing them with c() shows whether a command
    // reached the database.
    model::Construction stored()
    {
        model::Construction s;
        model::loadWorkingTable(*db, s);
        return s;
    }
    int snapshotTables() const
    {
        int n = 0;
        // The main table has the prefix too when case is ignored; without the second test the
        // count would be one too high.
        for (const QString& t : db->tableNames())
            if (t.startsWith(QStringLiteral("Working_Table"), Qt::CaseInsensitive) &&
                t.compare(QStringLiteral("Working_table"), Qt::CaseInsensitive) != 0)
                ++n;
        return n;
    }
    QString log() const { return geo.texts().join(u'\n'); }
};

// The editor alone over a construction, for the worked examples that start
// from a given IdCounter.
struct EditorBench {
    GeometryFixture geo;
    model::EditContext ctx;
    RecordingFill fill;
    model::EditState state;
    // This and the editor are built from members declared above them, and members are built in
    // order of declaration, so they have to stay last.
    geometry::ContextEditGeometry editGeometry{geo.ctx};
    model::ConstructionEditor editor{state, ctx, fill, editGeometry, geo.ctx.log};

    EditorBench(int32_t width, int32_t height) : geo(width, height)
    {
        state.shape = geo.ctx.module;
        state.c.newModule(width, height, {});
        ctx.DBCombo_Glazing = QStringLiteral("G4");
    }
    model::Construction& c() { return state.c; }
};

}  // namespace vx::test
