/*
 * Shows stored attempts as a scrolled list of expandable rows, built a batch at a time from a
 * ResultRows source as the user nears the end. Above the list sit export, delete-older and clear
 * actions and, optionally, a score timeline. Opening a row fetches the full record by id and
 * renders all its question cards as one HTML document in a read-only text view sized to its
 * content, with retake and PDF buttons wired to the caller's callbacks. scoreTimeline turns a
 * user's newest attempts into chart points, oldest first.
 */
#include "app/results/results_view.h"

#include "app/results/result_detail_card.h"
#include "app/results/retake_questions.h"
#include "app/text/json_value.h"
#include "app/text/text_util.h"
#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/expandable_row.h"
#include "app/ui/icons.h"
#include "app/ui/page_parts.h"
#include "app/ui/score_timeline.h"
#include "app/ui/theme.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace orvanta {

namespace {

const QColor kDarkGreen(0x1B, 0x5E, 0x20);
const QColor kGreen(0x2E, 0x7D, 0x32);
const QColor kLightGreen(0xE8, 0xF5, 0xE9);
const QColor kDarkRed(0xB7, 0x1C, 0x1C);
const QColor kRed(0xC6, 0x28, 0x28);
const QColor kLightRed(0xFF, 0xEB, 0xEE);
const QColor kBlueGrey(0x60, 0x7D, 0x8B);
const QColor kFlagOrange(0xE6, 0x51, 0x00);
// The icon font's flag.
constexpr char16_t kFlagGlyph = 0xF23B;

// Gives #RRGGBB without alpha, the form the style sheets and inline HTML below use.
QString cssColor(const QColor& color) {
    return color.name(QColor::HexRgb);
}

// Draws one icon-font glyph as text. The colour is set through the palette, which a style sheet
// can still override, as outcomeBadge does.
QLabel* glyphLabel(char16_t glyph, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(glyphText(glyph), parent);
    QFont font(QString::fromLatin1(kIconFontFamily));
    font.setPixelSize(size);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A 40 px square with a 20 px border radius renders as a circle behind the check or cross.
QLabel* outcomeBadge(bool passed, QWidget* parent) {
    auto* badge =
        glyphLabel(passed ? glyph::kCheck : glyph::kClose, passed ? kGreen : kRed, 22, parent);
    badge->setObjectName(QStringLiteral("resultBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(40, 40);
    badge->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: 20px;")
            .arg(cssColor(passed ? kGreen : kRed), cssColor(passed ? kLightGreen : kLightRed)));
    return badge;
}

// Text counterpart of the badge, in the same green or red.
QLabel* outcomeText(bool passed, QWidget* parent) {
    auto* label = new QLabel(passed ? QStringLiteral("PASS") : QStringLiteral("FAIL"), parent);
    label->setObjectName(QStringLiteral("resultOutcome"));
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; background: transparent;")
                             .arg(cssColor(passed ? kGreen : kRed)));
    return label;
}

// For example, exam Algebra with score 7, total 10 and stored percent 70 gives "Algebra • 7/10
// (70%)". The percent is shown as stored and is not recomputed here.
QString titleOf(const ResultRecord& record) {
    return QString::fromStdString(record.examTitle) + QStringLiteral(" • ") +
           QString::number(record.score) + QLatin1Char('/') + QString::number(record.total) +
           QStringLiteral(" (") + QString::number(record.percent) + QStringLiteral("%)");
}

// Escapes HTML special characters, so question and answer text from records cannot add markup to
// the details document.
QString htmlText(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

// An inline span in the icon font lets a glyph sit inside the rich-text cards, where no QLabel can
// be placed.
QString glyphHtml(char16_t glyph, const QColor& color) {
    return QStringLiteral("<span style=\"font-family:'%1'; font-size:20px; color:%2;\">%3</span>")
        .arg(QLatin1String(kIconFontFamily), cssColor(color), glyphText(glyph));
}

// One paragraph; an empty one still takes its line.
QString paragraph(const std::string& text, const QColor& color, bool bold, int pixelSize = 0) {
    QString css = QStringLiteral("margin:0; color:%1;").arg(cssColor(color));
    if (bold) {
        css += QStringLiteral(" font-weight:700;");
    }
    if (pixelSize > 0) {
        css += QStringLiteral(" font-size:%1px;").arg(pixelSize);
    }
    return QStringLiteral("<p style=\"%1\">%2</p>")
        .arg(css, text.empty() ? QStringLiteral("&nbsp;") : htmlText(text));
}

// Info, and any value the switch does not name, falls back to blue-grey; markGlyph below falls
// back the same way to the information glyph.
QColor markColor(ResultDetailCard::Mark mark) {
    switch (mark) {
    case ResultDetailCard::Mark::Correct:
        return kGreen;
    case ResultDetailCard::Mark::Wrong:
        return kRed;
    case ResultDetailCard::Mark::Info:
        break;
    }
    return kBlueGrey;
}

char16_t markGlyph(ResultDetailCard::Mark mark) {
    switch (mark) {
    case ResultDetailCard::Mark::Correct:
        return glyph::kCheckCircle;
    case ResultDetailCard::Mark::Wrong:
        return glyph::kCloseCircle;
    case ResultDetailCard::Mark::Info:
        break;
    }
    return glyph::kInformation;
}

// All cards of a record in one read-only, selectable document: laid out once,
// it opens a record of hundreds of questions at once, and copies in one go.
class ResultDetailsView final : public QTextEdit {
public:
    // Only sets up look and content. The height stays unset until resizeEvent knows a width.
    explicit ResultDetailsView(const QString& html) {
        setObjectName(QStringLiteral("resultDetails"));
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFrameShape(QFrame::NoFrame);
        // Both scroll bars are off because the view grows to the document's full height and the
        // surrounding results list does the scrolling.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        // A question or choice text without spaces still breaks at the edge.
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setHtml(html);
        // The height follows from the width alone, measured once per width in
        // resizeEvent: laying out the document is the expensive part, and
        // answering height-for-width questions would lay it out for every
        // width a layout pass tries.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    // Lays the document out again only when the viewport width changed. A resize that changes only
    // the height, such as the one setFixedHeight itself causes, finds the same width and does no
    // work, so there is no resize loop. The width is at least 1, so a collapsed viewport never
    // sets a zero text width.
    void resizeEvent(QResizeEvent* event) override {
        QTextEdit::resizeEvent(event);
        const int width = std::max(1, viewport()->width());
        if (width != measuredWidth_) {
            measuredWidth_ = width;
            document()->setTextWidth(width);
            setFixedHeight(static_cast<int>(std::ceil(document()->size().height())));
        }
    }

private:
    // -1 matches no real width, so the first resize always measures.
    int measuredWidth_ = -1;
};

// "2, 5" for the flagged positions of a record.
QString numberList(const std::vector<std::int64_t>& numbers) {
    QStringList texts;
    for (const std::int64_t n : numbers) {
        texts << QString::number(n);
    }
    return texts.join(QStringLiteral(", "));
}

// Builds a row's opened body from top to bottom: the flagged positions when there are any, the
// Retake and Export PDF buttons only for the callbacks given, then every detail line as one card
// in a single ResultDetailsView.
QWidget* detailsBody(const ResultRecord& record, const std::function<void()>& onRetake,
                     const std::function<void()>& onExportPdf) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 4, 24, 16);
    column->setSpacing(8);
    if (!record.flagged.empty()) {
        QLabel* flags = plainTextLabel(
            QStringLiteral("Flagged for review: ") + numberList(record.flagged), body);
        flags->setObjectName(QStringLiteral("resultFlagged"));
        flags->setWordWrap(true);
        column->addWidget(flags);
    }
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    if (onRetake) {
        // When retakeCount finds nothing, the button stays visible but disabled, with a tooltip
        // saying why.
        const std::size_t count = retakeCount(record);
        auto* retake = new OutlinedButton(QString::fromLatin1(ResultsView::kRetakeText), body);
        retake->setObjectName(QStringLiteral("retakeButton"));
        retake->setIcon(glyphIcon(glyph::kRedo, QPalette::ButtonText));
        retake->setEnabled(count > 0);
        retake->setToolTip(count > 0 ? QStringLiteral("Practise %1 questions again").arg(count)
                                     : QStringLiteral("Nothing was wrong or flagged"));
        QObject::connect(retake, &QPushButton::clicked, body, onRetake);
        actions->addWidget(retake);
    }
    if (onExportPdf) {
        auto* pdf = new OutlinedButton(QStringLiteral("Export PDF"), body);
        pdf->setObjectName(QStringLiteral("resultPdfButton"));
        pdf->setIcon(glyphIcon(glyph::kDownload, QPalette::ButtonText));
        QObject::connect(pdf, &QPushButton::clicked, body, onExportPdf);
        actions->addWidget(pdf);
    }
    actions->addStretch(1);
    column->addLayout(actions);
    // A set turns each card's flag test into a lookup. The test is skipped entirely when nothing
    // was flagged.
    const std::set<std::int64_t> flagged(record.flagged.begin(), record.flagged.end());
    QString html;
    for (const DetailLine& line : readDetailLines(record.details)) {
        bool isFlagged = false;
        if (line.object && line.object->is_object() && !flagged.empty()) {
            // A card is flagged when its line's number field parses as a whole number found in
            // record.flagged. A missing or unparsable number leaves the card unflagged.
            const auto number = text::parseWholeNumber(json::textOf(*line.object, {"number"}));
            isFlagged = number && flagged.count(*number) != 0;
        }
        html += _resultQuestionCard(ResultDetailCard::from(line), isFlagged);
    }
    // A record with no detail lines still shows a note, instead of an empty area.
    if (html.isEmpty()) {
        html = paragraph("No question detail saved for this result.", Qt::black, false);
    }
    column->addWidget(new ResultDetailsView(html));
    return body;
}

// The candidate part is added only when one is recorded, giving "user • timestamp" or "user •
// timestamp • Candidate: name".
QString subtitleOf(const ResultRecord& record) {
    QString subtitle = QString::fromStdString(record.username) + QStringLiteral(" • ") +
                       QString::fromStdString(record.timestamp);
    if (!record.candidate.empty()) {
        subtitle += QStringLiteral(" • Candidate: ") + QString::fromStdString(record.candidate);
    }
    return subtitle;
}

} // namespace

// Asks for the newest `limit` rows and walks them backwards, so points run from oldest to newest.
// Timestamps that do not parse as yyyy-MM-dd HH:mm:ss are skipped, so there may be fewer points
// than rows.
TimelineData scoreTimeline(const ResultDatabase& database, const std::string& username,
                           std::int64_t passMark, std::int64_t limit) {
    TimelineData data;
    ResultFilter filter;
    filter.username = username;
    const std::vector<StoredResult> rows = database.newest(filter, 0, limit);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const QDateTime when = QDateTime::fromString(QString::fromStdString(row->record.timestamp),
                                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (when.isValid()) {
            data.points.push_back({when, static_cast<double>(row->record.percent)});
        }
    }
    data.passMark = static_cast<double>(passMark);
    return data;
}

// A plain card is a single icon-and-text line. Any other card is a one-cell table, tinted light
// green when correct and light red otherwise. It holds the heading, the flag note when flagged,
// the question text, then either both drag-and-drop mappings or the choice lines followed by the
// answer line.
QString _resultQuestionCard(const ResultDetailCard& card, bool flagged) {
    if (card.plain) {
        return QStringLiteral("<p style=\"margin:4px 0;\">%1&nbsp;&nbsp;%2</p>")
            .arg(glyphHtml(markGlyph(card.mark), markColor(card.mark)), htmlText(card.text));
    }
    const bool correct = card.mark == ResultDetailCard::Mark::Correct;
    QString inner =
        QStringLiteral("<p style=\"margin:0 0 6px 0; font-weight:700;\">%1&nbsp;&nbsp;%2</p>")
            .arg(glyphHtml(markGlyph(card.mark), markColor(card.mark)), htmlText(card.heading));
    if (flagged) {
        inner += QStringLiteral("<p style=\"margin:0 0 6px 0; color:%1; font-weight:700;\">%2&nbsp;"
                                "Flagged for review</p>")
                     .arg(cssColor(kFlagOrange), glyphHtml(kFlagGlyph, kFlagOrange));
    }
    inner += paragraph(card.text, Qt::black, true, 16);
    if (card.dragDrop) {
        // The user's mapping is green or red by the card's outcome; the correct mapping is always
        // dark green.
        const QColor tone = correct ? kDarkGreen : kDarkRed;
        inner += paragraph("Your mapping:", tone, true);
        inner += paragraph(card.selectedMapping, tone, false);
        inner += paragraph("Answer:", kDarkGreen, true);
        inner += paragraph(card.correctMapping, kDarkGreen, true);
    } else {
        for (const ResultDetailCard::ChoiceLine& choice : card.choices) {
            switch (choice.tone) {
            case ResultDetailCard::Tone::Correct:
                inner += paragraph(choice.text, kDarkGreen, true);
                break;
            case ResultDetailCard::Tone::Wrong:
                inner += paragraph(choice.text, kDarkRed, true);
                break;
            case ResultDetailCard::Tone::Plain:
                inner += paragraph(choice.text, Qt::black, false);
                break;
            }
        }
        inner += paragraph(card.answerLine, kDarkGreen, true);
    }
    return QStringLiteral(
               "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"14\" "
               "bgcolor=\"%1\" style=\"margin-bottom:10px;\"><tr><td>%2</td></tr></table>")
        .arg(cssColor(correct ? kLightGreen : kLightRed), inner);
}

// total_ is read once from the source and only lowered later, when a page comes back short. With
// no source it is 0, and no rows or export and delete buttons are made.
ResultsView::ResultsView(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)),
      total_(inputs_.results ? inputs_.results->count() : 0), scroll_(nullptr), list_(nullptr) {
    setObjectName(QStringLiteral("resultsView"));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 18, 16, 14);
    auto* title = headingLabel(QStringLiteral("Saved Results"), 22, body);
    title->setObjectName(QStringLiteral("resultsTitle"));
    header->addWidget(title, 1);
    // Export and Delete older appear only when there are rows to act on, while Clear depends on
    // canClear alone.
    if (inputs_.onExport && total_ > 0) {
        // One loop makes both export buttons. The flag passed to onExport is true for the
        // per-answer file.
        for (const bool perQuestion : {false, true}) {
            auto* exportButton = new TextButton(perQuestion ? QStringLiteral("Export answers CSV")
                                                            : QStringLiteral("Export CSV"),
                                                body);
            exportButton->setObjectName(perQuestion ? QStringLiteral("exportAnswersCsvButton")
                                                    : QStringLiteral("exportCsvButton"));
            exportButton->setIcon(glyphIcon(glyph::kDownload, QPalette::ButtonText));
            connect(exportButton, &QPushButton::clicked, this,
                    [this, perQuestion] { inputs_.onExport(perQuestion); });
            header->addWidget(exportButton);
        }
    }
    if (inputs_.onDeleteOld && total_ > 0) {
        auto* deleteOld = new TextButton(QStringLiteral("Delete older..."), body);
        deleteOld->setObjectName(QStringLiteral("deleteOldResultsButton"));
        deleteOld->setIcon(glyphIcon(glyph::kDelete, QPalette::ButtonText));
        connect(deleteOld, &QPushButton::clicked, this, [this] { inputs_.onDeleteOld(); });
        header->addWidget(deleteOld);
    }
    if (inputs_.canClear) {
        auto* clear = new TextButton(QStringLiteral("Clear"), body);
        clear->setObjectName(QStringLiteral("clearResultsButton"));
        clear->setIcon(glyphIcon(glyph::kDelete, QPalette::ButtonText));
        connect(clear, &QPushButton::clicked, this, [this] {
            if (inputs_.onClear) {
                inputs_.onClear();
            }
        });
        header->addWidget(clear);
    }
    column->addLayout(header);

    // With fewer than two points no timeline is shown at all.
    if (inputs_.timeline && inputs_.timeline->points.size() >= 2) {
        auto* timeline = new ScoreTimeline(inputs_.theme, body);
        timeline->setData(*inputs_.timeline);
        auto* holder = new QHBoxLayout;
        holder->setContentsMargins(24, 0, 24, 12);
        holder->addWidget(timeline);
        column->addLayout(holder);
    }

    auto* divider = new QWidget(body);
    divider->setObjectName(QStringLiteral("resultsDivider"));
    divider->setFixedHeight(1);
    column->addWidget(divider);

    auto* listHolder = new QWidget;
    list_ = new QVBoxLayout(listHolder);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    // The trailing stretch keeps rows packed at the top. Rows and dividers are inserted just
    // before it, at count() - 1.
    list_->addStretch(1);
    scroll_ = transparentScrollArea(listHolder);
    scroll_->setObjectName(QStringLiteral("resultsList"));
    column->addWidget(scroll_, 1);

    auto* card = new AppCard(body, QMargins(0, 0, 0, 8));
    card->setObjectName(QStringLiteral("resultsCard"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->addWidget(card);

    // The first batch is made at once. The two scroll bar hooks then keep adding batches while the
    // view is near its end.
    addRows(kRowBatch);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { addRowsWhileNearTheEnd(); });
    // The range changes as new rows get their sizes. Deferring the check to the event loop lets it
    // see the settled range, so a first batch too short to fill the view is followed by another.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { addRowsWhileNearTheEnd(); }); });
}

