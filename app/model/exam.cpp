/*
 * Reads an Exam from a JSON object and writes one through the shared field list. Each setting is
 * read under its snake_case or camelCase key, with a default when absent. Questions are moved out
 * of the array one at a time.
 */
#include "app/model/exam.h"

#include "app/model/document_fields.h"
#include "app/model/document_reader.h"
#include "app/model/json_value_sink.h"

namespace orvanta {

// Copies once so the moving overload can move long texts, such as embedded pictures, out of its
// own value.
Exam Exam::fromJson(const Json& json) { return fromJson(Json(json)); }

Exam Exam::fromJson(Json&& json) {
    if (!json.is_object()) {
        throw FormatError("the document must be a JSON object");
    }
    Exam exam;
    exam.title = detail::takeText(json, {"title"}, "Untitled Exam");
    exam.description = detail::takeText(json, {"description"});
    exam.timeLimitMinutes = json::wholeNumberFrom(json, {"time_limit_minutes", "timeLimitMinutes"}, 0);
    exam.shuffleQuestions = detail::takeBool(json, {"shuffle_questions", "shuffleQuestions"});
    exam.shuffleChoices = detail::takeBool(json, {"shuffle_choices", "shuffleChoices"});
    exam.passingScorePercent =
        json::wholeNumberFrom(json, {"passing_score_percent", "passingScorePercent"}, 70);
    exam.questionRange = detail::takeText(json, {"question_range", "questionRange"});
    exam.randomQuestions = detail::takeBool(json, {"random_questions", "randomQuestions"});
    exam.examMode = detail::takeBool(json, {"exam_mode", "examMode"});
    if (Json::array_t* questions = detail::takeArray(json, "questions")) {
        // Every element is checked before any is read, so a stray non-object fails before any
        // question is built.
        detail::requireObjects(*questions, "questions");
        exam.questions.reserve(questions->size());
        for (std::size_t i = 0; i < questions->size(); ++i) {
            try {
                exam.questions.push_back(Question::fromJson(std::move((*questions)[i])));
            } catch (const FormatError& e) {
                // The position is one-based: a fault in the element at index 2 reads "question 3:
                // ...".
                throw FormatError("question " + std::to_string(i + 1) + ": " + e.what());
            }
        }
    }
    return exam;
}

Json Exam::toJson() const {
    JsonValueSink sink;
    visitExamFields(*this, sink);
    return std::move(sink.object);
}

} // namespace orvanta
