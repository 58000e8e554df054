#pragma once

#include "app/import/text_bank_reader.h"

#include <string_view>

namespace orvanta {

// Reads a Moodle XML question bank: multiple choice, true/false and drag and drop
// onto an image, with their embedded pictures, feedback and tags. Every other
// question type, every question that cannot be used as it stands, and a file
// that is not well-formed XML from some point on get a line in the report with
// the line they start on; the questions before such a point are still read.
// A question that needs a change to be used (an answer count that contradicts
// its <single>, a picture that is no picture) is offered in the report as a
// repaired question rather than imported unasked.
// Never throws; no entity is expanded beyond XML's own and numeric ones.
TextBankRead readMoodleXml(std::string_view bytes);

} // namespace orvanta
