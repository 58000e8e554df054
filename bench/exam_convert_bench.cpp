// orvanta-tool convert of a big .exam (100,000 questions, no pictures) as a whole
// process, beside a plain read of the same bytes.
//
//   exam_convert_bench [--tool PATH] [--questions N] [--runs R]
//   exam_convert_bench --write PATH [--questions N]   only writes the file (for perf)
//
// Writes the file once into a temporary folder, then times `orvanta-tool convert
// in.exam -o out.exam` R times (the best run counts) and prints MB/s, the ratio
// to a plain read of the file and to a plain copy (read and write the same
// bytes), and the peak memory against the file size. A second file of a tenth
// of the questions gives the growth of the time with the size of the file. The
// two readers are timed in this process too, without the writing.

#include "app/model/exam.h"
#include "app/model/exam_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace orvanta;
namespace fs = std::filesystem;

// About a kilobyte a question once written, as a real bank's questions are.
Exam generateExam(int questions) {
    Exam exam;
    exam.title = "Bank of " + std::to_string(questions);
    exam.description = "Generated questions without pictures";
    exam.timeLimitMinutes = 90;
    for (int i = 0; i < questions; ++i) {
        const std::string n = std::to_string(i + 1);
        Question q(i % 5 == 4 ? QuestionType::Multiple : QuestionType::Single,
                   "Question " + n +
                       ": which of the following statements about the configuration of a "
                       "network interface is correct when the address is assigned "
                       "dynamically?");
        for (const char* label : {"A", "B", "C", "D"}) {
            q.choices.push_back({label,
                                 std::string("The statement under ") + label + " for question " + n,
                                 "", ""});
        }
        q.correct = i % 5 == 4 ? std::vector<std::string>{"A", "C"} : std::vector<std::string>{"B"};
        q.explanation = "Because the lease is renewed by the server, the answer of question " + n +
                        " follows from the protocol.";
        q.tags = {"network", "chapter " + std::to_string(i % 12 + 1)};
        q.qnum = i + 1;
        exam.questions.push_back(std::move(q));
    }
    return exam;
}

struct Run {
    double seconds = 0;
    long peakKb = 0;
    int status = 0;
};

// One whole process: wall time and its peak resident memory.
Run runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    Run run;
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    return run;
}

// The best of `runs` conversions of `in`.
Run convert(const std::string& tool, const fs::path& in, const fs::path& out, int runs) {
    Run best;
    for (int i = 0; i < runs; ++i) {
        const Run run = runProcess({tool, "convert", in.string(), "-o", out.string()});
        if (run.status != 0) {
            std::cerr << "orvanta-tool convert failed (status " << run.status << ")\n";
            std::exit(1);
        }
        if (i == 0 || run.seconds < best.seconds) {
            best.seconds = run.seconds;
        }
        best.peakKb = std::max(best.peakKb, run.peakKb);
    }
    return best;
}

// The shortest of `runs` timings of `work`; `work` returns false on failure.
template <typename Work> double bestSeconds(int runs, const char* what, Work work) {
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const bool done = work();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!done) {
            std::cerr << what << " failed\n";
            std::exit(1);
        }
        best = i == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

// The whole file read into memory (from the page cache), then written to `out`
// when it is given.
bool plainCopy(const fs::path& path, const fs::path* out, std::vector<char>& buffer) {
    buffer.resize(fs::file_size(path));
    std::FILE* in = std::fopen(path.c_str(), "rb");
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    std::fclose(in);
    if (got != buffer.size() || out == nullptr) {
        return got == buffer.size();
    }
    std::FILE* f = std::fopen(out->c_str(), "wb");
    const std::size_t put = std::fwrite(buffer.data(), 1, got, f);
    return std::fclose(f) == 0 && put == got;
}

std::string fileText(const fs::path& path) {
    std::string text(fs::file_size(path), '\0');
    std::ifstream(path, std::ios::binary)
        .read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

fs::path writeExam(const fs::path& folder, int questions) {
    const fs::path path = folder / ("bank" + std::to_string(questions) + ".exam");
    Exam exam = generateExam(questions);
    const std::string bytes = examFileBytes(exam);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

int main(int argc, char** argv) {
    std::string tool = (fs::path(argv[0]).parent_path() / ".." / "orvanta-tool").string();
    int questions = 100'000;
    int runs = 3;
    std::string writeOnly;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--tool") == 0) {
            tool = argv[i + 1];
        } else if (std::strcmp(argv[i], "--questions") == 0) {
            questions = std::stoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--runs") == 0) {
            runs = std::stoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--write") == 0) {
            writeOnly = argv[i + 1];
        }
    }
    if (!writeOnly.empty()) {
        Exam exam = generateExam(questions);
        const std::string bytes = examFileBytes(exam);
        std::ofstream(writeOnly, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return 0;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("exam_convert_bench." + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path big = writeExam(folder, questions);
    const fs::path small = writeExam(folder, questions / 10);
    const fs::path out = folder / "out.exam";

    const double megabytes = static_cast<double>(fs::file_size(big)) / 1e6;
    std::vector<char> buffer;
    const double read =
        bestSeconds(runs, "plain read", [&] { return plainCopy(big, nullptr, buffer); });
    const double copy =
        bestSeconds(runs, "plain copy", [&] { return plainCopy(big, &out, buffer); });
    const Run whole = convert(tool, big, out, runs);
    const Run tenth = convert(tool, small, out, runs);
    const std::string text = fileText(big);
    const double streaming = bestSeconds(
        runs, "stream reader", [&] { return !readExamDocumentStreaming(text).questions.empty(); });
    const double dom = bestSeconds(runs, "whole-document reader", [&] {
        return !readExamDocumentWithDom(text).questions.empty();
    });
    std::printf("file: %d questions, %.1f MB\n", questions, megabytes);
    std::printf("plain read: %.3f s, %.0f MB/s\n", read, megabytes / read);
    std::printf("plain copy: %.3f s, %.0f MB/s\n", copy, megabytes / copy);
    std::printf("convert:    %.3f s, %.0f MB/s, %.1fx the plain read, %.1fx the plain copy\n",
                whole.seconds, megabytes / whole.seconds, whole.seconds / read,
                whole.seconds / copy);
    std::printf("peak memory: %.1f MB, %.2fx the file\n", static_cast<double>(whole.peakKb) / 1e3,
                static_cast<double>(whole.peakKb) * 1e3 / (megabytes * 1e6));
    std::printf("10x the questions: %.1fx the time (%.3f s for %d questions)\n",
                whole.seconds / tenth.seconds, tenth.seconds, questions / 10);
    std::printf("readers in process: streaming %.3f s (%.0f MB/s), whole-document value %.3f s "
                "(%.0f MB/s)\n",
                streaming, megabytes / streaming, dom, megabytes / dom);
    fs::remove_all(folder);
    return 0;
}
