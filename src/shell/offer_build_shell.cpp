#include "shell/offer_build_shell.h"

#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "drawing/drawing_session.h"
#include "drawing/tools_palette.h"
#include "geometry/working_session.h"
#include "model/command_runner.h"
#include "model/construction_editor.h"
#include "model/edit_context.h"
#include "offers/build/command_file.h"
#include "platform/db/database.h"
#include "shell/drawing_workbench.h"
#include "shell/main_commands.h"
#include "shell/options_panel_host.h"
#include "standards/Eval_obj_Form.h"
#include "standards/options_panel.h"

namespace vx::shell {

OfferBuildShell::OfferBuildShell(ShellContext ctx, DrawingWorkbench& bench, OptionsPanelHost& panel,
                                 ModuleStorageShell& storage, MainCommands& commands)
    : m_ctx(ctx), m_bench(bench), m_panel(panel), m_storage(storage), m_commands(commands)
{
}

db::Database* OfferBuildShell::offersDb() { return m_ctx.state.OffersDb.get(); }
db::Database* OfferBuildShell::workDb() { return m_ctx.state.WorkDb.get(); }
int32_t OfferBuildShell::currentOfferId() const { return m_ctx.state.CurOfferId; }
int32_t OfferBuildShell::currentModulId() const { return m_ctx.state.CurModulId; }

bool OfferBuildShell::openModuleChanged() const
{
    return m_ctx.state.CurOfferId > 0 && m_ctx.state.CurModulId > 0 && m_storage.unsaved();
}

bool OfferBuildShell::moduleLocked() const { return m_storage.locked(); }

bool OfferBuildShell::saveModule()
{
    m_storage.forgetLastSave();
    m_commands.mnu_Modul_Save_Click();
    return m_storage.lastSaveStored();
}

bool OfferBuildShell::openModule(int32_t offerId, int32_t modulId)
{
    // The run puts the user's module back at its end, with its recovery copy.
    return m_storage.openModule(offerId, modulId, false, false);
}

void OfferBuildShell::keepUserModule()
{
    m_kept = m_storage.keepModule();
    standards::OptionsPanelModel& m = m_panel.model();
    m_keptChoices = {m_panel.modeTab(), m.edit().DBCombo_Standart, m.edit().DBCombo_Glazing, m.choice().ComTypeColor,
                     m.choice().Color_Descr};
}

void OfferBuildShell::putBackUserModule()
{
    m_storage.putBackModule(m_kept);
    m_kept = {};
    // The panel as the user left it, so that what is drawn next is not built
    // with the copy's last replacements.
    setModeTab(m_keptChoices.tab);
    setStandard(m_keptChoices.standard);
    setGlazing(m_keptChoices.glazing);
    setColourType(m_keptChoices.colourType);
    setColour(m_keptChoices.colour);
    if (standards::Eval_obj_Form* w = m_panel.window())
        w->showModel();
}

void OfferBuildShell::newOffer(int32_t offerId, const QString& client, const QString& comment)
{
    // The offer's record is made with the module (module storage makes the
    // record of an offer it does not hold); its client and comment follow.
    // Until then the open module keeps its numbers.
    m_offer = offerId;
    m_newOffer = true;
    m_client = client;
    m_comment = comment;
}

bool OfferBuildShell::newModule(const offers::ModuleKeys& keys)
{
    if (keys.ModulCount < 1 || keys.ModulCount > std::numeric_limits<int16_t>::max())
        return false;
    // A new offer's client and comment go into the module's first recovery
    // copy, stored with its rows.
    const auto offerTexts = [this] {
        if (!m_newOffer)
            return;
        m_ctx.state.OfferRec.Client_name = m_client;
        m_ctx.state.OfferRec.comment = m_comment;
    };
    const int32_t offer = m_newOffer ? m_offer : m_ctx.state.CurOfferId;
    const bool made = m_bench.createModule(offer, keys.ModulNo, keys.ModulWidth, keys.ModulHeight,
                                           int16_t(keys.ModulCount), offerTexts);
    // The import stops at a module not made; the next one names its offer again.
    m_newOffer = false;
    return made;
}

void OfferBuildShell::setTool(int toolCode)
{
    if (drawing::DrawingSession* s = m_bench.session())
        s->form().tools.CurTool = toolCode;
}

void OfferBuildShell::setPaletteField(const QString& name, const QString& text)
{
    drawing::ToolsPaletteModel* p = m_bench.paletteModel();
    if (!p)
        return;
    for (int box = 0; box < drawing::kPaletteBoxCount; ++box)
        if (drawing::paletteBoxName(box).compare(name, Qt::CaseInsensitive) == 0)
            p->box(box) = text;
}

void OfferBuildShell::setOpeningItem(int item)
{
    if (drawing::ToolsPaletteModel* p = m_bench.paletteModel())
        p->ImageCombo1_Click(item);
}

void OfferBuildShell::setKit(const QString& kitName)
{
    if (drawing::DrawingSession* s = m_bench.session())
        s->form().tools.kitName = kitName;
}

bool OfferBuildShell::kitExists(const QString& kitName)
{
    db::Database* cat = m_ctx.state.CatalogDb.get();
    return cat && cat->scalar(QStringLiteral("SELECT COUNT(*) FROM Kits WHERE Kit_name = ?"), {kitName}).toInt() > 0;
}

bool OfferBuildShell::mouseUp(int button, double x, double y)
{
    drawing::DrawingSession* s = m_bench.session();
    if (!s)
        return false;
    const model::CommandRunner& runner = s->runner();
    const int64_t ran = runner.commands(), failed = runner.failures();
    const double scale = s->state().DrawScale;
    s->form().Form_MouseUp(button, 0, x * scale, y * scale);
    if (button == 1) {
        // The command files select to glaze: the click acted when it took a cell.
        const QString& ids = s->state().SelectedIds;
        for (const auto& [id, row] : s->construction().rows)
            if (row.subtyp == model::SubCellPlain && model::isSelected(ids, id))
                return true;
        return false;
    }
    return runner.commands() != ran && runner.failures() == failed;
}

void OfferBuildShell::setModeTab(int tab)
{
    if (m_panel.modeTab() != tab)
        m_panel.setModeTab(tab);
}
// A choice the panel already shows is not made again: each change stores
// the panel's settings, and a run sets the same choice module after module.
void OfferBuildShell::setStandard(const QString& name)
{
    standards::OptionsPanelModel& m = m_panel.model();
    if (m.edit().DBCombo_Standart != name || m_panel.modeTab() != 0)
        m.DBCombo_Standart_Change(name);
}

void OfferBuildShell::setGlazing(const QString& glassPack)
{
    standards::OptionsPanelModel& m = m_panel.model();
    if (m.edit().DBCombo_Glazing != glassPack)
        m.DBCombo_Glazing_Change(glassPack);
}

void OfferBuildShell::setColourType(const QString& type)
{
    standards::OptionsPanelModel& m = m_panel.model();
    if (m.choice().ComTypeColor != type || (type.isEmpty() && !m.choice().Color_Descr.isEmpty()))
        m.ComTypeColor_Change(type);
}

void OfferBuildShell::setColour(const QString& colour)
{
    standards::OptionsPanelModel& m = m_panel.model();
    if (m.choice().Color_Descr != colour)
        m.Color_Descr_Change(colour);
}

void OfferBuildShell::setSelection(const QString& selectedIds)
{
    if (drawing::DrawingSession* s = m_bench.session())
        s->form().setSelectedIds(selectedIds);
}

bool OfferBuildShell::All_Command_Click_Hard() { return m_panel.All_Command_Click_Hard(false); }
bool OfferBuildShell::Command_glazing_Click() { return m_panel.Command_glazing_Click(); }
void OfferBuildShell::setCopyRunning(bool running)
{
    if (running == m_copyRunning)
        return;
    m_copyRunning = running;
    m_panel.setSaveAsRunning(running);
    if (drawing::DrawingSession* s = m_bench.session())
        s->setUnattended(running);
    // Every module save writes the last offer and module: one write at the end.
    if (running)
        m_ctx.settings.deferWrites();
    else
        m_ctx.settings.writeDeferred();
}

bool OfferBuildShell::Hardware_Add_Wings(const QList<int32_t>& elementIds, const QString& kitText)
{
    drawing::DrawingSession* s = m_bench.session();
    if (!s || !m_bench.addOnCommands)
        return false;
    return s->runner().run(QStringLiteral("Hardware_Add_Wings"), [&](model::ConstructionEditor& ed) {
        std::optional<model::AddOnCommands> kits = m_bench.addOnCommands(ed.construction());
        if (!kits)
            throw model::EditError(QStringLiteral("Error Hardware_Add_Wings - no catalogue"));
        for (int32_t id : elementIds)
            kits->Hardware_Add_Wings(id, kitText);
    });
}

const model::Construction& OfferBuildShell::construction()
{
    drawing::DrawingSession* s = m_bench.session();
    return s ? s->construction() : m_none;
}

bool OfferBuildShell::edit(const QString& name, const std::function<void(model::Construction&)>& change)
{
    drawing::DrawingSession* s = m_bench.session();
    if (!s)
        return false;
    return s->runner().run(name, [&](model::ConstructionEditor& ed) { change(ed.construction()); });
}

}  // namespace vx::shell
