/*
 * Debounces exam edits into background writes to the draft store. changed() and
 * keptQuestionChanged() set dirty flags and start a single-shot timer whose timeout runs saveNow,
 * which reads the exam and kept question on the UI thread, clears the flags and hands both to
 * write on a worker. Nothing new starts while a write runs, so at most one is under way at a time.
 * flush writes synchronously instead.
 */
#include "app/shell/draft_saver.h"

#include "app/model/exam_draft_store.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace orvanta {

DraftSaver::DraftSaver(ExamDraftStore& store, ExamSource source, QObject* parent,
                       std::chrono::milliseconds interval)
    : QObject(parent), store_(store), source_(std::move(source)), timer_(new QTimer(this)),
      running_(new QFutureWatcher<bool>(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(interval);
    connect(timer_, &QTimer::timeout, this, &DraftSaver::saveNow);
    // This handler is the only place that picks up changes made during a write, because the other
    // entry points start nothing while one runs.
    connect(running_, &QFutureWatcher<bool>::finished, this, [this] {
        emit saved(running_->result());
        // Changes made while it was writing go out after the next interval.
        if ((dirty_ || keptDirty_) && !timer_->isActive()) {
            timer_->start();
        }
    });
}

DraftSaver::~DraftSaver() {
    running_->waitForFinished();
}

void DraftSaver::changed() {
    dirty_ = true;
    if (!timer_->isActive() && !running_->isRunning()) {
        timer_->start();
    }
}

void DraftSaver::keptQuestionChanged(KeptSource source) {
    const bool closed = !source;
    keptSource_ = std::move(source);
    keptDirty_ = true;
    if (running_->isRunning()) {
        return; // the finished save restarts the timer
    }
    // A closed editor's question goes at once: it must not be offered again.
    if (closed) {
        timer_->stop();
        // This also writes the exam if it is dirty, since both go out in the same write.
        saveNow();
    } else if (!timer_->isActive()) {
        timer_->start();
    }
}

void DraftSaver::cancelPending() {
    dirty_ = false;
    timer_->stop();
}

void DraftSaver::saveNow() {
    if ((!dirty_ && !keptDirty_) || running_->isRunning()) {
        return; // the finished save restarts the timer
    }
    // A null exam leaves the draft as it is. An empty outer optional means the kept question is
    // unchanged, and an inner nullopt means remove it.
    ExamSnapshot exam = dirty_ ? source_() : nullptr;
    std::optional<std::optional<KeptQuestion>> kept;
    if (keptDirty_) {
        kept = keptSource_ ? std::optional<KeptQuestion>(keptSource_()) : std::nullopt;
    }
    dirty_ = false;
    keptDirty_ = false;
    running_->setFuture(
        QtConcurrent::run([&store = store_, exam = std::move(exam), kept = std::move(kept)]() {
            return write(store, exam, kept);
        }));
}

void DraftSaver::flush() {
    timer_->stop();
    // Waits for any worker first, so this synchronous write always lands after it.
    running_->waitForFinished();
    if (dirty_ || keptDirty_) {
        ExamSnapshot exam = dirty_ ? source_() : nullptr;
        std::optional<std::optional<KeptQuestion>> kept;
        if (keptDirty_) {
            kept = keptSource_ ? std::optional<KeptQuestion>(keptSource_()) : std::nullopt;
        }
        dirty_ = false;
        keptDirty_ = false;
        emit saved(write(store_, exam, kept));
    }
}

bool DraftSaver::write(const ExamDraftStore& store, const ExamSnapshot& exam,
                       const std::optional<std::optional<KeptQuestion>>& kept) {
    // A failed kept-question write makes the result false even when the exam saved; the outcome of
    // a removal is not counted.
    bool ok = exam == nullptr || store.save(*exam);
    if (kept) {
        if (*kept) {
            ok = store.saveKeptQuestion(**kept) && ok;
        } else {
            store.removeKeptQuestion();
        }
    }
    return ok;
}

} // namespace orvanta
