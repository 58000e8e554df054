/*
 * Reads one question-bank block that the written reader dropped, through a single-use RepairReader
 * that repairBlock feeds every line of the block before calling finish once. The first non-blank
 * line becomes the header or, failing that, the question text; later lines become the answer,
 * choices, an explanation or more question text, and anything after the answer is only noted.
 * finish turns the answer into choice labels and returns the question only when it validates and
 * at least one Repair was noted. describeRepair and describeRepairs turn the noted repairs into
 * words for the user.
 */
#include "app/import/repair_reader.h"

#include "app/import/txt_question_parser.h"
#include "app/text/line_views.h"
#include "app/text/regex.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

namespace orvanta {

namespace {

using text::Regex;
using text::RegexFlag;
using text::RegexMatch;

class RepairReader {
public:
    void handle(std::string_view rawLine) {
        const std::string_view line = text::trimView(rawLine);
        if (line.empty()) {
            return;
        }
        if (!started_) {
            started_ = true;
            start(line);
            return;
        }
        // Group 1 is an optional "Correct" before "Answer:"; group 2 is everything after the
        // colon.
        static const Regex answerLine(R"(^(?:(Correct)\s+)?Answers?\s*:\s*(.*)$)",
                                      RegexFlag::CaseInsensitive);
        RegexMatch m(line, {});
        bool isText = false;
        // Once an answer is held, later lines are noted but never read, so choices or text below
        // the answer cannot change the question.
        if (answer_) {
            note(Repair::LinesAfterAnswer);
        } else if (answerLine.find(line, 0, &m)) {
            answer_ = std::string(m.group(2));
            // "Correct Answer: B" is caught by group 1; a "Correct" the formatter left at the end
            // of the text line before is caught by dropTrailingCorrect.
            if (m.matched(1) || dropTrailingCorrect()) {
                note(Repair::CorrectAnswerLine);
            }
        } else if (std::optional<Choice> choice = txtChoiceLine(line)) {
            q_.choices.push_back(std::move(*choice));
        } else if (std::optional<std::string> explanation = txtExplanationLine(line)) {
            q_.explanation = std::move(*explanation);
        } else {
            appendToText(line);
            isText = true;
        }
        // Only a line appended to the question text sets this, so a trailing "Correct" is stripped
        // just when the answer line directly follows text.
        lastWasText_ = isText;
    }

    std::optional<RepairedQuestion> finish() {
        // readLabels must run before repairs_.empty() is checked, because it can note
        // JoinedLetters or TextAfterAnswer; validate returning a problem rejects the block.
        if (broken_ || !answer_ || !readLabels(*answer_) || repairs_.empty() || q_.validate()) {
            return std::nullopt;
        }
        return RepairedQuestion{std::move(q_), std::move(repairs_)};
    }

private:
    void start(std::string_view line) {
        // The written question line, and "Question No 12" beside it.
        static const Regex header(
            R"(^(?:Q:|Question:?)\s*(No\.?\s*:?\s*(?=\d))?(\d+)?\s*[\).:\-]?\s*(.*)$)",
            RegexFlag::CaseInsensitive);
        RegexMatch m(line, {});
        if (!header.find(line, 0, &m)) {
            // A block that begins with its choices or its answer has no question.
            broken_ = txtChoiceLine(line) || isTxtAnswerLine(line);
            note(Repair::NoQuestionLine);
            q_.text = std::string(line);
            return;
        }
        if (m.matched(1)) {
            note(Repair::NumberWord);
        }
        if (m.matched(2)) {
            std::int64_t value = 0;
            const std::string_view digits = m.group(2);
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // qnum is set only when every digit parsed; an overflowing number leaves it unchanged.
            if (ec == std::errc() && end == digits.data() + digits.size()) {
                q_.qnum = value;
            }
        }
        q_.text = text::trim(m.group(3));
    }

    void appendToText(std::string_view line) {
        // Continuation lines are joined with one space.
        q_.text = q_.text.empty() ? std::string(line) : q_.text + " " + std::string(line);
    }

    // The formatter puts "Answer:" of a "Correct Answer:" line on a line of its
    // own; the word it leaves behind ends the text line before.
    bool dropTrailingCorrect() {
        static const Regex trailing(R"((?:^|\s)Correct$)", RegexFlag::CaseInsensitive);
        if (!lastWasText_) {
            return false;
        }
        RegexMatch m(q_.text, {});
        if (!trailing.find(q_.text, 0, &m)) {
            return false;
        }
        // The text is cut where the match starts and trimmed, so "Which holds? Correct" becomes
        // "Which holds?".
        q_.text = text::trim(std::string_view(q_.text).substr(0, m.start()));
        return true;
    }

