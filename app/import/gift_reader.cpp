/*
 * Reads GIFT text into questions. GiftReader walks the text line by line, drops "//" comment
 * lines, and gathers non-blank lines into a block that a blank line or the end of the text closes.
 * A "$CATEGORY:" line that would open a block instead sets the tag for the questions after it.
 * readQuestion takes off the title and any text format, checks the braces, and builds the question
 * text, with a gap when text follows the answer block. readAnswers then tells true/false from
 * choice lists, reports the kinds not imported, and passes the rest to keepQuestion. Offsets only
 * grow, so LineCounter gives each block's first line.
 */
#include "app/import/gift_reader.h"

#include "app/import/bank_reader_support.h"
#include "app/text/line_views.h"
#include "app/text/text_util.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

namespace {

constexpr std::string_view kGap = "_____";

// The first `c` at or after `from` that no backslash escapes. `from` must not
// fall right after an escaping backslash.
std::size_t findUnescaped(std::string_view s, char c, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == c) {
            return i;
        }
    }
    return std::string_view::npos;
}

// `what` must not be empty. Only its first byte is checked for escaping; the rest is compared as
// written.
std::size_t findUnescaped(std::string_view s, std::string_view what, std::size_t from = 0) {
    for (std::size_t i = findUnescaped(s, what.front(), from); i != std::string_view::npos;
         i = findUnescaped(s, what.front(), i + 1)) {
        if (s.substr(i, what.size()) == what) {
            return i;
        }
    }
    return std::string_view::npos;
}

