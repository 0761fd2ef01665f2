// Database structure sources: a bad one is refused with StructureError only.
#include "database/structure_source.h"
#include "fuzz_support.h"

#include <QMap>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        vx::database::parseStructureSources({{QStringLiteral("fuzz.txt"), vx::fuzz::text(data, size)}});
    } catch (const vx::database::StructureError&) {
    }
    return 0;
}
