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
    connect(running_, &QFutureWatcher<bool>::finished, this, [this] {
        emit saved(running_->result());
        // Changes made while it was writing go out after the next interval.
        if (dirty_ && !timer_->isActive()) {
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

void DraftSaver::cancelPending() {
    dirty_ = false;
    timer_->stop();
}

void DraftSaver::saveNow() {
    if (!dirty_ || running_->isRunning()) {
        return; // the finished save restarts the timer
    }
    dirty_ = false;
    running_->setFuture(
        QtConcurrent::run([&store = store_, exam = source_()]() { return store.save(*exam); }));
}

void DraftSaver::flush() {
    timer_->stop();
    running_->waitForFinished();
    if (dirty_) {
        dirty_ = false;
        emit saved(store_.save(*source_()));
    }
}

} // namespace orvanta
