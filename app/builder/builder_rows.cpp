/*
 * Helpers the Builder list uses to show and find questions: the badge number and detail line
 * painted for each row, the question that Add starts from, and a case-insensitive substring search
 * over the whole list. The search can run on a worker thread and stop early through a cancel flag.
 * The query upper-cases the typed text once, so every question compared afterwards costs only the
 * comparison.
 */
#include "app/builder/builder_rows.h"

#include "app/text/text_util.h"

#include <algorithm>

namespace orvanta {

namespace {

// Only a to z change; every other byte, including those of multi-byte UTF-8, is returned as it is.
char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

Question newBuilderQuestion() {
    Question question(QuestionType::Single, "");
    question.choices = {Choice{"A", "", "", ""}, Choice{"B", "", "", ""}};
    question.correct = {"A"};
    return question;
}

// A question without a number at index 4 shows 5; one numbered 12 shows 12 wherever it stands.
std::int64_t builderBadgeNumber(const Question& question, std::size_t index) {
    return question.qnum.value_or(static_cast<std::int64_t>(index) + 1);
}

std::string builderRowDetail(const Question& question) {
    std::string detail = text::toUpper(question.typeText());
    detail += " • ";
    if (question.qtype == QuestionType::DragDrop) {
        detail += std::to_string(question.sources.size());
        detail += " sources - ";
        detail += std::to_string(question.targets.size());
        detail += " targets - ";
        detail += std::to_string(question.mapping.size());
        detail += " mapped";
        return detail;
    }
    detail += std::to_string(question.choices.size());
    detail += " choices • Correct: ";
    for (std::size_t i = 0; i < question.correct.size(); ++i) {
        if (i > 0) {
            detail += ", ";
        }
        detail += question.correct[i];
    }
    return detail;
}

BuilderRowQuery::BuilderRowQuery(std::string_view typed)
    : needle_(text::toUpper(text::trimView(typed))) {
    // Decides in holds whether a byte-wise comparison is enough, or the haystack must be
    // upper-cased as text.
    ascii_ = std::all_of(needle_.begin(), needle_.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An ASCII needle only ever matches ASCII bytes, so those texts are searched
// in place without upper-casing them first: the common case stays cheap on a
// list of a hundred thousand questions.
bool BuilderRowQuery::holds(std::string_view haystack) const {
    if (ascii_) {
        return std::search(haystack.begin(), haystack.end(), needle_.begin(), needle_.end(),
                           [](char a, char b) { return upperAscii(a) == b; }) != haystack.end();
    }
    return text::toUpper(haystack).find(needle_) != std::string::npos;
}

bool BuilderRowQuery::matches(const Question& question) const {
    if (empty()) {
        return true;
    }
    return holds(question.text) || holds(question.typeText()) ||
           std::any_of(question.tags.begin(), question.tags.end(),
                       [this](const std::string& tag) { return holds(tag); });
}

std::vector<std::size_t> matchingQuestions(const QuestionList& questions,
                                           const BuilderRowQuery& query,
                                           const std::atomic<bool>* cancelled) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        // The flag is read once every 1024 questions to keep the loop cheap. A cancelled search
        // returns an empty list, never a partial one.
        if ((i & 1023) == 0 && cancelled != nullptr && cancelled->load()) {
            return {};
        }
        if (query.matches(questions[i])) {
            found.push_back(i);
        }
    }
    return found;
}

// A linear scan. If a question numbered 3 sits at place 0 and an unnumbered one at place 2 (badge
// 3), place 0 is returned.
std::optional<std::size_t> questionNumbered(const QuestionList& questions, std::int64_t number) {
    for (std::size_t i = 0; i < questions.size(); ++i) {
        if (builderBadgeNumber(questions[i], i) == number) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace orvanta
