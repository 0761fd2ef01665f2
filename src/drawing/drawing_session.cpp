/*
 * Joins a working session, a command runner, a renderer, an image and a form model around one
 * construction, and repaints the image as it changes. The constructors choose the fill, then
 * init() builds the objects and gives the form, the runner and the session callbacks that lead
 * back to redraw() and redrawSelected(). Painting uses the DrawScale that fitScale() derives from
 * the image size and the root element, so a new size or module is fitted before it is drawn. In
 * unattended mode repaints are only noted, and one full redraw follows when the mode ends.
 */
#include "drawing/drawing_session.h"

#include "drawing/draw_target.h"
#include "drawing/renderer.h"
#include "geometry/edit_geometry.h"
#include "geometry/working_session.h"
#include "model/command_runner.h"
#include "model/construction_editor.h"
#include "model/module_storage.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace vx::drawing {

// A fill passed in is not owned and must outlive the session; null selects the session's own
// m_noFill.
DrawingSession::DrawingSession(db::Database& workDb, DrawingState& state, geometry::GeometryContext geometry,
                               DrawingCatalogue* catalogue, model::StandardsFill* fill)
    : m_db(workDb), m_state(state), m_geo(std::move(geometry)), m_fill(fill ? fill : &m_noFill)
{
    init(catalogue);
}

// The factory runs in the body because it needs the constructed m_edit, and before init() because
// the runner is built with *m_fill. An empty factory or a null result leaves m_noFill in place.
DrawingSession::DrawingSession(db::Database& workDb, DrawingState& state, geometry::GeometryContext geometry,
                               DrawingCatalogue* catalogue, const FillFactory& makeFill)
    : m_db(workDb), m_state(state), m_geo(std::move(geometry)), m_fill(&m_noFill)
{
    if (makeFill)
        m_ownFill = makeFill(m_edit);
    if (m_ownFill)
        m_fill = m_ownFill.get();
    init(catalogue);
}

// The order matters: the runner takes the construction and snapshots of m_session, and the form
// takes pointers to the runner and the renderer. The callbacks capture this, so the session must
// stay at its address.
void DrawingSession::init(DrawingCatalogue* catalogue)
{
    m_editGeometry = std::make_unique<geometry::ContextEditGeometry>(m_geo);
    m_session = std::make_unique<geometry::WorkingSession>(m_db, m_geo);
    m_runner = std::make_unique<model::CommandRunner>(m_db, m_session->construction(), m_geo.module, m_braders,
                                                      m_session->snapshots(), m_edit, *m_fill, *m_editGeometry,
                                                      m_geo.log);
    // At the default 15 twips per pixel this is 547 by 395 pixels, until setImageSize() is called.
    m_image = std::make_unique<ImageTarget>(8205, 5925, QFont());
    m_renderer = std::make_unique<Renderer>(m_session->construction(), m_geo, m_state);
    m_renderer->screen = m_image.get();
    m_renderer->catalogue = catalogue;
    m_form = std::make_unique<DrawFormModel>(m_session->construction(), m_state, m_edit, m_geo.log);
    m_form->setRunner(m_runner.get());
    m_form->setRenderer(m_renderer.get());
    m_form->setGeometry(&m_geo);
    m_form->setRedraw([this] { redraw(); });
    m_form->setRedrawSelected([this] { redrawSelected(); });
    m_runner->setRedraw([this] { redraw(); });
    m_runner->setRepair([](model::Construction& c) { CheckBlinds(c); });
    // After every release: the panel's filters, and the blinds checked
    // (a command of its own only when one had to be repaired).
    m_form->hooks.selectionDropped = [this] {
        applyFilters();
        if (filtersChanged)
            filtersChanged();
    };
    // The blinds are checked on a copy, so that looking does not alter the construction outside a
    // command. The command started for a repair has an empty body, as the change itself is left to
    // the CheckBlinds registered with setRepair.
    m_form->hooks.afterRelease = [this] {
        applyFilters();
        model::Construction probe = construction();
        if (CheckBlinds(probe))
            m_runner->run(QStringLiteral("CheckBlinds"), [](model::ConstructionEditor&) {});
    };
    m_session->setRedraw([this] { redraw(); });
    m_session->setRedrawSelected([this] { redrawSelected(); });
}

DrawingSession::~DrawingSession() = default;

void DrawingSession::applyFilters()
{
    SetHardwareFlilter(construction(), m_form->lastSel, m_filters);
    SetEvalObjFlilter(construction(), m_state.SelectedIds, m_filters);
}

void DrawingSession::dropSelection() { m_form->dropSelection(); }

