/*
 * Draws machining steps from Report1 rows into a recording target and compares the recorded
 * primitives with expected shapes in millimetres. The fixture adds a frame and two beams to the
 * work database it inherits; row() stores the input, draw() empties the target and runs the
 * drawing, and shapes() turns the recording back into millimetres. Switches reach the drawing
 * through the inherited status table and complaints come back through logged, which draw() leaves
 * as it is. One test walks a table of positions; the other mixes good and bad lines, then switches
 * kinds of element off.
 */
#include "operations_fixture.h"

#include "drawing/draw_target.h"
#include "drawing/drawing_state.h"
#include "drawing/renderer.h"
#include "geometry/geometry_context.h"
#include "production/operations/operations_drawing.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::production;
using Prim = vx::drawing::RecordingTarget::Primitive;

namespace opdraw {

// Red sits in the lowest byte of a colour number: 255 is full red, 255 * 256 = 65280 full green
// and 255 * 65536 = 16711680 full blue.
constexpr int32_t kGreen = 65280, kBlue = 16711680, kRed = 255;

// A frame (2) of 1000 x 800, a vertical beam (8) and a horizontal beam (9).
struct DrawingFixture : test::OperationsFixture {
    geometry::GeometryContext geo;
    drawing::DrawingState state;
    drawing::RecordingTarget target;
    // Takes c from the base and the two members declared above it, so it has to stay below them.
    drawing::Renderer renderer{c, geo, state};

