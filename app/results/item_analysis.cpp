/*
 * Computes item statistics for one exam from its result records. chosenAttempts picks the records;
 * collectAttempt reads each one's detail lines into the flat arrays of Collected, where attempts
 * hold ranges of responses and responses hold ranges of the shared `chosen` option indexes.
 * analyseItems then ranks attempts into top and bottom groups, sums each item over the attempts
 * that saw it, and derives facility, discrimination, option shares, flags, score statistics and
 * tag totals. A progress callback can stop the work, which then returns an empty analysis.
 */
#include "app/results/item_analysis.h"

#include "app/model/exam.h"
#include "app/results/answer_line.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace orvanta {

namespace {

// Timestamps compare as text. `from` is inclusive; a timestamp above `to` still counts when it
// begins with `to`, so a `to` shorter than a full timestamp takes in every timestamp that starts
// with it.
bool inPeriod(const std::string& timestamp, const ItemAnalysisOptions& options) {
    if (options.from && timestamp < *options.from) {
        return false;
    }
    if (options.to && timestamp > *options.to && !timestamp.starts_with(*options.to)) {
        return false;
    }
    return true;
}

// Indexes of the records analysed, in list order. Of one user's attempts the
// earliest counts; of two with the same timestamp the one later in the list,
// as the list keeps the newest first.
} // namespace

std::vector<std::size_t> chosenAttempts(const std::vector<ResultRecord>& records,
                                        const ItemAnalysisOptions& options) {
    std::vector<std::size_t> chosen;
    // Keys view the usernames inside `records`, which outlive the map.
    std::unordered_map<std::string_view, std::size_t> firstOfUser;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ResultRecord& r = records[i];
        if (r.examTitle != options.examTitle || !inPeriod(r.timestamp, options)) {
            continue;
        }
        if (options.allAttempts) {
            chosen.push_back(i);
            continue;
        }
        // On a tie `<=` moves to the later index: of indexes 2 and 5 with the same timestamp, 5 is
        // kept.
        const auto [at, added] = firstOfUser.try_emplace(r.username, i);
        if (!added && r.timestamp <= records[at->second].timestamp) {
            at->second = i;
        }
    }
    // The map gives its users in no set order, so the indexes are sorted back into list order.
    if (!options.allAttempts) {
        for (const auto& [user, index] : firstOfUser) {
            chosen.push_back(index);
        }
        std::sort(chosen.begin(), chosen.end());
    }
    return chosen;
}

