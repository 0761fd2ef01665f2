/*
 * Checks the message box codes and RGB numbers as plain mappings, and the dialogs from
 * makeQtDialogs by opening real ones. A dialog call returns only once its dialog is closed, so a
 * test first arms whenDialogShows and then makes the call. The helper's timer fires inside the
 * dialog's own event loop, where the act reads the dialog and then answers it, which lets the call
 * return. What the act saw comes back through captured locals and is compared afterwards.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/message_box_codes.h"
#include "support/temp_program_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stand in QString's own namespace,
// the global one, and not in the unnamed namespace below. Failed comparisons then show the text in
// quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx::ui;

namespace {

// A code is a sum of a button set, an icon and a default position, and each of the three functions
// must pick out its own part. vbYesNo + vbCritical + vbDefaultButton2 gives Yes and No, the
// Critical icon and No as the default.
TEST(MessageBoxCodes, ButtonSetsIconsAndDefaults)
{
    using MB = QMessageBox;
    const struct {
        int code;
        MB::StandardButtons buttons;
        // The position counts within the set: the second button is No beside Yes, but Cancel
        // beside OK. A box with OK alone has no second button and keeps OK.
        MB::StandardButton defaultButton;
        MB::Icon icon;
    } cases[] = {
        // Without an icon of its own a box shows the one of its kind.
        {vbOKOnly, MB::Ok, MB::Ok, MB::Information},
        {vbOKCancel, MB::Ok | MB::Cancel, MB::Ok, MB::Information},
        {vbYesNoCancel, MB::Yes | MB::No | MB::Cancel, MB::Yes, MB::Question},
        {vbYesNo, MB::Yes | MB::No, MB::Yes, MB::Question},
        {vbOKOnly + vbCritical, MB::Ok, MB::Ok, MB::Critical},
        {vbYesNo + vbQuestion, MB::Yes | MB::No, MB::Yes, MB::Question},
        {vbOKCancel + vbExclamation, MB::Ok | MB::Cancel, MB::Ok, MB::Warning},
        {vbYesNoCancel + vbInformation, MB::Yes | MB::No | MB::Cancel, MB::Yes, MB::Information},
        // The second button as the default, before a destructive step.
        {vbYesNo + vbCritical + vbDefaultButton2, MB::Yes | MB::No, MB::No, MB::Critical},
        {vbYesNoCancel + vbDefaultButton2, MB::Yes | MB::No | MB::Cancel, MB::No, MB::Question},
        {vbOKCancel + vbDefaultButton2, MB::Ok | MB::Cancel, MB::Cancel, MB::Information},
        {vbOKOnly + vbDefaultButton2, MB::Ok, MB::Ok, MB::Information},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messageBoxButtons(c.code), c.buttons) << c.code;
        EXPECT_EQ(messageBoxDefaultButton(c.code), c.defaultButton) << c.code;
        EXPECT_EQ(messageBoxIcon(c.code), c.icon) << c.code;
    }
}

// NoButton stands for a box closed without a press. It gives Cancel where the set has one, No for
// Yes/No and OK for a lone OK. An icon added to the code does not change the result.
TEST(MessageBoxCodes, PressedButtonToResult)
{
    using MB = QMessageBox;
    const struct {
        int code;
        MB::StandardButton pressed;
        int result;
    } cases[] = {
        {vbOKOnly, MB::Ok, vbOK},
        {vbOKOnly, MB::NoButton, vbOK},
        {vbOKCancel, MB::Ok, vbOK},
        {vbOKCancel, MB::Cancel, vbCancel},
        {vbOKCancel, MB::NoButton, vbCancel},
        {vbYesNoCancel + vbQuestion, MB::Yes, vbYes},
        {vbYesNoCancel, MB::No, vbNo},
        {vbYesNoCancel, MB::Cancel, vbCancel},
        {vbYesNoCancel, MB::NoButton, vbCancel},
        {vbYesNo + vbQuestion, MB::Yes, vbYes},
        {vbYesNo, MB::No, vbNo},
        {vbYesNo, MB::NoButton, vbNo},
        {vbYesNo, MB::Ok, vbNo},  // a button the box does not show
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageBoxResult(c.pressed, c.code), c.result) << c.code << " " << c.pressed;
}

// Runs act on the dialog once it is shown; closes it after a while so that
// a test never hangs on a dialog it failed to reach.
void whenDialogShows(std::function<void(QWidget*)> act)
{
    // Both live on the heap because this function returns before the dialog opens. The timer's
    // handler frees them, whichever way it ends.
    auto* poll = new QTimer;
    auto* tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        // Null until a modal dialog is up, so early ticks only count.
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            // Stopped before act runs: act may process events, and another tick would then use the
            // count after it was deleted. The timer itself goes by deleteLater because it is still
            // emitting the signal handled here.
            poll->stop();
            poll->deleteLater();
            delete tries;
            act(w);
        } else if (++*tries > 500) {
            poll->stop();
            poll->deleteLater();
            delete tries;
            ADD_FAILURE() << "no dialog was shown";
        }
    });
    // One tick every 10 ms: the 501st without a visible dialog reports the failure, after about
    // five seconds.
    poll->start(10);
}

// The ASSERT macros leave only this function, so a caller goes on after a failure. The click acts
// like a user's press and ends the box's event loop.
void clickButton(QWidget* w, QMessageBox::StandardButton which)
{
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    QAbstractButton* button = box->button(which);
    ASSERT_NE(button, nullptr) << "the box does not show button " << which;
    button->click();
}

// The icon and default of the real box are compared with the mapping functions tested above, so a
// box built without them shows up here.
TEST(QtDialogs, RealMessageBoxGivesTheRunTimesResults)
{
    using MB = QMessageBox;
    const struct {
        int code;
        MB::StandardButton click;
        int result;
    } cases[] = {
        {vbOKOnly + vbInformation, MB::Ok, vbOK},
        {vbOKCancel, MB::Cancel, vbCancel},
        {vbOKCancel + vbExclamation, MB::Ok, vbOK},
        {vbYesNoCancel + vbQuestion, MB::No, vbNo},
        {vbYesNoCancel, MB::Cancel, vbCancel},
        {vbYesNo + vbQuestion, MB::Yes, vbYes},
        {vbYesNo, MB::No, vbNo},
        {vbYesNo + vbCritical + vbDefaultButton2, MB::Yes, vbYes},
        {vbYesNo + vbCritical + vbDefaultButton2, MB::No, vbNo},
    };
    // Differs from the application name set in main, so a box that ignored this title would be
    // noticed.
    auto dialogs = makeQtDialogs(nullptr, QStringLiteral("Vexlan"));
    for (const auto& c : cases) {
        QString title;
        // No row expects NoIcon or NoButton, so an act that never ran fails the comparisons below.
        MB::Icon icon = MB::NoIcon;
        MB::StandardButton defaultButton = MB::NoButton;
        // Capturing locals by reference works because msgBox does not return before the box is
        // closed. The box is read first, since the click ends it.
        whenDialogShows([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            title = box->windowTitle();
            icon = box->icon();
            defaultButton = box->standardButton(box->defaultButton());
            clickButton(w, c.click);
        });
        EXPECT_EQ(dialogs->msgBox(QStringLiteral("Question?"), c.code, QStringLiteral("Title")), c.result)
            << c.code;
        // One program title in every box, whatever the caller passed.
        EXPECT_EQ(title, QStringLiteral("Vexlan"));
        EXPECT_EQ(icon, messageBoxIcon(c.code));
        EXPECT_EQ(defaultButton, messageBoxDefaultButton(c.code));
    }
}

// Escape counts as Cancel where the box has that button, and as OK where OK is the only one.
TEST(QtDialogs, EscapeAndDefaultTitle)
{
    auto dialogs = makeQtDialogs();
    const struct {
        int code;
        int result;
    } cases[] = {{vbOKCancel, vbCancel}, {vbYesNoCancel, vbCancel}, {vbOKOnly, vbOK}};
    for (const auto& c : cases) {
        QString title;
        whenDialogShows([&](QWidget* w) {
            title = w->windowTitle();
            // Sent straight to the box, so the result does not hang on which window has the
            // keyboard. sendEvent delivers at once and takes no ownership, so the event can live
            // on the stack.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &esc);
        });
        EXPECT_EQ(dialogs->msgBox(QStringLiteral("Go?"), c.code), c.result) << c.code;
        EXPECT_EQ(title, QStringLiteral("Vexlan2017"));  // the program's title when none is given
    }
}

TEST(QtDialogs, InputBoxAcceptedAndCancelled)
{
    auto dialogs = makeQtDialogs();
    QString shownDefault;
    whenDialogShows([&](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        // Read before the text is replaced, or the proposed default would be lost.
        shownDefault = dlg->textValue();
        dlg->setTextValue(QStringLiteral("typed = text"));
        dlg->accept();
    });
    // Starts false, so the first call must set it. It is still true when the second call begins,
    // which must clear it.
    bool ok = false;
    EXPECT_EQ(dialogs->inputBox(QStringLiteral("Name"), QStringLiteral("T"), QStringLiteral("def"), &ok),
              QStringLiteral("typed = text"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(shownDefault, QStringLiteral("def"));

    whenDialogShows([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // Cancelling gives an empty string and not the default "def"; ok tells this apart from an
    // empty text that was accepted.
    EXPECT_EQ(dialogs->inputBox(QStringLiteral("Name"), QString(), QStringLiteral("def"), &ok), QString());
    EXPECT_FALSE(ok);
}

TEST(QtDialogs, FileDialogs)
{
    vx::test::TempProgramFolder folder;
    const QString file = folder.writeFile(QStringLiteral("Mdb/prices.xlsx"), "x");
    auto dialogs = makeQtDialogs();

    whenDialogShows([&](QWidget* w) {
        // The cast succeeds only for Qt's own widget dialog; a native one could not be driven this
        // way.
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->selectFile(file);
        // QFileDialog declares accept() protected, so it is called through QDialog, where it is
        // public. The call is virtual and still runs the file dialog's version.
        static_cast<QDialog*>(dlg)->accept();
    });
    EXPECT_EQ(dialogs->openFileName(QStringLiteral("Open"), folder.filePath(QStringLiteral("Mdb")),
                                    QStringLiteral("Workbooks (*.xlsx *.ods)")),
              file);

    whenDialogShows([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // A cancelled file dialog gives an empty name.
    EXPECT_TRUE(dialogs->saveFileName(QStringLiteral("Save"), folder.path(), QString()).isEmpty());

    whenDialogShows([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        // Leaves the start folder, so the result proves that the folder shown at the end is
        // returned.
        dlg->setDirectory(folder.filePath(QStringLiteral("Util")));
        static_cast<QDialog*>(dlg)->accept();
    });
    EXPECT_EQ(dialogs->browseFolder(QStringLiteral("Folder"), folder.path()), folder.filePath(QStringLiteral("Util")));
}

// An open dialog whose start folder is not made yet starts in the nearest
// folder that is, with no name proposed: the folder's own name in the name
// box would be opened by Enter as a file that is not there.
TEST(QtDialogs, AnOpenDialogStartsBesideAFolderNotMadeYet)
{
    vx::test::TempProgramFolder folder;
    folder.writeFile(QStringLiteral("Export/sizes 611.csv"), "x");
    auto dialogs = makeQtDialogs();
    // Paths are relative to the program folder, and an empty shown means that folder itself. For
    // "Reports/2026" neither level exists, so the dialog climbs past both. A path to an existing
    // file opens its folder and proposes its name.
    const struct {
        const char* start;
        const char* shown;
        const char* proposed;
    } cases[] = {
        {"Reports", "", ""},
        {"Reports/2026", "", ""},
        {"Export", "Export", ""},
        {"Export/sizes 611.csv", "Export", "sizes 611.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        QString shownDir, proposed;
        whenDialogShows([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            shownDir = dlg->directory().absolutePath();
            // fileNameEdit is the object name Qt gives the name box. Without it proposed stays
            // empty, which the last row would report.
            if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                proposed = name->text();
            // Only the start matters here, so the dialog is cancelled and the call must return an
            // empty name.
            static_cast<QDialog*>(dlg)->reject();
        });
        EXPECT_TRUE(dialogs->openFileName(QStringLiteral("Open"), folder.filePath(QLatin1String(c.start)),
                                          QStringLiteral("Workbooks (*.xlsx *.ods *.csv *.xls)"))
                        .isEmpty());
        // Both sides are cleaned, so a trailing slash or a doubled separator makes no difference.
        EXPECT_EQ(QDir::cleanPath(shownDir).toStdString(),
                  QDir::cleanPath(*c.shown ? folder.filePath(QLatin1String(c.shown)) : folder.path()).toStdString());
        EXPECT_EQ(proposed.toStdString(), c.proposed);
    }
}

// A name of a file that exists, taken with Enter: the dialog asks before
// replacing it, unless its caller asks that question itself.
TEST(QtDialogs, TheSaveDialogAsksBeforeReplacingUnlessItsCallerDoes)
{
    vx::test::TempProgramFolder folder;
    const QString file = folder.writeFile(QStringLiteral("Optimizations/plan.01"), "earlier");
    auto dialogs = makeQtDialogs();
    // Both ways must return the same existing file; they differ only in how many questions the
    // dialog asks.
    const struct {
        bool callerAsks;
        int questions;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        int questions = 0;
        whenDialogShows([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // A question shown by the dialog is answered Yes and counted.
            auto* poll = new QTimer;
            // This timer must run before Enter is sent: the question opens its own event loop
            // inside that key press, and nothing after it would run until somebody answers. The
            // QPointer turns null once the file dialog is deleted, so a late tick does not touch
            // it.
            QObject::connect(poll, &QTimer::timeout, [poll, dlg = QPointer<QFileDialog>(dlg), &questions] {
                QWidget* top = QApplication::activeModalWidget();
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    ++questions;
                    box->button(QMessageBox::Yes)->click();
                }
                // Keeps polling until the file dialog has closed, so a second question would be
                // counted too.
                if (!dlg || !dlg->isVisible()) {
                    poll->stop();
                    poll->deleteLater();
                }
            });
            poll->start(10);
            name->setFocus();
            // Enter goes to the name box, which already holds plan.01 from the start path, so the
            // dialog is accepted as a user would do it.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(name, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(name, &release);
        });
        const QString chosen = c.callerAsks
                                   ? dialogs->saveFileNameCallerAsks(QStringLiteral("Save As"), file, QString())
                                   : dialogs->saveFileName(QStringLiteral("Save As"), file, QString());
        EXPECT_EQ(chosen, file) << c.callerAsks;
        EXPECT_EQ(questions, c.questions) << c.callerAsks;
    }
}

// Red is the lowest byte of the number, the reverse of the usual RRGGBB notation, so a mix-up of
// red and blue would show both in the start colour and in the result.
TEST(QtDialogs, ColourDialogStartsOnTheGivenColourAndGivesAnRgbNumber)
{
    auto dialogs = makeQtDialogs();
    QColor shown;
    whenDialogShows([&](QWidget* w) {
        auto* dlg = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        shown = dlg->currentColor();
        dlg->setCurrentColor(QColor(1, 2, 3));
        dlg->accept();
    });
    int chosen = -1;
    // 0x102030: red 0x30, green 0x20, blue 0x10.
    EXPECT_TRUE(dialogs->chooseColor(QStringLiteral("Colour"), 0x102030, &chosen));
    EXPECT_EQ(shown, QColor(0x30, 0x20, 0x10));
    // 1 + 512 + 196608 = 197121.
    EXPECT_EQ(chosen, 1 + 2 * 256 + 3 * 65536);

    whenDialogShows([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // Cancelling returns false and leaves chosen at the earlier colour. The start value -1, which
    // rgbNumber gives for parts out of range, must still open the dialog.
    EXPECT_FALSE(dialogs->chooseColor(QString(), -1, &chosen));
    EXPECT_EQ(chosen, 1 + 2 * 256 + 3 * 65536);
}

// Each part must lie in 0 to 255, or the whole number is -1 and nothing spills into the next byte:
// 256 for red does not become green 1. The three readers take the parts out again.
TEST(RgbNumbers, PartsAndRange)
{
    EXPECT_EQ(rgbNumber(255, 255, 255), 16777215);
    // 240 + 240 * 256 + 240 * 65536 = 15790320.
    EXPECT_EQ(rgbNumber(240, 240, 240), 15790320);
    EXPECT_EQ(rgbNumber(256, 0, 0), -1);
    EXPECT_EQ(rgbNumber(0, -1, 0), -1);
    EXPECT_EQ(rgbRed(15790320), 240);
    EXPECT_EQ(rgbGreen(0x00FF00), 0xFF);
    EXPECT_EQ(rgbRed(0x00FF00), 0);
    EXPECT_EQ(rgbBlue(0xAB0000), 0xAB);
}

}  // namespace
