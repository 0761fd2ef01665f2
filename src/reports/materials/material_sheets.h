#pragma once
// The material and cutting lists of a report run: the materials sheet, the
// materials by group, the cutting scheme, the arc pieces and the medial
// results. Each writer empties ReportTotal, fills it from the report tables
// of the work database, reads it back in its order and writes its sheet
// from pos.row on (0: takes its sheet and writes title and header), leaving
// pos.row on the first free row. An error is logged as the writer's error
// line; what was written stays and pos.row keeps the row reached.

#include "reports/materials/materials_services.h"

#include <QString>
#include <array>
#include <cstdint>

namespace vx::reports {

struct MaterialsResult {
    int16_t result = 0;  // 0 done, 1 ended at an error (logged)
    // The stock bars of the optimisation: not asked for, put on the rows,
    // the store cannot do it, or it failed (then result is 1).
    enum class Bars { NotAsked, Pasted, NotAvailable, Failed } bars = Bars::NotAsked;
    // The goods-out document of the production order. UnitStop: the store
    // gave the document back at a unit that did not match; the sheet is
    // still done (result 0), but the order run must tell the user.
    enum class StoreDocument { NotAsked, Made, UnitStop, Failed, NotAvailable } storeDocument = StoreDocument::NotAsked;
};

// callerKind: 2 the Generate reports window (the "Optimization" tick,
// "Check1(4)", and the run's ChangeIdChoice apply), 1 the production order
// (stock bars always, store document when its "Check1(10)" is ticked, robot
// modules left out in automatic export).
MaterialsResult Print_Materiali(ReportRun& run, SheetPos& pos, int16_t callerKind, bool byModule,
                                const MaterialsServices& services);

// 0 done, 1 ended at an error.
int16_t Print_MaterialiGroup(ReportRun& run, SheetPos& pos, bool byModule, const MaterialsServices& services);

// The areas and counts of the modules a selection names, each times the
// module's count, in this order: m2_open, m2_fix, Modul_Beams, Frames,
// Modul_frames_W, Modul_frames_C, Nuts, Modul_M2_GL.
struct SelectedModulTotals {
    enum Slot { m2_open, m2_fix, Modul_Beams, Frames, Modul_frames_W, Modul_frames_C, Nuts, Modul_M2_GL };
    std::array<double, 8> v{};
    double operator[](Slot s) const { return v[size_t(s)]; }
};
// An offer without modules, an empty item and a module without a record
// add nothing and the rest is still counted. Throws db::DbError when the
// module records cannot be read.
SelectedModulTotals GetGroupModulTotals(db::Database& offersDb, const QString& selection);

// Each returns false when it ended at an error (logged).
bool Print_Razkroj(ReportRun& run, SheetPos& pos, bool byModule, const MaterialsServices& services);
bool Print_ArcRazkroj(ReportRun& run, SheetPos& pos, bool byModule, const MaterialsServices& services);
bool Print_MedialResult(ReportRun& run, SheetPos& pos, bool byModule, const MaterialsServices& services);

}  // namespace vx::reports
