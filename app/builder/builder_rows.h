#pragma once

#include "app/model/question.h"
#include "app/model/question_list.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// What "Add Question" hands the editor: a single-answer question with the empty
// choices A and B, A correct, and no number.
Question newBuilderQuestion();

// The number in a row's badge: the question's own number, else its position
// counted from 1.
std::int64_t builderBadgeNumber(const Question& question, std::size_t index);

// The line under a row's title, e.g. "SINGLE • 4 choices • Correct: B"; a
// drag-and-drop question counts its regions instead:
// "DRAGDROP • 3 sources - 3 targets - 3 mapped".
std::string builderRowDetail(const Question& question);

// The Builder's search as typed: a question matches when its text, one of its
// tags or its type holds the typed text, trimmed, in any letter case.
class BuilderRowQuery {
public:
    explicit BuilderRowQuery(std::string_view typed);

    // Nothing typed but blanks: every question is listed.
    bool empty() const { return needle_.empty(); }
    bool matches(const Question& question) const;

private:
    bool holds(std::string_view haystack) const;

    std::string needle_; // upper case
    bool ascii_ = true;
};

// The places of the questions that match, in list order. Nothing once
// `cancelled` is set: a newer search has made this one pointless.
std::vector<std::size_t> matchingQuestions(const QuestionList& questions,
                                           const BuilderRowQuery& query,
                                           const std::atomic<bool>* cancelled = nullptr);

// The place of the first question whose badge shows `number`.
std::optional<std::size_t> questionNumbered(const QuestionList& questions, std::int64_t number);

} // namespace orvanta
