/*
 * Checks the quantities and heat value that Calc_m2 sums over a construction: areas, lengths,
 * glazing, nets, blinds, sills and the InWing marks it writes back. A test builds elements in
 * millimetres, sets profiles, fills and key-value texts, then runs Calc_From, which computes the
 * geometry and leaves the totals in the fixture's context. Where only texts or hand values change
 * afterwards, Calc_m2 is rerun alone on the geometry already computed. The fixture's log keeps
 * collecting across runs, so a test that compares it exactly needs it empty beforehand.
 */
#include "geometry/module_totals.h"
#include "geometry/recalculation.h"
#include "geometry_fixtures.h"
#include "model/construction_fixtures.h"

#include "common/key_value_text.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

using namespace vx::geometry;
using namespace vx::model;
using namespace vx::test;

namespace {

// With no elements, nothing opens, so the whole module counts as fixed: 1000 x 800 mm is 0.8 m2.
// The totals are still marked valid.
TEST(ModuleTotals, EmptyConstructionIsAllFixedArea)
{
    GeometryFixture f(1000, 800);
    Construction c;
    EXPECT_TRUE(Calc_From(c, false, f.ctx));
    EXPECT_TRUE(f.ctx.totals.valid);
    EXPECT_DOUBLE_EQ(f.ctx.totals.m2_fix, 0.8);
    EXPECT_EQ(f.ctx.totals.m2_open, 0);
    EXPECT_EQ(f.ctx.totals.Frames, 0);
}

TEST(ModuleTotals, FailedTotalsFailTheRecalculation)
{
    // The module area overflows the 32-bit product the totals start from,
    // with and without elements whose own steps succeed.
    for (const bool withFrame : {false, true}) {
        // 50000 x 50000 is 2,500,000,000, above the 32-bit limit of 2,147,483,647.
        GeometryFixture f(50000, 50000);
        f.profiles.add(QStringLiteral("F60"), 60, 0);
        Construction c;
        if (withFrame) {
            c.newModule(1000, 1000, {});
            setProfiles(c.at(placeFrame(c, 1, SubFrame)), QStringLiteral("F60"));
        }
        EXPECT_FALSE(Calc_From(c, false, f.ctx)) << withFrame;
        EXPECT_FALSE(f.ctx.totals.valid);
        // Comparing the whole list also proves that the failure is logged once and that no other
        // step complains.
        EXPECT_EQ(f.texts(), QStringList{QStringLiteral("Error Calc_m2:  - Overflow")}) << withFrame;
    }
}

TEST(ModuleTotals, OneFixedFrame)
{
    GeometryFixture f(1000, 1000);
    f.profiles.add(QStringLiteral("F60"), 60, 0);
    Construction c;
    c.newModule(1000, 1000, {});
    const int32_t frame = placeFrame(c, 1, SubFrame);
    setProfiles(c.at(frame), QStringLiteral("F60"));
    // placeFrame returns the frame's id, and the cell inside the frame has the next one. The fill
    // on that cell is what makes it count as a pane.
    c.at(frame + 1).Fill = QStringLiteral("4-16-4");
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    const ModulTotals& t = f.ctx.totals;
    ASSERT_TRUE(t.valid);
    EXPECT_EQ(t.Frames, 1);
    EXPECT_EQ(t.Modul_frames_C, 1);
    EXPECT_EQ(t.Nuts, 4);
    EXPECT_DOUBLE_EQ(t.m2_fix, 1);
    EXPECT_EQ(t.m2_open, 0);
    // The frame fills the module, so its length is the outer perimeter, 4 x 1000 mm, given in
    // metres.
    EXPECT_DOUBLE_EQ(t.Modul_Mont_Len, 4);
    EXPECT_DOUBLE_EQ(t.l, 4);
    EXPECT_DOUBLE_EQ(t.Modul_L_Frame, 4);
    EXPECT_DOUBLE_EQ(t.Modul_L_Frame_SLM, 4);
    EXPECT_DOUBLE_EQ(t.Modul_L_SLM, 4);
    EXPECT_EQ(t.Modul_N_GL, 1);
    // The 60 mm profile is taken off on both sides: 1000 - 2 x 60 = 880 mm each way.
    EXPECT_DOUBLE_EQ(t.Modul_M2_GL, 0.88 * 0.88);
    // The calculation writes this mark into the cell's own Variables. It is 0 here because no wing
    // stands above the cell.
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("InWing"), c.at(frame + 1).Variables), QStringLiteral("0"));
}

