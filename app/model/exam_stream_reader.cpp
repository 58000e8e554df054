#include "app/model/exam_file.h"
#include "app/model/format_error.h"
#include "app/model/json_scanner.h"
#include "app/text/json_value.h"
#include "app/text/text_util.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

namespace {

// Nesting of the values the reader walks: the document's object is at 1, the
// questions array at 2, a question at 3, its lists at 4 and a choice at 5.
constexpr int kQuestionDepth = 3;
constexpr int kListDepth = 4;
constexpr int kChoiceDepth = 5;

template <std::size_t N>
int indexOf(const std::array<std::string_view, N>& keys, std::string_view key) {
    for (std::size_t i = 0; i < N; ++i) {
        if (keys[i] == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The value of one key that is read as a text: a key given twice keeps its
// last value, as in a parsed object.
struct TextSlot {
    enum class State { Absent, Null, Text, Other };
    State state = State::Absent;
    std::string text;
    Json other;

    void read(JsonScanner& in, int depth) {
        if (in.peek() == '"') {
            state = State::Text;
            text = in.readString();
            return;
        }
        other = in.readValue(depth);
        state = other.is_null() ? State::Null : State::Other;
    }
    bool present() const { return state == State::Text || state == State::Other; }
    // Its text: a text as it is, another value in its text form.
    std::string take() { return state == State::Text ? std::move(text) : json::textOf(&other); }
};

// The text of the first of `slots` present with a non-null value, or the fallback.
template <std::size_t N>
std::string firstText(std::array<TextSlot, N>& slots, std::size_t from, std::size_t count,
                      std::string_view fallback = {}) {
    for (std::size_t i = from; i < from + count; ++i) {
        if (slots[i].present()) {
            return slots[i].take();
        }
    }
    return std::string(fallback);
}

// The text of a list element, as a whole-document read gives it.
std::string elementText(JsonScanner& in) {
    if (in.peek() == '"') {
        return in.readString();
    }
    const Json value = in.readValue(kListDepth);
    return json::textOf(&value);
}

constexpr std::array<std::string_view, 8> kChoiceKeys = {
    "label",      "text",      "image_path",   "imagePath",
    "image_data", "imageData", "image_base64", "imageBase64",
};

Choice readChoice(JsonScanner& in, std::string& key) {
    std::array<TextSlot, kChoiceKeys.size()> slots;
    in.enter(kChoiceDepth);
    if (!in.empty('}')) {
        do {
            const int slot = indexOf(kChoiceKeys, in.readKey(key));
            if (slot < 0) {
                in.skipValue(kChoiceDepth);
            } else {
                slots[static_cast<std::size_t>(slot)].read(in, kChoiceDepth);
            }
        } while (in.next('}'));
    }
    Choice c;
    c.label = firstText(slots, 0, 1);
    c.text = firstText(slots, 1, 1);
    c.imagePath = firstText(slots, 2, 2);
    c.imageData = firstText(slots, 4, 4);
    return c;
}

// A list of a question: absent, null, or the elements of its last occurrence.
// Only the first fault a whole-document read reports is kept.
template <typename T> struct ListSlot {
    std::vector<T> items;
    const char* fault = nullptr;

    // Reads the array at the scanner; `element` reads one element, or returns
    // false when it is not of the kind the list holds (it is skipped then).
    template <typename ReadElement>
    void read(JsonScanner& in, const char* notAList, const char* notOfKind, ReadElement element) {
        items.clear();
        fault = nullptr;
        if (in.peek() != '[') {
            if (!in.readValue(kQuestionDepth).is_null()) {
                fault = notAList;
            }
            return;
        }
        in.enter(kListDepth);
        if (in.empty(']')) {
            return;
        }
        do {
            in.skipSpace();
            if (!element(items)) {
                in.skipValue(kListDepth);
                fault = notOfKind;
            }
        } while (in.next(']'));
    }
};

constexpr std::array<std::string_view, 20> kQuestionKeys = {
    // 0 to 3: one key each
    "text",
    "qtype",
    "qnum",
    "explanation",
    // 4, 6: a key and its alias
    "image_path",
    "imagePath",
    "answer_image_path",
    "answerImagePath",
    // 8 to 15: the question picture
    "image_data",
    "imageData",
    "question_image_data",
    "questionImageData",
    "image_base64",
    "imageBase64",
    "embedded_image",
    "embeddedImage",
    // 16 to 19: the answer picture
    "answer_image_data",
    "answerImageData",
    "answer_image_base64",
    "answerImageBase64",
};

// The keys that are rare and small (drag-and-drop regions and their mapping):
// gathered into an object and read by Question::fromJson.
bool isRegionKey(std::string_view key) {
    return key == "sources" || key == "targets" || key == "mapping";
}

// One question, read as Question::fromJson reads its parsed object. Throws
// FormatError only once the whole question has been walked.
Question readQuestion(JsonScanner& in, std::string& key) {
    std::array<TextSlot, kQuestionKeys.size()> slots;
    ListSlot<Choice> choices;
    ListSlot<std::string> correct;
    ListSlot<std::string> tags;
    std::optional<Json> regions;
    const auto readText = [&in](std::vector<std::string>& items) {
        items.push_back(elementText(in));
        return true;
    };
    in.enter(kQuestionDepth);
    if (!in.empty('}')) {
        do {
            const std::string_view name = in.readKey(key);
            if (const int slot = indexOf(kQuestionKeys, name); slot >= 0) {
                slots[static_cast<std::size_t>(slot)].read(in, kQuestionDepth);
            } else if (name == "choices") {
                choices.read(in, "\"choices\" must be a list", "\"choices\" must hold only objects",
                             [&in, &key](std::vector<Choice>& items) {
                                 if (in.peek() != '{') {
                                     return false;
                                 }
                                 items.push_back(readChoice(in, key));
                                 return true;
                             });
            } else if (name == "correct") {
                correct.read(in, "\"correct\" must be a list", nullptr, readText);
            } else if (name == "tags") {
                tags.read(in, "\"tags\" must be a list", nullptr, readText);
            } else if (isRegionKey(name)) {
                if (!regions) {
                    regions = Json::object();
                }
                (*regions)[std::string(name)] = in.readValue(kQuestionDepth);
            } else {
                in.skipValue(kQuestionDepth);
            }
        } while (in.next('}'));
    }
    for (const char* fault : {choices.fault, correct.fault, tags.fault}) {
        if (fault != nullptr) {
            throw FormatError(fault);
        }
    }
    Question q = regions ? Question::fromJson(std::move(*regions)) : Question();
    q.text = firstText(slots, 0, 1);
    q.setTypeText(firstText(slots, 1, 1, "single"));
    // A whole number, or text holding one; anything else leaves the number absent.
    q.qnum = text::parseWholeNumber(firstText(slots, 2, 1));
    q.choices = std::move(choices.items);
    q.correct = std::move(correct.items);
    for (std::string& label : q.correct) {
        label = text::toUpper(label);
    }
    q.explanation = firstText(slots, 3, 1);
    q.tags = std::move(tags.items);
    q.imagePath = firstText(slots, 4, 2);
    q.answerImagePath = firstText(slots, 6, 2);
    q.imageData = firstText(slots, 8, 8);
    q.answerImageData = firstText(slots, 16, 4);
    shareQuestionPicture(q);
    return q;
}

// The exam's own keys besides "questions": few and small, so they are gathered
// into one object and read by Exam::fromJson, which gives them their aliases,
// defaults and errors.
constexpr std::array<std::string_view, 16> kSettingKeys = {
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

// The questions array, one question at a time. The error is the one a
// whole-document read gives, found without stopping, so that a JSON error
// further on is still the one reported.
class QuestionsRead {
public:
    void read(JsonScanner& in, std::string& key) {
        // A later "questions" replaces an earlier one, as in a parsed object.
        *this = QuestionsRead();
        if (in.peek() != '[') {
            if (!in.readValue(1).is_null()) {
                error_ = "\"questions\" must be a list";
            }
            return;
        }
        in.enter(2);
        if (in.empty(']')) {
            return;
        }
        std::size_t index = 0;
        do {
            in.skipSpace();
            ++index;
            if (in.peek() != '{') {
                notAllObjects_ = true;
                in.skipValue(2);
            } else if (notAllObjects_ || questionError_) {
                in.skipValue(2);
            } else {
                try {
                    questions_.push_back(readQuestion(in, key));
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

    QuestionList take() { return std::move(questions_); }

private:
    QuestionList questions_;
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
    std::string key;
    in.enter(1);
    if (!in.empty('}')) {
        do {
            const std::string_view name = in.readKey(key);
            if (name == "questions") {
                questions.read(in, key);
            } else if (indexOf(kSettingKeys, name) >= 0) {
                settings[std::string(name)] = in.readValue(1);
            } else {
                in.skipValue(1);
            }
        } while (in.next('}'));
    }
    expectEnd(in);
    Exam exam = Exam::fromJson(std::move(settings));
    questions.throwError();
    exam.questions = questions.take();
    return exam;
}

} // namespace orvanta
