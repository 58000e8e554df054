#include "app/import/source_lines.h"

#include "app/text/line_views.h"
#include "app/text/regex.h"
#include "app/text/text_util.h"

#include <algorithm>

namespace orvanta {

namespace {

using text::Regex;
using text::RegexFlag;
using text::RegexMatch;

// Searches that found nothing can only come from text the formatter made up;
// after a few of them every search looks only this far ahead, so that a file
// full of them still costs linear time.
constexpr std::size_t kMissesBeforeShortSearches = 64;
constexpr std::size_t kShortSearch = 64 * 1024;

std::size_t lineBreaks(std::string_view s, bool carriageReturns) {
    std::size_t breaks = static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
    // A "\r" counts on its own unless a "\n" follows it.
    for (std::size_t cr = carriageReturns ? s.find('\r') : std::string_view::npos;
         cr != std::string_view::npos; cr = s.find('\r', cr + 1)) {
        breaks += cr + 1 == s.size() || s[cr + 1] != '\n' ? 1 : 0;
    }
    return breaks;
}

std::size_t lineStartOf(std::string_view s, std::size_t pos) {
    const std::size_t br = s.substr(0, pos).find_last_of("\r\n");
    return br == std::string_view::npos ? 0 : br + 1;
}

} // namespace

SourceLines::SourceLines(std::string_view file)
    : file_(file), hasCarriageReturns_(file.find('\r') != std::string_view::npos) {}

std::size_t SourceLines::find(std::string_view piece, std::size_t from) const {
    if (from > file_.size()) {
        return std::string_view::npos;
    }
    std::string_view window = file_.substr(from);
    if (misses_ >= kMissesBeforeShortSearches) {
        window = window.substr(0, kShortSearch);
    }
    const std::size_t at = window.find(piece);
    return at == std::string_view::npos ? at : from + at;
}

// True when the text of a question line found at `pos` stands where the
// formatter took it from: after "Q:" on its line, or at the start of the first
// line after a "QUESTION NO:" header.
bool SourceLines::questionTextAt(std::size_t pos) const {
    const std::size_t lineStart = lineStartOf(file_, pos);
    const std::string_view before = text::trimLeftView(file_.substr(lineStart, pos - lineStart));
    if (before.empty()) {
        return headerBefore(pos) != pos;
    }
    return before.starts_with("Q:");
}

std::size_t SourceLines::lineAt(std::size_t pos) {
    if (pos >= counted_) {
        countedLine_ += lineBreaks(file_.substr(counted_, pos - counted_), hasCarriageReturns_);
    } else {
        countedLine_ -= lineBreaks(file_.substr(pos, counted_ - pos), hasCarriageReturns_);
    }
    counted_ = pos;
    return countedLine_;
}

// The start of the "QUESTION NO:" header line that directly precedes the line
// at `pos` (blank lines between them allowed), or `pos` when there is none.
std::size_t SourceLines::headerBefore(std::size_t pos) const {
    static const Regex header(R"(QUESTION\s+NO:\s*\d+\s*$)", RegexFlag::CaseInsensitive);
    const std::size_t lineStart = lineStartOf(file_, pos);
    if (lineStart <= cursor_) {
        return pos;
    }
    const std::string_view before = text::trimRightView(file_.substr(cursor_, lineStart - cursor_));
    const std::size_t previousStart = lineStartOf(before, before.size());
    const std::string_view previous = before.substr(previousStart);
    RegexMatch m(previous, {});
    if (!header.find(previous, 0, &m)) {
        return pos;
    }
    return cursor_ + previousStart + m.start();
}

std::size_t SourceLines::blockLine(std::string_view firstLine) {
    std::string_view piece = text::trimView(firstLine);
    const bool question = piece.starts_with("Q:");
    if (question) {
        piece = text::trimLeftView(piece.substr(2));
    }
    std::size_t at = std::string_view::npos;
    if (!piece.empty()) {
        at = find(piece, cursor_);
        while (question && at != std::string_view::npos && !questionTextAt(at)) {
            at = find(piece, at + 1);
        }
    } else {
        // A block without question text: the formatter wrote "Q:" alone, either
        // as it stood or for a "QUESTION NO:" header. Looked for line by line, so
        // that each test sees one short line.
        static const Regex start(R"(Q:|QUESTION\s+NO:\s*\d+)", RegexFlag::CaseInsensitive);
        std::size_t from = std::min(cursor_, file_.size());
        while (from < file_.size() && at == std::string_view::npos) {
            const std::size_t end = text::lineEnd(file_, from);
            const std::string_view line = file_.substr(from, end - from);
            RegexMatch m(line, {});
            if (start.find(line, 0, &m)) {
                at = from + m.start();
            }
            from = end + 1;
        }
    }
    if (at == std::string_view::npos) {
        ++misses_;
        return lineAt(std::max(counted_, std::min(cursor_, file_.size())));
    }
    const std::size_t line = lineAt(question ? headerBefore(at) : at);
    cursor_ = at + std::max<std::size_t>(piece.size(), 1);
    return line;
}

} // namespace orvanta
