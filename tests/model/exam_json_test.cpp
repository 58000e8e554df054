/*
 * Tests reading and writing exams and questions as JSON, validating questions, and renumbering
 * them. Numbers and texts are read forgivingly: strings are parsed, scalars become text, and a
 * snake_case key is tried before its camelCase alias, so the first key that is present and not
 * null wins. Booleans and containers must be of the right JSON kind, or the whole read throws
 * FormatError. Writing puts keys in a fixed order, embeds picture files into empty picture data
 * without changing the question, and reads back equal. validate returns the first problem found as
 * text, in a fixed order of checks.
 */
#include "app/model/exam.h"
#include "app/model/format_error.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

using test_support::TempFolder;

using test_support::kPngBase64;
// A reference to the shared PNG test bytes under a local name.
const std::string& kPngBytes = test_support::kPng;

// Parses the text and builds an Exam from it. A value of the wrong kind throws FormatError out of
// this call.
Exam readExam(const std::string& text) {
    return Exam::fromJson(parseJson(text));
}

Question readQuestion(const std::string& text) {
    return Question::fromJson(parseJson(text));
}

// Lists the keys in iteration order. The tests use it to check that key order is kept on read and
// fixed on write.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// Defaults include a title of "Untitled Exam" and a passing score of 70. Reading "{}" must also
// equal a default-constructed Exam.
TEST(ExamJson, EmptyObjectGivesTheDefaults) {
    const Exam exam = readExam("{}");
    EXPECT_EQ(exam.title, "Untitled Exam");
    EXPECT_EQ(exam.description, "");
    EXPECT_EQ(exam.timeLimitMinutes, 0);
    EXPECT_FALSE(exam.shuffleQuestions);
    EXPECT_FALSE(exam.shuffleChoices);
    EXPECT_EQ(exam.passingScorePercent, 70);
    EXPECT_EQ(exam.questionRange, "");
    EXPECT_FALSE(exam.randomQuestions);
    EXPECT_THAT(exam.questions, IsEmpty());
    EXPECT_EQ(exam, Exam{});
}

// Pairs a JSON text with checks that run on the Exam read from it.
struct ExamCase {
    std::string json;
    std::function<void(const Exam&)> check;
};

