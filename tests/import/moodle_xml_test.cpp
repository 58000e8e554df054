/*
 * Tests readMoodleXml, which turns Moodle quiz XML into Questions plus an ImportReport of the
 * blocks it could not take, each with a line, a reason, its first words and sometimes a repaired
 * question. It also tests writeMoodleXml, which turns an Exam back into that XML. The reader tests
 * load fixture files and check types, pictures, drag-and-drop regions and report lines. The
 * round-trip tests write an Exam, read it back with nothing skipped, and compare each written
 * question with expectedBack, which removes what the trip does not keep.
 */
#include "app/import/moodle_xml_reader.h"
#include "app/import/moodle_xml_writer.h"
#include "app/model/exam_file.h"
#include "tests/support/test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The pictures of the fixtures: 16 × 16, 40 × 20 and 200 × 100 PNGs.
const std::string kSmallPng =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR42mOQkztBEmIY1T"
    "CqYfhqAACQUwQQlNl6vgAAAABJRU5ErkJggg==";
const std::string kDragPng =
    "iVBORw0KGgoAAAANSUhEUgAAACgAAAAUCAIAAABwJOjsAAAAJElEQVR42mM4ISc3IIhh1OJ"
    "Ri0ctHrV41OJRi0ctHrV45FgMAFLhLK5O4QWwAAAAAElFTkSuQmCC";

std::string readData(const std::string& name) {
    return readTestFile(std::string(ORVANTA_TEST_DATA_DIR) + "/" + name);
}

// A flat view of a SkippedBlock that keeps only whether a repair exists, so ElementsAre can match
// whole report lines. operator<< prints it in failure output.
struct Skip {
    std::size_t line;
    std::string reason;
    bool repaired;

    bool operator==(const Skip&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Skip& s) {
        return out << "line " << s.line << ": " << s.reason << (s.repaired ? " (repaired)" : "");
    }
};

// Keeps the order of the report.
std::vector<Skip> skips(const ImportReport& report) {
    std::vector<Skip> out;
    for (const SkippedBlock& b : report.skipped) {
        out.push_back({b.line, b.reason, b.repaired.has_value()});
    }
    return out;
}

TEST(MoodleXmlReader, ReadsChoicesTrueFalseTheirPicturesFeedbackAndTags) {
    const TextBankRead read = readMoodleXml(readData("moodle_choices.xml"));
    EXPECT_THAT(read.report.skipped, IsEmpty());
    ASSERT_EQ(read.questions.size(), 3u);
    EXPECT_EQ(read.report.questionsRead, 3u);

    const Question& single = read.questions[0];
    EXPECT_EQ(single.qtype, QuestionType::Single);
    EXPECT_EQ(single.text, "Which topology does the office use?");
    EXPECT_EQ(single.imageData, kSmallPng);
    ASSERT_EQ(single.choices.size(), 3u);
    EXPECT_EQ(single.choices[0].label, "A");
    EXPECT_EQ(single.choices[0].text, "Bus");
    EXPECT_EQ(single.choices[1].text, "Star & switch");
    EXPECT_EQ(single.choices[2].text, "Picture");
    EXPECT_EQ(single.choices[2].imageData, kSmallPng);
    EXPECT_THAT(single.correct, ElementsAre("B"));
    EXPECT_EQ(single.explanation, "Every computer has its own cable to the switch.");
    // The question's own tags come first, then its category as one more tag; the round trip's
    // extra title tag relies on the same rule.
    EXPECT_THAT(single.tags, ElementsAre("topology", "lan", "Networking/Basics"));

    const Question& multiple = read.questions[1];
    EXPECT_EQ(multiple.qtype, QuestionType::Multiple);
    EXPECT_EQ(multiple.text, "Which ranges are private?\nPick all that apply.");
    EXPECT_THAT(multiple.correct, ElementsAre("A", "B"));
    EXPECT_THAT(multiple.tags, ElementsAre("Networking/Basics"));

    const Question& trueFalse = read.questions[2];
    EXPECT_EQ(trueFalse.qtype, QuestionType::TrueFalse);
    EXPECT_EQ(trueFalse.text, "A hub forwards frames by MAC address <always>.");
    EXPECT_THAT(trueFalse.correct, ElementsAre("B"));
    ASSERT_EQ(trueFalse.choices.size(), 2u);
    EXPECT_EQ(trueFalse.choices[0].text, "True");
    EXPECT_EQ(trueFalse.choices[1].text, "False");
    // Every question read must pass validate with no error.
    for (const Question& q : read.questions) {
        EXPECT_EQ(q.validate(), std::nullopt) << q.text;
    }
}

