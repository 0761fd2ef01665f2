/*
 * Turns the stored operation lines of one module into marks over its picture. Report1 rows are
 * walked in rowid order; the row key gives the element, the profile position gives the side, and
 * the distance in the line becomes a point on that side. The current colour is state carried from
 * line to line, so order matters. Bad rows and lines are passed over, and an exception ends the
 * pass with false.
 */
#include "production/operations/operations_drawing.h"

#include "common/val_num.h"
#include "drawing/draw_target.h"
#include "drawing/drawing_state.h"
#include "drawing/renderer.h"
#include "model/model_log.h"
#include "model/working_table.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "production/operations/centre_settings.h"
#include "production/operations/operation_lines.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace vx::production {

namespace {

constexpr double kDiscRadius = 10;
// One more than the disc radius, so a tool label starts just clear of the disc it belongs to.
constexpr double kTextOffset = 11;

void drawingError(model::EngineLog& log, const QString& key, const QString& line, const QString& why)
{
    log.error(QStringLiteral("Error DrawModulOperations: ") + key + QStringLiteral(" - ") + line +
              QStringLiteral(" - ") + why);
}

// Without a settings callback the default decides. With one, a value counts as on when it reads as
// exactly 1, so 2 or -1 is off.
bool switchOn(const OperationsContext& ctx, const char* key, int def)
{
    if (!ctx.statusSetting)
        return def == 1;
    return common::ValNum(ctx.statusSetting(QString::fromLatin1(key), def)) == 1;
}

}  // namespace

// Red sits in the lowest byte, so 255 * 256 is pure green and 255 * 65536 pure blue. Tool 12 gives
// blue, tool 21 no colour.
std::optional<int32_t> toolColour(int32_t t)
{
    if (t >= 0 && t <= 4)
        return 0;
    if (t >= 5 && t <= 10)
        return 255 * 256;
    if (t >= 11 && t <= 14)
        return 255 * 65536;
    if (t >= 15 && t <= 20)
        return 255;
    return std::nullopt;
}

