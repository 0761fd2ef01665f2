// Frame, wing, cell and beam drawers on a recording surface.

#include "drawing_fixtures.h"

#include <numbers>

using namespace vx::test;
using namespace vx::drawing;
using vx::model::Element;

namespace {

// The corner rows hold their angles in radians, while recorded figure steps hold degrees, so kPi /
// 2 in a row comes back as 90 in a step.
constexpr double kPi = std::numbers::pi;

// Visu_Frame takes the sides in the order left, right, top, bottom and gives four segments for
// each: outer edge, inner edge and the two joints at its ends. That makes 16 lines, and since two
// sides meet at a corner, each of the four joints turns up twice. The vector comparison also fixes
// the order of the lines and the direction in which each one runs.
TEST(FrameOutline, PlainMitredFrameDrawsEightSidesAndEachJointTwice)
{
    DrawFixture f;
    f.frame(2, vx::model::SubFrame);
    f.r.Visu_Frame(2, 3, kBlack, ModeScreen);
    const std::vector<Seg> expected = {
        // left: outer, inner, joint at the lower end, joint at the upper end
        {0, 800, 0, 0}, {60, 740, 60, 60}, {0, 800, 60, 740}, {0, 0, 60, 60},
        // right
        {1000, 0, 1000, 800}, {940, 60, 940, 740}, {1000, 0, 940, 60}, {1000, 800, 940, 740},
        // top
        {0, 0, 1000, 0}, {60, 60, 940, 60}, {0, 0, 60, 60}, {1000, 0, 940, 60},
        // bottom
        {1000, 800, 0, 800}, {940, 740, 60, 740}, {1000, 800, 940, 740}, {0, 800, 60, 740},
    };
    EXPECT_EQ(lines(f.screen), expected);
    EXPECT_EQ(f.screen.lineWidth(), 3);
    EXPECT_TRUE(f.errors().isEmpty());
}

// A joint runs from the outer contour to the inner corner at (60, 60), and corner_typ decides
// where it starts. Type 0 starts at (0, 0) and gives the diagonal. Type 1 starts at (0, 60), so
// the joint lies flat under the top profile. Type 2 starts at (60, 0), so it stands upright beside
// the left profile.
TEST(FrameOutline, JointAtTheUpLeftCornerFollowsItsCornerType)
{
    struct Case {
        int16_t cornerTyp;
        std::optional<Seg> joint;  // drawn by both the left and the top side
    };
    const Case cases[] = {
        {0, Seg{0, 0, 60, 60}},   // mitre
        {1, Seg{0, 60, 60, 60}},  // the horizontal profile runs through
        {2, Seg{60, 0, 60, 60}},  // the vertical profile runs through
        {3, std::nullopt},        // no joint
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cornerTyp);
        DrawFixture f;
        f.frame(2, vx::model::SubFrame);
        // The type is set on the outer row alone, and that is enough to change the joint for both
        // sides that meet there.
        f.c.at(2).corner[vx::model::UpLeft].corner_typ = k.cornerTyp;
        f.r.Visu_Frame(2, 1, kBlack, ModeScreen);
        const std::vector<Seg> got = lines(f.screen);
        if (!k.joint) {
            // Both copies of the joint fall away, so 16 lines become 14 and the fixed indexes used
            // below would no longer fit; hence the continue.
            EXPECT_EQ(got.size(), 14u);
            continue;
        }
        ASSERT_EQ(got.size(), 16u);
        EXPECT_EQ(got[3], *k.joint);   // the left side's upper end
        EXPECT_EQ(got[10], *k.joint);  // the top side's left end
    }
}

