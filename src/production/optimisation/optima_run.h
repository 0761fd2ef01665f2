#pragma once
// A run of the cutting optimisation: the listed profiles, one after the other,
// cut onto bars and stored as the plan of the chosen mode (Report in "x 1",
// Report0 in "x 2"), then both plan tables numbered and classified.
// The window's Start, the report dialogs and the production order call it.

#include "production/optimisation/optima_model.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::common {
class MessageLog;
}

namespace vx::production {

// What a run needs besides the model.
struct OptimaRunContext {
    db::Database* work = nullptr;
    db::Database* catalog = nullptr;
    common::MessageLog* log = nullptr;
    // Window events, once per bar (where Stop is seen); may be empty.
    std::function<void()> pumpEvents;
    // Sticks_load_Comm_Click: the store's offcuts of every listed profile into
    // the grid (automatic runs only); may be empty.
    std::function<void()> reloadOffcuts;
    // Get_Auto_Sklad_Sticks: an unticked profile is cut in an automatic run
    // when this says so; empty counts as true.
    std::function<bool(const QString& code)> autoStoreSticks;
    // Get_Max_Stick_length and Get_Min_Stick_length; empty: the window's boxes.
    std::function<int32_t(const QString& code)> stockLength;
    std::function<int32_t(const QString& code)> minLength;
    // "OptimMetalByProfiles" = 1: each bar gets its reinforcement row.
    bool metalByProfiles = false;
    QChar decimalSeparator = u'.';
};

enum class OptimaRunStatus {
    Completed,  // every profile cut (some may have been skipped: see skipped)
    Stopped,    // Stop ended the run between bars: nothing stored
    Failed,     // the plan could not be stored or numbered: nothing stored
    Refused,    // another run holds the model
};

struct OptimaSkippedProfile {
    QString profile;
    QString reason;  // the logged text
};

struct OptimaRunResult {
    OptimaRunStatus status = OptimaRunStatus::Completed;
    int profilesRun = 0;
    QList<OptimaSkippedProfile> skipped;
    QString error;  // Failed: what went wrong
};

// Start_Optima(automatic, mode): automatic = 1 selects the mode (2 "x 2",
// anything else "x 1") and also cuts the unticked profiles the store says
// so of; a manual run keeps the model's mode and cuts the ticked profiles.
OptimaRunResult Start_Optima(OptimaModel& model, const OptimaRunContext& context, int16_t automatic, int16_t mode);

}  // namespace vx::production
