/*
 * Tests LabelMap, a string-to-string map that iterates in insertion order and keeps a lookup
 * index. Steps of set and erase are replayed, and the result is checked through iteration,
 * contains and find, equality with rebuilt and reversed maps, copies, moves and clear. A 3000-key
 * run checks lookups after many erasures. normalisedMapping and mapEquals are checked on small
 * tables, and a 20000-entry drag mapping is followed from the parsed file through serialisation,
 * scoring and the stored detail line. pairsOf flattens a LabelMap or a Json object into ordered
 * pairs for comparison.
 */
#include "app/exam/exam_attempt.h"
#include "app/model/detail_entry.h"
#include "app/model/exam.h"
#include "app/model/exam_file.h"
#include "app/model/label_map.h"
#include "app/text/json_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvanta {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs pairsOf(const LabelMap& map) {
    return Pairs(map.begin(), map.end());
}

// Walks the object's items in their stored order and reads every value as text.
Pairs pairsOf(const Json& object) {
    Pairs pairs;
    for (const auto& [key, value] : object.items()) {
        pairs.emplace_back(key, value.get<std::string>());
    }
    return pairs;
}

// Every pair is found under its key, and nothing else is.
void expectLookUpsMatch(const LabelMap& map, const Pairs& expected) {
    // A size mismatch stops the helper, since the lookups below would then prove little.
    ASSERT_EQ(map.size(), expected.size());
    EXPECT_EQ(map.empty(), expected.empty());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE("key '" + key + "'");
        EXPECT_TRUE(map.contains(key));
        const auto it = map.find(key);
        ASSERT_NE(it, map.end());
        EXPECT_EQ(it->first, key);
        EXPECT_EQ(it->second, value);
    }
    // This key is used by no case, to show that misses give end and false.
    EXPECT_FALSE(map.contains("never a key"));
    EXPECT_EQ(map.find("never a key"), map.end());
}

// Keys are read-only from outside, so the index can never be bypassed.
static_assert(
    std::is_const_v<std::remove_reference_t<decltype(*std::declval<LabelMap&>().begin())>>);

