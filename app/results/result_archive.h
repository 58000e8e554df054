#pragma once

#include "app/results/result_database.h"
#include "app/results/result_rows.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTemporaryDir;
class QThreadPool;

namespace orvanta {

class PreferencesStore;

// The stored results of the run: the database, written by a worker thread of its
// own one write after the other, and read page by page on the UI thread through
// a second connection (readers never wait for a write). Every callback runs on
// the UI thread, and not at all once the archive is gone.
class ResultArchive final : public QObject {
    Q_OBJECT

public:
    struct Opened {
        std::unique_ptr<ResultArchive> archive;
        // What the user must know: a file kept aside, records moved, a store
        // that cannot be written.
        std::vector<QString> notices;
    };

    // Opens the database `file`, or one that lasts only for the run when `file`
    // is empty. A file that is no results database, or a newer one, is kept aside
    // under a new name and a new one is started; when the file cannot be used at
    // all the run stores into a temporary one and says so. The results that
    // `moveFrom` keeps under "results" are moved in (once; see moveStoredResults).
    static Opened open(const std::filesystem::path& file, PreferencesStore* moveFrom = nullptr);

    ~ResultArchive() override;

    // What became of a result handed to store().
    struct Stored {
        bool stored = false;
        QString problem; // why it was not
        // The file it was kept in when it could not be stored (see keepUnstoredResult).
        std::optional<std::filesystem::path> keptIn;
    };

    // Writes. A result the database cannot take, or any result while the run uses
    // a stand-in, is kept in a file beside the database for the next start.
    void store(ResultRecord record, std::function<void(Stored)> done);
    void hideAll(std::function<void(std::optional<HiddenResults>)> done);
    void hideBefore(std::string day, std::function<void(std::optional<HiddenResults>)> done);
    void unhide(std::int64_t batch, std::function<void(bool)> done);
    // Waits for every write handed over so far.
    void waitForWrites();

    // Reads, on the UI thread.
    std::shared_ptr<const ResultRows> rows(ResultFilter filter) const;
    std::string lastCandidateName(const std::string& username) const;
    std::vector<std::string> examTitles() const;
    const ResultDatabase& reader() const { return *reader_; }

    // True when the file asked for could not be used and the run stores into a
    // temporary database instead.
    bool isStandIn() const { return standIn_; }

    // The file, for work that opens a connection of its own (analysis, export).
    const std::filesystem::path& file() const { return file_; }

private:
    ResultArchive(std::filesystem::path file, std::unique_ptr<ResultDatabase> writer,
                  std::shared_ptr<ResultDatabase> reader);
    template <typename T>
    void write(std::function<T(ResultDatabase&)> work, std::function<void(T)> done);

    std::filesystem::path file_;
    std::shared_ptr<ResultDatabase> writer_;
    std::shared_ptr<ResultDatabase> reader_;
    std::unique_ptr<QThreadPool> worker_;
    std::unique_ptr<QTemporaryDir> temporary_;
    bool standIn_ = false;
    // Where results are kept that the database cannot take; none for a run
    // whose results last only for the run.
    std::filesystem::path keepFolder_;
};

} // namespace orvanta
