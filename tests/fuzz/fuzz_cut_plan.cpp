// Cutting plans (.opt) as the cutting manager reads them: the plan, every
// bar entry split and its pieces parsed, and Host Link replies to a read.
#include "fuzz_support.h"
#include "production/cutting_manager/cut_plan.h"
#include "production/cutting_manager/host_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = vx::fuzz::text(data, size);
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    QString error;
    if (const auto plan = vx::production::cutPlanFromLines(QStringLiteral("fuzz.opt"), lines, &error)) {
        vx::common::PieceTextOptions o;
        o.variant = vx::common::PieceTextVariant::CuttingManager;
        o.machineType = plan->machine.MachineType;
        o.colorsText = plan->ColorsText;
        o.offersText = plan->OffersText;
        o.offerNames = vx::common::indexOfferNames(plan->OffersText);
        for (int i = 5; i < lines.size(); ++i) {
            const auto bar = vx::production::splitBarEntry(lines[i]);
            for (const QString& piece : bar.pieceTexts)
                vx::common::parsePieceText(piece, plan->profiles.value(0), bar.pairing(), o);
        }
    }
    int32_t value = 0;
    QString why;
    vx::production::checkHostLinkReply(QByteArray("@00RD019200015D*\r"), QByteArray(reinterpret_cast<const char*>(data), int(size)),
                                       &value, &why);
    return 0;
}
