// The sample exam in samples/ is what a new user imports first: it must read with
// the real reader and hold one usable question of every kind.

#include "app/model/exam_file.h"
#include "app/model/exam_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace orvanta {
namespace {

// Parses the sample file once, on the first call, into a function-local static that every test
// then shares, so the reading cost is paid a single time. A missing file is recorded as a failure
// only in whichever test calls first, and parsing still runs on the empty text that follows.
const Exam& sampleExam() {
    static const Exam exam = [] {
        std::ifstream in(std::string(ORVANTA_SAMPLES_DIR) + "/every-question-type.exam",
                         std::ios::binary);
        EXPECT_TRUE(in) << "the sample exam is missing";
        // The braces give the default end iterator, so this copies every byte of the stream in
        // binary mode into the string.
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        return parseExamDocument(text);
    }();
    return exam;
}

// Accepts only a "coords" array of exactly four integers. The first two must be non-negative, and
// the third and fourth must lie at least 5 beyond the first and second. The tests compare the
// third with the picture width and the fourth with its height, so they read the array as left,
// top, right and bottom. For example, [10, 20, 15, 25] passes with 5 by 5, while [10, 20, 14, 40]
// fails on width 4.
bool hasRectangle(const Json& item) {
    const auto coords = item.find("coords");
    if (coords == item.end() || !coords->is_array() || coords->size() != 4) {
        return false;
    }
    for (const Json& edge : *coords) {
        if (!edge.is_number_integer()) {
            return false;
        }
    }
    const auto& c = *coords;
    return c[0].get<int>() >= 0 && c[1].get<int>() >= 0 && c[2].get<int>() - c[0].get<int>() >= 5 &&
           c[3].get<int>() - c[1].get<int>() >= 5;
}

// Gives an empty string when "label" is missing or is not a string, so such an item fails every
// comparison against an expected label.
std::string label(const Json& item) {
    const auto at = item.find("label");
    return at != item.end() && at->is_string() ? at->get<std::string>() : std::string();
}

// Width and height from a PNG header, or 0 × 0 when the bytes are no PNG.
std::pair<int, int> pngSize(const Bytes& bytes) {
    // The first eight bytes must equal this table before any header field is read.
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Index 23 is the last byte read below, so anything shorter than 24 bytes is treated as no PNG
    // rather than read out of range.
    if (bytes.size() < 24 ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
        return {0, 0};
    }
    // Reads four bytes as an unsigned big-endian number, first byte most significant. For example,
    // 00 00 01 2C gives 300.
    const auto big = [&](std::size_t at) {
        return int(bytes[at]) << 24 | int(bytes[at + 1]) << 16 | int(bytes[at + 2]) << 8 |
               int(bytes[at + 3]);
    };
    // In the PNG layout the 8-byte signature is followed by a 4-byte chunk length and a 4-byte
    // chunk type, so the header's width starts at offset 16 and its height at offset 20.
    return {big(16), big(20)};
}

// With withPicture true this skips questions whose imageData is empty (true != true fails), and
// with false it skips those that have one. The returned pointer points into the static exam and
// stays valid for the whole run.
const Question* firstDragDrop(const Exam& exam, bool withPicture) {
    for (const Question& q : exam.questions) {
        if (q.qtype == QuestionType::DragDrop && q.imageData.empty() != withPicture) {
            return &q;
        }
    }
    return nullptr;
}

TEST(SampleExamTest, HoldsEveryKindOfQuestionNumberedInOrderAndEachOneIsUsable) {
    const Exam& exam = sampleExam();
    EXPECT_FALSE(exam.title.empty());
    EXPECT_FALSE(exam.description.empty());
    EXPECT_EQ(exam.timeLimitMinutes, 20);
    EXPECT_EQ(exam.passingScorePercent, 70);

    std::multiset<QuestionType> kinds;
    for (std::size_t i = 0; i < exam.questions.size(); ++i) {
        const Question& q = exam.questions[i];
        // Failures inside the loop are tagged with the 1-based position, the same number qnum must
        // carry.
        SCOPED_TRACE("question " + std::to_string(i + 1));
        kinds.insert(q.qtype);
        // Numbering must start at 1 and go up by one with no gaps or repeats, following the order
        // of the file.
        EXPECT_EQ(q.qnum, static_cast<std::int64_t>(i + 1));
        const auto problem = q.validate();
        // validate() yields a message only when something is wrong. value_or prints that message
        // and avoids reading an empty optional.
        EXPECT_FALSE(problem.has_value()) << problem.value_or("");
        if (q.qtype == QuestionType::TrueFalse) {
            // ASSERT ends the test here, so the indexing below never runs on a list without two
            // entries.
            ASSERT_EQ(q.choices.size(), 2u);
            EXPECT_EQ(q.choices[0].label, "A");
            EXPECT_EQ(q.choices[0].text, "True");
            EXPECT_EQ(q.choices[1].label, "B");
            EXPECT_EQ(q.choices[1].text, "False");
        }
        if (q.qtype == QuestionType::Multiple) {
            EXPECT_GE(q.correct.size(), 2u);
        }
    }
    // Counts over the multiset require at least two single-answer questions and at least two
    // drag-drop questions (one with a picture and one panel), and exactly one multiple-answer and
    // one true/false question.
    EXPECT_GE(kinds.count(QuestionType::Single), 2u);
    EXPECT_EQ(kinds.count(QuestionType::Multiple), 1u);
    EXPECT_EQ(kinds.count(QuestionType::TrueFalse), 1u);
    EXPECT_GE(kinds.count(QuestionType::DragDrop), 2u);
}

TEST(SampleExamTest, EveryPictureDecodesToAPngOfModerateSize) {
    // Question, answer and choice pictures each appear on some question.
    bool questionPicture = false;
    bool answerPictureWithExplanation = false;
    bool choicePictures = false;
    // ASSERT_TRUE inside the lambda returns from the lambda only. A failed decode stops that one
    // check and the loop continues.
    const auto check = [](const std::string& data) {
        const auto bytes = imageBytesFromBase64(data);
        ASSERT_TRUE(bytes.has_value());
        const auto [width, height] = pngSize(*bytes);
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        EXPECT_LE(width, 1200);
        EXPECT_LE(height, 800);
    };
    for (const Question& q : sampleExam().questions) {
        // Only single-answer questions count as carrying a question picture here. The pictures of
        // drag-drop questions are not checked by this test.
        if (q.qtype == QuestionType::Single && !q.imageData.empty()) {
            questionPicture = true;
            check(q.imageData);
        }
        if (!q.answerImageData.empty()) {
            // This is assigned rather than combined, so only the last question with an answer
            // picture decides whether an explanation was found.
            answerPictureWithExplanation = !q.explanation.empty();
            check(q.answerImageData);
        }
        // A question counts only when every choice has a picture. A question with pictures on some
        // choices is skipped, and those pictures go unchecked.
        if (!q.choices.empty() &&
            std::all_of(q.choices.begin(), q.choices.end(),
                        [](const Choice& c) { return !c.imageData.empty(); })) {
            choicePictures = true;
            for (const Choice& c : q.choices) {
                check(c.imageData);
            }
        }
    }
    EXPECT_TRUE(questionPicture);
    EXPECT_TRUE(answerPictureWithExplanation);
    EXPECT_TRUE(choicePictures);
}

TEST(SampleExamTest, PictureDragDropMarksEveryRegionInsideTheWholePicture) {
    const Question* q = firstDragDrop(sampleExam(), true);
    ASSERT_NE(q, nullptr);
    const auto whole = imageBytesFromBase64(q->imageData);
    ASSERT_TRUE(whole.has_value());
    // The region bounds below are checked against the size read from this PNG header. A width of 0
    // means the bytes were no PNG.
    const auto [width, height] = pngSize(*whole);
    ASSERT_GT(width, 0);

    // Runs the same checks over both lists. Sources must be labelled S1, S2, … and targets T1, T2,
    // … in list order.
    for (const auto* items : {&q->sources, &q->targets}) {
        const char prefix = items == &q->sources ? 'S' : 'T';
        ASSERT_FALSE(items->empty());
        for (std::size_t i = 0; i < items->size(); ++i) {
            const Json& item = (*items)[i];
            SCOPED_TRACE(item.dump().substr(0, 80));
            EXPECT_EQ(label(item), prefix + std::to_string(i + 1));
            ASSERT_TRUE(hasRectangle(item));
            // The right and bottom edges may reach the picture's width and height but not go past
            // them.
            EXPECT_LE(item["coords"][2].get<int>(), width);
            EXPECT_LE(item["coords"][3].get<int>(), height);
            ASSERT_TRUE(item.contains("parent_image_data"));
            // Writing the region item back with the question's picture must leave its
            // parent_image_data equal to that picture.
            EXPECT_EQ(writtenRegionItem(item, q->imageData)["parent_image_data"].get<std::string>(),
                      q->imageData);
        }
    }
}

TEST(SampleExamTest, PanelDragDropHasNoPictureAndNoRectanglesButDisplayTexts) {
    const Question* q = firstDragDrop(sampleExam(), false);
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->imagePath.empty());
    for (const auto* items : {&q->sources, &q->targets}) {
        ASSERT_FALSE(items->empty());
        for (const Json& item : *items) {
            EXPECT_FALSE(label(item).empty());
            EXPECT_FALSE(item.contains("coords"));
            EXPECT_FALSE(item.contains("parent_image_data"));
            ASSERT_TRUE(item.contains("text"));
            // The shown text must differ from the label, so a panel shows more than the bare
            // label.
            EXPECT_NE(item["text"].get<std::string>(), label(item));
        }
    }
}

TEST(SampleExamTest, DragDropMappingsPlaceEverySourceOnAnExistingTarget) {
    for (const bool withPicture : {true, false}) {
        const Question* q = firstDragDrop(sampleExam(), withPicture);
        ASSERT_NE(q, nullptr);
        std::set<std::string> sources;
        std::set<std::string> targets;
        for (const Json& item : q->sources) {
            sources.insert(label(item));
        }
        for (const Json& item : q->targets) {
            targets.insert(label(item));
        }
        // The set drops repeated labels, so equal sizes mean every source label is distinct.
        // Target labels are not checked for repeats.
        EXPECT_EQ(sources.size(), q->sources.size()) << "labels repeat";
        // The mapping must have as many entries as there are sources, and each entry must name a
        // known source and a known target.
        EXPECT_EQ(q->mapping.size(), sources.size());
        for (const auto& [source, target] : q->mapping) {
            EXPECT_TRUE(sources.contains(source)) << source;
            EXPECT_TRUE(targets.contains(target)) << target;
        }
    }
}

} // namespace
} // namespace orvanta
