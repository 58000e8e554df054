/*
 * Reads a Markdown question bank with a line-driven state machine. MarkdownReader::read passes
 * each line and its byte offset to handle, which moves the reader between the Idle, Text, Options,
 * AfterOptions and Explanation states. start opens a question, appendText builds its text,
 * addOption turns task-list items into choices, and beginExplanation gathers explanation text.
 * finish then either keeps the question through keepQuestion or reports it through reportSkipped.
 * The free helpers recognise list markers, task boxes, headings, question numbers, emphasis,
 * pictures and explanation openers. A flag that lives across questions tracks fenced code, whose
 * lines skip all of this parsing.
 */
#include "app/import/markdown_bank_reader.h"

#include "app/import/bank_reader_support.h"
#include "app/text/line_views.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t leadingSpaces(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) {
        ++n;
    }
    return n;
}

// The length of a list marker and the space after it ("- ", "* ", "+ ",
// "12. ", "3) "), or 0.
std::size_t listMarker(std::string_view s) {
    // A bullet needs a space or tab right after it, so "-x" or "**bold**" is no marker and gives
    // 0.
    if (s.size() >= 2 && (s[0] == '-' || s[0] == '*' || s[0] == '+') &&
        (s[1] == ' ' || s[1] == '\t')) {
        return 2;
    }
    std::size_t i = 0;
    // At most nine digits are taken, so "1234567890. x" stops at the tenth digit, finds no '.' or
    // ')' there and gives 0.
    while (i < s.size() && i < 9 && isDigit(s[i])) {
        ++i;
    }
    // For "12. x" the digits end at i = 2, s[2] is '.' and s[3] a space, so the marker length is
    // 4.
    if (i > 0 && i + 1 < s.size() && (s[i] == '.' || s[i] == ')') &&
        (s[i + 1] == ' ' || s[i + 1] == '\t')) {
        return i + 2;
    }
    return 0;
}

struct TaskItem {
    bool checked = false;
    std::string_view text;
};

// "- [x] text", "* [ ] text", "1. [X] text".
std::optional<TaskItem> taskItem(std::string_view trimmed) {
    // Tracing "- [x] Paris": the marker is 2 long, rest is "[x] Paris", the box is 'x' and the
    // text is "Paris". "- [x]" alone is also an item, with empty text.
    const std::size_t marker = listMarker(trimmed);
    if (marker == 0) {
        return std::nullopt;
    }
    const std::string_view rest = text::trimLeftView(trimmed.substr(marker));
    // "- [x]Paris" is rejected because the box must be followed by the end of the line or by a
    // space or tab.
    if (rest.size() < 3 || rest[0] != '[' || rest[2] != ']' ||
        (rest.size() > 3 && rest[3] != ' ' && rest[3] != '\t')) {
        return std::nullopt;
    }
    const char box = rest[1];
    if (box != ' ' && box != 'x' && box != 'X') {
        return std::nullopt;
    }
    return TaskItem{box != ' ', text::trimView(rest.substr(3))};
}

// The text of an ATX heading ("## 3. Which port?"), or nothing.
std::optional<std::string_view> heading(std::string_view trimmed) {
    std::size_t level = 0;
    while (level < trimmed.size() && trimmed[level] == '#') {
        ++level;
    }
    // "#tag" has no space after the hashes and seven hashes are too many, so neither is a heading.
    // A bare "###" is a heading with empty text.
    if (level == 0 || level > 6 ||
        (level < trimmed.size() && trimmed[level] != ' ' && trimmed[level] != '\t')) {
        return std::nullopt;
    }
    std::string_view rest = text::trimView(trimmed.substr(level));
    // Closing hashes are dropped, so "## Title ##" gives "Title".
    while (rest.ends_with('#')) {
        rest.remove_suffix(1);
    }
    return text::trimView(rest);
}

// "1. ", "Q3: ", "Question 12) " before a question's text.
std::string_view withoutNumber(std::string_view s) {
    std::string_view rest = s;
    // "Question 12) Text" and "Q3: Text" both become "Text". Without digits, or when the digits
    // are followed by something other than '.', ')' or ':', the line comes back whole with its
    // prefix; "2024 was" stays "2024 was".
    if (rest.starts_with("Question ") || rest.starts_with("question ")) {
        rest.remove_prefix(9);
    } else if (rest.starts_with('Q') || rest.starts_with('q')) {
        rest.remove_prefix(1);
    }
    std::size_t i = 0;
    while (i < rest.size() && isDigit(rest[i])) {
        ++i;
    }
    if (i == 0 || i >= rest.size() || std::string_view(".):").find(rest[i]) == std::string::npos) {
        return s;
    }
    return text::trimLeftView(rest.substr(i + 1));
}

