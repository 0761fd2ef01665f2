/*
 * Checks how UserSettings keeps program settings as text in a SettingsStore, and how ProgramState
 * turns those texts into typed options. Values are put in through the save calls, or by a read
 * that stores its default. Many checks then look past UserSettings into the store, because reading
 * through GetStatusSetting would itself create a missing key. ScriptedDialogs records the message
 * boxes, so the tests can tell a silent result from a reported failure. The tests build their
 * stores in temporary folders of their own and share no state.
 */
#include "common/program_state.h"
#include "common/user_settings.h"
#include "platform/files/legacy_text_file.h"
#include "platform/ui/dialogs.h"
#include "common_fixture.h"
#include "platform/files/atomic_file.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vx::common;

namespace {

// Asks the store itself, so a key that does not exist gives <missing> and is not created by the
// question.
QString stored(const vx::settings::SettingsStore& store, const QString& key)
{
    return store.getSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"), key,
                            QStringLiteral("<missing>"));
}

// The order of the members matters: the store needs the folder's path, and settings is built on
// the store and the address of dialogs. Destruction runs the other way, so the folder outlives the
// store that has its file there.
class UserSettingsTest : public ::testing::Test {
protected:
    vx::test::TempProgramFolder folder;
    vx::settings::SettingsStore store{folder.settingsPath()};
    vx::ui::ScriptedDialogs dialogs;
    UserSettings settings{store, &dialogs};
    // Hides the free function of the same name inside the fixture's tests, which therefore pass
    // the key alone.
    QString stored(const QString& key)
    {
        return store.getSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"), key,
                                QStringLiteral("<missing>"));
    }
};

TEST_F(UserSettingsTest, MissingKeyStoresTheDefault)
{
    // With the key missing, the default comes back in its own type and is written as text in the
    // same call.
    const QVariant first = settings.GetStatusSetting(QStringLiteral("CarCells"), 12);
    EXPECT_EQ(first.typeId(), QMetaType::Int);
    EXPECT_EQ(first.toInt(), 12);
    EXPECT_EQ(stored(QStringLiteral("CarCells")), QStringLiteral("12"));
    // Now the key exists, so the stored text is returned and the type changes from Int to QString.
    // Callers have to convert the result and cannot rely on the type of their default.
    const QVariant second = settings.GetStatusSetting(QStringLiteral("CarCells"), 12);
    EXPECT_EQ(second.typeId(), QMetaType::QString);
    EXPECT_EQ(second.toString(), QStringLiteral("12"));
}

TEST_F(UserSettingsTest, EmptyIsMissingButOtherTextsAreValues)
{
    // Saving a null string is allowed and shows no box, but the next read treats the key as
    // missing and replaces it with the default 3.
    settings.SaveStatusSetting(QStringLiteral("a"), QString());
    EXPECT_EQ(settings.GetStatusSetting(QStringLiteral("a"), 3), QVariant(3));
    EXPECT_EQ(stored(QStringLiteral("a")), QStringLiteral("3"));
    // a stored -295 is a value like any other
    settings.SaveStatusSetting(QStringLiteral("b"), -295);
    // A failed read also returns the text -295, so the value alone does not tell a failure from a
    // stored number. The difference is the message box, and the last check of this test proves
    // that none was shown.
    EXPECT_EQ(settings.GetStatusSetting(QStringLiteral("b"), 7), QVariant(QStringLiteral("-295")));
    // A single blank is not trimmed away to an empty text, so it counts as a value and the default
    // 7 is not used.
    settings.SaveStatusSetting(QStringLiteral("c"), QStringLiteral(" "));
    EXPECT_EQ(settings.GetStatusSetting(QStringLiteral("c"), 7), QVariant(QStringLiteral(" ")));
    EXPECT_TRUE(dialogs.calls.isEmpty());
}

TEST_F(UserSettingsTest, ValuesAreStoredAsText)
{
    // The decimal separator in force shapes the stored text: under a comma 2.5 is stored as 2,5,
    // while whole numbers and booleans are not affected. Code that reads such a setting must
    // accept the comma.
    vx::test::DecimalSeparatorScope comma(u',');
    settings.SaveStatusSetting(QStringLiteral("n"), -12);
    settings.SaveStatusSetting(QStringLiteral("d"), 2.5);
    settings.SaveStatusSetting(QStringLiteral("t"), true);
    EXPECT_EQ(stored(QStringLiteral("n")), QStringLiteral("-12"));
    EXPECT_EQ(stored(QStringLiteral("d")), QStringLiteral("2,5"));
    EXPECT_EQ(stored(QStringLiteral("t")), QStringLiteral("True"));
    // A boolean default follows the same path as a number: false is returned first and stored as
    // the word False, which the second read returns as text.
    EXPECT_EQ(settings.GetStatusSetting(QStringLiteral("flag"), false), QVariant(false));
    EXPECT_EQ(settings.GetStatusSetting(QStringLiteral("flag"), false), QVariant(QStringLiteral("False")));
}

