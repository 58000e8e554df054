#pragma once

#include "app/exam/attempt_journal.h"

#include <QObject>

#include <chrono>
#include <optional>

class QTimer;
template <typename T> class QFutureWatcher;

namespace orvanta {

class AttemptJournalStore;

// Keeps the journal on disk in step with the running attempt: a change is
// written within the interval (plus the time of a write already under way), on
// a worker thread, the latest state only; so a crash loses at most about a
// second of the attempt.
class AttemptJournalWriter final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{1000};

    explicit AttemptJournalWriter(const AttemptJournalStore& store, QObject* parent = nullptr,
                                  std::chrono::milliseconds interval = kInterval);
    // Writes what is not on disk yet.
    ~AttemptJournalWriter() override;

    // The attempt is now this journal.
    void changed(AttemptJournal journal);
    // Writes what is not on disk yet, now, after a write under way.
    void flush();
    // The attempt ended: a write under way finishes first, nothing pending is
    // written, and the journal is gone afterwards.
    void remove();

    bool pending() const { return pending_.has_value(); }

signals:
    // A write finished; false when the journal could not be written.
    void saved(bool ok);

private:
    void writeNow();
    void scheduleNext();

    const AttemptJournalStore& store_;
    std::chrono::milliseconds interval_;
    QTimer* timer_;
    QFutureWatcher<bool>* running_;
    std::optional<AttemptJournal> pending_;
    // When the oldest change not on disk has to be written.
    std::chrono::steady_clock::time_point due_;
};

} // namespace orvanta
