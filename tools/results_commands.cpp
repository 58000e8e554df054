/*
 * Runs the `results export` and `results analyse` commands of orvanta-tool over the results stored
 * in a data folder. Both commands prefer results.sqlite through openDatabase and fall back to the
 * records kept in preferences.json through storedRecords only when no database file exists. Export
 * either streams CSV rows from the database or builds the whole CSV from the records. Analyse
 * checks that the exam title is stored, may read an exam document for question texts, computes an
 * ItemAnalysis and prints it as text tables. Problems are thrown as CommandError or UsageError,
 * and only runResultsCommand catches them, turning them into exit codes 1 and 2.
 */
#include "tools/results_commands.h"

#include "app/model/exam.h"
#include "app/model/exam_file.h"
#include "app/model/format_error.h"
#include "app/model/result_store.h"
#include "app/platform/atomic_file.h"
#include "app/platform/json_file_preferences_store.h"
#include "app/results/item_analysis.h"
#include "app/results/results_csv.h"
#include "app/results/results_export.h"
#include "app/results/stored_item_analysis.h"
#include "app/text/json_reader.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

namespace orvanta {

// Printed on `err` by runResultsCommand whenever a call does not fit, with exit code 2.
const char* const kResultsUsage = R"(usage:
  orvanta-tool results export --csv [--details] [-o FILE]
                        write the stored attempts as CSV, one row each; --details
                        writes one row per question of every attempt instead
  orvanta-tool results analyse EXAM_TITLE [--all-attempts] [--from T] [--to T]
                        [--exam FILE.exam]
                        item analysis of the attempts of the exam with that title:
                        the first attempt of each user unless --all-attempts, from
                        and to timestamps as stored ("2024-05-31" takes the whole
                        day); --exam names the questions' texts and tags
The results are read from results.sqlite in the data folder ($ORVANTA_DATA_DIR), or,
before Orvanta has moved them there, from preferences.json.
)";

namespace {

// A failure with a message, printed as "error: MESSAGE" with exit code 1.
struct CommandError {
    std::string message;
};
// Carries nothing; catching it only makes runResultsCommand print kResultsUsage.
struct UsageError {};

// Reads in binary mode so the bytes arrive unchanged. Both a file that cannot be opened and a
// failed read give the same "cannot read PATH" error.
std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw CommandError{"cannot read " + path.string()};
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        throw CommandError{"cannot read " + path.string()};
    }
    // Calling str() on an rvalue stream (C++20) moves the buffer out instead of copying it.
    return std::move(bytes).str();
}

// The stored records, newest first; none when nothing has been stored yet.
std::vector<ResultRecord> storedRecords(const std::filesystem::path& dataFolder) {
    // exists is called with an error_code, so a failed check counts as "no file" and returns no
    // records rather than throwing.
    const std::filesystem::path file = dataFolder / "preferences.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return {};
    }
    // An empty optional from parseContent means the file is not a preferences file at all.
    const auto values = JsonFilePreferencesStore::parseContent(readWholeFile(file));
    if (!values) {
        throw CommandError{file.string() + " is not a preferences file"};
    }
    const auto found = values->find(ResultStore::kKey);
    // A missing or null results key simply means nothing has been stored yet.
    if (found == values->end() || found->is_null()) {
        return {};
    }
    const auto unreadable = [&] {
        return CommandError{"the results in " + file.string() + " are not a list of records"};
    };
    // The results value must be a JSON string that itself holds a JSON array of objects; a number,
    // malformed JSON, an object, or an array with any non-object element all give the same "not a
    // list of records" error.
    if (!found->is_string()) {
        throw unreadable();
    }
    Json list;
    try {
        list = parseJson(found->get<std::string>());
    } catch (const JsonParseError&) {
        throw unreadable();
    }
    if (!list.is_array()) {
        throw unreadable();
    }
    std::vector<ResultRecord> records;
    records.reserve(list.size());
    for (const Json& item : list) {
        if (!item.is_object()) {
            throw unreadable();
        }
        records.push_back(ResultRecord::fromJson(item));
    }
    return records;
}

