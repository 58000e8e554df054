/*
 * Makes a file-safe download name from an exam title and turns an exam into the text of a .exam
 * document. Writing runs the exam's fields through a JSON text sink into a string reserved from a
 * size estimate. examFileBytes first embeds pictures known only by path, so the caller's exam
 * changes too. Reading goes through the streaming reader, with a whole-document parse as the other
 * route.
 */
#include "app/model/exam_file.h"

#include "app/model/document_fields.h"
#include "app/model/exam_images.h"
#include "app/model/json_text_sink.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"
#include "app/text/text_util.h"

namespace orvanta {

namespace {

// Windows opens the device, not a file, for these names, whatever follows the
// first dot: a save as "NUL.exam" would write nothing anywhere.
bool namesWindowsDevice(std::string_view base) {
    const std::string lower = text::toLowerAscii(base);
    if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul") {
        return true;
    }
    // COM1 to COM9 and LPT1 to LPT9 only: exactly three letters and one digit from 1 to 9, so
    // "com0" and "com10" are ordinary names.
    return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) &&
           lower[3] >= '1' && lower[3] <= '9';
}

} // namespace

std::string examFileName(std::string_view title) {
    const std::string_view trimmed = text::trimView(title);
    std::string name;
    name.reserve(trimmed.size() + 5);
    std::size_t pos = 0;
    while (pos < trimmed.size()) {
        const auto b = static_cast<unsigned char>(trimmed[pos]);
        const bool safe = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                          (b >= '0' && b <= '9') || b == '_' || b == '.' || b == '-';
        // ASCII bytes map one to one, so "Quiz #1?" becomes "Quiz__1_".
        if (b < 0x80) {
            name.push_back(safe ? static_cast<char>(b) : '_');
            ++pos;
            continue;
        }
        // One underscore for each character, however many bytes it takes.
        std::size_t bad = 0;
        const std::size_t len = text::wellFormedLength(trimmed, pos, bad);
        name.push_back('_');
        // When no well-formed character starts here, the bytes counted in `bad` are skipped as a
        // single underscore.
        pos += len == 0 ? bad : len;
    }
    const auto endsWithExam = [&] {
        return name.size() >= 5 && text::toLowerAscii(name.substr(name.size() - 5)) == ".exam";
    };
    // A ".exam" ending in any case is stripped and added back, so "Test.EXAM" becomes "Test.exam";
    // "a.exam.exam" still ends in ".exam" after the strip and stays "a.exam".
    if (endsWithExam()) {
        name.resize(name.size() - 5);
    }
    if (!endsWithExam()) {
        name += ".exam";
    }
    const std::size_t base = name.find('.');
    // By now the name always holds a dot, so the base is the part before the first one: "nul.exam"
    // becomes "nul_.exam".
    if (namesWindowsDevice(std::string_view(name).substr(0, base))) {
        name.insert(base, 1, '_');
    }
    return name;
}

namespace {

// Room for the whole file: the texts plus a generous allowance for the layout.
std::size_t estimatedFileSize(const Exam& exam) {
    std::size_t size = 4096 + exam.title.size() + exam.description.size();
    for (const Question& q : exam.questions) {
        size += 1024 + q.text.size() + q.explanation.size() + q.imageData.size() +
                q.answerImageData.size() + q.imagePath.size() + q.answerImagePath.size();
        for (const Choice& c : q.choices) {
            size += 128 + c.text.size() + c.imageData.size() + c.imagePath.size();
        }
    }
    return size;
}

} // namespace

std::string examFileBytes(Exam& exam) {
    embedImagesIntoExam(exam);
    return examDocumentText(exam);
}

std::string examDocumentText(const Exam& exam) {
    std::string out;
    out.reserve(estimatedFileSize(exam));
    JsonTextSink sink(out, 0);
    visitExamFields(exam, sink);
    sink.close();
    return out;
}

Exam parseExamDocument(std::string_view text) {
    return readExamDocumentStreaming(text);
}

Exam readExamDocumentWithDom(std::string_view text) {
    return Exam::fromJson(parseJson(text));
}

} // namespace orvanta
