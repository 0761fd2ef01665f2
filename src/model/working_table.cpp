/*
 * Keeps the construction in memory as an id-ordered map of rows, builds and reads the text paths
 * that record each row's ancestors, and checks the rules the rows must obey among themselves.
 * Paths grow by one segment per level and are compared with blanks removed, so an id matches with
 * or without its sign position. Subtree lookup relies on these paths alone, while the checker
 * holds them against the Master_Id links. The checker changes nothing and goes on after a
 * violation, so one wrong row can give several texts.
 */
#include "model/working_table.h"

#include "platform/vb/vb_number.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace vx::model {

MissingElement::MissingElement(int32_t id)
    : std::runtime_error("No current record"), m_id(id)
{
}

QString pathSegment(int32_t id)
{
    // A number's text keeps a blank where a minus sign would stand.
    return QStringLiteral("-") + (id >= 0 ? QStringLiteral(" ") : QString()) +
           QString::number(id) + QStringLiteral("-");
}

QString childPath(const QString& parentPath, int32_t id) { return parentPath + pathSegment(id); }

// Gives the ids from the root down to the element itself. "-1-- 2-" loses its blank, and the empty
// part between the two adjoining dashes is skipped, which leaves 1 and 2.
QList<int32_t> pathIds(const QString& path)
{
    QList<int32_t> ids;
    QString compact = path;
    compact.remove(u' ');
    for (const QString& part : compact.split(u'-', Qt::SkipEmptyParts))
        ids.append(vb::CLng(vb::Val(part)));
    return ids;
}

// The dashes on both sides make the match exact: in "-1--12-" the id 2 is searched as "-2-" and
// not found, while 1 and 12 are.
bool pathContains(const QString& path, int32_t id)
{
    QString compact = path;
    compact.remove(u' ');
    return compact.contains(QStringLiteral("-") + QString::number(id) + QStringLiteral("-"));
}

// The pointer holds until its row is erased or rows is replaced as a whole; adding other rows does
// not move it.
const Element* Construction::find(int32_t id) const
{
    auto it = rows.find(id);
    return it == rows.end() ? nullptr : &it->second;
}

Element* Construction::find(int32_t id)
{
    auto it = rows.find(id);
    return it == rows.end() ? nullptr : &it->second;
}

const Element& Construction::at(int32_t id) const
{
    if (const Element* e = find(id))
        return *e;
    throw MissingElement(id);
}

Element& Construction::at(int32_t id)
{
    if (Element* e = find(id))
        return *e;
    throw MissingElement(id);
}

void Construction::newModule(double width, double height, const QString& fill)
{
    rows.clear();
    Element root;
    root.Id = 1;
    root.Typ = TypCell;
    root.subtyp = SubCellPlain;
    root.Master_Id = 0;
    root.nivel = 0;
    root.Path = QStringLiteral("-1-");
    root.Relation = 1;
    root.X_down = root.Real_x_down = width;
    root.Y_down = root.Real_y_down = height;
    root.Fill = fill;
    rows.emplace(1, root);
    // The root took id 1 without takeId, so the counter has to be set past it here.
    IdCounter = 2;
    CurNivel = 0;
}

// The whole row is overwritten, so nothing of an earlier row with this Id survives. IdCounter,
// CurNivel, Path and the links are taken as given; keeping them in step is up to the caller.
Element& Construction::put(const Element& e)
{
    Element& slot = rows[e.Id];
    slot = e;
    return slot;
}

// Tests the path of every row, so a row whose Path is out of date is missed or wrongly included.
// The result holds ids, not pointers, so rows may be erased while walking it.
QList<int32_t> Construction::subtree(int32_t id) const
{
    QList<int32_t> ids;
    for (const auto& [rowId, e] : rows)
        if (pathContains(e.Path, id))
            ids.append(rowId);
    return ids;
}

