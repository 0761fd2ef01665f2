#include "platform/ui/scripted_dialogs.h"

#include <stdexcept>

namespace vx::ui {

namespace {

bool offers(int buttons, int result) {
    switch (buttons & 0x0F) {
    case vbOKCancel: return result == vbOK || result == vbCancel;
    case vbYesNoCancel: return result == vbYes || result == vbNo || result == vbCancel;
    case vbYesNo: return result == vbYes || result == vbNo;
    default: return result == vbOK;
    }
}

[[noreturn]] void outOfStep(const QString& what) {
    throw std::logic_error("ScriptedDialogs: " + what.toStdString());
}

}  // namespace

QVariant ScriptedDialogs::next() {
    return m_answers.isEmpty() ? QVariant() : m_answers.takeFirst();
}

int ScriptedDialogs::msgBox(const QString& prompt, int buttons, const QString& title) {
    Call call;
    call.kind = QStringLiteral("msgBox");
    call.prompt = prompt;
    call.buttons = buttons;
    call.title = title;
    calls.append(call);
    const int set = buttons & 0x0F;
    if (m_answers.isEmpty())
        return (set == vbYesNo || set == vbYesNoCancel) ? vbYes : vbOK;
    const QVariant answer = next();
    if (!answer.isValid()) {
        // A queued cancel: the answer of a box closed without a button.
        if (set == vbOKCancel || set == vbYesNoCancel)
            return vbCancel;
        return set == vbYesNo ? vbNo : vbOK;
    }
    if (answer.typeId() != QMetaType::Int)
        outOfStep(QStringLiteral("a text was queued but a message box asks: ") + prompt);
    const int result = answer.toInt();
    if (!offers(buttons, result))
        outOfStep(QStringLiteral("the queued answer %1 is not a button of the message box: %2")
                      .arg(result)
                      .arg(prompt));
    return result;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText, bool* ok) {
    Call call;
    call.kind = QStringLiteral("inputBox");
    call.prompt = prompt;
    call.title = title;
    call.defaultText = defaultText;
    calls.append(call);
    const QVariant answer = next();
    if (answer.isValid() && answer.typeId() != QMetaType::QString)
        outOfStep(QStringLiteral("a message box answer was queued but an input box asks: ") + prompt);
    if (ok)
        *ok = answer.isValid();
    return answer.isValid() ? answer.toString() : QString();
}

QString ScriptedDialogs::fileCall(const QString& kind, const QString& title, const QString& dir,
                                  const QString& filter) {
    Call call;
    call.kind = kind;
    call.prompt = title;
    call.title = title;
    call.dir = dir;
    call.filter = filter;
    calls.append(call);
    const QVariant answer = next();
    if (answer.isValid() && answer.typeId() != QMetaType::QString)
        outOfStep(QStringLiteral("a message box answer was queued but a file dialog asks: ") + title);
    return answer.isValid() ? answer.toString() : QString();
}

QString ScriptedDialogs::openFileName(const QString& title, const QString& dir, const QString& filter) {
    return fileCall(QStringLiteral("openFileName"), title, dir, filter);
}

QString ScriptedDialogs::saveFileName(const QString& title, const QString& dir, const QString& filter) {
    return fileCall(QStringLiteral("saveFileName"), title, dir, filter);
}

QString ScriptedDialogs::browseFolder(const QString& title, const QString& startDir) {
    return fileCall(QStringLiteral("browseFolder"), title, startDir, QString());
}

}  // namespace vx::ui