// A whole line in "**" or "__": the emphasis says nothing the text needs.
std::string_view withoutEmphasis(std::string_view s) {
    // Needs more than four characters, so "****" is left as it is and does not become empty.
    if (s.size() > 4 && ((s.starts_with("**") && s.ends_with("**")) ||
                         (s.starts_with("__") && s.ends_with("__")))) {
        return text::trimView(s.substr(2, s.size() - 4));
    }
    return s;
}

// The text after "Explanation:", "**Answer:**", "> Explanation -", or nothing
// when the line starts no explanation.
std::optional<std::string_view> explanationStart(std::string_view trimmed) {
    std::string_view s = trimmed;
    // Quote marks, emphasis marks and blanks come off first, so "> **Answer:** B" is checked as
    // "Answer:** B".
    while (!s.empty() && (s.front() == '>' || s.front() == '*' || s.front() == '_' ||
                          s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    std::size_t word = 0;
    for (const std::string_view keyword : {"explanation", "answer"}) {
        if (text::toLowerAscii(s.substr(0, keyword.size())) == keyword) {
            word = keyword.size();
            break;
        }
    }
    if (word == 0) {
        return std::nullopt;
    }
    if (word < s.size() && s[word] == 's') {
        ++word; // "Answers:"
    }
    s.remove_prefix(word);
    // A keyword at the very end counts as separated and gives empty text. The heading case uses
    // this to tell "## Explanation" from a question heading.
    bool separated = s.empty();
    // Continuing the example, ":** B" loses ':', '*', '*' and ' ', which leaves "B".
    while (!s.empty() && std::string_view("*_:- \t").find(s.front()) != std::string::npos) {
        separated = true;
        s.remove_prefix(1);
    }
    if (!separated) {
        return std::nullopt; // "Answering ...", "Explanations are ..."
    }
    return text::trimView(s);
}

// Decodes "%XX" escapes in a path: "a%20b.png" becomes "a b.png". A '%' without two hex digits
// after it is kept as written.
std::string percentDecoded(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string resolvedPath(std::string_view path, std::string_view folder) {
    // URLs and data URIs are passed through undecoded and are never joined to the folder.
    if (path.find("://") != std::string_view::npos || path.starts_with("data:")) {
        return std::string(path);
    }
    std::string local = percentDecoded(path);
    // A leading slash or backslash, or a drive letter as in "C:/x.png", makes the path absolute,
    // so it is kept as decoded.
    const bool absolute =
        local.starts_with('/') || local.starts_with('\\') ||
        (local.size() > 2 && local[1] == ':' && (local[2] == '/' || local[2] == '\\'));
    if (absolute || folder.empty()) {
        return local;
    }
    // With the folder "pics" and the path "a%20b.png" the result is "pics/a b.png".
    std::string joined(folder);
    if (!joined.ends_with('/') && !joined.ends_with('\\')) {
        joined += '/';
    }
    return joined + local;
}

// Takes the first picture "![alt](path "title")" out of `line`; the path goes
// to `path` unless it holds one already.
std::string withoutPictures(std::string_view line, std::string& path, std::string_view folder) {
    std::string out;
    std::size_t pos = 0;
    while (true) {
        // A picture is found as "![", then "](", then ")" in that order. If any of them is
        // missing, the rest of the line is kept as text.
        const std::size_t open = line.find("![", pos);
        const std::size_t mid = open == std::string_view::npos ? open : line.find("](", open + 2);
        const std::size_t close = mid == std::string_view::npos ? mid : line.find(')', mid + 2);
        if (close == std::string_view::npos) {
            out.append(line.substr(pos));
            return text::trim(out);
        }
        out.append(line.substr(pos, open - pos));
        std::string_view target = text::trimView(line.substr(mid + 2, close - mid - 2));
        // "<my pic.png>" gives "my pic.png". Without angle brackets, everything after the first
        // blank is a title and is dropped.
        if (target.starts_with('<')) {
            const std::size_t end = target.find('>');
            target = target.substr(1, (end == std::string_view::npos ? target.size() : end) - 1);
        } else if (const std::size_t space = target.find_first_of(" \t");
                   space != std::string_view::npos) {
            target = target.substr(0, space); // a title follows
        }
        // Every picture is removed from the text, but only the first path is kept. A path already
        // set by an earlier line is not overwritten.
        if (path.empty() && !target.empty()) {
            path = resolvedPath(target, folder);
        }
        pos = close + 1;
    }
}

// Joins wrapped option and explanation lines with one space. Empty input adds nothing.
void appendWithSpace(std::string& to, std::string_view more) {
    if (more.empty()) {
        return;
    }
    if (!to.empty()) {
        to += ' ';
    }
    to.append(more);
}

class MarkdownReader {
public:
    // lines_ maps a line's byte offset back to its line number for report entries.
    MarkdownReader(std::string_view text, std::string_view folder)
        : text_(text), folder_(folder), lines_(text) {}

    // finish after the last line flushes the question still open. read_ is moved out, so read is
    // meant to be called once.
    TextBankRead read() {
        text::forEachLine(
            text_, [this](std::string_view line, std::size_t offset) { handle(line, offset); });
        finish();
        return std::move(read_);
    }

private:
    enum class State { Idle, Text, Options, AfterOptions, Explanation };

    void handle(std::string_view line, std::size_t offset) {
        const std::string_view trimmed = text::trimView(line);
        // The opening fence sets fenced_ and the closing one clears it. The second test below then
        // also catches the closing fence line itself.
        if (trimmed.starts_with("```") || trimmed.starts_with("~~~")) {
            fenced_ = !fenced_;
        }
        // Code is kept only while question text is being read. In any other state its lines are
        // dropped. paragraphBreak_ makes the next prose line start on a new line.
        if (fenced_ || trimmed.starts_with("```") || trimmed.starts_with("~~~")) {
            // Code belongs to the question it stands in; its lines stay as written.
            if (state_ == State::Text) {
                textLines_ += '\n';
                textLines_.append(text::trimRightView(line));
                paragraphBreak_ = true;
            }
            return;
        }
        if (trimmed.empty()) {
            blank();
            return;
        }
        // A ticked box after an explanation, or before any question, opens a question without
        // text, which finish reports. After a blank line inside the options (AfterOptions) it
        // still adds to the same question.
        if (const std::optional<TaskItem> item = taskItem(trimmed)) {
            if (state_ == State::Idle || state_ == State::Explanation) {
                start(offset, "");
            }
            addOption(*item);
            state_ = State::Options;
            return;
        }
        if (const std::optional<std::string_view> title = heading(trimmed)) {
            // "## Explanation" as a heading under the options starts the explanation. Any other
            // heading ends the current question and opens a new one.
            if (state_ == State::Options || state_ == State::AfterOptions) {
                if (const auto opening = explanationStart(*title); opening && opening->empty()) {
                    state_ = State::Explanation;
                    return;
                }
            }
            finish();
            start(offset, withoutNumber(*title));
            return;
        }
        switch (state_) {
        case State::Idle:
            // In Idle, a plain paragraph or a numbered line such as "1. Which port?" opens a
            // question. A bullet line without a box is ignored.
            if (listMarker(trimmed) == 0 || isDigit(trimmed.front())) {
                start(offset, withoutNumber(trimmed));
            }
            return;
        case State::Text:
            // A bulleted line inside the question text is recorded so that, if no boxed options
            // follow, finish reports an unboxed list.
            sawList_ = sawList_ || listMarker(trimmed) != 0;
            appendText(trimmed);
            return;
        case State::Options:
            // The Options state is only reached through addOption, so choices.back() exists for
            // the indented continuation. An unindented, non-explanation line ends the question.
            if (const auto opening = explanationStart(trimmed)) {
                beginExplanation(*opening);
            } else if (leadingSpaces(line) >= 2) {
                // A wrapped option goes on indented.
                appendWithSpace(current_.choices.back().text, trimmed);
            } else {
                finish();
                start(offset, withoutNumber(trimmed));
            }
            return;
        case State::AfterOptions:
            if (const auto opening = explanationStart(trimmed)) {
                beginExplanation(*opening);
            } else {
                finish();
                start(offset, withoutNumber(trimmed));
            }
            return;
        case State::Explanation:
            appendWithSpace(current_.explanation, trimmed);
            return;
        }
    }

    // In the explanation, a blank line ends the question only once some explanation text exists. A
    // "## Explanation" heading followed by a blank line still waits for its text.
    void blank() {
        switch (state_) {
        case State::Text:
            paragraphBreak_ = true;
            break;
        case State::Options:
            state_ = State::AfterOptions;
            break;
        case State::Explanation:
            if (!current_.explanation.empty()) {
                finish();
            }
            break;
        default:
            break;
        }
    }

    // Resets all per-question state and records the starting line for any report entry about this
    // question.
    void start(std::size_t offset, std::string_view firstLine) {
        current_ = Question(QuestionType::Single, "");
        textLines_.clear();
        answerLetters_.clear();
        sawList_ = false;
        paragraphBreak_ = false;
        line_ = lines_.lineAt(offset);
        state_ = State::Text;
        appendText(firstLine);
    }

    // The picture is taken out before the emphasis, so a line holding only a picture adds no text
    // but can still set imagePath. Lines of one paragraph join with a space and paragraphs join
    // with a newline.
    void appendText(std::string_view line) {
        const std::string clean =
            std::string(withoutEmphasis(withoutPictures(line, current_.imagePath, folder_)));
        if (clean.empty()) {
            return;
        }
        if (!textLines_.empty()) {
            textLines_ += paragraphBreak_ ? '\n' : ' ';
        }
        paragraphBreak_ = false;
        textLines_ += clean;
    }

    void addOption(const TaskItem& item) {
        // The first option freezes the question text. Later options leave current_.text alone.
        if (state_ == State::Text) {
            current_.text = text::trim(textLines_);
        }
        Choice choice{choiceLabelAt(current_.choices.size()), "", "", {}};
        choice.text = withoutPictures(item.text, choice.imagePath, folder_);
        if (item.checked) {
            current_.correct.push_back(choice.label);
        }
        current_.choices.push_back(std::move(choice));
    }

    // The text after "Answer:" is kept as candidate letters only while no box is ticked. It also
    // goes into the explanation until useAnswerLetters decides.
    void beginExplanation(std::string_view text) {
        state_ = State::Explanation;
        if (current_.correct.empty()) {
            answerLetters_ = std::string(text);
        }
        appendWithSpace(current_.explanation, text);
    }

    // An "Answer: B" line names the right options where no box is ticked.
    void useAnswerLetters() {
        // "B, D." splits on commas, blanks and periods into "B" and "D", upper-cased. The extra
        // space appended to the input flushes the last token.
        std::vector<std::string> named;
        std::string token;
        for (const char c : answerLetters_ + " ") {
            if (c == ',' || c == ' ' || c == '\t' || c == '.') {
                if (!token.empty()) {
                    named.push_back(text::toUpper(token));
                    token.clear();
                }
                continue;
            }
            token += c;
        }
        // If any token is not a label, as in "Answer: B because ...", nothing changes and the line
        // stays in the explanation. Otherwise the letters become the answers and the explanation
        // is cleared.
        for (const std::string& label : named) {
            const bool known = std::any_of(current_.choices.begin(), current_.choices.end(),
                                           [&](const Choice& c) { return c.label == label; });
            if (!known) {
                return;
            }
        }
        current_.correct = std::move(named);
        current_.explanation.clear();
    }

    void finish() {
        // The state is reset first, so a second call, such as the one in read after a question
        // already ended, returns at once.
        const State was = state_;
        state_ = State::Idle;
        if (was == State::Idle) {
            return;
        }
        // With no options, the block is reported only when it held a bulleted list. Otherwise it
        // is prose and is dropped silently.
        if (current_.choices.empty()) {
            if (sawList_) {
                reportSkipped(read_.report, line_, textLines_,
                              "a list without [x] or [ ] boxes: no option is marked");
            }
            return;
        }
        if (current_.correct.empty() && !answerLetters_.empty()) {
            useAnswerLetters();
        }
        // Two or more correct labels make the question a multiple one, one or none a single one.
        current_.qtype =
            current_.correct.size() > 1 ? QuestionType::Multiple : QuestionType::Single;
        if (current_.correct.empty() && !text::trimView(current_.text).empty()) {
            reportSkipped(read_.report, line_, current_.text, "no option is marked [x]");
            return;
        }
        if (text::trimView(current_.text).empty()) {
            reportSkipped(read_.report, line_, current_.choices.front().text,
                          "options without a question before them");
            return;
        }
        // current_ is moved out here. start assigns a fresh Question before it is used again.
        keepQuestion(read_.questions, read_.report, std::move(current_), line_);
    }

    std::string_view text_;
    std::string_view folder_;
    LineCounter lines_;
    TextBankRead read_;
    State state_ = State::Idle;
    Question current_;
    std::string textLines_;
    std::string answerLetters_;
    std::size_t line_ = 0;
    bool sawList_ = false;
    bool paragraphBreak_ = false;
    // Lasts across questions, so a fence left open swallows the rest of the file.
    bool fenced_ = false;
};

} // namespace

// Each call reads with its own reader, so no state carries over from one bank to the next.
TextBankRead readMarkdownBank(std::string_view text, std::string_view folder) {
    return MarkdownReader(text, folder).read();
}

} // namespace orvanta
