#pragma once

#include <filesystem>
#include <string_view>

namespace orvanta {

// Replaces the file's content as a whole: a temporary file beside it is written,
// flushed to disk and renamed over it, so a crash leaves the old or the new
// content, never a mix. Creates missing folders. False on any failure.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// A name beside `path` that no file uses yet, for keeping an unreadable file aside:
// "preferences.json" gives "preferences.unreadable-1.json", then "-2", ...
std::filesystem::path asideName(const std::filesystem::path& path);

} // namespace orvanta
