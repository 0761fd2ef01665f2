// Update from construction on constructions drawn with the editing
// commands, read back from Working_table as the command reads them.

#include "standards/corrections/standard_tree.h"
#include "standards/corrections/standard_update.h"

#include "common/standard_text.h"
#include "model/editing_fixtures.h"

#include <gtest/gtest.h>

using namespace vx::standards::corrections;
using vx::common::GetDataTxtStandard;
using vx::test::EditingSession;

namespace {

struct Drawn {
    const char* what;
    // Draws into a session that has no frame yet. A failed ASSERT inside leaves this function
    // only, so the checks of the case still run on whatever was drawn.
    std::function<void(EditingSession&)> draw;
    const char* keys;  // tree keys the result must hold
    const char* absent;  // keys it must not hold
};

TEST(UpdateFromCommands, DrawnConstructions)
{
    const Drawn cases[] = {
        {"frame and cell", [](EditingSession& s) { ASSERT_TRUE(s.runner->Frame_Add(1, vx::model::SubFrame, 0)); },
         "B0 D0B0 D4B0 B10 D3B10", "B5 B7 B20"},
        {"double door",
         [](EditingSession& s) {
             ASSERT_TRUE(s.runner->Frame_Add(1, vx::model::SubFrame, 0));
             // The second leaf must get its profiles, D0C1B5, but no D1 node; D1 belongs to the
             // first leaf alone.
             ASSERT_TRUE(s.runner->Frame_N_Add(3, vx::model::SubDoorDoubleFirst, 2));
         },
         "B0 B5 C0B5 D1C0B5 C1B5 D0C1B5", "D1C1B5 B4"},
        {"multi-window group of three",
         [](EditingSession& s) {
             ASSERT_TRUE(s.runner->Frame_Add(1, vx::model::SubFrame, 0));
             // The number of wings is read from this text, so three wings give C0B7, C1B7 and
             // C2B7, and C3B7 must be absent.
             s.ctx.S_Wing_Text = QStringLiteral("3");
             ASSERT_TRUE(s.runner->Multi_Wings_Add(3));
         },
         "B7 C0B7 D1C0B7 C1B7 C2B7", "D1C1B7 D1C2B7 C3B7"},
        {"two horizontal beams",
         [](EditingSession& s) {
             s.geo.profiles.add(QStringLiteral("F50"), 50, 0);
             s.geo.profiles.add(QStringLiteral("M60"), 60, 0);
             s.geo.profiles.add(QStringLiteral("M70"), 70, 0);
             s.ctx.ModeTab = vx::model::ModeManual;
             s.ctx.DBCombo_Frame = QStringLiteral("F50");
             s.ctx.DBCombo_Beam = QStringLiteral("M60");
             ASSERT_TRUE(s.runner->Frame_Add(1, vx::model::SubFrame, 0));
             s.ctx.H_Beam_Text = QStringLiteral("600");
             ASSERT_GT(s.runner->Beam_H_Add(3, vx::model::SubBeamH), 0);
             // Adding the first beam gives new cells with new ids, so the cell for the second beam
             // is searched for; the last plain cell in row order is taken.
             int32_t lastCell = 0;
             for (const auto& [id, e] : s.c().rows)
                 if (e.subtyp == vx::model::SubCellPlain)
                     lastCell = id;
             // Changed between the two beams so that they carry different profiles. Without that,
             // the check on which beam wins could not fail.
             s.ctx.DBCombo_Beam = QStringLiteral("M70");
             s.ctx.H_Beam_Text = QStringLiteral("1000");
             ASSERT_GT(s.runner->Beam_H_Add(lastCell, vx::model::SubBeamH), 0);
         },
         "B0 B20 F21B20 P0D0F21B20", "F22B20"},
    };
    for (const Drawn& d : cases) {
        SCOPED_TRACE(d.what);
        EditingSession s(1200, 1400);
        d.draw(s);
        const vx::model::Construction c = s.stored();
        // The old standard text is empty, so whatever keys come out were made from the
        // construction.
        const UpdateResult r = updateFromConstruction(QString(), c);
        ASSERT_EQ(r.refusal, UpdateRefusal::None);
        StandardTree tree;
        // The text is loaded back through the tree, which also shows that the update writes
        // something the tree can read without errors.
        tree.load(QStringLiteral("S"), r.text);
        EXPECT_TRUE(tree.errors().isEmpty()) << tree.errors().join(u' ').toStdString();
        for (const QString& k : QString::fromLatin1(d.keys).split(u' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(tree.contains(k)) << k.toStdString();
        for (const QString& k : QString::fromLatin1(d.absent).split(u' ', Qt::SkipEmptyParts))
            EXPECT_FALSE(tree.contains(k)) << k.toStdString();
        // The beams drawn: the horizontal kind holds the last one's profile.
        int horizontal = 0;
        // Ends as the profile of the last horizontal beam in row order; beams whose upper profile
        // is blank are passed over.
        QString lastProfile;
        for (const auto& [id, e] : c.rows)
            if (e.subtyp == vx::model::SubBeamH && !e.Up_prof.trimmed().isEmpty()) {
                ++horizontal;
                lastProfile = e.Up_prof;
            }
        // The case is picked by its description, so rewording "two horizontal beams" in the table
        // silently drops these two checks.
        if (QLatin1String(d.what) == QLatin1String("two horizontal beams")) {
            EXPECT_EQ(horizontal, 2);
            EXPECT_EQ(lastProfile, QStringLiteral("M70"));
        }
        // Both beams share the key F21B20, so the later one replaces the earlier: M60 is drawn
        // first, M70 second, and D0 must read M70.
        if (horizontal)
            EXPECT_EQ(GetDataTxtStandard(r.text, QStringLiteral("F21B20"), QStringLiteral("D0"), 0), lastProfile);
    }
}

}  // namespace
