/*
 * Works out from the selection which add commands and filters an evaluation panel offers, and
 * clears blinds whose group of cells is no longer whole. The panel functions write straight into
 * the caller's panel, while CheckBlinds edits the construction's rows and reports whether it did.
 */
#include "drawing/panel_filters.h"

#include "common/key_value_text.h"
#include "model/addon_records.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"

namespace vx::drawing {

QString lastSillIndex(const QString& exNodes)
{
    const QList<model::SillRecord> sills = model::readSills(exNodes);
    // Without sills the suffix is -1, so SetEvalObjFlilter then asks for the key
    // "Sill_Direction-1".
    return sills.isEmpty() ? QStringLiteral("-1") : model::addonIndex(sills.last().Index);
}

void SetHardwareFlilter(const model::Construction& c, LastSelInfo& info, EvalPanelFilters& panel)
{
    // Source 2 adds to the incoming Count, so info carries state between calls: Count 0 becomes 1
    // and enables the command, Count 1 becomes 2 and ends in the reset below. Source 1 uses Count
    // and GroupSize as they arrive.
    if (info.Source == 2 && !c.rows.empty()) {
        const model::Element* e = c.find(info.WingId);
        if (e && e->subtyp > 0 && e->Braders_n == 1) {
            ++info.Count;
            info.GroupSize = e->Braders_count;
        }
    }
    if (info.Count == 1 && (info.Source == 1 || info.Source == 2)) {
        panel.HardwareFilter = info.GroupSize;
        panel.CommandAdd_Hardware = true;
        return;
    }
    info = LastSelInfo{};
    panel.HardwareFilter = 0;
    panel.CommandAdd_Hardware = false;
}

void SetEvalObjFlilter(const model::Construction& c, const QString& selectedIds, EvalPanelFilters& panel)
{
    bool sill = false, blind = false, screen = false;
    const QString t = selectedIds.trimmed();
    if (!t.isEmpty() && t.size() >= 2) {
        // Strips the outer brackets before splitting: "(3)(7)" becomes "3)(7" and then 3 and 7.
        // Parts that are no number or name no row are skipped.
        const QString inner = t.mid(1, t.size() - 2);
        if (!inner.trimmed().isEmpty())
            for (const QString& part : inner.split(QStringLiteral(")("))) {
                bool ok = false;
                const int32_t id = part.trimmed().toInt(&ok);
                const model::Element* e = ok ? c.find(id) : nullptr;
                if (!e)
                    continue;
                if (e->Typ == model::TypFrame && e->subtyp == 0) {
                    sill = true;
                    if (panel.ComboSill.isEmpty()) {
                        const QString ix = lastSillIndex(e->exNodes);
                        const double d = vb::Round(common::ValNum(
                            QVariant(common::VarGet(QStringLiteral("Sill_Direction") + ix, e->exNodes))));
                        // A direction outside 1 to 4 leaves the panel's state as it was; with
                        // several frames selected, the last valid one wins.
                        if (d >= 1 && d <= 4)
                            panel.EvalPanelState = int16_t(d);
                        panel.Sill_Direction = false;
                    } else {
                        panel.Sill_Direction = true;
                    }
                } else if (e->Typ == model::TypFrame) {
                    screen = true;
                } else if (e->Typ == model::TypCell && e->subtyp == 12) {
                    blind = true;
                }
            }
    }
    panel.CommandAddSill = sill;
    panel.CommandAddBlinds = blind;
    panel.CommandAddRollScr = screen;
}

bool CheckBlinds(model::Construction& c)
{
    QString ordinary;
    for (const auto& [id, e] : c.rows)
        if (e.Typ == model::TypCell && e.subtyp == 12)
            ordinary += selectionToken(id);
    QString broken;
    for (const auto& [id, e] : c.rows) {
        if (e.Typ != model::TypCell)
            continue;
        const QString blind = common::VarGet(QStringLiteral("BlindS00"), e.exNodes);
        const QString list = common::VarGet(QStringLiteral("BlindS00SelStr"), e.exNodes);
        if (blind.trimmed().isEmpty())
            continue;
        QString tokens = list;
        tokens.replace(QStringLiteral(")("), QStringLiteral(")|("));
        for (const QString& token : tokens.split(u'|')) {
            // The bars keep a list from matching inside a longer one. If cell 9 of "(4)(9)" is no
            // longer of subtyp 12, the whole list is broken. An empty list yields one empty token,
            // which contains finds everywhere, so it does not count as broken.
            const QString entry = u'|' + list + u'|';
            if (!ordinary.contains(token) && !broken.contains(entry))
                broken += entry;
        }
    }
    bool changed = false;
    for (auto& [id, e] : c.rows) {
        if (e.Typ != model::TypCell)
            continue;
        // Runs after the search has ended, since it empties the very keys that the search reads.
        // Each cell that shares a broken list loses its blind, not just the one that revealed it.
        const QString list = common::VarGet(QStringLiteral("BlindS00SelStr"), e.exNodes);
        if (list.trimmed().isEmpty() || !broken.contains(u'|' + list + u'|'))
            continue;
        QString x = e.exNodes;
        for (const char* key : {"BlindS00", "BlindS00AccColor", "BlindS00SelStr", "BlindS00CrC"})
            x = common::VarSet(QString::fromLatin1(key), QString(), x);
        e.exNodes = x;
        changed = true;
    }
    return changed;
}

}  // namespace vx::drawing
