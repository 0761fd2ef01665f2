#include "common/clsRegistry.h"
#include "common_fixture.h"

#include <gtest/gtest.h>

using namespace vx::common;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    vx::test::TempProgramFolder folder;
    vx::settings::SettingsStore store{folder.settingsPath()};
    clsRegistry reg{store};
    const QString key = QStringLiteral("Software\\Maker\\App");
};

TEST_F(RegistryTest, TypedValuesRoundTrip)
{
    reg.WriteString(key, QStringLiteral("Name"), QStringLiteral("Text with \"quotes\" and \\"));
    EXPECT_EQ(reg.ErrorNumber(), 0);
    EXPECT_EQ(reg.ReadString(key, QStringLiteral("Name")), QStringLiteral("Text with \"quotes\" and \\"));
    reg.WriteNumber(key, QStringLiteral("Count"), -42);
    EXPECT_EQ(reg.ReadNumber(key, QStringLiteral("Count"), 7), -42);
    reg.WriteBoolean(key, QStringLiteral("On"), true);
    EXPECT_TRUE(reg.ReadBoolean(key, QStringLiteral("On"), false));
    QByteArray raw;
    EXPECT_EQ(reg.ReadBinary(key, QStringLiteral("On"), raw, -1), 2);
    EXPECT_EQ(raw, QByteArray("\xff\xff", 2));
    EXPECT_EQ(reg.GetType(key, QStringLiteral("On")), clsRegistry::REG_BINARY);
    EXPECT_EQ(reg.GetType(key, QStringLiteral("Count")), clsRegistry::REG_DWORD);

    reg.WriteStringArray(key, QStringLiteral("List"), {QStringLiteral("a"), QStringLiteral("b")});
    QStringList items;
    EXPECT_EQ(reg.ReadStringArray(key, QStringLiteral("List"), items, -1), 1);
    EXPECT_EQ(items, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    qputenv("VX_REG_TEST", "expanded");
    reg.WriteStringEnviron(key, QStringLiteral("Env"), QStringLiteral("x %VX_REG_TEST% %NOT_SET_VX%"));
    EXPECT_EQ(reg.ReadStringEnviron(key, QStringLiteral("Env")), QStringLiteral("x expanded %NOT_SET_VX%"));
    EXPECT_EQ(reg.ReadStringEnviron(key, QStringLiteral("Env"), QString(), false),
              QStringLiteral("x %VX_REG_TEST% %NOT_SET_VX%"));
}

// A list comes back as it was written, an empty one included (stored as
// the two closing NULs alone).
TEST_F(RegistryTest, StringArraysComeBackAsWritten)
{
    const QStringList cases[] = {
        {QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("Fl\u00fcgel 611,5")},
        {},
    };
    for (const QStringList& written : cases) {
        SCOPED_TRACE(written.join(u'|').toStdString());
        reg.WriteStringArray(key, QStringLiteral("List"), written);
        EXPECT_EQ(reg.GetType(key, QStringLiteral("List")), clsRegistry::REG_MULTI_SZ);
        QStringList items{QStringLiteral("left over")};
        EXPECT_EQ(reg.ReadStringArray(key, QStringLiteral("List"), items, -7), written.size() - 1);
        EXPECT_EQ(reg.ErrorNumber(), 0);
        EXPECT_EQ(items, written);
    }
}

TEST_F(RegistryTest, WrongTypeAndMissingValues)
{
    reg.WriteString(key, QStringLiteral("Text"), QStringLiteral("12"));
    EXPECT_EQ(reg.ReadNumber(key, QStringLiteral("Text"), 5), 5);
    EXPECT_EQ(reg.ErrorNumber(), 0);
    EXPECT_EQ(reg.ReadString(key, QStringLiteral("Nothing"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(reg.ErrorNumber(), clsRegistry::ERROR_BADKEY);
    EXPECT_EQ(reg.ErrorDescription(), QStringLiteral("Bad key"));
    EXPECT_FALSE(reg.ValueExists(key, QStringLiteral("Nothing")));
    EXPECT_TRUE(reg.ValueExists(key, QStringLiteral("text")));
}

TEST_F(RegistryTest, DefaultValueName)
{
    reg.WriteString(key, QStringLiteral("(Default)"), QStringLiteral("d"));
    EXPECT_EQ(reg.ReadString(key, QStringLiteral("(DEFAULT)")), QStringLiteral("d"));
}

TEST_F(RegistryTest, Keys)
{
    EXPECT_FALSE(reg.KeyExists(key));
    EXPECT_EQ(reg.ErrorNumber(), clsRegistry::ERROR_BADKEY);
    reg.CreateKey(key);
    EXPECT_TRUE(reg.KeyExists(key));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Maker")));
    QStringList names;
    EXPECT_EQ(reg.EnumerateValues(key, names), 0);
    EXPECT_TRUE(names.isEmpty());
    reg.CreateKey(key + QStringLiteral("\\Sub1"));
    reg.WriteNumber(key + QStringLiteral("\\Sub2"), QStringLiteral("v"), 1);
    EXPECT_TRUE(reg.HasSubKeys(key));
    EXPECT_EQ(reg.EnumerateKeys(key, names), 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Sub1"), QStringLiteral("Sub2")}));
    EXPECT_EQ(reg.EnumerateValues(key + QStringLiteral("\\Sub2"), names), 1);
    EXPECT_EQ(names, QStringList{QStringLiteral("v")});

    reg.DeleteValue(key + QStringLiteral("\\Sub2"), QStringLiteral("v"));
    EXPECT_FALSE(reg.ValueExists(key + QStringLiteral("\\Sub2"), QStringLiteral("v")));
    reg.DeleteKey(key);
    EXPECT_EQ(reg.ErrorNumber(), 0);
    EXPECT_FALSE(reg.KeyExists(key + QStringLiteral("\\Sub1")));
    EXPECT_FALSE(reg.KeyExists(key));
    reg.DeleteKey(QStringLiteral("No\\Such"));
    EXPECT_EQ(reg.ErrorNumber(), clsRegistry::ERROR_BADKEY);
    EXPECT_EQ(reg.EnumerateKeys(QStringLiteral("No\\Such"), names), 0);
}

// A key made on the way to a deeper one is a key of its own: deleting the
// deeper key, or the last value beside it, leaves it and its other subkeys.
TEST_F(RegistryTest, DeletingAKeyLeavesItsParent)
{
    const QString maker = QStringLiteral("Software\\Maker");
    reg.WriteString(key + QStringLiteral("\\Sub"), QStringLiteral("v"), QStringLiteral("x"));
    reg.DeleteKey(key + QStringLiteral("\\Sub"));
    EXPECT_EQ(reg.ErrorNumber(), 0);
    EXPECT_FALSE(reg.KeyExists(key + QStringLiteral("\\Sub")));
    EXPECT_TRUE(reg.KeyExists(key));
    QStringList names;
    EXPECT_EQ(reg.EnumerateKeys(key, names), 0);
    EXPECT_FALSE(reg.HasSubKeys(key));

    reg.DeleteKey(key);
    EXPECT_EQ(reg.ErrorNumber(), 0);
    EXPECT_FALSE(reg.KeyExists(key));
    EXPECT_TRUE(reg.KeyExists(maker));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software")));

    // A value written into a key that so far stood only as a path, then
    // deleted: the key stays when its subkey goes.
    reg.CreateKey(maker + QStringLiteral("\\A\\B"));
    reg.WriteNumber(maker + QStringLiteral("\\A"), QStringLiteral("n"), 3);
    reg.DeleteValue(maker + QStringLiteral("\\A"), QStringLiteral("n"));
    reg.DeleteKey(maker + QStringLiteral("\\A\\B"));
    EXPECT_TRUE(reg.KeyExists(maker + QStringLiteral("\\A")));
    EXPECT_EQ(reg.EnumerateKeys(maker, names), 1);
    EXPECT_EQ(names, QStringList{QStringLiteral("A")});

    // A key right below the root goes as a whole.
    reg.DeleteKey(QStringLiteral("Software"));
    EXPECT_EQ(reg.ErrorNumber(), 0);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software")));
    EXPECT_EQ(reg.EnumerateKeys(QString(), names), 0);
}

TEST_F(RegistryTest, RootsAreSeparateAndErrorTexts)
{
    reg.WriteNumber(key, QStringLiteral("n"), 1, clsRegistry::HKEY_LOCAL_MACHINE);
    EXPECT_EQ(reg.ReadNumber(key, QStringLiteral("n"), 0, clsRegistry::HKEY_CURRENT_USER), 0);
    EXPECT_EQ(reg.ReadNumber(key, QStringLiteral("n"), 0, clsRegistry::HKEY_LOCAL_MACHINE), 1);
    EXPECT_EQ(clsRegistry::errorText(0), QString());
    EXPECT_EQ(clsRegistry::errorText(259), QStringLiteral("No more items"));
    EXPECT_EQ(clsRegistry::errorText(12345), QStringLiteral("Unknown error"));
}

}  // namespace
