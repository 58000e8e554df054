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

// The lines before the first question line, cut into blocks at blank lines and
// after each answer line (Aiken files put one after every question). Blocks of
// plain text, such as a title, are no questions and are not reported.
void reportLeadingLines(std::string_view lines, SourceLines& source, ImportReport& report) {
    std::size_t begin = std::string_view::npos;
    bool choices = false;
    bool answer = false;
    const auto close = [&](std::size_t end) {
        if (begin != std::string_view::npos && (choices || answer)) {
            const std::string_view block = lines.substr(begin, end - begin);
            const std::string_view first = firstLineOf(block);
            report.skipped.push_back(SkippedBlock{source.blockLine(first), firstWordsOf(first),
                                                  choices
                                                      ? "no question line before these choices"
                                                      : "no question line before this answer line",
                                                  repairBlock(block)});
        }
        begin = std::string_view::npos;
        choices = answer = false;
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
            answer = true;
            close(offset + line.size());
        } else if (txtChoiceLine(trimmed)) {
            choices = true;
        }
    });
    close(lines.size());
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
    for (TxtBlock& block : parse.blocks) {
        const std::string_view body = text.substr(block.begin, block.end - block.begin);
        if (!block.startsWithQuestionLine) {
            reportLeadingLines(body, source, read.report);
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
        read.report.skipped.push_back(
            SkippedBlock{line, firstWordsOf(words), skipReason(block), repairBlock(body)});
    }
    read.questions = std::move(parse.questions);
    return read;
}

} // namespace orvanta
