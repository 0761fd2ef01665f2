/*
 * Joins the element options panel and the module information window to the drawing. The panel's
 * model holds the choices, and the drawing session carries out the edits. The constructor hangs
 * callbacks on the model and the workbench; a session that opens brings the command object, the
 * add-on routines and the drawing form's callbacks. A panel command first copies the boxes over,
 * then runs and shows the panel again, while releases and redraws of the drawing flow back into
 * the buttons, the add-on list and the information text. During an offer copy the showing is held
 * back until the run ends.
 */
#include "shell/options_panel_host.h"

#include "standards/standards_fill.h"

#include "common/language_texts.h"
#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "drawing/drawing_catalogue.h"
#include "drawing/drawing_session.h"
#include "drawing/tools_palette.h"
#include "geometry/message_log_sink.h"
#include "model/addon_catalogue.h"
#include "model/addon_commands.h"
#include "model/command_runner.h"
#include "model/construction_editor.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_fit.h"
#include "shell/drawing_workbench.h"
#include "standards/Eval_obj_Form.h"
#include "standards/InfoForm.h"
#include "standards/eval_panel.h"
#include "standards/hardware_addons.h"
#include "standards/module_info.h"
#include "standards/options_panel.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <QSize>
#include <QSet>

namespace vx::shell {

namespace {

// The standards' fill of the drawing, with the hardware steps the editing
// calls on new and changed wings: a new wing group's kit fitted, a net range
// cleared, the add-on list rebuilt after a deletion.
class PanelFill : public standards::StandardsApplier {
public:
    using StandardsApplier::StandardsApplier;
    // Gives the hardware routines over the construction being edited, or nothing while there is no
    // add-on catalogue. The overrides below then leave the construction as it is.
    std::function<std::optional<model::AddOnCommands>(model::Construction&)> hardware;
    std::function<void(const model::Construction&)> addOnList;

    void Hardware_Apply(model::Construction& c, int32_t wingId) override
    {
        if (auto h = hardware ? hardware(c) : std::nullopt)
            h->Hardware_Apply(wingId);
    }
    void ClearMosquBrother(model::Construction& c, const QString& wingId, int16_t index) override
    {
        bool ok = false;
        const int32_t id = wingId.trimmed().toInt(&ok);
        // The condition reads as (ok and hardware) before the question mark, so an id that is not
        // a number never reaches the routines.
        if (auto h = ok && hardware ? hardware(c) : std::nullopt)
            h->ClearMosquBrother(id, index);
    }
    void InitTreeViewAddElem(const model::Construction& c) override
    {
        if (addOnList)
            addOnList(c);
    }
};

}  // namespace

// The order of the members matters: addOns is built over addOnCatalogue, log and hardware, and
// commands over addOns. Destruction runs in reverse, so commands goes first and what it refers to
// goes after it.
struct OptionsPanelHost::Impl {
    ShellContext ctx;
    DrawingWorkbench& bench;
    OptionsPanelServices services;
    model::EngineLog log;
    std::unique_ptr<drawing::DrawingCatalogueDb> colours;
    std::unique_ptr<standards::OptionsPanelModel> model;
    // Made with the drawing session (the applier is the session's).
    std::unique_ptr<standards::StandardsCatalogueDb> catalogue;
    std::unique_ptr<standards::PrototypeRowsDb> prototypes;
    // Not owned: the applier belongs to whoever called the fill factory set in the constructor. It
    // is null until that factory has run with a catalogue open.
    standards::StandardsApplier* applier = nullptr;
    standards::NoAddOns noAddOns;
    // The kits, sills, nets and blinds of the panel's buttons, over the catalogue.
    std::unique_ptr<model::AddOnCatalogueDb> addOnCatalogue;
    // One settings object shared by the add-on routines made here. syncHardware refreshes it, and
    // its SaveAsRunning flag also holds back show().
    model::HardwareSettings hardware;
    std::unique_ptr<standards::HardwareAddOns> addOns;
    std::unique_ptr<standards::EvalPanelModel> commands;
    // Not owned. It is null until the workbench reports its first session, so the callbacks test
    // it.
    drawing::DrawingSession* session = nullptr;
    // Placed where the design places them, waiting for the work area's size.
    bool panelUnplaced = false;
    bool infoUnplaced = false;

    Impl(ShellContext c, DrawingWorkbench& b, OptionsPanelServices s)
        : ctx(c), bench(b), services(std::move(s)), log(geometry::messageLogSink(c.log))
    {
    }

    QString lang(const char* form, int n) const { return common::LangText(ctx.state, QString::fromLatin1(form), n); }

    // Looked up at each use instead of being stored, because the user can close the window. The
    // answer is null when it is not open.
    standards::Eval_obj_Form* window() const
    {
        return services.childWindow
                   ? dynamic_cast<standards::Eval_obj_Form*>(services.childWindow(QStringLiteral("Eval_obj_Form")))
                   : nullptr;
    }
    standards::InfoForm* info() const
    {
        return services.childWindow ? dynamic_cast<standards::InfoForm*>(services.childWindow(QStringLiteral("InfoForm")))
                                    : nullptr;
    }
    void show()
    {
        // An offer copy changes the panel module after module with nobody
        // looking: the window shows the last state once the run ends.
        if (hardware.SaveAsRunning) {
            showPending = true;
            return;
        }
        if (standards::Eval_obj_Form* w = window())
            w->showModel();
    }
    // Remembers that a show was held back during a copy; setSaveAsRunning makes up for it with a
    // single show.
    bool showPending = false;

