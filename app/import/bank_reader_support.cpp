/*
 * Helpers shared by the bank readers: choice labels counted in bijective base 26, entries for
 * blocks that did not become questions, a gate that keeps a question only when every check passes,
 * and a line counter that only moves forward.
 */
#include "app/import/bank_reader_support.h"

#include "app/text/text_util.h"

#include <cstring>

namespace orvanta {

// Bijective base 26: each round takes one off before the remainder, so there is no zero digit.
// Index 25 gives n = 26, then 25, the single letter "Z"; index 26 gives n = 27, then 26 gives "A"
// with n = 1, then 0 gives "A", so "AA".
std::string choiceLabelAt(std::size_t index) {
    std::string label;
    std::size_t n = index + 1;
    while (n > 0) {
        --n;
        label.insert(label.begin(), static_cast<char>('A' + n % 26));
        n /= 26;
    }
    return label;
}

void reportSkipped(ImportReport& report, std::size_t line, std::string_view words,
                   std::string reason) {
    report.skipped.push_back(SkippedBlock{line, firstWordsOf(words), std::move(reason), {}});
}

// The checks run in order and the first one that fails is the reported reason; only a kept
// question counts toward questionsRead.
bool keepQuestion(std::vector<Question>& questions, ImportReport& report, Question&& q,
                  std::size_t line) {
    if (text::trimView(q.text).empty()) {
        reportSkipped(report, line, "", "no question text");
        return false;
    }
    if (q.qtype != QuestionType::TrueFalse && q.choices.empty()) {
        reportSkipped(report, line, q.text, "no options");
        return false;
    }
    if (q.correct.empty()) {
        reportSkipped(report, line, q.text, "no option is marked right");
        return false;
    }
    if (const auto problem = q.validate()) {
        reportSkipped(report, line, q.text, *problem);
        return false;
    }
    questions.push_back(std::move(q));
    ++report.questionsRead;
    return true;
}

std::size_t LineCounter::lineAt(std::size_t pos) {
    pos = std::min(pos, text_.size());
    while (counted_ < pos) {
        const void* hit = std::memchr(text_.data() + counted_, '\n', pos - counted_);
        const void* cr = std::memchr(text_.data() + counted_, '\r',
                                     (hit ? static_cast<const char*>(hit) : text_.data() + pos) -
                                         (text_.data() + counted_));
        const char* at = static_cast<const char*>(cr ? cr : hit);
        if (at == nullptr) {
            counted_ = pos;
            break;
        }
        std::size_t next = static_cast<std::size_t>(at - text_.data()) + 1;
        if (*at == '\r' && next < text_.size() && text_[next] == '\n') {
            ++next;
        }
        ++line_;
        counted_ = next;
    }
    return line_;
}

} // namespace orvanta
