/*
 * Takes beams, frames, wings and cell contents back out of the element table and repairs what
 * stays: boxes, neighbour links and cell kinds. The one-line entries hand over to workers whose
 * failures guarded turns into an EditError. Deleting a selection drives the same workers in three
 * passes, frames and wings, then beams, then cells, because a frame takes its whole subtree along
 * and the later passes must see the rows that are left. There tryAlone puts the shared state m_s
 * back when a removal fails, so one bad element does not stop the rest.
 */
#include "common/key_value_text.h"
#include "model/construction_editor.h"
#include "model/editor_support.h"

#include <QSet>

namespace vx::model {

using detail::badArgument;
using detail::guarded;

int16_t ConstructionEditor::Beam_Remove(int32_t beamId) { return beamRemove(beamId); }

// Answers 0 when the beam is gone, 1 when another beam still links to it and 2 when a cell beside
// it is not plain. Both refusals come before the first write, so the table is then unchanged.
// Otherwise the cells on either side merge into one.
int16_t ConstructionEditor::beamRemove(int32_t beamId)
{
    return guarded(QStringLiteral(" Error Beam_Remove:"), QStringLiteral(" - "), [&]() -> int16_t {
        Construction& c = m_s.c;
        const Element beam = c.at(beamId);
        if (!beam.isBeam())
            badArgument();
        const bool horizontal = beam.isHorizontalBeam();
        // A close kind has no cell on the side it closes: SubBeamUpClose has none above,
        // SubBeamDownClose none below. That side stays a null pointer, and the other cell takes
        // over the beam's own outer link instead.
        const bool hasFirst = beam.subtyp != (horizontal ? SubBeamUpClose : SubBeamLeftClose);
        const bool hasSecond = beam.subtyp != (horizontal ? SubBeamDownClose : SubBeamRightClose);
        int32_t firstId = 0, secondId = 0;
        for (const auto& [id, e] : c.rows) {
            const int32_t facing1 = horizontal ? e.up_friend : e.left_friend;
            const int32_t facing2 = horizontal ? e.Down_friend : e.right_friend;
            if (facing1 != beamId && facing2 != beamId)
                continue;
            if (e.isBeam())
                return 1;
            if (!e.isCell())
                continue;
            if (e.subtyp != SubCellPlain)
                return 2;
            // A cell whose up or left link names the beam lies below or to the right of it, so it
            // is the second one; the first lies above or to the left.
            if (facing1 == beamId)
                secondId = id;
            else
                firstId = id;
        }
        const Element master = c.at(beam.Master_Id);
        Element* first = hasFirst ? &c.at(firstId) : nullptr;
        Element* second = hasSecond ? &c.at(secondId) : nullptr;
        int32_t noted[4] = {0, 0, 0, 0};
        if (first) {
            if (horizontal) {
                first->Y_down = master.Y_down;
                first->Real_y_down = master.Real_y_down;
                // With both cells present, first gets second's far link here and second gets
                // first's below, so either row can survive with the merged links. Between
                // neighbours 3 above and 4 below, both rows end with up 3 and down 4.
                first->Down_friend = second ? second->Down_friend : beam.Down_friend;
            } else {
                first->X_down = beam.X_down;
                first->Real_x_down = beam.Real_x_down;
                first->right_friend = second ? second->right_friend : beam.right_friend;
            }
            first->subtyp = SubCellPlain;
            first->Fill = m_ctx.DBCombo_Glazing;
            noted[0] = first->up_friend;
            noted[1] = first->Down_friend;
            noted[2] = first->left_friend;
            noted[3] = first->right_friend;
        }
        if (second) {
            if (horizontal) {
                second->Y_up = master.Y_up;
                second->Real_y_up = master.Real_y_up;
                second->up_friend = first ? first->up_friend : beam.up_friend;
            } else {
                second->X_up = beam.X_up;
                second->Real_x_up = beam.Real_x_up;
                second->left_friend = first ? first->left_friend : beam.left_friend;
            }
            second->subtyp = SubCellPlain;
            second->Fill = m_ctx.DBCombo_Glazing;
            // Overwrites what first noted. Along the merge direction nothing is lost, since both
            // rows carry the same outer links there by now.
            noted[0] = second->up_friend;
            noted[1] = second->Down_friend;
            noted[2] = second->left_friend;
            noted[3] = second->right_friend;
        }
        int32_t result = 0;
        QList<int32_t> gone;
        // Four links to the master mean that the merged cell fills it, so the master itself
        // becomes a plain cell again and the pieces go. Any other link, such as one to another
        // beam, means that a piece has to survive.
        if (noted[0] == master.Id && noted[1] == master.Id && noted[2] == master.Id && noted[3] == master.Id) {
            Element& m = c.at(master.Id);
            m.subtyp = SubCellPlain;
            m.Fill = m_ctx.DBCombo_Glazing;
            result = master.Id;
            if (first)
                gone.append(firstId);
            if (second)
                gone.append(secondId);
        } else if (!first) {
            result = secondId;
        } else if (!second) {
            result = firstId;
        } else {
            // Of two pieces the higher id stays: cells 5 and 7 leave 7, and links to 5 are
            // redirected to 7.
            result = std::max(firstId, secondId);
            gone.append(std::min(firstId, secondId));
        }
        for (int32_t id : gone) {
            c.rows.erase(id);
            redirectLinks(id, result);
        }
        fillCell(result, 2);
        c.rows.erase(beamId);
        return 0;
    });
}

// Erases the element and everything below it: childPath builds a row's path on its parent's, so a
// descendant carries the id too. Links from other rows into the erased ones are left for the
// caller to redirect.
void ConstructionEditor::Remove_From(int32_t id)
{
    guarded(QStringLiteral(" Error Remove_From: "), QStringLiteral(" - "), [&] {
        // Written as the adders write ids into paths, so the root's own "-1-"
        // never matches and 5 never matches 15 or 51.
        const QString key = pathSegment(id);
        for (auto it = m_s.c.rows.begin(); it != m_s.c.rows.end();) {
            if (it->second.Path.contains(key))
                it = m_s.c.rows.erase(it);
            else
                ++it;
        }
    });
}

void ConstructionEditor::Frame_Remove(int32_t id) { frameRemove(id); }

// Frees the cell that held the frame, or the divided cell that held a whole group, and makes it a
// plain glazed cell again.
void ConstructionEditor::frameRemove(int32_t id)
{
    guarded(QStringLiteral(" Error Frame_Remove: "), QStringLiteral(" - "), [&] {
        Construction& c = m_s.c;
        const Element e = c.at(id);
        if (!e.isFrameOrWing())
            badArgument();
        const Element master = c.at(e.Master_Id);
        int32_t freed = 0;
        // A grouped wing takes its whole group; one whose group number is 0
        // has no group and goes alone, and rows in no group are never touched.
        if (e.isGroupedWing() && master.Braders_index > 0) {
            freed = master.Master_Id;
            // The result is unused, so this lookup can matter only by failing, and it stands ahead
            // of the first erase.
            c.at(freed);
            const int16_t group = master.Braders_index;
            for (;;) {
                // Searched afresh each round because one removal can erase several rows of the
                // group: a brother cell's path segment also stands in its wing's path.
                auto it = std::find_if(c.rows.begin(), c.rows.end(),
                                       [group](const auto& row) { return row.second.Braders_index == group; });
                if (it == c.rows.end())
                    break;
                const int32_t rowId = it->first;
                Remove_From(rowId);
                // A row whose path lacks its own id would survive and be found again without end,
                // so the loop fails instead.
                if (c.contains(rowId))
                    throw std::runtime_error("The path of element " + std::to_string(rowId) +
                                             " does not name it");
            }
        } else {
            freed = e.Master_Id;
            Remove_From(id);
        }
        Element& cell = c.at(freed);
        cell.subtyp = SubCellPlain;
        cell.Fill = m_ctx.DBCombo_Glazing;
        // For a lone frame this undoes what frameAdd wrote: 2 became 3 and returns to 2, 0 became
        // 1 and returns to 0. Element 1 gets 1 in either case.
        cell.Relation = cell.Id == 1 ? 1 : (cell.Relation == 1 ? 0 : 2);
        // Links into what was removed now name the freed cell.
        QSet<int32_t> removed;
        // Erased ids show up as links that name no row; 0 means no link. They are collected first,
        // so that redirecting does not change the rows under this walk.
        for (auto& [rowId, row] : c.rows)
            for (int32_t link : {row.up_friend, row.Down_friend, row.left_friend, row.right_friend})
                if (link != 0 && !c.contains(link))
                    removed.insert(link);
        for (int32_t r : removed)
            redirectLinks(r, freed);
        fillCell(freed, 2);
    });
}

void ConstructionEditor::Cell_clear(int32_t id) { cellClear(id); }

// Empties the contents but keeps the row, its box and its links, so no neighbour needs repair.
void ConstructionEditor::cellClear(int32_t id)
{
    guarded(QStringLiteral(" Error Cell_clear: "), QStringLiteral(" - "), [&] {
        Element& e = m_s.c.at(id);
        if (!e.isCell())
            badArgument();
        e.Fill.clear();
        e.accessories.clear();
        e.Variables.clear();
    });
}

// Copies the whole state first and puts it back if op throws, so a half-done removal leaves
// nothing behind in m_s; the failure is logged and the answer is false. Refusal codes such as
// beamRemove's 1 and 2 are no failure here. Putting m_s back replaces the rows, so callers must
// not keep iterators or element references across the call.
bool ConstructionEditor::tryAlone(const std::function<void()>& op)
{
    const EditState before = m_s;
    try {
        op();
        return true;
    } catch (const EditError& e) {
        m_log.error(e.text());
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Error Delete_Selection: ") + QStringLiteral(" - ") + QString::fromStdString(e.what()));
    }
    m_s = before;
    return false;
}

void ConstructionEditor::Delete_Selection() { deleteSelection(); }

void ConstructionEditor::deleteSelection()
{
    guarded(QStringLiteral("Error Delete_Selection: "), QStringLiteral(" - "), [&] {
        Construction& c = m_s.c;
        const QString selection = m_ctx.SelectedIds;
        // Each row is tried once: a removal that fails leaves its row, and
        // the walk must not come back to it for ever.
        QSet<int32_t> tried;
        auto selected = [&](int32_t id) { return isSelected(selection, id); };

        // Frames and wings, ascending; a removal starts the walk again.
        for (bool again = true; again;) {
            again = false;
            for (auto it = c.rows.begin(); it != c.rows.end(); ++it) {
                const int32_t id = it->first;
                const Element& e = it->second;
                if (e.Typ != TypFrame || !selected(id) || tried.contains(id))
                    continue;
                tried.insert(id);
                // In this view a selected wing stays: four of its values are blanked and its group
                // number is passed on. In other views the wing itself is removed.
                if (e.isWing() && m_ctx.ViewMode == ViewMosquito) {
                    Element& w = c.at(id);
                    for (const char* key : {"Mosquito00", "Mosquito00AccColor", "Mosquito00Max", "Mosquito00CrC"})
                        w.exNodes = common::VarSet(QString::fromLatin1(key), QString(), w.exNodes);
                    const int16_t index = w.Braders_index;
                    runFill(QStringLiteral("ClearMosquBrother"),
                            [&] { m_fill.ClearMosquBrother(c, QString::number(id), index); });
                } else {
                    tryAlone([&] { frameRemove(id); });
                }
                // The walk starts again: what was called may have changed the rows.
                again = true;
                break;
            }
        }

        // Beams, descending: a beam refused because a selected beam ends on
        // it is tried again once that one is gone. A failed removal is not.
        QSet<int32_t> failed;
        for (bool again = true; again;) {
            again = false;
            QList<int32_t> beams;
            for (auto it = c.rows.rbegin(); it != c.rows.rend(); ++it)
                if (it->second.isBeam() && selected(it->first) && !failed.contains(it->first))
                    beams.append(it->first);
            for (int32_t id : beams) {
                // Starts as a refusal, so a removal that throws is not taken for a success.
                int16_t result = 1;
                if (!tryAlone([&] { result = beamRemove(id); }))
                    failed.insert(id);
                // After a success the list is built anew, since the merge changes rows and may
                // free a refused beam. If selected beam 5 ends on selected beam 9, 9 answers 1, 5
                // goes, and the next round takes 9. A round without a success ends the loop and
                // leaves the refused beams standing.
                if (result == 0) {
                    again = true;
                    break;
                }
            }
        }

        // Cells, ascending.
        QList<int32_t> cells;
        // Gathered after the two passes above, so cells erased with a frame or merged away are not
        // in the list.
        for (const auto& [id, e] : c.rows)
            if (e.isCell() && selected(id))
                cells.append(id);
        for (int32_t id : cells) {
            if (m_ctx.ViewMode == ViewBlinds) {
                Element& e = c.at(id);
                for (const char* key : {"BlindS00", "BlindS00AccColor", "BlindS00SelStr"})
                    e.exNodes = common::VarSet(QString::fromLatin1(key), QString(), e.exNodes);
            } else {
                tryAlone([&] { cellClear(id); });
            }
        }
        m_ctx.SelectedIds.clear();
        runFill(QStringLiteral("InitTreeViewAddElem"), [&] { m_fill.InitTreeViewAddElem(c); });
    });
}

}  // namespace vx::model
