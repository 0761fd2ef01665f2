#include "platform/system/system_services.h"

#include <QGuiApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

// "--hold-guard NAME FOLDER": a second program that takes the single-instance
// guard, says so, and waits to be killed.
static int holdGuard(char** argv)
{
    vx::sys::SingleInstanceGuard guard(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    std::printf(guard.isFirst() ? "held\n" : "refused\n");
    std::fflush(stdout);
    if (!guard.isFirst())
        return 1;
    QThread::sleep(60);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--hold-guard") == 0)
        return holdGuard(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");  // also when CTest lists the tests
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
