/*
 * Keeps the state of the options panel: the chosen standard, profiles and glazing, the colour,
 * sill, blind and net lists, the grid of hardware kits and the positions of the controls. A change
 * method stores the choice, looks it up in the catalogue or glazing database, and sets the tool
 * tips and colours that follow from it; settings and tool states leave through optional hooks.
 * Form_Load fills the lists and restoreChoices replays the saved choices, ending with
 * ModeTab_Click. Pictograms, tool states, add-on entries and layout come from free functions that
 * work on their arguments alone, so they can be called without a panel.
 */
#include "standards/options_panel.h"

#include "model/addon_catalogue.h"
#include "standards/line_ends.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/kit_lookup.h"
#include "common/val_num.h"
#include "drawing/drawing_catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx::standards {

using common::trimBlanks;
using common::hasKitKeyLine;
using common::VarGet;

namespace {

int32_t wholeColour(double v)
{
    // The negated comparison also catches NaN, which compares false with everything. NaN,
    // infinities and values larger than 2147483647 in size become 0 here, as casting them to an
    // int would be undefined.
    const double r = vb::Round(v);
    if (!(std::abs(r) <= double(std::numeric_limits<int32_t>::max())))
        return 0;
    return int32_t(r);
}

// The trimmed lines of a CR LF text; a blank next to a line break belongs to no line.
// A whole number from a stored setting; beyond the int range it is clamped.
int clampedInt(double v)
{
    const double r = vb::Round(v);
    // Only NaN differs from itself. std::clamp would let it through to the cast, so it is turned
    // into 0 first.
    if (!(r == r))
        return 0;
    return int(std::clamp(r, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Empty lines in the middle are kept. Empty text gives no lines, but a text of blanks without a
// line break gives one empty line, so callers must cope with empty entries.
QStringList textLines(const QString& text)
{
    QStringList out;
    const QStringList pieces = text.split(kCrLf);
    for (const QString& line : pieces)
        out << trimBlanks(line);
    // The rest after the last line break is a line only when it holds
    // something: a text that ends with CR LF has no empty last line.
    if (text.isEmpty() || (pieces.size() > 1 && out.last().isEmpty()))
        out.removeLast();
    return out;
}

// A refilled list keeps its choice while it still lists it.
bool listed(const QStringList& items, const QString& chosen)
{
    return !chosen.isEmpty() && items.contains(chosen, Qt::CaseInsensitive);
}

// The colour a COLOR condition line tests ("IF COLOR <> Gold" gives "Gold").
QString colourAfterCOLOR(const QString& line)
{
    const int pos = line.indexOf(QStringLiteral("COLOR"), 0, Qt::CaseInsensitive);
    if (pos < 0)
        return {};
    const QString rest = trimBlanks(line.mid(pos + 5));
    // Whatever does not start with "=" is taken to open with a two-character operator: from "<>
    // Gold" both characters are dropped and the blank is trimmed.
    if (rest.startsWith(QLatin1Char('=')))
        return trimBlanks(rest.mid(1));
    return trimBlanks(rest.mid(2));
}

QString firstLine(const QString& text)
{
    const int p = text.indexOf(kCrLf);
    return p < 0 ? text : text.left(p);
}

// A blank flag counts as 1, so colours are read from condition lines only where the flag is
// present and reads as 0.
double priceFlag(const QString& variables)
{
    const QString v = VarGet(QStringLiteral("Use_price_flag"), variables);
    return trimBlanks(v).isEmpty() ? 1 : common::ValNum(QVariant(v));
}

QString numberText(double v)
{
    return vb::Str(v);
}

// A correction part as a number; a part that is no number counts 0.
double correction(const QStringList& parts, int i, bool& bad)
{
    if (i >= parts.size()) {
        bad = true;
        return 0;
    }
    QString t = trimBlanks(parts[i]);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        bad = true;
        return 0;
    }
    return v;
}

struct Corrections {
    double up = 0, bottom = 0, left = 0, right = 0;
};

// The text holds up;bottom;left;right, so "5;0;10;20" means 5 above, 10 on the left and 20 on the
// right. Blank text means no correction and is not logged. A missing or unreadable part counts 0
// and gives one log line for the whole text, while the readable parts still apply; parts after the
// fourth are ignored.
Corrections readCorrections(const QString& text, int32_t id, model::EngineLog& log)
{
    const QString t = trimBlanks(text).isEmpty() ? QStringLiteral("0;0;0;0") : text;
    const QStringList parts = t.split(QLatin1Char(';'));
    bool bad = false;
    Corrections c;
    c.up = correction(parts, 0, bad);
    c.bottom = correction(parts, 1, bad);
    c.left = correction(parts, 2, bad);
    c.right = correction(parts, 3, bad);
    if (bad)
        log.error(QStringLiteral("Error InitTreeViewAddElem - the corrections \"") + text +
                  QStringLiteral("\" of element ") + QString::number(id) + QStringLiteral(" are not four numbers"));
    return c;
}

QString addOnLabel(const QString& id, const QString& colour)
{
    return trimBlanks(colour).isEmpty() ? id : id + QLatin1Char('(') + colour + QLatin1Char(')');
}

// The Ids in parentheses of a selection string, in order.
QList<int32_t> selectionIds(const QString& sel)
{
    QList<int32_t> ids;
    int from = 0;
    // In "(12)(x)(15" only 12 is found: x is no number and is skipped, and the last parenthesis is
    // not closed, which ends the scan.
    while (true) {
        const int open = sel.indexOf(QLatin1Char('('), from);
        if (open < 0)
            break;
        const int close = sel.indexOf(QLatin1Char(')'), open);
        if (close < 0)
            break;
        bool ok = false;
        const int32_t id = sel.mid(open + 1, close - open - 1).toInt(&ok);
        if (ok)
            ids << id;
        from = close + 1;
    }
    return ids;
}

}  // namespace

// ---- Pictograms ----

PictogramStrip DrawString(const QString& opening, int marked, int wingCount)
{
    // Blanks go first, so "6 ; 1;" reads as "6;1;". With two wings and marked = 2 that gives a
    // strip 42 wide with picture 6 at x = 0 and a marked picture 1 at x = 20. The argument marked
    // counts from 1, and 0 marks no cell.
    QString s = opening;
    s.remove(QLatin1Char(' '));
    PictogramStrip strip;
    strip.width = 20 * std::max(0, wingCount) + 2;
    auto picture = [](const QString& code) {
        const double v = vb::Round(common::ValNum(QVariant(code)));
        // An empty code or one outside 1 to 16 becomes 16, the bare frame. Pictures 17 and 18 are
        // layers of a cell and cannot be asked for by a code.
        return trimBlanks(code).isEmpty() || v < 1 || v > 16 ? 16 : int(v);
    };
    // A single code is placed whatever the wing count is, and an empty opening text still gives
    // one cell with the bare frame.
    if (!s.contains(QLatin1Char(';'))) {
        strip.cells.push_back({0, 2, picture(s), marked == 1});
        return strip;
    }
    QStringList codes = s.split(QLatin1Char(';'));
    // One empty entry at the end is dropped and no more: "1;;" keeps two cells, the second with
    // the bare frame.
    if (codes.last().isEmpty())
        codes.removeLast();  // an empty rest after a final ";" ends the strip
    for (int i = 0; i < codes.size(); ++i) {
        const int x = 20 * i;
        if (x >= strip.width)
            break;  // beyond the kit's wings: cut off
        strip.cells.push_back({x, 2, picture(codes[i]), marked == i + 1});
    }
    return strip;
}

QString GetOpenStrFromNames(const QString& names, db::Database& catalog)
{
    // The walk over the names is left to the model; the look-up given to it tells an unknown kit
    // (nullopt) from a kit whose variables hold no opening. Database errors are not caught here,
    // so the caller has to catch them, as DBGrid1_RowColChange does.
    return model::GetOpenStrFromNames(names, [&catalog](const QString& name) -> std::optional<QString> {
        auto rs = catalog.openRecordset(QStringLiteral("SELECT Variables FROM Kits WHERE Kit_Name = ?"),
                                        db::RecordsetType::Snapshot, {name});
        if (rs->eof())
            return std::nullopt;
        return VarGet(QStringLiteral("OpeningString"), rs->value(0).toString());
    });
}

// ---- Tools ----

const QList<int>& elementToolCodes()
{
    // The first six codes are the ones ToolsHideIcons ties to a tag each, and the last eight come
    // together with "<B20>". A code added here alone would be on in the other mode tabs but stay
    // off in tab 0.
    static const QList<int> codes = {10, 5, 6, 7, 8, 9, 1, 2, 3, 4, 19, 20, 21, 22};
    return codes;
}

// There are three kinds of result. Outside view mode 0, change stays false and the list is empty.
// In a mode tab other than 0 all element tools are enabled. In tab 0 the tags in the standard's
// corrections decide, and a blank name, a missing look-up or an unknown standard gives change with
// no tool enabled.
ToolsChange ToolsHideIcons(int viewMode, int modeTab, const QString& name,
                           const std::function<std::optional<QString>(const QString&)>& correctionsOf)
{
    ToolsChange t;
    if (viewMode != 0)
        return t;
    t.change = true;
    if (modeTab != 0) {
        t.enabled = elementToolCodes();
        return t;
    }
    if (trimBlanks(name).isEmpty())
        return t;
    const std::optional<QString> corrections = correctionsOf ? correctionsOf(name) : std::nullopt;
    if (!corrections)
        return t;
    // The brackets belong to the search text: without them "B2" would also be found in "B20".
    // Corrections of "<B0><B20>" enable tool 10 and then the eight tools of the last group.
    static const std::pair<const char*, int> tags[] = {{"<B0>", 10}, {"<B1>", 5}, {"<B2>", 6},
                                                       {"<B4>", 7},  {"<B5>", 8}, {"<B7>", 9}};
    for (const auto& [tag, tool] : tags)
        if (corrections->contains(QLatin1String(tag), Qt::CaseSensitive))
            t.enabled << tool;
    if (corrections->contains(QStringLiteral("<B20>"), Qt::CaseSensitive))
        t.enabled << 1 << 2 << 3 << 4 << 19 << 20 << 21 << 22;
    return t;
}

// ---- Add-on list ----

std::vector<AddOnEntry> addOnEntries(const model::Construction& c, int viewMode, model::EngineLog& log)
{
    // View modes other than the net and the blind view leave this list empty.
    std::vector<AddOnEntry> out;
    if (viewMode == model::ViewMosquito) {
        for (const auto& [id, e] : c.rows) {
            if (e.Typ != 0 || e.subtyp <= 0)
                continue;
            const QString net = VarGet(QStringLiteral("Mosquito00"), e.exNodes);
            if (trimBlanks(net).isEmpty())
                continue;
            const Corrections k = readCorrections(VarGet(QStringLiteral("Mosquito00CrC"), e.exNodes), id, log);
            // The span is rounded first and the corrections are added unrounded. From 100.4 to
            // 700.6 with 10 on the left and 10 on the right the width is 600 + 20 = 620.
            double w = vb::Round(e.Real_x_down - e.Real_x_up) + k.left + k.right;
            double h = vb::Round(e.Real_y_down - e.Real_y_up) + k.up + k.bottom;
            // Mosquito00Max holds the Id of a second row. The net then reaches from this row's
            // upper left corner to that row's lower right corner, with the same corrections.
            const QString max = trimBlanks(VarGet(QStringLiteral("Mosquito00Max"), e.exNodes));
            if (!max.isEmpty()) {
                bool ok = false;
                const int32_t brother = max.toInt(&ok);
                if (const model::Element* b = ok ? c.find(brother) : nullptr) {
                    // A second row without positive lower right coordinates is ignored, and the
                    // size stays that of this row alone.
                    if (b->Real_x_down > 0 && b->Real_y_down > 0) {
                        w = vb::Round(b->Real_x_down - e.Real_x_up) + k.left + k.right;
                        h = vb::Round(b->Real_y_down - e.Real_y_up) + k.up + k.bottom;
                    }
                }
            }
            // The bare Id goes in as the tag, which SelectFromTreeViewAddElemNode turns back into
            // a number to find the entry.
            out.push_back({QStringLiteral("Mosquito") + QString::number(id),
                           addOnLabel(net, VarGet(QStringLiteral("Mosquito00AccColor"), e.exNodes)) +
                               QStringLiteral(" - ") + numberText(w) + QStringLiteral(" x ") + numberText(h),
                           QString::number(id)});
        }
    } else if (viewMode == model::ViewBlinds) {
        for (const auto& [id, e] : c.rows) {
            if (e.Typ != 10 || e.subtyp != 12)
                continue;
            const QString blind = VarGet(QStringLiteral("BlindS00"), e.exNodes);
            const QString sel = VarGet(QStringLiteral("BlindS00SelStr"), e.exNodes);
            // A blind can cover several cells, and the row whose own Id opens the selection stands
            // for all of them. With the selection "(7)(8)" row 7 gives an entry and row 8 gives
            // none, so the blind is not listed twice.
            if (trimBlanks(blind).isEmpty() ||
                !sel.startsWith(QLatin1Char('(') + QString::number(id) + QLatin1Char(')')))
                continue;
            // The box starts inside out, so the first cell found sets all four sides and later
            // cells can only widen it. Ids in the selection that no longer have a row are passed
            // over.
            double x1 = std::numeric_limits<double>::max(), y1 = x1;
            double x2 = std::numeric_limits<double>::lowest(), y2 = x2;
            for (int32_t cell : selectionIds(sel)) {
                if (const model::Element* ce = c.find(cell)) {
                    x1 = std::min(x1, ce->Real_x_up);
                    y1 = std::min(y1, ce->Real_y_up);
                    x2 = std::max(x2, ce->Real_x_down);
                    y2 = std::max(y2, ce->Real_y_down);
                }
            }
            // Unlike the nets, each edge is rounded by itself, before and after its correction.
            // From 100.4 to 700.6 with 10 on both sides the edges become 90 and 711, so the width
            // shown is 621 where a net would show 620.
            x1 = vb::Round(x1), y1 = vb::Round(y1), x2 = vb::Round(x2), y2 = vb::Round(y2);
            const Corrections k = readCorrections(VarGet(QStringLiteral("BlindS00CrC"), e.exNodes), id, log);
            x1 = vb::Round(x1 - k.left);
            y1 = vb::Round(y1 - k.up);
            x2 = vb::Round(x2 + k.right);
            y2 = vb::Round(y2 + k.bottom);
            out.push_back({QStringLiteral("Blinds") + QString::number(id),
                           addOnLabel(blind, VarGet(QStringLiteral("BlindS00AccColor"), e.exNodes)) +
                               QStringLiteral(" - ") + numberText(x2 - x1) + QStringLiteral(" x ") +
                               numberText(y2 - y1),
                           QString::number(id)});
        }
    }
    return out;
}

// ---- Layout ----

PanelLayout panelLayout(int requestedHeight, int viewMode, int modeTab, bool kitCommentShown)
{
    // No part is hidden by a flag here except the comment: a part that is not wanted gets left =
    // 3000, which lies beyond the panel's width of 2800. Sizes and positions not set below keep
    // the defaults of PanelLayout, and some of them, such as TextComment.height, enter the sums.
    PanelLayout l;
    l.width = 2800;
    l.height = requestedHeight;
    if (modeTab == 2) {
        l.ModeTab.height = 1380;
        l.Frame2m.top = 1430;
    } else {
        l.ModeTab.height = 780;
        l.Frame2m.top = 830;
    }
    if (viewMode != 0) {
        // The add-on views have a fixed height, so the requested one is dropped. View mode 1
        // brings in the blinds frame, and every other mode except 0 the net frame.
        l.height = 3500;
        l.Frame2m.left = 3000;
        l.TreeViewAddElem.left = 30;
        l.TreeViewAddElem.top = 1050;
        if (viewMode == 1) {
            l.FrameBlinds.top = 30;
            l.FrameBlinds.left = 30;
            l.FrameMosquito.left = 3000;
        } else {
            l.FrameMosquito.top = 30;
            l.FrameMosquito.left = 30;
            l.FrameBlinds.left = 3000;
        }
        l.ModeTab.left = 3000;
        l.commentShown = kitCommentShown;
        return l;
    }
    l.ModeTab.left = 30;
    l.Frame2m.left = 30;
    l.FrameBlinds.left = 3000;
    l.FrameMosquito.left = 3000;
    l.TreeViewAddElem.left = 3000;
    l.TreeViewAddElem.top = 1200;
    // Below this least height the frame, the grid and the comment are not laid out; a request of 0
    // simply gives the minimum.
    if (l.height < 8329)
        l.height = 8329;
    // With the comment hidden, s is its height and goes back to the grid, and the separator and
    // the toggle move down by the same amount. With the comment shown, s is 0.
    const int s = kitCommentShown ? 0 : l.TextComment.height;
    l.commentShown = kitCommentShown;
    l.Frame2m.height = l.height;
    // This height must be set before the lines below, which all measure up from the bottom of
    // FrameObkov.
    l.FrameObkov.height = l.height - l.FrameObkov.top - 1400 - (modeTab == 2 ? 630 : 0);
    l.TextComment.top = l.FrameObkov.height - l.TextComment.height - 50;
    l.separatorY = l.TextComment.top - 100 + s;
    l.toggleTop = l.TextComment.top - 140 + s;
    // The grid ends 50 above the toggle whether or not the comment is shown. For a frame height F
    // and a comment height C the grid ends at F - C - 240 + s, and toggleTop is F - C - 190 + s.
    l.DBGrid1.height = l.FrameObkov.height - l.DBGrid1.top - l.TextComment.height - 240 + s;
    return l;
}

// ---- The panel ----

OptionsPanelModel::OptionsPanelModel(db::Database* catalog, db::Database* glazing, model::EngineLog& log,
                                     OptionsPanelHooks hooks)
    : m_catalog(catalog), m_glazing(glazing), m_log(log), m_hooks(std::move(hooks))
{
    // Gives a usable layout before Form_Load. The requested height of 0 is raised to the least
    // height of view mode 0.
    m_layout = panelLayout(0, 0, 0, false);
}

// Only the pointers change, and either may be null. Lists, kits and tool tips read from the former
// databases stay until the fill methods and Select_H or requeryKits run again.
void OptionsPanelModel::setDatabases(db::Database* catalog, db::Database* glazing)
{
    m_catalog = catalog;
    m_glazing = glazing;
}

void OptionsPanelModel::attach(model::EditContext& ctx)
{
    // The same context again needs no copying.
    if (&ctx == m_ctx)
        return;
    // The panel's choices win over whatever the new context held. The former context is read here,
    // so it must still exist at this call, and the new one must outlive its use by the panel
    // because its address is kept.
    ctx.ModeTab = m_ctx->ModeTab;
    ctx.ViewMode = m_ctx->ViewMode;
    ctx.DBCombo_Standart = m_ctx->DBCombo_Standart;
    ctx.DBCombo_Frame = m_ctx->DBCombo_Frame;
    ctx.DBCombo_Wing = m_ctx->DBCombo_Wing;
    ctx.DBCombo_Beam = m_ctx->DBCombo_Beam;
    ctx.DBCombo_Glazing = m_ctx->DBCombo_Glazing;
    m_ctx = &ctx;
}

// The hooks are optional. Without one, a language text is empty, a status gives its default, and
// saving does nothing.
QString OptionsPanelModel::lang(int id) const
{
    return m_hooks.langText ? m_hooks.langText(id) : QString();
}

QVariant OptionsPanelModel::status(const QString& key, const QVariant& def) const
{
    return m_hooks.getStatus ? m_hooks.getStatus(key, def) : def;
}

void OptionsPanelModel::save(const QString& key, const QVariant& value) const
{
    if (m_hooks.saveStatus)
        m_hooks.saveStatus(key, value);
}

// A null database gives an empty list, but a failing query throws. The fill methods catch that
// themselves, while standards, profiles, glassPacks and kitGroups pass it on to their caller.
QStringList OptionsPanelModel::column(db::Database* d, const QString& sql) const
{
    QStringList out;
    if (!d)
        return out;
    auto rs = d->openRecordset(sql, db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        out << rs->value(0).toString();
    return out;
}

void OptionsPanelModel::Form_Load()
{
    // The default stands in for a setting that is not stored. A stored value that makes the
    // conversion throw counts as 0 instead, so a damaged setting cannot stop the loading.
    auto number = [this](const char* key, double def) {
        try {
            return common::ValNum(status(QString::fromLatin1(key), def));
        } catch (const std::exception&) {
            return 0.0;
        }
    };
    left = clampedInt(number("EvalObLeft", kDesignLeft));
    top = clampedInt(number("EvalObTop", kDesignTop));
    KitCommentShown = vb::Round(number("EvalMeMode", 0)) != 0;
    // The colour types come before the colours because a colour is kept only while a type is
    // chosen; refilling the types may empty the type and the colour with it.
    FillColorType();
    FillColor_Descr();
    // The setting says "hide", and the flag says "visible". Only 1, which is also the default,
    // hides the tab; 0 or any other number shows it.
    prototypeTabVisible = vb::Round(number("HidePrototype", 1)) != 1;
    if (m_hooks.hidePrototypeMenu)
        m_hooks.hidePrototypeMenu(!prototypeTabVisible);
    profileTabVisible = vb::Round(number("HideWingBeamFrame", 1)) != 1;
    Select_H();
    FillSills();
    FillBlindS();
    FillMosquito();
    // The sill direction has four values, and a state outside them starts at 1.
    if (EvalPanelState < 1 || EvalPanelState > 4)
        EvalPanelState = 1;
    // Laid out last, as the sums depend on KitCommentShown, which was read above.
    m_layout = panelLayout(m_layout.height, m_ctx->ViewMode, m_ctx->ModeTab, KitCommentShown);
}

void OptionsPanelModel::Form_Unload()
{
    save(QStringLiteral("EvalObLeft"), left);
    save(QStringLiteral("EvalObTop"), top);
    // What is saved is the height beyond BaseHeight. With a base of 4909 a panel of 8329 saves
    // 3420, and the 3500 of an add-on view falls below the base and saves 0.
    const int extra = m_layout.height - BaseHeight;
    save(QStringLiteral("EvalObdHeight"), extra > 0 ? extra : 0);
    save(QStringLiteral("EvalMeMode"), KitCommentShown ? 1 : 0);
}

// Stores the tab and nothing else. Buttons, tools, layout and the saved mode follow when
// ModeTab_Click is called.
void OptionsPanelModel::setModeTab(int tab)
{
    m_ctx->ModeTab = int16_t(tab);
}

void OptionsPanelModel::applyTools()
{
    if (!m_hooks.applyTools)
        return;
    // The look-up runs only if ToolsHideIcons asks for it, that is, in view mode 0 and tab 0 with
    // a standard chosen. If the query throws, the hook is not called, so the tools keep their
    // state and the error goes to the log.
    try {
        m_hooks.applyTools(ToolsHideIcons(m_ctx->ViewMode, m_ctx->ModeTab, m_ctx->DBCombo_Standart,
                                          [this](const QString& name) -> std::optional<QString> {
                                              if (!m_catalog)
                                                  return std::nullopt;
                                              auto rs = m_catalog->openRecordset(
                                                  QStringLiteral("SELECT Corrections FROM Standart WHERE Name = ?"),
                                                  db::RecordsetType::Snapshot, {name});
                                              if (rs->eof())
                                                  return std::nullopt;
                                              return rs->value(0).toString();
                                          }));
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Error ToolsHideIcons - ") + QString::fromUtf8(e.what()));
    }
}

void OptionsPanelModel::ModeTab_Click()
{
    const int tab = m_ctx->ModeTab;
    // The mode is saved before the range check, so a number outside 0 to 2 is stored too but
    // changes nothing else. restoreChoices ignores such a number.
    save(QStringLiteral("Selected mode"), tab);
    if (tab < 0 || tab > 2)
        return;
    // Tab 0 enables both buttons, tab 1 neither, and tab 2 just All_Command.
    Add_CommandEnabled = tab == 0;
    All_CommandEnabled = tab != 1;
    All_CommandToolTip = showTooltips ? lang(tab == 0 ? 13 : tab == 1 ? 12 : 11) : QString();
    if (!showTooltips) {
        // Tips off: also the comment tips the start-up restored; a box's change sets its own again.
        for (QString* tip : {&StandartToolTip, &FrameToolTip, &WingToolTip, &BeamToolTip, &GlazingToolTip,
                             &ComTypeColorToolTip, &Prototype_ToolTip, &CommandAddSillToolTip})
            tip->clear();
    }
    // Tab 0 depends on the chosen standard. The other tabs need no look-up and get the full list
    // of element tools.
    if (tab == 0) {
        applyTools();
    } else if (m_hooks.applyTools) {
        ToolsChange all;
        all.change = true;
        all.enabled = elementToolCodes();
        m_hooks.applyTools(all);
    }
    // Form_Unload measures the saved extra height from this value.
    BaseHeight = 4909;
    // The height stays as it was, but tab 2 has a taller tab area, so the positions must be worked
    // out again.
    resize(m_layout.height);
}

void OptionsPanelModel::resize(int heightTwips)
{
    // The resulting height is the request of the next call from ModeTab_Click or toggleKitComment.
    // A height of 9000 therefore becomes 3500 in an add-on view, and 8329, not 9000, after the
    // return to view mode 0.
    m_layout = panelLayout(heightTwips, m_ctx->ViewMode, m_ctx->ModeTab, KitCommentShown);
}

void OptionsPanelModel::toggleKitComment()
{
    KitCommentShown = !KitCommentShown;
    resize(m_layout.height);
}

// ---- Catalogue choices ----

QStringList OptionsPanelModel::standards() const
{
    return column(m_catalog, QStringLiteral("SELECT Name FROM Standart"));
}

QStringList OptionsPanelModel::profiles(const char* table) const
{
    // A table name cannot be bound as a parameter and goes into the SQL as text, so callers must
    // pass fixed names and no user input.
    return column(m_catalog, QStringLiteral("SELECT id FROM ") + QString::fromLatin1(table));
}

QStringList OptionsPanelModel::glassPacks() const
{
    return column(m_glazing, QStringLiteral("SELECT id FROM gl_packed"));
}

QStringList OptionsPanelModel::kitGroups() const
{
    return column(m_catalog, QStringLiteral("SELECT DISTINCT name FROM Kits"));
}

// The common part of the standard, frame, wing and beam boxes. The caller has already put the
// choice into the context. If the look-up throws, the choice stays there, but it is not saved, and
// the old tool tip remains.
void OptionsPanelModel::commentChange(const char* table, const char* keyColumn, int langId, const QString& text,
                                      const char* commentKey, const char* choiceKey, const char* failName,
                                      QString& toolTip, bool standard)
{
    try {
        QString comment;
        if (m_catalog) {
            auto rs = m_catalog->openRecordset(QStringLiteral("SELECT comment FROM ") + QString::fromLatin1(table) +
                                                   QStringLiteral(" WHERE ") + QString::fromLatin1(keyColumn) +
                                                   QStringLiteral(" = ?"),
                                               db::RecordsetType::Snapshot, {text});
            if (!rs->eof())
                comment = rs->value(0).toString();
        }
        // The tip shows the first line alone. An item that is not in the table, or a missing
        // catalogue, leaves the label and the colon with nothing behind them.
        toolTip = lang(langId) + QStringLiteral(": ") + firstLine(comment);
        // A standard's comment is also kept whole, with all its lines, for the panel, the hook and
        // the saved status.
        if (standard) {
            StdAllComment = comment;
            if (m_hooks.setStdAllComment)
                m_hooks.setStdAllComment(comment);
            save(QStringLiteral("Standard All comment"), comment);
        }
        save(QString::fromLatin1(commentKey), toolTip);
        save(QString::fromLatin1(choiceKey), text);
        // The tools of tab 0 follow the standard, and applyTools reads it from the context, so the
        // context must hold the new name by now.
        if (standard)
            applyTools();
    } catch (const std::exception& e) {
        m_log.error(QString::fromLatin1(failName) + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
    }
}

void OptionsPanelModel::DBCombo_Standart_Change(const QString& text)
{
    // Set before commentChange, which ends by working out the tools from this field.
    m_ctx->DBCombo_Standart = text;
    commentChange("Standart", "Name", 5, text, "Standard comment", "Last standard", " - DBCombo_Standart_Change",
                  StandartToolTip, true);
}

void OptionsPanelModel::DBCombo_Frame_Change(const QString& text)
{
    m_ctx->DBCombo_Frame = text;
    commentChange("Frame", "id", 7, text, "Frame comment", "Last frame", " - DBCombo_Frame_Change ", FrameToolTip,
                  false);
}

void OptionsPanelModel::DBCombo_Wing_Change(const QString& text)
{
    m_ctx->DBCombo_Wing = text;
    commentChange("Wing", "id", 7, text, "Wing comment", "Last wing", " - DBCombo_Wing_Change", WingToolTip, false);
}

void OptionsPanelModel::DBCombo_Beam_Change(const QString& text)
{
    m_ctx->DBCombo_Beam = text;
    commentChange("Beam", "id", 7, text, "Beam comment", "Last beam", " - DBCombo_Beam_Change ", BeamToolTip, false);
}

void OptionsPanelModel::DBCombo_Glazing_Change(const QString& text)
{
    m_ctx->DBCombo_Glazing = text;
    try {
        // Cleared first, so a pack that is unknown or has no Fill_color leaves the button without
        // a colour and not with that of the pack before. A blank Fill_color is not read as 0,
        // which would be black.
        Command_glazingColour.reset();
        QString comment;
        if (m_glazing) {
            auto rs = m_glazing->openRecordset(QStringLiteral("SELECT comment, Variables FROM gl_packed WHERE id = ?"),
                                               db::RecordsetType::Snapshot, {text});
            if (!rs->eof()) {
                comment = rs->value(0).toString();
                const QString fill = VarGet(QStringLiteral("Fill_color"), rs->value(1).toString());
                if (!trimBlanks(fill).isEmpty())
                    Command_glazingColour = wholeColour(common::ValNum(QVariant(fill)));
            }
        }
        // Glazing tips carry no label, unlike those of the other four boxes.
        GlazingToolTip = firstLine(comment);
        save(QStringLiteral("Glazing comment"), GlazingToolTip);
        save(QStringLiteral("Last glazing"), text);
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral(" - DBCombo_Glazing_Change - ") + QString::fromUtf8(e.what()));
    }
}

void OptionsPanelModel::Kit_Group_DBCombo_Change(const QString& text)
{
    m_choice.Kit_Group_DBCombo = text;
    // Another group means another list, so the first of its kits becomes the current one.
    Select_H();
}

void OptionsPanelModel::restoreChoices()
{
    auto text = [this](const char* key) { return status(QString::fromLatin1(key), QString()).toString(); };
    // Going through the change methods sets context, tool tips and colours together, as if the
    // user had made each choice. The tools are worked out again at the end by ModeTab_Click.
    DBCombo_Standart_Change(text("Last standard"));
    DBCombo_Glazing_Change(text("Last glazing"));
    DBCombo_Beam_Change(text("Last Beam"));
    DBCombo_Wing_Change(text("Last wing"));
    DBCombo_Frame_Change(text("Last frame"));
    // Runs after the choices are back, since it checks what the context holds.
    dropUnlistedChoices();
    Prototype_Label = text("Last prototype");
    Prototype_ToolTip = text("Prototype comment");
    // A label of "12/3" gives offer 12 and module 3. Without exactly one slash both numbers are 0.
    const QStringList parts = Prototype_Label.split(QLatin1Char('/'));
    m_choice.ProtoOfferId = parts.size() == 2 ? clampedInt(common::ValNum(QVariant(parts[0]))) : 0;
    m_choice.ProtoModulId = parts.size() == 2 ? clampedInt(common::ValNum(QVariant(parts[1]))) : 0;
    const QString mode = trimBlanks(text("Selected mode"));
    // Any other text leaves the tab the context already has.
    if (mode.isEmpty() || mode == QStringLiteral("0"))
        m_ctx->ModeTab = 0;
    else if (mode == QStringLiteral("1"))
        m_ctx->ModeTab = 1;
    else if (mode == QStringLiteral("2"))
        m_ctx->ModeTab = 2;
    ModeTab_Click();
}

void OptionsPanelModel::dropUnlistedChoices()
{
    // Ties a field of the context to its database, to the list it must appear in and to the change
    // method that empties it.
    struct Box {
        QString model::EditContext::*text;
        db::Database* database;
        std::function<QStringList()> rows;
        void (OptionsPanelModel::*change)(const QString&);
    };
    const Box boxes[] = {
        {&model::EditContext::DBCombo_Standart, m_catalog, [this] { return standards(); },
         &OptionsPanelModel::DBCombo_Standart_Change},
        {&model::EditContext::DBCombo_Frame, m_catalog, [this] { return profiles("frame"); },
         &OptionsPanelModel::DBCombo_Frame_Change},
        {&model::EditContext::DBCombo_Wing, m_catalog, [this] { return profiles("wing"); },
         &OptionsPanelModel::DBCombo_Wing_Change},
        {&model::EditContext::DBCombo_Beam, m_catalog, [this] { return profiles("Beam"); },
         &OptionsPanelModel::DBCombo_Beam_Change},
        {&model::EditContext::DBCombo_Glazing, m_glazing, [this] { return glassPacks(); },
         &OptionsPanelModel::DBCombo_Glazing_Change},
    };
    for (const Box& b : boxes) {
        const QString chosen = (*m_ctx).*b.text;
        // Without a database there is no list to check against, so the choice stays.
        if (!b.database || chosen.isEmpty())
            continue;
        QStringList rows;
        try {
            rows = b.rows();
        } catch (const std::exception&) {
            continue;  // a list that cannot be read decides nothing
        }
        // The comparison ignores case. Emptying goes through the change method, which also saves
        // the empty text, so the next start does not bring the dropped choice back. A list that
        // was read but is empty drops the choice as well.
        if (!rows.contains(chosen, Qt::CaseInsensitive))
            (this->*b.change)(QString());
    }
}

// ---- Colour and add-on lists ----

// A refill keeps the box's choice while the list still holds it and empties
// it otherwise: what its apply button acts on is what the box shows, never an
// item the table no longer holds. What follows the choice is set again.
void OptionsPanelModel::FillColorType()
{
    const QString kept = m_choice.ComTypeColor;
    ComTypeColorItems = {QString()};
    try {
        ComTypeColorItems += column(m_catalog, QStringLiteral("SELECT Id FROM ColorType"));
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral(" - FillColorType - ") + QString::fromUtf8(e.what()));
    }
    // If the table could not be read, the list holds just the empty item, so the former choice is
    // emptied here too.
    if (!kept.isEmpty())
        ComTypeColor_Change(listed(ComTypeColorItems, kept) ? kept : QString());
}

void OptionsPanelModel::FillColor_Descr()
{
    const QString kept = m_choice.Color_Descr;
    Color_DescrItems = {QString()};
    try {
        Color_DescrItems += column(m_catalog, QStringLiteral("SELECT Id FROM Colors"));
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral(" - Color_Descr - ") + QString::fromUtf8(e.what()));
    }
    // Color_Descr_Change empties the colour if no type is chosen, even when the list still holds
    // it.
    if (!kept.isEmpty())
        Color_Descr_Change(listed(Color_DescrItems, kept) ? kept : QString());
}

void OptionsPanelModel::FillSills()
{
    const QString kept = ComboSill;
    ComboSillItems = {QString()};
    ComboSill.clear();
    sills.clear();
    if (!m_catalog)
        return;
    try {
        auto rs = m_catalog->openRecordset(QStringLiteral("SELECT Id, Sillwidth, Variables FROM Sill"),
                                           db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            // The two lists run side by side with an offset of one: ComboSillItems starts with the
            // empty item, so sills[0] belongs to item 1. Rows must be added to both together.
            sills.push_back({rs->value(0).toString(), rs->value(1), rs->value(2).toString()});
            ComboSillItems << rs->value(0).toString();
        }
    } catch (const std::exception&) {
        // A sill table that cannot be read leaves the empty item alone.
    }
    // Compared without regard to case, and the box keeps its former spelling.
    if (listed(ComboSillItems, kept))
        ComboSill = kept;
}

void OptionsPanelModel::FillBlindS()
{
    refillAddOns("Blinds", ComboBlindsItems, ComboBlinds, BlindsColorsItems, BlindsColors,
                 &OptionsPanelModel::ComboBlinds_Change);
}

void OptionsPanelModel::FillMosquito()
{
    refillAddOns("Mosquito", ComboMosquitoItems, ComboMosquito, MosquitosColorsItems, MosquitosColors,
                 &OptionsPanelModel::ComboMosquito_Click);
}

// The blind or roller screen kept runs its change again (its colours may
// have changed), and its colour is kept while still offered.
void OptionsPanelModel::refillAddOns(const char* table, QStringList& items, QString& chosen,
                                     const QStringList& colourItems, QString& colour,
                                     void (OptionsPanelModel::*change)(const QString&))
{
    // These must be copies: chosen and colour refer to members of the panel that the clearing and
    // the change method below overwrite.
    const QString kept = chosen, keptColour = colour;
    items = {QString()};
    chosen.clear();
    try {
        items += column(m_catalog, QStringLiteral("SELECT Id FROM ") + QString::fromLatin1(table));
    } catch (const std::exception&) {
    }
    if (kept.isEmpty())
        return;
    const bool keeps = listed(items, kept);
    (this->*change)(keeps ? kept : QString());
    // The change method has just refilled colourItems and set the first colour, so the former
    // colour can be put back only after it. This comparison does heed case.
    if (keeps && colourItems.contains(keptColour))
        colour = keptColour;
}

QString OptionsPanelModel::GetColorTypeColors(const QString& id)
{
    if (trimBlanks(id).isEmpty() || !m_catalog)
        return {};
    try {
        auto rs = m_catalog->openRecordset(QStringLiteral("SELECT AvColorS FROM ColorType WHERE id = ?"),
                                           db::RecordsetType::Snapshot, {id});
        return rs->eof() ? QString() : rs->value(0).toString();
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral(" - GetColorTypeColors - ") + QString::fromUtf8(e.what()));
        return {};
    }
}

