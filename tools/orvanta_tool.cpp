// orvanta-tool: converts and checks question banks and .exam files from the
// command line, with the same readers and rules as the application's import.

#include "app/import/import_flow.h"
#include "app/import/importer.h"
#include "app/import/moodle_xml_writer.h"
#include "app/import/question_text_auto_formatter.h"
#include "app/import/text_bank_reader.h"
#include "app/model/exam.h"
#include "app/model/exam_file.h"
#include "app/model/format_error.h"
#include "app/platform/atomic_file.h"
#include "app/platform/data_locations.h"
#include "app/platform/mapped_file.h"
#include "app/platform/memory_tuning.h"
#include "app/text/json_reader.h"
#include "tools/results_commands.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using orvanta::Exam;

// Printed on standard error whenever the arguments fit no command, and the program then exits with
// 2.
constexpr const char* kUsage = R"(usage:
  orvanta-tool convert INPUT [--repair] [-o OUTPUT]
                        write INPUT as a .exam document (standard output without -o),
                        or as a Moodle XML bank when OUTPUT ends in .xml;
                        --repair adds what the repair reader recovers from a text bank
  orvanta-tool check INPUT
                        list the problems of every question in INPUT and, for a
                        question bank, every block that did not become a question
  orvanta-tool format INPUT
                        print what the auto-formatter makes of a text bank
  orvanta-tool results export|analyse ...
                        the stored results as CSV, and item analysis of an exam
                        (orvanta-tool results shows how)
INPUT is read by its extension: .exam and .json are exam documents; .csv is a CSV
question file (one column per option, or the program's own columns, by its
header); .gift, .md and .xml are GIFT, Markdown and Moodle XML banks; anything
else (.txt) is a plain-text question bank. Every bank comes with its import
report. Converting a bank from which no question could be read is an error.
)";

// Any failure the tool reports itself; main prints it as one line "error: MESSAGE" and exits with
// 1.
struct ToolError {
    std::string message;
};

// MappedFile::open returns nothing on failure and fills `error`, which becomes the ToolError
// message; on success the mapping is moved out to the caller.
orvanta::MappedFile openFile(const std::string& path) {
    std::string error;
    auto file = orvanta::MappedFile::open(path, &error);
    if (!file) {
        throw ToolError{error};
    }
    return std::move(*file);
}

// The file's text: UTF-8, each malformed sequence replaced by U+FFFD. The text
// points into the file or into the decoded copy, so an InputText is built where
// it is used and can be neither copied nor moved.
class InputText {
public:
    // The members are initialised in declaration order, file_, then decoded_, then text_, so the
    // mapping and the empty decoded_ string both exist before importedText reads the one and may
    // fill the other; reordering the fields would break this.
    explicit InputText(const std::string& path)
        : file_(openFile(path)), text_(orvanta::importedText(file_.bytes(), decoded_)) {}
    InputText(const InputText&) = delete;
    InputText& operator=(const InputText&) = delete;

    std::string_view text() const { return text_; }

private:
    orvanta::MappedFile file_;
    std::string decoded_;
    std::string_view text_;
};

// INPUT as the import of a picked file reads it, into a new exam, with the
// report of a text bank.
struct Input {
    Exam exam;
    bool bank = false; // questions, not an exam document
    // Set only for a question bank; an exam document (.json or .exam) carries no report, and check
    // prints none for it.
    std::optional<orvanta::ImportReport> report;
};

// The extension, taken from the file name alone, picks the reader: json and exam are parsed as
// exam documents, and anything else goes through the bank reader, which also yields the report.
// JsonParseError and FormatError become ToolError, while any other std::exception reaches main's
// second handler.
Input readInput(const std::string& path, bool repair = false) {
    Input in;
    try {
        const InputText input(path);
        const std::string name = std::filesystem::path(path).filename().string();
        const std::string extension = orvanta::importExtension(name);
        if (extension == "json" || extension == "exam") {
            orvanta::mergeImport(in.exam, orvanta::Importer::parse(input.text(), extension));
            return in;
        }
        in.bank = true;
        // Markdown banks name their pictures from their own folder.
        const std::string folder = std::filesystem::path(path).parent_path().string();
        orvanta::TextBankRead read = orvanta::readQuestionBank(input.text(), extension, folder);
        orvanta::mergeImport(in.exam, orvanta::ImportResult(std::move(read.questions)));
        // Repaired questions are appended after the questions read normally, taken from the
        // report, which is only moved into `in` afterwards because appendRepairedQuestions still
        // reads it.
        if (repair) {
            orvanta::appendRepairedQuestions(in.exam, read.report);
        }
        in.report = std::move(read.report);
    } catch (const orvanta::JsonParseError& e) {
        throw ToolError{e.what()};
    } catch (const orvanta::FormatError& e) {
        throw ToolError{e.what()};
    }
    return in;
}

