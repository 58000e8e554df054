#include "app/import/text_bank_reader.h"

#include "app/import/question_text_auto_formatter.h"
#include "app/import/repair_reader.h"
#include "app/import/source_lines.h"
#include "app/import/txt_question_parser.h"
#include "app/text/line_views.h"
#include "app/text/regex.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <string>

namespace orvanta {

namespace {

// A reason lists at most this many answer labels.
constexpr std::size_t kListedLabels = 6;

std::string joined(const std::vector<std::string>& items, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i) {
        out += (i > 0 ? ", " : "") + items[i];
    }
    if (items.size() > limit) {
        out += ", \u2026";
    }
    return out;
}

// "A-D" for a run of consecutive letters, else the labels one by one.
std::string choiceLabels(const std::vector<Choice>& choices) {
    std::vector<std::string> labels;
    for (const Choice& c : choices) {
        if (std::find(labels.begin(), labels.end(), c.label) == labels.end()) {
            labels.push_back(c.label);
        }
    }
    bool run = labels.size() >= 3;
    for (std::size_t i = 1; run && i < labels.size(); ++i) {
        run = labels[i].size() == 1 && labels[i - 1].size() == 1 &&
              labels[i][0] == labels[i - 1][0] + 1;
    }
    return run ? labels.front() + "-" + labels.back() : joined(labels, labels.size());
}

std::string skipReason(const TxtBlock& block) {
    const Question& q = *block.question;
    if (text::trimView(q.text).empty()) {
        return "no question text";
    }
    if (q.choices.empty()) {
        return "no choice lines";
    }
    if (q.correct.empty()) {
        return block.hasAnswerLine ? "the answer line names no choice" : "no answer line";
    }
    if (const auto problem = q.validate()) {
        if (*problem == "Correct answer not in choices") {
            // "Section:" reads as a word in a sentence that already has a ";".
            std::vector<std::string> named;
            for (const std::string& label : q.correct) {
                const std::string_view word = label;
                named.emplace_back(word.substr(0, word.find_last_not_of(':') + 1));
            }
            return "the answer names " + joined(named, kListedLabels) + "; the choices are " +
                   choiceLabels(q.choices);
        }
        return *problem;
    }
    return {};
}

std::string_view firstLineOf(std::string_view body) {
    return body.substr(0, text::lineEnd(body, 0));
}

// Lines that belong to no question block, cut into blocks at blank lines and
// after each answer line (Aiken files put one after every question). Each
// block is reshaped on its own: the formatter cuts an explanation up to the
// next "Q:" header or the end of the text, which in a file without headers
// took every later question with it. Blocks of plain text, such as a title,
// are no questions and are not reported.
void reportLooseLines(std::string_view lines, SourceLines& source, ImportReport& report) {
    std::size_t begin = std::string_view::npos;
    const auto close = [&](std::size_t end) {
        if (begin == std::string_view::npos) {
            return;
        }
        const std::string_view raw = lines.substr(begin, end - begin);
        begin = std::string_view::npos;
        const std::string block = QuestionTextAutoFormatter::convertText(raw);
        const text::TrustedUtf8 trusted(block);
        bool choices = false;
        bool answer = false;
        text::forEachLine(block, [&](std::string_view line, std::size_t) {
            const std::string_view trimmed = text::trimRightView(line);
            answer = answer || isTxtAnswerLine(trimmed);
            choices = choices || txtChoiceLine(trimmed).has_value();
        });
        if (!choices && !answer) {
            return;
        }
        const std::string_view first = text::trimView(firstLineOf(raw));
        report.skipped.push_back(SkippedBlock{source.blockLine(first), firstWordsOf(first),
                                              choices ? "no question line before these choices"
                                                      : "no question line before this answer line",
                                              repairBlock(block)});
    };
    text::forEachLine(lines, [&](std::string_view line, std::size_t offset) {
        const std::string_view trimmed = text::trimRightView(line);
        if (trimmed.empty()) {
            close(offset);
            return;
        }
        if (begin == std::string_view::npos) {
            begin = offset;
        }
        if (isTxtAnswerLine(trimmed)) {
            close(offset + line.size());
        }
    });
    close(lines.size());
}

// Where a question block's own lines end: at the first blank line after its
// choices or answer. What follows up to the next question line is most often
// further questions without a question line (an Aiken file in which one
// question starts with the word "Question").
std::size_t ownLinesEnd(std::string_view body) {
    bool listed = false;
    std::size_t end = body.size();
    text::forEachLine(body, [&](std::string_view line, std::size_t offset) {
        const std::string_view trimmed = text::trimRightView(line);
        if (end != body.size()) {
            return;
        }
        if (trimmed.empty() && listed) {
            end = offset;
        }
        listed = listed || isTxtAnswerLine(trimmed) || txtChoiceLine(trimmed).has_value();
    });
    return text::trimView(body.substr(end)).empty() ? body.size() : end;
}

// A question block cut short at a blank line: the repair reader's reading, or
// the written reader's when the lines needed no other repair.
std::optional<RepairedQuestion> repairCutBlock(std::string_view head) {
    std::optional<RepairedQuestion> repaired = repairBlock(head);
    if (!repaired) {
        std::vector<Question> questions = parseTxtQuestions(head);
        if (questions.size() != 1) {
            return std::nullopt;
        }
        repaired = RepairedQuestion{std::move(questions.front()), {}};
    }
    repaired->repairs.push_back(Repair::EndsAtBlankLine);
    return repaired;
}

// The offset of the 1-based `line` in `file`.
std::size_t lineOffset(std::string_view file, std::size_t line) {
    std::size_t offset = file.size();
    std::size_t n = 0;
    text::forEachLine(file, [&](std::string_view, std::size_t at) {
        if (++n == line) {
            offset = at;
        }
    });
    return line <= 1 ? 0 : offset;
}

} // namespace

