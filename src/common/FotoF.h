#pragma once
// FotoF: the hidden picture surface the renderer draws a module on when a
// picture is needed for a document or an export. Never shown: an image in
// memory with the window's scale (twips) and origin (200 twips in from the
// top-left corner).

#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>

namespace vx::common {

class FotoF {
public:
    // Scale left and scale top: drawing coordinate 0 lies 200 twips inside.
    static constexpr int kScaleOrigin = -200;

    FotoF();

    // Size in twips, as its users set Width and Height.
    int Width() const { return m_widthTwips; }
    int Height() const { return m_heightTwips; }
    void setWidth(int twips);
    void setHeight(int twips);
    bool Visible() const { return false; }

    // Paints the whole surface white.
    void Cls();
    // A painter whose coordinates are twips from the scale origin; what is
    // drawn stays in Image() when the painter ends.
    std::unique_ptr<QPainter> painter();
    // The persistent image.
    const QImage& Image() const { return m_image; }
    QFont font() const { return m_font; }

    // Twips in drawing coordinates -> pixel position in Image().
    QPointF toPixels(const QPointF& twips) const;

private:
    void resizeImage();

    int m_widthTwips;
    int m_heightTwips;
    QImage m_image;
    QFont m_font;
};

}  // namespace vx::common
