#pragma once

#include "app/results/item_analysis.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvanta {

class DropDown;
class FacilityChart;
class ScoreHistogram;
class Theme;

// Item analysis of one exam's attempts, for owners and admins: the exam's
// figures, a histogram of the scores, a facility bar per question, a table of
// the questions (opening into their option shares) and the facility per tag. The
// analysis runs in the host; the view asks for it and shows the newest answer.
class ItemAnalysisView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        // Titles that have attempts; the first is chosen at first.
        std::vector<std::string> examTitles;
        // Runs the analysis off the UI thread and calls `progress` and `done` on
        // the UI thread. `options.exam` is left null for the host to fill.
        std::function<void(ItemAnalysisOptions options,
                           std::function<void(double fraction)> progress,
                           std::function<void(ItemAnalysis)> done)>
            analyse;
        // Opens the question in the Builder.
        std::function<void(std::int64_t questionNumber)> onOpenQuestion;
        // Offered as "Export PDF" when given.
        std::function<void(const ItemAnalysis&, const ItemAnalysisOptions&)> onExportPdf = {};
    };

    explicit ItemAnalysisView(Inputs inputs, QWidget* parent = nullptr);

    // The options the controls give now.
    ItemAnalysisOptions chosenOptions() const;
    bool isRunning() const { return running_; }
    const std::optional<ItemAnalysis>& analysis() const { return analysis_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void analyse();
    void openQuestionOf(QTreeWidgetItem* item);
    void rebuild();
    void fillResults();
    // Colours of the view's own labels, from the theme.
    void restyle();

    const Theme& theme_;
    std::vector<std::string> titles_;
    decltype(Inputs::analyse) analyseInHost_;
    decltype(Inputs::onOpenQuestion) onOpenQuestion_;
    decltype(Inputs::onExportPdf) onExportPdf_;

    // Each request gets the next number; only the answer to the newest counts.
    std::uint64_t request_ = 0;
    bool running_ = false;
    double progress_ = 0.0;
    std::optional<ItemAnalysis> analysis_;
    ItemAnalysisOptions analysedOptions_;
    // The analysis the charts and tables show, so a rebuild refills them only
    // when a new one arrives.
    std::uint64_t analysisVersion_ = 0;
    std::uint64_t shownVersion_ = 0;

    DropDown* exam_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* allAttempts_;
    QPushButton* analyseButton_;
    QPushButton* exportButton_ = nullptr;
    QProgressBar* progressBar_;
    QLabel* status_;
    QScrollArea* scroll_;
    QWidget* results_;
    QLabel* attempts_;
    QLabel* mean_;
    QLabel* median_;
    QLabel* deviation_;
    QLabel* kr20_;
    ScoreHistogram* histogram_;
    FacilityChart* facility_;
    QTreeWidget* questions_;
    QTreeWidget* tags_;
    QWidget* tagsCard_;
};

} // namespace orvanta
