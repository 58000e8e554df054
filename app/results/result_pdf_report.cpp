/*
 * Renders result sheets and item-analysis reports as A4 PDF bytes with Qt. renderPdf runs a
 * content callback twice over a PageFlow. The first pass has no painter and only counts pages; the
 * second draws, so each footer can read "Page n of N". Every drawing helper asks flow.painter()
 * and skips drawing when it is null, yet advances the flow the same way. Both passes must
 * therefore lay out identically. resultSheetPdf lays out facts and one block per detail card.
 * itemAnalysisPdf adds charts and tables whose header row repeats on new pages.
 */
#include "app/results/result_pdf_report.h"

#include "app/model/detail_entry.h"
#include "app/results/answer_line.h"
#include "app/results/item_analysis_text.h"
#include "app/results/result_detail_card.h"
#include "app/theme/app_theme.h"
#include "app/ui/chart_painting.h"
#include "app/ui/theme.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace orvanta {

namespace {

// Device units per inch: at 96 the fonts' pixel sizes read as on screen.
constexpr int kResolution = 96;

// The size is set in pixels, not points, so it follows the writer's resolution.
QFont textFont(int pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont font(QString::fromLatin1(kTextFontFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

struct Inks {
    QColor text;
    QColor quiet;
    QColor rule;
    QColor correct;
    QColor wrong;
};

// Correct answers use the fixed kPictureLoadedGreen; every other ink comes from the scheme passed
// in.
Inks inks(const ColorScheme& s) {
    return {toQColor(s.onSurface), toQColor(s.onSurfaceVariant), toQColor(s.outlineVariant),
            toQColor(kPictureLoadedGreen), toQColor(s.error)};
}

// Lines break between words, and inside a word only when it is longer than the
// line: a long address or a run of letters must not run off the page.
QTextOption wrapping(Qt::Alignment alignment = Qt::AlignLeft) {
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

double wrappedHeight(const QString& text, const QFont& font, double width) {
    QString lines = text;
    // Each line feed becomes QChar::LineSeparator, which QTextLayout takes as a forced line break,
    // so the measured lines match the drawn ones.
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    layout.setTextOption(wrapping());
    layout.beginLayout();
    double height = 0;
    // Lines are laid one below another at the given width; the height is the sum of theirs.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Lays content down the pages from top to bottom and starts a new page when the
// next piece does not fit. The whole document is laid out twice: once without a
// painter to count the pages, then for real, so every footer can say "of N".
class PageFlow {
public:
    PageFlow(QPainter* painter, QPdfWriter& writer, QString footer, QColor footerInk, int pageCount)
        : painter_(painter), writer_(writer), footer_(std::move(footer)), footerInk_(footerInk),
          pageCount_(pageCount) {
        // The drawable area is the page's paint rectangle at kResolution, less footerHeight() at
        // the bottom, so content never reaches the footer.
        const QRect page = writer.pageLayout().paintRectPixels(kResolution);
        area_ = QRectF(0, 0, page.width(), page.height() - footerHeight());
        y_ = area_.top();
        startPage();
    }

    QPainter* painter() const { return painter_; }
    int pages() const { return page_; }
    double width() const { return area_.width(); }
    double y() const { return y_; }

    // Starts a new page unless `height` still fits on this one (or this page is
    // still empty, where nothing would fit better).
    void ensure(double height) {
        // With a bottom of 1000, a block of 80 at y 950 starts a new page, while at y 900 it fits.
        // At the top of a page nothing breaks, so a block taller than the page overflows it.
        if (y_ + height > area_.bottom() && y_ > area_.top()) {
            newPage();
        }
    }

    void newPage() {
        // Only the drawing pass asks the writer for a page; the counting pass just returns to the
        // top and counts.
        if (painter_ != nullptr) {
            writer_.newPage();
        }
        y_ = area_.top();
        startPage();
        // The action runs after the reset to the page top, so a header it draws through take()
        // fits without another break.
        if (onNewPage_) {
            onNewPage_();
        }
    }

    // A block of the given height at the current place; advances past it.
    QRectF take(double height, double indent = 0.0) {
        // The box is placed after any break, so it lies on the page where it is drawn.
        ensure(height);
        const QRectF box(area_.left() + indent, y_, area_.width() - indent, height);
        y_ += height;
        return box;
    }

    double textHeight(const QString& text, const QFont& font, double width) const {
        return wrappedHeight(text, font, width);
    }

    // Plain text, wrapped to the width.
    void text(const QString& text, const QFont& font, const QColor& color, double indent = 0.0) {
        // The height is measured at the width the text is drawn in, so an indent narrows the wrap.
        const double height = textHeight(text, font, width() - indent);
        const QRectF box = take(height, indent);
        if (painter_ != nullptr) {
            painter_->setFont(font);
            painter_->setPen(color);
            painter_->drawText(box, text, wrapping());
        }
    }

    // A gap is clamped at the bottom and never starts a page; the next block then breaks.
    void space(double height) { y_ = std::min(y_ + height, area_.bottom()); }

    void rule(const QColor& color) {
        // A 9-unit band with a 1-wide line through its middle.
        const QRectF box = take(9);
        if (painter_ != nullptr) {
            painter_->setPen(QPen(color, 1));
            painter_->drawLine(QPointF(box.left(), box.center().y()),
                               QPointF(box.right(), box.center().y()));
        }
    }

    // Runs at the top of every further page (a table's header).
    void setOnNewPage(std::function<void()> action) { onNewPage_ = std::move(action); }

private:
    // The band below the area: the footer text fills its lower 18 units, 10 units under the
    // content.
    static double footerHeight() { return 28; }

    void startPage() {
        // Every page is counted here, including the first, which the constructor starts, so after
        // the content this is the page total.
        ++page_;
        if (painter_ == nullptr) {
            // The counting pass draws no footer, so its pageCount_ of 0 is never shown.
            return;
        }
        const QFont font = textFont(10);
        painter_->setFont(font);
        painter_->setPen(footerInk_);
        const QRectF footer(area_.left(), area_.bottom() + 10, area_.width(), footerHeight() - 10);
        const QFontMetricsF metrics(font);
        const QString page = QStringLiteral("Page %1 of %2").arg(page_).arg(pageCount_);
        // The page label is right-aligned. The footer text left of it is elided to keep the
        // label's width plus 8 clear, so a long exam or user name ends in an ellipsis instead of
        // overlapping.
        const double pageWidth = metrics.horizontalAdvance(page) + 8;
        painter_->drawText(
            footer.adjusted(0, 0, -pageWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(footer_, Qt::ElideRight, footer.width() - pageWidth - 8));
        painter_->drawText(footer, Qt::AlignRight | Qt::AlignVCenter, page);
    }

    QPainter* painter_;
    QPdfWriter& writer_;
    QString footer_;
    QColor footerInk_;
    int pageCount_;
    QRectF area_;
    double y_ = 0;
    int page_ = 0;
    std::function<void()> onNewPage_;
};

QByteArray renderPdf(const QString& title, const QString& footer, const QColor& footerInk,
                     const std::function<void(PageFlow&)>& content) {
    // Both passes set up their writers the same way, so page size, margins and resolution, and
    // hence every break, agree.
    const auto setUp = [&title](QPdfWriter& writer) {
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 14), QPageLayout::Millimeter));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Orvanta"));
    };
    int pages = 0;
    {
        // The counting pass: the same layout, nothing drawn.
        QBuffer scratch;
        scratch.open(QIODevice::WriteOnly);
        QPdfWriter writer(&scratch);
        setUp(writer);
        PageFlow flow(nullptr, writer, footer, footerInk, 0);
        content(flow);
        pages = flow.pages();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUp(writer);
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        PageFlow flow(&painter, writer, footer, footerInk, pages);
        content(flow);
        // Ending the painter finishes the PDF into `bytes` before they are returned.
        painter.end();
    }
    return bytes;
}

// "Caption: value" lines in two columns.
void factLines(PageFlow& flow, const std::vector<std::pair<QString, QString>>& facts,
               const Inks& ink) {
    const QFont captionFont = textFont(12);
    const QFont valueFont = textFont(12, QFont::Medium);
    // One caption column serves all lines: the widest caption plus 16, so the values line up.
    double captionWidth = 0;
    for (const auto& [caption, value] : facts) {
        captionWidth =
            std::max(captionWidth, QFontMetricsF(captionFont).horizontalAdvance(caption) + 16);
    }
    for (const auto& [caption, value] : facts) {
        // A line is as tall as its taller wrapped side, with a 3-unit gap below.
        const double height =
            std::max(flow.textHeight(caption, captionFont, captionWidth),
                     flow.textHeight(value, valueFont, flow.width() - captionWidth));
        const QRectF box = flow.take(height + 3);
        if (QPainter* p = flow.painter()) {
            p->setFont(captionFont);
            p->setPen(ink.quiet);
            p->drawText(QRectF(box.left(), box.top(), captionWidth, height), caption, wrapping());
            p->setFont(valueFont);
            p->setPen(ink.text);
            p->drawText(
                QRectF(box.left() + captionWidth, box.top(), box.width() - captionWidth, height),
                value, wrapping());
        }
    }
}

QString joined(const std::vector<std::string>& labels) {
    QStringList list;
    for (const std::string& label : labels) {
        list << QString::fromStdString(label);
    }
    // An empty list reads "none" rather than an empty field.
    return list.isEmpty() ? QStringLiteral("none") : list.join(QStringLiteral(", "));
}

// A table whose columns share the width by weight; texts wrap in their cells.
struct Table {
    QStringList headers;
    std::vector<double> weights;
    std::vector<Qt::Alignment> alignments;

    // Column widths are the weights' shares of the total: weights {0.6, 5.0, 1.1, 1.5, 2.8} sum to
    // 11, so at 660 wide the first column gets 36 and the second 300.
    std::vector<double> widths(double total) const {
        double sum = 0;
        for (const double w : weights) {
            sum += w;
        }
        std::vector<double> out;
        for (const double w : weights) {
            out.push_back(total * w / sum);
        }
        return out;
    }

    void row(PageFlow& flow, const QStringList& cells, const QFont& font, const QColor& color,
             const QColor& rule) const {
        // `cells` may have no more entries than `weights` and `alignments`, which are indexed by
        // the same column.
        const std::vector<double> columnWidths = widths(flow.width());
        constexpr double pad = 4;
        double height = 0;
        for (int c = 0; c < cells.size(); ++c) {
            // The row is as tall as its tallest wrapped cell, measured inside 4 units of padding
            // on each side.
            height = std::max(height, flow.textHeight(cells[c], font, columnWidths[c] - 2 * pad));
        }
        const QRectF box = flow.take(height + 2 * pad);
        if (QPainter* p = flow.painter()) {
            p->setFont(font);
            p->setPen(color);
            double x = box.left();
            for (int c = 0; c < cells.size(); ++c) {
                p->drawText(QRectF(x + pad, box.top() + pad, columnWidths[c] - 2 * pad, height),
                            cells[c], wrapping(alignments[c]));
                x += columnWidths[c];
            }
            // A thin line in the `rule` colour closes the row; header rows pass the text ink here,
            // so their line is drawn in the text colour.
            p->setPen(QPen(rule, 0.5));
            p->drawLine(box.bottomLeft(), box.bottomRight());
        }
    }
};

QString periodText(const ItemAnalysisOptions& options) {
    QString period;
    // With no bounds the text is "All time". A missing bound reads "the first attempt" or "today",
    // so with only `to` set it reads "the first attempt to" and that day.
    if (!options.from && !options.to) {
        period = QStringLiteral("All time");
    } else {
        period = QString::fromStdString(options.from.value_or("the first attempt")) +
                 QStringLiteral(" to ") + QString::fromStdString(options.to.value_or("today"));
    }
    return period + (options.allAttempts ? QStringLiteral("; all attempts")
                                         : QStringLiteral("; the first attempt of each user"));
}

} // namespace

QByteArray resultSheetPdf(const ResultRecord& record) {
    const QString exam = QString::fromStdString(record.examTitle);
    // Colours come from the normal theme's scheme in every case.
    const Inks ink = inks(themeColorScheme(kNormalThemeName));
    return renderPdf(
        exam, exam + QStringLiteral(" • ") + QString::fromStdString(record.username), ink.quiet,
        [&](PageFlow& flow) {
            // An untitled exam still gets a "Result" heading; its footer then begins with the
            // bullet.
            flow.text(exam.isEmpty() ? QStringLiteral("Result") : exam, textFont(22, QFont::Bold),
                      ink.text);
            flow.space(8);
            const QString candidate = QString::fromStdString(record.candidate);
            factLines(
                flow,
                {{QStringLiteral("Login"), QString::fromStdString(record.username)},
                 {QStringLiteral("Candidate"),
                  candidate.isEmpty() ? QStringLiteral("—") : candidate},
                 {QStringLiteral("Date"), QString::fromStdString(record.timestamp)},
                 {QStringLiteral("Score"),
                  QStringLiteral("%1 / %2").arg(record.score).arg(record.total)},
                 {QStringLiteral("Percent"), QString::number(record.percent) + QLatin1Char('%')},
                 {QStringLiteral("Result"),
                  record.passed ? QStringLiteral("Passed") : QStringLiteral("Not passed")}},
                ink);
            flow.space(6);
            flow.rule(ink.rule);

            const std::vector<DetailLine> lines = readDetailLines(record.details);
            // A record with no detail lines gets one note instead of cards.
            if (lines.empty()) {
                flow.text(QStringLiteral("No question detail saved for this result."), textFont(12),
                          ink.text);
            }
            for (const DetailLine& line : lines) {
                const ResultDetailCard card = ResultDetailCard::from(line);
                // Only plain rows can carry Mark::Info, and those use the text ink.
                const QColor markInk = card.mark == ResultDetailCard::Mark::Correct ? ink.correct
                                       : card.mark == ResultDetailCard::Mark::Wrong ? ink.wrong
                                                                                    : ink.text;
                flow.space(8);
                // The heading stays with at least the first lines of its question.
                flow.ensure(80);
                if (card.plain) {
                    flow.text(QString::fromStdString(card.text), textFont(12), markInk);
                    continue;
                }
                flow.text(QString::fromStdString(card.heading), textFont(13, QFont::Bold), markInk);
                flow.text(QString::fromStdString(card.text), textFont(13, QFont::Medium), ink.text);
                flow.space(3);
                const QFont body = textFont(12);
                // The user's mapping takes the card's colour; the right mapping is always bold in
                // the correct ink.
                if (card.dragDrop) {
                    flow.text(
                        QStringLiteral("Your mapping: ") +
                            QString::fromStdString(card.selectedMapping),
                        body,
                        card.mark == ResultDetailCard::Mark::Correct ? ink.correct : ink.wrong, 12);
                    flow.text(QStringLiteral("Answer: ") +
                                  QString::fromStdString(card.correctMapping),
                              textFont(12, QFont::Bold), ink.correct, 12);
                    continue;
                }
                for (const ResultDetailCard::ChoiceLine& choice : card.choices) {
                    QString text = QString::fromStdString(choice.text);
                    QColor color = ink.text;
                    QFont font = body;
                    // Besides colour and weight, the tone is spelled out in a suffix, which still
                    // reads in black and white.
                    if (choice.tone == ResultDetailCard::Tone::Correct) {
                        text += QStringLiteral("  (correct)");
                        color = ink.correct;
                        font.setWeight(QFont::Bold);
                    } else if (choice.tone == ResultDetailCard::Tone::Wrong) {
                        text += QStringLiteral("  (chosen, wrong)");
                        color = ink.wrong;
                        font.setWeight(QFont::Bold);
                    }
                    flow.text(text, font, color, 12);
                }
                // The chosen labels come from readAnswerLine on the raw line; when it yields none
                // the line reads "Your answer: none".
                const std::optional<AnswerLine> answer = readAnswerLine(line.text, false);
                flow.text(QStringLiteral("Your answer: ") +
                              joined(answer ? answer->selected : std::vector<std::string>{}),
                          body, ink.text, 12);
                flow.text(QString::fromStdString(card.answerLine), textFont(12, QFont::Bold),
                          ink.correct, 12);
            }
        });
}

QByteArray itemAnalysisPdf(const ItemAnalysis& analysis, const ItemAnalysisOptions& options) {
    const QString exam = QString::fromStdString(options.examTitle);
    const ColorScheme scheme = themeColorScheme(kNormalThemeName);
    const Inks ink = inks(scheme);
    const ChartStyle chartStyle = ChartStyle::from(scheme, textFont(11));
    return renderPdf(
        QStringLiteral("Item analysis: ") + exam, QStringLiteral("Item analysis • ") + exam,
        ink.quiet, [&](PageFlow& flow) {
            // The opening pages repeat no header until the questions table sets one.
            flow.setOnNewPage({});
            flow.text(QStringLiteral("Item analysis"), textFont(22, QFont::Bold), ink.text);
            flow.text(exam, textFont(16, QFont::Medium), ink.text);
            flow.text(periodText(options), textFont(12), ink.quiet);
            flow.space(10);
            std::vector<std::pair<QString, QString>> facts;
            for (const AnalysisFigure& figure : analysisFigures(analysis.exam)) {
                facts.emplace_back(figure.caption, figure.value);
            }
            facts.emplace_back(QStringLiteral("Questions"),
                               QString::number(analysis.exam.questions));
            factLines(flow, facts, ink);
            flow.space(12);

            HistogramData histogram;
            histogram.bins = analysis.exam.histogram;
            if (analysis.exam.passMark) {
                histogram.passMark = static_cast<double>(*analysis.exam.passMark);
            }
            // The check covers 24 units for the heading plus the 230-unit chart, so the heading is
            // not left alone at a page foot.
            flow.ensure(24 + 230);
            flow.text(QStringLiteral("Scores"), textFont(15, QFont::Bold), ink.text);
            const QRectF histogramBox = flow.take(230);
            if (QPainter* p = flow.painter()) {
                paintHistogram(*p, histogramBox, histogram, chartStyle);
            }
            flow.space(12);

            std::vector<FacilityBar> bars;
            for (const ItemStatistics& item : analysis.items) {
                // A bar counts as flagged when its item has any flag at all.
                bars.push_back({item.number, item.facility, !item.flags.empty()});
            }
            flow.ensure(24 + 250);
            flow.text(QStringLiteral("Facility by question (hatched and marked: flagged)"),
                      textFont(15, QFont::Bold), ink.text);
            const QRectF facilityBox = flow.take(250);
            if (QPainter* p = flow.painter()) {
                paintFacility(*p, facilityBox, bars, chartStyle);
            }

            // The questions table always starts on a fresh page.
            flow.newPage();
            flow.text(QStringLiteral("Questions"), textFont(15, QFont::Bold), ink.text);
            flow.space(4);
            const Table questions{
                {QStringLiteral("No."), QStringLiteral("Question"), QStringLiteral("Facility"),
                 QStringLiteral("Discrimination"), QStringLiteral("Flags")},
                {0.6, 5.0, 1.1, 1.5, 2.8},
                {Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft}};
            const auto header = [&] {
                questions.row(flow, questions.headers, textFont(11, QFont::Bold), ink.text,
                              ink.text);
            };
            header();
            // From here, every page break inside the table redraws the header first. It is cleared
            // after the last row, while `questions` and the lambda's captures are still alive.
            flow.setOnNewPage(header);
            const QFont cell = textFont(11);
            const QFont share = textFont(10);
            for (const ItemStatistics& item : analysis.items) {
                // A question's row stays on one page with its first option line.
                flow.ensure(48);
                questions.row(flow,
                              {QString::number(item.number),
                               QString::fromStdString(item.text).simplified(),
                               QString::number(item.facility, 'f', 2),
                               figureText(item.discrimination, 2), flagsText(item)},
                              cell, ink.text, ink.rule);
                for (const OptionStatistics& option : item.options) {
                    // Option shares are indented 40 under their row, correct options in the
                    // correct ink.
                    flow.text(optionSharesText(option), share,
                              option.correct ? ink.correct : ink.quiet, 40);
                }
                if (!item.options.empty()) {
                    flow.space(4);
                }
            }
            flow.setOnNewPage({});

            if (!analysis.tags.empty()) {
                flow.space(16);
                // The 80 units keep the heading together with the header row and the first rows.
                flow.ensure(80);
                flow.text(QStringLiteral("Facility by tag"), textFont(15, QFont::Bold), ink.text);
                flow.space(4);
                const Table tags{{QStringLiteral("Tag"), QStringLiteral("Questions"),
                                  QStringLiteral("Responses"), QStringLiteral("Facility")},
                                 {5.0, 1.4, 1.4, 1.2},
                                 {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight}};
                const auto tagHeader = [&] {
                    tags.row(flow, tags.headers, textFont(11, QFont::Bold), ink.text, ink.text);
                };
                tagHeader();
                // As with the questions table, the header repeats on new pages and is cleared
                // before `tags` leaves scope.
                flow.setOnNewPage(tagHeader);
                for (const TagStatistics& tag : analysis.tags) {
                    tags.row(flow,
                             {QString::fromStdString(tag.tag), QString::number(tag.questions),
                              QString::number(tag.responses), figureText(tag.facility, 2)},
                             cell, ink.text, ink.rule);
                }
                flow.setOnNewPage({});
            }
        });
}

} // namespace orvanta
