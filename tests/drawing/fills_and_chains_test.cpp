// Glazing, blinds, sills, dimension chains and the order of a whole drawing,
// on recording surfaces.

#include "drawing_fixtures.h"

#include "common/val_num.h"
#include "geometry/glass_outline.h"
#include "geometry/recalculation.h"
#include "platform/vb/vb_number.h"
#include "model/modul_corners.h"

using namespace vx::test;
using namespace vx::drawing;
using vx::model::Element;

namespace {

// A module whose root cell is glazed, computed by the geometry.
struct GlazedModule : DrawFixture {
    explicit GlazedModule(const QString& pack, bool arcCorner = false) : DrawFixture(1000, 800)
    {
        // The arc corner is added to the module before the rows are computed, since Calc_From
        // works with ctx and the glazing has to come out with that corner in it.
        if (arcCorner)
            vx::model::Arc_Corner_Add(ctx.module, 200, 200, vx::model::kCornerNumberUpLeft, ctx.log);
        c.newModule(1000, 800, pack);
        // This check sits in a constructor, where the fatal ASSERT form of GoogleTest cannot be
        // used, so a failed computation is reported and the test goes on.
        EXPECT_TRUE(vx::geometry::Calc_From(c, true, ctx));
    }
};

// The glazing of the root cell drawn in red over a pack with these
// settings (none: no such pack): each fill's colour and hatch, in order.
std::vector<std::pair<Rgb, int>> glazingFills(GlazedModule& f, const char* variables)
{
    // With a null pointer nothing is inserted, so the cell refers to a pack the catalogue does not
    // know. An empty string is a different case: the pack is known but has no settings.
    if (variables)
        f.catalogue.glassPacks.insert(QStringLiteral("G1"), QString::fromLatin1(variables));
    // The red passed here is the colour of the outline and of the hatch; the solid fill takes its
    // colour from the pack.
    f.r.Visu_Cell_Glazing(1, 2, kRed, ModeScreen, true);
    std::vector<std::pair<Rgb, int>> got;
    for (const Prim& p : f.screen.of(Prim::Fill))
        got.emplace_back(p.colour, p.hatch);
    return got;
}

// Up to two fills are laid over each other: the solid one in the pack's colour, then the hatch
// chosen by Fill_type in the line colour. For glass the colour 0 means no solid fill, so type 3
// with colour 0 leaves the hatch alone. An unknown pack and a type without a hatch are both
// accepted without a message.
TEST(Glazing, FillSettingsOfTheGlassPack)
{
    struct Case {
        const char* variables;  // nullptr: no such pack
        std::vector<std::pair<Rgb, int>> fills;  // colour and hatch, in order
    };
    const Case cases[] = {
        {"", {{16777181, SolidFill}}},                                   // neither key: pale cyan
        {"Fill_type=4\r\nFill_color=255", {{255, SolidFill}, {kRed, HatchFDiagonal}}},
        {"Fill_type=3\r\nFill_color=0", {{kRed, HatchVertical}}},        // no colour fill, hatch alone
        {"Fill_type=1", {{16777181, SolidFill}}},
        {"Fill_type=7", {{16777181, SolidFill}, {kRed, HatchDiagCross}}},
        {"Fill_type=9", {{16777181, SolidFill}}},                        // no such hatch: colour only
        {nullptr, {}},                                                   // unknown pack: outline only
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.variables ? k.variables : "unknown");
        GlazedModule f(QStringLiteral("G1"));
        EXPECT_EQ(glazingFills(f, k.variables), k.fills);
        // The outline after the fills, in the line colour.
        ASSERT_EQ(lines(f.screen).size(), 4u);
        EXPECT_EQ(f.screen.items.back().kind, Prim::Line);
        EXPECT_EQ(f.screen.items.back().colour, kRed);
        EXPECT_TRUE(f.errors().isEmpty());
    }
}

// A setting that is no whole number stops the look-up with one message; what
// was read before it still fills the glass.
TEST(Glazing, AFillSettingOutOfRangeKeepsWhatWasReadBeforeIt)
{
    struct Case {
        const char* variables;
        std::vector<std::pair<Rgb, int>> fills;
    };
    const Case cases[] = {
        // The type is read first, then the default colour: both stand.
        {"Fill_type=4\r\nFill_color=1e30", {{16777181, SolidFill}, {kRed, HatchFDiagonal}}},
        {"Fill_type=1e30\r\nFill_color=255", {}},
    };
    // The two rows differ in where reading stops. A bad colour comes after type 4 was read, so the
    // default colour and the hatch are both drawn. A bad type comes before the colour is reached,
    // so the 255 is not used and no fill is left. The outline follows in both cases.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.variables);
        GlazedModule f(QStringLiteral("G1"));
        EXPECT_EQ(glazingFills(f, k.variables), k.fills);
        EXPECT_EQ(lines(f.screen).size(), 4u);
        ASSERT_EQ(f.errors().size(), 1) << f.errors().join(u'|').toStdString();
        EXPECT_TRUE(f.errors().first().startsWith(QStringLiteral("Error    GetGlassColor - ")));
    }
}

