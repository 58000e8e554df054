#include "app/import/question_text_auto_formatter.h"

#include "app/text/line_views.h"
#include "app/text/regex.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace orvanta {

namespace {

using text::Regex;
using text::RegexFlag;
using text::RegexMatch;
using text::TrustedUtf8;

// Compiles a case-ignoring pattern. The letter class [A-Z] stays ASCII: PCRE2
// alone would also take the Kelvin sign and the long s as case variants of "k"
// and "s".
Regex caseIgnored(std::string_view pattern, RegexFlag flags = RegexFlag::None) {
    constexpr std::string_view kLetters = "[A-Z]";
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.substr(i, kLetters.size()) == kLetters) {
            out += "(?-i:[A-Za-z])";
            i += kLetters.size() - 1;
        } else {
            out += pattern[i];
        }
    }
    return Regex(out, flags | RegexFlag::CaseInsensitive);
}

std::size_t offsetIn(std::string_view subject, std::string_view part) {
    return static_cast<std::size_t>(part.data() - subject.data());
}

// Several patterns begin with a multi-line "^\s*" and end with a lazy ".*?"
// followed by a look-ahead for the next question start. Run as written, both
// rescan a whole run of white space from every line start inside it, which is
// quadratic in the number of blank lines. The functions below find the same
// matches in one pass: the keyword after "^\s*" is searched for instead, and the
// match starts at the first line start, at or after where the search resumes,
// from which only white space leads to that keyword.

// The first line start in [from, k] from which only white space leads to k.
std::optional<std::size_t> lineStartBefore(std::string_view t, std::size_t from, std::size_t k) {
    const std::size_t runStart = from + text::trimRightView(t.substr(from, k - from)).size();
    if (runStart == 0 || t[runStart - 1] == '\n') {
        return runStart;
    }
    const std::size_t newline = t.substr(runStart, k - runStart).find('\n');
    if (newline == std::string_view::npos) {
        return std::nullopt;
    }
    return runStart + newline + 1;
}

// Where a question starts, as the end of an explanation or of a numbered block
// sees it: the look-ahead "(?=HEADER|^\s*(?:Q:|Question)|\z)" (multi-line,
// case ignored), where HEADER is the numbered header
// "^\s*(?:Q:\s*\d+|QUESTION\s+NO:\s*\d+)\b". Every header also begins with
// "Q:" or "Question", so the second alternative covers the first.
class QuestionStarts {
public:
    explicit QuestionStarts(std::string_view t) : t_(t) {
        static const Regex keyword = caseIgnored(R"((?=Q:|Question))");
        keyword.forEachMatch(t, [this](const RegexMatch& m) {
            // Only a keyword that begins its line can ever end a match.
            if (lineStartBefore(t_, 0, m.start())) {
                keywords_.push_back(m.start());
            }
        });
    }

    // The first position at or after `from` where the look-ahead holds. Calls
    // must come with `from` never decreasing.
    std::size_t next(std::size_t from) {
        while (next_ < keywords_.size()) {
            const std::size_t k = keywords_[next_];
            if (k >= from) {
                if (const auto start = lineStartBefore(t_, from, k)) {
                    return *start;
                }
            }
            // A keyword that fails for `from` fails for every later one.
            ++next_;
        }
        return t_.size();
    }

private:
    std::string_view t_;
    std::vector<std::size_t> keywords_;
    std::size_t next_ = 0;
};

// One match of "^\s*TAIL.*?" followed by the question-start look-ahead.
struct LineBlock {
    std::size_t start;      // the line start where "^\s*" begins
    const RegexMatch* tail; // TAIL, as group 1 of `tailAhead`
    std::size_t end;
};

// Replaces every match of "^\s*TAIL.*?(?=question start)" (multi-line, dot-all)
// with what `replace(out, block)` appends. `tailAhead` is "(?=(TAIL))": as a
// look-ahead it finds TAIL at every position, however its matches would overlap.
template <typename Replace>
std::string replaceLineBlocks(std::string_view t, const Regex& tailAhead, Replace&& replace) {
    std::optional<QuestionStarts> starts;
    std::string out;
    std::size_t done = 0;
    tailAhead.forEachMatch(t, [&](const RegexMatch& tail) {
        if (tail.start() < done) {
            return;
        }
        const auto start = lineStartBefore(t, done, tail.start());
        if (!start) {
            return;
        }
        if (!starts) {
            starts.emplace(t);
            out.reserve(t.size());
        }
        const std::size_t tailEnd = offsetIn(t, tail.group(1)) + tail.group(1).size();
        const LineBlock block{*start, &tail, starts->next(tailEnd)};
        out.append(t.substr(done, block.start - done));
        replace(out, block);
        done = block.end;
    });
    out.append(t.substr(done));
    return out;
}

