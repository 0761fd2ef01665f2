// A secret setting sealed with the per-user key, and a section replaced in one
// write.

#include "platform/settings/settings_secret.h"
#include "platform/settings/settings_store.h"
#include "support/child_process.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using vx::settings::SettingsSecret;
using vx::settings::SettingsStore;

namespace {

const QString kApp = QStringLiteral("Vexlan2k");

TEST(SettingsSecret, SealsWithAnOwnerOnlyKeyAndOpensWhatItSealed)
{
    vx::test::TempProgramFolder folder;
    SettingsStore store(folder.settingsPath());
    const QString keyFile = SettingsSecret::keyFileFor(store);
    EXPECT_EQ(QFileInfo(keyFile).absolutePath(), QFileInfo(folder.settingsPath()).absolutePath());
    const SettingsSecret secret(keyFile);

    EXPECT_EQ(secret.protect(QString()), QString());
    EXPECT_FALSE(QFileInfo::exists(keyFile));  // made on the first real protect
    const QString sealed = secret.protect(QStringLiteral("p\u00e4ss; word"));
    const QString again = secret.protect(QStringLiteral("p\u00e4ss; word"));
    EXPECT_NE(sealed, again);  // a nonce of its own each time
    EXPECT_FALSE(sealed.contains(QStringLiteral("word")));
    EXPECT_EQ(QFileInfo(keyFile).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    bool opened = false;
    EXPECT_EQ(secret.unprotect(sealed, &opened), QStringLiteral("p\u00e4ss; word"));
    EXPECT_TRUE(opened);

    // Another program over the same key opens it too.
    EXPECT_EQ(SettingsSecret(keyFile).unprotect(again), QStringLiteral("p\u00e4ss; word"));
}

TEST(SettingsSecret, WhatDoesNotOpenComesBackUnchanged)
{
    vx::test::TempProgramFolder folder;
    const QString keyFile = folder.filePath(QStringLiteral("settings.key"));
    const SettingsSecret secret(keyFile);
    const QString sealed = secret.protect(QStringLiteral("secret"));
    // A character in the middle: every bit of it counts (the one before the
    // padding carries unused bits, so changing it may change nothing).
    QString tampered = sealed;
    const qsizetype at = tampered.size() / 2;
    tampered[at] = tampered.at(at) == u'A' ? u'B' : u'A';

    const SettingsSecret otherKey(folder.filePath(QStringLiteral("other.key")));
    otherKey.protect(QStringLiteral("x"));  // makes a key of its own
    const struct {
        const SettingsSecret* with;
        QString stored;
    } cases[] = {
        {&secret, QStringLiteral("plain text")},   // stored by an older program
        {&secret, QStringLiteral("vxsb1:")},       // marker only
        {&secret, QStringLiteral("vxsb1:!!!")},    // no base64
        {&secret, tampered},
        {&otherKey, sealed},
    };
    for (const auto& c : cases) {
        bool opened = true;
        EXPECT_EQ(c.with->unprotect(c.stored, &opened), c.stored) << c.stored.toStdString();
        EXPECT_FALSE(opened) << c.stored.toStdString();
    }
    // A damaged key file is not replaced behind the user's back.
    QFile f(keyFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("short");
    f.close();
    EXPECT_THROW(secret.protect(QStringLiteral("y")), vx::settings::SettingsError);
    EXPECT_EQ(secret.unprotect(sealed), sealed);
}

TEST(SettingsStoreSection, ReplacedInOneWriteOrNotAtAll)
{
    vx::test::TempProgramFolder folder;
    SettingsStore store(folder.settingsPath());
    store.saveSetting(kApp, QStringLiteral("Config"), QStringLiteral("Old"), QStringLiteral("a;b;c;d"));
    store.saveSetting(kApp, QStringLiteral("Status"), QStringLiteral("Keep"), QStringLiteral("1"));
    const QList<QPair<QString, QString>> fresh = {{QStringLiteral("Second"), QStringLiteral("2")},
                                                  {QStringLiteral("First"), QStringLiteral("1")}};
    store.replaceSection(kApp, QStringLiteral("Config"), fresh);
    EXPECT_EQ(SettingsStore(folder.settingsPath()).getAllSettings(kApp, QStringLiteral("Config")), fresh);
    EXPECT_EQ(store.getSetting(kApp, QStringLiteral("Status"), QStringLiteral("Keep")), QStringLiteral("1"));
    // Keys equal without letter case are one key.
    store.replaceSection(kApp, QStringLiteral("Config"), {{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("a"), QStringLiteral("2")}});
    EXPECT_EQ(store.getAllSettings(kApp, QStringLiteral("Config")), (QList<QPair<QString, QString>>{{QStringLiteral("A"), QStringLiteral("2")}}));

    // A write that fails (a full disk) leaves the section as it was.
    const auto before = store.getAllSettings(kApp, QStringLiteral("Config"));
    const int rc = vx::test::runWithFileSizeLimit(QFileInfo(folder.settingsPath()).size(), [&] {
        QList<QPair<QString, QString>> big;
        for (int i = 0; i < 100; ++i)
            big.append({QStringLiteral("K%1").arg(i), QString(100, u'x')});
        try {
            SettingsStore(folder.settingsPath()).replaceSection(kApp, QStringLiteral("Config"), big);
        } catch (const vx::settings::SettingsError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(SettingsStore(folder.settingsPath()).getAllSettings(kApp, QStringLiteral("Config")), before);
}

}  // namespace