QStringList checkWorkingTable(const Construction& c)
{
    QStringList out;
    auto say = [&out](int32_t id, const QString& what) {
        out.append(QStringLiteral("element %1: %2").arg(id).arg(what));
    };
    const Element* root = c.find(1);
    if (!root) {
        out.append(QStringLiteral("no root cell"));
    } else if (root->Typ != TypCell || root->Master_Id != 0 || root->nivel != 0 ||
               root->Path != QStringLiteral("-1-") || root->Relation != 1) {
        say(1, QStringLiteral("root cell is not Typ 10, Master_Id 0, nivel 0, Path -1-, Relation 1"));
    }
    QHash<int, QList<const Element*>> groups;
    QHash<int32_t, const Element*> frameIn;  // holding cell -> its frame or wing
    for (const auto& [id, e] : c.rows)
        if (e.isFrameOrWing())
            frameIn.insert(e.Master_Id, &e);
    for (const auto& [id, e] : c.rows) {
        // takeId hands out IdCounter itself, so a row at or above it could later share its id with
        // a new element.
        if (id >= c.IdCounter)
            say(id, QStringLiteral("id not below IdCounter %1").arg(c.IdCounter));
        if (id != 1) {
            const Element* master = c.find(e.Master_Id);
            if (!master) {
                say(id, QStringLiteral("Master_Id %1 names no row").arg(e.Master_Id));
            } else {
                if (e.nivel != master->nivel + 1)
                    say(id, QStringLiteral("nivel is not the parent's plus 1"));
                // Compared as ids, not as text, so blanks do not matter: under a parent with path
                // "-1-- 2-", element 5 must give 1, 2, 5.
                QList<int32_t> expected = pathIds(master->Path);
                expected.append(id);
                if (pathIds(e.Path) != expected)
                    say(id, QStringLiteral("Path %1 does not extend the parent's").arg(e.Path));
            }
        }
        if (e.isFrameOrWing()) {
            const Element* inner = c.find(id + 1);
            if (!inner || !inner->isCell() || inner->Master_Id != id)
                say(id, QStringLiteral("no inner cell at id + 1"));
            const Element* holder = c.find(e.Master_Id);
            if (holder && (!holder->isCell() ||
                           (holder->subtyp != SubCellHolding && holder->subtyp != SubCellBrother) ||
                           !holder->Fill.isEmpty()))
                say(id, QStringLiteral("holding cell is not subtyp 16 (or a brother cell) with empty Fill"));
        }
        const Element* held = frameIn.value(id);
        const bool holdsSomething = held != nullptr;
        if (e.isCell() && e.subtyp == SubCellHolding && !holdsSomething)
            say(id, QStringLiteral("holding cell without a frame or wing"));
        // Brother cells: subtyp 13, and 16 while they hold a wing of a group
        // (a door's cell whose wing was removed alone keeps its numbers but
        // has left the group, whatever it holds next).
        if (e.isCell() && e.Braders_index > 0 &&
            (e.subtyp == SubCellBrother ||
             (e.subtyp == SubCellHolding && holdsSomething && held->subtyp >= SubWingDoubleFirst)))
            groups[e.Braders_index].append(&e);
        // A link left at 0 is reported too unless a row 0 exists; only the root may have links
        // that lead nowhere.
        const int32_t links[4] = {e.up_friend, e.Down_friend, e.left_friend, e.right_friend};
        for (int32_t link : links)
            if (id != 1 && !c.find(link))
                say(id, QStringLiteral("link %1 names no row").arg(link));
    }
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        QList<const Element*> members = it.value();
        // Sorted by number, the members must read 1, 2, 3 and so on; a duplicate such as 1, 1, 3
        // shows at the second place, where 2 is expected.
        std::sort(members.begin(), members.end(),
                  [](const Element* a, const Element* b) { return a->Braders_n < b->Braders_n; });
        for (int i = 0; i < members.size(); ++i) {
            const Element* m = members[i];
            if (m->Braders_n != i + 1 || m->Braders_count != members.size())
                say(m->Id, QStringLiteral("brother group %1 is not numbered 1 to %2")
                               .arg(it.key()).arg(members.size()));
            // Each member takes three ids: its cell, the wing at + 1 and the wing's inner cell at
            // + 2. A group that starts with cell 5 goes on with 8 and 11.
            if (i > 0 && m->Id != members[i - 1]->Id + 3)
                say(m->Id, QStringLiteral("brother cells are not three ids apart"));
            if (m->Master_Id != members[0]->Master_Id)
                say(m->Id, QStringLiteral("brother cells of group %1 have more than one master").arg(it.key()));
            const Element* wing = c.find(m->Id + 1);
            if (!wing || !wing->isWing() || wing->Master_Id != m->Id ||
                wing->Braders_index != m->Braders_index || wing->Braders_n != m->Braders_n)
                say(m->Id, QStringLiteral("brother cell without its wing at id + 1"));
        }
    }
    // The cells under a divided cell tile it: each lies inside it, none
    // overlaps another, and together they cover it.
    QHash<int32_t, QList<const Element*>> parts;
    for (const auto& [id, e] : c.rows)
        if (e.isCell() && id != 1)
            if (const Element* m = c.find(e.Master_Id); m && m->isCell() && m->subtyp == SubCellDivided)
                parts[e.Master_Id].append(&e);
    constexpr double eps = 1e-6;
    for (const auto& [id, d] : c.rows) {
        if (!d.isCell() || d.subtyp != SubCellDivided)
            continue;
        // A divided cell without any cells gets an empty list here and is then reported as not
        // covered, unless its own area is practically zero.
        const QList<const Element*> cells = parts.value(id);
        double area = 0;
        for (int i = 0; i < cells.size(); ++i) {
            const Element* p = cells[i];
            if (p->X_up < d.X_up - eps || p->X_down > d.X_down + eps || p->Y_up < d.Y_up - eps ||
                p->Y_down > d.Y_down + eps || p->X_down < p->X_up || p->Y_down < p->Y_up)
                say(p->Id, QStringLiteral("cell does not lie inside divided cell %1").arg(id));
            area += (p->X_down - p->X_up) * (p->Y_down - p->Y_up);
            for (int j = i + 1; j < cells.size(); ++j) {
                const Element* q = cells[j];
                // Width and height of the shared rectangle, negative when the cells lie apart.
                // Cells from 0 to 500 and from 500 to 1000 give 500 - 500 = 0, so a common edge is
                // no overlap.
                const double w = std::min(p->X_down, q->X_down) - std::max(p->X_up, q->X_up);
                const double h = std::min(p->Y_down, q->Y_down) - std::max(p->Y_up, q->Y_up);
                if (w > eps && h > eps)
                    say(p->Id, QStringLiteral("cell overlaps cell %1").arg(q->Id));
            }
        }
        const double whole = (d.X_down - d.X_up) * (d.Y_down - d.Y_up);
        // Since overlaps and cells outside are reported separately, a sum that falls short points
        // to a gap. The tolerance grows with the area: a cell of 1000 by 2000 may be off by 2, one
        // with an area below 1 only by 1e-6.
        if (std::abs(area - whole) > eps * std::max(1.0, whole))
            say(id, QStringLiteral("the cells under the divided cell do not cover it"));
    }
    return out;
}

}  // namespace vx::model
