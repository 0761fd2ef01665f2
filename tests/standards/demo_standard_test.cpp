// The demo catalogue's window standard on a small construction, read from
// a real catalogue database as the program reads it.

#include "standards/kit_colours.h"
#include "standards/qstring_print.h"
#include "standards/standards_fill.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace vx::standards;
using vx::common::VarGet;
using vx::model::Element;

namespace {

// Members are destroyed in reverse order, so the database closes before its folder goes; keep
// folder declared first.
struct DemoCatalogue {
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> db;
    DemoCatalogue()
    {
        const QString path = folder.filePath(QStringLiteral("Catalog.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
        db = vx::db::Database::open(path);
    }
};

// Master_Id links a row to the one that holds it, and the type and subtype decide which part of
// the standard it reads. All rows share the same X_down and Y_down, so differences in the results
// come from the arguments.
Element row(int32_t id, int16_t typ, int16_t sub, int32_t master, int16_t brader = 0)
{
    Element e;
    e.Id = id;
    e.Typ = typ;
    e.subtyp = sub;
    e.Master_Id = master;
    e.Braders_n = brader;
    e.X_down = 800;
    e.Y_down = 1200;
    return e;
}

}  // namespace

// Builds one construction with a frame, a wing, beams inside and outside the wing and a corner
// frame, applies the standard to all of it, then checks row by row which block each one took.
TEST(DemoStandard, WindowStandardOnFramesWingsCellsAndBeams)
{
    DemoCatalogue demo;
    StandardsCatalogueDb cat(*demo.db, nullptr);
    vx::model::EditContext ctx;
    ctx.DBCombo_Standart = QStringLiteral("VX70 Window");
    PanelChoice panel;
    // The two parts are joined with a slash: profiles get the suffix (FOIL/Anthracite), while
    // StandardColorID holds the same text without brackets.
    panel.ComTypeColor = QStringLiteral("FOIL");
    panel.Color_Descr = QStringLiteral("Anthracite");
    QStringList lines;
    vx::model::EngineLog log([&](const vx::model::LogLine& l) { lines << l.text; });
    StandardsApplier a(ctx, panel, cat, {}, log);
    vx::model::Construction c;
    // Row 1 holds frame 2, whose inner row 3 holds mullion 4, transom 5, wing 6 and rows 9 and 10.
    // Cell 7 lies in the wing and holds beam 8, so the same beam type appears both in the frame
    // and in the wing.
    c.put(row(1, 10, 11, 0));
    c.put(row(2, 0, 0, 1));
    c.put(row(3, 10, 11, 2));
    c.put(row(4, 20, 22, 3));
    c.put(row(5, 20, 21, 3));
    c.put(row(6, 0, 1, 3));
    c.put(row(7, 10, 12, 6));
    c.put(row(8, 20, 21, 7));
    c.put(row(9, 0, 7, 3, 1));
    c.put(row(10, 0, 7, 3, 2));
    Element corner = row(11, 0, 0, 1);
    corner.Relation = 5;
    c.put(corner);
    // No row is named: with -1 the calls find their rows themselves, and the checks below read
    // results from rows 2, 6, 9, 10 and 11. The kinds run from 0 to 7 so that subtypes 0, 1 and 7
    // are all reached.
    for (int16_t kind = 0; kind <= 7; ++kind)
        a.Eval_frame(c, -1, kind, 0, false);
    a.Eval_beam(c, -1, 0);
    a.Eval_Cell(c, -1, 0);

    const Element& frame = c.at(2);
    EXPECT_EQ(frame.Up_prof, QStringLiteral("VF7001(FOIL/Anthracite)"));
    EXPECT_EQ(frame.corner[vx::model::DownRight].prof, QStringLiteral("VF7001(FOIL/Anthracite)"));
    // Positions stay as formulas, such as OPAL+L/3, and are not worked out here. The comparison is
    // exact, blank lines included.
    EXPECT_EQ(frame.MachineOperations, QStringLiteral("\r\n\r\nD;101;1;OPAL+L/3;0;Drain slot\r\nD;101;1;OPAL+2*L/3;0;Drain slot"));
    EXPECT_EQ(VarGet(QStringLiteral("Reinforcement"), frame.Variables), QStringLiteral("ST-F70"));
    EXPECT_EQ(VarGet(QStringLiteral("StandardColorID"), frame.Variables), QStringLiteral("FOIL/Anthracite"));
    EXPECT_EQ(VarGet(QStringLiteral("StandardID"), frame.Variables), QStringLiteral("VX70 Window"));

    const Element& wing = c.at(6);
    EXPECT_EQ(VarGet(QStringLiteral("obkov"), wing.Variables), QStringLiteral("TT-1W"));
    EXPECT_EQ(wing.Left_prof, QStringLiteral("VW7101(FOIL/Anthracite)"));
    EXPECT_EQ(wing.MachineOperations, QStringLiteral("\r\n\r\nL;102;1;OPAU+L/2;0;Handle slot\r\n\r\nD;103;1;OPAL+L/3;0;Sash drain slot\r\nD;103;1;OPAL+2*L/3;0;Sash drain slot"));
    EXPECT_EQ(c.at(9).MachineOperations, QStringLiteral("\r\n\r\nL;102;1;OPAU+L/2;0;Handle slot\r\n\r\nD;103;1;OPAL+L/3;0;Sash drain slot\r\nD;103;1;OPAL+2*L/3;0;Sash drain slot"));
    // Rows 9 and 10 differ only in id and Braders_n. With 1 the row gets the wing's full list;
    // with 2 it gets the handle slot but no drain slots.
    EXPECT_EQ(c.at(10).MachineOperations, QStringLiteral("\r\n\r\nL;102;1;OPAU+L/2;0;Handle slot"));
    EXPECT_EQ(VarGet(QStringLiteral("obkov"), c.at(10).Variables), QStringLiteral("TT-1W"));

    // Mullion of the frame by its own kind's block, transom by the common one, beam in the wing by F27B20.
    EXPECT_EQ(c.at(4).Up_prof, QStringLiteral("VM7201(FOIL/Anthracite)"));
    // The upright beam is worked from its upper and lower ends, OPAU+20 and OPAD-20; the transom
    // below uses OPAL+20 and OPAR-20 instead.
    EXPECT_EQ(c.at(4).MachineOperations, QStringLiteral("\r\nSELF;104;1;OPAU+20;0;Beam end\r\nSELF;104;1;OPAD-20;0;Beam end"));
    EXPECT_EQ(c.at(5).MachineOperations, QStringLiteral("\r\nSELF;104;1;OPAL+20;0;Beam end\r\nSELF;104;1;OPAR-20;0;Beam end"));
    EXPECT_EQ(VarGet(QStringLiteral("Pl_mr"), c.at(5).Variables), QStringLiteral("3"));
    EXPECT_EQ(c.at(8).MachineOperations, QStringLiteral("\r\nSELF;104;1;OPAL+20;0;Beam end\r\nSELF;104;1;OPAR-20;0;Beam end"));
    // Beams 5 and 8 have identical operations, so Pl_mr is what shows that they read different
    // blocks: 3 in the frame, empty in the wing.
    EXPECT_EQ(VarGet(QStringLiteral("Pl_mr"), c.at(8).Variables), QString());

    // The cell in the wing reads the in-wing block.
    EXPECT_EQ(VarGet(QStringLiteral("Dist_h_gl"), c.at(7).Variables), QStringLiteral("8"));
    EXPECT_EQ(c.at(7).accessories, QStringLiteral("GL-BLOCK=4\r\n"));

    // The corner frame takes its one corner profile.
    EXPECT_EQ(c.at(11).corner[vx::model::UpRight].prof, QStringLiteral("VF7001(FOIL/Anthracite)"));
    // Unlike frame 2, which has profiles on its sides as well, the corner frame must leave Up_prof
    // empty.
    EXPECT_EQ(c.at(11).Up_prof, QString());
    // The same log serves the colour search at the end, so this check covers the applier's work
    // alone.
    EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('|')).toStdString();

