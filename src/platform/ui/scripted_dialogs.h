#pragma once
// Dialogs for tests: answers are queued in advance, every call is recorded.

#include "platform/ui/dialogs.h"

#include <QList>
#include <QVariant>

namespace vx::ui {

class ScriptedDialogs : public Dialogs {
public:
    struct Call {
        QString kind;    // "msgBox", "inputBox", "openFileName", "saveFileName", "browseFolder", "chooseColor"
        QString prompt;  // the file dialogs' title
        int buttons = 0;
        QString title;
        QString defaultText;  // inputBox
        QString dir;          // file dialogs: the start folder
        QString filter;       // openFileName, saveFileName
        int initial = -1;     // chooseColor: the colour it starts on
        bool dialogAsksToReplace = true;  // saveFileName: false when its caller asks instead
    };

    // Queued answers, used in order; when the queue is empty msgBox answers
    // the first button (vbOK or vbYes) and the others cancel.
    // queueCancel answers a message box as if closed without a button
    // (Cancel, else No, else OK). An answer of the wrong kind (a text for a
    // message box, a result the box does not offer) throws std::logic_error:
    // the code under test asked something other than the script expected.
    void queueMsgBox(int result) { m_answers.append(result); }
    void queueText(const QString& text) { m_answers.append(text); }
    void queueCancel() { m_answers.append(QVariant()); }
    // The colour the next colour dialog answers with OK (an RGB number).
    void queueColor(int rgb);

    QList<Call> calls;
    // Answers queued and not yet used.
    qsizetype pendingAnswers() const { return m_answers.size(); }

    int msgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString()) override;
    QString inputBox(const QString& prompt, const QString& title = QString(),
                     const QString& defaultText = QString(), bool* ok = nullptr) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileNameCallerAsks(const QString& title, const QString& dir, const QString& filter) override;
    QString browseFolder(const QString& title, const QString& startDir) override;
    bool chooseColor(const QString& title, int initial, int* chosen) override;

private:
    QVariant next();
    QString fileCall(const QString& kind, const QString& title, const QString& dir,
                     const QString& filter, bool dialogAsksToReplace = true);
    QList<QVariant> m_answers;
};

}  // namespace vx::ui
