#include "bom_fixture.h"
#include "geometry/geometry_fixtures.h"
#include "pricing/materials/accessory_entries.h"
#include "pricing/materials/element_lookups.h"
#include "model/modul_corners.h"
#include "platform/db/write_fault.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace vx::pricing;
using namespace vx::test;

namespace {

// Expected values of some columns of one row; every other column is checked
// only where a test says so.
struct Cell {
    Cell(const char* c, const QString& v) : column(QString::fromLatin1(c)), value(v) {}
    Cell(const char* c, const char* v) : column(QString::fromLatin1(c)), value(QString::fromUtf8(v)) {}
    Cell(const char* c, double v) : column(QString::fromLatin1(c)), value(v) {}
    QString column;
    QVariant value;
};
using Cells = QList<Cell>;

void expectRow(const QVariantMap& row, const Cells& cells, int index)
{
    for (const auto& [column, value] : cells) {
        const QVariant got = row.value(column.toLower());
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int)
            EXPECT_NEAR(got.toDouble(), value.toDouble(), 1e-9) << "row " << index << " column " << qPrintable(column);
        else
            EXPECT_EQ(got.toString().toStdString(), value.toString().toStdString())
                << "row " << index << " column " << qPrintable(column);
    }
}

void expectRows(const QList<QVariantMap>& rows, const QList<Cells>& expected)
{
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i)
        expectRow(rows[i], expected[i], i);
}

TEST(CartPlace, SlotsOfACartWithTheLastSlotForZero)
{
    struct Case {
        int32_t N, K, P, D, cart, slot;
    };
    // Accessory places: index = N - (K - P); a slot of 0 is the cart's last.
    const Case cases[] = {
        {23, 1, 1, 20, 2, 3},  {40, 1, 1, 20, 2, 20}, {41, 3, 1, 20, 2, 19},
        {42, 3, 2, 20, 3, 1},  {22, 3, 1, 20, 1, 20}, {1, 1, 1, 20, 1, 1},
        {20, 1, 1, 20, 1, 20}, {21, 1, 1, 20, 2, 1},  {7, 1, 1, 1, 7, 1},
    };
    for (const Case& c : cases) {
        const CartPlace p = accessoryCartPlace(c.N, c.K, c.P, c.D);
        EXPECT_EQ(p.cart, c.cart) << c.N << " " << c.K << " " << c.P;
        EXPECT_EQ(p.slot, c.slot) << c.N << " " << c.K << " " << c.P;
    }
}

