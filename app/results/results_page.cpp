/*
 * Builds the Results page as a stack holding the attempts view and, when an analysis maker is
 * given, an item analysis view made on first use. A two-part selector above the stack switches
 * between them. Every tab change passes through showTab. The selector's signal additionally
 * reports to onTabChosen, while direct calls resync the selector with its signals blocked, so the
 * callback does not fire for them.
 */
#include "app/results/results_page.h"

#include "app/ui/segmented_selector.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvanta {

ResultsPage::ResultsPage(Inputs inputs, QWidget* parent)
    : QWidget(parent), theme_(inputs.theme), makeAnalysis_(std::move(inputs.analysis)),
      onTabChosen_(std::move(inputs.onTabChosen)), stack_(new QStackedLayout),
      attempts_(new ResultsView(std::move(inputs.attempts))) {
    setObjectName(QStringLiteral("resultsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (makeAnalysis_) {
        selector_ = new SegmentedSelector(
            theme_, {QStringLiteral("Attempts"), QStringLiteral("Item analysis")}, this);
        selector_->setObjectName(QStringLiteral("resultsTabs"));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(24, 16, 24, 0);
        row->addWidget(selector_);
        row->addStretch(1);
        column->addLayout(row);
        connect(selector_, &SegmentedSelector::selectionChanged, this, [this](int index) {
            showTab(static_cast<Tab>(index));
            if (onTabChosen_) {
                onTabChosen_(tab_);
            }
        });
    }
    stack_->addWidget(attempts_);
    column->addLayout(stack_, 1);
    // Without an analysis maker the requested tab is ignored, so a saved choice of Analysis still
    // opens on Attempts.
    showTab(makeAnalysis_ ? inputs.tab : Tab::Attempts);
}

void ResultsPage::showTab(Tab tab) {
    // Asking for Analysis with no maker leaves the page unchanged.
    if (tab == Tab::Analysis && !makeAnalysis_) {
        return;
    }
    tab_ = tab;
    // The maker runs only on the first visit; later visits reuse the same view.
    if (tab == Tab::Analysis && analysis_ == nullptr) {
        analysis_ = new ItemAnalysisView(makeAnalysis_());
        stack_->addWidget(analysis_);
    }
    stack_->setCurrentWidget(tab == Tab::Analysis ? static_cast<QWidget*>(analysis_) : attempts_);
    // The selector's index equals the enum value, which is why Tab fixes 0 and 1. The blocker
    // keeps this resync from re-entering the selectionChanged handler.
    if (selector_ != nullptr && selector_->selectedIndex() != static_cast<int>(tab)) {
        const QSignalBlocker quiet(selector_);
        selector_->setSelectedIndex(static_cast<int>(tab));
    }
}

} // namespace orvanta
