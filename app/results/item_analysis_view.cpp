/*
 * Builds the item-analysis page. A row of controls chooses the exam, the period and the attempt
 * scope; a progress bar and a status line report the run; a scrolled body shows the figures, the
 * histogram, the facility chart, the question table and the tag table. Analyse turns the controls
 * into options and hands them to the host callback. Progress and done answers carry a request
 * number, so only the newest request updates the view. rebuild() refreshes visibility, enabled
 * states and status on every change, but calls fillResults() only when a new analysis has arrived,
 * tracked by a version counter. restyle() recolours labels marked by dynamic properties whenever
 * the palette changes.
 */
#include "app/results/item_analysis_view.h"

#include "app/results/item_analysis_text.h"
#include "app/theme/color_scheme.h"
#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/check_box.h"
#include "app/ui/drop_down.h"
#include "app/ui/facility_chart.h"
#include "app/ui/page_parts.h"
#include "app/ui/score_histogram.h"
#include "app/ui/theme.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace orvanta {

namespace {

// The first day a period can start; at it a date field reads "All time".
const QDate kNoDate(2000, 1, 1);
// Custom item data role carrying each question row's number, so opening a row never has to parse
// the text of the first column.
constexpr int kNumberRole = Qt::UserRole + 1;

// A QDateEdit shows its special value text at its minimum date, so a field starting at kNoDate
// reads "All time". chosenOptions maps that date to no bound.
QDateEdit* periodEdit(const QString& name, const QString& accessibleName) {
    auto* edit = new QDateEdit;
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setMinimumDate(kNoDate);
    edit->setSpecialValueText(QStringLiteral("All time"));
    edit->setCalendarPopup(true);
    edit->setDate(kNoDate);
    return edit;
}

// Dynamic properties that mark labels for restyle(), which finds them among all child labels
// instead of keeping lists of them.
constexpr char kQuietProperty[] = "quietCaption";
constexpr char kFigureProperty[] = "figureValue";

// Quiet text; restyle() gives it its colour.
QLabel* caption(const QString& text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text);
    label->setProperty(kQuietProperty, true);
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    return label;
}

// A caption above a value in a larger type.
QWidget* figure(const QString& name, QLabel*& value) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* title = caption(name);
    // The caller's pointer is set through the reference, so the view's member label is the one
    // fillResults later writes into. The label shows the dash until then.
    value = new QLabel(QStringLiteral("—"));
    value->setProperty(kFigureProperty, true);
    value->setAccessibleName(name);
    column->addWidget(title);
    column->addWidget(value);
    return box;
}

QWidget* cardWith(const QString& heading, QWidget* content, QWidget*& holder) {
    // The holder is handed back through the reference so the caller can add more widgets under the
    // content, as with the hint under the question table. Each call overwrites it.
    holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!heading.isEmpty()) {
        column->addWidget(headingLabel(heading, 18, holder));
    }
    // A stretch factor of 1 lets the content take the card's spare height below the heading.
    column->addWidget(content, 1);
    return new AppCard(holder, QMargins(20, 16, 20, 16));
}

QTreeWidget* table(const QString& name, const QStringList& headers) {
    // Shared setup of both tables: a single selected row, whole-row focus, and elided text instead
    // of horizontal scrolling. The last section does not stretch, so each caller sets its own
    // resize modes.
    auto* tree = new QTreeWidget;
    tree->setObjectName(name);
    tree->setHeaderLabels(headers);
    tree->setColumnCount(static_cast<int>(headers.size()));
    tree->setUniformRowHeights(true);
    tree->setTextElideMode(Qt::ElideRight);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setAllColumnsShowFocus(true);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionsMovable(false);
    return tree;
}

} // namespace