bool DrawModulOperations(const OperationsContext& ctx, drawing::Renderer& renderer, double drawScale)
{
    // The log is dereferenced before the other checks, so ctx.log must be set. A missing
    // construction or database counts as nothing to draw, not as a failure.
    model::EngineLog& log = *ctx.log;
    if (!ctx.construction || !ctx.workDb)
        return true;
    const model::Construction& c = *ctx.construction;
    const CentreSettings settings = readCentreSettings(ctx.utilFolder);
    const QString list1 = settings.line(MullionLeftDown);
    const QString list2 = settings.line(MullionRightUp);
    const bool frameSecond = switchOn(ctx, "FrameDirection", 0);
    const bool hBeamSecond = switchOn(ctx, "HorizontalBeamDirection", 0);
    const bool vBeamSecond = switchOn(ctx, "VerticalBeamDirection", 0);
    const bool drawFrames = switchOn(ctx, "DrawOPFr", 1);
    const bool drawHBeams = switchOn(ctx, "DrawOPHB", 1);
    const bool drawVBeams = switchOn(ctx, "DrawOPVB", 1);
    const bool showTools = switchOn(ctx, "showToolN", 0);
    const QString moduleKey = QString::number(ctx.CurOfferId) + u'/' + QString::number(ctx.CurModulId);
    drawing::DrawTarget* screen = renderer.screen;
    // 15 twips a pixel is 1440 twips an inch at 96 dpi, used when there is no screen to ask.
    const double tpp = screen ? screen->twipsPerPixel() : 15;
    const drawing::PixelMapping mapping{drawScale, tpp, tpp};

    // Declared outside the row loop: a tool outside 0 to 20 takes the colour of the last line with
    // a known tool, even one from an earlier row.
    int32_t colour = 0;
    try {
        auto rs = ctx.workDb->openRecordset(
            QStringLiteral("SELECT s15, m1, M2 FROM Report1 WHERE s14 = ? ORDER BY rowid"),
            db::RecordsetType::Snapshot, {moduleKey});
        for (; !rs->eof(); rs->moveNext()) {
            const QString s15 = rs->value(0).toString();
            const QString m2 = rs->value(2).toString();
            if (m2.trimmed().isEmpty())
                continue;
            const Profile_Position p = GetProfilePosition(rs->value(1).toString());
            // The third part of the key is the element number: "12/3/7" finds element 7. A shorter
            // key is logged; a number the construction does not hold is skipped silently.
            const QStringList keyParts = s15.split(u'/');
            if (keyParts.size() < 3) {
                drawingError(log, s15, QString(), QStringLiteral("the key names no element"));
                continue;
            }
            const model::Element* e = c.find(int32_t(common::ValNum(keyParts[2])));
            if (!e)
                continue;
            const bool hBeam = isHorizontalBeam(p.SubTyp);
            const bool vBeam = isVerticalBeam(p.SubTyp);
            const bool frame = p.SubTyp >= 0 && p.SubTyp <= 9;
            for (const QString& line : operationLines(m2)) {
                if (line.trimmed().isEmpty())
                    continue;
                const QStringList f = line.split(u';');
                if (f.size() < 4 || f[3].trimmed().isEmpty())
                    continue;
                // Clamping first keeps the value inside int32_t: 5e9 becomes 1e9, which has no
                // colour.
                const int32_t tool = vb::CLng(std::clamp(common::ValNum(f[1]), -1e9, 1e9));
                // The colour is taken before the draw switches are tested, so lines of a kind that
                // is switched off still set the colour for later lines.
                if (const auto tc = toolColour(tool))
                    colour = *tc;
                if (!((hBeam && drawHBeams) || (vBeam && drawVBeams) || (frame && drawFrames)))
                    continue;
                if (frame && p.framePrPos != 1 && p.framePrPos != 3 && p.framePrPos != 5 && p.framePrPos != 7)
                    continue;
                // The fifth field is the length, which decides between disc and line below.
                if (f.size() < 5) {
                    drawingError(log, s15, line, QStringLiteral("fewer than five fields"));
                    continue;
                }
                const std::optional<double> number = operationPosition(f[3]);
                if (!number) {
                    drawingError(log, s15, line, QStringLiteral("the position is no number"));
                    continue;
                }
                // Horizontal beams drop the sign: -250 is drawn 250 from the chosen end.
                const double P = hBeam ? std::fabs(*number) : *number;
                // Only a line of exactly seven fields names a face; the others fall to the middle
                // of the profile.
                const QString face = f.size() == 7 ? f[6] : QString();
                double X = 0, Y = 0;
                bool alongX = false;
                if (hBeam) {
                    const double height = std::fabs(e->Left_Y1 - e->Left_Y2);
                    const QString pair = f[1] + u';' + f[2];
                    // Which mullion list holds the tool pair decides the place across the beam.
                    // With height 80 the second list gives 0, the first 80 and neither 40; a pair
                    // in both lists gives 0.
                    const double d = listHoldsPair(list2, pair) ? 0 : listHoldsPair(list1, pair) ? height : height / 2;
                    Y = e->Left_Y2 + d;
                    X = hBeamSecond ? e->Up_X2 - P : e->Up_X1 + P;
                    alongX = true;
                } else if (vBeam) {
                    const double width = std::fabs(e->Up_X1 - e->Up_X2);
                    const double d = face == QStringLiteral("OL") ? 0 : face == QStringLiteral("OR") ? width : width / 2;
                    X = e->Up_X1 + d;
                    Y = vBeamSecond ? e->Left_Y1 - P : e->Left_Y2 + P;
                } else {
                    const double W = p.W;
                    // Offset across the frame profile: with W = 60 the zero face gives 0, the full
                    // face 60 and no or another face 30.
                    auto offset = [&](const char* zero, const char* full) {
                        return face == QLatin1String(zero) ? 0 : face == QLatin1String(full) ? W : W / 2;
                    };
                    // Sides 1 and 5 run along Y, 3 and 7 along X. The signs make P run round the
                    // frame in one sense; frameSecond starts at the other end of each side and
                    // reverses the sign. The default case is side 7, as the test above lets
                    // through no other value.
                    switch (int(p.framePrPos)) {
                    case 1:
                        X = e->Up_X1 + offset("OL", "OR");
                        Y = frameSecond ? e->Left_Y1 - P : e->Left_Y2 + P;
                        break;
                    case 3:
                        Y = e->Left_Y1 - offset("OD", "OU");
                        X = frameSecond ? e->Down_X1 - P : e->Down_X2 + P;
                        alongX = true;
                        break;
                    case 5:
                        X = e->Down_X1 - offset("OR", "OL");
                        Y = frameSecond ? e->Right_Y1 + P : e->Right_Y2 - P;
                        break;
                    default:
                        Y = e->Right_Y1 + offset("OU", "OD");
                        X = frameSecond ? e->Up_X1 + P : e->Up_X2 - P;
                        alongX = true;
                        break;
                    }
                }
                // Length 0 is a hole. Any other length is centred on the point: X = 500 and L = 40
                // along X give a line from 480 to 520, with the label at its start.
                const double L = common::ValNum(f[4]);
                double textX = X + kTextOffset, textY = Y;
                if (L == 0) {
                    renderer.My_Circle(X, Y, kDiscRadius, colour, drawing::ModeScreen);
                    // The fill goes straight to the screen, so without one only the outline call
                    // is made.
                    if (screen) {
                        drawing::Figure disc(mapping);
                        disc.arcAngle(vb::CLng(X), vb::CLng(Y), vb::CLng(kDiscRadius), 0.0f, 6.2831853f);
                        screen->fill(disc, colour, drawing::SolidFill);
                    }
                } else {
                    const double x1 = alongX ? X - L / 2 : X, y1 = alongX ? Y : Y - L / 2;
                    const double x2 = alongX ? X + L / 2 : X, y2 = alongX ? Y : Y + L / 2;
                    renderer.My_Line_Scaled(x1, y1, x2, y2, colour, drawing::ModeScreen);
                    textX = x1 + kTextOffset;
                    textY = y1;
                }
                if (showTools)
                    renderer.My_Print(textX, textY, f[1] + u';' + f[2], drawing::ModeScreen);
            }
        }
    } catch (const std::exception& e) {
        // Marks drawn before the exception stay; the remaining rows are not drawn.
        log.error(QStringLiteral("Error DrawModulOperations:  - ") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

}  // namespace vx::production
