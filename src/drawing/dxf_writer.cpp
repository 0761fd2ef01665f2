#include "drawing/dxf_writer.h"

#include "platform/vb/vb_number.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace vx::drawing {

namespace {
constexpr double kDegreesPerRadian = 180 / 3.14159265;

void put(QByteArray& out, const char* text)
{
    out.append(text);
    out.append("\r\n");
}

void put(QByteArray& out, const QByteArray& text)
{
    out.append(text);
    out.append("\r\n");
}
}  // namespace

DxfWriter::DxfWriter() = default;

QByteArray DxfWriter::number(double value, int decimals)
{
    // Digits only: the general form would give "3E-05" for a value a few
    // hundredths of a millimetre off zero.
    const double rounded = vb::Round(value, decimals);
    if (rounded == 0)
        return "0";
    QByteArray text = QByteArray::number(rounded, 'f', decimals);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    return text;
}

double DxfWriter::upY(double y) const
{
    return (double(m_height) + double(m_yOffset) - y) / 1000;
}

namespace {
// A value that is no number has no text a DXF reader takes.
void requireFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            throw std::runtime_error("A coordinate is not a number");
}
}  // namespace

void DxfWriter::line(double x1, double y1, double x2, double y2)
{
    requireFinite({x1, y1, x2, y2});
    // Built whole before it joins the file.
    QByteArray rec;
    put(rec, " 0");
    put(rec, "LINE");
    put(rec, " 8 ");
    put(rec, "VEXLAN");
    put(rec, " 10");
    put(rec, number(x1 / 1000, 5));
    put(rec, " 20");
    put(rec, number(upY(y1), 4));
    put(rec, " 11");
    put(rec, number(x2 / 1000, 4));
    put(rec, " 21");
    put(rec, number(upY(y2), 4));
    m_body.append(rec);
    ++m_entities;
}

void DxfWriter::arc(double cx, double cy, double r, double start, double end)
{
    requireFinite({cx, cy, r, start, end});
    QByteArray rec;
    put(rec, " 0");
    put(rec, "ARC");
    put(rec, " 8 ");
    put(rec, "VEXLAN");
    put(rec, " 10");
    put(rec, number(cx / 1000, 5));
    put(rec, " 20");
    put(rec, number(upY(cy), 5));
    put(rec, " 40");
    put(rec, number(r / 1000, 5));
    put(rec, " 50");
    put(rec, number(start * kDegreesPerRadian, 5));
    put(rec, " 51");
    put(rec, number(end * kDegreesPerRadian, 5));
    m_body.append(rec);
    ++m_entities;
}

QByteArray DxfWriter::bytes() const
{
    QByteArray out;
    put(out, " 0");
    put(out, "SECTION");
    put(out, " 2");
    put(out, "ENTITIES");
    out.append(m_body);
    put(out, " 0");
    put(out, "ENDSEC");
    put(out, " 0");
    put(out, "EOF");
    return out;
}

}  // namespace vx::drawing
