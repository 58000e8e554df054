/*
 * Splits the process command line into UTF-8 arguments. CommandLineToArgvW does the splitting and
 * the program path at index 0 is skipped. Each other piece goes through utf8FromUtf16, so an
 * argument that cannot be converted stays in its place as an empty string.
 */
#include "host/win32/command_line.h"

// <windows.h> goes first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cwchar>

namespace orvanta::win32 {

std::string utf8FromUtf16(const wchar_t* text) {
    if (text == nullptr) {
        return {};
    }
    const int units = static_cast<int>(wcsnlen(text, kMaxArgumentUnits));
    if (units == 0) {
        return {};
    }
    // Sizing pass: with no output buffer it returns the byte count, which the second call must
    // then write exactly.
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, nullptr, 0,
                                          nullptr, nullptr);
    if (bytes <= 0) {
        return {};
    }
    std::string result(static_cast<std::size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, result.data(), bytes,
                            nullptr, nullptr) != bytes) {
        return {};
    }
    return result;
}

std::vector<std::string> commandLineArguments(const wchar_t* commandLine) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
    if (arguments == nullptr) {
        return {};
    }
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i) {
        result.push_back(utf8FromUtf16(arguments[i]));
    }
    // CommandLineToArgvW returns one LocalAlloc block; each argument has already been converted
    // into a new std::string above.
    LocalFree(arguments);
    return result;
}

} // namespace orvanta::win32
