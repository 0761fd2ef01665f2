// The .csv reader: whatever the file holds, only OfficeError may come out.
#include "fuzz_support.h"
#include "platform/office/workbook_io.h"
#include "platform/office/office_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = vx::fuzz::scratchFile(vx::fuzz::bytes(data, size), QStringLiteral(".csv"));
    try {
        vx::office::readCsv(path);
    } catch (const vx::office::OfficeError&) {
    }
    return 0;
}