TEST(HandleSideMark, OnlyTheHandleSideCarriesTheMark)
{
    struct Case {
        int16_t side, index, poss, edit, mark;
    };
    const Case cases[] = {
        {2, 3, 450, 0, 1}, {2, 3, 450, 1, 450}, {2, 5, 450, 1, 0}, {1, 1, 300, 0, 1},
        {3, 5, 950, 1, 950}, {4, 7, 10, 0, 1}, {4, 0, 10, 0, 0}, {5, 7, 10, 1, 0}, {0, 1, 10, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandleSideMark(c.side, c.index, c.poss, c.edit), c.mark)
            << c.side << " " << c.index << " " << c.poss << " " << c.edit;
}

TEST(CarCellsSetting, BelowOneIsRefused)
{
    BomSettings s;
    EXPECT_FALSE(setCarCells(s, 0));
    EXPECT_FALSE(setCarCells(s, -3));
    EXPECT_FALSE(setCarCells(s, 0.4));
    EXPECT_EQ(s.CarCells, 20);
    EXPECT_TRUE(setCarCells(s, 12));
    EXPECT_EQ(s.CarCells, 12);
}

const QString kFrameVars = QStringLiteral(
    "Reinforcement=ST-F70\r\nReinfCorr=5\r\nPl_frame=6\r\nPl_frame_medial_result=2\r\nopening=0");

// A rectangular frame on a module of 1000 x 800 in VF7001 (Dim_in 70, Dim_out
// 0: nothing outside the module's outline, comment "Frame 70 mm, 5 chambers",
// Catalog VX70, Group PVC-PROF, gasket 1): its outline is the module's
// 1000 x 800, the sides are mitred at 45 degrees and cut at their outline
// length.
Cells frameSide(const QString& name, int a15, double cut, double other, double cart, double slot,
                double count = 1)
{
    return {{"s0", "VF7001"},
            {"s1", "Frame 70 mm, 5 chambers"},
            {"s2", "line"},
            {"s3", "7/3/2/" + name},
            {"s8", "VX70"},
            {"s9", "PVC-PROF"},
            {"s14", "7/3"},
            {"s15", "7/3/2/" + QString::number(a15)},
            {"a0", cut / 1000},
            {"a1", 45.0},
            {"a2", 45.0},
            {"a3", 0.0},
            {"a4", 0.0},
            {"a5", count},
            {"a14", (cut - 6 + 2) / 1000},
            {"a15", double(a15)},
            {"a16", other / 1000},
            {"a17", 0.0},
            {"a18", 0.0},
            {"a19", 1.0},
            {"a20", 0.0},
            {"a21", cart},
            {"a22", slot},
            {"a23", 0.0},
            {"a25", 2.0}};
}

// ST-F70: unit m, bar material cut at 90 degrees, Catalog VX70, Group STEEL,
// group SAW-ST not cut in pairs. Length = outline - 2 x round(70 / tan 45)
// - 2 x ReinfCorr 5.
Cells frameSteel(int piece, double length, double cart, double slot, double count = 1)
{
    return {{"s0", "ST-F70"}, {"s2", "m"},         {"s3", "7/3/2/" + QString::number(piece)},
            {"s6", "optima"}, {"s8", "VX70"},      {"s9", "STEEL"},
            {"s14", "7/3"},   {"s15", "7/3/2/" + QString::number(piece)},
            {"a0", length / 1000},
            {"a1", 1000.0},   {"a2", 800.0},       {"a3", count},
            {"a5", 90.0},     {"a6", 90.0},        {"a18", 1.0},
            {"a19", 0.0},     {"a20", 4.0},        {"a21", cart},
            {"a22", slot},    {"a23", 0.0},        {"a24", 0.0},
            {"a25", 2.0}};
}

TEST(FrameRows, RectangularFrameOnTheDemoCatalogue)
{
    BomFixture f;
    f.frameModule(1000, 800, QStringLiteral("VF7001"), kFrameVars);
    f.prepare();
    const BomResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skipped.isEmpty());
    expectRows(f.rows(QStringLiteral("Report1")),
               {frameSide("Left side", 1, 800, 1000, 1, 1), frameSide("Bottom side", 3, 1000, 800, 1, 1),
                frameSide("Right side", 5, 800, 1000, 1, 1), frameSide("Top side", 7, 1000, 800, 1, 1)});
    // Paired: Left with Right, then Down with Up.
    expectRows(f.rows(QStringLiteral("Report4")),
               {frameSteel(1, 650, 1, 1), frameSteel(5, 650, 1, 1), frameSteel(3, 850, 1, 1),
                frameSteel(7, 850, 1, 1)});
    // One frame on the carts; two pair numbers for the piece, one for each
    // reinforcement pair.
    EXPECT_EQ(f.state.CartCounters, (std::array<int32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(f.state.PairCounter, 4);
    // The frame's inner cell (860 x 660) is the last element: it starts from
    // the module's record and sets its own size; the frame's profile width,
    // catalogue and steel length do not reach it.
    EXPECT_EQ(r.vars.OPEN, QStringLiteral("0"));
    EXPECT_EQ(r.vars.W, 0);
    EXPECT_EQ(r.vars.OPPRPERO, 0);
    EXPECT_EQ(r.vars.CATALOGUE, QString());
    EXPECT_EQ(r.vars.L, 860);
    EXPECT_EQ(r.vars.P, 3040);
    EXPECT_EQ(r.vars.OPACCESSNN, 0);
}

TEST(FrameRows, CountedThreePerPieceAndNotCrossingSlotTwenty)
{
    // 19 frames already on the carts: the three pieces take slot 20 of the
    // first cart and slots 1 and 2 of the second; each reinforcement goes
    // with its own piece.
    BomFixture f;
    f.frameModule(1000, 800, QStringLiteral("VF7001"), kFrameVars);
    f.prepare();
    f.ctx.Modul_Count = 3;
    f.state.CartCounters[CartFrames] = 19;
    ASSERT_TRUE(f.run(true).ok);
    const auto profiles = f.rows(QStringLiteral("Report1"));
    const auto steel = f.rows(QStringLiteral("Report4"));
    ASSERT_EQ(profiles.size(), 12);
    ASSERT_EQ(steel.size(), 12);
    const double places[3][2] = {{1, 20}, {2, 1}, {2, 2}};
    for (int piece = 0; piece < 3; ++piece) {
        const double cart = places[piece][0], slot = places[piece][1];
        expectRow(profiles[piece * 4], frameSide("Left side", 1, 800, 1000, cart, slot), piece * 4);
        expectRow(profiles[piece * 4 + 3], frameSide("Top side", 7, 1000, 800, cart, slot), piece * 4 + 3);
        expectRow(steel[piece * 4], frameSteel(1, 650, cart, slot), piece * 4);
        expectRow(steel[piece * 4 + 3], frameSteel(7, 850, cart, slot), piece * 4 + 3);
    }
    EXPECT_EQ(f.state.CartCounters[CartFrames], 22);
    EXPECT_EQ(f.state.PairCounter, 12);

    // Not per piece: one set standing for all three, on the slot of the
    // last count.
    BomFixture g;
    g.frameModule(1000, 800, QStringLiteral("VF7001"), kFrameVars);
    g.prepare();
    g.ctx.Modul_Count = 3;
    g.state.CartCounters[CartFrames] = 19;
    ASSERT_TRUE(g.run(false).ok);
    expectRows(g.rows(QStringLiteral("Report1")),
               {frameSide("Left side", 1, 800, 1000, 1, 20, 3), frameSide("Bottom side", 3, 1000, 800, 1, 20, 3),
                frameSide("Right side", 5, 800, 1000, 1, 20, 3), frameSide("Top side", 7, 1000, 800, 1, 20, 3)});
    expectRows(g.rows(QStringLiteral("Report4")),
               {frameSteel(1, 650, 1, 20, 3), frameSteel(5, 650, 1, 20, 3), frameSteel(3, 850, 1, 20, 3),
                frameSteel(7, 850, 1, 20, 3)});
    EXPECT_EQ(g.state.CartCounters[CartFrames], 20);
}

TEST(FrameRows, TwoRunsWithoutAClearContinueTheNumbering)
{
    BomFixture f;
    f.frameModule(1000, 800, QStringLiteral("VF7001"), kFrameVars);
    f.prepare();
    ASSERT_TRUE(f.run().ok);
    ASSERT_TRUE(f.run().ok);
    const auto profiles = f.rows(QStringLiteral("Report1"));
    ASSERT_EQ(profiles.size(), 8);
    expectRow(profiles[4], frameSide("Left side", 1, 800, 1000, 1, 2), 4);
    EXPECT_EQ(f.state.CartCounters[CartFrames], 2);
    EXPECT_EQ(f.state.PairCounter, 8);

    // The clear empties every table and starts the numbering again.
    ASSERT_TRUE(Clear_Report_Tables(*f.work, f.state, f.log));
    for (const QString& table : reportTableNames())
        EXPECT_EQ(f.count(table), 0) << qPrintable(table);
    EXPECT_EQ(f.state, ReportState{});
    ASSERT_TRUE(f.run().ok);
    expectRow(f.rows(QStringLiteral("Report1"))[0], frameSide("Left side", 1, 800, 1000, 1, 1), 0);
}

TEST(FrameRows, ClosedGateWritesNothing)
{
    BomFixture f;
    f.frameModule(1000, 800, QStringLiteral("VF7001"), kFrameVars);
    f.prepare();
    f.c.at(2).Out_open_flag = false;
    const BomResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rowsWritten, 0);
    EXPECT_EQ(f.state, ReportState{});
}

TEST(BadInput, TheItemIsSkippedAndTheRestWritten)
{
    struct Case {
        const char* name;
        QString variables;
        QString leftProfile;
        int profileRows;
        int steelRows;
        SkippedItem skipped;
        int32_t loggedCode;
    };
    const Case cases[] = {
        // The Left row goes, and with it its reinforcement; the Right keeps its own.
        {"unknown profile", kFrameVars, QStringLiteral("NOPE"), 3, 3, {2, 0, QStringLiteral("NOPE")}, 0},
        {"unknown reinforcement", QString(kFrameVars).replace("ST-F70", "ST-XX"), QStringLiteral("VF7001"), 4, 0,
         {2, 1021, QStringLiteral("ST-XX")}, 1021},
        {"handle side out of range", kFrameVars + QStringLiteral("\r\nHandle_Side=99999"), QStringLiteral("VF7001"),
         0, 0, {2, 0, QStringLiteral("Handle_Side")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BomFixture f;
        f.frameModule(1000, 800, QStringLiteral("VF7001"), c.variables);
        f.prepare();
        f.c.at(2).Left_prof = c.leftProfile;
        f.lines.clear();
        const BomResult r = f.run();
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(f.count(QStringLiteral("Report1")), c.profileRows);
        EXPECT_EQ(f.count(QStringLiteral("Report4")), c.steelRows);
        ASSERT_FALSE(r.skipped.isEmpty());
        EXPECT_EQ(r.skipped.first(), c.skipped);
        EXPECT_TRUE(f.codes().contains(c.loggedCode));
    }
}

TEST(BadInput, OtherElementsKeepTheirRows)
{
    // Two frames side by side; the faulty one loses only its own rows.
    BomFixture f;
    f.c.newModule(2000, 800, {});
    f.geo.module.width = 2000;
    f.geo.module.height = 800;
    const int32_t beam = splitCell(f.c, 1, true, 1000, QStringLiteral("VM7201"));
    const int32_t left = placeFrame(f.c, beam + 1, vx::model::SubFrame, QStringLiteral("VF7001"));
    const int32_t right = placeFrame(f.c, beam + 2, vx::model::SubFrame, QStringLiteral("VF7001"));
    f.c.at(left).Variables = kFrameVars + QStringLiteral("\r\nHandle_Poss=1e9");
    f.c.at(right).Variables = kFrameVars;
    f.prepare();
    const BomResult r = f.run();
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.skipped.size(), 1);
    EXPECT_EQ(r.skipped[0].elementId, left);
    QList<QVariantMap> rows;
    for (const auto& row : f.rows(QStringLiteral("Report1"))) {
        EXPECT_FALSE(row.value("s3").toString().startsWith("7/3/" + QString::number(left) + "/"));
        if (row.value("s3").toString().startsWith("7/3/" + QString::number(right) + "/"))
            rows.append(row);
    }
    ASSERT_EQ(rows.size(), 4);
    // The skipped frame took no place on the carts.
    EXPECT_EQ(rows[0].value("a22").toInt(), 1);
    EXPECT_EQ(f.state.CartCounters[CartFrames], 1);
}

TEST(DatabaseFailure, ARunThatCannotWriteChangesNothing)
{
    BomFixture f;
    f.frameModule(1000, 800, QStringLiteral("VF7001"), kFrameVars);
    f.prepare();
    ASSERT_TRUE(f.run().ok);
    const ReportState before = f.state;
    for (int64_t n : {1, 3, 8}) {
        vx::db::failNthWrite(n);
        const BomResult r = f.run();
        vx::db::failNthWrite(0);
        EXPECT_FALSE(r.ok) << n;
        EXPECT_EQ(f.count(QStringLiteral("Report1")), 4) << n;
        EXPECT_EQ(f.count(QStringLiteral("Report4")), 4) << n;
        EXPECT_EQ(f.state, before) << n;
    }
    // A clear that fails keeps the rows and the counters.
    vx::db::failNthWrite(2);
    EXPECT_FALSE(Clear_Report_Tables(*f.work, f.state, f.log));
    vx::db::failNthWrite(0);
    EXPECT_EQ(f.count(QStringLiteral("Report1")), 4);
    EXPECT_EQ(f.count(QStringLiteral("Report4")), 4);
    EXPECT_EQ(f.state, before);
}

}  // namespace

namespace {

// The frame module with machining lines. dist_b 20 lowers the frame's
// bottom: its outline runs from 0 to 1366 and from 0 to 820. Pl 3 adds
// half of it (as the mitre gives it) at each end of every piece.
TEST(MachiningData, SideOperationsAndMemoUnderACommaSeparator)
{
    BomFixture f;
    f.ctx.decimalSeparator = u',';
    const int32_t frame =
        f.frameModule(1366, 800, QStringLiteral("VF7001"), kFrameVars + QStringLiteral("\r\ndist_b=20\r\nPl=3"));
    f.c.at(frame).MachineOperations = QStringLiteral(
        "L;DR;5;100+OPAD_CORR;8;9;dropped\r\n"
        "  d;X;Y;OPAL+L/4;1;2\r\n"
        "U1;a;b;W;c;d\r\n"
        "CU;H;1;OPAL+10;2;3");
    f.prepare();
    const BomResult r = f.run();
    ASSERT_TRUE(r.ok);
    const auto rows = f.rows(QStringLiteral("Report1"));
    ASSERT_EQ(rows.size(), 4);
    // Left: its lower end 820 less dist_b 20, plus 100; fields 4 and 5 kept,
    // the seventh dropped.
    EXPECT_EQ(rows[0].value("m0").toString(), QStringLiteral("L;DR;5;900;8;9\r\n"));
    // Down, taken with a lower-case letter and leading blanks: the left end
    // 0 plus a quarter of the side's 1366.
    EXPECT_EQ(rows[1].value("m0").toString(), QStringLiteral("d;X;Y;341,5;1;2\r\n"));
    EXPECT_EQ(rows[2].value("m0").toString(), QString());
    EXPECT_EQ(rows[3].value("m0").toString(), QStringLiteral("U1;a;b;70;c;d\r\n"));
    const QStringList memo = rows[1].value("m1").toString().split(QStringLiteral("\r\n"));
    ASSERT_EQ(memo.size(), 13);
    EXPECT_EQ(memo.mid(0, 2), (QStringList{"Down_X1=1366", "Down_X2=0"}));
    EXPECT_TRUE(memo[2].startsWith(QStringLiteral("Pl_a1=1,5"))) << qPrintable(memo[2]);
    EXPECT_TRUE(memo[3].startsWith(QStringLiteral("Pl_a2=1,5"))) << qPrintable(memo[3]);
    EXPECT_EQ(memo.mid(4), (QStringList{"framePrPos=3", "Lenght=1369", "Original_Lenght=1366", "SubTyp=0",
                                        "FrameWidth=1366", "FrameHeight=820", "W=70", "OpPrPero=0",
                                        "ReinfCorr=10"}));
    EXPECT_EQ(rows[0].value("m1").toString().section(QStringLiteral("\r\n"), 0, 1),
              QStringLiteral("Left_Y1=820\r\nLeft_Y2=0"));
}

TEST(MachiningData, WithoutReinforcementTheCorrectionIsZero)
{
    BomFixture f;
    f.frameModule(1000, 800, QStringLiteral("VF7001"), QStringLiteral("ReinfCorr=5"));
    f.prepare();
    ASSERT_TRUE(f.run().ok);
    EXPECT_TRUE(f.rows(QStringLiteral("Report1"))[0].value("m1").toString().endsWith(QStringLiteral("\r\nReinfCorr=0")));
    EXPECT_EQ(f.count(QStringLiteral("Report4")), 0);
}

// A single wing (VW7101: Dim_in 70, Dim_out 8) in the frame's cell.
struct WingModule {
    BomFixture f;
    int32_t frame = 0, wing = 0;
    explicit WingModule(const QString& wingVariables)
    {
        frame = f.frameModule(1000, 800, QStringLiteral("VF7001"), QString());
        wing = placeFrame(f.c, frame + 1, vx::model::SubWingSingle, QStringLiteral("VW7101"));
        f.c.at(wing).Variables = wingVariables;
        f.c.at(wing).up_friend = frame;
        f.c.at(wing).Down_friend = frame;
    }
};

TEST(MachiningData, AWingsOperationsGoOntoTheFrameAroundIt)
{
    WingModule m(QStringLiteral("opening=2"));
    m.f.c.at(m.wing).MachineOperations = QStringLiteral("CU;H;1;OPAL+10;2;3\r\nCD;K;1;L;2;3");
    m.f.prepare();
    m.f.ctx.Modul_Count = 2;
    ASSERT_TRUE(m.f.run(true).ok);
    const auto rows = m.f.rows(QStringLiteral("Report1"));
    int upRows = 0;
    for (const auto& row : rows) {
        const QString key = row.value("s15").toString();
        const QString m0 = row.value("m0").toString();
        if (key == QStringLiteral("7/3/2/7")) {
            ++upRows;
            // Once, though the wing's two pieces both hand it over.
            EXPECT_EQ(m0, QStringLiteral("CU;H;1;80;2;3;\r\n"));
        } else if (key == QStringLiteral("7/3/2/3")) {
            EXPECT_EQ(m0, QStringLiteral("CD;K;1;860;2;3;\r\n"));
        } else {
            EXPECT_EQ(m0, QString()) << qPrintable(key);
        }
    }
    EXPECT_EQ(upRows, 2);
}

TEST(BadInput, AShortMachiningLineSkipsOnlyItsElement)
{
    WingModule m(QStringLiteral("opening=2"));
    m.f.c.at(m.wing).MachineOperations = QStringLiteral("L;1;2;3");
    m.f.prepare();
    const BomResult r = m.f.run();
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.skipped.size(), 1);
    EXPECT_EQ(r.skipped[0].elementId, m.wing);
    EXPECT_EQ(m.f.count(QStringLiteral("Report1")), 4);  // the frame's
    for (const auto& row : m.f.rows(QStringLiteral("Report1")))
        EXPECT_EQ(row.value("s3").toString().section(u'/', 2, 2), QStringLiteral("2"));
}

TEST(WingRows, HandleMarkOpeningAndCarts)
{
    WingModule m(QStringLiteral("opening=2\r\nHandle_Flag=1\r\nHandle_Side=3\r\nHandle_Edit=1\r\nHandle_Poss=950"));
    m.f.prepare();
    const BomResult r = m.f.run();
    ASSERT_TRUE(r.ok);
    const auto rows = m.f.rows(QStringLiteral("Report1"));
    ASSERT_EQ(rows.size(), 8);
    for (int i = 4; i < 8; ++i) {
        const auto& row = rows[i];
        EXPECT_EQ(row.value("s0").toString(), QStringLiteral("VW7101"));
        EXPECT_EQ(row.value("s3").toString().section(u'/', 0, 2), QStringLiteral("7/3/4"));
        EXPECT_EQ(row.value("a20").toInt(), 1);
        EXPECT_EQ(row.value("a21").toInt(), 1);
        EXPECT_EQ(row.value("a22").toInt(), 1);
        EXPECT_EQ(row.value("a17").toInt(), 2);
        EXPECT_EQ(row.value("a18").toInt(), row.value("a15").toInt() == 5 ? 950 : 0);
    }
    EXPECT_EQ(r.vars.OPEN, QStringLiteral("1"));
    EXPECT_EQ(m.f.state.CartCounters, (std::array<int32_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(m.f.state.PairCounter, 4);
}

}  // namespace

namespace {

// A window of 1400 x 1000 in VF7001: mullion 4 (VM7201: Dim_in 84, Dim_out
// 8, comment "Mullion / transom 84 mm") at 700 in the frame's cell, the
// fixed light 5 on its left, wing 7 (VW7101) in cell 6 on its right.
struct MullionWindow {
    BomFixture f;
    int32_t frame = 0, mullion = 0, wing = 0;
    MullionWindow()
    {
        frame = f.frameModule(1400, 1000, QStringLiteral("VF7001"), QString());
        mullion = splitCell(f.c, frame + 1, true, 700, QStringLiteral("VM7201"));
        wing = placeFrame(f.c, mullion + 2, vx::model::SubWingSingle, QStringLiteral("VW7101"));
        vx::model::Element& m = f.c.at(mullion);
        m.up_friend = m.Down_friend = frame + 1;
        m.left_friend = frame;
        m.right_friend = wing;
    }
};

TEST(BeamRows, MullionRowReinforcementAndOperations)
{
    MullionWindow w;
    vx::model::Element& m = w.f.c.at(w.mullion);
    m.Variables = QStringLiteral("Reinforcement=ST-M70\r\nReinfCorr=2\r\nPl_t=4\r\nPl_t_medial_result=1\r\nInWing=1");
    m.MachineOperations = QStringLiteral(
        "SELF;S;1;POS[]+1;2;3\r\n"
        "R_FR;H;1;L/2;2;3;7\r\n"
        "L_FR;H;1;OPAD;2;3;7;8\r\n"
        "XX;a;b;1;c;d");
    w.f.prepare();
    w.f.ctx.Modul_Count = 3;
    const BomResult r = w.f.run(true);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skipped.isEmpty());
    const auto rows = w.f.rows(QStringLiteral("Report1"));
    // Frame, mullion and wing, three pieces each, in Id order.
    ASSERT_EQ(rows.size(), 12 + 3 + 12);
    // The mullion runs over the frame's inner light, 70 to 930: 860 mm, square
    // ends; its axis at 700; a14 = (860 - Pl_t 4 + 1) / 1000.
    for (int pass = 0; pass < 3; ++pass) {
        const auto& row = rows[12 + pass];
        expectRow(row,
                  {{"s0", "VM7201"}, {"s1", "Mullion / transom 84 mm"}, {"s2", "line"}, {"s3", "7/3/4/V"},
                   {"s8", "VX70"}, {"s9", "PVC-PROF"}, {"s14", "7/3"}, {"s15", "7/3/4/0"}, {"a0", 0.86},
                   {"a1", 90.0}, {"a2", 90.0}, {"a5", 1.0}, {"a14", 0.857}, {"a15", 0.0}, {"a19", 1.0},
                   {"a20", 2.0}, {"a21", 1.0}, {"a22", double(pass + 1)}, {"a23", 0.0}, {"a25", 2.0},
                   // Its own operation with the axis for POS[]; the unknown target is dropped.
                   {"m0", "SELF;S;1;701;2;3\r\n"},
                   // No wing on its left: the screws go in from the left.
                   {"m1", "Left_Y1=930\r\nLeft_Y2=70\r\nRight_Y1=70\r\nRight_Y2=930\r\nPosition=700\r\n"
                          "Pl_t_cor=0\r\nPero_corr_a1=0\r\nPero_corr_a2=0\r\nLenght=860\r\nOriginal_Lenght=860\r\n"
                          "SubTyp=22\r\ndim_in=84\r\ndim_out=8\r\nVintPos=VLeft\r\nW=92"}},
                  12 + pass);
    }
    // L_FR onto the frame's Left rows, once each, fields 6 and 7 dropped,
    // OPAD the mullion's lower end; the wing on the right is reported after
    // the mullion, so its R_FR line finds no row yet.
    for (const auto& row : rows) {
        const QString key = row.value("s15").toString();
        if (key == QStringLiteral("7/3/2/1"))
            EXPECT_EQ(row.value("m0").toString(), QStringLiteral("L_FR;H;1;930;2;3;OR\r\n"));
        else if (key != QStringLiteral("7/3/4/0"))
            EXPECT_EQ(row.value("m0").toString(), QString()) << qPrintable(key);
    }
    // The steel: 860 less no cut at square ends, less 2 x ReinfCorr 2; each
    // on its own pass's slot.
    const auto steel = w.f.rows(QStringLiteral("Report4"));
    ASSERT_EQ(steel.size(), 3);
    for (int pass = 0; pass < 3; ++pass)
        expectRow(steel[pass],
                  {{"s0", "ST-M70"}, {"s3", "7/3/4/10"}, {"s15", "7/3/4/10"}, {"a0", 0.856}, {"a3", 1.0},
                   {"a20", 6.0}, {"a21", 1.0}, {"a22", double(pass + 1)}, {"a23", 0.0}},
                  pass);
    EXPECT_EQ(w.f.state.CartCounters, (std::array<int32_t, 4>{3, 3, 3, 0}));
}

TEST(BeamRows, NotPerPieceOneRowForAll)
{
    MullionWindow w;
    w.f.c.at(w.mullion).Variables = QStringLiteral("Reinforcement=ST-M70");
    w.f.prepare();
    w.f.ctx.Modul_Count = 3;
    ASSERT_TRUE(w.f.run(false).ok);
    const auto rows = w.f.rows(QStringLiteral("Report1"));
    ASSERT_EQ(rows.size(), 4 + 1 + 4);
    expectRow(rows[4], {{"s15", "7/3/4/0"}, {"a5", 3.0}, {"a22", 1.0}}, 4);
    const auto steel = w.f.rows(QStringLiteral("Report4"));
    ASSERT_EQ(steel.size(), 1);
    expectRow(steel[0], {{"a0", 0.86}, {"a3", 3.0}, {"a22", 1.0}}, 0);
}

TEST(BeamRows, AShortLineOfAnyTargetSkipsTheBeam)
{
    MullionWindow w;
    w.f.c.at(w.mullion).MachineOperations = QStringLiteral("XX;a;b;1");
    w.f.prepare();
    const BomResult r = w.f.run();
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.skipped.size(), 1);
    EXPECT_EQ(r.skipped[0].elementId, w.mullion);
    EXPECT_EQ(w.f.count(QStringLiteral("Report1")), 8);  // frame and wing
    EXPECT_EQ(w.f.state.CartCounters[CartBeams], 0);
}

TEST(BeamFriends, TheSideWithoutAWing)
{
    // A transom 20 at y 500 to 520 from x 0 to 1000; what lies on either side.
    auto box = [](int32_t id, int16_t subtyp, double x1, double y1, double x2, double y2) {
        vx::model::Element e;
        e.Id = id;
        e.Typ = subtyp == 0 ? 0 : subtyp < 10 ? 0 : 10;
        e.subtyp = subtyp;
        e.X_up = x1;
        e.Y_up = y1;
        e.X_down = x2;
        e.Y_down = y2;
        return e;
    };
    struct Case {
        const char* name;
        QList<vx::model::Element> others;
        const char* horizontal;
    };
    const Case cases[] = {
        {"nothing around", {}, "Hup"},
        {"a pane above", {box(30, 12, 0, 0, 1000, 500)}, "Hup"},
        {"a wing above", {box(30, 1, 0, 0, 1000, 500)}, "Hdown"},
        {"wings on both sides", {box(30, 1, 0, 0, 1000, 500), box(31, 4, 100, 520, 900, 900)}, "",},
        {"a wing above, a pane below", {box(30, 2, 0, 0, 500, 500), box(31, 12, 0, 520, 1000, 900)}, "Hdown"},
        {"a wing wider than the transom", {box(30, 1, -10, 0, 1000, 500)}, "Hup"},
        {"a wing that does not touch", {box(30, 1, 0, 0, 1000, 499)}, "Hup"},
    };
    for (const Case& c : cases) {
        vx::model::Construction con;
        con.put(box(20, 21, 0, 500, 1000, 520));
        for (const auto& e : c.others)
            con.put(e);
        vx::model::EngineLog log;
        EXPECT_EQ(BeamFriends(con, 20, QStringLiteral("Hup"), 0, 500, 1000, 520, log), QString::fromLatin1(c.horizontal))
            << c.name;
    }
    // The vertical reading, by the same rule turned.
    vx::model::Construction con;
    con.put(box(20, 22, 500, 0, 520, 1000));
    con.put(box(30, 1, 0, 0, 500, 1000));
    vx::model::EngineLog log;
    EXPECT_EQ(BeamFriends(con, 20, QStringLiteral("VLeft"), 500, 0, 520, 1000, log), QStringLiteral("VRight"));
    con.put(box(31, 1, 520, 0, 900, 1000));
    EXPECT_EQ(BeamFriends(con, 20, QStringLiteral("VLeft"), 500, 0, 520, 1000, log), QString());
    // A mullion at 611,5 between the sashes that end there, as stored.
    vx::model::Construction half;
    half.put(box(20, 22, 611.5, 0, 611.5, 1437));
    half.put(box(30, 1, 0, 0, 611.5, 1437));
    EXPECT_EQ(BeamFriends(half, 20, QStringLiteral("VLeft"), 611.5, 0, 611.5, 1437, log), QStringLiteral("VRight"));
    half.put(box(31, 1, 611.5, 0, 1273, 1437));
    EXPECT_EQ(BeamFriends(half, 20, QStringLiteral("VLeft"), 611.5, 0, 611.5, 1437, log), QString());
    EXPECT_EQ(log.ErrorCount, 0);
    EXPECT_EQ(BeamFriends(con, 20, QStringLiteral("Vleft"), 500, 0, 520, 1000, log), QString());
    EXPECT_EQ(log.ErrorCount, 1);
}

}  // namespace

