#pragma once
// The module price in the workstation: Calc_Modul_price over the open
// module (the drawing's construction and geometry, the record kept by
// module storage), with the databases, settings and rights of the program.
// The module save runs it as its price step; the result of the last run
// tells the documents whether the record holds a complete price.

#include "pricing/prices/module_price.h"
#include "pricing/prices/offer_repricing.h"
#include "production/operations/operation_steps.h"
#include "shell/shell_context.h"

#include <optional>

namespace vx::drawing {
class DrawingSession;
}
namespace vx::model {
class EngineLog;
}

namespace vx::shell {

class DrawingWorkbench;
class ModuleStorageShell;

class ModulePriceShell {
public:
    ModulePriceShell(ShellContext ctx, DrawingWorkbench& bench, ModuleStorageShell& storage);

    // Prices the open module into its record; Failed without an open
    // drawing session or work database (logged).
    pricing::ModulePriceResult Calc_Modul_price();
    const pricing::ModulePriceResult& lastResult() const { return m_last; }

    // Every save that prices a module marks it here: the problems the
    // message log counted since it was reset (logged), raised to those of
    // the price the save ran, which is taken, so that a later save without
    // a price of its own goes by the log alone. Returns the count written;
    // nullopt when the mark could not be written (logged).
    std::optional<int> Set_IsErrors(int32_t offerId, int32_t modulId, int logged);

    // The offer window's price command: the open module saved first when the
    // user agrees, then every unlocked module of the open offer opened,
    // recalculated, priced and saved, and the last one drawn.
    pricing::RepricingResult Calc_Offera_Price();

    // What the bill of materials and its pricing take from the program for
    // the open module: its construction and record, the databases, the
    // settings and the counters of the report tables (one set for the
    // price and the report runs, which fill the same tables).
    pricing::ModulePriceContext priceContext(drawing::DrawingSession& session, model::EngineLog& log);
    pricing::ReportState& reportState() { return m_reportState; }

    // The save's construction test (MainCommands::testConstructionForSave):
    // the repricing runs it before each module's price, as Module > Save does.
    std::function<void()> testConstruction;
    // The save's busy flag (-1 while a module of the loop is stored).
    std::function<void(int16_t)> setModulBusy;
    // The question before a locked open module's changes go
    // (MainCommands::askSaveOpenModule).
    std::function<int()> askLockedOpenModule;
    // The module price window's question over what is typed in it, before
    // the loop opens other modules: false keeps everything as it was.
    std::function<bool()> priceWindowMayGo;
    // The module price window shows the module the loop left open (its
    // saves do not reload it).
    std::function<void()> showOpenModule;
    // Blocks the program's input while the loop runs.
    std::function<void(bool blocked)> blockInput;

private:
    ShellContext m_ctx;
    DrawingWorkbench& m_bench;
    ModuleStorageShell& m_storage;
    pricing::ReportState m_reportState;
    pricing::ModulePriceResult m_last;
    // The last price until a save's mark takes it.
    std::optional<pricing::ModulePriceResult> m_unmarked;
    // The Brava marking of the last context made, with that context's log.
    std::optional<production::BravaMarking> m_marking;
};

}  // namespace vx::shell
