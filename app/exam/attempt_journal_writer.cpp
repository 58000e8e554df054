/*
 * Batches journal changes so that only the latest state is written, on a worker thread, with at
 * most one write running at a time. changed stores the state in pending_ and arms the single-shot
 * timer for due_. When the watcher finishes, it reports the result and rearms the timer for any
 * change that came in meanwhile.
 */
#include "app/exam/attempt_journal_writer.h"

#include "app/exam/attempt_journal_store.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace orvanta {

AttemptJournalWriter::AttemptJournalWriter(const AttemptJournalStore& store, QObject* parent,
                                           std::chrono::milliseconds interval)
    : QObject(parent), store_(store), interval_(interval), timer_(new QTimer(this)),
      running_(new QFutureWatcher<bool>(this)) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &AttemptJournalWriter::writeNow);
    connect(running_, &QFutureWatcher<bool>::finished, this, [this] {
        emit saved(running_->result());
        scheduleNext();
    });
}

AttemptJournalWriter::~AttemptJournalWriter() {
    flush();
}

void AttemptJournalWriter::changed(AttemptJournal journal) {
    if (!pending_) {
        // Only the first change since the last write sets due_. With changes at 0, 0.4 and 0.8
        // seconds and the default interval, the 0.8 state is written at 1 second.
        due_ = std::chrono::steady_clock::now() + interval_;
    }
    pending_ = std::move(journal);
    if (!running_->isRunning()) {
        scheduleNext();
    }
}

// Changes made while a write ran go out when their time has come, at once if
// it already has.
void AttemptJournalWriter::scheduleNext() {
    if (!pending_ || timer_->isActive()) {
        return;
    }
    // Rounded up so the timer never fires before due_; a due time already past starts it at zero.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(due_ - std::chrono::steady_clock::now());
    timer_->start(std::max(left, std::chrono::milliseconds(0)));
}

void AttemptJournalWriter::writeNow() {
    if (!pending_ || running_->isRunning()) {
        return; // the write under way schedules the next one
    }
    running_->setFuture(QtConcurrent::run(
        [&store = store_, journal = std::move(*pending_)] { return store.save(journal); }));
    // Moving out of the optional leaves it engaged, so it has to be reset.
    pending_.reset();
}

void AttemptJournalWriter::flush() {
    timer_->stop();
    running_->waitForFinished();
    if (pending_) {
        const bool ok = store_.save(*pending_);
        pending_.reset();
        emit saved(ok);
    }
}

void AttemptJournalWriter::remove() {
    timer_->stop();
    pending_.reset();
    // Waiting before removing keeps a save under way from writing the file back after it is
    // deleted.
    running_->waitForFinished();
    store_.remove();
}

} // namespace orvanta
