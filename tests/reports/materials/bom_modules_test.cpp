// The bill of materials of a frame module on the demo catalogue, as the
// materials pass writes it, reported on the cutting scheme and the medial
// results, plain and by module.

#include "materials_fixture.h"

#include "pricing/materials/bom_fixture.h"

namespace materials_test {

namespace {

// Reinforcement ST-F70 with its correction of 5; the medial result adds 2
// where the piece takes 6.
const char* const kFrameVariables =
    "Reinforcement=ST-F70\r\nReinfCorr=5\r\nPl_frame=6\r\nPl_frame_medial_result=2\r\nopening=0";

}  // namespace

TEST_F(MaterialsRun, AFrameModulesPiecesOnTheCuttingSchemeAndTheMedialResults)
{
    vx::test::BomFixture f;
    f.frameModule(1000, 800, QStringLiteral("VF7001"), QLatin1String(kFrameVariables));
    f.prepare();
    ASSERT_TRUE(f.run().ok);
    run.workDb = f.work.get();

    // The frame's sides at their outline length, mitred; the steel 2 x 75
    // shorter, cut square; steel before the profile, longest first.
    const QString name = QStringLiteral("Frame 70 mm, 5 chambers");
    const QStringList cutting = {
        "ST-F70|850|90|90|1|7/3/2/3|VX70|STEEL",
        "ST-F70|850|90|90|1|7/3/2/7|VX70|STEEL",
        "ST-F70|650|90|90|1|7/3/2/1|VX70|STEEL",
        "ST-F70|650|90|90|1|7/3/2/5|VX70|STEEL",
        "VF7001|1000|45|45|1|7/3/2/Bottom side|VX70|PVC-PROF",
        "VF7001|1000|45|45|1|7/3/2/Top side|VX70|PVC-PROF",
        "VF7001|800|45|45|1|7/3/2/Left side|VX70|PVC-PROF",
        "VF7001|800|45|45|1|7/3/2/Right side|VX70|PVC-PROF",
    };
    // The medial result length: the cut less 6 plus 2.
    const QStringList medial = {
        "VF7001|996|45|45|1|7/3/2/Bottom side", "VF7001|996|45|45|1|7/3/2/Top side",
        "VF7001|796|45|45|1|7/3/2/Left side",   "VF7001|796|45|45|1|7/3/2/Right side",
    };
    auto columns = [this](const SheetPos& pos, int row, std::initializer_list<int> cols) {
        QStringList out;
        for (int c : cols) {
            const QVariant v = cell(pos, c, row);
            out << (v.typeId() == QMetaType::Double ? QString::number(vx::vb::Round(v.toDouble(), 6)) : v.toString());
        }
        return out.join(QLatin1Char('|'));
    };
    for (bool byModule : {false, true}) {
        SCOPED_TRACE(byModule ? "by module" : "plain");
        const int first = byModule ? 5 : 4;
        SheetPos cut;
        ASSERT_TRUE(Print_Razkroj(run, cut, byModule, services));
        EXPECT_EQ(text(cut, 0, 4), byModule ? "Offer 7     Module 3" : "ST-F70");
        for (int i = 0; i < cutting.size(); ++i)
            EXPECT_EQ(columns(cut, first + i, {0, 2, 4, 5, 6, 7, 8, 9}), cutting[i]) << i;
        EXPECT_EQ(text(cut, 1, first + 4), name);
        EXPECT_EQ(text(cut, 10, first + 4), name);
        EXPECT_EQ(cut.row, first + 8);

        SheetPos res;
        ASSERT_TRUE(Print_MedialResult(run, res, byModule, services));
        for (int i = 0; i < medial.size(); ++i)
            EXPECT_EQ(columns(res, first + i, {0, 2, 4, 5, 6, 7}), medial[i]) << i;
        EXPECT_EQ(res.row, first + 4);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace materials_test