// The outer command decides what the corner is, and the inner piece is added only when its command
// is the same. Outer 1 with inner 2 therefore gives one cut line and no arc, and outer 2 with
// inner 1 gives one arc and no line. Commands 0 and 3 on the outer row draw nothing here.
TEST(FrameOutline, CutAndArcCornersByTheCommandsOfBothContours)
{
    struct Case {
        int16_t outer, inner;
        size_t cornerLines, cornerArcs;
    };
    const Case cases[] = {
        {1, 1, 4, 0},  // both cut: outer, inner, two joints
        {1, 2, 1, 0},  // outer cut alone
        {2, 2, 0, 2},  // both arcs, no joints
        {2, 1, 0, 1},  // outer arc alone
        {0, 1, 0, 0},
        {3, 3, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.outer << "/" << k.inner);
        DrawFixture f;
        // The centre comes from the module's corner, not from the element rows. With rx 300 and ry
        // 250 unequal, a swap of the two axes would show in the arc checks below.
        f.ctx.module.corners[vx::model::UpLeft].rx = 300;
        f.ctx.module.corners[vx::model::UpLeft].ry = 250;
        f.frame(2, vx::model::SubFrame);
        auto& o = f.c.at(2).corner[vx::model::UpLeft];
        auto& i = f.c.at(3).corner[vx::model::UpLeft];
        // The row gives command, radius 300, the cut from (0, 300) to (300, 0), and then the
        // angles alpha1 = pi and alpha2 = pi / 2. The inner row has radius 240 and a cut from (60,
        // 340) to (340, 60). Cuts use the end points, arcs use the radius and the angles.
        o = {0, {}, k.outer, 0, 0, 300, 0, 0, 300, 300, 0, kPi, kPi / 2};
        i = {0, {}, k.inner, 0, 0, 240, 0, 60, 340, 340, 60, kPi, kPi / 2};
        // Every side is off, so only the corner draws.
        for (int32_t id : {2, 3}) {
            Element& e = f.c.at(id);
            e.Up_command = e.Down_command = e.Left_command = e.Right_command = 0;
        }
        f.r.Visu_Frame(2, 1, kBlack, ModeScreen);
        const std::vector<Seg> got = lines(f.screen);
        EXPECT_EQ(got.size(), k.cornerLines);
        const auto arcs = f.screen.of(Prim::Arc);
        ASSERT_EQ(arcs.size(), k.cornerArcs);
        // Only the row with both corners cut has four lines: the outer cut, the inner cut, then
        // the joints between their first ends and between their second ends.
        if (k.cornerLines == 4) {
            EXPECT_EQ(got[0], (Seg{0, 300, 300, 0}));
            EXPECT_EQ(got[1], (Seg{60, 340, 340, 60}));
            EXPECT_EQ(got[2], (Seg{0, 300, 60, 340}));
            EXPECT_EQ(got[3], (Seg{300, 0, 340, 60}));
        }
        if (!arcs.empty()) {
            // Around the module corner's centre, with each contour's radius.
            EXPECT_EQ(arcs[0].x1, 300);
            EXPECT_EQ(arcs[0].y1, 250);
            // For a recorded arc x1 and y1 hold the centre and x2 holds the radius.
            EXPECT_EQ(arcs[0].x2, 300);
            EXPECT_DOUBLE_EQ(arcs[0].start, kPi);
            EXPECT_DOUBLE_EQ(arcs[0].end, kPi / 2);
        }
        if (arcs.size() == 2) {
            EXPECT_EQ(arcs[1].x2, 240);
        }
    }
}

// Only row 2 exists here, without its inner cell 3. The outer line of the left side is already
// drawn when the inner row is first needed, so one line stays on the screen. This differs from a
// Null coordinate, which stops the frame before its first line.
TEST(FrameOutline, MissingInnerCellStopsAfterTheFirstOuterPieceWithOneMessage)
{
    DrawFixture f;
    f.c.put(boxRow(2, vx::model::TypFrame, vx::model::SubFrame, 0, 0, 1000, 800));
    f.r.Visu_Frame(2, 1, kBlack, ModeScreen);
    EXPECT_EQ(lines(f.screen), (std::vector<Seg>{{0, 800, 0, 0}}));
    ASSERT_EQ(f.errors().size(), 1);
    EXPECT_TRUE(f.errors().first().startsWith(QStringLiteral("Error Visu_Frame:  - ")));
}

