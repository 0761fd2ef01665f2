#include "screenshots.h"

#include "vx_test_paths.h"

#include <QDir>

namespace vx::shell::test {

QString screenshotPath(const QString& name)
{
    const QString dir = QStringLiteral(VX_TEST_OUTPUT_ROOT "/catalogue");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

}  // namespace vx::shell::test
