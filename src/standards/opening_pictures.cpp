/*
 * Paints the panel's small pictures pixel by pixel into new images and keeps nothing between
 * calls. A picture number picks a set of black lines inside a square frame. The strip painter
 * stacks several of these pictures for each cell, which works because pictures 1 to 16 and the
 * marking frame leave their background transparent.
 */
#include "standards/opening_pictures.h"

#include <QPainter>
#include <QPen>

namespace vx::standards {

namespace {

// The pixel lines of pictures 1 to 16: a frame from 1 to 18, apexes at 9.5.
void drawSymbol(QPainter& p, int n)
{
    const double lo = 1, hi = 18, mid = 9.5;
    auto apexRight = [&] { p.drawLine(QPointF(lo, lo), QPointF(hi, mid)); p.drawLine(QPointF(lo, hi), QPointF(hi, mid)); };
    auto apexLeft = [&] { p.drawLine(QPointF(hi, lo), QPointF(lo, mid)); p.drawLine(QPointF(hi, hi), QPointF(lo, mid)); };
    auto apexTop = [&] { p.drawLine(QPointF(lo, hi), QPointF(mid, lo)); p.drawLine(QPointF(hi, hi), QPointF(mid, lo)); };
    auto apexBottom = [&] { p.drawLine(QPointF(lo, lo), QPointF(mid, hi)); p.drawLine(QPointF(hi, lo), QPointF(mid, hi)); };
    // Two short strokes in the corners beside a sideways apex. At x = 16 the lines of apexRight
    // run at 8.5 and 10.5, so strokes from 3 to 5 and from 14 to 16 stay clear of them.
    auto strokes = [&](double x) { p.drawLine(QPointF(x, 3), QPointF(x, 5)); p.drawLine(QPointF(x, 14), QPointF(x, 16)); };
    auto arrow = [&](QPointF tip, QPointF back1, QPointF back2) { p.drawLine(tip, back1); p.drawLine(tip, back2); };
    p.drawRect(QRectF(lo, lo, hi - lo, hi - lo));
    switch (n) {
    case 1: apexRight(); break;
    case 2: apexRight(); strokes(16); break;
    case 3: apexLeft(); break;
    case 4: apexLeft(); strokes(3); break;
    case 5: apexTop(); break;
    case 6: apexTop(); apexRight(); break;
    case 7: apexTop(); apexLeft(); break;
    case 8: apexBottom(); break;
    case 9: apexRight(); apexLeft(); break;
    case 10: apexTop(); apexBottom(); break;
    case 11:
        p.drawLine(QPointF(lo + 1, mid), QPointF(hi - 1, mid));
        arrow(QPointF(lo + 1, mid), QPointF(lo + 4, mid - 3), QPointF(lo + 4, mid + 3));
        arrow(QPointF(hi - 1, mid), QPointF(hi - 4, mid - 3), QPointF(hi - 4, mid + 3));
        break;
    case 12:
        p.drawLine(QPointF(mid, lo + 1), QPointF(mid, hi - 1));
        arrow(QPointF(mid, lo + 1), QPointF(mid - 3, lo + 4), QPointF(mid + 3, lo + 4));
        arrow(QPointF(mid, hi - 1), QPointF(mid - 3, hi - 4), QPointF(mid + 3, hi - 4));
        break;
    case 13:
        p.drawLine(QPointF(lo, mid), QPointF(mid, mid));
        arrow(QPointF(mid, mid), QPointF(mid - 3, mid - 3), QPointF(mid - 3, mid + 3));
        break;
    case 14:
        p.drawLine(QPointF(hi, mid), QPointF(mid, mid));
        arrow(QPointF(mid, mid), QPointF(mid + 3, mid - 3), QPointF(mid + 3, mid + 3));
        break;
    case 15: p.drawLine(QPointF(lo, lo), QPointF(hi, hi)); p.drawLine(QPointF(hi, lo), QPointF(lo, hi)); break;
    default: break;  // 16: the frame alone
    }
}

}  // namespace

QImage openingPicture(int n)
{
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    if (n == 18) {
        p.fillRect(img.rect(), Qt::white);
        return img;
    }
    // The red frame covers the outermost pixels, 0 to 19, while the black frame of the symbols
    // lies at 1 and 18. A symbol painted on top therefore leaves the mark visible.
    if (n == 17) {
        p.setPen(QPen(QColor(255, 36, 36), 1));
        p.drawRect(0, 0, 19, 19);
        return img;
    }
    p.setPen(QPen(Qt::black, 1));
    drawSymbol(p, n >= 1 && n <= 16 ? n : 16);
    return img;
}

QImage pictogramStripImage(const PictogramStrip& strip, int height, QColor background)
{
    // An image with a zero side is a null image that no painter can draw on, so both sides are at
    // least 1.
    QImage img(std::max(1, strip.width), std::max(1, height), QImage::Format_ARGB32);
    img.fill(background);
    QPainter p(&img);
    for (const PictogramCell& c : strip.cells) {
        // The order matters: the white ground is opaque and would cover the red mark or the symbol
        // if it came later.
        p.drawImage(c.x, c.y, openingPicture(18));
        if (c.marked)
            p.drawImage(c.x, c.y, openingPicture(17));
        p.drawImage(c.x, c.y, openingPicture(c.picture));
    }
    return img;
}

QImage sillDirectionPicture(int n)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(2, 2, 11, 11);
    // Each bar is three pixels thick and lies over one edge of the square; 1 and unknown numbers
    // get the bottom bar.
    switch (n) {
    case 2: p.fillRect(12, 2, 3, 12, Qt::black); break;
    case 3: p.fillRect(2, 1, 12, 3, Qt::black); break;
    case 4: p.fillRect(1, 2, 3, 12, Qt::black); break;
    default: p.fillRect(2, 12, 12, 3, Qt::black); break;
    }
    return img;
}

}  // namespace vx::standards
