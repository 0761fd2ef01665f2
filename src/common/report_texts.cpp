/*
 * Shortens an article text to its leading characters, and finds an article's group by an indexed
 * seek on one table cursor that lives with its object.
 */
#include "common/report_texts.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::common {

QString Get_Short_Text(const QString& text)
{
    // Counted in characters: a pair of UTF-16 units is one, and half of it
    // would print as a stray "?".
    qsizetype end = 0;
    // A pair moves end by two units but uses up one count: one pair followed by 50 letters gives
    // end = 2 + 39 = 41.
    for (int n = 0; n < kShortTextLength && end < text.size(); ++n)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    const QString first = text.left(end);
    const qsizetype br = first.indexOf(QStringLiteral("\r\n"));
    return br < 0 ? first : first.left(br);
}

MaterialGroups::MaterialGroups(vx::db::Database& storeDb)
    : m_nomen(storeDb.openRecordset(QStringLiteral("nomen"), vx::db::RecordsetType::Table))
{
    // The seek in Get_Material_Group passes a single key value and depends on this index being
    // chosen beforehand.
    m_nomen->setIndex(QStringLiteral("PrimaryKey"));
}

MaterialGroups::~MaterialGroups() = default;

QString MaterialGroups::Get_Material_Group(const QVariant& code)
{
    const QString key = code.isNull() ? QString() : code.toString();
    m_nomen->seek(vx::db::SeekOp::Equal, {key});
    if (m_nomen->noMatch())
        return QString();
    const QVariant group = m_nomen->value(QStringLiteral("Group"));
    return group.isNull() ? QString() : group.toString();
}

}  // namespace vx::common