TEST_F(UserSettingsTest, KeysIgnoreLetterCase)
{
    settings.SaveStatusSetting(QStringLiteral("Last standard"), QStringLiteral("S1"));
    // The default is an empty text, so a lookup that respected letter case would give that instead
    // of S1.
    EXPECT_EQ(settings.GetStatusSetting(QStringLiteral("last STANDARD"), QString()), QVariant(QStringLiteral("S1")));
}

TEST_F(UserSettingsTest, FailuresShowOneBoxAndWriteNothing)
{
    // The key is missing and the default is Null, which cannot be stored as text. The read reports
    // error 94, returns -295 and leaves the key absent.
    const QVariant r = settings.GetStatusSetting(QStringLiteral("x"), QVariant());
    EXPECT_EQ(r, QVariant(QStringLiteral("-295")));
    EXPECT_EQ(stored(QStringLiteral("x")), QStringLiteral("<missing>"));
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls[0].prompt, QStringLiteral("94 -  - Invalid use of Null"));
    EXPECT_EQ(dialogs.calls[0].buttons, vx::ui::vbOKOnly);

    settings.SaveStatusSetting(QStringLiteral("y"), QVariant());
    // An empty key is refused with error 5, even though the value 1 could be stored.
    settings.SaveStatusSetting(QString(), 1);
    settings.SaveConfigSetting(QStringLiteral("z"), QVariant());
    // Refused arguments are reported each time: one box each for x, y, the empty key and z. A
    // failed write to the file behaves differently and is told once. The box at index 2 belongs to
    // the empty key.
    EXPECT_EQ(dialogs.calls.size(), 4);
    EXPECT_EQ(stored(QStringLiteral("y")), QStringLiteral("<missing>"));
    EXPECT_TRUE(dialogs.calls[2].prompt.startsWith(QStringLiteral("5 -  - ")));
}

TEST_F(UserSettingsTest, AFailedWriteIsToldOnceInATitledBoxThatSaysWhatToDo)
{
    // A folder where the settings file should be: every write fails.
    const QString path = folder.filePath(QStringLiteral("blocked.ini"));
    ASSERT_TRUE(QDir().mkpath(path));
    vx::settings::SettingsStore blocked(path);
    UserSettings s(blocked, &dialogs, QStringLiteral("Vexlan"));
    s.SaveStatusSetting(QStringLiteral("a"), 1);
    s.GetStatusSetting(QStringLiteral("b"), 2);
    s.SaveConfigSetting(QStringLiteral("c"), 3);
    // Three calls fail but share one box. The read counts among them, because its missing key
    // makes it write the default 2.
    ASSERT_EQ(dialogs.calls.size(), 1);
    const auto& box = dialogs.calls.first();
    EXPECT_EQ(box.title, QStringLiteral("Vexlan"));
    EXPECT_EQ(box.buttons, vx::ui::vbOKOnly + vx::ui::vbCritical);
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("The settings were not saved: "))) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains(QDir::toNativeSeparators(folder.path()))) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral("then start the program again."))) << box.prompt.toStdString();
    EXPECT_FALSE(box.prompt.contains(QStringLiteral(" -  - "))) << box.prompt.toStdString();
    // Once a write succeeds, the next failure is told again.
    ASSERT_TRUE(QDir(path).removeRecursively());
    // With the folder gone this write creates the file. The number of boxes stays at 1, and the
    // success makes the next failure count as new.
    s.SaveStatusSetting(QStringLiteral("a"), 1);
    ASSERT_EQ(dialogs.calls.size(), 1);
    // Removing the file also proves that the last save reached the disk. The folder then takes its
    // place again and blocks the next write.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    s.SaveStatusSetting(QStringLiteral("a"), 4);
    EXPECT_EQ(dialogs.calls.size(), 2);
}

