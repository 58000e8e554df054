/*
 * Tests how exam results are kept. ResultRecord converts to and from JSON, reading odd values
 * forgivingly, and DetailEntry writes one compact JSON line per question, which readDetailLines
 * splits back. ResultStore saves the whole list as one compact array under the results preference,
 * first copying an unreadable stored value to the next free results.unreadable-N key.
 * JsonFilePreferencesStore keeps the preferences in one JSON file written through
 * writeFileAtomically, setting unreadable content aside the same way, and dataDirectory takes its
 * folder from the environment.
 */
#include "app/model/detail_entry.h"
#include "app/model/result_record.h"
#include "app/model/result_store.h"
#include "app/platform/atomic_file.h"
#include "app/platform/data_locations.h"
#include "app/platform/json_file_preferences_store.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"
#include "app/text/text_util.h"
#include "tests/support/in_memory_preferences_store.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace fs = std::filesystem;

using test_support::TempFolder;

using test_support::readFile;

// Keys are collected in the object's iteration order; the key-order checks below depend on that
// order matching the order in which keys were written.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// Total is 4 and percent is score times 25, so score 3 gives 75 and passed while score 2 gives 50
// and not passed; the accented title exercises UTF-8 round trips and details holds two JSON lines.
ResultRecord record(std::string user, std::int64_t score) {
    ResultRecord r;
    r.username = std::move(user);
    r.examTitle = "Networks \u00e9";
    r.score = score;
    r.total = 4;
    r.percent = score * 25;
    r.passed = score >= 3;
    r.timestamp = "2026-03-04 05:06:07";
    r.details = R"({"number":1,"type":"single"})"
                "\n"
                R"({"number":2,"type":"dragdrop"})";
    return r;
}

// ---- Result records ------------------------------------------------------

struct RecordCase {
    // The JSON text to read, and the checks to run on the record read from it.
    std::string json;
    std::function<void(const ResultRecord&)> check;
};

TEST(ResultRecord, ReadsForgivingly) {
    // Rules traced by the cases: the snake_case key wins when present, even as an empty string,
    // while null falls back to camelCase; whole-number text with spaces or a plus sign is read,
    // but a float such as 7.0, a word, null or true gives 0; passed is true only for a JSON true;
    // a non-text username or details is kept as its JSON text, and null text gives empty.
    const std::vector<RecordCase> cases = {
        {R"({})",
         [](const ResultRecord& r) {
             EXPECT_EQ(r, ResultRecord{});
             EXPECT_EQ(r.username, "");
             EXPECT_FALSE(r.passed);
         }},
        {R"({"examTitle":"camel"})",
         [](const ResultRecord& r) { EXPECT_EQ(r.examTitle, "camel"); }},
        {R"({"examTitle":"camel","exam_title":"snake"})",
         [](const ResultRecord& r) { EXPECT_EQ(r.examTitle, "snake"); }},
        {R"({"exam_title":null,"examTitle":"camel"})",
         [](const ResultRecord& r) { EXPECT_EQ(r.examTitle, "camel"); }},
        {R"({"exam_title":"","examTitle":"camel"})",
         [](const ResultRecord& r) { EXPECT_EQ(r.examTitle, ""); }},
        {R"({"score":"7","total":" 9 ","percent":"+78"})",
         [](const ResultRecord& r) {
             EXPECT_EQ(r.score, 7);
             EXPECT_EQ(r.total, 9);
             EXPECT_EQ(r.percent, 78);
         }},
        {R"({"score":7.0,"total":7.5,"percent":"seven"})",
         [](const ResultRecord& r) {
             EXPECT_EQ(r.score, 0);
             EXPECT_EQ(r.total, 0);
             EXPECT_EQ(r.percent, 0);
         }},
        {R"({"score":null,"total":true,"percent":-3})",
         [](const ResultRecord& r) {
             EXPECT_EQ(r.score, 0);
             EXPECT_EQ(r.total, 0);
             EXPECT_EQ(r.percent, -3);
         }},
        {R"({"passed":true})", [](const ResultRecord& r) { EXPECT_TRUE(r.passed); }},
        {R"({"passed":"true"})", [](const ResultRecord& r) { EXPECT_FALSE(r.passed); }},
        {R"({"passed":1})", [](const ResultRecord& r) { EXPECT_FALSE(r.passed); }},
        {R"({"passed":null})", [](const ResultRecord& r) { EXPECT_FALSE(r.passed); }},
        {R"({"username":42,"timestamp":null,"details":["a"]})",
         [](const ResultRecord& r) {
             EXPECT_EQ(r.username, "42");
             EXPECT_EQ(r.timestamp, "");
             EXPECT_EQ(r.details, R"(["a"])");
         }},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case parses fresh text, so fromJson sees exactly the keys listed and nothing left
        // over from another case.
        c.check(ResultRecord::fromJson(parseJson(c.json)));
    }
}