// The results database of the data folder; none when there is none yet, and the
// results are still where earlier versions kept them.
std::unique_ptr<ResultDatabase> openDatabase(const std::filesystem::path& dataFolder) {
    // Returns nullptr only when the file does not exist, which sends callers to the
    // preferences.json fallback; an existing file that cannot be opened is an error whose text
    // comes from resultDatabaseProblemText.
    const std::filesystem::path file = dataFolder / "results.sqlite";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return nullptr;
    }
    ResultDatabase::Opened opened = ResultDatabase::open(file, true);
    if (opened.database == nullptr) {
        throw CommandError{resultDatabaseProblemText(opened.problem, file.string())};
    }
    return std::move(opened.database);
}

// Malformed UTF-8 is decoded lossily before parsing, and parse errors are prefixed with the path
// so that the user sees which file failed.
Exam readExam(const std::string& path) {
    try {
        return parseExamDocument(text::decodeUtf8Lossy(readWholeFile(path)));
    } catch (const JsonParseError& e) {
        throw CommandError{path + ": " + e.what()};
    } catch (const FormatError& e) {
        throw CommandError{path + ": " + e.what()};
    }
}

// --csv is required and every option is accepted at most once; -o needs a following value.
// Anything else, or a call without --csv, is a UsageError.
int exportCsv(const std::vector<std::string>& args, const std::filesystem::path& dataFolder,
              std::ostream& out) {
    bool csv = false;
    bool details = false;
    std::optional<std::string> output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--csv" && !csv) {
            csv = true;
        } else if (args[i] == "--details" && !details) {
            details = true;
        } else if (args[i] == "-o" && i + 1 < args.size() && !output) {
            output = args[++i];
        } else {
            throw UsageError{};
        }
    }
    if (!csv) {
        throw UsageError{};
    }
    // --details selects answer rows, one per question of every attempt, instead of one row per
    // attempt.
    const ResultsCsv::Rows rows = details ? ResultsCsv::Rows::Answers : ResultsCsv::Rows::Attempts;
    if (const std::unique_ptr<ResultDatabase> database = openDatabase(dataFolder)) {
        if (output) {
            // With -o, exportResultsCsv writes the file and returns an error text only on failure.
            if (const std::optional<std::string> error =
                    exportResultsCsv(*database, {}, rows, *output)) {
                throw CommandError{*error};
            }
            return 0;
        }
        // Without -o, the CSV is written to `out` one piece at a time: what the ResultsCsv holds
        // before any row, then what each added row produced, so output starts as soon as the rows
        // are read.
        ResultsCsv csv(rows);
        out << csv.take();
        database->forEach({}, details, [&](StoredResult&& row) {
            csv.add(row.record);
            out << csv.take();
            // The callback returns false once the stream has failed.
            return bool(out);
        });
        out.flush();
        return 0;
    }
    // Without a database, the whole CSV is built in memory from the preferences records before
    // anything is written.
    const std::vector<ResultRecord> records = storedRecords(dataFolder);
    const std::string bytes = details ? detailsCsv(records) : attemptsCsv(records);
    if (output) {
        if (!writeFileAtomically(*output, bytes)) {
            throw CommandError{"cannot write " + *output};
        }
    } else {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
    }
    return 0;
}

std::string fixed(const std::optional<double>& value, int decimals = 2) {
    if (!value) {
        return "-";
    }
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << *value;
    return text.str();
}

// At most `width` characters of a text, on one line.
std::string shortened(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool starts = (byte & 0xC0) != 0x80;
        if (starts && ++characters > width) {
            // Replace the last character with an ellipsis.
            while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) {
                out.pop_back();
            }
            if (!out.empty()) {
                out.pop_back();
            }
            return out + "\xE2\x80\xA6";
        }
        out.push_back(text[i] == '\n' || text[i] == '\r' || text[i] == '\t' ? ' ' : text[i]);
    }
    return out;
}

