/*
 * Builds the text blocks that describe one module: frames and wings, beams, cells, and the lists
 * of nets, sills and blinds. The rows are sorted by type once and then walked in four passes that
 * append to one result. Optional sink callbacks receive that result while it is still being
 * filled, so the order of the passes decides what each callback can see. The Scheme kind adds
 * detailed element texts, and the other kind keeps to the short lines.
 */
#include "reports/schemes/element_descriptions.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "model/working_table.h"
#include "platform/vb/vb_number.h"
#include "reports/schemes/text_chars.h"

#include <algorithm>
#include <stdexcept>

namespace vx::reports {

namespace descriptions_detail {

// For flags and choices, which are compared as whole numbers; varDouble keeps the fraction for
// measures.
int16_t varInt(const QString& key, const QString& variables)
{
    return vb::CInt(common::ValNum(common::VarGet(key, variables)));
}

double varDouble(const QString& key, const QString& variables)
{
    return common::ValNum(common::VarGet(key, variables));
}

}  // namespace descriptions_detail

using namespace descriptions_detail;

namespace describe {

// The pointers refer to rows inside the construction, so it must stay alive and unchanged while
// the list is used. The stable sort keeps rows of equal Typ in the order they have in c.rows.
QList<const model::Element*> typOrder(const model::Construction& c)
{
    QList<const model::Element*> rows;
    rows.reserve(c.size());
    for (const auto& [id, e] : c.rows)
        rows.append(&e);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const model::Element* a, const model::Element* b) { return a->Typ < b->Typ; });
    return rows;
}

// One decimal is kept, so 1234.56 is shown as 1234.6.
QString size(double mm)
{
    return vb::Str(vb::Round(mm, 1));
}

// Subtypes 0 to 7 map to texts 222 to 229, so subtype 3 takes text 225. Anything else gets no
// name.
QString kindName(const PrintRepText& text, int16_t subtyp)
{
    return subtyp >= 0 && subtyp <= 7 ? text(222 + subtyp) : QString();
}

// Gives an empty string unless Handle_Flag is 1, so the caller can append the result
// unconditionally.
QString handleLine(const PrintRepText& text, const QString& variables)
{
    if (varInt(QStringLiteral("Handle_Flag"), variables) != 1)
        return QString();
    const int16_t side = varInt(QStringLiteral("Handle_Side"), variables);
    // Sides 1 to 4 map to texts 268 to 271; another value leaves the side out but keeps the line.
    const QString sideText = side >= 1 && side <= 4 ? text(267 + side) : QString();
    QString line = QString(kLf) + kTab + kTab + text(266) + sideText;
    // A nonzero Handle_Edit prints the stored position in millimetres; otherwise a fixed text
    // takes its place.
    if (varInt(QStringLiteral("Handle_Edit"), variables) != 0)
        line += vb::Str(varDouble(QStringLiteral("Handle_Poss"), variables)) + QStringLiteral(" mm.");
    else
        line += text(267);
    return line;
}

// The numbers do not follow the codes in order (5 gives 348, 6 gives 347), so an offset cannot
// replace the switch.
QString relationText(const PrintRepText& text, int16_t relation)
{
    switch (relation) {
    case 4:
        return text(346);
    case 5:
        return text(348);
    case 6:
        return text(347);
    case 7:
        return text(349);
    default:
        return QString();
    }
}

// Climbs from parent to parent and returns the nearest frame. If the beam's Master_Id is 4, row 4
// has Master_Id 1 and row 1 is a frame, the result is row 1. It is null when the chain ends
// without a frame, and the step limit also ends a chain that loops.
const model::Element* frameOf(const model::Construction& c, const model::Element& beam)
{
    int32_t next = beam.Master_Id;
    // A parent chain cannot be longer than the table.
    for (int steps = 0; next > 0 && steps <= c.size(); ++steps) {
        const model::Element& row = c.at(next);
        if (row.Typ == model::TypFrame)
            return &row;
        next = row.Master_Id;
    }
    return nullptr;
}

bool blindListedAt(const QString& exNodes, int32_t cellId)
{
    if (common::VarGet(QStringLiteral("BlindS00"), exNodes).trimmed().isEmpty())
        return false;
    // The closing bracket keeps cell 7 from matching "(70)". Only the start of the string counts,
    // so with "(7)(8)" the blind is listed at cell 7 and not again at cell 8.
    const QString token = u'(' + QString::number(cellId) + u')';
    return common::VarGet(QStringLiteral("BlindS00SelStr"), exNodes).startsWith(token);
}

}  // namespace describe

