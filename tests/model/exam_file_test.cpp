/*
 * Tests how an Exam maps to its .exam JSON file. examFileName turns a title into a file name, and
 * examFileBytes writes indented JSON, embedding pictures read from the exam's own picture paths.
 * parseExamDocument reads text back, normalizing some values and throwing on bad input. A round
 * trip must return the same exam, except that malformed UTF-8 comes back as U+FFFD. The last test
 * checks that repeated copies of a question's picture in drag-drop items are held once in memory
 * yet written back exactly as read.
 */
#include "app/model/exam_file.h"
#include "app/model/exam_images.h"
#include "app/model/format_error.h"
#include "app/model/question.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"
#include "app/text/text_util.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

using test_support::TempFolder;

using test_support::kJpeg;
using test_support::kJpegBase64;
using test_support::kPng;
using test_support::kPngBase64;

TEST(ExamFileName, MakesTheTitleFileSafeAndEndsItInDotExam) {
    // The title is trimmed, including U+3000, and each disallowed character becomes one
    // underscore: ü gives one and the three CJK and emoji characters give three. Trailing ".exam"
    // endings are removed in any letter case, then one lowercase ".exam" is added.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Network Basics 2", "Network_Basics_2.exam"},
        {"Final.EXAM", "Final.exam"},
        {"a.exam.exam", "a.exam"},
        {"notes.exam", "notes.exam"},
        {"", ".exam"},
        {"  \t\u3000", ".exam"},
        {".exam", ".exam"},
        {"Pr\u00fcfung 1/2", "Pr_fung_1_2.exam"},
        {"  padded title  ", "padded_title.exam"},
        {"keep_these.-chars", "keep_these.-chars.exam"},
        {"a:b*c?d\"e<f>g|h\\i", "a_b_c_d_e_f_g_h_i.exam"},
        {"\u4e2d\u6587\U0001F600", "___.exam"},
        {"exam", "exam.exam"},
        {"x.Exam ", "x.exam"},
        {"bad\xFF"
         "byte",
         "bad_byte.exam"},
        // Names Windows reads as devices keep a file name of their own.
        {"NUL", "NUL_.exam"},
        {"con.txt", "con_.txt.exam"},
        {"Aux", "Aux_.exam"},
        {"prn.exam", "prn_.exam"},
        {" com1 ", "com1_.exam"},
        {"LPT9.tar.gz", "LPT9_.tar.gz.exam"},
        {"COM0", "COM0.exam"},
        {"LPT10", "LPT10.exam"},
        {"CONSOLE", "CONSOLE.exam"},
        {"my nul", "my_nul.exam"},
        {"nul_", "nul_.exam"},
        {"COM\u00b9", "COM_.exam"},
        {".nul", ".nul.exam"},
    };
    // For device names, the part before the first dot is matched without regard to case, and an
    // underscore is added after it. COM0, LPT10, CONSOLE, "nul_" and ".nul" do not match.
    for (const auto& [title, name] : cases) {
        SCOPED_TRACE(::testing::PrintToString(title));
        EXPECT_EQ(examFileName(title), name);
    }
}

// An exam touching every kind of value the file holds.
Exam richExam() {
    Exam exam;
    exam.title = "R\u00e9seau \"quoted\" \\ back";
    // The title and description hold quotes, a backslash, tabs, U+2028 and a control byte, all of
    // which must survive escaping.
    exam.description = "Line one\nLine two\ttab \u2028 \x01 ctl";
    // A negative time limit is kept as written.
    exam.timeLimitMinutes = -5;
    exam.shuffleQuestions = true;
    exam.passingScorePercent = 100;
    exam.questionRange = "1-2";
    exam.randomQuestions = true;

    Question single(QuestionType::Single, "Which?\r\nPick one");
    single.qnum = 3;
    single.choices = {{"A", "\u00e9", "", "aGVsbG8="}, {"B", "", "", ""}};
    single.correct = {"A"};
    single.tags = {"t1", ""};
    // \xC3 starts a two-byte UTF-8 sequence with no following byte, so this explanation is
    // malformed on purpose.
    single.explanation = "bad \xC3 byte";

    Question drag(QuestionType::DragDrop, "Drag");
    // Drag items are free-form JSON, with nested arrays, an empty object, exponent numbers, null
    // and false, all kept as is.
    drag.sources = {Json::parse(R"({"label":"S1","coords":[0.5,-1,2e3,3],"extra":{"k":[{},[]]}})"),
                    Json::object()};
    drag.targets = {Json::parse(R"({"label":"T1","coords":[],"n":null,"b":false})")};
    drag.mapping = {{"S1", "T1"}, {"\u00e9", "\"x\""}};

    Question empty(QuestionType::TrueFalse, "");
    exam.questions = {single, drag, empty};
    return exam;
}