// Four runs, of which only the wing drawn on the screen calls the hooks. The opening hook notes
// how many items the screen holds at that moment, and 16 proves that the whole outline came first.
// In an export the same 16 segments go to the writer instead, and neither hook is called.
TEST(FrameOutline, WingsGetOpeningAndHandleAfterTheOutlineButNotInAnExport)
{
    for (bool exporting : {false, true}) {
        for (int16_t subtyp : {vx::model::SubFrame, vx::model::SubWingSingle}) {
            SCOPED_TRACE(testing::Message() << exporting << " " << subtyp);
            DrawFixture f;
            f.frame(2, subtyp);
            // The renderer gets a plain pointer to this local writer, so the writer has to stay
            // alive until Visu_Frame has returned.
            DxfWriter dxf;
            if (exporting)
                f.r.dxf = &dxf;
            QStringList calls;
            f.r.hooks.Visu_Opening = [&](int32_t id, int, Rgb, int, double) {
                calls << QStringLiteral("opening %1 after %2 lines").arg(id).arg(f.screen.items.size());
            };
            f.r.hooks.Visu_Handle = [&](int32_t id, int, Rgb, int, double) {
                calls << QStringLiteral("handle %1").arg(id);
            };
            f.r.Visu_Frame(2, 1, kBlack, ModeScreen);
            const bool drawn = subtyp != vx::model::SubFrame && !exporting;
            EXPECT_EQ(calls, drawn ? QStringList({QStringLiteral("opening 2 after 16 lines"),
                                                   QStringLiteral("handle 2")})
                                   : QStringList());
            EXPECT_EQ(dxf.entityCount(), exporting ? 16 : 0);
        }
    }
}

// Five items are one fill and the four outer edges; the inner contour and the joints are left out.
// The two parts follow different orders: the fill runs top, right, bottom, left and returns to (0,
// 0), whereas the lines keep the order left, right, top, bottom. A wing drawn this way gets no
// opening.
TEST(FrameHatch, HatchesTheOuterContourThenDrawsItAlone)
{
    DrawFixture f;
    f.frame(2, vx::model::SubWingSingle);
    bool opening = false;
    f.r.hooks.Visu_Opening = [&](int32_t, int, Rgb, int, double) { opening = true; };
    f.r.Visu_Frame_Hatch(2, 1, kRed, ModeScreen);
    ASSERT_EQ(f.screen.items.size(), 5u);
    const Prim& fill = f.screen.items[0];
    EXPECT_EQ(fill.kind, Prim::Fill);
    EXPECT_EQ(fill.hatch, HatchDiagCross);
    EXPECT_EQ(fill.colour, kRed);
    // Top, right, bottom, left: the path starts at the top side's left end.
    ASSERT_EQ(fill.figure.size(), 5u);
    EXPECT_EQ(fill.figure[0].kind, Figure::Step::Move);
    EXPECT_EQ(fill.figure[0].mm, QPoint(0, 0));
    EXPECT_EQ(fill.figure[1].mm, QPoint(1000, 0));
    EXPECT_EQ(fill.figure[4].mm, QPoint(0, 0));
    EXPECT_EQ(lines(f.screen), (std::vector<Seg>{{0, 800, 0, 0}, {1000, 0, 1000, 800}, {0, 0, 1000, 0}, {1000, 800, 0, 800}}));
    EXPECT_FALSE(opening);
}

