#include "geometry/recalculation.h"

#include "geometry/cut_dimensions.h"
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
        return ctx.totals.valid;
    }
    auto fail = [&ctx](const QString& description) {
        ctx.log.error(QStringLiteral("Error Calc_From: ") + QStringLiteral(" - ") + description);
        ctx.totals.valid = false;  // the totals no longer describe the construction
        return false;
    };
    // The first row with an id from 1 to IdCounter + 1.
    auto it = c.rows.lower_bound(1);
    if (it == c.rows.end() || int64_t(it->first) > int64_t(c.IdCounter) + 1)
        return fail(QStringLiteral("No current record"));
    // The called procedures report their own failures; anything else that
    // escapes them ends the walk, and the totals are not summed.
    const int failedBefore = ctx.FailedSteps;
    try {
        while (it != c.rows.end()) {
            const int32_t i = it->first;
            const Element& e = it->second;
            // A record with a Null coordinate or size is not computed from 0:
            // it stays invalid, and so do the totals. A frame's step takes
            // its inner cell with it.
            const Element* inner = e.Typ == model::TypFrame ? c.find(i + 1) : nullptr;
            for (const Element* x : {&e, inner}) {
                if (x && !x->nullNumbers.isEmpty()) {
                    ctx.log.error(QStringLiteral("Error Calc_From: ") + QStringLiteral(" - ") +
                                  nullNumbersText(*x));
                    ++ctx.FailedSteps;
                }
            }
            if (!e.nullNumbers.isEmpty() || (inner && !inner->nullNumbers.isEmpty())) {
                it = c.rows.upper_bound(inner ? i + 1 : i);
                continue;
            }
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
    } catch (const std::exception& ex) {
        return fail(QString::fromStdString(ex.what()));
    }
    Calc_m2(c, ctx);
    // A row that kept its old values after a failed step would reach the
    // totals: they are summed (and the rows marked) but not valid.
    if (ctx.FailedSteps != failedBefore) {
        ctx.totals.valid = false;
        return false;
    }
    // Totals that could not be summed (logged by Calc_m2) leave nothing valid
    // for a price or a document.
    return ctx.totals.valid;
}

}  // namespace vx::geometry
