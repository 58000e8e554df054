/*
 * Tests the exam save flow: saveExamFile embeds each readable picture, writes the exam as JSON
 * through a FileSaver under a name examSaveName derives from the title, and reports the result,
 * that name and the pictures it read keyed by path. applyEmbeddedPictures feeds those pictures
 * back so a later save reads nothing. saveExamFileUnlessTaken asks for consent before replacing a
 * file whose fingerprint it cannot match, and hands back prepared bytes for savePreparedFileAs.
 * saveNotice turns any save result into the line shown to the user.
 */
#include "app/model/exam_file.h"
#include "app/model/exam_images.h"
#include "app/model/exam_save.h"
#include "app/text/json_reader.h"
#include "app/text/text_util.h"
#include "tests/support/fake_platform.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
    // The answer picture names a file that is never written, so reading it fails.
    q.imagePath = folder.write("q.png", kPng);
    q.answerImagePath = (folder.path() / "missing.png").string();
    // Choice A has a readable picture path and B has none, so a save of this exam reads exactly
    // two files.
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
    // The expected text embeds a copy and then serialises it, so the save must match those two
    // steps byte for byte.
    Exam embedded = exam;
    embedImagesIntoExam(embedded);
    EXPECT_EQ(saver.savedBytes[0], examDocumentText(embedded));
    const Json written = parseJson(saver.savedBytes[0])["questions"][0];
    EXPECT_EQ(written["image_data"], kPngBase64);
    // The missing answer picture becomes empty data rather than a failed save.
    EXPECT_EQ(written["answer_image_data"], "");
    EXPECT_EQ(written["choices"][0]["image_data"], kJpegBase64);

    // Only what the save read comes back; the unreadable file gives nothing.
    EXPECT_EQ(outcome.pictures.size(), 2u);
    // Pictures are keyed by the path exactly as it is stored on the question.
    EXPECT_EQ(outcome.pictures.at(exam.questions[0].imagePath), kPngBase64);
    EXPECT_FALSE(outcome.pictures.contains(exam.questions[0].answerImagePath));
}

TEST(SaveExamFile, SavingTheExamThatTookItsPicturesGivesTheSameBytes) {
    const TempFolder folder;
    Exam exam = pictureExam(folder);
    FakeFileSaver saver;

    const ExamSaveOutcome first = saveExamFile(exam, saver);
    // Filling the read pictures in leaves nothing for the second save to read, yet it still writes
    // the same document.
    applyEmbeddedPictures(exam, first.pictures);
    const ExamSaveOutcome second = saveExamFile(exam, saver);

    ASSERT_EQ(saver.savedBytes.size(), 2u);
    EXPECT_EQ(saver.savedBytes[0], saver.savedBytes[1]);
    EXPECT_TRUE(second.pictures.empty());
}

TEST(SaveExamFile, AFailedSaveReportsItsReason) {
    // This saver throws instead of returning a failed SavedFile, and the save must report the
    // exception's message the same way as a refusal.
    struct ThrowingSaver final : FileSaver {
        SavedFile save(std::span<const std::uint8_t>, std::string_view, std::string_view) override {
            throw std::runtime_error("disk on fire");
        }
    };
    FakeFileSaver refusing;
    // Setting failure makes the fake saver refuse, with that text as its reason.
    refusing.failure = "No downloads folder";
    ThrowingSaver throwing;

    const ExamSaveOutcome refused = saveExamFile(Exam{}, refusing);
    EXPECT_FALSE(refused.file.saved);
    EXPECT_EQ(saveNotice(refused.file), "Could not save the exam: No downloads folder");
    const ExamSaveOutcome thrown = saveExamFile(Exam{}, throwing);
    EXPECT_EQ(saveNotice(thrown.file), "Could not save the exam: disk on fire");
}

TEST(SaveExamFile, TheNoticeNamesTheFileAndItsFolder) {
    const struct {
        const char* path;
        const char* notice;
    } cases[] = {
        {"/home/ann/Downloads/Network_Basics.exam", "Saved Network_Basics.exam in Downloads"},
        {"C:\\Users\\ann\\Downloads\\a.exam", "Saved a.exam in Downloads"},
        {"/Übungen/b.exam", "Saved b.exam in Übungen"},
        {"/c.exam", "Saved c.exam"},
    };
    // Either kind of slash separates folders, a non-ASCII folder name is kept whole, and a file at
    // the root names no folder.
    for (const auto& c : cases) {
        EXPECT_EQ(saveNotice(SavedFile{true, c.path}), c.notice);
    }
}