// Prints, in order, the header with counts, the score statistics, the score-percent histogram, one
// line per question with its flags, the option shares, and the tags when there are any.
void printAnalysis(const ItemAnalysis& a, const ItemAnalysisOptions& options, std::ostream& out) {
    const ScoreStatistics& e = a.exam;
    out << options.examTitle << ": " << e.attempts << (e.attempts == 1 ? " attempt" : " attempts")
        << (options.allAttempts ? " (all attempts)" : " (first attempt of each user)") << ", "
        << e.questions << (e.questions == 1 ? " question" : " questions") << '\n';
    if (e.unreadableAttempts > 0) {
        out << e.unreadableAttempts << " attempt(s) left out: no readable details\n";
    }
    out << "Score (questions correct): mean " << fixed(e.meanScore) << ", median "
        << fixed(e.medianScore) << ", standard deviation " << fixed(e.standardDeviation)
        << " (population)\n";
    out << "Mean percent: " << fixed(e.meanPercent, 1) << "   KR-20: " << fixed(e.kr20) << '\n';
    out << "\nScore percents"
        << (e.passMark ? " (pass mark " + std::to_string(*e.passMark) + " %)" : "") << ":\n";
    const std::size_t most = *std::max_element(e.histogram.begin(), e.histogram.end());
    for (std::size_t bin = 0; bin < e.histogram.size(); ++bin) {
        // Each bin spans ten percent, for example bin 6 is 60-69; bin 9 is 90-100 so that 100 %
        // has a bin.
        const std::size_t low = bin * 10;
        const std::size_t high = bin == 9 ? 100 : low + 9;
        // The bin that holds the pass mark gets ">|" instead of " |", so a pass mark of 70 marks
        // the 70-79 bin.
        const bool passMarkHere = e.passMark && *e.passMark >= static_cast<std::int64_t>(low) &&
                                  *e.passMark <= static_cast<std::int64_t>(high);
        // Bars are scaled so that the fullest bin gets 40 characters, rounding up so any non-empty
        // bin shows at least one mark: with most = 12, a count of 1 gives (40 + 11) / 12 = 4.
        const std::size_t bar = most == 0 ? 0 : (e.histogram[bin] * 40 + most - 1) / most;
        std::ostringstream range;
        // std::left must be reset to std::right after the high end, because the alignment flag
        // persists on the stream.
        range << std::setw(3) << low << "-" << std::setw(3) << std::left << high << std::right;
        out << "  " << range.str() << (passMarkHere ? " >| " : "  | ") << std::string(bar, '#')
            << (bar > 0 ? " " : "") << e.histogram[bin] << '\n';
    }

    out << "\nQuestions:\n";
    out << "     Q  Type        Seen  Facility  Discrim.  Text / flags\n";
    for (const ItemStatistics& item : a.items) {
        out << "  " << std::setw(4) << item.number << "  " << std::setw(10) << std::left
            << shortened(item.type, 10) << std::right << std::setw(6) << item.attempts
            << std::setw(10) << fixed(item.facility) << std::setw(10) << fixed(item.discrimination)
            << "  " << shortened(item.text, 50) << '\n';
        for (const std::string& flag : item.flags) {
            // Flags are indented 46 spaces so they start under the "Text / flags" column.
            out << std::string(46, ' ') << "! " << flag << '\n';
        }
    }

    out << "\nOptions (share choosing it: all / top " << a.groupSize << " / bottom " << a.groupSize
        << " by score; * correct):\n";
    out << "     Q  " << std::setw(8) << std::left << "Option" << std::right << std::setw(6)
        << "All" << std::setw(8) << "Top" << std::setw(8) << "Bottom" << '\n';
    for (const ItemStatistics& item : a.items) {
        for (const OptionStatistics& option : item.options) {
            out << "  " << std::setw(4) << item.number << "  " << std::setw(8) << std::left
                << shortened(option.label + (option.correct ? "*" : ""), 7) << std::right
                << std::setw(6) << fixed(option.share) << std::setw(8) << fixed(option.topShare)
                << std::setw(8) << fixed(option.bottomShare) << '\n';
        }
    }

    if (!a.tags.empty()) {
        out << "\nTags:\n";
        out << "  Tag                   Questions  Responses  Facility\n";
        for (const TagStatistics& tag : a.tags) {
            out << "  " << std::setw(20) << std::left << shortened(tag.tag, 20) << std::right
                << std::setw(11) << tag.questions << std::setw(11) << tag.responses << std::setw(10)
                << fixed(tag.facility) << '\n';
        }
    }
}