// True when "^\s*TAIL" (multi-line) matches somewhere in `t`.
bool hasLineStartMatch(std::string_view t, const Regex& tailAhead) {
    bool found = false;
    tailAhead.forEachMatch(t, [&](const RegexMatch& tail) {
        found = found || lineStartBefore(t, 0, tail.start()).has_value();
    });
    return found;
}

// The start of the code point that ends at `pos`.
std::size_t codePointBefore(std::string_view t, std::size_t pos) {
    std::size_t p = pos - 1;
    while (p > 0 && (static_cast<unsigned char>(t[p]) & 0xC0) == 0x80) {
        --p;
    }
    return p;
}

bool whiteSpaceAt(std::string_view t, std::size_t pos) {
    std::size_t length = 0;
    return text::isWhiteSpace(text::decodeAt(t, pos, length));
}

// Replaces every match of "([^\n])\s+(?=TARGET)" by "$1\n", where `target` is
// "(?=TARGET)" and TARGET begins with a character that is no white space.
//
// Run as written, the pattern tries "\s+" from every character of the text.
// Every match ends where a TARGET begins, so the targets are found instead:
// the white space run right before one is the "\s+", and the character before
// the run is the "([^\n])". A run at the very start of the text has no such
// character; there the first character that is not "\n" starts the match,
// provided white space follows it. Targets cannot lie inside a match, so the
// matches come out left to right without overlap, as the pattern gives them.
std::string breakBeforeTargets(std::string_view t, const Regex& target) {
    std::string out;
    std::size_t done = 0;
    target.forEachMatch(t, [&](const RegexMatch& m) {
        const std::size_t k = m.start();
        std::size_t run = k;
        while (run > done && whiteSpaceAt(t, codePointBefore(t, run))) {
            run = codePointBefore(t, run);
        }
        if (run == k) {
            return;
        }
        std::size_t start = 0;
        std::size_t length = 0;
        if (run > 0) {
            start = codePointBefore(t, run);
            length = run - start;
        } else {
            start = t.find_first_not_of('\n');
            text::decodeAt(t, start, length);
            if (start + length >= k) {
                return;
            }
        }
        if (out.empty()) {
            out.reserve(t.size() + t.size() / 8);
        }
        out.append(t.substr(done, start - done));
        out.append(t.substr(start, length));
        out += '\n';
        done = k;
    });
    if (done == 0) {
        return std::string(t);
    }
    out.append(t.substr(done));
    return out;
}

// False only when `t` cannot hold `word` (lower-case ASCII) with case ignored.
// Without case, "s" also matches the long s (U+017F), which lets a text through.
bool mayHoldWord(std::string_view t, std::string_view word) {
    if (word.find('s') != std::string_view::npos && t.find("\xC5\xBF") != std::string_view::npos) {
        return true;
    }
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return std::search(t.begin(), t.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == b; }) != t.end();
}

