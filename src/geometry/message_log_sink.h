#pragma once
// Connects the engine's log lines to the program's message log, which
// shows them, writes the event rows and counts the errors in ErrorCount.

#include "model/model_log.h"

namespace vx::common {
class MessageLog;
}

namespace vx::geometry {

model::LogSink messageLogSink(common::MessageLog& log);

}  // namespace vx::geometry