// Long titles give a name every file system takes; a cut never splits a character.
TEST(SaveExamFile, ALongTitleIsCutToAFileNameEverySystemTakes) {
    const std::string longTitle(5000, 'x');
    const std::string name = examSaveName(longTitle);
    EXPECT_EQ(name, std::string(kMaxFileStemBytes, 'x') + ".exam");
    EXPECT_EQ(examSaveName("Network Basics 2"), "Network_Basics_2.exam");
    // With 200 letters before the title's own extension, the stem limit leaves only letters,
    // followed by one added extension.
    EXPECT_EQ(examSaveName(std::string(200, 'a') + ".exam"),
              std::string(kMaxFileStemBytes, 'a') + ".exam");
    // An empty title gives a bare extension, not a fallback name.
    EXPECT_EQ(examSaveName(""), ".exam");

    FakeFileSaver saver;
    Exam exam;
    exam.title = longTitle;
    EXPECT_EQ(saveExamFile(exam, saver).fileName, name);

    const std::string e = "\u00e9";         // two bytes
    const std::string emoji = "\U0001F600"; // four bytes
    const struct {
        std::string text;
        std::size_t max;
        std::size_t kept;
    } cuts[] = {
        {std::string(10, 'a'), 10, 10}, {e + e + e, 4, 4}, {e + e + e, 5, 4}, {"a" + e + e, 4, 3},
        {emoji + emoji, 7, 4},          {emoji, 3, 0},
    };
    // cutUtf8 backs off to a character boundary. Three two-byte characters at max 5 keep 4 bytes,
    // since byte 5 would start the third character. One four-byte character at max 3 keeps
    // nothing.
    for (const auto& c : cuts) {
        const std::string_view kept = cutUtf8(c.text, c.max);
        EXPECT_EQ(kept.size(), c.kept) << c.text << " at " << c.max;
        EXPECT_TRUE(text::isValidUtf8(kept));
    }
}

// Only a file this program wrote, unchanged since, is replaced without asking.
TEST(SaveExamFile, AFileOfThatNameIsReplacedSilentlyOnlyWhenItIsOurs) {
    Exam exam;
    exam.title = "Quiz";
    FakeFileSaver saver;

    // With no fingerprint and no file of this name yet, the save goes ahead, and written
    // fingerprints the bytes now stored.
    const ExamSaveOutcome first = saveExamFileUnlessTaken(exam, saver, std::nullopt);
    ASSERT_TRUE(first.file.saved);
    ASSERT_TRUE(first.written.has_value());
    EXPECT_EQ(*first.written, fingerprintOf(saver.files.at("Quiz.exam")));

    exam.description = "changed";
    // The exam has changed, but the stored file still matches the handed-back fingerprint, so it
    // is replaced without asking.
    const ExamSaveOutcome again = saveExamFileUnlessTaken(exam, saver, first.written);
    EXPECT_TRUE(again.file.saved) << "our own unchanged file was not replaced";
    EXPECT_FALSE(again.needsConsent);

    const struct {
        const char* what;
        std::function<void()> arrange;
    } taken[] = {
        {"someone else's file", [&] { saver.files["Quiz.exam"] = R"({"title":"Other"})"; }},
        {"a file we never wrote", [&] {}},
        {"an unreadable file", [&] { saver.unreadable.insert("Quiz.exam"); }},
    };
    // These are the fingerprints each case claims as ours. The first keeps ours but the content no
    // longer matches, the second claims none, and the third marks the file unreadable. All cases
    // share one saver and run in order.
    const std::optional<FileFingerprint> ours[] = {again.written, std::nullopt, again.written};
    for (std::size_t i = 0; i < std::size(taken); ++i) {
        SCOPED_TRACE(taken[i].what);
        taken[i].arrange();
        const std::size_t saves = saver.savedNames.size();
        const std::string before = saver.files["Quiz.exam"];
        const ExamSaveOutcome asked = saveExamFileUnlessTaken(exam, saver, ours[i]);
        EXPECT_TRUE(asked.needsConsent);
        EXPECT_FALSE(asked.file.saved);
        EXPECT_EQ(saver.savedNames.size(), saves) << "the file was written without asking";
        EXPECT_EQ(saver.files["Quiz.exam"], before);
        // prepared lets the caller write the file once the user agrees, without serialising the
        // exam again.
        ASSERT_TRUE(asked.prepared.has_value());
        EXPECT_EQ(asked.prepared->fileName, "Quiz.exam");
        EXPECT_EQ(asked.prepared->bytes, examDocumentText(exam));
    }
}

TEST(SaveExamFile, SaveAsWritesThePreparedBytesWhereTheUserChose) {
    const TempFolder folder;
    Exam exam;
    exam.title = "Quiz";
    const PreparedExamFile prepared = prepareExamFile(exam);
    const std::filesystem::path path = folder.path() / "chosen name.exam";
    const SavedFile saved = savePreparedFileAs(prepared, path);
    ASSERT_TRUE(saved.saved) << saved.pathOrError;
    EXPECT_EQ(test_support::readFile(path), prepared.bytes);
    EXPECT_EQ(saveNotice(saved), "Saved chosen name.exam in " + folder.path().filename().string());
}

TEST(ApplyEmbeddedPictures, FillsOnlyEmptyPicturesWhosePathTheSaveRead) {
    Exam exam;
    Question q(QuestionType::Single, "Q");
    q.imagePath = "q.png";
    q.answerImagePath = "q.png";
    // The answer's data is already set, so it stays even though its path was read.
    q.answerImageData = "kept";
    // Choice A's data of spaces counts as empty and is filled. B's path was never read, so B stays
    // empty.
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