// Whole numbers are taken from integers or from numeric strings with surrounding blanks. A
// fraction or a non-numeric string falls back to the default, and 150 is kept unchecked. A null
// key falls through to its alias, but false or an empty string stops the search. Strings take
// numbers and booleans as text, e.g. 2024 becomes "2024".
TEST(ExamJson, ReadsSettingsForgivingly) {
    const std::vector<ExamCase> cases = {
        {R"({"time_limit_minutes":45})", [](const Exam& e) { EXPECT_EQ(e.timeLimitMinutes, 45); }},
        {R"({"time_limit_minutes":"45"})",
         [](const Exam& e) { EXPECT_EQ(e.timeLimitMinutes, 45); }},
        {R"({"time_limit_minutes":" -5 "})",
         [](const Exam& e) { EXPECT_EQ(e.timeLimitMinutes, -5); }},
        {R"({"time_limit_minutes":45.5})", [](const Exam& e) { EXPECT_EQ(e.timeLimitMinutes, 0); }},
        {R"({"time_limit_minutes":"forty"})",
         [](const Exam& e) { EXPECT_EQ(e.timeLimitMinutes, 0); }},
        {R"({"timeLimitMinutes":30})", [](const Exam& e) { EXPECT_EQ(e.timeLimitMinutes, 30); }},
        {R"({"time_limit_minutes":null,"timeLimitMinutes":30})",
         [](const Exam& e) { EXPECT_EQ(e.timeLimitMinutes, 30); }},
        {R"({"time_limit_minutes":10,"timeLimitMinutes":30})",
         [](const Exam& e) { EXPECT_EQ(e.timeLimitMinutes, 10); }},
        // The first present key wins even when its value does not parse.
        {R"({"time_limit_minutes":"x","timeLimitMinutes":30})",
         [](const Exam& e) { EXPECT_EQ(e.timeLimitMinutes, 0); }},
        {R"({"passing_score_percent":"abc"})",
         [](const Exam& e) { EXPECT_EQ(e.passingScorePercent, 70); }},
        {R"({"passing_score_percent":true})",
         [](const Exam& e) { EXPECT_EQ(e.passingScorePercent, 70); }},
        {R"({"passingScorePercent":"0"})",
         [](const Exam& e) { EXPECT_EQ(e.passingScorePercent, 0); }},
        {R"({"passing_score_percent":150})",
         [](const Exam& e) { EXPECT_EQ(e.passingScorePercent, 150); }},
        {R"({"title":null})", [](const Exam& e) { EXPECT_EQ(e.title, "Untitled Exam"); }},
        {R"({"title":""})", [](const Exam& e) { EXPECT_EQ(e.title, ""); }},
        {R"({"title":2024})", [](const Exam& e) { EXPECT_EQ(e.title, "2024"); }},
        {R"({"description":false})", [](const Exam& e) { EXPECT_EQ(e.description, "false"); }},
        {R"({"questionRange":"1-5"})", [](const Exam& e) { EXPECT_EQ(e.questionRange, "1-5"); }},
        {R"({"question_range":"","questionRange":"1-5"})",
         [](const Exam& e) { EXPECT_EQ(e.questionRange, ""); }},
        {R"({"question_range":7})", [](const Exam& e) { EXPECT_EQ(e.questionRange, "7"); }},
        {R"({"shuffle_questions":true,"shuffle_choices":true,"random_questions":true})",
         [](const Exam& e) {
             EXPECT_TRUE(e.shuffleQuestions);
             EXPECT_TRUE(e.shuffleChoices);
             EXPECT_TRUE(e.randomQuestions);
         }},
        {R"({"shuffleQuestions":true,"shuffleChoices":true,"randomQuestions":true})",
         [](const Exam& e) {
             EXPECT_TRUE(e.shuffleQuestions);
             EXPECT_TRUE(e.shuffleChoices);
             EXPECT_TRUE(e.randomQuestions);
         }},
        {R"({"shuffle_questions":null,"shuffleQuestions":true})",
         [](const Exam& e) { EXPECT_TRUE(e.shuffleQuestions); }},
        {R"({"shuffle_questions":false,"shuffleQuestions":"not looked at"})",
         [](const Exam& e) { EXPECT_FALSE(e.shuffleQuestions); }},
        {R"({"questions":null})", [](const Exam& e) { EXPECT_THAT(e.questions, IsEmpty()); }},
        {R"({"questions":[{"text":"one"},{"text":"two"}]})",
         [](const Exam& e) {
             ASSERT_EQ(e.questions.size(), 2u);
             EXPECT_EQ(e.questions[0].text, "one");
             EXPECT_EQ(e.questions[1].text, "two");
         }},
    };
    for (const ExamCase& c : cases) {
        SCOPED_TRACE(c.json);
        c.check(readExam(c.json));
    }
}

// Setting booleans must be true JSON booleans, so "true", 1 and 0 all throw. questions must be an
// array of objects. Inside a question, choices, correct, tags, sources and targets must be arrays,
// sources and targets of objects, and mapping an object whose values are strings. A top-level
// array, string or null throws too.
TEST(ExamJson, FailsAsAWholeOnAValueOfTheWrongKind) {
    const std::vector<std::string> bad = {
        R"([])",
        R"("exam")",
        R"(null)",
        R"({"shuffle_questions":"true"})",
        R"({"shuffleQuestions":1})",
        R"({"shuffle_questions":null,"shuffleQuestions":"yes"})",
        R"({"shuffle_choices":0})",
        R"({"random_questions":"false"})",
        R"({"randomQuestions":[]})",
        R"({"questions":{}})",
        R"({"questions":"none"})",
        R"({"questions":[{"text":"ok"},1]})",
        R"({"questions":[null]})",
        R"({"questions":[{"choices":"A"}]})",
        R"({"questions":[{"choices":[{"label":"A"},"B"]}]})",
        R"({"questions":[{"correct":"A"}]})",
        R"({"questions":[{"tags":{}}]})",
        R"({"questions":[{"sources":{}}]})",
        R"({"questions":[{"sources":[1]}]})",
        R"({"questions":[{"targets":["T1"]}]})",
        R"({"questions":[{"mapping":[]}]})",
        R"({"questions":[{"mapping":"A->B"}]})",
        R"({"questions":[{"mapping":{"S1":"T1","S2":2}}]})",
        R"({"questions":[{"mapping":{"S1":null}}]})",
    };
    for (const std::string& json : bad) {
        SCOPED_TRACE(json);
        EXPECT_THROW(readExam(json), FormatError);
    }
}

