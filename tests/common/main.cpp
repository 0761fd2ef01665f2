#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The window tests need an application; the offscreen platform is the default here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexlan2017"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