namespace {

// The frame module with accessory lines; the frame is 1000 x 800.
const QString kAccessories = QStringLiteral(
    "MC-CONN = 4\r\n"
    "GB-PAIR(WHITE) = 2 X 1450\r\n"
    "IF L > 2000\r\n"
    "FS-SCREW = 99\r\n"
    "ENDIF\r\n"
    "GB-PAIR = 12 X 100");

Cells connector(double count) // MC-CONN: unit n, group HW
{
    return {{"s0", "MC-CONN"}, {"s2", "n"}, {"s3", "7/3/2/F"}, {"s8", "VX70"}, {"s9", "HW"}, {"s14", "7/3"},
            {"s15", "7/3/2/0"}, {"a0", 4.0}, {"a1", 1000.0}, {"a2", 800.0}, {"a3", count}, {"a24", 0.0},
            {"a25", 2.0}, {"s6", ""}, {"a20", 0.0}, {"a23", 0.0}};
}

// GB-PAIR: bar material at 45 degrees, unit m, on the two-piece saw; its
// machining text drills long pieces at 20 and short ones at 10.
Cells bead(const char* s0, double length, double count, double cart, double slot, double pair, const char* m0)
{
    return {{"s0", s0}, {"s2", "m"}, {"s3", "7/3/2/F"}, {"s6", "optima"}, {"s9", "PVC-PROF"},
            {"a0", length}, {"a3", count}, {"a5", 45.0}, {"a6", 45.0}, {"a20", 4.0}, {"a21", cart},
            {"a22", slot}, {"a23", pair}, {"a17", pair > 0 ? 1.0 : 0.0}, {"m0", m0}, {"a24", 0.0}};
}

Cells screw(double count) // FS-SCREW from the additional text: 2.31 rounds up to 2.4
{
    return {{"s0", "FS-SCREW"}, {"s2", "n"}, {"s3", "7/3/2/F"}, {"a0", 2.4}, {"a3", count}, {"a24", 1.0}};
}

TEST(AccessoryRows, FrameAccessoriesForAllCopiesAndPerPiece)
{
    // The then-part of the resolved text ends with an empty line.
    const char* longDrill = "2;108;1;20;2;Long bead\r\n\r\n";
    const char* shortDrill = "2;108;1;10;2;Short bead\r\n";
    {
        BomFixture f;
        const int32_t frame = f.frameModule(1000, 800, QStringLiteral("VF7001"), QString());
        f.c.at(frame).accessories = kAccessories;
        f.c.at(frame).Operations = QStringLiteral("FS-SCREW = 2.31");
        f.prepare();
        f.ctx.Modul_Count = 3;
        const BomResult r = f.run(false);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.skipped.isEmpty());
        // The frame's own pieces took pairs 1 and 2; the 2 X and the 12 X
        // entries are both cut in pairs.
        expectRows(f.rows(QStringLiteral("Report4")),
                   {connector(3), bead("GB-PAIR(WHITE)", 1.45, 6, 1, 1, 3, longDrill),
                    bead("GB-PAIR", 0.1, 36, 1, 1, 4, shortDrill), screw(3)});
        EXPECT_EQ(r.vars.OPACCESSNN, 0);  // the frame's amounts stay with the frame, not its cell
    }
    {
        BomFixture f;
        const int32_t frame = f.frameModule(1000, 800, QStringLiteral("VF7001"), QString());
        f.c.at(frame).accessories = kAccessories;
        f.c.at(frame).Operations = QStringLiteral("FS-SCREW = 2.31");
        f.prepare();
        f.ctx.Modul_Count = 3;
        ASSERT_TRUE(f.run(true).ok);
        // Each copy on the slot of its own frame piece; the pieces took pairs 1 to 6.
        expectRows(f.rows(QStringLiteral("Report4")),
                   {connector(1), connector(1), connector(1),
                    bead("GB-PAIR(WHITE)", 1.45, 2, 1, 1, 7, longDrill),
                    bead("GB-PAIR(WHITE)", 1.45, 2, 1, 2, 8, longDrill),
                    bead("GB-PAIR(WHITE)", 1.45, 2, 1, 3, 9, longDrill),
                    bead("GB-PAIR", 0.1, 12, 1, 1, 10, shortDrill), bead("GB-PAIR", 0.1, 12, 1, 2, 11, shortDrill),
                    bead("GB-PAIR", 0.1, 12, 1, 3, 12, shortDrill), screw(1), screw(1), screw(1)});
        EXPECT_EQ(f.state.PairCounter, 12);
    }
    {
        // The offer leaves the additional accessories out.
        BomFixture f;
        const int32_t frame = f.frameModule(1000, 800, QStringLiteral("VF7001"), QString());
        f.c.at(frame).accessories = QStringLiteral("MC-CONN = 4");
        f.c.at(frame).Operations = QStringLiteral("FS-SCREW = 2.31");
        f.ctx.Offerta_OutAditionalAccessories = 1;
        f.prepare();
        f.ctx.Modul_Count = 3;
        ASSERT_TRUE(f.run().ok);
        expectRows(f.rows(QStringLiteral("Report4")), {connector(3)});
    }
}

