/*
 * Adds up a module's counts, profile lengths, areas and heat transmission value in one pass over
 * its rows. Frames and wings, beams and plain cells have a branch each, which takes cut dimensions
 * or a glass outline and adds to one ModulTotals; the values that need the whole module follow
 * after the loop. The pass also writes InWing into beam and cell rows. The two-argument Calc_m2
 * refreshes the hand values, runs the pass and keeps the result in the context, from where
 * storeTotals can carry it to a module record.
 */
#include "geometry/module_totals.h"

#include "model/addon_records.h"
#include "model/module_record.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "geometry/beam_cut.h"
#include "geometry/cut_dimensions.h"
#include "geometry/frame_geometry.h"
#include "geometry/glass_outline.h"
#include "geometry/vb_math.h"
#include "platform/vb/vb_number.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vx::geometry {

using model::Construction;
using model::Element;

// Tells whether the path names a wing other than the element itself. For id 7 the path "-1--4--7-"
// loses "-7-", the double dash becomes "x" and the remaining dashes go, which leaves "1x4";
// elements 1 and 4 are then looked up.
bool IsExtendedOpen(const Construction& c, int32_t id, const QString& path)
{
    QString p = path;
    p.remove(u' ');
    p.remove(QStringLiteral("-") + QString::number(id) + QStringLiteral("-"));
    p.replace(QStringLiteral("--"), QStringLiteral("x"));
    p.remove(u'-');
    for (const QString& piece : p.split(u'x', Qt::SkipEmptyParts)) {
        const double n = common::ValNum(QVariant(piece));
        // Fractions and numbers beyond 32 bits cannot be element ids, and converting an oversized
        // one would be undefined.
        if (n != std::floor(n) || std::fabs(n) > std::numeric_limits<int32_t>::max())
            continue;
        if (const Element* e = c.find(int32_t(n)); e && e->isWing())
            return true;
    }
    return false;
}

namespace {

// Ends the whole pass with a text for the log. It is no std::exception, so Calc_m2 needs a
// separate handler for it.
struct TotalsFailure {
    QString description;
};

double number(const QString& text) { return common::ValNum(QVariant(text)); }

QString key(const QString& text, const char* name) { return common::VarGet(QString::fromLatin1(name), text); }

// Design sizes are in millimetres and the results in square metres or metres: 1200 by 1400 gives
// 1.68, 1.2 and 1.4.
double designArea(const Element& e) { return (e.X_down - e.X_up) * (e.Y_down - e.Y_up) / 1000000; }
double designWidth(const Element& e) { return (e.X_down - e.X_up) / 1000; }
double designHeight(const Element& e) { return (e.Y_down - e.Y_up) / 1000; }

// Raises a small area to the minimum when the item asks for one: with a minimum of 0.5, an area of
// 0.3 becomes 0.5 and 0.8 stays. The default record has the flag off and changes nothing.
void minimumArea(const OwnPriceInfo& info, double& area)
{
    if (info.SmalGlFlag == 1 && info.TextSmalGlass > area)
        area = info.TextSmalGlass;
}

// Four extensions "upper;lower;left;right" (empty: none), each part read as
// every add-on reader reads it. A text of fewer than four parts is logged and
// the net or blind is measured without it: padding it with zeros would price
// an extension the user never wrote where it was meant to go.
std::array<double, 4> extensions(const QString& text, const char* name, int32_t id, model::EngineLog& log)
{
    if (text.trimmed().isEmpty())
        return {0, 0, 0, 0};
    // Three semicolons make four parts: "10;20;;5" reads as 10, 20, 0, 5, while "10;20" is logged
    // and gives four zeros. Parts after the fourth are ignored.
    if (text.count(u';') < 3) {
        log.error(QStringLiteral("Error Calc_m2: ") + QStringLiteral(" - ") +
                  QStringLiteral("%1 of element %2 has fewer than four parts: %3")
                      .arg(QString::fromLatin1(name)).arg(id).arg(text));
        return {0, 0, 0, 0};
    }
    // An empty part is 0; one that is no number counts 0 as well, but is
    // told: the area it leaves out is priced.
    const QStringList parts = text.split(u';');
    std::array<double, 4> out{0, 0, 0, 0};
    bool bad = false;
    for (int i = 0; i < 4; ++i) {
        const QString part = parts.at(i).trimmed();
        if (part.isEmpty())
            continue;
        // A part that cannot be read leaves its own place at 0 and the other parts keep their
        // values.
        if (const std::optional<double> v = common::parseEitherNumber(part))
            out[i] = *v;
        else
            bad = true;
    }
    // Logged once for the text, however many of its parts are unreadable.
    if (bad)
        log.error(QStringLiteral("Error Calc_m2: ") + QStringLiteral(" - ") +
                  QStringLiteral("%1 of element %2 holds a part that is no number: %3")
                      .arg(QString::fromLatin1(name)).arg(id).arg(text));
    return out;
}

// A piece that is absent or has a blank profile adds no length anywhere in the totals.
bool counts(const FrameDim& p) { return p.Present && !p.Profile.trimmed().isEmpty(); }

}  // namespace