TEST(ResultRecord, WritesEveryKeyInOrderAndReadsBackEqual) {
    const ResultRecord r = record("student1", 3);
    const Json json = r.toJson();
    EXPECT_THAT(keysOf(json), ElementsAre("username", "exam_title", "score", "total", "percent",
                                          "passed", "timestamp", "details"));
    // The written types matter for the round trip: score must stay an integer, since fromJson
    // reads 7.0 as 0, and passed a boolean, since the text true reads as false.
    EXPECT_TRUE(json["score"].is_number_integer());
    EXPECT_TRUE(json["passed"].is_boolean());
    EXPECT_TRUE(json["details"].is_string());
    EXPECT_EQ(ResultRecord::fromJson(parseJson(toJsonText(json, JsonStyle::Compact))), r);
}

// Records written before the candidate, the flags and the question numbers were
// kept read as they always did and are written back byte for byte the same.
TEST(ResultRecord, AnOldRecordReadsAndWritesExactlyAsBefore) {
    const std::string old =
        R"({"username":"ann","exam_title":"Networks","score":1,"total":2,"percent":50,)"
        R"("passed":false,"timestamp":"2025-01-02 03:04:05","details":"Q1 correct\nQ2 wrong"})";
    // With nothing under candidate, flagged or questions these stay empty, and empty later fields
    // are left out when writing, which keeps the output identical to the input.
    const ResultRecord r = ResultRecord::fromJson(parseJson(old));
    EXPECT_EQ(r.candidate, "");
    EXPECT_THAT(r.flagged, IsEmpty());
    EXPECT_THAT(r.questionNumbers, IsEmpty());
    EXPECT_EQ(toJsonText(r.toJson(), JsonStyle::Compact), old);
}

TEST(ResultRecord, WritesTheLaterKeysLastAndOnlyWhenTheyHoldSomething) {
    ResultRecord r = record("student1", 3);
    r.candidate = "Ann Lee";
    r.flagged = {2, 4};
    // questionNumbers is written under the key questions, in the order given rather than sorted.
    r.questionNumbers = {7, 1, 3, 2};
    const Json json = r.toJson();
    EXPECT_THAT(keysOf(json),
                ElementsAre("username", "exam_title", "score", "total", "percent", "passed",
                            "timestamp", "details", "candidate", "flagged", "questions"));
    EXPECT_EQ(ResultRecord::fromJson(parseJson(toJsonText(json, JsonStyle::Compact))), r);

    // Cleared fields drop their keys entirely instead of being written as empty values.
    r.candidate.clear();
    r.questionNumbers.clear();
    EXPECT_THAT(keysOf(r.toJson()),
                ElementsAre("username", "exam_title", "score", "total", "percent", "passed",
                            "timestamp", "details", "flagged"));
}

TEST(ResultRecord, ReadsOddLaterKeysForgivingly) {
    // flagged keeps only integer entries, so 1 and 4 survive while the text, null and 3.5 are
    // dropped; a questions value that is no array gives no numbers, and a numeric candidate
    // becomes its text.
    const ResultRecord r = ResultRecord::fromJson(
        parseJson(R"({"candidate":5,"flagged":[1,"2",null,3.5,4],"questions":"1,2"})"));
    EXPECT_EQ(r.candidate, "5");
    EXPECT_THAT(r.flagged, ElementsAre(1, 4));
    EXPECT_THAT(r.questionNumbers, IsEmpty());
}

