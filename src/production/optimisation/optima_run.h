#pragma once
// A run of the cutting optimisation: the listed profiles, one after the other,
// cut onto bars and stored as the plan of the chosen mode (Report in "x 1",
// Report0 in "x 2"), then both plan tables numbered and classified.
// The window's Start, the report dialogs and the production order call it.

#include "production/optimisation/optima_model.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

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
    // The store: the reinforcement bars' remnants and lengths; may be null.
    db::Database* store = nullptr;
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
    Completed,   // every piece of every profile cut is on the plan
    Incomplete,  // the plan is stored without the profiles in skipped and the pieces in piecesLeftOff
    Stopped,     // Stop ended the run between bars: nothing stored
    Failed,      // refused before cutting (error), or the plan could not be stored or numbered: nothing stored
    Refused,     // another run holds the model
};

// The most bars (plan rows) one run may cut. The cutting manager reads a
// plan file's bar count as a 16-bit number, so a plan of more bars cannot be
// read back; a run that may need more is refused before it cuts anything,
// which also keeps the plan, held in memory until it is stored, within
// bounds.
inline constexpr int32_t kOptimaMaxBars = 32767;
// The most pieces one run may cut. Each holds a text on the plan: pieces
// that put hundreds on a bar would otherwise hold gigabytes within the bars.
inline constexpr int32_t kOptimaMaxPieces = 250000;

struct OptimaSkippedProfile {
    QString profile;
    QString reason;  // the logged text
};

struct OptimaRunResult {
    OptimaRunStatus status = OptimaRunStatus::Completed;
    int profilesRun = 0;
    QList<OptimaSkippedProfile> skipped;
    QStringList piecesLeftOff;  // "code: length x count (position)" of the pieces on no bar
    QString error;              // Failed: what went wrong
};

// Start_Optima(automatic, mode): automatic = 1 selects the mode (2 "x 2",
// anything else "x 1") and also cuts the unticked profiles the store says
// so of; a manual run keeps the model's mode and cuts the ticked profiles.
OptimaRunResult Start_Optima(OptimaModel& model, const OptimaRunContext& context, int16_t automatic, int16_t mode);

// The most bars the search may cut the rows of a profile into on bars of
// stockLength. A piece longer than half a bar takes a bar of its own. Every
// other bar but the last begins with the longest piece left and is filled
// beyond the bar less that piece, so the shorter pieces take at most their
// length over the bar less the longest of them. Rows the search leaves out
// count nothing; a piece longer than the bar ends the profile unbarred.
double optimaMostBars(const std::vector<OptimaPieceRow>& rows, int32_t bladeWidth, int32_t stockLength);

namespace testing {
// The most bars of a run, in place of kOptimaMaxBars; 0 restores it.
void setOptimaPlanLimit(int32_t bars);
}  // namespace testing

// OrderIndex: numbers the rows of Report0 and Report 1 to N by profile code
// (i8) and marks the kind of each profile (a13: 0 frame, 1 beam, 2 wing,
// 100 none). Throws db::DbError.
void OrderIndex(db::Database& work, db::Database& catalog);

// The length of the reinforcement bar for reinforcement pieces of the given
// total length: the shortest remnant long enough when offcuts are used
// (two at least in "x 1"), else the store item's bar length when the store
// gives lengths or no remnant fits, else the profile's stock length.
int32_t reinforcementBarLength(db::Database* store, const QString& code, double total, bool paired,
                               bool useOffcuts, bool useStore, int32_t stockLength);

}  // namespace vx::production
