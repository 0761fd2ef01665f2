/*
 * Fills frames, wings, cells and beams from the tagged texts of the chosen standard. Each applier
 * picks a tag for the row, reads that tag's D fields, writes them into a copy of the rows and
 * stores the copy once all rows are done. In mode 0 the old content is replaced and paintAndReport
 * then colours the same rows, which is why it runs after the store: Paint reads the construction,
 * not the copy. An exception is logged and ends the applier before colouring.
 */
#include "standards/standards_fill.h"
#include "standards/line_ends.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/standard_text.h"
#include "common/val_num.h"

namespace vx::standards {

using common::GetDataTxtStandard;
using common::GetDataTxtStandardTag;
using common::trimBlanks;
using common::VarGet;
using common::VarSet;
using common::VarRemove;

namespace {

const QChar kVt(11);

QString str(const char* s)
{
    return QString::fromLatin1(s);
}

}  // namespace

std::pair<QString, QString> splitAtVt(const QString& text)
{
    // The added separator guarantees two parts: "a" gives "a" and an empty text, while "a", "b"
    // and "c" joined by character 11 give "a" and "b".
    const QStringList parts = (text.contains(kVt) ? text : text + kVt).split(kVt);
    return {parts.value(0), parts.value(1)};
}

bool In_Wing(const model::Construction& c, int32_t id)
{
    const model::Element* e = c.find(id);
    if (!e)
        return false;
    // A broken chain that loops ends after every row was passed once.
    for (int steps = 0; steps <= c.size(); ++steps) {
        // Steps to the parent before testing, so a wing asked about itself answers only for what
        // lies above it. The walk ends with false at the first Master_Id that finds no row.
        e = c.find(e->Master_Id);
        if (!e)
            return false;
        if (e->Typ == model::TypFrame && e->subtyp != model::SubFrame)
            return true;
    }
    return false;
}

QVariant StandardsApplier::setting(const char* key, const QVariant& def)
{
    // Without a settings source the caller's default is the answer.
    return m_setting ? m_setting(str(key), def) : def;
}

QString StandardsApplier::standardColorId() const
{
    // Must stay the same as the value Paint records under StandardColorID: "A" and "7" give "A/7",
    // and an empty type gives an empty text whatever the colour.
    if (m_panel.ComTypeColor.isEmpty())
        return {};
    if (m_panel.Color_Descr.isEmpty())
        return m_panel.ComTypeColor;
    return m_panel.ComTypeColor + QLatin1Char('/') + m_panel.Color_Descr;
}

void StandardsApplier::paintAndReport(model::Construction& c, int32_t id)
{
    // Returns before the clear, so under deferColour the list of uncoloured profiles keeps what it
    // held.
    if (deferColour)
        return;
    // Emptied first so that the report names only profiles of this run.
    uncoloured.UncolouredProfileIds.clear();
    Paint(c, id);
    if (!uncoloured.UncolouredProfileIds.isEmpty() && uncoloured.UncolouredReport) {
        const QString words = m_langText ? m_langText(QStringLiteral("Eval_obj_Form"), 30) : QString();
        m_log.error(uncoloured.UncolouredProfileIds + words);
    }
}

// --- frames and wings ---

namespace {

// Where a frame's rules stand in the standard: the tag, and the zero-based leaf within it.
struct FrameTag {
    QString tag;
    int leaf = 0;
};

// Wings that belong together share a tag and differ by leaf: subtyp 2 reads B2 at leaf 0 and
// subtyp 3 reads B2 at leaf 1, as 5 and 6 do with B5. From 7 on the leaf comes from Braders_n,
// which counts from 1, so Braders_n 3 reads leaf 2 of B7.
FrameTag frameTag(const model::Element& e)
{
    switch (e.subtyp) {
    case 0:
        switch (e.Relation) {
        case 4: return {str("F27B20"), 0};
        // Tags and relations do not run in step: relation 5, the upper right corner, reads F29B20
        // and relation 6, the lower left, reads F28B20. Eval_frame fills the corners by the same
        // pairing.
        case 5: return {str("F29B20"), 0};
        case 6: return {str("F28B20"), 0};
        case 7: return {str("F30B20"), 0};
        default: return {str("B0"), 0};  // other relations are read as a plain frame
        }
    case 1: return {str("B1"), 0};
    case 2: return {str("B2"), 0};
    case 3: return {str("B2"), 1};
    case 4: return {str("B4"), 0};
    case 5: return {str("B5"), 0};
    case 6: return {str("B5"), 1};
    default: return {str("B7"), e.Braders_n - 1};
    }
}

// Subtyps 3 and 6 are left out because they are the second leaves of B2 and B5; Eval_frame looks
// at the first leaf's kit for them. These wings alone enter the returned list.
bool ownKit(int16_t subtyp)
{
    return subtyp == 1 || subtyp == 2 || subtyp == 4 || subtyp == 5 || subtyp == 7;
}

}  // namespace

// Reads all texts for a row first, then replaces or adds by mode. With no standard found no row is
// filled, yet mode 0 still goes on to colour. A failure returns an empty list even if some wings
// had been noted, since none of them was stored.
QString StandardsApplier::Eval_frame(model::Construction& c, int32_t id, int16_t kind, int16_t mode, bool)
{
    QString kits;
    try {
        const std::optional<StandardsCatalogue::Standard> std = m_colours.standard(m_ctx.DBCombo_Standart);
        if (std) {
            const QString& text = std->Corrections;
            const bool drainage = common::ValNum(setting("LoadWingDranageCell", 1)) == 1;
            // The rows are stored together: a failure leaves every one as it was.
            model::Construction::Rows rows = c.rows;
            // Held in a local and written to the panel only together with the rows, so a failure
            // leaves the panel's kit group alone too. If several wings set it, the last one in row
            // order wins.
            QString kitGroup = m_panel.Kit_Group_DBCombo;
            for (auto& [rowId, row] : rows) {
                if (!chosen(row, id, m_ctx.SelectedIds) || row.Typ != model::TypFrame || row.subtyp != kind)
                    continue;
                model::Element e = row;
                const FrameTag t = frameTag(e);
                const QString d0 = GetDataTxtStandard(text, t.tag, str("D0"), t.leaf);
                const QString accText = kCrLf + GetDataTxtStandard(text, t.tag, str("D2"), t.leaf);
                QString machining = kCrLf + GetDataTxtStandard(text, t.tag, str("D6"), t.leaf);
                // The drainage machining of the cell tag B10 goes to one leaf of each wing group:
                // not to subtyps 3 and 6, and for 7 only to the leaf with Braders_n 1. Otherwise
                // it would be repeated for every leaf.
                if (drainage && (e.subtyp == 1 || e.subtyp == 2 || e.subtyp == 4 || e.subtyp == 5 ||
                                 (e.subtyp == 7 && e.Braders_n == 1)))
                    machining += kCrLf + GetDataTxtStandard(text, str("B10"), str("D6"), 0);

                if (mode == 0) {
                    QString list = d0;
                    // The profile list may run over several lines; joining them lets Prof_Extract
                    // count positions through the whole list.
                    list.remove(kCrLf);
                    const QString p[4] = {common::Prof_Extract(list, 0), common::Prof_Extract(list, 1),
                                          common::Prof_Extract(list, 2), common::Prof_Extract(list, 3)};
                    // The list runs from the top against the clock: up, left, down, right. With
                    // relations 4 to 7 just one corner takes a profile, the first of the list, and
                    // the four sides stay as they were.
                    switch (e.Relation) {
                    case 0:
                        e.Up_prof = p[0];
                        e.Left_prof = p[1];
                        e.Down_prof = p[2];
                        e.Right_prof = p[3];
                        e.corner[model::UpLeft].prof = p[0];
                        e.corner[model::UpRight].prof = p[0];
                        e.corner[model::DownLeft].prof = p[2];
                        e.corner[model::DownRight].prof = p[2];
                        break;
                    case 4: e.corner[model::UpLeft].prof = p[0]; break;
                    case 5: e.corner[model::UpRight].prof = p[0]; break;
                    case 6: e.corner[model::DownLeft].prof = p[0]; break;
                    case 7: e.corner[model::DownRight].prof = p[0]; break;
                    default: break;
                    }
                    e.accessories.clear();
                    e.Operations.clear();
                    e.MachineOperations.clear();
                    // Saved now because the next assignment to Variables wipes them; they are the
                    // user's choices on the wing, not part of the standard.
                    const QString opening = VarGet(str("opening"), e.Variables);
                    const QString handleFlag = VarGet(str("Handle_Flag"), e.Variables);
                    const QString handleSide = VarGet(str("Handle_Side"), e.Variables);
                    e.Variables = kCrLf + GetDataTxtStandard(text, t.tag, str("D3"), t.leaf);
                    QString firstLeafKit;
                    if (ownKit(e.subtyp)) {
                        e.Variables = VarSet(str("obkov"), GetDataTxtStandard(text, t.tag, str("D1"), t.leaf),
                                             e.Variables);
                        kits += QString::number(e.Id) + QLatin1Char(',');
                    } else if (e.subtyp == 3 || e.subtyp == 6) {
                        // A second leaf has no kit of its own in the list, so the kit of leaf 0
                        // stands in when deciding below whether the opening may stay.
                        firstLeafKit = GetDataTxtStandard(text, t.tag, str("D1"), 0);
                    }
                    const QString corners = GetDataTxtStandard(text, t.tag, str("D4"), t.leaf);
                    e.Variables = VarSet(str("Reinforcement"), GetDataTxtStandard(text, t.tag, str("D7"), t.leaf),
                                         e.Variables);
                    e.Variables = VarSet(str("ReinforcementColor"),
                                         GetDataTxtStandard(text, t.tag, str("D8"), t.leaf), e.Variables);
                    // One character of D4 per corner, in the same turn as the profiles: "1020"
                    // gives upper left 1, lower left 0, lower right 2 and upper right 0.
                    auto digit = [&](int i) -> int16_t {
                        return int16_t(common::ValNum(QVariant(corners.mid(i, 1))));
                    };
                    e.corner[model::UpLeft].corner_typ = digit(0);
                    e.corner[model::DownLeft].corner_typ = digit(1);
                    e.corner[model::DownRight].corner_typ = digit(2);
                    e.corner[model::UpRight].corner_typ = digit(3);
                    if (e.subtyp != model::SubFrame) {
                        const QString kit = VarGet(str("obkov"), e.Variables);
                        if (common::ValNum(setting("Change hardware name", 0)) == 1 && !kit.isEmpty())
                            kitGroup = m_colours.kitName(kit).value_or(QString());
                        // An opening is kept only if there is a kit to work it, on this wing or on
                        // the first leaf. Otherwise the variable is removed, including one that D3
                        // may have brought in.
                        if ((!kit.isEmpty() || !firstLeafKit.isEmpty()) && !trimBlanks(opening).isEmpty())
                            e.Variables = VarSet(str("opening"), opening, e.Variables);
                        else
                            e.Variables = VarRemove(str("opening"), e.Variables);
                        // Handle values come back without regard to the kit, but a blank one is
                        // not written, so a value from D3 can stand.
                        if (!trimBlanks(handleFlag).isEmpty())
                            e.Variables = VarSet(str("Handle_Flag"), handleFlag, e.Variables);
                        if (!trimBlanks(handleSide).isEmpty())
                            e.Variables = VarSet(str("Handle_Side"), handleSide, e.Variables);
                    }
                }
                // Machining is replaced in every mode, while accessories and operations are
                // appended; in mode 0 those two were emptied above.
                e.MachineOperations = machining;
                const auto [acc, ops] = splitAtVt(accText);
                e.accessories = e.accessories + kCrLf + acc;
                e.Operations = e.Operations + kCrLf + ops;
                // These come after D3 has been assigned to Variables, which would otherwise wipe
                // them.
                e.Variables = VarSet(str("StandardID"), m_ctx.DBCombo_Standart, e.Variables);
                e.Variables = VarSet(str("StandardColorID"), standardColorId(), e.Variables);
                e.Variables = VarSet(str("KoefHotPriem"), common::ValNum(QVariant(std->help_id_f)), e.Variables);
                row = std::move(e);
            }
            c.rows = std::move(rows);
            m_panel.Kit_Group_DBCombo = kitGroup;
        }
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error Eval_frame") + QStringLiteral(" - ") + QString::fromStdString(ex.what()));
        return {};
    }
    if (mode == 0)
        paintAndReport(c, id);
    return kits;
}

// --- cells ---

void StandardsApplier::Eval_Cell(model::Construction& c, int32_t id, int16_t mode)
{
    bool treated = false;
    try {
        const std::optional<StandardsCatalogue::Standard> std = m_colours.standard(m_ctx.DBCombo_Standart);
        if (std) {
            const QString& text = std->Corrections;
            model::Construction::Rows rows = c.rows;
            for (auto& [rowId, row] : rows) {
                // Plain cells below 50 in either direction are passed over, the same limit as in
                // Eval_Cell_p.
                if (!chosen(row, id, m_ctx.SelectedIds) || row.Typ != model::TypCell ||
                    row.subtyp != model::SubCellPlain || row.X_down - row.X_up < 50 || row.Y_down - row.Y_up < 50)
                    continue;
                treated = true;
                model::Element e = row;
                if (mode == 2) {
                    e.Fill = m_ctx.DBCombo_Glazing;
                    mode = 0;
                }
                // A cell inside a wing uses G11B10 only if the standard has a D3 there; otherwise
                // it falls back to B10 like a cell outside. In_Wing may read c instead of the copy
                // because this run does not touch Master_Id.
                const QString tag = In_Wing(c, e.Id) && GetDataTxtStandardTag(text, str("G11B10"), str("D3"), 0)
                                        ? str("G11B10")
                                        : str("B10");
                if (mode == 0) {
                    e.accessories.clear();
                    e.Operations.clear();
                    e.MachineOperations.clear();
                }
                e.Variables = GetDataTxtStandard(text, tag, str("D3"), 0) + kCrLf;
                const auto [acc, ops] = splitAtVt(GetDataTxtStandard(text, tag, str("D2"), 0));
                e.MachineOperations = GetDataTxtStandard(text, tag, str("D6"), 0) + kCrLf;
                e.accessories = e.accessories + kCrLf + acc;
                e.Operations = e.Operations + kCrLf + ops;
                // Set after Variables has been filled from D3, since that assignment drops what
                // was there.
                e.Variables = VarSet(str("StandardID"), m_ctx.DBCombo_Standart, e.Variables);
                e.Variables = VarSet(str("StandardColorID"), standardColorId(), e.Variables);
                if (!trimBlanks(m_ctx.DBCombo_Glazing).isEmpty()) {
                    // Both coefficients come from the glass pack and override what D3 gave. If the
                    // pack is not found, or none is chosen, the values from D3 stay.
                    if (const auto pack = m_colours.glassPackVariables(m_ctx.DBCombo_Glazing)) {
                        e.Variables = VarSet(str("KoefGlass"),
                                             common::ValNum(QVariant(VarGet(str("KoefGlass"), *pack))), e.Variables);
                        e.Variables = VarSet(str("KoefGlasHolder"),
                                             common::ValNum(QVariant(VarGet(str("KoefGlasHolder"), *pack))),
                                             e.Variables);
                    }
                }
                row = std::move(e);
            }
            c.rows = std::move(rows);
        }
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error Eval_Cell = ") + QString::fromStdString(ex.what()));
        return;
    }
    // Mode 2 that treated no cell ends without colouring.
    if (mode == 0 || (mode == 2 && treated))
        paintAndReport(c, id);
}

// --- beams ---

void StandardsApplier::Eval_beam(model::Construction& c, int32_t id, int16_t mode)
{
    try {
        const std::optional<StandardsCatalogue::Standard> std = m_colours.standard(m_ctx.DBCombo_Standart);
        if (std) {
            const QString& text = std->Corrections;
            model::Construction::Rows rows = c.rows;
            for (auto& [rowId, row] : rows) {
                // Subtyps 27 and 28 are skipped in every mode.
                if (!chosen(row, id, m_ctx.SelectedIds) || row.Typ != model::TypBeam || row.subtyp == 27 ||
                    row.subtyp == 28)
                    continue;
                model::Element e = row;
                const QString perKind = QLatin1Char('F') + QString::number(e.subtyp) + QStringLiteral("B20");
                QString tag;
                // The most special rule wins: the wing tag, then the tag of the subtyp (23 gives
                // "F23B20"), then the common B20. The first two are asked for their D0, so a tag
                // without a profile is not used.
                if (In_Wing(c, e.Id) && GetDataTxtStandardTag(text, str("F27B20"), str("D0"), 0))
                    tag = str("F27B20");
                else if (GetDataTxtStandardTag(text, perKind, str("D0"), 0))
                    tag = perKind;
                else
                    tag = str("B20");
                if (mode == 0) {
                    e.Variables = GetDataTxtStandard(text, tag, str("D3"), 0) + kCrLf;
                    // The profile goes in without the panel's colour; Paint adds that after the
                    // rows are stored.
                    e.Up_prof = GetDataTxtStandard(text, tag, str("D0"), 0);
                    e.accessories.clear();
                    e.Operations.clear();
                    e.MachineOperations.clear();
                }
                const auto [acc, ops] = splitAtVt(GetDataTxtStandard(text, tag, str("D2"), 0));
                e.accessories = e.accessories + kCrLf + acc;
                e.Operations = e.Operations + kCrLf + ops;
                e.Variables = VarSet(str("StandardID"), m_ctx.DBCombo_Standart, e.Variables);
                e.Variables = VarSet(str("StandardColorID"), standardColorId(), e.Variables);
                const QString d6 = GetDataTxtStandard(text, tag, str("D6"), 0);
                e.MachineOperations = d6;
                // Reinforcement and its colour are written in every mode, unlike the profile,
                // which an adding run keeps.
                e.Variables = VarSet(str("Reinforcement"), GetDataTxtStandard(text, tag, str("D7"), 0), e.Variables);
                e.Variables =
                    VarSet(str("ReinforcementColor"), GetDataTxtStandard(text, tag, str("D8"), 0), e.Variables);
                // B20 and F27B20 serve several subtyps, so their D6 holds two parts, the first for
                // 21, 23 and 24 and the second for 22, 25 and 26. A tag of a single subtyp keeps
                // its D6 whole.
                if (tag == QLatin1String("B20") || tag == QLatin1String("F27B20")) {
                    const auto [horizontal, vertical] = splitAtVt(d6);
                    if (e.subtyp == 21 || e.subtyp == 23 || e.subtyp == 24)
                        e.MachineOperations = horizontal;
                    else if (e.subtyp == 22 || e.subtyp == 25 || e.subtyp == 26)
                        e.MachineOperations = vertical;
                }
                row = std::move(e);
            }
            c.rows = std::move(rows);
        }
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error Eval_beam") + QStringLiteral(" - ") + QString::fromStdString(ex.what()));
        return;
    }
    if (mode == 0)
        paintAndReport(c, id);
}

// Follows the tag choice of Eval_beam without the wing step, as there is no element to place. The
// profile comes back as the standard holds it, uncoloured, and is empty when no standard is found
// or the read fails.
QString StandardsApplier::Standart_beam_id(int16_t kind)
{
    try {
        const std::optional<StandardsCatalogue::Standard> std = m_colours.standard(m_ctx.DBCombo_Standart);
        if (!std)
            return {};
        const QString perKind = QLatin1Char('F') + QString::number(kind) + QStringLiteral("B20");
        if (GetDataTxtStandardTag(std->Corrections, perKind, str("D0"), 0))
            return GetDataTxtStandard(std->Corrections, perKind, str("D0"), 0);
        return GetDataTxtStandard(std->Corrections, str("B20"), str("D0"), 0);
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error Standart_beam_id") + QStringLiteral(" - ") +
                    QString::fromStdString(ex.what()));
        return {};
    }
}

}  // namespace vx::standards
