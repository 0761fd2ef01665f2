#pragma once
// The module renderer and its element drawers: the construction in memory
// drawn on the drawing window's image, on the picture form, or (while a
// DXF writer is set) its lines and arcs into a DXF file.
//
// Each drawer reads its own rows from the construction; no shared cursor.
// A drawer logs its own failure ("Error <name>: " + " - " + description)
// and ends; what it drew stays, and the renderer goes on with the next row.

#include "drawing/draw_target.h"
#include "drawing/drawing_catalogue.h"
#include "drawing/drawing_state.h"
#include "drawing/dxf_writer.h"
#include "geometry/geometry_context.h"
#include "geometry/glass_outline.h"
#include "model/working_table.h"

#include <array>
#include <exception>
#include <functional>

namespace vx::drawing {

// What other subsystems draw or look up for the renderer. An unset hook
// falls back to the built-in one (the opening symbols and handle marks of
// opening_symbols.h; the module information window is taken as closed).
struct RenderHooks {
    // Visu_Opening / Visu_Handle: (id, width, colour, mode, DrawScale).
    std::function<void(int32_t, int, Rgb, int, double)> Visu_Opening;
    std::function<void(int32_t, int, Rgb, int, double)> Visu_Handle;
    std::function<QString(const QString& wingId, int brotherIndex)> GetMosquBrothers;
    std::function<QString(const QString& wingId, int brotherIndex)> GetMosquBrothersOf;
    // left, top, right, bottom in whole millimetres.
    std::function<std::array<int32_t, 4>(const QString& selection)> BlindSMinMaxP;
    // InfoForm.LoadModInfo, set only while the module information window is open.
    std::function<void()> LoadModInfo;
    // GetStatusSetting: the per-user "Status" value (the default stored when missing).
    std::function<QString(const QString& key, const QString& def)> GetStatusSetting;
};

// Stand-ins of the net and blind look-ups over the construction.
std::array<int32_t, 4> blindExtent(const model::Construction& c, const QString& selection,
                                   model::EngineLog& log);
QString mosquitoBrothers(const model::Construction& c, const QString& wingId, int brotherIndex,
                         model::EngineLog& log);
QString mosquitoNetOf(const model::Construction& c, const QString& wingId, int brotherIndex,
                      model::EngineLog& log);

class Renderer {
public:
    Renderer(const model::Construction& c, geometry::GeometryContext& ctx, DrawingState& state)
        : m_c(c), m_ctx(ctx), m_state(state) {}

    DrawTarget* screen = nullptr;    // Draw_Form's image (modes below 10)
    DrawTarget* picture = nullptr;   // FotoF (modes 10 and above)
    DrawingCatalogue* catalogue = nullptr;
    DxfWriter* dxf = nullptr;        // set while an export draws: lines and arcs go there
    RenderHooks hooks;

    // The whole module. A highlight width below 1 is raised to 1 in the
    // caller's variable. Refused (false) while another drawing runs.
    bool Visu_modul(int width, Rgb colour, int mode, int& highlightWidth, int32_t highlightId);
    // The selected elements in red on the drawing window.
    bool Visu_Selected(int width);

    // Element drawers.
    void Visu_Cell(int32_t id, int width, Rgb colour, int mode);
    void Visu_Frame(int32_t id, int width, Rgb colour, int mode);
    void Visu_Frame_Hatch(int32_t id, int width, Rgb colour, int mode);
    void Fill_Frame_Hatch(int32_t id, int width, Rgb colour, int mode);
    void Visu_Frame_Color(int32_t id, int width, Rgb colour, int mode);
    void Visu_beam(int32_t id, int width, Rgb colour, int mode);
    void Visu_beam_Color(int32_t id, int width, Rgb colour, int mode);
    void Visu_Cell_N(int32_t id, Rgb colour, int mode);
    void Visu_Cell_Glazing(int32_t id, int width, Rgb colour, int mode, bool fill);
    void Visu_Cell_Glazing_Color(int32_t id, int width, Rgb colour, int mode, bool fill);
    void Paint_Blinds(const QString& blindId, const QString& cells, const QString& corrections, int mode,
                      Rgb colour);
    void Visu_Dim(Rgb colour, int mode);
    void Visu_AddElements(Rgb colour, int mode, int32_t frameId);

    // GetGlassColor: (fill colour, fill type); (0, 0) for an unknown pack.
    FillSettings GetGlassColor(const QString& packId);

    // The window family in module millimetres: to the surface of the mode,
    // or to the DXF file while one is set.
    void My_Line(double x1, double y1, double x2, double y2, Rgb colour, int mode);
    void My_Arc(double cx, double cy, double r, double start, double end, Rgb colour, int mode);
    // Window drawing only, never into a DXF file (the machining drawings use them).
    void My_Circle(double cx, double cy, double r, Rgb colour, int mode);
    void My_Line_Scaled(double x1, double y1, double x2, double y2, Rgb colour, int mode);
    // The text at the point in the surface's current font, in black.
    void My_Print(double x, double y, const QString& text, int mode);

private:
    void drawOutline(const model::Element& e, Rgb colour, int mode);
    void drawOpeningAndHandle(int32_t id, int width, Rgb colour, int mode);
    const model::Element* beamEdges(int32_t id, int width, Rgb colour, int mode);
    void paintGlass(int32_t id, const geometry::GlassPoly& g, int width, Rgb colour, int mode, bool fill);
    DrawTarget& target(int mode);
    PixelMapping mapping(const DrawTarget& t) const;
    void fail(const char* head, const std::exception& e);
    // The element of that id as the drawers may use it. One with a Null
    // coordinate or size (read as 0) throws, as in the geometry: its figure
    // is skipped and the drawer logs it, instead of a figure drawn at 0.
    const model::Element& drawable(int32_t id) const;
    // For a drawer made of two: true (and one logged line) when the element
    // has a Null coordinate, so neither part draws nor logs it again.
    bool skipNull(int32_t id, const char* head);
    void setDimStyle(int mode);
    int32_t profileColour(const QString& profileCode);
    std::array<int32_t, 4> blindRect(const QString& cells);

    const model::Construction& m_c;
    geometry::GeometryContext& m_ctx;
    DrawingState& m_state;
};

}  // namespace vx::drawing
