// Admin > Restore Settings as the user reaches it: the window opened by its
// menu, the backup chosen with the keys, and a restore that cannot be
// written told as failed while the program and its open work go on.

#include "workstation_fixture.h"

#include "common/Restore.h"
#include "common/language_texts.h"
#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "platform/files/atomic_file.h"
#include "shell/module_storage_shell.h"
#include "support/small_disk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace vx::shell::test {
namespace {

class RestoreSettings : public WorkstationFixture {
protected:
    QString util() const { return folder.filePath(QStringLiteral("Util")); }
    // A backup as an earlier exit wrote it, its date of last change minutes ago.
    QString backup(const char* stamp, const QByteArray& text, int minutesAgo)
    {
        const QString path = QDir(util()).filePath(QStringLiteral("duVx11_%1.txt").arg(QLatin1String(stamp)));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.flush();
        EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                                  QFileDevice::FileModificationTime));
        return path;
    }
    QString text(int n) const { return common::LangText(program->state(), QStringLiteral("Restore"), n); }
    // Admin > Restore Settings from the menu bar, the keyboard in the workstation.
    common::Restore* open()
    {
        program->window().activateWindow();
        QApplication::setActiveWindow(&program->window());
        settle();
        QAction* action = program->window().menuAction(QStringLiteral("mnuAdminRestore"));
        if (!action)
            return nullptr;
        action->trigger();
        settle();
        return child<common::Restore>("Restore");
    }
    static void press(int k)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
        settle();
    }
    static std::string chosen(common::Restore* w)
    {
        QTreeWidgetItem* item = w->TreeView1()->currentItem();
        return item && item->isSelected() ? item->data(0, Qt::UserRole).toString().toStdString() : std::string();
    }
};

// The newest backup is chosen as the window opens, the keyboard in its
// list; Down and Up choose another, and Enter asks about the one chosen.
TEST_F(RestoreSettings, OpensWithTheNewestBackupChosenAndTheKeysChooseAndAsk)
{
    backup("20250311081500", "Lang=1\r\n", 90);
    backup("20260102174233", "Lang=1\r\n", 3);
    backup("20261201093000", "Lang=1\r\n", 40);
    common::Restore* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->TreeView1()->topLevelItemCount(), 3);
    EXPECT_EQ(QApplication::focusWidget(), w->TreeView1());
    EXPECT_EQ(chosen(w), "F1duVx11_20260102174233.txt");

    press(Qt::Key_Down);
    EXPECT_EQ(chosen(w), "F1duVx11_20261201093000.txt");
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(chosen(w), "F1duVx11_20250311081500.txt");

    dialogs.calls.clear();
    dialogs.queueMsgBox(vx::ui::vbNo);
    press(Qt::Key_Return);
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls[0].buttons & 0x0F, vx::ui::vbYesNo);
    EXPECT_TRUE(dialogs.calls[0].prompt.startsWith(text(3))) << dialogs.calls[0].prompt.toStdString();
    EXPECT_FALSE(program->ended());
}

// With one backup, it is the one chosen: Down keeps it, Enter restores it.
TEST_F(RestoreSettings, ItsOnlyBackupIsChosenAndEnterRestoresIt)
{
    backup("20261201093000", "Client=Kowalczyk & Söhne\r\n\r\n\r\n[Config]\r\n", 20);
    common::Restore* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(chosen(w), "F1duVx11_20261201093000.txt");
    press(Qt::Key_Down);
    EXPECT_EQ(chosen(w), "F1duVx11_20261201093000.txt");
    dialogs.queueMsgBox(vx::ui::vbYes);
    dialogs.queueMsgBox(vx::ui::vbOK);
    press(Qt::Key_Return);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_TRUE(program->ended());
    EXPECT_EQ(setting(QStringLiteral("Client")).toStdString(), "Kowalczyk & Söhne");
}

