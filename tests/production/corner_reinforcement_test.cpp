// The reinforcement of each corner piece of a shaped module, from the bill
// of materials through the cut list to the cutting plan's words and the
// saw's position: under the corner's own position, never as a bar.

#include "pricing/materials/bom_fixture.h"

#include "common/cut_list_text.h"
#include "geometry/geometry_fixtures.h"
#include "model/modul_corners.h"
#include "production/optimisation/cut_list.h"
#include "production/optimisation/plan_writer.h"
#include "production/plans/plan_document.h"

#include <gtest/gtest.h>

using namespace vx;

namespace corner_reinforcement_test {

// The Reinforcement value has to equal the s0 that the Report6 query below asks for, or the query
// finds no row.
const QString kFrameVars = QStringLiteral(
    "Reinforcement=ST-F70\r\nReinfCorr=5\r\nPl_frame=6\r\nPl_frame_medial_result=2\r\nopening=0");

// The plan's position words as the language database ships them: digits 0
// to 7 the outline's positions, 8 and 9 the bars.
QStringList positionWords()
{
    // The index in this list is the position digit: texts 82 to 89 fill places 0 to 7, so position
    // 6 gives text 88, and the two bar words land on 8 and 9. The order must not change.
    QStringList words;
    for (int n = 82; n <= 89; ++n)
        words << test::bomLangText(QStringLiteral("Main_form"), n);
    return words << QStringLiteral(" (horizontal bar)") << QStringLiteral(" (vertical bar)");
}

TEST(CornerReinforcement, EachCornerReachesThePlanAndTheSawUnderItsOwnPosition)
{
    // A corner has two numbers that must not be mixed up: its profile piece is found by a15, its
    // reinforcement by position. They differ for the upper left corner alone, with 8 against 0, so
    // that row is the one that shows a mix-up.
    struct Corner {
        int16_t number;      // as the drawing names it
        model::Corner corner;
        int position;        // the outline's position index
        int a15;             // the piece's number in the bill of materials
        const char* word;
    } corners[] = {
        {9, model::UpLeft, 0, 8, "Upper left corner"},
        {10, model::UpRight, 6, 6, "Upper right corner"},
        {11, model::DownLeft, 2, 2, "Lower left corner"},
        {12, model::DownRight, 4, 4, "Lower right corner"},
    };
    // Both functions share one signature, so cut and arc corners run through the same checks,
    // eight combinations in all.
    struct Kind {
        const char* name;
        void (*add)(model::ModuleShape&, double, double, int16_t, model::EngineLog&);
    } kinds[] = {{"cut", &model::Cut_Corner_Add}, {"arc", &model::Arc_Corner_Add}};
    const QStringList words = positionWords();
    for (const Kind& kind : kinds) {
        for (const Corner& c : corners) {
            SCOPED_TRACE(std::string(kind.name) + " " + c.word);
            // A new fixture for every combination keeps report rows of an earlier corner out of
            // the counts below.
            test::BomFixture f;
            const int32_t frame = f.frameModule(1273, 1437, QStringLiteral("VF7001"), kFrameVars);
            test::setProfiles(f.c.at(frame), QStringLiteral("VF7001"));
            kind.add(f.geo.module, 310, 290, c.number, f.log);
            f.c.at(1).corner[c.corner].command = 1;  // as the drawing's command marks the root cell
            f.prepare();
            const pricing::BomResult r = f.run();
            ASSERT_TRUE(r.ok);
            ASSERT_TRUE(r.skipped.isEmpty());

            const QString piece = QStringLiteral("7/3/2/%1").arg(c.a15);
            int profileRows = 0;
            // The comparison adds 1 for a matching row and 0 otherwise. For the upper left corner
            // the key is 7/3/2/8.
            for (const auto& row : f.rows(QStringLiteral("Report1")))
                profileRows += row.value("s15").toString() == piece;
            EXPECT_EQ(profileRows, 1) << "the corner's profile piece keeps its number";

            // The same prefix now ends in the outline position, 7/3/2/0 for the upper left corner.
            // At the other corners both keys are equal, and the report alone tells profile from
            // steel.
            const QString steelKey = QStringLiteral("7/3/2/%1").arg(c.position);
            QList<QVariantMap> steel;
            for (const auto& row : f.rows(QStringLiteral("Report4")))
                if (row.value("s15").toString() == steelKey)
                    steel << row;
            ASSERT_EQ(steel.size(), 1) << "the corner's reinforcement under its position";
            EXPECT_EQ(steel[0].value("s3").toString(), steelKey);

            // Has to run before Report6 is queried. The empty list and the predicate that answers
            // false to every name leave the filling without special cases from the caller.
            const production::PieceFillResult filled =
                production::fillPieces(*f.work, {}, [](const QString&) { return false; });
            ASSERT_TRUE(filled.ok) << filled.error.toStdString();
            // The values are read by column order below: 0 is s3, 1 is s4, 2 to 4 are a0 to a2.
            // Reordering the SELECT would silently change both texts.
            auto rs = f.work->openRecordset(QStringLiteral("SELECT s3, s4, a0, a1, a2 FROM Report6 WHERE s0 = 'ST-F70' "
                                                           "AND s3 = ?"),
                                            db::RecordsetType::Snapshot, {steelKey});
            ASSERT_FALSE(rs->eof()) << "the corner's reinforcement is on the cut list";
            const int32_t length = int32_t(rs->value(2).toDouble());
            // The plan and the saw get the same length and the same a1 and a2; they differ in the
            // position text, s3 for the plan and s4 for the saw.
            const QString plan = production::Piece_Text(length, rs->value(3), rs->value(4), rs->value(0).toString(), nullptr, u'.');
            const QString saw = production::Piece_Text(length, rs->value(3), rs->value(4), rs->value(1).toString(), nullptr, u'.');

            // The last number of the key is replaced by its word, so 7/3/2/0 has to come out as
            // (7/3/2/Upper left corner).
            const QString lines = production::planPieceLines(plan, words);
            EXPECT_TRUE(lines.contains(QStringLiteral("(7/3/2/") + QLatin1String(c.word) + u')')) << lines.toStdString();
            // Both bar words end in "bar)". If the upper left corner went out under its piece
            // number 8, it would pick the word for a horizontal bar, which this line catches.
            EXPECT_FALSE(lines.contains(QStringLiteral("bar)"))) << lines.toStdString();
            // The saw text is parsed back, so the position is checked as a reader of the text
            // receives it. The error is tested first because the position means nothing after a
            // failed parse.
            const common::PieceTextResult read = common::parsePieceText(saw, QStringLiteral("ST-F70"), 1, {});
            ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString() << " " << saw.toStdString();
            EXPECT_EQ(read.piece.PositionIx, c.position) << saw.toStdString();
        }
    }
}

}  // namespace corner_reinforcement_test
