#include "platform/settings/settings_store.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstring>

// "--write-keys FILE PREFIX COUNT": the child program of the two-process test,
// writing COUNT keys PREFIX0.. into FILE one at a time.
static int writeKeys(char** argv)
{
    vx::settings::SettingsStore store(QString::fromLocal8Bit(argv[2]));
    const QString prefix = QString::fromLocal8Bit(argv[3]);
    const int count = std::atoi(argv[4]);
    for (int i = 0; i < count; ++i)
        store.saveSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"),
                          prefix + QString::number(i), QString::number(i));
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--write-keys") == 0)
        return writeKeys(argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
