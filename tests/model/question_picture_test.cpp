/*
 * Checks how a drag-and-drop question's picture is found: the question's Base64 data, then its
 * file, then source items, then target items, taking the first that decodes to a recognised
 * picture. questionPictureSources lists those places in that order without blanks or repeats, and
 * pictureBytes over that list must give the same bytes as questionPictureBytes. questionPictureKey
 * must change only when that list changes, and answer, choice and region pictures are checked with
 * their own rules.
 */
#include "app/model/question.h"
#include "app/model/question_picture.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using test_support::kJpeg;
using test_support::kJpegBase64;
using test_support::kPng;
using test_support::kPngBase64;

// Two more pictures, told apart by their signatures.
const std::string kGif = std::string("GIF89a\x01\x00\x01\x00", 10);
// Encoded with the code's own base64Encode, so each Base64 constant always matches its raw bytes.
const std::string kGifBase64 = base64Encode(kGif);
const std::string kWebp = std::string("RIFF\x1A\0\0\0WEBPVP8 ", 16);
const std::string kWebpBase64 = base64Encode(kWebp);
// Base64, but of no picture; and no Base64 at all.
const std::string kWordsBase64 = base64Encode("plain words, no picture");
// The percent sign is outside the Base64 alphabet, so decoding fails outright rather than giving
// bytes that are no picture.
const std::string kNotBase64 = "%%%";

// Optional bytes become optional text so EXPECT_EQ can compare them with the string constants and
// print them readably on failure; no bytes stays nullopt.
std::optional<std::string> asText(const std::optional<Bytes>& bytes) {
    return bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end()))
                 : std::nullopt;
}

Json item(const char* json) {
    return Json::parse(json);
}

// Every item gets the same fixed label, so each case varies only the picture key and its value.
Json itemWith(const std::string& key, const std::string& value) {
    Json object = Json::object();
    object["label"] = "S";
    object[key] = value;
    return object;
}

// Members are initialised in declaration order, so folder must come first because each path below
// writes into it. notAPictureFile has a picture's extension but text content, so the content must
// decide; missingFile is never written.
class QuestionPictureTest : public testing::Test {
protected:
    test_support::TempFolder folder;
    const std::string pngFile = folder.write("diagram.png", kPng);
    const std::string jpegFile = folder.write("photo.jpg", kJpeg);
    const std::string notAPictureFile = folder.write("notes.png", "plain words");
    const std::string missingFile = (folder.path() / "gone.png").string();
};