// ---- Detail lines --------------------------------------------------------

DetailEntry choiceEntry() {
    // The fields exercise escaping: a line break in the question, quotes in a choice, a lower-case
    // label and a non-ASCII letter.
    DetailEntry e;
    e.number = 1;
    e.type = "multiple";
    e.correct = true;
    e.question = "Pick two\nof these";
    e.selected = {"A", "C"};
    e.correctLabels = {"A", "C"};
    e.choices = {{"a", "Alpha \"1\""}, {"B", "Beta"}, {"C", "\u00e9"}};
    e.explanation = "Because.";
    return e;
}

DetailEntry dragEntry() {
    DetailEntry e;
    e.number = 2;
    e.type = "dragdrop";
    e.correct = false;
    e.question = "Match";
    // A drag-and-drop entry carries label maps instead of label lists.
    e.selectedMap = {{"S2", "T1"}};
    e.correctMap = {{"S1", "T1"}, {"S2", "T2"}};
    return e;
}

TEST(DetailEntry, WritesOneCompactLineWithKeysInOrder) {
    // Key order is fixed and the status comes from correct; the quotes and line break are escaped
    // while the non-ASCII letter is written as raw UTF-8, and a dragdrop entry writes selectedMap
    // and correctMap in place of the selected, correct and choices keys.
    EXPECT_EQ(
        choiceEntry().toLine(),
        R"({"number":1,"type":"multiple","status":"correct","question":"Pick two\nof these",)"
        R"("selected":["A","C"],"correct":["A","C"],"choices":[{"label":"a","text":"Alpha \"1\""},)"
        R"({"label":"B","text":"Beta"},{"label":"C","text":"é"}],"explanation":"Because."})");
    EXPECT_EQ(dragEntry().toLine(),
              R"({"number":2,"type":"dragdrop","status":"wrong","question":"Match",)"
              R"("selectedMap":{"S2":"T1"},"correctMap":{"S1":"T1","S2":"T2"},"explanation":""})");

    // A default entry still writes every key for its type, with status wrong, empty lists and an
    // empty explanation.
    DetailEntry unanswered;
    unanswered.number = 3;
    unanswered.type = "truefalse";
    unanswered.question = "Q";
    EXPECT_EQ(unanswered.toLine(),
              R"({"number":3,"type":"truefalse","status":"wrong","question":"Q",)"
              R"("selected":[],"correct":[],"choices":[],"explanation":""})");
}

TEST(DetailEntry, ThreeEntriesMakeThreeLinesThatReadBack) {
    DetailEntry third = choiceEntry();
    third.number = 3;
    // Carriage returns and U+2028 inside a field must be escaped as well, so three entries joined
    // give exactly two line breaks and no carriage return at all.
    third.question = "Line\r\nbreaks\rof\u2028every kind";
    third.explanation = "multi\nline";
    const std::string details =
        joinDetailLines({choiceEntry().toLine(), dragEntry().toLine(), third.toLine()});
    EXPECT_EQ(std::count(details.begin(), details.end(), '\n'), 2);
    EXPECT_EQ(std::count(details.begin(), details.end(), '\r'), 0);

    const std::vector<DetailLine> lines = readDetailLines(details);
    ASSERT_EQ(lines.size(), 3u);
    for (const DetailLine& line : lines) {
        ASSERT_TRUE(line.object.has_value()) << line.text;
    }
    EXPECT_EQ((*lines[0].object)["question"], "Pick two\nof these");
    EXPECT_EQ((*lines[1].object)["correctMap"]["S2"], "T2");
    EXPECT_EQ((*lines[2].object)["question"], "Line\r\nbreaks\rof\u2028every kind");
    // The line's text is kept exactly as written, so it can be shown as it is.
    EXPECT_EQ(lines[2].text, third.toLine());
}

