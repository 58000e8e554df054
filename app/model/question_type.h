#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace orvanta {

// The kinds of question the program can show and score. A file may name a kind
// this program does not know; such a question is Other and keeps its text.
enum class QuestionType { Single, Multiple, TrueFalse, DragDrop, Other };

namespace detail {

inline constexpr std::array<std::pair<QuestionType, std::string_view>, 4> kQuestionTypeTexts{{
    {QuestionType::Single, "single"},
    {QuestionType::Multiple, "multiple"},
    {QuestionType::TrueFalse, "truefalse"},
    {QuestionType::DragDrop, "dragdrop"},
}};

} // namespace detail

// The text must match exactly: "Single" or " single" is not Single but Other.
constexpr QuestionType questionTypeFromText(std::string_view text) {
    for (const auto& [type, name] : detail::kQuestionTypeTexts) {
        if (name == text) {
            return type;
        }
    }
    return QuestionType::Other;
}

// The text a known type is written as; empty for Other, whose text lives with
// its question.
constexpr std::string_view questionTypeText(QuestionType type) {
    for (const auto& [known, name] : detail::kQuestionTypeTexts) {
        if (known == type) {
            return name;
        }
    }
    return {};
}

} // namespace orvanta
