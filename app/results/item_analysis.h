#pragma once

#include "app/model/result_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct Exam;

struct ItemAnalysisOptions {
    std::string examTitle; // exact match
    // The period, compared as timestamp texts ("yyyy-MM-dd HH:mm:ss" sorts as
    // text). `to` also takes every timestamp it begins, so "2024-05-31" keeps
    // the whole day.
    std::optional<std::string> from;
    std::optional<std::string> to;
    // Only the earliest attempt of each user, unless all are asked for.
    bool allAttempts = false;
    // Names the questions' texts and tags, their options and correct answers,
    // and the pass mark. Without it, a question's text and options come from
    // its first detail line and its correct answers from all of them. Either
    // way a label somebody chose that is not among the options is added.
    const Exam* exam = nullptr;
};

struct OptionStatistics {
    std::string label;
    bool correct = false;
    std::size_t chosen = 0;
    double share = 0.0; // of the attempts that saw the question
    // Of the members of the top and bottom groups that saw the question; none
    // when no member did.
    std::optional<double> topShare;
    std::optional<double> bottomShare;
};

struct ItemStatistics {
    std::int64_t number = 0; // the exam's question number (1-based)
    std::string type;
    std::string text;
    std::vector<std::string> tags;
    std::size_t attempts = 0; // attempts that saw it
    std::size_t correct = 0;
    double facility = 0.0;
    // Corrected point-biserial: the item's 0/1 score against the rest of the
    // attempt's score. None when either has no variance.
    std::optional<double> discrimination;
    std::vector<OptionStatistics> options; // choice questions only
    std::vector<std::string> flags;
};

struct ScoreStatistics {
    std::size_t attempts = 0;
    // Attempts left out because their details held no readable line.
    std::size_t unreadableAttempts = 0;
    std::size_t questions = 0;
    // Scores count correct questions. The standard deviation is the
    // population one (divided by n): the attempts are the whole group being
    // described, and KR-20 uses the same variance.
    std::optional<double> meanScore;
    std::optional<double> medianScore;
    std::optional<double> standardDeviation;
    std::optional<double> meanPercent;
    // None when the scores have no variance or there are fewer than 2 questions.
    std::optional<double> kr20;
    // Stored percents in bins 0-9, 10-19, ..., 80-89, 90-100.
    std::array<std::size_t, 10> histogram{};
    std::optional<std::int64_t> passMark; // from the exam, for drawing
};

struct TagStatistics {
    std::string tag;
    std::size_t questions = 0; // of the exam carrying it that some attempt saw
    std::size_t responses = 0;
    std::size_t correct = 0;
    std::optional<double> facility; // correct / responses; none without responses
};

struct ItemAnalysis {
    ScoreStatistics exam;
    std::vector<ItemStatistics> items; // by question number
    std::vector<TagStatistics> tags;   // by tag, in the order the exam first names them
    // Size of each of the top and bottom groups: round(0.27 n), at least 1; 0
    // with fewer than 2 attempts.
    std::size_t groupSize = 0;
};

// Thresholds of the flags.
inline constexpr double kTooHardBelow = 0.2;
inline constexpr double kTooEasyAbove = 0.95;
inline constexpr double kDiscriminatesFrom = 0.15;

ItemAnalysis analyseItems(const std::vector<ResultRecord>& records,
                          const ItemAnalysisOptions& options);

// Indexes of the records analysed, in list order: those of the exam and period,
// and of one user's attempts only the earliest unless all are asked for.
std::vector<std::size_t> chosenAttempts(const std::vector<ResultRecord>& records,
                                        const ItemAnalysisOptions& options);

// The same, for records whose details are read only for the attempts analysed:
// `records` may come without details, and `detailsOf(i)` gives those of records[i]
// (the view must last until the next call), called for the chosenAttempts in
// their order. `progress` hears the share of the
// chosen attempts read so far; when it answers false the analysis stops and
// gives an empty result.
ItemAnalysis analyseItems(const std::vector<ResultRecord>& records,
                          const ItemAnalysisOptions& options,
                          const std::function<std::string_view(std::size_t)>& detailsOf,
                          const std::function<bool(double)>& progress);

} // namespace orvanta