TEST_F(QuestionPictureTest, TheQuestionPictureIsTheFirstSourceThatHoldsAPicture) {
    struct Case {
        const char* name;
        std::string imageData;
        std::string imagePath;
        std::vector<Json> sources;
        std::vector<Json> targets;
        std::optional<std::string> picture;
    };
    // A place that fails, by bad Base64, bytes that are no picture, an unreadable or missing file,
    // a blank value or a non-object item, passes the search on to the next place.
    const Case cases[] = {
        {"embedded data", kPngBase64, "", {}, {}, kPng},
        {"embedded data wins over the file", kGifBase64, jpegFile, {}, {}, kGif},
        {"a data-URL prefix and line breaks are dropped",
         "data:image/png;base64," + kPngBase64.substr(0, 8) + "\r\n" + kPngBase64.substr(8),
         "",
         {},
         {},
         kPng},
        {"data that is no Base64: the file", kNotBase64, jpegFile, {}, {}, kJpeg},
        {"data that is no picture: the file", kWordsBase64, jpegFile, {}, {}, kJpeg},
        {"blank data: the file", " \n", pngFile, {}, {}, kPng},
        {"a file that is no picture: the regions",
         "",
         notAPictureFile,
         {itemWith("parent_image_data", kGifBase64)},
         {},
         kGif},
        {"a missing file: the regions",
         "",
         missingFile,
         {itemWith("parent_image_data", kGifBase64)},
         {},
         kGif},
        {"a path of spaces names no file", "", "   ", {}, {}, std::nullopt},
        {"the file wins over the regions",
         "",
         jpegFile,
         {itemWith("parent_image_data", kGifBase64)},
         {},
         kJpeg},
        {"an item's first present key decides",
         "",
         "",
         {item(
             R"({"image_base64":"R0lGODlhAQABAA==","parent_image_data":"iVBORw0KGgoAAAANSUhEUg=="})")},
         {},
         kPng},
        {"a present empty value ends that item's choice",
         "",
         "",
         {item(R"({"parent_image_data":"","question_image_data":"R0lGODlhAQABAA=="})"),
          itemWith("image_base64", kWebpBase64)},
         {},
         kWebp},
        {"a null value is absent",
         "",
         "",
         {item(R"({"parent_image_data":null,"question_image_data":"R0lGODlhAQABAA=="})")},
         {},
         kGif},
        {"a value that is no text holds no picture",
         "",
         "",
         {item(R"({"parent_image_data":12,"question_image_data":"R0lGODlhAQABAA=="})")},
         {itemWith("parent_image_data", kWebpBase64)},
         kWebp},
        {"sources before targets",
         "",
         "",
         {item(R"({"label":"S1"})"), itemWith("question_image_data", kJpegBase64)},
         {itemWith("parent_image_data", kPngBase64)},
         kJpeg},
        {"a failing item is passed over",
         kWordsBase64,
         "",
         {itemWith("parent_image_data", kWordsBase64), Json::array({1, 2}),
          itemWith("parent_image_data", kNotBase64)},
         {itemWith("parent_image_data", kPngBase64)},
         kPng},
        {"region pictures are no question picture",
         "",
         "",
         {itemWith("crop_image_data", kPngBase64)},
         {},
         std::nullopt},
        {"nothing at all", "", "", {}, {}, std::nullopt},
    };
    // In the items, a null value counts as absent but a present empty or non-text value ends that
    // item's choice: with parent_image_data set to 12, the GIF under question_image_data is
    // skipped and the target's WebP wins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Question q(QuestionType::DragDrop, "Q");
        q.imageData = c.imageData;
        q.imagePath = c.imagePath;
        q.sources = c.sources;
        q.targets = c.targets;
        // Both the direct lookup and the lookup through the listed sources are compared, so the
        // two must follow the same order and rules.
        EXPECT_EQ(asText(questionPictureBytes(q)), c.picture);
        // The list a worker gets leads to the same bytes.
        EXPECT_EQ(asText(pictureBytes(questionPictureSources(q))), c.picture);
    }
}

TEST_F(QuestionPictureTest, SourcesAreListedOnceInOrderWithoutBlanks) {
    // Trace: AAAA comes first, then the path with its trailing space kept; the first item's
    // parent_image_data repeats AAAA and is dropped, and since that key was present BBBB is never
    // listed; the blank value is skipped; CCCC from a source makes the target's CCCC a repeat;
    // DDDD ends the list.
    Question q(QuestionType::DragDrop, "Q");
    q.imageData = "AAAA";
    q.imagePath = "/pictures/heart.png ";
    q.sources = {item(R"({"question_image_data":"BBBB","parent_image_data":"AAAA"})"),
                 item(R"({"image_base64":" "})"), item(R"({"image_base64":"CCCC"})")};
    q.targets = {item(R"({"parent_image_data":"CCCC"})"), item(R"({"image_base64":"DDDD"})")};
    using Kind = PictureSource::Kind;
    // The question's own data, repeated in every item, is tried once; the path as given.
    EXPECT_EQ(questionPictureSources(q),
              (std::vector<PictureSource>{{Kind::Embedded, "AAAA"},
                                          {Kind::File, "/pictures/heart.png "},
                                          {Kind::Embedded, "CCCC"},
                                          {Kind::Embedded, "DDDD"}}));
}