TEST(MoodleXmlReader, DragAndDropOntoAnImageBecomesRegionsAndAMapping) {
    const TextBankRead read = readMoodleXml(readData("moodle_dragdrop.xml"));
    EXPECT_THAT(read.report.skipped, IsEmpty());
    ASSERT_EQ(read.questions.size(), 1u);
    const Question& q = read.questions[0];
    EXPECT_EQ(q.qtype, QuestionType::DragDrop);
    EXPECT_EQ(q.text, "Drag each protocol onto its layer.");
    EXPECT_EQ(q.explanation, "IP is network, TCP transport.");
    EXPECT_THAT(q.imageData.str(), ::testing::StartsWith("iVBORw0KGgoAAAANSUhEUgAAAMgAAABk"));

    // Drag 4 is Moodle's "infinite" item, right on two zones: it becomes two sources.
    ASSERT_EQ(q.sources.size(), 5u);
    EXPECT_EQ(q.sources[0]["label"], "S1");
    EXPECT_EQ(q.sources[0]["text"], "IP");
    EXPECT_FALSE(q.sources[0].contains("coords")) << "text items are not cut from the picture";
    // The third source is a picture item, so it carries its own crop, which equals kDragPng.
    EXPECT_EQ(q.sources[2]["crop_image_data"], kDragPng);
    EXPECT_EQ(q.sources[4]["label"], "S5");
    EXPECT_EQ(q.sources[4]["text"], "Frame");
    // Every source and target refers to the question picture through the marker rather than
    // through a copy of the data.
    for (const auto* items : {&q.sources, &q.targets}) {
        for (const Json& item : *items) {
            EXPECT_TRUE(isQuestionPictureMarker(item["parent_image_data"])) << item.dump();
        }
    }

    // Zones at xleft/ytop, as large as their drag item (a picture's size, or an
    // estimate for a text), kept inside the 200 × 100 picture.
    ASSERT_EQ(q.targets.size(), 5u);
    // Each row is x1, y1, x2, y2. T1 spans 40 × 32 from (10, 10). T3 spans 40 × 20, the size of
    // the drag picture. T2 starts at x 190 and is cut at the right edge, 200. T4 and T5 come from
    // the two copies of drag 4 and are each 61 × 32.
    const std::vector<Json> coords = {{10, 10, 50, 42},
                                      {190, 50, 200, 82},
                                      {100, 70, 140, 90},
                                      {0, 60, 61, 92},
                                      {50, 60, 111, 92}};
    for (std::size_t i = 0; i < coords.size(); ++i) {
        EXPECT_EQ(q.targets[i]["label"], "T" + std::to_string(i + 1));
        EXPECT_EQ(q.targets[i]["coords"], coords[i]) << i;
    }
    EXPECT_EQ(q.targets[1]["text"], "Transport");
    EXPECT_FALSE(q.targets[2].contains("text"));
    // One source per target, each paired in order.
    EXPECT_EQ(q.mapping,
              (LabelMap{{"S1", "T1"}, {"S2", "T2"}, {"S3", "T3"}, {"S4", "T4"}, {"S5", "T5"}}));
}

TEST(MoodleXmlReader, OtherQuestionTypesAreReportedWithTheirLineAndType) {
    const TextBankRead read = readMoodleXml(readData("moodle_other_types.xml"));
    ASSERT_EQ(read.questions.size(), 1u);
    EXPECT_EQ(read.questions[0].text, "Which port does HTTPS use?");
    // The shared tail of the reasons. The word in front of it is the question's type as written in
    // the file.
    const std::string other = " question, a type this program does not take";
    EXPECT_THAT(skips(read.report),
                ElementsAre(Skip{3, "a essay" + other, false}, Skip{7, "a matching" + other, false},
                            Skip{18, "a numerical" + other, false},
                            Skip{23, "a shortanswer" + other, false},
                            Skip{27, "a cloze" + other, false},
                            Skip{31, "a description" + other, false},
                            Skip{35, "a question without a type", false}));
    // firstWords comes from the skipped question's own text.
    EXPECT_EQ(read.report.skipped[0].firstWords, "Describe the OSI model.");
    // The summary counts one kept and seven skipped, with "question" in the singular for one.
    EXPECT_EQ(reportSummary(read.report), "1 question imported, 7 skipped");
}

