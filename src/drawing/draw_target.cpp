/*
 * Turns drawing calls in twips into pixels, or into a list of primitives that can be read back.
 * RasterTarget keeps one painter open across calls and remembers its pen and font metrics; flush()
 * ends that painter and forgets the pen, and has to run before the raster is replaced or handed
 * out. ImageTarget supplies the image painted on. Outlines to be filled go another way: a Figure
 * converts its points from millimetres to whole pixels through PixelMapping as they are added, and
 * fill() takes those pixels without further scaling.
 */
#include "drawing/draw_target.h"

#include "platform/vb/vb_number.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace vx::drawing {

QColor windowsColor(int64_t rgb)
{
    // Red sits in the lowest byte and bits above the 24th are dropped: 0xFF8000 gives red 0, green
    // 128, blue 255.
    const auto v = uint32_t(rgb & 0xFFFFFF);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int32_t PixelMapping::marginMm() const
{
    if (DrawScale == 0)
        throw vb::OverflowError("Division by zero");
    return vb::CLng(200.0 / DrawScale);
}

QPoint PixelMapping::dcPoint(int32_t x, int32_t y) const
{
    // The margin is added in whole millimetres, before scaling. With DrawScale 2 and 15 twips per
    // pixel, x = 50 becomes 50 + 100 = 150 mm, 300 twips, pixel 20. The 64-bit sums let the range
    // check see an overflow instead of wrapping.
    const int64_t off = marginMm();
    const int64_t sx = int64_t(x) + off;
    const int64_t sy = int64_t(y) + off;
    if (sx > INT32_MAX || sx < INT32_MIN || sy > INT32_MAX || sy < INT32_MIN)
        throw vb::OverflowError("Overflow");
    return QPoint(vb::CLng(double(sx) * DrawScale / twipsPerPixelX),
                  vb::CLng(double(sy) * DrawScale / twipsPerPixelY));
}

int32_t PixelMapping::dcRadius(int32_t r) const
{
    // A length takes no margin. The horizontal resolution serves for both axes.
    return vb::CLng(double(r) * DrawScale / twipsPerPixelX);
}

QPointF PixelMapping::surfacePixels(double xTwips, double yTwips) const
{
    // Adds exactly 200 twips and keeps fractions, so it can differ slightly from dcPoint: at
    // DrawScale 3 the margin there is 67 mm, which is 201 twips.
    return QPointF((xTwips + 200) / twipsPerPixelX, (yTwips + 200) / twipsPerPixelY);
}

float arcDegrees(float radians)
{
    return float(vb::Round(double(radians) * 180 / 3.14159265, 5));
}

void Figure::moveTo(int32_t x, int32_t y)
{
    Step s;
    s.kind = Step::Move;
    s.mm = QPoint(x, y);
    // Stored as a value now, so later changes to the mapping leave this step alone. If the
    // conversion throws, the step is not added and the figure keeps its earlier ones.
    s.px = m_map.dcPoint(x, y);
    m_steps.push_back(s);
}

void Figure::lineTo(int32_t x, int32_t y)
{
    Step s;
    s.kind = Step::Line;
    s.mm = QPoint(x, y);
    s.px = m_map.dcPoint(x, y);
    m_steps.push_back(s);
}

void Figure::arcAngle(int32_t cx, int32_t cy, int32_t r, float start, float sweep)
{
    Step s;
    s.kind = Step::Arc;
    s.mm = QPoint(cx, cy);
    s.px = m_map.dcPoint(cx, cy);
    s.r = r;
    s.rPx = m_map.dcRadius(r);
    s.startDeg = arcDegrees(start);
    s.sweepDeg = arcDegrees(sweep);
    m_steps.push_back(s);
}

// ---- recording ----

void RecordingTarget::clear()
{
    items.clear();
    Primitive p;
    p.kind = Primitive::Clear;
    // The list restarts with a Clear entry, so after a clear it holds one item, not none.
    items.push_back(p);
}

void RecordingTarget::line(double x1, double y1, double x2, double y2, Rgb colour)
{
    Primitive p;
    p.kind = Primitive::Line;
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    p.colour = colour;
    p.width = m_width;
    items.push_back(p);
}

void RecordingTarget::arc(double cx, double cy, double r, double start, double end, Rgb colour)
{
    Primitive p;
    p.kind = Primitive::Arc;
    // An arc reuses the line's fields: x1 and y1 are the centre, x2 is the radius, and y2 keeps
    // its default.
    p.x1 = cx, p.y1 = cy, p.x2 = r;
    p.start = start, p.end = end;
    p.colour = colour;
    p.width = m_width;
    items.push_back(p);
}

void RecordingTarget::text(double x, double y, const QString& text, Rgb colour)
{
    Primitive p;
    p.kind = Primitive::Text;
    p.x1 = x, p.y1 = y;
    p.text = text;
    p.colour = colour;
    items.push_back(p);
}

QSizeF RecordingTarget::textSize(const QString& text) const
{
    // A fixed size per character makes layouts independent of installed fonts: "abc" measures 300
    // by 200.
    return QSizeF(100.0 * text.size(), 200.0);
}

void RecordingTarget::fill(const Figure& figure, Rgb colour, int hatch)
{
    Primitive p;
    p.kind = Primitive::Fill;
    p.colour = colour;
    p.hatch = hatch;
    p.figure = figure.steps();
    items.push_back(p);
}

std::vector<RecordingTarget::Primitive> RecordingTarget::of(Primitive::Kind kind) const
{
    std::vector<Primitive> out;
    for (const Primitive& p : items)
        if (p.kind == kind)
            out.push_back(p);
    return out;
}

// ---- raster ----

RasterTarget::RasterTarget(const QFont& font, double twipsPerPixel, double originTwips)
    : m_tpp(twipsPerPixel), m_origin(originTwips), m_font(font)
{
}

RasterTarget::~RasterTarget() = default;

QPainter& RasterTarget::painter()
{
    // Opened on first use and kept until flush(). The font is set here because setFontSize() can
    // reach only a painter that is already open.
    if (!m_painter) {
        m_painter = openPainter();
        m_painter->setFont(m_font);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    }
    return *m_painter;
}

void RasterTarget::flush()
{
    m_painter.reset();
    // The next painter starts with a default pen, so a remembered one would make usePen() skip the
    // setting it needs.
    m_penSet = false;
}

void RasterTarget::clear()
{
    flush();
    clearRaster();
}

void RasterTarget::setSize(double widthTwips, double heightTwips)
{
    flush();
    // The metrics were measured against the old raster and are rebuilt on demand.
    m_metrics.reset();
    resizeRaster(std::max(0.0, widthTwips), std::max(0.0, heightTwips));
}

double RasterTarget::fontSize() const
{
    return m_font.pointSizeF();
}

void RasterTarget::setFontSize(double pt)
{
    if (pt <= 0)
        return;
    m_font.setPointSizeF(pt);
    m_metrics.reset();
    if (m_painter)
        m_painter->setFont(m_font);
}

// ---- image ----

ImageTarget::ImageTarget(double widthTwips, double heightTwips, const QFont& font, double twipsPerPixel,
                         double originTwips)
    : RasterTarget(font, twipsPerPixel, originTwips)
{
    // ImageTarget's own resizeRaster runs here; the base constructor could not have reached it.
    resizeRaster(widthTwips, heightTwips);
}

ImageTarget::~ImageTarget()
{
    // The painter ends before the image it paints on goes.
    flush();
}

void ImageTarget::resizeRaster(double widthTwips, double heightTwips)
{
    m_sizeTwips = QSizeF(widthTwips, heightTwips);
    const int w = std::max(1, vb::CLng(widthTwips / twipsPerPixel()));
    const int h = std::max(1, vb::CLng(heightTwips / twipsPerPixel()));
    // With an unchanged pixel size the picture and any resolution settings stay; just the size in
    // twips above is updated.
    if (!m_image.isNull() && m_image.width() == w && m_image.height() == h)
        return;
    QImage img(w, h, QImage::Format_RGB32);
    // The pixel grid fixes the logical dpi, so fonts measure the same everywhere.
    const int dpm = vb::CLng(1440.0 / twipsPerPixel() / 0.0254);
    // At 15 twips per pixel this is 96 dots per inch, or 3780 per metre after rounding.
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    // What was drawn stays where it still fits.
    if (!m_image.isNull()) {
        // The inner scope ends this painter before img is moved away beneath it.
        QPainter p(&img);
        p.drawImage(0, 0, m_image);
    }
    m_image = std::move(img);
}

std::unique_ptr<QPainter> ImageTarget::openPainter()
{
    return std::make_unique<QPainter>(&m_image);
}

const QImage& ImageTarget::image()
{
    flush();
    return m_image;
}

void ImageTarget::clearRaster()
{
    m_image.fill(Qt::white);
}

void RasterTarget::usePen(Rgb colour)
{
    QPainter& p = painter();
    // Skips the pen change when colour and width match the last one; text() and flush() reset
    // m_penSet because they invalidate that memory.
    if (m_penSet && m_penColour == colour && m_penWidth == m_width)
        return;
    QPen pen(windowsColor(colour));
    pen.setWidth(std::max(1, m_width));
    // Wide pens end round as the window's own lines did; thin ones keep
    // the rasterizer's fast path.
    pen.setCapStyle(m_width > 1 ? Qt::RoundCap : Qt::FlatCap);
    p.setPen(pen);
    m_penSet = true;
    m_penColour = colour;
    m_penWidth = m_width;
}

namespace {

// A thin line straight into 32-bit pixels, clipped to the image first, so a
// far-off point of a zoomed drawing costs no more than the visible part.
void plotLine(QImage& img, QPointF a, QPointF b, QRgb px)
{
    // Pixel (i, j) covers [i, i + 1) x [j, j + 1).
    const double xmax = img.width() - 1e-9, ymax = img.height() - 1e-9;
    // t0 to t1 is the part of a-b still inside. In an image 100 wide, a line from x = -50 to 150
    // is cut to about 0.25 to 0.75, pixels 0 to 99.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    auto clip = [&](double p, double q) {
        // Parallel to this edge: the line is wholly inside or wholly outside it.
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        // A negative p means the line enters across this edge and raises t0; a positive one means
        // it leaves and lowers t1.
        if (p < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!clip(-dx, a.x()) || !clip(dx, xmax - a.x()) || !clip(-dy, a.y()) || !clip(dy, ymax - a.y()))
        return;
    int x0 = int(std::floor(a.x() + t0 * dx)), y0 = int(std::floor(a.y() + t0 * dy));
    const int xe = int(std::floor(a.x() + t1 * dx)), ye = int(std::floor(a.y() + t1 * dy));
    const int sx = x0 < xe ? 1 : -1, sy = y0 < ye ? 1 : -1;
    const int ddx = std::abs(xe - x0), ddy = -std::abs(ye - y0);
    // Integer error stepping; ddy is negative. From (0,0) to (4,2) it plots (0,0), (1,1), (2,1),
    // (3,2), (4,2).
    int err = ddx + ddy;
    uchar* bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    const int w = img.width(), h = img.height();
    for (;;) {
        // Rounding in the clipped ends can still land one pixel outside, so the write is guarded.
        if (x0 >= 0 && x0 < w && y0 >= 0 && y0 < h)
            reinterpret_cast<QRgb*>(bits + y0 * stride)[x0] = px;
        // Tested after plotting, so both ends are drawn and a line of no length gives one pixel.
        if (x0 == xe && y0 == ye)
            break;
        const int e2 = 2 * err;
        if (e2 >= ddy) {
            err += ddy;
            x0 += sx;
        }
        if (e2 <= ddx) {
            err += ddx;
            y0 += sy;
        }
    }
}

}  // namespace

void RasterTarget::line(double x1, double y1, double x2, double y2, Rgb colour)
{
    // NaN or infinity has no valid conversion to the integer pixel numbers below.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    QPainter& p = painter();
    const QPointF a((x1 + m_origin) / m_tpp, (y1 + m_origin) / m_tpp);
    const QPointF b((x2 + m_origin) / m_tpp, (y2 + m_origin) / m_tpp);
    // Most lines of a construction run along an axis: as a rectangle of the
    // pen's width they are filled row by row, many times faster than the
    // stroker plots them (the same pixels).
    const int w = std::max(1, m_width);
    if (x1 == x2 || y1 == y2) {
        // Far outside any image either way; keeps the pixel numbers in range.
        auto near = [](double v) { return std::clamp(v, -1e7, 1e7); };
        const bool vertical = x1 == x2;
        // Centres the width on the line's pixel: width 3 at 10.4 covers 9 to 11. Even widths put
        // the extra pixel on the higher side, so width 2 covers 10 and 11.
        const int across = int(std::floor(near(vertical ? a.x() : a.y()))) - (w - 1) / 2;
        const double from = near(std::min(vertical ? a.y() : a.x(), vertical ? b.y() : b.x()));
        const double to = near(std::max(vertical ? a.y() : a.x(), vertical ? b.y() : b.x()));
        // Both end pixels count, and wide lines reach half a width further, as round caps do: 5.2
        // to 8.9 fills 5 to 8 at width 1 and 4 to 9 at width 3.
        const int first = int(std::floor(from)) - (w > 1 ? w / 2 : 0);
        const int last = int(std::floor(to)) + (w > 1 ? w / 2 : 0);
        const QRect r = vertical ? QRect(across, first, w, last - first + 1) : QRect(first, across, last - first + 1, w);
        if (QImage* img = directImage()) {
            // Straight into the pixels: a painter fills a one-pixel column
            // one call per row.
            const QRect c = r.intersected(img->rect());
            // The writes below have no bounds check of their own and rely on this intersection.
            if (c.isEmpty())
                return;
            const QRgb px = windowsColor(colour).rgb();
            uchar* bits = img->bits();
            const qsizetype stride = img->bytesPerLine();
            // QRect's bottom and right are inclusive, hence the <= here and the + 1 in the fill.
            for (int y = c.top(); y <= c.bottom(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
                std::fill(row + c.left(), row + c.right() + 1, px);
            }
            return;
        }
        p.fillRect(r, windowsColor(colour));
        return;
    }
    if (QImage* img = directImage(); img && w == 1) {
        plotLine(*img, a, b, windowsColor(colour).rgb());
        return;
    }
    usePen(colour);
    p.drawLine(a, b);
}

void RasterTarget::arc(double cx, double cy, double r, double start, double end, Rgb colour)
{
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !std::isfinite(start) ||
        !std::isfinite(end))
        return;
    // Counter-clockwise from start to end: a span in (0, 2 pi].
    double span = std::fmod(end - start, 2 * std::numbers::pi);
    // Equal angles give a full circle. From 270 to 90 degrees the difference is -180, which
    // becomes a span of 180.
    if (span <= 0)
        span += 2 * std::numbers::pi;
    const double rp = r / m_tpp;
    const QRectF box((cx + m_origin) / m_tpp - rp, (cy + m_origin) / m_tpp - rp, 2 * rp, 2 * rp);
    QPainter& p = painter();
    usePen(colour);
    // Qt counts arc angles in sixteenths of a degree, so a full circle is 5760.
    p.drawArc(box, int(std::lround(start * 180 / std::numbers::pi * 16)),
              int(std::lround(span * 180 / std::numbers::pi * 16)));
}

void RasterTarget::text(double x, double y, const QString& text, Rgb colour)
{
    QPainter& p = painter();
    // The text colour replaces the pen, so the next usePen() must set its own again.
    m_penSet = false;
    p.setPen(windowsColor(colour));
    // The caller's y is the top of the text, while drawText wants the baseline, hence the ascent.
    p.drawText(QPointF((x + m_origin) / m_tpp, (y + m_origin) / m_tpp + metrics().ascent()), text);
}

const QFontMetricsF& RasterTarget::metrics() const
{
    if (!m_metrics)
        m_metrics.emplace(m_font, device());
    return *m_metrics;
}

QSizeF RasterTarget::textSize(const QString& text) const
{
    const QFontMetricsF& fm = metrics();
    return QSizeF(fm.horizontalAdvance(text) * m_tpp, fm.height() * m_tpp);
}

void RasterTarget::fill(const Figure& figure, Rgb colour, int hatch)
{
    QPainterPath path;
    // Under the odd-even rule a contour inside another one leaves a hole.
    path.setFillRule(Qt::OddEvenFill);
    for (const Figure::Step& s : figure.steps()) {
        switch (s.kind) {
        case Figure::Step::Move:
            // No m_origin is added: dcPoint already put the margin into these pixels.
            path.moveTo(s.px);
            break;
        case Figure::Step::Line:
            path.lineTo(s.px);
            break;
        case Figure::Step::Arc: {
            const QRectF box(s.px.x() - s.rPx, s.px.y() - s.rPx, 2.0 * s.rPx, 2.0 * s.rPx);
            // arcTo first joins the current point to the arc's start with a straight line, then
            // follows the arc.
            path.arcTo(box, s.startDeg, s.sweepDeg);
            break;
        }
        }
    }
    path.closeSubpath();
    static constexpr Qt::BrushStyle kHatch[6] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Hatch codes 0 to 5 pick a pattern from the table; another value, such as -1, fills solid.
    const QBrush brush(windowsColor(colour),
                       hatch >= 0 && hatch <= 5 ? kHatch[hatch] : Qt::SolidPattern);
    QPainter& p = painter();
    p.fillPath(path, brush);
}

}  // namespace vx::drawing