    void applyTools(const standards::ToolsChange& t)
    {
        if (!t.change)
            return;
        drawing::ToolsPaletteModel* p = bench.paletteModel();
        if (!p)
            return;
        // Back to the selection tool first, so that a tool about to be switched off is not left
        // chosen. refillList relies on knowing this and picks the earlier tool again afterwards.
        p->Obj_Option_Click(drawing::SELECT);
        for (int code : standards::elementToolCodes())
            p->setEnabled(code, t.enabled.contains(code));
        if (p->changed)
            p->changed();
    }

    // What the commands read of the panel's boxes.
    void toCommands()
    {
        // The commands work on their own copies of the boxes. A command started without this step
        // would use the choices of the one before it.
        standards::EvalPanelModel* c = commands.get();
        standards::OptionsPanelModel& m = *model;
        c->StdAllComment = m.StdAllComment;
        c->ComboSill = m.ComboSill;
        c->ComboBlinds = m.ComboBlinds;
        c->ComboMosquito = m.ComboMosquito;
        c->BlindsColors = m.BlindsColors;
        c->MosquitosColors = m.MosquitosColors;
        c->EvalPanelState = m.EvalPanelState;
        c->sills = m.sills;
        syncHardware();
    }

    // Offer, module, colour and the kit flag can change between two calls, so the settings are
    // refreshed before the routines are used, not once at the start.
    void syncHardware()
    {
        hardware.Hardware_Color = model->Hardware_Color;
        hardware.CurOfferId = ctx.state.CurOfferId;
        hardware.CurModulId = ctx.state.CurModulId;
        hardware.AutoChangeHardwareFlag = ctx.state.AutoChangeHardwareFlag;
    }

    // Ties the panel to the drawing session just opened. The model gets the session's edit context
    // first, then the add-on routines are made, then the commands that need them, and last the
    // callbacks of the drawing form.
    void sessionOpened(drawing::DrawingSession& s)
    {
        session = &s;
        model->attach(s.edit());
        // currentKit may lie outside the list, for example when no row is chosen; the drawing's
        // kit tool then gets an empty name.
        s.form().tools.kitName = model->currentKit >= 0 && model->currentKit < int(model->kits.size())
                                     ? model->kits[size_t(model->currentKit)].Kit_Name
                                     : QString();
        common::ProgramState* st = &ctx.state;
        // The add-on catalogue needs the catalogue database. With no add-on routines made, the
        // commands below are built over noAddOns instead.
        if (ctx.state.CatalogDb) {
            addOnCatalogue = std::make_unique<model::AddOnCatalogueDb>(*ctx.state.CatalogDb);
            hardware.langText = [st](const QString& form, int id) { return common::LangText(*st, form, id); };
            addOns = std::make_unique<standards::HardwareAddOns>(s.edit(), *addOnCatalogue, log, hardware);
        }
        // The commands need the standards applier. As long as they have not been made, run() does
        // nothing.
        if (applier) {
            standards::AddOnAppliers& appliers = addOns ? static_cast<standards::AddOnAppliers&>(*addOns)
                                                        : static_cast<standards::AddOnAppliers&>(noAddOns);
            commands = std::make_unique<standards::EvalPanelModel>(
                s.edit(), model->choice(), *applier, s.runner(), log, appliers,
                [st](const QString& form, int id) { return common::LangText(*st, form, id); });
            standards::EvalPanelHooks& h = commands->hooks;
            h.moduleOpen = [st] { return st->CurOfferId > 0 && st->CurModulId > 0; };
            h.setCurAction = [st](const QString& a) { st->CurAction = a; };
            common::MessageLog* messages = &ctx.log;
            h.logEvent = [messages](const QString& text) { messages->LogEvent(text); };
            h.showMessage = [messages](const QString& text) { messages->MsgBoxOrLog(text, ui::vbOKOnly); };
            h.rebuildAddOnTree = [this] { rebuildAddOns(); };
            h.fillMosquitoColors = [this](const QString& id) { model->Fill_Mosquito_Colors(id); };
            h.redrawSelected = [this] {
                if (session)
                    session->redrawSelected();
            };
        }
        // The drawing window's kit tool and the kit follow-up of an opening
        // (the command files' kits reach wings through them): each kit
        // write is one editing command.
        drawing::DrawFormHooks& fh = s.form().hooks;
        fh.Hardware_Add_Wings = [this](int32_t frameId, const QString& kit) {
            if (!session || !addOnCatalogue)
                return;
            // Run as a command of the session, with the routines built over the editor's
            // construction and not over the session's own.
            session->runner().run(QStringLiteral("Hardware_Add_Wings"), [&](model::ConstructionEditor& ed) {
                syncHardware();
                model::AddOnCommands(ed.construction(), *addOnCatalogue, log, hardware).Hardware_Add_Wings(frameId, kit);
            });
        };
        // SelectFromTreeViewAddElemNode: the add-ons of the element clicked in bold.
        fh.markAddOnNode = [this](int32_t id) {
            model->SelectFromTreeViewAddElemNode(id);
            show();
        };
        fh.Hardware_GetOpening = [this](int32_t frameId) -> std::pair<QString, QString> {
            if (!session || !addOnCatalogue)
                return {};
            syncHardware();
            // Asked directly of the session's construction, outside the runner, since the caller
            // wants an answer and not an editing step.
            const model::Group_Opening g =
                model::AddOnCommands(session->construction(), *addOnCatalogue, log, hardware).Hardware_GetOpening(frameId);
            return {g.Opening_List, g.First_Kit_Text};
        };
        fh.Hardware_Add = [this](const QString& kit, const QString& opening) -> QString {
            if (!session || !addOnCatalogue)
                return {};
            syncHardware();
            return model::AddOnCommands(session->construction(), *addOnCatalogue, log, hardware).Hardware_Add(kit, opening);
        };
        // A cell under a blind picked in the blinds layer: the blind's keys.
        fh.GetBlindsType = [this](const QString& cellId) -> std::array<QString, 3> {
            // An id that is not a number gives three empty texts, the same as a missing session or
            // catalogue.
            bool ok = false;
            const int32_t id = cellId.trimmed().toInt(&ok);
            if (!session || !addOnCatalogue || !ok)
                return {};
            syncHardware();
            const model::BlindRecord b =
                model::AddOnCommands(session->construction(), *addOnCatalogue, log, hardware).GetBlindsType(id);
            return {b.Id, b.SelStr, b.CrC};
        };
        // After every release: the add buttons, the sill direction and the kit list follow the selection.
        auto before = s.form().hooks.afterRelease;
        // The handler that was there before is kept and runs first, so this one adds to it and
        // does not replace it.
        s.form().hooks.afterRelease = [this, before] {
            if (before)
                before();
            afterRelease();
        };
        s.filtersChanged = [this] { afterRelease(); };
        // Runs after each redraw of the drawing. The earlier handler is captured by value, because
        // s.redrawn itself is being overwritten here.
        s.redrawn = [this, previous = s.redrawn] {
            if (previous)
                previous();
            refreshInfo();
            followAddOns();
            followPickedWing();
        };
    }

