#pragma once
// A test-only answer script for the whole administration program, named by
// the environment variable VEXLAN_ADMIN_SCRIPT: it answers the program's
// dialogs and runs named window commands, and everything the program asked
// and did is recorded in the script's name + ".log". Without the variable
// the program uses its real dialogs.
//
// Lines (empty ones and those starting with "#" are skipped):
//   answer msgbox N     the next message box is answered N (1 OK, 6 Yes, 7 No)
//   answer text T       the next input box or file dialog gets T
//   answer cancel       the next input box or file dialog is cancelled
//   command NAME ARGS   a window command, run in order once the window shows
// A message box with no answer next in line gets its first button.

#include "platform/ui/dialogs.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace vx::admin {

class AnswerScript : public vx::ui::Dialogs {
public:
    // Reads the script; an unreadable one gives no answers and no commands.
    explicit AnswerScript(const QString& path);
    ~AnswerScript() override;

    static QString pathFromEnvironment();

    // The window commands in order: name, then arguments.
    const QList<QStringList>& commands() const { return m_commands; }
    // Adds a line to the record (written at once).
    void record(const QString& line);

    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString browseFolder(const QString& title, const QString& startDir) override;

private:
    QString text(const QString& kind, const QString& prompt, bool* ok);
    QList<QVariant> m_answers;  // int: a message box; QString: a text; invalid: cancel
    QList<QStringList> m_commands;
    QString m_log;
};

}  // namespace vx::admin