ItemAnalysisView::ItemAnalysisView(Inputs inputs, QWidget* parent)
    : QWidget(parent), theme_(inputs.theme), titles_(std::move(inputs.examTitles)),
      analyseInHost_(std::move(inputs.analyse)), onOpenQuestion_(std::move(inputs.onOpenQuestion)),
      onExportPdf_(std::move(inputs.onExportPdf)) {
    setObjectName(QStringLiteral("itemAnalysisView"));

    // The controls: which attempts to analyse.
    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    exam_ = new DropDown(theme_, QStringLiteral("Exam"));
    exam_->setObjectName(QStringLiteral("analysisExam"));
    exam_->setAccessibleName(QStringLiteral("Exam"));
    // A long title is elided in the field and never widens the window.
    exam_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // With the size hint ignored, this floor keeps the drop-down wide enough to read.
    exam_->setMinimumWidth(220);
    QStringList titles;
    for (const std::string& title : titles_) {
        titles << QString::fromStdString(title);
    }
    // The items follow titles_ order, so chosenOptions can use the drop-down index directly as an
    // index into titles_.
    exam_->setItems(titles);
    row->addWidget(exam_, 1);

    from_ = periodEdit(QStringLiteral("analysisFrom"), QStringLiteral("From"));
    to_ = periodEdit(QStringLiteral("analysisTo"), QStringLiteral("To"));
    // The filter goes on the inner line edits too, because they hold focus and receive the key
    // presses. eventFilter then moves Tab on.
    for (QDateEdit* edit : {from_, to_}) {
        edit->installEventFilter(this);
        for (QLineEdit* line : edit->findChildren<QLineEdit*>()) {
            line->installEventFilter(this);
        }
    }
    for (auto [label, edit] :
         {std::pair{QStringLiteral("From"), from_}, {QStringLiteral("To"), to_}}) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        // The caption is the field's buddy, which ties the label to its date edit.
        column->addWidget(caption(label, edit));
        column->addWidget(edit);
        row->addWidget(box);
    }
    allAttempts_ = new CheckBox(theme_, QStringLiteral("All attempts"));
    allAttempts_->setObjectName(QStringLiteral("analysisAllAttempts"));
    allAttempts_->setToolTip(QStringLiteral("Otherwise only the first attempt of each user"));
    row->addWidget(allAttempts_);
    analyseButton_ = new FilledButton(QStringLiteral("Analyse"));
    analyseButton_->setObjectName(QStringLiteral("analyseButton"));
    row->addWidget(analyseButton_);
    // The export button exists only when a callback is given. Otherwise exportButton_ stays null,
    // and rebuild and the tab order check for that.
    if (onExportPdf_) {
        exportButton_ = new OutlinedButton(QStringLiteral("Export PDF"));
        exportButton_->setObjectName(QStringLiteral("exportPdfButton"));
        row->addWidget(exportButton_);
        connect(exportButton_, &QPushButton::clicked, this, [this] {
            // Nothing is exported before the first analysis arrives. The options passed are those
            // the analysis ran with, not the controls' current values.
            if (analysis_) {
                onExportPdf_(*analysis_, analysedOptions_);
            }
        });
    }
    connect(analyseButton_, &QPushButton::clicked, this, [this] { analyse(); });

    progressBar_ = new QProgressBar;
    progressBar_->setObjectName(QStringLiteral("analysisProgress"));
    progressBar_->setAccessibleName(QStringLiteral("Analysis progress"));
    // A range of 0..1000 lets rebuild map the 0..1 fraction to tenths of a percent. For example,
    // 0.4567 becomes 456.
    progressBar_->setRange(0, 1000);
    progressBar_->setTextVisible(false);
    progressBar_->setFixedHeight(6);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("analysisStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);

    // The results.
    results_ = new QWidget;
    results_->setObjectName(QStringLiteral("analysisResults"));
    auto* body = new QVBoxLayout(results_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);

    auto* figures = new QWidget;
    auto* figureRow = new QHBoxLayout(figures);
    figureRow->setContentsMargins(0, 0, 0, 0);
    figureRow->setSpacing(32);
    // Each figure() call sets the named member label, so the object names below can be set only
    // after these calls.
    figureRow->addWidget(figure(QStringLiteral("Attempts"), attempts_));
    figureRow->addWidget(figure(QStringLiteral("Mean score"), mean_));
    figureRow->addWidget(figure(QStringLiteral("Median"), median_));
    figureRow->addWidget(figure(QStringLiteral("Standard deviation"), deviation_));
    figureRow->addWidget(figure(QStringLiteral("KR-20"), kr20_));
    figureRow->addStretch(1);
    attempts_->setObjectName(QStringLiteral("figureAttempts"));
    mean_->setObjectName(QStringLiteral("figureMean"));
    median_->setObjectName(QStringLiteral("figureMedian"));
    deviation_->setObjectName(QStringLiteral("figureDeviation"));
    kr20_->setObjectName(QStringLiteral("figureKr20"));
    // The holder receives the inner column of each card built below; after each cardWith call it
    // points at the latest one.
    QWidget* holder = nullptr;
    body->addWidget(new AppCard(figures, QMargins(20, 16, 20, 16)));

    histogram_ = new ScoreHistogram(theme_);
    facility_ = new FacilityChart(theme_);
    // Activating a bar opens its question, just as a table row does.
    connect(facility_, &FacilityChart::questionActivated, this, [this](std::int64_t number) {
        if (onOpenQuestion_) {
            onOpenQuestion_(number);
        }
    });
    auto* charts = new QHBoxLayout;
    charts->setSpacing(16);
    charts->addWidget(cardWith(QStringLiteral("Scores"), histogram_, holder), 2);
    charts->addWidget(cardWith(QStringLiteral("Facility by question"), facility_, holder), 3);
    body->addLayout(charts);

    questions_ =
        table(QStringLiteral("questionTable"),
              {QStringLiteral("No."), QStringLiteral("Question"), QStringLiteral("Facility"),
               QStringLiteral("Discrimination"), QStringLiteral("Flags")});
    questions_->setAccessibleName(QStringLiteral("Questions"));
    questions_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    questions_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    questions_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    questions_->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    questions_->header()->setSectionResizeMode(4, QHeaderView::Stretch);
    // The minimum height is about 22 text lines, taken from the font so it scales with the text
    // size.
    questions_->setMinimumHeight(QFontMetrics(questions_->font()).height() * 22);
    // The filter turns Return on a row into opening its question.
    questions_->installEventFilter(this);
    connect(questions_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { openQuestionOf(item); });
    body->addWidget(cardWith(QStringLiteral("Questions"), questions_, holder));
    auto* hint = caption(QStringLiteral("Click a question, or press Return on it, to open it in "
                                        "the Builder; open a row to see how often each option "
                                        "was chosen."));
    hint->setWordWrap(true);
    // The holder is the Questions card's column at this point, so the hint sits under the table
    // inside that card.
    holder->layout()->addWidget(hint);

    tags_ = table(QStringLiteral("tagTable"),
                  {QStringLiteral("Tag"), QStringLiteral("Questions"), QStringLiteral("Responses"),
                   QStringLiteral("Facility")});
    tags_->setAccessibleName(QStringLiteral("Facility by tag"));
    // Tag rows never have children, so no expand indicator is drawn.
    tags_->setRootIsDecorated(false);
    tags_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c) {
        tags_->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    tags_->setMinimumHeight(QFontMetrics(tags_->font()).height() * 10);
    // The card is kept so fillResults can hide it when an analysis has no tags.
    tagsCard_ = cardWith(QStringLiteral("Facility by tag"), tags_, holder);
    body->addWidget(tagsCard_);
    body->addStretch(1);

    // The results sit at the top of the scrolled body, which is empty and needs
    // no scrolling while there are none.
    auto* scrolled = new QWidget;
    auto* scrolledColumn = new QVBoxLayout(scrolled);
    scrolledColumn->setContentsMargins(0, 0, 0, 0);
    scrolledColumn->addWidget(results_);
    // The stretch under results_ keeps them at the top while the body is shorter than the scroll
    // area.
    scrolledColumn->addStretch(1);
    scroll_ = transparentScrollArea(scrolled);
    scroll_->setObjectName(QStringLiteral("analysisScroll"));
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->setSpacing(12);
    page->addWidget(new AppCard(controls, QMargins(20, 12, 20, 12)));
    page->addWidget(progressBar_);
    page->addWidget(status_);
    page->addWidget(scroll_, 1);

    // The tab order runs through the controls, then the chart and the tables. The export button is
    // inserted only when it exists.
    setTabOrder(exam_, from_);
    setTabOrder(from_, to_);
    setTabOrder(to_, allAttempts_);
    setTabOrder(allAttempts_, analyseButton_);
    QWidget* last = analyseButton_;
    if (exportButton_ != nullptr) {
        setTabOrder(last, exportButton_);
        last = exportButton_;
    }
    setTabOrder(last, facility_);
    setTabOrder(facility_, questions_);
    setTabOrder(questions_, tags_);
    // restyle colours the labels just created. rebuild sets the initial status and hides the empty
    // results.
    restyle();
    rebuild();
}

