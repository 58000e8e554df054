#pragma once

#include "app/import/text_bank_reader.h"

#include <string_view>

namespace orvanta {

// Reads a Markdown bank: a question (a heading, numbered or not, or a
// paragraph) followed by task-list options, "- [x]" for a right one and
// "- [ ]" for a wrong one ("*" and "+" lists too). One [x] makes a single
// question, more a multiple one. The first picture "![...](path)" in the
// question becomes its picture, one in an option that option's picture; a
// relative path is taken from `folder`, the bank's own folder, when given. A
// paragraph that starts "Explanation" or "Answer" after the options is the
// explanation. Questions without a ticked option, and lists with no boxes, are
// reported; paragraphs without a list are prose and left out.
TextBankRead readMarkdownBank(std::string_view text, std::string_view folder = {});

} // namespace orvanta