// GIFT's escapes; any other backslash stays as it was written.
std::string unescaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char next = s[i + 1];
            if (next == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (std::string_view("=~{}#:\\").find(next) != std::string_view::npos) {
                out += next;
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Trimmed again after unescaping, since unescaping can change what stands at either end.
std::string cleanText(std::string_view s) {
    const std::string_view trimmed = text::trimView(s);
    if (trimmed.find('\\') == std::string_view::npos) {
        return std::string(trimmed);
    }
    return text::trim(unescaped(trimmed));
}

// `lower` is lower case ASCII.
bool equalsNoCase(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

struct Entry {
    bool right = false;   // "=", or "~" with a positive weight
    bool partial = false; // a weight between 0 and 100
    std::string text;
    std::string feedback;
    bool pairs = false; // "a -> b", a matching question
};

// The whole weight must parse as a number, so "50" gives 50 and "50x" gives nothing.
std::optional<double> weightOf(std::string_view s) {
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

// A readable weight overrides the marker: "=%0%x" is wrong, "~%50%x" is right and partial. An
// unreadable weight is still cut off, but the marker decides. Feedback is split off at the first
// unescaped '#', and "->" is sought in the raw body before unescaping.
Entry readEntry(char marker, std::string_view body) {
    Entry e;
    e.right = marker == '=';
    body = text::trimView(body);
    if (body.starts_with('%')) {
        const std::size_t close = body.find('%', 1);
        if (close != std::string_view::npos) {
            if (const std::optional<double> w = weightOf(body.substr(1, close - 1))) {
                e.right = *w > 0;
                e.partial = *w > 0 && *w < 100;
            }
            body.remove_prefix(close + 1);
        }
    }
    const std::size_t hash = findUnescaped(body, '#');
    if (hash != std::string_view::npos) {
        e.feedback = cleanText(body.substr(hash + 1));
        body = body.substr(0, hash);
    }
    e.pairs = findUnescaped(body, "->") != std::string_view::npos;
    e.text = cleanText(body);
    return e;
}

// Each unescaped '=' or '~' ends the entry before it and starts the next. "=Paris ~Lyon" gives the
// bodies "Paris " and "Lyon". Non-blank text before the first marker, or text with no marker at
// all, sets strayText.
std::vector<Entry> readEntries(std::string_view answers, bool& strayText) {
    std::vector<Entry> entries;
    std::size_t i = 0;
    std::size_t start = std::string_view::npos;
    char marker = 0;
    strayText = false;
    const auto close = [&](std::size_t end) {
        if (start != std::string_view::npos) {
            entries.push_back(readEntry(marker, answers.substr(start, end - start)));
        } else if (!text::trimView(answers.substr(0, end)).empty()) {
            strayText = true;
        }
    };
    for (; i < answers.size(); ++i) {
        const char c = answers[i];
        if (c == '\\') {
            ++i;
        } else if (c == '=' || c == '~') {
            // "->" belongs to a matching pair, and "=" may not end an entry there.
            close(i);
            marker = c;
            start = i + 1;
        }
    }
    close(answers.size());
    return entries;
}

// Single use: read() moves its result out. category_ carries from a "$CATEGORY:" line to every
// later question until the next one.
class GiftReader {
public:
    explicit GiftReader(std::string_view text) : text_(text), lines_(text) {}

    // Lines in a block are joined with '\n'. A comment line inside a block is dropped without
    // ending it. The 10 bytes skipped are the length of "$CATEGORY:".
    TextBankRead read() {
        std::string block;
        std::size_t blockLine = 0;
        text::forEachLine(text_, [&](std::string_view line, std::size_t offset) {
            const std::string_view trimmed = text::trimView(line);
            if (trimmed.starts_with("//")) {
                return;
            }
            if (trimmed.empty()) {
                finishBlock(block, blockLine);
                return;
            }
            if (block.empty()) {
                blockLine = lines_.lineAt(offset);
                if (trimmed.starts_with("$CATEGORY:")) {
                    readCategory(trimmed.substr(10));
                    return;
                }
            } else {
                block += '\n';
            }
            block.append(line);
        });
        finishBlock(block, blockLine);
        return std::move(read_);
    }

private:
    // "$course$/top/Networking/Routing" is the tag "Networking/Routing".
    void readCategory(std::string_view path) {
        path = text::trimView(path);
        // A "$...$" prefix with no "$/" after it leaves the path empty, which clears the category,
        // and an empty category adds no tag.
        if (path.starts_with('$')) {
            const std::size_t end = path.find("$/", 1);
            path = end == std::string_view::npos ? std::string_view() : path.substr(end + 2);
        }
        if (path.starts_with("top/")) {
            path.remove_prefix(4);
        } else if (path == "top") {
            path = {};
        }
        category_ = cleanText(path);
    }

    void skip(std::size_t line, std::string_view words, std::string reason) {
        reportSkipped(read_.report, line, words, std::move(reason));
    }

    void finishBlock(std::string& block, std::size_t line) {
        if (!block.empty()) {
            readQuestion(block, line);
            block.clear();
        }
    }

    // A title whose closing "::" is missing stays in the text. A "[...]" marker is taken off only
    // when its ']' is among the first 12 bytes.
    void readQuestion(std::string_view block, std::size_t line) {
        std::string_view rest = text::trimView(block);
        std::string title;
        if (rest.starts_with("::")) {
            const std::size_t end = findUnescaped(rest, "::", 2);
            if (end != std::string_view::npos) {
                title = cleanText(rest.substr(2, end - 2));
                rest = text::trimLeftView(rest.substr(end + 2));
            }
        }
        if (rest.starts_with('[')) {
            // A text format such as [html] or [markdown]: the text is kept as written.
            const std::size_t end = rest.find(']');
            if (end != std::string_view::npos && end < 12) {
                rest = text::trimLeftView(rest.substr(end + 1));
            }
        }
        const std::string_view words = title.empty() ? rest : std::string_view(title);
        // When there is no '{', the prefix is the whole text, so a '}' anywhere is reported as
        // stray.
        const std::size_t open = findUnescaped(rest, '{');
        const std::size_t strayClose = findUnescaped(rest.substr(0, open), '}');
        if (strayClose != std::string_view::npos) {
            skip(line, words, "unbalanced braces: a \"}\" before any \"{\"");
            return;
        }
        if (open == std::string_view::npos) {
            skip(line, words, "no answer block in braces");
            return;
        }
        // With no '}', the slice runs to the end of the text. Any '{' between the opening brace
        // and the closing one is reported as unclosed.
        const std::size_t close = findUnescaped(rest, '}', open + 1);
        const std::size_t nested = findUnescaped(rest.substr(0, close), '{', open + 1);
        if (close == std::string_view::npos || nested != std::string_view::npos) {
            skip(line, words, "unbalanced braces: the answer block is never closed");
            return;
        }
        const std::string_view after = rest.substr(close + 1);
        if (findUnescaped(after, '{') != std::string_view::npos ||
            findUnescaped(after, '}') != std::string_view::npos) {
            skip(line, words, "more than one answer block");
            return;
        }
        // "The capital is {=Paris ~Lyon}." gives "The capital is _____.", and a tail "of France"
        // gives "... _____ of France". A tail that starts with punctuation is joined without a
        // space.
        const std::string before = cleanText(rest.substr(0, open));
        const std::string tail = cleanText(after);
        std::string questionText = before;
        if (!tail.empty()) {
            // A missing word: the options fill the gap where the block stood.
            questionText = before.empty() ? std::string(kGap) : before + " " + std::string(kGap);
            questionText += (std::string_view(".,;:!?").find(tail.front()) == std::string::npos)
                                ? " " + tail
                                : tail;
        }
        if (questionText.empty()) {
            questionText = title; // a question of a title only
        }
        const std::string_view wordsNow = questionText.empty() ? words : questionText;
        readAnswers(text::trimView(rest.substr(open + 1, close - open - 1)),
                    std::move(questionText), wordsNow, line);
    }

    // Checked in order: an empty block is an essay, a leading '#' is numerical, and "####" splits
    // off general feedback before anything else is read.
    void readAnswers(std::string_view answers, std::string questionText, std::string_view words,
                     std::size_t line) {
        if (answers.empty()) {
            skip(line, words, "essay question (an empty answer block); not imported");
            return;
        }
        if (answers.starts_with('#')) {
            skip(line, words, "numerical question; not imported");
            return;
        }
        Question q(QuestionType::Single, std::move(questionText));
        if (!category_.empty()) {
            q.tags.push_back(category_);
        }
        std::string_view general;
        if (const std::size_t at = findUnescaped(answers, "####"); at != std::string_view::npos) {
            general = answers.substr(at + 4);
            answers = answers.substr(0, at);
        }
        const std::size_t hash = findUnescaped(answers, '#');
        // The verdict is the text before the first unescaped '#', so "T#no#yes" is true/false.
        const std::string_view verdict = text::trimView(answers.substr(0, hash));
        const bool isTrue = equalsNoCase(verdict, "t") || equalsNoCase(verdict, "true");
        if (isTrue || equalsNoCase(verdict, "f") || equalsNoCase(verdict, "false")) {
            q.qtype = QuestionType::TrueFalse;
            q.choices = {Choice{"A", "True", "", {}}, Choice{"B", "False", "", {}}};
            q.correct = {isTrue ? "A" : "B"};
            q.explanation = cleanText(general);
            // With no general feedback, "T#no#yes" gives the explanation "yes"; when the second
            // part is empty, the first is used.
            if (q.explanation.empty() && hash != std::string_view::npos) {
                // "#shown when wrong#shown when right": the second says why.
                const std::string_view feedback = answers.substr(hash + 1);
                const std::size_t second = findUnescaped(feedback, '#');
                q.explanation = second == std::string_view::npos
                                    ? cleanText(feedback)
                                    : cleanText(feedback.substr(second + 1));
                if (q.explanation.empty()) {
                    q.explanation = cleanText(feedback.substr(0, second));
                }
            }
            keepQuestion(read_.questions, read_.report, std::move(q), line);
            return;
        }
        bool strayText = false;
        const std::vector<Entry> entries = readEntries(answers, strayText);
        bool anyWrong = false;
        bool partial = false;
        bool pairs = false;
        std::size_t right = 0;
        // Counted over every entry, empty ones included.
        for (const Entry& e : entries) {
            pairs = pairs || e.pairs;
            partial = partial || e.partial;
            right += e.right ? 1 : 0;
        }
        // Matching is reported before stray text when a block has both.
        if (pairs) {
            skip(line, words, "matching question; not imported");
            return;
        }
        if (strayText) {
            skip(line, words, "text in the answer block before the first \"=\" or \"~\"");
            return;
        }
        std::string feedback;
        for (const Entry& e : entries) {
            // An entry with neither text nor feedback gets no label, so labels stay gapless.
            if (e.text.empty() && e.feedback.empty()) {
                continue;
            }
            anyWrong = anyWrong || !e.right;
            const std::string label = choiceLabelAt(q.choices.size());
            q.choices.push_back(Choice{label, e.text, "", {}});
            if (e.right) {
                q.correct.push_back(label);
                if (!e.feedback.empty()) {
                    feedback += (feedback.empty() ? "" : " ") + e.feedback;
                }
            }
        }
        // A block whose choices are all right is short answer. A block with no choices at all goes
        // on, and keepQuestion reports it for having no options.
        if (!anyWrong && !q.choices.empty()) {
            skip(line, words, "short-answer question (no \"~\" option); not imported");
            return;
        }
        // "~%50%A ~%50%B ~C" gives a Multiple question with A and B right, because of the partial
        // weights.
        q.qtype = partial || right > 1 ? QuestionType::Multiple : QuestionType::Single;
        // General feedback wins over the feedback of the right entries, which are joined with
        // spaces.
        q.explanation = general.empty() ? std::move(feedback) : cleanText(general);
        keepQuestion(read_.questions, read_.report, std::move(q), line);
    }

    std::string_view text_;
    LineCounter lines_;
    std::string category_;
    TextBankRead read_;
};

} // namespace

TextBankRead readGift(std::string_view text) {
    return GiftReader(text).read();
}

} // namespace orvanta
