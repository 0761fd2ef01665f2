#include "converter/quorbit10.h"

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
    QFile file(QDir(programFolder).filePath(QStringLiteral("Convert.log")));
    // People read this file: UTF-8 (the list keeps its own CR LF breaks).
    const QByteArray record = '"' + error.ErrorsList.toUtf8() + "\"\r\n";
    QString failure;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        failure = file.errorString();
    else if (file.write(record) != record.size() || !file.flush())
        failure = file.errorString();
    file.close();
    if (failure.isEmpty() && file.error() != QFileDevice::NoError)
        failure = file.errorString();
    if (failure.isEmpty())
        return true;
    dialogs.msgBox(QStringLiteral("Error SaveToLogFile") + failure, vx::ui::vbOKOnly);
    return false;
}

}  // namespace vx::converter
