/*
 * Tests the helpers that turn picture text and picture files into bytes and back. Embedded text is
 * cleaned of whitespace and an image data-URL prefix, then decoded as strict standard base64.
 * Files are read whole and refused unless their first bytes carry a known picture signature.
 * questionImageBytes picks between a question's embedded data and its file. embedImagesIntoExam
 * fills empty picture data throughout an exam from those files, and a second run changes nothing.
 */
#include "app/model/exam.h"
#include "app/model/exam_images.h"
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

using ::testing::ElementsAreArray;

namespace fs = std::filesystem;

using test_support::TempFolder;

using test_support::kJpeg;
using test_support::kJpegBase64;
using test_support::kPng;
using test_support::kPngBase64;

// Copies each char into Bytes so that strings and decoded results compare directly.
Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(Base64, EncodesAndDecodesEveryLengthAndByte) {
    // Lengths 1 to 6 go through every padding case: one leftover byte gives "==", two give "=",
    // three give none. The three-byte string is built with an explicit length so that its zero
    // byte is kept.
    const std::vector<std::pair<std::string, std::string>> known = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\xFE\0", 3), "//4A"},
    };
    for (const auto& [bytes, text] : known) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base64Encode(bytes), text);
        const auto decoded = base64Decode(text);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytesOf(bytes));
    }
    // A string holding all 256 byte values in order, so that high bytes and zero are encoded too.
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    // n takes the values 0, 37, 74, 111, 148, 185 and 222, whose remainders mod 3 are 0, 1, 2, 0,
    // 1, 2, 0, so every padding case is met. The substr keeps the last n bytes, so byte 255 is
    // always in play.
    for (std::size_t n = 0; n <= all.size(); n += 37) {
        const std::string part = all.substr(all.size() - n);
        EXPECT_EQ(base64Decode(base64Encode(part)), bytesOf(part));
    }
}

// The refused texts cover a length that is not a multiple of four, characters outside the standard
// alphabet (URL-safe ones included), whitespace, too much padding, padding inside the text, and
// nonzero leftover bits in "Zh==".
TEST(Base64, RefusesTextThatIsNotStandardBase64) {
    for (const char* text : {"Zg=", "Zm9", "Zm9v!", "Zm 9v", "Zm9v\n",
                             "Z===", "Zm9v====", "-_8=", "Zh==", "Zm9vYg==Zg=="}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(base64Decode(text).has_value());
    }
}

// Whitespace covers Unicode forms too, such as U+3000, no-break space, U+FEFF and U+2028. The
// prefix match ignores case but must start with "data:image/" after any leading blanks.
TEST(CleanBase64ImageData, DropsADataUrlPrefixAndAllWhiteSpace) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {" \t\r\n\u3000", ""},
        {"iVBORw0KGgo=", "iVBORw0KGgo="},
        {"  iVBOR\r\n  w0KG go=\n", "iVBORw0KGgo="},
        {"iVBOR\u00A0w0K\uFEFFGgo=\u2028", "iVBORw0KGgo="},
        {"data:image/png;base64,iVBORw0KGgo=", "iVBORw0KGgo="},
        {"DATA:IMAGE/JPEG;BASE64,/9j/4AAQ", "/9j/4AAQ"},
        {"  Data:Image/png;base64, iVBO\nRw== ", "iVBORw=="},
        // Only the part up to the first comma goes.
        {"data:image/png;a=b,c,iVBO", "c,iVBO"},
        // Without a comma the prefix stays.
        {"data:image/png;base64 iVBO", "data:image/png;base64iVBO"},
        // Other data URLs are not pictures.
        {"data:text/plain;base64,Zm9v", "data:text/plain;base64,Zm9v"},
        {"xdata:image/png,Zm9v", "xdata:image/png,Zm9v"},
    };
    // PrintToString makes the trace show escaped control and Unicode characters rather than raw
    // ones.
    for (const auto& [input, cleaned] : cases) {
        SCOPED_TRACE(::testing::PrintToString(input));
        EXPECT_EQ(cleanBase64ImageData(input), cleaned);
    }
}

