#include "app/import/import_flow.h"

#include "app/import/importer.h"
#include "app/text/text_util.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>

namespace orvanta {

namespace {

constexpr std::string_view kUnsupportedNotice =
    "Unsupported file type. Please select .exam or .txt";
constexpr std::string_view kNoContentNotice =
    "Could not read this file. On mobile, open it from Files/Downloads and try again.";

std::string_view withoutFolder(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string displayName(const PickedFile& file) {
    return std::string(withoutFolder(file.name.empty() ? file.path : file.name));
}

class StreamRelease {
public:
    explicit StreamRelease(FileReadStream& stream) : stream_(stream) {}
    StreamRelease(const StreamRelease&) = delete;
    StreamRelease& operator=(const StreamRelease&) = delete;
    ~StreamRelease() {
        try {
            stream_.cancel();
        } catch (...) {
            // Releasing is best effort; the read's own outcome is what counts.
        }
    }

private:
    FileReadStream& stream_;
};

std::string readStream(FileReadStream& stream) {
    const StreamRelease release(stream);
    std::string content;
    while (true) {
        StreamEvent event = stream.next();
        if (auto* chunk = std::get_if<StreamChunk>(&event)) {
            content.append(chunk->bytes.begin(), chunk->bytes.end());
        } else if (auto* error = std::get_if<StreamError>(&event)) {
            throw std::runtime_error(error->message);
        } else {
            return content;
        }
    }
}

std::optional<std::string> readContent(PickedFile& file) {
    if (file.bytes) {
        return std::string(file.bytes->begin(), file.bytes->end());
    }
    if (file.stream) {
        return readStream(*file.stream);
    }
    return std::nullopt;
}

} // namespace

ImportOutcome importExamText(Exam& exam, FilePicker& picker,
                             const std::function<void(const std::string&)>& notify,
                             std::optional<Exam>* replaced) {
    ImportOutcome outcome = ImportOutcome::Failed;
    std::string notice;
    try {
        std::optional<PickedFile> file = picker.pickFile({"txt", "exam"});
        if (!file) {
            return ImportOutcome::Cancelled;
        }
        const std::string name = displayName(*file);
        const std::string extension = importExtension(name);
        std::optional<std::string> content;
        if (extension != "txt" && extension != "exam") {
            outcome = ImportOutcome::Rejected;
            notice = kUnsupportedNotice;
        } else if (content = readContent(*file); !content || content->empty()) {
            outcome = ImportOutcome::Rejected;
            notice = kNoContentNotice;
        } else {
            std::string decoded;
            std::optional<Exam> previous =
                mergeImport(exam, Importer::parse(importedText(*content, decoded), extension));
            if (replaced != nullptr) {
                *replaced = std::move(previous);
            }
            outcome = ImportOutcome::Imported;
            notice = "Imported " + name;
        }
    } catch (const std::exception& e) {
        notice = "Import failed: " + std::string(e.what());
    } catch (...) {
        notice = "Import failed: unknown error";
    }
    notify(notice);
    return outcome;
}

} // namespace orvanta
