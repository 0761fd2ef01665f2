#pragma once
// The open module's drawing and editing put together for the windows: the
// construction with its work database and undo history, the geometry, the
// editing command runner, the renderer on the drawing window's image and the
// window's logic. The program hands in its databases, look-ups and state;
// nothing here is a widget.

#include "drawing/draw_form_model.h"
#include "drawing/drawing_state.h"
#include "drawing/panel_filters.h"
#include "geometry/geometry_context.h"
#include "model/edit_context.h"

#include <QFont>
#include <functional>
#include <memory>

namespace vx::db {
class Database;
}
namespace vx::geometry {
class ContextEditGeometry;
class WorkingSession;
}
namespace vx::model {
class CommandRunner;
}

namespace vx::drawing {

class DrawingCatalogue;
class ImageTarget;
class Renderer;

class DrawingSession {
public:
    // workDb keeps Working_table and the undo snapshots. state is the
    // program's drawing state (scale, layer, selection). fill may be null:
    // new elements then get no standard.
    DrawingSession(db::Database& workDb, DrawingState& state, geometry::GeometryContext geometry,
                   DrawingCatalogue* catalogue, model::StandardsFill* fill);
    // The fill made over this session's editing context (the options
    // panel's choices), owned by the session; an empty factory or a null
    // result leaves new elements without a standard.
    using FillFactory = std::function<std::unique_ptr<model::StandardsFill>(model::EditContext&)>;
    DrawingSession(db::Database& workDb, DrawingState& state, geometry::GeometryContext geometry,
                   DrawingCatalogue* catalogue, const FillFactory& makeFill);
    ~DrawingSession();

    model::Construction& construction();
    geometry::WorkingSession& working() { return *m_session; }
    geometry::GeometryContext& geometry() { return m_geo; }
    model::CommandRunner& runner() { return *m_runner; }
    model::EditContext& edit() { return m_edit; }
    DrawFormModel& form() { return *m_form; }
    Renderer& renderer() { return *m_renderer; }
    DrawingState& state() { return m_state; }
    // The options panel's filters after the last release.
    EvalPanelFilters& panelFilters() { return m_filters; }

    // The drawing window's image, sized in twips; the drawing is fitted to it.
    void setImageSize(double widthTwips, double heightTwips);
    const QImage& image();
    // Called after every drawing on the image (the window repaints).
    std::function<void()> changed;
    // Called after every full redraw: the construction may have changed.
    std::function<void()> redrawn;
    // Called when the panel's filters changed outside a release.
    std::function<void()> filtersChanged;
    // Nothing is picked any more (another module made or opened): the
    // selection, and the panel's filters with it, as on empty space.
    void dropSelection();

    // Restarts the construction: one root cell of the size, the module's
    // corners square, an empty undo history. False for a size below 1 mm.
    // Throws DbError when it cannot be stored: the open module stays as it was.
    // alsoStore: the caller's writes of the step (the new module's record and
    // recovery copy), in its transaction; a throw fails the step.
    bool newModule(int32_t width, int32_t height, const std::function<void()>& alsoStore = {});
    // The scale that shows the whole module with its dimensions in the image.
    void fitScale();
    // Visu_modul: cleared and drawn whole, nothing highlighted.
    void redraw();
    // A run over many modules with nobody watching (the offer copy): no
    // undo history is kept and the drawing waits; leaving draws once if
    // anything asked for it meanwhile.
    void setUnattended(bool on);
    // Visu_Selected over the current picture.
    void redrawSelected();

private:
    void init(DrawingCatalogue* catalogue);
    void applyFilters();

    db::Database& m_db;
    DrawingState& m_state;
    geometry::GeometryContext m_geo;
    model::EditContext m_edit;
    model::StandardsFill m_noFill;
    std::unique_ptr<model::StandardsFill> m_ownFill;
    model::StandardsFill* m_fill;
    int16_t m_braders = 0;
    bool m_unattended = false;
    bool m_redrawPending = false;
    std::unique_ptr<geometry::ContextEditGeometry> m_editGeometry;
    std::unique_ptr<geometry::WorkingSession> m_session;
    std::unique_ptr<model::CommandRunner> m_runner;
    std::unique_ptr<ImageTarget> m_image;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<DrawFormModel> m_form;
    EvalPanelFilters m_filters;
};

}  // namespace vx::drawing
