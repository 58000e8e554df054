/*
 * Runs the orvanta-tool program as a shell command in a fresh temporary folder for each test and
 * checks its convert, check and format commands end to end. Written exams are read back with
 * parseExamDocument, and standard output is compared byte for byte. Standard error and the exit
 * code show how failures are reported.
 */
#include "app/model/exam_file.h"
#include "app/text/json_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// exitCode stays -1 when the shell cannot be started or the program does not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs orvanta-tool with `arguments` (already quoted for the shell).
ToolRun runTool(const std::string& arguments, const fs::path& folder) {
    const fs::path errFile = folder / "stderr.txt";
    // popen captures only standard output, so standard error goes to a file in the same folder and
    // is read back after pclose. The cd makes relative file names in the arguments resolve inside
    // the test folder.
    const std::string command = "cd '" + folder.string() + "' && '" ORVANTA_TOOL_PATH "' " +
                                arguments + " 2>'" + errFile.string() + "'";
    ToolRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, so the exit code is decoded with WIFEXITED and WEXITSTATUS; a
    // process killed by a signal yields -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    return run;
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class OrvantaToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and different tests apart, and
        // remove_all first clears anything left by an earlier run of the same test.
        folder = fs::temp_directory_path() /
                 ("orvanta-tool-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

constexpr std::string_view kPng = "\x89PNG\r\n\x1A\n0000IHDR";

TEST_F(OrvantaToolTest, ConvertsAnExamEmbeddingPicturesAndRenumbering) {
    writeFile(folder / "pic.png", kPng);
    writeFile(folder / "secret.txt", "not a picture");
    writeFile(folder / "In.EXAM", R"({"title":"Net","questions":[
        {"qtype":"single","text":"A?","qnum":5,"choices":[{"label":"A","text":"x","image_path":"secret.txt"}],
         "correct":["a"],"image_path":"pic.png"},
        {"text":"B?","qnum":9}]})");
    // The input mixes an upper-case extension, qnum values 5 and 9, a lower-case answer "a" and a
    // question with no qtype. The output shows renumbering to 1 and 2 and the answer letter
    // upper-cased.
    const ToolRun run = runTool("convert In.EXAM -o out.exam", folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    const std::string written = readFile(folder / "out.exam");
    EXPECT_EQ(written.rfind("{\n  \"title\": \"Net\",", 0), 0u) << "two-space JSON, no BOM";
    const Exam exam = parseExamDocument(written);
    ASSERT_EQ(exam.questions.size(), 2u);
    EXPECT_EQ(exam.questions[0].qnum, 1);
    EXPECT_EQ(exam.questions[1].qnum, 2);
    EXPECT_EQ(exam.questions[0].correct, std::vector<std::string>{"A"});
    // pic.png's bytes are embedded as text, while the choice's image_path points at a file that is
    // not a picture, so its imageData stays empty.
    EXPECT_EQ(exam.questions[0].imageData, "iVBORw0KGgowMDAwSUhEUg==");
    EXPECT_EQ(exam.questions[0].choices[0].imageData, "") << "only picture files are embedded";

    const ToolRun toStdout = runTool("convert In.EXAM", folder);
    ASSERT_EQ(toStdout.exitCode, 0);
    EXPECT_EQ(toStdout.out, written);
}

TEST_F(OrvantaToolTest, ChecksEveryQuestion) {
    // Saved by an editor that starts files with a byte-order mark.
    writeFile(folder / "bank.json", "\xEF\xBB\xBF"
                                    R"({"questions":[
        {"qtype":"single","text":"ok?","choices":[{"label":"A"},{"label":"B"}],"correct":["B"]},
        {"qtype":"single","text":" ","choices":[]},
        {"qtype":"truefalse","text":"t","correct":["C"]}]})");
    // Problems found by check still exit 0; it prints only each question's result and a summary
    // line.
    const ToolRun run = runTool("check bank.json", folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Question 1: OK\n"
                       "Question 2: Question text empty\n"
                       "Question 3: True/False answer invalid\n"
                       "3 question(s), 1 valid, 2 with problems\n");
}

TEST_F(OrvantaToolTest, ReportsUnreadableInputs) {
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    // Each unreadable input must exit 1, put its reason at the very start of standard error and
    // write no output file. The broken JSON is ten characters long, so column 11 is the point just
    // past its end.
    const std::vector<Case> cases = {
        {"array.exam", "[1, 2]", "error: the document must be a JSON object"},
        {"broken.json", "{\"title\": ", "error: invalid JSON at line 1, column 11"},
        {"flag.exam", R"({"shuffle_questions": "true"})",
         "error: \"shuffle_questions\" must be true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folder / c.name, c.content);
        const ToolRun run = runTool(std::string("convert ") + c.name + " -o out.exam", folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.rfind(c.reason, 0), 0u) << run.err;
        EXPECT_FALSE(fs::exists(folder / "out.exam"));
    }
    const ToolRun missing = runTool("check nowhere.exam", folder);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.rfind("error: cannot open nowhere.exam", 0), 0u) << missing.err;
}