// cleanTrailingSpaces over a text it may overwrite. No line grows, so each is
// written over what it came from: a big bank is walked once, and no second
// buffer of its size is allocated and touched.
void cleanTrailingSpacesInPlace(std::string& t) {
    const std::string_view view(t);
    std::size_t write = 0;
    std::size_t start = 0;
    while (start < view.size()) {
        const std::size_t end = text::lineEnd(view, start);
        const std::string_view line = text::trimRightView(view.substr(start, end - start));
        // Each line break read before `start` took at least the byte written here.
        if (start > 0) {
            t[write++] = '\n';
        }
        std::memmove(t.data() + write, line.data(), line.size());
        write += line.size();
        start = end + (view.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    t.resize(write);
}

// collapseExcessBlankLines over a text it may overwrite.
void collapseExcessBlankLinesInPlace(std::string& t) {
    std::size_t read = t.find("\n\n\n");
    if (read == std::string::npos) {
        return;
    }
    std::size_t write = read;
    while (read < t.size()) {
        const std::size_t run = t.find('\n', read);
        const std::size_t textEnd = run == std::string::npos ? t.size() : run;
        std::memmove(t.data() + write, t.data() + read, textEnd - read);
        write += textEnd - read;
        read = textEnd;
        const std::size_t runEnd = std::min(t.find_first_not_of('\n', read), t.size());
        const std::size_t breaks = std::min<std::size_t>(runEnd - read, 2);
        t.replace(write, breaks, breaks, '\n');
        write += breaks;
        read = runEnd;
    }
    t.resize(write);
}

// text::trim over a text it may overwrite.
void trimInPlace(std::string& t) {
    const std::string_view kept = text::trimView(t);
    const std::size_t begin = offsetIn(t, kept);
    t.resize(begin + kept.size());
    t.erase(0, begin);
}

// removeExplanations over a text it may take. Most texts have nothing to
// remove and no "\r", and are handed back as they are.
std::string removeExplanationsFrom(std::string t, bool trusted) {
    static const Regex anyStep = caseIgnored(
        R"((?:Explanation|Solution)\s*:|See\s+the\s+solution\s+below|See\s+explanation)");
    const TrustedUtf8 trust(t, trusted);
    if (t.find('\r') == std::string::npos && !anyStep.test(t)) {
        return t;
    }
    return QuestionTextAutoFormatter::removeExplanations(t);
}

} // namespace

std::string QuestionTextAutoFormatter::normalizeNewlines(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    std::size_t start = 0;
    for (std::size_t cr = t.find('\r'); cr != std::string_view::npos; cr = t.find('\r', start)) {
        out.append(t.substr(start, cr - start));
        out += '\n';
        start = cr + (t.substr(cr, 2) == "\r\n" ? 2 : 1);
    }
    out.append(t.substr(start));
    return out;
}

std::string QuestionTextAutoFormatter::cleanTrailingSpaces(std::string_view t) {
    // The same lines as text::splitLines gives, without a copy of each.
    std::string out;
    out.reserve(t.size());
    std::size_t start = 0;
    while (start < t.size()) {
        const std::size_t end = text::lineEnd(t, start);
        if (start > 0) {
            out += '\n';
        }
        out.append(text::trimRightView(t.substr(start, end - start)));
        start = end + (t.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return out;
}

std::string QuestionTextAutoFormatter::collapseExcessBlankLines(std::string_view t) {
    static const Regex excess(R"(\n{3,})");
    // Every line break would start a match attempt; most texts have no run.
    if (t.find("\n\n\n") == std::string_view::npos) {
        return std::string(t);
    }
    return excess.replaceAll(t, "\n\n");
}

bool QuestionTextAutoFormatter::isSolutionOnlyQuestionBlock(std::string_view block) {
    // "^\s*Answer\s*:"
    static const Regex answer = caseIgnored(R"((?=(Answer\s*:)))");
    // "^\s*(?:Explanation|Solution)\s*:|See\s+the\s+solution\s+below|See\s+explanation",
    // the line-anchored alternative and the two phrases apart.
    static const Regex explanationLine = caseIgnored(R"((?=((?:Explanation|Solution)\s*:)))");
    static const Regex solutionPhrase =
        caseIgnored(R"(See\s+the\s+solution\s+below|See\s+explanation)", RegexFlag::MultiLine);
    // "^\s*Answer\s*:\s*[A-Z](?:\s*,\s*[A-Z])*\b"
    static const Regex letterAnswer = caseIgnored(R"((?=(Answer\s*:\s*[A-Z](?:\s*,\s*[A-Z])*\b)))");
    // "^\s*Answer\s*:\s*(?:See\s+the\s+solution\s+below|See\s+explanation)"
    static const Regex pointerAnswer =
        caseIgnored(R"((?=(Answer\s*:\s*(?:See\s+the\s+solution\s+below|See\s+explanation))))");

    // Both phrases begin with "See"; most blocks have none, and are spared
    // the scans for them. The answer of letters comes first: most blocks have
    // one and no phrase, which settles the question with one scan.
    const bool see = mayHoldWord(block, "see");
    return (!hasLineStartMatch(block, letterAnswer) ||
            (see && hasLineStartMatch(block, pointerAnswer))) &&
           hasLineStartMatch(block, answer) &&
           (hasLineStartMatch(block, explanationLine) || (see && solutionPhrase.test(block)));
}

std::string QuestionTextAutoFormatter::removeSolutionOnlyQuestionBlocks(std::string_view text) {
    // "^\s*(?:Q:\s*\d+|QUESTION\s+NO:\s*\d+)\b.*?" up to the next question start
    // (multi-line, dot-all, case ignored).
    static const Regex header = caseIgnored(R"((?=((?:Q:\s*\d+|QUESTION\s+NO:\s*\d+)\b)))");
    const std::string t = normalizeNewlines(text);
    const TrustedUtf8 trusted(t, TrustedUtf8::covers(text));
    return replaceLineBlocks(t, header, [&t](std::string& out, const LineBlock& b) {
        const std::string_view block = std::string_view(t).substr(b.start, b.end - b.start);
        if (isSolutionOnlyQuestionBlock(block)) {
            out += '\n';
        } else {
            out += block;
        }
    });
}

std::string QuestionTextAutoFormatter::removeExplanations(std::string_view text) {
    // "^(\s*Answer:\s*[A-Z](?:\s*,\s*[A-Z])*)\s+Explanation\s*:.*?" up to the next
    // question start (multi-line, dot-all, case ignored), replaced by "$1\n".
    static const Regex answerThenExplanation =
        caseIgnored(R"((?=((Answer:\s*[A-Z](?:\s*,\s*[A-Z])*)\s+Explanation\s*:)))");
    // "^\s*Explanation\s*:.*?" up to the next question start, removed.
    static const Regex explanation = caseIgnored(R"((?=(Explanation\s*:)))");

    // Every step below needs one of these; a text without any, which is most
    // block bodies and most text cleaned once already, only has its line
    // breaks normalised.
    static const Regex anyStep = caseIgnored(
        R"((?:Explanation|Solution)\s*:|See\s+the\s+solution\s+below|See\s+explanation)");
    if (!anyStep.test(text)) {
        return normalizeNewlines(text);
    }

    // Newlines are normalised by the first step.
    // What is made of valid text is valid, and spared the check of every pass.
    const bool trusted = TrustedUtf8::covers(text);
    std::string answersKept;
    {
        const std::string withoutBlocks = removeSolutionOnlyQuestionBlocks(text);
        const TrustedUtf8 trustWithoutBlocks(withoutBlocks, trusted);
        answersKept = replaceLineBlocks(withoutBlocks, answerThenExplanation,
                                        [&withoutBlocks](std::string& out, const LineBlock& b) {
                                            const std::string_view answer = b.tail->group(2);
                                            const std::size_t answerEnd =
                                                offsetIn(withoutBlocks, answer) + answer.size();
                                            out.append(withoutBlocks, b.start, answerEnd - b.start);
                                            out += '\n';
                                        });
    }
    // withoutBlocks is freed before the last pass, which can then write into its memory
    // instead of touching a new buffer of the text's size.
    const TrustedUtf8 trustAnswersKept(answersKept, trusted);
    return replaceLineBlocks(answersKept, explanation, [](std::string&, const LineBlock&) {});
}

std::string QuestionTextAutoFormatter::splitJoinedAnswers(std::string_view text) {
    // "([^\n])\s+(?=[A-D]\.\s)" and "([^\n])\s+(?=Answer:\s*[A-D])" (case ignored),
    // each replaced by "$1\n".
    static const Regex choice(R"((?=[A-D]\.\s))");
    static const Regex answer = caseIgnored(R"((?=Answer:\s*[A-D]))");
    return breakBeforeTargets(breakBeforeTargets(text, choice), answer);
}

std::string QuestionTextAutoFormatter::fixAnswerSpacing(std::string_view t) {
    // Joined with "\n"; a run of blank lines between two lines becomes one.
    std::string out;
    out.reserve(t.size());
    bool blankBefore = false;
    text::forEachLine(t, [&](std::string_view line, std::size_t) {
        const std::string_view trimmed = text::trimView(line);
        if (trimmed.empty()) {
            blankBefore = !out.empty();
            return;
        }
        if (!out.empty()) {
            out += blankBefore ? "\n\n" : "\n";
        }
        out.append(trimmed);
        blankBefore = false;
    });
    return out;
}

std::pair<std::string, std::string>
QuestionTextAutoFormatter::splitQuestionAndRest(std::string_view t) {
    static const Regex choice(R"(^[A-D]\.\s+)");
    static const Regex answer = caseIgnored(R"(^Answer:\s*[A-D])");
    // Both patterns begin with a letter; other lines need no match attempt.
    const auto startsRest = [](std::string_view line) {
        const char first = line.empty() ? '\0' : line.front();
        return (first >= 'A' && first <= 'D' && choice.test(line)) ||
               ((first == 'A' || first == 'a') && answer.test(line));
    };
    std::string question;
    std::string rest;
    std::size_t questionLines = 0;
    std::size_t restLines = 0;
    text::forEachLine(t, [&](std::string_view line, std::size_t) {
        const std::string_view trimmed = text::trimView(line);
        const bool toRest = restLines > 0 || startsRest(trimmed);
        std::string& part = toRest ? rest : question;
        std::size_t& lines = toRest ? restLines : questionLines;
        if (lines++ > 0) {
            part += '\n';
        }
        part.append(trimmed);
    });
    return {text::trim(question), text::trim(rest)};
}

std::string QuestionTextAutoFormatter::reformatQuestionBlock(std::string_view body) {
    const bool trusted = TrustedUtf8::covers(body);
    const std::string cleaned = text::trim(removeExplanations(body));
    const TrustedUtf8 trustCleaned(cleaned, trusted);
    // fixAnswerSpacing never leaves two blank lines in a row, so the written
    // collapseExcessBlankLines after it has nothing to do.
    const std::string spaced = fixAnswerSpacing(splitJoinedAnswers(cleaned));
    const TrustedUtf8 trustSpaced(spaced, trusted);
    const auto [question, rest] = splitQuestionAndRest(spaced);
    if (!question.empty() && !rest.empty()) {
        return "Q: " + question + "\n" + rest;
    }
    if (!question.empty()) {
        return "Q: " + question;
    }
    if (!rest.empty()) {
        return "Q:\n" + rest;
    }
    return "Q:";
}

namespace {

// forceQuestionSeparators on the text that removeExplanations gave, which it
// may take and overwrite.
std::string separateQuestions(std::string t, bool trusted) {
    // As written "...)\s*\n\s*(Q:\s*\d+)": both "\s*" must together take the whole
    // run of white space before "Q:", which must hold a "\n"; saying so directly
    // spares the retries of every split of a long run.
    static const Regex answerBeforeHeader = caseIgnored(
        R"(^(Answer:\s*[A-Z](?:\s*,\s*[A-Z])*)(?=\s*\n)\s*+(Q:\s*\d+))", RegexFlag::MultiLine);
    // As written "\n\s*(?=Q:\s*\d+\b)": every "\n" of one run of white space
    // reaches the same end, and the first of them is tried first; so only that
    // one can start the match. It is found from the start of the run, and every
    // other start fails at once.
    static const Regex headerIndent = caseIgnored(R"((?<!\s)(?:(?!\n)\s)*+\K\n\s*+(?=Q:\s*\d+\b))");

    // Both need a numbered "Q:" header. Converted "QUESTION NO:" blocks have
    // none, and the second pattern tries a match at every character.
    static const Regex numberedHeader = caseIgnored(R"(Q:\s*\d)");

    cleanTrailingSpacesInPlace(t);
    {
        const TrustedUtf8 trustCleaned(t, trusted);
        if (numberedHeader.test(t)) {
            const std::string answers = answerBeforeHeader.replaceAll(t, "$1\n\n$2");
            const TrustedUtf8 trustAnswers(answers, trusted);
            t = headerIndent.replaceAll(answers, "\n\n");
        }
    }
    // The passes below only take characters out, so they work on `t` itself.
    collapseExcessBlankLinesInPlace(t);
    cleanTrailingSpacesInPlace(t);
    trimInPlace(t);
    t += '\n';
    return t;
}

} // namespace

std::string QuestionTextAutoFormatter::forceQuestionSeparators(std::string_view text) {
    // removeExplanations normalises the line breaks first.
    return separateQuestions(removeExplanations(text), TrustedUtf8::covers(text));
}

std::string QuestionTextAutoFormatter::convertText(std::string_view text) {
    // Not multi-line: a header is found anywhere, also inside a line.
    static const Regex questionNo = caseIgnored(
        R"(QUESTION\s+NO:\s*(\d+)\s*\n(.*?)(?=\nQUESTION\s+NO:\s*\d+\s*\n|\z))", RegexFlag::DotAll);

    const bool trusted = TrustedUtf8::covers(text);
    std::string t = removeExplanations(text);
    cleanTrailingSpacesInPlace(t);
    const TrustedUtf8 trustCleaned(t, trusted);
    std::string joined;
    const auto addPiece = [&joined](std::string_view piece) {
        if (piece.empty()) {
            return;
        }
        if (!joined.empty()) {
            joined += "\n\n";
        }
        joined += piece;
    };
    bool anyBlock = false;
    std::size_t previousEnd = 0;
    questionNo.forEachMatch(t, [&](const RegexMatch& block) {
        if (!anyBlock) {
            joined.reserve(t.size());
        }
        anyBlock = true;
        addPiece(
            text::trimView(std::string_view(t).substr(previousEnd, block.start() - previousEnd)));
        addPiece(reformatQuestionBlock(block.group(2)));
        previousEnd = block.end();
    });
    if (!anyBlock) {
        return separateQuestions(removeExplanationsFrom(splitJoinedAnswers(t), trusted), trusted);
    }
    addPiece(text::trimView(std::string_view(t).substr(previousEnd)));
    return separateQuestions(removeExplanationsFrom(std::move(joined), trusted), trusted);
}

} // namespace orvanta
