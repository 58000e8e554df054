#pragma once

#include "app/import/repair_reader.h"
#include "app/model/question.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

// A block of a text bank that did not become a question.
struct SkippedBlock {
    std::size_t line = 0;   // 1-based, in the file as the user picked it
    std::string firstWords; // the start of the block, to recognise it by
    std::string reason;     // why it was skipped, in the user's words
    // What the repair reader makes of the block, when it can.
    std::optional<RepairedQuestion> repaired;

    bool operator==(const SkippedBlock&) const = default;
};

// What the import of a text bank read and what it left out.
struct ImportReport {
    std::size_t questionsRead = 0;
    std::vector<SkippedBlock> skipped; // in file order

    std::size_t repairableCount() const;
    // The report once the repaired questions were imported too: they count as
    // read, and only the blocks the repair could not read stay skipped.
    ImportReport afterRepair() const;
    // The repaired questions, in file order.
    std::vector<Question> repairedQuestions() const;

    bool operator==(const ImportReport&) const = default;
};

// "151 questions imported, 3 skipped"; "1 question imported" when nothing was skipped.
std::string reportSummary(const ImportReport& report);

// The start of a text, to recognise a block by: at most a few words on one line.
std::string firstWordsOf(std::string_view text);

} // namespace orvanta
