#pragma once

#include <filesystem>
#include <string_view>

namespace orvanta {

// Who may read a file written here.
enum class FileAccess {
    // The owner only (0600); a missing folder is created as by createPrivateFolder.
    OwnerOnly,
    // As the user's file-creation mask says, like any file the user saves for
    // others (an exam in the downloads folder); a missing folder is created likewise.
    AsUserDefault,
};

// Replaces the file's content as a whole: a temporary file beside it is written,
// flushed to disk and renamed over it, so a crash leaves the old or the new
// content, never a mix. False on any failure.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileAccess access = FileAccess::OwnerOnly);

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
