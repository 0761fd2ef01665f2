#pragma once
// The surfaces a construction is drawn on, and the one mapping between
// module millimetres, the surfaces' twips and pixels.
//
// Two families of output, as the drawers use them:
// - window drawing: lines, arcs and texts in surface units (twips, the
//   origin 200 twips inside the top-left corner); the drawers' module
//   millimetres are multiplied by DrawScale before they reach a surface;
// - closed figures: paths built point by point in whole millimetres, mapped
//   to pixels with the 200-twip margin taken in whole millimetres, filled
//   solid or with a hatch. They never reach a DXF file.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPoint>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace vx::drawing {

// Windows RGB number: red + 256 * green + 65536 * blue.
using Rgb = int32_t;
constexpr Rgb kBlack = 0;
constexpr Rgb kRed = 255;
constexpr Rgb kWhite = 16777215;

QColor windowsColor(int64_t rgb);

// Twips of the surfaces per pixel: 1440 / logical dpi (15 at 96 dpi).
struct PixelMapping {
    double DrawScale = 1;          // twips per module millimetre
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;

    // The margin of 200 twips in whole millimetres (half to even).
    int32_t marginMm() const;
    // A whole-millimetre point on the pixel grid. Throws vb::OverflowError
    // when x + margin leaves the 32-bit range.
    QPoint dcPoint(int32_t x, int32_t y) const;
    int32_t dcRadius(int32_t r) const;
    // A surface point (twips from the scale origin) in pixels.
    QPointF surfacePixels(double xTwips, double yTwips) const;
};

// Degrees handed to an angle arc: radians * 180 / 3.14159265 to 5 decimals.
float arcDegrees(float radians);

// A closed figure as the fill drawers build it: moves start sub-figures,
// an angle arc first adds a line from the current point to its start. Each
// point is kept in whole millimetres and in pixels. Built as a local value
// and handed whole to a surface, so a failure in the middle leaves nothing
// half-built behind.
class Figure {
public:
    struct Step {
        enum Kind { Move, Line, Arc } kind = Move;
        QPoint mm;          // Move / Line: the point; Arc: the centre
        QPoint px;
        int32_t r = 0;      // Arc: radius in mm
        int32_t rPx = 0;
        float startDeg = 0;
        float sweepDeg = 0;
        bool operator==(const Step&) const = default;
    };

    explicit Figure(const PixelMapping& m) : m_map(m) {}
    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    // start and sweep in radians (single precision, as the former calls had them).
    void arcAngle(int32_t cx, int32_t cy, int32_t r, float start, float sweep);

    const std::vector<Step>& steps() const { return m_steps; }
    bool empty() const { return m_steps.empty(); }

private:
    PixelMapping m_map;
    std::vector<Step> m_steps;
};

// Hatch styles of a fill: none, or the six Windows styles 0..5.
enum Hatch : int {
    SolidFill = -1,
    HatchHorizontal = 0,
    HatchVertical = 1,
    HatchFDiagonal = 2,
    HatchBDiagonal = 3,
    HatchCross = 4,
    HatchDiagCross = 5,
};

class DrawTarget {
public:
    virtual ~DrawTarget() = default;

    virtual void clear() = 0;
    virtual void setLineWidth(int pixels) = 0;
    virtual int lineWidth() const = 0;
    // Surface units: twips from the scale origin.
    virtual void line(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    // Counter-clockwise on screen from start to end (radians).
    virtual void arc(double cx, double cy, double r, double start, double end, Rgb colour) = 0;
    // The text's top-left corner at (x, y).
    virtual void text(double x, double y, const QString& text, Rgb colour) = 0;
    // Width and height of a text in the current font, in surface units.
    virtual QSizeF textSize(const QString& text) const = 0;
    // hatch: SolidFill or a Hatch style drawn in colour. Even-odd rule.
    virtual void fill(const Figure& figure, Rgb colour, int hatch) = 0;

    // The picture form's own properties; the drawing window ignores them.
    virtual void setVisible(bool) {}
    virtual bool visible() const { return true; }
    virtual void setSize(double widthTwips, double heightTwips) {}
    virtual QSizeF size() const { return {}; }
    virtual double fontSize() const { return 0; }
    virtual void setFontSize(double) {}

    // Ends pending painting, so the image is complete.
    virtual void flush() {}
    // The pixel grid of the closed figures: 1440 / logical dpi.
    virtual double twipsPerPixel() const { return 15; }
};

// Keeps every primitive it is given, for tests; texts measure 100 twips a
// character wide and 200 high, so boxes can be checked by hand.
class RecordingTarget : public DrawTarget {
public:
    struct Primitive {
        enum Kind { Line, Arc, Text, Fill, Clear } kind = Line;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Arc: centre, radius in x2
        double start = 0, end = 0;
        QString text;
        Rgb colour = 0;
        int width = 0;
        int hatch = SolidFill;
        std::vector<Figure::Step> figure;
    };