TEST(ModuleTotals, HeatTransmissionValue)
{
    GeometryFixture f(1000, 1000);
    f.profiles.add(QStringLiteral("F50"), 50, 0);
    f.catalogue.beamPero.insert(QStringLiteral("STD"), 50);
    Construction c;
    c.newModule(1000, 1000, {});
    const int32_t frame = placeFrame(c, 1, SubFrame);
    setProfiles(c.at(frame), QStringLiteral("F50"));
    c.at(frame).Variables = QStringLiteral("KoefHotPriem=1.2");
    Element& glass = c.at(frame + 1);
    glass.Fill = QStringLiteral("G");
    // The holder coefficient is written with a decimal comma and the glass one with a point; both
    // must be read, or the sum below would miss its 0.164 share.
    glass.Variables = QStringLiteral(
        "dist_h_gl=80\r\ndist_l_gl=80\r\nKoefGlass=1.1\r\nKoefGlasHolder=0,05\r\nStandardID=STD");
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    const ModulTotals& t = f.ctx.totals;
    EXPECT_NEAR(t.Modul_koefHotPrem_M2_GL_Vizi, 0.64, 1e-12);
    // The frame share is what the visible glass leaves of the 1 m2 module: 1 - 0.64.
    EXPECT_NEAR(t.Modul_koefHotPrem_M2_Dograma, 0.36, 1e-12);
    EXPECT_NEAR(t.Modul_koefHotPrem_L_GL_Dista, 3.28, 1e-12);
    // The parts are 0.36 x 1.2 = 0.432 for the frame, 0.64 x 1.1 = 0.704 for the glass and 3.28 x
    // 0.05 = 0.164 for the glass edge. Their sum, 1.3, is over a module of 1 m2.
    EXPECT_NEAR(t.Modul_KoefHotPriemAll, 1.3, 1e-12);
    EXPECT_EQ(t.Modul_koefHotPremGlass, 1.1);
    EXPECT_EQ(t.Modul_koefHotPremDog, 1.2);

    // Hand values replace the elements' values.
    f.ctx.thermalHand.Modul_koefHotPremDog_HandFlag = 1;
    f.ctx.thermalHand.Modul_koefHotPremDog_Hand = 1.0;
    Calc_m2(c, f.ctx);
    // Only the frame term changes, from 0.36 x 1.2 to 0.36 x 1.0; the glass terms still come from
    // the pane, giving 1.228 in all.
    EXPECT_NEAR(f.ctx.totals.Modul_KoefHotPriemAll, 0.36 + 0.704 + 0.164, 1e-12);

    // A missing frame coefficient zeroes the value; with the switch on it is reported once.
    f.ctx.thermalHand = {};
    // The hand values are reset first; otherwise the hand frame value could stand in for the
    // coefficient removed here.
    c.at(frame).Variables.clear();
    f.ctx.KoefHotPriemAllMSG = 1;
    Calc_m2(c, f.ctx);
    // A missing coefficient is not a failed calculation: the totals stay valid and the areas are
    // kept, and only the combined value drops to 0.
    EXPECT_TRUE(f.ctx.totals.valid);
    EXPECT_EQ(f.ctx.totals.Modul_KoefHotPriemAll, 0);
    EXPECT_NEAR(f.ctx.totals.Modul_koefHotPrem_M2_GL_Vizi, 0.64, 1e-12);
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral("[Calc 8]")});
}