// The construction is not const because InWing is written into its rows. Those writes stay even
// when the pass fails later; only the totals are thrown away.
ModulTotals Calc_m2(Construction& c, const ThermalHandValues& hand, GeometryContext& ctx)
{
    ModulTotals t;
    // Read once, so that one pass reports missing coefficients by the same rule throughout.
    const int16_t messageSwitch = ctx.readKoefHotPriemAllMSG ? ctx.readKoefHotPriemAllMSG() : ctx.KoefHotPriemAllMSG;
    try {
        const double moduleArea =
            double(int64_t(ctx.module.width) * int64_t(ctx.module.height)) / 1000000;
        // The product is taken in 64 bits so that it can be tested: 50000 by 40000 passes, while
        // 50000 by 50000 exceeds the 32-bit limit and ends the pass.
        if (std::fabs(double(int64_t(ctx.module.width) * int64_t(ctx.module.height))) > 2147483647.0)
            throw TotalsFailure{QStringLiteral("Overflow")};
        // Wing area is split by whether another wing lies on the path, because a nested wing
        // already lies within the area of an outer one.
        double emptyArea = 0, outerWingArea = 0, nestedWingArea = 0;
        // Heat transmission running values.
        double frameCoef = 0, glassCoef = 0, holderCoef = 0;
        double visibleArea = 0, glassSum = 0, holderSum = 0;
        // A missing heat coefficient does not stop the pass. It only sets the heat transmission
        // value to 0 at the end.
        bool thermalFailed = false;

        for (auto& [id, e] : c.rows) {
            if (e.Typ == model::TypFrame) {
                // The first coefficient that is not zero, in row order, stands for the whole
                // module.
                if (frameCoef == 0)
                    frameCoef = number(key(e.Variables, "KoefHotPriem"));
                const FrameDims dims = Fill_Frame_Dim(c, id, ctx);
                // One element without cut dimensions makes the totals as a whole unusable, so the
                // pass ends instead of leaving it out.
                if (!dims.valid)
                    throw TotalsFailure{QStringLiteral("the cut dimensions of element %1").arg(id)};
                const double w = designWidth(e), h = designHeight(e);
                if (e.subtyp == model::SubFrame) {
                    t.Modul_frames_C += 1;
                    for (int k = 0; k < 8; ++k) {
                        const FrameDim& p = dims.piece[k];
                        if (!counts(p))
                            continue;
                        t.Modul_L_Frame += p.Cut_Length / 1000;
                        t.l += p.Cut_Length / 1000;
                        // Cut lengths count for all eight pieces, but the SLM sums take the design
                        // height or width and only for the four straight sides. A full frame of
                        // 1.2 by 1.4 adds 5.2.
                        if (k == PieceLeft || k == PieceRight) {
                            t.Modul_L_Frame_SLM += h;
                            t.Modul_L_SLM += h;
                        } else if (k == PieceDown || k == PieceUp) {
                            t.Modul_L_Frame_SLM += w;
                            t.Modul_L_SLM += w;
                        }
                    }
                    QList<ExtRec> sills;
                    const int32_t last = GetExtentionList(e.exNodes, id, sills, ctx.log);
                    // The list function returns the last index, not a count; the second test keeps
                    // the loop inside the list.
                    for (int32_t k = 0; k <= last && k < sills.size(); ++k) {
                        const QString sill = sills[k].Sill_Id.trimmed();
                        if (sill.isEmpty())
                            continue;
                        // Without a catalogue a sill counts as catalogue-priced, not own-priced.
                        const bool own = ctx.catalogue &&
                                         ctx.catalogue->IsSillOwnPrice(common::Extract_ID(sill), ctx.log);
                        (own ? t.Modul_N_OPSill : t.Modul_N_Sill) += 1;
                        (own ? t.Modul_Lt_OPSill : t.Modul_Lt_Sill) += sills[k].Length / 1000.0;
                    }
                } else {
                    // Each frame row whose subtype is not SubFrame is counted as a wing.
                    t.Modul_frames_W += 1;
                    // Hardware is counted only when Braders_n is 1 and the row names an obkov.
                    if (e.Braders_n == 1 && !key(e.Variables, "obkov").trimmed().isEmpty())
                        t.Modul_Wings_Hardware += 1;
                    (IsExtendedOpen(c, id, e.Path) ? nestedWingArea : outerWingArea) += designArea(e);
                    const QString net = key(e.exNodes, "Mosquito00");
                    if (!net.trimmed().isEmpty()) {
                        const auto ext = extensions(key(e.exNodes, "Mosquito00CrC"), "Mosquito00CrC", id, ctx.log);
                        const OwnPriceInfo info = ctx.catalogue
                            ? ctx.catalogue->IsMosquitoOwnPrice(net, ctx.log) : OwnPriceInfo{};
                        // The order of the parts is upper, lower, left, right, so the width takes
                        // parts 2 and 3 and the height parts 0 and 1. A wing 799.6 wide with 20 on
                        // either side gives 800 + 40 = 840.
                        double width = vb::Round(e.Real_x_down - e.Real_x_up, 0) + ext[2] + ext[3];
                        double height = vb::Round(e.Real_y_down - e.Real_y_up, 0) + ext[0] + ext[1];
                        // The net may reach to the lower right corner of another element, named
                        // here by id. It still starts at this wing's upper left corner.
                        const QString far = key(e.exNodes, "Mosquito00Max").trimmed();
                        if (!far.isEmpty()) {
                            double farX = 0, farY = 0;
                            const double farId = number(far);
                            if (farId == std::floor(farId) && std::fabs(farId) < 2147483647.0)
                                if (const Element* f = c.find(int32_t(farId))) {
                                    farX = f->Real_x_down;
                                    farY = f->Real_y_down;
                                }
                            // An unknown element leaves both values at 0, and the net then keeps
                            // the size of its own wing.
                            if (farX > 0 && farY > 0) {
                                width = vb::Round(farX - e.Real_x_up, 0) + ext[2] + ext[3];
                                height = vb::Round(farY - e.Real_y_up, 0) + ext[0] + ext[1];
                            }
                        }
                        double area = width * height / 1000000;
                        // The minimum is applied after the extensions, so it is compared with the
                        // finished size of the net.
                        minimumArea(info, area);
                        (info.OwnFormula == 1 ? t.Modul_N_OPMosquito : t.Modul_N_Mosquito) += 1;
                        (info.OwnFormula == 1 ? t.Modul_M2_OPMosquito : t.Modul_M2_Mosquito) += area;
                    }
                    for (int k = 0; k < 8; ++k) {
                        const FrameDim& p = dims.piece[k];
                        if (!counts(p))
                            continue;
                        // The same sums as for a frame, kept in the wing fields; l and Modul_L_SLM
                        // run over frames, wings and beams together.
                        t.Modul_L_Wing += p.Cut_Length / 1000;
                        t.l += p.Cut_Length / 1000;
                        if (k == PieceLeft || k == PieceRight) {
                            t.Modul_L_Wing_SLM += h;
                            t.Modul_L_SLM += h;
                        } else if (k == PieceDown || k == PieceUp) {
                            t.Modul_L_Wing_SLM += w;
                            t.Modul_L_SLM += w;
                        }
                    }
                }
                // These two subtypes add one more design height, which goes to the fly beam length
                // and the common SLM sum but not to Modul_L_Wing_SLM.
                if (e.subtyp == model::SubWingDoubleFirst || e.subtyp == model::SubDoorDoubleFirst) {
                    t.Modul_L_SLM += h;
                    t.Modul_L_FlyBeam_SLM += h;
                }
                // Frames counts wings as well. With four nuts for each of them and two for each
                // beam, a frame with one wing and one beam gives 10.
                t.Frames += 1;
                t.Nuts += 4;
                // Adds the design perimeter, 5.2 for 1.2 by 1.4, and only for rows down to level
                // 2.
                if (e.nivel <= 2)
                    t.Modul_Mont_Len += 2 * (w + h);
                // Arc lengths are collected in addition: the same pieces are already part of the
                // profile lengths.
                for (const FrameDim& p : dims.piece)
                    if (counts(p) && p.Command == QStringLiteral("arc"))
                        t.Modul_LiR += p.Cut_Length / 1000;
            } else if (e.Typ == model::TypBeam && !e.Up_prof.trimmed().isEmpty()) {
                const BeamDim beam = Fill_Beam_Dim(c, id, ctx);
                if (!beam.valid)
                    throw TotalsFailure{QStringLiteral("the cut dimensions of beam %1").arg(id)};
                t.Modul_Beams += 1;
                t.Nuts += 2;
                // A beam without a profile is still counted, with its nuts, but has no cut length
                // to add.
                if (!beam.Profile.isEmpty()) {
                    t.l += beam.Cut_Length / 1000;
                    t.Modul_L_Beam += beam.Cut_Length / 1000;
                }
                // Lying beams add their design width and upright ones their design height; a beam
                // of another subtype adds nothing to the SLM sums.
                if (e.subtyp == model::SubBeamH || e.subtyp == model::SubBeamUpClose ||
                    e.subtyp == model::SubBeamDownClose) {
                    t.Modul_L_SLM += (e.X_down - e.X_up) / 1000;
                    t.Modul_L_Beam_SLM += (e.X_down - e.X_up) / 1000;
                } else if (e.subtyp == model::SubBeamV || e.subtyp == model::SubBeamLeftClose ||
                           e.subtyp == model::SubBeamRightClose) {
                    t.Modul_L_SLM += (e.Y_down - e.Y_up) / 1000;
                    t.Modul_L_Beam_SLM += (e.Y_down - e.Y_up) / 1000;
                }
                // Records in the row whether the beam lies inside a wing, "1" or "0", judged by
                // its path.
                e.Variables = common::VarSet(QStringLiteral("InWing"),
                    QVariant(IsExtendedOpen(c, id, e.Path) ? QStringLiteral("1") : QStringLiteral("0")),
                    e.Variables);
            } else if (e.subtyp == model::SubCellPlain) {
                // The outline is computed before the filling is looked at, so a failure ends the
                // pass for an empty cell too.
                const GlassPoly glass = Calc_Glass_Poligon(c, id, ctx);
                if (!glass.valid)
                    throw TotalsFailure{QStringLiteral("the glass outline of cell %1").arg(id)};
                const QString fill = e.Fill.trimmed();
                // Only empty cells at level 1 are taken off the module area; deeper ones stay in
                // it.
                if (fill.isEmpty() && e.nivel == 1)
                    emptyArea += designArea(e);
                if (!fill.isEmpty()) {
                    const OwnPriceInfo info = ctx.catalogue
                        ? ctx.catalogue->IsGlassOwnPrice(fill, ctx.log) : OwnPriceInfo{};
                    // The area is that of the glass's enclosing box, so a cut or rounded corner
                    // does not reduce it.
                    double area = (glass.Real_y_down - glass.Real_y_up) *
                                  (glass.Real_x_down - glass.Real_x_up) / 1000000;
                    minimumArea(info, area);
                    const bool own = info.OwnFormula == 1;
                    (own ? t.Modul_N_OPGL : t.Modul_N_GL) += 1;
                    (own ? t.Modul_M2_OPGL : t.Modul_M2_GL) += area;
                    // Shaped glass is counted here on top of the general glass sums, not instead
                    // of them.
                    if (glass.Shaped_flag) {
                        (own ? t.Modul_N_OPGLiR : t.Modul_N_GLiR) += 1;
                        (own ? t.Modul_M2_OPGLiR : t.Modul_M2_GLiR) += area;
                    }
                    // Heat transmission of the glazing.
                    const double inset = ctx.catalogue
                        ? ctx.catalogue->Standard_BeamPero(key(e.Variables, "StandardID"), ctx.log) : 0;
                    glassCoef = number(key(e.Variables, "KoefGlass"));
                    holderCoef = number(key(e.Variables, "KoefGlasHolder"));
                    // One flag replaces both coefficients, so a hand value left at 0 counts as
                    // missing below, even if the cell has its own.
                    if (hand.Modul_koefHotPremGlass_HandFlag == 1) {
                        glassCoef = hand.Modul_koefHotPremGlass_Hand;
                        holderCoef = hand.Modul_koefHotPremGlassHold_Hand;
                    }
                    // The visible part is the cell's box less the inset on both sides: 1000 by 800
                    // with an inset of 20 gives 960 by 760, or 0.7296.
                    const double visible = ((e.Real_x_down - e.Real_x_up) - 2 * inset) *
                                           ((e.Real_y_down - e.Real_y_up) - 2 * inset) / 1000000;
                    visibleArea += visible;
                    glassSum += glassCoef * visible;
                    // The switch governs only the message; the missing coefficient spoils the heat
                    // value either way.
                    if (glassCoef == 0) {
                        if (messageSwitch == 1)
                            ctx.log.error(ctx.text(QStringLiteral("Calc"), 5) + QStringLiteral(": ") + e.Fill);
                        thermalFailed = true;
                    }
                    if (holderCoef == 0) {
                        if (messageSwitch == 1)
                            ctx.log.error(ctx.text(QStringLiteral("Calc"), 6) + QStringLiteral(": ") + e.Fill);
                        thermalFailed = true;
                    }
                    // The glass perimeter in metres: 990 by 790 gives 3.56. It is weighted with
                    // the holder coefficient.
                    const double edge = 2 * (glass.Real_y_down - glass.Real_y_up) / 1000 +
                                        2 * (glass.Real_x_down - glass.Real_x_up) / 1000;
                    holderSum += edge * holderCoef;
                    t.Modul_koefHotPrem_L_GL_Dista += edge;
                }
                // A blind is counted on the first cell of its selection.
                const QString blind = key(e.exNodes, "BlindS00");
                const QString selection = key(e.exNodes, "BlindS00SelStr");
                // With the selection "(5)(6)(7)" only cell 5 passes this test, so the blind is not
                // counted again should cells 6 and 7 carry the same text.
                if (!blind.trimmed().isEmpty() &&
                    selection.startsWith(QStringLiteral("(%1)").arg(id))) {
                    const OwnPriceInfo info = ctx.catalogue
                        ? ctx.catalogue->IsBlindOwnPrice(blind, ctx.log) : OwnPriceInfo{};
                    // The box starts inside out, so that the first cell found sets all four edges.
                    double left = std::numeric_limits<double>::max(), top = left;
                    double right = std::numeric_limits<double>::lowest(), bottom = right;
                    bool any = false;
                    // Splitting "(5)(6)" at the opening brackets gives "5)" and "6)"; the part
                    // before the closing bracket is the id.
                    for (const QString& part : selection.split(u'(', Qt::SkipEmptyParts)) {
                        const double n = number(part.section(u')', 0, 0));
                        if (n != std::floor(n) || std::fabs(n) > 2147483647.0)
                            continue;
                        // Only the glazing cells of the selection span the blind.
                        const Element* s = c.find(int32_t(n));
                        if (s && s->Typ == model::TypCell && s->subtyp == model::SubCellPlain) {
                            any = true;
                            left = std::min(left, s->Real_x_up);
                            top = std::min(top, s->Real_y_up);
                            right = std::max(right, s->Real_x_down);
                            bottom = std::max(bottom, s->Real_y_down);
                        }
                    }
                    // Without a glazing cell the edges still hold their extreme start values,
                    // which do not fit the 32-bit numbers below.
                    if (!any)
                        left = top = right = bottom = 0;
                    const auto ext = extensions(key(e.exNodes, "BlindS00CrC"), "BlindS00CrC", id, ctx.log);
                    // Each edge is rounded to whole millimetres, moved outwards by its extension
                    // and rounded again. The parts are again upper, lower, left, right.
                    const int32_t l = vb::CLng(vb::CLng(left) - ext[2]);
                    const int32_t tp = vb::CLng(vb::CLng(top) - ext[0]);
                    const int32_t r = vb::CLng(vb::CLng(right) + ext[3]);
                    const int32_t b = vb::CLng(vb::CLng(bottom) + ext[1]);
                    const int64_t product = int64_t(b - tp) * int64_t(r - l);
                    // The same 32-bit limit as for the module area; a larger blind ends the pass.
                    if (std::llabs(product) > 2147483647LL)
                        throw TotalsFailure{QStringLiteral("Overflow")};
                    double area = double(product) / 1000000;
                    minimumArea(info, area);
                    (info.OwnFormula == 1 ? t.Modul_N_OPBlinds : t.Modul_N_Blinds) += 1;
                    (info.OwnFormula == 1 ? t.Modul_M2_OPBlinds : t.Modul_M2_Blinds) += area;
                }
                e.Variables = common::VarSet(QStringLiteral("InWing"),
                    QVariant(IsExtendedOpen(c, id, e.Path) ? QStringLiteral("1") : QStringLiteral("0")),
                    e.Variables);
            }
        }
        // Nested wings are not taken off again. With a module of 2.0, 0.2 empty, 0.6 in outer
        // wings and 0.1 in nested ones, the fixed area is 1.2 and the open area 0.7.
        t.m2_fix = moduleArea - emptyArea - outerWingArea;
        t.m2_open = nestedWingArea + outerWingArea;

        // What is neither empty nor visible glass counts as profile area.
        const double profileArea = moduleArea - emptyArea - visibleArea;
        // The hand value must be set before the formula and before the test for a missing
        // coefficient, as both use frameCoef.
        if (hand.Modul_koefHotPremDog_HandFlag == 1)
            frameCoef = hand.Modul_koefHotPremDog_Hand;
        // An average weighted by area, plus the glass edges. A profile area of 0.5 at 2.0, glass
        // of 1.5 at 1.0 and 6 of edge at 0.05 give (1.0 + 1.5 + 0.3) / 2.0 = 1.4. With no area
        // left the value is 0 instead of a division by zero.
        const double value = profileArea + visibleArea > 0
            ? (profileArea * frameCoef + glassSum + holderSum) / (profileArea + visibleArea) : 0;
        t.Modul_KoefHotPriemAll = value;
        t.Modul_koefHotPremDog = frameCoef;
        // This and the holder value come from the last glazed cell in row order; they are no
        // averages.
        t.Modul_koefHotPremGlass = glassCoef;
        t.Modul_koefHotPremGlassHold = holderCoef;
        t.Modul_koefHotPrem_M2_Dograma = profileArea;
        t.Modul_koefHotPrem_M2_GL_Vizi = visibleArea;
        if (frameCoef == 0) {
            if (messageSwitch == 1)
                ctx.log.error(ctx.text(QStringLiteral("Calc"), 8));
            thermalFailed = true;
        }
        // Only the final value is cleared. The areas and coefficients stay, and the totals still
        // count as valid.
        if (thermalFailed)
            t.Modul_KoefHotPriemAll = 0;
        t.valid = true;
    } catch (const TotalsFailure& f) {
        ctx.log.error(QStringLiteral("Error Calc_m2: ") + QStringLiteral(" - ") + f.description);
        // Sums gathered before the failure are dropped, so no partial numbers leave this function.
        t = ModulTotals{};
    } catch (const std::exception& ex) {
        ctx.log.error(QStringLiteral("Error Calc_m2: ") + QStringLiteral(" - ") +
                      QString::fromStdString(ex.what()));
        t = ModulTotals{};
    }
    return t;
}

