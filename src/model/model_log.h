#pragma once
// How the construction engine reports: one line per message, handed to the
// caller's sink (the program connects it to its message log; tests collect
// the lines). The engine itself never shows anything.

#include <QString>
#include <cstdint>
#include <functional>

namespace vx::model {

struct LogLine {
    QString text;
    QString elementText;
    int32_t code = 0;       // 0 = error
    bool withContext = true;
};

using LogSink = std::function<void(const LogLine&)>;

// Counts the errors (code 0) it passes on, so a caller can tell that a run
// produced invalid results.
class EngineLog {
public:
    explicit EngineLog(LogSink sink = {}) : m_sink(std::move(sink)) {}
    void error(const QString& text, const QString& elementText = {})
    {
        ++ErrorCount;
        if (m_sink)
            m_sink(LogLine{text, elementText, 0, true});
    }
    void message(const QString& text, int32_t code, const QString& elementText = {})
    {
        if (code == 0)
            ++ErrorCount;
        if (m_sink)
            m_sink(LogLine{text, elementText, code, true});
    }
    int ErrorCount = 0;

private:
    LogSink m_sink;
};

}  // namespace vx::model
