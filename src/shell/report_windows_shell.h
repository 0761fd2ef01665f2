#pragma once
// What the report windows ask of the workstation: questions and log lines
// through the message log, blocked input, and the recalculation of the
// report tables.

#include "reports/windows/extended_price_model.h"
#include "reports/materials/materials_services.h"
#include "reports/windows/gen_report_string_model.h"

#include <functional>

namespace vx::production {
class OptimaModel;
}

namespace vx::common {
class MessageLog;
struct ProgramState;
}  // namespace vx::common

namespace vx::shell {

class ReportWindowsShell : public vx::reports::GenerateReportsHost, public vx::reports::ExtendedPriceHost {
public:
    // blockInput: the main window's input and the hourglass.
    ReportWindowsShell(vx::common::MessageLog& log, std::function<void(bool)> blockInput);

    int ask(const QString& message, int buttons, int silentAnswer) override;
    vx::reports::RecalcStatus recalculate(const QString& selection) override;
    void logMessage(const QString& message, int32_t code) override;
    void logEvent(const QString& message) override;
    void blockInput(bool blocked) override;

    // Gen_Report(selection, 2, 0, 0, 0, "", "") of the recalculation run.
    // Unset: the recalculation is not available and the run writes nothing.
    std::function<vx::reports::RecalcStatus(const QString& selection)> genReport;

private:
    vx::common::MessageLog& m_log;
    std::function<void(bool)> m_blockInput;
};

// The materials sheets' services of the program: its settings and the
// substitution look-ups (no store).
vx::reports::MaterialsServices programMaterialsServices(vx::common::ProgramState& st, vx::common::MessageLog& log);

// The sheet and document writers of the Generate reports run, with the program's
// settings, substitution look-ups and log. bars: the optimisation's stock bars
// for the materials sheet (null: "not available").
void registerReportWriters(vx::reports::GenerateReportsModel& model, vx::common::ProgramState& st,
                           vx::common::MessageLog& log, vx::reports::MaterialsStore* bars = nullptr);

// The stock bars of the last optimisation on the materials sheet of Reports ›
// Generate; the store documents belong to the production order.
class GenerateBars : public vx::reports::MaterialsStore {
public:
    GenerateBars(vx::common::ProgramState& st, vx::production::OptimaModel& optima, vx::common::MessageLog& log)
        : m_st(st), m_optima(optima), m_log(log)
    {
    }
    BarUpdate Paste_Optima_Result(vx::db::Database& workDb) override;
    StoreDocument FillScladDoc(vx::db::Database&, bool) override { return StoreDocument::NotAvailable; }

private:
    vx::common::ProgramState& m_st;
    vx::production::OptimaModel& m_optima;
    vx::common::MessageLog& m_log;
};

}  // namespace vx::shell
