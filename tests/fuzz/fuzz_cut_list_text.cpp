// Cut-list piece texts: the first line is the profile code, the rest the
// piece, read by each of the three readers.
#include "common/cut_list_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString code, piece;
    vx::fuzz::splitFirstLine(vx::fuzz::text(data, size), &code, &piece);
    vx::common::LoadPieces(piece, code, nullptr);
    vx::common::PieceTextOptions o;
    o.variant = vx::common::PieceTextVariant::Optimisation;
    o.machineType = 3;
    vx::common::parsePieceText(piece, code, 2, o);
    o.variant = vx::common::PieceTextVariant::CuttingManager;
    o.colorsText = QStringLiteral("[colors];RAL=7;9016=;");
    o.offersText = QStringLiteral("[offers]1\r\n12=Smith\r\n");
    o.sideNames = QStringList{QStringLiteral("Left")};
    vx::common::parsePieceText(piece, code, 2, o);
    o.offerNames = vx::common::indexOfferNames(piece);
    vx::common::parsePieceText(piece, code, 1, o);
    return 0;
}
