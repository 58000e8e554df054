#pragma once

#include "app/model/question.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// A layout the written reader does not take, read anyway.
enum class Repair {
    NoQuestionLine,    // the first line is the question (Aiken files)
    NumberWord,        // "Question No 12" header
    CorrectAnswerLine, // "Correct Answer:" instead of "Answer:"
    JoinedLetters,     // "Answer: AE" for A and E
    TextAfterAnswer,   // labels followed by other text on the answer line
    LinesAfterAnswer,  // lines after the answer line left out
    EndsAtBlankLine,   // the question ends at a blank line; later lines read apart
};

struct RepairedQuestion {
    Question question;
    std::vector<Repair> repairs; // in the order they were needed, each once

    bool operator==(const RepairedQuestion&) const = default;
};

// Reads a block of a question bank that the written reader dropped, with the
// layouts above. Nothing unless the block makes a question that passes
// validation and at least one repair was needed for it.
std::optional<RepairedQuestion> repairBlock(std::string_view block);

// What a repair did, in words for the user.
std::string describeRepair(Repair repair);
// All repairs of one question, joined with "; ".
std::string describeRepairs(const std::vector<Repair>& repairs);

} // namespace orvanta