void OptionsPanelModel::applyColourButton()
{
    const QString type = m_choice.ComTypeColor;
    const QString colour = m_choice.Color_Descr;
    // Type and colour are joined as "type/colour". With one of them blank the type alone is looked
    // up, so a colour without a type has no effect.
    const QString text = !trimBlanks(type).isEmpty() && !trimBlanks(colour).isEmpty()
                             ? type + QLatin1Char('/') + colour
                             : type;
    // The colour editor may have changed the table since the last choice:
    // nothing read before counts.
    if (colours)
        colours->beginDrawing();
    CommandApplyColorColour = wholeColour(drawing::GetColors(text, colours, &m_log));
}

void OptionsPanelModel::ComTypeColor_Change(const QString& type)
{
    m_choice.ComTypeColor = type;
    // A colour has meaning only within a type, so emptying the type empties the colour.
    // Color_Descr_Change keeps the same rule from its side. Going from one type to another leaves
    // the colour as it is.
    if (type.isEmpty())
        m_choice.Color_Descr.clear();
    applyColourButton();
    ComTypeColorToolTip = GetColorTypeColors(type);
}

void OptionsPanelModel::Color_Descr_Change(const QString& colour)
{
    m_choice.Color_Descr = m_choice.ComTypeColor.isEmpty() ? QString() : colour;
    applyColourButton();
}

