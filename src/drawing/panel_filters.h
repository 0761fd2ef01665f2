#pragma once
// What the options panel shows after every mouse release: the hardware kit
// filter by the wing group selected, which add buttons can be used for the
// selection, and the repair of blinds whose cells are no longer plain cells.
// The panel's state lives in a model that the panel's window shows.

#include "drawing/draw_form_model.h"
#include "model/working_table.h"

#include <QString>

namespace vx::drawing {

struct EvalPanelFilters {
    int16_t HardwareFilter = 0;   // wing count the kit list must match; 0 none
    int16_t EvalPanelState = 0;   // sill direction 1 to 4 shown on Sill_Direction
    bool CommandAdd_Hardware = false;
    bool CommandAddSill = false;
    bool CommandAddBlinds = false;
    bool CommandAddRollScr = false;
    bool Sill_Direction = false;
    QString ComboSill;            // the sill chosen in the panel
    bool operator==(const EvalPanelFilters&) const = default;
};

// The index of a frame's last sill as two digits; "-1" when it has none.
QString lastSillIndex(const QString& exNodes);

void SetHardwareFlilter(const model::Construction& c, LastSelInfo& info, EvalPanelFilters& panel);
void SetEvalObjFlilter(const model::Construction& c, const QString& selectedIds, EvalPanelFilters& panel);
// Empties the blind keys of every cell of a blind that covers a cell that is
// no longer a plain cell. Returns whether a row changed.
bool CheckBlinds(model::Construction& c);

}  // namespace vx::drawing
