/*
 * Builds a picture's path in the test output's pricing folder and creates that folder on each
 * call.
 */
#include "pricing_window_fixture.h"
#include "support/test_paths.h"

#include <QDir>

namespace vx::test {

QString screenshotPath(const QString& name)
{
    const QString dir = vx::test::testOutputRoot() + QStringLiteral("/pricing");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

}  // namespace vx::test
