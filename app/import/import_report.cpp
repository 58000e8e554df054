/*
 * Counts and summarises what the import of a text bank read and skipped, and shortens a block's
 * text into a label the user can recognise it by. Every ImportReport method walks `skipped` in
 * file order and treats a block as repairable exactly when it carries a repaired question.
 * firstWordsOf keeps whole words up to eight, then caps the result at 60 bytes on a UTF-8
 * character boundary.
 */
#include "app/import/import_report.h"

#include "app/text/text_util.h"

namespace orvanta {

namespace {

constexpr std::size_t kFirstWords = 8;
constexpr std::size_t kFirstWordsBytes = 60;

// The singular is chosen only for exactly 1, so 0 gives "0 questions".
std::string counted(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The last character boundary at or before `n`.
std::size_t boundaryBefore(std::string_view s, std::size_t n) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so stepping back over them lands on a
    // lead byte. For example, "é" at bytes 59–60 with n = 60 steps back to 59. An n at or past the
    // end is already a boundary.
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n;
}

} // namespace

std::size_t ImportReport::repairableCount() const {
    std::size_t n = 0;
    for (const SkippedBlock& block : skipped) {
        n += block.repaired ? 1 : 0;
    }
    return n;
}

ImportReport ImportReport::afterRepair() const {
    ImportReport after;
    // With 10 read and 3 skipped, 2 of them repaired, the result has 12 read and 1 skipped.
    after.questionsRead = questionsRead + repairableCount();
    for (const SkippedBlock& block : skipped) {
        if (!block.repaired) {
            after.skipped.push_back(block);
        }
    }
    return after;
}

std::vector<Question> ImportReport::repairedQuestions() const {
    std::vector<Question> questions;
    for (const SkippedBlock& block : skipped) {
        if (block.repaired) {
            questions.push_back(block.repaired->question);
        }
    }
    return questions;
}

std::string reportSummary(const ImportReport& report) {
    std::string summary = counted(report.questionsRead, "question", "questions") + " imported";
    if (!report.skipped.empty()) {
        summary += ", " + std::to_string(report.skipped.size()) + " skipped";
    }
    return summary;
}

std::string firstWordsOf(std::string_view text) {
    std::string out;
    std::size_t words = 0;
    std::string_view rest = text::trimView(text);
    bool cut = false;
    while (!rest.empty()) {
        // The check sits at the top of the loop, so `cut` is set only when a ninth word exists.
        // Exactly eight words get no ellipsis.
        if (words == kFirstWords) {
            cut = true;
            break;
        }
        std::size_t end = 0;
        // The scan steps over whole decoded characters, so a word never ends inside a multibyte
        // one.
        while (end < rest.size()) {
            std::size_t length = 0;
            if (text::isWhiteSpace(text::decodeAt(rest, end, length))) {
                break;
            }
            end += length;
        }
        if (!out.empty()) {
            out += ' ';
        }
        out.append(rest.substr(0, end));
        ++words;
        rest = text::trimLeftView(rest.substr(end));
    }
    // Eight long words totalling 75 bytes are cut back to at most 60. The added ellipsis is three
    // bytes, so the result can reach 63.
    if (out.size() > kFirstWordsBytes) {
        out.resize(boundaryBefore(out, kFirstWordsBytes));
        cut = true;
    }
    if (cut) {
        // The trim drops a space left behind when the cut falls between two words.
        out = text::trim(out) + "\u2026";
    }
    return out;
}

} // namespace orvanta