TEST(DetailEntry, ReadsPlainTextLinesAndSkipsBlankOnes) {
    // Blank and whitespace-only lines are dropped and every other line is kept as text; only lines
    // that parse as JSON objects also get an object, so a number, an array or broken JSON stays
    // text only.
    const std::string details = "{\"number\":1}\n"
                                "\n"
                                "Q1: plain text answer\n"
                                "   \t\n"
                                "42\n"
                                "[\"not\",\"an object\"]\n"
                                "{\"number\":2}\r\n"
                                "{broken json\n";
    const std::vector<DetailLine> lines = readDetailLines(details);
    std::vector<std::string> texts;
    std::vector<bool> objects;
    for (const DetailLine& line : lines) {
        // trimRight removes the carriage return that a CRLF line may keep in its text; the object
        // on that line still parses.
        texts.push_back(text::trimRight(line.text));
        objects.push_back(line.object.has_value());
    }
    EXPECT_THAT(texts, ElementsAre("{\"number\":1}", "Q1: plain text answer", "42",
                                   "[\"not\",\"an object\"]", "{\"number\":2}", "{broken json"));
    EXPECT_THAT(objects, ElementsAre(true, false, false, false, true, false));
    EXPECT_EQ((*lines[4].object)["number"], 2);
    // Empty details, or details made only of line breaks, give no lines at all.
    EXPECT_THAT(readDetailLines(""), IsEmpty());
    EXPECT_THAT(readDetailLines("\n\n"), IsEmpty());
}

// ---- The result store ----------------------------------------------------

TEST(ResultStore, StartsEmptyWhenNothingIsStored) {
    InMemoryPreferencesStore prefs;
    ResultStore store(prefs);
    EXPECT_THAT(store.load(), IsEmpty());
    // Loading finds no value and writes none.
    EXPECT_TRUE(prefs.values().empty());
}

TEST(ResultStore, SavesTheWholeListAsOneCompactArrayNewestFirst) {
    InMemoryPreferencesStore prefs;
    ResultStore store(prefs);
    std::vector<ResultRecord> results = store.load();
    // The store keeps the order it is given; putting each new record at the front is what makes
    // the list newest first.
    results.insert(results.begin(), record("first", 2));
    ASSERT_TRUE(store.save(results));
    results.insert(results.begin(), record("second", 4));
    ASSERT_TRUE(store.save(results));

    const std::string stored = *prefs.getString("results");
    // Compact means no line break and no space after a colon.
    EXPECT_EQ(stored.front(), '[');
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    EXPECT_EQ(stored.find("\": "), std::string::npos);
    const Json array = parseJson(stored);
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array[0]["username"], "second");
    EXPECT_EQ(array[0], record("second", 4).toJson());

    ResultStore later(prefs);
    EXPECT_EQ(later.load(), results);

    // Saving an empty list writes the text [] rather than removing the key, and it loads back as
    // an empty list.
    ASSERT_TRUE(later.save({}));
    EXPECT_EQ(prefs.getString("results"), "[]");
    EXPECT_THAT(ResultStore(prefs).load(), IsEmpty());
}

TEST(ResultStore, ReadsCamelCaseAndOddValuesInStoredRecords) {
    InMemoryPreferencesStore prefs;
    // Stored records go through fromJson's forgiving rules: the camelCase title is read, the text
    // 7 becomes 7, and the text true does not set passed.
    prefs.setString("results",
                    R"([{"username":"u","examTitle":"T","score":"7","passed":"true"},{}])");
    const std::vector<ResultRecord> results = ResultStore(prefs).load();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].examTitle, "T");
    EXPECT_EQ(results[0].score, 7);
    EXPECT_FALSE(results[0].passed);
    EXPECT_EQ(results[1], ResultRecord{});
}

TEST(ResultStore, KeepsAnUnreadableStoredValueAsideBeforeReplacingIt) {
    // Each one is unreadable as a list of records: not JSON, an object, an array holding a number
    // or a null, a JSON string, and empty text.
    const std::vector<std::string> unreadable = {
        "not json at all", "{\"username\":\"u\"}", "[1,2]", "[{},null]", "\"[]\"", "",
    };
    for (const std::string& old : unreadable) {
        SCOPED_TRACE(old);
        InMemoryPreferencesStore prefs;
        prefs.setString("results", old);
        ResultStore store(prefs);
        EXPECT_THAT(store.load(), IsEmpty());
        // Loading alone changes nothing.
        EXPECT_EQ(prefs.getString("results"), old);

        // The first save copies the old value to the aside key before writing the new list over
        // it.
        ASSERT_TRUE(store.save({record("new", 3)}));
        EXPECT_EQ(prefs.getString("results.unreadable-1"), old);
        EXPECT_EQ(ResultStore(prefs).load(), std::vector<ResultRecord>{record("new", 3)});

        // Once kept, it is not copied again.
        ASSERT_TRUE(store.save({}));
        // Only results and results.unreadable-1 exist; a second aside copy would make three
        // values.
        EXPECT_EQ(prefs.values().size(), 2u);
    }
}