model::Construction& DrawingSession::construction() { return m_session->construction(); }

void DrawingSession::setImageSize(double widthTwips, double heightTwips)
{
    m_image->setSize(widthTwips, heightTwips);
    // The scale depends on the size just set, so it is fitted before anything is painted.
    fitScale();
    // With no module open the window stays empty: there is nothing to draw.
    if (construction().rows.empty())
        m_image->clear();
    else
        redraw();
}

const QImage& DrawingSession::image() { return m_image->image(); }

// A side below 1 returns false with nothing touched. Failures while building or storing the module
// are rethrown, so a caller has to expect both false and an exception.
bool DrawingSession::newModule(int32_t width, int32_t height, const std::function<void()>& alsoStore)
{
    if (width < 1 || height < 1)
        return false;
    // The open module stays open, as it was, when the new one cannot be stored.
    const int16_t braders = m_braders;
    const QString selected = m_state.SelectedIds;
    const QString editSelected = m_edit.SelectedIds;
    try {
        m_session->atomically([&] {
            m_state.SelectedIds.clear();
            m_edit.SelectedIds.clear();
            m_geo.module = model::ModuleShape{};
            m_geo.module.width = width;
            m_geo.module.height = height;
            m_braders = 0;
            construction().newModule(width, height, m_edit.DBCombo_Glazing);
            // The options panel's standard or prototype on the root cell, as
            // on every cell the editing makes.
            model::fillCellOfPanel(*m_fill, construction(), m_edit.ModeTab, 1, 2,
                                   [this](const QString&, const std::function<void()>& call) {
                                       try {
                                           call();
                                       } catch (const std::exception& e) {
                                           m_geo.log.error(QStringLiteral("Error Modul_New_Working: ") +
                                                           QStringLiteral(" - ") + QString::fromStdString(e.what()));
                                       }
                                   });
            m_session->recalculate(true);
            m_session->Working_Snapshots_Clear();
            // Runs last, on the recalculated module, and inside the atomic block, so that an
            // exception from it fails the whole creation.
            if (alsoStore)
                alsoStore();
            return true;
        });
    } catch (...) {
        // These members are put back by hand before rethrowing; the view steps below are then
        // skipped.
        m_braders = braders;
        m_state.SelectedIds = selected;
        m_edit.SelectedIds = editSelected;
        throw;
    }
    // The view is reset only once the module is stored, and the scale is fitted before redraw()
    // paints with it.
    m_state.moduleChanged();
    dropSelection();
    fitScale();
    redraw();
    return true;
}

// Without a root element or with an empty image the former scale is kept.
void DrawingSession::fitScale()
{
    const QSizeF size = m_image->size();
    const model::Element* root = construction().find(1);
    if (!root || size.isEmpty())
        return;
    // The module's limiting side takes 83 % of the window's, as a module is
    // fitted when it is opened; the rest is room for the dimension chains.
    const auto side = [](double mm) { return int32_t(std::lround(std::max(1.0, mm))); };
    // Sides go in as whole numbers of at least 1: 0.4 becomes 1 and 1200.5 becomes 1201, so no
    // zero or negative side reaches the fitting.
    m_state.DrawScale = model::fitDrawScale(side(root->Real_x_down - root->Real_x_up),
                                            side(root->Real_y_down - root->Real_y_up), size);
}

// The runner keeps no history while the mode is on. Ten repaint requests made in that time cost a
// single redraw at the end, and none if nothing asked for one.
void DrawingSession::setUnattended(bool on)
{
    if (m_unattended == on)
        return;
    // Must change before the redraw() below, which would otherwise just set the pending flag
    // again.
    m_unattended = on;
    m_runner->setKeepHistory(!on);
    if (!on && m_redrawPending) {
        m_redrawPending = false;
        redraw();
    }
}

void DrawingSession::redraw()
{
    if (m_unattended) {
        m_redrawPending = true;
        return;
    }
    // With a scale of 0 nothing is painted and neither callback is called.
    if (m_state.DrawScale == 0)
        return;
    int width = 0;
    m_renderer->Visu_modul(m_state.DrawPenWidth, kBlack, ModeScreen, width, 0);
    if (changed)
        changed();
    if (redrawn)
        redrawn();
}

// A request held back here shares the pending flag with redraw(), so it is made up for by a full
// redraw. When it paints at once, it calls changed but not redrawn.
void DrawingSession::redrawSelected()
{
    if (m_unattended) {
        m_redrawPending = true;
        return;
    }
    m_renderer->Visu_Selected(m_state.DrawPenWidth);
    if (changed)
        changed();
}

}  // namespace vx::drawing
