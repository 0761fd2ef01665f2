#pragma once
// The geometry the editing commands call, over one GeometryContext: the
// module's shape is taken from the state being edited before each call.

#include "geometry/geometry_context.h"
#include "model/edit_context.h"

namespace vx::geometry {

class ContextEditGeometry : public model::EditGeometry {
public:
    explicit ContextEditGeometry(GeometryContext& ctx) : m_ctx(ctx) {}

    void Calc_From(model::EditState& s) override;
    void Calc_Cell(model::EditState& s, int32_t id, bool quiet) override;
    void Calc_beam(model::EditState& s, int32_t id) override;
    void Calc_Frame(model::EditState& s, int32_t id) override;
    double findBeamProfile(const QString& code) override;
    double beamSlotDimIn() const override;
    void beginCommand() override;
    void rollbackCommand() override;

private:
    struct Kept {
        ModulTotals totals;
        ProfileRecs profileRecs;
        QList<ExtRec> ExtRecs;
        int FailedSteps = 0;
    };
    GeometryContext& m_ctx;
    Kept m_kept;
};

}  // namespace vx::geometry
