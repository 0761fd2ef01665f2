#include "common/val_num.h"

#include "common/value_text.h"
#include "platform/vb/vb_number.h"

namespace vx::common {

double ValNum(const QVariant& value)
{
    if (isNull(value))
        return 0;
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
