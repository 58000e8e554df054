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
// exam is written at most once a second, on a worker thread, from a copy taken
// on the UI thread, so a crash loses at most the last second of changes.
class DraftSaver final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{1000};

    // `current` gives the exam as it is now; it is read on the UI thread only.
    DraftSaver(ExamDraftStore& store, std::function<const Exam&()> current,
               QObject* parent = nullptr, std::chrono::milliseconds interval = kInterval);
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
    std::function<const Exam&()> current_;
    QTimer* timer_;
    QFutureWatcher<bool>* running_;
    bool dirty_ = false;
};

} // namespace orvanta