// For an empty exam and the rich exam, the file bytes must equal toJson written with two-space
// indent, and parsing must give back the exam.
TEST(ExamFileBytes, WritesTheSameTextAsTheIndentedJsonOfTheDocument) {
    const std::vector<Exam> exams = {Exam{}, richExam()};
    for (std::size_t i = 0; i < exams.size(); ++i) {
        SCOPED_TRACE(i);
        Exam exam = exams[i];
        const std::string bytes = examFileBytes(exam);
        EXPECT_EQ(bytes, toJsonText(exam.toJson(), JsonStyle::Indented2));
        // Malformed UTF-8 comes back as U+FFFD; everything else as it was.
        Exam readable = exam;
        // Only the explanation holds malformed bytes in richExam, so only it is made lossy in the
        // expected copy.
        for (Question& q : readable.questions) {
            q.explanation = text::decodeUtf8Lossy(q.explanation);
        }
        EXPECT_EQ(parseExamDocument(bytes), readable);
    }
}

// Pictures at the question, answer and choice paths are read and written base64 into the file. The
// image_path entry is still written.
TEST(ExamFileBytes, EmbedsPictureFilesIntoTheFileAndTheExam) {
    const TempFolder folder;
    const std::string png = folder.write("question.png", kPng);
    const std::string jpeg = folder.write("answer.jpg", kJpeg);

    Exam exam;
    Question q(QuestionType::Single, "Q");
    q.imagePath = png;
    q.answerImagePath = jpeg;
    q.choices = {{"A", "Alpha", jpeg, ""}, {"B", "Beta", "", ""}};
    q.correct = {"A"};
    exam.questions.push_back(q);

    const std::string bytes = examFileBytes(exam);
    // The output starts with "{" and a newline. An exam with no title is written as "Untitled
    // Exam".
    EXPECT_EQ(bytes.substr(0, 2), "{\n");
    EXPECT_THAT(bytes, HasSubstr("\n  \"title\": \"Untitled Exam\",\n"));

    const Json file = parseJson(bytes);
    const Json& written = file["questions"][0];
    EXPECT_EQ(written["image_data"], kPngBase64);
    EXPECT_EQ(written["answer_image_data"], kJpegBase64);
    EXPECT_EQ(written["choices"][0]["image_data"], kJpegBase64);
    EXPECT_EQ(written["choices"][1]["image_data"], "");
    EXPECT_EQ(written["image_path"], png);

    // The exam in memory now carries the pictures too.
    EXPECT_EQ(exam.questions[0].imageData, kPngBase64);
    EXPECT_EQ(exam.questions[0].answerImageData, kJpegBase64);
    EXPECT_EQ(exam.questions[0].choices[0].imageData, kJpegBase64);

    // On another computer the paths lead nowhere, and the pictures still show.
    fs::remove(png);
    fs::remove(jpeg);
    const Exam elsewhere = parseExamDocument(bytes);
    EXPECT_EQ(questionImageBytes(elsewhere.questions[0]), Bytes(kPng.begin(), kPng.end()));

    // Writing again after the files are gone gives identical bytes, because the pictures now live
    // in the exam.
    EXPECT_EQ(examFileBytes(exam), bytes);
}

TEST(ExamFileBytes, NeverPullsOtherLocalFilesIntoTheFile) {
    const TempFolder folder;
    const std::string secret = "user:password-hash:do-not-share";
    const std::string secretPath = folder.write("secrets.txt", secret);
    // All three picture paths point to a text file rather than a picture.
    Exam exam = parseExamDocument(
        R"({"questions":[{"text":"Q","image_path":")" + secretPath + R"(","answer_image_path":")" +
        secretPath + R"(","choices":[{"label":"A","image_path":")" + secretPath + R"("}]}]})");

    const std::string bytes = examFileBytes(exam);
    // The file's base64 appears nowhere, and every image_data field is written empty.
    EXPECT_THAT(bytes, Not(HasSubstr(base64Encode(secret))));
    const Json written = parseJson(bytes)["questions"][0];
    EXPECT_EQ(written["image_data"], "");
    EXPECT_EQ(written["answer_image_data"], "");
    EXPECT_EQ(written["choices"][0]["image_data"], "");
}