namespace {

// One question as the analysis collects it.
struct Item {
    // `number` is the question number after the record's mapping.
    std::int64_t number = 0;
    std::string type;
    std::string text;
    std::vector<std::string> tags;
    std::vector<std::string> labels;  // options, in order
    std::vector<std::string> correct; // correct labels
    // When set, the correct labels come only from the exam, never from the lines.
    bool fromExam = false;
};

struct Response {
    // `item` indexes Collected::items; the chosen options are chosen[firstChosen, endChosen).
    std::uint32_t item = 0;
    bool correct = false;
    std::uint32_t firstChosen = 0; // into Collected::chosen
    std::uint32_t endChosen = 0;
};

struct Attempt {
    // `record` indexes the records list, the responses are responses[firstResponse, endResponse),
    // and `score` counts the correct ones.
    std::size_t record = 0;
    std::size_t firstResponse = 0;
    std::size_t endResponse = 0;
    std::int64_t score = 0;
};

struct Collected {
    std::vector<Item> items;
    std::unordered_map<std::int64_t, std::uint32_t> itemOfNumber;
    std::vector<Attempt> attempts;
    std::vector<Response> responses;
    std::vector<std::uint32_t> chosen; // option indexes of the responses
    // Chosen attempts with no readable line; they are left out of `attempts`.
    std::size_t unreadable = 0;
};

// A label not yet known is appended, so every chosen label has a counter slot once the sums are
// sized after collecting.
std::uint32_t optionIndex(Item& item, const std::string& label) {
    const auto found = std::find(item.labels.begin(), item.labels.end(), label);
    if (found != item.labels.end()) {
        return static_cast<std::uint32_t>(found - item.labels.begin());
    }
    item.labels.push_back(label);
    return static_cast<std::uint32_t>(item.labels.size() - 1);
}

void addMissing(std::vector<std::string>& into, const std::vector<std::string>& labels) {
    for (const std::string& label : labels) {
        if (std::find(into.begin(), into.end(), label) == into.end()) {
            into.push_back(label);
        }
    }
}

// Questions are numbered from 1, so number 1 is questions[0]; 0, negatives and numbers past the
// end give nullptr.
const Question* examQuestion(const Exam* exam, std::int64_t number) {
    if (exam == nullptr || number < 1 ||
        static_cast<std::uint64_t>(number) > exam->questions.size()) {
        return nullptr;
    }
    return &exam->questions[static_cast<std::size_t>(number - 1)];
}

// An item the exam knows takes its type, text, tags, options and correct labels from the exam,
// without repeats and with labels normalised; otherwise it takes the type from the line and
// rereads that first line with details for text and options.
Item newItem(std::int64_t number, const AnswerLine& line, std::string_view lineText,
             const Exam* exam) {
    Item item;
    item.number = number;
    if (const Question* q = examQuestion(exam, number)) {
        item.fromExam = true;
        item.type = std::string(q->typeText());
        item.text = q->text;
        for (const std::string& tag : q->tags) {
            if (std::find(item.tags.begin(), item.tags.end(), tag) == item.tags.end()) {
                item.tags.push_back(tag);
            }
        }
        for (const Choice& c : q->choices) {
            const std::string label = normalisedLabel(c.label);
            if (!label.empty() &&
                std::find(item.labels.begin(), item.labels.end(), label) == item.labels.end()) {
                item.labels.push_back(label);
            }
        }
        for (const std::string& label : q->correct) {
            const std::string normalised = normalisedLabel(label);
            if (!normalised.empty()) {
                addMissing(item.correct, {normalised});
            }
        }
        return item;
    }
    item.type = line.type;
    // The text and the options are read once per question, not for every line.
    if (const auto withDetails = readAnswerLine(lineText, true)) {
        item.text = withDetails->question;
        item.labels = withDetails->choiceLabels;
    }
    return item;
}

void collectAttempt(const ResultRecord& record, std::string_view details, std::size_t recordIndex,
                    const Exam* exam, Collected& c) {
    Attempt attempt;
    attempt.record = recordIndex;
    attempt.firstResponse = c.responses.size();
    std::size_t position = 0; // readable lines so far
    AnswerLine line;
    // `start <= size` reads the text after the last newline too; the empty piece after a trailing
    // newline fails to read and is skipped.
    for (std::size_t start = 0; start <= details.size();) {
        std::size_t end = details.find('\n', start);
        if (end == std::string_view::npos) {
            end = details.size();
        }
        const std::string_view lineText = details.substr(start, end - start);
        start = end + 1;
        // `line` is reused so its lists keep their room; an unreadable line adds no response and
        // does not move `position`.
        if (!readAnswerLine(lineText, false, line)) {
            continue;
        }
        ++position;
        // Lines give their attempt position; the record maps it to the exam's
        // question number when it has the list.
        const std::int64_t at = line.number.value_or(static_cast<std::int64_t>(position));
        std::int64_t number = at;
        // E.g. position 2 with questionNumbers {7, 3, 9} gives question 3; a position outside the
        // list is used as the number itself.
        if (at >= 1 && static_cast<std::uint64_t>(at) <= record.questionNumbers.size()) {
            number = record.questionNumbers[static_cast<std::size_t>(at - 1)];
        }
        auto [found, added] =
            c.itemOfNumber.try_emplace(number, static_cast<std::uint32_t>(c.items.size()));
        if (added) {
            c.items.push_back(newItem(number, line, lineText, exam));
        }
        Item& item = c.items[found->second];
        // Such items collect the union of the correct labels of every line answering them.
        if (!item.fromExam) {
            addMissing(item.correct, line.correctLabels);
        }
        Response response;
        response.item = found->second;
        response.correct = line.correct;
        response.firstChosen = static_cast<std::uint32_t>(c.chosen.size());
        // Selected labels arrive sorted without repeats, so one response counts each option at
        // most once.
        for (const std::string& label : line.selected) {
            c.chosen.push_back(optionIndex(item, label));
        }
        response.endChosen = static_cast<std::uint32_t>(c.chosen.size());
        attempt.score += line.correct ? 1 : 0;
        c.responses.push_back(response);
    }
    attempt.endResponse = c.responses.size();
    // The range is empty, so this attempt pushed no response and only counts as unreadable.
    if (attempt.endResponse == attempt.firstResponse) {
        ++c.unreadable;
        return;
    }
    c.attempts.push_back(attempt);
}

// Sums over the attempts that saw one item; x is its 0/1 score, y the rest.
struct ItemSums {
    // `n` is the number of responses; topSeen and bottomSeen count those from each group, and the
    // chosen counts are per option index.
    std::int64_t n = 0;
    std::int64_t x = 0;
    std::int64_t xy = 0;
    std::int64_t y = 0;
    std::int64_t yy = 0;
    std::int64_t topSeen = 0;
    std::int64_t bottomSeen = 0;
    std::vector<std::int64_t> chosen;
    std::vector<std::int64_t> topChosen;
    std::vector<std::int64_t> bottomChosen;
};

// Pearson correlation from n-scaled sums: cov = nΣxy − ΣxΣy, vx = nΣx − (Σx)² as x is 0 or 1, vy =
// nΣyy − (Σy)². With x 1,0 and y 3,1: vx = 1, vy = 20 − 16 = 4, cov = 6 − 4 = 2, giving 2/√4 = 1.
std::optional<double> pointBiserial(const ItemSums& s) {
    const double n = static_cast<double>(s.n);
    const double vx = n * static_cast<double>(s.x) - static_cast<double>(s.x) * s.x;
    const double vy = n * static_cast<double>(s.yy) - static_cast<double>(s.y) * s.y;
    // No value with fewer than two responses or when either side does not vary, e.g. everyone
    // answered right.
    if (s.n < 2 || vx <= 0.0 || vy <= 0.0) {
        return std::nullopt;
    }
    const double cov = n * static_cast<double>(s.xy) - static_cast<double>(s.x) * s.y;
    return cov / std::sqrt(vx * vy);
}

std::optional<double> shareOf(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(part) / static_cast<double>(whole);
}

// Option flags read the sums by the option's index, which holds because options are built from
// item.labels in order; a dragdrop item has no options and so no option flags.
std::vector<std::string> flagsOf(const ItemStatistics& item, const ItemSums& sums) {
    std::vector<std::string> flags;
    if (item.facility < kTooHardBelow) {
        flags.emplace_back("Too hard");
    } else if (item.facility > kTooEasyAbove) {
        flags.emplace_back("Too easy");
    }
    if (item.discrimination) {
        if (*item.discrimination < 0.0) {
            flags.emplace_back("Negative discrimination");
        } else if (*item.discrimination < kDiscriminatesFrom) {
            flags.emplace_back("Does not discriminate");
        }
    }
    for (std::size_t o = 0; o < item.options.size(); ++o) {
        const OptionStatistics& option = item.options[o];
        if (option.chosen == 0) {
            flags.push_back("Option " + option.label + " never chosen");
        } else if (!option.correct && sums.topSeen > 0 && sums.bottomSeen > 0 &&
                   // top share > bottom share, compared as whole numbers
                   sums.topChosen[o] * sums.bottomSeen > sums.bottomChosen[o] * sums.topSeen) {
            // E.g. 3 of 10 top against 2 of 8 bottom: 3·8 = 24 > 2·10 = 20, so this wrong option
            // is flagged.
            flags.push_back("Option " + option.label + " draws the strong candidates");
        }
    }
    return flags;
}

// Sorts a copy; called only with at least one value. {1, 3, 4, 8} gives (3 + 4) / 2 = 3.5.
double median(std::vector<std::int64_t> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n % 2 == 1) {
        return static_cast<double>(values[n / 2]);
    }
    return (static_cast<double>(values[n / 2 - 1]) + static_cast<double>(values[n / 2])) / 2.0;
}

} // namespace