    // Copies the filters the drawing worked out for its selection into the panel's buttons.
    // Whatever sets such a button elsewhere has to set the filter too, or the next release undoes
    // it.
    void afterRelease()
    {
        if (!session)
            return;
        const drawing::EvalPanelFilters& f = session->panelFilters();
        standards::OptionsPanelModel& m = *model;
        m.CommandAddSillEnabled = f.CommandAddSill;
        m.CommandAddBlindsEnabled = f.CommandAddBlinds;
        m.CommandAddRollScrEnabled = f.CommandAddRollScr;
        m.Sill_DirectionEnabled = f.Sill_Direction;
        m.CommandAdd_HardwareEnabled = f.CommandAdd_Hardware;
        // Other values leave the panel's state alone: a 0 keeps a state of 3 as it was.
        if (f.EvalPanelState >= 1 && f.EvalPanelState <= 4)
            m.EvalPanelState = f.EvalPanelState;
        // The kit list is selected anew on a change of filter, not after each release.
        if (m.HardwareFilter != f.HardwareFilter) {
            m.HardwareFilter = f.HardwareFilter;
            m.Select_H();
        }
        show();
    }

    // The add-on list follows the construction it lists after every change
    // the drawing shows (an undo, a redo, a typed size), not only after the
    // panel's own commands; an entry that stays keeps its bold mark.
    void followAddOns()
    {
        // Layers other than 1 and 2 leave the list as it stands.
        const int layer = ctx.state.ViewMode;
        if (!session || (layer != 1 && layer != 2))
            return;
        // The list is built from scratch, so the bold tags are noted first and set again by tag.
        // If the second of two entries is bold and the first is deleted, the second is still bold
        // afterwards.
        QSet<QString> marked;
        for (const standards::AddOnEntry& e : model->addOns)
            if (e.bold)
                marked.insert(e.tag);
        model->setViewMode(layer);
        model->InitTreeViewAddElem(session->construction());
        for (standards::AddOnEntry& e : model->addOns)
            e.bold = marked.contains(e.tag);
        show();
    }

    // Rebuilds the list in whatever layer is current and, unlike followAddOns, does not carry the
    // bold marks over.
    void rebuildAddOns()
    {
        if (session) {
            model->setViewMode(ctx.state.ViewMode);
            model->InitTreeViewAddElem(session->construction());
        }
        show();
    }

