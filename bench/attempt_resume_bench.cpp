// Resuming an interrupted attempt: reading the journal of a 5,000-question
// attempt, every question answered, and checking it against the exam (the
// exam's fingerprint, the owner, the order and every answer's place), as the
// exam page does when it opens; and writing that journal, as its worker does
// after a change. The exam comes without pictures and with a picture on every
// tenth question (some 20 MB), since the fingerprint covers the pictures too.

#include "app/exam/attempt_journal_store.h"
#include "app/exam/exam_attempt.h"
#include "app/exam/exam_fingerprint.h"
#include "app/model/exam.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace orvanta;
namespace fs = std::filesystem;

constexpr int kQuestions = 5'000;

ExamSnapshot examOf(bool pictures) {
    Exam exam;
    exam.title = "Bench";
    exam.timeLimitMinutes = 90;
    exam.shuffleQuestions = true;
    std::mt19937_64 random(5);
    for (int n = 1; n <= kQuestions; ++n) {
        const bool drag = n % 25 == 0;
        Question q(drag ? QuestionType::DragDrop : QuestionType::Multiple,
                   "Question " + std::to_string(n) +
                       ": which of these hold for the network shown?");
        for (const char* label : {"A", "B", "C", "D"}) {
            q.choices.push_back(
                {label,
                 std::string("Choice ") + label + " of question " + std::to_string(n),
                 {},
                 {}});
        }
        q.correct = {"A", "C"};
        q.explanation = "Because of rule " + std::to_string(n % 97);
        if (drag) {
            q.mapping["S1"] = "T2";
            q.mapping["S2"] = "T1";
        }
        if (pictures && n % 10 == 0) {
            std::string picture(40'000, 'A');
            for (char& c : picture) {
                c = static_cast<char>('A' + random() % 26);
            }
            q.imageData = std::move(picture);
        }
        exam.questions.push_back(std::move(q));
    }
    return std::make_shared<const Exam>(std::move(exam));
}

class FixedClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::from_time_t(1772600767); }
};

// The whole exam answered, every fifth question flagged, the last one on screen.
AttemptJournal answeredJournal(const ExamSnapshot& exam) {
    const FixedClock clock;
    ExamAttempt attempt(exam, "bench", clock);
    attempt.start("Bench Candidate");
    for (int i = 0; i < kQuestions; ++i) {
        if (attempt.currentQuestion()->qtype == QuestionType::DragDrop) {
            attempt.recordDragAnswer(LabelMap{{"S1", "T2"}, {"S2", "T1"}});
        } else {
            attempt.chooseChoice("A");
            attempt.chooseChoice(i % 2 == 0 ? "C" : "D");
        }
        attempt.setFlagged(i % 5 == 0);
        if (i + 1 < kQuestions) {
            attempt.nextQuestionOrSubmit();
        }
    }
    return AttemptJournal{examFingerprint(*exam), "bench", attempt.state()};
}

// A folder of its own, removed afterwards.
struct Folder {
    Folder()
        : path(fs::temp_directory_path() /
               ("orvanta-resume-bench-" + std::to_string(std::random_device()()))) {
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void BM_ReadAndCheckJournal(benchmark::State& state) {
    const ExamSnapshot exam = examOf(state.range(0) != 0);
    const Folder folder;
    const AttemptJournalStore store(folder.path / "attempt.journal.json");
    if (!store.save(answeredJournal(exam))) {
        state.SkipWithError("the journal could not be written");
        return;
    }
    for (auto _ : state) {
        AttemptJournalStore::Loaded loaded =
            store.load("bench", examFingerprint(*exam), exam->questions.size());
        if (!loaded.journal) {
            state.SkipWithError("the journal was not resumable");
            return;
        }
        benchmark::DoNotOptimize(loaded.journal->attempt.answers.size());
    }
    state.counters["journal_kB"] = static_cast<double>(fs::file_size(store.file())) / 1e3;
}

void BM_WriteJournal(benchmark::State& state) {
    const ExamSnapshot exam = examOf(false);
    const Folder folder;
    const AttemptJournalStore store(folder.path / "attempt.journal.json");
    const AttemptJournal journal = answeredJournal(exam);
    for (auto _ : state) {
        if (!store.save(journal)) {
            state.SkipWithError("the journal could not be written");
            return;
        }
    }
}

BENCHMARK(BM_ReadAndCheckJournal)
    ->ArgName("pictures")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJournal)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/core_bench_main.h"
