#pragma once

#include "app/model/exam.h"

#include <QObject>

#include <chrono>
#include <functional>

class QTimer;
template <typename T> class QFutureWatcher;

namespace orvanta {

class ExamDraftStore;

// Keeps the draft on disk in step with the current exam: after a change the
// exam is written at most once a second, on a worker thread, so a crash loses
// at most the last second of changes. The worker writes the version of the
// exam that was current when the save began; taking it costs nothing.
class DraftSaver final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{1000};

    // The current version of the exam, asked for on the UI thread.
    using ExamSource = std::function<ExamSnapshot()>;

    DraftSaver(ExamDraftStore& store, ExamSource source, QObject* parent = nullptr,
               std::chrono::milliseconds interval = kInterval);
    ~DraftSaver() override;

    // The exam changed; a save follows within the interval.
    void changed();
    // Writes what is not on disk yet, now, waiting for a save under way: before
    // the process ends.
    void flush();

    bool pending() const { return dirty_; }
    // Forgets a change that needs no save: the exam just read from the draft.
    void cancelPending();

signals:
    // A save finished; false when the draft could not be written.
    void saved(bool ok);

private:
    void saveNow();

    ExamDraftStore& store_;
    ExamSource source_;
    QTimer* timer_;
    QFutureWatcher<bool>* running_;
    bool dirty_ = false;
};

} // namespace orvanta
