#pragma once
// The DXF drawing file the construction export writes: an ENTITIES section
// alone, one LINE or ARC record per line or arc the drawers draw, layer
// "VEXLAN", values in metres with y upwards, "." as the decimal separator
// whatever the locale, CR LF line ends.

#include <QByteArray>
#include <cstdint>

namespace vx::drawing {

class DxfWriter {
public:
    DxfWriter();

    // y is turned upwards about moduleHeight + yOffset (millimetres).
    void setModuleHeight(int32_t height) { m_height = height; }
    void setYOffset(int32_t offset) { m_yOffset = offset; }
    int32_t yOffset() const { return m_yOffset; }

    // Module millimetres (y downwards); angles in radians. A value that is
    // no number throws and writes nothing.
    void line(double x1, double y1, double x2, double y2);
    void arc(double cx, double cy, double r, double start, double end);

    // The whole file: the opening lines, the entities, the closing lines.
    QByteArray bytes() const;
    int entityCount() const { return m_entities; }

    // A value rounded to its decimals, written in digits with "." and no
    // trailing zeros.
    static QByteArray number(double value, int decimals);

private:
    double upY(double y) const;

    QByteArray m_body;
    int32_t m_height = 0;
    int32_t m_yOffset = 0;
    int m_entities = 0;
};

}  // namespace vx::drawing
