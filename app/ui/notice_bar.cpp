#include "app/ui/notice_bar.h"

#include "app/ui/buttons.h"
#include "app/ui/wrapping_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace orvanta {

namespace {

constexpr int kMargin = 16;
constexpr int kMaxWidth = 640;
// A notice is read at a glance: a longer text is cut after this many lines.
constexpr int kMaxLines = 4;
constexpr int kVerticalPadding = 14;

} // namespace

NoticeBar::NoticeBar(QWidget* window, std::chrono::milliseconds duration)
    : QWidget(window), duration_(duration), label_(new WrappingLabel(QString(), this)),
      actionButton_(new TextButton(QString(), this)), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("noticeBar"));
    setAttribute(Qt::WA_StyledBackground);
    label_->setObjectName(QStringLiteral("noticeText"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, kVerticalPadding, 16, kVerticalPadding);
    layout->addWidget(label_, 1);
    actionButton_->setObjectName(QStringLiteral("noticeAction"));
    actionButton_->hide();
    layout->addWidget(actionButton_, 0, Qt::AlignVCenter);
    connect(actionButton_, &QPushButton::clicked, this, [this] {
        // The notice ends before the action runs, so a notice the action posts
        // queues behind any waiting ones instead of replacing this one.
        if (!currentAction_.run) {
            return; // the notice showing now has no action
        }
        const NoticeAction action = std::exchange(currentAction_, {});
        timer_->stop();
        finishCurrent();
        if (action.run) {
            action.run();
        }
    });

    timer_->setSingleShot(true);
    timer_->setInterval(duration_);
    connect(timer_, &QTimer::timeout, this, &NoticeBar::finishCurrent);

    // The bar follows the window's size by watching it rather than being in its layout,
    // so that it floats over whatever page is showing.
    if (window != nullptr) {
        window->installEventFilter(this);
    }
    hide();
}

void NoticeBar::post(const QString& text, NoticeAction action) {
    pending_.push_back(Notice{text, std::move(action)});
    if (!timer_->isActive()) {
        showNext();
    }
}

QString NoticeBar::currentText() const {
    return timer_->isActive() ? label_->text() : QString();
}

bool NoticeBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        placeInWindow();
    }
    return QWidget::eventFilter(watched, event);
}

void NoticeBar::showNext() {
    if (pending_.empty()) {
        hide();
        return;
    }
    Notice next = std::move(pending_.front());
    pending_.pop_front();
    label_->setText(next.text);
    currentAction_ = std::move(next.action);
    actionButton_->setText(currentAction_.label);
    actionButton_->setVisible(!currentAction_.label.isEmpty());
    timer_->start();
    placeInWindow();
    show();
    raise();
    emit noticeShown(label_->text());
}

void NoticeBar::finishCurrent() {
    currentAction_ = {};
    actionButton_->hide();
    const QString text = label_->text();
    emit noticeHidden(text);
    // A listener may have posted a notice, which then is already showing.
    if (!timer_->isActive()) {
        showNext();
    }
}

void NoticeBar::placeInWindow() {
    const QWidget* window = parentWidget();
    if (window == nullptr) {
        return;
    }
    const int width = std::max(0, std::min(kMaxWidth, window->width() - 2 * kMargin));
    // However long the text, the bar stays inside the window: the lines that
    // do not fit are cut, the last one ending in "…".
    const int room = window->height() - 2 * kMargin - 2 * kVerticalPadding;
    const int lineHeight = std::max(1, label_->fontMetrics().lineSpacing());
    label_->setMaximumLineCount(std::clamp(room / lineHeight, 1, kMaxLines));
    const int height =
        std::min(std::max(48, heightForWidth(width)), std::max(48, window->height() - 2 * kMargin));
    setGeometry((window->width() - width) / 2, window->height() - kMargin - height, width, height);
}

} // namespace orvanta
