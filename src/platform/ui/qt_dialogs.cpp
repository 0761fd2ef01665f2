/*
 * Asks the user questions through modal Qt dialogs and returns plain values, so callers work
 * against the Dialogs interface and get the implementation from makeQtDialogs. For a message box,
 * one buttons number carries the button set, the icon and the default button. The messageBox
 * functions split that number into Qt values before the box opens, and messageBoxResult turns the
 * pressed button back into a vb result. The dialogs share a parent widget, and an empty title
 * gives way to the application's name.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/message_box_codes.h"
#include "platform/ui/window_tab.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>

namespace vx::ui {

namespace {

// The button set and the icon sit in separate bits of one number, so each is masked out before it
// is compared. Without the mask, vbYesNo combined with an icon would match no case.
constexpr int kButtonMask = 0x0F;
constexpr int kIconMask = 0x70;

QString titleOr(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

class QtDialogs : public Dialogs {
public:
    QtDialogs(QWidget* parent, const QString& programTitle) : m_parent(parent), m_programTitle(programTitle) {}

    int msgBox(const QString& prompt, int buttons, const QString& /*title*/) override {
        // The title argument is ignored: message boxes carry the program title given at
        // construction.
        QMessageBox box(messageBoxIcon(buttons), titleOr(m_programTitle), prompt, messageBoxButtons(buttons),
                        m_parent.data());
        box.setDefaultButton(messageBoxDefaultButton(buttons));
        followKeyRules(&box);
        box.exec();
        // A box closed without a button has a null clickedButton, which standardButton turns into
        // NoButton; messageBoxResult then picks the answer from the buttons offered.
        return messageBoxResult(box.standardButton(box.clickedButton()), buttons);
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* ok) override {
        QInputDialog dialog(m_parent.data());
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowTitle(titleOr(title));
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        // The proposed text is selected: what is typed replaces it.
        followKeyRules(&dialog);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        if (ok)
            *ok = accepted;
        // A cancel gives a null string and an accepted empty box may give an empty one, so callers
        // that must tell them apart should read ok.
        return accepted ? dialog.textValue() : QString();
    }

    QString openFileName(const QString& title, const QString& dir, const QString& filter) override {
        // A start folder not made yet would be read as a file name and
        // proposed in the name box: start in the nearest folder that exists.
        QString start = dir;
        // With only /a existing, /a/b/c steps up to /a/b and then to /a. An empty dir skips the
        // loop and is passed on as it is.
        while (!start.isEmpty() && !QFileInfo::exists(start)) {
            const QString up = QFileInfo(start).absolutePath();
            // The parent of a root is the root itself, so a root that does not exist would
            // otherwise loop forever.
            if (up == start)
                break;
            start = up;
        }
        return QFileDialog::getOpenFileName(m_parent.data(), titleOr(title), start, filter);
    }

    QString saveFileName(const QString& title, const QString& dir, const QString& filter) override {
        return QFileDialog::getSaveFileName(m_parent.data(), titleOr(title), dir, filter);
    }

    // Unlike saveFileName, an existing file's name comes back without a question, so the caller
    // must ask before replacing it.
    QString saveFileNameCallerAsks(const QString& title, const QString& dir, const QString& filter) override {
        return QFileDialog::getSaveFileName(m_parent.data(), titleOr(title), dir, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }

    QString browseFolder(const QString& title, const QString& startDir) override {
        return QFileDialog::getExistingDirectory(m_parent.data(), titleOr(title), startDir,
                                                 QFileDialog::ShowDirsOnly);
    }

    bool chooseColor(const QString& title, int initial, int* chosen) override {
        // A negative initial means no colour was given, and the dialog then starts on white.
        const QColor start = initial < 0 ? QColor(Qt::white) : QColor(rgbRed(initial), rgbGreen(initial), rgbBlue(initial));
        const QColor c = QColorDialog::getColor(start, m_parent.data(), titleOr(title));
        // Qt reports a cancelled colour dialog as an invalid colour; chosen then keeps its old
        // value.
        if (!c.isValid())
            return false;
        if (chosen)
            *chosen = rgbNumber(c.red(), c.green(), c.blue());
        return true;
    }

private:
    // Not owned. The pointer turns null when the parent is destroyed, and later dialogs then open
    // without a parent.
    QPointer<QWidget> m_parent;
    QString m_programTitle;
};

}  // namespace

// For implementations without a colour dialog: it answers as a cancelled one would and leaves
// chosen untouched.
bool Dialogs::chooseColor(const QString& /*title*/, int /*initial*/, int* /*chosen*/) { return false; }

QMessageBox::StandardButtons messageBoxButtons(int buttons) {
    switch (buttons & kButtonMask) {
    case vbOKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case vbYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case vbYesNo: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::StandardButton messageBoxDefaultButton(int buttons) {
    // Only the second button can be asked for. vbYesNo with this flag starts on No, and a box with
    // OK alone ignores it.
    const bool second = (buttons & vbDefaultButton2) != 0;
    switch (buttons & kButtonMask) {
    case vbYesNoCancel:
    case vbYesNo: return second ? QMessageBox::No : QMessageBox::Yes;
    case vbOKCancel: return second ? QMessageBox::Cancel : QMessageBox::Ok;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon messageBoxIcon(int buttons) {
    switch (buttons & kIconMask) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: break;
    }
    // A box without an icon of its own shows the one of its kind.
    switch (buttons & kButtonMask) {
    case vbYesNo:
    case vbYesNoCancel: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

int messageBoxResult(QMessageBox::StandardButton pressed, int buttons) {
    const QMessageBox::StandardButtons offered = messageBoxButtons(buttons);
    if (offered.testFlag(pressed)) {
        switch (pressed) {
        case QMessageBox::Ok: return vbOK;
        case QMessageBox::Cancel: return vbCancel;
        case QMessageBox::Yes: return vbYes;
        case QMessageBox::No: return vbNo;
        default: break;
        }
    }
    // Nothing offered was pressed, so the mildest button on the box answers: Cancel for
    // vbYesNoCancel, No for vbYesNo, OK when it stands alone.
    if (offered.testFlag(QMessageBox::Cancel))
        return vbCancel;
    if (offered.testFlag(QMessageBox::No))
        return vbNo;
    return vbOK;
}

std::unique_ptr<Dialogs> makeQtDialogs(QWidget* parent, const QString& programTitle) {
    return std::make_unique<QtDialogs>(parent, programTitle);
}

}  // namespace vx::ui