void OptionsPanelModel::ComboBlinds_Change(const QString& blindId)
{
    ComboBlinds = blindId;
    try {
        // As with the glazing button, the colour of the blind chosen before must not stay when the
        // new one has none.
        CommandAddBlindsColour.reset();
        if (m_catalog) {
            auto rs = m_catalog->openRecordset(QStringLiteral("SELECT Variables FROM Blinds WHERE Id = ?"),
                                               db::RecordsetType::Snapshot, {blindId});
            if (!rs->eof()) {
                const QString fill = VarGet(QStringLiteral("Fill_color"), rs->value(0).toString());
                if (!trimBlanks(fill).isEmpty())
                    CommandAddBlindsColour = wholeColour(common::ValNum(QVariant(fill)));
            }
        }
        Fill_Blinds_Colors(blindId);
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral(" - ComboBlinds_Change - ") + QString::fromUtf8(e.what()));
    }
}

void OptionsPanelModel::ComboMosquito_Click(const QString& netId)
{
    ComboMosquito = netId;
    Fill_Mosquito_Colors(netId);
}

// ---- Hardware kits ----

void OptionsPanelModel::Select_H()
{
    // Starts over at the first kit, whereas requeryKits tries to stay on the current one. With no
    // kit to show, the hook gets an empty name.
    listKits();
    if (!kits.empty())
        DBGrid1_RowColChange(0);
    else if (m_hooks.kitRowChanged)
        m_hooks.kitRowChanged(QString());
}

