#include "geometry/cut_dimensions.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "geometry/outline_polygon.h"
#include "platform/vb/vb_number.h"

#include <cmath>

namespace vx::geometry {

using model::Construction;
using model::Element;

double variableNumber(const QString& variables, const QString& key, int32_t id, GeometryContext& ctx)
{
    const QString text = common::VarGet(key, variables);
    const double v = common::ValNum(QVariant(text));
    if (v == 0 && !text.trimmed().isEmpty() && !common::parseEitherNumber(text))
        ctx.log.error(ctx.text(QStringLiteral("Calc"), 9) + key + u'=' + text + u' ' + QString::number(id));
    return v;
}

double toDegrees(double radians) { return std::fabs(radians * 180 / kPi); }

double Ang(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double c = vb::Round((x3 - x1) * (x3 - x1) + (y3 - y1) * (y3 - y1), 6);
    const double a = vb::Round((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1), 6);
    const double b = vb::Round((x3 - x2) * (x3 - x2) + (y3 - y2) * (y3 - y2), 6);
    if (a == 0 || b == 0)
        return 0;
    const double cosine = vb::Round((b + a - c) / (2 * std::sqrt(a) * std::sqrt(b)), 6);
    if (cosine == 0)
        return kPi / 2;
    const double t = std::atan(std::fabs(std::sqrt(std::fabs(1 - cosine * cosine)) / cosine));
    return cosine < 0 ? kPi - t : t;
}

namespace {

// A cut failure of one element: its result must not be used.
struct CutFailure {
    QString description;
};


// The degrees of a mitre angle. A right angle from Ang comes out a hair
// below 90 in double arithmetic; it is a square cut and gets no allowance.
double mitreDegrees(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double d = toDegrees(Ang(x1, y1, x2, y2, x3, y3));
    return std::fabs(d - 90) < 1e-9 ? 90 : d;
}

double allowance(double k, double degrees)
{
    if (!(degrees > 0 && degrees < 90))
        return 0;
    return std::fabs(k / std::sin(degrees * kPi / 180));
}

struct Point {
    double x, y;
};

// One end of a side: how the side meets the corner there.
struct SideEnd {
    int corner;              // model::Corner at this end
    Point outer, inner, farMitre, farPiece;
    double shortening;       // the neighbouring profile's width
};

struct SideSpec {
    int position;
    int16_t command;
    const QString& profile;
    double col1, col2;       // the element's end columns ...1 and ...2
    int16_t shorteningType;  // the corner type at which this side butts
    SideEnd end1, end2;      // end 1 at column ...2, end 2 at column ...1
    bool bottomCorrection;
    int16_t innerCommand;    // the inner cell's command of the same side
};

// Two straight cuts that overlapped along the side between them were made to
// meet at the crossing of their lines (the bevel pairs of the outline): the
// side is gone and the corner pieces join there, as at the top of a gable.
bool cutsMeet(const Element& e, int position)
{
    using model::DownLeft;
    using model::DownRight;
    using model::UpLeft;
    using model::UpRight;
    auto meet = [&e](int first, int second) {
        const model::ElementCorner& a = e.corner[first];
        const model::ElementCorner& b = e.corner[second];
        return a.command == 1 && b.command == 1 && a.x2 == b.x1 && a.y2 == b.y1;
    };
    switch (position) {
    case PieceUp: return meet(UpLeft, UpRight);
    case PieceRight: return meet(UpRight, DownRight);
    case PieceDown: return meet(DownRight, DownLeft);
    case PieceLeft: return meet(DownLeft, UpLeft);
    default: return false;
    }
}

void computeSide(const SideSpec& s, const Element& e, double k, double bottomAddCorr, FrameDim& d)
{
    if (s.command == 0)
        return;
    if (s.command == 3 && cutsMeet(e, s.position))
        return;
    // Any other side whose ends crossed (3) keeps the end coordinates of an
    // earlier outline: its length would be that outline's, so the frame
    // cannot be cut.
    if (s.command == 3)
        throw CutFailure{QStringLiteral("the ends of side %1 of element %2 cross").arg(s.position).arg(e.Id)};
    // The same on the inner cell: its ends give the mitres' inner points.
    if (s.innerCommand == 3)
        throw CutFailure{QStringLiteral("the ends of side %1 of the inner cell of element %2 cross")
                             .arg(s.position).arg(e.Id)};
    d.Present = true;
    d.Profile = s.profile;
    d.Command = QStringLiteral("line");
    double L = std::fabs(s.col1 - s.col2);
    d.Base_Length = L;
    double angle[2] = {0, 0};
    const SideEnd* ends[2] = {&s.end1, &s.end2};
    for (int i = 0; i < 2; ++i) {
        const SideEnd& end = *ends[i];
        const model::ElementCorner& corner = e.corner[end.corner];
        if (corner.command != 0 || corner.corner_typ == 0) {
            const Point far = corner.command != 0 ? end.farPiece : end.farMitre;
            angle[i] = mitreDegrees(end.inner.x, end.inner.y, end.outer.x, end.outer.y, far.x, far.y);
        } else if (corner.corner_typ == 1 || corner.corner_typ == 2) {
            angle[i] = 90;
            if (corner.corner_typ == s.shorteningType)
                L -= end.shortening;
        } else {
            throw CutFailure{QStringLiteral("corner type %1 of element %2").arg(corner.corner_typ).arg(e.Id)};
        }
    }
    d.Pl_a1 = allowance(k, angle[0]);
    L += d.Pl_a1;
    d.Pl_a2 = allowance(k, angle[1]);
    L += d.Pl_a2;
    if (s.bottomCorrection)
        L += bottomAddCorr;
    d.Cut_Length = L;
    d.Angle1 = angle[0];
    d.Angle2 = angle[1];
}

void computeCornerPiece(const Element& e, const Element& in, int corner, double k, FrameDim& d)
{
    const model::ElementCorner& p = e.corner[corner];
    const model::ElementCorner& q = in.corner[corner];
    if (p.command == 0)
        return;
    d.Present = true;
    d.Profile = p.prof;
    double L = 0;
    if (p.command == 1) {
        L = std::sqrt((p.x1 - p.x2) * (p.x1 - p.x2) + (p.y1 - p.y2) * (p.y1 - p.y2));
        d.Base_Length = L;
        d.Command = QStringLiteral("line");
        const double a1 = mitreDegrees(q.x2, q.y2, p.x2, p.y2, p.x1, p.y1);
        const double a2 = mitreDegrees(q.x1, q.y1, p.x1, p.y1, p.x2, p.y2);
        L += allowance(k, a1);
        L += allowance(k, a2);
        d.Angle1 = a1;
        d.Angle2 = a2;
    } else {
        const double span = p.alpha2 - p.alpha1;
        L = span * p.r;
        d.Base_Length = L;
        d.Angle1 = d.Angle2 = 90;
        d.Command = QStringLiteral("arc");
        d.Arc_Angle = std::fabs(span * 180 / kPi);
        d.Radius = p.r;
    }
    d.Cut_Length = L;
}

// The Variables of the first wing of a group of brother wings: the members
// of a group take three ids each, so it stands 3 x (Braders_n - 1) rows back.
QString firstWingVariables(const Construction& c, const Element& wing)
{
    if (!wing.isWing())
        return {};
    const Element* first = c.find(wing.Id - 3 * (wing.Braders_n - 1));
    if (!first)
        throw CutFailure{QStringLiteral("no first wing of group %1").arg(wing.Braders_index)};
    return first->Variables;
}

}  // namespace

QString nullNumbersText(const Element& e)
{
    return QStringLiteral("element %1 has no value in %2").arg(e.Id).arg(e.nullNumbers.join(QLatin1String(", ")));
}

FrameDims Fill_Frame_Dim(const Construction& c, int32_t id, GeometryContext& ctx)
{
    FrameDims out;
    try {
        const Element& e = c.at(id);
        const Element& in = c.at(id + 1);
        // Read as 0, a Null would give a piece of the wrong length.
        for (const Element* x : {&e, &in})
            if (!x->nullNumbers.isEmpty())
                throw CutFailure{nullNumbersText(*x)};
        auto number = [&ctx](const QString& variables, const char* key, int32_t owner) {
            return variableNumber(variables, QString::fromLatin1(key), owner, ctx);
        };
        double Pl = number(e.Variables, "Pl", id);
        const double bottomAddCorr = number(e.Variables, "Bottom_Add_corr", id);
        int16_t nodesOverlap = vb::CInt(number(e.Variables, "NodesOverlap", id));
        if (e.Braders_n > 1) {
            const int32_t firstId = id - 3 * (e.Braders_n - 1);
            const QString first = firstWingVariables(c, e);
            Pl = number(first, "Pl", firstId);
            nodesOverlap = vb::CInt(number(first, "NodesOverlap", firstId));
        }
        out.FramePl = Pl;
        const double k = Pl / (2 * std::sqrt(2.0));

        const double topWidth = in.Real_y_up - e.Real_y_up;
        const double bottomWidth = e.Real_y_down - in.Real_y_down;
        const double leftWidth = in.Real_x_up - e.Real_x_up;
        const double rightWidth = e.Real_x_down - in.Real_x_down;

        using model::DownLeft;
        using model::DownRight;
        using model::UpLeft;
        using model::UpRight;
        const SideSpec left{PieceLeft, e.Left_command, e.Left_prof, e.Left_Y1, e.Left_Y2, 1,
            {UpLeft, {e.Real_x_up, e.Left_Y2}, {in.Real_x_up, in.Left_Y2}, {e.Real_x_up, e.Left_Y1},
             {e.Real_x_up, e.Left_Y1}, topWidth},
            {DownLeft, {e.Real_x_up, e.Left_Y1}, {in.Real_x_up, in.Left_Y1}, {e.Real_x_up, e.Left_Y2},
             {e.Real_x_up, e.Left_Y2}, bottomWidth},
            false, in.Left_command};
        const SideSpec down{PieceDown, e.Down_command, e.Down_prof, e.Down_X1, e.Down_X2, 2,
            {DownLeft, {e.Down_X2, e.Real_y_down}, {in.Down_X2, in.Real_y_down},
             {e.Down_X1, e.Real_y_down}, {e.Down_X1, e.Real_y_down}, leftWidth},
            {DownRight, {e.Down_X1, e.Real_y_down}, {in.Down_X1, in.Real_y_down},
             {e.Down_X2, e.Real_y_down}, {e.Down_X2, e.Real_y_down}, rightWidth},
            true, in.Down_command};
        const SideSpec right{PieceRight, e.Right_command, e.Right_prof, e.Right_Y1, e.Right_Y2, 1,
            {DownRight, {e.Real_x_down, e.Right_Y2}, {in.Real_x_down, in.Right_Y2},
             {e.Real_x_down, e.Right_Y1}, {e.Real_x_down, e.Real_y_up}, bottomWidth},
            {UpRight, {e.Real_x_down, e.Right_Y1}, {in.Real_x_down, in.Right_Y1},
             {e.Real_x_down, e.Right_Y2}, {e.Real_x_down, e.Real_y_down}, topWidth},
            false, in.Right_command};
        const SideSpec up{PieceUp, e.Up_command, e.Up_prof, e.Up_X1, e.Up_X2, 2,
            {UpRight, {e.Up_X2, e.Real_y_up}, {in.Up_X2, in.Real_y_up}, {e.Up_X1, e.Real_y_up},
             {e.Real_x_up, e.Real_y_up}, rightWidth},
            {UpLeft, {e.Up_X1, e.Real_y_up}, {in.Up_X1, in.Real_y_up}, {e.Up_X2, e.Real_y_up},
             {e.Up_X2, e.Real_y_up}, leftWidth},
            false, in.Up_command};

        computeCornerPiece(e, in, UpLeft, k, out.piece[PieceUpLeft]);
        computeSide(left, e, k, bottomAddCorr, out.piece[PieceLeft]);
        computeCornerPiece(e, in, DownLeft, k, out.piece[PieceDownLeft]);
        computeSide(down, e, k, bottomAddCorr, out.piece[PieceDown]);
        computeCornerPiece(e, in, DownRight, k, out.piece[PieceDownRight]);
        computeSide(right, e, k, bottomAddCorr, out.piece[PieceRight]);
        computeCornerPiece(e, in, UpRight, k, out.piece[PieceUpRight]);
        computeSide(up, e, k, bottomAddCorr, out.piece[PieceUp]);

        FrameDim& l = out.piece[PieceLeft];
        l.Left_Y1 = e.Left_Y1;
        l.Left_Y1_In = in.Left_Y1;
        l.Left_Y2 = e.Left_Y2;
        l.Left_Y2_In = in.Left_Y2;
        FrameDim& d = out.piece[PieceDown];
        d.Down_X1 = e.Down_X1;
        d.Down_X1_In = in.Down_X1;
        d.Down_X2 = e.Down_X2;
        d.Down_X2_In = in.Down_X2;
        FrameDim& r = out.piece[PieceRight];
        r.Right_Y1 = e.Right_Y1;
        r.Right_Y1_In = in.Right_Y1;
        r.Right_Y2 = e.Right_Y2;
        r.Right_Y2_In = in.Right_Y2;
        FrameDim& u = out.piece[PieceUp];
        u.Up_X1 = e.Up_X1;
        u.Up_X1_In = in.Up_X1;
        u.Up_X2 = e.Up_X2;
        u.Up_X2_In = in.Up_X2;
        for (FrameDim* side : {&l, &d, &r, &u}) {
            if (side->Present)
                continue;
            *side = FrameDim{};  // an absent side carries no coordinates
        }

        // With NodesOverlap 1 every straight piece is cut to its base length
        // plus the flat allowance.
        if (nodesOverlap == 1)
            for (FrameDim& p : out.piece)
                if (p.Present && p.Command == QStringLiteral("line"))
                    p.Cut_Length = Pl + p.Base_Length;
        // A piece of no length is no piece to cut: the outline is broken.
        for (int k = 0; k < int(out.piece.size()); ++k)
            if (out.piece[k].Present && std::fabs(out.piece[k].Base_Length) < 0.5)
                throw CutFailure{QStringLiteral("piece %1 of element %2 has no length").arg(k).arg(e.Id)};
        for (FrameDim& p : out.piece) {
            p.Cut_Length = vb::Round(p.Cut_Length, 0);
            p.Angle1 = vb::Round(p.Angle1, 0);
            p.Angle2 = vb::Round(p.Angle2, 0);
            p.Radius = vb::Round(p.Radius, 0);
            p.Arc_Angle = vb::Round(p.Arc_Angle, 0);
        }
        out.valid = true;
    } catch (const CutFailure& f) {
        ctx.log.error(QStringLiteral("Error  Fill_Frame_Dim: ") + QStringLiteral(" - ") + f.description);
        out = FrameDims{};
    } catch (const std::exception& ex) {
        ctx.log.error(QStringLiteral("Error  Fill_Frame_Dim: ") + QStringLiteral(" - ") +
                      QString::fromStdString(ex.what()));
        out = FrameDims{};
    }
    return out;
}

}  // namespace vx::geometry