// With Up_command 0 there is no top edge to start from, so the first step depends on the up-right
// corner. A cut moves to its first end (700, 0) and goes on to (1000, 300). An arc moves to the
// module corner's centre (700, 300) and then adds the arc step.
TEST(FrameHatch, WithoutTopSideThePathBeginsAtTheUpRightArcsCentreOrCut)
{
    for (int16_t command : {1, 2}) {
        DrawFixture f;
        f.ctx.module.corners[vx::model::UpRight].rx = 700;
        f.ctx.module.corners[vx::model::UpRight].ry = 300;
        f.frame(2, vx::model::SubWingSingle);
        Element& e = f.c.at(2);
        e.Up_command = 0;
        e.corner[vx::model::UpRight] = {0, {}, command, 0, 0, 300, 0, 700, 0, 1000, 300, kPi / 2, 0};
        f.r.Fill_Frame_Hatch(2, 1, kBlack, ModeScreen);
        const auto fills = f.screen.of(Prim::Fill);
        ASSERT_EQ(fills.size(), 1u);
        const auto& steps = fills[0].figure;
        ASSERT_GE(steps.size(), 2u);
        EXPECT_EQ(steps[0].kind, Figure::Step::Move);
        if (command == 1) {
            EXPECT_EQ(steps[0].mm, QPoint(700, 0));
            EXPECT_EQ(steps[1].mm, QPoint(1000, 300));
        } else {
            EXPECT_EQ(steps[0].mm, QPoint(700, 300));
            EXPECT_EQ(steps[1].kind, Figure::Step::Arc);
            EXPECT_EQ(steps[1].r, 300);
            // The arc starts at alpha2 = 0 and sweeps alpha1 - alpha2 = pi / 2, which is 90
            // degrees.
            EXPECT_FLOAT_EQ(steps[1].startDeg, 0);
            EXPECT_FLOAT_EQ(steps[1].sweepDeg, 90);
        }
    }
}

// The fills come in a fixed order: the arc corner first, then left, right, top and bottom, so the
// indexes below depend on there being one arc corner. The colour name is the part after the slash
// in the profile code, and it is looked up in the catalogue. This drawer adds no outline of its
// own.
TEST(FrameColour, SidePiecesInTheirProfilesColoursAndArcCornersAsRingSectors)
{
    DrawFixture f;
    f.catalogue.colours.insert(QStringLiteral("RAL9016"), 255);
    f.ctx.module.corners[vx::model::DownRight].rx = 800;
    f.ctx.module.corners[vx::model::DownRight].ry = 600;
    f.frame(2, vx::model::SubFrame);
    Element& o = f.c.at(2);
    o.Left_prof = QStringLiteral("F60(PVC/RAL9016)");
    o.Right_prof = QStringLiteral("F60");                // no colour part: white
    o.Up_prof = QStringLiteral("F60(PVC/NOSUCH)");       // unknown colour: light grey
    o.Down_prof.clear();
    // Recorded steps hold whole numbers, with halves going to the even neighbour: 10.5 becomes 10
    // and 11.5 becomes 12.
    o.Up_X1 = 10.5;                                      // whole millimetres, halves to even
    o.Up_X2 = 11.5;
    o.corner[vx::model::DownRight] = {0, QStringLiteral("C(PVC/RAL9016)"), 2, 0, 0, 200, 0, 0, 0, 0, 0, 0, -kPi / 2};
    // The inner row supplies its radius 140 only. Its angles of 1 and 1 must not show in the ring,
    // because both arcs take theirs from the outer row.
    f.c.at(3).corner[vx::model::DownRight] = {0, {}, 2, 0, 0, 140, 0, 0, 0, 0, 0, 1, 1};
    f.r.Visu_Frame_Color(2, 1, kBlack, ModeScreen);
    const auto fills = f.screen.of(Prim::Fill);
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_TRUE(lines(f.screen).empty());

    // The sector is one figure with two arcs around the same centre, radius 200 and then 140, each
    // opened by a Move. With alpha1 = 0 and alpha2 = -pi / 2 both start at -90 and sweep 0 - (-90)
    // = 90 degrees.
    const auto& ring = fills[0].figure;
    EXPECT_EQ(fills[0].colour, 255);
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_EQ(ring[0].kind, Figure::Step::Move);
    EXPECT_EQ(ring[0].mm, QPoint(800, 600));
    EXPECT_EQ(ring[1].r, 200);
    EXPECT_EQ(ring[2].kind, Figure::Step::Move);
    EXPECT_EQ(ring[3].r, 140);
    // Both arcs take the element's angles: from alpha2, sweeping alpha1 - alpha2.
    for (int i : {1, 3}) {
        EXPECT_FLOAT_EQ(ring[i].startDeg, -90);
        EXPECT_FLOAT_EQ(ring[i].sweepDeg, 90);
    }

    EXPECT_EQ(fills[1].colour, 255);          // left
    EXPECT_EQ(fills[2].colour, kWhite);       // right
    EXPECT_EQ(fills[3].colour, 15790320);     // top
    EXPECT_EQ(fills[3].figure[0].mm, QPoint(10, 0));
    EXPECT_EQ(fills[3].figure[1].mm, QPoint(12, 0));
    EXPECT_EQ(fills[4].colour, kWhite);       // bottom, empty code
    // A side piece has four corners and a closing step back to the first, hence five steps.
    EXPECT_EQ(fills[1].figure.size(), 5u);
}

