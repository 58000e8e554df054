/*
 * Opens the results database with fallbacks, then serves it through two connections: a writer used
 * only by a one-thread pool, and a read-only reader called directly on the caller's thread. open()
 * tries the requested file and sets aside a foreign or newer file before starting over. When
 * nothing can be opened it falls back to a temporary directory. It then moves in results held by
 * preferences and leftover unstored result files, and opens the reader only after that. Each
 * write() queues its work on the single worker so writes run one after another. Its value reaches
 * the done callback through a queued call on the archive's thread, guarded by a QPointer.
 */
#include "app/results/result_archive.h"

#include "app/platform/atomic_file.h"
#include "app/results/result_move.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <system_error>

namespace orvanta {

namespace {

// Name of the database inside the temporary directory; SQLite puts its -wal and -shm journal files
// beside it.
constexpr const char* kTemporaryName = "results.sqlite";

QString fileText(const std::filesystem::path& file) {
    // Only the file name, not the folder, goes into the text shown to the user.
    return QString::fromStdU16String(file.filename().u16string());
}

QString problemText(ResultDatabaseProblem problem, const std::filesystem::path& file) {
    return QString::fromStdString(resultDatabaseProblemText(problem, fileText(file).toStdString()));
}

// Moves the file and its journal files aside; the aside name, or none.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = asideName(file);
    std::error_code error;
    // The error_code overload reports a failed rename instead of throwing; if the database itself
    // cannot move, nothing else is touched and the caller keeps the original problem.
    std::filesystem::rename(file, aside, error);
    if (error) {
        return std::nullopt;
    }
    // The WAL and shared-memory files move under the same aside stem so SQLite pairs them with the
    // moved database; a journal that does not exist only sets error, which is not read afterwards.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path journal = file;
        journal += suffix;
        std::filesystem::path journalAside = aside;
        journalAside += suffix;
        std::filesystem::rename(journal, journalAside, error);
    }
    return aside;
}

} // namespace

ResultArchive::Opened ResultArchive::open(const std::filesystem::path& requested,
                                          PreferencesStore* moveFrom) {
    Opened out;
    std::filesystem::path file = requested;
    std::unique_ptr<QTemporaryDir> temporary;
    // Replaces both file and temporary, so after a fallback every later use of file (notices,
    // reader, archive) names the temporary database; the QTemporaryDir must outlive the database,
    // which is why it is moved into the archive.
    const auto useTemporary = [&] {
        temporary = std::make_unique<QTemporaryDir>();
        file = std::filesystem::path(temporary->path().toStdU16String()) / kTemporaryName;
        return ResultDatabase::open(file);
    };
    // An empty request goes straight to a temporary database, for a run whose results last only
    // for the run.
    ResultDatabase::Opened opened = file.empty() ? useTemporary() : ResultDatabase::open(file);
    if (opened.problem == ResultDatabaseProblem::NotADatabase ||
        opened.problem == ResultDatabaseProblem::NewerVersion) {
        const QString why = problemText(opened.problem, file);
        if (const std::optional<std::filesystem::path> aside = keepAside(file)) {
            out.notices.push_back(
                why +
                QStringLiteral(" It was kept as %1; a new one was started.").arg(fileText(*aside)));
            opened = ResultDatabase::open(file);
        }
    }
    bool standIn = false;
    if (opened.database == nullptr) {
        out.notices.push_back(
            problemText(opened.problem, file) +
            QStringLiteral(" Results taken now are kept in files beside it and stored in it at "
                           "the next start."));
        opened = useTemporary();
        standIn = true;
        moveFrom = nullptr; // the records stay where they are for the next start
    }
    // Even the temporary database failed: the caller gets the notices and no archive.
    if (opened.database == nullptr) {
        return out;
    }
    if (moveFrom != nullptr) {
        const ResultMove move = moveStoredResults(*moveFrom, *opened.database, file.parent_path());
        const QString backup = move.backup ? fileText(*move.backup) : QString();
        // Order matters: an unreadable source is reported even when failed is also set, and the
        // "stay where they are" text is used only when nothing moved from a readable source.
        if (move.failed && move.moved == 0 && !move.unreadable) {
            out.notices.push_back(QStringLiteral(
                "The stored results could not be moved into the results database; they stay "
                "where they are until the next start."));
        } else if (move.unreadable) {
            out.notices.push_back(
                QStringLiteral("The stored results could not be read; they are kept in %1.")
                    .arg(backup));
        } else if (move.moved > 0) {
            out.notices.push_back(
                QStringLiteral("Moved %1 results into the results database; the old list is "
                               "kept in %2.")
                    .arg(move.moved)
                    .arg(backup));
        }
    }
    if (temporary == nullptr) {
        if (const std::size_t kept = moveUnstoredResults(*opened.database, file.parent_path())) {
            out.notices.push_back(
                QStringLiteral("Stored %1 results that an earlier run could not store.").arg(kept));
        }
    }
    // The reader opens only after the writer has created the schema; a read-only open of a file
    // with no tables fails as NotADatabase.
    ResultDatabase::Opened reader = ResultDatabase::open(file, true);
    if (reader.database == nullptr) {
        out.notices.push_back(problemText(reader.problem, file));
        return out;
    }
    out.archive.reset(
        new ResultArchive(file, std::move(opened.database),
                          std::shared_ptr<ResultDatabase>(std::move(reader.database))));
    out.archive->temporary_ = std::move(temporary);
    out.archive->standIn_ = standIn;
    // keepFolder_ stays empty when no file was requested, so store() never writes result files for
    // a run that lasts only for the run.
    if (!requested.empty()) {
        out.archive->keepFolder_ = requested.parent_path();
    }
    // What an earlier run removed is deleted for good now that no Undo can want it.
    out.archive->write<bool>([](ResultDatabase& db) { return db.purgeHidden(); }, {});
    return out;
}