// The first argument is the exam title and must not look like an option; the remaining options are
// each accepted at most once, and --from, --to and --exam need a value.
int analyse(const std::vector<std::string>& args, const std::filesystem::path& dataFolder,
            std::ostream& out) {
    if (args.empty() || args[0].starts_with("--")) {
        throw UsageError{};
    }
    ItemAnalysisOptions options;
    options.examTitle = args[0];
    std::optional<std::string> examFile;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--all-attempts" && !options.allAttempts) {
            options.allAttempts = true;
        } else if (args[i] == "--from" && hasValue && !options.from) {
            options.from = args[++i];
        } else if (args[i] == "--to" && hasValue && !options.to) {
            options.to = args[++i];
        } else if (args[i] == "--exam" && hasValue && !examFile) {
            examFile = args[++i];
        } else {
            throw UsageError{};
        }
    }
    // The titles go into a std::set, so they are unique and sorted both for the membership check
    // and for the list in the error message.
    const std::unique_ptr<ResultDatabase> database = openDatabase(dataFolder);
    std::vector<ResultRecord> records;
    std::set<std::string> titles;
    if (database != nullptr) {
        for (std::string& title : database->examTitles()) {
            titles.insert(std::move(title));
        }
    } else {
        records = storedRecords(dataFolder);
        for (const ResultRecord& r : records) {
            titles.insert(r.examTitle);
        }
    }
    // An unknown title lists the stored ones, for example: no results of an exam titled "X"
    // (stored titles: "A" "B").
    if (!titles.contains(options.examTitle)) {
        std::string message = "no results of an exam titled \"" + options.examTitle + "\"";
        if (!titles.empty()) {
            message += " (stored titles:";
            for (const std::string& title : titles) {
                message += " \"" + title + "\"";
            }
            message += ")";
        }
        throw CommandError{message};
    }
    // The exam lives in this local optional until the function returns, so options.exam, which
    // points into it, stays valid through the analysis.
    std::optional<Exam> exam;
    if (examFile) {
        exam = readExam(*examFile);
        options.exam = &*exam;
    }
    const ItemAnalysis analysis = database != nullptr ? analyseStoredItems(*database, options)
                                                      : analyseItems(records, options);
    // A stored title can still have no attempts once --from and --to are applied; attempts that
    // exist but are unreadable count as found and are printed.
    if (analysis.exam.attempts == 0 && analysis.exam.unreadableAttempts == 0) {
        throw CommandError{"no attempts of \"" + options.examTitle + "\" in that period"};
    }
    printAnalysis(analysis, options, out);
    return 0;
}

} // namespace

// "analyze" is accepted as well as "analyse". A UsageError is caught with an empty handler and
// falls through to print the usage with exit code 2, just like a call that names no command.
int runResultsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder,
                      std::ostream& out, std::ostream& err) {
    try {
        if (!args.empty() && args[0] == "export") {
            return exportCsv({args.begin() + 1, args.end()}, dataFolder, out);
        }
        if (!args.empty() && (args[0] == "analyse" || args[0] == "analyze")) {
            return analyse({args.begin() + 1, args.end()}, dataFolder, out);
        }
    } catch (const UsageError&) {
    } catch (const CommandError& e) {
        err << "error: " << e.message << '\n';
        return 1;
    }
    err << kResultsUsage;
    return 2;
}

} // namespace orvanta
