#include "properties/image_list.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace vx::properties {

namespace {

// Every picture is drawn on a 100 x 150 sheet, fitted into the box.
constexpr int kSheetW = 100, kSheetH = 150;

const QColor kProfile(0x8C, 0x96, 0x9C);
const QColor kWing(0xC4, 0xCC, 0xD1);
const QColor kGlass(0xBF, 0xE3, 0xF0);
const QColor kMark(0xD0, 0x30, 0x30);
const QColor kDimension(0x1F, 0x3F, 0x8F);

void arrowHead(QPainter& p, QPointF tip, QPointF from)
{
    const double angle = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    const double len = 5, spread = 0.45;
    QPolygonF head;
    head << tip << tip - QPointF(len * std::cos(angle - spread), len * std::sin(angle - spread))
         << tip - QPointF(len * std::cos(angle + spread), len * std::sin(angle + spread));
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
}

// A dimension: a line with a head at both ends.
void dimension(QPainter& p, QPointF a, QPointF b, const QColor& colour = kDimension)
{
    p.save();
    p.setPen(QPen(colour, 1.2));
    p.drawLine(a, b);
    arrowHead(p, a, b);
    arrowHead(p, b, a);
    p.restore();
}

void box(QPainter& p, const QRectF& r, const QColor& fill)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawRect(r);
}

// A profile frame of the given bar width around r.
void ring(QPainter& p, const QRectF& r, double bar, const QColor& fill)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(r);
    path.addRect(r.adjusted(bar, bar, -bar, -bar));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawPath(path);
}

// The section of a frame profile, a wing on it and its glass: the fitting
// on the wing or in the frame's rabbet.
void assembly(QPainter& p, bool rabbet)
{
    box(p, {10, 20, 28, 110}, kProfile);
    box(p, {30, 32, 42, 86}, kWing);
    box(p, {72, 48, 10, 54}, kGlass);
    p.setPen(Qt::NoPen);
    p.setBrush(kMark);
    p.drawRect(rabbet ? QRectF(22, 66, 10, 18) : QRectF(36, 66, 12, 18));
}

// A frame with its wing; the overlapped side of the wing marked and measured.
void overlap(QPainter& p, int side)  // 0 top, 1 bottom, 2 left, 3 right
{
    ring(p, {8, 8, 84, 134}, 10, kProfile);
    const QRectF wing(14, 14, 72, 122);
    ring(p, wing, 10, kWing);
    box(p, wing.adjusted(10, 10, -10, -10), kGlass);
    p.setPen(QPen(kMark, 3));
    const QRectF inner(18, 18, 64, 114);  // the frame's inner edge
    switch (side) {
    case 0:
        p.drawLine(wing.topLeft(), wing.topRight());
        dimension(p, {50, inner.top()}, {50, wing.top()}, kMark);
        break;
    case 1:
        p.drawLine(wing.bottomLeft(), wing.bottomRight());
        dimension(p, {50, inner.bottom()}, {50, wing.bottom()}, kMark);
        break;
    case 2:
        p.drawLine(wing.topLeft(), wing.bottomLeft());
        dimension(p, {inner.left(), 75}, {wing.left(), 75}, kMark);
        break;
    default:
        p.drawLine(wing.topRight(), wing.bottomRight());
        dimension(p, {inner.right(), 75}, {wing.right(), 75}, kMark);
        break;
    }
}

// A profile section with its steel reinforcement; the correction of the
// reinforcement's length measured at its end.
void reinforcement(QPainter& p)
{
    box(p, {25, 10, 50, 130}, kProfile);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QBrush(Qt::darkGray, Qt::BDiagPattern));
    p.drawRect(QRectF(38, 34, 24, 82));
    dimension(p, {50, 10}, {50, 34}, kMark);
    dimension(p, {50, 116}, {50, 140}, kMark);
}

