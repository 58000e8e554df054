#pragma once

#include "app/import/import_report.h"
#include "app/model/question.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace orvanta {

// What the GIFT, Markdown and option-column readers share.

// The label of the choice at `index`: "A" to "Z", then "AA", "AB", ...
std::string choiceLabelAt(std::size_t index);

// Adds a block that did not become a question to `report`.
void reportSkipped(ImportReport& report, std::size_t line, std::string_view words,
                   std::string reason);

// Keeps a valid question; the report names an invalid one, with the first
// thing wrong. Gives whether it was kept.
bool keepQuestion(std::vector<Question>& questions, ImportReport& report, Question&& q,
                  std::size_t line);

// Counts line breaks ("\n", "\r\n" and "\r" each once) on the way forward, so
// that a reader that moves through its text in order numbers its lines in
// linear time.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}
    // The 1-based line of the byte at `pos`; `pos` never goes backwards.
    std::size_t lineAt(std::size_t pos);

private:
    std::string_view text_;
    std::size_t counted_ = 0;
    std::size_t line_ = 1;
};

} // namespace orvanta