// Cleaning runs first, so prefixes and line breaks decode as in the cases above. Text that is
// empty after cleaning gives nullopt, not empty bytes. A prefix without its comma stays in the
// text, and then decoding fails.
TEST(ImageBytesFromBase64, DecodesCleanedTextOrGivesNothing) {
    const std::vector<std::pair<std::string, std::optional<Bytes>>> cases = {
        {kPngBase64, bytesOf(kPng)},
        {"data:image/png;base64," + kPngBase64, bytesOf(kPng)},
        {"DATA:IMAGE/JPEG;BASE64," + kJpegBase64, bytesOf(kJpeg)},
        {"iVBORw0K\n  GgoAAAAN\r\n\tSUhEUg==\n", bytesOf(kPng)},
        // Not checked to be a picture.
        {"Zm9v", bytesOf("foo")},
        {"", std::nullopt},
        {"  \n\t ", std::nullopt},
        {"data:image/png;base64,", std::nullopt},
        {"data:image/png;base64" + kPngBase64, std::nullopt},
        {"not base64!", std::nullopt},
        {"Zm9", std::nullopt},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(imageBytesFromBase64(text), bytes);
    }
}

// A full signature is needed: a cut-short PNG or JPEG start, "GIF88a", and a plain text that only
// begins with "BM" are all refused. A RIFF header counts only when "WEBP" follows the size field.
TEST(LooksLikePicture, KnowsTheCommonPictureSignatures) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {kPng, true},
        {kJpeg, true},
        {"GIF87a....", true},
        {"GIF89a....", true},
        {std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18), true},
        {"BM is how this note starts", false},
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), true},
        {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), false},
        {"\x89PNG\r\n", false},
        {"\xFF\xD8", false},
        {"GIF88a", false},
        {"%PDF-1.7", false},
        {"PK\x03\x04", false},
        {"<svg xmlns=", false},
        {"password=hunter2", false},
        {"", false},
    };
    // looksLikePicture takes a raw byte pointer and a length, so the string's chars are
    // reinterpreted as unsigned bytes.
    for (const auto& [bytes, picture] : cases) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        EXPECT_EQ(
            looksLikePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            picture);
    }
}

// A picture name on a text file is not enough. Paths are used exactly as given, so a leading or
// trailing blank names a different, missing file. A folder, an empty file and an empty path all
// give "".
TEST(ImagePathToBase64, ReadsPictureFilesOnly) {
    const TempFolder folder;
    const std::string png = folder.write("picture.png", kPng);
    const std::string jpeg = folder.write("photo with blanks.jpg", kJpeg);
    const std::string text = folder.write("notes.png", "a text file wearing a picture name");
    const std::string empty = folder.write("empty.png", "");

    const std::vector<std::pair<std::string, std::string>> cases = {
        {png, kPngBase64},
        {jpeg, kJpegBase64},
        {text, ""},
        {empty, ""},
        {png + " ", ""},
        {" " + png, ""},
        {png + ".missing", ""},
        {folder.path().string(), ""},
        {"", ""},
        {"   ", ""},
    };
    // readPictureFile must give a value for exactly the paths that imagePathToBase64 encodes.
    for (const auto& [path, base64] : cases) {
        SCOPED_TRACE(::testing::PrintToString(path));
        EXPECT_EQ(imagePathToBase64(path), base64);
        const auto bytes = readPictureFile(path);
        EXPECT_EQ(bytes.has_value(), !base64.empty());
    }
}

// The file is the PNG bytes followed by random bytes up to 300000, so a partial read would show up
// as a mismatch. The fixed seed 7 keeps each run the same.
TEST(ReadPictureFile, ReadsLargeFilesWhole) {
    const TempFolder folder;
    std::string big = kPng;
    std::mt19937 random(7);
    while (big.size() < 300000) {
        big.push_back(static_cast<char>(random()));
    }
    const auto bytes = readPictureFile(folder.write("big.png", big));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, bytesOf(big));
    // A file holding only the six-byte GIF signature is enough to count as a picture.
    EXPECT_EQ(imagePathToBase64(folder.write("tiny.gif", "GIF89a")), base64Encode("GIF89a"));
}

