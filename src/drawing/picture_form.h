#pragma once
// The picture form as a drawing surface: the renderer's modes 10 to 12 draw
// on FotoF's persistent image, from which the documents take their
// pictures. Its size follows the drawers (the root cell and the dimension
// chains size it); its text size is the design font's until a drawing
// sets the offer's or the scheme's.

#include "drawing/draw_target.h"

namespace vx::common {
class FotoF;
}

namespace vx::drawing {

class PictureFormTarget : public RasterTarget {
public:
    explicit PictureFormTarget(common::FotoF& form);
    ~PictureFormTarget() override;

    QSizeF size() const override;
    common::FotoF& form() { return m_form; }

protected:
    std::unique_ptr<QPainter> openPainter() override;
    const QPaintDevice* device() const override;
    void resizeRaster(double widthTwips, double heightTwips) override;
    void clearRaster() override;

private:
    common::FotoF& m_form;
};

}  // namespace vx::drawing
