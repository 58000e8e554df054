#pragma once

// A small check harness for the Windows test programs: GoogleTest is not built
// for mingw-w64 in Debian. Each program runs the group named on its command
// line, on a thread initialised for COM as the program's is, and exits
// non-zero when a check failed.
// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on

#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orvanta::checks {

inline int& failures() {
    static int count = 0;
    return count;
}

inline void fail(const char* file, int line, const std::string& what) {
    ++failures();
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what.c_str());
    std::fflush(stderr);
}

template <typename A, typename B> std::string describeBoth(const A& actual, const B& expected) {
    std::ostringstream text;
    text << "got " << actual << ", expected " << expected;
    return text.str();
}

using Group = std::function<void(const std::vector<std::string>& arguments)>;

// Runs the group named by argv[1] with the remaining arguments.
inline int runGroup(int argc, char** argv, const std::map<std::string, Group>& groups) {
    if (argc < 2 || groups.count(argv[1]) == 0) {
        std::fprintf(stderr, "usage: %s GROUP [ARGUMENTS]; groups:", argc > 0 ? argv[0] : "");
        for (const auto& [name, group] : groups) {
            std::fprintf(stderr, " %s", name.c_str());
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    groups.at(argv[1])(std::vector<std::string>(argv + 2, argv + argc));
    CoUninitialize();
    if (failures() == 0) {
        std::printf("%s: passed\n", argv[1]);
    }
    return failures() == 0 ? 0 : 1;
}

} // namespace orvanta::checks

#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::orvanta::checks::fail(__FILE__, __LINE__, #condition);                               \
        }                                                                                          \
    } while (false)

#define CHECK_EQ(actual, expected)                                                                 \
    do {                                                                                           \
        const auto& checkedActual = (actual);                                                      \
        const auto& checkedExpected = (expected);                                                  \
        if (!(checkedActual == checkedExpected)) {                                                 \
            ::orvanta::checks::fail(                                                               \
                __FILE__, __LINE__,                                                                \
                std::string(#actual " == " #expected ": ") +                                       \
                    ::orvanta::checks::describeBoth(checkedActual, checkedExpected));              \
        }                                                                                          \
    } while (false)