TEST(ResultStore, UsesTheNextFreeAsideKeyAndKeepsAsideWithoutAnEarlierLoad) {
    InMemoryPreferencesStore prefs;
    // The keys ending in -1 and -2 are taken, so the aside copy goes to -3; save checks the stored
    // value itself, so no earlier load is needed.
    prefs.setString("results", "second bad value");
    prefs.setString("results.unreadable-1", "first bad value");
    prefs.setString("results.unreadable-2", "another");

    ResultStore store(prefs);
    ASSERT_TRUE(store.save({record("new", 1)}));
    EXPECT_EQ(prefs.getString("results.unreadable-1"), "first bad value");
    EXPECT_EQ(prefs.getString("results.unreadable-2"), "another");
    EXPECT_EQ(prefs.getString("results.unreadable-3"), "second bad value");
    EXPECT_EQ(ResultStore(prefs).load().size(), 1u);
}

TEST(ResultStore, ReportsAFailedWriteAndNeverLosesTheUnreadableValue) {
    {
        InMemoryPreferencesStore prefs;
        prefs.setString("results", "[]");
        ResultStore store(prefs);
        store.load();
        // Every write fails, so save reports false and the stored value is left untouched.
        prefs.failAllWrites();
        EXPECT_FALSE(store.save({record("lost", 1)}));
        EXPECT_EQ(prefs.getString("results"), "[]");
    }
    {
        // The copy cannot be made: the old value must stay where it is.
        InMemoryPreferencesStore prefs;
        prefs.setString("results", "precious but unreadable");
        // Only the aside copy fails, and save stops before it overwrites results.
        prefs.failWritesTo("results.unreadable-1");
        ResultStore store(prefs);
        store.load();
        EXPECT_FALSE(store.save({record("new", 1)}));
        EXPECT_EQ(prefs.getString("results"), "precious but unreadable");
    }
}

// ---- The preferences file ------------------------------------------------

TEST(JsonFilePreferencesStore, KeepsValuesAcrossInstances) {
    const TempFolder folder;
    // The nested folder does not exist yet; the first write creates it.
    const fs::path file = folder.path() / "nested" / "preferences.json";
    {
        JsonFilePreferencesStore prefs(file);
        EXPECT_EQ(prefs.getString("results"), std::nullopt);
        ASSERT_TRUE(prefs.setString("results", "[{\"a\":\"\u00e9\\n\"}]"));
        ASSERT_TRUE(prefs.setBool("biometric_ready_after_normal_login", true));
        ASSERT_TRUE(prefs.setString("last_biometric_user", "someone"));
        ASSERT_TRUE(prefs.remove("last_biometric_user"));
        // Removing a key that was never there still reports success.
        ASSERT_TRUE(prefs.remove("never there"));
    }
    JsonFilePreferencesStore prefs(file);
    EXPECT_EQ(prefs.getString("results"), "[{\"a\":\"\u00e9\\n\"}]");
    EXPECT_EQ(prefs.getBool("biometric_ready_after_normal_login"), true);
    EXPECT_EQ(prefs.getString("last_biometric_user"), std::nullopt);
    // A value of the other kind is no value.
    EXPECT_EQ(prefs.getString("biometric_ready_after_normal_login"), std::nullopt);
    EXPECT_EQ(prefs.getBool("results"), std::nullopt);

    EXPECT_TRUE(parseJson(readFile(file)).is_object());
    // Only the folder and the one file remain, so no temporary file is left beside the preferences
    // file.
    EXPECT_THAT(folder.names(), ElementsAre("nested"));
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(files, ElementsAre("preferences.json"));
}

