#pragma once

#include "app/model/exam.h"

#include <string>

namespace orvanta {

// The exam as a Moodle XML question bank, in a category named after its title:
// single and multiple answer questions as multichoice, true/false as truefalse,
// drag and drop as ddimageortext, with every picture embedded. Questions of a type
// this program does not know are left out. Each drag item and drop zone also
// carries its region's label and rectangle, which Moodle ignores and our reader
// takes back, so an exam comes back from the file as it went in. Picture files
// named by path are read (only bytes that are a picture count).
std::string writeMoodleXml(const Exam& exam);

} // namespace orvanta
