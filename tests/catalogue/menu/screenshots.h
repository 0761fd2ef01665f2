#pragma once
// Where the catalogue menu flows keep a picture of each window.

#include "vx_test_paths.h"

#include <QDir>
#include <QString>

namespace vx::shell::test {

inline QString screenshotPath(const QString& name)
{
    const QString dir = QStringLiteral(VX_TEST_OUTPUT_ROOT "/catalogue");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

}  // namespace vx::shell::test
