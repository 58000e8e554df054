/*
 * Tests how a question's pictures are decoded and how the cache decodes them in the background.
 * The first test gives every possible source a picture of its own size, so a decoded size alone
 * shows which source won. Embedded base64 data is tried first, whether plain, behind a data-URL
 * prefix or broken by a newline. The file is read only when the data is empty, blank or does not
 * decode. The second test runs a two-entry cache, waits for its asynchronous callbacks and checks
 * which entry is dropped.
 */
#include "app/exam/question_pictures.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_pictures.h"

#include <QTest>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

using test_support::pngBase64;
using test_support::pngBytes;

// Turns the encoded picture bytes into a std::string so the temp folder can write them as a file's
// contents.
std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Every picture takes its embedded data first (a data-URL prefix and line breaks do not
// spoil it), then its file.
TEST(QuestionPictures, EachPictureTakesItsDataThenItsFile) {
    const test_support::TempFolder folder;
    // File pictures are 30, 40 and 13 pixels square and data pictures 10, 11 and 12, so no two
    // sources share a size.
    const std::string questionFile = folder.write("question.png", asText(pngBytes({30, 30})));
    const std::string answerFile = folder.write("answer.png", asText(pngBytes({40, 40})));
    const std::string choiceFile = folder.write("choice.png", asText(pngBytes({13, 13})));
    // A file with a picture's name that holds plain text, so decoding it must give a null picture.
    const std::string notAPicture = folder.write("notes.png", "plain words");

    Question q(QuestionType::Single, "Q");
    q.imagePath = questionFile;
    q.imageData = "data:image/png;base64," + pngBase64({10, 10});
    q.answerImagePath = answerFile;
    q.answerImageData = pngBase64({11, 11});
    const std::string plain = pngBase64({12, 12});
    for (const std::string& data :
         {plain, "data:image/png;base64," + plain, plain.substr(0, 10) + "\n" + plain.substr(10)}) {
        q.choices.push_back({"X", "x", "", data});
    }
    // Blank data should fall through to the file (13×13). For the last choice, undecodable data
    // falls through to a file that is not a picture, which gives nothing.
    q.choices.push_back({"Y", "y", choiceFile, "   "});
    q.choices.push_back({"Z", "z", notAPicture, "%%%"});

    QuestionPictures pictures = QuestionPictures::decode(q);
    EXPECT_EQ(pictures.question.size(), QSize(10, 10));
    EXPECT_EQ(pictures.answer.size(), QSize(11, 11));
    ASSERT_EQ(pictures.choices.size(), 5u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pictures.choices[i].size(), QSize(12, 12)) << i;
    }
    EXPECT_EQ(pictures.choices[3].size(), QSize(13, 13));
    EXPECT_TRUE(pictures.choices[4].isNull());

    // Without usable data each comes from its file; a file that is no picture gives none.
    q.imageData = "%%%";
    // Undecodable data and empty data alike must lead to the paths: 30×30 for the question and
    // 40×40 for the answer.
    q.answerImageData.clear();
    pictures = QuestionPictures::decode(q);
    EXPECT_EQ(pictures.question.size(), QSize(30, 30));
    EXPECT_EQ(pictures.answer.size(), QSize(40, 40));
    q.answerImagePath = notAPicture;
    EXPECT_TRUE(QuestionPictures::decode(q).answer.isNull());
}

TEST(QuestionPictures, TheCacheDecodesAQuestionOnceAndKeepsTheLastFew) {
    // Room for two decoded questions, so the third distinct index must push one out.
    QuestionPictureCache cache(2);
    Question q(QuestionType::Single, "Q");
    q.choices.push_back({"A", "a", "", pngBase64({7, 7})});
    int ready = 0;
    // Index 0 is asked for twice while it may still be decoding, and index 1 once. Every request
    // expects its callback, three in all.
    for (std::size_t index : {0u, 0u, 1u}) {
        cache.request(index, q, nullptr, [&](const QuestionPictures& p) {
            EXPECT_EQ(p.choices.at(0).size(), QSize(7, 7));
            ++ready;
        });
    }
    // Callbacks come through the event loop, so the test spins it until all three have run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready == 3; }));
    const QuestionPictures* first = cache.find(0);
    ASSERT_NE(first, nullptr);
    // A request for a decoded question answers at once, with the same pictures.
    cache.request(0, q, nullptr, [&](const QuestionPictures& p) { EXPECT_EQ(&p, first); });
    // No callback here. Index 0 was asked for again just above, so index 1 is the least recently
    // asked for and should be evicted.
    cache.request(2, q);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.find(2) != nullptr; }));
    EXPECT_EQ(cache.find(1), nullptr); // the least recently asked for went
    EXPECT_NE(cache.find(0), nullptr);
}

} // namespace
} // namespace orvanta
