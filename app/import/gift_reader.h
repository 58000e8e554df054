#pragma once

#include "app/import/text_bank_reader.h"

#include <string_view>

namespace orvanta {

// Reads a GIFT bank (Moodle's text format): multiple choice ("=" right, "~"
// wrong, "~%50%" partial marks make a question multiple), true/false, titles,
// comments, escapes, "#" feedback as the explanation and "$CATEGORY:" as a
// tag. A multiple-choice block inside a sentence reads as a question with a
// gap ("_____") where the block stood. Short answer, matching, numerical and
// essay questions, and blocks with unbalanced braces, are reported.
TextBankRead readGift(std::string_view text);

} // namespace orvanta
