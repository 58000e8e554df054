#pragma once
// A stand-in with the canvas's interface, replaced when the canvas lands.
#include "app/model/label_map.h"
#include "app/model/question.h"
#include <QWidget>
#include <functional>
namespace orvanta {
class Theme;
class DragDropExamQuestion final : public QWidget {
public:
    struct Inputs {
        const Theme& theme;
        const Question* question;
        LabelMap mapping;
        std::function<void(const LabelMap&)> onChanged;
    };
    explicit DragDropExamQuestion(Inputs inputs, QWidget* parent = nullptr) : QWidget(parent), inputs_(std::move(inputs)) { setObjectName("dragDropExamQuestion"); }
    void setArguments(const Question* q, const LabelMap& m) { inputs_.question = q; working_ = m; }
    void setScale(double) {}
    const LabelMap& workingMapping() const { return working_; }
    bool usesPictureLayout() const { return false; }
    bool pictureLoaded() const { return false; }
private:
    Inputs inputs_;
    LabelMap working_;
};
}
