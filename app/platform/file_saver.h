#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvanta {

struct SavedFile {
    bool saved = false;
    // The full path written, or why nothing was written.
    std::string pathOrError;
};

// Writes files into the user's downloads folder, given by the file-save plug-in.
class FileSaver {
public:
    static constexpr const char* kFacilityName = "file_save";

    virtual ~FileSaver() = default;

    // `fileName` is a plain name; any folder part in it is refused. The file
    // appears whole or not at all.
    virtual SavedFile save(std::span<const std::uint8_t> bytes, std::string_view fileName,
                           std::string_view mimeType) = 0;
};

} // namespace orvanta
