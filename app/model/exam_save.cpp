/*
 * Turns an exam into a named file image and hands it to a FileSaver or writes it to a chosen path.
 * prepareExamFile works on its own copy: it notes which picture fields embedding will fill,
 * embeds, writes the text and returns the filled data by path, which applyEmbeddedPictures later
 * gives the exam in memory. saveExamFileUnlessTaken compares the file already under that name with
 * the fingerprint of the last write and asks for consent instead of writing when they differ.
 * Exceptions become a failed SavedFile.
 */
#include "app/model/exam_save.h"

#include "app/model/exam_file.h"
#include "app/model/exam_images.h"
#include "app/platform/atomic_file.h"
#include "app/text/text_util.h"

#include <cstdint>
#include <exception>
#include <span>
#include <utility>
#include <vector>

namespace orvanta {

namespace {

bool wantsPicture(const std::string& data, const std::string& path) {
    return text::trimView(data).empty() && !text::trimView(path).empty();
}

// Calls `visit(data, path)` for every picture of the questions that want
// embedding; the others stay shared with the versions they came from.
template <typename Visit> void forEachPicture(Exam& exam, Visit&& visit) {
    const QuestionList& questions = exam.questions;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        if (!wantsEmbedding(questions[i])) {
            continue;
        }
        Question& q = exam.questions[i];
        visit(q.imageData, q.imagePath);
        visit(q.answerImageData, q.answerImagePath);
        for (Choice& c : q.choices) {
            visit(c.imageData, c.imagePath);
        }
    }
}

} // namespace

FileFingerprint fingerprintOf(std::string_view bytes) {
    // FNV-1a: the fingerprint only tells this program's own file from another
    // within one run, it is no protection against anyone.
    std::uint64_t hash = 14695981039346656037ull;
    // Each byte is XORed in, then multiplied by the 64-bit FNV prime; the size beside the hash
    // keeps files of different lengths apart.
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return {bytes.size(), hash};
}

std::string_view cutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t end = maxBytes;
    // Back off continuation bytes (10xxxxxx) to the start of their character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

std::string examSaveName(std::string_view title) {
    std::string name = examFileName(title);
    constexpr std::string_view extension = ".exam";
    // examFileName always ends in ".exam", so dropping five bytes leaves the stem.
    const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
    if (stem.size() <= kMaxFileStemBytes) {
        return name;
    }
    // With the extension back, a cut name is at most 125 bytes.
    return std::string(cutUtf8(stem, kMaxFileStemBytes)) + std::string(extension);
}

PreparedExamFile prepareExamFile(Exam exam) {
    PreparedExamFile prepared;
    prepared.fileName = examSaveName(exam.title);

    // The pictures that embedding will fill, remembered by where they sit.
    std::vector<std::pair<SharedText*, const std::string*>> filled;
    // The pointers aim into this function's own copy, which embedding fills but does not resize,
    // so they are still valid in the loop below.
    forEachPicture(exam, [&filled](SharedText& data, const std::string& path) {
        if (wantsPicture(data, path)) {
            filled.emplace_back(&data, &path);
        }
    });
    embedImagesIntoExam(exam);
    prepared.bytes = examDocumentText(exam);
    // The pictures go back to the current exam, shared with this copy.
    for (const auto& [data, path] : filled) {
        // An unreadable or non-picture file leaves the data empty and is not recorded; try_emplace
        // keeps the first data when two pictures share a path.
        if (!data->empty()) {
            prepared.pictures.try_emplace(*path, *data);
        }
    }
    return prepared;
}

SavedFile savePreparedFile(const PreparedExamFile& prepared, FileSaver& saver) {
    try {
        return saver.save(std::span(reinterpret_cast<const std::uint8_t*>(prepared.bytes.data()),
                                    prepared.bytes.size()),
                          prepared.fileName, kExamMimeType);
    } catch (const std::exception& error) {
        return {false, error.what()};
    }
}

SavedFile saveBytesAs(std::string_view bytes, const std::filesystem::path& path,
                      FileAccess access) {
    try {
        // u8string gives UTF-8 on every platform; its units are copied into a plain string for
        // messages.
        const std::u8string name = path.u8string();
        const std::string text(name.begin(), name.end());
        if (writeFileAtomically(path, bytes, access)) {
            return {true, text};
        }
        return {false, "Cannot write " + text};
    } catch (const std::exception& error) {
        return {false, error.what()};
    }
}

SavedFile savePreparedFileAs(const PreparedExamFile& prepared, const std::filesystem::path& path) {
    return saveBytesAs(prepared.bytes, path, FileAccess::AsUserDefault);
}

ExamSaveOutcome saveExamFileUnlessTaken(Exam exam, FileSaver& saver,
                                        const std::optional<FileFingerprint>& ours) {
    PreparedExamFile prepared = prepareExamFile(std::move(exam));
    ExamSaveOutcome outcome;
    outcome.fileName = prepared.fileName;
    outcome.pictures = prepared.pictures;
    ExistingFile there;
    try {
        there = saver.existing(prepared.fileName);
    } catch (const std::exception&) {
        // Not knowing what is there is treated as someone else's file.
        there = {true, std::nullopt};
    }
    // Only a kept fingerprint, returned content and equal size and hash make the file ours; an
    // existing file of unknown content still needs consent.
    const bool ourOwn = ours && there.content && fingerprintOf(*there.content) == *ours;
    if (there.exists && !ourOwn) {
        outcome.needsConsent = true;
        outcome.prepared = std::move(prepared);
        return outcome;
    }
    outcome.file = savePreparedFile(prepared, saver);
    if (outcome.file.saved) {
        // Taken only after a successful save, so the next save can recognize this file.
        outcome.written = fingerprintOf(prepared.bytes);
    }
    return outcome;
}

ExamSaveOutcome saveExamFile(Exam exam, FileSaver& saver) {
    PreparedExamFile prepared = prepareExamFile(std::move(exam));
    ExamSaveOutcome outcome;
    outcome.fileName = prepared.fileName;
    outcome.file = savePreparedFile(prepared, saver);
    outcome.pictures = std::move(prepared.pictures);
    return outcome;
}

void applyEmbeddedPictures(Exam& exam, const EmbeddedPictures& pictures) {
    if (pictures.empty()) {
        return;
    }
    forEachPicture(exam, [&pictures](SharedText& data, const std::string& path) {
        if (wantsPicture(data, path)) {
            if (const auto found = pictures.find(path); found != pictures.end()) {
                data = found->second;
            }
        }
    });
}

std::string saveNotice(const SavedFile& file) {
    if (file.saved) {
        // The path is UTF-8 text; split here rather than through a path, which
        // would read it in the system's code page on Windows.
        const std::string_view path = file.pathOrError;
        const auto lastSlash = [](std::string_view s) { return s.find_last_of("/\\"); };
        // "/data/Downloads/Quiz.exam" gives "Saved Quiz.exam in Downloads"; a path without a slash
        // is shown whole, and a file at the root gets no folder.
        const std::size_t cut = lastSlash(path);
        if (cut == std::string_view::npos) {
            return "Saved " + std::string(path);
        }
        const std::string_view folderPath = path.substr(0, cut);
        const std::size_t folderCut = lastSlash(folderPath);
        const std::string_view folder =
            folderCut == std::string_view::npos ? folderPath : folderPath.substr(folderCut + 1);
        return "Saved " + std::string(path.substr(cut + 1)) +
               (folder.empty() ? std::string() : " in " + std::string(folder));
    }
    return "Could not save the exam: " + file.pathOrError;
}

} // namespace orvanta
