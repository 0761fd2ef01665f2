#include "common/val_num.h"

#include "common/value_text.h"
#include "platform/vb/vb_number.h"

#include <charconv>
#include <cmath>

namespace vx::common {

double ValNum(const QVariant& value)
{
    if (isNull(value))
        return 0;
    // A whole number below 10^15 comes back from its text unchanged (and 0
    // without its sign): no need for the text. Report and record columns
    // are read through here by the thousand.
    if (value.typeId() == QMetaType::Double) {
        const double v = value.toDouble();
        if (v == 0 || !std::isfinite(v))
            return 0;
        if (std::fabs(v) < 1e15 && std::trunc(v) == v)
            return v;
        // The number as its text reads back: 15 significant digits, with
        // the text's own rounding and no text made.
        char buf[40];
        const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
        double back = 0;
        if (written.ec == std::errc() && std::from_chars(buf, written.ptr, back).ec == std::errc())
            return back;
    } else if (value.typeId() == QMetaType::Int) {
        return value.toInt();
    }
    const QChar sep = vx::vb::decimalSeparator();
    QString text;
    switch (value.typeId()) {
    case QMetaType::QString:
        text = value.toString();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        text = vx::vb::Str(value.toDouble(), sep);
        break;
    default: {
        const auto t = valueText(value);
        if (!t)
            return 0;
        text = *t;
    }
    }
    // Both separators are read as the system's one.
    if (sep == u',')
        text.replace(u'.', u',');
    else
        text.replace(u',', u'.');
    return parseNumber(text, sep).value_or(0.0);
}

}  // namespace vx::common
