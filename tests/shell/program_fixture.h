/*
 * Builds a whole VexlanProgram over a temporary folder and gives tests the handles to steer and
 * inspect it. A test sets flags on the fake system, queues dialog answers or writes settings, then
 * calls start(), and afterwards reads what the run left in the dialogs' call list, the started
 * program lines, the settings and the message log. The doubles belong to the fixture and reach the
 * program by address, so a second program made in the same test shares them and their records. The
 * free functions work without the fixture: they click a real title bar, fingerprint files and
 * spell the admin program's start line.
 */
#pragma once
// The whole workstation over a temporary program folder, with a fake process
// layer, scripted dialogs and a recording desktop opener.

#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "database/program_folder.h"
#include "platform/settings/settings_store.h"
#include "platform/system/system_services.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/Main_form.h"
#include "shell/shell_context.h"
#include "shell/vexlan_program.h"
#include "support/settle.h"
#include "support/program/program_folder_copy.h"
#include "support/temp_program_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QMap>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace vx::shell::test {

struct FakeSystem : SystemServices {
    bool previousInstance = false;
    bool adminRunning = false;
    bool startFails = false;
    // Asked names are noted whatever the answer is, so a test can check the question as well as
    // its effect.
    QStringList runningAsked;  // "folder|name"
    QStringList started;       // "program arg arg"

    bool isPreviousInstance() override { return previousInstance; }
    bool isProgramRunning(const QString& folder, const QString& name) override
    {
        runningAsked << folder + u'|' + name;
        return adminRunning;
    }
    bool startProgram(const QString& program, const QStringList& args, QString* error) override
    {
        // A refused start returns before the list is touched, so started holds successful starts
        // only.
        if (startFails) {
            if (error)
                *error = QStringLiteral("cannot start");
            return false;
        }
        // Arguments are joined by single spaces, so one argument holding a space reads the same as
        // two. With no arguments the line keeps its trailing space, which adminStart("") yields
        // too.
        started << (program + u' ' + args.join(u' '));
        return true;
    }
    // Must stay equal to the path spelled out in adminStart, or comparisons with started stop
    // matching.
    QString adminProgramPath() const override { return QStringLiteral("/opt/vexlan/ostrel2017"); }
};

// Clicks the close box of a sub-window's title bar, where its style draws
// it, as the mouse does: moved over it, pressed, released. False when the
// title bar shows none.
inline bool clickCloseBox(QMdiSubWindow* frame)
{
    // initFrom fills the whole option from the widget, its rect included, so it has to run before
    // the title bar's own values are set.
    QStyleOptionTitleBar opt;
    opt.initFrom(frame);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = frame->windowFlags();
    opt.titleBarState = frame->windowState();
    const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, frame);
    // The title bar lies inside the frame border: with a width of 400 and a border of 4 it starts
    // at x = 4 and is 392 wide.
    opt.rect = QRect(border, border, frame->width() - 2 * border, height);
    const QRect button = frame->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, frame);
    if (button.isEmpty() || !frame->rect().contains(button.center()))
        return false;
    const QPointF at = button.center();
    const QPointF global = frame->mapToGlobal(at);
    // The move has to come first: QMdiSubWindow takes the control under a press from the one last
    // hovered, so a press alone would not hit the close box.
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &release);
    vx::test::settle();
    // True means that the click was delivered, not that the window closed; its close handling may
    // still refuse.
    return true;
}

inline QString adminStart(const char* args)
{
    return QStringLiteral("/opt/vexlan/ostrel2017 ") + QLatin1String(args);
}

// "name sha256" of every file under a folder (or of the one file), sorted.
inline QStringList fileHashes(const QString& path)
{
    QStringList out;
    // A file that cannot be opened adds no line, so it shows up as a missing entry and not as an
    // error.
    auto add = [&](const QString& p, const QString& name) {
        QFile f(p);
        // Only the first 16 hex digits of the digest are kept, which is enough to tell contents
        // apart in a comparison.
        if (f.open(QIODevice::ReadOnly))
            out << name + u' ' + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().left(16));
    };
    if (QFileInfo(path).isFile()) {
        add(path, QFileInfo(path).fileName());
        return out;
    }
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // Names are relative to the folder, so copies of one folder in two places give equal
        // lists.
        add(p, QDir(path).relativeFilePath(p));
    }
    // QDirIterator promises no order; sorting makes two lists comparable with ==.
    out.sort();
    return out;
}