// Only the four exact texts name a known type; any other text, odd case and
// stray spaces included, is kept as it was read and written back unchanged.
TEST(QuestionJson, TypeTextMapsToItsTypeAndEveryTextIsWrittenBackAsRead) {
    // type is the enum the read text should map to, and written is the text expected back from
    // typeText and toJson.
    struct Case {
        const char* json;
        QuestionType type;
        const char* written;
    };
    const Case cases[] = {
        {R"({"qtype":"single"})", QuestionType::Single, "single"},
        {R"({"qtype":"multiple"})", QuestionType::Multiple, "multiple"},
        {R"({"qtype":"truefalse"})", QuestionType::TrueFalse, "truefalse"},
        {R"({"qtype":"dragdrop"})", QuestionType::DragDrop, "dragdrop"},
        {R"({})", QuestionType::Single, "single"},
        {R"({"qtype":null})", QuestionType::Single, "single"},
        {R"({"qtype":"Single"})", QuestionType::Other, "Single"},
        {R"({"qtype":"DRAGDROP"})", QuestionType::Other, "DRAGDROP"},
        {R"({"qtype":" single"})", QuestionType::Other, " single"},
        {R"({"qtype":"true/false"})", QuestionType::Other, "true/false"},
        {R"({"qtype":"essay"})", QuestionType::Other, "essay"},
        {R"({"qtype":""})", QuestionType::Other, ""},
        {R"({"qtype":7})", QuestionType::Other, "7"},
    };
    // Every case must also survive a write-then-read round trip unchanged. The text-to-type
    // functions are checked only for the four known types.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Question q = readQuestion(c.json);
        EXPECT_EQ(q.qtype, c.type);
        EXPECT_EQ(q.typeText(), c.written);
        EXPECT_EQ(q.toJson()["qtype"], c.written);
        EXPECT_EQ(Question::fromJson(q.toJson()), q);
        if (c.type != QuestionType::Other) {
            EXPECT_EQ(questionTypeText(c.type), c.written);
            EXPECT_EQ(questionTypeFromText(c.written), c.type);
        }
    }
    // Other carries no text of its own: an unknown type's text is kept on the question.
    EXPECT_EQ(questionTypeText(QuestionType::Other), "");

    // A question given a known type after an unknown one forgets the old text.
    Question q = readQuestion(R"({"qtype":"essay"})");
    // Equality with a fresh read of "multiple" shows that no trace of "essay" is left.
    q.setTypeText("multiple");
    EXPECT_EQ(q, readQuestion(R"({"qtype":"multiple"})"));
}

// Absent or null fields give empty values. Scalars are turned to text, so 42 becomes "42" and the
// tags 1 and true become "1" and "true".
TEST(QuestionJson, ReadsDefaultsAndTextForms) {
    const Question q = readQuestion("{}");
    EXPECT_EQ(q.qtype, QuestionType::Single);
    EXPECT_EQ(q.text, "");
    EXPECT_FALSE(q.qnum.has_value());
    EXPECT_THAT(q.choices, IsEmpty());
    EXPECT_THAT(q.correct, IsEmpty());
    EXPECT_THAT(q.tags, IsEmpty());
    EXPECT_THAT(q.sources, IsEmpty());
    EXPECT_THAT(q.targets, IsEmpty());
    EXPECT_TRUE(q.mapping.empty());
    EXPECT_EQ(q.imageData, "");

    const Question typed =
        readQuestion(R"({"qtype":"dragdrop","text":42,"explanation":null,"tags":["a",1,true]})");
    EXPECT_EQ(typed.qtype, QuestionType::DragDrop);
    EXPECT_EQ(typed.text, "42");
    EXPECT_EQ(typed.explanation, "");
    EXPECT_THAT(typed.tags, ElementsAre("a", "1", "true"));
}