// The subtype picks the pair of edges: 21, 23, 24 and 27 use up and down, 22, 25, 26 and 28 use
// left and right, while 20 and 12 draw nothing and report nothing. An edge is drawn only for
// command 1; the rows with 0 and 3 both leave it out.
TEST(BeamOutline, SidesByOrientationAndCommand)
{
    struct Case {
        int16_t subtyp;
        int16_t first, second;  // Up/Down or Left/Right command
        std::vector<Seg> expected;
    };
    const Seg up{100, 400, 900, 400}, down{900, 440, 100, 440};
    const Seg left{480, 700, 480, 100}, right{520, 100, 520, 700};
    const Case cases[] = {
        {21, 1, 1, {up, down}}, {21, 1, 0, {up}}, {21, 3, 1, {down}}, {23, 1, 1, {up, down}},
        {24, 1, 1, {up, down}}, {27, 1, 1, {up, down}}, {22, 1, 1, {left, right}}, {25, 0, 1, {right}},
        {26, 1, 1, {left, right}}, {28, 1, 1, {left, right}}, {20, 1, 1, {}}, {12, 1, 1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.subtyp);
        DrawFixture f;
        Element b;
        b.Id = 5;
        b.Typ = vx::model::TypBeam;
        b.subtyp = k.subtyp;
        // Coordinates for both orientations are filled in, so a beam that took the wrong pair of
        // edges would still draw, but with segments that do not match.
        b.Real_x_up = 480, b.Real_x_down = 520, b.Real_y_up = 400, b.Real_y_down = 440;
        b.Up_X1 = 100, b.Up_X2 = 900, b.Down_X1 = 900, b.Down_X2 = 100;
        b.Left_Y1 = 700, b.Left_Y2 = 100, b.Right_Y1 = 100, b.Right_Y2 = 700;
        // Only the commands of the beam's own orientation are set here, so the expected edges
        // depend on that pair alone.
        const bool horizontal = b.isHorizontalBeam();
        (horizontal ? b.Up_command : b.Left_command) = k.first;
        (horizontal ? b.Down_command : b.Right_command) = k.second;
        f.c.put(b);
        f.r.Visu_beam(5, 2, kBlack, ModeScreen);
        EXPECT_EQ(lines(f.screen), k.expected);
        EXPECT_TRUE(f.errors().isEmpty());
    }
}

