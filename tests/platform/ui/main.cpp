/*
 * Starts one QApplication, on the offscreen platform unless the environment names another, and
 * runs the GoogleTest tests inside it.
 */
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");  // also when CTest lists the tests
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vexlan2017"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
