#pragma once

#include "app/import/import_report.h"
#include "app/model/question.h"

#include <string_view>
#include <vector>

namespace orvanta {

struct TextBankRead {
    std::vector<Question> questions; // exactly what Importer::parse gives for a text bank
    ImportReport report;
};

// The text route of the import with its report: the auto-formatter, the
// plain-text reader, and for every block that did not become a question its
// file line, first words, reason and what the repair reader makes of it.
// `fileText` is the file's text as decoded; line numbers refer to it.
TextBankRead readTextBank(std::string_view fileText);

} // namespace orvanta
