#include "common/kit_lookup.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

#include <optional>

namespace vx::common {

namespace {

constexpr int16_t kNoOpening = 16;

std::optional<int16_t> toOpeningCode(const QString& text)
{
    const auto d = parseSystemNumber(text);
    if (!d)
        return std::nullopt;
    try {
        return vx::vb::CInt(*d);
    } catch (const vx::vb::OverflowError&) {
        return std::nullopt;
    }
}

// The OpeningString of the first kit of that name (without letter case).
std::optional<int16_t> kitOpening(vx::db::Database* catalog, const QString& name)
{
    if (!catalog)
        return std::nullopt;
    try {
        const QVariant vars = catalog->scalar(
            QStringLiteral("SELECT Variables FROM Kits WHERE Kit_Name = ? LIMIT 1"),
            {name});
        if (!vars.isValid())
            return std::nullopt;  // no such kit
        const QString text = isNull(vars) ? QString() : vars.toString();
        return toOpeningCode(VarGet(QStringLiteral("OpeningString"), text));
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

int16_t FindKitByOpening(vx::db::Database* catalog, const QString& list, int16_t& n)
{
    if (n == 0)
        n = 1;
    if (list.contains(u';')) {
        int16_t index = n;
        // GetListItem gives an empty text both for an empty item and for one
        // past the end; only a real item is looked up.
        int items = 0;
        for (qsizetype p = 0; (p = list.indexOf(u';', p)) >= 0; ++p)
            ++items;
        if (!list.endsWith(u';'))
            ++items;
        if (n < 1 || n > items)
            return kNoOpening;
        const QString item = GetListItem(list, index);
        return kitOpening(catalog, item).value_or(kNoOpening);
    }
    if (n != 1)
        return kNoOpening;
    int16_t result = toOpeningCode(list).value_or(kNoOpening);
    // A kit found by the whole text replaces the number; a kit whose
    // OpeningString does not convert leaves it.
    if (const auto code = kitOpening(catalog, list))
        result = *code;
    return result;
}

}  // namespace vx::common

namespace vx::common {

bool hasKitKeyLine(const QString& variables, const QString& key, const QString& value)
{
    const QString wantKey = key.trimmed();
    const QString wantValue = value.trimmed();
    qsizetype start = 0;
    while (start <= variables.size()) {
        const qsizetype end = variables.indexOf(QLatin1String("\r\n"), start);
        if (end < 0)
            return false;  // a line counts with the line end every writer puts after it
        const QStringView line = QStringView(variables).mid(start, end - start);
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).trimmed().compare(wantKey, Qt::CaseInsensitive) == 0 &&
            line.mid(eq + 1).trimmed().compare(wantValue, Qt::CaseInsensitive) == 0)
            return true;
        start = end + 2;
    }
    return false;
}

}  // namespace vx::common