TEST_F(QuestionPictureTest, TheKeyChangesOnlyWithWhereThePictureIsLookedFor) {
    Question base(QuestionType::DragDrop, "Q");
    base.imageData = kPngBase64;
    base.imagePath = pngFile;
    base.sources = {itemWith("parent_image_data", kPngBase64)};
    base.targets = {itemWith("parent_image_data", kGifBase64)};
    const std::uint64_t key = questionPictureKey(base);

    // Text, mapping, region coordinates and a repeated source leave the listed places as they
    // were, so the key must stay equal.
    Question same = base;
    same.text = "Another text";
    same.mapping = LabelMap{{"S", "T"}};
    same.sources[0]["coords"] = {1, 2, 3, 4};
    same.sources.push_back(itemWith("parent_image_data", kPngBase64)); // a repeat
    EXPECT_EQ(questionPictureKey(same), key);

    Question data = base;
    data.imageData = kJpegBase64;
    Question path = base;
    path.imagePath = jpegFile;
    Question region = base;
    region.targets[0]["parent_image_data"] = kWebpBase64;
    // Same places in another order: base lists the PNG data, the file, then the GIF region;
    // swapped lists the file, the PNG region, then the GIF region, so the key differs even though
    // a PNG is still found first.
    Question swapped = base;
    swapped.imageData = "";
    swapped.targets.insert(swapped.targets.begin(), itemWith("parent_image_data", kPngBase64));
    for (const Question* other : {&data, &path, &region, &swapped}) {
        EXPECT_NE(questionPictureKey(*other), key);
    }
}

TEST_F(QuestionPictureTest, AnswerAndChoicePicturesTakeTheDataThenTheFile) {
    struct Case {
        std::string data;
        std::string path;
        std::optional<std::string> picture;
    };
    // Data wins over the file, a data-URL prefix followed by a line break is dropped, and when
    // neither place holds a picture the result is nullopt.
    for (const Case& c :
         {Case{kGifBase64, jpegFile, kGif}, Case{"", jpegFile, kJpeg},
          Case{"data:image/gif;base64,\n" + kGifBase64, "", kGif},
          Case{kWordsBase64, notAPictureFile, std::nullopt}, Case{"", missingFile, std::nullopt}}) {
        SCOPED_TRACE(c.data + " | " + c.path);
        EXPECT_EQ(asText(pictureBytes(c.data, c.path)), c.picture);
    }
}

TEST(RegionPicture, TheFirstPresentRegionKeyDecides) {
    struct Case {
        const char* json;
        std::optional<std::string> picture;
    };
    for (
        const Case& c : {
            // The first present region key decides, so an empty value gives nullopt despite a
            // later key, while null counts as absent; parent_image_data is no region key and a
            // JSON array is no item.
            Case{
                R"({"target_image_data":"R0lGODlhAQABAA==","block_image_data":"iVBORw0KGgoAAAANSUhEUg=="})",
                kPng},
            Case{R"({"crop_image_data":null,"source_image_data":"iVBORw0KGgoAAAANSUhEUg=="})",
                 kPng},
            Case{R"({"crop_image_data":"","source_image_data":"iVBORw0KGgoAAAANSUhEUg=="})",
                 std::nullopt},
            Case{R"({"crop_image_data":"cGxhaW4gd29yZHM="})", std::nullopt},
            Case{R"({"parent_image_data":"iVBORw0KGgoAAAANSUhEUg=="})", std::nullopt},
            Case{R"(["crop_image_data"])", std::nullopt},
        }) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(asText(regionPictureBytes(Json::parse(c.json))), c.picture);
    }
    // regionPictureText gives the deciding key's text without decoding it: empty text for a
    // present empty or non-text value, and nullopt only when no region key is present.
    EXPECT_EQ(regionPictureText(item(R"({"crop_image_data":"","block_image_data":"B"})")), "");
    EXPECT_EQ(regionPictureText(item(R"({"block_image_data":5})")), "");
    EXPECT_EQ(regionPictureText(item(R"({"label":"S1"})")), std::nullopt);
}

} // namespace
} // namespace orvanta
