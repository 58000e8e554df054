#include "app/model/exam_file.h"
#include "app/model/exam_images.h"
#include "app/model/exam_save.h"
#include "app/text/json_reader.h"
#include "tests/support/fake_platform.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace orvanta {
namespace {

using test_support::kJpeg;
using test_support::kJpegBase64;
using test_support::kPng;
using test_support::kPngBase64;
using test_support::TempFolder;

// A question whose pictures are known by path only, one of them unreadable.
Exam pictureExam(const TempFolder& folder) {
    Exam exam;
    exam.title = "Network Basics 2";
    Question q(QuestionType::Single, "Which cable?");
    q.imagePath = folder.write("q.png", kPng);
    q.answerImagePath = (folder.path() / "missing.png").string();
    q.choices = {{"A", "Cat 6", folder.write("a.jpg", kJpeg), ""}, {"B", "Coax", "", ""}};
    q.correct = {"A"};
    exam.questions.push_back(q);
    return exam;
}

TEST(SaveExamFile, HandsTheEmbeddedDocumentToTheSaverUnderTheTitlesName) {
    const TempFolder folder;
    const Exam exam = pictureExam(folder);
    FakeFileSaver saver;

    const ExamSaveOutcome outcome = saveExamFile(exam, saver);

    EXPECT_TRUE(outcome.file.saved);
    EXPECT_EQ(outcome.fileName, "Network_Basics_2.exam");
    ASSERT_EQ(saver.savedNames, std::vector<std::string>{"Network_Basics_2.exam"});
    EXPECT_EQ(saver.mimeTypes[0], "application/json");
    Exam embedded = exam;
    embedImagesIntoExam(embedded);
    EXPECT_EQ(saver.savedBytes[0], examDocumentText(embedded));
    const Json written = parseJson(saver.savedBytes[0])["questions"][0];
    EXPECT_EQ(written["image_data"], kPngBase64);
    EXPECT_EQ(written["answer_image_data"], "");
    EXPECT_EQ(written["choices"][0]["image_data"], kJpegBase64);

    // Only what the save read comes back; the unreadable file gives nothing.
    EXPECT_EQ(outcome.pictures.size(), 2u);
    EXPECT_EQ(outcome.pictures.at(exam.questions[0].imagePath), kPngBase64);
    EXPECT_FALSE(outcome.pictures.contains(exam.questions[0].answerImagePath));
}

TEST(SaveExamFile, SavingTheExamThatTookItsPicturesGivesTheSameBytes) {
    const TempFolder folder;
    Exam exam = pictureExam(folder);
    FakeFileSaver saver;

    const ExamSaveOutcome first = saveExamFile(exam, saver);
    applyEmbeddedPictures(exam, first.pictures);
    const ExamSaveOutcome second = saveExamFile(exam, saver);

    ASSERT_EQ(saver.savedBytes.size(), 2u);
    EXPECT_EQ(saver.savedBytes[0], saver.savedBytes[1]);
    EXPECT_TRUE(second.pictures.empty());
}

TEST(SaveExamFile, AFailedSaveReportsItsReason) {
    struct ThrowingSaver final : FileSaver {
        SavedFile save(std::span<const std::uint8_t>, std::string_view, std::string_view) override {
            throw std::runtime_error("disk on fire");
        }
    };
    FakeFileSaver refusing;
    refusing.failure = "No downloads folder";
    ThrowingSaver throwing;

    const ExamSaveOutcome refused = saveExamFile(Exam{}, refusing);
    EXPECT_FALSE(refused.file.saved);
    EXPECT_EQ(saveNotice(refused.file), "Could not save the exam: No downloads folder");
    const ExamSaveOutcome thrown = saveExamFile(Exam{}, throwing);
    EXPECT_EQ(saveNotice(thrown.file), "Could not save the exam: disk on fire");
    EXPECT_EQ(saveNotice(SavedFile{true, "/x/a.exam"}), "Saved .exam with embedded images");
}

TEST(ApplyEmbeddedPictures, FillsOnlyEmptyPicturesWhosePathTheSaveRead) {
    Exam exam;
    Question q(QuestionType::Single, "Q");
    q.imagePath = "q.png";
    q.answerImagePath = "q.png";
    q.answerImageData = "kept";
    q.choices = {{"A", "", "c.png", "  "}, {"B", "", "new.png", ""}, {"C", "", " q.png", ""}};
    exam.questions = {q};

    applyEmbeddedPictures(exam, {{"q.png", "UQ=="}, {"c.png", "Qw=="}});

    const Question& out = exam.questions[0];
    EXPECT_EQ(out.imageData, "UQ==");
    EXPECT_EQ(out.answerImageData, "kept");
    EXPECT_EQ(out.choices[0].imageData, "Qw==");
    EXPECT_EQ(out.choices[1].imageData, "");
    // The path is matched as written, as the file was opened.
    EXPECT_EQ(out.choices[2].imageData, "");
}

} // namespace
} // namespace orvanta
