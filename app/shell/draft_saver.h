#pragma once

#include "app/model/exam.h"
#include "app/model/exam_draft_store.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;
template <typename T> class QFutureWatcher;

namespace orvanta {

// Keeps the draft on disk in step with the current exam: after a change the
// exam is written at most once a second, on a worker thread, so a crash loses
// at most the last second of changes. The worker writes the version of the
// exam that was current when the save began; taking it costs nothing.
//
// The question editor's unsaved question goes the same way, beside the draft,
// while the editor is open; once it closes the kept question is removed.
class DraftSaver final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{1000};

    // The current version of the exam, asked for on the UI thread.
    using ExamSource = std::function<ExamSnapshot()>;
    // The editor's question as it is now, asked for on the UI thread.
    using KeptSource = std::function<KeptQuestion()>;

    DraftSaver(ExamDraftStore& store, ExamSource source, QObject* parent = nullptr,
               std::chrono::milliseconds interval = kInterval);
    ~DraftSaver() override;

    // The exam changed; a save follows within the interval.
    void changed();
    // Writes what is not on disk yet, now, waiting for a save under way: before
    // the process ends.
    void flush();

    // The open editor's question changed (`source` gives it), or, without a
    // source, the editor closed: its kept question goes.
    void keptQuestionChanged(KeptSource source);

    bool pending() const { return dirty_; }
    // Forgets a change that needs no save: the exam just read from the draft.
    void cancelPending();

signals:
    // A save finished; false when the draft could not be written.
    void saved(bool ok);

private:
    void saveNow();
    // Writes what changed: the exam unless null, the kept question when set
    // (nothing inside: remove it).
    static bool write(const ExamDraftStore& store, const ExamSnapshot& exam,
                      const std::optional<std::optional<KeptQuestion>>& kept);

    ExamDraftStore& store_;
    ExamSource source_;
    QTimer* timer_;
    QFutureWatcher<bool>* running_;
    bool dirty_ = false;
    KeptSource keptSource_;
    bool keptDirty_ = false;
};

} // namespace orvanta
