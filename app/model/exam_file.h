#pragma once

#include "app/model/exam.h"

#include <string>
#include <string_view>

namespace orvanta {

// The download name of an exam: the title made file-safe, ending in ".exam". A
// name that Windows reads as a device (CON, NUL, COM1, ... before the first dot)
// gets an underscore after the device name.
std::string examFileName(std::string_view title);

// The bytes of a .exam file: pictures known by path are embedded into `exam`
// first (in memory too), then the document as two-space JSON, UTF-8 without BOM.
std::string examFileBytes(Exam& exam);

// The exam as a two-space JSON document. A picture known only by its path is read
// into the text, but the exam itself is left as it is.
std::string examDocumentText(const Exam& exam);

// Reads a JSON exam document. Throws JsonParseError or FormatError.
Exam parseExamDocument(std::string_view text);

// The two ways of reading it, which give the same exam or the same error: one
// question at a time, and through a JSON value of the whole document.
Exam readExamDocumentStreaming(std::string_view text);
Exam readExamDocumentWithDom(std::string_view text);

} // namespace orvanta
