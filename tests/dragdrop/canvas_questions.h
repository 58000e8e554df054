#pragma once

#include "app/model/question.h"

#include <string>
#include <vector>

// Drag-and-drop questions the answer canvas tests share.
namespace orvanta::test_support {

inline Json region(const std::string& label, std::vector<double> coords = {},
                   const std::string& text = {}) {
    Json item = Json::object();
    item["label"] = label;
    if (!coords.empty()) {
        item["coords"] = coords;
    }
    if (!text.empty()) {
        item["text"] = text;
    }
    return item;
}

// Three sources and two targets without rectangles: the panel layout.
inline Question panelQuestion() {
    Question q(QuestionType::DragDrop, "Match the organs");
    q.sources = {region("S1", {}, "Heart"), region("S2", {}, "Lung"), region("S3", {}, "Liver")};
    q.targets = {region("T1", {}, "Chest"), region("T2", {}, "Abdomen")};
    return q;
}

// The worked example: two sources and two targets, each with its rectangle on an
// 800 × 600 picture (which the caller adds, if any).
inline Question regionsOn800x600() {
    Question q(QuestionType::DragDrop, "Place the label");
    q.sources = {region("S1", {40, 60, 200, 120}), region("S2", {40, 200, 200, 260})};
    q.targets = {region("T1", {420, 300, 600, 380}), region("T2", {420, 100, 600, 180})};
    return q;
}

} // namespace orvanta::test_support
