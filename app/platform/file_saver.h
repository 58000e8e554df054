#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvanta {

struct SavedFile {
    bool saved = false;
    // The full path written, or why nothing was written.
    std::string pathOrError;
};

// A file already in the folder under the name a save is about to use.
struct ExistingFile {
    bool exists = false;
    // Nothing when it exists but cannot be read.
    std::optional<std::string> content;
};

// Writes files into the user's downloads folder, given by the file-save plug-in.
class FileSaver {
public:
    static constexpr const char* kFacilityName = "file_save";

    virtual ~FileSaver() = default;

    // What the folder holds under `fileName` now, so that a save can tell a
    // file it wrote itself from someone else's. A saver that cannot look
    // reports no file.
    virtual ExistingFile existing(std::string_view /*fileName*/) { return {}; }

    // `fileName` is a plain name; any folder part in it is refused. The file
    // appears whole or not at all.
    virtual SavedFile save(std::span<const std::uint8_t> bytes, std::string_view fileName,
                           std::string_view mimeType) = 0;
};

} // namespace orvanta
