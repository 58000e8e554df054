/*
 * Checks readExamDocumentStreaming against readExamDocumentWithDom: both readers run on each text,
 * and the exam or the error must come out identical. outcomeOf folds a reader's result, or a JSON
 * or format exception, into an Outcome whose message carries the kind as a prefix. That way a JSON
 * error never equals a format error with the same wording. The cases cover accepted documents full
 * of odd types, twin keys and escapes, refused ones with their exact messages and positions, and
 * the nesting limit.
 */
#include "app/model/exam_file.h"
#include "app/model/format_error.h"
#include "app/text/json_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvanta {
namespace {

// What a read gives: the exam, or the kind and message of its error.
struct Outcome {
    // This is set only when the read succeeded, and error is then empty.
    std::optional<Exam> exam;
    std::string error;

    bool operator==(const Outcome&) const = default;
};

// Any other exception type escapes and fails the test.
template <typename Read> Outcome outcomeOf(Read read, std::string_view text) {
    try {
        return {read(text), {}};
    } catch (const JsonParseError& e) {
        return {std::nullopt, std::string("json: ") + e.what()};
    } catch (const FormatError& e) {
        return {std::nullopt, std::string("format: ") + e.what()};
    }
}

// The default "*" only asks that both readers agree; any other value also fixes the exact message.
void expectSameAsDom(std::string_view text, const std::string& expectedError = "*") {
    SCOPED_TRACE(std::string(text));
    const Outcome dom = outcomeOf(readExamDocumentWithDom, text);
    const Outcome stream = outcomeOf(readExamDocumentStreaming, text);
    // The error is compared on its own first, so a mismatch prints both messages before the whole
    // outcome is compared.
    EXPECT_EQ(stream.error, dom.error);
    // Defaulted equality compares the exam too, so a read that differs only in content still
    // fails.
    EXPECT_TRUE(stream == dom);
    if (expectedError != "*") {
        EXPECT_EQ(stream.error, expectedError);
    }
}

TEST(ExamStreamReaderTest, ReadsWhatTheDomReaderReads) {
    // Each text mixes wrong types, twin keys, unknown keys, lone surrogates or oversized numbers,
    // which both readers must settle alike.
    const char* documents[] = {
        R"({})",
        R"( {"title": "T", "description": 5, "time_limit_minutes": "45",
            "passing_score_percent": "x", "question_range": [1, {"a": null}],
            "shuffle_questions": true, "randomQuestions": false, "exam_mode": null,
            "examMode": true, "unknown": {"deep": [[[]]]}} )",
        // First non-null alias wins; a key given twice keeps its last value.
        R"({"time_limit_minutes": null, "timeLimitMinutes": 12, "title": "a", "title": "b"})",
        R"({"title": "a", "title": null})",
        R"({"questions": null})",
        R"({"questions": []})",
        R"({"questions": [{"qtype": "single", "text": "Q\u00e9\ud83d\ude00\ud800x",
            "qnum": "7", "choices": [{"label": "a", "text": "A", "imageBase64": "Zg=="},
            {"label": "b", "text": 1.5}], "correct": ["a", 3, null, {"x": 1}],
            "tags": ["t", true], "image_data": "", "imageBase64": "AAAA",
            "answerImageBase64": "BBBB", "explanation": null},
           {"qtype": "dragdrop", "text": "D", "qnum": 3.5, "image_data": "UElD",
            "sources": [{"label": "1", "coords": [1, 2, 3, 4], "label": "2",
                         "parent_image_data": "UElD"}],
            "targets": [{"label": "T", "x": {"y": [true, null]}}],
            "mapping": {"2": "T", "3": "U", "2": "V"}},
           {}, {"qtype": "essay", "text": "E", "qnum": 18446744073709551616}]})",
        // The last "questions" holds; an earlier bad one does not count.
        R"({"questions": 5, "questions": [{"text": "kept"}]})",
        R"({"questions": [{"text": "dropped"}], "questions": []})",
        R"({"questions": [{"mapping": {"a": 1, "a": "b"}}]})",
        R"({"questions": [{"choices": [], "choices": null, "tags": "x", "tags": []}]})",
        // Keys written with escapes are the same keys.
        R"({"t\u0069tle": "T", "questions": [{"t\u0065xt": "Q", "choices": [{"l\u0061bel": "a"}],
            "m\u0061pping": {"x": "y"}}]})",
    };
    // No message is fixed here; only agreement with the DOM reader is required.
    for (const char* document : documents) {
        expectSameAsDom(document);
    }
}