// Embedded data is used when it decodes, even if a picture file also exists. Data that fails to
// decode, or is blank, falls back to imagePath. The path is not trimmed.
TEST(QuestionImageBytes, PrefersEmbeddedDataThenThePictureFile) {
    const TempFolder folder;
    const std::string png = folder.write("q.png", kPng);
    const std::string text = folder.write("q.txt", "not a picture");

    struct Case {
        std::string name;
        std::string data;
        std::string path;
        std::optional<Bytes> bytes;
    };
    const std::vector<Case> cases = {
        {"embedded wins over the file", kJpegBase64, png, bytesOf(kJpeg)},
        {"embedded with a data-URL prefix", "data:image/jpeg;base64," + kJpegBase64, "",
         bytesOf(kJpeg)},
        {"bad data falls back to the file", "%%%", png, bytesOf(kPng)},
        {"blank data falls back to the file", "  \n", png, bytesOf(kPng)},
        {"file only", "", png, bytesOf(kPng)},
        {"file named with a trailing blank", "", png + " ", std::nullopt},
        {"a file that is not a picture", "", text, std::nullopt},
        {"a missing file", "", png + ".gone", std::nullopt},
        {"nothing at all", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Question q(QuestionType::Single, "Q");
        q.imageData = c.data;
        q.imagePath = c.path;
        EXPECT_EQ(questionImageBytes(q), c.bytes);
    }
}

// Only empty or blank data fields are filled, for the question, the answer and each choice. Paths
// stay as they were. A missing or non-picture file leaves the field empty.
TEST(EmbedImagesIntoExam, FillsEmptyDataFromPictureFilesAndKeepsTheRest) {
    const TempFolder folder;
    const std::string png = folder.write("q.png", kPng);
    const std::string jpeg = folder.write("a.jpg", kJpeg);
    const std::string text = folder.write("c.txt", "not a picture");

    Exam exam;
    Question first(QuestionType::Single, "Q1");
    first.imagePath = png;
    first.answerImagePath = jpeg;
    first.choices = {{"A", "from a file", png, ""},
                     {"B", "kept", jpeg, "existing"},
                     {"C", "blank data", jpeg, " \n"},
                     {"D", "not a picture", text, ""},
                     {"E", "no picture", "", ""}};
    Question second(QuestionType::DragDrop, "Q2");
    second.imageData = "existing";
    second.imagePath = png;
    second.answerImagePath = png + ".gone";
    second.answerImageData = "   ";
    second.sources = {
        Json::parse(R"({"label":"S1","image_path":")" + png + R"(","image_data":""})")};
    // Copied before embedding so the test can show that drag-and-drop source items are left alone,
    // even with an image_path and empty image_data.
    const Json sourcesBefore = second.sources[0];
    exam.questions = {first, second};

    embedImagesIntoExam(exam);

    const Question& q1 = exam.questions[0];
    EXPECT_EQ(q1.imageData, kPngBase64);
    EXPECT_EQ(q1.answerImageData, kJpegBase64);
    EXPECT_EQ(q1.imagePath, png);
    EXPECT_EQ(q1.answerImagePath, jpeg);
    std::vector<std::string> choiceData;
    for (const Choice& c : q1.choices) {
        choiceData.push_back(c.imageData);
    }
    // Per choice: A is filled from its file, B keeps its data, C has blank data replaced from the
    // JPEG, D names a non-picture, and E has no path.
    EXPECT_THAT(choiceData, ElementsAreArray({kPngBase64, std::string("existing"), kJpegBase64,
                                              std::string(""), std::string("")}));
    EXPECT_EQ(q1.choices[0].imagePath, png);

    const Question& q2 = exam.questions[1];
    EXPECT_EQ(q2.imageData, "existing");
    // Blank data counts as none; an unreadable file leaves it empty.
    EXPECT_EQ(q2.answerImageData, "");
    EXPECT_EQ(q2.sources[0], sourcesBefore);

    // A second run must leave the exam unchanged, because every field that could be filled already
    // was.
    const Exam once = exam;
    embedImagesIntoExam(exam);
    EXPECT_EQ(exam, once);
}

} // namespace
} // namespace orvanta
