/*
 * Puts kits, sills, nets and blinds on the rows of a construction by rewriting the key texts those
 * rows carry (Variables for kits, exNodes for the rest). Kit commands first resolve any wing to
 * its whole group, then look the kit up in the catalogue and spread it over the wings. A net over
 * several wings is held by one wing with the id of the last one it covers, while a blind group is
 * repeated as a list of ids in its cells. Old groups therefore have to be found and cleared along
 * with new writes. Most stale ids are logged and skipped, but a broken wing group or a wrong
 * element type throws.
 */
#include "model/addon_commands.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "model/edit_context.h"
#include "platform/vb/vb_number.h"

#include <QVariant>
#include <cmath>
#include <limits>

namespace vx::model {

namespace {

using common::VarGet;
using common::VarSet;

// Stored as the opening of a wing whose kit yields code 0; it matches the "16" that
// GetOpenStrFromNames puts in for a blank or unknown name, so the two strings compare equal.
constexpr int16_t kNoOpening = 16;

QString opName(const char* op) { return QString::fromLatin1(op); }

// Reads a key as a whole number, with 0 for a value out of range. The comparison is negated so
// that NaN, which fails every comparison, also ends up as 0 and never reaches the conversion.
int wholeKey(const QString& variables, const char* key)
{
    const double v = common::ValNum(QVariant(VarGet(QString::fromLatin1(key), variables)));
    if (!(std::abs(v) < 2147483647.0))
        return 0;
    return vb::CLng(v);
}

// A blank colour adds nothing, so a kit text reads "K1" and not "K1()"; with the colour "white" it
// reads "K1(white)".
QString colourSuffix(const QString& colour)
{
    return colour.trimmed().isEmpty() ? QString() : u'(' + colour + u')';
}

// "(12)(15)": the ids in order, as the selection writes them.
QList<int32_t> selectionIds(const QString& text) { return parseIdList(text); }

// Unlike wholeKey this refuses instead of returning 0, because 0 is a valid coordinate and would
// silently stretch a box to the origin.
int32_t roundWhole(double v)
{
    if (!(std::abs(v) < 2147483647.0))
        throw EditError(QStringLiteral("coordinate out of range"));
    return vb::CLng(v);
}

}  // namespace

// The test is needed because calling an empty std::function throws.
QString AddOnCommands::lang(const QString& form, int id) const
{
    return m_s.langText ? m_s.langText(form, id) : QString();
}

void AddOnCommands::skipStale(const char* operation, int32_t id)
{
    m_log.message(opName(operation) + QStringLiteral(": no element ") + QString::number(id) +
                      QStringLiteral(", passed over"),
                  kAddOnNotice, QString::number(id));
}

// ---- kits ----------------------------------------------------------------

std::optional<AddOnCommands::Group> AddOnCommands::locateGroup(int32_t wingId, const char* operation)
{
    const Element* e = m_c.find(wingId);
    if (!e)
        throw EditError(opName(operation) + QStringLiteral(": no element ") + QString::number(wingId));
    // A frame is not an error: callers get no group and leave everything unchanged.
    if (e->isFrame())
        return std::nullopt;
    if (!e->isWing())
        throw EditError(opName(operation) + QStringLiteral(": element ") + QString::number(wingId) +
                        QStringLiteral(" is no wing"));
    const int n = std::max<int>(e->Braders_n, 1);
    // The wings of a group have ids 3 apart and Braders_n counts from 1, so wing 26 with Braders_n
    // 3 leads to 26 - 3 * 2 = 20. The 64-bit arithmetic keeps a damaged Braders_n from
    // overflowing; a result of 0 or less is then refused below.
    const int64_t firstId = int64_t(wingId) - 3 * int64_t(n - 1);
    const Element* first = firstId > 0 ? m_c.find(int32_t(firstId)) : nullptr;
    if (!first || !first->isWing())
        throw EditError(opName(operation) + QStringLiteral(": the first wing of ") +
                        QString::number(wingId) + QStringLiteral(" is missing"));
    Group g;
    g.first = first->Id;
    // The size is taken from the first wing, not from the wing asked about; 0 counts as a single
    // wing.
    const int count = std::max<int>(first->Braders_count, 1);
    for (int k = 0; k < count; ++k) {
        const int64_t id = int64_t(g.first) + 3 * int64_t(k);
        const Element* w = id <= std::numeric_limits<int32_t>::max() ? m_c.find(int32_t(id)) : nullptr;
        // A gap in the group is refused here, before any caller has written, so a kit is never
        // spread over part of a group.
        if (!w || !w->isWing())
            throw EditError(opName(operation) + QStringLiteral(": wing ") + QString::number(id) +
                            QStringLiteral(" of the group is missing"));
        g.wings.append(int32_t(id));
    }
    return g;
}

// Joins the wings' stored openings in group order, so two wings with 2 and 16 give "2;16". The
// result is compared as plain text with a kit's opening string, which makes order and separators
// significant. A frame gives two empty texts.
Group_Opening AddOnCommands::Hardware_GetOpening(int32_t wingId)
{
    Group_Opening r;
    const auto g = locateGroup(wingId, "Hardware_GetOpening");
    if (!g)
        return r;
    for (int k = 0; k < g->wings.size(); ++k) {
        const Element& w = m_c.at(g->wings[k]);
        if (k == 0) {
            r.Opening_List = VarGet(QStringLiteral("opening"), w.Variables);
            r.First_Kit_Text = VarGet(QStringLiteral("obkov"), w.Variables);
        } else {
            r.Opening_List += u';' + VarGet(QStringLiteral("opening"), w.Variables);
        }
    }
    return r;
}

QString AddOnCommands::GetOpenStrFromNames(const QString& primitiveList)
{
    // The model:: prefix is required, since the member of the same name hides the free function. A
    // kit that is found contributes its OpeningString even when that is empty; "16" stands in only
    // for a kit that is not found.
    return model::GetOpenStrFromNames(primitiveList, [this](const QString& name) -> std::optional<QString> {
        const auto kit = m_cat.kit(name);
        return kit ? std::optional<QString>(VarGet(QStringLiteral("OpeningString"), kit->Variables))
                   : std::nullopt;
    });
}

QString AddOnCommands::Hardware_Add(const QString& kitText, const QString& openingString)
{
    const QString name = common::Extract_ID(kitText);
    const QString colour = colourSuffix(common::Extract_Color(kitText));
    const auto kit = m_cat.kit(name);
    if (!kit)
        return {};
    if (VarGet(QStringLiteral("OpeningString"), kit->Variables) == openingString)
        return {};
    // Without a family there is nothing to search; a blank name would otherwise group unrelated
    // kits that also lack one.
    if (kit->Name.trimmed().isEmpty())
        return {};
    QString result;
    for (const KitRow& row : m_cat.kitFamily(kit->Name)) {
        const bool composite = wholeKey(row.Variables, "Composite_Flag") != 0;
        // A composite kit is judged by the openings of its primitive kits, looked up anew, and a
        // simple kit by its own string.
        const QString rowOpening =
            composite ? GetOpenStrFromNames(VarGet(QStringLiteral("Primitive_List"), row.Variables))
                      : VarGet(QStringLiteral("OpeningString"), row.Variables);
        if (rowOpening == openingString)
            result = row.Kit_Name + colour;  // the last fitting kit wins
    }
    return result;
}

// Writes the kit text, opening and handle keys on each wing of the group. A simple kit supplies
// the openings from its own list and a handle for the first wing only; a composite kit supplies
// both, wing by wing, from the primitive kit at the wing's position.
void AddOnCommands::spreadKit(const KitRow& kit, const QString& kitText, const Group& group)
{
    const QString& vars = kit.Variables;
    const bool composite = wholeKey(vars, "Composite_Flag") != 0;
    const int kitWings = wholeKey(vars, composite ? "WngsCountComposite" : "WngsCount");
    const QString openingString = VarGet(QStringLiteral("OpeningString"), vars);
    const QString primitives = VarGet(QStringLiteral("Primitive_List"), vars);

    const Element& first = m_c.at(group.first);
    // A differing wing count is only reported; the kit is still spread, and wings beyond its list
    // get no opening.
    if (first.Braders_count != kitWings)
        m_log.message(lang(QStringLiteral("File"), 5), kAddOnNotice);

    auto openingText = [](int code) -> QString {
        return code == 0 ? QString::number(kNoOpening) : QString::number(code);
    };
    for (int k = 0; k < group.wings.size(); ++k) {
        Element& w = m_c.at(group.wings[k]);
        // The position in the kit's lists comes from the wing's own number, counted from 1, not
        // from the loop index.
        int16_t n = std::max<int16_t>(w.Braders_n, 1);
        int opening = 0, flag = 0, side = 0;
        if (!composite) {
            const int items = openingString.isEmpty() ? 0 : int(openingString.count(u';')) + 1;
            // With the openings "1;2", wing 2 gets 2; wing 3 is past the 2 items, so it gets 0,
            // which is stored as "16".
            opening = n <= items ? common::GetListNumber(openingString, n) : 0;
            if (k == 0) {
                flag = wholeKey(vars, "Handle_Flag");
                side = wholeKey(vars, "Handle_Side");
            }
        } else {
            const int items = int(primitives.count(u';')) + 1;
            const QString name = n <= items ? common::GetListItem(primitives, n) : QString();
            // A blank item covers both a position past the list and a wing whose primitive is not
            // chosen; either way the wing falls to the branch without opening and handle.
            const auto primitive = name.trimmed().isEmpty() ? std::nullopt : m_cat.kit(name);
            if (primitive) {
                int16_t one = 1;
                // Only the first number of the primitive's opening string counts, as a primitive
                // kit serves a single wing here.
                opening = common::GetListNumber(VarGet(QStringLiteral("OpeningString"), primitive->Variables), one);
                flag = wholeKey(primitive->Variables, "Handle_Flag");
                side = wholeKey(primitive->Variables, "Handle_Side");
            } else {
                // No row to take the handle from: no opening and no handle.
                m_log.message(QStringLiteral("Hardware: the primitive kit \"") + name +
                                  QStringLiteral("\" of ") + kit.Kit_Name +
                                  QStringLiteral(" is not in the catalogue"),
                              kAddOnNotice, QString::number(w.Id));
            }
        }
        QString text = w.Variables;
        // Every wing names the whole kit, even when its opening came from a primitive. The handle
        // keys are written also when they are 0, so that nothing of an earlier kit's handle
        // remains.
        text = VarSet(QStringLiteral("obkov"), QVariant(kitText), text);
        text = VarSet(QStringLiteral("opening"), QVariant(openingText(opening)), text);
        text = VarSet(QStringLiteral("Handle_Flag"), QVariant(QString::number(flag)), text);
        text = VarSet(QStringLiteral("Handle_Side"), QVariant(QString::number(side)), text);
        w.Variables = text;
    }
}

bool AddOnCommands::Hardware_Add_Wings(int32_t wingId, const QString& kitText)
{
    const QString name = common::Extract_ID(kitText);
    const QString k = name + colourSuffix(common::Extract_Color(kitText));
    const auto group = locateGroup(wingId, "Hardware_Add_Wings");
    // A frame counts as success, since there is nothing to do; false is kept for a kit the
    // catalogue lacks.
    if (!group)
        return true;
    const auto kit = m_cat.kit(name);
    if (!kit) {
        m_log.message(QStringLiteral("Hardware_Add_Wings: the kit \"") + name +
                          QStringLiteral("\" is not in the catalogue; nothing changed"),
                      kAddOnNotice, QString::number(wingId));
        return false;
    }
    spreadKit(*kit, k, *group);
    return true;
}

// Reapplies the kit named by the group's first wing, with the panel's colour if one is chosen, and
// may first swap it for a family member that fits the openings. While SaveAsRunning is set, the
// wings are rewritten only after such a swap; otherwise a mismatch is at most reported.
void AddOnCommands::Hardware_Apply(int32_t wingId)
{
    const auto group = locateGroup(wingId, "Hardware_Apply");
    if (!group)
        return;
    // The openings must be read before spreadKit runs, because it overwrites them with those of
    // the kit.
    const QString openings = Hardware_GetOpening(wingId).Opening_List;
    const QString kitText = VarGet(QStringLiteral("obkov"), m_c.at(group->first).Variables);
    QString name = common::Extract_ID(kitText);
    QString colour = common::Extract_Color(kitText);
    const QString panelColour = m_s.Hardware_Color;
    // The panel's colour replaces the one in the kit text unless it is empty or equals this
    // language text; in those cases the kit keeps its own colour.
    if (!panelColour.isEmpty() &&
        panelColour.trimmed() != lang(QStringLiteral("Eval_obj_Form"), 18).trimmed())
        colour = panelColour;
    colour = colourSuffix(colour);
    if (name.trimmed().isEmpty())
        return;  // the wing names no kit yet

    bool replaced = false;
    if (m_s.AutoChangeHardwareFlag == 1) {
        // The name goes in without a colour; the chosen colour is appended once, when the kit is
        // spread.
        const QString other = Hardware_Add(name, openings);
        if (!other.isEmpty()) {
            name = other;
            replaced = true;
        }
    }
    const auto kit = m_cat.kit(name);
    if (!kit) {
        m_log.message(QStringLiteral("Hardware_Apply: the kit \"") + name +
                          QStringLiteral("\" is not in the catalogue; nothing changed"),
                      kAddOnNotice, QString::number(group->first));
        return;
    }
    if (!m_s.SaveAsRunning || replaced) {
        spreadKit(*kit, name + colour, *group);
        return;
    }
    const bool composite = wholeKey(kit->Variables, "Composite_Flag") != 0;
    const QString kitOpenings =
        composite ? GetOpenStrFromNames(VarGet(QStringLiteral("Primitive_List"), kit->Variables))
                  : VarGet(QStringLiteral("OpeningString"), kit->Variables);
    // Any non-zero AutoChangeHardwareFlag silences the notice, not just the value 1 that starts
    // the search above.
    if (openings == kitOpenings || m_s.AutoChangeHardwareFlag != 0)
        return;
    // The place is written as offer/module/first wing, for example 12/3/20, followed by the kit's
    // name.
    m_log.message(lang(QStringLiteral("File"), 3) + QString::number(m_s.CurOfferId) + u'/' +
                      QString::number(m_s.CurModulId) + u'/' + QString::number(group->first) + u' ' +
                      lang(QStringLiteral("File"), 4) + u' ' + name,
                  kAddOnNotice, QString::number(group->first));
}

QString AddOnCommands::GetFirstWingVariables(int32_t wingId)
{
    const auto group = locateGroup(wingId, "GetFirstWingVariables");
    return group ? m_c.at(group->first).Variables : QString();
}

// ---- sills ---------------------------------------------------------------

void AddOnCommands::Sill_Add(const QString& selectedIds, const QString& code, double width,
                             int16_t side, int16_t show)
{
    // Only a truly empty code means removal. A code of blanks is refused below, so it can neither
    // remove a sill nor be stored as one.
    const bool removal = code.isEmpty();
    if (!removal && code.trimmed().isEmpty())
        throw EditError(QStringLiteral("Sill_Add: a sill code of blanks names no sill"));
    for (int32_t id : selectionIds(selectedIds)) {
        Element* e = m_c.find(id);
        if (!e) {
            skipStale("Sill_Add", id);
            continue;
        }
        if (!e->isFrame())
            continue;
        if (removal) {
            removeLastSill(e->exNodes);
            continue;
        }
        // Frames earlier in the selection are already changed when this throws; undoing them is
        // left to the command runner's transaction.
        if (addSill(e->exNodes, code, width, side, show) == SillWrite::Full)
            throw EditError(QStringLiteral("Sill_Add: frame ") + QString::number(id) +
                            QStringLiteral(" already carries 100 sills"));
    }
}

// ---- nets ----------------------------------------------------------------

QString AddOnCommands::GetMosquitoTableAll(const QString& netId)
{
    const auto vars = m_cat.mosquitoVariables(netId);
    return vars ? VarGet(QStringLiteral("CrC"), *vars) : QString();
}

QList<const Element*> AddOnCommands::brothers(int16_t group) const
{
    QList<const Element*> out;
    // An index of 0 or less means no group; without this test ungrouped wings sharing that index
    // would count as brothers.
    if (group <= 0)
        return out;
    for (const auto& [id, e] : m_c.rows)
        if (e.Typ == TypFrame && e.Braders_index == group)
            out.append(&e);
    return out;
}

// With "(20)(26)" selected, wing 20 gets "26" and wing 26 gets an empty text, because 20 is lower.
// A wing selected alone gets its own id. This is how Mosquito_Add picks the one wing that holds
// the net.
QString AddOnCommands::GetMinMaxSelBrother(const QString& selectedIds, int32_t wingId, int16_t group)
{
    const QList<int32_t> selected = selectionIds(selectedIds);
    int32_t lowest = wingId, highest = 0;
    for (const Element* b : brothers(group)) {
        if (!selected.contains(b->Id))
            continue;
        lowest = std::min(lowest, b->Id);
        highest = std::max(highest, b->Id);
    }
    return lowest == wingId ? QString::number(highest) : QString();
}

void AddOnCommands::ClearMosquBrother(int32_t wingId, int16_t group)
{
    QList<int32_t> clear;
    for (const Element* b : brothers(group)) {
        if (b->Id == wingId)
            continue;
        const MosquitoRecord net = readMosquito(b->exNodes);
        const auto max = net.maxId();
        // Only a range that starts before the wing and reaches it is cleared: a net on 20 with a
        // maximum of 26 goes when the wing is 23, while a net starting on 26 stays.
        if (!net.Id.trimmed().isEmpty() && max && b->Id < wingId && *max >= wingId)
            clear.append(b->Id);
    }
    for (int32_t id : clear)
        clearMosquito(m_c.at(id).exNodes);
}

QString AddOnCommands::GetMosquBrothers(int32_t wingId, int16_t group)
{
    int64_t first = 0, last = 0;
    for (const Element* b : brothers(group)) {
        const MosquitoRecord net = readMosquito(b->exNodes);
        const auto max = net.maxId();
        // A net without a maximum spans no range and is passed over, so a wing with just its own
        // net gives an empty text. Should several ranges cover the wing, the last one visited
        // wins.
        if (!net.Id.trimmed().isEmpty() && max && b->Id <= wingId && *max >= wingId) {
            first = b->Id;
            last = *max;
        }
    }
    // A stored Max beyond the construction names no wing: the walk ends at
    // the last row.
    if (!m_c.rows.empty())
        last = std::min<int64_t>(last, m_c.rows.rbegin()->first);
    QStringList ids;
    // The 64-bit counter keeps the step of 3 from overflowing near the largest id. A range from 20
    // to 26 yields "20|23|26".
    if (first > 0 && last > 0)
        for (int64_t id = first; id <= last; id += 3)
            ids.append(QString::number(id));
    return ids.join(u'|');
}

QString AddOnCommands::GetMosquBrothersOf(int32_t wingId, int16_t group)
{
    const Element* w = m_c.find(wingId);
    if (!w) {
        skipStale("GetMosquBrothersOf", wingId);
        return {};
    }
    // The wing's own net is only the starting value; a range covering the wing replaces it in the
    // loop.
    QString result = readMosquito(w->exNodes).Id;
    for (const Element* b : brothers(group)) {
        const MosquitoRecord net = readMosquito(b->exNodes);
        const auto max = net.maxId();
        if (!net.Id.trimmed().isEmpty() && max && b->Id <= wingId && *max >= wingId)
            result = net.Id;
    }
    return result;
}

void AddOnCommands::Mosquito_Add(const QString& selectedIds, const QString& netId, const QString& colour)
{
    if (selectedIds.trimmed().isEmpty())
        return;
    const QString crc = GetMosquitoTableAll(netId);
    const bool removal = netId.trimmed().isEmpty();
    for (int32_t id : selectionIds(selectedIds)) {
        Element* e = m_c.find(id);
        if (!e) {
            skipStale("Mosquito_Add", id);
            continue;
        }
        if (!e->isWing())
            continue;
        const int16_t group = e->Braders_index;
        // In a group the net becomes one range: with "(20)(23)(26)" selected, 20 is written with
        // the maximum 26, and 23 and 26 are cleared.
        if (e->Braders_count > 1 && !removal) {
            const QString s = GetMinMaxSelBrother(selectedIds, id, group);
            if (!s.isEmpty()) {
                // A maximum equal to the wing itself is left empty, so a single wing does not
                // count as a range.
                const QString max = s.toInt() == id ? QString() : s;
                writeMosquito(e->exNodes, {netId, colour, max, crc});
                // This looks only at brothers with lower ids, so the record just written is not
                // touched.
                ClearMosquBrother(id, group);
            } else {
                clearMosquito(e->exNodes);
            }
            continue;
        }
        // Only the wing's own keys: a range begun on an unselected brother
        // stays (the delete key is what ends it).
        writeMosquito(e->exNodes, {netId, colour, QString(), crc});
    }
}

// ---- blinds --------------------------------------------------------------

BlindRecord AddOnCommands::GetBlindsType(int32_t cellId) const
{
    const Element* e = m_c.find(cellId);
    // A missing row and an element that is no ordinary cell both read as an empty record, without
    // a log entry.
    if (!e || !isOrdinaryCell(*e))
        return {};
    return readBlind(e->exNodes);
}

BlindRecord AddOnCommands::GetBlindsTableAll(const QString& blindId)
{
    BlindRecord r;
    if (const auto vars = m_cat.blindVariables(blindId))
        r.CrC = VarGet(QStringLiteral("CrC"), *vars);
    return r;
}

Real_Point AddOnCommands::GetMaxBrotherDownRealPoint(int32_t id) const
{
    const Element* e = m_c.find(id);
    return e ? Real_Point{e->Real_x_down, e->Real_y_down} : Real_Point{};
}

// Gives the rectangle enclosing the selection's ordinary cells. Cells (100, 200, 500, 600) and
// (500, 200, 900, 600) give (100, 200, 900, 600); a selection without such cells gives zeros.
Real_Box AddOnCommands::BlindSMinMaxP(const QString& selection)
{
    Real_Box box;
    bool seen = false;
    try {
        for (int32_t id : selectionIds(selection)) {
            const Element* e = m_c.find(id);
            if (!e) {
                skipStale("BlindSMinMaxP", id);
                continue;
            }
            if (!isOrdinaryCell(*e))
                continue;
            // All four edges are converted before the box changes, so a coordinate out of range
            // leaves the box as the earlier cells made it.
            const Real_Box cell{roundWhole(e->Real_x_up), roundWhole(e->Real_y_up),
                                roundWhole(e->Real_x_down), roundWhole(e->Real_y_down)};
            // The first cell is copied whole; taking minimums against the initial zeros would pin
            // the upper left corner to the origin.
            if (!seen) {
                box = cell;
                seen = true;
                continue;
            }
            box.Real_x_up = std::min(box.Real_x_up, cell.Real_x_up);
            box.Real_y_up = std::min(box.Real_y_up, cell.Real_y_up);
            box.Real_x_down = std::max(box.Real_x_down, cell.Real_x_down);
            box.Real_y_down = std::max(box.Real_y_down, cell.Real_y_down);
        }
    } catch (const std::exception& e) {
        // The box gathered so far stands.
        m_log.error(QStringLiteral(" Error BlindSMinMaxP: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
    }
    return box;
}

void AddOnCommands::ClearBlindsSel(const QString& selection)
{
    const QList<int32_t> ids = selectionIds(selection);
    if (ids.isEmpty())
        return;
    // The walk covers the whole construction, not just the selection, because a group also lives
    // in cells that were not selected. Picking 8 out of "(5)(8)(11)" clears the blind from each
    // cell carrying that text.
    for (auto& [id, e] : m_c.rows) {
        if (!isOrdinaryCell(e))
            continue;
        const QString group = VarGet(QStringLiteral("BlindS00SelStr"), e.exNodes);
        if (group.isEmpty())
            continue;
        // The parentheses keep 5 from matching inside (15).
        for (int32_t piece : ids)
            if (group.contains(u'(' + QString::number(piece) + u')')) {
                clearBlind(e.exNodes);
                break;
            }
    }
}

void AddOnCommands::writeBlindOnCells(const QString& selection, const BlindRecord& blind,
                                      const char* operation)
{
    // The cells are gathered before anything is written, since each must carry the complete group
    // text. Duplicates are dropped: "(12)(15)(12)" with 15 not an ordinary cell leaves just 12.
    QList<int32_t> cells;
    for (int32_t id : selectionIds(selection)) {
        const Element* e = m_c.find(id);
        if (!e) {
            skipStale(operation, id);
            continue;
        }
        if (isOrdinaryCell(*e) && !cells.contains(id))
            cells.append(id);
    }
    BlindRecord r = blind;
    // A blank id resets the whole record, so no colour, corrections or group text outlives the
    // blind.
    if (r.Id.trimmed().isEmpty())
        r = BlindRecord{};
    else
        r.SelStr = idListText(cells);
    for (int32_t id : cells)
        writeBlind(m_c.at(id).exNodes, r);
}

void AddOnCommands::Blinds_Add(const QString& selectedIds, const QString& blindId, const QString& colour)
{
    if (selectedIds.trimmed().isEmpty())
        return;
    // Clearing has to come first: done afterwards, it would find the selected ids in the new group
    // text and remove the blind just written.
    ClearBlindsSel(selectedIds);
    const QString crc = GetBlindsTableAll(blindId).CrC;
    writeBlindOnCells(selectedIds, {blindId, colour, QString(), crc}, "Blinds_Add");
}

// Here SelStr serves as the selection and is then replaced by the list of cells actually written.
// The corrections are the caller's, not read from the catalogue as in Blinds_Add.
void AddOnCommands::Blinds_Add_Sel(const BlindRecord& blind)
{
    if (blind.SelStr.trimmed().isEmpty())
        return;
    ClearBlindsSel(blind.SelStr);
    writeBlindOnCells(blind.SelStr, blind, "Blinds_Add_Sel");
}

}  // namespace vx::model
