// The Moodle XML reader on any bytes: no crash, no hang, every question it hands
// back (or offers repaired) is usable, and what it read survives the writer and
// the reader again.
#include "app/import/moodle_xml_reader.h"
#include "app/import/moodle_xml_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool usable(const orvanta::Question& q) {
    if (q.qtype == orvanta::QuestionType::DragDrop) {
        return !q.text.empty() && !q.sources.empty() && !q.targets.empty() && !q.mapping.empty();
    }
    return !q.validate().has_value();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const orvanta::TextBankRead read = orvanta::readMoodleXml(input);
    orvanta::Exam exam;
    for (const orvanta::Question& q : read.questions) {
        if (!usable(q)) {
            std::abort();
        }
        exam.questions.push_back(q);
    }
    for (const orvanta::SkippedBlock& block : read.report.skipped) {
        if (block.line == 0 || (block.repaired && !usable(block.repaired->question))) {
            std::abort();
        }
    }
    if (orvanta::readMoodleXml(orvanta::writeMoodleXml(exam)).questions.size() !=
        read.questions.size()) {
        std::abort();
    }
    return 0;
}
