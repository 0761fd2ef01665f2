#include "common/FotoF.h"

#include "platform/ui/dialogs.h"

#include <algorithm>

namespace vx::common {

using vx::ui::kTwipsPerPixel;
using vx::ui::twipsToPixels;

FotoF::FotoF()
    : m_widthTwips(10950), m_heightTwips(6420),
      m_font(QStringLiteral("MS Sans Serif"), 12)
{
    resizeImage();
}

void FotoF::setWidth(int twips)
{
    m_widthTwips = std::max(0, twips);
    resizeImage();
}

void FotoF::setHeight(int twips)
{
    m_heightTwips = std::max(0, twips);
    resizeImage();
}

void FotoF::resizeImage()
{
    QImage img(std::max(1, twipsToPixels(m_widthTwips)), std::max(1, twipsToPixels(m_heightTwips)),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    // Resizing keeps what was drawn where it still fits.
    if (!m_image.isNull()) {
        QPainter p(&img);
        p.drawImage(0, 0, m_image);
    }
    m_image = std::move(img);
}

void FotoF::Cls()
{
    m_image.fill(Qt::white);
}

std::unique_ptr<QPainter> FotoF::painter()
{
    auto p = std::make_unique<QPainter>(&m_image);
    p->setFont(m_font);
    p->scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    p->translate(-kScaleOrigin, -kScaleOrigin);
    return p;
}

QPointF FotoF::toPixels(const QPointF& twips) const
{
    return QPointF((twips.x() - kScaleOrigin) / kTwipsPerPixel, (twips.y() - kScaleOrigin) / kTwipsPerPixel);
}

}  // namespace vx::common
