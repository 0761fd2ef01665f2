/*
 * Fills frames, wings, cells and beams from a sample module instead of a standard. Each applier
 * reads the sample's rows through prototype, picks the first one of the fitting subtyp, and merges
 * it into the chosen rows of a copy that replaces the construction's rows at the end. Nothing here
 * calls Paint, so profile codes arrive as the sample holds them.
 */
#include "standards/standards_fill.h"

#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::standards {

// Maps the recordset to elements through the table of working columns. The order by Id matters:
// the appliers take the first match, which is therefore the one with the lowest Id.
std::vector<model::Element> PrototypeRowsDb::rows(int32_t offerId, int32_t modulId)
{
    const auto& columns = model::workingColumns();
    auto rs = m_db.openRecordset(
        QStringLiteral("SELECT * FROM Main WHERE Offerta_id = ? AND Modul_id = ? ORDER BY Id"),
        db::RecordsetType::Snapshot, {offerId, modulId});
    // Field positions are looked up once, before the rows are read, and index[i] belongs to
    // columns[i]. A column the table lacks has a negative position and leaves the element's
    // default in place.
    std::vector<int> index;
    index.reserve(columns.size());
    for (const auto& col : columns)
        index.push_back(rs->fieldIndex(QString::fromLatin1(col.name)));
    std::vector<model::Element> out;
    for (; !rs->eof(); rs->moveNext()) {
        model::Element e;
        for (size_t i = 0; i < columns.size(); ++i)
            if (index[i] >= 0)
                columns[i].set(e, rs->value(index[i]));
        out.push_back(std::move(e));
    }
    return out;
}

namespace {

// Compares subtyp alone. The pointer leads into the vector handed in, so that vector has to
// outlive its use; null means no match.
const model::Element* firstOf(const std::vector<model::Element>& rows, int16_t subtyp)
{
    for (const model::Element& r : rows)
        if (r.subtyp == subtyp)
            return &r;
    return nullptr;
}

void copyFrame(model::Element& e, const model::Element& p)
{
    e.Up_prof = p.Up_prof;
    e.Down_prof = p.Down_prof;
    e.Left_prof = p.Left_prof;
    e.Right_prof = p.Right_prof;
    // Corners have no source of their own here: both upper ones take the top profile and both
    // lower ones the bottom profile.
    e.corner[model::UpLeft].prof = p.Up_prof;
    e.corner[model::UpRight].prof = p.Up_prof;
    e.corner[model::DownLeft].prof = p.Down_prof;
    e.corner[model::DownRight].prof = p.Down_prof;
    e.Open_dir_up = p.Open_dir_up;
    e.Open_dir_down = p.Open_dir_down;
    e.Open_dir_left = p.Open_dir_left;
    e.Open_dir_right = p.Open_dir_right;
    for (int k = 0; k < 4; ++k) {
        e.corner[k].corner_typ = p.corner[k].corner_typ;
        e.corner[k].corner_typ1 = p.corner[k].corner_typ1;
        e.corner[k].corner_typ2 = p.corner[k].corner_typ2;
    }
    // Emptied, not copied, because Eval_frame_p appends the sample's accessories in every mode;
    // copying them here would put them in twice.
    e.accessories.clear();
    e.Variables = p.Variables;
}

}  // namespace

std::vector<model::Element> StandardsApplier::prototype()
{
    // With no source set the sample is empty, so the appliers change nothing and Prototip_beam_id
    // returns an empty text.
    if (!m_proto)
        return {};
    return m_proto->rows(m_panel.ProtoOfferId, m_panel.ProtoModulId);
}

void StandardsApplier::Eval_frame_p(model::Construction& c, int32_t id, int16_t kind, int16_t mode)
{
    try {
        const std::vector<model::Element> proto = prototype();
        const model::Element* p = firstOf(proto, kind);
        if (!p)
            return;
        // Work goes into a copy, so an exception halfway leaves c.rows untouched and is only
        // logged.
        model::Construction::Rows rows = c.rows;
        for (auto& [rowId, row] : rows) {
            if (!chosen(row, id, m_ctx.SelectedIds) || row.Typ != model::TypFrame || row.subtyp != kind)
                continue;
            if (mode == 0)
                copyFrame(row, *p);
            row.accessories += p->accessories;
        }
        c.rows = std::move(rows);
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error Eval_frame_p") + QStringLiteral(" - ") + QString::fromStdString(ex.what()));
    }
}

void StandardsApplier::Eval_Cell_p(model::Construction& c, int32_t id, int16_t mode)
{
    try {
        const std::vector<model::Element> proto = prototype();
        const model::Element* p = firstOf(proto, model::SubCellPlain);
        if (!p)
            return;
        model::Construction::Rows rows = c.rows;
        for (auto& [rowId, row] : rows) {
            // Both sides must reach 50: a cell from X 100 to 149 is 49 wide and is passed over,
            // one to 150 is taken.
            if (!chosen(row, id, m_ctx.SelectedIds) || row.Typ != model::TypCell ||
                row.subtyp != model::SubCellPlain || row.X_down - row.X_up < 50 || row.Y_down - row.Y_up < 50)
                continue;
            if (mode == 0) {
                row.Fill = p->Fill;
                row.accessories.clear();
                row.Variables = p->Variables;
            }
            row.accessories += p->accessories;
        }
        c.rows = std::move(rows);
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error Eval_Cell_p") + QStringLiteral(" - ") + QString::fromStdString(ex.what()));
    }
}

void StandardsApplier::Eval_beam_p(model::Construction& c, int32_t id, int16_t mode)
{
    try {
        const std::vector<model::Element> proto = prototype();
        model::Construction::Rows rows = c.rows;
        for (auto& [rowId, row] : rows) {
            if (!chosen(row, id, m_ctx.SelectedIds) || row.Typ != model::TypBeam)
                continue;
            // Searched anew for each beam, since one call covers beams of several subtyps. A beam
            // whose subtyp the sample lacks keeps all it has.
            const model::Element* p = nullptr;
            for (const model::Element& r : proto)
                if (r.Typ == model::TypBeam && r.subtyp == row.subtyp) {
                    p = &r;
                    break;
                }
            if (!p)
                continue;
            if (mode == 0) {
                row.Up_prof = p->Up_prof;
                row.accessories.clear();
                row.Variables = p->Variables;
            }
            row.accessories += p->accessories;
        }
        c.rows = std::move(rows);
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error Eval_beam_p") + QStringLiteral(" - ") + QString::fromStdString(ex.what()));
    }
}

QString StandardsApplier::Prototip_beam_id()
{
    try {
        // Takes the first beam of any subtyp. A failed read is logged and ends in the same empty
        // text as a sample without beams.
        for (const model::Element& r : prototype())
            if (r.Typ == model::TypBeam)
                return r.Up_prof;
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error Prototip_beam_id") + QStringLiteral(" - ") +
                    QString::fromStdString(ex.what()));
    }
    return {};
}

}  // namespace vx::standards
