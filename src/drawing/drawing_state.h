#pragma once
// The drawing's shared state: scale, view layer, colour switch, selection,
// the dimension styles and the dimension chains left for hit testing, and
// the flag that keeps input out while a drawing or an export runs.

#include <QList>
#include <QString>
#include <cstdint>

namespace vx::drawing {

// Drawing modes: below 10 the drawing window, from 10 the picture form.
enum VisuMode : int {
    ModeScreen = 1,
    ModePicture = 10,    // plain picture and DXF export
    ModeOffer = 11,      // offer picture: no cell numbers
    ModeScheme = 12,     // scheme picture
};

// View layers.
enum ViewLayer : int { LayerConstruction = 0, LayerBlinds = 1, LayerNets = 2 };

// One dimension of a chain; the text box in module millimetres.
struct DimEdge {
    int32_t Id = 0;        // beam id, 1 for the module's width or height
    int32_t Prev_Id = 0;
    int32_t Level = 0;     // row, 1 nearest the module
    int32_t Text_x1 = 0, Text_y1 = 0, Text_x2 = 0, Text_y2 = 0;
    double Pos = 0;
    double Prev_Pos = 0;
    bool operator==(const DimEdge&) const = default;
};

struct DimEdges {
    QList<DimEdge> X;   // along the width: the chain under the module
    QList<DimEdge> Y;   // along the height: the chain right of the module
    int32_t XRows = 0;  // DimRows
    int32_t YRows = 0;
    void clear() { *this = DimEdges{}; }
    bool empty() const { return X.isEmpty() && Y.isEmpty(); }
};

// The module's DimFlags: the style of each kind of drawing (0 none,
// 1 baseline rows, 2 chain and overall).
struct DimFlags {
    int Draw_Dimensions = 1;
    int Offer_Dimensions = 1;
    int Scheme_Dimensions = 1;
};

struct DrawingState {
    double DrawScale = 1;   // twips per module millimetre
    int ViewMode = LayerConstruction;
    int PaintGlazing = 0;   // "Paint Glazing": 1 draws the colour fills
    int DrawPenWidth = 1;
    QString SelectedIds;    // "(id)(id)..."
    DimFlags dimFlags;
    int DimStyle = 0;       // the style of the last drawing that chose one
    DimEdges dimEdges;      // the drawing window's chains; pictures keep their own
    bool busy = false;      // a drawing or an export runs: input waits

    // Another module was opened or created: the chains of the last one
    // must not be hit any more.
    void moduleChanged() { dimEdges.clear(); }
};

// Marks the state busy for its lifetime; nested use keeps it busy.
class BusyScope {
public:
    explicit BusyScope(DrawingState& s) : m_s(s), m_was(s.busy) { s.busy = true; }
    ~BusyScope() { m_s.busy = m_was; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
private:
    DrawingState& m_s;
    bool m_was;
};

}  // namespace vx::drawing
