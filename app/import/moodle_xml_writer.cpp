/*
 * Builds the whole Moodle XML document for an exam as one string in a single pass. Writer appends
 * everything to out_: first a category question named after the exam title, then each question,
 * sent by type to multichoice, trueFalse or dragDrop. Each of those opens with begin and closes
 * with end. Pictures go through picture and embedded into base64 file elements named after the
 * question's position, and HTML text refers to them by that name under @@PLUGINFILE@@. Writer
 * keeps only a reference to the exam, so the exam must outlive write().
 */
#include "app/import/moodle_xml_writer.h"

#include "app/dragdrop/drag_drop_regions.h"
#include "app/import/html_to_text.h"
#include "app/import/import_report.h"
#include "app/model/exam_images.h"
#include "app/model/question_picture.h"
#include "app/text/base64.h"
#include "app/text/text_util.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace orvanta {

namespace {

void appendEscaped(std::string& out, std::string_view s) {
    appendEscapedMarkup(out, s);
}

std::string escaped(std::string_view s) {
    std::string out;
    appendEscaped(out, s);
    return out;
}

struct EmbeddedPicture {
    std::string base64;
    std::string extension;
};

// Chooses the file extension from the leading signature bytes: png, gif, bmp, or webp (checked at
// offset 8). Anything unrecognised, including bytes too short to hold a signature, gets "jpg".
std::string extensionOf(const Bytes& bytes) {
    // Gives false when the bytes end before the signature would, so short input falls through to
    // the next check.
    const auto starts = [&](std::string_view magic, std::size_t at = 0) {
        return bytes.size() >= at + magic.size() &&
               std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<long>(at),
                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    };
    if (starts("\x89PNG")) {
        return "png";
    }
    if (starts("GIF8")) {
        return "gif";
    }
    if (starts("BM")) {
        return "bmp";
    }
    if (starts("WEBP", 8)) {
        return "webp";
    }
    return "jpg";
}

// A non-empty base64 argument is used as given instead of encoding the bytes again. The result is
// never empty, so callers may dereference it.
std::optional<EmbeddedPicture> embedded(const Bytes& bytes, std::string base64 = {}) {
    if (base64.empty()) {
        base64 = base64Encode(bytes.data(), bytes.size());
    }
    return EmbeddedPicture{std::move(base64), extensionOf(bytes)};
}

// A picture held as data, else read from its file; nothing unless the bytes are a picture.
std::optional<EmbeddedPicture> picture(std::string_view data, const std::string& path) {
    // Picture data stored on the question takes precedence over its path. The cleaned stored
    // base64 is reused so the file carries the same encoding.
    if (const auto bytes = embeddedPictureBytes(data)) {
        return embedded(*bytes, cleanBase64ImageData(data));
    }
    if (const auto bytes = readPictureFile(path)) {
        return embedded(*bytes);
    }
    return std::nullopt;
}

class Writer {
public:
    explicit Writer(const Exam& exam) : exam_(exam) {}

    std::string write() {
        // Assigning rather than appending means any earlier contents of out_ are discarded before
        // writing starts.
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
        out_ += "  <question type=\"category\">\n    <category>\n      <text>$course$/top/";
        // A "/" in a category name is written doubled, the single one parts the path.
        std::string title;
        for (const char c : exam_.title) {
            // The title "Maths/Year 1" becomes "Maths//Year 1", so Moodle keeps it as one category
            // instead of a parent and a child.
            title += c == '/' ? std::string("//") : std::string(1, c);
        }
        appendEscaped(out_, title);
        out_ += "</text>\n    </category>\n  </question>\n";
        // Counts every question, including skipped Other ones. Names such as "q4" and "Question 4"
        // therefore follow the question's place in the exam, and numbers can have gaps.
        std::size_t number = 0;
        for (const Question& q : exam_.questions) {
            ++number;
            switch (q.qtype) {
            case QuestionType::Single:
            case QuestionType::Multiple:
                multichoice(q, number);
                break;
            case QuestionType::TrueFalse:
                trueFalse(q, number);
                break;
            case QuestionType::DragDrop:
                dragDrop(q, number);
                break;
            case QuestionType::Other:
                break;
            }
        }
        out_ += "</quiz>\n";
        // Hands back the built text by moving it out; a later call rebuilds it because out_ is
        // reassigned at the start.
        return std::move(out_);
    }

private:
    void line(std::string_view indent, std::string_view text) {
        out_ += indent;
        out_ += text;
        out_ += '\n';
    }

    void file(std::string_view indent, const std::string& name, const EmbeddedPicture& p) {
        out_ += indent;
        out_ += "<file name=\"" + escaped(name) + "\" path=\"/\" encoding=\"base64\">";
        out_ += p.base64;
        out_ += "</file>\n";
    }

