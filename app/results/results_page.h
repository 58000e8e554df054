#pragma once

#include "app/results/item_analysis_view.h"
#include "app/results/results_view.h"

#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace orvanta {

class SegmentedSelector;
class Theme;

// The Results page: the stored attempts and, for those who may analyse them, a
// second tab with the item analysis, made when it is first chosen.
class ResultsPage final : public QWidget {
    Q_OBJECT

public:
    enum class Tab { Attempts = 0, Analysis = 1 };

    struct Inputs {
        const Theme& theme;
        ResultsView::Inputs attempts;
        // Without it there is no analysis tab.
        std::function<ItemAnalysisView::Inputs()> analysis = {};
        Tab tab = Tab::Attempts;
        // Hears the tab chosen, to open on it next time.
        std::function<void(Tab)> onTabChosen = {};
    };

    explicit ResultsPage(Inputs inputs, QWidget* parent = nullptr);

    Tab tab() const { return tab_; }
    void showTab(Tab tab);
    ResultsView* attempts() const { return attempts_; }
    ItemAnalysisView* analysis() const { return analysis_; }

private:
    const Theme& theme_;
    std::function<ItemAnalysisView::Inputs()> makeAnalysis_;
    std::function<void(Tab)> onTabChosen_;
    SegmentedSelector* selector_ = nullptr;
    QStackedLayout* stack_;
    ResultsView* attempts_;
    ItemAnalysisView* analysis_ = nullptr;
    Tab tab_ = Tab::Attempts;
};

} // namespace orvanta
