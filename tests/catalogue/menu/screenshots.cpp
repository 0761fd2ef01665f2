/*
 * Builds the .png path for a named picture in the test output's catalogue folder, creating that
 * folder first.
 */
#include "screenshots.h"

#include "support/test_paths.h"

#include <QDir>

namespace vx::shell::test {

QString screenshotPath(const QString& name)
{
    const QString dir = vx::test::testOutputRoot() + QStringLiteral("/catalogue");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

}  // namespace vx::shell::test
