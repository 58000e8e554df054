#pragma once

#include <QWidget>

#include <functional>

namespace orvanta {

class TextField;

// The exam page while no attempt runs: the exam's title and size, the candidate's
// name, and the ways in (start) and back out (exit).
class ExamStartScreen final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        QString title;
        std::size_t questionCount = 0;
        std::function<void()> onStart;
        std::function<void()> onExit;
    };

    static constexpr int kCardWidth = 520;

    explicit ExamStartScreen(Inputs inputs, QWidget* parent = nullptr);

    // The name as typed; it stays between attempts while the page exists.
    QString candidateName() const;
    void focusName();

private:
    Inputs inputs_;
    TextField* name_;
};

} // namespace orvanta
