#include "catalogue/price_lists/workbook_values.h"

#include "platform/vb/vb_number.h"

namespace vx::catalogue::price_lists {

QString valueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return vx::vb::Str(v.toDouble());
    return v.toString();
}

QString catalogueLines(QString text)
{
    if (!text.contains(u'\n'))
        return text;
    text.remove(u'\r');
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace vx::catalogue::price_lists