TextBankRead readTextBank(std::string_view fileText) {
    std::string storage;
    const std::string_view file = text::utf8View(fileText, storage);
    const text::TrustedUtf8 trustFile(file);
    const std::string formatted = QuestionTextAutoFormatter::convertText(file);
    const text::TrustedUtf8 trustFormatted(formatted);
    TxtParse parse = parseTxtBlocks(formatted);

    TextBankRead read;
    read.report.questionsRead = parse.questions.size();
    SourceLines source(file);
    const std::string_view text(formatted);
    // The lines before the first question block are read from the file as
    // picked, before the formatter saw the whole of it.
    std::size_t looseEnd = file.size();
    for (const TxtBlock& block : parse.blocks) {
        if (block.startsWithQuestionLine) {
            SourceLines probe(file);
            looseEnd = lineOffset(file, probe.blockLine(firstLineOf(
                                            text.substr(block.begin, block.end - block.begin))));
            break;
        }
    }
    for (TxtBlock& block : parse.blocks) {
        const std::string_view body = text.substr(block.begin, block.end - block.begin);
        if (!block.startsWithQuestionLine) {
            reportLooseLines(file.substr(0, looseEnd), source, read.report);
            continue;
        }
        const std::string_view first = firstLineOf(body);
        const std::size_t line = source.blockLine(first);
        if (block.accepted) {
            continue;
        }
        const std::string_view words = text::trimView(block.question->text).empty()
                                           ? body.substr(first.size())
                                           : block.question->text;
        const std::size_t ownEnd = ownLinesEnd(body);
        read.report.skipped.push_back(SkippedBlock{
            line, firstWordsOf(words), skipReason(block),
            ownEnd == body.size() ? repairBlock(body) : repairCutBlock(body.substr(0, ownEnd))});
        if (ownEnd != body.size()) {
            reportLooseLines(body.substr(ownEnd), source, read.report);
        }
    }
    read.questions = std::move(parse.questions);
    return read;
}

} // namespace orvanta
