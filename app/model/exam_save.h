#pragma once

#include "app/model/exam.h"
#include "app/platform/file_saver.h"

#include <string>
#include <unordered_map>

namespace orvanta {

// Base64 data read from picture files while saving, by the path exactly as the
// exam names it.
using EmbeddedPictures = std::unordered_map<std::string, SharedText>;

struct ExamSaveOutcome {
    std::string fileName;
    SavedFile file;
    // The pictures the save embedded; the exam in memory takes them over, so
    // that after a save it carries its pictures as the file does.
    EmbeddedPictures pictures;
};

inline constexpr char kExamMimeType[] = "application/json";

// Saves `exam` as a .exam file through `saver`: pictures known only by their
// path are embedded, the document is written as two-space JSON and handed
// over under the name examFileName gives. Reads files and may take long, so
// it works on a copy of the exam, off the UI thread.
ExamSaveOutcome saveExamFile(Exam exam, FileSaver& saver);

// Gives every picture of `exam` whose data is empty and whose path the save
// read the data it read, as embedding would have. Existing data is kept, and
// a picture added since the save started stays as it is.
void applyEmbeddedPictures(Exam& exam, const EmbeddedPictures& pictures);

// What the user is told when a save has ended.
std::string saveNotice(const SavedFile& file);

} // namespace orvanta
