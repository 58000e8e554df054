#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace orvanta {

// Reshapes pasted question-bank text ("QUESTION NO:" dumps, choices run together
// on one line, answers followed by explanations) into the line layout that the
// plain-text question parser reads. Every function is pure and keeps no state.
//
// The work is linear in the length of the text: the import runs on the UI
// thread, and a bank may hold a 5 MB line or hundreds of thousands of lines.
class QuestionTextAutoFormatter {
public:
    // The whole pipeline, applied to every imported text before it is parsed.
    static std::string convertText(std::string_view text);

    // "\r\n" and then every remaining "\r" become "\n".
    static std::string normalizeNewlines(std::string_view text);
    // Solution-only question blocks and explanation texts removed.
    static std::string removeExplanations(std::string_view text);
    // Trailing white space removed from every line; the lines are joined with
    // "\n", so a final line break is lost.
    static std::string cleanTrailingSpaces(std::string_view text);
    // Choices "A." to "D." and answer lines moved onto lines of their own.
    static std::string splitJoinedAnswers(std::string_view text);
    // Exactly one blank line before every numbered "Q:" header, at most one
    // blank line in a row, and one final "\n".
    static std::string forceQuestionSeparators(std::string_view text);
    // Runs of three or more "\n" become two.
    static std::string collapseExcessBlankLines(std::string_view text);

    // One "QUESTION NO:" block body turned into the "Q:" layout.
    static std::string reformatQuestionBlock(std::string_view body);
    // Every line trimmed, no blank line at either end, never two in a row.
    static std::string fixAnswerSpacing(std::string_view text);
    // The question part and the choices-and-answer part of a block.
    static std::pair<std::string, std::string> splitQuestionAndRest(std::string_view text);
    // Numbered question blocks that only point to a solution removed.
    static std::string removeSolutionOnlyQuestionBlocks(std::string_view text);
    // True when a block has an answer line and an explanation or solution, but
    // no answer made of single letters, or an answer that only points to a solution.
    static bool isSolutionOnlyQuestionBlock(std::string_view block);
};

} // namespace orvanta
