// Legacy .xls: the helper's stream as our side reads it, and the file
// through the helper process itself. A fault in the .xls library ends only
// the helper; only OfficeError may come out.
#include "fuzz_support.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = vx::fuzz::bytes(data, size);
    try {
        vx::office::workbookFromXlsStream(QByteArray("VXXLS1\n") + input, QStringLiteral("stream"));
    } catch (const vx::office::OfficeError&) {
    }
    const QString path = vx::fuzz::scratchFile(input, QStringLiteral(".xls"));
    try {
        vx::office::readXls(path);
    } catch (const vx::office::OfficeError&) {
    }
    return 0;
}
