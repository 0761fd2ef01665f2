#pragma once
// The construction test run before a module is stored: frames, wings and
// beams without a profile on a side, wings without their settings, filled
// cells without glazing distances. Every finding is a warning of the message
// log, so the save's problem counter (and the module's error mark) sees it.

namespace vx::common {
class MessageLog;
class UserSettings;
}
namespace vx::model {
class Construction;
}

namespace vx::catalogue {

// TestConstruction: walks the construction in Id order. Each check runs
// while its switch (the message log's switch of its code) is on; with all
// five off no row is read. Changes no data.
void TestConstruction(const model::Construction& construction, common::MessageLog& log,
                      common::UserSettings& settings);

}  // namespace vx::catalogue
