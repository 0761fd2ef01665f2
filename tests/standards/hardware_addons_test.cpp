// The options panel's add-on commands over the hardware code and the demo
// catalogue: each one undo step, stored in Working_table.

#include "standards/hardware_addons.h"

#include "database/demo_catalogue.h"
#include "model/construction_fixtures.h"
#include "model/editing_fixtures.h"
#include "platform/db/database.h"

#include <gtest/gtest.h>

using namespace vx::standards;
using vx::model::Construction;

namespace {

QString lang(const QString& form, int id) { return QStringLiteral("[%1 %2]").arg(form).arg(id); }

// A frame holding a single wing, over the demo catalogue's kits, nets and blinds.
struct Session {
    vx::test::EditingSession s{1200, 1400};
    PanelChoice choice;
    MemoryCatalogue cat;
    StandardsApplier applier{s.ctx, choice, cat, {}, s.geo.ctx.log, lang};
    vx::model::CommandRunner runner{*s.db, s.c(), s.geo.ctx.module, s.Braders_index, s.session->snapshots(),
                                    s.ctx, applier, *s.editGeometry, s.geo.ctx.log};
    std::unique_ptr<vx::db::Database> catalogueDb;
    std::unique_ptr<vx::model::AddOnCatalogueDb> addOnCatalogue;
    vx::model::HardwareSettings hardware;
    std::unique_ptr<HardwareAddOns> addOns;
    std::unique_ptr<EvalPanelModel> panel;
    int32_t frame = 0, wing = 0;

    Session()
    {
        const QString path = s.folder.filePath(QStringLiteral("Catalog.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
        catalogueDb = vx::db::Database::open(path);
        addOnCatalogue = std::make_unique<vx::model::AddOnCatalogueDb>(*catalogueDb);
        addOns = std::make_unique<HardwareAddOns>(s.ctx, *addOnCatalogue, s.geo.ctx.log, hardware);
        panel = std::make_unique<EvalPanelModel>(s.ctx, choice, applier, runner, s.geo.ctx.log, *addOns, lang);
        panel->hooks.moduleOpen = [] { return true; };
        frame = vx::test::placeFrame(s.c(), 1, vx::model::SubFrame);
        wing = vx::test::placeFrame(s.c(), frame + 1, vx::model::SubWingSingle);
        s.session->recalculate();
    }
    void select(std::initializer_list<int32_t> ids)
    {
        s.ctx.SelectedIds.clear();
        for (int32_t id : ids)
            s.ctx.SelectedIds += QStringLiteral("(%1)").arg(id);
    }
    int undoPos() { return s.session->snapshots().UndoPos; }
};

}  // namespace

TEST(HardwareAddOns, PanelCommandsPutSillsNetsAndBlindsOnTheSelection)
{
    Session p;
    p.panel->sills = {{QStringLiteral("SL-150"), 150.0, QStringLiteral("ExtenderShowAs=1")}};
    p.panel->ComboSill = QStringLiteral("SL-150");
    p.panel->EvalPanelState = 1;
    p.select({p.frame, p.wing});
    ASSERT_TRUE(p.panel->CommandAddSill_Click()) << p.s.log().toStdString();
    EXPECT_EQ(p.undoPos(), 1);
    QList<vx::model::SillRecord> sills = vx::model::readSills(p.s.stored().at(p.frame).exNodes);
    ASSERT_EQ(sills.size(), 1);
    EXPECT_EQ(sills[0].id(), QStringLiteral("SL-150"));
    EXPECT_EQ(sills[0].Dist, 150);
    EXPECT_EQ(sills[0].Direction, 1);
    EXPECT_EQ(sills[0].Show, 1);
    EXPECT_GT(sills[0].Length, 0);  // the recalculation placed it
    EXPECT_TRUE(vx::model::readSills(p.s.c().at(p.wing).exNodes).isEmpty());

    // No sill chosen: the last one comes off.
    p.panel->ComboSill.clear();
    ASSERT_TRUE(p.panel->CommandAddSill_Click());
    EXPECT_TRUE(vx::model::readSills(p.s.stored().at(p.frame).exNodes).isEmpty());
    EXPECT_EQ(p.undoPos(), 2);

    p.panel->ComboMosquito = QStringLiteral("MN-ROLL");
    p.panel->MosquitosColors = QStringLiteral("WHITE");
    ASSERT_TRUE(p.panel->CommandAddRollScr_Click());
    const vx::model::MosquitoRecord net = vx::model::readMosquito(p.s.stored().at(p.wing).exNodes);
    EXPECT_EQ(net.code(), QStringLiteral("MN-ROLL(WHITE)"));
    EXPECT_EQ(net.CrC, QStringLiteral("40;0;15;15"));

    p.select({p.frame, p.wing + 1});
    p.panel->ComboBlinds = QStringLiteral("RB-MIN");
    ASSERT_TRUE(p.panel->CommandAddBlinds_Click());
    const vx::model::BlindRecord blind = vx::model::readBlind(p.s.stored().at(p.wing + 1).exNodes);
    EXPECT_EQ(blind.Id, QStringLiteral("RB-MIN"));
    EXPECT_EQ(blind.SelStr, QStringLiteral("(%1)").arg(p.wing + 1));
    EXPECT_EQ(p.undoPos(), 4);
    EXPECT_EQ(p.s.geo.ctx.log.ErrorCount, 0) << p.s.log().toStdString();
}

TEST(HardwareAddOns, ARefusedSillKeepsNothing)
{
    Session p;
    p.select({p.frame});
    // A frame with all hundred sills taken refuses the next one.
    ASSERT_TRUE(p.runner.run(QStringLiteral("fill"), [&](vx::model::ConstructionEditor& ed) {
        for (int i = 0; i < vx::model::kMaxSills; ++i)
            vx::model::addSill(ed.construction().at(p.frame).exNodes, QStringLiteral("SL-150"), 150, 1, 0);
    }));
    const Construction before = p.s.c();
    const int undo = p.undoPos();
    p.panel->sills = {{QStringLiteral("SL-225"), 225.0, QString()}};
    p.panel->ComboSill = QStringLiteral("SL-225");
    EXPECT_FALSE(p.panel->CommandAddSill_Click());
    EXPECT_EQ(p.s.c().rows, before.rows);
    EXPECT_EQ(p.s.stored().rows, before.rows);
    EXPECT_EQ(p.undoPos(), undo);
    EXPECT_TRUE(p.s.log().contains(QStringLiteral("already carries 100 sills")));
}