// Bar material of a two-piece group is cut in pairs when its quantity,
// upper-cased and without blanks, holds "2X" anywhere; the piece count
// alone does not decide.
TEST(AccessoryRows, TwoPieceEntriesAreThoseWhoseQuantityHolds2X)
{
    const struct {
        const char* quantity;
        double count;
        bool paired;
    } cases[] = {
        {"2 X 100", 2, true},  {"12 X 100", 12, true}, {"2x100", 2, true},
        {"3 X 100", 3, false}, {"1,5 X 100", 2, false}, {"22 X 100", 22, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        BomFixture f;
        const int32_t frame = f.frameModule(1273, 1437, QStringLiteral("VF7001"), QString());
        f.c.at(frame).accessories = QStringLiteral("GB-PAIR = ") + QString::fromLatin1(c.quantity);
        f.prepare();
        ASSERT_TRUE(f.run().ok);
        // The frame's own pieces took pairs 1 and 2.
        expectRows(f.rows(QStringLiteral("Report4")),
                   {{{"s0", "GB-PAIR"}, {"a3", c.count}, {"a17", c.paired ? 1.0 : 0.0},
                     {"a23", c.paired ? 3.0 : 0.0}}});
        EXPECT_EQ(f.state.PairCounter, c.paired ? 3 : 2);
    }
}

TEST(BadInput, AccessoryEntriesThatCannotBeWritten)
{
    struct Case {
        const char* name;
        QString accessories;
        SkippedItem skipped;
        int32_t code;
    };
    const Case cases[] = {
        {"unknown accessory", QStringLiteral("NOPE(RED) = 1"), {2, 1021, QStringLiteral("NOPE")}, 1021},
        {"negative quantity", QStringLiteral("FS-SCREW = -2 X 100"), {2, 1102, QStringLiteral("FS-SCREW")}, 1102},
        {"IF without ENDIF", QStringLiteral("IF L > 1\r\nFS-SCREW = 1"), {2, 1102, QStringLiteral("accessories")},
         1102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BomFixture f;
        const int32_t frame = f.frameModule(1000, 800, QStringLiteral("VF7001"), QString());
        f.c.at(frame).accessories = c.accessories;
        f.c.at(frame).Operations = QStringLiteral("MC-CONN = 4");
        f.prepare();
        const BomResult r = f.run();
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.skipped.size(), 1);
        EXPECT_EQ(r.skipped[0], c.skipped);
        EXPECT_TRUE(f.codes().contains(c.code));
        // The frame's pieces and the other text's entry are written.
        EXPECT_EQ(f.count(QStringLiteral("Report1")), 4);
        const auto rows = f.rows(QStringLiteral("Report4"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value("s0").toString(), QStringLiteral("MC-CONN"));
    }
}

TEST(AccessoryEntries, SectionsAndSources)
{
    const QList<Accessory_Entry> entries = Fill_Accessories_Array(
        QStringLiteral("A = 1\r\n  \r\n[WING 2]\r\nB =2 X 3\r\nno entry\r\n[wing 3] C=4\r\nD=5"),
        QStringLiteral("E = 6\r\n[WING 1e9]\r\nF=7"));
    const QList<Accessory_Entry> expected = {
        // A header with more on its line reads as no number: section 0.
        {"A", " 1", 0, 1}, {"B", "2 X 3", 0, 2}, {"[wing 3] C", "4", 0, 2}, {"D", "5", 0, 0},
        {"E", " 6", 1, 1}, {"F", "7", 1, 0},
    };
    EXPECT_EQ(entries, expected);
}

}  // namespace

namespace {

// The frame's cell runs from 70 to 930 and from 70 to 730: 860 x 660; its
// glass clearances leave 850 x 652.
struct GlazedFrame {
    BomFixture f;
    int32_t cell = 0;
    explicit GlazedFrame(const QString& fill)
    {
        const int32_t frame = f.frameModule(1000, 800, QStringLiteral("VF7001"), QString());
        cell = frame + 1;
        f.c.at(cell).Fill = fill;
        f.c.at(cell).Variables = QStringLiteral("Dist_l_gl=10\r\nDist_h_gl=8");
    }
};

TEST(GlazingRows, PackAndItsGlassesOnTheDemoCatalogue)
{
    // 4-16-4LE: F4 (9.5, scrap 2 %) and LE4 (16.8), priced by its glasses.
    GlazedFrame g(QStringLiteral("4-16-4LE"));
    g.f.prepare();
    const BomResult r = g.f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skipped.isEmpty());
    const double area = 850.0 * 652 / 1000000, perimeter = (850.0 + 652) * 2 / 1000;
    expectRows(g.f.rows(QStringLiteral("Report3")),
               {{{"s0", "4-16-4LE"}, {"a7", 850.0}, {"a8", 652.0}, {"a2", 1.0}, {"s3", "7/3/3"}, {"s14", "7/3"},
                 {"a0", area}, {"a1", perimeter}, {"a9", 0.0}, {"a10", 1.0}, {"a11", 0.0}, {"a12", 0.0},
                 {"s17", "Double glazing, argon, Ug 1.1"}}});
    auto glass = [&](const char* id, double price, const char* comment) -> Cells {
        return {{"s0", id}, {"a0", area}, {"a1", perimeter}, {"a2", 1.0}, {"a3", area * price}, {"a4", 2.0},
                {"a5", area * price * 2 / 100}, {"a6", area * 2 / 100}, {"a7", 850.0}, {"a8", 652.0},
                {"a9", 0.0}, {"a10", 0.0}, {"a11", 1.0}, {"a14", 7.0}, {"s1", comment}, {"s2", "EUR"},
                {"s3", "7/3/3"}, {"s14", "7/3"}, {"s4", "m2"}, {"s8", "0"}, {"a15", 0.0}};
    };
    expectRows(g.f.rows(QStringLiteral("Report7")),
               {glass("F4", 9.5, "Float 4 mm"), glass("LE4", 16.8, "Low-E 4 mm")});
    EXPECT_EQ(g.f.count(QStringLiteral("Report8")), 0);
    EXPECT_EQ(g.f.state.CartCounters[CartCells], 1);
    EXPECT_EQ(r.vars.GW, 24);  // the glazed cell is the last element
}

TEST(GlazingRows, PackWithAccessoriesAndBadEntries)
{
    GlazedFrame g(QStringLiteral("TEST-PACK"));
    g.f.glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, comment, accessories, GWidth, Variables) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {QStringLiteral("TEST-PACK"), QStringLiteral("pack"),
                          QStringLiteral("F4 = 2 X 1\r\nGL-BLOCK(BLACK) = 4\r\nNOPE = 1\r\nIF GW > 20\r\nMC-CONN = 1\r\nENDIF"),
                          QStringLiteral("24"), QStringLiteral("Use_price_flag=0\r\nSprav_price_flag=1\r\nOwnFormula=2\r\nLabour=5")});
    g.f.prepare();
    g.f.ctx.Modul_Count = 2;
    const BomResult r = g.f.run();
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.skipped.size(), 1);
    EXPECT_EQ(r.skipped[0], (SkippedItem{g.cell, 1026, QStringLiteral("NOPE")}));
    expectRows(g.f.rows(QStringLiteral("Report3")),
               {{{"s0", "TEST-PACK"}, {"a2", 2.0}, {"a10", 0.0}, {"a11", 1.0}, {"a12", 2.0}, {"s15", "5"},
                 {"s17", ""}}});
    // Two pieces a copy, two copies, one square metre each time.
    expectRows(g.f.rows(QStringLiteral("Report7")), {{{"s0", "F4"}, {"a2", 4.0}, {"a10", 1.0}, {"a11", 0.0}, {"a15", 2.0}}});
    // The glass width 24 of the pack takes the IF block.
    expectRows(g.f.rows(QStringLiteral("Report8")),
               {{{"s0", "GL-BLOCK(BLACK)"}, {"s2", "n"}, {"a0", 4.0}, {"a3", 2.0}, {"a1", 860.0}, {"a2", 660.0},
                 {"a14", 1.0}, {"s13", "0"}, {"s15", "7/3/3/0"}, {"a15", 2.0}},
                {{"s0", "MC-CONN"}, {"a0", 1.0}, {"a3", 2.0}}});
    EXPECT_TRUE(g.f.codes().contains(1026));
}

