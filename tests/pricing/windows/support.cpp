#include "pricing_window_fixture.h"
#include "vx_test_paths.h"

#include <QDir>

namespace vx::test {

QString screenshotPath(const QString& name)
{
    const QString dir = QStringLiteral(VX_TEST_OUTPUT_ROOT "/pricing");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

}  // namespace vx::test