// The pack is known and has no settings, which gives a solid fill in the default colour in the
// ordinary view. Here the layer alone takes the fill away, and the four outline edges stay.
TEST(Glazing, BlindsLayerDrawsTheOutlineWithoutFill)
{
    GlazedModule f(QStringLiteral("G1"));
    f.catalogue.glassPacks.insert(QStringLiteral("G1"), QString());
    f.state.ViewMode = LayerBlinds;
    f.r.Visu_Cell_Glazing(1, 1, kBlack, ModeScreen, true);
    EXPECT_TRUE(f.screen.of(Prim::Fill).empty());
    EXPECT_EQ(lines(f.screen).size(), 4u);
}

TEST(Glazing, FigureRunsClockwiseFromAnArcCornersStartingPoint)
{
    GlazedModule f(QStringLiteral("G1"), true);
    f.catalogue.glassPacks.insert(QStringLiteral("G1"), QString());
    f.r.Visu_Cell_Glazing(1, 1, kBlack, ModeScreen, true);
    const auto fills = f.screen.of(Prim::Fill);
    ASSERT_EQ(fills.size(), 1u);
    const auto& s = fills[0].figure;
    // The glass outline is computed here a second time from the same rows, which gives the
    // expected points without reading them from the drawing.
    const auto g = vx::geometry::Calc_Glass_Poligon(f.c, 1, f.ctx);
    const auto& arc = g.corner[vx::model::UpLeft];
    ASSERT_EQ(arc.command, 2);
    const auto& centre = f.ctx.module.corners[vx::model::UpLeft];
    // Opens where the angle arc from alpha2 begins, then arc, top, right, bottom, left.
    std::vector<Figure::Step::Kind> kinds;
    for (const auto& st : s)
        kinds.push_back(st.kind);
    using K = Figure::Step::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Move, K::Arc, K::Line, K::Line, K::Line, K::Line}));
    // The start is the centre plus r * cos(alpha2) across and minus r * sin(alpha2) down, because
    // y grows downwards while the angle counts upwards. CLng rounds halves to the even number, so
    // the expected values have to go through it as well.
    EXPECT_EQ(s[0].mm, QPoint(vx::vb::CLng(centre.rx + arc.r * std::cos(arc.alpha2)),
                              vx::vb::CLng(centre.ry - arc.r * std::sin(arc.alpha2))));
    // An arc step stores the centre in mm, not a point on the arc.
    EXPECT_EQ(s[1].mm, QPoint(vx::vb::CLng(centre.rx), vx::vb::CLng(centre.ry)));
    EXPECT_EQ(s[2].mm, QPoint(vx::vb::CLng(g.Up_X2), vx::vb::CLng(g.Real_y_up)));
    // The outline draws the arc around the module corner's centre.
    const auto arcs = f.screen.of(Prim::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_DOUBLE_EQ(arcs[0].x1, centre.rx);
}

struct BlindCells : DrawFixture {
    BlindCells()
    {
        // The cells meet at x = 500, so the rectangle around both runs from (100, 50) to (900,
        // 1250) before any correction.
        c.put(boxRow(2, vx::model::TypCell, vx::model::SubCellPlain, 100, 50, 500, 1250));
        c.put(boxRow(3, vx::model::TypCell, vx::model::SubCellPlain, 500, 50, 900, 1250));
        catalogue.blinds.insert(QStringLiteral("B1"), QStringLiteral("Fill_color=0\r\nFill_type=3"));
    }
};

// The four corrections are top, bottom, left and right, and a positive one moves its edge
// outwards. For 20;30;0;10 the top goes from 50 to 30, the bottom from 1250 to 1280, the left
// stays at 100 and the right goes from 900 to 910. An empty text leaves the rectangle as it is,
// and negative values shrink it.
TEST(Blinds, RectangleWidenedByTheCorrections)
{
    struct Case {
        const char* corrections;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"20;30;0;10", 100, 30, 910, 1280},
        {"", 100, 50, 900, 1250},
        {"-10;-10;-10.5;0", 110, 60, 900, 1240},  // 110.5 halves to 110
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.corrections);
        BlindCells f;
        f.r.Paint_Blinds(QStringLiteral("B1"), QStringLiteral("(2)(3)"), QString::fromLatin1(k.corrections),
                         ModeScreen, kRed);
        const auto fills = f.screen.of(Prim::Fill);
        ASSERT_EQ(fills.size(), 2u);
        // Black is a colour for a blind: filled, then the hatch in the line colour.
        EXPECT_EQ(fills[0].colour, kBlack);
        EXPECT_EQ(fills[0].hatch, SolidFill);
        EXPECT_EQ(fills[1].colour, kRed);
        EXPECT_EQ(fills[1].hatch, HatchVertical);
        std::vector<QPoint> pts;
        for (const auto& s : fills[0].figure)
            pts.push_back(s.mm);
        EXPECT_EQ(pts, (std::vector<QPoint>{{k.left, k.top}, {k.right, k.top}, {k.right, k.bottom},
                                            {k.left, k.bottom}, {k.left, k.top}}));
        const double l = k.left, t = k.top, r = k.right, b = k.bottom;
        // The outline uses the same rounded corners as the fill and runs clockwise from the upper
        // left: top, right, bottom, left.
        EXPECT_EQ(lines(f.screen), (std::vector<Seg>{{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}}));
    }
}