TEST(GlazingRows, BadPacksAreSkipped)
{
    {
        // A pack missing from the catalogue keeps its glass with the sizes
        // alone: no price columns, no glasses or accessories of its own.
        GlazedFrame g(QStringLiteral("NO-SUCH-PACK"));
        g.f.prepare();
        const BomResult r = g.f.run();
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.skipped.isEmpty());
        expectRows(g.f.rows(QStringLiteral("Report3")),
                   {{{"s0", "NO-SUCH-PACK"}, {"a7", 850.0}, {"a8", 652.0}, {"a2", 1.0}, {"s3", "7/3/3"},
                     {"s14", "7/3"}, {"a0", 850.0 * 652 / 1000000}, {"a1", (850.0 + 652) * 2 / 1000}, {"a9", 0.0},
                     {"a10", 0.0}, {"a11", 0.0}, {"a12", 0.0}, {"s17", ""}}});
        EXPECT_EQ(g.f.count(QStringLiteral("Report7")), 0);
        EXPECT_EQ(g.f.count(QStringLiteral("Report8")), 0);
        EXPECT_EQ(g.f.state.CartCounters[CartCells], 0);
        EXPECT_EQ(g.f.count(QStringLiteral("Report1")), 4);
    }
    {
        // Clearances larger than the cell.
        GlazedFrame g(QStringLiteral("4-16-4LE"));
        g.f.c.at(g.cell).Variables = QStringLiteral("Dist_l_gl=1000");
        g.f.prepare();
        const BomResult r = g.f.run();
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.skipped.size(), 1);
        EXPECT_EQ(r.skipped[0].elementId, g.cell);
        EXPECT_EQ(g.f.count(QStringLiteral("Report3")), 0);
        EXPECT_EQ(g.f.count(QStringLiteral("Report7")), 0);
    }
}

// A pack whose contents text is not blank but leaves no line (every IF
// block false) has lost its glasses: warning 1018 whatever its price flag,
// and the caller is told; the pack row itself stays.
TEST(GlazingRows, APackTextThatLeavesNoLineIsTold)
{
    for (const char* flag : {"Use_price_flag=1", "Use_price_flag=0"}) {
        SCOPED_TRACE(flag);
        GlazedFrame g(QStringLiteral("TEST-PACK"));
        g.f.glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, comment, accessories, GWidth, Variables) "
                                            "VALUES (?, ?, ?, ?, ?)"),
                             {QStringLiteral("TEST-PACK"), QStringLiteral("pack"),
                              QStringLiteral("IF GW > 30\r\nF4 = 1\r\nLE4 = 1\r\nENDIF"), QStringLiteral("24"),
                              QString::fromLatin1(flag)});
        g.f.prepare();
        const BomResult r = g.f.run();
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.skipped, (QList<SkippedItem>{{g.cell, 1018, QStringLiteral("TEST-PACK")}}));
        EXPECT_EQ(g.f.codes().count(1018), 1);
        EXPECT_EQ(g.f.count(QStringLiteral("Report3")), 1);
        EXPECT_EQ(g.f.count(QStringLiteral("Report7")), 0);
    }
    // A blank text with price flag 0 only warns: the pack is priced whole.
    GlazedFrame g(QStringLiteral("TEST-PACK"));
    g.f.glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, comment, accessories, GWidth, Variables) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {QStringLiteral("TEST-PACK"), QStringLiteral("pack"), QStringLiteral("  "),
                          QStringLiteral("24"), QStringLiteral("Use_price_flag=0")});
    g.f.prepare();
    const BomResult r = g.f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skipped.isEmpty());
    EXPECT_EQ(g.f.codes().count(1018), 1);
}

}  // namespace

namespace {

// SL-150: "Aluminium window sill, 150 mm", width 0 (it takes nothing off the
// frame), accessories SL-END=2 (unit n, no colour rules), priced as a whole.
TEST(SillRows, SillsOfAFrameWithTheirAccessories)
{
    BomFixture f;
    const int32_t frame = f.frameModule(1000, 800, QStringLiteral("VF7001"), QString());
    f.catalog->execute(QStringLiteral("INSERT INTO Sill (id, comment, Accessories, variables, Sillwidth) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {QStringLiteral("SL-T"), QStringLiteral("test sill"),
                        QStringLiteral("GB-24 = 2 X L\r\nNOPE = 1"),
                        QStringLiteral("Use_price_flag=0\r\nSprav_price_flag=1\r\nOwnFormula=3\r\nTax=20"),
                        200});
    f.prepare();
    f.ctx.Modul_Count = 2;
    f.c.at(frame).exNodes = QStringLiteral(
        "Sill00=SL-150(WHITE)\r\nSill00_Lenght=1200\r\n"
        "Sill01=NOSILL\r\nSill01_Lenght=800\r\n"
        "Sill02=SL-150\r\nSill02_Lenght=900\r\n"
        "Sill03=SL-T(WHITE)\r\nSill03_Lenght=500");
    const BomResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.skipped, (QList<SkippedItem>{{frame, 1006, QStringLiteral("NOSILL")},
                                             {frame, 1024, QStringLiteral("NOPE")}}));
    auto sill = [](const char* s0, double length, const char* key) -> Cells {
        return {{"s0", s0}, {"a7", length}, {"a8", length}, {"a2", 2.0}, {"s3", "7/3/2"}, {"s14", "7/3"},
                {"s20", key}, {"a0", length / 1000}, {"a1", 0.0}, {"a9", 0.0},
                {"s1", "Aluminium window sill, 150 mm"}, {"a10", 1.0}, {"a11", 0.0}, {"a12", 0.0}, {"s19", ""}};
    };
    expectRows(f.rows(QStringLiteral("Report15")),
               {sill("SL-150(WHITE)", 1200, "7/3/2/0"), sill("SL-150", 900, "7/3/2/2"),
                {{"s0", "SL-T(WHITE)"}, {"a1", 200.0}, {"a10", 0.0}, {"a11", 1.0}, {"a12", 3.0}, {"s19", "20"},
                 {"s20", "7/3/2/3"}}});
    auto end = [](double length, const char* key) -> Cells {
        return {{"s0", "SL-END"}, {"s3", "7/3/2"}, {"s20", key}, {"a1", length}, {"a2", length}, {"s2", "n"},
                {"a0", 2.0}, {"a3", 2.0}, {"a14", 0.0}, {"s13", "1"}, {"s16", "SL-150"}, {"a15", 0.0},
                {"s15", "7/3/2/0"}};
    };
    // GB-24 takes the sill's colour through its colour rules; its length is
    // the sill's: two pieces of 500 mm a sill, two sills.
    expectRows(f.rows(QStringLiteral("Report10")),
               {end(1200, "7/3/2/0"), end(900, "7/3/2/2"),
                {{"s0", "GB-24(WHITE)"}, {"s2", "m"}, {"a0", 0.5}, {"a3", 4.0}, {"s6", "optima"}, {"a5", 45.0},
                 {"a14", 1.0}, {"s13", "0"}, {"s16", "SL-T"}, {"a15", 3.0}}});
    EXPECT_TRUE(f.codes().contains(1006));
    EXPECT_TRUE(f.codes().contains(1024));
}

}  // namespace

namespace {

// The wing of WingModule fills the frame's cell, 860 x 660; less the sash's
// Dim_out 8 on both sides for the rabbet: 844 x 644, inside TT-1W's cell
// 800-1300 x 500-1200.
const QString kKitWing = QStringLiteral(
    "opening=16\r\nAssembly_Use_Rabbet=1\r\nHandle_Flag=1\r\nHandle_Side=3\r\nHandle_Edit=1\r\nHandle_Poss=950");

TEST(KitRows, KitCellRowAndKitAccessories)
{
    WingModule m(kKitWing + QStringLiteral("\r\nobkov=TT-1W(WHITE)"));
    m.f.prepare();
    m.f.ctx.Modul_Count = 2;
    const BomResult r = m.f.run(true);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skipped.isEmpty());
    const char* kit = "TT-1W(L800-1300xH500-1200)(WHITE)";
    expectRows(m.f.rows(QStringLiteral("Report2")),
               {{{"s0", kit}, {"a5", 0.0}, {"a4", 0.0}, {"s1", "L=844; H=644"}, {"s2", "n"}, {"s3", "7/3/4"},
                 {"s14", "7/3"}, {"s12", "\n[Print_Rep 266][Print_Rep 270]950 mm."}, {"s4", "EUR"}, {"s5", "0"}, {"s8", "VX70"},
                 {"s17", "Tilt-turn hardware, one sash"}, {"s9", "16"}, {"a0", 1.0}, {"a1", 844.0}, {"a2", 644.0},
                 {"a3", 2.0}, {"a14", 1.0}, {"a6", 0.0}, {"a25", 2.0}}});
    auto part = [&](const char* id, double amount) -> Cells {
        return {{"s0", id}, {"s2", "n"}, {"s3", "7/3/4"}, {"s14", "7/3"}, {"s15", "7/3/4/0"}, {"a0", amount},
                {"a1", 844.0}, {"a2", 644.0}, {"a3", 2.0}, {"a16", 1.0}, {"s10", kit}, {"a14", 1.0}, {"s13", "1"},
                {"a25", 2.0}, {"a20", 0.0}, {"a24", 0.0}};
    };
    // One row per entry, whatever the per-piece run.
    expectRows(m.f.rows(QStringLiteral("Report5")),
               {part("HW-TT-BASE", 1), part("HW-HANDLE", 1), part("HW-TT-LOCK", 3)});
}

TEST(BadInput, KitsThatCannotBeWritten)
{
    struct Case {
        const char* name;
        const char* obkov;
        int kitRows;
        int accessoryRows;
        SkippedItem skipped;
    };
    const Case cases[] = {
        {"unknown kit", "NOKIT(WHITE)", 0, 0, {4, 1005, QStringLiteral("NOKIT")}},
        {"no cell for the size", "KIT-NOCELL", 0, 0, {4, 1003, QStringLiteral("KIT-NOCELL")}},
        {"a section beyond the wings", "KIT-W2", 1, 1, {4, 0, QStringLiteral("HW-HANDLE")}},
        {"unknown kit accessory", "KIT-BAD", 1, 1, {4, 1023, QStringLiteral("NOPE")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WingModule m(kKitWing + QStringLiteral("\r\nobkov=") + QString::fromLatin1(c.obkov));
        for (const char* kit : {"KIT-NOCELL", "KIT-W2", "KIT-BAD"})
            m.f.catalog->execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Variables) VALUES (?, 'Use_price_flag=0')"),
                                 {QString::fromLatin1(kit)});
        m.f.catalog->execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, accessories) "
                                            "VALUES ('KIT-W2', 0, 5000, 0, 5000, ?), ('KIT-BAD', 0, 5000, 0, 5000, ?)"),
                             {QStringLiteral("HW-TT-BASE=1\r\n[WING 2]\r\nHW-HANDLE=1"),
                              QStringLiteral("HW-TT-BASE=1\r\nNOPE=1")});
        m.f.prepare();
        const BomResult r = m.f.run();
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.skipped.size(), 1);
        EXPECT_EQ(r.skipped[0], c.skipped);
        EXPECT_TRUE(m.f.codes().contains(c.skipped.code));
        EXPECT_EQ(m.f.count(QStringLiteral("Report2")), c.kitRows);
        EXPECT_EQ(m.f.count(QStringLiteral("Report5")), c.accessoryRows);
        EXPECT_EQ(m.f.count(QStringLiteral("Report1")), 8);  // frame and wing stay
    }
}