// A disk without room for the settings file: the box says so and names the
// file, as every writer of the system says it; once the program runs, each
// step that cannot write tells it.
TEST(UserSettingsFullDisk, IsToldAsAFullDiskNamingTheFileAtEachStep)
{
    vx::test::TempProgramFolder folder;
    const QString home = folder.filePath(QStringLiteral("Home"));
    // The store lies on a disk of 256 KB, which the test can fill without touching the disk of the
    // machine.
    vx::test::SmallDisk disk(home, 256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
    const QString path = QDir(home).filePath(QStringLiteral("settings.ini"));
    vx::settings::SettingsStore store(path);
    vx::ui::ScriptedDialogs dialogs;
    UserSettings settings(store, &dialogs, QStringLiteral("Vexlan"));
    // This save is made while there is still room, so the later failures come from the full disk
    // and not from a path that could not be written at all.
    settings.SaveStatusSetting(QStringLiteral("Lang"), 1);
    ASSERT_TRUE(disk.leaveFree(0));
    const QString full = vx::files::noRoomMessage(path);
    // A value of 6000 characters makes the file need room that the filled disk no longer has.
    settings.SaveStatusSetting(QStringLiteral("Offer footnote"), QString(6000, u'x'));
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls[0].prompt.toStdString(), full.toStdString());

    QStringList told;
    // Once a sink is set, failures go to it and not to a box, and the rule of telling once no
    // longer holds: two failed saves give two texts while the number of boxes stays at 1.
    settings.setWriteFailureSink([&](const QString& text) { told << text; });
    for (const char* value : {"1273", "611,5"})
        settings.SaveStatusSetting(QStringLiteral("Offer footnote"), QString(QString::fromLatin1(value) + QString(6000, u'x')));
    EXPECT_EQ(told.join(u'|').toStdString(), QStringList({full, full}).join(u'|').toStdString());
    EXPECT_EQ(dialogs.calls.size(), 1);
    // A value that could not be written is not kept in memory either: the same store object still
    // reports the key as missing.
    EXPECT_EQ(stored(store, QStringLiteral("Offer footnote")), QStringLiteral("<missing>"));
}

TEST_F(UserSettingsTest, Sections)
{
    // A section without entries gives no table at all, not an empty one, so callers must test the
    // result before using it.
    EXPECT_FALSE(settings.GetConfigSettings().has_value());
    EXPECT_FALSE(settings.GetStatusSettings().has_value());
    settings.SaveConfigSetting(QStringLiteral("Office"), QStringLiteral("a;b;c;d"));
    settings.SaveStatusSetting(QStringLiteral("k2"), 2);
    settings.SaveStatusSetting(QStringLiteral("k1"), 1);
    const auto config = settings.GetConfigSettings();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(*config, (SettingsTable{{QStringLiteral("Office"), QStringLiteral("a;b;c;d")}}));
    const auto status = settings.GetStatusSettings();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->size(), 2);
    // The entries come in the order they were saved, k2 before k1, and are not sorted by key.
    EXPECT_EQ(status->at(0).first, QStringLiteral("k2"));
}

TEST(UserSettingsDamage, ReportedOnceAfterTheFileWasKeptAside)
{
    vx::test::TempProgramFolder folder;
    // The length is given because the bytes hold a zero, at which a plain C string would end.
    folder.writeFile(QStringLiteral("settings.ini"), QByteArray("\xff\xfe\x00garbage[[[\x01", 12));
    vx::settings::SettingsStore store(folder.settingsPath());
    vx::ui::ScriptedDialogs dialogs;
    UserSettings settings(store, &dialogs);
    // An unreadable file does not make the read fail: the key counts as missing and the default
    // comes back.
    EXPECT_EQ(settings.GetStatusSetting(QStringLiteral("Lang"), 0), QVariant(0));
    const QString keptAs = store.damagedFileKeptAs();
    if (keptAs.isEmpty())
        GTEST_SKIP() << "the store read this file as valid";
    EXPECT_TRUE(QFile::exists(keptAs));
    settings.reportDamagedStore();
    // The second call must stay silent, since the box for this damaged file has already been
    // shown.
    settings.reportDamagedStore();
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_TRUE(dialogs.calls[0].prompt.contains(keptAs));
}

