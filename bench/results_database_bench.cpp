// The results database at size: opening it, the Results page, one record, storing
// an attempt (and the longest pause of the UI thread meanwhile), the item analysis
// of one exam, and the process's peak memory, each printed beside its goal.
//
//   results_database_bench [ATTEMPTS [QUESTIONS]]     (default 100000 x 200)
//
// The store is generated once into $ORVANTA_BENCH_CACHE (default
// ~/.cache/orvanta/bench) and reused: ten exams of ATTEMPTS/10 attempts each,
// 3,000 logins, a year of dates, every detail line a realistic one. Each run adds
// the 20 attempts it stores.
#include "app/model/detail_entry.h"
#include "app/results/result_archive.h"
#include "app/results/results_view.h"
#include "app/results/stored_item_analysis.h"
#include "app/ui/expandable_row.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sys/resource.h>

namespace {

using namespace orvanta;
using Clock = std::chrono::steady_clock;

// Returned as a double so sub-millisecond times keep their fraction.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// An ORVANTA_BENCH_CACHE set to an empty string counts as unset; without HOME the store goes under
// /tmp/.cache/orvanta/bench.
std::filesystem::path cacheFolder() {
    if (const char* set = std::getenv("ORVANTA_BENCH_CACHE"); set != nullptr && *set != '\0') {
        return set;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "/tmp") / ".cache/orvanta/bench";
}

// Attempts are spread over the exams by index modulo this count; examTitle numbers from 1, so exam
// 0 is "Certification practice exam 1".
constexpr int kExams = 10;

std::string examTitle(int exam) {
    return "Certification practice exam " + std::to_string(exam + 1);
}

// The detail line of question `q` answered right or wrong, made once.
const std::string& detailLine(int q, bool right) {
    // Grown on demand up to question q; each entry holds the wrong answer's line at 0 and the
    // right answer's line at 1, so every line is encoded once however many attempts use it.
    static std::vector<std::array<std::string, 2>> lines;
    while (static_cast<int>(lines.size()) < q) {
        const int n = static_cast<int>(lines.size()) + 1;
        std::array<std::string, 2> pair;
        for (const bool correct : {false, true}) {
            DetailEntry entry;
            entry.number = n;
            entry.type = "single";
            entry.correct = correct;
            entry.question = "Which protocol on the network resolves host names into addresses, "
                             "in question " +
                             std::to_string(n) + " of the practice set?";
            // A wrong answer picks A, C or D by n modulo 3: question 4 gives "ACD"[1], that is
            // "C".
            entry.selected = {correct ? "B" : std::string(1, "ACD"[n % 3])};
            entry.correctLabels = {"B"};
            entry.choices = {{"A", "DHCP, the dynamic host configuration protocol"},
                             {"B", "DNS, the domain name system"},
                             {"C", "ARP, the address resolution protocol"},
                             {"D", "NTP, the network time protocol"}};
            pair[correct ? 1 : 0] = entry.toLine();
        }
        lines.push_back(std::move(pair));
    }
    // q must be at least 1; question 1 reads entry 0.
    return lines[static_cast<std::size_t>(q - 1)][right ? 1 : 0];
}

ResultRecord attempt(std::mt19937& random, int index, int questions) {
    // A candidate's ability decides how likely each answer is right, so the
    // statistics have something to find.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // One ability per attempt, shared by all its questions, so strong candidates score high across
    // the exam.
    const double ability = unit(random);
    ResultRecord r;
    // Logins cycle over 3,000 names: index 3000 is candidate0 again.
    r.username = "candidate" + std::to_string(index % 3000);
    r.examTitle = examTitle(index % kExams);
    r.total = questions;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(questions));
    for (int q = 1; q <= questions; ++q) {
        const double difficulty = static_cast<double>(q % 17) / 17.0;
        // The chance of a right answer is 0.25 + 0.7 * ability * (1 - 0.5 * difficulty): ability 0
        // gives 0.25 everywhere; ability 1 on question 16 (difficulty 16/17) gives about 0.62.
        const bool right = unit(random) < 0.25 + 0.7 * ability * (1.0 - 0.5 * difficulty);
        r.score += right ? 1 : 0;
        lines.push_back(detailLine(q, right));
    }
    r.details = joinDetailLines(lines);
    // Rounded to nearest: 139 right of 200 gives (13900 + 100) / 200 = 70, which passes; zero
    // questions give 0.
    r.percent = questions > 0 ? (r.score * 100 + questions / 2) / questions : 0;
    r.passed = r.percent >= 70;
    // Index 50000 gives day 183, month 1 + 182 / 31 % 12 = 6, day of month 1 + 182 % 28 = 15, hour
    // 8 and minute 20, so "2026-06-15 08:20:00"; capping the day at 28 keeps every date valid.
    const int day = 1 + (index * 365 / 100000) % 365;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "2026-%02d-%02d %02d:%02d:00", 1 + (day - 1) / 31 % 12,
                  1 + (day - 1) % 28, 8 + index % 10, index % 60);
    r.timestamp = stamp;
    return r;
}