class ProgramFixture : public ::testing::Test {
protected:
    vx::test::TempProgramFolder folder;
    FakeSystem system;
    vx::ui::ScriptedDialogs dialogs;
    vx::sys::RecordingOpener opener;
    int quits = 0;
    // Declared last so that it is destroyed first, while the folder and the doubles it points to
    // still exist.
    std::unique_ptr<VexlanProgram> program;

    VexlanProgram& make(const QString& commandLine = QString())
    {
        // Only constructs the program; start() also runs it. On a repeated call the new program is
        // built before the old one is destroyed, and references to the old one dangle afterwards.
        VexlanProgram::Setup s;
        s.programFolder = folder.path();
        s.commandLine = commandLine;
        s.system = &system;
        s.dialogs = &dialogs;
        s.opener = &opener;
        s.quit = [this] { ++quits; };
        program = std::make_unique<VexlanProgram>(std::move(s));
        return *program;
    }
    StartOutcome start(const QString& commandLine = QString()) { return make(commandLine).start(); }

    // A new store is opened on the settings path at each call, so settings can be written before
    // any program exists.
    vx::settings::SettingsStore store() const { return vx::settings::SettingsStore(folder.settingsPath()); }
    QString setting(const QString& key) const
    {
        return store().getSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"), key);
    }
    void setSetting(const QString& key, const QString& value) const
    {
        store().saveSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"), key, value);
    }
    // The program folder of an earlier first start, without running the program.
    void prepareFolder() const
    {
        auto s = store();
        vx::test::prepareProgramFolder(folder.path(), s);
    }
    QString mdb(const char* name) const { return folder.filePath(QStringLiteral("Mdb/") + QLatin1String(name)); }
    // A file of these bytes, written beside the program folder's own, that
    // the next file dialog chooses.
    ::testing::AssertionResult chooseFile(const QString& name, const QByteArray& bytes)
    {
        // The name may hold subfolders, since the parent path of the file is created first.
        const QString path = folder.filePath(QStringLiteral("Chosen/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A short write counts as a failure too, and a failure returns before an answer is queued,
        // so no later dialog picks up a broken file.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        // Closing flushes the bytes, so whoever opens the chosen path finds the full content.
        f.close();
        dialogs.queueText(path);
        return ::testing::AssertionSuccess();
    }
    QStringList messages() const
    {
        // Takes every message box, questions included, in the order they were shown; boxes()
        // narrows this to plain OK boxes.
        QStringList out;
        for (const auto& c : dialogs.calls)
            if (c.kind == QLatin1String("msgBox"))
                out << c.prompt;
        return out;
    }
    // The boxes that tell (questions asked on the way are no message).
    QStringList boxes() const
    {
        QStringList out;
        // The low four bits of a VB button value hold the button set and higher bits the icon. A
        // critical box, 16, gives 16 & 15 = 0 and counts; a Yes/No question with its icon, 36,
        // gives 4 and is left out.
        for (const auto& c : dialogs.calls)
            if (c.kind == QLatin1String("msgBox") && (c.buttons & 0x0F) == vx::ui::vbOKOnly)
                out << c.prompt;
        return out;
    }
    // The message window's lines, newest first.
    QStringList logged() const { return program->log().debugForm().lines(); }
    // The lines logged since the window held before of them.
    QStringList loggedSince(qsizetype before) const
    {
        const QStringList all = logged();
        // New lines stand at the front, so the count of added lines is taken from there: 5 before
        // and 7 now gives the first 2. The lower bound of 0 covers a log that has become shorter
        // than before.
        return all.first(std::max<qsizetype>(0, all.size() - before));
    }
};

}  // namespace vx::shell::test
