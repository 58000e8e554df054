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

// A name without a dot is its own extension.
std::string lowerExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return text::toLowerAscii(dot == std::string_view::npos ? name : name.substr(dot + 1));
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

std::string decodeText(std::string&& bytes) {
    std::string decoded = text::decodeUtf8Lossy(std::move(bytes));
    // Editors on Windows like to start files with a byte-order mark; the JSON
    // reader would take it for a stray character.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (std::string_view(decoded).starts_with(bom)) {
        decoded.erase(0, bom.size());
    }
    return decoded;
}

// Builds the merged exam aside and hands it over with moves only, which cannot
// fail half-way.
void merge(Exam& exam, ImportResult&& result) {
    if (auto* imported = std::get_if<Exam>(&result)) {
        renumberQuestionsSequentially(imported->questions);
        exam = std::move(*imported);
        return;
    }
    auto& added = std::get<std::vector<Question>>(result);
    std::vector<Question> questions;
    questions.reserve(exam.questions.size() + added.size());
    questions.insert(questions.end(), exam.questions.begin(), exam.questions.end());
    questions.insert(questions.end(), std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
    renumberQuestionsSequentially(questions);
    exam.questions = std::move(questions);
}

} // namespace

ImportOutcome importExamText(Exam& exam, FilePicker& picker,
                             const std::function<void(const std::string&)>& notify) {
    ImportOutcome outcome = ImportOutcome::Failed;
    std::string notice;
    try {
        std::optional<PickedFile> file = picker.pickFile({"txt", "exam"});
        if (!file) {
            return ImportOutcome::Cancelled;
        }
        const std::string name = displayName(*file);
        const std::string extension = lowerExtension(name);
        std::optional<std::string> content;
        if (extension != "txt" && extension != "exam") {
            outcome = ImportOutcome::Rejected;
            notice = kUnsupportedNotice;
        } else if (content = readContent(*file); !content || content->empty()) {
            outcome = ImportOutcome::Rejected;
            notice = kNoContentNotice;
        } else {
            merge(exam, Importer::parse(decodeText(std::move(*content)), extension));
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