    // The handle kit of the demo catalogue normalises once and stays so.
    const auto words = KitColourWords::forLanguage(0);
    // This run changes the stored kits, so it must come before the query that reads one back. The
    // second run must find nothing left to change.
    EXPECT_GT(Uniform_if_color_in_hardware(*demo.db, words, true, {}).changedTexts, 0);
    const QString kitText = demo.db->scalar(QStringLiteral("SELECT accessories FROM Kit_types WHERE Kit_name = ? "
                                                           "AND Lmax = 400 AND Hmin = 500"),
                                            {QStringLiteral("TT-1W-C")})
                                .toString();
    EXPECT_EQ(kitText, QStringLiteral("HW-TT-BASE=1\r\nIF COLOR =\r\nHW-HANDLE=1\r\nendif\r\nif color = colored\r\n"
                                      "HW-HANDLE-C=1\r\nENDIF\r\nHW-TT-LOCK=1\r\n"));
    EXPECT_EQ(Uniform_if_color_in_hardware(*demo.db, words, true, {}).changedTexts, 0);
    EXPECT_EQ(DetectColorPaintAccess(*cat.accessoryColor(QStringLiteral("HW-HANDLE-C")), QStringLiteral("(FOIL/Walnut)"), log),
              QStringLiteral("(FOIL/Walnut)"));
}

// The look-ups return an optional, so a missing entry can be told from one with empty text. The
// databases are declared before the catalogue that uses them and so outlive it.
TEST(DemoStandard, CatalogueLookUpsOverTheDatabases)
{
    DemoCatalogue demo;
    vx::test::TempProgramFolder folder;
    const QString glazingPath = folder.filePath(QStringLiteral("Glasses.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Glazing, glazingPath);
    auto glazing = vx::db::Database::open(glazingPath);
    StandardsCatalogueDb cat(*demo.db, glazing.get());
    vx::model::EngineLog log;
    // Names and ids compare without letter case, as the database compares them.
    EXPECT_EQ(cat.kitName(QStringLiteral("tt-1w")), QStringLiteral("TT"));
    EXPECT_FALSE(cat.kitName(QStringLiteral("NOKIT")).has_value());
    EXPECT_TRUE(cat.standard(QStringLiteral("vx70 window")).has_value());
    EXPECT_DOUBLE_EQ(vx::common::ValNum(cat.standard(QStringLiteral("VX70 Window"))->help_id_f), 1.3);
    EXPECT_TRUE(cat.profileColor(QStringLiteral("VM7201")).has_value());  // a beam
    EXPECT_TRUE(cat.profileColor(QStringLiteral("VW7101")).has_value());  // a wing
    // Beams and wings are found as profiles, but a hardware accessory's code is not.
    EXPECT_FALSE(cat.profileColor(QStringLiteral("HW-HANDLE")).has_value());
    EXPECT_EQ(CheckSillColor(QStringLiteral("SL-150(FOIL/Walnut)"), cat, log), QStringLiteral("(FOIL/Walnut)"));
    const auto pack = cat.glassPackVariables(QStringLiteral("4-16-4le"));
    // Stops the test here if the pack is missing, since the next line dereferences it.
    ASSERT_TRUE(pack.has_value());
    EXPECT_DOUBLE_EQ(vx::common::ValNum(VarGet(QStringLiteral("KoefGlass"), *pack)), 1.1);
    StandardsCatalogueDb noGlazing(*demo.db, nullptr);
    // The pack was found above with the glazing database; without one the look-up gives no value.
    EXPECT_FALSE(noGlazing.glassPackVariables(QStringLiteral("4-16-4LE")).has_value());
    // Only CheckSillColor was given this log, so the count speaks for that call alone.
    EXPECT_EQ(log.ErrorCount, 0);
}

TEST(DemoStandard, PrototypeRowsFromTheOffersTable)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("Offers.mdb"));
    vx::database::createEmptyDatabase(vx::database::DbKind::Offers, path);
    auto offers = vx::db::Database::open(path);
    auto insert = [&](int32_t offer, int32_t modul, int32_t id, int typ, int sub, const char* prof) {
        offers->execute(QStringLiteral("INSERT INTO Main (Offerta_id, Modul_id, Id, Typ, subtyp, Up_prof) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {offer, modul, id, typ, sub, QString::fromLatin1(prof)});
    };
    // Id 5 goes in before 4 to show that rows come back in Id order, not in order of insertion.
    // The row of module 4 has the lowest id and would come first if the module were not filtered.
    insert(7, 3, 5, 20, 22, "LATER");
    insert(7, 3, 4, 20, 22, "FIRST");
    insert(7, 4, 1, 20, 22, "OTHER MODULE");
    PrototypeRowsDb rows(*offers);
    const std::vector<Element> got = rows.rows(7, 3);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Id, 4);
    EXPECT_EQ(got[0].Up_prof, QStringLiteral("FIRST"));
    EXPECT_TRUE(rows.rows(9, 9).empty());

    vx::model::EditContext ctx;
    PanelChoice panel;
    // The panel names the offer and module to copy from; the rows themselves come through
    // setPrototypeRows, so the catalogue can stay empty.
    panel.ProtoOfferId = 7;
    panel.ProtoModulId = 3;
    MemoryCatalogue cat;
    vx::model::EngineLog log;
    StandardsApplier a(ctx, panel, cat, {}, log);
    a.setPrototypeRows(&rows);
    // The result is the beam's profile, not its row id: of rows 4 and 5 the first one's Up_prof is
    // taken.
    EXPECT_EQ(a.Prototip_beam_id(), QStringLiteral("FIRST"));
}