    void clear() override;
    void setLineWidth(int pixels) override { m_width = pixels; }
    int lineWidth() const override { return m_width; }
    void line(double x1, double y1, double x2, double y2, Rgb colour) override;
    void arc(double cx, double cy, double r, double start, double end, Rgb colour) override;
    void text(double x, double y, const QString& text, Rgb colour) override;
    QSizeF textSize(const QString& text) const override;
    void fill(const Figure& figure, Rgb colour, int hatch) override;

    void setVisible(bool v) override { m_visible = v; }
    bool visible() const override { return m_visible; }
    void setSize(double w, double h) override { m_size = QSizeF(w, h); }
    QSizeF size() const override { return m_size; }
    double fontSize() const override { return m_fontSize; }
    void setFontSize(double pt) override { m_fontSize = pt; }

    std::vector<Primitive> items;
    // The primitives of one kind, in drawing order.
    std::vector<Primitive> of(Primitive::Kind kind) const;

private:
    int m_width = 1;
    bool m_visible = true;
    QSizeF m_size;
    double m_fontSize = 12;
};

// Drawing on a raster of pixels: what is drawn stays until clear().
// Subclasses say where the pixels live.
class RasterTarget : public DrawTarget {
public:
    // originTwips: where surface point (0, 0) lies inside the raster's top
    // left corner (the drawing window's 200-twip margin; 0 for a picture
    // drawn from its corner).
    RasterTarget(const QFont& font, double twipsPerPixel, double originTwips = kSurfaceOrigin);
    static constexpr double kSurfaceOrigin = 200;
    ~RasterTarget() override;

    void clear() override;
    void setLineWidth(int pixels) override { m_width = pixels; }
    int lineWidth() const override { return m_width; }
    void line(double x1, double y1, double x2, double y2, Rgb colour) override;
    void arc(double cx, double cy, double r, double start, double end, Rgb colour) override;
    void text(double x, double y, const QString& text, Rgb colour) override;
    QSizeF textSize(const QString& text) const override;
    void fill(const Figure& figure, Rgb colour, int hatch) override;

    void setVisible(bool v) override { m_visible = v; }
    bool visible() const override { return m_visible; }
    void setSize(double widthTwips, double heightTwips) override;
    double fontSize() const override;
    void setFontSize(double pt) override;
    void flush() override;
    double twipsPerPixel() const override { return m_tpp; }

protected:
    // A painter in pixels on the raster, without transformation.
    virtual std::unique_ptr<QPainter> openPainter() = 0;
    virtual const QPaintDevice* device() const = 0;
    virtual void resizeRaster(double widthTwips, double heightTwips) = 0;
    virtual void clearRaster() = 0;
    // The raster's 32-bit pixels when they may be written directly, else null.
    virtual QImage* directImage() { return nullptr; }

private:
    QPainter& painter();
    void usePen(Rgb colour);
    const QFontMetricsF& metrics() const;

    double m_tpp;
    double m_origin;
    QFont m_font;
    std::unique_ptr<QPainter> m_painter;
    int m_width = 1;
    bool m_visible = true;
    // The pen last handed to the painter.
    bool m_penSet = false;
    Rgb m_penColour = 0;
    int m_penWidth = 0;
    mutable std::optional<QFontMetricsF> m_metrics;
};

// An image of its own: the drawing window shows it.
class ImageTarget : public RasterTarget {
public:
    // Size in twips; twipsPerPixel fixes the pixel grid (15 = 96 dpi).
    ImageTarget(double widthTwips, double heightTwips, const QFont& font, double twipsPerPixel = 15,
                double originTwips = kSurfaceOrigin);
    ~ImageTarget() override;

    QSizeF size() const override { return m_sizeTwips; }
    // The whole image, pending painting done.
    const QImage& image();

protected:
    std::unique_ptr<QPainter> openPainter() override;
    const QPaintDevice* device() const override { return &m_image; }
    void resizeRaster(double widthTwips, double heightTwips) override;
    void clearRaster() override;
    QImage* directImage() override { return &m_image; }

private:
    QSizeF m_sizeTwips;
    QImage m_image;
};

}  // namespace vx::drawing
