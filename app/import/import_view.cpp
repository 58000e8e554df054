/*
 * Builds the Import page from Qt widgets: a card with the format notes and the import button, and
 * under it, when there is one, a card reporting the last text import. Presses reach the host only
 * through the callbacks in Inputs, and both buttons ignore presses while `busy_` is set by
 * setBusy. showReport rebuilds the report card from scratch each time. The list of skipped blocks
 * inside it is built only when its row opens, from a shared copy of the blocks, so the page keeps
 * no reference to the caller's report.
 */
#include "app/import/import_view.h"

#include "app/import/import_report.h"
#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/elided_label.h"
#include "app/ui/expandable_row.h"
#include "app/ui/icons.h"
#include "app/ui/page_parts.h"
#include "app/ui/wrapping_label.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace orvanta {

namespace {

// setBusy swaps between these two texts. Sharing the constant keeps the constructor's text and the
// idle text the same.
const QString kImportText = QStringLiteral("Import File");
const QString kImportingText = QStringLiteral("Importing…");

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// One skipped block: its line and first words on one line, the reason and
// what a repair would do below.
QWidget* skippedBlockRow(const SkippedBlock& block, int index) {
    auto* row = new QWidget;
    // The index gives each row of the list its own object name.
    row->setObjectName(QStringLiteral("skippedBlock%1").arg(index));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    auto* where =
        new ElidedLabel(QStringLiteral("Line %1 · ").arg(block.line) + fromStd(block.firstWords));
    where->setObjectName(QStringLiteral("skippedBlockWhere"));
    QFont bold = where->font();
    bold.setWeight(QFont::DemiBold);
    where->setFont(bold);
    column->addWidget(where);
    auto* reason = new WrappingLabel(fromStd(block.reason));
    reason->setObjectName(QStringLiteral("skippedBlockReason"));
    column->addWidget(reason);
    // A reader that offers its own fixed version names the fix in the reason.
    if (block.repaired && !block.repaired->repairs.empty()) {
        // describeRepairs is only reached with a non-empty list. A block repaired without any
        // listed repairs shows its reason alone.
        auto* repair = new WrappingLabel(QStringLiteral("Repair: ") +
                                         fromStd(describeRepairs(block.repaired->repairs)));
        repair->setObjectName(QStringLiteral("skippedBlockRepair"));
        column->addWidget(repair);
    }
    return row;
}

// Rows stop at ImportView::kListedBlocks. For example, 250 blocks give 200 rows and then "… and 50
// more".
QWidget* skippedBlockList(const std::vector<SkippedBlock>& blocks) {
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("skippedBlockList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // std::min<int> brings the size_t count and the int limit to one type before comparing them.
    const int shown = std::min<int>(static_cast<int>(blocks.size()), ImportView::kListedBlocks);
    for (int i = 0; i < shown; ++i) {
        column->addWidget(skippedBlockRow(blocks[static_cast<std::size_t>(i)], i));
    }
    if (static_cast<int>(blocks.size()) > shown) {
        auto* more = plainTextLabel(
            QStringLiteral("… and %1 more").arg(static_cast<int>(blocks.size()) - shown), list);
        more->setObjectName(QStringLiteral("skippedBlockMore"));
        column->addWidget(more);
    }
    return list;
}

// The column of a card's content, headed by a heading of `pixelSize`.
QVBoxLayout* headedColumn(QWidget* body, const QString& heading, int pixelSize,
                          const QString& headingName) {
    // The layout is installed on `body`. Its zero margins and spacing leave every gap to the
    // callers' addSpacing.
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* label = headingLabel(heading, pixelSize, body);
    label->setObjectName(headingName);
    column->addWidget(label);
    return column;
}

} // namespace

// Nests the widgets as body, then card, then `content` with layout page_, then scroll area. page_
// is kept so showReport can later insert the report card between the import card and the stretch.
ImportView::ImportView(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("importView"));

    auto* body = new QWidget;
    QVBoxLayout* column =
        headedColumn(body, QStringLiteral("Import Questions"), 24, QStringLiteral("importHeading"));
    column->addSpacing(10);

    auto* formats = new QLabel(
        QStringLiteral("Supported formats: .txt, .exam, .csv, .gift, .md (Markdown) and .xml "
                       "(Moodle XML). TXT files are automatically cleaned/formatted before "
                       "import. On Android/iPhone/iPad/macOS, use the system Files/Open picker."),
        body);
    formats->setObjectName(QStringLiteral("importFormats"));
    formats->setWordWrap(true);
    column->addWidget(formats);
    column->addSpacing(18);