TEST(JsonFilePreferencesStore, MovesAnUnreadableFileAsideBeforeTheFirstWrite) {
    // Not JSON, an array, empty text and a JSON string: none of them is an object of preferences.
    const std::vector<std::string> unreadable = {"garbage {", "[\"an array\"]", "", "\"text\""};
    for (const std::string& old : unreadable) {
        SCOPED_TRACE(old);
        const TempFolder folder;
        const fs::path file = folder.write("preferences.json", old);
        folder.write("preferences.unreadable-1.json", "kept from before");

        JsonFilePreferencesStore prefs(file);
        EXPECT_EQ(prefs.getString("results"), std::nullopt);
        // Reading alone leaves the file as it is.
        EXPECT_EQ(readFile(file), old);

        // The first write moves the old content to preferences.unreadable-2.json, since -1 is
        // taken; the second write finds a readable file and moves nothing, leaving three files.
        ASSERT_TRUE(prefs.setString("results", "[]"));
        ASSERT_TRUE(prefs.setString("other", "x"));
        EXPECT_THAT(folder.names(),
                    UnorderedElementsAre("preferences.json", "preferences.unreadable-1.json",
                                         "preferences.unreadable-2.json"));
        EXPECT_EQ(readFile(folder.path() / "preferences.unreadable-1.json"), "kept from before");
        EXPECT_EQ(readFile(folder.path() / "preferences.unreadable-2.json"), old);
        EXPECT_EQ(JsonFilePreferencesStore(file).getString("results"), "[]");
    }
}

TEST(JsonFilePreferencesStore, ReadsAFileWithMalformedUtf8) {
    const TempFolder folder;
    const fs::path file = folder.write("preferences.json", "{\"k\":\"a\xFF\x62\"}");
    // The invalid byte becomes U+FFFD and the byte after it is kept, so one bad byte does not make
    // the whole file unreadable.
    EXPECT_EQ(JsonFilePreferencesStore(file).getString("k"), "a\uFFFD"
                                                             "b");
}

TEST(JsonFilePreferencesStore, AFailedWriteChangesNothing) {
    const TempFolder folder;
    // A file where the folder should be: nothing can be written below it.
    const fs::path blocker = folder.write("blocker", "a file, not a folder");
    // blocker is a file, so its path cannot serve as a folder and every write below it fails.
    JsonFilePreferencesStore prefs(blocker / "preferences.json");
    EXPECT_FALSE(prefs.setString("results", "[]"));
    // A failed write is not kept in memory either, so a later get still finds nothing.
    EXPECT_EQ(prefs.getString("results"), std::nullopt);
    EXPECT_FALSE(prefs.setBool("flag", true));
    EXPECT_EQ(prefs.getBool("flag"), std::nullopt);
    EXPECT_EQ(readFile(blocker), "a file, not a folder");
}

TEST(JsonFilePreferencesStore, CarriesTheResultStore) {
    const TempFolder folder;
    const fs::path file = folder.path() / "preferences.json";
    {
        JsonFilePreferencesStore prefs(file);
        ResultStore store(prefs);
        EXPECT_THAT(store.load(), IsEmpty());
        ASSERT_TRUE(store.save({record("b", 4), record("a", 1)}));
    }
    JsonFilePreferencesStore prefs(file);
    EXPECT_EQ(ResultStore(prefs).load(),
              (std::vector<ResultRecord>{record("b", 4), record("a", 1)}));
}