    bool namesChoice(std::string_view label) const {
        return std::any_of(q_.choices.begin(), q_.choices.end(),
                           [label](const Choice& c) { return c.label == label; });
    }

    void addLabel(std::string label) {
        // Duplicate labels are kept once, so "A, A" yields a single correct answer.
        if (std::find(q_.correct.begin(), q_.correct.end(), label) == q_.correct.end()) {
            q_.correct.push_back(std::move(label));
        }
    }

    // Joined letters such as "AE", when every letter names a choice.
    bool addJoinedLetters(std::string_view token) {
        // Single letters were already tried by namesChoice; this takes two or more capitals, each
        // naming a choice, so "AE" with choices A to E adds A and E.
        if (token.size() < 2 || !std::all_of(token.begin(), token.end(), [this](char c) {
                return c >= 'A' && c <= 'Z' && namesChoice(std::string_view(&c, 1));
            })) {
            return false;
        }
        for (const char c : token) {
            addLabel(std::string(1, c));
        }
        note(Repair::JoinedLetters);
        return true;
    }

    // The leading labels that name choices; what follows them is left out.
    bool readLabels(std::string_view answer) {
        static const Regex separators(R"([\s,|]+)");
        // "b) and C" splits into "b)", "and", "C": "B" is added, "AND" names no choice and is not
        // joined letters, so reading stops, TextAfterAnswer is noted and "C" is never read.
        for (const std::string& piece : separators.split(answer)) {
            if (text::trimView(piece).empty()) {
                continue;
            }
            std::string token = text::toUpper(piece);
            while (!token.empty() && (token.back() == '.' || token.back() == ')')) {
                token.pop_back();
            }
            if (namesChoice(token)) {
                addLabel(std::move(token));
            } else if (!addJoinedLetters(token)) {
                if (!q_.correct.empty()) {
                    note(Repair::TextAfterAnswer);
                }
                break;
            }
        }
        // Two or more distinct labels make the question Multiple.
        q_.qtype = q_.correct.size() > 1 ? QuestionType::Multiple : QuestionType::Single;
        return !q_.correct.empty();
    }

    void note(Repair repair) {
        // Keeps each repair once, in the order first needed, as RepairedQuestion promises.
        if (std::find(repairs_.begin(), repairs_.end(), repair) == repairs_.end()) {
            repairs_.push_back(repair);
        }
    }

    Question q_{QuestionType::Single, ""};
    std::optional<std::string> answer_;
    std::vector<Repair> repairs_;
    // started_ makes the first non-blank line go to start; broken_ marks a block that began with a
    // choice or answer line.
    bool started_ = false;
    bool broken_ = false;
    bool lastWasText_ = false;
};

} // namespace

std::optional<RepairedQuestion> repairBlock(std::string_view block) {
    RepairReader reader;
    // The line offset is not needed; each line is trimmed in handle.
    text::forEachLine(block,
                      [&reader](std::string_view line, std::size_t) { reader.handle(line); });
    return reader.finish();
}

std::string describeRepair(Repair repair) {
    static constexpr std::pair<Repair, std::string_view> kWords[] = {
        {Repair::NoQuestionLine, "first line read as the question"},
        {Repair::NumberWord, "\"Question No\" header read"},
        {Repair::CorrectAnswerLine, "\"Correct Answer:\" read"},
        {Repair::JoinedLetters, "joined answer letters split"},
        {Repair::TextAfterAnswer, "text after the answer letters left out"},
        {Repair::LinesAfterAnswer, "lines after the answer left out"},
        {Repair::EndsAtBlankLine, "question ended at the blank line after it"},
    };
    // A repair missing from the table yields an empty string.
    for (const auto& [r, words] : kWords) {
        if (r == repair) {
            return std::string(words);
        }
    }
    return {};
}

std::string describeRepairs(const std::vector<Repair>& repairs) {
    std::string out;
    for (const Repair r : repairs) {
        // The separator goes only between descriptions, so one repair has no "; ".
        if (!out.empty()) {
            out += "; ";
        }
        out += describeRepair(r);
    }
    return out;
}

} // namespace orvanta