// Nothing chosen (the backup clicked, then clicked again with Ctrl): OK
// says to choose one, and restores nothing.
TEST_F(RestoreSettings, WithNothingChosenOkSaysToChooseOne)
{
    backup("20261201093000", "Lang=1\r\n", 20);
    common::Restore* w = open();
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* item = w->TreeView1()->topLevelItem(0);
    ASSERT_NE(item, nullptr);
    const QPoint at = w->TreeView1()->visualItemRect(item).center();
    QTest::mouseClick(w->TreeView1()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseClick(w->TreeView1()->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    settle();
    ASSERT_TRUE(chosen(w).empty());
    dialogs.calls.clear();
    click(w->Gen_Comm());
    ASSERT_EQ(boxes().size(), 1) << dialogs.calls.size();
    EXPECT_EQ(boxes()[0].toStdString(), text(6).toStdString());
    EXPECT_FALSE(program->ended());
}

// A file in the backups' place that is no whole backup (empty, one line,
// another kind of file, a backup cut short before its configurations or in
// the middle of one of their lines) is
// refused by name once the user confirms: no setting changes, the open
// module's question is not asked, and the program goes on.
TEST_F(RestoreSettings, AFileThatIsNoWholeBackupIsRefusedAndChangesNothing)
{
    static const char picture[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x04\xfd=\x01";
    const struct Case {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"empty", QByteArray()},
        {"one line", QByteArray("Lang=1\r\n")},
        {"another kind", QByteArray(picture, sizeof(picture) - 1)},
        {"cut short", QByteArray("Lang=1\r\nShow tooltips=0\r\nFont=Arial\r\nCurrency=EU")},
        {"cut short in its configurations",
         QByteArray("Lang=1\r\nShow tooltips=0\r\nMulti=a\\r\\nb\r\n\r\n\r\n[Config]\r\nOffice=/srv/vx/Vexlan.mdb;/srv/v")},
    };
    newModule("1273", "1437");
    ASSERT_FALSE(HasFatalFailure());
    use(vx::drawing::FRAME, 636, 718);
    ASSERT_TRUE(program->moduleStorage().unsaved());
    const QString lang = setting(QStringLiteral("Lang"));
    const QString tips = setting(QStringLiteral("Show tooltips"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = backup("20261201093000", c.text, 20);
        if (QMdiSubWindow* sub = program->window().mdiArea()->findChild<QMdiSubWindow*>(QStringLiteral("Restore_Sub")))
            sub->close();
        settle();
        common::Restore* w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->TreeView1()->topLevelItemCount(), 1);
        dialogs.calls.clear();
        dialogs.queueMsgBox(vx::ui::vbYes);
        dialogs.queueMsgBox(vx::ui::vbOK);
        click(w->Gen_Comm());
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        ASSERT_EQ(boxes().size(), 1) << messages().join(u'|').toStdString();
        EXPECT_EQ(boxes()[0], text(8).arg(QDir::toNativeSeparators(path)));
        EXPECT_EQ(messages().size(), 2);  // the restore's question, then the refusal
        EXPECT_FALSE(program->ended());
        EXPECT_EQ(setting(QStringLiteral("Lang")), lang);
        EXPECT_EQ(setting(QStringLiteral("Show tooltips")), tips);
        EXPECT_TRUE(program->moduleStorage().unsaved());
        ASSERT_TRUE(QFile::remove(path));
    }
}

// The program folder and the settings file on a disk of their own, nearly
// full while the user works.
class RestoreSettingsOnAFullDisk : public RestoreSettings {
protected:
    void SetUp() override
    {
        disk = std::make_unique<vx::test::SmallDisk>(folder.path(), 96 * 1024 * 1024);
        if (!disk->mounted())
            GTEST_SKIP() << "no small disk to fill: " << disk->why().toStdString();
        for (const char* sub : {"Config", "Util", "Mdb", "Optimizations"})
            ASSERT_TRUE(QDir(folder.path()).mkpath(QLatin1String(sub)));
        RestoreSettings::SetUp();
    }
    void TearDown() override
    {
        program.reset();
        disk.reset();
        RestoreSettings::TearDown();
    }
    std::unique_ptr<vx::test::SmallDisk> disk;
};

// At each level of free space the restore cannot be written: one box says
// the disk is full and names the settings file, nothing says it was
// restored, the settings are as they were, and the program goes on with the
// module still open and unsaved. With room again the same restore is done.
TEST_F(RestoreSettingsOnAFullDisk, IsToldAsFailedChangesNothingAndTheProgramGoesOn)
{
    // 24 options, one of them a long text.
    QByteArray lines;
    for (int i = 1; i <= 23; ++i)
        lines += "Restored option " + QByteArray::number(i) + "=" + QByteArray::number(611 + i) + ",5\r\n";
    lines += "Offer footnote=" + QByteArray(16000, 'x') + "\r\n\r\n\r\n[Config]\r\n";
    backup("20261201093000", lines, 20);
    newModule("1273", "1437");
    ASSERT_FALSE(HasFatalFailure());
    session().edit().ModeTab = vx::model::ModeManual;
    session().edit().DBCombo_Frame = QStringLiteral("VF7001");
    use(vx::drawing::FRAME, 636, 718);
    ASSERT_TRUE(program->moduleStorage().unsaved());
    const auto rows = session().construction().rows;

    const QString settingsFile = folder.settingsPath();
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    const QString full = vx::files::noRoomMessage(settingsFile);
    for (int kb = 0; kb <= 12; ++kb) {
        SCOPED_TRACE(kb);
        const QByteArray before = bytes(settingsFile);
        ASSERT_TRUE(disk->leaveFree(kb * 1024)) << disk->freeBytes();
        common::Restore* w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(chosen(w).empty());
        dialogs.calls.clear();
        dialogs.queueMsgBox(vx::ui::vbYes);  // restore it
        dialogs.queueMsgBox(vx::ui::vbNo);   // the open module is not saved first
        click(w->Gen_Comm());
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        const QStringList told = boxes();
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("The settings were not restored"))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(full)) << told[0].toStdString();
        EXPECT_FALSE(told[0].contains(text(4))) << told[0].toStdString();
        EXPECT_FALSE(program->ended());
        EXPECT_EQ(bytes(settingsFile), before);
        EXPECT_TRUE(setting(QStringLiteral("Restored option 1")).isEmpty());
        EXPECT_TRUE(program->moduleStorage().unsaved());
        EXPECT_TRUE(session().construction().rows == rows);
        ASSERT_TRUE(QFile::remove(folder.filePath(vx::test::SmallDisk::fillerName())));
    }

    common::Restore* w = open();
    ASSERT_NE(w, nullptr);
    dialogs.calls.clear();
    dialogs.queueMsgBox(vx::ui::vbYes);
    dialogs.queueMsgBox(vx::ui::vbNo);
    dialogs.queueMsgBox(vx::ui::vbOK);
    click(w->Gen_Comm());
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_TRUE(program->ended());
    EXPECT_EQ(setting(QStringLiteral("Restored option 23")).toStdString(), "634,5");
    EXPECT_EQ(setting(QStringLiteral("Offer footnote")).size(), 16000);
}

}  // namespace
}  // namespace vx::shell::test
