// Reading and writing a big .exam (500 questions, about 100 MB of embedded
// pictures), beside a plain copy of the same bytes.
//
//   exam_file_bench                      Google Benchmark run, MB/s per case
//   exam_file_bench --roundtrip IN OUT   one read + picture round trip + write,
//                                        timing each phase (for comparing with
//                                        other programs doing the same work)

#include "app/model/exam.h"
#include "app/model/exam_file.h"
#include "app/model/exam_images.h"
#include "app/platform/memory_tuning.h"
#include "app/text/text_util.h"
#include "bench/bench_exam_file.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>

namespace {

using namespace orvanta;

std::string generateExamFile(int questions, double megabytes) {
    std::mt19937_64 random(3);
    // Base64 turns every 3 bytes into 4 characters, so each picture gets three quarters of its
    // share of the target size. For 500 questions and 100 MB, the share is 200,000 characters,
    // which gives 150,000 raw bytes per picture.
    const auto perPicture = static_cast<std::size_t>(megabytes * 1'000'000 / questions * 3 / 4);
    Exam exam;
    exam.title = "Big";
    for (int i = 0; i < questions; ++i) {
        Question q(QuestionType::Single, "Question " + std::to_string(i + 1) + "?");
        for (const char* label : {"A", "B", "C", "D"}) {
            q.choices.push_back({label, std::string("choice ") + label, "", ""});
        }
        q.correct = {"A"};
        q.qnum = i + 1;
        // The seeded generator gives the same bytes on every run. The bytes are random, not a real
        // image.
        std::string picture(perPicture, '\0');
        for (char& c : picture) {
            c = static_cast<char>(random());
        }
        q.imageData = base64Encode(picture);
        exam.questions.push_back(std::move(q));
    }
    return examFileBytes(exam);
}

// The file is built on the first call and kept for the whole process, so generating it never falls
// inside a timed loop and all three benchmarks measure the same bytes.
const std::string& bigFile() {
    static const std::string bytes = generateExamFile(500, 100);
    return bytes;
}

void BM_PlainCopy(benchmark::State& state) {
    const std::string& bytes = bigFile();
    for (auto _ : state) {
        // This copy is the baseline: the least any pass over the same bytes can cost.
        std::string copy = bytes;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadExam(benchmark::State& state) {
    const std::string& bytes = bigFile();
    for (auto _ : state) {
        // As the import does: bytes to text (malformed UTF-8 replaced), then the document.
        std::string decoded;
        Exam exam = parseExamDocument(text::utf8View(bytes, decoded));
        benchmark::DoNotOptimize(&exam.questions);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_WriteExam(benchmark::State& state) {
    // The exam is parsed once, outside the loop, so only the writing is timed.
    Exam exam = parseExamDocument(bigFile());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string out = examFileBytes(exam);
        // The bytes processed come from the last output's size, which can differ from the size of
        // the input file.
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadExam)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteExam)->Unit(benchmark::kMillisecond);

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads IN, decodes and re-encodes every question picture, writes OUT.
int roundTrip(const char* in, const char* out) {
    const auto start = std::chrono::steady_clock::now();
    // The read phase covers opening and parsing IN. On failure, the function returns 1 without
    // printing anything here.
    std::optional<Exam> opened = readBenchExam(in);
    if (!opened) {
        return 1;
    }
    Exam exam = std::move(*opened);
    const double read = secondsSince(start);

    const auto middle = std::chrono::steady_clock::now();
    for (Question& q : exam.questions) {
        if (!q.imageData.empty()) {
            // A picture that does not decode is written back as an empty string, so that question
            // has no picture in OUT.
            const auto bytes = imageBytesFromBase64(q.imageData);
            q.imageData = bytes ? base64Encode(bytes->data(), bytes->size()) : std::string();
        }
    }
    const double pictures = secondsSince(middle);

    const auto writing = std::chrono::steady_clock::now();
    const std::string bytes = examFileBytes(exam);
    std::FILE* f = std::fopen(out, "wb");
    // Both a failed open and a short write end with exit status 1.
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::cerr << "cannot write " << out << '\n';
        return 1;
    }
    // The write phase includes fclose, so the final flush is counted.
    std::fclose(f);
    const double write = secondsSince(writing);
    std::printf("read %.3f s, pictures %.3f s, write %.3f s\n", read, pictures, write);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The memory setting is applied before either mode, so both run as the application does.
    keepFreedMemoryForReuse();
    // Only exactly three arguments starting with --roundtrip select the round trip. Any other
    // command line goes to Google Benchmark, which reads its own flags.
    if (argc == 4 && std::strcmp(argv[1], "--roundtrip") == 0) {
        return roundTrip(argv[2], argv[3]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
