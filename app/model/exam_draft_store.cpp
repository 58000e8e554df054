#include "app/model/exam_draft_store.h"

#include "app/model/exam_file.h"
#include "app/platform/atomic_file.h"
#include "app/platform/data_locations.h"
#include "app/platform/mapped_file.h"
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
    if (!ec) {
        loaded.keptAside = aside;
    }
    return loaded;
}

bool ExamDraftStore::save(const Exam& exam) const {
    return writeFileAtomically(file_, examDocumentText(exam));
}

} // namespace orvanta