    // A module opened or started empties the selection: the wing picked
    // before is no wing of it (its Id may be another's), so the kit button
    // has nothing to act on until the next pick.
    void followPickedWing()
    {
        if (!session || !model->CommandAdd_HardwareEnabled)
            return;
        drawing::LastSelInfo& sel = session->form().lastSel;
        // The brackets keep one id from matching inside another: with "(12)(31)" selected, wing 1
        // looks for "(1)" and is not found, while a bare 1 would be.
        const QString token = QLatin1Char('(') + QString::number(sel.WingId) + QLatin1Char(')');
        if (sel.WingId > 0 && session->state().SelectedIds.contains(token))
            return;
        // The whole record of the pick is emptied, not just the wing, so addHardware finds a count
        // and a wing it does not accept.
        sel = drawing::LastSelInfo{};
        model->CommandAdd_HardwareEnabled = false;
        show();
    }

    // The kit of the list, with the chosen colour, on the selected wing group: one editing command.
    void addHardware()
    {
        standards::OptionsPanelModel& m = *model;
        if (session) {
            drawing::LastSelInfo& sel = session->form().lastSel;
            // One group picked, a real wing and a valid kit row are needed; otherwise nothing is
            // edited and just the button is switched off below.
            if (sel.Count == 1 && sel.WingId > 0 && m.currentKit >= 0 && m.currentKit < int(m.kits.size())) {
                QString code = m.kits[size_t(m.currentKit)].Kit_Name;
                const QString colour = m.Hardware_Color.trimmed();
                // The colour goes in brackets after the kit name: kit K1 with White becomes
                // K1(White). An empty box, or the panel's own text 18 in it, adds no colour.
                if (!colour.isEmpty() && colour != lang("Eval_obj_Form", 18).trimmed())
                    code += QLatin1Char('(') + colour + QLatin1Char(')');
                // Taken as a copy, since sel refers to the session's live record, which
                // followPickedWing can empty on a redraw.
                const int32_t wingId = sel.WingId;
                ctx.state.CurAction = common::makeCurAction(QStringLiteral("CommandAdd_Hardware_Click"));
                bool applied = false;
                const bool ok = session->runner().run(QStringLiteral("CommandAdd_Hardware_Click"),
                                                      [&](model::ConstructionEditor& ed) {
                    if (!addOnCatalogue)
                        throw model::EditError(QStringLiteral("Error CommandAdd_Hardware_Click - no catalogue"));
                    syncHardware();
                    applied = model::AddOnCommands(ed.construction(), *addOnCatalogue, log, hardware)
                                  .Hardware_Add_Wings(wingId, code);
                });
                // A kit the catalogue refused was told and added nothing.
                if (ok && applied)
                    ctx.log.LogEvent(QStringLiteral("Hardware_Add=") + code + QStringLiteral("; SelStr=") +
                                     QString::number(wingId));
                ctx.state.CurAction.clear();
                // The pick is used up with the command, whether the kit went on or not. A second
                // press needs a new pick in the drawing.
                sel = drawing::LastSelInfo{};
            }
        }
        m.CommandAdd_HardwareEnabled = false;
        show();
    }

    // Keeps the window's place in twips at 15 to the pixel, so an x of 20 pixels is stored as 300.
    // With no window open the stored values stay as they were.
    void saveInfoPlacement()
    {
        standards::InfoForm* w = info();
        auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        if (!sub)
            return;
        common::UserSettings& s = ctx.settings;
        s.SaveStatusSetting(QStringLiteral("InfoForm_L"), sub->x() * 15);
        s.SaveStatusSetting(QStringLiteral("InfoForm_T"), sub->y() * 15);
        s.SaveStatusSetting(QStringLiteral("InfoForm_H"), sub->height() * 15);
        s.SaveStatusSetting(QStringLiteral("InfoForm_W"), sub->width() * 15);
    }

    void refreshInfo()
    {
        if (standards::InfoForm* w = info())
            w->LoadModInfo();
    }

    // The sill box's change, whoever chose the sill: the drawing's selection
    // and the sill buttons follow it.
    void sillChanged(const QString& sill)
    {
        model->ComboSill = sill;
        // Also before the panel's commands exist: the button must not say
        // it puts a sill on while a press would take one off.
        const standards::SillButton b =
            standards::sillButtonFor(sill, [this](int n) { return lang("Eval_obj_Form", n); });
        // The side button's state after a release that picked no frame.
        if (session) {
            // The session's filters get the same state as the panel, because afterRelease copies
            // Sill_Direction from them and would otherwise bring back the old one.
            session->panelFilters().ComboSill = sill;
            session->panelFilters().Sill_Direction = b.directionEnabled;
        }
        model->CommandAddSillCaption = b.caption;
        model->CommandAddSillToolTip = b.toolTip;
        model->Sill_DirectionEnabled = b.directionEnabled;
        // run() copies the new sill into the commands before ComboSill_Change reads it, and shows
        // the panel itself. Without commands the showing is left to the other branch.
        if (commands)
            run([](standards::EvalPanelModel& m) { m.ComboSill_Change(); });
        else
            show();
    }

