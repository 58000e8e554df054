#pragma once

#include "app/model/result_record.h"
#include "app/results/result_rows.h"
#include "app/ui/chart_painting.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace orvanta {

struct ResultDetailCard;
class Theme;

// The scores of a login's newest attempts (at most `limit`), in time order, with
// the pass mark of the exam open now.
TimelineData scoreTimeline(const ResultDatabase& database, const std::string& username,
                           std::int64_t passMark, std::int64_t limit = 500);

// The Results page: stored attempts, newest first, each opening into one card
// per question. Rows are made as the list is scrolled and a row's cards only
// when it is opened, so thousands of records open at once.
class ResultsView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        // The attempts listed, newest first.
        std::shared_ptr<const ResultRows> results;
        bool canClear = false;
        std::function<void()> onClear;
        // Starts a practice attempt of a record's wrong and flagged questions; without
        // it the page offers none.
        std::function<void(const ResultRecord&)> onRetake = {};
        // Exports the listed attempts as CSV: one row each, or one row per question
        // when `perQuestion`; without it the page offers no export.
        std::function<void(bool perQuestion)> onExport = {};
        // Asks for a day and deletes the attempts before it; without it the page
        // offers no such deletion.
        std::function<void()> onDeleteOld = {};
        // Writes one attempt's sheet as PDF; without it the rows offer none.
        std::function<void(const ResultRecord&)> onExportPdf = {};
        // One login's scores over time, drawn above the list when given.
        std::optional<TimelineData> timeline = {};
    };

    static constexpr const char* kRetakeText = "Retake wrong and flagged";

    // Rows made at a time.
    static constexpr int kRowBatch = 40;

    explicit ResultsView(Inputs inputs, QWidget* parent = nullptr);

    // Rows made so far.
    int rowCount() const { return madeRows_; }

private:
    void addRows(int count);
    void addRowsWhileNearTheEnd();

    Inputs inputs_;
    std::int64_t total_ = 0;
    QScrollArea* scroll_;
    QVBoxLayout* list_;
    int madeRows_ = 0;
};

// One line of a record's details as a card (a compact row for plain text), as
// rich text for the record's details document; a question flagged for review
// says so under its heading.
QString _resultQuestionCard(const ResultDetailCard& card, bool flagged = false);

} // namespace orvanta
