#include "app/import/txt_question_parser.h"

#include "app/text/line_views.h"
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

const Regex& questionLinePattern() {
    static const Regex pattern(R"(^(Q:|Question:?)\s*(\d+)?\s*[\).:\-]?\s*(.*)$)",
                               RegexFlag::CaseInsensitive);
    return pattern;
}

const Regex& choiceLinePattern() {
    static const Regex pattern(R"(^([A-Z])\s*[\).:\- ]\s*(.*)$)");
    return pattern;
}

const Regex& explanationLinePattern() {
    static const Regex pattern(R"(^(EXPLANATION|Explanation):\s*(.*)$)",
                               RegexFlag::CaseInsensitive);
    return pattern;
}

const Regex& answerLinePattern() {
    static const Regex pattern(R"(^(ANSWER|Answer):\s*(.*)$)", RegexFlag::CaseInsensitive);
    return pattern;
}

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
    // With `blocks`, every block is accounted for there.
    explicit Reader(std::vector<TxtBlock>* blocks = nullptr) : blocks_(blocks) {}

    void handle(std::string_view rawLine, std::size_t offset) {
        // Leading white space is kept on purpose: the patterns are anchored, so
        // an indented line only ever continues the question text.
        const std::string_view line = text::trimRightView(rawLine);
        if (line.empty()) {
            return;
        }
        // Each pattern is anchored at the first character, which must be one
        // letter; lines that begin otherwise are text without a match attempt.
        const char first = line.front();
        const bool upper = first >= 'A' && first <= 'Z';
        RegexMatch m(line, {0, 0});
        if ((first == 'Q' || first == 'q') && questionLinePattern().find(line, 0, &m)) {
            finish(offset);
            current_.emplace(QuestionType::Single, text::trim(m.group(3)));
            if (m.matched(2)) {
                current_->qnum = parseDigits(m.group(2));
            }
            if (blocks_ != nullptr) {
                blocks_->push_back(TxtBlock{offset, offset, true, false, false, nullptr});
            }
            return;
        }
        if (!current_) {
            // Lines before the first question line: one block, kept for the report.
            if (blocks_ != nullptr && blocks_->empty()) {
                blocks_->push_back(TxtBlock{offset, offset, false, false, false, nullptr});
            }
            return;
        }
        if (upper && choiceLinePattern().find(line, 0, &m)) {
            current_->choices.push_back(
                Choice{std::string(m.group(1)), text::trim(m.group(2)), "", ""});
        } else if ((first == 'A' || first == 'a') && answerLinePattern().find(line, 0, &m)) {
            setAnswer(m.group(2));
        } else if ((first == 'E' || first == 'e') && explanationLinePattern().find(line, 0, &m)) {
            current_->explanation = text::trim(m.group(2));
        } else {
            appendToText(line);
        }
    }

    std::vector<Question> takeResult(std::size_t textEnd) {
        finish(textEnd);
        const auto byNumber = [](const Question& a, const Question& b) {
            return sortKey(a) < sortKey(b);
        };
        // Most banks come in order; a question is large to move.
        if (!std::is_sorted(accepted_.begin(), accepted_.end(), byNumber)) {
            std::stable_sort(accepted_.begin(), accepted_.end(), byNumber);
        }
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
        current_->qtype = labels.size() > 1 ? QuestionType::Multiple : QuestionType::Single;
        current_->correct = std::move(labels);
        if (blocks_ != nullptr) {
            blocks_->back().hasAnswerLine = true;
        }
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

    // Ends the current block where the next one starts, at `end`.
    void finish(std::size_t end) {
        if (blocks_ != nullptr && !blocks_->empty()) {
            blocks_->back().end = end;
        }
        if (current_) {
            const bool valid = !current_->validate();
            if (blocks_ != nullptr) {
                blocks_->back().accepted = valid;
                if (!valid) {
                    blocks_->back().question = std::make_unique<Question>(std::move(*current_));
                }
            }
            if (valid) {
                accepted_.push_back(std::move(*current_));
            }
        }
        current_.reset();
    }

    std::vector<TxtBlock>* blocks_;
    std::vector<Question> accepted_;
    std::optional<Question> current_;
};

TxtParse parse(std::string_view valid, std::vector<TxtBlock>* blocks) {
    // Every line is matched on its own; one check of the whole text spares
    // the check of each line.
    const text::TrustedUtf8 trusted(valid, text::isValidUtf8(valid));
    Reader reader(blocks);
    text::forEachLine(valid, [&reader](std::string_view line, std::size_t offset) {
        reader.handle(line, offset);
    });
    TxtParse result;
    result.questions = reader.takeResult(valid.size());
    return result;
}

} // namespace

std::vector<Question> parseTxtQuestions(std::string_view input) {
    // The patterns only see valid UTF-8; stray bytes become U+FFFD instead of
    // silently hiding the lines they sit on.
    std::string storage;
    return parse(text::utf8View(input, storage), nullptr).questions;
}

TxtParse parseTxtBlocks(std::string_view text) {
    std::vector<TxtBlock> blocks;
    TxtParse result = parse(text, &blocks);
    result.blocks = std::move(blocks);
    return result;
}

bool isTxtQuestionLine(std::string_view line) {
    return questionLinePattern().test(line);
}

std::optional<Choice> txtChoiceLine(std::string_view line) {
    RegexMatch m(line, {});
    if (!choiceLinePattern().find(line, 0, &m)) {
        return std::nullopt;
    }
    return Choice{std::string(m.group(1)), text::trim(m.group(2)), "", ""};
}

std::optional<std::string> txtExplanationLine(std::string_view line) {
    RegexMatch m(line, {});
    if (!explanationLinePattern().find(line, 0, &m)) {
        return std::nullopt;
    }
    return text::trim(m.group(2));
}

bool isTxtAnswerLine(std::string_view line) {
    return answerLinePattern().test(line);
}

} // namespace orvanta
