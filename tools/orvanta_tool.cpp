// orvanta-tool: converts and checks question banks and .exam files from the
// command line, with the same readers and rules as the application's import.

#include "app/import/importer.h"
#include "app/import/question_text_auto_formatter.h"
#include "app/model/exam.h"
#include "app/model/exam_file.h"
#include "app/model/format_error.h"
#include "app/platform/atomic_file.h"
#include "app/platform/mapped_file.h"
#include "app/platform/memory_tuning.h"
#include "app/text/json_reader.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using orvanta::Exam;

constexpr const char* kUsage = R"(usage:
  orvanta-tool convert INPUT [-o OUTPUT]   write INPUT as a .exam document (standard output without -o)
  orvanta-tool check INPUT                 list the problems of every question in INPUT
  orvanta-tool format INPUT                print what the auto-formatter makes of a text bank
INPUT is read by its extension: .exam and .json are exam documents, .csv is a CSV
question file, anything else (.txt) is a plain-text question bank.
)";

struct ToolError {
    std::string message;
};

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

// Reads INPUT as the import of a picked file would, into a new exam.
Exam readInput(const std::string& path) {
    Exam exam;
    try {
        const InputText input(path);
        const std::string name = std::filesystem::path(path).filename().string();
        orvanta::mergeImport(
            exam, orvanta::Importer::parse(input.text(), orvanta::importExtension(name)));
    } catch (const orvanta::JsonParseError& e) {
        throw ToolError{e.what()};
    } catch (const orvanta::FormatError& e) {
        throw ToolError{e.what()};
    }
    return exam;
}

int convert(const std::string& input, const std::optional<std::string>& output) {
    Exam exam = readInput(input);
    // Picture paths are read as given, as the application does.
    const std::string bytes = orvanta::examFileBytes(exam);
    if (output) {
        if (!orvanta::writeFileAtomically(*output, bytes)) {
            throw ToolError{"cannot write " + *output};
        }
    } else {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
    }
    return 0;
}

int check(const std::string& input) {
    const Exam exam = readInput(input);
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
    return 0;
}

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
    try {
        if (args.size() >= 2 && args[0] == "convert") {
            std::optional<std::string> output;
            if (args.size() == 4 && args[2] == "-o") {
                output = args[3];
            } else if (args.size() != 2) {
                std::cerr << kUsage;
                return 2;
            }
            return convert(args[1], output);
        }
        if (args.size() == 2 && args[0] == "check") {
            return check(args[1]);
        }
        if (args.size() == 2 && args[0] == "format") {
            return format(args[1]);
        }
    } catch (const ToolError& e) {
        std::cerr << "error: " << e.message << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    std::cerr << kUsage;
    return 2;
}