void OptionsPanelModel::requeryKits()
{
    // Taken before listKits, which empties kits and sets currentKit to -1.
    const QString shown = currentKit >= 0 && currentKit < int(kits.size()) ? kits[size_t(currentKit)].Kit_Name
                                                                           : QString();
    const QString colour = Hardware_Color;
    listKits();
    // If no kit was shown, the first row is taken and the search is skipped. Otherwise the kit is
    // found by name, because its row number may have changed: "K2" in a new list of K1 and K2
    // gives row 1.
    int row = shown.isEmpty() && !kits.empty() ? 0 : -1;
    for (int i = 0; row < 0 && i < int(kits.size()); ++i)
        if (kits[size_t(i)].Kit_Name.compare(shown, Qt::CaseInsensitive) == 0)
            row = i;
    if (row >= 0) {
        // The colour box keeps the colour chosen while the kit still offers it.
        Hardware_Color = colour;
        DBGrid1_RowColChange(row);
        return;
    }
    // The kit shown is gone: nothing is current, and Add hardware adds nothing.
    TextComment.clear();
    CurKitVariables.clear();
    // The state without a kit: the bare frame as opening and one wing, which makes a strip 22
    // wide.
    CurKitOpening = QStringLiteral("16");
    txtCountWing = 1;
    strip = DrawString(CurKitOpening, 0, txtCountWing);
    Hardware_ColorItems = {QString()};
    Hardware_Color.clear();
    if (m_hooks.kitRowChanged)
        m_hooks.kitRowChanged(QString());
}

