#include "app/model/exam_save.h"

#include "app/model/exam_file.h"
#include "app/model/exam_images.h"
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

ExamSaveOutcome saveExamFile(Exam exam, FileSaver& saver) {
    ExamSaveOutcome outcome;
    outcome.fileName = examFileName(exam.title);

    // The pictures that embedding will fill, remembered by where they sit.
    std::vector<std::pair<SharedText*, const std::string*>> filled;
    forEachPicture(exam, [&filled](SharedText& data, const std::string& path) {
        if (wantsPicture(data, path)) {
            filled.emplace_back(&data, &path);
        }
    });
    embedImagesIntoExam(exam);

    {
        const std::string bytes = examDocumentText(exam);
        try {
            outcome.file = saver.save(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                outcome.fileName, kExamMimeType);
        } catch (const std::exception& error) {
            outcome.file = {false, error.what()};
        }
    }
    // The pictures go back to the current exam, shared with this copy.
    for (const auto& [data, path] : filled) {
        if (!data->empty()) {
            outcome.pictures.try_emplace(*path, *data);
        }
    }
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
        return "Saved .exam with embedded images";
    }
    return "Could not save the exam: " + file.pathOrError;
}

} // namespace orvanta