// Numeric strings are trimmed before parsing. Fractions, booleans, empty strings and null all
// leave qnum unset.
TEST(QuestionJson, ReadsTheNumberOnlyWhenItIsWhole) {
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {R"({"qnum":7})", 7},
        {R"({"qnum":"7"})", 7},
        {R"({"qnum":" 7 "})", 7},
        {R"({"qnum":-2})", -2},
        {R"({"qnum":"seven"})", std::nullopt},
        {R"({"qnum":3.5})", std::nullopt},
        {R"({"qnum":""})", std::nullopt},
        {R"({"qnum":null})", std::nullopt},
        {R"({"qnum":true})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& [json, qnum] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(readQuestion(json).qnum, qnum);
    }
}

// Upper-casing covers non-ASCII letters (é becomes É), keeps the trailing blank, and turns the
// number 1 into "1".
TEST(QuestionJson, UpperCasesCorrectLabelsWithoutTrimming) {
    EXPECT_THAT(readQuestion(R"({"correct":["b","c ","\u00e9",1]})").correct,
                ElementsAre("B", "C ", "\u00c9", "1"));
}

// The aliases are tried in a fixed list order, not in the order the keys appear in the JSON, so
// "imageData" beats an earlier "embeddedImage". An empty string counts as present and stops the
// search, while null does not. Answer data has aliases of its own and never takes the question's
// image_data.
TEST(QuestionJson, TakesPictureDataFromTheFirstPresentAlias) {
    const std::vector<std::pair<std::string, std::string>> imageCases = {
        {R"({"image_data":"d1"})", "d1"},
        {R"({"imageData":"d2"})", "d2"},
        {R"({"question_image_data":"d3"})", "d3"},
        {R"({"questionImageData":"d4"})", "d4"},
        {R"({"image_base64":"d5"})", "d5"},
        {R"({"imageBase64":"d6"})", "d6"},
        {R"({"embedded_image":"d7"})", "d7"},
        {R"({"embeddedImage":"d8"})", "d8"},
        {R"({"image_data":"","imageBase64":"data"})", ""},
        {R"({"image_data":null,"imageBase64":"data"})", "data"},
        {R"({"embeddedImage":"late","imageData":"early"})", "early"},
    };
    for (const auto& [json, data] : imageCases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(readQuestion(json).imageData, data);
    }
    const std::vector<std::pair<std::string, std::string>> answerCases = {
        {R"({"answer_image_data":"a1"})", "a1"},
        {R"({"answerImageData":"a2"})", "a2"},
        {R"({"answer_image_base64":"a3"})", "a3"},
        {R"({"answerImageBase64":"a4"})", "a4"},
        {R"({"answer_image_data":null,"answerImageBase64":"a4"})", "a4"},
        {R"({"image_data":"question only"})", ""},
    };
    for (const auto& [json, data] : answerCases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(readQuestion(json).answerImageData, data);
    }
    const Question paths =
        readQuestion(R"({"imagePath":"q.png","answer_image_path":null,"answerImagePath":"a.png"})");
    EXPECT_EQ(paths.imagePath, "q.png");
    EXPECT_EQ(paths.answerImagePath, "a.png");
}

// snake_case keys win over camelCase ones, image_base64 fills the data field, and a numeric label
// becomes text.
TEST(ChoiceJson, ReadsLabelTextAndPictureAliases) {
    const std::vector<std::pair<std::string, Choice>> cases = {
        {R"({})", Choice{}},
        {R"({"label":"a","text":"Alpha"})", Choice{"a", "Alpha", "", ""}},
        {R"({"label":1,"text":null,"imagePath":"c.png","imageBase64":"x"})",
         Choice{"1", "", "c.png", "x"}},
        {R"({"image_path":"p","imagePath":"q","image_data":"d","imageData":"e"})",
         Choice{"", "", "p", "d"}},
        {R"({"image_base64":"b","imageBase64":"c"})", Choice{"", "", "", "b"}},
    };
    for (const auto& [json, choice] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(Choice::fromJson(parseJson(json)), choice);
    }
}

