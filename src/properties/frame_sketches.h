#pragma once
// The two small sketches of the frame window, as numbers: where their
// shapes and lines lie (twips inside their panel) and what a mouse press
// hits. The window paints them; tests check the numbers.

#include <QPoint>
#include <QString>
#include <array>

namespace vx::properties::sketch {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

struct Line {
    QPoint from, to;
    bool operator==(const Line&) const = default;
};

// Handle sides as stored in Handle_Side.
enum HandleSideCode { NoSide = 0, SideLeft = 1, SideBottom = 2, SideRight = 3, SideTop = 4 };

// The handle sketch (Frame2): the wing's outer and inner outline, the
// handle bar and the dimension lines of a typed position.
struct HandleSketch {
    Rect outer{585, 270, 1300, 1400};
    Rect inner{735, 420, 1000, 1100};
    int border = 1;       // inner outline, pixels
    int px = 15, py = 15;  // twips a pixel

    // The band pressed: 1 left, 2 bottom, 3 right, 4 top; 0 elsewhere
    // (corner squares, the inner outline, borders, outside).
    int hitSide(int x, int y) const;
    Line centreVertical() const;
    Line centreHorizontal() const;
    // Up-left, down-left, down-right, up-right joints.
    std::array<Line, 4> cornerLines() const;
    // The bar for a side; side 0 collapses it, any other value keeps it.
    Line bar(int side, const Line& previous) const;

    // Where the typed position's box and its two dimension lines go.
    struct Position {
        bool shown = false;
        QPoint box{675, 1755};
        Line lineOr{{360, 990}, {360, 1665}};
        Line lineEnd{{270, 1665}, {585, 1665}};
    };
    Position position(bool centred, int side, const Position& previous) const;
};

// The corner sketch (FrameU): one joint line per corner.
struct CornerSketch {
    Rect outer{10, 10, 1095, 1095};
    Rect inner{250, 250, 615, 615};
    int border = 1;
    int px = 15, py = 15;

    // 1 up-left, 2 down-left, 3 down-right, 4 up-right; 0 elsewhere.
    int hitCorner(int x, int y) const;
    // The joint lines of a code, in the same corner order; a digit other
    // than 0, 1 or 2 keeps that corner's previous outer end.
    std::array<Line, 4> lines(const QString& code, const std::array<Line, 4>& previous) const;
    static std::array<Line, 4> laidOut();
};

// The code with the corner at position (1 to 4) stepped 0, 1, 2, 0; an
// empty code counts as "0000"; any other position gives "".
QString CycleCornerCode(const QString& code, int position);

}  // namespace vx::properties::sketch