    DrawingFixture()
    {
        // The top of the frame is at y = 800 and the bottom at 0, so y grows upwards. The middle
        // lines of the beams follow from their edges: (480 + 520) / 2 = 500 and (420 + 380) / 2 =
        // 400.
        model::Element& fr = element(2, model::TypFrame, 0);
        fr.Up_X1 = 0, fr.Up_X2 = 1000, fr.Down_X1 = 1000, fr.Down_X2 = 0;
        fr.Left_Y1 = 800, fr.Left_Y2 = 0, fr.Right_Y1 = 0, fr.Right_Y2 = 800;
        model::Element& v = element(8, model::TypBeam, 22);
        v.Up_X1 = 480, v.Up_X2 = 520, v.Left_Y1 = 800, v.Left_Y2 = 0;
        model::Element& h = element(9, model::TypBeam, 21);
        h.Up_X1 = 0, h.Up_X2 = 1000, h.Left_Y1 = 420, h.Left_Y2 = 380;
        renderer.screen = &target;
        // Recorded coordinates are twice the millimetres; shapes() halves them, and a check on a
        // raw primitive has to multiply by 2.
        state.DrawScale = 2;
    }
    // The default s14 matches offer 7 and module 3 of the context; a row with another value
    // belongs to a different module and is not drawn.
    void row(const char* s15, const QString& m1, const QString& m2, const QString& s14 = QStringLiteral("7/3"))
    {
        work->execute(QStringLiteral("INSERT INTO Report1 (s14, s15, m1, M2) VALUES (?, ?, ?, ?)"),
                      {s14, QString::fromLatin1(s15), m1, m2});
    }
    void draw()
    {
        target.items.clear();
        // A failed ASSERT leaves draw() only, so the calling test goes on to its own checks.
        ASSERT_TRUE(DrawModulOperations(ctx, renderer, 2));
    }
    // Discs and lines as (x, y[, x2, y2], colour) in millimetres.
    std::vector<std::vector<double>> shapes() const
    {
        std::vector<std::vector<double>> out;
        for (const Prim& p : target.items) {
            // A hole is recorded as an arc and as a fill. Taking the arc alone gives one entry per
            // hole, and texts are left out as well.
            if (p.kind == Prim::Arc)
                out.push_back({p.x1 / 2, p.y1 / 2, double(p.colour)});
            else if (p.kind == Prim::Line)
                out.push_back({p.x1 / 2, p.y1 / 2, p.x2 / 2, p.y2 / 2, double(p.colour)});
        }
        return out;
    }
};

using Shapes = std::vector<std::vector<double>>;

// Without FrameDirection, positions run clockwise: up the left side, right along the top, down the
// right side (800 - 100 = 700) and left along the bottom (1000 - 100 = 900). FrameDirection turns
// this round, so 100 on the left becomes 700. A fifth field of 40 gives a line of that length
// centred on the position, 250 becoming 230 to 270. OL, OR, OU and OD choose an edge; without one
// the hole sits at half of W, 68 / 2 = 34.
TEST(DrawModulOperations, PositionsBySideFaceAndDirection)
{
    struct Case {
        const char* s15;
        const char* m1;
        const char* line;
        const char* direction;  // set to 1, or none
        Shapes shapes;
    };
    const Case cases[] = {
        {"7/3/2/1", "framePrPos=1\r\nW=68", "1;12;3;100;0;0;OL", "", {{0, 100, kBlue}}},
        {"7/3/2/1", "framePrPos=1\r\nW=68", "1;12;3;100;0;0;OL", "FrameDirection", {{0, 700, kBlue}}},
        {"7/3/2/1", "framePrPos=1\r\nW=68", "1;12;3;100;0;0;OR", "", {{68, 100, kBlue}}},
        {"7/3/2/1", "framePrPos=1\r\nW=68", "1;12;3;100;0;0", "", {{34, 100, kBlue}}},
        {"7/3/2/3", "framePrPos=3\r\nW=68", "1;7;1;250;40;0;OD", "FrameDirection", {{730, 800, 770, 800, kGreen}}},
        {"7/3/2/3", "framePrPos=3\r\nW=68", "1;7;1;250;40;0;OU", "", {{230, 732, 270, 732, kGreen}}},
        {"7/3/2/5", "framePrPos=5\r\nW=60", "1;16;1;100;0;0", "", {{970, 700, kRed}}},
        {"7/3/2/7", "framePrPos=7\r\nW=60", "1;15;1;100;0;0;OU", "", {{900, 0, kRed}}},
        {"7/3/2/7", "framePrPos=7\r\nW=60", "1;15;1;100;0;0;OU", "FrameDirection", {{100, 0, kRed}}},
        {"7/3/8/0", "SubTyp=22", "1;1;1;100;0;0;OR", "", {{520, 100, 0}}},
        {"7/3/8/0", "SubTyp=22", "1;1;1;-100;0;0", "VerticalBeamDirection", {{500, 900, 0}}},
        {"7/3/9/0", "SubTyp=21", "1;7;1;500;0;0", "", {{500, 380, kGreen}}},       // list 2: upper edge
        {"7/3/9/0", "SubTyp=21", "1;5;1;-500;0;0", "HorizontalBeamDirection", {{500, 420, kGreen}}},  // list 1
        {"7/3/9/0", "SubTyp=21", "1;4;1;100;0;0", "", {{100, 400, 0}}},
        {"7/3/2/2", "framePrPos=2", "1;4;1;100;0;0", "", {}},               // corner piece
        {"7/3/9/0", "SubTyp=27", "1;4;1;100;0;0", "", {}},
    };
    DrawingFixture f;
    // Tool 5;1 is in the first list and 7;1 in the second, which moves their holes to the beam
    // edges at 420 and 380; 4;1 is in neither and stays on the middle line at 400.
    f.settingsFile("5;1|6;1\r\n7;1|8;1\r\n1\r\n1\r\n1\r\n");  // the file's directions are not read
    for (const Case& k : cases) {
        // Rows and switches are emptied for each case, so one row and at most one direction are in
        // force.
        f.work->execute(QStringLiteral("DELETE FROM Report1"));
        f.status.clear();
        if (*k.direction)
            f.status.insert(QString::fromLatin1(k.direction), 1);
        f.row(k.s15, QString::fromUtf8(k.m1), QString::fromUtf8(k.line) + QStringLiteral("\r\n"));
        f.draw();
        EXPECT_EQ(f.shapes(), k.shapes) << k.s15 << " " << k.line << " " << k.direction;
        EXPECT_TRUE(f.logged.isEmpty());
    }
}

TEST(DrawModulOperations, ColoursSwitchesTextsAndBadLines)
{
    DrawingFixture f;
    // Five fields are enough, so the line at 300 is drawn although it lacks the sixth. The blank
    // line and the one with an empty position give neither a shape nor a log entry.
    f.row("7/3/2/1", QStringLiteral("framePrPos=1\r\nW=60"),
          QStringLiteral("1;7;1;100;0;0\r\n1;21;1;200;0;0\r\n1;7;1;abc;0;0\r\n1;7;1;300;0\r\n1;7;1;400\r\n\r\n1;3;1;;0;0\r\n"));
    f.row("7/3/9/0", QStringLiteral("SubTyp=21"), QStringLiteral("1;30;1;100;0;0\r\n"));
    f.row("7/3", QStringLiteral("framePrPos=1"), QStringLiteral("1;1;1;1;0;0\r\n"));
    f.row("7/3/2/1", QStringLiteral("framePrPos=1"), QStringLiteral("1;1;1;1;0;0\r\n"), QStringLiteral("7/4"));
    f.status.insert(QStringLiteral("showToolN"), 1);
    f.draw();
    // The unknown tool keeps green (the last one read); the fifth field missing
    // and the number that is none are logged and skipped.
    EXPECT_EQ(f.shapes(), (Shapes{{30, 100, kGreen}, {30, 200, kGreen}, {30, 300, kGreen}, {100, 400, kGreen}}));
    ASSERT_EQ(f.logged.size(), 3) << f.logged.join(u'\n').toStdString();
    EXPECT_EQ(f.logged[0], QStringLiteral("Error DrawModulOperations: 7/3/2/1 - 1;7;1;abc;0;0 - the position is no number"));
    EXPECT_EQ(f.logged[1], QStringLiteral("Error DrawModulOperations: 7/3/2/1 - 1;7;1;400 - fewer than five fields"));
    EXPECT_EQ(f.logged[2], QStringLiteral("Error DrawModulOperations: 7/3 -  - the key names no element"));
    const auto texts = f.target.of(Prim::Text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, QStringLiteral("7;1"));
    // The text starts 11 mm right of the hole's centre, 1 mm outside its radius of 10, and is
    // doubled by the draw scale.
    EXPECT_EQ(texts[0].x1, (30 + 11) * 2);
    EXPECT_EQ(texts[3].text, QStringLiteral("30;1"));
    // Holes are filled discs of radius 10.
    const auto fills = f.target.of(Prim::Fill);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].colour, kGreen);

    // Frames switched off: the beam still draws, in the colour the frame's
    // lines left, read though not drawn.
    f.status.insert(QStringLiteral("DrawOPFr"), 0);
    f.status.insert(QStringLiteral("showToolN"), 0);
    f.logged.clear();
    f.draw();
    EXPECT_EQ(f.shapes(), (Shapes{{100, 400, kGreen}}));
    EXPECT_TRUE(f.target.of(Prim::Text).empty());
    f.status.insert(QStringLiteral("DrawOPHB"), 0);
    f.draw();
    EXPECT_TRUE(f.shapes().empty());
}

}  // namespace opdraw
