#pragma once

#include <string>
#include <vector>

namespace orvanta::win32 {

// Windows limits a command line, and so each argument, to 32,767 UTF-16 units.
inline constexpr int kMaxArgumentUnits = 32767;

// `text` as UTF-8, looking at no more than kMaxArgumentUnits units of it. A
// text with invalid UTF-16 (an unpaired surrogate) gives the empty text, as
// does a conversion that fails for any other reason.
std::string utf8FromUtf16(const wchar_t* text);

// The arguments after the program path in `commandLine`, split the way
// Windows programs split theirs, as UTF-8. Empty when splitting fails.
std::vector<std::string> commandLineArguments(const wchar_t* commandLine);

} // namespace orvanta::win32
