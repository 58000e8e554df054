#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvanta {

struct StreamChunk {
    std::vector<std::uint8_t> bytes;
};
struct StreamEnd {};
struct StreamError {
    std::string message;
};
using StreamEvent = std::variant<StreamChunk, StreamEnd, StreamError>;

// A file's content delivered piece by piece, for platforms that hand over a
// stream instead of the whole file.
class FileReadStream {
public:
    virtual ~FileReadStream() = default;

    // The next piece, the end, or the failure that stopped reading. After the
    // end or a failure no further call is made.
    virtual StreamEvent next() = 0;
    // Releases the source. Called once reading is over, whether it finished or
    // failed.
    virtual void cancel() = 0;
};

// The file the user chose. A platform supplies its bytes, a stream of them, or
// neither when it could not read the file.
struct PickedFile {
    std::string name; // with its extension, without any folder
    std::string path; // empty where the platform gives no path
    std::optional<std::vector<std::uint8_t>> bytes;
    std::unique_ptr<FileReadStream> stream;
};

class FilePickerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FilePicker {
public:
    virtual ~FilePicker() = default;

    // Lets the user choose one file whose extension is one of `extensions`
    // (lower case, without the dot). Nothing when the user cancels or selects
    // nothing. Throws FilePickerError when the dialog itself fails.
    virtual std::optional<PickedFile> pickFile(const std::vector<std::string>& extensions) = 0;

    // Lets the user choose where to save a file, offering `suggestedName` (with
    // its extension) in the folder last used. Nothing when the user cancels, or
    // where the platform has no such dialog. Throws FilePickerError when the
    // dialog itself fails.
    virtual std::optional<std::filesystem::path>
    chooseSaveFile(std::string_view /*suggestedName*/) {
        return std::nullopt;
    }
};

} // namespace orvanta
