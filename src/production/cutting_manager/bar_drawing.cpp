/*
 * Turns one bar entry into a scale drawing and label texts, and maps a position on the bar back to
 * a piece number. DrawRoth splits the entry with splitBarEntry, sizes both pictures to the stick
 * length and walks the pieces from left to right, marking one in red. It leaves the raw piece text
 * in state.CurPieces, in the form that pieceAt takes to find a piece. The two walks measure
 * differently: the drawing puts a gap between pieces, the search does not.
 */
#include "production/cutting_manager/bar_drawing.h"

#include "common/val_num.h"
#include "drawing/draw_target.h"
#include "production/cutting_manager/cut_plan.h"
#include "platform/vb/vb_number.h"

namespace vx::production {

namespace {

// Units of picture1: kGap separates neighbouring pieces, kTop and kBottom are the heights of the
// two long edges, and kSlant is the sideways run of an angled end, the same for 30 as for 45
// degrees.
constexpr double kGap = 5;
constexpr double kTop = 15;
constexpr double kBottom = 200;
constexpr double kSlant = 200;

QString number(double v) { return QString::number(v, 'g', 15); }

}  // namespace

bool DrawRoth(const BarDrawInput& in, int pieceIx, vx::drawing::DrawTarget& picture1,
              vx::drawing::DrawTarget& picture2, BarDrawState& state)
{
    QString e = in.entry;
    // Works on a copy, so in.entry keeps its spacing; blanks that remain are removed by
    // splitBarEntry and trimmed in pieceAt.
    e.replace(QLatin1String("; "), QLatin1String(";"));
    if (e.trimmed().isEmpty() || !e.contains(QLatin1String("Pieces=")))
        return false;
    const BarEntry bar = splitBarEntry(e);
    picture1.clear();
    picture2.clear();
    state.CurPieces = e.mid(e.indexOf(QLatin1String("Pieces=")) + 7);
    state.label2 = QStringLiteral("N:") + bar.field(0);
    state.CurBarNo = bar.barNo();
    const double width = vx::common::ValNum(QVariant(bar.field(1)));
    state.widthTwips = width;
    picture1.setSize(width, picture1.size().height());
    picture2.setSize(width, picture2.size().height());
    const double restD = vx::vb::Round(vx::common::ValNum(QVariant(bar.field(2))));
    // The bound keeps the conversion to int32_t defined; a larger value or a NaN fails the
    // comparison and gives 0.
    const int32_t rest = std::abs(restD) < 2e9 ? int32_t(restD) : 0;
    const int pairing = bar.pairing();
    state.label1 = in.profile.left(20);
    if (pairing == 2) {
        state.label1 += QStringLiteral(" = 2 x ") + number(width) + QStringLiteral(" mm");
        state.label4 = in.restText + QStringLiteral("2 x ") + QString::number(rest) + QStringLiteral(" mm");
    } else {
        state.label1 += QStringLiteral(" = ") + number(width) + QStringLiteral(" mm");
        state.label4 = in.restText + QString::number(rest) + QStringLiteral(" mm");
    }
    // The extra "w" in the measured text leaves a margin at the right edge. A rest of 300 or less
    // gets no number in the drawing and shows only in label4.
    if (rest > 300) {
        const double w = picture1.textSize(QStringLiteral("w") + QString::number(rest)).width();
        picture1.text(width - w, 0, QString::number(rest), vx::drawing::kBlack);
    }
    if (pieceIx == 0)
        pieceIx = 1;
    state.CurPieceIx = pieceIx;

    // DrawPieces
    double x = 0;
    int i = 1;
    for (const QString& text : bar.pieceTexts) {
        const auto p = vx::common::parsePieceText(text, QString(), pairing, in.pieceOptions).piece;
        const bool marked = i == pieceIx;
        picture1.setLineWidth(marked ? 3 : 2);
        const vx::drawing::Rgb colour = marked ? vx::drawing::kRed : vx::drawing::kBlack;
        if (i > 1)
            x += kGap;
        // Only angles from 1 to 45 slant an end. With A1 = 45 the left edge runs from (x, 200) to
        // (x + 200, 15); with 90 it stands upright.
        const double c = p.A1 >= 1 && p.A1 <= 45 ? kSlant : 0;
        const double ee = p.A2 >= 1 && p.A2 <= 45 ? kSlant : 0;
        const double len = p.PrLen;
        picture1.line(x, kBottom, x + c, kTop, colour);
        picture1.line(x + c, kTop, x + len - ee, kTop, colour);
        picture1.line(x + len - 5, kBottom, x + len - ee - 5, kTop, colour);
        picture1.line(x, kBottom, x + len, kBottom, colour);
        const QString lenText = QString::number(p.PrLen);
        picture2.text(x + len / 2 - picture2.textSize(lenText).width() / 2, 0, lenText, vx::drawing::kBlack);
        if (marked) {
            picture2.text(x, 450, QString::number(p.A1), vx::drawing::kBlack);
            // The second angle starts where the top edge ends on short or slanted pieces; on a
            // long straight piece it is moved left by its own width plus a "j", so that it stays
            // inside the piece.
            const double ax = (p.PrLen <= 500 || ee != 0)
                                  ? x + len - ee
                                  : x + len - picture2.textSize(QStringLiteral("j") + QString::number(p.A2)).width();
            picture2.text(ax, 450, QString::number(p.A2), vx::drawing::kBlack);
            state.text3 = p.Lable + u'/' + QString::number(p.Car) + u'/' + QString::number(p.Cell);
        }
        ++i;
        // Together with the gap added above, pieces of 1000 and 500 start at 0 and 1005, while
        // pieceAt counts the second one from 1000.
        x += len;
    }
    picture1.flush();
    picture2.flush();
    return true;
}

int pieceAt(const QString& curPieces, double x)
{
    double a = 0;
    int k = 0;
    for (const QString& s : curPieces.split(u';')) {
        if (s.isEmpty() || !s.contains(QLatin1String("mm/")))
            continue;
        const double len = vx::common::ValNum(QVariant(s.left(s.indexOf(QLatin1String("mm/"))).trimmed()));
        ++k;
        // Each range excludes its start and includes its end: with pieces of 1000 and 500, x =
        // 1000 gives 1, x = 1001 gives 2, and both x = 0 and x = 1501 give 0.
        if (x > a && a + len >= x)
            return k;
        a += vx::vb::Round(len);
    }
    return 0;
}

}  // namespace vx::production
