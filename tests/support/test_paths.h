#pragma once
// Where the tests find the checkout's data and fixtures and the build's
// programs. The paths live in one generated file of the test support
// library, so the files that use them read the same in every clone and the
// compiler cache serves them.

#include <QString>

namespace vx::test {

QString dataDir();             // the checkout's data/
QString fixturesDir();         // tests/fixtures
QString officeFixturesDir();   // tests/platform/office/fixtures
QString testOutputRoot();      // pictures of the offscreen flows, below the build
QString appsDir();             // the built programs
QString storageCrashProgram(); // the crash test's victim
QString dbOtherProgram();      // the other program of the two-program test

}  // namespace vx::test