// The glass in its opening: the distance from the profile to the glass.
void glazing(QPainter& p)
{
    ring(p, {8, 8, 84, 134}, 14, kProfile);
    box(p, {30, 30, 40, 90}, kGlass);
    dimension(p, {22, 75}, {30, 75});
    dimension(p, {50, 22}, {50, 30});
}

// A wing in its frame: the distance from the frame's edge to the wing's.
void frameWing(QPainter& p)
{
    ring(p, {8, 8, 84, 134}, 10, kProfile);
    ring(p, {24, 24, 52, 102}, 8, kWing);
    box(p, {32, 32, 36, 86}, kGlass);
    dimension(p, {8, 75}, {24, 75});
    dimension(p, {50, 8}, {50, 24});
}

// Two wings on a mullion: the distance from the mullion's middle to a wing.
void flyBeam(QPainter& p)
{
    ring(p, {4, 8, 92, 134}, 8, kProfile);
    box(p, {46, 16, 8, 118}, kProfile);
    ring(p, {14, 20, 26, 110}, 6, kWing);
    ring(p, {60, 20, 26, 110}, 6, kWing);
    p.setPen(QPen(Qt::black, 0.6, Qt::DashLine));
    p.drawLine(QPointF(50, 4), QPointF(50, 146));
    dimension(p, {50, 75}, {60, 75});
}

// A sliding wing in front of its frame: the distance between them.
void slidingFrameWing(QPainter& p)
{
    ring(p, {8, 8, 84, 134}, 8, kProfile);
    ring(p, {20, 20, 56, 110}, 7, kWing);
    ring(p, {34, 26, 56, 110}, 7, QColor(kWing.lighter(110)));
    dimension(p, {8, 140}, {34, 140});
}

// An element over the floor: the distance from its bottom to the floor.
void toFloor(QPainter& p)
{
    ring(p, {20, 8, 60, 96}, 8, kProfile);
    box(p, {28, 16, 44, 80}, kGlass);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(4, 136), QPointF(96, 136));
    p.setPen(QPen(Qt::black, 1));
    for (int x = 8; x < 96; x += 8)
        p.drawLine(QPointF(x, 136), QPointF(x - 6, 146));
    dimension(p, {50, 104}, {50, 136});
}

}  // namespace

const QStringList& imageListKeys()
{
    static const QStringList keys = {
        QStringLiteral("empty"),       QStringLiteral("Pero"),          QStringLiteral("Rabbet"),
        QStringLiteral("OverlapU"),    QStringLiteral("OverlapB"),      QStringLiteral("OverlapL"),
        QStringLiteral("OverlapR"),    QStringLiteral("ArmCorr"),       QStringLiteral("Glazing2"),
        QStringLiteral("Frame_Wing2"), QStringLiteral("Fly_Beam2"),     QStringLiteral("S_Frame_Wing2"),
        QStringLiteral("toFloor2"),
    };
    return keys;
}

bool imageListHas(const QString& key) { return imageListKeys().contains(key); }

QImage ImageList1(const QString& key, QSize size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int k = int(imageListKeys().indexOf(key));
    if (k <= 0)
        return image;  // "empty", or a key the list lacks
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Fit the sheet into the box, keeping its proportions, centred.
    const double scale = std::min(double(image.width()) / kSheetW, double(image.height()) / kSheetH);
    p.translate((image.width() - kSheetW * scale) / 2, (image.height() - kSheetH * scale) / 2);
    p.scale(scale, scale);
    switch (k) {
    case 1: assembly(p, false); break;
    case 2: assembly(p, true); break;
    case 3: overlap(p, 0); break;
    case 4: overlap(p, 1); break;
    case 5: overlap(p, 2); break;
    case 6: overlap(p, 3); break;
    case 7: reinforcement(p); break;
    case 8: glazing(p); break;
    case 9: frameWing(p); break;
    case 10: flyBeam(p); break;
    case 11: slidingFrameWing(p); break;
    default: toFloor(p); break;
    }
    return image;
}

}  // namespace vx::properties