TEST(ModuleTotals, MissingAndHandHeatCoefficients)
{
    // A frame (1.2) whose cell is split into two panes, 5 and 6; the
    // message switch is on.
    struct {
        const char* what;
        const char* fill5;
        const char* vars5;
        const char* fill6;
        const char* vars6;
        // This one flag switches both hand glazing values, the glass and the holder; with it set,
        // the gaps in the panes are no longer reported.
        double glassHandFlag;
        // The log must match exactly. Messages about a pane end with its fill, so GB in the text
        // shows which of the two panes is incomplete.
        QStringList messages;
        bool valueZero;
        // These follow the last pane visited, not a mean or the first: with 1.1 on pane 5 and 1.3
        // on pane 6, 1.3 is stored. A gap in the last pane stores 0, while a gap in pane 5 is
        // overwritten by pane 6, although the combined value still becomes 0.
        double storedGlass, storedHolder;
    } cases[] = {
        {"both panes complete", "G", "KoefGlass=1.1\r\nKoefGlasHolder=0.05", "G",
         "KoefGlass=1.3\r\nKoefGlasHolder=0.04", 0, {}, false, 1.3, 0.04},
        {"the last pane lacks its glass value", "G", "KoefGlass=1.1\r\nKoefGlasHolder=0.05", "GB",
         "KoefGlasHolder=0.04", 0, {QStringLiteral("[Calc 5]: GB")}, true, 0, 0.04},
        {"a pane lacks both", "GB", "", "G", "KoefGlass=1.1\r\nKoefGlasHolder=0.05", 0,
         {QStringLiteral("[Calc 5]: GB"), QStringLiteral("[Calc 6]: GB")}, true, 1.1, 0.05},
        {"hand glazing values for every pane", "GB", "", "G", "KoefGlass=1.1\r\nKoefGlasHolder=0.05", 1,
         {}, false, 0.9, 0.03},
        {"no glazing", "", "", "", "", 0, {}, false, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        GeometryFixture f(1000, 1000);
        f.profiles.add(QStringLiteral("F50"), 50, 0);
        f.ctx.KoefHotPriemAllMSG = 1;
        f.ctx.thermalHand.Modul_koefHotPremGlass_HandFlag = k.glassHandFlag;
        f.ctx.thermalHand.Modul_koefHotPremGlass_Hand = 0.9;
        f.ctx.thermalHand.Modul_koefHotPremGlassHold_Hand = 0.03;
        Construction c;
        c.newModule(1000, 1000, {});
        const int32_t frame = placeFrame(c, 1, SubFrame);
        setProfiles(c.at(frame), QStringLiteral("F50"));
        c.at(frame).Variables = QStringLiteral("KoefHotPriem=1.2");
        // Rows are numbered as they are made: module 1, frame 2, its cell 3, then beam 4 and the
        // panes 5 and 6.
        const int32_t beam = splitCell(c, frame + 1, true, 500);
        c.at(beam).subtyp = SubBeamNullV;
        // Both end links of the null-profile beam point to the divided cell 3, which it spans from
        // top to bottom.
        c.at(beam).up_friend = c.at(beam).Down_friend = frame + 1;
        c.at(beam + 1).Fill = QString::fromLatin1(k.fill5);
        c.at(beam + 1).Variables = QString::fromLatin1(k.vars5);
        c.at(beam + 2).Fill = QString::fromLatin1(k.fill6);
        c.at(beam + 2).Variables = QString::fromLatin1(k.vars6);
        ASSERT_TRUE(Calc_From(c, false, f.ctx)) << f.texts().join('\n').toStdString();
        const ModulTotals& t = f.ctx.totals;
        EXPECT_TRUE(t.valid);
        EXPECT_EQ(f.texts(), k.messages);
        EXPECT_EQ(t.Modul_koefHotPremGlass, k.storedGlass);
        EXPECT_EQ(t.Modul_koefHotPremGlassHold, k.storedHolder);
        EXPECT_EQ(t.Modul_koefHotPremDog, 1.2);
        if (k.valueZero)
            EXPECT_EQ(t.Modul_KoefHotPriemAll, 0);
        else
            EXPECT_GT(t.Modul_KoefHotPriemAll, 0);
        // The areas are stored whatever is missing.
        const bool glazed = *k.fill5 != 0;
        // An empty fill text means no pane. Comparing the two conditions checks both directions:
        // glazed cases have an area, the unglazed one has none.
        EXPECT_EQ(t.Modul_koefHotPrem_M2_GL_Vizi > 0, glazed);
        EXPECT_EQ(t.Modul_koefHotPrem_L_GL_Dista > 0, glazed);
        if (!glazed) {
            // Without glazing the value is the frame coefficient.
            EXPECT_DOUBLE_EQ(t.Modul_koefHotPrem_M2_Dograma, 1);
            // The frame share is then the full 1 m2, so the value is 1 x 1.2.
            EXPECT_DOUBLE_EQ(t.Modul_KoefHotPriemAll, 1.2);
        }
    }
}

TEST(ModuleTotals, TwoWingWindowWithMullion)
{
    GeometryFixture f(2100, 1400);
    addWindowProfiles(f.profiles);
    Construction c = twoWingWindowWithMullion();
    const int32_t mullion = 4;
    // Element 10 begins at 1390, and the 650 mm wing widths used below belong to this position.
    c.at(10).X_up = 1390;
    for (int32_t wing : {8, 11})
        c.at(wing + 1).Fill = QStringLiteral("G");
    c.at(8).Variables = QStringLiteral("obkov=K1");
    c.at(5).Fill = QStringLiteral("G");
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    const ModulTotals& t = f.ctx.totals;
    ASSERT_TRUE(t.valid);
    EXPECT_EQ(t.Frames, 3);
    EXPECT_EQ(t.Modul_frames_W, 2);
    EXPECT_EQ(t.Modul_Beams, 1);
    // This fits four for each of the three frames, as in the single-frame test, and two more for
    // the mullion.
    EXPECT_EQ(t.Nuts, 14);
    // Only wing 8 names hardware, so the second wing adds nothing.
    EXPECT_EQ(t.Modul_Wings_Hardware, 1);
    // Areas and heights come from the design boxes: the wings share the
    // 1400 mm between the mullion's line (700) and the module's edge.
    EXPECT_NEAR(t.m2_open, 1.4 * 1.4, 1e-12);
    // The fixed area is the remainder of the module: 2.94 - 1.96 = 0.98 m2.
    EXPECT_NEAR(t.m2_fix, 2.1 * 1.4 - 1.4 * 1.4, 1e-12);
    EXPECT_NEAR(t.Modul_L_FlyBeam_SLM, 1.4, 1e-12);  // the first wing of the pair
    EXPECT_NEAR(t.Modul_L_Beam, 1.28, 1e-12);
    EXPECT_NEAR(t.Modul_L_Frame, 2 * 2.1 + 2 * 1.4, 1e-12);
    // Unlike the areas, these are the computed sizes: each wing measures 650 x 1280 mm, so its
    // perimeter is 3.86 m and the pair gives 7.72 m.
    EXPECT_NEAR(t.Modul_L_Wing, 4 * 0.65 + 4 * 1.28, 1e-12);
    EXPECT_EQ(t.Modul_N_GL, 3);
    auto inWing = [&c](int32_t id) { return vx::common::VarGet(QStringLiteral("InWing"), c.at(id).Variables); };
    EXPECT_EQ(inWing(5), QStringLiteral("0"));
    EXPECT_EQ(inWing(9), QStringLiteral("1"));
    EXPECT_EQ(inWing(12), QStringLiteral("1"));
    // Beams are marked as well as cells; this mullion stands outside the wings.
    EXPECT_EQ(inWing(mullion), QStringLiteral("0"));
    EXPECT_TRUE(inWing(8).isEmpty());  // wings themselves are not marked
}

TEST(ModuleTotals, MinimumAreasNetsAndBlinds)
{
    GeometryFixture f(2000, 1000);
    f.catalogue.glass.insert(QStringLiteral("SMALL"), OwnPriceInfo{0, 1, 0.5});
    f.catalogue.nets.insert(QStringLiteral("NET"), OwnPriceInfo{1, 0, 0});
    Construction c;
    c.newModule(2000, 1000, {});
    const int32_t beam = splitCell(c, 1, true, 400);  // a null-profile mullion: pieces 3 and 4
    c.at(beam).subtyp = SubBeamNullV;
    c.at(beam).up_friend = c.at(beam).Down_friend = 1;
    c.at(3).Fill = QStringLiteral("SMALL");  // 0.4 m2, raised to 0.5
    c.at(4).Fill = QStringLiteral("SMALL");  // 1.6 m2 stays
    // The first two extension parts add to the height and the last two to the width. The selection
    // spans both cells, so the box is 2000 x 1000 mm and grows to 2070 x 1030.
    c.at(3).exNodes = QStringLiteral("BlindS00=BL\r\nBlindS00SelStr=(3)(4)\r\nBlindS00CrC=10;20;30;40");
    // The same blind is named on both of its cells. Cell 4 is not first in the selection, which
    // keeps the blind from being counted twice.
    c.at(4).exNodes = QStringLiteral("BlindS00=BL\r\nBlindS00SelStr=(3)(4)");
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    const ModulTotals& t = f.ctx.totals;
    EXPECT_EQ(t.Modul_N_GL, 2);
    EXPECT_NEAR(t.Modul_M2_GL, 0.5 + 1.6, 1e-12);
    EXPECT_EQ(t.Modul_N_Blinds, 1);  // counted on the first cell of its selection
    EXPECT_NEAR(t.Modul_M2_Blinds, (1000 + 30) * (2000 + 70) / 1e6, 1e-12);
    // Only glazing cells of the selection span the blind: the divided root
    // cell named in it does not widen the box.
    c.at(3).exNodes = QStringLiteral("BlindS00=BL\r\nBlindS00SelStr=(3)(1)\r\nBlindS00CrC=10;20;30;40");
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    // Only cell 3, 400 mm wide, is left to span the box. Had the root counted, the width would
    // have been 2000.
    EXPECT_NEAR(f.ctx.totals.Modul_M2_Blinds, (1000 + 30) * (400 + 70) / 1e6, 1e-12);

    // A wing with a mosquito net of its own price.
    const int32_t wing = placeFrame(c, 4, SubWingSingle);
    c.at(wing).exNodes = QStringLiteral("Mosquito00=NET\r\nMosquito00CrC=0;0;5;5");
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    EXPECT_EQ(f.ctx.totals.Modul_N_OPMosquito, 1);
    // The wing has no profile set and fills the 1600 x 1000 mm cell; the last two parts widen the
    // net by 5 + 5 to 1610 mm.
    EXPECT_NEAR(f.ctx.totals.Modul_M2_OPMosquito, 1.61 * 1.0, 1e-12);

    // Extensions may use either decimal separator.
    c.at(wing).exNodes = QStringLiteral("Mosquito00=NET\r\nMosquito00CrC=0;0;2,5;2.5");
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    // 2,5 and 2.5 both read as two and a half, so the width grows by 5 mm.
    EXPECT_NEAR(f.ctx.totals.Modul_M2_OPMosquito, 1.605 * 1.0, 1e-12);

    // A part that is no number counts 0 and is told; an empty part is 0.
    f.lines.clear();
    c.at(wing).exNodes = QStringLiteral("Mosquito00=NET\r\nMosquito00CrC=0;;x;5");
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    // Only the final 5 applies. The bad part does not cancel its readable neighbours, and the
    // empty part is not reported.
    EXPECT_NEAR(f.ctx.totals.Modul_M2_OPMosquito, 1.605 * 1.0, 1e-12);
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral(
                             "Error Calc_m2:  - Mosquito00CrC of element %1 holds a part that is no number: 0;;x;5")
                                         .arg(wing)});
    f.lines.clear();
    // The net's text is removed so that its bad part is not reported again beside the blind's.
    c.at(wing).exNodes.clear();
    c.at(3).exNodes = QStringLiteral("BlindS00=BL\r\nBlindS00SelStr=(3)\r\nBlindS00CrC=10;20;3O;40");
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    // The third part holds the letter O, not a zero, so it counts 0 and the width grows by 40
    // instead of 70.
    EXPECT_NEAR(f.ctx.totals.Modul_M2_Blinds, (1000 + 30) * (400 + 40) / 1e6, 1e-12);
    EXPECT_EQ(f.texts(), QStringList{QStringLiteral(
                             "Error Calc_m2:  - BlindS00CrC of element 3 holds a part that is no number: 10;20;3O;40")});
}