// Region items are kept as raw Json, with nested values, nulls and key order as written. Empty
// objects are kept as items too.
TEST(QuestionJson, KeepsRegionItemsAndMappingAsWritten) {
    const Question q = readQuestion(R"({
        "qtype": "dragdrop",
        "sources": [{"label": "S1", "coords": [1, 2.5, 3, 4], "extra": {"z": 1, "a": null}}],
        "targets": [{"coords": [], "label": "T1"}, {}],
        "mapping": {"S2": "T1", "S1": "T2"}
    })");
    ASSERT_EQ(q.sources.size(), 1u);
    EXPECT_EQ(q.sources[0],
              Json::parse(R"({"label":"S1","coords":[1,2.5,3,4],"extra":{"z":1,"a":null}})"));
    EXPECT_THAT(keysOf(q.sources[0]), ElementsAre("label", "coords", "extra"));
    ASSERT_EQ(q.targets.size(), 2u);
    EXPECT_THAT(keysOf(q.targets[0]), ElementsAre("coords", "label"));
    EXPECT_EQ(q.mapping, (LabelMap{{"S2", "T1"}, {"S1", "T2"}}));
}

// Every key is written even when empty: an unset qnum becomes null, and empty correct, sources and
// mapping become an array, an array and an object. The time limit is written as a JSON integer,
// not a string.
TEST(ExamJson, WritesEveryKeyInItsFixedOrder) {
    Exam exam;
    Question q(QuestionType::Single, "Q");
    q.choices.push_back({"A", "Alpha", "", ""});
    exam.questions.push_back(q);
    const Json json = exam.toJson();
    EXPECT_THAT(keysOf(json),
                ElementsAre("title", "description", "time_limit_minutes", "shuffle_questions",
                            "shuffle_choices", "passing_score_percent", "question_range",
                            "random_questions", "questions"));
    const Json& question = json["questions"][0];
    EXPECT_THAT(keysOf(question),
                ElementsAre("qtype", "text", "qnum", "choices", "correct", "explanation", "tags",
                            "image_path", "answer_image_path", "image_data", "answer_image_data",
                            "sources", "targets", "mapping"));
    EXPECT_THAT(keysOf(question["choices"][0]),
                ElementsAre("label", "text", "image_path", "image_data"));

    EXPECT_TRUE(question["qnum"].is_null());
    EXPECT_TRUE(question["correct"].is_array());
    EXPECT_TRUE(question["sources"].is_array());
    EXPECT_TRUE(question["mapping"].is_object());
    EXPECT_TRUE(json["time_limit_minutes"].is_number_integer());
    EXPECT_TRUE(json["shuffle_questions"].is_boolean());
    EXPECT_EQ(json["passing_score_percent"], 70);
}

// Exam mode is written only when on, so an exam without it is written as it
// always was, and a reader that does not know the key never meets it.
TEST(ExamJson, ExamModeIsWrittenOnlyWhenOnAndReadBack) {
    // When on, exam_mode goes just before questions. Reading null gives false, and a string throws
    // like the other booleans.
    Exam exam;
    EXPECT_FALSE(exam.toJson().contains("exam_mode"));
    exam.examMode = true;
    const Json json = exam.toJson();
    EXPECT_THAT(keysOf(json),
                ElementsAre("title", "description", "time_limit_minutes", "shuffle_questions",
                            "shuffle_choices", "passing_score_percent", "question_range",
                            "random_questions", "exam_mode", "questions"));
    EXPECT_TRUE(Exam::fromJson(json).examMode);
    EXPECT_FALSE(Exam::fromJson(parseJson(R"({"exam_mode":null})")).examMode);
    EXPECT_THROW(Exam::fromJson(parseJson(R"({"exam_mode":"yes"})")), FormatError);
}

