// Cut-list piece texts: the first line is the profile code, the rest the piece.
#include "common/cut_list_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString code, piece;
    vx::fuzz::splitFirstLine(vx::fuzz::text(data, size), &code, &piece);
    vx::common::LoadPieces(piece, code, nullptr);
    return 0;
}