TEST(ModuleTotals, ExtensionsOfFewerThanFourPartsAreLoggedAndLeftOut)
{
    // A net on the wing (element 4) and a blind on the cell inside it
    // (element 5), one of them with a short extension text; the totals are
    // still complete, the short text logged and not applied.
    struct Case {
        const char* net;
        const char* blind;
        // One line is expected in each case. The other text is either complete or empty, and an
        // empty text means no extension and is not reported.
        const char* logged;
    };
    const Case cases[] = {
        {"1;2", "0;0;0;0", "Error Calc_m2:  - Mosquito00CrC of element 4 has fewer than four parts: 1;2"},
        {"7", "", "Error Calc_m2:  - Mosquito00CrC of element 4 has fewer than four parts: 7"},
        {"0;0;0;0", "10;20;30", "Error Calc_m2:  - BlindS00CrC of element 5 has fewer than four parts: 10;20;30"},
        {"", "5;5", "Error Calc_m2:  - BlindS00CrC of element 5 has fewer than four parts: 5;5"},
    };
    for (const Case& k : cases) {
        GeometryFixture f(1000, 1000);
        f.profiles.add(QStringLiteral("F60"), 60, 0);
        Construction c;
        c.newModule(1000, 1000, {});
        const int32_t frame = placeFrame(c, 1, SubFrame);
        setProfiles(c.at(frame), QStringLiteral("F60"));
        const int32_t wing = placeFrame(c, frame + 1, SubWingSingle);
        // The expected messages name elements 4 and 5, so the ids must come out exactly so.
        ASSERT_EQ(wing, 4);
        setProfiles(c.at(wing), QStringLiteral("F60"));
        const int32_t cell = wing + 1;
        c.at(cell).Fill = QStringLiteral("4-16-4");
        c.at(wing).exNodes = QStringLiteral("Mosquito00=NET\r\nMosquito00CrC=") + QString::fromLatin1(k.net);
        c.at(cell).exNodes = QStringLiteral("BlindS00=BL\r\nBlindS00SelStr=(%1)\r\nBlindS00CrC=").arg(cell) +
                             QString::fromLatin1(k.blind);
        Calc_From(c, false, f.ctx);
        // The net is measured from sizes rounded to whole millimetres, the blind below from the
        // unrounded ones. Neither includes an extension, since the short text is not applied and
        // the complete ones are zeros.
        const double netArea = vx::vb::Round(c.at(wing).Real_x_down - c.at(wing).Real_x_up, 0) *
                               vx::vb::Round(c.at(wing).Real_y_down - c.at(wing).Real_y_up, 0) / 1e6;
        const double blindArea = (c.at(cell).Real_x_down - c.at(cell).Real_x_up) *
                                 (c.at(cell).Real_y_down - c.at(cell).Real_y_up) / 1e6;
        // Guards the comparison further down, which a cell collapsed to nothing could otherwise
        // pass.
        ASSERT_GT(blindArea, 0.5);
        const ModulTotals& t = f.ctx.totals;
        EXPECT_EQ(f.texts(), QStringList{QString::fromLatin1(k.logged)}) << k.logged;
        EXPECT_TRUE(t.valid) << k.logged;
        // This net is not in the catalogue, so it goes to the plain count and not to the one for
        // nets with their own price.
        EXPECT_EQ(t.Modul_N_Mosquito, 1) << k.logged;
        EXPECT_NEAR(t.Modul_M2_Mosquito, netArea, 1e-12) << k.logged;
        EXPECT_EQ(t.Modul_N_Blinds, 1) << k.logged;
        EXPECT_NEAR(t.Modul_M2_Blinds, blindArea, 1e-12) << k.logged;
        // The rest of the pass ran: glazing counted, areas set, cell marked.
        EXPECT_EQ(t.Modul_N_GL, 1) << k.logged;
        // The wing's design box is the whole module, so the 60 mm frame around it takes nothing
        // off the open area.
        EXPECT_DOUBLE_EQ(t.m2_open, 1) << k.logged;
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("InWing"), c.at(cell).Variables), QStringLiteral("1"));
    }
}