void Calc_m2(Construction& c, GeometryContext& ctx)
{
    // Must come before the pass, which reads the hand values from the context.
    if (ctx.readThermalHand)
        ctx.thermalHand = ctx.readThermalHand();
    // Replaces the earlier totals even when the pass failed; valid then tells the difference.
    ctx.totals = Calc_m2(c, ctx.thermalHand, ctx);
}

// Collects the five hand values of a record in the form the totals pass takes.
ThermalHandValues thermalHandOf(const model::ModuleRecord& record)
{
    ThermalHandValues h;
    h.Modul_koefHotPremDog_Hand = record.Modul_koefHotPremDog_Hand;
    h.Modul_koefHotPremDog_HandFlag = record.Modul_koefHotPremDog_HandFlag;
    h.Modul_koefHotPremGlass_Hand = record.Modul_koefHotPremGlass_Hand;
    h.Modul_koefHotPremGlassHold_Hand = record.Modul_koefHotPremGlassHold_Hand;
    h.Modul_koefHotPremGlass_HandFlag = record.Modul_koefHotPremGlass_HandFlag;
    return h;
}

// Copies field by field, so a new total reaches the record only when it gets a line here. The hand
// values in the record are left alone.
void storeTotals(const ModulTotals& totals, model::ModuleRecord& record)
{
    // Totals that are not valid are written as zeros, so that the record does not keep the numbers
    // of an earlier state.
    const ModulTotals t = totals.valid ? totals : ModulTotals{};
    record.Frames = t.Frames;
    record.Nuts = t.Nuts;
    record.l = t.l;
    record.m2_fix = t.m2_fix;
    record.m2_open = t.m2_open;
    record.Modul_frames_C = t.Modul_frames_C;
    record.Modul_frames_W = t.Modul_frames_W;
    record.Modul_Beams = t.Modul_Beams;
    record.Modul_Wings_Hardware = t.Modul_Wings_Hardware;
    record.Modul_L_Frame = t.Modul_L_Frame;
    record.Modul_L_Wing = t.Modul_L_Wing;
    record.Modul_L_Beam = t.Modul_L_Beam;
    record.Modul_L_SLM = t.Modul_L_SLM;
    record.Modul_L_Frame_SLM = t.Modul_L_Frame_SLM;
    record.Modul_L_Wing_SLM = t.Modul_L_Wing_SLM;
    record.Modul_L_Beam_SLM = t.Modul_L_Beam_SLM;
    record.Modul_L_FlyBeam_SLM = t.Modul_L_FlyBeam_SLM;
    record.Modul_Mont_Len = t.Modul_Mont_Len;
    record.Modul_LiR = t.Modul_LiR;
    record.Modul_N_GL = t.Modul_N_GL;
    record.Modul_M2_GL = t.Modul_M2_GL;
    record.Modul_N_GLiR = t.Modul_N_GLiR;
    record.Modul_M2_GLiR = t.Modul_M2_GLiR;
    record.Modul_N_OPGL = t.Modul_N_OPGL;
    record.Modul_M2_OPGL = t.Modul_M2_OPGL;
    record.Modul_N_OPGLiR = t.Modul_N_OPGLiR;
    record.Modul_M2_OPGLiR = t.Modul_M2_OPGLiR;
    record.Modul_N_Sill = t.Modul_N_Sill;
    record.Modul_Lt_Sill = t.Modul_Lt_Sill;
    record.Modul_N_OPSill = t.Modul_N_OPSill;
    record.Modul_Lt_OPSill = t.Modul_Lt_OPSill;
    record.Modul_N_Mosquito = t.Modul_N_Mosquito;
    record.Modul_M2_Mosquito = t.Modul_M2_Mosquito;
    record.Modul_N_OPMosquito = t.Modul_N_OPMosquito;
    record.Modul_M2_OPMosquito = t.Modul_M2_OPMosquito;
    record.Modul_N_Blinds = t.Modul_N_Blinds;
    record.Modul_M2_Blinds = t.Modul_M2_Blinds;
    record.Modul_N_OPBlinds = t.Modul_N_OPBlinds;
    record.Modul_M2_OPBlinds = t.Modul_M2_OPBlinds;
    // May be 0 while the values after it are not, when a coefficient was missing.
    record.Modul_KoefHotPriemAll = t.Modul_KoefHotPriemAll;
    record.Modul_koefHotPremDog = t.Modul_koefHotPremDog;
    record.Modul_koefHotPremGlass = t.Modul_koefHotPremGlass;
    record.Modul_koefHotPremGlassHold = t.Modul_koefHotPremGlassHold;
    record.Modul_koefHotPrem_M2_Dograma = t.Modul_koefHotPrem_M2_Dograma;
    record.Modul_koefHotPrem_M2_GL_Vizi = t.Modul_koefHotPrem_M2_GL_Vizi;
    record.Modul_koefHotPrem_L_GL_Dista = t.Modul_koefHotPrem_L_GL_Dista;
}

}  // namespace vx::geometry
