// The standards application and colouring on the grid module of the
// editing benchmarks (a frame of 8 by 8 fields, a wing with glass in each,
// about 300 elements), with a catalogue that has colour rules for every
// profile and accessory; and the kit colour normaliser over 200 kits of 20
// texts each.

#include "standards/eval_panel.h"
#include "standards/hardware_addons.h"
#include "standards/kit_colours.h"
#include "standards/standards_fill.h"

#include "database/structure_source.h"
#include "geometry/edit_geometry.h"
#include "geometry/working_session.h"
#include "model/command_runner.h"
#include "model/construction_fixtures.h"
#include "support/grid_module.h"
#include "platform/db/database.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace vx::model;
using namespace vx::standards;

namespace {

// Sides and corners hold their profile separately, so both are set to the same code.
void setProfiles(Element& e, const QString& code)
{
    e.Up_prof = e.Down_prof = e.Left_prof = e.Right_prof = code;
    for (auto& k : e.corner)
        k.prof = code;
}

// Splits the frame's cell into columns, then each column into rows, and puts a wing in every
// field. With 8 by 8 on 3000 by 2400 the vertical beams stand at 375, 750 up to 2625 and the
// horizontal ones at 300, 600 up to 2100: 7 and 56 beams, 64 wings.
Construction gridModule(int columns, int rows, double width, double height)
{
    Construction c;
    c.newModule(width, height, {});
    const int32_t frame = vx::test::placeFrame(c, 1, SubFrame);
    setProfiles(c.at(frame), QStringLiteral("F60"));
    QList<int32_t> columnCells;
    int32_t rest = frame + 1;
    // The code counts on a split giving the beam's id followed by its two cells, beam + 1 and beam
    // + 2. The first is a finished column, the second is split again. The collected ids are used
    // only after all columns exist, so they must stay valid while elements are added.
    for (int i = 1; i < columns; ++i) {
        const int32_t beam = vx::test::splitCell(c, rest, true, width * i / columns, QStringLiteral("M80"));
        columnCells.append(beam + 1);
        rest = beam + 2;
    }
    // One beam fewer than columns leaves the last remainder as the final column.
    columnCells.append(rest);
    for (int32_t column : columnCells) {
        int32_t cell = column;
        for (int j = 1; j < rows; ++j) {
            const int32_t beam = vx::test::splitCell(c, cell, false, height * j / rows, QStringLiteral("M80"));
            const int32_t wing = vx::test::placeFrame(c, beam + 1, SubWingSingle);
            setProfiles(c.at(wing), QStringLiteral("W70"));
            cell = beam + 2;
        }
        // The last field of a column has no beam after it, so the loop leaves it without a wing.
        // With a single row the loop does not run and this is the column's only wing.
        const int32_t wing = vx::test::placeFrame(c, cell, SubWingSingle);
        setProfiles(c.at(wing), QStringLiteral("W70"));
    }
    return c;
}

const QString kVt = QString(QChar(11));

// The profile codes F60, W70 and M80 match those gridModule sets, and the D2 names are the
// accessories Applied gives colour rules. The D6 names, such as DRAIN and MILL, get no entry in
// that catalogue. Rename a code in one place and the others must follow.
QString standardText()
{
    return QStringLiteral("<B0><D0B0>F60;F60;F60;F60</D0B0><D2B0>SCREW=8\r\nSTEEL=2*(L+H)/1000") + kVt +
           QStringLiteral("</D2B0><D3B0>\r\nPl=6</D3B0><D4B0>0000</D4B0><D6B0>DRAIN=2</D6B0></B0>"
                          "<B1><C0B1><D0C0B1>W70;W70;W70;W70</D0C0B1><D1C0B1>TT</D1C0B1>"
                          "<D2C0B1>GASKET=2*(L+H)/1000\r\nHANDLE=1") +
           kVt +
           QStringLiteral("</D2C0B1><D3C0B1>\r\ndist_u=8\r\ndist_b=8</D3C0B1><D4C0B1>0000</D4C0B1>"
                          "<D6C0B1>MILL=1</D6C0B1></C0B1></B1>"
                          "<B10><D2B10>BLOCK=6") +
           kVt + QStringLiteral("</D2B10><D3B10>\r\nDist_h_gl=10</D3B10><D6B10>DRAIN-W=2</D6B10></B10>"
                                "<B20><D0B20>M80</D0B20><D2B20>CONN=2") +
           kVt + QStringLiteral("</D2B20><D3B20>\r\nPl=6</D3B20><D6B20>END=2") + kVt +
           QStringLiteral("END=2</D6B20></B20>");
}

// Members are initialised in the order they are declared, so ctx, panel, cat and log must stay
// above applier, which is built from them.
struct Applied {
    EditContext ctx;
    PanelChoice panel;
    MemoryCatalogue cat;
    EngineLog log;
    StandardsApplier applier{ctx, panel, cat, {}, log};
    // Kept as the untouched starting point; the benchmarks that change a construction work on a
    // copy of it.
    Construction module = gridModule(8, 8, 3000, 2400);