// Writing reads picture files only into the JSON copy. The Question itself must still equal its
// copy from before.
TEST(ExamJson, WritingEmbedsPictureFilesWithoutChangingTheQuestion) {
    const TempFolder folder;
    const std::string png = folder.write("question.png", kPngBytes);
    const std::string text = folder.write("secret.txt", "password=hunter2\n");

    Question q(QuestionType::Single, "Q");
    q.imagePath = png;
    q.answerImagePath = text; // not a picture: never read into the document
    q.choices.push_back({"A", "Alpha", png, ""});
    q.choices.push_back({"B", "Beta", folder.write("b.png", kPngBytes), "kept"});
    q.choices.push_back({"C", "Gamma", png + ".missing", ""});
    const Question before = q;

    const Json json = q.toJson();
    EXPECT_EQ(json["image_data"], kPngBase64);
    // Both the non-picture file and the missing file yield empty data, while the paths are still
    // written.
    EXPECT_EQ(json["answer_image_data"], "");
    EXPECT_EQ(json["image_path"], png);
    EXPECT_EQ(json["answer_image_path"], text);
    EXPECT_EQ(json["choices"][0]["image_data"], kPngBase64);
    EXPECT_EQ(json["choices"][1]["image_data"], "kept");
    EXPECT_EQ(json["choices"][2]["image_data"], "");
    EXPECT_EQ(q, before);

    // Existing data is written as it is, whatever the file holds.
    q.imageData = "  not even base64  ";
    EXPECT_EQ(q.toJson()["image_data"], "  not even base64  ");
}

// The exam uses non-ASCII and emoji text, line breaks, quotes, a lower-case choice label, a
// negative number and an unknown type. The answer path names no file, so nothing gets embedded and
// the read-back exam can equal the original. Both output styles must read back the same.
TEST(ExamJson, RoundTripsAWholeExam) {
    Exam exam;
    exam.title = "Netzwerk \u00dcbung \U0001F600";
    exam.description = "Line one\nLine two \"quoted\"";
    exam.timeLimitMinutes = 45;
    exam.shuffleQuestions = true;
    exam.shuffleChoices = true;
    exam.passingScorePercent = 0;
    exam.questionRange = "1-3, 7";
    exam.randomQuestions = true;

    Question single(QuestionType::Single, "Which port?\nPick one.");
    single.qnum = 5;
    single.choices = {{"A", "22", "", ""}, {"b", "80", "", "aGVsbG8="}};
    single.correct = {"B"};
    single.explanation = "HTTP";
    single.tags = {"net", "\u00e9"};
    single.imageData = "iVBORw0KGgo=";
    single.answerImagePath = "/nowhere/answer.png";

    Question drag(QuestionType::DragDrop, "Match them");
    drag.sources = {Json::parse(R"({"label":"S1","coords":[0.5,1,2,3],"image_data":""})")};
    drag.targets = {Json::parse(R"({"label":"T1","coords":[4,5,6,7]})"), Json::object()};
    drag.mapping = {{"S1", "T1"}, {"S0", "T0"}};

    Question other;
    other.setTypeText("essay");
    other.qnum = -1;

    exam.questions = {single, drag, other};
    for (JsonStyle style : {JsonStyle::Compact, JsonStyle::Indented2}) {
        // The enum is cast to int so that SCOPED_TRACE can print it.
        SCOPED_TRACE(static_cast<int>(style));
        const std::string text = toJsonText(exam.toJson(), style);
        EXPECT_EQ(readExam(text), exam);
    }
}

// Lower-case correct labels come back upper-cased, so a round trip is not an identity for them.
TEST(ExamJson, RoundTripUpperCasesCorrectLabels) {
    Exam exam;
    Question q(QuestionType::Multiple, "Q");
    q.correct = {"a", "B"};
    exam.questions.push_back(q);
    EXPECT_THAT(Exam::fromJson(exam.toJson()).questions[0].correct, ElementsAre("A", "B"));
}

// qtype is text passed to setTypeText, each label becomes a choice, and an empty problem means the
// question is valid.
struct ValidateCase {
    std::string qtype;
    std::string text;
    std::vector<std::string> labels;
    std::vector<std::string> correct;
    std::optional<std::string> problem;
};