void OptionsPanelModel::listKits()
{
    kits.clear();
    currentKit = -1;
    if (!m_catalog)
        return;
    // A kit can come in without the composite key after the catalogue's
    // upgrade (an import of an older catalogue's kits): it gets its keys
    // here, or the wing filter would never offer it.
    try {
        // This has its own try block, so a catalogue that cannot be written still has its kits
        // listed.
        Kit_keys_fill(*m_catalog);
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Error Select_H - ") + QString::fromUtf8(e.what()));
    }
    try {
        const QString group = trimBlanks(m_choice.Kit_Group_DBCombo);
        const int n = HardwareFilter;
        const QString count = QString::number(n);
        auto rs = m_catalog->openRecordset(QStringLiteral("SELECT Kit_Name, name, comment, Variables FROM Kits"),
                                           db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            KitRow k{rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toString(),
                     rs->value(3).toString()};
            const bool inGroup = k.name.compare(group, Qt::CaseInsensitive) == 0;
            bool take = false;
            // A filter of 0 looks at the group alone and keeps the order of the query. Any other
            // number is a wing count, matched as text against the kits' variables.
            if (n == 0) {
                take = group.isEmpty() || inGroup;
            } else {
                auto has = [&k](const char* key, const QString& value) {
                    return hasKitKeyLine(k.Variables, QString::fromLatin1(key), value);
                };
                // With filter 2 and group A, a simple kit needs WngsCount 2, Composite_Flag 0 and
                // group A. A kit with WngsCountComposite 2 and Composite_Flag 1 is taken from
                // group B too. A kit without Composite_Flag fits neither test.
                const bool simple = has("WngsCount", count) && has("Composite_Flag", QStringLiteral("0"));
                const bool composite =
                    has("WngsCountComposite", count) && has("Composite_Flag", QStringLiteral("1"));
                // The group binds the simple kits only: composite kits of any group stay listed.
                take = ((group.isEmpty() || inGroup) && simple) || composite;
            }
            if (take)
                kits.push_back(std::move(k));
        }
        if (n != 0)
            std::stable_sort(kits.begin(), kits.end(), [](const KitRow& a, const KitRow& b) {
                return a.Kit_Name.compare(b.Kit_Name, Qt::CaseInsensitive) < 0;
            });
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Error Select_H - ") + QString::fromUtf8(e.what()));
    }
}

