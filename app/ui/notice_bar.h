#pragma once

#include <QString>
#include <QWidget>

#include <chrono>
#include <deque>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace orvanta {

class WrappingLabel;

// A notice shows for the toolkit's usual snack-bar time.
inline constexpr std::chrono::milliseconds kNoticeDuration{4000};

// A button on a notice, such as "Undo". It can be pressed while its notice
// shows; pressing it runs `run` once and ends the notice at once.
struct NoticeAction {
    QString label;
    std::function<void()> run;
};

// A transient message bar along the bottom of its window, with an optional
// action. Notices posted while one is showing wait their turn, in the order
// they came. A long text wraps, and is cut after a few lines, so the bar never
// leaves the window.
class NoticeBar final : public QWidget {
    Q_OBJECT

public:
    explicit NoticeBar(QWidget* window, std::chrono::milliseconds duration = kNoticeDuration);

    void post(const QString& text, NoticeAction action = {});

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

    struct Notice {
        QString text;
        NoticeAction action;
    };

    std::chrono::milliseconds duration_;
    std::deque<Notice> pending_;
    NoticeAction currentAction_;
    WrappingLabel* label_;
    QPushButton* actionButton_;
    QTimer* timer_;
};

} // namespace orvanta
