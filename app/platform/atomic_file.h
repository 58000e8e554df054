#pragma once

#include <filesystem>
#include <string_view>

namespace orvanta {

// Replaces the file's content as a whole: a temporary file beside it is written,
// flushed to disk and renamed over it, so a crash leaves the old or the new
// content, never a mix. The file is readable by its owner only; a missing
// folder is created as by createPrivateFolder. False on any failure.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Creates the folder (and what is missing above it) when it does not exist;
// the folder itself is made readable by its owner only. True when it exists.
bool createPrivateFolder(const std::filesystem::path& folder);

// Makes an existing folder and the files directly in it readable and writable
// by their owner only (0700 and 0600), as earlier versions did not.
void makePrivate(const std::filesystem::path& folder);

// A name beside `path` that no file uses yet, for keeping an unreadable file aside:
// "preferences.json" gives "preferences.unreadable-1.json", then "-2", ...
std::filesystem::path asideName(const std::filesystem::path& path);

} // namespace orvanta
