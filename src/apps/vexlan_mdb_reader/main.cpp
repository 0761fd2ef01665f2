// vexlan_mdb_reader [--memory-mb N] [--cpu-seconds N] FILE
// Reads a Jet database (.mdb) and writes it to standard output as the
// stream of platform/mdb/mdb_dump.h, under a memory and processor-time limit,
// so that a fault in libmdb ends only this process.
#include "platform/mdb/mdb_dump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>

namespace {

void limit(int resource, rlim_t value)
{
    struct rlimit rl{value, value};
    setrlimit(resource, &rl);
}

}  // namespace

int main(int argc, char** argv)
{
    long memoryMb = 1024, cpuSeconds = 30;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (std::strcmp(argv[i], "--memory-mb") == 0)
            memoryMb = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--cpu-seconds") == 0)
            cpuSeconds = std::atol(argv[i + 1]);
        else
            break;
    }
    if (i + 1 != argc) {
        std::fprintf(stderr, "usage: vexlan_mdb_reader [--memory-mb N] [--cpu-seconds N] FILE\n");
        return 64;
    }
    limit(RLIMIT_CORE, 0);
    if (cpuSeconds > 0)
        limit(RLIMIT_CPU, rlim_t(cpuSeconds));
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves far more address space than any such limit.
    if (memoryMb > 0)
        limit(RLIMIT_AS, rlim_t(memoryMb) << 20);
#else
    (void)memoryMb;
#endif
    std::string what;
    const vx::mdb::DumpResult result = vx::mdb::dumpMdb(argv[i], stdout, &what);
    if (result != vx::mdb::DumpOk)
        std::fprintf(stderr, "%s\n", what.c_str());
    return result;
}