void OptionsPanelModel::DBGrid1_RowColChange(int row)
{
    // A row outside the list changes nothing, and the current kit stays.
    if (row < 0 || row >= int(kits.size()))
        return;
    // Set before the rest because Fill_Hardware_Colors finds the kit through currentKit.
    currentKit = row;
    if (m_hooks.kitRowChanged)
        m_hooks.kitRowChanged(kits[size_t(row)].Kit_Name);
    try {
        const KitRow& k = kits[size_t(row)];
        TextComment = k.comment;
        CurKitVariables = k.Variables;
        auto num = [&k](const char* key) {
            return vb::Round(common::ValNum(QVariant(VarGet(QString::fromLatin1(key), k.Variables))));
        };
        const double wings = num("WngsCount");
        const double compositeFlag = num("Composite_Flag");
        const double compositeWings = num("WngsCountComposite");
        const QString primitives = VarGet(QStringLiteral("Primitive_List"), k.Variables);
        // A count of 0 or beyond 100 in size is taken as one wing. The limit also keeps the cast
        // within the range of int.
        txtCountWing = wings == 0 || std::abs(wings) > 100 ? 1 : int(wings);
        CurKitOpening = VarGet(QStringLiteral("OpeningString"), k.Variables);
        if (trimBlanks(CurKitOpening).isEmpty())
            CurKitOpening = QStringLiteral("16");
        if (compositeFlag != 0) {
            // A composite kit counts its wings under its own key, and its strip is put together
            // from the openings of the kits in Primitive_List. Here a count beyond 100 becomes 0,
            // not 1. CurKitOpening keeps the composite kit's own opening text.
            txtCountWing = std::abs(compositeWings) > 100 ? 0 : int(compositeWings);
            strip = DrawString(m_catalog ? GetOpenStrFromNames(primitives, *m_catalog) : QStringLiteral("16"), 0,
                               txtCountWing);
        } else {
            strip = DrawString(CurKitOpening, 0, txtCountWing);
        }
        Fill_Hardware_Colors();
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Error DBGrid1_RowColChange - ") + QString::fromUtf8(e.what()));
    }
}

