#pragma once

#include "app/text/base64.h"
#include "app/text/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which bytes make a picture of a question: the question picture, its answer picture, a
// choice picture, and the pictures that drag-and-drop region items carry. Every screen
// that shows one asks here, so a document looks the same wherever it is shown.
//
// One rule throughout: the embedded data first, then the picture file, and only bytes that
// are a picture (PNG, JPEG, GIF, BMP or WebP) count; anything else is passed over.
namespace orvanta {

struct Question;

// Keys of a region item that carry the whole question picture (the picture the regions
// were drawn on), in order of preference.
inline constexpr std::string_view kWholePictureKeys[] = {"parent_image_data", "question_image_data",
                                                         "image_base64"};
// Keys of a region item that carry a picture of that region alone, in order of preference.
inline constexpr std::string_view kRegionPictureKeys[] = {"crop_image_data", "block_image_data",
                                                          "source_image_data", "target_image_data"};

// One place a picture may be taken from.
struct PictureSource {
    enum class Kind { Embedded, File };
    Kind kind = Kind::Embedded;
    std::string text; // Base64 as documents hold it, or a file path as given

    bool operator==(const PictureSource&) const = default;
};

// Embedded picture data: Base64 with or without a "data:image...," prefix and line breaks.
// None when it is blank, no Base64, or its bytes are no picture.
std::optional<Bytes> embeddedPictureBytes(std::string_view base64);
// The bytes of the first source that holds a picture.
std::optional<Bytes> pictureBytes(const PictureSource& source);
std::optional<Bytes> pictureBytes(const std::vector<PictureSource>& sources);
// A picture with embedded data and a file: the data first, then the file.
std::optional<Bytes> pictureBytes(std::string_view embedded, const std::string& path);

// Where a question picture is looked for, in order: the embedded data, the picture file,
// then per source item and then per target item the text under its first present
// whole-picture key. A blank text, or one equal to an earlier text, is left out.
std::vector<PictureSource> questionPictureSources(std::string_view imageData,
                                                  std::string_view imagePath,
                                                  const std::vector<Json>& sources,
                                                  const std::vector<Json>& targets);
std::vector<PictureSource> questionPictureSources(const Question& question);
// The bytes of the first of those that holds a picture, without copying the texts.
std::optional<Bytes> questionPictureBytes(const Question& question);
// Equal for two questions whose picture is looked for in the same places: a hash over
// the texts of questionPictureSources, without copying them.
std::uint64_t questionPictureKey(const Question& question);

// The text under the item's first present region-picture key (a view into the item), or
// none. A present value that is empty or no text ends the search: that item has no
// picture of its own.
std::optional<std::string_view> regionPictureText(const Json& item);
// The region's own picture: embeddedPictureBytes of that text.
std::optional<Bytes> regionPictureBytes(const Json& item);

} // namespace orvanta