TEST(JsonFilePreferencesStore, KeepsAValueOfAnotherKindAsideBeforeReplacingIt) {
    // A hand-edited file may hold results as a JSON array rather than as text:
    // the result store cannot read it, and its next save must not lose it.
    const TempFolder folder;
    // results holds an array instead of text, and flag holds text instead of a boolean.
    const fs::path file = folder.write("preferences.json",
                                       R"({"results":[{"username":"old"}],"flag":"yes","keep":1})");
    {
        JsonFilePreferencesStore prefs(file);
        ResultStore store(prefs);
        EXPECT_THAT(store.load(), IsEmpty());
        ASSERT_TRUE(store.save({record("new", 2)}));
        ASSERT_TRUE(prefs.setBool("flag", true));
    }
    const Json onDisk = parseJson(readFile(file));
    // Inside the file, aside keys get the same -N suffix as in the result store; the replaced
    // values are kept as they were and the unrelated keep stays.
    ASSERT_TRUE(onDisk.contains("results.unreadable-1")) << onDisk.dump();
    ASSERT_TRUE(onDisk.contains("flag.unreadable-1")) << onDisk.dump();
    EXPECT_EQ(onDisk["results.unreadable-1"], Json::parse(R"([{"username":"old"}])"));
    EXPECT_EQ(onDisk["flag.unreadable-1"], "yes");
    EXPECT_EQ(onDisk["keep"], 1);
    JsonFilePreferencesStore prefs(file);
    EXPECT_EQ(ResultStore(prefs).load(), std::vector<ResultRecord>{record("new", 2)});
    EXPECT_EQ(prefs.getBool("flag"), true);

    // Values of the same kind are simply replaced.
    ASSERT_TRUE(prefs.setString("results", "[]"));
    ASSERT_TRUE(prefs.setBool("flag", false));
    // Replacing values of the same kind adds no keys, so the file keeps the same number of
    // entries.
    EXPECT_EQ(parseJson(readFile(file)).size(), onDisk.size());
}

TEST(AtomicFile, ReplacesTheWholeContentAndLeavesNoTemporaryFile) {
    const TempFolder folder;
    const fs::path file = folder.path() / "deeper" / "data.bin";
    const std::string binary("\0\xFF\r\n", 4);
    // The first write also creates the missing deeper folder.
    ASSERT_TRUE(writeFileAtomically(file, "a much longer first content"));
    // The shorter binary content, with a NUL and a CR LF, must replace the longer content
    // completely.
    ASSERT_TRUE(writeFileAtomically(file, binary));
    EXPECT_EQ(readFile(file), binary);
    ASSERT_TRUE(writeFileAtomically(file, ""));
    EXPECT_EQ(readFile(file), "");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(files, ElementsAre("data.bin"));

    // A path that names a folder cannot be written, and the folder is left in place.
    EXPECT_FALSE(writeFileAtomically(folder.path(), "a folder is no file"));
    EXPECT_TRUE(fs::is_directory(folder.path()));
}

TEST(AtomicFile, NamesAnAsideFileThatIsNotTakenYet) {
    const TempFolder folder;
    const fs::path file = folder.path() / "preferences.json";
    // The counter goes before the extension and starts at 1.
    EXPECT_EQ(asideName(file), folder.path() / "preferences.unreadable-1.json");
    folder.write("preferences.unreadable-1.json", "");
    folder.write("preferences.unreadable-2.json", "");
    // The first number whose file does not exist yet is chosen, here 3.
    EXPECT_EQ(asideName(file), folder.path() / "preferences.unreadable-3.json");
    // A name without an extension gets the suffix at its end.
    EXPECT_EQ(asideName(folder.path() / "settings"), folder.path() / "settings.unreadable-1");
}

void setEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    // Windows has no setenv, so _putenv_s sets the variable there.
    _putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

TEST(DataLocations, TheEnvironmentNamesTheDataFolder) {
    const char* before = std::getenv("ORVANTA_DATA_DIR");
    // An empty value counts as unset, so it is what "unset" is restored to.
    const std::string saved = before != nullptr ? before : "";
    const TempFolder folder;
    // A set variable names the data folder directly, and the preferences file lives inside it.
    setEnvironment("ORVANTA_DATA_DIR", folder.path().string());
    EXPECT_EQ(dataDirectory(), folder.path());
    EXPECT_EQ(JsonFilePreferencesStore::defaultFile(), folder.path() / "preferences.json");
    setEnvironment("ORVANTA_DATA_DIR", "");
    // An empty value gives a default folder whose last part is Orvanta.
    EXPECT_NE(dataDirectory(), fs::path());
    EXPECT_EQ(dataDirectory().filename(), "Orvanta");
    // Restores the earlier value so that later tests see the environment as it was.
    setEnvironment("ORVANTA_DATA_DIR", saved);
}

} // namespace
} // namespace orvanta