// The generated store, made once.
std::filesystem::path generatedStore(int attempts, int questions) {
    const std::filesystem::path folder = cacheFolder();
    const std::filesystem::path file = folder / ("results-" + std::to_string(attempts) + "x" +
                                                 std::to_string(questions) + ".sqlite");
    // The marker is written only after every batch is inserted, so an interrupted generation
    // leaves no marker and the next run removes the partial file and starts again.
    const std::filesystem::path done = folder / (file.filename().string() + ".done");
    if (std::filesystem::exists(done)) {
        return file;
    }
    std::filesystem::create_directories(folder);
    std::filesystem::remove(file);
    const Clock::time_point start = Clock::now();
    ResultDatabase::Opened opened = ResultDatabase::open(file);
    if (opened.database == nullptr) {
        std::fprintf(stderr, "cannot create %s: %s\n", file.c_str(), opened.detail.c_str());
        std::exit(1);
    }
    // The fixed seed makes every generation of the store produce the same attempts.
    std::mt19937 random(7);
    constexpr int kBatch = 500;
    for (int first = 0; first < attempts; first += kBatch) {
        std::vector<ResultRecord> batch;
        // Each batch is built from its last index down to its first, and the last batch stops at
        // attempts: 1250 attempts give batches of 500, 500 and 250.
        for (int i = std::min(attempts, first + kBatch) - 1; i >= first; --i) {
            batch.push_back(attempt(random, i, questions));
        }
        opened.database->insertMoved(batch, "batch " + std::to_string(first));
        std::fprintf(stderr, "\rgenerating %d / %d attempts", first + kBatch, attempts);
    }
    std::fprintf(stderr, "\rgenerated %d attempts of %d questions in %.0f s, %.2f GB\n", attempts,
                 questions, msSince(start) / 1000.0,
                 static_cast<double>(std::filesystem::file_size(file)) / 1e9);
    std::FILE* mark = std::fopen(done.c_str(), "w");
    std::fclose(mark);
    return file;
}