    Applied()
    {
        // One rule text serves every profile and accessory. It has an entry for both colours the
        // benchmarks choose with type FOIL, Anthracite and Walnut.
        const QString rules = QStringLiteral("WHITE=6.4\r\nFOIL/GoldenOak=11.9\r\nFOIL/Anthracite=11.9\r\nFOIL/Walnut=11.9");
        for (const char* p : {"F60", "W70", "M80"})
            cat.addProfile(QString::fromLatin1(p), rules);
        for (const char* a : {"SCREW", "STEEL", "GASKET", "HANDLE", "BLOCK", "CONN"})
            cat.addAccessory(QString::fromLatin1(a), rules);
        cat.addStandard(QStringLiteral("Std"), {standardText(), QStringLiteral("1.3")});
        ctx.DBCombo_Standart = QStringLiteral("Std");
        panel.ComTypeColor = QStringLiteral("FOIL");
        panel.Color_Descr = QStringLiteral("Anthracite");
        applier.uncoloured.UncolouredReport = false;
    }
};

// The standard on the whole module as the All command applies it (beams,
// frames and wings of each kind, cells), each applier colouring its rows.
void standardOnModule(benchmark::State& state)
{
    Applied a;
    for (auto _ : state) {
        // A fresh copy per pass, so the standard always meets a bare module. The copy is part of
        // the measured time.
        Construction c = a.module;
        a.applier.Eval_beam(c, -1, 0);
        for (int16_t kind = 0; kind <= 7; ++kind)
            a.applier.Eval_frame(c, -1, kind, 0, false);
        a.applier.Eval_Cell(c, -1, 0);
        benchmark::DoNotOptimize(c);
    }
    state.counters["elements"] = a.module.size();
}
BENCHMARK(standardOnModule)->Unit(benchmark::kMillisecond);

// The standard is applied once before the timing, so that there are rows to colour. Each pass then
// paints a new copy; painting the same one again would measure elements that already have their
// colour.
void paintEveryElement(benchmark::State& state)
{
    Applied a;
    Construction filled = a.module;
    for (int16_t kind = 0; kind <= 7; ++kind)
        a.applier.Eval_frame(filled, -1, kind, 1, false);
    a.applier.Eval_beam(filled, -1, 1);
    for (auto _ : state) {
        Construction c = filled;
        a.applier.Paint(c, -1);
        benchmark::DoNotOptimize(c);
    }
    state.counters["elements"] = filled.size();
}
BENCHMARK(paintEveryElement)->Unit(benchmark::kMillisecond);

// The panel's All on tab 0 with every element of the 300-element grid
// selected: standard, colour, recalculation and store as one command. The
// colour alternates so that every command changes the module.
void allCommandOnGrid(benchmark::State& state)
{
    Applied a;
    QTemporaryDir dir;
    auto db = vx::db::Database::create(dir.filePath(QStringLiteral("Zova2017.mdb")));
    // The structure comes from the built-in description, so the table has the same columns as in a
    // work database.
    db->createTable(*vx::database::builtInStructure(vx::database::DbKind::Work).table(QStringLiteral("Working_table")));
    vx::bench::GridProfiles profiles;
    vx::geometry::GeometryContext geo;
    geo.profiles = &profiles;
    // Must agree with the size passed to gridModule below, which geo does not learn by itself.
    geo.module.width = 3000;
    geo.module.height = 2400;
    vx::geometry::ContextEditGeometry editGeometry(geo);
    vx::geometry::WorkingSession session(*db, geo);
    session.construction() = vx::bench::gridModule(8, 8, 3000, 2400);
    session.recalculate();
    int16_t braders = 0;
    // A second applier on the same context, panel and catalogue, but writing to geo.log, the log
    // that is checked after the loop. The one inside Applied has its own log and is not used here.
    StandardsApplier applier{a.ctx, a.panel, a.cat, {}, geo.log};
    CommandRunner runner(*db, session.construction(), geo.module, braders, session.snapshots(), a.ctx, applier,
                         editGeometry, geo.log);
    auto catalogueDb = vx::db::Database::create(dir.filePath(QStringLiteral("Catalog.mdb")));
    for (const char* table : {"Kits", "Mosquito", "Blinds"})
        catalogueDb->createTable(*vx::database::builtInStructure(vx::database::DbKind::Catalog)
                                      .table(QString::fromLatin1(table)));
    vx::model::AddOnCatalogueDb addOnCatalogue(*catalogueDb);
    vx::model::HardwareSettings hardware;
    vx::standards::HardwareAddOns addOns(a.ctx, addOnCatalogue, geo.log, hardware);
    EvalPanelModel panel(a.ctx, a.panel, applier, runner, geo.log, addOns);
    panel.hooks.moduleOpen = [] { return true; };
    a.ctx.ModeTab = ModeStandard;
    // Every id goes in brackets with nothing between them: ids 1, 2 and 3 give (1)(2)(3). The list
    // is taken after the recalculation, from the rows the commands will work on.
    for (const auto& [id, e] : session.construction().rows)
        a.ctx.SelectedIds += QStringLiteral("(%1)").arg(id);
    const QString colours[2] = {QStringLiteral("Anthracite"), QStringLiteral("Walnut")};
    int n = 0;
    bool ok = true;
    for (auto _ : state) {
        a.panel.Color_Descr = colours[n % 2];
        // The call stands left of the && so that it runs in every pass; the other way round, one
        // failure would skip all later commands and the loop would time nothing.
        ok = panel.All_Command_Click_Hard(false) && ok;
        // Snapshots are cleared after every 50th command with the clock stopped, so their number
        // does not depend on how many passes the benchmark library chooses.
        if (++n % 50 == 0) {
            state.PauseTiming();
            session.Working_Snapshots_Clear();
            state.ResumeTiming();
        }
    }
    // Checked once after the loop: a single refused command or logged error marks the whole run as
    // failed.
    if (!ok || geo.log.ErrorCount != 0)
        state.SkipWithError("the command did not run cleanly");
    state.counters["elements"] = session.construction().size();
}
BENCHMARK(allCommandOnGrid)->Unit(benchmark::kMillisecond);

// 200 kits of 20 cell texts, each with a white block and a colour block.
void kitNormaliser(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Catalog.mdb"));
    vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, path);
    auto db = vx::db::Database::open(path);
    const QString text = QStringLiteral(
        "HW-BASE=1\r\nIF COLOR = WHITE\r\nHW-HANDLE=1\r\nELSE\r\nHW-HANDLE-C=1\r\nENDIF\r\n"
        "IF COLOR = K5\r\nHW-COVER=2\r\nELSE\r\nHW-COVER-W=2\r\nENDIF\r\nHW-LOCK=1");
    {
        auto tx = db->transaction();
        for (int k = 0; k < 200; ++k) {
            const QString name = QStringLiteral("KIT%1").arg(k);
            db->execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Variables) VALUES (?, ?)"),
                        {name, QStringLiteral("\r\nUse_price_flag=0\r\n")});
            // The rows belong to their kit by name, so they reuse the name inserted into Kits; the
            // counter t only makes Lmin differ.
            for (int t = 0; t < 20; ++t)
                db->execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, accessories) VALUES (?, ?, ?)"),
                            {name, t, text});
        }
        tx.commit();
    }
    const auto words = KitColourWords::forLanguage(0);
    for (auto _ : state) {
        state.PauseTiming();
        // The run rewrites the texts in the database, so the original is put back before each
        // pass, outside the timing. Without this the second pass would start from texts already
        // made uniform.
        db->execute(QStringLiteral("UPDATE Kit_types SET accessories = ?"), {text});
        state.ResumeTiming();
        const KitColourRun run = Uniform_if_color_in_hardware(*db, words, true, {});
        // 200 kits times 20 texts; change this number together with the loops above.
        if (run.changedTexts != 4000)
            state.SkipWithError("not every text was rewritten");
    }
}
BENCHMARK(kitNormaliser)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
