// A standard's tagged rules: the first line is "tag section n", the rest the text.
#include "common/standard_text.h"
#include "fuzz_support.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString head, text;
    vx::fuzz::splitFirstLine(vx::fuzz::text(data, size), &head, &text);
    const QStringList parts = head.split(u' ');
    const QString tag = parts.value(0), section = parts.value(1);
    const int n = parts.value(2).toInt();
    vx::common::GetDataTxtStandard(text, tag, section, n);
    vx::common::GetDataTxtStandardTag(text, tag, section, n);
    return 0;
}
