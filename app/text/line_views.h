#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace orvanta::text {

// The lines text::splitLines gives, as views into `s`, without copies:
// visit(line, offset of the line in s). Lines end at "\n", "\r\n" and "\r"; a
// final terminator gives no extra empty line.
template <typename Visit> void forEachLine(std::string_view s, Visit&& visit) {
    std::size_t start = 0;
    while (start < s.size()) {
        const std::size_t end = std::min(s.find_first_of("\r\n", start), s.size());
        visit(s.substr(start, end - start), start);
        start = end + (s.substr(end, 2) == "\r\n" ? 2 : 1);
    }
}

} // namespace orvanta::text
