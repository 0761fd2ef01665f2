#include "catalogue/profile_sketch.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace vx::catalogue {

namespace {

constexpr double kMargin = 8;      // pixels round the picture
constexpr double kDimSpace = 30;   // below the section: the dimension line and its numbers
constexpr double kMinSpan = 12;    // a span narrower than this could not carry its number
constexpr double kTick = 4;        // half the length of a tick on the dimension line

QString number(double v)
{
    // As the dimension boxes show a stored number.
    return QString::number(v, 'g', 15);
}

}  // namespace

bool sketchKindOf(const QString& key, SketchKind* kind)
{
    static const struct {
        const char* key;
        SketchKind kind;
    } keys[] = {{"Frame", SketchKind::Frame},
                {"S_Frame", SketchKind::SwingFrame},
                {"Wing", SketchKind::Wing},
                {"S_Wing", SketchKind::SwingWing},
                {"Beam", SketchKind::Beam}};
    for (const auto& k : keys)
        if (key == QLatin1String(k.key)) {
            if (kind)
                *kind = k.kind;
            return true;
        }
    return false;
}

ProfileSketch computeProfileSketch(SketchKind kind, double dimIn, double dimOut, const QSizeF& area)
{
    ProfileSketch s;
    s.outerText = number(dimOut);
    s.innerText = number(dimIn);
    const double width = std::max(0.0, area.width() - 2 * kMargin);
    const double depth = std::max(0.0, area.height() - 2 * kMargin - kDimSpace);
    if (width < 2 * kMinSpan || depth <= 0)
        return s;  // no room: nothing is drawn

    // Spans in proportion to the sizes; a size of 0 keeps a span all the
    // same, and neither span may crowd the other out.
    double out = std::isfinite(dimOut) ? std::fabs(dimOut) : 0;
    double in = std::isfinite(dimIn) ? std::fabs(dimIn) : 0;
    if (out + in <= 0)
        out = in = 1;
    double outW = width * out / (out + in);
    outW = std::clamp(outW, kMinSpan, width - kMinSpan);
    const double x0 = kMargin;
    const double xs = x0 + outW;  // where the outer span ends and the inner one starts
    const double x1 = x0 + width;
    const double top = kMargin;
    const double bottom = top + depth;
    auto at = [top, depth](double share) { return top + depth * share; };

    switch (kind) {
    case SketchKind::Frame:
        // The outer part at full depth, the rebate lip at the top inside.
        s.section << QPointF(x0, top) << QPointF(x1, top) << QPointF(x1, at(0.45)) << QPointF(xs, at(0.45))
                  << QPointF(xs, bottom) << QPointF(x0, bottom);
        break;
    case SketchKind::SwingFrame:
        // Opening the other way: the lip at the bottom.
        s.section << QPointF(x0, top) << QPointF(xs, top) << QPointF(xs, at(0.55)) << QPointF(x1, at(0.55))
                  << QPointF(x1, bottom) << QPointF(x0, bottom);
        break;
    case SketchKind::Wing:
        // The wing's body inside, its overlap over the frame outside, at the top.
        s.section << QPointF(x0, top) << QPointF(x1, top) << QPointF(x1, bottom) << QPointF(xs, bottom)
                  << QPointF(xs, at(0.35)) << QPointF(x0, at(0.35));
        break;
    case SketchKind::SwingWing:
        s.section << QPointF(xs, top) << QPointF(x1, top) << QPointF(x1, bottom) << QPointF(x0, bottom)
                  << QPointF(x0, at(0.65)) << QPointF(xs, at(0.65));
        break;
    case SketchKind::Beam:
        // The beam's width across its line inside, and the flange that keeps a
        // close beam from the edge, at mid depth.
        s.section << QPointF(xs, top) << QPointF(x1, top) << QPointF(x1, bottom) << QPointF(xs, bottom)
                  << QPointF(xs, at(0.65)) << QPointF(x0, at(0.65)) << QPointF(x0, at(0.35))
                  << QPointF(xs, at(0.35));
        break;
    }
    s.section << s.section.first();

    const double y = bottom + kDimSpace * 0.4;
    s.outerSpan = QLineF(x0, y, xs, y);
    s.innerSpan = QLineF(xs, y, x1, y);
    for (double x : {x0, xs, x1})
        s.extensions << QLineF(x, bottom + 2, x, y + kTick);
    const double textTop = y + kTick;
    const double textHeight = area.height() - kMargin - textTop;
    s.outerTextBox = QRectF(x0, textTop, outW, std::max(0.0, textHeight));
    s.innerTextBox = QRectF(xs, textTop, x1 - xs, std::max(0.0, textHeight));
    return s;
}

void paintProfileSketch(QPainter& p, const ProfileSketch& s)
{
    if (s.section.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addPolygon(s.section);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(200, 210, 225));
    p.drawPath(path);

    p.setPen(QPen(Qt::darkBlue, 1));
    p.setBrush(Qt::NoBrush);
    for (const QLineF& l : s.extensions)
        p.drawLine(l);
    for (const QLineF& span : {s.outerSpan, s.innerSpan}) {
        p.drawLine(span);
        // Oblique ticks at both ends, as on a drawing.
        for (const QPointF& end : {span.p1(), span.p2()})
            p.drawLine(QLineF(end.x() - kTick, end.y() + kTick, end.x() + kTick, end.y() - kTick));
    }
    p.drawText(s.outerTextBox, Qt::AlignHCenter | Qt::AlignTop, s.outerText);
    p.drawText(s.innerTextBox, Qt::AlignHCenter | Qt::AlignTop, s.innerText);
    p.restore();
}

ProfileSketchView::ProfileSketchView(SketchKind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setMinimumSize(160, 90);
}

void ProfileSketchView::setDimensions(double dimIn, double dimOut)
{
    if (dimIn == m_in && dimOut == m_out)
        return;
    m_in = dimIn;
    m_out = dimOut;
    update();
}

void ProfileSketchView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    paintProfileSketch(p, computeProfileSketch(m_kind, m_in, m_out, QSizeF(size())));
}

}  // namespace vx::catalogue
