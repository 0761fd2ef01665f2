#include "drawing/picture_form.h"

#include "common/FotoF.h"
#include "platform/ui/dialogs.h"

#include <QPainter>

namespace vx::drawing {

PictureFormTarget::PictureFormTarget(common::FotoF& form)
    : RasterTarget(form.font(), ui::kTwipsPerPixel), m_form(form)
{
}

PictureFormTarget::~PictureFormTarget()
{
    flush();
}

QSizeF PictureFormTarget::size() const
{
    return QSizeF(m_form.Width(), m_form.Height());
}

std::unique_ptr<QPainter> PictureFormTarget::openPainter()
{
    // The form's painter works in twips; the raster drawing works in pixels.
    auto p = m_form.painter();
    p->resetTransform();
    return p;
}

const QPaintDevice* PictureFormTarget::device() const
{
    return &m_form.Image();
}

void PictureFormTarget::resizeRaster(double widthTwips, double heightTwips)
{
    // The form's height first, then its width, as the drawers set them.
    m_form.setHeight(int(std::lround(heightTwips)));
    m_form.setWidth(int(std::lround(widthTwips)));
}

void PictureFormTarget::clearRaster()
{
    m_form.Cls();
}

}  // namespace vx::drawing
