/*
 * Turns each engine log line into one LogMessage call.
 */
#include "geometry/message_log_sink.h"

#include "common/message_log.h"

namespace vx::geometry {

model::LogSink messageLogSink(common::MessageLog& log)
{
    // Captured by reference: the log must outlive the sink.
    return [&log](const model::LogLine& line) {
        log.LogMessage(line.text, line.elementText, line.code, line.withContext);
    };
}

}  // namespace vx::geometry