TEST(KitRows, OpeningStringOfABrotherGroup)
{
    // The opening codes of leaves 1 to 3, ids 3 apart.
    vx::model::Construction c;
    auto wing = [&](int32_t id, int16_t n, const char* opening) {
        vx::model::Element e;
        e.Id = id;
        e.Typ = 0;
        e.subtyp = n == 1 ? 2 : 3;
        e.Braders_n = n;
        e.Braders_count = 3;
        e.Variables = QStringLiteral("opening=") + QString::fromLatin1(opening);
        c.put(e);
    };
    wing(10, 1, "3");
    wing(13, 2, "");
    wing(16, 3, "5");
    vx::model::EngineLog log;
    EXPECT_EQ(getWingsOpeningStr(c, 13, log), QStringLiteral("3;;5"));
    c.at(16).Variables.clear();
    EXPECT_EQ(getWingsOpeningStr(c, 10, log), QStringLiteral("3"));  // trailing separators go
    c.at(10).subtyp = 0;
    EXPECT_EQ(getWingsOpeningStr(c, 10, log), QString());
    EXPECT_EQ(log.ErrorCount, 0);
}

}  // namespace

namespace {

// A window of 1400 x 1000: mullion 4 at 700 between cell 5 (70 to 658) and
// cell 6 (742 to 1330), both 70 to 930 high.
struct TwoFields {
    BomFixture f;
    int32_t mullion = 0;
    TwoFields()
    {
        const int32_t frame = f.frameModule(1400, 1000, QStringLiteral("VF7001"), QString());
        mullion = splitCell(f.c, frame + 1, true, 700, QStringLiteral("VM7201"));
    }
};

TEST(BlindAndNetRows, ABlindOverTwoCells)
{
    TwoFields w;
    w.f.catalog->execute(QStringLiteral("INSERT INTO Blinds (id, comment, Accessories, variables) VALUES (?, ?, ?, ?)"),
                         {QStringLiteral("BL-T"), QStringLiteral("test blind"),
                          QStringLiteral("GL-BLOCK(BLACK) = 2 X L\r\nIF L > 1265\r\nMC-CONN = 1\r\nENDIF\r\nNOPE = 1"),
                          QStringLiteral("Use_price_flag=0\r\nOwnFormula=2\r\nBlindLabour=7")});
    const QString blind = QStringLiteral(
        "BlindS00=BL-T\r\nBlindS00AccColor=WHITE\r\nBlindS00SelStr=(5)(6)\r\nBlindS00CrC=10;20;5;5");
    w.f.prepare();
    w.f.c.at(5).exNodes = blind;
    w.f.c.at(6).exNodes = blind;
    w.f.ctx.Modul_Count = 3;
    const BomResult r = w.f.run(true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.skipped, (QList<SkippedItem>{{5, 1022, QStringLiteral("NOPE")}}));
    // Written once, by the first cell of its selection: over both cells,
    // 1260 x 860, with the corrections 5 + 5 and 10 + 20.
    expectRows(w.f.rows(QStringLiteral("Report11")),
               {{{"s0", "BL-T(WHITE)"}, {"a7", 1270.0}, {"a8", 890.0}, {"a2", 3.0}, {"s3", "7/3/5"}, {"s14", "7/3"},
                 {"a0", 1270.0 * 890 / 1000000}, {"a1", 4.32}, {"a9", 0.0}, {"a10", 0.0}, {"a11", 0.0},
                 {"a12", 2.0}, {"s15", "7"}, {"s17", ""}}});
    // The blind's own size chooses the IF block; its colour does not colour the rows.
    expectRows(w.f.rows(QStringLiteral("Report12")),
               {{{"s0", "GL-BLOCK(BLACK)"}, {"s2", "n"}, {"a0", 1270.0}, {"a1", 1270.0}, {"a2", 890.0}, {"a3", 6.0},
                 {"a14", 1.0}, {"s13", "1"}, {"s3", "7/3/5"}, {"s15", "7/3/5/0"}, {"a15", 2.0}},
                {{"s0", "MC-CONN"}, {"a0", 1.0}, {"a3", 3.0}}});
}

TEST(BlindAndNetRows, ANetUpToItsBrother)
{
    TwoFields w;
    const int32_t left = placeFrame(w.f.c, w.mullion + 1, vx::model::SubWingSingle, QStringLiteral("VW7101"));
    const int32_t right = placeFrame(w.f.c, w.mullion + 2, vx::model::SubWingSingle, QStringLiteral("VW7101"));
    w.f.prepare();
    w.f.c.at(left).exNodes = QStringLiteral("Mosquito00=MN-FIX\r\nMosquito00AccColor=WHITE\r\nMosquito00Max=") +
                             QString::number(right) + QStringLiteral("\r\nMosquito00CrC=0;0;-2;-2");
    w.f.c.at(right).exNodes = QStringLiteral("Mosquito00=NO-NET");
    const BomResult r = w.f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.skipped, (QList<SkippedItem>{{right, 1007, QStringLiteral("NO-NET")}}));
    // From the left wing's upper left corner to the right wing's lower right
    // one, 1260 x 860, less 2 + 2. The demo screen is listed as one material.
    expectRows(w.f.rows(QStringLiteral("Report13")),
               {{{"s0", "MN-FIX(WHITE)"}, {"a7", 1256.0}, {"a8", 860.0}, {"a2", 1.0},
                 {"s3", "7/3/" + QString::number(left)}, {"a10", 1.0}, {"a11", 1.0},
                 {"s17", "Aluminium frame insect screen for the sash"}}});
    EXPECT_EQ(w.f.count(QStringLiteral("Report14")), 0);
}

TEST(BadInput, BlindCorrectionsThatAreNoNumbers)
{
    for (const char* crc : {"1;2;x;4", "1;2;3"}) {
        TwoFields w;
        w.f.prepare();
        w.f.c.at(5).exNodes = QStringLiteral("BlindS00=RB-37\r\nBlindS00SelStr=(5)\r\nBlindS00CrC=") + QString::fromLatin1(crc);
        const BomResult r = w.f.run();
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.skipped, (QList<SkippedItem>{{5, 0, QStringLiteral("RB-37")}})) << crc;
        EXPECT_EQ(w.f.count(QStringLiteral("Report11")), 0);
        EXPECT_EQ(w.f.count(QStringLiteral("Report1")), 5);
    }
}

// The writer's failure is logged under its own name, for a blind and a net alike.
TEST(BadInput, BlindAndNetFailuresAreLoggedUnderTheirWriter)
{
    struct Case {
        bool blind;
        const char* crc;
        const char* entry;
    };
    const Case cases[] = {{true, "1;2;x;4", "Error CalckBlindsRep:  - "},
                          {true, "1;2;3", "Error CalckBlindsRep:  - "},
                          {false, "1;x;3;4", "Error CalckMosquitoRep:  - "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crc);
        TwoFields w;
        const int32_t element =
            c.blind ? 5 : placeFrame(w.f.c, w.mullion + 1, vx::model::SubWingSingle, QStringLiteral("VW7101"));
        w.f.prepare();
        w.f.c.at(element).exNodes =
            (c.blind ? QStringLiteral("BlindS00=RB-37\r\nBlindS00SelStr=(5)\r\nBlindS00CrC=")
                     : QStringLiteral("Mosquito00=MN-FIX\r\nMosquito00CrC=")) +
            QString::fromLatin1(c.crc);
        w.f.lines.clear();
        const BomResult r = w.f.run();
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(w.f.count(c.blind ? QStringLiteral("Report11") : QStringLiteral("Report13")), 0);
        int entries = 0;
        for (const auto& l : w.f.lines)
            if (l.code == 0 && l.text.startsWith(QLatin1String(c.entry)) && l.text.contains(QLatin1String(c.crc)))
                ++entries;
        EXPECT_EQ(entries, 1);
    }
}

// An item left out for flags no 16-bit number holds is told, as every
// other item left out is: its price is missing from the module's.
TEST(BadInput, ItemsWithFlagsOutOfRangeAreLoggedWhenLeftOut)
{
    struct Case {
        const char* what;
        const char* insert;
        const char* exNodes;
        int32_t element;
        const char* item;
    };
    const Case cases[] = {
        {"blind", "INSERT INTO Blinds (id, comment, variables) VALUES ('BL-X', 'x', 'Use_price_flag=99999')",
         "BlindS00=BL-X\r\nBlindS00SelStr=(5)", 5, "BL-X"},
        {"sill", "INSERT INTO Sill (id, comment, variables, Sillwidth) VALUES ('SL-X', 'x', 'Sprav_price_flag=-1e6', 100)",
         "Sill00=SL-X\r\nSill00_Lenght=900", 2, "SL-X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoFields w;
        w.f.catalog->execute(QString::fromLatin1(c.insert));
        w.f.prepare();
        w.f.c.at(c.element).exNodes = QString::fromLatin1(c.exNodes);
        w.f.lines.clear();
        const BomResult r = w.f.run();
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.skipped, (QList<SkippedItem>{{c.element, 0, QString::fromLatin1(c.item)}}));
        bool told = false;
        for (const auto& l : w.f.lines)
            told = told || (l.code == 0 && l.text.contains(QLatin1String(c.item)));
        EXPECT_TRUE(told);
    }
}

// A price flag that is no number would silently read 0 and price the item
// another way: the item is told and left out like one out of range.
TEST(BadInput, PriceFlagsThatAreNoNumbersAreToldAndLeftOut)
{
    auto told = [](const BomFixture& f, const char* item) {
        for (const auto& l : f.lines)
            if (l.code == 0 && l.text.contains(QLatin1String(item)))
                return true;
        return false;
    };
    {
        SCOPED_TRACE("kit");
        WingModule m(QStringLiteral("opening=2\r\nobkov=KIT-JA"));
        m.f.catalog->execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Variables) VALUES ('KIT-JA', 'Use_price_flag=ja')"));
        m.f.catalog->execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, Price) "
                                            "VALUES ('KIT-JA', 0, 5000, 0, 5000, 10)"));
        m.f.prepare();
        const BomResult r = m.f.run();
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.skipped, (QList<SkippedItem>{{m.wing, 0, QStringLiteral("KIT-JA")}}));
        EXPECT_TRUE(told(m.f, "KIT-JA"));
        EXPECT_EQ(m.f.count(QStringLiteral("Report2")), 0);
        EXPECT_EQ(m.f.count(QStringLiteral("Report1")), 8);  // frame and wing stay
    }
    {
        SCOPED_TRACE("sill");
        TwoFields w;
        w.f.catalog->execute(QStringLiteral("INSERT INTO Sill (id, comment, variables, Sillwidth) "
                                            "VALUES ('SL-J', 'x', 'Use_price_flag=0\r\nSprav_price_flag=1 mm', 100)"));
        w.f.prepare();
        w.f.c.at(2).exNodes = QStringLiteral("Sill00=SL-J\r\nSill00_Lenght=1273\r\nSill01=SL-150\r\nSill01_Lenght=900");
        w.f.lines.clear();
        const BomResult r = w.f.run();
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.skipped, (QList<SkippedItem>{{2, 0, QStringLiteral("SL-J")}}));
        EXPECT_TRUE(told(w.f, "SL-J"));
        const auto sills = w.f.rows(QStringLiteral("Report15"));
        ASSERT_EQ(sills.size(), 1);
        EXPECT_EQ(sills[0].value("s0").toString(), QStringLiteral("SL-150"));
    }
}

}  // namespace

