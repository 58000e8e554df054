#pragma once

#include "app/text/base64.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct Exam;
struct Question;

// True when the bytes start like a PNG, JPEG, GIF, BMP or WebP picture.
bool looksLikePicture(const std::uint8_t* data, std::size_t size);

// The bytes of a picture file, or nothing when the trimmed path is empty, no file
// exists at the path as given, it cannot be read, or it is not a picture.
std::optional<Bytes> readPictureFile(const std::string& path);

// Base64 of a picture file, or the empty text (see readPictureFile).
std::string imagePathToBase64(const std::string& path);
// Embedded data first, then the picture file.
std::optional<Bytes> questionImageBytes(const Question& question);
// True when a picture of the question has a file but no data yet.
bool wantsEmbedding(const Question& question);
// Fills empty picture data from the picture files; existing data is kept.
// Only the questions that want it are changed, so the others stay shared.
void embedImagesIntoExam(Exam& exam);

} // namespace orvanta