TEST(LabelMap, KeepsInsertionOrderAndResolvesTwinsAsBefore) {
    // Steps: "K=V" sets K to V; "-K" erases K, which is there; "!K" erases K,
    // which is not.
    struct Case {
        std::string name;
        std::vector<std::string> steps;
        Pairs expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"insertion order, not sorted",
         {"S3=T1", "S1=T2", "S2=T3"},
         {{"S3", "T1"}, {"S1", "T2"}, {"S2", "T3"}}},
        {"a twin keeps the first place and takes the last value",
         {"S1=a", "S2=b", "S1=c"},
         {{"S1", "c"}, {"S2", "b"}}},
        {"keys are exact: case, spaces and the empty key differ",
         {"s=1", "S=2", "s =3", "=4"},
         {{"s", "1"}, {"S", "2"}, {"s ", "3"}, {"", "4"}}},
        {"erase in the middle, then insert",
         {"A=1", "B=2", "C=3", "-B", "D=4", "C=5"},
         {{"A", "1"}, {"C", "5"}, {"D", "4"}}},
        {"an erased key comes back at the end",
         {"A=1", "B=2", "-A", "A=3"},
         {{"B", "2"}, {"A", "3"}}},
        {"erase the first and the last",
         {"A=1", "B=2", "C=3", "-A", "-C", "E=5"},
         {{"B", "2"}, {"E", "5"}}},
        {"erasing a missing or already erased key changes nothing",
         {"A=1", "!Z", "-A", "!A", "B=2"},
         {{"B", "2"}}},
        {"erase everything, then start again",
         {"A=1", "B=2", "-B", "-A", "B=3", "A=4"},
         {{"B", "3"}, {"A", "4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelMap map;
        for (const std::string& step : c.steps) {
            // erase reports whether the key was there: true for '-' steps and false for '!' steps.
            if (step[0] == '-' || step[0] == '!') {
                EXPECT_EQ(map.erase(step.substr(1)), step[0] == '-') << step;
            } else {
                // The step splits at the first '=', so "=4" sets the empty key and "s =3" sets the
                // key "s ".
                const std::size_t at = step.find('=');
                map[step.substr(0, at)] = step.substr(at + 1);
            }
        }
        EXPECT_EQ(pairsOf(map), c.expected);
        expectLookUpsMatch(map, c.expected);

        // Equal to the same pairs in the same order, however they got there.
        LabelMap rebuilt;
        for (const auto& [key, value] : c.expected) {
            rebuilt[key] = value;
        }
        EXPECT_EQ(map, rebuilt);
        // With fewer than two pairs the reversed map equals the original, so only larger cases can
        // show that order counts.
        if (c.expected.size() > 1) {
            LabelMap reversed;
            for (auto it = c.expected.rbegin(); it != c.expected.rend(); ++it) {
                reversed[it->first] = it->second;
            }
            EXPECT_NE(map, reversed) << "the order is part of equality";
        }

        // A copy is a map of its own, with an index of its own.
        LabelMap copy = map;
        copy["new"] = "x";
        // The empty case erases a missing key instead; either way, the original must still find
        // all its pairs.
        copy.erase(c.expected.empty() ? "none" : c.expected.front().first);
        expectLookUpsMatch(map, c.expected);
        LabelMap moved = std::move(copy);
        EXPECT_TRUE(moved.contains("new"));

        // After clear, the map must be empty and still usable.
        map.clear();
        expectLookUpsMatch(map, {});
        map["again"] = "1";
        expectLookUpsMatch(map, {{"again", "1"}});
    }
}

TEST(LabelMap, EveryKeyIsFoundInItsPlaceAfterManyErasures) {
    LabelMap map;
    Pairs expected;
    for (int i = 0; i < 3000; ++i) {
        // 7919 shares no factor with 3000, so i*7919 mod 3000 visits every number below 3000 once.
        // The keys are distinct but inserted in scrambled order; for example, i=1 gives S1919.
        const std::string key = "S" + std::to_string((i * 7919) % 3000);
        map[key] = "T" + std::to_string(i);
        expected.emplace_back(key, "T" + std::to_string(i));
    }
    // Erase every third pair, from the back, the front and the middle.
    Pairs kept;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Indexes 1, 4, 7 and so on are erased, spread across the whole order.
        if (i % 3 == 1) {
            ASSERT_TRUE(map.erase(expected[i].first));
        } else {
            kept.push_back(expected[i]);
        }
    }
    EXPECT_EQ(pairsOf(map), kept);
    expectLookUpsMatch(map, kept);
    for (std::size_t i = 1; i < expected.size(); i += 3) {
        EXPECT_FALSE(map.contains(expected[i].first));
    }
    // Values change in place; new and returning keys go to the end.
    map[kept[5].first] = "changed";
    kept[5].second = "changed";
    map[expected[1].first] = "back";
    kept.emplace_back(expected[1].first, "back");
    EXPECT_EQ(pairsOf(map), kept);
    expectLookUpsMatch(map, kept);
}

TEST(LabelMap, NormalisingMergesTwinsAsBeforeAndComparingIgnoresOrder) {
    struct Case {
        Pairs raw;
        Pairs normalised;
    };
    // Keys and values are trimmed and upper-cased, then keys that become equal merge, keeping the
    // first place and the last value. A pair whose key or value ends up empty is dropped and
    // overrides nothing: the blank value under s2 leaves S2 holding X.
    const std::vector<Case> cases = {
        {{}, {}},
        {{{" s1 ", "t1"}, {"S2", "x"}, {"S1", " t2 "}, {"s2", " "}}, {{"S1", "T2"}, {"S2", "X"}}},
        {{{"b", "1"}, {"a", "2"}, {" B", "3"}}, {{"B", "3"}, {"A", "2"}}},
        {{{"", "1"}, {" ", "2"}, {"k", ""}}, {}},
        {{{"\u00e9", "\u00e0"}}, {{"\u00c9", "\u00c0"}}},
    };
    for (const Case& c : cases) {
        LabelMap raw;
        for (const auto& [key, value] : c.raw) {
            raw[key] = value;
        }
        const LabelMap normalised = normalisedMapping(raw);
        EXPECT_EQ(pairsOf(normalised), c.normalised);
        expectLookUpsMatch(normalised, c.normalised);
    }

    struct Compare {
        Pairs a;
        Pairs b;
        bool equal;
    };
    const std::vector<Compare> compares = {
        {{}, {}, true},
        {{{"X", "1"}, {"Y", "2"}}, {{"Y", "2"}, {"X", "1"}}, true},
        {{{"X", "1"}, {"Y", "2"}}, {{"X", "1"}, {"Y", "3"}}, false},
        {{{"X", "1"}, {"Y", "2"}}, {{"X", "1"}, {"Z", "2"}}, false},
        {{{"X", "1"}}, {{"X", "1"}, {"Y", "2"}}, false},
    };
    for (const Compare& c : compares) {
        LabelMap a;
        for (const auto& [key, value] : c.a) {
            a[key] = value;
        }
        LabelMap b;
        for (const auto& [key, value] : c.b) {
            b[key] = value;
        }
        // Checked both ways round, since this equality ignores order and must be symmetric.
        EXPECT_EQ(mapEquals(a, b), c.equal);
        EXPECT_EQ(mapEquals(b, a), c.equal);
    }
}

// Returns one fixed instant, so the attempt's times do not depend on the real clock.
class FixedClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::from_time_t(1772600767); }
};

