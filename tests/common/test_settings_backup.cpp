/*
 * Writes user settings to a .reg and a .txt backup in the fixture's folder, then reads the .txt
 * back through the restore. The BackupTest cases save settings through f.settings, call
 * BackupSettings with a fixed time stamp and find its output through files(), which builds paths
 * from the same stamp. Import cases hand a file to RestoreLogic, directly or through the Restore
 * window, and then look at the stored settings, the debug lines and the recorded dialogs. Answers
 * to questions have to be queued before the click or key that asks. Two cases cut the writing
 * short and check that nothing half-written remains.
 */
#include "common/Restore.h"
#include "common/settings_backup.h"
#include "common_fixture.h"
#include "support/child_process.h"
#include "support/killed_writes.h"

#include <QDir>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace vx::common;

namespace {

// A fatal ASSERT cannot stand in a function that returns a value, so a failed open is only
// recorded here. The caller then goes on with an empty text, and its own checks fail as well.
QString readText(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

class BackupTest : public ::testing::Test {
protected:
    // Held by value, so GoogleTest builds and destroys it with each test: calls and debug lines
    // counted in one case do not carry over to the next.
    vx::test::CommonFixture f;
    QString util() const { return f.state.utilFolder(); }
    // The stamp must be the one the tests pass to BackupSettings, or the files read would not be
    // the files written.
    SettingsBackupFiles files() const { return settingsBackupFiles(util(), QStringLiteral("20261216120000")); }
};

TEST_F(BackupTest, FileNames)
{
    EXPECT_TRUE(files().reg.endsWith(QStringLiteral("/Util/duVx11_20261216120000.reg")));
    EXPECT_TRUE(files().txt.endsWith(QStringLiteral("/Util/duVx11_20261216120000.txt")));
}

// The skip goes by the whole key: VexlanLeft is left out, while vexlanleft2, which merely begins
// alike apart from letter case, is kept. Both files are checked, since their texts are escaped
// differently.
TEST_F(BackupTest, BothFilesSkipTheWindowAndRunKeys)
{
    f.settings.SaveStatusSetting(QStringLiteral("Font"), QStringLiteral("Arial"));
    f.settings.SaveStatusSetting(QStringLiteral("VexlanLeft"), 10);          // skipped
    f.settings.SaveStatusSetting(QStringLiteral("vexlanleft2"), 1);          // not a skipped key
    f.settings.SaveStatusSetting(QStringLiteral("Vexlan DBase"), QStringLiteral("C:\\Db\\cat.mdb"));
    f.settings.SaveStatusSetting(QStringLiteral("Quote"), QStringLiteral("say \"hi\""));
    f.settings.SaveConfigSetting(QStringLiteral("Office"), QStringLiteral("a;b;c;d"));
    BackupSettings(f.settings, util(), QStringLiteral("20261216120000"));

    const QString reg = readText(files().reg);
    const QString hive = QStringLiteral("[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Vexlan2k\\");
    EXPECT_TRUE(reg.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n") + hive +
                               QStringLiteral("Status]\r\n\"Font\"=\"Arial\"\r\n")));
    // Registry text doubles each backslash and puts one before a quote, so C:\Db\cat.mdb is
    // written as C:\\Db\\cat.mdb.
    EXPECT_TRUE(reg.contains(QStringLiteral("\"Vexlan DBase\"=\"C:\\\\Db\\\\cat.mdb\"\r\n")));
    EXPECT_TRUE(reg.contains(QStringLiteral("\"Quote\"=\"say \\\"hi\\\"\"\r\n")));
    // The first of the three line ends closes the last Status line; the other two are blank lines
    // before the Config section.
    EXPECT_TRUE(reg.contains(QStringLiteral("\r\n\r\n\r\n") + hive + QStringLiteral("Config]\r\n\"Office\"=\"a;b;c;d\"\r\n\r\n")));
    EXPECT_FALSE(reg.contains(QStringLiteral("\"VexlanLeft\"")));
    EXPECT_TRUE(reg.contains(QStringLiteral("\"vexlanleft2\"")));

    const QString txt = readText(files().txt);
    EXPECT_TRUE(txt.startsWith(QStringLiteral("Font=Arial\r\n")));
    // Quotes need no escape in the .txt form, because a value there runs to the end of its line.
    EXPECT_TRUE(txt.contains(QStringLiteral("\r\nQuote=say \"hi\"\r\n")));
    // a path keeps its single backslashes in the .txt file
    EXPECT_TRUE(txt.contains(QStringLiteral("\r\nVexlan DBase=C:\\Db\\cat.mdb\r\n")));
    EXPECT_TRUE(txt.contains(QStringLiteral("\r\n\r\n\r\n[Config]\r\nOffice=a;b;c;d\r\n")));
    EXPECT_FALSE(txt.contains(QStringLiteral("VexlanLeft=")));
}

// With no Status line written there is no line end to close one, so the file begins with two line
// ends instead of the three that stand before [Config] otherwise.
TEST_F(BackupTest, OnlySkippedKeys)
{
    f.settings.SaveStatusSetting(QStringLiteral("Program started"), 1);
    BackupSettings(f.settings, util(), QStringLiteral("20261216120000"));
    EXPECT_TRUE(readText(files().txt).startsWith(QStringLiteral("\r\n\r\n[Config]\r\n")));
}

// A folder that does not exist must not bring up a message box; the case looks at the dialogs and
// not at the return value.
TEST_F(BackupTest, MissingUtilFolderIsSilent)
{
    BackupSettings(f.settings, f.folder.filePath(QStringLiteral("no/such/folder")), QStringLiteral("1"));
    EXPECT_TRUE(f.dialogs.calls.isEmpty());
}

// The second backup uses the same stamp and therefore the same two file names, so a writer that
// emptied the files before it failed would lose the first backup.
TEST_F(BackupTest, AFullDiskKeepsTheLastBackupAndReportsIt)
{
    f.settings.SaveStatusSetting(QStringLiteral("Font"), QStringLiteral("Arial"));
    ASSERT_TRUE(BackupSettings(f.settings, util(), QStringLiteral("20261216120000")));
    const QString reg = readText(files().reg), txt = readText(files().txt);
    // 20000 characters cannot fit under the 16384-byte limit set below, whatever the rest of the
    // file holds.
    f.settings.SaveStatusSetting(QStringLiteral("Long"), QString(20000, QLatin1Char('x')));
    // The exit code is turned round from the usual sense: 1 stands for a backup that reported
    // success, so the 0 expected below means the failure was reported.
    const int code = vx::test::runWithFileSizeLimit(16384, [&] {
        return BackupSettings(f.settings, util(), QStringLiteral("20261216120000")) ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the backup reported success";
    EXPECT_EQ(readText(files().reg), reg);
    EXPECT_EQ(readText(files().txt), txt);
}

// A backslash is doubled only where the text after it would make it read as an escape: before n, r
// or another backslash. C:\Db stays as it is, C:\new becomes C:\\new. In two\\x the first
// backslash is doubled and the second, before x, is not, which gives three. A backslash before a
// real CR is doubled too, because the CR itself is written as \r.
TEST(BackupText, EscapesOnlyWhatWouldReadAsAnEscape)
{
    struct C { const char* value; const char* written; };
    const C cases[] = {
        {"C:\\Db\\cat.mdb", "C:\\Db\\cat.mdb"},
        {"C:\\new\\rep", "C:\\\\new\\\\rep"},
        {"a\r\nb", "a\\r\\nb"},
        {"ends\\", "ends\\"},
        {"two\\\\x", "two\\\\\\x"},
        {"\\\r", "\\\\\\r"},
        {"lit\\n", "lit\\\\n"},
        {"", ""},
    };
    for (const C& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(escapeBackupText(value), QString::fromUtf8(c.written)) << c.value;
        // Reading back must undo writing exactly, also for a text that already holds a backslash
        // and an n, such as lit\n.
        EXPECT_EQ(unescapeBackupText(escapeBackupText(value)), value) << c.value;
    }
    // files of the earlier form, every backslash doubled, read the same
    EXPECT_EQ(unescapeBackupText(QStringLiteral("C:\\\\Db\\\\x")), QStringLiteral("C:\\Db\\x"));
}

// A quoted registry string cannot carry a line end, so the value goes out as hex(1), the bytes of
// a string in UTF-16 with the low byte first: 61,00 is a, 0d,00,0a,00 is CR LF, 62,00 is b and
// 00,00 ends it.
TEST_F(BackupTest, MultiLineValuesInTheRegFile)
{
    f.settings.SaveStatusSetting(QStringLiteral("Note"), QStringLiteral("a\r\nb"));
    const QString reg = Settings_Backup_Reg(f.settings);
    EXPECT_TRUE(reg.contains(QStringLiteral("\"Note\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n")));
}

TEST_F(BackupTest, RoundTripThroughRestore)
{
    // A second configuration whose four databases exist.
    QStringList paths;
    // The files only have to exist; their content, a single x, is no database.
    for (int i = 0; i < 4; ++i)
        paths << f.folder.writeFile(QStringLiteral("Mdb/db%1.mdb").arg(i), "x");
    // Holds a real line end and also a typed backslash followed by n. The restore has to keep the
    // two apart.
    const QString multi = QStringLiteral("line one\r\nline two\\n not a line end");
    f.settings.SaveStatusSetting(QStringLiteral("Comment"), multi);
    f.settings.SaveStatusSetting(QStringLiteral("Path"), QStringLiteral("C:\\new\\folder"));
    f.settings.SaveStatusSetting(QStringLiteral("Formula"), QStringLiteral("a=b=c"));
    // Blanks at either end of a value are the value's own.
    const struct { const char* key; const char* value; } blanks[] = {
        {"Padded", "  two  "}, {"Trailing", "end "}, {"OnlyBlanks", "   "}, {"LineEndThenBlank", "line\r\n "},
    };
    for (const auto& b : blanks)
        f.settings.SaveStatusSetting(QLatin1String(b.key), QString::fromUtf8(b.value));
    f.settings.SaveConfigSetting(QStringLiteral("Good"), paths.join(u';'));
    // Three paths that exist and one that does not: a single missing database is enough for the
    // configuration to be left out of the restore.
    f.settings.SaveConfigSetting(QStringLiteral("Missing"), QString(paths.mid(0, 3).join(u';') + QStringLiteral(";/no/file.mdb")));
    // Two entries instead of four, so this one is left out as well.
    f.settings.SaveConfigSetting(QStringLiteral("Short"), QStringLiteral("a;b"));
    BackupSettings(f.settings, util(), QStringLiteral("20261216120000"));

    // a new user's store
    f.store.deleteSetting(QString::fromLatin1(vx::settings::kAppName));
    // The settings were wiped just above, so whatever is found from here on came out of the .txt
    // file.
    RestoreLogic logic(f.state, f.settings, f.log.get(), f.dialogs);
    logic.CommandImport_Click(files().txt);
    EXPECT_EQ(f.status(QStringLiteral("Comment")), multi);
    EXPECT_EQ(f.status(QStringLiteral("Path")), QStringLiteral("C:\\new\\folder"));
    EXPECT_EQ(f.status(QStringLiteral("Formula")), QStringLiteral("a=b=c"));
    for (const auto& b : blanks)
        EXPECT_EQ(f.status(QLatin1String(b.key)), QString::fromUtf8(b.value)) << b.key;
    const auto config = f.settings.GetConfigSettings();
    ASSERT_TRUE(config.has_value());
    // Of the three saved configurations only the one with four existing files comes back.
    EXPECT_EQ(*config, (SettingsTable{{QStringLiteral("Good"), paths.join(u';')}}));
    ASSERT_FALSE(f.dialogs.calls.isEmpty());
    // The import ends with a plain message, which asks for no choice.
    EXPECT_EQ(f.dialogs.calls.last().buttons, vx::ui::vbOKOnly);
    EXPECT_TRUE(f.log->debugForm().lines().isEmpty());
}

// The line "  Lang = 2  " loses its outer blanks and is then split at the equals sign, so the key
// is "Lang " with a blank after it and the value is " 2". A line without an equals sign is passed
// over, and so is the unknown [Something], after which Path still counts as a Status setting.
// [config] is recognised in small letters.
TEST_F(BackupTest, ImportOfAHandWrittenFile)
{
    const QString path = f.folder.writeFile(QStringLiteral("Util/duVx11_1.txt"),
        "  Lang = 2  \r\n"
        "no equals sign\r\n"
        "[Something]\r\n"
        "Path=C:\\new\r\n"
        "\r\n"
        "[config]\r\n"
        "Office=x;y;z;w\r\n"
        "Later=1\r\n");
    RestoreLogic logic(f.state, f.settings, f.log.get(), f.dialogs);
    logic.CommandImport_Click(path);
    EXPECT_EQ(f.status(QStringLiteral("Lang ")), QStringLiteral(" 2"));
    // an old file is read as written: no escapes
    EXPECT_EQ(f.status(QStringLiteral("Path")), QStringLiteral("C:\\new"));
    EXPECT_FALSE(f.hasStatus(QStringLiteral("Later")));  // it stood in the Config part
    // Office has four entries, but x, y, z and w are no existing files, so no configuration is
    // stored.
    EXPECT_FALSE(f.settings.GetConfigSettings().has_value());
}

// A file that stops on a line it cannot read restores nothing: the settings
// stay all as they were, never partly from the backup.
TEST_F(BackupTest, ImportErrorIsLoggedAndRestoresNothing)
{
    f.settings.SaveStatusSetting(QStringLiteral("A"), QStringLiteral("old"));
    const QString path = f.folder.writeFile(QStringLiteral("Util/duVx11_2.txt"), "A=1\r\n[\r\nB=2\r\n");
    // A=1 stands before the line that cannot be read. If settings were stored line by line, A
    // would already be 1 when the error came.
    RestoreLogic logic(f.state, f.settings, f.log.get(), f.dialogs);
    EXPECT_FALSE(logic.CommandImport_Click(path));
    EXPECT_EQ(f.status(QStringLiteral("A")), QStringLiteral("old"));
    EXPECT_FALSE(f.hasStatus(QStringLiteral("B")));
    ASSERT_EQ(f.log->debugForm().lines().size(), 1);
    EXPECT_TRUE(f.log->debugForm().lines().first().startsWith(QStringLiteral("T72: Error  Restore  CommandImport_Click - ")));
    // The debug line carries the text of the line that stopped the import, here a lone bracket.
    EXPECT_TRUE(f.log->debugForm().lines().first().endsWith(QStringLiteral(" - [ - 0/0")));
    EXPECT_TRUE(f.dialogs.calls.isEmpty());  // no closing message

    // A file that is not there fails in the same way: false is returned and one more line is
    // logged.
    EXPECT_FALSE(logic.CommandImport_Click(f.folder.filePath(QStringLiteral("Util/gone.txt"))));
    EXPECT_EQ(f.log->debugForm().lines().size(), 2);
}

// Killed at any write of the restore, the next start finds the backup's
// settings all in place or none of them: the old ones, whole.
TEST_F(BackupTest, KilledAtAnyWriteTheNextStartHasAllOldOrAllRestoredSettings)
{
    QStringList paths;
    for (int i = 0; i < 4; ++i)
        paths << f.folder.writeFile(QStringLiteral("Mdb/db%1.mdb").arg(i), "x");
    // 23 options and a configuration, as a user's backup holds them.
    QList<QPair<QString, QString>> restored, old;
    for (int i = 1; i <= 23; ++i) {
        const QString key = QStringLiteral("Option %1").arg(i);
        restored.append({key, QStringLiteral("%1,5").arg(611 + i)});
        // Every third option has no old value, so the restore must add keys as well as change
        // them. Option 1 goes from "was 1" to "612,5", and option 3 from nothing to "614,5".
        old.append({key, i % 3 == 0 ? QString() : QStringLiteral("was %1").arg(i)});
    }
    for (const auto& [key, value] : restored)
        f.settings.SaveStatusSetting(key, value);
    f.settings.SaveConfigSetting(QStringLiteral("Office"), paths.join(u';'));
    // The backup has to be taken while the store holds the values to be restored; only afterwards
    // is the store wiped and filled with the old ones.
    ASSERT_TRUE(BackupSettings(f.settings, util(), QStringLiteral("20261216120000")));
    f.store.deleteSetting(QString::fromLatin1(vx::settings::kAppName));
    for (const auto& [key, value] : old)
        if (!value.isEmpty())
            f.settings.SaveStatusSetting(key, value);
    QFile file(f.folder.settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Kept byte for byte, so that each kill starts from the same settings file.
    const QByteArray before = file.readAll();
    file.close();

    enum class Found { Old, Restored, Mixed };
    const auto found = [&] {
        // A new start reads the file afresh.
        vx::settings::SettingsStore next(f.folder.settingsPath());
        const QString app = QString::fromLatin1(vx::settings::kAppName);
        int asOld = 0, asRestored = 0;
        for (int i = 0; i < restored.size(); ++i) {
            // A key that is not stored reads as an empty text, which matches the empty old value
            // of every third option.
            const QString now = next.getSetting(app, QStringLiteral("Status"), restored[i].first);
            // No option has the same old and restored value, so it can count for one side only.
            // Stopped after five options, asOld would be 18 of 23 and the result Mixed.
            asOld += now == old[i].second;
            asRestored += now == restored[i].second;
        }
        const bool office = next.contains(app, QStringLiteral("Config"), QStringLiteral("Office"));
        // The configuration must agree with the options: all options old but Office already there
        // is a mix too.
        if (asOld == restored.size() && !office)
            return Found::Old;
        return asRestored == restored.size() && office ? Found::Restored : Found::Mixed;
    };
    // Opens its own store on the file, as a fresh run would, so nothing held in memory by the
    // fixture takes part.
    const auto restore = [&] {
        vx::settings::SettingsStore store(f.folder.settingsPath());
        UserSettings settings(store, nullptr);
        vx::ui::ScriptedDialogs dialogs;
        RestoreLogic(f.state, settings, nullptr, dialogs).CommandImport_Click(files().txt);
    };
    const auto noLeftovers = [&] {
        // Call this after found(), whose new store does the first read. The names begin with a
        // dot, so QDir lists them only with the Hidden filter.
        EXPECT_TRUE(QDir(f.folder.path()).entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden).isEmpty())
            << "after the next start's first read";
    };
    const int kills = vx::test::killAtEachWrite(restore, [&](int) {
        const Found now = found();
        // Stricter than all or nothing: a run killed at a write must leave the old settings, and
        // even a complete restore counts as a failure here.
        EXPECT_EQ(now, Found::Old) << (now == Found::Mixed ? "a mix of old and restored settings" : "restored");
        noLeftovers();
        QFile back(f.folder.settingsPath());
        ASSERT_TRUE(back.open(QIODevice::WriteOnly));
        // Puts the old file back for the next kill. The QFile flushes and closes when the lambda
        // ends, before the restore runs again.
        ASSERT_EQ(back.write(before), before.size());
    });
    // The last run was not killed and must have gone through to the end.
    EXPECT_EQ(found(), Found::Restored);
    noLeftovers();
    // Without at least one kill the checks inside the callback would never have run.
    EXPECT_GE(kills, 1);
}

TEST_F(BackupTest, RestoreWindowListsAsksAndEnds)
{
    f.settings.SaveStatusSetting(QStringLiteral("Lang"), 1);
    f.settings.SaveStatusSetting(QStringLiteral("Client"), QStringLiteral("  two  "));
    BackupSettings(f.settings, util(), QStringLiteral("20261216120000"));
    f.settings.SaveStatusSetting(QStringLiteral("Lang"), 0);
    f.settings.SaveStatusSetting(QStringLiteral("Client"), QString());

    int ended = 0;
    // The callback stands for the end of the program; counting its calls shows when the window
    // asks for it.
    Restore w(f.state, f.settings, f.log.get(), f.dialogs, [&] { ++ended; });
    w.show();
    ASSERT_TRUE(w.IsRestoreFiles());
    ASSERT_EQ(w.TreeView1()->topLevelItemCount(), 1);
    QTreeWidgetItem* item = w.TreeView1()->topLevelItem(0);
    EXPECT_TRUE(item->text(0).startsWith(QStringLiteral("20261216120000 - ")));
    // The tree item carries the file name behind the prefix F1, so code that reads this role has
    // to take the prefix off first.
    EXPECT_EQ(item->data(0, Qt::UserRole).toString(), QStringLiteral("F1duVx11_20261216120000.txt"));

    // nothing chosen: the window's instruction, and nothing else
    item->setSelected(false);
    w.Gen_Comm_MouseDown();
    ASSERT_EQ(f.dialogs.calls.size(), 1);
    EXPECT_EQ(f.dialogs.calls[0].buttons, vx::ui::vbOKOnly);
    EXPECT_EQ(f.dialogs.calls[0].prompt, LangText(f.state, QStringLiteral("Restore"), 6));
    f.dialogs.calls.clear();

    w.TreeView1()->setCurrentItem(item);
    // Answering No leaves the settings alone and does not end the program.
    f.dialogs.queueMsgBox(vx::ui::vbNo);
    w.Gen_Comm_MouseDown();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(f.status(QStringLiteral("Lang")), QStringLiteral("0"));

    f.dialogs.queueMsgBox(vx::ui::vbYes);
    // The second answer is for the closing message, so the order of the two queued answers
    // matters.
    f.dialogs.queueMsgBox(vx::ui::vbOK);
    w.Gen_Comm_MouseDown();
    // The program is ended once, after a restore that was confirmed.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(f.status(QStringLiteral("Lang")), QStringLiteral("1"));
    EXPECT_EQ(f.status(QStringLiteral("Client")), QStringLiteral("  two  "));
    // the question shows the file's date from the 18th character on
    EXPECT_TRUE(f.dialogs.calls[1].prompt.endsWith(item->text(0).mid(17) + QStringLiteral("\r\n")));

    // any mouse button on the OK button asks
    const qsizetype asked = f.dialogs.calls.size();
    // Answered No, so the click proves that the question comes up without restoring again or
    // raising the count of ends.
    f.dialogs.queueMsgBox(vx::ui::vbNo);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w.Gen_Comm()->mapToGlobal(QPointF(5, 5)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Gen_Comm(), &press);
    EXPECT_EQ(f.dialogs.calls.size(), asked + 1);
    EXPECT_EQ(f.dialogs.calls.last().buttons, vx::ui::vbYesNo);
    EXPECT_EQ(ended, 1);

    // Enter on the chosen backup asks, as the button does.
    w.TreeView1()->setFocus();
    f.dialogs.queueMsgBox(vx::ui::vbNo);
    // The key goes to the tree and not to the button, since the tree has the focus once a backup
    // is chosen.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w.TreeView1(), &enter);
    EXPECT_EQ(f.dialogs.calls.size(), asked + 2);
    EXPECT_EQ(f.dialogs.calls.last().buttons, vx::ui::vbYesNo);
}

// With no backup in the folder the window can still be built. It is given an empty callback, which
// must not be called, and with tooltips switched off the tree has none.
TEST_F(BackupTest, RestoreWindowWithoutBackups)
{
    f.state.ShowTooltips = false;
    Restore w(f.state, f.settings, f.log.get(), f.dialogs, {});
    EXPECT_FALSE(w.IsRestoreFiles());
    EXPECT_TRUE(w.TreeView1()->toolTip().isEmpty());
}

}  // namespace

namespace {

// The bytes are not valid UTF-8: D6 would begin a two-byte character, but E2 cannot continue one.
// Read as UTF-8 alone, the key and the value would be lost, so the import has to fall back to the
// old code page.
TEST(RestoreLegacyFile, ReadsTheOldCodePage)
{
    vx::test::CommonFixture f;
    // "Цвет=бял" in windows-1251, in a backup of the earlier version
    // (without escapes, with its part of the configurations).
    const QString path = f.folder.writeFile(QStringLiteral("Util/duVx11_3.txt"),
                                            QByteArray("\xd6\xe2\xe5\xf2=\xe1\xff\xeb\r\n\r\n\r\n[Config]\r\n"));
    RestoreLogic logic(f.state, f.settings, f.log.get(), f.dialogs);
    logic.CommandImport_Click(path);
    EXPECT_EQ(f.status(QString::fromUtf8("Цвет")), QString::fromUtf8("бял"));
}

}  // namespace
