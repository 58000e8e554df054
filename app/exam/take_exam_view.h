#pragma once

#include "app/model/exam.h"
#include "app/model/result_record.h"

#include <QWidget>

#include <functional>
#include <string>

namespace orvanta {

// The exam page, shown alone in the window. It names the current exam and
// leads back out through onExit; onFinished receives a submitted attempt.
class TakeExamView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Exam& exam;
        std::string username;
        std::function<void()> onExit;
        std::function<void(ResultRecord)> onFinished;
    };

    explicit TakeExamView(Inputs inputs, QWidget* parent = nullptr);

private:
    Inputs inputs_;
};

} // namespace orvanta