TEST(MoodleXmlReader, ATruncatedFileKeepsTheWholeQuestionsBeforeTheBreak) {
    const TextBankRead read = readMoodleXml(readData("moodle_truncated.xml"));
    // Questions that close before the break are kept whole.
    ASSERT_EQ(read.questions.size(), 2u);
    EXPECT_EQ(read.questions[1].text, "Pick the even number.");
    ASSERT_EQ(read.report.skipped.size(), 2u);
    EXPECT_EQ(read.report.skipped[0].line, 13u);
    EXPECT_EQ(read.report.skipped[0].firstWords, "This question is cut off");
    EXPECT_THAT(read.report.skipped[0].reason, HasSubstr("cut off"));
    EXPECT_EQ(read.report.skipped[1].line, 15u);
    EXPECT_THAT(read.report.skipped[1].reason, HasSubstr("not well formed"));
}

TEST(MoodleXmlReader, InputThatIsNoQuestionBankGivesOneReportLine) {
    // The NUL case passes its length, 14, so the string keeps the bytes after "<quiz>" instead of
    // ending there.
    const struct {
        std::string input;
        std::string reason;
    } cases[] = {
        {"", "not well formed"},
        {"hello, world", "not well formed"},
        {"<quiz>\n<question type=\"truefalse\">", "not well formed"},
        {"<?xml version=\"1.0\"?>\n<questions/>", "no <quiz> element"},
        {std::string("<quiz>\0</quiz>", 14), "not well formed"},
        // Declared Latin-1: pugixml converts it, so its offsets count more bytes.
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><quiz>\xE9\xE9\xE9\xE9<question",
         "not well formed"},
    };
    // Each input gives no question and at least one report line, and the last line's reason names
    // the problem.
    for (const auto& c : cases) {
        const TextBankRead read = readMoodleXml(c.input);
        EXPECT_THAT(read.questions, IsEmpty()) << c.input;
        ASSERT_FALSE(read.report.skipped.empty()) << c.input;
        EXPECT_THAT(read.report.skipped.back().reason, HasSubstr(c.reason)) << c.input;
    }
}

TEST(MoodleXmlReader, EntitiesOfADocumentTypeAreNeverExpanded) {
    const TextBankRead read = readMoodleXml(readData("moodle_bomb.xml"));
    // The document type's entities stay unexpanded, so neither a nested expansion nor an outside
    // file gets read.
    ASSERT_EQ(read.questions.size(), 1u);
    // Neither the billion laughs nor the external file: the references stay as written.
    EXPECT_EQ(read.questions[0].text, "Laughs: &lol9; Secrets: &xxe;");
}

TEST(MoodleXmlReader, TenThousandLevelsOfNestingAreReadWithoutRecursion) {
    // The 10000 levels appear both inside the question text, whose innermost text must come out as
    // "deep", and as junk after the question, which must not stop the read.
    constexpr int kDepth = 10000;
    std::string nestedText;
    for (int i = 0; i < kDepth; ++i) {
        nestedText += "<b>";
    }
    nestedText += "deep";
    for (int i = 0; i < kDepth; ++i) {
        nestedText += "</b>";
    }
    std::string junk;
    for (int i = 0; i < kDepth; ++i) {
        junk += "<x>";
    }
    for (int i = 0; i < kDepth; ++i) {
        junk += "</x>";
    }
    const std::string xml = "<quiz><question type=\"multichoice\"><questiontext><text>" +
                            nestedText +
                            "</text></questiontext><answer fraction=\"100\"><text>yes</text>"
                            "</answer></question>" +
                            junk + "</quiz>";
    const TextBankRead read = readMoodleXml(xml);
    ASSERT_EQ(read.questions.size(), 1u);
    EXPECT_EQ(read.questions[0].text, "deep");

    // Unclosed, the same depth ends in a report line.
    const TextBankRead cut = readMoodleXml("<quiz>" + junk.substr(0, junk.size() / 2));
    EXPECT_THAT(cut.questions, IsEmpty());
    // The unclosed document gives exactly one report line.
    ASSERT_EQ(cut.report.skipped.size(), 1u);
}

TEST(MoodleXmlReader, PicturesThatAreNoPicturesAndZonesOutsideTheImageAreReported) {
    // Three blocks, and none is kept.
    const TextBankRead read = readMoodleXml(readData("moodle_bad_pictures.xml"));
    EXPECT_THAT(read.questions, IsEmpty());
    ASSERT_EQ(read.report.skipped.size(), 3u);
    const SkippedBlock& notAPicture = read.report.skipped[0];
    EXPECT_EQ(notAPicture.line, 3u);
    EXPECT_THAT(
        notAPicture.reason,
        HasSubstr("the file \"diagram.png\" is not a picture (PNG, JPEG, GIF, BMP or WebP)"));
    // Offered without the picture, for the user to take or leave.
    ASSERT_TRUE(notAPicture.repaired.has_value());
    EXPECT_TRUE(notAPicture.repaired->question.imageData.empty());
    // Without the picture the question still validates, so it can be taken as repaired.
    EXPECT_EQ(notAPicture.repaired->question.validate(), std::nullopt);

    EXPECT_EQ(read.report.skipped[1].line, 11u);
    // A zone outside the picture gets no repair, and the reason gives the picture's size.
    EXPECT_EQ(read.report.skipped[1].reason, "drop zone 1 lies outside its 200 \u00D7 100 picture");
    EXPECT_FALSE(read.report.skipped[1].repaired.has_value());
    // A background that is not a picture is reported with a "background:" prefix in front of the
    // file's reason.
    EXPECT_THAT(read.report.skipped[2].reason, HasSubstr("background: the file"));
}

