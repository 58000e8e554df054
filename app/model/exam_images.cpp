/*
 * Recognizes pictures by their first bytes, reads picture files, and fills a question's empty
 * picture data with base64 of the file its path names. embedImagesIntoExam only reads each
 * question through wantsEmbedding, and takes a writable reference just for those with a picture to
 * fill, where embedOne fills every empty data field that has a path.
 */
#include "app/model/exam_images.h"

#include "app/model/exam.h"
#include "app/text/base64.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace orvanta {

bool looksLikePicture(const std::uint8_t* d, std::size_t n) {
    const auto starts = [&](std::string_view magic, std::size_t at = 0) {
        return n >= at + magic.size() && std::memcmp(d + at, magic.data(), magic.size()) == 0;
    };
    // A BMP has only a two-letter signature, so its info header size is checked too.
    const auto bmp = [&] {
        if (!starts("BM") || n < 18) {
            return false;
        }
        // The little-endian 32-bit header size at offset 14 must be one of the known BMP info
        // header sizes, such as 40 for the common one.
        const std::uint32_t info =
            d[14] | (d[15] << 8) | (d[16] << 16) | (std::uint32_t(d[17]) << 24);
        return info == 12 || info == 40 || info == 52 || info == 56 || info == 64 || info == 108 ||
               info == 124;
    };
    // WebP needs "RIFF" at 0 and "WEBP" at 8, since other formats also start with "RIFF".
    return starts("\x89PNG\r\n\x1A\n") || starts("\xFF\xD8\xFF") || starts("GIF87a") ||
           starts("GIF89a") || bmp() || (starts("RIFF") && starts("WEBP", 8));
}

std::optional<Bytes> readPictureFile(const std::string& path) {
    if (text::trimView(path).empty()) {
        return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path p(path);
    if (!std::filesystem::is_regular_file(p, ec)) {
        return std::nullopt;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Reading the signature first keeps a crafted path from pulling a large
    // non-picture file into memory.
    Bytes head(32);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // gcount tells how many of the 32 bytes arrived, so a shorter file is checked on what it has.
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (!looksLikePicture(head.data(), head.size())) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(p, ec);
    Bytes bytes = std::move(head);
    // The size only sets the reservation; a failed query still reads to the end.
    if (!ec && size > bytes.size()) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    char buffer[1 << 16];
    // The last short read fails the stream, but gcount still holds its bytes, so the tail is
    // appended before the loop ends.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    }
    // Reaching the end sets only eof and fail; bad means a real read error.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::string imagePathToBase64(const std::string& path) {
    const auto bytes = readPictureFile(path);
    return bytes ? base64Encode(bytes->data(), bytes->size()) : std::string();
}

std::optional<Bytes> questionImageBytes(const Question& question) {
    auto bytes = imageBytesFromBase64(question.imageData);
    // Data that decodes to nothing counts as absent, so the file at the path is tried.
    if (bytes && !bytes->empty()) {
        return bytes;
    }
    return readPictureFile(question.imagePath);
}

namespace {

bool wantsPicture(const std::string& data, const std::string& path) {
    return text::trimView(data).empty() && !text::trimView(path).empty();
}

void embedOne(SharedText& data, const std::string& path) {
    if (wantsPicture(data, path)) {
        data = imagePathToBase64(path);
    }
}

} // namespace

bool wantsEmbedding(const Question& q) {
    return wantsPicture(q.imageData, q.imagePath) ||
           wantsPicture(q.answerImageData, q.answerImagePath) ||
           std::any_of(q.choices.begin(), q.choices.end(),
                       [](const Choice& c) { return wantsPicture(c.imageData, c.imagePath); });
}

void embedImagesIntoExam(Exam& exam) {
    const QuestionList& questions = exam.questions;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        if (!wantsEmbedding(questions[i])) {
            continue;
        }
        Question& q = exam.questions[i];
        embedOne(q.imageData, q.imagePath);
        embedOne(q.answerImageData, q.answerImagePath);
        for (Choice& c : q.choices) {
            embedOne(c.imageData, c.imagePath);
        }
    }
}

} // namespace orvanta