void ItemAnalysisView::restyle() {
    const ColorScheme& s = theme_.scheme();
    // Labels are looked up by property on every call, so any marked label under the view gets the
    // current scheme's colours.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->property(kQuietProperty).toBool()) {
            label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                     .arg(toQColor(s.onSurfaceVariant).name()));
        } else if (label->property(kFigureProperty).toBool()) {
            label->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 500; background: "
                                                "transparent; color: %1;")
                                     .arg(toQColor(s.onSurface).name()));
        }
    }
}

void ItemAnalysisView::changeEvent(QEvent* event) {
    // A theme change restyles the application, which changes every palette.
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

ItemAnalysisOptions ItemAnalysisView::chosenOptions() const {
    ItemAnalysisOptions options;
    const int index = exam_->currentIndex();
    // An index outside titles_ leaves examTitle empty. options.exam stays null for the host to
    // fill.
    if (index >= 0 && static_cast<std::size_t>(index) < titles_.size()) {
        options.examTitle = titles_[static_cast<std::size_t>(index)];
    }
    const auto day = [](const QDateEdit* edit) -> std::optional<std::string> {
        // The minimum date means no bound on that side. For example, From at kNoDate and To at
        // 2024-05-31 give no `from` and to = "2024-05-31", which the analysis reads as the whole
        // of that day.
        if (edit->date() == kNoDate) {
            return std::nullopt;
        }
        return edit->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    };
    options.from = day(from_);
    options.to = day(to_);
    options.allAttempts = allAttempts_->isChecked();
    return options;
}

void ItemAnalysisView::analyse() {
    // Without a host callback or a chosen exam there is nothing to ask for.
    if (!analyseInHost_ || exam_->currentIndex() < 0) {
        return;
    }
    // Incrementing before capturing makes this the newest request; any answer still carrying an
    // older number is ignored by both callbacks.
    const std::uint64_t request = ++request_;
    const ItemAnalysisOptions options = chosenOptions();
    // The previous analysis_ stays set while running, so its results remain visible under the
    // progress bar until done replaces them.
    running_ = true;
    progress_ = 0.0;
    rebuild();
    QPointer<ItemAnalysisView> self(this);
    // Only the newest request's answers count: an older one that arrives late,
    // or one for a view already gone, is dropped.
    auto progress = [self, request](double fraction) {
        if (self != nullptr && self->request_ == request) {
            // Fractions outside 0..1 are clamped before they reach the progress bar.
            self->progress_ = std::clamp(fraction, 0.0, 1.0);
            self->rebuild();
        }
    };
    // The options are captured by value, so analysedOptions_ and later exports match the options
    // this analysis was made from, even if the controls have changed since.
    auto done = [self, request, options](ItemAnalysis analysis) {
        if (self == nullptr || self->request_ != request) {
            return;
        }
        self->running_ = false;
        self->analysis_ = std::move(analysis);
        self->analysedOptions_ = options;
        // Bumping the version makes the next rebuild refill the charts and tables exactly once for
        // this answer.
        ++self->analysisVersion_;
        self->rebuild();
    };
    analyseInHost_(options, std::move(progress), std::move(done));
}

void ItemAnalysisView::openQuestionOf(QTreeWidgetItem* item) {
    if (item == nullptr || !onOpenQuestion_) {
        return;
    }
    // A click on an option or flags child climbs to its top-level question row, the only kind of
    // row that carries the number role.
    while (item->parent() != nullptr) {
        item = item->parent();
    }
    onOpenQuestion_(item->data(0, kNumberRole).toLongLong());
}

bool ItemAnalysisView::eventFilter(QObject* watched, QEvent* event) {
    // A date field would take Tab to step through its day, month and year, and
    // while it reads "All time" it never lets go: Tab leaves it, as every other
    // field; the arrow keys and typing still edit it.
    if (event->type() == QEvent::KeyPress && watched != questions_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab with Ctrl or Alt is left alone. Shift is allowed, because Backtab arrives with it.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            focusNextPrevChild(key->key() == Qt::Key_Tab);
            return true;
        }
    }
    if (watched == questions_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is ignored, so holding Return opens the question only once. Consuming the
        // key keeps the tree from handling it as well.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
            openQuestionOf(questions_->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ItemAnalysisView::rebuild() {
    // This runs after every state change. Visibility, enabled states and status are cheap and
    // redone each time, while the table and chart refill is gated by the version check below.
    progressBar_->setVisible(running_);
    progressBar_->setValue(static_cast<int>(progress_ * 1000.0));
    if (exportButton_ != nullptr) {
        // Export needs an analysis with at least one attempt.
        exportButton_->setEnabled(analysis_.has_value() && analysis_->exam.attempts > 0);
    }
    analyseButton_->setEnabled(exam_->currentIndex() >= 0);

    QString status;
    // The first matching case wins: no titles, then a running analysis, then no analysis yet, then
    // one with no attempts. A filled analysis leaves the status empty and hidden.
    if (titles_.empty()) {
        status = QStringLiteral("No exam has attempts yet.");
    } else if (running_) {
        status = QStringLiteral("Analysing…");
    } else if (!analysis_) {
        status = QStringLiteral("Choose an exam and a period, then Analyse.");
    } else if (analysis_->exam.attempts == 0) {
        status = QStringLiteral("No attempts of this exam in the chosen period.");
    }
    status_->setText(status);
    status_->setVisible(!status.isEmpty());
    results_->setVisible(analysis_.has_value() && analysis_->exam.attempts > 0);
    // The versions differ only after done stores a new analysis. Progress ticks and other rebuilds
    // skip the refill.
    if (shownVersion_ != analysisVersion_) {
        shownVersion_ = analysisVersion_;
        fillResults();
    }
}

void ItemAnalysisView::fillResults() {
    if (!analysis_) {
        return;
    }
    const ItemAnalysis& a = *analysis_;
    // The labels are listed in the order analysisFigures returns its figures, so the two are
    // paired by index.
    QLabel* const values[] = {attempts_, mean_, median_, deviation_, kr20_};
    const std::vector<AnalysisFigure> figures = analysisFigures(a.exam);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        values[i]->setText(figures[i].value);
    }

    HistogramData histogram;
    histogram.bins = a.exam.histogram;
    if (a.exam.passMark) {
        // The pass mark is optional; without one the histogram gets none.
        histogram.passMark = static_cast<double>(*a.exam.passMark);
    }
    histogram_->setData(histogram);
    std::vector<FacilityBar> bars;
    bars.reserve(a.items.size());
    for (const ItemStatistics& item : a.items) {
        // A bar is marked when its question carries any flag.
        bars.push_back({item.number, item.facility, !item.flags.empty()});
    }
    facility_->setBars(std::move(bars));

    // Both tables are cleared and rebuilt whole from the new analysis.
    questions_->clear();
    QList<QTreeWidgetItem*> rows;
    for (const ItemStatistics& item : a.items) {
        auto* row =
            new QTreeWidgetItem(QStringList{QString::number(item.number), firstWordsOf(item.text),
                                            QString::number(item.facility, 'f', 2),
                                            figureText(item.discrimination, 2), flagsText(item)});
        // The number is stored as data so openQuestionOf need not parse the first column's text.
        row->setData(0, kNumberRole, QVariant::fromValue<qlonglong>(item.number));
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        for (const OptionStatistics& option : item.options) {
            auto* child = new QTreeWidgetItem(row, QStringList{optionSharesText(option)});
            child->setFirstColumnSpanned(true);
        }
        // A flags child repeats the flags in full when the row is opened, since the Flags column
        // may be elided.
        if (!item.flags.empty()) {
            auto* child =
                new QTreeWidgetItem(row, QStringList{QStringLiteral("Flags: ") + flagsText(item)});
            child->setFirstColumnSpanned(true);
        }
        rows << row;
    }
    questions_->addTopLevelItems(rows);
    // setFirstColumnSpanned acts through the item's tree, which the rows have only after
    // addTopLevelItems. That is why the spans are applied again here.
    for (QTreeWidgetItem* row : rows) {
        for (int c = 0; c < row->childCount(); ++c) {
            row->child(c)->setFirstColumnSpanned(true);
        }
    }

    tags_->clear();
    QList<QTreeWidgetItem*> tagRows;
    for (const TagStatistics& tag : a.tags) {
        auto* row = new QTreeWidgetItem(
            QStringList{QString::fromStdString(tag.tag), QString::number(tag.questions),
                        QString::number(tag.responses), figureText(tag.facility, 2)});
        for (int c = 1; c < 4; ++c) {
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        tagRows << row;
    }
    tags_->addTopLevelItems(tagRows);
    // The tag card is hidden when the analysis has no tags.
    tagsCard_->setVisible(!a.tags.empty());
}

} // namespace orvanta