ElementDescriptions describeElements(const model::Construction& c, int32_t offerId, int32_t modulId,
                                     const ElementTexts& texts, const PrintRepText& text, DescriptionKind kind,
                                     const DescriptionSink& sink)
{
    using namespace describe;
    const bool full = kind == DescriptionKind::Scheme;
    auto key = [&](int32_t id) { return ElementTexts::elementKey(offerId, modulId, id); };
    ElementDescriptions d;
    const QList<const model::Element*> rows = typOrder(c);

    // Frames and wings.
    for (const model::Element* e : rows) {
        if (e->Typ != model::TypFrame)
            continue;
        // The heading is added at the first frame row, before the relation test, so it appears
        // even when every frame carries a relation.
        if (!d.hasFrames) {
            d.hasFrames = true;
            d.framesText = text(221) + kLf;
        }
        if (e->Relation != 0)
            continue;  // the beams text lists it
        const QString k = key(e->Id);
        d.framesText += QStringLiteral("No: ") + QString::number(e->Id) + kindName(text, e->subtyp) +
                        size(e->realWidth()) + QStringLiteral("mm x ") + size(e->realHeight()) + QStringLiteral(" mm") +
                        handleLine(text, e->Variables) + kLf;
        if (full)
            d.framesText += texts.GetObjectAsText(k);
        const HardwareText hw = texts.GetHardwareAsText(k, full ? 0 : 1);
        if (!hw.Text.isEmpty()) {
            d.hardware.append({e->Id, hw});
            // The callback gets a reference to the entry just stored in the list. A later append
            // may move the entries, so a receiver that needs it longer must copy it.
            if (sink.hardwareFound)
                sink.hardwareFound(d.hardware.back());
        }
        // Nets are looked up on rows of any subtype but SubFrame, and sills only on SubFrame rows.
        if (e->subtyp != model::SubFrame) {
            if (!common::VarGet(QStringLiteral("Mosquito00"), e->exNodes).trimmed().isEmpty())
                d.mosquitoList += u'N' + QString::number(e->Id) + QStringLiteral(": ") +
                                  texts.GetMosquitoAsText(k, full, false);
        } else if (!common::VarGet(QStringLiteral("Sill00"), e->exNodes).trimmed().isEmpty()) {
            d.sillList += u'N' + QString::number(e->Id) + QStringLiteral(": ") + texts.GetSill2AsText(k, full, false);
        }
    }

    // At this point the frames text, hardware, net and sill lists are final, while the beams and
    // cells are still empty.
    if (sink.framesDone)
        sink.framesDone(d);

    // Beams, then the frames that carry a relation.
    d.beamsText = text(231) + kLf;
    for (const model::Element* e : rows) {
        if (e->Typ != model::TypBeam || e->Up_prof.trimmed().isEmpty())
            continue;
        d.beamsText += QStringLiteral("N ") + QString::number(e->Id);
        const int16_t s = e->subtyp;
        const bool alongX = s == 22 || s == 25 || s == 26;
        const bool alongY = s == 21 || s == 23 || s == 24;
        if (alongX || alongY) {
            // The position is the middle of the beam: x values 600 and 604 give 602. With the
            // frame's Real_x_down at 1500 the bracket then shows the remaining 898.
            const double m = alongX ? (e->Real_x_up + e->Real_x_down) / 2 : (e->Real_y_up + e->Real_y_down) / 2;
            d.beamsText += text(alongX ? 232 : 233) + size(m);
            // A beam without a frame above it keeps its position but gets no bracket.
            if (const model::Element* frame = frameOf(c, *e))
                d.beamsText += u'(' + size((alongX ? frame->Real_x_down : frame->Real_y_down) - m) + u')';
            d.beamsText += QStringLiteral("mm ");
        }
        d.beamsText += kLf;
        if (full)
            d.beamsText += texts.GetObjectAsText(key(e->Id));
    }
    for (const model::Element* e : rows) {
        if (e->subtyp != model::SubFrame || e->Relation == 0)
            continue;
        d.beamsText += QStringLiteral("No ") + QString::number(e->Id) + QStringLiteral(": ") +
                       relationText(text, e->Relation) + kLf;
        if (full)
            d.beamsText += texts.GetObjectAsText(key(e->Id));
    }

    if (sink.beamsDone)
        sink.beamsDone(d);

    // Cells.
    for (const model::Element* e : rows) {
        if (e->Typ != model::TypCell)
            continue;
        if (!d.hasCells) {
            d.hasCells = true;
            d.cellsText = text(235) + kLf;
        }
        // Other cell subtypes are skipped, though they have already triggered the heading.
        if (e->subtyp != model::SubCellPlain)
            continue;
        const QString k = key(e->Id);
        const double w = e->realWidth(), h = e->realHeight();
        d.cellsText += QStringLiteral(" N ") + QString::number(e->Id) + QStringLiteral(": ") + size(w) +
                       QStringLiteral("mm x ") + size(h) + QStringLiteral(" mm");
        const QString fill = e->Fill.trimmed();
        // The filling is smaller than its cell by the stored distances: a width of 800 with
        // Dist_l_gl 30 gives 770.
        if (!fill.isEmpty())
            d.cellsText += QStringLiteral(";  ") + text(236) + e->Fill + QStringLiteral(" - ") +
                           size(w - varDouble(QStringLiteral("Dist_l_gl"), e->Variables)) + QStringLiteral("mm x ") +
                           size(h - varDouble(QStringLiteral("Dist_h_gl"), e->Variables)) + QStringLiteral(" mm");
        d.cellsText += kLf;
        if (full) {
            d.cellsText += texts.GetObjectAsText(k);
            const QString pack = texts.GetGlassPackAsText(k, fill);
            if (!pack.isEmpty())
                d.cellsText += QStringLiteral("      ") + text(345) + kLf + pack;
        }
        if (blindListedAt(e->exNodes, e->Id))
            d.blindList += u'N' + QString::number(e->Id) + QStringLiteral(": ") + texts.GetBlindsAsText(k, full, false);
    }
    // This text depends on no element, so it is set once after the passes.
    if (full)
        d.accessoriesText = ElementTexts::GetAccessoriesAsText();
    return d;
}

}  // namespace vx::reports