TEST(BeamOutline, MissingRowIsOneMessageAndNothingDrawn)
{
    // The colour drawer is the outline followed by the fill: a row that is
    // not there ends it at the outline, with the outline's one message.
    const std::pair<const char*, void (Renderer::*)(int32_t, int, Rgb, int)> drawers[] = {
        {"outline", &Renderer::Visu_beam}, {"colour", &Renderer::Visu_beam_Color}};
    // Each drawer gets a new fixture, so the count of one message cannot include a message left by
    // the other.
    for (const auto& [what, draw] : drawers) {
        SCOPED_TRACE(what);
        DrawFixture f;
        (f.r.*draw)(42, 1, kBlack, ModeScreen);
        EXPECT_TRUE(f.screen.items.empty());
        ASSERT_EQ(f.errors().size(), 1) << f.errors().join(u'|').toStdString();
        EXPECT_TRUE(f.errors().first().startsWith(QStringLiteral("Error Visu_beam:  - ")));
    }
}

TEST(BeamColour, FillsTheFourCornersWhateverTheCommandsAfterTheLines)
{
    DrawFixture f;
    f.catalogue.colours.insert(QStringLiteral("7035"), 12632256);
    Element b;
    b.Id = 5;
    b.Typ = vx::model::TypBeam;
    b.subtyp = 21;
    b.Real_y_up = 12.5, b.Real_y_down = 13.5;
    b.Up_X1 = 100, b.Up_X2 = 900, b.Down_X1 = 900, b.Down_X2 = 100;
    b.Up_command = 1;
    // The part after the slash, 7035, is the key looked up in the catalogue.
    b.Up_prof = QStringLiteral("M80(RAL/7035)");
    f.c.put(b);
    f.r.Visu_beam_Color(5, 1, kBlack, ModeScreen);
    ASSERT_EQ(f.screen.items.size(), 2u);
    EXPECT_EQ(lines(f.screen), (std::vector<Seg>{{100, 12.5, 900, 12.5}}));
    const Prim& fill = f.screen.items[1];
    EXPECT_EQ(fill.colour, 12632256);
    std::vector<QPoint> pts;
    for (const auto& s : fill.figure)
        pts.push_back(s.mm);
    EXPECT_EQ(pts, (std::vector<QPoint>{{100, 12}, {900, 12}, {900, 14}, {100, 14}, {100, 12}}));
}

// A width of 3 is asked for in both calls, but the root cell comes out with 1 and cell 4 with 3.
// The picture grows with the root: 1200 * 5 + 1000 = 7000 wide and 1500 * 5 + 1000 = 8500 high.
TEST(CellOutline, RootCellAlwaysWithWidthOneAndThePictureSizedToTheCell)
{
    DrawFixture f(1200, 1500);
    f.state.DrawScale = 5;
    f.root();
    f.c.put(boxRow(4, vx::model::TypCell, vx::model::SubCellPlain, 0, 0, 600, 700));
    f.picture.setVisible(false);
    f.r.Visu_Cell(1, 3, kBlack, ModeScheme);
    EXPECT_EQ(f.picture.lineWidth(), 1);
    EXPECT_TRUE(f.picture.visible());
    EXPECT_EQ(f.picture.size(), QSizeF(7000, 8500));
    EXPECT_EQ(lines(f.picture).size(), 4u);
    EXPECT_EQ(lines(f.picture)[0], (Seg{0, 7500, 0, 0}));  // left side first, scaled
    f.r.Visu_Cell(4, 3, kBlack, ModeScreen);
    EXPECT_EQ(f.screen.lineWidth(), 3);
}

// The picture is made visible before the row is looked up, so it stays shown but empty when cell 9
// does not exist.
TEST(CellOutline, MissingCellInAPictureModeLeavesThePictureShownAndOneMessage)
{
    DrawFixture f;
    f.picture.setVisible(false);
    f.r.Visu_Cell(9, 1, kBlack, ModePicture);
    EXPECT_TRUE(f.picture.visible());
    EXPECT_TRUE(f.picture.items.empty());
    ASSERT_EQ(f.errors().size(), 1);
    EXPECT_TRUE(f.errors().first().startsWith(QStringLiteral("Error Visu_Cell:  - ")));
}

