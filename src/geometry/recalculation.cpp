#include "geometry/recalculation.h"

#include "geometry/element_geometry.h"
#include "geometry/frame_geometry.h"
#include "geometry/module_totals.h"

namespace vx::geometry {

using model::Construction;
using model::Element;

bool Calc_From(Construction& c, bool quiet, GeometryContext& ctx)
{
    if (c.rows.empty()) {
        Calc_m2(c, ctx);
        return true;
    }
    // The first row with an id from 1 to IdCounter + 1.
    auto it = c.rows.lower_bound(1);
    if (it == c.rows.end() || int64_t(it->first) > int64_t(c.IdCounter) + 1) {
        ctx.log.error(QStringLiteral("Error Calc_From: ") + QStringLiteral(" - ") +
                      QStringLiteral("No current record"));
        ctx.totals.valid = false;  // the totals no longer describe the construction
        return false;
    }
    while (it != c.rows.end()) {
        const int32_t i = it->first;
        const Element& e = it->second;
        switch (e.Typ) {
        case model::TypFrame: {
            ctx.ExtRecs.clear();
            int32_t n = 0;
            if (e.subtyp == model::SubFrame && !e.exNodes.isEmpty())
                n = GetExtentionCorrections(e.exNodes, i, ctx);
            if (!ctx.ExtRecs.isEmpty()) {
                for (int32_t k = 0; k <= n; ++k)
                    Calc_Frame(c, i, int16_t(k), ctx);
            } else {
                Calc_Frame(c, i, 0, ctx);
            }
            // The inner cell was computed with its frame: step over it.
            it = c.rows.upper_bound(i);
            if (it != c.rows.end())
                ++it;
            continue;
        }
        case model::TypBeam:
            Calc_beam(c, i, ctx);
            break;
        case model::TypCell:
            Calc_Cell(c, i, quiet, ctx);
            break;
        default:
            break;
        }
        it = c.rows.upper_bound(i);
    }
    Calc_m2(c, ctx);
    return true;
}

}  // namespace vx::geometry