// The two failures are handled differently. Two corrections instead of four give one message and
// no drawing. A blind the catalogue does not know is passed over in silence, so the count of
// messages is still 1 after the second call.
TEST(Blinds, TooFewCorrectionsOrAnUnknownBlindDrawNothing)
{
    BlindCells f;
    f.r.Paint_Blinds(QStringLiteral("B1"), QStringLiteral("(2)(3)"), QStringLiteral("20;30"), ModeScreen, kBlack);
    EXPECT_TRUE(f.screen.items.empty());
    ASSERT_EQ(f.errors().size(), 1);
    EXPECT_TRUE(f.errors().first().startsWith(QStringLiteral("Error    Paint_Blinds - ")));

    f.r.Paint_Blinds(QStringLiteral("NOPE"), QStringLiteral("(2)"), QString(), ModeScreen, kBlack);
    EXPECT_TRUE(f.screen.items.empty());
    EXPECT_EQ(f.errors().size(), 1);
}

// A frame carrying one sill at index 00.
struct SillFrame : DrawFixture {
    // The sill lies on the line y = 1000 from x = 100 to x = 900. The arguments are put into the
    // text as depth, direction, show, which is not the order of the constructor's parameters;
    // changing one order without the placeholders would mix up the cases.
    SillFrame(int direction, int show, int depth) : DrawFixture(1000, 1000)
    {
        frame(2, vx::model::SubFrame);
        c.at(2).exNodes = QStringLiteral(
                              "Sill00=S1(PVC/RAL9016)\r\nSill_dist00=%1\r\nSill_Direction00=%2\r\nSill_Show00=%3\r\n"
                              "Sill00_X1=100\r\nSill00_Y1=1000\r\nSill00_X2=900\r\nSill00_Y2=1000")
                              .arg(depth)
                              .arg(direction)
                              .arg(show);
        catalogue.colours.insert(QStringLiteral("RAL9016"), 16777215);
    }
};

// Direction 1 moves the far edge down by the depth, 2 to the right, 3 up and 4 to the left; 0 and
// 5 draw nothing, and neither does a depth of zero or less. The sill's line is horizontal, so
// directions 2 and 4 give a flat figure whose edges all lie at y = 1000.
TEST(Sills, FiguresByDirectionAndView)
{
    struct Case {
        int direction, show, depth;
        std::vector<Seg> outline;
    };
    // The first row is the slanted view, nine lines in all. The front is shifted by 20 both ways,
    // from (900, 1000) to (920, 1020), and its lower edge is at 1020 + 40 + 5 = 1065. The end face
    // goes down to 1000 + 40 = 1040 at the back and 1020 + 40 = 1060 in front. In the last row the
    // depth 40000 reaches 41000, more than a signed 16-bit number can hold.
    const Case cases[] = {
        {1, 0, 40,
         {{100, 1000, 900, 1000}, {900, 1000, 920, 1020}, {920, 1020, 920, 1065}, {920, 1065, 120, 1065},
          {120, 1065, 120, 1020}, {120, 1020, 100, 1000}, {920, 1020, 120, 1020}, {120, 1060, 100, 1040},
          {100, 1040, 100, 1000}}},
        {1, 1, 40, {{100, 1000, 900, 1000}, {900, 1000, 900, 1040}, {900, 1040, 100, 1040}, {100, 1040, 100, 1000}}},
        {2, 0, 30, {{100, 1000, 900, 1000}, {900, 1000, 930, 1000}, {930, 1000, 130, 1000}, {130, 1000, 100, 1000}}},
        {3, 1, 30, {{100, 1000, 900, 1000}, {900, 1000, 900, 970}, {900, 970, 100, 970}, {100, 970, 100, 1000}}},
        {4, 1, 30, {{100, 1000, 900, 1000}, {900, 1000, 870, 1000}, {870, 1000, 70, 1000}, {70, 1000, 100, 1000}}},
        {1, 1, 0, {}},
        {1, 1, -5, {}},
        {0, 1, 40, {}},
        {5, 1, 40, {}},
        {1, 1, 40000, {{100, 1000, 900, 1000}, {900, 1000, 900, 41000}, {900, 41000, 100, 41000}, {100, 41000, 100, 1000}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.direction << "/" << k.show << "/" << k.depth);
        SillFrame f(k.direction, k.show, k.depth);
        f.r.Visu_AddElements(kBlack, ModeScreen, 0);
        EXPECT_EQ(lines(f.screen), k.outline);
        EXPECT_TRUE(f.screen.of(Prim::Fill).empty());  // colour drawing is off
        EXPECT_TRUE(f.errors().isEmpty());
    }
}

// The fill needs PaintGlazing and takes its colour from the sill's profile code, here RAL9016. Its
// path follows the outer shape only, without the inner edge at y = 1020, and unlike the blind's
// path it does not repeat the first point at the end.
TEST(Sills, FilledSlantedSillIsTheSevenCornerOutline)
{
    SillFrame f(1, 0, 40);
    f.state.PaintGlazing = 1;
    f.r.Visu_AddElements(kBlack, ModeScreen, 0);
    const auto fills = f.screen.of(Prim::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].colour, 16777215);
    std::vector<QPoint> pts;
    for (const auto& s : fills[0].figure)
        pts.push_back(s.mm);
    EXPECT_EQ(pts, (std::vector<QPoint>{{100, 1000}, {900, 1000}, {920, 1020}, {920, 1065}, {120, 1065},
                                        {120, 1060}, {100, 1040}}));
    // In another layer only the outline.
    SillFrame g(1, 0, 40);
    g.state.PaintGlazing = 1;
    g.state.ViewMode = LayerNets;
    g.r.Visu_AddElements(kBlack, ModeScreen, 0);
    EXPECT_TRUE(g.screen.of(Prim::Fill).empty());
    EXPECT_EQ(lines(g.screen).size(), 9u);
}