TEST(MoodleXmlReader, AnAnswerCountThatContradictsSingleIsNamedAndOfferedAsRead) {
    const TextBankRead read = readMoodleXml(readData("moodle_single_mismatch.xml"));
    EXPECT_THAT(read.questions, IsEmpty());
    ASSERT_EQ(read.report.skipped.size(), 3u);
    // Two scoring answers under a <single> that says one: this is offered as Multiple with both
    // labels.
    const SkippedBlock& two = read.report.skipped[0];
    EXPECT_EQ(two.firstWords, "Two answers give marks here.");
    EXPECT_THAT(two.reason, HasSubstr("<single> says one answer, yet 2 answers give marks"));
    ASSERT_TRUE(two.repaired.has_value());
    EXPECT_EQ(two.repaired->question.qtype, QuestionType::Multiple);
    EXPECT_THAT(two.repaired->question.correct, ElementsAre("A", "B"));

    // The opposite case is offered as Single.
    const SkippedBlock& one = read.report.skipped[1];
    EXPECT_THAT(one.reason, HasSubstr("<single> says several answers, yet only answer A"));
    ASSERT_TRUE(one.repaired.has_value());
    EXPECT_EQ(one.repaired->question.qtype, QuestionType::Single);

    // When no answer has a positive fraction there is nothing to offer.
    EXPECT_EQ(read.report.skipped[2].reason, "no answer gives marks (every fraction is 0 or less)");
    EXPECT_FALSE(read.report.skipped[2].repaired.has_value());
    // afterRepair counts the two offered questions as read: 0 kept plus 2 repaired.
    EXPECT_EQ(read.report.afterRepair().questionsRead, 2u);
}

// What a round trip gives back: the question without its picture paths (the
// pictures themselves travel embedded), without a number (the import numbers),
// and with the exam's title as one more tag (the category it was written in).
Question expectedBack(Question q, const std::string& title) {
    q.qnum.reset();
    q.imagePath.clear();
    q.answerImagePath.clear();
    for (Choice& c : q.choices) {
        c.imagePath.clear();
    }
    q.tags.push_back(title);
    return q;
}

// The keys whose values differ, each value cut short: pictures are long.
std::string differences(const Question& got, const Question& expected) {
    const Json a = got.toJson();
    const Json b = expected.toJson();
    std::string out;
    for (const auto& [key, value] : b.items()) {
        if (a[key] != value) {
            out += "\n" + key + ": " + a[key].dump().substr(0, 400) + "\n  expected " +
                   value.dump().substr(0, 400);
        }
    }
    return out;
}

// Questions of type Other are not written, so "at" follows the read list while the loop walks the
// exam. "written" is how many questions should come back.
void expectRoundTrip(const Exam& exam, std::size_t written) {
    const std::string xml = writeMoodleXml(exam);
    const TextBankRead read = readMoodleXml(xml);
    EXPECT_THAT(read.report.skipped, IsEmpty());
    ASSERT_EQ(read.questions.size(), written);
    std::size_t at = 0;
    for (const Question& q : exam.questions) {
        if (q.qtype == QuestionType::Other) {
            continue;
        }
        const Question expected = expectedBack(q, exam.title);
        // The comparison uses == with the differences text instead of EXPECT_EQ, so a mismatch
        // prints only the differing keys rather than whole pictures.
        EXPECT_TRUE(read.questions[at] == expected)
            << "question " << at + 1 << differences(read.questions[at], expected);
        ++at;
    }
}

// The sample exam has seven questions and none is of type Other, so all seven come back.
TEST(MoodleXmlRoundTrip, TheSampleExamComesBackQuestionForQuestion) {
    const Exam exam = parseExamDocument(
        readTestFile(std::string(ORVANTA_SAMPLES_DIR) + "/every-question-type.exam"));
    ASSERT_EQ(exam.questions.size(), 7u);
    expectRoundTrip(exam, 7);
}