TEST(ParseExamDocument, ReadsAnExamAndReportsWhatIsWrong) {
    // qnum given as the string "12" reads as a number, and the lowercase correct label "a" reads
    // as "A". The result validates.
    const Exam exam = parseExamDocument(R"({
      "title": "Imported",
      "questions": [{"qtype": "truefalse", "text": "Sky is blue", "qnum": "12",
                     "choices": [{"label": "A", "text": "True"}, {"label": "B", "text": "False"}],
                     "correct": ["a"]}]
    })");
    EXPECT_EQ(exam.title, "Imported");
    ASSERT_EQ(exam.questions.size(), 1u);
    EXPECT_EQ(exam.questions[0].qnum, 12);
    EXPECT_EQ(exam.questions[0].correct, std::vector<std::string>{"A"});
    EXPECT_EQ(exam.questions[0].validate(), std::nullopt);

    // Cut-off or empty text throws JsonParseError. A top-level array, or a choice that is not an
    // object, throws FormatError.
    EXPECT_THROW(parseExamDocument("{\"title\": "), JsonParseError);
    EXPECT_THROW(parseExamDocument(""), JsonParseError);
    EXPECT_THROW(parseExamDocument("[{\"title\":\"x\"}]"), FormatError);
    EXPECT_THROW(parseExamDocument(R"({"questions":[{"choices":[1]}]})"), FormatError);
}

} // namespace
} // namespace orvanta

namespace orvanta {
namespace {

// Every region item of a drag-and-drop question usually carries the whole
// picture again. In memory the copies are one picture, shared by the question,
// its items and every later version; the file written holds them as they were
// read, key for key.
TEST(RegionItemPictureTest, CopiesOfTheQuestionPictureAreHeldOnceAndWrittenBackAsRead) {
    // The same long picture string is repeated in three source items, while the target carries a
    // different value of its own.
    const std::string picture = "iVBORw0KGgo" + std::string(4000, 'A');
    Json question = Json::object();
    question["qtype"] = "dragdrop";
    question["text"] = "Drag each device onto its layer";
    question["image_data"] = picture;
    question["sources"] = Json::array();
    for (int i = 1; i <= 3; ++i) {
        Json item = Json::object();
        item["label"] = "S" + std::to_string(i);
        item["parent_image_data"] = picture;
        item["coords"] = Json::array({0, 0, 10, 10});
        question["sources"].push_back(item);
    }
    Json own = Json::object();
    own["label"] = "T1";
    own["parent_image_data"] = "iVBORw0KGgoother";
    question["targets"] = Json::array({own});
    Json document = Json::object();
    document["title"] = "Layers";
    document["questions"] = Json::array({question});

    const Exam exam = parseExamDocument(toJsonText(document, JsonStyle::Compact));
    const Question& read = exam.questions[0];
    for (const Json& item : read.sources) {
        // In memory, each source copy equal to the question's image_data becomes a marker. The
        // target's different value stays as text.
        EXPECT_TRUE(isQuestionPictureMarker(item["parent_image_data"]));
    }
    EXPECT_EQ(read.targets[0]["parent_image_data"], "iVBORw0KGgoother");

    // Both examDocumentText and Question::toJson expand the markers back into the full picture, so
    // the items equal what was read.
    const Json written = parseJson(examDocumentText(exam));
    EXPECT_EQ(written["questions"][0]["sources"], question["sources"]);
    EXPECT_EQ(written["questions"][0]["targets"], question["targets"]);
    EXPECT_EQ(exam.questions[0].toJson()["sources"], question["sources"]);

    // A copy of the question, as an editor or a later version makes, shares it.
    Question copy = read;
    copy.text = "Edited";
    // Copying a question shares its picture data with the original.
    EXPECT_TRUE(copy.imageData.sharesWith(read.imageData));
}

} // namespace
} // namespace orvanta
