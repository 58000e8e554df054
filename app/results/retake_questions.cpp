/*
 * Works out which questions of a stored attempt should be practised again. wantedOf reads the
 * record's detail lines and its flagged list into one map keyed by 1-based attempt position; each
 * entry holds that question's text when a detail line gave one. retakeCount only counts that map,
 * so it needs no exam. retakeQuestions turns each position into an index into the current exam. It
 * first tries the question number the record kept, and only accepts it when the text still
 * matches. Otherwise it takes the first unused question with the same text.
 */
#include "app/results/retake_questions.h"

#include "app/model/detail_entry.h"
#include "app/text/json_value.h"
#include "app/text/text_util.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace orvanta {

namespace {

struct Wanted {
    // Attempt positions (1-based) to practise, with the question's text when the
    // details have it.
    std::map<std::int64_t, std::optional<std::string>> positions;
};

Wanted wantedOf(const ResultRecord& record) {
    Wanted wanted;
    std::map<std::int64_t, std::string> texts;
    for (const DetailLine& line : readDetailLines(record.details)) {
        if (!line.object || !line.object->is_object()) {
            continue;
        }
        const Json& entry = *line.object;
        const auto number = text::parseWholeNumber(json::textOf(entry, {"number"}));
        if (!number || *number < 1) {
            continue;
        }
        // The text is stored for every numbered line, correct or not, so a correct question that
        // was flagged still gets its text below.
        texts[*number] = json::textOf(entry, {"question"});
        if (text::toLowerAscii(json::textOf(entry, {"status"})) != "correct") {
            // operator[] adds the position with no text yet; the map's unique keys mean a question
            // both wrong and flagged is practised once.
            wanted.positions[*number];
        }
    }
    for (const std::int64_t position : record.flagged) {
        if (position >= 1) {
            wanted.positions[position];
        }
    }
    for (auto& [position, text] : wanted.positions) {
        if (const auto found = texts.find(position); found != texts.end()) {
            text = found->second;
        }
    }
    return wanted;
}

} // namespace

std::size_t retakeCount(const ResultRecord& record) {
    return wantedOf(record).positions.size();
}

std::vector<std::size_t> retakeQuestions(const ResultRecord& record, const Exam& exam) {
    const std::size_t count = exam.questions.size();
    std::vector<std::size_t> result;
    std::vector<bool> taken(count, false);
    for (const auto& [position, questionText] : wantedOf(record).positions) {
        std::optional<std::size_t> index;
        // wantedOf only keeps positions of 1 or more, so position - 1 cannot wrap around.
        const auto kept = static_cast<std::size_t>(position - 1);
        if (kept < record.questionNumbers.size()) {
            const std::int64_t number = record.questionNumbers[kept];
            if (number >= 1 && static_cast<std::uint64_t>(number) <= count) {
                const auto at = static_cast<std::size_t>(number - 1);
                // taken stops two positions from landing on the same exam question; a position
                // without text accepts the kept number unchecked.
                if (!taken[at] && (!questionText || exam.questions[at].text == *questionText)) {
                    index = at;
                }
            }
        }
        // A position with no text and no usable kept number is dropped, since the scan needs a
        // text to compare.
        if (!index && questionText) {
            for (std::size_t i = 0; i < count; ++i) {
                if (!taken[i] && exam.questions[i].text == *questionText) {
                    index = i;
                    break;
                }
            }
        }
        if (index) {
            taken[*index] = true;
            result.push_back(*index);
        }
    }
    return result;
}

} // namespace orvanta
