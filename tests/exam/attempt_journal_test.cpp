/*
 * Checks the attempt journal on disk. attemptJournalText writes an AttemptJournal as JSON, and
 * readAttemptJournal turns text back into a JournalReading variant: the journal itself, an
 * UnreadableJournal or a NewerJournalFormat. AttemptJournalStore owns one file path. save writes
 * it readable by the owner only, and remove deletes it. load returns the journal only when the
 * user, the exam fingerprint and the question count all fit. Any other file it finds is renamed
 * aside under a numbered "unreadable" name, so the next save never overwrites it. TempFolder lets
 * each test list exactly which files the store left behind.
 */
#include "app/exam/attempt_journal.h"
#include "app/exam/attempt_journal_store.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace orvanta {
namespace {

using test_support::TempFolder;
namespace fs = std::filesystem;

constexpr std::uint64_t kFingerprint = 0x80000000000000A1ULL;

AttemptJournal sampleJournal() {
    AttemptJournal j;
    j.examFingerprint = kFingerprint;
    // Quotes, non-ASCII letters and a trailing newline make the round trip prove the escaping
    // keeps these strings byte for byte.
    j.user = "tom \"the\" admin";
    j.attempt.candidate = "Zoë Ångström\n";
    // Built from nanoseconds; the round trip must keep the start exactly at whatever precision
    // TimePoint holds.
    j.attempt.startedAt = TimePoint(std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::nanoseconds(1772600767123456789)));
    j.attempt.timeLimitMinutes = 45;
    // A permutation of four indexes, so load with a question count of 4 fits it and a count of 3
    // does not (see "too few questions").
    j.attempt.order = {2, 0, 3, 1};
    j.attempt.current = 2;
    // Keys are places in the order, not exam indexes. In JSON they are written as a list of
    // [place, labels] pairs, which is why the cases below can edit answers[1][0].
    j.attempt.answers = {{0, {"A", "C"}}, {3, {"B"}}};
    // Pairs in the order they were dropped; an empty mapping is an answer too.
    j.attempt.dragAnswers = {{1, LabelMap{{"S2", "T1"}, {"S1", "T2"}}}, {2, LabelMap{}}};
    j.attempt.flagged = {0, 3};
    return j;
}

TEST(AttemptJournal, TextReadsBackAsTheSameJournal) {
    const AttemptJournal journal = sampleJournal();
    const JournalReading read = readAttemptJournal(attemptJournalText(journal));
    ASSERT_TRUE(std::holds_alternative<AttemptJournal>(read));
    EXPECT_EQ(std::get<AttemptJournal>(read), journal);

    // A near-default journal (empty user, zero fingerprint, no answers) must also read back equal,
    // so defaults need no special case in the format.
    AttemptJournal fresh;
    fresh.attempt.order = {0};
    const JournalReading empty = readAttemptJournal(attemptJournalText(fresh));
    ASSERT_TRUE(std::holds_alternative<AttemptJournal>(empty));
    EXPECT_EQ(std::get<AttemptJournal>(empty), fresh);
}

// The reading each refused text is expected to give.
enum class Kind { Unreadable, Newer };

// The sample journal's JSON, changed.
std::string changedText(const std::function<void(Json&)>& change) {
    // Parsing and re-printing the valid journal lets each case differ from it in one field only,
    // so a refusal can only come from that field.
    Json json = parseJson(attemptJournalText(sampleJournal()));
    change(json);
    return toJsonText(json, JsonStyle::Indented2);
}

