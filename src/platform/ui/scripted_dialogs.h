#pragma once
// Dialogs for tests: answers are queued in advance, every call is recorded.

#include "platform/ui/dialogs.h"

#include <QList>
#include <QVariant>

namespace vx::ui {

class ScriptedDialogs : public Dialogs {
public:
    struct Call {
        QString kind;    // "msgBox", "inputBox", "openFileName", "saveFileName", "browseFolder"
        QString prompt;
        int buttons = 0;
        QString title;
    };

    // Queued answers, used in order; when the queue is empty msgBox answers
    // the first button (vbOK or vbYes) and the others cancel.
    void queueMsgBox(int result) { m_answers.append(result); }
    void queueText(const QString& text) { m_answers.append(text); }
    void queueCancel() { m_answers.append(QVariant()); }

    QList<Call> calls;

    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* ok) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString browseFolder(const QString& title, const QString& startDir) override;

private:
    QVariant next();
    QList<QVariant> m_answers;
};

}  // namespace vx::ui
