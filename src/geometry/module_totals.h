#pragma once
// The measured totals of the open module (counts, lengths, areas) and its
// heat transmission value, from one pass over the construction.

#include "geometry/geometry_context.h"
#include "model/working_table.h"

namespace vx::model {
struct ModuleRecord;
}

namespace vx::geometry {

// Calc_m2: the totals of the construction; also writes InWing into the
// Variables of beams with a profile and of glazing cells. A pass that fails
// is logged ("Error Calc_m2:  - ...") and returns an invalid, zeroed record.
ModulTotals Calc_m2(model::Construction& c, const ThermalHandValues& hand, GeometryContext& ctx);
// The same with the context's hand values, leaving the result in ctx.totals.
void Calc_m2(model::Construction& c, GeometryContext& ctx);

// Puts the totals into the module record, where a save stores them and the
// offer window, the price workbooks and the reports read them. Totals that
// are not valid go in as zeros, never as an earlier pass's values.
void storeTotals(const ModulTotals& totals, model::ModuleRecord& record);
// The hand heat coefficients and their switches that the record holds.
ThermalHandValues thermalHandOf(const model::ModuleRecord& record);

// IsExtendedOpen: whether an element above this one on its path is a wing.
bool IsExtendedOpen(const model::Construction& c, int32_t id, const QString& path);

}  // namespace vx::geometry
