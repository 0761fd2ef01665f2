#pragma once
// A program folder as a first start leaves it, made much faster than a first
// start: the databases are made once per test program and copied into each
// test's folder. Tests of the first start itself call it directly.

#include <QString>

namespace vx::settings {
class SettingsStore;
}

namespace vx::test {

void prepareProgramFolder(const QString& folder, vx::settings::SettingsStore& store);

}  // namespace vx::test
