// Key=value texts (Variables, exNodes): the first line is the key, the rest the text.
#include "common/key_value_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString key, text;
    vx::fuzz::splitFirstLine(vx::fuzz::text(data, size), &key, &text);
    vx::common::VarGet(key, text);
    const QString set = vx::common::VarSet(key, QStringLiteral("1.5"), text);
    vx::common::VarGet(key, set);
    vx::common::VarRemove(key, set);
    vx::common::VarSet(key, QVariant(), text);
    return 0;
}
