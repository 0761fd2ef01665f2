/*
 * Stands in for the user in tests by recording each question in calls and answering it from a
 * queue filled beforehand. Message, text, file, folder and colour questions draw on the same
 * queue, so answers must be queued in the order the questions will come. The type held in the
 * QVariant tells the kinds apart: an int for a message box, a string for text and files, a QColor
 * for colours, and an invalid value for a cancel. An answer that does not suit the question ends
 * in outOfStep, which throws.
 */
#include "platform/ui/scripted_dialogs.h"

#include <QColor>

#include <stdexcept>

namespace vx::ui {

namespace {

// Mirrors the sets of messageBoxButtons: a number that matches no listed set counts as a box with
// OK alone.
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

// An empty queue and a queued cancel both come back as an invalid QVariant. A caller that treats
// them differently must test m_answers before calling, as msgBox does.
QVariant ScriptedDialogs::next() {
    return m_answers.isEmpty() ? QVariant() : m_answers.takeFirst();
}

int ScriptedDialogs::msgBox(const QString& prompt, int buttons, const QString& title) {
    Call call;
    call.kind = QStringLiteral("msgBox");
    call.prompt = prompt;
    call.buttons = buttons;
    call.title = title;
    // Recorded before the answer is looked at, so a call that ends in a throw still shows up in
    // calls.
    calls.append(call);
    const int set = buttons & 0x0F;
    // Must come before next(): with nothing queued a vbYesNo box answers vbYes, while a queued
    // cancel makes it answer vbNo.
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
    // A vbYes queued for a vbOKCancel box throws here. The answer has already been taken from the
    // queue by then.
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
    // An empty queue acts as a cancel: the result is a null string and ok is false. The default
    // text is recorded but never returned as the answer.
    const QVariant answer = next();
    if (answer.isValid() && answer.typeId() != QMetaType::QString)
        outOfStep(QStringLiteral("a message box answer was queued but an input box asks: ") + prompt);
    if (ok)
        *ok = answer.isValid();
    return answer.isValid() ? answer.toString() : QString();
}

// Shared by the file and folder dialogs. The returned path is the queued text unchanged, with no
// check that it exists or matches the filter.
QString ScriptedDialogs::fileCall(const QString& kind, const QString& title, const QString& dir,
                                  const QString& filter, bool dialogAsksToReplace) {
    Call call;
    call.dialogAsksToReplace = dialogAsksToReplace;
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

QString ScriptedDialogs::saveFileNameCallerAsks(const QString& title, const QString& dir, const QString& filter) {
    // Recorded under the same kind as saveFileName, so tests tell the two apart by
    // dialogAsksToReplace, which is false here.
    return fileCall(QStringLiteral("saveFileName"), title, dir, filter, false);
}

QString ScriptedDialogs::browseFolder(const QString& title, const QString& startDir) {
    return fileCall(QStringLiteral("browseFolder"), title, startDir, QString());
}

}  // namespace vx::ui

namespace vx::ui {

void ScriptedDialogs::queueColor(int rgb) {
    // A bad colour throws while the test is queuing it, not later when the dialog asks.
    if (rgb < 0 || rgb > 0xFFFFFF)
        outOfStep(QStringLiteral("a colour outside 0 to 16777215 was queued: %1").arg(rgb));
    // Stored as a QColor rather than an int, so a colour cannot be mistaken for a message box
    // result.
    m_answers.append(QColor(rgbRed(rgb), rgbGreen(rgb), rgbBlue(rgb)));
}

bool ScriptedDialogs::chooseColor(const QString& title, int initial, int* chosen) {
    Call call;
    call.kind = QStringLiteral("chooseColor");
    call.prompt = title;
    call.title = title;
    call.initial = initial;
    calls.append(call);
    const QVariant answer = next();
    // A queued cancel and an empty queue both end here, with chosen left as it was.
    if (!answer.isValid())
        return false;
    if (answer.typeId() != QMetaType::QColor)
        outOfStep(QStringLiteral("another answer was queued but a colour dialog asks: ") + title);
    const QColor c = answer.value<QColor>();
    if (chosen)
        *chosen = rgbNumber(c.red(), c.green(), c.blue());
    return true;
}

}  // namespace vx::ui
