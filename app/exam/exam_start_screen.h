#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace orvanta {

class TextField;

// The exam page while no attempt runs: the exam's title and size, the candidate's
// name, and the ways in (start) and back out (exit). An attempt that was cut
// short is offered instead of a new one, to resume or to discard.
class ExamStartScreen final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        QString title;
        std::size_t questionCount = 0;
        std::function<void()> onStart;
        std::function<void()> onExit;
        std::function<void()> onResume = {};
        std::function<void()> onDiscard = {};
        // The name the field opens with (the last one this login used).
        QString candidateName = {};
        // The login's extra time in percent of the limit; 100 is none.
        std::int64_t extraTimePercent = 100;
        // The questions of a practice attempt, 0 for the whole exam.
        std::size_t practiceCount = 0;
    };

    static constexpr int kCardWidth = 520;

    explicit ExamStartScreen(Inputs inputs, QWidget* parent = nullptr);

    // The name as typed; it stays between attempts while the page exists.
    QString candidateName() const;
    void focusName();
    // A new attempt can be started (not while an earlier one is still looked for).
    void setStartEnabled(bool enabled);

    // Shows the interrupted attempt with its summary in place of a new start;
    // a further call only changes the summary.
    void showResumeOffer(const QString& summary);
    void hideResumeOffer();
    bool isOfferingResume() const;

protected:
    // The page opens with the keyboard in its first field, however it was reached.
    void showEvent(QShowEvent* event) override;

private:
    Inputs inputs_;
    TextField* name_;
    QPushButton* start_;
    QWidget* offer_;
    QLabel* offerSummary_;
    QPushButton* resume_;
    QPushButton* discard_;
};

} // namespace orvanta