// Reads each record's own details and reports no progress.
ItemAnalysis analyseItems(const std::vector<ResultRecord>& records,
                          const ItemAnalysisOptions& options) {
    return analyseItems(records, options,
                        [&](std::size_t index) { return std::string_view(records[index].details); },
                        {});
}

// `detailsOf` gives a record's detail text by its index in `records`; `progress`, if set, gets the
// share done after every 64th attempt and stops the analysis by returning false.
ItemAnalysis analyseItems(const std::vector<ResultRecord>& records,
                          const ItemAnalysisOptions& options,
                          const std::function<std::string_view(std::size_t)>& detailsOf,
                          const std::function<bool(double)>& progress) {
    Collected c;
    const std::vector<std::size_t> chosen = chosenAttempts(records, options);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const std::size_t index = chosen[i];
        collectAttempt(records[index], detailsOf(index), index, options.exam, c);
        // With 200 attempts it is called at 64, 128 and 192, with 0.32, 0.64 and 0.96.
        if (progress && i % 64 == 63 &&
            !progress(static_cast<double>(i + 1) / static_cast<double>(chosen.size()))) {
            return {};
        }
    }

    ItemAnalysis out;
    ScoreStatistics& exam = out.exam;
    exam.attempts = c.attempts.size();
    exam.unreadableAttempts = c.unreadable;
    exam.questions = c.items.size();
    if (options.exam != nullptr) {
        exam.passMark = options.exam->passingScorePercent;
    }
    const std::size_t n = c.attempts.size();

    // Top and bottom groups by score; ties go by timestamp (earlier first), then
    // user id, then place in the list, so the same records always give the same
    // groups. The top group is the first g of that order, the bottom the last g.
    std::vector<std::uint8_t> group(n, 0); // 1 top, 2 bottom
    if (n >= 2) {
        // A group is 27% of the attempts, rounded, at least 1: 10 attempts give round(2.7) = 3. As
        // that is under half, top and bottom never share an attempt.
        out.groupSize = std::max<std::size_t>(
            1, static_cast<std::size_t>(std::llround(0.27 * static_cast<double>(n))));
        std::vector<std::size_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const Attempt& x = c.attempts[a];
            const Attempt& y = c.attempts[b];
            if (x.score != y.score) {
                return x.score > y.score;
            }
            const ResultRecord& rx = records[x.record];
            const ResultRecord& ry = records[y.record];
            if (rx.timestamp != ry.timestamp) {
                return rx.timestamp < ry.timestamp;
            }
            if (rx.username != ry.username) {
                return rx.username < ry.username;
            }
            return x.record < y.record;
        });
        for (std::size_t i = 0; i < out.groupSize; ++i) {
            group[order[i]] = 1;
            group[order[n - 1 - i]] = 2;
        }
    }

    // Sized only now, after optionIndex may have added labels while collecting.
    std::vector<ItemSums> sums(c.items.size());
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        const std::size_t optionCount = c.items[i].labels.size();
        sums[i].chosen.assign(optionCount, 0);
        sums[i].topChosen.assign(optionCount, 0);
        sums[i].bottomChosen.assign(optionCount, 0);
    }
    for (std::size_t a = 0; a < n; ++a) {
        const Attempt& attempt = c.attempts[a];
        for (std::size_t r = attempt.firstResponse; r < attempt.endResponse; ++r) {
            const Response& response = c.responses[r];
            ItemSums& s = sums[response.item];
            const std::int64_t x = response.correct ? 1 : 0;
            // y is the rest score, the attempt's score without this item, so the item is not
            // correlated with itself.
            const std::int64_t y = attempt.score - x;
            ++s.n;
            s.x += x;
            s.xy += x * y;
            s.y += y;
            s.yy += y * y;
            s.topSeen += group[a] == 1 ? 1 : 0;
            s.bottomSeen += group[a] == 2 ? 1 : 0;
            for (std::uint32_t k = response.firstChosen; k < response.endChosen; ++k) {
                const std::uint32_t option = c.chosen[k];
                ++s.chosen[option];
                s.topChosen[option] += group[a] == 1 ? 1 : 0;
                s.bottomChosen[option] += group[a] == 2 ? 1 : 0;
            }
        }
    }

    // Items come out in question-number order, whatever order they were first seen in.
    std::vector<std::uint32_t> byNumber(c.items.size());
    std::iota(byNumber.begin(), byNumber.end(), 0);
    std::sort(byNumber.begin(), byNumber.end(), [&](std::uint32_t a, std::uint32_t b) {
        return c.items[a].number < c.items[b].number;
    });
    double sumPq = 0.0;
    for (const std::uint32_t i : byNumber) {
        Item& item = c.items[i];
        const ItemSums& s = sums[i];
        ItemStatistics stats;
        stats.number = item.number;
        stats.type = item.type;
        stats.text = std::move(item.text);
        stats.tags = item.tags;
        stats.attempts = static_cast<std::size_t>(s.n);
        stats.correct = static_cast<std::size_t>(s.x);
        // Each item was made for a read line of a kept attempt, so s.n is at least 1.
        stats.facility = static_cast<double>(s.x) / static_cast<double>(s.n);
        stats.discrimination = pointBiserial(s);
        // p(1 − p) summed for KR-20 below.
        sumPq += stats.facility * (1.0 - stats.facility);
        if (item.type != "dragdrop") {
            for (std::size_t o = 0; o < item.labels.size(); ++o) {
                OptionStatistics option;
                option.label = item.labels[o];
                option.correct = std::find(item.correct.begin(), item.correct.end(),
                                           option.label) != item.correct.end();
                option.chosen = static_cast<std::size_t>(s.chosen[o]);
                option.share = static_cast<double>(s.chosen[o]) / static_cast<double>(s.n);
                option.topShare = shareOf(s.topChosen[o], s.topSeen);
                option.bottomShare = shareOf(s.bottomChosen[o], s.bottomSeen);
                stats.options.push_back(std::move(option));
            }
        }
        stats.flags = flagsOf(stats, s);
        out.items.push_back(std::move(stats));
    }

    if (n > 0) {
        std::vector<std::int64_t> scores;
        scores.reserve(n);
        double sumPercent = 0.0;
        for (const Attempt& attempt : c.attempts) {
            scores.push_back(attempt.score);
            const std::int64_t percent = records[attempt.record].percent;
            sumPercent += static_cast<double>(percent);
            // Percent is clamped to 0–100 and put into tenths; 47 lands in bin 4, and 100, whose
            // bin would be 10, joins bin 9.
            const std::int64_t bin = std::clamp<std::int64_t>(percent, 0, 100) / 10;
            ++exam.histogram[static_cast<std::size_t>(std::min<std::int64_t>(bin, 9))];
        }
        // Whole-number sums keep a variance of zero exactly zero.
        const auto count = static_cast<std::int64_t>(n);
        std::int64_t sum = 0;
        std::int64_t sumSquares = 0;
        for (const std::int64_t score : scores) {
            sum += score;
            sumSquares += score * score;
        }
        const double mean = static_cast<double>(sum) / static_cast<double>(count);
        // Population variance, (nΣs² − (Σs)²) / n²; scores 2 and 4 give (2·20 − 36) / 4 = 1.
        const double variance = static_cast<double>(count * sumSquares - sum * sum) /
                                (static_cast<double>(count) * static_cast<double>(count));
        exam.meanScore = mean;
        exam.medianScore = median(std::move(scores));
        exam.standardDeviation = std::sqrt(variance);
        exam.meanPercent = sumPercent / static_cast<double>(count);
        const double k = static_cast<double>(c.items.size());
        // KR-20 = k/(k − 1)·(1 − Σpq/variance) needs two or more items and a variance tested
        // non-zero on the whole numbers.
        if (c.items.size() >= 2 && count * sumSquares != sum * sum) {
            exam.kr20 = k / (k - 1.0) * (1.0 - sumPq / variance);
        }
    }

    if (options.exam != nullptr) {
        // Seeded from the exam in question order with zero counts, so a tag no analysed item
        // carries still appears.
        for (const Question& q : options.exam->questions) {
            for (const std::string& tag : q.tags) {
                const bool known =
                    std::any_of(out.tags.begin(), out.tags.end(),
                                [&](const TagStatistics& t) { return t.tag == tag; });
                if (!known) {
                    out.tags.push_back({tag, 0, 0, 0, std::nullopt});
                }
            }
        }
        for (const ItemStatistics& item : out.items) {
            for (const std::string& tag : item.tags) {
                auto found = std::find_if(out.tags.begin(), out.tags.end(),
                                          [&](const TagStatistics& t) { return t.tag == tag; });
                // Item tags come only from this exam's questions, so each is found among the
                // seeded ones.
                ++found->questions;
                found->responses += item.attempts;
                found->correct += item.correct;
            }
        }
        for (TagStatistics& tag : out.tags) {
            // A tag with no responses gets no facility.
            tag.facility = shareOf(static_cast<std::int64_t>(tag.correct),
                                   static_cast<std::int64_t>(tag.responses));
        }
    }
    return out;
}

} // namespace orvanta
