/*
 * Joins the drawing engine to the program's child windows: it builds one drawing session on first
 * use, fills its hooks from the program state, the settings, the log and the services handed in,
 * and opens the drawing, palette, tree, dimension and property windows over it. Most commands
 * begin with session(), which gives null while no work database is open, and then leave quietly. A
 * module counts as open when CurOfferId and CurModulId are both above zero. syncState carries the
 * view switches into the DrawingState before a redraw. Changes come back through the session's
 * redrawn hook, which brings the open windows up to date.
 */
#include "shell/drawing_workbench.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/val_num.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "drawing/Add_Obj_Form.h"
#include "platform/ui/window_fit.h"
#include "drawing/Draw_Form.h"
#include "drawing/Modul_dimensions_form.h"
#include "drawing/New_Modul_Form.h"
#include "drawing/ShowCAD.h"
#include "drawing/cad_viewer.h"
#include "drawing/element_tree.h"
#include "drawing/module_dimensions.h"
#include "drawing/drawing_catalogue.h"
#include "drawing/drawing_session.h"
#include "drawing/new_module.h"
#include "drawing/renderer.h"
#include "drawing/tools_palette.h"
#include "geometry/catalogue_db.h"
#include "geometry/message_log_sink.h"
#include "geometry/size_commands.h"
#include "geometry/working_session.h"
#include "geometry/beam_cut.h"
#include "model/module_storage.h"
#include "geometry/glass_outline.h"
#include "properties/Propertis_Beam_form.h"
#include "properties/Propertis_Frame_form.h"
#include "properties/Propertis_Cell_form.h"
#include "standards/opening_pictures.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"

#include <QMdiArea>
#include <QList>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace vx::shell {

// Members are destroyed from last to first, so the property models, the tree and the palette go
// before the session they were built on, and the session before the two catalogues whose pointers
// it was given. Keep that order when a member is added.
struct DrawingWorkbench::Impl {
    ShellContext ctx;
    // A reference, not a copy: the owner's DrawingState has to outlive the workbench, and what is
    // written here is seen by everyone who shares it.
    drawing::DrawingState& drawing;
    DrawingWorkbenchServices services;
    std::unique_ptr<drawing::DrawingCatalogueDb> catalogue;
    std::unique_ptr<geometry::CatalogueDb> profiles;
    std::unique_ptr<drawing::DrawingSession> session;
    std::unique_ptr<drawing::ToolsPaletteModel> palette;
    std::unique_ptr<drawing::NewModuleModel> newModule;
    std::unique_ptr<drawing::ModulDimensionsModel> dims;
    bool dimsOkRunning = false;  // the dialog's own OK: it shows its outcome itself
    std::unique_ptr<drawing::ElementTreeModel> tree;
    // The property windows' surroundings and models, over the session.
    properties::PropertyContext propertyContext;
    std::unique_ptr<properties::BeamProperties> beam;
    std::unique_ptr<properties::FrameProperties> frame;
    std::unique_ptr<properties::CellProperties> cell;
    // The module the property windows were filled on (offer, module).
    std::pair<int32_t, int32_t> propertiesModule{0, 0};
    // Passed on when session() builds the session; until then it only waits here.
    DrawingWorkbench::StandardsFillFactory makeFill;

    Impl(ShellContext c, drawing::DrawingState& d, DrawingWorkbenchServices s)
        : ctx(c), drawing(d), services(std::move(s))
    {
        // Set once, here; the other fields of the context are filled each time a property window
        // is asked for.
        propertyContext.menus = services.menus;
    }