// The label is padded to 48 columns and the value shown to one decimal; an empty goal leaves that
// column blank.
void report(const char* what, double value, const char* unit, const char* goal) {
    std::printf("%-48s %10.1f %-3s  goal %s\n", what, value, unit, goal);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // std::atoi turns a non-numeric argument into 0.
    const int attempts = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int questions = argc > 2 ? std::atoi(argv[2]) : 200;
    const std::filesystem::path store = generatedStore(attempts, questions);
    std::printf("store: %d attempts x %d questions, %.2f GB\n", attempts, questions,
                static_cast<double>(std::filesystem::file_size(store)) / 1e9);

    // Opening: the empty store against the full one.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "orvanta-bench-empty";
    // The empty store opens in a freshly cleared temporary folder, so its time is that of a new
    // store each run; its result is discarded.
    std::filesystem::remove_all(empty);
    std::filesystem::create_directories(empty);
    Clock::time_point start = Clock::now();
    ResultArchive::open(empty / "results.sqlite");
    const double openEmpty = msSince(start);
    start = Clock::now();
    ResultArchive::Opened opened = ResultArchive::open(store);
    const double openFull = msSince(start);
    ResultArchive& archive = *opened.archive;
    report("open the store (empty store)", openEmpty, "ms", "");
    report("open the store (full store)", openFull, "ms", "within 10 % of an empty store's start");

    Theme theme(app);
    start = Clock::now();
    // The timed span covers reading every row with an empty filter, building the view and one
    // event pass.
    auto view =
        std::make_unique<ResultsView>(ResultsView::Inputs{theme, archive.rows({}), true, [] {}});
    view->resize(1366, 768);
    view->show();
    QCoreApplication::processEvents();
    report("Results opens (every login's attempts)", msSince(start), "ms", "< 200 ms");

    // The id is looked up before the clock starts, so only the single-record read is timed.
    const std::int64_t newest = archive.reader().newest({}, 0, 1).front().id;
    start = Clock::now();
    const std::optional<ResultRecord> one = archive.reader().record(newest);
    report("one record read (with its detail lines)", msSince(start), "ms", "< 50 ms");
    // name[9] is the digit after "resultRow", telling the first expansion from the second in the
    // report.
    for (const char* name : {"resultRow0", "resultRow1"}) {
        auto* row = view->findChild<ExpandableRow*>(QString::fromLatin1(name));
        start = Clock::now();
        row->setExpanded(true);
        QCoreApplication::processEvents();
        report(name[9] == '0' ? "a row opens into its cards (first)" : "a row opens (second)",
               msSince(start), "ms", "");
    }

    // Storing, while a timer on the UI thread measures the longest pause.
    std::mt19937 random(11);
    // The ticker fires every 5 ms and keeps the longest gap between ticks, so a gap well above 5
    // ms means the UI thread was held.
    double longestGap = 0.0;
    Clock::time_point lastTick = Clock::now();
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, msSince(lastTick));
        lastTick = Clock::now();
    });
    ticker.start();
    // The machine's own pauses first: the same ticker with nothing stored.
    const Clock::time_point idleUntil = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < idleUntil) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    report("longest UI-thread pause, idle (the machine)", longestGap, "ms", "");
    longestGap = 0.0;
    constexpr int kStores = 20;
    double slowestStore = 0.0;
    double totalStore = 0.0;
    for (int i = 0; i < kStores; ++i) {
        // Indices continue from attempts and the seed differs from the store's, so stored attempts
        // add to the generated ones.
        ResultRecord record = attempt(random, attempts + i, questions);
        bool done = false;
        const Clock::time_point began = Clock::now();
        // Resetting lastTick here keeps the time spent building the record, outside the event
        // loop, from counting as a pause.
        lastTick = began;
        // The callback sets done and records the time from before store to its own call, so each
        // figure includes delivering the callback through the event loop.
        archive.store(std::move(record), [&](const ResultArchive::Stored&) {
            done = true;
            const double took = msSince(began);
            slowestStore = std::max(slowestStore, took);
            totalStore += took;
        });
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
    ticker.stop();
    report("store one attempt (mean, to its callback)", totalStore / kStores, "ms", "< 50 ms");
    report("store one attempt (slowest of 20)", slowestStore, "ms", "< 50 ms");
    report("longest UI-thread pause while storing", longestGap, "ms", "< 50 ms");

    ItemAnalysisOptions options;
    options.examTitle = examTitle(0);
    options.allAttempts = true;
    ResultDatabase::Opened reader = ResultDatabase::open(store, true);
    // getrusage counts user and system time of the whole process, every thread together, so the
    // processor time can exceed the wall time.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    start = Clock::now();
    const ItemAnalysis analysis = analyseStoredItems(*reader.database, options);
    report("item analysis of one exam (all its attempts)", msSince(start), "ms", "< 2000 ms");
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const auto cpuMs = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    report("  its processor time, both threads",
           cpuMs(after.ru_utime) - cpuMs(before.ru_utime) + cpuMs(after.ru_stime) -
               cpuMs(before.ru_stime),
           "ms", "");
    // An empty kr20 prints as 0.000.
    std::printf("  (%zu attempts, %zu questions, KR-20 %.3f)\n", analysis.exam.attempts,
                analysis.exam.questions, analysis.exam.kr20.value_or(0.0));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, hence the division by 1024; it is the peak of the whole
    // run, including generating the store when this run did.
    report("peak memory of the process", static_cast<double>(usage.ru_maxrss) / 1024.0, "MB",
           "< 300 MB");
    return 0;
}
