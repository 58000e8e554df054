// The Moodle XML reader on a generated bank: multiple choice with HTML question
// texts and feedback, true/false, and drag and drop onto an image, every fifth
// question with an embedded picture, as Moodle exports them. Reports MB/s; the
// two sizes show whether time grows linearly with the input.
#include "app/import/moodle_xml_reader.h"
#include "bench/core_bench_main.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A 16 × 16 PNG.
const std::string kPicture =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR42mOQkztBEmIY1T"
    "CqYfhqAACQUwQQlNl6vgAAAABJRU5ErkJggg==";

std::string generatedBank(int questions) {
    // The bank opens with a category entry before the first question.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
                      "  <question type=\"category\">\n    <category>\n"
                      "      <text>$course$/top/Generated</text>\n    </category>\n"
                      "  </question>\n";
    for (int i = 1; i <= questions; ++i) {
        const std::string n = std::to_string(i);
        // Only the multiple-choice branch reads this flag. Questions 10 and 15 embed a picture;
        // question 20 is drag and drop, which always carries its background; question 5 is
        // true/false and has none.
        const bool picture = i % 5 == 0;
        // The remainder picks the kind: 0 gives drag and drop, 1 gives true/false, and 2 or 3 give
        // multiple choice. A bank of 5,000 thus holds 1,250, 1,250 and 2,500 of each.
        switch (i % 4) {
        case 0:
            xml += "  <question type=\"ddimageortext\">\n    <name><text>Drag " + n +
                   "</text></name>\n    <questiontext format=\"html\"><text><![CDATA[<p>Drag "
                   "each label of item " +
                   n +
                   " onto its place.</p>]]></text></questiontext>\n"
                   "    <generalfeedback format=\"html\"><text></text></generalfeedback>\n"
                   "    <file name=\"bg.png\" path=\"/\" encoding=\"base64\">" +
                   kPicture + "</file>\n";
            // The three drags are numbered 1 to 3 in one group.
            for (int d = 1; d <= 3; ++d) {
                const std::string k = std::to_string(d);
                xml += "    <drag><no>" + k + "</no><text>Label " + k +
                       "</text><draggroup>1</draggroup></drag>\n";
            }
            // Drop k names choice k, and its position grows with k: drop 2 sits at xleft 6, ytop
            // 4.
            for (int d = 1; d <= 3; ++d) {
                const std::string k = std::to_string(d);
                xml += "    <drop><text>Place " + k + "</text><no>" + k + "</no><choice>" + k +
                       "</choice><xleft>" + std::to_string(d * 3) + "</xleft><ytop>" +
                       std::to_string(d * 2) + "</ytop></drop>\n";
            }
            xml += "  </question>\n";
            break;
        case 1:
            // The question text holds an escaped ampersand. The true answer has fraction 100 and
            // the false answer 0.
            xml += "  <question type=\"truefalse\">\n    <name><text>TF " + n +
                   "</text></name>\n    <questiontext format=\"moodle_auto_format\"><text>Item " +
                   n +
                   " is true &amp; sound.</text></questiontext>\n"
                   "    <answer fraction=\"100\"><text>true</text></answer>\n"
                   "    <answer fraction=\"0\"><text>false</text></answer>\n  </question>\n";
            break;
        default:
            // The question text comes as CDATA, while the general and answer feedback come as
            // entity-escaped HTML, so the reader meets both forms.
            xml += "  <question type=\"multichoice\">\n    <name><text>Question " + n +
                   "</text></name>\n    <questiontext format=\"html\">\n      "
                   "<text><![CDATA[<p>Which statement about <b>item " +
                   n + "</b> is true? (Choose the best answer.)</p>" +
                   (picture ? "<p><img src=\"@@PLUGINFILE@@/p.png\"></p>" : "") + "]]></text>\n" +
                   (picture ? "      <file name=\"p.png\" path=\"/\" encoding=\"base64\">" +
                                  kPicture + "</file>\n"
                            : "") +
                   "    </questiontext>\n    <generalfeedback format=\"html\">"
                   "<text>&lt;p&gt;The second option holds because of reason " +
                   n +
                   ".&lt;/p&gt;</text></generalfeedback>\n"
                   "    <single>true</single>\n";
            // Only the second option gets fraction 100, which agrees with the feedback text.
            for (const char* option : {"first", "second", "third", "fourth"}) {
                xml += std::string("    <answer fraction=\"") +
                       (std::string(option) == "second" ? "100" : "0") +
                       "\" format=\"html\"><text>&lt;p&gt;The " + option +
                       " option&lt;/p&gt;</text><feedback format=\"html\"><text></text>"
                       "</feedback></answer>\n";
            }
            // The tag cycles through 40 chapters, so question 40 is tagged chapter 0.
            xml += "    <tags><tag><text>chapter " + std::to_string(i % 40) +
                   "</text></tag></tags>\n  </question>\n";
        }
    }
    xml += "</quiz>\n";
    return xml;
}

void BM_MoodleXmlRead(benchmark::State& state) {
    // The bank is built once, outside the timed loop.
    const std::string xml = generatedBank(static_cast<int>(state.range(0)));
    std::size_t questions = 0;
    for (auto _ : state) {
        // Only the question count is kept; it is reported below and keeps the call from being
        // optimised away.
        questions = orvanta::readMoodleXml(xml).questions.size();
        benchmark::DoNotOptimize(questions);
    }
    // Multiplying the bytes by the iterations gives the MB/s figure.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(xml.size()));
    state.counters["questions"] = static_cast<double>(questions);
    state.counters["MB"] = static_cast<double>(xml.size()) / 1e6;
}
// The second size is ten times the first, so time that grows linearly shows about ten times the
// milliseconds.
BENCHMARK(BM_MoodleXmlRead)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