ResultArchive::ResultArchive(std::filesystem::path file, std::unique_ptr<ResultDatabase> writer,
                             std::shared_ptr<ResultDatabase> reader)
    : file_(std::move(file)), writer_(std::move(writer)), reader_(std::move(reader)),
      worker_(std::make_unique<QThreadPool>()) {
    // A single thread serialises every write on the one writer connection.
    worker_->setMaxThreadCount(1);
    // The worker stays for the run: a write never waits for a thread to start.
    worker_->setExpiryTimeout(-1);
}

ResultArchive::~ResultArchive() {
    // Lets queued and running writes finish before the pool and the writer connection are
    // destroyed with the archive.
    worker_->waitForDone();
}

void ResultArchive::waitForWrites() {
    worker_->waitForDone();
}

template <typename T>
void ResultArchive::write(std::function<T(ResultDatabase&)> work, std::function<void(T)> done) {
    // writer_ is captured by value as a shared_ptr, so the connection lives as long as the queued
    // task; work runs on the worker and done on the archive's thread.
    worker_->start([writer = writer_, work = std::move(work), done = std::move(done),
                    self = QPointer<ResultArchive>(this)]() mutable {
        T value = work(*writer);
        // A write with no callback, such as purgeHidden at open, ends here without queuing
        // anything.
        if (!done) {
            return;
        }
        // Queued to the archive's thread; dropped when the archive is gone.
        QMetaObject::invokeMethod(
            self.data(),
            [done = std::move(done), value = std::move(value)]() mutable {
                done(std::move(value));
            },
            Qt::QueuedConnection);
    });
}

void ResultArchive::store(ResultRecord record, std::function<void(Stored)> done) {
    // The lambda copies file_, keepFolder_ and standIn_, so the worker reads no archive member.
    write<Stored>(
        [record = std::move(record), file = file_, keep = keepFolder_,
         standIn = standIn_](ResultDatabase& db) {
            Stored out;
            out.stored = db.insert(record).has_value();
            if (!out.stored) {
                out.problem = problemText(db.lastProblem(), file);
            }
            if ((!out.stored || standIn) && !keep.empty()) {
                out.keptIn = keepUnstoredResult(record, keep);
            }
            return out;
        },
        [done = std::move(done)](Stored outcome) {
            // A null done is allowed; the outcome is then discarded on the archive's thread.
            if (done) {
                done(std::move(outcome));
            }
        });
}

void ResultArchive::hideAll(std::function<void(std::optional<HiddenResults>)> done) {
    write<std::optional<HiddenResults>>([](ResultDatabase& db) { return db.hideAll(); },
                                        std::move(done));
}

void ResultArchive::hideBefore(std::string day,
                               std::function<void(std::optional<HiddenResults>)> done) {
    write<std::optional<HiddenResults>>(
        [day = std::move(day)](ResultDatabase& db) { return db.hideBefore(day); }, std::move(done));
}

void ResultArchive::unhide(std::int64_t batch, std::function<void(bool)> done) {
    write<bool>([batch](ResultDatabase& db) { return db.unhide(batch); }, std::move(done));
}

std::shared_ptr<const ResultRows> ResultArchive::rows(ResultFilter filter) const {
    // Reads use reader_ on the calling thread and never pass through the worker queue, so they do
    // not wait behind writes.
    return databaseRows(reader_, std::move(filter));
}

std::string ResultArchive::lastCandidateName(const std::string& username) const {
    return reader_->lastCandidateName(username);
}

std::vector<std::string> ResultArchive::examTitles() const {
    return reader_->examTitles();
}

} // namespace orvanta