// Appends up to count rows, starting at madeRows_. Each row's index names it and decides whether a
// divider goes before it, so the first row has none.
void ResultsView::addRows(int count) {
    if (madeRows_ >= total_) {
        return;
    }
    const std::vector<StoredResult> rows = inputs_.results->page(madeRows_, count);
    for (const StoredResult& stored : rows) {
        const int i = madeRows_++;
        const ResultRecord& record = stored.record;
        if (i > 0) {
            auto* divider = new QWidget;
            divider->setObjectName(QStringLiteral("resultRowDivider"));
            divider->setFixedHeight(1);
            list_->insertWidget(list_->count() - 1, divider);
        }
        auto* row = new ExpandableRow(inputs_.theme);
        row->setObjectName(QStringLiteral("resultRow%1").arg(i));
        row->setLeading(outcomeBadge(record.passed, row));
        row->setTitle(titleOf(record));
        row->setSubtitle(subtitleOf(record));
        row->setTrailing(outcomeText(record.passed, row));
        // The record's details are read only when the row is opened.
        row->setBodyFactory([this, id = stored.id, summary = record] {
            const ResultRecord shown = inputs_.results->record(id).value_or(summary);
            std::function<void()> retake;
            if (inputs_.onRetake) {
                // The owner leaves this page for the exam; the button is not
                // deleted under its own click.
                retake = [this, shown] {
                    QTimer::singleShot(0, this, [this, shown] { inputs_.onRetake(shown); });
                };
            }
            std::function<void()> pdf;
            if (inputs_.onExportPdf) {
                // The PDF callback is called directly, without the deferral used for retake.
                pdf = [this, shown] { inputs_.onExportPdf(shown); };
            }
            return detailsBody(shown, retake, pdf);
        });
        list_->insertWidget(list_->count() - 1, row);
    }
    // Rows gone since the count was taken end the list.
    if (static_cast<int>(rows.size()) < count) {
        // For example, with 120 counted and 100 made, a request for 50 that returns 10 rows sets
        // total_ to 110, so no further page is requested. A normal last page also comes here and
        // leaves total_ as it was.
        total_ = madeRows_;
    }
}

// Keeps at least a screenful of rows below the visible part.
void ResultsView::addRowsWhileNearTheEnd() {
    // Adds a batch once the scroll value is within two viewport heights of the maximum. With a 400
    // px viewport and a maximum of 3000, that happens from a value of 2200. Each batch changes the
    // range, whose handler runs this check again, so batches continue until the threshold is out
    // of reach or every row is made.
    const QScrollBar* bar = scroll_->verticalScrollBar();
    if (madeRows_ < total_ && bar->value() >= bar->maximum() - 2 * scroll_->viewport()->height()) {
        addRows(kRowBatch);
    }
}

} // namespace orvanta
