#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace orvanta::text {

// Where the line that runs from `from` ends: the first "\r" or "\n" at or after
// `from`, or the end of `s`. Two memchr calls; string_view::find_first_of would
// call memchr once for every character.
inline std::size_t lineEnd(std::string_view s, std::size_t from) {
    if (from >= s.size()) {
        return s.size();
    }
    const char* begin = s.data() + from;
    const std::size_t rest = s.size() - from;
    const void* feed = std::memchr(begin, '\n', rest);
    const std::size_t limit =
        feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - begin) : rest;
    const void* carriage = std::memchr(begin, '\r', limit);
    return from + (carriage ? static_cast<std::size_t>(static_cast<const char*>(carriage) - begin)
                            : limit);
}

// The lines text::splitLines gives, as views into `s`, without copies:
// visit(line, offset of the line in s). Lines end at "\n", "\r\n" and "\r"; a
// final terminator gives no extra empty line.
template <typename Visit> void forEachLine(std::string_view s, Visit&& visit) {
    std::size_t start = 0;
    while (start < s.size()) {
        const std::size_t end = lineEnd(s, start);
        visit(s.substr(start, end - start), start);
        start = end + (s.substr(end, 2) == "\r\n" ? 2 : 1);
    }
}

} // namespace orvanta::text