// The last argument picks the frame: 7 matches none, 2 matches this one, and 0 takes all frames.
// With 0 the same row turned into a wing still draws no sill.
TEST(Sills, OnlyTheNamedFrameAndNeverWings)
{
    SillFrame f(1, 1, 40);
    f.r.Visu_AddElements(kBlack, ModeScreen, 7);
    EXPECT_TRUE(f.screen.items.empty());
    f.r.Visu_AddElements(kBlack, ModeScreen, 2);
    EXPECT_EQ(lines(f.screen).size(), 4u);
    SillFrame w(1, 1, 40);
    w.c.at(2).subtyp = vx::model::SubWingSingle;
    w.r.Visu_AddElements(kBlack, ModeScreen, 0);
    EXPECT_TRUE(w.screen.items.empty());
}

// A module 1000 x 800 with vertical beams centred at the given places.
struct Chains : DrawFixture {
    explicit Chains(std::initializer_list<double> centres, int style) : DrawFixture(1000, 800)
    {
        root();
        // The beams get the ids 10, 11 and so on in the order given, not by position, so {700,
        // 400} makes 10 the beam on the right. The chain has to sort them itself.
        int32_t id = 10;
        for (double x : centres) {
            Element b;
            b.Id = id++;
            b.Typ = vx::model::TypBeam;
            b.subtyp = vx::model::SubBeamV;
            // A beam is 80 wide and is marked at its middle; for 400 the edges are 360 and 440.
            b.Real_x_up = x - 40;
            b.Real_x_down = x + 40;
            c.put(b);
        }
        state.dimFlags.Draw_Dimensions = style;
    }
    // Each mark of the horizontal chain is reduced to start, end and level, so that a whole chain
    // can be compared with one expected list.
    std::vector<std::tuple<double, double, int32_t>> xRows() const
    {
        std::vector<std::tuple<double, double, int32_t>> out;
        for (const DimEdge& e : state.dimEdges.X)
            out.emplace_back(e.Prev_Pos, e.Pos, e.Level);
        return out;
    }
};

