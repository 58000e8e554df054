/*
 * Runs the import of a question file in three steps. pickImportFile asks the picker for a file.
 * readPickedFile turns that file into a ParsedImport without touching the exam. mergeParsedImport
 * applies the ParsedImport to the exam and hands its notice to the caller, and importExamText
 * chains the three. Exceptions thrown while picking or reading are caught and turned into a
 * notice, so they do not escape. Files with the extension "exam" go to Importer::parse, and every
 * other accepted extension goes to readQuestionBank, whose report travels with the questions.
 */
#include "app/import/import_flow.h"

#include "app/import/importer.h"
#include "app/import/text_bank_reader.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orvanta {

namespace {

constexpr std::string_view kUnsupportedNotice =
    "Unsupported file type. Please select .exam, .txt, .csv, .gift, .md or .xml";
constexpr std::string_view kNoContentNotice =
    "Could not read this file. On mobile, open it from Files/Downloads and try again.";

// Both separators are searched, so Unix and Windows paths work: "C:\banks\a.txt" gives "a.txt",
// and a name without a separator comes back whole.
std::string_view withoutFolder(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The comparison is exact, but importExtension lowercases, so "Bank.TXT" passes as "txt". A name
// without a dot becomes its own extension, so "README" is checked as "readme" and rejected.
bool isAccepted(std::string_view extension) {
    const std::vector<std::string>& accepted = importExtensions();
    return std::find(accepted.begin(), accepted.end(), extension) != accepted.end();
}

// The folder a bank's relative picture paths start from.
std::string folderOf(const PickedFile& file) {
    const std::size_t slash = file.path.find_last_of("/\\");
    // This reads `path`, not `name`, because only the path tells where the file sits. A path
    // without a separator gives an empty folder.
    return slash == std::string::npos ? std::string() : file.path.substr(0, slash);
}

// Prefers the name the picker gives and falls back to the path. In both cases any folder is
// dropped.
std::string displayName(const PickedFile& file) {
    return std::string(withoutFolder(file.name.empty() ? file.path : file.name));
}

// Cancels the stream on every way out of readStream, including the throw for a StreamError. The
// destructor swallows exceptions because throwing from it during that unwinding would call
// std::terminate.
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

// Appends chunks until an event that is neither a chunk nor an error, which ends the read. An
// error event becomes a runtime_error, which readPickedFile reports as Failed.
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

// Bytes held in memory take precedence over a stream. A file with neither gives nullopt, which is
// reported the same way as an empty file.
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

// kUnsupportedNotice lists these extensions by hand, so a change here needs a matching change
// there.
const std::vector<std::string>& importExtensions() {
    static const std::vector<std::string> extensions{"txt", "exam", "csv", "gift", "md", "xml"};
    return extensions;
}

std::variant<PickedFile, ParsedImport> pickImportFile(FilePicker& picker) {
    // ParsedImport starts as Failed, so a thrown exception leaves that outcome with a notice. A
    // cancel sets Cancelled and leaves the notice empty.
    ParsedImport none;
    try {
        if (std::optional<PickedFile> file = picker.pickFile(importExtensions())) {
            return std::move(*file);
        }
        none.outcome = ImportOutcome::Cancelled;
    } catch (const std::exception& e) {
        none.notice = "Import failed: " + std::string(e.what());
    } catch (...) {
        none.notice = "Import failed: unknown error";
    }
    return none;
}

ParsedImport readPickedFile(PickedFile file) {
    ParsedImport parsed;
    try {
        const std::string name = displayName(file);
        parsed.fileName = name;
        const std::string extension = importExtension(name);
        std::optional<std::string> content;
        // The type is checked before anything is read, so a rejected file's content is never
        // loaded.
        if (!isAccepted(extension)) {
            parsed.outcome = ImportOutcome::Rejected;
            parsed.notice = kUnsupportedNotice;
        } else if (content = readContent(file); !content || content->empty()) {
            parsed.outcome = ImportOutcome::Rejected;
            parsed.notice = kNoContentNotice;
        } else {
            std::string decoded;
            // `text` may point into `decoded` or into `content`, so both must stay alive until
            // parsing ends.
            const std::string_view text = importedText(*content, decoded);
            // An exam document parses to a whole Exam and carries no report. Banks get the file's
            // folder so that relative picture paths can be resolved.
            if (extension == "exam") {
                parsed.result = Importer::parse(text, extension);
            } else {
                TextBankRead read = readQuestionBank(text, extension, folderOf(file));
                parsed.result = std::move(read.questions);
                parsed.report = std::move(read.report);
            }
            parsed.outcome = ImportOutcome::Imported;
            parsed.notice = "Imported " + name;
        }
    } catch (const std::exception& e) {
        parsed.outcome = ImportOutcome::Failed;
        parsed.notice = "Import failed: " + std::string(e.what());
    } catch (...) {
        parsed.outcome = ImportOutcome::Failed;
        parsed.notice = "Import failed: unknown error";
    }
    return parsed;
}

ImportOutcome mergeParsedImport(Exam& exam, ParsedImport&& parsed,
                                const std::function<void(const std::string&)>& notify,
                                std::optional<Exam>* replaced) {
    // Cancelled returns before `notify`, so a cancel shows nothing. Rejected and Failed still
    // report their notice but leave `exam` untouched.
    if (parsed.outcome == ImportOutcome::Cancelled) {
        return parsed.outcome;
    }
    if (parsed.outcome == ImportOutcome::Imported && parsed.result) {
        std::optional<Exam> previous = mergeImport(exam, std::move(*parsed.result));
        // For a text bank mergeImport gives nullopt, so `*replaced` is cleared rather than left
        // holding an earlier exam.
        if (replaced != nullptr) {
            *replaced = std::move(previous);
        }
    }
    notify(parsed.notice);
    return parsed.outcome;
}

ImportOutcome importExamText(Exam& exam, FilePicker& picker,
                             const std::function<void(const std::string&)>& notify,
                             std::optional<Exam>* replaced) {
    std::variant<PickedFile, ParsedImport> picked = pickImportFile(picker);
    // A ParsedImport from the picker (cancelled or failed) skips the reading step.
    ParsedImport parsed = std::holds_alternative<PickedFile>(picked)
                              ? readPickedFile(std::move(std::get<PickedFile>(picked)))
                              : std::move(std::get<ParsedImport>(picked));
    return mergeParsedImport(exam, std::move(parsed), notify, replaced);
}

std::size_t appendRepairedQuestions(Exam& exam, const ImportReport& report) {
    std::vector<Question> repaired = report.repairedQuestions();
    // The count is taken before the vector is moved away. With nothing repaired, the questions are
    // still renumbered.
    const std::size_t added = repaired.size();
    mergeImport(exam, ImportResult(std::move(repaired)));
    return added;
}

} // namespace orvanta