    // A command of the panel over the drawing session, then the panel shown again.
    void run(const std::function<void(standards::EvalPanelModel&)>& f)
    {
        // Before the commands exist the function given is not called, so a result its caller
        // captured keeps its starting value.
        if (!commands)
            return;
        toCommands();
        f(*commands);
        show();
    }

    void wire(standards::Eval_obj_Form& w)
    {
        // Most buttons go through run(). The kit button and the sill box take their own ways,
        // because addHardware works on the drawing's last pick and sillChanged also has to reach
        // the session's filters.
        standards::EvalObjFormCommands& c = w.commands;
        c.All_Command_Click = [this] { run([](standards::EvalPanelModel& m) { m.All_Command_Click(); }); };
        c.Add_Command_Click = [this] { run([](standards::EvalPanelModel& m) { m.Add_Command_Click(); }); };
        c.Command1_Click = [this] { run([](standards::EvalPanelModel& m) { m.Command1_Click(); }); };
        c.Command_glazing_Click = [this] { run([](standards::EvalPanelModel& m) { m.Command_glazing_Click(); }); };
        c.CommandApplyColor_Click = [this] { run([](standards::EvalPanelModel& m) { m.CommandApplyColor_Click(); }); };
        c.CommandAddSill_Click = [this] { run([](standards::EvalPanelModel& m) { m.CommandAddSill_Click(); }); };
        c.CommandAddBlinds_Click = [this] { run([](standards::EvalPanelModel& m) { m.CommandAddBlinds_Click(); }); };
        c.CommandAddRollScr_Click = [this] { run([](standards::EvalPanelModel& m) { m.CommandAddRollScr_Click(); }); };
        c.CommandAdd_Hardware_Click = [this] { addHardware(); };
        c.ComboSill_Change = [this](const QString& sill) { sillChanged(sill); };
        c.addOnClicked = [this](int32_t id) {
            if (!session)
                return;
            // Replaces the selection with the add-on clicked, so id 7 becomes "(7)". The module is
            // drawn next and the selection after it, on top.
            session->form().setSelectedIds(QLatin1Char('(') + QString::number(id) + QLatin1Char(')'));
            bench.Visu_modul(ctx.state.DrawPenWidth, 0, 1, 0, 0);
            bench.Visu_Selected(ctx.state.DrawPenWidth);
        };
        c.addOnDelete = [this] {
            if (!session)
                return;
            // One editing command: its undo step, and the event line of a deletion.
            const QString ids = session->state().SelectedIds;
            // Logged when the runner reports success. The ids were copied beforehand because the
            // selection is dropped right after.
            if (session->runner().Delete_Selection())
                ctx.log.LogEvent(QStringLiteral("Delete_Selection; SelStr=") + ids);
            session->dropSelection();
            // The list and the panel are renewed even if the deletion did not go through, since
            // the selection has gone either way.
            rebuildAddOns();
        };
        w.langText = [this](int n) { return lang("Eval_obj_Form", n); };
    }
};

OptionsPanelHost::OptionsPanelHost(ShellContext ctx, DrawingWorkbench& bench, OptionsPanelServices services)
    : d(std::make_unique<Impl>(ctx, bench, std::move(services)))
{
    // The callbacks reach everything through d, which the initialiser list has already made. They
    // are moved into the model below, so a new one has to be set before that line.
    standards::OptionsPanelHooks h;
    common::UserSettings* settings = &ctx.settings;
    h.getStatus = [settings](const QString& k, const QVariant& def) { return settings->GetStatusSetting(k, def); };
    h.saveStatus = [settings](const QString& k, const QVariant& v) { settings->SaveStatusSetting(k, v); };
    h.langText = [this](int n) { return d->lang("Eval_obj_Form", n); };
    h.applyTools = [this](const standards::ToolsChange& t) { d->applyTools(t); };
    // The new-module window shows the standard's whole comment too.
    common::ProgramState* state = &ctx.state;
    h.setStdAllComment = [state](const QString& comment) { state->StdAllComment = comment; };
    // The drawing's kit tool takes the kit of the list's current row.
    h.kitRowChanged = [this](const QString& kit) {
        // Nothing is lost without a session: sessionOpened takes the name of the current row by
        // itself.
        if (d->session)
            d->session->form().tools.kitName = kit;
    };
    h.hidePrototypeMenu = [this](bool hidden) {
        if (d->services.hidePrototypeMenu)
            d->services.hidePrototypeMenu(hidden);
    };
    // Made without databases; restoreOptionsPanel hands them over before it loads the lists.
    d->model = std::make_unique<standards::OptionsPanelModel>(nullptr, nullptr, d->log, std::move(h));

    // New elements of the drawing take the panel's standard, prototype or profiles and its colour.
    bench.setStandardsFill([this](model::EditContext& edit) -> std::unique_ptr<model::StandardsFill> {
        common::ProgramState& st = d->ctx.state;
        if (!st.CatalogDb)
            return nullptr;
        // Held by the host, because the applier is built over it and has to find it there as long
        // as it fills elements.
        d->catalogue = std::make_unique<standards::StandardsCatalogueDb>(*st.CatalogDb, st.GlazingDb.get());
        common::UserSettings* settings = &d->ctx.settings;
        common::ProgramState* state = &st;
        auto applier = std::make_unique<PanelFill>(
            edit, d->model->choice(), *d->catalogue,
            [settings](const QString& k, const QVariant& def) { return settings->GetStatusSetting(k, def); }, d->log,
            [state](const QString& form, int id) { return common::LangText(*state, form, id); });
        if (st.OffersDb) {
            d->prototypes = std::make_unique<standards::PrototypeRowsDb>(*st.OffersDb);
            applier->setPrototypeRows(d->prototypes.get());
        }
        // The catalogue is looked up at the time of the call and not captured, as sessionOpened
        // may make or replace it after this applier was built.
        applier->hardware = [this](model::Construction& c) -> std::optional<model::AddOnCommands> {
            if (!d->addOnCatalogue)
                return std::nullopt;
            d->syncHardware();
            return model::AddOnCommands(c, *d->addOnCatalogue, d->log, d->hardware);
        };
        applier->addOnList = [this](const model::Construction& c) {
            d->model->setViewMode(d->ctx.state.ViewMode);
            d->model->InitTreeViewAddElem(c);
            d->show();
        };
        // The plain pointer is kept before ownership passes to the caller; sessionOpened and
        // LoadOperations use it.
        d->applier = applier.get();
        return applier;
    });
    bench.sessionOpened = [this](drawing::DrawingSession& s) { d->sessionOpened(s); };
    // The cell window's blind goes to its whole group in the same save, and
    // the panel's list of add-ons follows.
    bench.blindsAddSel = [this](model::Construction& c, const model::BlindRecord& blind) {
        if (!d->addOnCatalogue)
            return;
        d->syncHardware();
        // Works on the construction handed in, so the group's blinds change together with the cell
        // being saved.
        model::AddOnCommands(c, *d->addOnCatalogue, d->log, d->hardware).Blinds_Add_Sel(blind);
    };
    bench.addOnCommands = [this](model::Construction& c) -> std::optional<model::AddOnCommands> {
        if (!d->addOnCatalogue)
            return std::nullopt;
        d->syncHardware();
        return model::AddOnCommands(c, *d->addOnCatalogue, d->log, d->hardware);
    };
    // Lists the construction passed in rather than the session's, with the layer set first because
    // the list depends on it.
    bench.addOnsChanged = [this](const model::Construction& c) {
        d->model->setViewMode(d->ctx.state.ViewMode);
        d->model->InitTreeViewAddElem(c);
        d->show();
    };
}

OptionsPanelHost::~OptionsPanelHost() = default;

standards::OptionsPanelModel& OptionsPanelHost::model() { return *d->model; }
// Null until a session has opened with a standards applier, so callers have to test it.
standards::EvalPanelModel* OptionsPanelHost::commands() { return d->commands.get(); }

// False also when the commands do not exist yet, since run() then leaves ok untouched.
bool OptionsPanelHost::All_Command_Click_Hard(bool skipHardware)
{
    bool ok = false;
    d->run([&](standards::EvalPanelModel& m) { ok = m.All_Command_Click_Hard(skipHardware); });
    return ok;
}

// Goes straight to the runner with the applier. The boxes are not copied and the panel is not
// shown again, as run() would do.
bool OptionsPanelHost::LoadOperations()
{
    if (!d->session || !d->applier)
        return false;
    return standards::LoadOperationsCommand(d->session->runner(), *d->applier);
}

bool OptionsPanelHost::Command_glazing_Click()
{
    bool ok = false;
    d->run([&](standards::EvalPanelModel& m) { ok = m.Command_glazing_Click(); });
    return ok;
}

void OptionsPanelHost::setSaveAsRunning(bool running)
{
    // Lowered before the show below, which would otherwise just mark itself as pending again.
    d->hardware.SaveAsRunning = running;
    if (!running && d->showPending) {
        d->showPending = false;
        d->show();
    }
}
standards::Eval_obj_Form* OptionsPanelHost::window() const { return d->window(); }

void OptionsPanelHost::ComboSill_Change(const QString& sill) { d->sillChanged(sill); }

// Takes the name of the catalogue table that changed and reads the matching list again. A name not
// listed here refills nothing, and the panel is simply shown.
void OptionsPanelHost::refillList(const QString& table)
{
    standards::OptionsPanelModel& m = *d->model;
    if (table == u"ColorType")
        m.FillColorType();
    else if (table == u"Colors")
        m.FillColor_Descr();
    else if (table == u"Blinds")
        m.FillBlindS();
    else if (table == u"Mosquito")
        m.FillMosquito();
    else if (table == u"Sill") {
        m.FillSills();
        // The refill may leave another sill in the box, so the button's caption, the side button
        // and the session's filters are brought in line with it.
        d->sillChanged(m.ComboSill);
    } else if (table == u"Kits")
        m.requeryKits();
    else if (table == u"Standart") {
        // The standard chosen is read again (its comment, and the tools its
        // objects offer), or given up when the table no longer holds it.
        const QString chosen = m.edit().DBCombo_Standart;
        if (!chosen.isEmpty()) {
            QStringList listed;
            try {
                listed = m.standards();
            } catch (const std::exception&) {
                listed << chosen;  // a list that cannot be read decides nothing
            }
            drawing::ToolsPaletteModel* palette = d->bench.paletteModel();
            // Noted before the standard is read again, because that can pass through applyTools,
            // which falls back to the selection tool.
            const int tool = palette ? palette->CurTool() : drawing::SELECT;
            // Upper and lower case do not matter: a chosen "Base" still counts when the table now
            // says "base". An empty text gives the standard up.
            m.DBCombo_Standart_Change(listed.contains(chosen, Qt::CaseInsensitive) ? chosen : QString());
            // The palette's tool stays chosen while the standard still offers it.
            if (palette && tool != palette->CurTool() && palette->enabled(tool))
                palette->Obj_Option_Click(tool);
        }
    }
    d->show();
}
standards::InfoForm* OptionsPanelHost::infoForm() const { return d->info(); }

// Brings the panel up at program start. The databases, the layer and the tooltip setting go into
// the model before Form_Load and restoreChoices, and the window is made after them, so it opens on
// filled lists.
void OptionsPanelHost::restoreOptionsPanel()
{
    common::ProgramState& st = d->ctx.state;
    standards::OptionsPanelModel& m = *d->model;
    m.setDatabases(st.CatalogDb.get(), st.GlazingDb.get());
    d->colours = std::make_unique<drawing::DrawingCatalogueDb>(st.CatalogDb.get(), st.GlazingDb.get());
    m.colours = d->colours.get();
    m.showTooltips = st.ShowTooltips;
    m.setViewMode(st.ViewMode);
    m.Form_Load();
    // A first start takes the catalogue's first standard, so that drawing can begin at once.
    QString first;
    // A catalogue that cannot be read leaves the name empty and does not stop the start, as this
    // is just a default.
    try {
        if (st.CatalogDb)
            first = st.CatalogDb->scalar(QStringLiteral("SELECT Name FROM Standart ORDER BY rowid LIMIT 1")).toString();
    } catch (const std::exception&) {
    }
    d->ctx.settings.GetStatusSetting(QStringLiteral("Last standard"), first);
    m.restoreChoices();
    if (d->services.showChild) {
        d->services.showChild(QStringLiteral("Eval_obj_Form"), [this]() -> QWidget* {
            auto* w = new standards::Eval_obj_Form(*d->model);
            // Wired before SetFormLanguage, because wire() is what gives the form its langText.
            d->wire(*w);
            w->SetFormLanguage();
            return w;
        }, false);
    }
    if (standards::Eval_obj_Form* w = d->window()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->move(m.left / 15, m.top / 15);
        // Still standing at the design's position means the user has not placed the window, so it
        // goes to the right edge once the work area has a size.
        d->panelUnplaced =
            m.left == standards::OptionsPanelModel::kDesignLeft && m.top == standards::OptionsPanelModel::kDesignTop;
        w->showModel();
        placeUnplacedWindows();
    }
    // The session (and with it the panel's commands) exists once the work database is open.
    d->bench.session();
    // The sill buttons say from the start what a click does with the sill list as it stands.
    d->sillChanged(m.ComboSill);
}

void OptionsPanelHost::showInfoForm(bool focus)
{
    if (!d->services.showChild)
        return;
    // Asked before showChild, which makes the window; afterwards a new one could not be told from
    // one already open.
    const bool loaded = d->info() != nullptr;
    d->services.showChild(QStringLiteral("InfoForm"), [this]() -> QWidget* {
        auto* w = new standards::InfoForm;
        w->setWindowTitle(d->lang("InfoForm", 8));
        common::ProgramState* st = &d->ctx.state;
        // Worked out when the window asks for its text, so the answer belongs to the module open
        // at that moment. Without an open module or a session the text is empty.
        w->moduleInfo = [this, st]() -> QString {
            if (!(st->CurOfferId > 0 && st->CurModulId > 0) || !d->session)
                return {};
            const standards::ModuleInfoLists lists = standards::LoadModuleInfo(
                d->session->construction(), [this, st](const QString& value, const QString& table) {
                    return standards::LoadComent(value, table, st->CatalogDb.get(), st->GlazingDb.get(), d->log);
                });
            return standards::moduleInfoText(lists, [this](int n) { return d->lang("InfoForm", n); });
        };
        common::MessageLog* log = &d->ctx.log;
        w->logError = [log](const QString& t) { log->LogMessage(t, QString(), 0, true); };
        // Closed by its close box: the placement is kept; "InfoForm_Show" stays until the program ends.
        w->onUnload = [this] {
            // The placement is saved first, while the window can still be looked up.
            d->saveInfoPlacement();
            if (d->services.infoShown)
                d->services.infoShown(false);
        };
        return w;
    }, focus);
    d->ctx.settings.SaveStatusSetting(QStringLiteral("InfoForm_Show"), 1);
    standards::InfoForm* w = d->info();
    if (!w)
        return;
    if (d->services.infoShown)
        d->services.infoShown(true);
    // A window that was already open stays where the user has it; one just made gets the stored
    // placement.
    if (!loaded) {
        const QSize main = d->services.mainSize ? d->services.mainSize() : QSize(100000, 100000);
        common::UserSettings* settings = &d->ctx.settings;
        const standards::InfoFormPlacement p = standards::infoFormPlacement(
            [settings](const QString& k, const QVariant& def) { return settings->GetStatusSetting(k, def); },
            main.width(), main.height());
        // Stored numbers far outside any screen are kept to one.
        auto pixels = [](double twips) { return int(std::clamp(twips / 15, -100000.0, 100000.0)); };
        // Stored twips become pixels here, so 1500 is 100. The limits apply before the conversion
        // to int, which has no defined result for a number outside its range.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->setGeometry(pixels(p.left), pixels(p.top), pixels(p.width), pixels(p.height));
        // A placement equal to the default one counts as not placed, and placeUnplacedWindows then
        // finds a spot for it.
        d->infoUnplaced = p == standards::InfoFormPlacement{};
        placeUnplacedWindows();
    }
    w->LoadModInfo();
}

// Puts the panel at the right edge of the work area and the information window to the left of it.
// In an area 1200 wide, a panel of 300 goes to 900 and a window of 250 to 650. While the area has
// no size the marks stay set, so a later call can still do the placing.
void OptionsPanelHost::placeUnplacedWindows()
{
    const QSize room = d->services.workArea ? d->services.workArea() : QSize();
    if (room.isEmpty())
        return;
    // Each by the size it has once fitted into the area (a panel taller
    // than the area scrolls, and is wider by its scroll bar).
    auto subOf = [](QWidget* w) {
        auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        // A hidden window counts as absent, so the information window then lines up with the
        // area's edge and not with the panel.
        if (!sub || sub->isHidden())
            return static_cast<QMdiSubWindow*>(nullptr);
        ui::fitIntoArea(sub, sub->mdiArea());
        return sub;
    };
    QMdiSubWindow* panel = subOf(d->window());
    if (panel && d->panelUnplaced)
        panel->move(std::max(0, room.width() - panel->width()), 0);
    // Cleared once the area is known, so that later calls still fit the windows but do not move
    // them away from where the user put them.
    d->panelUnplaced = false;
    QMdiSubWindow* info = subOf(d->info());
    if (info && d->infoUnplaced)
        info->move(std::max(0, (panel ? panel->x() : room.width()) - info->width()), 0);
    d->infoUnplaced = false;
}

void OptionsPanelHost::refreshInfoForm() { d->refreshInfo(); }

// Takes the panel's position into the model before Form_Unload, in the twips that
// restoreOptionsPanel divides by 15 again. Without the window Form_Unload is not called, but the
// information window's placement is still saved.
void OptionsPanelHost::unload()
{
    standards::OptionsPanelModel& m = *d->model;
    if (standards::Eval_obj_Form* w = d->window()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            m.left = sub->x() * 15;
            m.top = sub->y() * 15;
        }
        m.Form_Unload();
    }
    d->saveInfoPlacement();
}