namespace {

TEST(KitRows, CompositeKitTakesTheLeafsPrimitive)
{
    // TT-2W-C lists TT-1W-L;TT-1W-R; the first leaf takes TT-1W-L, whose
    // cell 800-1300 x 0-1200 prices WHITE at 45 and which is priced as a
    // whole (no accessory rows).
    WingModule m(kKitWing + QStringLiteral("\r\nobkov=TT-2W-C(WHITE)"));
    m.f.prepare();
    const BomResult r = m.f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skipped.isEmpty());
    expectRows(m.f.rows(QStringLiteral("Report2")),
               {{{"s0", "TT-1W-L(L800-1300xH0-1200)(WHITE)"}, {"a4", 45.0}, {"a5", 1.0}, {"a6", 1.0},
                 {"s13", "TT-2W-C"}, {"s1", "L=844; H=644"}}});
    EXPECT_EQ(m.f.count(QStringLiteral("Report5")), 0);
}

TEST(HandleSide, TextsOfTheFourSides)
{
    const auto lang = [](const QString& form, int id) -> QString { return form + QString::number(id); };
    const QStringList expected = {"", "Print_Rep268", "Print_Rep269", "Print_Rep270", "Print_Rep271", ""};
    for (int16_t side = 0; side <= 5; ++side)
        EXPECT_EQ(LoadHandle_Side(side, lang), expected[side]) << side;
}

}  // namespace

namespace {

TEST(FrameRows, AModuleWithAShapedCornerHasNoCartsAndNoPairs)
{
    // The same frame, but the module's root cell names a corner command: no
    // cart or pair columns, and every piece's reinforcement on its own,
    // keyed by its own position number.
    BomFixture f;
    f.frameModule(1000, 800, QStringLiteral("VF7001"), kFrameVars);
    f.prepare();
    f.c.at(1).corner[vx::model::UpLeft].command = 1;
    ASSERT_TRUE(f.run().ok);
    const auto profiles = f.rows(QStringLiteral("Report1"));
    ASSERT_EQ(profiles.size(), 4);
    for (const auto& row : profiles)
        for (const char* column : {"a20", "a21", "a22", "a23"})
            EXPECT_EQ(row.value(QString::fromLatin1(column)).toDouble(), 0) << column;
    const auto steel = f.rows(QStringLiteral("Report4"));
    ASSERT_EQ(steel.size(), 4);
    const char* keys[] = {"7/3/2/1", "7/3/2/3", "7/3/2/5", "7/3/2/7"};
    const double lengths[] = {0.65, 0.85, 0.65, 0.85};
    for (int i = 0; i < 4; ++i)
        expectRow(steel[i], {{"s15", keys[i]}, {"a0", lengths[i]}, {"a20", 0.0}, {"a21", 0.0}, {"a22", 0.0}}, i);
    EXPECT_EQ(f.state.CartCounters, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(f.state.PairCounter, 2);
}

}  // namespace

namespace {

// The two-wing window of the geometry tests on the demo catalogue: module
// 2100 x 1400, frame VF7001 (outline 0 to 2100 and 0 to 1400), mullion
// VM7201 at 700 over the frame's light 70 to 1330, the fixed light 5 and the
// brothers 7 (742 to 1390) and 10 (1390 to 2030) with leaves 8 and 11 (VW7101).
TEST(FixtureModules, TwoWingWindowWithAMullion)
{
    BomFixture f;
    f.c = twoWingWindowWithMullion();
    f.geo.module.width = 2100;
    f.geo.module.height = 1400;
    auto recode = [](vx::model::Element& e, const QString& code) {
        for (QString* p : {&e.Up_prof, &e.Down_prof, &e.Left_prof, &e.Right_prof})
            if (!p->isEmpty())
                *p = code;
        for (auto& k : e.corner)
            if (!k.prof.isEmpty())
                k.prof = code;
    };
    recode(f.c.at(2), QStringLiteral("VF7001"));
    recode(f.c.at(4), QStringLiteral("VM7201"));
    recode(f.c.at(8), QStringLiteral("VW7101"));
    recode(f.c.at(11), QStringLiteral("VW7101"));
    f.prepare();
    ASSERT_TRUE(f.run().ok);
    QStringList got;
    for (const auto& row : f.rows(QStringLiteral("Report1")))
        got.append(row.value("s15").toString() + u' ' + row.value("s0").toString() + u' ' +
                   QString::number(row.value("a0").toDouble() * 1000) + u' ' +
                   QString::number(row.value("a1").toDouble()) + u'/' + QString::number(row.value("a2").toDouble()) +
                   u' ' + QString::number(row.value("a20").toDouble()) + u' ' +
                   QString::number(row.value("a22").toDouble()));
    EXPECT_EQ(got, (QStringList{
                       "7/3/2/1 VF7001 1400 45/45 0 1", "7/3/2/3 VF7001 2100 45/45 0 1",
                       "7/3/2/5 VF7001 1400 45/45 0 1", "7/3/2/7 VF7001 2100 45/45 0 1",
                       "7/3/4/0 VM7201 1260 90/90 2 1",
                       "7/3/8/1 VW7101 1260 45/45 1 1", "7/3/8/3 VW7101 648 45/45 1 1",
                       "7/3/8/5 VW7101 1260 45/45 1 1", "7/3/8/7 VW7101 648 45/45 1 1",
                       "7/3/11/1 VW7101 1260 45/45 1 2", "7/3/11/3 VW7101 640 45/45 1 2",
                       "7/3/11/5 VW7101 1260 45/45 1 2", "7/3/11/7 VW7101 640 45/45 1 2"}));
}

}  // namespace

namespace {

// Puts a demo catalogue code on every profile a frame, wing or beam names.
void recodeProfiles(vx::model::Element& e, const QString& code)
{
    for (QString* p : {&e.Up_prof, &e.Down_prof, &e.Left_prof, &e.Right_prof})
        if (!p->isEmpty())
            *p = code;
    for (auto& k : e.corner)
        if (!k.prof.isEmpty())
            k.prof = code;
}

// The two-wing window of the geometry tests on the demo catalogue (see
// TwoWingWindowWithAMullion); the leaves 8 (648 x 1260) and 11 open with the
// given codes, and the first carries the kit.
void demoTwoWingWindow(BomFixture& f, const QString& opening1, const QString& opening2, const QString& kit)
{
    f.c = twoWingWindowWithMullion();
    f.geo.module.width = 2100;
    f.geo.module.height = 1400;
    recodeProfiles(f.c.at(2), QStringLiteral("VF7001"));
    recodeProfiles(f.c.at(4), QStringLiteral("VM7201"));
    recodeProfiles(f.c.at(8), QStringLiteral("VW7101"));
    recodeProfiles(f.c.at(11), QStringLiteral("VW7101"));
    f.c.at(8).Variables = QStringLiteral("opening=") + opening1 + QStringLiteral("\r\nobkov=") + kit;
    f.c.at(11).Variables = QStringLiteral("opening=") + opening2;
    f.prepare();
}

// TT-2W-S: one cell per height band, fittings of both sashes in the first
// section and the locks and stays in a section per sash; the stay's
// machining line mills each sash on its hinge side (side code 1, which the
// sash's opening turns), 150 mm down from its top.
const char* kStay = "1;107;1;OPAU+150;8;Friction stay\r\n";
const char* kDemoKit = "TT-2W-S(L0-1300xH1200-2400)(WHITE)";

Cells demoKitPart(const char* id, double amount, double wing, const char* m0 = nullptr)
{
    Cells cells = {{"s0", id}, {"s2", "n"}, {"s3", "7/3/8"}, {"s14", "7/3"}, {"s15", "7/3/8/0"}, {"s8", "VX70"},
                   {"s9", "HW"}, {"a0", amount}, {"a1", 648.0}, {"a2", 1260.0}, {"a3", 1.0}, {"a16", wing},
                   {"s10", kDemoKit}, {"a14", 1.0}, {"s13", "1"}, {"a25", 2.0}};
    cells.append(Cell("m0", m0 ? m0 : ""));
    return cells;
}

TEST(FixtureModules, DemoKitWithWingSectionsAndMachiningLines)
{
    BomFixture f;
    demoTwoWingWindow(f, QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("TT-2W-S(WHITE)"));
    const BomResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skipped.isEmpty());
    // The first leaf, 648 x 1260 without the rabbet, falls in the band H 1200-2400.
    expectRows(f.rows(QStringLiteral("Report2")),
               {{{"s0", kDemoKit}, {"s1", "L=648; H=1260"}, {"s2", "n"}, {"s3", "7/3/8"}, {"s14", "7/3"},
                 {"s9", "4;2"}, {"s8", "VX70"}, {"s4", "EUR"}, {"s12", ""},
                 {"s17", "Tilt-turn, two sashes, fittings by sash"}, {"a0", 1.0},
                 {"a1", 648.0}, {"a2", 1260.0}, {"a3", 1.0}, {"a4", 0.0}, {"a5", 0.0}, {"a6", 0.0},
                 {"a13", 1.0}, {"a14", 1.0}}});
    expectRows(f.rows(QStringLiteral("Report5")),
               {demoKitPart("HW-TT-BASE", 2, 1), demoKitPart("HW-HANDLE", 1, 1), demoKitPart("HW-TT-LOCK", 2, 1),
                demoKitPart("HW-STAY", 1, 1, kStay), demoKitPart("HW-TT-LOCK", 1, 2),
                demoKitPart("HW-STAY", 1, 2, kStay)});
}

}  // namespace

namespace {

// The piece rows of Report1 as "key profile length angle1/angle2 kind cart
// slot", one a line.
std::string pieceRows(BomFixture& f)
{
    QStringList got;
    for (const auto& row : f.rows(QStringLiteral("Report1")))
        got.append(row.value("s15").toString() + u' ' + row.value("s0").toString() + u' ' +
                   QString::number(row.value("a0").toDouble() * 1000) + u' ' +
                   QString::number(row.value("a1").toDouble()) + u'/' + QString::number(row.value("a2").toDouble()) +
                   u' ' + QString::number(row.value("a20").toDouble()) + u' ' +
                   QString::number(row.value("a21").toDouble()) + u' ' + QString::number(row.value("a22").toDouble()));
    return got.join(u'\n').toStdString();
}

// The door with a side light of the geometry tests on the demo catalogue,
// its mullion at 500: module 1500 x 2200, door frame VF7002 (Dim_in 70,
// Dim_out 0: outline 0 to 1500 and 0 to 2200, light 70 to 1430 and 70 to
// 2130), door transom profile VM7202 (Dim_in 104) standing at 500, the side
// light 5 and the door leaf 7 (VW7102, 108 + 8 wide) in the right piece 552
// to 1430; the leaf's bottom corners are butt joints.
TEST(FixtureModules, DoorWithASideLight)
{
    BomFixture f;
    f.c.newModule(1500, 2200, {});
    f.geo.module.width = 1500;
    f.geo.module.height = 2200;
    const int32_t frame = placeFrame(f.c, 1, vx::model::SubFrame);
    setProfiles(f.c.at(frame), QStringLiteral("VF7002"));
    const int32_t mullion = splitCell(f.c, 3, true, 500, QStringLiteral("VM7202"));
    f.c.at(mullion).up_friend = f.c.at(mullion).Down_friend = 3;
    const int32_t door = placeFrame(f.c, mullion + 2, vx::model::SubDoorSingle);
    ASSERT_EQ(door, 7);
    setProfiles(f.c.at(door), QStringLiteral("VW7102"));
    f.c.at(door).corner[vx::model::DownLeft].corner_typ = 2;
    f.c.at(door).corner[vx::model::DownRight].corner_typ = 2;
    f.prepare();
    EXPECT_EQ(f.c.at(door).Real_x_up, 552);
    EXPECT_EQ(f.c.at(door).Real_x_down, 1430);
    const BomResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skipped.isEmpty());
    // Frame 2200 x 1500 mitred; the transom 2130 - 70 square; the leaf's
    // sides 2060 high, mitred at the top and square at the butt, its bottom
    // between the sides 878 - 2 x 116, its top 878; frame, beam and leaf each
    // in slot 1 of cart 1.
    EXPECT_EQ(pieceRows(f), (QStringList{
                                "7/3/2/1 VF7002 2200 45/45 0 1 1", "7/3/2/3 VF7002 1500 45/45 0 1 1",
                                "7/3/2/5 VF7002 2200 45/45 0 1 1", "7/3/2/7 VF7002 1500 45/45 0 1 1",
                                "7/3/4/0 VM7202 2060 90/90 2 1 1",
                                "7/3/7/1 VW7102 2060 45/90 1 1 1", "7/3/7/3 VW7102 646 90/90 1 1 1",
                                "7/3/7/5 VW7102 2060 90/45 1 1 1", "7/3/7/7 VW7102 878 45/45 1 1 1"}.join(u'\n').toStdString()));
    EXPECT_EQ(f.state.CartCounters, (std::array<int32_t, 4>{1, 1, 1, 0}));
}

