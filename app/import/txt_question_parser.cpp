#include "app/import/txt_question_parser.h"

#include "app/text/regex.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

namespace {

using text::Regex;
using text::RegexFlag;
using text::RegexMatch;

// Digits too long for 64 bits leave the question without a number rather than
// wrapping around to some other one.
std::optional<std::int64_t> parseDigits(std::string_view digits) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// Hand-written and converted banks both leave unnumbered questions behind the
// numbered ones.
constexpr std::int64_t kUnnumberedSortKey = 999999;

std::int64_t sortKey(const Question& q) {
    return q.qnum.value_or(kUnnumberedSortKey);
}

class Reader {
public:
    void handle(const std::string& rawLine) {
        // Leading white space is kept on purpose: the patterns are anchored, so
        // an indented line only ever continues the question text.
        const std::string line = text::trimRight(rawLine);
        if (line.empty()) {
            return;
        }
        static const Regex questionLine(R"(^(Q:|Question:?)\s*(\d+)?\s*[\).:\-]?\s*(.*)$)",
                                        RegexFlag::CaseInsensitive);
        static const Regex choiceLine(R"(^([A-Z])\s*[\).:\- ]\s*(.*)$)");
        static const Regex answerLine(R"(^(ANSWER|Answer):\s*(.*)$)", RegexFlag::CaseInsensitive);
        static const Regex explanationLine(R"(^(EXPLANATION|Explanation):\s*(.*)$)",
                                           RegexFlag::CaseInsensitive);

        RegexMatch m(line, {0, 0});
        if (questionLine.find(line, 0, &m)) {
            finish();
            current_.emplace("single", text::trim(m.group(3)));
            if (m.matched(2)) {
                current_->qnum = parseDigits(m.group(2));
            }
            return;
        }
        if (!current_) {
            return;
        }
        if (choiceLine.find(line, 0, &m)) {
            current_->choices.push_back(
                Choice{std::string(m.group(1)), text::trim(m.group(2)), "", ""});
        } else if (answerLine.find(line, 0, &m)) {
            setAnswer(m.group(2));
        } else if (explanationLine.find(line, 0, &m)) {
            current_->explanation = text::trim(m.group(2));
        } else {
            appendToText(line);
        }
    }

    std::vector<Question> takeResult() {
        finish();
        std::stable_sort(
            accepted_.begin(), accepted_.end(),
            [](const Question& a, const Question& b) { return sortKey(a) < sortKey(b); });
        return std::move(accepted_);
    }

private:
    void setAnswer(std::string_view answer) {
        static const Regex separators(R"([\s,|]+)");
        std::vector<std::string> labels;
        for (const std::string& piece : separators.split(answer)) {
            if (!text::trimView(piece).empty()) {
                labels.push_back(text::toUpper(piece));
            }
        }
        current_->qtype = labels.size() > 1 ? "multiple" : "single";
        current_->correct = std::move(labels);
    }

    // Same as trimming text + " " + line: the text is kept trimmed and the line
    // has no trailing white space, so only an empty text needs work. Appending in
    // place keeps a question of many thousand lines linear.
    void appendToText(std::string_view line) {
        std::string& body = current_->text;
        if (body.empty()) {
            body = text::trimLeftView(line);
        } else {
            body += ' ';
            body += line;
        }
    }

    void finish() {
        if (current_ && !current_->validate()) {
            accepted_.push_back(std::move(*current_));
        }
        current_.reset();
    }

    std::vector<Question> accepted_;
    std::optional<Question> current_;
};

} // namespace

std::vector<Question> parseTxtQuestions(std::string_view input) {
    // The patterns only see valid UTF-8; stray bytes become U+FFFD instead of
    // silently hiding the lines they sit on.
    const std::string valid = text::decodeUtf8Lossy(input);
    Reader reader;
    for (const std::string& line : text::splitLines(valid)) {
        reader.handle(line);
    }
    return reader.takeResult();
}

} // namespace orvanta
