// Saving an exam whose pictures are known by their paths: every picture file is
// read and embedded, the document is written as two-space JSON and the file
// replaces any old one atomically, as "Save .exam with embedded images" does.
//
//   exam_save_bench --prepare FOLDER MEGABYTES
//       writes FOLDER/pictures/*.png (a PNG signature, then random bytes;
//       MEGABYTES of Base64 in all)
//       and FOLDER/unsaved.exam, whose questions name those pictures by path
//   exam_save_bench --save IN OUT_FOLDER
//       reads IN (not timed), then saves it into OUT_FOLDER, printing the time
//       and how far the process's memory grew above what it held before

#include "app/model/exam.h"
#include "app/model/exam_file.h"
#include "app/model/exam_save.h"
#include "app/platform/atomic_file.h"
#include "app/platform/file_saver.h"
#include "app/platform/memory_tuning.h"
#include "bench/bench_exam_file.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

namespace {

using namespace orvanta;
namespace fs = std::filesystem;

// Writes into one folder, atomically, as the file-save plug-in does into the
// downloads folder.
class FolderFileSaver final : public FileSaver {
public:
    explicit FolderFileSaver(fs::path folder) : folder_(std::move(folder)) {}

    SavedFile save(std::span<const std::uint8_t> bytes, std::string_view fileName,
                   std::string_view) override {
        const fs::path path = folder_ / std::string(fileName);
        const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!writeFileAtomically(path, content, FileAccess::AsUserDefault)) {
            return {false, "Cannot write " + path.string()};
        }
        return {true, path.string()};
    }

private:
    fs::path folder_;
};

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stol(line.substr(prefix.size()));
        }
    }
    return -1;
}

// Starts the peak-memory mark afresh from the memory held now.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

int prepare(const fs::path& folder, double megabytes) {
    constexpr int kQuestions = 500;
    const auto perPicture = static_cast<std::size_t>(megabytes * 1'000'000 / kQuestions * 3 / 4);
    fs::create_directories(folder / "pictures");
    Exam exam;
    exam.title = "Saved Pictures";
    for (int i = 0; i < kQuestions; ++i) {
        Question q(QuestionType::Single, "Which picture is number " + std::to_string(i + 1) + "?");
        for (const char* label : {"A", "B", "C", "D"}) {
            q.choices.push_back({label, std::string("choice ") + label, "", ""});
        }
        q.correct = {"A"};
        q.imagePath =
            (folder / "pictures" / ("picture-" + std::to_string(i + 1) + ".png")).string();
        exam.questions.push_back(std::move(q));
    }
    // Written while the pictures do not exist yet, so the document names them by path only.
    const std::string bytes = examDocumentText(exam);
    std::ofstream(folder / "unsaved.exam", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    std::mt19937_64 random(5);
    for (const Question& q : exam.questions) {
        std::string picture(perPicture, '\0');
        for (char& c : picture) {
            c = static_cast<char>(random());
        }
        // Only files that start as a picture does are embedded.
        std::memcpy(picture.data(), "\x89PNG\r\n\x1A\n", 8);
        std::ofstream(q.imagePath, std::ios::binary)
            .write(picture.data(), static_cast<std::streamsize>(picture.size()));
    }
    return 0;
}

int save(const char* in, const fs::path& outFolder) {
    std::optional<Exam> read = readBenchExam(in);
    if (!read) {
        return 1;
    }
    Exam exam = std::move(*read);
    fs::create_directories(outFolder);
    FolderFileSaver saver(outFolder);

    const long before = statusKilobytes("VmRSS");
    resetPeakMemory();
    const auto start = std::chrono::steady_clock::now();
    const ExamSaveOutcome outcome = saveExamFile(exam, saver);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = statusKilobytes("VmHWM");
    if (!outcome.file.saved) {
        std::cerr << outcome.file.pathOrError << '\n';
        return 1;
    }
    const double fileMegabytes = static_cast<double>(fs::file_size(outcome.file.pathOrError)) / 1e6;
    const double grownMegabytes = static_cast<double>(peak - before) * 1024 / 1e6;
    std::printf("save %.3f s, file %.1f MB, memory grew by %.1f MB (%.2f x the file), "
                "process peak %.1f MB\n",
                seconds, fileMegabytes, grownMegabytes, grownMegabytes / fileMegabytes,
                static_cast<double>(peak) * 1024 / 1e6);
    std::printf("saved %s\n", outcome.file.pathOrError.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    keepFreedMemoryForReuse();
    if (argc == 4 && std::strcmp(argv[1], "--prepare") == 0) {
        return prepare(argv[2], std::atof(argv[3]));
    }
    if (argc == 4 && std::strcmp(argv[1], "--save") == 0) {
        return save(argv[2], argv[3]);
    }
    std::cerr << "usage: exam_save_bench --prepare FOLDER MEGABYTES | --save IN OUT_FOLDER\n";
    return 2;
}
