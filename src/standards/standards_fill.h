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
#include <vector>

namespace vx::model {
class CommandRunner;
}

namespace vx::standards {

// What the options panel holds that the appliers read besides the
// editing context (the chosen standard, glass pack and the mode are there).
struct PanelChoice {
    QString ComTypeColor;  // colour type
    QString Color_Descr;   // colour
    QString Kit_Group_DBCombo;  // kit group shown beside the standard
    int32_t ProtoOfferId = 0;   // the prototype module: offer and module numbers
    int32_t ProtoModulId = 0;
};

// The rows of a module as last saved in the offers database (table main),
// ascending Id; empty when there is no such module. A failing read throws.
class PrototypeRows {
public:
    virtual ~PrototypeRows() = default;
    virtual std::vector<model::Element> rows(int32_t offerId, int32_t modulId) = 0;
};

class PrototypeRowsDb : public PrototypeRows {
public:
    explicit PrototypeRowsDb(db::Database& offersDb) : m_db(offersDb) {}
    std::vector<model::Element> rows(int32_t offerId, int32_t modulId) override;

private:
    db::Database& m_db;
};

// The profiles that found no variant in the chosen colour (" id," each),
// and whether an applier reports them at its end.
struct UncolouredProfiles {
    QString UncolouredProfileIds;
    bool UncolouredReport = true;
};

using StatusSetting = std::function<QVariant(const QString& key, const QVariant& def)>;
using LangText = std::function<QString(const QString& form, int id)>;

class StandardsApplier : public model::StandardsFill {
public:
    StandardsApplier(model::EditContext& ctx, PanelChoice& panel, StandardsCatalogue& catalogue,
                     StatusSetting setting, model::EngineLog& log, LangText langText = {})
        : m_ctx(ctx), m_panel(panel), m_colours(catalogue), m_setting(std::move(setting)), m_log(log),
          m_langText(std::move(langText)) {}

    // Frames and wings of one subtyp from the chosen standard; mode 0
    // replaces, any other adds. Returns the kit-wing list ("12,15,"): the
    // wings filled in mode 0 that take a hardware kit of their own.
    QString Eval_frame(model::Construction& c, int32_t id, int16_t kind, int16_t mode, bool SkipHardware);
    void Eval_frame(model::Construction& c, int32_t id, int16_t kind, int16_t mode) override
    {
        Eval_frame(c, id, kind, mode, false);
    }
    // Leaf cells of 50 by 50 or more; mode 2 also puts the chosen glass pack in.
    void Eval_Cell(model::Construction& c, int32_t id, int16_t mode) override;
    // Beams but the null beams.
    void Eval_beam(model::Construction& c, int32_t id, int16_t mode) override;
    // The beam profile the chosen standard gives a beam kind.
    QString Standart_beam_id(int16_t kind) override;
    // From the prototype module: the same kinds, its first row of each.
    // Mode 0 replaces, any other adds its accessories.
    void setPrototypeRows(PrototypeRows* rows) { m_proto = rows; }
    void Eval_frame_p(model::Construction& c, int32_t id, int16_t kind, int16_t mode) override;
    void Eval_Cell_p(model::Construction& c, int32_t id, int16_t mode) override;
    void Eval_beam_p(model::Construction& c, int32_t id, int16_t mode) override;
    QString Prototip_beam_id() override;

    // The machining operations of every frame and wing again from the
    // standard its StandardID names; cells, beams and frames of no known
    // corner relation keep theirs. Throws EditError ("Error LoadOperations - ...")
    // so that a command around it keeps nothing.
    void LoadOperations(model::Construction& c);

    // Does nothing; kept for callers of the panel.
    QString CheckOPerations() { return {}; }

    // Colour: the panel's colour into profile codes, sills and accessory
    // lines of the chosen rows, recorded as StandardColorID. A failure is
    // logged ("Error Paint - ...") and leaves every row as it was.
    void Paint(model::Construction& c, int32_t id) override;

    UncolouredProfiles uncoloured;
    // While set, the mode-0 appliers leave the colouring to the caller, which
    // colours the whole selection once after the last of them.
    bool deferColour = false;
    StandardsCatalogue& catalogue() { return m_colours; }

    // The colour suffix of the panel's choice: "(type/colour)", "(type)" or empty.
    static QString colourSuffix(const QString& type, const QString& colour);

protected:
    // After a mode-0 applier: colour the same rows, report what found no colour.
    void paintAndReport(model::Construction& c, int32_t id);
    QVariant setting(const char* key, const QVariant& def);
    QString standardColorId() const;

    model::EditContext& m_ctx;
    PanelChoice& m_panel;
    StandardsCatalogue& m_colours;
    StatusSetting m_setting;
    model::EngineLog& m_log;
    LangText m_langText;
    PrototypeRows* m_proto = nullptr;

private:
    std::vector<model::Element> prototype();
};

// Module > Load Operations: one command of the editing runner (one undo
// step; a failure keeps nothing).
bool LoadOperationsCommand(model::CommandRunner& runner, StandardsApplier& applier);

// Whether an ancestor of the element (followed through Master_Id, the
// element itself not tested) is a wing. False for an unknown id.
bool In_Wing(const model::Construction& c, int32_t id);

// A standard's two-part text (D2, D6): the parts before and after the
// first character 11 (the second up to a further one).
std::pair<QString, QString> splitAtVt(const QString& text);

// Whether a row is chosen by an applier's id: the row itself (id >= 1),
// the selection (0: "(id)" in SelectedIds) or every row (below 0).
bool chosen(const model::Element& e, int32_t id, const QString& selectedIds);

}  // namespace vx::standards
