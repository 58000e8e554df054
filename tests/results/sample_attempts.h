#pragma once

#include "app/model/detail_entry.h"
#include "app/model/result_record.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// Result records of the exam "Algebra" made from a few answers, for the
// statistics and export tests.
namespace orvanta::test_support {

// One answer of an attempt: the labels chosen, and the options and correct
// labels of its question.
struct Answer {
    std::vector<std::string> selected;
    std::vector<std::string> correct = {"A"};
    std::vector<std::string> options = {"A", "B", "C"};
    std::string type = "single";
};

inline ResultRecord attempt(const std::string& user, const std::string& timestamp,
                            const std::vector<Answer>& answers,
                            std::vector<std::int64_t> questionNumbers = {}) {
    ResultRecord r;
    r.username = user;
    r.examTitle = "Algebra";
    r.timestamp = timestamp;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const Answer& a = answers[i];
        DetailEntry e;
        e.number = static_cast<int>(i + 1);
        e.type = a.type;
        e.question = "Question text " + std::to_string(i + 1);
        e.selected = a.selected;
        e.correctLabels = a.correct;
        e.correct = a.selected == a.correct;
        for (const std::string& label : a.options) {
            e.choices.push_back({label, "text of " + label});
        }
        r.score += e.correct ? 1 : 0;
        lines.push_back(e.toLine());
    }
    r.total = static_cast<std::int64_t>(answers.size());
    r.percent = r.total == 0 ? 0 : std::llround(100.0 * r.score / r.total);
    r.passed = r.percent >= 50;
    r.details = joinDetailLines(lines);
    r.questionNumbers = std::move(questionNumbers);
    return r;
}

inline Answer right() {
    return {{"A"}};
}
inline Answer wrong(const char* label = "B") {
    return {{label}};
}

// 4 attempts x 3 items, one correct label "A" of A, B, C:
//   attempt  i1 i2 i3 | score        choices of the wrong answers
//   u1        1  1  1 |   3
//   u2        1  1  0 |   2          i3: B
//   u3        1  0  0 |   1          i2: B, i3: B
//   u4        0  0  0 |   0          i1: B, i2: C, i3: B
// facility: 3/4, 2/4, 1/4
// mean 6/4 = 1.5; median (1 + 2) / 2 = 1.5
// population variance (2.25 + 0.25 + 0.25 + 2.25) / 4 = 1.25; SD sqrt(1.25) = 1.118034
// KR-20: sum pq = .1875 + .25 + .1875 = .625; 3/2 * (1 - .625 / 1.25) = 0.75
// point-biserial, x the item, y = score - x; r = (nSxy - SxSy) / sqrt((nSx - Sx^2)(nSyy - Sy^2)):
//   i1: x 1,1,1,0  y 2,1,0,0: (12 - 9) / sqrt(3 * (20 - 9)) = 3 / sqrt(33) = 0.522233
//   i2: x 1,1,0,0  y 2,1,1,0: (12 - 8) / sqrt(4 * (24 - 16)) = 4 / sqrt(32) = 0.707107
//   i3: x 1,0,0,0  y 2,2,1,0: (8 - 5) / sqrt(3 * (36 - 25)) = 3 / sqrt(33) = 0.522233
// groups: round(0.27 * 4) = 1: top u1, bottom u4
// percents 100, 67, 33, 0: bins 90-100, 60-69, 30-39, 0-9
inline std::vector<ResultRecord> fourByThree() {
    return {
        attempt("u1", "2024-03-01 10:00:00", {right(), right(), right()}),
        attempt("u2", "2024-03-01 10:01:00", {right(), right(), wrong()}),
        attempt("u3", "2024-03-01 10:02:00", {right(), wrong(), wrong()}),
        attempt("u4", "2024-03-01 10:03:00", {wrong(), wrong("C"), wrong()}),
    };
}

} // namespace orvanta::test_support
