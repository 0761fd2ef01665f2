#pragma once
// What the material-by-position, glass and production-line writers use of the
// program beyond the report run: the report ids of catalogue codes, the
// per-user settings, the message log and the program's number and text
// conventions. The workstation's implementation reads the program state;
// tests fake it.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace vx::reports {

class SheetWriterHost {
public:
    virtual ~SheetWriterHost() = default;
    // GetSubstitutionID(code, mode): the report id, else the code itself.
    virtual QString substitutionId(const QString& code, int16_t mode) = 0;
    // GetSubstitutionName(code, mode, name): the report name, else name.
    virtual QString substitutionName(const QString& code, int16_t mode, const QString& name) = 0;
    // GetStatusSetting: the stored value, the default stored when missing.
    virtual QVariant statusSetting(const QString& key, const QVariant& defaultValue) = 0;
    // LogMessage(message, "", code, true).
    virtual void log(const QString& message, int32_t code) = 0;
    // The option "Use raw materials" as stored.
    virtual QString useRawMaterials() const = 0;
    virtual QString programFolder() const = 0;
    // The system's decimal separator, for numbers written as the user reads them.
    virtual QChar decimalSeparator() const = 0;
    // The 8-bit code page of machine files.
    virtual QString codePage() const = 0;
};

}  // namespace vx::reports
