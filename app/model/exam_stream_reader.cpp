#include "app/model/exam_file.h"
#include "app/model/format_error.h"
#include "app/model/json_scanner.h"
#include "app/text/json_reader.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

namespace {

// The exam's own keys besides "questions": few and small, so they are gathered
// into one object and read by Exam::fromJson, which gives them their aliases,
// defaults and errors.
bool isSettingKey(std::string_view key) {
    static constexpr std::array<std::string_view, 16> keys = {
        "title",
        "description",
        "time_limit_minutes",
        "timeLimitMinutes",
        "shuffle_questions",
        "shuffleQuestions",
        "shuffle_choices",
        "shuffleChoices",
        "passing_score_percent",
        "passingScorePercent",
        "question_range",
        "questionRange",
        "random_questions",
        "randomQuestions",
        "exam_mode",
        "examMode",
    };
    for (std::string_view k : keys) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

// The questions array, one question at a time: only one question's value exists
// at once. The error is the one a whole-document read gives, found without
// stopping, so that a JSON error further on is still the one reported.
class QuestionsRead {
public:
    void read(JsonScanner& in) {
        // A later "questions" replaces an earlier one, as in a parsed object.
        *this = QuestionsRead();
        if (in.peek() == 'n') {
            if (!in.readValue(1).is_null()) {
                error_ = "\"questions\" must be a list";
            }
            return;
        }
        if (in.peek() != '[') {
            in.skipValue(1);
            error_ = "\"questions\" must be a list";
            return;
        }
        in.enter(2);
        if (in.empty(']')) {
            return;
        }
        std::size_t index = 0;
        do {
            in.skipSpace();
            const bool object = in.peek() == '{';
            const std::string_view text = in.valueText(2);
            ++index;
            if (!object) {
                notAllObjects_ = true;
            } else if (!notAllObjects_ && !questionError_) {
                try {
                    questions_.push_back(Question::fromJson(parseJson(text)));
                } catch (const FormatError& e) {
                    questionError_ = "question " + std::to_string(index) + ": " + e.what();
                    questions_.clear();
                }
            }
        } while (in.next(']'));
    }

    // Every element is checked to be an object before any question is read.
    void throwError() const {
        if (error_) {
            throw FormatError(*error_);
        }
        if (notAllObjects_) {
            throw FormatError("\"questions\" must hold only objects");
        }
        if (questionError_) {
            throw FormatError(*questionError_);
        }
    }

    std::vector<Question> take() { return std::move(questions_); }

private:
    std::vector<Question> questions_;
    std::optional<std::string> error_;
    bool notAllObjects_ = false;
    std::optional<std::string> questionError_;
};

void expectEnd(JsonScanner& in) {
    in.skipSpace();
    if (!in.atEnd()) {
        in.fail("unexpected text after the JSON value");
    }
}

} // namespace

Exam readExamDocumentStreaming(std::string_view text) {
    JsonScanner in(text);
    in.skipSpace();
    if (in.peek() != '{') {
        in.skipValue(0);
        expectEnd(in);
        throw FormatError("the document must be a JSON object");
    }
    Json settings = Json::object();
    QuestionsRead questions;
    in.enter(1);
    if (!in.empty('}')) {
        do {
            const std::string key = in.readKey();
            if (key == "questions") {
                questions.read(in);
            } else if (isSettingKey(key)) {
                settings[key] = in.readValue(1);
            } else {
                in.skipValue(1);
            }
        } while (in.next('}'));
    }
    expectEnd(in);
    Exam exam = Exam::fromJson(std::move(settings));
    questions.throwError();
    exam.questions = QuestionList(questions.take());
    return exam;
}

} // namespace orvanta
