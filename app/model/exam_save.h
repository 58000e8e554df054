#pragma once

#include "app/model/exam.h"
#include "app/platform/atomic_file.h"
#include "app/platform/file_saver.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvanta {

// Base64 data read from picture files while saving, by the path exactly as the
// exam names it.
using EmbeddedPictures = std::unordered_map<std::string, SharedText>;

// What a file held when this program wrote it: enough to know it again.
struct FileFingerprint {
    std::size_t size = 0;
    std::uint64_t hash = 0;

    bool operator==(const FileFingerprint&) const = default;
};
FileFingerprint fingerprintOf(std::string_view bytes);

// An exam made ready for a file: its name, its bytes, and the pictures that
// embedding read. Reads picture files, so it is made off the UI thread.
struct PreparedExamFile {
    std::string fileName;
    std::string bytes;
    EmbeddedPictures pictures;
};
PreparedExamFile prepareExamFile(Exam exam);

struct ExamSaveOutcome {
    std::string fileName;
    SavedFile file;
    // The pictures the save embedded; the exam in memory takes them over, so
    // that after a save it carries its pictures as the file does.
    EmbeddedPictures pictures;
    // Set when nothing was written because a file of that name holds another
    // exam; `prepared` keeps what would have been written.
    bool needsConsent = false;
    std::optional<PreparedExamFile> prepared;
    // What the downloads folder now holds under `fileName`, when this save
    // wrote it there.
    std::optional<FileFingerprint> written;
};

inline constexpr char kExamMimeType[] = "application/json";
// The longest file-name stem, in bytes of UTF-8, that every file system takes.
inline constexpr std::size_t kMaxFileStemBytes = 120;

// The download name of an exam titled `title`: examFileName, its stem cut to
// kMaxFileStemBytes.
std::string examSaveName(std::string_view title);

// `text` cut to at most `maxBytes` bytes, never inside a multi-byte character.
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);

// Saves `exam` as a .exam file through `saver`: pictures known only by their
// path are embedded, the document is written as two-space JSON and handed
// over under the name examSaveName gives. Reads files and may take long, so
// it works on a copy of the exam, off the UI thread.
ExamSaveOutcome saveExamFile(Exam exam, FileSaver& saver);

// As saveExamFile, but a file of that name is replaced only when it is the
// one this program wrote (`ours`, what it held then) and nobody changed it
// since; otherwise nothing is written and the outcome asks for consent.
ExamSaveOutcome saveExamFileUnlessTaken(Exam exam, FileSaver& saver,
                                        const std::optional<FileFingerprint>& ours);

// Hands `prepared` to `saver`, replacing what is there.
SavedFile savePreparedFile(const PreparedExamFile& prepared, FileSaver& saver);
// Writes `prepared` to `path`, a place the user chose.
SavedFile savePreparedFileAs(const PreparedExamFile& prepared, const std::filesystem::path& path);
// Any bytes to a place the user chose, replaced as a whole; the saved file's
// path as UTF-8 text, or why it failed.
SavedFile saveBytesAs(std::string_view bytes, const std::filesystem::path& path, FileAccess access);

// Gives every picture of `exam` whose data is empty and whose path the save
// read the data it read, as embedding would have. Existing data is kept, and
// a picture added since the save started stays as it is.
void applyEmbeddedPictures(Exam& exam, const EmbeddedPictures& pictures);

// What the user is told when a save has ended: the file and its folder
// ("Saved Network_Basics.exam in Downloads"), or why it failed.
std::string saveNotice(const SavedFile& file);

} // namespace orvanta
