#pragma once
// Where the catalogue menu flows keep a picture of each window.

#include <QString>

namespace vx::shell::test {

QString screenshotPath(const QString& name);

}  // namespace vx::shell::test