// Style 1 measures each beam from 0 and puts each new place on a level of its own. Style 2 puts
// the pieces between neighbours on level 1 and the overall size on level 2. Without beams both
// give the overall size alone. Positions are rounded before use, halves to even, so 412.5 and
// 413.5 become 412 and 414.
TEST(DimensionChains, BaselineRowsAndChainWithOverall)
{
    using Row = std::tuple<double, double, int32_t>;
    struct Case {
        int style;
        std::initializer_list<double> beams;
        std::vector<Row> rows;  // from, to, level
        int32_t xRows;
        QStringList texts;      // the horizontal chain's texts
    };
    // With two beams on 500 style 2 gives no piece of length 0: the second beam repeats the piece
    // from 0 to 500, and the piece after it starts at 500.
    const Case cases[] = {
        {1, {}, {{0, 1000, 1}}, 1, {QStringLiteral(" 1000")}},
        {2, {}, {{0, 1000, 1}}, 1, {QStringLiteral(" 1000")}},
        {1, {700, 400}, {{0, 400, 1}, {0, 700, 2}, {0, 1000, 3}}, 3,
         {QStringLiteral(" 400"), QStringLiteral(" 700"), QStringLiteral(" 1000")}},
        {2, {700, 400}, {{0, 400, 1}, {400, 700, 1}, {700, 1000, 1}, {0, 1000, 2}}, 2,
         {QStringLiteral(" 400"), QStringLiteral(" 300"), QStringLiteral(" 300"), QStringLiteral(" 1000")}},
        {1, {412.5, 413.5}, {{0, 412, 1}, {0, 414, 2}, {0, 1000, 3}}, 3,
         {QStringLiteral(" 412"), QStringLiteral(" 414"), QStringLiteral(" 1000")}},
        // Two beams on one place: the same row in style 1, the same segment in style 2.
        {1, {500, 500}, {{0, 500, 1}, {0, 500, 1}, {0, 1000, 2}}, 2,
         {QStringLiteral(" 500"), QStringLiteral(" 500"), QStringLiteral(" 1000")}},
        {2, {500, 500}, {{0, 500, 1}, {0, 500, 1}, {500, 1000, 1}, {0, 1000, 2}}, 2,
         {QStringLiteral(" 500"), QStringLiteral(" 500"), QStringLiteral(" 500"), QStringLiteral(" 1000")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "style " << k.style << " rows " << k.rows.size());
        Chains f(k.beams, k.style);
        f.r.Visu_Dim(kBlack, ModeScreen);
        EXPECT_EQ(f.xRows(), k.rows);
        EXPECT_EQ(f.state.dimEdges.XRows, k.xRows);
        EXPECT_EQ(f.state.dimEdges.Y.size(), 1);
        EXPECT_EQ(f.state.dimEdges.YRows, 1);
        QStringList texts;
        for (const Prim& p : f.screen.of(Prim::Text))
            texts << p.text;
        // The texts of the horizontal chain are written first, so cutting the list to the expected
        // length drops the one that belongs to the vertical chain.
        texts = texts.mid(0, k.texts.size());
        EXPECT_EQ(texts, k.texts);
        // A dimension has four lines, two beside its text and two at its ends. The 1 stands for
        // the vertical chain, which has only the overall height: three rows give 4 * (3 + 1) = 16.
        EXPECT_EQ(f.screen.of(Prim::Line).size(), 4u * (k.rows.size() + 1));
        EXPECT_TRUE(f.errors().isEmpty());
    }
}

// The piece from 500 to 1000 starts at two beams with the same place and names the later one, id
// 11. A piece that starts at the edge of the module has no beam before it and holds 0.
TEST(DimensionChains, StyleTwoSegmentStartsNameTheBeamBefore)
{
    Chains f({500, 500}, 2);
    f.r.Visu_Dim(kBlack, ModeScreen);
    ASSERT_EQ(f.state.dimEdges.X.size(), 4);
    EXPECT_EQ(f.state.dimEdges.X[2].Prev_Id, 11);  // the second of the two beams
    EXPECT_EQ(f.state.dimEdges.X[0].Prev_Id, 0);
}

// The piece from 0 to 400 has its middle at 200, and its text " 400" is 400 wide at 100 a
// character. The box ends at 500, one character further than the text, and its height runs from
// 880 to 880 + 200 = 1080.
TEST(DimensionChains, TextBoxesAndLinesOfTheFirstSegment)
{
    // Texts measure 100 twips a character and 200 high; scale 1.
    Chains f({400}, 2);
    f.r.Visu_Dim(kBlack, ModeScreen);
    const DimEdge& e = f.state.dimEdges.X[0];
    EXPECT_EQ(e.Text_x1, 0);    // 200 - width of "00"
    EXPECT_EQ(e.Text_y1, 880);  // 800 + 40 + 200 / 5
    EXPECT_EQ(e.Text_x2, 500);
    EXPECT_EQ(e.Text_y2, 1080);
    const DimEdge& v = f.state.dimEdges.Y[0];
    EXPECT_EQ(v.Text_x1, 1140);  // 1000 + 40 + width of "0"
    EXPECT_EQ(v.Text_y1, 200);   // 400 - height of "0"
    const std::vector<Seg> got = lines(f.screen);
    ASSERT_GE(got.size(), 4u);
    // The dimension line lies at the middle of the text box, (880 + 1080) / 2 = 980, and is
    // interrupted by the box. As the box is wider than the piece, the left part shrinks to a point
    // and the right part runs back from 500 to 400. The other two lines go from the module's lower
    // edge at 800 down to 1080.
    EXPECT_EQ(got[0], (Seg{0, 980, 0, 980}));
    EXPECT_EQ(got[1], (Seg{500, 980, 400, 980}));
    EXPECT_EQ(got[2], (Seg{0, 800, 0, 1080}));
    EXPECT_EQ(got[3], (Seg{400, 800, 400, 1080}));
}

// The scheme is drawn first because mode 10 has no style of its own and uses the DimStyle left by
// the drawing before it, here 2. The order of these calls therefore matters.
TEST(DimensionChains, StyleZeroClearsTheChainsAndOtherModesKeepTheStyle)
{
    Chains f({400}, 2);
    f.state.dimFlags.Scheme_Dimensions = 2;
    f.r.Visu_Dim(kBlack, ModeScheme);
    EXPECT_TRUE(f.state.dimEdges.empty()) << "a picture's chains are not clicked on the drawing window";
    EXPECT_TRUE(f.picture.visible());
    // Mode 10 keeps the scheme's style: drawn on the picture form, never into a DXF file.
    DxfWriter dxf;
    f.r.dxf = &dxf;
    f.picture.items.clear();
    f.picture.setVisible(false);
    f.r.Visu_Dim(kBlack, ModePicture);
    EXPECT_EQ(f.state.DimStyle, 2);
    EXPECT_FALSE(f.picture.of(Prim::Line).empty());
    EXPECT_TRUE(f.picture.visible());
    EXPECT_EQ(dxf.entityCount(), 0);

    f.state.dimFlags.Draw_Dimensions = 0;
    f.r.Visu_Dim(kBlack, ModeScreen);
    EXPECT_TRUE(f.state.dimEdges.empty());
    EXPECT_TRUE(f.screen.items.empty());

    // A mark is put in by hand, because the chains are already empty at this point and
    // moduleChanged would otherwise have nothing to remove.
    f.state.dimEdges.X.append(DimEdge{});
    f.state.moduleChanged();
    EXPECT_TRUE(f.state.dimEdges.empty());
}

// The drawing window's chains stay through a picture drawn in another style
// or in none: a click on the drawing finds what the drawing shows.
TEST(DimensionChains, PicturesLeaveTheDrawingWindowsChains)
{
    Chains f({400, 700}, 1);
    f.r.Visu_Dim(kBlack, ModeScreen);
    // This has to be a copy: a reference would follow the state and compare equal whatever the
    // pictures did to it.
    const DimEdges shown = f.state.dimEdges;
    ASSERT_EQ(shown.X.size(), 3);
    for (int style : {2, 0}) {
        f.state.dimFlags.Scheme_Dimensions = style;
        f.r.Visu_Dim(kBlack, ModeScheme);
        EXPECT_EQ(f.state.DimStyle, style);
        EXPECT_EQ(f.state.dimEdges.X, shown.X) << style;
        EXPECT_EQ(f.state.dimEdges.Y, shown.Y) << style;
        EXPECT_EQ(f.state.dimEdges.XRows, shown.XRows) << style;
    }
}

// Style 2 with one beam gives the horizontal chain two rows, the pieces and the overall size, and
// the vertical chain has one. These are the 2 and the 1 in the sums below, so each further row
// widens or heightens the picture.
TEST(DimensionChains, PictureIsSizedToTheModuleAndItsRows)
{
    Chains f({400}, 2);
    f.state.dimFlags.Offer_Dimensions = 2;
    f.state.DrawScale = 2;
    f.r.Visu_Dim(kBlack, ModeOffer);
    // 1000 * 2 + (1 + 1) * 400 + 300 + 40 wide; 800 * 2 + (2 + 4) * 200 + 40 high.
    EXPECT_EQ(f.picture.size(), QSizeF(3140, 2840));
}

// ---- the whole drawing ----

struct SmallModule : DrawFixture {
    // The root only holds the frame, and cell 3 inside it is the one with glass and a number. The
    // pack has no settings, so its glass is filled in the default colour, and with dimensions
    // switched off no chain adds lines or texts to the recording.
    SmallModule() : DrawFixture(1000, 800)
    {
        Element& r = root();
        r.subtyp = vx::model::SubCellHolding;
        frame(2, vx::model::SubFrame);
        c.at(3).Out_open_flag = true;
        c.at(3).Fill = QStringLiteral("G1");
        catalogue.glassPacks.insert(QStringLiteral("G1"), QString());
        state.dimFlags.Draw_Dimensions = 0;
    }
};

TEST(Renderer, PassesInOrderRootThenFillsThenOutlinesAndNumbers)
{
    SmallModule f;
    f.state.PaintGlazing = 1;
    int width = 0;
    EXPECT_TRUE(f.r.Visu_modul(2, kBlack, ModeScreen, width, 0));
    EXPECT_EQ(width, 1);  // the caller's highlight width is raised to 1
    std::vector<Prim::Kind> kinds;
    // Neighbouring items of one kind are folded into one entry, so the list shows the order of the
    // passes and does not depend on how many lines or fills each of them makes.
    for (const Prim& p : f.screen.items)
        if (kinds.empty() || kinds.back() != p.kind)
            kinds.push_back(p.kind);
    using K = Prim::Kind;
    // Clear, root outline, glazing fill and outline, frame colour pieces,
    // frame outline, the inner cell's number.
    EXPECT_EQ(kinds, (std::vector<K>{K::Clear, K::Line, K::Fill, K::Line, K::Fill, K::Line, K::Text}));
    const auto texts = f.screen.of(Prim::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral(" 3"));
    EXPECT_TRUE(f.errors().isEmpty());
    // The busy flag has to be released at the end, since a drawing refuses to start while it is
    // set.
    EXPECT_FALSE(f.state.busy);
}

// PaintGlazing is left off, so without a highlight cell 3 gets no glass at all. With 3 highlighted
// its glass is drawn in full: one fill and the four edges in red.
TEST(Renderer, WithoutPaintGlazingOnlyTheHighlightedGlazingInRed)
{
    for (int32_t highlight : {0, 3}) {
        SmallModule f;
        int width = 1;
        f.r.Visu_modul(1, kBlack, ModeScreen, width, highlight);
        const auto fills = f.screen.of(Prim::Fill);
        int red = 0;
        for (const Prim& p : f.screen.of(Prim::Line))
            red += p.colour == kRed;
        EXPECT_EQ(fills.size(), highlight ? 1u : 0u);
        EXPECT_EQ(red, highlight ? 4 : 0);
    }
}

// Both cells carry the same entry for the list (3)(5). Cell 3 comes first in it and paints the
// blind; cell 5 meets the same entry and must leave it alone, otherwise there would be two fills
// on top of each other.
TEST(Renderer, BlindIsPaintedOnceByTheFirstCellOfItsList)
{
    SmallModule f;
    f.state.ViewMode = LayerBlinds;
    f.catalogue.blinds.insert(QStringLiteral("B1"), QString());
    for (int32_t id : {3, 5}) {
        if (id == 5)
            f.c.put(boxRow(5, vx::model::TypCell, vx::model::SubCellPlain, 100, 100, 200, 200));
        f.c.at(id).exNodes = QStringLiteral("BlindS00=B1\r\nBlindS00SelStr=(3)(5)\r\nBlindS00CrC=");
    }
    int width = 1;
    f.r.Visu_modul(1, kBlack, ModeScreen, width, 5);
    const auto fills = f.screen.of(Prim::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].colour, 16777181);
    // Black even though a later cell of the list is highlighted; no numbers in this layer.
    EXPECT_EQ(f.screen.of(Prim::Line)[4].colour, kBlack);
    EXPECT_TRUE(f.screen.of(Prim::Text).empty());
}

