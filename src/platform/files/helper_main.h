#pragma once
// The main of a reader helper program:
//   PROGRAM [--memory-mb N] [--cpu-seconds N] FILE
// It limits its own memory and processor time, then writes FILE to standard
// output through the dump function, so that a fault in an outside parsing
// library ends only the helper. Header-only and without Qt: the helpers link
// nothing but their dump library.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>

namespace vx::files {

// Exit code of a helper called with arguments it does not take.
inline constexpr int kHelperUsage = 64;

struct HelperArguments {
    long memoryMb = 1024;
    long cpuSeconds = 30;
    const char* file = nullptr;  // null: the arguments do not hold
};

inline HelperArguments parseHelperArguments(int argc, char** argv)
{
    HelperArguments a;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (std::strcmp(argv[i], "--memory-mb") == 0)
            a.memoryMb = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--cpu-seconds") == 0)
            a.cpuSeconds = std::atol(argv[i + 1]);
        else
            break;
    }
    if (i + 1 == argc)
        a.file = argv[i];
    return a;
}

namespace helper_detail {
inline void limit(int resource, rlim_t value)
{
    struct rlimit rl{value, value};
    setrlimit(resource, &rl);
}
}  // namespace helper_detail

// dump(const char* file, std::FILE* out, std::string* what) returns the
// helper's exit code, 0 when the whole file was written; on any other code
// what is written to standard error.
template <typename Dump>
int helperMain(int argc, char** argv, const char* program, Dump dump)
{
    const HelperArguments a = parseHelperArguments(argc, argv);
    if (!a.file) {
        std::fprintf(stderr, "usage: %s [--memory-mb N] [--cpu-seconds N] FILE\n", program);
        return kHelperUsage;
    }
    helper_detail::limit(RLIMIT_CORE, 0);
    if (a.cpuSeconds > 0)
        helper_detail::limit(RLIMIT_CPU, rlim_t(a.cpuSeconds));
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves far more address space than any such limit.
    if (a.memoryMb > 0)
        helper_detail::limit(RLIMIT_AS, rlim_t(a.memoryMb) << 20);
#endif
    std::string what;
    const int result = int(dump(a.file, stdout, &what));
    if (result != 0)
        std::fprintf(stderr, "%s\n", what.c_str());
    return result;
}

}  // namespace vx::files