    // A text element in HTML, with the picture it shows embedded.
    void htmlText(std::string_view indent, std::string_view element, std::string_view text,
                  const std::optional<EmbeddedPicture>& shown, const std::string& name,
                  std::string_view attributes = {}) {
        // With a picture, the text and an img tag referring to name become two paragraphs. The
        // matching file element is written inside the same element so the reference resolves. A
        // non-empty attributes string must begin with a space.
        std::string html = textToHtml(text);
        if (shown) {
            html = "<p>" + html + "</p><p><img src=\"@@PLUGINFILE@@/" + escaped(name) +
                   "\" alt=\"\"></p>";
        }
        out_ += indent;
        out_ += "<" + std::string(element) + std::string(attributes) + " format=\"html\">\n";
        out_ += indent;
        out_ += "  <text>";
        appendEscaped(out_, html);
        out_ += "</text>\n";
        if (shown) {
            file(std::string(indent) + "  ", name, *shown);
        }
        out_ += indent;
        out_ += "</" + std::string(element) + ">\n";
    }

    void begin(const Question& q, std::string_view type, std::size_t number,
               const std::optional<EmbeddedPicture>& questionPicture) {
        out_ += "  <question type=\"" + std::string(type) + "\">\n";
        // The question's display name is the first words of its text, falling back to "Question N"
        // when the text yields none.
        std::string name = firstWordsOf(q.text);
        if (name.empty()) {
            name = "Question " + std::to_string(number);
        }
        out_ += "    <name>\n      <text>" + escaped(name) + "</text>\n    </name>\n";
        const std::string stem = "q" + std::to_string(number);
        // Question 3 with a PNG gets "q3.png". The name is empty when there is no picture, and
        // htmlText then ignores it.
        htmlText("    ", "questiontext", q.text, questionPicture,
                 questionPicture ? stem + "." + questionPicture->extension : std::string());
        // The answer picture is shown in the general feedback, named like "q3-answer.png".
        const auto answerPicture = picture(q.answerImageData, q.answerImagePath);
        htmlText("    ", "generalfeedback", q.explanation, answerPicture,
                 answerPicture ? stem + "-answer." + answerPicture->extension : std::string());
        // Each question is worth one mark, and each wrong try costs a third of it.
        line("    ", "<defaultgrade>1</defaultgrade>");
        line("    ", "<penalty>0.3333333</penalty>");
        line("    ", "<hidden>0</hidden>");
    }

    // Closes the question element opened by begin; every question writer calls begin first and end
    // last. Tags are written only when there are any.
    void end(const Question& q) {
        if (!q.tags.empty()) {
            line("    ", "<tags>");
            for (const std::string& tag : q.tags) {
                line("      ", "<tag><text>" + escaped(tag) + "</text></tag>");
            }
            line("    ", "</tags>");
        }
        line("  ", "</question>");
    }

    // Labels are compared case-insensitively, so a correct entry "b" matches choice "B". Choices
    // sharing a label are all right or all wrong together.
    bool isCorrect(const Question& q, const Choice& c) const {
        const std::string label = text::toUpper(c.label);
        for (const std::string& entry : q.correct) {
            if (text::toUpper(entry) == label) {
                return true;
            }
        }
        return false;
    }

    // Trims trailing zeros and then a bare point. 100.0/3 gives "33.33333", 50.0 gives "50.00000"
    // then "50." then "50", and 100 stays "100".
    static std::string fraction(double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.5f", value);
        std::string text = buffer;
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
        return text;
    }

    void multichoice(const Question& q, std::size_t number) {
        begin(q, "multichoice", number, picture(q.imageData, q.imagePath));
        const bool single = q.qtype == QuestionType::Single;
        line("    ", single ? "<single>true</single>" : "<single>false</single>");
        line("    ", exam_.shuffleChoices ? "<shuffleanswers>true</shuffleanswers>"
                                          : "<shuffleanswers>false</shuffleanswers>");
        line("    ", "<answernumbering>ABCD</answernumbering>");
        std::size_t right = 0;
        for (const Choice& c : q.choices) {
            right += isCorrect(q, c) ? 1 : 0;
        }
        // Marks shared among the right answers; a wrong one cancels them, which comes
        // closest to all-or-nothing scoring.
        const std::string rightMark = single ? "100" : fraction(100.0 / std::max<double>(right, 1));
        const std::string wrongMark = single ? "0" : "-100";
        const std::string stem = "q" + std::to_string(number) + "-";
        for (const Choice& c : q.choices) {
            const auto shown = picture(c.imageData, c.imagePath);
            // The picture name uses the raw choice label, e.g. "q2-C.png" for choice C of question
            // 2.
            htmlText("    ", "answer", c.text, shown,
                     shown ? stem + c.label + "." + shown->extension : std::string(),
                     " fraction=\"" + (isCorrect(q, c) ? rightMark : wrongMark) + "\"");
        }
        end(q);
    }

