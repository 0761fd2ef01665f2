#pragma once
// The standards application: fills frames, wings, cells and beams from the
// chosen standard (the tagged rules of table Standart) or from a prototype
// module, and colours elements with the panel's colour. It works on the
// construction handed in and never snapshots, recalculates or redraws:
// the editing command around it does.

#include "model/edit_context.h"
#include "standards/colour_rules.h"

#include <QVariant>
#include <functional>

namespace vx::standards {

// What the options panel holds that the appliers read besides the
// editing context (the chosen standard, glass pack and the mode are there).
struct PanelChoice {
    QString ComTypeColor;  // colour type
    QString Color_Descr;   // colour
    QString Prototype;     // chosen prototype module: "offer;module"
};

// The profiles that found no variant in the chosen colour (" id," each),
// and whether an applier reports them at its end.
struct UncolouredProfiles {
    QString UncolouredProfileIds;
    bool UncolouredReport = true;
};

using StatusSetting = std::function<QVariant(const QString& key, const QVariant& def)>;

class StandardsApplier : public model::StandardsFill {
public:
    StandardsApplier(model::EditContext& ctx, PanelChoice& panel, ColourCatalogue& colours,
                     StatusSetting setting, model::EngineLog& log)
        : m_ctx(ctx), m_panel(panel), m_colours(colours), m_setting(std::move(setting)), m_log(log) {}

    // Colour: the panel's colour into profile codes, sills and accessory
    // lines of the chosen rows, recorded as StandardColorID.
    void Paint(model::Construction& c, int32_t id) override;

    UncolouredProfiles uncoloured;

    // The colour suffix of the panel's choice: "(type/colour)", "(type)" or empty.
    static QString colourSuffix(const QString& type, const QString& colour);

protected:
    model::EditContext& m_ctx;
    PanelChoice& m_panel;
    ColourCatalogue& m_colours;
    StatusSetting m_setting;
    model::EngineLog& m_log;
};

// Whether a row is chosen by an applier's id: the row itself (id >= 1),
// the selection (0: "(id)" in SelectedIds) or every row (below 0).
bool chosen(const model::Element& e, int32_t id, const QString& selectedIds);

}  // namespace vx::standards
