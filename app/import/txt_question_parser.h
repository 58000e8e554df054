#pragma once

#include "app/model/question.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// Reads a question bank laid out one item per line ("Q:"/"Question" lines,
// lettered choices, "Answer:", "Explanation:") and returns the questions that
// pass validation, ordered by number; unnumbered ones go last. Never fails:
// lines it cannot place are dropped.
std::vector<Question> parseTxtQuestions(std::string_view text);

// One stretch of a parsed bank: a question line and the lines up to the next
// one, or the lines before the first question line. Offsets index the text.
struct TxtBlock {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool startsWithQuestionLine = false;
    bool accepted = false;
    bool hasAnswerLine = false;
    // What the lines made of the question; kept only for a block that was
    // dropped. Held apart, as a bank has many blocks and few are dropped.
    std::unique_ptr<Question> question;
};

struct TxtParse {
    std::vector<Question> questions; // as parseTxtQuestions returns them
    std::vector<TxtBlock> blocks;    // every block in text order; none for blank text
};

// The same reading, with an account of every block. `text` must be valid UTF-8.
TxtParse parseTxtBlocks(std::string_view text);

// The line rules of the reader, for those who read the same layout differently.
bool isTxtQuestionLine(std::string_view line);
bool isTxtAnswerLine(std::string_view line);
// The choice a choice line names, or nothing for any other line.
std::optional<Choice> txtChoiceLine(std::string_view line);
// The explanation of an explanation line, or nothing for any other line.
std::optional<std::string> txtExplanationLine(std::string_view line);

} // namespace orvanta