int OptionsPanelHost::modeTab() const { return d->model->modeTab(); }

void OptionsPanelHost::setModeTab(int tab) { d->model->setModeTab(tab); }

// The argument is ignored, as the model knows its tab. The layer and the tooltip setting are
// copied first because they may have changed in the program since the last click.
void OptionsPanelHost::ModeTab_Click(int)
{
    d->model->setViewMode(d->ctx.state.ViewMode);
    d->model->showTooltips = d->ctx.state.ShowTooltips;
    d->model->ModeTab_Click();
    d->show();
}

QString OptionsPanelHost::standardText() const { return d->model->edit().DBCombo_Standart; }

void OptionsPanelHost::InitTreeViewAddElem() { d->rebuildAddOns(); }

void OptionsPanelHost::ToolsHideIcons(const QString& standardName)
{
    db::Database* cat = d->ctx.state.CatalogDb.get();
    try {
        // The look-up keeps two cases apart: no value for a closed catalogue or an unknown
        // standard, and a text, possibly empty, for a standard that was found. The name is bound
        // as a parameter, so quotes in it need no escaping.
        d->applyTools(standards::ToolsHideIcons(
            d->ctx.state.ViewMode, d->model->modeTab(), standardName, [cat](const QString& name) -> std::optional<QString> {
                if (!cat)
                    return std::nullopt;
                auto rs = cat->openRecordset(QStringLiteral("SELECT Corrections FROM Standart WHERE Name = ?"),
                                             db::RecordsetType::Snapshot, {name});
                if (rs->eof())
                    return std::nullopt;
                return rs->value(0).toString();
            }));
    } catch (const std::exception& e) {
        // A failed query is logged and leaves the palette's tools as they were, because applyTools
        // gets its argument after the query is done.
        d->ctx.log.LogMessage(QStringLiteral("Error ToolsHideIcons - ") + QString::fromUtf8(e.what()), QString(), 0,
                              true);
    }
}

}  // namespace vx::shell