// Text is checked first, and whitespace includes U+3000 and U+FEFF. Next come choices for single
// and multiple, labels compared without case (a repeat is reported upper-cased), then membership
// of correct answers (case-insensitive, untrimmed), then counts. Single needs exactly one entry,
// so {"A","A"} fails. True/false ignores the choices and accepts only "A" or "B". Unknown types,
// "Single" included, pass.
TEST(QuestionValidate, ReportsTheFirstProblemInOrder) {
    const std::optional<std::string> ok;
    const std::vector<ValidateCase> cases = {
        {"single", "", {"A", "B"}, {"C"}, "Question text empty"},
        {"single", " \t\u3000\uFEFF", {}, {}, "Question text empty"},
        {"dragdrop", "\n", {}, {}, "Question text empty"},
        {"single", "Q", {}, {"A"}, "No choices"},
        {"multiple", "Q", {}, {}, "No choices"},
        // One label on two choices: a click on either would choose both.
        {"single", "Q", {"A", "a"}, {"A"}, "Choice label A is used twice"},
        {"multiple", "Q", {"A", "B", "C", "b"}, {"Z"}, "Choice label B is used twice"},
        {"single", "Q", {"\u00e9", "\u00c9"}, {"\u00c9"}, "Choice label \u00c9 is used twice"},
        {"single", "Q", {"", "A", ""}, {"A"}, "Two choices have no label"},
        {"truefalse", "Q", {"A", "A"}, {"A"}, ok},
        {"single", "Q", {"A", "B"}, {"C"}, "Correct answer not in choices"},
        {"single", "Q", {"A", "B"}, {"A", "C"}, "Correct answer not in choices"},
        {"single", "Q", {"A"}, {" A"}, "Correct answer not in choices"},
        {"single", "Q", {"A", "B"}, {"A", "B"}, "Single must have one correct answer"},
        {"single", "Q", {"A", "B"}, {}, "Single must have one correct answer"},
        {"single", "Q", {"A", "B"}, {"A", "A"}, "Single must have one correct answer"},
        {"multiple", "Q", {"A", "B"}, {}, "Multiple must have at least one correct answer"},
        {"multiple", "Q", {"A", "B", "C"}, {"A", "D"}, "Correct answer not in choices"},
        {"single", "Q", {"a", "B"}, {"A"}, ok},
        {"single", "Q", {"A", "B"}, {"b"}, ok},
        {"single", "Q", {"\u00e9"}, {"\u00c9"}, ok},
        {"multiple", "Q", {"A", "B", "C"}, {"C", "A"}, ok},
        {"truefalse", "Q", {"A", "B"}, {"A"}, ok},
        {"truefalse", "Q", {}, {"B"}, ok},
        {"truefalse", "Q", {"A", "B"}, {"a"}, "True/False answer invalid"},
        {"truefalse", "Q", {"A", "B"}, {"A", "B"}, "True/False answer invalid"},
        {"truefalse", "Q", {"A", "B"}, {}, "True/False answer invalid"},
        {"truefalse", "Q", {"A", "B"}, {"C"}, "True/False answer invalid"},
        {"truefalse", "Q", {"A", "B"}, {"A "}, "True/False answer invalid"},
        {"dragdrop", "Q", {}, {}, "No question picture"},
        {"essay", "Q", {}, {"Z"}, ok},
        {"Single", "Q", {}, {}, ok},
    };
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(c.qtype + " " + ::testing::PrintToString(c.text) + " " +
                     ::testing::PrintToString(c.correct));
        // Built as Single, then given the case's type text, so unknown texts become Other.
        Question q(QuestionType::Single, c.text);
        q.setTypeText(c.qtype);
        for (const std::string& label : c.labels) {
            q.choices.push_back({label, "choice " + label, "", ""});
        }
        q.correct = c.correct;
        EXPECT_EQ(q.validate(), c.problem);
    }
}

