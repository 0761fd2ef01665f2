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

#include <QList>
#include <cstdint>

namespace vx::catalogue {

// The five checks' switches, each on unless its setting reads 0.
struct ConstructionSwitches {
    bool frame = true, wing = true, wingSettings = true, beam = true, cell = true;
    bool any() const { return frame || wing || wingSettings || beam || cell; }
    // Reads the five switches and stores the short-profile keys' defaults.
    static ConstructionSwitches read(common::UserSettings& settings);
};

// One finding: the element, its (Tests, n) text and its warning code.
struct ConstructionFinding {
    int32_t id = 0;
    int text = 0;
    int code = 0;
    bool operator==(const ConstructionFinding&) const = default;
};

// The findings in Id order, and per element in the checks' order.
QList<ConstructionFinding> constructionFindings(const model::Construction& construction,
                                                const ConstructionSwitches& switches);

// TestConstruction: walks the construction in Id order. Each check runs
// while its switch (the message log's switch of its code) is on; with all
// five off no row is read. Changes no data.
void TestConstruction(const model::Construction& construction, common::MessageLog& log,
                      common::UserSettings& settings);

}  // namespace vx::catalogue
