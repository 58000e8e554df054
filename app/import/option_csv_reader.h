#pragma once

#include "app/import/text_bank_reader.h"

#include <string_view>

namespace orvanta {

// True when the first record of `text` is an option-column header: a question
// column, two or more option columns (A, B, C, ... or "Option A", "Choice 1"),
// and an answer column, in any order and case, and neither "choices" nor
// "qtype" (those are the columns of the program's own CSV layout, which keeps
// its reader).
bool isOptionCsvHeader(std::string_view text);

// Reads a CSV bank with one column per option and the right options as letters
// ("B", "A,C", "AC"), with RFC 4180 quoting: quoted commas, doubled quotes and
// line breaks inside quotes. Semicolon- and tab-separated files are read too.
// Rows that make no question are reported; a quoted field that never closes
// ends the reading there, and the rows before it are kept.
TextBankRead readOptionCsv(std::string_view text);

} // namespace orvanta
