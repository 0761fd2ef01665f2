#pragma once
// The assembly sheets and document as the Generate reports window runs them.

namespace vx::common {
struct ProgramState;
}

namespace vx::reports {

class GenerateReportsModel;

// Registers "Ass", "Assaccs" and the document "Print_SpecifikaciaKitDiap".
// state must outlive the model.
void registerAssemblyWriters(GenerateReportsModel& model, common::ProgramState& state);

}  // namespace vx::reports
