/*
 * Forwards the panel's add-on calls to a model::AddOnCommands built for the construction at hand,
 * supplying the selection, catalogue, log and settings that the AddOnAppliers interface does not
 * pass.
 */
#pragma once
// The options panel's add-on commands over the hardware code: kits, sills,
// nets and blinds on the selection the drawing window keeps.

#include "model/addon_commands.h"
#include "model/edit_context.h"
#include "standards/eval_panel.h"

namespace vx::standards {

class HardwareAddOns : public AddOnAppliers {
public:
    HardwareAddOns(const model::EditContext& ctx, model::AddOnCatalogue& catalogue, model::EngineLog& log,
                   const model::HardwareSettings& settings)
        : m_ctx(ctx), m_cat(catalogue), m_log(log), m_settings(settings) {}

    // Works on the one wing named by its id; unlike the other three methods it does not read the
    // selection.
    void Hardware_Apply(model::Construction& c, int32_t wingId) override
    {
        commands(c).Hardware_Apply(wingId);
    }
    void Sill_Add(model::Construction& c, const QString& code, double distance, int16_t position,
                  int32_t display) override
    {
        // display is reduced to 0 or 1 before narrowing: 2 becomes 1, and 65536, whose low 16 bits
        // are all zero, still counts as set.
        commands(c).Sill_Add(m_ctx.SelectedIds, code, distance, position, int16_t(display != 0));
    }
    void Blinds_Add(model::Construction& c, const QString& blindId, const QString& colour) override
    {
        commands(c).Blinds_Add(m_ctx.SelectedIds, blindId, colour);
    }
    void Mosquito_Add(model::Construction& c, const QString& screenId, const QString& colour) override
    {
        commands(c).Mosquito_Add(m_ctx.SelectedIds, screenId, colour);
    }

private:
    // A new object per call, because the construction changes from command to command; nothing is
    // kept between calls.
    model::AddOnCommands commands(model::Construction& c)
    {
        return model::AddOnCommands(c, m_cat, m_log, m_settings);
    }

    // All four are references, so their owners must outlive this object. SelectedIds is read at
    // each call and thus follows the current selection.
    const model::EditContext& m_ctx;
    model::AddOnCatalogue& m_cat;
    model::EngineLog& m_log;
    const model::HardwareSettings& m_settings;
};

}  // namespace vx::standards
