/*
 * Keeps the current exam and the editor's unsaved question on disk. Saves write the whole document
 * atomically; loads map the file, read it as UTF-8 and parse it. A draft or kept question that
 * exists but cannot be opened or parsed is renamed aside, so a later save does not overwrite it.
 * For the draft, the aside path is reported back to the caller.
 */
#include "app/model/exam_draft_store.h"

#include "app/model/exam_file.h"
#include "app/platform/atomic_file.h"
#include "app/platform/data_locations.h"
#include "app/platform/mapped_file.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"
#include "app/text/text_util.h"

#include <exception>
#include <utility>

namespace orvanta {

ExamDraftStore::ExamDraftStore(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path ExamDraftStore::defaultFile() {
    return dataDirectory() / "draft.exam";
}

ExamDraftStore::Loaded ExamDraftStore::load() const {
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, counts as no draft.
    if (!std::filesystem::exists(file_, ec)) {
        return {};
    }
    try {
        const std::optional<MappedFile> mapped = MappedFile::open(file_.string());
        if (mapped) {
            std::string storage;
            return {parseExamDocument(text::utf8View(mapped->bytes(), storage)), {}};
        }
    } catch (const std::exception&) {
        // Unreadable: kept aside below.
    }
    Loaded loaded;
    const std::filesystem::path aside = asideName(file_);
    std::filesystem::rename(file_, aside, ec);
    // keptAside stays empty when the rename fails, so the caller hears of a move only when it
    // happened.
    if (!ec) {
        loaded.keptAside = aside;
    }
    return loaded;
}

bool ExamDraftStore::save(const Exam& exam) const {
    return writeFileAtomically(file_, examDocumentText(exam));
}

std::filesystem::path ExamDraftStore::keptQuestionFile() const {
    return file_.parent_path() / "draft-question.json";
}

bool ExamDraftStore::saveKeptQuestion(const KeptQuestion& kept) const {
    Json json = Json::object();
    json["format"] = 1;
    json["place"] = kept.place;
    json["working"] = kept.working.toJson();
    if (kept.original) {
        json["original"] = kept.original->toJson();
    }
    return writeFileAtomically(keptQuestionFile(), toJsonText(json, JsonStyle::Compact));
}

std::optional<KeptQuestion> ExamDraftStore::loadKeptQuestion() const {
    const std::filesystem::path file = keptQuestionFile();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    try {
        const std::optional<MappedFile> mapped = MappedFile::open(file.string());
        if (mapped) {
            std::string storage;
            const Json json = parseJson(text::utf8View(mapped->bytes(), storage));
            // Only a format 1 object with a working question and an unsigned integer place is
            // accepted. Anything else, or a throw from Question::fromJson, sends the file aside.
            if (json.is_object() && json.value("format", Json()) == 1 && json.contains("working") &&
                json["place"].is_number_unsigned()) {
                KeptQuestion kept;
                kept.working = Question::fromJson(json["working"]);
                kept.place = json["place"].get<std::size_t>();
                if (json.contains("original")) {
                    kept.original = Question::fromJson(json["original"]);
                }
                return kept;
            }
        }
    } catch (const std::exception&) {
        // Unreadable: kept aside below.
    }
    // A failed rename is ignored; the file then stays in place and is read again on the next load.
    std::filesystem::rename(file, asideName(file), ec);
    return std::nullopt;
}

void ExamDraftStore::removeKeptQuestion() const {
    std::error_code ec;
    std::filesystem::remove(keptQuestionFile(), ec);
}

} // namespace orvanta