    // Null when no childWindow service was handed in as well as when the service has no such
    // window, so callers need one test for both.
    QWidget* drawWidget() const
    {
        return services.childWindow ? services.childWindow(QStringLiteral("Draw_Form")) : nullptr;
    }
    QMdiSubWindow* drawSub() const
    {
        // The drawing sits directly inside its MDI sub-window, so the parent is the window to move
        // and size. With another kind of parent, or none, qobject_cast gives null.
        QWidget* w = drawWidget();
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    QString text(const char* window, int n) const
    {
        return common::LangText(ctx.state, QString::fromLatin1(window), n);
    }
    // Another module in the drawing: the property windows of the one that
    // went close, as their elements are gone (an element of the same Id in
    // the new module is another element). Nothing typed in them is asked
    // about: the module they belonged to was asked about before it went.
    void closePropertiesOfAnotherModule()
    {
        // With windows filled on offer 5, module 2, a redraw under {5, 2} returns at the next
        // test; a redraw under {5, 3} goes on and closes them.
        const std::pair<int32_t, int32_t> now{ctx.state.CurOfferId, ctx.state.CurModulId};
        if (now == propertiesModule)
            return;
        // Remembered before the windows are closed: a redraw raised by the closing then finds the
        // pair equal and does not close them a second time.
        propertiesModule = now;
        if (services.closeChild)
            for (const char* name : {"Propertis_Frame_form", "Propertis_Beam_form", "Propertis_Cell_form"})
                services.closeChild(QString::fromLatin1(name));
    }
};

// No session is built here, so a workbench can be made before any database is open. The fallback
// is kept by reference and is asked about commands that isAvailable does not know.
DrawingWorkbench::DrawingWorkbench(ShellContext ctx, drawing::DrawingState& drawing, ShellCommands& fallback,
                                   DrawingWorkbenchServices services)
    : d(std::make_unique<Impl>(ctx, drawing, std::move(services))), m_fallback(fallback)
{
}

// Defined here because a unique_ptr can only delete Impl where the type is complete.
DrawingWorkbench::~DrawingWorkbench() = default;

// Empties a profile record kept by the geometry, so that a later calculation does not answer from
// what was read before. It looks at d->session directly: without a session there is nothing kept,
// and none should be built just to forget something. A slot outside the array is ignored.
void DrawingWorkbench::forgetProfile(int profileSlot)
{
    if (!d->session)
        return;
    geometry::ProfileRecs& recs = d->session->geometry().profileRecs;
    if (profileSlot < 0 || profileSlot >= int(recs.size()))
        return;
    recs[size_t(profileSlot)] = {};
    // The frame calculation keeps every profile it reads in the frame slot,
    // the wings' too: a wing kept there would still answer for the saved one.
    if (profileSlot == geometry::SlotWing)
        recs[geometry::SlotFrame] = {};
}

// Returns the session, building it on the first call made with a work database open. The order
// matters: the catalogues come first because the session takes plain pointers to them, then the
// session, its hooks and the palette over its tools, and last the listeners. Later calls return
// the same object.
drawing::DrawingSession* DrawingWorkbench::session()
{
    if (d->session)
        return d->session.get();
    common::ProgramState& st = d->ctx.state;
    // Nothing is remembered about the failed attempt, so the next call after the database is
    // opened builds the session.
    if (!st.WorkDb)
        return nullptr;
    d->catalogue = std::make_unique<drawing::DrawingCatalogueDb>(st.CatalogDb.get(), st.GlazingDb.get());
    geometry::GeometryContext geo;
    // The lambdas below are stored and run long after this call has returned, so they capture
    // plain pointers to the state, the settings and the log, not the local names.
    common::ProgramState* state = &st;
    geo.langText = [state](const QString& form, int id) { return common::LangText(*state, form, id); };
    // One CatalogueDb serves both as the profile source and as the catalogue. Without a catalogue
    // database both fields keep their defaults; the glazing database may be missing on its own.
    if (st.CatalogDb) {
        d->profiles = std::make_unique<geometry::CatalogueDb>(*st.CatalogDb, st.GlazingDb.get(), geo.langText);
        geo.profiles = d->profiles.get();
        geo.catalogue = d->profiles.get();
    }
    geo.log = model::EngineLog(geometry::messageLogSink(d->ctx.log));
    common::UserSettings* settings = &d->ctx.settings;
    geo.readKoefHotPriemAllMSG = [settings]() -> int16_t {
        // A value beyond the 16-bit range is no switch: it is off.
        const double v = vb::Round(common::ValNum(settings->GetStatusSetting(QStringLiteral("KoefHotPriemAllMSG"), 0)));
        // Converting a double outside the target's range is undefined in C++, so the range is
        // tested first: 32767 passes, 32768 gives 0. A NaN fails both comparisons and gives 0 too.
        return v >= -32768.0 && v <= 32767.0 ? int16_t(v) : int16_t(0);
    };
    geo.readThermalHand = d->services.thermalHand;
    // The context is moved into the session here; from now on it is reached through
    // session->geometry(), and the local one must not be used again.
    d->session = std::make_unique<drawing::DrawingSession>(*st.WorkDb, d->drawing, std::move(geo),
                                                           d->catalogue.get(), d->makeFill);
    // The pictures' text sizes come from the user's options, the default stored when missing.
    d->session->renderer().hooks.GetStatusSetting = [settings](const QString& key, const QString& def) {
        return settings->GetStatusSetting(key, def).toString();
    };
    drawing::DrawFormModel& form = d->session->form();
    // Evaluated at each call, so the form sees a module being opened or closed without being told.
    form.moduleOpen = [state] { return state->CurOfferId > 0 && state->CurModulId > 0; };
    common::MessageLog* log = &d->ctx.log;
    form.hooks.logEvent = [log](const QString& message) { log->LogEvent(message); };
    form.hooks.setCurAction = [state](const QString& action) { state->CurAction = action; };
    form.hooks.langText = [state](int n) { return common::LangText(*state, QStringLiteral("Draw_Form"), n); };
    form.hooks.paletteText = [state](int n) { return common::LangText(*state, QStringLiteral("Add_Obj_Form"), n); };
    // The palette is built further down, after this hook is set, hence the null test. A notice
    // equal to the one shown returns early and causes no refresh.
    form.hooks.paletteNotice = [this](const QString& notice) {
        if (!d->palette || d->palette->notice == notice)
            return;
        d->palette->notice = notice;
        if (d->palette->changed)
            d->palette->changed();
    };
    // The form and the palette model work on the same tools object. When the form finishes a tool
    // the palette has no sign of it, so its changed callback is called from here.
    form.hooks.toolDone = [this] {
        if (d->palette && d->palette->changed)
            d->palette->changed();
    };
    form.hooks.showModulDimensions = [this] { showModulDimensions(); };
    form.hooks.showProperties = [this](int kind, int32_t id) { showProperties(kind, id); };
    // The service is looked up when the hook runs, so a missing one makes the hook do nothing.
    form.hooks.saveRecoveryCopy = [this] {
        if (d->services.saveRecoveryCopy)
            d->services.saveRecoveryCopy();
    };
    // The tree follows every change of the construction while it is open.
    d->session->redrawn = [this] {
        // Comes first, so that a window still showing the previous module is gone before the
        // others are refreshed. While the module stays the same this costs one comparison.
        d->closePropertiesOfAnotherModule();
        showUnsavedMark();
        // A dynamic_cast of null is null, so a closed tree and a missing childWindow service both
        // skip the reload.
        if (auto* t = dynamic_cast<drawing::Browse_Tree_Form*>(d->services.childWindow
                                                                   ? d->services.childWindow(QStringLiteral("Browse_Tree_Form"))
                                                                   : nullptr))
            t->Load_Tree_From_DB();
        // Reloads the dimensions dialog, unless the redraw came from its own OK.
        followModuleInDimensions();
    };
    // Copied once, as the session is built; syncState does not carry this flag.
    form.tools.AutoChangeHardwareFlag = st.AutoChangeHardwareFlag;
    d->palette = std::make_unique<drawing::ToolsPaletteModel>(form.tools, d->session->edit());
    // Called after d->session is set, since syncState passes ViewMode on to the edit object only
    // when a session exists.
    syncState();
    // Last, so that the listener receives a session with its hooks, palette and view switches in
    // place.
    if (sessionOpened)
        sessionOpened(*d->session);
    return d->session.get();
}

// Only looks: unlike session() it never builds one, so null can also mean that nobody has needed
// the drawing yet.
drawing::DrawingSession* DrawingWorkbench::openSession() const { return d->session.get(); }

// Has to come before the first call that builds the session, which is when the factory is passed
// on. Set later, it is only stored here.
void DrawingWorkbench::setStandardsFill(StandardsFillFactory makeFill) { d->makeFill = std::move(makeFill); }

// The palette model is made inside session(), which is called here for that effect. The result is
// null while no work database is open.
drawing::ToolsPaletteModel* DrawingWorkbench::paletteModel()
{
    session();
    return d->palette.get();
}

// A one-way copy from the program state to the drawing's own state. Callers run it before a
// redraw, or the picture would be drawn with the switches of the last copy. Nothing is redrawn
// here.
void DrawingWorkbench::syncState()
{
    const common::ProgramState& st = d->ctx.state;
    d->drawing.ViewMode = st.ViewMode;
    d->drawing.PaintGlazing = st.PaintGlazing;
    // The pen is at least one wide: 0 or a negative value becomes 1, and 3 stays 3.
    d->drawing.DrawPenWidth = st.DrawPenWidth < 1 ? 1 : st.DrawPenWidth;
    d->drawing.dimFlags.Draw_Dimensions = st.Dims.DrawDimensions;
    d->drawing.dimFlags.Offer_Dimensions = st.Dims.OfferDimensions;
    d->drawing.dimFlags.Scheme_Dimensions = st.Dims.SchemeDimensions;
    // Tests for a session without asking for one: copying switches must not be what builds it.
    if (d->session)
        d->session->edit().ViewMode = st.ViewMode;
}

// Opens the drawing window or brings it forward. The stored place is applied only when the window
// was not there before; one already open stays where the user put it.
void DrawingWorkbench::showDrawWindow()
{
    drawing::DrawingSession* s = session();
    if (!s || !d->services.showChild)
        return;
    // Asked before showChild, because afterwards the window exists in both cases.
    const bool loaded = d->drawWidget() != nullptr;
    d->services.showChild(QStringLiteral("Draw_Form"), [this, s]() -> QWidget* {
        auto* w = new drawing::Draw_Form(*s);
        // Opened onto a module already open (a restored one): its numbers, as opening it shows them.
        const common::ProgramState& st = d->ctx.state;
        common::ProgramState* state = &d->ctx.state;
        // With a module open the title carries its numbers; otherwise it is the form's own text.
        // An empty text leaves the title the window was made with, which then gets no unsaved
        // mark.
        const QString caption =
            st.CurOfferId > 0 && st.CurModulId > 0
                ? model::moduleCaption([state](const QString& form, int n) { return common::LangText(*state, form, n); },
                                       st.CurOfferId, st.CurModulId)
                : d->text("Draw_Form", 1);
        if (!caption.isEmpty())
            w->setWindowTitle(withUnsavedMark(caption));
        // Runs as the window is unloaded. The save question is put only for an open, unlocked
        // module with unsaved changes, and the window's place is stored whatever the answer.
        w->onUnload = [this] {
            common::ProgramState& st = d->ctx.state;
            const bool locked = d->services.moduleLocked && d->services.moduleLocked();
            // Without a moduleUnsaved service the module counts as changed, so the user is asked
            // once too often rather than losing work. showUnsavedMark takes the missing service
            // the other way and shows no mark.
            const bool unsaved = !d->services.moduleUnsaved || d->services.moduleUnsaved();
            if (st.CurOfferId > 0 && st.CurModulId > 0 && !locked && unsaved) {
                if (d->ctx.log.MsgBoxOrLog(d->text("Draw_Form", 3), ui::vbYesNo, ui::vbNo) == ui::vbYes &&
                    d->services.saveModule)
                    d->services.saveModule();
            }
            SaveDrawPosition();
        };
        return w;
    }, true);
    // Outside the factory, so that a window brought forward gets its mark refreshed as well as a
    // new one.
    showUnsavedMark();
    if (loaded)
        return;
    // LoadDrawPosition: each value on its own, a bad one keeps the window's.
    if (QMdiSubWindow* sub = d->drawSub()) {
        auto value = [this](const char* key, double def) {
            const double v = common::ValNum(d->ctx.settings.GetStatusSetting(QString::fromLatin1(key), def));
            // A positive value is taken; zero counts only where the default is zero too. A stored
            // 0 is therefore good for DrawTop, while for DrawWidth it gives 6400, and a negative
            // DrawTop gives 0.
            return v > 0 || (v == 0 && def == 0) ? v : def;
        };
        // The settings hold twips, fifteen to a pixel, and the fraction is cut off: the defaults
        // give left 1000 / 15 = 66, width 6400 / 15 = 426 and height 4400 / 15 = 293 pixels.
        QRect r(int(value("DrawLeft", 1000) / 15), int(value("DrawTop", 0) / 15),
                int(value("DrawWidth", 6400) / 15), int(value("DrawHeight", 4400) / 15));
        // First clear of the tool windows, then into the work area: a stored place may come from a
        // larger area than the present one.
        sub->setGeometry(besideTools(r));
        ui::fitIntoArea(sub, sub->mdiArea());
    }
}

// The window is shown even with no module open; only the drawing itself needs one. The switches
// are copied before the redraw, and the selection is drawn after the construction.
void DrawingWorkbench::mnu_Draw_Click()
{
    showDrawWindow();
    drawing::DrawingSession* s = session();
    const common::ProgramState& st = d->ctx.state;
    if (!s || !(st.CurOfferId > 0 && st.CurModulId > 0))
        return;
    syncState();
    s->redraw();
    s->redrawSelected();
}

QString withUnsavedMark(const QString& caption)
{
    // Qt shows the placeholder [*] as an asterisk while the window is marked modified and leaves
    // it out of the title otherwise.
    return caption + QStringLiteral("[*]");
}

void DrawingWorkbench::showUnsavedMark()
{
    QWidget* w = d->drawWidget();
    // Qt warns when a window without the placeholder in its title is marked modified, so such a
    // title is passed over. The mark is also cleared here, once the service says that nothing is
    // unsaved.
    if (w && w->windowTitle().contains(QLatin1String("[*]")))
        w->setWindowModified(d->services.moduleUnsaved && d->services.moduleUnsaved());
}

void DrawingWorkbench::SaveDrawPosition()
{
    // The window's place in twips.
    if (QMdiSubWindow* sub = d->drawSub()) {
        // The reverse of the reading in showDrawWindow. Whole pixels survive the round trip: a
        // width of 426 is stored as 6390, and 6390 / 15 is 426 again.
        d->ctx.settings.SaveStatusSetting(QStringLiteral("DrawLeft"), sub->x() * 15);
        d->ctx.settings.SaveStatusSetting(QStringLiteral("DrawTop"), sub->y() * 15);
        d->ctx.settings.SaveStatusSetting(QStringLiteral("DrawHeight"), sub->height() * 15);
        d->ctx.settings.SaveStatusSetting(QStringLiteral("DrawWidth"), sub->width() * 15);
    }
}

// The palette's parameter boxes are typed into before a click in the drawing,
// and the options panel and the module information are read beside it: a
// place over any of them moves into the widest column they leave free, and
// the drawing ends above the messages, where there is room.
QRect DrawingWorkbench::besideTools(QRect r) const
{
    QMdiSubWindow* sub = d->drawSub();
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    // Before the work area is shown it has no size of its own: the program
    // places the drawing again once it has.
    if (!area || !area->isVisible())
        return r;
    // Sub-windows are placed relative to the area's viewport, so the free room starts at 0, 0 and
    // not at the area's place on the screen.
    const QRect room(QPoint(0, 0), area->viewport()->size());
    // A window that is missing or hidden gives an empty QRect. That intersects nothing, so the
    // tests below need no special case for it.
    auto placeOf = [this](const char* name) {
        QWidget* w = d->services.childWindow ? d->services.childWindow(QString::fromLatin1(name)) : nullptr;
        auto* other = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        return other && !other->isHidden() ? other->geometry() : QRect();
    };
    // These three push the drawing sideways. The message window is left out, as it only shortens
    // the drawing further down.
    QList<QRect> taken;
    for (const char* name : {"InfoForm", "Add_Obj_Form", "Eval_obj_Form"})
        taken << placeOf(name);
    // A drawing that touches none of them keeps its place, even if a wider column is free
    // elsewhere.
    if (std::any_of(taken.cbegin(), taken.cend(), [&r](const QRect& t) { return t.intersects(r); })) {
        // The column is sought between the drawing's own top and bottom, as this step moves it
        // sideways only.
        const QRect free = ui::widestFreeColumn(room, taken, r.top(), r.bottom());
        // No room beside them: it may overlap them.
        if (free.width() >= kLeastDrawingWidth) {
            r.moveLeft(free.left());
            // Narrows but never widens: in a free column 800 wide a drawing of 426 stays 426,
            // while one of 900 becomes 800.
            r.setWidth(std::min(r.width(), free.width()));
        }
    }
    const QRect messages = placeOf("Debug_form");
    // The drawing is cut only if at least half of kLeastDrawingWidth remains above the messages;
    // otherwise the overlap stays. The bottom of a QRect is the last row inside it, so with
    // messages starting at row 400 the drawing ends at 399.
    if (messages.intersects(r) && messages.top() - r.top() >= kLeastDrawingWidth / 2)
        r.setBottom(messages.top() - 1);
    return r;
}

// For use after a tool window was opened or moved: the drawing's present place goes through
// besideTools.
void DrawingWorkbench::keepDrawWindowBesideTools()
{
    if (QMdiSubWindow* sub = d->drawSub()) {
        const QRect r = besideTools(sub->geometry());
        // A drawing that is already clear is left alone, without being fitted into the area
        // either.
        if (r != sub->geometry()) {
            sub->setGeometry(r);
            ui::fitIntoArea(sub, sub->mdiArea());
        }
    }
}

// Opens the palette over the model that session() made. The callbacks are set in the factory, so
// they belong to the window and are set again when a new one is made.
void DrawingWorkbench::showPalette(bool focus)
{
    drawing::ToolsPaletteModel* model = paletteModel();
    if (!model || !d->services.showChild)
        return;
    d->services.showChild(QStringLiteral("Add_Obj_Form"), [this, model]() -> QWidget* {
        auto* w = new drawing::Add_Obj_Form(*model);
        w->setOpeningPictures([](int n) { return standards::openingPicture(n); });
        common::ProgramState* state = &d->ctx.state;
        w->langText = [state](int n) { return common::LangText(*state, QStringLiteral("Add_Obj_Form"), n); };
        w->SetFormLanguage(state->ShowTooltips);
        w->zoom = [this](int button) {
            drawing::DrawingSession* s = session();
            common::ProgramState& st = d->ctx.state;
            if (!s)
                return;
            // The model gives the factor by which the window should grow or shrink; 1 means that
            // its size stays.
            const double f = d->palette->zoom(button, st.CurOfferId > 0 && st.CurModulId > 0, d->drawing.DrawScale);
            // Only a window in its normal state is sized; a minimized or maximized one keeps its
            // size. With a factor of 1.2 a height of 4500 twips becomes 5400, which is 360 pixels
            // instead of 300.
            if (f != 1 && windowState() == 0) {
                setHeight(height() * f);
                setWidth(width() * f);
            }
            // The redraw follows the sizing, so the picture is drawn for the window's new size.
            if (st.CurOfferId > 0 && st.CurModulId > 0) {
                syncState();
                s->redraw();
                s->redrawSelected();
            }
        };
        w->L_Alignment = [this] { L_Alignment(); };
        w->Down_Adjust = [this] { Down_Adjust(); };
        w->Up_Adjust = [this] { Up_Adjust(); };
        return w;
    }, focus);
}

// Makes a fresh model with fresh hooks for each opening, except when the dialog is already there.
// The model asks its questions and calls createModule through the hooks, so it needs to know
// neither the windows nor the databases.
void DrawingWorkbench::showNewModuleDialog()
{
    drawing::DrawingSession* s = session();
    if (!s || !d->services.showChild)
        return;
    common::ProgramState& st = d->ctx.state;
    // Chosen again while it is open: it comes forward as it is, with what
    // was typed, and nothing is asked again.
    if (d->newModule && d->services.childWindow && d->services.childWindow(QStringLiteral("New_Modul_Form"))) {
        // The window exists, so the factory has nothing to make and returns null; the call serves
        // to bring it forward.
        d->services.showChild(QStringLiteral("New_Modul_Form"), [] { return nullptr; }, true);
        return;
    }
    drawing::NewModuleHooks h;
    // Without an offers database the list of numbers is empty.
    h.moduleNumbers = [&st](int32_t offer) {
        return st.OffersDb ? drawing::offerModuleNumbers(*st.OffersDb, offer) : QList<int32_t>();
    };
    common::MessageLog* log = &d->ctx.log;
    // Without the service the answer is 0, which is none of the message box's button values.
    h.askSaveOpenModule = [this] { return d->services.askSaveOpenModule ? d->services.askSaveOpenModule() : 0; };
    h.askNumberTaken = [log](const QString& t) { return log->MsgBoxOrLog(t, ui::vbOKCancel, ui::vbCancel); };
    common::UserSettings* settings = &d->ctx.settings;
    h.getSetting = [settings](const QString& k, const QString& def) {
        return settings->GetStatusSetting(k, def).toString();
    };
    h.saveSetting = [settings](const QString& k, const QString& v) { settings->SaveStatusSetting(k, v); };
    // A refusal says what to type again: the numbers of the module open
    // (none, or not the new one) would only confuse it.
    h.logError = [log](const QString& t) { log->LogMessage(t, QString(), 0, false); };
    h.langText = [&st](int n) { return common::LangText(st, QStringLiteral("New_Modul_Form"), n); };
    h.setCurAction = [&st](const QString& action) { st.CurAction = action; };
    // Gives createModule's own result back, so the model learns whether the module was really
    // made.
    h.create = [this](int32_t offer, int32_t module, int32_t width, int32_t height, int16_t count) {
        return createModule(offer, module, width, height, count);
    };
    d->newModule = std::make_unique<drawing::NewModuleModel>(std::move(h));
    if (d->services.closeChild)
        d->services.closeChild(QStringLiteral("New_Modul_Form"));
    // Loaded before any window is shown, because the save question is asked in here and its Cancel
    // must leave no dialog behind.
    const bool loaded = d->newModule->Form_Load(st.CurOfferId, st.CurModulId);
    if (!loaded)
        return;  // Cancel at the save question closes the dialog
    drawing::NewModuleModel* model = d->newModule.get();
    d->services.showChild(QStringLiteral("New_Modul_Form"), [this, model, &st]() -> QWidget* {
        auto* w = new drawing::New_Modul_Form(*model);
        w->SetFormLanguage([&st](int n) { return common::LangText(st, QStringLiteral("New_Modul_Form"), n); },
                           st.ShowTooltips);
        // The dialog is a child window of the shell, so accepting it has to close it through the
        // service as well. With w as the connection's context, the connection ends with the
        // dialog.
        QObject::connect(w, &QDialog::accepted, w, [this] {
            if (d->services.closeChild)
                d->services.closeChild(QStringLiteral("New_Modul_Form"));
        });
        return w;
    }, true);
    // With a standard chosen, its comment is shown once the dialog is open.
    if (s->edit().ModeTab == model::ModeStandard && st.ShowStdMessage == 1 && !st.StdAllComment.isEmpty())
        d->ctx.log.MsgBoxOrLog(st.StdAllComment, ui::vbOKOnly, ui::vbOK);
}

// Shows the size and corners of the open module. The model is kept between openings and loaded
// again at each one, so an old opening's values do not come back.
void DrawingWorkbench::showModulDimensions()
{
    drawing::DrawingSession* s = session();
    common::ProgramState& st = d->ctx.state;
    if (!s || !d->services.showChild || !(st.CurOfferId > 0 && st.CurModulId > 0))
        return;
    // Made on the first opening; followModuleInDimensions takes its absence as a sign that the
    // dialog was never shown.
    if (!d->dims)
        d->dims = std::make_unique<drawing::ModulDimensionsModel>();
    // The fields show the module as it stands whenever the dialog is shown,
    // the legs in the system's number format.
    d->dims->load(s->geometry().module, vb::decimalSeparator());
    drawing::ModulDimensionsModel* model = d->dims.get();
    d->services.showChild(QStringLiteral("Modul_dimensions_form"), [this, model, s]() -> QWidget* {
        auto* w = new drawing::Modul_dimensions_form(*model);
        w->SetFormLanguage([this](int n) { return d->text("Modul_dimensions_form", n); });
        common::MessageLog* log = &d->ctx.log;
        w->onOk = [this, model, s, log] {
            // A redraw raised while OK runs reaches followModuleInDimensions through the redrawn
            // hook. The flag makes it step aside; otherwise it would load the model again in the
            // middle of its own change.
            d->dimsOkRunning = true;
            model->OK_Command_Click(s->runner(), s->geometry(),
                                    [log](const QString& t) { log->LogMessage(t, QString(), 0, true); });
            d->dimsOkRunning = false;
            // After the flag is down again: a redraw caused by dropping the selection may refresh
            // the dialog as usual.
            s->dropSelection();
        };
        return w;
    }, true);
    // Shown again, a box typed into and not yet applied keeps the typing.
    if (auto* w = dynamic_cast<drawing::Modul_dimensions_form*>(d->services.childWindow(QStringLiteral("Modul_dimensions_form"))))
        w->showModel(true);
}

void DrawingWorkbench::followModuleInDimensions()
{
    // An undo, a redo or a corner tool changes the module under the open
    // dialog: it shows the size and corners as they stand, or its next OK
    // would apply what it showed before. Boxes typed into keep the typing.
    if (!d->dims || d->dimsOkRunning || !d->session || !d->services.childWindow)
        return;
    // A dialog that was closed gives null here even though its model is still kept.
    auto* w = dynamic_cast<drawing::Modul_dimensions_form*>(d->services.childWindow(QStringLiteral("Modul_dimensions_form")));
    if (!w)
        return;
    // The model first, then the window, which shows what the model holds.
    d->dims->load(d->session->geometry().module, vb::decimalSeparator());
    w->showModel(true);
}

// Opens the property window that fits an element: frame, beam or cell. The shared context is
// filled first, then the model gets the element's id, and only then is the window shown and
// filled. Other kinds are ignored.
void DrawingWorkbench::showProperties(int kind, int32_t id)
{
    drawing::DrawingSession* s = session();
    if (!s || !d->services.showChild ||
        (kind != drawing::KindBeam && kind != drawing::KindCell && kind != drawing::KindFrame))
        return;
    if (kind == drawing::KindFrame) {
        // The row decides the window: a frame row with Relation 0 stays a frame, one with Relation
        // 12 goes on as a beam. An id that is unknown, or whose row is no frame, opens nothing.
        const model::Element* row = s->construction().find(id);
        if (!row || row->Typ != model::TypFrame)
            return;
        // A frame row with a Relation is a corner frame: the beam window shows it.
        if (row->Relation != 0)
            kind = drawing::KindBeam;
    }
    common::ProgramState& st = d->ctx.state;
    // Noted before a window opens. Otherwise the next redraw would find another pair of numbers
    // than the noted one and close the window just shown.
    d->propertiesModule = {st.CurOfferId, st.CurModulId};
    // Filled anew at each call, so the module's numbers and the tooltip switch are those of the
    // moment and not of the first opening.
    properties::PropertyContext& pc = d->propertyContext;
    pc.construction = &s->construction();
    pc.runner = &s->runner();
    pc.SelectedIds = &d->drawing.SelectedIds;
    pc.CurOfferId = st.CurOfferId;
    pc.CurModulId = st.CurModulId;
    pc.showTooltips = st.ShowTooltips;
    pc.CurAction = &st.CurAction;
    common::ProgramState* state = &st;
    pc.langText = [state](const QString& form, int n, const QString& suffix) {
        return common::LangText(*state, form, n, suffix);
    };
    geometry::GeometryContext* geo = &s->geometry();
    // A beam whose dimensions cannot be worked out has the length 0.
    pc.beamLength = [s, geo](int32_t beamId) {
        const geometry::BeamDim dim = geometry::Fill_Beam_Dim(s->construction(), beamId, *geo);
        return dim.valid ? dim.Cut_Length : 0.0;
    };
    // Loaded while the list is empty, so in general once; later windows use the same texts.
    if (pc.OutlineTexts.isEmpty()) {
        const auto names = geometry::loadOutlineTexts(geo->langText);
        for (const QString& n : names)
            pc.OutlineTexts.append(n);
    }
    // The cell window needs further lookups in the context, which showCellProperties adds to what
    // was filled above.
    if (kind == drawing::KindCell) {
        showCellProperties(id);
        return;
    }
    if (kind == drawing::KindFrame) {
        // The model is made once and then used again with another id. Its hook keeps a pointer
        // into the session's geometry, which lives as long as the session.
        if (!d->frame) {
            d->frame = std::make_unique<properties::FrameProperties>(pc);
            d->frame->profileDimOut = [geo](const QString& code) { return geo->findProfile(code).Dim_out; };
        }
        pc.geometry = geo;
        // Done before the window is shown, because Load_Variables below may already ask the hooks.
        wireFrameWindow(*d->frame, *s);
        properties::FrameProperties* model = d->frame.get();
        model->Selected_Frame_Id = id;
        d->services.showChild(QStringLiteral("Propertis_Frame_form"), [this, model, s]() -> QWidget* {
            auto* w = new properties::Propertis_Frame_form(*model);
            // When the window's selection runs empty, the drawing drops its own too, so the two do
            // not disagree.
            w->selectionEmptied = [s] { s->dropSelection(); };
            // A kit, net or sill saved here changes the options panel's add-on list.
            w->saved = [this, s] {
                // The change is already saved at this point. The picture is drawn again, the
                // selection after it, and then the listeners hear about the add-ons.
                syncState();
                s->redraw();
                s->redrawSelected();
                if (addOnsChanged)
                    addOnsChanged(s->construction());
            };
            return w;
        }, true);
        // Filled here and not in the factory, so that a window already open moves on to the new
        // element as well.
        if (auto* w = dynamic_cast<properties::Propertis_Frame_form*>(
                d->services.childWindow(QStringLiteral("Propertis_Frame_form")))) {
            w->Load_Variables();
            // After the fill, so that the keyboard goes to boxes that already hold the new
            // element's values.
            w->takeKeyboardAfterFill();
        }
        return;
    }
    pc.geometry = geo;  // a typed position is tried on the geometry first
    // Like the frame model, made once and used again; only the selected id changes between
    // openings.
    if (!d->beam)
        d->beam = std::make_unique<properties::BeamProperties>(pc);
    properties::BeamProperties* model = d->beam.get();
    model->Selected_Beam_Id = id;
    d->services.showChild(QStringLiteral("Propertis_Beam_form"), [this, model, s]() -> QWidget* {
        auto* w = new properties::Propertis_Beam_form(*model);
        w->saved = [this, s] {
            syncState();
            s->redraw();
            s->redrawSelected();  // the selection stays: it is shown again
        };
        return w;
    }, true);
    // As with the frame, both a new window and one already open are filled with the element just
    // chosen.
    if (auto* w = dynamic_cast<properties::Propertis_Beam_form*>(
            d->services.childWindow(QStringLiteral("Propertis_Beam_form")))) {
        w->Load_Variables();
        w->takeKeyboardAfterFill();
    }
}

// For the same module under another number. Say it goes from {5, 2} to {5, 7}: without this the
// next redraw would take it for another module and close its property windows. The context follows
// too, so the open windows do not keep the old number.
void DrawingWorkbench::moduleRenumbered()
{
    const common::ProgramState& st = d->ctx.state;
    d->propertiesModule = {st.CurOfferId, st.CurModulId};
    d->propertyContext.CurOfferId = st.CurOfferId;
    d->propertyContext.CurModulId = st.CurModulId;
}

namespace {
// The frame window's reads of the group need no catalogue.
class NoAddOnCatalogue : public model::AddOnCatalogue {
public:
    // Each lookup answers that nothing was found, so whatever asks this catalogue gets no add-on
    // data from it.
    std::optional<model::KitRow> kit(const QString&) override { return std::nullopt; }
    QList<model::KitRow> kitFamily(const QString&) override { return {}; }
    std::optional<QString> mosquitoVariables(const QString&) override { return std::nullopt; }
    std::optional<QString> blindVariables(const QString&) override { return std::nullopt; }
};

// id, Name and accessories of a Sill, Mosquito or Blinds row; a catalogue
// that cannot be read throws, for the window to tell.
properties::PropertyContext::BlindInfo addOnItem(db::Database* catalog, const QString& table, const QString& id)
{
    properties::PropertyContext::BlindInfo b;
    if (catalog) {
        // The table's name is joined into the text because SQL takes no parameter in that place;
        // callers pass fixed names. The id is a value and goes in as a parameter.
        auto rs = catalog->openRecordset(QStringLiteral("SELECT name, Accessories FROM ") + table +
                                             QStringLiteral(" WHERE id = ?"),
                                         db::RecordsetType::Snapshot, {id});
        // No row, like no catalogue, leaves found at its default, so an unknown id is an answer
        // and not an error.
        if (!rs->eof()) {
            b.found = true;
            b.Name = rs->value(0).toString();
            b.accessories = rs->value(1).toString();
        }
    }
    return b;
}
}  // namespace

// Gives the frame model and the shared context their lookups. Called at each opening of the frame
// window, it replaces the ones set before. The lambdas keep pointers to the session, the state and
// the log, which have to outlive the window.
void DrawingWorkbench::wireFrameWindow(properties::FrameProperties& frame, drawing::DrawingSession& s)
{
    common::ProgramState* state = &d->ctx.state;
    properties::PropertyContext& pc = d->propertyContext;
    model::EngineLog* log = &s.geometry().log;
    drawing::DrawingSession* session = &s;
    frame.GetFirstWingVariables = [session, log](int32_t wing) {
        // The catalogue and the commands object are made for one question and end with it, so the
        // answer comes from the construction as it stands at that moment.
        NoAddOnCatalogue none;
        return model::AddOnCommands(session->construction(), none, *log, {}).GetFirstWingVariables(wing);
    };
    frame.GetMosquBrothersOf = [session, log](int32_t wing, int16_t group) {
        NoAddOnCatalogue none;
        return model::AddOnCommands(session->construction(), none, *log, {}).GetMosquBrothersOf(wing, group);
    };
    pc.AutoChangeHardwareFlag = state->AutoChangeHardwareFlag;
    pc.addOnCommands = addOnCommands;
    // A catalogue that cannot be read throws: the kit panel tells it as
    // its own error, not as a kit or cell that is missing.
    pc.kitInfo = [state](const QString& name) {
        properties::PropertyContext::KitInfo k;
        if (state->CatalogDb) {
            // Only the first row is read; none leaves found unset, which tells a missing kit from
            // one with empty variables.
            auto rs = state->CatalogDb->openRecordset(QStringLiteral("SELECT Variables FROM Kits WHERE Kit_Name = ?"),
                                                      db::RecordsetType::Snapshot, {name});
            if (!rs->eof()) {
                k.found = true;
                k.Variables = rs->value(0).toString();
            }
        }
        return k;
    };
    pc.kitCell = [state](const QString& name, double L, double H) {
        properties::PropertyContext::KitCell k;
        if (state->CatalogDb) {
            // L and H are each bound twice, once against the lower and once against the upper
            // limit. The limits belong to the range: a length of 800 fits a row from 600 to 800
            // and also one from 800 to 1000.
            auto rs = state->CatalogDb->openRecordset(
                QStringLiteral("SELECT Lmin, Lmax, Hmin, Hmax, Color, accessories FROM Kit_types "
                               "WHERE Kit_name = ? AND Lmin <= ? AND Lmax >= ? AND Hmin <= ? AND Hmax >= ?"),
                db::RecordsetType::Snapshot, {name, L, L, H, H});
            if (!rs->eof()) {
                k.found = true;
                // Columns are read by position, so this order has to follow the SELECT list above.
                k.Lmin = rs->value(0).toDouble();
                k.Lmax = rs->value(1).toDouble();
                k.Hmin = rs->value(2).toDouble();
                k.Hmax = rs->value(3).toDouble();
                k.Color = rs->value(4).toString();
                k.accessories = rs->value(5).toString();
            }
        }
        return k;
    };
    pc.sillInfo = [state](const QString& id) { return addOnItem(state->CatalogDb.get(), QStringLiteral("Sill"), id); };
    pc.mosquitoInfo = [state](const QString& id) {
        return addOnItem(state->CatalogDb.get(), QStringLiteral("Mosquito"), id);
    };
    common::MessageLog* messages = &d->ctx.log;
    // The context hands over code, text, element, while the log takes text, element, code: mind
    // the order when changing either.
    pc.warn = [messages](int code, const QString& text, const QString& element) {
        messages->LogMessage(text, element, code, true);
    };
}

// The cell's part of showProperties, which has already filled the shared context and made sure of
// a session and of showChild. It adds the outline texts and the glass and blind lookups, then
// shows the window.
void DrawingWorkbench::showCellProperties(int32_t id)
{
    drawing::DrawingSession* s = session();
    common::ProgramState& st = d->ctx.state;
    properties::PropertyContext& pc = d->propertyContext;
    geometry::GeometryContext* geo = &s->geometry();
    pc.geometry = geo;
    auto names = [&pc] {
        geometry::OutlineTexts n;
        // Copies the list into a fixed array, at most eight entries. A shorter list leaves the
        // remaining entries empty instead of reading past its end.
        for (int k = 0; k < 8 && k < pc.OutlineTexts.size(); ++k)
            n[size_t(k)] = pc.OutlineTexts[k];
        return n;
    };
    // The texts the user reads take the system's separator; the geometry
    // context's is the one its formula distances are written with.
    auto outline = [](const geometry::GeometryInfo& g, QChar sep) -> QString {
        // Both sizes are rounded to one decimal, so 1234.56 is shown as 1234.6; the detailed text
        // follows on its own lines.
        return QStringLiteral("L = ") + vb::Str(vb::Round(g.L, 1), sep) + QStringLiteral("\r\nH = ") +
               vb::Str(vb::Round(g.H, 1), sep) + QStringLiteral("\r\n") + g.Text;
    };
    pc.cellOutline = [s, geo, names, outline](int32_t cellId) -> QString {
        // Read at each call, and the same character goes into the geometry text and the two size
        // lines, so one outline does not mix two separators.
        const QChar sep = vb::decimalSeparator();
        return outline(geometry::Fill_Cell_Geometry(s->construction(), cellId, names(), *geo, sep), sep);
    };
    pc.glassOutline = [s, geo, names, outline](int32_t cellId) -> QString {
        const QChar sep = vb::decimalSeparator();
        // The glass shape is worked out from the cell first and only then described; the cell's
        // own outline above takes one step.
        const geometry::GlassPoly glass = geometry::Calc_Glass_Poligon(s->construction(), cellId, *geo);
        return outline(geometry::Fill_Glazing_Geometry(glass, names(), sep), sep);
    };
    common::ProgramState* state = &st;
    // A catalogue that cannot be read throws, for the window to tell as its own error.
    pc.glassPack = [state](const QString& packId) {
        properties::PropertyContext::GlassPack p;
        // No glazing database and no matching row both return found unset; only a failed read
        // throws.
        if (state->GlazingDb) {
            auto rs = state->GlazingDb->openRecordset(
                QStringLiteral("SELECT Variables, accessories FROM gl_packed WHERE Id = ?"),
                db::RecordsetType::Snapshot, {packId});
            if (!rs->eof()) {
                p.found = true;
                p.Variables = rs->value(0).toString();
                p.accessories = rs->value(1).toString();
            }
        }
        return p;
    };
    pc.blindInfo = [state](const QString& blindId) {
        return addOnItem(state->CatalogDb.get(), QStringLiteral("Blinds"), blindId);
    };
    common::MessageLog* log = &d->ctx.log;
    pc.warn = [log](int code, const QString& text, const QString& element) {
        log->LogMessage(text, element, code, true);
    };
    pc.blindsAddSel = blindsAddSel;
    // Made once, after the lookups above are in the context.
    if (!d->cell)
        d->cell = std::make_unique<properties::CellProperties>(pc);
    properties::CellProperties* model = d->cell.get();
    // Set before the window is shown, so a window made by the factory already finds its cell in
    // the model.
    model->Selected_Cell_Id = id;
    d->services.showChild(QStringLiteral("Propertis_Cell_form"), [this, model, s]() -> QWidget* {
        auto* w = new properties::Propertis_Cell_form(*model);
        w->saved = [this, s, w] {
            syncState();
            // OK recalculated the cell's construction and leaves nothing
            // selected; All keeps the selection it wrote to and shows it.
            if (!w->lastSaveWasAll())
                s->dropSelection();
            s->redraw();
            s->redrawSelected();
            // A cell save can change add-ons, so the listener gets the construction as it is after
            // the save.
            if (addOnsChanged)
                addOnsChanged(s->construction());
        };
        return w;
    }, true);
    if (auto* w = dynamic_cast<properties::Propertis_Cell_form*>(
            d->services.childWindow(QStringLiteral("Propertis_Cell_form")))) {
        w->Load_Variables();
        w->takeKeyboardAfterFill();
    }
}

// Shows the open module's elements as a tree. The model is built at the first opening and kept;
// the rows are read again at each opening and, while the window is open, after each redraw.
void DrawingWorkbench::showElementTree()
{
    drawing::DrawingSession* s = session();
    common::ProgramState& st = d->ctx.state;
    if (!s || !d->services.showChild || !(st.CurOfferId > 0 && st.CurModulId > 0))
        return;
    if (!d->tree) {
        d->tree = std::make_unique<drawing::ElementTreeModel>(s->construction(), d->drawing);
        d->tree->setRenderer(&s->renderer());
        // Copies the switches before drawing, so the tree's redraw looks the same as one started
        // from the menu.
        d->tree->redraw = [this, s] {
            syncState();
            s->redraw();
        };
        // The choice goes through the form and is not written into the DrawingState here, so the
        // form knows of it.
        d->tree->select = [s](const QString& ids) { s->form().setSelectedIds(ids); };
        common::ProgramState* state = &st;
        d->tree->langText = [state](int n) { return common::LangText(*state, QStringLiteral("Browse_Tree_Form"), n); };
        d->tree->showProperties = [this](int kind, int32_t id) { showProperties(kind, id); };
    }
    drawing::ElementTreeModel* model = d->tree.get();
    d->services.showChild(QStringLiteral("Browse_Tree_Form"), [this, model, &st]() -> QWidget* {
        auto* w = new drawing::Browse_Tree_Form(*model);
        w->langText = model->langText;
        const QString caption = d->text("Browse_Tree_Form", 1);
        if (!caption.isEmpty())
            w->setWindowTitle(caption);
        if (st.ShowTooltips) {
            // An empty text sets no tooltip, so a missing translation shows nothing instead of an
            // empty box.
            if (const QString tip = d->text("Browse_Tree_Form", 2); !tip.isEmpty())
                w->TreeView1->setToolTip(tip);
        } else {
            w->TreeView1->setToolTip(QString());
        }
        return w;
    }, true);
    // Outside the factory, so a tree brought forward shows the present rows too.
    if (auto* w = dynamic_cast<drawing::Browse_Tree_Form*>(d->services.childWindow(QStringLiteral("Browse_Tree_Form"))))
        w->Load_Tree_From_DB();
}

// Opens a drawing file, as a picture inside the program or with a program started for it; the
// viewer decides and uses these hooks for it. A failure goes to the log.
void DrawingWorkbench::CADShow(const QString& fileName)
{
    drawing::CadViewerHooks h;
    common::UserSettings* settings = &d->ctx.settings;
    h.getSetting = [settings](const QString& k, const QString& def) { return settings->GetStatusSetting(k, def).toString(); };
    common::MessageLog* log = &d->ctx.log;
    h.logError = [log](const QString& t) { log->LogMessage(t, QString(), 0, true); };
    h.showPicture = [this](const QString& path, const QString& caption, QString* why) {
        // Read before the window shows: a file that is no picture, or one cut
        // short, brings up no empty window and leaves the shown picture alone.
        const QImage picture = drawing::readPicture(path, why);
        if (picture.isNull() || !d->services.showChild)
            return false;
        d->services.showChild(QStringLiteral("ShowCAD"), [] { return new drawing::ShowCAD; }, true);
        // Looked up again after showChild, since the window may have been open before and the
        // factory's object is not handed back.
        auto* w = dynamic_cast<drawing::ShowCAD*>(d->services.childWindow(QStringLiteral("ShowCAD")));
        if (!w)
            return false;
        w->showPicture(picture, caption);
        return true;
    };
    SystemServices* system = &d->ctx.system;
    h.startProgram = [system](const QString& program, const QStringList& args, QString* error) {
        return system->startProgram(program, args, error);
    };
    // The viewer lives for this one statement, and the hooks go with it.
    drawing::CadViewer(d->ctx.state.CatalogDbPath, std::move(h)).CADShow(fileName);
}

void DrawingWorkbench::mnu_new_Modul_Click() { showNewModuleDialog(); }

// Makes a new module and opens it. Returns true only when it was made; after an exception the
// former module's numbers are back and the failure is logged. editRecord is passed on to the
// moduleCreated service.
bool DrawingWorkbench::createModule(int32_t offer, int32_t module, int32_t width, int32_t height, int16_t count,
                                    const std::function<void()>& editRecord)
{
    drawing::DrawingSession* s = session();
    if (!s)
        return false;
    common::ProgramState& st = d->ctx.state;
    // Kept for the way back: the numbers are changed inside the step below, which can still fail
    // afterwards.
    const int32_t offerBefore = st.CurOfferId;
    const int32_t moduleBefore = st.CurModulId;
    // The rows, the numbers, the record and its recovery copy: one step, so
    // that a restart finds the new module whole or the open one whole.
    std::function<void()> recordBack;
    try {
        // The callback runs inside the session's step. It switches to the new numbers first, so
        // that moduleCreated finds them in the state, and keeps the function that service returns
        // for taking the record back.
        const bool made = s->newModule(width, height, [&] {
            st.CurOfferId = offer;
            st.CurModulId = module;
            if (d->services.moduleCreated)
                recordBack = d->services.moduleCreated(count, editRecord);
        });
        if (!made)
            return false;
    } catch (...) {
        // Empty when the failure came before the record was made; then only the numbers need to go
        // back.
        if (recordBack)
            recordBack();
        st.CurOfferId = offerBefore;
        st.CurModulId = moduleBefore;
        d->ctx.log.commandFailed(QStringLiteral("Modul_New_Working"),
                                 QStringLiteral("The new module was not made: the module that was open stays as it was."));
        return false;
    }
    if (d->services.setMainMenuEnable)
        d->services.setMainMenuEnable();
    // The window is shown before fitScale, so the scale is fitted to a window that is there, and
    // the redraw comes last because it uses that scale.
    showDrawWindow();
    showPalette();
    syncState();
    s->fitScale();
    s->redraw();
    // The dimensions dialog shows the new module.
    if (auto* dims = dynamic_cast<drawing::Modul_dimensions_form*>(
            d->services.childWindow ? d->services.childWindow(QStringLiteral("Modul_dimensions_form")) : nullptr)) {
        d->dims->load(s->geometry().module, vb::decimalSeparator());
        dims->showModel();
    }
    return true;
}

void DrawingWorkbench::Working_Snapshot()
{
    // The alignments take their own snapshot: one undo step each.
}

void DrawingWorkbench::Working_Undo()
{
    if (drawing::DrawingSession* s = session()) {
        // Before the step, so that a redraw caused by it already uses the present view switches.
        syncState();
        s->working().Working_Undo();
        // The add-on list shows what the step brought back.
        if (addOnsChanged)
            addOnsChanged(s->construction());
    }
}

void DrawingWorkbench::Working_Redo()
{
    // The same order as in the undo: switches, step, then the add-on list.
    if (drawing::DrawingSession* s = session()) {
        syncState();
        s->working().Working_Redo();
        if (addOnsChanged)
            addOnsChanged(s->construction());
    }
}

// Works on the elements selected in the shared drawing state. The geometry:: prefix is needed here
// and in the two methods below: without it the name would mean the method itself.
void DrawingWorkbench::L_Alignment()
{
    if (drawing::DrawingSession* s = session())
        geometry::L_Alignment(s->working(), d->drawing.SelectedIds);
}

void DrawingWorkbench::Down_Adjust()
{
    if (drawing::DrawingSession* s = session())
        geometry::Down_Adjust(s->working(), d->drawing.SelectedIds);
}

void DrawingWorkbench::Up_Adjust()
{
    if (drawing::DrawingSession* s = session())
        geometry::Up_Adjust(s->working(), d->drawing.SelectedIds);
}

// The arguments are ignored: the whole module is drawn again with the present switches, without a
// separate redraw of the selection.
void DrawingWorkbench::Visu_modul(int, int, int, int, int)
{
    if (drawing::DrawingSession* s = session()) {
        syncState();
        s->redraw();
    }
}

// Draws the selection only; the argument has no effect.
void DrawingWorkbench::Visu_Selected(int)
{
    if (drawing::DrawingSession* s = session())
        s->redrawSelected();
}

// Own commands are answered from whether a work database is open, without building a session for
// the question. Then come the two commands that depend on a callback handed in, and the rest goes
// to the fallback.
bool DrawingWorkbench::isAvailable(const QString& command) const
{
    static const QStringList mine = {
        QStringLiteral("mnu_new_Modul_Click"), QStringLiteral("Working_Snapshot"), QStringLiteral("Working_Undo"),
        QStringLiteral("Working_Redo"), QStringLiteral("L_Alignment"), QStringLiteral("Down_Adjust"),
        QStringLiteral("Up_Adjust"), QStringLiteral("Visu_modul"), QStringLiteral("Visu_Selected")};
    if (mine.contains(command))
        return bool(d->ctx.state.WorkDb);
    // Without the callback this command is not claimed here but passed on to the fallback at the
    // end.
    if (command == QLatin1String("mnu_Modul_Open_Click") && openModuleDialog)
        return bool(d->ctx.state.WorkDb);
    // The Info panel's window, once the program hands it in.
    if (command == QLatin1String("InfoForm") && showInfo)
        return true;
    return m_fallback.isAvailable(command);
}

void DrawingWorkbench::hideDimText()
{
    // A drawing that is not open gives null, and there is nothing to hide.
    if (auto* w = dynamic_cast<drawing::Draw_Form*>(d->drawWidget()))
        w->hideDimText();
}

// Returns 0 for normal, 1 for minimized and 2 for maximized. A missing window also counts as 0:
// the zoom then goes on to setHeight and setWidth, which do nothing without a window.
int DrawingWorkbench::windowState() const
{
    QMdiSubWindow* sub = d->drawSub();
    if (!sub)
        return 0;
    if (sub->isMinimized())
        return 1;
    return sub->isMaximized() ? 2 : 0;
}

// In twips: a window 300 pixels high gives 4500. Without a window it is 0.
double DrawingWorkbench::height() const
{
    QMdiSubWindow* sub = d->drawSub();
    return sub ? sub->height() * 15.0 : 0;
}

double DrawingWorkbench::width() const
{
    QMdiSubWindow* sub = d->drawSub();
    return sub ? sub->width() * 15.0 : 0;
}

// The zoom sizes the window and sets the scale itself: the fit that follows
// a change of the window's size leaves the scale as it was.
void DrawingWorkbench::setHeight(double twips)
{
    if (QMdiSubWindow* sub = d->drawSub()) {
        const double scale = d->drawing.DrawScale;
        // The division cuts off the fraction, so 5000 twips become 333 pixels. The width is passed
        // on unchanged, as setWidth is a step of its own.
        sub->resize(sub->width(), int(twips / 15));
        d->drawing.DrawScale = scale;
    }
}

void DrawingWorkbench::setWidth(double twips)
{
    if (QMdiSubWindow* sub = d->drawSub()) {
        // Taken before the resize and put back after it, as in setHeight; otherwise the fit would
        // overwrite the scale the zoom has just set.
        const double scale = d->drawing.DrawScale;
        sub->resize(int(twips / 15), sub->height());
        d->drawing.DrawScale = scale;
    }
}

// Sets the palette's icons from the view mode and from whether a module is open. The palette model
// is built if need be; without a work database there is none and nothing happens.
void DrawingWorkbench::setTollsIcons()
{
    drawing::ToolsPaletteModel* p = paletteModel();
    if (!p)
        return;
    const common::ProgramState& st = d->ctx.state;
    syncState();
    p->setTollsIcons(st.ViewMode, st.CurOfferId > 0 && st.CurModulId > 0);
}

}  // namespace vx::shell