    importButton_ = new FilledButton(kImportText, body);
    importButton_->setObjectName(QStringLiteral("importFileButton"));
    importButton_->setIcon(glyphIcon(glyph::kFileImport, QPalette::HighlightedText));
    importButton_->setIconSize(QSize(20, 20));
    importButton_->setMinimumHeight(44);
    // The busy check backs up the disabled button, and an unset onImport makes the press do
    // nothing.
    connect(importButton_, &QPushButton::clicked, this, [this] {
        if (!busy_ && inputs_.onImport) {
            inputs_.onImport();
        }
    });
    column->addWidget(importButton_, 0, Qt::AlignLeft);
    column->addSpacing(24);

    auto* hint = new QLabel(
        QStringLiteral("TXT auto-formatting supports QUESTION NO:, Q:, A-D answers, Answer:, "
                       "joined answers, and removes Explanation/Solution-only blocks. CSV files "
                       "may name one column per option (A, B, C, ...) and an answer column."),
        body);
    hint->setObjectName(QStringLiteral("importHint"));
    hint->setWordWrap(true);
    hint->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(hint);

    auto* card = new AppCard(body, QMargins(24, 24, 24, 24));
    card->setObjectName(QStringLiteral("importCard"));

    auto* content = new QWidget;
    page_ = new QVBoxLayout(content);
    page_->setContentsMargins(24, 24, 24, 24);
    page_->setSpacing(16);
    page_->addWidget(card);
    page_->addStretch(1);

    auto* scroll = transparentScrollArea(content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

// Only the import button is greyed out here. The repair button stays enabled and relies on the
// `busy_` check in its handler.
void ImportView::setBusy(bool busy) {
    busy_ = busy;
    importButton_->setEnabled(!busy);
    importButton_->setText(busy ? kImportingText : kImportText);
}

void ImportView::showReport(const ImportReport* report, const QString& fileName) {
    // Deleting the widget also removes it from page_, so the layout holds just the import card and
    // the stretch before a new card goes in. A null report therefore only clears the old card.
    delete reportCard_;
    reportCard_ = nullptr;
    if (report == nullptr) {
        return;
    }
    reportCard_ = reportCard(*report, fileName);
    // Below the import card, above the stretch.
    page_->insertWidget(1, reportCard_);
}

// The returned card has no parent until showReport inserts it into page_.
QWidget* ImportView::reportCard(const ImportReport& report, const QString& fileName) {
    auto* body = new QWidget;
    QVBoxLayout* column = headedColumn(body, QStringLiteral("Import report"), 20,
                                       QStringLiteral("importReportHeading"));
    column->addSpacing(4);
    auto* file = new ElidedLabel(fileName, body);
    file->setObjectName(QStringLiteral("importReportFile"));
    column->addWidget(file);
    column->addSpacing(10);
    auto* summary = plainTextLabel(fromStd(reportSummary(report)), body);
    summary->setObjectName(QStringLiteral("importReportSummary"));
    column->addWidget(summary);

    // The repair comes before the list, so that it shows without scrolling.
    if (const std::size_t repairable = report.repairableCount(); repairable > 0) {
        column->addSpacing(14);
        // QString::arg has no size_t overload, hence the cast to qulonglong.
        auto* repair = new FilledButton(
            QStringLiteral("Repair and import %1 more").arg(static_cast<qulonglong>(repairable)),
            body);
        repair->setObjectName(QStringLiteral("repairImportButton"));
        repair->setMinimumHeight(44);
        // The view does not change the report itself after a repair. A new card appears only when
        // the host calls showReport again.
        connect(repair, &QPushButton::clicked, this, [this] {
            if (!busy_ && inputs_.onRepair) {
                inputs_.onRepair();
            }
        });
        column->addWidget(repair, 0, Qt::AlignLeft);
    }

    if (!report.skipped.empty()) {
        column->addSpacing(12);
        auto* skipped = new ExpandableRow(inputs_.theme, body);
        skipped->setObjectName(QStringLiteral("importSkippedRow"));
        skipped->setTitle(QStringLiteral("Skipped blocks"));
        // The count is made an int for QString::arg. Exactly one block gets the singular subtitle.
        const int count = static_cast<int>(report.skipped.size());
        skipped->setSubtitle(count == 1
                                 ? QStringLiteral("1 block did not become a question")
                                 : QStringLiteral("%1 blocks did not become questions").arg(count));
        // The list is made when the row opens, from a copy the row keeps.
        auto blocks = std::make_shared<const std::vector<SkippedBlock>>(report.skipped);
        // The lambda holds a share of the copy, so the blocks stay valid after showReport returns
        // and after the caller's report is gone.
        skipped->setBodyFactory([blocks] { return skippedBlockList(*blocks); });
        column->addWidget(skipped);
    }

    auto* card = new AppCard(body, QMargins(24, 24, 24, 24));
    card->setObjectName(QStringLiteral("importReportCard"));
    return card;
}

} // namespace orvanta
