/*
 * Runs the options panel's commands on the selected elements. A command that edits the module
 * hands the runner one lambda, turns exceptions into an EditError that names the command, and
 * redraws the selection only when the runner reports success. The appliers do most of the editing;
 * manual profiles and glazing are written into the rows here. The appliers also share flags and a
 * list of uncoloured profiles, which small guard objects set and reset even when something throws.
 * Hooks may be unset, so they are tested before being called.
 */
#include "standards/eval_panel.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "model/command_runner.h"
#include "platform/vb/vb_number.h"

#include <cmath>
#include <limits>

namespace vx::standards {

using common::trimBlanks;

namespace {

const QString kPanelForm = QStringLiteral("Eval_obj_Form");

// UncolouredReport goes back to True however the command ends.
class ReportOff {
public:
    // The shared list is emptied as well, so that ids left by an earlier command are not gathered
    // into this one's report. The destructor sets the flag to true whatever it was before, so
    // these guards must not be nested: the inner one would switch reporting on too early.
    explicit ReportOff(UncolouredProfiles& u) : m_u(u)
    {
        m_u.UncolouredProfileIds.clear();
        m_u.UncolouredReport = false;
    }
    ~ReportOff() { m_u.UncolouredReport = true; }
    ReportOff(const ReportOff&) = delete;
    ReportOff& operator=(const ReportOff&) = delete;

private:
    UncolouredProfiles& m_u;
};

// Holds deferColour on while several appliers run in a row. release() ends that early for a final
// Paint; the destructor calls it again, which changes nothing then but resets the flag when an
// applier throws.
class DeferColour {
public:
    explicit DeferColour(StandardsApplier& a) : m_a(a) { m_a.deferColour = true; }
    ~DeferColour() { release(); }
    void release() { m_a.deferColour = false; }
    DeferColour(const DeferColour&) = delete;
    DeferColour& operator=(const DeferColour&) = delete;

private:
    StandardsApplier& m_a;
};

// Calls the hook with true now and with false at scope end, also after an exception. It keeps a
// reference to the hook, not a copy, so the std::function passed in must outlive this object; a
// member of hooks does, a temporary would not.
class Busy {
public:
    explicit Busy(const std::function<void(bool)>& set) : m_set(set)
    {
        if (m_set)
            m_set(true);
    }
    ~Busy()
    {
        if (m_set)
            m_set(false);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    const std::function<void(bool)>& m_set;
};

// Filter for the commands that walk every row themselves, the manual tab and the glazing.
bool selected(const model::Element& e, const QString& selectedIds)
{
    return chosen(e, 0, selectedIds);
}

}  // namespace

// An empty name clears the current action: the hook then gets an empty string, without
// makeCurAction. Commands call it this way once their event is logged, so that the event still
// falls under the action's name.
void EvalPanelModel::setAction(const QString& name)
{
    if (hooks.setCurAction)
        hooks.setCurAction(name.isEmpty() ? QString() : common::makeCurAction(name));
}

void EvalPanelModel::logEvent(const QString& text)
{
    if (hooks.logEvent)
        hooks.logEvent(text);
}

void EvalPanelModel::showSelection()
{
    if (hooks.redrawSelected)
        hooks.redrawSelected();
}

// Without a text source every id gives an empty string. Callers must cope with that: the
// uncoloured report is then the bare list, and addOnCommand recognises "no colour" only by a blank
// text.
QString EvalPanelModel::lang(int id) const
{
    return m_langText ? m_langText(kPanelForm, id) : QString();
}

QString EvalPanelModel::selectionSuffix() const
{
    return QStringLiteral("; SelStr=") + m_ctx.SelectedIds;
}

void EvalPanelModel::collectUncoloured(QString& all) const
{
    // Each applier empties the shared list before it colours, so the list
    // of the whole command is gathered after every call.
    const QStringList entries = m_applier.uncoloured.UncolouredProfileIds.split(u',', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const QString item = entry + QLatin1Char(',');
        if (!trimBlanks(entry).isEmpty() && !all.contains(item))
            all += item;
    }
}

// Called after the runner has succeeded, so the logged error informs the user without undoing the
// command. A list "12,15," is logged with text 30 behind it; an empty list or a lone comma logs
// nothing.
void EvalPanelModel::reportUncoloured(const QString& list)
{
    if (!list.isEmpty() && trimBlanks(list) != QStringLiteral(","))
        m_log.error(list + lang(30));
}

bool EvalPanelModel::All_Command_Click_Hard(bool SkipHardware)
{
    setAction(QStringLiteral("All_Command_Click"));
    // An unset moduleOpen hook counts as no module open.
    if (!(hooks.moduleOpen && hooks.moduleOpen()))
        return false;
    QString uncolouredIds;
    bool ok = false;
    const PanelChoice choiceBefore = m_choice;  // the appliers move the kit group along
    {
        // The block ends before the result is handled, so reporting is back on and the hourglass
        // gone by the time the selection is redrawn and the uncoloured profiles are logged.
        ReportOff reportOff(m_applier.uncoloured);
        Busy busy(hooks.setBusy);
        const int16_t tab = m_ctx.ModeTab;
        ok = m_runner.run(QStringLiteral("All_Command_Click"), [&](model::ConstructionEditor& ed) {
            model::Construction& c = ed.construction();
            try {
                QString kitWings;
                if (tab == model::ModeStandard) {
                    // Each applier would colour the whole selection again; colouring
                    // is the same however often it runs, so it runs once, at the end.
                    DeferColour defer(m_applier);
                    m_applier.Eval_beam(c, 0, 0);
                    for (int16_t k = 0; k <= 7; ++k) {
                        // The returned texts are joined without a separator, so each must end with
                        // its own comma: "12," and "15," become "12,15,". What passes 0, 3 and 6
                        // return is dropped, so those passes never lead to a kit.
                        const QString wings = m_applier.Eval_frame(c, 0, k, 0, SkipHardware);
                        if (k == 1 || k == 2 || k == 4 || k == 5 || k == 7)
                            kitWings += wings;
                    }
                    m_applier.Eval_Cell(c, 0, 0);
                    // The order matters: deferral has to be off before Paint runs, and the list is
                    // emptied so that only the profiles this last colouring could not do are
                    // reported.
                    defer.release();
                    m_applier.uncoloured.UncolouredProfileIds.clear();
                    m_applier.Paint(c, 0);
                    collectUncoloured(uncolouredIds);
                } else if (tab == model::ModePrototype) {
                    // The prototype appliers' results are not gathered, so kitWings stays empty
                    // and no kit is fitted on this tab.
                    m_applier.Eval_beam_p(c, 0, 0);
                    for (int16_t k = 0; k <= 7; ++k)
                        m_applier.Eval_frame_p(c, 0, k, 0);
                    m_applier.Eval_Cell_p(c, 0, 0);
                } else if (tab == model::ModeManual) {
                    // The manual tab only writes profile codes into the selected rows; no applier,
                    // Paint or kit follows.
                    for (auto& [id, row] : c.rows) {
                        if (!selected(row, m_ctx.SelectedIds))
                            continue;
                        if (row.Typ == model::TypBeam) {
                            // Beams of subtyp 27 and 28 keep the profile they have, even when
                            // selected.
                            if (row.subtyp != 27 && row.subtyp != 28)
                                row.Up_prof = m_ctx.DBCombo_Beam;
                        } else if (row.Typ == model::TypFrame) {
                            // Subtyp 0 takes the frame code, every other subtyp the wing code. All
                            // four sides and every corner get the same code, so profiles chosen
                            // for single sides are overwritten.
                            const QString& code = row.subtyp == 0 ? m_ctx.DBCombo_Frame : m_ctx.DBCombo_Wing;
                            row.Up_prof = row.Down_prof = row.Left_prof = row.Right_prof = code;
                            for (auto& k : row.corner)
                                k.prof = code;
                        }
                    }
                }
                // The wings in the order met: subtyp 1 first, then 2, 4, 5 and 7.
                for (const QString& entry : kitWings.split(u',', Qt::SkipEmptyParts)) {
                    // Entries that read as 0 are skipped. The range test comes before the cast,
                    // because converting a double that int32_t cannot hold is undefined:
                    // "3000000000" exceeds 2147483647 and is dropped. Kits come last, when the
                    // rows have their profiles.
                    const double n = vb::Round(common::ValNum(QVariant(entry)));
                    if (n != 0 && std::abs(n) <= std::numeric_limits<int32_t>::max())
                        m_addOns.Hardware_Apply(c, int32_t(n));
                }
            } catch (const model::EditError& e) {
                // Caught apart from other exceptions so that the message is taken from text()
                // rather than what().
                throw model::EditError(QStringLiteral("Error All_Command_Click ") + e.text());
            } catch (const std::exception& e) {
                throw model::EditError(QStringLiteral("Error All_Command_Click ") + QString::fromStdString(e.what()));
            }
        });
    }
    // The choice lives outside the module, so the runner's rollback does not reach it and it is
    // put back by hand.
    if (!ok)
        m_choice = choiceBefore;
    if (ok) {
        showSelection();
        reportUncoloured(uncolouredIds);
        logEvent(QStringLiteral("Tab=") + QString::number(m_ctx.ModeTab) + QStringLiteral("; Standard=") +
                 m_ctx.DBCombo_Standart + selectionSuffix());
    }
    setAction({});
    return ok;
}

// Runs the same sequence as the All command, but passes 1 instead of 0 as the last mode argument
// and ignores the wings Eval_frame returns, so no kits are applied. On the manual tab the lambda
// changes nothing.
bool EvalPanelModel::Add_Command_Click()
{
    if (!(hooks.moduleOpen && hooks.moduleOpen()))
        return false;
    Busy busy(hooks.setBusy);
    const int16_t tab = m_ctx.ModeTab;
    const bool ok = m_runner.run(QStringLiteral("Add_Command_Click"), [&](model::ConstructionEditor& ed) {
        model::Construction& c = ed.construction();
        try {
            if (tab == model::ModeStandard) {
                m_applier.Eval_beam(c, 0, 1);
                for (int16_t k = 0; k <= 7; ++k)
                    m_applier.Eval_frame(c, 0, k, 1, false);
                m_applier.Eval_Cell(c, 0, 1);
            } else if (tab == model::ModePrototype) {
                m_applier.Eval_beam_p(c, 0, 1);
                for (int16_t k = 0; k <= 7; ++k)
                    m_applier.Eval_frame_p(c, 0, k, 1);
                m_applier.Eval_Cell_p(c, 0, 1);
            }
        } catch (const std::exception& e) {
            throw model::EditError(QStringLiteral("Error Add_Command_Click ") + QString::fromStdString(e.what()));
        }
    });
    if (ok)
        showSelection();
    return ok;
}

void EvalPanelModel::Command1_Click()
{
    if (!StdAllComment.isEmpty() && hooks.showMessage)
        hooks.showMessage(StdAllComment);
}

bool EvalPanelModel::Command_glazing_Click()
{
    setAction(QStringLiteral("Command_glazing_Click"));
    const QString pack = m_ctx.DBCombo_Glazing;
    const bool ok = m_runner.run(QStringLiteral("Command_glazing_Click"), [&](model::ConstructionEditor& ed) {
        try {
            StandardsCatalogue& cat = m_applier.catalogue();
            // The outer optional tells whether the lookup has been made, the inner one whether the
            // pack has variables. A pack without any is therefore not looked up again for each
            // cell, and with no fitting cell the catalogue is not asked at all.
            std::optional<std::optional<QString>> packVars;  // looked up once, on the first glazed cell
            for (auto& [id, row] : ed.construction().rows) {
                if (!selected(row, m_ctx.SelectedIds) || row.subtyp != 12)
                    continue;
                // Strictly over 50 both ways: a cell of exactly 50 keeps its glass.
                if (!(row.X_down - row.X_up > 50 && row.Y_down - row.Y_up > 50))
                    continue;
                // The glass is set whether or not the pack has variables; without them the row's
                // two coefficients are left as they were.
                row.Fill = pack;
                if (!packVars)
                    packVars = cat.glassPackVariables(pack);
                if (const auto& vars = *packVars) {
                    // Both values pass through ValNum, so the row stores a number whatever text
                    // the pack holds.
                    for (const char* name : {"KoefGlass", "KoefGlasHolder"})
                        row.Variables = common::VarSet(QString::fromLatin1(name), common::ValNum(QVariant(common::VarGet(QString::fromLatin1(name), *vars))),
                                                       row.Variables);
                }
            }
        } catch (const std::exception& e) {
            throw model::EditError(QStringLiteral("Error Command_glazing_Click ") + QString::fromStdString(e.what()));
        }
    });
    if (ok) {
        showSelection();
        logEvent(QStringLiteral("Glazing=") + pack + selectionSuffix());
    }
    setAction({});
    return ok;
}

bool EvalPanelModel::CommandApplyColor_Click()
{
    setAction(QStringLiteral("CommandApplyColor_Click"));
    QString uncolouredIds;
    bool ok = false;
    {
        ReportOff reportOff(m_applier.uncoloured);
        // Taken before the run so that only errors logged during it count: with 3 before, one
        // logged by Paint makes 4 and the command is given up, while older errors do no harm.
        const int errorsBefore = m_log.ErrorCount;
        ok = m_runner.run(QStringLiteral("CommandApplyColor_Click"), [&](model::ConstructionEditor& ed) {
            m_applier.Paint(ed.construction(), 0);
            // Paint logs its own failure and keeps every row; the command then keeps nothing either.
            if (m_log.ErrorCount != errorsBefore)
                throw model::EditError(QStringLiteral("Error CommandApplyColor_Click"));
            collectUncoloured(uncolouredIds);
        });
    }
    if (ok) {
        showSelection();
        reportUncoloured(uncolouredIds);
        logEvent(QStringLiteral("CommandApplyColor_Click=") + m_choice.ComTypeColor + QLatin1Char('/') +
                 m_choice.Color_Descr + selectionSuffix());
    }
    setAction({});
    return ok;
}

// Depends only on its arguments, so it can be used without a panel model. An empty box gives ">",
// text 31 and a disabled side button; a chosen sill gives "<", text 25 and an enabled one. Without
// panelText the tooltip is empty.
SillButton sillButtonFor(const QString& comboSill, const std::function<QString(int)>& panelText)
{
    const bool none = comboSill.isEmpty();
    return {none ? QStringLiteral(">") : QStringLiteral("<"), panelText ? panelText(none ? 31 : 25) : QString(), !none};
}

void EvalPanelModel::sillComboChanged()
{
    const SillButton b = sillButtonFor(ComboSill, [this](int n) { return lang(n); });
    CommandAddSillCaption = b.caption;
    CommandAddSillToolTip = b.toolTip;
    Sill_DirectionEnabled = b.directionEnabled;
}

// Works out code, distance and display before the runner starts. With a blank sill box all three
// stay empty or zero, and the empty code makes Sill_Add remove the last sill instead of adding
// one.
bool EvalPanelModel::CommandAddSill_Click()
{
    setAction(QStringLiteral("CommandAddSill_Click"));
    const QString suffix = StandardsApplier::colourSuffix(m_choice.ComTypeColor, m_choice.Color_Descr);
    double distance = 0;
    double display = 0;
    QString code;
    const QString sillId = ComboSill;
    if (!trimBlanks(sillId).isEmpty()) {
        for (const PanelSill& s : sills) {
            if (s.id != sillId)
                continue;
            // A sill without a width cannot be put on: refused before anything changes.
            if (s.Sillwidth.isNull() || trimBlanks(s.Sillwidth.toString()).isEmpty()) {
                m_log.error(QStringLiteral("Error CommandAddSill_Click"));
                setAction({});
                return false;
            }
            distance = common::ValNum(s.Sillwidth);
            display = common::ValNum(QVariant(common::VarGet(QStringLiteral("ExtenderShowAs"), s.Variables)));
            break;
        }
        // CheckSillColor is asked about the id with the colour suffix, but its answer is appended
        // to the plain id, so the suffix gets into the code only as far as that answer contains
        // it.
        code = sillId + CheckSillColor(sillId + suffix, m_applier.catalogue(), m_log);
    }
    const double shown = vb::Round(display);
    // A value beyond the int32_t range, or not a number, becomes 0 instead of going through an
    // undefined cast.
    const int32_t displayWhole =
        std::abs(shown) <= std::numeric_limits<int32_t>::max() ? int32_t(shown) : 0;
    const int16_t position = EvalPanelState;
    const bool ok = m_runner.run(QStringLiteral("CommandAddSill_Click"), [&](model::ConstructionEditor& ed) {
        try {
            m_addOns.Sill_Add(ed.construction(), code, distance, position, displayWhole);
        } catch (const std::exception& e) {
            throw model::EditError(QStringLiteral("Error CommandAddSill_Click ") + QString::fromStdString(e.what()));
        }
    });
    // The action ends with the command, refused or not: later rows carry their own.
    if (ok) {
        showSelection();
        logEvent(QStringLiteral("Sill=") + sillId + selectionSuffix());
    }
    setAction({});
    return ok;
}

// Shared body of the blinds and net commands, which differ in names, inputs and the applier
// method. The call through the member pointer is still virtual, so &AddOnAppliers::Blinds_Add
// reaches the override of the object behind m_addOns.
bool EvalPanelModel::addOnCommand(const QString& name, const QString& eventKey, const QString& id,
                                  const QString& colourText,
                                  void (AddOnAppliers::*add)(model::Construction&, const QString&, const QString&))
{
    setAction(name);
    const QString noColour = trimBlanks(lang(18));
    // A blank text and the panel's own "no colour" entry, text 18, both reach the applier as an
    // empty colour. Blanks are trimmed for the comparison only; a real colour is passed on as it
    // stands.
    const QString colour =
        !trimBlanks(colourText).isEmpty() && trimBlanks(colourText) != noColour ? colourText : QString();
    const bool ok = m_runner.run(name, [&](model::ConstructionEditor& ed) {
        try {
            (m_addOns.*add)(ed.construction(), id, colour);
        } catch (const std::exception& e) {
            throw model::EditError(QStringLiteral("Error ") + name + QLatin1Char(' ') + QString::fromStdString(e.what()));
        }
    });
    if (ok) {
        showSelection();
        // Rebuilt only after success, since a failed command leaves the add-ons as they were.
        if (hooks.rebuildAddOnTree)
            hooks.rebuildAddOnTree();
        logEvent(eventKey + id + selectionSuffix());
    }
    setAction({});
    return ok;
}

bool EvalPanelModel::CommandAddBlinds_Click()
{
    return addOnCommand(QStringLiteral("CommandAddBlinds_Click"), QStringLiteral("Blinds="), ComboBlinds,
                        BlindsColors, &AddOnAppliers::Blinds_Add);
}

bool EvalPanelModel::CommandAddRollScr_Click()
{
    return addOnCommand(QStringLiteral("CommandAddRollScr_Click"), QStringLiteral("Mosquito="), ComboMosquito,
                        MosquitosColors, &AddOnAppliers::Mosquito_Add);
}

// Hands the chosen net to the hook that fills the colour list; MosquitosColors itself is not
// touched here.
void EvalPanelModel::ComboMosquito_Click()
{
    if (hooks.fillMosquitoColors)
        hooks.fillMosquitoColors(ComboMosquito);
}

}  // namespace vx::standards
