#pragma once
// SetBeamOperation: writes one machining operation onto the profile row of
// the element beside the one whose operation list asked for it.

#include <QString>
#include <cstdint>

namespace vx::db {
class Database;
}
namespace vx::model {
class EngineLog;
}

namespace vx::production {

// The Report1 row key (s15) of the neighbour's side: "/1" "/3" "/5" "/7" for
// the letters L D R U on a frame or wing (subtyp 8 or less), "/0" on a beam
// (subtyp 20 to 26). Empty when nothing may be written: another subtyp or
// letter, or a "CU" line onto a beam.
QString beamOperationKey(const QString& key, int32_t subtyp, const QString& line, const QString& side);

// The operation list with the line and CR LF appended, unless one of its
// lines equals the line (whole lines, case counts).
QString appendOperation(const QString& operations, const QString& line);

// Appends the line to the m0 of the matching Report1 rows of the work
// database. A database failure is logged and returned as false; lines
// already appended stay.
bool SetBeamOperation(db::Database& workDb, const QString& key, int32_t subtyp, const QString& line,
                      const QString& side, model::EngineLog& log);

}  // namespace vx::production
