#pragma once
// A program folder as a first start leaves it (demo catalogue, empty offers
// and store, the shipped language texts), with a program state whose
// databases are open on it. Each test gets its own.

#include "common/program_state.h"
#include "platform/settings/settings_store.h"
#include "support/temp_program_folder.h"

namespace vx::test {

class DemoProgram {
public:
    DemoProgram();
    vx::test::TempProgramFolder folder;
    vx::settings::SettingsStore store;
    vx::common::ProgramState state;
    // The path the settings give for one of the four shared databases
    // (vx::database::kCatalogDbKey ...).
    QString settingPath(const char* key) const;
};

}  // namespace vx::test
