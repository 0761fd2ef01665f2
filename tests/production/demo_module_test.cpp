// The demo catalogue's two-wing window with a mullion and its door with a
// side light, priced with the machining steps in the pass: a lock with a
// repeat mark on each wing, lines onto the mullion and the frame, the
// mullion lists and the lock list in the settings file. The window standard
// on the same window and on a fixed light: gasket and reinforcement in metres.

#include "pricing/materials/bom_fixture.h"

#include "common/key_value_text.h"
#include "production/operations/centre_settings.h"
#include "production/operations/operation_steps.h"
#include "pricing/prices/pricing_pass.h"
#include "standards/colour_rules.h"
#include "standards/standards_fill.h"

#include <QHash>

#include <numeric>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::production;

namespace opdemo {

struct TwoWingWindow {
    int32_t frame, mullion, left, right;
};

// The demo window of 1400 x 1000: mullion 4 at 700, a wing in each cell,
// the mullion's neighbours set as the drawing sets them.
TwoWingWindow twoWingWindow(test::BomFixture& f)
{
    const int32_t frame = f.frameModule(1400, 1000, QStringLiteral("VF7001"), QString());
    const int32_t mullion = test::splitCell(f.c, frame + 1, true, 700, QStringLiteral("VM7201"));
    const int32_t left = test::placeFrame(f.c, mullion + 1, model::SubWingSingle, QStringLiteral("VW7101"));
    const int32_t right = test::placeFrame(f.c, mullion + 2, model::SubWingSingle, QStringLiteral("VW7101"));
    model::Element& m = f.c.at(mullion);
    m.up_friend = m.Down_friend = frame + 1;
    m.left_friend = left;
    m.right_friend = right;
    f.c.at(left).right_friend = mullion;
    f.c.at(right).left_friend = mullion;
    return {frame, mullion, left, right};
}

// Prices the fixture's module with the machining steps and the Brava mark.
pricing::BomResult priceWithOperations(test::BomFixture& f, const QString& operations, const QStringList& settings,
                                       bool& passFailed)
{
    f.catalog->execute(QStringLiteral(
        "INSERT INTO Accessories (Id, Catalog, Name, val_kod_m, Relation, Price, money, calc_kod_m, del_flag, Cut_Flag, "
        "Brak_group, [Group], Operations) VALUES ('LOCK-RM', 'VX70', 'Lock', 'pc', 1, 10, 'EUR', 'pc', 0, 0, 'HW', 'HW', ?)"),
        {operations});
    const QString util = f.folder.filePath(QStringLiteral("Util"));
    QString error;
    EXPECT_TRUE(writeCentreSettings(util, settings, &error)) << error.toStdString();
    OperationsContext ops;
    ops.catalogDb = f.catalog.get();
    ops.construction = &f.c;
    ops.log = &f.log;
    ops.CurOfferId = 7;
    ops.CurModulId = 3;
    ops.utilFolder = util;
    pricing::PricingSetup setup;
    setup.catalogDb = f.catalog.get();
    setup.glazingDb = f.glazing.get();
    setup.log = &f.log;
    setup.langText = &test::bomLangText;
    installOperationSteps(setup.hooks, ops);
    pricing::PricingPass pass(setup);
    BravaMarking marking(util, f.log);
    f.ctx.pricing = &pass;
    f.ctx.profileMarking = &marking;
    f.prepare();
    const pricing::BomResult r = f.run();
    passFailed = pass.failed();
    f.ctx.pricing = nullptr;
    f.ctx.profileMarking = nullptr;
    return r;
}

TEST(DemoModule, DoorWithASideLight)
{
    test::BomFixture f;
    lockAccessoryCache().clear();
    // 1300 x 2200 in the door frame: mullion 4 at 900, the door 7 on its left
    // (opening 1: the lock towards the mullion), a fixed light on its right.
    const int32_t frame = f.frameModule(1300, 2200, QStringLiteral("VF7002"), QString());
    const int32_t mullion = test::splitCell(f.c, frame + 1, true, 900, QStringLiteral("VM7201"));
    const int32_t door = test::placeFrame(f.c, mullion + 1, model::SubDoorSingle, QStringLiteral("VW7102"));
    model::Element& m = f.c.at(mullion);
    m.up_friend = m.Down_friend = frame + 1;
    m.left_friend = door;
    f.c.at(door).right_friend = mullion;
    f.c.at(door).left_friend = frame;
    f.c.at(door).Variables = QStringLiteral("Opening=1\r\ndist_b=10");
    f.c.at(door).accessories = QStringLiteral("LOCK-RM = 1");
    QStringList lines(kCentreLines, QString());
    lines[MullionLeftDown - 1] = QStringLiteral("7;1");
    lines[MullionRightUp - 1] = QStringLiteral("8;1");
    lines[Locks - 1] = QStringLiteral("HINGE|LOCK-RM");
    bool passFailed = true;
    const pricing::BomResult r = priceWithOperations(
        f, QStringLiteral("1;5;1;OPAD_CORR-1040;0;0\r\n1;6;1;OPAD-100;0;300XL\r\n5;7;1;OPAU+1000;0;0\r\n7;9;1;OPAU+500;0;0"),
        lines, passFailed);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(passFailed);
    // By hand. Door 7 (opening 1): code 1 is its right side; OPAD_CORR =
    // Right_Y2 2140 - dist_b 10 = 2130, less 1040: 1090; on the machine
    // 2070 - (1090 - 70) = 1050. The repeat line at 2040 becomes 100, then on
    // 2070 mm every 300 from (2070 mod 300) / 2 + 150 = 285 to 1785. Code 5:
    // the mullion's face OL at Right_Y1 70 + 1000, on the mullion 1070 - 70.
    // Code 7 is the left side's neighbour, the frame (no wing): its own left
    // side, at Left_Y2 70 + 500 = 570, which the frame's left side measures
    // from its Left_Y2 0.
    const QHash<QString, QString> expected = {
        {QStringLiteral("7/3/2/1"), QStringLiteral("7;9;1;570;0;0\r\n")},
        {QStringLiteral("7/3/4/0"), QStringLiteral("5;7;1;1000;0;0\r\n")},
        {QStringLiteral("7/3/7/5"), QStringLiteral("1;5;1;1050;0;0\r\n1;6;1;285;0;300XL\r\n1;6;1;585;0;300XL\r\n"
                                                   "1;6;1;885;0;300XL\r\n1;6;1;1185;0;300XL\r\n1;6;1;1485;0;300XL\r\n"
                                                   "1;6;1;1785;0;300XL\r\n")},
    };
    const auto rows = f.rows(QStringLiteral("Report1"));
    ASSERT_EQ(rows.size(), 9);
    for (const auto& row : rows) {
        const QString key = row.value("s15").toString();
        EXPECT_EQ(row.value("m2").toString(), expected.value(key)) << qPrintable(key);
        EXPECT_EQ(common::VarGet(QStringLiteral("Brava"), row.value("m1").toString()),
                  key == QStringLiteral("7/3/7/5") ? QStringLiteral("1") : QString())
            << qPrintable(key);
    }
    for (const auto& l : f.lines)
        EXPECT_TRUE(l.text.startsWith(QStringLiteral("[Calc_Price"))) << qPrintable(l.text);  // no price list here
    lockAccessoryCache().clear();
}

TEST(DemoModule, TwoWingWindowWithAMullionIsPricedWithItsOperations)
{
    test::BomFixture f;
    // 1400 x 1000: mullion 4 at 700, wing 7 left (opening 1: lock towards the
    // mullion), wing 12 right (opening 3).
    const auto [frame, mullion, left, right] = twoWingWindow(f);
    f.c.at(left).Variables = QStringLiteral("Opening=1");
    f.c.at(right).Variables = QStringLiteral("Opening=3");
    for (int32_t w : {left, right})
        f.c.at(w).accessories = QStringLiteral("LOCK-RM = 1");
    lockAccessoryCache().clear();
    QStringList lines(kCentreLines, QString());
    lines[MullionLeftDown - 1] = QStringLiteral("7;1");
    lines[MullionRightUp - 1] = QStringLiteral("8;1");
    lines[Locks - 1] = QStringLiteral("LOCK-RM");
    bool passFailed = true;
    const pricing::BomResult r = priceWithOperations(
        f, QStringLiteral("1;5;1;OPAD-100;0;0\r\n1;6;1;OPAD-100;0;200XL\r\n5;7;1;OPAU+300;0;0"), lines, passFailed);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(passFailed);
    // By hand. Left wing 7 (opening 1): code 1 is its right side, OPAD = Right_Y2
    // 930, so 830; on the machine from the right side's far end: 860 - (830 - 70)
    // = 100 (45 degree corners, Pl_a1 0). The repeat mark on 860 mm every 200:
    // margin (860 mod 200) / 2 + 100 = 130, then 330, 530, 730. Code 5 looks
    // beyond the right side: the mullion, face OL, at OPAU 70 + 300 = 370, on
    // the mullion 370 - Left_Y2 70 = 300. Right wing 9 (opening 3) mirrors it:
    // its left side, 830 - 70 = 760; the mullion's face OR, whose pair 7;1 the
    // settings' lists turn into 8;1. Both faces stay: equal lines are whole lines.
    const QHash<QString, QString> expected = {
        {QStringLiteral("7/3/7/5"), QStringLiteral("1;5;1;100;0;0\r\n1;6;1;130;0;200XL\r\n1;6;1;330;0;200XL\r\n"
                                                   "1;6;1;530;0;200XL\r\n1;6;1;730;0;200XL\r\n")},
        {QStringLiteral("7/3/9/1"), QStringLiteral("1;5;1;760;0;0\r\n1;6;1;130;0;200XL\r\n1;6;1;330;0;200XL\r\n"
                                                   "1;6;1;530;0;200XL\r\n1;6;1;730;0;200XL\r\n")},
        {QStringLiteral("7/3/4/0"), QStringLiteral("5;7;1;300;0;0\r\n5;8;1;300;0;0\r\n")},
    };
    const auto rows = f.rows(QStringLiteral("Report1"));
    ASSERT_EQ(rows.size(), 13);
    for (const auto& row : rows) {
        const QString key = row.value("s15").toString();
        EXPECT_EQ(row.value("m2").toString(), expected.value(key)) << qPrintable(key);
        // The lock side of each wing carries the Brava mark.
        const bool lockSide = key == QStringLiteral("7/3/7/5") || key == QStringLiteral("7/3/9/1");
        EXPECT_EQ(common::VarGet(QStringLiteral("Brava"), row.value("m1").toString()),
                  lockSide ? QStringLiteral("1") : QString())
            << qPrintable(key);
    }
    EXPECT_EQ(rows[4].value("m0").toString(), QStringLiteral("5;7;1;370;0;0;OL\r\n5;7;1;370;0;0;OR\r\n"));
    for (const auto& l : f.lines)
        EXPECT_TRUE(l.text.startsWith(QStringLiteral("[Calc_Price"))) << qPrintable(l.text);  // no price list here
    lockAccessoryCache().clear();
}

// The demo window standard on the two-wing window and on a fixed light of
// 1400 x 1500: every frame and sash gets its gasket along its perimeter (a
// quantity text in millimetres, counted in metres) and its reinforcement
// once, as four side pieces that end short of the mitred corners; the
// mullion gets one piece. No piece of steel runs round a whole outline.
TEST(DemoModule, WindowStandardGivesGasketAndReinforcementAlongThePerimeters)
{
    for (const bool fixedLight : {false, true}) {
        SCOPED_TRACE(fixedLight ? "fixed light" : "two-wing window");
        test::BomFixture f;
        int32_t frame = 0, mullion = 0;
        QList<int32_t> sashes;
        if (fixedLight) {
            frame = f.frameModule(1400, 1500, QStringLiteral("VF7001"), QString());
        } else {
            const TwoWingWindow w = twoWingWindow(f);  // 1400 x 1000, mullion at 700
            frame = w.frame;
            mullion = w.mullion;
            sashes = {w.left, w.right};
        }

        standards::StandardsCatalogueDb catalogue(*f.catalog, f.glazing.get());
        model::EditContext edit;
        edit.DBCombo_Standart = QStringLiteral("VX70 Window");
        standards::PanelChoice panel;
        std::vector<model::LogLine> applied;
        model::EngineLog applyLog([&applied](const model::LogLine& l) { applied.push_back(l); });
        standards::StandardsApplier standard(edit, panel, catalogue, {}, applyLog);
        for (int16_t kind = 0; kind <= 7; ++kind)
            standard.Eval_frame(f.c, -1, kind, 0, true);
        standard.Eval_beam(f.c, -1, 0);
        ASSERT_TRUE(applied.empty()) << applied.front().text.toStdString();

        f.prepare();
        const pricing::BomResult r = f.run();
        ASSERT_TRUE(r.ok);
        // The metres of gasket and the pieces of steel of each element.
        QHash<int32_t, double> gasket;
        QHash<int32_t, QList<double>> steel;
        for (const QVariantMap& row : f.rows(QStringLiteral("Report4"))) {
            const QString code = row.value("s0").toString();
            const int32_t id = row.value("s3").toString().section(u'/', 2, 2).toInt();
            if (code == QLatin1String("EPDM-G1")) {
                EXPECT_EQ(row.value("s2").toString(), QStringLiteral("m"));
                gasket[id] += row.value("a0").toDouble();
            } else if (code.startsWith(QLatin1String("ST-"))) {
                EXPECT_EQ(row.value("s2").toString(), QStringLiteral("m"));
                steel[id] << row.value("a0").toDouble();
            }
        }
        QList<int32_t> outlined = sashes;
        outlined.prepend(frame);
        for (const int32_t id : std::as_const(outlined)) {
            SCOPED_TRACE(id);
            const model::Element& e = f.c.at(id);
            const double perimeter = 2 * ((e.Real_x_down - e.Real_x_up) + (e.Real_y_down - e.Real_y_up)) / 1000;
            EXPECT_DOUBLE_EQ(gasket.value(id), perimeter);
            // Each side piece is its side less a profile width at each mitre.
            const geometry::ProfileRec profile = f.geo.findProfile(e.Up_prof);
            const double width = (profile.Dim_in + profile.Dim_out) / 1000;
            ASSERT_GT(width, 0);
            const QList<double> pieces = steel.value(id);
            ASSERT_EQ(pieces.size(), 4);
            EXPECT_NEAR(std::accumulate(pieces.cbegin(), pieces.cend(), 0.0), perimeter - 8 * width, 1e-9);
        }
        if (!fixedLight) {
            ASSERT_GT(gasket.value(sashes.first()), 2.5);  // a sash of some 600 by 880
            // The mullion: one piece, a little shorter than the frame is high; no gasket.
            const QList<double> pieces = steel.value(mullion);
            ASSERT_EQ(pieces.size(), 1);
            EXPECT_GT(pieces.first(), 0.8);
            EXPECT_LT(pieces.first(), 1.0);
        }
        EXPECT_EQ(gasket.size(), outlined.size());
        EXPECT_EQ(steel.size(), outlined.size() + (fixedLight ? 0 : 1));
    }
}

}  // namespace opdemo