TEST(ModuleTotals, SillsAreCountedAcrossABlankIndex)
{
    // A blank value reads like an absent key; the sill list passes over
    // such a gap in stored data, so a sill after it is still counted.
    GeometryFixture f(1000, 1000);
    f.profiles.add(QStringLiteral("F60"), 60, 0);
    // This entry sends S2 to the own-price totals, while S1 stays plain. The first case below
    // shows that a bracketed addition such as (white) does not hinder the match.
    f.catalogue.sills.insert(QStringLiteral("S2"), true);
    Construction c;
    c.newModule(1000, 1000, {});
    const int32_t frame = placeFrame(c, 1, SubFrame);
    setProfiles(c.at(frame), QStringLiteral("F60"));
    ASSERT_TRUE(Calc_From(c, false, f.ctx));
    struct {
        const char* exNodes;
        // Counts are per sill and lengths are in metres: 1000 and 800 mm across the gap give 2
        // sills and 1.8.
        double plain, plainLength, own, ownLength;
    } cases[] = {
        {"Sill00=S1\r\nSill00_Lenght=1000\r\nSill01=S2(white)\r\nSill01_Lenght=500", 1, 1.0, 1, 0.5},
        {"Sill00=S1\r\nSill00_Lenght=1000\r\nSill01= \r\nSill02=S1\r\nSill02_Lenght=800", 2, 1.8, 0, 0},
        {"Sill01=S1\r\nSill01_Lenght=1000", 1, 1.0, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.exNodes);
        c.at(frame).exNodes = QString::fromLatin1(k.exNodes);
        // Sills do not affect the geometry, so the one Calc_From above serves all cases. This
        // overload takes the hand values as an argument and returns the totals.
        const ModulTotals t = Calc_m2(c, f.ctx.thermalHand, f.ctx);
        ASSERT_TRUE(t.valid);
        EXPECT_EQ(t.Modul_N_Sill, k.plain);
        EXPECT_DOUBLE_EQ(t.Modul_Lt_Sill, k.plainLength);
        EXPECT_EQ(t.Modul_N_OPSill, k.own);
        EXPECT_DOUBLE_EQ(t.Modul_Lt_OPSill, k.ownLength);
    }
}

TEST(ModuleTotals, IsExtendedOpenLooksAboveTheElement)
{
    Construction c;
    c.newModule(1000, 1000, {});
    const int32_t frame = placeFrame(c, 1, SubFrame);          // 2, 3
    const int32_t wing = placeFrame(c, frame + 1, SubWingSingle);  // 4, 5
    EXPECT_FALSE(IsExtendedOpen(c, wing, c.at(wing).Path));   // itself is not looked at
    EXPECT_TRUE(IsExtendedOpen(c, wing + 1, c.at(wing + 1).Path));
    // No row 9 exists: the answer comes from the ids in the path, where wing 4 stands above.
    EXPECT_TRUE(IsExtendedOpen(c, 9, QStringLiteral("-1- -2- -4- -9-")));
    // Cell 3 holds the wing, but what lies below an element does not count; above it are only the
    // frame and the module.
    EXPECT_FALSE(IsExtendedOpen(c, 3, c.at(3).Path));
    EXPECT_FALSE(IsExtendedOpen(c, 1, QStringLiteral("-1-")));
}

}  // namespace