// A mapping far bigger than any drawn by hand keeps its order and its twins'
// rule through reading, writing, scoring and the result line. (How long that
// takes is for drag_mapping_bench.)
TEST(LabelMap, ABigMappingKeepsItsOrderFromFileToResultLine) {
    constexpr int kEntries = 20000;
    Pairs expected;
    std::string text = R"({"title":"Drag","questions":[{"qtype":"dragdrop","text":"Match",)"
                       R"("mapping":{)";
    for (int i = 0; i < kEntries; ++i) {
        // 7919 shares no factor with 20000, so the keys are distinct and scrambled; values repeat
        // every 97 entries.
        const std::string key = "s" + std::to_string((i * 7919) % kEntries);
        const std::string value = "t" + std::to_string(i % 97);
        text += (i == 0 ? "" : ",") + ("\"" + key + "\":\"" + value + "\"");
        expected.emplace_back(key, value);
    }
    // Twins at the end: first place kept, last value taken.
    text += R"(,")" + expected[10].first + R"(":"twin"}}]})";
    expected[10].second = "twin";

    Exam exam = parseExamDocument(text);
    const LabelMap& mapping = exam.questions[0].mapping;
    EXPECT_EQ(pairsOf(mapping), expected);
    expectLookUpsMatch(mapping, expected);

    EXPECT_EQ(pairsOf(exam.questions[0].toJson()["mapping"]), expected);
    // Writing the exam and reading it back gives an equal exam, mapping order included.
    EXPECT_EQ(parseExamDocument(examFileBytes(exam)), exam);

    // The right answer, dragged in the opposite order and typed carelessly.
    LabelMap answer;
    // The answer upper-cases each key's first letter, pads the key in front and the value behind,
    // and runs in reverse order. A full score shows that scoring normalises both sides and ignores
    // order.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
        std::string key = it->first;
        key[0] = 'S';
        answer[" " + key] = it->second + " ";
    }
    const FixedClock clock;
    ExamAttempt attempt(std::make_shared<const Exam>(exam), "u", clock);
    ASSERT_EQ(attempt.start("Ann"), ExamAttempt::StartResult::Started);
    attempt.recordDragAnswer(answer);
    const auto record = attempt.submit();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->score, 1);

    // There is only one question, so there is one detail line.
    const std::vector<DetailLine> lines = readDetailLines(record->details);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0].object.has_value());
    Pairs upperCased;
    // The stored correct map is normalised: s and t become S and T, and the twin's value is
    // upper-cased.
    for (const auto& [key, value] : expected) {
        upperCased.emplace_back("S" + key.substr(1), "T" + value.substr(1));
    }
    upperCased[10].second = "TWIN";
    EXPECT_EQ(pairsOf((*lines[0].object)["correctMap"]), upperCased);
    const Pairs selected = pairsOf((*lines[0].object)["selectedMap"]);
    // The selected map keeps the order the answer was given in, which is the reverse of the file's
    // order.
    EXPECT_EQ(selected, Pairs(upperCased.rbegin(), upperCased.rend()));
}

} // namespace
} // namespace orvanta
