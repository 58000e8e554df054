#pragma once

#include <QString>
#include <QWidget>

#include <chrono>
#include <deque>

class QLabel;
class QTimer;

namespace orvanta {

// A notice shows for the toolkit's usual snack-bar time.
inline constexpr std::chrono::milliseconds kNoticeDuration{4000};

// A transient message bar along the bottom of its window, without any action.
// Notices posted while one is showing wait their turn, in the order they came.
class NoticeBar final : public QWidget {
    Q_OBJECT

public:
    explicit NoticeBar(QWidget* window, std::chrono::milliseconds duration = kNoticeDuration);

    void post(const QString& text);

    // The text on screen; empty while the bar is hidden.
    QString currentText() const;
    int pendingCount() const { return static_cast<int>(pending_.size()); }
    std::chrono::milliseconds duration() const { return duration_; }

signals:
    void noticeShown(const QString& text);
    void noticeHidden(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNext();
    void finishCurrent();
    void placeInWindow();

    std::chrono::milliseconds duration_;
    std::deque<QString> pending_;
    QLabel* label_;
    QTimer* timer_;
};

} // namespace orvanta
