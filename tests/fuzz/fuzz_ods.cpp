// The .ods reader: whatever the file holds, only OfficeError may come out.
// The input is a whole package or the XML of its main part.
#include "office_package.h"
#include "platform/office/workbook_io.h"
#include "platform/office/office_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = vx::fuzz::officeFile(vx::fuzz::bytes(data, size), vx::fuzz::OfficeKind::Ods, QStringLiteral(".ods"));
    try {
        vx::office::readOds(path);
    } catch (const vx::office::OfficeError&) {
    }
    return 0;
}
