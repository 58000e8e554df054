/*
 * Finds and decodes question pictures from the places a question keeps them.
 * visitQuestionPictureSources walks those places in order of preference: embedded data, the file
 * path, then the whole-picture text of each source item and each target item. It stops as soon as
 * its callback returns true. The public functions differ only in that callback: they collect every
 * place, decode until one works, or hash every text into a key. Decoding runs through bytesOf and
 * embeddedPictureBytes, which keep only bytes that looksLikePicture accepts. Region pictures are
 * read separately under the region-picture keys.
 */
#include "app/model/question_picture.h"

#include "app/model/exam_images.h"
#include "app/model/question.h"
#include "app/text/text_util.h"

#include <functional>

namespace orvanta {
namespace {

// The text under the item's first present key of `keys`: a view into the item, empty when
// that value is no text (such a value never holds a picture).
template <std::size_t N>
std::optional<std::string_view> firstPresentText(const Json& item,
                                                 const std::string_view (&keys)[N]) {
    // A value that is no object has no keys, so nothing is found.
    if (!item.is_object()) {
        return std::nullopt;
    }
    for (const std::string_view key : keys) {
        const auto it = item.find(key);
        // A null value counts as absent and the search goes on, so {"parent_image_data": null,
        // "image_base64": "x"} yields "x". A present value that is no text ends the search with an
        // empty view.
        if (it != item.end() && !it->is_null()) {
            return it->is_string() ? std::string_view(it->get_ref<const std::string&>())
                                   : std::string_view();
        }
    }
    return std::nullopt;
}

// Hands each place a question picture is looked for to `visit` (kind, text), in order of
// preference, until `visit` returns true. Region items usually all carry the question's
// own data: a text equal to one handed out before is skipped, since it would fail again.
template <typename Visit>
void visitQuestionPictureSources(std::string_view imageData, std::string_view imagePath,
                                 const std::vector<Json>& sources, const std::vector<Json>& targets,
                                 Visit&& visit) {
    // Views into the arguments, which outlive this call.
    std::vector<std::string_view> seen;
    const auto embedded = [&](std::string_view text) {
        // Blank texts are neither handed to visit nor remembered.
        if (text::trimView(text).empty()) {
            return false;
        }
        // Each text is compared with every one handed out so far, so a picture repeated across
        // many items is tried once.
        for (const std::string_view earlier : seen) {
            if (earlier == text) {
                return false;
            }
        }
        seen.push_back(text);
        return visit(PictureSource::Kind::Embedded, text);
    };
    if (embedded(imageData)) {
        return;
    }
    // The path is not put into seen, so an embedded text equal to the path is still handed out.
    if (!text::trimView(imagePath).empty() && visit(PictureSource::Kind::File, imagePath)) {
        return;
    }
    // All source items come before any target item, each group in list order.
    for (const auto* items : {&sources, &targets}) {
        for (const Json& item : *items) {
            const std::optional<std::string_view> text = firstPresentText(item, kWholePictureKeys);
            // The empty view given for a value that is no text fails the blank check in embedded.
            if (text && embedded(*text)) {
                return;
            }
        }
    }
}

// File reads from disk through readPictureFile; Embedded decodes the Base64 in memory.
std::optional<Bytes> bytesOf(PictureSource::Kind kind, std::string_view text) {
    return kind == PictureSource::Kind::File ? readPictureFile(std::string(text))
                                             : embeddedPictureBytes(text);
}

} // namespace

std::optional<Bytes> embeddedPictureBytes(std::string_view base64) {
    std::optional<Bytes> bytes = imageBytesFromBase64(base64);
    // Decoding alone is not enough: the bytes must also look like a picture.
    if (!bytes || !looksLikePicture(bytes->data(), bytes->size())) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<Bytes> pictureBytes(const PictureSource& source) {
    return bytesOf(source.kind, source.text);
}

std::optional<Bytes> pictureBytes(const std::vector<PictureSource>& sources) {
    for (const PictureSource& source : sources) {
        // The first source that yields bytes wins, and later sources are not read.
        if (std::optional<Bytes> bytes = pictureBytes(source)) {
            return bytes;
        }
    }
    return std::nullopt;
}

std::optional<Bytes> pictureBytes(std::string_view embedded, const std::string& path) {
    // The file is read only when the embedded data gives nothing.
    if (std::optional<Bytes> bytes = embeddedPictureBytes(embedded)) {
        return bytes;
    }
    return readPictureFile(path);
}

std::vector<PictureSource> questionPictureSources(std::string_view imageData,
                                                  std::string_view imagePath,
                                                  const std::vector<Json>& sources,
                                                  const std::vector<Json>& targets) {
    std::vector<PictureSource> found;
    visitQuestionPictureSources(imageData, imagePath, sources, targets,
                                [&](PictureSource::Kind kind, std::string_view text) {
                                    // Returning false keeps the walk going, so every place is
                                    // collected.
                                    found.push_back({kind, std::string(text)});
                                    return false;
                                });
    return found;
}

std::vector<PictureSource> questionPictureSources(const Question& question) {
    return questionPictureSources(question.imageData, question.imagePath, question.sources,
                                  question.targets);
}

std::optional<Bytes> questionPictureBytes(const Question& question) {
    std::optional<Bytes> bytes;
    visitQuestionPictureSources(question.imageData, question.imagePath, question.sources,
                                question.targets,
                                [&](PictureSource::Kind kind, std::string_view text) {
                                    // The walk stops at the first place whose bytes are a picture;
                                    // bytes stays empty when none is.
                                    bytes = bytesOf(kind, text);
                                    return bytes.has_value();
                                });
    return bytes;
}

std::uint64_t questionPictureKey(const Question& question) {
    std::uint64_t key = 0;
    visitQuestionPictureSources(
        question.imageData, question.imagePath, question.sources, question.targets,
        [&](PictureSource::Kind kind, std::string_view text) {
            // Doubling the hash and adding one for a file gives even values for embedded data and
            // odd ones for paths, so a path and an equal embedded text mix in differently.
            const std::uint64_t h =
                std::hash<std::string_view>{}(text)*2 + (kind == PictureSource::Kind::File ? 1 : 0);
            // Each place is folded in turn, so the key depends on the order of the places as well
            // as their texts; with no places it stays 0.
            key = (key ^ h) * 0x100000001B3ULL + 0x9E3779B97F4A7C15ULL;
            // Never stopping early makes every place count toward the key.
            return false;
        });
    return key;
}

std::optional<std::string_view> regionPictureText(const Json& item) {
    return firstPresentText(item, kRegionPictureKeys);
}

std::optional<Bytes> regionPictureBytes(const Json& item) {
    const std::optional<std::string_view> text = regionPictureText(item);
    // An item without a region-picture text yields no bytes.
    return text ? embeddedPictureBytes(*text) : std::nullopt;
}

} // namespace orvanta
