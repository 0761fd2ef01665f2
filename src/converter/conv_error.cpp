#include "converter/quorbit10.h"

#include "database/program_folder.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>

namespace vx::converter {

void AConvError::SetError(const QString& errSourceModul, const QString& errSourceFunction, int16_t errLevel,
                          const QVariant& errNumber, const QString& errDescription, const QString& errErrorSource)
{
    Level = errLevel;
    Number = errNumber;
    description = errDescription;
    SourceModul = errSourceModul;
    SourceFunction = errSourceFunction;
    ErrorSource = errErrorSource;
    const QString number = errNumber.isValid() && !errNumber.isNull() ? QString::number(errNumber.toLongLong())
                                                                      : QStringLiteral("0");
    ErrorsList += QStringLiteral("\r\n") + errSourceModul + QStringLiteral(" > ") + SourceFunction
                  + QStringLiteral(", No:") + number + QStringLiteral(" - ") + errDescription
                  + QStringLiteral(". Level = ") + QString::number(Level) + QStringLiteral(". ErrorSource: ")
                  + errErrorSource;
}

void AConvError::addWarning(const QString& text)
{
    ErrorsList += QStringLiteral("\r\nWarning: ") + text;
}

void AConvError::addEntry(const QString& text)
{
    ErrorsList += QStringLiteral("\r\n") + text;
}

bool SaveToLogFile(const AConvError& error, const QString& programFolder, vx::ui::Dialogs& dialogs)
{
    QString failure;
    if (vx::database::appendConvertLog(programFolder, error.ErrorsList, &failure))
        return true;
    dialogs.msgBox(QStringLiteral("Error SaveToLogFile") + failure, vx::ui::vbOKOnly);
    return false;
}

}  // namespace vx::converter
