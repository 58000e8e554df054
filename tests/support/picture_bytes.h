#pragma once

#include <string>

namespace orvanta::test_support {

// Picture signatures followed by a little body, with their Base64 texts.
inline const std::string kPng = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
inline const std::string kPngBase64 = "iVBORw0KGgoAAAANSUhEUg==";
inline const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11);
inline const std::string kJpegBase64 = "/9j/4AAQSkZJRgA=";

} // namespace orvanta::test_support