void OptionsPanelModel::Fill_Hardware_Colors()
{
    // Remembered before clearing, so moving to another kit keeps the colour as long as the new kit
    // offers it too.
    const QString remembered = Hardware_Color;
    Hardware_ColorItems = {QString()};
    Hardware_Color.clear();
    const QString kitName = currentKit >= 0 && currentKit < int(kits.size()) ? kits[size_t(currentKit)].Kit_Name
                                                                             : QString();
    if (kitName.isEmpty() || !m_catalog)
        return;
    bool found = false;
    try {
        auto kitRs = m_catalog->openRecordset(QStringLiteral("SELECT Kit_Name, Variables FROM Kits WHERE Kit_Name = ?"),
                                              db::RecordsetType::Snapshot, {kitName});
        // Names stand between semicolons so that a search for ";RED;" does not hit DARKRED. WHITE
        // is entered from the start and so is not offered under that spelling. Within this method
        // the name hides the function listed.
        QString listed = QStringLiteral(";WHITE;");
        for (; !kitRs->eof(); kitRs->moveNext()) {
            const double flag = priceFlag(kitRs->value(1).toString());
            auto cells = m_catalog->openRecordset(
                QStringLiteral("SELECT Color, accessories FROM Kit_types WHERE Kit_Name = ?"),
                db::RecordsetType::Snapshot, {kitRs->value(0)});
            for (; !cells->eof(); cells->moveNext()) {
                auto add = [&](const QString& item, const QString& listedAs) {
                    listed += listedAs + QLatin1Char(';');
                    Hardware_ColorItems << item;
                    if (item.toUpper() == remembered.toUpper())
                        found = true;
                };
                // The flag decides where the colours come from. If it is not 0, they are the names
                // before "=" in the Color lines: "Gold=12" offers Gold, and lines without "=" are
                // skipped.
                if (flag != 0) {
                    for (const QString& line : textLines(cells->value(0).toString())) {
                        const int eq = line.indexOf(QLatin1Char('='));
                        if (eq < 0)
                            continue;
                        const QString name = trimBlanks(line.left(eq));
                        if (!name.isEmpty() && !listed.contains(QLatin1Char(';') + name + QLatin1Char(';')))
                            add(name, name);
                    }
                } else {
                    // With flag 0 the colours are the ones tested in the condition lines.
                    // Duplicates are found in upper case, so "COLOR = Gold" and "COLOR <> gold"
                    // give one item in the first spelling.
                    for (const QString& line : textLines(cells->value(1).toString())) {
                        const QString value = colourAfterCOLOR(line);
                        if (!value.isEmpty() &&
                            !listed.contains(QLatin1Char(';') + value.toUpper() + QLatin1Char(';')))
                            add(value, value.toUpper());
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Error Fill_Hardware_Colors - ") + QString::fromUtf8(e.what()));
    }
    // The box takes the item as this kit spells it. If the kit does not offer the remembered
    // colour, the choice stays empty.
    if (found) {
        for (const QString& item : std::as_const(Hardware_ColorItems))
            if (item.toUpper() == remembered.toUpper()) {
                Hardware_Color = item;
                break;
            }
    }
}

void OptionsPanelModel::fillAddOnColours(const char* table, const QString& id, QStringList& items, QString& chosen)
{
    // The first item is a language text that stands before the catalogue's colours and is the
    // choice after each refill.
    items = {lang(18)};
    chosen = items.first();
    try {
        if (m_catalog) {
            auto rs = m_catalog->openRecordset(QStringLiteral("SELECT Variables, accessories FROM ") +
                                                   QString::fromLatin1(table) + QStringLiteral(" WHERE Id = ?"),
                                               db::RecordsetType::Snapshot, {id});
            // Only add-ons with a price flag of 0 get further colours. For the others the list
            // keeps its single item and is emptied below.
            if (!rs->eof() && priceFlag(rs->value(0).toString()) == 0) {
                QString listed = QStringLiteral(";white;");
                for (const QString& line : textLines(rs->value(1).toString())) {
                    QString value = colourAfterCOLOR(line);
                    // White and lines that test no colour share one translated item. "COLOR =
                    // Gold" and "COLOR = White" give the first item, Gold and text 16; a further
                    // line without a colour adds nothing.
                    if (value.isEmpty() || value.toUpper() == QStringLiteral("WHITE"))
                        value = lang(16);
                    if (!value.isEmpty() && !listed.contains(QLatin1Char(';') + value + QLatin1Char(';'))) {
                        listed += value + QLatin1Char(';');
                        items << value;
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Error Fill_") + QString::fromLatin1(table) + QStringLiteral("_Colors - ") +
                    QString::fromUtf8(e.what()));
    }
    // A single item offers nothing to choose, so both the list and the choice are left empty.
    if (items.size() == 1) {
        items.clear();
        chosen.clear();
    }
}

void OptionsPanelModel::Fill_Blinds_Colors(const QString& blindId)
{
    fillAddOnColours("Blinds", blindId, BlindsColorsItems, BlindsColors);
}

void OptionsPanelModel::Fill_Mosquito_Colors(const QString& netId)
{
    fillAddOnColours("Mosquito", netId, MosquitosColorsItems, MosquitosColors);
}

// ---- Add-on list and sill direction ----

void OptionsPanelModel::InitTreeViewAddElem(const model::Construction& c)
{
    // The entries are a copy of the rows at this moment and are replaced as a whole. After an edit
    // or a change of view this must run again, and the selection must be marked after it.
    addOns = addOnEntries(c, m_ctx->ViewMode, m_log);
}

void OptionsPanelModel::SelectFromTreeViewAddElemNode(int32_t id)
{
    for (AddOnEntry& e : addOns) {
        bool ok = false;
        const int32_t tag = e.tag.toInt(&ok);
        // Each entry is set, not just the matching one, so the former mark goes away; an id of 0
        // clears them all.
        e.bold = ok && id != 0 && tag == id;
    }
}

void OptionsPanelModel::Sill_Direction_Click()
{
    // Goes from 1 to 2, 3, 4 and back to 1; a state outside this range also leads to 1.
    EvalPanelState = EvalPanelState >= 1 && EvalPanelState <= 3 ? int16_t(EvalPanelState + 1) : int16_t(1);
}

// ---- Catalogue upgrade ----

bool Kit_keys_fill(db::Database& catalog)
{
    // Changes are collected first and written after the recordset has gone out of scope, so the
    // table is not updated while it is being read. The query names NULL separately because NOT
    // LIKE gives no match for it, and it escapes the underscore, which LIKE would otherwise take
    // as any character.
    std::vector<std::pair<qint64, QString>> changes;
    {
        // The kit list runs this at every selection: only the kits still
        // lacking the key are read (LIKE ignores case, as the key's readers do).
        auto rs = catalog.openRecordset(
            QStringLiteral("SELECT rowid, Variables FROM Kits WHERE Variables IS NULL"
                           " OR Variables NOT LIKE '%composite\\_flag=%' ESCAPE '\\'"),
            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QString v = rs->value(1).toString();
            // The query tests for Composite_Flag alone, and a kit that lacks it gets all three
            // keys set to 0, which makes it a simple kit for the filter.
            v = common::VarSet(QStringLiteral("Composite_Flag"), 0, v);
            v = common::VarSet(QStringLiteral("Handle_Flag"), 0, v);
            v = common::VarSet(QStringLiteral("Handle_Side"), 0, v);
            changes.emplace_back(rs->value(0).toLongLong(), v);
        }
    }
    // The usual case when the kit list is built: nothing is missing, so no transaction is opened
    // and nothing is written.
    if (changes.empty())
        return false;
    // One transaction for all kits, committed after the last update. Kit_keys_upgrade calls this
    // while its own transaction is open, so the two are nested.
    auto tx = catalog.transaction();
    for (const auto& [rowid, v] : changes)
        catalog.execute(QStringLiteral("UPDATE Kits SET Variables = ? WHERE rowid = ?"), {v, rowid});
    tx.commit();
    return true;
}

bool Kit_keys_upgrade(db::Database& catalog, const model::LogSink& log)
{
    try {
        // The mark in propertis shows that this catalogue has been through the upgrade, and true
        // is returned without touching the kits.
        if (catalog.scalar(QStringLiteral("SELECT COUNT(*) FROM propertis WHERE id = ?"), {kKitKeysMark}).toInt() > 0)
            return true;
        auto tx = catalog.transaction();
        Kit_keys_fill(catalog);
        // The mark is written in the same transaction as the keys, so it is not committed without
        // them.
        catalog.execute(QStringLiteral("INSERT INTO propertis (id, Value) VALUES (?, ?)"),
                        {kKitKeysMark, QStringLiteral("Kit keys Composite_Flag, Handle_Flag, Handle_Side")});
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        if (log)
            log(model::LogLine{QStringLiteral("Error Kit_keys_upgrade - ") + QString::fromUtf8(e.what()), {}, 0, true});
        // The failure is reported if there is a log and is not thrown. As the mark was not
        // committed, the next call tries again.
        return false;
    }
}

}  // namespace vx::standards