TEST(MoodleXmlRoundTrip, AwkwardTextsLabelsSharedTargetsAndRegionPictures) {
    Exam exam;
    // The title holds "/" and XML special characters, yet it must return unchanged as the extra
    // tag even though it is written into the category path.
    exam.title = "Routing / Switching <&>";
    Question multiple(QuestionType::Multiple,
                      "Two  spaces, a <tag> & \"quotes\"\nand a second line");
    // The texts test double spaces, markup characters and "]]>", plus an empty choice text that
    // carries only a picture.
    multiple.choices = {{"A", "first  choice", {}, kSmallPng},
                        {"B", "x < y", {}, {}},
                        {"C", "", {}, kSmallPng},
                        {"D", "]]> ends CDATA", {}, {}}};
    multiple.correct = {"A", "C", "D"};
    multiple.explanation = "Because\n\nof reasons";
    multiple.tags = {"a/b", "caf\u00E9"};
    multiple.answerImageData = kDragPng;
    exam.questions.push_back(multiple);

    Question unknown;
    // A type the writer has no Moodle form for becomes Other and is left out, so 3 of the 4
    // questions come back.
    unknown.setTypeText("essay");
    unknown.text = "Left out: no Moodle form for it here";
    exam.questions.push_back(unknown);

    Question trueFalse(QuestionType::TrueFalse, "The answer is false");
    trueFalse.choices = {{"A", "True", {}, {}}, {"B", "False", {}, {}}};
    trueFalse.correct = {"B"};
    trueFalse.imageData = kSmallPng;
    exam.questions.push_back(trueFalse);

    // Labels out of sequence, two sources right on one target, a target no source
    // belongs on, fractional coordinates and a source with a picture of its own.
    Question drag(QuestionType::DragDrop, "Place them");
    drag.imageData = kDragPng;
    drag.sources = {
        Json{{"label", "S2"},
             {"text", "Cable"},
             {"coords", {1, 2, 11, 12}},
             {"parent_image_data", questionPictureMarker()}},
        Json{{"label", "S7"},
             {"coords", {2.5, 3.5, 12.5, 13.5}},
             {"crop_image_data", kSmallPng},
             {"parent_image_data", questionPictureMarker()}},
        Json{{"label", "S9"}, {"text", "Spare"}, {"parent_image_data", questionPictureMarker()}}};
    drag.targets = {Json{{"label", "T1"},
                         {"text", "Both go here"},
                         {"coords", {20, 0, 40, 19}},
                         {"parent_image_data", questionPictureMarker()}},
                    Json{{"label", "T4"},
                         {"coords", {0, 0, 10, 10}},
                         {"parent_image_data", questionPictureMarker()}}};
    // S2 and S7 share T1, while T4 and S9 stay unpaired; the labels, coordinates and unpaired
    // items must all survive the trip.
    drag.mapping = {{"S2", "T1"}, {"S7", "T1"}};
    exam.questions.push_back(drag);
    expectRoundTrip(exam, 3);
}

TEST(MoodleXmlWriter, WritesMoodleElementsWithPicturesEmbedded) {
    Exam exam;
    exam.title = "Net";
    Question q(QuestionType::Multiple, "Pick two");
    q.choices = {{"A", "a", {}, {}}, {"B", "b", {}, {}}, {"C", "c", {}, {}}};
    q.correct = {"A", "B"};
    q.imageData = "data:image/png;base64," + kSmallPng;
    exam.questions.push_back(q);
    const std::string xml = writeMoodleXml(exam);
    // The category is "$course$/top/" followed by the title.
    EXPECT_THAT(xml, HasSubstr("<text>$course$/top/Net</text>"));
    EXPECT_THAT(xml, HasSubstr("<single>false</single>"));
    // Two correct answers out of three: each correct one gets 100 / 2 = 50 and the wrong one gets
    // −100.
    EXPECT_THAT(xml, HasSubstr("<answer fraction=\"50\" format=\"html\">"));
    EXPECT_THAT(xml, HasSubstr("<answer fraction=\"-100\" format=\"html\">"));
    // The question picture is referenced as q1.png inside the escaped HTML text and embedded as a
    // base64 file. The "data:" prefix given in imageData is not part of the file's content.
    EXPECT_THAT(xml, HasSubstr("&lt;img src=&quot;@@PLUGINFILE@@/q1.png&quot;"));
    EXPECT_THAT(xml, HasSubstr("<file name=\"q1.png\" path=\"/\" encoding=\"base64\">" + kSmallPng +
                               "</file>"));
}

} // namespace
} // namespace orvanta