TEST(ProgramStateOptions, ReadFromSettings)
{
    vx::test::TempProgramFolder folder;
    vx::settings::SettingsStore store(folder.settingsPath());
    // Without a dialogs object the settings still read and write, but there is no box to show.
    UserSettings settings(store, nullptr);
    settings.SaveStatusSetting(QStringLiteral("Draw pen width"), 7);
    settings.SaveStatusSetting(QStringLiteral("OfficeSelect"), 2);
    settings.SaveStatusSetting(QStringLiteral("Use raw materials"), QStringLiteral("1,0"));
    settings.SaveStatusSetting(QStringLiteral("Show tooltips"), 5);
    settings.SaveStatusSetting(QStringLiteral("Add currency"), 0);
    settings.SaveStatusSetting(QStringLiteral("Change currency"), 3);
    settings.SaveStatusSetting(QStringLiteral("Add formula"), QStringLiteral("yes"));
    settings.SaveStatusSetting(QStringLiteral("Add Nomen"), 99999);
    settings.SaveStatusSetting(QStringLiteral("CarCells"), QStringLiteral("abc"));
    settings.SaveStatusSetting(QStringLiteral("Lang"), 2);
    ProgramState state;
    state.readOptions(settings);
    // The stored pen width 7 is refused and 1 is used. The office kind 2 is likewise replaced by
    // 0.
    EXPECT_EQ(state.DrawPenWidth, 1);
    EXPECT_EQ(state.CurOfficeKind, 0);
    // The text 1,0 is read as a number and kept as the plain text 1.
    EXPECT_EQ(state.UseRawMaterials, QStringLiteral("1"));
    EXPECT_TRUE(state.ShowTooltips);
    EXPECT_EQ(state.Rights.AddCurrency, 0);
    EXPECT_EQ(state.Rights.ChangeCurrency, 1);  // any other number allows: read as 1
    EXPECT_EQ(state.Rights.AddStandard, 1);  // missing: created as 1
    EXPECT_EQ(state.Rights.AddFormula, 0);  // unreadable or out of range: refused
    EXPECT_EQ(state.Rights.AddNomen, 0);
    EXPECT_EQ(store.getSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"),
                               QStringLiteral("Add standard")),
              QStringLiteral("1"));
    EXPECT_EQ(state.CarCells, 20);  // not a number reads as 0, which is refused: the default
    EXPECT_EQ(state.LangIndex, 2);
    EXPECT_EQ(state.FontName, QStringLiteral("Zelmar"));
    EXPECT_EQ(state.CurrencyText, QStringLiteral("EUR"));  // the demo catalogue's base currency

    settings.SaveStatusSetting(QStringLiteral("Show tooltips"), 0);
    settings.SaveStatusSetting(QStringLiteral("Draw pen width"), QStringLiteral("2,6"));
    // Reading again into the same state replaces the earlier options, so it need not be a fresh
    // object.
    state.readOptions(settings);
    EXPECT_FALSE(state.ShowTooltips);
    // 2,6 is read with its comma and rounded to 3; cutting off the fraction would give 2.
    EXPECT_EQ(state.DrawPenWidth, 3);
}

// The code page of machine and exchange files: windows-1251 unless the
// setting names another, in which a German shop's names can be written.
TEST(ProgramStateOptions, TheLegacyCodePageComesFromItsSetting)
{
    vx::test::TempProgramFolder folder;
    vx::settings::SettingsStore store(folder.settingsPath());
    UserSettings settings(store, nullptr);
    ProgramState state;
    state.readOptions(settings);
    EXPECT_EQ(state.LegacyCodePage, QStringLiteral("windows-1251"));
    EXPECT_EQ(store.getSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"),
                               QStringLiteral("LegacyCodePage")),
              QStringLiteral("windows-1251"));
    // The letter ü does not exist in windows-1251, so the encoder returns no value and does not
    // put another character in its place.
    EXPECT_FALSE(vx::files::encodeLegacyText(QStringLiteral("M\u00fcller"), state.LegacyCodePage));

    // The blanks around the name are dropped on reading, so a setting typed with stray spaces
    // still names its code page.
    settings.SaveStatusSetting(QStringLiteral("LegacyCodePage"), QStringLiteral(" windows-1252 "));
    EXPECT_TRUE(state.readOptions(settings).isEmpty());  // a name, not a number gone wrong
    EXPECT_EQ(state.LegacyCodePage, QStringLiteral("windows-1252"));
    EXPECT_EQ(vx::files::encodeLegacyText(QStringLiteral("M\u00fcller"), state.LegacyCodePage),
              std::optional<QByteArray>(QByteArray("M\xfcller")));
}

TEST(ProgramStateOptions, CurActionCarriesARunNumber)
{
    const QString a = makeCurAction(QStringLiteral("Modul_Save"));
    ASSERT_TRUE(a.startsWith(QStringLiteral("Modul_Save - ")));
    bool ok = false;
    // The prefix "Modul_Save - " is 13 characters long, 10 for the name and 3 for the separator,
    // so the rest must be the number alone.
    const int n = a.mid(13).toInt(&ok);
    EXPECT_TRUE(ok);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 999999);
}

}  // namespace