// A 1000 x 1000 window in VF7001 (Dim_in 70, Dim_out 0) with its up-left
// corner cut 200 x 200. The outline is the module's: the outer chord is
// 200 sqrt 2 = 282.84 and the left and top sides run from 200 to 1000, 800
// long; the joints at the cut are 67.5 degrees (68 as cut).
TEST(FixtureModules, CutCornerWindow)
{
    BomFixture f;
    const int32_t frame = f.frameModule(1000, 1000, QStringLiteral("VF7001"), kFrameVars);
    setProfiles(f.c.at(frame), QStringLiteral("VF7001"));  // the corner pieces too
    vx::model::Cut_Corner_Add(f.geo.module, 200, 200, 9, f.log);
    f.c.at(1).corner[vx::model::UpLeft].command = 1;  // as the drawing's Cut command marks the root cell
    f.prepare();
    const BomResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skipped.isEmpty());
    EXPECT_EQ(pieceRows(f), (QStringList{
                                "7/3/2/8 VF7001 283 68/68 0 0 0", "7/3/2/1 VF7001 800 68/45 0 0 0",
                                "7/3/2/3 VF7001 1000 45/45 0 0 0", "7/3/2/5 VF7001 1000 45/45 0 0 0",
                                "7/3/2/7 VF7001 800 45/68 0 0 0"}.join(u'\n').toStdString()));
    for (const auto& row : f.rows(QStringLiteral("Report1")))
        EXPECT_EQ(row.value("a23").toDouble(), 0) << row.value("s15").toString().toStdString();
    // ST-F70 per piece from the uncut outline: less round(70 / tan a) at
    // each end (28 at 68 degrees, 70 at 45) and 2 x 5; keyed by the
    // position index, 0 for the corner piece numbered 8.
    const double chord = 200 * std::sqrt(2.0);
    const double side = 800;
    const auto steel = f.rows(QStringLiteral("Report4"));
    const QList<std::pair<const char*, double>> expected = {{"7/3/2/0", chord - 56 - 10},
                                                            {"7/3/2/1", side - 98 - 10},
                                                            {"7/3/2/3", 1000 - 140 - 10},
                                                            {"7/3/2/5", 1000 - 140 - 10},
                                                            {"7/3/2/7", side - 98 - 10}};
    ASSERT_EQ(steel.size(), expected.size());
    for (int i = 0; i < steel.size(); ++i) {
        EXPECT_EQ(steel[i].value("s15").toString(), QString::fromLatin1(expected[i].first)) << i;
        EXPECT_NEAR(steel[i].value("a0").toDouble(), expected[i].second / 1000, 1e-6) << i;
        for (const char* column : {"a20", "a21", "a22", "a23"})
            EXPECT_EQ(steel[i].value(QString::fromLatin1(column)).toDouble(), 0) << i << column;
    }
    EXPECT_EQ(f.state.CartCounters, (std::array<int32_t, 4>{0, 0, 0, 0}));
}

// With the kit check on, a kit whose opening string differs from the
// leaves' openings is reported (901) and still written; the stay's
// machining line is the same whatever the opening, whose turn of its side
// code the operations step applies.
TEST(KitRows, KitCheckedAgainstTheOpenings)
{
    struct Case {
        const char* name;
        const char* opening1;
        const char* opening2;
        bool check;
        bool reported;
    };
    const Case cases[] = {
        {"openings as the kit's", "4", "2", true, false},
        {"openings swapped", "2", "4", true, true},
        {"second leaf opening otherwise", "4", "6", true, true},
        {"check off", "2", "4", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BomFixture f;
        f.ctx.settings.AutoChangeHardware = c.check;
        demoTwoWingWindow(f, QString::fromLatin1(c.opening1), QString::fromLatin1(c.opening2),
                          QStringLiteral("TT-2W-S(WHITE)"));
        const BomResult r = f.run();
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.skipped.isEmpty());
        QStringList reports;
        for (const auto& l : f.lines)
            if (l.code == 901)
                reports.append(l.text + u'@' + l.elementText);
        EXPECT_EQ(reports, c.reported ? QStringList{QStringLiteral("[Calc_Price 38]7/3/8 [Calc_Price 39] TT-2W-S@8")}
                                      : QStringList());
        const auto kit = f.rows(QStringLiteral("Report2"));
        ASSERT_EQ(kit.size(), 1);
        EXPECT_EQ(kit[0].value("s0").toString(), QString::fromLatin1(kDemoKit));
        const auto parts = f.rows(QStringLiteral("Report5"));
        ASSERT_EQ(parts.size(), 6);
        EXPECT_EQ(parts[3].value("s0").toString(), QStringLiteral("HW-STAY"));
        EXPECT_EQ(parts[3].value("m0").toString(), QString::fromLatin1(kStay));
    }
}

}  // namespace

// A run takes the catalogue rows the last run read only while nothing has
// changed them: runs after a change, wherever it came from, see it.
TEST(CatalogueChanges, ALaterRunReadsTheRowsAsTheyStandThen)
{
    enum class Change { OwnConnection, OtherConnection, RolledBack, OtherFile };
    const struct {
        const char* name;
        Change change;
        const char* expected;  // s8 of the connector's row in the second run
    } cases[] = {
        {"changed through the run's connection", Change::OwnConnection, "NEW-CAT"},
        {"changed by another connection", Change::OtherConnection, "NEW-CAT"},
        {"change rolled back", Change::RolledBack, "VX70"},
        {"another catalogue file", Change::OtherFile, "NEW-CAT"},
    };
    const QString update = QStringLiteral("UPDATE Accessories SET Catalog = 'NEW-CAT' WHERE Id = 'MC-CONN'");
    auto connectorRun = [](BomFixture& f) {
        const int32_t frame = f.frameModule(1000, 800, QStringLiteral("VF7001"), QString());
        f.c.at(frame).accessories = QStringLiteral("MC-CONN = 4");
        f.prepare();
        EXPECT_TRUE(Clear_Report_Tables(*f.work, f.state, f.log));
        EXPECT_TRUE(f.run().ok);
        const QList<QVariantMap> rows = f.rows(QStringLiteral("Report4"));
        return rows.size() == 1 ? rows[0].value(QStringLiteral("s8")).toString() : QString();
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        BomFixture f;
        ASSERT_EQ(connectorRun(f), QStringLiteral("VX70"));
        switch (tc.change) {
        case Change::OwnConnection:
            f.catalog->execute(update);
            break;
        case Change::OtherConnection: {
            auto other = vx::db::Database::open(f.folder.filePath(QStringLiteral("catalog.mdb")));
            other->execute(update);
            break;
        }
        case Change::RolledBack: {
            auto tx = f.catalog->transaction();
            f.catalog->execute(update);
            tx.rollback();
            break;
        }
        case Change::OtherFile: {
            BomFixture g;
            g.catalog->execute(update);
            EXPECT_EQ(connectorRun(g), QString::fromLatin1(tc.expected));
            continue;
        }
        }
        EXPECT_EQ(connectorRun(f), QString::fromLatin1(tc.expected));
    }
}

namespace {

// A catalogue number that is no number (a price, a scrap percentage, a
// glass width, a cutting angle, a sill width) reads 0 but is told once,
// naming the field, the text and the item, though the run reads it for
// every copy.
TEST(BadInput, CatalogueNumbersThatAreNoNumbersAreTold)
{
    enum Module { Glazed, Kit, Bar, Sill };
    struct Case {
        const char* name;
        Module module;
        const char* update;  // on the catalogue or glazing database
        const char* told;
    };
    const Case cases[] = {
        {"glass price", Glazed, "UPDATE glasses SET Price = '9,5 EUR' WHERE Id = 'F4'", "Price=9,5 EUR F4"},
        {"glass scrap", Glazed, "UPDATE glasses SET Brak_group = 'two' WHERE Id = 'LE4'", "Brak_group=two LE4"},
        {"pack width", Glazed, "UPDATE gl_packed SET GWidth = '24mm' WHERE Id = '4-16-4LE'", "GWidth=24mm 4-16-4LE"},
        {"kit cell price", Kit, "UPDATE Kit_types SET Price = '12 EUR' WHERE Kit_name = 'TT-1W'",
         "Price=12 EUR TT-1W(L800-1300xH500-1200)"},
        {"kit scrap", Kit, "UPDATE Kits SET Brak_group = 'none' WHERE Kit_Name = 'TT-1W'", "Brak_group=none TT-1W"},
        {"cutting angle", Bar, "UPDATE Accessories SET cuttingang = '45 deg' WHERE Id = 'GB-PAIR'",
         "cuttingang=45 deg GB-PAIR"},
        {"sill width", Sill, "UPDATE Sill SET Sillwidth = '150mm' WHERE id = 'SL-150'", "Sillwidth=150mm SL-150"},
        {"composite flag", Kit,
         "UPDATE Kits SET Variables = replace(Variables, 'Composite_Flag=0', 'Composite_Flag=yes') WHERE Kit_Name = 'TT-1W'",
         "Composite_Flag=yes TT-1W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WingModule m(QStringLiteral("opening=16\r\nAssembly_Use_Rabbet=1\r\nobkov=TT-1W"));
        BomFixture& f = m.f;
        f.c.at(m.frame).accessories = QStringLiteral("GB-PAIR = 2 X 1273");
        f.c.at(m.frame).exNodes = QStringLiteral("Sill00=SL-150\r\nSill00_Lenght=1273");
        f.c.at(m.wing + 1).Fill = QStringLiteral("4-16-4LE");
        (c.module == Glazed ? f.glazing : f.catalog)->execute(QString::fromLatin1(c.update));
        f.prepare();
        f.ctx.Modul_Count = 3;
        ASSERT_TRUE(f.run(true).ok);
        int told = 0;
        for (const auto& l : f.lines)
            if (l.text.contains(QString::fromLatin1(c.told)))
                ++told;
        EXPECT_EQ(told, 1);
    }
}

}  // namespace
