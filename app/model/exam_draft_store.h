#pragma once

#include "app/model/exam.h"

#include <cstddef>
#include <filesystem>
#include <optional>

namespace orvanta {

// The question the editor had open, with what its Save would have done: add
// a new question, or replace `original`, which stood at `place`.
struct KeptQuestion {
    Question working;
    std::optional<Question> original;
    std::size_t place = 0;

    bool operator==(const KeptQuestion&) const = default;
};

// The current exam kept on disk between runs ("draft.exam" in the data folder),
// so that quitting, a crash or a power cut loses at most the last save. The
// file is a .exam document written atomically; a file that cannot be read is
// kept aside under a new name, never overwritten.
class ExamDraftStore {
public:
    explicit ExamDraftStore(std::filesystem::path file);
    static std::filesystem::path defaultFile();

    struct Loaded {
        // Nothing when there was no draft, or it could not be read.
        std::optional<Exam> exam;
        // Where an unreadable draft was moved; empty when nothing was moved.
        std::filesystem::path keptAside;
    };
    Loaded load() const;

    // True once the whole draft is on disk.
    bool save(const Exam& exam) const;

    const std::filesystem::path& file() const { return file_; }

    // The editor's unsaved question, kept beside the draft
    // ("draft-question.json"), written atomically like it.
    bool saveKeptQuestion(const KeptQuestion& kept) const;
    // Nothing when none was kept or it cannot be read; an unreadable one is
    // kept aside.
    std::optional<KeptQuestion> loadKeptQuestion() const;
    void removeKeptQuestion() const;
    std::filesystem::path keptQuestionFile() const;

private:
    std::filesystem::path file_;
};

} // namespace orvanta