TEST(ExamStreamReaderTest, RefusesWhatTheDomReaderRefusesWithTheSameMessage) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Columns count from 1 and point at the offending character or one past the end. "{} x" is
    // refused at column 4, the x, and "{\"title\": " at column 11, just past its ten characters.
    const Case cases[] = {
        {"", "json: invalid JSON at line 1, column 1: unexpected end of text"},
        {"[1, 2]", "format: the document must be a JSON object"},
        {"\"x\" ", "format: the document must be a JSON object"},
        {"{} x", "json: invalid JSON at line 1, column 4: unexpected text after the JSON value"},
        {"{\"title\": ", "json: invalid JSON at line 1, column 11: unexpected end of text"},
        {R"({"shuffle_questions": "true"})", "format: \"shuffle_questions\" must be true or false"},
        {R"({"shuffleChoices": 1})", "format: \"shuffleChoices\" must be true or false"},
        // The settings are checked before the questions, whatever their order in the text.
        {R"({"questions": 1, "random_questions": 0})",
         "format: \"random_questions\" must be true or false"},
        {R"({"questions": {}})", "format: \"questions\" must be a list"},
        {R"({"questions": "null"})", "format: \"questions\" must be a list"},
        // Every element must be an object before any question is read.
        {R"({"questions": [{"choices": 1}, 2]})", "format: \"questions\" must hold only objects"},
        {R"({"questions": [{}, {"choices": 1}, {"tags": 1}]})",
         "format: question 2: \"choices\" must be a list"},
        {R"({"questions": [{"choices": [1]}]})",
         "format: question 1: \"choices\" must hold only objects"},
        {R"({"questions": [{"sources": [[]]}]})",
         "format: question 1: \"sources\" must hold only objects"},
        {R"({"questions": [{"mapping": {"a": "b", "c": 2}}]})",
         "format: question 1: \"mapping\" must hold only texts"},
        {R"({"questions": [{"mapping": []}]})",
         "format: question 1: \"mapping\" must be an object"},
        // A format error early on gives way to a JSON error later in the text.
        {"{\"questions\": [1],\n \"title\": tru}",
         "json: invalid JSON at line 2, column 11: unexpected character"},
        {R"({"shuffle_questions": 1, "x": [1,]})",
         "json: invalid JSON at line 1, column 34: unexpected character"},
        {R"({"x": "\ud800\uZZZZ"})", "json: invalid JSON at line 1, column 17: bad \\u escape"},
        {R"({"x": "\u12"})", "json: invalid JSON at line 1, column 13: bad \\u escape"},
        {R"({"x": "\u1)", "json: invalid JSON at line 1, column 10: incomplete \\u escape"},
        {"{\"x\": \"a\tb\"}",
         "json: invalid JSON at line 1, column 9: control character in a string"},
        {R"({"x": "\q"})", "json: invalid JSON at line 1, column 9: bad escape in a string"},
        {R"({"x": 1e999})", "json: invalid JSON at line 1, column 7: number out of range"},
        {R"({"x": -})", "json: invalid JSON at line 1, column 8: unexpected character"},
        {R"({"x": 1.})", "json: invalid JSON at line 1, column 9: expected a digit after '.'"},
        {R"({"x": 1e+})",
         "json: invalid JSON at line 1, column 10: expected a digit in the exponent"},
        {R"({"x" 1})", "json: invalid JSON at line 1, column 6: expected ':' after a key"},
        {R"({"x": 1,})", "json: invalid JSON at line 1, column 9: expected a key in double quotes"},
        {R"({"x": [1 2]})", "json: invalid JSON at line 1, column 10: expected ',' or ']'"},
        {R"({"x": 1 "y": 2})", "json: invalid JSON at line 1, column 9: expected ',' or '}'"},
        {R"({"questions": [{"text": "a"} {}]})",
         "json: invalid JSON at line 1, column 30: expected ',' or ']'"},
    };
    // Each message is checked word for word, and the DOM reader must give the same one.
    for (const Case& c : cases) {
        expectSameAsDom(c.text, c.error);
    }
}

TEST(ExamStreamReaderTest, RefusesNestingAtTheSameDepth) {
    // The document's object is at depth 1, so 399 arrays inside it are allowed
    // and 400 are not; the questions array counts like any other.
    for (int arrays : {399, 400}) {
        // A document object holding 399 nested arrays reaches depth 400; one more array goes past
        // it.
        const std::string deep =
            "{\"x\": " + std::string(arrays, '[') + std::string(arrays, ']') + "}";
        expectSameAsDom(deep);
    }
    const std::string inQuestion =
        "{\"questions\": [{\"sources\": [{\"a\": " + std::string(396, '[') + std::string(396, ']') +
        "}]}]}";
    // Depth reached through the questions list, a question and its sources must be counted the
    // same way by both readers.
    expectSameAsDom(inQuestion);
    expectSameAsDom("{\"questions\": [{\"sources\": [{\"a\": " + std::string(397, '[') +
                    std::string(397, ']') + "}]}]}");
    // A bare array nested 401 deep fails as a JSON error, not as a format error for not being an
    // object, so depth is checked while parsing.
    EXPECT_THROW(readExamDocumentStreaming(std::string(401, '[') + std::string(401, ']')),
                 JsonParseError);
}

} // namespace
} // namespace orvanta