// The size is set for the length of one drawing and then put back to the picture's own 12. The
// scheme and the offer each ask for one setting; the plain picture asks for none and writes in 12.
// The setting is text and may have a decimal comma, so 10,5 has to be read as 10.5.
TEST(Renderer, PictureModesSetTheirTextSizeAndGiveTheOldOneBack)
{
    // Notes the text size every text is written in.
    struct FontWatch : RecordingTarget {
        std::vector<double> sizes;
        void text(double x, double y, const QString& t, Rgb colour) override
        {
            sizes.push_back(fontSize());
            RecordingTarget::text(x, y, t, colour);
        }
    };
    struct Case {
        int mode;
        double during;
        QStringList asked;
    };
    const Case cases[] = {
        {ModeScheme, 10.5, {QStringLiteral("DimSizeSchem")}},
        {ModeOffer, 9, {QStringLiteral("DimSizeOffer")}},
        {ModePicture, 12, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        SmallModule f;
        // Dimensions are switched on for all three kinds of drawing, so the check covers the texts
        // of the chains as well as the cell number.
        f.state.dimFlags = {1, 1, 1};
        FontWatch picture;
        picture.setFontSize(12);
        // The fixture's own picture is replaced by the watching one, which must outlive the call
        // to Visu_modul below.
        f.r.picture = &picture;
        QStringList asked;
        f.r.hooks.GetStatusSetting = [&](const QString& key, const QString& def) {
            asked << key;
            if (key == QStringLiteral("DimSizeSchem"))
                return QStringLiteral("10,5");
            return key == QStringLiteral("DimSizeOffer") ? QStringLiteral("9") : def;
        };
        int width = 1;
        f.r.Visu_modul(1, kBlack, k.mode, width, 0);
        ASSERT_FALSE(picture.sizes.empty());
        for (double s : picture.sizes)
            EXPECT_EQ(s, k.during);
        EXPECT_EQ(asked, k.asked);
        EXPECT_EQ(picture.fontSize(), 12);
        EXPECT_TRUE(f.screen.items.empty());
    }
}

// Wing 5 is selected but the net is stored on wing 2 and reaches up to wing 8, so all three count
// as selected. The ids found are appended behind the one already there, which gives (5)(2)(8). A
// second call finds them in the list and adds nothing.
TEST(Renderer, SelectionInTheNetLayerAddsTheBrotherWingsOnce)
{
    DrawFixture f(1500, 800);
    f.root();
    // Three wings of one group at ids 2, 5, 8; the first carries the net over all three.
    for (int32_t id : {2, 5, 8}) {
        f.frame(id, vx::model::SubWingMulti);
        Element& w = f.c.at(id);
        // The three wings share the group number 1; the walk over brothers depends on it, because
        // their ids are not consecutive.
        w.Braders_index = 1;
        w.Braders_count = 3;
    }
    f.c.at(2).exNodes = QStringLiteral("Mosquito00=N1\r\nMosquito00Max=8");
    f.state.ViewMode = LayerNets;
    f.state.SelectedIds = QStringLiteral("(5)");
    EXPECT_TRUE(f.r.Visu_Selected(2));
    EXPECT_EQ(f.state.SelectedIds, QStringLiteral("(5)(2)(8)"));
    // Wing 5, its brothers 2 and 8, and wing 8 once more when the walk reaches it.
    EXPECT_EQ(f.screen.of(Prim::Fill).size(), 4u);
    f.r.Visu_Selected(2);
    EXPECT_EQ(f.state.SelectedIds, QStringLiteral("(5)(2)(8)"));
}

// The root has both the glass and the open flag here, which would give any inner cell a number.
// One fill and no text show that the passes over the elements leave the root out and that its
// glass is not painted twice.
TEST(Renderer, RootCellIsNeitherNumberedNorFilledAsAnElement)
{
    GlazedModule f(QStringLiteral("G1"));
    f.catalogue.glassPacks.insert(QStringLiteral("G1"), QString());
    f.c.at(1).Out_open_flag = true;
    f.state.PaintGlazing = 1;
    f.state.dimFlags.Draw_Dimensions = 0;
    int width = 1;
    f.r.Visu_modul(1, kBlack, ModeScreen, width, 0);
    EXPECT_EQ(f.screen.of(Prim::Fill).size(), 1u);  // its glazing alone
    EXPECT_TRUE(f.screen.of(Prim::Text).empty());
}

// With a writer set, My_Line goes to the file and not to the screen, while the circle, the scaled
// line and the text go to the screen and not to the file. That gives one entity and three items.
// These three are scaled by 2: the radius 5 becomes 10, the line's end (100, 50) becomes (200,
// 100) and x = 7 becomes 14.
TEST(Renderer, WindowOnlyPrimitivesNeverReachTheDxfFile)
{
    DrawFixture f;
    f.state.DrawScale = 2;
    DxfWriter dxf;
    f.r.dxf = &dxf;
    f.r.My_Circle(10, 20, 5, kRed, ModeScreen);
    f.r.My_Line_Scaled(0, 0, 100, 50, kRed, ModeScreen);
    f.r.My_Print(7, 8, QStringLiteral("T1"), ModeScreen);
    f.r.My_Line(0, 0, 1, 1, kRed, ModeScreen);
    EXPECT_EQ(dxf.entityCount(), 1);
    ASSERT_EQ(f.screen.items.size(), 3u);
    EXPECT_EQ(f.screen.items[0].kind, Prim::Arc);
    EXPECT_EQ(f.screen.items[0].x2, 10);  // radius scaled
    EXPECT_EQ(lines(f.screen), (std::vector<Seg>{{0, 0, 200, 100}}));
    EXPECT_EQ(f.screen.items[2].x1, 14);
    EXPECT_EQ(f.screen.items[2].text, QStringLiteral("T1"));
}

// Wings 2, 5 and 8 form group 1 and wing 11 is group 2. The net stored on wing 2 ends at id 5, so
// 8 is outside it although it belongs to the same group. All inner cells have the open flag set,
// yet this layer writes no numbers.
TEST(Renderer, NetLayerHatchesEveryWingABrothersNetCoversAndNumbersNoCell)
{
    DrawFixture f(1500, 800);
    f.root().subtyp = vx::model::SubCellHolding;
    for (int32_t id : {2, 5, 8, 11}) {
        f.frame(id, vx::model::SubWingMulti);
        f.c.at(id).Braders_index = id == 11 ? 2 : 1;
        f.c.at(id + 1).Out_open_flag = true;
    }
    // The first wing's net spans the group's first two wings; wing 8 has none; 11 its own.
    f.c.at(2).exNodes = QStringLiteral("Mosquito00=N1\r\nMosquito00Max=5");
    f.c.at(11).exNodes = QStringLiteral("Mosquito00=N2\r\nMosquito00Max=11");
    f.state.ViewMode = LayerNets;
    f.state.dimFlags.Draw_Dimensions = 0;
    int width = 1;
    f.r.Visu_modul(1, kBlack, ModeScreen, width, 0);
    int hatched = 0;
    for (const Prim& p : f.screen.of(Prim::Fill))
        hatched += p.hatch == HatchDiagCross;
    EXPECT_EQ(hatched, 3);  // wings 2, 5 and 11
    EXPECT_TRUE(f.screen.of(Prim::Text).empty());
    // The look-ups give the same answer as the drawing: starting from wing 5 they find the net
    // stored on its brother 2, together with the list of wings under it. For wing 8 both return an
    // empty string.
    EXPECT_EQ(mosquitoBrothers(f.c, QStringLiteral("5"), 1, f.ctx.log), QStringLiteral("2|5"));
    EXPECT_EQ(mosquitoNetOf(f.c, QStringLiteral("5"), 1, f.ctx.log), QStringLiteral("N1"));
    EXPECT_EQ(mosquitoNetOf(f.c, QStringLiteral("8"), 1, f.ctx.log), QString());
    EXPECT_EQ(mosquitoBrothers(f.c, QStringLiteral("8"), 1, f.ctx.log), QString());
}

// The refusal comes before the first step, so not even the clearing of the screen is recorded, and
// the caller learns of it from the false result.
TEST(Renderer, RefusesToStartWhileAnotherDrawingRuns)
{
    SmallModule f;
    f.state.busy = true;
    int width = 1;
    EXPECT_FALSE(f.r.Visu_modul(1, kBlack, ModeScreen, width, 0));
    EXPECT_FALSE(f.r.Visu_Selected(1));
    EXPECT_TRUE(f.screen.items.empty());
}

}  // namespace
