#pragma once
// What the main window uses of the common services, handed in as functions
// so that the program wires the real ones and a test wires its own.

#include <QString>
#include <QVariant>

#include <functional>

namespace vx::shell {

struct CommonServices {
    // LangText(window name, message number, suffix).
    std::function<QString(const QString&, int, const QString&)> langText;
    // GetStatusSetting(key, default): stores a missing key with its default.
    std::function<QVariant(const QString&, const QVariant&)> getStatusSetting;
    // SaveStatusSetting(key, value).
    std::function<void(const QString&, const QVariant&)> saveStatusSetting;
    // ValNum(value): a number written with either decimal separator.
    std::function<double(const QVariant&)> valNum;
    // LogMessage(message, element text, code, with context).
    std::function<void(const QString&, const QString&, int, bool)> logMessage;
    // Runs a command as one user step, telling a failure that escapes it
    // (MessageLog::runCommand).
    std::function<void(const QString& name, const std::function<void()>& command)> runCommand;
};

}  // namespace vx::shell