// Returns 0 on success; every failure is thrown as ToolError.
int convert(const std::string& input, const std::optional<std::string>& output, bool repair) {
    Input in = readInput(input, repair);
    // Only a bank with no questions is an error; an exam document with no questions is still
    // written. A bank with one skipped block, for example, gives "no question could be read (1
    // block skipped)".
    if (in.bank && in.exam.questions.empty()) {
        std::string message = "no question could be read";
        if (in.report) {
            const std::size_t skipped = in.report->skipped.size();
            message += " (" + std::to_string(skipped) + (skipped == 1 ? " block" : " blocks") +
                       " skipped)";
        }
        throw ToolError{message};
    }
    // Picture paths are read as given, as the application does. An output named
    // .xml is a Moodle XML bank.
    const bool moodle = output && orvanta::importExtension(*output) == "xml";
    const std::string bytes =
        moodle ? orvanta::writeMoodleXml(in.exam) : orvanta::examFileBytes(in.exam);
    if (output) {
        // writeFileAtomically reports failure only as false, so the message names nothing but the
        // path.
        if (!orvanta::writeFileAtomically(*output, bytes)) {
            throw ToolError{"cannot write " + *output};
        }
    } else {
        // The bytes are written with their explicit size rather than as a C string.
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
    }
    return 0;
}

// Prints the summary line, then one line per skipped block as `line N: REASON: "FIRST WORDS"`, and
// finally a hint when any blocks could be repaired.
void printReport(const orvanta::ImportReport& report) {
    std::cout << orvanta::reportSummary(report) << '\n';
    for (const orvanta::SkippedBlock& block : report.skipped) {
        std::cout << "line " << block.line << ": " << block.reason << ": \"" << block.firstWords
                  << "\"";
        // A Moodle question offered as read names what differs in its reason.
        if (block.repaired && !block.repaired->repairs.empty()) {
            std::cout << " (repair: " << orvanta::describeRepairs(block.repaired->repairs) << ")";
        }
        std::cout << '\n';
    }
    // The wording follows the count, so 1 gives "1 question can be repaired: convert --repair adds
    // it".
    if (const std::size_t n = report.repairableCount(); n > 0) {
        std::cout << n << (n == 1 ? " question" : " questions")
                  << " can be repaired: convert --repair adds " << (n == 1 ? "it" : "them") << '\n';
    }
}

// Questions are numbered from 1. The exit code is 0 even when some questions have problems; the
// counts appear only in the printed totals.
int check(const std::string& input) {
    const Input in = readInput(input);
    const Exam& exam = in.exam;
    std::size_t invalid = 0;
    for (std::size_t i = 0; i < exam.questions.size(); ++i) {
        const auto problem = exam.questions[i].validate();
        std::cout << "Question " << (i + 1) << ": " << (problem ? *problem : "OK") << '\n';
        if (problem) {
            ++invalid;
        }
    }
    std::cout << exam.questions.size() << " question(s), " << exam.questions.size() - invalid
              << " valid, " << invalid << " with problems\n";
    if (in.report) {
        printReport(*in.report);
    }
    return 0;
}

// Reads the file as text, bypassing readInput, so the extension plays no part; a newline is added
// only when the output is non-empty and lacks a final one.
int format(const std::string& input) {
    const InputText text(input);
    const std::string formatted = orvanta::QuestionTextAutoFormatter::convertText(text.text());
    std::cout << formatted;
    if (!formatted.empty() && formatted.back() != '\n') {
        std::cout << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    orvanta::keepFreedMemoryForReuse();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The results commands are dispatched before the try block because runResultsCommand prints
    // its own errors and usage and returns its own exit code.
    if (!args.empty() && args[0] == "results") {
        return orvanta::runResultsCommand({args.begin() + 1, args.end()}, orvanta::dataDirectory(),
                                          std::cout, std::cerr);
    }
    try {
        // INPUT must be args[1], and the options start at index 2. Each option is accepted at most
        // once, -o must be followed by a value, and anything else prints the usage and exits with
        // 2; for example "convert a.txt -o out.xml --repair" sets both options.
        if (args.size() >= 2 && args[0] == "convert") {
            std::optional<std::string> output;
            bool repair = false;
            for (std::size_t i = 2; i < args.size(); ++i) {
                if (args[i] == "--repair" && !repair) {
                    repair = true;
                } else if (args[i] == "-o" && i + 1 < args.size() && !output) {
                    output = args[++i];
                } else {
                    std::cerr << kUsage;
                    return 2;
                }
            }
            return convert(args[1], output, repair);
        }
        // check and format each take exactly one argument; any extra argument falls through to the
        // usage.
        if (args.size() == 2 && args[0] == "check") {
            return check(args[1]);
        }
        if (args.size() == 2 && args[0] == "format") {
            return format(args[1]);
        }
    } catch (const ToolError& e) {
        // Errors the tool raised itself, including the readers' parse errors converted in
        // readInput.
        std::cerr << "error: " << e.message << '\n';
        return 1;
    } catch (const std::exception& e) {
        // Any other standard exception is reported the same way, also with exit code 1.
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    // Reached when no command matched, including an empty argument list.
    std::cerr << kUsage;
    return 2;
}
