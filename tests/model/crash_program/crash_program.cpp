// The program the crash test kills: runs the scripted steps in a program
// folder and prints "done k" after each completed one.
//   crash_program FOLDER step      waits for a line on stdin before each step after the open
//   crash_program FOLDER hold W    stops for good just before the W-th database write
//   crash_program FOLDER clean     all steps, then the orderly shutdown's clearing

#include "model/crash_script.h"
#include "platform/db/write_fault.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

using namespace vx::test::crash;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const std::string mode = argv[2];
    if (mode == "hold" && argc > 3) {
        const long long at = std::stoll(argv[3]);
        vx::db::observeWrites([at](int64_t n) {
            if (n == at) {
                std::printf("holding\n");
                std::fflush(stdout);
                for (;;)
                    std::this_thread::sleep_for(std::chrono::seconds(1));
            }
        });
    }
    Folder f(folder);
    State st = opened();
    for (int k = 0; k <= kStepCount; ++k) {
        if (k > 0 && mode == "step") {
            std::string line;
            if (!std::getline(std::cin, line))
                return 0;
        }
        if (!runStep(f, st, k))
            return 3;
        std::printf("done %d\n", k);
        std::fflush(stdout);
    }
    if (mode == "clean") {
        vx::model::clearRecoveryCopy(*f.work);
        std::printf("clean\n");
        std::fflush(stdout);
    }
    return 0;
}
