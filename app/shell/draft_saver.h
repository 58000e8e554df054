#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QTimer;
template <typename T> class QFutureWatcher;

namespace orvanta {

class ExamDraftStore;
struct Exam;

// Keeps the draft on disk in step with the current exam: after a change the
// exam is written at most once a second, on a worker thread, so a crash loses
// at most the last second of changes. The copy that is written is taken on the
// worker too, since an exam with big pictures takes a while to copy.
class DraftSaver final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{1000};

    // Where the exam comes from: `hold` (on the UI thread) marks the moment whose
    // exam is to be written and keeps it from changing until `take` (on any
    // thread) has copied it; every hold is followed by one take.
    struct ExamSource {
        std::function<void()> hold;
        std::function<Exam()> take;
    };

    DraftSaver(ExamDraftStore& store, ExamSource source, QObject* parent = nullptr,
               std::chrono::milliseconds interval = kInterval);
    ~DraftSaver() override;

    // The exam changed; a save follows within the interval.
    void changed();
    // Writes what is not on disk yet, now, waiting for a save under way: before
    // the process ends.
    void flush();

    bool pending() const { return dirty_; }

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