// A drag-and-drop question must be answerable: each case breaks a good one in one way.
TEST(QuestionValidate, DragAndDropNeedsAPictureRegionsAndAMappingOfEverySource) {
    // Builds a region item with the given label and a fixed box. The label may be a number.
    const auto region = [](Json label) { return Json{{"label", label}, {"coords", {0, 0, 9, 9}}}; };
    Question good(QuestionType::DragDrop, "Match");
    good.imageData = "aGVsbG8=";
    good.sources = {region("S1"), region("S2")};
    good.targets = {region("T1"), region("T2")};
    // Both sources map to T1, so one target can take several sources.
    good.mapping = {{"S1", "T1"}, {"S2", "T1"}};
    ASSERT_EQ(good.validate(), std::nullopt);

    struct Case {
        const char* what;
        std::function<void(Question&)> change;
        std::optional<std::string> problem;
    };
    // A picture can come from imageData, imagePath or a region's question_image_data. Without one,
    // every source and target needs non-blank "text". Sources with blank labels do not count, and
    // a target labelled "" leaves none. Source labels must be mapping keys exactly, and mapping
    // keys and values must name existing sources and targets.
    const std::vector<Case> cases = {
        {"text first",
         [](Question& q) {
             q.text = " ";
             q.imageData = "";
         },
         "Question text empty"},
        {"no picture anywhere", [](Question& q) { q.imageData = "  "; }, "No question picture"},
        {"only a picture file",
         [](Question& q) {
             q.imageData = "";
             q.imagePath = "/x/map.png";
         },
         std::nullopt},
        {"only the regions' copy",
         [](Question& q) {
             q.imageData = "";
             q.sources[1]["question_image_data"] = "aGVsbG8=";
         },
         std::nullopt},
        // Boxes that say what they are can be answered without a picture.
        {"no picture, every region with its text",
         [](Question& q) {
             q.imageData = "";
             for (auto* items : {&q.sources, &q.targets}) {
                 for (Json& item : *items) {
                     item["text"] = "about " + item["label"].get<std::string>();
                 }
             }
         },
         std::nullopt},
        {"no picture, one region without text",
         [](Question& q) {
             q.imageData = "";
             q.sources[0]["title"] = "Router";
             q.targets[0]["text"] = "Forwards packets";
             q.targets[1]["text"] = " ";
         },
         "No question picture"},
        {"no sources",
         [](Question& q) {
             q.sources.clear();
             q.mapping = {};
         },
         "No source region"},
        {"only blank source labels",
         [](Question& q) {
             q.sources = {Json{{"label", " "}}, Json::object()};
             q.mapping = {};
         },
         "No source region"},
        {"no targets",
         [](Question& q) {
             q.targets = {Json{{"label", ""}}};
         },
         "No target region"},
        {"a source left out",
         [](Question& q) {
             q.mapping = {{"S1", "T2"}};
         },
         "Source S2 is not mapped to a target"},
        {"labels match exactly",
         [](Question& q) {
             q.mapping = {{"S1", "T1"}, {"s2", "T1"}};
         },
         "Source S2 is not mapped to a target"},
        {"a number label", [&](Question& q) { q.sources.push_back(region(3)); },
         "Source 3 is not mapped to a target"},
        {"a gone source",
         [](Question& q) {
             q.mapping = {{"S1", "T1"}, {"S9", "T1"}, {"S2", "T2"}};
         },
         "Mapping names missing source S9"},
        {"a gone target",
         [](Question& q) {
             q.mapping = {{"S1", "T1"}, {"S2", "T7"}};
         },
         "Source S2 is mapped to missing target T7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes a fresh copy of the valid question, so exactly one fault is present.
        Question q = good;
        c.change(q);
        EXPECT_EQ(q.validate(), c.problem);
    }
}

// Existing numbers are overwritten and unset ones filled, each with its 1-based position.
TEST(RenumberQuestions, GivesEachQuestionItsPosition) {
    std::vector<Question> questions(3, Question(QuestionType::Single, "Q"));
    questions[0].qnum = 5;
    questions[1].qnum = 9;
    renumberQuestionsSequentially(questions);
    EXPECT_EQ(questions[0].qnum, 1);
    EXPECT_EQ(questions[1].qnum, 2);
    EXPECT_EQ(questions[2].qnum, 3);
}

} // namespace
} // namespace orvanta