// The number needs Out_open_flag and a mode other than the offer. The cell's centre (200, 150)
// times the scale 5 is (1000, 750); taking half of the 200 x 200 text from each axis puts its
// upper left corner at (900, 650).
TEST(CellNumbers, CentredWithTheSignBlankAndNotInOfferPictures)
{
    struct Case {
        int mode;
        bool open;
        bool written;
    };
    const Case cases[] = {{ModeScreen, true, true}, {ModeScheme, true, true}, {ModeOffer, true, false},
                          {ModeScreen, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        DrawFixture f;
        f.state.DrawScale = 5;
        Element& cell = f.c.put(boxRow(7, vx::model::TypCell, vx::model::SubCellPlain, 0, 0, 400, 300));
        cell.Out_open_flag = k.open;
        f.r.Visu_Cell_N(7, kRed, k.mode);
        // Modes below 10 draw on the screen and the others on the picture, so the texts are read
        // from the surface that belongs to the mode.
        const auto texts = (k.mode < 10 ? f.screen : f.picture).of(Prim::Text);
        ASSERT_EQ(texts.size(), k.written ? 1u : 0u);
        if (!k.written)
            continue;
        // " 7" measures 200 x 200 here: its box is centred on (1000, 750).
        EXPECT_EQ(texts[0].text, QStringLiteral(" 7"));
        EXPECT_EQ(texts[0].x1, 900);
        EXPECT_EQ(texts[0].y1, 650);
        EXPECT_EQ(texts[0].colour, kRed);
    }
}

// A coordinate that is listed in nullNumbers stops the drawer before its first item, and the one
// message names the row and the field. The hatch and colour drawers report under the name of the
// plain outline drawer, Visu_Frame or Visu_beam.
TEST(NullCoordinates, TheFigureIsSkippedWithTheGeometrysLine)
{
    // A row read with a Null coordinate holds 0 there: drawn, it would be a
    // figure in the wrong place. Frame 2 with its inner cell 3, beam 5.
    struct Case {
        const char* what;
        int32_t nullRow;
        std::function<void(Renderer&)> draw;
        const char* line;
    };
    const Case cases[] = {
        {"frame", 2, [](Renderer& r) { r.Visu_Frame(2, 1, kBlack, ModeScreen); },
         "Error Visu_Frame:  - element 2 has no value in Real_x_up"},
        {"frame by its inner cell", 3, [](Renderer& r) { r.Visu_Frame(2, 1, kBlack, ModeScreen); },
         "Error Visu_Frame:  - element 3 has no value in Real_x_up"},
        {"hatched frame", 2, [](Renderer& r) { r.Visu_Frame_Hatch(2, 1, kBlack, ModeScreen); },
         "Error Visu_Frame:  - element 2 has no value in Real_x_up"},
        {"hatch", 2, [](Renderer& r) { r.Fill_Frame_Hatch(2, 1, kBlack, ModeScreen); },
         "Error Visu_Frame:  - element 2 has no value in Real_x_up"},
        {"frame colours", 3, [](Renderer& r) { r.Visu_Frame_Color(2, 1, kBlack, ModeScreen); },
         "Error Visu_Frame:  - element 3 has no value in Real_x_up"},
        {"beam", 5, [](Renderer& r) { r.Visu_beam(5, 1, kBlack, ModeScreen); },
         "Error Visu_beam:  - element 5 has no value in Real_x_up"},
        {"beam colour", 5, [](Renderer& r) { r.Visu_beam_Color(5, 1, kBlack, ModeScreen); },
         "Error Visu_beam:  - element 5 has no value in Real_x_up"},
        {"cell", 3, [](Renderer& r) { r.Visu_Cell(3, 1, kBlack, ModeScreen); },
         "Error Visu_Cell:  - element 3 has no value in Real_x_up"},
        {"cell number", 3, [](Renderer& r) { r.Visu_Cell_N(3, kBlack, ModeScreen); },
         "Error Visu_Cell_N:  - element 3 has no value in Real_x_up"},
        {"glazing", 3, [](Renderer& r) { r.Visu_Cell_Glazing(3, 1, kBlack, ModeScreen, true); },
         "Error  Visu_Cell_Glazing:  - element 3 has no value in Real_x_up"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DrawFixture f;
        f.frame(2, vx::model::SubWingSingle);
        // No glass pack G1 is in the catalogue, which is no error: the glazing then draws its
        // outline alone, enough for the first call to record something.
        f.c.at(3).Fill = QStringLiteral("G1");
        f.c.at(3).Out_open_flag = true;
        Element b = boxRow(5, vx::model::TypBeam, vx::model::SubBeamH, 100, 400, 900, 440);
        b.Up_command = b.Down_command = 1;
        b.Up_X1 = 100, b.Up_X2 = 900, b.Down_X1 = 900, b.Down_X2 = 100;
        f.c.put(b);
        bool opening = false;
        // The wing's opening comes through a hook and leaves no item on the screen, so it needs
        // its own flag to prove that it was skipped too.
        f.r.hooks.Visu_Opening = [&](int32_t, int, Rgb, int, double) { opening = true; };
        // The same call draws while the row is whole.
        k.draw(f.r);
        EXPECT_FALSE(f.screen.items.empty());
        EXPECT_TRUE(f.errors().isEmpty()) << f.errors().join(u'|').toStdString();
        f.screen.items.clear();
        opening = false;

        // The value 0 alone is a valid place; the name in nullNumbers is what marks it as missing.
        // Both are set, as in a row read with a Null.
        f.c.at(k.nullRow).Real_x_up = 0;
        f.c.at(k.nullRow).nullNumbers = QStringList{QStringLiteral("Real_x_up")};
        k.draw(f.r);
        EXPECT_TRUE(f.screen.items.empty());
        EXPECT_FALSE(opening);
        EXPECT_EQ(f.errors(), QStringList{QString::fromLatin1(k.line)});
    }
}

// A row without its place is left out and the rest is still worked out. Beam 10 keeps its mark at
// 300, beam 11 gets none, and the last mark belongs to root cell 1, which closes the chain.
TEST(NullCoordinates, NoChainMarkAndNoBlindEdgeAtZero)
{
    DrawFixture f(1000, 800);
    f.root();
    for (int32_t id : {10, 11}) {
        Element b = boxRow(id, vx::model::TypBeam, vx::model::SubBeamV, 300 * (id - 9) - 40, 0, 300 * (id - 9) + 40, 800);
        f.c.put(b);
    }
    f.c.at(11).nullNumbers = QStringList{QStringLiteral("Real_x_down")};
    f.state.dimFlags.Draw_Dimensions = 1;
    f.r.Visu_Dim(kBlack, ModeScreen);
    QList<int32_t> marked;
    for (const DimEdge& e : f.state.dimEdges.X)
        marked << e.Id;
    EXPECT_EQ(marked, (QList<int32_t>{10, 1}));
    EXPECT_EQ(f.errors(), QStringList{QStringLiteral("Error Visu_Dim:  - element 11 has no value in Real_x_down")});

    // A blind over two cells, one of them without its place.
    DrawFixture g(1000, 800);
    g.c.put(boxRow(7, vx::model::TypCell, vx::model::SubCellPlain, 100, 100, 500, 700));
    g.c.put(boxRow(9, vx::model::TypCell, vx::model::SubCellPlain, 500, 100, 900, 700));
    g.c.at(7).nullNumbers = QStringList{QStringLiteral("Real_x_up")};
    g.c.at(7).Real_x_up = 0;
    // The extent is that of cell 9 alone. Had cell 7 been counted with its 0, the left edge would
    // be 0 instead of 500.
    EXPECT_EQ(blindExtent(g.c, QStringLiteral("(7)(9)"), g.ctx.log), (std::array<int32_t, 4>{500, 100, 900, 700}));
    EXPECT_EQ(g.errors(), QStringList{QStringLiteral("Error Paint_Blinds:  - element 7 has no value in Real_x_up")});
}

}  // namespace