TEST(AttemptJournal, RefusesTextsThatAreNotOneOfOurJournals) {
    const std::string text = attemptJournalText(sampleJournal());
    struct Case {
        const char* what;
        std::string text;
        Kind kind;
    };
    // Only the whole number 1 reads as the current format. A larger whole number reads as Newer
    // even when the rest has another shape, so the format is judged before anything else is
    // checked.
    const std::vector<Case> cases = {
        {"empty", "", Kind::Unreadable},
        {"torn", text.substr(0, text.size() / 2), Kind::Unreadable},
        {"a list", "[1, 2]", Kind::Unreadable},
        {"no format", changedText([](Json& j) { j.erase("format"); }), Kind::Unreadable},
        {"format 0", changedText([](Json& j) { j["format"] = 0; }), Kind::Unreadable},
        {"format as text", changedText([](Json& j) { j["format"] = "1"; }), Kind::Unreadable},
        {"later format", changedText([](Json& j) { j["format"] = 2; }), Kind::Newer},
        {"later format of another shape", R"({"format": 99, "attempt": {}})", Kind::Newer},
        {"no candidate", changedText([](Json& j) { j.erase("candidate"); }), Kind::Unreadable},
        {"short fingerprint", changedText([](Json& j) { j["exam"] = "80a1"; }), Kind::Unreadable},
        {"fingerprint not hex", changedText([](Json& j) { j["exam"] = "80000000000000AG"; }),
         Kind::Unreadable},
        {"negative start", changedText([](Json& j) { j["started_at_ns"] = -5; }), Kind::Unreadable},
        {"negative limit", changedText([](Json& j) { j["time_limit_minutes"] = -1; }),
         Kind::Unreadable},
        {"fractional place", changedText([](Json& j) { j["current"] = 1.5; }), Kind::Unreadable},
        {"order as text", changedText([](Json& j) { j["order"] = "2,0,3,1"; }), Kind::Unreadable},
        {"negative index", changedText([](Json& j) { j["order"][1] = -1; }), Kind::Unreadable},
        {"answer without list", changedText([](Json& j) { j["answers"][0][1] = "A"; }),
         Kind::Unreadable},
        {"answer label no text", changedText([](Json& j) { j["answers"][0][1][0] = 1; }),
         Kind::Unreadable},
        {"one place answered twice", changedText([](Json& j) { j["answers"][1][0] = 0; }),
         Kind::Unreadable},
        {"drag target no text",
         changedText([](Json& j) { j["drag_answers"][0][1]["S1"] = nullptr; }), Kind::Unreadable},
        {"flagged twice", changedText([](Json& j) {
             // Flags are written as a list; a repeated entry is refused rather than merged.
             j["flagged"] = {3, 3};
         }),
         Kind::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JournalReading read = readAttemptJournal(c.text);
        // Each case must give exactly its expected alternative and never the other one.
        EXPECT_EQ(std::holds_alternative<UnreadableJournal>(read), c.kind == Kind::Unreadable);
        EXPECT_EQ(std::holds_alternative<NewerJournalFormat>(read), c.kind == Kind::Newer);
    }
}

TEST(AttemptJournalStore, KeepsTheJournalForItsOwnerOnly) {
    TempFolder folder;
    const AttemptJournalStore store(folder.path() / "attempt.journal.json");
    // With no file, load reports Nothing and creates no file.
    EXPECT_EQ(store.load("tom", kFingerprint, 4).found, AttemptJournalStore::Found::Nothing);
    EXPECT_TRUE(folder.names().empty());

    const AttemptJournal journal = sampleJournal();
    // save must succeed before permissions and the reload are checked.
    ASSERT_TRUE(store.save(journal));
    // Like every store of the user's data: readable by the owner only.
    EXPECT_EQ(fs::status(store.file()).permissions() &
                  (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    // User, fingerprint and question count all match the saved journal, so it is resumable.
    const AttemptJournalStore::Loaded loaded = store.load(journal.user, kFingerprint, 4);
    EXPECT_EQ(loaded.found, AttemptJournalStore::Found::Resumable);
    ASSERT_TRUE(loaded.journal.has_value());
    EXPECT_EQ(*loaded.journal, journal);
    // keptAside stays an empty path when nothing had to be moved aside.
    EXPECT_TRUE(loaded.keptAside.empty());
    // The file is left in place under its own name after a successful load.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"attempt.journal.json"});

    EXPECT_TRUE(store.remove());
    EXPECT_TRUE(folder.names().empty());
    // remove also returns true when the file is already gone.
    EXPECT_TRUE(store.remove()) << "nothing left to remove is no failure";
}

// A journal that cannot carry on this user's attempt on this exam is never
// resumed, never overwritten and never lost: it moves aside, and the next
// attempt journals beside it.
TEST(AttemptJournalStore, KeepsAsideWhatCannotBeResumed) {
    using Found = AttemptJournalStore::Found;
    const AttemptJournal journal = sampleJournal();
    const std::string text = attemptJournalText(journal);
    struct Case {
        const char* what;
        std::string text;
        std::string user;
        std::uint64_t fingerprint;
        std::size_t questions;
        Found found;
    };
    // Every case below leaves no journal, exactly one file renamed with suffix -1, and that file's
    // contents unchanged.
    const std::vector<Case> cases = {
        {"torn", text.substr(0, 40), journal.user, kFingerprint, 4, Found::Unreadable},
        {"not JSON", "\xFF\xFE garbage", journal.user, kFingerprint, 4, Found::Unreadable},
        {"later format", changedText([](Json& j) { j["format"] = 7; }), journal.user, kFingerprint,
         4, Found::NewerFormat},
        {"another user", text, "ann", kFingerprint, 4, Found::OtherUser},
        {"another exam", text, journal.user, kFingerprint + 1, 4, Found::OtherExam},
        // The same fingerprint on an exam the order does not fit: not ours to trust.
        {"too few questions", text, journal.user, kFingerprint, 3, Found::Unreadable},
        {"answer past the end", changedText([](Json& j) { j["answers"][1][0] = 4; }), journal.user,
         kFingerprint, 4, Found::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // folder.write returns the path of the file it wrote, so the store opens the prepared
        // text.
        const AttemptJournalStore store(folder.write("attempt.journal.json", c.text));
        const AttemptJournalStore::Loaded loaded = store.load(c.user, c.fingerprint, c.questions);
        EXPECT_EQ(loaded.found, c.found);
        EXPECT_FALSE(loaded.journal.has_value());
        EXPECT_EQ(loaded.keptAside.filename(), "attempt.journal.unreadable-1.json");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"attempt.journal.unreadable-1.json"});
        EXPECT_EQ(test_support::readFile(loaded.keptAside), c.text);

        // The next attempt's journal goes beside it, and a second one kept
        // aside does not replace the first.
        ASSERT_TRUE(store.save(journal));
        // A different user makes this journal unresumable too; since -1 is taken, this file
        // becomes -2.
        EXPECT_EQ(store.load("someone else", kFingerprint, 4).keptAside.filename(),
                  "attempt.journal.unreadable-2.json");
        // The first kept file is still unchanged after the second one was moved aside.
        EXPECT_EQ(test_support::readFile(loaded.keptAside), c.text);
    }
}

} // namespace
} // namespace orvanta