    void trueFalse(const Question& q, std::size_t number) {
        begin(q, "truefalse", number, picture(q.imageData, q.imagePath));
        // True is right only when correct is exactly "A" (either case), and false only when it is
        // exactly "B". Any other list leaves both answers at 0.
        const bool isTrue = q.correct.size() == 1 && text::toUpper(q.correct.front()) == "A";
        const bool isFalse = q.correct.size() == 1 && text::toUpper(q.correct.front()) == "B";
        // Writes the true answer, then the false one, each with empty feedback.
        for (const auto& [text, right] : {std::pair{"true", isTrue}, std::pair{"false", isFalse}}) {
            out_ += "    <answer fraction=\"" + std::string(right ? "100" : "0") +
                    "\" format=\"moodle_auto_format\">\n      <text>" + text + "</text>\n";
            out_ += "      <feedback format=\"html\">\n        <text></text>\n      </feedback>\n";
            out_ += "    </answer>\n";
        }
        end(q);
    }

    // Always writes the region's label. Coordinates are written only when dragdrop::rawCoords
    // gives a value, and then as the first four raw JSON entries of item["coords"], e.g. "[10, 20,
    // 110, 60]".
    static void regionExtras(std::string& out, const Json& item) {
        out += "      <label>" + escaped(dragdrop::label(item)) + "</label>\n";
        if (const auto rect = dragdrop::rawCoords(item)) {
            const Json& coords = item["coords"];
            std::string list = "[";
            for (std::size_t i = 0; i < 4; ++i) {
                list += (i > 0 ? ", " : "") + coords[i].dump();
            }
            out += "      <coords>" + list + "]</coords>\n";
        }
    }

    void dragDrop(const Question& q, std::size_t number) {
        // Falls back to questionPictureBytes when the question's own data and path yield no
        // picture.
        std::optional<EmbeddedPicture> background = picture(q.imageData, q.imagePath);
        if (!background) {
            if (const auto bytes = questionPictureBytes(q)) {
                background = embedded(*bytes);
            }
        }
        // The background is not shown in the question text; it follows as a separate file named
        // like "q5-background.png".
        begin(q, "ddimageortext", number, std::nullopt);
        if (background) {
            file("    ", "q" + std::to_string(number) + "-background." + background->extension,
                 *background);
        }
        // Source label → its place, the first source with that label as everywhere.
        std::map<std::string, std::size_t, std::less<>> sourceAt;
        for (std::size_t i = 0; i < q.sources.size(); ++i) {
            const Json& item = q.sources[i];
            // emplace keeps the first index, so with duplicate source labels the mapping always
            // points to the earliest one.
            sourceAt.emplace(dragdrop::label(item), i);
            // Drag items are numbered from 1 by position and all share draggroup 1.
            out_ += "    <drag>\n      <no>" + std::to_string(i + 1) + "</no>\n      <text>" +
                    escaped(dragdrop::fallbackText(item)) +
                    "</text>\n      <draggroup>1</draggroup>\n";
            regionExtras(out_, item);
            if (const auto own = regionPictureBytes(item)) {
                file("      ",
                     "q" + std::to_string(number) + "-drag" + std::to_string(i + 1) + "." +
                         extensionOf(*own),
                     *embedded(*own, cleanBase64ImageData(*regionPictureText(item))));
            }
            out_ += "    </drag>\n";
        }
        // Moodle's drop zone takes one drag item: a target with several right sources
        // is written once per source, at the same place under the same label.
        std::map<std::string, std::vector<std::size_t>, std::less<>> rightSources;
        // Mapping pairs whose source label matches no drag item are dropped here.
        for (const auto& [source, target] : q.mapping) {
            const auto at = sourceAt.find(source);
            if (at != sourceAt.end()) {
                rightSources[target].push_back(at->second);
            }
        }
        std::size_t drop = 0;
        for (const Json& item : q.targets) {
            const auto rect = dragdrop::coords(item);
            const auto right = rightSources.find(dragdrop::label(item));
            // SIZE_MAX marks a zone with no right source; it is written as choice 0.
            std::vector<std::size_t> choices{SIZE_MAX};
            if (right != rightSources.end()) {
                choices = right->second;
                // Erasing means only the first target with a given label receives its sources.
                // Later targets with that label are written with choice 0.
                rightSources.erase(right);
            }
            for (const std::size_t choice : choices) {
                // Drop numbers run on across all zones. A target whose right sources sit at
                // indices 2 and 5 becomes drops 1 and 2 with choices 3 and 6.
                out_ += "    <drop>\n      <text>" + escaped(dragdrop::regionName(item)) +
                        "</text>\n      <no>" + std::to_string(++drop) + "</no>\n      <choice>" +
                        (choice == SIZE_MAX ? std::string("0") : std::to_string(choice + 1)) +
                        "</choice>\n      <xleft>" + std::to_string(rect ? rect->left : 0) +
                        "</xleft>\n      <ytop>" + std::to_string(rect ? rect->top : 0) +
                        "</ytop>\n";
                regionExtras(out_, item);
                out_ += "    </drop>\n";
            }
        }
        end(q);
    }

    const Exam& exam_;
    std::string out_;
};

} // namespace

// A fresh Writer per call, so nothing carries over between exams.
std::string writeMoodleXml(const Exam& exam) {
    return Writer(exam).write();
}

} // namespace orvanta
