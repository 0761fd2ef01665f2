#pragma once
// What the structure-upgrade code needs from its caller. The administration
// program links this code too and has no message log, so failures are shown
// in message boxes through the dialogs interface and returned to the caller;
// nothing here ends the process.

#include <QDateTime>
#include <QString>
#include <functional>

namespace vx::ui { class Dialogs; }

namespace vx::database {

struct UpgradeServices {
    vx::ui::Dialogs* dialogs = nullptr;  // required
    // LangText(form, number, ""); unset: the English base texts of baseText().
    std::function<QString(const QString& form, int number)> langText;
    // The clock of the backup names; unset: the current local time.
    std::function<QDateTime()> now;
    QString title = QStringLiteral("Vexlan");

    QString text(const QString& form, int number) const;
    int message(const QString& prompt, int buttons = 0) const;  // vbOKOnly
    QDateTime currentTime() const;
};

// The base texts of the messages of this code, by window name and number.
// They belong in the language database; until they are there, they are here.
QString baseText(const QString& form, int number);

}  // namespace vx::database
