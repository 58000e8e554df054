#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// What the statistics need from one detail line of a result record: the
// attempt position, the question type, the outcome and the labels.
struct AnswerLine {
    std::optional<std::int64_t> number; // the "number" key: 1-based attempt position
    std::string type;
    bool correct = false;
    std::vector<std::string> selected;      // normalised: trimmed, upper-cased
    std::vector<std::string> correctLabels; // normalised
    // Read only with the details (once per question, not for every line).
    std::vector<std::string> choiceLabels; // normalised, in stored order
    std::string question;

    bool operator==(const AnswerLine&) const = default;
};

// Reads one detail line into `out`, whose lists keep their room from line to
// line; false when the line is no JSON object. The common shape (as the attempt
// writes it) is read by a scanner that copies only what is kept; anything else
// goes through the full JSON reader with the lenient rules of the record
// readers (a number may be text, the status is compared case-blind).
bool readAnswerLine(std::string_view line, bool withDetails, AnswerLine& out);
std::optional<AnswerLine> readAnswerLine(std::string_view line, bool withDetails);

// The same through the full JSON reader only; the scanner must agree with it.
std::optional<AnswerLine> readAnswerLineSlowly(std::string_view line, bool withDetails);

// A label as the details compare it: trimmed and upper-cased.
std::string normalisedLabel(std::string_view label);

} // namespace orvanta