TEST_F(OrvantaToolTest, ConvertsTextAndCsvBanksIntoNewExams) {
    // The bank starts with a byte-order mark and uses CRLF line ends; neither may leak into
    // question text.
    writeFile(folder / "bank.txt",
              "\xEF\xBB\xBFQuestion 1: First?\r\nA. one\r\nB. two\r\nAnswer: B\r\n"
              "\r\nQuestion 2: Second?\r\nA. x\r\nB. y\r\nAnswer: A\r\n");
    const ToolRun run = runTool("convert bank.txt -o bank.exam", folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Exam exam = parseExamDocument(readFile(folder / "bank.exam"));
    // A text bank has no title, so converting it gives the default one.
    EXPECT_EQ(exam.title, "Untitled Exam");
    ASSERT_EQ(exam.questions.size(), 2u);
    EXPECT_EQ(exam.questions[0].text, "First?");
    EXPECT_EQ(exam.questions[1].correct, std::vector<std::string>{"A"});
    EXPECT_EQ(exam.questions[1].qnum, 2);

    const ToolRun formatted = runTool("format bank.txt", folder);
    ASSERT_EQ(formatted.exitCode, 0) << formatted.err;
    EXPECT_NE(formatted.out.find("Answer: B"), std::string::npos) << formatted.out;
    // format writes plain LF line ends even though the input used CRLF.
    EXPECT_EQ(formatted.out.find('\r'), std::string::npos);
}

constexpr std::string_view kAikenAndDump =
    "Which layer routes packets?\nA) Transport\nB) Network\nANSWER: B\n\n"
    "Q: 1 Which port does DNS use?\nA. 53\nB. 80\nAnswer: A\n\n"
    "Q: 2 Which two are private?\nA. 10.0.0.0/8\nB. 8.8.8.0/24\nC. 192.168.0.0/16\n"
    "Answer: AC\n\n"
    "Q: 3 Which is a loopback address?\nA. 127.0.0.1\nB. 10.0.0.1\n";

TEST_F(OrvantaToolTest, CheckPrintsTheImportReportOfATextBank) {
    writeFile(folder / "bank.txt", kAikenAndDump);
    const ToolRun run = runTool("check bank.txt", folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Only the clean question imports. The two repairable blocks and the one without an answer are
    // the 3 skipped, and the last line points to --repair.
    EXPECT_EQ(run.out, "Question 1: OK\n"
                       "1 question(s), 1 valid, 0 with problems\n"
                       "1 question imported, 3 skipped\n"
                       "line 1: no question line before these choices: \"Which layer routes "
                       "packets?\" (repair: first line read as the question)\n"
                       "line 11: the answer names AC; the choices are A-C: \"Which two are "
                       "private?\" (repair: joined answer letters split)\n"
                       "line 17: no answer line: \"Which is a loopback address?\"\n"
                       "2 questions can be repaired: convert --repair adds them\n");
}

TEST_F(OrvantaToolTest, ConvertRepairAddsTheRepairedQuestions) {
    writeFile(folder / "bank.txt", kAikenAndDump);
    ASSERT_EQ(runTool("convert bank.txt -o plain.exam", folder).exitCode, 0);
    EXPECT_EQ(parseExamDocument(readFile(folder / "plain.exam")).questions.size(), 1u);

    const ToolRun run = runTool("convert bank.txt --repair -o repaired.exam", folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Exam exam = parseExamDocument(readFile(folder / "repaired.exam"));
    // The block without an answer line stays skipped, so repair adds two of the three. The clean
    // question comes first, the repaired ones follow, and the last gets qnum 3.
    ASSERT_EQ(exam.questions.size(), 3u);
    EXPECT_EQ(exam.questions[0].text, "Which port does DNS use?");
    EXPECT_EQ(exam.questions[1].text, "Which layer routes packets?");
    EXPECT_EQ(exam.questions[2].correct, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(exam.questions[2].qnum, 3);
}

TEST_F(OrvantaToolTest, ExitCodesOfConvert) {
    struct Case {
        const char* name;
        std::string content;
        const char* arguments;
        int exitCode;
        const char* err; // the start of standard error
    };
    // Exit 1 means nothing could be read, 0 means a file was written, and 2 means a usage error.
    // The last row leaves -o followed by another -o, because " -o out.exam" is appended after the
    // arguments. An exam with an empty question list still converts.
    const std::vector<Case> cases = {
        {"empty.txt", "", "", 1, "error: no question could be read (0 blocks skipped)\n"},
        {"aiken.txt", "What?\nA) x\nB) y\nANSWER: A\n", "", 1,
         "error: no question could be read (1 block skipped)\n"},
        {"aiken.txt", "What?\nA) x\nB) y\nANSWER: A\n", "--repair", 0, ""},
        {"header.csv", "qtype,text,choices,correct\n", "", 1,
         "error: no question could be read (0 blocks skipped)\n"},
        {"short.gift", "Short? {=a}\n", "", 1,
         "error: no question could be read (1 block skipped)\n"},
        {"bank.md", "Which?\n- [x] a\n- [ ] b\n", "", 0, ""},
        {"empty.exam", R"({"questions":[]})", "", 0, ""},
        {"bank.txt", "Q: a?\nA) x\nAnswer: A\n", "--repair --repair", 2, "usage:"},
        {"bank.txt", "Q: a?\nA) x\nAnswer: A\n", "-o", 2, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.arguments);
        writeFile(folder / c.name, c.content);
        // Removing the previous output first keeps a file from an earlier row from passing this
        // row's existence check.
        fs::remove(folder / "out.exam");
        const ToolRun run =
            runTool(std::string("convert ") + c.name + " " + c.arguments + " -o out.exam", folder);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
        EXPECT_EQ(fs::exists(folder / "out.exam"), c.exitCode == 0);
    }
}

} // namespace
} // namespace orvanta
