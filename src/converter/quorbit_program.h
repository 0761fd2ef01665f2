#pragma once
// The command line of quorbit10:
//   quorbit10 test SOURCE
//   quorbit10 convert [--to 8|17] [--dest P] [--show-info] [--answer yes|no] [--window] SOURCE
// prints DBType, Level and ErrorsList. Exit code: 0 converted (or nothing to
// do), 1 failed, 2 refused or not converted (No, the offers rule), 64 usage.

namespace vx::converter {

int runQuorbit(int argc, char** argv);

}  // namespace vx::converter
